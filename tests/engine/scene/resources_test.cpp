/*
 * Checks how eng::Resources turns a name into an asset: from a file under the asset folder, from a
 * registered factory or template, or from a provider. The fixture builds a small folder on disk
 * for each test and points Resources at it, then puts the usual folder back. Further tests cover
 * loads that finish in a later frame, which advance only through Step. The last fixture adds
 * symbolic links to show that a well-formed name is still judged by where it leads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testsupport/engine_fixture.hpp"

namespace {

class Clip : public eng::Asset {
public:
    int id = 0;
};

class ResourcesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("zg_res_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Configs");
        std::ofstream(dir_ / "Configs" / "OtherConfig.json") << R"({"a":1})";
        std::ofstream(dir_ / "secret.txt") << "outside";
        // The root still contains "..", so names have to resolve correctly even when the folder is
        // not given in its plain form.
        eng::Resources::SetAssetFolder(dir_ / "Configs" / "..");
    }
    void TearDown() override {
        // Resources is pointed back at the shared folder before this one is deleted.
        eng::Resources::SetAssetFolder(ZG_TEST_ASSET_DIR);
        std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }
    std::filesystem::path dir_;
};

TEST_F(ResourcesTest, TextAssetsByNameWithOrWithoutExtension) {
    EXPECT_EQ(eng::Resources::LoadText("Configs/OtherConfig"), std::optional<std::string>(R"({"a":1})"));
    EXPECT_EQ(eng::Resources::LoadText("Configs/OtherConfig.json"), std::optional<std::string>(R"({"a":1})"));
    EXPECT_FALSE(eng::Resources::LoadText("Configs/Missing"));
}

TEST_F(ResourcesTest, NamesResolveOnlyInsideTheAssetFolder) {
    // These names are refused for their form. "Configs/../../secret" starts inside the folder and
    // climbs out, while "Configs//OtherConfig" would reach a real file if it were handed to the
    // file system, so its refusal cannot be put down to a missing file.
    const char* bad[] = {"", "/etc/passwd", "../secret", "Configs/../../secret", "Configs\\OtherConfig", "./x",
                         "Configs//OtherConfig", "C:/x"};
    for (const char* p : bad) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(eng::Resources::IsValidPath(p));
        EXPECT_EQ(eng::Resources::LoadAny(p), nullptr);
    }
    // No such asset is set up here: validity concerns the form of the name, not whether something
    // exists under it.
    EXPECT_TRUE(eng::Resources::IsValidPath("UI/Popups/PopupConfirm"));
}

TEST_F(ResourcesTest, TypedLoadYieldsNoneForAnotherType) {
    eng::Resources::RegisterAsset("Sounds/click", [] { return std::make_shared<Clip>(); });
    EXPECT_TRUE(eng::Resources::Load<Clip>("Sounds/click"));
    // A type mismatch gives an empty result instead of a wrongly cast pointer, for registered
    // assets and for files alike.
    EXPECT_FALSE(eng::Resources::Load<eng::TextAsset>("Sounds/click"));
    EXPECT_FALSE(eng::Resources::Load<Clip>("Configs/OtherConfig"));
    // The factory makes a new Clip on each call, so equal pointers show that it did not run again
    // for the second load.
    EXPECT_EQ(eng::Resources::Load<Clip>("Sounds/click"), eng::Resources::Load<Clip>("Sounds/click"));  // cached
}

TEST_F(ResourcesTest, ProvidersAnswerForPathsNothingElseKnows) {
    eng::Resources::RegisterProvider([](std::string_view path) -> std::shared_ptr<eng::Asset> {
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        // "Other/Anna" gives npos, and the provider declines by returning null.
        if (path.rfind("Character/", 0) != 0) return nullptr;
        return std::make_shared<Clip>();
    });
    EXPECT_TRUE(eng::Resources::Load<Clip>("Character/NorChar/Anna"));
    EXPECT_FALSE(eng::Resources::Load<Clip>("Other/Anna"));
}

TEST_F(ResourcesTest, AsynchronousLoadsCompleteInALaterFrameAsScripted) {
    eng::Resources::RegisterAsset("A", [] { return std::make_shared<Clip>(); });
    eng::Resources::RegisterAsset("Slow", [] { return std::make_shared<Clip>(); });
    eng::Resources::RegisterAsset("Broken", [] { return std::make_shared<Clip>(); });
    // Slow is still pending after the first Step and has its value after four more, 1 + 4 = 5
    // frames.
    eng::Resources::SetLoadBehaviour("Slow", {.delayFrames = 5});
    eng::Resources::SetLoadBehaviour("Broken", {.fail = true});
    auto a = eng::Resources::LoadAsync<Clip>("A");
    auto slow = eng::Resources::LoadAsync<Clip>("Slow");
    auto broken = eng::Resources::LoadAsync<Clip>("Broken");
    auto missing = eng::Resources::LoadAsync<Clip>("Nothing/Here");
    EXPECT_FALSE(a.IsDone());
    Step();
    EXPECT_TRUE(a.HasValue());
    EXPECT_TRUE(missing.IsDone());
    EXPECT_FALSE(missing.HasValue());
    // An unknown name completes with no value and does not count as a failure, unlike the scripted
    // failure of "Broken" and unlike LoadByAddress, where an unknown address fails.
    EXPECT_FALSE(missing.Failed());
    EXPECT_TRUE(broken.Failed());
    EXPECT_FALSE(slow.IsDone());
    Steps(4);
    EXPECT_TRUE(slow.HasValue());
}

TEST_F(ResourcesTest, LoadByAddressSharesOneHandle) {
    eng::Resources::RegisterAsset("Story/Art1", [] { return std::make_shared<Clip>(); });
    auto h1 = eng::Resources::LoadByAddress<Clip>("Story/Art1");
    auto h2 = eng::Resources::LoadByAddress<Clip>("Story/Art1");
    EXPECT_EQ(h1, h2);
    // Even a registered asset is not ready at the call; the shared handle completes in the next
    // Step.
    EXPECT_FALSE(h1->IsDone());
    Step();
    EXPECT_TRUE(h1->Succeeded());
    EXPECT_TRUE(h1->Result());
    auto missing = eng::Resources::LoadByAddress<Clip>("Story/None");
    Step();
    EXPECT_TRUE(missing->Failed());
}

TEST_F(ResourcesTest, ReleaseDropsTheCachedTemplate) {
    eng::Resources::RegisterTemplate("T", [] { return eng::Node::CreateDetached("T"); });
    auto t = eng::Resources::Load<eng::TemplateAsset>("T");
    eng::Handle<eng::Node> root(t->Root());
    // The local reference has to go first, or it would keep the template and its root alive past
    // Release and the handle would stay valid.
    t.reset();
    eng::Resources::Release("T");
    EXPECT_FALSE(root);
}

// Links beside the ordinary assets: one into a folder outside, one to a file outside, one that
// stays inside.
class ResourceLinks : public ResourcesTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it assigns dir_, from which outside_ is derived. The
        // suffix makes outside_ a sibling of the asset folder and not a child.
        ResourcesTest::SetUp();
        outside_ = dir_.string() + "_outside";
        std::filesystem::create_directories(outside_);
        std::ofstream(outside_ / "secret.txt") << "outside";
        std::filesystem::create_directory_symlink(outside_, dir_ / "Leak");
        std::filesystem::create_symlink(outside_ / "secret.txt", dir_ / "Configs" / "Evil.txt");
        std::filesystem::create_directory_symlink(dir_ / "Configs", dir_ / "Alias");
    }
    void TearDown() override {
        // remove_all deletes symbolic links without following them, so clearing dir_ in the base
        // class would leave this folder behind.
        std::filesystem::remove_all(outside_);
        ResourcesTest::TearDown();
    }
    std::filesystem::path outside_;
};

// All five names are well formed, so the form check alone cannot tell them apart. What decides is
// the place the link ends up: Leak and Evil.txt point to the sibling folder and give nothing,
// while Alias points back to Configs and gives the file's text.
TEST_F(ResourceLinks, LinksThatLeadOutOfTheAssetFolderAreRefused) {
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"Leak/secret", std::nullopt},
        {"Leak/secret.txt", std::nullopt},
        {"Configs/Evil", std::nullopt},
        {"Alias/OtherConfig", std::string(R"({"a":1})")},  // a link that stays inside is fine
        {"Configs/OtherConfig", std::string(R"({"a":1})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(eng::Resources::LoadText(c.path), c.text);
    }
}

}  // namespace
