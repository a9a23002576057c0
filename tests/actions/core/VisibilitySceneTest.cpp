// The visibility example in process: examples/visibility.scene.json has a main camera and
// two objects with a mesh renderer, one in view and one behind the camera, each watched by
// GameObjectIsVisible. The cameras cull at the end of each frame, so the first update
// finds nothing seen yet; an object moved into view (or out of it) flips its watcher at
// the second update after the move.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

std::string ExampleText(const std::string& name) {
  const char* root = std::getenv("LUDOMAT_SOURCE_DIR");
  const std::filesystem::path base =
      root != nullptr ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
  std::ifstream in(base / "examples" / name);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class VisibilitySceneTest : public ActionTest {};

TEST_F(VisibilitySceneTest, TheWatchersFollowWhatTheCameraSees) {
  const std::string text = ExampleText("visibility.scene.json");
  ASSERT_FALSE(text.empty());
  ASSERT_FALSE(LoadScene(text).empty());
  const auto camera = engine::Camera::main();
  ASSERT_TRUE(camera.exists());
  EXPECT_EQ(camera->farClipPlane(), 100.0f);
  EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(engine::Camera::allCamerasCount(), 1);

  Frames(3);
  // Frame 0: nothing rendered yet, both unseen; frame 1: the one in front is seen.
  EXPECT_EQ(EventsOf("Front"), (std::vector<ReceivedEvent>{{0, "UNSEEN", "Look"}, {1, "SEEN", "Unseen"}}));
  EXPECT_EQ(EventsOf("Behind"), (std::vector<ReceivedEvent>{{0, "UNSEEN", "Look"}}));
  EXPECT_EQ(ActiveState("Front"), "Seen");
  EXPECT_EQ(ActiveState("Behind"), "Unseen");

  // Behind moves into view, Front behind the camera.
  engine::GameObject::Find("Behind")->transform()->setPosition({2, 1, 8});
  engine::GameObject::Find("Front")->transform()->setPosition({0, 1, -3});
  Frames(1);
  EXPECT_EQ(ActiveState("Behind"), "Unseen") << "culled only at the end of this frame";
  Frames(1);
  EXPECT_EQ(ActiveState("Behind"), "Seen");
  EXPECT_EQ(ActiveState("Front"), "Unseen");
  EXPECT_EQ(EventsOf("Behind").back(), (ReceivedEvent{4, "SEEN", "Unseen"}));
  EXPECT_EQ(EventsOf("Front").back(), (ReceivedEvent{4, "UNSEEN", "Seen"}));
  for (const std::string& line : EngineLog()) {
    EXPECT_EQ(line.find("[Warning]"), std::string::npos) << line;
    EXPECT_EQ(line.find("[Error]"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace ludomat::testing
