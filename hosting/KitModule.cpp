#include "hosting/KitModule.h"

#include <string>

#include "core/CoreTypes.h"
#include "core/MachineTypes.h"
#include "engine/player/Engine.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionRebuild.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatGUI.h"
#include "hosting/SceneJsonAsset.h"

namespace ludomat {

void RegisterKitModule(engine::rt::TypeRegistry& reg) {
  const engine::rt::Module& module =
      reg.BeginModule(std::string(texts::kKitModuleName), std::string(texts::kKitModuleFullName));
  reg.SetEntryModule(module);
  RegisterCoreTypes(reg);
  RegisterMachineTypes(reg);
  RegisterHostingTypes(reg);
  RegisterGuiTypes(reg);
}

void InstallKitModules() {
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterKitModule});
  // The kit's process-wide state goes with every engine reset, and the JSON asset loader,
  // which the reset removes from Resources, comes back.
  static const int resetHook = engine::Engine::AddResetHook([] {
    ResetCoreStatics();
    ResetMachineStatics();
    ResetGuiStatics();
    InstallJsonAssetLoader();
  });
  static_cast<void>(resetHook);
  InstallJsonAssetLoader();
  // States rebuild their actions from their stores when a machine initialises.
  InstallActionRebuild();
}

}  // namespace ludomat
