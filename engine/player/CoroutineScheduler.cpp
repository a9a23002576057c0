#include "engine/player/CoroutineScheduler.h"

#include <algorithm>

#include "engine/player/Debug.h"
#include "engine/player/Time.h"
#include "engine/scene/MonoBehaviour.h"

namespace engine {
namespace {

struct SchedulerState {
  std::vector<std::shared_ptr<Coroutine>> running;
  // Counts frames begun; a "next frame" wait made at serial n is due once it exceeds n.
  unsigned long serial = 0;
  int passes = 0;
};

SchedulerState& S() {
  static SchedulerState state;
  return state;
}

// Accumulated sums drift from exact multiples and float delays (0.1f) are not the
// decimal they were written as; a due time within a microsecond counts as reached.
constexpr double kDueTolerance = 1e-6;

double Now() { return Time::timeAsDouble(); }

void Compact() {
  auto& s = S();
  if (s.passes > 0) return;
  s.running.erase(std::remove_if(s.running.begin(), s.running.end(), [](const auto& c) { return c->isDone(); }),
                  s.running.end());
}

}  // namespace

std::shared_ptr<Coroutine> CoroutineScheduler::Start(MonoBehaviour& owner, std::shared_ptr<IEnumerator> routine) {
  if (!routine) return nullptr;
  auto coroutine = std::make_shared<Coroutine>();
  coroutine->owner_ = &owner;
  coroutine->routine_ = routine;
  coroutine->stack_.push_back(std::move(routine));
  S().running.push_back(coroutine);
  Advance(*coroutine);
  return coroutine;
}

void CoroutineScheduler::End(Coroutine& coroutine) {
  if (coroutine.done_) return;
  coroutine.done_ = true;
  coroutine.owner_ = nullptr;
  coroutine.wait_ = Coroutine::Wait::None;
  coroutine.waitingOn_.reset();
  // Frames of suspended routines are destroyed here; a routine that is running right
  // now is kept alive by Advance's own reference until its step returns.
  std::vector<std::shared_ptr<IEnumerator>> stack;
  stack.swap(coroutine.stack_);
  stack.clear();
}

void CoroutineScheduler::ResumeWaitersOf(const Coroutine& coroutine) {
  const auto running = S().running;
  for (const auto& other : running) {
    if (!other->done_ && other->wait_ == Coroutine::Wait::Coroutine && other->waitingOn_.get() == &coroutine)
      Advance(*other);
  }
}

void CoroutineScheduler::Finish(Coroutine& coroutine) {
  if (coroutine.done_) return;
  End(coroutine);
  // Whoever waits on this coroutine resumes now.
  ResumeWaitersOf(coroutine);
  Compact();
}

void CoroutineScheduler::Stop(MonoBehaviour& owner, Coroutine& coroutine) {
  if (coroutine.owner_ == &owner) Finish(coroutine);
}

void CoroutineScheduler::Stop(MonoBehaviour& owner, const IEnumerator& routine) {
  const auto running = S().running;
  for (const auto& c : running)
    if (!c->done_ && c->owner_ == &owner && c->routine_.get() == &routine) Finish(*c);
}

void CoroutineScheduler::StopAll(MonoBehaviour& owner) {
  auto& all = S().running;
  // Cheap when the owner has none, which is the common case on deactivation.
  if (std::none_of(all.begin(), all.end(), [&](const auto& c) { return c->owner_ == &owner; })) return;
  // End all of them first, so that none of the owner's coroutines runs another step
  // because one it waits on was stopped; then waiters elsewhere resume.
  std::vector<std::shared_ptr<Coroutine>> ended;
  for (const auto& c : all)
    if (!c->done_ && c->owner_ == &owner) ended.push_back(c);
  for (const auto& c : ended) End(*c);
  for (const auto& c : ended) ResumeWaitersOf(*c);
  Compact();
}

std::size_t CoroutineScheduler::RunningCount() {
  return static_cast<std::size_t>(
      std::count_if(S().running.begin(), S().running.end(), [](const auto& c) { return !c->isDone(); }));
}

void CoroutineScheduler::Advance(Coroutine& c) {
  using Wait = Coroutine::Wait;
  c.wait_ = Wait::None;
  c.waitingOn_.reset();
  while (!c.done_) {
    if (c.stack_.empty()) {
      Finish(c);
      return;
    }
    std::shared_ptr<IEnumerator> top = c.stack_.back();
    bool more = false;
    try {
      more = top->MoveNext();
    } catch (...) {
      // The routine ends; the engine logs the exception with its behaviour as context.
      Debug::LogException(std::current_exception(), RefTo(c.owner_));
      Finish(c);
      return;
    }
    if (c.done_) return;  // stopped during its own step
    if (!more) {
      c.stack_.pop_back();
      continue;  // the enclosing routine resumes at once
    }
    std::shared_ptr<rt::Object> current = top->Current();
    rt::Object* y = current.get();
    if (y == nullptr) {
      c.wait_ = Wait::NextFrame;
    } else if (auto* seconds = dynamic_cast<WaitForSeconds*>(y)) {
      c.wait_ = Wait::Seconds;
      c.due_ = Now() + seconds->seconds();
    } else if (auto* real = dynamic_cast<WaitForSecondsRealtime*>(y)) {
      c.wait_ = Wait::SecondsRealtime;
      c.due_ = Time::realtimeAsDouble() + real->seconds();
    } else if (dynamic_cast<WaitForEndOfFrame*>(y) != nullptr) {
      c.wait_ = Wait::EndOfFrame;
    } else if (dynamic_cast<WaitForFixedUpdate*>(y) != nullptr) {
      c.wait_ = Wait::FixedUpdate;
    } else if (auto* other = dynamic_cast<Coroutine*>(y)) {
      if (other->done_ || other == &c) continue;
      c.wait_ = Wait::Coroutine;
    } else if (dynamic_cast<AsyncOperation*>(y) != nullptr) {
      c.wait_ = Wait::Async;
    } else if (auto nested = std::dynamic_pointer_cast<IEnumerator>(current)) {
      // Runs inside this coroutine; its first step is taken now.
      c.stack_.push_back(std::move(nested));
      continue;
    } else {
      c.wait_ = Wait::NextFrame;
    }
    c.stamp_ = S().serial;
    c.waitingOn_ = std::move(current);
    return;
  }
}

template <class Ready>
void CoroutineScheduler::RunPass(Ready ready) {
  auto& s = S();
  if (s.running.empty()) return;
  ++s.passes;
  // Coroutines started during the pass are not visited; ones that yield again during the
  // pass wait for the next one.
  const std::size_t n = s.running.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::shared_ptr<Coroutine> c = s.running[i];
    if (!c->done_ && ready(*c)) Advance(*c);
  }
  --s.passes;
  Compact();
}

void CoroutineScheduler::BeginFrame() { ++S().serial; }

void CoroutineScheduler::RunFixedUpdate() {
  RunPass([](const Coroutine& c) { return c.wait_ == Coroutine::Wait::FixedUpdate; });
}

void CoroutineScheduler::RunUpdate() {
  const unsigned long serial = S().serial;
  const double now = Now();
  const double realNow = Time::realtimeAsDouble();
  RunPass([&](const Coroutine& c) {
    if (c.stamp_ >= serial) return false;  // yielded during this frame
    switch (c.wait_) {
      case Coroutine::Wait::NextFrame: return true;
      case Coroutine::Wait::Seconds: return now + kDueTolerance >= c.due_;
      case Coroutine::Wait::SecondsRealtime: return realNow + kDueTolerance >= c.due_;
      case Coroutine::Wait::Async: return static_cast<const AsyncOperation*>(c.waitingOn_.get())->isDone();
      default: return false;
    }
  });
}

void CoroutineScheduler::RunEndOfFrame() {
  RunPass([](const Coroutine& c) { return c.wait_ == Coroutine::Wait::EndOfFrame; });
}

void CoroutineScheduler::Reset() {
  auto& s = S();
  // Destroying coroutine frames can release objects; take the list out first.
  std::vector<std::shared_ptr<Coroutine>> running;
  running.swap(s.running);
  for (auto& c : running) {
    c->done_ = true;
    c->owner_ = nullptr;
    c->waitingOn_.reset();
    c->stack_.clear();
  }
  running.clear();
  s = SchedulerState{};
}

}  // namespace engine
