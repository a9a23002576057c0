// The renderer stand-in: visibility needs a camera's sight, the enabled flag and an
// object active in the hierarchy; copies start unseen.

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class RendererTest : public ludomat::testing::EngineTest {};

// The sight is set by hand here, with no culling pass. Each condition is switched off alone and
// restored before the next, and the last check shows that being seen outlasts both the disabling
// and the deactivation.
TEST_F(RendererTest, VisibleOnlyWhenSeenEnabledAndActive) {
  auto go = GameObject::Create("Mesh");
  auto renderer = go->AddComponent<Renderer>();
  EXPECT_FALSE(renderer->isVisible());
  renderer->SetSeenByCamera(true);
  EXPECT_TRUE(renderer->isVisible());
  renderer->setEnabled(false);
  EXPECT_FALSE(renderer->isVisible());
  renderer->setEnabled(true);
  go->SetActive(false);
  EXPECT_FALSE(renderer->isVisible());
  go->SetActive(true);
  EXPECT_TRUE(renderer->isVisible());

  // The original is visible at this moment, so the copy takes over the enabled flag but not the
  // sight.
  auto copy = Object::Instantiate(renderer);
  ASSERT_TRUE(copy.exists());
  EXPECT_TRUE(copy->enabled());
  EXPECT_FALSE(copy->isVisible());
}

TEST_F(RendererTest, IsRegisteredAsAComponent) {
  const auto& reg = rt::TypeRegistry::Instance();
  const rt::Type* type = reg.GetType("UnityEngine.Renderer, UnityEngine");
  // The lines below dereference the type, so a missing registration has to stop the test here.
  ASSERT_NE(type, nullptr);
  EXPECT_TRUE(type->IsSubclassOf(*reg.GetType("UnityEngine.Component, UnityEngine")));
  EXPECT_NE(type->GetProperty("isVisible"), nullptr);
}

}  // namespace
