// The hash-table actions: editing (add refuses a repeated key, add many all or nothing
// with the event set, set, remove, rename, concat with and without overwriting, bytes,
// snapshot and revert), reading (get, get many, key from value with none values,
// contains, count, keys and values into lists) and the GetNext walk over a key copy.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "engine/runtime/BoxTraits.h"
#include "tests/addons/CollectionTest.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;

// The state the machine rests in is half of each result. "Done" means the actions finished and
// sent no event of their own, "A" or "B" tells which event an action sent, and "Run" means an
// action stopped before finishing.
class HashTableActionsTest : public CollectionTest {
 protected:
  // "Store" (id 1) with a hash-table proxy holding the string pairs and an array-list
  // proxy; "Other" (id 5) with a second table; a machine "M" on Store running the actions
  // in "Run" (FINISHED to "Done"; the events A and B to states of those names); variables
  // i (int), s (string), ok (bool), f (float).
  void Run(const std::string& pairs, const std::string& actions, const std::string& otherPairs = "[]") {
    // The variables i and s start at -1 and "-", values that no test writes, so finding them
    // afterwards shows that an action left its result alone.
    LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [
        {"$id": 1, "name": "Store", "components": [
          {"$type": "Ludomat.LudomatHashTableProxy", "$id": 2, "prefillKind": "String", )" +
              Prefill(pairs) + R"(},
          {"$type": "Ludomat.LudomatArrayListProxy", "$id": 3},
          {"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": {"Name": "M", "StartState": "Run", "Events": ["A", "B"],
            "Variables": {"IntVariables": [{"Name": "i", "Value": -1}], "StringVariables": [{"Name": "s", "Value": "-"}],
                          "BoolVariables": [{"Name": "ok"}], "FloatVariables": [{"Name": "f"}]},
            "States": [{"Name": "Run", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"},
                                                       {"FsmEvent": "A", "ToState": "A"},
                                                       {"FsmEvent": "B", "ToState": "B"}],
                        "Actions": [)" +
              actions + R"(]}, {"Name": "Done"}, {"Name": "A"}, {"Name": "B"}]}}]},
        {"$id": 5, "name": "Other", "components": [
          {"$type": "Ludomat.LudomatHashTableProxy", "$id": 6, "prefillKind": "String", )" +
              Prefill(otherPairs) + "}]}]}");
    Frames(1);
  }
  // "[[k, v], ...]" as prefill keys and strings.
  static std::string Prefill(const std::string& pairs) {
    // Splits the pairs by plain text search, so a key or value must not contain a comma or a
    // closing bracket. "[]" has no match and yields two empty arrays.
    std::string keys, values;
    std::size_t p = 0;
    // In [["a", "1"], ["b", "2"]] the first match is at index 1, because the outer bracket is
    // followed by another bracket and not by a quote. The comma at 5 and the bracket at 10 then
    // cut out "a" and "1", quotes included, ready to be pasted as JSON.
    while ((p = pairs.find("[\"", p)) != std::string::npos) {
      const std::size_t comma = pairs.find(',', p), end = pairs.find(']', p);
      keys += (keys.empty() ? "" : ", ") + pairs.substr(p + 1, comma - p - 1);
      values += (values.empty() ? "" : ", ") + pairs.substr(comma + 1, end - comma - 1);
      // Continuing from the closing bracket keeps the search from finding the same pair again.
      p = end;
    }
    return R"("prefillKeys": [)" + keys + R"(], "prefillStrings": [)" + values + "]";
  }
  // Gives the live table, not a copy, so a Set or Remove made through it is what the next action
  // sees. The object must carry a hash-table proxy whose table already exists.
  rt::Hashtable& Table(const char* object = "Store") { return *TableProxy(object)->hashTable; }
  // The table as "k=v" texts in its order.
  std::string Pairs(const char* object = "Store") {
    // The order of the entries is part of the text, so a key that moves to the end fails a
    // comparison even when the pairs are equal. An empty table gives an empty text.
    std::string out;
    for (const auto& [k, v] : Table(object).Entries())
      out += (out.empty() ? "" : " ") + k.ToString() + "=" + v.ToString();
    return out;
  }
  FsmVariableSet& Vars() { return *MachineOf("Store").Variables; }
};

const std::string kAB = R"([["a", "1"], ["b", "2"]])";
// The text is put between quotes without escaping, so it must not contain quotes or backslashes.
std::string Str(const std::string& text) { return Value("String", "stringValue", "\"" + text + "\""); }

TEST_F(HashTableActionsTest, Editing) {
  struct Row {
    // The text in after is compared with Pairs() and state with the machine's active state, so
    // each row checks both the data and the way the action ended.
    std::string name, pairs, actions, after, state;
  };
  // Success goes to A and a repeated key to B, so the final state tells which branch ran.
  const std::string events = R"(, "successEvent": "A", "keyExistsAlreadyEvent": "B")";
  // The two "add many" rows differ only in the event for a repeated key. With it, the present b is
  // noticed before a is stored and the table stays "b=2". Without it, a is stored first, then b is
  // refused and ends the hook, so neither A nor FINISHED is sent and the state stays "Run".
  // Editing a key stores the value under the new key at the end, which turns "a=1 b=2" into "b=2
  // c=1"; a new key equal to the old one counts as already existing.
  const std::vector<Row> rows = {
      {"add a new key", "[]", Act("HashTableAdd", R"("key": "a", "variable": )" + Str("x") + events), "a=x", "A"},
      {"add an existing key keeps the old value", kAB,
       Act("HashTableAdd", R"("key": "a", "variable": )" + Str("x") + events), "a=1 b=2", "B"},
      {"add many with the event set: all or nothing", R"([["b", "2"]])",
       Act("HashTableAddMany", R"("keys": ["a", "b"], "variables": [)" + Str("x") + "," + Str("y") + "]" + events),
       "b=2", "B"},
      {"add many without it: the repeated key ends the hook", R"([["b", "2"]])",
       Act("HashTableAddMany",
           R"("keys": ["a", "b"], "variables": [)" + Str("x") + "," + Str("y") + R"(], "successEvent": "A")"),
       "b=2 a=x", "Run"},
      {"set replaces and adds", kAB,
       Act("HashTableSet", R"("key": "a", "variable": )" + Str("x")) + "," +
           Act("HashTableSet", R"("key": "c", "variable": )" + Str("z")),
       "a=x b=2 c=z", "Done"},
      {"set many: a later equal key wins", "[]",
       Act("HashTableSetMany",
           R"("keys": ["k", "k"], "variables": [)" + Str("x") + "," + Str("y") + "]"),
       "k=y", "Done"},
      {"remove, also of an absent key", kAB,
       Act("HashTableRemove", R"("key": "a")") + "," + Act("HashTableRemove", R"("key": "zz")"), "b=2", "Done"},
      {"clear", kAB, Act("HashTableClear"), "", "Done"},
      {"edit a key", kAB, Act("HashTableEditKey", R"("key": "a", "newKey": "c", "keyNotFoundEvent": "A",
                                                  "newKeyExistsAlreadyEvent": "B")"),
       "b=2 c=1", "Done"},
      {"edit a key onto itself", kAB, Act("HashTableEditKey", R"("key": "a", "newKey": "a", "keyNotFoundEvent": "A",
                                                             "newKeyExistsAlreadyEvent": "B")"),
       "a=1 b=2", "B"},
      {"edit a missing key", kAB, Act("HashTableEditKey", R"("key": "q", "newKey": "c", "keyNotFoundEvent": "A",
                                                         "newKeyExistsAlreadyEvent": "B")"),
       "a=1 b=2", "A"},
      {"a none key is the table's error", kAB, Act("HashTableSet", R"("key": {"Value": null}, "variable": )" + Str("x")),
       "a=1 b=2", "Run"},
  };
  for (const Row& row : rows) {
    Restart();
    Run(row.pairs, row.actions);
    // Set after Run, the trace puts the row's name on failures of the two expectations below.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Pairs(), row.after);
    EXPECT_EQ(ActiveState("Store"), row.state);
  }
}

// A byte holds 0 to 255, so 7 converts and 300 does not. The second int is stored without the flag
// to show that conversion happens only on request.
TEST_F(HashTableActionsTest, IntsAsBytesAndTheirRange) {
  Run("[]", Act("HashTableAdd", R"("key": "a", "convertIntToByte": true, "variable": )" +
                                    Value("Int", "intValue", "7")) + "," +
                Act("HashTableSet", R"("key": "n", "variable": )" + Value("Int", "intValue", "7")));
  // The printed form carries the type beside the value, so a 7 stored as an int would not pass for
  // a byte.
  std::ostringstream os;
  rt::PrintTo(Table().Get(rt::Box("a")), &os);
  EXPECT_EQ(os.str(), "System.Byte 7");
  EXPECT_EQ(Table().Get(rt::Box("n")).Kind(), rt::BoxKind::Int32);

  Restart();
  Run("[]", Act("HashTableSet", R"("key": "a", "convertIntToByte": true, "variable": )" +
                                    Value("Int", "intValue", "300")));
  EXPECT_EQ(Table().Count(), 0);  // overflow: nothing stored
  // The failed conversion ends the action before it finishes, so no FINISHED moves the machine to
  // "Done".
  EXPECT_EQ(ActiveState("Store"), "Run");
}

TEST_F(HashTableActionsTest, ConcatWithAndWithoutOverwriting) {
  // Sources and references are paired by index. Both entries name the object Other, but only the
  // second asks for the reference "zz".
  const std::string source = R"("sourceGameObjects": [{"OwnerOption": 1, "GameObject": {"$ref": 5}},
                                                     {"OwnerOption": 1, "GameObject": {"$ref": 5}}],
                                "sourceReferences": ["", "zz"])";
  // Both tables hold a. Without overwriting, Store keeps its own 1 and takes only b from the
  // source.
  Run(R"([["a", "1"]])", Act("HashTableConcat", source + R"(, "overwriteExistingKey": false)"),
      R"([["a", "2"], ["b", "3"]])");
  EXPECT_EQ(Pairs(), "a=1 b=3");
  // A source that cannot be resolved is passed over and does not keep the action from finishing.
  EXPECT_EQ(ActiveState("Store"), "Done");
  // The second source names a reference its object's proxy lacks: skipped after the message.
  const auto log = EngineLog();
  // Only the severity at the start of the line is checked, so the wording of the message may
  // change freely.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.find("[Error]") == 0; }));

  Restart();
  Run(R"([["a", "1"]])", Act("HashTableConcat", source + R"(, "overwriteExistingKey": true)"),
      R"([["a", "2"], ["b", "3"]])");
  // Overwriting replaces the value in place, so a still comes before b.
  EXPECT_EQ(Pairs(), "a=2 b=3");
}

TEST_F(HashTableActionsTest, SnapshotAndRevert) {
  // The key c is added before the snapshot, so finding it again shows that the revert returns to
  // the snapshot and not to the prefilled pairs. The clear in between shows that the snapshot does
  // not share its contents with the live table.
  Run(kAB, Act("HashTableSet", R"("key": "c", "variable": )" + Str("3")) + "," + Act("HashTableTakeSnapShot") + "," +
               Act("HashTableClear") + "," + Act("HashTableRevertToSnapShot"));
  EXPECT_EQ(Pairs(), "a=1 b=2 c=3");
}

TEST_F(HashTableActionsTest, Reading) {
  struct Row {
    std::string name, actions, state;
    std::string s;  // the text variable afterwards
    // An i of -1 and an s of "-" are the starting values, which means the row expects no write to
    // that variable.
    int i;
  };
  // Found leads to A and not found to B, in the same way for every row that appends this text.
  const std::string found = R"(, "keyFoundEvent": "A", "keyNotFoundEvent": "B")";
  // Keys and results pair up by index in "get many": q is absent and leaves s at "-", while a
  // delivers the text "1", which becomes the int 1. Values are compared together with their kind,
  // so the int 1 is not found in a table that holds the string "1".
  const std::vector<Row> rows = {
      {"get", Act("HashTableGet", R"("key": "b", "result": )" + VarOf("String", "s") + found), "A", "2", -1},
      {"get converts to the result's kind", Act("HashTableGet", R"("key": "b", "result": )" + VarOf("Int", "i") + found),
       "A", "-", 2},
      {"get of a missing key leaves the result", Act("HashTableGet", R"("key": "q", "result": )" + VarOf("String", "s") + found),
       "B", "-", -1},
      {"get many skips missing keys",
       Act("HashTableGetMany", R"("keys": ["q", "a"], "results": [)" + VarOf("String", "s") + "," + VarOf("Int", "i") + "]"),
       "Done", "-", 1},
      {"key from value", Act("HashTableGetKeyFromValue", R"("theValue": )" + Str("2") + R"(, "result": {"$var": "s"})" + found),
       "A", "b", -1},
      {"key from an absent value", Act("HashTableGetKeyFromValue", R"("theValue": )" + Str("9") + R"(, "result": {"$var": "s"})" + found),
       "B", "-", -1},
      {"contains", Act("HashTableContains", R"("key": "a", "containsKey": {"$var": "ok"})" + found), "A", "-", -1},
      {"contains key", Act("HashTableContainsKey", R"("key": "z", "containsKey": {"$var": "ok"})" + found), "B", "-", -1},
      {"contains a value of another kind: not found",
       Act("HashTableContainsValue", R"("variable": )" + Value("Int", "intValue", "1") +
                                         R"(, "containsValue": {"$var": "ok"}, "valueFoundEvent": "A", "valueNotFoundEvent": "B")"),
       "B", "-", -1},
      {"contains a value", Act("HashTableContainsValue", R"("variable": )" + Str("1") +
                                                             R"(, "valueFoundEvent": "A", "valueNotFoundEvent": "B")"),
       "A", "-", -1},
      {"count", Act("HashTableCount", R"("count": {"$var": "i"})"), "Done", "-", 2},
  };
  for (const Row& row : rows) {
    Restart();
    Run(kAB, row.actions);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ActiveState("Store"), row.state);
    EXPECT_EQ(Vars().GetFsmString("s")->Value.value_or("<none>"), row.s);
    EXPECT_EQ(Vars().GetFsmInt("i")->Value, row.i);
  }
}

// The object variable "none" is never given an object, so the action searches for a none value.
// This must find the pair that holds none and not be taken as a missing argument.
TEST_F(HashTableActionsTest, KeyFromANoneValueFindsAPairHoldingNone) {
  // A table holding none under "n" (set before the machine starts).
  LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [{"$id": 1, "name": "Store", "components": [
      {"$type": "Ludomat.LudomatHashTableProxy", "$id": 2},
      {"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": {"Name": "M", "StartState": "Run", "Events": ["A", "B"],
        "Variables": {"StringVariables": [{"Name": "s"}], "GameObjectVariables": [{"Name": "none"}]},
        "States": [{"Name": "Run", "Transitions": [{"FsmEvent": "A", "ToState": "A"}, {"FsmEvent": "B", "ToState": "B"}],
                    "Actions": [)" +
            Act("HashTableGetKeyFromValue", R"("theValue": )" + VarOf("GameObject", "none") +
                                                R"(, "result": {"$var": "s"}, "keyFoundEvent": "A", "keyNotFoundEvent": "B")") +
            R"(]}, {"Name": "A"}, {"Name": "B"}]}}]}]})");
  // The ordinary pair goes in first, so an action that simply returned the first key would give
  // "x" and not "n". Prefill writes only strings, which is why the none value is set from code.
  Table().Set(rt::Box("x"), rt::Box("1"));
  Table().Set(rt::Box("n"), rt::Box());
  Frames(1);
  EXPECT_EQ(ActiveState("Store"), "A");
  EXPECT_EQ(Vars().GetFsmString("s")->Value.value_or("<none>"), "n");
}

TEST_F(HashTableActionsTest, KeysAndValuesAreAppendedToAList) {
  const std::string list = R"("arrayListGameObject": {"OwnerOption": 0})";
  // Running the keys action twice shows that it appends: the list is neither cleared first nor are
  // repeated items dropped.
  Run(kAB, Act("HashTableKeys", list) + "," + Act("HashTableKeys", list) + "," + Act("HashTableValues", list));
  EXPECT_EQ(Items(*ListProxy("Store")->arrayList),
            "String a, String b, String a, String b, String 1, String 2");
}

// GetNext in a state that loops back to itself on A (loop) and goes to Done on B
// (finished); "Again" re-enters it. Each entry's pair is recorded from key s.
class HashTableGetNextTest : public HashTableActionsTest {
 protected:
  // The machine waits in Idle, so no step of the walk happens before the first GO. Each GO enters
  // Next once; A and FAIL lead back to Idle and B to End, and since End also accepts GO, a
  // finished walk can be started again.
  void Start(const std::string& pairs, const std::string& fields) {
    LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [{"$id": 1, "name": "Store", "components": [
        {"$type": "Ludomat.LudomatHashTableProxy", "$id": 2, "prefillKind": "String", )" +
              Prefill(pairs) + R"(},
        {"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": {"Name": "M", "StartState": "Idle", "Events": ["A", "B", "GO", "FAIL"],
          "Variables": {"StringVariables": [{"Name": "s", "Value": "-"}, {"Name": "v", "Value": "-"}],
                        "BoolVariables": [{"Name": "reset"}]},
          "States": [{"Name": "Idle", "Transitions": [{"FsmEvent": "GO", "ToState": "Next"}]},
                     {"Name": "Next", "Transitions": [{"FsmEvent": "A", "ToState": "Idle"}, {"FsmEvent": "B", "ToState": "End"},
                                                      {"FsmEvent": "FAIL", "ToState": "Idle"}],
                      "Actions": [)" +
              Act("HashTableGetNext", fields + R"(, "reset": {"$var": "reset"}, "loopEvent": "A", "finishedEvent": "B",
                   "failureEvent": "FAIL", "key": {"$var": "s"}, "result": )" + VarOf("String", "v")) +
              R"(]}, {"Name": "End", "Transitions": [{"FsmEvent": "GO", "ToState": "Next"}]}]}}]}]})");
    Frames(1);
  }
  // One entry of the state: what it read and where it went.
  std::string Entry() {
    // Both variables are reset before each entry, so an entry that delivers no pair reads "-=-"
    // and not the pair of the entry before.
    Vars().GetFsmString("s")->Value = "-";
    Vars().GetFsmString("v")->Value = "-";
    HostOf("Store").SendEvent("GO");
    Frames(1);
    return Vars().GetFsmString("s")->Value.value_or("<none>") + "=" + Vars().GetFsmString("v")->Value.value_or("<none>") +
           " " + ActiveState("Store");
  }
  // The walk keeps its position between calls, so the order of the entries matters and a second
  // call goes on where the first stopped.
  std::vector<std::string> Entries(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(Entry());
    return out;
  }
};

TEST_F(HashTableGetNextTest, Sequences) {
  struct Row {
    std::string name, fields;
    std::vector<std::string> entries;
  };
  // With no end index, finishing takes an entry of its own: a, b, then "-=- End". With end index 1
  // the pair at index 1 arrives together with the finished event, so two entries complete the
  // walk. A new walk begins at the start index again and not at 0, and start index 5 in a table of
  // two finishes on each entry without a pair.
  const std::vector<Row> rows = {
      {"two pairs, then finished on an entry of its own, then again", R"("startIndex": 0)",
       {"a=1 Idle", "b=2 Idle", "-=- End", "a=1 Idle"}},
      {"end index 1 delivers the second pair with finished", R"("endIndex": 1)", {"a=1 Idle", "b=2 End", "a=1 Idle"}},
      {"start index 1", R"("startIndex": 1)", {"b=2 Idle", "-=- End", "b=2 Idle"}},
      {"start index past the end", R"("startIndex": 5)", {"-=- End", "-=- End"}},
  };
  for (const Row& row : rows) {
    Restart();
    Start(kAB, row.fields);
    EXPECT_EQ(Entries(static_cast<int>(row.entries.size())), row.entries) << row.name;
  }
}

TEST_F(HashTableGetNextTest, ResetAndARemovedPair) {
  Start(R"([["a", "1"], ["b", "2"], ["c", "3"]])", R"("startIndex": 0)");
  EXPECT_EQ(Entry(), "a=1 Idle");
  Table().Remove(rt::Box("b"));  // after the key copy: its entry reads a none value
  EXPECT_EQ(Entry(), "b= Idle");  // a none value: the text kind's default, empty
  // The flag makes the next entry drop the walk and copy the keys anew, so a is delivered again
  // although the walk had reached b.
  Vars().GetFsmBool("reset")->Value = true;
  EXPECT_EQ(Entry(), "a=1 Idle");
  // The action clears the flag itself; if it stayed set, each entry would begin again at a and c
  // would not be reached.
  EXPECT_FALSE(Vars().GetFsmBool("reset")->Value);
  EXPECT_EQ(Entry(), "c=3 Idle");  // the new copy has no b
  EXPECT_EQ(Entry(), "-=- End");
}

}  // namespace
}  // namespace ludomat::testing
