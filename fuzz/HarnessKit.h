#pragma once
// What the asset harnesses share: the kit with its host installed and the engine log
// recorded rather than printed (the readers' errors are expected here), and the clean-up
// after each input, which keeps the event registry and the log from growing.

#include <memory>

#include "core/FsmEvent.h"
#include "engine/player/Debug.h"
#include "hosting/LudomatFSM.h"

namespace fuzzing {

inline const std::shared_ptr<engine::RecordingLogSink>& HarnessLog() {
  static const std::shared_ptr<engine::RecordingLogSink> sink = engine::Debug::Record();
  return sink;
}

inline void InstallHarnessKit() {
  ludomat::InstallKitModulesWithHost();
  HarnessLog();
}

inline void EndInput() {
  if (ludomat::FsmEvent::EventList().size() > 4096) ludomat::FsmEvent::ResetRegistry();
  HarnessLog()->Clear();
}

}  // namespace fuzzing
