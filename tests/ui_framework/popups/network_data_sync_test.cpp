/*
 * Checks the broadcast that tells enabled observers to redraw. Enabling appends an observer to the
 * static ListNetworkData and disabling removes it; SyncAll then goes from the end of the list to
 * its start, coping with callbacks that destroy, disable or create observers. Test observers write
 * their node name to the shared journal, so journal order is call order.
 */
#include "ui_framework/popups/network_data_sync.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "popup_fixture.hpp"

namespace {

using testsupport::Journal;

/// An observer that notes its name when it redraws and then runs `onSync`.
class Observer : public NetworkDataSync {
public:
    Journal* journal = nullptr;
    std::function<void()> onSync;
    void SyncNetworkData() override {
        journal->push_back(GetNode()->Name());
        if (onSync) onSync();
    }
};

class NetworkDataSyncTest : public popuptest::PopupTest {
protected:
    Observer* Make(const std::string& name) {
        auto* o = eng::Node::Create(name)->AddComponent<Observer>();
        o->journal = &j;
        return o;
    }
};

TEST_F(NetworkDataSyncTest, TheBroadcastRunsFromTheLastEnabledObserverToTheFirst) {
    Observer* a = Make("A");
    Make("B");
    Make("C");
    NetworkDataSync::SyncAll();
    EXPECT_EQ(j, (Journal{"C", "B", "A"}));

    // Re-enabled observers go to the end of the list.
    j.clear();
    a->SetEnabled(false);
    EXPECT_EQ(NetworkDataSync::ListNetworkData.size(), 2u);
    a->SetEnabled(true);
    NetworkDataSync::SyncAll();
    EXPECT_EQ(j, (Journal{"A", "C", "B"}));
}

TEST_F(NetworkDataSyncTest, AnObserverEnabledTwiceIsListedAndReachedOnce) {
    Observer* a = Make("A");
    eng::Node::Create("child", a->GetNode());
    // Toggling the node disables and enables the observer, which relists it once; SetEnabled(true)
    // on an enabled observer must not add a second entry.
    a->GetNode()->SetActive(false);
    a->GetNode()->SetActive(true);
    a->SetEnabled(true);
    ASSERT_EQ(NetworkDataSync::ListNetworkData.size(), 1u);
    // A popup's enable hook registers through the base hook too.
    RegisterPopup("PopupA");
    Open("PopupA");
    EXPECT_EQ(NetworkDataSync::ListNetworkData.size(), 2u);
    NetworkDataSync::SyncAll();
    EXPECT_EQ(j, (Journal{"PopupA:enable", "PopupA:sync", "A"}));
}

TEST_F(NetworkDataSyncTest, ObserversDestroyedDuringTheBroadcastAreSkippedAndNewOnesWaitForTheNext) {
    Observer* first = Make("First");
    Observer* deferred = Make("Deferred");
    Observer* immediate = Make("Immediate");
    Observer* last = Make("Last");
    eng::Handle<Observer> firstH(first), deferredH(deferred), immediateH(immediate);
    // Last is reached first, while the other three are still to come. Deferred is skipped although
    // its object lives until the end of the frame, and Late is appended too late for this round.
    last->onSync = [this, immediateH, deferredH] {
        eng::DestroyImmediate(immediateH.Get());
        eng::Destroy(deferredH.Get());
        Make("Late");
    };
    NetworkDataSync::SyncAll();
    EXPECT_EQ(j, (Journal{"Last", "First"}));

    j.clear();
    Step();
    NetworkDataSync::SyncAll();
    EXPECT_EQ(j, (Journal{"Late", "Last", "First"}));
}

TEST_F(NetworkDataSyncTest, AnObserverDisabledDuringTheBroadcastIsStillReachedThatTime) {
    Observer* first = Make("First");
    Observer* last = Make("Last");
    eng::Handle<Observer> firstH(first);
    // First leaves the list before its turn but still gets this call, so a round covers the
    // observers listed when it began.
    last->onSync = [firstH] { firstH->GetNode()->SetActive(false); };
    NetworkDataSync::SyncAll();
    EXPECT_EQ(j, (Journal{"Last", "First"}));
    j.clear();
    NetworkDataSync::SyncAll();
    EXPECT_EQ(j, (Journal{"Last"}));
}

}  // namespace
