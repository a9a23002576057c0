// Physics settings, layer names and masks, the layer collision matrix, the contact
// message classes as injected data, and the physics types under the engine's names.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TagManager.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::LayerMask;
using engine::Physics;
using engine::Vector3;

// Checks the static tables behind physics, which are gravity, the raycast masks, the layer
// collision matrix and the layer names, then contact objects filled by hand, and last the physics
// types as the type registry knows them. No simulation step runs: the tests set a value through
// one call and read it back through another, often in a different form, such as a name turned into
// a mask bit. The layer calls act on engine-wide state, so a change made in one call is seen by
// the calls after it.
class PhysicsDataTest : public ludomat::testing::EngineTest {};

TEST_F(PhysicsDataTest, SettingsStartAtTheEngineDefaultsAndResetBack) {
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  // In two's complement -5 has every bit set except bit 2, the layer named Ignore Raycast. The 4
  // on the next line is the mask 1 << 2 of that layer, not its number.
  EXPECT_EQ(Physics::DefaultRaycastLayers, -5);
  EXPECT_EQ(Physics::IgnoreRaycastLayer, 4);
  EXPECT_EQ(Physics::AllLayers, -1);
  Physics::setGravity({0, -1, 0});
  Physics::IgnoreLayerCollision(3, 8);
  engine::Engine::Reset();
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 8));
}

TEST_F(PhysicsDataTest, TheLayerCollisionMatrixIsSymmetricAndChecksLayerNumbers) {
  // The pair is set in one order and read in both; the later call clears it in the opposite order,
  // so both orders must reach the same entry.
  Physics::IgnoreLayerCollision(3, 8);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 8));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 3));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
  // A layer can also ignore itself, and 31 is the highest layer number.
  Physics::IgnoreLayerCollision(31, 31);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(31, 31));
  Physics::IgnoreLayerCollision(8, 3, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 8));
  // 32 and -1 lie just outside the range 0 to 31. Each call logs one error and does not throw, and
  // the query answers false.
  auto log = engine::Debug::Record();
  Physics::IgnoreLayerCollision(32, 0);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 0));
  EXPECT_EQ(log->count(engine::LogType::Error), 2u);
}

TEST_F(PhysicsDataTest, LayerMasksFromLayerNames) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Nothing such"), -1);
  EXPECT_EQ(LayerMask::LayerToName(4), "Water");
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // Default is bit 0 and Water is bit 4, which gives 1 + 16 = 17; the unknown name adds no bit.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Water", "unknown"}), 1 | 16);
  EXPECT_EQ(LayerMask::GetMask({}), 0);
  engine::TagManager::SetLayerName(31, "Top");
  // Layer 31 occupies the sign bit, so its mask is a negative int; code must not test a mask with
  // > 0.
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Top"}), static_cast<int>(0x80000000u));
  EXPECT_TRUE(LayerMask::Contains(-1, 31));
  EXPECT_FALSE(LayerMask::Contains(Physics::DefaultRaycastLayers, 2));
  // Even a mask with all bits set does not contain layer 32, so the layer number is checked apart
  // from the bits; shifting a 32-bit int by 32 would be undefined.
  EXPECT_FALSE(LayerMask::Contains(-1, 32));
  const LayerMask mask = 20;
  EXPECT_EQ(static_cast<int>(mask), 20);
}

TEST_F(PhysicsDataTest, ContactMessageClassesCarryInjectedData) {
  auto box = engine::GameObject::Create("wall")->AddComponent<engine::BoxCollider>();
  engine::Collision collision;
  collision.setCollider(box);
  collision.setRelativeVelocity({1, 2, 3});
  // The fourth value is read back below as otherCollider and the last one as separation.
  collision.AddContact({{0, 1, 0}, {0, 0, -1}, {}, box, -0.01f});
  // Neither the object nor the transform was set; both are derived from the collider.
  EXPECT_EQ(collision.gameObject(), box->gameObject()) << "the object of the other collider";
  EXPECT_EQ(collision.transform(), box->transform());
  EXPECT_EQ(collision.contactCount(), 1);
  EXPECT_EQ(collision.GetContact(0).otherCollider(), engine::Ref<engine::Collider>(box));
  EXPECT_FLOAT_EQ(collision.GetContact(0).separation(), -0.01f);
  // With one contact only index 0 is valid, so index 1 is the first that must throw.
  EXPECT_THROW(collision.GetContact(1), engine::rt::IndexOutOfRangeException);
  EXPECT_FALSE(engine::Collision().gameObject().exists());

  engine::ControllerColliderHit hit;
  hit.setCollider(box);
  hit.setMoveLength(0.5f);
  EXPECT_EQ(hit.gameObject(), box->gameObject());
  // The wall has no Rigidbody, so the hit gives an empty reference where a body would be.
  EXPECT_FALSE(hit.rigidbody().exists());

  engine::RaycastHit2D hit2d;
  EXPECT_FALSE(static_cast<bool>(hit2d)) << "no collider: tests false";
  engine::Collision2D collision2d;
  EXPECT_THROW(collision2d.GetContact(0), engine::rt::IndexOutOfRangeException);
}

TEST_F(PhysicsDataTest, PhysicsTypesCarryTheEngineNames) {
  auto& reg = engine::rt::TypeRegistry::Instance();
  for (const char* name : {"UnityEngine.Collider", "UnityEngine.BoxCollider", "UnityEngine.SphereCollider",
                           "UnityEngine.CapsuleCollider", "UnityEngine.RaycastHit", "UnityEngine.LayerMask",
                           "UnityEngine.Collision", "UnityEngine.ContactPoint", "UnityEngine.ControllerColliderHit",
                           "UnityEngine.PhysicMaterial", "UnityEngine.QueryTriggerInteraction",
                           "UnityEngine.Collider2D", "UnityEngine.Collision2D", "UnityEngine.ContactPoint2D",
                           "UnityEngine.RaycastHit2D", "UnityEngine.Joint2D"}) {
    // The check is not fatal, so one run reports each name that is absent from the registry.
    EXPECT_NE(reg.GetType(std::string(name) + ", UnityEngine"), nullptr) << name;
  }
  const engine::rt::Type* box = reg.GetType("UnityEngine.BoxCollider, UnityEngine");
  ASSERT_NE(box, nullptr);
  // The types are compared by address, so the registry must hand out one and the same object for a
  // type each time.
  EXPECT_EQ(box->BaseType(), reg.GetType("UnityEngine.Collider, UnityEngine"));

  auto collider = engine::GameObject::Create("boxed")->AddComponent<engine::BoxCollider>();
  engine::rt::Box target = engine::rt::Box::From(collider);
  // The shape and trigger settings are stored fields (scene-file keys).
  const auto* size = box->GetField("size");
  ASSERT_NE(size, nullptr);
  // The value is written through the box and read from the component itself, so the box has to
  // refer to the collider and not hold a copy.
  size->SetValue(target, engine::rt::Box::From(Vector3(2, 3, 4)));
  EXPECT_EQ(collider->size(), Vector3(2, 3, 4));
  // The field is looked up on the derived type, so GetField has to search the base types as well.
  const auto* isTrigger = box->GetField("isTrigger");
  ASSERT_NE(isTrigger, nullptr) << "inherited from Collider";
}

}  // namespace
