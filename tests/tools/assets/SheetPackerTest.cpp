/*
 * Packs rectangles and checks the result by geometry alone: no overlap, nothing past the sheet's
 * edge, sides that are powers of two, and limited waste. placements[i] belongs to sizes[i], so the
 * packer has to answer in input order whatever order it places them in. A request too large for
 * the limit comes back empty.
 */
#include "assets/SheetPacker.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using assets::SheetPacker;

// Edges that only touch do not count: with a 30 wide rectangle at x 0 and another at x 30, the
// comparison 30 < 0 + 30 is false.
bool overlap(const SheetPacker::Placement& a, const SheetPacker::Size& sa, const SheetPacker::Placement& b,
             const SheetPacker::Size& sb)
{
    return a.x < b.x + sb.width && b.x < a.x + sa.width && a.y < b.y + sb.height && b.y < a.y + sa.height;
}

TEST(SheetPackerTest, RandomRectanglesNeverOverlapAndStayInside)
{
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        std::vector<SheetPacker::Size> sizes;
        const int count = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i)
            sizes.push_back({1 + static_cast<int>(random() % 90), 1 + static_cast<int>(random() % 90)});
        const auto result = SheetPacker::pack(sizes, 2048);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->placements.size(), sizes.size());
        long long area = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            area += static_cast<long long>(sizes[i].width) * sizes[i].height;
            const auto& p = result->placements[i];
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.x + sizes[i].width, result->width);
            EXPECT_LE(p.y + sizes[i].height, result->height);
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(p, sizes[i], result->placements[j], sizes[j])) << i << " " << j;
        }
        // Powers of two, and not wastefully large: less than four times the frames' area.
        EXPECT_EQ(result->width & (result->width - 1), 0);
        EXPECT_EQ(result->height & (result->height - 1), 0);
        // The extra 512 leaves room for tiny inputs: one 1 x 1 rectangle has a limit of 4 + 512 =
        // 516, which a 16 x 16 sheet of 256 meets.
        EXPECT_LT(static_cast<long long>(result->width) * result->height, 4 * area + 16 * 16 * 2);
    }
}

TEST(SheetPackerTest, TheSameInputGivesTheSamePlacements)
{
    const std::vector<SheetPacker::Size> sizes = {{30, 30}, {30, 30}, {64, 10}, {10, 64}, {5, 5}};
    const auto a = SheetPacker::pack(sizes, 2048);
    const auto b = SheetPacker::pack(sizes, 2048);
    ASSERT_TRUE(a && b);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(a->placements[i].x, b->placements[i].x);
        EXPECT_EQ(a->placements[i].y, b->placements[i].y);
    }
}

TEST(SheetPackerTest, WhatCannotFitTheLargestSheetIsRefused)
{
    EXPECT_FALSE(SheetPacker::pack({{2049, 1}}, 2048));
    // Five squares of 1024 need 5242880 pixels and the sheet has 4194304. Four fill it exactly,
    // which works only if the packer adds no spacing of its own.
    EXPECT_FALSE(SheetPacker::pack(std::vector<SheetPacker::Size>(5, {1024, 1024}), 2048));
    const auto four = SheetPacker::pack(std::vector<SheetPacker::Size>(4, {1024, 1024}), 2048);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->width, 2048);
    EXPECT_EQ(four->height, 2048);
}

} // namespace
