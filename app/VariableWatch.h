#pragma once
// --watch: after the scene loads and at the end of every frame, the runner prints each
// watched variable (of any machine, its sub-machines as "Object/Machine/Sub", or global)
// whose text form changed since it was last seen, and every watched variable the first
// time it is seen.

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ludomat {
class Fsm;
class FsmVariableSet;
}

namespace ludomat::app {

class VariableWatch {
 public:
  // `names` empty or holding "all" watches every variable.
  VariableWatch(std::FILE* out, std::vector<std::string> names);

  bool Active() const noexcept { return all_ || !names_.empty(); }
  // Prints the changes of this frame.
  void Print(int frame);
  // Whether any watched name was seen so far (every name for `all`).
  std::vector<std::string> NamesNeverSeen() const;

 private:
  void PrintMachine(int frame, const Fsm& fsm, const std::string& label, int depth);
  void PrintSet(int frame, const void* owner, const std::string& label, const FsmVariableSet& set);
  bool Watched(const std::string& name) const;

  std::FILE* out_;
  bool all_ = false;
  std::vector<std::string> names_;
  std::vector<bool> seen_;
  std::map<std::pair<const void*, const void*>, std::string> last_;
};

}  // namespace ludomat::app
