/*
 * Checks that an address-keyed sprite loader starts one load per address and answers later
 * requests from the finished handle, whether or not that load found an asset. The fixture plugs a
 * counting provider into the engine's resources, so a test can tell a fresh lookup from a reused
 * result. Requests return tasks that finish over engine frames; a missing or failing asset shows
 * as a finished task without a value, not as a failed task. The handle map is static, so it is
 * reset before and after each test.
 */
#include "ui_framework/helpers/address_asset_loader.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/board2d/sprite.hpp"
#include "engine/core/log.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using Loader = AddressAssetLoader<eng::Sprite>;
using SpriteTask = eng::Task<std::shared_ptr<eng::Sprite>>;

class AddressLoaderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Loader::ResetForTests();
        // The address catalogue: "Stories/<name>" exists for the names in `catalogue`; every
        // lookup is counted, and a missing address is looked up again by every new load.
        eng::Resources::RegisterProvider([this](std::string_view address) -> std::shared_ptr<eng::Asset> {
            ++lookups[std::string(address)];
            if (!catalogue.contains(std::string(address))) return nullptr;
            // The sprite is named after what follows the last slash: "Stories/Garden" gives
            // "Garden". Without a slash rfind returns npos, npos + 1 wraps to 0, and the whole
            // address becomes the name.
            return eng::Sprite::Create(std::string(address.substr(address.rfind('/') + 1)), {0, 0, 8, 8});
        });
    }
    void TearDown() override {
        Loader::ResetForTests();
        EngineTest::TearDown();
    }
    // Running past 20 frames is recorded as a failure but does not stop the test, so the checks
    // after this call still run.
    void RunUntilDone(const SpriteTask& a, const SpriteTask& b) {
        EXPECT_TRUE(engine().RunUntil([&] { return a.IsDone() && b.IsDone(); }, 20));
    }

    std::set<std::string> catalogue{"Stories/Garden"};
    std::map<std::string, int> lookups;
};

TEST_F(AddressLoaderTest, AnEmptyAddressYieldsNoneAtOnceWithoutALogLine) {
    eng::LogCapture log(true);
    SpriteTask task = Loader::LoadAsset("");
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.HasValue());
    EXPECT_FALSE(task.Failed());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(Loader::assetLoadOpHandleRef.empty());
}

TEST_F(AddressLoaderTest, TwoRequestsForOneAddressShareOneLoadAndTheAssetStaysLoaded) {
    SpriteTask a = Loader::LoadAsset("Stories/Garden");
    SpriteTask b = Loader::LoadAsset("Stories/Garden");
    RunUntilDone(a, b);
    ASSERT_TRUE(a.HasValue());
    ASSERT_TRUE(b.HasValue());
    EXPECT_EQ(*a.Result(), *b.Result());
    EXPECT_EQ((*a.Result())->Name(), "Garden");
    EXPECT_EQ(Loader::assetLoadOpHandleRef.size(), 1u);

    SpriteTask later = Loader::LoadAsset("Stories/Garden");
    ASSERT_TRUE(later.IsDone()) << "a finished handle answers at once";
    EXPECT_EQ(*later.Result(), *a.Result());
}

TEST_F(AddressLoaderTest, AFailedAddressKeepsFailingAtOnceWithoutANewLoadAndLogsEveryTime) {
    eng::LogCapture log(true);
    SpriteTask a = Loader::LoadAsset("Stories/Nowhere");
    SpriteTask b = Loader::LoadAsset("Stories/Nowhere");
    RunUntilDone(a, b);
    EXPECT_FALSE(a.HasValue());
    EXPECT_FALSE(b.HasValue());
    // One lookup for two requests: b joined the load that a had started.
    EXPECT_EQ(lookups["Stories/Nowhere"], 1);

    SpriteTask again = Loader::LoadAsset("Stories/Nowhere");
    ASSERT_TRUE(again.IsDone());
    EXPECT_FALSE(again.HasValue());
    EXPECT_FALSE(again.Failed());
    EXPECT_EQ(lookups["Stories/Nowhere"], 1);
    // One line each for a, b and again, although the provider was asked once: the error is logged
    // per request, not per load.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("Load Asset Fail: Stories/Nowhere", eng::LogLevel::Error));
}

TEST_F(AddressLoaderTest, ASlowLoadIsWaitedForAndAFailingOneYieldsNone) {
    // Four frames of delay outlast the three steps below, so the slow task must still be open
    // there.
    eng::Resources::SetLoadBehaviour("Stories/Garden", {.delayFrames = 4});
    eng::Resources::SetLoadBehaviour("Stories/Broken", {.fail = true});
    eng::LogCapture log(true);
    SpriteTask slow = Loader::LoadAsset("Stories/Garden");
    SpriteTask broken = Loader::LoadAsset("Stories/Broken");
    Steps(3);
    EXPECT_FALSE(slow.IsDone());
    RunUntilDone(slow, broken);
    EXPECT_TRUE(slow.HasValue());
    EXPECT_FALSE(broken.HasValue());
    EXPECT_FALSE(broken.Failed());
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), (std::vector<std::string>{"Load Asset Fail: Stories/Broken"}));
}

}  // namespace
