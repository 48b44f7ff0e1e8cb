#include <benchmark/benchmark.h>

#include "engine/core/Log.h"

namespace {

// A captured log line: what a component pays for each line the game writes while a test listens.
void BM_LogCapturedLine(benchmark::State& state) {
  quiver::LogCapture capture;
  capture.SetQuiet(true);
  for (auto _ : state) {
    quiver::Log::Info("Arrow count ", 42);
    if (capture.Lines().size() > 4096) capture.Clear();
  }
}
BENCHMARK(BM_LogCapturedLine);

}  // namespace
