#pragma once
// TemplateControl: the action parameter with which a run-machine action names a template,
// keeps the designer's overrides of the variables the template shows in the inspector,
// and makes the machines it runs as sub-machines (Fsm::CreateSubFsm). Stored with its
// action's parameters (the store's TemplateControls list); the machine it made last and
// that machine's index in its host's sub-machine list matter at run time only and are not
// stored.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace ludomat {

class Fsm;
class FsmTemplate;
class VariableOverride;

class TemplateControl : public engine::rt::Object {
 public:
  using OverrideList = std::vector<std::shared_ptr<VariableOverride>>;

  // Registered fields, in this order (RunMachine and ID as not public).
  engine::Ref<FsmTemplate> Template;
  // One override per variable the template's machine shows in the inspector, in the
  // order of FsmVariableSet::GetAllNamedVariables. The control owns them.
  OverrideList VariableOverrides;
  // The machine InstantiateFsm made last.
  std::shared_ptr<Fsm> RunMachine;
  // RunMachine's index in its host machine's sub-machine list (set by CreateSubFsm).
  std::int32_t ID = 0;

  // No template, no overrides.
  TemplateControl();
  // The source's template and copies of its overrides; RunMachine and ID stay at their
  // defaults. The store copies controls this way.
  explicit TemplateControl(const TemplateControl& source);
  TemplateControl& operator=(const TemplateControl&) = delete;
  ~TemplateControl() override;

  // A new list of copies of the source's overrides (missing entries stay missing).
  static OverrideList CopyOverrides(const TemplateControl& source);

  // Template := the template (or none), then the overrides are rebuilt for it.
  void SetTemplate(const engine::Ref<FsmTemplate>& fsmTemplate);
  void ClearOverrides();
  // Keeps the overrides in step with the template's shown variables: for each shown
  // variable in GetAllNamedVariables order, the first override of that name (whatever
  // its kind) or a new one made from the variable; overrides no shown variable names are
  // dropped. No template (or a destroyed one): no overrides. A template without a
  // machine raises NullReferenceException.
  void UpdateOverrides();
  // RunMachine := a copy of the template's machine, with the overrides applied to it.
  // NullReferenceException (and nothing changed) without a template or when the template
  // has no machine.
  std::shared_ptr<Fsm> InstantiateFsm();
  // Each override, in order, writes its value into the machine's variable of its name.
  void ApplyOverrides(Fsm& fsm);
  // Each override's value holder reads its value back from its own variable.
  void UpdateValues();
};

}  // namespace ludomat
