/*
 * Checks the gate between a web page's address and the remote settings. MayTuneFromPageQuery
 * decides from the build and the page, then ApplyPageQueryWhenAllowed acts on that answer: it
 * either loads the query into the store or leaves the store alone and logs a note. The tests judge
 * the result by the store's values and the captured log.
 */
#include "sdk/remote/WebPageQuery.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "sdk/remote/RemoteStore.h"
#include "sdk/settings/BuildSettings.h"

namespace quiver::sdk {
namespace {

// A build's identifiers: the players' build has its own application identifier, a development
// build the development one (as the cheat menu tells them apart).
BuildSettings Build(bool development) {
  // Works on a copy, so the shared settings keep their own identifiers.
  BuildSettings build = GetBuildSettings();
  build.DevelopmentApplicationId = "com.quiver.development.arcade.quiverswarm";
  build.ApplicationId = development ? build.DevelopmentApplicationId : "com.quiver.arcade.quiverswarm";
  return build;
}

struct PageCase {
  const char* what;
  bool development;
  bool testPage;
  bool reads;
};

// A link "?EnemyCoin=..." to the players' page would be a coin cheat.
TEST(PageQueryTuning, OnlyTheTestPageAndDevelopmentBuildsReadSettingsFromTheAddress) {
  const PageCase cases[] = {
      {"the players' page", false, false, false},
      {"the test page of the players' build", false, true, true},
      {"a development build's page", true, false, true},
      {"a development build's test page", true, true, true},
  };
  // Decoded, this gives EnemyCoin the text {"Minion":1000000} and GameSpeed the text 9.5.
  const std::string query = "?EnemyCoin=%7B%22Minion%22%3A1000000%7D&GameSpeed=9.5";
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    const bool allowed = MayTuneFromPageQuery(Build(c.development), c.testPage);
    EXPECT_EQ(allowed, c.reads);
    RemoteStore store;
    // The three speeds tell the outcomes apart: 9.5 means the query was read, 9 that it was
    // refused, and 8.5 that the file layer was lost too.
    store.Set(RemoteSource::File, "GameSpeed", "9");
    LogCapture capture;
    capture.SetQuiet(true);
    ApplyPageQueryWhenAllowed(store, query, allowed);
    EXPECT_EQ(store.HasKey("EnemyCoin"), c.reads);
    EXPECT_EQ(store.GetFloat("GameSpeed", 8.5f), c.reads ? 9.5f : 9.0f) << "the other layers stay as they are";
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    EXPECT_EQ(capture.ContainsSubstring("not read for settings"), !c.reads) << "an ignored address is said once";
  }
}

TEST(PageQueryTuning, AnEmptyAddressQueryIsIgnoredWithoutAWord) {
  // Neither text holds a pair, so there is nothing to refuse and no note is logged, although
  // reading is not allowed.
  for (const char* query : {"", "?"}) {
    RemoteStore store;
    LogCapture capture;
    ApplyPageQueryWhenAllowed(store, query, false);
    EXPECT_TRUE(capture.Lines().empty()) << query;
  }
}

}  // namespace
}  // namespace quiver::sdk
