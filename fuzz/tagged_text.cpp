// Fuzz harness over the tagged text codec of the kit utility class (the stored form of
// values in collections, XML and save data): any text, read as tagged text and as each
// variable kind. Reading gives a value, no value, or one of the documented failures (a
// number that does not read or is out of range, bad base64); nothing else escapes. A value
// read back from its own tagged text gives the same text again (from the second round on).
//
// Input: one byte choosing the kind to read as (its value minus 1, so 0 reads tagged
// text), then the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/VariableType.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/ObjectRegistry.h"
#include "fuzz/HarnessKit.h"
#include "hosting/KitModule.h"
#include "hosting/LudomatUtils.h"

namespace {

using ludomat::LudomatUtils;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Encoding a value and reading it back is stable. Numbers are written with 7 significant
// digits, which do not name every float: at a decade boundary a value can read back as
// its neighbour once ("1E+28" is read as the float written 9.999999E+27), so the texts
// are compared from the second round on.
void CheckStable(const engine::rt::Box& value) {
  if (value.IsNone()) return;
  const engine::rt::Box once = LudomatUtils::ParseValueFromString(LudomatUtils::ParseValueToString(value));
  if (once.IsNone()) return;  // a game object no longer found, an unsupported value
  const std::string second = LudomatUtils::ParseValueToString(once);
  const engine::rt::Box again = LudomatUtils::ParseValueFromString(second);
  if (again.IsNone()) return;
  Check(LudomatUtils::ParseValueToString(again) == second);
}

// The engine objects that exist before the first input.
std::size_t& BaseObjectCount() {
  static std::size_t count = 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ludomat::InstallKitModules();
  fuzzing::MarkBaseEvents();
  BaseObjectCount() = engine::ObjectRegistry::Count();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto kind = static_cast<ludomat::VariableType>(static_cast<int>(data[0] % 17) - 1);
  const std::optional<std::string> text(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    const engine::rt::Box value = kind == ludomat::VariableType::Unknown
                                      ? LudomatUtils::ParseValueFromString(text)
                                      : LudomatUtils::ParseValueFromStringByType(text, kind);
    CheckStable(value);
  } catch (const engine::rt::FormatException&) {
  } catch (const engine::rt::OverflowException&) {
  }
  // Decoded textures are engine objects: drop them, and any event a name registered.
  fuzzing::DestroyObjectsAfter(BaseObjectCount());
  fuzzing::ForgetNewEvents();
  return 0;
}
