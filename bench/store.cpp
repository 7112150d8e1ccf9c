// Preference store: durable writes and reads per second.
// The file goes to $TMPDIR (or /tmp); put TMPDIR on the disk you want measured.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"

namespace {

// A fresh folder for one benchmark run.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tovarin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File() const { return (path_ / "prefs.sqlite3").string(); }

 private:
  std::filesystem::path path_;
};

// A store about as full as a long-played game's.
void Fill(tov::KeyValueStore& store) {
  for (int level = 1; level <= 300; ++level) {
    store.SetString("Stats_" + std::to_string(level) + "_Mode0", "31");
  }
  store.SetInt("Coin", 0);
}

void BM_SqliteDurableWriteInt(benchmark::State& state) {
  BenchFolder folder;
  auto store = tov::SqliteStore::Open(folder.File());
  if (!store) {
    state.SkipWithError("cannot open the store file");
    return;
  }
  Fill(*store);
  int32_t coins = 0;
  for (auto _ : state) store->SetInt("Coin", ++coins);
  state.SetItemsProcessed(state.iterations());
  if (store->FailedWrites() != 0) state.SkipWithError("writes failed");
}
// Wall time: the cost of a durable write is waiting for the disk, not CPU.
BENCHMARK(BM_SqliteDurableWriteInt)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

void BM_SqliteDurableWriteString(benchmark::State& state) {
  BenchFolder folder;
  auto store = tov::SqliteStore::Open(folder.File());
  if (!store) {
    state.SkipWithError("cannot open the store file");
    return;
  }
  Fill(*store);
  // Every write changes the stored text: SQLite skips rewriting an equal row,
  // which would measure no disk work at all.
  int64_t n = 0;
  for (auto _ : state) {
    std::string key = "Stats_" + std::to_string(n % 300 + 1) + "_Mode0";
    store->SetString(key, (n / 300) % 2 == 0 ? "21" : "31");
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteDurableWriteString)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

void BM_SqliteRead(benchmark::State& state) {
  BenchFolder folder;
  auto store = tov::SqliteStore::Open(folder.File());
  if (!store) {
    state.SkipWithError("cannot open the store file");
    return;
  }
  Fill(*store);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetInt("Coin", 0));
    benchmark::DoNotOptimize(store->GetString("Stats_150_Mode0", "00"));
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SqliteRead);

void BM_SqliteOpen(benchmark::State& state) {
  BenchFolder folder;
  {
    auto store = tov::SqliteStore::Open(folder.File());
    if (!store) {
      state.SkipWithError("cannot open the store file");
      return;
    }
    Fill(*store);
  }
  for (auto _ : state) benchmark::DoNotOptimize(tov::SqliteStore::Open(folder.File()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MemoryWriteInt(benchmark::State& state) {
  tov::MemoryStore store;
  Fill(store);
  int32_t coins = 0;
  for (auto _ : state) store.SetInt("Coin", ++coins);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemoryWriteInt);

}  // namespace

BENCHMARK_MAIN();
