#pragma once
// Marks a panel that sits over a screen (the parental gate, the quit confirmation): while one is
// active, menu screens drop touches that begin, so a tap meant for the panel never reaches the
// screen behind it. Panels stack in the order they were shown: the last one shown is on top and
// takes the touches, so a panel under another one takes none.
#include <vector>

#include "engine/core/Engine.h"

namespace letterlanes {

class ModalPanel : public ll::Component {
public:
    LL_COMPONENT(ModalPanel)
    void OnEnable() override;
    void OnDisable() override;
    // Whether a marked panel is active in the current engine.
    static bool AnyShowing();
    // Whether no other marked panel was shown over `panel` (an object carrying a ModalPanel):
    // true for the topmost one, and for any panel while none is showing.
    static bool OnTop(const ll::GameObject* panel);
    // The first of `objects` carrying a ModalPanel; none: nullptr.
    static const ll::GameObject* FirstPanel(const std::vector<ll::GameObject*>& objects);
};

}  // namespace letterlanes
