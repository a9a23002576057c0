#pragma once
// engine::Shader: the shaders the stand-in knows by name (the engine's built-in ones) and
// the properties each declares. A material names its shader by text; Find gives none for
// a name the engine does not know, as the engine's Shader.Find does.

#include <span>
#include <string_view>

namespace engine {

class Shader {
 public:
  std::string_view name;
  std::span<const std::string_view> properties;

  // The built-in shader of that name; none for another name.
  static const Shader* Find(std::string_view name);
  bool Declares(std::string_view property) const;
};

}  // namespace engine
