/*
 * Gathers the registration of the save kit's types in one call, which passes the same registry
 * through its components, actions, samples and auto-save types in turn.
 */
#include "savekit/SaveKitModule.h"

#include "engine/runtime/TypeRegistry.h"
#include "savekit/actions/SK7Initializer.h"
#include "savekit/actions/SaveKitActionBases.h"
#include "savekit/actions/SK7ProxyActions.h"
#include "savekit/actions/SK7WebActions.h"
#include "savekit/actions/SaveKitFileActions.h"
#include "savekit/actions/SaveKitLoadActions.h"
#include "savekit/actions/SaveKitSaveActions.h"
#include "savekit/samples/SampleModule.h"
#include "savekit/autosave/SK7AutoSave.h"
#include "savekit/autosave/SK7SceneAutoSave.h"

namespace ludomat::savekit {

// The action bases are registered ahead of the load, save, file, web and proxy actions. A new
// group of types needs its own call here.
void RegisterSaveKitTypes(engine::rt::TypeRegistry& reg) {
  RegisterSaveKitComponents(reg);
  RegisterSaveKitActionBases(reg);
  RegisterSaveKitLoadActions(reg);
  RegisterSaveKitSaveActions(reg);
  RegisterSaveKitFileActions(reg);
  RegisterSaveKitWebActions(reg);
  RegisterSaveKitProxyActions(reg);
  samples::RegisterSaveKitSamples(reg);
  RegisterAutoSaveTargetTypes(reg);
  RegisterSceneAutoSaveTypes(reg);
  RegisterAutoSaveTypes(reg);
}

}  // namespace ludomat::savekit
