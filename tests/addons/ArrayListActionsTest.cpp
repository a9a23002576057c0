// The array-list actions in running machines. Each table case loads a runner object with
// its proxy (and an object "Other" with a second one where the case needs it), runs the
// actions of one state for a frame and checks the list, the variables, the events the
// machine saw and the engine log. Iteration, shuffles, broadcasts and the proxy actions
// have tests of their own.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "addons/collections/CollectionTexts.h"
#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "tests/addons/CollectionTest.h"

namespace ludomat::testing {
namespace {

namespace texts = collections::texts;

// One row of the big tables: a starting list, the actions to run on it, and what must hold
// afterwards. RunCases feeds proxy, variables, actions and other into RunActions, then compares
// the remaining fields. Rows are filled by position, so a row that needs only logHas must still
// spell out vars, events, other and otherItems before it. An empty text for items or otherItems
// demands an empty list, while "-" skips that check.
struct Case {
  std::string what;
  std::string proxy;      // the runner's proxy fields
  std::string variables;  // the runner's variables
  std::string actions;    // the actions after RecordEvents
  std::string items;      // the runner's list afterwards ("-": not checked)
  // Pairs of variable name and expected text, such as {"i", "3"}. Variables left out of the list
  // are not looked at, so a row that must prove nothing was written names the variable with its
  // starting value, as in {"i", "-9"}.
  std::vector<std::pair<std::string, std::string>> vars = {};
  // The exact events in order. This has no skip mark: leaving it empty asserts that the machine
  // saw no event at all, which is how a row shows that a failure event was not sent.
  std::vector<std::string> events = {};
  std::string other = {};         // Other's proxy fields (no object when empty)
  std::string otherItems = "-";   // Other's list afterwards
  std::string logHas = {};        // a text some engine-log line holds
};

class ArrayListActionsTest : public CollectionTest {
 protected:
  // Runs each row against a freshly restarted world, so lists, events and log lines of one row
  // cannot satisfy or spoil the next. The checks are EXPECTs labelled with the row's name, so one
  // failing row does not stop the others.
  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      Restart();
      RunActions(c.proxy, c.variables, c.actions, c.other);
      // "-" is the skip mark because the empty text already has a meaning: the clear row expects
      // "" and must fail if an item is left.
      if (c.items != "-") {
        EXPECT_EQ(RunnerItems(), c.items) << c.what;
      }
      if (c.otherItems != "-") {
        EXPECT_EQ(RunnerItems("Other"), c.otherItems) << c.what;
      }
      for (const auto& [name, text] : c.vars) EXPECT_EQ(VariableText(name), text) << c.what << ": " << name;
      // Compared for every row, even those that list no events, so an unexpected event always
      // fails the row.
      EXPECT_EQ(RunnerEvents(), c.events) << c.what;
      if (!c.logHas.empty()) {
        // The lines are kept in one local so that begin and end below belong to the same
        // container.
        const auto log = EngineLog();
        // A substring match over whole lines. Lines start with their level, so a row can also pin
        // the level by including it, as "[Warning] Index was out of range" does; a bare exception
        // name matches at whatever level it was logged.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [&](const std::string& line) { return line.find(c.logHas) != std::string::npos; }))
            << c.what << ": no log line with " << c.logHas;
      }
    }
  }
};

// The value 3 stands at both 0 and 2, which lets a row tell the first match from a later one:
// removing 3 must leave 1, 3 and not 3, 1.
const std::string kInts = R"("prefillKind": 1, "prefillInts": [3, 1, 3])";
// Each value equals its index, so the item read also tells which position it came from.
const std::string kFive = R"("prefillKind": 1, "prefillInts": [0, 1, 2, 3, 4])";
// "a" stands at both ends, so searches forwards, backwards and from a start index give different
// answers: 0, 2, or 2 again when starting from 1.
const std::string kABA = R"("prefillKind": 3, "prefillStrings": ["a", "b", "a"])";
// i starts at -9, a value no row expects as a real result. After an action, -9 means nothing was
// stored, while -1 means a search ran and found nothing.
const std::string kVars = R"({"IntVariables": [{"Name": "i", "Value": -9}, {"Name": "n", "Value": 7}],
    "FloatVariables": [{"Name": "f", "Value": 0}], "BoolVariables": [{"Name": "ok"}],
    "StringVariables": [{"Name": "s", "Value": "a"}]})";
const std::string kStoreI = R"({"$var": "i"})";

// A literal int operand for an action, as opposed to VarOf, which makes the action read or write a
// machine variable.
std::string IntValue(int v) { return Value("Int", "intValue", std::to_string(v)); }
// The text is put between quotes as it is, without escaping, so a quote or backslash in v would
// break the JSON.
std::string StringValue(const std::string& v) { return Value("String", "stringValue", "\"" + v + "\""); }

// Covers adding, copying, concatenating, existence and creation. Add reports the index of the new
// item, which equals the old count: 3 for three items, 0 for an empty list. A byte holds at most
// 255, so adding 300 as a byte throws, leaves the list as it was and shows up only as
// OverflowException in the log.
TEST_F(ArrayListActionsTest, CreationAndEditing) {
  // The same five ints as kFive, with event sending switched on and an add event named. Only rows
  // using this proxy can see ADDED; it shows that a single add announces once and a range of three
  // announces nothing.
  const std::string events = R"("sendEvents": true, "addEventName": "ADDED", "prefillKind": 1, "prefillInts": [0, 1, 2, 3, 4])";
  // Copying appends to the target: from 2 of five items gives 2, 3, 4 behind what Other already
  // holds, and a count of 10 is cut to those three. Start 5 equals the count and is refused with a
  // message. Copying or concatenating a list with itself must use the items present at the start,
  // so three become six and the loop does not chase its own additions.
  RunCases({
      {"add an int", kInts, kVars, Act("ArrayListAdd", R"("variable": )" + VarOf("Int", "n") + R"(, "index": )" + kStoreI),
       "Int32 3, Int32 1, Int32 3, Int32 7", {{"i", "3"}}},
      {"add an int as a byte", kInts, kVars,
       Act("ArrayListAdd", R"("variable": )" + VarOf("Int", "n") + R"(, "convertIntToByte": true)"),
       "Int32 3, Int32 1, Int32 3, Byte 7"},
      {"add 300 as a byte ends the hook", kInts, kVars,
       Act("ArrayListAdd", R"("variable": )" + IntValue(300) + R"(, "convertIntToByte": true)"),
       "Int32 3, Int32 1, Int32 3", {}, {}, {}, "-", "OverflowException"},
      {"add into an empty list stores index 0", R"("prefillKind": 20)", kVars,
       Act("ArrayListAdd", R"("variable": )" + StringValue("x") + R"(, "index": )" + kStoreI), "String x", {{"i", "0"}}},
      {"add into five items stores index 5 and announces once", events, kVars,
       Act("ArrayListAdd", R"("variable": )" + IntValue(5) + R"(, "index": )" + kStoreI), "-", {{"i", "5"}}, {"ADDED"}},
      {"add a range announces nothing", events, kVars,
       Act("ArrayListAddRange", R"("variables": [)" + IntValue(5) + "," + StringValue("x") + "," + VarOf("Float", "f") +
                                    "]"),
       "Int32 0, Int32 1, Int32 2, Int32 3, Int32 4, Int32 5, String x, Single 0"},
      {"clear", kInts, kVars, Act("ArrayListClear"), ""},
      {"count", kInts, kVars, Act("ArrayListCount", R"("count": )" + kStoreI), "-", {{"i", "3"}}},
      {"copy from 2 without a count", kFive, kVars, Act("ArrayListCopyTo", std::string(R"("gameObjectTarget": )") + kOther + R"(, "startIndex": 2)"),
       "-", {}, {}, R"("prefillKind": 3, "prefillStrings": ["z"])", "String z, Int32 2, Int32 3, Int32 4"},
      {"copy from 2, count 10", kFive, kVars,
       Act("ArrayListCopyTo", std::string(R"("gameObjectTarget": )") + kOther + R"(, "startIndex": 2, "count": 10)"), "-", {},
       {}, R"("prefillKind": 20)", "Int32 2, Int32 3, Int32 4"},
      {"copy from 5 is out of range", kFive, kVars,
       Act("ArrayListCopyTo", std::string(R"("gameObjectTarget": )") + kOther + R"(, "startIndex": 5)"), "-", {}, {},
       R"("prefillKind": 20)", "", std::string(texts::kCopyStartOutOfRange)},
      {"copy a negative count", kFive, kVars,
       Act("ArrayListCopyTo", std::string(R"("gameObjectTarget": )") + kOther + R"(, "startIndex": 1, "count": -1)"), "-",
       {}, {}, R"("prefillKind": 20)", "", std::string(texts::kCopyNegativeCount)},
      {"copy a list into itself takes its items once", kInts, kVars, Act("ArrayListCopyTo"),
       "Int32 3, Int32 1, Int32 3, Int32 3, Int32 1, Int32 3"},
      {"concatenate two lists of two into one of one", R"("prefillKind": 1, "prefillInts": [0])", kVars,
       Act("ArrayListConcat", std::string(R"("sourceGameObjects": [)") + kOther + "," + kOther +
                                  R"(], "sourceReferences": ["", ""])"),
       "Int32 0, Int32 1, Int32 2, Int32 1, Int32 2", {}, {}, R"("prefillKind": 1, "prefillInts": [1, 2])", "-",
       std::string(texts::kConcatCountLead) + "5"},
      {"concatenate a list with itself", kInts, kVars,
       Act("ArrayListConcat", R"("sourceGameObjects": [{"OwnerOption": 0}], "sourceReferences": [""])"),
       "Int32 3, Int32 1, Int32 3, Int32 3, Int32 1, Int32 3"},
      {"exists", kInts, kVars,
       Act("ArrayListExists", R"("doesExist": {"$var": "ok"}, "existsEvent": "YES", "doesNotExistEvent": "NO")"), "-",
       {{"ok", "True"}}, {"YES"}},
      {"exists elsewhere: no", kInts, kVars,
       Act("ArrayListExists", R"("reference": "other", "doesExist": {"$var": "ok"}, "existsEvent": "YES", "doesNotExistEvent": "NO")"),
       "-", {{"ok", "False"}}, {"NO"}},
      {"create where one exists", kInts, kVars, Act("ArrayListCreate", R"("alreadyExistsEvent": "THERE")"), "-", {}, {"THERE"}},
  });
}

// The table row only proves that some line reports 5. This test pins the whole sequence, with one
// line for each appended item and none besides.
TEST_F(ArrayListActionsTest, ConcatWritesTheCountAfterEveryItem) {
  RunActions(R"("prefillKind": 1, "prefillInts": [0])", kVars,
             Act("ArrayListConcat", std::string(R"("sourceGameObjects": [)") + kOther + "," + kOther +
                                        R"(], "sourceReferences": ["", ""])"),
             R"("prefillKind": 1, "prefillInts": [1, 2])");
  // Keeps only the count lines, in log order, so other messages in the engine log do not matter.
  std::vector<std::string> counts;
  for (const std::string& line : EngineLog())
    if (line.find(texts::kConcatCountLead) != std::string::npos) counts.push_back(line);
  // The level tag is part of the expected text because the lines are compared whole.
  const std::string lead = "[Log] " + std::string(texts::kConcatCountLead);
  // The target starts with one item and receives Other's two items twice, so the count runs 2, 3,
  // 4, 5.
  EXPECT_EQ(counts, (std::vector<std::string>{lead + "2", lead + "3", lead + "4", lead + "5"}));
}

// "Make" creates the proxy "bag" and then adds to it in the same state entry. The order of the two
// actions matters: the add looks up "bag", which exists only because the create ran before it. The
// global transition gives the test a way to leave the state from outside.
TEST_F(ArrayListActionsTest, CreateAddsAProxyAndRemovesItOnExit) {
  LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [{"$id": 1, "name": "Runner", "components": [
      {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "Runner", "StartState": "Make",
        "GlobalTransitions": [{"FsmEvent": "LEAVE", "ToState": "Use"}],
        "States": [{"Name": "Make",
                    "Actions": [{"$type": "Ludomat.Tests.RecordEvents"},
                                {"$type": "Ludomat.Actions.ArrayListCreate", "reference": "bag", "removeOnExit": true},
                                {"$type": "Ludomat.Actions.ArrayListAdd", "reference": "bag",
                                 "variable": {"Type": "Int", "intValue": 4}}]},
                   {"Name": "Use"}]}}]}]})");
  // The scene is loaded directly rather than through RunActions, so the test itself has to run the
  // frame in which the start state's actions work.
  Frames(1);
  const auto runner = engine::GameObject::Find("Runner");
  const auto proxies = runner->GetComponents<collections::LudomatArrayListProxy>();
  // An ASSERT, because the lines below call front(), which needs at least one proxy. Exactly one
  // also shows that the add used the created proxy and made none of its own.
  ASSERT_EQ(proxies.size(), 1u);
  EXPECT_EQ(proxies.front()->reference, "bag");
  EXPECT_EQ(Items(*proxies.front()->GetArrayList()), "Int32 4");
  MachineOf("Runner").Event("LEAVE");
  Frames(1);  // the proxy goes at the end of the frame in which "Make" was left
  EXPECT_EQ(ActiveState("Runner"), "Use");
  // Asks the object again, since the proxies vector was filled before the state was left and would
  // still hold its one entry.
  EXPECT_TRUE(runner->GetComponents<collections::LudomatArrayListProxy>().empty());
}

// The proxy text is two whole components instead of the fields of one, so the runner carries lists
// "x" and "y". The action asks for "z", which matches neither.
TEST_F(ArrayListActionsTest, LookupMessagesOfAnActionGoToItsMachinesLog) {
  RunActions(R"({"$type": "Ludomat.LudomatArrayListProxy", "$id": 2, "reference": "x"},
                {"$type": "Ludomat.LudomatArrayListProxy", "$id": 4, "reference": "y"})",
             kVars, Act("ArrayListCount", R"("reference": "z", "count": {"$var": "i"})"));
  // Still the starting value: a failed lookup must not store a count, not even 0.
  EXPECT_EQ(VariableText("i"), "-9");
  const auto messages = MachineMessagesOf("Runner");
  // Exactly one message, and an ASSERT so that front() below is valid. The message must also name
  // the reference that was looked for, here "z".
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages.front().find(std::string(texts::kArrayListNoMatchPrefix) + "z"), std::string::npos);
}

// Covers reading by index, at random, relative to a base, and membership. Reads that fail must
// leave the result variable at its starting value and send the failure event. Reading the int 3
// into a float variable converts, but a text into an int does not.
TEST_F(ArrayListActionsTest, ReadingItems) {
  // Relative indexes wrap around the count in both directions. Over five items 3 + 4 = 7 gives 2,
  // 0 - 1 gives 4, 0 - 5 gives 0, and 2 - 13 = -11 gives 4, which needs more than one added turn
  // (-11 + 15). A random pick from a single item has only one outcome, index 0 and value 8, so it
  // can be checked exactly. Contains compares type as well as value: a float 1.0 does not count as
  // the int 1.
  RunCases({
      {"get at 1 into an int", kInts, kVars, Act("ArrayListGet", R"("atIndex": 1, "result": )" + VarOf("Int", "i")), "-",
       {{"i", "1"}}},
      {"get an int into a float variable", kInts, kVars, Act("ArrayListGet", R"("atIndex": 0, "result": )" + VarOf("Float", "f")),
       "-", {{"f", "3"}}},
      {"get at 9 of three fails with an info line", kInts, kVars,
       Act("ArrayListGet", R"("atIndex": 9, "failureEvent": "FAIL", "result": )" + VarOf("Int", "i")), "-", {{"i", "-9"}},
       {"FAIL"}, {}, "-", "[Log] Index was out of range"},
      {"get without a result fails", kInts, kVars, Act("ArrayListGet", R"("atIndex": 0, "failureEvent": "FAIL")"), "-", {},
       {"FAIL"}},
      {"get a text into an int fails", kABA, kVars,
       Act("ArrayListGet", R"("atIndex": 0, "failureEvent": "FAIL", "result": )" + VarOf("Int", "i")), "-", {{"i", "-9"}},
       {"FAIL"}},
      {"random of an empty list fails with a warning", R"("prefillKind": 20)", kVars,
       Act("ArrayListGetRandom", R"("failureEvent": "FAIL", "randomIndex": )" + kStoreI), "-", {{"i", "-9"}}, {"FAIL"}, {},
       "-", "[Warning] Index was out of range"},
      {"random of one item", R"("prefillKind": 1, "prefillInts": [8])", kVars,
       Act("ArrayListGetRandom", R"("randomItem": )" + VarOf("Int", "n") + R"(, "randomIndex": )" + kStoreI), "-",
       {{"i", "0"}, {"n", "8"}}},
      {"relative 3 + 4 over five", kFive, kVars,
       Act("ArrayListGetRelative", R"("baseIndex": 3, "increment": 4, "resultIndex": )" + kStoreI), "-", {{"i", "2"}}},
      {"relative 0 - 1 over five", kFive, kVars,
       Act("ArrayListGetRelative", R"("baseIndex": 0, "increment": -1, "resultIndex": )" + kStoreI + R"(, "result": )" +
                                       VarOf("Int", "n")),
       "-", {{"i", "4"}, {"n", "4"}}},
      {"relative 0 - 5 over five", kFive, kVars,
       Act("ArrayListGetRelative", R"("baseIndex": 0, "increment": -5, "resultIndex": )" + kStoreI), "-", {{"i", "0"}}},
      {"relative 2 - 13 over five", kFive, kVars,
       Act("ArrayListGetRelative", R"("baseIndex": 2, "increment": -13, "resultIndex": )" + kStoreI), "-", {{"i", "4"}}},
      {"relative over an empty list writes nothing", R"("prefillKind": 20)", kVars,
       Act("ArrayListGetRelative", R"("baseIndex": 1, "resultIndex": )" + kStoreI), "-", {{"i", "-9"}}, {}, {}, "-",
       std::string(texts::kRelativeOfEmptyList)},
      {"contains the int 1", kInts, kVars,
       Act("ArrayListContains", R"("variable": )" + IntValue(1) + R"(, "isContained": {"$var": "ok"}, "isContainedEvent": "IN", "isNotContainedEvent": "OUT")"),
       "-", {{"ok", "True"}}, {"IN"}},
      {"a float 1.0 holds no int 1", R"("prefillKind": 2, "prefillFloats": [1.0])", kVars,
       Act("ArrayListContains", R"("variable": )" + IntValue(1) + R"(, "isContained": {"$var": "ok"}, "isContainedEvent": "IN", "isNotContainedEvent": "OUT")"),
       "-", {{"ok", "False"}}, {"OUT"}},
      {"contains reads the variable's current value", kABA, kVars,
       Act("ArrayListContains", R"("variable": )" + VarOf("String", "s") + R"(, "isContainedEvent": "IN")"), "-", {},
       {"IN"}},
  });
}

// Covers index searches, insert, set, remove, reset and swap. The bounds differ by action: with
// three items, insert accepts index 3 and appends, while remove at 3 fails because the last item
// is at 2. A range must fit as a whole, so index 3 with count 3 over five items fails and removes
// nothing.
TEST_F(ArrayListActionsTest, SearchingAndEditing) {
  // Has no trailing comma, because the optional start and count and then found are joined on
  // behind it, each bringing its own leading comma.
  const std::string item = R"("variable": )" + StringValue("a");
  // Gives each of the three outcomes its own event, so a row can tell a match, a search without a
  // match and a failed search apart. A start index of 3 in three items is none of these: it only
  // logs, sends no event and leaves i at -9.
  const std::string found = R"(, "indexOf": {"$var": "i"}, "itemFound": "FOUND", "itemNotFound": "MISSING", "failureEvent": "FAIL")";
  // Ends in a comma because the prefill fields follow it directly in the proxy text.
  const std::string setEvents = R"("sendEvents": true, "setEventName": "SET", "removeEventName": "REMOVED", )";
  // Last index of searches backwards from its start: in a, b, a from 1 it finds 0, and start 0
  // with count 0 means the whole list, giving 2. Index of from 1 over one item sees only b, so -1.
  // Setting index 5 of two items with resizing fills 2, 3 and 4 with null before storing 9.
  // Inserting 300 as a byte sends the failure event, unlike the add, which ends the hook. A stored
  // Byte 7 is not found by a search for the int 7.
  RunCases({
      {"index of a, no start", kABA, kVars, Act("ArrayListIndexOf", item + found), "-", {{"i", "0"}}, {"FOUND"}, {}, "-",
       std::string(texts::kIndexOfWholeList)},
      {"last index of a, start 0 count 0", kABA, kVars,
       Act("ArrayListLastIndexOf", item + R"(, "startIndex": 0, "count": 0)" + found), "-", {{"i", "2"}}, {"FOUND"}},
      {"index of a from 1", kABA, kVars, Act("ArrayListIndexOf", item + R"(, "startIndex": 1)" + found), "-", {{"i", "2"}},
       {"FOUND"}},
      {"index of a from 1 over 1", kABA, kVars, Act("ArrayListIndexOf", item + R"(, "startIndex": 1, "count": 1)" + found),
       "-", {{"i", "-1"}}, {"MISSING"}},
      {"index of from 3 of three", kABA, kVars, Act("ArrayListIndexOf", item + R"(, "startIndex": 3)" + found), "-",
       {{"i", "-9"}}, {}, {}, "-", std::string(texts::kSearchStartOutOfRange)},
      {"last index of a from 1", kABA, kVars, Act("ArrayListLastIndexOf", item + R"(, "startIndex": 1)" + found), "-",
       {{"i", "0"}}, {"FOUND"}},
      {"index of in an empty list fails", R"("prefillKind": 20)", kVars, Act("ArrayListIndexOf", item + found), "-",
       {{"i", "-9"}}, {"FAIL"}, {}, "-", "[Error] "},
      {"last index of in an empty list is missing", R"("prefillKind": 20)", kVars,
       Act("ArrayListLastIndexOf", item + found), "-", {{"i", "-1"}}, {"MISSING"}},
      {"index of with count -1 fails in the search", kABA, kVars,
       Act("ArrayListIndexOf", item + R"(, "startIndex": 0, "count": -1)" + found), "-", {{"i", "-9"}}, {"FAIL"}},
      {"index of a float finds no int", kInts, kVars,
       Act("ArrayListIndexOf", R"("variable": )" + Value("Float", "floatValue", "3") + found), "-", {{"i", "-1"}},
       {"MISSING"}},
      {"insert at the count appends", kInts, kVars, Act("ArrayListInsert", R"("index": 3, "variable": )" + IntValue(9)),
       "Int32 3, Int32 1, Int32 3, Int32 9"},
      {"insert at the front", kInts, kVars, Act("ArrayListInsert", R"("index": 0, "variable": )" + IntValue(9)),
       "Int32 9, Int32 3, Int32 1, Int32 3"},
      {"insert past the count fails", kInts, kVars,
       Act("ArrayListInsert", R"("index": 4, "failureEvent": "FAIL", "variable": )" + IntValue(9)),
       "Int32 3, Int32 1, Int32 3", {}, {"FAIL"}},
      {"insert 300 as a byte fails", kInts, kVars,
       Act("ArrayListInsert", R"("index": 0, "convertIntToByte": true, "failureEvent": "FAIL", "variable": )" + IntValue(300)),
       "Int32 3, Int32 1, Int32 3", {}, {"FAIL"}},
      {"insert 7 as a byte, which no int 7 finds", kInts, kVars,
       Act("ArrayListInsert", R"("index": 0, "convertIntToByte": true, "variable": )" + IntValue(7)) + "," +
           Act("ArrayListIndexOf", R"("variable": )" + IntValue(7) + found),
       "Byte 7, Int32 3, Int32 1, Int32 3", {{"i", "-1"}}, {"MISSING"}},
      {"set at 5 of two, growing", R"("prefillKind": 1, "prefillInts": [1, 2])", kVars,
       Act("ArrayListSet", R"("atIndex": 5, "forceResizeIfNeeded": true, "variable": )" + IntValue(9)),
       "Int32 1, Int32 2, null, null, null, Int32 9"},
      {"set at 5 of two ends the hook", R"("prefillKind": 1, "prefillInts": [1, 2])", kVars,
       Act("ArrayListSet", R"("atIndex": 5, "variable": )" + IntValue(9)), "Int32 1, Int32 2", {}, {}, {}, "-",
       "ArgumentOutOfRangeException"},
      {"set announces the index", setEvents + kInts, kVars, Act("ArrayListSet", R"("atIndex": 1, "variable": )" + IntValue(9)),
       "Int32 3, Int32 9, Int32 3", {}, {"SET"}},
      {"remove an absent value", setEvents + kInts, kVars,
       Act("ArrayListRemove", R"("notFoundEvent": "NONE", "variable": )" + IntValue(5)), "Int32 3, Int32 1, Int32 3", {},
       {"NONE"}},
      {"remove the first of two", setEvents + kInts, kVars, Act("ArrayListRemove", R"("variable": )" + IntValue(3)),
       "Int32 1, Int32 3", {}, {"REMOVED"}},
      {"remove at 1", kInts, kVars, Act("ArrayListRemoveAt", R"("index": 1)"), "Int32 3, Int32 3"},
      {"remove at 3 fails", kInts, kVars, Act("ArrayListRemoveAt", R"("index": 3, "failureEvent": "FAIL")"),
       "Int32 3, Int32 1, Int32 3", {}, {"FAIL"}},
      {"remove a range", kFive, kVars, Act("ArrayListRemoveRange", R"("index": 1, "count": 3)"), "Int32 0, Int32 4"},
      {"remove a range of 0", kFive, kVars, Act("ArrayListRemoveRange", R"("index": 2, "count": 0, "failureEvent": "FAIL")"),
       "Int32 0, Int32 1, Int32 2, Int32 3, Int32 4"},
      {"remove a range past the end fails", kFive, kVars,
       Act("ArrayListRemoveRange", R"("index": 3, "count": 3, "failureEvent": "FAIL")"),
       "Int32 0, Int32 1, Int32 2, Int32 3, Int32 4", {}, {"FAIL"}},
      {"reset every value", kInts, kVars, Act("ArrayListResetValues", R"("resetValue": )" + StringValue("z")),
       "String z, String z, String z"},
      {"swap 0 and 1", kInts, kVars, Act("ArrayListSwapItems", R"("index1": 0, "index2": 1)"), "Int32 1, Int32 3, Int32 3"},
      {"swap with itself", kInts, kVars, Act("ArrayListSwapItems", R"("index1": 1, "index2": 1)"), "Int32 3, Int32 1, Int32 3"},
      {"swap out of range fails and changes nothing", kInts, kVars,
       Act("ArrayListSwapItems", R"("index1": 0, "index2": 3, "failureEvent": "FAIL")"), "Int32 3, Int32 1, Int32 3", {},
       {"FAIL"}},
  });
}

// The prefilled 0 differs from both values of n, so 1 and then 2 in the list can only have come
// from the action.
TEST_F(ArrayListActionsTest, SetEveryFrameRepeatsWithTheProxyFoundOnEnter) {
  RunActions(R"("prefillKind": 1, "prefillInts": [0])", R"({"IntVariables": [{"Name": "n", "Value": 1}]})",
             Act("ArrayListSet", R"("atIndex": 0, "everyFrame": true, "variable": {"Type": "Int", "UseVariable": true, "VariableName": "n"})"));
  EXPECT_EQ(RunnerItems(), "Int32 1");
  // Changed from outside, without an event or a new state entry. Only an action that still runs
  // each frame and reads the variable again can carry the 2 into the list.
  MachineOf("Runner").Variables->FindFsmInt("n")->Value = 2;
  Frames(1);
  EXPECT_EQ(RunnerItems(), "Int32 2");
}

// Covers sort, reverse and the snapshot actions. Sorting an int against a text throws, so that row
// checks the log and leaves the order of the list open.
TEST_F(ArrayListActionsTest, OrderingAndSnapshots) {
  // The texts a, b, a read the same reversed, so it is the row with 3, 1, 3, 4 becoming 4, 3, 1, 3
  // that shows the order turning. The revert row takes its snapshot before two adds and a reverse,
  // so both the extra items and the order must be undone. Without a snapshot, the revert falls
  // back on the prefill even after a clear.
  RunCases({
      {"sort ints", kInts, kVars, Act("ArrayListSort"), "Int32 1, Int32 3, Int32 3"},
      {"sort texts", R"("prefillKind": 3, "prefillStrings": ["b", "a"])", kVars, Act("ArrayListSort"), "String a, String b"},
      {"sort an int and a text ends the hook", kInts, kVars,
       Act("ArrayListAdd", R"("variable": )" + StringValue("a")) + "," + Act("ArrayListSort"), "-", {}, {}, {}, "-",
       "InvalidOperationException"},
      {"reverse", kABA, kVars, Act("ArrayListReverse"), "String a, String b, String a"},
      {"reverse three ints", kInts, kVars,
       Act("ArrayListAdd", R"("variable": )" + IntValue(4)) + "," + Act("ArrayListReverse"),
       "Int32 4, Int32 3, Int32 1, Int32 3"},
      {"reverse an empty list", R"("prefillKind": 20)", kVars, Act("ArrayListReverse"), ""},
      {"revert after a snapshot, two adds and a reverse", kInts, kVars,
       Act("ArrayListTakeSnapShot") + "," + Act("ArrayListAdd", R"("variable": )" + IntValue(4)) + "," +
           Act("ArrayListAdd", R"("variable": )" + IntValue(5)) + "," + Act("ArrayListReverse") + "," +
           Act("ArrayListRevertToSnapShot"),
       "Int32 3, Int32 1, Int32 3"},
      {"revert without a snapshot returns to the prefill", kInts, kVars,
       Act("ArrayListClear") + "," + Act("ArrayListRevertToSnapShot"), "Int32 3, Int32 1, Int32 3"},
  });
}

// Checks three things for each row: the two bounds the action logs, that items outside the span
// stay put, and that the list is still a permutation. It does not demand that items inside the
// span move, because a shuffle may leave them where they were.
TEST_F(ArrayListActionsTest, ShuffleMovesOnlyItsSpanAndLogsItsBounds) {
  struct Row {
    std::string what;
    std::string prefill;
    int start;
    int range;
    std::string first, last;  // the two log lines
    int fixedBefore;          // items before the span stay
    int fixedFrom;            // items from here on stay
  };
  // As in kFive, each value equals its index, which is what lets the checks below compare an item
  // with its position.
  const std::string ten = R"("prefillKind": 1, "prefillInts": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9])";
  // The span includes its end: start 3 with range 2 logs 3 and 5, so indexes 3 to 5 may move and
  // everything from 6 on is fixed. Range 0 runs to the end of the list. Start 20 on five items is
  // pulled back to 4, a span of one item, so all five are fixed. The empty list logs 0 and -1 and
  // has nothing to compare.
  const std::vector<Row> rows = {
      {"whole list", ten, 0, 0, "0", "9", 0, 10},
      {"start 3, range 2", ten, 3, 2, "3", "5", 3, 6},
      {"start 20 on five", kFive, 20, 0, "4", "4", 5, 5},
      {"empty list", R"("prefillKind": 20)", 0, 0, "0", "-1", 0, 0},
  };
  for (const Row& row : rows) {
    Restart();
    // A fixed seed makes draws from the engine's generator repeat from run to run. It has to come
    // before RunActions, since the shuffle happens in there.
    engine::Random::InitState(7);
    RunActions(row.prefill, "{}",
               Act("ArrayListShuffle", R"("startIndex": )" + std::to_string(row.start) + R"(, "shufflingRange": )" +
                                           std::to_string(row.range)));
    std::vector<std::string> logs;
    // Keeps the lines that begin with the plain log level and cuts off that tag, which is 6
    // characters long with its space, so the bounds can be compared as bare numbers.
    for (const std::string& line : EngineLog())
      if (line.rfind("[Log] ", 0) == 0) logs.push_back(line.substr(6));
    // size() is unsigned, so size() - 2 below would wrap to a huge index if fewer than two lines
    // were logged.
    ASSERT_GE(logs.size(), 2u) << row.what;
    EXPECT_EQ(logs[logs.size() - 2], row.first) << row.what;
    EXPECT_EQ(logs.back(), row.last) << row.what;
    const auto& items = ListProxy("Runner")->GetArrayList()->Items();
    std::multiset<int> seen;
    // One pass collects the values and checks the fixed positions. With start 3 and range 2,
    // indexes 0 to 2 and 6 to 9 must still hold their own number.
    for (std::size_t i = 0; i < items.size(); ++i) {
      seen.insert(items[i].AsInt32());
      if (static_cast<int>(i) < row.fixedBefore || static_cast<int>(i) >= row.fixedFrom) {
        EXPECT_EQ(items[i].AsInt32(), static_cast<int>(i)) << row.what;
      }
    }
    // The values 0 up to the count, each once, are what the list held before. A value written
    // twice over another gives, say, {0, 0, 2} against {0, 1, 2} and fails.
    std::multiset<int> all;
    for (std::size_t i = 0; i < items.size(); ++i) all.insert(static_cast<int>(i));
    EXPECT_EQ(seen, all) << row.what << ": not a permutation";
  }
}

// Guards the send loop against a list that grows under it and against a null item in the middle.
// A's add happens while B still has to be reached.
TEST_F(ArrayListActionsTest, EventsGoToEveryObjectOfTheListInOrderWhileReceiversChangeIt) {
  // A, a null item and B; each receiver adds an item to the list on hearing the event.
  const auto receiver = [](int id, const char* name) {
    // The object takes id and its machine takes id + 1, so ids passed in must be at least two
    // apart, as 10 and 20 are. The fixed reference to object 1 is the Store, which holds the list
    // being walked.
    return R"({"$id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "components": [{"$type": "Ludomat.LudomatFSM", "$id": )" +
           std::to_string(id + 1) + R"(, "fsm": {"Name": ")" + name + R"(", "StartState": "Wait",
        "GlobalTransitions": [{"FsmEvent": "PING", "ToState": "Heard"}],
        "States": [{"Name": "Wait"}, {"Name": "Heard", "Actions": [{"$type": "Ludomat.Actions.ArrayListAdd",
           "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 1}}, "variable": {"Type": "String", "stringValue": ")" +
           name + R"("}}]}]}}]})";
  };
  LoadScene(std::string(R"({"$type": "Scene", "name": "Main", "objects": [{"$id": 1, "name": "Store", "components": [
      {"$type": "Ludomat.LudomatArrayListProxy", "$id": 2, "prefillKind": 0, "prefillGameObjects": [{"$ref": 10}, null, {"$ref": 20}]},
      {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "Sender", "StartState": "Send",
        "States": [{"Name": "Send", "Actions": [{"$type": "Ludomat.Actions.ArrayListSendEventToGameObjects", "sendEvent": "PING"}]}]}}]}, )") +
            receiver(10, "A") + ", " + receiver(20, "B") + "]}");
  Frames(1);
  EXPECT_EQ(ActiveState("A"), "Heard");
  EXPECT_EQ(ActiveState("B"), "Heard");
  const auto list = ListProxy("Store")->GetArrayList();
  // Three prefilled entries, the null included, plus one from each receiver. An ASSERT, because
  // indexes 3 and 4 are read next.
  ASSERT_EQ(list->Count(), 5);
  // A's text before B's shows that the receivers heard the event in list order and that each had
  // added its item by the time the frame was over.
  EXPECT_EQ(list->Get(3).AsString(), "A");
  EXPECT_EQ(list->Get(4).AsString(), "B");
}

// The counterpart of the null item above: a null in the list does not keep the later objects from
// the event, but an int where a game object is expected raises a cast error that ends up in the
// engine log.
TEST_F(ArrayListActionsTest, SendingToAnItemThatIsNoGameObjectEndsTheHook) {
  RunActions(kInts, "{}", Act("ArrayListSendEventToGameObjects", R"("sendEvent": "PING")"));
  const auto log = EngineLog();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("InvalidCastException") != std::string::npos; }));
}

// ---- iteration ----------------------------------------------------------------------------

class ArrayListIterationTest : public CollectionTest {
 protected:
  // The iteration action (with its fields) in state "Run", entered anew by AGAIN from
  // "Idle"; it writes into s and i.
  void Load(const std::string& prefill, const std::string& action, const std::string& fields) {
    // The machine waits in "Idle", so loading alone does not advance the iteration. AGAIN is a
    // global transition and therefore also works from "Run" itself, entering the state anew. The
    // extra fields are appended behind the last fixed one, so they must be empty or start with a
    // comma.
    LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [{"$id": 1, "name": "Runner", "components": [
        {"$type": "Ludomat.LudomatArrayListProxy", "$id": 2, )" + prefill + R"(},
        {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "Runner", "StartState": "Idle",
          "Variables": {"StringVariables": [{"Name": "s"}], "IntVariables": [{"Name": "i", "Value": -1}],
                        "BoolVariables": [{"Name": "again"}]},
          "GlobalTransitions": [{"FsmEvent": "AGAIN", "ToState": "Run"}],
          "States": [{"Name": "Idle"}, {"Name": "Run", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"},
            {"$type": "Ludomat.Actions.)" + action + R"(", "loopEvent": "LOOP", "finishedEvent": "DONE",
             "failureEvent": "FAIL", "currentIndex": {"$var": "i"}, "result": {"Type": "String", "UseVariable": true,
             "VariableName": "s"}, "reset": {"$var": "again"})" + fields + "}]}]}}]}]}");
    // Lets the machine settle in "Idle" before the first AGAIN is sent.
    Frames(1);
  }
  // Enters the state once more: "item@index EVENT" for each entry.
  std::vector<std::string> Enter(int times) {
    std::vector<std::string> out;
    Fsm& fsm = MachineOf("Runner");
    // The scene is not reloaded between rounds, so the action's position in the list carries over
    // from one entry to the next, and from one call of Enter to the next.
    for (int k = 0; k < times; ++k) {
      // Without this, each entry would also list the events of the entries before it.
      RecordEvents::Recorded().clear();
      // Both outputs are set back before each entry, so "-@-1" in a result means the action stored
      // nothing this time, rather than showing leftovers of the last item.
      fsm.Variables->FindFsmString("s")->Value = std::string("-");
      fsm.Variables->FindFsmInt("i")->Value = -1;
      fsm.Event("AGAIN");
      Frames(1);
      std::string events;
      // AGAIN is recorded like the action's own events and is left out, since it is the same for
      // each entry. The rest are joined with spaces, so two events in one entry would show as
      // "LOOP DONE" and fail the comparison.
      for (const std::string& e : RecordEvents::NamesFor("Runner"))
        if (e != "AGAIN") events += (events.empty() ? "" : " ") + e;
      // Builds texts such as "b@1 LOOP". The string variable may hold no value at all, which would
      // show as "?".
      out.push_back(fsm.Variables->FindFsmString("s")->Value.value_or("?") + "@" +
                    std::to_string(fsm.Variables->FindFsmInt("i")->Value) + " " + events);
    }
    return out;
  }
};

const std::string kABC = R"("prefillKind": 3, "prefillStrings": ["a", "b", "c"])";
using Seq = std::vector<std::string>;

// There are two ways to finish going forwards. Running off the end of the list takes an extra
// entry that sends DONE and stores nothing. Reaching a set end index sends DONE together with that
// last item, so with end index 1 b arrives with DONE. In both cases the next entry starts over, at
// the start index if one is set.
TEST_F(ArrayListIterationTest, GetNextSequences) {
  struct Row {
    std::string what, prefill, fields;
    Seq entries;
  };
  const std::vector<Row> rows = {
      {"three items, then finished, then again", kABC, "",
       {"a@0 LOOP", "b@1 LOOP", "c@2 LOOP", "-@-1 DONE", "a@0 LOOP"}},
      {"end index 1", kABC, R"(, "endIndex": 1)", {"a@0 LOOP", "b@1 DONE", "a@0 LOOP"}},
      {"start index 2", R"("prefillKind": 3, "prefillStrings": ["a", "b", "c", "d"])", R"(, "startIndex": 2)",
       {"c@2 LOOP", "d@3 LOOP", "-@-1 DONE", "c@2 LOOP"}},
      {"empty list", R"("prefillKind": 20)", "", {"-@-1 DONE", "-@-1 DONE"}},
  };
  for (const Row& row : rows) {
    Restart();
    Load(row.prefill, "ArrayListGetNext", row.fields);
    // The number of expected entries decides how often the state is entered, so adding an entry to
    // a row is enough to follow the sequence further.
    EXPECT_EQ(Enter(static_cast<int>(row.entries.size())), row.entries) << row.what;
  }
}

// Going backwards starts at the last item, or at the start index, and needs no extra entry to
// finish: the first item comes with DONE. End index 2 over three items finishes on b at 1, whereas
// end index 1 still goes on to a at 0.
TEST_F(ArrayListIterationTest, GetPreviousSequencesDeliverTheFirstItemWithFinished) {
  struct Row {
    std::string what, prefill, fields;
    Seq entries;
  };
  const std::vector<Row> rows = {
      {"three items", kABC, "", {"c@2 LOOP", "b@1 LOOP", "a@0 DONE", "c@2 LOOP"}},
      {"start index 1", kABC, R"(, "startIndex": 1)", {"b@1 LOOP", "a@0 DONE"}},
      {"one item", R"("prefillKind": 3, "prefillStrings": ["a"])", "", {"a@0 DONE", "a@0 DONE"}},
      {"end index 1 stops nowhere before the first", kABC, R"(, "endIndex": 1)", {"c@2 LOOP", "b@1 LOOP", "a@0 DONE"}},
      {"end index 2", kABC, R"(, "endIndex": 2)", {"c@2 LOOP", "b@1 DONE"}},
  };
  for (const Row& row : rows) {
    Restart();
    Load(row.prefill, "ArrayListGetPrevious", row.fields);
    EXPECT_EQ(Enter(static_cast<int>(row.entries.size())), row.entries) << row.what;
  }
}

// After two entries the next item would be c at 2, so a result of a at 0 can only come from the
// reset.
TEST_F(ArrayListIterationTest, ResetStartsOverAndClearsItself) {
  Load(kABC, "ArrayListGetNext", "");
  EXPECT_EQ(Enter(2), (Seq{"a@0 LOOP", "b@1 LOOP"}));
  // The action reads this variable through its reset field on the next entry.
  MachineOf("Runner").Variables->FindFsmBool("again")->Value = true;
  EXPECT_EQ(Enter(1), (Seq{"a@0 LOOP"}));
  EXPECT_FALSE(MachineOf("Runner").Variables->FindFsmBool("again")->Value);
  // A second proof that the flag was cleared: had it stayed set, this entry would give a at 0
  // again instead of moving on to b.
  EXPECT_EQ(Enter(1), (Seq{"b@1 LOOP"}));
}

// The runner's only list has no reference, so looking for "nothing" finds no list to walk. Both
// outputs keep their preset values, and the failure event comes instead of LOOP or DONE.
TEST_F(ArrayListIterationTest, AFailedSetUpSendsTheFailureEvent) {
  Load(kABC, "ArrayListGetNext", R"(, "reference": "nothing")");
  EXPECT_EQ(Enter(1), (Seq{"-@-1 FAIL"}));
  const auto log = EngineLog();
  // Searches for an equal line, not a part of one, so the level tag and the full message both have
  // to match.
  EXPECT_NE(std::find(log.begin(), log.end(), "[Error] " + std::string(texts::kArrayListSingleMismatch)), log.end());
}

}  // namespace
}  // namespace ludomat::testing
