// The scene record's data: writing the object blocks of a manager's registered targets,
// and restoring them in two passes. The first pass reads the whole record, checks that
// every block lies inside the block that holds it and that every value fills its block
// exactly (component data is read once into a scratch component to prove it), and reads
// the member values; only when all of it holds does the second pass change the scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/player/Debug.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TagManager.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Stream.h"
#include "savekit/SK7Writer.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/autosave/SK7SceneAutoSave.h"

namespace ludomat::savekit {

namespace rt = engine::rt;
using engine::Ref;
using rt::Box;

namespace {

const rt::Type& StringType() { return SK7Api::TypeOf<std::string>(); }

Box BoxOf(const Ref<engine::Component>& component) {
  return Box(std::static_pointer_cast<rt::Object>(component.shared()));
}

// The field (or, with `property`, the property) of that name on the object; none when the
// object has no such readable member.
Box GetMember(const Box& object, const std::string& name, bool property) {
  const rt::Type* type = object.GetType();
  if (!type) return {};
  if (property) {
    const rt::PropertyInfo* info = type->GetProperty(name);
    if (!info || !info->CanRead() || info->IsIndexed()) return {};
    return info->GetValue(object);
  }
  const rt::FieldInfo* info = type->GetField(name);
  Box value;
  if (!info || !info->TryGetValue(object, value)) return {};
  return value;
}

// False when the object has no such writable member or the value does not fit it.
bool SetMember(Box& object, const std::string& name, bool property, const Box& value) {
  const rt::Type* type = object.GetType();
  if (!type) return false;
  if (property) {
    const rt::PropertyInfo* info = type->GetProperty(name);
    if (!info || !info->CanWrite() || info->IsIndexed()) return false;
    try {
      info->SetValue(object, value);
    } catch (const rt::ArgumentException&) {
      return false;
    }
    return true;
  }
  const rt::FieldInfo* info = type->GetField(name);
  return info && info->TrySetValue(object, value);
}

bool IsComponentType(const rt::Type& type) {
  return SK7Api::TypeOf<Ref<engine::Component>>().IsAssignableFrom(type);
}

// The object's component of the handler's type, added when it has none (null when the
// type is not a component that can be made).
Ref<engine::Component> ComponentOfType(engine::GameObject& object, const rt::Type& type, bool add) {
  Ref<engine::Component> found =
      object.GetComponent([&](const engine::Component& c) { return type.IsAssignableFrom(c.GetType()); });
  if (found.exists() || !add) return found;
  // Checked before CreateInstance, so an abstract type or one without a default constructor gives
  // null and the caller decides: the first pass rejects the record, the second skips the
  // component.
  if (type.IsAbstract() || !type.HasDefaultConstructor()) return {};
  auto made = std::dynamic_pointer_cast<engine::Component>(type.CreateInstance().AsObject());
  if (!made) return {};
  return object.AddComponent(made);
}

}  // namespace

// --- writing ----------------------------------------------------------------------------

void SK7SceneAutoSave::WriteObjects(SK7Writer& writer) {
  // Walks start only at targets without a parent and go down from there, so a parent's block comes
  // ahead of its children's and a restore meets it first.
  const auto entries = targetsByTransform.entries();
  for (const auto& [transform, target] : entries)
    if (target.exists() && transform.exists() && !transform->parent().exists()) WriteTree(transform, *target, writer);
  writer.WriteString(texts::kEndMarker);
}

// Goes down only through children with a registered target: one without ends that branch, even if
// targets lie below it.
void SK7SceneAutoSave::WriteTree(const Ref<engine::Transform>& transform, SK7AutoSaveTarget& target,
                                 SK7Writer& writer) {
  // rootSwitch counts only at the top of the hierarchy: with it off the root itself is left out,
  // yet its children are still written.
  if (target.rootSwitch || transform->parent().exists()) WriteObject(target, transform, writer);
  for (engine::Transform* child : std::vector<engine::Transform*>(transform->children())) {
    const Ref<engine::Transform> ref = engine::RefTo(child);
    const Ref<SK7AutoSaveTarget> childTarget = targetsByTransform.Get(ref);
    if (childTarget.exists()) WriteTree(ref, *childTarget, writer);
  }
}

// Writes one object as id, block length, properties, nested prefab children, then components.
// ParseObject reads in exactly this order, so a change on one side needs the same change on the
// other.
void SK7SceneAutoSave::WriteObject(SK7AutoSaveTarget& target, const Ref<engine::Transform>& transform,
                                   SK7Writer& writer) {
  engine::GameObject& object = *target.gameObject();
  writer.WriteString(target.id);
  const std::int32_t block = writer.BeginBlock();
  writer.WriteBool(target.HasPrefabName());
  if (target.HasPrefabName()) writer.WriteString(target.prefabName);
  // With nothing selected the whole object is saved: all five properties and its components. With
  // only the name record selected, parent, active and tag go out as empty strings, layer as -1,
  // and no component follows. AnySelected throws on a missing property record, so the lambda below
  // can dereference them.
  const bool selection = target.AnySelected();
  auto saved = [&](const SK7AutoSaveMemberPtr& record) { return !selection || record->selected; };

  std::string parent;
  if (saved(target.parentRecord)) {
    const Ref<engine::Transform> above = transform->parent();
    const Ref<SK7AutoSaveTarget> aboveTarget = above.exists() ? targetsByTransform.Get(above) : nullptr;
    // The end marker stands for no registered parent, and a restore moves such an object to the
    // top level. An empty string means the parent was not saved and leaves it alone.
    parent = aboveTarget.exists() ? aboveTarget->id : std::string(texts::kEndMarker);
  }
  writer.WriteString(parent);
  writer.WriteString(saved(target.activeRecord) ? (object.activeSelf() ? texts::kActiveTrue : texts::kActiveFalse)
                                                : std::string_view());
  writer.WriteString(saved(target.nameRecord) ? object.name() : std::string());
  writer.WriteString(saved(target.tagRecord) ? object.tag() : std::string());
  writer.WriteInt32(saved(target.layerRecord) ? object.layer() : -1);

  if (target.HasPrefabName()) {
    // Children are found by their component, not through the manager's maps, so unregistered ones
    // are included. All names go first as one list, then one block per name in the same order: for
    // two children the parser reads two names, then two ids with their blocks.
    std::vector<Ref<SK7AutoSaveTarget>> children;
    for (engine::Transform* child : transform->children())
      if (auto childTarget = child->gameObject()->GetComponent<SK7AutoSaveTarget>(); childTarget.exists())
        children.push_back(childTarget);
    SK7Collection names;
    names.shape = SK7Shape::List;
    names.elementType = &StringType();
    for (const auto& child : children) names.items.emplace_back(child->prefabName);
    writer.WriteWithHandler(names, SK7TypeRegistry::Get(StringType()), nullptr);
    for (const auto& child : children) WriteObject(*child, child->OwnTransform(), writer);
  }

  if (selection) {
    for (const auto& record : std::vector<SK7AutoSaveMemberPtr>(target.componentRecords))
      if (record && record->selected) WriteMember(target, *record, writer, BoxOf(record->component));
  } else {
    WriteAllComponents(target, writer);
  }
  writer.EndBlock(block);
}

void SK7SceneAutoSave::WriteAllComponents(SK7AutoSaveTarget& target, SK7Writer& writer) {
  engine::GameObject& object = *target.gameObject();
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    const Ref<engine::Component> component = object.GetComponentAtIndex(i);
    if (!component.exists() || !SK7TypeRegistry::Get(component->GetType())) continue;
    SK7AutoSaveMemberPtr record = target.FindComponentRecord(component.ptr());
    if (!record) record = std::make_shared<SK7AutoSaveComponentMember>(component, &target);
    WriteMember(target, *record, writer, BoxOf(component));
  }
}

// Writes id, length, shape code, type hash and marker, then either nested member blocks or the
// whole value. Both early returns come before the first byte, so a member without a type or
// handler leaves no half block behind.
void SK7SceneAutoSave::WriteMember(SK7AutoSaveTarget& target, SK7AutoSaveMember& record, SK7Writer& writer,
                                   const Box& value) {
  const rt::Type* type = record.GetMemberType();
  if (!type) return;
  const bool array = type->IsArray();
  const SK7Shape code = array ? SK7Shape::Array : SK7Shape::Single;
  // This runtime has no generic collection types, so every member is a single value or
  // an array.
  const SK7TypePtr first = SK7TypeRegistry::Get(array ? *type->GetElementType() : *type);
  // The manager's own handler is refused because its Write starts WriteObjects again: a manager
  // sitting on a saved object would write the scene inside itself without end.
  if (!first || dynamic_cast<const SK7SceneAutoSaveType*>(first.get())) return;

  writer.WriteString(record.id);
  const std::int32_t block = writer.BeginBlock();
  writer.WriteByte(static_cast<std::uint8_t>(code));
  writer.WriteInt32(first->typeHash());
  int count = 0;
  // With three members of which two are selected, the marker is written once, followed by two
  // nested blocks. With none selected count stays 0 and the whole value is written below. A
  // selected member that writes nothing still counts, so the block then holds the marker and no
  // members.
  for (const std::string& memberId : std::vector<std::string>(record.memberIds)) {
    const SK7AutoSaveMemberPtr sub = target.FindMember(memberId);
    if (!sub || !sub->selected) continue;
    if (count++ == 0) writer.WriteString(texts::kMembersMarker);
    WriteMember(target, *sub, writer, GetMember(value, sub->name, sub->propertyFlag));
  }
  if (count == 0) {
    writer.WriteString(texts::kValueMarker);
    if (!array) {
      writer.WriteWithHandler(value, first);
    } else {
      SK7Collection items;
      items.shape = SK7Shape::Array;
      items.elementType = &first->handledType();
      // A null array leaves items empty, so it is written with length 0 and comes back as an empty
      // array; an array of three elements gets lengths {3}.
      if (value.Kind() == rt::BoxKind::Object)
        if (auto* a = dynamic_cast<rt::Array*>(value.AsObject().get())) items.items = a->Items();
      items.lengths = {static_cast<std::int32_t>(items.items.size())};
      writer.WriteWithHandler(items, first, nullptr);
    }
  }
  writer.EndBlock(block);
}

// --- reading ----------------------------------------------------------------------------

namespace {

// One member block (a component block has the same form).
struct MemberBlock {
  std::string id;
  std::uint8_t code = 0;
  // Null only when skip is set; the second pass tests skip before using it.
  SK7TypePtr handler;
  bool skip = false;
  bool members = false;
  std::vector<MemberBlock> children;
  // Value data: read in the first pass, or (a component's data, or a member value that is
  // a component) the block's bytes, read in the second.
  bool hasValue = false;
  Box value;
  std::vector<std::uint8_t> data;
};

// One object block as read, with empty strings and layer -1 for what was not saved; childNames and
// children run parallel, entry by entry.
struct ObjectBlock {
  std::string id;
  bool hasPrefab = false;
  std::string prefab;
  std::string parent, active, name, tag;
  std::int32_t layer = -1;
  std::vector<std::string> childNames;
  std::vector<ObjectBlock> children;
  std::vector<MemberBlock> components;
};

// Blocks nest (members of members, children of prefab instances) at most this deep.
constexpr int kMaxDepth = 64;

// The first pass: turns the bytes into block trees and throws on a length that does not add up.
// Apart from the values it reads, it makes one hidden scratch object, which the destructor
// removes, also after a throw.
class RecordParser {
 public:
  explicit RecordParser(SK7Reader& reader) : r_(reader) {}
  ~RecordParser() {
    if (scratch_.isSet()) engine::Object::DestroyImmediate(scratch_.as<engine::Object>());
  }
  RecordParser(const RecordParser&) = delete;
  RecordParser& operator=(const RecordParser&) = delete;

  std::vector<ObjectBlock> ParseAll() {
    // The store may hold more records after this one, so NextStart caps the limit when it lies
    // ahead: with 5000 bytes of data, the position at 120 and NextStart at 900, blocks must end by
    // 900. A NextStart at or behind the position is ignored.
    std::int64_t limit = r_.DataLength();
    if (!r_.current().IsEmpty && r_.current().NextStart > Position() && r_.current().NextStart < limit)
      limit = r_.current().NextStart;
    std::vector<ObjectBlock> blocks;
    while (true) {
      std::string id = r_.ReadString();
      Within(limit, id);
      if (id == texts::kEndMarker) return blocks;
      blocks.push_back(ParseObject(std::move(id), limit, 0));
    }
  }

 private:
  std::int64_t Position() { return r_.stream().GetPosition(); }
  void Within(std::int64_t end, const std::string& id) {
    if (Position() > end) throw SK7Exception(std::string(texts::kSceneBlockOvershoots) + id);
  }
  // Reads a block length at the position; the block's end, inside `limit`.
  std::int64_t BlockEnd(std::int64_t limit, const std::string& id) {
    // The length counts its own four bytes, so it is measured from before the read and anything
    // under 4 is refused. At position 100 a length of 24 gives end 124, which fails against a
    // limit of 120. The 64-bit start keeps the sum from overflowing.
    const std::int64_t start = Position();
    const std::int32_t length = r_.ReadInt32();
    if (length < 4 || start + length > limit) throw SK7Exception(std::string(texts::kSceneBlockOvershoots) + id);
    return start + length;
  }

  void Deeper(int depth, const std::string& id) {
    if (depth >= kMaxDepth) throw SK7Exception(std::string(texts::kSceneTooDeep) + id);
  }

  ObjectBlock ParseObject(std::string id, std::int64_t limit, int depth) {
    ObjectBlock b;
    b.id = std::move(id);
    Deeper(depth, b.id);
    const std::int64_t end = BlockEnd(limit, b.id);
    b.hasPrefab = r_.ReadBool();
    if (b.hasPrefab) b.prefab = r_.ReadString();
    b.parent = r_.ReadString();
    b.active = r_.ReadString();
    b.name = r_.ReadString();
    b.tag = r_.ReadString();
    b.layer = r_.ReadInt32();
    Within(end, b.id);
    // Settled in this pass: an undefined tag is logged and dropped, so the object keeps the tag it
    // has and setTag gets no unknown name.
    if (!b.tag.empty() && !engine::TagManager::IsDefined(b.tag)) {
      engine::Debug::LogError(std::string(texts::kSceneUndefinedTag) + b.tag);
      b.tag.clear();
    }
    if (b.hasPrefab) {
      const SK7Collection names = r_.ReadCollectionData(SK7Shape::List, 1, SK7TypeRegistry::Get(StringType()), nullptr);
      Within(end, b.id);
      for (const Box& name : names.items) {
        b.childNames.push_back(name.Kind() == rt::BoxKind::String ? name.AsString() : std::string());
        std::string childId = r_.ReadString();
        Within(end, b.id);
        // The end marker here means fewer child blocks than names, so the counts disagree and the
        // record is refused.
        if (childId == texts::kEndMarker) throw SK7Exception(std::string(texts::kSceneBlockOvershoots) + b.id);
        b.children.push_back(ParseObject(std::move(childId), end, depth + 1));
      }
    }
    while (Position() < end) b.components.push_back(ParseMember(end, true, 0));
    return b;
  }

  // Two kinds of trouble are kept apart. An unknown type, marker or collection shape only skips
  // this block, since its length tells where the next begins; a length or value size that does not
  // fit throws and ends the restore.
  MemberBlock ParseMember(std::int64_t limit, bool component, int depth) {
    MemberBlock m;
    m.id = r_.ReadString();
    Deeper(depth, m.id);
    Within(limit, m.id);
    const std::int64_t end = BlockEnd(limit, m.id);
    m.code = r_.ReadByte();
    const std::int32_t first = r_.ReadInt32();
    std::int32_t second = 0;
    // A dictionary carries a second type hash, which must be read before the marker. For a
    // component the shape code is not consulted.
    const bool dictionary = !component && m.code == static_cast<std::uint8_t>(SK7Shape::Dictionary);
    if (dictionary) second = r_.ReadInt32();
    Within(end, m.id);
    m.handler = SK7TypeRegistry::GetByHash(first);
    // Moves to the block's end so the caller goes on with the next block, whatever part of this
    // one was read. An empty reason logs nothing.
    auto skip = [&](std::string_view why) {
      if (!why.empty()) engine::Debug::LogError(std::string(why) + m.id);
      m.skip = true;
      r_.stream().SetPosition(end);
      return m;
    };
    if (!m.handler || (dictionary && !SK7TypeRegistry::GetByHash(second))) return skip(texts::kSceneNoHandler);
    if (component && !IsComponentType(m.handler->handledType())) return skip(texts::kSceneNoHandler);
    const std::string marker = r_.ReadString();
    Within(end, m.id);
    if (marker == texts::kMembersMarker) {
      m.members = true;
      while (Position() < end) m.children.push_back(ParseMember(end, false, depth + 1));
      return m;
    }
    if (marker != texts::kValueMarker) return skip(texts::kSceneUnknownMarker);

    const rt::Type& type = m.handler->handledType();
    // Component data fills an existing component, and the real one is known only in the second
    // pass. The bytes are kept for then and tried out on the scratch object now.
    if (component || (m.code == static_cast<std::uint8_t>(SK7Shape::Single) && IsComponentType(type))) {
      const std::int64_t start = Position();
      m.data = r_.ReadBytes(static_cast<std::int32_t>(end - start));
      if (IsComponentType(type)) CheckComponentData(m, type);
      m.hasValue = true;
      return m;
    }
    if (m.code == static_cast<std::uint8_t>(SK7Shape::Single)) {
      m.value = r_.Read(m.handler, &type);
    } else if (m.code == static_cast<std::uint8_t>(SK7Shape::Array)) {
      SK7Collection items = r_.ReadCollectionData(SK7Shape::Array, 1, m.handler, nullptr);
      m.value = Box(rt::Array::FromItems(type, std::move(items.items)));
    } else {
      // Dictionaries, lists, sets, queues and stacks: no field of this runtime holds one.
      return skip({});
    }
    if (Position() != end) throw SK7Exception(std::string(texts::kSceneValueSize) + m.id);
    m.hasValue = true;
    return m;
  }

  // Reads the data into a scratch component of the type: it must read exactly the block.
  void CheckComponentData(const MemberBlock& m, const rt::Type& type) {
    // One scratch object serves the whole record, and ComponentOfType reuses its component for
    // later blocks of the same type.
    if (!scratch_.exists()) {
      scratch_ = engine::GameObject::Create("SK7SceneRecordCheck");
      scratch_->SetActive(false);
      scratch_->setHideFlags(engine::HideFlags::HideAndDontSave);
    }
    const Ref<engine::Component> component = ComponentOfType(*scratch_, type, true);
    if (!component.exists()) throw SK7Exception(std::string(texts::kSceneNoHandler) + m.id);
    auto data = SK7Reader::CreateFromBytes(m.data, PlainSettings());
    data->ReadInto(m.handler, BoxOf(component), &type);
    if (data->stream().GetPosition() != static_cast<std::int64_t>(m.data.size()))
      throw SK7Exception(std::string(texts::kSceneValueSize) + m.id);
  }

 public:
  // Block bytes come from the main reader already decrypted, so a reader over them has to run with
  // encryption off. Clone leaves the main reader's own settings alone.
  SK7SettingsPtr PlainSettings() const {
    SK7SettingsPtr plain = r_.settings()->Clone();
    plain->Encrypt = false;
    return plain;
  }

 private:
  SK7Reader& r_;
  Ref<engine::GameObject> scratch_;
};

// The second pass: the checked blocks applied to the scene.
class RecordApplier {
 public:
  RecordApplier(SK7SceneAutoSave& manager, SK7SettingsPtr plain) : manager_(manager), plain_(std::move(plain)) {}

  // Applies one block, where an empty string or a layer outside 0 to 31 leaves that property as it
  // is. A given target is a child already present in a prefab instance; otherwise Resolve finds or
  // makes the object.
  void ApplyObject(const ObjectBlock& b, SK7AutoSaveTarget* given) {
    Ref<SK7AutoSaveTarget> target = given ? engine::RefTo(given) : Resolve(b);
    engine::GameObject& object = *target->gameObject();
    const Ref<engine::Transform> own = target->OwnTransform();
    if (b.parent == texts::kEndMarker) {
      own->SetParent(nullptr, false);
    } else if (!b.parent.empty()) {
      const Ref<SK7AutoSaveTarget> above = manager_.targetsById.Get(b.parent);
      // A parent below the object itself would close a loop: the object stays.
      if (above.exists()) {
        const Ref<engine::Transform> to = above->OwnTransform();
        if (to.ptr() != own.ptr() && !to->IsChildOf(own)) own->SetParent(to, false);
      }
    }
    if (b.active == texts::kActiveTrue) object.SetActive(true);
    else if (b.active == texts::kActiveFalse) object.SetActive(false);
    if (!b.name.empty()) object.setName(b.name);
    if (!b.tag.empty()) object.setTag(b.tag);
    if (b.layer >= 0 && b.layer <= 31) object.setLayer(b.layer);
    if (b.hasPrefab) {
      // Child i goes to a direct child with the same prefab name. The break has to follow at once,
      // since applying can reparent that child and change the list being walked; a name with no
      // match is passed over.
      for (std::size_t i = 0; i < b.children.size(); ++i) {
        for (engine::Transform* child : own->children()) {
          auto childTarget = child->gameObject()->GetComponent<SK7AutoSaveTarget>();
          if (childTarget.exists() && childTarget->prefabName == b.childNames[i]) {
            ApplyObject(b.children[i], childTarget.ptr());
            break;
          }
        }
      }
    }
    for (const MemberBlock& c : b.components)
      if (!c.skip) ApplyComponent(*target, c);
  }

 private:
  // Scene objects are reused by id, and a missing one is replaced by a bare new object with that
  // id. A prefab block makes a new instance without looking for an earlier one with its id;
  // clearing those is left to destroySpawnedSwitch in Load.
  Ref<SK7AutoSaveTarget> Resolve(const ObjectBlock& b) {
    if (!b.hasPrefab) {
      if (auto known = manager_.targetsById.Get(b.id); known.exists()) return known;
      return SK7AutoSaveTarget::AddTo(engine::GameObject::Create(), engine::Color(1, 0, 0, 1), true, false, b.id);
    }
    if (manager_.prefabList.exists()) {
      for (const auto& prefab : manager_.prefabList->prefabTargets) {
        if (!prefab.exists() || prefab->prefabName != b.prefab) continue;
        const auto copy = engine::Object::Instantiate(prefab->gameObject()).as<engine::GameObject>();
        auto target = copy.exists() ? copy->GetComponent<SK7AutoSaveTarget>() : nullptr;
        if (!target.exists()) break;
        // The copy has to take the saved id and be registered now, because a later block can name
        // that id as its parent.
        target->id = b.id;
        manager_.Register(target, b.id);
        return target;
      }
    }
    auto target = SK7AutoSaveTarget::AddTo(engine::GameObject::Create(), engine::Color(0, 0, 0, 0), true, false, b.id);
    target->prefabName = b.prefab;
    return target;
  }

  // Values other than components were read in the first pass; component values are read from their
  // bytes here. The type test covers a component whose data has no bytes, which must not fall back
  // to the unset value.
  Box ValueOf(const MemberBlock& m) {
    if (m.data.empty() && !IsComponentType(m.handler->handledType())) return m.value;
    auto data = SK7Reader::CreateFromBytes(m.data, plain_);
    return data->Read(m.handler, &m.handler->handledType());
  }

  // The record's own component comes first, since it tells apart two components of the same type;
  // the type search, which may add one, serves when there is no such record.
  void ApplyComponent(SK7AutoSaveTarget& target, const MemberBlock& c) {
    Ref<engine::Component> component;
    if (auto record = target.FindComponentRecordById(c.id); record && record->component.exists())
      component = record->component;
    else
      component = ComponentOfType(*target.gameObject(), c.handler->handledType(), true);
    if (!component.exists()) return;
    Box object = BoxOf(component);
    if (!c.members) {
      auto data = SK7Reader::CreateFromBytes(c.data, plain_);
      data->ReadInto(c.handler, object, &c.handler->handledType());
      return;
    }
    for (const MemberBlock& m : c.children) ApplyMember(target, m, object);
  }

  // Member ids are looked up in the target's current records, so a member the designer has removed
  // is logged and passed over while its siblings still apply.
  void ApplyMember(SK7AutoSaveTarget& target, const MemberBlock& m, Box& object) {
    const SK7AutoSaveMemberPtr record = target.FindMember(m.id);
    if (!record) {
      engine::Debug::LogError(std::string(texts::kSceneUnknownMember) + m.id);
      return;
    }
    if (m.skip) return;
    if (!m.members) {
      SetMember(object, record->name, record->propertyFlag, ValueOf(m));
      return;
    }
    Box value = GetMember(object, record->name, record->propertyFlag);
    if (value.IsNone()) return;
    for (const MemberBlock& nested : m.children) ApplyMember(target, nested, value);
  }

  SK7SceneAutoSave& manager_;
  SK7SettingsPtr plain_;
};

}  // namespace

// Parsing alone sits in the try, so the added prefix marks a record refused before its blocks are
// applied. The parser's scope also ends there, which removes the scratch object before the second
// pass; the plain settings are therefore taken out while it lives.
void SK7SceneAutoSave::ReadObjects(SK7Reader& reader) {
  std::vector<ObjectBlock> blocks;
  SK7SettingsPtr plain;
  try {
    RecordParser parser(reader);
    blocks = parser.ParseAll();
    plain = parser.PlainSettings();
  } catch (const std::exception& e) {
    throw SK7Exception(std::string(texts::kSceneRestoreFailed) + e.what());
  }
  RecordApplier applier(*this, plain);
  for (const ObjectBlock& b : blocks) applier.ApplyObject(b, nullptr);
}

// --- the scene handler ------------------------------------------------------------------

SK7SceneAutoSaveType::SK7SceneAutoSaveType() : SK7Type(SK7Api::TypeOf<engine::Ref<SK7SceneAutoSave>>()) {}

void SK7SceneAutoSaveType::Write(const Box& value, SK7Writer& writer) {
  auto* manager = value.Kind() == rt::BoxKind::Object ? dynamic_cast<SK7SceneAutoSave*>(value.AsObject().get()) : nullptr;
  if (!manager) throw rt::InvalidCastException(std::string(texts::kSceneNotAManager));
  manager->WriteObjects(writer);
}

Box SK7SceneAutoSaveType::Read(SK7Reader& reader) {
  reader.SkipRecord();
  return {};
}

// The manager is passed in as the target, so its registered targets are at hand when the blocks
// are applied.
void SK7SceneAutoSaveType::ReadInto(SK7Reader& reader, const Box& target) {
  auto* manager = target.Kind() == rt::BoxKind::Object ? dynamic_cast<SK7SceneAutoSave*>(target.AsObject().get()) : nullptr;
  if (!manager) throw rt::InvalidCastException(std::string(texts::kSceneNotAManager));
  manager->ReadObjects(reader);
}

}  // namespace ludomat::savekit
