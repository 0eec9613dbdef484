/*
 * Builds a playable hero world in code, from the palette and managers through the camera and run
 * controller to the carrier, hero and road. Parts are created before the components that refer to
 * them, and the controller and hero stay inactive while being wired, so they wake with their
 * fields filled. The palette owns the materials; the controller and the body mesh get plain
 * pointers into it. The constructor also sets the shared MainController instance, which the
 * destructor clears so that it does not leak into the next test.
 */
#include "tests/game/hero/HeroFixture.h"

#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/ScoreManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace game::testing {

using platform::GameObject;
using platform::Vec3;

HeroFixture::HeroFixture() {
  // Pointer positions in the tests are pixels of this screen, so x 270 is its middle.
  platform::Screen::SetSize(540, 960);
  palette.push_back(std::make_unique<platform::Material>("Pink", platform::MaterialShader::Standard, platform::Rgba(1.0f, 0.24f, 0.43f, 1.0f)));
  palette.push_back(std::make_unique<platform::Material>("Blue", platform::MaterialShader::Standard, platform::Rgba(0.18f, 0.66f, 1.0f, 1.0f)));
  palette.push_back(std::make_unique<platform::Material>("Amber", platform::MaterialShader::Standard, platform::Rgba(1.0f, 0.76f, 0.1f, 1.0f)));

  GameObject* canvas = Create("Canvas");
  canvas->AddComponent<PanelManager>();
  canvas->AddComponent<LevelManager>();
  canvas->AddComponent<ScoreManager>();
  // Added after the other managers on the same canvas; AddPanels later reaches the panel list
  // through its panelManager.
  gm = canvas->AddComponent<GameManager>();

  GameObject* camera = Create("Main Camera");
  camera->SetTag("MainCamera");
  mainCamera = camera->AddComponent<platform::Camera>();
  mainCamera->fieldOfView = 110.0f;

  // The run controller stays disabled: it registers, but never starts its own run.
  GameObject* controller = Create("MainController");
  controller->SetActive(false);
  mc = controller->AddComponent<MainController>();
  mc->SetEnabled(false);
  controller->SetActive(true);
  // Set outright, so the shared instance is this test's controller whatever was there before.
  MainController::_mc = mc;
  // Keeps the palette's order, so a colour id is an index into either list.
  for (const auto& m : palette) mc->listColorMat.emplace_back(m.get());
  mc->speedRun = 48.0f;
  mc->speedFast = 48.0f;
  mc->speedSlow = 10.0f;
  mc->rangeY = 1.0f;

  carrier = Create("HeroCarrier");
  GameObject* curve = Create("pathCurve", carrier->transform());
  pipeCurve = curve->AddComponent<platform::PathComponent>();
  // The half circle of radius 5 around the pipe's axis, 5 below the road path.
  const float k = 5.0f * 0.5523f;
  pipeCurve->up = Vec3(-1.0f, 0.0f, 0.0f);
  pipeCurve->SetAnchors({Vec3(-5, -5, 0), Vec3(0, 0, 0), Vec3(5, -5, 0)});
  // Each entry gives an anchor's index and its incoming and outgoing handles. The factor 0.5523
  // makes a cubic curve follow a quarter circle closely, so k is about 2.76 and two quarters join
  // at the origin. The centre is (0, -5, 0).
  pipeCurve->handles = {{0, Vec3(0, -k, 0), Vec3(0, k, 0)}, {1, Vec3(-k, 0, 0), Vec3(k, 0, 0)}, {2, Vec3(0, k, 0), Vec3(0, -k, 0)}};
  // Assigning the handles only fills a field, so the same anchors are set again to let the path
  // take them in.
  pipeCurve->SetAnchors(pipeCurve->anchors);

  GameObject* hero = Create("Hero", carrier->transform());
  // Inactive until the body has its parts and Follow has its body.
  hero->SetActive(false);
  hero->SetTag("Player");
  hero->transform()->SetLocalPosition(Vec3(0.0f, 0.46f, 0.0f));
  bodyMesh = Create("objBody", hero->transform());
  bodyMesh->AddComponent<platform::MeshFilter>()->mesh = platform::PrimitiveType::Sphere;
  bodyMesh->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(palette[0].get());
  bodyMesh->transform()->SetLocalScale(Vec3(4.0f, 4.0f, 4.0f));
  spinner = Create("objBody1", hero->transform());
  warningLook = Create("objBodyWarning", hero->transform());
  normalLook = Create("objBodyNormal", hero->transform());
  anchor = Create("objCurve", carrier->transform());
  GameObject* arc = Create("objJump", hero->transform());
  for (float y : {3.0f, 5.0f, 3.0f}) {
    GameObject* point = Create("arc", arc->transform());
    point->transform()->SetLocalPosition(Vec3(0.0f, y, 0.0f));
    arcPoints.push_back(point);
  }
  legContainer = Create("contLeg", hero->transform());
  for (int i = 0; i < 3; ++i) {
    // The Leg component sits on the holder and the visible part is a separate child, so the part
    // can be switched without switching off the component.
    GameObject* holder = Create("Leg", legContainer->transform());
    GameObject* visible = Create("objLeg", holder->transform());
    Leg* leg = holder->AddComponent<Leg>();
    leg->objLeg = visible;
    legs.push_back(leg);
  }
  GameObject* trailObject = Create("Trail", hero->transform());
  auto* trail = trailObject->AddComponent<platform::TrailRenderer>();

  auto* rb = hero->AddComponent<platform::Rigidbody>();
  rb->SetIsKinematic(true);
  rb->SetUseGravity(false);
  hero->AddComponent<platform::CapsuleCollider>()->SetRadius(2.5f);
  body = hero->AddComponent<Body>();
  body->objBody = bodyMesh;
  body->objBody1 = spinner;
  body->objBodyWarning = warningLook;
  body->objBodyNormal = normalLook;
  body->objCurve = anchor;
  body->objJump = arc;
  body->contLeg = legContainer;
  body->pathCurve = pipeCurve;
  body->trail = trail;
  follow = carrier->AddComponent<Follow>();
  follow->body = body;
  mc->player = follow;
  hero->SetActive(true);
  // A long straight road, so a run in a test never reaches its end by accident.
  follow->listPaths = {StraightPath(Vec3(0, 0, 0), Vec3(0, 0, 5000), "Road")};
  follow->SetIndexPaths(0);
}

// The reference is static and would otherwise outlive the controller it points to.
HeroFixture::~HeroFixture() { MainController::_mc.Reset(); }

platform::PathComponent* HeroFixture::StraightPath(const Vec3& from, const Vec3& to, const std::string& name) {
  GameObject* o = Create(name);
  auto* path = o->AddComponent<platform::PathComponent>();
  path->SetAnchors({from, to});
  return path;
}

void HeroFixture::AddPanels() {
  // Only the HUD starts active. The name is compared as a std::string, because comparing two char
  // pointers would compare addresses.
  for (const char* name : {"HomePanel", "HUDPanel", "LevelCompletePanel", "GameOverPanel"}) {
    GameObject* panel = Create(name, gm->transform());
    panel->SetActive(std::string(name) == "HUDPanel");
    gm->panelManager->panels.emplace_back(panel);
  }
}

// Find skips inactive objects, so false means hidden or absent: a misspelt name, or a test without
// AddPanels, gives false too.
bool HeroFixture::Shown(const char* panel) { return GameObject::Find(std::string("Canvas/") + panel) != nullptr; }

// Counts whole lines that are equal, so text that is merely part of a longer line does not count.
int HeroFixture::LogCount(const std::string& line) {
  int n = 0;
  for (const std::string& l : log().lines())
    if (l == line) ++n;
  return n;
}

}  // namespace game::testing
