#pragma once
// Whole-store operations: raw saves and appends, raw loads, load-all, exists, delete (a
// tag or the whole store), rename and the listings, on player preferences, files and
// memory. Resources are read only: deleting or renaming one logs an error.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "savekit/SK7Settings.h"

namespace ludomat::savekit {

class SK7FileOps {
 public:
  static bool Exists(const SK7SettingsPtr& settings);
  static void Delete(const SK7SettingsPtr& settings);
  static void DeleteFileOrFolder(const SK7SettingsPtr& settings);
  static bool TagExistsInBytes(const std::string& tag, std::vector<std::uint8_t> bytes);
  static void Rename(const SK7SettingsPtr& from, const SK7SettingsPtr& to);
  static void RenameFileOrFolder(const SK7SettingsPtr& from, const SK7SettingsPtr& to);
  // Names only, without folders, sorted; a pattern of "*" and "?" wildcards.
  static std::vector<std::string> ListFiles(const SK7SettingsPtr& settings, std::string_view pattern = "*");
  static std::vector<std::string> ListFolders(const SK7SettingsPtr& settings);
  static std::vector<std::string> ListTags(const SK7SettingsPtr& settings);
  // False for an empty path and any path that names a file-system root or the working
  // folder: those are never deleted recursively.
  static bool IsDeletableFolder(std::string_view folder);
};


}  // namespace ludomat::savekit
