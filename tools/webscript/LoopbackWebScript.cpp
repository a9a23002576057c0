/*
 * Runs a small HTTP server on its own thread that keeps accounts and files in memory and answers
 * form posts. Handle turns a post into named fields, logs it, applies the fault in force, and
 * otherwise lets Answer check the account and carry out the mode. One mutex guards the accounts,
 * files, fault, line end and request log, since server threads and the caller's thread both use
 * them. Call Start before url, which needs the bound port; Stop wakes delayed answers, ends the
 * server and joins the thread.
 */
#include "tools/webscript/LoopbackWebScript.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <condition_variable>
#include <thread>

#include "savekit/SK7WebTexts.h"

namespace ludomat::webscript {

namespace web = savekit::texts::web;

namespace {

struct StoredFile {
  std::vector<std::pair<std::string, std::string>> entries;  // tag, bytes, in upload order
};

std::string Str(std::string_view v) { return std::string(v); }

}  // namespace

struct LoopbackWebScript::Impl {
  httplib::Server server;
  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::map<std::string, std::string> accounts;  // user -> password digest
  // Keyed by user and file name, so two accounts can hold files of the same name.
  std::map<std::pair<std::string, std::string>, StoredFile> files;
  std::optional<Fault> fault;
  std::string listLineEnd = "\n";
  std::vector<SeenRequest> seen;

  void Handle(const httplib::Request& req, httplib::Response& res);
  std::string Answer(const std::map<std::string, std::string>& f);
};

// Handle calls this with the mutex held. Failures come back as answer codes in the body, not as an
// HTTP status.
std::string LoopbackWebScript::Impl::Answer(const std::map<std::string, std::string>& f) {
  auto field = [&](std::string_view name) {
    // A missing field reads as empty; only the data field of an upload is tested for presence.
    auto it = f.find(Str(name));
    return it == f.end() ? std::string() : it->second;
  };
  const std::string user = field(web::kUserField);
  const auto account = accounts.find(user);
  // The sent password is compared with the stored digest as it stands, so a client must send the
  // lower-case MD5 text. An unknown user and a wrong password get the same code.
  if (account == accounts.end() || account->second != field(web::kPasswordField)) return Str(web::kAnswerCodes[0].code);
  const std::string fileName = field(web::kFileField);
  const std::string mode = field(web::kModeField);
  const std::string tag = field(web::kTagField);
  if (fileName.empty()) return Str(web::kAnswerCodes[4].code);
  const auto key = std::make_pair(user, fileName);
  auto file = files.find(key);
  if (mode == web::kModeUpload) {
    // Data that is present but empty is a valid upload; only a missing field is refused.
    if (!f.contains(Str(web::kDataField))) return Str(web::kAnswerCodes[3].code);
    const std::string data = field(web::kDataField);
    StoredFile& target = files[key];
    if (tag.empty()) {
      // An upload without a tag drops all earlier entries and leaves a single one with an empty
      // tag.
      target.entries = {{std::string(), data}};
      return Str(web::kScriptDone);
    }
    // A known tag is overwritten in place, so its position in the whole file stays: after uploads
    // of a, b and a again, the order is still a, b.
    for (auto& entry : target.entries) {
      if (entry.first == tag) {
        entry.second = data;
        return Str(web::kScriptDone);
      }
    }
    target.entries.emplace_back(tag, data);
    return Str(web::kScriptDone);
  }
  const std::string type = field(web::kTypeField);
  if (mode == web::kModeDownload || mode == web::kModeDelete) {
    if (file == files.end()) return Str(web::kAnswerCodes[1].code);
    auto& entries = file->second.entries;
    // An empty tag matches the entry left by an upload without a tag.
    if (type == web::kTypeTag) {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->first != tag) continue;
        if (mode == web::kModeDownload) return it->second;
        // Returning at once matters, as the erase invalidates the iterator. Deleting the last tag
        // leaves an empty file, which still lists and downloads as empty text.
        entries.erase(it);
        return Str(web::kScriptDone);
      }
      return Str(web::kAnswerCodes[2].code);
    }
    if (type != web::kTypeFile) return Str(web::kAnswerCodes[4].code);
    if (mode == web::kModeDelete) {
      files.erase(file);
      return Str(web::kScriptDone);
    }
    std::string whole;
    for (const auto& entry : entries) whole += entry.second;
    return whole;
  }
  if (mode == web::kModeList) {
    if (file == files.end()) return Str(web::kAnswerCodes[1].code);
    std::string list;
    // The entry without a tag has no name to list. The line end follows the last tag too.
    for (const auto& entry : file->second.entries)
      if (!entry.first.empty()) list += entry.first + listLineEnd;
    return list;
  }
  return Str(web::kAnswerCodes[4].code);
}

void LoopbackWebScript::Impl::Handle(const httplib::Request& req, httplib::Response& res) {
  SeenRequest seenRequest;
  seenRequest.target = req.target;
  seenRequest.contentType = req.get_header_value("Content-Type");
  if (req.is_multipart_form_data()) {
    // Both body formats end up in the same map, which holds one value a name; a later value
    // overwrites an earlier one.
    for (const auto& [name, part] : req.files) seenRequest.fields[name] = part.content;
  } else {
    httplib::Params params;
    httplib::detail::parse_query_text(req.body, params);
    for (const auto& [name, value] : params) seenRequest.fields[name] = value;
  }
  std::optional<Fault> current;
  std::string answer;
  {
    std::unique_lock lock(mutex);
    // Logged before the fault acts, so delayed and dropped requests are recorded too.
    seen.push_back(seenRequest);
    current = fault;
    if (current && current->delay.count() > 0) {
      // The wait releases the mutex, so other requests and the caller's setters can proceed. When
      // Stop ends it, the handler returns without an answer.
      wake.wait_for(lock, current->delay, [&] { return stopping; });
      if (stopping) return;
    }
    // A fault that only delays still carries out the request. One that sets a body, a status or a
    // drop skips Answer, so the stored files stay unchanged.
    if (!current || (!current->body && current->status == 0 && !current->dropConnection))
      answer = Answer(seenRequest.fields);
  }
  if (current) {
    if (current->body) answer = *current->body;
    if (current->status != 0) res.status = current->status;
    if (current->dropConnection) {
      // Promise more than is sent: the connection closes half way through the answer.
      const std::string half = answer.empty() ? std::string("partial") : answer.substr(0, answer.size() / 2);
      // For a body of six bytes, three are sent under a declared length of 67; returning false
      // then ends the transfer.
      res.set_content_provider(half.size() + 64, "application/octet-stream",
                               [half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset == 0) sink.write(half.data(), half.size());
                                 return false;
                               });
      return;
    }
  }
  res.set_content(answer, "application/octet-stream");
}

LoopbackWebScript::LoopbackWebScript() : impl_(std::make_unique<Impl>()) {}

LoopbackWebScript::~LoopbackWebScript() { Stop(); }

void LoopbackWebScript::AddAccount(const std::string& user, const std::string& password) {
  std::lock_guard lock(impl_->mutex);
  // Adding a user again replaces the password.
  impl_->accounts[user] = Md5Hex(password);
}

int LoopbackWebScript::Start() {
  if (port_ != 0) return port_;
  // One request a connection: Stop then never waits on an idle kept-alive connection.
  impl_->server.set_keep_alive_max_count(1);
  // Posts to any path are answered; the path in url is not checked.
  impl_->server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { impl_->Handle(req, res); });
  // Loopback only, at a port the system picks.
  port_ = impl_->server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    port_ = 0;
    return 0;
  }
  // The port is bound before the thread starts, so it is known here while the blocking listen loop
  // runs there.
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // Serving before Start returns, so a Stop right after it finds the loop to end.
  for (int i = 0; i < 2000 && !impl_->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

void LoopbackWebScript::Stop() {
  // A call before Start, or a second call such as the destructor's, does nothing.
  if (!impl_->thread.joinable()) return;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  // Handlers waiting out a delay must be woken first, or the join would last until their delays
  // run out.
  impl_->wake.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

std::string LoopbackWebScript::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/SK7.php"; }

void LoopbackWebScript::SetFault(Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->fault = std::move(fault);
}

void LoopbackWebScript::ClearFault() {
  std::lock_guard lock(impl_->mutex);
  impl_->fault.reset();
}

void LoopbackWebScript::SetListLineEnd(std::string lineEnd) {
  std::lock_guard lock(impl_->mutex);
  impl_->listLineEnd = std::move(lineEnd);
}

std::optional<std::vector<std::uint8_t>> LoopbackWebScript::Entry(const std::string& user, const std::string& file,
                                                                  const std::string& tag) const {
  std::lock_guard lock(impl_->mutex);
  const auto it = impl_->files.find({user, file});
  if (it == impl_->files.end()) return std::nullopt;
  for (const auto& entry : it->second.entries)
    if (entry.first == tag) return std::vector<std::uint8_t>(entry.second.begin(), entry.second.end());
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> LoopbackWebScript::File(const std::string& user, const std::string& file) const {
  std::lock_guard lock(impl_->mutex);
  const auto it = impl_->files.find({user, file});
  if (it == impl_->files.end()) return std::nullopt;
  std::vector<std::uint8_t> whole;
  for (const auto& entry : it->second.entries) whole.insert(whole.end(), entry.second.begin(), entry.second.end());
  return whole;
}

void LoopbackWebScript::PutEntry(const std::string& user, const std::string& file, const std::string& tag,
                                 std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(impl_->mutex);
  // Appends without looking for the tag. With duplicates, a tagged download, upload or delete acts
  // on the first one.
  impl_->files[{user, file}].entries.emplace_back(tag, std::string(bytes.begin(), bytes.end()));
}

std::vector<SeenRequest> LoopbackWebScript::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->seen;
}

std::string LoopbackWebScript::Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x3f becomes "3f". MD5 yields 16 bytes, so the text has 32
    // characters.
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

}  // namespace ludomat::webscript
