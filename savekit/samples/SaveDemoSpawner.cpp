/*
 * Keeps a list of prefab copies that mirrors one save file. Waking reads a count and then one
 * transform per copy, quitting writes the same records from the list, and the buttons add to the
 * list or empty it along with the file. List position is the only link between a copy and its
 * record.
 */
#include "savekit/samples/SaveDemoSpawner.h"

#include "engine/gui/GUI.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/samples/SampleTexts.h"

namespace ludomat::savekit::samples {

namespace {
std::string ItemKey(const std::string& file, std::size_t index) {
  return file + std::string(savekit::texts::kTagIntroducer) + std::to_string(index);
}
}  // namespace

SaveDemoSpawner::SaveDemoSpawner() : fileName(texts::kSpawnerFile) {}

void SaveDemoSpawner::StartUp() {
  if (SK7Api::Exists(fileName)) LoadAll();
}

// Copies are appended in index order, so a list that started empty has the same order as when it
// was saved.
void SaveDemoSpawner::LoadAll() {
  const std::int32_t count = SK7Api::Load<std::int32_t>(fileName + std::string(texts::kSpawnerCountKey));
  for (std::int32_t i = 0; i < count; ++i) {
    // Made without a position, because the saved transform is loaded into it next.
    const engine::Ref<engine::GameObject> made = engine::Object::Instantiate(prefab);
    SK7Api::LoadInto(ItemKey(fileName, static_cast<std::size_t>(i)), made->transform());
    spawned.push_back(made);
  }
}

void SaveDemoSpawner::Spawn() {
  // At most 5 units from the origin.
  const engine::Vector3 position = engine::Random::insideUnitSphere() * 5.0f;
  const engine::Quaternion rotation = engine::Random::rotation();
  spawned.push_back(engine::Object::Instantiate(prefab, position, rotation));
}

void SaveDemoSpawner::SaveAll() {
  SK7Api::Save(static_cast<std::int32_t>(spawned.size()), fileName + std::string(texts::kSpawnerCountKey));
  for (std::size_t i = 0; i < spawned.size(); ++i) SK7Api::Save(spawned[i]->transform(), ItemKey(fileName, i));
}

void SaveDemoSpawner::DeleteAll() {
  SK7Api::Delete(fileName);
  for (const auto& object : spawned) engine::Object::Destroy(object);
  // Cleared so that the save at quit does not reach for destroyed objects; it then writes a count
  // of 0, and the next load makes no copies.
  spawned.clear();
}

void SaveDemoSpawner::OnGUI() {
  // The value is used directly as the left edge, not as a column number: with buttons 250 wide, 0
  // and 250 place two spawners side by side.
  const float x = static_cast<float>(buttonColumn);
  if (engine::GUI::Button(engine::Rect(x, 0.0f, 250.0f, 100.0f), std::string(texts::kSpawnLabel) + prefab->name()))
    Spawn();
  if (engine::GUI::Button(engine::Rect(x, 100.0f, 250.0f, 100.0f), std::string(texts::kDeleteLabel) + prefab->name()))
    DeleteAll();
}

}  // namespace ludomat::savekit::samples
