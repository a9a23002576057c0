// Fuzz harness over tween argument tables built from bytes: keys from the tween
// vocabulary (some in other letter cases, so that cleaning meets colliding keys) or made
// up, values of every kind a table holds (numbers of each width, texts, member names,
// vectors, colours, objects, none), an odd count now and then; the pairs go through
// pairing, cleaning and launch, and the tween runs a few frames. Each input ends with a
// table and a running or disposed tween, or with a logged error and nothing launched;
// nothing else escapes, and nothing stays behind for the next input.
//
// Input: a byte choosing how many frames to run, then elements: a tag byte (its low four
// bits the element's kind) followed by that kind's payload bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/player/Player.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"
#include "fuzz/HarnessKit.h"
#include "tween/Kinetra.h"
#include "tween/KinetraRegistry.h"
#include "tween/TweenModule.h"
#include "tween/TweenTexts.h"

namespace {

namespace t = ludomat::tween;
namespace texts = ludomat::tween::texts;
using engine::rt::Box;

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::string_view kKeys[] = {
    texts::kType,       texts::kMethod,     texts::kTime,      texts::kDelay,     texts::kEaseType,
    texts::kLoopType,   texts::kSpace,      texts::kIsLocal,   texts::kRealTime,  texts::kOnStart,
    texts::kOnUpdate,   texts::kOnComplete, texts::kFrom,      texts::kTo,        texts::kPosition,
    texts::kX,          texts::kSpeed,      texts::kPath,      texts::kId,        texts::kTarget,
    texts::kOrientToPath, texts::kLookTarget, texts::kOnStartTarget, texts::kIsChild, texts::kName,
};
const std::string_view kWords[] = {"value", "move", "float", "vector3", "to", "linear", "PINGPONG", "loop",
                                   "easeOutBounce", "World", "Started", "", "color", "rect", "sound"};

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  float number() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  std::string text() {
    std::string s;
    const std::size_t n = byte() % 12;
    for (std::size_t i = 0; i < n && more(); ++i) s.push_back(static_cast<char>(byte()));
    return s;
  }
};

Box Element(Reader& in, const engine::Ref<engine::GameObject>& object) {
  const std::uint8_t tag = in.byte();
  switch (tag & 15) {
    case 0: {
      std::string key(kKeys[in.byte() % std::size(kKeys)]);
      if (tag & 16) key[0] = static_cast<char>(key[0] - 'a' + 'A');
      return Box(key);
    }
    case 1: return Box(in.text());
    case 2: return Box(std::string(kWords[in.byte() % std::size(kWords)]));
    case 3: return Box(static_cast<std::int32_t>(static_cast<std::int8_t>(in.byte())));
    case 4: return Box(static_cast<double>(in.number()));
    case 5: return Box(in.number());
    case 6: return Box((in.byte() & 1) != 0);
    case 7: return Box::From(engine::Vector3(in.number(), in.number(), in.number()));
    case 8: return Box::From(engine::Color(in.number(), in.number(), in.number(), in.number()));
    case 9: return Box::From(object);
    case 10: return Box::From(object->transform());
    case 11: return Box(static_cast<std::int64_t>(in.byte()));
    case 12: return Box::From(std::vector<engine::Vector3>(in.byte() % 4, engine::Vector3(in.number(), 0, 1)));
    default: return Box();
  }
}

std::size_t& BaseObjectCount() {
  static std::size_t count = 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Engine::Reset();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &t::RegisterTweenTypes});
  fuzzing::HarnessLog();
  BaseObjectCount() = engine::ObjectRegistry::Count();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Reader in{data, size};
  const int frames = in.byte() % 6;
  auto object = engine::GameObject::Create("Target");
  // A child, so that tweens over children have one to reach and the clean-up has a
  // hierarchy to take down.
  engine::GameObject::Create("Child")->transform()->SetParent(object->transform());
  std::vector<Box> pairs;
  while (in.more() && pairs.size() < 64) pairs.push_back(Element(in, object));
  const std::size_t errorsBefore = fuzzing::HarnessLog()->count(engine::LogType::Error);
  const t::ArgsPtr table = t::KinetraArgsFromPairs(pairs);
  if (pairs.size() % 2 != 0) {
    Check(table == nullptr);
    Check(fuzzing::HarnessLog()->count(engine::LogType::Error) > errorsBefore);
  }
  if (table) {
    const t::ArgsPtr clean = t::KinetraCleanArgs(table);
    if (!clean) {
      Check(fuzzing::HarnessLog()->count(engine::LogType::Error) > errorsBefore);
    } else {
      for (const auto& e : clean->Entries()) Check(e.value.Kind() != engine::rt::BoxKind::Int32);
      t::Kinetra::KinetraLaunch(object, clean);
      for (int f = 0; f < frames; ++f) engine::Player::Step();
    }
  }
  // The object takes its child and its components (the tweens among them) with it.
  fuzzing::DestroyObjectsAfter(BaseObjectCount());
  Check(engine::ObjectRegistry::Count() == BaseObjectCount());
  t::KinetraRegistry::Clear();
  fuzzing::HarnessLog()->Clear();
  return 0;
}
