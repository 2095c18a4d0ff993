#pragma once
// The game's single point of contact with the services SDK. Created with the start-up scene and
// kept across scene loads: it registers the game's callback object (VantorCallbacks) as soon as it
// is created, keeps the latest remote configuration ("cargo"), turns "StageSelectRate" into the
// after-level interstitial's probability, and raises app events by name. Whether an event brings
// up a takeover is the SDK's decision.
//
// The game is for children, and the controller keeps the store rules for children's apps: at
// start-up it tells the SDK the user is a child and opts out of every use of personal data before
// anything else reaches it (and never asks for a device identifier); it raises no event while a
// takeover is showing or waiting for its answer, none while a level is being played, and none
// before the first finished level unless a parent asked for it behind the parental gate. A
// dropped event is logged once: ">>>VAN 5 -Event dropped: NAME (why)".
//
// Main thread only, except `timeout_end`, which the takeover load stage clears from the SDK's
// Java thread (a single atomic store).
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "sdk/bridge/json/JsonValue.h"

namespace letterlanes {

class VantorCallbacks;

class VantorController : public ll::Component {
public:
    LL_COMPONENT(VantorController)

    static constexpr const char* customerSupport = "customersupport";
    static constexpr const char* moreapps = "moreapps";
    static constexpr const char* privacypolicy = "privacypolicy";
    static constexpr const char* interstitial_mainmenu = "mainmenu";
    static constexpr const char* interstitial_stageselect = "stageselect";
    static constexpr const char* stageselectRateCargoName = "StageSelectRate";
    static constexpr float defaultStageSelectRate = 0.7f;

    // The live controller, or null before the start-up scene made it.
    static VantorController* Instance() { return sInstance.load(); }

    // Creation: becomes Instance, survives scene loads, then Init().
    void Awake() override;
    void OnDestroy() override;
    // Ends a pending wait once the game time has reached it.
    void Update() override;

    // Sets the child age rating and the privacy opt-outs, then registers the callback object with
    // the SDK; a failure is logged and the game runs without callbacks.
    void Init();

    const std::optional<vantor::JsonObject>& cargo() const { return cargo_; }
    void setCargo(vantor::JsonObject value) { cargo_ = std::move(value); }
    static std::optional<vantor::JsonObject> GetCargo();
    const std::shared_ptr<VantorCallbacks>& Callback() const { return callback_; }

    // The cargo's "StageSelectRate" (any numeric style), clamped to 0..1; 0.7 when missing or unreadable.
    float GetInterstitialRate() const;
    bool IsInternetReachable() const;
    bool IsVantorReady() const;

    void ReportEvent(const std::string& eventName);
    void ReportEventWithInternetCheck(const std::string& eventName);
    void ReportEventWithEventCheck(const std::string& eventName);
    // Whether the SDK has a takeover for the event, and says so precisely.
    bool HasEvent(const std::string& eventName);
    void Report(const std::string& eventName);
    void Report(const std::string& eventName, const std::map<std::string, std::string>& params);
    void LogPPA(const std::string& actionName);

    void ShowCustomerSupport();
    void ShowPrivacyPolicy();
    void ShowMoreApps();
    // The level-complete screen, when it opens: a level is finished; raises "stageselect" with the
    // interstitial rate's probability.
    void LoadInterstitialAdAtFinishStage();
    // The title's more-games button, after the parental gate: a parent's request.
    void LoadInterstitialAdAtMainMenu();

    // How long a sent event may go unanswered by a takeover's start before another may be raised.
    static constexpr float takeoverAnswerWait = 10.0f;
    // Takeover stages, from the callback object on the main thread.
    void TakeoverStarted();
    void TakeoverFinished();
    // From the sending of an event until its takeover is dismissed, ends or fails (or no start came
    // within takeoverAnswerWait).
    bool TakeoverPending() const { return takeoverPending_; }
    bool LevelFinished() const { return levelFinished_; }

    void SetTimeout();
    void StopTimeout();
    // Hooks for a loading panel and error messages this game does not show.
    void CheckMessages() {}
    void ShowNoInternetAccessError() {}
    void ShowNoEventError() {}
    void ShowLoadingPanel() {}
    void HideLoadingPanel() {}

    // Game time at which a pending wait ends; 0 for none.
    std::atomic<float> timeout_end{0};
    // From the start of a takeover request (other than more-apps) until it is dismissed, ends or fails.
    bool ShowingTakeover = false;

    static void Describe(ll::Describer<VantorController>& d);

private:
    // Sends the event when the timing rules allow it, else logs why it was dropped.
    void Send(const std::string& eventName, const std::map<std::string, std::string>* params = nullptr);
    // Why the event may not be raised now; null when it may.
    const char* RuleAgainst() const;
    // Runs `report` as a parent's request (the parent-facing operations, all behind the gate).
    template <class F>
    void AsParent(F&& report);

    static std::atomic<VantorController*> sInstance;
    std::optional<vantor::JsonObject> cargo_;
    std::shared_ptr<VantorCallbacks> callback_;
    bool levelFinished_ = false;
    bool parentRequest_ = false;
    bool takeoverPending_ = false;
    bool takeoverStarted_ = false;
    float answerDeadline_ = 0;
};

// Registers the service controller by name for scene files.
void RegisterServicesComponents();

// Reads a number the way the interstitial rate is read: culture-neutral, with leading and trailing
// white space, a leading or trailing sign, a decimal point, thousands separators and an exponent.
std::optional<float> ParseAnyNumber(const std::string& text);

}  // namespace letterlanes
