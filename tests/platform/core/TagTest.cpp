// Tags kept once for the process: the same name is the same tag, and looking a name up
// makes no tag.

#include <gtest/gtest.h>

#include "platform/core/Tag.h"

namespace platform {
namespace {

TEST(Tag, TheSameNameIsTheSameTagAndTheDefaultIsUntagged) {
  const Tag lamp = Tag::Named("TagTestLamp");
  EXPECT_EQ(Tag::Named(std::string("TagTest") + "Lamp"), lamp);
  EXPECT_EQ(lamp.name(), "TagTestLamp");
  EXPECT_NE(Tag::Named("TagTestCrate"), lamp);
  EXPECT_NE(Tag::Named("TagTestCrate").number(), lamp.number());
  EXPECT_EQ(Tag().name(), "Untagged");
  EXPECT_EQ(Tag().number(), 0u);
  EXPECT_EQ(Tag::Named("Untagged"), Tag());
}

TEST(Tag, FindingANameNeverGivenMakesNoTag) {
  Tag found = Tag::Named("TagTestFound");
  EXPECT_FALSE(Tag::Find("TagTestNeverGiven", found));
  EXPECT_EQ(found.name(), "TagTestFound");
  EXPECT_FALSE(Tag::Find("TagTestNeverGiven", found));
  ASSERT_TRUE(Tag::Find("TagTestFound", found));
  EXPECT_EQ(found, Tag::Named("TagTestFound"));
}

}  // namespace
}  // namespace platform
