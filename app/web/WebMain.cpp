// The game in the browser: the same program as on the desktop, its frames driven by the page's
// animation loop instead of a loop of ours (a browser tab must return to its event loop each frame).
// The page (site/index.html) turns its query into the command line: ?seed=1&autoplay=1 is
// --seed 1 --autoplay.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Options.h"
#include "app/Program.h"
#include "app/StateOut.h"
#include "app/web/LevelMedia.h"
#include "engine/core/Engine.h"
#include "engine/web/Storage.h"
#include "shell/GlobalManager.h"

namespace {

letterlanes::app::Program* program = nullptr;  // lives as long as the page
letterlanes::app::Options options;

// The words of a parent's lists are spoken by a synthesiser the browser's build may not have: the
// editor's screen says so each time it opens.
void NoteScreen(const letterlanes::GlobalManager& manager) {
#if !LL_WEB_WORD_VOICES
    static letterlanes::Scene shown = letterlanes::Scene::None;
    if (manager.currentScene == shown) return;
    shown = manager.currentScene;
    if (shown == letterlanes::Scene::MyWords)
        EM_ASM({
            Module.llNotice("Voices are not available in the browser: the words of your lists are shown but not spoken.");
        });
#else
    (void)manager;
#endif
}

void Frame(void*) {
    ll::Engine& engine = program->engine();
    // The level about to open may still wait for its files (fetched by the page).
    letterlanes::GlobalManager& manager = letterlanes::GlobalManager::Main();
    NoteScreen(manager);
    if (!letterlanes::web::LevelMedia::BeforeFrame(manager)) return;
    engine.Step();
    program->AfterFrame();
    letterlanes::web::Storage::SyncIfChanged(options.prefsPath);
    if (engine.quitRequested()) {
        emscripten_cancel_main_loop();
        const int status = program->Finish();
        EM_ASM(
            {
                if (Module.onGameEnded) Module.onGameEnded($0);
            },
            status);
    }
}

}  // namespace

// The state --state-out writes, as JSON text the caller frees (window.letterlanes.state()).
extern "C" EMSCRIPTEN_KEEPALIVE char* ll_web_state() {
    const std::string text = program ? letterlanes::app::CollectState(program->engine()).dump() : "null";
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

namespace {

void StartGame() {
    program = new letterlanes::app::Program(options);
    if (auto exitCode = program->Start()) {
        EM_ASM(
            {
                if (Module.onGameEnded) Module.onGameEnded($0);
            },
            *exitCode);
        return;
    }
    EM_ASM(
        {
            if (Module.onGameStarted) Module.onGameStarted($0);
        },
        letterlanes::web::Storage::kept() ? 1 : 0);
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (auto exitCode = letterlanes::app::ParseOptions(argc, argv, options)) return *exitCode;
    // Progress lives in the page's kept folder unless the query names another file.
    if (options.prefsPath.empty()) options.prefsPath = std::string(letterlanes::web::Storage::kFolder) + "/prefs.sqlite";
    letterlanes::web::Storage::Open(StartGame);
    return 0;
}
