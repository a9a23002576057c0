#pragma once
// engine::TextAsset: a text or binary resource (".txt", ".bytes", ...).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class TextAsset : public Object {
 public:
  TextAsset() = default;
  TextAsset(std::string name, std::vector<std::uint8_t> bytes);

  // The bytes as UTF-8 text, without a leading byte-order mark.
  const std::string& text() const noexcept { return text_; }
  const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }

  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<TextAsset>(*this); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::string text_;
};

}  // namespace engine
