#include "savekit/SK7Cipher.h"

#include "engine/runtime/Exceptions.h"

namespace ludomat::savekit {

// Encrypted records are refused until the cipher is built: saving one in the clear
// would be a failure reported as success.
std::vector<std::uint8_t> SK7EncryptBlock(std::span<const std::uint8_t>, const std::string&, std::int32_t) {
  throw engine::rt::NotSupportedException("Stowkeep: value encryption is not available in this build");
}

std::vector<std::uint8_t> SK7DecryptBlock(std::span<const std::uint8_t>, const std::string&, std::int32_t) {
  throw engine::rt::NotSupportedException("Stowkeep: value encryption is not available in this build");
}

}  // namespace ludomat::savekit
