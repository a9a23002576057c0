#pragma once
// SaveDemoWebTexture: sends the main texture of its object's material to the web script
// when it starts (Start), or, with `download` set, fetches it from there, puts it on the
// material and deletes it from the script. Outcomes go to the engine log. The object
// must carry a Renderer.

#include <memory>
#include <string>

#include "engine/player/IEnumerator.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/MonoBehaviour.h"
#include "savekit/SK7Settings.h"

namespace ludomat::savekit::samples {

class SaveDemoWebTexture final : public engine::MonoBehaviour {
 public:
  SaveDemoWebTexture();
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<SaveDemoWebTexture>(*this); }
  void Start() override { StartUp(); }
  void StartUp();

  SK7SettingsPtr Settings() const;
  engine::IEnumeratorTask Upload(engine::Ref<engine::Texture2D> texture);
  engine::IEnumeratorTask Download();
  engine::IEnumeratorTask Delete();

  bool download = false;
  std::string url;
  std::string webFileName;
  std::string tag;
  std::string webUserName;
  std::string webPassword;
};

}  // namespace ludomat::savekit::samples
