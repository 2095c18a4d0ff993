#include "engine/core/Registration.h"

#include "engine/core/Audio.h"
#include "engine/core/render/RenderComponents.h"

namespace ll {

void RegisterEngineComponents() {
    RegisterComponent<AudioSource>();
    RegisterComponent<AudioListener>();
    RegisterRenderComponents();
}

}  // namespace ll
