// The tween action base in running machines, through a minimal tween action of the test's
// own (a move by a vector): ids from one counter, the start event at every (re)start, the
// finish event and the action's finish at completion (not for a loop that must not
// finish), the bridge ignoring other entries' ids, and the exit removing the bridge and
// stopping the target's tweens of the action's kind.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FsmOwnerRef.h"
#include "core/FsmVariableSet.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "tests/tween/TweenActionTest.h"
#include "tween/Kinetra.h"
#include "tween/KinetraRegistry.h"
#include "tween/TweenTexts.h"
#include "tween/actions/TweenActionBase.h"

namespace ludomat::testing {
namespace {

using engine::Vector3;
using engine::rt::Box;
using tween::Kinetra;

// Moves its target by `vector` over `time` seconds.
class TestTween final : public tween::TweenActionBase {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmVector3> vector;
  Var<FsmFloat> time;
  tween::LoopKind loopType = tween::LoopKind::None;
  // A scale add instead of a move by.
  bool scale = false;

  TestTween() { Reset(); }
  void Reset() override {
    TweenActionBase::Reset();
    vector = Vector3(1, 0, 0);
    time = 0.5f;
    loopType = tween::LoopKind::None;
  }

 protected:
  std::string_view FamilyKind() const override { return scale ? tween::texts::kTypeScale : tween::texts::kTypeMove; }
  const std::shared_ptr<FsmOwnerRef>& TweenTarget() const override { return gameObject; }
  tween::LoopKind TweenLoop() const override { return loopType; }
  void DoTween() override {
    const auto target = Target(gameObject);
    if (!target) return;
    auto table = std::make_shared<tween::KinetraArgs>();
    table->Add("amount", Box::From(vector->Value));
    AddCommonEntries(*table, {nullptr, time, nullptr, nullptr, tween::EaseKind::Linear, loopType});
    tweenKind = FamilyKind();
    if (scale) Kinetra::KinetraScaleAdd(target, table);
    else Kinetra::KinetraMoveBy(target, table);
  }
};

void RegisterTestTween(engine::rt::TypeRegistry& reg) {
  reg.type<TestTween>("Ludomat.Actions", "TestTween")
      .base<tween::TweenActionBase>()
      .field("gameObject", &TestTween::gameObject)
      .field("vector", &TestTween::vector)
      .field("time", &TestTween::time)
      .field("loopType", &TestTween::loopType)
      .field("scale", &TestTween::scale);
}

class TweenActionBaseTest : public TweenActionTest {
 protected:
  TweenActionBaseTest() { extraTypes = &RegisterTestTween; }

  // One machine "M" on the object "Mover" running the action in "Run"; DONE goes to
  // "Done", LEAVE to "Away"; "Away" and "Done" go back to "Run" on BACK.
  void RunOne(const std::string& fields, const std::string& variables = {},
              const std::vector<std::string>& more = {}) {
    std::vector<std::string> objects = {Object(1, "Mover", "M", variables,
                                               R"({"Name": "Run", "Actions": [)" + Act("TestTween", fields) +
                                                   R"(], "Transitions": [{"FsmEvent": "DONE", "ToState": "Done"},
                                                   {"FsmEvent": "LEAVE", "ToState": "Away"}]},
        {"Name": "Done", "Actions": [], "Transitions": [{"FsmEvent": "BACK", "ToState": "Run"}]},
        {"Name": "Away", "Actions": [], "Transitions": [{"FsmEvent": "BACK", "ToState": "Run"}]})")};
    objects.insert(objects.end(), more.begin(), more.end());
    Load(objects);
  }
  void Send(const std::string& event, const std::string& object = "Mover") { HostOf(object).SendEvent(std::string_view(event)); }
};


TEST_F(TweenActionBaseTest, StartAndFinishEventsAndTheFirstId) {
  // Entered in the first frame (0), the tween of 0.5 s starts there, updates five frames
  // and completes in the next.
  RunOne(R"("startEvent": "STARTED", "finishEvent": "DONE")");
  Frames(10);
  EXPECT_EQ(Seen("M"), (std::vector<std::string>{"0 STARTED", "5 DONE"}));
  EXPECT_EQ(ActiveState("Mover"), "Done");
  ExpectNear(PositionOf("Mover"), Vector3(1, 0, 0));
  EXPECT_EQ(tween::TweenActionBase::TweenIdCounter(), 1);
  // The bridge went with the state.
  EXPECT_FALSE(Find("Mover")->GetComponent<tween::KinetraFsmEvents>());
}

TEST_F(TweenActionBaseTest, AFinishEventThatEntersTheStateAgainLeavesTheNewEntryRunning) {
  // AGAIN re-enters "Run" inside the completion: the new entry's action must not be
  // finished by the old tween's completion (its state would finish with it).
  Load({Object(1, "Mover", "M", {}, R"({"Name": "Run", "Actions": [)" + Act("TestTween", R"("time": 0.3, "finishEvent": "AGAIN")") +
                                        R"(], "Transitions": [{"FsmEvent": "AGAIN", "ToState": "Run"},
                                        {"FsmEvent": "FINISHED", "ToState": "Done"}]}, {"Name": "Done", "Actions": []})",
               {}, false)});
  Frames(10);
  EXPECT_EQ(ActiveState("Mover"), "Run");
  // Two moves done, the third a third of the way.
  EXPECT_EQ(tween::TweenActionBase::TweenIdCounter(), 3);
  ExpectNear(PositionOf("Mover"), Vector3(7.0f / 3.0f, 0, 0));
}

TEST_F(TweenActionBaseTest, ALoopStartsEveryCycleAndFinishesOnlyWhenAllowed) {
  // Loop-don't-finish (the default): a start event each cycle, never a finish; leaving
  // the state stops the tween.
  RunOne(R"("startEvent": "STARTED", "finishEvent": "DONE", "loopType": "loop")");
  Frames(14);
  EXPECT_EQ(Seen("M"), (std::vector<std::string>{"0 STARTED", "5 STARTED", "11 STARTED"}));
  EXPECT_EQ(ActiveState("Mover"), "Run");
  Send("LEAVE");
  Frames(1);
  EXPECT_EQ(Kinetra::KinetraCount(Find("Mover")), 0);
  EXPECT_FALSE(Find("Mover")->GetComponent<tween::KinetraFsmEvents>());

  // Without it the first cycle end finishes (after the restart's start event).
  Fresh();
  RunOne(R"("startEvent": "STARTED", "finishEvent": "DONE", "loopType": "pingPong", "loopDontFinish": false)");
  Frames(10);
  EXPECT_EQ(Seen("M"), (std::vector<std::string>{"0 STARTED", "5 STARTED", "5 DONE"}));
  EXPECT_EQ(ActiveState("Mover"), "Done");
}

TEST_F(TweenActionBaseTest, EachMachineFinishesOnlyOnItsOwnTween) {
  // Two machines on one object tween it (a move and a scale): each bridge sees both
  // tweens' messages and keeps its own. A third machine's action has no target.
  auto run = [](const std::string& action) {
    return R"({"Name": "Run", "Actions": [)" + action + R"(], "Transitions": [{"FsmEvent": "DONE", "ToState": "Done"}]},
        {"Name": "Done", "Actions": []})";
  };
  Load({ObjectWith(1, "Mover",
                   {Host("Short", {}, run(Act("TestTween", R"("time": 0.3, "finishEvent": "DONE")"))),
                    Host("Long", {}, run(Act("TestTween", R"("time": 0.6, "scale": true, "finishEvent": "DONE")"))),
                    Host("Nobody", R"({"GameObjectVariables": [{"Name": "nobody"}]})",
                         run(Act("TestTween", R"("gameObject": {"OwnerOption": 1, "GameObject": {"$var": "nobody"}},
                                 "finishEvent": "DONE")")))})});
  Frames(12);
  EXPECT_EQ(Seen("Short"), (std::vector<std::string>{"3 DONE"}));
  EXPECT_EQ(Seen("Long"), (std::vector<std::string>{"6 DONE"}));
  // The action without a target took no id and stays active: its state never finishes.
  EXPECT_EQ(Seen("Nobody"), (std::vector<std::string>{}));
  EXPECT_EQ(ActiveState("Mover", "Nobody"), "Run");
  EXPECT_EQ(tween::TweenActionBase::TweenIdCounter(), 2);
  ExpectNear(PositionOf("Mover"), Vector3(1, 0, 0));
  ExpectNear(Find("Mover")->transform()->localScale(), Vector3(2, 1, 1));
}

TEST_F(TweenActionBaseTest, StopOnExitStopsTheKindOnTheTarget) {
  // On exit the target's move tweens go, whoever launched them; its scale tween stays.
  RunOne(R"("time": 2, "finishEvent": "DONE")");
  Frames(2);
  Kinetra::KinetraMoveAdd(Find("Mover"), Vector3(0, 0, 5), 3.0f);
  Kinetra::KinetraScaleTo(Find("Mover"), Vector3(2, 2, 2), 3.0f);
  Frames(2);
  Send("LEAVE");
  Frames(1);
  EXPECT_EQ(Kinetra::KinetraCount(Find("Mover"), "move"), 0);
  EXPECT_EQ(Kinetra::KinetraCount(Find("Mover"), "scale"), 1);

  // With stopOnExit false the tween runs to its end after the state is left, and its
  // completion reaches no machine.
  Fresh();
  RunOne(R"("time": 0.5, "finishEvent": "DONE", "stopOnExit": false)");
  Frames(3);
  Send("LEAVE");
  Frames(8);
  ExpectNear(PositionOf("Mover"), Vector3(1, 0, 0));
  EXPECT_EQ(Kinetra::KinetraCount(Find("Mover")), 0);
  EXPECT_EQ(Seen("M"), (std::vector<std::string>{"3 LEAVE"}));
  EXPECT_EQ(ActiveState("Mover"), "Away");
}

TEST_F(TweenActionBaseTest, AReplacedTweensActionNeverCompletes) {
  // Two actions launch the same kind of tween on one object: the newer tween disposes the
  // older, so the first action stays active and its state never finishes.
  Load({Object(1, "Mover", "M", {}, R"({"Name": "Run", "Actions": [)" +
                                        Act("TestTween", R"("finishEvent": "FIRST")") + ", " +
                                        Act("TestTween", R"("vector": [0, 2, 0], "finishEvent": "SECOND")") +
                                        R"(], "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"}]},
        {"Name": "Done", "Actions": []})")});
  Frames(12);
  EXPECT_EQ(Seen("M"), (std::vector<std::string>{"5 SECOND"}));
  EXPECT_EQ(ActiveState("Mover"), "Run");
  ExpectNear(PositionOf("Mover"), Vector3(0, 2, 0));
}

TEST_F(TweenActionBaseTest, ATargetFoundOnlyAtExitLosesOnlyTheFamilysKind) {
  // The entry found no target, so nothing was launched; at exit the variable names the
  // object, whose move tweens are stopped and whose scale tween is left alone.
  RunOne(R"("gameObject": {"OwnerOption": 1, "GameObject": {"$var": "who"}})",
         R"({"GameObjectVariables": [{"Name": "who"}]})");
  Frames(2);
  EXPECT_EQ(tween::TweenActionBase::TweenIdCounter(), 0);
  const auto mover = Find("Mover");
  Kinetra::KinetraMoveAdd(mover, Vector3(0, 0, 5), 3.0f);
  Kinetra::KinetraScaleTo(mover, Vector3(2, 2, 2), 3.0f);
  MachineOf("Mover").Variables->FindFsmGameObject("who")->Value = mover;
  Frames(1);
  Send("LEAVE");
  Frames(1);
  EXPECT_EQ(Kinetra::KinetraCount(mover, "move"), 0);
  EXPECT_EQ(Kinetra::KinetraCount(mover, "scale"), 1);
}

}  // namespace
}  // namespace ludomat::testing
