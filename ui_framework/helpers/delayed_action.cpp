/*
 * Coroutines that suspend first and then call the action, which they take by value so that it
 * outlives the caller's own copy.
 */
#include "ui_framework/helpers/delayed_action.hpp"

namespace delayed_action {

eng::Routine AfterSeconds(std::function<void()> action, float wait, bool realTime) {
    if (realTime)
        co_await eng::WaitForSecondsRealtime(wait);
    else
        co_await eng::WaitForSeconds(wait);
    if (action) action();
}

eng::Routine AfterFrames(std::function<void()> action, int frames) {
    co_await eng::WaitFrames(frames);
    if (action) action();
}

}  // namespace delayed_action
