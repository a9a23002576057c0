/*
 * Writes the sender of an event to the engine log in three lines, machine, state, then action
 * type; a sender that is not set still gives its line, with nothing after the lead-in text.
 */
#include "core/FsmEventData.h"

#include <string>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/CoreTexts.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Type.h"

namespace ludomat {

void FsmEventData::DebugLog() const {
  engine::Debug::Log(std::string(texts::kSentByFsm) + (SentByFsm != nullptr ? SentByFsm->Name : std::string()));
  engine::Debug::Log(std::string(texts::kSentByState) + (SentByState != nullptr ? SentByState->Name : std::string()));
  engine::Debug::Log(std::string(texts::kSentByAction) +
                     (SentByAction != nullptr ? SentByAction->GetType().FullName() : std::string()));
}

}  // namespace ludomat
