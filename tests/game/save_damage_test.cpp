// Damaged save files, one table: whatever state the data folder is in, the game starts and plays,
// a damaged file is kept aside byte for byte, and no value it could read is lost.
//
// Each case prepares the player's data folder, plays two levels of the test level with the straight
// bot there, and then reads the folder again. The figures are printed at the end.

#include <errno.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/PreferenceFile.h"
#include "sim_fixture.h"

namespace quiver::testing {
namespace {

namespace fs = std::filesystem;

constexpr int32_t LEVELS = 2;

std::string Header() { return std::string(PreferenceFile::HEADER) + "\n"; }

// A player's file as the game writes it.
std::string HealthyFile() {
  return Header() + "i\tArrowLevel\t2\ni\tCoins\t250\ns\tLastUpgradeType\tarrow\ni\tLevel\t3\n";
}

std::string RandomBytes(uint64_t seed, size_t count) {
  Random random(seed);
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(random.Range(0, 256));
  return bytes;
}

std::string ReadAll(const std::string& path) { return ReadWholeFile(path).Bytes; }

enum class Aside { None, Copy, Folder };

struct SaveCase {
  const char* name = "";
  std::string content;  // the preferences file as found; empty with folderInPlace
  Aside aside = Aside::None;
  // Values that must be there afterwards: ints at least this (progress and coins only grow in two
  // levels of the straight bot, which buys nothing), texts exactly.
  std::vector<std::pair<std::string, int32_t>> ints;
  std::vector<std::pair<std::string, std::string>> texts;
  bool folderInPlace = false;  // a folder where the file should be
  bool readOnlyFolder = false;
  int writeFault = 0;      // every write fails with this, as on a full disk
  bool untouched = false;  // the file must be byte for byte as it was
};

SaveCase Case(const char* name, std::string content, Aside aside,
              std::vector<std::pair<std::string, int32_t>> ints = {},
              std::vector<std::pair<std::string, std::string>> texts = {}) {
  SaveCase c;
  c.name = name;
  c.content = std::move(content);
  c.aside = aside;
  c.ints = std::move(ints);
  c.texts = std::move(texts);
  return c;
}

std::vector<SaveCase> Cases() {
  const std::string healthy = HealthyFile();
  const std::vector<std::pair<std::string, int32_t>> all = {{"ArrowLevel", 2}, {"Coins", 250}, {"Level", 3}};
  const std::vector<std::pair<std::string, std::string>> text = {{"LastUpgradeType", "arrow"}};
  constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
  constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
  std::vector<SaveCase> cases;
  cases.push_back(Case("healthy", healthy, Aside::None, all, text));
  cases.push_back(Case("truncated in the middle of a line", healthy.substr(0, healthy.find("Coins") + 7), Aside::Copy,
                       {{"ArrowLevel", 2}}));
  cases.push_back(Case("truncated after the header", Header(), Aside::None));
  cases.push_back(Case("truncated to nothing", "", Aside::Copy));
  cases.push_back(Case("truncated inside the header", Header().substr(0, 7), Aside::Copy));
  cases.push_back(Case("random bytes between the lines",
                       Header() + "i\tArrowLevel\t2\n" + RandomBytes(1, 64) + "\ni\tCoins\t250\n" +
                           RandomBytes(2, 200) + "\ns\tLastUpgradeType\tarrow\ni\tLevel\t3\n",
                       Aside::Copy, all, text));
  cases.push_back(Case("random bytes only", RandomBytes(3, 4096), Aside::Copy));
  cases.push_back(Case("values of the other kind", Header() + "s\tLevel\tthree\ni\tLastUpgradeType\t7\ni\tCoins\t250\n",
                       Aside::None, {{"Coins", 250}}));
  cases.push_back(Case("an unknown kind", Header() + "f\tCoins\t2.5\ni\tLevel\t3\n", Aside::Copy, {{"Level", 3}}));
  cases.push_back(Case("numbers beyond 32 bits",
                       Header() + "i\tCoins\t99999999999\ni\tLevel\t-99999999999\ni\tArrowLevel\t2\n", Aside::Copy,
                       {{"ArrowLevel", 2}}));
  cases.push_back(Case("the largest balance", Header() + "i\tCoins\t" + std::to_string(MAX) + "\ni\tLevel\t3\n",
                       Aside::None, {{"Coins", MAX}, {"Level", 3}}));
  cases.push_back(Case("the lowest balance", Header() + "i\tCoins\t" + std::to_string(MIN) + "\ni\tLevel\t3\n",
                       Aside::None, {{"Coins", MIN}, {"Level", 3}}));
  cases.push_back(Case("the highest level", Header() + "i\tLevel\t" + std::to_string(MAX) + "\ni\tCoins\t250\n",
                       Aside::None, {{"Level", MAX}, {"Coins", 250}}));
  cases.push_back(Case("huge upgrade levels",
                       Header() + "i\tArrowLevel\t" + std::to_string(MAX) + "\ni\tIncomeLevel\t" + std::to_string(MAX) +
                           "\ni\tLevel\t3\n",
                       Aside::None, {{"Level", 3}}));
  {
    SaveCase folder = Case("a folder in place of the file", "", Aside::Folder);
    folder.folderInPlace = true;
    cases.push_back(folder);
  }
  {
    SaveCase readOnly = Case("a read-only folder", healthy, Aside::None, all, text);
    readOnly.readOnlyFolder = true;
    readOnly.untouched = true;
    cases.push_back(readOnly);
  }
  {
    SaveCase full = Case("a full disk", healthy, Aside::None, all, text);
    full.writeFault = ENOSPC;
    full.untouched = true;
    cases.push_back(full);
  }
  {
    // No copy can be kept, so the damaged file must never be written over.
    SaveCase both = Case("a damaged file on a full disk", healthy + RandomBytes(4, 100), Aside::None, all, text);
    both.writeFault = ENOSPC;
    both.untouched = true;
    cases.push_back(both);
  }
  return cases;
}

class SaveDamageTest : public SimTest {
 protected:
  // Two levels in the folder; true when the game started and played both.
  bool Play(const std::string& folder) {
    sim::SimOptions options = LevelOptions("straight");
    options.DataDir = folder;
    options.Levels = LEVELS;
    return Run(options).size() == static_cast<size_t>(LEVELS);
  }

  // The same in a child process that cannot write the folder: the user "nobody" when the tests
  // run as root (whom permissions do not stop).
  bool PlayWithoutWriteAccess(const std::string& folder) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
      sim::SimOptions options = LevelOptions("straight");
      options.DataDir = folder;
      options.Levels = LEVELS;
      ResetFacades();
      sim::SimRunner runner(options);
      const int code = runner.Run();
      ::_exit(code == sim::EXIT_RUN_OK && runner.Reports().size() == static_cast<size_t>(LEVELS) ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    EXPECT_TRUE(WIFEXITED(status)) << "the game died";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

TEST_F(SaveDamageTest, WhateverTheSaveFileTheGameStartsKeepsTheDamageAsideAndLosesNothing) {
  int started = 0;
  int keptAside = 0;
  int valuesKept = 0;
  int untouched = 0;
  const std::vector<SaveCase> cases = Cases();
  for (size_t index = 0; index < cases.size(); ++index) {
    const SaveCase& c = cases[index];
    SCOPED_TRACE(c.name);
    const std::string folder = dir + "/player-" + std::to_string(index);
    const std::string prefs = folder + "/preferences.txt";
    fs::create_directories(folder);
    if (c.folderInPlace) {
      fs::create_directories(prefs + "/inside");
    } else {
      WriteText(prefs, c.content);
    }

    LogCapture capture;
    capture.SetQuiet(true);
    bool played = false;
    if (c.readOnlyFolder) {
      // Others may read the way in, the level file and the save, and change nothing.
      fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
      fs::permissions(levelFile,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
      fs::permissions(prefs, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
      played = PlayWithoutWriteAccess(folder);
      fs::permissions(folder, fs::perms::owner_all);
      fs::permissions(prefs, fs::perms::owner_read | fs::perms::owner_write);
    } else {
      if (c.writeFault != 0) {
        // The analytics log meets a full disk too: /dev/full refuses every write.
        fs::create_symlink("/dev/full", folder + "/analytics.jsonl");
        FilePreferenceStore::FailWritesForTests(c.writeFault);
      }
      played = Play(folder);
      FilePreferenceStore::FailWritesForTests(0);
    }
    EXPECT_TRUE(played) << "the game did not start and play " << LEVELS << " levels";
    started += played ? 1 : 0;

    const std::string aside = prefs + ".damaged-1";
    switch (c.aside) {
      case Aside::None:
        EXPECT_FALSE(fs::exists(aside)) << "nothing was damaged, nothing to keep aside";
        break;
      case Aside::Copy:
        EXPECT_TRUE(fs::is_regular_file(aside));
        EXPECT_EQ(ReadAll(aside), c.content) << "the damaged file is kept byte for byte";
        keptAside += fs::is_regular_file(aside) ? 1 : 0;
        break;
      case Aside::Folder:
        EXPECT_TRUE(fs::is_directory(aside + "/inside")) << "the folder is moved aside whole";
        keptAside += fs::is_directory(aside) ? 1 : 0;
        break;
    }
    EXPECT_FALSE(fs::exists(prefs + ".tmp")) << "no half-written file is left behind";
    if (c.untouched) {
      EXPECT_EQ(ReadAll(prefs), c.content) << "a file the game could not write is as it was";
      untouched += ReadAll(prefs) == c.content ? 1 : 0;
    }

    // What the next start finds.
    capture.Clear();
    FilePreferenceStore reopened(prefs);
    if (!c.untouched || c.aside != Aside::None || c.content == HealthyFile()) {
      EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0) << "the game left a clean file";
    }
    for (const auto& [key, least] : c.ints) {
      EXPECT_GE(reopened.GetInt(key, std::numeric_limits<int32_t>::min()), least) << key;
      EXPECT_TRUE(reopened.HasKey(key)) << key;
      valuesKept += reopened.HasKey(key) && reopened.GetInt(key) >= least ? 1 : 0;
    }
    for (const auto& [key, value] : c.texts) {
      EXPECT_EQ(reopened.GetString(key, "?"), value) << key;
      valuesKept += reopened.GetString(key) == value ? 1 : 0;
    }
  }
  std::printf(
      "save-damage figures: %zu cases, %d started and played %d levels, %d damaged files kept aside, "
      "%d files the game could not write left as they were, %d values kept\n",
      cases.size(), started, LEVELS, keptAside, untouched, valuesKept);
}

}  // namespace
}  // namespace quiver::testing
