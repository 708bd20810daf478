// A board body: one Box2D body plus the four sprites that follow it (resting picture, selection
// animation, skill glow, red-bomb mark). The sprites are children of the gameplay scene, not of this
// node, so the scene can order them against its display; the frame update copies the body position
// onto them. Box2D here is only a store of positions: ducks move by teleporting their bodies.
#pragma once

#include <string>

#include "engine/actions/action.h"
#include "engine/core/animation.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/resources/particle_system.h"

class b2Body;
class b2World;
struct b2BodyDef;
struct b2FixtureDef;

class BodyNode : public engine::Node {
  public:
    /// Tag of the selection animation on selectSprite; the scene restarts it when a group is selected.
    static constexpr int kSelectActionTag = 100;

    BodyNode() = default;
    /// Leaves body and sprites alone: they belong to the world and the scene, which free them.
    ~BodyNode() override = default;

    /// 0 for a plain body node, 4 for a duck.
    virtual int GetClassType() { return 0; }
    /// Per-frame update, dt in seconds.
    virtual void UpdateLife(float dt) { (void)dt; }
    virtual void OnDying() {}

    /// Builds (or rebuilds) the body in `world` and the four sprites in the gameplay scene. A null
    /// fixture definition gives a body without a fixture. fallSheet is accepted and not used.
    void createBodyInWorld(b2World* world, const b2BodyDef* bodyDef, const b2FixtureDef* fixtureDef,
                           const char* animationSheet, const char* fallSheet, int zBase,
                           const char* skillSheet);
    /// Removes the four sprites from the scene (with clean-up); tolerates missing ones.
    void removeSprite();
    /// Destroys the body in its world; tolerates a missing body.
    void removeBody();
    /// One pass of the colour's idle frames on idleSprite (0.1 s a frame).
    void PlayIdleAnim();
    /// Shows the red-bomb mark and loops its 25 frames.
    void PlayBombAnim();
    /// Starts the red addition-bomb particle effect at the body.
    void PlayAdditionBomb();
    void DecLife(float amount) { life -= amount; }
    /// Restarts the selection animation from its first frame.
    void RestartSelectAnim();
    /// Places the four sprites at twice the body position (board units) with the body's rotation.
    void syncSprites();

    // Frame ranges into the 32-frame animation sheet, by colour; empty for unknown colours.
    struct FrameRange {
        int first = 0, last = -1;
    };
    static FrameRange selectFrames(int colour);
    static FrameRange idleFrames(int colour);

    b2Body* body = nullptr;
    engine::ParticleSystem* additionBombEffect = nullptr;  // owned by the scene
    engine::Sprite* bombMarkSprite = nullptr;
    engine::Sprite* skillSprite = nullptr;
    engine::Sprite* idleSprite = nullptr;
    engine::Sprite* selectSprite = nullptr;
    float maxLife = 100.f;
    const char* animationSheetName = nullptr;  // not owned (string literals)
    int colour = 0;
    engine::Texture* animationTexture = nullptr;
    engine::Texture* bombMarkTexture = nullptr;
    engine::Texture* skillTexture = nullptr;
    int zBase = 0;
    float life = 100.f;

  protected:
    /// Frames [first, last] of a one-row sheet of 64 x 72 cells.
    static engine::Animation* sheetAnimation(engine::Texture* sheet, int first, int last, float delay,
                                             unsigned loops);
    /// An animation followed by its reverse.
    static engine::Action* forthAndBack(engine::Animation* animation);

    engine::Ptr<engine::Animation> selectAnimation_;
    // The running selection loop; restarting it in place costs no allocation and no search among the
    // board's hundreds of running actions (a 110-duck selection restarts 110 of them).
    engine::Ptr<engine::Action> selectAction_;
};
