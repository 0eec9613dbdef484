// The game as a desktop installs it: `cmake --install` into a temporary prefix, the Debian
// package, the desktop entry, the AppStream metainfo and the manual page.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

// The source files, not the installed copies: the tests compare the installed manual page with
// these and run the validators on them.
const fs::path kDesktop = fs::path(TINTRAIL_SOURCE_DIR) / "desktop";
// Part of the file names of the desktop entry, metainfo and icon, and also looked up inside the
// first two, so a change here needs those files renamed and edited too.
constexpr const char* kAppId = "org.tintrail.Tintrail";

// A file that cannot be opened reads as an empty string, so it shows up as a failed search in the
// caller rather than as an error here.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Ran {
  // Stays apart from any real exit code: -1 means the command did not end by exiting, for example
  // because a signal killed it.
  int exitCode = -1;
  std::string out;  // stdout and stderr together
};

// Runs `command` (shell words, already safe) with both streams captured.
Ran Shell(const std::string& command, const fs::path& dir) {
  // `dir` must already exist. Each call overwrites the same file, which is why the text is read
  // back before returning.
  const fs::path out = dir / "output.txt";
  // The redirection is appended to the text, so in a pipeline or an && chain it binds to the last
  // command only.
  const int status = std::system((command + " > '" + out.string() + "' 2>&1").c_str());
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
  // and WEXITSTATUS turns it back into 2.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out)};
}

bool Have(const char* program) {
  return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

// Gives each test a scratch folder named after the process and the test, so tests running at the
// same time do not share output or packages.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tintrail-install-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by an interrupted run is emptied before
    // use.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// What an installed tree holds, under its prefix (or the package's /usr).
const std::vector<std::string> kInstalledFiles = {
    "bin/tintrail",
    "share/tintrail/scenes/Main.json",
    "share/tintrail/settings/build.json",
    std::string("share/applications/") + kAppId + ".desktop",
    std::string("share/metainfo/") + kAppId + ".metainfo.xml",
    std::string("share/icons/hicolor/256x256/apps/") + kAppId + ".png",
    "share/man/man6/tintrail.6.gz",
};

// Installs the build into a scratch prefix, then plays from there twice, the second time after
// moving the prefix.
TEST_F(InstallTest, TheInstalledGameFindsItsAssetsFromItsPrefixWhateverTheCurrentFolder) {
  const fs::path prefix = dir_ / "prefix";
  const Ran install = Shell(std::string("'") + TINTRAIL_CMAKE + "' --install '" + TINTRAIL_BUILD_DIR + "' --prefix '" +
                                prefix.string() + "'",
                            dir_);
  ASSERT_EQ(install.exitCode, 0) << install.out;
  for (const std::string& file : kInstalledFiles) EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  // Compares the unpacked bytes, so the compression level does not matter. The exit code is that
  // of cmp, the last command of the pipeline.
  const Ran manual = Shell("gzip -dc '" + (prefix / "share/man/man6/tintrail.6.gz").string() + "' | cmp - '" +
                               (kDesktop / "tintrail.6").string() + "'",
                           dir_);
  EXPECT_EQ(manual.exitCode, 0) << "the manual page, compressed: " << manual.out;

  // Started from another folder, then from a prefix moved elsewhere: the assets of its own prefix.
  fs::create_directories(dir_ / "elsewhere");
  // The %s is filled in once per prefix below. The data folder is relative on purpose: it must
  // resolve against the folder the game starts in, not its prefix.
  const std::string play = "cd '" + (dir_ / "elsewhere").string() +
                           "' && SDL_VIDEODRIVER=offscreen '%s/bin/tintrail' --headless --autoplay --frames 240 --seed 3 --summary "
                           "--verbose --data-dir data";
  for (const fs::path& where : {prefix, dir_ / "moved"}) {
    // After the rename the original path no longer exists, so the second run fails if the game
    // relies on the path it was installed to.
    if (where != prefix) fs::rename(prefix, where);
    std::string command = play;
    command.replace(command.find("%s"), 2, where.string());
    const Ran run = Shell(command, dir_);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The newline closes the match, so a longer path that merely begins with this one does not
    // pass.
    EXPECT_NE(run.out.find("Assets from " + (where / "share" / "tintrail").string() + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"frames\": 240"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(dir_ / "elsewhere" / "data" / "prefs.sqlite3")) << "the data folder named from where it started";
  }
}

TEST_F(InstallTest, TheDebianPackageCarriesTheGameAndDependsOnWhatItLinksAndLoads) {
#if defined(__SANITIZE_ADDRESS__)
  // dpkg-shlibdeps alone takes some twenty seconds over the sanitizers' binary.
  GTEST_SKIP() << "a sanitized build is not one to package: the default build's tests build the package";
#endif
  if (!Have("dpkg-deb") || !Have("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-deb and dpkg-shlibdeps (dpkg-dev) are not installed";
  // The -B folder receives the package, which is where the search below looks for it.
  const Ran pack = Shell(std::string("'") + TINTRAIL_CPACK + "' -G DEB --config '" + TINTRAIL_BUILD_DIR +
                             "/CPackConfig.cmake' -B '" + dir_.string() + "'",
                         dir_);
  ASSERT_EQ(pack.exitCode, 0) << pack.out;
  fs::path deb;
  // The full file name depends on version and architecture, so the package is found by its
  // extension.
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << pack.out;
  // rfind with position 0 can match only at the start, so a result of 0 means the name has this
  // prefix.
  EXPECT_EQ(deb.filename().string().rfind("tintrail_", 0), 0u) << deb;

  const Ran contents = Shell("dpkg-deb --contents '" + deb.string() + "'", dir_);
  ASSERT_EQ(contents.exitCode, 0) << contents.out;
  for (const std::string& file : kInstalledFiles)
    EXPECT_NE(contents.out.find(" ./usr/" + file + "\n"), std::string::npos) << file << " in\n" << contents.out;
  EXPECT_EQ(contents.out.find("/include/"), std::string::npos) << "the program alone, no build files";

  const Ran depends = Shell("dpkg-deb --field '" + deb.string() + "' Depends", dir_);
  ASSERT_EQ(depends.exitCode, 0) << depends.out;
  // Computed from the binary, plus the font and the GL drivers it loads without linking them.
  for (const char* package : {"libc6", "libstdc++6", "libsdl2-2.0-0", "libepoxy0", "libbullet", "fonts-dejavu-core",
                              "libgl1-mesa-dri"})
    EXPECT_NE(depends.out.find(package), std::string::npos) << package << " in " << depends.out;
  // Asked for two fields, dpkg-deb prints their names too; for a single field it prints the bare
  // value, as with Depends above.
  const Ran section = Shell("dpkg-deb --field '" + deb.string() + "' Section Package", dir_);
  EXPECT_NE(section.out.find("Section: games"), std::string::npos) << section.out;
}

TEST(DesktopFilesTest, TheDesktopEntryPassesItsValidatorAndNamesTheProgramAndIcon) {
  const fs::path entry = kDesktop / (std::string(kAppId) + ".desktop");
  const std::string text = ReadFile(entry);
  // The newlines on both sides demand the whole line, so an Exec with a path or arguments fails.
  EXPECT_NE(text.find("\nExec=tintrail\n"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("\nIcon=") + kAppId + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nStartupWMClass=tintrail\n"), std::string::npos) << "the window's class is the program's name: " << text;
  if (!Have("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
  const fs::path out = fs::temp_directory_path() / ("tintrail-desktop-" + std::to_string(::getpid()));
  fs::create_directories(out);
  const Ran check = Shell("desktop-file-validate '" + entry.string() + "'", out);
  // The folder goes before the checks because `check` already holds the output in memory.
  fs::remove_all(out);
  EXPECT_EQ(check.exitCode, 0) << check.out;
  EXPECT_EQ(check.out, "") << "no hints either";
}

TEST(DesktopFilesTest, TheMetainfoPassesItsValidatorAndLaunchesTheDesktopEntry) {
  const fs::path metainfo = kDesktop / (std::string(kAppId) + ".metainfo.xml");
  const std::string text = ReadFile(metainfo);
  EXPECT_NE(text.find(std::string("<id>") + kAppId + "</id>"), std::string::npos);
  EXPECT_NE(text.find(std::string("<launchable type=\"desktop-id\">") + kAppId + ".desktop</launchable>"), std::string::npos);
  if (!Have("appstreamcli")) GTEST_SKIP() << "appstreamcli (appstream) is not installed";
  const fs::path out = fs::temp_directory_path() / ("tintrail-metainfo-" + std::to_string(::getpid()));
  fs::create_directories(out);
  // With --no-net the result does not depend on reaching the addresses the metainfo names.
  const Ran check = Shell("appstreamcli validate --no-net '" + metainfo.string() + "'", out);
  fs::remove_all(out);
  EXPECT_EQ(check.exitCode, 0) << check.out;
  EXPECT_EQ(check.out.find("E: "), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find("W: "), std::string::npos) << check.out;
}

TEST(DesktopFilesTest, TheIconIsASquarePictureOfTheHero) {
  int w = 0, h = 0, channels = 0;
  // The last argument forces four bytes per pixel whatever the file holds; `channels` reports the
  // file's own count and is not used for the offsets.
  unsigned char* pixels = stbi_load((kDesktop / (std::string(kAppId) + ".png")).string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 256);
  // The hero's body fills the middle with a colour of its own, unlike the sky in the corner.
  const unsigned char* corner = pixels;
  // For 256 by 256 this is (128 * 256 + 128) * 4 = 131584 bytes in, the pixel at row 128, column
  // 128.
  const unsigned char* middle = pixels + (h / 2 * w + w / 2) * 4;
  // Sums the red, green and blue differences and leaves alpha out: differences of 40, 30 and 40
  // give 110 and pass.
  EXPECT_GT(std::abs(corner[0] - middle[0]) + std::abs(corner[1] - middle[1]) + std::abs(corner[2] - middle[2]), 100);
  stbi_image_free(pixels);
}

TEST(DesktopFilesTest, TheManualPageDescribesEveryOptionOfTheHelp) {
  const fs::path out = fs::temp_directory_path() / ("tintrail-manual-" + std::to_string(::getpid()));
  fs::create_directories(out);
  const Ran help = Shell(std::string("'") + TINTRAIL_EXECUTABLE + "' --help", out);
  fs::remove_all(out);
  ASSERT_EQ(help.exitCode, 0) << help.out;
  const std::string manual = ReadFile(kDesktop / "tintrail.6");
  EXPECT_NE(manual.find(".TH TINTRAIL 6 "), std::string::npos) << "section 6, games";
  // Takes only options that open a line after exactly two spaces, so one mentioned within a
  // description is not counted.
  const std::regex option("\n  (--[a-z-]+)");
  int options = 0;
  for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it) {
    std::string escaped;
    // Manual page source writes a hyphen as \-, so --data-dir is searched for as \-\-data\-dir.
    for (char c : (*it)[1].str()) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manual.find(escaped), std::string::npos) << (*it)[1] << " is not in the manual page";
    ++options;
  }
  // Without a minimum, a change in the help's layout could leave the loop with no matches and the
  // test would still pass.
  EXPECT_GT(options, 10) << help.out;
  EXPECT_NE(manual.find("\\-h"), std::string::npos);
}

TEST(DesktopFilesTest, TheManualPageAndTheMetainfoNameTheProgramsVersion) {
  const fs::path out = fs::temp_directory_path() / ("tintrail-version-" + std::to_string(::getpid()));
  fs::create_directories(out);
  const Ran version = Shell(std::string("'") + TINTRAIL_EXECUTABLE + "' --version", out);
  fs::remove_all(out);
  ASSERT_EQ(version.out.rfind("tintrail ", 0), 0u) << version.out;
  // The prefix checked above is 9 characters long: in "tintrail 1.2.3" the newline is at 14, so 14
  // - 9 = 5 characters, "1.2.3", are taken.
  const std::string number = version.out.substr(9, version.out.find('\n') - 9);
  // The closing quote is part of the search, so 1.2 does not match a page that names 1.2.3.
  EXPECT_NE(ReadFile(kDesktop / "tintrail.6").find("\"Tintrail " + number + "\""), std::string::npos)
      << "the manual page's title line names version " << number;
  EXPECT_NE(ReadFile(kDesktop / (std::string(kAppId) + ".metainfo.xml")).find("<release version=\"" + number + "\""),
            std::string::npos)
      << "the metainfo's releases start with version " << number;
}

}  // namespace
