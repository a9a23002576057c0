#pragma once
// Paths of values inside a JSON document ("States[2].Actions[0].delay"), as the scene
// reader and writers name them in their errors.

#include <cstddef>
#include <string>
#include <string_view>

namespace ludomat::json_path {

// `path.key`, or `key` at the root.
inline std::string Join(std::string_view path, std::string_view key) {
  if (path.empty()) return std::string(key);
  std::string out(path);
  out += '.';
  out += key;
  return out;
}

// `path[i]`.
inline std::string Index(std::string_view path, std::size_t i) {
  std::string out(path);
  out += '[';
  out += std::to_string(i);
  out += ']';
  return out;
}

}  // namespace ludomat::json_path
