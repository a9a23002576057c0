// What the action library relies on for the engine messages a machine receives: an action
// asks for a message in its preprocess hook (or the machine declares the built-in event),
// the host's forwarding component passes the message to the machine while it is active,
// the machine stores the message data before the active actions' hooks run, sends the
// built-in event unless a hook switched state, and keeps the data for the readers of
// later states; the animator and fixed-update passes; the last 2D raycast hit kept per
// machine. One test per group of services.
// (The member each service maps to: ARCHITECTURE.md, "What actions call in the kit".)

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/CoreTexts.h"
#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/player/ObjectMessages.h"
#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "tests/actions/contract/ContractProbes.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using Lines = std::vector<std::string>;
using engine::GameObject;
using engine::MonoBehaviour;
using engine::Ref;

class TestCollider2D final : public engine::Collider2D {};
class TestJoint2D final : public engine::Joint2D {};

// The name of an object, or "none".
std::string NameOf(const Ref<GameObject>& gameObject) { return gameObject ? gameObject->name() : "none"; }

// The other objects of the messages, one per kind of message data.
struct Others {
  Ref<engine::BoxCollider> wall = GameObject::Create("Wall")->AddComponent<engine::BoxCollider>();
  Ref<engine::BoxCollider> zone = GameObject::Create("Zone")->AddComponent<engine::BoxCollider>();
  Ref<engine::Collider2D> wall2D = GameObject::Create("Wall2D")->AddComponent<TestCollider2D>();
  Ref<engine::Collider2D> zone2D = GameObject::Create("Zone2D")->AddComponent<TestCollider2D>();
  Ref<GameObject> spark = GameObject::Create("Spark");
  Ref<engine::Joint2D> hinge = GameObject::Create("Hinge")->AddComponent<TestJoint2D>();
  Ref<engine::BoxCollider> ground = GameObject::Create("Ground")->AddComponent<engine::BoxCollider>();
  std::shared_ptr<engine::Collision> collision = std::make_shared<engine::Collision>();
  std::shared_ptr<engine::Collision2D> collision2D = std::make_shared<engine::Collision2D>();
  std::shared_ptr<engine::ControllerColliderHit> hit = std::make_shared<engine::ControllerColliderHit>();
  Others() {
    collision->setCollider(wall);
    collision2D->setCollider(wall2D);
    hit->setCollider(ground);
  }
};

using Message = std::function<void(MonoBehaviour&, Others&)>;

struct ContactCase {
  const char* hook;
  std::string_view builtIn;
  // The flag setter an action calls in its preprocess hook; none: the machine declares
  // the built-in event instead (no action asks for joint breaks).
  void (Fsm::*setter)(bool);
  Message message;
  // The machine's stored data as text: before the first message, and after it.
  std::function<std::string(const Fsm&)> stored;
  std::string before;
  std::string after;
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.hook; }

std::string CollisionText(const Fsm& m) {
  return NameOf(m.CollisionInfo ? m.CollisionInfo->gameObject() : nullptr) + "/" + m.CollisionName;
}
std::string TriggerText(const Fsm& m) { return NameOf(m.GetTriggerGO()) + "/" + m.TriggerName; }
std::string Collision2DText(const Fsm& m) {
  return NameOf(m.Collision2DInfo ? m.Collision2DInfo->gameObject() : nullptr) + "/" + m.Collision2dName;
}
std::string Trigger2DText(const Fsm& m) { return NameOf(m.GetTrigger2dGO()) + "/" + m.Trigger2dName; }
std::string ForceText(const Fsm& m) {
  std::ostringstream out;
  out << m.JointBreakForce;
  return out.str();
}

const ContactCase kContactCases[] = {
    {"CollisionEnter", texts::kCollisionEnter, &Fsm::SetHandleCollisionEnter,
     [](MonoBehaviour& b, Others& o) { b.OnCollisionEnter(o.collision); }, CollisionText, "none/", "Wall/Wall"},
    {"CollisionStay", texts::kCollisionStay, &Fsm::SetHandleCollisionStay,
     [](MonoBehaviour& b, Others& o) { b.OnCollisionStay(o.collision); }, CollisionText, "none/", "Wall/Wall"},
    {"CollisionExit", texts::kCollisionExit, &Fsm::SetHandleCollisionExit,
     [](MonoBehaviour& b, Others& o) { b.OnCollisionExit(o.collision); }, CollisionText, "none/", "Wall/Wall"},
    {"TriggerEnter", texts::kTriggerEnter, &Fsm::SetHandleTriggerEnter,
     [](MonoBehaviour& b, Others& o) { b.OnTriggerEnter(o.zone); }, TriggerText, "none/", "Zone/Zone"},
    {"TriggerStay", texts::kTriggerStay, &Fsm::SetHandleTriggerStay,
     [](MonoBehaviour& b, Others& o) { b.OnTriggerStay(o.zone); }, TriggerText, "none/", "Zone/Zone"},
    {"TriggerExit", texts::kTriggerExit, &Fsm::SetHandleTriggerExit,
     [](MonoBehaviour& b, Others& o) { b.OnTriggerExit(o.zone); }, TriggerText, "none/", "Zone/Zone"},
    {"CollisionEnter2D", texts::kCollisionEnter2D, &Fsm::SetHandleCollisionEnter2D,
     [](MonoBehaviour& b, Others& o) { b.OnCollisionEnter2D(o.collision2D); }, Collision2DText, "none/",
     "Wall2D/Wall2D"},
    {"CollisionStay2D", texts::kCollisionStay2D, &Fsm::SetHandleCollisionStay2D,
     [](MonoBehaviour& b, Others& o) { b.OnCollisionStay2D(o.collision2D); }, Collision2DText, "none/",
     "Wall2D/Wall2D"},
    {"CollisionExit2D", texts::kCollisionExit2D, &Fsm::SetHandleCollisionExit2D,
     [](MonoBehaviour& b, Others& o) { b.OnCollisionExit2D(o.collision2D); }, Collision2DText, "none/",
     "Wall2D/Wall2D"},
    {"TriggerEnter2D", texts::kTriggerEnter2D, &Fsm::SetHandleTriggerEnter2D,
     [](MonoBehaviour& b, Others& o) { b.OnTriggerEnter2D(o.zone2D); }, Trigger2DText, "none/", "Zone2D/Zone2D"},
    {"TriggerStay2D", texts::kTriggerStay2D, &Fsm::SetHandleTriggerStay2D,
     [](MonoBehaviour& b, Others& o) { b.OnTriggerStay2D(o.zone2D); }, Trigger2DText, "none/", "Zone2D/Zone2D"},
    {"TriggerExit2D", texts::kTriggerExit2D, &Fsm::SetHandleTriggerExit2D,
     [](MonoBehaviour& b, Others& o) { b.OnTriggerExit2D(o.zone2D); }, Trigger2DText, "none/", "Zone2D/Zone2D"},
    {"ParticleCollision", texts::kParticleCollision, &Fsm::SetHandleParticleCollision,
     [](MonoBehaviour& b, Others& o) { b.OnParticleCollision(o.spark); },
     [](const Fsm& m) { return NameOf(m.ParticleCollisionGO); }, "none", "Spark"},
    {"ControllerColliderHit", texts::kControllerColliderHit, &Fsm::SetHandleControllerColliderHit,
     [](MonoBehaviour& b, Others& o) { b.OnControllerColliderHit(o.hit); },
     [](const Fsm& m) { return NameOf(m.ControllerCollider ? m.ControllerCollider->gameObject() : nullptr); }, "none",
     "Ground"},
    {"JointBreak", texts::kJointBreak, nullptr, [](MonoBehaviour& b, Others&) { b.OnJointBreak(12.5f); },
     ForceText, "0", "12.5"},
    {"JointBreak2D", texts::kJointBreak2D, nullptr,
     [](MonoBehaviour& b, Others& o) { b.OnJointBreak2D(o.hinge); },
     [](const Fsm& m) { return NameOf(m.BrokenJoint2D ? m.BrokenJoint2D->gameObject() : nullptr); }, "none",
     "Hinge"},
};

class MessageServicesContractTest : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    others.emplace();
  }
  // A started machine "M" on "Body": state Wait holds an event recorder and a probe and
  // goes to Other on GO, Other goes back on GO. `declared` is an event the machine
  // declares besides GO.
  Fsm& LoadBody(const std::string& declared = "") {
    std::string events = R"(["GO")";
    if (!declared.empty()) events += R"(, ")" + declared + R"(")";
    events += "]";
    LoadMachine(R"({"Name": "M", "StartState": "Wait", "Events": )" + events + R"(, "States": [
      {"Name": "Wait", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, {"$type": "Ludomat.Tests.ContractProbe"}],
       "Transitions": [{"FsmEvent": "GO", "ToState": "Other"}]},
      {"Name": "Other", "Transitions": [{"FsmEvent": "GO", "ToState": "Wait"}]}]})",
                "Body");
    Frames(1);
    ContractProbe::Take();
    RecordEvents::Recorded().clear();
    return MachineOf("Body");
  }
  // The events the body's machine saw while in Wait since it was loaded.
  static Lines EventsOfM() { return RecordEvents::NamesFor("M"); }
  // The engine's message to every behaviour of the body.
  void Send(const Message& message) {
    engine::ObjectMessages::SendToAll(*GameObject::Find("Body").ptr(), [&](MonoBehaviour& b) { message(b, *others); });
  }

  std::optional<Others> others;
};

class ContactContractTest : public MessageServicesContractTest,
                            public ::testing::WithParamInterface<ContactCase> {};

// The flag an action sets (or the declared event) brings the message to the machine; the
// data is stored before the hooks run, which run with the machine executing and the
// actions' links current; the built-in event follows, and the data stays for later states.
TEST_P(ContactContractTest, TheMessageReachesTheActionsWithItsDataStoredAndSendsTheBuiltInEvent) {
  const ContactCase& c = GetParam();
  if (c.setter != nullptr) ContractProbe::preprocess = [setter = c.setter](Fsm& fsm) { (fsm.*setter)(true); };
  ContractProbe::seen = c.stored;
  Fsm& fsm = LoadBody(c.setter != nullptr ? "" : std::string(c.builtIn));
  EXPECT_EQ(c.stored(fsm), c.before) << "none until the first message";
  Send(c.message);
  EXPECT_EQ(ContractProbe::Take(), Lines{"M:" + std::string(c.hook) + " " + c.after});
  EXPECT_EQ(EventsOfM(), Lines{std::string(c.builtIn)});
  HostOf("Body").SendEvent("GO");
  EXPECT_EQ(ActiveState("Body"), "Other");
  EXPECT_EQ(c.stored(fsm), c.after) << "read by the actions of a later state";
}

INSTANTIATE_TEST_SUITE_P(EveryContactMessage, ContactContractTest, ::testing::ValuesIn(kContactCases),
                         [](const ::testing::TestParamInfo<ContactCase>& info) {
                           return std::string(info.param.hook);
                         });

TEST_F(MessageServicesContractTest, AHookThatSwitchesSuppressesTheBuiltInEventAndInactiveMachinesAreNotServed) {
  ContractProbe::preprocess = [](Fsm& fsm) { fsm.SetHandleTriggerEnter(true); };
  Fsm& fsm = LoadBody();
  const Message trigger = [](MonoBehaviour& b, Others& o) { b.OnTriggerEnter(o.zone); };
  // A switch asked for in the hook is applied before the handler returns, and no
  // built-in event is sent.
  ContractProbe::onHook = [](ContractProbe& probe) { probe.Fsm->Event("GO"); };
  Send(trigger);
  EXPECT_EQ(ActiveState("Body"), "Other");
  EXPECT_EQ(EventsOfM(), (Lines{"GO"}));
  // An action that finishes in its hook leaves the active list; the event still goes.
  HostOf("Body").SendEvent("GO");
  ContractProbe::onHook = [](ContractProbe& probe) { probe.Finish(); };
  Send(trigger);
  ASSERT_EQ(fsm.GetActiveState()->GetActiveActions().size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<ContractProbe>(fsm.GetActiveState()->GetActiveActions()[0]), nullptr);
  EXPECT_EQ(EventsOfM().back(), texts::kTriggerEnter);
  // A disabled host's machine gets neither the hooks nor the data.
  ContractProbe::Take();
  HostOf("Body").setEnabled(false);
  fsm.TriggerName = "before";
  Send(trigger);
  EXPECT_EQ(ContractProbe::Take(), Lines{});
  EXPECT_EQ(fsm.TriggerName, "before");
}

TEST_F(MessageServicesContractTest, AnimatorPassesRunTheHooksOnTheStackAndApplyASwitchAtOnce) {
  ContractProbe::preprocess = [](Fsm& fsm) {
    fsm.SetHandleAnimatorMove(true);
    fsm.SetHandleAnimatorIK(true);
  };
  LoadBody();
  GameObject& body = *GameObject::Find("Body").ptr();
  engine::ObjectMessages::SendToEnabled(body, [](MonoBehaviour& b) { b.OnAnimatorMove(); });
  engine::ObjectMessages::SendToEnabled(body, [](MonoBehaviour& b) { b.OnAnimatorIK(2); });
  EXPECT_EQ(ContractProbe::Take(), (Lines{"M:AnimatorMove", "M:AnimatorIK 2"}));
  EXPECT_EQ(EventsOfM(), Lines{}) << "no event of their own";
  ContractProbe::onHook = [](ContractProbe& probe) { probe.Fsm->Event("GO"); };
  engine::ObjectMessages::SendToEnabled(body, [](MonoBehaviour& b) { b.OnAnimatorIK(0); });
  EXPECT_EQ(ActiveState("Body"), "Other");
}

TEST_F(MessageServicesContractTest, FixedStepsAndApplicationMessagesReachTheMachine) {
  ContractProbe::preprocess = [](Fsm& fsm) { fsm.SetHandleFixedUpdate(true); };
  LoadBody(std::string(texts::kApplicationPause));
  Frames(2);
  const Lines steps = ContractProbe::Take();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), "M:FixedUpdate") << "on the stack, with current links";
  engine::Player::SendApplicationPause(true);
  EXPECT_EQ(EventsOfM(), Lines{texts::kApplicationPause});
  HostOf("Body").setEnabled(false);
  Frames(2);
  EXPECT_EQ(ContractProbe::Take(), Lines{}) << "only while the machine is active";
}

TEST_F(MessageServicesContractTest, TheLastRaycastHitsAreKeptPerMachine) {
  LoadScene(R"({"$type": "Scene", "name": "T", "objects": [
    {"$id": 1, "name": "A", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": {"Name": "A"}}]},
    {"$id": 3, "name": "B", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": {"Name": "B"}}]}]})");
  Fsm& a = MachineOf("A");
  Fsm& b = MachineOf("B");
  EXPECT_FALSE(Fsm::GetLastRaycastHit2DInfo(&a)) << "an empty hit: no collider";
  engine::RaycastHit2D hit;
  hit.setCollider(others->zone2D);
  hit.setDistance(4.0f);
  Fsm::RecordLastRaycastHit2D(&a, hit);
  hit.setDistance(6.0f);
  Fsm::RecordLastRaycastHit2D(&a, hit);
  EXPECT_TRUE(Fsm::GetLastRaycastHit2DInfo(&a).collider() == others->zone2D);
  EXPECT_EQ(Fsm::GetLastRaycastHit2DInfo(&a).distance(), 6.0f) << "the previous entry replaced";
  EXPECT_FALSE(Fsm::GetLastRaycastHit2DInfo(&b)) << "other machines keep their own";

  // The 3D hit lives on the machine: empty until stored, each store replaces it, and the
  // getter hands out a copy.
  EXPECT_FALSE(a.GetRaycastHitInfo().collider().exists());
  engine::RaycastHit hit3D;
  hit3D.setCollider(others->wall);
  hit3D.setPoint({1.0f, 2.0f, 3.0f});
  a.SetRaycastHitInfo(hit3D);
  hit3D.setCollider(others->zone);
  a.SetRaycastHitInfo(hit3D);
  engine::RaycastHit read = a.GetRaycastHitInfo();
  EXPECT_TRUE(read.collider() == others->zone);
  EXPECT_EQ(read.point(), engine::Vector3(1.0f, 2.0f, 3.0f));
  read.setDistance(9.0f);
  EXPECT_EQ(a.GetRaycastHitInfo().distance(), 0.0f);
  EXPECT_FALSE(b.GetRaycastHitInfo().collider().exists());
}

}  // namespace
}  // namespace ludomat::testing
