#pragma once
// engine::Object: the root of every engine object (game objects, components, scriptable
// objects, assets). The engine owns them; everything else holds a Ref<T>.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Object.h"
#include "engine/scene/ObjectIndex.h"
#include "engine/scene/Ref.h"

namespace engine {

class Transform;
class ObjectRemap;
struct Quaternion;
struct Vector3;

// The engine's hide flags, with the engine's values.
enum class HideFlags : int {
  None = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSaveInEditor = 4,
  NotEditable = 8,
  DontSaveInBuild = 16,
  DontUnloadUnusedAsset = 32,
  DontSave = 52,
  HideAndDontSave = 61,
};

constexpr HideFlags operator|(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr HideFlags operator~(HideFlags a) { return static_cast<HideFlags>(~static_cast<int>(a)); }

class Object : public rt::Object {
 public:
  ~Object() override;

  // A component's name is its game object's name.
  virtual const std::string& name() const;
  virtual void setName(std::string name);
  int GetInstanceID() const noexcept { return instanceId_; }
  HideFlags hideFlags() const noexcept { return hideFlags_; }
  void setHideFlags(HideFlags flags) noexcept { hideFlags_ = flags; }
  // True once the engine has destroyed the object; handles then report it missing.
  bool isDestroyed() const noexcept { return destroyed_; }
  // Inside its own destruction (OnDisable, OnDestroy are running).
  bool isDestroying() const noexcept { return destroying_; }

  // A copy of the object. A game object is copied with its components and children
  // (each component through its copy hook, below; references among the copies are
  // handed to each copy's RemapReferences); a component copies its whole game object
  // and returns the copy's matching component. The copy is named "<name>(Clone)", is a
  // root object of the active scene at the original's world position and rotation, and
  // wakes (Awake, OnEnable) after the whole copy is built. Throws for a missing original.
  static Ref<Object> Instantiate(const Ref<Object>& original);
  // As above, made a child of `parent`: with the original's local pose, or with its
  // world pose when `instantiateInWorldSpace`.
  static Ref<Object> Instantiate(const Ref<Object>& original, const Ref<Transform>& parent,
                                 bool instantiateInWorldSpace = false);
  // As above, with the copy's root at a world position and rotation (and under a parent).
  static Ref<Object> Instantiate(const Ref<Object>& original, const Vector3& position, const Quaternion& rotation);
  static Ref<Object> Instantiate(const Ref<Object>& original, const Vector3& position, const Quaternion& rotation,
                                 const Ref<Transform>& parent);
  template <class T>
  static Ref<T> Instantiate(const Ref<T>& original, const Vector3& position, const Quaternion& rotation) {
    return Instantiate(Ref<Object>(original), position, rotation).template as<T>();
  }
  template <class T>
  static Ref<T> Instantiate(const Ref<T>& original, const Vector3& position, const Quaternion& rotation,
                            const Ref<Transform>& parent) {
    return Instantiate(Ref<Object>(original), position, rotation, parent).template as<T>();
  }
  template <class T>
  static Ref<T> Instantiate(const Ref<T>& original) {
    return Instantiate(Ref<Object>(original)).template as<T>();
  }
  template <class T>
  static Ref<T> Instantiate(const Ref<T>& original, const Ref<Transform>& parent,
                            bool instantiateInWorldSpace = false) {
    return Instantiate(Ref<Object>(original), parent, instantiateInWorldSpace).template as<T>();
  }

  // Destroys the object at the end of the frame (after `delay` seconds of scaled time):
  // OnDisable, OnDestroy, then the object is gone. Until then it still exists. A game
  // object takes its components and children with it; a component leaves its game
  // object. A missing object is ignored.
  static void Destroy(const Ref<Object>& object, float delay = 0.0f);
  // The same at once.
  static void DestroyImmediate(const Ref<Object>& object);
  // Keeps a root game object (or the game object of a component) through single-mode
  // scene loads by moving it to the "DontDestroyOnLoad" scene.
  static void DontDestroyOnLoad(const Ref<Object>& target);

  // Loaded objects of the class (subclasses included) that are neither assets nor on
  // inactive game objects, in creation order.
  // Searches go through the class index: only objects of matching classes are visited.
  template <class T>
  static std::vector<Ref<T>> FindObjectsOfType() {
    std::vector<Ref<T>> out;
    ForEachObjectOfType<T>([&](T& o) {
      out.push_back(RefTo(&o));
      return true;
    });
    return out;
  }
  template <class T>
  static Ref<T> FindObjectOfType() {
    Ref<T> found;
    ForEachObjectOfType<T>([&](T& o) {
      found = RefTo(&o);
      return false;
    });
    return found;
  }
  // Visits what FindObjectsOfType<T> returns, in the same order, without building a list;
  // the visitor returns false to stop. Objects made during the visit are not visited,
  // objects destroyed during it are skipped.
  template <class T, class F>
  static void ForEachObjectOfType(F&& visit);
  static std::vector<Ref<Object>> FindObjectsOfType(const std::function<bool(const Object&)>& match);
  static Ref<Object> FindObjectOfType(const std::function<bool(const Object&)>& match);

  // Copy hook used by Instantiate: a new, unregistered object with this one's fields.
  // The default copies through the class's copy constructor when the object was made by
  // a typed factory (AddComponent<T>, CreateInstance<T>) of a copyable class; classes
  // may override it. Returns none when the object cannot be copied.
  virtual std::shared_ptr<Object> CloneInstance() const;
  // Called on each copy made by Instantiate, with the map from the originals to their
  // copies, so that a copy can point its references at the copied objects.
  virtual void RemapReferences(const ObjectRemap& remap);

  using Cloner = std::shared_ptr<Object> (*)(const Object&);
  template <class T>
  static Cloner ClonerFor() {
    if constexpr (std::is_copy_constructible_v<T>) {
      return [](const Object& o) -> std::shared_ptr<Object> { return std::make_shared<T>(static_cast<const T&>(o)); };
    } else {
      return nullptr;
    }
  }
  void SetCloner(Cloner cloner) noexcept { cloner_ = cloner; }

  bool isAsset() const noexcept { return isAsset_; }
  // The object's place in registration order (0 while unregistered): searches return
  // objects in this order.
  std::uint64_t registrySeq() const noexcept { return registrySeq_; }
  // Owned by the engine (made by one of its factories and not yet destroyed).
  bool isRegistered() const noexcept { return registered_; }

  // Resets the instance-id counter and the pending destroys (Engine::Reset).
  static void ResetStatics();
  // Instantiate of an object that is neither a game object nor a component.
  static Ref<Object> CopyPlainObject(const Object& original);

 protected:
  Object();
  explicit Object(std::string name);
  // A copy gets a fresh instance id and is neither destroyed nor registered.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;

  // Called once a copy made by Instantiate is registered (a scriptable object wakes).
  virtual void EngineCreated() {}
  // The destruction itself, run by DestroyImmediate: messages, unlinking, then
  // MarkDestroyed. The base version just marks the object destroyed.
  virtual void DestroyObject();
  // Marks destroyed and drops the engine's ownership (the memory lives on while
  // handles hold it).
  void MarkDestroyed();
  // Reset: break links to other objects without any message.
  virtual void ReleaseForReset() {}
  // Called by the registry once the object is registered and just before it is dropped
  // (the search indices of subclasses follow them).
  virtual void OnRegistered() {}
  virtual void OnUnregistered() {}
  // Whether FindObjectsOfType may return it.
  virtual bool IsFindable() const { return !isAsset_; }
  // Whether Destroy may take this object on its own (a transform may not: it goes with
  // its game object). Logs the refusal.
  virtual bool AllowDestroy() const { return true; }
  void setDestroying() noexcept { destroying_ = true; }
  // The object's own stored name (a component's name() forwards elsewhere).
  const std::string& storedName() const noexcept { return name_; }

 private:
  friend class ObjectRegistry;
  friend class Resources;
  friend class GameObject;

  std::string name_;
  int instanceId_;
  HideFlags hideFlags_ = HideFlags::None;
  bool destroyed_ = false;
  bool destroying_ = false;
  bool destroyPending_ = false;
  bool isAsset_ = false;
  bool registered_ = false;
  std::size_t registryIndex_ = 0;
  std::uint64_t registrySeq_ = 0;
  Cloner cloner_ = nullptr;
};

// The originals of an Instantiate mapped to their copies.
class ObjectRemap {
 public:
  // The copy of `original`, or unset when it was not copied.
  Ref<Object> Find(const Object* original) const;
  // Points `ref` at the copy of its object when that object was copied.
  template <class T>
  void Remap(Ref<T>& ref) const {
    if (!ref.isSet()) return;
    if (auto copy = Find(ref.Identity()); copy.isSet()) ref = copy.template as<T>();
  }
  void Add(const Object* original, std::shared_ptr<Object> copy) { map_[original] = std::move(copy); }

 private:
  std::unordered_map<const Object*, std::shared_ptr<Object>> map_;
};

template <class T, class F>
void Object::ForEachObjectOfType(F&& visit) {
  ObjectIndex::VisitGuard guard;
  // One cursor per class bucket that holds T objects (a bucket's objects share one
  // class, so one sample decides); entries registered after the visit began are not
  // visited. Few classes match, so the cursors live on the stack.
  struct Cursor {
    const SeqBucket* bucket;
    std::size_t at;
    std::size_t end;
  };
  constexpr std::size_t kInline = 8;
  Cursor inlineCursors[kInline];
  std::vector<Cursor> overflow;
  std::size_t count = 0;
  for (const auto& type : ObjectIndex::TypeBuckets()) {
    const Object* sample = type->bucket.First();
    if (!sample || dynamic_cast<const T*>(sample) == nullptr) continue;
    const Cursor cursor{&type->bucket, 0, type->bucket.entries().size()};
    if (count == kInline) overflow.assign(inlineCursors, inlineCursors + kInline);
    if (count < kInline)
      inlineCursors[count] = cursor;
    else
      overflow.push_back(cursor);
    ++count;
  }
  Cursor* cursors = count > kInline ? overflow.data() : inlineCursors;
  // Merge by registration order: each step takes the lowest sequence among the buckets.
  for (;;) {
    Cursor* best = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
      Cursor& c = cursors[i];
      const auto& entries = c.bucket->entries();
      while (c.at < c.end && entries[c.at].object == nullptr) ++c.at;
      if (c.at < c.end && (!best || entries[c.at].seq < best->bucket->entries()[best->at].seq)) best = &c;
    }
    if (!best) return;
    Object* o = best->bucket->entries()[best->at++].object;
    if (o->destroyed_ || !o->IsFindable()) continue;
    if (!visit(*static_cast<T*>(o))) return;
  }
}

}  // namespace engine
