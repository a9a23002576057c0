/*
 * Drives three endless coroutines that share one timing loop and differ only in the static step
 * they call. The steps hold no state of their own: they read the prefab manager's lists, pick
 * entries by random index and change the scene through the manager or a transform. Picking goes
 * through ItemAt, so an empty prefab or scene object list ends in an exception.
 */
#include "savekit/samples/SaveDemoRandomizer.h"

#include "engine/math/Random.h"
#include "engine/player/YieldInstruction.h"
#include "engine/scene/Transform.h"
#include "savekit/samples/SaveDemoPrefabManager.h"

namespace ludomat::savekit::samples {

namespace {
constexpr float kFirstWait = 3.0f;
constexpr float kStepWait = 1.0f;
// More live instances than this: destroy one instead of spawning.
constexpr std::size_t kMostInstances = 9;
// More live instances than this: the first one is re-parented.
constexpr std::size_t kReparentFrom = 4;
}  // namespace

void SaveDemoRandomizer::StartUp() {
  StartCoroutine(Repeat(&SpawnOrDestroy));
  StartCoroutine(Repeat(&Reparent));
  StartCoroutine(Repeat(&Rescale));
}

// Steps fall due about 3, 4, 5 seconds after the start and so on; the loop has no exit of its own.
engine::IEnumeratorTask SaveDemoRandomizer::Repeat(void (*step)()) {
  co_yield engine::WaitForSeconds::make(kFirstWait);
  for (;;) {
    step();
    co_yield engine::WaitForSeconds::make(kStepWait);
  }
}

void SaveDemoRandomizer::SpawnOrDestroy() {
  const auto& live = SaveDemoPrefabManager::Instances();
  const auto count = static_cast<std::int32_t>(live.size());
  // With 9 live instances a tenth is spawned; with 10 one is destroyed, along with its children.
  if (live.size() > kMostInstances) {
    // A copy: the destroy takes the object out of the list it comes from.
    const engine::Ref<engine::GameObject> victim = ItemAt(live, engine::Random::Range(0, count));
    SaveDemoPrefabManager::Destroy(victim);
    return;
  }
  const auto& prefabs = SaveDemoPrefabManager::Prefabs();
  // The draw yields a name, not the prefab itself: if two prefabs share a name, the later one is
  // cloned whichever was drawn.
  const std::string name = ItemAt(prefabs, engine::Random::Range(0, static_cast<std::int32_t>(prefabs.size())))->name();
  // The random point lies within a radius of 1, so the position is at most 10 units from the
  // origin.
  const engine::Vector3 position = engine::Random::insideUnitSphere() * 10.0f;
  const engine::Quaternion rotation = engine::Random::rotation();
  SaveDemoPrefabManager::Instantiate(name, position, rotation);
}

void SaveDemoRandomizer::Reparent() {
  const auto& live = SaveDemoPrefabManager::Instances();
  if (live.size() <= kReparentFrom) return;
  // The range starts at 1 so that the first instance is never picked as its own parent.
  const auto& parent = ItemAt(live, engine::Random::Range(1, static_cast<std::int32_t>(live.size())));
  live.front()->transform()->setParent(parent->transform());
}

void SaveDemoRandomizer::Rescale() {
  const auto& objects = SaveDemoPrefabManager::SceneObjects();
  const auto& object = ItemAt(objects, engine::Random::Range(0, static_cast<std::int32_t>(objects.size())));
  // Each scale component lies between -1 and 1, so an object may shrink or be mirrored but does
  // not grow past unit scale.
  object->transform()->setLocalScale(engine::Random::insideUnitSphere());
}

}  // namespace ludomat::savekit::samples
