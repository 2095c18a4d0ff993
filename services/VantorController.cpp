/*
 * Decides when an app event may go to the SDK and tracks the takeover it may bring up. The
 * reporting methods all end in Send, which drops the event if RuleAgainst names a reason, and
 * otherwise marks a takeover as pending before executing the command. That mark blocks further
 * events until TakeoverFinished clears it or Update finds that nothing started in time. The
 * stage-end interstitial is also subject to a random draw, weighted by a rate read from the cargo.
 */
#include "services/VantorController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StdCompat.h"
#include "sdk/appevent/AppEvent.h"
#include "sdk/bridge/callback/Callbacks.h"
#include "sdk/client/Client.h"
#include "services/VantorCallbacks.h"

namespace letterlanes {

namespace {

using ll::Debug;

// Single precision written with up to seven significant digits, as the game's log always had it.
std::string FloatText(float v) {
    char buf[32];
    // The g format drops trailing zeros, so a threshold of 3.0 is logged as "3".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::atomic<VantorController*> VantorController::sInstance{nullptr};

// Reads the whole text as one number or returns none. Surrounding blanks are ignored, and the sign
// may stand before or after the digits: " 1,250.5- " gives -1250.5.
std::optional<float> ParseAnyNumber(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    std::string s = text.substr(b, e - b);
    bool negative = false;
    // Only one sign is taken off, the leading one first. A second one, as in "-5-", stays in the
    // text and makes the final length check fail.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.erase(0, 1);
    } else if (!s.empty() && (s.back() == '+' || s.back() == '-')) {
        negative = s.back() == '-';
        s.pop_back();
    }
    if (s == "Infinity" || s == "\xE2\x88\x9E") return negative ? -INFINITY : INFINITY;
    // Digits with thousands separators, an optional fraction, an optional exponent.
    std::string plain;
    size_t i = 0;
    bool digits = false;
    // A comma is skipped wherever it follows a digit, without checking for groups of three, and
    // never acts as a decimal point: "0,7" reads as 7.
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == ',' && digits))) {
        if (s[i] != ',') plain += s[i], digits = true;
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        plain += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) plain += s[i++], digits = true;
    }
    // At least one digit is needed before or after the point, so ".5" passes while empty text, "."
    // and "abc" give none.
    if (!digits) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        plain += s[i++];
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
        bool expDigits = false;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) plain += s[i++], expDigits = true;
        // An exponent mark needs digits of its own: "5e3" is 5000, "5e" is rejected.
        if (!expDigits) return std::nullopt;
    }
    // Anything left over, such as the unit in "12px", rejects the whole text instead of returning
    // the part already read.
    if (i != s.size()) return std::nullopt;
    double value = 0;
    auto r = ll::compat::FromChars(plain.data(), plain.data() + plain.size(), value);
    if (r.ec == std::errc::result_out_of_range) value = INFINITY;  // the digits were valid: too large for a float
    else if (r.ec != std::errc{} || r.ptr != plain.data() + plain.size()) return std::nullopt;
    return static_cast<float>(negative ? -value : value);
}

void VantorController::Awake() {
    // Published before Init registers the callback object, so code reached from a callback can
    // already find the controller through Instance().
    sInstance.store(this);
    ll::DontDestroyOnLoad(&gameObject());
    Init();
}

void VantorController::OnDestroy() {
    VantorController* self = this;
    // Clears the pointer only if it still refers to this object; a controller that woke later
    // keeps its place. The exchange overwrites its first argument on failure, hence the local
    // copy.
    sInstance.compare_exchange_strong(self, nullptr);
}

void VantorController::Update() {
    // Zero means that no timeout is running. A timeout that has been reached is set back to zero
    // here, once per expiry.
    float end = timeout_end.load();
    if (end > 0 && ll::Time::time() >= end) timeout_end.store(0);
    // An event that brought up nothing within the wait leaves no takeover pending.
    if (takeoverPending_ && !takeoverStarted_ && ll::Time::time() >= answerDeadline_) takeoverPending_ = false;
}

void VantorController::Init() {
    Debug::Log("Vantor5>>>> Setup Vantor");
    // Before anything else reaches the SDK: the user is a child, and no personal data is used.
    vantor::VantorClient::setAgeRating(vantor::AgeRating::Child);
    vantor::PrivacyPreferences::setLimitDataUsage(true);
    vantor::PrivacyPreferences::setOptOutTargetedAds(true);
    vantor::PrivacyPreferences::setOptOutLocationTracking(true);
    vantor::PrivacyPreferences::setOptOutPersonalIdentification(true);
    // Only the callback registration is guarded: if it throws, the message is logged and the game
    // goes on without the takeover callbacks.
    try {
        callback_ = std::make_shared<VantorCallbacks>();
        vantor::Callbacks::add({callback_});
        Debug::Log("Vantor5>>>> Finish setup vantor");
    } catch (const std::exception& e) {
        Debug::Log(e.what());
    }
}

// Returns a copy, so changing the result leaves the controller's cargo as it was. None means
// either that there is no controller or that no cargo has been stored.
std::optional<vantor::JsonObject> VantorController::GetCargo() {
    VantorController* c = Instance();
    return c ? c->cargo_ : std::nullopt;
}

float VantorController::GetInterstitialRate() const {
    // The registered instance's cargo takes precedence over this object's own, which is used only
    // while no instance is registered.
    const VantorController* c = Instance() ? Instance() : this;
    const vantor::JsonValue* value = c->cargo_ ? c->cargo_->Find(stageselectRateCargoName) : nullptr;
    if (!value) {
        Debug::Log(
            "We couldn't find StageSelectRate in the cargo, or there is not internet to update it. We use "
            "default value.");
        return defaultStageSelectRate;
    }
    // The value's text form: numbers as they are, text parsed; anything else does not read.
    std::optional<float> rate;
    if (value->IsNumber()) rate = static_cast<float>(value->ToNumber<double>());
    else if (value->IsString()) rate = ParseAnyNumber(value->AsString());
    // NaN has to be caught before the clamp, because its comparisons are all false and std::clamp
    // would hand it back unchanged. Infinity needs no such care and clamps to 1.
    if (!rate || std::isnan(*rate)) {
        Debug::LogWarning(
            "WARN: There were some errors reading the StageSelectRate from the cargo. We use default value.");
        rate = defaultStageSelectRate;
    }
    return std::clamp(*rate, 0.0f, 1.0f);
}

bool VantorController::IsInternetReachable() const {
    return ll::Application::internetReachability() != ll::NetworkReachability::NotReachable;
}

bool VantorController::IsVantorReady() const { return vantor::VantorClient::isReady(); }

// Returns the reason an event must not be sent now, or null if it may go. The first match wins,
// and its text ends up in the log line of the dropped event. A parent request lifts only the last
// rule; a pending takeover or the gameplay scene still blocks it.
const char* VantorController::RuleAgainst() const {
    if (takeoverPending_) return "a takeover is showing or pending";
    if (ll::Engine::Current().sceneName() == "Gameplay") return "during gameplay";
    if (!levelFinished_ && !parentRequest_) return "no level finished yet and no parent asked";
    return nullptr;
}

void VantorController::Send(const std::string& eventName, const std::map<std::string, std::string>* params) {
    if (const char* rule = RuleAgainst()) {
        Debug::Log(">>>VAN 5 -Event dropped: " + eventName + " (" + rule + ")");
        return;
    }
    // The state is set before the command executes, so a TakeoverStarted or TakeoverFinished
    // arriving during the call is not overwritten afterwards. It also makes a second event sent
    // straight after this one drop.
    takeoverPending_ = true;
    takeoverStarted_ = false;
    answerDeadline_ = ll::Time::time() + takeoverAnswerWait;
    // Both report and setParameters may yield null, so the command is tested again before it
    // executes. With no command the pending mark still stands until the deadline passes.
    auto command = vantor::appevent::AppEvents::report(eventName);
    if (command && params) command = command->setParameters(*params);
    if (command) command->execute();
}

template <class F>
void VantorController::AsParent(F&& report) {
    // The flag holds only while report runs, so the send has to happen inside that call; work put
    // off until later would be judged without it.
    parentRequest_ = true;
    report();
    parentRequest_ = false;
}

// Sets both flags, so a takeover that starts after Update has given up waiting blocks new events
// again until it finishes.
void VantorController::TakeoverStarted() { takeoverStarted_ = takeoverPending_ = true; }

void VantorController::TakeoverFinished() { takeoverStarted_ = takeoverPending_ = false; }

void VantorController::ReportEvent(const std::string& eventName) {
    // Logged before the checks, so this line alone does not show that the event was sent; a drop
    // by the rules adds a line of its own, and in the editor nothing follows.
    Debug::Log(">>>VAN 5 -Event reported: " + eventName);
    if (!ll::Application::isEditor()) Send(eventName);
}

void VantorController::ReportEventWithInternetCheck(const std::string& eventName) {
    Debug::Log(">>>VAN 5 -Event reported: " + eventName);
    if (IsInternetReachable() && !ll::Application::isEditor()) Send(eventName);
}

void VantorController::ReportEventWithEventCheck(const std::string& eventName) {
    Debug::Log(">>>VAN 5 -Event reported: " + eventName);
    // The cheap connection test comes first, so the SDK is not asked about availability when
    // offline. The editor test comes last, so the query and its log lines also happen in the
    // editor.
    if (IsInternetReachable() && HasEvent(eventName) && !ll::Application::isEditor()) Send(eventName);
}

bool VantorController::HasEvent(const std::string& eventName) {
    auto availability = vantor::takeover::Takeovers::checkAvailability(eventName);
    int count = availability ? availability->getAvailableCount() : 0;
    // A null availability counts as 0, and the short-circuit then keeps isPrecise from being
    // called on it. A positive count that is not precise is treated as no takeover.
    if (count < 1 || !availability->isPrecise()) {
        Debug::Log("no takeovers available for " + eventName);
        return false;
    }
    Debug::Log(std::to_string(count) + " takeovers available for " + eventName);
    return true;
}

void VantorController::Report(const std::string& eventName) {
    Debug::Log("VantorController.Report - " + eventName);
    // Goes straight to Send without the editor and connection checks of the ReportEvent methods;
    // the rules in RuleAgainst still apply.
    Send(eventName);
}

void VantorController::Report(const std::string& eventName, const std::map<std::string, std::string>& params) {
    Send(eventName, &params);
}

void VantorController::LogPPA(const std::string& actionName) {
    Debug::Log("Vantor5>>>> ||| PPA: " + actionName);
    // An action logged this way is an ordinary event to Send: it can be dropped by the rules, and
    // when sent it blocks other events while its answer is awaited.
    Report(actionName);
}

void VantorController::ShowCustomerSupport() {
    Debug::Log("Vantor5>>>> VantorController: ShowCustomerSupport()");
    AsParent([&] { ReportEventWithInternetCheck(customerSupport); });
}

void VantorController::ShowPrivacyPolicy() {
    Debug::Log("Vantor5>>>>>> VantorController: ShowPrivacyPolicy");
    AsParent([&] { ReportEventWithInternetCheck(privacypolicy); });
}

void VantorController::ShowMoreApps() {
    Debug::Log("Vantor5>>>>>> VantorController: ShowMoreApps");
    AsParent([&] { ReportEventWithInternetCheck(moreapps); });
}

void VantorController::LoadInterstitialAdAtFinishStage() {
    Debug::Log(">>>>>> VantorController: LoadInterstitialAdAtFinishStage");
    // Must be set before the report below, or Send would refuse the first stage-end event. It is
    // set even when the draw shows nothing, so later events pass that rule too.
    levelFinished_ = true;
    float rate = GetInterstitialRate();
    // Single precision throughout: at 0.7 the threshold is exactly 3, so 7 of the 10 draws show.
    float threshold = 10.0f - rate * 10.0f;
    // The draw is a whole number, so the rate works in steps of a tenth: 0.25 gives a threshold of
    // 7.5, which only 8 and 9 reach. A rate of 0 gives 10 and never shows; 1 gives 0 and always
    // passes.
    int r = ll::Random::Range(0, 10);
    Debug::Log("percentage:" + FloatText(threshold) + " - RanNum:" + std::to_string(r));
    if (static_cast<float>(r) >= threshold) {
        Debug::Log("Show interstitial");
        ReportEvent(interstitial_stageselect);
    } else {
        Debug::Log("Don't show interstitial");
    }
}

void VantorController::LoadInterstitialAdAtMainMenu() {
    // Sent as a parent request because the main menu can be reached before any level is finished.
    AsParent([&] { ReportEvent(interstitial_mainmenu); });
}

// Calling this again while a timeout runs restarts the full 120 seconds of engine time.
void VantorController::SetTimeout() { timeout_end.store(ll::Time::time() + 120.0f); }

void VantorController::StopTimeout() { timeout_end.store(0); }

// Lists methods that take no arguments under fixed text names; the ones that need an event name
// are left out. Renaming a C++ method does not change its text name.
void VantorController::Describe(ll::Describer<VantorController>& d) {
    d.Method("Init", &VantorController::Init);
    d.Method("ShowCustomerSupport", &VantorController::ShowCustomerSupport);
    d.Method("ShowPrivacyPolicy", &VantorController::ShowPrivacyPolicy);
    d.Method("ShowMoreApps", &VantorController::ShowMoreApps);
    d.Method("LoadInterstitialAdAtFinishStage", &VantorController::LoadInterstitialAdAtFinishStage);
    d.Method("LoadInterstitialAdAtMainMenu", &VantorController::LoadInterstitialAdAtMainMenu);
    d.Method("SetTimeout", &VantorController::SetTimeout);
    d.Method("StopTimeout", &VantorController::StopTimeout);
}

void RegisterServicesComponents() { ll::RegisterComponent<VantorController>(); }

}  // namespace letterlanes
