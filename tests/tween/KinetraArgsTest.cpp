// Argument tables: pairs, cleaning, launch into the registry and generated ids.

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"
#include "engine/runtime/BoxTraits.h"
#include "tests/tween/TweenTestKit.h"
#include "tween/Kinetra.h"
#include "tween/KinetraRegistry.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {
namespace {

using engine::rt::Box;
using engine::rt::BoxKind;
using KinetraArgsTest = testing::TweenTest;

// Add and Set differ on a key that exists: Add returns false, Set overwrites in place. The steps
// below end in the order b = 4, a = 2, c = 5.
TEST_F(KinetraArgsTest, TableKeepsInsertionOrderAddRefusesARepeatedKey) {
  KinetraArgs t;
  EXPECT_TRUE(t.Add("b", Box(1)));
  EXPECT_TRUE(t.Add("a", Box(2)));
  EXPECT_FALSE(t.Add("b", Box(3)));
  // Overwriting must not move the entry to the back, so b is still looked for at index 0.
  t.Set("b", Box(4));
  t.Set("c", Box(5));
  ASSERT_EQ(t.Count(), 3);
  EXPECT_EQ(t.Entries()[0].key, "b");
  EXPECT_EQ(t.Entries()[0].value, Box(4));
  EXPECT_EQ(t.Entries()[2].key, "c");
}

TEST_F(KinetraArgsTest, PairsNeedAnEvenCountTextKeysAndNoRepeats) {
  // One list for each rule: three items leave a key without a value, 7 is not a text, and "time"
  // comes twice.
  EXPECT_EQ(KinetraArgsFromPairs({Box("time"), Box(2), Box("delay")}), nullptr);
  EXPECT_EQ(KinetraArgsFromPairs({Box(7), Box(2)}), nullptr);
  EXPECT_EQ(KinetraArgsFromPairs({Box("time"), Box(2), Box("time"), Box(3)}), nullptr);
  // The log adds up over the whole test, so three refused lists make three errors.
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 3u);
  const ArgsPtr one = KinetraArgsFromPairs({Box("time"), Box(2)});
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->Count(), 1);
}

TEST_F(KinetraArgsTest, CleaningLowerCasesKeysAndTurnsNumbersIntoFloatsInTheCallersTable) {
  // One value of each kind matters here: an int and a double become floats, while the bool, the
  // vector and the 64-bit integer keep their kind.
  const ArgsPtr caller = KinetraArgs::Make({{"Time", Box(2)},
                                            {"DELAY", Box(0.25)},
                                            {"islocal", Box(true)},
                                            {"position", Box::From(engine::Vector3(1, 2, 3))},
                                            {"big", Box(std::int64_t{5})}});
  const ArgsPtr clean = KinetraCleanArgs(caller);
  ASSERT_NE(clean, nullptr);
  EXPECT_NE(clean, caller);
  EXPECT_EQ(clean->Get("time"), Box(2.0f));
  EXPECT_EQ(clean->Get("delay"), Box(0.25f));
  EXPECT_EQ(clean->Get("islocal"), Box(true));
  EXPECT_EQ(clean->Get("position"), Box::From(engine::Vector3(1, 2, 3)));
  EXPECT_EQ(clean->Get("big").Kind(), BoxKind::Int64);
  // The caller keeps its keys but now holds floats.
  EXPECT_FALSE(caller->Contains("time"));
  EXPECT_EQ(caller->Get("Time"), Box(2.0f));
  EXPECT_EQ(caller->Get("DELAY"), Box(0.25f));

  // The table itself tells "Time" from "time", but lower-casing makes them the same key. Cleaning
  // then returns null with one error rather than picking a winner.
  const ArgsPtr clash = KinetraArgs::Make({{"Time", Box(1)}, {"time", Box(2)}});
  EXPECT_EQ(KinetraCleanArgs(clash), nullptr);
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 1u);
}

TEST_F(KinetraArgsTest, LaunchCompletesTheTableAndPutsItAtTheFront) {
  auto first = MakeObject("First");
  auto other = MakeObject("Other");
  const ArgsPtr a = Launch(first, {{"type", Box("value")}, {"id", Box("mine")}});
  EXPECT_EQ(a->Get(texts::kId), Box("mine"));
  EXPECT_EQ(a->Get(texts::kTarget), Box::From(first));
  // A given target stays even though another object gets the component.
  const ArgsPtr b = Launch(first, {{"type", Box("value")}, {"target", Box::From(other)}});
  EXPECT_EQ(b->Get(texts::kTarget), Box::From(other));
  const ArgsPtr c = Launch(first, {{"type", Box("value")}});
  ASSERT_EQ(KinetraRegistry::Count(), 3);
  // The newest table sits at the front, so the order is now c, b, a.
  EXPECT_EQ(KinetraRegistry::Snapshot().front(), c);
  const auto tweens = first->GetComponents<Kinetra>();
  ASSERT_EQ(tweens.size(), 3u);
  EXPECT_EQ(tweens[0]->arguments(), a);
  // The second component found no table naming its object but the first one's.
  EXPECT_EQ(tweens[1]->arguments(), a);
  // Searching from the front, c is the first table whose target is First, so the third component
  // gets its own. When the second one was added the order was b, a, and b names Other.
  EXPECT_EQ(tweens[2]->arguments(), c);

  // Launching on an empty reference adds no table, so the count stays at 3.
  Kinetra::KinetraLaunch({}, KinetraArgs::Make({}));
  EXPECT_EQ(KinetraRegistry::Count(), 3);
}

TEST_F(KinetraArgsTest, GeneratedIdsHaveFifteenCharactersOfTheAlphabet) {
  const std::string a = KinetraGenerateId();
  const std::string b = KinetraGenerateId();
  EXPECT_EQ(a.size(), 15u);
  EXPECT_NE(a, b);
  // Joining both ids checks all 30 characters in one loop; a character outside the alphabet is
  // printed on failure.
  for (char ch : a + b) EXPECT_NE(kIdAlphabet.find(ch), std::string_view::npos) << ch;
}

}  // namespace
}  // namespace ludomat::tween
