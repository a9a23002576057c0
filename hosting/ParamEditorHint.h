#pragma once
// ParamEditorHint: how the designer tool edits a parameter (ParamEditorHintAttribute).
// The runtime never reads it; the codes are the ones the action library declares.

#include <cstdint>

namespace ludomat {

enum class ParamEditorHint : std::int32_t {
  None = 0,
  TextArea = 1,
  Comment = 2,
  ScriptComponent = 3,
  MethodName = 4,
  AnimationName = 5,
  Layer = 6,
  Tag = 7,
  ScriptName = 8,
  FsmName = 9,
  Variable = 10,  // pick a machine variable to store a result in
  FsmEvent = 11,
  FsmFloat = 12,
  FsmInt = 13,
  FsmBool = 14,
  FsmString = 15,
  FsmVector3 = 16,
  FsmGameObject = 17,
  FsmColor = 18,
  FsmRect = 19,
  FsmMaterial = 20,
  FsmTexture = 21,
  FsmQuaternion = 22,
  FsmObject = 23,
  FsmVector2 = 24,
  FsmEnum = 25,
  FsmArray = 26,
  AnimatorFloat = 27,
  AnimatorInt = 28,
  AnimatorBool = 29,
  AnimatorTrigger = 30,
  SortingLayer = 31,
  SceneName = 32,
  NavMeshArea = 33,
  ResourcePath = 34,
  LayerMask = 35,
};

}  // namespace ludomat
