/*
 * Checks RemoteStore, which keeps text values by key in three layers: file, command line and page
 * query, from lowest to highest. A getter takes the text from the highest layer that has the key,
 * converts it, and gives the caller's default when the key is missing or the text does not
 * convert. Values arrive through Set, JSON, command-line pairs or a page query, and the startup
 * tests run the path from arguments and a data folder to the store. Bad input is often judged by
 * its warnings, so a LogCapture must exist before the call that logs them.
 */
#include "sdk/remote/RemoteStore.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "sdk/remote/RemoteArguments.h"

namespace quiver::sdk {
namespace {

// A fresh, empty folder for one test, removed afterwards.
class TempFolder {
 public:
  // The folder is named after the running test, so tests run side by side do not share one. It is
  // cleared first in case an earlier run ended before its destructor. Create it only inside a
  // test, because current_test_info() is null elsewhere.
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _path = std::filesystem::temp_directory_path() /
            (std::string{"quiver-sdk-"} + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~TempFolder() { std::filesystem::remove_all(_path); }

  std::string Path() const { return _path.string(); }
  // Binary mode keeps the bytes exactly as given on every platform. The full path is returned so
  // that a test can pass it on as an argument.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string file = (_path / name).string();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return file;
  }

 private:
  std::filesystem::path _path;
};

TEST(RemoteStore, EmptyStoreGivesEveryGetterItsDefault) {
  const RemoteStore store;
  EXPECT_EQ(store.GetString("Anything"), "");
  EXPECT_EQ(store.GetString("Anything", "fallback"), "fallback");
  EXPECT_EQ(store.GetInt("EndOfLevelType", 0), 0);
  EXPECT_EQ(store.GetFloat("GameSpeed", 8.5f), 8.5f);
  EXPECT_TRUE(store.GetBool("IsIdleIncrementActive", true));
  EXPECT_FALSE(store.HasKey("GameSpeed"));
}

TEST(RemoteStore, UnreadableTextFallsBackToTheDefaultOfItsOwnKeyOnly) {
  RemoteStore store;
  // "12.5" is not a whole number, so GetInt gives its default of 10 and does not cut it to 12.
  store.Set(RemoteSource::CommandLine, "TouchSensitivity", "12.5");
  store.Set(RemoteSource::CommandLine, "LevelEndMultiplier", "5");
  // "0" does not count as a boolean, so the default of true stands. "TRUE" below does count,
  // whatever its letter case.
  store.Set(RemoteSource::CommandLine, "IsIdleIncrementActive", "0");
  store.Set(RemoteSource::CommandLine, "AreAllGatesBlue", "TRUE");
  store.Set(RemoteSource::CommandLine, "GameSpeed", "fast");
  store.Set(RemoteSource::CommandLine, "DelayNoThanks", "2.5");

  EXPECT_EQ(store.GetInt("TouchSensitivity", 10), 10);
  EXPECT_EQ(store.GetInt("LevelEndMultiplier", 3), 5);
  EXPECT_TRUE(store.GetBool("IsIdleIncrementActive", true));
  EXPECT_TRUE(store.GetBool("AreAllGatesBlue", false));
  EXPECT_EQ(store.GetFloat("GameSpeed", 8.5f), 8.5f);
  EXPECT_EQ(store.GetFloat("DelayNoThanks", 3.0f), 2.5f);
  // A failed conversion leaves the stored text alone, so it can still be read as a string.
  EXPECT_EQ(store.GetString("GameSpeed"), "fast");
}

TEST(RemoteStore, KeysAreCaseSensitive) {
  RemoteStore store;
  store.Set(RemoteSource::File, "GameSpeed", "9");
  EXPECT_EQ(store.GetFloat("gamespeed", 8.5f), 8.5f);
  EXPECT_EQ(store.GetFloat("GameSpeed", 8.5f), 9.0f);
}

TEST(RemoteStore, HigherLayersWinWhateverOrderTheyWereLoadedIn) {
  struct Case {
    std::vector<RemoteSource> loadOrder;
    const char* expected;
  };
  const Case cases[] = {
      {{RemoteSource::File, RemoteSource::CommandLine, RemoteSource::PageQuery}, "PageQuery"},
      {{RemoteSource::PageQuery, RemoteSource::CommandLine, RemoteSource::File}, "PageQuery"},
      {{RemoteSource::CommandLine, RemoteSource::File}, "CommandLine"},
      {{RemoteSource::File}, "File"},
  };
  // Indexed by the value of RemoteSource, so the order here must match the order of the enum:
  // File, CommandLine, PageQuery.
  const char* names[] = {"File", "CommandLine", "PageQuery"};
  for (const Case& c : cases) {
    RemoteStore store;
    // Each layer stores its own name, so the text read back tells which layer won.
    for (RemoteSource source : c.loadOrder) store.Set(source, "Key", names[static_cast<int>(source)]);
    EXPECT_EQ(store.GetString("Key"), c.expected);
  }
}

TEST(RemoteStore, ClearingALayerUncoversTheOneBelow) {
  RemoteStore store;
  store.Set(RemoteSource::File, "RestartFromLevel", "5");
  store.Set(RemoteSource::CommandLine, "RestartFromLevel", "7");
  // The value goes from 7 to the file's 5 here, and to the default of 4 once every layer is
  // cleared.
  store.Clear(RemoteSource::CommandLine);
  EXPECT_EQ(store.GetInt("RestartFromLevel", 4), 5);
  store.ClearAll();
  EXPECT_EQ(store.GetInt("RestartFromLevel", 4), 4);
}

TEST(RemoteStoreFile, TakesStringsAsTextAndNumbersAndBooleansAsTheirJsonText) {
  RemoteStore store;
  LogCapture capture;
  capture.SetQuiet(true);
  // The load succeeds although three members cannot be stored: an object, an array and a null are
  // skipped one by one, each with a warning that quotes its key. EnemyHP holds JSON inside a
  // string, so it is kept as text with its escapes resolved.
  ASSERT_TRUE(store.LoadJsonText(R"({
      "EndOfLevelType": "2",
      "GameSpeed": 9.5,
      "LevelEndMultiplier": 4,
      "AreAllGatesBlue": true,
      "EnemyHP": "{\"Giant\": 20}",
      "ArrowFollowerCamera": {"CameraDistance": 2},
      "Costs": [1, 2],
      "Nothing": null
    })",
                                 "test"));

  EXPECT_EQ(store.GetInt("EndOfLevelType", 0), 2);
  EXPECT_EQ(store.GetString("GameSpeed"), "9.5");
  EXPECT_EQ(store.GetFloat("GameSpeed", 8.5f), 9.5f);
  EXPECT_EQ(store.GetInt("LevelEndMultiplier", 3), 4);
  EXPECT_EQ(store.GetString("AreAllGatesBlue"), "true");
  EXPECT_TRUE(store.GetBool("AreAllGatesBlue", false));
  EXPECT_EQ(store.GetString("EnemyHP"), R"({"Giant": 20})");
  for (const char* skipped : {"ArrowFollowerCamera", "Costs", "Nothing"}) {
    EXPECT_FALSE(store.HasKey(skipped)) << skipped;
    EXPECT_TRUE(capture.ContainsSubstring(std::string{"\""} + skipped + "\"")) << skipped;
  }
  EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
}

TEST(RemoteStoreFile, DocumentsThatAreNotAnObjectAreReportedAndLeftOut) {
  // The array and the quoted string are valid JSON but are still refused, because only an object
  // has keys to store.
  const char* documents[] = {"{ not json", "[1, 2]", "\"text\"", ""};
  for (const char* document : documents) {
    RemoteStore store;
    LogCapture capture;
    capture.SetQuiet(true);
    EXPECT_FALSE(store.LoadJsonText(document, "broken.json")) << document;
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << document;
    EXPECT_TRUE(capture.ContainsSubstring("broken.json")) << document;
  }
}

TEST(RemoteStoreFile, AMissingOptionalFileIsSilentAndAMissingNamedFileIsReported) {
  TempFolder folder;
  RemoteStore store;
  LogCapture capture;
  capture.SetQuiet(true);
  // Both loads fail; the flag decides only whether the failure is logged. The count of 1 below
  // therefore belongs to the second call.
  EXPECT_FALSE(store.LoadFile(folder.Path() + "/remote_config.json", /*required=*/false));
  EXPECT_EQ(capture.Lines().size(), 0u);
  EXPECT_FALSE(store.LoadFile(folder.Path() + "/named.json", /*required=*/true));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST(RemoteStoreCommandLine, SplitsPairsAtTheFirstEqualsSign) {
  RemoteStore store;
  LogCapture capture;
  capture.SetQuiet(true);
  EXPECT_TRUE(store.ApplyCommandLinePair("GameSpeed=9.5"));
  // The value contains another equals sign, in "b=c", which must survive the split.
  EXPECT_TRUE(store.ApplyCommandLinePair("EnemyHP={\"Giant\":20,\"a\":\"b=c\"}"));
  EXPECT_TRUE(store.ApplyCommandLinePair("Empty="));
  EXPECT_FALSE(store.ApplyCommandLinePair("NoEquals"));
  EXPECT_FALSE(store.ApplyCommandLinePair("=value"));

  EXPECT_EQ(store.GetFloat("GameSpeed", 8.5f), 9.5f);
  EXPECT_EQ(store.GetString("EnemyHP"), "{\"Giant\":20,\"a\":\"b=c\"}");
  // An empty value is still stored: the key exists, but its text is not a number, so GetInt gives
  // 3.
  EXPECT_TRUE(store.HasKey("Empty"));
  EXPECT_EQ(store.GetInt("Empty", 3), 3);
  EXPECT_FALSE(store.HasKey("NoEquals"));
  // One warning for each refused pair: the first has no equals sign, the second has no key before
  // it.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

TEST(RemoteStorePageQuery, ReadsDecodedPairsAboveEveryOtherLayer) {
  RemoteStore store;
  store.Set(RemoteSource::CommandLine, "GameSpeed", "7");
  // Both "%20" and "+" become spaces, so Title reads "x y z". The 9.5 hides the command line's 7.
  store.ApplyPageQuery("?GameSpeed=9.5&Title=x%20y+z&EndOfLevelType=1");
  EXPECT_EQ(store.GetFloat("GameSpeed", 8.5f), 9.5f);
  EXPECT_EQ(store.GetString("Title"), "x y z");
  EXPECT_EQ(store.GetInt("EndOfLevelType", 0), 1);
}

TEST(RemoteStoreStartup, ReadsTheDataFolderFileThenTheCommandLineOverIt) {
  TempFolder folder;
  folder.Write("remote_config.json", R"({"GameSpeed": "9", "RestartFromLevel": 6})");
  RemoteStore store;
  // Both spellings are accepted, "--remote" followed by a pair and "--remote=" joined to it; the
  // joined form holds a second equals sign that belongs to the pair. "--levels" is not a remote
  // option and is passed over. GameSpeed goes from the file's 9 to 11, while RestartFromLevel
  // keeps the file's 6.
  LoadRemoteStoreFromStartup(
      store, {"quiver-sim", "--levels", "3", "--remote", "GameSpeed=11", "--remote=DelayNoThanks=1"}, folder.Path());
  EXPECT_EQ(store.GetFloat("GameSpeed", 8.5f), 11.0f);
  EXPECT_EQ(store.GetInt("RestartFromLevel", 4), 6);
  EXPECT_EQ(store.GetFloat("DelayNoThanks", 3.0f), 1.0f);
  EXPECT_FALSE(store.HasKey("--levels"));
}

TEST(RemoteStoreStartup, AFileNamedOnTheCommandLineReplacesTheDataFolderFile) {
  TempFolder folder;
  folder.Write("remote_config.json", R"({"GameSpeed": "9"})");
  const std::string named = folder.Write("other.json", R"({"RestartFromLevel": "8"})");
  RemoteStore store;
  LoadRemoteStoreFromStartup(store, {"quiver", "--remote-config", named}, folder.Path());
  // If both files were read, the folder's GameSpeed would still be here, so the named file is used
  // instead of it and not on top of it.
  EXPECT_FALSE(store.HasKey("GameSpeed"));
  EXPECT_EQ(store.GetInt("RestartFromLevel", 4), 8);
}

TEST(RemoteStoreStartup, AnOptionWithoutItsValueIsReportedAndIgnored) {
  RemoteStore store;
  LogCapture capture;
  capture.SetQuiet(true);
  // The option is the last argument, so no pair follows it to be read.
  LoadRemoteStoreFromStartup(store, {"quiver", "--remote"}, "");
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

// Keys a game might read, for the unknown-key report.
constexpr const char* KNOWN_KEYS[] = {"GameSpeed", "EnemyCoin", "TouchSensitivity", "RoadKill"};

// A key given somewhere, and what its one warning must say.
struct UnknownKeyCase {
  RemoteSource source;
  const char* key;
  const char* where;  // part of the warning: where the key was given
  const char* meant;  // part of the warning: the known key suggested; nullptr: none
};

TEST(RemoteStoreUnknownKeys, EachKeyTheGameDoesNotReadIsNamedInOneWarningWithWhereItCameFrom) {
  // A suggestion needs a close match: one extra letter or a difference in case is enough. "Road"
  // begins the known key "RoadKill" but is four letters short, so it gets none.
  const UnknownKeyCase cases[] = {
      {RemoteSource::CommandLine, "GameSpeeed", "on the command line", "Did you mean \"GameSpeed\""},
      {RemoteSource::File, "gamespeed", "in \"tuning.json\"", "Did you mean \"GameSpeed\""},
      {RemoteSource::PageQuery, "EnemyCoins", "in the page's address", "Did you mean \"EnemyCoin\""},
      {RemoteSource::PageQuery, "utm_source", "in the page's address", nullptr},
      {RemoteSource::CommandLine, "Road", "on the command line", nullptr},
  };
  for (const UnknownKeyCase& c : cases) {
    RemoteStore store;
    // Gives the file layer its name, which the "gamespeed" case expects in its warning, since Set
    // carries no file name. This key and RoadKill are known, so they must add no warnings.
    store.LoadJsonText(R"({"GameSpeed": 9})", "tuning.json");
    store.Set(RemoteSource::CommandLine, "RoadKill", "false");
    store.Set(c.source, c.key, "1");
    LogCapture capture;
    capture.SetQuiet(true);
    // Repeated calls must not repeat the warning, so the store has to remember which keys it has
    // reported.
    for (int call = 0; call < 3; ++call) store.ReportUnknownKeys(KNOWN_KEYS);
    ASSERT_EQ(capture.Count(LogLevel::Warning), 1) << c.key;
    const std::string& line = capture.Lines()[0].text;
    // The quotes are part of the search, so a longer key that merely contains this one does not
    // match.
    EXPECT_NE(line.find(std::string("\"") + c.key + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.where), std::string::npos) << line;
    if (c.meant) {
      EXPECT_NE(line.find(c.meant), std::string::npos) << line;
    } else {
      EXPECT_EQ(line.find("Did you mean"), std::string::npos) << line;
    }
  }
}

TEST(RemoteStoreUnknownKeys, KnownKeysAndAnEmptyStoreAreNeverNamed) {
  RemoteStore store;
  LogCapture capture;
  store.ReportUnknownKeys(KNOWN_KEYS);
  // Each known key is set in the page query layer, so the second report has four keys to go
  // through and must still stay silent.
  for (const char* key : KNOWN_KEYS) store.Set(RemoteSource::PageQuery, key, "1");
  store.ReportUnknownKeys(KNOWN_KEYS);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST(RemoteStoreUnknownKeys, AKeyGivenInSeveralPlacesIsNamedOnceWithEachPlace) {
  RemoteStore store;
  store.Set(RemoteSource::File, "GameSpeeed", "9");
  store.Set(RemoteSource::CommandLine, "GameSpeeed", "10");
  LogCapture capture;
  capture.SetQuiet(true);
  store.ReportUnknownKeys(KNOWN_KEYS);
  ASSERT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(capture.ContainsSubstring("on the command line"));
  // The file layer was filled through Set and no file was loaded, so only the start of the phrase
  // is checked and no file name.
  EXPECT_TRUE(capture.ContainsSubstring("in \""));
}

}  // namespace
}  // namespace quiver::sdk
