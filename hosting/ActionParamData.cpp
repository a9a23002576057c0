#include "hosting/ActionParamData.h"

#include <string>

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
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "hosting/HostingTexts.h"
#include "hosting/StableHash.h"
#include "hosting/TemplateControl.h"

namespace ludomat {

namespace rt = engine::rt;

namespace {

// A new list of copies made by `copy` (which sees missing entries too); absent stays absent.
template <class T, class CopyFn>
ActionParamData::Vars<T> CopyList(const ActionParamData::Vars<T>& source, CopyFn copy) {
  if (!source.has_value()) return std::nullopt;
  std::vector<std::shared_ptr<T>> out;
  out.reserve(source->size());
  for (const auto& item : *source) out.push_back(copy(item.get()));
  return out;
}

// Classes whose copy constructor takes a possibly missing source: a missing entry is
// copied as that constructor copies no source.
template <class T>
ActionParamData::Vars<T> CopyByPointer(const ActionParamData::Vars<T>& source) {
  return CopyList<T>(source, [](const T* item) { return std::make_shared<T>(item); });
}

// Classes whose copy constructor needs a source: a missing entry stays missing.
template <class T>
ActionParamData::Vars<T> CopyPresent(const ActionParamData::Vars<T>& source) {
  return CopyList<T>(source, [](const T* item) { return item != nullptr ? std::make_shared<T>(*item) : nullptr; });
}

template <class T>
bool HasEntries(const OptionalList<T>& list) noexcept {
  return list.has_value() && !list->empty();
}

// The layout caches hold types of one registry generation; the hashes are dropped when a
// type or member is added (a class's layout can only change then).
struct LayoutCaches {
  std::uint64_t generation = 0;
  std::uint64_t version = 0;
  std::unordered_map<const rt::Type*, std::int32_t> hashes;
};

LayoutCaches& Caches() {
  static LayoutCaches caches;
  if (caches.generation != rt::TypeRegistry::Generation()) {
    caches = LayoutCaches{};
    caches.generation = rt::TypeRegistry::Generation();
  }
  if (const std::uint64_t version = rt::TypeRegistry::Instance().Version(); caches.version != version) {
    caches.hashes.clear();
    caches.version = version;
  }
  return caches;
}

}  // namespace

ActionParamData::~ActionParamData() = default;

void ActionParamData::ClearActionData() {
  TypeNames.clear();
  DisplayNames.clear();
  EnabledFlags.clear();
  OpenFlags.clear();
  FirstParam.clear();
  LayoutHashes.clear();
  Bytes.clear();
  EngineObjects.reset();
  GameObjectVars.reset();
  OwnerRefs.reset();
  Curves.reset();
  CallParams.reset();
  TemplateControls.reset();
  EventTargets.reset();
  PropertyPaths.reset();
  LayoutOptions.reset();
  StringVars.reset();
  ObjectVars.reset();
  AnyVars.reset();
  ArrayVars.reset();
  EnumVars.reset();
  FloatVars.reset();
  IntVars.reset();
  BoolVars.reset();
  Vector2Vars.reset();
  Vector3Vars.reset();
  ColorVars.reset();
  RectVars.reset();
  QuaternionVars.reset();
  Texts.reset();
  ArrayLengths.reset();
  ArrayElementTypes.reset();
  ClassFieldCounts.reset();
  ClassTypeNames.reset();
  ParamPositions.clear();
  ParamByteCounts.clear();
  ParamCodes.clear();
  ParamNames.clear();
  ParamCursor = 0;
}

std::shared_ptr<ActionParamData> ActionParamData::Copy() const {
  auto copy = std::make_shared<ActionParamData>();
  copy->TypeNames = TypeNames;
  copy->DisplayNames = DisplayNames;
  copy->EnabledFlags = EnabledFlags;
  copy->OpenFlags = OpenFlags;
  copy->FirstParam = FirstParam;
  copy->LayoutHashes = LayoutHashes;
  copy->Bytes = Bytes;
  copy->ParamCodes = ParamCodes;
  copy->ParamNames = ParamNames;
  copy->ParamPositions = ParamPositions;
  copy->ParamByteCounts = ParamByteCounts;

  // Engine objects belong to the engine: the copy refers to the same ones.
  copy->EngineObjects = EngineObjects;

  copy->GameObjectVars = CopyByPointer(GameObjectVars);
  copy->OwnerRefs = CopyByPointer(OwnerRefs);
  // A curve record has no copy constructor: a new record takes the keys and wrap modes.
  // A missing entry stays missing (the record cannot be made from nothing).
  copy->Curves = CopyList<FsmAnimationCurve>(Curves, [](const FsmAnimationCurve* item) {
    if (item == nullptr) return std::shared_ptr<FsmAnimationCurve>();
    auto curve = std::make_shared<FsmAnimationCurve>();
    curve->curve.setKeys(item->curve.keys());
    curve->curve.setPreWrapMode(item->curve.preWrapMode());
    curve->curve.setPostWrapMode(item->curve.postWrapMode());
    return curve;
  });
  copy->CallParams = CopyPresent(CallParams);
  copy->TemplateControls = CopyPresent(TemplateControls);
  copy->EventTargets = CopyPresent(EventTargets);
  copy->PropertyPaths = CopyPresent(PropertyPaths);
  copy->LayoutOptions = CopyPresent(LayoutOptions);
  copy->StringVars = CopyByPointer(StringVars);
  // Material and texture variables are copied as plain object variables of the same
  // type name, value and type; the reader makes the right class again.
  copy->ObjectVars = CopyList<FsmObject>(ObjectVars, [](const FsmObject* item) {
    return item != nullptr ? std::make_shared<FsmObject>(*item) : nullptr;
  });
  copy->AnyVars = CopyPresent(AnyVars);
  copy->ArrayVars = CopyByPointer(ArrayVars);
  copy->EnumVars = CopyPresent(EnumVars);
  copy->FloatVars = CopyByPointer(FloatVars);
  copy->IntVars = CopyByPointer(IntVars);
  copy->BoolVars = CopyByPointer(BoolVars);
  copy->Vector2Vars = CopyByPointer(Vector2Vars);
  copy->Vector3Vars = CopyByPointer(Vector3Vars);
  copy->ColorVars = CopyByPointer(ColorVars);
  copy->RectVars = CopyByPointer(RectVars);
  copy->QuaternionVars = CopyByPointer(QuaternionVars);

  copy->Texts = Texts;
  copy->ArrayLengths = ArrayLengths;
  copy->ArrayElementTypes = ArrayElementTypes;
  copy->ClassFieldCounts = ClassFieldCounts;
  copy->ClassTypeNames = ClassTypeNames;
  return copy;
}

bool ActionParamData::UsesVersion2Lists() const noexcept {
  return HasEntries(ArrayVars) || HasEntries(EnumVars) || HasEntries(FloatVars) || HasEntries(IntVars) ||
         HasEntries(BoolVars) || HasEntries(Vector2Vars) || HasEntries(Vector3Vars) || HasEntries(ColorVars) ||
         HasEntries(RectVars) || HasEntries(QuaternionVars) || HasEntries(Texts);
}

int ActionParamData::StoreVersion() const noexcept {
  if (UsesVersion2Lists()) return 2;
  return GetActionCount() > 0 ? 1 : 0;
}

void ActionParamData::ThrowOutOfList(std::string_view listName, std::int64_t index) {
  std::string message(texts::kStoreListError);
  message += listName;
  message += '[';
  message += std::to_string(index);
  message += ']';
  throw rt::ArgumentOutOfRangeException(message);
}

// --- class layouts ------------------------------------------------------------------------

const std::vector<const rt::FieldInfo*>& ActionParamData::GetFields(const rt::Type& type) {
  // The type service keeps the list per type (own fields first, then inherited ones).
  return type.GetFields();
}

std::unordered_map<const rt::Type*, std::int32_t>& ActionParamData::LayoutHashLookup() { return Caches().hashes; }

std::int32_t ActionParamData::GetActionTypeHashCode(const rt::Type& type) {
  auto& hashes = LayoutHashLookup();
  if (auto it = hashes.find(&type); it != hashes.end()) return it->second;
  std::string text;
  for (const rt::FieldInfo* field : GetFields(type)) {
    text += field->FieldType().FullName();
    text += texts::kLayoutHashSeparator;
  }
  const std::int32_t hash = GetStableHash(text);
  // Naming the field types may have registered array types, which changes no layout.
  Caches().version = rt::TypeRegistry::Instance().Version();
  LayoutHashLookup().emplace(&type, hash);
  return hash;
}

}  // namespace ludomat
