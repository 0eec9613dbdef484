// A scene's ambient light and fog from data: the Environment component's settings become the
// engine's when it is enabled; broken settings fail the load naming file, object and field.

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/data/AssetStore.h"
#include "platform/render/Environment.h"
#include "platform/render/Render.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

class EnvironmentTest : public testing::EngineFixture {
 protected:
  EnvironmentTest() {
    RegisterRender(engine().registry());
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("tintrail-environment-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_ / "templates");
  }
  ~EnvironmentTest() override { std::filesystem::remove_all(root_); }

  // Loads templates/Sky.json with `settings` as its Environment's settings; the load's error.
  std::string Load(const std::string& settings) {
    std::ofstream(root_ / "templates/Sky.json")
        << R"({ "name": "Sky", "components": [{ "type": "Environment", "settings": )" << settings << " }] }";
    store_ = std::make_unique<AssetStore>(engine().registry(), root_);
    std::string error;
    store_->Load(error);
    return error;
  }

  std::filesystem::path root_;
  std::unique_ptr<AssetStore> store_;
};

TEST_F(EnvironmentTest, TheSettingsOfTheDataBecomeTheEnginesWhenEnabled) {
  ASSERT_EQ(Load(R"({ "ambientMode": "SkyGround", "ambientSkyColor": [0.5, 0.5, 0.5, 1],
                      "ambientGroundColor": [0.1, 0.12, 0.2, 1], "ambientSkyFromBackground": true,
                      "fog": true, "fogFromBackground": true, "fogStartDistance": 60, "fogEndDistance": 190 })"),
            "");
  const RenderSettings before = RenderSettings::Current();
  EXPECT_EQ(before.ambientMode, AmbientMode::Flat);
  EXPECT_FALSE(before.fog);

  GameObject* sky = engine().Instantiate(*store_->FindTemplate("templates/Sky"));
  const RenderSettings& now = RenderSettings::Current();
  EXPECT_EQ(now.ambientMode, AmbientMode::SkyGround);
  EXPECT_EQ(now.ambientGroundColor, Rgba(0.1f, 0.12f, 0.2f, 1));
  EXPECT_TRUE(now.ambientSkyFromBackground);
  EXPECT_TRUE(now.fog);
  EXPECT_TRUE(now.fogFromBackground);
  EXPECT_FLOAT_EQ(now.fogStartDistance, 60.0f);
  EXPECT_FLOAT_EQ(now.fogEndDistance, 190.0f);
  // Fields the data leaves out keep the defaults.
  EXPECT_EQ(now.ambientLight, before.ambientLight);

  // Code may change them afterwards; enabling the object again puts the scene's back.
  RenderSettings::Current().fog = false;
  sky->SetActive(false);
  EXPECT_FALSE(RenderSettings::Current().fog);
  sky->SetActive(true);
  EXPECT_TRUE(RenderSettings::Current().fog);
}

TEST_F(EnvironmentTest, BrokenSettingsFailTheLoadNamingTheField) {
  struct Case {
    const char* settings;
    const char* message;
  };
  const Case cases[] = {
      {R"({ "ambientMode": "Hemisphere" })", "ambientMode"},
      {R"({ "ambientGroundColor": [0.1, 0.1, 2, 1] })", "ambientGroundColor"},
      {R"({ "fogFromBackground": 1 })", "fogFromBackground"},
      {R"({ "fogStartDistance": 80, "fogEndDistance": 60 })", "must lie beyond fogStartDistance 80"},
  };
  for (const Case& c : cases) {
    const std::string error = Load(c.settings);
    EXPECT_NE(error.find("Sky.json"), std::string::npos) << c.settings << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.settings << ": " << error;
  }
}

}  // namespace
}  // namespace platform
