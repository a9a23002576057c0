/*
 * Converts an action-parameter store to and from JSON through one table, kLists, whose rows pair a
 * list's name with a write and a read function made for that member of the store. Write walks the
 * table and leaves out absent lists, while ReadInto walks the object's keys and looks each one up
 * in the table. The element type of a list selects its JSON form at compile time. Objects of
 * registered classes are passed on to the SceneJsonWriter or SceneJsonReader, so those classes
 * must be registered before a list with elements is converted. The path grows with each step down,
 * so that an error can name the exact element.
 */
#include "hosting/ActionDataJson.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/FsmAnimationCurve.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEventTarget.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmProperty.h"
#include "core/FsmVariable.h"
#include "core/FunctionCallParams.h"
#include "core/GuiLayoutOptionParam.h"
#include "core/SimpleVariables.h"
#include "engine/math/Keyframe.h"
#include "engine/math/WrapMode.h"
#include "engine/runtime/Base64.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Type.h"
#include "engine/scene/Object.h"
#include "hosting/ActionParamData.h"
#include "hosting/HostingTexts.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/SceneJson.h"
#include "hosting/SceneJsonWriter.h"
#include "hosting/TemplateControl.h"
#include "hosting/JsonPath.h"

namespace ludomat {

namespace rt = engine::rt;
using json = nlohmann::json;
using D = ActionParamData;

namespace {

using json_path::Index;
using json_path::Join;

// Tells at compile time whether a store member is an optional list, and gives the list type inside
// it. For a plain list, `type` still exists, inherited from std::false_type. ReadList depends on
// that, because its std::conditional_t names `type` in both cases and then discards it for a plain
// list.
template <class T>
struct Optional : std::false_type {};
template <class T>
struct Optional<std::optional<T>> : std::true_type {
  using type = T;
};

// Gives the class behind a shared_ptr element, which is the class looked up in the type registry.
// An element type that is no shared_ptr and has no branch of its own stops at the static_assert in
// WriteList.
template <class T>
struct SharedItem : std::false_type {};
template <class T>
struct SharedItem<std::shared_ptr<T>> : std::true_type {
  using type = T;
};

// The full name of the store's registered class, for errors.
std::string StoreTypeName() {
  // Built from the same two constants that register the store, so the name also serves to look the
  // class up for "$type".
  return std::string(texts::kKitNamespace) + "." + std::string(texts::kActionDataTypeName);
}

// A registered class the list holds, or an error naming the list.
const rt::Type& ClassOf(const rt::Type* type, const SceneJsonReader* reader, const SceneJsonWriter* writer,
                        std::string_view path) {
  // Callers pass either the reader or the writer and null for the other; the writer is used
  // whenever the reader is null. Fail raises an error and does not come back, which is why no
  // value is returned after it.
  if (type != nullptr) return *type;
  constexpr std::string_view message = "the list's element class is not registered";
  if (reader != nullptr) reader->Fail(path, message);
  writer->Fail(path, message);
}

// --- curves ------------------------------------------------------------------------------

json WriteCurve(const FsmAnimationCurve& record, const SceneJsonWriter& writer, std::string_view path) {
  const rt::Type& keyType = ClassOf(rt::TypeOf<engine::Keyframe>(), nullptr, &writer, path);
  // Starts as an array rather than as null, so a curve without keyframes is written as "keys": []
  // and can be read back.
  json keys = json::array();
  const auto& frames = record.curve.keys();
  for (std::size_t i = 0; i < frames.size(); ++i)
    keys.push_back(writer.WriteValue(rt::Box::From(frames[i]), keyType, Index(Join(path, "curve.keys"), i)));
  json curve = json::object();
  curve["keys"] = std::move(keys);
  // Wrap modes are written as plain numbers, without going through the registered enumeration as
  // ReadCurve does.
  curve["preWrapMode"] = static_cast<std::int32_t>(record.curve.preWrapMode());
  curve["postWrapMode"] = static_cast<std::int32_t>(record.curve.postWrapMode());
  json out = json::object();
  out["curve"] = std::move(curve);
  return out;
}

std::shared_ptr<FsmAnimationCurve> ReadCurve(const json& value, const SceneJsonReader& reader, std::string_view path) {
  // The counterpart of WriteList, which writes null for a missing curve.
  if (value.is_null()) return nullptr;
  if (!value.is_object()) reader.Fail(path, "expected an object of Ludomat.FsmAnimationCurve");
  // Starts from a default record, so an object without "curve", or a curve without one of its
  // keys, keeps the values set by the constructors.
  auto record = std::make_shared<FsmAnimationCurve>();
  for (auto it = value.begin(); it != value.end(); ++it) {
    // Only one key is known here, so a misspelt name raises an error instead of silently giving a
    // default curve.
    if (it.key() != "curve") reader.Fail(path, "unknown key \"" + it.key() + "\" in Ludomat.FsmAnimationCurve");
    const json& curve = it.value();
    const std::string curvePath = Join(path, "curve");
    if (!curve.is_object()) reader.Fail(curvePath, "expected an object of UnityEngine.AnimationCurve");
    for (auto c = curve.begin(); c != curve.end(); ++c) {
      const std::string keyPath = Join(curvePath, c.key());
      if (c.key() == "keys") {
        if (!c.value().is_array()) reader.Fail(keyPath, "expected an array of UnityEngine.Keyframe");
        const rt::Type& keyType = ClassOf(rt::TypeOf<engine::Keyframe>(), &reader, nullptr, keyPath);
        // The keyframes are collected in file order and handed over in one call, so an error in a
        // later keyframe occurs before the curve receives any of them.
        std::vector<engine::Keyframe> frames;
        for (std::size_t i = 0; i < c.value().size(); ++i)
          frames.push_back(reader.ReadValue(c.value()[i], keyType, Index(keyPath, i)).Get<engine::Keyframe>());
        record->curve.setKeys(std::move(frames));
      } else if (c.key() == "preWrapMode" || c.key() == "postWrapMode") {
        // The mode is read as a value of the registered enumeration, so the reader decides which
        // forms it accepts; its number is then cast back to the engine's type.
        const rt::Type& modeType = ClassOf(rt::TypeOf<engine::WrapMode>(), &reader, nullptr, keyPath);
        const auto mode = static_cast<engine::WrapMode>(reader.ReadValue(c.value(), modeType, keyPath).EnumValue());
        if (c.key() == "preWrapMode") record->curve.setPreWrapMode(mode);
        else record->curve.setPostWrapMode(mode);
      } else {
        reader.Fail(curvePath, "unknown key \"" + c.key() + "\" in UnityEngine.AnimationCurve");
      }
    }
  }
  return record;
}

// --- one list ----------------------------------------------------------------------------

// The list as JSON; none for an absent list.
template <auto Member>
std::optional<json> WriteList(const D& store, const SceneJsonWriter& writer, std::string_view path) {
  using Field = std::remove_cvref_t<decltype(store.*Member)>;
  // A pointer to the member itself, so the list is not copied. For an optional list without a
  // value the function returns nothing, which keeps an absent list (no key) apart from an empty
  // one ([]).
  const auto* list = &(store.*Member);
  if constexpr (Optional<Field>::value) {
    if (!list->has_value()) return std::nullopt;
  }
  // Gives optional and plain lists the same form for the code below. Dereferencing the optional is
  // valid only because the test above has already returned for an absent list.
  const auto& items = [&]() -> const auto& {
    if constexpr (Optional<Field>::value) return **list;
    else return *list;
  }();
  using Item = typename std::remove_cvref_t<decltype(items)>::value_type;

  // Bytes become a single text instead of an array of numbers: the bytes 1, 2, 3 are written as
  // "AQID".
  if constexpr (std::is_same_v<Item, std::uint8_t>) {
    return json(ActionDataJson::EncodeBase64(items.data(), items.size()));
  } else {
    json out = json::array();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string itemPath = Index(path, i);
      if constexpr (std::is_same_v<Item, std::string> || std::is_same_v<Item, std::int32_t>) {
        out.push_back(items[i]);
      } else if constexpr (std::is_same_v<Item, bool>) {
        // std::vector<bool> packs its elements as bits, and a library may hand out a proxy for
        // one; the cast makes sure that JSON gets a real boolean.
        out.push_back(static_cast<bool>(items[i]));
      } else if constexpr (std::is_same_v<Item, ParamDataType>) {
        // Written as a number, so a kind without a known name survives writing and reading.
        out.push_back(static_cast<std::int32_t>(items[i]));
      } else if constexpr (std::is_same_v<Item, engine::Ref<engine::Object>>) {
        const rt::Type& type = ClassOf(rt::TypeOf<engine::Object>(), nullptr, &writer, itemPath);
        out.push_back(writer.WriteValue(rt::Box::From(items[i]), type, itemPath));
      } else if constexpr (std::is_same_v<Item, std::shared_ptr<FsmAnimationCurve>>) {
        // A missing curve still takes its place as null, so the curves after it keep their
        // indices.
        out.push_back(items[i] != nullptr ? WriteCurve(*items[i], writer, itemPath) : json(nullptr));
      } else {
        static_assert(SharedItem<Item>::value, "a list of variables or records");
        using Record = typename SharedItem<Item>::type;
        // The element class declared by the list is passed as the expected type, not the class of
        // the object itself, so the writer can tell when an entry is of a subclass.
        const rt::Type& type = ClassOf(rt::TypeOf<Record>(), nullptr, &writer, itemPath);
        out.push_back(writer.WriteValue(rt::Box(std::static_pointer_cast<rt::Object>(items[i])), type, itemPath));
      }
    }
    return out;
  }
}

std::int32_t ReadInt32(const json& value, const SceneJsonReader& reader, std::string_view path) {
  // A number with a fraction part in the file, even 1.0, is held as floating point by the JSON
  // library and is refused here.
  if (!value.is_number_integer()) reader.Fail(path, "expected an integer");
  // Unsigned values are compared as unsigned first. Read as a signed 64-bit number,
  // 18446744073709551615 would turn into -1 and pass the range test. With this order it is
  // refused, as is 2147483648, one above the largest 32-bit value.
  if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
                                 : (value.get<std::int64_t>() < INT32_MIN || value.get<std::int64_t>() > INT32_MAX))
    reader.Fail(path, "integer out of range for System.Int32");
  return static_cast<std::int32_t>(value.get<std::int64_t>());
}

ParamDataType ReadCode(const json& value, const SceneJsonReader& reader, std::string_view path) {
  if (value.is_string()) {
    const std::string name = value.get<std::string>();
    // Compares the text with each known kind's name, from code 0 upwards. A text such as "3" is
    // compared as a name too and is not converted to kind 3.
    for (std::int32_t code = 0; code < kParamDataTypeCount; ++code)
      if (ParamDataTypeName(static_cast<ParamDataType>(code)) == name) return static_cast<ParamDataType>(code);
    reader.Fail(path, "\"" + name + "\" is not a parameter kind");
  }
  // Any number is kept: the rebuild tells a kind it does not know.
  return static_cast<ParamDataType>(ReadInt32(value, reader, path));
}

template <auto Member>
void ReadList(D& store, const json& value, const SceneJsonReader& reader, std::string_view path) {
  using Field = std::remove_cvref_t<decltype(store.*Member)>;
  using List = std::conditional_t<Optional<Field>::value, typename Optional<Field>::type, Field>;
  using Item = typename List::value_type;
  // Filled apart from the store and moved in at the very end, so an error in any element leaves
  // the store's current list as it was.
  List items;

  if constexpr (Optional<Field>::value) {
    // An explicit null clears an optional list, the same state as absent. A list that is always
    // present has no such state, so null goes on to the form tests below and raises an error.
    if (value.is_null()) {
      store.*Member = std::nullopt;
      return;
    }
  }
  if constexpr (std::is_same_v<Item, std::uint8_t>) {
    if (!value.is_string()) reader.Fail(path, "expected base64 text");
    // Decodes straight into the local list; when decoding fails, its unspecified content is
    // dropped together with the list.
    if (!ActionDataJson::DecodeBase64(value.get_ref<const std::string&>(), items))
      reader.Fail(path, "not base64 text (RFC 4648, with padding)");
  } else {
    if (!value.is_array()) reader.Fail(path, "expected an array");
    items.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      const json& item = value[i];
      const std::string itemPath = Index(path, i);
      if constexpr (std::is_same_v<Item, std::string>) {
        // Texts, booleans and numbers have no missing form, so a null element is an error in these
        // lists.
        if (!item.is_string()) reader.Fail(itemPath, "expected a string");
        items.push_back(item.get<std::string>());
      } else if constexpr (std::is_same_v<Item, bool>) {
        if (!item.is_boolean()) reader.Fail(itemPath, "expected a boolean");
        items.push_back(item.get<bool>());
      } else if constexpr (std::is_same_v<Item, std::int32_t>) {
        items.push_back(ReadInt32(item, reader, itemPath));
      } else if constexpr (std::is_same_v<Item, ParamDataType>) {
        items.push_back(ReadCode(item, reader, itemPath));
      } else if constexpr (std::is_same_v<Item, engine::Ref<engine::Object>>) {
        const rt::Type& type = ClassOf(rt::TypeOf<engine::Object>(), &reader, nullptr, itemPath);
        const rt::Box object = reader.ReadValue(item, type, itemPath);
        // A none value still adds an empty reference, which keeps the list's length and the
        // positions of later entries.
        items.push_back(object.IsNone() ? engine::Ref<engine::Object>()
                                        : engine::Ref<engine::Object>::From(object.AsObject()));
      } else if constexpr (std::is_same_v<Item, std::shared_ptr<FsmAnimationCurve>>) {
        items.push_back(ReadCurve(item, reader, itemPath));
      } else {
        using Record = typename SharedItem<Item>::type;
        const rt::Type& type = ClassOf(rt::TypeOf<Record>(), &reader, nullptr, itemPath);
        const rt::Box object = reader.ReadValue(item, type, itemPath);
        std::shared_ptr<Record> record;
        // None is handled before the cast because a failed dynamic cast also gives null. In this
        // order a missing entry stays null, while an object of an unrelated class is reported.
        if (!object.IsNone()) {
          record = std::dynamic_pointer_cast<Record>(object.AsObject());
          if (record == nullptr) reader.Fail(itemPath, "expected a value of " + type.FullName());
        }
        items.push_back(std::move(record));
      }
    }
  }
  // For an optional list this assignment also makes it present, so [] becomes an empty list and
  // not an absent one.
  store.*Member = std::move(items);
}

// --- the table of lists --------------------------------------------------------------------

struct ListCodec {
  // Both function types are the same for every list, whatever its elements, which lets lists of
  // different types share one array.
  std::string_view name;
  std::optional<json> (*write)(const D&, const SceneJsonWriter&, std::string_view);
  void (*read)(D&, const json&, const SceneJsonReader&, std::string_view);
};

// The member pointer is a template argument, so each row gets functions compiled for its own
// element type. The name is passed separately and nothing checks it against the member: a wrong
// name would store the list under the wrong key.
template <auto Member>
constexpr ListCodec Codec(std::string_view name) {
  return {name, &WriteList<Member>, &ReadList<Member>};
}

// Every persisted list, in the store's field order.
constexpr std::array<ListCodec, 38> kLists = {{
    Codec<&D::TypeNames>("TypeNames"),
    Codec<&D::DisplayNames>("DisplayNames"),
    Codec<&D::EnabledFlags>("EnabledFlags"),
    Codec<&D::OpenFlags>("OpenFlags"),
    Codec<&D::FirstParam>("FirstParam"),
    Codec<&D::LayoutHashes>("LayoutHashes"),
    Codec<&D::EngineObjects>("EngineObjects"),
    Codec<&D::GameObjectVars>("GameObjectVars"),
    Codec<&D::OwnerRefs>("OwnerRefs"),
    Codec<&D::Curves>("Curves"),
    Codec<&D::CallParams>("CallParams"),
    Codec<&D::TemplateControls>("TemplateControls"),
    Codec<&D::EventTargets>("EventTargets"),
    Codec<&D::PropertyPaths>("PropertyPaths"),
    Codec<&D::LayoutOptions>("LayoutOptions"),
    Codec<&D::StringVars>("StringVars"),
    Codec<&D::ObjectVars>("ObjectVars"),
    Codec<&D::AnyVars>("AnyVars"),
    Codec<&D::ArrayVars>("ArrayVars"),
    Codec<&D::EnumVars>("EnumVars"),
    Codec<&D::FloatVars>("FloatVars"),
    Codec<&D::IntVars>("IntVars"),
    Codec<&D::BoolVars>("BoolVars"),
    Codec<&D::Vector2Vars>("Vector2Vars"),
    Codec<&D::Vector3Vars>("Vector3Vars"),
    Codec<&D::ColorVars>("ColorVars"),
    Codec<&D::RectVars>("RectVars"),
    Codec<&D::QuaternionVars>("QuaternionVars"),
    Codec<&D::Texts>("Texts"),
    Codec<&D::Bytes>("Bytes"),
    Codec<&D::ArrayLengths>("ArrayLengths"),
    Codec<&D::ArrayElementTypes>("ArrayElementTypes"),
    Codec<&D::ClassFieldCounts>("ClassFieldCounts"),
    Codec<&D::ClassTypeNames>("ClassTypeNames"),
    Codec<&D::ParamCodes>("ParamCodes"),
    Codec<&D::ParamNames>("ParamNames"),
    Codec<&D::ParamPositions>("ParamPositions"),
    Codec<&D::ParamByteCounts>("ParamByteCounts"),
}};

}  // namespace

std::string ActionDataJson::EncodeBase64(const std::uint8_t* data, std::size_t size) {
  return engine::rt::ToBase64String({data, size});
}

// On false, ReadList raises the error, since only the caller knows the path.
bool ActionDataJson::DecodeBase64(std::string_view text, std::vector<std::uint8_t>& out) {
  return engine::rt::TryFromBase64String(text, out);
}

json ActionDataJson::Write(const D& store, const SceneJsonWriter& writer, std::string_view path) {
  json out = json::object();
  // The JSON library sorts an object's keys by default, so the written order is alphabetical and
  // does not follow the table.
  for (const ListCodec& list : kLists)
    if (auto value = list.write(store, writer, Join(path, list.name))) out[std::string(list.name)] = std::move(*value);
  return out;
}

std::shared_ptr<D> ActionDataJson::Read(const json& object, const SceneJsonReader& reader, std::string_view path) {
  // Lists not named in the object keep the state a newly constructed store gives them. If reading
  // fails, the half-filled store is released and the caller gets none.
  auto store = std::make_shared<D>();
  ReadInto(object, *store, reader, path);
  return store;
}

void ActionDataJson::ReadInto(const json& object, D& store, const SceneJsonReader& reader, std::string_view path) {
  if (!object.is_object()) reader.Fail(path, "expected an object of " + StoreTypeName());
  // Lists are replaced one key at a time, so an error at a later key leaves the earlier ones
  // already changed in the caller's store.
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (key == "$type") {
      const rt::Type* storeType = ReflectionUtil::GetGlobalType(StoreTypeName());
      // The string test comes first because fetching a text from another kind of value would raise
      // the JSON library's own error, without the path. The null test matters as well: with the
      // store unregistered, an unknown name would also resolve to null and count as equal.
      // Comparing the resolved types rather than the texts accepts any name that leads to the
      // store's class.
      if (!it.value().is_string() || storeType == nullptr ||
          ReflectionUtil::GetGlobalType(it.value().get<std::string>()) != storeType)
        reader.Fail(path, "\"$type\" of an action store must be " + StoreTypeName());
      continue;
    }
    const ListCodec* codec = nullptr;
    // The scan goes on after a match, which changes nothing as long as the table's names are
    // distinct.
    for (const ListCodec& list : kLists)
      if (list.name == key) codec = &list;
    // This also refuses BytesCache and ParamCursor, which have no row in the table.
    if (codec == nullptr) reader.Fail(path, "unknown key \"" + key + "\" in " + StoreTypeName());
    codec->read(store, it.value(), reader, Join(path, key));
  }
}

}  // namespace ludomat
