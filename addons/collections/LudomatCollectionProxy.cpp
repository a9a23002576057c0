/*
 * Turns the authored settings of a collection proxy into runtime data and events. PrefillItems
 * boxes the list that prefillKind picks, for the PreFill of the derived proxies. DispatchEvent
 * looks a value's type word up in kTypeWords, converts the value to that kind and writes it to the
 * shared Fsm::EventData, and then has one machine broadcast the event, so listeners find the value
 * already in place. The registration at the end describes the base, both derived proxies and the
 * prefill enum to the type registry.
 */
#include "addons/collections/LudomatCollectionProxy.h"

#include <array>
#include <utility>

#include "addons/collections/CollectionTexts.h"
#include "addons/collections/LudomatArrayListProxy.h"
#include "addons/collections/LudomatHashTableProxy.h"
#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "core/FsmEventTarget.h"
#include "engine/audio/AudioClip.h"
#include "engine/player/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::collections {

namespace rt = engine::rt;
using VT = VariableType;

LudomatCollectionProxy::LudomatCollectionProxy() = default;
LudomatCollectionProxy::~LudomatCollectionProxy() = default;

namespace {

// The cast hands Box::From a real T for each element. This matters for vector<bool>, whose packed
// elements cannot be bound as ordinary bool references.
template <class T>
std::vector<rt::Box> Boxed(const std::vector<T>& items) {
  std::vector<rt::Box> boxes;
  boxes.reserve(items.size());
  for (const auto& item : items) boxes.push_back(rt::Box::From(static_cast<T>(item)));
  return boxes;
}

// The thirteen type words the announcement knows, with the kind each converts to.
struct TypeWordSlot {
  std::string_view word;
  VT kind;
};
// Words match exactly, case included: "Int" is found, "int" is not. A new entry needs the array
// size raised and a case in StoreInEventData; without the case its value would fall into the
// default branch and be dropped silently.
constexpr std::array<TypeWordSlot, 13> kTypeWords = {{
    {"Bool", VT::Bool},
    {"Color", VT::Color},
    {"Float", VT::Float},
    {"GameObject", VT::GameObject},
    {"Int", VT::Int},
    {"Material", VT::Material},
    {"Object", VT::Object},
    {"Quaternion", VT::Quaternion},
    {"Rect", VT::Rect},
    {"String", VT::String},
    {"Texture", VT::Texture},
    {"Vector2", VT::Vector2},
    {"Vector3", VT::Vector3},
}};

// The pointer refers into the static table, so it stays valid. A null result makes DispatchEvent
// skip the event data, but the event is still sent.
const TypeWordSlot* FindTypeWord(std::string_view word) {
  for (const TypeWordSlot& slot : kTypeWords)
    if (slot.word == word) return &slot;
  return nullptr;
}

// The success flag is dropped, so a box that holds no engine object does not stop the announcement
// at this point. The reference starts out default-constructed.
engine::Ref<engine::Object> ObjectOf(const rt::Box& value) {
  engine::Ref<engine::Object> object;
  (void)value.TryGet(object);
  return object;
}

// Writes the value into the slot of the current event data that the kind picks.
void StoreInEventData(FsmEventData& data, VT kind, const rt::Box& value) {
  // The value must already be of the given kind, because each Get names one exact type;
  // DispatchEvent converts it first. A byte 5 announced as "Int" arrives here as an int 5 and goes
  // to IntValue. The other slots keep what earlier events left in them.
  switch (kind) {
    case VT::Bool: data.BoolValue = value.Get<bool>(); break;
    case VT::Color: data.ColorValue = value.Get<engine::Color>(); break;
    case VT::Float: data.FloatValue = value.Get<float>(); break;
    case VT::Int: data.IntValue = value.Get<std::int32_t>(); break;
    case VT::Quaternion: data.QuaternionValue = value.Get<engine::Quaternion>(); break;
    case VT::Rect: data.RectValue = value.Get<engine::Rect>(); break;
    // A none value is stored as an empty string without AsString being called on it.
    case VT::String: data.StringValue = value.IsNone() ? std::string() : value.AsString(); break;
    case VT::Vector2: data.Vector2Value = value.Get<engine::Vector2>(); break;
    case VT::Vector3: data.Vector3Value = value.Get<engine::Vector3>(); break;
    // A game object goes into the engine-object slot; the game-object slot is not written.
    case VT::GameObject:
    case VT::Object: data.ObjectValue = ObjectOf(value); break;
    case VT::Material: data.MaterialValue = ObjectOf(value); break;
    case VT::Texture: data.TextureValue = ObjectOf(value); break;
    default: break;
  }
}

}  // namespace

std::optional<std::vector<rt::Box>> LudomatCollectionProxy::PrefillItems() const {
  // A selected list without items gives an empty vector, not nullopt. The hash-table proxy tells
  // the two apart: with keys present, an empty vector is logged as too short, while nullopt ends
  // its fill quietly.
  switch (prefillKind) {
    case CollectionPrefillKind::GameObject: return Boxed(prefillGameObjects);
    case CollectionPrefillKind::Int: return Boxed(prefillInts);
    case CollectionPrefillKind::Float: return Boxed(prefillFloats);
    case CollectionPrefillKind::String: return Boxed(prefillStrings);
    case CollectionPrefillKind::Bool: return Boxed(prefillBools);
    case CollectionPrefillKind::Vector3: return Boxed(prefillVector3s);
    case CollectionPrefillKind::Rect: return Boxed(prefillRects);
    case CollectionPrefillKind::Quaternion: return Boxed(prefillQuaternions);
    case CollectionPrefillKind::Color: return Boxed(prefillColors);
    case CollectionPrefillKind::Material: return Boxed(prefillMaterials);
    case CollectionPrefillKind::Texture: return Boxed(prefillTextures);
    case CollectionPrefillKind::Vector2: return Boxed(prefillVector2s);
    case CollectionPrefillKind::AudioClip: return Boxed(prefillAudioClips);
    case CollectionPrefillKind::Byte: return Boxed(prefillBytes);
  }
  // Reached when the stored number is outside the enum, for example 14.
  return std::nullopt;
}

void LudomatCollectionProxy::DispatchEvent(std::string_view eventName, const rt::Box& value,
                                           const std::optional<std::string>& typeWord) {
  if (!sendEvents) return;
  // The slot has to be filled before the broadcast below, which runs synchronously. With no type
  // word, or an unknown one, the event still goes out and the event data keeps its earlier
  // contents.
  if (typeWord) {
    if (const TypeWordSlot* slot = FindTypeWord(*typeWord)) {
      // A value stored with another kind than its word (an int kept as a byte) is
      // converted where the conversion is exact; one that does not fit leaves the slot.
      const std::optional<rt::Box> converted = LudomatUtils::ConvertToKind(value, slot->kind);
      // A value that converts while there is no current event data is neither stored nor logged;
      // the warning is for failed conversions alone. The broadcast follows in every case.
      if (converted && Fsm::EventData)
        StoreInEventData(*Fsm::EventData, slot->kind, *converted);
      else if (!converted)
        engine::Debug::LogWarning(std::string(texts::kSlotMismatchLead) + std::string(slot->word) +
                                  std::string(texts::kSlotMismatchTail));
    }
  }
  const auto target = std::make_shared<FsmEventTarget>(EventTargetKind::BroadcastAll);
  // The local vector shares ownership of the machines, so the sender stays alive during its
  // broadcast even if a listener drops it elsewhere.
  const std::vector<std::shared_ptr<Fsm>> machines = Fsm::GetFsmList();
  // Calling front() on an empty vector is undefined, so with no machine the method ends here; the
  // event data has been written by then.
  if (machines.empty()) return;
  // The first machine is only the sender; the BroadcastAll target decides who receives the event.
  machines.front()->Event(target, eventName);
}

// The result has to match a word in kTypeWords to have any effect on the event data: NotifySetAt
// relies on this for its index to reach IntValue.
std::string LudomatCollectionProxy::TypeWord(VariableType kind) { return LudomatUtils::KindName(kind); }

void LudomatCollectionProxy::TrimPrefillLists() {
  // A negative count is raised to zero before the cast. Otherwise -1 would become a huge unsigned
  // number and nothing would be trimmed; as written, it empties the lists.
  const auto n = static_cast<std::size_t>(prefillItemCount < 0 ? 0 : prefillItemCount);
  const auto trim = [n](auto& list) {
    // The size test keeps resize from padding short lists with default items: with n = 5, a list
    // of 8 loses its last three and a list of 3 stays as it is.
    if (list.size() > n) list.resize(n);
  };
  // Keys and values are cut from the end to the same limit, so key i still pairs with item i in
  // the hash-table prefill.
  trim(prefillKeys);
  trim(prefillBools);
  trim(prefillColors);
  trim(prefillFloats);
  trim(prefillGameObjects);
  trim(prefillInts);
  trim(prefillMaterials);
  trim(prefillObjects);
  trim(prefillQuaternions);
  trim(prefillRects);
  trim(prefillStrings);
  trim(prefillTextures);
  trim(prefillVector2s);
  trim(prefillVector3s);
  trim(prefillAudioClips);
  trim(prefillBytes);
}

// ---- registration -------------------------------------------------------------------------

void RegisterCollectionProxyTypes(rt::TypeRegistry& reg) {
  using K = CollectionPrefillKind;
  // A new prefill kind needs an entry here as well as its enumerator and a case in PrefillItems.
  reg.type<CollectionPrefillKind>(texts::kNamespace, "CollectionPrefillKind")
      .value("GameObject", K::GameObject)
      .value("Int", K::Int)
      .value("Float", K::Float)
      .value("String", K::String)
      .value("Bool", K::Bool)
      .value("Vector3", K::Vector3)
      .value("Rect", K::Rect)
      .value("Quaternion", K::Quaternion)
      .value("Color", K::Color)
      .value("Material", K::Material)
      .value("Texture", K::Texture)
      .value("Vector2", K::Vector2)
      .value("AudioClip", K::AudioClip)
      .value("Byte", K::Byte);
  using P = LudomatCollectionProxy;
  // The fields are listed in the order of their declarations, which the header ties to stored
  // data; keep the two sequences in step when adding a field.
  reg.type<P>(texts::kNamespace, "LudomatCollectionProxy")
      .base<engine::MonoBehaviour>()
      .abstract()
      .field("showEvents", &P::showEvents)
      .field("showPrefill", &P::showPrefill)
      .field("showContent", &P::showContent)
      .field("condensedView", &P::condensedView)
      .field("liveUpdate", &P::liveUpdate)
      .field("reference", &P::reference)
      .field("sendEvents", &P::sendEvents)
      .field("addEventName", &P::addEventName)
      .field("setEventName", &P::setEventName)
      .field("removeEventName", &P::removeEventName)
      .field("contentPage", &P::contentPage)
      .field("contentPageSize", &P::contentPageSize)
      .field("prefillKind", &P::prefillKind)
      .field("prefillPage", &P::prefillPage)
      .field("prefillItemCount", &P::prefillItemCount)
      .field("prefillKeys", &P::prefillKeys)
      .field("prefillBools", &P::prefillBools)
      .field("prefillColors", &P::prefillColors)
      .field("prefillFloats", &P::prefillFloats)
      .field("prefillGameObjects", &P::prefillGameObjects)
      .field("prefillInts", &P::prefillInts)
      .field("prefillMaterials", &P::prefillMaterials)
      .field("prefillObjects", &P::prefillObjects)
      .field("prefillQuaternions", &P::prefillQuaternions)
      .field("prefillRects", &P::prefillRects)
      .field("prefillStrings", &P::prefillStrings)
      .field("prefillTextures", &P::prefillTextures)
      .field("prefillVector2s", &P::prefillVector2s)
      .field("prefillVector3s", &P::prefillVector3s)
      .field("prefillAudioClips", &P::prefillAudioClips)
      .field("prefillBytes", &P::prefillBytes);
  // Both lists are public C++ members but registered as non-public: they are runtime state that
  // Awake rebuilds, not authored settings.
  reg.type<LudomatArrayListProxy>(texts::kNamespace, "LudomatArrayListProxy")
      .base<LudomatCollectionProxy>()
      .field("arrayList", &LudomatArrayListProxy::arrayList).nonPublic()
      .field("snapshot", &LudomatArrayListProxy::snapshot).nonPublic();
  reg.type<LudomatHashTableProxy>(texts::kNamespace, "LudomatHashTableProxy")
      .base<LudomatCollectionProxy>()
      .field("hashTable", &LudomatHashTableProxy::hashTable).nonPublic()
      .field("snapshot", &LudomatHashTableProxy::snapshot).nonPublic();
}

}  // namespace ludomat::collections
