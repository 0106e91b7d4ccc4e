/*
 * Takes one image file through a chain of stages, a slice per advance(), until its texture is in
 * the texture cache. start() chooses the route: a cached, missing or non-PNG file ends the load
 * there, prepared pixels are copied where they exist, and any other PNG is decoded and then bled.
 * Trouble with prepared pixels leads back to decoding the PNG, while trouble in decoding ends the
 * load through fail(). Unfinished pixels stay with the load and are filed only when complete.
 */
#include "engine/render/TextureLoad.h"

#include "engine/base/Log.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/PngStreamDecoder.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TransparentBleed.h"

#include <algorithm>

namespace pe {

namespace {

// Turns a pixel budget into whole rows, at least one so that each slice moves on: 128 * 1024
// pixels at width 2048 make 64 rows.
int rowsFor(long pixels, int width)
{
    return static_cast<int>(std::max(1L, pixels / std::max(1, width)));
}

} // namespace

TextureLoad::TextureLoad(const std::string& path) : m_name(path), m_path(TextureCache::keyFor(path))
{
}

// Defined here because deleting through the unique_ptr needs PngStreamDecoder as a complete type,
// which the header only declares.
TextureLoad::~TextureLoad() = default;

bool TextureLoad::advance()
{
    switch (m_stage) {
    case Stage::Start:
        start();
        break;
    case Stage::Prepared:
        preparedSlice();
        break;
    case Stage::Decode:
        decodeSlice();
        break;
    case Stage::Bleed:
        bleedSlice();
        break;
    case Stage::Finished:
        break;
    }
    return isFinished();
}

bool TextureLoad::finish()
{
    while (!advance()) {
    }
    return m_texture != nullptr;
}

void TextureLoad::start()
{
    if (m_path.empty()) {
        fail("no such file");
        return;
    }
    // Looked up at the first slice, not on construction, since another load may have filed the
    // picture in between.
    if (Texture* cached = TextureCache::getInstance().getTextureForKey(m_path)) {
        m_texture = cached;
        m_stage = Stage::Finished;
        return;
    }
    if (!ImageHeader::isPng(m_path)) {
        // Only PNG is read in slices; the cache reads anything else whole.
        m_texture = TextureCache::getInstance().addImage(m_path);
        m_stage = Stage::Finished;
        return;
    }
    if (!ImageHeader::admits(m_path)) {
        // The header check has said what is wrong.
        m_stage = Stage::Finished;
        return;
    }
    m_prepared = PreparedPixels::openFor(m_path);
    if (m_prepared) {
        m_inDevice = Texture::createInDeviceMemory(m_prepared->width(), m_prepared->height(), m_path);
        if (m_inDevice)
            m_prepared->decodeInto(m_inDevice->deviceRows());
        m_stage = Stage::Prepared;
        preparedSlice();
        return;
    }
    m_decoder = std::make_unique<PngStreamDecoder>(m_path);
    m_stage = Stage::Decode;
    decodeSlice();
}

void TextureLoad::preparedSlice()
{
    if (m_inDevice && !m_inDevice->deviceRows()) {
        // The renderer went, and the texture's memory with it: read again,
        // into memory of the load's own.
        m_inDevice = nullptr;
        // A new reader starts at the first row again, as the rows already copied are lost.
        m_prepared = PreparedPixels::openFor(m_path);
        if (!m_prepared) {
            m_decoder = std::make_unique<PngStreamDecoder>(m_path);
            m_stage = Stage::Decode;
            return;
        }
    }
    if (!m_prepared->decodeSome(kPreparedPixelsPerSlice)) {
        pe::log("TextureLoad: %s is damaged (%s); reading %s instead", PreparedPixels::companionOf(m_path).c_str(),
                m_prepared->error().c_str(), m_path.c_str());
        m_prepared.reset();
        m_inDevice = nullptr;
        m_decoder = std::make_unique<PngStreamDecoder>(m_path);
        m_stage = Stage::Decode;
        return;
    }
    if (!m_prepared->isComplete())
        return;
    Texture* texture = m_inDevice.get();
    if (texture)
        texture->finishDeviceRows();
    else
        texture = Texture::createWithPreparedPixels(m_prepared->takePixels(), m_prepared->width(), m_prepared->height(),
                                                    m_path);
    m_prepared.reset();
    // A texture of this file read meanwhile (drawn from already) stays the one.
    m_texture = texture ? TextureCache::getInstance().addTexture(texture) : nullptr;
    // Let go only after m_texture has its reference: until then this one keeps the texture alive
    // between slices.
    m_inDevice = nullptr;
    m_stage = Stage::Finished;
}

void TextureLoad::decodeSlice()
{
    // Until the decoder knows the width, the widest picture allowed is assumed, which keeps the
    // first slice small.
    const int width = m_decoder->width() > 0 ? m_decoder->width() : ImageHeader::kMaxSide;
    if (!m_decoder->decodeRows(rowsFor(kDecodePixelsPerSlice, width))) {
        fail(m_decoder->error());
        return;
    }
    if (!m_decoder->isComplete())
        return;
    m_width = m_decoder->width();
    m_height = m_decoder->height();
    m_pixels = m_decoder->takePixels();
    m_decoder.reset();
    m_stage = Stage::Bleed;
}

void TextureLoad::bleedSlice()
{
    // At width 2048 a slice bleeds 192 rows, so 2048 rows take eleven slices, the last one clamped
    // to the 128 left.
    const int end = std::min(m_height, m_bledRows + rowsFor(kBleedPixelsPerSlice, m_width));
    bleedColourIntoTransparentPixels(m_pixels.get(), m_width, m_height, m_width * 4, m_bledRows, end);
    m_bledRows = end;
    if (m_bledRows < m_height)
        return;
    Texture* texture = Texture::createWithPreparedPixels(std::move(m_pixels), m_width, m_height, m_path);
    // A texture of this file read meanwhile (drawn from already) stays the one.
    m_texture = texture ? TextureCache::getInstance().addTexture(texture) : nullptr;
    m_stage = Stage::Finished;
}

void TextureLoad::fail(const std::string& why)
{
    // Logged before the resets, as the reason may be a string the decoder owns. The name as given
    // is used because m_path is empty for a file not found.
    pe::log("TextureLoad: cannot read image %s: %s", m_name.c_str(), why.c_str());
    m_decoder.reset();
    m_prepared.reset();
    m_inDevice = nullptr;
    m_stage = Stage::Finished;
}

} // namespace pe
