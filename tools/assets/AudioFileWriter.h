#pragma once

#include <string>
#include <vector>

namespace assets {

// Writes mono samples (-1..1) at a sample rate: 16-bit PCM WAV for effects
// (no decoding at play time), Ogg Vorbis through libvorbis for music. Both
// go to a temporary file renamed into place; the same samples give the same
// bytes (the Ogg stream's serial number is fixed).
class AudioFileWriter {
public:
    static bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);
    // quality: libvorbis VBR quality, -0.1 .. 1.0.
    static bool writeOgg(const std::string& path, const std::vector<float>& samples, int sampleRate,
                         float quality = 0.4f);
};

} // namespace assets
