#pragma once

#include "engine/base/Ref.h"
#include "engine/render/PreparedPixels.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pe {

class PngStreamDecoder;
class Texture;

// The reading of one image file into a texture, done a slice at a time so
// that no frame carries all of it: a PNG with prepared pixels beside it (a
// built sprite sheet, PreparedPixels) is copied from them a large band per
// slice, on the software renderer straight into the device texture; any other PNG is inflated a band of rows per slice,
// then its transparent pixels are bled a larger band per slice. The finished texture is filed in the texture cache.
// Slices are measured in pixels of work, not in time, so a load takes the same number of slices on every machine. Any
// other image format is read whole in one slice.
class TextureLoad {
public:
    // Pixels a slice inflates (about 1.5 ms on a desktop processor of 2024),
    // and pixels whose transparency a slice bleeds (about as long).
    static constexpr long kDecodePixelsPerSlice = 128L * 1024;
    static constexpr long kBleedPixelsPerSlice = 384L * 1024;
    // Prepared pixels a slice copies (about 1 ms).
    static constexpr long kPreparedPixelsPerSlice = 1024L * 1024;

    // A load of the image file at `path` (resolved through the file
    // utilities). A texture the cache already holds for it makes a load
    // that is finished at once.
    explicit TextureLoad(const std::string& path);
    ~TextureLoad();
    TextureLoad(const TextureLoad&) = delete;
    TextureLoad& operator=(const TextureLoad&) = delete;

    // Does the next slice of work; true once the load has finished, with a
    // texture or with a failure (logged once, naming the file).
    bool advance();
    // Does all the work left; true when there is a texture.
    [[nodiscard]] bool finish();

    bool isFinished() const { return m_stage == Stage::Finished; }
    // The texture once finished, held by this load; null before, or when
    // the file could not be read.
    Texture* getTexture() const { return m_texture.get(); }
    const std::string& getPath() const { return m_path; }

private:
    enum class Stage {
        Start,
        Prepared,
        Decode,
        Bleed,
        Finished
    };

    void start();
    void preparedSlice();
    void decodeSlice();
    void bleedSlice();
    void fail(const std::string& why);

    std::string m_name;
    // The full path the texture cache files the picture under.
    std::string m_path;
    Stage m_stage = Stage::Start;
    std::unique_ptr<PngStreamDecoder> m_decoder;
    std::optional<PreparedPixels> m_prepared;
    // The texture prepared pixels are decoded straight into, where the
    // renderer allows (Texture::createInDeviceMemory); null otherwise.
    RefPtr<Texture> m_inDevice;
    // The decoded picture (RGBA) while its rows are bled.
    std::unique_ptr<std::uint8_t[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_bledRows = 0;
    RefPtr<Texture> m_texture;
};

} // namespace pe
