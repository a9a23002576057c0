// The runtime's array list and hash table: value equality by kind, first-equal removal,
// checked ranges, the default sort order and its refusals, insertion order of tables.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Box.h"
#include "engine/runtime/Collections.h"
#include "engine/runtime/Exceptions.h"

namespace engine::rt {
namespace {

// None has an empty text of its own, so it is written as "null" here to stay visible in the
// expected strings.
std::string Texts(const ArrayList& list) {
  std::string out;
  for (const Box& b : list.Items()) out += (out.empty() ? "" : ",") + (b.IsNone() ? std::string("null") : b.ToString());
  return out;
}

TEST(ArrayListTest, ItemsAreEqualOnlyWhenKindAndValueAgree) {
  // Three items hold the number one in different kinds, so each search has to pass over lookalikes
  // to reach its own index. A Double of 1 matches none of them and gives -1, while none is an
  // ordinary item that can be searched for.
  ArrayList list({Box(1.0f), Box(std::uint8_t{1}), Box(std::int32_t{1}), Box(), Box("1")});
  EXPECT_EQ(list.IndexOf(Box(std::int32_t{1})), 2);
  EXPECT_EQ(list.IndexOf(Box(std::uint8_t{1})), 1);
  EXPECT_EQ(list.IndexOf(Box(1.0f)), 0);
  EXPECT_EQ(list.IndexOf(Box(1.0)), -1);
  EXPECT_EQ(list.IndexOf(Box()), 3);
  EXPECT_EQ(list.IndexOf(Box("1")), 4);
}

TEST(ArrayListTest, EditsChangeTheRightItemsOrNothing) {
  ArrayList list({Box(1), Box(2), Box(1)});
  // Only the first equal item goes: 1,2,1 becomes 2,1. Removing a value that is not there returns
  // false and changes nothing.
  EXPECT_TRUE(list.Remove(Box(1)));
  EXPECT_EQ(Texts(list), "2,1");
  EXPECT_FALSE(list.Remove(Box(3)));
  list.InsertRange(1, std::vector<Box>{Box(7), Box(8)});
  EXPECT_EQ(Texts(list), "2,7,8,1");
  // An index equal to the count is valid and appends. With five items afterwards, index 6 is one
  // past that limit and throws.
  list.InsertRange(4, std::vector<Box>{Box(9)});
  EXPECT_EQ(Texts(list), "2,7,8,1,9");
  EXPECT_THROW(list.InsertRange(6, std::vector<Box>{Box(9)}), ArgumentOutOfRangeException);
  list.RemoveRange(1, 2);
  EXPECT_EQ(Texts(list), "2,1,9");
  // Starting at the count is allowed when nothing is removed. The next call has a valid start and
  // a valid length, but 2 + 2 runs past the 3 items, so the pair is refused with
  // ArgumentException; a negative start is out of range by itself.
  list.RemoveRange(3, 0);
  EXPECT_THROW(list.RemoveRange(2, 2), ArgumentException);
  EXPECT_THROW(list.RemoveRange(-1, 1), ArgumentOutOfRangeException);
  EXPECT_THROW(list.Swap(0, 3), ArgumentOutOfRangeException);
  EXPECT_THROW(list.Get(-1), ArgumentOutOfRangeException);
  EXPECT_THROW(list.Set(3, Box()), ArgumentOutOfRangeException);
  // The text is the same as before the refused calls, so none of them made a partial change.
  EXPECT_EQ(Texts(list), "2,1,9");
  // A list appended to itself takes its items once.
  list.AddRange(list.Items());
  EXPECT_EQ(Texts(list), "2,1,9,2,1,9");
  list.Reverse();
  EXPECT_EQ(Texts(list), "9,1,2,9,1,2");
}

TEST(ArrayListTest, SortOrdersByTheItemsOwnOrderAndRefusesMixedKinds) {
  struct Row {
    std::vector<Box> items;
    std::string sorted;
    // For a refused row, sorted holds the untouched original order, or is empty when the text is
    // not to be compared.
    bool refused = false;
  };
  // None sorts before any number. Letter case only breaks ties, with lower case first, so "ab"
  // comes before both "b" and "B". A Byte of 200 stays above 3, which a signed reading would
  // reverse. The lone Object is refused even though it has no neighbour to be compared with.
  const std::vector<Row> rows = {
      {{Box(3), Box(1), Box(2)}, "1,2,3"},
      {{Box("b"), Box("a"), Box("B"), Box("ab")}, "a,ab,b,B"},
      {{Box(2.5f), Box(), Box(-1.0f)}, "null,-1,2.5"},
      {{Box(true), Box(false)}, "False,True"},
      {{Box(std::uint8_t{200}), Box(std::uint8_t{3})}, "3,200"},
      {{}, ""},
      {{Box(1), Box("a")}, "1,a", true},
      {{Box(1), Box(1.0f)}, "1,1", true},
      {{Box(std::make_shared<Object>())}, "", true},
  };
  for (const Row& row : rows) {
    ArrayList list(row.items);
    if (row.refused) {
      EXPECT_THROW(list.Sort(), InvalidOperationException) << row.sorted;
      if (!row.sorted.empty()) {
        EXPECT_EQ(Texts(list), row.sorted);  // nothing moved
      }
    } else {
      list.Sort();
      EXPECT_EQ(Texts(list), row.sorted);
    }
  }
}

TEST(HashtableTest, KeysKeepTheirInsertionOrder) {
  Hashtable table;
  table.Set(Box("b"), Box(1));
  table.Set(Box("a"), Box(2));
  table.Set(Box(1), Box(3));
  table.Set(Box(1.0f), Box(4));  // another key than the int 1
  table.Set(Box("b"), Box(5));   // replaced in place
  // Five calls leave four entries, because the second "b" replaced the value of the first and kept
  // its place at the front.
  ASSERT_EQ(table.Count(), 4);
  std::vector<std::string> keys;
  for (const Box& k : table.Keys()) keys.push_back(k.ToString());
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "1", "1"}));
  EXPECT_EQ(table.Get(Box("b")).AsInt32(), 5);
  table.Remove(Box("b"));
  // Removing a key gives up its place, so setting it again puts it last, unlike the replacement
  // above.
  table.Set(Box("b"), Box(6));
  EXPECT_EQ(table.Keys().back().AsString(), "b");
  EXPECT_TRUE(table.ContainsValue(Box(6)));
  EXPECT_FALSE(table.ContainsValue(Box(5)));
  // Add refuses a key that is present, where Set would overwrite it. None is not accepted as a
  // key, though it may be a value.
  EXPECT_THROW(table.Add(Box("a"), Box(0)), ArgumentException);
  EXPECT_THROW(table.Set(Box(), Box(0)), ArgumentNullException);

  const Hashtable copy(table);
  // Clearing the original must leave the copy whole, which shows that the entries were copied and
  // not shared. The order came along too, with "a" first since "b" was moved to the end.
  table.Clear();
  EXPECT_EQ(copy.Count(), 4);
  EXPECT_EQ(copy.Keys().front().AsString(), "a");
}

}  // namespace
}  // namespace engine::rt
