/*
 * Builds a hash table from parallel key and value lists at wake-up and keeps a second table to
 * return to. Awake creates the table first, because PreFill and TakeSnapShot throw without one,
 * and takes the snapshot last so that it includes the prefilled pairs.
 */
#include "addons/collections/LudomatHashTableProxy.h"

#include <string>
#include <vector>

#include "addons/collections/CollectionTexts.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"

namespace ludomat::collections {

namespace rt = engine::rt;

LudomatHashTableProxy::LudomatHashTableProxy() = default;
LudomatHashTableProxy::~LudomatHashTableProxy() = default;

void LudomatHashTableProxy::Awake() {
  hashTable = std::make_shared<rt::Hashtable>();
  PreFill();
  TakeSnapShot();
}

void LudomatHashTableProxy::PreFill() {
  if (!hashTable) throw rt::NullReferenceException(std::string(texts::kNoCollectionYet));
  const std::optional<std::vector<rt::Box>> items = PrefillItems();
  if (!items) return;
  // The keys drive the loop: with 2 keys and 3 items the third item is ignored, and with 3 keys
  // and 2 items two pairs are set before the error is logged.
  for (std::size_t i = 0; i < prefillKeys.size(); ++i) {
    if (i >= items->size()) {
      // Reported, and the wake-up goes on to take its snapshot.
      engine::Debug::LogError(std::string(texts::kPrefillShortLead) + std::to_string(prefillKeys.size()) +
                              std::string(texts::kPrefillShortKeys) + std::to_string(items->size()) +
                              std::string(texts::kPrefillShortValues));
      return;
    }
    hashTable->Set(rt::Box(prefillKeys[i]), (*items)[i]);
  }
}

void LudomatHashTableProxy::TakeSnapShot() {
  snapshot = std::make_shared<rt::Hashtable>();
  if (!hashTable) throw rt::NullReferenceException(std::string(texts::kNoCollectionYet));
  for (const auto& [key, value] : hashTable->Entries()) snapshot->Set(key, value);
}

void LudomatHashTableProxy::RevertToSnapShot() {
  hashTable = std::make_shared<rt::Hashtable>();
  if (!snapshot) throw rt::NullReferenceException(std::string(texts::kNoCollectionYet));
  // Pairs are copied into the new table, so later changes to it do not reach the snapshot. A
  // holder of the previous table keeps the old object.
  for (const auto& [key, value] : snapshot->Entries()) hashTable->Set(key, value);
}

void LudomatHashTableProxy::NotifySetAt(std::int32_t index) {
  DispatchEvent(setEventName, rt::Box(index), TypeWord(VariableType::Int));
}

}  // namespace ludomat::collections
