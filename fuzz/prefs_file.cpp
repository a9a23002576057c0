// Fuzz harness over the player-preferences file reader (PlayerPrefs::Parse): any bytes.
// A read either fails with a reason and an empty store, or gives a store whose written
// form reads back to the same store and writes out the same bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "engine/player/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

// Equal values, a NaN float equal to a NaN float.
bool Same(const PlayerPrefs::Store& a, const PlayerPrefs::Store& b) {
  if (a.deviceId != b.deviceId || a.entries.size() != b.entries.size()) return false;
  for (auto i = a.entries.begin(), j = b.entries.begin(); i != a.entries.end(); ++i, ++j) {
    if (i->first != j->first || i->second.index() != j->second.index()) return false;
    if (const auto* f = std::get_if<float>(&i->second)) {
      const float g = std::get<float>(j->second);
      if (!(*f == g || (std::isnan(*f) && std::isnan(g)))) return false;
    } else if (i->second != j->second) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PlayerPrefs::Store store;
  std::string error;
  if (!PlayerPrefs::Parse(bytes, store, &error)) {
    if (error.empty() || !store.entries.empty() || !store.deviceId.empty()) std::abort();
    return 0;
  }
  const std::string written = PlayerPrefs::Serialize(store);
  PlayerPrefs::Store again;
  // Texts that are not UTF-8 are written with replacement characters: compare from the
  // second round on.
  if (!PlayerPrefs::Parse(written, again, &error)) std::abort();
  if (PlayerPrefs::Serialize(again) != written) std::abort();
  PlayerPrefs::Store third;
  if (!PlayerPrefs::Parse(PlayerPrefs::Serialize(again), third) || !Same(again, third)) std::abort();
  return 0;
}
