// The web texture sample against the loopback web script: one object uploads its
// material's texture when it starts, another downloads it onto its own material and
// deletes it from the script; failures are logged with the transfer's code and text.

#include <string>

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "savekit/SK7WebTexts.h"
#include "savekit/samples/SaveDemoWebTexture.h"
#include "tests/savekit/SaveKitTest.h"
#include "tools/webscript/LoopbackWebScript.h"

namespace ludomat::savekit::samples {
namespace {

using engine::GameObject;
using engine::Ref;
using webscript::LoopbackWebScript;

class SampleWebTextureTest : public savekit::testing::SaveKitTest {
 protected:
  void SetUp() override {
    SaveKitTest::SetUp();
    script_.AddAccount("demo", "secret");
    ASSERT_NE(script_.Start(), 0);
  }
  // An object with a renderer whose material holds `texture` (none: no material), and the
  // sample, not yet started.
  Ref<SaveDemoWebTexture> Sample(const std::string& name, bool download, Ref<engine::Texture2D> texture,
                                 bool material = true, const std::string& password = "secret") {
    const auto object = GameObject::Create(name);
    const auto renderer = object->AddComponent<engine::MeshRenderer>();
    if (material) {
      const auto m = engine::Material::Create("Skin");
      m->setMainTexture(texture);
      renderer->setSharedMaterial(m);
    }
    const auto sample = object->AddComponent<SaveDemoWebTexture>();
    sample->download = download;
    sample->url = script_.url();
    sample->webUserName = "demo";
    sample->webPassword = password;
    return sample;
  }
  // Frames until the engine log holds a line with `part` (at most about 30 s of frames).
  bool RunUntilLogged(const std::string& part) {
    for (int i = 0; i < 3000; ++i) {
      for (const auto& line : EngineLog())
        if (line.find(part) != std::string::npos) return true;
      Frames(1);
    }
    return false;
  }
  static Ref<engine::Texture2D> Checker() {
    const auto texture = engine::Texture2D::Create(2, 2);
    texture->SetPixel(0, 0, engine::Color(1, 0, 0, 1));
    texture->SetPixel(1, 0, engine::Color(0, 1, 0, 1));
    texture->SetPixel(0, 1, engine::Color(0, 0, 1, 1));
    texture->SetPixel(1, 1, engine::Color(1, 1, 1, 1));
    return texture;
  }

  LoopbackWebScript script_;
};

TEST_F(SampleWebTextureTest, TheTextureGoesUpComesDownOntoTheOtherMaterialAndLeavesTheScript) {
  const auto sent = Checker();
  Sample("Sender", false, sent);
  ASSERT_TRUE(RunUntilLogged("[Log] SaveDemo: the texture was uploaded")) << ::testing::PrintToString(EngineLog());
  EXPECT_TRUE(script_.Entry("demo", "texture.sk7", "texture").has_value());

  const auto receiver = Sample("Receiver", true, {});
  ASSERT_TRUE(RunUntilLogged("[Log] SaveDemo: the texture was downloaded")) << ::testing::PrintToString(EngineLog());
  const auto got = receiver->gameObject()->GetComponent<engine::Renderer>()->material()->mainTexture().as<engine::Texture2D>();
  ASSERT_TRUE(got.exists());
  EXPECT_EQ(got->GetPixels(), sent->GetPixels());
  EXPECT_FALSE(script_.Entry("demo", "texture.sk7", "texture").has_value());
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(SampleWebTextureTest, MissingTexturesAndRefusedAccountsAreLogged) {
  Sample("Blank", false, {});
  Frames(1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"SaveDemo: the object's renderer has no material with a 2D texture"}));

  Sample("Stranger", false, Checker(), true, "wrong");
  const std::string refused = std::string(texts::web::kAnswerCodes[0].code) + ":" +
                              std::string(texts::web::kAnswerCodes[0].message);
  ASSERT_TRUE(RunUntilLogged(refused)) << ::testing::PrintToString(EngineLog());
  EXPECT_FALSE(script_.File("demo", "texture.sk7").has_value());

  // Nothing to download: the script's "no such file" answer is an error of its own.
  Sample("Early", true, {});
  const std::string missing = std::string(texts::web::kAnswerCodes[1].code) + ":";
  ASSERT_TRUE(RunUntilLogged(missing)) << ::testing::PrintToString(EngineLog());
}

}  // namespace
}  // namespace ludomat::savekit::samples
