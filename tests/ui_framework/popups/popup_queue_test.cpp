/*
 * Checks PopupQueue's list of waiting popup kinds and the parameters stored under their names.
 * Adding keeps kinds unique, closing sorts the list before removing its first entry, and the first
 * queue to wake keeps the static instance.
 */
#include "ui_framework/popups/popup_queue.hpp"

#include <gtest/gtest.h>

#include "testsupport/engine_fixture.hpp"

namespace {

using Kind = PopupQueue::PopupTypeName;

class PopupQueueTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        queue = eng::Node::Create("Queue")->AddComponent<PopupQueue>();
    }
    PopupQueue* queue = nullptr;
};

TEST_F(PopupQueueTest, AddingListsAKindOnceAndKeepsTheLatestParameter) {
    queue->AddPopup(Kind::MoreTime, "30");
    queue->AddPopup(Kind::JoinRushRacing);
    queue->AddPopup(Kind::MoreTime, "60");
    // Adding a kind without a parameter must not clear the stored "60".
    queue->AddPopup(Kind::MoreTime);
    EXPECT_EQ(queue->popups, (std::vector<Kind>{Kind::MoreTime, Kind::JoinRushRacing}));
    EXPECT_EQ(queue->params, (std::map<std::string, std::string>{{"MoreTime", "60"}}));
}

TEST_F(PopupQueueTest, ClosingSortsTheKindsAndRemovesTheFirstWhicheverWasNamed) {
    queue->AddPopup(Kind::MoreTime);
    queue->AddPopup(Kind::RushRacing);
    queue->AddPopup(Kind::DisplayHardMode);
    // The list sorts to RushRacing, DisplayHardMode, MoreTime, so RushRacing goes although
    // MoreTime was named.
    queue->ClosePopupInQueue(Kind::MoreTime);
    EXPECT_EQ(queue->popups, (std::vector<Kind>{Kind::DisplayHardMode, Kind::MoreTime}));
    queue->ClosePopupInQueue(Kind::MoreTime);
    queue->ClosePopupInQueue(Kind::MoreTime);
    // Two entries were left, so this third call meets an empty list and must do nothing.
    queue->ClosePopupInQueue(Kind::MoreTime);
    EXPECT_TRUE(queue->popups.empty());
}

TEST_F(PopupQueueTest, TheFirstQueueToWakeStaysTheInstance) {
    EXPECT_EQ(PopupQueue::instance, queue);
    eng::Node::Create("Queue2")->AddComponent<PopupQueue>();
    EXPECT_EQ(PopupQueue::instance, queue);
}

}  // namespace
