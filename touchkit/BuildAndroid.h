#pragma once
// The Android device's manufacturer and model, read once from the Java class "android.os.Build"
// through the engine's Java bridge. Off Android (or without a bridge) both are none.
//
// The values are read on the first access and kept for the life of the engine (the process, in
// the program); nothing writes them afterwards.
#include <optional>
#include <string>

namespace ll {
class Engine;
}

namespace letterlanes {

class BuildAndroid {
public:
    static const std::optional<std::string>& MANUFACTURER();
    static const std::optional<std::string>& MODEL();

    // Per-engine storage; made on first access through the engine's services.
    struct Values {
        explicit Values(ll::Engine& engine);
        std::optional<std::string> manufacturer;
        std::optional<std::string> model;
    };

private:
    static const Values& Get();
};

}  // namespace letterlanes
