/*
 * Keeps a live list and a snapshot of it; Awake must create the list, prefill it and then copy it,
 * in that order. Add, Set and Remove change the list first and broadcast afterwards, so machines
 * reacting to the event already see the new contents. PreFill, AddAll and RevertToSnapShot
 * announce nothing.
 */
#include "addons/collections/LudomatArrayListProxy.h"

#include <utility>
#include <vector>

#include "addons/collections/CollectionTexts.h"
#include "engine/runtime/Exceptions.h"

namespace ludomat::collections {

namespace rt = engine::rt;

LudomatArrayListProxy::LudomatArrayListProxy() = default;
LudomatArrayListProxy::~LudomatArrayListProxy() = default;

rt::ArrayList& LudomatArrayListProxy::List() const {
  if (!arrayList) throw rt::NullReferenceException(std::string(texts::kNoCollectionYet));
  return *arrayList;
}

void LudomatArrayListProxy::Awake() {
  arrayList = std::make_shared<rt::ArrayList>();
  PreFill();
  TakeSnapShot();
}

void LudomatArrayListProxy::PreFill() {
  // Prefill items go in front of what the list holds: items 1, 2 into a list with 9 give 1, 2, 9.
  // A second call inserts them again.
  if (std::optional<std::vector<rt::Box>> items = PrefillItems()) List().InsertRange(0, *items);
}

void LudomatArrayListProxy::TakeSnapShot() {
  snapshot = std::make_shared<rt::ArrayList>();
  snapshot->AddRange(List().Items());
}

void LudomatArrayListProxy::RevertToSnapShot() {
  arrayList = std::make_shared<rt::ArrayList>();
  if (!snapshot) throw rt::ArgumentNullException("Value cannot be null. Parameter name: c");
  // The items are copied rather than the snapshot being shared, so later changes to the live list
  // leave it usable for another revert.
  arrayList->AddRange(snapshot->Items());
}

void LudomatArrayListProxy::Add(const rt::Box& value, const std::optional<std::string>& typeWord, bool silent) {
  List().Add(value);
  if (!silent) DispatchEvent(addEventName, value, typeWord);
}

void LudomatArrayListProxy::Set(std::int32_t index, const rt::Box& value, const std::optional<std::string>&) {
  List().Set(index, value);
  NotifySetAt(index);
}

bool LudomatArrayListProxy::Remove(const rt::Box& value, const std::optional<std::string>& typeWord, bool silent) {
  if (!List().Remove(value)) return false;
  if (!silent) DispatchEvent(removeEventName, value, typeWord);
  return true;
}

std::int32_t LudomatArrayListProxy::AddAll(std::span<const rt::Box> items) {
  List().AddRange(items);
  return List().Count();
}

void LudomatArrayListProxy::NotifySetAt(std::int32_t index) {
  DispatchEvent(setEventName, rt::Box(index), TypeWord(VariableType::Int));
}

}  // namespace ludomat::collections
