#pragma once
/// The engine's one exception guard for hooks and callbacks.
///
///     if (!eng::CallLogged("Tween OnComplete callback", [&] { onComplete(); })) { ... }
///
/// `CallLogged` runs `fn` and keeps anything it throws (a `std::exception` or any other value)
/// from leaving the caller: it logs one error line, "<what> threw: <e.what()>" or "<what> threw
/// an unknown exception", and returns false; true when `fn` returned normally. `what` names the
/// hook or callback; it may also be a callable returning the name, which is then built only when
/// something was thrown (for names that cost a lookup, or that must be read after the throw).
/// The caller keeps its own reaction to a failure (record it, stop, go on); only the catching
/// and the log line live here.

#include <concepts>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

namespace detail {
/// Logs the guard's error line; `message` is null for an exception that is not a std::exception.
void LogThrown(std::string_view what, const char* message);

template <class W>
std::string GuardName(W& what) {
    if constexpr (std::invocable<W&>)
        return std::string(what());
    else
        return std::string(std::string_view(what));
}
}  // namespace detail

/// Runs `fn`; logs and swallows whatever it throws. True when it returned normally.
template <class W, class F>
    requires(std::convertible_to<const W&, std::string_view> || std::invocable<W&>)
bool CallLogged(W&& what, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        detail::LogThrown(detail::GuardName(what), e.what());
    } catch (...) {
        detail::LogThrown(detail::GuardName(what), nullptr);
    }
    return false;
}

}  // namespace eng
