/*
 * Fans log entries out to the installed sinks and keeps a record of drawn debug lines. The logging
 * calls end in Debug::Write, which stamps the entry with the current frame and hands it to the
 * sinks in the order they were added. Lines live in a second static record, which DrawLine prunes
 * when it is first called in a new frame.
 */
#include "engine/player/Debug.h"

#include <algorithm>
#include <typeinfo>

#include "engine/player/Time.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/ClassName.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {

std::vector<std::shared_ptr<ILogSink>>& Sinks() {
  static std::vector<std::shared_ptr<ILogSink>> sinks;
  return sinks;
}

struct LineRecord {
  // DrawLine grows and shrinks this together with `until`, so one index must mean the same line in
  // both.
  std::vector<DebugLine> lines;
  // Time.time until which each line of `lines` stays (same order).
  std::vector<double> until;
  // Differs from any frame count of zero or more, so the first line after a reset takes the
  // new-frame branch.
  int frame = -1;
};
LineRecord& Lines() {
  static LineRecord record;
  return record;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  // Reached only for a value outside the enumeration, such as one cast from an integer.
  return "Log";
}

std::vector<std::string> RecordingLogSink::messages(LogType type) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.type == type) out.push_back(e.message);
  return out;
}

std::vector<std::string> RecordingLogSink::lines() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(std::string("[") + LogTypeName(e.type) + "] " + e.message);
  return out;
}

std::size_t RecordingLogSink::count(LogType type) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [type](const LogEntry& e) { return e.type == type; }));
}

void ConsoleLogSink::Write(const LogEntry& entry) {
  std::FILE* out = stream_ ? stream_ : stderr;
  std::fprintf(out, "[%s] %s\n", LogTypeName(entry.type), entry.message.c_str());
  // stderr is flushed even when flushEachLine_ is false, whether it came by default or was passed
  // in.
  if (flushEachLine_ || out == stderr) std::fflush(out);
}

void Debug::Write(LogType type, std::string_view message, const Ref<Object>& context) {
  auto& sinks = Sinks();
  // With no sink installed, the message is not even copied into an entry.
  if (sinks.empty()) return;
  LogEntry entry{type, std::string(message), context, Time::frameCount()};
  // A sink may add or remove sinks while it writes: iterate over a snapshot.
  if (sinks.size() == 1) {
    // The local pointer keeps the sink alive if it removes itself during Write, without copying
    // the whole list.
    auto only = sinks.front();
    only->Write(entry);
    return;
  }
  // A sink added during the loop gets only later entries; one removed by an earlier sink still
  // gets this entry.
  auto snapshot = sinks;
  for (const auto& sink : snapshot) sink->Write(entry);
}

void Debug::Log(std::string_view message, const Ref<Object>& context) { Write(LogType::Log, message, context); }
void Debug::LogWarning(std::string_view message, const Ref<Object>& context) {
  Write(LogType::Warning, message, context);
}
void Debug::LogError(std::string_view message, const Ref<Object>& context) {
  Write(LogType::Error, message, context);
}

std::string Debug::ExceptionText(const std::exception& exception) {
  std::string type;
  // Engine exceptions carry their own type name; for others typeid on the reference gives the
  // dynamic type, not std::exception.
  if (const auto* rt = dynamic_cast<const rt::Exception*>(&exception))
    type = rt->typeName();
  else
    type = ClassNameOf(typeid(exception));
  return type + ": " + exception.what();
}

void Debug::LogException(const std::exception& exception, const Ref<Object>& context) {
  Write(LogType::Exception, ExceptionText(exception), context);
}

void Debug::LogException(const std::exception_ptr& exception, const Ref<Object>& context) {
  // Rethrowing a null exception_ptr is undefined behaviour.
  if (!exception) return;
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    LogException(e, context);
  } catch (...) {
    Write(LogType::Exception, "Exception: unknown exception", context);
  }
}

void Debug::Assert(bool condition, std::string_view message, const Ref<Object>& context) {
  if (condition) return;
  Write(LogType::Assert, message.empty() ? std::string_view("Assertion failed") : message, context);
}

void Debug::AddSink(std::shared_ptr<ILogSink> sink) {
  if (sink) Sinks().push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
  auto& sinks = Sinks();
  // Drops every registration of the sink, so one added twice goes completely; an unknown sink
  // changes nothing.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Debug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration, bool depthTest) {
  LineRecord& r = Lines();
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  // Prunes once per frame. A line drawn at time 2.0 with duration 0 ends at 2.0 and goes at the
  // next frame's first draw, even if time stood still; with duration 0.5 it stays until 2.5.
  if (frame != r.frame) {
    // Keeps what still lasts; erasing in place keeps the storage for the next frames.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
      if (r.until[i] <= now) continue;
      // `kept` is never ahead of `i`, so no unread element is overwritten.
      r.lines[kept] = r.lines[i];
      r.until[kept] = r.until[i];
      ++kept;
    }
    r.lines.resize(kept);
    r.until.resize(kept);
    r.frame = frame;
  }
  r.lines.push_back(DebugLine{start, end, color, duration, depthTest, frame});
  // A negative duration counts as 0.
  r.until.push_back(now + (duration > 0.0f ? static_cast<double>(duration) : 0.0));
}

void Debug::DrawRay(const Vector3& start, const Vector3& direction, const Color& color, float duration, bool depthTest) {
  DrawLine(start, start + direction, color, duration, depthTest);
}

// Refers to the live record: a later DrawLine can change it, and reading does not prune.
const std::vector<DebugLine>& Debug::drawnLines() { return Lines().lines; }

std::shared_ptr<RecordingLogSink> Debug::Record() {
  auto sink = std::make_shared<RecordingLogSink>();
  AddSink(sink);
  return sink;
}

void Debug::Reset() {
  Sinks().clear();
  Lines() = LineRecord{};
}

}  // namespace engine
