#pragma once
// Tolerant readers for stored records and catalogue files: a member that is missing or has
// the wrong JSON type leaves the field as it was (its default), so an older or slightly
// damaged payload still loads. Nothing here throws.
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::json_read {

using Json = nlohmann::ordered_json;

inline bool AsInt(const Json& v, int& out) {
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    return false;
}

template <class T>
bool ReadValue(const Json& v, T& out);

template <class T>
bool ReadValue(const Json& v, std::vector<T>& out) {
    if (!v.is_array()) return false;
    std::vector<T> items;
    items.reserve(v.size());
    for (const Json& e : v) {
        T item{};
        if (ReadValue(e, item)) items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

template <class T>
bool ReadValue(const Json& v, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return false;
        out = v.get<bool>();
        return true;
    } else if constexpr (std::is_same_v<T, int>) {
        return AsInt(v, out);
    } else if constexpr (std::is_enum_v<T>) {
        int n = 0;
        if (!AsInt(v, n)) return false;
        out = static_cast<T>(n);
        return true;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (!v.is_number()) return false;
        out = v.get<T>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    } else {
        // A record: found through its own from_json by argument-dependent lookup.
        if (!v.is_object()) return false;
        T record{};
        from_json(v, record);
        out = std::move(record);
        return true;
    }
}

// Reads member `key` of object `j` into `out`; false (and `out` untouched) when the member
// is missing or of another type.
template <class T>
bool Member(const Json& j, const char* key, T& out) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    if (it == j.end()) return false;
    return ReadValue(*it, out);
}

}  // namespace game::json_read
