/*
 * Collects form fields and turns them into a request body with a matching content type. The add
 * methods only store names and raw bytes; encoding waits until data() is called. The multipart_
 * flag selects the format in data(), contentType() and boundary() alike. The boundary is generated
 * on first need and cached, which is how body and header come to name the same one.
 */
#include "engine/net/WWWForm.h"

#include <algorithm>
#include <random>

namespace engine {

namespace {

void Append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

bool Holds(const std::vector<std::uint8_t>& bytes, std::string_view needle) {
  return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

// Quotes in a header parameter would end it early: they are dropped, as are line breaks.
std::string HeaderSafe(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '"' && c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace

void WWWForm::AddField(std::string_view fieldName, std::string_view value) {
  // The empty file name and type are unused for text: data() writes its own content type for these
  // parts.
  fields_.push_back(Field{std::string(fieldName), std::vector<std::uint8_t>(value.begin(), value.end()), false, {}, {}});
}

void WWWForm::AddField(std::string_view fieldName, int value) { AddField(fieldName, std::to_string(value)); }

void WWWForm::AddBinaryData(std::string_view fieldName, std::span<const std::uint8_t> contents,
                            std::string_view fileName, std::string_view mimeType) {
  fields_.push_back(Field{std::string(fieldName), std::vector<std::uint8_t>(contents.begin(), contents.end()), true,
                          std::string(fileName.empty() ? kDefaultFileName : fileName),
                          std::string(mimeType.empty() ? kDefaultMimeType : mimeType)});
  // Never cleared again, so text fields added before or after also become multipart parts.
  multipart_ = true;
}

// Works on bytes, not characters: "a b&c" becomes "a+b%26c", and a two-byte UTF-8 character
// becomes two %XX groups. The unsigned loop variable keeps both hex indices within 0 to 15.
std::string WWWForm::UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The generator's seed depends only on the number of fields, so equal counts try the same
// candidates in the same order. Two fields seed it with 2 * 7919 + 17 = 15855.
const std::string& WWWForm::boundary() const {
  if (!multipart_ || !boundary_.empty()) return boundary_;
  // A boundary that none of the parts holds, so no content can end its part early.
  std::mt19937 random(static_cast<std::uint32_t>(fields_.size() * 7919u + 17u));
  static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (;;) {
    std::string candidate = "ludomat-";
    // The array size includes the terminating zero; subtracting 1 leaves the 62 letters and
    // digits.
    for (int i = 0; i < 32; ++i) candidate += kChars[random() % (sizeof(kChars) - 1)];
    bool clash = false;
    // A clash discards the candidate, and the next round continues the random sequence instead of
    // repeating it.
    for (const Field& f : fields_) clash = clash || Holds(f.value, candidate);
    if (!clash) {
      boundary_ = std::move(candidate);
      return boundary_;
    }
  }
}

std::vector<std::uint8_t> WWWForm::data() const {
  std::vector<std::uint8_t> out;
  if (!multipart_) {
    // The fields a=1 and "b c"=2 give "a=1&b+c=2"; a form without fields gives an empty body.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (i > 0) out.push_back('&');
      Append(out, UrlEncode(fields_[i].name));
      out.push_back('=');
      Append(out, UrlEncode(std::string_view(reinterpret_cast<const char*>(fields_[i].value.data()), fields_[i].value.size())));
    }
    return out;
  }
  const std::string& b = boundary();
  for (const Field& f : fields_) {
    Append(out, "--" + b + "\r\n");
    Append(out, "Content-Disposition: form-data; name=\"" + HeaderSafe(f.name) + "\"");
    if (f.binary) {
      Append(out, "; filename=\"" + HeaderSafe(f.fileName) + "\"\r\n");
      Append(out, "Content-Type: " + HeaderSafe(f.mimeType) + "\r\n");
    } else {
      // Starts with a line break because the disposition line is still open here; the binary
      // branch closes it after the file name.
      Append(out, "\r\nContent-Type: text/plain; charset=utf-8\r\n");
    }
    // The empty line ends the part's headers. The content follows as raw bytes, with no escaping.
    Append(out, "\r\n");
    out.insert(out.end(), f.value.begin(), f.value.end());
    Append(out, "\r\n");
  }
  // The trailing "--" marks the last boundary, telling the receiver that no further part follows.
  Append(out, "--" + b + "--\r\n");
  return out;
}

std::string WWWForm::contentType() const {
  if (!multipart_) return "application/x-www-form-urlencoded";
  return "multipart/form-data; boundary=" + boundary();
}

}  // namespace engine
