// Value encryption: the cipher against a second, independent OpenSSL path (the provider
// KDF and cipher objects), golden encrypted records, the scrambler, wrong passwords and
// schemes, every collection shape through encryption.

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <map>

#include "savekit/SK7Api.h"
#include "savekit/SK7Cipher.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

// PBKDF2-HMAC-SHA1 through the provider KDF object rather than PKCS5_PBKDF2_HMAC.
Bytes ReferenceDerive(const std::string& password, std::size_t n) {
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "PBKDF2", nullptr);
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  unsigned iterations = 50;
  int noLowerBoundChecks = 1;  // 50 iterations and a 15-byte salt are below the checked minimums
  char digest[] = "SHA1";
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<char*>(password.data()), password.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(PasswordCipher::kSalt.data()),
                                        PasswordCipher::kSalt.size()),
      OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &iterations),
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &noLowerBoundChecks),
      OSSL_PARAM_construct_end()};
  Bytes out(n);
  EXPECT_EQ(EVP_KDF_derive(ctx, out.data(), out.size(), params), 1);
  EVP_KDF_CTX_free(ctx);
  EVP_KDF_free(kdf);
  return out;
}

// AES-128-CBC with PKCS #7 through a fetched cipher, fed in two pieces.
Bytes ReferenceEncrypt(const Bytes& plain, const std::string& password) {
  const Bytes stream = ReferenceDerive(password, 32);
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EXPECT_EQ(EVP_EncryptInit_ex2(ctx, cipher, stream.data(), stream.data() + 16, nullptr), 1);
  Bytes out(plain.size() + 32);
  int total = 0;
  const std::size_t half = plain.size() / 2;
  int n = 0;
  EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), static_cast<int>(half));
  total += n;
  EVP_EncryptUpdate(ctx, out.data() + total, &n, plain.data() + half, static_cast<int>(plain.size() - half));
  total += n;
  EVP_EncryptFinal_ex(ctx, out.data() + total, &n);
  total += n;
  out.resize(static_cast<std::size_t>(total));
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
  return out;
}

class EncryptionTest : public SaveKitTest {};

TEST_F(EncryptionTest, CipherMatchesAnIndependentPath) {
  for (const std::size_t size : {0u, 1u, 15u, 16u, 17u, 100u}) {
    Bytes plain(size);
    for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const auto encrypted = PasswordCipher("s3cret", 0).Encrypt(plain);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(encrypted->size(), 16 * (size / 16 + 1)) << size;
    EXPECT_EQ(Hex(*encrypted), Hex(ReferenceEncrypt(plain, "s3cret"))) << size;
    EXPECT_EQ(Hex(*PasswordCipher("s3cret", 0).Decrypt(*encrypted)), Hex(plain));
  }
  // Key sizes 24 and 32 take the IV after the longer key; unknown codes give nothing.
  const Bytes plain = {1, 2, 3};
  for (const std::int32_t code : {1, 2}) {
    const std::size_t keySize = 16 + 8 * static_cast<std::size_t>(code);
    const Bytes stream = ReferenceDerive("pw", keySize + 16);
    const Bytes key(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(keySize));
    const Bytes iv(stream.begin() + static_cast<std::ptrdiff_t>(keySize), stream.end());
    EXPECT_EQ(Hex(*PasswordCipher("pw", code).Encrypt(plain)), Hex(PasswordCipher::EncryptWithKey(plain, key, iv)));
  }
  EXPECT_FALSE(PasswordCipher("pw", 3).Encrypt(plain));
  EXPECT_FALSE(PasswordCipher("pw", -1).Decrypt(plain));
  EXPECT_THROW(PasswordCipher("", 0).Encrypt(plain), engine::rt::ArgumentException);
}

TEST_F(EncryptionTest, GoldenEncryptedRecord) {
  SK7Api::Save<std::int32_t>(5, "gold.sav?tag=a&encrypt=true&password=open sesame");
  const Bytes block = ReferenceEncrypt({5, 0, 0, 0}, "open sesame");
  ASSERT_EQ(block.size(), 16u);
  // Marker 127, the value's type hash, the block's length and bytes, the terminator.
  const Bytes body = Cat({{0x7F, 0xFF, 0x56, 0x08, 0xA8, 0xE2}, Le32(16), block, {0x7B}});
  const Bytes expected = Cat({{0x7E, 0x01, 0x61}, Le32(static_cast<std::int32_t>(body.size())), body});
  EXPECT_EQ(Hex(FileBytes(InFolder("gold.sav"))), Hex(expected));
  // The salt is part of the format: the bytes are fixed for all time.
  EXPECT_EQ(Hex(block), "1B 40 3D C9 CB 9E 26 B0 58 2A F8 EC 68 F6 57 7C");
  EXPECT_EQ(SK7Api::Load<std::int32_t>("gold.sav?tag=a&password=open sesame"), 5);
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(EncryptionTest, WrongPasswordOrSchemeFails) {
  SK7Api::Save<std::string>("treasure", "w.sav?tag=aes&encrypt=true&password=right");
  SK7Api::Save<std::string>("treasure", "w.sav?tag=xor&encrypt=true&encryptiontype=xor&password=right");
  EXPECT_THROW(SK7Api::Load<std::string>("w.sav?tag=aes&password=wrong"), CryptographicException);
  // The marker does not choose the scheme: a scrambled record read with the cipher fails.
  EXPECT_THROW(SK7Api::Load<std::string>("w.sav?tag=xor&password=right"), CryptographicException);
  EXPECT_EQ(SK7Api::Load<std::string>("w.sav?tag=xor&encryptiontype=xor&password=right"), "treasure");
  EXPECT_EQ(SK7Api::Load<std::string>("w.sav?tag=aes&password=right"), "treasure");
  // A missing password is an error, on save and on load, never a built-in key.
  EXPECT_THROW(SK7Api::Save<std::int32_t>(1, "w.sav?tag=n&encrypt=true"), engine::rt::ArgumentException);
  EXPECT_THROW(SK7Api::Load<std::string>("w.sav?tag=aes"), engine::rt::ArgumentException);
  EXPECT_EQ(SK7Api::Load<std::string>("w.sav?tag=aes&password=right"), "treasure");
}

TEST_F(EncryptionTest, Scrambler) {
  // Code units low byte first; a character beyond the BMP gives two units.
  EXPECT_EQ(Hex(XorScrambler::KeyBytes("A\xC3\xA4\xF0\x9F\x98\x80")), "41 00 E4 00 3D D8 00 DE");
  Bytes data = {0x10, 0x20, 0x30, 0x40, 0x50};
  const Bytes original = data;
  XorScrambler::Apply(data, "ab");  // key bytes 61 00 62 00, restarted per block
  EXPECT_EQ(Hex(data), "71 20 52 40 31");
  XorScrambler::Apply(data, "ab");
  EXPECT_EQ(data, original);
  EXPECT_THROW(XorScrambler::Apply(data, ""), engine::rt::ArgumentException);

  SK7Api::Save<std::int32_t>(0x11223344, "x.sav?tag=a&encrypt=true&encryptiontype=xor&password=k");
  const Bytes body = Cat({{0x79, 0xFF, 0x56, 0x08, 0xA8, 0xE2}, Le32(4), {0x44 ^ 'k', 0x33, 0x22 ^ 'k', 0x11}, {0x7B}});
  EXPECT_EQ(Hex(FileBytes(InFolder("x.sav"))),
            Hex(Cat({{0x7E, 0x01, 0x61}, Le32(static_cast<std::int32_t>(body.size())), body})));
}

TEST_F(EncryptionTest, CollectionsRoundTripEncrypted) {
  for (const char* scheme : {"aes", "xor"}) {
    SCOPED_TRACE(scheme);
    const std::string q = std::string("&encrypt=true&password=pw&encryptiontype=") + scheme;
    const std::map<std::string, std::int32_t> dict = {{"one", 1}, {"two", 2}};
    SK7Api::SaveDictionary(dict, "c.sav?tag=d" + q);
    SK7Api::SaveList<std::string>({"a", "bb", ""}, "c.sav?tag=l" + q);
    SK7Api::SaveArray<float>({1.5f, -2.f}, "c.sav?tag=arr" + q);
    SK7Api::SaveArray2D<std::int32_t>({{2, 2}, {1, 2, 3, 4}}, "c.sav?tag=g" + q);
    const auto loaded = SK7Api::LoadDictionary<std::string, std::int32_t>("c.sav?tag=d" + q);
    EXPECT_EQ(loaded, dict);
    EXPECT_EQ(SK7Api::LoadList<std::string>("c.sav?tag=l" + q), (std::vector<std::string>{"a", "bb", ""}));
    EXPECT_EQ(SK7Api::LoadArray<float>("c.sav?tag=arr" + q), (std::vector<float>{1.5f, -2.f}));
    EXPECT_EQ(SK7Api::LoadArray2D<std::int32_t>("c.sav?tag=g" + q).items, (std::vector<std::int32_t>{1, 2, 3, 4}));
  }
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

}  // namespace
}  // namespace ludomat::savekit::testing
