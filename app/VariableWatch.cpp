/*
 * Prints variables of machines and globals when their text differs from the text last printed.
 * Print walks every listed host, its sub-machines and then the globals, and PrintSet compares each
 * variable with the text stored in last_. The constructor fixes the watched names, and seen_
 * records which of them have turned up.
 */
#include "app/VariableWatch.h"

#include <algorithm>

#include "app/RunObserver.h"
#include "app/RunnerTexts.h"
#include "core/Fsm.h"
#include "core/FsmHost.h"
#include "core/FsmVariableSet.h"
#include "core/NamedVariable.h"

namespace ludomat::app {

VariableWatch::VariableWatch(std::FILE* out, std::vector<std::string> names) : out_(out) {
  for (auto& name : names) {
    // "all" sets the flag but is not kept as a name. Names given beside it are kept, without
    // duplicates, so NamesNeverSeen can still report them.
    if (name == "all") all_ = true;
    else if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(std::move(name));
  }
  seen_.assign(names_.size(), false);
}

bool VariableWatch::Watched(const std::string& name) const {
  return all_ || std::find(names_.begin(), names_.end(), name) != names_.end();
}

void VariableWatch::Print(int frame) {
  if (!Active()) return;
  for (const auto& host : FsmHost::FsmList()) {
    if (!host.exists()) continue;
    const Fsm* fsm = host.ptr()->FsmPtr();
    if (fsm == nullptr) continue;
    PrintMachine(frame, *fsm, MachineKey(*fsm), 0);
  }
  if (const FsmVariableSet* globals = FsmVariableSet::GetGlobalVariables())
    PrintSet(frame, nullptr, texts::kGlobalsOwner, *globals);
}

// A machine's variables, then its sub-machines' as "<object>/<machine>/<sub>" (nested
// ones a level further each).
void VariableWatch::PrintMachine(int frame, const Fsm& fsm, const std::string& label, int depth) {
  if (fsm.Variables) PrintSet(frame, &fsm, label, *fsm.Variables);
  // Machines down to depth 8 are printed, nine levels in all; the limit also ends the recursion
  // should the lists form a loop.
  if (depth >= 8) return;
  for (const auto& sub : fsm.SubFsmList)
    if (sub) PrintMachine(frame, *sub, label + "/" + sub->Name, depth + 1);
}

void VariableWatch::PrintSet(int frame, const void* owner, const std::string& label, const FsmVariableSet& set) {
  for (const auto& variable : set.GetAllNamedVariables()) {
    if (!variable || !Watched(variable->Name)) continue;
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == variable->Name) seen_[i] = true;
    std::string text = variable->ToString();
    // A first sighting is inserted and printed. After that, texts 3, 3, 4 print only the 4. The
    // owner is part of the key, null for globals.
    auto [it, added] = last_.try_emplace({owner, variable.get()}, text);
    if (!added) {
      if (it->second == text) continue;
      it->second = text;
    }
    std::fprintf(out_, "[Watch] frame %d: %s: %s = %s\n", frame, label.c_str(), variable->Name.c_str(), text.c_str());
  }
}

// Meaningful only after a Print, since before it every name counts as unseen.
std::vector<std::string> VariableWatch::NamesNeverSeen() const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (!seen_[i]) names.push_back(names_[i]);
  return names;
}

}  // namespace ludomat::app
