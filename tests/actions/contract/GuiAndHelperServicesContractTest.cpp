// What the action library relies on in the on-screen GUI component and the kit's action
// helpers: the GUI component found or made once and remembered, the settings GUI actions
// leave in it applied at its next pass, the GUI pass of machines with and without the GUI
// flag; finding a host by machine name, weighted picks, layer masks, wrap modes,
// visibility, the white texture, positions, log entries and the shared mouse pick.
// One test per group of services.
// (The member each service maps to: ARCHITECTURE.md, "What actions call in the kit".)

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmLog.h"
#include "core/FsmLogEntry.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GuiSystem.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Random.h"
#include "engine/math/WrapMode.h"
#include "engine/physics/BoxCollider.h"
#include "engine/player/Cursor.h"
#include "engine/player/Input.h"
#include "engine/player/Screen.h"
#include "engine/player/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/ScriptableObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionUtil.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatGUI.h"
#include "hosting/LudomatProxies.h"
#include "tests/actions/contract/ContractProbes.h"

namespace ludomat::testing {
namespace {

using Lines = std::vector<std::string>;
using engine::Color;
using engine::GameObject;
using engine::Ref;

// A machine "M" on "Body" with a probe, and a placed GUI component on "Screen".
const char* const kGuiScene = R"({"$type": "Scene", "name": "T", "objects": [
  {"$id": 1, "name": "Body", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
    {"Name": "M", "StartState": "S", "States": [{"Name": "S", "Actions": [{"$type": "Ludomat.Tests.ContractProbe"}]}]}}]},
  {"$id": 3, "name": "Screen", "components": [{"$type": "Ludomat.LudomatGUI", "$id": 4}]}]})";

class GuiServicesContractTest : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    ResetGuiStatics();
    engine::GuiSystem::Install();
  }
  void TearDown() override {
    ResetGuiStatics();
    ContractTest::TearDown();
  }
};

TEST_F(GuiServicesContractTest, TheInstanceIsFoundOrMadeOnceAndRemembered) {
  const auto made = LudomatGUI::Instance();
  ASSERT_TRUE(made.exists());
  EXPECT_EQ(made->gameObject()->name(), texts::kGuiObjectName);
  EXPECT_EQ(LudomatGUI::Instance(), made);
  engine::Object::DestroyImmediate(made->gameObject());
  LoadScene(kGuiScene);
  EXPECT_TRUE(LudomatGUI::Instance() == GameObject::Find("Screen")->GetComponent<LudomatGUI>()) << "the placed one";
}

// The settings a GUI action leaves between two GUI events: skin and colours applied at
// the start of the next pass, the matrix only recorded (identity again after a repaint),
// the cursor drawn centred on the mouse, lock and hide applied to the engine's cursor.
TEST_F(GuiServicesContractTest, SettingsLeftInTheComponentApplyAtItsNextPass) {
  LoadScene(kGuiScene);
  Frames(1);
  const auto skin = engine::ScriptableObject::CreateInstance<engine::GUISkin>();
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  const auto scale = engine::Matrix4x4::Scale({2, 2, 1});
  LudomatGUI::setGUISkin(skin);
  LudomatGUI::setGUIColor(red);
  LudomatGUI::setGUIBackgroundColor(green);
  LudomatGUI::setGUIContentColor(blue);
  LudomatGUI::setGUIMatrix(scale);
  const auto cursor = engine::Texture2D::Create(8, 6);
  LudomatGUI::setMouseCursor(cursor);
  LudomatGUI::setLockCursor(true);
  LudomatGUI::setHideCursor(true);
  ContractProbe::seen = [&](const Fsm&) {
    const bool applied = engine::GUI::skin() == skin && engine::GUI::color() == red &&
                         engine::GUI::backgroundColor() == green && engine::GUI::contentColor() == blue;
    return std::string(applied ? "applied" : "not applied") +
           (engine::GUI::matrix() == scale ? " matrix" : "");
  };
  ContractProbe::Take();
  engine::Input::QueueMouseMove(100, 200);
  Frames(1);
  // The machine has no GUI flag: the component runs its GUI hooks, with the machine on
  // the execution stack and without their init hook, once per GUI event.
  const Lines calls = ContractProbe::Take();
  ASSERT_FALSE(calls.empty());
  for (const auto& call : calls) EXPECT_EQ(call, "M:GUI applied no init");
  EXPECT_EQ(LudomatGUI::GUIMatrix(), engine::Matrix4x4::identity());
  const auto& drawn = engine::GUIDrawList::LastFrame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(drawn[0].image == Ref<engine::Texture>(cursor));
  EXPECT_EQ(drawn[0].rect, engine::Rect(100 - 4, engine::Screen::height() - 200 - 3, 8, 6));
  EXPECT_EQ(drawn[0].matrix, engine::Matrix4x4::identity());
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
}

TEST_F(GuiServicesContractTest, AMachineWithTheGuiFlagGetsItsGuiFromItsForwardingComponentOnly) {
  ContractProbe::preprocess = [](Fsm& fsm) { fsm.SetHandleOnGUI(true); };
  LoadScene(kGuiScene);
  const auto body = GameObject::Find("Body");
  const auto proxy = body->GetComponent<LudomatOnGUIProxy>();
  ASSERT_TRUE(proxy.exists());
  EXPECT_TRUE(proxy->host == body->GetComponent<LudomatFSM>());
  EXPECT_EQ(proxy->hideFlags(), engine::HideFlags::None) << "not hidden";
  Frames(1);
  ContractProbe::Take();
  Frames(1);
  // A layout and a repaint event, each once: the placed GUI component leaves it alone;
  // the machine's GUI pass runs the init hook, with the machine on the execution stack.
  EXPECT_EQ(ContractProbe::Take(), (Lines{"M:GUI", "M:GUI"}));
}

// ---- action helpers -------------------------------------------------------------------------

// Runs a test's code in a frame's update, where actions call the helpers.
class UpdateProbe final : public engine::MonoBehaviour {
 public:
  std::function<void()> work;
  void Update() override {
    if (work) work();
  }
};

class HelperServicesContractTest : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    ActionUtil::ResetStatics();
  }
  // One frame whose update runs `work`.
  void InUpdate(std::function<void()> work) {
    auto probe = GameObject::Create("UpdateProbe")->AddComponent<UpdateProbe>();
    bool ran = false;
    probe->work = [&] {
      ran = true;
      work();
    };
    Frames(1);
    EXPECT_TRUE(ran);
    engine::Object::DestroyImmediate(probe->gameObject());
  }
};

TEST_F(HelperServicesContractTest, FindingAHostByMachineNameFallsBackToTheFirstHost) {
  LoadScene(R"({"$type": "Scene", "name": "T", "objects": [
    {"$id": 1, "name": "Pair", "components": [
      {"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": {"Name": "A"}},
      {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "B"}}]},
    {"$id": 4, "name": "Empty"}]})");
  const auto pair = GameObject::Find("Pair");
  const auto empty = GameObject::Find("Empty");
  EXPECT_EQ(ActionUtil::FindFsmOnGameObject(pair, "").ptr(), &HostOf("Pair", "A"));
  EXPECT_EQ(ActionUtil::FindFsmOnGameObject(pair, "B").ptr(), &HostOf("Pair", "B"));
  EXPECT_TRUE(engineLog->messages(engine::LogType::Warning).empty());
  EXPECT_EQ(ActionUtil::FindFsmOnGameObject(pair, "C").ptr(), &HostOf("Pair", "A"));
  const auto warnings = engineLog->messages(engine::LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].ends_with("C")) << warnings[0];
  EXPECT_FALSE(ActionUtil::FindFsmOnGameObject(empty, "").isSet());
  EXPECT_FALSE(ActionUtil::FindFsmOnGameObject(empty, "C").isSet());
}

TEST_F(HelperServicesContractTest, WeightedPicksLayerMasksAndWrapModes) {
  const std::vector<Var<FsmFloat>> weights = {1.0f, 3.0f};
  // The draw is Random.Range(0, 4): a quarter of it falls to index 0.
  for (const auto& [draw, index] : std::vector<std::pair<float, int>>{{0.2f, 0}, {0.3f, 1}, {1.0f, -1}}) {
    engine::Random::Feed({draw});
    EXPECT_EQ(ActionUtil::GetRandomWeightedIndex(weights), index) << "draw " << draw;
  }
  engine::Random::Feed({0.5f});
  EXPECT_EQ(ActionUtil::GetRandomWeightedIndex(std::vector<Var<FsmFloat>>{0.0f, 0.0f}), -1);
  EXPECT_EQ(ActionUtil::GetRandomWeightedIndex({}), -1);

  const std::vector<Var<FsmInt>> layers = {0, 8};
  EXPECT_EQ(ActionUtil::LayerArrayToLayerMask(layers, false), 257);
  EXPECT_EQ(ActionUtil::LayerArrayToLayerMask(layers, true), -258);
  EXPECT_EQ(ActionUtil::LayerArrayToLayerMask({}, false), -5) << "no layers: the default raycast layers";
  EXPECT_EQ(ActionUtil::LayerArrayToLayerMask(std::vector<Var<FsmInt>>{40}, false), 256) << "layer AND 31";

  using engine::WrapMode;
  for (const WrapMode mode :
       {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever})
    EXPECT_EQ(ActionUtil::IsLoopingWrapMode(mode), mode == WrapMode::Loop || mode == WrapMode::PingPong);
}

TEST_F(HelperServicesContractTest, VisibilityTheWhiteTextureAndPositions) {
  const auto mesh = GameObject::Create("Mesh");
  EXPECT_FALSE(ActionUtil::IsVisible({}));
  EXPECT_FALSE(ActionUtil::IsVisible(mesh)) << "no renderer";
  const auto renderer = mesh->AddComponent<engine::Renderer>();
  renderer->SetSeenByCamera(true);
  EXPECT_TRUE(ActionUtil::IsVisible(mesh));

  const auto white = ActionUtil::WhiteTexture();
  ASSERT_TRUE(white.exists());
  EXPECT_EQ(white->width(), 1);
  EXPECT_EQ(white->height(), 1);
  EXPECT_EQ(white->GetPixel(0, 0), Color::white());
  EXPECT_TRUE(ActionUtil::WhiteTexture() == white) << "the same texture every time";

  mesh->transform()->setPosition({1, 2, 3});
  FsmGameObject object;
  object.Value = mesh;
  const FsmGameObject noObject;
  FsmVector3 offset;
  offset.Value = {1, 0, 0};
  FsmVector3 none;
  none.UseVariable = true;
  EXPECT_EQ(ActionUtil::GetPosition(object, none), engine::Vector3(1, 2, 3)) << "the object's position";
  EXPECT_EQ(ActionUtil::GetPosition(noObject, offset), engine::Vector3(1, 0, 0)) << "the vector";
  EXPECT_EQ(ActionUtil::GetPosition(object, offset), engine::Vector3(2, 2, 3)) << "an offset from the object";
}

// Actions call it from their hooks, with their machine executing.
TEST_F(HelperServicesContractTest, DebugLogAddsAnEntryOfTheLevelWhileLoggingIsOn) {
  ContractProbe::preprocess = [](Fsm& fsm) { fsm.SetHandleFixedUpdate(true); };
  bool logged = false;
  ContractProbe::onHook = [&](ContractProbe& probe) {
    if (std::exchange(logged, true)) return;
    ActionUtil::DebugLog(probe.Fsm, 0, "note", false);
    ActionUtil::DebugLog(probe.Fsm, 0, "shown", true);
    ActionUtil::DebugLog(probe.Fsm, 1, "careful", false);
    ActionUtil::DebugLog(probe.Fsm, 2, "broken", false);
    ActionUtil::DebugLog(probe.Fsm, 3, "no such level", true);
    ActionUtil::DebugLog(nullptr, 2, "no machine", true);
    FsmLog::SetLoggingEnabled(false);
    ActionUtil::DebugLog(probe.Fsm, 2, "switched off", true);
    FsmLog::SetLoggingEnabled(true);
  };
  LoadMachine(R"({"Name": "M", "StartState": "S", "States": [
    {"Name": "S", "Actions": [{"$type": "Ludomat.Tests.ContractProbe"}]}]})",
              "Body");
  engineLog->Clear();
  Frames(2);
  ASSERT_TRUE(logged);
  Fsm& fsm = MachineOf("Body");
  const auto entries = [&] {
    std::vector<std::pair<FsmLogType, std::string>> found;
    const FsmLogEntryList& list = *fsm.GetMyLog()->Entries();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]->LogType <= FsmLogType::Error) found.emplace_back(list[i]->LogType, list[i]->Text());
    return found;
  };
  const auto levels = entries();
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_EQ(levels[0].first, FsmLogType::Info);
  EXPECT_EQ(levels[1].first, FsmLogType::Info);
  EXPECT_EQ(levels[2].first, FsmLogType::Warning);
  EXPECT_EQ(levels[3].first, FsmLogType::Error);
  EXPECT_TRUE(levels[2].second.ends_with("ContractProbe: careful")) << "in the context of the executing action";
  // The flag sends an info entry to the engine's log as well. Warnings and errors go
  // there in any case: the machine log echoes them whatever the flag says (the list of
  // kit services leaves that to the flag).
  const Lines echoed = engineLog->lines();
  ASSERT_EQ(echoed.size(), 3u);
  EXPECT_TRUE(echoed[0].starts_with("[Log]") && echoed[0].ends_with("shown")) << echoed[0];
  EXPECT_TRUE(echoed[1].starts_with("[Warning]") && echoed[1].ends_with("careful")) << echoed[1];
  EXPECT_TRUE(echoed[2].starts_with("[Error]") && echoed[2].ends_with("broken")) << echoed[2];

  // With no action executing there is no context for an entry: the machine log adds none
  // and the text goes to the engine's log at its level, whatever the flag (the list of
  // kit services has the entry added, the machine log's own rule writes the engine log).
  engineLog->Clear();
  ActionUtil::DebugLog(&fsm, 2, "outside", false);
  EXPECT_EQ(entries().size(), 4u);
  EXPECT_EQ(engineLog->lines(), Lines{"[Error] outside"});
}

// A camera at the origin looking along +Z with the mouse in the middle of the screen, and
// a unit box ahead whose near face the ray (from the near plane at 0.3) meets after 69.2.
TEST_F(HelperServicesContractTest, TheMousePickIsCastOncePerFrameAndShared) {
  engine::Screen::SetResolution(800, 600, false);
  const auto camera = GameObject::Create("Camera");
  camera->setTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  const auto box = GameObject::Create("Box");
  box->AddComponent<engine::BoxCollider>();
  box->transform()->setPosition({0, 0, 70});
  engine::Input::QueueMouseMove(400, 300);
  InUpdate([&] {
    const engine::RaycastHit hit = ActionUtil::MousePickHit(100, -5);
    EXPECT_TRUE(hit.collider() == box->GetComponent<engine::BoxCollider>());
    EXPECT_NEAR(hit.distance(), 69.2f, 1e-3f);
    EXPECT_TRUE(ActionUtil::mousePickInfo.collider() == hit.collider()) << "the shared pick";
    EXPECT_EQ(ActionUtil::mousePickRaycastTime, engine::Time::frameCount());
    EXPECT_EQ(ActionUtil::mousePickDistanceUsed, 100.0f);
    EXPECT_EQ(ActionUtil::mousePickLayerMaskUsed, -5);
    EXPECT_TRUE(ActionUtil::IsMouseOver(box, 100, -5));
    EXPECT_FALSE(ActionUtil::IsMouseOver(box, 50, -5)) << "the hit lies beyond the distance asked for";
    EXPECT_FALSE(ActionUtil::IsMouseOver({}, 100, -5));
    // The same frame, a shorter ray: no new cast, so the shared hit is still the box.
    box->transform()->setPosition({50, 0, 70});
    EXPECT_TRUE(ActionUtil::MousePickHit(50, -5).collider() == hit.collider());
  });
  // The next frame casts again.
  InUpdate([] { EXPECT_FALSE(ActionUtil::MousePickHit(50, -5).collider().isSet()); });
}

}  // namespace
}  // namespace ludomat::testing
