// Fuzz harness over the runner's input-script reader (InputFile::Parse): any bytes. A read
// either fails with an error that names the file and a line, or gives events whose frames
// are in order and whose values are in the ranges the reader promises.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/InputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto file = ludomat::app::InputFile::Parse(bytes, "fuzz.json", error);
  if (!file) {
    if (error.rfind("fuzz.json:", 0) != 0) std::abort();
    return 0;
  }
  int lastFrame = 0;
  for (const engine::InputEvent& e : file->events) {
    if (e.frame < lastFrame || e.frame < 0) std::abort();
    lastFrame = e.frame;
    using Kind = engine::InputEvent::Kind;
    if (e.kind == Kind::MouseButton && (e.button < 0 || e.button > 6)) std::abort();
    if (e.kind == Kind::Touch && (e.fingerId < 0 || e.fingerId > 1000 || e.tapCount < 0)) std::abort();
    if (e.kind == Kind::LocationSetup && e.startFrames < 1) std::abort();
    if (e.kind == Kind::LocationFix && !(std::fabs(e.location.latitude) <= 90.0f)) std::abort();
  }
  return 0;
}
