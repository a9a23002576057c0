#pragma once
// The value encryption the writer and reader call for records whose settings say
// encrypt: one block of a record's data, encrypted or decrypted with the settings'
// password and encryption type.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ludomat::savekit {

std::vector<std::uint8_t> SK7EncryptBlock(std::span<const std::uint8_t> plain, const std::string& password,
                                          std::int32_t encryptionType);
std::vector<std::uint8_t> SK7DecryptBlock(std::span<const std::uint8_t> encrypted, const std::string& password,
                                          std::int32_t encryptionType);

}  // namespace ludomat::savekit
