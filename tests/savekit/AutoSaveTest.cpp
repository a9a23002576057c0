// Object auto-save: the items' records and keys, the settings it builds, the repeating,
// final and teardown saves and the loads of its hooks.

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/autosave/SK7AutoSave.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

using engine::Ref;
using engine::Vector3;

// Every component made here uses the one store objects.sk7, so objects with the same tag share
// records within a test. That is how one object can load what another, or a direct save, has
// written.
class AutoSaveTest : public SaveKitTest {
 protected:
  // An inactive object whose component is configured before it wakes.
  Ref<SK7AutoSave> Make(const std::string& name, const std::function<void(SK7AutoSave&)>& configure) {
    auto object = engine::GameObject::Create(name);
    object->SetActive(false);
    auto component = object->AddComponent<SK7AutoSave>();
    component->path = "objects.sk7";
    configure(*component);
    // Waking the object builds the component's settings and runs the start-up load, so anything
    // configured after this line would come too late for both. Start follows only with the next
    // frame.
    object->SetActive(true);
    return component;
  }
  bool StoreExists() { return std::filesystem::exists(InFolder("objects.sk7")); }
};

TEST_F(AutoSaveTest, ItemsAreRecordsUnderTheObjectsNameAndComeBack) {
  auto save = Make("Hero", [](SK7AutoSave& a) {
    // With the repeat off, the only save in this test is the explicit one, which keeps the record
    // order predictable.
    a.repeatSwitch = false;
    a.positionSwitch = a.rotationSwitch = a.scaleSwitch = a.boxColliderSwitch = a.sphereColliderSwitch = true;
  });
  auto& t = *save->transform();
  t.setPosition(Vector3(1, 2, 3));
  t.setRotation(engine::Quaternion::Euler(0, 90, 0));
  t.setLocalScale(Vector3(2, 2, 2));
  save->gameObject()->AddComponent<engine::BoxCollider>()->setSize(Vector3(4, 5, 6));
  save->SaveAll();
  // No tag was configured, so the component took the object's name. Each key is the tag, an
  // underscore and the item, as in Hero_position.
  EXPECT_EQ(save->tag, "Hero");
  // No sphere collider: nothing saved for it. Every save puts its record first.
  EXPECT_EQ(SK7Api::ListTags("objects.sk7"),
            (std::vector<std::string>{"Hero_boxcollider", "Hero_scale", "Hero_rotation", "Hero_position"}));

  // Every saved value is overwritten and the box collider removed, so the checks below can pass
  // only if the load restores them. The removal is immediate because the load follows in the same
  // frame.
  t.setPosition(Vector3());
  t.setRotation(engine::Quaternion::identity());
  t.setLocalScale(Vector3(1, 1, 1));
  engine::Object::DestroyImmediate(save->gameObject()->GetComponent<engine::BoxCollider>());
  save->LoadAll();
  EXPECT_EQ(t.position(), Vector3(1, 2, 3));
  // The angle between the two rotations is compared with a small tolerance, since rounding can
  // keep the components from matching exactly.
  EXPECT_LT(engine::Quaternion::Angle(t.rotation(), engine::Quaternion::Euler(0, 90, 0)), 0.01f);
  EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
  auto box = save->gameObject()->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(box.exists());
  EXPECT_EQ(box->size(), Vector3(4, 5, 6));
  // The sphere switch is on but has no record, so the load must neither add a collider nor, as the
  // next line checks, report an error.
  EXPECT_FALSE(save->gameObject()->GetComponent<engine::SphereCollider>().exists());
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(AutoSaveTest, MeshesAndMeshCollidersComeBackOntoObjectsWithoutThem) {
  auto source = Make("Rock", [](SK7AutoSave& a) {
    a.repeatSwitch = false;
    // Without this the load hook in Start would run during the later frame, on top of the explicit
    // loads being tested.
    a.loadSwitch1 = false;
    a.meshSwitch = a.meshColliderSwitch = true;
  });
  auto filter = source->gameObject()->AddComponent<engine::MeshFilter>();
  filter->primitive = 3;
  const auto mesh = filter->mesh();
  ASSERT_TRUE(mesh.exists());
  const std::size_t vertices = mesh->vertices().size();
  source->gameObject()->AddComponent<engine::MeshCollider>()->setSharedMesh(mesh);
  source->SaveAll();

  // The same tag on an object that has neither.
  auto target = Make("Other", [](SK7AutoSave& a) {
    a.repeatSwitch = false;
    a.loadSwitch1 = false;
    a.tag = "Rock";
    a.meshSwitch = a.meshColliderSwitch = true;
  });
  target->LoadAll();
  auto loaded = target->gameObject()->GetComponent<engine::MeshFilter>();
  ASSERT_TRUE(loaded.exists());
  EXPECT_EQ(loaded->mesh()->vertices().size(), vertices);
  auto collider = target->gameObject()->GetComponent<engine::MeshCollider>();
  ASSERT_TRUE(collider.exists());
  EXPECT_EQ(collider->sharedMesh()->vertices().size(), vertices);

  // A second load destroys the filter's mesh before the new one takes its place.
  const auto before = loaded->mesh();
  target->LoadAll();
  // The old mesh counts as gone only once a frame has passed, so the handle is checked after it.
  Frames(1);
  EXPECT_FALSE(before.exists());
  EXPECT_TRUE(loaded->mesh().exists());
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(AutoSaveTest, WithEveryItemOffNoStoreIsTouched) {
  // Only the repeat is set here, as the item switches are off by default. Saving with none of them
  // on must not even create an empty file.
  auto save = Make("Idle", [](SK7AutoSave& a) { a.repeatSwitch = false; });
  save->SaveAll();
  save->LoadAll();
  save->FinalSave();
  EXPECT_FALSE(StoreExists());
}

TEST_F(AutoSaveTest, TheLocationCodeOneIsThePlatformDefault) {
  for (const int code : {0, 1, 2, 3}) {
    auto save = Make("L" + std::to_string(code), [&](SK7AutoSave& a) {
      a.repeatSwitch = false;
      a.saveLocation = code;
    });
    // Codes 0, 2 and 3 pass through unchanged, while 1 is replaced by the platform's default
    // location. The settings can be read without running a frame because waking built them.
    EXPECT_EQ(save->settings->SaveLocation, code == 1 ? SK7Platform::DefaultLocation() : code);
  }
}

TEST_F(AutoSaveTest, AfterTheFinalSaveNeitherTeardownNorRepeatSaves) {
  auto save = Make("Hero", [](SK7AutoSave& a) {
    a.positionSwitch = true;
    // The interval has to be longer than the single frame run first and short enough to elapse
    // within the ten that follow.
    a.repeatInterval = 0.1f;
  });
  auto& t = *save->transform();
  t.setPosition(Vector3(1, 0, 0));
  Frames(1);
  EXPECT_FALSE(StoreExists());  // the first repeating save comes one interval after the start
  Frames(10);
  EXPECT_EQ(SK7Api::Load<Vector3>("objects.sk7?tag=Hero_position"), Vector3(1, 0, 0));
  t.setPosition(Vector3(2, 0, 0));
  save->FinalSave();
  t.setPosition(Vector3(3, 0, 0));
  // Ten frames were enough for the first repeating save, so twelve would let a repeat that was
  // still running write x = 3. The record must keep the 2 of the final save.
  Frames(12);
  save->TeardownSave();
  EXPECT_EQ(SK7Api::Load<Vector3>("objects.sk7?tag=Hero_position"), Vector3(2, 0, 0));
}

TEST_F(AutoSaveTest, TheOffSwitchStillBuildsTheSettingsButStartsAndLoadsNothing) {
  // The stored 7, 7, 7 differs from the object's origin, so one record exposes both mistakes: a
  // load would move the object, a save would overwrite the record.
  SK7Api::Save(Vector3(7, 7, 7), "objects.sk7?tag=Quiet_position");
  auto save = Make("Quiet", [](SK7AutoSave& a) {
    a.offSwitch = true;
    a.startUpLoadSwitch = true;
    a.positionSwitch = true;
    // Short enough that a running repeat would be expected to save within the three frames below.
    a.repeatInterval = 0.01f;
  });
  ASSERT_TRUE(save->settings);
  Frames(3);
  save->TeardownSave();
  EXPECT_EQ(save->transform()->position(), Vector3());
  EXPECT_EQ(SK7Api::Load<Vector3>("objects.sk7?tag=Quiet_position"), Vector3(7, 7, 7));
}

TEST_F(AutoSaveTest, LoadHooksFollowTheirSwitches) {
  // Written under the key the component will form from its object's name, so the hooks find it
  // without a save of their own.
  SK7Api::Save(Vector3(7, 7, 7), "objects.sk7?tag=Hero_position");
  auto first = Make("Hero", [](SK7AutoSave& a) {
    a.repeatSwitch = false;
    a.positionSwitch = true;
  });
  EXPECT_EQ(first->transform()->position(), Vector3());
  Frames(1);  // Start: load hook 1 is on by default
  EXPECT_EQ(first->transform()->position(), Vector3(7, 7, 7));

  auto second = Make("Hero", [](SK7AutoSave& a) {
    a.repeatSwitch = false;
    a.positionSwitch = true;
    a.loadSwitch1 = false;
    a.startUpLoadSwitch = true;
  });
  EXPECT_EQ(second->transform()->position(), Vector3(7, 7, 7));  // loaded at wake-up
  // Back to the origin, so that a second load in Start would show. With load hook 1 off, the
  // position must stay there through the frame.
  second->transform()->setPosition(Vector3());
  Frames(1);
  EXPECT_EQ(second->transform()->position(), Vector3());
}

}  // namespace
}  // namespace ludomat::savekit::testing
