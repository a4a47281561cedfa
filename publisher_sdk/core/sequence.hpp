#pragma once
// Sequences: routines that run a stack of routines, one step per frame, so that a routine may
// yield another routine and resume when that one has finished.
//
// Rules of one step (MoveNext), which never throws:
// - The top of the stack advances. A value it yields becomes the sequence's `Current` only when
//   the top is the root; a yielded routine is pushed (it runs from the next step on); a yielded
//   wait instruction pushes a WaitInstructionSequence over it.
// - A finished top is popped; when it was a sequence that failed, OnException gets its error.
// - An exception from the top goes to OnException; that routine counts as finished and is
//   popped at the next step, so its parent resumes.
// The base OnException stops the sequence (Exception becomes a SequenceCancelException);
// SeqWrap hands the error to its drop-out handler instead and goes on.
//
// The host runs a sequence with VGameObj::StartSdkRoutine, which treats its `Current` as "the
// next frame" unless it is a wait instruction: a yielded routine is never run a second time as
// a nested routine of the host.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "publisher_sdk/core/vroutine.hpp"
#include "publisher_sdk/core/vsdk_exception.hpp"

namespace Vesmar::VesmarCore {

/// An error raised by a sequence.
class SequenceException : public VSdkException {
public:
    /// An error with `message`.
    explicit SequenceException(const std::string& message) : VSdkException(message) {}
};

/// The error a sequence holds once it was stopped.
class SequenceCancelException : public SequenceException {
public:
    /// "Sequence stopped on request".
    SequenceCancelException() : SequenceException("Sequence stopped on request") {}
    /// A stop with `message`.
    explicit SequenceCancelException(const std::string& message) : SequenceException(message) {}
};

/// Handler told about an error that a wrapping sequence drops.
using DropOutHandler = std::function<void(std::exception_ptr)>;

class Sequence : public VRoutine {
public:
    /// A sequence with a new random identifier.
    Sequence();
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    /// True for a sequence of the same type with the same identifier.
    virtual bool Equals(const Sequence& other) const;
    /// Hash of the identifier.
    virtual size_t GetHashCode() const;
    /// One step (see the header); false once Done.
    bool MoveNext() override;
    /// The value the root yielded last.
    const VYield& Current() const override { return current_; }
    /// Drops the stack: the next step starts again from a fresh root routine.
    void Reset() override;
    /// The root routine; called when the stack is first needed after construction or Reset.
    virtual VRoutinePtr Enumerator() = 0;
    /// The error that stopped the sequence, or null while it is healthy.
    virtual std::exception_ptr Exception() const { return exception_; }
    /// True once stopped by an error.
    virtual bool Failed() const { return exception_ != nullptr; }
    /// True once stopped by an error or out of routines.
    virtual bool Done() const;
    /// Told about an error of a routine on the stack. Base: stops the sequence.
    virtual void OnException(std::exception_ptr error);

    /// The random identifier (8-4-4-4-12 hex).
    const std::string& Guid() const noexcept { return guid_; }
    /// Number of routines on the stack (0 before the first step).
    size_t Depth() const noexcept { return enumerators_ ? enumerators_->size() : 0; }

    friend bool operator==(const Sequence& a, const Sequence& b) { return a.Equals(b); }

protected:
    /// The stack, made on first use holding the root routine.
    std::vector<VRoutinePtr>& Enumerators();

private:
    std::optional<std::vector<VRoutinePtr>> enumerators_;
    VYield current_;
    std::exception_ptr exception_;
    VRoutinePtr thrown_;  // the routine that threw at the last step, popped at the next
    std::string guid_;
};

/// A sequence whose root routine yields values of type T.
template <class T>
class TypedSequence : public Sequence {
public:
    /// The value the root yielded last, as T (a default T before any).
    T TypedCurrent() const { return root_ ? root_->TypedCurrent() : T{}; }
    /// Releases the stack and the root routine.
    void Dispose() { Dispose(true); }
    /// The typed root routine.
    virtual std::shared_ptr<VTypedRoutine<T>> EnumeratorT() = 0;
    /// The typed root routine, as the root of the stack.
    VRoutinePtr Enumerator() final {
        root_ = EnumeratorT();
        return root_;
    }

protected:
    /// Releases what the sequence holds when `disposing`.
    virtual void Dispose(bool disposing) {
        if (!disposing) return;
        Reset();
        root_.reset();
    }

private:
    std::shared_ptr<VTypedRoutine<T>> root_;
};

/// Wraps a given routine; its errors go to `ifDropOut` and the sequence goes on.
template <class T>
class SeqWrap : public TypedSequence<T> {
public:
    /// Wraps `enumerator`; without `ifDropOut` an error stops the sequence as in the base.
    SeqWrap(std::shared_ptr<VTypedRoutine<T>> enumerator, DropOutHandler ifDropOut)
        : ifDropOut_(std::move(ifDropOut)), enumerator_(std::move(enumerator)) {
        if (!ifDropOut_) ifDropOut_ = [this](std::exception_ptr e) { Sequence::OnException(std::move(e)); };
    }
    /// Hands `error` to the drop-out handler; nothing else.
    void OnException(std::exception_ptr error) override { ifDropOut_(std::move(error)); }
    /// The wrapped routine.
    std::shared_ptr<VTypedRoutine<T>> EnumeratorT() override { return enumerator_; }

private:
    DropOutHandler ifDropOut_;
    std::shared_ptr<VTypedRoutine<T>> enumerator_;
};

/// SeqWrap over an untyped routine, which must be a routine of VYield values.
class SequenceWrap : public SeqWrap<VYield> {
public:
    /// Wraps `routine`; throws std::bad_cast when it is not a routine of VYield values.
    SequenceWrap(const VRoutinePtr& routine, DropOutHandler ifDropOut);

private:
    static std::shared_ptr<VTypedRoutine<VYield>> Typed(const VRoutinePtr& routine);
};

/// Waits for one wait instruction: a host routine waits for it and raises a flag, which the
/// root checks once per frame.
class WaitInstructionSequence : public Sequence {
public:
    /// A sequence over `wait`.
    explicit WaitInstructionSequence(VWaitInstruction wait) : wait_(std::move(wait)) {}
    /// The wait instruction.
    const VWaitInstruction& Wait() const noexcept { return wait_; }
    /// A fresh root: starts the host routine, then yields nothing until the flag is set.
    VRoutinePtr Enumerator() override;

private:
    static VEnumerator Run(std::shared_ptr<bool> flag, VWaitInstruction wait);
    std::shared_ptr<bool> flag_;
    const VWaitInstruction wait_;
};

}  // namespace Vesmar::VesmarCore
