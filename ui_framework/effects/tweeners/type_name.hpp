#pragma once
// Readable C++ type names for log lines ("TweenAlpha", "Zembra::UI::ToggleTween").

#include <string>
#include <typeinfo>

/// The demangled name of `type`.
std::string DemangledTypeName(const std::type_info& type);

/// The demangled name of T.
template <class T>
std::string DemangledTypeName() {
    return DemangledTypeName(typeid(T));
}
