// The level summary: score, gold and experience paid, role-level rise, then onwards.
#pragma once

#include "engine/core/scene.h"

class SummaryScene : public engine::Scene {
public:
    static engine::Scene* createScene();
};
