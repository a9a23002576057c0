// Fuzz harness over the JSON asset reader (SceneJsonReader::ReadAsset), which reads the
// globals asset, the preferences asset and every other data asset: any text. Reading
// either gives an engine object of the class "$type" names or raises the scene-file
// error; a globals asset that was read gives its variables and events to the machines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/FsmVariableSet.h"
#include "core/LudomatGlobals.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/Object.h"
#include "fuzz/HarnessKit.h"
#include "hosting/SceneJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::InstallHarnessKit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ludomat::SceneJsonReader reader("fuzz.json");
  engine::rt::Box asset;
  try {
    asset = reader.ReadAsset(text, engine::rt::CachedCppType<engine::Object>());
  } catch (const ludomat::SceneJsonError&) {
  } catch (const engine::rt::Exception&) {
  }
  if (!asset.IsNone()) {
    if (std::dynamic_pointer_cast<engine::Object>(asset.AsObject()) == nullptr) std::abort();
    if (auto globals = std::dynamic_pointer_cast<ludomat::LudomatGlobals>(asset.AsObject())) {
      // What the globals give a machine: a copy of their variables, their events by name.
      if (globals->Variables != nullptr) {
        ludomat::FsmVariableSet copy(globals->Variables.get());
        (void)copy.GetAllNamedVariables();
      }
      for (const auto& name : globals->Events) (void)ludomat::FsmEvent::GetFsmEvent(name);
    }
  }
  fuzzing::EndInput();
  return 0;
}
