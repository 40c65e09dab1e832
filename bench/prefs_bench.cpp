// Cost of one preference-store commit as the game makes it: a data block's ~1 KB Base64
// payload set and saved, and of the idle-time checkpoint that follows a burst of saves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

class TempStore {
  public:
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "prefs_bench_XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir_ = tmpl;
        ok_ = store_.Open((dir_ / "prefs.db").string());
    }
    ~TempStore() {
        store_.Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    engine::PreferenceStore& store() { return store_; }

  private:
    fs::path dir_;
    engine::PreferenceStore store_;
    bool ok_ = false;
};

std::string Payload(int64_t i) {
    std::string s(1024, 'A');
    const std::string tag = std::to_string(i);
    s.replace(0, tag.size(), tag);
    return s;
}

void BM_PrefsSave1KB(benchmark::State& state) {
    TempStore t;
    if (!t.ok()) {
        state.SkipWithError("cannot open store");
        return;
    }
    int64_t i = 0;
    for (auto _ : state) {
        t.store().SetString("DataUser", Payload(i));
        if (!t.store().Save()) {
            state.SkipWithError("save failed");
            break;
        }
        // The game checkpoints when idle; without it the WAL would grow for the whole run.
        if (++i % 1000 == 0) {
            state.PauseTiming();
            (void)t.store().Checkpoint();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSave1KB);

void BM_PrefsCheckpointAfter100Saves(benchmark::State& state) {
    TempStore t;
    if (!t.ok()) {
        state.SkipWithError("cannot open store");
        return;
    }
    int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < 100; ++k) {
            t.store().SetString("DataLevel", Payload(i++));
            (void)t.store().Save();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(t.store().Checkpoint());
    }
}
BENCHMARK(BM_PrefsCheckpointAfter100Saves)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
