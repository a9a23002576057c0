// ludomat: runs a scene file. Loads the scene (objects, components, machines), runs it
// for a number of frames on the simulated clock and prints the engine log as it goes;
// with --trace also every state change as it happens; with --log the machine log; with
// --watch variables as they change; --send sends events from outside and --input feeds
// an input script; with --screenshot the picture of one frame (the main camera's view,
// the UI canvases, then the GUI) as a PNG file; with --audio the mix of the run's sound as
// a WAV file. `ludomat actions` lists the action classes. The output is the same on every run.
//
//   ludomat run SCENE [--frames N] [--fps F] [--resources DIR] [--trace] [--log]
//                     [--watch NAME]... [--send N:OBJECT[/MACHINE]:EVENT]... [--input FILE]
//                     [--save OUT] [--screenshot FILE [--at N]] [--prefs FILE]
//                     [--save-folder DIR] [--audio FILE] [--pause-at N]... [--strict]
//   ludomat actions [NAME | --markdown]
//   ludomat --help | --version
//
// Exit codes: 0 success, 1 the scene failed to load (or could not be saved, or the
// screenshot could not be taken, or the input file is unreadable or invalid; with
// --frames 0 also any error logged while it loaded, with --strict any warning), 2 bad
// arguments. On exit 1 standard error repeats the error.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ActionReference.h"
#include "app/BuildList.h"
#include "app/ErrorPlace.h"
#include "app/InputFile.h"
#include "app/OutsideSend.h"
#include "app/RunObserver.h"
#include "app/RunnerSetup.h"
#include "app/VariableWatch.h"
#include "core/FsmLog.h"
#include "engine/audio/AudioSystem.h"
#include "core/Fsm.h"
#include "core/FsmHost.h"
#include "core/FsmState.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/player/Player.h"
#include "engine/player/PlayerPrefs.h"
#include "savekit/SK7Settings.h"
#include "engine/player/Time.h"
#include "engine/render/Rasteriser.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "hosting/SceneFile.h"

namespace {

constexpr const char* kVersion = "0.1.0";

constexpr const char* kUsage =
    "Usage: ludomat run SCENE [options]\n"
    "       ludomat actions [NAME | --markdown]\n"
    "       ludomat --help | --version\n"
    "\n"
    "Loads the scene file SCENE, runs it on the simulated clock and prints the engine log.\n"
    "Frames count from 1; frame 0 is the scene's loading.\n"
    "\n"
    "Options:\n"
    "  --frames N       frames to run (default: until the application quits, at most 600);\n"
    "                   0 loads the scene and rebuilds its machines only (a data check)\n"
    "  --strict         a warning while the scene loads (a transition to a missing state,\n"
    "                   an unknown variable...) fails the run with exit code 1, as an error\n"
    "  --fps F          target frame rate (default 60)\n"
    "  --resources DIR  resources folder (default: \"resources\" beside the scene file)\n"
    "  --trace          print every state change as it happens, with its cause, and each\n"
    "                   machine's start, stop, enable and disable:\n"
    "                     [Trace] frame 30: Left/Pinger: Serve -> Hit (FINISHED)\n"
    "  --log            switch the machine log on and print each entry as it is recorded\n"
    "                   (events with their sender, transitions, state entries and exits,\n"
    "                   the actions' messages, warnings and errors):\n"
    "                     [Fsm] frame 30: Left/Pinger: Serve: EVENT: FINISHED (sent by ...)\n"
    "  --watch NAME     print the variable NAME (of any machine, or global) at the start\n"
    "                   and whenever it changed at the end of a frame; repeatable; \"all\"\n"
    "                   watches every variable:\n"
    "                     [Watch] frame 12: Tally/Tally: count = 3\n"
    "  --send N:OBJECT[/MACHINE]:EVENT\n"
    "                   at the start of frame N send EVENT by name to the machine MACHINE\n"
    "                   on the object OBJECT (all its machines without /MACHINE), as\n"
    "                   outside code through the host component; repeatable:\n"
    "                     --send 5:Door:OPEN   --send 5:Door/Lock:UNLOCK\n"
    "  --pause-at N     after frame N the application pauses (OnApplicationPause(true))\n"
    "                   and resumes before frame N + 1; repeatable. A run that ends\n"
    "                   without quitting sends OnApplicationQuit after its last frame\n"
    "  --input FILE     feed the JSON input script FILE (keys, buttons, axes, the mouse,\n"
    "                   touches; see docs/INPUT.md) to the engine's input, frame by frame\n"
    "  --save OUT       write the loaded scene back to OUT in stored form\n"
    "  --screenshot F   write the picture of one frame (scene, UI, GUI) to the file F as PNG\n"
    "  --at N           the frame of the screenshot, from 1 (default: the last frame run)\n"
    "  --audio FILE     write the mix of every sound the run plays to FILE (WAV, 16-bit\n"
    "                   stereo, 44100 Hz), as long as the run's game time\n"
    "  --prefs FILE     the player preferences file (default: PlayerPrefs.json in\n"
    "                   $XDG_DATA_HOME/ludomat/, else in ~/.local/share/ludomat/)\n"
    "  --save-folder DIR  the folder of the save kit's file stores (default: saves/ beside\n"
    "                   the preferences file)\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "\n"
    "ludomat actions lists every action class (full type name, category, description);\n"
    "ludomat actions NAME shows one (full or class name) with its parameters in order:\n"
    "scene-file key, kind, default, whether it can name a variable, tooltip;\n"
    "ludomat actions --markdown prints the reference docs/ACTIONS.md.\n"
    "\n"
    "Exit codes: 0 success, 1 the scene failed to load, the screenshot could not be\n"
    "taken or the input file is unreadable or invalid (with --frames 0: or any error was\n"
    "logged while it loaded; with --strict: or any warning), 2 bad arguments.\n";

// Standard output is buffered and flushed once per frame; standard error is not. A line
// for standard error first flushes what standard output holds, so the two keep their
// order when they go to the same place.
std::FILE* ErrorStream() {
  std::fflush(stdout);
  return stderr;
}

// What one frame (or the load) printed, written out in one go.
void EndOfFrameOutput() { std::fflush(stdout); }

struct Options {
  std::string scene;
  int frames = 600;
  bool framesGiven = false;
  int fps = 60;
  std::string resources;
  std::string save;
  bool trace = false;
  bool log = false;
  std::vector<std::string> watch;
  std::vector<ludomat::app::OutsideSend> sends;
  std::vector<int> pauseAt;
  std::string input;
  std::string screenshot;
  // The frame whose repaint the screenshot shows; 0 for the last frame run.
  int screenshotFrame = 0;
  std::string prefs;
  std::string saveFolder;
  std::string audio;
  bool strict = false;
};

// Counts the errors the engine logs and keeps the first and the last: a data check fails
// on any, and a run that ends with exit 1 repeats its error on standard error.
class ErrorWatch final : public engine::ILogSink {
 public:
  void Write(const engine::LogEntry& entry) override {
    if (entry.type == engine::LogType::Warning && warnings_++ == 0) firstWarning_ = entry.message;
    if (entry.type == engine::LogType::Log || entry.type == engine::LogType::Warning) return;
    if (count_++ == 0) first_ = entry.message;
    last_ = entry.message;
  }
  int count() const { return count_; }
  int warnings() const { return warnings_; }
  const std::string& firstWarning() const { return firstWarning_; }
  const std::string& first() const { return first_; }
  const std::string& last() const { return last_; }

 private:
  int count_ = 0;
  int warnings_ = 0;
  std::string firstWarning_;
  std::string first_;
  std::string last_;
};

const std::shared_ptr<ErrorWatch>& ErrorWatchSink() {
  static const auto watch = std::make_shared<ErrorWatch>();
  return watch;
}

ErrorWatch& Errors() { return *ErrorWatchSink(); }

bool TakeScreenshot(const std::string& path, int frame) {
  const int before = Errors().count();
  if (engine::ScreenCapture::CaptureScreenshot(path)) return true;
  const std::string reason = Errors().count() > before ? ": " + Errors().last() : std::string();
  std::fprintf(ErrorStream(), "ludomat: the screenshot of frame %d could not be written to %s%s\n", frame, path.c_str(),
               reason.c_str());
  return false;
}

int BadArguments(const std::string& message) {
  std::fprintf(ErrorStream(), "ludomat: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

bool ParseInt(std::string_view text, int min, int max, int& out) {
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < min || value > max) return false;
  out = value;
  return true;
}

// Installs the observer for the run and takes it away again, whatever way the run ends.
struct ObserverScope {
  explicit ObserverScope(ludomat::FsmObserver* observer) { ludomat::FsmObserver::Install(observer); }
  ~ObserverScope() { ludomat::FsmObserver::Install(nullptr); }
  ObserverScope(const ObserverScope&) = delete;
  ObserverScope& operator=(const ObserverScope&) = delete;
};

// The preferences file: --prefs, else PlayerPrefs.json in the user's data folder
// ($XDG_DATA_HOME/ludomat/, else ~/.local/share/ludomat/), never beside the scene. Empty
// when there is no such folder: the preferences then live in memory for the run.
std::string PrefsFile(const Options& options) {
  if (!options.prefs.empty()) return options.prefs;
  namespace fs = std::filesystem;
  fs::path folder;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
  if (dataHome != nullptr && *dataHome == '/') folder = fs::path(dataHome) / "ludomat";
  else if (home != nullptr && *home == '/') folder = fs::path(home) / ".local" / "share" / "ludomat";
  else return std::string();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return std::string();
  return (folder / "PlayerPrefs.json").string();
}

// The save kit's folder: --save-folder, else "saves" beside the preferences file.
std::string SaveFolder(const Options& options) {
  if (!options.saveFolder.empty()) return options.saveFolder;
  return (std::filesystem::path(PrefsFile(options)).parent_path() / "saves").string();
}
// Says once where the preferences are kept: when the file is read at the start, else
// when the run wrote it.
class PrefsNotice {
 public:
  explicit PrefsNotice(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    existed_ = !path_.empty() && std::filesystem::exists(path_, ec);
    if (path_.empty()) std::printf("[Prefs] no data folder (neither XDG_DATA_HOME nor HOME): preferences are kept in memory\n");
    else if (existed_) std::printf("[Prefs] preferences read from and written to %s\n", path_.c_str());
  }
  // At the end of the run, however it ends.
  ~PrefsNotice() {
    if (path_.empty() || existed_) return;
    std::error_code ec;
    if (std::filesystem::exists(path_, ec)) std::printf("[Prefs] preferences written to %s\n", path_.c_str());
  }
  PrefsNotice(const PrefsNotice&) = delete;
  PrefsNotice& operator=(const PrefsNotice&) = delete;

 private:
  std::string path_;
  bool existed_ = false;
};

// Installs the scene files (the first scene and its build list, when it has one) and
// requests the first scene. False, with the reason printed, when the list is unusable.
bool StartScenes(const std::string& path) {
  namespace fs = std::filesystem;
  std::string name = ludomat::SceneFile::ReadSceneName(path);
  if (name.empty()) name = fs::path(path).stem().stem().string();
  ludomat::app::BuildList list;
  const std::string listPath = ludomat::app::BuildListPathFor(path);
  std::string error;
  if (fs::exists(listPath) && !ludomat::app::ReadBuildList(listPath, list, error)) {
    std::fprintf(ErrorStream(), "ludomat: %s\n", error.c_str());
    return false;
  }
  ludomat::app::InstallSceneFiles(path, name, list);
  if (list.scenes.empty()) {
    engine::SceneManager::LoadScene(name);
    return true;
  }
  std::error_code ec;
  const fs::path self = fs::weakly_canonical(path, ec);
  for (std::size_t i = 0; i < list.scenes.size(); ++i) {
    if (fs::weakly_canonical(fs::path(list.folder) / list.scenes[i].path, ec) == self) {
      engine::SceneManager::LoadScene(static_cast<int>(i));
      return true;
    }
  }
  std::fprintf(ErrorStream(), "ludomat: %s: the build list does not hold the scene %s\n", listPath.c_str(), path.c_str());
  return false;
}

int Run(const Options& options) {
  std::optional<ludomat::app::InputFile> input;
  if (!options.input.empty()) {
    std::string error;
    input = ludomat::app::InputFile::Load(options.input, error);
    if (!input) {
      std::fprintf(ErrorStream(), "ludomat: %s\n", error.c_str());
      return 1;
    }
  }
  // Lines are flushed once per frame, not one by one (a scene of 10,000 machines logs a
  // line for each while it loads).
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  ludomat::app::SetUpRunner();
  // Engine-log lines name the machine, state and action they come from; repeats of one
  // line in one state visit are held back until the visit ends.
  const auto placedLog = std::make_shared<ludomat::app::PlacedLogSink>(stdout);
  engine::Debug::AddSink(placedLog);
  engine::Debug::AddSink(ErrorWatchSink());
  struct EndRepeatsAtExit {
    ludomat::app::PlacedLogSink& sink;
    ~EndRepeatsAtExit() {
      sink.EndRepeats(true);
      EndOfFrameOutput();
    }
  } endRepeatsAtExit{*placedLog};
  engine::PlayerPrefs::SetStoreFile(PrefsFile(options));
  ludomat::savekit::SK7Platform::SetSaveFolder(SaveFolder(options));
  const std::string prefsFile = PrefsFile(options);
  const PrefsNotice prefsNotice(prefsFile);
  engine::PlayerPrefs::SetStoreFile(prefsFile);
  engine::Application::setTargetFrameRate(options.fps);
  // The host turns the log off when it wakes in the player; --log keeps it on.
  if (options.log) ludomat::FsmLog::SetKeepLoggingOn(true);
  ludomat::app::RunObserver observer(stdout, options.trace, options.log);
  std::optional<ObserverScope> observing;
  if (options.trace || options.log) observing.emplace(&observer);
  if (input) input->QueueAll();

  std::string resources = options.resources;
  if (resources.empty()) {
    const auto beside = std::filesystem::path(options.scene).parent_path() / "resources";
    if (std::filesystem::is_directory(beside)) resources = beside.string();
  }
  if (!resources.empty()) engine::Resources::setRoot(resources);
  // Sounds started while the scene loads are part of the mix.
  if (!options.audio.empty()) engine::AudioSystem::BeginRecording();
  if (!StartScenes(options.scene)) return 1;
  engine::SceneManager::ProcessPendingLoads();
  EndOfFrameOutput();
  if (!ludomat::LastSceneLoadError().empty()) {
    std::fprintf(ErrorStream(), "ludomat: the scene failed to load: %s\n", ludomat::LastSceneLoadError().c_str());
    return 1;
  }
  // The data check: any error while the scene loaded and its machines were rebuilt.
  if (options.frames == 0 && Errors().count() > 0) {
    std::fprintf(ErrorStream(), "ludomat: the scene's data has %d error%s; the first: %s\n", Errors().count(),
                 Errors().count() == 1 ? "" : "s", Errors().first().c_str());
    return 1;
  }
  // --strict: a warning while the scene loaded fails the check too.
  if (options.strict && Errors().warnings() > 0) {
    std::fprintf(ErrorStream(), "ludomat: --strict: the scene's data has %d warning%s; the first: %s\n",
                 Errors().warnings(), Errors().warnings() == 1 ? "" : "s", Errors().firstWarning().c_str());
    return 1;
  }

  if (!options.save.empty()) {
    try {
      ludomat::SceneFile::Save(engine::SceneManager::GetActiveScene(), options.save);
    } catch (const std::exception& e) {
      std::fprintf(ErrorStream(), "ludomat: %s\n", e.what());
      return 1;
    }
  }

  ludomat::app::VariableWatch watch(stdout, options.watch);
  watch.Print(0);
  EndOfFrameOutput();
  for (const std::string& missing : watch.NamesNeverSeen())
    std::fprintf(ErrorStream(), "ludomat: warning: --watch %s: no machine of the scene and no global has a variable of that name\n",
                 missing.c_str());
  int ran = 0;
  // The application's pause (after a frame named by --pause-at, resumed before the next
  // one) and its quit after a run that did not quit on its own.
  bool paused = false;
  auto resume = [&](int frame) {
    if (!paused) return;
    paused = false;
    std::printf("[App] frame %d: the application resumes\n", frame);
    engine::Player::SendApplicationPause(false);
  };
  for (int frame = 1; frame <= options.frames; ++frame) {
    observer.SetFrame(frame);
    resume(frame);
    for (const auto& send : options.sends) {
      if (send.frame != frame || send.Send(stdout)) continue;
      std::fprintf(ErrorStream(), "ludomat: warning: --send at frame %d: no enabled machine matches %s%s%s\n", frame,
                   send.object.c_str(), send.machine.empty() ? "" : "/", send.machine.c_str());
    }
    engine::Player::Step();
    placedLog->EndRepeats(false);
    ran = frame;
    watch.Print(frame);
    if (!engine::Application::isQuitting() &&
        std::find(options.pauseAt.begin(), options.pauseAt.end(), frame) != options.pauseAt.end()) {
      std::printf("[App] frame %d: the application pauses\n", frame);
      engine::Player::SendApplicationPause(true);
      paused = true;
    }
    EndOfFrameOutput();
    if (!options.screenshot.empty() && frame == options.screenshotFrame &&
        !TakeScreenshot(options.screenshot, frame)) {
      return 1;
    }
    if (engine::Application::isQuitting()) break;
  }
  if (ran > 0 && !engine::Application::isQuitting()) {
    resume(ran);
    std::printf("[App] frame %d: the application quits\n", ran);
    engine::Player::SendApplicationQuit();
    engine::Application::MarkQuitting();
    EndOfFrameOutput();
  }
  if (!options.screenshot.empty() && options.screenshotFrame == 0) {
    if (ran == 0) {
      std::fprintf(ErrorStream(), "ludomat: no frame ran, so there is no screenshot\n");
      return 1;
    }
    if (!TakeScreenshot(options.screenshot, ran)) return 1;
  } else if (!options.screenshot.empty() && ran < options.screenshotFrame) {
    std::fprintf(ErrorStream(), "ludomat: the run ended at frame %d, before the screenshot frame %d\n", ran,
                 options.screenshotFrame);
    return 1;
  }
  if (!options.audio.empty()) {
    std::string error;
    if (!engine::AudioSystem::WriteRecording(options.audio, &error)) {
      std::fprintf(ErrorStream(), "ludomat: the sound of the run could not be written to %s: %s\n", options.audio.c_str(),
                   error.c_str());
      return 1;
    }
  }
  return 0;
}

// `ludomat actions [NAME | --markdown]`.
int Actions(const std::vector<std::string_view>& args) {
  if (args.size() > 2) return BadArguments("actions takes at most one name");
  if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  ludomat::app::SetUpRunner();
  const auto actions = ludomat::app::ListActions();
  int code = 0;
  if (args.size() == 1) {
    ludomat::app::PrintActionList(stdout, actions);
  } else if (args[1] == "--markdown") {
    std::fputs(ludomat::app::ActionsMarkdown(actions).c_str(), stdout);
  } else if (!args[1].empty() && args[1].front() == '-') {
    code = BadArguments("unknown option \"" + std::string(args[1]) + "\"");
  } else {
    std::string error;
    if (const auto* action = ludomat::app::FindAction(actions, args[1], error)) ludomat::app::PrintAction(stdout, *action);
    else code = BadArguments(error);
  }
  engine::Engine::Reset();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return BadArguments("no command");
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("ludomat %s\n", kVersion);
    return 0;
  }
  if (args[0] == "actions") return Actions(args);
  if (args[0] != "run") return BadArguments("unknown command \"" + std::string(args[0]) + "\"");
  Options options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--frames") {
      if (!value(v) || !ParseInt(v, 0, 100000000, options.frames)) return BadArguments("--frames needs a count");
      options.framesGiven = true;
    } else if (arg == "--fps") {
      if (!value(v) || !ParseInt(v, 1, 1000, options.fps)) return BadArguments("--fps needs a rate from 1 to 1000");
    } else if (arg == "--resources") {
      if (!value(v) || v.empty()) return BadArguments("--resources needs a folder");
      options.resources = std::string(v);
    } else if (arg == "--save") {
      if (!value(v) || v.empty()) return BadArguments("--save needs a file");
      options.save = std::string(v);
    } else if (arg == "--screenshot") {
      if (!value(v) || v.empty()) return BadArguments("--screenshot needs a file");
      options.screenshot = std::string(v);
    } else if (arg == "--at") {
      if (!value(v) || !ParseInt(v, 1, 100000000, options.screenshotFrame))
        return BadArguments("--at needs a frame number from 1");
    } else if (arg == "--audio") {
      if (!value(v) || v.empty()) return BadArguments("--audio needs a file");
      options.audio = std::string(v);
    } else if (arg == "--save-folder") {
      if (!value(v) || v.empty()) return BadArguments("--save-folder needs a folder");
      options.saveFolder = std::string(v);
    } else if (arg == "--prefs") {
      if (!value(v) || v.empty()) return BadArguments("--prefs needs a file");
      options.prefs = std::string(v);
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--log") {
      options.log = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--watch") {
      if (!value(v) || v.empty() || v.front() == '-') return BadArguments("--watch needs a variable name (or all)");
      options.watch.emplace_back(v);
    } else if (arg == "--send") {
      if (!value(v)) return BadArguments("--send needs N:OBJECT[/MACHINE]:EVENT");
      std::string error;
      auto send = ludomat::app::OutsideSend::Parse(v, error);
      if (!send) return BadArguments(error);
      options.sends.push_back(std::move(*send));
    } else if (arg == "--pause-at") {
      int frame = 0;
      if (!value(v) || !ParseInt(v, 1, 100000000, frame)) return BadArguments("--pause-at needs a frame number from 1");
      options.pauseAt.push_back(frame);
    } else if (arg == "--input") {
      if (!value(v) || v.empty()) return BadArguments("--input needs a file");
      options.input = std::string(v);
    } else if (!arg.empty() && arg.front() == '-') {
      return BadArguments("unknown option \"" + std::string(arg) + "\"");
    } else if (options.scene.empty()) {
      options.scene = std::string(arg);
    } else {
      return BadArguments("more than one scene given");
    }
  }
  if (options.scene.empty()) return BadArguments("no scene file given");
  if (!options.resources.empty() && !std::filesystem::is_directory(options.resources))
    return BadArguments("--resources names no folder: " + options.resources);
  if (options.screenshotFrame != 0 && options.screenshot.empty()) return BadArguments("--at needs --screenshot");
  for (const auto& send : options.sends)
    if (send.frame > options.frames)
      return BadArguments("--send names frame " + std::to_string(send.frame) + ", after the last one (--frames " +
                          std::to_string(options.frames) + ")");
  for (const int frame : options.pauseAt)
    if (frame > options.frames)
      return BadArguments("--pause-at names frame " + std::to_string(frame) + ", after the last one (--frames " +
                          std::to_string(options.frames) + ")");
  if (options.screenshotFrame > options.frames)
    return BadArguments("--at names a frame after the last one (--frames " + std::to_string(options.frames) + ")");
  const int code = Run(options);
  engine::Engine::Reset();  // every object destroyed before the program ends
  return code;
}
