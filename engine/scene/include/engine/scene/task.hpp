#pragma once
/// Awaitable results of asynchronous work, completed on the main thread inside the frame loop.
///
/// A `Task<T>` ends with a value, with none (no value, no error) or with an error text.
/// Engine services complete one through a `TaskSource<T>`; game code can also write a task as
/// a coroutine, which starts at once, runs until its first co_await and is then stepped by the
/// engine like a routine (no host can stop it):
///
///     eng::Task<SpritePtr> LoadFirst(std::vector<std::string> paths) {
///         for (auto& p : paths)
///             if (auto s = co_await eng::Resources::LoadAsync<Sprite>(p); s && *s) co_return *s;
///         co_return std::nullopt;   // none
///     }
///
/// `co_await task` yields `std::optional<T>` (empty for none) and throws `TaskError` when the
/// task failed; inside a task coroutine an escaping exception fails that task with its text.
/// Callbacks added with OnComplete run on the main thread when the task completes.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/call_logged.hpp"
#include "engine/scene/routine.hpp"

namespace eng {

/// The error a failed task throws at `co_await`.
class TaskError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
void AdoptTaskCoroutine(RoutineState& state);

template <class T>
using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct TaskShared {
    bool done = false;
    bool failed = false;
    std::optional<TaskValue<T>> value;
    std::string error;
    std::vector<std::function<void()>> callbacks;

    void Complete() {
        done = true;
        auto cbs = std::move(callbacks);
        callbacks.clear();
        for (auto& cb : cbs) CallLogged("Task completion callback", cb);
    }
};
}  // namespace detail

template <class T>
class TaskSource;

template <class T>
class Task {
public:
    using Value = detail::TaskValue<T>;
    struct promise_type;

    Task() : shared_(std::make_shared<detail::TaskShared<T>>()) {}

    /// True once the task has a value, none or an error.
    bool IsDone() const { return shared_->done; }
    /// True when it ended with an error.
    bool Failed() const { return shared_->failed; }
    /// True when it ended with a value.
    bool HasValue() const { return shared_->done && !shared_->failed && shared_->value.has_value(); }
    /// The value, if any.
    const std::optional<Value>& Result() const { return shared_->value; }
    /// The error text of a failed task.
    const std::string& Error() const { return shared_->error; }
    /// Runs `fn(task)` on completion (at once if already done).
    void OnComplete(std::function<void(const Task&)> fn) const {
        if (shared_->done) {
            CallLogged("Task completion callback", [&] { fn(*this); });
            return;
        }
        // A weak reference: the shared state holds its callbacks, which must not keep it alive
        // when the task is abandoned.
        std::weak_ptr<detail::TaskShared<T>> weak = shared_;
        shared_->callbacks.push_back([weak, fn = std::move(fn)] {
            if (auto s = weak.lock()) fn(Task(std::move(s)));
        });
    }

    /// A task that is already done with `value`.
    static Task FromValue(Value value) {
        Task t;
        t.shared_->value = std::move(value);
        t.shared_->done = true;
        return t;
    }
    /// A task that is already done with none.
    static Task None() {
        Task t;
        t.shared_->done = true;
        return t;
    }
    /// A task that already failed.
    static Task FromError(std::string error) {
        Task t;
        t.shared_->failed = true;
        t.shared_->error = std::move(error);
        t.shared_->done = true;
        return t;
    }

    bool await_ready() const noexcept { return shared_->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& w = static_cast<RoutineState&>(h.promise()).wait;
        w = detail::Begin(RoutineWait::Kind::Until);
        w.frame = 0;  // a completed task resumes its waiter in the same frame's routine phase
        w.predicate = [s = shared_] { return s->done; };
    }
    std::optional<Value> await_resume() const {
        if (shared_->failed) throw TaskError(shared_->error);
        return shared_->value;
    }

private:
    friend class TaskSource<T>;
    explicit Task(std::shared_ptr<detail::TaskShared<T>> s) : shared_(std::move(s)) {}
    std::shared_ptr<detail::TaskShared<T>> shared_;
};

namespace detail {
template <class T>
struct TaskPromiseBase : RoutineState {
    std::shared_ptr<TaskShared<T>> shared = std::make_shared<TaskShared<T>>();

    // Starts eagerly: the engine adopts the coroutine and runs its first step right away.
    struct Adopt {
        RoutineState* state;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<>) {
            AdoptTaskCoroutine(*state);
            return true;
        }
        void await_resume() const noexcept {}
    };
    Adopt initial_suspend() noexcept { return {this}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        try {
            throw;
        } catch (const std::exception& e) {
            shared->error = e.what();
        } catch (...) {
            shared->error = "unknown exception";
        }
        shared->failed = true;
        shared->Complete();
    }
};
}  // namespace detail

template <class T>
struct Task<T>::promise_type : detail::TaskPromiseBase<T> {
    Task get_return_object() {
        this->handle = std::coroutine_handle<promise_type>::from_promise(*this);
        return Task(this->shared);
    }
    /// co_return value;   co_return std::nullopt; for none
    void return_value(std::optional<Value> v) {
        this->shared->value = std::move(v);
        this->shared->Complete();
    }
};

template <>
struct Task<void>::promise_type : detail::TaskPromiseBase<void> {
    Task get_return_object() {
        this->handle = std::coroutine_handle<promise_type>::from_promise(*this);
        return Task(this->shared);
    }
    void return_void() {
        this->shared->value = std::monostate{};
        this->shared->Complete();
    }
};

/// The completing side of a task. Complete it once, on the main thread.
template <class T>
class TaskSource {
public:
    using Value = detail::TaskValue<T>;
    TaskSource() : shared_(std::make_shared<detail::TaskShared<T>>()) {}

    /// The task this source completes.
    Task<T> GetTask() const { return Task<T>(shared_); }
    /// Completes with a value.
    void SetValue(Value v) {
        if (shared_->done) return;
        shared_->value = std::move(v);
        shared_->Complete();
    }
    /// Completes with none.
    void SetNone() {
        if (shared_->done) return;
        shared_->Complete();
    }
    /// Completes with an error.
    void SetError(std::string error) {
        if (shared_->done) return;
        shared_->failed = true;
        shared_->error = std::move(error);
        shared_->Complete();
    }
    bool IsDone() const { return shared_->done; }

private:
    std::shared_ptr<detail::TaskShared<T>> shared_;
};

}  // namespace eng
