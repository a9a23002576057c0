/*
 * Builds one line of text per call and hands it to the engine log, while a failed assertion is
 * reported by exception instead.
 */
#include "core/FsmDebugUtil.h"

#include <string>

#include "core/Fsm.h"
#include "core/CoreTexts.h"
#include "engine/player/Debug.h"
#include "engine/player/Time.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "engine/scene/GameObject.h"

namespace ludomat {
namespace {

// The separator is part of the prefix: frame 120 gives 120 and the separator, no frame number
// gives nothing at all.
std::string FramePrefix(bool frameCount) {
  return frameCount ? engine::rt::FormatInt32(engine::Time::frameCount()) + texts::kDebugSeparator : std::string();
}

}  // namespace

void FsmDebugUtil::Log(const Fsm& fsm, std::string_view text, bool frameCount) {
  std::string out = FramePrefix(frameCount);
  out += text;
  const auto& gameObject = fsm.GetGameObject();
  // The name is read through this reference, hence the test; the machine's name is left out along
  // with it.
  if (gameObject.exists()) {
    out += texts::kDebugSeparator;
    out += gameObject->name();
    out += texts::kDebugSeparator;
    out += fsm.Name;
  }
  engine::Debug::Log(out);
}

void FsmDebugUtil::Log(const engine::Ref<engine::Object>& object, std::string_view text) {
  engine::Debug::Log(object->name() + texts::kDebugSeparator + std::string(text));
}

void FsmDebugUtil::Log(std::string_view text, bool frameCount) { engine::Debug::Log(FramePrefix(frameCount) + std::string(text)); }

void DebugAssert::Assert(bool condition) {
  if (!condition) throw engine::rt::Exception(texts::kAssertFailed);
}

}  // namespace ludomat
