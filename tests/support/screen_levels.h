// A 16-bit screen's levels, for the tests that read its pictures back: 32 of red and blue, 64 of green, each
// level v widened to 8 bits as v x 255 / 31 (green v x 255 / 63), rounded.
#pragma once

#include "kit/gl/pixels.h"

// Pixels of an RGBA picture whose red, green or blue lies off those levels.
int offLevels(const kit::gl::Pixels& p);
// Channels of two pictures of one size further apart than three of those levels.
int levelsApart(const kit::gl::Pixels& a, const kit::gl::Pixels& b);
