#include "engine/desktop/gl/RowCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace ll::desktop {
namespace {

// An edge that is not level, from its lower corner (the left one of two at the same height).
struct Edge {
    float x0, yLow, dxdy, yHigh;  // (x0, yLow) is the lower corner
    float margin;                 // how far the edge may move, measured along a row

    float At(float y) const { return x0 + (y - yLow) * dxdy; }
    // The very same numbers: two triangles sharing this edge compute the same x on every row.
    bool Same(const Edge& other) const { return std::memcmp(this, &other, sizeof(Edge)) == 0; }
};

struct Prepared {
    Edge edges[3];
    int count = 0;
    float low = 0, middle = 0, high = 0;  // the corners' heights, in order
};

Prepared Prepare(const ScreenTriangle& t, float snap) {
    Prepared p;
    const float y0 = t.corners[0].y, y1 = t.corners[1].y, y2 = t.corners[2].y;
    p.low = std::min({y0, y1, y2});
    p.high = std::max({y0, y1, y2});
    p.middle = std::max(std::min(y0, y1), std::min(std::max(y0, y1), y2));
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
    int leftEdge, rightEdge;  // the edges the ends lie on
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
        const float x = e.At(y);
        if (x < slice.left || (x == slice.left && e.margin > slice.leftMargin)) {
            slice.left = x;
            slice.leftMargin = e.margin;
            slice.leftEdge = k;
        }
        if (x > slice.right || (x == slice.right && e.margin > slice.rightMargin)) {
            slice.right = x;
            slice.rightMargin = e.margin;
            slice.rightEdge = k;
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

// How a slice of a covering chain joins the stretch covered before it. Every kind but `Gap`
// holds on the rows between two where it holds, while the ends keep to the same edges: the ends
// move linearly, and the tests compare them with fixed margins.
enum class Join {
    First,    // it covers the row's first centre
    Overlap,  // it starts inside the slice that reaches furthest, by both margins
    Shared,   // it starts on an edge a slice of the stretch ends on
    Gap,      // the stretch and it leave no centre between them
};

struct Link {
    size_t slice;  // index in the row's slices
    Join join;
    size_t onto;  // the slice it overlaps or shares an edge with
};

// Slices that together cover every pixel centre of a row: `links`, the last stretch reaching past
// the last centre by `last`.
struct Chain {
    std::vector<Link> links;
    size_t last = 0;
};

// Whether some of the slices, in order of their left ends, cover every pixel centre of a row `width`
// pixels long, leaving in `chain` the fewest of them that prove it: those that reached furthest
// in turn, and those they join. A slice that cannot be shown to join the stretch covered before
// it is left out of it (the pixels it draws are drawn all the same).
bool CoversRow(const std::vector<Slice>& slices, const std::vector<Prepared>& prepared, int width, Chain& chain,
               std::vector<Link>& joined, std::vector<char>& needed) {
    chain.links.clear();
    joined.clear();
    needed.clear();
    float reach = -INFINITY, reachMargin = 0;
    size_t reacher = 0;
    auto edge = [&](size_t i, bool left) -> const Edge& {
        const Slice& s = slices[i];
        return prepared[s.triangle].edges[left ? s.leftEdge : s.rightEdge];
    };
    for (size_t i = 0; i < slices.size(); ++i) {
        const Slice& next = slices[i];
        Link link{i, Join::First, 0};
        if (joined.empty()) {
            if (CentreWithin(-INFINITY, next.left + next.leftMargin, width)) continue;
        } else if (next.left + next.leftMargin < reach - reachMargin) {
            link = {i, Join::Overlap, reacher};
        } else {
            // Starting exactly where a slice of the stretch ends: an edge the two share, where one
            // of them draws each centre, so the stretch goes on.
            bool shared = false;
            for (const Link& l : joined) {
                if (slices[l.slice].right == next.left && edge(l.slice, false).Same(edge(i, true))) {
                    link = {i, Join::Shared, l.slice};
                    shared = true;
                    break;
                }
            }
            if (!shared) {
                if (CentreWithin(reach - reachMargin, next.left + next.leftMargin, width)) continue;
                link = {i, Join::Gap, reacher};
            }
        }
        joined.push_back(link);
        needed.push_back(0);
        if (next.right > reach) {
            reach = next.right;
            reachMargin = next.rightMargin;
            reacher = i;
            needed.back() = 1;
        }
    }
    if (joined.empty() || CentreWithin(reach - reachMargin, INFINITY, width)) return false;
    // Each link joins one before it: from the last back, a needed link needs the one it joins.
    // `joined` holds slices in order, so a slice's link is found by binary search.
    auto linkOf = [&](size_t slice) {
        return static_cast<size_t>(
            std::lower_bound(joined.begin(), joined.end(), slice, [](const Link& l, size_t s) { return l.slice < s; }) -
            joined.begin());
    };
    for (size_t k = joined.size(); k-- > 0;)
        if (needed[k] && joined[k].join != Join::First) needed[linkOf(joined[k].onto)] = 1;
    for (size_t k = 0; k < joined.size(); ++k)
        if (needed[k]) chain.links.push_back(joined[k]);
    chain.last = reacher;
    return true;
}

}  // namespace

CoveredRows FindCoveredRows(const std::vector<ScreenTriangle>& triangles, int width, int height, float snap,
                            bool everyRow) {
    CoveredRows rows;
    if (triangles.empty() || width <= 0 || height <= 0) return rows;
    std::vector<Prepared> prepared;
    prepared.reserve(triangles.size());
    for (const auto& t : triangles) {
        // Wholly beside the viewport: it draws none of its pixels.
        const float left = std::min({t.corners[0].x, t.corners[1].x, t.corners[2].x});
        const float right = std::max({t.corners[0].x, t.corners[1].x, t.corners[2].x});
        if (right < 0 || left > static_cast<float>(width)) continue;
        prepared.push_back(Prepare(t, snap));
    }
    std::vector<size_t> active;
    std::vector<Slice> slices;
    std::vector<size_t> missed;
    Chain chain;
    std::vector<Link> joined;
    std::vector<char> needed;
    // Whether row `row` is covered by the triangles in `active`, along the row's centre line,
    // leaving the chain that shows it in `chain` and `slices`. Leaves `active` in the order of
    // their slices, for the next row.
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
        for (const Slice& slice : slices) active.push_back(slice.triangle);
        active.insert(active.end(), missed.begin(), missed.end());
        return CoversRow(slices, prepared, width, chain, joined, needed);
    };
    // Whether the chain found on a row still covers the row at height `y`, with its slices' ends on
    // the same edges: each join but a gap is a comparison of ends that move linearly (so it holds
    // between two rows where it holds).
    auto chainHolds = [&](float y) {
        auto at = [&](size_t i, bool left) {
            const Slice& s = slices[i];
            return prepared[s.triangle].edges[left ? s.leftEdge : s.rightEdge].At(y);
        };
        for (const Link& l : chain.links) {
            const Slice& s = slices[l.slice];
            const float left = at(l.slice, true);
            switch (l.join) {
                case Join::First:
                    if (CentreWithin(-INFINITY, left + s.leftMargin, width)) return false;
                    break;
                case Join::Overlap:
                    if (!(left + s.leftMargin < at(l.onto, false) - slices[l.onto].rightMargin)) return false;
                    break;
                case Join::Shared: break;
                case Join::Gap: return false;
            }
        }
        return !CentreWithin(at(chain.last, false) - slices[chain.last].rightMargin, INFINITY, width);
    };
    // The furthest row, from `row` on by `step`, before which none of the chain's triangles has a
    // corner: up to there every slice of the chain keeps its two edges. `row` itself when one lies
    // on its centre line.
    auto steadyUntil = [&](int row, int step) {
        const float y = static_cast<float>(row) + 0.5f;
        float limit = step > 0 ? INFINITY : -INFINITY;
        for (const Link& l : chain.links) {
            const Prepared& t = prepared[slices[l.slice].triangle];
            if (y == t.low || y == t.middle || y == t.high) return row;
            const float corner = step > 0 ? (y < t.middle ? t.middle : t.high) : (y > t.middle ? t.middle : t.low);
            limit = step > 0 ? std::min(limit, corner) : std::max(limit, corner);
        }
        // The last row whose centre lies strictly before the limit.
        const float last = step > 0 ? std::ceil(limit - 0.5f) - 1.0f : std::floor(limit - 0.5f) + 1.0f;
        return static_cast<int>(step > 0 ? std::min(last, 1e9f) : std::max(last, -1e9f));
    };
    // Counts the rows covered from `first` on, `step` at a time, until one is not or `end` is
    // reached. `order` sorts the triangles as the sweep meets them; a triangle joins once
    // `reached` and leaves once `passed`. Between the corners of its triangles, the chain that
    // covers a row is checked on the rows after it without the others.
    auto sweep = [&](int first, int end, int step, auto order, auto reached, auto passed) {
        // No triangle reaches the first row: nothing to sort.
        const float y0 = static_cast<float>(first) + 0.5f;
        if (std::none_of(prepared.begin(), prepared.end(),
                         [&](const Prepared& t) { return reached(t, y0) && !passed(t, y0); }))
            return 0;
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
            if (everyRow) continue;
            // The furthest row on which the chain holds: where it holds at the end of its steady
            // stretch it holds all the way; otherwise halve the stretch.
            int good = row;
            int bad = steadyUntil(row, step);
            bad = step > 0 ? std::min(bad, end - step) : std::max(bad, end - step);
            if (bad == row) continue;
            if (chainHolds(static_cast<float>(bad) + 0.5f)) {
                good = bad;
            } else {
                while (bad - good != step) {
                    const int middle = good + (bad - good) / 2;
                    if (middle == good) break;
                    (chainHolds(static_cast<float>(middle) + 0.5f) ? good : bad) = middle;
                }
            }
            count += (good - row) * step;
            row = good;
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
