// Saves: every preferences setter commits the record at once, so the cost of one commit is paid
// on every tap that changes a switch or a coin balance.
//
//   BM_PreferencesSetterCommit      one setter: the record written and committed to the file
//   BM_PreferencesBurstOfTen        ten setters in one frame, each committing on its own
//   BM_PreferencesBurstOfTenBatched the same ten inside one store transaction: one commit
//
// The file lives in the system's temporary folder; on a disk (not a RAM disk) the figures include
// what the journal mode costs in syncs.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "game/save/PreferencesManager.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "rd-storage-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        _path = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    [[nodiscard]] fs::path Settings() const { return engine::SettingsStore::PathIn(_path); }

private:
    fs::path _path;
};

void BM_PreferencesSetterCommit(benchmark::State& state) {
    BenchDir dir;
    engine::SettingsStore store(dir.Settings());
    game::PreferencesManager preferences(store);
    bool music = false;
    for (auto _ : state) {
        preferences.SetMusic(music);
        music = !music;
    }
}
BENCHMARK(BM_PreferencesSetterCommit)->Unit(benchmark::kMicrosecond);

// A level's end changes several counters in one frame.
void TenChanges(game::PreferencesManager& preferences, int round) {
    preferences.SetLevelIndex(round + 2);
    preferences.SetPlayCount(round + 1);
    preferences.IncreaseCoins(25);
    preferences.SetLevelFailCounter(0);
    preferences.SetAdTimeIndex(round % 3);
    preferences.SetMusic(round % 2 == 0);
    preferences.SetSound(round % 2 == 1);
    preferences.SetVibration(true);
    preferences.IncreaseCoins(-5);
    preferences.SetPlayCount(round + 2);
}

void BM_PreferencesBurstOfTen(benchmark::State& state) {
    BenchDir dir;
    engine::SettingsStore store(dir.Settings());
    game::PreferencesManager preferences(store);
    int round = 0;
    for (auto _ : state) {
        TenChanges(preferences, round++);
    }
}
BENCHMARK(BM_PreferencesBurstOfTen)->Unit(benchmark::kMicrosecond);

void BM_PreferencesBurstOfTenBatched(benchmark::State& state) {
    BenchDir dir;
    engine::SettingsStore store(dir.Settings());
    game::PreferencesManager preferences(store);
    int round = 0;
    const long commitsBefore = store.GetCommitCount();
    for (auto _ : state) {
        engine::SettingsStore::Transaction frame(store);
        TenChanges(preferences, round++);
        frame.Commit();
    }
    state.counters["commits_per_burst"] =
        static_cast<double>(store.GetCommitCount() - commitsBefore) / static_cast<double>(round);
}
BENCHMARK(BM_PreferencesBurstOfTenBatched)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
