// The quaternion and rectangle actions in running machines: Euler round trips, look
// rotations, products, interpolation and comparison of a rotation with its negation; the
// update kinds (fixed updates asked for, late updates after the plain ones); rectangle
// edges, negative sizes and per-field writes.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "engine/player/Time.h"
#include "tests/actions/core/ActionCaseTable.h"

namespace ludomat::testing {
namespace {

// Rows are run by RunCases from the base fixture; UpdateKinds loads its rows by hand because it
// also inspects the machine itself.
class QuaternionRectActionsTest : public ActionCaseTest {
 protected:
  void SetUp() override {
    ActionCaseTest::SetUp();
    // Fixes the step at four frames a game second, so a frame count in a row means the same amount
    // of game time on a fast or slow computer. It is set after the base SetUp so that this rate is
    // the one in force when a scene loads.
    engine::Time::setCaptureFramerate(4);
  }
};

// Quaternions q (identity) and p (a quarter turn about +Y), vectors e and v, float a,
// bool eq, rectangles r (0, 0, 1, 1) and s.
const std::string kVars = R"({"QuaternionVariables": [{"Name": "q", "Value": [0, 0, 0, 1]},
    {"Name": "p", "Value": [0, 0.70710678, 0, 0.70710678]}],
  "Vector3Variables": [{"Name": "e"}, {"Name": "v", "Value": [1, 0, 0]}],
  "FloatVariables": [{"Name": "a"}, {"Name": "x", "Value": -99}], "BoolVariables": [{"Name": "eq"}],
  "RectVariables": [{"Name": "r", "Value": [0, 0, 1, 1]}, {"Name": "s", "Value": [5, 6, 7, 8]}]})";

// Builds the JSON of one action by pasting the fields, unparsed, behind the type. A comma always
// follows the type, so fields must hold at least one entry. Callers put "," between two results to
// make a list, and the list order is the order in which the actions run within one update.
std::string Act(const char* type, const std::string& fields) {
  return std::string(R"({"$type": "Ludomat.Actions.)") + type + "\", " + fields + "}";
}

// Most rows write a rotation to q and let a second action turn it into Euler angles in e, because
// whole degrees are easier to check than components. The pair works within one frame because the
// writer stands before the reader in the list.
TEST_F(QuaternionRectActionsTest, Quaternions) {
  // Both the sine and the cosine of 45 degrees, hence y and w of a quarter turn about +Y, since a
  // quaternion holds half the angle.
  const double h = std::sqrt(0.5);
  // One frame runs an every-frame action twice, at entry and in the update, so two frames make
  // three runs: rotate towards goes 10, 20, 30. Slerp and lerp write back into their own input and
  // therefore switch everyFrame off; a second run would go on from 45 to 67.5. Lerp's midpoint (y
  // 0.354, w 0.854) has length 0.924 and is scaled to 1. The low pass row expects that same
  // midpoint unscaled. The axis [0, 2, 0] must be normalised first, or y would come out twice as
  // large.
  RunCases({
      {"Euler angles round trip", kVars,
       Act("QuaternionEuler", R"("eulerAngles": [30, 45, 60], "storedResult": {"$var": "q"})") + "," +
           Act("GetQuaternionEulerAngles", R"("quaternion": {"$var": "q"}, "storedEulerAngles": {"$var": "e"})"),
       1, {{"e.x", 30}, {"e.y", 45}, {"e.z", 60}}},
      {"Euler angles of a negative pitch come back in 0..360", kVars,
       Act("QuaternionEuler", R"("eulerAngles": [-30, 0, 0], "storedResult": {"$var": "q"})") + "," +
           Act("GetQuaternionEulerAngles", R"("quaternion": {"$var": "q"}, "storedEulerAngles": {"$var": "e"})"),
       1, {{"e.x", 330}, {"e.y", 0}}},
      {"look rotation towards +X turns 90 degrees about +Y", kVars,
       Act("QuaternionLookRotation", R"("viewDirection": [1, 0, 0], "storedResult": {"$var": "q"})") + "," +
           Act("GetQuaternionEulerAngles", R"("quaternion": {"$var": "q"}, "storedEulerAngles": {"$var": "e"})"),
       1, {{"e.x", 0}, {"e.y", 90}, {"e.z", 0}}},
      {"look rotation with an up direction rolls", kVars,
       Act("QuaternionLookRotation", R"("viewDirection": [0, 0, 1], "upDirection": [1, 0, 0], "storedResult": {"$var": "q"})") +
           "," + Act("GetQuaternionEulerAngles", R"("quaternion": {"$var": "q"}, "storedEulerAngles": {"$var": "e"})"),
       1, {{"e.z", 270}}},
      {"angle axis", kVars, Act("QuaternionAngleAxis", R"("angle": 90, "axis": [0, 2, 0], "storedResult": {"$var": "q"})"), 1,
       {{"q.y", h}, {"q.w", h}}},
      {"rotating +X a quarter turn about +Y gives -Z", kVars,
       Act("GetQuaternionMultipliedByVector", R"("quaternion": {"$var": "p"}, "vector": {"$var": "v"}, "storedResult": {"$var": "e"})"),
       1, {{"e.x", 0}, {"e.z", -1}}, {}, {}, true},
      {"two quarter turns make a half turn", kVars,
       Act("GetQuaternionMultipliedByQuaternion", R"("first": {"$var": "p"}, "second": {"$var": "p"}, "storedResult": {"$var": "q"})"),
       1, {{"q.y", 1}, {"q.w", 0}}},
      {"from-to rotation, applied", kVars,
       Act("GetQuaternionFromRotation", R"("fromDirection": [1, 0, 0], "toDirection": [0, 1, 0], "storedResult": {"$var": "q"})") +
           "," +
           Act("GetQuaternionMultipliedByVector", R"("quaternion": {"$var": "q"}, "vector": {"$var": "v"}, "storedResult": {"$var": "e"})"),
       1, {{"e.x", 0}, {"e.y", 1}}},
      {"inverse", kVars, Act("QuaternionInverse", R"("rotation": {"$var": "p"}, "storedResult": {"$var": "q"})"), 1,
       {{"q.y", -h}, {"q.w", h}}, {}, {}, false},
      {"slerp halfway", kVars,
       Act("QuaternionSlerp", R"("from": {"$var": "q"}, "to": {"$var": "p"}, "amount": 0.5, "storedResult": {"$var": "q"},
            "everyFrame": false)") + "," +
           Act("GetQuaternionEulerAngles", R"("quaternion": {"$var": "q"}, "storedEulerAngles": {"$var": "e"}, "everyFrame": false)"),
       1, {{"e.y", 45}}},
      {"lerp halfway normalises", kVars,
       Act("QuaternionLerp", R"("from": {"$var": "q"}, "to": {"$var": "p"}, "storedResult": {"$var": "q"}, "everyFrame": false)") +
           "," + Act("GetQuaternionEulerAngles", R"("quaternion": {"$var": "q"}, "storedEulerAngles": {"$var": "e"})"),
       1, {{"e.y", 45}}},
      {"rotate towards by at most 10 degrees a run", kVars,
       Act("QuaternionRotateTowards", R"("from": {"$var": "q"}, "to": {"$var": "p"}, "storedResult": {"$var": "q"})") + "," +
           Act("GetQuaternionEulerAngles", R"("quaternion": {"$var": "q"}, "storedEulerAngles": {"$var": "e"})"),
       2, {{"e.y", 30}}},
      {"a rotation and its negation are equal", kVars,
       Act("QuaternionCompare", R"("first": {"$var": "p"}, "second": [0, -0.70710678, 0, -0.70710678], "equal": {"$var": "eq"},
            "equalEvent": "SAME", "notEqualEvent": "OTHER")"),
       1, {{"eq", 1}}, {}, {"SAME"}, true},
      {"different rotations are not", kVars,
       Act("QuaternionCompare", R"("first": {"$var": "p"}, "second": {"$var": "q"}, "equal": {"$var": "eq"},
            "equalEvent": "SAME", "notEqualEvent": "OTHER")"),
       1, {{"eq", 0}}, {}, {"OTHER"}},
      // The filter runs in the late update, after the plain update wrote its input.
      {"low pass in the late update, not renormalised", kVars,
       Act("QuaternionLowPassFilter", R"("quaternion": {"$var": "q"}, "filteringFactor": 0.5, "updateKind": "LateUpdate")") + "," +
           Act("QuaternionAngleAxis", R"("angle": 90, "axis": [0, 1, 0], "storedResult": {"$var": "q"})"),
       1, {{"q.y", h / 2}, {"q.w", 0.5 + h / 2}}},
  });
}

// Reads the update kind from its effect: the quaternion action stands before FloatAdd, so the
// angle it stored tells when it last ran. At entry it sees 0 and the sum becomes 10; the plain
// update sees 10 and the sum becomes 20; the late update sees 20. Running once leaves the 0 of the
// entry. The kind is given both as a number and by name, so both spellings are covered.
TEST_F(QuaternionRectActionsTest, UpdateKinds) {
  struct Case {
    const char* name;
    std::string fields;
    // Expected value of the machine's own flag. Asking for fixed updates takes both the fixed kind
    // and everyFrame; the last row has the kind without everyFrame and expects false.
    bool fixedUpdates;
    // A negative value skips the angle check, as in the fixed update row, where just the request
    // is of interest.
    double angle;  // of the result after one frame
  };
  // The angle grows by 10 at entry and at every update of the action after the quaternion
  // action: the plain update sees 10, the late update 20.
  for (const Case& c : std::vector<Case>{
           {"update", R"("updateKind": 0)", false, 10},
           {"late update", R"("updateKind": "LateUpdate")", false, 20},
           {"fixed update asks the machine for fixed updates", R"("updateKind": 1)", true, -1},
           {"not every frame asks for nothing", R"("updateKind": 1, "everyFrame": false)", false, 0},
       }) {
    SCOPED_TRACE(c.name);
    // The row's fields follow a comma and so may not be empty. The case name stays blank because
    // the trace above already names the row in a failure.
    LoadCase({"", kVars, Act("QuaternionAngleAxis", R"("angle": {"$var": "a"}, "axis": [0, 1, 0], "storedResult": {"$var": "q"}, )" + c.fields) +
                             "," + R"({"$type": "Ludomat.Actions.FloatAdd", "floatVariable": {"$var": "a"}, "amount": 10, "everyFrame": true})"});
    Frames(1);
    // Fetched anew for each row, since every row loads its own scene; the reference is not used
    // past the TearDown below.
    Fsm& m = MachineOf("Object");
    EXPECT_EQ(m.HandleFixedUpdate, c.fixedUpdates);
    if (c.angle >= 0) {
      // The component y is the sine of half the angle, so degrees are multiplied by pi / 360
      // rather than pi / 180: 10 degrees give sin 5 = 0.0872 and 20 give sin 10 = 0.1736.
      EXPECT_NEAR(Number("q.y"), std::sin(c.angle * M_PI / 360.0), 1e-6);
    }
    // Gives the next row a fresh world. The order matters: gtest has already called SetUp before
    // the body and calls TearDown after it, so each pass must close the current set-up and end
    // with a new one open.
    TearDown();
    SetUp();
  }
}

TEST_F(QuaternionRectActionsTest, Rectangles) {
  // The rectangle is passed as JSON text, which lets a row write negative sizes as they are. The
  // coordinates go through std::to_string, which prints six decimals, enough for the halves used
  // here.
  auto contains = [](const char* rect, float x, float y) {
    return Act("RectContains", std::string(R"("rectangle": )") + rect + R"(, "x": )" + std::to_string(x) + R"(, "y": )" +
                                   std::to_string(y) + R"(, "trueEvent": "IN", "falseEvent": "OUT", "storedResult": {"$var": "eq"})");
  };
  // Stores the answer in eq as well as sending an event, so a row checks that the two agree.
  auto overlaps = [](const char* first, const char* second) {
    return Act("RectOverlaps", std::string(R"("firstRectangle": )") + first + R"(, "secondRectangle": )" + second +
                                   R"(, "trueEvent": "YES", "falseEvent": "NO", "storedResult": {"$var": "eq"})");
  };
  // Contains takes the sizes as given: [1, 0, -1, 1] has its left edge at 1 and its right edge at
  // 0, so x = 0.5 is in neither order between them. Overlaps sorts the edges first: [2, 0, -1.5,
  // 1] covers x from 0.5 to 2 and meets 0 to 1, and [0, 1, 1, -0.5] covers y from 0.5 to 1 and
  // meets 0.75 to 1.75. The point row has z = 9, which must not matter, and sends IN three times
  // for entry plus two updates. In the field rows, s starts with four different values, so a
  // swapped field shows.
  RunCases({
      {"the left and bottom edge are inside", kVars, contains("[0, 0, 1, 1]", 0, 0), 1, {{"eq", 1}}, {}, {"IN"}, true},
      {"the right edge is outside", kVars, contains("[0, 0, 1, 1]", 1, 0.5f), 1, {{"eq", 0}}, {}, {"OUT"}},
      {"the top edge is outside", kVars, contains("[0, 0, 1, 1]", 0.5f, 1), 1, {{"eq", 0}}, {}, {"OUT"}},
      {"a negative width contains nothing", kVars, contains("[1, 0, -1, 1]", 0.5f, 0.5f), 1, {{"eq", 0}}, {}, {"OUT"}},
      {"the point's own x and y", kVars,
       Act("RectContains", R"("rectangle": {"$var": "r"}, "point": [0.5, 0.5, 9], "trueEvent": "IN", "everyFrame": true)"), 2, {},
       {}, {"IN", "IN", "IN"}, false},
      {"no rectangle: nothing", kVars,
       Act("RectContains", R"("point": [0.5, 0.5, 0], "trueEvent": "IN", "falseEvent": "OUT")"), 1, {}, {}, {}, true},
      {"touching rectangles do not overlap", kVars, overlaps("[0, 0, 1, 1]", "[1, 0, 1, 1]"), 1, {{"eq", 0}}, {}, {"NO"}},
      {"a negative width is normalised first", kVars, overlaps("[0, 0, 1, 1]", "[2, 0, -1.5, 1]"), 1, {{"eq", 1}}, {}, {"YES"}},
      {"a negative height on the first", kVars, overlaps("[0, 1, 1, -0.5]", "[0, 0.75, 1, 1]"), 1, {{"eq", 1}}, {}, {"YES"}},
      {"set only the width", kVars, Act("SetRectFields", R"("rectangle": {"$var": "s"}, "width": 2)"), 1,
       {{"s.x", 5}, {"s.y", 6}, {"s.width", 2}, {"s.height", 8}}},
      {"get the fields", kVars,
       Act("GetRectFields", R"("rectangle": {"$var": "s"}, "storedX": {"$var": "a"}, "storedHeight": {"$var": "x"})"), 1,
       {{"a", 5}, {"x", 8}}},
      {"set the value", kVars, Act("SetRectValue", R"("rectangle": {"$var": "r"}, "value": {"$var": "s"})"), 1,
       {{"r.x", 5}, {"r.height", 8}}},
  });
}

}  // namespace
}  // namespace ludomat::testing
