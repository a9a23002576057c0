#include "engine/runtime/ObjectArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::rt::ArenaScope;
using engine::rt::MakeShared;

struct Tracked {
  static inline int alive = 0;
  std::string name;
  explicit Tracked(std::string n) : name(std::move(n)) { ++alive; }
  ~Tracked() { --alive; }
};

std::intptr_t Gap(const void* a, const void* b) {
  return reinterpret_cast<std::intptr_t>(b) - reinterpret_cast<std::intptr_t>(a);
}

TEST(ObjectArenaTest, ObjectsMadeInAScopeLieSideBySideAndDieNormally) {
  std::vector<std::shared_ptr<Tracked>> made;
  {
    ArenaScope scope;
    for (int i = 0; i < 100; ++i) made.push_back(MakeShared<Tracked>("t" + std::to_string(i)));
  }
  EXPECT_EQ(Tracked::alive, 100);
  // Each object follows the one before, its control block between them.
  int adjacent = 0;
  for (std::size_t i = 1; i < made.size(); ++i) {
    const std::intptr_t gap = Gap(made[i - 1].get(), made[i].get());
    if (gap > 0 && gap <= static_cast<std::intptr_t>(sizeof(Tracked) + 64)) ++adjacent;
  }
  EXPECT_GE(adjacent, 98);  // one chunk change at most
  EXPECT_EQ(made[42]->name, "t42");
  // Weak references and the object's lifetime work as with make_shared.
  std::weak_ptr<Tracked> watch = made[7];
  made.clear();
  EXPECT_EQ(Tracked::alive, 0);
  EXPECT_TRUE(watch.expired());
}

TEST(ObjectArenaTest, OutsideAScopeAndForLargeObjectsTheHeapServes) {
  EXPECT_FALSE(ArenaScope::Active());
  auto a = MakeShared<Tracked>("a");
  auto b = MakeShared<Tracked>("b");
  {
    ArenaScope outer;
    ArenaScope inner;
    EXPECT_TRUE(ArenaScope::Active());
    struct Big {
      char bytes[8192];
    };
    auto big = MakeShared<Big>();
    big->bytes[8191] = 1;
    auto c = MakeShared<Tracked>("c");
    auto d = MakeShared<Tracked>("d");
    const std::intptr_t gap = Gap(c.get(), d.get());
    EXPECT_GT(gap, 0);
    EXPECT_LE(gap, static_cast<std::intptr_t>(sizeof(Tracked) + 64));
  }
  EXPECT_FALSE(ArenaScope::Active());
  EXPECT_EQ(Tracked::alive, 2);
}

TEST(ObjectArenaTest, ManyChunksAreFilledAndFreed) {
  // Far more than one chunk holds; the sanitizer build reports any chunk left behind.
  std::vector<std::shared_ptr<Tracked>> made;
  {
    ArenaScope scope;
    for (int i = 0; i < 20000; ++i) made.push_back(MakeShared<Tracked>(std::string(40, 'x')));
  }
  EXPECT_EQ(Tracked::alive, 20000);
  // Objects released in any order; a chunk goes once its last object does.
  for (std::size_t i = 0; i < made.size(); i += 2) made[i].reset();
  EXPECT_EQ(Tracked::alive, 10000);
  made.clear();
  EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
