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
// The backend is about to go or stop: the models kept for later opens are released while it still knows them.
void dropKeptModels();

}  // namespace kit::scene3d
