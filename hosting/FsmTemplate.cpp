/*
 * Gives each template asset its own machine and keeps the machine's back-link to the asset in step
 * with the asset's life: set on load, cleared on destroy or reset.
 */
#include "hosting/FsmTemplate.h"

#include "core/Fsm.h"
#include "core/VariableOverride.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/HostingTexts.h"
#include "hosting/TemplateControl.h"

namespace ludomat {

// Makes a separate Fsm object for the copy, or null when the source has none. No link is set here;
// that is left to LinkMachine.
FsmTemplate::FsmTemplate(const FsmTemplate& other)
    : engine::ScriptableObject(other),
      Category(other.Category),
      fsm(other.fsm ? std::make_shared<ludomat::Fsm>(*other.fsm) : nullptr) {}

FsmTemplate::~FsmTemplate() = default;

void FsmTemplate::LinkMachine() {
  if (fsm) fsm->UsedInTemplate = engine::Ref<engine::Object>(engine::RefTo(this));
}

void FsmTemplate::UnlinkMachine() {
  // Clears the link only while it still names this template, so a machine since linked elsewhere
  // keeps its link.
  if (fsm && fsm->UsedInTemplate.root().get() == this) fsm->UsedInTemplate.reset();
}

void RegisterTemplateTypes(engine::rt::TypeRegistry& reg) {
  reg.type<FsmTemplate>(texts::kKitNamespace, "FsmTemplate")
      .base<engine::ScriptableObject>()
      .field("Category", &FsmTemplate::Category)
      .field("fsm", &FsmTemplate::fsm);
  reg.type<TemplateControl>(texts::kKitNamespace, "TemplateControl")
      .field("Template", &TemplateControl::Template)
      .field("VariableOverrides", &TemplateControl::VariableOverrides)
      .field("RunMachine", &TemplateControl::RunMachine).nonPublic()
      .field("ID", &TemplateControl::ID).nonPublic();
}

}  // namespace ludomat
