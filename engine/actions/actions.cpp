/*
 * Changes node properties over time, at once, or by running other actions. Starting an interval
 * action captures the node's current value, and apply(t) then sets the property from that start,
 * the end and the progress t. Composites own their children and drive them: advance(dt) returns
 * the time a finished child did not use, which Sequence, Repeat and RepeatForever pass on, so
 * chained actions lose no time at frame borders. startWithTarget() must come before advance(),
 * since both the captured values and target_ are set there. clone() and reverse() build new,
 * unstarted actions from the parameters alone, not from the progress.
 */
#include "engine/actions/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace engine {

namespace {

// The caller gets a pointer it does not own, so whoever wants to keep the action must retain it,
// as the composites do by storing it in a Ptr.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Returns b itself from t = 1 on, because a + (b - a) can miss b by a rounding error. From 10 to
// 20, t = 0.25 gives 12.5.
float lerp(float a, float b, float t) {
    return t >= 1.f ? b : a + (b - a) * t;
}

// Dropping nulls once at creation lets the composites call their children without a check. The
// order of the rest is kept.
std::vector<Ptr<Action>> keepNonNull(const std::vector<Action*>& list) {
    std::vector<Ptr<Action>> out;
    out.reserve(list.size());
    for (Action* a : list)
        if (a) out.emplace_back(a);
    return out;
}

// Children hold their own progress, so a copied composite needs copied children rather than shared
// ones.
std::vector<Action*> cloneAll(const std::vector<Ptr<Action>>& list) {
    std::vector<Action*> out;
    out.reserve(list.size());
    for (const auto& a : list) out.push_back(a->clone());
    return out;
}

// Sequence passes backwards = true because undoing steps means starting with the last; Spawn's
// children run together and keep their order. A null from reverse() would be dropped later by
// keepNonNull.
std::vector<Action*> reverseAll(const std::vector<Ptr<Action>>& list, bool backwards) {
    std::vector<Action*> out;
    out.reserve(list.size());
    for (const auto& a : list) out.push_back(a->reverse());
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

// A repeat-forever of a tiny inner action could otherwise spin through thousands of rounds in one
// long frame; a round that takes no time at all runs once per frame.
constexpr int kMaxRoundsPerFrame = 1000;

}  // namespace

// ---- interval actions -----------------------------------------------------------------------

MoveTo* MoveTo::create(double duration, Vec2 to) {
    return autoreleased(new MoveTo(duration, to));
}
// The start point is read here and not in create(), so a move inside a sequence begins where the
// step before it left the node.
void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) from_ = target->getPosition();
}
void MoveTo::apply(float t) {
    target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}
Action* MoveTo::clone() const {
    return create(duration_, to_);
}

MoveBy* MoveBy::create(double duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}
void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) from_ = target->getPosition();
}
void MoveBy::apply(float t) {
    // Every frame is computed from the captured start, so rounding errors do not add up. From (10,
    // 20) with delta (100, 0), t = 0.25 gives (35, 20).
    Vec2 to = from_ + delta_;
    target_->setPosition(lerp(from_.x, to.x, t), lerp(from_.y, to.y, t));
}
Action* MoveBy::clone() const {
    return create(duration_, delta_);
}
// The reverse moves back by the same delta from wherever the node is when it starts; it does not
// remember this action's start.
Action* MoveBy::reverse() const {
    return create(duration_, {-delta_.x, -delta_.y});
}

ScaleTo* ScaleTo::create(double duration, float scale) {
    return create(duration, scale, scale);
}
ScaleTo* ScaleTo::create(double duration, float sx, float sy) {
    return autoreleased(new ScaleTo(duration, sx, sy));
}
void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) fromX_ = target->getScaleX(), fromY_ = target->getScaleY();
}
// Each axis runs from its own start value, so a node scaled unevenly still reaches both targets at
// the same moment.
void ScaleTo::apply(float t) {
    target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
}
Action* ScaleTo::clone() const {
    return create(duration_, toX_, toY_);
}

RotateBy* RotateBy::create(double duration, float deltaDegrees) {
    return autoreleased(new RotateBy(duration, deltaDegrees));
}
void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) from_ = target->getRotation();
}
// The angle is not reduced to one turn: a delta of 720 really spins the node twice.
void RotateBy::apply(float t) {
    target_->setRotation(lerp(from_, from_ + delta_, t));
}
Action* RotateBy::clone() const {
    return create(duration_, delta_);
}
Action* RotateBy::reverse() const {
    return create(duration_, -delta_);
}

RotateTo* RotateTo::create(double duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}
void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) from_ = target->getRotation();
}
void RotateTo::apply(float t) {
    // The short way round; the end value is exactly the one asked for.
    float diff = std::remainder(to_ - from_, 360.f);
    // From 350 to 10 the difference is -340, which the remainder turns into +20. Half way the node
    // is at 360, and the end sets 10, not 370.
    target_->setRotation(t >= 1.f ? to_ : from_ + diff * t);
}
Action* RotateTo::clone() const {
    return create(duration_, to_);
}

FadeTo* FadeTo::create(double duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}
void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) from_ = target->getOpacity();
}
void FadeTo::apply(float t) {
    float v = lerp(float(from_), float(to_), t);
    // Rounding and clamping come before the narrowing, which would otherwise wrap round. Fading
    // 255 to 0, t = 0.5 gives 127.5, set as 128.
    target_->setOpacity(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
}
Action* FadeTo::clone() const {
    return create(duration_, to_);
}

FadeIn* FadeIn::create(double duration) {
    return autoreleased(new FadeIn(duration));
}
// Without this override a copy would be a plain FadeTo and lose the reverse() defined below.
Action* FadeIn::clone() const {
    return create(duration_);
}
// The reverse fades to 0, whatever the opacity was before this fade began.
Action* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(double duration) {
    return autoreleased(new FadeOut(duration));
}
Action* FadeOut::clone() const {
    return create(duration_);
}
Action* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

DelayTime* DelayTime::create(double duration) {
    return autoreleased(new DelayTime(duration));
}
Action* DelayTime::clone() const {
    return create(duration_);
}

// The animation is read before the body runs, so it must not be null; create() checks that. The
// duration is taken once, here.
Animate::Animate(Animation* a) : IntervalAction(a->duration()), animation_(a) {}
Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    return autoreleased(new Animate(animation));
}
void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // No frame has index -1, so the first apply() sets a frame even when the action is restarted.
    shown_ = -1;
    if (target) apply(0.f);
}
void Animate::apply(float t) {
    const auto& frames = animation_->frames();
    if (frames.empty()) return;
    auto* sprite = dynamic_cast<Sprite*>(target_);
    // On a target that is not a sprite the action still takes its full time but shows nothing.
    if (!sprite) return;
    // Frame index over every loop: floor(t x frames x loops), the last one held at the end. A float
    // delay such as 0.1f is a hair over 0.1 s; the small margin keeps a frame change on the game frame
    // where the exact delay would put it.
    long total = long(frames.size()) * long(animation_->loops());
    // With 4 frames and 2 loops total is 8: t = 0.5 gives index 4, frame 0 of the second loop, and
    // t = 1 gives 8, held at 7, which is frame 3.
    long index = std::clamp(long(std::floor(double(t) * double(total) + 1e-4)), 0L, total - 1);
    if (index == shown_) return;
    shown_ = int(index);
    sprite->setSpriteFrame(frames[size_t(index % long(frames.size()))].get());
}
Action* Animate::clone() const {
    return create(animation_.get());
}
// Builds a new Animation with the same delay and loop count, so others using the original see no
// change.
Action* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->frames().rbegin(); it != animation_->frames().rend(); ++it)
        frames.push_back(it->get());
    return create(Animation::create(frames, animation_->delayPerFrame(), animation_->loops()));
}

// ---- instant actions ------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}
void CallFunc::execute() {
    // Calling an empty std::function would throw, so an action created without a function does
    // nothing.
    if (fn_) fn_();
}
Action* CallFunc::clone() const {
    return create(fn_);
}

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::execute() {
    if (target_) target_->setVisible(true);
}
Action* Show::clone() const {
    return create();
}
Action* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::execute() {
    if (target_) target_->setVisible(false);
}
Action* Hide::clone() const {
    return create();
}
Action* Hide::reverse() const {
    return Show::create();
}

Place* Place::create(Vec2 p) {
    return autoreleased(new Place(p));
}
void Place::execute() {
    if (target_) target_->setPosition(p_);
}
Action* Place::clone() const {
    return create(p_);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}
// Clean-up may stop this very action and clear target_, so the removal is the last thing done
// here.
void RemoveSelf::execute() {
    if (target_) target_->removeFromParentAndCleanup(true);
}
Action* RemoveSelf::clone() const {
    return create();
}

// ---- composites -----------------------------------------------------------------------------
// Each composite checks target_ after every step: a step's call-back may stop the whole action
// (stopAllActions, removal with clean-up), which clears target_ through stop().

Sequence* Sequence::create(std::initializer_list<Action*> steps) {
    return create(std::vector<Action*>(steps));
}
Sequence* Sequence::create(const std::vector<Action*>& steps) {
    auto* s = new Sequence();
    s->steps_ = keepNonNull(steps);
    return autoreleased(s);
}
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    index_ = 0;
    // Later steps are started only when their turn comes, so that each captures the state its
    // predecessor left.
    if (!steps_.empty()) steps_[0]->startWithTarget(target);
}
double Sequence::advance(double dt) {
    double left = dt;
    while (index_ < steps_.size()) {
        Action* step = steps_[index_].get();
        left = step->advance(left);
        if (!target_) return 0;
        if (!step->isDone()) return 0;
        step->stop();
        // The index moves on before the next step starts. After the last step it equals the size,
        // which is what isDone() tests.
        if (++index_ < steps_.size()) steps_[index_]->startWithTarget(target_);
    }
    return left;
}
// Only the step at index_ can be running: earlier ones were stopped in advance() and later ones
// were not started. It must be stopped before the base call clears target_.
void Sequence::stop() {
    if (index_ < steps_.size() && target_) steps_[index_]->stop();
    Action::stop();
}
double Sequence::duration() const {
    double sum = 0;
    for (const auto& s : steps_) {
        double d = s->duration();
        // A negative duration means endless, and one endless step makes the whole sequence
        // endless.
        if (d < 0) return -1;
        sum += d;
    }
    return sum;
}
Action* Sequence::clone() const {
    return create(cloneAll(steps_));
}
Action* Sequence::reverse() const {
    return create(reverseAll(steps_, true));
}

Spawn* Spawn::create(std::initializer_list<Action*> children) {
    return create(std::vector<Action*>(children));
}
Spawn* Spawn::create(const std::vector<Action*>& children) {
    auto* s = new Spawn();
    s->children_ = keepNonNull(children);
    return autoreleased(s);
}
void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (auto& c : children_) c->startWithTarget(target);
}
double Spawn::advance(double dt) {
    // The spawn ends when its longest child does; what that child leaves over is the spawn's.
    double left = dt;
    bool finishedNow = false;
    for (auto& c : children_) {
        if (c->isDone()) continue;
        // Each child gets the full dt, not the rest from its neighbour, because they run side by
        // side.
        double l = c->advance(dt);
        if (!target_) return 0;
        if (c->isDone()) {
            c->stop();
            // The child finishing last leaves the least time. If dt = 0.5 and two children need
            // 0.2 and 0.4, they leave 0.3 and 0.1, and the spawn returns 0.1.
            left = finishedNow ? std::min(left, l) : l;
            finishedNow = true;
        }
    }
    // While a child still runs the frame counts as used up. With no children the whole dt is
    // returned.
    return isDone() ? left : 0;
}
bool Spawn::isDone() const {
    for (const auto& c : children_)
        if (!c->isDone()) return false;
    return true;
}
void Spawn::stop() {
    if (target_)
        for (auto& c : children_)
            if (!c->isDone()) c->stop();
    Action::stop();
}
double Spawn::duration() const {
    double longest = 0;
    for (const auto& c : children_) {
        double d = c->duration();
        if (d < 0) return -1;
        longest = std::max(longest, d);
    }
    return longest;
}
Action* Spawn::clone() const {
    return create(cloneAll(children_));
}
Action* Spawn::reverse() const {
    return create(reverseAll(children_, false));
}

Repeat* Repeat::create(Action* inner, unsigned times) {
    auto* r = new Repeat();
    r->proto_ = inner;
    // A null inner action becomes zero rounds, so the repeat is done at once and proto_ is not
    // touched at start.
    r->times_ = inner ? times : 0;
    return autoreleased(r);
}
void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    if (times_ == 0) return;
    // One private copy per repeat, restarted each round (no allocation per round).
    if (!current_) current_ = proto_->clone();
    current_->startWithTarget(target);
}
// Time left from one round goes into the next: with an inner action of 0.2 and dt = 0.5, two
// rounds finish and the third gets 0.1.
double Repeat::advance(double dt) {
    double left = dt;
    while (count_ < times_) {
        left = current_->advance(left);
        if (!target_) return 0;
        if (!current_->isDone()) return 0;
        current_->stop();
        if (++count_ < times_) current_->startWithTarget(target_);
    }
    return left;
}
void Repeat::stop() {
    // After the last round advance() has already stopped the copy, so the count check avoids
    // stopping it twice.
    if (current_ && target_ && count_ < times_) current_->stop();
    Action::stop();
}
double Repeat::duration() const {
    if (!proto_) return 0;
    double d = proto_->duration();
    return d < 0 ? -1 : d * times_;
}
Action* Repeat::clone() const {
    return create(proto_ ? proto_->clone() : nullptr, times_);
}
Action* Repeat::reverse() const {
    return create(proto_ ? proto_->reverse() : nullptr, times_);
}

RepeatForever* RepeatForever::create(Action* inner) {
    auto* r = new RepeatForever();
    r->proto_ = inner;
    return autoreleased(r);
}
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (!proto_) return;
    if (!current_) current_ = proto_->clone();
    current_->startWithTarget(target);
}
double RepeatForever::advance(double dt) {
    // Without an inner action this idles until it is stopped, since isDone() stays false.
    if (!current_) return 0;
    double left = dt;
    for (int round = 0; round < kMaxRoundsPerFrame; ++round) {
        double before = left;
        left = current_->advance(left);
        if (!target_) return 0;
        if (!current_->isDone()) return 0;
        current_->stop();
        // The restart comes before the time check, so the next frame finds a started round even
        // when this one ended exactly on the frame border.
        current_->startWithTarget(target_);
        if (left <= 0 || left >= before) return 0;  // time used up, or a round that took none
    }
    return 0;
}
void RepeatForever::stop() {
    if (current_ && target_) current_->stop();
    Action::stop();
}
Action* RepeatForever::clone() const {
    return create(proto_ ? proto_->clone() : nullptr);
}
Action* RepeatForever::reverse() const {
    return create(proto_ ? proto_->reverse() : nullptr);
}

}  // namespace engine
