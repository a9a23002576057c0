#pragma once
// Scene auto-save targets: SK7AutoSaveTarget marks one scene object that the scene's
// SK7SceneAutoSave manager saves and restores; its member records (SK7AutoSaveMember)
// are the designer's choice of what is saved: the five object properties (parent, active,
// name, tag, layer), whole components, and single fields and properties of components,
// nested to any depth. The running game only reads the records, except for the
// temporary component records of a save and the property records of targets it adds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine::rt {
class Type;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat::savekit {

class SK7AutoSaveTarget;

// A new unique id: the 16 bytes of a random identifier as base64 made safe for keys,
// 22 characters.
std::string SK7AutoSaveNewId();

class SK7AutoSaveMember : public engine::rt::Object {
 public:
  SK7AutoSaveMember() = default;
  // A field or property record below `parent` (or at the top level without one).
  SK7AutoSaveMember(std::string name, const engine::rt::Type* type, bool property, SK7AutoSaveTarget* owner,
                    const SK7AutoSaveMember* parent);

  std::string name;
  std::string id;
  std::string parentId;
  bool componentFlag = false;
  bool designerFlag = false;
  bool designerFlagSet = false;
  bool selected = false;
  bool propertyFlag = false;
  bool selectedSet = false;
  // The runtime type's full name, found again through the type service.
  std::string typeName;
  std::vector<std::string> memberIds;
  engine::Ref<engine::GameObject> gameObject;
  engine::Ref<SK7AutoSaveTarget> owner;
  engine::Ref<engine::Component> component;

  // The runtime type named by typeName (the kit's own namespace first); null when none.
  const engine::rt::Type* GetMemberType() const;
  void SetMemberType(const engine::rt::Type* type);
  void SetOwner(SK7AutoSaveTarget* target);
  SK7AutoSaveTarget* GetOwner();
  std::shared_ptr<SK7AutoSaveMember> FindByName(const std::string& memberName);
  bool AnySelected();
  std::shared_ptr<SK7AutoSaveMember> AddMember(const std::string& memberName, const engine::rt::Type* type,
                                               bool property, SK7AutoSaveTarget* memberOwner = nullptr,
                                               const SK7AutoSaveMember* parent = nullptr);
  void RemoveMember(const std::string& memberId);
  void SetDesignerFlag(bool value) {
    designerFlag = value;
    designerFlagSet = true;
  }
  void SetSelected(bool value) {
    selected = value;
    selectedSet = true;
  }
  // A copy for an instantiated target: the same data, its references remapped later.
  std::shared_ptr<SK7AutoSaveMember> Copy() const;
};

using SK7AutoSaveMemberPtr = std::shared_ptr<SK7AutoSaveMember>;

// A record that stands for one component; those the running game makes are of this type.
class SK7AutoSaveComponentMember final : public SK7AutoSaveMember {
 public:
  SK7AutoSaveComponentMember() = default;
  SK7AutoSaveComponentMember(const engine::Ref<engine::Component>& component, SK7AutoSaveTarget* owner);
  // A property record of the owner itself (the five object properties).
  SK7AutoSaveComponentMember(std::string name, const engine::rt::Type* type, SK7AutoSaveTarget* owner);
};

class SK7AutoSaveTarget final : public engine::MonoBehaviour {
 public:
  SK7AutoSaveTarget() = default;
  // Instantiated targets get their own copies of the records.
  SK7AutoSaveTarget(const SK7AutoSaveTarget& other);

  std::vector<SK7AutoSaveMemberPtr> memberRecords;
  std::vector<SK7AutoSaveMemberPtr> componentRecords;
  SK7AutoSaveMemberPtr activeRecord;
  SK7AutoSaveMemberPtr nameRecord;
  SK7AutoSaveMemberPtr tagRecord;
  SK7AutoSaveMemberPtr layerRecord;
  SK7AutoSaveMemberPtr parentRecord;
  std::string id;
  std::string prefabName;
  bool designerFlag = false;
  bool designerFlagSet = false;
  bool rootSwitch = false;
  bool rootSwitchSet = false;
  engine::Color markerColour{0, 0, 0, 0};
  engine::Ref<engine::Transform> transformField;

  // Adds a target to the object with the five property records.
  static engine::Ref<SK7AutoSaveTarget> AddTo(const engine::Ref<engine::GameObject>& object,
                                              const engine::Color& colour, bool hide, bool assignNewId,
                                              const std::string& givenId);
  static engine::Ref<SK7AutoSaveTarget> Get(const engine::Ref<engine::GameObject>& object);

  bool HasPrefabName() const { return !prefabName.empty(); }
  // Any of the five property records or any component record is selected; a missing
  // property record is an InvalidOperationException.
  bool AnySelected() const;
  SK7AutoSaveMemberPtr FindMember(const std::string& memberId) const;
  SK7AutoSaveMemberPtr FindComponentRecord(const engine::Component* c) const;
  SK7AutoSaveMemberPtr FindComponentRecordById(const std::string& recordId) const;
  void AddMember(SK7AutoSaveMemberPtr record) { memberRecords.push_back(std::move(record)); }
  void AddComponentRecord(SK7AutoSaveMemberPtr record) { componentRecords.push_back(std::move(record)); }
  void RemoveMember(const std::string& memberId);
  // The transform the target stands for: the field, else the object's own.
  engine::Ref<engine::Transform> OwnTransform() const;

  void SetDesignerFlag(bool value) {
    designerFlag = value;
    designerFlagSet = true;
  }
  void SetRootSwitch(bool value) {
    rootSwitch = value;
    rootSwitchSet = true;
  }

  // A prefab instance without an id takes a new one and, at the top of the hierarchy,
  // registers with the scene's manager. Run at Start.
  void RegisterSelf();
  void Start() override { RegisterSelf(); }

  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<SK7AutoSaveTarget>(*this); }
  void RemapReferences(const engine::ObjectRemap& remap) override;
  // The records point back at the target: a destroyed or reset target unlinks them, so
  // neither keeps the other alive.
  void DestroyObject() override;
  void ReleaseForReset() override;

 private:
  void UnlinkRecords();
};

void RegisterAutoSaveTargetTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit
