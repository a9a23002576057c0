// The array-variable actions in running machines: one table of the item operations with
// their index events, then ArrayGetNext re-entering its state, and ArrayForEach over a
// template that finishes at once and one that waits.

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/SimpleVariables.h"
#include "engine/math/Random.h"
#include "engine/player/Time.h"
#include "engine/scene/Resources.h"
#include "tests/actions/core/ActionCaseTable.h"

namespace ludomat::testing {
namespace {

// Only names the suite; loading, running and comparing come from ActionCaseTest.
class ArrayActionsTest : public ActionCaseTest {};

// Int arrays a (10, 20, 30) and b (empty), five (1..5); text array t ("x", "y"); int i;
// bool ok; text s.
const std::string kVars = R"({"ArrayVariables": [{"Name": "a", "ElementType": "Int", "intValues": [10, 20, 30]},
    {"Name": "b", "ElementType": "Int"}, {"Name": "five", "ElementType": "Int", "intValues": [1, 2, 3, 4, 5]},
    {"Name": "t", "ElementType": "String", "stringValues": ["y", "x"]}],
  "IntVariables": [{"Name": "i", "Value": -99}], "BoolVariables": [{"Name": "ok"}],
  "StringVariables": [{"Name": "s"}]})";

// The fields are raw JSON members placed after a comma, so they must not be empty.
// Act("ArrayLength", ...) yields an object whose $type is Ludomat.Actions.ArrayLength, followed by
// those members. Several results joined with commas run as consecutive actions of the state.
std::string Act(const char* type, const std::string& fields) {
  return std::string(R"({"$type": "Ludomat.Actions.)") + type + "\", " + fields + "}";
}
// An int value parameter.
std::string Int(int v) { return R"({"Type": "Int", "intValue": )" + std::to_string(v) + "}"; }
// Binds a stored value to the int variable i. It starts at -99, a value no array here holds, so
// reading -99 afterwards shows that nothing was stored.
const char* const kStoreI = R"({"Type": "Int", "UseVariable": true, "VariableName": "i"})";

// Rows are positional: name, variables, actions, frames, numbers, texts, events, finishes, logged.
// For the three items of a, valid indexes are 0 to 2, so -1 and 3 both send OUT and leave i alone.
// The sort of numbers reverses a first, to 30, 20, 10, so that sorting has work to do; t is stored
// as y, x for the same reason. Bool results are compared as 1 or 0, because Number converts them.
TEST_F(ArrayActionsTest, Items) {
  // The transfer rows at the end depend on the target's length. Cut at index 2 takes 30 out of a
  // and puts it before the 1 that ArrayAdd has just stored in b. Inserting at index 0 into the
  // empty b appends 10 and still sends OUT. With index 1 and an empty b, the replace pastes
  // nothing and sends OUT, yet the source item is cleared and reads as an empty text, unlike
  // ArrayClear, which leaves 0.
  RunCases({
      {"get index 1", kVars, Act("ArrayGet", std::string(R"("array": {"$var": "a"}, "index": 1, "storedValue": )") + kStoreI), 1,
       {{"i", 20}}, {}, {}, true},
      {"get index -1 sends the event and stores nothing", kVars,
       Act("ArrayGet", std::string(R"("array": {"$var": "a"}, "index": -1, "indexOutOfRange": "OUT", "storedValue": )") + kStoreI),
       1, {{"i", -99}}, {}, {"OUT"}},
      {"get index = length likewise", kVars,
       Act("ArrayGet", std::string(R"("array": {"$var": "a"}, "index": 3, "indexOutOfRange": "OUT", "storedValue": )") + kStoreI),
       1, {{"i", -99}}, {}, {"OUT"}},
      {"set", kVars, Act("ArraySet", R"("array": {"$var": "a"}, "index": 2, "value": )" + Int(7)), 1, {}, {{"a", "[10,20,7]"}}},
      {"add", kVars, Act("ArrayAdd", R"("array": {"$var": "b"}, "value": )" + Int(4)), 1, {}, {{"b", "[4]"}}},
      {"add a range", kVars, Act("ArrayAddRange", R"("array": {"$var": "a"}, "values": [)" + Int(1) + "," + Int(2) + "]"), 1, {},
       {{"a", "[10,20,30,1,2]"}}},
      {"add an empty range changes nothing", kVars, Act("ArrayAddRange", R"("array": {"$var": "a"}, "values": [])"), 1, {},
       {{"a", "[10,20,30]"}}, {}, true},
      {"clear without a reset value leaves zeros", kVars, Act("ArrayClear", R"("array": {"$var": "a"})"), 1, {},
       {{"a", "[0,0,0]"}}},
      {"clear with reset value 7 leaves sevens", kVars, Act("ArrayClear", R"("array": {"$var": "a"}, "resetValue": )" + Int(7)),
       1, {}, {{"a", "[7,7,7]"}}},
      {"length", kVars, Act("ArrayLength", R"("array": {"$var": "five"}, "storedLength": {"$var": "i"})"), 1, {{"i", 5}}},
      {"reverse", kVars, Act("ArrayReverse", R"("array": {"$var": "a"})"), 1, {}, {{"a", "[30,20,10]"}}},
      {"sort numbers", kVars,
       Act("ArrayReverse", R"("array": {"$var": "a"})") + "," + Act("ArraySort", R"("array": {"$var": "a"})"), 1, {},
       {{"a", "[10,20,30]"}}},
      {"sort texts", kVars, Act("ArraySort", R"("array": {"$var": "t"})"), 1, {}, {{"t", "[x,y]"}}},
      {"delete at 0", kVars, Act("ArrayDeleteAt", R"("array": {"$var": "a"}, "index": 0)"), 1, {}, {{"a", "[20,30]"}}},
      {"delete out of range", kVars, Act("ArrayDeleteAt", R"("array": {"$var": "a"}, "index": 5, "indexOutOfRange": "OUT")"), 1,
       {}, {{"a", "[10,20,30]"}}, {"OUT"}},
      {"resize", kVars, Act("ArrayResize", R"("array": {"$var": "a"}, "newSize": 4)"), 1, {}, {{"a", "[10,20,30,0]"}}},
      {"a negative size is logged and sent", kVars,
       Act("ArrayResize", R"("array": {"$var": "a"}, "newSize": -1, "sizeOutOfRange": "BAD")"), 1, {}, {{"a", "[10,20,30]"}},
       {"BAD"}, true, "negative size: -1"},
      {"contains", kVars,
       Act("ArrayContains", R"("array": {"$var": "a"}, "storedIndex": {"$var": "i"}, "storedIsContained": {"$var": "ok"},
            "isContainedEvent": "IN", "isNotContainedEvent": "NOT IN", "value": )" + Int(30)),
       1, {{"i", 2}, {"ok", 1}}, {}, {"IN"}},
      {"a missing value stores -1 and false", kVars,
       Act("ArrayContains", R"("array": {"$var": "a"}, "storedIndex": {"$var": "i"}, "storedIsContained": {"$var": "ok"},
            "isContainedEvent": "IN", "isNotContainedEvent": "NOT IN", "value": )" + Int(31)),
       1, {{"i", -1}, {"ok", 0}}, {}, {"NOT IN"}},
      {"compare", kVars,
       Act("ArrayCompare", R"("firstArray": {"$var": "a"}, "secondArray": {"$var": "b"}, "equalEvent": "SAME",
            "notEqualEvent": "DIFFERENT", "storedResult": {"$var": "ok"})"),
       1, {{"ok", 0}}, {}, {"DIFFERENT"}},
      {"random from one item", kVars,
       Act("ArrayGetRandom", std::string(R"("array": {"$var": "a"}, "storedValue": )") + kStoreI) , 1, {}},
      {"cut and paste as first item", kVars,
       Act("ArrayAdd", R"("array": {"$var": "b"}, "value": )" + Int(1)) + "," +
           Act("ArrayTransferValue", R"("arraySource": {"$var": "a"}, "arrayTarget": {"$var": "b"}, "indexToTransfer": 2,
                "copyType": "Cut", "pasteType": "AsFirstItem")"),
       1, {}, {{"a", "[10,20]"}, {"b", "[30,1]"}}},
      {"copy and insert at the same index equal to the target's length appends", kVars,
       Act("ArrayTransferValue", R"("arraySource": {"$var": "a"}, "arrayTarget": {"$var": "b"}, "indexToTransfer": 0,
            "pasteType": "InsertAtSameIndex", "indexOutOfRange": "OUT")"),
       1, {}, {{"a", "[10,20,30]"}, {"b", "[10]"}}, {"OUT"}},
      {"clear in place and replace past the target's end pastes nothing", kVars,
       Act("ArrayTransferValue", R"("arraySource": {"$var": "a"}, "arrayTarget": {"$var": "b"}, "indexToTransfer": 1,
            "copyType": 2, "pasteType": 3, "indexOutOfRange": "OUT")"),
       1, {}, {{"a", "[10,,30]"}, {"b", "[]"}}, {"OUT"}},
  });
}

// Start index 2 with a range of 1 covers the items at indexes 2 and 3, so only 3 and 4 may change
// places. Comparing the whole set checks two things at once: no other order turns up, and both
// allowed orders do.
TEST_F(ArrayActionsTest, ShuffleWithStartAndRangeTouchesOnlyThatRange) {
  std::set<std::string> seen;
  for (int seed = 0; seed < 12; ++seed) {
    // Fixed seeds make the twelve results repeatable.
    engine::Random::InitState(seed);
    // LoadCase reads only the variables and actions, so the name stays empty and the frames are
    // run by hand.
    LoadCase({"", kVars, Act("ArrayShuffle", R"("array": {"$var": "five"}, "startIndex": 2, "shufflingRange": 1)")});
    Frames(1);
    seen.insert(Text("five"));
    // The same reset as in RunCases, needed because this loop loads its machines directly.
    TearDown();
    SetUp();
  }
  EXPECT_EQ(seen, (std::set<std::string>{"[1,2,3,4,5]", "[1,2,4,3,5]"}));
}

// Needs two states and transitions, which the one-state case table cannot express, so it builds on
// ActionTest. Progress is read from the event names and from the variables item and index.
class ArrayGetNextTest : public ActionTest {
 protected:
  // The state Next re-enters itself on LOOP and goes to Done on END; each entry adds the
  // stored item to the text `seen`.
  void Load(const std::string& fields) {
    // The fields close the action object, so they must not end in a comma. index starts at -9,
    // which is no valid position, so a missing write would show. Done leads back to Next on LOOP,
    // which lets a test start a second pass.
    LoadMachine(R"({"Name": "M", "StartState": "Next", "Events": ["LOOP", "END"],
      "Variables": {"ArrayVariables": [{"Name": "five", "ElementType": "Int", "intValues": [1, 2, 3, 4, 5]},
                                       {"Name": "three", "ElementType": "Int", "intValues": [1, 2, 3]}],
                    "IntVariables": [{"Name": "item"}, {"Name": "index", "Value": -9}]},
      "States": [
        {"Name": "Next", "Transitions": [{"FsmEvent": "LOOP", "ToState": "Next"}, {"FsmEvent": "END", "ToState": "Done"}],
         "Actions": [{"$type": "Ludomat.Actions.ArrayGetNext", "loopEvent": "LOOP", "finishedEvent": "END",
                      "storedItem": {"Type": "Int", "UseVariable": true, "VariableName": "item"},
                      "storedCurrentIndex": {"$var": "index"}, )" + fields + R"(}]},
        {"Name": "Done", "Transitions": [{"FsmEvent": "LOOP", "ToState": "Next"}]}]})");
  }
  int Int(const char* name) { return MachineOf("Object").GetFsmInt(name)->Value; }
};

// Without an end index the finished event takes an entry of its own: three entries store 1, 2 and
// 3 and send LOOP, and the fourth finds no item and sends END. That fourth entry leaves item and
// index at the last item's values.
TEST_F(ArrayGetNextTest, ThreeItemsThenTheFinishedEventThenAgain) {
  Load(R"("array": {"$var": "three"})");
  Frames(1);
  // Each loop re-enters the state in the same frame until the pass ends.
  EXPECT_EQ(ActiveState("Object"), "Done");
  EXPECT_EQ(EventNamesOf("Object"), (std::vector<std::string>{"LOOP", "LOOP", "LOOP", "END"}));
  EXPECT_EQ(Int("index"), 2);
  EXPECT_EQ(Int("item"), 3);
  // The next entry starts at item 0 again.
  MachineOf("Object").Event("LOOP");
  Frames(1);
  EXPECT_EQ(Int("item"), 3);
  // Four events from the first pass, the LOOP sent by hand, and four from the second pass.
  EXPECT_EQ(EventNamesOf("Object").size(), 9u);
}

// With an end index the last item and END share one entry. Index 1 stores 2 and sends LOOP, then
// index 2 stores 3 and sends END, so two items give two events, not three.
TEST_F(ArrayGetNextTest, StartAndEndIndexDeliverTheEndItemWithTheFinishedEvent) {
  Load(R"("array": {"$var": "five"}, "startIndex": 1, "endIndex": 2)");
  Frames(1);
  EXPECT_EQ(EventNamesOf("Object"), (std::vector<std::string>{"LOOP", "END"}));
  EXPECT_EQ(Int("item"), 3);  // the item at index 2
  EXPECT_EQ(Int("index"), 2);
}

// Writes two template files into a temporary folder and runs ArrayForEach over them with a fixed
// time step, so the number of frames per item can be checked exactly.
class ArrayForEachTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    // A random suffix keeps test processes running at the same time out of each other's folder.
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("ludomat-foreach-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    // Quick finishes at once; Slow waits 0.4 s (two frames of 0.25 s), then finishes.
    std::ofstream(folder_ / "Quick.json") << R"({"$type": "Ludomat.FsmTemplate", "fsm": {"Name": "Quick", "StartState": "Quit",
      "States": [{"Name": "Quit", "Actions": [{"$type": "Ludomat.Actions.FinishFSM"}]}]}})";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test loads it.
    std::ofstream(folder_ / "Slow.json") << R"({"$type": "Ludomat.FsmTemplate", "fsm": {"Name": "Slow", "StartState": "Wait",
      "Events": ["NEXT"], "States": [
        {"Name": "Wait", "Transitions": [{"FsmEvent": "NEXT", "ToState": "Quit"}],
         "Actions": [{"$type": "Ludomat.Actions.SendEvent", "sendEvent": "NEXT", "delay": 0.4}]},
        {"Name": "Quit", "Actions": [{"$type": "Ludomat.Actions.FinishFSM"}]}]}})";
    engine::Resources::setRoot(folder_.string());
    // Four frames per second makes each frame 0.25 s whatever the real time: one frame falls short
    // of the 0.4 s delay and two pass it.
    engine::Time::setCaptureFramerate(4);
  }
  void TearDown() override {
    ActionTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // Both names are spliced into the JSON unescaped. item starts at -1, which is not in either
  // array, so it shows whether an item was ever stored.
  void Load(const char* templateName, const char* array) {
    LoadMachine(std::string(R"({"Name": "M", "StartState": "Each", "Events": ["ALL DONE"],
      "Variables": {"ArrayVariables": [{"Name": "three", "ElementType": "Int", "intValues": [4, 5, 6]},
                                       {"Name": "none", "ElementType": "Int"}],
                    "IntVariables": [{"Name": "item", "Value": -1}]},
      "States": [
        {"Name": "Each", "Transitions": [{"FsmEvent": "ALL DONE", "ToState": "Done"}],
         "Actions": [{"$type": "Ludomat.Actions.ArrayForEach", "array": {"$var": ")") + array + R"("},
                      "storedItem": {"Type": "Int", "UseVariable": true, "VariableName": "item"},
                      "templateControl": {"Template": {"$asset": ")" + templateName + R"("}},
                      "finishEvent": "ALL DONE"}]},
        {"Name": "Done"}]})");
  }
  int Item() { return MachineOf("Object").GetFsmInt("item")->Value; }
  std::filesystem::path folder_;
};

// Quick finishes on entry, so the action goes on to the next item without waiting for a frame.
// After one frame item holds 6, the last of 4, 5, 6, and the finish event has been sent once, not
// once per item.
TEST_F(ArrayForEachTest, ATemplateThatFinishesAtOnceTakesEveryItemInOneFrame) {
  Load("Quick", "three");
  Frames(1);
  EXPECT_EQ(Item(), 6);
  EXPECT_EQ(ActiveState("Object"), "Done");
  EXPECT_EQ(EventNamesOf("Object"), std::vector<std::string>{"ALL DONE"});
}

TEST_F(ArrayForEachTest, ATemplateThatWaitsTakesOneItemPerTwoFrames) {
  Load("Slow", "three");
  std::vector<int> items;
  for (int frame = 0; frame < 7; ++frame) {
    // Reading after every single frame turns the run into a timeline of which item was current.
    Frames(1);
    items.push_back(Item());
  }
  // Each item's delay is counted down in the frame after it starts, and ends in the frame
  // after that, which starts the next item.
  EXPECT_EQ(items, (std::vector<int>{4, 5, 5, 6, 6, 6, 6}));
  EXPECT_EQ(ActiveState("Object"), "Done");
  EXPECT_EQ(EventNamesOf("Object"), std::vector<std::string>{"ALL DONE"});
}

// Uses the waiting template on purpose: Done is reached within one frame, so no template run was
// waited for, and item keeps its -1.
TEST_F(ArrayForEachTest, AnEmptyArrayFinishesAtEntry) {
  Load("Slow", "none");
  Frames(1);
  EXPECT_EQ(Item(), -1);
  EXPECT_EQ(ActiveState("Object"), "Done");
}

}  // namespace
}  // namespace ludomat::testing
