#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace {

// A scratch folder for one benchmark run, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quiver-prefs-bench-XXXXXX";
    if (::mkdtemp(pattern.data())) _path = pattern;
  }
  ~ScratchFolder() {
    if (_path.empty()) return;
    std::remove((File() + ".tmp").c_str());
    std::remove(File().c_str());
    ::rmdir(_path.c_str());
  }
  bool Ok() const { return !_path.empty(); }
  std::string File() const { return _path + "/preferences.txt"; }

 private:
  std::string _path;
};

// What the game pays each time it stores the balance: one key changes, the whole file is rewritten,
// synced and renamed into place. Arg: how many other keys the file holds.
void BM_FileStoreSetInt(benchmark::State& state) {
  ScratchFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  quiver::FilePreferenceStore store(folder.File());
  for (int64_t i = 0; i < state.range(0); ++i) store.SetInt("Key" + std::to_string(i), static_cast<int32_t>(i));
  int32_t coins = 0;
  for (auto _ : state) store.SetInt("Coins", ++coins);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FileStoreSetInt)->Arg(6)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_MemoryStoreSetInt(benchmark::State& state) {
  quiver::MemoryPreferenceStore store;
  for (int64_t i = 0; i < state.range(0); ++i) store.SetInt("Key" + std::to_string(i), static_cast<int32_t>(i));
  int32_t coins = 0;
  for (auto _ : state) store.SetInt("Coins", ++coins);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemoryStoreSetInt)->Arg(6)->Arg(100);

void BM_MemoryStoreGetInt(benchmark::State& state) {
  quiver::MemoryPreferenceStore store;
  store.SetInt("Coins", 250);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Coins"));
}
BENCHMARK(BM_MemoryStoreGetInt);

}  // namespace
