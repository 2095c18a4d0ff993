#pragma once
// The menu screens' entry points for the program and the tests.
#include <nlohmann/json.hpp>

#include "screens/MenuViewController.h"

namespace letterlanes {

// Registers every menu-screen component with the component registry (scene files name them).
void RegisterScreensComponents();

// When a menu screen is alive in the current engine, sets state["screen"]:
//   {"controller": "TitleViewController",
//    "buttons": {"startButton": {"rect": [x, y, w, h], "active": true, "enabled": true, "locked": false}, ...},
//    "locks": {"lockButton[1]": {"rect": [...], "active": true}, ...},
//    "gate": {"open": false, "question": "", "typed": "", "keys": {"0": [x, y, w, h], ...}},
//    "quitConfirmation": false (where the scene has the Android keys; their buttons are listed too),
//    ...what the screen adds (the garage: "garage": {"scroll": 0.0, "skin": 0})}
// Rectangles are hit rectangles in pixels from the top-left corner of the screen.
void FillScreenState(nlohmann::json& state);

}  // namespace letterlanes
