/*
 * Each table case goes through the same steps: its variables and actions are spliced into the JSON
 * of a one-state machine, the machine runs for the case's frames, and its variables, events,
 * finish flag and log are compared with the case. Number and Text read variables of the machine on
 * "Object", so LoadCase has to run before them. RunCases rebuilds the fixture after each case, so
 * state does not pass from one row to the next. The comparisons are non-fatal, so one bad value
 * does not stop later rows.
 */
#include "tests/actions/core/ActionCaseTable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmArray.h"
#include "engine/runtime/Array.h"
#include "core/FsmState.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {

void ActionCaseTest::SetUp() {
  ActionTest::SetUp();
  InstallKitModulesWithTestActions();
}

void ActionCaseTest::LoadCase(const ActionCase& c) {
  // A comma stands before c.actions, so a case needs at least one action or the JSON is malformed.
  // Empty variables become an empty object for the same reason.
  LoadMachine(R"({"Name": "Test", "StartState": "Test", "Variables": )" +
              (c.variables.empty() ? std::string("{}") : c.variables) +
              R"(, "States": [{"Name": "Test", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" + c.actions +
              "]}]}");
}

void ActionCaseTest::RunCases(const std::vector<ActionCase>& cases) {
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadCase(c);
    Frames(c.frames);
    // NaN equals nothing and infinity minus infinity is NaN, so both need their own check. Other
    // values get a tolerance that grows with size: 1e-5 for 1, 2e-4 for 20.
    for (const auto& [key, expected] : c.numbers) {
      const double got = Number(key);
      if (std::isnan(expected)) EXPECT_TRUE(std::isnan(got)) << key;
      else if (std::isinf(expected)) EXPECT_EQ(got, expected) << key;
      else EXPECT_NEAR(got, expected, 1e-5 * std::max(1.0, std::fabs(expected))) << key;
    }
    for (const auto& [name, expected] : c.texts) EXPECT_EQ(Text(name), expected) << name;
    // Compared for each case, so a row that lists no events asserts that none were recorded.
    EXPECT_EQ(RecordEvents::NamesFor("Test"), c.events);
    if (c.finishes) {
      EXPECT_EQ(LastAction().Finished, *c.finishes);
    }
    if (!c.logged.empty()) {
      const auto messages = MachineMessagesOf("Object");
      EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                              [&](const std::string& m) { return m.find(c.logged) != std::string::npos; }))
          << "no log entry has: " << c.logged;
    }
    // gtest sets up before the test body and tears down after it, so the loop must leave the
    // fixture set up.
    TearDown();
    SetUp();
  }
}

double ActionCaseTest::Number(const std::string& key) {
  // "v.x" splits into name "v" and part "x". Scalars ignore the part; the other types throw if it
  // is absent or unknown.
  const auto dot = key.find('.');
  const std::string name = key.substr(0, dot);
  const std::string part = dot == std::string::npos ? std::string() : key.substr(dot + 1);
  const auto variable = MachineOf("Object").Variables->FindOwnVariable(name);
  if (!variable) throw std::runtime_error("no variable " + name);
  if (auto* f = dynamic_cast<FsmFloat*>(variable.get())) return f->Value;
  if (auto* i = dynamic_cast<FsmInt*>(variable.get())) return i->Value;
  if (auto* b = dynamic_cast<FsmBool*>(variable.get())) return b->Value ? 1.0 : 0.0;
  // The name "-" marks a slot the type lacks, so asking a two-component vector for z throws
  // instead of reading the filler 0.
  auto component = [&](float x, float y, float z, float w, const char* n1, const char* n2, const char* n3,
                       const char* n4) -> double {
    if (part == n1) return x;
    if (part == n2) return y;
    if (part == n3) return z;
    if (part == n4) return w;
    throw std::runtime_error("no component " + key);
  };
  if (auto* v = dynamic_cast<FsmVector2*>(variable.get())) return component(v->Value.x, v->Value.y, 0, 0, "x", "y", "-", "-");
  if (auto* v = dynamic_cast<FsmVector3*>(variable.get()))
    return component(v->Value.x, v->Value.y, v->Value.z, 0, "x", "y", "z", "-");
  if (auto* q = dynamic_cast<FsmQuaternion*>(variable.get()))
    return component(q->Value.x, q->Value.y, q->Value.z, q->Value.w, "x", "y", "z", "w");
  if (auto* r = dynamic_cast<FsmRect*>(variable.get()))
    return component(r->Value.x, r->Value.y, r->Value.width, r->Value.height, "x", "y", "width", "height");
  if (auto* c = dynamic_cast<FsmColor*>(variable.get()))
    return component(c->Value.r, c->Value.g, c->Value.b, c->Value.a, "r", "g", "b", "a");
  throw std::runtime_error("not a number variable: " + name);
}

std::string ActionCaseTest::Text(const std::string& name) {
  const auto variable = MachineOf("Object").Variables->FindOwnVariable(name);
  if (auto* array = dynamic_cast<FsmArray*>(variable.get())) {
    std::string items;
    for (const auto& item : array->Values()->Items()) items += (items.empty() ? "" : ",") + item.ToString();
    return "[" + items + "]";
  }
  // A string variable without a value reads as "(none)", which keeps it apart from an empty text.
  return MachineOf("Object").GetFsmString(name)->Value.value_or("(none)");
}

FsmStateAction& ActionCaseTest::LastAction() {
  // LoadCase puts RecordEvents first, so the back of the list is the case's own final action.
  const auto& actions = MachineOf("Object").GetState("Test")->GetActions();
  return *actions.back();
}

}  // namespace ludomat::testing
