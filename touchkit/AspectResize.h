#pragma once
// Widens a screen element, or gives a text the large card font, on screens that are not wide
// (aspect 1.6 or less) or that are large (at least 1024 x 768). Runs once, at start.
#include "engine/core/Engine.h"

namespace letterlanes {

class AspectResize : public ll::Component {
public:
    LL_COMPONENT(AspectResize)
    static constexpr float ASPECT_THRESHOLD = 1.6f;
    void Start() override;
};

}  // namespace letterlanes
