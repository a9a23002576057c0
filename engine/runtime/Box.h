#pragma once
// engine::rt::Box: a boxed value, the scripting runtime's `object`.
//
// It holds none; a primitive (bool, the integer widths, char, float, double); a string
// (immutable, shared); an enumeration value (its type and its 32-bit number); a registered
// value type (the engine's vectors, colours, rectangles and other structs), copied with
// the box; or a class instance (engine objects, kit objects, arrays, types), shared by
// identity. Copying a box copies a value type and shares a class instance.
//
// Unboxing is exact: a boxed Int32 1 is not a Single 1. Equality, hash code and text form
// are the runtime's: value types and strings by value, class instances by identity (or
// their class's Equals), none equals none. BoxHash and BoxEqual make boxes keys of hash
// containers with the runtime's hash-table behaviour.
//
// Conversions to and from C++ types (Box::From, TryGet, Get) are in BoxTraits.h.

#include <concepts>
#include <iosfwd>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/runtime/Object.h"

namespace engine::rt {

class Type;
struct ValueStorage;

enum class BoxKind : std::uint8_t {
  None,
  Boolean,
  Char,
  SByte,
  Byte,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Single,
  Double,
  String,
  Enum,
  Value,
  Object,
};

class Box {
 public:
  // Bytes a value type may take to be stored inside the box.
  static constexpr std::size_t kInlineSize = 24;

  Box() noexcept : kind_(BoxKind::None) {}
  Box(std::nullptr_t) noexcept : kind_(BoxKind::None) {}  // NOLINT: none, as the runtime's null
  explicit Box(bool value) noexcept : kind_(BoxKind::Boolean) { p_.b = value; }
  explicit Box(char16_t value) noexcept : kind_(BoxKind::Char) { p_.c = value; }
  // Any integer type: the runtime kind of its width and signedness.
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char> &&
             !std::same_as<T, wchar_t> && !std::same_as<T, char32_t> && !std::same_as<T, char8_t>)
  explicit Box(T value) noexcept : kind_(IntegerKind<T>()) {
    if constexpr (std::is_signed_v<T>)
      p_.i = static_cast<std::int64_t>(value);
    else
      p_.u = static_cast<std::uint64_t>(value);
  }
  explicit Box(float value) noexcept : kind_(BoxKind::Single) { p_.f = value; }
  explicit Box(double value) noexcept : kind_(BoxKind::Double) { p_.d = value; }
  explicit Box(std::string value);
  explicit Box(std::string_view value) : Box(std::string(value)) {}
  explicit Box(const char* value) : Box(std::string(value)) {}
  // Other raw pointers would silently become a Boolean: class instances are boxed from
  // their std::shared_ptr.
  template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>)
  Box(T*) = delete;
  // A class instance; a null pointer boxes as none.
  template <class T>
    requires std::is_base_of_v<Object, T>
  explicit Box(std::shared_ptr<T> object) noexcept {
    if (object) {
      kind_ = BoxKind::Object;
      new (&p_.obj) std::shared_ptr<Object>(std::move(object));
    } else {
      kind_ = BoxKind::None;
    }
  }
  // The enumeration value `value` of `enumType` (named or not).
  static Box Enum(const Type& enumType, std::int32_t value) noexcept;
  // A copy of the registered value type's C++ value at `value`.
  static Box Value(const Type& valueType, const void* value);
  // The zero value of a registered value type.
  static Box DefaultValue(const Type& valueType);
  // A type as a runtime object (System.Type); none for null.
  static Box FromType(const Type* type);

  Box(const Box& other);
  Box(Box&& other) noexcept;
  Box& operator=(const Box& other);
  Box& operator=(Box&& other) noexcept;
  ~Box() { Release(); }

  BoxKind Kind() const noexcept { return kind_; }
  bool IsNone() const noexcept { return kind_ == BoxKind::None; }
  bool IsPrimitive() const noexcept { return kind_ >= BoxKind::Boolean && kind_ <= BoxKind::Double; }
  bool IsInteger() const noexcept { return kind_ >= BoxKind::SByte && kind_ <= BoxKind::UInt64; }
  // The run-time type of the value; null for none.
  const Type* GetType() const noexcept;

  // Exact reads of the payload; each raises InvalidCastException for another kind
  // (NullReferenceException for none).
  bool AsBoolean() const;
  char16_t AsChar() const;
  std::int32_t AsInt32() const;
  std::int64_t AsInt64() const;
  float AsSingle() const;
  double AsDouble() const;
  const std::string& AsString() const;
  // The number of an enumeration value.
  std::int32_t EnumValue() const;
  // A class instance (arrays and types included).
  const std::shared_ptr<Object>& AsObject() const;
  // The C++ value of a boxed value type (null for another kind). The mutable form lets
  // reflection change the boxed copy in place.
  const void* ValuePtr() const noexcept;
  void* ValuePtr() noexcept;

  // Any integer kind as a signed / unsigned 64-bit number (unchecked reinterpretation of
  // the stored bits of the other signedness).
  std::int64_t RawSigned() const noexcept { return p_.i; }
  std::uint64_t RawUnsigned() const noexcept { return p_.u; }

  // Conversions to and from C++ types; defined in BoxTraits.h.
  template <class T>
  static Box From(const T& value);
  template <class T>
  bool TryGet(T& out) const;
  template <class T>
  T Get() const;

  // The runtime's Equals, GetHashCode and ToString.
  bool Equals(const Box& other) const;
  std::int32_t GetHashCode() const;
  // None gives the empty text (as string conversion and formatting of null do).
  std::string ToString() const;
  // With a format ("F2", "X", ...) for numbers, enumerations ("G", "D", "X", "F") and the
  // value types that take one; others ignore it.
  std::string ToString(std::string_view format) const;

  friend bool operator==(const Box& a, const Box& b) { return a.Equals(b); }

  // The box kind of an integer type of that width and signedness.
  template <class T>
  static constexpr BoxKind IntegerKind() {
    constexpr bool s = std::is_signed_v<T>;
    if constexpr (sizeof(T) == 1) return s ? BoxKind::SByte : BoxKind::Byte;
    else if constexpr (sizeof(T) == 2) return s ? BoxKind::Int16 : BoxKind::UInt16;
    else if constexpr (sizeof(T) == 4) return s ? BoxKind::Int32 : BoxKind::UInt32;
    else {
      static_assert(sizeof(T) == 8, "integers of 1, 2, 4 or 8 bytes only");
      return s ? BoxKind::Int64 : BoxKind::UInt64;
    }
  }

 private:
  void Release() noexcept;
  void CopyFrom(const Box& other);
  void MoveFrom(Box& other) noexcept;
  [[noreturn]] void CastError(BoxKind wanted) const;

  BoxKind kind_;
  bool heap_ = false;           // Value kind: payload on the heap
  const Type* type_ = nullptr;  // Enum and Value kinds
  union Payload {
    bool b;
    char16_t c;
    std::int64_t i;
    std::uint64_t u;
    float f;
    double d;
    alignas(8) unsigned char bytes[kInlineSize];
    struct {
      void* value;
      const ValueStorage* storage;
    } heap;
    std::shared_ptr<const std::string> str;
    std::shared_ptr<Object> obj;
    Payload() noexcept : u(0) {}
    ~Payload() {}
  } p_;
};

// Test output: the kind and the text form ("Int32 1", "String \"a\"", "none").
void PrintTo(const Box& box, std::ostream* out);

// Hash and equality functors with the runtime's semantics, for hash containers of boxes.
struct BoxHash {
  std::size_t operator()(const Box& b) const { return static_cast<std::uint32_t>(b.GetHashCode()); }
};
struct BoxEqual {
  bool operator()(const Box& a, const Box& b) const { return a.Equals(b); }
};

}  // namespace engine::rt
