// The machine's handlers of forwarded engine messages: what each contact handler stores,
// the hooks it runs and the built-in event it sends (or not, when a switch is pending),
// the animator, GUI and gizmo handlers, the last-message getters, the 2D raycast map and
// the handler flags a machine's events and actions set along its host chain.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreTexts.h"
#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmLog.h"
#include "core/FsmLogEntry.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionParamData.h"
#include "hosting/LudomatFSM.h"
#include "tests/core/support/MachineTest.h"
#include "tests/support/MessageHookNotes.h"

namespace ludomat::testing {
namespace {

using Lines = std::vector<std::string>;

class TestCollider2D final : public engine::Collider2D {};
class TestJoint2D final : public engine::Joint2D {};

// Records its message hooks as "<hook>[<what the machine holds>]", with "!" when the
// machine was not the executing one; its hooks can run extra behaviour.
class MessageAction final : public MessageHookNotes {
 public:
  Lines* journal = nullptr;
  // What the hook notes of the machine's stored data.
  std::function<std::string(const ludomat::Fsm&)> seen;
  std::function<void(MessageAction&)> onMessage;

  bool Event(const std::shared_ptr<FsmEvent>& fsmEvent) override {
    journal->push_back("Event:" + fsmEvent->Name());
    return false;
  }
  void OnGUI() override { Note("GUI"); }
  void OnDrawActionGizmos() override { Note("Gizmos"); }
  void OnDrawActionGizmosSelected() override { Note("GizmosSelected"); }

 private:
  void Note(const std::string& hook) override {
    std::string line = hook;
    if (seen && Fsm != nullptr) line += "[" + seen(*Fsm) + "]";
    if (FsmCallStack::GetExecutingFsm() != Fsm) line += "!";
    journal->push_back(line);
    if (onMessage) onMessage(*this);
  }
};

class FsmMessagesTest : public MachineTest {
 public:
  // A hosted, started machine in state Idle with one message action; the built-in event
  // (if given) leads to Got, "GO" to Other.
  std::shared_ptr<Fsm> Machine(const char* builtInEvent = nullptr) {
    Ev("any");  // the event registry with its built-in events
    auto machine = NewFsm("M");
    action = std::make_shared<MessageAction>();
    action->journal = &journal;
    auto idle = AddState(*machine, "Idle", {action});
    AddState(*machine, "Got");
    AddState(*machine, "Other");
    if (builtInEvent != nullptr) AddTransition(*machine, idle.get(), builtInEvent, "Got");
    AddTransition(*machine, idle.get(), "GO", "Other");
    host = Host(machine, "Self");
    Frame();
    Take();
    return machine;
  }
  engine::Ref<engine::BoxCollider> Collider(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<engine::BoxCollider>();
  }
  engine::Ref<engine::Collider2D> Collider2D(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<TestCollider2D>();
  }
  std::shared_ptr<engine::Collision> CollisionWith(const std::string& name) {
    auto collision = std::make_shared<engine::Collision>();
    collision->setCollider(Collider(name));
    return collision;
  }
  std::shared_ptr<engine::Collision2D> Collision2DWith(const std::string& name) {
    auto collision = std::make_shared<engine::Collision2D>();
    collision->setCollider(Collider2D(name));
    return collision;
  }

  std::shared_ptr<MessageAction> action;
  engine::Ref<LudomatFSM> host;
};

struct ContactCase {
  const char* hook;
  const char* builtInEvent;
  // Sends the message to the machine.
  std::function<void(FsmMessagesTest&, Fsm&)> send;
  // The stored data as text, and what it must read after the message.
  std::function<std::string(const Fsm&)> stored;
  std::string expected;
};

std::string GoName(const engine::Ref<engine::GameObject>& go) { return go ? go->name() : std::string("none"); }

class ContactHandlersTest : public FsmMessagesTest, public ::testing::WithParamInterface<ContactCase> {};

// Each handler stores its data before the hooks run, runs them with the machine executing,
// sends its built-in event (whose transition is taken at once) and leaves no switch pending.
TEST_P(ContactHandlersTest, StoresRunsTheHooksAndSendsTheBuiltInEvent) {
  const ContactCase& c = GetParam();
  auto machine = Machine(c.builtInEvent);
  action->seen = c.stored;
  FsmLog::SetLoggingEnabled(true);
  c.send(*this, *machine);
  EXPECT_EQ(Take(), (Lines{std::string(c.hook) + "[" + c.expected + "]", std::string("Event:") + c.builtInEvent}));
  EXPECT_EQ(c.stored(*machine), c.expected);
  EXPECT_EQ(machine->ActiveStateName, "Got");
  EXPECT_EQ(machine->SwitchToState, nullptr);
  EXPECT_EQ(FsmCallStack::GetExecutingFsm(), nullptr);
  // The log's entry of the event names the other object for the collision and trigger
  // families (whose stored text starts with its name), and nothing for the others.
  const FsmLogEntryList& entries = *machine->GetMyLog()->Entries();
  const FsmLogEntry* logged = nullptr;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i]->LogType == FsmLogType::Event) logged = entries[i];
  ASSERT_NE(logged, nullptr);
  const std::size_t slash = c.expected.find('/');
  const std::string other = slash == std::string::npos ? std::string() : c.expected.substr(0, slash);
  EXPECT_EQ(logged->GameObjectName, other);
  EXPECT_EQ(logged->GameObject ? logged->GameObject->name() : std::string(), other);
}

std::string CollisionText(const Fsm& f) {
  return f.CollisionName + "/" + GoName(f.GetCollisionGO()) + "/" + (f.CollisionInfo ? "info" : "none");
}
std::string TriggerText(const Fsm& f) { return f.TriggerName + "/" + GoName(f.GetTriggerGO()); }
std::string Collision2DText(const Fsm& f) {
  return f.Collision2dName + "/" + GoName(f.GetCollision2dGO()) + "/" + (f.Collision2DInfo ? "info" : "none");
}
std::string Trigger2DText(const Fsm& f) { return f.Trigger2dName + "/" + GoName(f.GetTrigger2dGO()); }

INSTANTIATE_TEST_SUITE_P(
    EveryContactMessage, ContactHandlersTest,
    ::testing::Values(
        ContactCase{"CollisionEnter", texts::kCollisionEnter,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnCollisionEnter(t.CollisionWith("Ball")); }, CollisionText,
                    "Ball/Ball/info"},
        ContactCase{"CollisionStay", texts::kCollisionStay,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnCollisionStay(t.CollisionWith("Ball")); }, CollisionText,
                    "Ball/Ball/info"},
        ContactCase{"CollisionExit", texts::kCollisionExit,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnCollisionExit(t.CollisionWith("Ball")); }, CollisionText,
                    "Ball/Ball/info"},
        ContactCase{"TriggerEnter", texts::kTriggerEnter,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnTriggerEnter(t.Collider("Zone")); }, TriggerText,
                    "Zone/Zone"},
        ContactCase{"TriggerStay", texts::kTriggerStay,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnTriggerStay(t.Collider("Zone")); }, TriggerText, "Zone/Zone"},
        ContactCase{"TriggerExit", texts::kTriggerExit,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnTriggerExit(t.Collider("Zone")); }, TriggerText, "Zone/Zone"},
        ContactCase{"ParticleCollision", texts::kParticleCollision,
                    [](FsmMessagesTest&, Fsm& m) { m.OnParticleCollision(engine::GameObject::Create("Spray")); },
                    [](const Fsm& f) { return GoName(f.ParticleCollisionGO); }, "Spray"},
        ContactCase{"CollisionEnter2D", texts::kCollisionEnter2D,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnCollisionEnter2D(t.Collision2DWith("Disc")); },
                    Collision2DText, "Disc/Disc/info"},
        ContactCase{"CollisionStay2D", texts::kCollisionStay2D,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnCollisionStay2D(t.Collision2DWith("Disc")); },
                    Collision2DText, "Disc/Disc/info"},
        ContactCase{"CollisionExit2D", texts::kCollisionExit2D,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnCollisionExit2D(t.Collision2DWith("Disc")); },
                    Collision2DText, "Disc/Disc/info"},
        ContactCase{"TriggerEnter2D", texts::kTriggerEnter2D,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnTriggerEnter2D(t.Collider2D("Pad")); }, Trigger2DText,
                    "Pad/Pad"},
        ContactCase{"TriggerStay2D", texts::kTriggerStay2D,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnTriggerStay2D(t.Collider2D("Pad")); }, Trigger2DText,
                    "Pad/Pad"},
        ContactCase{"TriggerExit2D", texts::kTriggerExit2D,
                    [](FsmMessagesTest& t, Fsm& m) { m.OnTriggerExit2D(t.Collider2D("Pad")); }, Trigger2DText,
                    "Pad/Pad"},
        ContactCase{"ControllerColliderHit", texts::kControllerColliderHit,
                    [](FsmMessagesTest& t, Fsm& m) {
                      auto hit = std::make_shared<engine::ControllerColliderHit>();
                      hit->setCollider(t.Collider("Wall"));
                      m.OnControllerColliderHit(hit);
                    },
                    [](const Fsm& f) { return f.ControllerCollider ? GoName(f.ControllerCollider->gameObject()) : "none"; },
                    "Wall"},
        ContactCase{"JointBreak", texts::kJointBreak, [](FsmMessagesTest&, Fsm& m) { m.OnJointBreak(2.5f); },
                    [](const Fsm& f) { return std::to_string(f.JointBreakForce); }, std::to_string(2.5f)},
        ContactCase{"JointBreak2D", texts::kJointBreak2D,
                    [](FsmMessagesTest&, Fsm& m) {
                      m.OnJointBreak2D(engine::GameObject::Create("Hinge")->AddComponent<TestJoint2D>());
                    },
                    [](const Fsm& f) { return f.BrokenJoint2D ? f.BrokenJoint2D->name() : "none"; }, "Hinge"}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.hook); });

TEST_F(FsmMessagesTest, ASwitchPendingAfterTheHooksSuppressesTheBuiltInEvent) {
  // Requested by a hook: applied before the handler returns.
  auto machine = Machine(texts::kTriggerEnter);
  action->onMessage = [](MessageAction& a) { a.Fsm->Event("GO"); };
  machine->OnTriggerEnter(Collider("Zone"));
  EXPECT_EQ(Take(), (Lines{"TriggerEnter", "Event:GO"}));
  EXPECT_EQ(machine->ActiveStateName, "Other");
  EXPECT_EQ(machine->SwitchToState, nullptr);

  // Pending from before the message.
  machine = Machine(texts::kTriggerEnter);
  machine->SwitchToState = machine->GetState("Other");
  machine->OnTriggerEnter(Collider("Zone"));
  EXPECT_EQ(Take(), (Lines{"TriggerEnter"}));
  EXPECT_EQ(machine->ActiveStateName, "Other");
}

TEST_F(FsmMessagesTest, TheDataHoldsTheLatestMessageOfEachKind) {
  auto machine = Machine();
  EXPECT_FALSE(machine->GetCollisionGO());
  EXPECT_FALSE(machine->GetTriggerGO());
  EXPECT_FALSE(machine->GetCollision2dGO());
  EXPECT_FALSE(machine->GetTrigger2dGO());

  // Two messages in one step: the second is held; a message of another kind leaves it.
  machine->OnTriggerEnter(Collider("First"));
  machine->OnTriggerStay(Collider("Second"));
  machine->OnCollisionEnter(CollisionWith("Ball"));
  EXPECT_EQ(TriggerText(*machine), "Second/Second");
  // A collider destroyed since: no object, the name stays.
  engine::Object::DestroyImmediate(machine->TriggerCollider->gameObject());
  EXPECT_EQ(TriggerText(*machine), "Second/none");

  // Without an active state the data is stored and nothing runs.
  machine->Stop();
  machine->SetActiveState(nullptr);
  Take();
  machine->OnJointBreak(7.0f);
  machine->OnAnimatorMove();
  machine->OnGUI();
  EXPECT_EQ(machine->JointBreakForce, 7.0f);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(FsmMessagesTest, AnimatorHandlersRunTheHooksAndSendNothing) {
  auto machine = Machine();
  machine->OnAnimatorMove();
  machine->OnAnimatorIK(3);
  EXPECT_EQ(Take(), (Lines{"AnimatorMove", "AnimatorIK 3"}));
  EXPECT_EQ(machine->ActiveStateName, "Idle");
  // A switch a hook asks for happens inside the handler.
  action->onMessage = [](MessageAction& a) { a.Fsm->Event("GO"); };
  machine->OnAnimatorIK(0);
  EXPECT_EQ(machine->ActiveStateName, "Other");
}

// The GUI pass runs with the machine executing, so an event a GUI hook sends its own
// machine is self-sent: the switch waits for the machine's next update step.
TEST_F(FsmMessagesTest, TheGuiPasssOwnEventSwitchesAtTheNextStep) {
  auto machine = Machine();
  bool sent = false;
  action->onMessage = [&](MessageAction& a) {
    if (sent) return;
    sent = true;
    a.Fsm->Event("GO");
    a.Finish();
  };
  machine->OnGUI();
  EXPECT_EQ(Take(), (Lines{"GUI", "Event:GO"}));  // pushed: no "!"
  EXPECT_EQ(machine->ActiveStateName, "Idle");
  EXPECT_EQ(machine->SwitchToState, machine->GetState("Other"));
  EXPECT_TRUE(machine->ActiveState->GetActiveActions().empty());  // the finished action left
  EXPECT_EQ(FsmCallStack::GetCount(), 0);
  Frame();
  EXPECT_EQ(machine->ActiveStateName, "Other");
}

TEST_F(FsmMessagesTest, GizmosDrawTheIconAndTheEditStateActions) {
  auto machine = Machine();
  host->gameObject()->transform()->setPosition({1, 2, 3});
  machine->OnDrawGizmos();
  EXPECT_TRUE(engine::Gizmos::drawnIcons().empty());  // the switch is off
  EXPECT_EQ(Take(), Lines{});                          // no edit state

  LudomatFSM::DrawGizmos = true;
  auto edit = machine->GetState("Idle");
  edit->ActionData = std::make_shared<ActionParamData>();
  machine->EditState = edit;
  machine->OnDrawGizmos();
  machine->OnDrawGizmosSelected();
  LudomatFSM::DrawGizmos = false;
  ASSERT_EQ(engine::Gizmos::drawnIcons().size(), 1u);
  EXPECT_EQ(engine::Gizmos::drawnIcons()[0].name, texts::kFsmGizmoIcon);
  EXPECT_EQ(engine::Gizmos::drawnIcons()[0].center, engine::Vector3(1, 2, 3));
  EXPECT_EQ(Take(), (Lines{"Gizmos!", "GizmosSelected!"}));

  // No owner: nothing at all.
  machine->SetOwner(nullptr);
  LudomatFSM::DrawGizmos = true;
  machine->OnDrawGizmos();
  LudomatFSM::DrawGizmos = false;
  EXPECT_EQ(engine::Gizmos::drawnIcons().size(), 1u);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(FsmMessagesTest, LastRaycastHits2DArePerMachineAndGoWithIt) {
  auto a = NewFsm("A");
  auto b = NewFsm("B");
  EXPECT_FALSE(Fsm::GetLastRaycastHit2DInfo(a.get()));
  engine::RaycastHit2D hit;
  hit.setCollider(Collider2D("Floor"));
  hit.setDistance(4.0f);
  Fsm::RecordLastRaycastHit2D(b.get(), hit);
  hit.setDistance(5.0f);
  Fsm::RecordLastRaycastHit2D(b.get(), hit);  // replaced
  EXPECT_FALSE(Fsm::GetLastRaycastHit2DInfo(a.get()));
  EXPECT_EQ(Fsm::GetLastRaycastHit2DInfo(b.get()).distance(), 5.0f);

  b->OnDestroy();
  EXPECT_FALSE(Fsm::GetLastRaycastHit2DInfo(b.get()));
  Fsm::RecordLastRaycastHit2D(a.get(), hit);
  Fsm::ResetStatics();
  EXPECT_FALSE(Fsm::GetLastRaycastHit2DInfo(a.get()));
}

// Declared built-in events set flags on the top machine of the host chain; an action's
// setter call sets its own machine's flag and every host's (the controller-hit flag only
// the direct host's).
TEST_F(FsmMessagesTest, SubMachineFlagsReachTheirHostChain) {
  Ev("any");
  auto root = NewFsm("Root");
  AddState(*root, "Idle");
  auto middle = NewFsm("Middle");
  AddState(*middle, "Idle");
  auto leaf = NewFsm("Leaf");
  auto needs = Act("needs");
  needs->onPreprocess = [](RecordingAction& a) {
    a.Fsm->SetHandleCollisionStay(true);
    a.Fsm->SetHandleControllerColliderHit(true);
  };
  AddState(*leaf, "Idle", {needs});
  leaf->Events = {FsmEvent::TriggerEnter2D()};
  middle->SetHost(root.get());
  root->GetSubFsmList().push_back(middle);
  leaf->SetHost(middle.get());
  middle->GetSubFsmList().push_back(leaf);

  auto rootHost = Host(root, "Root");  // the root's initialisation walks its sub-machines
  EXPECT_TRUE(root->HandleTriggerEnter2D);
  EXPECT_FALSE(middle->HandleTriggerEnter2D);
  EXPECT_FALSE(leaf->HandleTriggerEnter2D);

  root->Preprocessed = middle->Preprocessed = true;
  leaf->Init(root->Owner);
  auto flags = [&](bool Fsm::*flag) { return std::vector<bool>{root.get()->*flag, middle.get()->*flag, leaf.get()->*flag}; };
  EXPECT_EQ(flags(&Fsm::HandleCollisionStay), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(flags(&Fsm::HandleControllerColliderHit), (std::vector<bool>{false, true, true}));
  EXPECT_FALSE(root->Preprocessed);  // the setters cleared the hosts' marks
  EXPECT_FALSE(leaf->HandleTriggerEnter2D);
}

// The setters along a chain root <- middle <- leaf: true reaches every host, false only
// the machine itself; the level-loaded setter marks nothing not preprocessed, the
// controller-hit setter reaches the direct host only; a reset keeps the mouse and
// level-loaded flags and leaves the hosts' flags alone.
TEST_F(FsmMessagesTest, FlagSettersAndResetAlongTheHostChain) {
  Ev("any");
  auto root = NewFsm("Root");
  auto middle = NewFsm("Middle");
  auto leaf = NewFsm("Leaf");
  middle->SetHost(root.get());
  leaf->SetHost(middle.get());
  using Chain = std::vector<bool>;
  auto chain = [&](bool Fsm::*flag) { return Chain{root.get()->*flag, middle.get()->*flag, leaf.get()->*flag}; };
  auto markPreprocessed = [&] { root->Preprocessed = middle->Preprocessed = leaf->Preprocessed = true; };

  markPreprocessed();
  leaf->SetHandleCollisionEnter(true);
  EXPECT_EQ(chain(&Fsm::HandleCollisionEnter), (Chain{true, true, true}));
  EXPECT_EQ(chain(&Fsm::Preprocessed), (Chain{false, false, false}));
  leaf->SetHandleCollisionEnter(false);
  EXPECT_EQ(chain(&Fsm::HandleCollisionEnter), (Chain{true, true, false}));

  markPreprocessed();
  leaf->SetHandleLevelLoaded(true);
  EXPECT_EQ(chain(&Fsm::HandleLevelLoaded), (Chain{true, true, true}));
  EXPECT_EQ(chain(&Fsm::Preprocessed), (Chain{true, true, true}));
  leaf->SetHandleControllerColliderHit(true);
  EXPECT_EQ(chain(&Fsm::HandleControllerColliderHit), (Chain{false, true, true}));
  EXPECT_EQ(chain(&Fsm::Preprocessed), (Chain{true, true, false}));

  leaf->SetHandleMouseEvents(true);
  leaf->SetHandleFixedUpdate(true);
  markPreprocessed();
  leaf->ResetEventHandlerFlags();
  EXPECT_EQ(chain(&Fsm::HandleMouseEvents), (Chain{true, true, true}));
  EXPECT_EQ(chain(&Fsm::HandleLevelLoaded), (Chain{true, true, true}));
  EXPECT_EQ(chain(&Fsm::HandleFixedUpdate), (Chain{true, true, false}));
  EXPECT_EQ(chain(&Fsm::HandleControllerColliderHit), (Chain{false, true, false}));
  EXPECT_EQ(chain(&Fsm::Preprocessed), (Chain{false, false, false}));

  // Declared events: FINISHED sets nothing; COLLISION ENTER sets the root's flag only.
  root->ResetEventHandlerFlags();
  middle->ResetEventHandlerFlags();
  leaf->Events = {FsmEvent::Finished(), FsmEvent::CollisionEnter()};
  leaf->SetHandlerFlagsFromEvents();
  EXPECT_EQ(chain(&Fsm::HandleCollisionEnter), (Chain{true, false, false}));
  EXPECT_EQ(chain(&Fsm::HandleFixedUpdate), (Chain{false, false, false}));
}

}  // namespace
}  // namespace ludomat::testing
