#pragma once
// Save settings: where a store lives, which record is meant, how values are encrypted,
// the web script's credentials, the mesh options and how a store is written; the parsed
// path they hold; the kit's process-wide defaults.
//
// A path text is a path part, optionally followed by "?" and name=value&name=value
// parameters that change the settings while the path is parsed. The empty text names
// the default save folder. Settings are shared references: an operation that gets
// settings and a path works on a clone with the path parsed into it, so the caller's
// settings never change.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ludomat::savekit {

class SK7Settings;
using SK7SettingsPtr = std::shared_ptr<SK7Settings>;

// Storage location codes.
enum SK7Location : std::int32_t { kLocationPrefs = 0, kLocationFile = 1, kLocationResource = 2, kLocationMemory = 3 };

struct SK7Path {
  enum Kind : std::int32_t { kFile = 0, kFolder = 1, kWeb = 2 };

  std::string Text;
  std::string Root;
  std::string Folder;
  std::string FileName;
  std::string Extension;
  std::string Tag;
  std::string Key;
  std::string FullPath;
  std::int32_t Kind = kFile;
  bool IsAbsolute = false;

  // The record of `text` parsed with `settings` (whose tag is the starting tag and whose
  // fields the text's parameters change). The empty text gives the default folder.
  // A text holding NUL raises ArgumentException.
  static SK7Path Ctor(std::string_view text, SK7Settings& settings);
  // Parses `text` into this record (see the header comment); `apply` false leaves the
  // parameters unapplied.
  void Parse(std::string_view text, SK7Settings& settings, bool apply = true);
  void ApplyParameter(std::string_view name, std::string_view value, SK7Settings& settings);

  bool HasTag() const { return !Tag.empty(); }
  bool IsWebAddressKind() const { return Kind == kWeb; }
  bool IsFolderKind() const { return Kind == kFolder; }
  bool IsFileKind() const { return Kind == kFile; }
  // FullPath for a web address; else Key for location 0, FullPath for 1, empty otherwise.
  std::string GetPath(std::int32_t location) const;
  // The folder the store lies in.
  std::string FolderPath() const;
  // The store's name among the engine's resources, without extension.
  std::string ResourceName() const;

  static bool IsAbsolutePath(std::string_view text);
  static std::int32_t KindOf(std::string_view text);
  static bool IsWebAddress(std::string_view text);
  static bool EndsWithSeparator(std::string_view text);
};

class SK7Settings {
 public:
  SK7Path Path;
  std::int32_t SaveLocation = kLocationFile;
  std::int32_t StoreMethod = 0;
  bool Encrypt = false;
  std::string EncryptionPassword;
  std::int32_t EncryptionType = 0;
  std::string WebUsername;
  std::string WebPassword;
  std::string WebFilename;
  bool SaveNormals = true;
  bool SaveUV = true;
  bool SaveUV2 = true;
  bool SaveTangents = true;
  bool SaveSubmeshes = true;
  bool SaveSkinning = true;
  bool SaveColors = true;
  std::uint8_t MeshFlagCount = 7;
  std::int32_t AppendMode = 0;
  std::int32_t BufferSize = 4098;

  // The kit defaults (starting the kit first when it is not initialised), an empty path.
  SK7Settings();

  static SK7SettingsPtr Create();
  static SK7SettingsPtr CtorPath(std::string_view path);
  static SK7SettingsPtr CtorLocation(std::int32_t location);

  // Location, store method, encryption and web fields from the kit defaults.
  void CopyDefaults();
  // A copy of everything but BufferSize, which the copy has from the kit defaults.
  SK7SettingsPtr Clone() const;
  // A clone with `path` parsed into it; this object is not changed.
  SK7SettingsPtr ClonePath(std::string_view path) const;

  void SetTag(std::string tag) { Path.Tag = std::move(tag); }
  const std::string& GetTag() const { return Path.Tag; }
  bool IsImagePath() const;
  // Count byte, then normals, UV, UV2, tangents, submeshes, skinning, colours (1 or 0).
  std::array<std::uint8_t, 8> PackMeshFlags() const;
  // Flags without the count: fewer than 4 change nothing.
  void UnpackMeshFlags(std::span<const std::uint8_t> flags);
};

// The kit's process-wide defaults.
struct SK7Defaults {
  std::int32_t SaveLocation = kLocationFile;
  std::int32_t StoreMethod = 0;
  std::string WindowsFolder;
  std::string MacFolder;
  bool Encrypt = false;
  // Configuration values of the application; the kit has no password of its own.
  std::string EncryptionPassword;
  std::int32_t EncryptionType = 0;
  std::string WebUsername;
  std::string WebPassword;
  std::string WebFilename;
  std::int32_t BufferSize = 4098;
};

class SK7Platform {
 public:
  static SK7Defaults& Defaults();
  // 0 on the web players and WebGL, else the default save location.
  static std::int32_t DefaultLocation();
  static void SetDefaultLocation(std::int32_t location);
  // The default save folder (per platform; on the others the configured save folder or
  // the engine's persistent data path, read once and cached).
  static std::string DefaultFolder();
  // The folder file stores go to by default (the runner's --save-folder); empty uses the
  // engine's persistent data path.
  static void SetSaveFolder(std::string folder);
  // True on platforms without a file system (web players, WebGL).
  static bool IsWebPlatform();
  // Back to the defaults of a new run: called by engine resets.
  static void Reset();
};

}  // namespace ludomat::savekit
