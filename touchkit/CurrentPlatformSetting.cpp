/*
 * Reads per-platform settings from scene JSON and publishes the chosen platform's entry in static
 * fields that other code can read without an instance. The FieldTraits readers at the end parse
 * the two fields that Describe lists. Awake then claims the single live instance, indexes the list
 * by platform and copies one entry out. The scene fields must therefore be filled before Awake
 * runs. The statics outlive the component, and OnDestroy resets just the instance pointer and the
 * picture.
 */
#include "touchkit/CurrentPlatformSetting.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace letterlanes {

namespace {
// Indexed by the Platform value, so the order must match the enum: Amazon is 3 in both. A new
// platform also needs the bound and the message in the Platform reader changed.
constexpr std::array<std::string_view, 6> kPlatformNames = {"IPhone", "IPad", "Android", "Amazon", "Nook", "Samsung"};
// The reader below casts an index in this table straight to ScreenOrientation, so the order must
// follow that enum's values.
constexpr std::array<std::string_view, 6> kOrientationNames = {"Unknown",       "Portrait",       "PortraitUpsideDown",
                                                               "LandscapeLeft", "LandscapeRight", "AutoRotation"};
}  // namespace

std::string_view PlatformName(Platform p) {
    // The unsigned cast turns a negative value into a huge one, so the single bound check covers
    // both ends and yields an empty name.
    const auto i = static_cast<size_t>(p);
    return i < kPlatformNames.size() ? kPlatformNames[i] : std::string_view();
}

std::optional<Platform> PlatformFromName(std::string_view name) {
    for (size_t i = 0; i < kPlatformNames.size(); ++i)
        if (kPlatformNames[i] == name) return static_cast<Platform>(i);
    return std::nullopt;
}

Platform CurrentPlatformSetting::currentPlatform = Platform::Android;
std::string CurrentPlatformSetting::ituneID;
std::string CurrentPlatformSetting::moreAppsLink;
std::string CurrentPlatformSetting::rateUsLink;
std::string CurrentPlatformSetting::sequelLink;
std::string CurrentPlatformSetting::numboLink;
std::string CurrentPlatformSetting::rolloLink;
ll::ScreenOrientation CurrentPlatformSetting::screenOrientation = ll::ScreenOrientation::AutoRotation;
ll::Texture* CurrentPlatformSetting::loadingScreenTexture = nullptr;
CurrentPlatformSetting* CurrentPlatformSetting::currentPlatformSetting = nullptr;

void CurrentPlatformSetting::Awake() {
    // The first one of a run stays across scene loads; a copy from a reloaded scene goes.
    if (currentPlatformSetting && currentPlatformSetting != this) {
        // A copy leaves before publishing, so its own platform and links do not replace those of
        // the live instance.
        ll::Destroy(&gameObject());
        return;
    }
    ll::DontDestroyOnLoad(&gameObject());
    currentPlatformSetting = this;
    InitializePlatformSettings();
}

void CurrentPlatformSetting::OnDestroy() {
    // A copy destroyed by Awake can arrive here too; without this check it would clear the live
    // instance's pointer and picture.
    if (currentPlatformSetting != this) return;
    currentPlatformSetting = nullptr;
    loadingScreenTexture = nullptr;  // belongs to this engine's resources
}

// Rebuilds the map from the list before choosing, so a second call drops entries that have since
// left switchPlatform.
void CurrentPlatformSetting::InitializePlatformSettings() {
    platformSetting.clear();
    currentPlatform = platform;
    // When two entries name the same platform, the later one wins.
    for (const SwitchPlatform& s : switchPlatform) platformSetting[s.platform] = s;
    checkPlatform();
}

void CurrentPlatformSetting::checkPlatform() {
    auto it = platformSetting.find(platform);
    // Stays default-constructed when the lookup fails. The copies below still run, so a missing
    // entry also sets AutoRotation and a null picture instead of keeping earlier values.
    SwitchPlatform chosen;
    if (it == platformSetting.end())
        ll::Debug::LogError("CurrentPlatformSetting: no settings for the platform " +
                            std::string(PlatformName(platform)));
    else chosen = it->second;
    ituneID = chosen.itunesID;
    moreAppsLink = chosen.moreAppsLink;
    rateUsLink = chosen.rateUsLink;
    sequelLink = chosen.sequelLink;
    numboLink = chosen.numboLink;
    rolloLink = chosen.rolloLink;
    screenOrientation = chosen.screenOrientation;
    loadingScreenTexture = chosen.loadingScreenTexture;
}

void CurrentPlatformSetting::Describe(ll::Describer<CurrentPlatformSetting>& d) {
    d.Field("platform", &CurrentPlatformSetting::platform);
    d.Field("switchPlatform", &CurrentPlatformSetting::switchPlatform);
}

}  // namespace letterlanes

namespace ll {

// Accepts either form: 2 and "Android" both give Platform::Android. The names are case-sensitive.
void FieldTraits<letterlanes::Platform>::Read(const Json& v, letterlanes::Platform& out, FieldContext& ctx) {
    if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 6) {
        out = static_cast<letterlanes::Platform>(v.get<int>());
        return;
    }
    if (v.is_string())
        if (auto p = letterlanes::PlatformFromName(v.get<std::string>())) {
            out = *p;
            return;
        }
    ctx.Fail("expected a platform (IPhone, IPad, Android, Amazon, Nook, Samsung or 0 to 5)");
}

void FieldTraits<letterlanes::SwitchPlatform>::Read(const Json& v, letterlanes::SwitchPlatform& out, FieldContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected an object of platform settings");
    // Filled apart from out, which changes only once the whole object has been read. Keys that are
    // left out keep the struct's defaults.
    letterlanes::SwitchPlatform s;
    const std::string base = ctx.field;
    for (const auto& [key, value] : v.items()) {
        // Extends the field path for error messages: with base "switchPlatform", a bad link is
        // reported as "switchPlatform.rateUsLink".
        ctx.field = base + "." + key;
        if (key == "platform") FieldTraits<letterlanes::Platform>::Read(value, s.platform, ctx);
        else if (key == "itunesID") FieldTraits<std::string>::Read(value, s.itunesID, ctx);
        else if (key == "moreAppsLink") FieldTraits<std::string>::Read(value, s.moreAppsLink, ctx);
        else if (key == "rateUsLink") FieldTraits<std::string>::Read(value, s.rateUsLink, ctx);
        else if (key == "sequelLink") FieldTraits<std::string>::Read(value, s.sequelLink, ctx);
        else if (key == "numboLink") FieldTraits<std::string>::Read(value, s.numboLink, ctx);
        else if (key == "rolloLink") FieldTraits<std::string>::Read(value, s.rolloLink, ctx);
        else if (key == "loadingScreenTexture") FieldTraits<Texture*>::Read(value, s.loadingScreenTexture, ctx);
        else if (key == "screenOrientation") {
            const auto& names = letterlanes::kOrientationNames;
            const auto it = value.is_string() ? std::find(names.begin(), names.end(), value.get<std::string>())
                                              : names.end();
            if (it == names.end()) ctx.Fail("expected a screen orientation name (LandscapeLeft, AutoRotation, ...)");
            // The distance from the start of the table is the enum value: "LandscapeLeft" gives 3.
            s.screenOrientation = static_cast<ScreenOrientation>(it - names.begin());
        } else ctx.Fail("no setting '" + key + "' in a platform's settings");
    }
    // The context belongs to the caller, so its path is put back before returning.
    ctx.field = base;
    out = std::move(s);
}

}  // namespace ll
