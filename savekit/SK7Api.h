#pragma once
// The kit's public typed operations and its start. Every operation comes as a pair: a
// path form (new settings from the kit defaults and the path) and a path-and-settings
// form (a clone of the given settings with the path parsed into it, so the caller's
// settings never change). Each opens its own writer or reader and lets it go before it
// returns; failures it does not test for reach the caller.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "savekit/SK7Collection.h"
#include "savekit/SK7Settings.h"

namespace ludomat::savekit {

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

  // --- one-dimensional arrays and lists (std::vector) -----------------------------------
  template <class T>
  static void SaveArray(const std::vector<T>& values, std::string_view path, const SK7Settings* settings = nullptr) {
    SaveCollection(ToCollection(SK7Shape::Array, values), settings ? SettingsFor(path, settings) : SettingsFor(path));
  }
  template <class T>
  static std::vector<T> LoadArray(std::string_view path, const SK7Settings* settings = nullptr) {
    return LoadVector<T>(SK7Shape::Array, path, settings);
  }
  template <class T>
  static void SaveList(const std::vector<T>& values, std::string_view path, const SK7Settings* settings = nullptr) {
    SaveCollection(ToCollection(SK7Shape::List, values), settings ? SettingsFor(path, settings) : SettingsFor(path));
  }
  template <class T>
  static std::vector<T> LoadList(std::string_view path, const SK7Settings* settings = nullptr) {
    return LoadVector<T>(SK7Shape::List, path, settings);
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
        LoadCollection(shape, 1, TypeOf<T>(), nullptr, settings ? SettingsFor(path, settings) : SettingsFor(path), found);
    std::vector<T> out;
    out.reserve(c.items.size());
    for (const auto& item : c.items) out.push_back(Unbox<T>(item));
    return out;
  }
};

}  // namespace ludomat::savekit
