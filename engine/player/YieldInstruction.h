#pragma once
// What a coroutine can yield, besides nothing (resume next frame) and a nested
// enumerator (resume when it has ended). Anything else yielded also means next frame.

#include <functional>
#include <memory>
#include <vector>

#include "engine/player/IEnumerator.h"
#include "engine/runtime/Object.h"

namespace engine {

class MonoBehaviour;

class YieldInstruction : public rt::Object {};

// Resumes after this many seconds of scaled time (checked after Update).
class WaitForSeconds : public YieldInstruction {
 public:
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  static std::shared_ptr<WaitForSeconds> make(float seconds) { return std::make_shared<WaitForSeconds>(seconds); }
  float seconds() const noexcept { return seconds_; }

 private:
  float seconds_;
};

// Resumes after this many seconds of unscaled time.
class WaitForSecondsRealtime : public YieldInstruction {
 public:
  explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
  static std::shared_ptr<WaitForSecondsRealtime> make(float seconds) {
    return std::make_shared<WaitForSecondsRealtime>(seconds);
  }
  float seconds() const noexcept { return seconds_; }

 private:
  float seconds_;
};

// Resumes at the end of the frame, after the GUI.
class WaitForEndOfFrame : public YieldInstruction {};

// Resumes after the next fixed step's FixedUpdate.
class WaitForFixedUpdate : public YieldInstruction {};

// A yield that keeps the coroutine waiting while keepWaiting() is true; checked when
// yielded and then once per frame after Update.
class CustomYieldInstruction : public IEnumerator {
 public:
  virtual bool keepWaiting() const = 0;
  bool MoveNext() override { return keepWaiting(); }
  std::shared_ptr<rt::Object> Current() const override { return nullptr; }
};

class WaitUntil : public CustomYieldInstruction {
 public:
  explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool keepWaiting() const override { return !predicate_(); }

 private:
  std::function<bool()> predicate_;
};

class WaitWhile : public CustomYieldInstruction {
 public:
  explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool keepWaiting() const override { return predicate_(); }

 private:
  std::function<bool()> predicate_;
};

// An operation that completes later (an asynchronous load, a web request). A coroutine
// that yields it resumes after Update of the first later frame in which isDone is true.
class AsyncOperation : public YieldInstruction {
 public:
  virtual bool isDone() const { return done_; }
  virtual float progress() const { return done_ ? 1.0f : progress_; }
  bool allowSceneActivation() const noexcept { return allowSceneActivation_; }
  void setAllowSceneActivation(bool value) noexcept { allowSceneActivation_ = value; }
  int priority() const noexcept { return priority_; }
  void setPriority(int value) noexcept { priority_ = value; }

  // For whoever runs the operation.
  void SetProgress(float value) noexcept { progress_ = value; }
  void SetDone() noexcept { done_ = true; }

 private:
  bool done_ = false;
  bool allowSceneActivation_ = true;
  float progress_ = 0.0f;
  int priority_ = 0;
};

// A started coroutine: what StartCoroutine returns. Yielding it waits until it ends.
class Coroutine : public YieldInstruction {
 public:
  // Ended, stopped or failed.
  bool isDone() const noexcept { return done_; }

 private:
  friend class CoroutineScheduler;

  enum class Wait { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Async, Coroutine };

  MonoBehaviour* owner_ = nullptr;
  std::shared_ptr<IEnumerator> routine_;
  // The routine and the nested enumerators it is waiting on, innermost last.
  std::vector<std::shared_ptr<IEnumerator>> stack_;
  Wait wait_ = Wait::None;
  double due_ = 0;
  unsigned long stamp_ = 0;
  std::shared_ptr<rt::Object> waitingOn_;
  bool done_ = false;
};

}  // namespace engine
