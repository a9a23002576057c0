/*
 * Describes the machine classes to the type registry and clears the static state of the machine
 * core. RegisterMachineTypes pairs text names with enumerators and member pointers, so the
 * registry can know fields by name; it creates no machine and reads no field value.
 * ResetMachineStatics is independent of it and takes no registry. The member pointers need
 * complete class definitions, so forward declarations of the machine classes would not do here.
 */
#include "core/MachineTypes.h"

#include "core/ActionIssueReport.h"
#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmEventData.h"
#include "core/FsmEventTarget.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmHost.h"
#include "core/FsmLog.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmTime.h"
#include "core/FsmTransition.h"
#include "core/FsmVariableSet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/runtime/TypeBuilder.h"
#include "hosting/ActionParamData.h"

namespace ludomat {

// Fields enter in the order of the chains, and nonPublic() applies to the field just before it, so
// moving an entry means moving its mark along with it. A member absent from a chain still works in
// C++ but is not described to the registry here.
void RegisterMachineTypes(engine::rt::TypeRegistry& reg) {
  // The text and the enumerator are written separately, so renaming an enumerator in C++ keeps the
  // registered text until that is edited as well. An enumerator added to EventTargetKind needs its
  // own entry.
  reg.type<EventTargetKind>("Ludomat", "EventTargetKind")
      .value("Self", EventTargetKind::Self)
      .value("GameObject", EventTargetKind::GameObject)
      .value("GameObjectFsm", EventTargetKind::GameObjectFsm)
      .value("FsmComponent", EventTargetKind::FsmComponent)
      .value("BroadcastAll", EventTargetKind::BroadcastAll)
      .value("HostFsm", EventTargetKind::HostFsm)
      .value("SubFsms", EventTargetKind::SubFsms);

  // GameObject names a field here and an enum value above; each belongs to the type whose chain it
  // stands in.
  reg.type<FsmOwnerRef>("Ludomat", "FsmOwnerRef")
      .field("OwnerOption", &FsmOwnerRef::OwnerOption)
      .field("GameObject", &FsmOwnerRef::GameObject);

  // Member pointers cover only what each instance holds. The class's static state cannot appear in
  // such a chain and is handled through ResetMachineStatics instead.
  reg.type<FsmEventTarget>("Ludomat", "FsmEventTarget")
      .field("target", &FsmEventTarget::target)
      .field("excludeSelf", &FsmEventTarget::excludeSelf)
      .field("gameObject", &FsmEventTarget::gameObject)
      .field("fsmName", &FsmEventTarget::fsmName)
      .field("sendToChildren", &FsmEventTarget::sendToChildren)
      .field("fsmComponent", &FsmEventTarget::fsmComponent);

  // The sender fields are non-owning links and are not reflected.
  reg.type<FsmEventData>("Ludomat", "FsmEventData")
      .field("BoolValue", &FsmEventData::BoolValue)
      .field("IntValue", &FsmEventData::IntValue)
      .field("FloatValue", &FsmEventData::FloatValue)
      .field("Vector2Value", &FsmEventData::Vector2Value)
      .field("Vector3Value", &FsmEventData::Vector3Value)
      .field("StringValue", &FsmEventData::StringValue)
      .field("QuaternionValue", &FsmEventData::QuaternionValue)
      .field("RectValue", &FsmEventData::RectValue)
      .field("ColorValue", &FsmEventData::ColorValue)
      .field("ObjectValue", &FsmEventData::ObjectValue)
      .field("GameObjectValue", &FsmEventData::GameObjectValue)
      .field("MaterialValue", &FsmEventData::MaterialValue)
      .field("TextureValue", &FsmEventData::TextureValue)
      .field("PlayerValue", &FsmEventData::PlayerValue)
      .field("DisconnectionValue", &FsmEventData::DisconnectionValue)
      .field("ConnectionErrorValue", &FsmEventData::ConnectionErrorValue)
      .field("MessageInfoValue", &FsmEventData::MessageInfoValue)
      .field("MasterServerEventValue", &FsmEventData::MasterServerEventValue);

  // The first entry is the member called FsmEvent, not the class of that name:
  // &FsmTransition::FsmEvent is looked up inside FsmTransition.
  reg.type<FsmTransition>("Ludomat", "FsmTransition")
      .field("FsmEvent", &FsmTransition::FsmEvent)
      .field("ToState", &FsmTransition::ToState)
      .field("LinkStyle", &FsmTransition::LinkStyle)
      .field("LinkConstraint", &FsmTransition::LinkConstraint)
      .field("ColorIndex", &FsmTransition::ColorIndex);

  // The action base shows no public fields: an action's stored fields are its own
  // class's. Its own data is registered as not public.
  reg.type<FsmStateAction>("Ludomat", "FsmStateAction")
      .field("Name", &FsmStateAction::Name).nonPublic()
      .field("Enabled", &FsmStateAction::Enabled).nonPublic()
      .field("IsOpen", &FsmStateAction::IsOpen).nonPublic()
      .field("Active", &FsmStateAction::Active).nonPublic()
      .field("Finished", &FsmStateAction::Finished).nonPublic()
      .field("IsAutoNamed", &FsmStateAction::IsAutoNamed).nonPublic()
      .field("Owner", &FsmStateAction::Owner).nonPublic()
      .field("Entered", &FsmStateAction::Entered).nonPublic();

  // Public and non-public entries are mixed, so check the mark of each. Actions is non-public
  // while ActionData, right after it, is public: code that walks the public fields alone meets a
  // state's ActionData but not its Actions.
  reg.type<FsmState>("Ludomat", "FsmState")
      .field("Active", &FsmState::Active).nonPublic()
      .field("Finished", &FsmState::Finished).nonPublic()
      .field("ActiveAction", &FsmState::ActiveAction).nonPublic()
      .field("ActiveActionIndex", &FsmState::ActiveActionIndex).nonPublic()
      .field("Name", &FsmState::Name)
      .field("Description", &FsmState::Description)
      .field("ColorIndex", &FsmState::ColorIndex)
      .field("Position", &FsmState::Position)
      .field("IsBreakpoint", &FsmState::IsBreakpoint)
      .field("IsSequence", &FsmState::IsSequence)
      .field("AuxFlag", &FsmState::AuxFlag)
      .field("Transitions", &FsmState::Transitions)
      .field("Actions", &FsmState::Actions).nonPublic()
      .field("ActionData", &FsmState::ActionData)
      .field("ActiveActions", &FsmState::ActiveActions).nonPublic()
      .field("StateTime", &FsmState::StateTime).nonPublic()
      .field("RealStartTime", &FsmState::RealStartTime).nonPublic()
      .field("LoopCount", &FsmState::LoopCount).nonPublic()
      .field("MaxLoopCountReached", &FsmState::MaxLoopCountReached).nonPublic();

  // The handler flags sit in the middle of this chain. LUDOMAT_HANDLER_FLAGS is handed a macro
  // that turns a flag X into .field("X", &Fsm::X). The text comes from the identifier itself, so
  // renaming a flag renames its registered field too, unlike in the entries written by hand. Flags
  // carry no nonPublic() and so stay public. The whole block is one expression: a semicolon before
  // the last entry would break it.
  reg.type<Fsm>("Ludomat", "Fsm")
      .field("DataVersion", &Fsm::DataVersion)
      .field("Owner", &Fsm::Owner).nonPublic()
      .field("UsedInTemplate", &Fsm::UsedInTemplate)
      .field("Name", &Fsm::Name)
      .field("StartState", &Fsm::StartState)
      .field("States", &Fsm::States)
      .field("Events", &Fsm::Events)
      .field("GlobalTransitions", &Fsm::GlobalTransitions)
      .field("Variables", &Fsm::Variables)
      .field("Description", &Fsm::Description)
      .field("AuxTextA", &Fsm::AuxTextA)
      .field("ShowStateLabel", &Fsm::ShowStateLabel)
      .field("MaxLoopCount", &Fsm::MaxLoopCount)
      .field("AuxTextB", &Fsm::AuxTextB)
      .field("ClaimName", &Fsm::ClaimName).nonPublic()
      .field("Claimed", &Fsm::Claimed).nonPublic()
      .field("ManualUpdate", &Fsm::ManualUpdate)
      .field("KeepDelayedEventsOnStateExit", &Fsm::KeepDelayedEventsOnStateExit)
      .field("Preprocessed", &Fsm::Preprocessed)
      .field("SubFsmList", &Fsm::SubFsmList).nonPublic()
      .field("DataUpdatePending", &Fsm::DataUpdatePending).nonPublic()
      .field("ActiveStateEntered", &Fsm::ActiveStateEntered).nonPublic()
      .field("ExtraEvents", &Fsm::ExtraEvents)
      .field("RestartOnEnable", &Fsm::RestartOnEnable)
      .field("EnableDebugFlow", &Fsm::EnableDebugFlow)
      .field("EnableBreakpoints", &Fsm::EnableBreakpoints)
      .field("OptionBits", &Fsm::OptionBits)
      .field("Initialized", &Fsm::Initialized).nonPublic()
      .field("ActiveStateName", &Fsm::ActiveStateName).nonPublic()
      .field("ActiveState", &Fsm::ActiveState).nonPublic()
      .field("SwitchToState", &Fsm::SwitchToState).nonPublic()
      .field("PreviousActiveState", &Fsm::PreviousActiveState).nonPublic()
      .field("EditState", &Fsm::EditState).nonPublic()
#define LUDOMAT_REGISTER_FLAG(Flag) .field(#Flag, &Fsm::Flag)
      LUDOMAT_HANDLER_FLAGS(LUDOMAT_REGISTER_FLAG)
#undef LUDOMAT_REGISTER_FLAG
      .field("Started", &Fsm::Started).nonPublic()
      .field("EventTarget", &Fsm::EventTarget).nonPublic()
      .field("Finished", &Fsm::Finished).nonPublic()
      .field("LastTransition", &Fsm::LastTransition).nonPublic()
      .field("AuxFlag", &Fsm::AuxFlag)
      .field("HasEnteredState", &Fsm::HasEnteredState).nonPublic()
      .field("CollisionInfo", &Fsm::CollisionInfo).nonPublic()
      .field("TriggerCollider", &Fsm::TriggerCollider).nonPublic()
      .field("Collision2DInfo", &Fsm::Collision2DInfo).nonPublic()
      .field("TriggerCollider2D", &Fsm::TriggerCollider2D).nonPublic()
      .field("JointBreakForce", &Fsm::JointBreakForce).nonPublic()
      .field("BrokenJoint2D", &Fsm::BrokenJoint2D).nonPublic()
      .field("ParticleCollisionGO", &Fsm::ParticleCollisionGO).nonPublic()
      .field("TriggerName", &Fsm::TriggerName).nonPublic()
      .field("CollisionName", &Fsm::CollisionName).nonPublic()
      .field("Trigger2dName", &Fsm::Trigger2dName).nonPublic()
      .field("Collision2dName", &Fsm::Collision2dName).nonPublic()
      .field("ControllerCollider", &Fsm::ControllerCollider).nonPublic()
      .field("RaycastHit2DInfo", &Fsm::RaycastHit2DInfo).nonPublic()
      .field("RaycastHitInfo", &Fsm::RaycastHitInfo).nonPublic();

  // The hosted machine is registered by the host class, first among its own fields.
  reg.type<FsmHost>("Ludomat", "FsmHost").base<engine::MonoBehaviour>();
}

// Each class clears its own static state, so a machine class that gains such state needs a call
// here, or its old values outlive the reset. LudomatGlobals has its own ResetStatics, which this
// list does not call. The pools in MachineDetail.h also stay: a ScratchList is emptied before it
// goes back, and PoolAllocator keeps raw blocks, so neither carries live objects over.
void ResetMachineStatics() {
  Fsm::ResetStatics();
  FsmCallStack::ResetStatics();
  FsmClock::ResetStatics();
  FsmLog::ResetStatics();
  FsmEventTarget::ResetStatics();
  FsmHost::ResetStatics();
  ActionIssueReport::ResetStatics();
}

}  // namespace ludomat
