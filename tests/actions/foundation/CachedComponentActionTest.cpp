// The component-caching base: when it looks the component up (counted through its lookup
// seam), what it reports for a target without the component, and its typed views.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/foundation/CachedComponentAction.h"
#include "core/Fsm.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

using engine::GameObject;
using engine::Light;
using engine::Ref;

// A derived action that exposes the cache and counts the component lookups.
class LightProbe final : public actions::CachedComponentAction<Light> {
 public:
  bool Update(const Ref<GameObject>& target) { return UpdateCache(target); }
  const Ref<GameObject>& CachedObject() const { return cachedGameObject; }
  Ref<engine::Light> CachedLight() const { return GetLight(); }
  Ref<engine::Camera> CachedCamera() const { return GetCamera(); }
  int lookups = 0;

 protected:
  // Counts every attempt, including those that find nothing, and leaves the base's result
  // unchanged.
  Ref<engine::Light> FetchComponent(const GameObject& target) override {
    ++lookups;
    // The class qualifier selects the base version; an unqualified call would recurse without end.
    return CachedComponentAction::FetchComponent(target);
  }
};

class CachedComponentActionTest : public ActionTest {
 protected:
  Ref<GameObject> WithLight(const std::string& name) {
    auto go = GameObject::Create(name);
    go->AddComponent<Light>();
    return go;
  }
  std::vector<std::string> Warnings() const { return engineLog->messages(engine::LogType::Warning); }
  void SetUp() override {
    ActionTest::SetUp();
    fsm = std::make_shared<Fsm>();
    probe.Fsm = fsm.get();  // its warnings go through this machine's log
  }
  // Declared before the probe, so it is destroyed after it: the probe holds only a raw pointer to
  // this machine.
  std::shared_ptr<Fsm> fsm;
  LightProbe probe;
};

// The cache has a single slot. Going A, B, A costs three lookups because B displaces A, while an
// empty target costs none and leaves A in place.
TEST_F(CachedComponentActionTest, LooksUpOnlyWhenTheTargetOrItsComponentChanged) {
  const auto a = WithLight("A");
  const auto b = WithLight("B");
  struct Case {
    const char* name;
    std::vector<Ref<GameObject>> targets;
    int lookups;
  };
  const std::vector<Case> cases = {
      {"same target twice", {a, a}, 1},
      {"A, B, A", {a, b, a}, 3},
      {"empty target after A", {a, {}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new probe for each case starts with an empty cache and a count of zero.
    LightProbe fresh;
    for (const auto& target : c.targets) EXPECT_EQ(fresh.Update(target), target.exists());
    EXPECT_EQ(fresh.lookups, c.lookups);
    // Comparing with the first target works because the last non-empty target in each list is also
    // its first; a case ending on another object would need a different check.
    EXPECT_TRUE(fresh.CachedObject() == c.targets.front()) << "an empty target leaves the cache";
    EXPECT_TRUE(fresh.CachedLight().exists());
  }
  EXPECT_TRUE(Warnings().empty());
}

// A failed lookup is not remembered, so asking twice for the same object gives two lookups and two
// warnings, each made at its own attempt.
TEST_F(CachedComponentActionTest, ATargetWithoutTheComponentWarnsAtEveryLookup) {
  const auto bare = GameObject::Create("Bare");
  EXPECT_FALSE(probe.Update(bare));
  EXPECT_FALSE(probe.Update(bare));
  EXPECT_EQ(probe.lookups, 2);
  const auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("Light"), std::string::npos);
  EXPECT_NE(warnings[0].find("Bare"), std::string::npos);
  EXPECT_FALSE(probe.CachedLight().exists());
}

TEST_F(CachedComponentActionTest, AComponentDestroyedSinceItWasCachedIsLookedUpAgain) {
  const auto a = WithLight("A");
  ASSERT_TRUE(probe.Update(a));
  // Destruction takes effect at once, so the cached reference is already dead at the next line
  // although the target object is unchanged.
  engine::Object::DestroyImmediate(a->GetComponent<Light>());
  EXPECT_FALSE(probe.CachedLight().exists());
  EXPECT_FALSE(probe.Update(a));
  // The first update made one lookup and the dead component forces a second, which fails. Adding a
  // new Light then brings the third.
  EXPECT_EQ(probe.lookups, 2);
  a->AddComponent<Light>();
  EXPECT_TRUE(probe.Update(a));
  EXPECT_EQ(probe.lookups, 3);
}

TEST_F(CachedComponentActionTest, ATypedViewOfAnotherTypeIsEmpty) {
  ASSERT_TRUE(probe.Update(WithLight("A")));
  EXPECT_TRUE(probe.CachedLight().exists());
  // The cached component is a Light, so the view as a Camera yields an empty reference, not a
  // wrongly typed one.
  EXPECT_FALSE(probe.CachedCamera().isSet());
}

}  // namespace
}  // namespace ludomat::testing
