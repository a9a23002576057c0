#pragma once
// FsmHost: what a machine needs of the component that hosts it. The host owns the
// machine, is its Owner, keeps the process-wide list of enabled hosts through which
// machines find each other, runs routines with its machine on the execution stack, and
// is disabled by the machine's loop guard. The kit's host component (LudomatFSM)
// derives from it and forwards the engine's lifecycle and frame messages to the machine.

#include <memory>
#include <vector>

#include "engine/player/IEnumerator.h"
#include "engine/scene/MonoBehaviour.h"

namespace ludomat {

class Fsm;

class FsmHost : public engine::MonoBehaviour {
 public:
  ~FsmHost() override;

  // The hosted machine; reading it binds the machine's owner to this host.
  std::shared_ptr<ludomat::Fsm> Fsm();
  // The hosted machine without touching its owner.
  ludomat::Fsm* FsmPtr() const noexcept { return fsm.get(); }
  const std::shared_ptr<ludomat::Fsm>& FsmShared() const noexcept { return fsm; }
  void SetFsm(std::shared_ptr<ludomat::Fsm> machine) { fsm = std::move(machine); }

  // The coroutine runner: the routine wrapped so that each of its steps runs with the
  // hosted machine on the execution stack. Actions start it through StartCoroutine.
  std::shared_ptr<engine::IEnumerator> DoCoroutine(std::shared_ptr<engine::IEnumerator> routine);

  // Every enabled host, in the order they were enabled (a host joins when it is enabled
  // and leaves when it is disabled or destroyed).
  static const std::vector<engine::Ref<FsmHost>>& FsmList() noexcept { return List(); }
  // Set when the application quits; state-exit log entries then take no snapshots.
  static inline bool ApplicationIsQuitting = false;
  // Set while a host's stored data is being read, when engine calls must be avoided.
  static inline bool Deserializing = false;
  // Forgets every host (test fixtures, engine reset).
  static void ResetStatics();

 protected:
  FsmHost() = default;
  FsmHost(const FsmHost& other) : engine::MonoBehaviour(other) {}

  // Joins the end of the enabled list (once) / leaves it.
  void AddToFsmList();
  void RemoveFromFsmList();

  // An engine reset sends no messages: the host leaves the enabled list here.
  void ReleaseForReset() override;

  // The hosted machine: the host component's scene data, which the host class registers
  // with its own fields.
  std::shared_ptr<ludomat::Fsm> fsm;

 private:
  static std::vector<engine::Ref<FsmHost>>& List() noexcept {
    static std::vector<engine::Ref<FsmHost>> list;
    return list;
  }
  // Whether the host is in the enabled list, so joining needs no search of it.
  bool listed_ = false;
};

// One routine run through a host: each step pushes the host's machine, advances the
// routine and pops again, also when the step ends the routine or throws.
class FsmHostCoroutine final : public engine::IEnumerator {
 public:
  FsmHostCoroutine(engine::Ref<FsmHost> host, std::shared_ptr<engine::IEnumerator> routine)
      : host_(std::move(host)), routine_(std::move(routine)) {}

  bool MoveNext() override;
  std::shared_ptr<engine::rt::Object> Current() const override { return current_; }

 private:
  std::shared_ptr<engine::rt::Object> current_;
  // 0 before the first step, 1 after a step that produced a value, -1 while stepping and
  // after the end.
  int state_ = 0;
  engine::Ref<FsmHost> host_;
  std::shared_ptr<engine::IEnumerator> routine_;
};

}  // namespace ludomat
