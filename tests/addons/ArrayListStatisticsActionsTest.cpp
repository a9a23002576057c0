// Average, extremes and nearest value over a list: the extremes by the result kind's
// measure (ints, vectors by squared length, texts by length) with the earliest of equal
// items; an empty list; an unsupported result kind; the every-frame switch.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addons/collections/ArrayListStatisticsActions.h"
#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "engine/runtime/BoxTraits.h"
#include "tests/addons/CollectionTest.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;

// Runs one statistics action at a time over a prefilled list and reads the outcome from the
// machine's variables. Run puts the action into state "Run" of a fresh scene, Vars reaches the
// variables the action wrote, and Text turns one of them into comparable text. The variables i, n,
// f and s start with marker values, so a result that was never written can be told from a real
// one. The active state shows the every-frame switch: an action that runs once leads to "Done",
// one that repeats stays in "Run".
class ArrayListStatisticsActionsTest : public CollectionTest {
 protected:
  // One object "Store" with a proxy (prefill fields) and a machine: state "Run" holds the
  // actions and goes to "Done" on FINISHED; variables i, f, s, v (Vector3), b.
  void Run(const std::string& prefill, const std::string& actions, int frames = 1) {
    // The numbers start at -1 and the text at "-", so that 0 or an empty text counts as written.
    // Variable n takes the index in the table test, beside the result in i, f, v or s.
    LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [{"$id": 1, "name": "Store", "components": [
        {"$type": "Ludomat.LudomatArrayListProxy", "$id": 2)" +
              (prefill.empty() ? std::string() : ", " + prefill) + R"(},
        {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "M", "StartState": "Run",
          "Variables": {"IntVariables": [{"Name": "i", "Value": -1}, {"Name": "n", "Value": -1}], "FloatVariables": [{"Name": "f", "Value": -1}],
                        "StringVariables": [{"Name": "s", "Value": "-"}], "Vector3Variables": [{"Name": "v"}],
                        "BoolVariables": [{"Name": "b"}]},
          "States": [{"Name": "Run", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"}],
                      "Actions": [)" +
              actions + R"(]}, {"Name": "Done"}]}}]}]})");
    Frames(frames);
  }
  // Fetched from the machine on each call; after Restart an earlier reference would point into the
  // old scene.
  FsmVariableSet& Vars() { return *MachineOf("Store").Variables; }
  // A variable's value as the runtime's text ("9", "(0.0, 2.0, 0.0)", "abc").
  std::string Text(const std::string& name) {
    if (name == "i") return rt::Box(Vars().GetFsmInt(name)->Value).ToString();
    if (name == "f") return rt::Box(Vars().GetFsmFloat(name)->Value).ToString();
    if (name == "v") return rt::Box::From(Vars().GetFsmVector3(name)->Value).ToString();
    return Vars().GetFsmString(name)->Value.value_or("<none>");
  }
};

TEST_F(ArrayListStatisticsActionsTest, ExtremesMeasureByTheResultKind) {
  struct Row {
    std::string name, prefill, action, resultVar;
    int index;
    std::string expected;  // the result variable's value as text
  };
  // The 9 stands at positions 1 and 2, so the expected maximum index 1 also proves that an equal
  // later item does not replace the first.
  const std::string ints = R"("prefillKind": "Int", "prefillInts": [3, 9, 9, 2])";
  // Squared lengths decide between vectors: (0,0,0) gives 0, (1,1,1) gives 3 and (0,2,0) gives 4,
  // so index 2 is the maximum. Adding up the components would give 3 against 2 and pick index 1
  // instead. Of the texts, "abc" and "xyz" both have length 3 and the earlier one wins.
  const std::vector<Row> rows = {
      {"max of ints", ints, "ArrayListGetMaxValue", "i", 1, "9"},
      {"min of ints", ints, "ArrayListGetMinValue", "i", 3, "2"},
      {"max of ints into a float", ints, "ArrayListGetMaxValue", "f", 1, "9"},
      {"max of vectors by squared length", R"("prefillKind": "Vector3", "prefillVector3s": [[0,0,0],[1,1,1],[0,2,0]])",
       "ArrayListGetMaxValue", "v", 2, "(0.0, 2.0, 0.0)"},
      {"min of vectors", R"("prefillKind": "Vector3", "prefillVector3s": [[1,1,1],[0,0,0],[0,2,0]])",
       "ArrayListGetMinValue", "v", 1, "(0.0, 0.0, 0.0)"},
      {"max of texts: the first of the longest", R"("prefillKind": "String", "prefillStrings": ["ab", "abc", "xyz"])",
       "ArrayListGetMaxValue", "s", 1, "abc"},
  };
  for (const Row& row : rows) {
    Restart();
    // The kind has to agree with the declared type of the variable, because it decides by which
    // measure the items are compared.
    const std::string kind = row.resultVar == "i" ? "Int" : row.resultVar == "f" ? "Float"
                             : row.resultVar == "v" ? "Vector3" : "String";
    const bool max = row.action == "ArrayListGetMaxValue";
    // The two actions name their result and index fields differently, so the JSON is put together
    // from the action's name. The switch is turned off explicitly, otherwise the state would not
    // reach "Done".
    Run(row.prefill, Act(row.action, std::string(max ? R"("maximumValue": )" : R"("minimumValue": )") +
                                         VarOf(kind, row.resultVar) +
                                         (max ? R"(, "maximumValueIndex": )" : R"(, "minimumValueIndex": )") +
                                         R"({"$var": "n"}, "everyFrame": false)"));
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Vars().GetFsmInt("n")->Value, row.index);
    EXPECT_EQ(Text(row.resultVar), row.expected);
    EXPECT_EQ(ActiveState("Store"), "Done");
  }
}

TEST_F(ArrayListStatisticsActionsTest, AnUnsupportedResultKindDoesNothingAndTheCheckSaysWhy) {
  // The list does hold an item, so an index that is still -1 comes from the unsupported kind and
  // not from an empty list.
  Run(R"("prefillKind": "Bool", "prefillBools": [true])",
      Act("ArrayListGetMaxValue", R"("maximumValue": )" + VarOf("Bool", "b") + R"(, "maximumValueIndex": {"$var": "i"})"));
  EXPECT_EQ(Vars().GetFsmInt("i")->Value, -1);
  // The check needs only the type of the result field, so a bare action object without a scene or
  // machine is enough here.
  collections::ArrayListGetMaxValue action;
  action.maximumValue->setType(VariableType::Bool);
  EXPECT_NE(action.ErrorCheck().find("Bool"), std::string::npos);
  action.maximumValue->setType(VariableType::Rect);
  EXPECT_EQ(action.ErrorCheck(), "");
}

TEST_F(ArrayListStatisticsActionsTest, AnEmptyListWritesNothingAndIsLoggedOncePerEntry) {
  // Five frames on an empty list must leave one message, not five. Value and index share the
  // variable i, so one comparison covers both.
  Run("", Act("ArrayListGetMinValue", R"("minimumValue": )" + VarOf("Int", "i") +
                                          R"(, "minimumValueIndex": {"$var": "i"})"),
      5);
  EXPECT_EQ(Vars().GetFsmInt("i")->Value, -1);
  EXPECT_EQ(MachineMessagesOf("Store").size(), 1u);
  EXPECT_EQ(ActiveState("Store"), "Run");  // every frame by default: never finishes
}

TEST_F(ArrayListStatisticsActionsTest, AverageAndNearestTakeItemsAsNumbers) {
  // The variable started at -1, so 0 was really written: an empty list has the average 0, whereas
  // the extremes and the nearest value write nothing.
  Run("", Act("ArrayListGetAverageValue", R"("averageValue": {"$var": "f"}, "everyFrame": false)"));
  EXPECT_EQ(Vars().GetFsmFloat("f")->Value, 0.0f);  // empty: 0

  Restart();
  // No frame is played yet, which leaves room to add the float before the average is read. The
  // items are then 1, 2 and 4.5, so a mix of ints and a float gives 7.5 / 3 = 2.5.
  Run(R"("prefillKind": "Int", "prefillInts": [1, 2])",
      Act("ArrayListGetAverageValue", R"("averageValue": {"$var": "f"})"), 0);
  ListProxy("Store")->arrayList->Add(rt::Box(4.5f));
  Frames(1);
  EXPECT_FLOAT_EQ(Vars().GetFsmFloat("f")->Value, 2.5f);

  Restart();
  // The distances from 5 are 4, 1, 1 and 5. The tie between indices 1 and 2 goes to index 1, and
  // the int 4 is stored as a float.
  Run(R"("prefillKind": "Int", "prefillInts": [1, 4, 6, 10])",
      Act("ArrayListGetNearestValue",
          R"("value": 5, "nearestIndex": {"$var": "i"}, "nearestValue": {"$var": "f"}, "everyFrame": false)"));
  EXPECT_EQ(Vars().GetFsmInt("i")->Value, 1);  // 4 and 6 are as near: the first wins
  EXPECT_EQ(Vars().GetFsmFloat("f")->Value, 4.0f);
  EXPECT_EQ(ActiveState("Store"), "Done");

  Restart();
  // The nearest value has no variable here; asking for the index alone is allowed.
  Run("", Act("ArrayListGetNearestValue", R"("value": 5, "nearestIndex": {"$var": "i"}, "everyFrame": false)"));
  EXPECT_EQ(Vars().GetFsmInt("i")->Value, -1);  // empty: nothing written
}

TEST_F(ArrayListStatisticsActionsTest, EveryFrameFollowsTheList) {
  // The switch is left out, so the default applies and the action runs again each frame. The
  // maximum 2 becomes 7 one frame after the item is added straight to the list, with no event
  // needed.
  Run(R"("prefillKind": "Int", "prefillInts": [1, 2])",
      Act("ArrayListGetMaxValue", R"("maximumValue": )" + VarOf("Int", "i")), 1);
  EXPECT_EQ(Vars().GetFsmInt("i")->Value, 2);
  ListProxy("Store")->arrayList->Add(rt::Box(7));
  Frames(1);
  EXPECT_EQ(Vars().GetFsmInt("i")->Value, 7);
  EXPECT_EQ(ActiveState("Store"), "Run");
}

}  // namespace
}  // namespace ludomat::testing
