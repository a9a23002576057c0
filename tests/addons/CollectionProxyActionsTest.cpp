// The actions on proxy components: hash-table creation (and removal on exit), destroy by
// exact reference, the scene-wide find, the silent existence test and the is-empty tests
// (with the mend for a missing proxy).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addons/collections/CollectionTexts.h"
#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/scene/GameObject.h"
#include "tests/addons/CollectionTest.h"

namespace ludomat::testing {
namespace {

namespace texts = collections::texts;
using collections::LudomatArrayListProxy;
using collections::LudomatHashTableProxy;

// Checks the actions that create, destroy, find and test proxy components, by the components left
// on the object "Runner", the events its machine heard and the variables written. Most tests are
// tables: each row restarts, runs one action beside the given proxies and compares the outcome.
// Table and List write the proxies' JSON, kVars declares the variables, and Count tells how many
// proxies remain. The removal on exit has its own scene, since it must leave a state and enter it
// again.
class CollectionProxyActionsTest : public CollectionTest {
 protected:
  // Counts on "Runner" alone, not in the whole scene. The word "list" selects array lists, and any
  // other word selects hash tables.
  std::size_t Count(const char* kind) {
    const auto runner = engine::GameObject::Find("Runner");
    return std::string(kind) == "list" ? runner->GetComponents<LudomatArrayListProxy>().size()
                                       : runner->GetComponents<LudomatHashTableProxy>().size();
  }
};

// The extra fields are pasted just before the closing brace, so they must begin with a comma. The
// reference goes in unescaped and must not hold a quote.
std::string Table(int id, const std::string& reference, const std::string& more = {}) {
  return R"({"$type": "Ludomat.LudomatHashTableProxy", "$id": )" + std::to_string(id) + R"(, "reference": ")" +
         reference + "\"" + more + "}";
}
// Takes the same arguments as Table, and the same rule holds for the extra fields.
std::string List(int id, const std::string& reference, const std::string& more = {}) {
  return R"({"$type": "Ludomat.LudomatArrayListProxy", "$id": )" + std::to_string(id) + R"(, "reference": ")" +
         reference + "\"" + more + "}";
}
// The variable b starts as true, so a False afterwards was written by the action, while True may
// also mean that it was left alone.
const std::string kVars = R"({"BoolVariables": [{"Name": "b", "Value": true}], "GameObjectVariables": [{"Name": "g"}]})";

TEST_F(CollectionProxyActionsTest, HashTableCreateAddsOnlyWhenNoneMatches) {
  struct Row {
    std::string what, proxies, reference;
    std::size_t tables;
    std::vector<std::string> events;
  };
  // An empty reference accepts a lone table of any name, so the third row adds nothing and sends
  // THERE. In the last row "c" matches neither of the two tables, which makes 2 + 1 = 3.
  const std::vector<Row> rows = {
      {"none there", "", "t", 1, {}},
      {"the same reference there", Table(2, "t"), "t", 1, {"THERE"}},
      {"an empty reference finds a lone table a", Table(2, "a"), "", 1, {"THERE"}},
      {"another reference beside two", Table(2, "a") + "," + Table(4, "b"), "c", 3, {}},
  };
  for (const Row& row : rows) {
    Restart();
    RunActions(row.proxies, kVars,
               Act("HashTableCreate", R"("reference": ")" + row.reference + R"(", "alreadyExistsEvent": "THERE")"));
    EXPECT_EQ(Count("table"), row.tables) << row.what;
    EXPECT_EQ(RunnerEvents(), row.events) << row.what;
    // A failed lookup is the normal case before a creation and must not be logged. The test for an
    // empty log comes first because back() needs an element.
    EXPECT_TRUE(EngineLog().empty() || EngineLog().back().find("Proxy") == std::string::npos) << row.what;
  }
}

TEST_F(CollectionProxyActionsTest, HashTableCreateRemovesWhatItAddedOnEachExit) {
  // The global transitions let the test leave "Make" and come back by events. The recorder stands
  // before the creation in the state, so it is already listening when THERE could be sent.
  LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [{"$id": 1, "name": "Runner", "components": [
      {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "Runner", "StartState": "Make",
        "GlobalTransitions": [{"FsmEvent": "LEAVE", "ToState": "Away"}, {"FsmEvent": "BACK", "ToState": "Make"}],
        "States": [{"Name": "Make", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"},
                     {"$type": "Ludomat.Actions.HashTableCreate", "reference": "t", "removeOnExit": true,
                      "alreadyExistsEvent": "THERE"}]},
                   {"Name": "Away"}]}}]}]})");
  Frames(1);
  EXPECT_EQ(Count("table"), 1u);
  const auto added = engine::GameObject::Find("Runner")->GetComponent<LudomatHashTableProxy>();
  // The component must also be usable: one added while the game runs needs its table just as a
  // loaded one does.
  ASSERT_TRUE(added && added->GetHashTable());
  // A frame is played between the event and the count, so that the change of state and the removal
  // have both taken effect.
  MachineOf("Runner").Event("LEAVE");
  Frames(1);
  EXPECT_EQ(Count("table"), 0u);
  MachineOf("Runner").Event("BACK");
  Frames(1);
  // A table left over from the first visit would match the reference "t" on this second one and
  // send THERE, which the last check rules out.
  EXPECT_EQ(Count("table"), 1u);
  EXPECT_TRUE(RecordEvents::NamesFor("Runner").empty() ||
              RecordEvents::NamesFor("Runner").back() != "THERE");
}

TEST_F(CollectionProxyActionsTest, DestroyDemandsTheExactReference) {
  struct Row {
    std::string what, action, proxies, reference;
    std::size_t lists, tables;
    std::vector<std::string> events;
  };
  // Unlike the creation above, destroying does not let an empty reference stand for a lone proxy:
  // list "a" stays and MISSING is sent. With tables "a" and "b", only "b" goes and one is left.
  const std::vector<Row> rows = {
      {"table b of a and b", "DestroyHashTableProxy", Table(2, "a") + "," + Table(4, "b"), "b", 0, 1, {"DONE"}},
      {"list a of one", "DestroyArrayListProxy", List(2, "a"), "a", 0, 0, {"DONE"}},
      {"a lone list a, empty reference", "DestroyArrayListProxy", List(2, "a"), "", 1, 0, {"MISSING"}},
      {"no list", "DestroyArrayListProxy", "", "x", 0, 0, {"MISSING"}},
  };
  for (const Row& row : rows) {
    Restart();
    RunActions(row.proxies, kVars,
               Act(row.action, R"("reference": ")" + row.reference + R"(", "successEvent": "DONE", "notFoundEvent": "MISSING")"));
    // One more frame before counting, so that a destroyed component is no longer listed on the
    // object.
    Frames(1);
    EXPECT_EQ(Count("list"), row.lists) << row.what;
    EXPECT_EQ(Count("table"), row.tables) << row.what;
    EXPECT_EQ(RunnerEvents(), row.events) << row.what;
  }
}

TEST_F(CollectionProxyActionsTest, FindSearchesTheSceneAndStaysActiveAfterAFind) {
  struct Row {
    std::string what, reference;
    std::string store;
    std::vector<std::string> events;
  };
  // The store column is the name of the object found, or "null" when the variable holds none.
  // "far" exists only on the object "Other", so finding it proves that the search goes beyond the
  // machine's own object.
  const std::vector<Row> rows = {
      {"on Other", "far", "Other", {"FOUND"}},
      {"the empty reference finds the first empty one", "", "Runner", {"FOUND"}},
      {"none", "nowhere", "null", {"MISSING"}},
  };
  for (const Row& row : rows) {
    Restart();
    // "Runner" gets a list with an empty reference; the last argument gives the list on the second
    // object its reference.
    RunActions(List(2, ""), kVars,
               Act("FindArrayList", R"("reference": ")" + row.reference + R"(", "store": {"$var": "g"}, "foundEvent": "FOUND", "notFoundEvent": "MISSING")"),
               R"("reference": "far")");
    const auto g = MachineOf("Runner").Variables->FindFsmGameObject("g")->Value;
    EXPECT_EQ(g ? g->name() : std::string("null"), row.store) << row.what;
    EXPECT_EQ(RunnerEvents(), row.events) << row.what;
  }
}

TEST_F(CollectionProxyActionsTest, ExistsAndIsEmptyUseTheSilentLookup) {
  // The text starts with a comma and a space, and the rows cut these two characters off with
  // substr(2), because the fields passed to Act must not begin with a comma.
  const std::string tail = R"(, "isEmpty": {"$var": "b"}, "isEmptyEvent": "EMPTY", "isNotEmptyEvent": "FULL")";
  struct Row {
    std::string what, proxies, action;
    std::vector<std::string> events;
    std::string b;
  };
  // A null still counts as an item, so the list holding one is not empty. In the last two rows
  // there is nothing to test, and b keeps its starting value True.
  const std::vector<Row> rows = {
      {"table exists", Table(2, ""), Act("HashTableExists", R"("doesExist": {"$var": "b"}, "existsEvent": "YES", "doesNotExistEvent": "NO")"),
       {"YES"}, "True"},
      {"no table", "", Act("HashTableExists", R"("doesExist": {"$var": "b"}, "existsEvent": "YES", "doesNotExistEvent": "NO")"),
       {"NO"}, "False"},
      {"a list holding one null is not empty", List(2, "", R"(, "prefillKind": 0, "prefillGameObjects": [null])"),
       Act("ArrayListIsEmpty", tail.substr(2)), {"FULL"}, "False"},
      {"an empty list", List(2, ""), Act("ArrayListIsEmpty", tail.substr(2)), {"EMPTY"}, "True"},
      {"a filled table", Table(2, "", R"(, "prefillKind": 1, "prefillKeys": ["k"], "prefillInts": [1])"),
       Act("HashTableIsEmpty", tail.substr(2)), {"FULL"}, "False"},
      {"no list to test: nothing sent", "", Act("ArrayListIsEmpty", tail.substr(2)), {}, "True"},
      {"no table to test: nothing sent", "", Act("HashTableIsEmpty", tail.substr(2)), {}, "True"},
  };
  for (const Row& row : rows) {
    Restart();
    RunActions(row.proxies, kVars, row.action);
    EXPECT_EQ(RunnerEvents(), row.events) << row.what;
    EXPECT_EQ(VariableText("b"), row.b) << row.what;
    const auto messages = MachineMessagesOf("Runner");
    // The warning is expected exactly in the rows without events. The existence test answers NO
    // for a missing table and must stay silent, while the is-empty tests cannot answer and warn
    // instead.
    const bool warned = !messages.empty() && messages.back().find(texts::kNoProxyFound) != std::string::npos;
    EXPECT_EQ(warned, row.events.empty()) << row.what;
  }
}

}  // namespace
}  // namespace ludomat::testing
