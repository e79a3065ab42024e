#pragma once
// The play field as a picture of its own: the scripted objects that redraw the field (magnified, turned,
// colour-inverted, squeezed or mirrored) copy it out of the draw target first.
#include "kit/kit.h"

namespace stage {

// The field rectangle (32, 16)-(416, 464) of the draw target copied into a new 384 x 448 picture. The
// caller draws it back and releases it (ReleaseImageHandle) in the same pass.
KitHandle captureField();

}  // namespace stage
