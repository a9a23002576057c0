// The engine's scene classes under the engine's full names. Engine objects have no public
// fields: what scripts and property paths reach are their properties.

#include <string>
#include <string_view>

#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/player/ScriptMessages.h"
#include "engine/scene/Object.h"
#include "engine/scene/ScriptableObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TextAsset.h"
#include "engine/scene/Transform.h"

namespace engine::rt {

// Describes the scene classes to the type registry under their engine names, so that scripts and
// property paths can reach them by name. Each reg.type call opens one entry, and the calls chained
// to it add enum values, a base, properties and methods. A property given one accessor is
// read-only here; a second one is its setter. Derived entries name their base and list just what
// they add, and each base is registered ahead of the entries that name it, so keep that order when
// adding a class. The class entries are all marked noFactory.
void RegisterEngineSceneTypes(TypeRegistry& reg) {
  // Marked as flags because the values combine as bits; DontSave and HideAndDontSave are
  // themselves combinations of the single ones.
  reg.type<HideFlags>("UnityEngine", "HideFlags")
      .flags()
      .value("None", HideFlags::None)
      .value("HideInHierarchy", HideFlags::HideInHierarchy)
      .value("HideInInspector", HideFlags::HideInInspector)
      .value("DontSaveInEditor", HideFlags::DontSaveInEditor)
      .value("NotEditable", HideFlags::NotEditable)
      .value("DontSaveInBuild", HideFlags::DontSaveInBuild)
      .value("DontUnloadUnusedAsset", HideFlags::DontUnloadUnusedAsset)
      .value("DontSave", HideFlags::DontSave)
      .value("HideAndDontSave", HideFlags::HideAndDontSave);

  // Lives in the SceneManagement namespace, unlike the other enums here. Single is 0 and Additive
  // is 1, so a stored number maps straight to a mode.
  reg.type<LoadSceneMode>("UnityEngine.SceneManagement", "LoadSceneMode")
      .value("Single", LoadSceneMode::Single)
      .value("Additive", LoadSceneMode::Additive);

  // The root of the class entries: name, hideFlags and GetInstanceID are declared once here and
  // reach the others through base.
  reg.type<engine::Object>("UnityEngine", "Object")
      .noFactory()
      .property("name", [](const engine::Object& o) { return o.name(); },
                [](engine::Object& o, std::string value) { o.setName(std::move(value)); })
      .property("hideFlags", &engine::Object::hideFlags, &engine::Object::setHideFlags)
      .method("GetInstanceID", &engine::Object::GetInstanceID);

  // Both activity states are read-only and change through SetActive. An object switched on under
  // an inactive parent reads activeSelf true but activeInHierarchy and active false, even right
  // after true is written to active.
  reg.type<GameObject>("UnityEngine", "GameObject")
      .base<engine::Object>()
      .noFactory()
      .property("transform", &GameObject::transform)
      .property("tag", [](const GameObject& g) { return g.tag(); },
                [](GameObject& g, std::string value) { g.setTag(value); })
      .property("layer", &GameObject::layer, &GameObject::setLayer)
      .property("activeSelf", &GameObject::activeSelf)
      .property("activeInHierarchy", &GameObject::activeInHierarchy)
      // The engine's obsolete `active` property: reads the hierarchy state, writes SetActive.
      .property("active", &GameObject::activeInHierarchy, &GameObject::SetActive)
      .method("SetActive", &GameObject::SetActive);

  reg.type<Component>("UnityEngine", "Component")
      .base<engine::Object>()
      .noFactory()
      .property("gameObject", &Component::gameObject)
      .property("transform", &Component::transform)
      .property("tag", [](const Component& c) { return c.tag(); },
                [](Component& c, std::string value) { c.setTag(value); });

  reg.type<Space>("UnityEngine", "Space").value("World", Space::World).value("Self", Space::Self);
  // The lambda getters return copies, so editing a value read from localPosition changes nothing
  // until it is written back through the setter, which also marks the cached matrices stale.
  // lossyScale has no setter because it is derived from the whole parent chain.
  reg.type<Transform>("UnityEngine", "Transform")
      .base<Component>()
      .noFactory()
      .property("position", &Transform::position, &Transform::setPosition)
      .property("localPosition", [](const Transform& t) { return t.localPosition(); }, &Transform::setLocalPosition)
      .property("rotation", &Transform::rotation, &Transform::setRotation)
      .property("localRotation", [](const Transform& t) { return t.localRotation(); }, &Transform::setLocalRotation)
      .property("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles)
      .property("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles)
      .property("localScale", [](const Transform& t) { return t.localScale(); }, &Transform::setLocalScale)
      .property("lossyScale", &Transform::lossyScale)
      .property("forward", &Transform::forward, &Transform::setForward)
      .property("right", &Transform::right, &Transform::setRight)
      .property("up", &Transform::up, &Transform::setUp)
      .property("parent", &Transform::parent, &Transform::setParent)
      .property("root", &Transform::root)
      .property("childCount", &Transform::childCount);

  // enabled is the switch that can be written; isActiveAndEnabled is a derived state and so has no
  // setter.
  reg.type<Behaviour>("UnityEngine", "Behaviour")
      .base<Component>()
      .noFactory()
      .property("enabled", &Behaviour::enabled, &Behaviour::setEnabled)
      .property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);

  reg.type<MonoBehaviour>("UnityEngine", "MonoBehaviour")
      .base<Behaviour>()
      .noFactory()
      .property("useGUILayout", &MonoBehaviour::useGUILayout, &MonoBehaviour::setUseGUILayout);
  reg.type<IEnumerator>("System.Collections", "IEnumerator").noFactory();
  reg.type<SendMessageOptions>("UnityEngine", "SendMessageOptions")
      .value("RequireReceiver", SendMessageOptions::RequireReceiver)
      .value("DontRequireReceiver", SendMessageOptions::DontRequireReceiver);

  reg.type<ScriptableObject>("UnityEngine", "ScriptableObject").base<engine::Object>().noFactory();

  // Exposes just the decoded text, read-only and without a byte-order mark; the raw bytes are not
  // registered.
  reg.type<TextAsset>("UnityEngine", "TextAsset")
      .base<engine::Object>()
      .noFactory()
      .property("text", [](const TextAsset& t) { return t.text(); });
}

}  // namespace engine::rt
