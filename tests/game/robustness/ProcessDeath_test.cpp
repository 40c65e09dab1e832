// A player's progress survives the process being killed at any moment: a child process runs the
// real save path (data blocks -> DataManager -> preference store) in a loop and reports every
// save that returned through a pipe; the parent kills it with SIGKILL after a random delay and
// reopens the store as the next run would. The reopened value must be the last reported one
// or a later one, never an older one or a first-run default.
//
// The number of kills per test is kDefaultRounds (fewer under AddressSanitizer, where every
// fork copies the shadow memory's page tables) unless COLORGAME_KILL_ROUNDS says otherwise;
// the delays come from a fixed seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "game/Framework/Data/CurrencySave.h"
#include "game/Framework/Data/DataCurrency.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/LevelSave.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"
#include "game/data/DataTestSupport.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultRounds = 250;
#else
constexpr int kDefaultRounds = 1000;
#endif
constexpr int kMaxKillDelayUs = 3000;

int Rounds() {
    if (const char* env = std::getenv("COLORGAME_KILL_ROUNDS")) {
        const int n = std::atoi(env);
        if (n > 0) return n;
    }
    return kDefaultRounds;
}

enum class SaveMode {
    // Every generation is stored at once by the block's own SaveData.
    BlockSave,
    // Generations change in memory only; the application-pause hook stores every block (and
    // checkpoints the WAL), then the game resumes.
    PauseHook,
};

struct ChildHome {
    game::DataCurrency* wallet = nullptr;
    game::DataLevel* progress = nullptr;
};

ChildHome BuildChildHome() {
    ChildHome h;
    engine::ConstructionScope scope;
    auto* go = engine::GameObject::Create("DataManager");
    auto* manager = go->AddComponent<game::DataManager>();
    auto modes = std::make_shared<game::ModeAsset>();
    modes->ListModes.push_back(game::ModeContent{});  // RAINTBOW
    manager->assetsList.push_back(modes);
    manager->gameDatasList.push_back(
        engine::GameObject::Create("DataUser", go->transform())->AddComponent<game::DataUser>());
    h.progress =
        engine::GameObject::Create("DataLevel", go->transform())->AddComponent<game::DataLevel>();
    manager->gameDatasList.push_back(h.progress);
    h.wallet = engine::GameObject::Create("DataCurrency", go->transform())
                   ->AddComponent<game::DataCurrency>();
    manager->gameDatasList.push_back(h.wallet);
    return h;
}

// The child: a run of the game that saves generation after generation until it is killed.
// Never returns.
[[noreturn]] void RunChild(const std::string& dir, int reportFd, SaveMode mode) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::Log::SetConsoleEnabled(false);
    if (!game::GamePrefs::Open(dir)) ::_exit(3);
    auto engine = std::make_unique<engine::Engine>();
    ChildHome h = BuildChildHome();
    const int32_t ready = 0;  // start-up is over; generations follow
    if (::write(reportFd, &ready, sizeof ready) != sizeof ready) ::_exit(5);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
        h.wallet->Credit(game::CurrencyType::Gold, 1, false, "test");
        const int32_t generation = h.wallet->GetCurrency(game::CurrencyType::Gold);
        h.progress->SetCurrentLevel(game::ModeType::RAINTBOW, generation);
        if (mode == SaveMode::BlockSave) {
            if (!game::DataManager::SaveData("DataCurrency", *h.wallet->DataSave())) ::_exit(4);
        } else {
            engine->SetApplicationPaused(true);
            if (game::DataManager::Prefs().HasUnsavedChanges()) ::_exit(4);
        }
        if (::write(reportFd, &generation, sizeof generation) != sizeof generation) ::_exit(5);
        if (mode == SaveMode::PauseHook) {
            engine->SetApplicationPaused(false);
            engine->Frame(0.02f);
        }
    }
    ::_exit(6);
}

void SleepMicroseconds(int us) {
    timespec ts{us / 1000000, (us % 1000000) * 1000L};
    while (::nanosleep(&ts, &ts) != 0) {
    }
}

class ProcessDeathTest : public ::testing::TestWithParam<SaveMode> {
  protected:
    // Reads everything the dead child reported; the last complete generation, or -1.
    static int32_t LastReported(int fd) {
        int32_t last = -1, g = 0;
        while (::read(fd, &g, sizeof g) == static_cast<ssize_t>(sizeof g)) last = g;
        return last;
    }

    gametest::TempDataDir dir;
};

TEST_P(ProcessDeathTest, ReopenHoldsTheLastReportedSaveOrALaterOne) {
    const SaveMode mode = GetParam();
    const int rounds = Rounds();
    std::mt19937 rng(20240611u + static_cast<unsigned>(mode));
    std::uniform_int_distribution<int> delay(0, kMaxKillDelayUs);

    int32_t reported = 0;  // highest generation any child reported as saved
    int roundsWithSaves = 0;
    for (int round = 0; round < rounds; ++round) {
        const int32_t before = reported;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunChild(dir.path(), fds[1], mode);
        }
        ::close(fds[1]);
        // Odd rounds kill anywhere, start-up included (opening the store after a kill is as
        // much at risk as saving). Even rounds start the clock once start-up is over; with the
        // pause hook they wait for the first pause to finish, so that the kill comes "shortly
        // after the pause", often in the middle of the next one.
        if (round % 2 == 0) {
            int32_t g = -1;
            while (::read(fds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g)) {
                reported = std::max(reported, g);
                if (mode == SaveMode::BlockSave || g > 0) break;
            }
        }
        SleepMicroseconds(delay(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const int32_t last = LastReported(fds[0]);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the child stopped by itself, exit code "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        if (last > reported) reported = last;
        if (reported > before) ++roundsWithSaves;

        // The next run opens the store.
        engine::LogCapture logs;
        ASSERT_TRUE(dir.OpenPrefs()) << "round " << round;
        std::optional<game::CurrencySave> wallet =
            game::DataManager::LoadData<game::CurrencySave>("DataCurrency");
        if (reported > 0) {
            ASSERT_TRUE(wallet && !wallet->dataList.empty())
                << "round " << round << ": the wallet is gone after generation " << reported;
            ASSERT_GE(wallet->dataList[0], reported) << "round " << round;
        }
        if (mode == SaveMode::PauseHook && reported > 0) {
            // The pause stored every block in one go, not just the wallet.
            std::optional<game::LevelSave> progress =
                game::DataManager::LoadData<game::LevelSave>("DataLevel");
            ASSERT_TRUE(progress && !progress->levelDatas.empty()) << "round " << round;
            ASSERT_GE(progress->levelDatas[0].currentLevel, reported) << "round " << round;
            ASSERT_TRUE(game::DataManager::HasData("DataUser")) << "round " << round;
        }
        for (const engine::LogEntry& e : logs.Entries())
            ASSERT_NE(e.level, engine::LogLevel::Error) << "round " << round << ": " << e.text;
        game::GamePrefs::Close();
    }
    // Kills that all land before the first save would prove nothing.
    EXPECT_GT(roundsWithSaves, 0);
    std::printf("[ info ] %d kills, %d during saves, last generation %d\n", rounds, roundsWithSaves,
                reported);
}

INSTANTIATE_TEST_SUITE_P(Modes, ProcessDeathTest,
                         ::testing::Values(SaveMode::BlockSave, SaveMode::PauseHook),
                         [](const auto& info) {
                             return info.param == SaveMode::BlockSave ? std::string("BlockSave")
                                                                      : std::string("PauseHook");
                         });

}  // namespace
