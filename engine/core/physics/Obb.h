#pragma once
// Oriented boxes and their overlap test (separating axes), for trigger contacts.
#include "engine/core/Math.h"

namespace ll::physics {

struct Obb {
    Vec3 center{0};
    Vec3 axis[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};  // unit axes in world space
    Vec3 half{0};                                                  // half extents along the axes
};

// A local box (centre, size) carried into world space by a transform matrix; scale is folded into
// the half extents, so a scaled parent scales the box.
Obb MakeObb(const Mat4& localToWorld, Vec3 localCenter, Vec3 localSize);

// True when the boxes overlap or touch.
bool Overlaps(const Obb& a, const Obb& b);

}  // namespace ll::physics
