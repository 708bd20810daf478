/*
 * Points the engine's shared state (asset root, asset recorder, default frame, random seed) at one
 * test's options before launch, and puts the root and frame back and removes the recorder at the
 * end. Touch calls turn design points into view points, pass them to the scene manager and then
 * run a frame, so a handler's effects can be checked on return. The scene-graph searches share one
 * recursive walk over the children.
 */
#include "harness.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/sprite.h"
#include "engine/input/menu.h"
#include "engine/platform.h"
#include "engine/resources/assets.h"
#include "engine/resources/texture_cache.h"
#include "services/PluginCalls.h"

std::string GameHarness::defaultAssets() {
#ifdef LAKESHINE_ASSETS_DIR
    return LAKESHINE_ASSETS_DIR;
#else
    return {};
#endif
}

// backends_ is built from options_.store, so options_ must stay declared before backends_ in the
// class.
GameHarness::GameHarness(Options options) : options_(std::move(options)), backends_(options_.store) {
    engine::Random::setFixedSeed(options_.seed);
    engine::Random::seed(options_.seed);

    // The old values are read before they are overwritten, since the destructor restores from
    // these copies.
    savedAssetRoot_ = engine::Assets::root();
    engine::Assets::setRoot(options_.assets);
    // The callback holds this and appends to assets_, so it must not outlive the harness; the
    // destructor removes it.
    engine::Assets::setRecorder([this](const std::string& kind, const std::string& path, engine::Rect rect) {
        assets_.push_back({kind, path, rect});
    });

    savedDefaultFrame_ = engine::RenderView::defaultFrame();
    engine::RenderView::setDefaultFrame(options_.frame);

    if (options_.launch) launch();
}

GameHarness::~GameHarness() {
    // The scenes go first (with the backends' teardown), while the recorder's target still exists.
    engine::SceneManager::instance().reset();
    engine::Assets::setRecorder(nullptr);
    engine::Assets::setRoot(savedAssetRoot_);
    engine::RenderView::setDefaultFrame(savedDefaultFrame_);
}

// Later calls return true without doing anything, even if the first one returned false.
bool GameHarness::launch() {
    if (launched_) return true;
    launched_ = true;
    (void)app_.surfaceAttributes();
    bool ok = app_.didFinishLaunching();
    frames(1);
    return ok;
}

void GameHarness::frames(int n) {
    for (int i = 0; i < n; ++i) engine::SceneManager::instance().runFrame(kFrame);
}

void GameHarness::seconds(double s) {
    // Rounding keeps a quotient that falls just below a whole number from losing a frame: 0.1 s is
    // 6 frames, 0.25 s is 15.
    frames(int(std::lround(s / kFrame)));
}

engine::Vec2 GameHarness::toView(float x, float y) const {
    if (engine::RenderView* v = engine::SceneManager::instance().getView()) return v->designToView({x, y});
    // Without a view, y is flipped over a height of 1136 whatever frame was asked for: (320, 200)
    // becomes (320, 936).
    return {x, 1136.f - y};
}

void GameHarness::tap(float x, float y) {
    press(x, y);
    release(x, y);
}

void GameHarness::press(float x, float y, int id) {
    engine::SceneManager::instance().touchBegan(id, toView(x, y));
    frames(1);
}

void GameHarness::move(float x, float y, int id) {
    engine::SceneManager::instance().touchMoved(id, toView(x, y));
    frames(1);
}

void GameHarness::release(float x, float y, int id) {
    engine::SceneManager::instance().touchEnded(id, toView(x, y));
    frames(1);
}

engine::Scene* GameHarness::running() const {
    return engine::SceneManager::instance().getRunningScene();
}

std::vector<engine::Scene*> GameHarness::stack() const {
    return engine::SceneManager::instance().sceneStack();
}

namespace harness {

namespace {
void collect(engine::Node* n, const std::function<bool(engine::Node*)>& pred,
             std::vector<engine::Node*>& out) {
    // The root itself is not tested, and a match is still searched for further matches below it.
    for (engine::Node* c : n->getChildren()) {
        if (pred(c)) out.push_back(c);
        collect(c, pred, out);
    }
}
}  // namespace

std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& pred) {
    std::vector<engine::Node*> out;
    // A null root gives an empty list.
    if (root) collect(root, pred, out);
    return out;
}

std::vector<engine::Sprite*> spritesOf(engine::Node* root, const std::string& path, engine::Rect rect) {
    std::vector<engine::Sprite*> out;
    // The predicate has already proved the type, so the static cast on the results is sound.
    for (engine::Node* n : findAll(root, [&](engine::Node* n) {
             auto* s = dynamic_cast<engine::Sprite*>(n);
             return s && s->getImagePath() == path && s->getTextureRect() == rect;
         }))
        out.push_back(static_cast<engine::Sprite*>(n));
    return out;
}

std::vector<engine::Sprite*> imagesOf(engine::Node* root, const std::string& path) {
    std::vector<engine::Sprite*> out;
    for (engine::Node* n : findAll(root, [&](engine::Node* n) {
             auto* s = dynamic_cast<engine::Sprite*>(n);
             return s && s->getImagePath() == path;
         }))
        out.push_back(static_cast<engine::Sprite*>(n));
    return out;
}

std::vector<engine::Node*> buttonsOf(engine::Node* root, const std::string& path, engine::Rect rect) {
    return findAll(root, [&](engine::Node* n) {
        auto* item = dynamic_cast<engine::ImageMenuItem*>(n);
        // An item without a normal picture is passed over before its path is read.
        return item && item->normalImage() && item->normalImage()->getImagePath() == path &&
               item->normalImage()->getTextureRect() == rect;
    });
}

engine::Vec2 worldPosition(engine::Node* node) {
    if (!node) return {};
    engine::Node* parent = node->getParent();
    // A node's position is in its parent's space, so the parent converts it; a node without a
    // parent keeps its own position.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace harness
