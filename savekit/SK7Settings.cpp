/*
 * Turns a path text into a record of its folder, name, extension, key and full path, and builds
 * the settings objects that carry such a record. One static state holds the defaults and the
 * chosen save folder; new settings copy values from it, and relative paths take their root from
 * it. Parsing runs against a settings object, because the parameters after "?" write into that
 * object while a tag goes into the path record. The settings must therefore exist before their
 * path is parsed, the order CtorPath and ClonePath keep. Bad parameters are logged and skipped,
 * while a NUL in the text throws.
 */
#include "savekit/SK7Settings.h"

#include <algorithm>

#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7KitState.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

namespace {

struct PlatformState {
  SK7Defaults defaults;
  // The folder DefaultFolder last resolved. A change of saveFolder must clear it, or the old
  // folder would still be returned.
  std::string folderCache;
  std::string saveFolder;
};

SK7Defaults MakeDefaults() {
  SK7Defaults d;
  d.WindowsFolder = std::string(texts::kWindowsFolder);
  d.MacFolder = std::string(texts::kMacFolder);
  d.WebFilename = std::string(texts::kDefaultWebFilename);
  return d;
}

// Built on the first call, so it does not depend on the order in which other static objects are
// initialised. Reset assigns into this same object, so references handed out earlier stay valid
// but see the new contents.
PlatformState& State() {
  static PlatformState state{MakeDefaults(), {}, {}};
  EnsureKitResetHook();
  return state;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Fills the first "{0}" with `a` and the first "{1}" with `b`; a pattern lacking a placeholder
// simply ignores that argument.
std::string Replace(std::string_view pattern, std::string_view a, std::string_view b = {}) {
  std::string out(pattern);
  if (auto p = out.find("{0}"); p != std::string::npos) out.replace(p, 3, a);
  if (auto p = out.find("{1}"); p != std::string::npos) out.replace(p, 3, b);
  return out;
}

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (auto p : parts) out += p;
  return out;
}

bool IsFileLessPlatform(engine::RuntimePlatform p) {
  using P = engine::RuntimePlatform;
  return p == P::WSAPlayerX86 || p == P::WSAPlayerX64 || p == P::WSAPlayerARM || static_cast<int>(p) == 21;
}

// Changes ASCII letters only, independent of the locale, so the bytes of multi-byte UTF-8
// characters pass through intact.
std::string ToLower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}

// The directory part: the text before the last separator ("/" for a path whose only
// separator is its first character); empty when there is none.
std::string DirectoryName(std::string_view path) {
  const auto p = path.find_last_of("/\\");
  if (p == std::string_view::npos) return {};
  if (p == 0) return std::string(path.substr(0, 1));
  return std::string(path.substr(0, p));
}

std::string_view FileNamePart(std::string_view path) {
  const auto p = path.find_last_of("/\\");
  return p == std::string_view::npos ? path : path.substr(p + 1);
}

// The result keeps its dot: "a/b.tar.gz" gives ".gz". Searching the file name alone keeps a dot in
// a folder name from counting, and a trailing dot, as in "slot.", gives no extension.
std::string ExtensionOf(std::string_view path) {
  const std::string_view name = FileNamePart(path);
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return {};
  return std::string(name.substr(dot));
}

std::string NameWithoutExtension(std::string_view path) {
  const std::string_view name = FileNamePart(path);
  const auto dot = name.find_last_of('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// Cuts at each single character of `separators` and keeps empty items, so the result has at least
// one item and front() is valid even for an empty text. The items are views into `text` and must
// not outlive it.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  while (true) {
    const auto p = text.find_first_of(separators, start);
    if (p == std::string_view::npos) {
      items.push_back(text.substr(start));
      return items;
    }
    items.push_back(text.substr(start, p - start));
    start = p + 1;
  }
}

int ParameterNumber(std::string_view name) {
  for (const auto& entry : texts::kParameterNames)
    if (entry.name == name) return entry.number;
  return -1;
}

// Matches the exact spelling, including case. The callers treat a negative result as an unknown
// word, so a table value has to be 0 or more to be accepted.
template <std::size_t N>
int WordValue(const texts::ValueWord (&words)[N], std::string_view word) {
  for (const auto& entry : words)
    if (entry.word == word) return entry.value;
  return -1;
}

// A word that is neither of the two leaves the field at its previous value.
void SetFlag(bool& field, std::string_view name, std::string_view value) {
  if (value == texts::kFalseWord)
    field = false;
  else if (value == texts::kTrueWord)
    field = true;
  else
    engine::Debug::LogError(Replace(texts::kNotTrueOrFalse, name, value));
}

}  // namespace

// --- SK7Path ----------------------------------------------------------------------------

bool SK7Path::IsAbsolutePath(std::string_view text) {
  if (text.empty()) return false;
  if (IsSeparator(text[0])) return true;
  // A drive letter alone is not enough: "C:/x" is absolute, "C:" and "C:x" are not.
  return text.size() > 2 && text[1] == ':' && IsSeparator(text[2]);
}

bool SK7Path::IsWebAddress(std::string_view text) {
  // Six characters are enough for the longer prefix, so a long text is not lowercased in full. The
  // size checks below demand at least one character after the colon.
  const std::string lower = ToLower(text.substr(0, std::min<std::size_t>(text.size(), 6)));
  if (lower.starts_with("https:")) return text.size() > 6;
  if (lower.starts_with("http:")) return text.size() > 5;
  return false;
}

bool SK7Path::EndsWithSeparator(std::string_view text) { return !text.empty() && IsSeparator(text.back()); }

std::int32_t SK7Path::KindOf(std::string_view text) {
  // The web test comes first, so an address ending in "/" is still a web path and not a folder.
  if (IsWebAddress(text)) return kWeb;
  return EndsWithSeparator(text) ? kFolder : kFile;
}

SK7Path SK7Path::Ctor(std::string_view text, SK7Settings& settings) {
  if (text.find('\0') != std::string_view::npos) throw engine::rt::ArgumentException(std::string(texts::kPathHoldsNul));
  SK7Path path;
  const std::string folder = SK7Platform::DefaultFolder();
  // Parse returns at once for an empty text, so these values are what such a record keeps: a
  // folder path pointing at the default folder.
  path.Root = folder;
  path.Key = folder;
  path.FullPath = folder;
  path.Kind = kFolder;
  path.Parse(text, settings, true);
  return path;
}

void SK7Path::Parse(std::string_view text, SK7Settings& settings, bool apply) {
  if (text.empty()) return;
  IsAbsolute = IsAbsolutePath(text);
  Text = std::string(text);
  Root = IsAbsolute ? std::string() : SK7Platform::DefaultFolder();
  // Only the part before the first "?" describes the path, so separators inside parameter values
  // do not affect the folder or the name. For "saves/slot.txt?..." the folder is "saves", the name
  // "slot" and the extension ".txt".
  const std::vector<std::string_view> pieces = Split(text, "?");
  const std::string_view part = pieces.front();
  Kind = KindOf(part);
  Folder = DirectoryName(part);
  FileName = Kind == kFolder ? std::string() : NameWithoutExtension(part);
  Extension = ExtensionOf(part);
  const std::string_view sep = texts::kSeparator;
  // The order of the cases matters: a web address is kept whole on every platform, and a file-less
  // platform drops root and folder even for an absolute path.
  if (Kind == kWeb)
    FullPath = std::string(part);
  else if (IsFileLessPlatform(engine::Application::platform()))
    FullPath = FileName + Extension;
  else if (IsAbsolute)
    FullPath = std::string(part);
  else if (!Folder.empty())
    FullPath = Join({Root, sep, Folder, sep, FileName, Extension});
  else
    FullPath = Join({Root, sep, FileName, Extension});
  // Unlike FullPath, the key leaves out the root, so a relative path has the same key wherever the
  // default folder lies.
  Key = Folder.empty() ? FileName + Extension : Join({Folder, sep, FileName, Extension});
  // Must precede the parameters, which may replace the tag. In ClonePath the settings still hold
  // the source's path here, so its tag carries over to the new one.
  Tag = settings.Path.Tag;
  if (pieces.size() == 1) return;
  if (pieces.size() > 2) {
    // The parameters may carry a password: the log names the path without them.
    engine::Debug::LogError(std::string(texts::kTooManyQuestionMarks) + std::string(part));
    return;
  }
  // Names land at even positions and values at odd ones: "a=1&b=2" becomes a, 1, b, 2. Nothing is
  // unescaped, so a value cannot contain "=", "&" or "?".
  const std::vector<std::string_view> items = Split(pieces[1], "=&");
  // Logged even when `apply` is false. A bare "?" at the end also gets here, since splitting an
  // empty text yields one item.
  if (items.size() % 2 != 0) engine::Debug::LogError(std::string(texts::kOddParameterCount) + std::string(part));
  if (!apply) return;
  // A last name without a value is passed over: "a=1&b" applies only a. Names are matched in lower
  // case, values keep their case, and pairs run in order, so a later valid duplicate wins.
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) ApplyParameter(ToLower(items[i]), items[i + 1], settings);
}

// Case 0 changes this record; the other effective cases change `settings`. A value that fails its
// check is logged and the field stays as it was.
void SK7Path::ApplyParameter(std::string_view name, std::string_view value, SK7Settings& settings) {
  switch (ParameterNumber(name)) {
    case 0: Tag = std::string(value); break;
    case 1: SetFlag(settings.Encrypt, name, value); break;
    case 2:
      if (const int type = WordValue(texts::kEncryptionTypeWords, value); type >= 0)
        settings.EncryptionType = type;
      else
        engine::Debug::LogError(Replace(texts::kBadEncryptionType, name));
      break;
    case 3:
      if (const int location = WordValue(texts::kLocationWords, value); location >= 0)
        settings.SaveLocation = location;
      else
        engine::Debug::LogError(Replace(texts::kBadLocation, name, value));
      break;
    case 4: settings.EncryptionPassword = std::string(value); break;
    case 5: settings.WebUsername = std::string(value); break;
    case 6: settings.WebPassword = std::string(value); break;
    case 7: settings.WebFilename = std::string(value); break;
    case 8: SetFlag(settings.SaveNormals, name, value); break;
    case 9: SetFlag(settings.SaveUV, name, value); break;
    case 10: SetFlag(settings.SaveUV2, name, value); break;
    case 11: SetFlag(settings.SaveTangents, name, value); break;
    // Accepted without effect, so this parameter is not reported as unknown.
    case 12: break;
    default: engine::Debug::LogError(std::string(texts::kUnknownParameter) + std::string(name)); break;
  }
}

std::string SK7Path::GetPath(std::int32_t location) const {
  if (Kind == kWeb) return FullPath;
  if (location == kLocationPrefs) return Key;
  if (location == kLocationFile) return FullPath;
  return {};
}

std::string SK7Path::FolderPath() const {
  if (IsAbsolute) return Folder;
  if (Folder.empty()) return Root;
  return Join({Root, texts::kSeparator, Folder});
}

std::string SK7Path::ResourceName() const {
  if (Folder.empty()) return FileName;
  std::string name = Join({Folder, texts::kSeparator, FileName});
  // Leading slashes are removed so that the name is relative; a name made of slashes alone becomes
  // empty. The branch above needs no such step, because FileName holds no separator.
  const auto first = name.find_first_not_of('/');
  return first == std::string::npos ? std::string() : name.substr(first);
}

// --- SK7Settings ------------------------------------------------------------------------

SK7Settings::SK7Settings() {
  // Set here and not in CopyDefaults, so calling CopyDefaults again on existing settings leaves
  // their buffer size alone.
  BufferSize = SK7Platform::Defaults().BufferSize;
  CopyDefaults();
}

SK7SettingsPtr SK7Settings::Create() { return std::make_shared<SK7Settings>(); }

SK7SettingsPtr SK7Settings::CtorPath(std::string_view path) {
  auto settings = Create();
  settings->Path = SK7Path::Ctor(path, *settings);
  return settings;
}

SK7SettingsPtr SK7Settings::CtorLocation(std::int32_t location) {
  auto settings = Create();
  settings->SaveLocation = location;
  return settings;
}

void SK7Settings::CopyDefaults() {
  if (!SK7Api::IsInitialized()) SK7Api::Initialize();
  const SK7Defaults& d = SK7Platform::Defaults();
  // Goes through DefaultLocation instead of reading `d`, so that web platforms get the prefs
  // location whatever default is configured.
  SaveLocation = SK7Platform::DefaultLocation();
  StoreMethod = d.StoreMethod;
  Encrypt = d.Encrypt;
  EncryptionPassword = d.EncryptionPassword;
  EncryptionType = d.EncryptionType;
  WebUsername = d.WebUsername;
  WebPassword = d.WebPassword;
  WebFilename = d.WebFilename;
}

// Copies field by field onto fresh defaults. A field added to the class must be added here too, or
// clones will silently carry its default.
SK7SettingsPtr SK7Settings::Clone() const {
  auto copy = Create();
  copy->Path = Path;
  copy->SaveLocation = SaveLocation;
  copy->StoreMethod = StoreMethod;
  copy->Encrypt = Encrypt;
  copy->EncryptionPassword = EncryptionPassword;
  copy->EncryptionType = EncryptionType;
  copy->WebUsername = WebUsername;
  copy->WebPassword = WebPassword;
  copy->WebFilename = WebFilename;
  copy->SaveNormals = SaveNormals;
  copy->SaveUV = SaveUV;
  copy->SaveUV2 = SaveUV2;
  copy->SaveTangents = SaveTangents;
  copy->SaveSubmeshes = SaveSubmeshes;
  copy->SaveSkinning = SaveSkinning;
  copy->SaveColors = SaveColors;
  copy->MeshFlagCount = MeshFlagCount;
  copy->AppendMode = AppendMode;
  return copy;
}

// The path is parsed against the copy, so its parameters override the copied fields and leave this
// object untouched.
SK7SettingsPtr SK7Settings::ClonePath(std::string_view path) const {
  auto copy = Clone();
  copy->Path = SK7Path::Ctor(path, *copy);
  return copy;
}

bool SK7Settings::IsImagePath() const {
  // The extension includes its dot, so ".PNG" is compared as ".png"; table entries have to be
  // lower case with the dot to match.
  const std::string ext = ToLower(Path.Extension);
  return std::ranges::any_of(texts::kImageExtensions, [&](std::string_view e) { return e == ext; });
}

// The flag order must stay the same as in UnpackMeshFlags, which expects the bytes after the
// count. Default settings give 7 followed by seven ones.
std::array<std::uint8_t, 8> SK7Settings::PackMeshFlags() const {
  auto b = [](bool v) { return static_cast<std::uint8_t>(v ? 1 : 0); };
  return {MeshFlagCount, b(SaveNormals), b(SaveUV),       b(SaveUV2),
          b(SaveTangents), b(SaveSubmeshes), b(SaveSkinning), b(SaveColors)};
}

void SK7Settings::UnpackMeshFlags(std::span<const std::uint8_t> flags) {
  if (flags.size() < 4) return;
  SaveNormals = flags[0] != 0;
  SaveUV = flags[1] != 0;
  SaveUV2 = flags[2] != 0;
  SaveTangents = flags[3] != 0;
  // Shorter data leaves the later options unchanged: five flags set the submesh option but keep
  // skinning and colours. Bytes past the seventh are ignored.
  if (flags.size() > 4) SaveSubmeshes = flags[4] != 0;
  if (flags.size() > 5) SaveSkinning = flags[5] != 0;
  if (flags.size() > 6) SaveColors = flags[6] != 0;
}

// --- SK7Platform ------------------------------------------------------------------------

SK7Defaults& SK7Platform::Defaults() { return State().defaults; }

bool SK7Platform::IsWebPlatform() {
  using P = engine::RuntimePlatform;
  const P p = engine::Application::platform();
  return p == P::OSXWebPlayer || p == P::WindowsWebPlayer || p == P::WebGLPlayer;
}

std::int32_t SK7Platform::DefaultLocation() { return IsWebPlatform() ? kLocationPrefs : Defaults().SaveLocation; }

void SK7Platform::SetDefaultLocation(std::int32_t location) { Defaults().SaveLocation = location; }

std::string SK7Platform::DefaultFolder() {
  using P = engine::RuntimePlatform;
  const P p = engine::Application::platform();
  PlatformState& s = State();
  if (IsFileLessPlatform(p)) return {};
  // A non-empty Windows or Mac folder wins over the folder given to SetSaveFolder, which is
  // consulted only further down.
  if ((p == P::WindowsPlayer || p == P::WindowsEditor) && !s.defaults.WindowsFolder.empty())
    return s.defaults.WindowsFolder;
  if ((p == P::OSXPlayer || p == P::OSXEditor) && !s.defaults.MacFolder.empty()) return s.defaults.MacFolder;
  if (s.folderCache.empty())
    s.folderCache = s.saveFolder.empty() ? engine::Application::persistentDataPath() : s.saveFolder;
  return s.folderCache;
}

void SK7Platform::SetSaveFolder(std::string folder) {
  PlatformState& s = State();
  s.saveFolder = std::move(folder);
  s.folderCache.clear();
}

// Also forgets the chosen save folder, so a caller that needs it must call SetSaveFolder again
// afterwards.
void SK7Platform::Reset() { State() = PlatformState{MakeDefaults(), {}, {}}; }

}  // namespace ludomat::savekit
