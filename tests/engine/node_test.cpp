// Node transforms, drawing order, opacity and visibility, and what a sprite hands the renderer.
#include <gtest/gtest.h>

#include "core_fixture.h"

using namespace engine;
using coretest::CoreTest;

namespace {

// Rotated and scaled points come out of float arithmetic, so they are compared within 1e-3; the
// streamed letter tells which axis was off.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

// Adds nothing of its own: startScene(), sprite(), frames() and renderer come from CoreTest.
class NodeTest : public CoreTest {};

// A local point is taken relative to the anchor, scaled, turned and moved to the node's position.
// For the 90 degree row the anchor is at (50, 25), so local (100, 25) is an offset of (50, 0);
// with y pointing up, clockwise makes it (0, -50), which lands on (200, 250). For the scale row
// the offset (-50, -25) becomes (-100, -75) and lands on (100, 225).
TEST_F(NodeTest, NodeToWorldAppliesAnchorRotationClockwiseAndScale) {
    struct Case {
        const char* name;
        Vec2 position, anchor;
        Size size;
        float rotation, sx, sy;
        Vec2 local, world;
    };
    const Case cases[] = {
        {"anchor at centre", {200, 300}, {0.5f, 0.5f}, {100, 50}, 0, 1, 1, {0, 0}, {150, 275}},
        {"plain node", {200, 300}, {0, 0}, {0, 0}, 0, 1, 1, {5, 6}, {205, 306}},
        {"90 degrees is clockwise", {200, 300}, {0.5f, 0.5f}, {100, 50}, 90, 1, 1, {100, 25}, {200, 250}},
        {"-90 degrees", {200, 300}, {0.5f, 0.5f}, {100, 50}, -90, 1, 1, {100, 25}, {200, 350}},
        {"scale x and y about the anchor", {200, 300}, {0.5f, 0.5f}, {100, 50}, 0, 2, 3, {0, 0}, {100, 225}},
        {"anchor top-right", {0, 0}, {1, 1}, {10, 20}, 0, 1, 1, {10, 20}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setRotation(c.rotation);
        n->setScale(c.sx, c.sy);
        expectNear(n->convertToWorldSpace(c.local), c.world);
        // The same pair of points is used backwards, so the inverse transform has to agree too. A
        // new row needs non-zero scales, or there is no inverse.
        expectNear(n->convertToNodeSpace(c.world), c.local);
    }
}

TEST_F(NodeTest, TransformsComposeThroughParentsUpToTheScene) {
    Scene* scene = startScene();
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    scene->addChild(parent);
    // The child's offset (10, 0) is doubled by the parent to (20, 0) and turned clockwise to (0,
    // -20), giving (100, 80). One more local unit along x becomes two units down, hence 78 in the
    // next check.
    expectNear(child->convertToWorldSpace({0, 0}), {100, 80});
    expectNear(child->convertToWorldSpace({1, 0}), {100, 78});
    expectNear(child->convertToNodeSpace({100, 80}), {0, 0});
    EXPECT_EQ(child->getScene(), scene);
    EXPECT_EQ(Node::create()->getScene(), nullptr);

    Sprite* s = sprite(100, 50);
    s->setPosition(200, 300);
    s->setRotation(90);
    // The box encloses the turned sprite in its parent's space, and needs no parent to be
    // computed. A quarter turn about the centre (200, 300) swaps the sides to 50 by 100, so the
    // lower left corner is (200 - 25, 300 - 50).
    Rect box = s->getBoundingBox();
    EXPECT_NEAR(box.minX(), 175, 1e-3);
    EXPECT_NEAR(box.minY(), 250, 1e-3);
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
}

TEST_F(NodeTest, ChildrenDrawByZThenInsertionWithNegativeZBeforeTheParent) {
    Scene* scene = startScene();
    Sprite* parent = sprite(10, 10);
    scene->addChild(parent);
    Sprite* a = sprite(1, 1);  // z 2
    Sprite* b = sprite(1, 1);  // z -1
    Sprite* c = sprite(1, 1);  // z 0
    Sprite* d = sprite(1, 1);  // z 0, after c
    Sprite* e = sprite(1, 1);  // z -1, after b
    parent->addChild(a, 2);
    parent->addChild(b, -1);
    parent->addChild(c);
    parent->addChild(d, 0);
    parent->addChild(e, -1);
    frames(1);
    // Reads the renderer when called, not when defined, so one lambda serves both frames; each
    // quad names the node that drew it.
    auto order = [&] {
        std::vector<const Node*> seen;
        for (const Quad& q : renderer.quads) seen.push_back(q.source);
        return seen;
    };
    // The -1 children come first in the order they were added, then the parent itself, then c and
    // d at 0, and a at 2 last although it was added first.
    EXPECT_EQ(order(), (std::vector<const Node*>{b, e, parent, c, d, a}));

    c->setLocalZOrder(3);
    b->setLocalZOrder(1);
    frames(1);
    // The new z values take effect in the next frame: e is at -1, d at 0, b at 1, a at 2 and c at
    // 3. Moving b above zero also takes it from behind the parent to in front of it.
    EXPECT_EQ(order(), (std::vector<const Node*>{e, parent, d, b, a, c}));
    EXPECT_EQ(renderer.quadsLastFrame(), 6u);
}

TEST_F(NodeTest, OpacityStaysOnTheNodeVisibilityHidesTheSubtree) {
    Scene* scene = startScene();
    Sprite* parent = sprite(10, 10);
    Sprite* child = sprite(4, 4);
    parent->addChild(child);
    scene->addChild(parent);
    parent->setOpacity(100);
    parent->setColor({10, 20, 30, 255});
    frames(1);
    ASSERT_EQ(renderer.quads.size(), 2u);
    EXPECT_EQ(renderer.quads[0].color.a, 100);
    EXPECT_EQ(renderer.quads[0].color.r, 10);
    // The parent's opacity of 100 is not multiplied into the child, which keeps its own full
    // alpha.
    EXPECT_EQ(renderer.quads[1].color.a, 255);

    parent->setVisible(false);
    frames(1);
    EXPECT_TRUE(renderer.quads.empty());
    // Hiding the parent leaves the child's own flag alone; only the check through the ancestors
    // reports it hidden.
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleInTree());
}

TEST_F(NodeTest, SpriteQuadCarriesCellRotationFlagAndWorldBox) {
    Scene* scene = startScene();
    Texture* tex = texture(64, 64, "mem/atlas.png");
    // Upright the cell is 20 x 10; in the atlas it is stored turned, 10 x 20 pixels at (4, 8).
    Sprite* s = Sprite::createWithTexture(tex, Rect(4, 8, 20, 10), true);
    s->setPosition(100, 200);
    scene->addChild(s);
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    frames(1);
    ASSERT_EQ(renderer.quads.size(), 1u);
    const Quad& q = renderer.quads[0];
    EXPECT_EQ(q.texture, tex);
    EXPECT_EQ(q.texRect, Rect(4, 8, 20, 10));
    EXPECT_TRUE(q.rotated);
    EXPECT_EQ(q.size, Size(20, 10));
    // The 20 x 10 quad is centred on (100, 200), so its corners lie 10 and 5 away. The rotation
    // flag concerns only how the atlas is read and must not turn the quad in the world.
    expectNear(q.transform.apply({0, 0}), {90, 195});
    expectNear(q.transform.apply({20, 10}), {110, 205});

    // The whole texture when no cell is given; a frame switches cell and size.
    Sprite* whole = Sprite::createWithTexture(tex);
    EXPECT_EQ(whole->getTextureRect(), Rect(0, 0, 64, 64));
    // Replaces the 64 x 64 cell, so the content size has to follow the frame.
    whole->setSpriteFrame(SpriteFrame::create(tex, Rect(0, 0, 8, 16)));
    EXPECT_EQ(whole->getContentSize(), Size(8, 16));
    EXPECT_FALSE(whole->isTextureRectRotated());
    EXPECT_EQ(SpriteFrame::create(nullptr, Rect(0, 0, 1, 1)), nullptr);
}

TEST_F(NodeTest, SpriteWithoutTextureKeepsLayoutButDrawsNothing) {
    Scene* scene = startScene();
    Sprite* cell = Sprite::create("image/not-there.png", Rect(0, 0, 30, 40));
    Sprite* whole = Sprite::create("image/not-there.png");
    Sprite* none = Sprite::createWithSpriteFrame(nullptr);
    // Failing to load an image must still give a usable node, so callers can place it without a
    // null check.
    for (Sprite* s : {cell, whole, none}) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTexture(), nullptr);
        scene->addChild(s);
    }
    cell->setPosition(50, 60);
    EXPECT_EQ(cell->getContentSize(), Size(30, 40));
    // With the anchor at the centre, half of 30 x 40 is taken off (50, 60), giving (35, 40): the
    // given cell is enough for layout.
    EXPECT_EQ(cell->getBoundingBox(), Rect(35, 40, 30, 40));
    EXPECT_EQ(cell->getImagePath(), "image/not-there.png");
    EXPECT_EQ(whole->getContentSize(), Size());
    frames(1);
    EXPECT_TRUE(renderer.quads.empty());
}

TEST_F(NodeTest, ChildrenByTagAndRemoval) {
    Scene* scene = startScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a, 0, 11);
    scene->addChild(b, 0, 12);
    scene->addChild(a);  // already has a parent: ignored
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_EQ(scene->getChildByTag(12), b);
    EXPECT_EQ(b->getParent(), scene);
    EXPECT_TRUE(b->isRunning());
    scene->removeChildByTag(12);
    EXPECT_EQ(scene->getChildByTag(12), nullptr);
    // b can still be read after its removal because no frame has ended, so the autorelease pool
    // has not let go of it.
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_FALSE(b->isRunning());
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(scene->getContentSize(), Size(640, 1136));
}

}  // namespace
