#pragma once
// The files the first download leaves out, in the browser: the pictures of the screens past the
// title, and each level's own files (the picture cards and spoken words of its words). The page
// fetches them (media/split.mjs lists them by screen and by level) when the game asks: the screens
// once the title is up, the levels of a mode or theme on its menus, a step ahead of the child; a
// screen or level about to open whose files have yet to arrive holds the game's frames until they
// have. What cannot be fetched (the page has tried twice and says so) sends the child back: from a
// level to the level selection, from another screen to the title (which is all in the first
// download), so the game never hangs on the network.
namespace letterlanes {
class GlobalManager;
}

namespace letterlanes::web::LevelMedia {

// Called before each frame: asks the page for what the screens ahead need, and answers whether the
// frame may run (false while the screen being opened waits for its files).
bool BeforeFrame(GlobalManager& manager);

}  // namespace letterlanes::web::LevelMedia
