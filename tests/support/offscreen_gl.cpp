/*
 * Puts a GL backend into the kit for drawing without a display; only startOffscreenGl goes on to
 * start the kit.
 */
#include "support/offscreen_gl.h"

#include <cstdlib>
#include <memory>

#include "kit/backend.h"
#include "kit/gl/gl_backend.h"
#include "kit/kit.h"

GlBackend* installOffscreenGl() {
    return installOffscreenGl(std::make_unique<GlBackend>());
}

GlBackend* installOffscreenGl(std::unique_ptr<GlBackend> backend) {
    // The last argument 0 keeps a driver the environment already names.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Taken before the move, which leaves `backend` empty.
    GlBackend* gl = backend.get();
    InstallKitBackend(std::move(backend));
    ConfigureScreenMode(640, 480, 32, 60);
    ChangeWindowMode(1);
    return gl;
}

GlBackend* startOffscreenGl() {
    GlBackend* gl = installOffscreenGl();
    return StartKit() == 0 ? gl : nullptr;
}
