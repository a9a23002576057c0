#pragma once
// The load-time checks of a scene's machines: mistakes that the runtime answers quietly
// (a transition to a state that does not exist fires nothing, a variable name that the
// machine lacks reads an empty value, a send to a machine name goes to the object's first
// machine) are reported once, when the file loads, as engine-log warnings that name the
// file, the object, the machine and the state. The runtime's behaviour stays as it is.

#include <string>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace ludomat {

class LudomatFSM;

// One host component of the file being loaded; an object without one is listed with no
// host, so that a send to it by machine name is known to find none.
struct LoadedMachine {
  std::string place;  // "<file>: objects[3] \"Name\""
  engine::Ref<engine::GameObject> gameObject;
  LudomatFSM* host = nullptr;
};

// Checks every machine; a machine name is checked against the machines of the file.
void CheckLoadedMachines(const std::vector<LoadedMachine>& machines);

}  // namespace ludomat
