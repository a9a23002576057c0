/*
 * Moves the state of live engine objects into a record and back. Write puts out a count byte and
 * then the fields; ReadInto gives ReadFields one step per field in the same order, and each step
 * sets its value on the target as it arrives. Read supplies the target when the caller has none,
 * through NewComponentRead or as a fresh texture. Nothing but matching code ties Write to
 * ReadInto, so a change of order or width in one has to be made in the other.
 */
#include "savekit/SK7ComponentTypes.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7HandlerKit.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Writer.h"

namespace ludomat::savekit {

using engine::rt::Box;

using handlers::NewComponentRead;
using handlers::Put;
using handlers::ReadFields;
using handlers::Take;

namespace {

// Returns a reference to the engine object, so the setters in ReadInto change the caller's object
// and not a copy.
template <class T>
T& ComponentIn(const Box& value, const SK7Type& handler, bool derivedToo) {
  return handlers::ObjectIn<T>(value, handler, derivedToo);
}

}  // namespace

// --- transform --------------------------------------------------------------------------

SK7TransformType::SK7TransformType() : SK7Type(SK7Api::TypeOf<engine::Ref<engine::Transform>>()) { legacyCode_ = 16; }

void SK7TransformType::Write(const Box& value, SK7Writer& writer) {
  const auto& t = ComponentIn<engine::Transform>(value, *this, true);
  // Counts the four writes below. A new field belongs at the end with the count raised, so that
  // records with the smaller count still match their leading fields.
  writer.WriteByte(4);
  Put(writer, t.localPosition());
  Put(writer, t.localRotation());
  Put(writer, t.localScale());
  // The tag belongs to the game object, so reading a transform back also retags the object that
  // carries it.
  writer.WriteString(t.gameObject()->tag());
}

Box SK7TransformType::Read(SK7Reader& reader) { return NewComponentRead<engine::Transform>(*this, reader); }

void SK7TransformType::ReadInto(SK7Reader& reader, const Box& target) {
  auto& t = ComponentIn<engine::Transform>(target, *this, true);
  // A record with a count of 2 sets position and rotation and leaves scale and tag alone. Each
  // value is read inside its own step, since a read made beforehand could take bytes the count
  // does not cover.
  ReadFields(reader,
      [&] { t.setLocalPosition(Take<engine::Vector3>(reader)); },
      [&] { t.setLocalRotation(Take<engine::Quaternion>(reader)); },
      [&] { t.setLocalScale(Take<engine::Vector3>(reader)); },
      [&] { t.gameObject()->setTag(reader.ReadString()); });
}

// --- colliders --------------------------------------------------------------------------

SK7BoxColliderType::SK7BoxColliderType() : SK7Type(SK7Api::TypeOf<engine::Ref<engine::BoxCollider>>()) {
  legacyCode_ = 22;
}

void SK7BoxColliderType::Write(const Box& value, SK7Writer& writer) {
  const auto& c = ComponentIn<engine::BoxCollider>(value, *this, false);
  writer.WriteByte(3);
  Put(writer, c.center());
  Put(writer, c.size());
  writer.WriteBool(c.isTrigger());
}

Box SK7BoxColliderType::Read(SK7Reader& reader) { return NewComponentRead<engine::BoxCollider>(*this, reader); }

void SK7BoxColliderType::ReadInto(SK7Reader& reader, const Box& target) {
  auto& c = ComponentIn<engine::BoxCollider>(target, *this, false);
  ReadFields(reader,
      [&] { c.setCenter(Take<engine::Vector3>(reader)); },
      [&] { c.setSize(Take<engine::Vector3>(reader)); },
      [&] { c.setIsTrigger(reader.ReadBool()); });
}

SK7SphereColliderType::SK7SphereColliderType() : SK7Type(SK7Api::TypeOf<engine::Ref<engine::SphereCollider>>()) {
  legacyCode_ = 21;
}

void SK7SphereColliderType::Write(const Box& value, SK7Writer& writer) {
  const auto& c = ComponentIn<engine::SphereCollider>(value, *this, false);
  // The count equals the box collider's, but the layouts differ: the second field is one float
  // here and a vector there.
  writer.WriteByte(3);
  Put(writer, c.center());
  writer.WriteFloat(c.radius());
  writer.WriteBool(c.isTrigger());
}

Box SK7SphereColliderType::Read(SK7Reader& reader) { return NewComponentRead<engine::SphereCollider>(*this, reader); }

void SK7SphereColliderType::ReadInto(SK7Reader& reader, const Box& target) {
  auto& c = ComponentIn<engine::SphereCollider>(target, *this, false);
  ReadFields(reader,
      [&] { c.setCenter(Take<engine::Vector3>(reader)); },
      [&] { c.setRadius(reader.ReadFloat()); },
      [&] { c.setIsTrigger(reader.ReadBool()); });
}

SK7CapsuleColliderType::SK7CapsuleColliderType()
    : SK7Type(SK7Api::TypeOf<engine::Ref<engine::CapsuleCollider>>()) {
  legacyCode_ = 23;
}

void SK7CapsuleColliderType::Write(const Box& value, SK7Writer& writer) {
  const auto& c = ComponentIn<engine::CapsuleCollider>(value, *this, false);
  writer.WriteByte(5);
  Put(writer, c.center());
  // Radius and height are both plain floats, so swapping them on one side only would go unnoticed:
  // a radius of 0.5 and a height of 2 would come back as 2 and 0.5.
  writer.WriteFloat(c.radius());
  writer.WriteFloat(c.height());
  writer.WriteInt32(c.direction());
  writer.WriteBool(c.isTrigger());
}

Box SK7CapsuleColliderType::Read(SK7Reader& reader) {
  return NewComponentRead<engine::CapsuleCollider>(*this, reader);
}

void SK7CapsuleColliderType::ReadInto(SK7Reader& reader, const Box& target) {
  auto& c = ComponentIn<engine::CapsuleCollider>(target, *this, false);
  ReadFields(reader,
      [&] { c.setCenter(Take<engine::Vector3>(reader)); },
      [&] { c.setRadius(reader.ReadFloat()); },
      [&] { c.setHeight(reader.ReadFloat()); },
      [&] { c.setDirection(reader.ReadInt32()); },
      [&] { c.setIsTrigger(reader.ReadBool()); });
}

// --- textures ---------------------------------------------------------------------------

SK7Texture2DType::SK7Texture2DType() : SK7Type(SK7Api::TypeOf<engine::Ref<engine::Texture2D>>()) { legacyCode_ = 17; }

void SK7Texture2DType::Write(const Box& value, SK7Writer& writer) {
  const auto& texture = ComponentIn<engine::Texture2D>(value, *this, false);
  // Six writes follow, because the PNG's length and bytes are written separately; ReadInto takes
  // those two in one step and so has five.
  writer.WriteByte(6);
  const std::vector<std::uint8_t> png = texture.EncodeToPNG();
  // Stopping here keeps a length of 0 from being stored as an image.
  if (png.empty()) throw engine::rt::NullReferenceException("Stowkeep: the texture cannot be encoded as PNG");
  writer.WriteInt32(static_cast<std::int32_t>(png.size()));
  writer.WriteRaw(png);
  // Filter and wrap mode are stored as their enum numbers, so renumbering either enum would change
  // what existing records mean.
  writer.WriteInt32(static_cast<std::int32_t>(texture.filterMode()));
  writer.WriteInt32(texture.anisoLevel());
  writer.WriteInt32(static_cast<std::int32_t>(texture.wrapMode()));
  writer.WriteFloat(texture.mipMapBias());
}

Box SK7Texture2DType::Read(SK7Reader& reader) {
  // The stand-in's textures are at least 1 x 1; the image read replaces size and pixels.
  const Box texture = Box::From(engine::Texture2D::Create(1, 1));
  // Sharing ReadInto keeps a single reading order for both entry points.
  ReadInto(reader, texture);
  return texture;
}

void SK7Texture2DType::ReadInto(SK7Reader& reader, const Box& target) {
  auto& texture = ComponentIn<engine::Texture2D>(target, *this, false);
  ReadFields(
      reader,
      [&] {
        // The length has to be read first, as it tells where the image ends: 300 is followed by
        // 300 bytes of PNG, and the filter mode starts right after them.
        const std::int32_t n = reader.ReadCount();
        const std::vector<std::uint8_t> png = reader.ReadBytes(n);
        if (!texture.LoadImage(png)) throw engine::rt::FormatException("Stowkeep: the stored image is not a readable PNG");
        texture.Apply();
      },
      [&] { texture.setFilterMode(static_cast<engine::FilterMode>(reader.ReadInt32())); },
      [&] { texture.setAnisoLevel(reader.ReadInt32()); },
      [&] { texture.setWrapMode(static_cast<engine::TextureWrapMode>(reader.ReadInt32())); },
      [&] { texture.setMipMapBias(reader.ReadFloat()); });
}

}  // namespace ludomat::savekit
