/*
 * Checks from a table that the union of two rectangles, each given as x, y, width and height, is
 * their smallest common bounds.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using engine::Rect;

TEST(RectTest, UnionHoldsBothRectanglesAndNothingMore) {
    struct Case {
        const char* name;
        Rect a, b, want;
    };
    // In "overlapping", x runs from 0 to max(4, 2+4) = 6 and y from -1 to max(4, -1+2) = 4, which
    // gives {0, -1, 6, 5}.
    const Case cases[] = {
        {"disjoint", {0, 0, 1, 1}, {3, 4, 2, 1}, {0, 0, 5, 5}},
        {"overlapping", {0, 0, 4, 4}, {2, -1, 4, 2}, {0, -1, 6, 5}},
        {"one inside the other", {-5, -5, 10, 10}, {1, 1, 1, 1}, {-5, -5, 10, 10}},
        {"negative corners", {-3, -2, 1, 1}, {-1, -6, 1, 1}, {-3, -6, 3, 5}},
        {"a point counts as its corner", {2, 2, 0, 0}, {0, 0, 1, 1}, {0, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        // Both argument orders are tried, since the union must be symmetric.
        for (const Rect u : {Rect::Union(c.a, c.b), Rect::Union(c.b, c.a)}) {
            EXPECT_FLOAT_EQ(u.x, c.want.x) << c.name;
            EXPECT_FLOAT_EQ(u.y, c.want.y) << c.name;
            EXPECT_FLOAT_EQ(u.width, c.want.width) << c.name;
            EXPECT_FLOAT_EQ(u.height, c.want.height) << c.name;
        }
    }
}
