/*
 * Turns the SDK's callbacks into state on the VantorController instance. A start marks a takeover
 * as started, a load asks for the built-in view and ends the wait, and dismissal, end and failure
 * share TakeoverOver(), which resets that state. Without a controller the state changes are
 * skipped, while the calls on the SDK's own objects still go ahead.
 */
#include "services/VantorCallbacks.h"

#include "engine/core/Log.h"
#include "services/VantorController.h"

namespace letterlanes {

namespace {

using ll::Debug;

// A null event gives an empty name, so callers can compare and log it without a check of their
// own.
std::string EventName(const std::shared_ptr<vantor::takeover::TakeoverEvent>& e) {
    return e ? e->getEvent() : std::string();
}

// The stages that end a takeover: no takeover showing, no wait pending.
void TakeoverOver() {
    // These writes give the same result when repeated, so a dismissal and an end for one takeover
    // may both come here.
    if (VantorController* c = VantorController::Instance()) {
        c->ShowingTakeover = false;
        c->timeout_end.store(0);
        c->TakeoverFinished();
    }
}

}  // namespace

void VantorCallbacks::onDetectEnvarsCargoChange(vantor::JsonObject cargo) {
    Debug::Log("Vantor5>>>>>> onDetectEnvarsCargoChange ++++++++++++");
    if (VantorController* c = VantorController::Instance()) c->setCargo(std::move(cargo));
}

void VantorCallbacks::onStartTakeoverRequest(std::shared_ptr<vantor::takeover::TakeoverEvent> takeoverEvent) {
    Debug::Log("Vantor5>>>>>> OnTakeoverRequestStart ++++++++++++");
    VantorController* c = VantorController::Instance();
    // moreapps does not set ShowingTakeover, but TakeoverStarted() still runs for it, so other
    // events are held back meanwhile.
    if (c && EventName(takeoverEvent) != VantorController::moreapps) c->ShowingTakeover = true;
    if (c) c->TakeoverStarted();
    if (takeoverEvent) takeoverEvent->useRootViewOrActivity();
}

void VantorCallbacks::onLoadTakeover(std::shared_ptr<vantor::takeover::TakeoverEvent>,
                                     std::shared_ptr<vantor::takeover::TakeoverResponse> takeoverResponse) {
    // On the SDK's Java thread: decide at once, touch nothing but the wait.
    Debug::Log("Vantor5>>>>>> OnTakeoverLoaded ++++++++++++");
    if (takeoverResponse) takeoverResponse->showBuiltInView();
    // timeout_end is atomic, so this store may come from a thread other than the one running
    // Update().
    if (VantorController* c = VantorController::Instance()) c->timeout_end.store(0);
}

void VantorCallbacks::onDismissTakeover(std::shared_ptr<vantor::takeover::TakeoverEvent>) {
    Debug::Log("Vantor5>>>>>> OnTakeoverDismiss ++++++++++++");
    TakeoverOver();
}

void VantorCallbacks::onEndTakeoverRequest(std::shared_ptr<vantor::takeover::TakeoverEvent>) {
    Debug::Log("Vantor5>>>>>> OnTakeoveRequestEnd ++++++++++++");
    TakeoverOver();
}

void VantorCallbacks::onFailTakeover(std::shared_ptr<vantor::takeover::TakeoverEvent> takeoverEvent,
                                     std::shared_ptr<vantor::VantorException>) {
    std::string name = EventName(takeoverEvent);
    Debug::Log("Vantor5>>>>>> OnTakeoverFail ++++++++++++ ");
    Debug::Log("No " + name + " Available!");
    TakeoverOver();
    if (name == VantorController::moreapps || name == VantorController::privacypolicy ||
        name == VantorController::customerSupport)
        Debug::Log("No Event with this name:" + name + " Available!");
}

}  // namespace letterlanes
