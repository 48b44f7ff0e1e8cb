// quiver-level-fuzz: spoils the shipped level files (LevelMutator.h) and hands each mutant to the
// game as a level file would reach it. A refused file must name itself and a field (or, for text
// that is not a JSON object or is too large, say where or how large); an accepted one must build
// and ride a few frames with the finger on the screen. Any crash or sanitizer report ends the run;
// a case that runs too long is reported as a hang and ends it too. At the end it prints the counts,
// the slowest case and the process's peak memory.
//
//   quiver-level-fuzz [--cases N] [--seed S] [--first I] [--frames F] [--hang-seconds T] [--levels DIR] [--show]
//
// Case i of seed S is the same mutant everywhere: `--seed S --first i --cases 1 --show` replays it.

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelMutator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"

namespace {

using namespace quiver;
using Clock = std::chrono::steady_clock;

struct Options {
  int64_t Cases = 300;
  uint64_t Seed = 1;
  int64_t First = 0;
  int Frames = 240;
  int HangSeconds = 120;
  std::string Levels;
  bool Show = false;
};

std::optional<Options> ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--show") {
      options.Show = true;
    } else if (hasValue && arg == "--cases") {
      options.Cases = std::atoll(argv[++i]);
    } else if (hasValue && arg == "--seed") {
      options.Seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (hasValue && arg == "--first") {
      options.First = std::atoll(argv[++i]);
    } else if (hasValue && arg == "--frames") {
      options.Frames = std::atoi(argv[++i]);
    } else if (hasValue && arg == "--hang-seconds") {
      options.HangSeconds = std::atoi(argv[++i]);
    } else if (hasValue && arg == "--levels") {
      options.Levels = argv[++i];
    } else {
      std::fprintf(stderr, "quiver-level-fuzz: unknown option '%s' (see the top of tests/fuzz/level_fuzz.cpp)\n",
                   arg.c_str());
      return std::nullopt;
    }
  }
  return options;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A refused file's first problem must name the file and then a field's path ("gates[2].at: ..."),
// or refuse the document as a whole and say why (where the JSON breaks, what stands at the top,
// how large it is).
bool NamesAField(const std::string& file, const std::vector<std::string>& problems, std::string& why) {
  static const std::regex field(R"(^[A-Za-z][A-Za-z0-9]*(\[\d+\])*(\.[A-Za-z][A-Za-z0-9]*(\[\d+\])*)*: [\s\S]+)");
  static const std::regex whole(
      R"(^(invalid JSON: [\s\S]*line \d+, column \d+[\s\S]*|expected an object at the top, found [\s\S]+|the file holds \d+ bytes; [\s\S]+))");
  if (problems.empty()) {
    why = "refused without a problem";
    return false;
  }
  for (const std::string& problem : problems) {
    if (problem.rfind(file + ": ", 0) != 0) {
      why = "a problem does not start with the file's name: " + problem.substr(0, 200);
      return false;
    }
  }
  // Enough of the line to see what it names (the library's text of broken JSON can quote much).
  const std::string first = problems.front().substr(file.size() + 2, 300);
  if (std::regex_match(first, field) || std::regex_match(first, whole)) return true;
  why = "the first problem names no field: " + problems.front().substr(0, 200);
  return false;
}

// Builds an accepted level in a world of its own and rides frames: the finger goes down, then
// sweeps from side to side. Returns false when the builder refuses a level validation accepted.
bool BuildAndRide(const LevelFile& level, const std::string& file, int frames, uint64_t seed) {
  Random::Shared().Seed(seed);
  World world;
  bool built = false;
  world.Scenes().SetBuildList({{"Level_1", [&](Scene& scene) { built = BuildLevelFromFile(scene, level, file); }}});
  world.Scenes().LoadSceneAsync("Level_1");
  Input& input = world.GetSystem<Input>();
  input.SetScreenSize({1080.0f, 1920.0f});
  world.Frame(1.0f / 60.0f);
  if (!built) return false;
  input.QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 1200.0f}});
  for (int f = 0; f < frames; ++f) {
    const float x = 540.0f + 500.0f * static_cast<float>(((f / 20) % 3) - 1);
    input.QueueEvent({PointerEvent::Kind::Move, 0, {x, 1200.0f}});
    world.Frame(1.0f / 60.0f);
  }
  input.QueueEvent({PointerEvent::Kind::Up, 0, {540.0f, 1200.0f}});
  world.Frame(1.0f / 60.0f);
  return true;
}

// Aborts the process when one case runs past its time, naming the case: a hang.
class HangWatch {
 public:
  explicit HangWatch(int seconds) : _seconds(seconds), _thread([this] { Watch(); }) {}
  ~HangWatch() {
    _done = true;
    _thread.join();
  }
  void Start(int64_t index) {
    _index = index;
    _started = Clock::now().time_since_epoch().count();
  }

 private:
  void Watch() {
    while (!_done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const Clock::duration ran = Clock::now().time_since_epoch() - Clock::duration(_started.load());
      if (ran > std::chrono::seconds(_seconds)) {
        std::fprintf(stderr, "quiver-level-fuzz: HANG: case %lld ran over %d s\n",
                     static_cast<long long>(_index.load()), _seconds);
        std::fflush(stderr);
        std::abort();
      }
    }
  }
  int _seconds;
  std::atomic<bool> _done{false};
  std::atomic<int64_t> _index{0};
  std::atomic<Clock::rep> _started{Clock::now().time_since_epoch().count()};
  std::thread _thread;
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> read = ReadOptions(argc, argv);
  if (!read) return 2;
  const Options& options = *read;
  const std::string folder = options.Levels.empty() ? LevelDirectory() : options.Levels;
  std::vector<nlohmann::json> levels;
  for (int n = 1; n <= 20; ++n) {
    const std::string text = ReadText(folder + "/" + LevelFileName(n));
    nlohmann::json level = nlohmann::json::parse(text, nullptr, false);
    if (level.is_discarded() || !ParseLevelText(LevelFileName(n), text).Ok()) {
      std::fprintf(stderr, "quiver-level-fuzz: %s/%s is missing or not a valid level\n", folder.c_str(),
                   LevelFileName(n).c_str());
      return 2;
    }
    levels.push_back(std::move(level));
  }

  HangWatch watch(options.HangSeconds);
  int64_t refused = 0;
  int64_t ridden = 0;
  int64_t failures = 0;
  double slowestMs = -1.0;
  std::string slowest;
  const auto began = Clock::now();
  for (int64_t i = options.First; i < options.First + options.Cases; ++i) {
    watch.Start(i);
    const auto start = Clock::now();
    Random random(options.Seed, static_cast<uint64_t>(i));
    const int level = random.Range(1, 21);
    const std::string file = LevelFileName(level);
    const fuzz::Mutant mutant = fuzz::Mutate(levels[static_cast<size_t>(level - 1)], random);
    std::string steps;
    for (const std::string& step : mutant.Steps) steps += (steps.empty() ? "" : "; ") + step;
    const std::string label = "case " + std::to_string(i) + " (" + file + ", " + std::to_string(mutant.Text.size()) +
                              " bytes: " + steps + ")";

    std::string failure;
    std::vector<std::string> problems;
    {
      LogCapture quiet;
      quiet.SetQuiet(true);
      const LevelLoadResult result = ParseLevelText(file, mutant.Text);
      problems = result.Problems;
      if (result.Ok()) {
        ++ridden;
        if (!BuildAndRide(*result.Level, file, options.Frames, options.Seed ^ static_cast<uint64_t>(i))) {
          failure = "validation accepted it but the builder refused it";
        }
      } else {
        ++refused;
        std::string why;
        if (!NamesAField(file, problems, why)) failure = why;
      }
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (ms > slowestMs) {
      slowestMs = ms;
      slowest = label;
    }
    if (options.Show) {
      std::printf("%s: %s in %.1f ms\n", label.c_str(),
                  problems.empty() ? "accepted, built and ridden" : problems.front().c_str(), ms);
    }
    if (!failure.empty()) {
      ++failures;
      std::printf("FAIL %s: %s\n", label.c_str(), failure.c_str());
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  std::printf(
      "quiver-level-fuzz: seed %llu, cases %lld to %lld: %lld refused, %lld accepted, built and ridden %d frames, "
      "%lld failures, %.1f s\n",
      static_cast<unsigned long long>(options.Seed), static_cast<long long>(options.First),
      static_cast<long long>(options.First + options.Cases - 1), static_cast<long long>(refused),
      static_cast<long long>(ridden), options.Frames, static_cast<long long>(failures), seconds);
  std::printf("slowest: %s in %.1f ms\n", slowest.c_str(), slowestMs);
  std::printf("peak memory: %.1f MB resident\n", PeakMegabytes());
  return failures == 0 ? 0 : 1;
}
