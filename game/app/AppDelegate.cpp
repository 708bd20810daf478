// Placeholder until start-up is built.
#include "app/AppDelegate.h"

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;
engine::SurfaceAttributes AppDelegate::surfaceAttributes() { return {}; }
bool AppDelegate::didFinishLaunching() { return false; }
void AppDelegate::didEnterBackground() {}
void AppDelegate::willEnterForeground() {}
int AppDelegate::classifyScreenProfile(float, float) { return 1; }
