// Geometry of the kit's image draws and shapes: every draw variant becomes quads or triangles in screen
// pixels. Pure arithmetic, so it is the same whichever backend asks.
#pragma once

#include <vector>

#include "kit/gl/renderer.h"

namespace kit::gl {

// A region of an image drawn with a pivot, scale and rotation: the image pixel (pivotX, pivotY), counted from
// the region's top-left, lands on (destX, destY); the region is scaled by (scaleX, scaleY) and turned by
// `angle` radians about the pivot (clockwise on screen, y pointing down). `flipX` mirrors the region left to
// right within itself, `flipY` top to bottom. The source rectangle is clipped to the image first (a region
// partly outside keeps the placement of what is left). False when nothing is left to draw.
struct RegionDraw {
    int srcX = 0, srcY = 0, width = 0, height = 0;
    float destX = 0, destY = 0;
    float pivotX = 0, pivotY = 0;
    float scaleX = 1, scaleY = 1;
    float angle = 0;
    bool flipX = false;
    bool flipY = false;
};
bool regionQuad(const ImageView& image, const RegionDraw& d, Corner (&out)[4]);

// The whole image onto four free corners (top-left, top-right, bottom-right, bottom-left).
void imageOnCorners(const ImageView& image, const float (&xy)[8], Corner (&out)[4]);

// Shapes as triangle lists (2 floats a vertex). Rectangles cover [x1, x2) x [y1, y2) in either corner order;
// outlines are one pixel wide. Circles: a radius of 0 or below gives nothing; an outline is `thickness`
// pixels wide inside the radius.
void rectangleTriangles(int x1, int y1, int x2, int y2, bool filled, std::vector<float>& out);
void circleTriangles(float cx, float cy, float radius, bool filled, float thickness, std::vector<float>& out);
void lineTriangles(float x1, float y1, float x2, float y2, float thickness, std::vector<float>& out);

}  // namespace kit::gl
