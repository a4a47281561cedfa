/*
 * Tests two ways to get a sprite by name: a lookup in the list a selector holds, and a static
 * asynchronous search through three resource folders in a fixed order. The fixture's provider is
 * asked only for paths that are not registered and notes each one, so the order and the end of a
 * search can be read from its misses. Sprites are compared by pointer, which tells apart two that
 * share a name.
 */
#include "ui_framework/helpers/sprite_selector.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

class SpriteSelectorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Every path nothing else knows reaches the provider: it notes the misses in order.
        eng::Resources::RegisterProvider([this](std::string_view path) -> std::shared_ptr<eng::Asset> {
            // Returning null makes the path a miss. Sprites added with AddSprite never show up in
            // this list.
            asked.emplace_back(path);
            return nullptr;
        });
    }
    static void AddSprite(const std::string& path) {
        std::string name = path.substr(path.rfind('/') + 1);
        // The name is captured by value because the factory may run long after this function has
        // returned.
        eng::Resources::RegisterAsset(path, [name] { return eng::Sprite::Create(name, {0, 0, 64, 64}); });
    }
    /// Runs frames until `task` is done (at most 20) and gives its sprite (null for none).
    std::shared_ptr<eng::Sprite> Await(const eng::Task<std::shared_ptr<eng::Sprite>>& task) {
        EXPECT_TRUE(engine().RunUntil([&] { return task.IsDone(); }, 20));
        EXPECT_FALSE(task.Failed()) << task.Error();
        return task.HasValue() ? *task.Result() : nullptr;
    }
    std::vector<std::string> asked;
};

TEST_F(SpriteSelectorTest, GetSpriteGivesTheFirstExactMatchOrNone) {
    SpriteSelector selector;
    EXPECT_EQ(selector.GetSprite("Anna"), nullptr);
    auto anna = eng::Sprite::Create("Anna", {0, 0, 1, 1});
    // The null entry comes first, so the search must step over it. The two sprites named "Anna"
    // differ as objects, so the pointer check below proves that the earlier one wins.
    selector.sprites = {nullptr, eng::Sprite::Create("Bob", {0, 0, 1, 1}), anna, eng::Sprite::Create("Anna", {0, 0, 2, 2})};
    EXPECT_EQ(selector.GetSprite("Anna"), anna);
    EXPECT_EQ(selector.GetSprite("anna"), nullptr);
    EXPECT_EQ(selector.GetSprite("Carl"), nullptr);
    EXPECT_EQ(selector.Sprites().size(), 4u);
}

TEST_F(SpriteSelectorTest, APortraitIsLookedForInTheThreeFoldersInOrder) {
    AddSprite("Character/NorChar/Anna");
    AddSprite("Character/SpeChar/Anna");
    AddSprite("Character/StoryChar/Mira");

    auto anna = Await(SpriteSelector::LoadSprite("Anna"));
    ASSERT_NE(anna, nullptr);
    // Loading the path again gives the same object, so equality shows that the first folder
    // supplied the sprite and not the second, which has an "Anna" too.
    EXPECT_EQ(anna, eng::Resources::Load<eng::Sprite>("Character/NorChar/Anna"));
    EXPECT_TRUE(asked.empty());

    auto mira = Await(SpriteSelector::LoadSprite("Mira"));
    ASSERT_NE(mira, nullptr);
    EXPECT_EQ(mira, eng::Resources::Load<eng::Sprite>("Character/StoryChar/Mira"));
    EXPECT_EQ(asked, (std::vector<std::string>{"Character/NorChar/Mira", "Character/SpeChar/Mira"}));

    // Without this the two misses for Mira would be counted along with the three for Nobody.
    asked.clear();
    EXPECT_EQ(Await(SpriteSelector::LoadSprite("Nobody")), nullptr);
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(SpriteSelectorTest, ASlowFolderIsWaitedForBeforeTheNextIsTried) {
    AddSprite("Character/SpeChar/Kai");
    eng::Resources::SetLoadBehaviour("Character/NorChar/Kai", {.delayFrames = 5});
    auto task = SpriteSelector::LoadSprite("Kai");
    // Four frames are one short of the delay. A search that asked the folders side by side would
    // already have noted the miss in StoryChar.
    Steps(4);
    EXPECT_TRUE(asked.empty()) << "the first folder has not answered yet";
    EXPECT_FALSE(task.IsDone());
    EXPECT_NE(Await(task), nullptr);
    // The search stops at its first hit: asking StoryChar as well would have added a second miss.
    EXPECT_EQ(asked, (std::vector<std::string>{"Character/NorChar/Kai"}));
}

TEST_F(SpriteSelectorTest, AFailingLoadEndsTheSearchWithNoneInsteadOfFailingTheTask) {
    AddSprite("Character/SpeChar/Lea");
    // A failure is not a miss. A missing path leads on to the next folder, but a failing one ends
    // the search, so the "Lea" registered in the second folder is not found.
    eng::Resources::SetLoadBehaviour("Character/NorChar/Lea", {.fail = true});
    eng::LogCapture log(true);
    EXPECT_EQ(Await(SpriteSelector::LoadSprite("Lea")), nullptr);
    EXPECT_TRUE(log.Contains("Character/NorChar/Lea", eng::LogLevel::Warning));
}

}  // namespace
