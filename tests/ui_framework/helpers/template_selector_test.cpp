/*
 * Checks that a selector finds its UI templates by exact name or by position in its list. A small
 * builder makes detached templates, some carrying a numbered component, so that two templates of
 * one name can be told apart. The position cases run from one table.
 */
#include "ui_framework/helpers/template_selector.hpp"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/engine_fixture.hpp"

namespace {

class Marker : public eng::Component {
public:
    int id = 0;
};

std::shared_ptr<eng::TemplateAsset> Template(const std::string& name, int markerId = 0) {
    auto root = eng::Node::CreateDetached(name);
    if (markerId) root->AddComponent<Marker>()->id = markerId;
    return std::make_shared<eng::TemplateAsset>(std::move(root));
}

TEST(TemplateSelectorTest, ByNameGivesTheFirstTemplateOfThatExactName) {
    TemplateSelector selector;
    EXPECT_EQ(selector.GetTemplateByName("Happy"), nullptr);
    EXPECT_EQ(selector.GetTemplateByName<Marker>("Happy"), nullptr);
    auto first = Template("Happy", 1);
    // The null entry comes first, so a lookup has to step past it before it compares names. Happy
    // stands at positions 2 and 3 with ids 1 and 2, so an id of 1 proves that the earlier one was
    // chosen.
    selector.templates = {nullptr, Template("Sad", 3), first, Template("Happy", 2)};
    EXPECT_EQ(selector.GetTemplateByName("Happy"), first);
    EXPECT_EQ(selector.GetTemplateByName("happy"), nullptr);
    ASSERT_NE(selector.GetTemplateByName<Marker>("Happy"), nullptr);
    EXPECT_EQ(selector.GetTemplateByName<Marker>("Happy")->id, 1);
    EXPECT_EQ(selector.GetTemplateByName<Marker>("Angry"), nullptr);
}

struct IndexCase {
    int index;
    int expected;  // position in the list, -1 for none
};
void PrintTo(const IndexCase& c, std::ostream* os) { *os << "index " << c.index; }

class TemplateSelectorIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(TemplateSelectorIndexTest, ByIndexClampsToTheList) {
    TemplateSelector selector;
    selector.templates = {Template("A"), Template("B"), Template("C")};
    EXPECT_EQ(selector.Count(), 3);
    EXPECT_EQ(selector.GetTemplateByIndex(GetParam().index), selector.templates[GetParam().expected]);
}

// With three entries, 7 is cut to the last position 2 and -1 is raised to 0.
INSTANTIATE_TEST_SUITE_P(Templates, TemplateSelectorIndexTest,
                         ::testing::Values(IndexCase{0, 0}, IndexCase{2, 2}, IndexCase{7, 2}, IndexCase{-1, 0}));

TEST(TemplateSelectorTest, ByIndexOnNoTemplatesIsNone) {
    TemplateSelector selector;
    EXPECT_EQ(selector.Count(), 0);
    EXPECT_EQ(selector.GetTemplateByIndex(0), nullptr);
}

}  // namespace
