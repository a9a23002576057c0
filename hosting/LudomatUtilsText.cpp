// LudomatUtils: display texts and the tagged text codec.

#include <array>
#include <cstdint>
#include <string>

#include "core/FsmVariable.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/player/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Base64.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/scene/GameObject.h"
#include "hosting/KitUtilTexts.h"
#include "hosting/LudomatUtils.h"

namespace ludomat {

namespace rt = engine::rt;
using VT = VariableType;

namespace {

// ---- component texts ------------------------------------------------------------------

template <std::size_t N>
std::string JoinComponents(const std::array<float, N>& components) {
  // The separator goes between components only, never before the first or after the last, because
  // MatchComponents expects exactly that form when the text is read back.
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) out += texts::kComponentSeparator;
    out += rt::FormatSingle(components[i]);
  }
  return out;
}

// These overloads fix the order in which components are written. The Decode functions below pass
// the numbers to the constructors in the same order, so changing one side alone would swap
// components when a text is read back.
std::array<float, 2> Components(const engine::Vector2& v) { return {v.x, v.y}; }
std::array<float, 3> Components(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
std::array<float, 4> Components(const engine::Vector4& v) { return {v.x, v.y, v.z, v.w}; }
std::array<float, 4> Components(const engine::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
std::array<float, 4> Components(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }
std::array<float, 4> Components(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// The length of the number that starts at `at` (0 when none does): a sign, digits with an
// optional decimal part (or a decimal part alone), an optional exponent; or the runtime's
// texts of the non-finite values.
std::size_t NumberLength(std::string_view text, std::size_t at) {
  std::size_t i = at;
  const auto digitsFrom = [&](std::size_t from) {
    std::size_t k = from;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    return k - from;
  };
  // NaN is tested before the sign is skipped, so it is accepted only without one, while Infinity
  // may carry a sign: "-Infinity" has length 9.
  if (text.substr(at, 3) == "NaN") return 3;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (text.substr(i, 8) == "Infinity") return i + 8 - at;
  const std::size_t whole = digitsFrom(i);
  i += whole;
  std::size_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    fraction = digitsFrom(i + 1);
    // A point counts when there are digits on at least one side: "5." has length 2 and ".5" has
    // length 2, but a lone "." gives 0.
    if (whole > 0 || fraction > 0) i += 1 + fraction;
  }
  // A sign without digits is not a number, so "-" ends here with 0.
  if (whole == 0 && fraction == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t k = i + 1;
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
    const std::size_t exponent = digitsFrom(k);
    // The exponent is taken only when digits follow it. For "3e" the length stays 1, and for
    // "3e-2" it is 4.
    if (exponent > 0) i = k + exponent;
  }
  return i - at;
}

// The component pattern: N numbers with the separator between them, the first match
// anywhere in the text. False when the text holds none.
template <std::size_t N>
bool MatchComponents(std::string_view text, std::array<float, N>& out) {
  const std::string_view separator = texts::kComponentSeparator;
  // Each round tries to read all N numbers from one start position. If any number or separator is
  // missing, the partial result is dropped and a later start is tried.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t at = start;
    std::array<std::string_view, N> found;
    std::size_t matched = 0;
    std::size_t firstLength = 0;
    bool firstIsDigits = true;
    for (; matched < N; ++matched) {
      if (matched > 0) {
        // The position never passes the end of the text, since it moves only over characters that
        // were matched. That keeps substr from throwing, and at the very end it gives an empty
        // piece.
        if (text.substr(at, separator.size()) != separator) break;
        at += separator.size();
      }
      const std::size_t length = NumberLength(text, at);
      if (length == 0) break;
      // Only the first number matters for how far the search may skip after a failure, so its
      // length and whether it is all digits are remembered.
      if (matched == 0) {
        firstLength = length;
        for (std::size_t k = at; k < at + length; ++k)
          if (text[k] < '0' || text[k] > '9') firstIsDigits = false;
      }
      // The pieces are views into the text and are parsed only once all N are found, so failed
      // attempts cost no parsing.
      found[matched] = text.substr(at, length);
      at += length;
    }
    if (matched == N) {
      // The output is written only on a full match; on false it keeps what the caller put there.
      for (std::size_t i = 0; i < N; ++i) out[i] = rt::ParseSingle(found[i]);
      return true;
    }
    // A match cannot start inside a run of plain digits that failed as a whole: every
    // later start in it reads the same digits up to the same stop.
    start += (firstLength > 1 && firstIsDigits) ? firstLength : 1;
  }
  return false;
}

// The value of a component text of type T; T's default when the pattern does not match.
template <class T, std::size_t N, class Make>
rt::Box DecodeComponents(std::string_view text, const T& fallback, Make make) {
  // The zeros are just a buffer. Without a match the fallback is used whole, so a text with too
  // few numbers never yields a half-filled value.
  std::array<float, N> c{};
  return rt::Box::From(MatchComponents(text, c) ? make(c) : fallback);
}

rt::Box DecodeVector2(std::string_view text) {
  return DecodeComponents<engine::Vector2, 2>(text, engine::Vector2(),
                                              [](const auto& c) { return engine::Vector2(c[0], c[1]); });
}
rt::Box DecodeVector3(std::string_view text) {
  return DecodeComponents<engine::Vector3, 3>(text, engine::Vector3(),
                                              [](const auto& c) { return engine::Vector3(c[0], c[1], c[2]); });
}
rt::Box DecodeVector4(std::string_view text) {
  return DecodeComponents<engine::Vector4, 4>(
      text, engine::Vector4(), [](const auto& c) { return engine::Vector4(c[0], c[1], c[2], c[3]); });
}
// The fallback is the identity rotation, not four zeros, which would not describe a rotation.
rt::Box DecodeQuaternion(std::string_view text) {
  return DecodeComponents<engine::Quaternion, 4>(
      text, engine::Quaternion::identity(), [](const auto& c) { return engine::Quaternion(c[0], c[1], c[2], c[3]); });
}
rt::Box DecodeRect(std::string_view text) {
  return DecodeComponents<engine::Rect, 4>(text, engine::Rect(),
                                           [](const auto& c) { return engine::Rect(c[0], c[1], c[2], c[3]); });
}
// The fallback is opaque black, the same value that ResetVariable gives an emptied colour
// variable.
rt::Box DecodeColor(std::string_view text) {
  return DecodeComponents<engine::Color, 4>(text, engine::Color(0.0f, 0.0f, 0.0f, 1.0f),
                                            [](const auto& c) { return engine::Color(c[0], c[1], c[2], c[3]); });
}

// Objects are looked up by name at the time of decoding. When none is found the result is a none
// box, not an error.
rt::Box FindGameObject(std::string_view name) {
  const engine::Ref<engine::GameObject> found = engine::GameObject::Find(name);
  return found ? rt::Box::From(found) : rt::Box();
}

// The payload is not escaped. Reading it back works by length and not by searching for the closing
// mark, so a payload that contains the mark itself survives. Payload cuts exactly one character at
// the end, so kTagClose has to stay one character long.
std::string Tagged(std::string_view tag, std::string_view payload) {
  std::string out(tag);
  out += payload;
  out += texts::kTagClose;
  return out;
}

// The constants are turned into strings first because std::string and std::string_view have no
// common plus operator here.
std::string Unsupported(std::string_view name) {
  return std::string(texts::kUnsupportedLead) + std::string(name) + std::string(texts::kUnsupportedEnd);
}

// Types are compared by address, and a null type matches nothing, not even a null wanted type.
bool Is(const rt::Type* type, const rt::Type* wanted) { return type != nullptr && type == wanted; }

// Only the exact type matches; a box of a derived class is not accepted.
template <class T>
bool IsBoxOf(const rt::Box& value) {
  return Is(value.GetType(), rt::CachedCppType<T>());
}

// A reference that is empty or no longer valid gives an empty name instead of failing.
std::string ObjectName(const rt::Box& value) {
  const auto object = engine::Ref<engine::Object>::From(value.AsObject());
  return object ? object->name() : std::string();
}

}  // namespace

// ---- display texts --------------------------------------------------------------------

std::string LudomatUtils::ParseFsmVarToString(const Fsm* fsm, const FsmVariable* holder) {
  if (fsm == nullptr || holder == nullptr) return {};
  // The value comes from the machine variable when the holder uses one and from the holder itself
  // otherwise. A missing variable gives a none box and so an empty text.
  const rt::Box value = GetValueFromFsmVar(fsm, holder);
  if (value.IsNone()) return {};
  // The holder's kind picks the accessor, so the boxed value must be of that kind; nothing is
  // converted here.
  switch (holder->Type()) {
    case VT::String: return value.AsString();
    case VT::Bool: return std::string(value.AsBoolean() ? texts::kBoolTextTrue : texts::kBoolTextFalse);
    case VT::Float: return rt::FormatSingle(value.AsSingle());
    case VT::Int: return rt::FormatInt32(value.AsInt32());
    case VT::Vector2: return JoinComponents(Components(value.Get<engine::Vector2>()));
    case VT::Vector3: return JoinComponents(Components(value.Get<engine::Vector3>()));
    case VT::Quaternion: return JoinComponents(Components(value.Get<engine::Quaternion>()));
    case VT::Color: return JoinComponents(Components(value.Get<engine::Color>()));
    case VT::Rect: return JoinComponents(Components(value.Get<engine::Rect>()));
    case VT::GameObject:
    case VT::Material: return ObjectName(value);
    case VT::Texture:
      // Of the textures, only a Texture2D has a display text. Another class raises the exception
      // instead of reaching the warning below.
      if (!IsBoxOf<engine::Texture2D>(value)) throw rt::InvalidCastException("Specified cast is not valid.");
      return ObjectName(value);
    // Kinds without a text form still return a marker text that names the kind, along with a
    // logged warning.
    default: {
      const rt::Type* type = value.GetType();
      engine::Debug::LogWarning(std::string(texts::kNoTextForm) + (type != nullptr ? type->Name() : std::string()));
      return Unsupported(KindName(holder->Type()));
    }
  }
}

// ---- the tagged text codec ------------------------------------------------------------

std::string LudomatUtils::ParseValueToString(const rt::Box& value) {
  if (value.IsNone()) return {};
  // Simple kinds are told apart by the box kind and the rest by exact type. Numbers of other
  // widths, such as Int64 or Double, match neither and end in the unsupported text.
  switch (value.Kind()) {
    case rt::BoxKind::String: return Tagged(texts::kTagString, value.AsString());
    case rt::BoxKind::Boolean:
      // ParseValueFromString reads this payload as an integer and compares it with 1, so the
      // payload for true must read as 1.
      return Tagged(texts::kTagBool, value.AsBoolean() ? texts::kBoolPayloadTrue : texts::kBoolPayloadFalse);
    case rt::BoxKind::Single: return Tagged(texts::kTagFloat, rt::FormatSingle(value.AsSingle()));
    case rt::BoxKind::Int32: return Tagged(texts::kTagInt, rt::FormatInt32(value.AsInt32()));
    default: break;
  }
  if (IsBoxOf<engine::Vector2>(value))
    return Tagged(texts::kTagVector2, JoinComponents(Components(value.Get<engine::Vector2>())));
  if (IsBoxOf<engine::Vector3>(value))
    return Tagged(texts::kTagVector3, JoinComponents(Components(value.Get<engine::Vector3>())));
  if (IsBoxOf<engine::Vector4>(value))
    return Tagged(texts::kTagVector4, JoinComponents(Components(value.Get<engine::Vector4>())));
  if (IsBoxOf<engine::Quaternion>(value))
    return Tagged(texts::kTagQuaternion, JoinComponents(Components(value.Get<engine::Quaternion>())));
  if (IsBoxOf<engine::Rect>(value)) return Tagged(texts::kTagRect, JoinComponents(Components(value.Get<engine::Rect>())));
  if (IsBoxOf<engine::Color>(value))
    return Tagged(texts::kTagColor, JoinComponents(Components(value.Get<engine::Color>())));
  if (IsBoxOf<engine::Texture2D>(value)) {
    const auto texture = engine::Ref<engine::Texture2D>::From(value.AsObject());
    // A box can still hold a texture that has been destroyed. It is caught before EncodeToPNG,
    // which needs a live one.
    if (!texture) throw rt::NullReferenceException("The texture has been destroyed.");
    return Tagged(texts::kTagTexture2D, rt::ToBase64String(texture->EncodeToPNG()));
  }
  // Only the name is stored, so reading the text back finds whatever object has that name then.
  if (IsBoxOf<engine::GameObject>(value)) return Tagged(texts::kTagGameObject, ObjectName(value));
  const rt::Type* type = value.GetType();
  const std::string typeName = type != nullptr ? type->Name() : std::string();
  engine::Debug::LogWarning(std::string(texts::kNoTextForm) + typeName);
  return Unsupported(typeName);
}

namespace {

// The characters between a tag stripped by its length and the last character (none when
// the text ends right after the tag).
std::string_view Payload(std::string_view text, std::string_view tag) {
  // Without this test the length computed below would wrap around for a text no longer than its
  // tag. With a tag of 7 characters and a payload of 5, the text has 13 and the piece taken is 13
  // - 7 - 1 = 5 long.
  if (text.size() <= tag.size()) return {};
  return text.substr(tag.size(), text.size() - tag.size() - 1);
}

}  // namespace

// The first tag that the text starts with decides the type. Failures of the number parsers are not
// caught, so a damaged payload raises an exception, whereas a damaged component text gives the
// type's fallback.
rt::Box LudomatUtils::ParseValueFromString(const std::optional<std::string>& optionalText) {
  if (!optionalText) return {};
  const std::string_view text = *optionalText;
  const auto starts = [&](std::string_view tag) { return text.starts_with(tag); };
  if (starts(texts::kTagString)) return rt::Box(std::string(Payload(text, texts::kTagString)));
  // Exactly 1 is true, so a payload of 2 reads as false. ParseValueFromStringAsType is wider and
  // takes any nonzero number as true.
  if (starts(texts::kTagBool)) return rt::Box(rt::ParseInt32(Payload(text, texts::kTagBool)) == 1);
  if (starts(texts::kTagInt)) return rt::Box(rt::ParseInt32(Payload(text, texts::kTagInt)));
  if (starts(texts::kTagFloat)) return rt::Box(rt::ParseSingle(Payload(text, texts::kTagFloat)));
  // The component decoders get the whole text, tag included, because MatchComponents finds the
  // first run of numbers wherever it stands.
  if (starts(texts::kTagVector2)) return DecodeVector2(text);
  if (starts(texts::kTagVector3)) return DecodeVector3(text);
  if (starts(texts::kTagVector4)) return DecodeVector4(text);
  if (starts(texts::kTagRect)) return DecodeRect(text);
  if (starts(texts::kTagQuaternion)) return DecodeQuaternion(text);
  if (starts(texts::kTagColor)) return DecodeColor(text);
  if (starts(texts::kTagTexture2D)) {
    const std::vector<std::uint8_t> bytes = rt::FromBase64String(Payload(text, texts::kTagTexture2D));
    // The texture has to exist before LoadImage can put the decoded bytes into it.
    engine::Ref<engine::Texture2D> texture = engine::Texture2D::Create(16, 16);
    texture->LoadImage(bytes);
    return rt::Box::From(texture);
  }
  if (starts(texts::kTagGameObject)) return FindGameObject(Payload(text, texts::kTagGameObject));
  engine::Debug::LogWarning(std::string(texts::kUnknownTaggedText) + std::string(text));
  return {};
}

// Here the caller names the type and the text carries no tag, so it is read whole and nothing is
// cut from its ends.
rt::Box LudomatUtils::ParseValueFromStringAsType(const std::optional<std::string>& optionalText,
                                                 const rt::Type* wantedType) {
  if (!optionalText) return {};
  const std::string& text = *optionalText;
  if (Is(wantedType, rt::CachedCppType<std::string>())) return rt::Box(text);
  if (Is(wantedType, rt::CachedCppType<bool>())) {
    // The words are compared in lower case, and text that is neither word must be a number: "TRUE"
    // and "5" give true, "0" gives false.
    const std::string lower = rt::ToLowerInvariant(text);
    if (lower == texts::kBoolWordTrue) return rt::Box(true);
    if (lower == texts::kBoolWordFalse) return rt::Box(false);
    return rt::Box(rt::ParseInt32(text) != 0);
  }
  if (Is(wantedType, rt::CachedCppType<std::int32_t>())) return rt::Box(rt::ParseInt32(text));
  if (Is(wantedType, rt::CachedCppType<float>())) return rt::Box(rt::ParseSingle(text));
  if (Is(wantedType, rt::CachedCppType<engine::Vector2>())) return DecodeVector2(text);
  if (Is(wantedType, rt::CachedCppType<engine::Vector3>())) return DecodeVector3(text);
  if (Is(wantedType, rt::CachedCppType<engine::Vector4>())) return DecodeVector4(text);
  if (Is(wantedType, rt::CachedCppType<engine::Rect>())) return DecodeRect(text);
  if (Is(wantedType, rt::CachedCppType<engine::Quaternion>())) return DecodeQuaternion(text);
  if (Is(wantedType, rt::CachedCppType<engine::Color>())) return DecodeColor(text);
  if (Is(wantedType, rt::CachedCppType<engine::GameObject>())) return FindGameObject(text);
  // A null wanted type also ends here, since Is matches no null type.
  engine::Debug::LogWarning(std::string(texts::kUnknownTaggedText) + text);
  return {};
}

// For an unknown kind the tag in the text has to supply the type. For the listed kinds the text is
// read without a tag.
rt::Box LudomatUtils::ParseValueFromStringByType(const std::optional<std::string>& text, VariableType kind) {
  switch (kind) {
    case VT::Unknown: return ParseValueFromString(text);
    case VT::Float:
    case VT::Int:
    case VT::Bool:
    case VT::GameObject:
    case VT::Vector2:
    case VT::Vector3:
    case VT::Color:
    case VT::Rect:
    case VT::Quaternion: return ParseValueFromStringAsType(text, ValueTypeOfKind(kind));
    // The string kind, and the kinds with no decoder here such as materials and arrays, return the
    // text unchanged in a string box.
    default: return text ? rt::Box(*text) : rt::Box();
  }
}

}  // namespace ludomat
