#pragma once
// The object the SDK calls back: stores the cargo on the controller and follows the takeover life
// cycle. Every method runs on the main thread except onLoadTakeover, which runs on the SDK's Java
// thread and only decides (showBuiltInView) and clears the controller's wait.
#include "sdk/client/Client.h"
#include "sdk/takeover/Takeover.h"

namespace letterlanes {

class VantorCallbacks : public vantor::takeover::ITakeoverCallback, public vantor::IDetectEnvarsCargoChangeCallback {
public:
    void onDetectEnvarsCargoChange(vantor::JsonObject cargo) override;
    void onStartTakeoverRequest(std::shared_ptr<vantor::takeover::TakeoverEvent> takeoverEvent) override;
    void onLoadTakeover(std::shared_ptr<vantor::takeover::TakeoverEvent> takeoverEvent,
                        std::shared_ptr<vantor::takeover::TakeoverResponse> takeoverResponse) override;
    void onDismissTakeover(std::shared_ptr<vantor::takeover::TakeoverEvent> takeoverEvent) override;
    void onFailTakeover(std::shared_ptr<vantor::takeover::TakeoverEvent> takeoverEvent,
                        std::shared_ptr<vantor::VantorException> exception) override;
    void onEndTakeoverRequest(std::shared_ptr<vantor::takeover::TakeoverEvent> takeoverEvent) override;
};

}  // namespace letterlanes
