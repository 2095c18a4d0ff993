#pragma once
// The store platform this build is made for and that platform's settings (store identifiers and
// links, orientation, loading picture), set in the scene and published for all code. The links
// are configuration: an empty link means the store page is not configured for that platform. The
// first instance of a run stays across scene loads; copies from reloaded scenes destroy themselves.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/render/RenderResources.h"

namespace letterlanes {

enum class Platform : int { IPhone = 0, IPad = 1, Android = 2, Amazon = 3, Nook = 4, Samsung = 5 };
std::string_view PlatformName(Platform p);
std::optional<Platform> PlatformFromName(std::string_view name);

// The settings of one platform, as the scene writes them:
//   {"platform": "Android", "itunesID": "", "moreAppsLink": "...", "rateUsLink": "...",
//    "sequelLink": "...", "numboLink": "...", "rolloLink": "...",
//    "screenOrientation": "AutoRotation", "loadingScreenTexture": "Images/Interfaces/Common/loading"}
// The three product links (the sequel and the two promoted products) are this game's additions.
struct SwitchPlatform {
    Platform platform = Platform::Android;
    std::string itunesID;
    std::string moreAppsLink;
    std::string rateUsLink;
    std::string sequelLink;
    std::string numboLink;
    std::string rolloLink;
    ll::ScreenOrientation screenOrientation = ll::ScreenOrientation::AutoRotation;
    ll::Texture* loadingScreenTexture = nullptr;
};

class CurrentPlatformSetting : public ll::Component {
public:
    LL_COMPONENT(CurrentPlatformSetting)

    Platform platform = Platform::Android;
    std::vector<SwitchPlatform> switchPlatform;
    std::map<Platform, SwitchPlatform> platformSetting;

    // Published by the live instance; the defaults stand until one is created.
    static Platform currentPlatform;
    static std::string ituneID;
    static std::string moreAppsLink;
    static std::string rateUsLink;
    static std::string sequelLink;
    static std::string numboLink;
    static std::string rolloLink;
    static ll::ScreenOrientation screenOrientation;
    static ll::Texture* loadingScreenTexture;
    static CurrentPlatformSetting* currentPlatformSetting;

    void Awake() override;
    void OnDestroy() override;
    void InitializePlatformSettings();
    // Copies the build platform's settings into the published fields; a missing entry is a
    // configuration error, logged, and leaves the links empty.
    void checkPlatform();
    static CurrentPlatformSetting* Instance() { return currentPlatformSetting; }
    static Platform getCurrentPlatform() { return currentPlatform; }

    static void Describe(ll::Describer<CurrentPlatformSetting>& d);
};

}  // namespace letterlanes

namespace ll {
template <>
struct FieldTraits<letterlanes::Platform> {
    static void Read(const Json& v, letterlanes::Platform& out, FieldContext& ctx);
    static void Remap(letterlanes::Platform&, const CloneMap&) {}
};
template <>
struct FieldTraits<letterlanes::SwitchPlatform> {
    static void Read(const Json& v, letterlanes::SwitchPlatform& out, FieldContext& ctx);
    static void Remap(letterlanes::SwitchPlatform&, const CloneMap&) {}
};
}  // namespace ll
