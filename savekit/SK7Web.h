#pragma once
// Web transfer: one SK7Web object serves one transfer with the web script, by HTTP form
// posts through the engine's WWW. An operation returns a coroutine that the caller starts
// on a component; the caller then watches done and error. Uploads of values and
// collections write one save record into memory first; downloads read records back from
// the answer's bytes.
//
// The web password is sent as the lower-case hexadecimal MD5 digest of its UTF-8 bytes.
// Neither it nor the encryption password ever goes into a URL: the kit's password
// parameters are taken out of the address before it is posted to.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/WWW.h"
#include "engine/net/WWWForm.h"
#include "engine/player/IEnumerator.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Box.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Collection.h"
#include "savekit/SK7Settings.h"

namespace ludomat::savekit {

// MD5 (RFC 1321).
class Md5Digest {
 public:
  static std::array<std::uint8_t, 16> Compute(std::span<const std::uint8_t> bytes);
  // 32 upper-case hexadecimal digits.
  static std::string Hex(std::span<const std::uint8_t> bytes);
  static std::string HexOfUtf8(std::string_view text);
};

// The outcome of parsing an answer.
struct SK7WebAnswer {
  bool error = false;
  std::string code;
  std::string text;
};

class SK7Web;
using SK7WebPtr = std::shared_ptr<SK7Web>;

class SK7Web : public std::enable_shared_from_this<SK7Web> {
 public:
  // The kit's defaults with the URL parsed into them.
  static SK7WebPtr Create(std::string_view url);
  // A clone of the settings with the URL parsed into it; `settings` is not changed.
  static SK7WebPtr CreateWithSettings(std::string_view url, const SK7Settings& settings);

  bool done = false;
  bool error = false;
  std::string errorText;
  std::string errorCode;
  // The settings' WebPassword already is a digest and goes unchanged.
  bool passwordHashed = false;
  SK7SettingsPtr settings;
  std::shared_ptr<engine::WWW> request;

  // --- coroutine starters: each returns a new routine, which does the work when started --
  std::shared_ptr<engine::IEnumerator> UploadRaw(std::vector<std::uint8_t> bytes);
  std::shared_ptr<engine::IEnumerator> UploadText(std::string_view text);
  std::shared_ptr<engine::IEnumerator> UploadImage(engine::Ref<engine::Texture2D> texture);
  std::shared_ptr<engine::IEnumerator> UploadFile(std::string path);
  std::shared_ptr<engine::IEnumerator> Download();
  std::shared_ptr<engine::IEnumerator> DownloadList();
  std::shared_ptr<engine::IEnumerator> Delete();
  // One record of the value (its handler by the value's own type) or of the collection,
  // posted to the address before its "?".
  std::shared_ptr<engine::IEnumerator> UploadBoxed(engine::rt::Box value);
  std::shared_ptr<engine::IEnumerator> UploadCollection(SK7Collection collection);
  template <class T>
  std::shared_ptr<engine::IEnumerator> Upload(const T& value) {
    return UploadBoxed(engine::rt::Box::From(value));
  }
  template <class T>
  std::shared_ptr<engine::IEnumerator> UploadList(const std::vector<T>& values) {
    return UploadCollection(Shaped(SK7Shape::List, values));
  }
  template <class T>
  std::shared_ptr<engine::IEnumerator> UploadArray(const std::vector<T>& values) {
    SK7Collection c = Shaped(SK7Shape::Array, values);
    c.lengths = {static_cast<std::int32_t>(values.size())};
    return UploadCollection(std::move(c));
  }
  template <class K, class V>
  std::shared_ptr<engine::IEnumerator> UploadDictionary(const std::map<K, V>& values) {
    SK7Collection c;
    c.shape = SK7Shape::Dictionary;
    c.elementType = &SK7Api::TypeOf<V>();
    c.keyType = &SK7Api::TypeOf<K>();
    for (const auto& [k, v] : values) {
      c.keys.push_back(engine::rt::Box::From(k));
      c.items.push_back(engine::rt::Box::From(v));
    }
    return UploadCollection(std::move(c));
  }

  // --- results (after done) ----------------------------------------------------------------
  std::vector<std::uint8_t> ResponseBytes() const;
  std::string Text() const;
  float Progress() const;
  // The body split at line feeds, empty pieces dropped (a CR before a line feed stays).
  std::vector<std::string> GetList() const;
  std::vector<std::uint8_t> LoadRaw() const;
  engine::Ref<engine::Texture2D> LoadImage() const;
  // Replaces what the local path names with the body's bytes, in one atomic commit.
  void SaveToFile(std::string_view path, const SK7Settings* settings = nullptr) const;
  void AppendToFile(std::string_view path, const SK7Settings* settings = nullptr) const;
  // Records of the downloaded data; a missing tag logs the reader's error and gives the
  // empty result.
  engine::rt::Box LoadBoxed(const std::string& tag, const engine::rt::Type& type) const;
  void LoadIntoBoxed(const std::string& tag, const engine::rt::Box& target) const;
  SK7Collection LoadCollection(const std::string& tag, SK7Shape shape, std::int32_t rank,
                               const engine::rt::Type& elementType, const engine::rt::Type* keyType, bool& found) const;
  template <class T>
  T Load(const std::string& tag) const {
    return SK7Api::Unbox<T>(LoadBoxed(tag, SK7Api::TypeOf<T>()));
  }
  template <class T>
  std::vector<T> LoadList(const std::string& tag) const {
    return Items<T>(tag, SK7Shape::List);
  }
  template <class T>
  std::vector<T> LoadArray(const std::string& tag) const {
    return Items<T>(tag, SK7Shape::Array);
  }
  template <class K, class V>
  std::map<K, V> LoadDictionary(const std::string& tag) const {
    bool found = false;
    const SK7Collection c =
        LoadCollection(tag, SK7Shape::Dictionary, 1, SK7Api::TypeOf<V>(), &SK7Api::TypeOf<K>(), found);
    std::map<K, V> out;
    for (std::size_t i = 0; i < c.items.size() && i < c.keys.size(); ++i)
      out.emplace(SK7Api::Unbox<K>(c.keys[i]), SK7Api::Unbox<V>(c.items[i]));
    return out;
  }

  // Log (engine error log) when the request has not finished, or brought no bytes.
  void CheckDone() const;
  void CheckData() const;

  // --- the protocol -------------------------------------------------------------------------
  // Reads the finished request's answer into the error state; true on an error.
  bool ParseResponse();
  // An engine error wins; otherwise a body of exactly one of the five answer codes is
  // that error; anything else is a success.
  static SK7WebAnswer ParseAnswer(bool engineError, std::string_view engineErrorText, std::string_view bodyText);
  static std::vector<std::string> SplitList(std::string_view text);
  static std::string HashPassword(std::string_view password);
  // The address without the kit's password parameters (URL-encoded or not).
  static std::string WithoutSecrets(std::string_view url);

  engine::WWWForm BaseForm() const;
  engine::WWWForm UploadForm(std::span<const std::uint8_t> bytes) const;
  engine::WWWForm TypedForm(std::string_view mode) const;
  engine::WWWForm ModeForm() const;
  // Where the web script is posted to: the whole address (without secrets) for the object's
  // own operations, the part before "?" for value uploads.
  std::string ScriptUrl() const;
  std::string RecordUrl() const;

 private:
  template <class T>
  static SK7Collection Shaped(SK7Shape shape, const std::vector<T>& values) {
    SK7Collection c;
    c.shape = shape;
    c.elementType = &SK7Api::TypeOf<T>();
    for (const T& v : values) c.items.push_back(engine::rt::Box::From(v));
    return c;
  }
  template <class T>
  std::vector<T> Items(const std::string& tag, SK7Shape shape) const {
    bool found = false;
    const SK7Collection c = LoadCollection(tag, shape, 1, SK7Api::TypeOf<T>(), nullptr, found);
    std::vector<T> out;
    for (const auto& item : c.items) out.push_back(SK7Api::Unbox<T>(item));
    return out;
  }
  // Sends the form and waits for the answer, then parses it.
  static engine::IEnumeratorTask Post(SK7WebPtr self, std::string url, engine::WWWForm form);
  // Runs `prepare` (which builds the post) in the routine's first step; a failure there
  // ends the transfer as an error.
  template <class F>
  std::shared_ptr<engine::IEnumerator> Routine(F prepare);
  void FailStart(std::string_view what);
};

}  // namespace ludomat::savekit
