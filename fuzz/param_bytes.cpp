// Fuzz harness over the byte decoders of stored parameters (FsmByteConvert): any bytes,
// any position, any size. A decoder either returns a value or raises the checked-read
// error; it never reads outside the bytes. What it returns packs back into the bytes it
// was read from.
//
// Input: one byte choosing the decoder, a 32-bit little-endian position, a 32-bit
// little-endian size, then the byte data the decoder reads.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "fuzz/HarnessKit.h"
#include "hosting/FsmByteConvert.h"
#include "hosting/KitModule.h"

namespace {

using ludomat::FsmByteConvert;
using Bytes = FsmByteConvert::Bytes;
using Span = FsmByteConvert::ByteSpan;

std::int32_t Word(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// The bytes a successful read came from.
Span Slice(Span bytes, std::int32_t position, std::size_t size) {
  return bytes.subspan(static_cast<std::size_t>(position), size);
}

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSame(const Bytes& packed, Span original) {
  Check(packed.size() == original.size() && std::equal(packed.begin(), packed.end(), original.begin()));
}

ludomat::Fsm& Machine() {
  static const std::shared_ptr<ludomat::Fsm> fsm = [] {
    auto machine = std::make_shared<ludomat::Fsm>();
    machine->DataVersion = 1;
    machine->Variables->FloatVariables.push_back(std::make_shared<ludomat::FsmFloat>("speed"));
    machine->Variables->IntVariables.push_back(std::make_shared<ludomat::FsmInt>("count"));
    return machine;
  }();
  return *fsm;
}

// A version-1 variable read with no name packs back into its value and flag bytes.
template <class V>
void CheckVariable(const std::shared_ptr<V>& variable, Bytes (*pack)(const V*), Span bytes, std::int32_t position,
                   std::int32_t size, std::size_t valueSize) {
  Check(variable != nullptr);
  if (!variable->Name.empty()) return;  // the machine's variable of a stored name
  const Span form = Slice(bytes, position, static_cast<std::size_t>(size));
  const Bytes packed = pack(variable.get());
  Check(packed.size() == valueSize + 1);
  if (valueSize == 1)  // a bool: any non-zero byte was true
    Check(packed[0] == (form[0] != 0 ? 1 : 0));
  else
    Check(std::equal(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(valueSize), form.begin()));
  Check(packed[valueSize] == (form[valueSize] != 0 ? 1 : 0));
}

void Decode(std::uint8_t op, Span b, std::int32_t p, std::int32_t n) {
  using C = FsmByteConvert;
  const ludomat::Fsm* fsm = &Machine();
  switch (op % 21) {
    // Each read first: it checks the range the slice then takes.
    case 0: { const auto v = C::ReadFloat(b, p); CheckSame(C::FloatBytes(v), Slice(b, p, 4)); break; }
    case 1: { const auto v = C::ReadInt(b, p); CheckSame(C::IntBytes(v), Slice(b, p, 4)); break; }
    case 2: { const bool v = C::ReadBool(b, p); Check(v == (Slice(b, p, 1)[0] != 0)); break; }
    case 3: { const auto v = C::ReadColor(b, p); CheckSame(C::ColorBytes(v), Slice(b, p, 16)); break; }
    case 4: { const auto v = C::ReadVector2(b, p); CheckSame(C::Vector2Bytes(v), Slice(b, p, 8)); break; }
    case 5: { const auto v = C::ReadVector3(b, p); CheckSame(C::Vector3Bytes(v), Slice(b, p, 12)); break; }
    case 6: { const auto v = C::ReadVector4(b, p); CheckSame(C::Vector4Bytes(v), Slice(b, p, 16)); break; }
    case 7: { const auto v = C::ReadRect(b, p); CheckSame(C::RectBytes(v), Slice(b, p, 16)); break; }
    case 8: { const auto v = C::ReadQuaternion(b, p); CheckSame(C::QuaternionBytes(v), Slice(b, p, 16)); break; }
    case 9: {
      const std::string text = C::ReadText(b, p, n);
      if (n == 0) {
        Check(text.empty());
        break;
      }
      // Valid UTF-8 reads as itself; anything else reads as valid UTF-8.
      const Span raw = Slice(b, p, static_cast<std::size_t>(n));
      const std::string_view original(reinterpret_cast<const char*>(raw.data()), raw.size());
      Check(engine::rt::SanitizeUtf8(text) == text);
      if (engine::rt::SanitizeUtf8(original) == original) CheckSame(C::TextBytes(text), raw);
      break;
    }
    case 10: {
      const std::string text = C::ReadAllText(b);
      Check(engine::rt::SanitizeUtf8(text) == text);
      break;
    }
    case 11: CheckVariable(C::UnpackFsmFloat(fsm, b, p, n), &C::PackFsmFloat, b, p, n, 4); break;
    case 12: CheckVariable(C::UnpackFsmInt(fsm, b, p, n), &C::PackFsmInt, b, p, n, 4); break;
    case 13: CheckVariable(C::UnpackFsmBool(fsm, b, p, n), &C::PackFsmBool, b, p, n, 1); break;
    case 14: CheckVariable(C::UnpackFsmVector2(fsm, b, p, n), &C::PackFsmVector2, b, p, n, 8); break;
    case 15: CheckVariable(C::UnpackFsmVector3(fsm, b, p, n), &C::PackFsmVector3, b, p, n, 12); break;
    case 16: CheckVariable(C::UnpackFsmColor(fsm, b, p, n), &C::PackFsmColor, b, p, n, 16); break;
    case 17: CheckVariable(C::UnpackFsmRect(fsm, b, p, n), &C::PackFsmRect, b, p, n, 16); break;
    case 18: CheckVariable(C::UnpackFsmQuaternion(fsm, b, p, n), &C::PackFsmQuaternion, b, p, n, 16); break;
    case 19: {
      const auto fsmEvent = C::UnpackFsmEvent(b, p, n);
      Check((fsmEvent == nullptr) == C::ReadText(b, p, n).empty());
      break;
    }
    default: {
      // Every decoder at every position of the data (the first 8), with the given size.
      const auto end = static_cast<std::int32_t>(std::min<std::size_t>(b.size(), 8));
      for (std::int32_t at = 0; at <= end; ++at)
        for (std::uint8_t each = 0; each < 20; ++each) {
          try {
            Decode(each, b, at, n);
          } catch (const engine::rt::ArgumentOutOfRangeException&) {
          }
        }
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ludomat::InstallKitModules();
  fuzzing::MarkBaseEvents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  const std::uint8_t op = data[0];
  const std::int32_t position = Word(data + 1);
  const std::int32_t length = Word(data + 5);
  const Span bytes(data + 9, size - 9);
  try {
    Decode(op, bytes, position, length);
  } catch (const engine::rt::ArgumentOutOfRangeException&) {
    // The checked read refused a position or size outside the bytes.
  }
  // Names read as events are registered: forget them before the next input.
  fuzzing::ForgetNewEvents();
  return 0;
}
