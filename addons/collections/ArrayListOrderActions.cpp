/*
 * Rearranges the items of an array list, stores or restores its snapshot, or sends an event to the
 * objects it holds. Every action does its work once in OnEnter: SetUpFrom finds the target,
 * IsProxyValid confirms it, the operation runs, and Finish ends the action. Reversing, sorting and
 * shuffling change the list in place, the snapshot actions leave the work to the proxy, and the
 * broadcast only reads the list.
 */
#include "addons/collections/ArrayListOrderActions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "addons/collections/CollectionActionTypes.h"
#include "core/Fsm.h"
#include "engine/math/Random.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "engine/scene/GameObject.h"

namespace ludomat::collections {

namespace rt = engine::rt;

void ArrayListReverse::Reset() { ResetTarget(*this); }
void ArrayListReverse::OnEnter() {
  // The order of the conditions matters: the proxy is checked only after a successful set-up, and
  // List() is called only when both have passed.
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) List().Reverse();
  Finish();
}

void ArrayListSort::Reset() { ResetTarget(*this); }
void ArrayListSort::OnEnter() {
  // Nothing is caught here, so an error raised while comparing items leaves the hook before Finish
  // is reached.
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) List().Sort();
  Finish();
}

void ArrayListShuffle::Reset() {
  ResetTarget(*this);
  startIndex = 0;
  shufflingRange = 0;
}
void ArrayListShuffle::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    rt::ArrayList& list = List();
    // This is -1 for an empty list. The end of the span is then -1 as well and the start is 0 or
    // -1, so the loop below does not run.
    const std::int32_t last = list.Count() - 1;
    // A start below 1 means the first item, and one past the end is pulled back to the last item,
    // which leaves nothing to shuffle.
    const std::int32_t start = ValueOf(startIndex) < 1 ? 0 : std::min(ValueOf(startIndex), last);
    std::int32_t end = last;
    // The end is inclusive. In a list of 10, start 2 with range 3 gives end 5, so the four items 2
    // to 5 take part; range 20 is cut to end 9. The sum is made in 64 bits because start plus a
    // very large range would overflow 32 bits.
    if (ValueOf(shufflingRange) > 0)
      end = static_cast<std::int32_t>(
          std::min<std::int64_t>(list.Count() - 1, static_cast<std::int64_t>(start) + ValueOf(shufflingRange)));
    engine::Debug::Log(rt::FormatInt32(start));
    engine::Debug::Log(rt::FormatInt32(end));
    // The upper bound i + 1 lets an item be swapped with itself, that is, stay where it is, which
    // a fair shuffle needs. For the span 2 to 5, i = 5 draws from 2 to 5, i = 4 from 2 to 4 and i
    // = 3 from 2 to 3; item 2 is then settled. Items outside the span do not move.
    for (std::int32_t i = end; i > start; --i) list.Swap(i, engine::Random::Range(start, i + 1));
  }
  Finish();
}

void ArrayListTakeSnapShot::Reset() { ResetTarget(*this); }
void ArrayListTakeSnapShot::OnEnter() {
  // The action stores nothing itself; the snapshot belongs to the proxy, which is also where the
  // revert action asks for it.
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) proxy->TakeSnapShot();
  Finish();
}

void ArrayListRevertToSnapShot::Reset() { ResetTarget(*this); }
void ArrayListRevertToSnapShot::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) proxy->RevertToSnapShot();
  Finish();
}

void ArrayListSendEventToGameObjects::Reset() {
  eventTarget = std::make_shared<FsmEventTarget>(EventTargetKind::BroadcastAll);
  ResetTarget(*this);
  sendEvent.reset();
  excludeSelf = false;
  sendToChildren = false;
}
void ArrayListSendEventToGameObjects::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    // A copy: receivers run at once and may change the list.
    const std::vector<rt::Box> items = List().Items();
    for (const rt::Box& item : items) {
      // A none item leaves the target unset and still goes through the sending code below. Any
      // other item must yield a game object: a number or text is passed on as a null pointer, so
      // it fails the same isSet test as an object of the wrong type.
      engine::Ref<engine::GameObject> target;
      if (!item.IsNone()) {
        target = engine::Ref<engine::GameObject>::From(item.Kind() == rt::BoxKind::Object ? item.AsObject() : nullptr);
        if (!target.isSet()) throw rt::InvalidCastException("Specified cast is not valid.");
      }
      // Each item gets a target of its own, so preparing the next one cannot alter a target
      // already handed over. Both flags are read again for each item, so a change made by a
      // receiver counts for the items after it.
      const auto to = std::make_shared<FsmEventTarget>(EventTargetKind::GameObject);
      to->excludeSelf = ValueOf(excludeSelf);
      to->gameObject = std::make_shared<FsmOwnerRef>();
      to->gameObject->OwnerOption = 1;
      to->gameObject->GameObject = target;
      to->sendToChildren = ValueOf(sendToChildren);
      // Without a machine or an event nothing is sent, but the loop still checks the kind of every
      // item.
      if (Fsm != nullptr && sendEvent) Fsm->Event(to, sendEvent);
    }
  }
  Finish();
}

// Each registered name is spelled out as a string, separate from the class name, so the two have
// to be kept in step by hand.
void RegisterArrayListOrderActions(rt::TypeRegistry& reg) {
  ArrayListActionType<ArrayListReverse, ArrayListActions>(
      reg, "ArrayListReverse", "Reverses the sequence of elements in a Ludomat ArrayList Proxy component");
  ArrayListActionType<ArrayListSort, ArrayListActions>(
      reg, "ArrayListSort", "Sorts the sequence of elements in a Ludomat ArrayList Proxy component");
  ArrayListActionType<ArrayListShuffle, ArrayListActions>(
      reg, "ArrayListShuffle", "Shuffle elements from an ArrayList Proxy component",
      "The gameObject with the Ludomat ArrayList Proxy component to shuffle",
      "Author defined Reference of the Ludomat ArrayList Proxy component to copy from ( necessary if several "
      "component coexists on the same GameObject")
      .field("startIndex", &ArrayListShuffle::startIndex,
             Tip("Optional start Index for the shuffling. Leave it to 0 for no effect"))
      .field("shufflingRange", &ArrayListShuffle::shufflingRange,
             Tip("Optional range for the shuffling, starting at the start index if greater than 0. Leave it to 0 for "
                 "no effect, that is will shuffle the whole array"));
  ArrayListActionType<ArrayListTakeSnapShot, ArrayListActions>(
      reg, "ArrayListTakeSnapShot",
      "Takes a Ludomat ArrayList Proxy component snapshot, use action ArrayListRevertToSnapShot was used. A Snapshot "
      "is taken by default at the beginning for the prefill data");
  ArrayListActionType<ArrayListRevertToSnapShot, ArrayListActions>(
      reg, "ArrayListRevertToSnapShot",
      "Revert a Ludomat ArrayList Proxy component to the prefill data, either defined at runtime or when the action "
      "ArrayListTakeSnapShot was used. ");
  // Uses the general ActionType helper and lists every field itself, which lets eventTarget come
  // before gameObject and reference.
  ActionType<ArrayListSendEventToGameObjects, ArrayListActions>(reg, "ArrayListSendEventToGameObjects",
                                                                texts::kArrayListCategory,
                                                                "Send event to all the GameObjects within an arrayList.")
      .field("eventTarget", &ArrayListSendEventToGameObjects::eventTarget, Section(texts::kSetUpSection))
      .field("gameObject", &ArrayListSendEventToGameObjects::gameObject, Tip(texts::kArrayListGameObjectTip))
      .field("reference", &ArrayListSendEventToGameObjects::reference,
             Tip("Author defined Reference of the Ludomat ArrayList Proxy component ( necessary if several component "
                 "coexists on the same GameObject"))
      .field("sendEvent", &ArrayListSendEventToGameObjects::sendEvent,
             Tip("The event to send. NOTE: Events must be marked Global to send between FSMs."))
      .field("excludeSelf", &ArrayListSendEventToGameObjects::excludeSelf)
      .field("sendToChildren", &ArrayListSendEventToGameObjects::sendToChildren);
}

}  // namespace ludomat::collections
