// Cost of saving one data block the way the game does after a change: encode the record
// (compact JSON -> UTF-8 -> Base64), store it and commit the preference store; and of reading
// it back at start-up.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <numeric>
#include <string>

#include "game/Framework/Data/CurrencySave.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/GamePrefs.h"

namespace {

class ScratchStore {
  public:
    ScratchStore() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "datastore_bench_XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir_ = tmpl;
        ok_ = !dir_.empty() && game::GamePrefs::Open(dir_);
    }
    ~ScratchStore() {
        game::GamePrefs::Close();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }

  private:
    std::string dir_;
    bool ok_ = false;
};

game::CurrencySave Payload(int64_t n) {
    game::CurrencySave p;
    p.dataList.resize(static_cast<size_t>(n));
    std::iota(p.dataList.begin(), p.dataList.end(), 1000);
    return p;
}

// Argument: ints in the payload (1 = the wallet, 300 = a busy progress record).
void BM_SaveDataBlock(benchmark::State& state) {
    ScratchStore store;
    if (!store.ok()) {
        state.SkipWithError("cannot open a preference store in the temp directory");
        return;
    }
    game::CurrencySave payload = Payload(state.range(0));
    for (auto _ : state) {
        ++payload.dataList[0];  // a real change each time, as after a Credit
        bool ok = game::DataManager::SaveData("DataCurrency", payload);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_SaveDataBlock)->Arg(1)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_LoadDataBlock(benchmark::State& state) {
    ScratchStore store;
    if (!store.ok() || !game::DataManager::SaveData("DataCurrency", Payload(state.range(0)))) {
        state.SkipWithError("cannot prepare the stored block");
        return;
    }
    for (auto _ : state) {
        auto loaded = game::DataManager::LoadData<game::CurrencySave>("DataCurrency");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadDataBlock)->Arg(1)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
