#pragma once
// A web script for tests and examples, on 127.0.0.1 only, at a port the system picks. It
// speaks the save kit's form protocol: accounts of a user name and the MD5 digest of a
// password; per account, files of ordered tag entries; upload (a tag's entry, or with no
// tag the whole file), download (a tag's entry, or the whole file as its entries one after
// the other), list (the file's tags, one a line) and delete (a tag or the whole file); the
// five answer codes. Faults can be injected for the next requests: an HTTP status, a fixed
// body, a delay, a dropped connection.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ludomat::webscript {

struct Fault {
  int status = 0;                     // answer with this HTTP status (0: as usual)
  std::optional<std::string> body;    // answer with this body instead
  std::chrono::milliseconds delay{0};  // wait this long first (ended early by Stop)
  bool dropConnection = false;        // close the connection half way through the answer
};

// One request as the script saw it.
struct SeenRequest {
  std::string target;  // path and query
  std::string contentType;
  std::map<std::string, std::string> fields;
};

class LoopbackWebScript {
 public:
  LoopbackWebScript();
  ~LoopbackWebScript();
  LoopbackWebScript(const LoopbackWebScript&) = delete;
  LoopbackWebScript& operator=(const LoopbackWebScript&) = delete;

  void AddAccount(const std::string& user, const std::string& password);
  // Binds 127.0.0.1 at a free port and serves on a thread of its own; returns the port
  // (0 when it could not bind).
  int Start();
  void Stop();
  int port() const noexcept { return port_; }
  // "http://127.0.0.1:PORT/SK7.php"
  std::string url() const;

  // The fault applies to every request until cleared.
  void SetFault(Fault fault);
  void ClearFault();
  // The line end of list answers ("\n" unless set).
  void SetListLineEnd(std::string lineEnd);

  // What the script keeps: an entry, the whole file, its tags.
  std::optional<std::vector<std::uint8_t>> Entry(const std::string& user, const std::string& file,
                                                 const std::string& tag) const;
  std::optional<std::vector<std::uint8_t>> File(const std::string& user, const std::string& file) const;
  void PutEntry(const std::string& user, const std::string& file, const std::string& tag,
                std::vector<std::uint8_t> bytes);
  std::vector<SeenRequest> requests() const;

  // The lower-case hexadecimal MD5 digest of the text's bytes.
  static std::string Md5Hex(const std::string& text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace ludomat::webscript
