// RenderSystem headless: nothing drawn without a backend; the frame it builds batches,
// sorts, culls and orders cameras as the GL side expects.

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Keeps the frames it is given.
class RecordingBackend : public RenderBackend {
 public:
  // Only counts are copied out, so nothing of the frame is held after the call. The 42 is a marker
  // that a test looks for in the system's stats, to show that what the backend writes there gets
  // through.
  void Draw(const RenderFrame& frame, RenderStats& stats) override {
    ++frames;
    cameras = frame.cameras.size();
    instances = frame.instances.size();
    uiBatches = frame.ui ? frame.ui->batches.size() : 0;
    stats.drawCalls = 42;
  }
  int frames = 0;
  std::size_t cameras = 0;
  std::size_t instances = 0;
  std::size_t uiBatches = 0;
};

class RenderSystemTest : public testing::EngineFixture {
 protected:
  // The tests' numbers rest on this camera: it stands at z = -10 and looks along +z, so an object
  // at {0, 0, z} is z + 10 in front of it.
  RenderSystemTest() {
    RegisterRender(engine().registry());
    camera = Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 0, -10});
    camera->AddComponent<Camera>();
  }

  RenderSystem& system() { return RenderSystem::Of(engine()); }

  // The renderer keeps the caller's Material rather than a copy, so renderers made with one
  // pointer share it.
  MeshRenderer* MakeMesh(PrimitiveType type, const Vec3& position, Material* material) {
    GameObject* o = Create("Mesh");
    o->transform()->SetPosition(position);
    o->AddComponent<MeshFilter>()->mesh = type;
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(material);
    return r;
  }

  GameObject* camera = nullptr;
};

TEST_F(RenderSystemTest, HeadlessFramesDrawNothingAndStatsStayZero) {
  Material red("Red");
  MakeMesh(PrimitiveType::Cube, {0, 0, 0}, &red);
  RunFrames(3);
  EXPECT_EQ(system().backend(), nullptr);
  EXPECT_EQ(system().stats().drawCalls, 0);
}

TEST_F(RenderSystemTest, ABackendGetsOneFrameAtEachFrameEndWithTheUiPainted) {
  RecordingBackend backend;
  system().SetBackend(&backend);
  int painted = 0;
  // The returned handle is what RemoveUiPainter needs later. The single rectangle yields the
  // single UI batch expected below.
  const auto painter = system().AddUiPainter([&painted](DrawList2D& list) {
    ++painted;
    list.AddRect({0, 0}, {10, 10}, Rgba(1, 0, 0, 1));
  });
  RunFrames(2);
  EXPECT_EQ(backend.frames, 2);
  EXPECT_EQ(painted, 2);
  EXPECT_EQ(backend.cameras, 1u);
  EXPECT_EQ(backend.uiBatches, 1u);  // the list starts empty each frame
  EXPECT_EQ(system().stats().drawCalls, 42);
  system().RemoveUiPainter(painter);
  RunFrames(1);
  EXPECT_EQ(painted, 2);
  EXPECT_EQ(backend.uiBatches, 0u);
  // `backend` lives on this test's stack and the engine in the fixture outlives it, so the pointer
  // is taken back before the test returns.
  system().SetBackend(nullptr);
}

TEST_F(RenderSystemTest, OpaqueRenderersBatchByMeshAndShaderWithColoursPerInstance) {
  Material red("Red", MaterialShader::Standard, Rgba(1, 0, 0, 1));
  Material green("Green", MaterialShader::Standard, Rgba(0, 1, 0, 1));
  Material flat("Flat", MaterialShader::Unlit, Rgba(0, 0, 1, 1));
  for (int i = 0; i < 30; ++i) {
    // Cubes are i = 0 to 19: 14 Standard and 6 Unlit. Spheres are the other ten: 6 Standard and 4
    // Unlit. Red and green share batches because the colour travels with the instance, so two
    // meshes times two shaders give 4 batches.
    Material* m = i % 3 == 0 ? &red : i % 3 == 1 ? &green : &flat;
    MakeMesh(i < 20 ? PrimitiveType::Cube : PrimitiveType::Sphere, {static_cast<float>(i % 6) - 3, 0, 0}, m);
  }
  RenderFrame frame;
  system().BuildFrame(frame);
  ASSERT_EQ(frame.cameras.size(), 1u);
  const CameraPass& pass = frame.cameras[0];
  // Cube x {Standard, Unlit}, Sphere x {Standard, Unlit}.
  ASSERT_EQ(pass.opaque.size(), 4u);
  std::uint32_t total = 0;
  for (const MeshBatch& b : pass.opaque) {
    total += b.instanceCount;
    // A batch owns no instances; it names a range in the frame's shared instance list.
    for (std::uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
      const Rgba c = frame.instances[i].color;
      if (b.shader == MaterialShader::Unlit) EXPECT_EQ(c, Rgba(0, 0, 1, 1));
      else EXPECT_TRUE(c == Rgba(1, 0, 0, 1) || c == Rgba(0, 1, 0, 1));
    }
  }
  EXPECT_EQ(total, 30u);
  EXPECT_TRUE(pass.transparent.empty());
}

// Opaque batches go nearest first, and so do the instances inside each: a wide plane far
// below (water) goes after the blocks in front of the camera, whatever the creation order.
TEST_F(RenderSystemTest, OpaqueBatchesAndTheirInstancesGoNearestFirst) {
  Material m("M");
  // Created first and centred at z = 0, the plane would lead if creation order or depth along the
  // view decided. It lies 80 below the camera, though, while the farthest cube is 40 away.
  MakeMesh(PrimitiveType::Plane, {0, -80, 0}, &m)->transform()->SetLocalScale({160, 1, 320});
  for (float z : {30.0f, 5.0f, 12.0f}) MakeMesh(PrimitiveType::Cube, {0, 0, z}, &m);
  MakeMesh(PrimitiveType::Sphere, {0, 0, 20}, &m);
  RenderFrame frame;
  system().BuildFrame(frame);
  const CameraPass& pass = frame.cameras[0];
  ASSERT_EQ(pass.opaque.size(), 3u);
  // A batch is placed by its nearest instance: the cubes begin 15 from the camera and the sphere
  // is 30 away, so the cubes go first even though one of them, at 40, is behind the sphere.
  EXPECT_EQ(pass.opaque[0].mesh, Mesh::Builtin(PrimitiveType::Cube).get());
  EXPECT_EQ(pass.opaque[1].mesh, Mesh::Builtin(PrimitiveType::Sphere).get());
  EXPECT_EQ(pass.opaque[2].mesh, Mesh::Builtin(PrimitiveType::Plane).get());
  std::vector<float> cubes;
  for (std::uint32_t i = 0; i < pass.opaque[0].instanceCount; ++i)
    cubes.push_back(frame.instances[pass.opaque[0].firstInstance + i].model[3].z);
  EXPECT_EQ(cubes, (std::vector<float>{5, 12, 30}));
}

TEST_F(RenderSystemTest, TransparentRenderersAreSortedBackToFront) {
  Material glass("Glass", MaterialShader::Transparent, Rgba(1, 1, 1, 0.5f));
  // The depths are created out of order so that the result must come from sorting. Blending needs
  // the far surfaces drawn before the near ones.
  for (float z : {5.0f, 20.0f, 0.0f, 12.0f}) MakeMesh(PrimitiveType::Cube, {0, 0, z}, &glass);
  RenderFrame frame;
  system().BuildFrame(frame);
  const CameraPass& pass = frame.cameras[0];
  EXPECT_TRUE(pass.opaque.empty());
  std::vector<float> order;
  // Instances are read in draw order, batch by batch, so the check holds however the sorted list
  // is split into batches.
  for (const MeshBatch& b : pass.transparent)
    for (std::uint32_t i = 0; i < b.instanceCount; ++i) order.push_back(frame.instances[b.firstInstance + i].model[3].z);
  EXPECT_EQ(order, (std::vector<float>{20, 12, 5, 0}));
  EXPECT_EQ(pass.transparent.size(), 1u);  // neighbours of one batch merge
}

TEST_F(RenderSystemTest, RenderersOutsideTheViewAreCulled) {
  Material m("M");
  MakeMesh(PrimitiveType::Cube, {0, 0, 10}, &m);
  MakeMesh(PrimitiveType::Cube, {0, 0, -20}, &m);   // behind the camera
  MakeMesh(PrimitiveType::Cube, {100, 0, 10}, &m);  // far to the side
  MakeMesh(PrimitiveType::Cube, {0, 0, 2000}, &m);  // past the far plane
  RenderFrame frame;
  system().BuildFrame(frame);
  // Culled renderers leave no instance behind; they appear only in the `culled` count.
  EXPECT_EQ(frame.instances.size(), 1u);
  EXPECT_EQ(frame.culled, 3);
}

// Beyond the fog's end a mesh is left out only where drawing it would change no pixel: its
// fog colour is the colour the pass clears to, or it is Additive (it adds black).
TEST_F(RenderSystemTest, MeshesWhollyPastTheFogsEndAreLeftOutWhereTheyWouldShowAsTheSky) {
  Camera* main = camera->GetComponent<Camera>();
  main->backgroundColor = Rgba(0.4f, 0.7f, 0.9f, 1);
  RenderSettings& s = RenderSettings::Current();
  s.fogStartDistance = 20;
  s.fogEndDistance = 50;
  Material opaque("Opaque");
  Material additive("Glow");
  additive.shader = MaterialShader::Additive;
  // Depths from the camera at z = -10: the unit cube's bounding sphere reaches 0.87 nearer.
  MakeMesh(PrimitiveType::Cube, {0, 0, 30}, &opaque);     // depth 40: in the fog
  MakeMesh(PrimitiveType::Cube, {0, 0, 40.5f}, &opaque);  // depth 50.5: its near side is before the end
  MakeMesh(PrimitiveType::Cube, {0, 0, 45}, &opaque);     // depth 55: wholly past the end
  MakeMesh(PrimitiveType::Cube, {0, 0, 46}, &additive);   // depth 56: wholly past the end

  struct Case {
    const char* what;
    bool fog, fogFromBackground;
    Rgba fogColor;
    std::size_t drawn;
  };
  const Case cases[] = {
      {"no fog: all drawn", false, true, Rgba(0.5f, 0.5f, 0.5f, 1), 4},
      {"fog from the background: the two past the end left out", true, true, Rgba(0.5f, 0.5f, 0.5f, 1), 2},
      {"a fog colour of its own: the far cube shows in it, the glow adds nothing", true, false,
       Rgba(0.5f, 0.5f, 0.5f, 1), 3},
      {"a fog colour that is the background's", true, false, Rgba(0.4f, 0.7f, 0.9f, 1), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.fog = c.fog;
    s.fogFromBackground = c.fogFromBackground;
    s.fogColor = c.fogColor;
    RenderFrame frame;
    system().BuildFrame(frame);
    EXPECT_EQ(frame.instances.size(), c.drawn);
    EXPECT_EQ(frame.culled, static_cast<int>(4 - c.drawn));
  }
  // A second camera draws over the first without clearing: what it leaves out there would
  // have shown as fog over the first camera's picture, so it keeps its far opaque meshes.
  s.fog = true;
  s.fogFromBackground = true;
  GameObject* overlay = Create("Overlay");
  overlay->transform()->SetPosition({0, 0, -10});
  overlay->AddComponent<Camera>()->depth = 1;
  RenderFrame frame;
  system().BuildFrame(frame);
  ASSERT_EQ(frame.cameras.size(), 2u);
  EXPECT_EQ(frame.instances.size(), 2u + 3u);
}

TEST_F(RenderSystemTest, CamerasRenderInDepthOrderAndOnlyTheFirstClearsColour) {
  GameObject* overlay = Create("Overlay");
  auto* second = overlay->AddComponent<Camera>();
  second->depth = 1;
  second->backgroundColor = Rgba(1, 0, 1, 1);
  // The main camera was created first but now has the higher depth, so the overlay with depth 1
  // renders before it and supplies the background that is cleared to.
  camera->GetComponent<Camera>()->depth = 3;
  RenderFrame frame;
  system().BuildFrame(frame);
  ASSERT_EQ(frame.cameras.size(), 2u);
  EXPECT_EQ(frame.cameras[0].background, Rgba(1, 0, 1, 1));
  EXPECT_TRUE(frame.cameras[0].clearColor);
  // A second colour clear would wipe out what the first camera drew.
  EXPECT_FALSE(frame.cameras[1].clearColor);
}

TEST_F(RenderSystemTest, TheFirstLightAndTheSettingsReachTheFrame) {
  GameObject* sun = Create("Sun");
  // A light shines along its object's forward axis, +z when unrotated; 90 degrees about x turns
  // that to -y.
  sun->transform()->SetRotation(Euler(90, 0, 0));  // shining straight down
  auto* light = sun->AddComponent<Light>();
  light->color = Rgba(1, 0.5f, 0.5f, 1);
  light->intensity = 2;
  Create("Moon")->AddComponent<Light>()->color = Rgba(0, 0, 1, 1);
  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogColor = Rgba(0.1f, 0.2f, 0.3f, 1);
  RenderFrame frame;
  system().BuildFrame(frame);
  EXPECT_TRUE(frame.light.present);
  EXPECT_NEAR(frame.light.direction.y, -1.0f, 1e-5f);
  // The colour is multiplied by the intensity, (1, 0.5, 0.5) * 2 = (2, 1, 1), with no clamp at 1
  // and alpha left alone. The blue of the second light plays no part.
  EXPECT_EQ(frame.light.color, Rgba(2, 1, 1, 1));
  EXPECT_TRUE(frame.fog);
  EXPECT_EQ(frame.cameras.at(0).fogColor, Rgba(0.1f, 0.2f, 0.3f, 1));
  // Current() gives the system's own settings object, so the writes above needed no further step
  // to reach BuildFrame.
  EXPECT_EQ(&RenderSettings::Current(), &system().settings());
}

// Each camera's pass carries the ambient and fog colours it draws with: the settings' own,
// or taken from that camera's background.
TEST_F(RenderSystemTest, AmbientAndFogColoursFollowEachCamerasBackgroundWhenAsked) {
  Camera* main = camera->GetComponent<Camera>();
  main->backgroundColor = Rgba(0.8f, 0.6f, 0.4f, 1);
  auto* second = Create("Part Camera")->AddComponent<Camera>();
  // The main camera keeps its default depth, which sorts below 1, so it is cameras[0] in the
  // checks and this one is cameras[1].
  second->depth = 1;
  second->backgroundColor = Rgba(0.2f, 0.4f, 1.0f, 1);
  RenderSettings& s = RenderSettings::Current();
  s.ambientLight = Rgba(0.3f, 0.3f, 0.3f, 1);
  s.fogColor = Rgba(0.5f, 0.5f, 0.5f, 1);
  s.ambientSkyColor = Rgba(0.5f, 0.5f, 0.5f, 1);
  s.ambientGroundColor = Rgba(0.1f, 0.1f, 0.2f, 1);

  struct Case {
    AmbientMode mode;
    bool skyFromBackground, fogFromBackground;
    // The suffix is the camera's index. There is no ground1, since the ground colour never comes
    // from a background and both cameras must show ground0.
    Rgba sky0, ground0, fog0, sky1, fog1;
  };
  // The tint is a product per channel: the sky colour 0.5 times the main background (0.8, 0.6,
  // 0.4) gives (0.4, 0.3, 0.2), and times the second (0.2, 0.4, 1.0) gives (0.1, 0.2, 0.5). The
  // Flat case turns the sky flag on to show that this mode ignores it.
  const Case cases[] = {
      // Flat: the one ambient colour above and below, the fixed fog colour.
      {AmbientMode::Flat, true, false, {0.3f, 0.3f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.5f, 0.5f, 0.5f, 1},
       {0.3f, 0.3f, 0.3f, 1}, {0.5f, 0.5f, 0.5f, 1}},
      // SkyGround with a fixed sky; fog from each camera's background.
      {AmbientMode::SkyGround, false, true, {0.5f, 0.5f, 0.5f, 1}, {0.1f, 0.1f, 0.2f, 1}, {0.8f, 0.6f, 0.4f, 1},
       {0.5f, 0.5f, 0.5f, 1}, {0.2f, 0.4f, 1.0f, 1}},
      // SkyGround with the sky from the background, tinted by the sky colour.
      {AmbientMode::SkyGround, true, true, {0.4f, 0.3f, 0.2f, 1}, {0.1f, 0.1f, 0.2f, 1}, {0.8f, 0.6f, 0.4f, 1},
       {0.1f, 0.2f, 0.5f, 1}, {0.2f, 0.4f, 1.0f, 1}},
  };
  for (const Case& c : cases) {
    // The settings carry over from one round to the next, so each case sets all three switches;
    // the frame is new each time.
    s.ambientMode = c.mode;
    s.ambientSkyFromBackground = c.skyFromBackground;
    s.fogFromBackground = c.fogFromBackground;
    RenderFrame frame;
    system().BuildFrame(frame);
    ASSERT_EQ(frame.cameras.size(), 2u);
    const CameraPass& a = frame.cameras[0];
    const CameraPass& b = frame.cameras[1];
    EXPECT_EQ(a.ambientSky, c.sky0);
    EXPECT_EQ(a.ambientGround, c.ground0);
    EXPECT_EQ(a.fogColor, c.fog0);
    EXPECT_EQ(b.ambientSky, c.sky1);
    EXPECT_EQ(b.ambientGround, c.ground0);
    EXPECT_EQ(b.fogColor, c.fog1);
  }
}

TEST_F(RenderSystemTest, TrailsBecomeCameraFacingRibbonsAndParticlesSquares) {
  GameObject* hero = Create("Hero");
  auto* trail = hero->AddComponent<TrailRenderer>();
  trail->startWidth = 1;
  trail->endWidth = 1;
  for (int i = 0; i < 4; ++i) {
    // The move comes before the frame, so each frame records a new trail point, at x = 0, 1, 2 and
    // 3.
    hero->transform()->SetPosition({static_cast<float>(i), 0, 0});
    RunFrames(1);
  }
  // No frame runs after this move, so x = 4 is not a recorded point. The ribbon still reaches it,
  // because its head is the object's present position.
  hero->transform()->SetPosition({4, 0, 0});
  GameObject* fx = Create("Fx");
  fx->AddComponent<ParticleSystem>()->Emit(6);
  RenderFrame frame;
  system().BuildFrame(frame);
  const CameraPass& pass = frame.cameras[0];
  ASSERT_EQ(pass.ribbons.size(), 1u);
  EXPECT_EQ(pass.ribbons[0].shader, MaterialShader::Additive);
  EXPECT_EQ(pass.ribbonVertices.size(), 10u);  // 4 points and the head, two sides each
  // Five places along the trail make 4 segments, each a quad of two triangles, that is 6 indices.
  EXPECT_EQ(pass.ribbons[0].indexCount, 4u * 6u);
  // The trail runs along x and the camera looks along z: the ribbon's sides are up and down.
  EXPECT_NEAR(std::fabs(pass.ribbonVertices[0].position.y), 0.5f, 1e-4f);
  ASSERT_EQ(pass.particles.size(), 1u);
  EXPECT_EQ(pass.particles[0].count, 6u);
  // The pass holds only the batch and its count; the particles themselves lie in a list that
  // belongs to the frame.
  EXPECT_EQ(frame.particles.size(), 6u);
}

}  // namespace
}  // namespace platform
