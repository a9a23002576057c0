/*
 * Keeps the list of live instances in step with the objects made from prefabs. Instantiate finds a
 * prefab by name, clones it and appends the clone; Destroy removes an object and its children from
 * the list before destroying them. The list and the current manager sit in one static state shared
 * by every manager, while the prefabs and scene objects are read from the current manager. A
 * manager must therefore have woken before those two lists are used.
 */
#include "savekit/samples/SaveDemoPrefabManager.h"

#include <algorithm>
#include <string>

#include "engine/player/Engine.h"
#include "engine/runtime/Exceptions.h"
#include "savekit/samples/SampleTexts.h"
#include "savekit/samples/UniqueIdTag.h"

namespace ludomat::savekit::samples {

namespace {
struct ManagerState {
  engine::Ref<SaveDemoPrefabManager> current;
  std::vector<engine::Ref<engine::GameObject>> instances;
};
ManagerState& State() {
  static ManagerState state;
  // A static initializer runs once, so the hook is added once however often State() is called. On
  // an engine reset it drops the current manager and all instance references together.
  static const int resetHook = engine::Engine::AddResetHook([] { state = ManagerState{}; });
  (void)resetHook;
  return state;
}
}  // namespace

const engine::Ref<engine::GameObject>& ItemAt(const std::vector<engine::Ref<engine::GameObject>>& items,
                                              std::int32_t index) {
  // For a list of three, indexes 0 to 2 pass and 3 throws; with an empty list every index throws.
  if (index < 0 || static_cast<std::size_t>(index) >= items.size())
    throw engine::rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  return items[static_cast<std::size_t>(index)];
}

void SaveDemoPrefabManager::Awake() { State().current = engine::RefTo(this); }

engine::Ref<SaveDemoPrefabManager> SaveDemoPrefabManager::Current() { return State().current; }
std::vector<engine::Ref<engine::GameObject>>& SaveDemoPrefabManager::Instances() { return State().instances; }
const std::vector<engine::Ref<engine::GameObject>>& SaveDemoPrefabManager::SceneObjects() {
  return Current()->sceneObjects;
}
const std::vector<engine::Ref<engine::GameObject>>& SaveDemoPrefabManager::Prefabs() { return Current()->prefabs; }

// Searches from the back, so with prefabs named A, B, A the one at index 2 is returned. Empty
// slots are skipped before their name is read.
engine::Ref<engine::GameObject> SaveDemoPrefabManager::FindPrefab(std::string_view name) {
  const auto& list = Prefabs();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->exists() && (*it)->name() == name) return *it;
  return {};
}

engine::Ref<engine::GameObject> SaveDemoPrefabManager::Instantiate(std::string_view name,
                                                                   const engine::Vector3& position,
                                                                   const engine::Quaternion& rotation) {
  const engine::Ref<engine::GameObject> prefab = FindPrefab(name);
  if (!prefab.exists()) throw engine::rt::Exception(std::string(texts::kNoSuchPrefab) + std::string(name));
  // Checked before cloning, so that a refused prefab leaves no stray object; the scene saver reads
  // the tag of each instance without testing for it.
  if (!prefab->GetComponent<UniqueIdTag>().exists())
    throw engine::rt::Exception(std::string(texts::kPrefabWithoutTag) + std::string(name));
  const engine::Ref<engine::GameObject> made = engine::Object::Instantiate(prefab, position, rotation);
  Instances().push_back(made);
  return made;
}

engine::Ref<engine::GameObject> SaveDemoPrefabManager::Instantiate(std::string_view name) {
  return Instantiate(name, engine::Vector3::zero(), engine::Quaternion::identity());
}

// Pass a reference that does not point into Instances() itself: the erase shifts the list, and the
// object is still used afterwards.
void SaveDemoPrefabManager::Destroy(const engine::Ref<engine::GameObject>& object) {
  auto& live = Instances();
  const auto it = std::find(live.begin(), live.end(), object);
  if (it == live.end() || !object.exists())
    throw engine::rt::Exception(std::string(texts::kNotAnInstance) + (object.exists() ? object->name() : "null"));
  // Erased before the recursion, which changes the same list and would make the iterator invalid.
  live.erase(it);
  const engine::Ref<engine::Transform> transform = object->transform();
  // The children as they are now: destroying one changes nothing before the frame ends.
  std::vector<engine::Ref<engine::GameObject>> children;
  for (int i = 0; i < transform->childCount(); ++i) children.push_back(transform->GetChild(i)->gameObject());
  for (const auto& child : children) Destroy(child);
  engine::Object::Destroy(object);
}

}  // namespace ludomat::savekit::samples
