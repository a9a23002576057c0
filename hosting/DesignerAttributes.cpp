/*
 * Gives two attributes their computed behaviour: equality, a matching hash and a display text for
 * an action's target, and the item kind of an array parameter made from an object type.
 */
#include "hosting/DesignerAttributes.h"

#include "engine/runtime/Type.h"
#include "hosting/HostingTexts.h"

namespace ludomat {

bool ActionTargetAttribute::Equals(const engine::rt::Object& other) const {
  const auto* o = dynamic_cast<const ActionTargetAttribute*>(&other);
  // TargetFlag takes no part here or in the hash, so attributes that differ only in it are equal.
  return o != nullptr && o->ObjectType() == ObjectType() && o->fieldNames_ == fieldNames_;
}

std::int32_t ActionTargetAttribute::GetHashCode() const {
  // Consistent with Equals: the type record's identity and the field names.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : fieldNames_) h = (h ^ c) * 16777619u;
  if (const engine::rt::Type* type = ObjectType()) h ^= static_cast<std::uint32_t>(type->GetHashCode());
  return static_cast<std::int32_t>(h);
}

std::string ActionTargetAttribute::ToString() const {
  const engine::rt::Type* type = ObjectType();
  std::string out = type != nullptr ? type->Name() : std::string(texts::kNoTargetType);
  out += ": ";
  out += fieldNames_.empty() ? std::string(texts::kNoTargetFields) : fieldNames_;
  return out;
}

VariableType ParamArrayElementAttribute::ElementType() const {
  if (!fromObjectType_) return elementType_;
  const engine::rt::Type* type = ObjectType();
  // Only a type that resolves to an enumeration gives Enum; a missing one gives Object.
  return type != nullptr && type->IsEnum() ? VariableType::Enum : VariableType::Object;
}

}  // namespace ludomat
