// The whole-scene searches through the class and tag indices: the same answers, in the
// same (creation) order, as a walk over every object would give, through retags,
// deactivation, destruction, prefab assets and classes derived from the one searched for.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/TagManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/UnityException.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::Ref;

class Walker : public engine::MonoBehaviour {};
class Runner final : public Walker {};

std::vector<std::string> Names(const std::vector<Ref<GameObject>>& objects) {
  std::vector<std::string> out;
  for (const auto& go : objects) out.push_back(go->name());
  return out;
}

template <class T>
std::vector<std::string> OwnerNames(const std::vector<Ref<T>>& components) {
  std::vector<std::string> out;
  for (const auto& c : components) out.push_back(c->gameObject()->name());
  return out;
}

class SearchIndexTest : public ludomat::testing::EngineTest {};

TEST_F(SearchIndexTest, TagSearchesFollowRetagsActivityAndDestroysInCreationOrder) {
  auto a = GameObject::Create("a");
  auto b = GameObject::Create("b");
  auto c = GameObject::Create("c");
  auto d = GameObject::Create("d");
  // Tagged out of creation order: the search still answers in creation order.
  d->setTag("Player");
  b->setTag("Player");
  a->setTag("Player");
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Player")), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(GameObject::FindWithTag("Player")->name(), "a");

  // Retagged away, inactive, destroyed: gone from the answer; back when retagged.
  a->setTag("Finish");
  b->SetActive(false);
  Object::DestroyImmediate(d.as<Object>());
  c->setTag("Player");
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Player")), (std::vector<std::string>{"c"}));
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Finish")), (std::vector<std::string>{"a"}));
  b->SetActive(true);
  a->setTag("Player");
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Player")), (std::vector<std::string>{"a", "b", "c"}));

  // An object destroyed at the end of the frame is found until then.
  Object::Destroy(b.as<Object>());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 3u);
  engine::Player::Step();
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Player")), (std::vector<std::string>{"a", "c"}));

  // An undefined tag is the engine's error, for every tag search.
  EXPECT_THROW(GameObject::FindGameObjectsWithTag("Nope"), engine::UnityException);
  EXPECT_THROW(GameObject::FindWithTag("Nope"), engine::UnityException);
}

TEST_F(SearchIndexTest, ManyRemovalsCompactTheBucketsWithoutLosingOrder) {
  std::vector<Ref<GameObject>> made;
  for (int i = 0; i < 200; ++i) {
    made.push_back(GameObject::Create("o" + std::to_string(i)));
    made.back()->setTag("Respawn");
  }
  for (int i = 0; i < 200; ++i)
    if (i % 3 != 0) Object::DestroyImmediate(made[static_cast<std::size_t>(i)].as<Object>());
  const auto found = GameObject::FindGameObjectsWithTag("Respawn");
  ASSERT_EQ(found.size(), 67u);
  for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i]->name(), "o" + std::to_string(i * 3));
}

TEST_F(SearchIndexTest, TypeSearchesMergeDerivedClassesInCreationOrderAndSkipAssets) {
  auto one = GameObject::Create("one");
  auto two = GameObject::Create("two");
  auto three = GameObject::Create("three");
  one->AddComponent<Runner>();
  two->AddComponent<Walker>();
  three->AddComponent<Runner>();
  EXPECT_EQ(OwnerNames(Object::FindObjectsOfType<Walker>()), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(OwnerNames(Object::FindObjectsOfType<Runner>()), (std::vector<std::string>{"one", "three"}));
  EXPECT_EQ(Object::FindObjectOfType<Walker>()->gameObject()->name(), "one");

  // Objects of inactive objects and prefab assets are not found; a stopped visit stops.
  two->SetActive(false);
  auto asset = GameObject::Create("asset");
  asset->AddComponent<Walker>();
  asset->MarkAsAssetHierarchy();
  EXPECT_EQ(OwnerNames(Object::FindObjectsOfType<Walker>()), (std::vector<std::string>{"one", "three"}));
  EXPECT_EQ(Names(Object::FindObjectsOfType<GameObject>()), (std::vector<std::string>{"one", "three"}));
  int visited = 0;
  Object::ForEachObjectOfType<GameObject>([&](GameObject&) { return ++visited < 1; });
  EXPECT_EQ(visited, 1);
}

TEST_F(SearchIndexTest, DestroyingFoundObjectsDuringAVisitSkipsThemSafely) {
  std::vector<Ref<GameObject>> made;
  for (int i = 0; i < 40; ++i) {
    made.push_back(GameObject::Create(std::to_string(i)));
    made.back()->setTag("Finish");
  }
  std::vector<std::string> seen;
  GameObject::ForEachWithTag("Finish", [&](GameObject& go) {
    seen.push_back(go.name());
    // Each visit destroys the next object at once: it is skipped, not visited.
    const std::size_t next = static_cast<std::size_t>(std::stoi(go.name())) + 1;
    if (next < made.size()) Object::DestroyImmediate(made[next].as<Object>());
    return true;
  });
  ASSERT_EQ(seen.size(), 20u);
  EXPECT_EQ(seen[1], "2");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Finish").size(), 20u);
}

}  // namespace
