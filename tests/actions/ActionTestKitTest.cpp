// The action test kit itself: a machine loaded from JSON runs frames, and the kit reads
// its states, events (with frames) and logs.

#include <gtest/gtest.h>

#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

class ActionTestKitTest : public ActionTest {};

TEST_F(ActionTestKitTest, LoadsAMachineAndRecordsItsEventsWithTheirFrames) {
  ASSERT_TRUE(LoadMachine(R"({
    "Name": "Flow", "StartState": "A", "Events": ["GO"],
    "States": [
      {"Name": "A", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "B"}]},
      {"Name": "B", "Transitions": [{"FsmEvent": "GO", "ToState": "A"}]}
    ]})", "Box"));
  Frames(1);
  EXPECT_EQ(ActiveState("Box"), "B");
  const auto events = EventsOf("Box", "Flow");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, "FINISHED");
  EXPECT_EQ(events[0].state, "A");

  HostOf("Box").SendEvent("GO");
  Frames(1);
  EXPECT_EQ(EventNamesOf("Box"), (std::vector<std::string>{"FINISHED", "GO", "FINISHED"}));
  EXPECT_GT(EventsOf("Box").back().frame, events[0].frame);
}

}  // namespace
}  // namespace ludomat::testing
