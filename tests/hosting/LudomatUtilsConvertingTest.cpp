// The Converting rules of the kit utility class (what the collection, XML and JSON
// add-ons use) beside the Kit rules the kit's own callers keep: values converted into the
// target's kind, a holder without a variable taking the value itself, texts measured by
// length, and the range check that makes any search of an empty list fail.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/player/Debug.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "hosting/LudomatUtils.h"
#include "tests/hosting/KitTest.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;
using VT = VariableType;
using U = LudomatUtils;
// Calls below that leave this argument out use the Kit rules, which are the default.
constexpr auto kConverting = U::ValueRules::Converting;

class LudomatUtilsConvertingTest : public KitTest {};

// The variables all bear the name "x", so the name alone does not tell which one is meant. A write
// that ignored the holder's kind would land in another list and be noticed.
std::shared_ptr<Fsm> MachineWithX() {
  auto fsm = std::make_shared<Fsm>();
  fsm->Name = "M";
  auto& v = *(fsm->Variables = std::make_shared<FsmVariableSet>());
  v.FloatVariables.push_back(std::make_shared<FsmFloat>("x"));
  v.IntVariables.push_back(std::make_shared<FsmInt>("x"));
  v.BoolVariables.push_back(std::make_shared<FsmBool>("x"));
  v.StringVariables.push_back(std::make_shared<FsmString>("x"));
  v.Vector2Variables.push_back(std::make_shared<FsmVector2>("x"));
  v.Vector3Variables.push_back(std::make_shared<FsmVector3>("x"));
  v.GameObjectVariables.push_back(std::make_shared<FsmGameObject>("x"));
  return fsm;
}

// UseVariable together with the name makes the holder stand for the machine's "x" of that kind, so
// an applied value goes to the machine and not into the holder.
std::unique_ptr<FsmVariable> Named(VT kind) {
  auto holder = std::make_unique<FsmVariable>();
  holder->setType(kind);
  holder->UseVariable = true;
  holder->VariableName = "x";
  return holder;
}

TEST_F(LudomatUtilsConvertingTest, ValuesAreConvertedIntoTheVariablesKind) {
  const auto fsm = MachineWithX();
  const auto go = engine::GameObject::Create("Thing");
  struct Row {
    VT kind;
    rt::Box value;
    bool applied;
    rt::Box stored;  // the variable's value afterwards
  };
  // The rows run in order on one machine and build on each other. "abc" and 2 to the power of 40,
  // which does not fit 32 bits, are refused and leave the 12 of the row before; the number given
  // to the Vector2 likewise leaves (4, 5). A Vector2 gains z = 0 on its way to a Vector3, and a
  // Vector3 loses its z on the way back.
  const std::vector<Row> rows = {
      {VT::Int, rt::Box(2.5), true, rt::Box(std::int32_t{2})},  // a decimal rounds half to even
      {VT::Int, rt::Box(3.5f), true, rt::Box(std::int32_t{4})},
      {VT::Int, rt::Box(std::uint8_t{7}), true, rt::Box(std::int32_t{7})},
      {VT::Int, rt::Box("12"), true, rt::Box(std::int32_t{12})},
      {VT::Int, rt::Box("abc"), false, rt::Box(std::int32_t{12})},
      {VT::Int, rt::Box(std::int64_t{1} << 40), false, rt::Box(std::int32_t{12})},
      {VT::Float, rt::Box(std::int32_t{3}), true, rt::Box(3.0f)},
      {VT::Float, rt::Box("0.25"), true, rt::Box(0.25f)},
      {VT::Bool, rt::Box(std::int32_t{2}), true, rt::Box(true)},
      {VT::Bool, rt::Box("False"), true, rt::Box(false)},
      {VT::String, rt::Box(1.5f), true, rt::Box("1.5")},
      {VT::Vector3, rt::Box::From(engine::Vector2(1, 2)), true, rt::Box::From(engine::Vector3(1, 2, 0))},
      {VT::Vector2, rt::Box::From(engine::Vector3(4, 5, 6)), true, rt::Box::From(engine::Vector2(4, 5))},
      {VT::Vector2, rt::Box(1), false, rt::Box::From(engine::Vector2(4, 5))},
      {VT::GameObject, rt::Box::From(go), true, rt::Box::From(go)},
      {VT::GameObject, rt::Box(1), false, rt::Box::From(go)},
      {VT::Int, rt::Box(), true, rt::Box(std::int32_t{0})},  // none writes the kind's default
      {VT::String, rt::Box(), true, rt::Box("")},
  };
  for (const Row& row : rows) {
    // The holder is new for each row, so only the machine's variables carry a value over.
    const auto holder = Named(row.kind);
    EXPECT_EQ(U::ApplyValueToFsmVar(fsm.get(), holder.get(), row.value, kConverting), row.applied)
        << U::KindName(row.kind) << " " << row.value.ToString();
    // The variable is looked up again by kind and checked after refused writes too, which shows
    // that a refusal changes nothing.
    const auto variable = U::GetVariableOfKind(fsm->Variables.get(), row.kind, "x");
    EXPECT_TRUE(variable->RawValue().Equals(row.stored))
        << U::KindName(row.kind) << " " << row.value.ToString() << " -> " << variable->RawValue().ToString();
  }
  // The Kit rules still refuse a float for an int holder, and write by the value's type.
  const auto intHolder = Named(VT::Int);
  // Recording starts after the table, so errors from its refused rows cannot enter the count of
  // one.
  const auto log = engine::Debug::Record();
  EXPECT_FALSE(U::ApplyValueToFsmVar(fsm.get(), intHolder.get(), rt::Box(2.5f)));
  EXPECT_EQ(log->count(engine::LogType::Error), 1u);
  // Without a machine there is no variable to find, so the call returns false even though the
  // value would fit.
  EXPECT_FALSE(U::ApplyValueToFsmVar(nullptr, intHolder.get(), rt::Box(1), kConverting));
}

TEST_F(LudomatUtilsConvertingTest, AHolderWithoutAVariableTakesTheValueItself) {
  const auto fsm = MachineWithX();
  auto own = std::make_unique<FsmVariable>();
  // Only the kind is set. With no variable named, the value is converted and kept in the holder's
  // own field, 9.0 becoming 9.
  own->setType(VT::Int);
  EXPECT_TRUE(U::ApplyValueToFsmVar(fsm.get(), own.get(), rt::Box(9.0f), kConverting));
  EXPECT_EQ(own->intValue, 9);
  // The machine also has an int "x", still at its starting 0, so the write did not stray there.
  EXPECT_EQ(fsm->Variables->FindFsmInt("x")->Value, 0);
  // This holder was given no kind, so there is nothing to convert into and the value is refused.
  auto unknown = std::make_unique<FsmVariable>();
  EXPECT_FALSE(U::ApplyValueToFsmVar(fsm.get(), unknown.get(), rt::Box(1), kConverting));
}

TEST_F(LudomatUtilsConvertingTest, TextsMeasureByLengthAndNumbersConvert) {
  // The same kind of text is read in two ways: here "abc" counts as its three characters, while
  // the Kit rules in the next line parse "2.5" as a number.
  EXPECT_EQ(U::GetFloatFromObject(rt::Box("abc"), VT::String, false, kConverting), 3.0f);
  EXPECT_EQ(U::GetFloatFromObject(rt::Box("2.5"), VT::String, false), 2.5f);  // the Kit reading
  // The kind Int does not cut the value: 1.5 comes back whole, because the result is a float
  // anyway.
  EXPECT_EQ(U::GetFloatFromObject(rt::Box(1.5f), VT::Int, false, kConverting), 1.5f);
  EXPECT_EQ(U::GetFloatFromObject(rt::Box(std::uint8_t{4}), VT::Float, false, kConverting), 4.0f);
  EXPECT_EQ(U::GetFloatFromObject(rt::Box("7"), VT::Float, false, kConverting), 7.0f);
  // A vector is measured by its length: the root of 9 + 16 is 5.
  EXPECT_EQ(U::GetFloatFromObject(rt::Box::From(engine::Vector3(3, 4, 0)), VT::Vector3, false, kConverting), 5.0f);
  // For a text or vector kind the value must already be of that type. A number is not converted
  // first, so the cast fails and throws.
  EXPECT_THROW(U::GetFloatFromObject(rt::Box(1), VT::String, false, kConverting), rt::InvalidCastException);
  EXPECT_THROW(U::GetFloatFromObject(rt::Box(1), VT::Vector2, false, kConverting), rt::InvalidCastException);
}

TEST_F(LudomatUtilsConvertingTest, AnySearchOfAnEmptyListFails) {
  const std::vector<rt::Box> empty;
  // Under the Kit rules an empty list is an ordinary miss and gives -1.
  EXPECT_EQ(U::IndexOf(empty, rt::Box(1)), -1);
  EXPECT_THROW(U::IndexOf(empty, rt::Box(1), kConverting), rt::ParamArgumentException);
  const std::vector<rt::Box> list = {rt::Box(1), rt::Box(2), rt::Box(1)};
  // The search starts at index 1, so it passes over the match at 0 and finds the one at 2.
  EXPECT_EQ(U::IndexOf(list, rt::Box(1), 1, kConverting), 2);
  // A count of 1 from index 1 covers only the value 2, so the later match is out of reach and the
  // result is -1.
  EXPECT_EQ(U::IndexOf(list, rt::Box(1), 1, 1, kConverting), -1);
  // A start equal to the size is already out of range. For the same reason the empty list throws
  // above: its start 0 equals its size 0.
  EXPECT_THROW(U::IndexOf(list, rt::Box(1), 3, kConverting), rt::ParamArgumentException);
  try {
    // The start 0 is valid, so the negative count is the one at fault. The exception is caught by
    // hand because the name of the argument it carries is checked as well.
    U::IndexOf(list, rt::Box(1), 0, -1, kConverting);
    ADD_FAILURE();
  } catch (const rt::ParamArgumentException& e) {
    EXPECT_EQ(e.paramName(), "count");
  }
}

}  // namespace
}  // namespace ludomat::testing
