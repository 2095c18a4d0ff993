#pragma once
// The game shell in one include.
#include "shell/GlobalController.h"
#include "shell/GlobalManager.h"
#include "shell/Scene.h"
#include "shell/ShellComponents.h"
