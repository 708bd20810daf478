/*
 * Turns each call on game services or ads into one line of text in a CallLog held by reference, so
 * both classes can share a log that keeps their calls in order. Answers come from public fields
 * that a test sets. Listeners are stored but not called here.
 */
#include "engine/services/recording_services.h"

#include <utility>

namespace engine {

std::vector<std::string> CallLog::take() {
    std::vector<std::string> out;
    // Swapping with an empty vector hands over the strings without copying and leaves calls_ empty
    // for the next take.
    out.swap(calls_);
    return out;
}

void RecordingServices::init() {
    log_.add("services.init");
}

void RecordingServices::setListener(GameServicesListener* l) {
    log_.add("services.listener");
    listener_ = l;
}

bool RecordingServices::isSignedIn() {
    log_.add("services.signedIn?");
    return signedIn;
}

// Leaves `signedIn` as it was; a test sets it.
void RecordingServices::signIn(bool interactive) {
    log_.add(interactive ? "services.signIn interactive" : "services.signIn silent");
}

void RecordingServices::submitScore(const std::string& board, long score) {
    log_.add("services.submit " + board + " " + std::to_string(score));
}

void RecordingServices::showAllLeaderboards() {
    log_.add("services.showLeaderboards");
}

void RecordingAds::initNetwork() {
    log_.add("ads.initNetwork");
}

void RecordingAds::init() {
    log_.add("ads.init");
}

void RecordingAds::setListener(AdsListener* l) {
    log_.add("ads.listener");
    listener_ = l;
}

void RecordingAds::show(const std::string& placement) {
    log_.add("ads.show " + placement);
    // Banner placements are "banner" and "banner1".."banner6"; other placements are full-screen.
    if (placement.rfind("banner", 0) == 0) shownBanner = placement;
}

void RecordingAds::hide(const std::string& placement) {
    log_.add("ads.hide " + placement);
    // Only the last banner shown is remembered: after showing banner1 then banner3, hiding banner1
    // leaves "banner3" here.
    if (shownBanner == placement) shownBanner.clear();
}

bool RecordingAds::isAvailable(const std::string& placement) {
    log_.add("ads.available? " + placement);
    return available.count(placement) != 0;
}

void RecordingAds::cache(const std::string& placement) {
    log_.add("ads.cache " + placement);
}

}  // namespace engine
