/*
 * Builds form posts for a web script, runs them as coroutines and turns the answers into error
 * state, bytes or records. A starter wraps a closure that builds address and form; RunTransfer
 * calls it in the routine's first step, yields the request to the engine, then parses the answer
 * and sets done. The result methods read from the stored request, so they are meant for use after
 * that. Settings supply the address, the credentials and the tag, and are also used to write and
 * read records. The MD5 code at the top serves the password field.
 */
#include "savekit/SK7Web.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <functional>

#include "engine/player/Debug.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7WebTexts.h"
#include "savekit/SK7Writer.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

namespace web = texts::web;

// --- MD5 (RFC 1321) -----------------------------------------------------------------------

namespace {

// Left-rotation counts for the 64 steps, four per round in a repeating cycle. Their order is tied
// to the step index in Md5Block.
constexpr std::uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The additive constants of the 64 steps, as fixed by the standard; a single changed digit alters
// the digests.
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Needs n from 1 to 31, since a shift by 32 is undefined; the table's counts run from 4 to 23.
std::uint32_t Rotate(std::uint32_t x, std::uint32_t n) { return (x << n) | (x >> (32 - n)); }

// Folds one 64-byte block into the running state. The caller must pass blocks in message order,
// because each result is the starting state of the next.
void Md5Block(std::uint32_t state[4], const std::uint8_t* block) {
  std::uint32_t m[16];
  // Words are assembled low byte first, whatever the byte order of the machine: bytes 01 02 03 04
  // give 0x04030201. The casts come before the shifts so that the top byte is not shifted into the
  // sign of an int.
  for (int i = 0; i < 16; ++i)
    m[i] = static_cast<std::uint32_t>(block[i * 4]) | (static_cast<std::uint32_t>(block[i * 4 + 1]) << 8) |
           (static_cast<std::uint32_t>(block[i * 4 + 2]) << 16) | (static_cast<std::uint32_t>(block[i * 4 + 3]) << 24);
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (std::uint32_t i = 0; i < 64; ++i) {
    // f is the round's mixing function and g the index of the message word it takes. The four
    // rounds visit the same 16 words in different orders: step 16 takes word (5*16+1)%16 = 1, step
    // 17 word 6.
    std::uint32_t f = 0, g = 0;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // The registers move round by one place. The old d is kept because d is overwritten before a
    // receives it.
    const std::uint32_t next = d;
    d = c;
    c = b;
    // Here b and a still hold their old values, as b has only been copied to c. Moving this line
    // below the assignment to a would change the digest.
    b = b + Rotate(a + f + kSine[i] + m[g], kShift[i]);
    a = next;
  }
  // The block's result is added to the earlier state, modulo 2^32, rather than replacing it.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

std::array<std::uint8_t, 16> Md5Digest::Compute(std::span<const std::uint8_t> bytes) {
  std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  // Rounds down to full blocks: 130 bytes give 128, which leaves 2 for the tail.
  std::size_t whole = bytes.size() / 64 * 64;
  for (std::size_t i = 0; i < whole; i += 64) Md5Block(state, bytes.data() + i);
  // The tail, a 1 bit, zeros and the bit length (little-endian) in one or two blocks.
  std::uint8_t tail[128] = {};
  const std::size_t rest = bytes.size() - whole;
  // The guard keeps memcpy from being called with the null pointer an empty span may have.
  if (rest > 0) std::memcpy(tail, bytes.data() + whole, rest);
  tail[rest] = 0x80;
  // The marker byte and the 8 length bytes must fit behind the rest: 55 + 1 + 8 is exactly 64,
  // while a rest of 56 needs a second block.
  const std::size_t tailLength = rest < 56 ? 64 : 128;
  const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
  // The length counts the whole message in bits, not just the tail. For 3 bytes it is 24, so the
  // first length byte is 0x18 and the other seven are 0.
  for (int i = 0; i < 8; ++i) tail[tailLength - 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  for (std::size_t i = 0; i < tailLength; i += 64) Md5Block(state, tail + i);
  std::array<std::uint8_t, 16> digest{};
  // State words are emitted low byte first, so digest[5] is bits 8 to 15 of state[1].
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<std::uint8_t>(state[i / 4] >> (8 * (i % 4)));
  return digest;
}

std::string Md5Digest::Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : Compute(bytes)) {
    // High half first: 0xAF becomes "AF".
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::string Md5Digest::HexOfUtf8(std::string_view text) {
  // The bytes are hashed as they stand, without conversion or terminator, so the caller must
  // supply UTF-8.
  return Hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// --- construction and forms ----------------------------------------------------------------

SK7WebPtr SK7Web::Create(std::string_view url) {
  auto web = std::make_shared<SK7Web>();
  web->settings = SK7Settings::CtorPath(url);
  return web;
}

SK7WebPtr SK7Web::CreateWithSettings(std::string_view url, const SK7Settings& settings) {
  auto web = std::make_shared<SK7Web>();
  // The clone gives this object settings of its own; parsing the URL cannot affect other users of
  // the original.
  web->settings = settings.ClonePath(url);
  return web;
}

// Lower-cases the digest because Hex gives capitals, and a script that compares digests as text
// would see a different string.
std::string SK7Web::HashPassword(std::string_view password) {
  std::string digest = Md5Digest::HexOfUtf8(password);
  digest.erase(std::remove(digest.begin(), digest.end(), '-'), digest.end());
  for (char& c : digest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return digest;
}

// Fields common to all the operations; the other form builders add the mode and whatever else it
// needs. Settings are read at the moment of the call, which for the starters is the routine's
// first step.
engine::WWWForm SK7Web::BaseForm() const {
  engine::WWWForm form;
  form.AddField(web::kFileField, settings->WebFilename);
  form.AddField(web::kTagField, settings->Path.Tag);
  form.AddField(web::kUserField, settings->WebUsername);
  // A password marked as hashed is sent exactly as stored, including its letter case. Hashing it
  // again would give the digest of a digest.
  form.AddField(web::kPasswordField, passwordHashed ? settings->WebPassword : HashPassword(settings->WebPassword));
  return form;
}

engine::WWWForm SK7Web::UploadForm(std::span<const std::uint8_t> bytes) const {
  engine::WWWForm form = BaseForm();
  form.AddField(web::kModeField, web::kModeUpload);
  form.AddBinaryData(web::kDataField, bytes);
  return form;
}

// For operations that can concern one record or the whole file: the type field tells the script
// which, depending on whether the path has a tag.
engine::WWWForm SK7Web::TypedForm(std::string_view mode) const {
  engine::WWWForm form = BaseForm();
  form.AddField(web::kModeField, mode);
  form.AddField(web::kTypeField, settings->Path.HasTag() ? web::kTypeTag : web::kTypeFile);
  return form;
}

engine::WWWForm SK7Web::ModeForm() const {
  engine::WWWForm form = BaseForm();
  form.AddField(web::kModeField, web::kModeList);
  return form;
}

// Filters the query piece by piece and keeps the order of what remains. With s a password
// parameter, "a?x=1&&s=2&y=3" becomes "a?x=1&y=3": the empty piece goes too. An address without
// "?" is returned unchanged.
std::string SK7Web::WithoutSecrets(std::string_view url) {
  const std::size_t question = url.find('?');
  if (question == std::string_view::npos) return std::string(url);
  std::string kept;
  std::string_view rest = url.substr(question + 1);
  while (true) {
    const std::size_t amp = rest.find('&');
    // Without a further "&", amp is npos and substr takes all that is left, so the last piece is
    // handled before the loop ends.
    const std::string_view piece = rest.substr(0, amp);
    // A piece without "=" counts as a name as a whole, so a bare parameter name is matched as
    // well.
    std::string name(piece.substr(0, piece.find('=')));
    // Lower-casing makes the match ignore the case used in the address; the names in the table
    // must be lower case for it to work.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool secret = false;
    for (const auto& p : texts::kParameterNames)
      if (p.name == name && (p.number == 4 || p.number == 6)) secret = true;
    if (!secret && !piece.empty()) {
      // The separator depends on what was kept, not on the piece's position, so removing the first
      // piece leaves no leading "&".
      if (!kept.empty()) kept += '&';
      kept += piece;
    }
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  std::string out(url.substr(0, question));
  // The "?" returns only if a piece survived.
  if (!kept.empty()) out += "?" + kept;
  return out;
}

std::string SK7Web::ScriptUrl() const { return WithoutSecrets(settings->Path.Text); }

std::string SK7Web::RecordUrl() const { return settings->Path.FullPath; }

// --- the answer ----------------------------------------------------------------------------

SK7WebAnswer SK7Web::ParseAnswer(bool engineError, std::string_view engineErrorText, std::string_view bodyText) {
  SK7WebAnswer answer;
  // The engine's error is settled before the body is looked at, so a body that happens to equal a
  // code cannot replace it.
  if (engineError) {
    answer.error = true;
    answer.text = std::string(web::kEngineErrorPrefix) + std::string(engineErrorText);
    answer.code = std::string(web::kEngineErrorCode);
    return answer;
  }
  // Only a body of exactly two characters can be a code. "NF" is an error, but "NF" with a line
  // feed after it counts as data; "OK" passes this test, matches no code and so is a success.
  if (bodyText.size() != 2) return answer;
  for (const auto& code : web::kAnswerCodes) {
    if (bodyText == code.code) {
      answer.error = true;
      answer.code = std::string(code.code);
      answer.text = std::string(code.message);
      return answer;
    }
  }
  return answer;
}

// Clears the old error state first, so a success leaves no earlier text behind. Without a request
// it returns false, the same as for a success.
bool SK7Web::ParseResponse() {
  error = false;
  errorText.clear();
  errorCode.clear();
  if (!request) return false;
  const SK7WebAnswer answer = ParseAnswer(request->hasError(), request->error(), request->text());
  error = answer.error;
  errorCode = answer.code;
  errorText = answer.text;
  return error;
}

// Each piece is copied into a string of its own, which lets GetList pass a temporary body.
// "a\n\nb\n" gives "a" and "b"; an empty text gives an empty list.
std::vector<std::string> SK7Web::SplitList(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    const std::string_view piece = text.substr(0, lf);
    if (!piece.empty()) out.emplace_back(piece);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return out;
}

// --- coroutines ----------------------------------------------------------------------------

void SK7Web::FailStart(std::string_view what) {
  // The transfer ends as an error, so whoever watches the object hears of it.
  error = true;
  // The code and text are filled in before done is set, so whoever sees done also finds the
  // reason.
  errorCode = std::string(web::kStepFailedCode);
  errorText = std::string(web::kStepFailed) + std::string(what);
  done = true;
  engine::Debug::LogError(errorText);
}

namespace {

// What a starter's closure hands to RunTransfer: the address and the finished form of one post.
struct Prepared {
  std::string url;
  engine::WWWForm form;
};

// The body of every transfer. `self` is a shared pointer held by the coroutine, which keeps the
// object alive while it waits and so makes the `this` captured in `prepare` valid. `fail` is
// passed in because FailStart is private to the class.
engine::IEnumeratorTask RunTransfer(SK7WebPtr self, std::function<Prepared()> prepare,
                                    std::function<void(SK7Web&, std::string_view)> fail) {
  // Only logs if an earlier request is still running; the new transfer goes on regardless and
  // replaces it.
  self->CheckDone();
  std::shared_ptr<engine::WWW> request;
  try {
    // Building the form may read files, encode images or write records. Exceptions from that are
    // caught here and become the object's error state instead of leaving the coroutine.
    Prepared post = prepare();
    request = std::make_shared<engine::WWW>(std::move(post.url), post.form);
  } catch (const std::exception& e) {
    fail(*self, e.what());
    co_return;
  }
  // Stored before the yield so that Progress can follow the transfer while it runs.
  self->request = request;
  // Hands the request to the engine to wait on; the lines below rely on it having finished when
  // the routine resumes.
  co_yield request;
  // Parsing comes before done, so a caller that polls done never sees it set with the error state
  // still unread.
  self->ParseResponse();
  self->done = true;
}

}  // namespace

// The object must be owned by a shared pointer, as Create makes it; otherwise shared_from_this
// throws. The template is defined here, so it can be used only by the starters in this source.
template <class F>
std::shared_ptr<engine::IEnumerator> SK7Web::Routine(F prepare) {
  return RunTransfer(shared_from_this(), std::function<Prepared()>(std::move(prepare)),
                     [](SK7Web& web, std::string_view what) { web.FailStart(what); })
      .enumerator();
}

std::shared_ptr<engine::IEnumerator> SK7Web::UploadRaw(std::vector<std::uint8_t> bytes) {
  // The closure owns the bytes because it runs later, when the caller's buffer may be gone.
  return Routine([this, bytes = std::move(bytes)] { return Prepared{ScriptUrl(), UploadForm(bytes)}; });
}

std::shared_ptr<engine::IEnumerator> SK7Web::UploadText(std::string_view text) {
  // Copies the text at once, as the view need not outlive this call.
  return UploadRaw(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::shared_ptr<engine::IEnumerator> SK7Web::UploadImage(engine::Ref<engine::Texture2D> texture) {
  return Routine([this, texture] {
    // The test sits inside the closure, so a null texture ends the transfer as an error rather
    // than throwing at the caller.
    if (!texture) throw engine::rt::ArgumentNullException("texture");
    return Prepared{ScriptUrl(), UploadForm(texture->EncodeToPNG())};
  });
}

std::shared_ptr<engine::IEnumerator> SK7Web::UploadFile(std::string path) {
  // The file is read when the routine runs, not when it is created, so changes made in between are
  // uploaded.
  return Routine([this, path = std::move(path)] { return Prepared{ScriptUrl(), UploadForm(SK7Api::LoadRaw(path))}; });
}

std::shared_ptr<engine::IEnumerator> SK7Web::Download() {
  return Routine([this] { return Prepared{ScriptUrl(), TypedForm(web::kModeDownload)}; });
}

std::shared_ptr<engine::IEnumerator> SK7Web::DownloadList() {
  return Routine([this] { return Prepared{ScriptUrl(), ModeForm()}; });
}

std::shared_ptr<engine::IEnumerator> SK7Web::Delete() {
  return Routine([this] { return Prepared{ScriptUrl(), TypedForm(web::kModeDelete)}; });
}

namespace {

// The record's bytes as the writer stores them: in memory for a web address.
template <class V>
std::vector<std::uint8_t> WriteOneRecord(const SK7SettingsPtr& settings, const V& value) {
  // The order matters: the record is written, Save completes it, and only then are the bytes taken
  // from the stream.
  SK7Writer writer(settings);
  // A refused record becomes an exception, which RunTransfer reports as a failed start, so no
  // empty upload is posted.
  if (!writer.WriteRecord(value, settings->GetTag()))
    throw engine::rt::InvalidOperationException(std::string(texts::kSaveNothingWritten) + settings->GetTag());
  writer.Save();
  return writer.stream().GetBytes();
}

}  // namespace

std::shared_ptr<engine::IEnumerator> SK7Web::UploadBoxed(engine::rt::Box value) {
  return Routine([this, value = std::move(value)] {
    // The tag inside the record and the tag field of the form come from the same settings. The
    // temporary bytes live until the form has been built.
    return Prepared{RecordUrl(), UploadForm(WriteOneRecord(settings, value))};
  });
}

std::shared_ptr<engine::IEnumerator> SK7Web::UploadCollection(SK7Collection collection) {
  return Routine([this, collection = std::move(collection)] {
    return Prepared{RecordUrl(), UploadForm(WriteOneRecord(settings, collection))};
  });
}

// --- results -------------------------------------------------------------------------------

void SK7Web::CheckDone() const {
  // Logs without stopping the caller. A missing request passes silently here, as CheckData reports
  // that case.
  if (request && !request->isDone()) engine::Debug::LogError(web::kNotDone);
}

void SK7Web::CheckData() const {
  if (!request) {
    engine::Debug::LogError(web::kNoRequest);
    return;
  }
  if (request->bytes().empty()) engine::Debug::LogError(web::kNoData);
}

// Without a request the accessors give empty results or 0 instead of failing, so they can be
// polled before the start.
std::vector<std::uint8_t> SK7Web::ResponseBytes() const { return request ? request->bytes() : std::vector<std::uint8_t>{}; }

std::string SK7Web::Text() const { return request ? request->text() : std::string(); }

float SK7Web::Progress() const { return request ? request->progress() : 0.0f; }

std::vector<std::string> SK7Web::GetList() const { return SplitList(Text()); }

// Both checks only log; the bytes are returned even if the request is unfinished or empty.
std::vector<std::uint8_t> SK7Web::LoadRaw() const {
  CheckDone();
  CheckData();
  return ResponseBytes();
}

engine::Ref<engine::Texture2D> SK7Web::LoadImage() const {
  CheckDone();
  CheckData();
  return SK7Api::LoadImageFromBytes(ResponseBytes());
}

void SK7Web::SaveToFile(std::string_view path, const SK7Settings* own) const {
  // A raw save replaces the store in one atomic commit: nothing is deleted first, so a
  // failing write leaves the old file.
  SK7Api::SaveRaw(ResponseBytes(), path, own);
}

void SK7Web::AppendToFile(std::string_view path, const SK7Settings* own) const {
  SK7Api::AppendRaw(ResponseBytes(), path, own);
}

engine::rt::Box SK7Web::LoadBoxed(const std::string& tag, const engine::rt::Type& type) const {
  CheckDone();
  CheckData();
  // The reader works on a copy of the body in memory with this object's settings, so these must
  // match the ones the record was written with.
  SK7Reader reader(ResponseBytes(), settings);
  return reader.ReadRecord(type, tag);
}

void SK7Web::LoadIntoBoxed(const std::string& tag, const engine::rt::Box& target) const {
  // The record's expected type is taken from the target itself. A target without one is refused
  // before the checks log anything or a reader is made.
  const engine::rt::Type* type = target.GetType();
  if (!type) throw engine::rt::ArgumentNullException("target");
  CheckDone();
  CheckData();
  SK7Reader reader(ResponseBytes(), settings);
  reader.ReadRecordInto(*type, tag, target);
}

SK7Collection SK7Web::LoadCollection(const std::string& tag, SK7Shape shape, std::int32_t rank,
                                     const engine::rt::Type& elementType, const engine::rt::Type* keyType,
                                     bool& found) const {
  CheckDone();
  CheckData();
  SK7Reader reader(ResponseBytes(), settings);
  // The reader reports through `found` whether the tag existed, which lets a caller tell a missing
  // record from an empty collection. Lists and arrays pass a null key type.
  return reader.ReadRecord(shape, rank, elementType, keyType, tag, found);
}

}  // namespace ludomat::savekit
