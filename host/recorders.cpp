/*
 * Stands between the game and its audio, services, ads and renderer, keeping a record of what
 * passes through for the dump. The audio, services and ads wrappers repeat a call on a log and on
 * the real object; the audio log also holds the state that a newly attached device is brought up
 * to. The renderer gathers sprites in current_ while a frame draws and exchanges the list with
 * last_ when it ends, so last_ holds a finished frame.
 */
#include "recorders.h"

#include <cmath>

#include "engine/core/sprite.h"

namespace host {

// Brings a device that arrives late to the state the log has reached. Volumes and the pause come
// before the music, so a track does not start at the wrong level or sound while the output is
// held. Effects already under way are not started again.
void RecordedAudio::playThrough(engine::AudioEngine& device) {
    inner_ = &device;
    device.setBackgroundMusicVolume(log_.getBackgroundMusicVolume());
    device.setEffectsVolume(log_.getEffectsVolume());
    if (outputPaused_) device.pauseOutput();
    if (log_.isBackgroundMusicPlaying()) device.playBackgroundMusic(log_.currentMusic(), log_.musicLoops());
}

void RecordedAudio::pauseOutput() {
    outputPaused_ = true;
    inner_->pauseOutput();
}

void RecordedAudio::resumeOutput() {
    outputPaused_ = false;
    inner_->resumeOutput();
}

void RecordedAudio::playBackgroundMusic(const std::string& path, bool loop) {
    log_.playBackgroundMusic(path, loop);
    inner_->playBackgroundMusic(path, loop);
}

void RecordedAudio::stopBackgroundMusic(bool releaseData) {
    log_.stopBackgroundMusic(releaseData);
    inner_->stopBackgroundMusic(releaseData);
}

// The id comes from the log, which numbers every effect: the same on every machine.
unsigned RecordedAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    inner_->playEffect(path, loop, pitch, pan, gain);
    return log_.playEffect(path, loop, pitch, pan, gain);
}

void RecordedAudio::stopAllEffects() {
    log_.stopAllEffects();
    inner_->stopAllEffects();
}

void RecordedAudio::preloadEffect(const std::string& path) {
    log_.preloadEffect(path);
    inner_->preloadEffect(path);
}

void RecordedAudio::setBackgroundMusicVolume(float volume) {
    log_.setBackgroundMusicVolume(volume);
    inner_->setBackgroundMusicVolume(volume);
}

void RecordedAudio::setEffectsVolume(float volume) {
    log_.setEffectsVolume(volume);
    inner_->setEffectsVolume(volume);
}

// Each call is logged before it is made: a listener call-back it triggers logs after it.
void LoggedServices::init() {
    log_.init();
    inner_.init();
}
void LoggedServices::setListener(engine::GameServicesListener* listener) {
    log_.setListener(listener);
    inner_.setListener(listener);
}
bool LoggedServices::isSignedIn() {
    // The log's own answer is dropped: the call is made only to be recorded, and the game gets the
    // inner service's reply. LoggedAds::isAvailable does the same.
    log_.isSignedIn();
    return inner_.isSignedIn();
}
void LoggedServices::signIn(bool interactive) {
    log_.signIn(interactive);
    inner_.signIn(interactive);
}
void LoggedServices::submitScore(const std::string& board, long score) {
    log_.submitScore(board, score);
    inner_.submitScore(board, score);
}
void LoggedServices::showAllLeaderboards() {
    log_.showAllLeaderboards();
    inner_.showAllLeaderboards();
}

void LoggedAds::initNetwork() {
    log_.initNetwork();
    inner_.initNetwork();
}
void LoggedAds::init() {
    log_.init();
    inner_.init();
}
void LoggedAds::setListener(engine::AdsListener* listener) {
    log_.setListener(listener);
    inner_.setListener(listener);
}
void LoggedAds::show(const std::string& placement) {
    log_.show(placement);
    inner_.show(placement);
}
void LoggedAds::hide(const std::string& placement) {
    log_.hide(placement);
    inner_.hide(placement);
}
bool LoggedAds::isAvailable(const std::string& placement) {
    log_.isAvailable(placement);
    return inner_.isAvailable(placement);
}
void LoggedAds::cache(const std::string& placement) {
    log_.cache(placement);
    inner_.cache(placement);
}

void ObservingRenderer::beginFrame() {
    // Only current_ is emptied; last_ keeps the previous frame until this one is complete.
    current_.clear();
    if (inner_) inner_->beginFrame();
}

// Quads whose source is not a Sprite, or is null, fail the cast and are passed on without being
// recorded. Recording does not depend on inner_, so a run with no renderer behind it still has
// sprites to dump.
void ObservingRenderer::drawQuad(const engine::Quad& q) {
    // The node is alive only while the frame draws: everything the dump needs is copied now.
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(q.source)) {
        const engine::Affine& t = q.transform;
        DrawnSprite d;
        d.image = sprite->getImagePath();
        d.cell = q.texRect;
        // The quad's centre, not its corner: a 40 x 20 quad maps its local point (20, 10).
        d.pos = t.apply({q.size.width / 2, q.size.height / 2});
        // Rotation does not affect it: at scale 2 turned by 90 degrees, a = 0 and b = 2 give 2.
        d.scale = std::sqrt(t.a * t.a + t.b * t.b);  // length of the drawn x axis: scale on screen
        d.opacity = q.color.a;
        current_.push_back(std::move(d));
    }
    if (inner_) inner_->drawQuad(q);
}

void ObservingRenderer::fillRect(const engine::Rect& rect, engine::Color4B color) {
    if (inner_) inner_->fillRect(rect, color);
}

void ObservingRenderer::endFrame() {
    if (inner_) inner_->endFrame();
    // Swapping avoids a copy and hands the older list's storage to the next frame, where
    // beginFrame clears it.
    last_.swap(current_);
}

}  // namespace host
