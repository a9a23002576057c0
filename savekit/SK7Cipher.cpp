/*
 * Encrypts and decrypts whole blocks of bytes, either with AES in CBC mode under a key derived
 * from a password or by XOR with the password's UTF-16 bytes. SK7EncryptBlock and SK7DecryptBlock
 * choose between the two by encryptionType. The result carries no salt, IV or type, so the reading
 * side must use the same password and type as the writing side.
 */
#include "savekit/SK7Cipher.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "engine/runtime/Text.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

// Feeds the key derivation and is not written with the data; changing a byte gives other keys, and
// data already saved no longer decrypts.
const std::array<std::uint8_t, PasswordCipher::kSaltSize> PasswordCipher::kSalt = {
    0x53, 0x4b, 0x37, 0x9d, 0x21, 0xe4, 0x6a, 0x0f, 0xb3, 0x58, 0xc6, 0x72, 0x1e, 0x85, 0xd9};

namespace {

void RequirePassword(std::string_view password) {
  // For XorScrambler this also prevents a remainder by zero, since an empty key has no bytes to
  // cycle through.
  if (password.empty()) throw engine::rt::ArgumentException(std::string(texts::kNoEncryptionPassword));
}

// The key length in bytes picks the AES variant; null for other lengths, which RunCipher reports
// as a bad key.
const EVP_CIPHER* CipherFor(std::size_t keySize) {
  switch (keySize) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
  }
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// The whole input in one update, then the final block.
std::vector<std::uint8_t> RunCipher(bool encrypt, std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                    std::span<const std::uint8_t> iv) {
  // OpenSSL takes the key and IV as bare pointers without lengths, so both sizes must be checked
  // before the call.
  const EVP_CIPHER* cipher = CipherFor(key.size());
  if (!cipher || iv.size() != PasswordCipher::kIvSize)
    throw engine::rt::ArgumentException(std::string(texts::kBadCipherKey));
  // OpenSSL counts lengths in int; the margin keeps the padded size within that range too.
  if (data.size() > static_cast<std::size_t>(INT_MAX - 32)) throw CryptographicException(std::string(texts::kCipherFailed));
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    throw CryptographicException(std::string(texts::kCipherFailed));
  // Padding adds 1 to 16 bytes when encrypting, so one extra block is enough: 20 bytes in give 16
  // from the update and 16 from the final step, 32 in all.
  std::vector<std::uint8_t> out(data.size() + 16);
  int n = 0;
  int tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, data.data(), static_cast<int>(data.size())) != 1)
    throw CryptographicException(std::string(texts::kCipherFailed));
  // When decrypting, this step checks the padding, so a wrong password or a truncated input
  // usually shows up here.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
    throw CryptographicException(std::string(encrypt ? texts::kCipherFailed : texts::kBadPadding));
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

}  // namespace

PasswordCipher::PasswordCipher(std::string password, std::int32_t keySizeCode)
    : password_(std::move(password)), keySizeCode_(keySizeCode), salt_(kSalt) {}

// False for a size code outside 0 to 2, tested before the password, so Encrypt and Decrypt then
// return nothing even if the password is empty.
bool PasswordCipher::Derive(std::vector<std::uint8_t>& key, std::vector<std::uint8_t>& iv) const {
  if (keySizeCode_ < 0 || keySizeCode_ > 2) return false;
  RequirePassword(password_);
  // Codes 0, 1 and 2 give keys of 16, 24 and 32 bytes. Key and IV are cut from one derived stream:
  // for code 1 the first 24 bytes are the key and the rest the IV.
  const std::size_t keySize = 16 + 8 * static_cast<std::size_t>(keySizeCode_);
  std::vector<std::uint8_t> stream(keySize + kIvSize);
  // The same password, salt, iteration count and hash always give the same stream, which lets a
  // separate object decrypt what this one encrypted.
  if (PKCS5_PBKDF2_HMAC(password_.data(), static_cast<int>(password_.size()), salt_.data(), static_cast<int>(salt_.size()),
                        kIterations, EVP_sha1(), static_cast<int>(stream.size()), stream.data()) != 1)
    throw CryptographicException(std::string(texts::kCipherFailed));
  key.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(keySize));
  iv.assign(stream.begin() + static_cast<std::ptrdiff_t>(keySize), stream.end());
  return true;
}

std::optional<std::vector<std::uint8_t>> PasswordCipher::Encrypt(std::span<const std::uint8_t> plain) const {
  std::vector<std::uint8_t> key, iv;
  if (!Derive(key, iv)) return std::nullopt;
  return EncryptWithKey(plain, key, iv);
}

std::optional<std::vector<std::uint8_t>> PasswordCipher::Decrypt(std::span<const std::uint8_t> encrypted) const {
  std::vector<std::uint8_t> key, iv;
  if (!Derive(key, iv)) return std::nullopt;
  return DecryptWithKey(encrypted, key, iv);
}

std::vector<std::uint8_t> PasswordCipher::EncryptWithKey(std::span<const std::uint8_t> data,
                                                         std::span<const std::uint8_t> key,
                                                         std::span<const std::uint8_t> iv) {
  return RunCipher(true, data, key, iv);
}

std::vector<std::uint8_t> PasswordCipher::DecryptWithKey(std::span<const std::uint8_t> data,
                                                         std::span<const std::uint8_t> key,
                                                         std::span<const std::uint8_t> iv) {
  return RunCipher(false, data, key, iv);
}

std::vector<std::uint8_t> XorScrambler::KeyBytes(std::string_view key) {
  const std::u16string units = engine::rt::ToUtf16(key);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t u : units) {
    // Low byte first, whatever the platform's byte order: "A" gives 0x41, 0x00.
    bytes.push_back(static_cast<std::uint8_t>(u & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return bytes;
}

std::vector<std::uint8_t>& XorScrambler::Apply(std::vector<std::uint8_t>& data, std::string_view key) {
  RequirePassword(key);
  const std::vector<std::uint8_t> k = KeyBytes(key);
  // XOR undoes itself, so the same call scrambles and restores. The key repeats over the data: two
  // ASCII characters give 4 key bytes, so data[5] uses k[1]. The data is changed in place.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] ^= k[i % k.size()];
  return data;
}

std::vector<std::uint8_t> SK7EncryptBlock(std::span<const std::uint8_t> plain, const std::string& password,
                                          std::int32_t encryptionType) {
  if (encryptionType != 0) {
    std::vector<std::uint8_t> data(plain.begin(), plain.end());
    return XorScrambler::Apply(data, password);
  }
  // Size code 0 is in range, so the optional holds a value; another code here would need a check
  // before the dereference.
  return *PasswordCipher(password, 0).Encrypt(plain);
}

std::vector<std::uint8_t> SK7DecryptBlock(std::span<const std::uint8_t> encrypted, const std::string& password,
                                          std::int32_t encryptionType) {
  // Any type but 0 means XOR, which has no padding to check: a wrong password gives wrong bytes
  // and no exception.
  if (encryptionType != 0) {
    std::vector<std::uint8_t> data(encrypted.begin(), encrypted.end());
    return XorScrambler::Apply(data, password);
  }
  return *PasswordCipher(password, 0).Decrypt(encrypted);
}

}  // namespace ludomat::savekit
