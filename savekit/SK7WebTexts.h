#pragma once
// The fixed texts of the web transfer: the form's field names, mode and type values, the
// web script's five answer codes with their messages, the engine-error code and prefix and
// the check messages. The loopback web script (tools/webscript) answers with the same.

#include <string_view>

namespace ludomat::savekit::texts::web {

// Form field names. The tag, password and web file name fields share their names with
// the path parameters that set the same settings.
inline constexpr std::string_view kFileField = "webfilename";
inline constexpr std::string_view kTagField = "tag";
inline constexpr std::string_view kUserField = "webuser";
inline constexpr std::string_view kPasswordField = "password";
inline constexpr std::string_view kModeField = "mode";
inline constexpr std::string_view kTypeField = "type";
inline constexpr std::string_view kDataField = "data";

inline constexpr std::string_view kModeUpload = "upload";
inline constexpr std::string_view kModeDownload = "download";
inline constexpr std::string_view kModeList = "list";
inline constexpr std::string_view kModeDelete = "delete";

// Type values: one record (the tag field's name) or the whole remote file (the location
// word of files).
inline constexpr std::string_view kTypeTag = "tag";
inline constexpr std::string_view kTypeFile = "file";

// The web script's answer codes, two characters each, in the order they are tested.
struct AnswerCode {
  std::string_view code;
  std::string_view message;
};
inline constexpr AnswerCode kAnswerCodes[] = {
    {"UA", "Stowkeep: the web script did not accept the user name or password"},
    {"NF", "Stowkeep: the web script holds no file of that name"},
    {"NT", "Stowkeep: the web script's file holds no record of the tag"},
    {"ND", "Stowkeep: the upload reached the web script without data"},
    {"BR", "Stowkeep: the web script did not understand the request"},
};

inline constexpr std::string_view kEngineErrorCode = "WWW";
inline constexpr std::string_view kEngineErrorPrefix = "Stowkeep: the web request failed: ";

inline constexpr std::string_view kNotDone = "Stowkeep: the web request has not finished yet";
inline constexpr std::string_view kNoData = "Stowkeep: the web request brought back no data";
inline constexpr std::string_view kNoRequest = "Stowkeep: no web request has been started";
inline constexpr std::string_view kStepFailedCode = "START";
inline constexpr std::string_view kStepFailed = "Stowkeep: the web transfer could not start: ";

// What the loopback script answers after an upload or a delete that worked.
inline constexpr std::string_view kScriptDone = "OK";

}  // namespace ludomat::savekit::texts::web
