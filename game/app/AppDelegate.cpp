#include "app/AppDelegate.h"

#include "app/HelloWorld.h"
#include "engine/director/scene_manager.h"
#include "gameplay/FizzwingScene.h"
#include "services/PluginCalls.h"
#include "state/GameConfig.h"

namespace {

// Aspect tests in the order they are tried: the frame matches when H * a == W * b exactly, in single
// precision. Two ratios share a profile where the banner sits the same on both.
struct AspectTest {
    float a, b;
    int profile;
};
constexpr AspectTest kAspectTests[] = {
    {1176.f, 2400.f, 3}, {1080.f, 2220.f, 3}, {1080.f, 2340.f, 2}, {1080.f, 2316.f, 4},
    {1080.f, 2310.f, 4}, {1080.f, 2440.f, 5}, {1080.f, 2400.f, 5}, {1080.f, 2280.f, 6},
    {1080.f, 2256.f, 6}, {1080.f, 2248.f, 6}, {1080.f, 2244.f, 6}, {1080.f, 2520.f, 7},
};

constexpr float kDesignWidth = 640.f;
constexpr float kDesignHeight = 1136.f;

}  // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

engine::SurfaceAttributes AppDelegate::surfaceAttributes() {
    engine::SurfaceAttributes a;
    a.red = a.green = a.blue = a.alpha = 8;
    a.depth = 24;
    a.stencil = 8;
    a.multisamples = 0;
    return a;
}

const std::vector<std::string>& AppDelegate::firstScenePictures() {
    return HelloWorld::pictures();
}

int AppDelegate::classifyScreenProfile(float width, float height) {
    for (const AspectTest& t : kAspectTests) {
        // volatile keeps each product rounded to float, whatever the compiler's evaluation method.
        volatile float lhs = height * t.a;
        volatile float rhs = width * t.b;
        if (lhs == rhs) return t.profile;
    }
    return 1;
}

bool AppDelegate::didFinishLaunching() {
    plugin::initAtStartup();

    engine::SceneManager& director = engine::SceneManager::instance();
    if (!director.getView()) director.setView(engine::RenderView::create("lakeshine"));
    engine::RenderView* view = director.getView();
    view->setSurfaceAttributes(surfaceAttributes());

    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60);

    // The frame, before the design resolution changes what the view reports.
    engine::Size frame = view->getFrameSize();
    int profile = classifyScreenProfile(frame.width, frame.height);

    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ShowAll);
    // Assets are drawn for the 640 x 1136 reference itself, so one asset pixel is one design point on
    // every device.
    director.setContentScaleFactor(1.0f);

    GameConfig::createSingleton();
    GameConfig::getSingleton().screenProfile = profile;

    director.runWithScene(HelloWorld::createScene());
    return true;
}

void AppDelegate::didEnterBackground() {
    engine::SceneManager::instance().stopAnimation();
}

void AppDelegate::willEnterForeground() {
    engine::SceneManager::instance().startAnimation();
}

bool AppDelegate::keyPressed(const std::string& name) {
    if (name != "H" && name != "h") return false;
    // Only on the board the player sees: not while a pushed screen (settings, shop) covers it.
    FizzwingScene* scene = FizzwingScene::instance();
    if (!scene || engine::SceneManager::instance().getRunningScene() != scene) return false;
    scene->requestHint();
    return true;
}
