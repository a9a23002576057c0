/*
 * Four small state actions and the function that registers them with the type registry. Three do
 * their work on entry and call Finish themselves: one when a summed frame time reaches its limit,
 * the other two before OnEnter returns. The fourth polls a key on every update and has no Finish
 * call. Optional parameters are tested before use on entry, so an unset one skips its part of the
 * work.
 */
#include "app/ExampleActions.h"

#include <string>

#include "core/FrameTime.h"
#include "core/Fsm.h"
#include "engine/player/Debug.h"
#include "engine/player/Input.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::examples {

namespace {
constexpr const char* kExamplesCategory = "Examples";
}  // namespace

void Wait::OnEnter() {
  // Entering the state again starts a new wait, so the sum of the last visit must not carry over.
  elapsed_ = 0.0;
  // A missing time, zero or a negative one ends the wait on entry, without waiting for an update.
  if (!time || time->Value <= 0.0f) Finish();
}

void Wait::OnUpdate() {
  // Frame times add up in double and reach the time within the frame-time tolerance.
  elapsed_ += engine::Time::deltaTime();
  // The time is read anew on each update, so a value changed during the wait moves its end: 1.0
  // raised to 2.0 halfway through finishes at about 2 seconds.
  if (FrameSumReached(elapsed_, time->Value)) Finish();
}

void Say::OnEnter() {
  // A missing owner, machine or text becomes an empty string; the line is still written with its
  // separators.
  const std::string owner = Owner.isSet() ? Owner->name() : std::string();
  const std::string machine = Fsm != nullptr ? Fsm->Name : std::string();
  engine::Debug::Log(owner + ": " + machine + ": " + (text ? text->ValueOrEmpty() : std::string()));
  if (sendEvent && Fsm != nullptr) {
    // An action whose target was cleared sends to its own machine.
    const auto& to = target ? target : Fsm::SelfTarget();
    const float seconds = delay ? delay->Value : 0.0f;
    // Only a delay above zero is scheduled; zero, a negative value or no delay sends within this
    // call, before Finish.
    if (seconds > 0.0f) Fsm->DelayedEvent(to, sendEvent, seconds);
    else Fsm->Event(to, sendEvent);
  }
  Finish();
}

void Add::OnEnter() {
  // The int and float halves are independent: a half whose variable is unset or None is skipped,
  // and the other still adds.
  if (intVariable && !intVariable->IsNone() && addInt) intVariable->Value += addInt->Value;
  if (floatVariable && !floatVariable->IsNone() && addFloat) floatVariable->Value += addFloat->Value;
  Finish();
}

void KeyDown::OnUpdate() {
  if (!key || !sendEvent || Fsm == nullptr) return;
  const auto code = engine::KeyCodeFromName(key->ValueOrEmpty());
  // A name that matches no key sends nothing. The lookup runs on each update, so a changed key
  // name counts from the next one.
  if (code && engine::Input::GetKeyDown(*code)) Fsm->Event(sendEvent);
}

void RegisterExampleActions(engine::rt::TypeRegistry& reg) {
  // Builds a separate category attribute for each type registered below.
  const auto category = [] { return ActionCategoryAttribute(std::string(kExamplesCategory)); };
  reg.type<Wait>("Ludomat.Examples", "Wait")
      .base<FsmStateAction>()
      .attributes(category(), ParamTooltipAttribute("Finishes after a time; the state's FINISHED follows."))
      .field("time", &Wait::time, ParamTooltipAttribute("Seconds of scaled time to wait."));
  reg.type<Say>("Ludomat.Examples", "Say")
      .base<FsmStateAction>()
      .attributes(category(), ParamTooltipAttribute("Writes \"<object>: <machine>: <text>\" to the engine log, "
                                                    "then may send an event, and finishes."))
      .field("text", &Say::text, ParamTooltipAttribute("The text to write."))
      .field("sendEvent", &Say::sendEvent, ParamTooltipAttribute("An event to send after writing; none sends nothing."))
      .field("target", &Say::target, ParamTooltipAttribute("Where the event goes."))
      .field("delay", &Say::delay, ParamTooltipAttribute("Seconds before the event is sent; 0 sends it at once."));
  reg.type<Add>("Ludomat.Examples", "Add")
      .base<FsmStateAction>()
      .attributes(category(), ParamTooltipAttribute("Adds to an int and a float variable, then finishes."))
      .field("intVariable", &Add::intVariable, ParamTooltipAttribute("The int variable to add to."))
      .field("addInt", &Add::addInt, ParamTooltipAttribute("What to add to it."))
      .field("floatVariable", &Add::floatVariable, ParamTooltipAttribute("The float variable to add to."))
      .field("addFloat", &Add::addFloat, ParamTooltipAttribute("What to add to it."));
  reg.type<KeyDown>("Ludomat.Examples", "KeyDown")
      .base<FsmStateAction>()
      .attributes(category(), ParamTooltipAttribute("Sends an event on the frame a key goes down."))
      .field("key", &KeyDown::key, ParamTooltipAttribute("A key code (\"LeftShift\") or key name (\"space\", \"a\")."))
      .field("sendEvent", &KeyDown::sendEvent, ParamTooltipAttribute("The event to send."));
}

}  // namespace ludomat::examples
