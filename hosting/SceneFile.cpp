/*
 * Loads scenes, prefabs and machine templates from JSON and writes scenes back. For scenes and
 * prefabs, Staging::Build makes inactive objects and components, links parents, then reads
 * component fields once all ids are known; Commit sets the flags and activates. A failure before
 * Commit destroys what was staged. The actions of a state bypass the generic field reader: they
 * are taken out of the JSON before it runs and put into the machine after it. Write numbers
 * objects and components first, then emits the keys that Build reads. The names of files being
 * loaded and the last load error live in function statics.
 */
#include "hosting/SceneFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/player/Debug.h"
#include "engine/runtime/AtomicFile.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TagManager.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionDataJson.h"
#include "hosting/ActionRebuild.h"
#include "hosting/ActionParamData.h"
#include "hosting/FsmTemplate.h"
#include "hosting/JsonPath.h"
#include "hosting/LudomatFSM.h"
#include "hosting/LudomatProxies.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/SceneChecks.h"
#include "hosting/SceneJson.h"
#include "hosting/SceneJsonWriter.h"

namespace ludomat {
namespace rt = engine::rt;
using json = nlohmann::json;

namespace {

// The registered type of a C++ class (cached per registry generation: the loader asks for
// the same few types for every object and action).
template <class T>
const rt::Type& TypeOf() {
  // A null result means the class was never registered; it becomes the same error type as a fault
  // in the file, so callers handle one kind of failure.
  const rt::Type* type = rt::CachedCppType<T>();
  if (type == nullptr) throw SceneJsonError(std::string("type not registered: ") + typeid(T).name());
  return *type;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// The store's lists at their sizes: the writer grows them one entry at a time, and a
// loaded scene keeps every state's store.
void ShrinkToFit(ActionParamData& store) {
  // Some of the lists are optional and some are plain. The requires test tells them apart at
  // compile time by has_value, and an optional without a value stays without one.
  auto fit = [](auto& list) {
    if constexpr (requires { list.has_value(); }) {
      if (list.has_value()) list->shrink_to_fit();
    } else {
      list.shrink_to_fit();
    }
  };
  fit(store.TypeNames);
  fit(store.DisplayNames);
  fit(store.EnabledFlags);
  fit(store.OpenFlags);
  fit(store.FirstParam);
  fit(store.LayoutHashes);
  fit(store.EngineObjects);
  fit(store.GameObjectVars);
  fit(store.OwnerRefs);
  fit(store.Curves);
  fit(store.CallParams);
  fit(store.TemplateControls);
  fit(store.EventTargets);
  fit(store.PropertyPaths);
  fit(store.LayoutOptions);
  fit(store.StringVars);
  fit(store.ObjectVars);
  fit(store.AnyVars);
  fit(store.ArrayVars);
  fit(store.EnumVars);
  fit(store.FloatVars);
  fit(store.IntVars);
  fit(store.BoolVars);
  fit(store.Vector2Vars);
  fit(store.Vector3Vars);
  fit(store.ColorVars);
  fit(store.RectVars);
  fit(store.QuaternionVars);
  fit(store.Texts);
  fit(store.Bytes);
  fit(store.ArrayLengths);
  fit(store.ArrayElementTypes);
  fit(store.ClassFieldCounts);
  fit(store.ClassTypeNames);
  fit(store.ParamCodes);
  fit(store.ParamNames);
  fit(store.ParamPositions);
  fit(store.ParamByteCounts);
}

// A stack rather than a single name, because loads nest: a prefab can be loaded while a scene is
// still loading. The last entry is the innermost load, and the outer name is current again once
// that one ends.
std::vector<std::string>& FilesLoading() {
  static std::vector<std::string> files;
  return files;
}

// Names the file for the rebuild's error lines while its objects load and wake.
struct LoadingFile {
  // The destructor removes the name on an exception as well, so a failed load leaves the stack as
  // it found it.
  explicit LoadingFile(const std::string& name) { FilesLoading().push_back(name); }
  ~LoadingFile() { FilesLoading().pop_back(); }
  // A copy would pop a second time for a single push and take away the name of an outer load.
  LoadingFile(const LoadingFile&) = delete;
  LoadingFile& operator=(const LoadingFile&) = delete;
};

// The actions a state listed in one of the two forms, kept aside while the machine's
// other fields are read by the generic rule.
struct StateActions {
  // The position in the JSON "States" array, used later as the index into the machine's States;
  // the two agree because taking the actions out leaves the state entries themselves in place.
  std::size_t stateIndex = 0;
  std::string path;
  json stored;    // "ActionData", or null
  json readable;  // "Actions", or null
};

// A component that is already attached to its object but whose fields are still unread JSON. They
// wait because a field may refer to an object or component that comes later in the file.
struct StagedComponent {
  std::shared_ptr<engine::Component> component;
  const rt::Type* type = nullptr;
  json fields;  // the component's JSON without the loader's own keys
  std::string path;
  bool enabled = true;
  // Tells "enabled": true in the file from no such key; without the key Commit leaves the
  // component's own flag alone.
  bool hasEnabled = false;
};

// A created object with the settings that have to wait: the parent until all ids are known, the
// active flag until Commit.
struct StagedObject {
  engine::Ref<engine::GameObject> gameObject;
  std::string path;
  bool active = true;
  json parent;  // null or an $id
  std::vector<StagedComponent> components;
};

// Owns a file's objects from their creation until Commit. Build runs once and to its end before
// Commit; the instance also resolves the reader's references, so it has to outlive the reading.
class Staging final : public SceneRefResolver {
 public:
  // `reader_` is declared before `fileName_` and is therefore initialised first, while `fileName`
  // still holds its text. Reordering those members would hand the reader a moved-from name.
  Staging(std::string fileName, int sceneHandle, bool asPrefab)
      : reader_(fileName, this), fileName_(std::move(fileName)), sceneHandle_(sceneHandle), asPrefab_(asPrefab) {}
  ~Staging() override {
    // Undoes a load that failed part way. After Commit has begun the objects belong to the scene
    // or the prefab, and nothing is destroyed here.
    if (committed_) return;
    for (auto& object : objects_)
      if (object.gameObject.isSet()) engine::Object::DestroyImmediate(object.gameObject.as<engine::Object>());
  }

  engine::Ref<engine::Object> ResolveRef(std::int64_t id) override {
    // An unknown id gives an unset reference instead of an error, and the caller decides what that
    // means; Parent, for one, stops the load.
    auto it = ids_.find(id);
    return it != ids_.end() ? it->second : engine::Ref<engine::Object>();
  }

  void Build(std::string_view text) { Build(reader_.Parse(text)); }
  void Build(json root) {
    // The document's parts move into the staging list as they are taken, and each
    // component's part is dropped once its fields are read: the load holds the document
    // and the objects it builds no longer than it needs either.
    if (!root.is_object()) reader_.Fail("", "a scene file is a JSON object");
    // Only the scene's own settings are handled in this loop. Objects are staged after it, so a
    // tag declared in "tags" is registered before an object asks for it, wherever the key stands
    // in the document.
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string& key = it.key();
      if (key == "$type") {
        if (!it->is_string() || it->get<std::string>() != "Scene") reader_.Fail("$type", "expected \"Scene\"");
      } else if (key == "name") {
        if (!it->is_string()) reader_.Fail("name", "expected a string");
        name_ = it->get<std::string>();
      } else if (key == "tags") {
        ReadTags(*it);
      } else if (key == "layers") {
        ReadLayers(*it);
      } else if (key != "objects") {
        // An unknown key stops the load, so that a misspelt one is reported with its nearest match
        // and does not pass as a setting without effect.
        reader_.Fail("", "unknown key " + Quote(key) + " in the scene" +
                             NearestKeysHint(key, {"$type", "name", "tags", "layers", "objects"}) +
                             "; its keys: $type name tags layers objects");
      }
    }
    const auto objects = root.find("objects");
    if (objects == root.end()) reader_.Fail("", "missing key \"objects\"");
    if (!objects->is_array()) reader_.Fail("objects", "expected an array");
    // One allocation for the whole list; StageObject also keeps a reference to its newest entry,
    // which holds as long as nothing is pushed while it works.
    objects_.reserve(objects->size());
    for (std::size_t i = 0; i < objects->size(); ++i) StageObject((*objects)[i], i);
    // Frees what is left of the document. The `objects` iterator points into it and must not be
    // used below this line; later steps work on the JSON that was moved into the staged entries.
    root = json();
    // A prefab is handed out as its first object, so that object has to exist and has to be a
    // root.
    if (asPrefab_ && objects_.empty()) reader_.Fail("objects", "a prefab needs a root object");
    if (asPrefab_ && !objects_.front().parent.is_null())
      reader_.Fail(objects_.front().path + ".parent", "the first object of a prefab is its root and has no parent");
    // By now all objects and components exist and their ids are registered, so "parent" and
    // references in fields may point forward as well as back in the file.
    Parent();
    for (auto& object : objects_)
      for (auto& component : object.components) {
        // The fields are dropped one component at a time, so the document's memory shrinks while
        // the components' data grows.
        ReadComponent(component);
        component.fields = json();
      }
    // A pass of its own: when a machine prepares its data here, the fields of all staged
    // components have been read, including those of components later in the file.
    for (auto& object : objects_)
      for (auto& component : object.components)
        if (auto* host = dynamic_cast<LudomatFSM*>(component.component.get())) {
          // The machine's actions may rebuild here, before the host knows its object.
          const LoadingFile place(fileName_ + ": " + component.path);
          try {
            // A SceneJsonError already carries its place and passes through unchanged; other
            // exceptions gain the component's path below.
            host->OnAfterDeserialize();
          } catch (const SceneJsonError&) {
            throw;
          } catch (const std::exception& e) {
            reader_.Fail(component.path, std::string("the machine's data cannot be prepared: ") + e.what());
          }
        }
  }

  // The load-time checks, once the objects are awake and their machines initialised. An
  // object without a machine is listed too: a send to it by machine name finds none.
  void CheckMachines() const {
    std::vector<LoadedMachine> machines;
    for (const auto& object : objects_) {
      // The list's length before this object's components. If it has not grown after them, the
      // object has no host and gets a single entry with a null one.
      const std::size_t before = machines.size();
      for (const auto& component : object.components)
        if (auto* host = dynamic_cast<LudomatFSM*>(component.component.get()))
          machines.push_back({fileName_ + ": " + object.path, object.gameObject, host});
      if (machines.size() == before) machines.push_back({fileName_ + ": " + object.path, object.gameObject, nullptr});
    }
    CheckLoadedMachines(machines);
  }

  // Everything loaded: enabled flags, then activation in file order.
  std::vector<engine::Ref<engine::GameObject>> Commit() {
    // Set first: from here on an exception no longer makes the destructor remove the objects.
    committed_ = true;
    std::vector<engine::Ref<engine::GameObject>> out;
    for (auto& object : objects_) {
      // The flags of all components in the file are set before the first object is activated, so
      // activation already meets the final values.
      for (auto& component : object.components)
        if (component.hasEnabled) {
          // StageComponent accepts "enabled" for these two families only, so one of the casts fits
          // a component that has the flag.
          if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component.component.get()))
            behaviour->setEnabled(component.enabled);
          else if (auto* renderer = dynamic_cast<engine::Renderer*>(component.component.get()))
            renderer->setEnabled(component.enabled);
        }
      out.push_back(object.gameObject);
    }
    // Roots are marked as asset hierarchies before an active flag is set, so SetActive already
    // meets them as assets.
    if (asPrefab_) {
      for (auto& object : objects_)
        if (object.parent.is_null()) object.gameObject->MarkAsAssetHierarchy();
      for (auto& object : objects_) object.gameObject->SetActive(object.active);
      CheckMachines();
      return out;
    }
    // Inactive objects need no call, since StageObject made them inactive. The links were set in
    // Build, so an object is activated with its parent in place.
    for (auto& object : objects_)
      if (object.active) object.gameObject->SetActive(true);
    CheckMachines();
    return out;
  }

  const std::string& name() const { return name_; }

 private:
  // "tags": the tags the file's objects may carry beyond the engine's built-in ones,
  // added to the project's tags (all checked before any is added).
  void ReadTags(const json& tags) {
    if (!tags.is_array()) reader_.Fail("tags", "expected an array of tag names");
    // All entries are checked in this first loop. A bad third tag thus leaves the project's tags
    // unchanged, rather than with the first two added.
    for (std::size_t i = 0; i < tags.size(); ++i)
      if (!tags[i].is_string() || tags[i].get<std::string>().empty())
        reader_.Fail("tags[" + std::to_string(i) + "]", "expected a non-empty string");
    for (const auto& tag : tags) engine::TagManager::AddTag(tag.get<std::string>());
  }

  // "layers": names of the user layers, {"8": "Enemies", ...}: numbers 8 to 31.
  void ReadLayers(const json& layers) {
    if (!layers.is_object()) reader_.Fail("layers", "expected an object of layer names by layer number");
    // Collected first and applied after the loop, so that a faulty entry leaves the existing layer
    // names as they were.
    std::vector<std::pair<int, std::string>> names;
    for (auto it = layers.begin(); it != layers.end(); ++it) {
      const std::string path = "layers." + it.key();
      int layer = -1;
      try {
        std::size_t used = 0;
        layer = std::stoi(it.key(), &used);
        // stoi stops at the first character that is no digit: "12a" yields 12 with `used` 2
        // against a size of 3, so the key is rejected. A key without digits, or one too large for
        // int, throws and ends as -1 too, which the range test below refuses.
        if (used != it.key().size()) layer = -1;
      } catch (const std::exception&) {
        layer = -1;
      }
      if (layer < 8 || layer > 31) reader_.Fail(path, "a user layer is numbered 8 to 31");
      if (!it->is_string() || it->get<std::string>().empty()) reader_.Fail(path, "expected a non-empty string");
      names.emplace_back(layer, it->get<std::string>());
    }
    for (const auto& [layer, name] : names) engine::TagManager::SetLayerName(layer, name);
  }

  // Objects and components share one set of ids, so a component may not reuse the number of an
  // object. The caller stores the id; this method only checks it.
  std::int64_t ReadId(const json& value, std::string_view path) {
    if (!value.is_number_integer()) reader_.Fail(path, "\"$id\" must be an integer");
    const std::int64_t id = value.get<std::int64_t>();
    if (ids_.count(id) != 0) reader_.Fail(path, "\"$id\" " + std::to_string(id) + " is used twice");
    return id;
  }

  // Creates one object, reads its own keys and stages its components. The entry is consumed:
  // component JSON is moved out of `object`.
  void StageObject(json& object, std::size_t index) {
    std::string path = "objects[" + std::to_string(index) + "]";
    if (!object.is_object()) reader_.Fail(path, "a game object is a JSON object");
    std::string name = "GameObject";
    // The name is read ahead of the other keys because it becomes part of `path`, and through it
    // of the later error messages: objects[3] "Door".
    if (auto it = object.find("name"); it != object.end()) {
      if (!it->is_string()) reader_.Fail(path + ".name", "expected a string");
      name = it->get<std::string>();
    }
    path += " " + Quote(name);
    StagedObject staged;
    staged.path = path;
    staged.gameObject = engine::GameObject::CreateInScene(name, sceneHandle_);
    // Inactive from the start, so that the components added below wait for Commit, when their
    // fields, parents and flags are in place.
    staged.gameObject->SetActive(false);
    // Entered in the list before the remaining keys are read: if one of them fails, the destructor
    // finds the object and destroys it.
    objects_.push_back(std::move(staged));
    StagedObject& self = objects_.back();
    engine::Transform& transform = *self.gameObject->transformPtr();
    const rt::Type& vector3 = TypeOf<engine::Vector3>();
    const rt::Type& quaternion = TypeOf<engine::Quaternion>();
    // Dereferences the box's value directly; this relies on ReadValue returning a box of the type
    // it was asked for.
    auto vectorAt = [&](const json& v, std::string_view keyPath) {
      return *static_cast<const engine::Vector3*>(reader_.ReadValue(v, vector3, keyPath).ValuePtr());
    };
    bool hasRotation = false;
    json_path::ChildPaths keyPaths(path);
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string& key = it.key();
      const std::string_view keyPath = keyPaths.Child(key);
      json& v = it.value();
      if (key == "$id") {
        // Registered before any component field is read, so references to this object resolve
        // wherever they stand in the file.
        ids_[ReadId(v, keyPath)] = self.gameObject.as<engine::Object>();
      } else if (key == "name") {
      } else if (key == "tag") {
        if (!v.is_string()) reader_.Fail(keyPath, "expected a string");
        try {
          self.gameObject->setTag(v.get<std::string>());
        } catch (const std::exception& e) {
          reader_.Fail(keyPath, e.what());
        }
      } else if (key == "layer") {
        // The range is tested on the 64-bit value, before the narrowing to int below: 4294967299
        // fails here and cannot wrap round to layer 3.
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 31)
          reader_.Fail(keyPath, "expected an integer from 0 to 31");
        self.gameObject->setLayer(v.get<int>());
      } else if (key == "active") {
        if (!v.is_boolean()) reader_.Fail(keyPath, "expected a boolean");
        self.active = v.get<bool>();
      } else if (key == "parent") {
        if (!v.is_null() && !v.is_number_integer()) reader_.Fail(keyPath, "expected an \"$id\" or null");
        // Kept as JSON, since the parent may not be staged yet. Parent resolves it; null means a
        // root.
        self.parent = v;
      } else if (key == "position") {
        transform.setLocalPosition(vectorAt(v, keyPath));
      } else if (key == "scale") {
        transform.setLocalScale(vectorAt(v, keyPath));
      } else if (key == "rotation" || key == "euler") {
        // Both keys set the same local rotation, so with both present the result would depend on
        // which was read last.
        if (hasRotation) reader_.Fail(keyPath, "give either \"rotation\" or \"euler\"");
        hasRotation = true;
        if (key == "euler") transform.setLocalEulerAngles(vectorAt(v, keyPath));
        else transform.setLocalRotation(*static_cast<const engine::Quaternion*>(
                 reader_.ReadValue(v, quaternion, keyPath).ValuePtr()));
      } else if (key == "components") {
        if (!v.is_array()) reader_.Fail(keyPath, "expected an array");
        self.components.reserve(v.size());
        for (std::size_t c = 0; c < v.size(); ++c)
          StageComponent(self, v[c], std::string(keyPath) + "[" + std::to_string(c) + "]");
      } else {
        static const std::vector<std::string> known = {"$id",      "name",     "tag",   "layer",     "active", "parent",
                                                       "position", "rotation", "euler", "scale", "components"};
        std::string keys;
        for (const std::string& name : known) keys += " " + name;
        reader_.Fail(path, "unknown key " + Quote(key) + " in a game object" + NearestKeysHint(key, known) +
                               "; its keys:" + keys);
      }
    }
  }

  // Makes a component, attaches it and keeps its fields for ReadComponent. "$id" and "enabled" are
  // taken out of `value` here, because the generic field reader is not meant to see them.
  void StageComponent(StagedObject& object, json& value, std::string path) {
    if (!value.is_object()) reader_.Fail(path, "a component is a JSON object");
    const auto typeKey = value.find("$type");
    if (typeKey == value.end() || !typeKey->is_string()) reader_.Fail(path, "missing \"$type\"");
    const std::string typeName = typeKey->get<std::string>();
    path += " " + typeName;
    const rt::Type* type = ReflectionUtil::GetGlobalType(typeName);
    if (type == nullptr) reader_.Fail(path, "unknown type " + Quote(typeName));
    const rt::Type& componentType = TypeOf<engine::Component>();
    // The type lookup covers classes of all kinds, so a name that resolves still has to be checked
    // for being a component.
    if (!componentType.IsAssignableFrom(*type)) reader_.Fail(path, typeName + " is not a component");
    if (TypeOf<engine::Transform>().IsAssignableFrom(*type))
      reader_.Fail(path, "the transform is the object's own and is not listed among its components");
    rt::Box made;
    // Creation can fail in two ways: by an exception, reported with its reason, or by a result
    // that is none or no component, which is caught after it. Both end as an error at the
    // component's path.
    try {
      made = type->CreateInstance();
    } catch (const std::exception& e) {
      reader_.Fail(path, std::string("cannot make a ") + typeName + ": " + e.what());
    }
    auto component = made.IsNone() ? nullptr : std::dynamic_pointer_cast<engine::Component>(made.AsObject());
    if (!component) reader_.Fail(path, "cannot make a " + typeName);
    // A saved forwarding component is hidden again, as the host that added it hid it.
    if (dynamic_cast<LudomatProxyBase*>(component.get()) != nullptr)
      component->setHideFlags(engine::HideFlags::HideInInspector);
    StagedComponent staged;
    staged.component = component;
    staged.type = type;
    staged.path = path;
    if (auto id = value.find("$id"); id != value.end()) {
      ids_[ReadId(*id, path + ".$id")] = engine::Ref<engine::Object>(component);
      value.erase(id);
    }
    if (auto enabled = value.find("enabled"); enabled != value.end()) {
      if (!enabled->is_boolean()) reader_.Fail(path + ".enabled", "expected a boolean");
      // Refused for other components because Commit would have nothing to set the flag on, and the
      // key would have no effect.
      if (!TypeOf<engine::Behaviour>().IsAssignableFrom(*type) &&
          !TypeOf<engine::Renderer>().IsAssignableFrom(*type))
        reader_.Fail(path + ".enabled", typeName + " has no enabled flag");
      staged.enabled = enabled->get<bool>();
      staged.hasEnabled = true;
      value.erase(enabled);
    }
    staged.fields = std::move(value);
    // The object can turn a component down, which shows as an unset result; that stops the load
    // instead of leaving out a component the file lists.
    if (!object.gameObject->AddComponent(component).isSet()) reader_.Fail(path, "the object refuses a " + typeName);
    object.components.push_back(std::move(staged));
  }

  // Links every object to its parent after one check of the whole hierarchy: each
  // object's chain is walked once, so a chain thousands deep loads in linear time.
  void Parent() {
    // Turns a resolved parent into its position in `objects_`, so that the walks below work on
    // plain indices.
    std::unordered_map<const engine::GameObject*, std::size_t> indexOf;
    for (std::size_t i = 0; i < objects_.size(); ++i) indexOf[objects_[i].gameObject.ptr()] = i;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> parentOf(objects_.size(), kNone);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      const StagedObject& object = objects_[i];
      if (object.parent.is_null()) continue;
      const std::int64_t id = object.parent.get<std::int64_t>();
      auto parent = ResolveRef(id).as<engine::GameObject>();
      // Stops the load instead of treating the object as a root, so a mistyped id does not quietly
      // flatten the hierarchy.
      if (!parent.isSet()) reader_.Fail(object.path + ".parent", "no game object has \"$id\" " + std::to_string(id));
      parentOf[i] = indexOf.at(parent.ptr());
    }
    // 0: not seen, 1: on the chain being walked, 2: leads to a root.
    std::vector<std::uint8_t> mark(objects_.size(), 0);
    std::vector<std::size_t> chain;
    for (std::size_t start = 0; start < objects_.size(); ++start) {
      chain.clear();
      std::size_t at = start;
      // The walk stops at a root, at an object already known to lead to one (2), or at one of this
      // same walk (1), which is a cycle. With 0 under 1, 1 under 2 and 2 under 1, the walk marks
      // 0, 1, 2 and returns to 1, still marked 1. An object that is its own parent is found in the
      // same way.
      while (at != kNone && mark[at] == 0) {
        mark[at] = 1;
        chain.push_back(at);
        at = parentOf[at];
      }
      if (at != kNone && mark[at] == 1) reader_.Fail(objects_[at].path + ".parent", "the parents form a cycle");
      // Marks the whole chain as finished, so later walks stop on meeting it; this keeps the total
      // work linear.
      for (const std::size_t i : chain) mark[i] = 2;
    }
    // Parents before children (siblings in file order): each object joins its parent
    // while it has no children of its own, so no subtree is walked again.
    std::vector<std::size_t> depth(objects_.size(), 0);
    for (std::size_t start = 0; start < objects_.size(); ++start) {
      if (depth[start] != 0) continue;
      chain.clear();
      std::size_t at = start;
      // Climbs until a root has been passed or an ancestor of known depth is met. This loop has no
      // cycle test of its own: it ends because the check above has ruled cycles out.
      for (; at != kNone && depth[at] == 0; at = parentOf[at]) chain.push_back(at);
      std::size_t below = at == kNone ? 0 : depth[at];
      // Numbers the chain from its top down. With 0 under 1, 1 under 2 and 2 a root, the chain is
      // 0, 1, 2 and the depths become 1 for 2, 2 for 1 and 3 for 0. If object 3 is also under 1,
      // its walk stops at 1 with `below` 2 and gives 3.
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) depth[*it] = ++below;
    }
    std::vector<std::size_t> order(objects_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The sort has to be stable: objects of equal depth keep their file order, and siblings join
    // their parent in that order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth[a] < depth[b]; });
    for (const std::size_t i : order)
      if (parentOf[i] != kNone)
        objects_[i].gameObject->transformPtr()->SetParentInCheckedHierarchy(
            objects_[parentOf[i]].gameObject->transform(), false);
  }

  // For a host the actions leave the JSON before the generic read and return after it, because the
  // machine's states exist only once "fsm" has been read.
  void ReadComponent(StagedComponent& staged) {
    std::vector<StateActions> actions;
    if (dynamic_cast<LudomatFSM*>(staged.component.get()) != nullptr)
      TakeActions(reader_, staged.fields, staged.path, actions);
    rt::Box target(std::static_pointer_cast<rt::Object>(staged.component));
    reader_.ReadFields(staged.fields, target, *staged.type, staged.path);
    if (auto* host = dynamic_cast<LudomatFSM*>(staged.component.get())) PlaceActions(reader_, host->FsmPtr(), actions);
  }

 public:
  // Moves the states' "ActionData" and "Actions" out of the JSON of the object that holds
  // the machine under "fsm" (a host component, a template).
  static void TakeActions(const SceneJsonReader& reader, json& holder, const std::string& holderPath,
                          std::vector<StateActions>& out) {
    // When "fsm" or "States" is absent or of the wrong kind, nothing is taken and the JSON stays
    // as it is for the generic reader to judge.
    auto fsm = holder.find("fsm");
    if (fsm == holder.end() || !fsm->is_object()) return;
    auto states = fsm->find("States");
    if (states == fsm->end() || !states->is_array()) return;
    for (std::size_t i = 0; i < states->size(); ++i) {
      json& state = (*states)[i];
      if (!state.is_object()) continue;
      StateActions taken;
      taken.stateIndex = i;
      // The holder path is empty for a template, whose paths then begin with fsm.States[0]; for a
      // component its own path and a dot come first.
      taken.path = holderPath + (holderPath.empty() ? "" : ".") + "fsm.States[" + std::to_string(i) + "]";
      if (auto name = state.find("Name"); name != state.end() && name->is_string())
        taken.path += " " + Quote(name->get<std::string>());
      if (auto it = state.find("ActionData"); it != state.end()) {
        taken.stored = std::move(*it);
        state.erase(it);
      }
      if (auto it = state.find("Actions"); it != state.end()) {
        taken.readable = std::move(*it);
        state.erase(it);
        // A null "ActionData" counts as not given, so it may stand beside "Actions"; two forms
        // with content would leave open which one applies.
        if (!taken.stored.is_null()) reader.Fail(taken.path, "a state gives \"ActionData\" or \"Actions\", not both");
      }
      if (!taken.stored.is_null() || !taken.readable.is_null()) out.push_back(std::move(taken));
    }
  }

  // Runs after the machine's fields have been read. An entry fails if the machine, the index or
  // the state is not there, so actions are not dropped in silence.
  static void PlaceActions(const SceneJsonReader& reader, Fsm* machine, const std::vector<StateActions>& taken) {
    for (const StateActions& entry : taken) {
      if (machine == nullptr || entry.stateIndex >= machine->States.size() || !machine->States[entry.stateIndex])
        reader.Fail(entry.path, "no state to hold the actions");
      FsmState& state = *machine->States[entry.stateIndex];
      // Set before the actions are stored, so that SaveActions gets a state that already knows its
      // machine.
      state.Fsm = machine;
      if (!entry.stored.is_null()) {
        state.ActionData = ActionDataJson::Read(entry.stored, reader, entry.path + ".ActionData");
        continue;
      }
      if (!entry.readable.is_array()) reader.Fail(entry.path + ".Actions", "expected an array");
      // A version given in the file is kept; only a machine still at 0 gets one. States given as
      // "ActionData" do not reach this line.
      if (machine->DataVersion == 0) machine->DataVersion = 2;
      std::vector<std::shared_ptr<FsmStateAction>> actions;
      actions.reserve(entry.readable.size());
      // The actions are not packed (see ObjectArena): made on the heap, they reuse what the
      // document's parts already read have left, and the load's peak stays lower.
      std::string actionPath;
      for (std::size_t i = 0; i < entry.readable.size(); ++i) {
        // Rebuilt for each action, because ReadAction appends the class name to the string it is
        // given. Reusing the string saves an allocation per action.
        actionPath.assign(entry.path).append(".Actions[").append(std::to_string(i)).append("]");
        actions.push_back(ReadAction(reader, entry.readable[i], actionPath));
      }
      // The built actions are also packed into a store, so a state written with "Actions" ends up
      // holding the same kind of data as one written with "ActionData".
      state.ActionData = std::make_shared<ActionParamData>();
      try {
        state.ActionData->SaveActions(state, actions);
      } catch (const std::exception& e) {
        reader.Fail(entry.path + ".Actions", std::string("the actions cannot be stored: ") + e.what());
      }
      ShrinkToFit(*state.ActionData);
      // Without the rebuild the state runs the actions as built here; with it, the rebuild
      // may take them rather than make them again from the store.
      if (FsmState::ActionLoader == nullptr) state.Actions = std::move(actions);
      else BuiltActionOffer::Offer(state, std::move(actions));
    }
  }

  // `path` names the action; the action's class is added to it.
  static std::shared_ptr<FsmStateAction> ReadAction(const SceneJsonReader& reader, const json& value, std::string& path) {
    if (!value.is_object()) reader.Fail(path, "an action is a JSON object");
    const auto typeKey = value.find("$type");
    if (typeKey == value.end() || !typeKey->is_string()) reader.Fail(path, "missing \"$type\"");
    // A reference into `value`, which is const here and outlives the call, so no copy is needed.
    const std::string& typeName = typeKey->get_ref<const std::string&>();
    path.append(" ").append(typeName);
    const rt::Type* type = ReflectionUtil::GetGlobalType(typeName);
    if (type == nullptr) reader.Fail(path, "unknown type " + Quote(typeName));
    // Abstract classes are refused here, with a message naming the action, before an attempt to
    // create one.
    if (!TypeOf<FsmStateAction>().IsAssignableFrom(*type) || type->IsAbstract())
      reader.Fail(path, typeName + " is not an action class");
    // Parameters the scene leaves out keep the action's Reset values.
    const auto action = ActionRebuild::NewAction(*type);
    if (!action) reader.Fail(path, "cannot make a " + typeName);
    rt::Box made(std::static_pointer_cast<rt::Object>(action));
    // The listed keys are the loader's own: the field reader is told of them, and they are read
    // separately below.
    reader.ReadFields(value, made, *type, path, {"$name", "$enabled", "$open"});
    // Without the key the action keeps the flag it was created with; anything but a boolean stops
    // the load.
    auto flag = [&](const char* key, bool& out) {
      if (auto it = value.find(key); it != value.end()) {
        if (!it->is_boolean()) reader.Fail(path + "." + key, "expected a boolean");
        out = it->get<bool>();
      }
    };
    if (auto it = value.find("$name"); it != value.end()) {
      if (!it->is_string()) reader.Fail(path + ".$name", "expected a string");
      action->Name = it->get<std::string>();
    }
    flag("$enabled", action->Enabled);
    flag("$open", action->IsOpen);
    return action;
  }

 private:
  SceneJsonReader reader_;
  std::string fileName_;
  std::string name_;
  int sceneHandle_;
  bool asPrefab_;
  bool committed_ = false;
  std::vector<StagedObject> objects_;
  // Filled while objects and components are staged and read through ResolveRef while fields are
  // read; the two phases do not overlap.
  std::map<std::int64_t, engine::Ref<engine::Object>> ids_;
};

// The file's bytes. A regular file is read straight into one string of its size (a stream
// buffer and its copy would hold the text twice while a large scene loads); anything else
// (a pipe) through a stream.
std::string ReadFile(const std::string& path) {
  // With an error code the filesystem calls do not throw. A path that cannot be examined counts as
  // not regular, and the open below decides whether it can be read.
  std::error_code error;
  const bool regular = std::filesystem::is_regular_file(path, error);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneJsonError(path + ": the file cannot be read");
  if (!regular) {
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string text;
  // The size is only a first estimate, as the file can change meanwhile. With an error or a size
  // of 0 this part is skipped, and the check at the end picks up whatever the stream holds.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > 0) {
    text.resize(static_cast<std::size_t>(size));
    // A short read sets the stream's fail state, so the check for further bytes below is skipped
    // in that case.
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank while it was read: what could be read.
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  // A file that grew: the rest too.
  if (in && in.peek() != std::char_traits<char>::eof()) {
    std::ostringstream rest;
    rest << in.rdbuf();
    text += rest.str();
  }
  return text;
}

// Cleared when a scene load through the installed loader begins and set when it fails;
// LastSceneLoadError hands it out.
std::string& LastError() {
  static std::string error;
  return error;
}


}  // namespace

namespace {
// A scene built from its parsed document; a resource cycle is reported with the file's name.
std::vector<engine::Ref<engine::GameObject>> LoadDocument(json document, const std::string& fileName,
                                                          engine::Scene scene) {
  // Both guards are declared before `staging` and last until Commit has returned, so the file's
  // name and the offered actions are still at hand while the objects wake.
  const LoadingFile loading(fileName);
  const BuiltActionOffer offer;
  Staging staging(fileName, scene.handle(), false);
  try {
    staging.Build(std::move(document));
  } catch (const engine::ResourceCycleError& e) {
    throw SceneJsonError(EscapeControlCharacters(fileName + ": " + e.what()));
  }
  return staging.Commit();
}
}  // namespace

std::vector<engine::Ref<engine::GameObject>> SceneFile::LoadText(std::string_view text, const std::string& fileName,
                                                                 engine::Scene scene) {
  return LoadDocument(SceneJsonReader(fileName).Parse(text), fileName, scene);
}

engine::Ref<FsmTemplate> SceneFile::LoadTemplateText(std::string_view text, const std::string& fileName) {
  return LoadTemplateDocument(SceneJsonReader(fileName).Parse(text), fileName);
}

// Makes a template asset without Staging, since it has no game objects. The actions take the same
// detour as those of a host component: out of the JSON, then the generic read, then into the
// machine.
engine::Ref<FsmTemplate> SceneFile::LoadTemplateDocument(json&& document, const std::string& fileName) {
  const LoadingFile loading(fileName);
  const SceneJsonReader reader(fileName);
  json root = std::move(document);
  if (!root.is_object()) reader.Fail("", "an asset is a JSON object");
  const auto typeKey = root.find("$type");
  if (typeKey == root.end() || !typeKey->is_string()) reader.Fail("", "an asset names its class with \"$type\"");
  const rt::Type* type = ReflectionUtil::GetGlobalType(typeKey->get<std::string>());
  const rt::Type& templateType = TypeOf<FsmTemplate>();
  // Derived classes are allowed, which is why the instance is made from the type named in the file
  // and not from FsmTemplate itself.
  if (type == nullptr || !templateType.IsAssignableFrom(*type) || type->IsAbstract())
    reader.Fail("$type", "expected " + templateType.FullName() + " or a class derived from it");
  std::vector<StateActions> actions;
  Staging::TakeActions(reader, root, std::string(), actions);
  rt::Box made = type->CreateInstance();
  auto asset = made.IsNone() ? nullptr : std::dynamic_pointer_cast<FsmTemplate>(made.AsObject());
  if (!asset) reader.Fail("", "cannot make a " + type->FullName());
  reader.ReadFields(root, made, *type, "");
  // `fsm` may be null if the file gives no machine; that is an error only when actions were taken,
  // as the loop does not run for an empty list.
  Staging::PlaceActions(reader, asset->fsm.get(), actions);
  return engine::Ref<FsmTemplate>(std::move(asset));
}

std::vector<engine::Ref<engine::GameObject>> SceneFile::Load(const std::string& path, engine::Scene scene) {
  // The file's text is dropped once parsed (a statement of its own: a temporary would live
  // through the whole load), so the load never holds it beside the scene.
  json document = SceneJsonReader(path).Parse(ReadFile(path));
  return LoadDocument(std::move(document), path, scene);
}

engine::Ref<engine::GameObject> SceneFile::LoadPrefabText(std::string_view text, const std::string& fileName) {
  const LoadingFile loading(fileName);
  const BuiltActionOffer offer;
  Staging staging(fileName, 0, true);
  staging.Build(text);
  // Build has refused a prefab without objects, so front() exists, and it is the root the caller
  // gets.
  return staging.Commit().front();
}

namespace {

// Turns references into JSON while a scene is written. `ids` has to be complete before the first
// field goes out, or a reference to an object further on would be written as null.
class IdWriter final : public SceneRefWriter {
 public:
  std::map<const engine::Object*, std::int64_t> ids;
  json WriteRef(const engine::Object& object) override {
    // Membership in the scene comes first, then a named asset. Any other object, such as an asset
    // without a name, is written as null.
    if (auto it = ids.find(&object); it != ids.end()) return json{{"$ref", it->second}};
    if (object.isAsset() && !object.name().empty()) return json{{"$asset", object.name()}};
    return json();
  }
};

// The object, then each child's subtree in order: depth first, without recursion, so that
// a hierarchy thousands deep writes out.
void Collect(engine::Transform& root, std::vector<engine::GameObject*>& out) {
  std::vector<engine::Transform*> pending{&root};
  while (!pending.empty()) {
    engine::Transform* transform = pending.back();
    pending.pop_back();
    out.push_back(transform->gameObject().ptr());
    const auto& children = transform->children();
    // Pushed in reverse so that the first child is popped first. For R with children A and B, and
    // A with child A1, the output is R, A, A1, B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
}

}  // namespace

// Builds the document in two passes: the first numbers the objects and their components, the
// second writes them with references by those numbers.
json SceneFile::Write(engine::Scene scene) {
  std::vector<engine::GameObject*> objects;
  for (const auto& root : scene.GetRootGameObjects()) Collect(*root->transformPtr(), objects);
  IdWriter refs;
  std::int64_t next = 1;
  for (engine::GameObject* object : objects) {
    refs.ids[object] = next++;
    // Starts at 1 because component 0 is the transform, which is written as position, rotation and
    // scale. If the first object has one further component, these two get 1 and 2, and the next
    // object gets 3.
    for (std::size_t c = 1; c < object->componentCount(); ++c) refs.ids[object->GetComponentAtIndex(c).ptr()] = next++;
  }
  SceneJsonWriter writer(scene.name(), &refs);
  const rt::Type& vector3 = TypeOf<engine::Vector3>();
  const rt::Type& quaternion = TypeOf<engine::Quaternion>();
  json out = json::array();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    engine::GameObject& object = *objects[i];
    const std::string path = "objects[" + std::to_string(i) + "] \"" + object.name() + "\"";
    engine::Transform& transform = *object.transformPtr();
    json entry = json::object();
    entry["$id"] = refs.ids[&object];
    entry["name"] = object.name();
    entry["tag"] = object.tag();
    entry["layer"] = object.layer();
    entry["active"] = object.activeSelf();
    // The parent's number is already in the map, since Collect starts at the roots and so reaches
    // parents too; a root is written with null.
    entry["parent"] = transform.parent().isSet() ? json(refs.ids[transform.parent()->gameObject().ptr()]) : json();
    entry["position"] = writer.WriteValue(rt::Box::Value(vector3, &transform.localPosition()), vector3, path);
    entry["rotation"] = writer.WriteValue(rt::Box::Value(quaternion, &transform.localRotation()), quaternion, path);
    entry["scale"] = writer.WriteValue(rt::Box::Value(vector3, &transform.localScale()), vector3, path);
    json components = json::array();
    for (std::size_t c = 1; c < object.componentCount(); ++c) {
      auto component = object.GetComponentAtIndex(c);
      const rt::Type& type = rt::TypeRegistry::Instance().TypeOfObject(*component.ptr());
      // Component 1 is the first in the written list, hence c - 1: the path names the index under
      // which the entry stands in the file.
      const std::string componentPath = path + ".components[" + std::to_string(c - 1) + "] " + type.FullName();
      rt::Box target(std::static_pointer_cast<rt::Object>(component.shared()));
      json fields = writer.WriteFields(target, type, componentPath);
      json written = json::object();
      written["$type"] = type.FullName();
      written["$id"] = refs.ids[component.ptr()];
      // Written for the same two families for which StageComponent accepts the key; with other
      // components the loader would refuse the file.
      if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component.ptr())) written["enabled"] = behaviour->enabled();
      if (auto* renderer = dynamic_cast<engine::Renderer*>(component.ptr())) written["enabled"] = renderer->enabled();
      if (auto* host = dynamic_cast<LudomatFSM*>(component.ptr()); host != nullptr && host->FsmPtr() != nullptr) {
        json& states = fields["fsm"]["States"];
        const auto& machineStates = host->FsmPtr()->States;
        // Bounded by both lengths, since the machine's states are paired by index with the JSON
        // that WriteFields made of them.
        for (std::size_t s = 0; s < machineStates.size() && s < states.size(); ++s) {
          if (!machineStates[s] || !states[s].is_object()) continue;
          // The action store has a form of its own that ActionDataJson::Read understands, so it
          // replaces what the generic writer may have put there. A state without a store loses the
          // key.
          if (machineStates[s]->ActionData)
            states[s]["ActionData"] = ActionDataJson::Write(*machineStates[s]->ActionData, writer,
                                                            componentPath + ".fsm.States[" + std::to_string(s) + "]");
          else
            states[s].erase("ActionData");
        }
      }
      for (auto it = fields.begin(); it != fields.end(); ++it) written[it.key()] = it.value();
      components.push_back(std::move(written));
    }
    entry["components"] = std::move(components);
    out.push_back(std::move(entry));
  }
  // nlohmann's json keeps its keys sorted, so "name" stands before "objects" in the output
  // whatever the order of assignment. ReadSceneName gains from this by stopping early.
  json result{{"$type", "Scene"}, {"name", scene.name()}};
  // The project's own tags and user layers, so that the written file loads anywhere.
  const auto& tags = engine::TagManager::tags();
  // The built-in tags come first in the list and are skipped.
  if (tags.size() > engine::TagManager::kBuiltInTagCount)
    result["tags"] = std::vector<std::string>(tags.begin() + engine::TagManager::kBuiltInTagCount, tags.end());
  json layers = json::object();
  // The range matches the one ReadLayers accepts; unnamed layers are left out.
  for (int layer = 8; layer < 32; ++layer)
    if (std::string name = engine::TagManager::LayerToName(layer); !name.empty()) layers[std::to_string(layer)] = name;
  if (!layers.empty()) result["layers"] = std::move(layers);
  result["objects"] = std::move(out);
  return result;
}

void SceneFile::Save(engine::Scene scene, const std::string& path) {
  // The whole text is made before the file is touched, so a failure while writing values or
  // dumping leaves the old file as it was.
  const std::string text = Write(scene).dump(2) + "\n";
  std::string error;
  if (!engine::rt::WriteFileAtomically(path, text, &error)) throw SceneJsonError(error);
}

namespace {

// Finds the top-level "name" of a scene file without building the document: the parse
// stops as soon as the name is read (it comes before the objects in every written file).
class SceneNameReader final : public nlohmann::json_sax<json> {
 public:
  std::string name;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t& text) override {
    // Accepts a string only as the direct value of the root's "name". For {"$type": "Scene",
    // "name": "Cave", ...} the first string is passed over and the second is kept, and returning
    // false ends the parse before the objects.
    if (depth_ == 1 && atName_) {
      name = std::move(text);
      return false;  // found: stop reading
    }
    return Value();
  }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool key(string_t& text) override {
    // Keys deeper down are ignored, so the name of a game object is not taken for that of the
    // scene.
    if (depth_ == 1) atName_ = text == "name";
    return true;
  }
  // Malformed text ends the parse without an exception and leaves `name` empty. Text after the
  // name is not looked at, so a found name does not show that the rest of the file is well formed.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool Value() {
    // A "name" that holds a number, boolean or null is used up here, and the search goes on with
    // the next key.
    if (depth_ == 1) atName_ = false;
    return true;
  }
  bool Open() {
    if (depth_ == 1) atName_ = false;
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return depth_ > 0;  // the root closed: there is no name
  }
  int depth_ = 0;
  bool atName_ = false;
};

}  // namespace

// Reading the name must not fail for the caller: a file that cannot be read, is malformed before
// its name or has no name gives an empty string.
std::string SceneFile::ReadSceneName(const std::string& path) {
  try {
    SceneNameReader reader;
    const std::string text = ReadFile(path);
    json::sax_parse(text, &reader);
    return reader.name;
  } catch (const std::exception&) {
  }
  return std::string();
}

const std::string& LastSceneLoadError() { return LastError(); }

// The reference points into the stack of names and holds only until a load begins or ends; copy
// the string to keep it longer.
const std::string& FileBeingLoaded() {
  static const std::string none;
  return FilesLoading().empty() ? none : FilesLoading().back();
}

// Connects the engine's scene and prefab loading to this loader. `pathFor` is copied into the
// callback, and an empty path from it, or no function at all, is reported as a scene without a
// file.
void InstallSceneFileLoader(std::function<std::string(const engine::SceneLoadRequest&)> pathFor) {
  engine::SceneManager::SetLoader([pathFor](const engine::SceneLoadRequest& request, engine::Scene scene) {
    // Cleared first, so that after a successful load an older error is not reported.
    LastError().clear();
    const std::string path = pathFor ? pathFor(request) : std::string();
    try {
      if (path.empty()) throw SceneJsonError("no scene file for scene \"" + request.name + "\"");
      SceneFile::Load(path, scene);
      return true;
    } catch (const std::exception& e) {
      // Errors stop here: the scene manager receives false, while the text goes to the log and
      // stays available through LastSceneLoadError.
      LastError() = e.what();
      engine::Debug::LogError(e.what());
      return false;
    }
  });
  // Has no catch of its own, so an error in a prefab passes on to whoever asked for the resource.
  engine::Resources::SetLoader(".prefab.json", [](const std::string& filePath, const std::string&) {
    return SceneFile::LoadPrefabText(ReadFile(filePath), filePath).as<engine::Object>();
  });
}

}  // namespace ludomat
