/*
 * Keeps one list of enabled panels per engine, in the order they were enabled. Enabling and
 * disabling a panel edit the list, and the static queries answer from it alone.
 */
#include "touchkit/ModalPanel.h"

#include <algorithm>

namespace letterlanes {

namespace {
// The panels showing, in the order they were shown.
struct Showing {
    explicit Showing(ll::Engine&) {}
    std::vector<const ModalPanel*> order;
};
}  // namespace

void ModalPanel::OnEnable() {
    auto& order = engine().Service<Showing>().order;
    // A panel already listed keeps its place instead of moving to the top.
    if (std::find(order.begin(), order.end(), this) == order.end()) order.push_back(this);
}

// Removes the panel wherever it stands, so a lower one may close first without disturbing the
// others' order.
void ModalPanel::OnDisable() { std::erase(engine().Service<Showing>().order, this); }

bool ModalPanel::AnyShowing() {
    ll::Engine* engine = ll::Engine::CurrentOrNull();
    return engine && !engine->Service<Showing>().order.empty();
}

bool ModalPanel::OnTop(const ll::GameObject* panel) {
    ll::Engine* engine = ll::Engine::CurrentOrNull();
    if (!engine) return true;
    const auto& order = engine->Service<Showing>().order;
    return order.empty() || &order.back()->gameObject() == panel;
}

const ll::GameObject* ModalPanel::FirstPanel(const std::vector<ll::GameObject*>& objects) {
    for (const ll::GameObject* o : objects)
        if (o && o->GetComponent<ModalPanel>()) return o;
    return nullptr;
}

}  // namespace letterlanes
