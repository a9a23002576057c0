#pragma once
// Machines for the benchmarks: a host that drives its machine as the kit's host
// component does, no-op actions, and the set-up of a clean engine with machine logging
// off (as in the player).

#include <memory>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmHost.h"
#include "core/FsmLog.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmTransition.h"
#include "core/MachineTypes.h"
#include "engine/player/Engine.h"
#include "engine/scene/GameObject.h"

namespace bench {

class Host : public ludomat::FsmHost {
 public:
  static inline std::shared_ptr<ludomat::Fsm> next;
  Host() { fsm = std::move(next); }
  void Awake() override { fsm->Init(engine::RefTo<FsmHost>(this)); }
  void OnEnable() override {
    AddToFsmList();
    Fsm()->OnEnable();
  }
  void OnDisable() override {
    RemoveFromFsmList();
    if (!fsm->Finished) fsm->OnDisable();
  }
};

// An action with a hook that does nothing, as the cheapest every-frame action.
class NoOp final : public ludomat::FsmStateAction {
 public:
  void OnUpdate() override {}
  void OnLateUpdate() override {}
};

inline void CleanWorld() {
  engine::Engine::Reset();
  ludomat::ResetCoreStatics();
  ludomat::ResetMachineStatics();
  ludomat::FsmLog::SetLoggingEnabled(false);
}

inline std::shared_ptr<ludomat::FsmState> AddState(ludomat::Fsm& fsm, const std::string& name, int actions) {
  auto state = std::make_shared<ludomat::FsmState>(&fsm);
  state->Name = name;
  for (int i = 0; i < actions; ++i) state->Actions.push_back(std::make_shared<NoOp>());
  if (fsm.States.empty()) fsm.StartState = name;
  fsm.States.push_back(state);
  return state;
}

inline void AddTransition(ludomat::FsmState& state, const char* eventName, const std::string& to) {
  auto transition = std::make_shared<ludomat::FsmTransition>();
  transition->FsmEvent = ludomat::FsmEvent::GetFsmEvent(eventName);
  transition->ToState = to;
  state.Transitions.push_back(transition);
}

inline std::shared_ptr<ludomat::Fsm> NewFsm(const std::string& name) {
  auto fsm = std::make_shared<ludomat::Fsm>();
  fsm->Name = name;
  fsm->DataVersion = 2;
  fsm->States.clear();
  return fsm;
}

// Hosts the machine on a new game object, wakes, enables and starts it.
inline engine::Ref<Host> Run(const std::shared_ptr<ludomat::Fsm>& fsm, const std::string& objectName) {
  auto gameObject = engine::GameObject::Create(objectName);
  Host::next = fsm;
  auto host = gameObject->AddComponent<Host>();
  fsm->Start();
  return host;
}

}  // namespace bench
