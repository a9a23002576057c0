#pragma once
// FunctionCallParams: one call of a named method with at most one argument: the method
// name, the text naming which parameter below is the argument (its meaning belongs to the
// actions that read it), and one typed variable per kind the argument can have.

#include <string>

#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/Object.h"

namespace ludomat {

class FunctionCallParams : public engine::rt::Object {
 public:
  // Registered fields, in this order.
  std::string FunctionName;
  std::string ParameterType;
  Var<FsmBool> BoolParameter;
  Var<FsmFloat> FloatParameter;
  Var<FsmInt> IntParameter;
  Var<FsmGameObject> GameObjectParameter;
  Var<FsmObject> ObjectParameter;  // none after ResetParameters; shared by copies
  Var<FsmString> StringParameter;
  Var<FsmVector2> Vector2Parameter;
  Var<FsmVector3> Vector3Parameter;
  Var<FsmRect> RectParameter;
  Var<FsmQuaternion> QuaternionParameter;
  Var<FsmMaterial> MaterialParameter;
  Var<FsmTexture> TextureParameter;
  Var<FsmColor> ColorParameter;
  Var<FsmEnum> EnumParameter;
  Var<FsmArray> ArrayParameter;

  // FunctionName empty, then ResetParameters.
  FunctionCallParams();
  // Name and parameter text copied; every parameter a new copy of the source's, except
  // ObjectParameter, which the copy shares with the source.
  explicit FunctionCallParams(const FunctionCallParams& source);
  FunctionCallParams& operator=(const FunctionCallParams&) = delete;
  ~FunctionCallParams() override;

  // Fresh unnamed parameters (false, 0, 0, no object, empty text, zero vectors, black, ...)
  // and no ObjectParameter; FunctionName and ParameterType stay.
  void ResetParameters();
};

}  // namespace ludomat
