/*
 * Keeps a list of variable overrides in step with a template's machine and makes run-time copies
 * of that machine with the overrides written in. SetTemplate and UpdateOverrides rebuild the list,
 * and InstantiateFsm later copies the machine and passes the copy through ApplyOverrides, so the
 * template's own machine is only read here. Overrides and variables are paired by name.
 */
#include "hosting/TemplateControl.h"

#include <string>

#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "core/NamedVariable.h"
#include "core/VariableOverride.h"
#include "core/FsmVariable.h"
#include "engine/runtime/Exceptions.h"
#include "hosting/FsmTemplate.h"
#include "hosting/HostingTexts.h"

namespace ludomat {

namespace {

// The template's machine; NullReferenceException naming what is missing.
const Fsm& TemplateMachine(const engine::Ref<FsmTemplate>& fsmTemplate) {
  if (!fsmTemplate.exists()) throw engine::rt::NullReferenceException(std::string(texts::kControlWithoutTemplate));
  const FsmTemplate* asset = fsmTemplate.ptr();
  if (!asset->fsm) throw engine::rt::NullReferenceException(std::string(texts::kTemplateWithoutMachine) + asset->name());
  return *asset->fsm;
}

}  // namespace

TemplateControl::TemplateControl() = default;
TemplateControl::~TemplateControl() = default;

TemplateControl::TemplateControl(const TemplateControl& source)
    : engine::rt::Object(), Template(source.Template), VariableOverrides(CopyOverrides(source)) {}

TemplateControl::OverrideList TemplateControl::CopyOverrides(const TemplateControl& source) {
  OverrideList copies;
  copies.reserve(source.VariableOverrides.size());
  // Each override becomes a new object, so the two controls share none; an empty entry is kept to
  // hold its position.
  for (const auto& item : source.VariableOverrides)
    copies.push_back(item ? std::make_shared<VariableOverride>(*item) : nullptr);
  return copies;
}

void TemplateControl::SetTemplate(const engine::Ref<FsmTemplate>& fsmTemplate) {
  Template = fsmTemplate;
  // Clearing first leaves UpdateOverrides nothing to reuse, so an override made for the previous
  // template is not carried over even when a variable has the same name.
  ClearOverrides();
  UpdateOverrides();
}

void TemplateControl::ClearOverrides() { VariableOverrides.clear(); }

void TemplateControl::UpdateOverrides() {
  if (!Template.exists()) {
    VariableOverrides.clear();
    return;
  }
  // Fetched before the list is moved away, so a template without a machine raises with the
  // overrides still in place.
  const Fsm& machine = TemplateMachine(Template);
  const OverrideList old = std::move(VariableOverrides);
  OverrideList updated;
  if (machine.Variables) {
    for (const auto& variable : machine.Variables->GetAllNamedVariables()) {
      if (!variable || !variable->ShowInInspector) continue;
      std::shared_ptr<VariableOverride> found;
      // The first match wins, and two shown variables of one name would share the same override
      // object.
      for (const auto& item : old) {
        if (item && item->Variable && item->Variable->Name == variable->Name) {
          found = item;
          break;
        }
      }
      updated.push_back(found ? found : std::make_shared<VariableOverride>(variable));
    }
  }
  VariableOverrides = std::move(updated);
}

std::shared_ptr<Fsm> TemplateControl::InstantiateFsm() {
  const Fsm& source = TemplateMachine(Template);
  // Replaces the control's hold on the machine from an earlier call; that machine lives on only
  // while others hold it.
  RunMachine = std::make_shared<Fsm>(source);
  ApplyOverrides(*RunMachine);
  return RunMachine;
}

void TemplateControl::ApplyOverrides(Fsm& fsm) {
  for (const auto& item : VariableOverrides)
    if (item) item->ApplyTo(fsm.Variables.get());
}

void TemplateControl::UpdateValues() {
  for (const auto& item : VariableOverrides)
    if (item && item->FsmVar) item->FsmVar->UpdateValue();
}

}  // namespace ludomat
