/*
 * Creates, copies and resets the record of one method call. A new record takes its parameter
 * defaults from ResetParameters, so construction and a later reset cannot drift apart. Copying
 * bypasses that path and builds each member straight from the source, giving the copy its own
 * variables but for one shared parameter.
 */
#include "core/FunctionCallParams.h"

#include <memory>
#include <string_view>

#include "core/ParameterCopy.h"

namespace ludomat {

using detail::CopyVariable;
using detail::CopyVariableByValue;

FunctionCallParams::FunctionCallParams() { ResetParameters(); }
FunctionCallParams::~FunctionCallParams() = default;

// The base is default-constructed, so nothing it holds comes from the source. A parameter added to
// the class needs an entry here too; left out, it would be default-initialised in the copy without
// a compile error.
FunctionCallParams::FunctionCallParams(const FunctionCallParams& source)
    : engine::rt::Object(),
      FunctionName(source.FunctionName),
      ParameterType(source.ParameterType),
      BoolParameter(CopyVariable(source.BoolParameter)),
      FloatParameter(CopyVariable(source.FloatParameter)),
      IntParameter(CopyVariable(source.IntParameter)),
      GameObjectParameter(CopyVariable(source.GameObjectParameter)),
      ObjectParameter(source.ObjectParameter),
      StringParameter(CopyVariable(source.StringParameter)),
      Vector2Parameter(CopyVariable(source.Vector2Parameter)),
      Vector3Parameter(CopyVariable(source.Vector3Parameter)),
      RectParameter(CopyVariable(source.RectParameter)),
      QuaternionParameter(CopyVariable(source.QuaternionParameter)),
      MaterialParameter(CopyVariableByValue(source.MaterialParameter)),
      TextureParameter(CopyVariableByValue(source.TextureParameter)),
      ColorParameter(CopyVariable(source.ColorParameter)),
      EnumParameter(CopyVariableByValue(source.EnumParameter)),
      ArrayParameter(CopyVariable(source.ArrayParameter)) {}

void FunctionCallParams::ResetParameters() {
  BoolParameter = false;
  FloatParameter = 0.0f;
  IntParameter = 0;
  GameObjectParameter = std::make_shared<FsmGameObject>(std::string_view());
  // The one parameter left without a variable, so readers must test it before use.
  ObjectParameter.reset();
  StringParameter = std::string();
  Vector2Parameter = std::make_shared<FsmVector2>();
  Vector3Parameter = std::make_shared<FsmVector3>();
  RectParameter = std::make_shared<FsmRect>();
  QuaternionParameter = std::make_shared<FsmQuaternion>();
  MaterialParameter = std::make_shared<FsmMaterial>();
  TextureParameter = std::make_shared<FsmTexture>();
  ColorParameter = std::make_shared<FsmColor>();
  EnumParameter = std::make_shared<FsmEnum>();
  ArrayParameter = std::make_shared<FsmArray>();
}

}  // namespace ludomat
