/*
 * Turns the text of one --send option into its parts and later hands the event to the live
 * machines that match. Parse fills the fields once; Send reads them and looks the machines up
 * afresh among the listed hosts. The frame is only printed here: the caller compares it with the
 * running frame before it calls Send.
 */
#include "app/OutsideSend.h"

#include <vector>

#include "app/RunObserver.h"
#include "core/Fsm.h"
#include "core/FsmHost.h"
#include "engine/scene/GameObject.h"
#include "hosting/LudomatFSM.h"

namespace ludomat::app {

std::optional<OutsideSend> OutsideSend::Parse(std::string_view text, std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = "--send \"" + std::string(text) + "\": " + why + " (the form is N:OBJECT[/MACHINE]:EVENT)";
    return std::nullopt;
  };
  const auto first = text.find(':');
  if (first == std::string_view::npos) return fail("no frame number");
  OutsideSend send;
  const std::string_view frame = text.substr(0, first);
  // At most nine digits pass, so std::stoi cannot go out of range: 999999999 still fits in a
  // 32-bit int.
  if (frame.empty() || frame.size() > 9 || frame.find_first_not_of("0123456789") != std::string_view::npos)
    return fail("the frame is not a number");
  send.frame = std::stoi(std::string(frame));
  if (send.frame < 1) return fail("frames count from 1");
  const auto second = text.find(':', first + 1);
  if (second == std::string_view::npos) return fail("no event");
  std::string_view target = text.substr(first + 1, second - first - 1);
  // For 5:Door/Lock:UNLOCK the target "Door/Lock" splits into Door and Lock. An empty machine name
  // means every machine, so "Door/" is refused instead of widening the send.
  if (const auto slash = target.find('/'); slash != std::string_view::npos) {
    send.machine = std::string(target.substr(slash + 1));
    target = target.substr(0, slash);
    if (send.machine.empty()) return fail("the machine name after '/' is empty");
  }
  send.object = std::string(target);
  if (send.object.empty()) return fail("no object name");
  send.event = std::string(text.substr(second + 1));
  if (send.event.empty()) return fail("no event name");
  return send;
}

bool OutsideSend::Send(std::FILE* out) const {
  // The list may change while events are handled: the matching hosts are taken first.
  std::vector<engine::Ref<FsmHost>> targets;
  for (const auto& host : FsmHost::FsmList()) {
    // The dynamic type is checked here, which is what allows the static_cast in the second loop.
    if (!host.exists() || dynamic_cast<LudomatFSM*>(host.ptr()) == nullptr) continue;
    const Fsm* fsm = host.ptr()->FsmPtr();
    if (fsm == nullptr || host.ptr()->gameObject()->name() != object) continue;
    if (!machine.empty() && fsm->Name != machine) continue;
    targets.push_back(host);
  }
  for (const auto& host : targets) {
    // An event sent earlier in this loop may have destroyed this host.
    if (!host.exists()) continue;
    auto* component = static_cast<LudomatFSM*>(host.ptr());
    std::fprintf(out, "[Send] frame %d: %s: %s\n", frame, MachineKey(*component->FsmPtr()).c_str(), event.c_str());
    component->SendEvent(std::string_view(event));
  }
  return !targets.empty();
}

}  // namespace ludomat::app
