#include "engine/about/LibraryVersions.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <jconfig.h>

#include <map>
#include <regex>

namespace engine {
namespace {

#define COLORGAME_STR2(x) #x
#define COLORGAME_STR(x) COLORGAME_STR2(x)

TEST(LibraryVersions, EveryLibraryAnswersWithADottedVersion) {
    const auto libs = LibraryVersions::Runtime();
    std::vector<std::string> names;
    for (const auto& lib : libs) {
        names.push_back(lib.name);
        EXPECT_TRUE(std::regex_match(lib.version, std::regex(R"(\d+\.\d+(\.\d+)?)")))
            << lib.name << ": '" << lib.version << "'";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"SDL", "SDL_mixer", "Cairo", "Pango", "librsvg",
                                               "SQLite", "libjpeg-turbo"}));
}

TEST(LibraryVersions, RunTimeVersionsAgreeWithTheLibrariesOfThisMachine) {
    // Built and run on the same machine, the loaded libraries are the ones the headers
    // describe; a wrong lookup (the banner scan above all) shows up as a mismatch.
    std::map<std::string, std::string> byName;
    for (const auto& lib : LibraryVersions::Runtime()) byName[lib.name] = lib.version;
    EXPECT_EQ(byName["libjpeg-turbo"], COLORGAME_STR(LIBJPEG_TURBO_VERSION));
    EXPECT_EQ(byName["SDL"].rfind(std::to_string(SDL_MAJOR_VERSION) + ".", 0), 0u);
    EXPECT_EQ(LibraryVersions::OneLine().rfind("SDL " + byName["SDL"] + ", SDL_mixer ", 0), 0u);
}

}  // namespace
}  // namespace engine
