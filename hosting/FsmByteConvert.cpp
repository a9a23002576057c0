/*
 * Turns parameter values into bytes and back. Numbers are read through ReadWord and written
 * through AppendWord, so the byte order is set in one place for each direction. PackVariable and
 * UnpackVariable build the typed variable forms on top of the plain ones, taking the value
 * function and, for reading, its byte count and the lookup by name as arguments. Nothing in the
 * bytes tells their kind, so a pack method and its reader must agree on field order and size. The
 * last part maps variable classes to kinds and kinds to run-time types.
 */
#include "hosting/FsmByteConvert.h"

#include <bit>
#include <string>
#include <typeinfo>

#include "core/Fsm.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "hosting/HostingTexts.h"
#include "hosting/ReflectionUtil.h"

namespace ludomat {

namespace rt = engine::rt;
using Bytes = FsmByteConvert::Bytes;
using ByteSpan = FsmByteConvert::ByteSpan;

namespace {

// Raises unless [position, position + size) lies inside the bytes. Computed in 64 bits so
// that no stored number can wrap around.
void CheckRange(ByteSpan bytes, std::int64_t position, std::int64_t size) {
  // The size is subtracted from the byte count instead of being added to the position. With 10
  // bytes and size 4 the limit is 6: position 6 passes, 7 raises. The negative tests are needed
  // because a negative size would raise the limit. Size 0 at the very end passes.
  if (position < 0 || size < 0 || position > static_cast<std::int64_t>(bytes.size()) - size)
    throw rt::ArgumentOutOfRangeException(std::string(texts::kByteRangeError));
}

std::uint32_t ReadWord(ByteSpan bytes, std::int64_t position) {
  CheckRange(bytes, position, 4);
  const auto* p = bytes.data() + position;
  // Each byte is widened to unsigned before the shift; as a plain int, a byte of 0x80 or more
  // shifted by 24 would reach the sign bit. Building the word by shifts gives the same result on
  // any host: 01 02 00 00 reads as 0x0201, which is 513.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Copies the bit pattern without converting the number, so the word 0x3F800000 becomes 1.0.
float ReadFloatAt(ByteSpan bytes, std::int64_t position) { return std::bit_cast<float>(ReadWord(bytes, position)); }

void AppendWord(Bytes& out, std::uint32_t word) {
  // The casts keep only the low eight bits, so lowest byte first: 513 is appended as 01 02 00 00,
  // the exact reverse of ReadWord.
  out.push_back(static_cast<std::uint8_t>(word));
  out.push_back(static_cast<std::uint8_t>(word >> 8));
  out.push_back(static_cast<std::uint8_t>(word >> 16));
  out.push_back(static_cast<std::uint8_t>(word >> 24));
}

void AppendFloats(Bytes& out, std::initializer_list<float> values) {
  for (float v : values) AppendWord(out, std::bit_cast<std::uint32_t>(v));
}

Bytes Floats(std::initializer_list<float> values) {
  Bytes out;
  out.reserve(values.size() * 4);
  AppendFloats(out, values);
  return out;
}

// The two vectors must be different objects, because inserting a vector's own range into itself is
// undefined.
void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Value bytes, the UseVariable byte and the name, of a variable or of a default one.
template <class V, class Pack>
Bytes PackVariable(const V* variable, Pack packValue) {
  // The second call gets a non-null pointer, so the recursion goes one level deep and a missing
  // variable takes the same path as a real one.
  if (variable == nullptr) {
    const V defaults;
    return PackVariable(&defaults, packValue);
  }
  Bytes out = packValue(variable->Value);
  // The flag sits directly behind the value, where UnpackVariable looks for it. An unnamed float
  // variable of 1.0 with the flag off packs as 00 00 80 3F 00; the name "hp" would add 68 70,
  // seven bytes in all.
  out.push_back(variable->UseVariable ? 1 : 0);
  Append(out, FsmByteConvert::TextBytes(std::string_view(variable->Name)));
  return out;
}

// The variable a version-1 form stands for: the machine's variable of the stored name, or
// a new unnamed one holding the stored value and flag. The whole form must lie inside the
// bytes and hold at least the value and the flag.
template <class V, class Read, class Lookup>
std::shared_ptr<V> UnpackVariable(const Fsm* fsm, ByteSpan bytes, std::int32_t position, std::int32_t size,
                                  std::int32_t valueSize, Read readValue, Lookup lookup) {
  // Must come before the name is read: it keeps the name's length, size - valueSize - 1, from
  // going negative. A Vector3 form of 17 bytes has 12 for the value, 1 for the flag and 4 for the
  // name; one of 13 has no name.
  if (size < valueSize + 1) throw rt::ArgumentOutOfRangeException(std::string(texts::kByteRangeError));
  CheckRange(bytes, position, size);
  // Read before the value because the name decides whether the value and flag are used at all.
  const std::string name = FsmByteConvert::ReadText(bytes, position + valueSize + 1, size - valueSize - 1);
  if (!name.empty()) {
    // Only a named form needs the machine, so unnamed ones unpack with a null one.
    if (fsm == nullptr || fsm->Variables == nullptr)
      throw rt::NullReferenceException("Object reference not set to an instance of an object.");
    return lookup(*fsm->Variables, name);
  }
  auto variable = std::make_shared<V>();
  variable->Value = readValue(bytes, position);
  variable->UseVariable = FsmByteConvert::ReadBool(bytes, position + valueSize);
  return variable;
}

}  // namespace

// --- plain values ------------------------------------------------------------------------

float FsmByteConvert::ReadFloat(ByteSpan bytes, std::int32_t position) { return ReadFloatAt(bytes, position); }

std::int32_t FsmByteConvert::ReadInt(ByteSpan bytes, std::int32_t position) {
  // The unsigned word keeps its bits as two's complement: FF FF FF FF reads as -1.
  return static_cast<std::int32_t>(ReadWord(bytes, position));
}

bool FsmByteConvert::ReadBool(ByteSpan bytes, std::int32_t position) {
  // Indexing a span is not checked by itself, so the range test has to come first.
  CheckRange(bytes, position, 1);
  return bytes[static_cast<std::size_t>(position)] != 0;
}

engine::Color FsmByteConvert::ReadColor(ByteSpan bytes, std::int32_t position) {
  CheckRange(bytes, position, 16);
  // The position is widened to 64 bits so that adding the offsets cannot overflow a 32-bit
  // integer.
  const std::int64_t p = position;
  return {ReadFloatAt(bytes, p), ReadFloatAt(bytes, p + 4), ReadFloatAt(bytes, p + 8), ReadFloatAt(bytes, p + 12)};
}

engine::Vector2 FsmByteConvert::ReadVector2(ByteSpan bytes, std::int32_t position) {
  CheckRange(bytes, position, 8);
  const std::int64_t p = position;
  return {ReadFloatAt(bytes, p), ReadFloatAt(bytes, p + 4)};
}

engine::Vector3 FsmByteConvert::ReadVector3(ByteSpan bytes, std::int32_t position) {
  CheckRange(bytes, position, 12);
  const std::int64_t p = position;
  return {ReadFloatAt(bytes, p), ReadFloatAt(bytes, p + 4), ReadFloatAt(bytes, p + 8)};
}

engine::Vector4 FsmByteConvert::ReadVector4(ByteSpan bytes, std::int32_t position) {
  CheckRange(bytes, position, 16);
  const std::int64_t p = position;
  return {ReadFloatAt(bytes, p), ReadFloatAt(bytes, p + 4), ReadFloatAt(bytes, p + 8), ReadFloatAt(bytes, p + 12)};
}

engine::Rect FsmByteConvert::ReadRect(ByteSpan bytes, std::int32_t position) {
  CheckRange(bytes, position, 16);
  const std::int64_t p = position;
  // The last two floats are width and height, not the opposite corner; RectBytes writes them in
  // the same order.
  return {ReadFloatAt(bytes, p), ReadFloatAt(bytes, p + 4), ReadFloatAt(bytes, p + 8), ReadFloatAt(bytes, p + 12)};
}

engine::Quaternion FsmByteConvert::ReadQuaternion(ByteSpan bytes, std::int32_t position) {
  CheckRange(bytes, position, 16);
  const std::int64_t p = position;
  // w comes last, as in QuaternionBytes; another order would still read without an error but give
  // a different rotation.
  return {ReadFloatAt(bytes, p), ReadFloatAt(bytes, p + 4), ReadFloatAt(bytes, p + 8), ReadFloatAt(bytes, p + 12)};
}

std::string FsmByteConvert::ReadText(ByteSpan bytes, std::int32_t position, std::int32_t size) {
  // Returns before the range test, so an empty text may carry any position. A negative size is not
  // caught here and raises in CheckRange.
  if (size == 0) return {};
  CheckRange(bytes, position, size);
  const auto* start = reinterpret_cast<const char*>(bytes.data()) + position;
  // The result can be longer than `size`: a single bad byte becomes U+FFFD, which takes three
  // bytes in UTF-8.
  return rt::SanitizeUtf8(std::string_view(start, static_cast<std::size_t>(size)));
}

std::string FsmByteConvert::ReadAllText(ByteSpan bytes) {
  if (bytes.empty()) return {};
  return rt::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Bytes FsmByteConvert::FloatBytes(float value) { return Floats({value}); }

Bytes FsmByteConvert::IntBytes(std::int32_t value) {
  Bytes out;
  out.reserve(4);
  // Negative numbers go through the unsigned cast unchanged in their bits: -2 is stored as FE FF
  // FF FF.
  AppendWord(out, static_cast<std::uint32_t>(value));
  return out;
}

// The braces matter: they make a vector of one element with this value, whereas parentheses would
// take the number as a count of zero bytes.
Bytes FsmByteConvert::BoolBytes(bool value) { return Bytes{static_cast<std::uint8_t>(value ? 1 : 0)}; }

// The order of the fields here and in the methods below is the stored format; each must match its
// Read method, since a swap on one side raises no error.
Bytes FsmByteConvert::ColorBytes(const engine::Color& v) { return Floats({v.r, v.g, v.b, v.a}); }
Bytes FsmByteConvert::Vector2Bytes(const engine::Vector2& v) { return Floats({v.x, v.y}); }
Bytes FsmByteConvert::Vector3Bytes(const engine::Vector3& v) { return Floats({v.x, v.y, v.z}); }
Bytes FsmByteConvert::Vector4Bytes(const engine::Vector4& v) { return Floats({v.x, v.y, v.z, v.w}); }
Bytes FsmByteConvert::RectBytes(const engine::Rect& v) { return Floats({v.x, v.y, v.width, v.height}); }
Bytes FsmByteConvert::QuaternionBytes(const engine::Quaternion& v) { return Floats({v.x, v.y, v.z, v.w}); }

Bytes FsmByteConvert::TextBytes(std::string_view text) {
  // Cleaning can change the length, so the byte count to store is the size of the returned vector,
  // not that of the text passed in.
  const std::string valid = rt::SanitizeUtf8(text);
  return Bytes(valid.begin(), valid.end());
}

Bytes FsmByteConvert::TextBytes(const std::optional<std::string>& text) {
  // None and the empty text both give zero bytes, so the difference is lost when read back.
  return text.has_value() ? TextBytes(std::string_view(*text)) : Bytes{};
}

std::optional<Bytes> FsmByteConvert::EventBytes(const FsmEvent* fsmEvent) {
  // Unlike a missing text, a missing event stays distinct from an empty one: an event with an
  // empty name gives an empty vector, not none.
  if (fsmEvent == nullptr) return std::nullopt;
  return TextBytes(std::string_view(fsmEvent->Name()));
}

// --- typed variables ---------------------------------------------------------------------

Bytes FsmByteConvert::PackFsmFloat(const FsmFloat* v) { return PackVariable(v, &FloatBytes); }
// In this group, the packer given must write exactly as many bytes as the size constant used by
// the matching Unpack method, or the flag and name would be read from the wrong place.
Bytes FsmByteConvert::PackFsmInt(const FsmInt* v) { return PackVariable(v, &IntBytes); }
Bytes FsmByteConvert::PackFsmBool(const FsmBool* v) { return PackVariable(v, &BoolBytes); }
Bytes FsmByteConvert::PackFsmVector2(const FsmVector2* v) { return PackVariable(v, &Vector2Bytes); }
Bytes FsmByteConvert::PackFsmVector3(const FsmVector3* v) { return PackVariable(v, &Vector3Bytes); }
Bytes FsmByteConvert::PackFsmColor(const FsmColor* v) { return PackVariable(v, &ColorBytes); }
Bytes FsmByteConvert::PackFsmRect(const FsmRect* v) { return PackVariable(v, &RectBytes); }
Bytes FsmByteConvert::PackFsmQuaternion(const FsmQuaternion* v) { return PackVariable(v, &QuaternionBytes); }

std::shared_ptr<FsmFloat> FsmByteConvert::UnpackFsmFloat(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                         std::int32_t size) {
  // kFloatSize tells UnpackVariable where the flag starts, so it must equal the bytes ReadFloat
  // consumes. The lookup is passed in because the variable set has a separate getter for each
  // class. The methods below follow the same pattern.
  return UnpackVariable<FsmFloat>(fsm, bytes, position, size, kFloatSize, &ReadFloat,
                                  [](const FsmVariableSet& s, const std::string& n) { return s.GetFsmFloat(n); });
}

std::shared_ptr<FsmInt> FsmByteConvert::UnpackFsmInt(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                     std::int32_t size) {
  return UnpackVariable<FsmInt>(fsm, bytes, position, size, kIntSize, &ReadInt,
                                [](const FsmVariableSet& s, const std::string& n) { return s.GetFsmInt(n); });
}

std::shared_ptr<FsmBool> FsmByteConvert::UnpackFsmBool(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                       std::int32_t size) {
  return UnpackVariable<FsmBool>(fsm, bytes, position, size, kBoolSize, &ReadBool,
                                 [](const FsmVariableSet& s, const std::string& n) { return s.GetFsmBool(n); });
}

std::shared_ptr<FsmVector2> FsmByteConvert::UnpackFsmVector2(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                             std::int32_t size) {
  return UnpackVariable<FsmVector2>(fsm, bytes, position, size, kVector2Size, &ReadVector2,
                                    [](const FsmVariableSet& s, const std::string& n) { return s.GetFsmVector2(n); });
}

std::shared_ptr<FsmVector3> FsmByteConvert::UnpackFsmVector3(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                             std::int32_t size) {
  return UnpackVariable<FsmVector3>(fsm, bytes, position, size, kVector3Size, &ReadVector3,
                                    [](const FsmVariableSet& s, const std::string& n) { return s.GetFsmVector3(n); });
}

std::shared_ptr<FsmColor> FsmByteConvert::UnpackFsmColor(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                         std::int32_t size) {
  // Color, Rect and Quaternion share kVector4Size because each is four floats, 16 bytes; the flag
  // is then at offset 16 and the name starts at 17.
  return UnpackVariable<FsmColor>(fsm, bytes, position, size, kVector4Size, &ReadColor,
                                  [](const FsmVariableSet& s, const std::string& n) { return s.GetFsmColor(n); });
}

std::shared_ptr<FsmRect> FsmByteConvert::UnpackFsmRect(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                       std::int32_t size) {
  return UnpackVariable<FsmRect>(fsm, bytes, position, size, kVector4Size, &ReadRect,
                                 [](const FsmVariableSet& s, const std::string& n) { return s.GetFsmRect(n); });
}

std::shared_ptr<FsmQuaternion> FsmByteConvert::UnpackFsmQuaternion(const Fsm* fsm, ByteSpan bytes,
                                                                   std::int32_t position, std::int32_t size) {
  return UnpackVariable<FsmQuaternion>(
      fsm, bytes, position, size, kVector4Size, &ReadQuaternion,
      [](const FsmVariableSet& s, const std::string& n) { return s.GetFsmQuaternion(n); });
}

std::shared_ptr<FsmEvent> FsmByteConvert::UnpackFsmEvent(ByteSpan bytes, std::int32_t position, std::int32_t size) {
  const std::string name = ReadText(bytes, position, size);
  // Stops before the event registry is asked, so an empty name never finds or creates an event
  // there. Size 0 ends here too, whatever the position.
  if (name.empty()) return nullptr;
  return FsmEvent::GetFsmEvent(name);
}

// --- variable kinds ----------------------------------------------------------------------

VariableType FsmByteConvert::KindOfVariable(const NamedVariable* variable) {
  if (variable == nullptr) return VariableType::Unknown;
  // Gives the class of the object itself, not of the pointer. The null test above must come first,
  // since typeid of a dereferenced null pointer throws. These are exact matches, so the order of
  // the tests does not matter, and a class derived from one listed here gives Unknown until it
  // gets its own line.
  const std::type_info& c = typeid(*variable);
  if (c == typeid(FsmMaterial)) return VariableType::Material;
  if (c == typeid(FsmTexture)) return VariableType::Texture;
  if (c == typeid(FsmFloat)) return VariableType::Float;
  if (c == typeid(FsmInt)) return VariableType::Int;
  if (c == typeid(FsmBool)) return VariableType::Bool;
  if (c == typeid(FsmString)) return VariableType::String;
  if (c == typeid(FsmGameObject)) return VariableType::GameObject;
  if (c == typeid(FsmVector2)) return VariableType::Vector2;
  if (c == typeid(FsmVector3)) return VariableType::Vector3;
  if (c == typeid(FsmRect)) return VariableType::Rect;
  if (c == typeid(FsmQuaternion)) return VariableType::Quaternion;
  if (c == typeid(FsmColor)) return VariableType::Color;
  if (c == typeid(FsmObject)) return VariableType::Object;
  if (c == typeid(FsmEnum)) return VariableType::Enum;
  if (c == typeid(FsmArray)) return VariableType::Array;
  return VariableType::Unknown;
}

const rt::Type* FsmByteConvert::ValueTypeOfKind(VariableType kind) {
  // Indexed by the number of the kind, so the order must follow VariableType: 0 is System.Single,
  // 9 UnityEngine.Material, 14 System.Enum.
  static constexpr std::string_view kNames[] = {
      "System.Single",      "System.Int32",       "System.Boolean",      "UnityEngine.GameObject",
      "System.String",      "UnityEngine.Vector2", "UnityEngine.Vector3", "UnityEngine.Color",
      "UnityEngine.Rect",   "UnityEngine.Material", "UnityEngine.Texture", "UnityEngine.Quaternion",
      "UnityEngine.Object", "System.Array",        "System.Enum",
  };
  const auto code = static_cast<std::int32_t>(kind);
  // Tested before the range check, which would otherwise raise for -1 instead of returning null.
  if (code == -1) return nullptr;
  // Guards the array index below. The 14 is the last index of the 15 names and has to change
  // together with the list.
  if (code < 0 || code > 14) throw rt::ArgumentOutOfRangeException(std::string(texts::kVariableKindError));
  // The name is looked up on every call; nothing is cached here, and a null result is passed on to
  // the caller.
  return ReflectionUtil::GetGlobalType(kNames[code]);
}

rt::Box FsmByteConvert::MakeEnumValue(const rt::Type& enumType, std::int32_t value) {
  return enumType.ToEnumValue(value);
}

}  // namespace ludomat
