#pragma once
// ParamDataType: the kind code of one stored action parameter, derived from the declared
// type of the field it came from. The codes are part of stored scene data and never change.
//
// GetParamDataType classifies a field type: first by exact type (the kit's variables and
// records, the plain values), then arrays 12, engine object classes 5 (the engine's base
// object class itself does not count), enumerations 7, other classes 40, and everything
// else (value types and interfaces nothing above names) 26.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::rt {
class Type;
}

namespace ludomat {

enum class ParamDataType : std::int32_t {
  PlainInt = 0,
  PlainBool = 1,
  PlainFloat = 2,
  PlainString = 3,
  PlainColor = 4,
  EngineObject = 5,
  PlainColor32 = 6,  // recognised by the classification; nothing stores or reads it
  PlainEnum = 7,
  PlainVector2 = 8,
  PlainVector3 = 9,
  PlainVector4 = 10,
  PlainRect = 11,
  PlainArray = 12,
  Unassigned = 13,  // never produced
  PlainBounds = 14,  // recognised by the classification; nothing stores or reads it
  FsmFloat = 15,
  FsmInt = 16,
  FsmBool = 17,
  FsmString = 18,
  FsmGameObject = 19,
  FsmOwnerRef = 20,
  FunctionCallParams = 21,
  FsmAnimationCurve = 22,
  FsmEvent = 23,
  FsmObject = 24,
  FsmColor = 25,
  Unhandled = 26,
  PlainGameObject = 27,
  FsmVector3 = 28,
  GuiLayoutOptionParam = 29,
  FsmRect = 30,
  FsmEventTarget = 31,
  FsmMaterial = 32,
  FsmTexture = 33,
  PlainQuaternion = 34,
  FsmQuaternion = 35,
  FsmProperty = 36,
  FsmVector2 = 37,
  TemplateControl = 38,
  FsmVariable = 39,
  NestedObject = 40,
  FsmArray = 41,
  FsmEnum = 42,
};

inline constexpr std::int32_t kParamDataTypeCount = 43;

// The member name of a code ("FsmFloat"); the empty text for a number outside 0..42.
std::string_view ParamDataTypeName(ParamDataType type) noexcept;

// The kind of a field of declared type `fieldType`.
ParamDataType GetParamDataType(const engine::rt::Type& fieldType);

// The code of the kit class or plain value that is exactly `type` (the first step of the
// classification); none for every other type.
std::optional<ParamDataType> ExactParamDataType(const engine::rt::Type& type);

// The engine's base object class itself or a class derived from it.
bool IsEngineObjectType(const engine::rt::Type& type);

// The registered type of a kit class or plain value named by its kind code (the exact
// type the classification matches for that code); null for codes without one (5, 7, 12,
// 13, 26, 40) and for kit classes that are not registered.
const engine::rt::Type* ParamKindType(ParamDataType type);

}  // namespace ludomat
