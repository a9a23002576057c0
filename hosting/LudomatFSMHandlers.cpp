// LudomatFSM: adding the forwarding components its machine's handler flags call for.

#include <string>

#include "core/Fsm.h"
#include "core/FsmLabels.h"
#include "core/LudomatGlobals.h"
#include "engine/player/Debug.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatFSM.h"
#include "hosting/LudomatProxies.h"

namespace ludomat {

// Turns the handler flags of the host's machine into forwarding components on the host's object: a
// set flag adds its proxy type, while a clear flag adds nothing and removes nothing. The flags are
// read at the moment of the call, so the machine must be set up first, as in Preprocess, which
// calls this after Reinitialize. All proxies but the GUI one go through AddHiddenComponent, which
// is handed the host and the inspector-hiding flag; the GUI proxy is added and linked by hand.
void LudomatFSM::AddEventHandlerComponents() {
  if (!LudomatGlobals::IsEditor())
    engine::Debug::Log(std::string(texts::kAddingEventHandlers) + labels::GetFsmLabel(fsm.get()));
  // Without a machine there are no flags to read, and without an owner there is no object to add
  // to.
  if (fsm && owner() != nullptr) {
    constexpr engine::HideFlags hidden = engine::HideFlags::HideInInspector;
    const ludomat::Fsm& m = *fsm;
    if (m.HandleMouseEvents) AddHiddenComponent<LudomatMouseEventsProxy>(*this, hidden);
    if (m.HandleCollisionEnter) AddHiddenComponent<LudomatCollisionEnterProxy>(*this, hidden);
    if (m.HandleCollisionExit) AddHiddenComponent<LudomatCollisionExitProxy>(*this, hidden);
    if (m.HandleCollisionStay) AddHiddenComponent<LudomatCollisionStayProxy>(*this, hidden);
    if (m.HandleTriggerEnter) AddHiddenComponent<LudomatTriggerEnterProxy>(*this, hidden);
    if (m.HandleTriggerExit) AddHiddenComponent<LudomatTriggerExitProxy>(*this, hidden);
    if (m.HandleTriggerStay) AddHiddenComponent<LudomatTriggerStayProxy>(*this, hidden);
    if (m.HandleCollisionEnter2D) AddHiddenComponent<LudomatCollisionEnter2DProxy>(*this, hidden);
    if (m.HandleCollisionExit2D) AddHiddenComponent<LudomatCollisionExit2DProxy>(*this, hidden);
    if (m.HandleCollisionStay2D) AddHiddenComponent<LudomatCollisionStay2DProxy>(*this, hidden);
    if (m.HandleTriggerEnter2D) AddHiddenComponent<LudomatTriggerEnter2DProxy>(*this, hidden);
    if (m.HandleTriggerExit2D) AddHiddenComponent<LudomatTriggerExit2DProxy>(*this, hidden);
    if (m.HandleTriggerStay2D) AddHiddenComponent<LudomatTriggerStay2DProxy>(*this, hidden);
    if (m.HandleParticleCollision) AddHiddenComponent<LudomatParticleCollisionProxy>(*this, hidden);
    if (m.HandleControllerColliderHit) AddHiddenComponent<LudomatControllerColliderHitProxy>(*this, hidden);
    if (m.HandleJointBreak) AddHiddenComponent<LudomatJointBreakProxy>(*this, hidden);
    if (m.HandleJointBreak2D) AddHiddenComponent<LudomatJointBreak2DProxy>(*this, hidden);
    if (m.HandleFixedUpdate) AddHiddenComponent<LudomatFixedUpdateProxy>(*this, hidden);
    // One GUI forwarding component per object, serving the host that added it; not hidden.
    if (m.HandleOnGUI && !owner()->GetComponent<LudomatOnGUIProxy>()) {
      engine::Ref<LudomatOnGUIProxy> gui = owner()->AddComponent<LudomatOnGUIProxy>();
      // A second host on the object that also has HandleOnGUI finds this proxy and leaves its link
      // alone.
      if (gui.isSet()) gui.ptr()->host = engine::RefTo(this);
    }
    if (m.HandleApplicationEvents) AddHiddenComponent<LudomatApplicationEventsProxy>(*this, hidden);
    if (m.HandleAnimatorMove) AddHiddenComponent<LudomatMachineAnimatorMoveProxy>(*this, hidden);
    if (m.HandleAnimatorIK) AddHiddenComponent<LudomatMachineAnimatorIKProxy>(*this, hidden);
  }
  // Set even when nothing was added, for instance without a machine: it records that this method
  // ran, and the copy constructor carries it into a clone.
  eventHandlerComponentsAdded = true;
}

}  // namespace ludomat
