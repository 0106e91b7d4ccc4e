#include "engine/render/PngStreamDecoder.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>

namespace pe {

namespace {

// Compressed bytes handed to libpng at a time. libpng inflates all it is
// given, so this bounds how far a slice runs past the rows asked for:
// deflate packs at most about 1,032 bytes into one, so 256 bytes hold at
// most some 66 000 pixels.
constexpr std::size_t kPieceBytes = 256;

PngStreamDecoder* decoderOf(png_structp png)
{
    return static_cast<PngStreamDecoder*>(png_get_progressive_ptr(png));
}

} // namespace

PngStreamDecoder::PngStreamDecoder(const std::string& path)
{
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file) {
        fail(std::string("cannot open it: ") + std::strerror(errno));
        return;
    }
    m_png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngStreamDecoder::onError, &PngStreamDecoder::onWarning);
    m_info = m_png ? png_create_info_struct(m_png) : nullptr;
    if (!m_info) {
        fail("the PNG library cannot start");
        return;
    }
    png_set_progressive_read_fn(m_png, this, &PngStreamDecoder::onInfo, &PngStreamDecoder::onRow,
                                &PngStreamDecoder::onEnd);
}

PngStreamDecoder::~PngStreamDecoder()
{
    if (m_png)
        png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    if (m_file)
        std::fclose(m_file);
}

bool PngStreamDecoder::decodeRows(int rows)
{
    m_rowTarget = m_rowsOut + (rows > 0 ? rows : 1);
    while (m_state == State::Decoding && m_rowsOut < m_rowTarget) {
        if (m_chunkLeft == 0) {
            m_chunkStart = 0;
            m_chunkLeft = std::fread(m_chunk.data(), 1, m_chunk.size(), m_file);
            if (m_chunkLeft == 0) {
                fail(std::ferror(m_file) ? std::string("cannot read it: ") + std::strerror(errno)
                                         : std::string("it ends before its last row"));
                break;
            }
        }
        const std::size_t piece = std::min(m_chunkLeft, kPieceBytes);
        if (!process(m_chunk.data() + m_chunkStart, piece)) {
            fail(m_fault);
            break;
        }
        m_chunkStart += piece;
        m_chunkLeft -= piece;
    }
    return m_state != State::Failed;
}

bool PngStreamDecoder::process(unsigned char* bytes, std::size_t count)
{
    // libpng reports faults by jumping back here. Nothing between this point
    // and the callbacks owns anything, so the jump leaks nothing.
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_process_data(m_png, m_info, bytes, count);
    return true;
}

std::unique_ptr<std::uint8_t[]> PngStreamDecoder::takePixels()
{
    if (m_state != State::Complete)
        return nullptr;
    return std::move(m_pixels);
}

void PngStreamDecoder::fail(const std::string& why)
{
    if (m_state == State::Failed)
        return;
    m_state = State::Failed;
    m_error = why;
    m_pixels.reset();
}

void PngStreamDecoder::onInfo(png_structp png, png_infop info)
{
    PngStreamDecoder* self = decoderOf(png);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    // Whatever the file holds comes out as 8-bit red, green, blue, alpha.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparentColour)
        png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // libpng reports every row of the picture in each pass it runs, the last
    // pass being the last one with pixels (an interlaced picture one pixel
    // high or wide has no pixels in some passes).
    self->m_finalPass = 0;
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7) {
        for (int pass = 6; pass > 0; --pass) {
            if (PNG_PASS_COLS(width, pass) > 0 && PNG_PASS_ROWS(height, pass) > 0) {
                self->m_finalPass = pass;
                break;
            }
        }
    }

    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        std::snprintf(self->m_fault, sizeof self->m_fault, "its pixels do not convert to RGBA");
        png_longjmp(png, 1);
    }
    self->m_pixels.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(width) * height * 4]);
    if (!self->m_pixels) {
        std::snprintf(self->m_fault, sizeof self->m_fault, "no memory for %ux%u pixels", unsigned(width),
                      unsigned(height));
        png_longjmp(png, 1);
    }
    self->m_width = static_cast<int>(width);
    self->m_height = static_cast<int>(height);
}

void PngStreamDecoder::onRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int pass)
{
    PngStreamDecoder* self = decoderOf(png);
    if (pass == self->m_finalPass && rowNumber + 1 == static_cast<png_uint_32>(self->m_height))
        self->m_lastRowReached = true;
    // An interlaced pass reports the rows it leaves unchanged without data.
    if (!row || !self->m_pixels || rowNumber >= static_cast<png_uint_32>(self->m_height))
        return;
    png_bytep target = self->m_pixels.get() + static_cast<std::size_t>(rowNumber) * self->m_width * 4;
    png_progressive_combine_row(png, target, row);
    ++self->m_rowsOut;
}

void PngStreamDecoder::onEnd(png_structp png, png_infop /*info*/)
{
    PngStreamDecoder* self = decoderOf(png);
    // A file whose image data stops short still ends properly; the rows it
    // never delivered would be left as whatever the memory held.
    if (!self->m_pixels || !self->m_lastRowReached) {
        std::snprintf(self->m_fault, sizeof self->m_fault, "its image data stops before its last row");
        png_longjmp(png, 1);
    }
    self->m_state = State::Complete;
}

void PngStreamDecoder::onError(png_structp png, png_const_charp message)
{
    PngStreamDecoder* self = static_cast<PngStreamDecoder*>(png_get_error_ptr(png));
    std::snprintf(self->m_fault, sizeof self->m_fault, "%s", message ? message : "unreadable PNG data");
    png_longjmp(png, 1);
}

void PngStreamDecoder::onWarning(png_structp /*png*/, png_const_charp /*message*/)
{
    // Warnings (an odd colour profile, a stray chunk) leave a usable picture;
    // the image loader used for other pictures does not report them either.
}

} // namespace pe
