#pragma once
// The runtime's enumerator (what an engine coroutine is) and IEnumeratorTask, which
// turns a C++20 coroutine into one:
//
//   engine::IEnumeratorTask Blink() {
//     co_yield nullptr;                        // resume next frame
//     co_yield engine::WaitForSeconds(0.5f);   // a yield instruction, by value ...
//     co_yield engine::WaitForSeconds::make(1.0f);  // ... or shared
//     co_yield Other();                        // run a nested routine to its end
//   }
//   StartCoroutine(Blink());
//
// Write routines as member functions or free functions taking their state by value: a
// lambda's captures live in the lambda object, which is gone once the expression that
// created the routine ends.

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/runtime/Object.h"

namespace engine {

class IEnumerator : public rt::Object {
 public:
  // Advances to the next element; false once the sequence has ended.
  virtual bool MoveNext() = 0;
  // The element the last MoveNext reached (for a coroutine: what it yielded).
  virtual std::shared_ptr<rt::Object> Current() const = 0;
  // Not supported by coroutines: throws NotSupportedException.
  virtual void Reset();
};

class IEnumeratorTask {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::shared_ptr<rt::Object> current;
    std::exception_ptr error;

    IEnumeratorTask get_return_object() { return IEnumeratorTask(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(std::nullptr_t) noexcept {
      current.reset();
      return {};
    }
    template <class U>
      requires std::is_convertible_v<U*, rt::Object*>
    std::suspend_always yield_value(std::shared_ptr<U> value) noexcept {
      current = std::move(value);
      return {};
    }
    // A yield instruction (or any runtime object) by value.
    template <class U>
      requires std::is_base_of_v<rt::Object, std::remove_cvref_t<U>>
    std::suspend_always yield_value(U&& value) {
      current = std::make_shared<std::remove_cvref_t<U>>(std::forward<U>(value));
      return {};
    }
    std::suspend_always yield_value(IEnumeratorTask&& nested) {
      current = std::move(nested).enumerator();
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  IEnumeratorTask(IEnumeratorTask&&) noexcept = default;
  IEnumeratorTask& operator=(IEnumeratorTask&&) noexcept = default;

  // The routine as an enumerator; the task is empty afterwards.
  std::shared_ptr<IEnumerator> enumerator() && { return std::move(enumerator_); }
  operator std::shared_ptr<IEnumerator>() && { return std::move(enumerator_); }  // NOLINT

 private:
  explicit IEnumeratorTask(Handle handle);
  std::shared_ptr<IEnumerator> enumerator_;
};

}  // namespace engine
