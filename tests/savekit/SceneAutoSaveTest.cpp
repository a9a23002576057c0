// The scene auto-save manager: saving and loading its record through a store, spawned
// prefab instances made again from the prefab list, the hooks of each mode, the
// registration of targets and their ids.

#include <set>

#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/autosave/SK7SceneAutoSave.h"
#include "tests/savekit/SceneAutoSaveFixture.h"

namespace ludomat::savekit::testing {
namespace {

using engine::Ref;
using engine::Vector3;

class SceneAutoSaveTest : public SceneAutoSaveFixture {
 protected:
  // An inert prefab "Crate" with a child prefab "Lid", both carrying targets, listed in the
  // manager's prefab list.
  Ref<engine::GameObject> MakePrefab() {
    auto crate = engine::GameObject::Create("Crate");
    auto target = SK7AutoSaveTarget::AddTo(crate, engine::Color(), false, false, "");
    // This name goes into the record and is what a later load looks for in the prefab list.
    target->prefabName = "Crate";
    // A root writes its own block only with its root switch.
    target->SetRootSwitch(true);
    auto lid = engine::GameObject::Create("Lid");
    lid->transform()->SetParent(crate->transform(), false);
    SK7AutoSaveTarget::AddTo(lid, engine::Color(), false, false, "")->prefabName = "Lid";
    // Marked only after the lid is attached, so that the child belongs to the marked hierarchy.
    crate->MarkAsAssetHierarchy();
    auto list = manager->gameObject()->AddComponent<SK7AutoSavePrefabList>();
    list->prefabTargets.push_back(crate->GetComponent<SK7AutoSaveTarget>());
    manager->prefabList = list;
    return crate;
  }
  // A spawned instance, registered at its Start.
  Ref<SK7AutoSaveTarget> Spawn(const Ref<engine::GameObject>& prefab) {
    auto copy = engine::Object::Instantiate(prefab).as<engine::GameObject>();
    // The frame runs the copy's Start; only then does it have an id and a place in the manager's
    // maps.
    Frames(1);
    return copy->GetComponent<SK7AutoSaveTarget>();
  }
  // Makes the manager lose a target as if it had never been in the scene. The map entries go
  // first, because their keys are read from the target and its object is destroyed last.
  void Forget(const Ref<SK7AutoSaveTarget>& target) {
    manager->targetsById.Remove(target->id);
    manager->targetsByTransform.Remove(target->transform());
    engine::Object::DestroyImmediate(target->gameObject());
  }
};

TEST_F(SceneAutoSaveTest, SaveAndLoadGoThroughTheStoreAlsoEncrypted) {
  for (const bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted);
    manager->encrypt = encrypted;
    manager->encryptionPassword = "secret";
    manager->SetPath(encrypted ? "locked.sk7" : "open.sk7");
    // The lamp of the first round stays registered, so the second needs an id of its own as well
    // as its own file.
    auto lamp = Target("Lamp", encrypted ? "l2" : "l1");
    lamp->SetRootSwitch(true);
    lamp->transform()->setLocalPosition(Vector3(1, 2, 3));
    // Saved before the manager writes to the same file, to show that its save adds to the store
    // instead of replacing it.
    SK7Api::Save(7, manager->path + "?tag=other");
    manager->Save();
    // Position and name are changed after the save, so the values expected below can come only
    // from the record.
    lamp->transform()->setLocalPosition(Vector3());
    lamp->gameObject()->setName("Renamed");
    manager->Load();
    EXPECT_EQ(lamp->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(lamp->gameObject()->name(), "Lamp");
    // The store keeps its other records.
    EXPECT_EQ(SK7Api::Load<int>(manager->path + "?tag=other"), 7);
  }
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(SceneAutoSaveTest, SpawnedInstancesComeBackFromThePrefabList) {
  const auto prefab = MakePrefab();
  const auto crate = Spawn(prefab);
  ASSERT_FALSE(crate->id.empty());
  ASSERT_TRUE(manager->targetsById.Get(crate->id).exists());
  crate->gameObject()->setName("Crate 1");
  crate->transform()->setLocalPosition(Vector3(5, 0, 0));
  crate->transform()->GetChild(0)->setLocalPosition(Vector3(0, 1, 0));
  // The id is copied because the target that holds it is destroyed before the lookup.
  const std::string id = crate->id;
  manager->Save();
  // With the crate still registered, the load would only update it; once forgotten, it has to be
  // made again from the prefab.
  Forget(crate);

  manager->Load();
  const auto back = manager->targetsById.Get(id);
  ASSERT_TRUE(back.exists());
  EXPECT_EQ(back->gameObject()->name(), "Crate 1");
  EXPECT_EQ(back->prefabName, "Crate");
  EXPECT_EQ(back->transform()->localPosition(), Vector3(5, 0, 0));
  ASSERT_EQ(back->transform()->childCount(), 1);
  EXPECT_EQ(back->transform()->GetChild(0)->localPosition(), Vector3(0, 1, 0));
  // Its Start finds the id in place and registers nothing more.
  Frames(1);
  EXPECT_EQ(back->id, id);
  // Only the root is registered. The lid is saved and restored through its parent and has no entry
  // of its own.
  EXPECT_EQ(manager->targetsByTransform.size(), 1u);
}

TEST_F(SceneAutoSaveTest, AMissingPrefabGivesAPlaceholderAndAMissingChildSkipsItsBlock) {
  const auto prefab = MakePrefab();
  const auto crate = Spawn(prefab);
  crate->gameObject()->setName("Crate 1");
  // A position away from the origin shows whether the lid's block was applied: restored it would
  // be (0, 2, 0), skipped it stays at zero.
  crate->transform()->GetChild(0)->setLocalPosition(Vector3(0, 2, 0));
  manager->Save();
  Forget(crate);

  // The child prefab is renamed: its block is skipped, the crate is still restored.
  prefab->transform()->GetChild(0)->GetComponent<SK7AutoSaveTarget>()->prefabName = "Hinge";
  manager->Load();
  auto back = engine::GameObject::Find("Crate 1");
  ASSERT_TRUE(back.exists());
  EXPECT_EQ(back->transform()->GetChild(0)->localPosition(), Vector3());
  // The restored crate is removed so that the second load, from the same record, has to create it
  // once more.
  Forget(back->GetComponent<SK7AutoSaveTarget>());

  manager->prefabList->prefabTargets.clear();
  manager->Load();
  auto placeholder = engine::GameObject::Find("Crate 1");
  ASSERT_TRUE(placeholder.exists());
  // The placeholder keeps the prefab's name although the list no longer has it.
  EXPECT_EQ(placeholder->GetComponent<SK7AutoSaveTarget>()->prefabName, "Crate");
  // The lid would have come from the prefab, so the placeholder has no children.
  EXPECT_EQ(placeholder->transform()->childCount(), 0);
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(SceneAutoSaveTest, DestroySpawnedEmptiesBothMapsEvenWithoutARecord) {
  const auto prefab = MakePrefab();
  const auto crate = Spawn(prefab);
  // The lamp was not made from a prefab, so it must survive the cleanup that removes the crate.
  auto lamp = Target("Lamp", "l1");
  manager->destroySpawnedSwitch = true;
  manager->SetPath("nothing-here.sk7");
  manager->Load();
  // The crate's id and transform are still read here, so these checks come before the frame after
  // which the object must be gone.
  EXPECT_FALSE(manager->targetsById.Contains(crate->id));
  EXPECT_FALSE(manager->targetsByTransform.Contains(crate->transform()));
  EXPECT_TRUE(manager->targetsById.Contains("l1"));
  Frames(1);
  EXPECT_FALSE(crate.exists());
}

TEST_F(SceneAutoSaveTest, EachModeActsOnItsOwnHook) {
  struct Case {
    int loadMode, saveMode;
    bool pauseSaves, resumeLoads, quitSaves;
  };
  // Mode 0 saves on quit, mode 1 saves on pause and loads on resume, and mode 2 does neither.
  for (const Case c : {Case{0, 0, false, false, true}, Case{1, 1, true, true, false}, Case{2, 2, false, false, false}}) {
    SCOPED_TRACE(c.loadMode);
    manager->loadMode = c.loadMode;
    manager->saveMode = c.saveMode;
    // A file per mode, so that no record from an earlier round can satisfy the Exists checks.
    manager->SetPath("modes" + std::to_string(c.loadMode) + ".sk7");
    auto lamp = Target("Lamp", "lamp" + std::to_string(c.loadMode));
    lamp->SetRootSwitch(true);
    const std::string key = manager->path + "?tag=" + manager->tag;
    engine::Player::SendApplicationPause(true);
    EXPECT_EQ(SK7Api::Exists(key), c.pauseSaves);
    // Renamed between pause and resume: in mode 1 the resume loads the record written at the pause
    // and brings "Lamp" back, in the others "Moved" stays.
    lamp->gameObject()->setName("Moved");
    engine::Player::SendApplicationPause(false);
    EXPECT_EQ(lamp->gameObject()->name(), c.resumeLoads ? "Lamp" : "Moved");
    engine::Player::SendApplicationQuit();
    // In mode 1 the record is already there from the pause, so this says nothing about quitting;
    // only mode 0 gets its record here.
    EXPECT_EQ(SK7Api::Exists(key), c.pauseSaves || c.quitSaves);
    engine::Object::DestroyImmediate(lamp->gameObject());
  }
}

TEST_F(SceneAutoSaveTest, RegistrationAndIds) {
  auto lamp = Target("Lamp", "a");
  // A second id for the same target adds to the first. The id map then has two entries, the
  // transform map still one.
  manager->Register(lamp, "b");
  EXPECT_TRUE(manager->targetsById.Contains("a"));
  EXPECT_TRUE(manager->targetsById.Contains("b"));
  EXPECT_EQ(manager->targetsByTransform.size(), 1u);

  auto kept = SK7AutoSaveTarget::AddTo(engine::GameObject::Create(), engine::Color(), true, true, "given");
  EXPECT_EQ(kept->id, "given");
  EXPECT_EQ(kept->hideFlags(), engine::HideFlags::HideInInspector);
  // An empty id asks for a new one, while the given id above is kept as it is.
  auto fresh = SK7AutoSaveTarget::AddTo(engine::GameObject::Create(), engine::Color(), false, true, "");
  EXPECT_EQ(fresh->id.size(), 22u);
  EXPECT_FALSE(fresh->AnySelected());

  std::set<std::string> ids;
  for (int i = 0; i < 100; ++i) {
    const std::string id = SK7AutoSaveNewId();
    EXPECT_EQ(id.size(), 22u);
    EXPECT_EQ(id.find_first_of("/+="), std::string::npos);
    ids.insert(id);
  }
  // The set drops duplicates, so a hundred entries mean that no id came twice.
  EXPECT_EQ(ids.size(), 100u);

  // The current manager: the first one that woke; once destroyed, the next one found.
  EXPECT_EQ(SK7SceneAutoSave::Instance(), manager.ptr());
  // While it exists, this later manager is the current one; destroying it hands the role back to
  // the fixture's.
  auto other = engine::GameObject::Create("Other")->AddComponent<SK7SceneAutoSave>();
  EXPECT_EQ(SK7SceneAutoSave::Instance(), other.ptr());
  engine::Object::DestroyImmediate(other->gameObject());
  EXPECT_EQ(SK7SceneAutoSave::Instance(), manager.ptr());
}

}  // namespace
}  // namespace ludomat::savekit::testing
