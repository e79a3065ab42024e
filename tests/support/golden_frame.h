// The one comparison of rendered frames with golden PNGs kept in the source tree, for every render test.
// A crop of the frame may differ from its golden picture by more than the tolerance per channel on at most
// one pixel in 200 (software rasteriser rounding). When it differs more, the failure names the first
// differing pixel and writes two pictures next to the build output, under build/golden-diff/<golden folder>/:
// <name>.actual.png (the crop as drawn) and <name>.diff.png (the golden picture dimmed, the differing pixels
// in red). With VELMORA_UPDATE_GOLDEN=1 the golden picture is rewritten instead.
#pragma once

#include <string>

#include "kit/gl/pixels.h"

class GlBackend;

// goldenDir is relative to the source tree ("tests/effects/golden"), or absolute.
void expectGoldenPixels(const kit::gl::Pixels& frame, const std::string& goldenDir, const std::string& name,
                        int x, int y, int w, int h, int tolerance = 8);
// The GL backend's current frame.
void expectGoldenFrame(GlBackend& gl, const std::string& goldenDir, const std::string& name, int x, int y,
                       int w, int h, int tolerance = 8);
