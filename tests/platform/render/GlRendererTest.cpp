// The GL backend on an offscreen context: frames read back pixel by pixel. Skipped, with the
// reason, only where no GL 3.3 context can be made.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <gtest/gtest.h>

#include "platform/input/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Mesa's drivers keep a few allocations past the end of the process, some made while
// compiling shader variants on first draw (a bare SDL + EGL program shows them too). The
// leak checker looks away while a GL test runs; the headless tests check the engine's own
// allocations, and the engine of a GL test is still checked as it is torn down.
class DriverAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#endif
};

struct Pixel {
  int r, g, b, a;
};

class GlRendererTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    std::string error;
    context_ = OffscreenContext::Create(kWidth, kHeight, &error);
    if (!context_) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    renderer_ = GlRenderer::Create(&error);
    ASSERT_NE(renderer_, nullptr) << error;
    RegisterRender(engine().registry());
    Screen::SetSize(kWidth, kHeight);
    RenderSystem::Of(engine()).SetBackend(renderer_.get());
  }

  void TearDown() override {
    if (renderer_) RenderSystem::Of(engine()).SetBackend(nullptr);
    renderer_.reset();
  }

  Camera* MakeCamera(const Vec3& position, const Rgba& background) {
    GameObject* o = Create("Main Camera");
    o->SetTag("MainCamera");
    o->transform()->SetPosition(position);
    auto* camera = o->AddComponent<Camera>();
    camera->backgroundColor = background;
    return camera;
  }

  MeshRenderer* MakeMesh(PrimitiveType type, const Vec3& position, Material* material) {
    GameObject* o = Create("Mesh");
    o->transform()->SetPosition(position);
    o->AddComponent<MeshFilter>()->mesh = type;
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(material);
    return r;
  }

  // The pixel at x, y (pixels, origin bottom-left) of the last frame.
  Pixel At(int x, int y) {
    const std::vector<std::uint8_t> p = renderer_->ReadPixels(x, y, 1, 1);
    return {p[0], p[1], p[2], p[3]};
  }

  static void ExpectColor(const Pixel& p, const Rgba& c, int tolerance = 2) {
    EXPECT_NEAR(p.r, c.r * 255.0f, tolerance);
    EXPECT_NEAR(p.g, c.g * 255.0f, tolerance);
    EXPECT_NEAR(p.b, c.b * 255.0f, tolerance);
  }

  const RenderStats& stats() { return RenderSystem::Of(engine()).stats(); }

  DriverAllocations driver_;
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(GlRendererTest, ASimpleSceneIsDrawnAndTheCornerShowsTheBackground) {
  const Rgba background(0.1f, 0.2f, 0.4f, 1);
  MakeCamera({0, 1, -8}, background);
  GameObject* sun = Create("Sun");
  sun->transform()->SetRotation(Euler(50, -30, 0));
  sun->AddComponent<Light>();
  Material red("Red", MaterialShader::Standard, Rgba(1, 0, 0, 1));
  Material green("Green", MaterialShader::Standard, Rgba(0, 1, 0, 1));
  MakeMesh(PrimitiveType::Cube, {0, 1, 0}, &red);
  MakeMesh(PrimitiveType::Cube, {-1.5f, 1, 0}, &green);
  MakeMesh(PrimitiveType::Cube, {1.5f, 1, 0}, &green);
  MakeMesh(PrimitiveType::Plane, {0, 0, 0}, &green);
  RunFrames(1);

  ExpectColor(At(0, 0), background, 1);
  ExpectColor(At(kWidth - 1, kHeight - 1), background, 1);
  const Pixel centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 60);  // the red cube, lit
  EXPECT_LT(centre.g, 10);
  EXPECT_LT(centre.b, 10);
  // Left of it a green cube.
  const Vec3 left = Camera::main()->WorldToScreenPoint({-1.5f, 1, -0.5f});
  const Pixel green1 = At(static_cast<int>(left.x), static_cast<int>(left.y));
  EXPECT_GT(green1.g, 60);
  EXPECT_LT(green1.r, 10);

  // Not blank: many pixels differ from the background.
  const std::vector<std::uint8_t> all = renderer_->ReadPixels(0, 0, kWidth, kHeight);
  int drawn = 0;
  for (std::size_t i = 0; i < all.size(); i += 4)
    if (std::abs(all[i] - 26) + std::abs(all[i + 1] - 51) + std::abs(all[i + 2] - 102) > 6) ++drawn;
  EXPECT_GT(drawn, kWidth * kHeight / 20);
  EXPECT_EQ(stats().cameras, 1);
  EXPECT_EQ(stats().meshInstances, 4);
  EXPECT_EQ(stats().meshBatches, 2);  // cubes, plane
}

TEST_F(GlRendererTest, LightingFollowsTheLightDirectionAndAmbient) {
  MakeCamera({0, 0, -5}, Rgba::Black());
  GameObject* sun = Create("Sun");
  auto* light = sun->AddComponent<Light>();
  Material white("White", MaterialShader::Standard, Rgba::White());
  MakeMesh(PrimitiveType::Quad, {0, 0, 0}, &white);  // faces -z, towards the camera
  RenderSettings::Current().ambientLight = Rgba(0.2f, 0.2f, 0.2f, 1);

  sun->transform()->SetForward({0, 0, 1});  // shining onto the quad's face
  RunFrames(1);
  ExpectColor(At(kWidth / 2, kHeight / 2), Rgba(1, 1, 1, 1), 2);

  sun->transform()->SetForward({0, 0, -1});  // from behind: ambient only
  RunFrames(1);
  ExpectColor(At(kWidth / 2, kHeight / 2), Rgba(0.2f, 0.2f, 0.2f, 1), 2);

  light->intensity = 0.5f;
  sun->transform()->SetForward({0, 0, 1});
  RunFrames(1);
  ExpectColor(At(kWidth / 2, kHeight / 2), Rgba(0.7f, 0.7f, 0.7f, 1), 2);
}

// Sky above, ground below: with no light a box's top takes the sky colour, its sides the
// mean of sky and ground; with the sun as the game's scene sets it, its top, front and side
// read as three tones and none is dark.
TEST_F(GlRendererTest, SkyGroundAmbientGivesTheFacesOfABoxTheirOwnTones) {
  Camera* camera = MakeCamera({3, 3, -5}, Rgba(0.9f, 0.63f, 0.7f, 1));
  camera->transform()->LookAt({0, 0, 0}, {0, 1, 0});
  Material grey("Grey", MaterialShader::Standard, Rgba(0.8f, 0.8f, 0.8f, 1));
  MakeMesh(PrimitiveType::Cube, {0, 0, 0}, &grey);
  RenderSettings& s = RenderSettings::Current();
  s.ambientMode = AmbientMode::SkyGround;
  s.ambientSkyFromBackground = true;
  s.ambientSkyColor = Rgba(0.5f, 0.5f, 0.5f, 1);
  s.ambientGroundColor = Rgba(0.13f, 0.15f, 0.2f, 1);
  auto pixelOf = [&](const Vec3& world) {
    const Vec3 p = camera->WorldToScreenPoint(world);
    return At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const Vec3 top(0, 0.5f, 0), front(0, 0, -0.5f), side(0.5f, 0, 0);
  RunFrames(1);
  ExpectColor(pixelOf(top), Rgba(0.8f * 0.45f, 0.8f * 0.315f, 0.8f * 0.35f, 1), 2);
  const Rgba mean(0.8f * (0.45f + 0.13f) / 2, 0.8f * (0.315f + 0.15f) / 2, 0.8f * (0.35f + 0.2f) / 2, 1);
  ExpectColor(pixelOf(front), mean, 2);
  ExpectColor(pixelOf(side), mean, 2);

  GameObject* sun = Create("Sun");
  sun->transform()->SetRotation(Euler(50, -30, 0));
  sun->AddComponent<Light>()->intensity = 0.6f;
  RunFrames(1);
  auto grey8 = [](const Pixel& p) { return (p.r + p.g + p.b) / 3; };
  const int t = grey8(pixelOf(top)), f = grey8(pixelOf(front)), d = grey8(pixelOf(side));
  EXPECT_GT(t, f + 20) << t << " " << f << " " << d;
  EXPECT_GT(f, d + 20) << t << " " << f << " " << d;
  EXPECT_GT(d, 60) << t << " " << f << " " << d;
  EXPECT_LT(t, 250) << t << " " << f << " " << d;
}

// Fog from the background: a surface beyond the fog's end is the camera's background
// colour, one halfway through the fog is half way to it, also in the middle of a quad
// whose corners lie far beyond the fog's end.
TEST_F(GlRendererTest, FogFadesSurfacesIntoTheCamerasBackground) {
  const Rgba sky(0.6f, 0.8f, 0.7f, 1);
  MakeCamera({0, 0, 0}, sky);
  Material white("White", MaterialShader::Unlit, Rgba::White());
  GameObject* far = MakeMesh(PrimitiveType::Quad, {0, 0, 30}, &white)->gameObject();
  far->transform()->SetLocalScale({40, 40, 1});
  RenderSettings& s = RenderSettings::Current();
  s.fog = true;
  s.fogFromBackground = true;
  s.fogColor = Rgba(1, 0, 0, 1);  // unused
  s.fogStartDistance = 10;
  s.fogEndDistance = 20;
  RunFrames(1);
  ExpectColor(At(kWidth / 2, kHeight / 2), sky, 2);
  far->transform()->SetPosition({0, 0, 15});
  RunFrames(1);
  ExpectColor(At(kWidth / 2, kHeight / 2), Rgba(0.8f, 0.9f, 0.85f, 1), 2);
  // The fog goes by depth ahead of the camera: near the screen's edge, farther off but at
  // the same depth, the quad is fogged alike.
  ExpectColor(At(10, kHeight / 2), Rgba(0.8f, 0.9f, 0.85f, 1), 2);
  far->transform()->SetPosition({0, 0, 5});
  RunFrames(1);
  ExpectColor(At(kWidth / 2, kHeight / 2), Rgba::White(), 2);
}

TEST_F(GlRendererTest, BackFacesAreCulledWithTheEnginesWinding) {
  Camera* camera = MakeCamera({0, 0, -5}, Rgba::Black());
  Material unlit("Flat", MaterialShader::Unlit, Rgba(1, 1, 0, 1));
  MakeMesh(PrimitiveType::Quad, {0, 0, 0}, &unlit);
  RunFrames(1);
  ExpectColor(At(kWidth / 2, kHeight / 2), Rgba(1, 1, 0, 1));
  // Seen from behind (+z side, looking back along -z) the quad is culled.
  camera->transform()->SetPosition({0, 0, 5});
  camera->transform()->SetRotation(Euler(0, 180, 0));
  RunFrames(1);
  ExpectColor(At(kWidth / 2, kHeight / 2), Rgba::Black());
}

TEST_F(GlRendererTest, TransparentAndAdditiveBlendOverWhatIsBehind) {
  MakeCamera({0, 0, -5}, Rgba::Black());
  Material blue("Blue", MaterialShader::Unlit, Rgba(0, 0, 1, 1));
  Material glass("Glass", MaterialShader::Transparent, Rgba(1, 0, 0, 0.5f));
  RenderSettings::Current().ambientLight = Rgba(1, 1, 1, 1);  // lit glass at full colour
  MakeMesh(PrimitiveType::Quad, {0, 0, 1}, &blue);
  MakeMesh(PrimitiveType::Quad, {0, 0, 0}, &glass);
  RunFrames(1);
  ExpectColor(At(kWidth / 2, kHeight / 2), Rgba(0.5f, 0, 0.5f, 1), 2);
}

TEST_F(GlRendererTest, ManyCubesOfThreeMaterialsTakeAHandfulOfDrawCalls) {
  MakeCamera({0, 5, -100}, Rgba::Black());
  Create("Sun")->AddComponent<Light>();
  Material a("A", MaterialShader::Standard, Rgba(1, 0, 0, 1));
  Material b("B", MaterialShader::Standard, Rgba(0, 1, 0, 1));
  Material c("C", MaterialShader::Unlit, Rgba(0, 0, 1, 1));
  Material* materials[] = {&a, &b, &c};
  for (int i = 0; i < 5000; ++i)
    MakeMesh(PrimitiveType::Cube, {static_cast<float>(i % 50) - 25, static_cast<float>(i / 50 % 10), static_cast<float>(i / 500) * 2},
             materials[i % 3]);
  RunFrames(1);
  EXPECT_EQ(stats().meshInstances, 5000);
  EXPECT_LE(stats().drawCalls, 6);
  EXPECT_GE(stats().drawCalls, 2);  // Standard and Unlit cubes
}

TEST_F(GlRendererTest, TheUiPassDrawsARectWhereItsPixelsSay) {
  MakeCamera({0, 0, -5}, Rgba::Black());
  Bitmap checker;
  checker.width = 2;
  checker.height = 1;
  checker.rgba = {0, 255, 0, 255, 255, 255, 255, 0};  // green, then transparent
  RenderSystem::Of(engine()).AddUiPainter([&checker](DrawList2D& list) {
    list.AddRect({100, 200}, {200, 300}, Rgba(1, 0, 0, 1));
    list.AddRect({300, 600}, {400, 700}, Rgba(1, 1, 1, 0.5f));
    list.AddRect({0, 800}, {200, 900}, Rgba::White(), &checker);
  });
  RunFrames(1);
  ExpectColor(At(150, 250), Rgba(1, 0, 0, 1));
  ExpectColor(At(100, 200), Rgba(1, 0, 0, 1));   // the corner pixel is inside
  ExpectColor(At(99, 250), Rgba::Black());       // just left of it
  ExpectColor(At(150, 300), Rgba::Black());      // just above it
  ExpectColor(At(350, 650), Rgba(0.5f, 0.5f, 0.5f, 1), 2);
  ExpectColor(At(20, 850), Rgba(0, 1, 0, 1), 2);  // left half of the bitmap
  ExpectColor(At(180, 850), Rgba::Black(), 2);   // right half: transparent
  EXPECT_EQ(stats().uiTriangles, 6);
  EXPECT_EQ(renderer_->cachedTextureCount(), 1u);

  // A new version of the bitmap is uploaded again.
  checker.rgba = {0, 0, 255, 255, 0, 0, 255, 255};
  ++checker.version;
  RunFrames(1);
  ExpectColor(At(20, 850), Rgba(0, 0, 1, 1), 2);
}

TEST_F(GlRendererTest, WithNoCameraOnlyTheUiIsDrawnOverBlack) {
  RenderSystem::Of(engine()).ui().AddRect({0, 0}, {10, 10}, Rgba(0, 1, 0, 1));
  RunFrames(1);  // the list was cleared at the frame start: nothing but black
  ExpectColor(At(5, 5), Rgba::Black());
  EXPECT_EQ(stats().cameras, 0);
}

TEST_F(GlRendererTest, AScreenshotIsWrittenAsAPng) {
  MakeCamera({0, 0, -5}, Rgba(1, 0.5f, 0, 1));
  RunFrames(1);
  const auto path = std::filesystem::temp_directory_path() / ("tintrail-render-" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(renderer_->SaveScreenshot(path.string(), kWidth, kHeight, &error)) << error;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char header[8] = {};
  EXPECT_EQ(std::fread(header, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  EXPECT_EQ(header[3], 'G');
  std::filesystem::remove(path);

  EXPECT_FALSE(renderer_->SaveScreenshot("/nonexistent-dir/shot.png", kWidth, kHeight, &error));
  EXPECT_EQ(error, "the folder it would go in does not exist");
  EXPECT_FALSE(renderer_->SaveScreenshot("/dev/full", kWidth, kHeight, &error));
  EXPECT_EQ(error, "the disk is full");
}

TEST_F(GlRendererTest, ParticlesAreDrawnWithTheirShaderBuiltAtTheFirstDraw) {
  MakeCamera({0, 0, -5}, Rgba::Black());
  GameObject* o = Create("Sparks");
  auto* sparks = o->AddComponent<ParticleSystem>();
  sparks->main.startSpeed = 0.0f;
  sparks->main.startSize = 3.0f;
  sparks->main.startColor = Rgba(1, 0, 0, 1);
  sparks->emission.enabled = false;
  sparks->shape.enabled = false;
  sparks->Emit(1);
  RunFrames(1);
  EXPECT_EQ(stats().particles, 1);
  const Pixel centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 150) << "a red spot in the middle";
  EXPECT_LT(centre.g, 10);
}

// A renderer whose programs come from a cache file in a temporary folder.
class GlRendererCacheTest : public GlRendererTest {
 protected:
  void SetUp() override {
    GlRendererTest::SetUp();
    if (IsSkipped()) return;
    folder_ = std::filesystem::temp_directory_path() / ("tintrail-programs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    file_ = folder_ / "cache" / "gl-programs.bin";
  }
  void TearDown() override {
    GlRendererTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // Draws a lit cube and a UI rect with `renderer`; returns the frame's pixels.
  std::vector<std::uint8_t> DrawWith(GlRenderer& renderer) {
    RenderSystem::Of(engine()).SetBackend(&renderer);
    RunFrames(1);
    RenderSystem::Of(engine()).SetBackend(renderer_.get());
    return renderer.ReadPixels(0, 0, kWidth, kHeight);
  }
  void MakeScene() {
    MakeCamera({0, 1, -6}, Rgba(0.2f, 0.3f, 0.5f, 1));
    Create("Sun")->AddComponent<Light>();
    MakeMesh(PrimitiveType::Cube, {0, 1, 0}, &red_);
    RenderSystem::Of(engine()).AddUiPainter([](DrawList2D& list) { list.AddRect({10, 10}, {60, 60}, Rgba(0, 1, 0, 1)); });
  }
  std::filesystem::path folder_;
  std::filesystem::path file_;
  Material red_{"Red", MaterialShader::Standard, Rgba(1, 0, 0, 1)};
};

TEST_F(GlRendererCacheTest, ProgramsKeptForTheNextStartDrawTheSameFrame) {
  MakeScene();
  const std::vector<std::uint8_t> compiled = DrawWith(*renderer_);
  std::string error;
  auto first = GlRenderer::Create(&error, file_);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(first->programsFromCache(), 0u);
  EXPECT_FALSE(std::filesystem::exists(file_)) << "creating only reads the cache";
  ASSERT_TRUE(first->SaveProgramCache(&error)) << error;
  if (!std::filesystem::exists(file_)) GTEST_SKIP() << "this driver keeps no program binaries";

  auto second = GlRenderer::Create(&error, file_);
  ASSERT_NE(second, nullptr) << error;
  EXPECT_EQ(second->programsFromCache(), 2u) << "the mesh and UI programs";
  EXPECT_TRUE(DrawWith(*second) == compiled) << "the frame differs";
  second.reset();

  // A damaged cache is passed over and written anew.
  for (const std::string& damage : {std::string("tintrail gl programs 1\nanother driver\n"), std::string(5000, '\xff'),
                                    std::string("tintrail gl programs 1\n")}) {
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << damage;
    auto damaged = GlRenderer::Create(&error, file_);
    ASSERT_NE(damaged, nullptr) << error;
    EXPECT_EQ(damaged->programsFromCache(), 0u);
    EXPECT_TRUE(DrawWith(*damaged) == compiled);
    ASSERT_TRUE(damaged->SaveProgramCache(&error)) << error;
    damaged.reset();
    EXPECT_EQ(GlRenderer::Create(&error, file_)->programsFromCache(), 2u);
  }
  // Binaries the driver refuses are compiled from source again.
  std::string text;
  {
    std::ifstream in(file_, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (std::size_t i = text.size() / 2; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ 0x5a);
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << text;
  auto refused = GlRenderer::Create(&error, file_);
  ASSERT_NE(refused, nullptr) << error;
  EXPECT_TRUE(DrawWith(*refused) == compiled);
}

TEST(GlRendererWithoutContextTest, CreateExplainsWhyItCannot) {
  std::string error;
  EXPECT_EQ(GlRenderer::Create(&error), nullptr);
  EXPECT_EQ(error, "no current GL context (create one first, e.g. an OffscreenContext)");
}

TEST(OffscreenContextTest, ABadSizeIsRefused) {
  std::string error;
  EXPECT_EQ(OffscreenContext::Create(0, 10, &error), nullptr);
  EXPECT_EQ(error, "an offscreen target must be 1..8192 pixels each way, not 0 x 10");
}

}  // namespace
}  // namespace platform
