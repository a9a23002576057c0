#pragma once
// LudomatArrayListProxy: owns one array list of boxed values, filled from the prefill
// list at wake-up, with a snapshot to revert to. Add, Set and Remove go through the proxy
// so it can announce them (DispatchEvent); Set announces the index, not the item. The
// list and the snapshot are none until the proxy wakes; using them before raises the
// runtime's null-reference error. A revert puts a fresh copy of the snapshot in place:
// holders of the previous list keep the old object.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "addons/collections/LudomatCollectionProxy.h"
#include "engine/runtime/Collections.h"

namespace ludomat::collections {

class LudomatArrayListProxy final : public LudomatCollectionProxy {
 public:
  std::shared_ptr<engine::rt::ArrayList> arrayList;
  std::shared_ptr<engine::rt::ArrayList> snapshot;

  LudomatArrayListProxy();
  ~LudomatArrayListProxy() override;

  void Awake() override;

  const std::shared_ptr<engine::rt::ArrayList>& GetArrayList() const noexcept { return arrayList; }
  bool IsCollectionDefined() const noexcept { return arrayList != nullptr; }
  void PreFill();
  void TakeSnapShot();
  void RevertToSnapShot();
  // Appends, then announces under addEventName unless silent.
  void Add(const engine::rt::Box& value, const std::optional<std::string>& typeWord, bool silent);
  // Replaces the item (the index checked first), then announces the index under
  // setEventName with the Int type word.
  void Set(std::int32_t index, const engine::rt::Box& value, const std::optional<std::string>& typeWord);
  // Removes the first equal item and announces it unless silent; false (and nothing
  // announced) when there is none.
  bool Remove(const engine::rt::Box& value, const std::optional<std::string>& typeWord, bool silent);
  // Appends the items; the new count.
  std::int32_t AddAll(std::span<const engine::rt::Box> items);
  // Announces a set at the index without changing anything.
  void NotifySetAt(std::int32_t index);

 private:
  engine::rt::ArrayList& List() const;
};

}  // namespace ludomat::collections
