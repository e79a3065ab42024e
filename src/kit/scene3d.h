// The kit front's 3-D state (camera, light, fog, model handles and the models read from files), as the rest
// of the front reaches it. The operations themselves are declared in kit/kit.h.
#pragma once

#include "kit/kit.h"

namespace kit::scene3d {

// The screen's size changed (the projection spans it).
void screenChanged(int width, int height);
// A live model handle is being released: the backend hears of it, and the model it was opened from goes
// once no handle uses it (kept a while for the next open of the same file).
void releaseModel(KitHandle model);
// The camera, projection, default light and fog back to the kit's defaults (the screen size stays), through
// the same operations a caller would use, and only where they differ: a play starts from them, and a scene
// that changed them gives them back when it ends.
void restoreDefaults();
// The backend is about to go or stop: the models kept for later opens are released while it still knows them.
void dropKeptModels();

}  // namespace kit::scene3d
