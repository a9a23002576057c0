/*
 * Turns engine value types into a fixed run of floats, integers or bytes and back, with no count
 * or length in front, so any change of order or width makes stored data unreadable. FloatFields
 * tables hold the order of the floats once for both directions. The WriteElement and ReadElement
 * overloads build on them, and the first macro wraps those overloads into handlers, which gives a
 * single value and an array element the same bytes. Quaternion and rectangle use their tables
 * directly, while bounds and decimal are written out by hand.
 */
#include "savekit/SK7EngineValueTypes.h"

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Decimal.h"
#include "engine/runtime/Exceptions.h"
#include "savekit/SK7HandlerKit.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Writer.h"

namespace ludomat::savekit {

using engine::rt::Box;

namespace {

// Gives the SK7Type constructor a reference, which cannot be null, so an unregistered type fails
// while its handler is being built. The types must therefore be registered before these handlers
// are constructed.
template <class T>
const engine::rt::Type& TypeOf() {
  const engine::rt::Type* type = engine::rt::BoxTraits<T>::StaticType();
  if (!type) throw engine::rt::InvalidOperationException("Stowkeep: an engine value type is not registered");
  return *type;
}

// The floats of a value, in the order they are stored.
template <class T, std::size_t N>
struct FloatFields {
  // Pointers to members, walked in the same order by Write and Read. N must equal the number
  // listed, because a missing entry would be a null member pointer.
  float T::*fields[N];
  void Write(const T& v, SK7Writer& w) const {
    for (auto f : fields) w.WriteFloat(v.*f);
  }
  void Read(SK7Reader& r, T& v) const {
    for (auto f : fields) v.*f = r.ReadFloat();
  }
  T Read(SK7Reader& r) const {
    T v{};
    Read(r, v);
    return v;
  }
};

constexpr FloatFields<engine::Vector2, 2> kVector2{{&engine::Vector2::x, &engine::Vector2::y}};
constexpr FloatFields<engine::Vector3, 3> kVector3{{&engine::Vector3::x, &engine::Vector3::y, &engine::Vector3::z}};
constexpr FloatFields<engine::Vector4, 4> kVector4{
    {&engine::Vector4::x, &engine::Vector4::y, &engine::Vector4::z, &engine::Vector4::w}};
constexpr FloatFields<engine::Quaternion, 4> kQuaternion{
    {&engine::Quaternion::x, &engine::Quaternion::y, &engine::Quaternion::z, &engine::Quaternion::w}};
constexpr FloatFields<engine::Color, 4> kColor{{&engine::Color::r, &engine::Color::g, &engine::Color::b, &engine::Color::a}};
constexpr FloatFields<engine::Rect, 4> kRect{
    {&engine::Rect::x, &engine::Rect::y, &engine::Rect::width, &engine::Rect::height}};
using M = engine::Matrix4x4;
// The second float stored is m10, not m01. At four bytes a float, m03 is the thirteenth and starts
// at byte 48 of 64.
constexpr FloatFields<M, 16> kMatrix{{&M::m00, &M::m10, &M::m20, &M::m30, &M::m01, &M::m11, &M::m21, &M::m31, &M::m02,
                                      &M::m12, &M::m22, &M::m32, &M::m03, &M::m13, &M::m23, &M::m33}};
using W = engine::BoneWeight;
// The indices are ints, which a FloatFields table cannot point to, so they have a list of their
// own.
constexpr int W::*kBoneIndices[] = {&W::boneIndex0, &W::boneIndex1, &W::boneIndex2, &W::boneIndex3};
constexpr FloatFields<W, 4> kBoneWeights{{&W::weight0, &W::weight1, &W::weight2, &W::weight3}};

}  // namespace

namespace handlers {

void WriteElement(SK7Writer& w, const engine::Vector2& v) { kVector2.Write(v, w); }
void ReadElement(SK7Reader& r, engine::Vector2& v) { kVector2.Read(r, v); }
void WriteElement(SK7Writer& w, const engine::Vector3& v) { kVector3.Write(v, w); }
void ReadElement(SK7Reader& r, engine::Vector3& v) { kVector3.Read(r, v); }
void WriteElement(SK7Writer& w, const engine::Vector4& v) { kVector4.Write(v, w); }
void ReadElement(SK7Reader& r, engine::Vector4& v) { kVector4.Read(r, v); }
void WriteElement(SK7Writer& w, const engine::Color& v) { kColor.Write(v, w); }
void ReadElement(SK7Reader& r, engine::Color& v) { kColor.Read(r, v); }
void WriteElement(SK7Writer& w, const engine::Matrix4x4& v) { kMatrix.Write(v, w); }
void ReadElement(SK7Reader& r, engine::Matrix4x4& v) { kMatrix.Read(r, v); }

// One byte a channel, four in all, where a Color takes sixteen; the two layouts cannot stand in
// for each other.
void WriteElement(SK7Writer& w, const engine::Color32& c) {
  w.WriteByte(c.r);
  w.WriteByte(c.g);
  w.WriteByte(c.b);
  w.WriteByte(c.a);
}

void ReadElement(SK7Reader& r, engine::Color32& c) {
  c.r = r.ReadByte();
  c.g = r.ReadByte();
  c.b = r.ReadByte();
  c.a = r.ReadByte();
}

// All four indices come before the first weight, not in index and weight pairs: 16 bytes of each
// make the 32 that SizeOf gives.
void WriteElement(SK7Writer& w, const engine::BoneWeight& v) {
  for (auto f : kBoneIndices) w.WriteInt32(v.*f);
  kBoneWeights.Write(v, w);
}

void ReadElement(SK7Reader& r, engine::BoneWeight& v) {
  for (auto f : kBoneIndices) v.*f = r.ReadInt32();
  kBoneWeights.Read(r, v);
}

// The colour fills bytes 0 to 15 and the time follows at 16, which makes the 20 bytes SizeOf
// gives.
void WriteElement(SK7Writer& w, const engine::GradientColorKey& k) {
  kColor.Write(k.color, w);
  w.WriteFloat(k.time);
}

void ReadElement(SK7Reader& r, engine::GradientColorKey& k) {
  kColor.Read(r, k.color);
  k.time = r.ReadFloat();
}

// Both fields are floats, so a swap on one side only would go unnoticed: alpha 1 at time 0 would
// come back as alpha 0 at time 1.
void WriteElement(SK7Writer& w, const engine::GradientAlphaKey& k) {
  w.WriteFloat(k.alpha);
  w.WriteFloat(k.time);
}

void ReadElement(SK7Reader& r, engine::GradientAlphaKey& k) {
  k.alpha = r.ReadFloat();
  k.time = r.ReadFloat();
}

}  // namespace handlers

// A handler whose data is the shared element layout of T.
#define LUDOMAT_SK7_ELEMENT_HANDLER(Name, T, Code)                                                      \
  Name::Name() : SK7Type(TypeOf<T>()) { legacyCode_ = Code; }                                           \
  void Name::Write(const Box& value, SK7Writer& writer) {                                               \
    handlers::WriteElement(writer, handlers::ValueIn<T>(value, *this));                                 \
  }                                                                                                     \
  Box Name::Read(SK7Reader& reader) {                                                                   \
    T v{};                                                                                              \
    handlers::ReadElement(reader, v);                                                                   \
    return Box::From(v);                                                                                \
  }

// Both gradient key handlers carry 255, so this code alone does not tell them apart; the other
// codes in this list differ from one another.
LUDOMAT_SK7_ELEMENT_HANDLER(SK7Vector2Type, engine::Vector2, 10)
LUDOMAT_SK7_ELEMENT_HANDLER(SK7Vector3Type, engine::Vector3, 11)
LUDOMAT_SK7_ELEMENT_HANDLER(SK7Vector4Type, engine::Vector4, 12)
LUDOMAT_SK7_ELEMENT_HANDLER(SK7ColorType, engine::Color, 13)
LUDOMAT_SK7_ELEMENT_HANDLER(SK7Color32Type, engine::Color32, 26)
LUDOMAT_SK7_ELEMENT_HANDLER(SK7Matrix4x4Type, engine::Matrix4x4, 32)
LUDOMAT_SK7_ELEMENT_HANDLER(SK7BoneWeightType, engine::BoneWeight, 33)
LUDOMAT_SK7_ELEMENT_HANDLER(SK7GradientColorKeyType, engine::GradientColorKey, 255)
LUDOMAT_SK7_ELEMENT_HANDLER(SK7GradientAlphaKeyType, engine::GradientAlphaKey, 255)

#undef LUDOMAT_SK7_ELEMENT_HANDLER

#define LUDOMAT_SK7_FLOATS(Name, T, Code, Fields)                                                          \
  Name::Name() : SK7Type(TypeOf<T>()) { legacyCode_ = Code; }                                              \
  void Name::Write(const Box& value, SK7Writer& writer) { Fields.Write(handlers::ValueIn<T>(value, *this), writer); } \
  Box Name::Read(SK7Reader& reader) { return Box::From(Fields.Read(reader)); }

LUDOMAT_SK7_FLOATS(SK7QuaternionType, engine::Quaternion, 14, kQuaternion)
LUDOMAT_SK7_FLOATS(SK7RectType, engine::Rect, 29, kRect)

#undef LUDOMAT_SK7_FLOATS

SK7BoundsType::SK7BoundsType() : SK7Type(TypeOf<engine::Bounds>()) { legacyCode_ = 30; }

void SK7BoundsType::Write(const Box& value, SK7Writer& writer) {
  const auto& b = handlers::ValueIn<engine::Bounds>(value, *this);
  kVector3.Write(b.center, writer);
  // The size is stored because Read passes it straight to the Bounds constructor; storing extents
  // here would halve the box on reading.
  kVector3.Write(b.size(), writer);
}

Box SK7BoundsType::Read(SK7Reader& reader) {
  // Two named locals fix the order of the reads. As calls inside the constructor's argument list
  // they could run in either order and swap centre and size.
  const engine::Vector3 center = kVector3.Read(reader);
  const engine::Vector3 size = kVector3.Read(reader);
  return Box::From(engine::Bounds(center, size));
}

SK7DecimalType::SK7DecimalType() : SK7Type(TypeOf<engine::rt::Decimal>()) { legacyCode_ = 34; }

void SK7DecimalType::Write(const Box& value, SK7Writer& writer) {
  const auto& d = handlers::ValueIn<engine::rt::Decimal>(value, *this);
  // The lowest word goes first: an integer part of 2^32 + 5 is stored as 5, 1, 0 and then the
  // flags.
  writer.WriteUInt32(d.lo);
  writer.WriteUInt32(d.mid);
  writer.WriteUInt32(d.hi);
  writer.WriteUInt32(d.flags);
}

Box SK7DecimalType::Read(SK7Reader& reader) {
  engine::rt::Decimal d;
  d.lo = reader.ReadUInt32();
  d.mid = reader.ReadUInt32();
  d.hi = reader.ReadUInt32();
  d.flags = reader.ReadUInt32();
  // Four words can be read from any bytes but need not form a decimal, so the check comes before
  // the value is boxed.
  if (!d.IsValid()) throw engine::rt::FormatException(std::string(texts::kDecimalInvalid));
  return Box::From(d);
}

}  // namespace ludomat::savekit
