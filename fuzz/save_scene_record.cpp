// Fuzz harness over the scene auto-save record reader: any bytes restored into a small
// scene (a manager with the Crate, its Lid and the Lamp registered, a component record
// with two member records on the Crate's box collider, and a prefab Barrel with a child
// Hoop in the prefab list). Byte 0 picks the walk: bit 0 clear, the bytes are the record's
// data read into the manager; set, they are a whole store whose "SceneAutoSave" record is
// read by its header. Damaged input must fail with the kit's own errors, never crash, and
// a restore that fails must leave the scene exactly as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/ActionLibrary.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Transform.h"
#include "fuzz/HarnessKit.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Reader.h"
#include "savekit/SaveKitModule.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/actions/SK7Initializer.h"
#include "savekit/autosave/SK7SceneAutoSave.h"

namespace {

using namespace ludomat::savekit;
using engine::Ref;

void Registrar(engine::rt::TypeRegistry& reg) {
  ludomat::actions::RegisterKitModuleWithActions(reg);
  RegisterSaveKitTypes(reg);
}

void Start() {
  static const bool started = [] {
    ludomat::actions::InstallKitModulesWithActions();
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &Registrar});
    fuzzing::HarnessLog();
    SK7Initializer::RegisterHandlers();
    SK7Api::SetInitialized();
    fuzzing::MarkBaseEvents();
    return true;
  }();
  (void)started;
}

std::size_t LiveObjects() {
  std::size_t count = 0;
  engine::ObjectRegistry::ForEach([&](engine::Object&) {
    ++count;
    return true;
  });
  return count;
}

Ref<SK7AutoSaveTarget> AddTarget(SK7SceneAutoSave& manager, const std::string& name, const std::string& id,
                                 const Ref<engine::GameObject>& parent) {
  auto object = engine::GameObject::Create(name);
  if (parent.exists()) object->transform()->SetParent(parent->transform(), false);
  auto target = SK7AutoSaveTarget::AddTo(object, engine::Color(), false, false, id);
  if (!id.empty()) manager.Register(target, id);
  return target;
}

struct Scene {
  Ref<SK7SceneAutoSave> manager;
  std::vector<Ref<engine::GameObject>> objects;
};

Scene Build() {
  Scene s;
  auto saver = engine::GameObject::Create("Saver");
  s.manager = saver->AddComponent<SK7SceneAutoSave>();
  auto crate = AddTarget(*s.manager, "Crate", "crate", nullptr);
  crate->SetRootSwitch(true);
  auto box = crate->gameObject()->AddComponent<engine::BoxCollider>();
  auto record = std::make_shared<SK7AutoSaveComponentMember>(box, crate.ptr());
  record->id = "box";
  record->SetSelected(true);
  crate->AddComponentRecord(record);
  const auto& vector3 = SK7Api::TypeOf<engine::Vector3>();
  record->AddMember("center", &vector3, false, crate.ptr())->id = "c";
  record->AddMember("size", &vector3, false, crate.ptr())->id = "s";
  record->memberIds = {"c", "s"};
  for (const auto& member : crate->memberRecords) member->SetSelected(true);
  auto lid = AddTarget(*s.manager, "Lid", "lid", crate->gameObject());
  auto lamp = AddTarget(*s.manager, "Lamp", "lamp", nullptr);
  lamp->SetRootSwitch(true);

  auto barrel = engine::GameObject::Create("Barrel");
  auto barrelTarget = SK7AutoSaveTarget::AddTo(barrel, engine::Color(), false, false, "");
  barrelTarget->prefabName = "Barrel";
  barrelTarget->SetRootSwitch(true);
  auto hoop = engine::GameObject::Create("Hoop");
  hoop->transform()->SetParent(barrel->transform(), false);
  SK7AutoSaveTarget::AddTo(hoop, engine::Color(), false, false, "")->prefabName = "Hoop";
  barrel->MarkAsAssetHierarchy();
  auto list = saver->AddComponent<SK7AutoSavePrefabList>();
  list->prefabTargets.push_back(barrelTarget);
  s.manager->prefabList = list;
  s.objects = {crate->gameObject(), lid->gameObject(), lamp->gameObject()};
  return s;
}

// What a failed restore must not have changed.
std::string Snapshot(const Scene& s) {
  std::string out = std::to_string(LiveObjects()) + ";";
  for (const auto& object : s.objects) {
    const auto& t = *object->transform();
    out += object->name() + "," + object->tag() + "," + std::to_string(object->layer()) + "," +
           (object->activeSelf() ? "1" : "0") + "," + (t.parent().exists() ? t.parent()->gameObject()->name() : "-") +
           "," + std::to_string(t.localPosition().x) + "," + std::to_string(t.localScale().y) + ";";
  }
  const auto box = s.objects[0]->GetComponent<engine::BoxCollider>();
  out += std::to_string(box->center().x) + "," + std::to_string(box->size().z);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Start();
  if (size == 0) return 0;
  const std::size_t keep = LiveObjects();
  {
    Scene scene = Build();
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    const std::string before = Snapshot(scene);
    auto settings = SK7Settings::CtorLocation(kLocationMemory);
    settings->EncryptionPassword = "pw";  // the password of the encrypted seeds
    try {
      SK7Reader reader(bytes, settings);
      if ((data[0] & 1) == 0)
        scene.manager->ReadObjects(reader);
      else
        reader.ReadInto(std::string(texts::kSceneAutoSaveDefaultTag), engine::rt::Box::From(scene.manager));
    } catch (const SK7Exception&) {
      // The restore was refused: nothing of the scene may have changed.
      if (Snapshot(scene) != before) std::abort();
    } catch (const engine::rt::Exception&) {
      // A damaged store's framing (outside the scene record's own checks).
    }
  }
  SK7SceneAutoSave::ResetInstance();
  fuzzing::DestroyObjectsAfter(keep);
  fuzzing::EndInput();
  return 0;
}
