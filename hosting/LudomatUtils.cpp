// LudomatUtils: events, machines, list searches, paths. The value conversions are in
// LudomatUtilsValues.cpp, the tagged text codec in LudomatUtilsText.cpp.

#include "hosting/LudomatUtils.h"

#include <algorithm>
#include <string>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmEventData.h"
#include "core/FsmEventTarget.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmState.h"
#include "core/FsmTransition.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/KitUtilTexts.h"
#include "hosting/LudomatFSM.h"

namespace ludomat {

namespace rt = engine::rt;

// ---- global events --------------------------------------------------------------------

std::shared_ptr<FsmEvent> LudomatUtils::GetGlobalEvent(std::string_view eventName) {
  if (FsmEvent::IsEventGlobal(eventName)) return nullptr;
  std::shared_ptr<FsmEvent> fsmEvent = FsmEvent::Create(eventName);
  // The flag is set before the registry search below, so the event is already global when it is
  // appended there.
  fsmEvent->setIsGlobal(true);
  // Appended also when the registry held another event of that name; the new event is
  // listed once (Create registered it when the name was new).
  const auto& list = FsmEvent::EventList();
  // The search compares shared pointers, not names, so a different event with the same name does
  // not count as this one and does not stop the append.
  if (std::find(list.begin(), list.end(), fsmEvent) == list.end()) FsmEvent::AddFsmEvent(fsmEvent);
  return fsmEvent;
}

std::shared_ptr<FsmEvent> LudomatUtils::CreateGlobalEvent(std::string_view eventName) {
  bool existed = false;
  return CreateGlobalEvent(eventName, existed);
}

std::shared_ptr<FsmEvent> LudomatUtils::CreateGlobalEvent(std::string_view eventName, bool& existed) {
  std::shared_ptr<FsmEvent> fsmEvent = FsmEvent::GetFsmEvent(eventName);
  existed = FsmEvent::EventExists(eventName);
  if (fsmEvent && fsmEvent->IsGlobal()) fsmEvent->setIsGlobal(true);
  return fsmEvent;
}

// ---- sending --------------------------------------------------------------------------

void LudomatUtils::SendEventToGameObject(const engine::Ref<LudomatFSM>& sender,
                                         const engine::Ref<engine::GameObject>& gameObject,
                                         std::string_view eventName, bool includeChildren,
                                         const FsmEventData* eventData) {
  // The contents are assigned into the shared event data object, and the pointer to it stays the
  // same. With a null eventData, whatever an earlier send left there remains current.
  if (eventData != nullptr) *Fsm::EventData = *eventData;
  if (!sender) return;
  // The local shared pointer keeps the machine alive until Event returns, even if the host lets go
  // of it while the event is handled.
  const std::shared_ptr<Fsm> fsm = sender->Fsm();
  if (!fsm) return;
  auto target = std::make_shared<FsmEventTarget>(EventTargetKind::GameObject);
  // A sender that sits on the target object is not left out: its own machine gets the event like
  // the others there.
  target->excludeSelf = false;
  target->sendToChildren = includeChildren;
  target->gameObject = std::make_shared<FsmOwnerRef>();
  target->gameObject->OwnerOption = 1;
  target->gameObject->GameObject = FsmGameObject::FromRaw(gameObject);
  fsm->Event(target, eventName);
}

// ---- implements-event tests -----------------------------------------------------------

namespace {

// Null entries in the list are skipped, and an empty list gives false. Names must match exactly,
// including case.
bool TransitionsUse(const Fsm::TransitionList& transitions, std::string_view eventName) {
  return std::any_of(transitions.begin(), transitions.end(),
                     [&](const auto& transition) { return transition && transition->EventName() == eventName; });
}

// Global transitions first, then each state's, in order.
bool HostImplements(const LudomatFSM& host, std::string_view eventName) {
  // Tested before the transition and state accessors are used on the host. Callers must have
  // refused an empty event name already, because here it would match a transition whose EventName
  // is empty.
  if (host.FsmPtr() == nullptr) return false;
  if (TransitionsUse(host.FsmGlobalTransitions(), eventName)) return true;
  for (const auto& state : host.FsmStates())
    if (state && TransitionsUse(state->Transitions, eventName)) return true;
  return false;
}

}  // namespace

bool LudomatUtils::DoesFsmImplementEvent(const engine::Ref<LudomatFSM>& fsm, std::string_view eventName) {
  // The order matters: the reference is tested before it is dereferenced, and an empty name never
  // reaches the transition search.
  return fsm && !eventName.empty() && HostImplements(*fsm, eventName);
}

bool LudomatUtils::DoesGameObjectImplementEvent(const engine::Ref<engine::GameObject>& gameObject,
                                                std::string_view eventName) {
  if (!gameObject || eventName.empty()) return false;
  // One implementing host is enough, so the loop stops at the first. An object without hosts gives
  // false.
  for (const auto& host : gameObject->GetComponents<LudomatFSM>())
    if (DoesFsmImplementEvent(host, eventName)) return true;
  return false;
}

bool LudomatUtils::DoesGameObjectFsmImplementEvent(const engine::Ref<engine::GameObject>& gameObject,
                                                   std::string_view fsmName, std::string_view eventName) {
  if (!gameObject || eventName.empty() || fsmName.empty()) return false;
  // Several hosts may carry the same machine name. The loop goes on past a namesake that lacks the
  // event, so a later one can still give true, whereas FindFsmByName settles for the first
  // namesake.
  for (const auto& host : gameObject->GetComponents<LudomatFSM>())
    if (host->FsmName() == fsmName && DoesFsmImplementEvent(host, eventName)) return true;
  return false;
}

bool LudomatUtils::DoesTargetImplementEvent(const FsmEventTarget& target, std::string_view eventName) {
  // The object a target's owner reference holds, whatever its option.
  const auto targetObject = [&]() -> engine::Ref<engine::GameObject> {
    // Either missing link gives an empty reference, which the game object tests below turn into
    // false.
    if (!target.gameObject || !target.gameObject->GameObject) return {};
    return target.gameObject->GameObject->Value;
  };
  switch (target.target) {
    // No sending machine is passed in, so targets that are relative to one (Self, HostFsm,
    // SubFsms) cannot be resolved here. They log an error, and their false means "not answered"
    // rather than "no transition uses the name".
    case EventTargetKind::Self:
      engine::Debug::LogError(std::string(texts::kImplementsSelfTarget));
      return false;
    case EventTargetKind::GameObject: return DoesGameObjectImplementEvent(targetObject(), eventName);
    case EventTargetKind::GameObjectFsm: {
      // Both the variable and the text in it may be absent. Either case becomes an empty name,
      // which DoesGameObjectFsmImplementEvent answers with false.
      const std::string fsmName =
          target.fsmName && target.fsmName->Value ? *target.fsmName->Value : std::string();
      return DoesGameObjectFsmImplementEvent(targetObject(), fsmName, eventName);
    }
    case EventTargetKind::FsmComponent: {
      // The cast gives null both for an absent component and for one of another class, so a single
      // null test covers the two.
      auto* host = dynamic_cast<LudomatFSM*>(target.fsmComponent.existing());
      return host != nullptr && !eventName.empty() && HostImplements(*host, eventName);
    }
    // No transitions are examined for a broadcast: a name on the global list gives true even if no
    // machine reacts to it.
    case EventTargetKind::BroadcastAll: return FsmEvent::IsEventGlobal(eventName);
    case EventTargetKind::HostFsm:
      engine::Debug::LogError(std::string(texts::kImplementsHostTarget));
      return false;
    case EventTargetKind::SubFsms:
      engine::Debug::LogError(std::string(texts::kImplementsSubFsmsTarget));
      return false;
  }
  // Reached only when the target holds a value that no case above lists.
  return false;
}

engine::Ref<LudomatFSM> LudomatUtils::FindFsmByName(const engine::Ref<engine::GameObject>& gameObject,
                                                    std::string_view fsmName) {
  if (!gameObject || fsmName.empty()) return {};
  // Hosts without a machine are passed over before their name is read, so a returned host had a
  // machine at this moment.
  for (const auto& host : gameObject->GetComponents<LudomatFSM>())
    if (host->FsmPtr() != nullptr && host->FsmName() == fsmName) return host;
  return {};
}

// ---- list searches --------------------------------------------------------------------

namespace {

[[noreturn]] void RangeFailure(std::string_view message, std::string_view argument) {
  throw rt::ParamArgumentException(std::string(message), std::string(argument));
}

// None is settled first, so Equals is never called on a none element. The element's equality is
// asked, with the item as its argument.
bool Matches(const rt::Box& element, const rt::Box& item) {
  if (item.IsNone()) return element.IsNone();
  return !element.IsNone() && element.Equals(item);
}

// Signed on purpose: compared with an unsigned size, a negative start index would turn into a huge
// number and the range checks would misjudge it.
int Count(std::span<const rt::Box> list) { return static_cast<int>(list.size()); }

}  // namespace

int LudomatUtils::IndexOf(std::span<const rt::Box> list, const rt::Box& item) {
  return IndexOf(list, item, 0, Count(list));
}

int LudomatUtils::IndexOf(std::span<const rt::Box> list, const rt::Box& item, int startIndex) {
  // A start equal to the size passes here. With 3 elements and start 3 the count becomes 0, and
  // the next overload refuses the start; an empty list with start 0 gives -1.
  if (Count(list) < startIndex) RangeFailure(texts::kSearchStartOutOfRange, texts::kSearchStartName);
  return IndexOf(list, item, startIndex, Count(list) - startIndex);
}

int LudomatUtils::IndexOf(std::span<const rt::Box> list, const rt::Box& item, int startIndex, int count) {
  if (list.empty()) return -1;
  if (startIndex < 0 || startIndex >= Count(list)) RangeFailure(texts::kSearchStartOutOfRange, texts::kSearchStartName);
  // Subtracting avoids the overflow that startIndex + count could cause. With 5 elements and start
  // 3, count 2 passes (5 - 2 = 3) and count 3 fails (2 < 3).
  if (count < 0 || Count(list) - count < startIndex)
    RangeFailure(texts::kSearchCountOutOfRange, texts::kSearchCountName);
  for (int i = startIndex; i < startIndex + count; ++i)
    if (Matches(list[static_cast<std::size_t>(i)], item)) return i;
  return -1;
}

int LudomatUtils::IndexOf(std::span<const rt::Box> list, const rt::Box& item, ValueRules rules) {
  return IndexOf(list, item, 0, Count(list), rules);
}

int LudomatUtils::IndexOf(std::span<const rt::Box> list, const rt::Box& item, int startIndex, ValueRules rules) {
  // An empty list has no start that passes this test, so under Converting rules it falls through
  // to the failure below instead of giving -1.
  if (rules == ValueRules::Converting && startIndex >= 0 && startIndex < Count(list))
    return IndexOf(list, item, startIndex, Count(list) - startIndex, rules);
  if (rules == ValueRules::Converting) RangeFailure(texts::kSearchStartOutOfRange, texts::kSearchStartName);
  return IndexOf(list, item, startIndex);
}

int LudomatUtils::IndexOf(std::span<const rt::Box> list, const rt::Box& item, int startIndex, int count,
                          ValueRules rules) {
  // The range is checked before the list is looked at: an empty list has no valid start.
  if (rules == ValueRules::Converting && list.empty())
    RangeFailure(texts::kSearchStartOutOfRange, texts::kSearchStartName);
  // For a list with elements both rule sets share the same range checks and matching.
  return IndexOf(list, item, startIndex, count);
}

int LudomatUtils::LastIndexOf(std::span<const rt::Box> list, const rt::Box& item) {
  // An empty list passes start -1 and count 0, which is fine because LastIndexOfInRange returns -1
  // before it checks the range.
  return LastIndexOfInRange(list, item, Count(list) - 1, Count(list));
}

int LudomatUtils::LastIndexOfFrom(std::span<const rt::Box> list, const rt::Box& item, int startIndex) {
  // startIndex + 1 without overflow: a start that large fails the range check anyway.
  const int count = startIndex < Count(list) ? startIndex + 1 : startIndex;
  return LastIndexOfInRange(list, item, startIndex, count);
}

int LudomatUtils::LastIndexOfInRange(std::span<const rt::Box> list, const rt::Box& item, int startIndex, int count) {
  if (list.empty()) return -1;
  if (startIndex < 0 || startIndex >= Count(list)) RangeFailure(texts::kSearchStartOutOfRange, texts::kSearchStartName);
  // The range runs backwards from startIndex and may not pass index 0. With start 3, count 4
  // covers 3 down to 0 (3 - 4 + 1 = 0), while count 5 gives -1 and fails.
  if (count < 0 || startIndex - count + 1 < 0) RangeFailure(texts::kSearchCountOutOfRange, texts::kSearchCountName);
  for (int i = startIndex; i > startIndex - count; --i)
    if (Matches(list[static_cast<std::size_t>(i)], item)) return i;
  return -1;
}

// ---- paths and arrays -----------------------------------------------------------------

std::string LudomatUtils::GetFullPath(const engine::Transform& transform) {
  // The recursion climbs to the root first and names are appended on the way back. A root starts
  // from an empty text, so its own path is "/Root".
  const engine::Ref<engine::Transform> parent = transform.parent();
  std::string path = parent ? GetFullPath(*parent) : std::string();
  path += texts::kPathSeparator;
  path += transform.name();
  return path;
}

// The component must have a transform, since the result is dereferenced directly.
std::string LudomatUtils::GetFullPath(const engine::Component& component) { return GetFullPath(*component.transform()); }

bool LudomatUtils::IntArrayContains(const std::vector<int>* array, int value) {
  return array != nullptr && std::find(array->begin(), array->end(), value) != array->end();
}

}  // namespace ludomat
