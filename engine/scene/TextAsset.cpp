/*
 * Keeps the raw bytes whole and copies them into the text from index 3 when they start with EF BB
 * BF.
 */
#include "engine/scene/TextAsset.h"

namespace engine {

TextAsset::TextAsset(std::string name, std::vector<std::uint8_t> bytes) : Object(std::move(name)), bytes_(std::move(bytes)) {
  std::size_t start = 0;
  if (bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF) start = 3;
  text_.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(start), bytes_.end());
}

}  // namespace engine
