// The Animator model: a controller runs over frames on the 32-frames-a-second clock (frame
// times add up exactly): transitions by condition, exit time and duration, interruption by
// a trigger, Play and CrossFade, root motion, state behaviours, the IK and move messages,
// recording and playback; and the controller reader's refusals.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Idle (1 s, loop) -> Run (0.5 s, 2 m/s forward) when Speed > 0.5, blending 4 frames
// and open to interruption; Run -> Idle when Speed < 0.1 at once; any state -> Jump on
// the Jump trigger over 2 frames; Jump (0.5 s, no loop) -> Idle at exit time 0.75 over a
// quarter of its length (4 frames). The Upper layer runs the IK pass.
constexpr const char* kController = R"({
  "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Jump", "type": "Trigger"},
                 {"name": "Lean", "type": "Float"}],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "tag": "Ground", "length": 1,
        "transitions": [{"to": "Run", "name": "Start", "duration": 0.125, "interruptible": true,
                         "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]}]},
       {"name": "Run", "tag": "Ground", "length": 0.5, "rootVelocity": [0, 0, 2],
        "curves": [{"parameter": "Lean", "keys": [[0, 0], [1, 1]]}],
        "transitions": [{"to": "Idle", "duration": 0,
                         "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]},
       {"name": "Jump", "length": 0.5, "loop": false,
        "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0.75, "duration": 0.25,
                         "fixedDuration": false}]}],
     "anyStateTransitions": [{"to": "Jump", "duration": 0.0625, "conditions": [{"parameter": "Jump"}]}]},
    {"name": "Upper", "weight": 0.5, "ikPass": true, "states": [{"name": "Still"}]}
  ]})";

// Records the animator messages of its object.
class MessageLog : public MonoBehaviour {
 public:
  std::vector<std::string> seen;
  void OnAnimatorMove() override { seen.push_back("move"); }
  void OnAnimatorIK(int layer) override { seen.push_back("ik " + std::to_string(layer)); }
};

class Counter : public StateMachineBehaviour {
 public:
  std::vector<std::string> calls;
  void OnStateEnter(const Ref<Component>&, const AnimatorStateInfo* info, int) override {
    calls.push_back(info->IsName("Run") ? "enter Run" : "enter other");
  }
  void OnStateExit(const Ref<Component>&, const AnimatorStateInfo* info, int) override {
    calls.push_back(info->IsName("Run") ? "exit Run" : "exit other");
  }
};

class AnimatorTest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::setTargetFrameRate(32);
    auto controller = RuntimeAnimatorController::Read(kController, "Hero.controller.json");
    controller->layers[0].states[1].behaviours = {"Counter"};
    counter = ScriptableObject::CreateInstance<Counter>();
    Resources::Register("Counter", counter);
    hero = GameObject::Create("Hero");
    log = hero->AddComponent<MessageLog>();
    animator = hero->AddComponent<Animator>();
    animator->setRuntimeAnimatorController(Ref<RuntimeAnimatorController>(controller));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Player::Step();
  }
  std::string Current(int layer = 0) const {
    const auto info = animator->GetCurrentAnimatorStateInfo(layer);
    for (const char* name : {"Idle", "Run", "Jump", "Still"})
      if (info.IsName(name)) return name;
    return "-";
  }
  std::string Next() const {
    const auto info = animator->GetNextAnimatorStateInfo(0);
    for (const char* name : {"Idle", "Run", "Jump"})
      if (info.IsName(name)) return name;
    return "-";
  }

  Ref<GameObject> hero;
  Ref<MessageLog> log;
  Ref<Animator> animator;
  Ref<Counter> counter;
};

struct Row {
  int frame;
  std::string current, next;
  float blend;  // the transition's normalized time
};

void Check(AnimatorTest& test, const std::vector<Row>& rows, const std::function<void(int)>& before,
           const std::function<std::string()>& current, const std::function<std::string()>& next,
           const std::function<float()>& blend) {
  int frame = 0;
  for (const Row& row : rows) {
    while (frame < row.frame) {
      before(frame + 1);
      ++frame;
      engine::Player::Step();
    }
    EXPECT_EQ(current(), row.current) << "frame " << row.frame;
    EXPECT_EQ(next(), row.next) << "frame " << row.frame;
    EXPECT_FLOAT_EQ(blend(), row.blend) << "frame " << row.frame;
  }
  static_cast<void>(test);
}

TEST(AnimatorHashTest, NamesHashAsCrc32) {
  EXPECT_EQ(Animator::StringToHash("Idle"), 2081823275);
  EXPECT_EQ(Animator::StringToHash("Base Layer.Idle"), 1432961145);
  EXPECT_EQ(Animator::StringToHash("Run"), 1748754976);
}

// Each table: the frame after which it is read, the current and next states and the
// transition's normalized time.
TEST_F(AnimatorTest, TransitionTiming) {
  struct Case {
    const char* what;
    std::function<void(Animator&, int)> before;  // before that frame runs
    std::vector<Row> rows;
  };
  const std::vector<Case> cases = {
      {"a condition starts a blend of 4 frames",
       [](Animator& a, int f) { if (f == 2) a.SetFloat("Speed", 1.0f); },
       {{1, "Idle", "-", 0}, {2, "Idle", "Run", 0}, {3, "Idle", "Run", 0.25f}, {5, "Idle", "Run", 0.75f},
        {6, "Run", "-", 0}}},
      {"exit time 0.75 of a half-second state, then a quarter of its length",
       [](Animator& a, int f) { if (f == 2) a.Play("Jump"); },
       {{2, "Jump", "-", 0}, {12, "Jump", "-", 0}, {13, "Jump", "Idle", 0}, {16, "Jump", "Idle", 0.75f},
        {17, "Idle", "-", 0}}},
      {"a trigger interrupts the running blend; its destination becomes the source",
       [](Animator& a, int f) {
         if (f == 2) a.SetFloat("Speed", 1.0f);
         if (f == 4) a.SetTrigger("Jump");
       },
       {{3, "Idle", "Run", 0.25f}, {4, "Run", "Jump", 0}, {5, "Run", "Jump", 0.5f}, {6, "Jump", "-", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != &cases.front()) {
      TearDown();
      SetUp();
    }
    Check(*this, c.rows, [&](int f) { c.before(*animator, f); }, [&] { return Current(); }, [&] { return Next(); },
          [&] { return animator->GetAnimatorTransitionInfo(0).normalizedTime; });
  }
}

TEST_F(AnimatorTest, TransitionRecordsNameTheTransition) {
  animator->SetFloat("Speed", 1.0f);
  Frames(1);
  const auto info = animator->GetAnimatorTransitionInfo(0);
  EXPECT_TRUE(info.IsName("Idle -> Run"));
  EXPECT_TRUE(info.IsName("Base Layer.Idle -> Base Layer.Run"));
  EXPECT_TRUE(info.IsUserName("Start"));
  EXPECT_FALSE(info.anyState);
  animator->SetTrigger("Jump");
  Frames(4);
  // The interruption used the trigger up.
  EXPECT_FALSE(animator->GetBool("Jump"));
}

TEST_F(AnimatorTest, StateRecordsAndTheirTests) {
  Frames(3);
  const auto info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.IsName("Base Layer.Idle"));
  EXPECT_FALSE(info.IsName("Upper.Idle"));
  EXPECT_TRUE(info.IsTag("Ground"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 3.0f / 32.0f);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_TRUE(info.loop);
  EXPECT_EQ(Current(1), "Still");
  EXPECT_EQ(animator->GetLayerName(1), "Upper");
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectAndCurvesDriveParameters) {
  // No enabled behaviour handles the move message: the Animator applies root motion.
  log->setEnabled(false);
  // Speed keeps Run from going back to Idle.
  animator->SetFloat("Speed", 1.0f);
  Frames(1);
  animator->Play("Run");
  Frames(1);
  // A request is carried out at the next evaluation, which then plays one frame of it.
  const float z = hero->transform()->position().z;
  EXPECT_FLOAT_EQ(z, 2.0f / 32.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(animator->deltaPosition().z, 2.0f / 32.0f);
  EXPECT_FLOAT_EQ(animator->rootPosition().z, 4.0f / 32.0f);
  EXPECT_FLOAT_EQ(hero->transform()->position().z, 4.0f / 32.0f);
  // Run's curve: Lean follows the normalized time in the loop (0.125 after two frames).
  EXPECT_FLOAT_EQ(animator->GetFloat("Lean"), 0.125f);
  EXPECT_TRUE(animator->IsParameterControlledByCurve("Lean"));
  EXPECT_FALSE(animator->IsParameterControlledByCurve("Speed"));
  animator->setApplyRootMotion(false);
  Frames(1);
  EXPECT_FLOAT_EQ(hero->transform()->position().z, 4.0f / 32.0f);
}

// A behaviour of the object that handles the move message moves the character itself:
// the Animator computes the root but leaves the transform alone.
TEST_F(AnimatorTest, ABehaviourHandlingTheMoveMessageTakesOverRootMotion) {
  animator->SetFloat("Speed", 1.0f);
  Frames(1);
  animator->Play("Run");
  Frames(2);
  // The root is one frame's motion ahead of the standing Hero.
  EXPECT_FLOAT_EQ(animator->rootPosition().z, 2.0f / 32.0f);
  EXPECT_FLOAT_EQ(hero->transform()->position().z, 0.0f);
  EXPECT_FALSE(log->seen.empty());
  log->setEnabled(false);
  Frames(1);
  EXPECT_FLOAT_EQ(hero->transform()->position().z, 2.0f / 32.0f);
}

// Before the first evaluation the getters answer the controller's defaults, quietly.
TEST_F(AnimatorTest, ParameterGettersBeforeTheFirstEvaluationAnswerTheDefaults) {
  auto controller = RuntimeAnimatorController::Read(R"({
    "parameters": [{"name": "Speed", "type": "Float", "default": 1.5}, {"name": "Armed", "type": "Bool", "default": true},
                   {"name": "Lives", "type": "Int", "default": 3}, {"name": "Fire", "type": "Trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})", "Fresh.controller.json");
  auto fresh = GameObject::Create("Fresh")->AddComponent<Animator>();
  fresh->setRuntimeAnimatorController(Ref<RuntimeAnimatorController>(controller));
  auto record = Debug::Record();
  EXPECT_FLOAT_EQ(fresh->GetFloat("Speed"), 1.5f);
  EXPECT_TRUE(fresh->GetBool("Armed"));
  EXPECT_EQ(fresh->GetInteger("Lives"), 3);
  EXPECT_FALSE(fresh->GetBool("Fire"));
  EXPECT_FALSE(fresh->IsParameterControlledByCurve("Speed"));
  EXPECT_TRUE(record->entries().empty()) << record->lines().front();
  // Unknown names still warn.
  EXPECT_FLOAT_EQ(fresh->GetFloat("Nope"), 0.0f);
  EXPECT_EQ(record->count(LogType::Warning), 1u);
}

TEST_F(AnimatorTest, BehavioursHearEnterAndExitAndMessagesComeInOrder) {
  Frames(1);
  animator->SetFloat("Speed", 1.0f);
  Frames(5);
  animator->SetFloat("Speed", 0.0f);
  Frames(1);
  const std::vector<std::string> calls = {"enter Run", "exit Run"};
  EXPECT_EQ(counter->calls, calls);
  log->seen.resize(2);
  const std::vector<std::string> firstFrame = {"move", "ik 1"};
  EXPECT_EQ(log->seen, firstFrame);
}

TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
  Frames(1);
  animator->Play("Fly");
  animator->SetFloat("Nope", 3.0f);
  animator->SetInteger("Speed", 2);
  Frames(1);
  EXPECT_EQ(Current(), "Idle");
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
  EXPECT_EQ(animator->GetLayerName(7), "");
}

TEST_F(AnimatorTest, CrossFadeBlendsOverAPartOfTheCurrentState) {
  // Between both thresholds: no transition of the controller starts or leaves Run.
  animator->SetFloat("Speed", 0.3f);
  Frames(1);
  animator->CrossFade("Run", 0.125f, -1, 0.5f);  // Idle lasts 1 s: 4 frames
  Frames(1);
  EXPECT_EQ(Next(), "Run");
  // The destination starts at the offset and then plays one frame.
  EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.5625f);
  // The blend also runs in the frame that starts it: it ends in the fourth.
  Frames(2);
  EXPECT_EQ(Next(), "Run");
  Frames(1);
  EXPECT_EQ(Current(), "Run");
}

TEST_F(AnimatorTest, RecordingAndPlayback) {
  animator->StartRecording(0);
  Frames(4);
  animator->StopRecording();
  EXPECT_FLOAT_EQ(animator->recorderStartTime(), 1.0f / 32.0f);
  EXPECT_FLOAT_EQ(animator->recorderStopTime(), 4.0f / 32.0f);
  Frames(2);
  animator->StartPlayback();
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f / 32.0f);
  animator->setPlaybackTime(3.0f / 32.0f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f / 32.0f);
  // The speed moves the playback time; the recording bounds it.
  Frames(5);
  EXPECT_FLOAT_EQ(animator->playbackTime(), 4.0f / 32.0f);
  animator->StopPlayback();
  Frames(1);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 7.0f / 32.0f);
}

TEST(AnimatorControllerReaderTest, RefusesWhatItCannotRun) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[]", "(root): must be an object"},
      {R"({"layers": []})", "layers: a controller needs at least one layer"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})",
       "layers[0].states[1].name: a second state named \"A\""},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]}]}]})",
       "layers[0].states[0].transitions[0].to: no state \"B\" in layer \"L\""},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
       "layers[0].states[0].transitions[0]: a transition needs a condition or an exit time"},
      {R"({"parameters": [{"name": "T", "type": "Trigger"}], "layers": [{"name": "L", "states": [{"name": "A",
          "transitions": [{"to": "A", "conditions": [{"parameter": "T", "mode": "Greater"}]}]}]}]})",
       "layers[0].states[0].transitions[0].conditions[0].mode: \"Greater\" does not test a parameter of this type"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 0}]}]})",
       "layers[0].states[0].length: must be more than 0"},
      {R"({"layers": [{"name": "L", "colour": 1, "states": [{"name": "A"}]}]})", "layers[0].colour: unknown key"},
      {std::string(40, '[') + std::string(40, ']'), "(root): nested deeper than the format allows"},
  };
  for (const auto& [text, message] : cases) {
    try {
      RuntimeAnimatorController::Read(text, "c.controller.json");
      ADD_FAILURE() << "read: " << text;
    } catch (const AnimatorControllerError& e) {
      EXPECT_EQ(std::string(e.what()), "c.controller.json: " + message) << text;
    }
  }
}

}  // namespace
