#pragma once
// LudomatHashTableProxy: owns one hash table (boxed keys to boxed values, in insertion
// order), filled at wake-up by pairing prefillKeys with the selected typed list, with a
// snapshot to revert to. The hash-table actions change the table directly; nothing of it
// is ever announced except through NotifySetAt.

#include <cstdint>
#include <memory>

#include "addons/collections/LudomatCollectionProxy.h"
#include "engine/runtime/Collections.h"

namespace ludomat::collections {

class LudomatHashTableProxy final : public LudomatCollectionProxy {
 public:
  std::shared_ptr<engine::rt::Hashtable> hashTable;
  std::shared_ptr<engine::rt::Hashtable> snapshot;

  LudomatHashTableProxy();
  ~LudomatHashTableProxy() override;

  void Awake() override;

  const std::shared_ptr<engine::rt::Hashtable>& GetHashTable() const noexcept { return hashTable; }
  bool IsCollectionDefined() const noexcept { return hashTable != nullptr; }
  // Key i takes item i of the selected list (a repeated key keeps its last value). A list
  // shorter than the keys stops the fill at the first key without a value, with an
  // engine-log error; the pairs before it stay.
  void PreFill();
  void TakeSnapShot();
  void RevertToSnapShot();
  void NotifySetAt(std::int32_t index);
};

}  // namespace ludomat::collections
