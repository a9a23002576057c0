// Delivery of object messages to one game object's behaviours: who receives them
// (disabled behaviours for the physics messages, enabled ones only for the animator
// messages, never an inactive object), containment of a failing receiver, and changes
// made by a receiver during the pass.

#include "engine/player/ObjectMessages.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/player/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {
namespace {

using engine::GameObject;
using engine::MonoBehaviour;
using engine::ObjectMessages;
using engine::Ref;

std::vector<std::string> journal;

class Receiver : public MonoBehaviour {
 public:
  std::string label;
  std::function<void(Receiver&)> onTrigger;

  void OnTriggerEnter(const Ref<engine::Collider>& other) override {
    journal.push_back(label + ".OnTriggerEnter(" + (other ? other->name() : std::string("none")) + ")");
    if (onTrigger) onTrigger(*this);
  }
  void OnAnimatorIK(int layerIndex) override {
    journal.push_back(label + ".OnAnimatorIK(" + std::to_string(layerIndex) + ")");
  }
};

class ObjectMessagesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal.clear();
    log = engine::Debug::Record();
  }

  Ref<Receiver> Add(const Ref<GameObject>& go, std::string label) {
    auto r = go->AddComponent<Receiver>();
    r->label = std::move(label);
    return r;
  }
  static void Trigger(GameObject& go, const Ref<engine::Collider>& other) {
    ObjectMessages::SendToAll(go, [&](MonoBehaviour& b) { b.OnTriggerEnter(other); });
  }

  std::shared_ptr<engine::RecordingLogSink> log;
};

TEST_F(ObjectMessagesTest, PhysicsMessagesReachDisabledBehavioursAnimatorMessagesOnlyEnabledOnes) {
  auto go = GameObject::Create("Target");
  auto other = GameObject::Create("Other")->AddComponent<engine::BoxCollider>();
  Add(go, "a");
  Add(go, "b")->setEnabled(false);
  Add(GameObject::Create("Elsewhere"), "c");

  Trigger(*go.ptr(), Ref<engine::Collider>(other));
  ObjectMessages::SendToEnabled(*go.ptr(), [](MonoBehaviour& b) { b.OnAnimatorIK(2); });
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnTriggerEnter(Other)", "b.OnTriggerEnter(Other)",
                                               "a.OnAnimatorIK(2)"}));

  journal.clear();
  go->SetActive(false);
  Trigger(*go.ptr(), {});
  EXPECT_TRUE(journal.empty());
}

TEST_F(ObjectMessagesTest, AFailingReceiverIsLoggedAndTheOthersStillReceive) {
  auto go = GameObject::Create("Target");
  Add(go, "a")->onTrigger = [](Receiver&) { throw std::runtime_error("boom"); };
  Add(go, "b");
  Trigger(*go.ptr(), {});
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnTriggerEnter(none)", "b.OnTriggerEnter(none)"}));
  EXPECT_EQ(log->count(engine::LogType::Exception), 1u);
}

TEST_F(ObjectMessagesTest, ChangesMadeDuringThePassAreSeenAsTheEngineDoes) {
  auto go = GameObject::Create("Target");
  // Added during the pass: not reached by it; destroyed at once: skipped.
  Ref<Receiver> third;
  Add(go, "a")->onTrigger = [&](Receiver&) {
    Add(go, "late");
    engine::Object::DestroyImmediate(third);
  };
  Add(go, "b");
  third = Add(go, "c");
  Trigger(*go.ptr(), {});
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnTriggerEnter(none)", "b.OnTriggerEnter(none)"}));

  // A receiver that deactivates the object ends the pass; a nested pass runs inside.
  journal.clear();
  auto go2 = GameObject::Create("Second");
  Add(go2, "x")->onTrigger = [&](Receiver& self) {
    if (self.label != "x") return;
    self.label = "x2";
    Trigger(*go2.ptr(), {});
    go2->SetActive(false);
  };
  Add(go2, "y");
  Trigger(*go2.ptr(), {});
  EXPECT_EQ(journal, (std::vector<std::string>{"x.OnTriggerEnter(none)", "x2.OnTriggerEnter(none)",
                                               "y.OnTriggerEnter(none)"}));
}

}  // namespace
}  // namespace ludomat::testing
