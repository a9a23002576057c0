// ludomat: runs a scene file. Loads the scene (objects, components, machines), runs it
// for a number of frames on the simulated clock and prints the engine log as it goes;
// with --trace also each machine's state changes per frame; with --screenshot the picture
// of one frame's GUI repaint as a PNG file. The output is the same on every run.
//
//   ludomat run SCENE [--frames N] [--fps F] [--resources DIR] [--trace] [--save OUT]
//                     [--screenshot FILE [--at N]]
//   ludomat --help | --version
//
// Exit codes: 0 success, 1 the scene failed to load (or could not be saved, or the
// screenshot could not be taken; with --frames 0 also any error logged while it loaded),
// 2 bad arguments. On exit 1 standard error repeats the error.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/RunnerSetup.h"
#include "core/Fsm.h"
#include "core/FsmHost.h"
#include "core/FsmState.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/player/Player.h"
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
    "       ludomat --help | --version\n"
    "\n"
    "Loads the scene file SCENE, runs it on the simulated clock and prints the engine log.\n"
    "\n"
    "Options:\n"
    "  --frames N       frames to run (default: until the application quits, at most 600);\n"
    "                   0 loads the scene and rebuilds its machines only (a data check)\n"
    "  --fps F          target frame rate (default 60)\n"
    "  --resources DIR  resources folder (default: \"resources\" beside the scene file)\n"
    "  --trace          also print each machine's state changes, frame by frame\n"
    "  --save OUT       write the loaded scene back to OUT in stored form\n"
    "  --screenshot F   write the GUI repaint of one frame to the file F as PNG\n"
    "  --at N           the frame of the screenshot, from 1 (default: the last frame run)\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "\n"
    "Exit codes: 0 success, 1 the scene failed to load or the screenshot could not be\n"
    "taken (with --frames 0: or any error was logged while it loaded), 2 bad arguments.\n";

struct Options {
  std::string scene;
  int frames = 600;
  bool framesGiven = false;
  int fps = 60;
  std::string resources;
  std::string save;
  bool trace = false;
  std::string screenshot;
  // The frame whose repaint the screenshot shows; 0 for the last frame run.
  int screenshotFrame = 0;
};

// Counts the errors the engine logs and keeps the first and the last: a data check fails
// on any, and a run that ends with exit 1 repeats its error on standard error.
class ErrorWatch final : public engine::ILogSink {
 public:
  void Write(const engine::LogEntry& entry) override {
    if (entry.type == engine::LogType::Log || entry.type == engine::LogType::Warning) return;
    if (count_++ == 0) first_ = entry.message;
    last_ = entry.message;
  }
  int count() const { return count_; }
  const std::string& first() const { return first_; }
  const std::string& last() const { return last_; }

 private:
  int count_ = 0;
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
  std::fprintf(stderr, "ludomat: the screenshot of frame %d could not be written to %s%s\n", frame, path.c_str(),
               reason.c_str());
  return false;
}

int BadArguments(const std::string& message) {
  std::fprintf(stderr, "ludomat: %s\n\n%s", message.c_str(), kUsage);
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

// Each machine's active state as last seen; prints the ones that changed.
class StateTrace {
 public:
  void Print(int frame) {
    for (const auto& host : ludomat::FsmHost::FsmList()) {
      if (!host) continue;
      ludomat::Fsm* machine = host.ptr()->FsmPtr();
      if (machine == nullptr) continue;
      const std::string key = host.ptr()->gameObject()->name() + "/" + machine->Name;
      ludomat::FsmState* state = machine->ActiveState.get();
      const std::string now = state != nullptr ? state->Name : std::string("(none)");
      auto [it, added] = last_.try_emplace(host.ptr(), now);
      if (!added && it->second == now) continue;
      const std::string before = added ? std::string("(start)") : it->second;
      it->second = now;
      std::printf("[Trace] frame %d: %s: %s -> %s\n", frame, key.c_str(), before.c_str(), now.c_str());
    }
    std::fflush(stdout);
  }

 private:
  std::map<const void*, std::string> last_;
};

int Run(const Options& options) {
  ludomat::app::SetUpRunner();
  engine::Debug::AddSink(std::make_shared<engine::ConsoleLogSink>(stdout));
  engine::Debug::AddSink(ErrorWatchSink());
  engine::Application::setTargetFrameRate(options.fps);

  std::string resources = options.resources;
  if (resources.empty()) {
    const auto beside = std::filesystem::path(options.scene).parent_path() / "resources";
    if (std::filesystem::is_directory(beside)) resources = beside.string();
  }
  if (!resources.empty()) engine::Resources::setRoot(resources);

  const std::string path = options.scene;
  ludomat::InstallSceneFileLoader([path](const engine::SceneLoadRequest&) { return path; });
  std::string name = ludomat::SceneFile::ReadSceneName(path);
  if (name.empty()) name = std::filesystem::path(path).stem().stem().string();
  engine::SceneManager::LoadScene(name);
  engine::SceneManager::ProcessPendingLoads();
  if (!ludomat::LastSceneLoadError().empty()) {
    std::fprintf(stderr, "ludomat: the scene failed to load: %s\n", ludomat::LastSceneLoadError().c_str());
    return 1;
  }
  // The data check: any error while the scene loaded and its machines were rebuilt.
  if (options.frames == 0 && Errors().count() > 0) {
    std::fprintf(stderr, "ludomat: the scene's data has %d error%s; the first: %s\n", Errors().count(),
                 Errors().count() == 1 ? "" : "s", Errors().first().c_str());
    return 1;
  }

  if (!options.save.empty()) {
    try {
      ludomat::SceneFile::Save(engine::SceneManager::GetActiveScene(), options.save);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ludomat: %s\n", e.what());
      return 1;
    }
  }

  StateTrace trace;
  if (options.trace) trace.Print(0);
  int ran = 0;
  for (int frame = 1; frame <= options.frames; ++frame) {
    engine::Player::Step();
    ran = frame;
    if (options.trace) trace.Print(frame);
    if (!options.screenshot.empty() && frame == options.screenshotFrame &&
        !TakeScreenshot(options.screenshot, frame)) {
      return 1;
    }
    if (engine::Application::isQuitting()) break;
  }
  if (!options.screenshot.empty() && options.screenshotFrame == 0) {
    if (ran == 0) {
      std::fprintf(stderr, "ludomat: no frame ran, so there is no screenshot\n");
      return 1;
    }
    if (!TakeScreenshot(options.screenshot, ran)) return 1;
  } else if (!options.screenshot.empty() && ran < options.screenshotFrame) {
    std::fprintf(stderr, "ludomat: the run ended at frame %d, before the screenshot frame %d\n", ran,
                 options.screenshotFrame);
    return 1;
  }
  return 0;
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
    } else if (arg == "--trace") {
      options.trace = true;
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
  if (options.screenshotFrame > options.frames)
    return BadArguments("--at names a frame after the last one (--frames " + std::to_string(options.frames) + ")");
  const int code = Run(options);
  engine::Engine::Reset();  // every object destroyed before the program ends
  return code;
}
