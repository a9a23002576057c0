#include "engine/player/Player.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/gui/GUIUtility.h"
#include "engine/player/Application.h"
#include "engine/player/CoroutineScheduler.h"
#include "engine/player/Debug.h"
#include "engine/player/MouseEvents.h"
#include "engine/player/Time.h"
#include "engine/render/Rasteriser.h"
#include "engine/render/RendererVisibility.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
// How many behaviours ahead a message pass asks for the behaviour's object.
constexpr std::size_t kPrefetchAhead = 2;

struct Hook {
  int id;
  PlayerPhase phase;
  // Shared so that a pass can hold it without copying the function (no allocation per
  // frame) while the hook adds hooks and moves the list.
  std::shared_ptr<std::function<void()>> run;
};

// The frame messages a behaviour's class implements, one bit each: a pass of a message
// skips the behaviours whose class leaves it empty without reaching their objects.
enum Message : std::uint8_t {
  kFixedUpdateMessage = 1u << 0,
  kUpdateMessage = 1u << 1,
  kLateUpdateMessage = 1u << 2,
  kOnGUIMessage = 1u << 3,
  kAllMessages = (1u << 4) - 1,
  // Not a message: the behaviour has started (its started_ flag, kept beside the bits).
  kStartedBit = 1u << 7,
};

struct PlayerState {
  std::vector<MonoBehaviour*> live;
  // Per slot of `live`: the messages of the behaviour's class and whether it has started,
  // so that a pass reads the behaviour's object only when it calls it.
  std::vector<std::uint8_t> messages;
  std::size_t holes = 0;
  int iterating = 0;
  std::vector<MonoBehaviour*> startQueue;
  std::vector<Hook> hooks;
  int nextHookId = 1;
  int hookPasses = 0;
  bool inFrame = false;
  bool realTime = false;
  std::chrono::steady_clock::time_point nextFrame{};
};

PlayerState& S() {
  static PlayerState state;
  return state;
}

#if defined(__GNUC__) && !defined(__clang__)
using MessagePmf = void (MonoBehaviour::*)();
using MessageFn = void (*)(MonoBehaviour*);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
// GCC's bound member function extension: the body the behaviour's class runs for the
// message, and, from the member constant alone, MonoBehaviour's own (empty) body.
MessageFn Resolve(MonoBehaviour& b, MessagePmf message) { return reinterpret_cast<MessageFn>(b.*message); }
const MessageFn kBaseBodies[] = {
    reinterpret_cast<MessageFn>(&MonoBehaviour::FixedUpdate), reinterpret_cast<MessageFn>(&MonoBehaviour::Update),
    reinterpret_cast<MessageFn>(&MonoBehaviour::LateUpdate), reinterpret_cast<MessageFn>(&MonoBehaviour::OnGUI)};
#pragma GCC diagnostic pop

std::uint8_t MessagesOf(MonoBehaviour& b) {
  const MessageFn* bases = kBaseBodies;
  static const MessagePmf messages[] = {&MonoBehaviour::FixedUpdate, &MonoBehaviour::Update,
                                        &MonoBehaviour::LateUpdate, &MonoBehaviour::OnGUI};
  std::uint8_t found = 0;
  for (int i = 0; i < 4; ++i) {
    // A body that cannot be told apart counts as implemented.
    if (bases[i] == nullptr || Resolve(b, messages[i]) != bases[i]) found |= static_cast<std::uint8_t>(1u << i);
  }
  return found;
}
#else
std::uint8_t MessagesOf(MonoBehaviour&) { return kAllMessages; }
#endif

// A pass's message: the bit its behaviours must have, and the call.
template <std::uint8_t Bit, class F>
struct MessagePass {
  static constexpr std::uint8_t kBit = Bit;
  F call;
  void operator()(MonoBehaviour& b) const { call(b); }
};
template <std::uint8_t Bit, class F>
MessagePass<Bit, F> Only(F call) {
  return {std::move(call)};
}

}  // namespace

void Player::ReportException(Object* context, const std::exception_ptr& error) noexcept {
  try {
    Debug::LogException(error, RefTo(context));
  } catch (...) {
    // A failing log sink must not take the frame down.
  }
}

// ---- live behaviours ----

void Player::Register(MonoBehaviour& b) {
  auto& s = S();
  if (b.slot_ != kNoSlot) return;
  b.slot_ = s.live.size();
  s.live.push_back(&b);
  s.messages.push_back(static_cast<std::uint8_t>(MessagesOf(b) | (b.started_ ? kStartedBit : 0)));
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    s.startQueue.push_back(&b);
  }
}

namespace {

void CompactLive() {
  auto& s = S();
  if (s.iterating > 0 || s.holes == 0) return;
  std::size_t j = 0;
  for (std::size_t i = 0; i < s.live.size(); ++i) {
    MonoBehaviour* b = s.live[i];
    if (!b) continue;
    s.live[j] = b;
    s.messages[j] = s.messages[i];
    ++j;
  }
  s.live.resize(j);
  s.messages.resize(j);
  s.holes = 0;
}

}  // namespace

void Player::EndLivePass() {
  auto& s = S();
  --s.iterating;
  if (s.iterating == 0 && s.holes > 0) {
    CompactLive();
    for (std::size_t i = 0; i < s.live.size(); ++i) s.live[i]->slot_ = i;
  }
}

void Player::Unregister(MonoBehaviour& b) {
  auto& s = S();
  if (b.startQueued_) {
    std::replace(s.startQueue.begin(), s.startQueue.end(), &b, static_cast<MonoBehaviour*>(nullptr));
    b.startQueued_ = false;
  }
  if (b.slot_ == kNoSlot) return;
  s.live[b.slot_] = nullptr;
  b.slot_ = kNoSlot;
  ++s.holes;
  if (s.iterating == 0 && s.holes * 2 > s.live.size()) {
    CompactLive();
    for (std::size_t i = 0; i < s.live.size(); ++i) s.live[i]->slot_ = i;
  }
}

std::size_t Player::liveBehaviourCount() { return S().live.size() - S().holes; }

template <class F>
void Player::DispatchLive(bool startedOnly, F&& message) {
  auto& s = S();
  ++s.iterating;
  // Behaviours enabled during the pass are appended and not visited by it.
  const std::size_t n = s.live.size();
  for (std::size_t i = 0; i < n; ++i) {
    MonoBehaviour* b = s.live[i];
    if constexpr (requires { std::remove_cvref_t<F>::kBit; }) {
      constexpr std::uint8_t bit = std::remove_cvref_t<F>::kBit;
      // A large scene's behaviours are not in cache: the one called two steps from now is
      // asked for (its first lines: the virtual table pointer and the first fields), so
      // its miss overlaps this call.
      if (i + kPrefetchAhead < n && (s.messages[i + kPrefetchAhead] & bit) != 0)
        if (const auto* next = reinterpret_cast<const char*>(s.live[i + kPrefetchAhead])) {
          __builtin_prefetch(next);
          __builtin_prefetch(next + 64);
          __builtin_prefetch(next + 128);
        }
      if (b == nullptr || (s.messages[i] & bit) == 0 || (startedOnly && (s.messages[i] & kStartedBit) == 0)) continue;
    } else {
      if (b == nullptr || (startedOnly && !b->started_)) continue;
    }
    Call(b, [&] { message(*b); });
  }
  EndLivePass();
}

void Player::RunStarts() {
  auto& queue = S().startQueue;
  // Behaviours enabled by a Start join the queue and start in this same pass.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    MonoBehaviour* b = queue[i];
    if (b == nullptr) continue;
    queue[i] = nullptr;
    b->startQueued_ = false;
    if (b->started_ || !b->isLive()) continue;
    b->started_ = true;
    if (b->slot_ != kNoSlot) S().messages[b->slot_] |= kStartedBit;
    Call(b, [b] { b->Start(); });
  }
  queue.clear();
}

// ---- hooks ----

int Player::AddHook(PlayerPhase phase, std::function<void()> hook) {
  auto& s = S();
  const int id = s.nextHookId++;
  if (!hook) return 0;
  s.hooks.push_back({id, phase, std::make_shared<std::function<void()>>(std::move(hook))});
  return id;
}

bool Player::RemoveHook(int id) {
  auto& s = S();
  for (auto& h : s.hooks) {
    if (h.id == id && h.run) {
      h.run.reset();
      if (s.hookPasses == 0)
        s.hooks.erase(std::remove_if(s.hooks.begin(), s.hooks.end(), [](const Hook& x) { return !x.run; }),
                      s.hooks.end());
      return true;
    }
  }
  return false;
}

void Player::RunHooks(PlayerPhase phase) {
  auto& s = S();
  ++s.hookPasses;
  const std::size_t n = s.hooks.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (s.hooks[i].phase != phase || !s.hooks[i].run) continue;
    std::shared_ptr<std::function<void()>> run = s.hooks[i].run;
    Call(nullptr, *run);
  }
  --s.hookPasses;
  if (s.hookPasses == 0)
    s.hooks.erase(std::remove_if(s.hooks.begin(), s.hooks.end(), [](const Hook& x) { return !x.run; }),
                  s.hooks.end());
}

// ---- messages ----

namespace {
Player::GuiCallFn& GuiCall() {
  static Player::GuiCallFn call = nullptr;
  return call;
}
}  // namespace

void Player::setGuiCall(GuiCallFn call) { GuiCall() = call; }

namespace {
void CallOnGUI(MonoBehaviour& b) {
  if (GuiCall() != nullptr) {
    GuiCall()(b);
    return;
  }
  try {
    b.OnGUI();
  } catch (const ExitGUIException&) {
    // GUIUtility.ExitGUI leaves the behaviour's GUI code for this event; not an error.
  }
}
}  // namespace

// A behaviour whose class has no OnGUI is left out: its GUI pass would draw nothing, use
// no input and record the depth it starts with.
void Player::DispatchOnGUI() { DispatchLive(true, Only<kOnGUIMessage>([](MonoBehaviour& b) { CallOnGUI(b); })); }

void Player::DispatchOnGUI(GuiOrderFn order) {
  auto& s = S();
  ++s.iterating;
  // Slots stay put while iterating (a behaviour that goes leaves a hole), so the pass
  // visits them by slot; behaviours enabled during it are not visited.
  std::vector<std::pair<int, std::size_t>> slots;
  slots.reserve(s.live.size());
  for (std::size_t i = 0; i < s.live.size(); ++i)
    if ((s.messages[i] & (kOnGUIMessage | kStartedBit)) == (kOnGUIMessage | kStartedBit) && s.live[i] != nullptr)
      slots.emplace_back(order(*s.live[i]), i);
  std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, slot] : slots) {
    MonoBehaviour* b = s.live[slot];
    if (b == nullptr || !b->started_) continue;
    Call(b, [b] { CallOnGUI(*b); });
  }
  EndLivePass();
}

void Player::SendApplicationFocus(bool hasFocus) {
  Application::SetFocused(hasFocus);
  DispatchLive(false, [hasFocus](MonoBehaviour& b) { b.OnApplicationFocus(hasFocus); });
}

void Player::SendApplicationPause(bool paused) {
  DispatchLive(false, [paused](MonoBehaviour& b) { b.OnApplicationPause(paused); });
}

void Player::SendApplicationQuit() {
  DispatchLive(false, [](MonoBehaviour& b) { b.OnApplicationQuit(); });
}

void Player::SendLevelWasLoaded(int level) {
  DispatchLive(false, [level](MonoBehaviour& b) { b.OnLevelWasLoaded(level); });
}

// ---- the frame ----

double Player::frameInterval() { return 1.0 / Application::effectiveFrameRate(); }
bool Player::inFrame() { return S().inFrame; }
void Player::setRealTime(bool value) {
  S().realTime = value;
  S().nextFrame = {};
}
bool Player::realTime() { return S().realTime; }

void Player::Step() {
  auto& s = S();
  if (s.inFrame) {
    Debug::LogError("Player::Step was called during a frame; the call is ignored.");
    return;
  }
  s.inFrame = true;
  struct EndFrame {
    ~EndFrame() { S().inFrame = false; }
  } endFrame;

  const double interval = frameInterval();
  Time::BeginFrame(interval);
  CoroutineScheduler::BeginFrame();
  SceneManager::ProcessPendingLoads();
  RunStarts();

  while (Time::BeginFixedStep()) {
    DispatchLive(true, Only<kFixedUpdateMessage>([](MonoBehaviour& b) { b.FixedUpdate(); }));
    RunHooks(PlayerPhase::FixedStep);
    CoroutineScheduler::RunFixedUpdate();
  }
  Time::EndFixedSteps();

  // The mouse messages of the frame, before Update.
  Call(nullptr, [] { MouseEvents::SendEvents(); });

  DispatchLive(true, Only<kUpdateMessage>([](MonoBehaviour& b) { b.Update(); }));
  CoroutineScheduler::RunUpdate();
  RunHooks(PlayerPhase::Animation);
  DispatchLive(true, Only<kLateUpdateMessage>([](MonoBehaviour& b) { b.LateUpdate(); }));
  // Where the engine renders: the cameras cull the renderers, OnBecameVisible/Invisible.
  Call(nullptr, [] { RendererVisibility::Update(); });

  const bool guiHooked = std::any_of(s.hooks.begin(), s.hooks.end(),
                                     [](const Hook& h) { return h.phase == PlayerPhase::Gui && h.run; });
  if (guiHooked)
    RunHooks(PlayerPhase::Gui);
  else
    DispatchOnGUI();
  // Screenshots asked for show this frame's repaint.
  if (Application::hasScreenshotRequests())
    for (const auto& shot : Application::TakeScreenshotRequests())
      ScreenCapture::CaptureScreenshot(shot.path, shot.superSize);

  CoroutineScheduler::RunEndOfFrame();
  ObjectRegistry::ProcessPendingDestroys(Time::timeAsDouble());
  if (Application::quitRequested() && !Application::isQuitting()) {
    SendApplicationQuit();
    Application::MarkQuitting();
  }
  ObjectRegistry::ReleaseGraveyard();
  Time::EndFrame();

  if (s.realTime) {
    using clock = std::chrono::steady_clock;
    const auto now = clock::now();
    const auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval));
    if (s.nextFrame == clock::time_point{} || s.nextFrame + step < now) s.nextFrame = now;
    s.nextFrame += step;
    std::this_thread::sleep_until(s.nextFrame);
  }
}

int Player::Run(int frames) {
  int run = 0;
  for (; run < frames; ++run) {
    if (Application::isQuitting()) break;
    Step();
  }
  return run;
}

void Player::Reset() {
  auto& s = S();
  for (MonoBehaviour* b : s.live) {
    if (b) b->slot_ = kNoSlot;
  }
  for (MonoBehaviour* b : s.startQueue) {
    if (b) b->startQueued_ = false;
  }
  s = PlayerState{};
}

}  // namespace engine
