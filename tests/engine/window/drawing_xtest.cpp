/*
 * Draws known scenes in a real window and compares pixels read back with colours worked out by
 * hand. Drawing builds a common scene and shows its first frame; SpriteDrawing adds a temporary
 * asset folder with a texture. A test changes the scene, calls Step() to draw it and only then
 * reads the pixels. The screen is 540 x 960 and pixel y counts upwards from the bottom, so a box
 * placed at (x, y) from the canvas centre is centred on pixel (270 + x, 480 + y).
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "engine/board2d/camera.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/board2d/sprite_renderer.hpp"
#include "engine/scene/resources.hpp"
#include "window_fixture.hpp"

namespace {

using namespace wintest;

// Compares red, green and blue but not alpha. The tolerance of 3 in 255 absorbs rounding in
// blending and scaling.
bool Near(eng::Color32 got, eng::Color want, int tolerance = 3) {
    const eng::Color32 w = want.ToColor32();
    return std::abs(got.r - w.r) <= tolerance && std::abs(got.g - w.g) <= tolerance && std::abs(got.b - w.b) <= tolerance;
}

std::string Show(eng::Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class Drawing : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the scene would be built with no window to show it.
        if (HasFatalFailure()) return;
        BuildScene(scene_);
        // Draws the scene once, so a test that changes nothing can read pixels straight away.
        Step();
    }
    Scene scene_;
};

// The safe area equals the whole window here: no edge is cut off.
TEST_F(Drawing, TheWindowReportsItsDrawableSizeAndSafeArea) {
    EXPECT_EQ(eng::Screen::Width(), 540);
    EXPECT_EQ(eng::Screen::Height(), 960);
    EXPECT_EQ(eng::Screen::SafeArea().width, 540);
    EXPECT_EQ(eng::Screen::SafeArea().height, 960);
}

TEST_F(Drawing, TheSliderFillCoversItsValue) {
    eng::FramePixels frame = window_->ReadPixels();
    // The points bracket the edges: the bar begins between 60 and 80, and the fill ends between
    // 260 and 280.
    struct Case {
        int x;
        eng::Color want;
    } cases[] = {{80, kGreen}, {260, kGreen}, {280, kGrey}, {460, kGrey}, {60, eng::Color::Black()}};
    for (const Case& c : cases) EXPECT_TRUE(Near(frame.At(c.x, 780), c.want)) << c.x << " " << Show(frame.At(c.x, 780));
    scene_.slider->SetValue(0.75f);
    Step();
    frame = window_->ReadPixels();
    // 360 lies in the stretch that was grey before, so green here shows that the fill has grown
    // with the value.
    EXPECT_TRUE(Near(frame.At(360, 780), kGreen)) << Show(frame.At(360, 780));
}

TEST_F(Drawing, ALabelsPixelsLieInItsMeasuredBox) {
    // "Hello" at 40: five advances of 22 and one line of 46, centred on (270, 630).
    const eng::FramePixels frame = window_->ReadPixels();
    int inside = 0, outside = 0;
    for (int y = 580; y < 680; ++y)
        for (int x = 60; x < 480; ++x) {
            // The text is light on black, so one channel is enough to tell a letter's pixel.
            const bool lit = frame.At(x, y).r > 128;
            // The measured box, 5 x 22 = 110 wide and 46 high, with one pixel of margin for
            // smoothed edges. The scanned area is larger on all sides, so a letter that strays is
            // counted outside.
            const bool inBox = x >= 215 - 1 && x <= 325 + 1 && y >= 607 - 1 && y <= 653 + 1;
            (inBox ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    // The "H" comes first: its left stem lies in the first advance.
    int firstAdvance = 0;
    for (int y = 615; y < 645; ++y)
        for (int x = 215; x < 237; ++x) firstAdvance += frame.At(x, y).r > 128;
    EXPECT_GT(firstAdvance, 20);
}

TEST_F(Drawing, RichTextRunsDrawInTheirColourAndSizeWhereTheMeasurerPutsThem) {
    // "ab" white at 40 (2 x 22 wide, 46 high), "CD" green at 80 (2 x 44, 92): the line is 132
    // wide and 92 high, centred on (270, 630): x 204..336, y 584..676, the runs standing on
    // its bottom, "ab" in x 204..248, y 584..630 and "CD" in x 248..336.
    scene_.label->GetRectTransform()->SetSizeDelta({400, 120});
    scene_.label->SetText("ab<size=80><color=#00ff00>CD</color></size>");
    Step();
    // The boxes below rest on this width, 2 x 22 + 2 x 44 = 132, so the test stops here if it is
    // wrong.
    ASSERT_FLOAT_EQ(scene_.label->TextSize().x, 132);
    const eng::FramePixels frame = window_->ReadPixels();
    int white = 0, green = 0, greenHigh = 0, stray = 0;
    for (int y = 560; y < 700; ++y)
        for (int x = 60; x < 480; ++x) {
            const eng::Color32 c = frame.At(x, y);
            // Strict on purpose: the dim pixels of smoothed edges count as neither colour.
            const bool isWhite = c.r > 128 && c.g > 128 && c.b > 128, isGreen = c.g > 128 && c.r < 100 && c.b < 100;
            const bool inAb = x >= 203 && x <= 249 && y >= 583 && y <= 631;
            // Both boxes have a pixel of margin, so they overlap around x 248, where the runs
            // meet.
            const bool inCd = x >= 247 && x <= 337 && y >= 583 && y <= 677;
            white += isWhite && inAb;
            // The box of "ab" ends at 630, so green above 640 can only come from a run drawn at
            // the larger size.
            if (isGreen && inCd) green += 1, greenHigh += y > 640;
            // A lower limit than for the letters, so even a faint smear outside both boxes is
            // found.
            stray += !inAb && !inCd && (c.r > 60 || c.g > 60 || c.b > 60);
            // White inside the box of "CD" is an error too: it would mean the colour tag was not
            // applied. A white pixel outside both boxes counts twice, which does not matter as the
            // total must be 0.
            stray += isWhite && !inAb;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(green, 600);
    EXPECT_GT(greenHigh, 100) << "the larger run is drawn larger";
    EXPECT_EQ(stray, 0) << "no tag drawn as text, nothing outside the measured boxes";
}

TEST_F(Drawing, APopupCanvasDrawsOverTheScreenWithItsGroupAlpha) {
    // The panel covers x 120..420, y 230..530. Its canvas has order 10, which puts it over the
    // scene, the blue button included.
    eng::Canvas* popup = MakeCanvas("Popup", 10);
    auto* group = popup->GetNode()->AddComponent<eng::CanvasGroup>();
    Box(popup->GetNode(), "Panel", {300, 300}, {0, -100}, eng::Color::White());
    Step();
    eng::FramePixels frame = window_->ReadPixels();
    EXPECT_TRUE(Near(frame.At(270, 380), eng::Color::White())) << Show(frame.At(270, 380));
    // Half of white over blue (0, 0, 1) gives (0.5, 0.5, 1), and over black (0.5, 0.5, 0.5).
    group->SetAlpha(0.5f);
    Step();
    frame = window_->ReadPixels();
    EXPECT_TRUE(Near(frame.At(270, 380), {0.5f, 0.5f, 1, 1})) << Show(frame.At(270, 380));  // over the blue button
    EXPECT_TRUE(Near(frame.At(150, 250), {0.5f, 0.5f, 0.5f, 1})) << Show(frame.At(150, 250));  // over black
}

TEST_F(Drawing, AMaskClipsItsChildren) {
    // The mask shows x 70..170, y 130..230. The child inside it is 300 wide and would reach from
    // -30 to 270, so the points at 60 and 200 lie in the child but outside the mask.
    eng::RectTransform* masked = Rect(scene_.canvas->GetNode(), "Masked", {100, 100}, {-150, -300});
    masked->GetNode()->AddComponent<eng::RectMask2D>();
    Box(masked->GetNode(), "Wide", {300, 50}, {}, {1, 0, 0, 1});
    Step();
    const eng::FramePixels frame = window_->ReadPixels();
    EXPECT_TRUE(Near(frame.At(120, 180), {1, 0, 0, 1})) << Show(frame.At(120, 180));
    EXPECT_TRUE(Near(frame.At(60, 180), eng::Color::Black())) << Show(frame.At(60, 180));
    EXPECT_TRUE(Near(frame.At(200, 180), eng::Color::Black())) << Show(frame.At(200, 180));
}

/// A temporary asset folder with a 64 x 32 texture: the left half red, the right half green.
class SpriteDrawing : public Drawing {
protected:
    void SetUp() override {
        Drawing::SetUp();
        folder_ = std::filesystem::temp_directory_path() / ("zg-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "Tex");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
        // Two 32-pixel squares side by side fill the 64 x 32 surface.
        SDL_Rect left{0, 0, 32, 32}, right{32, 0, 32, 32};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 255, 0, 255));
        // The path below the folder, without the extension, is the texture name the sprites are
        // given: "Tex/Halves".
        IMG_SavePNG(s, (folder_ / "Tex" / "Halves.png").c_str());
        SDL_FreeSurface(s);
        eng::Resources::SetAssetFolder(folder_);
    }
    void TearDown() override {
        // The scene and window go first, the files they were drawn from after them.
        Drawing::TearDown();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_F(SpriteDrawing, ImagesShowTheirSpriteAndAFilledImageItsFraction) {
    auto sprite = eng::Sprite::Create("Halves", {0, 0, 64, 32}, {0.5f, 0.5f}, 100, "Tex/Halves");
    // Covers x 106..234 with the colour change at 170, so 120 is red and 220 green.
    eng::Image* whole = Box(scene_.canvas->GetNode(), "Whole", {128, 64}, {-100, -300}, eng::Color::White());
    whole->SetSprite(sprite);
    eng::Image* half = Box(scene_.canvas->GetNode(), "Half", {128, 64}, {100, -300}, eng::Color::White());
    half->SetSprite(sprite);
    half->SetType(eng::Image::Type::Filled);
    half->SetFillMethod(eng::Image::FillMethod::Horizontal);
    // The image covers x 306..434, of which half the width is shown, up to 370. The point at 420
    // would be green in the whole image and must be black here.
    half->SetFillAmount(0.5f);
    Step();
    const eng::FramePixels frame = window_->ReadPixels();
    EXPECT_TRUE(Near(frame.At(120, 180), {1, 0, 0, 1})) << Show(frame.At(120, 180));
    EXPECT_TRUE(Near(frame.At(220, 180), {0, 1, 0, 1})) << Show(frame.At(220, 180));
    EXPECT_TRUE(Near(frame.At(320, 180), {1, 0, 0, 1})) << Show(frame.At(320, 180));
    EXPECT_TRUE(Near(frame.At(420, 180), eng::Color::Black())) << Show(frame.At(420, 180));
}

TEST_F(SpriteDrawing, WorldSpritesShowThroughTheCameraUnderTheCanvases) {
    eng::Node* camNode = eng::Node::Create("Camera");
    camNode->SetPosition({0, 0, -10});
    auto* camera = camNode->AddComponent<eng::Camera>();
    // The size is half the height in view: 960 / (2 x 4.8) = 100.
    camera->orthographicSize = 4.8f;  // 100 pixels per world unit on a 960-pixel-high screen
    camera->backgroundColor = {0.2f, 0.2f, 0.2f, 0};
    eng::Node* piece = eng::Node::Create("Piece");
    // One unit left of and three below the centre is pixel (270 - 100, 480 - 300) = (170, 180).
    piece->SetPosition({-1, -3, 0});
    auto* renderer = piece->AddComponent<eng::SpriteRenderer>();
    // 64 pixels at 32 to the unit make 2 units, so the sprite covers x 70..270 on screen.
    renderer->sprite = eng::Sprite::Create("Halves", {0, 0, 64, 32}, {0.5f, 0.5f}, 32, "Tex/Halves");  // 2 x 1 units
    renderer->flipX = true;
    Step();
    const eng::FramePixels frame = window_->ReadPixels();
    EXPECT_TRUE(Near(frame.At(120, 180), {0, 1, 0, 1})) << Show(frame.At(120, 180));  // flipped: green left
    EXPECT_TRUE(Near(frame.At(220, 180), {1, 0, 0, 1})) << Show(frame.At(220, 180));
    // Neither the sprite nor a canvas element covers this corner, so the camera's background
    // shows.
    EXPECT_TRUE(Near(frame.At(20, 20), {0.2f, 0.2f, 0.2f, 1})) << Show(frame.At(20, 20));
    EXPECT_TRUE(Near(frame.At(270, 380), kBlue)) << Show(frame.At(270, 380));  // the canvas draws over the world
}

/// Writes a 30 x 30 texture of 10-pixel cells: red corners, green edges, and a centre whose left
/// half is blue and right half white. As a sprite it has a 10-pixel border on every side.
std::shared_ptr<eng::Sprite> GridSprite(const std::filesystem::path& folder) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_RGBA32);
    // Everything starts green and the other cells are painted over it, which leaves green just the
    // four edge cells.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    for (int x : {0, 20})
        for (int y : {0, 20}) {
            SDL_Rect corner{x, y, 10, 10};
            SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        }
    SDL_Rect blue{10, 10, 5, 10}, white{15, 10, 5, 10};
    SDL_FillRect(s, &blue, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_FillRect(s, &white, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    IMG_SavePNG(s, (folder / "Tex" / "Grid.png").c_str());
    SDL_FreeSurface(s);
    // The sprite names its texture by path, so `folder` has to be the current asset folder.
    auto sprite = eng::Sprite::Create("Grid", {0, 0, 30, 30}, {0.5f, 0.5f}, 100, "Tex/Grid");
    // The border is as wide as the cells, so corners, edges and centre each fall in a part of
    // their own.
    sprite->SetBorder({10, 10, 10, 10});
    return sprite;
}

// A pixel, with y counted from the bottom, and the colour expected there.
struct Probe {
    int x, y;
    eng::Color want;
};

// Checks several points of one frame; `what` tells in a failure which state of the image was
// drawn.
void ExpectPixels(const eng::FramePixels& frame, std::initializer_list<Probe> probes, const std::string& what) {
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(frame.At(p.x, p.y), p.want)) << what << " at " << p.x << ", " << p.y << ": " << Show(frame.At(p.x, p.y));
}

// The pure colours that the test textures are painted with.
constexpr eng::Color kRed{1, 0, 0, 1}, kFullGreen{0, 1, 0, 1}, kFullBlue{0, 0, 1, 1};

TEST_F(SpriteDrawing, SlicedAndTiledImagesKeepTheBorderUnscaled) {
    // A 200 x 100 image over pixels x 170..370, y 130..230; its centre part is x 180..360.
    eng::Image* image = Box(scene_.canvas->GetNode(), "Sliced", {200, 100}, {0, -300}, eng::Color::White());
    image->SetSprite(GridSprite(folder_));
    // The 10-pixel centre is stretched to 180, so blue covers x 180..270 and white 270..360, while
    // the border stays 10 wide. The point at 183 is the sharp one: with a border scaled along with
    // the image it would still be green.
    image->SetType(eng::Image::Type::Sliced);
    Step();
    const eng::Color black = eng::Color::Black(), white = eng::Color::White();
    ExpectPixels(window_->ReadPixels(),
                 {{175, 135, kRed}, {365, 225, kRed}, {175, 180, kFullGreen}, {270, 135, kFullGreen},
                  {183, 180, kFullBlue}, {200, 180, kFullBlue}, {340, 180, white}},
                 "sliced");
    // Only the centre goes: its points show the black behind, and the edge stays green.
    image->SetFillCenter(false);
    Step();
    ExpectPixels(window_->ReadPixels(), {{175, 180, kFullGreen}, {200, 180, black}, {340, 180, black}},
                 "sliced without its centre");
    image->SetFillCenter(true);
    // Tiles start at 180, 190 and so on up to 350, each with 5 blue and 5 white pixels. So 182 and
    // 352 are 2 pixels into a tile and blue, 187 and 357 are 7 in and white.
    image->SetType(eng::Image::Type::Tiled);
    Step();
    // The centre repeats every 10 pixels from the left: blue, then white.
    ExpectPixels(window_->ReadPixels(),
                 {{175, 135, kRed}, {175, 180, kFullGreen}, {182, 180, kFullBlue}, {187, 180, white},
                  {352, 200, kFullBlue}, {357, 150, white}},
                 "tiled");
    // Bottom and top borders that meet in the sprite: the middle stretches the line between them.
    auto meeting = eng::Sprite::Create("Grid", {0, 0, 30, 30}, {0.5f, 0.5f}, 100, "Tex/Grid");
    // Bottom and top take 15 rows each of the 30, so no row is left for the middle part. On screen
    // that part still spans y 145..215, and the points at 180 must show green, blue and white, not
    // a gap.
    meeting->SetBorder({10, 15, 10, 15});
    image->SetSprite(meeting);
    image->SetType(eng::Image::Type::Sliced);
    Step();
    ExpectPixels(window_->ReadPixels(), {{175, 180, kFullGreen}, {200, 180, kFullBlue}, {340, 180, white}},
                 "sliced with meeting borders");
}

// Each case shows part of one image by angle and probes points on both sides of the cut. Pixel y
// runs upwards: Radial360 from origin 0 starts at the bottom, so a clockwise quarter is the lower
// left, and from origin 2 at the top a clockwise half is the right side. Radial90 turns about a
// corner: in the last case, about the upper right, 0.25 is 22.5 degrees, so (190, 320), about 3
// degrees down from the top edge, shows and (190, 200), about 36 degrees, does not.
TEST_F(SpriteDrawing, RadialFillsShowTheirSector) {
    // A 200 x 200 image of the red-green halves over pixels x 170..370, y 130..330.
    using M = eng::Image::FillMethod;
    struct Case {
        M method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<Probe> probes;
    };
    const eng::Color black = eng::Color::Black();
    const Case cases[] = {
        {M::Radial360, 0, true, 0.25f, {{220, 180, kRed}, {320, 180, black}, {220, 280, black}}},
        {M::Radial360, 0, false, 0.25f, {{320, 180, kFullGreen}, {220, 180, black}, {320, 280, black}}},
        {M::Radial360, 2, true, 0.5f, {{340, 200, kFullGreen}, {340, 300, kFullGreen}, {200, 230, black}}},
        {M::Radial180, 0, true, 0.5f, {{200, 200, kRed}, {340, 200, black}}},
        {M::Radial90, 0, true, 0.5f, {{190, 300, kRed}, {350, 150, black}}},
        {M::Radial90, 2, false, 0.25f, {{190, 320, kRed}, {190, 200, black}, {350, 150, black}}},
    };
    eng::Image* image = Box(scene_.canvas->GetNode(), "Radial", {200, 200}, {0, -250}, eng::Color::White());
    image->SetSprite(eng::Sprite::Create("Halves", {0, 0, 64, 32}, {0.5f, 0.5f}, 100, "Tex/Halves"));
    image->SetType(eng::Image::Type::Filled);
    for (const Case& c : cases) {
        // One image serves all cases, so every setting is written each time and nothing carries
        // over from the case before.
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        Step();
        const eng::FramePixels frame = window_->ReadPixels();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(frame.At(p.x, p.y), p.want))
                << static_cast<int>(c.method) << " origin " << c.origin << (c.clockwise ? " cw " : " ccw ") << c.amount
                << " at " << p.x << ", " << p.y << ": " << Show(frame.At(p.x, p.y));
    }
}

// Opens the font through SDL_ttf directly, with no window.
TEST(WindowFont, TheFontCoversTheGamesScripts) {
    ASSERT_FALSE(eng::Window::DefaultFontFile().empty());
    ASSERT_EQ(TTF_Init(), 0);
    // Which glyphs a font has does not depend on its size, so 20 is as good as another.
    TTF_Font* font = TTF_OpenFont(eng::Window::DefaultFontFile().c_str(), 20);
    ASSERT_TRUE(font);
    // Vietnamese, Turkish, Cyrillic, and the Latin letters of the other languages.
    for (Uint32 cp : {0x1EC7u, 0x01B0u, 0x0111u, 0x011Fu, 0x0131u, 0x0130u, 0x015Fu, 0x0416u, 0x044Bu, 0x00E9u, 0x00F1u,
                      0x00DFu, 0x00E3u})
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << std::hex << cp;
    // The font must be closed before TTF_Quit() shuts the library down.
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
