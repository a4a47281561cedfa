#pragma once
// EventDelegate: a stored callback, as finish lists of the tweeners hold them.
//
// An entry is either a direct callable, or a target component with a method name and bound
// parameters; the method is found through EventMethods the first time the entry runs. A
// parameter is a fixed value, or an object and the name of a field or property read at the
// moment of the call (an object with no such member passes the object itself).
//
// Lists hold entries through shared pointers, so a callback may add to, remove from or clear
// the list that is running it; copying a list (as instantiating a template does) copies its
// entries, and their targets follow the copy. Main thread only.

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "ui_framework/effects/tweeners/event_methods.hpp"

class EventDelegate;

/// A list of stored callbacks; entries may be null.
class EventDelegateList {
public:
    using Entry = std::shared_ptr<EventDelegate>;

    /// An empty list.
    EventDelegateList() = default;
    /// Copies every entry (not the pointers), so the copy's targets can be remapped.
    EventDelegateList(const EventDelegateList& other);
    EventDelegateList& operator=(const EventDelegateList& other);
    EventDelegateList(EventDelegateList&&) noexcept = default;
    EventDelegateList& operator=(EventDelegateList&&) noexcept = default;

    /// Number of entries.
    size_t Count() const noexcept { return entries_.size(); }
    /// True without entries.
    bool Empty() const noexcept { return entries_.empty(); }
    /// The entry at `i` (must be in range).
    const Entry& operator[](size_t i) const { return entries_[i]; }
    /// Appends an entry.
    void Add(Entry e) { entries_.push_back(std::move(e)); }
    /// Removes the entry at `i` (must be in range).
    void RemoveAt(size_t i) { entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i)); }
    /// Removes every entry.
    void Clear() noexcept { entries_.clear(); }
    /// First entry, for range loops.
    auto begin() const noexcept { return entries_.begin(); }
    /// Past the last entry.
    auto end() const noexcept { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

class EventDelegate {
public:
    using Callback = std::function<void()>;

    /// One bound argument of a method entry.
    class Parameter {
    public:
        /// The object whose member is read (or that is passed itself).
        eng::Handle<eng::Object> obj;
        /// The member of `obj` to read when the entry runs; empty passes `obj` itself.
        std::string field;
        /// The parameter type of the resolved method (void until resolved).
        std::type_index expectedType = typeid(void);

        /// An unbound parameter (passes the parameter type's default).
        Parameter() = default;
        /// A fixed value.
        static Parameter Fixed(std::any fixedValue) {
            Parameter p;
            p.mValue = std::move(fixedValue);
            return p;
        }
        /// A member of `object` read at call time.
        Parameter(eng::Object* object, std::string member) : obj(object), field(std::move(member)) {}

        /// The value passed now: the fixed value, else the member of `obj`, else `obj`, else empty.
        std::any Value() const;
        /// Sets a fixed value.
        void SetValue(std::any v) { mValue = std::move(v); }

    private:
        std::any mValue;
    };

    /// Removed from its list after it ran once.
    bool oneShot = false;

    /// An empty entry.
    EventDelegate() = default;
    /// A direct callable.
    EventDelegate(Callback call);
    /// The method `methodName` of `target`.
    EventDelegate(eng::Component* target, std::string methodName);

    /// The target component, or null (also once it is gone).
    eng::Component* Target() const { return mTarget.Get(); }
    /// Sets the target (the entry resolves again on its next run).
    void SetTarget(eng::Component* target);
    /// The method name.
    const std::string& MethodName() const noexcept { return mMethodName; }
    /// Sets the method name (the entry resolves again on its next run).
    void SetMethodName(std::string name);
    /// Sets target and method together.
    void Set(eng::Component* target, std::string methodName);
    /// The bound parameters, one per method parameter once resolved.
    std::vector<Parameter>& Parameters();

    /// True for a direct callable that is set, or a live target with a method name.
    bool isValid() const;
    /// Runs the entry; false when nothing ran (unresolved, missing target, unfit arguments).
    bool Execute();
    /// Empties the entry (the one-shot mark stays).
    void Clear();
    /// Same callable (by identity), or same target and method name.
    bool Equals(const EventDelegate& other) const;
    /// A hash consistent with Equals.
    size_t GetHashCode() const;
    /// "Type/method" for a method entry, "[delegate]" for a direct callable, "" when empty.
    std::string ToString() const;

    // --- lists ---
    /// Runs every entry of `list` in order; a throwing entry is logged and the others still run;
    /// one-shot entries are removed after they ran. A null or empty list does nothing.
    static void Execute(EventDelegateList* list);
    /// Empties `list` and adds a new entry for `call`; returns it (null for a null list).
    static std::shared_ptr<EventDelegate> Set(EventDelegateList* list, Callback call);
    /// Empties `list` and adds a copy of `del`.
    static void Set(EventDelegateList* list, const EventDelegate& del);
    /// Adds a new entry for `call`; returns it (null, with a warning, for a null list).
    static std::shared_ptr<EventDelegate> Add(EventDelegateList* list, Callback call, bool oneShot = false);
    /// Adds a copy of `ev` marked `oneShot`, unless an equal entry is listed (warning for a null list).
    static void Add(EventDelegateList* list, const EventDelegate& ev, bool oneShot);
    /// Adds a copy of `ev` keeping its own one-shot mark.
    static void Add(EventDelegateList* list, const EventDelegate& ev) { Add(list, ev, ev.oneShot); }
    /// Removes the first entry equal to `ev`; false when there is none.
    static bool Remove(EventDelegateList* list, const EventDelegate& ev);

private:
    void Cache();

    eng::Handle<eng::Component> mTarget;
    std::string mMethodName;
    std::vector<Parameter> mParameters;
    // Resolution state.
    std::shared_ptr<Callback> mCachedCallback;  // direct callables; shared by copies, so copies compare equal
    bool mRawDelegate = false;
    bool mCached = false;
    std::shared_ptr<const EventMethods::Method> mMethod;
};
