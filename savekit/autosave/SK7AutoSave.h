#pragma once
// SK7AutoSave: keeps one object's placement and shape across runs without a machine. Each
// item switched on (world position, world rotation, local scale, the mesh filter's mesh,
// the sphere, box, capsule and mesh colliders) is its own record in the store of `path`,
// tagged with the component's tag (the object's name when empty) and the item's suffix.
// It saves every `repeatInterval` seconds of game time and once more at teardown.
//
// Engine messages:
//   Awake              start-up: builds the settings; starts the repeating save, loads
//                      when the start-up load switch is on
//   Start              load hook 1
//   OnLevelWasLoaded   load hook 2
//   OnApplicationQuit  the final save (no save after it)
//   OnDestroy          the teardown save

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/player/IEnumerator.h"
#include "engine/scene/MonoBehaviour.h"
#include "savekit/SK7Settings.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::savekit {

class SK7AutoSave final : public engine::MonoBehaviour {
 public:
  SK7AutoSave();

  bool teardownSwitch = true;
  bool repeatSwitch = true;
  float repeatInterval = 20.0f;
  bool loadSwitch1 = true;
  bool startUpLoadSwitch = false;
  bool loadSwitch2 = false;
  bool offSwitch = false;
  std::string tag;
  bool positionSwitch = false;
  bool rotationSwitch = false;
  bool scaleSwitch = false;
  bool meshSwitch = false;
  bool sphereColliderSwitch = false;
  bool boxColliderSwitch = false;
  bool capsuleColliderSwitch = false;
  bool meshColliderSwitch = false;
  std::string path;
  std::int32_t saveLocation = 1;
  bool encrypt = false;
  std::string encryptionPassword;
  std::string webUserName;
  std::string webPassword;
  bool finalSaveMark = false;
  SK7SettingsPtr settings;

  // The path-with-parameters text of one item's record.
  std::string ItemKey(std::string_view suffix);
  void CreateSettings();
  void SaveAll();
  void LoadAll();
  engine::IEnumeratorTask RepeatSave();

  void StartUp();
  void FinalSave();
  void TeardownSave();
  void LoadHook1();
  void LoadHook2();

  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<SK7AutoSave>(*this); }

  void Awake() override { StartUp(); }
  void Start() override { LoadHook1(); }
  void OnLevelWasLoaded(int) override { LoadHook2(); }
  void OnApplicationQuit() override { FinalSave(); }
  void OnDestroy() override { TeardownSave(); }
};

void RegisterAutoSaveTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit
