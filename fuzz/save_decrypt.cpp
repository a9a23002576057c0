// Fuzz harness over the save kit's value decryption: arbitrary ciphertexts with arbitrary
// passwords. Byte 0 picks the scheme (bit 0: scrambler) and the walk (bit 1: the block as
// the encrypted value of a text record read back through the reader); byte 1 is the
// password's length, then the password, then the ciphertext. Wrong passwords, bad
// padding and garbage plaintexts must fail with the kit's errors, never crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeRegistry.h"
#include "fuzz/HarnessKit.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Cipher.h"
#include "savekit/SK7Reader.h"

namespace {

using namespace ludomat::savekit;

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A record of tag "a" holding a text value's encrypted block.
std::vector<std::uint8_t> TextRecord(const std::vector<std::uint8_t>& block, bool scrambler) {
  std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(scrambler ? 121 : 127), 0xFF, 0xEE, 0xF1, 0xE9, 0xFD};
  PutLe32(body, static_cast<std::uint32_t>(block.size()));
  body.insert(body.end(), block.begin(), block.end());
  body.push_back(0x7B);
  std::vector<std::uint8_t> record = {0x7E, 0x01, 'a'};
  PutLe32(record, static_cast<std::uint32_t>(body.size()));
  record.insert(record.end(), body.begin(), body.end());
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::StartSaveKit();
  if (size < 2) return 0;
  const bool scrambler = (data[0] & 1) != 0;
  const bool asRecord = (data[0] & 2) != 0;
  const std::size_t passwordLength = std::min<std::size_t>(data[1], size - 2);
  const std::string password(reinterpret_cast<const char*>(data + 2), passwordLength);
  const std::vector<std::uint8_t> block(data + 2 + passwordLength, data + size);
  try {
    if (asRecord) {
      auto settings = SK7Settings::CtorLocation(kLocationMemory);
      settings->EncryptionPassword = password;
      settings->EncryptionType = scrambler ? 1 : 0;
      SK7Reader reader(TextRecord(block, scrambler), settings);
      reader.ReadRecord(*engine::rt::TypeRegistry::Instance().Core().String, "a");
    } else {
      SK7DecryptBlock(block, password, scrambler ? 1 : 0);
    }
  } catch (const engine::rt::Exception&) {
    // Bad padding, a missing password, a plaintext that is not a text value.
  }
  fuzzing::HarnessLog()->Clear();
  return 0;
}
