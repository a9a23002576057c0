// Fuzz harness over the template asset reader (SceneFile::LoadTemplateText): any text.
// Loading either gives a template, whose states' actions then rebuild, or raises the
// scene-file error; nothing else escapes, nothing crashes, nothing recurses without bound.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "engine/runtime/Exceptions.h"
#include "fuzz/HarnessKit.h"
#include "hosting/FsmTemplate.h"
#include "hosting/SceneFile.h"
#include "hosting/SceneJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::InstallHarnessKit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Ref<ludomat::FsmTemplate> asset;
  try {
    asset = ludomat::SceneFile::LoadTemplateText(text, "fuzz.json");
  } catch (const ludomat::SceneJsonError&) {
  } catch (const engine::rt::Exception&) {
    // A value the classes refuse (an argument or cast error of a setter).
  }
  if (asset.isSet() && asset->fsm != nullptr) {
    for (const auto& state : asset->fsm->States) {
      if (state == nullptr) continue;
      try {
        state->LoadActions();
      } catch (const std::exception&) {
        std::abort();  // the rebuild reports every error itself
      }
    }
  }
  fuzzing::EndInput();
  return 0;
}
