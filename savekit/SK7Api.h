#pragma once
// The kit's public typed operations and its start. Every operation comes as a pair: a
// path form (new settings from the kit defaults and the path) and a path-and-settings
// form (a clone of the given settings with the path parsed into it, so the caller's
// settings never change). Each opens its own writer or reader and lets it go before it
// returns; failures it does not test for reach the caller.

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <stack>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "savekit/SK7Collection.h"
#include "savekit/SK7Settings.h"

namespace engine {
class TextAsset;
}

namespace ludomat::savekit {

class SK7Data;

// A two- or three-dimensional array: its lengths and its elements with the last index
// varying fastest.
template <class T>
struct SK7Grid {
  std::vector<std::int32_t> lengths;
  std::vector<T> items;
  bool operator==(const SK7Grid&) const = default;
};

class SK7Api {
 public:
  // Starts the kit: instantiates the initializer object among the engine's resources,
  // whose wake-up registers the value-type handlers and marks the kit initialised.
  static void Initialize();
  static bool IsInitialized();
  static void SetInitialized();
  static void ResetInitialized();

  // --- boxed forms (the settings are the operation's own) -------------------------------
  // Saves one record under the settings' tag, keeping the store's other records. A value
  // that would write nothing (no handler) raises before the store is touched.
  static void SaveBoxed(const engine::rt::Box& value, const SK7SettingsPtr& settings);
  static engine::rt::Box LoadBoxed(const engine::rt::Type& type, const SK7SettingsPtr& settings);
  static void SaveCollection(const SK7Collection& collection, const SK7SettingsPtr& settings);
  // `found` false when the store holds no record of the tag.
  static SK7Collection LoadCollection(SK7Shape shape, std::int32_t rank, const engine::rt::Type& elementType,
                                      const engine::rt::Type* keyType, const SK7SettingsPtr& settings, bool& found);

  // The settings of an operation: from the path alone, or a clone of the given settings
  // (required) with the path parsed into it.
  static SK7SettingsPtr SettingsFor(std::string_view path);
  static SK7SettingsPtr SettingsFor(std::string_view path, const SK7Settings* settings);

  // --- raw data and file operations (SK7FileOps.cpp) ------------------------------------
  // Raw saves replace the store and appends extend it, with no record framing and no
  // merge. Without settings the path alone gives them.
  static void SaveRaw(std::span<const std::uint8_t> bytes, std::string_view path, const SK7Settings* settings = nullptr);
  static void AppendRaw(std::span<const std::uint8_t> bytes, std::string_view path,
                        const SK7Settings* settings = nullptr);
  static void SaveRawText(std::string_view text, std::string_view path, const SK7Settings* settings = nullptr);
  static void AppendRawText(std::string_view text, std::string_view path, const SK7Settings* settings = nullptr);
  // An absent asset is an ArgumentNullException.
  static void SaveRawAsset(const engine::TextAsset* asset, std::string_view path, const SK7Settings* settings = nullptr);
  static void AppendRawAsset(const engine::TextAsset* asset, std::string_view path,
                             const SK7Settings* settings = nullptr);
  static void SaveImage(const engine::Texture2D& texture, std::string_view path);
  // Every byte of the store, record framing included.
  static std::vector<std::uint8_t> LoadRaw(std::string_view path, const SK7Settings* settings = nullptr);
  // The record of the settings' tag read by its header; none for an empty store or a
  // missing tag.
  static engine::rt::Box LoadObject(std::string_view path, const SK7Settings* settings = nullptr);
  static SK7Data LoadAll(std::string_view path, const SK7Settings* settings = nullptr);
  static engine::Ref<engine::Texture2D> LoadImage(std::string_view path);
  static engine::Ref<engine::Texture2D> LoadImageFromBytes(std::span<const std::uint8_t> bytes);
  // The clip of the sound file at the path's full path, whatever the location says: the
  // engine's request for the local file, polled until it is done. None, with the reason in
  // the engine log, when the file cannot be read or decoded, or has not arrived within
  // `wait`.
  static constexpr std::chrono::milliseconds kAudioLoadWait{10000};
  static engine::Ref<engine::AudioClip> LoadAudio(std::string_view path,
                                                  std::chrono::milliseconds wait = kAudioLoadWait);
  // A fresh tag index for the store, replacing any cached one.
  static void IndexFile(std::string_view path);
  static bool Exists(std::string_view path, const SK7Settings* settings = nullptr);
  static void Delete(std::string_view path, const SK7Settings* settings = nullptr);
  // Clears every player preference where they are the default location, else deletes the
  // default save folder, which must not be empty or a file-system root.
  static void DeleteDefaultFolder();
  static void Rename(std::string_view path, std::string_view newPath, const SK7Settings* settings = nullptr);
  static std::vector<std::string> ListFiles(std::string_view path, const SK7Settings* settings = nullptr);
  static std::vector<std::string> ListFilesMatching(std::string_view path, std::string_view pattern);
  static std::vector<std::string> ListFolders(std::string_view path, const SK7Settings* settings = nullptr);
  static std::vector<std::string> ListTags(std::string_view path, const SK7Settings* settings = nullptr);

  // --- single values ----------------------------------------------------------------------
  template <class T>
  static void Save(const T& value, std::string_view path) {
    SaveBoxed(engine::rt::Box::From(value), SettingsFor(path));
  }
  template <class T>
  static void SaveWithSettings(const T& value, std::string_view path, const SK7Settings* settings) {
    auto own = SettingsFor(path, settings);
    SaveBoxed(engine::rt::Box::From(value), own);
  }
  template <class T>
  static T Load(std::string_view path) {
    return Unbox<T>(LoadBoxed(TypeOf<T>(), SettingsFor(path)));
  }
  template <class T>
  static T LoadWithSettings(std::string_view path, const SK7Settings* settings) {
    auto own = SettingsFor(path, settings);
    return Unbox<T>(LoadBoxed(TypeOf<T>(), own));
  }

  // Reads the record into an existing object (a component): its handler is that of the
  // target's own type. A missing tag leaves the target as it was.
  static void LoadIntoBoxed(const engine::rt::Box& target, const SK7SettingsPtr& settings);
  template <class T>
  static void LoadInto(std::string_view path, const T& target, const SK7Settings* settings = nullptr) {
    LoadIntoBoxed(engine::rt::Box::From(target), Own(path, settings));
  }

  // --- one-dimensional arrays and lists (std::vector) -----------------------------------
  template <class T>
  static void SaveArray(const std::vector<T>& values, std::string_view path, const SK7Settings* settings = nullptr) {
    SaveCollection(ToCollection(SK7Shape::Array, values), Own(path, settings));
  }
  template <class T>
  static std::vector<T> LoadArray(std::string_view path, const SK7Settings* settings = nullptr) {
    return LoadVector<T>(SK7Shape::Array, path, settings);
  }
  template <class T>
  static void SaveList(const std::vector<T>& values, std::string_view path, const SK7Settings* settings = nullptr) {
    SaveCollection(ToCollection(SK7Shape::List, values), Own(path, settings));
  }
  template <class T>
  static std::vector<T> LoadList(std::string_view path, const SK7Settings* settings = nullptr) {
    return LoadVector<T>(SK7Shape::List, path, settings);
  }

  // --- two- and three-dimensional arrays ---------------------------------------------------
  template <class T>
  static void SaveArray2D(const SK7Grid<T>& grid, std::string_view path, const SK7Settings* settings = nullptr) {
    SaveGrid(grid, 2, path, settings);
  }
  template <class T>
  static SK7Grid<T> LoadArray2D(std::string_view path, const SK7Settings* settings = nullptr) {
    return LoadGrid<T>(2, path, settings);
  }
  template <class T>
  static void SaveArray3D(const SK7Grid<T>& grid, std::string_view path, const SK7Settings* settings = nullptr) {
    SaveGrid(grid, 3, path, settings);
  }
  template <class T>
  static SK7Grid<T> LoadArray3D(std::string_view path, const SK7Settings* settings = nullptr) {
    return LoadGrid<T>(3, path, settings);
  }

  // --- dictionaries, hash sets, queues, stacks --------------------------------------------
  template <class K, class V>
  static void SaveDictionary(const std::map<K, V>& values, std::string_view path,
                             const SK7Settings* settings = nullptr) {
    SK7Collection c;
    c.shape = SK7Shape::Dictionary;
    c.elementType = &TypeOf<V>();
    c.keyType = &TypeOf<K>();
    for (const auto& [k, v] : values) {
      c.keys.push_back(engine::rt::Box::From(k));
      c.items.push_back(engine::rt::Box::From(v));
    }
    SaveCollection(c, Own(path, settings));
  }
  template <class K, class V>
  static std::map<K, V> LoadDictionary(std::string_view path, const SK7Settings* settings = nullptr) {
    bool found = false;
    const SK7Collection c = LoadCollection(SK7Shape::Dictionary, 1, TypeOf<V>(), &TypeOf<K>(), Own(path, settings), found);
    std::map<K, V> out;
    for (std::size_t i = 0; i < c.items.size() && i < c.keys.size(); ++i)
      out.emplace(Unbox<K>(c.keys[i]), Unbox<V>(c.items[i]));
    return out;
  }
  template <class T>
  static void SaveHashSet(const std::set<T>& values, std::string_view path, const SK7Settings* settings = nullptr) {
    SaveCollection(ToCollection(SK7Shape::HashSet, std::vector<T>(values.begin(), values.end())), Own(path, settings));
  }
  template <class T>
  static std::set<T> LoadHashSet(std::string_view path, const SK7Settings* settings = nullptr) {
    const std::vector<T> items = LoadVector<T>(SK7Shape::HashSet, path, settings);
    return std::set<T>(items.begin(), items.end());
  }
  // From the head to the tail.
  template <class T>
  static void SaveQueue(const std::deque<T>& values, std::string_view path, const SK7Settings* settings = nullptr) {
    SaveCollection(ToCollection(SK7Shape::Queue, std::vector<T>(values.begin(), values.end())), Own(path, settings));
  }
  template <class T>
  static std::deque<T> LoadQueue(std::string_view path, const SK7Settings* settings = nullptr) {
    const std::vector<T> items = LoadVector<T>(SK7Shape::Queue, path, settings);
    return std::deque<T>(items.begin(), items.end());
  }
  // Stored from the bottom to the top; read back with the same top.
  template <class T>
  static void SaveStack(std::stack<T> values, std::string_view path, const SK7Settings* settings = nullptr) {
    std::vector<T> bottomFirst(values.size());
    for (std::size_t i = bottomFirst.size(); i-- > 0; values.pop()) bottomFirst[i] = values.top();
    SaveCollection(ToCollection(SK7Shape::Stack, bottomFirst), Own(path, settings));
  }
  template <class T>
  static std::stack<T> LoadStack(std::string_view path, const SK7Settings* settings = nullptr) {
    std::stack<T> out;
    for (T& item : LoadVector<T>(SK7Shape::Stack, path, settings)) out.push(std::move(item));
    return out;
  }

  template <class T>
  static const engine::rt::Type& TypeOf() {
    const engine::rt::Type* type = engine::rt::BoxTraits<T>::StaticType();
    if (!type) throw engine::rt::ArgumentException("Stowkeep: the type is not registered");
    return *type;
  }
  template <class T>
  static T Unbox(const engine::rt::Box& box) {
    T out{};
    if (box.IsNone() && !TypeOf<T>().IsValueType()) return out;
    if (!engine::rt::BoxTraits<T>::FromBox(box, out, engine::rt::Conversion::Unbox))
      throw engine::rt::InvalidCastException("Specified cast is not valid.");
    return out;
  }

 private:
  static SK7SettingsPtr Own(std::string_view path, const SK7Settings* settings) {
    return settings ? SettingsFor(path, settings) : SettingsFor(path);
  }
  template <class T>
  static void SaveGrid(const SK7Grid<T>& grid, std::size_t rank, std::string_view path, const SK7Settings* settings) {
    std::int64_t total = 1;
    for (std::int32_t length : grid.lengths) total *= length;
    if (grid.lengths.size() != rank || total != static_cast<std::int64_t>(grid.items.size()))
      throw engine::rt::ArgumentException("Stowkeep: the array's lengths do not match its elements");
    SK7Collection c = ToCollection(SK7Shape::Array, grid.items);
    c.lengths = grid.lengths;
    SaveCollection(c, Own(path, settings));
  }
  template <class T>
  static SK7Grid<T> LoadGrid(std::int32_t rank, std::string_view path, const SK7Settings* settings) {
    bool found = false;
    const SK7Collection c = LoadCollection(SK7Shape::Array, rank, TypeOf<T>(), nullptr, Own(path, settings), found);
    SK7Grid<T> out;
    out.lengths = c.lengths;
    for (const auto& item : c.items) out.items.push_back(Unbox<T>(item));
    return out;
  }
  template <class T>
  static SK7Collection ToCollection(SK7Shape shape, const std::vector<T>& values) {
    SK7Collection c;
    c.shape = shape;
    c.elementType = &TypeOf<T>();
    if (shape == SK7Shape::Array) c.lengths = {static_cast<std::int32_t>(values.size())};
    for (const T& v : values) c.items.push_back(engine::rt::Box::From(v));
    return c;
  }
  template <class T>
  static std::vector<T> LoadVector(SK7Shape shape, std::string_view path, const SK7Settings* settings) {
    bool found = false;
    const SK7Collection c =
        LoadCollection(shape, 1, TypeOf<T>(), nullptr, Own(path, settings), found);
    std::vector<T> out;
    out.reserve(c.items.size());
    for (const auto& item : c.items) out.push_back(Unbox<T>(item));
    return out;
  }
};

}  // namespace ludomat::savekit
