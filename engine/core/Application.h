#pragma once
// What the game knows of the program around it: platform, quitting, URLs, network reachability.
#include <string>
#include <vector>

namespace ll {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, LinuxEditor, Android, IPhonePlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct ApplicationState {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool isEditor = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string version = "1.0";
    std::string identifier = "com.letterlanes.game";
    bool quitRequested = false;
    bool paused = false;
    bool focused = true;
    std::vector<std::string> openedUrls;  // every URL the game asked to open, in order
};

class Application {
public:
    static RuntimePlatform platform();
    static bool isEditor();
    static bool isMobilePlatform();
    static NetworkReachability internetReachability();
    static const std::string& version();
    // Hands the URL to the platform backend (which opens it where it can) and records it.
    static void OpenURL(const std::string& url);
    // Ends the program after the current frame.
    static void Quit();
    static ApplicationState& state();
};

}  // namespace ll
