// The file of kept shader programs, without GL: what it reads back and what it passes over.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/GlProgramCache.h"

namespace platform {
namespace {

// Puts shader program binaries into a cache, saves them and loads them back through a real file,
// with no GL context needed. The fixture names a path two folders deep that does not exist yet, so
// a successful save has to create the folders too. Tests either let one cache save and a second
// one load, or write raw text first and count the entries a new cache accepts. The file therefore
// has to be in place before the cache that reads it is built.
class GlProgramCacheFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("tintrail-program-cache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    file_ = folder_ / "deeper" / "gl-programs.bin";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Write(const std::string& text) {
    std::filesystem::create_directories(file_.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // cache opens the file.
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << text;
  }
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

TEST_F(GlProgramCacheFile, WhatIsPutAndSavedReadsBackUnderTheSameKeyOnly) {
  GlProgramCache cache(file_, "driver 1");
  EXPECT_EQ(cache.loadedCount(), 0u);
  EXPECT_TRUE(cache.Save()) << "nothing to save";
  EXPECT_FALSE(std::filesystem::exists(file_));
  // The explicit length keeps the leading zero byte, where a plain C string would end. The
  // newlines inside check that entries are read by length, not by line.
  const std::string bytes("\0\n binary\nwith newlines \xff", 25);
  cache.Put("mesh", {7, bytes});
  cache.Put("ui", {7, "ui bytes"});
  EXPECT_TRUE(cache.changed());
  std::string error;
  ASSERT_TRUE(cache.Save(&error)) << error;
  EXPECT_FALSE(cache.changed());
  EXPECT_FALSE(std::filesystem::exists(file_.string() + ".new"));

  GlProgramCache again(file_, "driver 1");
  EXPECT_EQ(again.loadedCount(), 2u);
  ASSERT_NE(again.Find("mesh"), nullptr);
  EXPECT_EQ(again.Find("mesh")->format, 7u);
  EXPECT_EQ(again.Find("mesh")->bytes, bytes);
  EXPECT_EQ(again.Find("trail"), nullptr);
  EXPECT_FALSE(again.changed());

  EXPECT_EQ(GlProgramCache(file_, "driver 2").loadedCount(), 0u) << "another driver's binaries are not used";

  again.Forget("mesh");
  ASSERT_TRUE(again.Save(&error)) << error;
  EXPECT_EQ(GlProgramCache(file_, "driver 1").loadedCount(), 1u);
}

TEST_F(GlProgramCacheFile, ADamagedFileReadsAsEmpty) {
  const std::string header = "tintrail gl programs 1\nkey\n";
  // An entry is name, format and length on one line, then exactly that many bytes with no
  // separator. In the ninth case "mesh" is whole and "ui" lacks its 2 bytes, yet the count must be
  // 0: one bad entry discards the good ones before it.
  const std::string cases[] = {
      "",
      "not a cache at all",
      header.substr(0, header.size() - 1),         // no end of the key line
      header + "mesh 7 10\nshort",                 // fewer bytes than it says
      header + "mesh 7 99999999999999999999\nx",   // a length past any size
      header + "mesh seven 3\nabc",                // not a number
      header + "mesh 7 0\n",                       // an empty binary
      header + " 7 3\nabc",                        // no name
      header + "mesh 7 3\nabcui 7 2\n",            // the second entry cut short
      "tintrail gl programs 2\nkey\nmesh 7 3\nabc",  // another form
  };
  for (const std::string& text : cases) {
    Write(text);
    EXPECT_EQ(GlProgramCache(file_, "key").loadedCount(), 0u) << text;
  }
  // Guards the cases above: if the header itself were wrong, they would all give 0 for that reason
  // alone.
  Write(header + "mesh 7 3\nabcui 8 2\nzz");
  EXPECT_EQ(GlProgramCache(file_, "key").loadedCount(), 2u) << "the well-formed file of the cases";
}

TEST_F(GlProgramCacheFile, AFolderDeviceOrHugeFileIsNotRead) {
  std::filesystem::create_directories(file_);
  EXPECT_EQ(GlProgramCache(file_, "key").loadedCount(), 0u);
  std::filesystem::remove(file_);
  EXPECT_EQ(GlProgramCache("/dev/zero", "key").loadedCount(), 0u);
  Write("tintrail gl programs 1\nkey\nmesh 7 3\nabc");
  // Growing the file pads it with zeros to one byte past the limit, without writing that much
  // data.
  std::filesystem::resize_file(file_, GlProgramCache::kMaxFileBytes + 1);
  EXPECT_EQ(GlProgramCache(file_, "key").loadedCount(), 0u);
}

TEST_F(GlProgramCacheFile, AFileThatCannotBeWrittenIsReported) {
  std::filesystem::create_directories(folder_);
  // A plain file now holds the name of the parent folder, so creating that folder must fail.
  std::ofstream(folder_ / "deeper") << "a file where the folder should be";
  GlProgramCache cache(file_, "key");
  cache.Put("mesh", {1, "abc"});
  std::string error;
  EXPECT_FALSE(cache.Save(&error));
  EXPECT_NE(error.find("gl-programs.bin: cannot make its folder"), std::string::npos) << error;
  EXPECT_TRUE(cache.changed()) << "kept for a later save";
  GlProgramCache none;
  none.Put("mesh", {1, "abc"});
  EXPECT_TRUE(none.Save()) << "a cache without a file has nowhere to go";
}

}  // namespace
}  // namespace platform
