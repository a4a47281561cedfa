#pragma once
// The two kinds of value a hook may throw, for tables that check the engine's exception guard:
// each with the end of the error line the guard logs for it.

#include <functional>
#include <stdexcept>

namespace testsupport {

struct Raise {
    const char* name;
    std::function<void()> fn;
    const char* logged;  // the end of the logged line, after the hook's name
};

inline const Raise kRaises[] = {
    {"int", [] { throw 42; }, " threw an unknown exception"},
    {"std exception", [] { throw std::runtime_error("boom"); }, " threw: boom"},
};

}  // namespace testsupport
