#include "ui/DimPlate.h"

namespace ui {

engine::Sprite* addDimPlate(engine::Sprite* dialog, const std::string& image, engine::Rect cell) {
    if (!dialog || cell.size.width <= 0 || cell.size.height <= 0) return nullptr;
    constexpr float kDesignW = 640, kDesignH = 1136;
    engine::Sprite* plate = engine::Sprite::create(image, cell);
    // The dialog's local space starts at its bottom-left corner; the plate is centred on the design
    // area's centre, whatever the dialog's own position.
    const engine::Size size = dialog->getContentSize();
    const engine::Vec2 corner = dialog->getPosition() - engine::Vec2(size.width / 2, size.height / 2);
    plate->setPosition(engine::Vec2(kDesignW / 2, kDesignH / 2) - corner);
    plate->setScale(kDesignW / cell.size.width, kDesignH / cell.size.height);
    dialog->addChild(plate, -1);  // negative z: drawn before the dialog itself
    return plate;
}

}  // namespace ui
