#pragma once
// For a weak handle the caller needs: when the object is gone, say so in the log with the
// object's name and the place that needed it, once per place (a guard in an Update would
// otherwise repeat every frame), and hand back nullptr so the caller skips its work as before.
// Where absence is normal (a callback outliving its screen, a popup not open) use Get() and
// say why next to it.
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

// Where a call was written. The compiler builtins rather than std::source_location, which the
// clang of the fuzz build cannot compile against this standard library.
struct CallSite {
    const char* file;
    unsigned line;
};

// Writes "<what> is missing (needed at File.cpp:12)" once per call site; "never set" when
// the handle was empty from the start, "destroyed" when it pointed at an object that died.
void ReportMissingObject(ObjectId id, std::string_view what, CallSite where);

template <class T>
T* ExpectAlive(const Ref<T>& ref, std::string_view what, const char* file = __builtin_FILE(),
               unsigned line = __builtin_LINE()) {
    if (T* object = ref.Get()) return object;
    ReportMissingObject(ref.Id(), what, CallSite{file, line});
    return nullptr;
}

}  // namespace engine
