#pragma once
// Application-wide facts and requests: platform, editor switch, data folders, frame
// rate, quitting.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's platform numbers.
enum class RuntimePlatform : int {
  OSXEditor = 0,
  OSXPlayer = 1,
  WindowsPlayer = 2,
  OSXWebPlayer = 3,
  OSXDashboardPlayer = 4,
  WindowsWebPlayer = 5,
  WindowsEditor = 7,
  IPhonePlayer = 8,
  PS3 = 9,
  XBOX360 = 10,
  Android = 11,
  LinuxPlayer = 13,
  LinuxEditor = 16,
  WebGLPlayer = 17,
  WSAPlayerX86 = 18,
  WSAPlayerX64 = 19,
  WSAPlayerARM = 20,
  TizenPlayer = 23,
  PSP2 = 24,
  PS4 = 25,
  XboxOne = 27,
  SamsungTVPlayer = 28,
  WiiU = 30,
  tvOS = 31,
};

class Application {
 public:
  // Always true: the stand-in only plays.
  static bool isPlaying() { return true; }
  // False unless a test switches it on.
  static bool isEditor();
  static void setIsEditor(bool value);
  // IPhonePlayer unless changed.
  static RuntimePlatform platform();
  static void setPlatform(RuntimePlatform value);
  static bool isMobilePlatform();
  // Never: the stand-in is a player, not a web player.
  static bool isWebPlayer() { return false; }

  // Writable per-run folder. By default a fresh folder under the system's temporary
  // directory, created on first use ("<tmp>/ludomat-XXXXXX/Documents") and removed at
  // exit; Engine::Reset empties it by starting a new one. A path set here is used as
  // given and never deleted.
  static std::string persistentDataPath();
  static void setPersistentDataPath(std::string path);
  // Per-run cache folder, a sibling of the default persistent folder ("Caches").
  static std::string temporaryCachePath();
  static void setTemporaryCachePath(std::string path);
  // The game's read-only data folder; the working directory unless set.
  static std::string dataPath();
  static void setDataPath(std::string path);
  // The streaming assets folder: "<dataPath>/Raw", as on iOS.
  static std::string streamingAssetsPath();

  // Records the address; it is never opened or handed to a shell or a browser.
  static void OpenURL(std::string_view url);
  // The addresses passed to OpenURL, oldest first.
  static const std::vector<std::string>& openedURLs();

  // Whether the scene manager would accept a load of that scene (see
  // SceneManager::CanLoad).
  static bool CanStreamedLevelBeLoaded(std::string_view levelName);
  static bool CanStreamedLevelBeLoaded(int levelIndex);

  // Asks for a picture of the next rendered frame, `superSize` times the screen size
  // (clamped to 1..kMaxScreenshotSuperSize), written as PNG to `path` after that frame's
  // GUI. A failed write is an error in the log.
  static constexpr int kMaxScreenshotSuperSize = 4;
  static void CaptureScreenshot(std::string_view path, int superSize = 0);
  struct ScreenshotRequest {
    std::string path;
    int superSize = 1;
  };
  // The requests not yet written; the player takes them after the GUI.
  static std::vector<ScreenshotRequest> TakeScreenshotRequests();
  static bool hasScreenshotRequests();

  // -1 (the default) means the platform's default rate, 30 frames per second on iOS.
  static int targetFrameRate();
  static void setTargetFrameRate(int value);
  // The frame rate the player actually runs at: 30 for -1 or 0, capped at the 60 Hz
  // display link.
  static int effectiveFrameRate();

  static std::string unityVersion() { return "5.5.0f3"; }
  static std::string version();
  static void setVersion(std::string value);
  static bool runInBackground();
  static void setRunInBackground(bool value);
  static bool isFocused();

  // Records a quit request. The player delivers OnApplicationQuit at the end of the
  // frame and the runner stops after it.
  static void Quit();
  static bool quitRequested();
  // True once OnApplicationQuit has been delivered.
  static bool isQuitting();

  static void Reset();

  // Player bookkeeping.
  static void SetFocused(bool focused);
  static void MarkQuitting();
};

}  // namespace engine
