#pragma once
// Readable class name of a type (namespaces dropped), for log texts that name a class.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace engine {

inline std::string DemangledName(const std::type_info& ti) {
    int status = 0;
    char* d = abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && d) ? d : ti.name();
    std::free(d);
    auto lt = full.find('<');
    auto cut = full.rfind("::", lt == std::string::npos ? std::string::npos : lt);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

template <class T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

}  // namespace engine
