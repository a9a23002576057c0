#pragma once
// FsmEventTarget: where an event goes. Kinds (stored codes, they never change):
//   0 Self           the sending machine
//   1 GameObject     the machine of every enabled host on the object (optionally also on
//                    its descendants, optionally skipping the sender)
//   2 GameObjectFsm  the machine named fsmName on the object (every one for an empty name)
//   3 FsmComponent   the machine of the given host
//   4 BroadcastAll   the machine of every enabled host (optionally skipping the sender)
//   5 HostFsm        the sending sub-machine's host machine
//   6 SubFsms        every sub-machine of the sending machine
// Any other code sends nothing.

#include <cstdint>
#include <memory>

#include "core/FsmHostRef.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace ludomat {

class FsmHost;
class FsmOwnerRef;

enum class EventTargetKind : std::int32_t {
  Self = 0,
  GameObject = 1,
  GameObjectFsm = 2,
  FsmComponent = 3,
  BroadcastAll = 4,
  HostFsm = 5,
  SubFsms = 6,
};

class FsmEventTarget : public engine::rt::Object {
 public:
  // Registered fields, in this order.
  EventTargetKind target = EventTargetKind::Self;
  Var<FsmBool> excludeSelf;
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> fsmName;
  Var<FsmBool> sendToChildren;
  FsmHostRef fsmComponent;

  // Kind Self with fresh parameters.
  FsmEventTarget();
  explicit FsmEventTarget(EventTargetKind kind) : FsmEventTarget() { target = kind; }
  // Copies the kind; new copies of the variables and the owner reference; shares the host.
  FsmEventTarget(const FsmEventTarget& source);
  FsmEventTarget& operator=(const FsmEventTarget&) = delete;
  ~FsmEventTarget() override;

  // Fresh parameters: excludeSelf and sendToChildren new false bools, fsmName a new empty
  // text, no game object and no host; the kind stays.
  void ResetParameters();

  // The process-wide target of kind Self, created on first read.
  static const std::shared_ptr<FsmEventTarget>& Self();
  static void ResetStatics();

 private:
  static std::shared_ptr<FsmEventTarget>& SelfSlot();
};

}  // namespace ludomat
