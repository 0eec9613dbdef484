// Every component type of the game is registered under its class name and is built from
// data with its designer fields.

#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/GameOverPanelManager.h"
#include "game/flow/HUDPanelManager.h"
#include "game/flow/LevelCompletePanelManager.h"
#include "game/hero/Body.h"
#include "game/hero/BombPoint.h"
#include "game/hero/BombRadius.h"
#include "game/hero/CameraFollow.h"
#include "game/hero/CameraShake.h"
#include "game/hero/Dead.h"
#include "game/hero/Exit.h"
#include "game/hero/FeverLook.h"
#include "game/hero/Follow.h"
#include "game/hero/HeroDestroy.h"
#include "game/hero/Indicator.h"
#include "game/hero/JumpPS.h"
#include "game/hero/Leg.h"
#include "game/hero/Piercer.h"
#include "game/hero/StayWithHero.h"
#include "game/hero/Target.h"
#include "game/hero/Trash.h"
#include "game/levels/Level.h"
#include "game/levels/PackageGroup.h"
#include "game/levels/PathDoor.h"
#include "game/levels/PathPart.h"
#include "game/run/MainController.h"
#include "game/track/Coin.h"
#include "game/track/CoinPath.h"
#include "game/track/Follower.h"
#include "game/track/Ground.h"
#include "game/track/GroupPixelPath.h"
#include "game/track/ItemPixels.h"
#include "game/track/ItemRow.h"
#include "game/track/Jump.h"
#include "game/track/JumpIcon.h"
#include "game/track/PipePath.h"
#include "game/track/Pivot.h"
#include "game/track/Pixel.h"
#include "game/track/PixelPath.h"
#include "game/track/Rotate.h"
#include "game/track/RotateFlareHolder.h"
#include "game/track/SizeRect.h"
#include "platform/data/AssetStore.h"
#include "platform/paths/PathComponent.h"
#include "platform/render/Material.h"
#include "platform/ui/Text.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::testing::GameFixture;

// Checks that component types can be found by name and built from template data. AllTypes pairs
// each listed class name with its C++ type, and the fixture loads a store of test data whose root
// has a child named after each of them. One test walks the table and compares registry, type and
// built object. Another reads designer fields and references from those children, and the last
// reads the same kind of fields from components built without data. The last two belong together:
// a field whose data value differs from its default shows that the data was really applied.
struct TypeCase {
  const char* name;
  std::type_index type;
};

// The # operator turns the argument into text, so the name searched for is spelled as the class is
// written here. Pass the bare class name: a qualifier would become part of the string and miss
// both the registry entry and the child.
#define TYPE_CASE(T) TypeCase{#T, std::type_index(typeid(T))}

// The list is written by hand and built once, on the first call. A new component is checked only
// after it is added here, and the test data then needs a child with the same name.
const std::vector<TypeCase>& AllTypes() {
  static const std::vector<TypeCase> types = {
      TYPE_CASE(HUDPanelManager), TYPE_CASE(LevelCompletePanelManager), TYPE_CASE(GameOverPanelManager),
      TYPE_CASE(MainController),  TYPE_CASE(Level),                     TYPE_CASE(PathPart),
      TYPE_CASE(PackageGroup),    TYPE_CASE(PathDoor),                  TYPE_CASE(Follow),
      TYPE_CASE(Indicator),       TYPE_CASE(Body),                      TYPE_CASE(Leg),
      TYPE_CASE(CameraFollow),    TYPE_CASE(FeverLook),                 TYPE_CASE(CameraShake),
      TYPE_CASE(HeroDestroy),     TYPE_CASE(Target),                    TYPE_CASE(Dead),
      TYPE_CASE(Exit),            TYPE_CASE(Piercer),                   TYPE_CASE(Trash),
      TYPE_CASE(BombRadius),      TYPE_CASE(BombPoint),                 TYPE_CASE(JumpPS),
      TYPE_CASE(GroupPixelPath),  TYPE_CASE(PixelPath),                 TYPE_CASE(ItemPixels),
      TYPE_CASE(SizeRect),        TYPE_CASE(Pixel),                     TYPE_CASE(Ground),
      TYPE_CASE(Jump),            TYPE_CASE(JumpIcon),                  TYPE_CASE(PipePath),
      TYPE_CASE(CoinPath),        TYPE_CASE(Coin),                      TYPE_CASE(Follower),
      TYPE_CASE(ItemRow),         TYPE_CASE(Rotate),                    TYPE_CASE(Pivot),
      TYPE_CASE(RotateFlareHolder), TYPE_CASE(StayWithHero)};
  return types;
}

class RegistrationTest : public GameFixture {
 protected:
  // A fatal failure here keeps the test body from running, so the tests and helpers can use root_
  // without checking it for null.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(store_.Load(error)) << error;
    root_ = store_.FindTemplate("templates/AllTypes");
    ASSERT_NE(root_, nullptr);
  }
  // Gives null when the root has no child of that name, so a caller can report the gap as a test
  // failure.
  GameObject* Child(const std::string& name) const {
    platform::Transform* t = root_->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
  // Null has two meanings here: the child is absent, or it is there but carries no T.
  template <class T> T* Get(const std::string& name) const {
    GameObject* object = Child(name);
    return object ? object->GetComponent<T>() : nullptr;
  }
  // Tests compare this pointer with a material reference, so they demand the very object the store
  // holds, not one that merely looks equal.
  platform::Object* Red() const { return store_.FindAsset("materials", "Red"); }

  // The engine belongs to the base fixture, so its registry exists before this member is built and
  // outlives it.
  platform::AssetStore store_{engine().registry(),
                              std::filesystem::path(TINTRAIL_SOURCE_DIR) / "tests/fixtures/game/registration"};
  // Borrowed from store_ and set in SetUp.
  GameObject* root_ = nullptr;
};

TEST_F(RegistrationTest, EveryTypeIsRegisteredUnderItsClassNameAndBuiltFromData) {
  // The ASSERT checks leave the whole test at the first type that is missing, while the EXPECT
  // checks let the loop go on. The trace adds the current name to failure messages.
  for (const TypeCase& c : AllTypes()) {
    SCOPED_TRACE(c.name);
    const platform::TypeInfo* info = engine().registry().Find(c.name);
    ASSERT_NE(info, nullptr) << "not registered";
    // Finding the name is not enough: this catches a name that was registered for a different
    // class.
    EXPECT_EQ(info->cppType, c.type);
    EXPECT_TRUE(info->isComponent);
    EXPECT_TRUE(info->create) << "cannot be created from data";
    GameObject* object = Child(c.name);
    ASSERT_NE(object, nullptr);
    // Counts components by their registered name. A result of 0 means the data's component was not
    // built, and 2 would mean it was built twice. Components without a registry entry are passed
    // over.
    int built = 0;
    for (const auto& component : object->components()) {
      const platform::TypeInfo* type = engine().registry().TypeOf(*component);
      if (type && type->name == c.name) ++built;
    }
    EXPECT_EQ(built, 1) << "the data names the type, the object carries it";
  }
}

TEST_F(RegistrationTest, DesignerFieldsAndReferencesComeFromData) {
  auto* mc = Get<MainController>("MainController");
  ASSERT_NE(mc, nullptr);
  EXPECT_FLOAT_EQ(mc->rangeY, 2.5f);
  // The size is asserted first because indexing an empty list below would be undefined behaviour.
  ASSERT_EQ(mc->listColorMat.size(), 1u);
  EXPECT_EQ(mc->listColorMat[0].Get(), Red());
  // References are compared with components of sibling objects, which shows that links between
  // objects of the template lead to the loaded instances.
  EXPECT_EQ(mc->player.Get(), Get<Follow>("Follow"));
  EXPECT_EQ(mc->hUDPanel.Get(), Get<HUDPanelManager>("HUDPanelManager"));
  ASSERT_EQ(mc->listParts.size(), 1u);
  EXPECT_EQ(mc->listParts[0].Get(), Get<PathPart>("PathPart"));
  EXPECT_EQ(mc->speedFast, 48.0f) << "a value the first frame sets keeps its default in data";

  auto* level = Get<Level>("Level");
  EXPECT_EQ(level->ID, 3);
  EXPECT_EQ(level->TYPE, 1);
  EXPECT_FLOAT_EQ(level->waterY, -4.5f);
  // This field refers to a game object, so it is compared with the child itself and not with a
  // component on it.
  EXPECT_EQ(level->contParts.Get(), Child("PathDoor"));

  auto* part = Get<PathPart>("PathPart");
  EXPECT_EQ(part->packageGroupName, "Basic");
  EXPECT_TRUE(part->isHor);
  EXPECT_EQ(part->jumpItem.Get(), Get<JumpIcon>("JumpIcon"));
  EXPECT_EQ(part->path.Get(), Get<platform::PathComponent>("Curve"));
  EXPECT_EQ(Get<PathDoor>("PathDoor")->ID, 7);

  auto* hud = Get<HUDPanelManager>("HUDPanelManager");
  EXPECT_EQ(hud->scoreTxt.Get(), Get<platform::Text>("Label"));
  ASSERT_EQ(hud->tips.size(), 2u);
  EXPECT_FALSE(hud->isPrefect());

  EXPECT_EQ(Get<Follow>("Follow")->body.Get(), Get<Body>("Body"));
  EXPECT_EQ(Get<Body>("Body")->colorIdBody, 2);
  EXPECT_EQ(Get<Leg>("Leg")->eventID, 4);
  EXPECT_EQ(Get<Exit>("Exit")->exitDot.Get(), Child("Curve"));
  EXPECT_EQ(Get<BombRadius>("BombRadius")->matFill.Get(), Red());

  EXPECT_FALSE(Get<GroupPixelPath>("GroupPixelPath")->isCurve);
  auto* lane = Get<PixelPath>("PixelPath");
  EXPECT_EQ(lane->TYPE(), 3) << "the lane kind is stored with the template";
  EXPECT_FALSE(lane->isPier);
  EXPECT_FALSE(Get<ItemPixels>("ItemPixels")->isPiercer);
  EXPECT_FALSE(Get<Ground>("Ground")->showCoin);
  EXPECT_EQ(Get<Ground>("Ground")->jump.Get(), Get<Jump>("Jump"));
  EXPECT_EQ(Get<CoinPath>("CoinPath")->step, 4);
  EXPECT_FALSE(Get<Coin>("Coin")->take);
  EXPECT_FLOAT_EQ(Get<Follower>("Follower")->speed, 12.5f);
  EXPECT_FLOAT_EQ(Get<ItemRow>("ItemRow")->speed, 60.0f);
  EXPECT_EQ(Get<StayWithHero>("StayWithHero")->target.Get(), Child("Follow"));
  EXPECT_EQ(Get<StayWithHero>("StayWithHero")->offset, platform::Vec3(0, 6, 30));
}

TEST_F(RegistrationTest, DefaultsAreTheGamesOwn) {
  // These components are built directly, with no game object and no data, so the fields hold what
  // construction leaves. For example, step is 10 here and 4 in the data test, so that test cannot
  // pass on an untouched default.
  MainController mc;
  EXPECT_EQ(mc.LEN_COLOR, 3);
  EXPECT_FLOAT_EQ(mc.speedSlow, 10.0f);
  PixelPath lane;
  EXPECT_TRUE(lane.isPier);
  EXPECT_EQ(lane.TYPE(), 0);
  GroupPixelPath group;
  EXPECT_TRUE(group.isCurve);
  CoinPath coins;
  EXPECT_EQ(coins.step, 10);
  Coin coin;
  EXPECT_TRUE(coin.take);
  ItemRow row;
  EXPECT_FLOAT_EQ(row.speed, 40.0f);
  Follower follower;
  EXPECT_FLOAT_EQ(follower.speed, 10.0f);
  Ground ground;
  EXPECT_TRUE(ground.showCoin);
  ItemPixels block;
  EXPECT_TRUE(block.isPiercer);
}

}  // namespace
}  // namespace game
