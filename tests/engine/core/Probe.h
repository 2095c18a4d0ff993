/*
 * Gives the engine tests a component that writes each callback as a line of text into one list for
 * the whole program, in the order the engine makes the calls. Tests clear the list, run frames on
 * an engine built from the shared configuration, then compare the list whole or filtered by a
 * piece of text. Recording systems can write into the same list, which puts components and systems
 * in one sequence.
 */
#pragma once
// A component that records every engine call it receives, for checking the frame order.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace probe {

// A static local of an inline function is one object for all source files that include this
// header. It outlives the engines, so a test has to clear it first.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Probe : public ll::Component {
public:
    LL_COMPONENT(Probe)
    std::string label = "p";
    int counter = 0;
    float speed = 0;
    ll::Vec3 offset{0};
    ll::GameObject* target = nullptr;
    Probe* buddy = nullptr;
    ll::TextAsset* text = nullptr;
    std::vector<int> numbers;
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onGui;
    // Also records LateUpdate and OnGUI, which most checks leave out as noise.
    bool everyPass = false;

    // Gives lines such as "p.Start@0": label, call and frame number. The label is read at the time
    // of the call, so a later change leaves older lines as they were.
    void Record(const std::string& what) {
        Calls().push_back(label + "." + what + "@" + std::to_string(ll::Time::frameCount()));
    }
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        Record("Update");
        // The hook runs after the record, so whatever it sets off is listed after this Update.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (everyPass) Record("LateUpdate");
    }
    void OnGUI() override {
        if (everyPass) Record("OnGUI");
        if (onGui) onGui(*this);
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }
    void Ping() {
        ++counter;
        Calls().push_back(label + ".Ping@" + std::to_string(ll::Time::timeAsDouble()));
    }
    // Lets a test check that an exception from a delayed call is logged and does not end the run.
    void Boom() { throw std::runtime_error("boom"); }

    // These names are the ones that scene files, prefab overrides and Invoke use, so renaming one
    // breaks the fixtures or the calls by name. The hooks and everyPass are not listed and can be
    // set from code alone.
    static void Describe(ll::Describer<Probe>& d) {
        d.Field("label", &Probe::label);
        d.Field("counter", &Probe::counter);
        d.Field("speed", &Probe::speed);
        d.Field("offset", &Probe::offset);
        d.Field("target", &Probe::target);
        d.Field("buddy", &Probe::buddy);
        d.Field("text", &Probe::text);
        d.Field("numbers", &Probe::numbers);
        d.Method("Ping", &Probe::Ping);
        d.Method("Boom", &Probe::Boom);
    }
};

// Records only what a Probe records, without its own noise: for "frames run" checks.
inline std::vector<std::string> Only(const std::string& needle) {
    std::vector<std::string> out;
    // Matches the text anywhere in the line: "Ping" finds the calls of all labels, while "c." also
    // finds a label that merely ends in c.
    for (const auto& c : Calls())
        if (c.find(needle) != std::string::npos) out.push_back(c);
    return out;
}

// Adds a system to each phase that records its phase's name, e.g. "Tweens@3".
inline void RecordSystems(ll::Engine& engine) {
    // The order here differs from the order of the phases in a frame, so a list in frame order
    // cannot come from the order of adding.
    constexpr std::pair<ll::SystemPhase, const char*> kPhases[] = {
        {ll::SystemPhase::Audio, "Audio"},         {ll::SystemPhase::Triggers, "Triggers"},
        {ll::SystemPhase::Particles, "Particles"}, {ll::SystemPhase::Animation, "Animation"},
        {ll::SystemPhase::Tweens, "Tweens"},
    };
    for (const auto& [phase, name] : kPhases) {
        engine.AddSystem(phase, [name = std::string(name)](ll::Engine& e, float) {
            Calls().push_back(name + "@" + std::to_string(e.frameCount()));
        });
    }
}

inline ll::EngineConfig FixtureConfig() {
    ll::EngineConfig config;
    config.assetDir = LL_CORE_FIXTURES;
    // Expected times and frame numbers in the tests are worked out from this step; changing it
    // shifts them.
    config.fixedStep = 0.1f;
    return config;
}

}  // namespace probe
