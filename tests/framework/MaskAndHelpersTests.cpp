// The pop-up mask (alpha by kind, sibling order, UI camera depth), the node finder's search order,
// the re-parenting helper, and restarting a screen's prepared animations by id.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTest.h"
#include "engine/Scene.h"
#include "engine/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "framework/AnimationManager.h"
#include "framework/NodeUtil.h"
#include "framework/UIMaskManager.h"
#include "framework/UISysDefine.h"

namespace {

// [SECTION] Mask

class MaskTest : public UiTest {
protected:
    UIMaskManager& Mask() { return UIMaskManager::Instance(); }
    // Puts the pop-up under the pop-up layer, where its place among the siblings is checked later.
    // The scene must already hold that layer, because a null parent would make the node a root.
    Node* PopUp(const std::string& name) {
        Node* layer = GetScene().Find(UISysDefine::SYS_TAG_POPUPCANVAS);
        return GetScene().CreateNode(name, layer);
    }
};

// Pairs a kind with the panel state it must lead to. The 0 given for Penetrating is not compared,
// while the 0 for NoPenetratingTotal is.
struct MaskCase {
    UITransparentEnum kind;
    bool shown;
    float alpha;  // when shown
};

class MaskAlphaTest : public MaskTest, public ::testing::WithParamInterface<MaskCase> {};

// Visibility and alpha depend on the kind, but the depth and the sibling order must change in the
// same way for all four, even for Penetrating, which shows no mask.
TEST_P(MaskAlphaTest, TheKindChoosesTheMaskAndEveryCallRaisesTheDepth) {
    const MaskCase& c = GetParam();
    Node* popUp = PopUp("Canvas_Test");
    // Read before the call, because the test checks the rise of 100 and not a fixed depth.
    float start = Mask().UICamera()->Depth();
    Mask().SetMaskWindow(popUp, c.kind);
    Node* panel = Mask().MaskPanel();
    EXPECT_EQ(panel->ActiveSelf(), c.shown);
    if (c.shown) {
        EXPECT_FLOAT_EQ(Mask().MaskImage()->GetColor().a, c.alpha);
        EXPECT_TRUE(Mask().MaskImage()->RaycastTarget()) << "even an invisible mask blocks touches";
    }
    EXPECT_FLOAT_EQ(Mask().UICamera()->Depth(), start + 100);
    // The pop-up last, the mask right below it.
    std::size_t n = popUp->Parent()->ChildCount();
    // With two children in the layer, for example, the pop-up must have index 1 and the mask index
    // 0.
    EXPECT_EQ(popUp->SiblingIndex(), static_cast<int>(n) - 1);
    EXPECT_EQ(panel->SiblingIndex(), static_cast<int>(n) - 2);
    EXPECT_EQ(Root()->SiblingIndex(), static_cast<int>(GetScene().Roots().size()) - 1) << "the root canvas goes last";
}

// The middle kind's alpha is 100 on a scale of 0 to 255, about 0.392.
INSTANTIATE_TEST_SUITE_P(Mask, MaskAlphaTest,
                         ::testing::Values(MaskCase{UITransparentEnum::NoPenetratingLow, true, 1},
                                           MaskCase{UITransparentEnum::NoPenetratingMiddle, true, 100.0f / 255.0f},
                                           MaskCase{UITransparentEnum::NoPenetratingTotal, true, 0},
                                           MaskCase{UITransparentEnum::Penetrating, false, 0}));

// Each mask adds 100, so three of them take the depth from 1 to 301. A single cancel goes straight
// back to 1 and not to 201, so cancels need not match masks in number.
TEST_F(MaskTest, CancellingAfterThreeMasksRestoresTheDepthRememberedAtCreation) {
    float start = Mask().OriginalUICameraDepth();
    EXPECT_FLOAT_EQ(start, 1) << "the scene file's UI camera depth";
    for (int i = 0; i < 3; ++i) Mask().SetMaskWindow(PopUp("P" + std::to_string(i)), UITransparentEnum::NoPenetratingMiddle);
    EXPECT_FLOAT_EQ(Mask().UICamera()->Depth(), start + 300);
    Mask().CancelMaskWindow();
    EXPECT_FLOAT_EQ(Mask().UICamera()->Depth(), start);
    EXPECT_FALSE(Mask().MaskPanel()->ActiveSelf());
    EXPECT_EQ(Root()->SiblingIndex(), 0) << "the root canvas goes first";
}

TEST_F(MaskTest, TheMaskColourKeepsItsChannelsAndTakesTheKindsAlpha) {
    EXPECT_EQ(UIMaskManager::MaskColor(), (Color{0, 0, 0, 0}));
    // Red, green and blue must come through unchanged, while the 0.9 is replaced by the alpha of 1
    // that belongs to NoPenetratingLow.
    UIMaskManager::SetMaskColor({0.2f, 0.4f, 0.6f, 0.9f});
    Mask().SetMaskWindow(PopUp("P"), UITransparentEnum::NoPenetratingLow);
    EXPECT_EQ(Mask().MaskImage()->GetColor(), (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(MaskTest, TheManagerLivesUnderTheGlobalLayer) {
    Node& node = Mask().GetNode();
    EXPECT_EQ(node.Parent(), GetScene().Find(UISysDefine::SYS_TAG_GLOBALCANVAS));
    // These are local values, so the global layer's own position and scale do not matter here.
    EXPECT_EQ(node.LocalPosition(), Vector3::Zero());
    EXPECT_EQ(node.LocalScale(), Vector3::One());
}

TEST_F(MaskTest, WithoutAUICameraTheDepthIsLeftAlone) {
    // The camera is removed at once, before this test first calls Mask(), so no frame is needed
    // for the next line to find none.
    GetScene().DestroyImmediate(GetScene().FindWithTag(UISysDefine::SYS_TAG_UICAMERA));
    EXPECT_EQ(Mask().UICamera(), nullptr);
    Mask().SetMaskWindow(PopUp("P"), UITransparentEnum::NoPenetratingMiddle);
    Mask().CancelMaskWindow();  // nothing to restore, nothing fails
    EXPECT_FALSE(Mask().MaskPanel()->ActiveSelf());
}

// [SECTION] NodeUtil

class NodeUtilTest : public EngineTest {
protected:
    Node* Make(const std::string& name, Node* parent) { return GetScene().CreateNode(name, parent); }
};

// The deep node is created first and sits under the first child, so a plain depth-first walk would
// meet it before the direct one. The test holds only if all direct children are compared before
// any subtree is entered.
TEST_F(NodeUtilTest, ADirectChildIsFoundBeforeADeeperNodeOfTheSameName) {
    Node* root = Make("Root", nullptr);
    Node* a = Make("A", root);
    Node* deep = Make("Text_Level", a);
    Node* direct = Make("Text_Level", root);
    EXPECT_EQ(NodeUtil::FindTheChildNode(root, "Text_Level"), direct);
    EXPECT_NE(NodeUtil::FindTheChildNode(root, "Text_Level"), deep);
}

TEST_F(NodeUtilTest, EachChildsWholeSubtreeIsSearchedInChildOrder) {
    // No direct child matches: the first child's deep match wins over the second child's own.
    Node* root = Make("Root", nullptr);
    Node* first = Make("First", root);
    Node* second = Make("Second", root);
    // This match lies four levels below the root and the one under Second only two, so a
    // breadth-first search would return the other node. The nested calls run from the inside out:
    // Middle is made first, then Inner, then the text node.
    Node* deep = Make("Text_Level", Make("Inner", Make("Middle", first)));
    Make("Text_Level", second);
    EXPECT_EQ(NodeUtil::FindTheChildNode(root, "Text_Level"), deep);
}

TEST_F(NodeUtilTest, InactiveNodesAreFoundAndMissingOnesGiveNothing) {
    Node* root = Make("Root", nullptr);
    Node* hidden = Make("Button_Pause", Make("Bar", root));
    hidden->SetActive(false);
    EXPECT_EQ(NodeUtil::FindTheChildNode(root, "Button_Pause"), hidden);
    EXPECT_EQ(NodeUtil::FindTheChildNode(root, "Button_Nope"), nullptr);
    EXPECT_EQ(NodeUtil::FindTheChildNode(nullptr, "Button_Pause"), nullptr);
    EXPECT_EQ(NodeUtil::GetTheChildNodeComponetScripts<TweenAnimation>(root, "Button_Nope"), nullptr);
    // A node without the component gives null just as a missing node does, so the result alone
    // does not tell a caller which of the two happened.
    EXPECT_EQ(NodeUtil::GetTheChildNodeComponetScripts<TweenAnimation>(root, "Button_Pause"), nullptr);
    // The same lookup succeeds once the component is there, although the node is still inactive.
    auto* anim = hidden->AddComponent<TweenAnimation>();
    EXPECT_EQ(NodeUtil::GetTheChildNodeComponetScripts<TweenAnimation>(root, "Button_Pause"), anim);
}

// The child starts with a position, scale and rotation of its own so that each reset shows.
// Afterwards its world position equals the parent's (10, 20, 0); the parent's scale of 2 changes
// nothing because it multiplies an offset of zero.
TEST_F(NodeUtilTest, AddingAChildResetsItsLocalPlacement) {
    Node* parent = Make("Parent", nullptr);
    parent->SetLocalPosition({10, 20, 0});
    parent->SetLocalScale({2, 2, 1});
    Node* child = Make("Child", nullptr);
    child->SetLocalPosition({5, 5, 5});
    child->SetLocalScale({3, 3, 3});
    child->SetLocalRotation(45);
    NodeUtil::AddChildNodeToParentNode(parent, child);
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(child->LocalPosition(), Vector3::Zero());
    EXPECT_EQ(child->LocalScale(), Vector3::One());
    EXPECT_FLOAT_EQ(child->LocalRotation(), 0);
    EXPECT_EQ(child->Position(), (Vector3{10, 20, 0}));
}

// [SECTION] AnimationManager

class AnimationTest : public EngineTest {
protected:
    // Adds a scale animation from 0.8 to 1 that lasts 0.2 seconds. Playing by itself and autoKill
    // are on by default here, so a test can see GetAllAnim switch both off.
    TweenAnimation* Add(Node* node, const std::string& id, bool autoPlay = true) {
        auto* anim = node->AddComponent<TweenAnimation>();
        TweenAnimation::Settings s;
        s.id = id;
        s.kind = "scale";
        s.from.size = 1;
        s.from.v[0] = 0.8f;
        s.to.size = 1;
        s.to.v[0] = 1;
        s.duration = 0.2f;
        s.autoPlay = autoPlay;
        s.autoKill = true;
        anim->SetOptions(s);
        return anim;
    }
};

TEST_F(AnimationTest, CollectingFindsInactiveAnimationsAndStopsThemPlayingByThemselves) {
    Node* root = GetScene().CreateNode("Canvas_Test");
    Node* panel = GetScene().CreateNode("Container_Anim", root);
    Node* hidden = GetScene().CreateNode("Hidden", panel);
    hidden->SetActive(false);
    TweenAnimation* a = Add(root, "1");
    TweenAnimation* b = Add(panel, "2");
    TweenAnimation* c = Add(hidden, "1");
    // The three come from the root itself, its child and an inactive grandchild. Collecting also
    // changes them: it clears autoPlay and autoKill on each.
    AnimArray all = AnimationManager::GetAllAnim(root);
    ASSERT_EQ(all.size(), 3u);
    for (TweenAnimation* anim : {a, b, c}) {
        EXPECT_FALSE(anim->Options().autoPlay);
        EXPECT_FALSE(anim->Options().autoKill);
    }
    // Half a second is longer than the 0.2 second animation, so one that had started by itself
    // would have reached 1 by now.
    App().Step(0.5);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FLOAT_EQ(root->LocalScale().x, 0.8f) << "it waits at its start until restarted";
}

TEST_F(AnimationTest, RestartPlaysOnlyTheAnimationsWithTheIdAndAnUnknownIdDoesNothing) {
    Node* root = GetScene().CreateNode("Canvas_Test");
    Node* panel = GetScene().CreateNode("Container_Anim", root);
    Add(root, "1");
    Add(panel, "2");
    AnimArray all = AnimationManager::GetAllAnim(root);
    App().Frame();

    // No animation has the id 9. The 0.3 seconds that follow would be enough to finish one started
    // by mistake, so 0.8 on both nodes shows that neither ran.
    AnimationManager::Restart(all, "9");
    App().Step(0.3);
    EXPECT_FLOAT_EQ(root->LocalScale().x, 0.8f);
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 0.8f);

    AnimationManager::Restart(all, "2");
    App().Step(0.3);
    EXPECT_FLOAT_EQ(root->LocalScale().x, 0.8f);
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 1);
    // Kept after completing, so it can be played again.
    AnimationManager::Restart(all, "2");
    App().Frame();
    App().Frame();
    // Below 1 means the second restart went back and is under way; an animation removed on
    // completion would have left the scale at 1.
    EXPECT_LT(panel->LocalScale().x, 1);
}

TEST_F(AnimationTest, PauseStopsTheAnimationsWithTheIdWhereTheyAre) {
    Node* root = GetScene().CreateNode("Canvas_Test");
    Add(root, "1");
    AnimArray all = AnimationManager::GetAllAnim(root);
    AnimationManager::Restart(all, "1");
    // 0.1 seconds is half of the 0.2 second run, so the scale is caught between 0.8 and 1. The
    // further 0.3 seconds would carry it to 1 if the pause had no effect.
    App().Step(0.1);
    AnimationManager::Pause(all, "1");
    float at = root->LocalScale().x;
    App().Step(0.3);
    EXPECT_FLOAT_EQ(root->LocalScale().x, at);
    EXPECT_GT(at, 0.8f);
    EXPECT_LT(at, 1);
}

TEST_F(AnimationTest, AnimationsOfADestroyedScreenAreSkipped) {
    Node* root = GetScene().CreateNode("Canvas_Test");
    Add(root, "1");
    AnimArray all = AnimationManager::GetAllAnim(root);
    GetScene().Destroy(root);
    // The frame completes the destruction before the array is used again. Its entries are handles
    // that turn null with their component, so Restart and Pause have to check each one before
    // touching it.
    App().Frame();
    AnimationManager::Restart(all, "1");  // nothing to restart, nothing fails
    AnimationManager::Pause(all, "1");
    EXPECT_EQ(all.front().Get(), nullptr);
}

}  // namespace
