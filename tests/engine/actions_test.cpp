// Action timing and the action set: durations summed with leftover time handed on, composites,
// reversal, tags, and the pausing of actions whose node is not in the running scene.
#include "engine/actions/actions.h"

#include <gtest/gtest.h>

#include <functional>

#include "core_fixture.h"
#include "engine/actions/action_manager.h"

using namespace engine;
using coretest::CoreTest;

namespace {

class ActionsTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = startScene();
        node = Node::create();
        scene->addChild(node);
    }
    /// Frames run (1-based, counted from now) until `fired` becomes true; 0 when it never does.
    int framesUntil(const bool& fired, int limit) {
        for (int f = 1; f <= limit; ++f) {
            frames(1);
            if (fired) return f;
        }
        return 0;
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionsTest, ChainEndsOnFirstFrameAtWhichTotalDurationHasElapsed) {
    struct Case {
        const char* name;
        std::vector<double> durations;
        int expectedFrame;  // ceil(sum x 60)
    };
    const Case cases[] = {
        {"intro chain 2.72 s", {0.16, 0.16, 2, 0.16, 0.08, 0.16}, 164},
        {"100 x 0.1 s", std::vector<double>(100, 0.1), 600},
        // 6.3 frames each: without the leftover handed on, each step would take 7 frames (700).
        {"100 x 0.105 s", std::vector<double>(100, 0.105), 630},
        {"zero steps between", {0.5, 0, 0, 0.5}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool fired = false;
        std::vector<Action*> steps;
        for (double d : c.durations) steps.push_back(DelayTime::create(d));
        steps.push_back(CallFunc::create([&] { fired = true; }));
        node->runAction(Sequence::create(steps));
        EXPECT_EQ(framesUntil(fired, 2000), c.expectedFrame);
    }
}

TEST_F(ActionsTest, DelaysChainedThroughCallbacksDoNotDrift) {
    // Each link starts the next one from its call-back, the way game code chains timers.
    int links = 0;
    bool fired = false;
    std::function<void()> next = [&] {
        if (++links == 100) {
            fired = true;
            return;
        }
        node->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { next(); })}));
    };
    node->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { next(); })}));
    int frame = framesUntil(fired, 1000);
    EXPECT_GE(frame, 600);
    EXPECT_LE(frame, 601);
}

TEST_F(ActionsTest, SpawnEndsWithItsLongestChildAndHandsOnTheRest) {
    bool fired = false;
    node->runAction(Sequence::create({Spawn::create({DelayTime::create(0.2), DelayTime::create(0.5)}),
                                      DelayTime::create(0.25), CallFunc::create([&] { fired = true; })}));
    EXPECT_EQ(framesUntil(fired, 200), 45);
}

TEST_F(ActionsTest, IntervalActionsApplyProgressEachFrame) {
    node->setPosition(10, 20);
    node->runAction(MoveTo::create(1.0, {110, 220}));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 120, 1e-3);
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(110, 220));
    frames(5);  // finished: stays, and the action is gone
    EXPECT_EQ(node->getPosition(), Vec2(110, 220));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void(Node*)> before;
        std::function<float(Node*)> read;
        float half, end;
    };
    const Case cases[] = {
        {"scale-to", [] { return ScaleTo::create(0.5, 3.f); }, [](Node* n) { n->setScale(1); },
         [](Node* n) { return n->getScaleY(); }, 2.f, 3.f},
        {"rotate-by", [] { return RotateBy::create(0.5, 90.f); }, [](Node* n) { n->setRotation(10); },
         [](Node* n) { return n->getRotation(); }, 55.f, 100.f},
        {"fade-out", [] { return FadeOut::create(0.5); }, [](Node* n) { n->setOpacity(255); },
         [](Node* n) { return float(n->getOpacity()); }, 128.f, 0.f},
        {"fade-in", [] { return FadeIn::create(0.5); }, [](Node* n) { n->setOpacity(0); },
         [](Node* n) { return float(n->getOpacity()); }, 128.f, 255.f},
        {"fade-to", [] { return FadeTo::create(0.5, 55); }, [](Node* n) { n->setOpacity(255); },
         [](Node* n) { return float(n->getOpacity()); }, 155.f, 55.f},
        {"move-by",
         [] {
             return MoveBy::create(0.5, {-40, 0});
         },
         [](Node* n) { n->setPosition(100, 0); }, [](Node* n) { return n->getPositionX(); }, 80.f, 60.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(node);
        node->runAction(c.make());
        frames(15);
        EXPECT_NEAR(c.read(node), c.half, 0.51f);
        frames(15);
        EXPECT_FLOAT_EQ(c.read(node), c.end);
    }
}

TEST_F(ActionsTest, MoveToAndScaleToStartFromTheValueWhenTheyStart) {
    // Created first, the node moved afterwards: the motion starts from where the node is at start.
    Action* move = MoveTo::create(0.5, {100, 0});
    move->retain();
    node->setPosition(50, 0);
    node->runAction(move);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 75, 1e-3);
    move->release();
    node->stopAllActions();

    // In a sequence the second step starts where the first one left the node.
    node->setPosition(0, 0);
    node->setScale(1);
    node->runAction(Sequence::create(
        {MoveBy::create(0.5, {200, 0}), MoveTo::create(0.5, {0, 0}), ScaleTo::create(0.5, 2.f)}));
    frames(45);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    node->setScale(4);  // changed before the scale-to begins: it starts from 4
    frames(30);
    EXPECT_NEAR(node->getScale(), 3, 1e-3);
    frames(15);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
}

TEST_F(ActionsTest, InstantActionsRunWhenReached) {
    node->setVisible(true);
    node->runAction(Sequence::create({DelayTime::create(0.1), Hide::create(), DelayTime::create(0.1),
                                      Place::create({7, 8}), Show::create()}));
    frames(5);
    EXPECT_TRUE(node->isVisible());
    frames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2());
    frames(6);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
}

TEST_F(ActionsTest, RepeatRunsTheInnerActionTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++calls; })}), 5));
    frames(29);
    EXPECT_EQ(calls, 4);
    frames(1);
    EXPECT_EQ(calls, 5);
    frames(60);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_DOUBLE_EQ(Repeat::create(DelayTime::create(0.25), 4)->duration(), 1.0);
}

TEST_F(ActionsTest, RepeatForeverKeepsTimeAndSurvivesAZeroDurationInner) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.25), CallFunc::create([&] { ++calls; })})));
    frames(600);
    EXPECT_EQ(calls, 40);

    // Nothing to wait for: once per frame, not an endless loop inside one frame.
    Node* other = Node::create();
    scene->addChild(other);
    int instant = 0;
    other->runAction(RepeatForever::create(CallFunc::create([&] { ++instant; })));
    frames(10);
    EXPECT_EQ(instant, 10);
    // A long frame with a tiny inner duration is capped instead of spinning.
    int tiny = 0;
    other->stopAllActions();
    other->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1e-7), CallFunc::create([&] { ++tiny; })})));
    sm().runFrame(10.0);
    EXPECT_GT(tiny, 0);
    EXPECT_LE(tiny, 1000);
}

TEST_F(ActionsTest, ReverseOfASequenceUndoesItStepByStep) {
    node->setPosition(0, 0);
    Action* there =
        Sequence::create({MoveBy::create(0.5, {100, 0}), MoveBy::create(0.5, {0, 50}), Hide::create()});
    Action* back = there->reverse();
    EXPECT_DOUBLE_EQ(back->duration(), 1.0);
    node->runAction(Sequence::create({there, DelayTime::create(0.1), back}));
    frames(60);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    EXPECT_FALSE(node->isVisible());
    frames(6);  // the reverse shows first, then moves down before moving left
    EXPECT_TRUE(node->isVisible());
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
}

TEST_F(ActionsTest, AnimateShowsFrameByElapsedTimeAndReversesFrames) {
    Texture* tex = texture(40, 10, "mem/strip.png");
    std::vector<SpriteFrame*> cells;
    std::vector<Ptr<SpriteFrame>> keep;  // frames outlive the frames of the test that free the animation
    for (int i = 0; i < 4; ++i) {
        cells.push_back(SpriteFrame::create(tex, Rect(10.f * i, 0, 10, 10)));
        keep.emplace_back(cells.back());
    }
    Sprite* s = Sprite::createWithTexture(tex, Rect(30, 0, 10, 10));
    scene->addChild(s);
    auto cellX = [&] { return s->getTextureRect().origin.x; };

    // 4 frames x 0.1 s x 2 loops = 0.8 s; frame floor(t x 8) of the loops, the last one held.
    Ptr<Animation> anim = Animation::create(cells, 0.1f, 2);
    EXPECT_DOUBLE_EQ(anim->duration(), 4 * double(0.1f) * 2);
    s->runAction(Animate::create(anim.get()));
    EXPECT_EQ(cellX(), 0);  // the first frame shows as soon as it starts
    const std::pair<int, float> expected[] = {{5, 0},  {6, 10},  {12, 20}, {18, 30},
                                              {24, 0}, {30, 10}, {42, 30}, {48, 30}};
    int at = 0;
    for (auto [frame, x] : expected) {
        frames(frame - at);
        at = frame;
        EXPECT_EQ(cellX(), x) << "frame " << frame;
    }
    frames(20);
    EXPECT_EQ(cellX(), 30);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);

    Action* reversed = Animate::create(Animation::create(cells, 0.1f))->reverse();
    s->runAction(reversed);
    EXPECT_EQ(cellX(), 30);
    frames(6);
    EXPECT_EQ(cellX(), 20);
    frames(18);
    EXPECT_EQ(cellX(), 0);

    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // A non-sprite target and an empty animation are harmless.
    node->runAction(Animate::create(anim.get()));
    s->runAction(Animate::create(Animation::create({}, 0.1f)));
    frames(60);
}

TEST_F(ActionsTest, TagsFindAndStopSingleActions) {
    Action* slide = MoveBy::create(1, {60, 0});
    slide->setTag(7);
    Action* spin = RotateBy::create(1, 60);
    spin->setTag(8);
    node->runAction(slide);
    node->runAction(spin);
    EXPECT_EQ(node->getActionByTag(7), slide);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    frames(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);  // stopped half way
    EXPECT_FLOAT_EQ(node->getRotation(), 60);     // the other ran to the end

    node->runAction(MoveBy::create(1, {10, 0}));
    node->runAction(FadeOut::create(1));
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frames(10);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionsTest, CallbacksMayStopOrStartActionsDuringTheUpdate) {
    int after = 0;
    // The call-back stops the sequence it belongs to: the steps after it never run.
    node->runAction(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { node->stopAllActions(); }),
                          CallFunc::create([&] { ++after; })}));
    // A call-back that starts a new action: the new one first advances in the next frame.
    bool started = false;
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] {
                                           other->runAction(MoveBy::create(10.0 / 60, {10, 0}));
                                           started = true;
                                       })}));
    frames(6);
    EXPECT_TRUE(started);
    EXPECT_EQ(other->getPositionX(), 0);
    frames(5);
    EXPECT_NEAR(other->getPositionX(), 5, 1e-3);
    frames(30);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(ActionManager::instance().runningCount(), 0u);
}

TEST_F(ActionsTest, ActionsOfNodesOutsideTheRunningSceneWait) {
    Node* loose = Node::create();  // never added: not running
    loose->retain();
    loose->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    frames(30);
    EXPECT_NEAR(loose->getPositionX(), 30, 1e-3);
    loose->release();
}

}  // namespace
