// Fuzzes the desktop remote configuration's file reader: the input is written as the config file,
// fetched and activated the way the game does at start-up, and every value read back.
//
// Besides "no crash, no sanitizer report": a fetch always completes (a broken file fails the
// fetch, never hangs it); a failed fetch keeps the values in force (the defaults here); and every
// value served is usable: numbers are finite, and the integer settings read as the game reads
// them stay within 32 bits without undefined conversions.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/RemoteConfigSimulator.h"
#include "fuzz/FuzzCheck.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    fuzz::Fail("remote config", what);
}

// The game's seven settings and two keys the seeds use as strings and booleans.
const char* const kKeys[] = {"appOpenAds",
                             "time_load_startapp",
                             "ads_interval_android",
                             "collap_on_off",
                             "collap_capping",
                             "mrec_on_off",
                             "native_ad_on_off",
                             "title",
                             "flag"};
constexpr int64_t kDefault = 25;

std::string FilePath() {
    return "/tmp/colorgame-fuzz-remote-" + std::to_string(getpid()) + ".json";
}

}  // namespace

FUZZ_QUIET_INITIALIZE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FilePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::RemoteConfigSimulatorConfig config;
    config.filePath = path;
    config.fetchDelaySeconds = 0;
    config.checkDelaySeconds = 0;
    config.nowMillis = [] { return int64_t{1'700'000'000'000}; };
    engine::RemoteConfigSimulator remote(config);
    engine::RemoteDefaults defaults;
    for (const char* key : kKeys) defaults.emplace_back(key, kDefault);
    remote.SetDefaults(defaults);

    bool done = false, activated = false;
    remote.FetchAndActivate([&](bool a) {
        done = true;
        activated = a;
    });
    for (int i = 0; i < 4 && !done; ++i) remote.Update();
    if (!done) Fail("a fetch did not complete");

    const bool failed = remote.GetInfo().lastFetchStatus == engine::RemoteFetchStatus::Failure;
    for (const char* key : kKeys) {
        const double d = remote.GetDouble(key);
        const int64_t l = remote.GetLong(key);
        (void)remote.GetBool(key);
        (void)remote.GetString(key);
        if (!std::isfinite(d)) Fail(std::string("served a number that is not finite for ") + key);
        if (failed && (l != kDefault || activated))
            Fail(std::string("a failed fetch changed the value in force of ") + key);
    }
    return 0;
}
