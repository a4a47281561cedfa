/*
 * Checks sprite lookup by name, from a JSON manifest or from registered definitions, and then how
 * sprite renderers turn sprites into world bounds and a draw order. The fixture points Resources
 * at a temporary asset folder and installs the sprite provider; WriteManifest then writes the
 * manifest there and reloads it, so that later loads answer from the new text. The last two tests
 * need no manifest and create their sprites directly.
 */
#include "engine/board2d/sprite.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/board2d/sprite_renderer.hpp"
#include "engine/core/log.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using eng::Resources;
using eng::Sprite;
using eng::Sprites;
using eng::Vec2;

class SpriteTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The running test's name is part of the path, so tests of this fixture don't see one
        // another's manifests or stray files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("h6_sprites_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_ / "Sprites");
        Resources::SetAssetFolder(folder_);
        Sprites::InstallProvider();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        EngineTest::TearDown();
    }
    // The stream is a temporary that closes at the end of its statement, so the whole text is
    // written out before ReloadManifest runs. A named stream would still hold it in its buffer.
    void WriteManifest(const std::string& text) {
        std::ofstream(folder_ / "Sprites" / "manifest.json") << text;
        Sprites::ReloadManifest();
    }

    std::filesystem::path folder_;
};

TEST_F(SpriteTest, ManifestMakesSpritesNamedAfterTheLastPathSegment) {
    WriteManifest(R"({ "pixelsPerUnit": 128,
        "sprites": {
          "Character/NorChar/Anna": { "width": 256, "height": 512 },
          "UI/Icons/Gold": { "width": 64, "height": 32, "pivot": [0.5, 0], "pixelsPerUnit": 64,
                             "texture": "UI/Atlas", "x": 10, "y": 20 },
          "UI/Common/Panel": { "width": 100, "height": 40, "border": [10, 30, 20, 30] } } })");
    auto anna = Resources::Load<Sprite>("Character/NorChar/Anna");
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->Name(), "Anna");
    EXPECT_EQ(anna->Size(), (Vec2{2, 4})) << "the manifest's default pixels per unit";
    EXPECT_EQ(anna->Pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(anna->TextureName(), "Character/NorChar/Anna");
    EXPECT_EQ(anna->Border(), eng::Vec4::Zero()) << "no border unless the entry has one";

    auto gold = Resources::Load<Sprite>("UI/Icons/Gold");
    ASSERT_NE(gold, nullptr);
    // The entry's own 64 pixels per unit replace the default of 128: 64 / 64 = 1 and 32 / 64 =
    // 0.5. Anna above uses the default: 256 / 128 = 2 and 512 / 128 = 4.
    EXPECT_EQ(gold->Size(), (Vec2{1, 0.5f}));
    EXPECT_EQ(gold->GetRect().x, 10);
    // The manifest gives the pivot as a fraction of the size: 0.5 of 64 is 32 and 0 of 32 is 0.
    EXPECT_EQ(gold->PivotPixels(), (Vec2{32, 0}));
    EXPECT_EQ(gold->TextureName(), "UI/Atlas");
    EXPECT_EQ(Resources::Load<Sprite>("UI/Icons/Gold"), gold) << "loads share the cached sprite";

    auto panel = Resources::Load<Sprite>("UI/Common/Panel");
    ASSERT_NE(panel, nullptr);
    // The second and fourth values are the vertical ones. They ask for 30 + 30 = 60 of a 40 pixel
    // height and come down to 20 each, while 10 + 20 across fits into 100 and stays.
    EXPECT_EQ(panel->Border(), (eng::Vec4{10, 20, 20, 20})) << "bottom and top together kept within the height";
}

TEST_F(SpriteTest, MissingNamesAndOtherAssetsLoadAsNone) {
    WriteManifest(R"({ "sprites": { "A": { "width": 1, "height": 1 } } })");
    std::ofstream(folder_ / "Notes.txt") << "text";
    EXPECT_EQ(Resources::Load<Sprite>("Character/NorChar/Nobody"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("Notes"), nullptr);
    EXPECT_NE(Resources::Load<eng::TextAsset>("Notes"), nullptr) << "the provider leaves other names alone";
}

TEST_F(SpriteTest, RegisteredSpritesComeBeforeTheManifest) {
    WriteManifest(R"({ "sprites": { "Avatars/Ava1": { "width": 100, "height": 100 } } })");
    // 200 x 50 at 100 pixels per unit is 2 x 0.5 units, a shape the square manifest entry can't
    // give, so the size tells which source answered.
    Sprites::Register("Avatars/Ava1", {200, 50, {0, 0}, 100, {}});
    auto s = Resources::Load<Sprite>("Avatars/Ava1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name(), "Ava1");
    EXPECT_EQ(s->Size(), (Vec2{2, 0.5f}));
}

TEST_F(SpriteTest, MalformedManifestOrEntriesAreLoggedAndSkipped) {
    {
        eng::LogCapture log;
        WriteManifest("{ not json");
        EXPECT_EQ(Resources::Load<Sprite>("A"), nullptr);
        EXPECT_TRUE(log.Contains("is not a JSON object", eng::LogLevel::Error));
    }
    eng::LogCapture log;
    WriteManifest(R"({ "sprites": {
        "NoSize": { "width": 10 },
        "BadPivot": { "width": 1, "height": 1, "pivot": "centre" },
        "BadBorder": { "width": 1, "height": 1, "border": [1, 1] },
        "../Escape": { "width": 1, "height": 1 },
        "Good": { "width": 1, "height": 1 } } })");
    EXPECT_EQ(Resources::Load<Sprite>("NoSize"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("BadPivot"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("BadBorder"), nullptr);
    EXPECT_NE(Resources::Load<Sprite>("Good"), nullptr);
    // Four bad entries give four warnings. ../Escape is among them although no line here loads it,
    // and the failed loads don't push the total higher.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 4u);
}

TEST_F(SpriteTest, TheInstalledProviderIsInEveryLaterServiceWorld) {
    WriteManifest(R"({ "sprites": { "A": { "width": 1, "height": 1 } } })");
    Sprites::InstallProvider();  // a second install adds nothing
    {
        eng::ServiceWorld::Scope fresh;  // as the next engine opens it: nothing registered
        // The fresh world needs its asset folder again, but InstallProvider is not repeated: the
        // load succeeds only if the provider is there by itself.
        Resources::SetAssetFolder(folder_);
        EXPECT_NE(Resources::Load<Sprite>("A"), nullptr);
    }
    EXPECT_NE(Resources::Load<Sprite>("A"), nullptr);
}

TEST_F(SpriteTest, RendererBoundsFollowPivotScaleAndFlip) {
    eng::Node* n = eng::Node::Create("r");
    n->SetPosition({10, 20, 1});
    n->SetLocalScale({2, 2, 1});
    auto* r = n->AddComponent<eng::SpriteRenderer>();
    EXPECT_EQ(r->GetBounds().Size(), (eng::Vec3{0, 0, 0})) << "no sprite, empty box";
    r->sprite = Sprite::Create("s", eng::Rect(0, 0, 100, 50), {0, 0}, 100);
    eng::Bounds b = r->GetBounds();
    // 100 x 50 pixels at 100 per unit are 1 x 0.5 units, which the scale doubles to 2 x 1. With
    // the pivot at (0, 0) the box starts at the node's position and ends at (12, 21).
    EXPECT_EQ(b.Min(), (eng::Vec3{10, 20, 1}));
    EXPECT_EQ(b.Max(), (eng::Vec3{12, 21, 1}));
    r->flipX = true;
    b = r->GetBounds();
    // The flip mirrors the box about the pivot at x = 10, so its 2 units now lie on the other
    // side, from 8 to 10.
    EXPECT_EQ(b.Min().x, 8);
    EXPECT_EQ(b.Max().x, 10);
}

TEST_F(SpriteTest, DrawOrderBySortingLayerThenOrderThenWakeOrder) {
    eng::SortingLayers::Set({"Back", "Default", "Front"});
    auto sprite = Sprite::Create("s", eng::Rect(0, 0, 1, 1));
    auto make = [&](const char* name, const char* layer, int order) {
        auto* r = eng::Node::Create(name)->AddComponent<eng::SpriteRenderer>();
        r->sprite = sprite;
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    };
    auto* front = make("front", "Front", -5);
    auto* a = make("a", "Default", 2);
    auto* b = make("b", "Default", 1);
    auto* c = make("c", "Unknown", 1);  // unknown layers sort with Default
    auto* back = make("back", "Back", 100);
    make("hidden", "Default", 0)->SetEnabled(false);
    // The layer decides first, so back leads despite order 100 and front comes last despite -5.
    // Within Default, order 1 goes before 2, and b and c tie at 1 and keep the order they were
    // made in. The disabled renderer is left out.
    EXPECT_EQ(eng::SpriteRenderer::InDrawOrder(), (std::vector<eng::SpriteRenderer*>{back, b, c, a, front}));
    eng::SortingLayers::Set({});
}

}  // namespace
