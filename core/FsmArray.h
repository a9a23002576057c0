#pragma once
// FsmArray: a variable whose value is a list of items of one variable kind (its element
// kind). The items live twice: in the storage array of the kind (the stored form: floats,
// ints, bools, texts, four-float records or engine objects) and in an object array of
// boxed items (Values) that actions read and change. Values is built from the storage on
// first use; after changing it, SaveChanges writes every item into fresh storage and
// reads it back, so each item takes the canonical form of its kind (a none colour item
// becomes white, a component in a game-object array none, and so on). Until then the
// storage keeps the old items, and anything that rebuilds Values (SetType, a new object
// type, Reset) drops the unsaved changes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/NamedVariable.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::rt {
class Array;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat {

void RegisterCoreTypes(engine::rt::TypeRegistry& registry);

class FsmArray final : public NamedVariable {
 public:
  // Storage of the items by element kind (registered fields after ElementType and
  // ObjectTypeName, in this order).
  std::vector<float> floatValues;                   // Float
  std::vector<std::int32_t> intValues;              // Int, Enum (numbers)
  std::vector<bool> boolValues;                     // Bool
  std::vector<std::optional<std::string>> stringValues;  // String
  std::vector<engine::Vector4> vector4Values;       // Vector2, Vector3, Color, Rect, Quaternion
  std::vector<engine::Ref<engine::Object>> objectReferences;  // GameObject, Material, Texture, Object

  FsmArray() = default;
  explicit FsmArray(std::string_view name) : NamedVariable(name) {}
  // Same kind and object type, with the source's items.
  FsmArray(const FsmArray& source);
  explicit FsmArray(const FsmArray* source);
  FsmArray& operator=(const FsmArray&) = delete;
  ~FsmArray() override;

  ludomat::VariableType ElementType() const noexcept { return elementType_; }
  void setElementType(ludomat::VariableType type) { SetType(type); }
  // A new element kind empties the array and unsets its object type; the same kind keeps it.
  void SetType(ludomat::VariableType type);
  const std::string& ObjectTypeName() const noexcept { return objectTypeName_; }

  // The item object type, resolved from ObjectTypeName on first read (an empty name
  // becomes the placeholder enumeration for Enum items, the engine's base object type
  // otherwise).
  const engine::rt::Type* ObjectType() const override;
  // Another type empties the array. Enum items take an enumeration (else the placeholder);
  // Object items an engine object class (none: the base object type; another class: the
  // placeholder); other kinds the type given (none: the base object type).
  void setObjectType(const engine::rt::Type* type) override;

  // The boxed items (an object array shared with the caller), built when none.
  const std::shared_ptr<engine::rt::Array>& Values() const;
  // Replaces the items without copying them; the storage is not touched.
  void setValues(std::shared_ptr<engine::rt::Array> values);
  std::int32_t Length() const;
  // One item; IndexOutOfRangeException outside 0..Length-1. Set does not test the item
  // against the element kind and does not touch the storage.
  engine::rt::Box Get(std::int32_t index) const;
  void Set(std::int32_t index, const engine::rt::Box& item);

  // Rebuilds Values from the storage (unsaved changes are lost).
  void InitArray();
  // Fresh storage of Length default items for the element kind.
  void ConformSourceArraySize();
  // The item at `index` of the storage, boxed; and the item written into the storage.
  engine::rt::Box Load(std::int32_t index) const;
  void Save(std::int32_t index, const engine::rt::Box& item);
  // Writes every item into fresh storage and reads it back. An item that does not fit its
  // kind (a wrong class for a value kind, a text that is no number for an enum item) is
  // stored as the kind's default and read back as such; the other items are all kept,
  // and InvalidCastException naming the bad items is raised at the end.
  void SaveChanges();
  // The items of `source` (resized to its length), saved.
  void CopyValues(const FsmArray* source);
  // New length (below 0 counts as 0): items kept up to the new length, added items read
  // back as the storage default of the kind (0, false, none, zero vectors, white colours,
  // identity rotations, the enumeration member numbered 0). The same length changes nothing.
  void Resize(std::int32_t newLength);
  // Unsets the object type, clears the storage and the items.
  void Reset();

  // The array type of the element kind (Single[], GameObject[], ...; Object and Enum: of
  // the object type); none for Unknown and Array.
  const engine::rt::Type* RealType() const;

  // No items; the element kind and object type stay.
  void SetEmptyValue() override { Resize(0); }

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Array; }
  ludomat::VariableType TypeConstraint() const override { return elementType_; }
  // The object array itself (none when never built), unchanged.
  engine::rt::Box RawValue() const override;
  // An array of references or none; anything else raises InvalidCastException.
  void setRawValue(const engine::rt::Box& value) override;
  bool TestTypeConstraint(ludomat::VariableType type, const engine::rt::Type* objectType = nullptr) const override;
  std::shared_ptr<NamedVariable> Clone() const override;
  // The items' texts joined by the separator; a fixed text when that is empty.
  std::string ToString() const override;

 private:
  friend void RegisterCoreTypes(engine::rt::TypeRegistry& registry);

  void ClearTypeAndStorage();
  // The length of the storage of the element kind; -1 when the kind has none.
  std::int64_t SourceLength() const;
  void BuildValues() const;

  // Registered as ElementType and ObjectTypeName.
  ludomat::VariableType elementType_ = ludomat::VariableType::Unknown;
  mutable std::string objectTypeName_;
  mutable const engine::rt::Type* objectType_ = nullptr;
  mutable std::shared_ptr<engine::rt::Array> values_;
};

}  // namespace ludomat
