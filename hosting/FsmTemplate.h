#pragma once
// FsmTemplate: an asset holding one reusable machine. Host components run private copies
// of it (LudomatFSM::InitTemplate) and running machines run copies as sub-machines through
// template controls (TemplateControl). The template's own machine is never run, only
// copied. Loaded from the resources folder as a JSON asset ("<name>.json" with "$type":
// "Ludomat.FsmTemplate"), so scene files name it with {"$asset": "<name>"}.

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/ScriptableObject.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

class Fsm;

class FsmTemplate : public engine::ScriptableObject {
 public:
  // Registered fields, in this order.
  // The designer's category under which the template is listed; none by default.
  std::optional<std::string> Category;
  // The template's machine, stored with the asset.
  std::shared_ptr<ludomat::Fsm> fsm;

  FsmTemplate() = default;
  // A copy of the asset (Instantiate) holds a copy of the machine, linked to the copy.
  FsmTemplate(const FsmTemplate& other);
  FsmTemplate& operator=(const FsmTemplate&) = delete;
  ~FsmTemplate() override;

  // The machine's UsedInTemplate := this template (nothing without a machine). Runs when
  // the engine loads the asset (Awake); the runtime does not call it otherwise.
  void LinkMachine();

  void Awake() override { LinkMachine(); }
  void OnDestroy() override { UnlinkMachine(); }

 protected:
  void ReleaseForReset() override { UnlinkMachine(); }

 private:
  // The machine's back-link holds the template: it goes with the template.
  void UnlinkMachine();
};

// Registers Ludomat.FsmTemplate and Ludomat.TemplateControl in the registry's current
// module (the kit's), the template before the control that refers to it. The store's
// registration (RegisterActionDataTypes) calls it.
void RegisterTemplateTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat
