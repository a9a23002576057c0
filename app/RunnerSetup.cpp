#include "app/RunnerSetup.h"

#include "actions/ActionLibrary.h"
#include "addons/collections/CollectionsModule.h"
#include "addons/data/DataModule.h"
#include "app/ExampleActions.h"
#include "app/ExampleScripts.h"
#include "app/TweenShow.h"
#include "engine/gui/GuiSystem.h"
#include "engine/player/Engine.h"
#include "engine/runtime/TypeRegistry.h"
#include "game/GameModule.h"
#include "hosting/KitModule.h"
#include "savekit/SaveKitModule.h"
#include "tween/TweenModule.h"

namespace ludomat::app {
namespace {

void RegisterProgramModules(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  collections::RegisterCollectionTypes(reg);
  data::RegisterDataTypes(reg);
  tween::RegisterTweenTypes(reg);
  savekit::RegisterSaveKitTypes(reg);
  game::RegisterGameTypes(reg);
  examples::RegisterExampleActions(reg);
  examples::RegisterExampleScripts(reg);
  examples::RegisterTweenShow(reg);
}

}  // namespace

void SetUpRunner() {
  InstallKitModules();  // the kit's reset hook and asset loader
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterProgramModules});
  // A clean engine; its reset hooks also give the kit's process-wide state its start
  // values (the current event data among them).
  engine::Engine::Reset();
  // The rebuild of stored actions is installed here, once it exists.
  // Every frame runs its GUI events (layout, input, repaint), so OnGUI draws and each
  // repaint leaves a draw list for screenshots. The reset above uninstalls it.
  engine::GuiSystem::Install();
}

}  // namespace ludomat::app
