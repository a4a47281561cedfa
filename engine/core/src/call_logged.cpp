/*
 * Builds one error line naming the failed operation and its exception message, if there is one,
 * and logs it.
 */
#include "engine/core/call_logged.hpp"

#include "engine/core/log.hpp"

namespace eng::detail {

void LogThrown(std::string_view what, const char* message) {
    std::string line(what);
    if (message)
        line.append(" threw: ").append(message);
    else
        line.append(" threw an unknown exception");
    Log::Error(line);
}

}  // namespace eng::detail
