#pragma once
// --dump-prefs: prints every key of the preference store with its type and value, and for the
// data blocks (strings that hold Base64 of a JSON object) also the decoded JSON, so a person
// can see what is stored.
#include <ostream>
#include <string>

namespace scenes {

// Reads "<dataDir>/prefs.sqlite" (nothing is created when it does not exist) and writes the
// listing to `out`. Returns the process exit code: 0 listed (or nothing stored yet), 1 when the
// store cannot be opened.
int DumpPrefs(const std::string& dataDir, std::ostream& out);

}  // namespace scenes
