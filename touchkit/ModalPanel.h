#pragma once
// Marks a panel that sits over a screen (the parental gate, the quit confirmation): while one is
// active, menu screens drop touches that begin, so a tap meant for the panel never reaches the
// screen behind it.
#include "engine/core/Engine.h"

namespace letterlanes {

class ModalPanel : public ll::Component {
public:
    LL_COMPONENT(ModalPanel)
    void OnEnable() override;
    void OnDisable() override;
    // Whether a marked panel is active in the current engine.
    static bool AnyShowing();

private:
    bool counted_ = false;
};

}  // namespace letterlanes
