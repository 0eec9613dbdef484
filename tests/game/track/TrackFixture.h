#pragma once
// A small track world for the track content's tests: a run controller with a three-colour
// palette, block and cube templates built in code, lanes on straight curves, a hero collider
// on a carrier, and a ground for cubes to land on.

#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/hero/Body.h"
#include "game/hero/Follow.h"
#include "game/run/MainController.h"
#include "game/track/ItemPixels.h"
#include "game/track/Pixel.h"
#include "game/track/PixelPath.h"
#include "game/track/SizeRect.h"
#include "platform/paths/PathComponent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/GameFixture.h"

namespace game::testing {

using platform::GameObject;
using platform::Vec3;

class TrackFixture : public platform::testing::GameFixture {
 protected:
  TrackFixture() {
    for (const char* name : {"Pink", "Blue", "Amber"}) palette.push_back(std::make_unique<platform::Material>(name));
    // The run controller lives on an inactive object: its values are there, its own run never starts.
    GameObject* holder = Create("MainController");
    holder->SetActive(false);
    mc = holder->AddComponent<MainController>();
    for (const auto& m : palette) mc->listColorMat.emplace_back(m.get());
    MainController::_mc = mc;
    cube = MakeCubeTemplate();
    block = MakeBlockTemplate(cube);
  }
  ~TrackFixture() override {
    MainController::_mc.Reset();
    GameManager::_instance.Reset();
  }

  // A cube: Pixel, a box collider and a dynamic body on the root, the visible box a child.
  GameObject* MakeCubeTemplate() {
    GameObject* c = templates().CreateGameObject("PixelCube");
    c->SetTag("tagPixel");
    GameObject* box = templates().CreateGameObject("Box", c->transform());
    box->AddComponent<platform::MeshFilter>()->mesh = platform::PrimitiveType::Cube;
    box->AddComponent<platform::MeshRenderer>();
    auto* pixel = c->AddComponent<Pixel>();
    pixel->objBox = box;
    c->AddComponent<platform::BoxCollider>();
    c->AddComponent<platform::Rigidbody>();
    return c;
  }

  // A block: ItemPixels on the root, the rectangle (trigger, renderer, SizeRect) and the cube
  // container as children. The rectangle is `depth` deep.
  GameObject* MakeBlockTemplate(GameObject* cubeTemplate, float depth = 1.2f) {
    GameObject* b = templates().CreateGameObject("PixelBlock");
    GameObject* rect = templates().CreateGameObject("Rect", b->transform());
    rect->SetTag("tagItemPixels");
    rect->transform()->SetLocalScale(Vec3(4.0f, 0.3f, depth));
    rect->AddComponent<SizeRect>();
    rect->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
    rect->AddComponent<platform::MeshFilter>()->mesh = platform::PrimitiveType::Cube;
    rect->AddComponent<platform::MeshRenderer>();
    GameObject* pixels = templates().CreateGameObject("Pixels", b->transform());
    auto* item = b->AddComponent<ItemPixels>();
    item->objSizeRect = rect;
    item->prefPixel = cubeTemplate;
    item->contPixel = pixels;
    return b;
  }

  // A lane in the scene: PixelPath with one straight curve per length, along +z from the
  // lane's origin, its blocks' container and a width marker.
  PixelPath* MakeLane(const std::string& name, const std::vector<float>& curveLengths, platform::Transform* parent = nullptr) {
    GameObject* lane = Create(name, parent);
    GameObject* curves = Create("Curves", lane->transform());
    for (std::size_t i = 0; i < curveLengths.size(); ++i) {
      auto* curve = Create("Curve" + std::to_string(i), curves->transform())->AddComponent<platform::PathComponent>();
      const float length = curveLengths[i];
      curve->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, 100.0f * static_cast<float>(i)));
      curve->SetAnchors({Vec3(0.0f), Vec3(0.0f, 0.0f, length)});
    }
    GameObject* items = Create("Items", lane->transform());
    GameObject* width = Create("Width", lane->transform());
    width->transform()->SetLocalScale(Vec3(1.0f, 0.1f, 48.0f));
    auto* path = lane->AddComponent<PixelPath>();
    path->contPath = curves;
    path->contItem = items;
    path->objWidth = width;
    path->prefItem = block;
    return path;
  }

  // The blocks a lane made, in creation order.
  static std::vector<ItemPixels*> BlocksOf(const PixelPath& lane) {
    std::vector<ItemPixels*> out;
    const platform::Transform* items = lane.contItem->transform();
    for (int i = 0; i < items->childCount(); ++i) out.push_back(items->GetChild(i)->gameObject()->GetComponent<ItemPixels>());
    return out;
  }

  // One block in the scene at `at`, sized as kind `type` and coloured `color`.
  ItemPixels* MakeBlock(const Vec3& at, int type, int color, int eventID = 0) {
    GameObject* made = platform::Instantiate(*block, at, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* item = made->GetComponent<ItemPixels>();
    item->eventID = eventID;
    item->colorID = color;
    item->SetType(type);
    item->SetSetColorMat(palette[static_cast<std::size_t>(color)].get());
    return item;
  }

  // The hero: a carrier with Follow whose child "Hero" (tag "Player") has the capsule and a
  // kinematic body. The Body that holds the colour lives on an inactive object, so none of its
  // own steps run.
  struct Hero {
    GameObject* carrier;
    GameObject* collider;
    Body* body;
  };
  Hero MakeHero(const Vec3& at, int color) {
    GameObject* carrier = Create("HeroCarrier");
    carrier->transform()->SetPosition(at);
    auto* follow = carrier->AddComponent<Follow>();
    GameObject* hero = Create("Hero", carrier->transform());
    hero->SetTag("Player");
    hero->transform()->SetLocalPosition(Vec3(0.0f, 0.46f, 0.0f));
    auto* capsule = hero->AddComponent<platform::CapsuleCollider>();
    capsule->SetRadius(2.5f);
    capsule->SetHeight(5.0f);
    hero->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
    GameObject* bodyHolder = Create("BodyValues");
    bodyHolder->SetActive(false);
    auto* body = bodyHolder->AddComponent<Body>();
    body->colorIdBody = color;
    follow->body = body;
    return {carrier, hero, body};
  }

  // A wide static floor at y = 0 (its top), for cubes to land on.
  void MakeFloor() {
    GameObject* floor = Create("Floor");
    floor->transform()->SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    floor->AddComponent<platform::BoxCollider>()->SetSize(Vec3(400.0f, 1.0f, 400.0f));
  }

  // Children of `object`'s transform.
  static int ChildCount(const GameObject* object) { return object->transform()->childCount(); }

  std::vector<std::unique_ptr<platform::Material>> palette;
  MainController* mc = nullptr;
  GameObject* cube = nullptr;
  GameObject* block = nullptr;
};

}  // namespace game::testing
