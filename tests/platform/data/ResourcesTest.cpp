// Resources::LoadAll: the templates of one folder under assets/Resources/, by file name.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/data/AssetStore.h"
#include "platform/data/Resources.h"
#include "tests/platform/data/DataTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using datatest::Pixel;
using datatest::TempFolder;

// Checks folder and single lookups through Resources, which answers from whichever AssetStore was
// last given to SetStore. The fixture loads a store from the fixture project and installs it; some
// tests then swap in another store or none. This helper turns the returned templates into their
// names, in the order given, so that a test can compare content and order at once.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (const GameObject* o : objects) out.push_back(o->name());
  return out;
}

class ResourcesTest : public testing::EngineFixture {
 protected:
  ResourcesTest() {
    // Registration has to come before Load, because the project's templates use these component
    // types, such as the Pixel read below.
    datatest::RegisterTestTypes(engine().registry());
    std::string error;
    EXPECT_TRUE(store_.Load(error)) << error;
    Resources::SetStore(&store_);
  }
  // The destructor body runs before store_ is destroyed, so Resources does not keep a pointer to
  // it.
  ~ResourcesTest() override { Resources::SetStore(nullptr); }

  AssetStore store_{engine().registry(), datatest::FixtureProject()};
};

TEST_F(ResourcesTest, LoadAllSortsTheFolderByFileNameInByteOrderWithoutSubfolders) {
  // By file name, ".json" included: "Group1-b.json" < "Group1.json" ('-' < '.'), and
  // capitals before small letters.
  EXPECT_THAT(Names(Resources::LoadAll("Groups/G_Basic/3")),
              ::testing::ElementsAre("Group02", "Group1-b", "Group1", "Group10", "group0"));
  // A slash at the end makes no difference.
  EXPECT_THAT(Names(Resources::LoadAll("Groups/G_Basic/3/")), ::testing::ElementsAre("Group02", "Group1-b", "Group1", "Group10", "group0"));
  // "Inner" is missing from the lists above and appears when its own folder is asked for.
  EXPECT_THAT(Names(Resources::LoadAll("Groups/G_Basic/3/Extra")), ::testing::ElementsAre("Inner"));
  const auto four = Resources::LoadAll("Groups/G_Basic/4");
  ASSERT_EQ(four.size(), 1u);
  // The same pointer, so LoadAll hands out the store's own template and not a copy. The store's
  // path starts with "Resources/", which LoadAll's path leaves out.
  EXPECT_EQ(four[0], store_.FindTemplate("Resources/Groups/G_Basic/4/Only"));
  EXPECT_EQ(four[0]->GetComponent<Pixel>()->count, 4);
  EXPECT_TRUE(four[0]->isTemplate());
}

TEST_F(ResourcesTest, MissingOrEmptyFoldersGiveEmptyListsSilently) {
  EXPECT_TRUE(Resources::LoadAll("Groups/G_Missing/3").empty());
  EXPECT_TRUE(Resources::LoadAll("Groups/G_Basic").empty()) << "only files directly in the folder";
  EXPECT_TRUE(Resources::LoadAll("Groups/G_Basic/3/Group1").empty()) << "a template is not a folder";
  EXPECT_TRUE(Resources::LoadAll("Groups/G_Basic/30").empty()) << "a name prefix is not a folder";

  TempFolder folder;
  folder.MakeFolder("Resources/Groups/G_Empty/1");
  // A second store over a folder that exists but holds no files, unlike the missing folder above.
  AssetStore empty(engine().registry(), folder.path());
  std::string error;
  ASSERT_TRUE(empty.Load(error)) << error;
  Resources::SetStore(&empty);
  EXPECT_TRUE(Resources::LoadAll("Groups/G_Empty/1").empty());
  Resources::SetStore(nullptr);
  EXPECT_TRUE(Resources::LoadAll("Groups/G_Basic/3").empty()) << "no store, nothing found";
  // Checked last, so that it covers the lookups above: none of them may log.
  EXPECT_TRUE(log().lines().empty());
}

TEST_F(ResourcesTest, LoadFindsOneTemplateAndADestroyedStoreUninstallsItself) {
  EXPECT_EQ(Resources::Load("Groups/G_Basic/4/Only"), store_.FindTemplate("Resources/Groups/G_Basic/4/Only"));
  EXPECT_EQ(Resources::Load("Groups/G_Basic/4/None"), nullptr);
  {
    AssetStore other(engine().registry(), datatest::FixtureProject());
    Resources::SetStore(&other);
    EXPECT_EQ(Resources::Store(), &other);
  }
  // The store went out of scope while installed, and Resources must not point to it any more.
  EXPECT_EQ(Resources::Store(), nullptr);
  // The fixture's store_ is still alive but does not come back by itself; another SetStore would
  // be needed.
  EXPECT_TRUE(Resources::LoadAll("Groups/G_Basic/3").empty());
}

}  // namespace
}  // namespace platform
