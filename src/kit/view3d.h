// The kit's 3-D maths: camera, projection, model placement and the mapping to screen pixels. One piece of
// code for every backend: the GL backend uploads these matrices, the headless backend and
// ProjectWorldToScreen apply them on the CPU, so a point lands on the same pixel whichever asks.
//
// Conventions (the game's): left-handed, +Y up, row vectors multiplied on the left (v x M), translation in
// the fourth row; the camera looks along its +Z; clip z runs 0..w from the near to the far plane. Everything
// is single precision and evaluated in a fixed order: ProjectWorldToScreen places gameplay objects, so its
// numbers must not depend on the backend or the build.
#pragma once

#include "kit/kit.h"

namespace kit::view3d {

KitMatrix identity();

// World to camera: the eye at `eye` looking at `target`, +Y up. An eye on its target looks along +Z; a view
// straight up or down keeps +X as its right.
KitMatrix lookAt(KitVector eye, KitVector target);

// Camera to clip: `fovY` radians across the screen height `screenH`, square pixels over `screenW`.
KitMatrix perspective(float fovY, float screenW, float screenH, float nearZ, float farZ);

// Model to world: scaled, then turned about X, then Y, then Z (radians), then moved to `position`.
KitMatrix placement(KitVector position, KitVector scale, KitVector angles);

// A point through a full 4x4 matrix (w = 1 in): x, y, z, w out.
struct Clip {
    float x, y, z, w;
};
Clip transformPoint(KitVector v, const KitMatrix& m);

// Where clip space lands on the screen: the view axis on (centreX, centreY), the clip square spanning the
// screen's half sizes. Screen y grows down.
struct Viewport {
    float centreX = 320.0f, centreY = 240.0f;
    float halfWidth = 320.0f, halfHeight = 240.0f;
};
// Screen x, y and the depth 0..1 (near..far). A point on the camera plane (w = 0) lands on the centre.
KitVector clipToScreen(const Clip& c, const Viewport& vp);

// World point to screen through a camera's view and projection: the one formula behind ProjectWorldToScreen
// and every recorded draw position.
KitVector projectToScreen(KitVector world, const KitMatrix& view, const KitMatrix& projection,
                          const Viewport& vp);

// The matrix that takes the kit's clip space to OpenGL's for a frame drawn top row first (as the kit's 2-D
// renderer lays out its frame): the viewport's centre offset folded in, y turned over, depth 0..w to -w..w.
// Multiplied after the projection: a vertex through model x view x projection x this lands, after GL's
// viewport over the whole frame, on exactly the pixel clipToScreen names.
KitMatrix clipToGl(const Viewport& vp);

// Smooth normals for a triangle list without its own: each vertex gets the area-weighted sum of the normals
// of the triangles around it, normalised (zero for a vertex of no triangle).
void computeNormals(const float* positions, std::size_t vertexCount, const std::uint32_t* indices,
                    std::size_t indexCount, float* normalsOut);

}  // namespace kit::view3d
