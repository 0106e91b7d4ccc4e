#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct png_struct_def;
struct png_info_def;

namespace pe {

// Decodes a PNG file into RGBA a few rows at a time, so that a large picture
// (a 1024 x 2048 sprite sheet takes some 40 ms to inflate) can be read over
// several frames. Every PNG colour type and bit depth, interlaced or not,
// comes out as 8-bit RGBA, the form the engine's textures keep.
class PngStreamDecoder {
public:
    // Opens the file; nothing is decoded yet. A file that cannot be opened
    // makes a decoder that has failed (error() says why).
    explicit PngStreamDecoder(const std::string& path);
    ~PngStreamDecoder();
    PngStreamDecoder(const PngStreamDecoder&) = delete;
    PngStreamDecoder& operator=(const PngStreamDecoder&) = delete;

    // Decodes until at least `rows` more rows have come out (a row of each
    // pass of an interlaced file counts) or the picture is complete, running
    // past them by at most some 66 000 pixels' worth. False once the decoder
    // has failed.
    bool decodeRows(int rows);

    bool isComplete() const { return m_state == State::Complete; }
    bool hasFailed() const { return m_state == State::Failed; }
    // Why decoding failed; empty while it has not.
    const std::string& error() const { return m_error; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The complete picture: RGBA, rows of width() * 4 bytes, top down. Null
    // before the picture is complete, and after the first call.
    std::unique_ptr<std::uint8_t[]> takePixels();

private:
    enum class State {
        Decoding,
        Complete,
        Failed
    };

    // libpng's progressive reader reports through these; `png` carries the
    // decoder. They may leave by libpng's long jump on a fault, so they hold
    // nothing that needs destroying.
    static void onInfo(png_struct_def* png, png_info_def* info);
    static void onRow(png_struct_def* png, unsigned char* row, unsigned int rowNumber, int pass);
    static void onEnd(png_struct_def* png, png_info_def* info);
    static void onError(png_struct_def* png, const char* message);
    static void onWarning(png_struct_def* png, const char* message);

    // Hands one piece of the file to libpng; false on a fault it reports.
    bool process(unsigned char* bytes, std::size_t count);
    void fail(const std::string& why);

    std::FILE* m_file = nullptr;
    png_struct_def* m_png = nullptr;
    png_info_def* m_info = nullptr;
    // Left uninitialised: its pages are only touched as rows arrive, so a
    // big picture costs no up-front clearing. Every pixel is written before
    // the picture is complete (an interlaced one by its last pass).
    std::unique_ptr<std::uint8_t[]> m_pixels;
    State m_state = State::Decoding;
    std::string m_error;
    // libpng's fault text, kept without allocating while it unwinds.
    char m_fault[160] = {};
    int m_width = 0;
    int m_height = 0;
    // Rows delivered so far (counting each interlaced pass's).
    int m_rowsOut = 0;
    // The row count at which the current slice ends.
    int m_rowTarget = 0;
    // The last pass libpng runs, and whether it has reached the last row:
    // only then has every pixel been written.
    int m_finalPass = 0;
    bool m_lastRowReached = false;
    // The part of the file read and not yet handed to libpng: m_chunkLeft
    // bytes from m_chunkStart.
    std::array<unsigned char, 4096> m_chunk{};
    std::size_t m_chunkStart = 0;
    std::size_t m_chunkLeft = 0;
};

} // namespace pe
