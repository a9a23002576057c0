#pragma once
// Paths of values inside a JSON document ("States[2].Actions[0].delay"), as the scene
// reader and writers name them in their errors.

#include <charconv>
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

// The paths of one value's members, built in one buffer: each Child or Item overwrites
// the one before, so a walk over an object's keys or an array's items allocates once, not
// once per member. A returned path stays valid until the next call.
class ChildPaths {
 public:
  explicit ChildPaths(std::string_view parent) : text_(parent), parentSize_(parent.size()) {}

  // As Join(parent, key).
  std::string_view Child(std::string_view key) {
    text_.resize(parentSize_);
    if (parentSize_ != 0) text_ += '.';
    text_ += key;
    return text_;
  }
  // As Index(parent, i).
  std::string_view Item(std::size_t i) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    text_.resize(parentSize_);
    text_ += '[';
    text_.append(digits, end);
    text_ += ']';
    return text_;
  }

 private:
  std::string text_;
  std::size_t parentSize_;
};

}  // namespace ludomat::json_path
