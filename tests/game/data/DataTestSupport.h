#pragma once
// Temporary data directory with the game's preference store opened in it, for tests that
// restart the game against the same stored data.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/Framework/Data/GamePrefs.h"

namespace gametest {

class TempDataDir {
  public:
    TempDataDir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "colorgame_data_XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDataDir() {
        game::GamePrefs::Close();
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::string& path() const { return path_; }
    // Opens (or reopens, as a new run would) the store in this directory.
    bool OpenPrefs() const { return game::GamePrefs::Open(path_); }

  private:
    std::string path_;
};

}  // namespace gametest
