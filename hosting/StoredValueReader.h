#pragma once
// StoredValueReader: turns one parameter entry of an action store back into a value and
// assigns it to a field of an action (or of a class value inside one) or to an element of
// an array. The declared type picks the list or the byte form the value comes from; a
// stored variable that names a machine variable gives the machine's variable of that
// name; arrays and class values read the entries that follow their own, through the
// store's cursor.
//
// Reads raise the runtime's errors (a position outside its list, a stored type that is not
// found, a value that does not fit); the rebuild reports them per field. Lengths and field
// counts taken from the store are bounded by the entries that remain, and nesting by a
// fixed depth, so that no store makes the reader allocate or recurse without end.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::rt {
class Array;
class Box;
class FieldInfo;
class Type;
}  // namespace engine::rt

namespace ludomat {

class ActionParamData;
class Fsm;
class FsmAnimationCurve;
class FsmEvent;
class FsmEventTarget;
class FsmFloat;
class FsmOwnerRef;
class FsmVariable;
class FsmVariableSet;

class StoredValueReader {
 public:
  // Deepest nesting of arrays and class values the reader follows.
  static constexpr int kMaxDepth = 64;

  // Reads `store` (its BytesCache, which the caller has filled) for the machine `fsm`
  // (none: readers that need the machine fail).
  StoredValueReader(ActionParamData& store, const Fsm* fsm);

  // The C++ form of a field that the reader can write in place, without boxing the value:
  // the kit's variables and records by their handle classes, the plain bool, float, int,
  // text and enumerations. Anything else is Boxed.
  enum class FieldForm : std::uint8_t {
    Boxed,
    FloatVar,
    IntVar,
    BoolVar,
    Vector2Var,
    Vector3Var,
    RectVar,
    QuaternionVar,
    ColorVar,
    StringVar,
    GameObjectVar,
    ObjectVar,
    MaterialVar,
    TextureVar,
    ArrayVar,
    EnumVar,
    Event,
    OwnerRef,
    EventTarget,
    Curve,
    AnyVariable,
    Bool,
    Float,
    Int,
    Enum,
    Text,
  };
  // The form of a field, from its declared type and its C++ type.
  static FieldForm FormOf(const engine::rt::FieldInfo& field);

  // Assigns `field` of `target` (an object box) from entry `index`.
  void LoadActionField(engine::rt::Box& target, const engine::rt::FieldInfo& field, std::int32_t index);
  // Assigns the field at `address` (a field of form `form`, not Boxed) from entry `index`,
  // with the value LoadActionField would assign; the same errors.
  void LoadFieldInPlace(void* address, FieldForm form, std::int32_t index);
  // Stores element `element` of `array`, read as `elementType`, from entry `index`;
  // nothing for an element or entry index out of range.
  void LoadArrayElement(engine::rt::Array& array, const engine::rt::Type& elementType, std::int32_t element,
                        std::int32_t index);

  // The index after entry `index` and all its nested entries (array elements, fields of a
  // class value), as their codes and counts say; entries at or past `end` do not count.
  // Raises ArgumentOutOfRangeException for counts the entries do not hold.
  static std::int32_t EntryEnd(const ActionParamData& store, std::int32_t index, std::int32_t end);

  ActionParamData& Store() const noexcept { return store_; }
  const Fsm* Machine() const noexcept { return fsm_; }
  std::span<const std::uint8_t> Bytes() const noexcept { return bytes_; }

 private:
  enum class Target { Field, Element };
  // The value for a field or element of type `type`; false when nothing is to be assigned.
  bool Read(const engine::rt::Type& type, std::int32_t index, Target target, engine::rt::Box& out);
  bool ReadGeneral(const engine::rt::Type& type, std::int32_t index, Target target, engine::rt::Box& out);
  // Entries that follow `index` (a bound for stored counts).
  void CheckCount(std::int64_t count) const;

  // The values of the exact kinds, for entry i at position p.
  template <class V>
  using Vars = std::optional<std::vector<std::shared_ptr<V>>>;
  template <class V>
  using Unpack = std::shared_ptr<V> (*)(const Fsm*, std::span<const std::uint8_t>, std::int32_t, std::int32_t);
  template <class V>
  using Getter = std::shared_ptr<V> (FsmVariableSet::*)(std::string_view) const;
  std::int32_t DataVersion() const;
  std::int32_t ByteCount(std::int32_t i) const;
  std::string TextFromStore(std::int32_t i, std::int32_t p) const;
  template <class V>
  std::shared_ptr<V> Versioned(const Vars<V>& list, Unpack<V> unpack, Getter<V> get, std::int32_t i,
                               std::int32_t p) const;
  template <class V>
  std::shared_ptr<V> Listed(const Vars<V>& list, Getter<V> get, const char* name, std::int32_t p) const;
  template <class V>
  std::shared_ptr<V> ObjectCopy(Getter<V> get, std::int32_t p) const;
  std::shared_ptr<FsmFloat> FloatVariable(std::int32_t i, std::int32_t p) const;
  std::shared_ptr<FsmEvent> Event(std::int32_t i, std::int32_t p) const;
  std::shared_ptr<FsmOwnerRef> OwnerRef(std::int32_t p) const;
  std::shared_ptr<FsmEventTarget> EventTarget(std::int32_t p) const;
  std::shared_ptr<FsmAnimationCurve> Curve(std::int32_t p) const;
  std::shared_ptr<FsmVariable> AnyVariable(std::int32_t p) const;

  ActionParamData& store_;
  const Fsm* fsm_;
  std::span<const std::uint8_t> bytes_;
  int depth_ = 0;
};

}  // namespace ludomat
