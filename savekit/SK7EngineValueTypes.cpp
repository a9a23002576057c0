#include "savekit/SK7EngineValueTypes.h"

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Writer.h"

namespace ludomat::savekit {

using engine::rt::Box;

namespace {

template <class T>
const engine::rt::Type& TypeOf() {
  const engine::rt::Type* type = engine::rt::BoxTraits<T>::StaticType();
  if (!type) throw engine::rt::InvalidOperationException("Stowkeep: an engine value type is not registered");
  return *type;
}

// The value inside the box, of exactly the handled type: none is a missing object,
// another type a mismatch.
template <class T>
const T& Exact(const Box& value, const SK7Type& handler) {
  if (value.IsNone()) throw engine::rt::NullReferenceException("Object reference not set to an instance of an object");
  if (value.GetType() != &handler.handledType() || value.ValuePtr() == nullptr)
    throw engine::rt::InvalidCastException("Specified cast is not valid.");
  return *static_cast<const T*>(value.ValuePtr());
}

// The floats of a value, in the order they are stored.
template <class T, std::size_t N>
struct FloatFields {
  float T::*fields[N];
  void Write(const T& v, SK7Writer& w) const {
    for (auto f : fields) w.WriteFloat(v.*f);
  }
  T Read(SK7Reader& r) const {
    T v{};
    for (auto f : fields) v.*f = r.ReadFloat();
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
constexpr FloatFields<M, 16> kMatrix{{&M::m00, &M::m10, &M::m20, &M::m30, &M::m01, &M::m11, &M::m21, &M::m31, &M::m02,
                                      &M::m12, &M::m22, &M::m32, &M::m03, &M::m13, &M::m23, &M::m33}};

}  // namespace

#define LUDOMAT_SK7_FLOATS(Name, T, Code, Fields)                                         \
  Name::Name() : SK7Type(TypeOf<T>()) { legacyCode_ = Code; }                             \
  void Name::Write(const Box& value, SK7Writer& writer) { Fields.Write(Exact<T>(value, *this), writer); } \
  Box Name::Read(SK7Reader& reader) { return Box::From(Fields.Read(reader)); }

LUDOMAT_SK7_FLOATS(SK7Vector2Type, engine::Vector2, 10, kVector2)
LUDOMAT_SK7_FLOATS(SK7Vector3Type, engine::Vector3, 11, kVector3)
LUDOMAT_SK7_FLOATS(SK7Vector4Type, engine::Vector4, 12, kVector4)
LUDOMAT_SK7_FLOATS(SK7ColorType, engine::Color, 13, kColor)
LUDOMAT_SK7_FLOATS(SK7QuaternionType, engine::Quaternion, 14, kQuaternion)
LUDOMAT_SK7_FLOATS(SK7RectType, engine::Rect, 29, kRect)
LUDOMAT_SK7_FLOATS(SK7Matrix4x4Type, engine::Matrix4x4, 32, kMatrix)

#undef LUDOMAT_SK7_FLOATS

SK7Color32Type::SK7Color32Type() : SK7Type(TypeOf<engine::Color32>()) { legacyCode_ = 26; }

void SK7Color32Type::Write(const Box& value, SK7Writer& writer) {
  const auto& c = Exact<engine::Color32>(value, *this);
  writer.WriteByte(c.r);
  writer.WriteByte(c.g);
  writer.WriteByte(c.b);
  writer.WriteByte(c.a);
}

Box SK7Color32Type::Read(SK7Reader& reader) {
  engine::Color32 c{};
  c.r = reader.ReadByte();
  c.g = reader.ReadByte();
  c.b = reader.ReadByte();
  c.a = reader.ReadByte();
  return Box::From(c);
}

SK7BoundsType::SK7BoundsType() : SK7Type(TypeOf<engine::Bounds>()) { legacyCode_ = 30; }

void SK7BoundsType::Write(const Box& value, SK7Writer& writer) {
  const auto& b = Exact<engine::Bounds>(value, *this);
  kVector3.Write(b.center, writer);
  kVector3.Write(b.size(), writer);
}

Box SK7BoundsType::Read(SK7Reader& reader) {
  const engine::Vector3 center = kVector3.Read(reader);
  const engine::Vector3 size = kVector3.Read(reader);
  return Box::From(engine::Bounds(center, size));
}

}  // namespace ludomat::savekit
