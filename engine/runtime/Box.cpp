/*
 * Keeps a runtime value in a tagged union and gives it copying, exact reads, equality, hashing and
 * text. The kind says which union member is live: strings and objects are shared pointers built
 * and destroyed by hand, value types sit in the inline bytes or behind a heap pointer, and the
 * other kinds are plain bits. Copying, moving and assigning go through Release, CopyFrom and
 * MoveFrom, which keep the kind and the payload in step. GetHashCode must follow the rules of
 * Equals, since hash containers use both.
 */
#include "engine/runtime/Box.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>

#include "engine/runtime/Array.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine::rt {

namespace {

const char* KindName(BoxKind kind) {
  switch (kind) {
    case BoxKind::None: return "null";
    case BoxKind::Boolean: return "System.Boolean";
    case BoxKind::Char: return "System.Char";
    case BoxKind::SByte: return "System.SByte";
    case BoxKind::Byte: return "System.Byte";
    case BoxKind::Int16: return "System.Int16";
    case BoxKind::UInt16: return "System.UInt16";
    case BoxKind::Int32: return "System.Int32";
    case BoxKind::UInt32: return "System.UInt32";
    case BoxKind::Int64: return "System.Int64";
    case BoxKind::UInt64: return "System.UInt64";
    case BoxKind::Single: return "System.Single";
    case BoxKind::Double: return "System.Double";
    case BoxKind::String: return "System.String";
    case BoxKind::Enum: return "enumeration";
    case BoxKind::Value: return "value type";
    case BoxKind::Object: return "object";
  }
  return "?";
}

// The runtime's hash codes of the numeric kinds.
std::int32_t Hash64(std::uint64_t bits) {
  // Folds both halves together, so the high one counts too: 0x0000000100000002 gives 2 ^ 1 = 3.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

std::int32_t HashSingle(float f) {
  if (f == 0.0f) return 0;  // 0 and -0 are equal
  // NaN has many bit patterns but FloatEquals treats them as equal, so they are reduced to one
  // before hashing.
  if (std::isnan(f)) f = std::numeric_limits<float>::quiet_NaN();
  return static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(f));
}

std::int32_t HashDouble(double d) {
  if (d == 0.0) return 0;
  if (std::isnan(d)) d = std::numeric_limits<double>::quiet_NaN();
  return Hash64(std::bit_cast<std::uint64_t>(d));
}

// Deterministic string hash over the UTF-8 bytes (FNV-1a), the same on every run.
std::int32_t HashString(const std::string& s) {
  std::uint32_t h = 2166136261u;
  // The bytes are read as unsigned so that those above 127 do not sign-extend into the hash; the
  // multiplication wraps modulo 2^32.
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

// A signed integer of `byteSize` bytes in the runtime's text form.
std::string FormatInteger(std::int64_t value, int byteSize, std::string_view format) {
  std::string out;
  // A format that is not accepted falls back to the default form and raises nothing.
  if (TryFormatInteger(value, byteSize, format, out)) return out;
  return FormatInt64(value);
}

// Unlike plain ==, NaN equals NaN here, so a NaN used as a hash key can be found again.
bool FloatEquals(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Field-by-field equality and hash of a value type (the runtime's ValueType defaults).
std::vector<const FieldInfo*> InstanceFields(const Type& type) {
  // Private fields are included, because two values that differ only there are not equal.
  return type.GetFields(BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic);
}

}  // namespace

Box::Box(std::string value) : kind_(BoxKind::String) {
  // The union starts with `u` live, so the shared pointer has to be constructed in place;
  // assigning to it would use an object that does not exist yet.
  new (&p_.str) std::shared_ptr<const std::string>(std::make_shared<const std::string>(std::move(value)));
}

Box Box::Enum(const Type& enumType, std::int32_t value) noexcept {
  Box b;
  b.kind_ = BoxKind::Enum;
  b.type_ = &enumType;
  b.p_.i = value;
  return b;
}

Box Box::Value(const Type& valueType, const void* value) {
  const ValueOps* ops = valueType.GetValueOps();
  if (ops == nullptr || ops->storage == nullptr) throw ArgumentException("Type " + valueType.FullName() + " is not a registered value type.");
  Box b;
  b.kind_ = BoxKind::Value;
  b.type_ = &valueType;
  const ValueStorage* storage = ops->storage;
  // CopyFrom and MoveFrom treat an inline payload as raw bytes and Release does not destroy it, so
  // storedInline suits only types that allow this and fit kInlineSize.
  if (storage->storedInline) {
    storage->copy(b.p_.bytes, value);
  } else {
    b.p_.heap.value = storage->clone(value);
    b.p_.heap.storage = storage;
    // Set only after the clone: if that throws, the local box has no heap payload for its
    // destructor to free.
    b.heap_ = true;
  }
  return b;
}

Box Box::DefaultValue(const Type& valueType) {
  if (valueType.IsEnum()) return Enum(valueType, 0);
  const ValueOps* ops = valueType.GetValueOps();
  // Without value storage, a value type is made through CreateInstance, and a reference type
  // defaults to none.
  if (ops == nullptr || ops->storage == nullptr) return valueType.IsValueType() ? valueType.CreateInstance() : Box();
  Box b;
  b.kind_ = BoxKind::Value;
  b.type_ = &valueType;
  const ValueStorage* storage = ops->storage;
  if (storage->storedInline) {
    storage->construct(b.p_.bytes);
  } else {
    b.p_.heap.value = storage->create();
    b.p_.heap.storage = storage;
    b.heap_ = true;
  }
  return b;
}

Box Box::FromType(const Type* type) {
  if (type == nullptr) return Box();
  // The box shares ownership of the type, which must therefore already be owned by a shared
  // pointer. The cast is needed because boxes hold non-const objects.
  return Box(std::const_pointer_cast<Object>(type->shared_from_this()));
}

Box::Box(const Box& other) : kind_(BoxKind::None) { CopyFrom(other); }
Box::Box(Box&& other) noexcept : kind_(BoxKind::None) { MoveFrom(other); }

Box& Box::operator=(const Box& other) {
  if (this != &other) {
    // Copying first leaves this box unchanged if the clone throws. It also keeps the source
    // readable when it lives inside the object this box is about to release.
    Box copy(other);
    Release();
    MoveFrom(copy);
  }
  return *this;
}

Box& Box::operator=(Box&& other) noexcept {
  if (this != &other) {
    // MoveFrom builds its payload over whatever is there, so the old one must be ended first.
    Release();
    MoveFrom(other);
  }
  return *this;
}

void Box::Release() noexcept {
  switch (kind_) {
    // The union's own destructor does nothing, so the live member is destroyed by hand, chosen by
    // kind.
    case BoxKind::String: p_.str.~shared_ptr(); break;
    case BoxKind::Object: p_.obj.~shared_ptr(); break;
    case BoxKind::Value:
      if (heap_) p_.heap.storage->destroy(p_.heap.value);
      break;
    default: break;
  }
  // Back to none, so a second Release finds nothing to free.
  kind_ = BoxKind::None;
  heap_ = false;
  type_ = nullptr;
}

void Box::CopyFrom(const Box& other) {
  // Precondition: this box holds nothing.
  type_ = other.type_;
  switch (other.kind_) {
    case BoxKind::String: new (&p_.str) std::shared_ptr<const std::string>(other.p_.str); break;
    case BoxKind::Object: new (&p_.obj) std::shared_ptr<Object>(other.p_.obj); break;
    case BoxKind::Value:
      if (other.heap_) {
        // A deep copy: two boxes never share a heap value, so changing one through ValuePtr leaves
        // the other alone.
        p_.heap.value = other.p_.heap.storage->clone(other.p_.heap.value);
        p_.heap.storage = other.p_.heap.storage;
        heap_ = true;
      } else {
        std::memcpy(p_.bytes, other.p_.bytes, kInlineSize);
      }
      break;
    // These eight bytes cover the remaining payloads, from a bool to a double or an enumeration's
    // number.
    default: p_.u = other.p_.u; break;
  }
  // Set last, after the clone that may throw, so the box never claims a payload it did not get.
  kind_ = other.kind_;
}

void Box::MoveFrom(Box& other) noexcept {
  // Precondition: this box holds nothing.
  type_ = other.type_;
  switch (other.kind_) {
    case BoxKind::String:
      new (&p_.str) std::shared_ptr<const std::string>(std::move(other.p_.str));
      // A moved-from shared pointer still has to be destroyed, and `other` will not do it once its
      // kind is None.
      other.p_.str.~shared_ptr();
      break;
    case BoxKind::Object:
      new (&p_.obj) std::shared_ptr<Object>(std::move(other.p_.obj));
      other.p_.obj.~shared_ptr();
      break;
    case BoxKind::Value:
      if (other.heap_) {
        // Takes over the pointer without cloning; clearing other's kind and flag below leaves a
        // single owner to free it.
        p_.heap = other.p_.heap;
        heap_ = true;
      } else {
        std::memcpy(p_.bytes, other.p_.bytes, kInlineSize);
      }
      break;
    default: p_.u = other.p_.u; break;
  }
  kind_ = other.kind_;
  other.kind_ = BoxKind::None;
  other.heap_ = false;
  other.type_ = nullptr;
}

const Type* Box::GetType() const noexcept {
  switch (kind_) {
    case BoxKind::None: return nullptr;
    case BoxKind::Enum:
    case BoxKind::Value: return type_;
    // Asks the instance itself, so the result is its run-time class and not the type it was boxed
    // through.
    case BoxKind::Object: return &p_.obj->GetType();
    // Primitives and strings carry no type pointer; the registry maps their kind to a type.
    default: return TypeRegistry::Instance().Core().ForKind(kind_);
  }
}

void Box::CastError(BoxKind wanted) const {
  if (kind_ == BoxKind::None) throw NullReferenceException("Object reference not set to an instance of an object.");
  throw InvalidCastException(std::string("Specified cast is not valid: ") + KindName(kind_) + " is not " +
                             KindName(wanted) + ".");
}

bool Box::AsBoolean() const {
  if (kind_ != BoxKind::Boolean) CastError(BoxKind::Boolean);
  return p_.b;
}
char16_t Box::AsChar() const {
  if (kind_ != BoxKind::Char) CastError(BoxKind::Char);
  return p_.c;
}
std::int32_t Box::AsInt32() const {
  if (kind_ != BoxKind::Int32) CastError(BoxKind::Int32);
  // Stored sign-extended to 64 bits, so narrowing gives back the original number.
  return static_cast<std::int32_t>(p_.i);
}
std::int64_t Box::AsInt64() const {
  if (kind_ != BoxKind::Int64) CastError(BoxKind::Int64);
  return p_.i;
}
float Box::AsSingle() const {
  if (kind_ != BoxKind::Single) CastError(BoxKind::Single);
  return p_.f;
}
double Box::AsDouble() const {
  if (kind_ != BoxKind::Double) CastError(BoxKind::Double);
  return p_.d;
}
const std::string& Box::AsString() const {
  if (kind_ != BoxKind::String) CastError(BoxKind::String);
  // The reference lasts only while this box, or another one sharing the string, still holds it.
  return *p_.str;
}
std::int32_t Box::EnumValue() const {
  if (kind_ != BoxKind::Enum) CastError(BoxKind::Enum);
  return static_cast<std::int32_t>(p_.i);
}
const std::shared_ptr<Object>& Box::AsObject() const {
  if (kind_ != BoxKind::Object) CastError(BoxKind::Object);
  // Never a null pointer, because the constructor turns null into none.
  return p_.obj;
}

const void* Box::ValuePtr() const noexcept {
  if (kind_ != BoxKind::Value) return nullptr;
  // An inline value's address lies within the box itself, so it must not be kept after the box is
  // moved, reassigned or destroyed.
  return heap_ ? p_.heap.value : static_cast<const void*>(p_.bytes);
}

void* Box::ValuePtr() noexcept {
  if (kind_ != BoxKind::Value) return nullptr;
  return heap_ ? p_.heap.value : static_cast<void*>(p_.bytes);
}

bool Box::Equals(const Box& other) const {
  // There is no numeric widening: an Int32 1 and an Int64 1 are unequal.
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case BoxKind::None: return true;
    case BoxKind::Boolean: return p_.b == other.p_.b;
    case BoxKind::Char: return p_.c == other.p_.c;
    case BoxKind::Single: return FloatEquals(p_.f, other.p_.f);
    case BoxKind::Double: return FloatEquals(p_.d, other.p_.d);
    // Copied boxes share one string, so the pointer test often saves comparing the text.
    case BoxKind::String: return p_.str == other.p_.str || *p_.str == *other.p_.str;
    case BoxKind::Enum: return type_ == other.type_ && p_.i == other.p_.i;
    case BoxKind::Value: {
      if (type_ != other.type_) return false;
      // Not tested for null: this kind is made only by Value and DefaultValue, which set it only
      // after finding ops with storage.
      const ValueOps* ops = type_->GetValueOps();
      if (ops->equals) return ops->equals(ValuePtr(), other.ValuePtr());
      // Without an equality of its own, the type is compared field by field; each field is boxed
      // and compared by these same rules, nested value types included.
      for (const FieldInfo* f : InstanceFields(*type_))
        if (!f->GetValueDirect(ValuePtr()).Equals(f->GetValueDirect(other.ValuePtr()))) return false;
      return true;
    }
    case BoxKind::Object: return p_.obj == other.p_.obj || p_.obj->Equals(*other.p_.obj);
    default: return p_.u == other.p_.u;  // integers: same kind, same bits
  }
}

std::int32_t Box::GetHashCode() const {
  switch (kind_) {
    case BoxKind::None: return 0;
    case BoxKind::Boolean: return p_.b ? 1 : 0;
    // Repeats the code unit in both halves: 'A' (0x41) gives 0x00410041.
    case BoxKind::Char: return static_cast<std::int32_t>(p_.c | (static_cast<std::uint32_t>(p_.c) << 16));
    case BoxKind::SByte:
    case BoxKind::Int16:
    case BoxKind::Int32:
    case BoxKind::Byte:
    case BoxKind::UInt16:
    // Keeps the low 32 bits of the extended number: an Int16 -1 hashes to -1, a UInt16 65535 to
    // 65535.
    case BoxKind::UInt32: return static_cast<std::int32_t>(p_.u);
    case BoxKind::Int64:
    case BoxKind::UInt64: return Hash64(p_.u);
    case BoxKind::Single: return HashSingle(p_.f);
    case BoxKind::Double: return HashDouble(p_.d);
    case BoxKind::String: return HashString(*p_.str);
    // The type is left out, so equal numbers of two enumerations collide and Equals tells them
    // apart.
    case BoxKind::Enum: return static_cast<std::int32_t>(p_.i);
    case BoxKind::Value: {
      const ValueOps* ops = type_->GetValueOps();
      if (ops->hash) return ops->hash(ValuePtr());
      // Unsigned, so overflow wraps. A single Int32 field of 5 gives 17 * 31 + 5 = 532; with
      // several fields their order matters.
      std::uint32_t h = 17;
      for (const FieldInfo* f : InstanceFields(*type_))
        h = h * 31u + static_cast<std::uint32_t>(f->GetValueDirect(ValuePtr()).GetHashCode());
      return static_cast<std::int32_t>(h);
    }
    case BoxKind::Object: return p_.obj->GetHashCode();
  }
  return 0;
}

std::string Box::ToString() const { return ToString({}); }

std::string Box::ToString(std::string_view format) const {
  switch (kind_) {
    case BoxKind::None: return {};
    case BoxKind::Boolean: return FormatBool(p_.b);
    case BoxKind::Char: {
      std::string out;
      // A lone surrogate has no valid UTF-8 form, so U+FFFD is written in its place.
      AppendUtf8(out, (p_.c >= 0xD800 && p_.c <= 0xDFFF) ? U'\uFFFD' : static_cast<char32_t>(p_.c));
      return out;
    }
    case BoxKind::SByte: return FormatInteger(p_.i, 1, format);
    case BoxKind::Int16: return FormatInteger(p_.i, 2, format);
    case BoxKind::Int32: return FormatInteger(p_.i, 4, format);
    case BoxKind::Int64: return FormatInteger(p_.i, 8, format);
    case BoxKind::Byte:
    case BoxKind::UInt16:
    case BoxKind::UInt32:
    // Unsigned numbers are stored zero-extended, so one 64-bit formatter serves every width.
    case BoxKind::UInt64: return FormatUInt64(p_.u, format);
    case BoxKind::Single: return FormatSingle(p_.f, format);
    case BoxKind::Double: return FormatDouble(p_.d, format);
    case BoxKind::String: return *p_.str;
    case BoxKind::Enum: {
      const auto value = static_cast<std::int32_t>(p_.i);
      if (format == "D" || format == "d") return FormatInt32(value);
      // Asks for eight hexadecimal digits, the full width of the 32-bit number.
      if (format == "X" || format == "x") return FormatInteger(value, 4, "X8");
      // Any other format, the empty one included, is ignored and the type supplies the text.
      return type_->EnumToString(value);
    }
    case BoxKind::Value: {
      const ValueOps* ops = type_->GetValueOps();
      if (ops->toString) return ops->toString(ValuePtr(), format);
      return type_->FullName();
    }
    case BoxKind::Object: return p_.obj->ToString();
  }
  return {};
}

void PrintTo(const Box& box, std::ostream* out) {
  // None has no type to name, so it is handled before GetType.
  if (box.IsNone()) {
    *out << "none";
    return;
  }
  const Type* type = box.GetType();
  *out << (type != nullptr ? type->FullName() : std::string(KindName(box.Kind()))) << ' ';
  // The quotes make an empty string, or one with spaces at its ends, visible in test output.
  if (box.Kind() == BoxKind::String) *out << '"' << box.AsString() << '"';
  else *out << box.ToString();
}

}  // namespace engine::rt
