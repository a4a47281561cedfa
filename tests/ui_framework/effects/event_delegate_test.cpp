/*
 * Checks how an EventDelegate finds, calls and reports a component method chosen by name, and how
 * lists of delegates behave while they are edited and run. The fixture first registers the
 * methods, fields and properties with EventMethods, since the tests then bind by those names
 * alone. A typical test makes components on new nodes, binds delegates to them, executes these and
 * reads the effect back from counters or call texts kept in the components. Failures are read from
 * a log capture, where the exact wording of a message is part of what is checked.
 */
#include "ui_framework/effects/tweeners/event_delegate.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "testsupport/engine_fixture.hpp"
#include "testsupport/raises.hpp"
#include "ui_framework/effects/tweeners/event_methods.hpp"
#include "ui_framework/effects/tweeners/tween_scale.hpp"

namespace delegate_test {

class Base : public eng::Component {
public:
    int pings = 0;
    void Ping() { ++pings; }
};

class Receiver : public Base {
public:
    std::vector<std::string> calls;
    // std::to_string writes a float with six decimals, so 0.5f is recorded as "0.500000".
    void Take(int a, float b) { calls.push_back("Take " + std::to_string(a) + " " + std::to_string(b)); }
    void Greet(const std::string& name) { calls.push_back("Greet " + name); }
    // Accepts null, so an object argument that got lost shows up as "Meet none" in the comparison
    // instead of crashing the test.
    void Meet(Receiver* other) { calls.push_back(std::string("Meet ") + (other ? other->GetNode()->Name() : "none")); }
    // Returns a value on purpose: it is registered like the others, so binding it gets past the
    // name lookup and fails on the return type.
    int Count() const { return static_cast<int>(calls.size()); }
};

// Not registered: finds the methods of its registered bases.
class Derived : public Receiver {};

class Source : public eng::Component {
public:
    // Starts with a value that no test expects, so a delegate that copied it while binding would
    // record "Greet before".
    std::string label = "before";
    int Level() const { return 7; }
};

// Its method throws whatever it is given.
class Bomb : public eng::Component {
public:
    std::function<void()> raise;
    void Explode() { raise(); }
};

}  // namespace delegate_test

namespace {

using delegate_test::Base;
using delegate_test::Derived;
using delegate_test::Receiver;
using delegate_test::Source;

class Delegates : public testsupport::EngineTest {
protected:
    // Runs before each test, so several tests in one process repeat the same registrations.
    void SetUp() override {
        EngineTest::SetUp();
        EventMethods::RegisterMethod("Ping", &Base::Ping);
        // Names Base as a base of Receiver: Ping is registered for Base alone, yet the tests bind
        // it on a Receiver and on the unregistered Derived.
        EventMethods::RegisterType<Receiver, Base>();
        EventMethods::RegisterMethod("Take", &Receiver::Take);
        EventMethods::RegisterMethod("Greet", &Receiver::Greet);
        EventMethods::RegisterMethod("Meet", &Receiver::Meet);
        EventMethods::RegisterMethod("Count", &Receiver::Count);
        EventMethods::RegisterField("label", &Source::label);
        EventMethods::RegisterProperty("Level", &Source::Level);
    }
    template <class T>
    T* Make(const char* name) {
        return eng::Node::Create(name)->AddComponent<T>();
    }
};

TEST_F(Delegates, AMethodIsFoundOnTheTargetTypeOrItsBasesAlsoForAnUnregisteredSubclass) {
    auto* r = Make<Receiver>("r");
    auto* d = Make<Derived>("d");
    EventDelegate ping(r, "Ping");
    EXPECT_TRUE(ping.Execute());
    EXPECT_EQ(r->pings, 1);
    EventDelegate derivedPing(d, "Ping");
    EXPECT_TRUE(derivedPing.Execute());
    EXPECT_EQ(d->pings, 1);
    // The text carries the target's own type, Receiver, although Ping is declared in Base.
    EXPECT_EQ(ping.ToString(), "delegate_test::Receiver/Ping");
    EXPECT_TRUE(ping.isValid());
}

TEST_F(Delegates, ParametersPassFixedValuesMembersReadAtCallTimeAndObjects) {
    auto* r = Make<Receiver>("r");
    auto* source = Make<Source>("source");
    auto* other = Make<Receiver>("other");

    EventDelegate take(r, "Take");
    // The parameter slots exist as soon as the delegate is built, one for each argument of Take;
    // the assertion guards the indexing below.
    ASSERT_EQ(take.Parameters().size(), 2u);
    EXPECT_EQ(take.Parameters()[0].expectedType, std::type_index(typeid(int)));
    take.Parameters()[0] = EventDelegate::Parameter(source, "Level");  // a property
    take.Parameters()[1] = EventDelegate::Parameter::Fixed(0.5f);
    EventDelegate greet(r, "Greet");
    greet.Parameters()[0] = EventDelegate::Parameter(source, "label");  // a field
    EventDelegate meet(r, "Meet");
    meet.Parameters()[0] = EventDelegate::Parameter(other, "");  // the object itself

    source->label = "after";  // read when the entry runs, not when it was bound
    EXPECT_TRUE(take.Execute());
    EXPECT_TRUE(greet.Execute());
    EXPECT_TRUE(meet.Execute());
    EXPECT_EQ(r->calls, (std::vector<std::string>{"Take 7 0.500000", "Greet after", "Meet other"}));
}

TEST_F(Delegates, AnUnfitArgumentIsRefusedWithAnError) {
    eng::LogCapture log;
    auto* r = Make<Receiver>("r");
    EventDelegate take(r, "Take");
    // Slot 0 wants an int and gets a string. Slot 1 stays unset, but the error expected below
    // names parameter 0.
    take.Parameters()[0] = EventDelegate::Parameter::Fixed(std::string("seven"));
    EXPECT_FALSE(take.Execute());
    EXPECT_TRUE(r->calls.empty());
    EXPECT_TRUE(log.Contains("Could not call delegate_test::Receiver.Take: parameter 0 expects int", eng::LogLevel::Error));
}

struct UnresolvedCase {
    const char* method;
    const char* error;
};
// GoogleTest finds this by argument lookup and prints the method name for a case; without it the
// struct would be shown as raw bytes.
void PrintTo(const UnresolvedCase& c, std::ostream* os) { *os << c.method; }

class DelegateErrors : public Delegates, public ::testing::WithParamInterface<UnresolvedCase> {};

TEST_P(DelegateErrors, AnEntryThatCannotResolveLogsOnceAndNeverRuns) {
    eng::LogCapture log;
    auto* r = Make<Receiver>("r");
    EventDelegate bad(r, GetParam().method);
    // Executed twice against a single expected error: the whole list of error texts is compared,
    // so a second report would fail the test.
    EXPECT_FALSE(bad.Execute());
    EXPECT_FALSE(bad.Execute());
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), std::vector<std::string>{GetParam().error});
    EXPECT_TRUE(r->calls.empty());
}

// The two ways to fail: "Nope" is registered nowhere, while "Count" is found but returns int.
INSTANTIATE_TEST_SUITE_P(
    Resolution, DelegateErrors,
    ::testing::Values(UnresolvedCase{"Nope", "Could not find method 'Nope' on delegate_test::Receiver"},
                      UnresolvedCase{"Count", "delegate_test::Receiver.Count must have a 'void' return type."}));

TEST_F(Delegates, ATargetThatIsGoneRunsNothing) {
    auto* r = Make<Receiver>("r");
    EventDelegate ping(r, "Ping");
    // The target goes while the delegate still refers to it, so the delegate has to notice this by
    // itself in each of the calls below.
    eng::DestroyImmediate(r->GetNode());
    EXPECT_FALSE(ping.isValid());
    EXPECT_FALSE(ping.Execute());
    EXPECT_EQ(ping.ToString(), "");
}

TEST_F(Delegates, AddingToAMissingListWarns) {
    eng::LogCapture log;
    EXPECT_EQ(EventDelegate::Add(nullptr, [] {}), nullptr);
    EventDelegate::Add(nullptr, EventDelegate([] {}), true);
    EXPECT_EQ(log.Texts(eng::LogLevel::Warning),
              (std::vector<std::string>{"Attempting to add a callback to a list that's null",
                                        "Attempting to add a callback to a list that's null"}));
    // These two calls come after the warnings were compared, so only the null result and the
    // return without a crash are checked for them.
    EXPECT_EQ(EventDelegate::Set(nullptr, [] {}), nullptr);
    EventDelegate::Execute(nullptr);
}

TEST_F(Delegates, AddSkipsEqualEntriesAndRemoveFindsThem) {
    auto* r = Make<Receiver>("r");
    EventDelegateList list;
    EventDelegate::Add(&list, EventDelegate(r, "Ping"));
    EventDelegate::Add(&list, EventDelegate(r, "Ping"), true);  // same target and method
    auto direct = EventDelegate::Add(&list, [] {});
    EventDelegate::Add(&list, *direct);  // a copy of a direct entry is the same callable
    EventDelegate::Add(&list, [] {});    // a new callable is a new entry
    // Five additions leave three entries: Ping, the first callable and the last one.
    EXPECT_EQ(list.Count(), 3u);
    // The second Ping asked for one-shot; being skipped as equal, it must not change the flag of
    // the entry already there.
    EXPECT_FALSE(list[0]->oneShot);

    EXPECT_TRUE(EventDelegate::Remove(&list, EventDelegate(r, "Ping")));
    EXPECT_TRUE(EventDelegate::Remove(&list, *direct));
    EXPECT_FALSE(EventDelegate::Remove(&list, *direct));
    EXPECT_EQ(list.Count(), 1u);

    // Set replaces the whole content: the callable left from above is gone and Take is the only
    // entry.
    EventDelegate::Set(&list, EventDelegate(r, "Take"));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list[0]->MethodName(), "Take");
}

TEST_F(Delegates, ExecuteRemovesOneShotsSkipsNullsAndStopsWhenTheListShrinks) {
    EventDelegateList list;
    std::vector<std::string> ran;
    EventDelegate::Add(&list, [&] { ran.push_back("once"); }, true);
    list.Add(nullptr);
    EventDelegate::Add(&list, [&] { ran.push_back("kept"); });
    EventDelegate::Execute(&list);
    EXPECT_EQ(ran, (std::vector<std::string>{"once", "kept"}));
    // The one-shot entry is gone after its run; the null entry is passed over but stays and
    // counts, next to "kept".
    EXPECT_EQ(list.Count(), 2u);

    // Empties the list from inside the run, removing its own entry and the one behind it, so the
    // loop must not go on to "never".
    EventDelegate::Add(&list, [&] {
        ran.push_back("clear");
        list.Clear();
    });
    EventDelegate::Add(&list, [&] { ran.push_back("never"); });
    ran.clear();
    EventDelegate::Execute(&list);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept", "clear"}));
    EXPECT_TRUE(list.Empty());
}

TEST_F(Delegates, AnythingADelegateThrowsIsLoggedWithItsNameAndTheNextDelegateRuns) {
    EventMethods::RegisterMethod("Explode", &delegate_test::Bomb::Explode);
    // `add` puts an entry that throws through the given function into the list; `logged` is the
    // start of the error line, completed by the text of the raise, as in "EventDelegate [delegate]
    // threw: boom".
    struct Case {
        const char* name;
        std::function<void(EventDelegateList&, const std::function<void()>&)> add;
        const char* logged;
    };
    const Case cases[] = {
        {"callable", [](EventDelegateList& list, const std::function<void()>& f) { EventDelegate::Add(&list, f); },
         "EventDelegate [delegate]"},
        {"method",
         [this](EventDelegateList& list, const std::function<void()>& f) {
             auto* bomb = Make<delegate_test::Bomb>("bomb");
             bomb->raise = f;
             EventDelegate::Add(&list, EventDelegate(bomb, "Explode"));
         },
         "EventDelegate delegate_test::Bomb/Explode"},
    };
    for (const auto& tc : cases)
        for (const auto& raise : testsupport::kRaises) {
            SCOPED_TRACE(std::string(tc.name) + ", " + raise.name);
            EventDelegateList list;
            bool next = false;
            tc.add(list, raise.fn);
            // Stands behind the throwing entry, so it runs only if the exception did not end the
            // loop.
            EventDelegate::Add(&list, [&] { next = true; });
            eng::LogCapture log;
            EXPECT_NO_THROW(EventDelegate::Execute(&list));
            EXPECT_TRUE(next);
            EXPECT_TRUE(log.Contains(std::string(tc.logged) + raise.logged, eng::LogLevel::Error));
        }
}

TEST_F(Delegates, AnInstantiatedTemplateCallsItsOwnCopyOfTheTarget) {
    auto tpl = eng::Node::CreateDetached("Popup");
    auto* receiver = tpl->AddComponent<Receiver>();
    auto* fade = tpl->AddComponent<TweenScale>();
    // With no duration the tween finishes within the single Step below.
    fade->duration = 0;
    fade->AddOnFinished(EventDelegate(receiver, "Ping"));

    // The copy's delegate must point at the copy's Receiver. Had it kept the template's, the ping
    // would be counted on `receiver`, which has to stay at 0.
    eng::Node* copy = eng::Instantiate(*tpl);
    Step();
    EXPECT_EQ(copy->GetComponent<Receiver>()->pings, 1);
    EXPECT_EQ(receiver->pings, 0);
    ASSERT_EQ(copy->GetComponent<TweenScale>()->onFinished.Count(), 1u);
    EXPECT_EQ(copy->GetComponent<TweenScale>()->onFinished[0]->Target(), copy->GetComponent<Receiver>());
    EXPECT_EQ(fade->onFinished[0]->Target(), receiver);
}

}  // namespace
