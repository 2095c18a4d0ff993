#pragma once
// Where the program keeps what it writes for the user, by the XDG base directory rules: the
// preference database in the data folder, the made voices and cards in the cache folder, the player
// log in the state folder.
#include <filesystem>

namespace ll {

enum class UserFolder {
    Data,   // $XDG_DATA_HOME, else ~/.local/share
    Cache,  // $XDG_CACHE_HOME, else ~/.cache
    State,  // $XDG_STATE_HOME, else ~/.local/state
};

// The program's own folder ("letterlanes") in the user's folder of that kind. A variable that is
// unset, empty or not an absolute path is passed over, as the rules say (a relative one would move
// with the working folder); empty when neither it nor $HOME gives a folder.
std::filesystem::path UserFolderPath(UserFolder kind);

}  // namespace ll
