/*
 * Checks what the analytics and attribution services record and what reaches the sinks. Both
 * services feed one EventRecorder, which keeps recent events in memory and hands each new one,
 * with its JSON line, to the sinks added so far. A test therefore adds its sinks first, calls the
 * services, and then compares the events, the lines or the file. The file tests work in temporary
 * folders of their own, or use paths that cannot be opened or written to bring about failures.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/AttributionService.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/analytics/JsonLinesFileSink.h"

namespace quiver::sdk {
namespace {

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened gives the same empty text as an empty file.
  std::string text;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return text;
  char buffer[512];
  // The count holds the size of a short last chunk, and zero ends the loop at the end of the file
  // or on an error.
  size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, count);
  std::fclose(in);
  return text;
}

// Remembers every line handed to it, to check what sinks receive.
class LineSink final : public EventSink {
 public:
  // The recorder takes ownership of the sink, so the lines live in the test's own vector. That
  // vector must outlive the last event recorded.
  explicit LineSink(std::vector<std::string>& lines) : _lines(lines) {}
  // The view is copied into a string of its own, so the kept line does not depend on the caller's
  // buffer.
  void Write(const AnalyticsEvent&, std::string_view jsonLine) override { _lines.emplace_back(jsonLine); }

 private:
  std::vector<std::string>& _lines;
};

struct Services {
  // Declared first because both services are built on it. It is also destroyed last, after them.
  EventRecorder recorder;
  AnalyticsService analytics{recorder};
  AttributionService attribution{recorder};
};

TEST(AnalyticsEvents, EachCallIsOneJsonLineOfItsKind) {
  Services services;
  services.analytics.LevelStarted(8);
  services.analytics.LevelCompleted(25);
  services.analytics.LevelFailed(3);
  services.analytics.CustomEvent("rw_incremental", 4, {{"total", 2}});
  services.analytics.CustomEvent("fail_out_of_arrows", 5);
  // Parameters keep the order they were given in, "b" before "a". A level of -1 is written like
  // any other, and the extremes of int32_t must come out whole.
  services.analytics.CustomEvent("two", -1, {{"b", INT32_MIN}, {"a", INT32_MAX}});
  services.attribution.TrackEvent("lvl020");
  // The quotes and the line break have to be escaped, or one event would no longer be one valid
  // line.
  services.analytics.CustomEvent("odd \"name\"\n", 1);

  // In raw strings a backslash is an ordinary character, so the \n in the last entry is two
  // characters, as the escaped output should be.
  const std::vector<std::string> expected = {
      R"({"kind":"level_started","level":8})",
      R"({"kind":"level_completed","level":25})",
      R"({"kind":"level_failed","level":3})",
      R"({"kind":"custom","name":"rw_incremental","level":4,"parameters":{"total":2}})",
      R"({"kind":"custom","name":"fail_out_of_arrows","level":5})",
      R"({"kind":"custom","name":"two","level":-1,"parameters":{"b":-2147483648,"a":2147483647}})",
      R"({"kind":"attribution","token":"lvl020"})",
      R"({"kind":"custom","name":"odd \"name\"\n","level":1})",
  };
  const auto& events = services.recorder.Events();
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(ToJsonLine(events[i]), expected[i]);
    // This checks the test's own expected text for valid JSON. The last argument makes parse
    // return a discarded value instead of throwing.
    EXPECT_FALSE(nlohmann::json::parse(expected[i], nullptr, false).is_discarded()) << expected[i];
  }
}

TEST(AnalyticsEvents, AreKeptInOrderAsDataForTests) {
  Services services;
  services.analytics.LevelCompleted(20);
  services.attribution.TrackEvent("lvl020");
  const auto& events = services.recorder.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], AnalyticsEvent::ForLevel(AnalyticsEventKind::LevelCompleted, 20));
  EXPECT_EQ(events[1], AnalyticsEvent::ForAttribution("lvl020"));
}

TEST(AnalyticsEvents, ThePageReadsThemAsOneJsonArray) {
  Services services;
  // Without events the result is still a valid array.
  EXPECT_EQ(services.recorder.EventsAsJsonArray(), "[]");
  services.analytics.LevelStarted(1);
  services.analytics.CustomEvent("passed_finish_line", 1, {{"arrows", 37}});
  // Text that cannot be parsed gives a discarded value, which then fails the is_array check.
  const nlohmann::json array = nlohmann::json::parse(services.recorder.EventsAsJsonArray(), nullptr, false);
  ASSERT_TRUE(array.is_array());
  ASSERT_EQ(array.size(), 2u);
  EXPECT_EQ(array[1]["parameters"]["arrows"], 37);
  // Each line ends with a line break, the last one included.
  EXPECT_EQ(services.recorder.EventsAsJsonLines(),
            "{\"kind\":\"level_started\",\"level\":1}\n"
            "{\"kind\":\"custom\",\"name\":\"passed_finish_line\",\"level\":1,\"parameters\":{\"arrows\":37}}\n");
}

TEST(AnalyticsEvents, EverySinkHearsEveryLaterEvent) {
  Services services;
  std::vector<std::string> first;
  std::vector<std::string> second;
  services.recorder.AddSink(std::make_unique<LineSink>(first));
  services.analytics.LevelStarted(1);
  // This sink is added after the first event and hears only the second, because earlier events are
  // not replayed.
  services.recorder.AddSink(std::make_unique<LineSink>(second));
  services.analytics.LevelFailed(1);
  EXPECT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0], R"({"kind":"level_failed","level":1})");
}

TEST(AnalyticsFile, AppendsOneFlushedLinePerEventAfterWhatIsAlreadyThere) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quiver-sdk-analytics-file";
  // Files left by an interrupted run would be appended to and break the exact comparison below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / std::string{ANALYTICS_FILE_NAME}).string();
  {
    std::FILE* earlier = std::fopen(path.c_str(), "wb");
    std::fputs("{\"kind\":\"level_started\",\"level\":1}\n", earlier);
    // The earlier line is written out and its handle closed before the sink touches the file.
    std::fclose(earlier);
  }
  Services services;
  services.recorder.AddSink(std::make_unique<JsonLinesFileSink>(path));
  services.analytics.LevelCompleted(1);
  // Read while the sink still holds the file open: the line must already be on disk.
  EXPECT_EQ(ReadFile(path),
            "{\"kind\":\"level_started\",\"level\":1}\n"
            "{\"kind\":\"level_completed\",\"level\":1}\n");
  services.attribution.TrackEvent("lvl010");
  EXPECT_EQ(ReadFile(path),
            "{\"kind\":\"level_started\",\"level\":1}\n"
            "{\"kind\":\"level_completed\",\"level\":1}\n"
            "{\"kind\":\"attribution\",\"token\":\"lvl010\"}\n");
  std::filesystem::remove_all(folder);
}

TEST(AnalyticsFile, AnUnwritableFileWarnsOnceAndEventsAreStillKept) {
  LogCapture capture;
  capture.SetQuiet(true);
  Services services;
  services.recorder.AddSink(std::make_unique<JsonLinesFileSink>("/nonexistent-folder/quiver/analytics.jsonl"));
  services.analytics.LevelStarted(1);
  services.analytics.LevelCompleted(1);
  // Both events fail to reach the file, but only the first failure is reported.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_EQ(services.recorder.Events().size(), 2u);
}

TEST(AnalyticsFile, AFullDiskWarnsOnceAndTheGamePlaysOn) {
  // /dev/full takes the file open and refuses every write with "no space left", as a full disk does.
  LogCapture capture;
  capture.SetQuiet(true);
  Services services;
  auto sink = std::make_unique<JsonLinesFileSink>("/dev/full");
  // Moving the unique_ptr does not move the sink itself, so this reference stays good while the
  // recorder owns it.
  const JsonLinesFileSink& full = *sink;
  services.recorder.AddSink(std::move(sink));
  services.analytics.LevelStarted(1);
  services.analytics.CustomEvent("rw_incremental", 1, {{"total", 0}});
  services.analytics.LevelCompleted(1);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << "one warning for the whole run of failures";
  EXPECT_TRUE(capture.ContainsSubstring("/dev/full"));
  // Asking strerror for the text keeps the check in step with the platform's own wording.
  EXPECT_TRUE(capture.ContainsSubstring(std::strerror(ENOSPC)));
  // Every lost event is counted, although the warning comes only once.
  EXPECT_EQ(full.DroppedEvents(), 3);
  EXPECT_EQ(services.recorder.Events().size(), 3u) << "the events are still kept in memory";
}

TEST(AnalyticsFile, AFileThatCanBeWrittenAgainTakesTheLaterEventsWithoutAnotherWarning) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quiver-sdk-analytics-later";
  // The folder is removed and not created again yet, so the sink begins with a path it cannot
  // open.
  std::filesystem::remove_all(folder);
  const std::string path = (folder / std::string{ANALYTICS_FILE_NAME}).string();
  LogCapture capture;
  capture.SetQuiet(true);
  Services services;
  services.recorder.AddSink(std::make_unique<JsonLinesFileSink>(path));
  services.analytics.LevelStarted(1);  // the folder is missing: dropped
  services.analytics.LevelStarted(1);
  std::filesystem::create_directories(folder);
  // The sink tries again when an event arrives, so this one is written. The two dropped earlier
  // are not added afterwards, as the file's content shows.
  services.analytics.LevelCompleted(1);
  services.analytics.LevelStarted(2);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_EQ(ReadFile(path), "{\"kind\":\"level_completed\",\"level\":1}\n{\"kind\":\"level_started\",\"level\":2}\n");
  std::filesystem::remove_all(folder);
}

TEST(AnalyticsEvents, ALongSessionKeepsTheLatestInMemoryAndHandsEveryOneToTheSinks) {
  Services services;
  std::vector<std::string> lines;
  services.recorder.AddSink(std::make_unique<LineSink>(lines));
  // Going well past the limit makes the recorder drop old events, and the extra 7 keeps the total
  // from being a round multiple. With a limit of 100 this would be 1007 events.
  const int32_t total = static_cast<int32_t>(EventRecorder::KEPT_EVENTS) * 10 + 7;
  for (int32_t level = 1; level <= total; ++level) services.analytics.LevelStarted(level);
  const auto& events = services.recorder.Events();
  // The number kept may lie between one and two times the limit, so the checks below work from the
  // actual size.
  EXPECT_GE(events.size(), EventRecorder::KEPT_EVENTS);
  EXPECT_LE(events.size(), 2 * EventRecorder::KEPT_EVENTS) << "memory must not grow with the session";
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().Level, total);
  // Levels count up by one, so the first kept level follows from the size. With 1007 events and
  // 150 kept, it would be 858.
  EXPECT_EQ(events.front().Level, total - static_cast<int32_t>(events.size()) + 1)
      << "the kept ones are the latest, in order";
  // Dropping events from memory takes nothing away from the sinks.
  EXPECT_EQ(lines.size(), static_cast<size_t>(total));
}

}  // namespace
}  // namespace quiver::sdk
