/*
 * Keeps a per-engine count of enabled panels; AnyShowing tests whether it is above zero.
 */
#include "touchkit/ModalPanel.h"

namespace letterlanes {

namespace {
struct Showing {
    explicit Showing(ll::Engine&) {}
    int count = 0;
};
}  // namespace

void ModalPanel::OnEnable() {
    // Each panel counts at most once, so a repeated enable or disable cannot unbalance the total.
    if (counted_) return;
    counted_ = true;
    ++engine().Service<Showing>().count;
}

void ModalPanel::OnDisable() {
    if (!counted_) return;
    counted_ = false;
    --engine().Service<Showing>().count;
}

bool ModalPanel::AnyShowing() {
    ll::Engine* engine = ll::Engine::CurrentOrNull();
    return engine && engine->Service<Showing>().count > 0;
}

}  // namespace letterlanes
