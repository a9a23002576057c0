#pragma once
// engine::WWWForm: the fields of an HTTP form post, kept in the order they were added.
// Text fields alone make an application/x-www-form-urlencoded body; once binary data is
// added the body is multipart/form-data. The body bytes are built by data(), the matching
// Content-Type by contentType().

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Object.h"

namespace engine {

class WWWForm : public rt::Object {
 public:
  // The file name and content type binary data gets when the caller gives none.
  static constexpr std::string_view kDefaultFileName = "file.dat";
  static constexpr std::string_view kDefaultMimeType = "application/octet-stream";

  void AddField(std::string_view fieldName, std::string_view value);
  void AddField(std::string_view fieldName, int value);
  void AddBinaryData(std::string_view fieldName, std::span<const std::uint8_t> contents,
                     std::string_view fileName = kDefaultFileName, std::string_view mimeType = kDefaultMimeType);

  bool multipart() const noexcept { return multipart_; }
  // The body: name=value pairs joined with "&", both percent-encoded (spaces as "+"), or
  // multipart parts between a boundary that none of the contents holds.
  std::vector<std::uint8_t> data() const;
  std::string contentType() const;
  // The boundary the multipart body uses (empty for an URL-encoded form).
  const std::string& boundary() const;

  struct Field {
    std::string name;
    std::vector<std::uint8_t> value;
    bool binary = false;
    std::string fileName;
    std::string mimeType;
  };
  const std::vector<Field>& fields() const noexcept { return fields_; }

  // Percent-encoding of a form value: letters, digits and "-_.*" stay, a space becomes
  // "+", every other byte %XX (upper-case hex).
  static std::string UrlEncode(std::string_view text);

 private:
  std::vector<Field> fields_;
  bool multipart_ = false;
  mutable std::string boundary_;
};

}  // namespace engine
