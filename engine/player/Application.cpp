/*
 * The application's settings and requests sit in one process-wide state, made on first use and
 * replaced as a whole by Reset. Opening an address, capturing the screen and quitting only record
 * a request, which other code reads back through the accessors. Default data folders come from a
 * separate temporary root, created when a default path is first asked for. Nothing here locks, so
 * callers must not use it from several threads at once.
 */
#include "engine/player/Application.h"

#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The per-process temporary root; removed when the process exits.
class TempRoot {
 public:
  ~TempRoot() { Remove(); }
  // An empty path_ means no folder exists yet, so the first call creates it and later calls return
  // the same one until Remove.
  const fs::path& Get() {
    if (path_.empty()) {
      std::error_code ec;
      fs::path base = fs::temp_directory_path(ec);
      if (ec) base = "/tmp";
      std::string pattern = (base / "ludomat-XXXXXX").string();
      // mkdtemp overwrites the six X characters in place, so it needs a writable buffer ending in
      // a null character.
      std::vector<char> buf(pattern.begin(), pattern.end());
      buf.push_back('\0');
      if (mkdtemp(buf.data()) != nullptr) {
        path_ = buf.data();
      } else {
        // If no unique folder can be made, a fixed name is used. create_directories below also
        // makes missing parents, so this folder need not exist yet.
        path_ = base / "ludomat";
      }
      fs::create_directories(path_ / "Documents", ec);
      fs::create_directories(path_ / "Caches", ec);
    }
    return path_;
  }
  // Clearing path_ lets the next Get start a new folder. The error code overload keeps a failed
  // deletion from throwing a filesystem error out of the destructor.
  void Remove() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    path_.clear();
  }

 private:
  fs::path path_;
};

// These initial values are also what Reset restores, so a field added here with a default is reset
// without further code.
struct AppState {
  bool isEditor = false;
  RuntimePlatform platform = RuntimePlatform::IPhonePlayer;
  std::string persistentDataPath;
  std::string temporaryCachePath;
  std::string dataPath;
  std::string version = "1.0";
  int targetFrameRate = -1;
  bool runInBackground = false;
  bool focused = true;
  bool quitRequested = false;
  bool quitting = false;
  std::vector<std::string> openedURLs;
  std::vector<Application::ScreenshotRequest> screenshots;
};

AppState& S() {
  static AppState state;
  return state;
}

// Kept apart from AppState because Reset assigns over that, and overwriting a path would not
// delete its folder on disk. A process that ends without running static destructors leaves the
// folder behind.
TempRoot& Temp() {
  static TempRoot root;
  return root;
}

}  // namespace

bool Application::isEditor() { return S().isEditor; }
void Application::setIsEditor(bool value) { S().isEditor = value; }
RuntimePlatform Application::platform() { return S().platform; }
void Application::setPlatform(RuntimePlatform value) { S().platform = value; }
bool Application::isMobilePlatform() {
  auto p = S().platform;
  return p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::Android || p == RuntimePlatform::TizenPlayer;
}

std::string Application::persistentDataPath() {
  // A path that was set wins, and the temporary root is then not touched. Setting an empty path
  // brings the default back.
  if (!S().persistentDataPath.empty()) return S().persistentDataPath;
  return (Temp().Get() / "Documents").string();
}
void Application::setPersistentDataPath(std::string path) { S().persistentDataPath = std::move(path); }

std::string Application::temporaryCachePath() {
  if (!S().temporaryCachePath.empty()) return S().temporaryCachePath;
  return (Temp().Get() / "Caches").string();
}
void Application::setTemporaryCachePath(std::string path) { S().temporaryCachePath = std::move(path); }

std::string Application::dataPath() {
  if (!S().dataPath.empty()) return S().dataPath;
  std::error_code ec;
  // Read at each call, so without a set path the result follows a change of working directory.
  auto cwd = fs::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}
void Application::setDataPath(std::string path) { S().dataPath = std::move(path); }
std::string Application::streamingAssetsPath() { return dataPath() + "/Raw"; }

void Application::OpenURL(std::string_view url) { S().openedURLs.emplace_back(url); }
const std::vector<std::string>& Application::openedURLs() { return S().openedURLs; }

bool Application::CanStreamedLevelBeLoaded(std::string_view levelName) { return SceneManager::CanLoad(levelName); }
bool Application::CanStreamedLevelBeLoaded(int levelIndex) { return SceneManager::CanLoad(levelIndex); }

void Application::CaptureScreenshot(std::string_view path, int superSize) {
  // The default superSize of 0 becomes 1, and 9 becomes 4. The path is copied because the caller's
  // view may not outlive the call.
  S().screenshots.push_back({std::string(path), std::clamp(superSize, 1, kMaxScreenshotSuperSize)});
}

bool Application::hasScreenshotRequests() { return !S().screenshots.empty(); }

std::vector<Application::ScreenshotRequest> Application::TakeScreenshotRequests() {
  std::vector<ScreenshotRequest> taken;
  // The swap empties the pending list, so each request is handed out once.
  taken.swap(S().screenshots);
  return taken;
}

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::setTargetFrameRate(int value) { S().targetFrameRate = value; }
// A target of 45 stays 45, 120 gives 60 and -5 gives 30, while targetFrameRate still returns the
// number that was set.
int Application::effectiveFrameRate() {
  int rate = S().targetFrameRate;
  if (rate <= 0) return 30;
  return rate > 60 ? 60 : rate;
}

std::string Application::version() { return S().version; }
void Application::setVersion(std::string value) { S().version = std::move(value); }
bool Application::runInBackground() { return S().runInBackground; }
void Application::setRunInBackground(bool value) { S().runInBackground = value; }
bool Application::isFocused() { return S().focused; }

// Asking to quit and quitting are separate flags: this one leaves isQuitting false until
// MarkQuitting is called.
void Application::Quit() { S().quitRequested = true; }
bool Application::quitRequested() { return S().quitRequested; }
bool Application::isQuitting() { return S().quitting; }

void Application::SetFocused(bool focused) { S().focused = focused; }
void Application::MarkQuitting() { S().quitting = true; }

void Application::Reset() {
  // This also drops set paths, recorded addresses and untaken screenshot requests. A reference
  // obtained from openedURLs still names the same vector, which is now empty.
  S() = AppState{};
  // A fresh default folder for the next test or run, so no files carry over.
  Temp().Remove();
}

}  // namespace engine
