// The references a screen's template lists (nodes, sprites, templates) and the messages of templates
// that cannot be built.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "UiTest.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace {

// [SECTION] References

class ReferencesTest : public UiTest {};

// The refs of a component map a name to a node path, a list of paths, a sprite or a template, and
// the screen looks them up by that name. A path starts below the component's own node, so
// "Container_Anim/Content" leaves out Canvas_Refs.
TEST_F(ReferencesTest, AScreenFindsTheNodesSpritesAndTemplatesItsTemplateLists) {
    // The width of 8 set here is read back below, which shows that 'star' led to this sprite.
    Resources::RegisterSprite("UI/Star", std::make_shared<Sprite>(Sprite{"Star", "", 8, 8, 100}));
    AddTemplate("Prefabs/UI/Refs", R"({"name": "Canvas_Refs", "components": [{"type": "Canvas"},
        {"type": "TestScreen", "label": "R", "nodeType": 1,
         "refs": {"content": {"node": "Container_Anim/Content"}, "stars": {"nodes": ["Stars/B", "Stars/A"]},
                  "star": {"sprite": "UI/Star"}, "missing": {"sprite": "UI/Nope"}, "scene": {"template": "Scenes/UIRoot"}}}],
      "children": [{"name": "Container_Anim", "children": [{"name": "Content"}]},
                   {"name": "Stars", "children": [{"name": "A"}, {"name": "B"}]}]})");
    Install();
    auto* screen = dynamic_cast<BaseUI*>(Screens().Show("Prefabs/UI/Refs"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetRefNode("content")->Name(), "Content");
    auto stars = screen->GetRefNodes("stars");
    ASSERT_EQ(stars.size(), 2u);
    // The list keeps the order of the reference, B before A, although the children are declared
    // the other way round.
    EXPECT_EQ(stars[0]->Name(), "B");
    EXPECT_EQ(screen->GetRefSprite("star")->pixelWidth, 8);
    // A sprite that cannot be found gives null and the screen is still built, whereas a node path
    // that cannot be found makes the whole template fail, as BadTemplateTest checks.
    EXPECT_EQ(screen->GetRefSprite("missing"), nullptr);
    EXPECT_NE(screen->GetRefTemplate("scene"), nullptr);
    EXPECT_THROW(screen->GetRefNode("star"), std::runtime_error) << "a sprite reference is no node";
    EXPECT_THROW(screen->GetRefNode("nope"), std::runtime_error);
}

// The message is looked for as a part of the error, so it may stop short of the full text, as in
// AMalformedReference. The name becomes part of the test's name, so it must be unique and use only
// letters, digits or underscores.
struct BadTemplateCase {
    const char* name;
    const char* json;
    const char* message;
};

class BadTemplateTest : public UiTest, public ::testing::WithParamInterface<BadTemplateCase> {};

TEST_P(BadTemplateTest, FailsNamingTheTemplateAndTheNode) {
    Install();
    try {
        // Adding is inside the try as well, so the error may come from here or from Show.
        AddTemplate("Prefabs/UI/Bad", GetParam().json);
        Screens().Show("Prefabs/UI/Bad");
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // Canvas_Bad is the root in each case, so it must be missing even when the fault lies in one
    // of its children.
    EXPECT_EQ(GetScene().Find("Canvas_Bad"), nullptr) << "nothing of it was built";
}

// The messages lead from the file to the node path, then to the component and the fault. In
// AMissingNodeDeeper the path 'Fill' is looked up below Slider, not below the root. In
// AnUnknownWidgetValue only the case is wrong, fontsize for fontSize, so field names are
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    References, BadTemplateTest,
    ::testing::Values(
        BadTemplateCase{"AMissingNode",
                        R"({"name": "Canvas_Bad", "components": [{"type": "TestScreen", "refs": {"content": {"node": "Container_Anim/Content"}}}],
                            "children": [{"name": "Container_Anim"}]})",
                        "Prefabs/UI/Bad.json: node Canvas_Bad: component TestScreen: reference 'content' names no node "
                        "'Container_Anim/Content'"},
        BadTemplateCase{"AMissingNodeDeeper",
                        R"({"name": "Canvas_Bad", "components": [{"type": "TestScreen"}],
                            "children": [{"name": "Slider", "components": [{"type": "Slider", "refs": {"fill": {"node": "Fill"}}}]}]})",
                        "Prefabs/UI/Bad.json: node Canvas_Bad/Slider: component Slider: reference 'fill' names no node 'Fill'"},
        BadTemplateCase{"AMalformedReference",
                        R"({"name": "Canvas_Bad", "components": [{"type": "TestScreen", "refs": {"content": "Container_Anim"}}]})",
                        "Prefabs/UI/Bad.json: node Canvas_Bad: component TestScreen: reference 'content'"},
        BadTemplateCase{"AnUnknownWidgetValue",
                        R"({"name": "Canvas_Bad", "components": [{"type": "TestScreen"}],
                            "children": [{"name": "Label", "components": [{"type": "Text", "fontsize": 4}]}]})",
                        "Prefabs/UI/Bad.json: node Canvas_Bad/Label: component Text: unknown field 'fontsize'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text breaks off inside the children array, so parsing itself fails, and neither a scene nor
// an app is needed.
TEST(BadJsonTest, AMalformedTemplateNamesItsFileAndWhere) {
    try {
        Template::Parse(R"({"name": "Canvas_Bad", "children": [)", "Prefabs/UI/Bad.json");
        FAIL();
    } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the file name; what follows is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Prefabs/UI/Bad.json: ", 0), 0u) << e.what();
    }
}

}  // namespace
