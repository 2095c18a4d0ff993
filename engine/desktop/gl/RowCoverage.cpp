#include "engine/desktop/gl/RowCoverage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ll::desktop {
namespace {

// An edge that is not level, from its lower corner (the left one of two at the same height).
struct Edge {
    float x0, yLow, dxdy, yHigh;  // (x0, yLow) is the lower corner
    float margin;                 // how far the edge may move, measured along a row
};

struct Prepared {
    Edge edges[3];
    int count = 0;
    float low = 0, high = 0;  // extent in y
};

Prepared Prepare(const ScreenTriangle& t, float snap) {
    Prepared p;
    p.low = std::min({t.corners[0].y, t.corners[1].y, t.corners[2].y});
    p.high = std::max({t.corners[0].y, t.corners[1].y, t.corners[2].y});
    for (int k = 0; k < 3; ++k) {
        glm::vec2 a = t.corners[k], b = t.corners[(k + 1) % 3];
        if (a.y == b.y) continue;
        // One order for both triangles sharing the edge, so both compute the same x from the same numbers.
        if (b.y < a.y) std::swap(a, b);
        const float dxdy = (b.x - a.x) / (b.y - a.y);
        p.edges[p.count++] = {a.x, a.y, dxdy, b.y, snap * (1.0f + std::abs(dxdy))};
    }
    return p;
}

struct Slice {
    float left, right;
    float leftMargin, rightMargin;
    size_t triangle;
};

// Sorts data that is nearly in order already: the slices of one row come in the order of the
// row below, which they mostly keep.
template <class T, class Less>
void InsertionSort(std::vector<T>& items, Less less) {
    for (size_t i = 1; i < items.size(); ++i) {
        T item = items[i];
        size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) items[j] = items[j - 1];
        items[j] = item;
    }
}

// The part of the level `y` inside `t`, or false where the level misses it.
bool SliceAt(const Prepared& t, float y, Slice& slice) {
    slice.left = INFINITY;
    slice.right = -INFINITY;
    slice.leftMargin = slice.rightMargin = 0;
    for (int k = 0; k < t.count; ++k) {
        const Edge& e = t.edges[k];
        if (y < e.yLow || y > e.yHigh) continue;
        const float x = e.x0 + (y - e.yLow) * e.dxdy;
        if (x < slice.left || (x == slice.left && e.margin > slice.leftMargin)) {
            slice.left = x;
            slice.leftMargin = e.margin;
        }
        if (x > slice.right || (x == slice.right && e.margin > slice.rightMargin)) {
            slice.right = x;
            slice.rightMargin = e.margin;
        }
    }
    return slice.right > slice.left;
}

// Whether a pixel centre (k + 0.5 for a whole k) of the row lies in [low, high].
bool CentreWithin(float low, float high, int width) {
    low = std::max(low, 0.5f) - 0.5f;  // from here on, whole numbers stand for centres
    high = std::min(high, static_cast<float>(width) - 0.5f) - 0.5f;
    if (!(low <= high)) return false;
    const int first = static_cast<int>(low);  // both are at least 0: truncation is floor
    return static_cast<float>(first) == low || first + 1 <= static_cast<int>(high);
}

// Whether the slices, in order of their left ends, cover every pixel centre of a row `width`
// pixels long. `rights`: their right ends, in order.
bool CoversRow(const std::vector<Slice>& slices, const std::vector<float>& rights, int width) {
    if (slices.empty()) return false;
    if (CentreWithin(-INFINITY, slices[0].left + slices[0].leftMargin, width)) return false;
    float reach = slices[0].right, reachMargin = slices[0].rightMargin;
    for (size_t i = 1; i < slices.size(); ++i) {
        const Slice& next = slices[i];
        // Starting exactly where another slice ends: an edge the two share, where one of them
        // draws each centre, so the covered stretch goes on. Otherwise the centres near both
        // ends, or in a gap, may be drawn by neither.
        const bool clear = next.left == reach || next.left + next.leftMargin < reach - reachMargin ||
                           std::binary_search(rights.begin(), rights.end(), next.left) ||
                           !CentreWithin(reach - reachMargin, next.left + next.leftMargin, width);
        if (!clear) return false;
        if (next.right > reach) {
            reach = next.right;
            reachMargin = next.rightMargin;
        }
    }
    return !CentreWithin(reach - reachMargin, INFINITY, width);
}

}  // namespace

CoveredRows FindCoveredRows(const std::vector<ScreenTriangle>& triangles, int width, int height, float snap) {
    CoveredRows rows;
    if (triangles.empty() || width <= 0 || height <= 0) return rows;
    std::vector<Prepared> prepared;
    prepared.reserve(triangles.size());
    for (const auto& t : triangles) prepared.push_back(Prepare(t, snap));
    std::vector<size_t> active;
    std::vector<Slice> slices;
    std::vector<float> rights;
    std::vector<size_t> missed;
    // Whether row `row` is covered by the triangles in `active`, along the row's centre line.
    // Leaves `active` in the order of their slices, for the next row.
    auto covered = [&](int row) {
        const float y = static_cast<float>(row) + 0.5f;
        slices.clear();
        missed.clear();
        Slice s{};
        for (size_t i : active) {
            if (SliceAt(prepared[i], y, s)) {
                s.triangle = i;
                slices.push_back(s);
            } else {
                missed.push_back(i);
            }
        }
        InsertionSort(slices, [](const Slice& a, const Slice& b) { return a.left < b.left; });
        active.clear();
        rights.clear();
        for (const Slice& slice : slices) {
            active.push_back(slice.triangle);
            rights.push_back(slice.right);
        }
        active.insert(active.end(), missed.begin(), missed.end());
        InsertionSort(rights, [](float a, float b) { return a < b; });
        return CoversRow(slices, rights, width);
    };
    // Counts the rows covered from `first` on, `step` at a time, until one is not or `end` is
    // reached. `order` sorts the triangles as the sweep meets them; a triangle joins once
    // `reached` and leaves once `passed`.
    auto sweep = [&](int first, int end, int step, auto order, auto reached, auto passed) {
        std::vector<size_t> queue(prepared.size());
        for (size_t i = 0; i < queue.size(); ++i) queue[i] = i;
        std::sort(queue.begin(), queue.end(), [&](size_t a, size_t b) { return order(prepared[a], prepared[b]); });
        active.clear();
        size_t next = 0;
        int count = 0;
        for (int row = first; row != end; row += step) {
            const float y = static_cast<float>(row) + 0.5f;
            while (next < queue.size() && reached(prepared[queue[next]], y)) active.push_back(queue[next++]);
            std::erase_if(active, [&](size_t i) { return passed(prepared[i], y); });
            if (!covered(row)) break;
            ++count;
        }
        return count;
    };
    // Upward from the bottom row, meeting triangles by their lowest corner; then downward from the
    // top row to the rows already counted, meeting them by their highest.
    rows.bottom = sweep(
        0, height, 1, [](const Prepared& a, const Prepared& b) { return a.low < b.low; },
        [](const Prepared& t, float y) { return t.low <= y; }, [](const Prepared& t, float y) { return t.high < y; });
    rows.top = sweep(
        height - 1, rows.bottom - 1, -1, [](const Prepared& a, const Prepared& b) { return a.high > b.high; },
        [](const Prepared& t, float y) { return t.high >= y; }, [](const Prepared& t, float y) { return t.low > y; });
    return rows;
}

}  // namespace ll::desktop
