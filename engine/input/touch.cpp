/*
 * Creates autoreleased touch listeners; the initialiser accepts the default fields as they are.
 */
#include "engine/input/touch.h"

namespace engine {

TouchListener* TouchListener::create() {
    return makeAutoreleased<TouchListener>([](TouchListener*) { return true; });
}

}  // namespace engine
