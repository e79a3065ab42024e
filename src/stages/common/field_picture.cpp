/*
 * Copies the field unscaled: 416 - 32 = 384 and 464 - 16 = 448.
 */
#include "stages/common/field_picture.h"

namespace stage {

KitHandle captureField() {
    const KitHandle field = CreateBlankImage(384, 448, 1);
    CaptureDrawTargetToImage(32, 16, 416, 464, field, 1);
    return field;
}

}  // namespace stage
