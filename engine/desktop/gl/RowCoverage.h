#pragma once
// Which whole pixel rows of a viewport a set of triangles is sure to cover, counted inward from
// its bottom and top edges. The renderer copies a kept sky only into the rows between, since the
// opaque meshes drawn after it overwrite every pixel of the others (on a gameplay frame the road
// and the verge cover the lower part of the screen).
//
// A pixel is counted covered only where the rasteriser must draw it: its centre lies inside a
// triangle by a margin that outweighs the driver's snapping of corners to its sub-pixel grid
// (measured along the row, so it grows as an edge lies flatter), or on an edge two triangles
// share (they are watertight there: the two slices meet at the very same x, since both are
// computed from the same two corners).
#include <glm/vec2.hpp>

#include <vector>

namespace ll::desktop {

struct ScreenTriangle {
    glm::vec2 corners[3];  // pixels from the viewport's bottom-left corner
};

struct CoveredRows {
    int bottom = 0;  // rows covered from the bottom edge up
    int top = 0;     // rows covered from the top edge down (never overlapping `bottom`)
};

// `triangles` are those that draw (facing the camera where culled, wholly between the near and
// far planes) and write every pixel they cover (opaque, no discard). `snap`: how far, in pixels,
// the rasteriser's snapping of corners to its sub-pixel grid and rounding may move an edge.
// A row is covered when a chain of slices, each starting inside the stretch covered before it or
// on an edge shared with it, runs from before the first pixel centre to past the last. Between
// the corners of the chain's triangles its ends move linearly, so a chain that holds on two rows
// holds on those between: `everyRow` checks every row in full instead (slower; tests compare the two).
CoveredRows FindCoveredRows(const std::vector<ScreenTriangle>& triangles, int width, int height, float snap,
                            bool everyRow = false);

}  // namespace ll::desktop
