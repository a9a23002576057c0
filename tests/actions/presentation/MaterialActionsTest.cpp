// Material, visibility and procedural-material actions against renderers with materials.

#include <gmock/gmock.h>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/actions/presentation/PresentationTest.h"

namespace ludomat::testing {
namespace {

using engine::Color;
using engine::Material;
using engine::Ref;

// Exercises actions that read or write materials, mostly on a machine object with a mesh renderer.
// What matters throughout is whether an action touches the shared asset or the renderer's own
// copy, and "Other", which shares the first material, shows whether the asset was left in place.
// LoadWith builds the scene and assigns the materials before the first frame runs, so the actions
// find them there. A test with several parts calls Again between them, which restarts the engine
// and replaces red and blue.
class MaterialActionsTest : public PresentationTest {
 protected:
  // The machine's object with a mesh renderer and the given materials; a second object
  // "Other" shares the first of them.
  void LoadWith(const std::string& actions, std::vector<Ref<Material>> materials) {
    // The commas are part of the splice: one follows the renderer because the machine's component
    // comes next, one precedes "Other" because it follows the first object. Id 5 keeps clear of 1
    // and 2, which Load uses.
    Load(actions, R"({"$type": "UnityEngine.MeshRenderer"}, )",
         R"(, {"$id": 5, "name": "Other", "components": [{"$type": "UnityEngine.MeshRenderer"}]})");
    // This has to precede the move below, which gives the vector away. The check for empty is
    // needed too, because front() on an empty vector is undefined.
    if (!materials.empty()) Other()->setSharedMaterials({materials.front()});
    Renderer()->setSharedMaterials(std::move(materials));
  }
  Ref<engine::Renderer> Renderer() { return HostOf("Object").gameObject()->GetComponent<engine::Renderer>(); }
  Ref<engine::Renderer> Other() { return engine::GameObject::Find("Other")->GetComponent<engine::Renderer>(); }
  // Tests ask exists() on the result to see whether an action stored anything in "m".
  Ref<Material> StoredMaterial() { return Machine().GetFsmMaterial("m")->Value.as<Material>(); }

  void SetUp() override {
    PresentationTest::SetUp();
    Materials();
  }
  // A clean engine, as a new test starts, with new materials.
  void Again() {
    // Both handles refer to new materials afterwards, so a colour or texture written in an earlier
    // part does not carry over, and a handle saved before this call will not compare equal to red
    // or blue.
    Restart();
    InstallKitModulesWithTestActions();
    Materials();
  }
  void Materials() {
    red = Material::Create("Red");
    blue = Material::Create("Blue");
  }

  Ref<Material> red;
  Ref<Material> blue;
};

TEST_F(MaterialActionsTest, GetMaterialGivesTheRenderersOwnCopyOrTheSharedAsset) {
  LoadWith(R"({"$type": "Ludomat.Actions.GetMaterial", "material": {"$var": "m"}, "getSharedMaterial": true})", {red});
  Frames(1);
  EXPECT_EQ(StoredMaterial(), red);

  Again();
  LoadWith(R"({"$type": "Ludomat.Actions.GetMaterial", "material": {"$var": "m"}})", {red});
  Frames(1);
  ASSERT_TRUE(StoredMaterial().exists());
  EXPECT_NE(StoredMaterial(), red) << "the first access makes a copy";
  EXPECT_EQ(StoredMaterial()->name(), "Red (Instance)");
  // The check uses sharedMaterial(), which makes no copy; material() can make one by itself and is
  // therefore asked last.
  EXPECT_EQ(Renderer()->sharedMaterial(), StoredMaterial()) << "the renderer now draws with its copy";
  EXPECT_EQ(Other()->sharedMaterial(), red) << "other users keep the asset";
  EXPECT_EQ(Renderer()->material(), StoredMaterial()) << "later reads give the same copy";

  Again();
  // Index 1 is one past the only element. The action must neither store a material nor cause a
  // copy, so the renderer still has the asset at the end.
  LoadWith(R"({"$type": "Ludomat.Actions.GetMaterial", "materialIndex": 1, "material": {"$var": "m"}})", {red});
  Frames(1);
  EXPECT_FALSE(StoredMaterial().exists()) << "index 1 of one material stores nothing";
  EXPECT_EQ(Renderer()->sharedMaterial(), red);
}

TEST_F(MaterialActionsTest, PropertyWritesGoToTheGivenMaterialOrTheRenderersCopy) {
  // A material given: written itself, the game object not consulted (it has no renderer).
  Load(R"({"$type": "Ludomat.Actions.SetMaterialColor", "material": {"$var": "m"}, "color": [0, 1, 0, 1]})");
  // The variable can be set only after Load has created the machine, and it must be set before the
  // frame in which the action reads it.
  Machine().GetFsmMaterial("m")->Value = red;
  Frames(1);
  EXPECT_EQ(red->color(), Color(0, 1, 0, 1));
  // An empty log shows that the missing renderer was not even looked for.
  EXPECT_TRUE(MachineMessagesOf("Object").empty());

  // Through the game object: index 0 writes the renderer's copy, index 1 the copy of
  // element 1 assigned back; the assets stay as they were.
  Again();
  // The five actions share two elements: colour and scale go to index 0, smoothness and offset to
  // index 1. Index 2 lies past the end, so its value 9 must not turn up anywhere and element 1
  // keeps 0.75.
  LoadWith(R"({"$type": "Ludomat.Actions.SetMaterialColor", "namedColor": "", "color": [0, 1, 0, 1]},
              {"$type": "Ludomat.Actions.SetMaterialFloat", "materialIndex": 1, "floatName": "_Glossiness", "floatValue": 0.75},
              {"$type": "Ludomat.Actions.SetMaterialFloat", "materialIndex": 2, "floatName": "_Glossiness", "floatValue": 9},
              {"$type": "Ludomat.Actions.SetTextureScale", "scaleX": 2, "scaleY": 3},
              {"$type": "Ludomat.Actions.SetTextureOffset", "materialIndex": 1, "namedTexture": "_Detail", "offsetX": 0.5})",
           {red, blue});
  Frames(1);
  // Reading through sharedMaterials() leaves the renderer as the actions left it, so the copies
  // found here were made by them.
  const auto own = Renderer()->sharedMaterials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0]->color(), Color(0, 1, 0, 1)) << "an empty name is the main colour";
  EXPECT_EQ(own[0]->mainTextureScale(), engine::Vector2(2, 3));
  EXPECT_FLOAT_EQ(own[1]->GetFloat("_Glossiness"), 0.75f);
  // No offsetY was given, so the second component stays 0.
  EXPECT_EQ(own[1]->GetTextureOffset("_Detail"), engine::Vector2(0.5f, 0.0f));
  // The assets still show the values of new materials: white for red, and 0 for the property of
  // blue that was written only on the copy.
  EXPECT_EQ(red->color(), Color::white());
  EXPECT_FLOAT_EQ(blue->GetFloat("_Glossiness"), 0.0f);
  EXPECT_EQ(Other()->sharedMaterial(), red);
}

TEST_F(MaterialActionsTest, TextureWriteAndReadUseTheMainTextureByDefault) {
  const auto tex = engine::Texture2D::Create(2, 2);
  LoadWith(R"({"$type": "Ludomat.Actions.SetMaterialTexture", "texture": {"$var": "t"}})", {red});
  Machine().GetFsmTexture("t")->Value = tex;
  Frames(1);
  EXPECT_EQ(Renderer()->sharedMaterial()->mainTexture(), Ref<engine::Texture>(tex));
  EXPECT_FALSE(red->mainTexture().exists()) << "the asset keeps its texture";

  Again();
  const auto other = engine::Texture2D::Create(4, 4);
  // The texture goes onto the asset itself before loading, so the action can find it without a
  // copy. An empty texture name stands for the main texture, as the empty colour name does for the
  // main colour.
  red->setMainTexture(other);
  LoadWith(R"({"$type": "Ludomat.Actions.GetMaterialTexture", "namedTexture": "", "storedTexture": {"$var": "t"},
               "getFromSharedMaterial": true})",
           {red});
  Frames(1);
  EXPECT_EQ(Machine().GetFsmTexture("t")->Value, Ref<engine::Object>(other));
  EXPECT_EQ(Renderer()->sharedMaterial(), red) << "reading the shared material makes no copy";
}

TEST_F(MaterialActionsTest, RendererWithoutMaterialLogsAnErrorAndIsLeftAlone) {
  // The empty list leaves the renderer with no material at all, so both a property write and a
  // random assignment are tried without an element to act on.
  LoadWith(R"({"$type": "Ludomat.Actions.SetMaterialFloat", "floatName": "x", "floatValue": 1},
              {"$type": "Ludomat.Actions.SetRandomMaterial", "materials": [{"$var": "m"}]})",
           {});
  Frames(1);
  EXPECT_THAT(MachineMessagesOf("Object"), ::testing::Contains(::testing::HasSubstr("no material")));
  EXPECT_TRUE(Renderer()->sharedMaterials().empty());
}

TEST_F(MaterialActionsTest, SetMaterialAtEachIndexAndAtRandom) {
  // Slot 1 is written by the first action and slot 0 by the last; index 5 is ignored and must not
  // lengthen the list. A random choice from a single entry has one possible outcome, which keeps
  // the test repeatable.
  LoadWith(R"({"$type": "Ludomat.Actions.SetMaterial", "materialIndex": 1, "material": {"$var": "m"}},
              {"$type": "Ludomat.Actions.SetMaterial", "materialIndex": 5, "material": {"$var": "m"}},
              {"$type": "Ludomat.Actions.SetRandomMaterial", "materials": [{"$var": "m"}]})",
           {red, red});
  Machine().GetFsmMaterial("m")->Value = blue;
  Frames(1);
  const auto all = Renderer()->sharedMaterials();
  ASSERT_EQ(all.size(), 2u) << "an index past the end does nothing";
  EXPECT_EQ(all[0], blue) << "the random pick of one";
  EXPECT_EQ(all[1], blue);
  EXPECT_EQ(Renderer()->material(), blue) << "an assigned material is the renderer's own: no copy";
}

TEST_F(MaterialActionsTest, SetVisibilityTogglesAndRestoresOnExit) {
  // The recorder beside the action keeps the state open after the first frame. Without it the
  // state would finish at once, and the restore on exit would run before the hidden renderer could
  // be seen.
  LoadWith(R"({"$type": "Ludomat.Actions.SetVisibility", "toggle": true},
              {"$type": "Ludomat.Tests.RecordEvents"})",
           {red});
  Frames(1);
  EXPECT_FALSE(Renderer()->enabled()) << "a visible renderer toggles to hidden";
  Leave();
  EXPECT_TRUE(Renderer()->enabled()) << "reset on exit";

  Again();
  LoadWith(R"({"$type": "Ludomat.Actions.SetVisibility", "visible": false, "resetOnExit": false},
              {"$type": "Ludomat.Tests.RecordEvents"})",
           {red});
  Frames(1);
  Leave();
  // With resetOnExit off, the value written on entry outlives the state.
  EXPECT_FALSE(Renderer()->enabled());
}

TEST_F(MaterialActionsTest, ProceduralSettersFinishUnlessEveryFrame) {
  Load(R"({"$type": "Ludomat.Actions.SetProceduralFloat", "floatProperty": "x", "floatValue": 2},
          {"$type": "Ludomat.Actions.RebuildTextures", "everyFrame": true})");
  // The float setter is done after its entry, but the state finishes only when all of its actions
  // have, so the rebuilding action holds it for all three frames.
  Frames(3);
  EXPECT_EQ(ActiveState("Object"), "Test") << "the every-frame one keeps the state";
  Restart();
  InstallKitModulesWithTestActions();
  Load(R"({"$type": "Ludomat.Actions.SetProceduralVector3"}, {"$type": "Ludomat.Actions.SetProceduralColor"})");
  Frames(1);
  EXPECT_EQ(ActiveState("Object"), "Done");
}

}  // namespace
}  // namespace ludomat::testing
