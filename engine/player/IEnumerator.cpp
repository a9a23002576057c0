/*
 * Wraps a C++20 coroutine handle as an IEnumerator: the task's constructor gives the handle to a
 * shared TaskEnumerator, and the coroutine frame is destroyed with the last reference to it.
 */
#include "engine/player/IEnumerator.h"

#include "engine/runtime/Exceptions.h"

namespace engine {
namespace {

// Owns the coroutine frame; each MoveNext resumes it up to its next co_yield.
class TaskEnumerator final : public IEnumerator {
 public:
  explicit TaskEnumerator(IEnumeratorTask::Handle handle) : handle_(handle) {}
  ~TaskEnumerator() override {
    if (handle_) handle_.destroy();
  }
  // A copy would destroy the same frame twice.
  TaskEnumerator(const TaskEnumerator&) = delete;
  TaskEnumerator& operator=(const TaskEnumerator&) = delete;

  bool MoveNext() override {
    // Resuming a finished coroutine is undefined behaviour.
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    auto& promise = handle_.promise();
    if (promise.error) {
      // Taken out of the promise so it is thrown once; the routine is done by then, and later
      // calls return false.
      std::exception_ptr error = std::exchange(promise.error, nullptr);
      promise.current.reset();
      std::rethrow_exception(error);
    }
    if (handle_.done()) {
      promise.current.reset();
      return false;
    }
    return true;
  }

  std::shared_ptr<rt::Object> Current() const override {
    return handle_ ? handle_.promise().current : std::shared_ptr<rt::Object>();
  }

 private:
  IEnumeratorTask::Handle handle_;
};

}  // namespace

void IEnumerator::Reset() { throw rt::NotSupportedException("Specified method is not supported."); }

IEnumeratorTask::IEnumeratorTask(Handle handle) : enumerator_(std::make_shared<TaskEnumerator>(handle)) {}

}  // namespace engine
