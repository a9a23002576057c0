// The forwarding components: which ones a host adds for its machine's handler flags (and
// how often), how they serve the host components of their object, the mouse, application
// and fixed-update forwarding, and the GUI forwarding component's one host.

#include "hosting/LudomatProxies.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmStateAction.h"
#include "core/LudomatGlobals.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/player/Input.h"
#include "engine/player/ObjectMessages.h"
#include "engine/player/Player.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/TypeLayoutCheck.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatGUI.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

using Lines = std::vector<std::string>;
using engine::GameObject;
using engine::MonoBehaviour;
using engine::Ref;

class TestJoint2D final : public engine::Joint2D {};

// Records the hooks that tell a message arrived, and the last clicked object at each event.
class ProbeAction final : public FsmStateAction {
 public:
  Lines* journal = nullptr;
  std::string label;

  bool Event(const std::shared_ptr<FsmEvent>& fsmEvent) override {
    const auto& clicked = ludomat::Fsm::LastClickedObject;
    journal->push_back(label + ":" + fsmEvent->Name() + (clicked ? " after " + clicked->name() : ""));
    return false;
  }
  void OnFixedUpdate() override { journal->push_back(label + ":FixedUpdate"); }
  void OnGUI() override { journal->push_back(label + ":GUI"); }
  void DoTriggerEnter(const Ref<engine::Collider>& other) override {
    journal->push_back(label + ":TriggerEnter " + other->name());
  }
  void DoJointBreak2D(const Ref<engine::Joint2D>& joint) override {
    journal->push_back(label + ":JointBreak2D " + joint->name());
  }
};

class ForwardingComponentsTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    auto& reg = engine::rt::TypeRegistry::Instance();
    if (reg.FindByCppType(typeid(LudomatFSM)) == nullptr) RegisterLudomatFSMType(reg);
    if (reg.FindByCppType(typeid(LudomatProxyBase)) == nullptr) RegisterLudomatProxyTypes(reg);
    Ev("any");
  }

  // A machine in one state with a probe action; `setup` sets its flags or events.
  std::shared_ptr<Fsm> Probe(const std::string& label, const std::function<void(Fsm&)>& setup = {}) {
    auto machine = NewFsm(label);
    auto probe = std::make_shared<ProbeAction>();
    probe->journal = &journal;
    probe->label = label;
    AddState(*machine, "Idle", {probe});
    if (setup) setup(*machine);
    return machine;
  }
  // Hosts for the machines on one new object, attached before the object wakes (as a
  // scene builds it).
  std::vector<Ref<LudomatFSM>> HostAll(const std::string& objectName, std::vector<std::shared_ptr<Fsm>> machines) {
    auto go = GameObject::Create(objectName);
    go->SetActive(false);
    std::vector<Ref<LudomatFSM>> hosts;
    for (auto& m : machines) {
      hosts.push_back(go->AddComponent<LudomatFSM>());
      hosts.back()->SetFsm(m);
    }
    go->SetActive(true);
    return hosts;
  }
  // The object's components other than its transform and hosts, by registered name.
  static Lines Added(const GameObject& go) {
    Lines out;
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
      auto c = go.GetComponentAtIndex(i);
      if (c.ptr() == go.transformPtr() || dynamic_cast<LudomatFSM*>(c.ptr()) != nullptr) continue;
      out.push_back(engine::rt::TypeRegistry::Instance().TypeOfObject(*c.ptr()).Name());
    }
    return out;
  }
};

// One component per set flag, hidden from the inspector but for the GUI one; the
// level-loaded flag adds none.
TEST_F(ForwardingComponentsTest, EachFlagAddsItsComponent) {
  struct Case {
    bool Fsm::*flag;
    const char* component;
  };
  const Case cases[] = {
      {&Fsm::HandleMouseEvents, "LudomatMouseEventsProxy"},
      {&Fsm::HandleCollisionEnter, "LudomatCollisionEnterProxy"},
      {&Fsm::HandleCollisionExit, "LudomatCollisionExitProxy"},
      {&Fsm::HandleCollisionStay, "LudomatCollisionStayProxy"},
      {&Fsm::HandleTriggerEnter, "LudomatTriggerEnterProxy"},
      {&Fsm::HandleTriggerExit, "LudomatTriggerExitProxy"},
      {&Fsm::HandleTriggerStay, "LudomatTriggerStayProxy"},
      {&Fsm::HandleCollisionEnter2D, "LudomatCollisionEnter2DProxy"},
      {&Fsm::HandleCollisionExit2D, "LudomatCollisionExit2DProxy"},
      {&Fsm::HandleCollisionStay2D, "LudomatCollisionStay2DProxy"},
      {&Fsm::HandleTriggerEnter2D, "LudomatTriggerEnter2DProxy"},
      {&Fsm::HandleTriggerExit2D, "LudomatTriggerExit2DProxy"},
      {&Fsm::HandleTriggerStay2D, "LudomatTriggerStay2DProxy"},
      {&Fsm::HandleParticleCollision, "LudomatParticleCollisionProxy"},
      {&Fsm::HandleControllerColliderHit, "LudomatControllerColliderHitProxy"},
      {&Fsm::HandleJointBreak, "LudomatJointBreakProxy"},
      {&Fsm::HandleJointBreak2D, "LudomatJointBreak2DProxy"},
      {&Fsm::HandleFixedUpdate, "LudomatFixedUpdateProxy"},
      {&Fsm::HandleOnGUI, "LudomatOnGUIProxy"},
      {&Fsm::HandleApplicationEvents, "LudomatApplicationEventsProxy"},
      {&Fsm::HandleAnimatorMove, "LudomatMachineAnimatorMoveProxy"},
      {&Fsm::HandleAnimatorIK, "LudomatMachineAnimatorIKProxy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    auto host = HostAll("Object", {Probe("M", [&](Fsm& m) { m.*c.flag = true; })})[0];
    const GameObject& go = *host->gameObject().ptr();
    ASSERT_EQ(Added(go), Lines{c.component});
    const auto* added = go.GetComponentAtIndex(2).ptr();
    const bool gui = c.flag == &Fsm::HandleOnGUI;
    EXPECT_EQ(added->hideFlags(), gui ? engine::HideFlags::None : engine::HideFlags::HideInInspector);
    if (gui) {
      EXPECT_EQ(static_cast<const LudomatOnGUIProxy*>(added)->host, host);
    }
    EXPECT_TRUE(host->eventHandlerComponentsAdded);
  }
  auto levelLoaded = HostAll("Object", {Probe("M", [](Fsm& m) { m.HandleLevelLoaded = true; })})[0];
  EXPECT_EQ(Added(*levelLoaded->gameObject().ptr()), Lines{});
}

// The flags can come from a sub-machine: the host adds what its own machine's flags say
// after the chain has passed them up.
TEST_F(ForwardingComponentsTest, ASubMachinesDeclaredEventGetsItsHostAComponent) {
  auto root = Probe("Root");
  auto sub = NewFsm("Sub");
  sub->Events = {FsmEvent::JointBreak2D()};
  sub->SetHost(root.get());
  root->GetSubFsmList().push_back(sub);
  auto host = HostAll("Object", {root})[0];
  EXPECT_EQ(Added(*host->gameObject().ptr()), Lines{"LudomatJointBreak2DProxy"});
  Frame();

  auto joint = GameObject::Create("Hinge")->AddComponent<TestJoint2D>();
  engine::ObjectMessages::SendToAll(*host->gameObject().ptr(),
                                    [&](MonoBehaviour& b) { b.OnJointBreak2D(joint); });
  EXPECT_EQ(Take(), (Lines{"Root:JointBreak2D Hinge", "Root:JOINT BREAK 2D"}));
  EXPECT_EQ(root->BrokenJoint2D, joint);
}

TEST_F(ForwardingComponentsTest, OneComponentServesEveryHostOfItsObjectThatIsActive) {
  auto declares = [](Fsm& m) { m.Events = {FsmEvent::TriggerEnter()}; };
  auto hosts = HostAll("Object", {Probe("A", declares), Probe("B", declares)});
  GameObject& go = *hosts[0]->gameObject().ptr();
  EXPECT_EQ(Added(go), Lines{"LudomatTriggerEnterProxy"});
  Frame();
  auto zone = GameObject::Create("Zone")->AddComponent<engine::BoxCollider>();
  auto trigger = [&] {
    engine::ObjectMessages::SendToAll(go, [&](MonoBehaviour& b) { b.OnTriggerEnter(zone); });
    return Take();
  };
  EXPECT_EQ(trigger(), (Lines{"A:TriggerEnter Zone", "A:TRIGGER ENTER", "B:TriggerEnter Zone", "B:TRIGGER ENTER"}));
  EXPECT_EQ(hosts[1]->FsmPtr()->TriggerName, "Zone");

  // A disabled host's machine is not served.
  hosts[0]->setEnabled(false);
  EXPECT_EQ(trigger(), (Lines{"B:TriggerEnter Zone", "B:TRIGGER ENTER"}));

  // A host added later is served only once the component collects again.
  hosts[0]->setEnabled(true);
  auto late = go.AddComponent<LudomatFSM>();
  late->SetFsm(Probe("C", declares));  // it woke with a fresh machine: this one replaces it
  late->Init();
  Frame();
  EXPECT_EQ(Added(go), Lines{"LudomatTriggerEnterProxy"});
  EXPECT_EQ(trigger().size(), 4u);
  go.GetComponent<LudomatTriggerEnterProxy>()->Reset();
  EXPECT_EQ(trigger().size(), 6u);
}

TEST_F(ForwardingComponentsTest, AddingAgainAddsNothingAndEachAdditionIsLogged) {
  auto gui = [](Fsm& m) {
    m.HandleOnGUI = true;
    m.HandleMouseEvents = true;
  };
  auto hosts = HostAll("Object", {Probe("A", gui), Probe("B", gui)});
  GameObject& go = *hosts[0]->gameObject().ptr();
  hosts[1]->AddEventHandlerComponents();
  EXPECT_EQ(Added(go), (Lines{"LudomatMouseEventsProxy", "LudomatOnGUIProxy"}));
  EXPECT_EQ(go.GetComponent<LudomatOnGUIProxy>()->host, hosts[0]);
  // Three calls (two wake-ups, one above) and one hidden component.
  const auto lines = engineLog->messages(engine::LogType::Log);
  const auto count = [&](std::string_view leadIn) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(leadIn); });
  };
  EXPECT_EQ(count(texts::kAddingEventHandlers), 3);
  EXPECT_EQ(count(std::string(texts::kAddingHiddenComponent) + "Ludomat.LudomatMouseEventsProxy"), 1);

  // In the editor nothing is logged.
  engineLog->Clear();
  LudomatGlobals::setIsEditor(true);
  hosts[0]->AddEventHandlerComponents();
  LudomatGlobals::setIsEditor(false);
  EXPECT_TRUE(engineLog->messages(engine::LogType::Log).empty());
}

TEST_F(ForwardingComponentsTest, TheGuiComponentServesTheHostThatAddedItOnly) {
  auto hosts = HostAll("Object", {Probe("A", [](Fsm& m) { m.HandleOnGUI = true; }),
                                  Probe("B", [](Fsm& m) { m.HandleOnGUI = true; })});
  Frame();  // one GUI pass without a GUI system
  EXPECT_EQ(Take(), Lines{"A:GUI"});
  hosts[0]->FsmPtr()->HandleOnGUI = false;
  Frame();
  EXPECT_EQ(Take(), Lines{});

  // Placed by hand with a host: its start switches that machine over, in the same frame.
  auto hand = Probe("Hand");
  auto host = HostAll("Manual", {hand})[0];
  EXPECT_EQ(Added(*host->gameObject().ptr()), Lines{});
  auto proxy = host->gameObject()->AddComponent<LudomatOnGUIProxy>();
  proxy->host = host;
  hand->Preprocessed = true;
  Frame();
  EXPECT_TRUE(hand->HandleOnGUI);
  EXPECT_FALSE(hand->Preprocessed);
  EXPECT_EQ(Take(), Lines{"Hand:GUI"});
}

// The edit-mode preview draws the editor's selected machine: the GUI hooks of its edit
// state's active actions, in order, without their init hooks.
TEST_F(ForwardingComponentsTest, TheEditModePreviewDrawsTheSelectedMachinesEditState) {
  auto machine = NewFsm("Selected");
  auto probe = [&](const std::string& label, bool active) {
    auto action = std::make_shared<ProbeAction>();
    action->journal = &journal;
    action->label = label;
    action->Active = active;
    return action;
  };
  auto first = probe("first", true);
  auto edit = AddState(*machine, "Edit", {first, probe("idle", false), probe("second", true)});
  machine->EditState = edit;
  LudomatOnGUIProxy::DoEditGUI();
  EXPECT_EQ(Take(), Lines{});  // nothing selected

  LudomatGUI::setSelectedFsm(machine);
  LudomatOnGUIProxy::DoEditGUI();
  EXPECT_EQ(Take(), (Lines{"first:GUI", "second:GUI"}));
  EXPECT_EQ(first->State, nullptr);  // no init hook
  LudomatGUI::setSelectedFsm(nullptr);
}

TEST_F(ForwardingComponentsTest, ApplicationMessagesAndFixedStepsReachTheMachine) {
  auto host = HostAll("Object", {Probe("A", [](Fsm& m) {
                        m.Events = {FsmEvent::ApplicationPause()};
                        m.HandleFixedUpdate = true;
                      })})[0];
  Frame();
  Take();
  engine::Player::SendApplicationPause(true);
  engine::Player::SendApplicationPause(false);
  engine::Player::SendApplicationFocus(true);
  EXPECT_EQ(Take(), (Lines{"A:APPLICATION PAUSE", "A:APPLICATION PAUSE", "A:APPLICATION FOCUS"}));
  host->FsmPtr()->ManualUpdate = true;
  Frame();  // one frame at 30 per second holds one fixed step of 0.02 s or two
  const Lines fixed = Take();
  ASSERT_FALSE(fixed.empty());
  EXPECT_EQ(fixed.front(), "A:FixedUpdate");
}

TEST_F(ForwardingComponentsTest, MouseUpArrivesBeforeTheClickIsRecorded) {
  engine::Screen::SetResolution(800, 600, false);
  auto camera = GameObject::Create("Camera");
  camera->setTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  auto host = HostAll("Button", {Probe("A", [](Fsm& m) { m.Events = {FsmEvent::MouseUp()}; })})[0];
  host->gameObject()->AddComponent<engine::BoxCollider>();
  host->gameObject()->transform()->setPosition({0, 0, 10});
  auto frame = [&](int button) {
    engine::Input::QueueMouseMove(400, 300);
    if (button >= 0) engine::Input::QueueMouseButton(0, button == 1);
    Frame();
    return Take();
  };
  EXPECT_EQ(frame(-1), (Lines{"A:MOUSE ENTER", "A:MOUSE OVER"}));
  EXPECT_EQ(frame(1), (Lines{"A:MOUSE DOWN", "A:MOUSE OVER"}));
  EXPECT_FALSE(Fsm::LastClickedObject);  // a press alone records no click
  EXPECT_EQ(frame(0), (Lines{"A:MOUSE UP", "A:MOUSE UP AS BUTTON after Button", "A:MOUSE OVER after Button"}));
  EXPECT_EQ(Fsm::LastClickedObject, host->gameObject());

  // A disabled host's machine is sent the events but ignores them.
  host->setEnabled(false);
  EXPECT_EQ(frame(1), Lines{});
}

TEST_F(ForwardingComponentsTest, TheComponentsAreKitTypesThatRegisterAllTheirData) {
  InstallKitModulesWithHost();
  const auto& reg = engine::rt::TypeRegistry::Instance();
  const engine::rt::Module* kit = reg.FindModule("Ludomat");
  ASSERT_NE(kit, nullptr);
  const auto* base = reg.GetType("Ludomat.LudomatProxyBase");
  ASSERT_NE(base, nullptr);
  int forwarding = 0;
  for (const engine::rt::Type* type : kit->GetTypes()) {
    if (!type->Name().ends_with("Proxy") && type != base) continue;
    EXPECT_EQ(engine::rt::DescribeLayoutGaps(*type), "") << type->FullName();
    if (type->IsSubclassOf(*base)) ++forwarding;
  }
  EXPECT_EQ(forwarding, 21);
  EXPECT_NE(reg.GetType("Ludomat.LudomatOnGUIProxy"), nullptr);
}

}  // namespace
}  // namespace ludomat::testing
