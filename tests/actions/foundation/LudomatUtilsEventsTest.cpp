// The kit utility class's events and machines against running machines: global events,
// sending to the machines of a game object, the implements-event tests and the lookup by
// machine name.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmEventData.h"
#include "core/FsmEventTarget.h"
#include "core/FsmOwnerRef.h"
#include "engine/scene/GameObject.h"
#include "hosting/KitUtilTexts.h"
#include "hosting/LudomatFSM.h"
#include "hosting/LudomatUtils.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

using U = LudomatUtils;

// Sends events by name to machines on a parent, its child or a chosen target and reads the result
// from their active states, then asks the same machines which events they could react to. The
// scene is built so that one event can tell the cases apart: both Walkers react alike, so only the
// choice of receivers decides which of them moves. The separate sender machine has no transitions
// and merely stands as the origin of the events, which lets a test destroy it without touching the
// receivers.
class LudomatUtilsEventsTest : public ActionTest {
 protected:
  // Parent holds two machines: Walker (state transition on GO, global transition on HALT)
  // and Sleeper (only lists WAKE among its events). Child, under Parent, holds Walker too.
  void SetUp() override {
    ActionTest::SetUp();
    // Walk has no transition of its own, so a second GO changes nothing there and only the global
    // HALT leads back to Idle.
    const std::string walker = R"({"Name": "Walker", "StartState": "Idle",
      "GlobalTransitions": [{"FsmEvent": "HALT", "ToState": "Idle"}],
      "States": [{"Name": "Idle", "Transitions": [{"FsmEvent": "GO", "ToState": "Walk"}]}, {"Name": "Walk"}]})";
    ASSERT_FALSE(LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 1, "name": "Parent", "components": [
        {"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": )" + walker + R"(},
        {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "Sleeper", "StartState": "Sleep", "Events": ["WAKE"],
                                                         "States": [{"Name": "Sleep"}]}}]},
      {"$id": 4, "name": "Child", "parent": 1, "components": [{"$type": "Ludomat.LudomatFSM", "$id": 5, "fsm": )" +
                           walker + R"(}]},
      {"$id": 6, "name": "Sender", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 7, "fsm":
        {"Name": "Sender", "StartState": "S", "States": [{"Name": "S"}]}}]}]})")
                     .empty());
    // One frame is run so that the machines have entered their start states before a test sends
    // them anything.
    Frames(1);
    parent = engine::GameObject::Find("Parent");
    child = engine::GameObject::Find("Child");
    sender = engine::GameObject::Find("Sender")->GetComponent<LudomatFSM>();
  }
  engine::Ref<engine::GameObject> parent, child;
  engine::Ref<LudomatFSM> sender;
};

// The first GO leaves Child in Idle because children are not asked for. HALT then puts the
// parent's Walker back, so that the second GO, this time with children, is seen to move Child.
TEST_F(LudomatUtilsEventsTest, EventsGoToTheMachinesOfAnObjectAndItsChildrenWhenAsked) {
  U::SendEventToGameObject(sender, parent, "GO");
  EXPECT_EQ(ActiveState("Parent", "Walker"), "Walk");
  EXPECT_EQ(ActiveState("Child"), "Idle");
  U::SendEventToGameObject(sender, parent, "HALT", true);
  EXPECT_EQ(ActiveState("Parent", "Walker"), "Idle");
  U::SendEventToGameObject(sender, parent, "GO", true);
  EXPECT_EQ(ActiveState("Child"), "Walk");

  // Event data becomes the current data first, also when a destroyed sender sends nothing.
  FsmEventData data;
  data.IntValue = 42;
  // The fourth argument is the event data here, not the flag for children. Walker is already in
  // Walk, where GO has no transition, so this send is checked by its data alone.
  U::SendEventToGameObject(sender, parent, "GO", &data);
  EXPECT_EQ(Fsm::EventData->IntValue, 42);
  engine::Object::DestroyImmediate(engine::GameObject::Find("Sender"));
  // The reference still names the destroyed component. HALT would take Walker to Idle from any
  // state, so finding it in Walk proves that nothing was sent.
  U::SendEventToGameObject(sender, parent, "HALT", true);
  EXPECT_EQ(ActiveState("Parent", "Walker"), "Walk");
}

TEST_F(LudomatUtilsEventsTest, AMachineImplementsTheEventsOfItsTransitions) {
  const auto walker = LudomatUtils::FindFsmByName(parent, "Walker");
  const auto sleeper = LudomatUtils::FindFsmByName(parent, "Sleeper");
  // Both lookups are checked first, because an empty reference would also give the false answers
  // expected further down, and for the wrong reason.
  ASSERT_TRUE(walker && sleeper);
  EXPECT_TRUE(U::DoesFsmImplementEvent(walker, "GO"));
  EXPECT_TRUE(U::DoesFsmImplementEvent(walker, "HALT")) << "a global transition";
  EXPECT_FALSE(U::DoesFsmImplementEvent(walker, "go")) << "names compare exactly";
  EXPECT_FALSE(U::DoesFsmImplementEvent(sleeper, "WAKE")) << "listed, but no transition uses it";
  EXPECT_FALSE(U::DoesFsmImplementEvent(walker, ""));
  // One machine is enough: Walker has a transition on GO while Sleeper, on the same object, has
  // none. The calls that name a machine keep the two apart.
  EXPECT_TRUE(U::DoesGameObjectImplementEvent(parent, "GO"));
  EXPECT_FALSE(U::DoesGameObjectImplementEvent(engine::Ref<engine::GameObject>(), "GO"));
  EXPECT_TRUE(U::DoesGameObjectFsmImplementEvent(parent, "Walker", "GO"));
  EXPECT_FALSE(U::DoesGameObjectFsmImplementEvent(parent, "Sleeper", "GO"));
  EXPECT_FALSE(U::DoesGameObjectFsmImplementEvent(parent, "", "GO")) << "an empty machine name matches none";

  // By target kind; kinds 0, 5 and 6 cannot tell and log an error each.
  FsmEvent::GetFsmEvent("EVERYWHERE")->setIsGlobal(true);
  // Every field is filled in whatever the kind, so the kind alone decides which of them is used
  // and an answer cannot come from a missing value.
  const auto target = [&](EventTargetKind kind) {
    auto t = std::make_shared<FsmEventTarget>(kind);
    t->gameObject = std::make_shared<FsmOwnerRef>();
    t->gameObject->GameObject = FsmGameObject::FromRaw(parent);
    t->fsmName = std::string("Walker");
    t->fsmComponent = walker;
    return t;
  };
  EXPECT_TRUE(U::DoesTargetImplementEvent(*target(EventTargetKind::GameObject), "GO"));
  EXPECT_TRUE(U::DoesTargetImplementEvent(*target(EventTargetKind::GameObjectFsm), "HALT"));
  EXPECT_TRUE(U::DoesTargetImplementEvent(*target(EventTargetKind::FsmComponent), "GO"));
  // No machine in the scene has a transition on EVERYWHERE. For a broadcast the answer depends on
  // the name being global, which is why GO fails although Walker uses it.
  EXPECT_TRUE(U::DoesTargetImplementEvent(*target(EventTargetKind::BroadcastAll), "EVERYWHERE"));
  EXPECT_FALSE(U::DoesTargetImplementEvent(*target(EventTargetKind::BroadcastAll), "GO")) << "not a global name";
  // The log is emptied so that the comparison below covers exactly these three kinds, in the order
  // of the loop.
  engineLog->Clear();
  for (auto kind : {EventTargetKind::Self, EventTargetKind::HostFsm, EventTargetKind::SubFsms})
    EXPECT_FALSE(U::DoesTargetImplementEvent(*target(kind), "GO"));
  EXPECT_EQ(EngineLog(), (std::vector<std::string>{"[Error] " + std::string(texts::kImplementsSelfTarget),
                                                   "[Error] " + std::string(texts::kImplementsHostTarget),
                                                   "[Error] " + std::string(texts::kImplementsSubFsmsTarget)}));
  // A number outside the known kinds also gives false but logs nothing, so the count stays at 3.
  EXPECT_FALSE(U::DoesTargetImplementEvent(*target(static_cast<EventTargetKind>(9)), "GO"));
  EXPECT_EQ(EngineLog().size(), 3u);
}

// An unknown or empty name gives an empty reference even though Parent has two machines that could
// be returned instead. Callers must check the result before using it.
TEST_F(LudomatUtilsEventsTest, TheLookupByNameHasNoFallback) {
  EXPECT_EQ(U::FindFsmByName(parent, "Sleeper")->FsmName(), "Sleeper");
  EXPECT_FALSE(U::FindFsmByName(parent, "Nobody"));
  EXPECT_FALSE(U::FindFsmByName(parent, ""));
  // The emptiness test has to come first, since back() on an empty vector is undefined.
  EXPECT_TRUE(EngineLog().empty() || EngineLog().back().find("Nobody") == std::string::npos);
}

TEST_F(LudomatUtilsEventsTest, GlobalEventsAreMadeOnceAndKeptGlobal) {
  // The event is returned only by the call that makes it global. The second call gives an empty
  // reference, so a caller who just needs the event has to look it up by name.
  const auto made = U::GetGlobalEvent("SHOUT");
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->IsGlobal());
  EXPECT_TRUE(FsmEvent::IsEventGlobal("SHOUT"));
  EXPECT_FALSE(U::GetGlobalEvent("SHOUT")) << "already global: nothing made";

  // Starts as false so that the true checked below can only have been written by the call.
  bool existed = false;
  // The name of the method promises more than the result does: an event reported as existing comes
  // back unchanged, here not global. Callers who depend on that must check IsGlobal themselves.
  const auto plain = U::CreateGlobalEvent("QUIET", existed);
  EXPECT_TRUE(existed);
  EXPECT_FALSE(plain->IsGlobal()) << "a non-global event stays so";
  // Events are shared by name, so both calls give the same object and not merely an equal one.
  EXPECT_EQ(U::CreateGlobalEvent("SHOUT"), FsmEvent::GetFsmEvent("SHOUT"));
}

}  // namespace
}  // namespace ludomat::testing
