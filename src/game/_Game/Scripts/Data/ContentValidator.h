#pragma once
// ContentValidator: checks a content folder (catalogue.json and every file it names, plus every
// level SVG under levels/) the way the game will read it, and reports each problem with the
// file and the reason. Used by `colorgame --validate-content [DIR]` and by the content tests.
//
// Errors make the content unusable as shipped (a level the game would skip, a reference to a
// missing file, a mode with fewer than two levels, ...). Warnings are worth a look but harmless
// (a level file that no mode lists).
#include <ostream>
#include <string>
#include <vector>

#include "game/_Game/Scripts/Data/ContentCatalogue.h"

namespace game {

struct ContentReport {
    std::vector<ContentProblem> errors;
    std::vector<ContentProblem> warnings;
    int filesChecked = 0;
    bool Passed() const { return errors.empty(); }
};

class ContentValidator {
  public:
    [[nodiscard]] static ContentReport Validate(const std::string& assetDir);
    // One line per problem ("error: <path>: <reason>", "warning: ..."), then a summary line.
    static void Print(const ContentReport& report, std::ostream& out);
};

// The `--validate-content` command: validates `assetDir` (the shipped assets when empty),
// prints the report to `out` and returns the process exit code: 0 when there are no errors,
// 1 otherwise.
int ValidateContent(const std::string& assetDir, std::ostream& out);

}  // namespace game
