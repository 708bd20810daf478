/*
 * Derives one scale and one bar offset from the frame and design sizes, and maps points between
 * window pixels and design points with them. Both size setters end in recompute, so the mappings
 * can rely on the cached pair. A changed default frame affects only views created later.
 */
#include "engine/director/render_view.h"

#include <algorithm>

namespace engine {

namespace {
Size defaultFrameSize{640, 1136};
}

RenderView* RenderView::create(const std::string& name) {
    return create(name, defaultFrameSize);
}

RenderView* RenderView::create(const std::string& name, Size framePixels) {
    return makeAutoreleased<RenderView>([&](RenderView* v) {
        v->name_ = name;
        v->frame_ = framePixels;
        v->recompute();
        return true;
    });
}

void RenderView::setDefaultFrame(Size framePixels) {
    defaultFrameSize = framePixels;
}

Size RenderView::defaultFrame() {
    return defaultFrameSize;
}

void RenderView::setFrameSize(Size framePixels) {
    frame_ = framePixels;
    recompute();
}

void RenderView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    (void)policy;  // show-all is the only policy
    design_ = {width, height};
    recompute();
}

void RenderView::recompute() {
    // A size without area falls back to scale 1, which also keeps viewToDesign from dividing by
    // zero.
    if (design_.width <= 0.f || design_.height <= 0.f || frame_.width <= 0.f || frame_.height <= 0.f) {
        scale_ = 1.f;
        offset_ = {};
        return;
    }
    // Show-all: the largest scale at which the whole design area fits; the rest becomes bars.
    scale_ = std::min(frame_.width / design_.width, frame_.height / design_.height);
    // A 1280 x 2400 frame over 640 x 1136 gives scale min(2, 2.11) = 2 and offset (0, (2400 -
    // 2272) / 2) = (0, 64).
    offset_ = {(frame_.width - design_.width * scale_) / 2.f,
               (frame_.height - design_.height * scale_) / 2.f};
}

Rect RenderView::viewportInPixels() const {
    return {offset_.x, offset_.y, design_.width * scale_, design_.height * scale_};
}

Size RenderView::getVisibleSize() const {
    return design_;
}

Vec2 RenderView::getVisibleOrigin() const {
    return {};
}

Vec2 RenderView::viewToDesign(Vec2 pixels) const {
    // Subtracting from the design height flips y: in that frame, pixel row 64 maps to y 1136, the
    // top edge.
    return {(pixels.x - offset_.x) / scale_, design_.height - (pixels.y - offset_.y) / scale_};
}

Vec2 RenderView::designToView(Vec2 design) const {
    return {design.x * scale_ + offset_.x, (design_.height - design.y) * scale_ + offset_.y};
}

}  // namespace engine
