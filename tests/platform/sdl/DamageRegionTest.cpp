#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/DamageRegion.h"

namespace {

using kv::DamageRegion;
using kv::PixelRect;

// Every rect inside the bounds, no two overlapping, every pixel of every added rect (clipped)
// inside one of them.
void expectSound(const DamageRegion& region, const std::vector<PixelRect>& added)
{
    const auto& rects = region.rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(region.bounds().contains(rects[i]));
        for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].overlaps(rects[j]));
    }
    for (const PixelRect& a : added) {
        PixelRect clipped = a.intersection(region.bounds());
        if (clipped.empty()) continue;
        for (int y = clipped.y; y < clipped.y + clipped.h; y += 7)
            for (int x = clipped.x; x < clipped.x + clipped.w; x += 7) {
                bool inside = false;
                for (const PixelRect& r : rects) inside |= r.contains({x, y, 1, 1});
                EXPECT_TRUE(inside) << x << ", " << y;
            }
    }
}

TEST(DamageRegionTest, OverlappingRectsMergeOthersStayApartAllInsideTheBounds)
{
    struct Case {
        const char* what;
        std::vector<PixelRect> added;
        std::vector<PixelRect> expected;
    };
    const Case cases[] = {
        {"apart", {{0, 0, 10, 10}, {20, 0, 10, 10}}, {{0, 0, 10, 10}, {20, 0, 10, 10}}},
        {"touching edges stay apart", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 10, 10}, {10, 0, 10, 10}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"inside another", {{0, 0, 50, 50}, {10, 10, 5, 5}}, {{0, 0, 50, 50}}},
        // The union of the last two overlaps the first: all three become one.
        {"a chain", {{0, 0, 10, 40}, {20, 0, 10, 10}, {5, 20, 20, 5}, {28, 5, 10, 30}}, {{0, 0, 38, 40}}},
        {"clipped to the bounds", {{-20, -20, 30, 30}, {95, 95, 20, 20}}, {{0, 0, 10, 10}, {95, 95, 5, 5}}},
        {"outside or empty", {{200, 0, 10, 10}, {5, 5, 0, 8}}, {}},
    };
    for (const Case& c : cases) {
        DamageRegion region;
        region.setBounds({0, 0, 100, 100});
        for (const PixelRect& r : c.added) region.add(r);
        EXPECT_EQ(region.rects(), c.expected) << c.what;
        expectSound(region, c.added);
    }
}

TEST(DamageRegionTest, PastTheLimitTheClosestRectsMerge)
{
    DamageRegion region;
    region.setBounds({0, 0, 2000, 2000});
    std::vector<PixelRect> added;
    // A row of small rects far apart, and two close together at the end.
    for (int i = 0; i < static_cast<int>(DamageRegion::kMaxRects); ++i) added.push_back({i * 150, 0, 10, 10});
    added.push_back({DamageRegion::kMaxRects * 150 - 138, 0, 10, 10});
    for (const PixelRect& r : added) region.add(r);
    ASSERT_EQ(region.rects().size(), DamageRegion::kMaxRects);
    expectSound(region, added);
    // The last rect went in with its near neighbour, not with any far one.
    PixelRect merged{(static_cast<int>(DamageRegion::kMaxRects) - 1) * 150, 0, 22, 10};
    EXPECT_NE(std::find(region.rects().begin(), region.rects().end(), merged), region.rects().end());
}

}  // namespace
