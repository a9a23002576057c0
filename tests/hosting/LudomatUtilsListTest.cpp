// The kit utility class's list searches against their range table, transform paths and
// int-array membership.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/KitUtilTexts.h"
#include "hosting/LudomatUtils.h"
#include "tests/hosting/KitTest.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;
using U = LudomatUtils;

// Checks the list searches through one table, then transform paths and int-array membership with
// direct calls. A row names a list, an item, a search form and its numbers. Search turns the
// matching call into text, either the index found or the name of the rejected argument, so hits,
// misses and range failures all compare with one expected string.
class LudomatUtilsListTest : public KitTest {};

// The first three forms search forwards and the last three backwards. The Whole forms ignore both
// numbers and the From forms ignore count, so those columns hold a filler 0.
enum class Form { Whole, From, Range, LastWhole, LastFrom, LastRange };

// The index found, or the name of the argument the range failure names.
std::string Search(const std::vector<rt::Box>& list, const rt::Box& item, Form form, int start, int count) {
  // A range failure becomes the return value, so a row can expect it like an index. Another
  // exception type is not caught here and fails the test.
  try {
    switch (form) {
      case Form::Whole: return std::to_string(U::IndexOf(list, item));
      case Form::From: return std::to_string(U::IndexOf(list, item, start));
      case Form::Range: return std::to_string(U::IndexOf(list, item, start, count));
      case Form::LastWhole: return std::to_string(U::LastIndexOf(list, item));
      case Form::LastFrom: return std::to_string(U::LastIndexOfFrom(list, item, start));
      case Form::LastRange: return std::to_string(U::LastIndexOfInRange(list, item, start, count));
    }
  } catch (const rt::ParamArgumentException& failure) {
    EXPECT_FALSE(std::string(failure.what()).empty());
    return failure.paramName();
  }
  return "?";
}

TEST_F(LudomatUtilsListTest, SearchesCheckTheirRangeFirstAndFindWithinIt) {
  const rt::Box a(std::string("a"));
  const rt::Box b(std::string("b"));
  const std::vector<rt::Box> empty;
  const std::vector<rt::Box> aba = {a, b, rt::Box(std::string("a"))};
  // Holds a float 1, no value and an int 1, so an equality that converted numbers would stop at
  // the wrong index: int 1 must skip index 0 and give 2, and float 1 searched backwards must skip
  // index 2 and give 0.
  const std::vector<rt::Box> mixed = {rt::Box(1.0f), rt::Box(), rt::Box(std::int32_t{1})};
  const std::string start(texts::kSearchStartName);
  const std::string count(texts::kSearchCountName);
  struct Row {
    // Points at a list declared above, which therefore has to outlive the table.
    const std::vector<rt::Box>* list;
    rt::Box item;
    Form form;
    int start;
    int count;
    std::string expected;
  };
  // Backwards, start is the last index looked at: start 1 with count 3 would need indexes 1, 0 and
  // -1, so count is rejected. Forwards, the same numbers would need index 3 of a three-element
  // list.
  const std::vector<Row> rows = {
      // An empty list gives -1 before any check, except where the start exceeds its count.
      {&empty, a, Form::Whole, 0, 0, "-1"},
      {&empty, a, Form::From, 0, 0, "-1"},
      {&empty, a, Form::Range, 5, -1, "-1"},
      {&empty, a, Form::From, 1, 0, start},
      {&empty, a, Form::LastWhole, 0, 0, "-1"},
      {&empty, a, Form::LastRange, 9, 9, "-1"},
      // Forwards.
      {&aba, a, Form::Whole, 0, 0, "0"},
      {&aba, a, Form::From, 1, 0, "2"},
      {&aba, a, Form::Range, 1, 1, "-1"},
      {&aba, b, Form::Range, 1, 2, "1"},
      {&aba, a, Form::From, 3, 0, start},
      {&aba, a, Form::From, 4, 0, start},
      {&aba, a, Form::Range, -1, 1, start},
      {&aba, a, Form::Range, 3, 0, start},
      {&aba, a, Form::Range, 1, 3, count},
      {&aba, a, Form::Range, 0, -1, count},
      // Backwards.
      {&aba, a, Form::LastWhole, 0, 0, "2"},
      {&aba, a, Form::LastFrom, 1, 0, "0"},
      {&aba, b, Form::LastFrom, 0, 0, "-1"},
      {&aba, a, Form::LastRange, 2, 2, "2"},
      {&aba, a, Form::LastRange, 1, 1, "-1"},
      {&aba, a, Form::LastRange, 1, 3, count},
      {&aba, a, Form::LastRange, 1, -1, count},
      {&aba, a, Form::LastRange, 3, 1, start},
      {&aba, a, Form::LastFrom, -1, 0, start},
      // Element equality: a boxed int never matches a boxed float; none finds none.
      {&mixed, rt::Box(std::int32_t{1}), Form::Whole, 0, 0, "2"},
      {&mixed, rt::Box(1.0f), Form::LastWhole, 0, 0, "0"},
      {&mixed, rt::Box(), Form::Whole, 0, 0, "1"},
      {&mixed, rt::Box(2.0f), Form::Whole, 0, 0, "-1"},
  };
  // The row number goes into the message because many rows share the same expected text.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    EXPECT_EQ(Search(*row.list, row.item, row.form, row.start, row.count), row.expected) << "row " << i;
  }
}

TEST_F(LudomatUtilsListTest, PathsRunFromTheRootAndIntArraysAreScanned) {
  const auto root = engine::GameObject::Create("Root");
  const auto child = engine::GameObject::Create("Child");
  child->transform()->SetParent(root->transform());
  EXPECT_EQ(U::GetFullPath(*root->transform()), "/Root");
  EXPECT_EQ(U::GetFullPath(*child->transform()), "/Root/Child");
  // Passed as a plain component, the transform must give the same path.
  EXPECT_EQ(U::GetFullPath(static_cast<const engine::Component&>(*child->transform())), "/Root/Child");

  const std::vector<int> values = {3, 5, 5};
  EXPECT_TRUE(U::IntArrayContains(&values, 5));
  EXPECT_FALSE(U::IntArrayContains(&values, 4));
  // No array counts as holding nothing instead of failing.
  EXPECT_FALSE(U::IntArrayContains(nullptr, 3));
}

}  // namespace
}  // namespace ludomat::testing
