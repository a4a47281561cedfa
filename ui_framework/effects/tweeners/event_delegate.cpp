/*
 * Implements callbacks that are either a plain callable or a method looked up by name on a
 * component, together with the lists that hold them. A named entry is resolved on first use by
 * Cache, which also sizes its parameters; Execute then reads the arguments and invokes the method.
 * Changing the target or the name goes through Clear, which drops the earlier lookup. The static
 * functions work on whole lists and allow for callbacks that change the list while it runs.
 */
#include "ui_framework/effects/tweeners/event_delegate.hpp"

#include <exception>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"

// ---- EventDelegateList ----

EventDelegateList::EventDelegateList(const EventDelegateList& other) {
    entries_.reserve(other.entries_.size());
    // Each entry is copied, not shared, so changing an entry in one list leaves the other alone.
    // Null entries are kept, so indices match.
    for (const auto& e : other.entries_) entries_.push_back(e ? std::make_shared<EventDelegate>(*e) : nullptr);
}

EventDelegateList& EventDelegateList::operator=(const EventDelegateList& other) {
    if (this != &other) *this = EventDelegateList(other);
    return *this;
}

// ---- Parameter ----

std::any EventDelegate::Parameter::Value() const {
    // A stored value comes first, then the named member of the object, then the object itself. A
    // member name that is not found also falls through to the object.
    if (mValue.has_value()) return mValue;
    eng::Object* o = obj.Get();
    if (!o) return {};
    if (!field.empty())
        if (auto read = EventMethods::FindMember(o, field)) return read(o);
    return std::any(o);
}

// ---- one entry ----

EventDelegate::EventDelegate(Callback call)
    : mCachedCallback(std::make_shared<Callback>(std::move(call))), mRawDelegate(true), mCached(true) {}

EventDelegate::EventDelegate(eng::Component* target, std::string methodName) { Set(target, std::move(methodName)); }

void EventDelegate::SetTarget(eng::Component* target) {
    // The name is moved out first, because Set clears the entry before it stores the new pair.
    std::string name = std::move(mMethodName);
    Set(target, std::move(name));
}

void EventDelegate::SetMethodName(std::string name) { Set(mTarget.Get(), std::move(name)); }

void EventDelegate::Set(eng::Component* target, std::string methodName) {
    Clear();
    mTarget = target;
    mMethodName = std::move(methodName);
}

std::vector<EventDelegate::Parameter>& EventDelegate::Parameters() {
    if (!mCached) Cache();
    return mParameters;
}

// For a named entry this checks only that there is a target and a name. The method may still be
// missing or unsuitable, in which case Execute returns false.
bool EventDelegate::isValid() const {
    if (mRawDelegate) return mCachedCallback && *mCachedCallback;
    return mTarget.Get() != nullptr && !mMethodName.empty();
}

void EventDelegate::Cache() {
    // Set before the lookup, so a failed lookup is logged once and not repeated on each Execute.
    mCached = true;
    if (mRawDelegate) return;
    mMethod.reset();
    eng::Component* target = mTarget.Get();
    if (!target || mMethodName.empty()) return;
    auto method = EventMethods::FindMethod(target, mMethodName);
    if (!method) {
        eng::Log::Error("Could not find method '" + mMethodName + "' on " + EventMethods::TypeNameOf(target));
        return;
    }
    if (!method->returnsVoid) {
        eng::Log::Error(EventMethods::TypeNameOf(target) + "." + mMethodName + " must have a 'void' return type.");
        return;
    }
    if (method->parameterTypes.empty()) {
        mParameters.clear();
    } else {
        // Parameters are replaced only when their number differs, so values already filled in
        // survive the lookup if the count matches. Their expected types are refreshed either way.
        if (mParameters.size() != method->parameterTypes.size()) mParameters.assign(method->parameterTypes.size(), {});
        for (size_t i = 0; i < mParameters.size(); ++i) mParameters[i].expectedType = method->parameterTypes[i];
    }
    mMethod = std::move(method);
}

bool EventDelegate::Execute() {
    if (!mCached) Cache();
    if (mRawDelegate) {
        if (!mCachedCallback || !*mCachedCallback) return false;
        auto call = mCachedCallback;  // the callable may clear this entry while it runs
        (*call)();
        return true;
    }
    eng::Component* target = mTarget.Get();
    if (!target || !mMethod) return false;
    // A local copy, since the invoked method may clear this entry while the name is still needed
    // for the error message.
    auto method = mMethod;
    std::vector<std::any> args;
    args.reserve(mParameters.size());
    // Read again on each call, so a parameter bound to an object's member passes its current
    // value.
    for (const auto& p : mParameters) args.push_back(p.Value());
    try {
        method->invoke(target, args);
    } catch (const EventArgumentError& e) {
        eng::Log::Error("Could not call " + EventMethods::TypeNameOf(target) + "." + method->name + ": " + e.what());
        return false;
    }
    return true;
}

void EventDelegate::Clear() {
    // oneShot belongs to the entry's place in a list rather than to its target, so it survives a
    // change of target or name.
    bool keepOneShot = oneShot;
    *this = EventDelegate();
    oneShot = keepOneShot;
}

bool EventDelegate::Equals(const EventDelegate& other) const {
    // Plain callables match only when both entries share the same callable object. Two entries
    // built separately from identical lambdas therefore differ.
    if (mRawDelegate || other.mRawDelegate)
        return mRawDelegate == other.mRawDelegate && mCachedCallback == other.mCachedCallback;
    // Two entries whose targets are both gone match, as they resolve alike (see GetHashCode).
    return eng::SameTarget(mTarget, other.mTarget) && mMethodName == other.mMethodName;
}

size_t EventDelegate::GetHashCode() const {
    if (mRawDelegate) return std::hash<const void*>{}(mCachedCallback.get());
    return std::hash<const void*>{}(mTarget.Get()) ^ (std::hash<std::string>{}(mMethodName) << 1);
}

std::string EventDelegate::ToString() const {
    if (eng::Component* target = mTarget.Get())
        return EventMethods::TypeNameOf(target) + "/" + (mMethodName.empty() ? std::string("[delegate]") : mMethodName);
    return mRawDelegate ? "[delegate]" : "";
}

// ---- lists ----

void EventDelegate::Execute(EventDelegateList* list) {
    if (!list) return;
    for (size_t i = 0; i < list->Count();) {
        EventDelegateList::Entry e = (*list)[i];  // held: the callback may drop it from the list
        if (e) {
            eng::CallLogged([&] { return "EventDelegate " + e->ToString(); }, [&] { e->Execute(); });
            if (i >= list->Count()) break;
            // The callback removed or replaced its own entry, so this index holds another one that
            // has not run yet. In a list A, B where A removes itself, B moves to index 0 and runs
            // next; advancing would skip it.
            if ((*list)[i] != e) continue;
            // The result of Execute is not looked at, so a one-shot entry is dropped even if its
            // call returned false.
            if (e->oneShot) {
                list->RemoveAt(i);
                continue;
            }
        }
        ++i;
    }
}

std::shared_ptr<EventDelegate> EventDelegate::Set(EventDelegateList* list, Callback call) {
    if (!list) return nullptr;
    auto del = std::make_shared<EventDelegate>(std::move(call));
    list->Clear();
    list->Add(del);
    return del;
}

void EventDelegate::Set(EventDelegateList* list, const EventDelegate& del) {
    if (!list) return;
    list->Clear();
    list->Add(std::make_shared<EventDelegate>(del));
}

namespace {
constexpr const char* kNullList = "Attempting to add a callback to a list that's null";
}

std::shared_ptr<EventDelegate> EventDelegate::Add(EventDelegateList* list, Callback call, bool oneShot) {
    if (!list) {
        eng::Log::Warning(kNullList);
        return nullptr;
    }
    auto del = std::make_shared<EventDelegate>(std::move(call));
    del->oneShot = oneShot;
    list->Add(del);
    return del;
}

void EventDelegate::Add(EventDelegateList* list, const EventDelegate& ev, bool oneShot) {
    if (!list) {
        eng::Log::Warning(kNullList);
        return;
    }
    // An equal entry already in the list stays as it is, including its oneShot flag; the flag
    // passed here is then ignored. The overload taking a callable makes no such check.
    for (const auto& e : *list)
        if (e && e->Equals(ev)) return;
    auto copy = std::make_shared<EventDelegate>(ev);
    copy->oneShot = oneShot;
    list->Add(std::move(copy));
}

// Removes the first match only and returns at once, so the shift of later entries does not disturb
// the loop. A plain callable is found through an entry that shares it, such as the one Add
// returned.
bool EventDelegate::Remove(EventDelegateList* list, const EventDelegate& ev) {
    if (!list) return false;
    for (size_t i = 0; i < list->Count(); ++i) {
        if ((*list)[i] && (*list)[i]->Equals(ev)) {
            list->RemoveAt(i);
            return true;
        }
    }
    return false;
}
