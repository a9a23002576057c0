/*
 * Implements small state machine actions that open a web address, quit, read folders and screen
 * sizes, take screenshots, read and scale time, wait, keep player preferences and read mesh
 * vertices. Reset puts an action's parameters back to their defaults, OnEnter does the work, and
 * Finish marks the action as done. Actions with an everyFrame flag share one shape: OnEnter hands
 * DoWork to EveryFrame::Enter, and OnUpdate calls DoWork again. The two waits keep their start
 * time and timer between updates, so StartWait has to run before the first AdvanceWait. Preference
 * actions that take lists go through ForEachKey. The registration function at the end describes
 * the types and their parameters to the type registry.
 */
#include "actions/world/ApplicationActions.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "actions/ActionTexts.h"
#include "actions/foundation/EveryFrame.h"
#include "core/FrameTime.h"
#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmTime.h"
#include "engine/math/Random.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/player/PlayerPrefs.h"
#include "engine/player/Screen.h"
#include "engine/player/Time.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/DateTime.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

// ---- application --------------------------------------------------------------------------

void ApplicationOpenUrl::Reset() { webAddress = std::string(); }

// In a web player the address is not opened, but the action still finishes, so the state is not
// held up by it.
void ApplicationOpenUrl::OnEnter() {
  if (!engine::Application::isWebPlayer()) engine::Application::OpenURL(TextOf(webAddress));
  Finish();
}

void ApplicationQuit::OnEnter() {
  engine::Application::Quit();
  Finish();
}

void ApplicationRunInBackground::Reset() { runInBackground = true; }

void ApplicationRunInBackground::OnEnter() {
  engine::Application::setRunInBackground(ValueOf(runInBackground));
  Finish();
}

namespace {

// Shared by the three folder actions, which differ in the folder they pass. The text is joined on
// directly with no separator added, so it has to bring its own: folder "/data" with "/save" gives
// "/data/save", with "save" it gives "/datasave".
void WriteFolder(FsmStateAction& action, const Var<FsmString>& store, const Var<FsmString>& appended,
                 const std::string& folder) {
  SetResult(store, folder + TextOf(appended));
  action.Finish();
}

}  // namespace

void GetApplicationDataPath::Reset() {
  storeResult = NoneVar<FsmString>();
  appendedText = std::string();
}
void GetApplicationDataPath::OnEnter() {
  WriteFolder(*this, storeResult, appendedText, engine::Application::dataPath());
}

void GetPersistentDataPath::Reset() {
  storeResult = NoneVar<FsmString>();
  appendedText = std::string();
}
void GetPersistentDataPath::OnEnter() {
  WriteFolder(*this, storeResult, appendedText, engine::Application::persistentDataPath());
}

void GetStreamingAssetsPath::Reset() {
  storeResult = NoneVar<FsmString>();
  appendedText = std::string();
}
void GetStreamingAssetsPath::OnEnter() {
  WriteFolder(*this, storeResult, appendedText, engine::Application::streamingAssetsPath());
}

void GetCurrentResolution::Reset() {
  width = NoneVar<FsmFloat>();
  height = NoneVar<FsmFloat>();
  refreshRate = NoneVar<FsmFloat>();
  resolution = NoneVar<FsmVector3>();
}

// Stores the same numbers twice, as three floats and packed into one vector in the order width,
// height, refresh rate. A 1920 x 1080 display at 60 Hz gives (1920, 1080, 60). ScreenSetResolution
// reads the x and y of its own vector in the same order, so the two layouts have to stay alike.
void GetCurrentResolution::OnEnter() {
  const engine::Resolution r = engine::Screen::currentResolution();
  const auto w = static_cast<float>(r.width), h = static_cast<float>(r.height);
  const auto rate = static_cast<float>(r.refreshRate);
  SetResult(width, w);
  SetResult(height, h);
  SetResult(refreshRate, rate);
  SetResult(resolution, engine::Vector3(w, h, rate));
  Finish();
}

void GetScreenHeight::Reset() { store = NoneVar<FsmFloat>(); }
void GetScreenHeight::OnEnter() {
  SetResult(store, static_cast<float>(engine::Screen::height()));
  Finish();
}

void GetScreenWidth::Reset() { store = NoneVar<FsmFloat>(); }
void GetScreenWidth::OnEnter() {
  SetResult(store, static_cast<float>(engine::Screen::width()));
  Finish();
}

void ScreenSetResolution::Reset() {
  fullScreen = false;
  width = 0;
  height = 0;
  preferredRefreshRate = NoneVar<FsmInt>();
  resolution = NoneVar<FsmVector3>();
}

// Takes the size from the separate width and height unless the resolution vector is given, in
// which case its x and y win.
void ScreenSetResolution::OnEnter() {
  int w = ValueOf(width), h = ValueOf(height), rate = ValueOf(preferredRefreshRate);
  if (Given(resolution)) {
    const engine::Vector3 r = resolution->Value;
    // Fractions are cut off, not rounded: an x of 1279.9 becomes 1279.
    w = static_cast<int>(std::trunc(r.x));
    h = static_cast<int>(std::trunc(r.y));
    rate = static_cast<int>(std::trunc(r.z));
  }
  // Whether preferredRefreshRate is given decides which overload is called. Without it no rate is
  // passed at all, rather than a rate of 0.
  if (Given(preferredRefreshRate))
    engine::Screen::SetResolution(w, h, ValueOf(fullScreen), rate);
  else
    engine::Screen::SetResolution(w, h, ValueOf(fullScreen));
  Finish();
}

// Destination 0 is the user's pictures folder. The running screenshotCount_ is not a parameter and
// is left alone here.
void TakeScreenshot::Reset() {
  destination = 0;
  fileName = std::string();
  autoNumber = false;
  sizeFactor = 0;
  debugLog = false;
}

namespace {

// Whether the name, put under a folder, stays in it: no absolute path, no "..".
bool StaysInFolder(const std::string& name) {
  // The check works on the text of the path and does not touch the disk. A subfolder such as "a/b"
  // passes, while "a/../b" is refused even though it would end up inside the folder again.
  const std::filesystem::path p(name);
  if (p.is_absolute()) return false;
  // Iterating a path yields its components, so a name is refused for a component that is exactly
  // ".."; "shot..1" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// The overload with an error code does not throw. If the file system cannot answer, the result is
// false and the path counts as free.
bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

// Builds the path in steps: pick the folder, unify its separators, check folder and name, then
// look for a free number if autoNumber is on. The capture is requested last, once the path is
// settled.
void TakeScreenshot::OnEnter() {
  const std::string name = TextOf(fileName);
  if (name.empty()) return;
  std::string folder;
  // 0 is the pictures folder, 1 the persistent data folder, 2 the customPath parameter. Another
  // value leaves the folder empty, which the check below refuses with an error.
  switch (destination) {
    case 0: folder = engine::rt::Environment::UserPicturesFolder(); break;
    case 1: folder = engine::Application::persistentDataPath(); break;
    case 2: folder = TextOf(customPath); break;
    default: break;
  }
  // The search goes on behind the separator just inserted, so inserted text is not examined again
  // and the loop ends even if the separator were to contain the text being replaced.
  for (std::size_t at = folder.find(texts::kScreenshotFolderReplaced); at != std::string::npos;
       at = folder.find(texts::kScreenshotFolderReplaced, at + texts::kPathSeparator.size()))
    folder.replace(at, texts::kScreenshotFolderReplaced.size(), texts::kPathSeparator);
  // An empty folder would put the file at the file system's root.
  if (folder.empty() || !StaysInFolder(name)) {
    engine::Debug::LogError(std::string(texts::kScreenshotNameRefused) + name);
    Finish();
    return;
  }
  // The separator is added here, so a chosen folder does not need to end with one.
  const std::string base = folder + std::string(texts::kPathSeparator);
  const std::string extension(texts::kScreenshotExtension);
  std::string path = base + name + extension;
  // The plain name is tried first, and a number is added only if that file exists. With autoNumber
  // off the path is used as it is, whether or not the file exists.
  if (ValueOf(autoNumber) && FileExists(path)) {
    // The count is a member, so numbering goes on from the last number used by this action instead
    // of starting at 1. With the count at 0 and "shot" and "shot1" present, the loop tries 1,
    // finds it taken, then tries 2 and leaves with "shot2" plus the extension.
    do {
      // Tested before the increment, so kMaxNumber itself can still be used. Once it has been
      // reached the action logs an error and finishes without a screenshot, which keeps the loop
      // from running on without end.
      if (screenshotCount_ >= kMaxNumber) {
        engine::Debug::LogError(std::string(texts::kScreenshotNumbersUsed) + base + name + extension);
        Finish();
        return;
      }
      ++screenshotCount_;
      path = base + name + std::to_string(screenshotCount_) + extension;
    } while (FileExists(path));
  }
  if (ValueOf(debugLog)) engine::Debug::Log(std::string(texts::kScreenshotLogPrefix) + path);
  engine::Application::CaptureScreenshot(path, ValueOf(sizeFactor));
  Finish();
}

// ---- time ---------------------------------------------------------------------------------

void GetSystemDateTime::Reset() {
  storeString = NoneVar<FsmString>();
  format = std::string(texts::kDefaultDateTimeFormat);
  everyFrame = false;
}
// EveryFrame::Enter receives the flag together with the work. OnUpdate does not test everyFrame
// itself, so the decision whether to go on after entry rests with that helper. The other actions
// with this flag follow the same pattern.
void GetSystemDateTime::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void GetSystemDateTime::OnUpdate() { DoWork(); }
// The format is read again on each call, so a format held in a variable may change while the
// action runs.
void GetSystemDateTime::DoWork() { SetResult(storeString, engine::rt::DateTime::Now().ToString(TextOf(format))); }

void GetTimeInfo::Reset() {
  // 5 selects the time since the level was loaded, see the switch in DoWork.
  kind = 5;
  storeValue = NoneVar<FsmFloat>();
  everyFrame = false;
}
void GetTimeInfo::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void GetTimeInfo::OnUpdate() { DoWork(); }

// Reads the clock selected by kind. An unknown kind stores 0 rather than leaving the variable as
// it was.
void GetTimeInfo::DoWork() {
  float value = 0.0f;
  switch (kind) {
    case 0: value = engine::Time::deltaTime(); break;
    case 1: value = engine::Time::timeScale(); break;
    case 2: value = engine::Time::smoothDeltaTime(); break;
    // The time spent in the current state, or 0 when the action has no state.
    case 3: value = State != nullptr ? State->StateTime : 0.0f; break;
    case 4: value = engine::Time::time(); break;
    case 5: value = engine::Time::timeSinceLevelLoad(); break;
    case 6: value = FsmClock::RealtimeSinceStartup(); break;
    // Real time since the state was entered, measured on the same clock as kind 6. Without a state
    // nothing is subtracted, so the result equals that of kind 6.
    case 7: value = FsmClock::RealtimeSinceStartup() - (State != nullptr ? State->RealStartTime : 0.0f); break;
    default: break;
  }
  SetResult(storeValue, value);
}

void PerSecond::Reset() {
  floatValue = NoneVar<FsmFloat>();
  storeResult = NoneVar<FsmFloat>();
  everyFrame = false;
}
void PerSecond::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void PerSecond::OnUpdate() { DoWork(); }
// Turns an amount per second into this frame's share: 10 per second with a frame of 0.02 seconds
// stores 0.2. Summed over the frames of one second the shares come to about 10.
void PerSecond::DoWork() { SetResult(storeResult, ValueOf(floatValue) * engine::Time::deltaTime()); }

void ScaleTime::Reset() {
  timeScale = 1.0f;
  adjustFixedDeltaTime = true;
  everyFrame = false;
}
void ScaleTime::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void ScaleTime::OnUpdate() { DoWork(); }

void ScaleTime::DoWork() {
  engine::Time::setTimeScale(ValueOf(timeScale));
  // The fixed step shrinks and grows with the time scale, so the number of physics steps per real
  // second stays about the same: a scale of 0.5 gives a step of 0.01. The scale is read back from
  // the engine, so it has to be set first.
  if (ValueOf(adjustFixedDeltaTime)) engine::Time::setFixedDeltaTime(0.02f * engine::Time::timeScale());
}

namespace {

// The waits' timer: the kit clock since the start, or the summed scaled frame times.
// True once the timer reached the time (then the action has finished and sent its event).
bool AdvanceWait(FsmStateAction& action, bool realTime, float startTime, double& timer, float time,
                 const EventPtr& finishEvent) {
  // Frame times add up in double and reach the time within the frame-time tolerance.
  if (realTime)
    timer = FsmClock::RealtimeSinceStartup() - startTime;
  else
    timer += engine::Time::deltaTime();
  // Until the time is reached the action stays active, and the next OnUpdate comes back here with
  // the same timer. In real time the timer is recomputed from the start; otherwise it carries the
  // sum so far, so a wait of 1 second at half time scale lasts about 2 real seconds.
  if (!FrameSumReached(timer, time)) return false;
  action.Finish();
  SendIfSet(action, finishEvent);
  return true;
}

// Starts a wait; false when there is nothing to wait for (event sent, finished).
bool StartWait(FsmStateAction& action, float time, const EventPtr& finishEvent, float& startTime, double& timer) {
  // A zero or negative time ends the wait within OnEnter, without waiting for an update.
  if (time <= 0.0f) {
    SendIfSet(action, finishEvent);
    action.Finish();
    return false;
  }
  // Both values are set anew on each entry because the action object keeps those of its previous
  // run. The start time is taken in either mode, though the summed mode does not use it.
  startTime = FsmClock::RealtimeSinceStartup();
  timer = 0.0;
  return true;
}

}  // namespace

void Wait::Reset() {
  time = 1.0f;
  finishEvent.reset();
  realTime = false;
}
// The result of StartWait can be ignored because it has already finished the action when there is
// nothing to wait for.
void Wait::OnEnter() { StartWait(*this, ValueOf(time), finishEvent, startTime_, timer_); }
// The time parameter is read on each update, so changing its variable during the wait moves the
// end.
void Wait::OnUpdate() { AdvanceWait(*this, realTime, startTime_, timer_, ValueOf(time), finishEvent); }

void RandomWait::Reset() {
  minimum = 0.0f;
  maximum = 1.0f;
  finishEvent.reset();
  realTime = false;
}
// Draws a new duration on each entry and keeps it in time_. Drawing it in OnUpdate would give the
// wait a different end every frame. Later changes to minimum or maximum therefore have no effect
// on a wait already running.
void RandomWait::OnEnter() {
  time_ = engine::Random::Range(ValueOf(minimum), ValueOf(maximum));
  StartWait(*this, time_, finishEvent, startTime_, timer_);
}
void RandomWait::OnUpdate() { AdvanceWait(*this, realTime, startTime_, timer_, time_, finishEvent); }

// ---- player preferences -------------------------------------------------------------------

namespace {

// A key that is None and empty is skipped; one that is not None is used even when empty.
bool SkipKey(const Var<FsmString>& key) { return !Given(key) && TextOf(key).empty(); }

// Pairs keys and items by index and calls the function for the pairs whose key is not skipped. The
// shorter list sets the limit: three keys with two items handle two pairs, and the third key is
// ignored. A skipped key does not shift the pairs after it.
template <class V, class Each>
void ForEachKey(const std::vector<Var<FsmString>>& keys, const std::vector<Var<V>>& items, Each each) {
  const std::size_t n = std::min(keys.size(), items.size());
  for (std::size_t i = 0; i < n; ++i)
    if (!SkipKey(keys[i])) each(TextOf(keys[i]), items[i]);
}

// Gives a reset action a list with one key, matching the one item that the Reset methods below put
// in the other list.
std::vector<Var<FsmString>> OneKey() { return {Var<FsmString>(std::string())}; }

}  // namespace

void PlayerPrefsDeleteAll::OnEnter() {
  engine::PlayerPrefs::DeleteAll();
  Finish();
}

void PlayerPrefsDeleteKey::Reset() { key = std::string(); }
void PlayerPrefsDeleteKey::OnEnter() {
  // Stricter than SkipKey: the key must be given and also not be empty, otherwise nothing is
  // deleted.
  if (Given(key) && !TextOf(key).empty()) engine::PlayerPrefs::DeleteKey(TextOf(key));
  Finish();
}

void PlayerPrefsGetFloat::Reset() {
  keys = OneKey();
  variables = {NoneVar<FsmFloat>()};
}
// The variable's current value is passed along as the default, so a preference that was never
// saved leaves the variable unchanged. The integer and string versions work the same way.
void PlayerPrefsGetFloat::OnEnter() {
  ForEachKey(keys, variables, [](const std::string& k, const Var<FsmFloat>& v) {
    const float value = engine::PlayerPrefs::GetFloat(k, ValueOf(v));
    // A None variable has nowhere to keep the result, so the value read is dropped.
    if (Given(v)) v->Value = value;
  });
  Finish();
}

void PlayerPrefsGetInt::Reset() {
  keys = OneKey();
  variables = {NoneVar<FsmInt>()};
}
void PlayerPrefsGetInt::OnEnter() {
  ForEachKey(keys, variables, [](const std::string& k, const Var<FsmInt>& v) {
    const int value = engine::PlayerPrefs::GetInt(k, ValueOf(v));
    if (Given(v)) v->Value = value;
  });
  Finish();
}

void PlayerPrefsGetString::Reset() {
  keys = OneKey();
  variables = {NoneVar<FsmString>()};
}
void PlayerPrefsGetString::OnEnter() {
  ForEachKey(keys, variables, [](const std::string& k, const Var<FsmString>& v) {
    std::string value = engine::PlayerPrefs::GetString(k, TextOf(v));
    // The fetched text is a local string that is not needed afterwards, so it is moved into the
    // variable instead of copied.
    if (Given(v)) v->Value = std::move(value);
  });
  Finish();
}

void PlayerPrefsHasKey::Reset() {
  key = std::string();
  variable = NoneVar<FsmBool>();
  trueEvent.reset();
  falseEvent.reset();
}
void PlayerPrefsHasKey::OnEnter() {
  // The action is marked finished before the event goes out, the same order as in AdvanceWait.
  Finish();
  if (Given(key) && !TextOf(key).empty()) SetResult(variable, engine::PlayerPrefs::HasKey(TextOf(key)));
  SendIfSet(*this, ValueOf(variable) ? trueEvent : falseEvent);
}

void PlayerPrefsSetFloat::Reset() {
  keys = OneKey();
  values = {Var<FsmFloat>(0.0f)};
}
// Writes the value of each paired item under its key. The integer and string versions below differ
// in the type and the setter called.
void PlayerPrefsSetFloat::OnEnter() {
  ForEachKey(keys, values,
             [](const std::string& k, const Var<FsmFloat>& v) { engine::PlayerPrefs::SetFloat(k, ValueOf(v)); });
  Finish();
}

void PlayerPrefsSetInt::Reset() {
  keys = OneKey();
  values = {Var<FsmInt>(0)};
}
void PlayerPrefsSetInt::OnEnter() {
  ForEachKey(keys, values,
             [](const std::string& k, const Var<FsmInt>& v) { engine::PlayerPrefs::SetInt(k, ValueOf(v)); });
  Finish();
}

void PlayerPrefsSetString::Reset() {
  keys = OneKey();
  values = {Var<FsmString>(std::string())};
}
void PlayerPrefsSetString::OnEnter() {
  ForEachKey(keys, values,
             [](const std::string& k, const Var<FsmString>& v) { engine::PlayerPrefs::SetString(k, TextOf(v)); });
  Finish();
}

// ---- mesh ---------------------------------------------------------------------------------

namespace {

// The target's filter mesh; none (with the machine-log error for a missing filter) when
// there is nothing to read.
engine::Ref<engine::Mesh> MeshOf(FsmStateAction& action, const engine::Ref<engine::GameObject>& go) {
  // A missing object yields no mesh silently, while an object without a mesh filter is reported.
  // The message comes again with each call, so with updates running it repeats.
  if (!go) return {};
  const auto filter = go->GetComponent<engine::MeshFilter>();
  if (!filter) {
    action.LogError(texts::kNoMeshFilter);
    return {};
  }
  return filter->mesh();
}

}  // namespace

void GetVertexCount::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  storeCount = NoneVar<FsmInt>();
  everyFrame = false;
}
void GetVertexCount::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void GetVertexCount::OnUpdate() { DoWork(); }
void GetVertexCount::DoWork() {
  const auto mesh = MeshOf(*this, Fsm->GetOwnerDefaultTarget(gameObject.get()));
  // Without a mesh nothing is stored and the variable keeps its earlier count.
  if (mesh) SetResult(storeCount, mesh->vertexCount());
}

void GetVertexPosition::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  vertexIndex = 0;
  // Space 0 is world space, 1 the mesh's own local space.
  space = 0;
  storePosition = NoneVar<FsmVector3>();
  everyFrame = false;
}
void GetVertexPosition::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void GetVertexPosition::OnUpdate() { DoWork(); }
// Looks up the object, the mesh and the index anew on each call, so a changed target or
// vertexIndex takes effect at the next update. If one of them yields nothing usable, the stored
// position stays as it was.
void GetVertexPosition::DoWork() {
  const auto go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  const auto mesh = MeshOf(*this, go);
  // MeshOf returns a mesh only for an existing object, so past this line go can be dereferenced
  // too.
  if (!mesh) return;
  const int index = ValueOf(vertexIndex);
  // Valid indices run from 0 to the vertex count minus 1: a mesh with 24 vertices accepts 0 to 23.
  // The negative test comes first and also keeps the cast to std::size_t below from turning -1
  // into a huge index.
  if (index < 0 || index >= mesh->vertexCount()) return;
  const engine::Vector3 vertex = mesh->vertices()[static_cast<std::size_t>(index)];
  // Mesh vertices are held relative to the object, so local space stores them as they are, and
  // world space applies the object's position, rotation and scale. Another value of space stores
  // nothing.
  if (space == 1) SetResult(storePosition, vertex);
  else if (space == 0) SetResult(storePosition, go->transform()->TransformPoint(vertex));
}

// ---- registration -------------------------------------------------------------------------

void RegisterApplicationActions(engine::rt::TypeRegistry& reg) {
  // Registers the action types with their base, category and parameters. The names are plain
  // strings, so renaming a C++ class or member does not change them, and a new parameter has to be
  // added here as well. Working state such as the waits' timers and the screenshot count is left
  // out. The attributes are built once and shared by the registrations below.
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto application = ActionCategoryAttribute(ActionCategory::Application);
  const auto time = ActionCategoryAttribute(ActionCategory::Time);
  const auto prefs = ActionCategoryAttribute(ActionCategory::PlayerPrefs);
  // The two mesh actions are listed under the miscellaneous category.
  const auto mesh = ActionCategoryAttribute(ActionCategory::Miscellaneous);
  const auto screen = ActionCategoryAttribute(ActionCategory::Screen);
  const auto required = ParamRequiredAttribute();
  // Marks parameters that receive a result, so that the editor treats them as variables to be
  // chosen.
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<ApplicationOpenUrl>(ns, "ApplicationOpenUrl")
      .base<FsmStateAction>()
      .attributes(application)
      .field("webAddress", &ApplicationOpenUrl::webAddress, required);
  reg.type<ApplicationQuit>(ns, "ApplicationQuit").base<FsmStateAction>().attributes(application);
  reg.type<ApplicationRunInBackground>(ns, "ApplicationRunInBackground")
      .base<FsmStateAction>()
      .attributes(application)
      .field("runInBackground", &ApplicationRunInBackground::runInBackground, required);
  reg.type<GetApplicationDataPath>(ns, "GetApplicationDataPath")
      .base<FsmStateAction>()
      .attributes(application)
      .field("storeResult", &GetApplicationDataPath::storeResult, store)
      .field("appendedText", &GetApplicationDataPath::appendedText);
  reg.type<GetPersistentDataPath>(ns, "GetPersistentDataPath")
      .base<FsmStateAction>()
      .attributes(application)
      .field("storeResult", &GetPersistentDataPath::storeResult, store)
      .field("appendedText", &GetPersistentDataPath::appendedText);
  reg.type<GetStreamingAssetsPath>(ns, "GetStreamingAssetsPath")
      .base<FsmStateAction>()
      .attributes(application)
      .field("storeResult", &GetStreamingAssetsPath::storeResult, store)
      .field("appendedText", &GetStreamingAssetsPath::appendedText);
  reg.type<GetCurrentResolution>(ns, "GetCurrentResolution")
      .base<FsmStateAction>()
      .attributes(screen)
      .field("width", &GetCurrentResolution::width, store)
      .field("height", &GetCurrentResolution::height, store)
      .field("refreshRate", &GetCurrentResolution::refreshRate, store)
      .field("resolution", &GetCurrentResolution::resolution, store);
  // The last argument is the local attribute, not the member of the same name. The width action
  // below does the same.
  reg.type<GetScreenHeight>(ns, "GetScreenHeight")
      .base<FsmStateAction>()
      .attributes(screen)
      .field("store", &GetScreenHeight::store, store);
  reg.type<GetScreenWidth>(ns, "GetScreenWidth")
      .base<FsmStateAction>()
      .attributes(screen)
      .field("store", &GetScreenWidth::store, store);
  reg.type<ScreenSetResolution>(ns, "ScreenSetResolution")
      .base<FsmStateAction>()
      .attributes(screen)
      .field("fullScreen", &ScreenSetResolution::fullScreen)
      .field("width", &ScreenSetResolution::width)
      .field("height", &ScreenSetResolution::height)
      .field("preferredRefreshRate", &ScreenSetResolution::preferredRefreshRate)
      .field("resolution", &ScreenSetResolution::resolution);
  reg.type<TakeScreenshot>(ns, "TakeScreenshot")
      .base<FsmStateAction>()
      .attributes(application)
      .field("destination", &TakeScreenshot::destination)
      .field("customPath", &TakeScreenshot::customPath)
      .field("fileName", &TakeScreenshot::fileName, required)
      .field("autoNumber", &TakeScreenshot::autoNumber)
      .field("sizeFactor", &TakeScreenshot::sizeFactor)
      .field("debugLog", &TakeScreenshot::debugLog);

  reg.type<GetSystemDateTime>(ns, "GetSystemDateTime")
      .base<FsmStateAction>()
      .attributes(time)
      .field("storeString", &GetSystemDateTime::storeString, store)
      .field("format", &GetSystemDateTime::format)
      .field("everyFrame", &GetSystemDateTime::everyFrame);
  reg.type<GetTimeInfo>(ns, "GetTimeInfo")
      .base<FsmStateAction>()
      .attributes(time)
      .field("kind", &GetTimeInfo::kind)
      .field("storeValue", &GetTimeInfo::storeValue, store)
      .field("everyFrame", &GetTimeInfo::everyFrame);
  reg.type<PerSecond>(ns, "PerSecond")
      .base<FsmStateAction>()
      .attributes(time)
      .field("floatValue", &PerSecond::floatValue, required)
      .field("storeResult", &PerSecond::storeResult, store)
      .field("everyFrame", &PerSecond::everyFrame);
  reg.type<RandomWait>(ns, "RandomWait")
      .base<FsmStateAction>()
      .attributes(time)
      .field("minimum", &RandomWait::minimum, required)
      .field("maximum", &RandomWait::maximum, required)
      .field("finishEvent", &RandomWait::finishEvent)
      .field("realTime", &RandomWait::realTime);
  reg.type<ScaleTime>(ns, "ScaleTime")
      .base<FsmStateAction>()
      .attributes(time)
      .field("timeScale", &ScaleTime::timeScale, required)
      .field("adjustFixedDeltaTime", &ScaleTime::adjustFixedDeltaTime)
      .field("everyFrame", &ScaleTime::everyFrame);
  reg.type<Wait>(ns, "Wait")
      .base<FsmStateAction>()
      .attributes(time)
      .field("time", &Wait::time, required)
      .field("finishEvent", &Wait::finishEvent)
      .field("realTime", &Wait::realTime);

  reg.type<PlayerPrefsDeleteAll>(ns, "PlayerPrefsDeleteAll").base<FsmStateAction>().attributes(prefs);
  reg.type<PlayerPrefsDeleteKey>(ns, "PlayerPrefsDeleteKey")
      .base<FsmStateAction>()
      .attributes(prefs)
      .field("key", &PlayerPrefsDeleteKey::key);
  reg.type<PlayerPrefsGetFloat>(ns, "PlayerPrefsGetFloat")
      .base<FsmStateAction>()
      .attributes(prefs)
      .field("keys", &PlayerPrefsGetFloat::keys)
      .field("variables", &PlayerPrefsGetFloat::variables, store);
  reg.type<PlayerPrefsGetInt>(ns, "PlayerPrefsGetInt")
      .base<FsmStateAction>()
      .attributes(prefs)
      .field("keys", &PlayerPrefsGetInt::keys)
      .field("variables", &PlayerPrefsGetInt::variables, store);
  reg.type<PlayerPrefsGetString>(ns, "PlayerPrefsGetString")
      .base<FsmStateAction>()
      .attributes(prefs)
      .field("keys", &PlayerPrefsGetString::keys)
      .field("variables", &PlayerPrefsGetString::variables, store);
  reg.type<PlayerPrefsHasKey>(ns, "PlayerPrefsHasKey")
      .base<FsmStateAction>()
      .attributes(prefs)
      .field("key", &PlayerPrefsHasKey::key, required)
      .field("variable", &PlayerPrefsHasKey::variable, store)
      .field("trueEvent", &PlayerPrefsHasKey::trueEvent)
      .field("falseEvent", &PlayerPrefsHasKey::falseEvent);
  // The values of the Set actions are read, not written, so they do not carry the variable hint
  // that the lists of the Get actions have.
  reg.type<PlayerPrefsSetFloat>(ns, "PlayerPrefsSetFloat")
      .base<FsmStateAction>()
      .attributes(prefs)
      .field("keys", &PlayerPrefsSetFloat::keys)
      .field("values", &PlayerPrefsSetFloat::values);
  reg.type<PlayerPrefsSetInt>(ns, "PlayerPrefsSetInt")
      .base<FsmStateAction>()
      .attributes(prefs)
      .field("keys", &PlayerPrefsSetInt::keys)
      .field("values", &PlayerPrefsSetInt::values);
  reg.type<PlayerPrefsSetString>(ns, "PlayerPrefsSetString")
      .base<FsmStateAction>()
      .attributes(prefs)
      .field("keys", &PlayerPrefsSetString::keys)
      .field("values", &PlayerPrefsSetString::values);

  reg.type<GetVertexCount>(ns, "GetVertexCount")
      .base<FsmStateAction>()
      .attributes(mesh)
      .field("gameObject", &GetVertexCount::gameObject, required)
      .field("storeCount", &GetVertexCount::storeCount, store)
      .field("everyFrame", &GetVertexCount::everyFrame);
  reg.type<GetVertexPosition>(ns, "GetVertexPosition")
      .base<FsmStateAction>()
      .attributes(mesh)
      .field("gameObject", &GetVertexPosition::gameObject, required)
      .field("vertexIndex", &GetVertexPosition::vertexIndex, required)
      .field("space", &GetVertexPosition::space)
      .field("storePosition", &GetVertexPosition::storePosition, store)
      .field("everyFrame", &GetVertexPosition::everyFrame);
}

}  // namespace ludomat::actions
