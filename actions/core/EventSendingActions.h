#pragma once
// Event-sending actions: send a machine event at once, after a delay, every frame or in
// the next frame; pick it at random or in turn from the state's own transitions; send it
// to an explicit target, to a named machine on a game object or to every machine; drop
// the machine's pending delayed events; forward the events the state receives.
//
// Delays below one millisecond send at once; longer ones schedule a delayed event, and
// the action finishes once that event has been sent (see DelayedSend). Actions without a
// target parameter send to the machine's current event target.

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/foundation/DelayedSend.h"
#include "core/FsmEvent.h"
#include "core/FsmEventTarget.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// Sends `sendEvent` to `target`, at once or after `delay`; with everyFrame also at every
// update, never finishing.
class SendEvent final : public FsmStateAction {
 public:
  std::shared_ptr<FsmEventTarget> target = std::make_shared<FsmEventTarget>();
  std::shared_ptr<FsmEvent> sendEvent;
  Var<FsmFloat> delay = 0.0f;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  DelayedSend delayed_;
};

// As SendEvent, with the event given by name (registered when it is new); an empty name
// sends nothing.
class SendEventByName final : public FsmStateAction {
 public:
  std::shared_ptr<FsmEventTarget> target = std::make_shared<FsmEventTarget>();
  Var<FsmString> eventName = std::string();
  Var<FsmFloat> delay = 0.0f;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  DelayedSend delayed_;
};

// Sends an event by name to the machine named `fsmName` on a game object (the object's
// first machine for an empty name). A delayed send belongs to the receiving machine.
// Without a receiver it finishes at the next update, logging an error when
// requireReceiver is on.
class SendEventToFsm final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  Var<FsmString> eventName = std::string();
  Var<FsmFloat> delay = 0.0f;
  bool requireReceiver = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::GameObject> go_;
  DelayedSend delayed_;
};

// Sends one of `events`, picked at random with the parallel `weights`.
class SendRandomEvent final : public FsmStateAction {
 public:
  std::vector<std::shared_ptr<FsmEvent>> events = {nullptr, nullptr, nullptr};
  std::vector<Var<FsmFloat>> weights = {1.0f, 1.0f, 1.0f};
  Var<FsmFloat> delay = 0.0f;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  DelayedSend delayed_;
};

// Sends the event of the state's next transition at each entry, in the state's order,
// wrapping around.
class SendSequenceEvent final : public FsmStateAction {
 public:
  Var<FsmFloat> delay = 0.0f;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  DelayedSend delayed_;
  int eventIndex_ = 0;
};

// Sends the event of one of the state's transitions picked at random; with noRepeat the
// same transition is not picked twice in a row (when there is more than one).
class RandomEvent final : public FsmStateAction {
 public:
  Var<FsmFloat> delay = 0.0f;
  Var<FsmBool> noRepeat = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  DelayedSend delayed_;
  int randomEventIndex_ = 0;
  int lastEventIndex_ = -1;
};

// Sends `sendEvent` at the machine's first update after the state was entered, having
// finished first.
class NextFrameEvent final : public FsmStateAction {
 public:
  std::shared_ptr<FsmEvent> sendEvent;

  void Reset() override;
  void OnUpdate() override;
};

// Drops every delayed event of the machine that has not been sent yet.
class KillDelayedEvents final : public FsmStateAction {
 public:
  void OnEnter() override;
};

// Sends an event by name to the machines on `gameObject` (and its children), or, without
// an object, to the machines of all enabled host components.
class BroadcastEvent final : public FsmStateAction {
 public:
  Var<FsmString> eventName = std::string();
  Var<FsmGameObject> gameObject = std::make_shared<FsmGameObject>();
  Var<FsmBool> sendToChildren = false;
  Var<FsmBool> excludeSelf = false;

  void Reset() override;
  void OnEnter() override;
};

// Forwards the listed events the machine receives to `forwardTo`; with eatEvents the
// state's own transitions for them are not tried. Never finishes.
class ForwardEvent final : public FsmStateAction {
 public:
  std::shared_ptr<FsmEventTarget> forwardTo = std::make_shared<FsmEventTarget>(EventTargetKind::FsmComponent);
  std::vector<std::shared_ptr<FsmEvent>> eventsToForward;
  bool eatEvents = true;

  void Reset() override;
  bool Event(const std::shared_ptr<FsmEvent>& fsmEvent) override;

 private:
  // Set while the action's own forward is being sent: a target that leads back to this
  // machine hands the event to it again, which is not forwarded a second time.
  bool forwarding_ = false;
};

// Forwards every event the machine receives, but those in `exceptThese` (FINISHED by
// default), to `forwardTo`. Never finishes.
class ForwardAllEvents final : public FsmStateAction {
 public:
  std::shared_ptr<FsmEventTarget> forwardTo = std::make_shared<FsmEventTarget>(EventTargetKind::FsmComponent);
  std::vector<std::shared_ptr<FsmEvent>> exceptThese;
  bool eatEvents = true;

  // The except list holds the registry's FINISHED event.
  ForwardAllEvents();

  void Reset() override;
  bool Event(const std::shared_ptr<FsmEvent>& fsmEvent) override;

 private:
  // As ForwardEvent's: no second forward of an event that comes back while it is sent.
  bool forwarding_ = false;
};

// Registers the family under Ludomat.Actions in the registry's current module.
void RegisterEventSendingActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
