// Texts: the deterministic measurer, best fit, rich text and links under a screen point.

#include <gtest/gtest.h>

#include "engine/core/utf8.hpp"
#include "testsupport/ui_fixture.hpp"

namespace {

using eng::Node;
using eng::Text;
using eng::TextMeasurer;
using eng::Vec2;

// A wrap width of 0 means that lines break at newlines alone.
struct MeasureCase {
    const char* content;
    bool richText;
    float fontSize;
    float wrapWidth;
    std::vector<std::string> lines;
};

// The layout holds no strings, just ranges into the visible code points, so each line is encoded
// back to UTF-8 for comparison.
std::vector<std::string> LinesOf(const std::string& content, bool rich, float size, float wrap) {
    const eng::ParsedText parsed = TextMeasurer::Parse(content, rich);
    const eng::TextLayout layout = TextMeasurer::Layout(parsed.visible, size, 1, wrap);
    std::vector<std::string> out;
    for (const auto& l : layout.lines) {
        std::string s;
        for (size_t i = l.first; i < l.first + l.count; ++i) eng::Utf8Append(s, parsed.visible[i]);
        out.push_back(s);
    }
    return out;
}

TEST(TextMeasurerTest, BreaksLinesAtSpacesNewlinesAndOverlongWords) {
    // One code point advances 0.55 times the font size, 11 at size 20. A width of 70 holds six of
    // them, and 33 holds exactly three, so a word that just fits is not broken early. Two newlines
    // in a row produce an empty line.
    const MeasureCase cases[] = {
        {"Hello world", true, 20, 0, {"Hello world"}},
        {"Hello world", true, 20, 70, {"Hello", "world"}},     // 6 code points of 11 fit a line
        {"Hello world", true, 20, 66, {"Hello", "world"}},     // the space at the break is dropped
        {"abcdefghij", true, 20, 33, {"abc", "def", "ghi", "j"}},
        {"a\nb\n\nc", true, 20, 0, {"a", "b", "", "c"}},
        {"<b>Hi</b> <color=#ff0000>there</color>", true, 20, 0, {"Hi there"}},
        {"<b>Hi</b>", false, 20, 0, {"<b>Hi</b>"}},
        {"<name=Anna> sits", true, 20, 0, {"<name=Anna> sits"}},  // not a rich-text tag: shown
        {"Ch\xC3\xA0o b\xE1\xBA\xA1n", true, 10, 27.5f, {"Ch\xC3\xA0o", "b\xE1\xBA\xA1n"}},  // code points, not bytes
    };
    for (const MeasureCase& c : cases)
        EXPECT_EQ(LinesOf(c.content, c.richText, c.fontSize, c.wrapWidth), c.lines) << c.content << " / " << c.wrapWidth;
}

TEST(TextMeasurerTest, SizesComeFromTheAdvanceAndLineHeight) {
    const Vec2 one = TextMeasurer::Measure("Hello world", true, 20, 1, 0);
    EXPECT_FLOAT_EQ(one.x, 11 * 0.55f * 20);
    EXPECT_FLOAT_EQ(one.y, 1.15f * 20);
    const Vec2 two = TextMeasurer::Measure("Hello world", true, 20, 1.5f, 70);
    // The wider of the two lines counts, and the space at the break adds nothing: 5 * 11 = 55.
    EXPECT_FLOAT_EQ(two.x, 5 * 0.55f * 20);
    // The line spacing factor applies to both lines, including the last: 2 * 23 * 1.5 = 69.
    EXPECT_FLOAT_EQ(two.y, 2 * 1.15f * 20 * 1.5f);
    // An empty text still takes the height of one line, so a fitted label does not collapse.
    EXPECT_EQ(TextMeasurer::Measure("", true, 20, 1, 0), (Vec2{0, 1.15f * 20}));
}

TEST(TextMeasurerTest, ParsesLinksWithTheirVisibleRange) {
    // Ranges count visible code points, not characters of the source. The visible text is "Anna
    // and Ben", so Ben starts at 4 + 5 = 9, and the bold tag inside the first link does not add to
    // its length.
    const eng::ParsedText p = TextMeasurer::Parse("<link=\"a 1\"><b>Anna</b></link> and <link=ben>Ben", true);
    ASSERT_EQ(p.links.size(), 2u);
    EXPECT_EQ(p.links[0].id, "a 1");
    EXPECT_EQ(p.links[0].firstCharacter, 0u);
    EXPECT_EQ(p.links[0].characterCount, 4u);
    EXPECT_EQ(p.links[1].id, "ben");
    EXPECT_EQ(p.links[1].firstCharacter, 9u);
    EXPECT_EQ(p.links[1].characterCount, 3u);  // an unclosed link runs to the end
}

TEST(TextMeasurerTest, SizeTagsSizeTheirCodePoints) {
    struct Case {
        const char* content;
        float wrapWidth;
        std::vector<std::string> lines;
        Vec2 size;
    };
    // The base size is 20, at 11 per code point; at 40 it is 22. A percentage refers to the
    // enclosing size: inside +20 the size is 40, so 50% leads back to 20. A line is as high as the
    // largest size in it.
    const Case cases[] = {
        {"ab<size=40>cd</size>", 0, {"abcd"}, {2 * 11 + 2 * 22, 1.15f * 40}},
        {"ab<size=200%>cd</size>", 0, {"abcd"}, {2 * 11 + 2 * 22, 1.15f * 40}},
        {"ab<size=+20>c<size=50%>d</size></size>", 0, {"abcd"}, {2 * 11 + 22 + 11, 1.15f * 40}},
        {"ab<size=2em>cd", 0, {"abcd"}, {2 * 11 + 2 * 22, 1.15f * 40}},
        {"ab<size=big>cd</size>", 0, {"abcd"}, {4 * 11, 1.15f * 20}},  // unreadable: the text's size
        // Wrapping counts each code point's advance: "aa " 33, each b 22, within 60.
        {"aa <size=40>bb</size>", 60, {"aa", "bb"}, {44, 1.15f * 20 + 1.15f * 40}},
        {"<size=40>a</size>\nb", 0, {"a", "b"}, {22, 1.15f * 40 + 1.15f * 20}},
    };
    for (const Case& c : cases) {
        const eng::ParsedText parsed = TextMeasurer::Parse(c.content, true);
        // The whole parse result is passed and not just the visible code points, because the sizes
        // set by the tags would otherwise be lost.
        const eng::TextLayout layout = TextMeasurer::Layout(parsed, 20, 1, c.wrapWidth);
        std::vector<std::string> lines;
        for (const auto& l : layout.lines) {
            std::string text;
            for (size_t i = l.first; i < l.first + l.count; ++i) eng::Utf8Append(text, parsed.visible[i]);
            lines.push_back(text);
        }
        EXPECT_EQ(lines, c.lines) << c.content;
        EXPECT_NEAR(layout.size.x, c.size.x, 1e-3f) << c.content;
        EXPECT_NEAR(layout.size.y, c.size.y, 1e-3f) << c.content;
        // Measure has to agree with Layout to the last bit, as the two describe the same text.
        EXPECT_EQ(TextMeasurer::Measure(c.content, true, 20, 1, c.wrapWidth), layout.size) << c.content;
    }
    // The opening tag is 9 characters, the text 2 and the closing tag 7, all shown at size 20: 18
    // * 11 = 198.
    EXPECT_EQ(TextMeasurer::Measure("<size=40>ab</size>", false, 20, 1, 0).x, 18 * 11) << "tags are text without rich text";
}

TEST(TextMeasurerTest, StyleRunsFollowTheColourAlphaAndStyleTags) {
    const eng::ParsedText p =
        TextMeasurer::Parse("<color=#ff0000>R<color=navy>N</color><alpha=#80>r</alpha></color>d<b><i>B</i></b>", true);
    // Five stretches differ in style: R, N, r, d and B. Closing and opening tags with no text
    // between them produce no empty runs.
    ASSERT_EQ(p.runs.size(), 5u);
    EXPECT_EQ(p.runs[0].first, 0u);
    EXPECT_TRUE(p.runs[0].hasColor);
    EXPECT_EQ(p.runs[0].color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(p.runs[1].color, (eng::Color{0, 0, 128 / 255.0f, 1}));
    EXPECT_EQ(p.runs[2].color, (eng::Color{1, 0, 0, 1})) << "closing the inner colour restores the outer one";
    // The alpha tag is kept apart from the colour, whose own alpha stays 1; hexadecimal 80 is 128
    // of 255.
    EXPECT_FLOAT_EQ(p.runs[2].alpha, 128 / 255.0f);
    // After the outer colour is closed, the run has no colour of its own, which is not the same as
    // being white.
    EXPECT_FALSE(p.runs[3].hasColor);
    EXPECT_EQ(p.runs[3].count, 1u);
    EXPECT_TRUE(p.runs[4].bold && p.runs[4].italic);
    EXPECT_FALSE(p.HasSizes());
    EXPECT_TRUE(TextMeasurer::Parse("plain", false).runs.empty());

    struct ColourCase {
        const char* value;
        bool ok;
        eng::Color want;
    };
    // Three digits are a short form, and eight carry the alpha in the last two. Names match
    // whatever their case. Five digits, a digit outside hexadecimal and an unknown name are
    // refused.
    const ColourCase colours[] = {{"#f00", true, {1, 0, 0, 1}},       {"#00ff0000", true, {0, 1, 0, 0}},
                                  {"#FFFFFF", true, {1, 1, 1, 1}},     {"Yellow", true, {1, 1, 0, 1}},
                                  {"#12345", false, {}},               {"#gg0000", false, {}},
                                  {"nocolour", false, {}}};
    for (const ColourCase& c : colours) {
        eng::Color got;
        EXPECT_EQ(TextMeasurer::ParseColor(c.value, got), c.ok) << c.value;
        // After a refusal the output is not looked at, so its content is left open.
        if (c.ok) {
            EXPECT_EQ(got, c.want) << c.value;
        }
    }
}

class TextTest : public uitest::UITest {
protected:
    // Builds a new canvas on each call and remembers it in canvas_, so a test calls this once and
    // then changes the text it got.
    Text* MakeText(Vec2 size, const std::string& content) {
        canvas_ = MakeCanvas();
        eng::RectTransform* rt = MakeRect(canvas_->GetNode(), "Label", size);  // centred on pixel (540, 960)
        Text* t = rt->GetNode()->AddComponent<Text>();
        t->SetText(content);
        return t;
    }
    eng::Canvas* canvas_ = nullptr;
};

TEST_F(TextTest, BestFitChoosesTheLargestSizeThatFits) {
    Text* t = MakeText({200, 50}, "<b>The quick</b> brown fox");
    t->SetFontSize(30);
    EXPECT_EQ(t->ChosenFontSize(), 30);
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(10);
    t->SetResizeTextMaxSize(40);
    // 22: 16 code points a line, two lines 50.6 high; 21: "The quick brown" / "fox", 48.3 high.
    EXPECT_EQ(t->ChosenFontSize(), 21);
    // Best fit reports its choice separately and leaves the configured size alone, so switching it
    // off again loses nothing.
    EXPECT_EQ(t->FontSize(), 30);
    EXPECT_EQ(t->GetText(), "<b>The quick</b> brown fox");  // the tags are kept
    eng::RectTransform::Of(t->GetNode())->SetSizeDelta({400, 50});
    // Size 39 would need 19 * 0.55 * 39 = 407.55 of the 400. The height sets no limit on one line,
    // as 1.15 * 38 = 43.7 is within 50.
    EXPECT_EQ(t->ChosenFontSize(), 38);  // one line of 19 code points: 19 * 0.55 * 38 = 397.1
    t->SetResizeTextMaxSize(12);
    EXPECT_EQ(t->ChosenFontSize(), 12);
    eng::RectTransform::Of(t->GetNode())->SetSizeDelta({5, 5});
    EXPECT_EQ(t->ChosenFontSize(), 10);  // nothing fits: the minimum
}

TEST_F(TextTest, ReportsTheLinkUnderAScreenPoint) {
    Text* t = MakeText({400, 100}, "<link=anna>Anna</link> sits next to <link=ben>Ben</link>");
    t->SetFontSize(20);
    // One line 231 wide and 23 high at the top left of the rectangle (-200..200, -50..50).
    EXPECT_EQ(t->FindLinkAt({350, 1000}, nullptr), 0);   // local (-190, 40)
    EXPECT_EQ(t->FindLinkAt({550, 1000}, nullptr), 1);   // local (10, 40): "Ben" spans -2..31
    EXPECT_EQ(t->FindLinkAt({440, 1000}, nullptr), -1);  // "sits"
    // Local y is 0 here, while the line covers 27 to 50: being inside the rectangle is not enough,
    // the point has to hit the text.
    EXPECT_EQ(t->FindLinkAt({350, 960}, nullptr), -1);   // below the line
    const auto links = t->Links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1].id, "ben");
    EXPECT_EQ(links[1].text, "Ben");
    EXPECT_EQ(t->VisibleText(), "Anna sits next to Ben");

    t->SetAlignment(eng::TextAnchor::MiddleCenter);  // the line starts at -115.5, its top at 11.5
    EXPECT_EQ(t->FindLinkAt({540 - 110, 960}, nullptr), 0);
    // The same pixel hit the first link before, so the hit areas have moved along with the
    // alignment.
    EXPECT_EQ(t->FindLinkAt({350, 1000}, nullptr), -1);
}

TEST_F(TextTest, LinksThatWrapCoverEveryLineTheySpan) {
    Text* t = MakeText({110, 100}, "ab <link=x>cd efghijklmn</link>");  // 10 code points a line at size 20
    t->SetFontSize(20);
    // One link gives one box per line it touches. In "ab cd" it covers the last two code points,
    // starting 3 * 11 from the left edge; the second line fills the 110 exactly. The space dropped
    // at the break belongs to neither box.
    const auto rects = t->LinkRects(0);  // lines "ab cd" and "efghijklmn"
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0].x, -55 + 3 * 11);
    EXPECT_FLOAT_EQ(rects[0].width, 2 * 11);
    EXPECT_FLOAT_EQ(rects[1].x, -55);
    EXPECT_FLOAT_EQ(rects[1].width, 10 * 11);
    // A box's y is its lower edge: two lines of 23 down from the top at 50.
    EXPECT_FLOAT_EQ(rects[1].y, 50 - 2 * 23);
}

TEST_F(TextTest, LinkBoxesAndLayoutCountSizeTags) {
    Text* t = MakeText({110, 100}, "<size=40>ab</size> <link=x>cd</link>");
    t->SetFontSize(20);
    // "ab" 2 x 22 and a 46-high line, then " cd" 3 x 11: 77 wide, top left of (-55..55, -50..50).
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 77);
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 46);
    const auto rects = t->LinkRects(0);
    ASSERT_EQ(rects.size(), 1u);
    // The link starts after "ab" at 2 * 22 = 44 and a space of 11. Its box takes the height of the
    // whole line, 46, although its own text is small.
    EXPECT_FLOAT_EQ(rects[0].x, -55 + 44 + 11);
    EXPECT_FLOAT_EQ(rects[0].width, 22);
    EXPECT_FLOAT_EQ(rects[0].y, 50 - 46);
    EXPECT_FLOAT_EQ(rects[0].height, 46);
    t->SetText("<size=200%>ab</size> cd");  // 3.85 em wide: 28 is the largest size within 110
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMaxSize(40);
    // At 28 the line is 3.85 * 28 = 107.8 wide. At 29 it is 111.65 and would wrap, and the two
    // lines of 66.7 and 33.35 come to 100.05, just above the height of 100. The percentage scales
    // with each size tried.
    EXPECT_EQ(t->ChosenFontSize(), 28);
}

TEST_F(TextTest, PreferredSizesMeasureTheFontSize) {
    Text* t = MakeText({200, 100}, "Hello world");
    t->SetFontSize(20);
    // Best fit is on to show that it has no influence here: the preferred size is measured at the
    // configured 20. Otherwise a fitter and best fit could feed on each other's result.
    t->SetResizeTextForBestFit(true);
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 121);
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 23);
    // The preferred height depends on the current width through wrapping, while the preferred
    // width is that of the unwrapped text and stays at 121.
    eng::RectTransform::Of(t->GetNode())->SetSizeDelta({100, 100});
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 46);  // 121 does not fit 100: two lines
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 121);
}

TEST_F(TextTest, DrawOrderFollowsSortingCanvasesThenHierarchy) {
    eng::Camera* cam = MakeCamera(5);
    eng::Canvas* a = MakeCanvas("A");
    eng::Image* a1 = MakeImage(a->GetNode(), "a1", {10, 10});
    eng::Image* card = MakeImage(a1->GetNode(), "card", {10, 10});
    auto* cardCanvas = card->GetNode()->AddComponent<eng::Canvas>();
    // Takes the card and everything below it out of A's own sequence, to be sorted by its own
    // order among the canvases.
    cardCanvas->SetOverrideSorting(true);
    cardCanvas->SetSortingOrder(120);
    eng::Image* c1 = MakeImage(card->GetNode(), "c1", {10, 10});
    eng::Image* a2 = MakeImage(a->GetNode(), "a2", {10, 10});
    eng::Canvas* b = MakeCanvas("B");
    b->SetSortingOrder(5);
    eng::Image* b1 = MakeImage(b->GetNode(), "b1", {10, 10});
    eng::Canvas* world = MakeCanvas("World");
    world->SetRenderMode(eng::RenderMode::ScreenSpaceCamera);
    world->SetWorldCamera(cam);
    world->SetSortingOrder(50);  // camera canvases draw under overlay ones whatever their order
    eng::Image* w1 = MakeImage(world->GetNode(), "w1", {10, 10});
    // Inactive graphics are left out, so this one appears in none of the expected lists.
    MakeImage(a->GetNode(), "hidden", {10, 10})->GetNode()->SetActive(false);
    // The camera canvas comes first, then A without an order of its own, B at 5 and the card at
    // 120. Within a canvas a parent is drawn before its children and before its later siblings.
    EXPECT_EQ(eng::Canvas::GraphicsInDrawOrder(), (std::vector<eng::Graphic*>{w1, a1, a2, b1, card, c1}));
    cardCanvas->SetSortingOrder(3);
    // At 3 the card falls between A and B, still after a2, which follows it in the hierarchy.
    EXPECT_EQ(eng::Canvas::GraphicsInDrawOrder(), (std::vector<eng::Graphic*>{w1, a1, a2, card, c1, b1}));
    cardCanvas->SetOverrideSorting(false);
    // Without the override the order of 3 has no effect, and the card goes back to its place below
    // a1, ahead of a2.
    EXPECT_EQ(eng::Canvas::GraphicsInDrawOrder(), (std::vector<eng::Graphic*>{w1, a1, card, c1, a2, b1}));
}

TEST_F(TextTest, MaterialsAreSharedBetweenGraphics) {
    eng::Canvas* c = MakeCanvas();
    eng::Image* one = MakeImage(c->GetNode(), "one", {10, 10});
    eng::Image* two = MakeImage(c->GetNode(), "two", {10, 10});
    EXPECT_EQ(one->GetMaterial(), eng::Material::Default());
    auto scrolling = eng::Material::Create("Flares");
    one->SetMaterial(scrolling);
    two->SetMaterial(scrolling);
    // GetMaterial() hands out the shared object and not a private copy, so a change made through
    // one graphic shows on each graphic that uses it.
    one->GetMaterial()->mainTextureOffset = {0.25f, 0};
    EXPECT_EQ(two->GetMaterial()->mainTextureOffset, (Vec2{0.25f, 0}));
    Node* copy = eng::Instantiate(*one->GetNode(), c->GetNode());
    // A copied node refers to the same material as its source; the material itself is not
    // duplicated.
    EXPECT_EQ(copy->GetComponent<eng::Image>()->GetMaterial(), scrolling);
    one->SetFillAmount(1.5f);
    // The fill amount is a fraction, so the setter cuts 1.5 down to 1.
    EXPECT_FLOAT_EQ(one->FillAmount(), 1);
}

}  // namespace
