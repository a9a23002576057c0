#pragma once
// The value encryption the writer and reader call for records whose settings say
// encrypt: one block of a record's data, encrypted or decrypted with the settings'
// password and encryption type (0 the password cipher, any other value the scrambler).
//
// The password cipher is AES-CBC with PKCS #7 padding; key and IV come from one
// PBKDF2-HMAC-SHA1 stream over the password's UTF-8 bytes and a fixed salt. The block
// carries no MAC: a wrong password fails the padding check about 255 times in 256 and
// otherwise yields garbage that the value's read then interprets.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Exceptions.h"

namespace ludomat::savekit {

// A cipher failure: bad padding, a length that is not a whole number of blocks.
class CryptographicException : public engine::rt::Exception {
 public:
  explicit CryptographicException(const std::string& message) : engine::rt::Exception(message) {}
  const char* typeName() const noexcept override { return "CryptographicException"; }
};

class PasswordCipher {
 public:
  static constexpr std::size_t kSaltSize = 15;
  static constexpr std::size_t kIvSize = 16;
  static constexpr std::int32_t kIterations = 50;
  // The program's salt: writer and reader share it, so it never changes.
  static const std::array<std::uint8_t, kSaltSize> kSalt;

  // keySizeCode 0, 1, 2: a 16, 24 or 32 byte key.
  PasswordCipher(std::string password, std::int32_t keySizeCode);

  // Nothing for a key-size code other than 0, 1 or 2. An empty password is an argument
  // error; a bad padding on decryption a CryptographicException.
  std::optional<std::vector<std::uint8_t>> Encrypt(std::span<const std::uint8_t> plain) const;
  std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> encrypted) const;

  static std::vector<std::uint8_t> EncryptWithKey(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                                  std::span<const std::uint8_t> iv);
  static std::vector<std::uint8_t> DecryptWithKey(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                                  std::span<const std::uint8_t> iv);

 private:
  // Key then IV from one derivation; false for an unknown key-size code.
  bool Derive(std::vector<std::uint8_t>& key, std::vector<std::uint8_t>& iv) const;

  std::string password_;
  std::int32_t keySizeCode_;
  std::array<std::uint8_t, kSaltSize> salt_;
};

struct XorScrambler {
  // Scrambles data in place (the same call unscrambles) and returns it. An empty key is
  // an argument error.
  static std::vector<std::uint8_t>& Apply(std::vector<std::uint8_t>& data, std::string_view key);
  // The key's UTF-16 code units, low byte first.
  static std::vector<std::uint8_t> KeyBytes(std::string_view key);
};

std::vector<std::uint8_t> SK7EncryptBlock(std::span<const std::uint8_t> plain, const std::string& password,
                                          std::int32_t encryptionType);
std::vector<std::uint8_t> SK7DecryptBlock(std::span<const std::uint8_t> encrypted, const std::string& password,
                                          std::int32_t encryptionType);

}  // namespace ludomat::savekit
