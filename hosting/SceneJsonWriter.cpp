/*
 * Turns boxed values into scene JSON by walking them recursively. WriteValue chooses the form from
 * the kind in the box, then from the object's class, and hands remaining classes to WriteObject,
 * which goes through WriteFields and back into WriteValue for the fields. The path grows with each
 * step down, so Fail can name the place. The chain of objects being written is shared state, which
 * makes one writer unfit for use by two threads at once.
 */
#include "hosting/SceneJsonWriter.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/FsmEvent.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "hosting/SceneJson.h"
#include "hosting/SceneJsonCurve.h"
#include "hosting/JsonPath.h"

namespace ludomat {

namespace rt = engine::rt;
using json = nlohmann::json;

namespace {

using json_path::Index;
using json_path::Join;

// JSON has no number for these values, so they are written as the texts that the reader accepts
// for floats.
json NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

// The reference writer is held by plain pointer and must outlive this object when given.
SceneJsonWriter::SceneJsonWriter(std::string fileName, SceneRefWriter* refs)
    : fileName_(std::move(fileName)), refs_(refs) {}

void SceneJsonWriter::Fail(std::string_view path, std::string_view message) const {
  std::string text = fileName_;
  text += ": ";
  text += path.empty() ? std::string_view("(root)") : path;
  text += ": ";
  text += message;
  throw SceneJsonError(text);
}

json SceneJsonWriter::WriteSingle(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  // Nine significant digits name every float exactly; the double read from them prints
  // back as those digits.
  char buffer[32];
  // For example 0.1f becomes 0.100000001 and 0.5f stays 0.5. The longest result is far shorter
  // than the buffer.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
  double parsed = 0.0;
  std::from_chars(buffer, written.ptr, parsed);
  return json(parsed);
}

json SceneJsonWriter::WriteDouble(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  return json(value);
}

json SceneJsonWriter::WriteValue(const rt::Box& value, const rt::Type& declared, std::string_view path) const {
  const auto& core = rt::TypeRegistry::Instance().Core();
  // Tried before the switch, since a curve is a boxed value type and would otherwise be written as
  // a bare array of its fields.
  if (auto curve = WriteSceneCurve(*this, value, path)) return *curve;
  switch (value.Kind()) {
    case rt::BoxKind::None: return nullptr;
    case rt::BoxKind::Boolean: return value.AsBoolean();
    case rt::BoxKind::Char: return rt::FromUtf16(std::u16string(1, value.AsChar()));
    case rt::BoxKind::SByte:
    case rt::BoxKind::Int16:
    case rt::BoxKind::Int32:
    case rt::BoxKind::Int64: return value.RawSigned();
    case rt::BoxKind::Byte:
    case rt::BoxKind::UInt16:
    case rt::BoxKind::UInt32:
    case rt::BoxKind::UInt64: return value.RawUnsigned();
    case rt::BoxKind::Single: return WriteSingle(value.AsSingle());
    case rt::BoxKind::Double: return WriteDouble(value.AsDouble());
    case rt::BoxKind::String: return value.AsString();
    case rt::BoxKind::Enum: return value.EnumValue();
    case rt::BoxKind::Value: {
      const rt::Type& type = *value.GetType();
      // Where any class may stand, a value type names its type and its fields.
      if (&declared == core.Object) {
        json out = WriteFields(value, type, path);
        out["$type"] = type.FullName();
        return out;
      }
      // Elements are matched to fields by position when read, so changing the registered order of
      // a type's fields changes the meaning of existing files.
      json out = json::array();
      const auto& fields = type.GetFields();
      for (std::size_t i = 0; i < fields.size(); ++i)
        out.push_back(WriteValue(fields[i]->GetValue(value), fields[i]->FieldType(), Index(path, i)));
      return out;
    }
    case rt::BoxKind::Object: break;
  }

  const rt::Object* object = value.AsObject().get();
  if (const auto* type = dynamic_cast<const rt::Type*>(object)) return type->FullName();
  if (const auto* array = dynamic_cast<const rt::Array*>(object)) {
    // The declared element type decides whether an item needs "$type". The array's own element
    // type serves where the declaration is not an array, such as System.Object.
    const rt::Type& element = declared.IsArray() ? *declared.GetElementType() : array->GetElementType();
    json out = json::array();
    for (std::size_t i = 0; i < array->Items().size(); ++i)
      out.push_back(WriteValue(array->Items()[i], element, Index(path, i)));
    return out;
  }
  if (const auto* fsmEvent = dynamic_cast<const FsmEvent*>(object)) return fsmEvent->Name();
  if (const auto* engineObject = dynamic_cast<const engine::Object*>(object)) {
    // A destroyed object counts as missing.
    if (engineObject->isDestroyed()) return nullptr;
    if (refs_ == nullptr) Fail(path, "a reference to an engine object needs the objects of a scene file");
    // A null answer is raised as an error, because writing it would silently drop the reference.
    json ref = refs_->WriteRef(*engineObject);
    if (ref.is_null()) Fail(path, "the engine object \"" + engineObject->name() + "\" cannot be named in this file");
    return ref;
  }
  return WriteObject(value, declared, path);
}

// The check covers the objects further up the chain, not those already finished: an object held by
// two sibling fields is written in full twice, while one that reaches itself fails.
json SceneJsonWriter::WriteObject(const rt::Box& value, const rt::Type& declared, std::string_view path) const {
  const rt::Object* object = value.AsObject().get();
  for (const void* o : writing_)
    if (o == object) Fail(path, "an object that holds itself cannot be written");
  writing_.push_back(object);
  // Pops on an exception as well, so a failed write leaves no stale entry that would make a later
  // write look like a cycle.
  struct Pop {
    std::vector<const void*>& chain;
    ~Pop() { chain.pop_back(); }
  } pop{writing_};
  const rt::Type& type = object->GetType();
  json out = WriteFields(value, type, path);
  if (&type != &declared) out["$type"] = type.FullName();
  return out;
}

// The JSON object sorts its keys by name, so field order is lost; that does no harm, as fields are
// read by name.
json SceneJsonWriter::WriteFields(const rt::Box& target, const rt::Type& type, std::string_view path) const {
  json out = json::object();
  for (const rt::FieldInfo* field : type.GetFields())
    out[field->Name()] = WriteValue(field->GetValue(target), field->FieldType(), Join(path, field->Name()));
  return out;
}

}  // namespace ludomat
