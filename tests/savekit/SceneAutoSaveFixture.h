#pragma once
// Scenes with a scene auto-save manager and targets built in code, and the manager's
// record data written to and restored from bytes in memory.

#include <string>

#include "engine/scene/GameObject.h"
#include "savekit/autosave/SK7SceneAutoSave.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {

class SceneAutoSaveFixture : public SaveKitTest {
 protected:
  void SetUp() override;

  // A new object with a registered target of that id, below `parent` when given.
  engine::Ref<SK7AutoSaveTarget> Target(const std::string& name, const std::string& id,
                                        const engine::Ref<SK7AutoSaveTarget>& parent = nullptr);
  // The manager's record data, and a restore from such data.
  Bytes Data();
  void Restore(const Bytes& data);

  // A text in the record's form; three floats.
  static Bytes Text(const std::string& text);
  static Bytes Float3(float x, float y, float z);

  engine::Ref<SK7SceneAutoSave> manager;
};

}  // namespace ludomat::savekit::testing
