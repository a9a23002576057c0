#include "app/ExampleActions.h"

#include <string>

#include "core/Fsm.h"
#include "engine/player/Debug.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ludomat::examples {

void Wait::OnEnter() {
  elapsed_ = 0.0f;
  if (!time || time->Value <= 0.0f) Finish();
}

void Wait::OnUpdate() {
  elapsed_ += engine::Time::deltaTime();
  if (elapsed_ >= time->Value) Finish();
}

void Say::OnEnter() {
  const std::string owner = Owner.isSet() ? Owner->name() : std::string();
  const std::string machine = Fsm != nullptr ? Fsm->Name : std::string();
  engine::Debug::Log(owner + ": " + machine + ": " + (text ? text->ValueOrEmpty() : std::string()));
  if (sendEvent && Fsm != nullptr) {
    const auto& to = target ? target : Fsm::SelfTarget();
    const float seconds = delay ? delay->Value : 0.0f;
    if (seconds > 0.0f) Fsm->DelayedEvent(to, sendEvent, seconds);
    else Fsm->Event(to, sendEvent);
  }
  Finish();
}

void RegisterExampleActions(engine::rt::TypeRegistry& reg) {
  reg.type<Wait>("Ludomat.Examples", "Wait").base<FsmStateAction>().field("time", &Wait::time);
  reg.type<Say>("Ludomat.Examples", "Say")
      .base<FsmStateAction>()
      .field("text", &Say::text)
      .field("sendEvent", &Say::sendEvent)
      .field("target", &Say::target)
      .field("delay", &Say::delay);
}

}  // namespace ludomat::examples
