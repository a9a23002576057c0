#pragma once
// SceneJsonWriter: the inverse of SceneJsonReader. Turns registered objects and values
// into scene-file JSON by the same one rule, so that what it writes reads back the same:
//
//   bool, integers             JSON booleans and integers
//   float                      a number with 9 significant digits; double with 17; the
//                              strings "NaN", "Infinity", "-Infinity" for non-finite values
//   text                       a string; none as null
//   enumeration                its number
//   value types                an array of their fields in order ([x, y, z], [r, g, b, a])
//   engine object references   what the reference writer gives ({"$ref": id},
//                              {"$asset": "path"}); null for none or a destroyed object
//   arrays and lists           JSON arrays
//   FsmEvent                   the event's name, or null
//   System.Type                its full name, or null
//   other classes (typed       an object of their public fields, with "$type" when the
//   variables included)        run-time class is not the declared one; null for none
//
// Typed variables are written as full objects, never as the reader's shorthands.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/runtime/Box.h"

namespace engine {
class Object;
}
namespace engine::rt {
class Type;
}

namespace ludomat {

// Names the engine objects a file refers to.
class SceneRefWriter {
 public:
  virtual ~SceneRefWriter() = default;
  // The JSON that names the object: {"$ref": id} for an object of the file, {"$asset":
  // "path"} for a resource. A null result means the object cannot be named (an error).
  virtual nlohmann::json WriteRef(const engine::Object& object) = 0;
};

class SceneJsonWriter {
 public:
  // `fileName` names the file in errors. Without a reference writer, a reference to an
  // engine object is an error.
  explicit SceneJsonWriter(std::string fileName, SceneRefWriter* refs = nullptr);

  // A value of the declared type. `path` names the value in errors.
  nlohmann::json WriteValue(const engine::rt::Box& value, const engine::rt::Type& declared,
                            std::string_view path) const;
  // The public fields of a class instance or boxed value type of type `type`, as an object.
  nlohmann::json WriteFields(const engine::rt::Box& target, const engine::rt::Type& type,
                             std::string_view path) const;

  // Number forms that read back exactly.
  static nlohmann::json WriteSingle(float value);
  static nlohmann::json WriteDouble(double value);

  // Raises SceneJsonError: "<file>: <path>: <message>".
  [[noreturn]] void Fail(std::string_view path, std::string_view message) const;

 private:
  nlohmann::json WriteObject(const engine::rt::Box& value, const engine::rt::Type& declared,
                             std::string_view path) const;

  std::string fileName_;
  SceneRefWriter* refs_;
  // Objects being written further up: an object that holds itself cannot be written.
  mutable std::vector<const void*> writing_;
};

}  // namespace ludomat
