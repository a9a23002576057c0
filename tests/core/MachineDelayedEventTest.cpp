// Delayed events: counted down with the frame's scaled delta time in the machine's
// update, sent with the event data of their creation, dropped by a state exit unless the
// machine keeps them.

#include <gtest/gtest.h>

#include "core/DelayedEvent.h"
#include "core/FsmEventData.h"
#include "engine/player/Time.h"
#include "engine/scene/Object.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

class MachineDelayedEventTest : public MachineTest {};

// Frames of 1/30 s; a delay of 0.06 s is sent in the frame whose count-down takes the
// timer below 0.
TEST_F(MachineDelayedEventTest, CountsDownWithScaledTime) {
  struct Case {
    float timeScale;
    float delay;
    int sentInFrame;  // 0: never within 8 frames
  };
  for (const Case& c : {Case{1.0f, 0.06f, 2}, Case{0.5f, 0.06f, 4}, Case{0.0f, 0.06f, 0}, Case{1.0f, 0.0f, 1},
                        Case{0.0f, 0.0f, 0}, Case{0.0f, -1.0f, 1}}) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.timeScale << " delay " << c.delay);
    engine::Time::setTimeScale(c.timeScale);
    auto fsm = NewFsm();
    std::shared_ptr<DelayedEvent> delayed;
    auto a = Act("a");
    a->onEnter = [&](RecordingAction& self) { delayed = self.Fsm->DelayedEvent(Ev("LATER"), c.delay); };
    auto s1 = AddState(*fsm, "S1", {a});
    AddState(*fsm, "S2");
    AddTransition(*fsm, s1.get(), "LATER", "S2");
    auto host = Host(fsm);
    int sentIn = 0;
    for (int frame = 1; frame <= 8 && sentIn == 0; ++frame) {
      Frame();
      if (fsm->ActiveStateName == "S2") sentIn = frame;
    }
    EXPECT_EQ(sentIn, c.sentInFrame);
    EXPECT_EQ(DelayedEvent::WasSent(delayed), c.sentInFrame != 0);
    if (c.sentInFrame != 0) {
      EXPECT_TRUE(fsm->DelayedEvents.empty());
      EXPECT_EQ(delayed->EventData, nullptr);
    }
    engine::Object::DestroyImmediate(host.as<engine::Object>());
  }
  EXPECT_TRUE(DelayedEvent::WasSent(static_cast<const DelayedEvent*>(nullptr)));
}

TEST_F(MachineDelayedEventTest, StateExitDropsDelayedEventsUnlessKept) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    auto fsm = NewFsm();
    fsm->KeepDelayedEventsOnStateExit = keep;
    auto a = Act("a");
    a->onEnter = [](RecordingAction& self) { self.Fsm->DelayedEvent(Ev("LATER"), 0.05f); };
    a->onExit = [](RecordingAction& self) { self.Fsm->DelayedEvent(Ev("FROM EXIT"), -1.0f); };
    auto s1 = AddState(*fsm, "S1", {a});
    auto s2 = AddState(*fsm, "S2");
    AddState(*fsm, "Later");
    AddState(*fsm, "FromExit");
    AddTransition(*fsm, s1.get(), "LEAVE", "S2");
    AddTransition(*fsm, s2.get(), "FROM EXIT", "FromExit");
    AddTransition(*fsm, nullptr, "LATER", "Later");
    auto host = Host(fsm);
    Frame();
    fsm->Event("LEAVE");  // the exit hook's delayed event goes with the others
    EXPECT_EQ(fsm->DelayedEvents.size(), keep ? 2u : 0u);
    Frame();
    Frame();
    EXPECT_EQ(fsm->ActiveStateName, keep ? "Later" : "S2");
    engine::Object::DestroyImmediate(host.as<engine::Object>());
  }
}

// Two events due in the same pass: the first leaves the state and so drops the second,
// which the pass's snapshot still lists. It is never sent.
TEST_F(MachineDelayedEventTest, EventDroppedDuringThePassIsNotSentFromTheSnapshot) {
  auto fsm = NewFsm();
  std::shared_ptr<DelayedEvent> second;
  auto a = Act("a");
  a->onEnter = [&](RecordingAction& self) {
    self.Fsm->DelayedEvent(Ev("FIRST"), -1.0f);
    second = self.Fsm->DelayedEvent(Ev("SECOND"), -1.0f);
  };
  auto s1 = AddState(*fsm, "S1", {a});
  auto s2 = AddState(*fsm, "S2");
  AddState(*fsm, "S3");
  AddTransition(*fsm, s1.get(), "FIRST", "S2");
  AddTransition(*fsm, s2.get(), "SECOND", "S3");
  Host(fsm);
  Frame();
  EXPECT_EQ(fsm->ActiveStateName, "S2");
  EXPECT_FALSE(DelayedEvent::WasSent(second));
  EXPECT_TRUE(second->Dropped());
  Frame();
  EXPECT_EQ(fsm->ActiveStateName, "S2");
}

TEST_F(MachineDelayedEventTest, CarriesTheEventDataOfItsCreation) {
  auto fsm = NewFsm();
  int heard = 0;
  auto hear = Act("hear");
  hear->onEvent = [&](RecordingAction&, const std::shared_ptr<FsmEvent>& e) {
    if (e->Name() == "LATER") heard = Fsm::EventData->IntValue;
    return false;
  };
  AddState(*fsm, "S1", {hear});
  Host(fsm);
  Frame();
  Fsm::EventData->IntValue = 5;  // before creation: travels with it
  auto delayed = fsm->DelayedEvent(Ev("LATER"), 0.01f);
  Fsm::EventData->IntValue = 7;  // after creation: does not
  auto current = Fsm::EventData;
  Frame();
  EXPECT_TRUE(delayed->Sent);
  EXPECT_EQ(heard, 5);
  EXPECT_EQ(Fsm::EventData, current);  // the current data is back
  EXPECT_EQ(Fsm::EventData->IntValue, 7);
}

TEST_F(MachineDelayedEventTest, EventsCreatedDuringThePassWaitForTheNextFrame) {
  auto fsm = NewFsm();
  int count = 0;
  auto again = Act("again");
  again->onEvent = [&](RecordingAction& self, const std::shared_ptr<FsmEvent>& e) {
    if (e->Name() == "TICK" && ++count < 3) self.Fsm->DelayedEvent(Ev("TICK"), -1.0f);
    return false;
  };
  AddState(*fsm, "S1", {again});
  Host(fsm);
  Frame();
  fsm->DelayedEvent(Ev("TICK"), -1.0f);
  Frame();
  EXPECT_EQ(count, 1);
  Frame();
  EXPECT_EQ(count, 2);
  Frame();
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(fsm->DelayedEvents.empty());
}

}  // namespace
}  // namespace ludomat::testing
