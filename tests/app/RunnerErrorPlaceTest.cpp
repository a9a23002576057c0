// Errors of the running game name their place: an engine-log error or an exception raised
// in an action's hook carries the object, machine, state and action; the same line in one
// state visit prints once, then "(repeated N times)" when the visit ends or the run does.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

// Pad/Reader reads an axis the input manager lacks every frame (the engine raises), in
// Read and then in Again, where Clock/Timer's event sends it after a quarter second. Its
// Alarm machine writes an error to its machine log when it enters Ring, which names its
// place itself.
const char* kScene = R"({"$type": "Scene", "name": "Places", "objects": [
  {"$id": 1, "name": "Pad", "components": [
    {"$type": "Ludomat.LudomatFSM", "fsm": {"Name": "Reader", "StartState": "Read",
      "Variables": {"StringVariables": [{"Name": "axis", "Value": "Horizonta"}], "FloatVariables": [{"Name": "x"}]},
      "States": [
        {"Name": "Read", "Transitions": [{"FsmEvent": "NEXT", "ToState": "Again"}],
         "Actions": [{"$type": "Ludomat.Actions.GetAxis", "axisName": {"$var": "axis"}, "result": {"$var": "x"},
                      "everyFrame": true}]},
        {"Name": "Again",
         "Actions": [{"$type": "Ludomat.Actions.GetAxis", "axisName": {"$var": "axis"}, "result": {"$var": "x"},
                      "everyFrame": true}]}]}},
    {"$type": "Ludomat.LudomatFSM", "fsm": {"Name": "Alarm", "StartState": "Ring",
      "States": [{"Name": "Ring", "Actions": [
        {"$type": "Ludomat.Actions.DebugLog", "logLevel": "Error", "text": "the bell is broken", "alsoToEngineLog": true}]}]}}]},
  {"$id": 2, "name": "Clock", "components": [
    {"$type": "Ludomat.LudomatFSM", "fsm": {"Name": "Timer", "StartState": "Tick",
      "States": [
        {"Name": "Tick", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Send"}],
         "Actions": [{"$type": "Ludomat.Actions.Wait", "time": 0.25}]},
        {"Name": "Send", "Actions": [{"$type": "Ludomat.Actions.SendEvent", "sendEvent": "NEXT",
          "target": {"target": "GameObjectFsm", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 1}},
                     "fsmName": "Reader"}}]}]}}]}]})";

TEST(RunnerErrorPlaceTest, ErrorsNameTheirPlaceAndRepeatsPrintOncePerStateVisit) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found";
  const auto scene = TempFile("places.scene.json", kScene);
  const RunnerResult r = RunRunnerWith("run \"" + scene.string() + "\" --frames 40 --log");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string axis = "ArgumentException: Input Axis Horizonta is not setup.";
  // Read raises when it starts and in the updates of frames 1 to 15 (Clock's wait ends on
  // frame 15 and sends NEXT at once, after Pad's update), Again when it is entered on frame
  // 15 and in the updates of frames 16 to 40.
  EXPECT_EQ(OutputLines(r.out, "[Exception]"),
            (std::vector<std::string>{
                "[Exception] Pad/Reader: Read: action 0 GetAxis: " + axis,
                "[Exception] Pad/Reader: Read: action 0 GetAxis: " + axis + " (repeated 15 times)",
                "[Exception] Pad/Reader: Again: action 0 GetAxis: " + axis,
                "[Exception] Pad/Reader: Again: action 0 GetAxis: " + axis + " (repeated 25 times)",
            }))
      << r.out;
  EXPECT_EQ(OutputLines(r.out, "[Error]", "bell"),
            (std::vector<std::string>{"[Error] Pad : Alarm : Ring : DebugLog: the bell is broken"}))
      << r.out;
  std::filesystem::remove(scene);
}

}  // namespace
}  // namespace ludomat::testing
