// The project's assert stays in a build without debugging checks: it names the failed condition,
// its file and line, and ends the process before the mistake turns into undefined behaviour.
// This file is compiled as a release build would compile it.
#undef NDEBUG
#define NDEBUG 1

#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/Assert.h"
#include "engine/Scene.h"

namespace {
class AssertTest : public EngineTest {
protected:
    AssertTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};
}  // namespace

TEST_F(AssertTest, AFailedAssertNamesItsConditionFileAndLineAndAborts) {
    int tiles = 3;
    EXPECT_DEATH(PAGODA_ASSERT(tiles % 2 == 0, "tiles come in pairs"),
                 "assertion failed: tiles % 2 == 0 \\(tiles come in pairs\\) at .*AssertTests\\.cpp:[0-9]+");
}

TEST_F(AssertTest, ANodeCannotBecomeItsOwnDescendantInAnyBuild) {
    Node* root = GetScene().CreateNode("root");
    Node* child = GetScene().CreateNode("child", root);
    EXPECT_DEATH(root->SetParent(child), "a node cannot become its own descendant\\) at src/engine/Node\\.cpp:");
    EXPECT_DEATH(root->SetParent(root), "own descendant");
    child->SetParent(nullptr);  // a legal move still works
    EXPECT_EQ(child->Parent(), nullptr);
}
