/*
 * Drives a stack of routines one step at a time, so that a nested routine behaves like a call that
 * can pause. MoveNext builds the stack on demand through Enumerators, pushes what the top yields
 * and pops what has ended, while errors travel through Report to the virtual OnException. A
 * yielded wait becomes a sequence of its own, whose root polls a flag shared with a routine on the
 * host.
 */
#include "publisher_sdk/core/sequence.hpp"

#include <functional>
#include <typeinfo>

#include "engine/codec/random_bytes.hpp"
#include "engine/core/call_logged.hpp"
#include "engine/scene/routine.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"

namespace Vesmar::VesmarCore {

namespace {

// Calls OnException and drops (logs) whatever it throws itself, so that a step never throws.
void Report(Sequence& sequence, std::exception_ptr error) {
    eng::CallLogged("Sequence OnException handler", [&] { sequence.OnException(std::move(error)); });
}

// Sharing ownership of the flag keeps it valid whichever ends first, this routine or the root
// polling it. Without isDone the wait lasts one frame.
eng::Routine WaitThenRaise(std::shared_ptr<bool> flag, std::function<bool()> isDone) {
    if (isDone) {
        co_await eng::WaitUntil(std::move(isDone));
    } else {
        co_await eng::NextFrame();
    }
    *flag = true;
}

}  // namespace

Sequence::Sequence() : guid_(eng::NewGuid()) {}

bool Sequence::Equals(const Sequence& other) const { return typeid(*this) == typeid(other) && guid_ == other.guid_; }

size_t Sequence::GetHashCode() const { return std::hash<std::string>{}(guid_); }

// An empty stack means finished, but an absent one means not started, so a healthy sequence is not
// done after Reset.
bool Sequence::Done() const { return exception_ != nullptr || (enumerators_ && enumerators_->empty()); }

void Sequence::Reset() {
    enumerators_.reset();
    thrown_.reset();
}

void Sequence::OnException(std::exception_ptr) {
    exception_ = std::make_exception_ptr(SequenceCancelException());
}

std::vector<VRoutinePtr>& Sequence::Enumerators() {
    if (!enumerators_) {
        // The stack exists before Enumerator is called, so if that throws, the stack stays empty
        // and the sequence counts as done.
        enumerators_.emplace();
        enumerators_->push_back(Enumerator());
    }
    return *enumerators_;
}

bool Sequence::MoveNext() {
    if (Done()) return false;
    try {
        auto& stack = Enumerators();
        if (stack.empty()) return false;
        // This copy keeps the routine alive should it reset the sequence, and so drop the stack,
        // while it runs.
        VRoutinePtr top = stack.back();
        if (!top || top == thrown_) {
            // A null entry, or a routine that threw at the last step: it has finished.
            stack.pop_back();
            thrown_.reset();
            return true;
        }
        const bool produced = top->MoveNext();
        // The routine may have reset or stopped this sequence while it ran.
        if (!enumerators_ || enumerators_->empty() || enumerators_->back() != top) return true;
        auto& now = *enumerators_;
        if (produced) {
            VYield value = top->Current();
            if (now.size() == 1) current_ = value;
            // If the root yields R, this step only pushes it; the next runs R, and the root
            // resumes in the step after R is popped.
            if (VRoutinePtr routine = value.Routine()) {
                now.push_back(std::move(routine));
            } else if (const VWaitInstruction* wait = value.Wait()) {
                now.push_back(std::make_shared<WaitInstructionSequence>(*wait));
            }
            return true;
        }
        if (const auto* finished = dynamic_cast<const Sequence*>(top.get()); finished && finished->Exception())
            Report(*this, finished->Exception());
        // Tested again because an OnException override may have reset or changed the stack during
        // Report.
        if (enumerators_ && !enumerators_->empty() && enumerators_->back() == top) enumerators_->pop_back();
        return true;
    } catch (...) {
        // The routine that threw has finished, whatever kind it is: it is popped at the next step.
        if (enumerators_ && !enumerators_->empty()) thrown_ = enumerators_->back();
        Report(*this, std::current_exception());
        return true;
    }
}

SequenceWrap::SequenceWrap(const VRoutinePtr& routine, DropOutHandler ifDropOut)
    : SeqWrap<VYield>(Typed(routine), std::move(ifDropOut)) {}

std::shared_ptr<VTypedRoutine<VYield>> SequenceWrap::Typed(const VRoutinePtr& routine) {
    auto typed = std::dynamic_pointer_cast<VTypedRoutine<VYield>>(routine);
    // A null routine passes through as null; only a non-null one of another kind throws.
    if (routine && !typed) throw std::bad_cast();
    return typed;
}

VRoutinePtr WaitInstructionSequence::Enumerator() {
    // A new flag for each root, so a host routine left over from before a Reset cannot end the new
    // wait.
    flag_ = std::make_shared<bool>(false);
    return ToRoutine(Run(flag_, wait_));
}

VEnumerator WaitInstructionSequence::Run(std::shared_ptr<bool> flag, VWaitInstruction wait) {
    VGameObj* host = VGameObj::Instance();
    if (!host) throw SequenceException("no SDK host to wait on");
    host->StartRoutine(WaitThenRaise(flag, std::move(wait.isDone)));
    while (!*flag) co_yield VYield{};
}

}  // namespace Vesmar::VesmarCore
