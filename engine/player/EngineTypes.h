#pragma once
// Registration of the engine module's types: each area registers its own types beside
// itself (math/MathTypes.cpp, scene/SceneTypes.cpp, ...), called in this
// order by RegisterEngineModule.

namespace engine::rt {

class TypeRegistry;

// Vector2/3/4, Quaternion, Color, Color32, Rect, Bounds, Matrix4x4 and the enumerations
// of the maths types.
void RegisterEngineMathTypes(TypeRegistry& reg);

// Object, GameObject, Component, Transform, Behaviour, MonoBehaviour, ScriptableObject,
// TextAsset and their enumerations.
void RegisterEngineSceneTypes(TypeRegistry& reg);

// Colliders, physics materials, LayerMask, RaycastHit, the contact message classes and
// their 2D counterparts.
void RegisterEnginePhysicsTypes(TypeRegistry& reg);

// Camera and the texture, camera, cursor and touch enumerations.
void RegisterEngineRenderTypes(TypeRegistry& reg);

// AnimationClip and the legacy Animation component.
void RegisterEngineAnimationTypes(TypeRegistry& reg);

// AudioClip and AudioSource.
void RegisterEngineAudioTypes(TypeRegistry& reg);

// The legacy networking's value types (player, message info, view identifier) and the
// enumerations of its connection messages.
void RegisterEngineNetTypes(TypeRegistry& reg);
// engine/gui/GuiTypes.cpp: GUISkin, ScaleMode.
void RegisterEngineGuiTypes(TypeRegistry& reg);

// The input and device enumerations: KeyCode, DeviceOrientation, LocationServiceStatus,
// the full-screen movie modes and the iOS device generations.
void RegisterEngineInputTypes(TypeRegistry& reg);

}  // namespace engine::rt
