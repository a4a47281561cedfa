#pragma once
// The SDK's resumable step functions ("routines"): an object that advances to its next yielded
// value, reports the value last yielded, and can be reset.
//
// A routine yields one of three things: nothing (wait for the next frame), another routine (run
// it to its end first: only a Sequence does that, see sequence.hpp), or a wait instruction (wait
// until it reports done). Routines are written as C++ coroutines returning VEnumerator:
//
//     VEnumerator CountDown(int n) {
//         while (n-- > 0) co_yield VYield{};   // one frame per step
//     }
//     VRoutinePtr r = ToRoutine(CountDown(3));
//
// Routines belong to the main thread.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace Vesmar::VesmarCore {

class VRoutine;
using VRoutinePtr = std::shared_ptr<VRoutine>;

/// Waits until `isDone` answers true (an empty test counts as done). The SDK's form of the
/// platform's wait instructions, such as an asynchronous load handle.
struct VWaitInstruction {
    std::function<bool()> isDone;
};

/// What a routine yielded.
class VYield {
public:
    /// Nothing: wait for the next frame.
    VYield() = default;
    /// Nothing, as `co_yield nullptr`.
    VYield(std::nullptr_t) {}
    /// A routine to run first (a null routine counts as nothing).
    VYield(VRoutinePtr routine) {
        if (routine) value_ = std::move(routine);
    }
    /// A wait instruction.
    VYield(VWaitInstruction wait) : value_(std::move(wait)) {}

    /// True for nothing.
    bool IsNothing() const noexcept { return std::holds_alternative<std::monostate>(value_); }
    /// The yielded routine, or null.
    VRoutinePtr Routine() const {
        const auto* r = std::get_if<VRoutinePtr>(&value_);
        return r ? *r : nullptr;
    }
    /// The yielded wait instruction, or null.
    const VWaitInstruction* Wait() const noexcept { return std::get_if<VWaitInstruction>(&value_); }

private:
    std::variant<std::monostate, VRoutinePtr, VWaitInstruction> value_;
};

/// An untyped routine.
class VRoutine {
public:
    virtual ~VRoutine() = default;
    /// Runs to the next yielded value; false once the routine has finished.
    virtual bool MoveNext() = 0;
    /// The value last yielded.
    virtual const VYield& Current() const = 0;
    /// Starts over, where the routine supports it.
    virtual void Reset() = 0;
};

/// A routine whose values are of type T; `Current` is the same value as a VYield.
template <class T>
class VTypedRoutine : public VRoutine {
public:
    /// The value last yielded, as T.
    virtual const T& TypedCurrent() const = 0;
};

/// A routine written as a coroutine (`co_yield` values convertible to VYield). It runs lazily:
/// nothing happens before the first MoveNext. An exception thrown by the body leaves MoveNext;
/// the routine has then finished.
class VEnumerator final : public VTypedRoutine<VYield> {
public:
    struct promise_type {
        VYield current;
        std::exception_ptr error;

        VEnumerator get_return_object() {
            return VEnumerator(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(VYield value) {
            current = std::move(value);
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    VEnumerator(VEnumerator&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    VEnumerator& operator=(VEnumerator&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    VEnumerator(const VEnumerator&) = delete;
    VEnumerator& operator=(const VEnumerator&) = delete;
    ~VEnumerator() override { Destroy(); }

    /// Runs the body to its next `co_yield`; false once it has returned. Rethrows its exception.
    bool MoveNext() override {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
        return !handle_.done();
    }
    /// The value last yielded (nothing before the first step).
    const VYield& Current() const override { return handle_ ? handle_.promise().current : kNothing(); }
    /// The same value as `Current`.
    const VYield& TypedCurrent() const override { return Current(); }
    /// A coroutine cannot rewind: throws std::logic_error, as a generated iterator does.
    void Reset() override;

private:
    explicit VEnumerator(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void Destroy() noexcept {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    static const VYield& kNothing() {
        static const VYield nothing;
        return nothing;
    }
    std::coroutine_handle<promise_type> handle_;
};

/// A shared routine object made from a coroutine.
inline std::shared_ptr<VEnumerator> ToRoutine(VEnumerator routine) {
    return std::make_shared<VEnumerator>(std::move(routine));
}

}  // namespace Vesmar::VesmarCore
