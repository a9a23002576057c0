#pragma once
// LudomatCollectionProxy: the common base of the collection proxy components, which keep
// an array list or a hash table on a scene object where every machine can reach it. It
// holds what designers author: a reference name that tells several proxies of one kind on
// one object apart, the events setting with its three event names, and typed prefill
// lists, one of which (chosen by prefillKind) fills the collection when the proxy wakes.
//
// Stored fields, in this order (scene files and saved data rely on it): five authoring
// flags, reference, sendEvents, addEventName, setEventName, removeEventName, two
// authoring numbers, prefillKind, one authoring number, prefillItemCount, prefillKeys and
// the fifteen typed lists. The authoring flags and numbers are kept and written back but
// no operation reads them.
//
// DispatchEvent announces a change (used by the array-list proxy): with sendEvents on, the
// value goes into the slot of the kit's current event data that its type word picks (the
// name of a VariableType member; a GameObject goes into the engine-object slot), then the
// first live machine broadcasts the named event to every machine, synchronously.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/VariableType.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Box.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioClip;
class GameObject;
class Material;
class Object;
class Texture2D;
}  // namespace engine
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::collections {

// Which prefill list fills the collection at wake-up; any other code fills nothing.
enum class CollectionPrefillKind : std::int32_t {
  GameObject = 0,
  Int = 1,
  Float = 2,
  String = 3,
  Bool = 4,
  Vector3 = 5,
  Rect = 6,
  Quaternion = 7,
  Color = 8,
  Material = 9,
  Texture = 10,
  Vector2 = 11,
  AudioClip = 12,
  Byte = 13,
};

class LudomatCollectionProxy : public engine::MonoBehaviour {
 public:
  bool showEvents = false;
  bool showPrefill = false;
  bool showContent = false;
  bool condensedView = false;
  bool liveUpdate = false;
  std::string reference;
  bool sendEvents = false;
  std::string addEventName;
  std::string setEventName;
  std::string removeEventName;
  std::int32_t contentPage = 0;
  std::int32_t contentPageSize = 10;
  CollectionPrefillKind prefillKind = CollectionPrefillKind::GameObject;
  std::int32_t prefillPage = 0;
  std::int32_t prefillItemCount = 0;
  std::vector<std::string> prefillKeys;
  std::vector<bool> prefillBools;
  std::vector<engine::Color> prefillColors;
  std::vector<float> prefillFloats;
  std::vector<engine::Ref<engine::GameObject>> prefillGameObjects;
  std::vector<std::int32_t> prefillInts;
  std::vector<engine::Ref<engine::Material>> prefillMaterials;
  std::vector<engine::Ref<engine::Object>> prefillObjects;
  std::vector<engine::Quaternion> prefillQuaternions;
  std::vector<engine::Rect> prefillRects;
  std::vector<std::string> prefillStrings;
  std::vector<engine::Ref<engine::Texture2D>> prefillTextures;
  std::vector<engine::Vector2> prefillVector2s;
  std::vector<engine::Vector3> prefillVector3s;
  std::vector<engine::Ref<engine::AudioClip>> prefillAudioClips;
  std::vector<std::uint8_t> prefillBytes;

  LudomatCollectionProxy();
  ~LudomatCollectionProxy() override;

  // Announces a change (see above); nothing when sendEvents is off.
  void DispatchEvent(std::string_view eventName, const engine::rt::Box& value,
                     const std::optional<std::string>& typeWord);
  // The type word of a kind: the member's name ("Int", "GameObject").
  static std::string TypeWord(VariableType kind);
  // Cuts every prefill list, the keys included, to prefillItemCount items.
  void TrimPrefillLists();

 protected:
  // The items of the list prefillKind selects, boxed with their own kinds; none for a
  // code that selects no list.
  std::optional<std::vector<engine::rt::Box>> PrefillItems() const;
};

void RegisterCollectionProxyTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
