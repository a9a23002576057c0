#pragma once
// SceneJsonReader: turns the JSON of scene files and JSON assets into registered objects
// through the type service, by one rule: an object's keys are the names of its class's
// registered fields; a missing key leaves the constructor's default; an unknown key is an
// error naming the file, the object and the key. Values are read by the declared type:
//
//   bool, integers             JSON booleans and integers (in the integer's range)
//   float, double              numbers, or "NaN", "Infinity", "-Infinity"
//   text                       a string; null is none
//   enumeration                its number, or a member name
//   value types                [x, y], [x, y, z], [r, g, b, a] ...: the fields in order;
//                              or an object of the fields
//   engine object references   {"$ref": id}, {"$asset": "path"} or null
//   arrays and lists           JSON arrays
//   typed variables            the full object, or a shorthand: the raw value itself
//                              (2.5, [1, 0, 0], "text", {"$ref": 3}) for a variable holding
//                              it, {"$var": "name"} for one naming a machine variable,
//                              {"$none": true} for one naming none
//   FsmEvent                   the event's name (the registry's event) or null
//   System.Type                a type name; System.Object: null, bool, string, number
//                              (Int32 when integral and in range, else Double) or an object
//                              with $type
//   other classes and structs  an object of their fields; "$type" names a run-time class
//                              other than the declared one
//
// References to objects of the file ($ref) are left to a resolver that the scene loader
// provides; asset references ($asset) load through the engine's resources unless the
// resolver says otherwise.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/runtime/Box.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::rt {
class Type;
}

namespace ludomat {

// Values nest at most this deep in a scene file or JSON asset.
inline constexpr std::size_t kMaxJsonDepth = 256;

// The text with control characters shown as \u00XX, for error lines.
std::string EscapeControlCharacters(std::string_view text);

// What an unknown key may have meant: " (did you mean `a` or `b`?)" with the known keys
// nearest to it (by edits, ignoring case), or an empty text when none is near.
std::string NearestKeysHint(std::string_view key, const std::vector<std::string>& known);

// A scene file or JSON asset that does not follow the format.
class SceneJsonError : public engine::rt::FormatException {
 public:
  explicit SceneJsonError(const std::string& message) : engine::rt::FormatException(message) {}
};

// Resolves the references a file makes to engine objects.
class SceneRefResolver {
 public:
  virtual ~SceneRefResolver() = default;
  // The game object or component with that $id in the file; unset when there is none.
  virtual engine::Ref<engine::Object> ResolveRef(std::int64_t id);
  // A resource of the declared class by its path under the resources folder, without
  // extension. The default loads it through Resources (JSON assets included).
  virtual engine::Ref<engine::Object> ResolveAsset(std::string_view path, const engine::rt::Type& declared);
};

class SceneJsonReader {
 public:
  // `fileName` names the file in errors. Without a resolver, $ref is an error and $asset
  // loads through Resources.
  explicit SceneJsonReader(std::string fileName, SceneRefResolver* resolver = nullptr);

  const std::string& fileName() const noexcept { return fileName_; }

  // Parses a JSON asset: an object whose $type names a class that `expected` accepts
  // (any class when none), filled by the rule.
  engine::rt::Box ReadAsset(std::string_view jsonText, const engine::rt::Type* expected = nullptr) const;
  // The same from a document already parsed (with Parse).
  engine::rt::Box ReadAssetDocument(const nlohmann::json& document, const engine::rt::Type* expected = nullptr) const;
  // Parses text as JSON, raising SceneJsonError with the file's name on a syntax error
  // (with line and column) or on values nested deeper than kMaxJsonDepth (with their path).
  nlohmann::json Parse(std::string_view jsonText) const;

  // A value of the declared type. `path` names the value in errors ("Variables.FloatVariables[0]").
  engine::rt::Box ReadValue(const nlohmann::json& value, const engine::rt::Type& declared, std::string_view path) const;
  // A class instance: the class $type names (which must be the declared class or derive
  // from it) or the declared class, made by its parameterless constructor, then filled.
  engine::rt::Box ReadObject(const nlohmann::json& object, const engine::rt::Type& declared, std::string_view path) const;
  // Sets the fields of `target` (a class instance or a boxed value type, of type `type`)
  // from the keys of a JSON object. "$type" is always allowed; other "$" keys only when
  // listed in `ownKeys` (the scene loader's "$id", "$name" ...), which are skipped.
  void ReadFields(const nlohmann::json& object, engine::rt::Box& target, const engine::rt::Type& type,
                  std::string_view path, std::initializer_list<std::string_view> ownKeys = {}) const;

  // Raises SceneJsonError: "<file>: <path>: <message>".
  [[noreturn]] void Fail(std::string_view path, std::string_view message) const;

 private:
  engine::rt::Box ReadVariable(const nlohmann::json& value, const engine::rt::Type& declared, std::string_view path) const;
  engine::rt::Box ReadEngineObject(const nlohmann::json& value, const engine::rt::Type& declared,
                                   std::string_view path) const;
  engine::rt::Box ReadValueType(const nlohmann::json& value, const engine::rt::Type& declared,
                                std::string_view path) const;
  engine::rt::Box ReadArray(const nlohmann::json& value, const engine::rt::Type& declared, std::string_view path) const;
  engine::rt::Box ReadAny(const nlohmann::json& value, std::string_view path) const;
  const engine::rt::Type& RunTimeClass(const nlohmann::json& object, const engine::rt::Type& declared,
                                       std::string_view path) const;

  std::string fileName_;
  SceneRefResolver* resolver_;
};

}  // namespace ludomat
