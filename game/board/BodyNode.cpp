/*
 * Builds the sprites and body of a board piece, animates them and takes them down again.
 * createBodyInWorld drops the old set, loads the sheets, makes the sprites, hands them to the
 * host's layer and creates the body last, so that syncSprites can place the sprites from it. The
 * colour must be set before that call, because it picks the frame ranges cut from the sheet.
 * Sprite and body pointers are raw and become null on removal, which the other methods test before
 * using them.
 */
#include "board/BodyNode.h"

#include <box2d/box2d.h>

#include <vector>

#include "board/BoardHost.h"
#include "board/BoardRules.h"
#include "board/Helper.h"
#include "board/ZOrders.h"
#include "engine/actions/actions.h"
#include "engine/core/random.h"
#include "engine/resources/texture_cache.h"

namespace {
constexpr float kFrameW = 64.f;
constexpr float kFrameH = 72.f;
const char* const kBombMarkSheet = "tex/skill_redboom.png";
}  // namespace

BodyNode::FrameRange BodyNode::selectFrames(int colour) {
    switch (colour) {
        case board::Yellow:
            return {10, 21};
        case board::Red:
            return {10, 23};
        case board::Blue:
            return {8, 15};
        case board::Green:
            return {21, 31};
        case board::White:
            return {17, 27};
        default:
            return {};
    }
}

BodyNode::FrameRange BodyNode::idleFrames(int colour) {
    switch (colour) {
        case board::Yellow:
            return {0, 9};
        case board::Red:
            return {0, 9};
        case board::Blue:
            return {0, 7};
        case board::Green:
            return {0, 20};
        case board::White:
            return {0, 16};
        default:
            return {};
    }
}

engine::Animation* BodyNode::sheetAnimation(engine::Texture* sheet, int first, int last, float delay,
                                            unsigned loops) {
    // Frame i starts at x = 64 * i, so frame 10 is cut at 640. A null sheet, or the default range
    // 0 to -1 of an unknown colour, leaves the list empty.
    std::vector<engine::SpriteFrame*> frames;
    if (sheet)
        for (int i = first; i <= last; ++i)
            frames.push_back(
                engine::SpriteFrame::create(sheet, engine::Rect(kFrameW * float(i), 0, kFrameW, kFrameH)));
    return engine::Animation::create(frames, delay, loops);
}

engine::Action* BodyNode::forthAndBack(engine::Animation* animation) {
    engine::Animate* forth = engine::Animate::create(animation);
    if (!forth) return nullptr;
    return engine::Sequence::create({forth, forth->reverse()});
}

void BodyNode::createBodyInWorld(b2World* world, const b2BodyDef* bodyDef, const b2FixtureDef* fixtureDef,
                                 const char* animationSheet, const char* /*fallSheet*/, int z,
                                 const char* skillSheet) {
    animationSheetName = animationSheet;
    // The old sprites leave the scene and the old body the world before the new ones exist.
    removeSprite();
    // Clears body as well, so the early return further down leaves a node with sprites but no
    // body.
    removeBody();
    zBase = z;

    BoardHost* host = board::host();
    auto& cache = engine::TextureCache::instance();
    animationTexture = cache.addImage(animationSheet ? animationSheet : "");
    skillTexture = cache.addImage(skillSheet ? skillSheet : "");
    bombMarkTexture = cache.addImage(kBombMarkSheet);

    bombMarkSprite = engine::Sprite::createWithTexture(bombMarkTexture, engine::Rect(0, 0, kFrameW, kFrameH));
    bombMarkSprite->setVisible(false);

    skillSprite = engine::Sprite::createWithTexture(skillTexture, engine::Rect(0, 0, kFrameW, kFrameH));
    if (engine::Action* glow = forthAndBack(sheetAnimation(skillTexture, 0, 7, 0.1f, 10000)))
        skillSprite->runAction(glow);
    skillSprite->setVisible(false);

    int idleFrame = 0;
    // The colour is tested first, so a random number is drawn for red only and other colours leave
    // the sequence untouched. An odd draw rests on frame 5, cut at x = 320.
    if (colour == board::Red && engine::Random::next() % 2 == 1) idleFrame = 5;
    idleSprite = engine::Sprite::createWithTexture(
        animationTexture, engine::Rect(kFrameW * float(idleFrame), 0, kFrameW, kFrameH));

    FrameRange sel = selectFrames(colour);
    selectAnimation_ = sheetAnimation(animationTexture, sel.first, sel.last, 0.1f, 10000);
    selectSprite = engine::Sprite::createWithTexture(animationTexture, engine::Rect(0, 0, kFrameW, kFrameH));
    // Needs both selectAnimation_ and selectSprite from the lines above. The loop starts while the
    // sprite is still hidden.
    RestartSelectAnim();
    selectSprite->setVisible(false);

    if (host) {
        engine::Node& layer = host->boardLayer();
        // A larger zBase lowers all four z values equally, so the sprites of one piece keep their
        // order among themselves.
        layer.addChild(bombMarkSprite, zorder::kDuckBombMark - zBase);
        layer.addChild(skillSprite, zorder::kDuck - zBase);
        layer.addChild(idleSprite, zorder::kDuck - zBase);
        layer.addChild(selectSprite, zorder::kDuck - zBase);
    }

    if (!world || !bodyDef) return;
    body = world->CreateBody(bodyDef);
    // DuckContactFilter casts this value back to BodyNode*, so it must stay a pointer of exactly
    // that type.
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    if (fixtureDef) body->CreateFixture(fixtureDef);
    // Puts the new sprites on the body at once instead of leaving them at their initial position
    // until the next update.
    syncSprites();
}

void BodyNode::RestartSelectAnim() {
    if (!selectSprite) return;
    // An action still attached to this sprite is rewound in place. Otherwise, as after a rebuild,
    // a new one is made from the current selectAnimation_.
    if (selectAction_ && selectAction_->target() == selectSprite) {
        selectAction_->startWithTarget(selectSprite);
        return;
    }
    selectSprite->stopActionByTag(kSelectActionTag);
    selectAction_ = forthAndBack(selectAnimation_.get());
    if (selectAction_) {
        selectAction_->setTag(kSelectActionTag);
        selectSprite->runAction(selectAction_.get());
    }
}

void BodyNode::syncSprites() {
    if (!body) return;
    engine::Vec2 screen = Helper::toPixels(body->GetPosition()) * 2.f;
    // Box2D angles are radians counter-clockwise; the engine rotates clockwise in degrees.
    float degrees = body->GetAngle() * -57.29578f;
    // The list copies the pointers, which is enough for moving the sprites; removeSprite takes
    // their addresses because it also has to null the members.
    for (engine::Sprite* s : {idleSprite, selectSprite, skillSprite, bombMarkSprite}) {
        if (!s) continue;
        s->setPosition(screen);
        s->setRotation(degrees);
    }
}

void BodyNode::removeSprite() {
    for (engine::Sprite** s : {&idleSprite, &selectSprite, &skillSprite, &bombMarkSprite}) {
        if (*s) (*s)->removeFromParentAndCleanup(true);
        *s = nullptr;
    }
    // Dropping the action makes the next RestartSelectAnim build one for the new sprite and
    // animation instead of reusing the old one.
    selectAction_.reset();
}

void BodyNode::removeBody() {
    if (!body) return;
    // The world is reached through the body itself, so this must run before that world is freed;
    // the null test cannot detect a body that went with its world.
    body->GetWorld()->DestroyBody(body);
    body = nullptr;
}

void BodyNode::PlayIdleAnim() {
    if (!idleSprite) return;
    // Blue's frames 0 to 7 give one pass of 0.8 s.
    FrameRange r = idleFrames(colour);
    if (engine::Animate* a =
            engine::Animate::create(sheetAnimation(animationTexture, r.first, r.last, 0.1f, 1)))
        idleSprite->runAction(a);
}

void BodyNode::PlayBombAnim() {
    if (!bombMarkSprite) return;
    bombMarkSprite->setVisible(true);
    // One pass over the 25 frames takes 0.75 s.
    if (engine::Action* a = forthAndBack(sheetAnimation(bombMarkTexture, 0, 24, 0.03f, 10000)))
        bombMarkSprite->runAction(a);
}

void BodyNode::PlayAdditionBomb() {
    BoardHost* host = board::host();
    // The host supplies the layer and the body the position, so without either no effect starts
    // and additionBombEffect keeps its earlier value.
    if (!host || !body) return;
    engine::ParticleSystem* effect = engine::ParticleSystem::create("effect/red_boom_ipad.plist");
    if (!effect) return;
    additionBombEffect = effect;
    host->boardLayer().addChild(effect, zorder::kBoardEffect);
    effect->setTexture(engine::TextureCache::instance().addImage("effect/red_boom.png"));
    effect->setPosition(Helper::toPixels(body->GetPosition()) * 2.f);
    effect->setAutoRemoveOnFinish(true);
}
