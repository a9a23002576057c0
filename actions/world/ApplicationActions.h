#pragma once
// Application, time, player-preference, screenshot and mesh actions: small wrappers of
// engine services. The ones that carry decisions are the waits (scaled game time, or the
// kit clock with their real-time option), the screenshot naming rule (auto numbers that
// continue per action object) and the preference key lists (a key that is None and empty
// is skipped).

#include <memory>
#include <vector>

#include "actions/foundation/CompareHelpers.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using EventPtr = std::shared_ptr<FsmEvent>;

// ---- application --------------------------------------------------------------------------

// The engine only records the address: nothing is opened or handed to a shell.
class ApplicationOpenUrl final : public FsmStateAction {
 public:
  Var<FsmString> webAddress = std::string();
  void Reset() override;
  void OnEnter() override;
};

class ApplicationQuit final : public FsmStateAction {
 public:
  void OnEnter() override;
};

class ApplicationRunInBackground final : public FsmStateAction {
 public:
  Var<FsmBool> runInBackground = true;
  void Reset() override;
  void OnEnter() override;
};

// The three folder readers: the folder followed by the appended text.
class GetApplicationDataPath final : public FsmStateAction {
 public:
  Var<FsmString> storeResult;
  Var<FsmString> appendedText;
  void Reset() override;
  void OnEnter() override;
};

class GetPersistentDataPath final : public FsmStateAction {
 public:
  Var<FsmString> storeResult;
  Var<FsmString> appendedText;
  void Reset() override;
  void OnEnter() override;
};

class GetStreamingAssetsPath final : public FsmStateAction {
 public:
  Var<FsmString> storeResult;
  Var<FsmString> appendedText;
  void Reset() override;
  void OnEnter() override;
};

class GetCurrentResolution final : public FsmStateAction {
 public:
  Var<FsmFloat> width;
  Var<FsmFloat> height;
  Var<FsmFloat> refreshRate;
  Var<FsmVector3> resolution;
  void Reset() override;
  void OnEnter() override;
};

class GetScreenHeight final : public FsmStateAction {
 public:
  Var<FsmFloat> store;
  void Reset() override;
  void OnEnter() override;
};

class GetScreenWidth final : public FsmStateAction {
 public:
  Var<FsmFloat> store;
  void Reset() override;
  void OnEnter() override;
};

// With the resolution vector given, its x and y (and z as the refresh rate when a
// preferred refresh rate is given) replace width, height and rate.
class ScreenSetResolution final : public FsmStateAction {
 public:
  Var<FsmBool> fullScreen;
  Var<FsmInt> width;
  Var<FsmInt> height;
  Var<FsmInt> preferredRefreshRate;
  Var<FsmVector3> resolution;
  void Reset() override;
  void OnEnter() override;
};

// Destination 0 the user's pictures folder, 1 the persistent data folder, 2 the custom
// path. An empty file name does nothing and leaves the action unfinished. With auto
// number, an existing file makes the action try name1, name2, ... (the counter lives as
// long as the action object). Names that leave the folder, an empty folder and running
// out of numbers are refused with an engine-log error.
class TakeScreenshot final : public FsmStateAction {
 public:
  static constexpr int kMaxNumber = 9999;

  int destination = 0;
  Var<FsmString> customPath;
  Var<FsmString> fileName = std::string();
  Var<FsmBool> autoNumber;
  Var<FsmInt> sizeFactor;
  Var<FsmBool> debugLog;
  void Reset() override;
  void OnEnter() override;

 private:
  int screenshotCount_ = 0;
};

// ---- time ---------------------------------------------------------------------------------

class GetSystemDateTime final : public FsmStateAction {
 public:
  Var<FsmString> storeString;
  Var<FsmString> format;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// Kind: 0 delta time, 1 time scale, 2 smooth delta time, 3 the state's time, 4 time, 5
// time since level load, 6 the kit clock, 7 the kit clock since the state's entry.
class GetTimeInfo final : public FsmStateAction {
 public:
  int kind = 5;
  Var<FsmFloat> storeValue;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

class PerSecond final : public FsmStateAction {
 public:
  Var<FsmFloat> floatValue;
  Var<FsmFloat> storeResult;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// Sets the time scale and, with adjust fixed delta time, the fixed step to 0.02 times it.
class ScaleTime final : public FsmStateAction {
 public:
  Var<FsmFloat> timeScale = 1.0f;
  Var<FsmBool> adjustFixedDeltaTime = true;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// Finishes (then sends the finish event) once the timer reaches the time, read again each
// update. Game time stands still at time scale 0; real time follows the kit clock.
class Wait final : public FsmStateAction {
 public:
  Var<FsmFloat> time = 1.0f;
  EventPtr finishEvent;
  bool realTime = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  float startTime_ = 0.0f;
  double timer_ = 0.0;
};

// As Wait, for a time drawn once per entry between minimum and maximum.
class RandomWait final : public FsmStateAction {
 public:
  Var<FsmFloat> minimum = 0.0f;
  Var<FsmFloat> maximum = 1.0f;
  EventPtr finishEvent;
  bool realTime = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  float startTime_ = 0.0f;
  double timer_ = 0.0;
  float time_ = 0.0f;
};

// ---- player preferences -------------------------------------------------------------------
// The getters and setters work on a key list and a parallel list of variables or values;
// entries past the shorter list are not read.

class PlayerPrefsDeleteAll final : public FsmStateAction {
 public:
  void OnEnter() override;
};

class PlayerPrefsDeleteKey final : public FsmStateAction {
 public:
  Var<FsmString> key = std::string();
  void Reset() override;
  void OnEnter() override;
};

class PlayerPrefsGetFloat final : public FsmStateAction {
 public:
  std::vector<Var<FsmString>> keys{std::string()};
  std::vector<Var<FsmFloat>> variables{NoneVar<FsmFloat>()};
  void Reset() override;
  void OnEnter() override;
};

class PlayerPrefsGetInt final : public FsmStateAction {
 public:
  std::vector<Var<FsmString>> keys{std::string()};
  std::vector<Var<FsmInt>> variables{NoneVar<FsmInt>()};
  void Reset() override;
  void OnEnter() override;
};

class PlayerPrefsGetString final : public FsmStateAction {
 public:
  std::vector<Var<FsmString>> keys{std::string()};
  std::vector<Var<FsmString>> variables{NoneVar<FsmString>()};
  void Reset() override;
  void OnEnter() override;
};

class PlayerPrefsHasKey final : public FsmStateAction {
 public:
  Var<FsmString> key = std::string();
  Var<FsmBool> variable;
  EventPtr trueEvent;
  EventPtr falseEvent;
  void Reset() override;
  void OnEnter() override;
};

class PlayerPrefsSetFloat final : public FsmStateAction {
 public:
  std::vector<Var<FsmString>> keys{std::string()};
  std::vector<Var<FsmFloat>> values{0.0f};
  void Reset() override;
  void OnEnter() override;
};

class PlayerPrefsSetInt final : public FsmStateAction {
 public:
  std::vector<Var<FsmString>> keys{std::string()};
  std::vector<Var<FsmInt>> values{0};
  void Reset() override;
  void OnEnter() override;
};

class PlayerPrefsSetString final : public FsmStateAction {
 public:
  std::vector<Var<FsmString>> keys{std::string()};
  std::vector<Var<FsmString>> values{std::string()};
  void Reset() override;
  void OnEnter() override;
};

// ---- mesh ---------------------------------------------------------------------------------

class GetVertexCount final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> storeCount;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// Space 1 the mesh's local coordinates, 0 world coordinates through the target's
// transform; an index outside the mesh writes nothing.
class GetVertexPosition final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> vertexIndex;
  int space = 0;
  Var<FsmVector3> storePosition;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// Registers the family's actions (Ludomat.Actions.Wait ...).
void RegisterApplicationActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
