// Fuzz harness over the network variable stream (NetworkSyncVariables over a BitStream):
// any bytes. The first byte chooses which variables of a set are synced (one bit per
// kind); the rest is the stream read into the set. Reading either fills the synced
// variables or raises the stream error, never reading past the end; what was read
// writes out as a stream that reads back and writes out the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "hosting/KitModule.h"
#include "hosting/LudomatFSMNetwork.h"

namespace {

using namespace ludomat;  // NOLINT: the kit's variable classes

template <class V>
std::shared_ptr<V> Synced(const char* name, bool synced) {
  auto variable = std::make_shared<V>(name);
  variable->NetworkSync = synced;
  return variable;
}

// Two of each synced kind, so that order matters, and one that is never synced.
FsmVariableSet MakeSet(std::uint8_t kinds) {
  auto on = [&](int bit) { return (kinds >> bit & 1) != 0; };
  FsmVariableSet set;
  set.StringVariables = {Synced<FsmString>("s1", on(0)), Synced<FsmString>("quiet", false),
                         Synced<FsmString>("s2", on(0))};
  set.BoolVariables = {Synced<FsmBool>("b1", on(1)), Synced<FsmBool>("b2", on(1))};
  set.FloatVariables = {Synced<FsmFloat>("f1", on(2)), Synced<FsmFloat>("f2", on(2))};
  set.IntVariables = {Synced<FsmInt>("i1", on(3)), Synced<FsmInt>("i2", on(3))};
  set.QuaternionVariables = {Synced<FsmQuaternion>("q", on(4))};
  set.Vector3Variables = {Synced<FsmVector3>("v3", on(5))};
  set.ColorVariables = {Synced<FsmColor>("c", on(6))};
  set.Vector2Variables = {Synced<FsmVector2>("v2", on(7))};
  return set;
}

std::vector<std::uint8_t> Written(FsmVariableSet& set) {
  BitStream out;
  NetworkSyncVariables(out, set);
  return out.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallKitModules();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FsmVariableSet set = MakeSet(data[0]);
  BitStream in(std::vector<std::uint8_t>(data + 1, data + size));
  try {
    NetworkSyncVariables(in, set);
  } catch (const BitStreamError&) {
    return 0;
  }
  const std::vector<std::uint8_t> first = Written(set);
  FsmVariableSet other = MakeSet(data[0]);
  BitStream back(first);
  NetworkSyncVariables(back, other);
  if (back.remaining() != 0 || Written(other) != first) std::abort();
  return 0;
}
