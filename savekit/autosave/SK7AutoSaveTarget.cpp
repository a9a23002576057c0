/*
 * Keeps a tree of records for one game object that says which of its components, properties and
 * members are selected. The target holds the records in flat lists, and the tree exists only as id
 * strings: a record lists its children's ids and looks them up through its owner. Cloning
 * therefore copies the records with their ids intact, and RemapReferences then has to move their
 * object references to the clone. Destruction or reset clears those references again. A target
 * with a prefab name and no id receives one in RegisterSelf, which also announces root objects to
 * the scene manager.
 */
#include "savekit/autosave/SK7AutoSaveTarget.h"

#include <array>
#include <random>

#include "engine/runtime/Base64.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Module.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/autosave/SK7SceneAutoSave.h"

namespace ludomat::savekit {

namespace rt = engine::rt;

// Draws 16 random bytes, stamps the version and variant bits, and shortens the Base64 text to an
// id of at most 22 characters.
std::string SK7AutoSaveNewId() {
  // Version 4 identifiers: 122 random bits.
  static std::mt19937_64 random{std::random_device{}()};
  std::array<std::uint8_t, 16> bytes{};
  // Two 64-bit draws fill the array, lowest byte first, so bytes[7] is the top byte of the first
  // word and bytes[8] the bottom byte of the second.
  for (std::size_t i = 0; i < bytes.size(); i += 8) {
    const std::uint64_t word = random();
    for (std::size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  // The version sits in the high half of byte 7 because the identifier's third group is stored low
  // byte first. A drawn 0xAB becomes 0x4B.
  bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40);
  // The top two bits become binary 10, so 0xFF turns into 0xBF. With the four version bits this
  // leaves 128 - 6 = 122 random bits.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::string text = rt::ToBase64String(bytes);
  for (const auto& [from, to] : texts::kIdReplacements) {
    // The search resumes after the inserted text, so a replacement that contains its own search
    // text cannot loop forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  // Sixteen bytes encode to 24 Base64 characters, of which the last two are padding and carry no
  // data.
  return text.substr(0, 22);
}

// --- member records ---------------------------------------------------------------------

SK7AutoSaveMember::SK7AutoSaveMember(std::string memberName, const rt::Type* type, bool property,
                                     SK7AutoSaveTarget* memberOwner, const SK7AutoSaveMember* parent)
    : name(std::move(memberName)), id(SK7AutoSaveNewId()), propertyFlag(property) {
  SetMemberType(type);
  SetOwner(memberOwner);
  // Only the parent's id is kept, not a pointer, so the link survives copying. The parent's own
  // `memberIds` is not touched here; AddMember does that.
  if (parent) parentId = parent->id;
}

// Turns the stored name back into a type, or null when the name is empty or no module knows it.
const rt::Type* SK7AutoSaveMember::GetMemberType() const {
  if (typeName.empty()) return nullptr;
  const rt::TypeRegistry& registry = rt::TypeRegistry::Instance();
  // "Full.Name, Module" names its module; a plain full name is looked for in the kit's
  // namespace, then in every module.
  if (const rt::Type* own = registry.GetType(std::string(texts::kNamespace) + "." + typeName)) return own;
  if (const rt::Type* named = registry.GetType(typeName)) return named;
  for (const rt::Module* module : registry.Modules())
    if (const rt::Type* found = module->FindType(typeName)) return found;
  return nullptr;
}

// Stores the form "Full.Name, Module", which GetMemberType can look up directly. A null type is
// stored as an empty name and reads back as null.
void SK7AutoSaveMember::SetMemberType(const rt::Type* type) {
  typeName = type ? type->FullName() + ", " + type->GetModule().Name() : std::string();
}

// Owner and game object are set together; GetOwner relies on the second to recover the first.
void SK7AutoSaveMember::SetOwner(SK7AutoSaveTarget* target) {
  owner = target ? engine::RefTo(target) : engine::Ref<SK7AutoSaveTarget>();
  gameObject = target ? target->gameObject() : engine::Ref<engine::GameObject>();
}

// When the owner reference no longer exists, the target is looked up on the remembered game object
// and cached, which is why this is not const. The result is null if neither leads to a target, so
// callers must check it.
SK7AutoSaveTarget* SK7AutoSaveMember::GetOwner() {
  if (!owner.exists() && gameObject.exists()) owner = gameObject->GetComponent<SK7AutoSaveTarget>();
  return owner.exists() ? owner.ptr() : nullptr;
}

// Looks at direct children only, and the first match in list order wins. Ids that the target no
// longer knows are skipped.
SK7AutoSaveMemberPtr SK7AutoSaveMember::FindByName(const std::string& memberName) {
  SK7AutoSaveTarget* target = GetOwner();
  if (!target) return nullptr;
  for (const std::string& memberId : memberIds)
    if (auto record = target->FindMember(memberId); record && record->name == memberName) return record;
  return nullptr;
}

// Tells whether a direct child is selected; this record's own flag and deeper levels do not count.
bool SK7AutoSaveMember::AnySelected() {
  SK7AutoSaveTarget* target = GetOwner();
  if (!target) return false;
  for (const std::string& memberId : memberIds)
    if (auto record = target->FindMember(memberId); record && record->selected) return true;
  return false;
}

SK7AutoSaveMemberPtr SK7AutoSaveMember::AddMember(const std::string& memberName, const rt::Type* type, bool property,
                                                  SK7AutoSaveTarget* memberOwner, const SK7AutoSaveMember* parent) {
  // Without an explicit parent, this record is the parent, and the new record takes its owner from
  // there unless one is given.
  const SK7AutoSaveMember* above = parent ? parent : this;
  SK7AutoSaveTarget* target = memberOwner ? memberOwner : const_cast<SK7AutoSaveMember*>(above)->GetOwner();
  auto record = std::make_shared<SK7AutoSaveMember>(memberName, type, property, target, above);
  if (target) target->AddMember(record);
  // The target holds the record and this list holds its id; FindByName and AnySelected need both
  // to reach it.
  memberIds.push_back(record->id);
  return record;
}

// Drops the id from this list, then has the target remove the record along with everything below
// it.
void SK7AutoSaveMember::RemoveMember(const std::string& memberId) {
  std::erase(memberIds, memberId);
  if (SK7AutoSaveTarget* target = GetOwner()) target->RemoveMember(memberId);
}

// Copies by actual class, since copying a component record as the base class would lose its type.
// The id is kept, so parent and child links stay valid among the copies.
SK7AutoSaveMemberPtr SK7AutoSaveMember::Copy() const {
  if (dynamic_cast<const SK7AutoSaveComponentMember*>(this))
    return std::make_shared<SK7AutoSaveComponentMember>(static_cast<const SK7AutoSaveComponentMember&>(*this));
  return std::make_shared<SK7AutoSaveMember>(*this);
}

// The record for a real component. The reference must not be null, as its type is read at once;
// the name is the short type name.
SK7AutoSaveComponentMember::SK7AutoSaveComponentMember(const engine::Ref<engine::Component>& c,
                                                       SK7AutoSaveTarget* memberOwner) {
  component = c;
  const rt::Type& type = c->GetType();
  SetMemberType(&type);
  name = type.Name();
  id = SK7AutoSaveNewId();
  SetOwner(memberOwner);
  componentFlag = true;
}

// The record for a property of the object, such as its name or layer. There is no component of its
// own to point at, so the target itself stands in when there is one.
SK7AutoSaveComponentMember::SK7AutoSaveComponentMember(std::string memberName, const rt::Type* type,
                                                       SK7AutoSaveTarget* memberOwner) {
  name = std::move(memberName);
  SetMemberType(type);
  id = SK7AutoSaveNewId();
  SetOwner(memberOwner);
  if (memberOwner) component = engine::RefTo(static_cast<engine::Component*>(memberOwner));
  propertyFlag = true;
}

// --- targets ----------------------------------------------------------------------------

SK7AutoSaveTarget::SK7AutoSaveTarget(const SK7AutoSaveTarget& other)
    : engine::MonoBehaviour(other),
      id(other.id),
      prefabName(other.prefabName),
      designerFlag(other.designerFlag),
      designerFlagSet(other.designerFlagSet),
      rootSwitch(other.rootSwitch),
      rootSwitchSet(other.rootSwitchSet),
      markerColour(other.markerColour),
      transformField(other.transformField) {
  auto copy = [](const SK7AutoSaveMemberPtr& record) { return record ? record->Copy() : nullptr; };
  // One copy per record, shared by the lists that name it.
  std::vector<std::pair<const SK7AutoSaveMember*, SK7AutoSaveMemberPtr>> copies;
  // The list of pairs maps an original to its copy. If one record is in both lists, the clone's
  // lists also share a single record, so a change through one is seen through the other.
  auto copyOnce = [&](const SK7AutoSaveMemberPtr& record) -> SK7AutoSaveMemberPtr {
    if (!record) return nullptr;
    for (const auto& [original, made] : copies)
      if (original == record.get()) return made;
    copies.emplace_back(record.get(), copy(record));
    return copies.back().second;
  };
  for (const auto& record : other.memberRecords) memberRecords.push_back(copyOnce(record));
  for (const auto& record : other.componentRecords) componentRecords.push_back(copyOnce(record));
  activeRecord = copyOnce(other.activeRecord);
  nameRecord = copyOnce(other.nameRecord);
  tagRecord = copyOnce(other.tagRecord);
  layerRecord = copyOnce(other.layerRecord);
  parentRecord = copyOnce(other.parentRecord);
}

// Right after copying, the clone's records still refer to the original's object, owner and
// components. This pass goes through the same lists and five property records as the copy
// constructor, so a new record field must be added to both.
void SK7AutoSaveTarget::RemapReferences(const engine::ObjectRemap& remap) {
  engine::MonoBehaviour::RemapReferences(remap);
  remap.Remap(transformField);
  auto fix = [&](const SK7AutoSaveMemberPtr& record) {
    if (!record) return;
    remap.Remap(record->gameObject);
    remap.Remap(record->owner);
    remap.Remap(record->component);
  };
  for (const auto& record : memberRecords) fix(record);
  for (const auto& record : componentRecords) fix(record);
  for (const auto* record : {&activeRecord, &nameRecord, &tagRecord, &layerRecord, &parentRecord}) fix(*record);
}

// Clears the references from the records back to the engine objects but leaves ids, names and
// selection alone. A record still held elsewhere then gets null from GetOwner.
void SK7AutoSaveTarget::UnlinkRecords() {
  auto unlink = [](const SK7AutoSaveMemberPtr& record) {
    if (!record) return;
    record->owner.reset();
    record->gameObject.reset();
    record->component.reset();
  };
  for (const auto& record : memberRecords) unlink(record);
  for (const auto& record : componentRecords) unlink(record);
  for (const auto* record : {&activeRecord, &nameRecord, &tagRecord, &layerRecord, &parentRecord}) unlink(*record);
  transformField.reset();
}

void SK7AutoSaveTarget::DestroyObject() {
  // The base class goes first, so the records are still linked while it does its work.
  engine::MonoBehaviour::DestroyObject();
  UnlinkRecords();
}

void SK7AutoSaveTarget::ReleaseForReset() {
  engine::MonoBehaviour::ReleaseForReset();
  UnlinkRecords();
}

// Adds a target to an existing object and builds its five property records, which AnySelected
// requires. The object must exist.
engine::Ref<SK7AutoSaveTarget> SK7AutoSaveTarget::AddTo(const engine::Ref<engine::GameObject>& object,
                                                        const engine::Color& colour, bool hide, bool assignNewId,
                                                        const std::string& givenId) {
  engine::Ref<SK7AutoSaveTarget> target = object->AddComponent<SK7AutoSaveTarget>();
  target->markerColour = colour;
  target->transformField = object->transform();
  if (hide) target->setHideFlags(engine::HideFlags::HideInInspector);
  const rt::TypeRegistry& registry = rt::TypeRegistry::Instance();
  const rt::Type* text = registry.GetType("System.String");
  // The records take the new target as their owner, so they can be made only after the component
  // has been added.
  auto property = [&](std::string_view label, const rt::Type* type) {
    return std::make_shared<SK7AutoSaveComponentMember>(std::string(label), type, target.ptr());
  };
  target->parentRecord = property(texts::kParentLabel, text);
  target->activeRecord = property(texts::kActiveLabel, registry.GetType("System.Boolean"));
  target->nameRecord = property(texts::kNameLabel, text);
  target->tagRecord = property(texts::kTagLabel, text);
  target->layerRecord = property(texts::kLayerLabel, registry.GetType("System.Int32"));
  // A given id wins over a new one. With neither, the id is left as it was, and RegisterSelf may
  // assign one later if it is empty.
  if (assignNewId) target->id = SK7AutoSaveNewId();
  if (!givenId.empty()) target->id = givenId;
  return target;
}

engine::Ref<SK7AutoSaveTarget> SK7AutoSaveTarget::Get(const engine::Ref<engine::GameObject>& object) {
  return object.exists() ? object->GetComponent<SK7AutoSaveTarget>() : engine::Ref<SK7AutoSaveTarget>();
}

bool SK7AutoSaveTarget::AnySelected() const {
  for (const auto* record : {&activeRecord, &nameRecord, &tagRecord, &layerRecord, &parentRecord}) {
    // The check is made record by record, so an earlier selected record returns true before a
    // later gap is noticed. With `activeRecord` selected and `tagRecord` null the answer is true;
    // with nothing selected before it, the same gap throws.
    if (!*record) throw rt::InvalidOperationException("Stowkeep: a scene auto-save target lacks a property record");
    if ((*record)->selected) return true;
  }
  // Unlike the property records, empty entries here are skipped. Member records are not consulted.
  for (const auto& record : componentRecords)
    if (record && record->selected) return true;
  return false;
}

SK7AutoSaveMemberPtr SK7AutoSaveTarget::FindMember(const std::string& memberId) const {
  for (const auto& record : memberRecords)
    if (record && record->id == memberId) return record;
  return nullptr;
}

// Matches on the component instance, so two components of the same type have separate records. A
// record whose component no longer exists does not match.
SK7AutoSaveMemberPtr SK7AutoSaveTarget::FindComponentRecord(const engine::Component* c) const {
  for (const auto& record : componentRecords)
    if (record && record->component.exists() && record->component.ptr() == c) return record;
  return nullptr;
}

// Passes over records whose component reference is unset, even if the id matches.
SK7AutoSaveMemberPtr SK7AutoSaveTarget::FindComponentRecordById(const std::string& recordId) const {
  for (const auto& record : componentRecords)
    if (record && record->component.isSet() && record->id == recordId) return record;
  return nullptr;
}

// Removes a record and its descendants, children first: for A with children B and C the order is
// B, C, A. The id in the parent's list stays; SK7AutoSaveMember::RemoveMember is the call that
// clears it as well. An unknown id does nothing.
void SK7AutoSaveTarget::RemoveMember(const std::string& memberId) {
  const SK7AutoSaveMemberPtr record = FindMember(memberId);
  if (!record) return;
  // The child ids are copied so that the loop does not depend on the record's own list while
  // records are being removed.
  const std::vector<std::string> below = record->memberIds;
  for (const std::string& child : below) RemoveMember(child);
  std::erase(memberRecords, record);
}

// Prefers the stored reference and falls back to the component's own transform when that is empty
// or gone.
engine::Ref<engine::Transform> SK7AutoSaveTarget::OwnTransform() const {
  if (transformField.exists()) return transformField;
  return transform();
}

void SK7AutoSaveTarget::RegisterSelf() {
  // An existing id ends the call, so calling this again neither changes the id nor registers
  // twice.
  if (!id.empty() || !HasPrefabName()) return;
  id = SK7AutoSaveNewId();
  const engine::Ref<engine::Transform> own = OwnTransform();
  // Only an object without a parent is registered. A child still receives its id, and so does a
  // root when there is no manager.
  if (own.exists() && !own->parent().exists()) {
    if (SK7SceneAutoSave* manager = SK7SceneAutoSave::Instance()) manager->Register(engine::RefTo(this), id);
  }
}

// --- registration -----------------------------------------------------------------------

void RegisterAutoSaveTargetTypes(rt::TypeRegistry& reg) {
  using M = SK7AutoSaveMember;
  reg.type<M>(texts::kNamespace, "SK7AutoSaveMember")
      .field("name", &M::name)
      .field("id", &M::id)
      .field("parentId", &M::parentId)
      .field("componentFlag", &M::componentFlag)
      .field("designerFlag", &M::designerFlag)
      .field("designerFlagSet", &M::designerFlagSet)
      .field("selected", &M::selected)
      .field("propertyFlag", &M::propertyFlag)
      .field("selectedSet", &M::selectedSet)
      .field("typeName", &M::typeName)
      .field("memberIds", &M::memberIds)
      .field("gameObject", &M::gameObject)
      .field("owner", &M::owner)
      .field("component", &M::component);
  // Adds no fields of its own; the base link brings in those registered for SK7AutoSaveMember.
  reg.type<SK7AutoSaveComponentMember>(texts::kNamespace, "SK7AutoSaveComponentMember").base<M>();
  using T = SK7AutoSaveTarget;
  // The registered names are the C++ field names except for `transformField`, which appears as
  // "transform".
  reg.type<T>(texts::kNamespace, "SK7AutoSaveTarget")
      .base<engine::MonoBehaviour>()
      .field("memberRecords", &T::memberRecords)
      .field("componentRecords", &T::componentRecords)
      .field("activeRecord", &T::activeRecord)
      .field("nameRecord", &T::nameRecord)
      .field("tagRecord", &T::tagRecord)
      .field("layerRecord", &T::layerRecord)
      .field("parentRecord", &T::parentRecord)
      .field("id", &T::id)
      .field("prefabName", &T::prefabName)
      .field("designerFlag", &T::designerFlag)
      .field("designerFlagSet", &T::designerFlagSet)
      .field("rootSwitch", &T::rootSwitch)
      .field("rootSwitchSet", &T::rootSwitchSet)
      .field("markerColour", &T::markerColour)
      .field("transform", &T::transformField);
}

}  // namespace ludomat::savekit
