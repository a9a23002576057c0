// Copies of machines and states, and sub-machines made from template controls.
//
// A copy owns new states, events, transitions and variables; it shares only what the
// engine owns (the owner component, engine objects in stores) and the event objects its
// transitions point at. It is not initialised: Init prepares its data as for any machine
// (the states are bound to the copy, their actions rebuilt from the copied stores and its
// events replaced by the registered ones).

#include <memory>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmState.h"
#include "core/FsmTransition.h"
#include "core/FsmVariableSet.h"
#include "hosting/ActionParamData.h"
#include "hosting/TemplateControl.h"

namespace ludomat {

namespace {

std::shared_ptr<FsmEvent> CopyEvent(const std::shared_ptr<FsmEvent>& source) {
  return source ? FsmEvent::Copy(*source) : nullptr;
}

std::shared_ptr<FsmTransition> CopyTransition(const std::shared_ptr<FsmTransition>& source) {
  return source ? std::make_shared<FsmTransition>(*source) : nullptr;
}

}  // namespace

Fsm::Fsm(const Fsm& source, const FsmVariableSet* overrideVariables) : Fsm() {
  DataVersion = source.DataVersion;
  SetOwner(source.Owner);
  Name = source.Name;
  Description = source.Description;
  StartState = source.StartState;
  AuxTextA = source.AuxTextA;
  ShowStateLabel = source.ShowStateLabel;
  MaxLoopCount = source.MaxLoopCount;
  AuxTextB = source.AuxTextB;
  RestartOnEnable = source.RestartOnEnable;
  EnableDebugFlow = source.EnableDebugFlow;
  EnableBreakpoints = source.EnableBreakpoints;

  // Each source state is bound to its machine first, so that the copy's link (which the
  // copy's data preparation corrects) never points at some other machine. The link is
  // not part of what makes the source what it is, hence the cast.
  Fsm* const sourceMachine = const_cast<Fsm*>(&source);
  States.assign(source.States.size(), nullptr);
  for (std::size_t i = 0; i < source.States.size(); ++i) {
    const std::shared_ptr<FsmState>& state = source.States[i];
    if (!state) continue;
    state->SetFsm(sourceMachine);
    States[i] = std::make_shared<FsmState>(*state);
  }

  Events.clear();
  Events.reserve(source.Events.size());
  for (const auto& fsmEvent : source.Events) Events.push_back(CopyEvent(fsmEvent));
  ExtraEvents.clear();
  ExtraEvents.reserve(source.ExtraEvents.size());
  for (const auto& fsmEvent : source.ExtraEvents) ExtraEvents.push_back(CopyEvent(fsmEvent));

  GlobalTransitions.clear();
  GlobalTransitions.reserve(source.GlobalTransitions.size());
  for (const auto& transition : source.GlobalTransitions) GlobalTransitions.push_back(CopyTransition(transition));

  Variables = std::make_shared<FsmVariableSet>(source.Variables.get());
  if (overrideVariables != nullptr) Variables->OverrideVariableValues(overrideVariables);
}

FsmState::FsmState(const FsmState& source)
    : engine::rt::Object(),
      Fsm(source.GetFsm()),
      Name(source.Name),
      Description(source.Description),
      ColorIndex(source.ColorIndex),
      Position(source.Position),
      IsBreakpoint(source.IsBreakpoint),
      IsSequence(source.IsSequence),
      AuxFlag(source.AuxFlag),
      ActionData(source.ActionData ? source.ActionData->Copy() : nullptr) {
  Transitions.reserve(source.Transitions.size());
  for (const auto& transition : source.Transitions) Transitions.push_back(CopyTransition(transition));
}

std::shared_ptr<Fsm> Fsm::CreateSubFsm(TemplateControl& control) {
  std::shared_ptr<Fsm> sub = control.InstantiateFsm();
  sub->Host = this;
  sub->Init(Owner);
  control.ID = static_cast<std::int32_t>(SubFsmList.size());
  SubFsmList.push_back(sub);
  return sub;
}

}  // namespace ludomat
