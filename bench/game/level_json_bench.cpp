// The 20 authored levels read from their JSON text, as the game loads them: parsed and read into
// LevelFile records (ReadJson), then the same with the validator's judgement added (ParseLevelText).
// For comparison, the same texts parsed into a document by the JSON library the reader used before
// (still here for the headless runner's reports); that covers only its parse, not the reading into
// records, so it is the least the old way took. Times are printed and never judged.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/FileRead.h"
#include "game/content/level/LevelFile.h"
#include "game/content/level/LevelLoading.h"

namespace {

using namespace quiver;

constexpr int LEVELS = 20;

const std::vector<std::string>& LevelTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> read;
    for (int level = 1; level <= LEVELS; ++level) read.push_back(ReadWholeFile(LevelFilePath(level)).Bytes);
    return read;
  }();
  return texts;
}

size_t TotalBytes() {
  size_t bytes = 0;
  for (const std::string& text : LevelTexts()) bytes += text.size();
  return bytes;
}

void BM_ReadTwentyLevels(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : LevelTexts()) {
      LevelFile level;
      const JsonResult result = ReadJson(text, level);
      if (!result) {
        state.SkipWithError(result.Error.c_str());
        return;
      }
      benchmark::DoNotOptimize(level);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(TotalBytes()));
}
BENCHMARK(BM_ReadTwentyLevels);

void BM_ReadAndJudgeTwentyLevels(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : LevelTexts()) {
      const LevelLoadResult result = ParseLevelText("Level.json", text);
      if (!result.Level) {
        state.SkipWithError(result.Problems.empty() ? "not read" : result.Problems[0].c_str());
        return;
      }
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(TotalBytes()));
}
BENCHMARK(BM_ReadAndJudgeTwentyLevels);

void BM_OldLibraryParseOnlyTwentyLevels(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : LevelTexts()) {
      const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
      if (document.is_discarded()) {
        state.SkipWithError("not JSON");
        return;
      }
      benchmark::DoNotOptimize(document);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(TotalBytes()));
}
BENCHMARK(BM_OldLibraryParseOnlyTwentyLevels);

}  // namespace
