#pragma once
// Test behaviours that record the engine messages they receive as "<label>.<Message>"
// lines in one journal, so tests assert whole sequences. Actions can be attached to a
// line to act from inside a message.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/player/Player.h"
#include "engine/scene/MonoBehaviour.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {

class Journal {
 public:
  static std::vector<std::string>& lines() { return S().lines; }
  // Lines recorded so far; the journal is emptied.
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(S().lines);
    return out;
  }
  // Empties the journal, drops the actions; FixedUpdate and OnGUI lines are muted again.
  static void Clear() { S() = State{}; }
  static void Unmute(const std::string& message) { S().muted.erase(message); }
  // Runs `action` each time `line` is recorded (after recording it).
  static void On(const std::string& line, std::function<void()> action) {
    S().actions[line] = {std::move(action), false};
  }
  // The same, the first time only.
  static void Once(const std::string& line, std::function<void()> action) {
    S().actions[line] = {std::move(action), true};
  }
  static void Note(const std::string& line) {
    S().lines.push_back(line);
    auto it = S().actions.find(line);
    if (it == S().actions.end()) return;
    auto action = it->second.run;
    if (it->second.once) S().actions.erase(it);
    action();
  }
  static void Message(const std::string& label, const std::string& message) {
    if (S().muted.count(message)) return;
    Note(label + "." + message);
  }

 private:
  struct Action {
    std::function<void()> run;
    bool once;
  };
  struct State {
    std::vector<std::string> lines;
    std::map<std::string, Action> actions;
    std::set<std::string> muted{"FixedUpdate", "OnGUI"};
  };
  static State& S() {
    static State state;
    return state;
  }
};

// Records every message under its game object's name.
class Probe : public engine::MonoBehaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGUI() override { Note("OnGUI"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool focus) override { Note(focus ? "OnApplicationFocus(true)" : "OnApplicationFocus(false)"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
  void OnLevelWasLoaded(int level) override { Note("OnLevelWasLoaded(" + std::to_string(level) + ")"); }

  int value = 0;

 protected:
  virtual std::string label() const { return name(); }
  void Note(const std::string& message) const { Journal::Message(label(), message); }
};

// A second probe class (a subclass, for searches by base class), labelled "<name>'".
class OtherProbe : public Probe {
 protected:
  std::string label() const override { return name() + "'"; }
};

// Marks a frame boundary in the journal, then runs the frame.
inline void StepFrame() {
  Journal::Note("|");
  engine::Player::Step();
}

// A clean engine and an empty journal for each test.
class JournalTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Journal::Clear();
  }
  void TearDown() override {
    Journal::Clear();
    EngineTest::TearDown();
  }
};

}  // namespace ludomat::testing
