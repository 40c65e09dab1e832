#pragma once
// For a weak handle the caller needs: when the object is gone, say so in the log with the
// object's name and the place that needed it, once per place (a guard in an Update would
// otherwise repeat every frame), and hand back nullptr so the caller skips its work as before.
// Where absence is normal (a callback outliving its screen, a popup not open) use Get() and
// say why next to it.
#include <source_location>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

// Writes "<what> is missing (needed at File.cpp:12)" once per call site; "never set" when
// the handle was empty from the start, "destroyed" when it pointed at an object that died.
void ReportMissingObject(ObjectId id, std::string_view what, const std::source_location& where);

template <class T>
T* ExpectAlive(const Ref<T>& ref, std::string_view what,
               const std::source_location& where = std::source_location::current()) {
    if (T* object = ref.Get()) return object;
    ReportMissingObject(ref.Id(), what, where);
    return nullptr;
}

}  // namespace engine
