#pragma once

// Compares a rendered picture with a reference PNG kept in tests/golden/.
//
// Two pictures match when no channel of any pixel differs by more than the
// per-channel tolerance, except for at most a bounded share of pixels (edges
// that a renderer may round differently). On a mismatch the actual picture
// and a difference picture are written to <build>/golden/<name>.actual.png
// and <name>.diff.png. With PELMORA_UPDATE_GOLDEN=1 in the environment the
// reference is (re)written from the actual picture instead.

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace pe::golden {

struct Tolerance {
    // Largest difference allowed in any one channel of a pixel (0..255).
    int perChannel = 6;
    // Share of pixels allowed beyond perChannel.
    double differingShare = 0.002;
};

inline std::string referencePath(const std::string& name)
{
    return std::string(PELMORA_TEST_DIR) + "/golden/" + name + ".png";
}

inline std::string failureOutputPath(const std::string& name, const std::string& suffix)
{
    const std::filesystem::path folder = std::filesystem::path(PELMORA_BINARY_DIR) / "golden";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / (name + suffix)).string();
}

inline bool updateRequested()
{
    const char* flag = std::getenv("PELMORA_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

// Differing pixels in red (brighter for larger differences) over a faded
// grey copy of the reference, so the place of a fault is easy to see.
inline Image differenceImage(const Image& expected, const Image& actual, int perChannel)
{
    Image diff(expected.width(), expected.height());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const Color4B e = expected.pixel(x, y);
            const Color4B a = actual.pixel(x, y);
            const int d =
                std::max({std::abs(e.r - a.r), std::abs(e.g - a.g), std::abs(e.b - a.b), std::abs(e.a - a.a)});
            if (d > perChannel) {
                diff.setPixel(x, y, Color4B(static_cast<std::uint8_t>(std::min(255, 128 + d)), 0, 0, 255));
            } else {
                const auto grey = static_cast<std::uint8_t>((e.r + e.g + e.b) / 12 + 160);
                diff.setPixel(x, y, Color4B(grey, grey, grey, 255));
            }
        }
    }
    return diff;
}

inline ::testing::AssertionResult matchesGolden(const Image& actual, const std::string& name, Tolerance tolerance = {})
{
    const std::string reference = referencePath(name);
    if (actual.empty()) {
        return ::testing::AssertionFailure() << "nothing was rendered for " << name;
    }
    if (updateRequested()) {
        if (!actual.savePng(reference)) {
            return ::testing::AssertionFailure() << "cannot write " << reference;
        }
        return ::testing::AssertionSuccess() << "regenerated " << reference;
    }
    const Image expected = Image::load(reference);
    // The pictures written on failure are a help; a failure to write one
    // is named in the message.
    const auto keep = [](const Image& image, const std::string& path) {
        return image.savePng(path) ? path : "(could not write " + path + ")";
    };
    if (expected.empty()) {
        const std::string drawn = keep(actual, failureOutputPath(name, ".actual.png"));
        return ::testing::AssertionFailure()
               << "no reference " << reference << "; run with PELMORA_UPDATE_GOLDEN=1 to create it; drawn: " << drawn;
    }
    if (expected.width() != actual.width() || expected.height() != actual.height()) {
        const std::string drawn = keep(actual, failureOutputPath(name, ".actual.png"));
        return ::testing::AssertionFailure()
               << name << ": size " << actual.width() << "x" << actual.height() << ", reference " << expected.width()
               << "x" << expected.height() << "; drawn: " << drawn;
    }
    long differing = 0;
    int worst = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const Color4B e = expected.pixel(x, y);
            const Color4B a = actual.pixel(x, y);
            const int d =
                std::max({std::abs(e.r - a.r), std::abs(e.g - a.g), std::abs(e.b - a.b), std::abs(e.a - a.a)});
            worst = std::max(worst, d);
            if (d > tolerance.perChannel) {
                ++differing;
            }
        }
    }
    const long total = static_cast<long>(actual.width()) * actual.height();
    const long allowed = static_cast<long>(tolerance.differingShare * static_cast<double>(total));
    if (differing > allowed) {
        const std::string actualPath = keep(actual, failureOutputPath(name, ".actual.png"));
        const std::string diffPath =
            keep(differenceImage(expected, actual, tolerance.perChannel), failureOutputPath(name, ".diff.png"));
        return ::testing::AssertionFailure()
               << name << ": " << differing << " of " << total << " pixels differ by more than " << tolerance.perChannel
               << " (allowed " << allowed << ", worst " << worst << "); see " << actualPath << " and " << diffPath;
    }
    return ::testing::AssertionSuccess();
}

} // namespace pe::golden
