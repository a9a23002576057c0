#pragma once
// FsmByteConvert: the byte forms of stored action parameters, kept back to back in the
// action store's byte data.
//
//   int, enumeration   4 bytes, two's complement, little-endian
//   float              4 bytes, IEEE-754 single precision, little-endian
//   bool               1 byte: 1 or 0 when packed; any non-zero byte reads as true
//   Color              r, g, b, a floats (16 bytes); Vector2 x, y (8); Vector3 x, y, z (12);
//                      Vector4 and Quaternion x, y, z, w (16); Rect x, y, width, height (16)
//   text, event name   UTF-8, no byte-order mark, no length and no terminator: the
//                      parameter's byte count is its length
//
// Typed variables of machines whose data version is 1 are their value's form, one byte
// UseVariable, then the name as UTF-8 filling the rest of the parameter's byte count.
//
// Every read is checked: a position, size or length that does not fit the bytes raises
// ArgumentOutOfRangeException (the rebuild reports it for the one field it was loading).
// Bad UTF-8 never fails: each bad sequence reads as U+FFFD.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/VariableType.h"
#include "engine/runtime/Box.h"

namespace engine {
struct Color;
struct Quaternion;
struct Rect;
struct Vector2;
struct Vector3;
struct Vector4;
}  // namespace engine
namespace engine::rt {
class Type;
}

namespace ludomat {

class Fsm;
class FsmBool;
class FsmColor;
class FsmEvent;
class FsmFloat;
class FsmInt;
class FsmQuaternion;
class FsmRect;
class FsmVector2;
class FsmVector3;
class NamedVariable;

class FsmByteConvert {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using ByteSpan = std::span<const std::uint8_t>;

  FsmByteConvert() = delete;

  // Byte counts of the value forms; a version-1 variable adds one flag byte and its name.
  static constexpr std::int32_t kIntSize = 4;
  static constexpr std::int32_t kFloatSize = 4;
  static constexpr std::int32_t kBoolSize = 1;
  static constexpr std::int32_t kVector2Size = 8;
  static constexpr std::int32_t kVector3Size = 12;
  static constexpr std::int32_t kVector4Size = 16;

  // --- unpacking plain values (bytes, position) ------------------------------------------
  static float ReadFloat(ByteSpan bytes, std::int32_t position);
  static std::int32_t ReadInt(ByteSpan bytes, std::int32_t position);
  static bool ReadBool(ByteSpan bytes, std::int32_t position);
  static engine::Color ReadColor(ByteSpan bytes, std::int32_t position);
  static engine::Vector2 ReadVector2(ByteSpan bytes, std::int32_t position);
  static engine::Vector3 ReadVector3(ByteSpan bytes, std::int32_t position);
  static engine::Vector4 ReadVector4(ByteSpan bytes, std::int32_t position);
  static engine::Rect ReadRect(ByteSpan bytes, std::int32_t position);
  static engine::Quaternion ReadQuaternion(ByteSpan bytes, std::int32_t position);
  // `size` bytes as UTF-8; the empty text for size 0, whatever the position.
  static std::string ReadText(ByteSpan bytes, std::int32_t position, std::int32_t size);
  // The whole array as UTF-8.
  static std::string ReadAllText(ByteSpan bytes);

  // --- packing plain values --------------------------------------------------------------
  static Bytes FloatBytes(float value);
  static Bytes IntBytes(std::int32_t value);
  static Bytes BoolBytes(bool value);
  static Bytes ColorBytes(const engine::Color& value);
  static Bytes Vector2Bytes(const engine::Vector2& value);
  static Bytes Vector3Bytes(const engine::Vector3& value);
  static Bytes Vector4Bytes(const engine::Vector4& value);
  static Bytes RectBytes(const engine::Rect& value);
  static Bytes QuaternionBytes(const engine::Quaternion& value);
  // The UTF-8 bytes of the text (bad sequences become U+FFFD); none packs as empty text.
  static Bytes TextBytes(std::string_view text);
  static Bytes TextBytes(const std::string& text) { return TextBytes(std::string_view(text)); }
  static Bytes TextBytes(const char* text) { return TextBytes(std::string_view(text)); }
  static Bytes TextBytes(const std::optional<std::string>& text);
  // None for no event; else the bytes of its name.
  static std::optional<Bytes> EventBytes(const FsmEvent* fsmEvent);

  // --- typed variables of data version 1 ---------------------------------------------------
  // Value bytes, UseVariable, name. No variable packs as a new one (default value, flag
  // false, empty name).
  static Bytes PackFsmFloat(const FsmFloat* variable);
  static Bytes PackFsmInt(const FsmInt* variable);
  static Bytes PackFsmBool(const FsmBool* variable);
  static Bytes PackFsmVector2(const FsmVector2* variable);
  static Bytes PackFsmVector3(const FsmVector3* variable);
  static Bytes PackFsmColor(const FsmColor* variable);
  static Bytes PackFsmRect(const FsmRect* variable);
  static Bytes PackFsmQuaternion(const FsmQuaternion* variable);

  // The variable stored at `position` with `size` bytes. A stored name gives the
  // machine's variable of that name (its own, else a global one, else a new detached one
  // after a warning; the stored value and flag are ignored), which needs the machine
  // (NullReferenceException without one); no name gives a new unnamed variable holding
  // the stored value and flag. A size below the form's fixed part raises
  // ArgumentOutOfRangeException.
  static std::shared_ptr<FsmFloat> UnpackFsmFloat(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                  std::int32_t size);
  static std::shared_ptr<FsmInt> UnpackFsmInt(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                              std::int32_t size);
  static std::shared_ptr<FsmBool> UnpackFsmBool(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                std::int32_t size);
  static std::shared_ptr<FsmVector2> UnpackFsmVector2(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                      std::int32_t size);
  static std::shared_ptr<FsmVector3> UnpackFsmVector3(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                      std::int32_t size);
  static std::shared_ptr<FsmColor> UnpackFsmColor(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                  std::int32_t size);
  static std::shared_ptr<FsmRect> UnpackFsmRect(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                std::int32_t size);
  static std::shared_ptr<FsmQuaternion> UnpackFsmQuaternion(const Fsm* fsm, ByteSpan bytes, std::int32_t position,
                                                            std::int32_t size);
  // The registered event named by the `size` bytes at `position` (found or created); none
  // for an empty name.
  static std::shared_ptr<FsmEvent> UnpackFsmEvent(ByteSpan bytes, std::int32_t position, std::int32_t size);

  // --- variable kinds ----------------------------------------------------------------------
  // The kind of a variable by its exact class (FsmMaterial 9 and FsmTexture 10, not 12);
  // Unknown for none or another class.
  static VariableType KindOfVariable(const NamedVariable* variable);
  // The run-time type of the values of a kind: Single, Int32, Boolean, GameObject, String,
  // Vector2, Vector3, Color, Rect, Material, Texture, Quaternion, the engine's base object
  // class, System.Array, System.Enum; null for Unknown (and for an engine class that is
  // not registered). Another number raises ArgumentOutOfRangeException.
  static const engine::rt::Type* ValueTypeOfKind(VariableType kind);
  // The enumeration value of `enumType` with that number (named or not).
  static engine::rt::Box MakeEnumValue(const engine::rt::Type& enumType, std::int32_t value);
};

}  // namespace ludomat
