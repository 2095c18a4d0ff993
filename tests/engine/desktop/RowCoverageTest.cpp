// The rows a set of triangles is sure to cover: whole rows only, watertight across shared edges,
// and never a row where a pixel centre could escape every triangle.
#include "engine/desktop/gl/RowCoverage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ll::desktop::CoveredRows;
using ll::desktop::FindCoveredRows;
using ll::desktop::ScreenTriangle;

constexpr int kWidth = 200, kHeight = 100;
constexpr float kSnap = 1.0f / 256 + 1.0f / 1024;  // an 8-bit sub-pixel grid, as the renderer works it out

// Two triangles over [x0, x1] x [y0, y1], split along the diagonal.
void AddQuad(std::vector<ScreenTriangle>& out, float x0, float y0, float x1, float y1) {
    out.push_back({{{x0, y0}, {x1, y0}, {x1, y1}}});
    out.push_back({{{x0, y0}, {x1, y1}, {x0, y1}}});
}

TEST(RowCoverageTest, CountsTheWholeRowsCoveredFromEachEdge) {
    struct Case {
        std::string what;
        std::vector<ScreenTriangle> triangles;
        int bottom, top;
    };
    std::vector<Case> cases;
    {
        Case c{"one quad over the lower 40.3 rows, past both sides", {}, 40, 0};
        AddQuad(c.triangles, -5, -5, 205, 40.3f);
        cases.push_back(c);
    }
    {
        Case c{"one quad over the upper rows", {}, 0, 30};
        AddQuad(c.triangles, -5, 69.8f, 205, 120);
        cases.push_back(c);
    }
    {
        Case c{"bottom and top never overlap", {}, kHeight, 0};
        AddQuad(c.triangles, -5, -5, 205, 105);
        cases.push_back(c);
    }
    {
        Case c{"a quad stopping short of the right edge covers no row", {}, 0, 0};
        AddQuad(c.triangles, -5, -5, 199.0f, 50);
        cases.push_back(c);
    }
    {
        // The last centre is 199.5: an edge through it, or a hair past it, may leave it undrawn.
        Case c{"an edge a hair past the last centre", {}, 0, 0};
        AddQuad(c.triangles, -5, -5, 199.5f + 1.0f / 1024, 50);
        cases.push_back(c);
    }
    {
        Case c{"an edge a hair before the first centre", {}, 0, 0};
        AddQuad(c.triangles, 0.5f - 1.0f / 1024, -5, 205, 50);
        cases.push_back(c);
    }
    {
        Case c{"a gap holding no centre", {}, 50, 0};
        AddQuad(c.triangles, -5, -5, 100.2f, 50);
        AddQuad(c.triangles, 100.4f, -5, 205, 50);
        cases.push_back(c);
    }
    {
        Case c{"a gap holding the centres at 100.5", {}, 0, 0};
        AddQuad(c.triangles, -5, -5, 100.45f, 50);
        AddQuad(c.triangles, 100.55f, -5, 205, 50);
        cases.push_back(c);
    }
    {
        // Neither edge is shared, and the centre 100.5 lies closer to both than the driver's snapping.
        Case c{"a sliver of overlap around a centre", {}, 0, 0};
        AddQuad(c.triangles, -5, -5, 100.5f + 1.0f / 1024, 50);
        AddQuad(c.triangles, 100.5f - 1.0f / 1024, -5, 205, 50);
        cases.push_back(c);
    }
    {
        // Slanted strips sharing their edges, every slice of a row ending where the next begins:
        // only the exact meeting proves them watertight.
        Case c{"strips sharing slanted edges", {}, 60, 0};
        for (int i = 0; i < 8; ++i) {
            const float a = -20.0f + 30.0f * static_cast<float>(i), b = a + 30.0f;
            c.triangles.push_back({{{a, -5}, {b, -5}, {b + 11.1f, 60.2f}}});
            c.triangles.push_back({{{a, -5}, {b + 11.1f, 60.2f}, {a + 11.1f, 60.2f}}});
        }
        cases.push_back(c);
    }
    {
        // Two quads sharing the edge x = 80.498, and a third reaching past it to 80.502: the
        // stretch covered goes on across the shared edge, though the centre 80.5 lies nearer to
        // both ends than the driver's snapping.
        Case c{"a shared edge under an overlapping slice", {}, 60, 0};
        AddQuad(c.triangles, -5, -5, 80.498f, 60.2f);
        AddQuad(c.triangles, 80.498f, -5, 205, 60.2f);
        AddQuad(c.triangles, 70, -5, 80.502f, 50);
        cases.push_back(c);
    }
    {
        // Nearly level edges of two meshes cross the centre line of row 49 at x = 100 and 102.6,
        // 0.005 pixels apart across themselves: snapping may open a gap there.
        Case c{"nearly level edges overlapping by a hair", {}, 49, 0};
        c.triangles.push_back({{{-5, -5}, {205, -5}, {205, 49.7f}}});
        c.triangles.push_back({{{-5, -5}, {205, 49.7f}, {-5, 49.3f}}});
        c.triangles.push_back({{{-5, 49.295f}, {205, 49.695f}, {205, 60}}});
        c.triangles.push_back({{{-5, 49.295f}, {205, 60}, {-5, 60}}});
        cases.push_back(c);
    }
    for (const auto& c : cases) {
        const CoveredRows rows = FindCoveredRows(c.triangles, kWidth, kHeight, kSnap);
        EXPECT_EQ(rows.bottom, c.bottom) << c.what;
        EXPECT_EQ(rows.top, c.top) << c.what;
    }
}

TEST(RowCoverageTest, CoarserSnappingCountsFewerRowsNeverMore) {
    // Two slices overlapping by a tenth of a pixel around the centre 100.5: an 8-bit grid cannot
    // move either edge that far, a 4-bit grid can.
    std::vector<ScreenTriangle> triangles;
    AddQuad(triangles, -5, -5, 100.55f, 50);
    AddQuad(triangles, 100.45f, -5, 205, 50);
    EXPECT_EQ(FindCoveredRows(triangles, kWidth, kHeight, kSnap).bottom, 50);
    EXPECT_EQ(FindCoveredRows(triangles, kWidth, kHeight, 1.0f / 16).bottom, 0);
    EXPECT_EQ(FindCoveredRows({}, kWidth, kHeight, kSnap).bottom, 0);
}

}  // namespace
