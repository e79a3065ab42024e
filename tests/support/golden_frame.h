// Compares a rectangle of the GL backend's current frame with a golden PNG kept in the source tree; with
// VELMORA_UPDATE_GOLDEN=1 the picture is rewritten instead. Up to one pixel in 200 may differ by more than
// the tolerance per channel (llvmpipe rounding).
#pragma once

#include <string>

class GlBackend;

// goldenDir is relative to the source tree ("tests/effects/golden").
void expectGoldenFrame(GlBackend& gl, const std::string& goldenDir, const std::string& name, int x, int y,
                       int w, int h, int tolerance = 8);
