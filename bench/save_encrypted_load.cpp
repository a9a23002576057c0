// Loading a store of 10,000 int records at once, encrypted and plain.
//
// - LoadAllRecords/encrypted:1: every record of a file store read by the kit's load-all
//   (one password key derivation per value, then AES-128-CBC on its 16-byte block). Beside
//   it the hand-written reader a game might keep: the whole file read, the records walked
//   by their length fields, each block decrypted with OpenSSL's EVP calls directly
//   (PBKDF2-HMAC-SHA1 for key and IV, then the cipher), the values kept by tag.
// - LoadAllRecords/encrypted:0: the same store written without encryption, against the same
//   hand-written reader without the cipher.
// Figures are per record.

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "engine/player/Application.h"
#include "engine/player/Engine.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Cipher.h"
#include "savekit/SK7Data.h"
#include "savekit/SK7Writer.h"

namespace {

namespace fs = std::filesystem;
using namespace ludomat::savekit;

constexpr int kRecords = 10000;
const std::string kPassword = "a bench password";

std::string Tag(int i) { return "tag" + std::to_string(i); }

// The store's file name, written once per kind.
std::string Store(bool encrypted) {
  static const std::string folder = [] {
    engine::Engine::Reset();
    const std::string path = engine::Application::persistentDataPath();
    fs::create_directories(path);
    return path;
  }();
  const std::string name = encrypted ? "records_aes.sav" : "records_plain.sav";
  if (!fs::exists(folder + "/" + name)) {
    const std::string options = encrypted ? "?encrypt=true&password=" + kPassword : "";
    auto writer = SK7Writer::Create(SK7Settings::CtorPath(name + options));
    for (int i = 0; i < kRecords; ++i) writer->WriteRecord(engine::rt::Box(std::int32_t{i}), Tag(i));
    writer->StoreWithoutMerge();
  }
  return name;
}

std::uint32_t Le32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// One block decrypted by hand: key and IV from one PBKDF2 stream, then AES-128-CBC.
bool Decrypt(const std::string& password, const std::uint8_t* block, int length, std::uint8_t* out, int& outLength) {
  std::uint8_t stream[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), PasswordCipher::kSalt.data(),
                        static_cast<int>(PasswordCipher::kSalt.size()), PasswordCipher::kIterations, EVP_sha1(),
                        sizeof stream, stream) != 1)
    return false;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n = 0;
  int tail = 0;
  const bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, stream, stream + 16) == 1 &&
                  EVP_DecryptUpdate(ctx, out, &n, block, length) == 1 && EVP_DecryptFinal_ex(ctx, out + n, &tail) == 1;
  EVP_CIPHER_CTX_free(ctx);
  outLength = n + tail;
  return ok;
}

// Reads the file and walks its records: tag, body length, then either the 5-byte type
// header and the int, or the encryption marker, the type header, the block's length and
// the block.
std::map<std::string, std::int32_t> HandLoadAll(const std::string& path, const std::string* password) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::map<std::string, std::int32_t> values;
  std::size_t p = 0;
  while (p + 2 < bytes.size() && bytes[p] == 0x7E) {
    const std::size_t length = bytes[p + 1];
    std::string tag(reinterpret_cast<const char*>(&bytes[p + 2]), length);
    const std::size_t body = p + 6 + length;
    const std::uint32_t bodyLength = Le32(&bytes[p + 2 + length]);
    std::int32_t value = 0;
    if (password != nullptr) {
      const int blockLength = static_cast<int>(Le32(&bytes[body + 6]));
      std::uint8_t plain[64];
      int plainLength = 0;
      if (blockLength <= 48 && Decrypt(*password, &bytes[body + 10], blockLength, plain, plainLength) && plainLength >= 4)
        std::memcpy(&value, plain, 4);
    } else {
      std::memcpy(&value, &bytes[body + 5], 4);
    }
    values.emplace(std::move(tag), value);
    p = body + bodyLength;
  }
  return values;
}

void LoadAllRecords(benchmark::State& state) {
  const bool encrypted = state.range(0) != 0;
  const std::string name = Store(encrypted);
  const std::string path = encrypted ? name + "?password=" + kPassword : name;
  const std::string file = SK7Settings::CtorPath(name)->Path.FullPath;
  std::int64_t sum = 0;
  std::size_t count = 0;
  bench::LoopTimer timer;
  for (auto _ : state) {
    const SK7Data data = SK7Api::LoadAll(path);
    count = data.Count();
    sum += data.Load<std::int32_t>(Tag(kRecords - 1));
  }
  const double kit = timer.Stop(state) / kRecords;
  const std::string* password = encrypted ? bench::Opaque(&kPassword) : nullptr;
  std::size_t handCount = 0;
  const double hand = bench::NanosPerCall(
                          [&] {
                            const auto values = HandLoadAll(file, password);
                            handCount = values.size();
                            sum += values.at(Tag(kRecords - 1));
                          },
                          0.5) /
                      kRecords;
  benchmark::DoNotOptimize(sum);
  if (count != kRecords || handCount != kRecords) state.SkipWithError("a load did not find every record");
  if (sum % (kRecords - 1) != 0) state.SkipWithError("a load read a wrong value");
  bench::ReportRatio(state, kit, hand);
}
BENCHMARK(LoadAllRecords)->ArgName("encrypted")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
