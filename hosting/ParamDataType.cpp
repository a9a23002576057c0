/*
 * Maps a declared field type to its stored parameter kind code, and a code back to a name or a
 * registered type. The type queries share one table of type pointers, which Table() resolves by
 * full name through ReflectionUtil and keeps until the registry changes, so callers need no set-up
 * call. GetParamDataType looks for an exact match first and only then tests broader traits such as
 * array or enumeration. That order decides the result, because some types would pass more than one
 * test.
 */
#include "hosting/ParamDataType.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ReflectionUtil.h"

namespace ludomat {

namespace rt = engine::rt;

namespace {

using P = ParamDataType;

// The exact-type tests of the classification, in their order, with the full names of the
// types they match.
constexpr std::array<std::pair<P, std::string_view>, 37> kExactTypes = {{
    {P::FsmOwnerRef, "Ludomat.FsmOwnerRef"},
    {P::FsmEventTarget, "Ludomat.FsmEventTarget"},
    {P::FsmEvent, "Ludomat.FsmEvent"},
    {P::FsmFloat, "Ludomat.FsmFloat"},
    {P::FsmInt, "Ludomat.FsmInt"},
    {P::FsmBool, "Ludomat.FsmBool"},
    {P::FsmString, "Ludomat.FsmString"},
    {P::FsmGameObject, "Ludomat.FsmGameObject"},
    {P::FunctionCallParams, "Ludomat.FunctionCallParams"},
    {P::FsmProperty, "Ludomat.FsmProperty"},
    {P::FsmVector2, "Ludomat.FsmVector2"},
    {P::FsmVector3, "Ludomat.FsmVector3"},
    {P::FsmRect, "Ludomat.FsmRect"},
    {P::FsmQuaternion, "Ludomat.FsmQuaternion"},
    {P::FsmObject, "Ludomat.FsmObject"},
    {P::FsmMaterial, "Ludomat.FsmMaterial"},
    {P::FsmTexture, "Ludomat.FsmTexture"},
    {P::FsmColor, "Ludomat.FsmColor"},
    {P::PlainInt, "System.Int32"},
    {P::PlainBool, "System.Boolean"},
    {P::PlainFloat, "System.Single"},
    {P::PlainString, "System.String"},
    {P::PlainColor, "UnityEngine.Color"},
    {P::PlainColor32, "UnityEngine.Color32"},
    {P::PlainVector2, "UnityEngine.Vector2"},
    {P::PlainVector3, "UnityEngine.Vector3"},
    {P::PlainVector4, "UnityEngine.Vector4"},
    {P::PlainQuaternion, "UnityEngine.Quaternion"},
    {P::PlainRect, "UnityEngine.Rect"},
    {P::PlainBounds, "UnityEngine.Bounds"},
    {P::PlainGameObject, "UnityEngine.GameObject"},
    {P::GuiLayoutOptionParam, "Ludomat.GuiLayoutOptionParam"},
    {P::FsmVariable, "Ludomat.FsmVariable"},
    {P::FsmEnum, "Ludomat.FsmEnum"},
    {P::FsmArray, "Ludomat.FsmArray"},
    {P::TemplateControl, "Ludomat.TemplateControl"},
    {P::FsmAnimationCurve, "Ludomat.FsmAnimationCurve"},
}};

// Indexed by code, so the order must follow the numbers of the enumeration: kNames[5] is
// EngineObject and kNames[26] is Unhandled. A swapped pair would still compile but return wrong
// names.
constexpr std::array<std::string_view, kParamDataTypeCount> kNames = {
    "PlainInt",       "PlainBool",          "PlainFloat",      "PlainString",          "PlainColor",
    "EngineObject",   "PlainColor32",       "PlainEnum",       "PlainVector2",         "PlainVector3",
    "PlainVector4",   "PlainRect",          "PlainArray",      "Unassigned",           "PlainBounds",
    "FsmFloat",       "FsmInt",             "FsmBool",         "FsmString",            "FsmGameObject",
    "FsmOwnerRef",    "FunctionCallParams", "FsmAnimationCurve", "FsmEvent",           "FsmObject",
    "FsmColor",       "Unhandled",          "PlainGameObject", "FsmVector3",           "GuiLayoutOptionParam",
    "FsmRect",        "FsmEventTarget",     "FsmMaterial",     "FsmTexture",           "PlainQuaternion",
    "FsmQuaternion",  "FsmProperty",        "FsmVector2",      "TemplateControl",      "FsmVariable",
    "NestedObject",   "FsmArray",           "FsmEnum",
};

// The resolved exact types, rebuilt whenever the registry gains types or is reset.
struct KindTable {
  std::uint64_t generation = 0;
  std::uint64_t version = ~std::uint64_t{0};
  std::array<const rt::Type*, kParamDataTypeCount> byCode{};
  // (type, code) in classification order, for the exact-type test.
  std::vector<std::pair<const rt::Type*, P>> exact;
  const rt::Type* engineObject = nullptr;
};

const KindTable& Table() {
  static KindTable table;
  const rt::TypeRegistry& registry = rt::TypeRegistry::Instance();
  if (table.generation == rt::TypeRegistry::Generation() && table.version == registry.Version()) return table;
  // Overwrites the one static object in place, so a reference handed out earlier stays valid and
  // shows the new contents. Starting from an empty table drops the pointers from before a registry
  // reset.
  table = KindTable{};
  table.generation = rt::TypeRegistry::Generation();
  table.version = registry.Version();
  for (const auto& [code, name] : kExactTypes) {
    const rt::Type* type = ReflectionUtil::GetGlobalType(name);
    table.byCode[static_cast<std::size_t>(code)] = type;
    // A name that does not resolve leaves null in byCode and adds no pair here, so ParamKindType
    // answers null for it and ExactParamDataType cannot match it.
    if (type != nullptr) table.exact.emplace_back(type, code);
  }
  table.engineObject = ReflectionUtil::GetGlobalType("UnityEngine.Object");
  // The lookups above may have touched the registry's caches, not its types.
  table.version = registry.Version();
  return table;
}

}  // namespace

std::string_view ParamDataTypeName(ParamDataType type) noexcept {
  const auto code = static_cast<std::int32_t>(type);
  // The enumeration is signed and can carry a number outside its members, so both ends are checked
  // before it becomes an index: -1 and 43 both give the empty text.
  if (code < 0 || code >= kParamDataTypeCount) return {};
  return kNames[static_cast<std::size_t>(code)];
}

const rt::Type* ParamKindType(ParamDataType type) {
  const auto code = static_cast<std::int32_t>(type);
  if (code < 0 || code >= kParamDataTypeCount) return nullptr;
  return Table().byCode[static_cast<std::size_t>(code)];
}

std::optional<ParamDataType> ExactParamDataType(const rt::Type& type) {
  // Compares addresses, not names or ancestry, so a subclass of a listed type does not match.
  for (const auto& [exact, code] : Table().exact)
    if (exact == &type) return code;
  return std::nullopt;
}

// Unlike the engine object step of GetParamDataType, this accepts the base class itself. It
// answers false for every type while the base class is not registered.
bool IsEngineObjectType(const rt::Type& type) {
  const rt::Type* base = Table().engineObject;
  return base != nullptr && (&type == base || type.IsSubclassOf(*base));
}

ParamDataType GetParamDataType(const rt::Type& fieldType) {
  const KindTable& table = Table();
  // GameObject derives from the engine's base object class, yet gets 27 and not 5, because the
  // exact match wins.
  if (const auto exact = ExactParamDataType(fieldType)) return *exact;
  // Must come before the class test below: an array is neither an interface nor a value type, so
  // it would otherwise end as NestedObject, 40 instead of 12.
  if (fieldType.IsArray()) return P::PlainArray;
  // A strict subclass: a field declared as the engine's base object class is a class.
  if (table.engineObject != nullptr && fieldType.IsSubclassOf(*table.engineObject)) return P::EngineObject;
  // An enumeration is a value type, so without this step it would fall through to Unhandled, 26.
  if (fieldType.IsEnum()) return P::PlainEnum;
  if (!fieldType.IsInterface() && !fieldType.IsValueType()) return P::NestedObject;
  return P::Unhandled;
}

}  // namespace ludomat
