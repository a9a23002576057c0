/*
 * Fills the type registry in order: the engine's module, then the kit's own types and the host
 * component, then the actions' foundation types and families, and last the descriptions, which can
 * attach only to classes that are already registered.
 */
#include "actions/ActionLibrary.h"

#include "actions/ActionDescriptions.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/KitModule.h"
#include "hosting/LudomatFSM.h"

namespace ludomat::actions {

void RegisterActionLibrary(engine::rt::TypeRegistry& reg) {
  RegisterFoundationTypes(reg);
  RegisterCoreActions(reg);
  RegisterWorldActions(reg);
  RegisterPresentationActions(reg);
  DescribeActions(reg);
}

void RegisterKitModuleWithActions(engine::rt::TypeRegistry& reg) {
  RegisterKitModule(reg);
  RegisterLudomatFSMType(reg);
  RegisterActionLibrary(reg);
}

void InstallKitModulesWithActions() {
  InstallKitModules();  // the kit's reset hook, asset loader and rebuild
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterKitModuleWithActions});
}

}  // namespace ludomat::actions
