// Fuzz harness over the scene-file reader of action stores (ActionDataJson): any text.
// Reading either gives a store or raises the scene-file error; a store that was read
// writes out as JSON that reads back into a store writing out the same JSON.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/FsmEvent.h"
#include "engine/runtime/Exceptions.h"
#include "hosting/ActionDataJson.h"
#include "hosting/ActionParamData.h"
#include "hosting/KitModule.h"
#include "hosting/SceneJson.h"
#include "hosting/SceneJsonWriter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ludomat::InstallKitModules();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ludomat::ActionDataJson;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ludomat::SceneJsonReader reader("fuzz.json");
  const ludomat::SceneJsonWriter writer("fuzz.json");
  // Text that is no JSON (or nests too deeply) is the parser's business; the store
  // reader sees JSON values.
  nlohmann::json value;
  try {
    value = reader.Parse(text);
  } catch (const ludomat::SceneJsonError&) {
    return 0;
  }
  std::shared_ptr<ludomat::ActionParamData> store;
  try {
    store = ActionDataJson::Read(value, reader, "ActionData");
  } catch (const ludomat::SceneJsonError&) {
    return 0;
  } catch (const engine::rt::Exception&) {
    // A value the classes refuse (an argument or cast error of a setter).
    return 0;
  }
  const nlohmann::json first = ActionDataJson::Write(*store, writer, "ActionData");
  const auto again = ActionDataJson::Read(first, reader, "ActionData");
  const nlohmann::json second = ActionDataJson::Write(*again, writer, "ActionData");
  if (first != second) std::abort();
  if (ludomat::FsmEvent::EventList().size() > 4096) ludomat::FsmEvent::ResetRegistry();
  return 0;
}
