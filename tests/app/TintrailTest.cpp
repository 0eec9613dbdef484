// The executable from the outside: options, a headless run with a screenshot, the summary
// and the store it leaves.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <stb/stb_image.h>

#include "platform/storage/PreferenceStore.h"
#include "tests/support/ReadFile.h"

namespace {

// Drives the built program as a child process and judges it by what it leaves behind. A test gets
// a fresh folder from TintrailTest, writes the input or broken files it needs there, and calls
// RunTintrail, which blocks until the program ends and returns its exit status and both streams in
// a Result. Assertions then read that Result together with the files in the folder: logs,
// pictures, recordings, the store. Runs within one test share the folder, so those that pass the
// same data directory build on each other's state and their order matters.
struct Result {
  int exitCode = -1;  ///< -1 when the program died by a signal
  int signal = 0;     ///< the signal it died by
  std::string out;
  std::string err;
};

using tests::ReadFile;

// Runs tintrail with `args` (shell words, already safe), capturing both streams. A run that
// draws with Mesa does not check for leaks under the sanitizers: the GL driver keeps memory
// until the process ends and is unloaded before the check (the renderer's own tests check
// our GL code with the driver's allocations set aside).
// A `wrapper` command (shell words) runs the executable inside it; `environment` (shell
// words, NAME=value) is added to its environment. The shell gives way to the program (exec),
// so a death by a signal is seen as such; no core file is left.
Result RunTintrail(const std::string& args, const std::filesystem::path& dir, bool drawsWithGl = false,
                   const std::string& wrapper = "", const std::string& extraEnvironment = "") {
  // The two capture files have fixed names, so a second run in the same folder overwrites those of
  // the first. A Result holds the text itself, which is why a test can still compare an earlier
  // run after a later one.
  const auto out = dir / "stdout.txt";
  const auto err = dir / "stderr.txt";
  // The offscreen video driver lets a start without --headless open its window on a machine with
  // no display. extraEnvironment comes later on the env command line, so an assignment there to
  // the same name would win.
  std::string environment = "SDL_VIDEODRIVER=offscreen " + extraEnvironment + " ";
  if (drawsWithGl) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Options already set by the caller are kept and the leak switch is appended after a colon,
    // where it overrides an earlier detect_leaks. With ASAN_OPTIONS set to "a=1" the program sees
    // "a=1:detect_leaks=0".
    environment += std::string("ASAN_OPTIONS='") + (asan ? asan : "") + ":detect_leaks=0' ";
  }
  // Order matters here: the core limit is set in the shell and survives exec, env sets the
  // variables and then becomes the wrapper or the program. `args` stays unquoted so that the shell
  // splits it into words, while the paths sit in single quotes and so must not contain one
  // themselves.
  const std::string command = "ulimit -c 0; exec env " + environment + wrapper + " '" + TINTRAIL_EXECUTABLE + "' " + args +
                              " > '" + out.string() + "' 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  Result r;
  // std::system returns a wait status, not an exit code, so it has to be unpacked. A normal end
  // with code 2 gives exitCode 2 and signal 0; a death by SIGSEGV gives exitCode -1 and signal
  // SIGSEGV. One of the two fields therefore keeps its neutral value.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  return r;
}

// Gives a test its own folder under the system's temporary directory, named after the process and
// the test, so that test processes running side by side do not share files. The folder goes away
// with the test, so a failing run's files have to be shown through the assertion messages.
class TintrailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tintrail-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a process with the same id may have left if it ended before TearDown.
    std::filesystem::remove_all(dir_);
    // The plural form is needed: the name of a parameterised test contains a slash, as in
    // "LeaveTheStoreByteForByteAsItWas/MissingInput", which makes the path one level deeper.
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// `args` is pasted into the shell command as it stands; `message` needs to be only a part of what
// the program prints on stderr.
struct BadOption {
  const char* args;
  const char* message;
};

class BadOptions : public TintrailTest, public ::testing::WithParamInterface<BadOption> {};

// The complaint and the usage text both belong on stderr. Stdout has to stay empty, so that a
// script reading the program's output does not take an error for a result.
TEST_P(BadOptions, ExitWithCodeTwoAndTheUsage) {
  const Result r = RunTintrail(GetParam().args, dir_);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("usage: tintrail [options]"), std::string::npos);
  EXPECT_TRUE(r.out.empty());
}

// The cases cover an unknown name, a value left out, values of the wrong form (negative, not a
// size, fractional) and a value given to a switch that takes none. No name generator is passed, so
// the tests are numbered from 0 in this order.
INSTANTIATE_TEST_SUITE_P(Options, BadOptions,
                         ::testing::Values(BadOption{"--fly", "unknown option \"--fly\""},
                                           BadOption{"--frames", "--frames needs a value"},
                                           BadOption{"--frames -3", "--frames needs a whole number"},
                                           BadOption{"--size big", "--size needs WIDTHxHEIGHT"},
                                           BadOption{"--seed 1.5", "--seed needs a whole number"},
                                           BadOption{"--summary=1", "--summary takes no value"}));

TEST_F(TintrailTest, HelpAndVersion) {
  const Result help = RunTintrail("--help", dir_);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
  const Result shortHelp = RunTintrail("-h", dir_);
  EXPECT_EQ(shortHelp.exitCode, 0);
  EXPECT_EQ(shortHelp.out, help.out);
  const Result version = RunTintrail("--version", dir_);
  EXPECT_EQ(version.exitCode, 0);
  // rfind with position 0 can match only at the very start, which makes it a prefix test; the
  // version that follows is left open. The same idiom is used further down for headers, file names
  // and crash lines.
  EXPECT_EQ(version.out.rfind("tintrail ", 0), 0u);
}

TEST_F(TintrailTest, HeadlessScreenshotOfTheDemoHasTheSkyInItsCorner) {
  // --headless does without a window, but the picture still has to be drawn, so the run is marked
  // as using GL.
  const auto png = dir_ / "demo.png";
  const Result r = RunTintrail("--headless --scene Demo --frames 30 --size 270x480 --data-dir '" + (dir_ / "data").string() +
                           "' --screenshot '" + png.string() + "'",
                       dir_, /*drawsWithGl=*/true);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes stb convert whatever the file holds to RGBA, so pixel i starts at
  // byte i * 4. `channels` receives the file's own count and plays no part in the indexing.
  unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr) << "no picture written";
  EXPECT_EQ(w, 270);
  EXPECT_EQ(h, 480);
  // The camera's background (0.42, 0.68, 0.95) in the top-left corner.
  EXPECT_NEAR(pixels[0], 107, 2);
  // The expected bytes are the background's parts times 255: 0.42 gives 107.1, 0.68 gives 173.4
  // and 0.95 gives 242.25. The tolerance of 2 leaves room for rounding in the renderer.
  EXPECT_NEAR(pixels[1], 173, 2);
  EXPECT_NEAR(pixels[2], 242, 2);
  // Not blank: many different colours.
  int differing = 0;
  // A sample is enough: 270 x 480 is 129600 pixels, and a step of 97 looks at 1337 of them. The
  // width is no multiple of 97, so the samples wander across the columns instead of staying in a
  // few. Only the red channel is compared here.
  for (int i = 0; i < w * h; i += 97)
    if (std::abs(pixels[i * 4] - pixels[0]) > 20) ++differing;
  EXPECT_GT(differing, 100);
  stbi_image_free(pixels);
}

TEST_F(TintrailTest, AHeadlessRunPressesPlayFromATimelineAndLeavesTheStore) {
  // The play button sits low in the middle of the 540x960 screen.
  std::ofstream(dir_ / "input.txt") << "# press play\n10 down 270 200\n11 up 270 200\n";
  // The timeline presses at frame 10 and releases at 11, which leaves most of the 60 frames for
  // the level to start. The data directory does not exist yet, so this is a first start. No --size
  // is given, and the recording's header is expected to name 540x960.
  const Result r = RunTintrail("--headless --frames 60 --seed 7 --summary --data-dir '" + (dir_ / "data").string() +
                           "' --input '" + (dir_ / "input.txt").string() + "' --record '" + (dir_ / "rec.txt").string() +
                           "' --log '" + (dir_ / "log.txt").string() + "'",
                       dir_);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // With exceptions off, text that is not JSON gives a discarded value, for which is_object() is
  // false. The test then fails with the output in its message instead of ending in a throw.
  const auto summary = nlohmann::json::parse(r.out, nullptr, /*allow_exceptions=*/false);
  ASSERT_TRUE(summary.is_object()) << "stdout holds the summary alone: " << r.out;
  // The defaults passed to value() are ones the right answer cannot have, so a key left out of the
  // summary fails its comparison.
  EXPECT_EQ(summary.value("frames", -1), 60);
  EXPECT_EQ(summary.value("level", -1), 1);
  EXPECT_EQ(summary.value("levelPlayed", -1), 1) << "the first start plays level 1";
  EXPECT_EQ(summary.value("template", std::string()), "Level01") << "position 0 of the first play order";
  // A comment saying how to play it again, then the events as they were applied.
  const std::string recording = ReadFile(dir_ / "rec.txt");
  // Takes the first line with its newline. Without a newline, npos + 1 wraps to 0 and the header
  // is empty, so the prefix check below fails.
  const std::string header = recording.substr(0, recording.find('\n') + 1);
  EXPECT_EQ(header.rfind("# tintrail ", 0), 0u) << recording;
  EXPECT_NE(header.find("play again with: tintrail --headless --seed 7 --size 540x960 --input FILE\n"), std::string::npos)
      << header;
  // The recorded events have the same form as the input file, so a recording can be fed back
  // through --input. The input's own "# press play" line is not expected in it.
  EXPECT_EQ(recording.substr(header.size()), "10 down 270 200\n11 up 270 200\n");
  const std::string log = ReadFile(dir_ / "log.txt");
  EXPECT_NE(log.find("Attribution: started for receiver"), std::string::npos) << log;
  EXPECT_NE(log.find("1...Init...0\n"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "prefs.sqlite3"));
}

// Every file in `dir` and below with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
  // Keys are paths relative to `dir`, so two snapshots are equal only if the same files exist with
  // the same bytes. An added, removed, renamed or edited file shows up; folders are not entries,
  // so an empty one does not.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files[std::filesystem::relative(entry.path(), dir).string()] = ReadFile(entry.path());
  return files;
}

// A start that is refused: the options after the data directory, what to set up first, and
// the exit code and message expected. `{dir}` in the options stands for the test's folder.
struct RefusedStart {
  // Becomes the last part of the test's name, so it must be unique in the list and made of
  // letters, digits or underscores, as GoogleTest requires.
  const char* name;
  // A std::string, unlike the other texts, because the cases with overlong paths build theirs when
  // the list is made and a pointer would have nothing lasting to point to.
  std::string options;
  int exitCode;
  const char* message;  // `{dir}` stands for the test's folder here too
  // Called without a null check, so a case that has nothing to set up passes Nothing. The lambdas
  // in the list capture nothing, which is what lets them convert to a plain function pointer.
  void (*prepare)(const std::filesystem::path& dir);
  bool window = false;  // the start opens a window (and its renderer) before it is refused
  const char* absent = nullptr;  // a path (`{dir}` as above) that the refused start must not make
};

void Nothing(const std::filesystem::path&) {}

// Turns the store at `file` back to a rollback journal and schema version 0, with one value.
bool MakeOldStyleStore(const std::filesystem::path& file) {
  // Works only on a store the program has already made: the INSERT needs the prefs table, and
  // without it the function returns false. OR REPLACE covers a Level that is already stored. The
  // handle is closed after a failed open too, because SQLite hands one out even then.
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db,
                         "PRAGMA journal_mode = DELETE; PRAGMA user_version = 0;"
                         "INSERT OR REPLACE INTO prefs(key, value) VALUES ('Level', 7);",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

class RefusedStarts : public TintrailTest, public ::testing::WithParamInterface<RefusedStart> {};

// Puts the folder in place of each {dir}, five characters long, searching from the start again
// after every replacement. "--input '{dir}/missing.txt'" with the folder /tmp/t becomes "--input
// '/tmp/t/missing.txt'". The loop ends only because the folder's own path does not contain
// "{dir}".
std::string WithDir(std::string text, const std::filesystem::path& dir) {
  for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
    text.replace(at, 5, dir.string());
  return text;
}

// The order of the steps carries the test: a real run makes the store, the store is aged, the
// snapshot is taken, and only then does the case prepare its files and try the refused start.
// Whatever that start does to the data directory is a difference from the snapshot.
TEST_P(RefusedStarts, LeaveTheStoreByteForByteAsItWas) {
  const RefusedStart& c = GetParam();
  const std::string dataDir = " --data-dir '" + (dir_ / "data").string() + "'";
  // A store that has been played with, as an older build left it: a rollback journal and
  // no schema version, both of which an opening would change at once.
  const Result first = RunTintrail("--headless --frames 3" + dataDir, dir_);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_TRUE(MakeOldStyleStore(dir_ / "data" / "prefs.sqlite3"));
  const auto before = Snapshot(dir_ / "data");
  // Makes sure the comparison has a store to look at; two empty snapshots would be equal as well.
  ASSERT_EQ(before.count("prefs.sqlite3"), 1u);

  // The cases write beside the data directory, not into it, so their files do not count as
  // changes.
  c.prepare(dir_);
  // The case's options follow the common --data-dir. The cases that test --data-dir itself give it
  // a second time and expect a message about that later path, while the snapshot still guards the
  // first directory.
  const Result r = RunTintrail(std::string(c.window ? "" : "--headless ") + "--frames 3" + dataDir + " " + WithDir(c.options, dir_),
                               dir_, /*drawsWithGl=*/c.window);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_NE(r.err.find(WithDir(c.message, dir_)), std::string::npos) << r.err;
  // The first newline has to be the last character, which allows exactly one line. On empty text
  // both sides would be npos, so it is the message check above that demands some output.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  // The maps are compared inside EXPECT_TRUE, so a failure prints this message and not the binary
  // contents of the files.
  EXPECT_TRUE(Snapshot(dir_ / "data") == before) << "the refused start changed the data directory";
  if (c.absent) {
    EXPECT_FALSE(std::filesystem::exists(WithDir(c.absent, dir_))) << "made by the refused start";
  }
}

// The expected code separates two kinds of refusal. Settings and assets that exist but have bad
// contents end with 1; the other cases, among them missing paths, wrong kinds of file, unknown
// scenes and a malformed timeline, end with 2. Bad assets and an unknown scene appear twice, since
// they must be refused in the same way after a window has opened.
INSTANTIATE_TEST_SUITE_P(
    Start, RefusedStarts,
    ::testing::Values(
        RefusedStart{"MissingInput", "--input '{dir}/missing.txt'", 2, "tintrail: {dir}/missing.txt: does not exist", Nothing},
        RefusedStart{"FolderAsInput", "--input '{dir}'", 2, "tintrail: {dir}: is a folder, not a file", Nothing},
        RefusedStart{"DeviceAsInput", "--input /dev/zero", 2,
                     "tintrail: /dev/zero: is not a regular file (a device, a pipe or a socket)", Nothing},
        RefusedStart{"HugeInput", "--input '{dir}/huge.txt'", 2,
                     "tintrail: {dir}/huge.txt: is larger than 16777216 bytes, the most it may hold",
                     [](const std::filesystem::path& dir) {
                       // The one written line is a valid event, so the size is what is left to
                       // refuse.
                       std::ofstream(dir / "huge.txt") << "0 down 1 1\n";
                       // 16 << 20 is 16777216, the limit named in the message, and one byte more
                       // is the smallest file that must be refused. Growing the file by resizing
                       // fills the rest with zero bytes, without writing 16 MB from here.
                       std::filesystem::resize_file(dir / "huge.txt", (16 << 20) + 1);
                     }},
        RefusedStart{"MalformedInput", "--input '{dir}/input.txt'", 2,
                     "tintrail: {dir}/input.txt:2:3: unknown action \"jump\" (down, move or up)",
                     [](const std::filesystem::path& dir) { std::ofstream(dir / "input.txt") << "0 down 10 10\n1 jump 10 10\n"; }},
        RefusedStart{"BadSettings", "--settings '{dir}/build.json'", 1,
                     "tintrail: build settings \"{dir}/build.json\": setting \"adServiceKey\" is missing",
                     [](const std::filesystem::path& dir) { std::ofstream(dir / "build.json") << "{}"; }},
        RefusedStart{"MissingSettings", "--settings '{dir}/none.json'", 2,
                     "tintrail: build settings \"{dir}/none.json\": does not exist", Nothing},
        RefusedStart{"DeviceAsSettings", "--settings /dev/zero", 2,
                     "tintrail: build settings \"/dev/zero\": is not a regular file (a device, a pipe or a socket)", Nothing},
        RefusedStart{"BadAssets", "--assets '{dir}/assets'", 1, "materials/Red.json",
                     [](const std::filesystem::path& dir) {
                       // The whole assets folder is copied and one material is cut off in the
                       // middle of its array. With the rest intact, the message has to name just
                       // this file, and the source tree stays untouched.
                       std::filesystem::copy(TINTRAIL_SOURCE_DIR "/assets", dir / "assets", std::filesystem::copy_options::recursive);
                       std::ofstream(dir / "assets" / "materials" / "Red.json") << "{ \"color\": [0.9, 0.2, ";
                     }},
        RefusedStart{"BadAssetsWithAWindow", "--assets '{dir}/assets'", 1, "materials/Red.json",
                     [](const std::filesystem::path& dir) {
                       std::filesystem::copy(TINTRAIL_SOURCE_DIR "/assets", dir / "assets", std::filesystem::copy_options::recursive);
                       std::ofstream(dir / "assets" / "materials" / "Red.json") << "{ \"color\": [0.9, 0.2, ";
                     },
                     /*window=*/true},
        RefusedStart{"UnknownScene", "--scene Nowhere", 2, "tintrail: there is no scene \"Nowhere\" in ", Nothing},
        RefusedStart{"UnknownSceneWithAWindow", "--scene Nowhere", 2, "tintrail: there is no scene \"Nowhere\" in ", Nothing,
                     /*window=*/true},
        RefusedStart{"DataDirIsAFile", "--data-dir '{dir}/notes.txt'", 2,
                     "tintrail: --data-dir \"{dir}/notes.txt\": is a file, not a folder",
                     [](const std::filesystem::path& dir) { std::ofstream(dir / "notes.txt") << "mine"; }},
        RefusedStart{"DataDirUnderAFile", "--data-dir '{dir}/notes.txt/progress'", 2,
                     "tintrail: --data-dir \"{dir}/notes.txt/progress\": a part of the path is a file, not a folder",
                     [](const std::filesystem::path& dir) { std::ofstream(dir / "notes.txt") << "mine"; }},
        RefusedStart{"DataDirTooLong", "--data-dir '{dir}/" + std::string(200, 'x') + "/" + std::string(200, 'y') + "'", 2,
                     "\": the path is too long to use (", Nothing, false, "{dir}/xxxxxxxxxx"},
        RefusedStart{"DataDirNameTooLong", "--data-dir '{dir}/" + std::string(300, 'z') + "'", 2,
                     "\": a name in it is longer than 255 bytes, the most a folder's name may be", Nothing},
        RefusedStart{"LogIsAFolder", "--log '{dir}'", 2, "tintrail: --log \"{dir}\": is a folder, not a file", Nothing},
        RefusedStart{"LogInAMissingFolder", "--log '{dir}/none/log.txt'", 2,
                     "tintrail: --log \"{dir}/none/log.txt\": the folder it would go in does not exist", Nothing, false,
                     "{dir}/none"},
        RefusedStart{"ScreenshotIsAFolder", "--screenshot '{dir}'", 2,
                     "tintrail: --screenshot \"{dir}\": is a folder, not a file", Nothing},
        RefusedStart{"RecordInAMissingFolder", "--record '{dir}/none/rec.txt'", 2,
                     "tintrail: --record \"{dir}/none/rec.txt\": the folder it would go in does not exist", Nothing},
        RefusedStart{"MissingAssets", "--assets '{dir}/nowhere'", 2,
                     "tintrail: assets folder \"{dir}/nowhere\" does not exist or is not a folder", Nothing}),
    [](const ::testing::TestParamInfo<RefusedStart>& info) { return std::string(info.param.name); });

// A file the run writes at its end that cannot be written: the reason and exit code 1.
struct UnwrittenOutput {
  const char* name;
  // The test puts /dev/full straight after this text, so it must end with the option that takes
  // the output path. The recording case therefore has its --input first and --record last.
  const char* option;
  const char* message;
};

class UnwrittenOutputs : public TintrailTest, public ::testing::WithParamInterface<UnwrittenOutput> {};

TEST_P(UnwrittenOutputs, EndTheRunWithTheReasonAndExitCodeOne) {
  // /dev/full takes the opening and refuses every byte, as a full disk does. The timeline
  // presses at frame 10, so the recording holds something.
  const Result r = RunTintrail(std::string("--headless --frames 15 --data-dir '") + (dir_ / "data").string() + "' " +
                                   GetParam().option + " /dev/full",
                               dir_, /*drawsWithGl=*/true);
  // Nothing else is wrong with the run, so code 1 has to come from the failed write alone. A run
  // that ignored the failure would end with 0 and leave its user without the file.
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, UnwrittenOutputs,
    ::testing::Values(UnwrittenOutput{"Screenshot", "--screenshot",
                                      "tintrail: cannot write the screenshot \"/dev/full\": the disk is full"},
                      UnwrittenOutput{"Recording", "--input '" TINTRAIL_SOURCE_DIR "/tests/fixtures/app/straight-hold.txt' --record",
                                      "tintrail: cannot write the recording \"/dev/full\": the disk is full"}),
    [](const ::testing::TestParamInfo<UnwrittenOutput>& info) { return std::string(info.param.name); });

// How many of a picture's pixels (every 97th) differ clearly from its first.
int DifferingPixels(const std::filesystem::path& png, int* width = nullptr) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
  // -1 lies below any count a caller asks for, so a missing or unreadable picture fails the same
  // check as a flat one. `width` is left as the caller set it.
  if (!pixels) return -1;
  int differing = 0;
  // The distance is the sum over red, green and blue, so small changes in several channels add up.
  // Against a first pixel of (107, 173, 242), a pixel of (120, 180, 230) is 13 + 7 + 12 = 32 away
  // and counts, being above 30.
  for (int i = 0; i < w * h; i += 97)
    if (std::abs(pixels[i * 4] - pixels[0]) + std::abs(pixels[i * 4 + 1] - pixels[1]) + std::abs(pixels[i * 4 + 2] - pixels[2]) > 30)
      ++differing;
  stbi_image_free(pixels);
  if (width) *width = w;
  return differing;
}

TEST_F(TintrailTest, AScreenshotOfARunEndedByItsResultsIsTheLastFrameNotABlankPicture) {
  const auto png = dir_ / "end.png";
  // There is no --frames here: the run ends on its first result, at a frame the test does not
  // choose. The picture has to come from the last frame that was drawn.
  const Result r = RunTintrail("--headless --autoplay --runs 1 --seed 3 --size 270x480 --data-dir '" +
                                   (dir_ / "data").string() + "' --screenshot '" + png.string() + "'",
                               dir_, /*drawsWithGl=*/true);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int width = 0;
  EXPECT_GT(DifferingPixels(png, &width), 100) << "a flat picture";
  EXPECT_EQ(width, 270);
}

TEST_F(TintrailTest, AWindowedStartTimesItsFirstFrameAndKeepsItsShaderPrograms) {
  // The start-up figures are plain information: on the terminal with --verbose.
  const std::string options = "--verbose --frames 3 --data-dir '" + (dir_ / "data").string() + "'";
  const Result first = RunTintrail(options, dir_, /*drawsWithGl=*/true);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto at = first.err.find("First frame drawn ");
  ASSERT_NE(at, std::string::npos) << first.err;
  // 18 is the length of "First frame drawn ", so atoi starts at the number and stops at the space
  // before "ms". The search above cannot hit the game's own line, which has a small "first". A
  // change in the wording of either line has to be carried over to these offsets.
  const int ms = std::atoi(first.err.c_str() + at + 18);
  EXPECT_GT(ms, 0) << "counted from the process start, which is before anything the program does";
  EXPECT_NE(first.err.find(" ms after start\n", at), std::string::npos);
  const auto game = first.err.find("The game's first frame drawn ");
  ASSERT_NE(game, std::string::npos) << first.err;
  EXPECT_GT(game, at) << "the launch screen comes first, the game's frame after it";
  // 29 is the length of "The game's first frame drawn ". Equal times are accepted, because both
  // figures are read as whole milliseconds and the two frames may fall into the same one.
  EXPECT_GE(std::atoi(first.err.c_str() + game + 29), ms);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "cache" / "gl-programs.bin"))
      << "the driver's program binaries are kept for the next start";
  // The second start shares the data directory and so finds the kept program binaries. The test
  // asks that it still starts and draws with them, not that it is faster.
  const Result second = RunTintrail(options, dir_, /*drawsWithGl=*/true);
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.err.find("First frame drawn "), std::string::npos) << second.err;
}

TEST_F(TintrailTest, AutoplayWithRunsEndsAndTheSummaryIsAloneOnStdout) {
  // A result ends the run; a game that cannot end a level stops after ten simulated minutes.
  const Result r = RunTintrail("--headless --autoplay --runs 1 --summary --seed 3 --data-dir '" + (dir_ / "data").string() + "'",
                               dir_);
  const auto summary = nlohmann::json::parse(r.out, nullptr, /*allow_exceptions=*/false);
  ASSERT_TRUE(summary.is_object()) << "stdout holds one JSON object and nothing else: " << r.out;
  const int runs = summary.value("runs", -1);
  const int frames = summary.value("frames", -1);
  // Both endings are accepted, but each must be consistent in itself. A result must come before
  // the limit with exit code 0; no result must mean exactly 36000 frames, ten minutes at 60 frames
  // a second, with exit code 1 and the reason on stderr. The summary is read first because it
  // decides which ending applies.
  if (runs == 1) {
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_LT(frames, 36000);
  } else {
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(frames, 36000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Stopped after 36000 frames with 0 of the 1 results asked for"), std::string::npos) << r.err;
  }
  EXPECT_NE(ReadFile(dir_ / "data" / "logs" / "tintrail.log").find("Attribution: started"), std::string::npos)
      << "the session's log holds every line";
}

TEST_F(TintrailTest, AGameShutInANetworkNamespaceWithoutNetworkReportsNoConnection) {
  // The machine's interfaces stay visible in /sys inside such a namespace; the game must ask
  // its own namespace. Making one needs root (or the right to make namespaces).
  if (::geteuid() != 0) GTEST_SKIP() << "making a network namespace (unshare -n) needs root";
  // A trial run of the same command: root alone is not enough where a container forbids new
  // namespaces, and a missing unshare also gives a non-zero status. The test is skipped then,
  // since a failure would say nothing about the game.
  if (std::system("unshare -n true > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "unshare -n is refused here (no unshare, or namespaces are not allowed)";
  const Result r = RunTintrail("--headless --autoplay --runs 1 --seed 3 --data-dir '" + (dir_ / "data").string() + "'",
                               dir_, /*drawsWithGl=*/false, /*wrapper=*/"unshare -n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(dir_ / "data" / "analytics.jsonl");
  int withConnection = 0;
  for (std::string line; std::getline(in, line);) {
    const auto event = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(event.is_object()) << line;
    // Not every event has the flag; the others are passed over. The count keeps the test from
    // succeeding on a file that is missing, empty or without the flag, where the loop would check
    // nothing.
    if (!event["params"].contains("connection")) continue;
    ++withConnection;
    EXPECT_EQ(event["params"]["connection"], 0) << line;
  }
  EXPECT_GT(withConnection, 0) << "the banner's events carry the connection flag";
}

TEST_F(TintrailTest, TheTerminalShowsOnlyFaultsUnlessVerboseAndTheDataFolderKeepsThreeSessionLogs) {
  // The four runs below share this directory and stand for four sessions in a row. Their order is
  // part of the test, because each start moves the earlier logs along by one.
  const std::string data = " --data-dir '" + (dir_ / "data").string() + "'";
  const Result quiet = RunTintrail("--headless --frames 30 --seed 1" + data, dir_);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "") << "a start without faults says nothing on the terminal";
  const std::string first = ReadFile(dir_ / "data" / "logs" / "tintrail.log");
  EXPECT_NE(first.find("1...Init...0\n"), std::string::npos) << "the game's own lines, exactly as written: " << first;
  EXPECT_NE(first.find("Attribution: started"), std::string::npos);

  const Result verbose = RunTintrail("--headless --frames 30 --seed 2 --verbose" + data, dir_);
  ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("1...Init...0\n"), std::string::npos) << verbose.err;

  // A fault the game plays on around reaches the terminal, once, as it reads in the log.
  std::filesystem::remove(dir_ / "data" / "analytics.jsonl");
  // A folder under the file's name makes opening it for writing fail even for root, whom a
  // read-only file would not stop.
  std::filesystem::create_directory(dir_ / "data" / "analytics.jsonl");
  const Result fault = RunTintrail("--headless --frames 30 --seed 3" + data, dir_);
  ASSERT_EQ(fault.exitCode, 0) << fault.err;
  EXPECT_NE(fault.err.find("Analytics: cannot write "), std::string::npos) << fault.err;
  EXPECT_EQ(fault.err.find("Init"), std::string::npos) << fault.err;
  const std::string third = ReadFile(dir_ / "data" / "logs" / "tintrail.log");
  // The first stderr line, newline included, has to appear unchanged in the session's log, so a
  // fault seen on the terminal can be looked up there.
  EXPECT_NE(third.find(fault.err.substr(0, fault.err.find('\n') + 1)), std::string::npos) << third;

  // After this fourth run the log without a number belongs to session four, .1 to session three
  // and .2 to session two; session one is gone. Session three was the one with the analytics
  // fault, so the absence of that message from .2 shows that the files were shifted in order.
  RunTintrail("--headless --frames 30 --seed 4" + data, dir_);
  EXPECT_EQ(ReadFile(dir_ / "data" / "logs" / "tintrail.log.1"), third) << "the session before";
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "logs" / "tintrail.log.2"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "logs" / "tintrail.log.3")) << "the last three sessions";
  EXPECT_EQ(ReadFile(dir_ / "data" / "logs" / "tintrail.log.2").find("Analytics: cannot write"), std::string::npos);
}

TEST_F(TintrailTest, ABrokenStoreDoesNotStopTheGame) {
  std::filesystem::create_directories(dir_ / "data");
  // Plain text does not have the header of a SQLite file, so the program meets a store it cannot
  // read on its first opening.
  std::ofstream(dir_ / "data" / "prefs.sqlite3") << "this is not a database";
  const Result r = RunTintrail("--headless --frames 5 --data-dir '" + (dir_ / "data").string() + "'", dir_);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  bool movedAside = false;
  // Only the beginning of the new name is fixed; what follows "corrupt-" is left open. The search
  // shows that the unreadable file was kept under another name and not simply deleted.
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data"))
    if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0) movedAside = true;
  EXPECT_TRUE(movedAside);
}

TEST_F(TintrailTest, BadBuildSettingsStopTheStartWithoutShowingTheKey) {
  // The value is far shorter than a service key may be. The error must name the setting, so that
  // it can be found, and must not repeat the value, since a terminal's output tends to be copied
  // around.
  std::ofstream(dir_ / "build.json") << R"({"adServiceKey": "short-secret-value"})";
  const Result r = RunTintrail("--headless --frames 5 --data-dir '" + (dir_ / "data").string() + "' --settings '" +
                           (dir_ / "build.json").string() + "'",
                       dir_);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("adServiceKey"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("short-secret-value"), std::string::npos);
}

// The shipped Main scene with one mistake a designer could make in it.
struct SceneMistake {
  const char* name;
  // The two arguments differ in depth: `canvasComponents` is the Canvas object's component array,
  // `sun` the whole Sun object. An edit works in place on the parsed scene, which the test writes
  // out afterwards.
  void (*edit)(nlohmann::ordered_json& canvasComponents, nlohmann::ordered_json& sun);
  const char* message;  // after "<assets>/scenes/Main.json: "
};

const SceneMistake kSceneMistakes[] = {
    {"PanelManagerTakenOffTheCanvas",
     [](nlohmann::ordered_json& canvas, nlohmann::ordered_json&) {
       for (auto it = canvas.begin(); it != canvas.end(); ++it)
         if ((*it)["type"] == "PanelManager") {
           // Erasing makes the iterator invalid, so the function returns at once instead of going
           // on with the loop.
           canvas.erase(it);
           return;
         }
     },
     "object \"Canvas\": component GameManager: needs component PanelManager on the same object"},
    {"NegativeMassAndDrag",
     [](nlohmann::ordered_json&, nlohmann::ordered_json& sun) {
       // Both fields are wrong, but the expected text names only the mass: the start reports one
       // mistake and stops. The ordered JSON type keeps mass ahead of drag in the file.
       sun["components"].push_back({{"type", "Rigidbody"}, {"mass", -1}, {"drag", -3}});
     },
     "object \"Sun\": component Rigidbody: field \"mass\": must be above 0, found -1"},
};

class RefusedScene : public TintrailTest, public ::testing::WithParamInterface<SceneMistake> {};

TEST_P(RefusedScene, StopsTheStartWithOneMessageAndLeavesTheStore) {
  const auto assets = dir_ / "assets";
  std::filesystem::copy(std::filesystem::path(TINTRAIL_SOURCE_DIR) / "assets", assets,
                        std::filesystem::copy_options::recursive);
  const auto scenePath = assets / "scenes/Main.json";
  // The last argument lets the parser skip comments in the scene file; they are lost when the
  // scene is written back. The ordered type keeps the keys in the file's order, so the copy
  // differs from the shipped scene in the edit alone as far as the data goes.
  nlohmann::ordered_json scene = nlohmann::ordered_json::parse(ReadFile(scenePath), nullptr, true, true);
  nlohmann::ordered_json* canvas = nullptr;
  nlohmann::ordered_json* sun = nullptr;
  // The pointers lead into `scene` itself, so the edit changes what is dumped below. They stay
  // valid because nothing is added to or removed from the list of objects in between.
  for (auto& object : scene["objects"]) {
    if (object.value("name", "") == "Canvas") canvas = &object["components"];
    if (object.value("name", "") == "Sun") sun = &object;
  }
  ASSERT_TRUE(canvas && sun);
  const std::string original = scene.dump();
  GetParam().edit(*canvas, *sun);
  // Guards against an edit that no longer finds its target, for instance after the shipped scene
  // has changed. The start would otherwise be tested with a sound scene.
  ASSERT_NE(scene.dump(), original);
  std::ofstream(scenePath, std::ios::trunc) << scene.dump(2);
  // A run that ended with the next button: the start would go straight to the HUD (and,
  // without its PanelManager, crash on every start, the flag never cleared).
  {
    // The inner block ends this object's life before the snapshot is taken and before the program
    // opens the same store.
    platform::PreferenceStore prefs = platform::PreferenceStore::Open(dir_ / "data");
    prefs.SetInt("LevelUp", 1);
  }
  const auto before = Snapshot(dir_ / "data");

  const Result r = RunTintrail("--headless --frames 5 --data-dir '" + (dir_ / "data").string() + "' --assets '" +
                                   assets.string() + "'",
                               dir_);
  EXPECT_EQ(r.exitCode, 1);
  // The message is expected with forward slashes and the full path, so the file to correct can be
  // opened from it directly.
  const std::string message = scenePath.generic_string() + ": " + GetParam().message;
  EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  EXPECT_EQ(Snapshot(dir_ / "data"), before) << "nothing ran, nothing was stored";
  // The store is opened again only after the snapshots have been compared, so whatever this
  // opening does to the files cannot disturb the comparison.
  platform::PreferenceStore prefs = platform::PreferenceStore::Open(dir_ / "data");
  EXPECT_EQ(prefs.GetInt("LevelUp"), 1);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, RefusedScene, ::testing::ValuesIn(kSceneMistakes),
                         [](const ::testing::TestParamInfo<SceneMistake>& info) { return std::string(info.param.name); });

TEST_F(TintrailTest, AdsFailShowsTheRetriesInTheLogAndInTheAnalyticsFile) {
  // 480 frames are 8 seconds at 60 frames a second, enough for the 3 second wait after a failed
  // load and for the loads that follow. The two failures fall on the first banner and the first
  // interstitial, as the list of events below shows.
  const Result r = RunTintrail("--headless --frames 480 --ads-fail 2 --data-dir '" + (dir_ / "data").string() +
                                   "' --log '" + (dir_ / "log.txt").string() + "'",
                               dir_);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string log = ReadFile(dir_ / "log.txt");
  // A text with several lines in it also checks that they follow each other directly; the order of
  // the three texts among themselves is not checked here.
  for (const char* line : {"Failed load: 204\nRetrying in 3s...\nInterstitial failed to load with error code: 204\n",
                           "Banner ad loaded\nBanner ad watched\n", "Interstitial loaded\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
  EXPECT_EQ(log.find("0000000000000a0"), std::string::npos) << "no ad unit is logged";
  EXPECT_EQ(log.find("FAKE"), std::string::npos) << "no key is logged";

  std::ifstream in(dir_ / "data" / "analytics.jsonl");
  std::vector<std::string> results;
  for (std::string line; std::getline(in, line);) {
    // Checked before parsing, because parse() throws on a bad line while this assertion can show
    // it.
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    const auto event = nlohmann::ordered_json::parse(line);
    results.push_back(event["name"].get<std::string>() + " " + event["params"]["ad_type"].get<std::string>() + " " +
                      event["params"]["result"].get<std::string>());
  }
  // The whole list is compared, so an additional, missing or misplaced event fails the test. It
  // reads as two failed loads followed by a successful round for both kinds of ad.
  EXPECT_EQ(results, (std::vector<std::string>{
                         "video_ads_started banner start", "video_ads_available banner not_available",
                         "video_ads_available interstitial not_available", "video_ads_started banner start",
                         "video_ads_available banner available", "video_ads_watch banner watched",
                         "video_ads_available interstitial success"}));
}

// One value of the shipped settings file in a wrong form.
struct BadKey {
  const char* name;
  const char* setting;
  const char* good;
  // Looked for in stderr after the refusal, where it must not appear.
  const char* bad;
  const char* form;
};

class BadKeyFormat : public TintrailTest, public ::testing::WithParamInterface<BadKey> {};

TEST_P(BadKeyFormat, StopsTheStartNamingTheSettingAndItsFormButNotTheValue) {
  std::string text = ReadFile(std::filesystem::path(TINTRAIL_SOURCE_DIR) / "assets/settings/build.json");
  // The quotes are part of the search, so the value is matched from end to end and not as a piece
  // of a longer one. Should the shipped settings change, the check below fails here and not later
  // with a puzzling message.
  const std::string good = std::string("\"") + GetParam().good + "\"";
  ASSERT_NE(text.find(good), std::string::npos) << "the shipped file has " << GetParam().good;
  text.replace(text.find(good), good.size(), std::string("\"") + GetParam().bad + "\"");
  std::ofstream(dir_ / "build.json") << text;
  const Result r = RunTintrail("--headless --frames 5 --data-dir '" + (dir_ / "data").string() + "' --settings '" +
                                   (dir_ / "build.json").string() + "'",
                               dir_);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(std::string("setting \"") + GetParam().setting + "\" must be " + GetParam().form), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find(GetParam().bad), std::string::npos) << "the value is not shown";
  EXPECT_EQ(r.out.find("Mediation service initialized"), std::string::npos) << "no service started";
  // The analytics file is made by a running game, so its absence shows that the refusal came
  // before any event was written.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "analytics.jsonl"));
}

// A case breaks one rule at a time. The first has 85 characters instead of 86, the second keeps 86
// but swaps a hyphen for a space. The units fail on a capital letter and on a seventeenth
// character. The developer key keeps its 22 characters but ends in an underscore, which the
// service key's form would allow.
INSTANTIATE_TEST_SUITE_P(
    Keys, BadKeyFormat,
    ::testing::Values(
        BadKey{"ServiceKeyOneShort", "adServiceKey",
               "FAKE-not-a-real-service-key-not-a-real-service-key-not-a-real-service-key-not-a-real-s",
               "FAKE-not-a-real-service-key-not-a-real-service-key-not-a-real-service-key-not-a-real-",
               "86 characters of letters, digits, \"_\" and \"-\""},
        BadKey{"ServiceKeyWithASpace", "adServiceKey",
               "FAKE-not-a-real-service-key-not-a-real-service-key-not-a-real-service-key-not-a-real-s",
               "FAKE-not-a-real-service-key-not-a-real-service-key-not-a-real-service-key not-a-real-s",
               "86 characters of letters, digits, \"_\" and \"-\""},
        BadKey{"UnitInCapitals", "bannerAndroid", "0000000000000a01", "0000000000000A01",
               "16 lowercase hexadecimal characters"},
        BadKey{"UnitTooLong", "interstitialIos", "0000000000000b02", "0000000000000b020",
               "16 lowercase hexadecimal characters"},
        BadKey{"DeveloperKeyWithAnUnderscore", "attributionDevKey", "FAKEDEVKEY000000000000", "FAKEDEVKEY00000000000_",
               "22 letters and digits"}),
    [](const ::testing::TestParamInfo<BadKey>& info) { return std::string(info.param.name); });

// SIGTERM and SIGINT end a run as closing the window does: the summary, the store committed
// and closed (its write-ahead log folded in and gone), exit code 0. The program raises the
// signal itself after a chosen frame (TINTRAIL_TEST_RAISE), which is past the first result.
class QuitSignals : public TintrailTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuitSignals, EndTheRunAsClosingTheWindowDoesWithTheStoreCommittedAndClosed) {
  const std::string name = GetParam();
  const auto data = dir_ / "data";
  // 100000 frames lie far beyond the signal at frame 3000, so a run that missed the signal would
  // show in the frame count. The value of TINTRAIL_TEST_RAISE contains a space and is quoted for
  // the shell.
  const Result r = RunTintrail("--headless --autoplay --frames 100000 --seed 3 --summary --data-dir '" + data.string() + "'",
                               dir_, false, "", "TINTRAIL_TEST_RAISE='" + name + " 3000'");
  // Checked first, because a death by the signal would also make the exit code -1 and leave no
  // summary to parse.
  ASSERT_EQ(r.signal, 0) << "died by the signal";
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto summary = nlohmann::json::parse(r.out, nullptr, /*allow_exceptions=*/false);
  ASSERT_TRUE(summary.is_object()) << r.out;
  EXPECT_EQ(summary.value("frames", -1), 3000) << "the frame after the signal is not played";
  EXPECT_GE(summary.value("runs", -1), 1) << "a level was played to its end before the signal";
  EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite3-wal")) << "the store was closed";
  sqlite3* db = nullptr;
  // Opened read-only, so the check looks at the store as the program left it and cannot create one
  // that is missing.
  ASSERT_EQ(sqlite3_open_v2((data / "prefs.sqlite3").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Level'", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << "the level reached is stored";
  // The stored level has to agree with the one in the summary, which shows that the last progress
  // was written before the end and not only held in memory.
  EXPECT_EQ(sqlite3_column_int(statement, 0), summary.value("level", -1));
  // The statement has to go before the connection: sqlite3_close refuses to close while one is
  // still open.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  EXPECT_NE(ReadFile(data / "logs" / "tintrail.log").find("Quitting on " + name + "\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignals, ::testing::Values("SIGTERM", "SIGINT"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// `name` is used twice, in the request to raise the signal and in the line expected on the
// terminal; `signal` is the number the finished process must report. The two have to belong
// together.
struct CrashCase {
  const char* name;
  int signal;
};

// A crash writes one line, the signal and a backtrace, to the terminal and the session's log,
// then the program dies by that signal.
class Crashes : public TintrailTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(Crashes, WriteOneLineWithTheSignalAndABacktraceThenDieByIt) {
  const auto data = dir_ / "data";
  // The signal comes after frame 30 of 600, when both logs are already open and in use. Without
  // --verbose the terminal stays quiet, so the crash line should be all there is on stderr.
  const Result r = RunTintrail("--headless --autoplay --frames 600 --seed 3 --data-dir '" + data.string() + "' --log '" +
                                   (dir_ / "log.txt").string() + "'",
                               dir_, false, "", std::string("TINTRAIL_TEST_RAISE='") + GetParam().name + " 30'");
  EXPECT_EQ(r.signal, GetParam().signal) << "exit code " << r.exitCode << ": " << r.err;
  const std::string start = std::string("tintrail: crashed on ") + GetParam().name + " (";
  ASSERT_EQ(r.err.rfind(start, 0), 0u) << r.err;
  // The line is found at position 0 above and is the only one here, so stderr holds the crash
  // report and nothing else.
  ASSERT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
  EXPECT_NE(r.err.find("); backtrace: "), std::string::npos) << r.err;
  // glibc names each frame by its file: the program's own and the C library's at least.
  EXPECT_NE(r.err.find("tintrail("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" | "), std::string::npos) << "more than one frame: " << r.err;
  const std::string log = ReadFile(data / "logs" / "tintrail.log");
  // The size is checked first because the subtraction below is unsigned: with a log shorter than
  // the line it would wrap to a huge position and substr would throw.
  ASSERT_GE(log.size(), r.err.size());
  // The tail is compared and not just searched for, so nothing may be logged after the crash line.
  EXPECT_EQ(log.substr(log.size() - r.err.size()), r.err) << "the session's log ends with the same line";
  const std::string named = ReadFile(dir_ / "log.txt");
  ASSERT_GE(named.size(), r.err.size());
  EXPECT_EQ(named.substr(named.size() - r.err.size()), r.err) << "and so does the --log file";
}

INSTANTIATE_TEST_SUITE_P(Signals, Crashes,
                         ::testing::Values(CrashCase{"SIGSEGV", SIGSEGV}, CrashCase{"SIGABRT", SIGABRT},
                                           CrashCase{"SIGBUS", SIGBUS}, CrashCase{"SIGFPE", SIGFPE}),
                         [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

}  // namespace
