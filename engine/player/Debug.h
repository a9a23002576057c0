#pragma once
// The engine log: Log, LogWarning, LogError, LogException, each with an optional
// context object, written to every installed sink. Without a sink an entry goes nowhere.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {

class Object;

// The engine's log entry kinds, with the engine's numbers.
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log", "Exception".
const char* LogTypeName(LogType type);

struct LogEntry {
  LogType type = LogType::Log;
  // For an exception entry "<ExceptionType>: <message>", as the engine writes it.
  std::string message;
  Ref<Object> context;
  // Time.frameCount when the entry was written.
  int frame = 0;
};

class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// Keeps every entry, for tests.
class RecordingLogSink : public ILogSink {
 public:
  void Write(const LogEntry& entry) override { entries_.push_back(entry); }
  const std::vector<LogEntry>& entries() const { return entries_; }
  // The messages of the entries of one kind, in order.
  std::vector<std::string> messages(LogType type) const;
  // Every entry as "[Kind] message".
  std::vector<std::string> lines() const;
  std::size_t count(LogType type) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
};

// Writes "[Warning] text" lines to stderr (or the given stream), each flushed at once
// unless `flushEachLine` is false: then the stream's owner flushes it (the runner does
// once per frame).
class ConsoleLogSink : public ILogSink {
 public:
  explicit ConsoleLogSink(std::FILE* stream = nullptr, bool flushEachLine = true)
      : stream_(stream), flushEachLine_(flushEachLine) {}
  void Write(const LogEntry& entry) override;

 private:
  std::FILE* stream_;
  bool flushEachLine_;
};

// A debug line drawn in the scene view (headless: recorded, not rendered).
struct DebugLine {
  Vector3 start;
  Vector3 end;
  Color color;
  // Seconds it stays; 0 for the frame that drew it.
  float duration = 0.0f;
  bool depthTest = true;
  // Time.frameCount when it was drawn.
  int frame = 0;
};

class Debug {
 public:
  static void Log(std::string_view message, const Ref<Object>& context = {});
  static void LogWarning(std::string_view message, const Ref<Object>& context = {});
  static void LogError(std::string_view message, const Ref<Object>& context = {});
  static void LogException(const std::exception& exception, const Ref<Object>& context = {});
  static void LogException(const std::exception_ptr& exception, const Ref<Object>& context = {});
  // Logs "Assertion failed" (or the message) as an Assert entry when the condition is false.
  static void Assert(bool condition, std::string_view message = {}, const Ref<Object>& context = {});
  static void Write(LogType type, std::string_view message, const Ref<Object>& context = {});

  static void AddSink(std::shared_ptr<ILogSink> sink);
  static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
  // Installs a new RecordingLogSink and returns it.
  static std::shared_ptr<RecordingLogSink> Record();

  // The text of an exception entry: "NullReferenceException: message".
  static std::string ExceptionText(const std::exception& exception);

  // Debug lines: recorded per frame. The first line of a new frame drops the lines of
  // earlier frames whose duration has run out (a duration of 0 lasts one frame).
  static void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color::white(),
                       float duration = 0.0f, bool depthTest = true);
  // A line from start to start + direction.
  static void DrawRay(const Vector3& start, const Vector3& direction, const Color& color = Color::white(),
                      float duration = 0.0f, bool depthTest = true);
  // The lines of the last frame that drew any (each tells its frame), with lasting ones.
  static const std::vector<DebugLine>& drawnLines();

  // Removes every sink and the recorded lines.
  static void Reset();
};

}  // namespace engine
