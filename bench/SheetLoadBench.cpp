// What start-up pays to have the hd theme sheet (2048 x 2048) in memory as a
// texture keeps it: read from the prepared pixels the asset build writes
// beside the PNG (PreparedPixels: the file read, checked against its PNG's
// CRC-32, copied out), against libpng decoding the same PNG to RGBA with the
// transparent pixels then bled (what the sheet cost before, the raw
// library's share of it), and against our own sliced PNG reader on a copy of
// the PNG without prepared pixels. Each load frees what the last one read,
// so from the second on its memory is the process's already: the figures
// leave out the first touch of a fresh 16 MiB, which start-up pays (about
// 7 ms here, in the page faults of whichever buffer it decodes into).
//
//   SDL_VIDEODRIVER=dummy build/bench/SheetLoadBench
#include "RunTimesReporter.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/TextureLoad.h"
#include "engine/render/TransparentBleed.h"

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::string kSheet = std::string(PELMORA_BINARY_DIR) + "/assets/hd/theme_classic.png";

// The PNG alone in a scratch folder: no prepared pixels beside it.
std::string lonePng()
{
    static const std::string path = [] {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pelmora-sheet-bench";
        std::filesystem::create_directories(folder);
        const std::filesystem::path copy = folder / "theme_classic.png";
        std::filesystem::copy_file(kSheet, copy, std::filesystem::copy_options::overwrite_existing);
        return copy.string();
    }();
    return path;
}

void loadWithTextureLoad(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        {
            pe::TextureLoad load(path);
            if (!load.finish()) {
                state.SkipWithError(("cannot read " + path).c_str());
                return;
            }
            benchmark::DoNotOptimize(load.getTexture());
        }
        pe::AutoreleasePool::instance().drain();
    }
}

void BM_SheetFromPreparedPixels(benchmark::State& state)
{
    loadWithTextureLoad(state, kSheet);
}
BENCHMARK(BM_SheetFromPreparedPixels)->Unit(benchmark::kMillisecond);

void BM_SheetFromPngSliced(benchmark::State& state)
{
    loadWithTextureLoad(state, lonePng());
}
BENCHMARK(BM_SheetFromPngSliced)->Unit(benchmark::kMillisecond);

void BM_SheetFromPngWithLibpng(benchmark::State& state)
{
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, kSheet.c_str())) {
            state.SkipWithError(image.message);
            return;
        }
        image.format = PNG_FORMAT_RGBA;
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[PNG_IMAGE_SIZE(image)]);
        if (!png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr)) {
            state.SkipWithError(image.message);
            return;
        }
        const int width = static_cast<int>(image.width);
        const int height = static_cast<int>(image.height);
        pe::bleedColourIntoTransparentPixels(pixels.get(), width, height, width * 4, 0, height);
        benchmark::DoNotOptimize(pixels.get());
    }
}
BENCHMARK(BM_SheetFromPngWithLibpng)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const RunTimesReporter& report) {
        // Processor time: one thread each, and the machine may be busy.
        printRatio("hd sheet, processor time: prepared pixels / libpng and bleed",
                   report.cpuMs("BM_SheetFromPreparedPixels"), report.cpuMs("BM_SheetFromPngWithLibpng"), 1.0);
        printRatio("hd sheet, processor time: our sliced PNG reader / libpng and bleed",
                   report.cpuMs("BM_SheetFromPngSliced"), report.cpuMs("BM_SheetFromPngWithLibpng"), 1.3);
    });
}
