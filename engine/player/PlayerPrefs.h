#pragma once
// PlayerPrefs: the game's preferences, floats, ints and texts under text keys. A key
// holds one kind at a time; a getter of another kind gives its default.
//
// Durable store: with a store file set (the runner's --prefs), the file is read when it is
// set and written again after every change, through the atomic writer (a failed write
// leaves the old file as it was, is logged as an error, and the values stay in memory so
// the next change tries again). A file that cannot be read as a store (corrupt, cut short)
// is reported as an error naming the file and the place; the preferences start empty and
// the next write replaces the file. Without a store file the preferences live in memory
// for the run.
//
// The file (one per project), JSON:
//   {"$type": "PlayerPrefs", "deviceId": "<32 hex digits>",
//    "entries": [{"key": "best", "int": 3}, {"key": "volume", "float": 0.5},
//                {"key": "name", "string": "Ann"}]}
// Entries are written sorted by key; floats as numbers that read back exactly, or
// "NaN", "Infinity", "-Infinity".

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PlayerPrefs {
 public:
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetFloat(std::string_view key, float value);
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the store file now (nothing without one). False when the write failed.
  static bool Save();

  // Sets the store file and reads it (a missing file is an empty store); an empty path
  // keeps the preferences in memory only. Returns false when the file was there but
  // could not be read (reported).
  static bool SetStoreFile(std::string path);
  static const std::string& storeFile();

  // The random identifier of this installation: made once, kept in the store file.
  static std::string InstallId();

  using Value = std::variant<std::int32_t, float, std::string>;
  struct Store {
    std::map<std::string, Value, std::less<>> entries;
    std::string deviceId;
  };
  // The file's form. Parse fails (false, with the reason and place in `error`) on
  // anything but a complete store; `out` is then left empty.
  static bool Parse(std::string_view bytes, Store& out, std::string* error = nullptr);
  static std::string Serialize(const Store& store);

  // Empty, in memory, no store file.
  static void Reset();
};

}  // namespace engine
