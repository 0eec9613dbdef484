// Rendering types through the data loader: material files, a template with a renderer, a
// particle system and an animator, and the message of a broken material.

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/data/AssetStore.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Render.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Writes small JSON files to a temporary folder, loads them through an AssetStore and checks the
// materials and components that come out. Each test writes its files first, then creates the store
// and calls Load, and only afterwards looks assets up or instantiates a template. The destructor
// deletes the folder.
class RenderDataTest : public testing::EngineFixture {
 protected:
  RenderDataTest() {
    RegisterRender(engine().registry());
    static int counter = 0;
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for the tests within one process, so no test loads another's files.
    root_ = std::filesystem::temp_directory_path() /
            ("tintrail-render-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_ / "materials");
    std::filesystem::create_directories(root_ / "templates");
  }
  ~RenderDataTest() override { std::filesystem::remove_all(root_); }

  void Write(const std::string& relative, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. A stream creates no folders: `relative` must lie in one the constructor made.
    std::ofstream(root_ / relative) << text;
  }

  std::filesystem::path root_;
};

TEST_F(RenderDataTest, MaterialsAndRenderingComponentsLoadFromFiles) {
  // "color" fills a field of Material, while "_TintColor" is a named colour read back through
  // GetColor.
  Write("materials/Red.json", R"({ "color": [1, 0, 0, 1], "shader": "Standard", "_TintColor": [1, 1, 1, 0.5] })");
  Write("materials/Spark.json", R"({ "shader": "Additive" })");
  Write("templates/Block.json", R"({
    "name": "Block",
    "components": [
      { "type": "MeshFilter", "mesh": "Cube" },
      { "type": "MeshRenderer", "material": "@materials/Red" },
      { "type": "ParticleSystem", "main": { "startColor": [1, 0.5, 0, 1], "loop": false },
        "emission": { "rateOverTime": 0, "bursts": [ { "time": 0, "count": 20 } ] },
        "shape": { "radius": 0.5 }, "material": "@materials/Spark" },
      { "type": "Animator", "defaultState": "",
        "states": [ { "name": "Perfect", "length": 1.0, "loop": false,
                      "keys": [ { "time": 0, "scale": [1, 1, 1] }, { "time": 0.5, "scale": [1.3, 1.3, 1.3] } ],
                      "events": [ { "time": 1.0, "action": "HidePerfect" } ] } ] }
    ]
  })");
  AssetStore store(engine().registry(), root_);
  std::string error;
  ASSERT_TRUE(store.Load(error)) << error;

  auto* red = store.FindAsset<Material>("materials", "Red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->name(), "Red");
  EXPECT_EQ(red->color, Rgba(1, 0, 0, 1));
  EXPECT_EQ(red->GetColor("_TintColor"), Rgba(1, 1, 1, 0.5f));
  auto* spark = store.FindAsset<Material>("materials", "Spark");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->shader, MaterialShader::Additive);

  // Templates are found by folder and name in one text, assets by the two separately.
  GameObject* block = engine().Instantiate(*store.FindTemplate("templates/Block"));
  EXPECT_EQ(block->GetComponent<MeshFilter>()->mesh, PrimitiveType::Cube);
  EXPECT_EQ(block->GetComponent<MeshRenderer>()->sharedMaterial(), red);
  auto* ps = block->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps->sharedMaterial(), spark);
  EXPECT_FLOAT_EQ(ps->shape.radius, 0.5f);
  // The burst at time 0 fires within the first frame, and with a rate of 0 nothing adds to its 20.
  RunFrames(1);
  EXPECT_EQ(ps->particleCount(), 20u);
  EXPECT_EQ(ps->particles().front().color, Rgba(1, 0.5f, 0, 1));
  auto* animator = block->GetComponent<Animator>();
  ASSERT_EQ(animator->states.size(), 1u);
  animator->Play("Perfect");
  // 30 frames of 1/60 s bring the state to 0.5 s, the time of the key with scale 1.3.
  RunFrames(30);
  EXPECT_NEAR(block->transform()->localScale().x, 1.3f, 1e-3f);
}

TEST_F(RenderDataTest, ABrokenMaterialFailsTheLoadNamingFileAndKey) {
  Write("materials/Bad.json", R"({ "color": [1, 0, 0, 1], "_TintColor": "white" })");
  AssetStore store(engine().registry(), root_);
  std::string error;
  EXPECT_FALSE(store.Load(error));
  // The message is checked in pieces: the file, the key and the reason. Its full text may hold the
  // temporary path, which differs from run to run.
  EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("_TintColor"), std::string::npos) << error;
  EXPECT_NE(error.find("expected a list of 3 or 4 numbers, found a text"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
