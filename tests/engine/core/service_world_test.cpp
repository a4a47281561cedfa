/*
 * Checks that each ServiceWorld scope gives WorldState its own separate objects, and that these
 * live as long as their world does. Opening a scope makes a new world current, Get creates the
 * state there on first use, and a pin can hold a world past the end of its scope.
 */
#include "engine/core/service_world.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using eng::ServiceWorld;
using eng::WorldState;

struct Counter {
    int value = 0;
};

// Notes its destruction in a journal shared by the test.
struct Noisy {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    ~Noisy() {
        if (journal) journal->push_back(name);
    }
};
struct First : Noisy {};
struct Second : Noisy {};

TEST(ServiceWorld, ScopesOpenFreshWorldsAndRestoreTheOneBeforeInAnyOrder) {
    ServiceWorld::Scope base;
    WorldState<Counter>::Get().value = 1;
    // Held in an optional so that each scope can be ended by hand, in an order that nested blocks
    // couldn't express.
    std::optional<ServiceWorld::Scope> a(std::in_place);
    EXPECT_EQ(WorldState<Counter>::Get().value, 0);
    WorldState<Counter>::Get().value = 2;
    std::optional<ServiceWorld::Scope> b(std::in_place);
    WorldState<Counter>::Get().value = 3;
    a.reset();  // the older scope ends first: the newest stays current
    EXPECT_EQ(WorldState<Counter>::Get().value, 3);
    b.reset();
    EXPECT_EQ(WorldState<Counter>::Get().value, 1);
}

TEST(ServiceWorld, StatesGoNewestFirstAndAPinKeepsTheWorldAlive) {
    std::vector<std::string> journal;
    std::shared_ptr<ServiceWorld> pinned;
    {
        ServiceWorld::Scope scope;
        // The first Get creates the state, so the order of these two lines decides the order of
        // destruction checked at the end.
        WorldState<First>::Get() = {{&journal, "first"}};
        WorldState<Second>::Get() = {{&journal, "second"}};
        journal.clear();  // the temporaries above
        pinned = ServiceWorld::Pin();
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_NE(&ServiceWorld::Current(), pinned.get());
    // Drops the last owner, and only now do the destructors write to the journal, which therefore
    // has to outlive the pin.
    pinned.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"second", "first"}));
}

struct Opened {
    int value = 0;
};

TEST(ServiceWorld, AnOpenStepRunsInEveryWorldOpenedLater) {
    ServiceWorld::OnOpen([] { ++WorldState<Opened>::Get().value; });
    for (int i = 0; i < 2; ++i) {
        ServiceWorld::Scope scope;
        // Stays at 1 in the second round too, because the step runs once per world and each world
        // starts with a new counter.
        EXPECT_EQ(WorldState<Opened>::Get().value, 1);
    }
}

}  // namespace
