// The rows a set of triangles is sure to cover: whole rows only, watertight across shared edges,
// and never a row where a pixel centre could escape every triangle.
#include "engine/desktop/gl/RowCoverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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
    {
        // The third quad starts 0.002 short of the shared edge: too near the stretch's end to
        // join it, so it proves nothing, and the pixels it draws are drawn anyway.
        Case c{"a slice that cannot join, beside two quads sharing an edge", {}, 60, 0};
        AddQuad(c.triangles, -5, -5, 100.501f, 60.2f);
        AddQuad(c.triangles, 100.499f, -5, 100.8f, 60.2f);
        AddQuad(c.triangles, 100.501f, -5, 205, 60.2f);
        cases.push_back(c);
    }
    {
        // On row 0 the right quad starts on the middle one's edge, which the left quad, reaching
        // furthest, overlaps. Going up, the left quad's end draws back from under the middle one's
        // start until a gap opens: the proof carried up from row 0 must stop there too.
        Case c{"a chain whose middle link comes apart", {}, 23, 0};
        c.triangles.push_back({{{-5, -5}, {102.8367f, -5}, {79.5f, 65}}});
        c.triangles.push_back({{{-5, -5}, {79.5f, 65}, {-5, 65}}});
        c.triangles.push_back({{{90, -5}, {101, -5}, {101, 65}}});
        c.triangles.push_back({{{90, -5}, {101, 65}, {100.9f, 65}}});
        AddQuad(c.triangles, 101, -5, 205, 65);
        cases.push_back(c);
    }
    {
        Case c{"triangles wholly beside the viewport cover nothing", {}, 0, 0};
        AddQuad(c.triangles, -50, -5, -1, 50);
        AddQuad(c.triangles, 201, -5, 250, 50);
        cases.push_back(c);
    }
    for (const auto& c : cases) {
        for (const bool everyRow : {false, true}) {
            const CoveredRows rows = FindCoveredRows(c.triangles, kWidth, kHeight, kSnap, everyRow);
            EXPECT_EQ(rows.bottom, c.bottom) << c.what << (everyRow ? ", every row checked" : "");
            EXPECT_EQ(rows.top, c.top) << c.what << (everyRow ? ", every row checked" : "");
        }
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

// A row's proof is carried on to the rows after it, as far as its triangles keep their edges: the
// count must be the one found by checking every row. Scenes like a turning drum's (bands of
// slanted quads sharing their edges, split across the row, some reaching far past the viewport),
// under loose triangles, and near-misses between bands, at two snap sizes; a third of the corners
// lie on a row's centre line, where a triangle's slice changes edges.
TEST(RowCoverageTest, CarryingARowsProofOnCountsWhatCheckingEveryRowCounts) {
    std::mt19937 random(20261224);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    int rowsSeen = 0;
    for (int scene = 0; scene < 400; ++scene) {
        std::vector<ScreenTriangle> triangles;
        // Bands from the bottom up, each a row of quads whose shared sides slant; adjacent bands
        // share their level edges, or leave a hair of a gap.
        const int pieces = 1 + scene % 4;
        float y = uniform(-10, 2);
        std::vector<float> xs(static_cast<size_t>(pieces + 1));
        auto spread = [&] {
            xs.front() = uniform(-400, 1);
            xs.back() = uniform(static_cast<float>(kWidth) - 1, static_cast<float>(kWidth) + 400);
            for (size_t k = 1; k + 1 < xs.size(); ++k)
                xs[k] = xs.front() + (xs.back() - xs.front()) * static_cast<float>(k) / static_cast<float>(pieces) +
                        uniform(-20, 20);
        };
        spread();
        while (y < static_cast<float>(kHeight) + 5) {
            float top = y + uniform(0.3f, 25);
            if (random() % 3 == 0) top = std::floor(top) + 0.5f;  // corners on a row's centre line
            std::vector<float> upper = xs;
            for (float& x : upper) x += uniform(-15, 15);
            for (size_t k = 0; k + 1 < xs.size(); ++k) {
                const glm::vec2 a{xs[k], y}, b{xs[k + 1], y}, c{upper[k + 1], top}, d{upper[k], top};
                if (random() % 2) {
                    triangles.push_back({{a, b, c}});
                    triangles.push_back({{a, c, d}});
                } else {
                    triangles.push_back({{a, b, d}});
                    triangles.push_back({{b, c, d}});
                }
            }
            xs = upper;
            y = top;
            if (random() % 8 == 0) {  // a new band, not sharing the edge below
                y += uniform(-0.01f, 0.01f);
                spread();
            }
        }
        for (int loose = static_cast<int>(random() % 30); loose > 0; --loose) {
            const glm::vec2 p{uniform(-50, 250), uniform(-10, 110)};
            const float size = uniform(1, 80);
            triangles.push_back({{p, p + glm::vec2(uniform(-size, size), uniform(-size, size)),
                                  p + glm::vec2(uniform(-size, size), uniform(-size, size))}});
        }
        for (const float snap : {kSnap, 1.0f / 16}) {
            const CoveredRows carried = FindCoveredRows(triangles, kWidth, kHeight, snap);
            const CoveredRows checked = FindCoveredRows(triangles, kWidth, kHeight, snap, true);
            ASSERT_EQ(carried.bottom, checked.bottom) << "scene " << scene << ", snap " << snap;
            ASSERT_EQ(carried.top, checked.top) << "scene " << scene << ", snap " << snap;
            rowsSeen += checked.bottom + checked.top;
        }
    }
    // The scenes must cover rows for the comparison to mean anything.
    EXPECT_GT(rowsSeen, 400 * 2 * 20);
}
