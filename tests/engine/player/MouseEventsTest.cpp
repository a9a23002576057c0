// The player's mouse messages: hover (enter, over, exit), press, drag and release (up, up
// as button) on the object under the mouse, their place in the frame, and the pass's
// silence while no receiver is announced.

#include "engine/player/MouseEvents.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/player/Input.h"
#include "engine/player/Player.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {
namespace {

using engine::GameObject;
using engine::Input;
using engine::MouseEvents;
using engine::Ref;
using engine::Vector3;

std::vector<std::string> journal;

// Records its mouse messages and Update; announces itself unless told not to.
class MouseProbe : public engine::MonoBehaviour {
 public:
  static inline bool announce = true;
  bool announced = false;

  void Awake() override {
    if (!announce) return;
    announced = true;
    MouseEvents::AddReceiver();
  }
  void OnDestroy() override {
    if (announced) MouseEvents::RemoveReceiver();
  }
  void Update() override { Note("Update"); }
  void OnMouseDown() override { Note("Down"); }
  void OnMouseDrag() override { Note("Drag"); }
  void OnMouseEnter() override { Note("Enter"); }
  void OnMouseExit() override { Note("Exit"); }
  void OnMouseOver() override { Note("Over"); }
  void OnMouseUp() override { Note("Up"); }
  void OnMouseUpAsButton() override { Note("UpAsButton"); }

  bool recordUpdate = false;

 private:
  void Note(const std::string& message) {
    if (message == "Update" && !recordUpdate) return;
    journal.push_back(name() + "." + message);
  }
};

class MouseEventsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal.clear();
    MouseProbe::announce = true;
    engine::Screen::SetResolution(800, 600, false);
    auto camera = GameObject::Create("Camera");
    camera->setTag("MainCamera");
    camera->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    MouseProbe::announce = true;
    EngineTest::TearDown();
  }

  // A unit box in front of the camera; x 0 is the middle of the screen.
  Ref<MouseProbe> Box(const std::string& name, float x) {
    auto go = GameObject::Create(name);
    go->transform()->setPosition({x, 0, 10});
    go->AddComponent<engine::BoxCollider>();
    return go->AddComponent<MouseProbe>();
  }
  // Pixel columns over the box at x 0 and over nothing.
  static constexpr float kOverA = 400, kOverB = 504, kOverNothing = 700;

  static std::vector<std::string> FrameWith(float x, int button = -1, bool down = false) {
    Input::QueueMouseMove(x, 300);
    if (button >= 0) Input::QueueMouseButton(button, down);
    engine::Player::Step();
    std::vector<std::string> out;
    out.swap(journal);
    return out;
  }
  using Lines = std::vector<std::string>;
};

TEST_F(MouseEventsTest, HoverEntersStaysAndExits) {
  Box("A", 0);
  Box("B", 2);  // about 150 pixels to the right at this distance
  EXPECT_EQ(FrameWith(kOverA), (Lines{"A.Enter", "A.Over"}));
  EXPECT_EQ(FrameWith(kOverA), (Lines{"A.Over"}));
  EXPECT_EQ(FrameWith(kOverB), (Lines{"A.Exit", "B.Enter", "B.Over"}));
  EXPECT_EQ(FrameWith(kOverNothing), (Lines{"B.Exit"}));
  EXPECT_EQ(FrameWith(kOverNothing), Lines{});
}

TEST_F(MouseEventsTest, PressDragAndReleaseGoToThePressedObject) {
  Box("A", 0);
  Box("B", 2);
  FrameWith(kOverA);
  EXPECT_EQ(FrameWith(kOverA, 0, true), (Lines{"A.Down", "A.Over"}));
  EXPECT_EQ(MouseEvents::pressedObject()->name(), "A");
  // Dragged off the object: the drag stays with it.
  EXPECT_EQ(FrameWith(kOverB), (Lines{"A.Drag", "A.Exit", "B.Enter", "B.Over"}));
  // Released elsewhere: up, but not as a button.
  EXPECT_EQ(FrameWith(kOverB, 0, false), (Lines{"A.Up", "B.Over"}));
  EXPECT_FALSE(MouseEvents::pressedObject());
  // Pressed and released over the same object: up, then up as button.
  FrameWith(kOverB, 0, true);
  EXPECT_EQ(FrameWith(kOverB, 0, false), (Lines{"B.Up", "B.UpAsButton", "B.Over"}));
  // Other buttons are not mouse messages.
  EXPECT_EQ(FrameWith(kOverB, 1, true), (Lines{"B.Over"}));
}

TEST_F(MouseEventsTest, MessagesComeBeforeUpdateAndOnlyWhileAReceiverIsAnnounced) {
  Box("A", 0)->recordUpdate = true;
  EXPECT_EQ(FrameWith(kOverA), (Lines{"A.Enter", "A.Over", "A.Update"}));

  engine::Object::DestroyImmediate(GameObject::Find("A"));
  EXPECT_EQ(MouseEvents::receiverCount(), 0);
  MouseProbe::announce = false;
  Box("Silent", 0)->recordUpdate = true;
  EXPECT_EQ(FrameWith(kOverA), (Lines{"Silent.Update"}));
  EXPECT_FALSE(MouseEvents::hoveredObject());
}

}  // namespace
}  // namespace ludomat::testing
