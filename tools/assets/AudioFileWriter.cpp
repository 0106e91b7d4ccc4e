/*
 * Encodes mono float samples into a complete WAV or Ogg Vorbis file held in a string, then stores
 * it through one shared write-and-rename step. The WAV header is put together by hand. For Ogg,
 * samples are fed to libvorbis in small blocks, and after each block the encoder is drained from
 * analysis blocks to packets to pages, until the page marked as the last one appears.
 */
#include "AudioFileWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace assets {

namespace {

// Any fixed number: a random serial would make every build's file differ.
constexpr int kOggSerial = 0x50454C4D;
constexpr int kEncodeBlock = 1024;

// Writes the low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool writeAtomically(const std::string& path, const std::string& bytes)
{
    // Lies beside the target, so the rename stays within one folder. When the write is seen to
    // fail, the function returns before the rename and the file at `path` keeps its content.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

void appendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

} // namespace

bool AudioFileWriter::writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header: 1000 samples give 2000
    // data bytes, a size of 2036 and a file of 2044.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // one 16-bit channel and must change together.
    put32(out, static_cast<std::uint32_t>(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    // Clamping makes loud samples clip where the 16-bit cast would wrap. 1 maps to 32767, -1 to
    // -32767 and 0.5 to 16384.
    for (float s : samples)
        put16(out, static_cast<std::uint16_t>(
                       static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return writeAtomically(path, out);
}

bool AudioFileWriter::writeOgg(const std::string& path, const std::vector<float>& samples, int sampleRate,
                               float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // On refusal only `info` has been set up, so it is the only thing to clear.
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    // Each state builds on the one before, info to dsp to block, and the clearing at the end runs
    // the other way.
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kOggSerial);

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the three header packets out even if the page is not full, so that audio
    // starts on a fresh page as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    std::size_t position = 0;
    bool ended = false, allWritten = false;
    while (!ended) {
        // 2500 samples go in as 1024, 1024 and 452; the next pass gets 0 and signals the end.
        const std::size_t n = std::min<std::size_t>(kEncodeBlock, samples.size() - position);
        if (n == 0) {
            if (allWritten)
                break;                      // the encoder gave no last page; the file would be cut short
            vorbis_analysis_wrote(&dsp, 0); // end of stream
            allWritten = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(samples.begin() + static_cast<std::ptrdiff_t>(position),
                      samples.begin() + static_cast<std::ptrdiff_t>(position + n), buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            position += n;
        }
        // One input block can yield no analysis block or several, so the encoder is emptied before
        // more samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    // Sets a flag without leaving the loops, so whatever is still queued is
                    // drained first.
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    const bool complete = ended;
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // The encoder states are cleared on either outcome; without a last page the && skips the write
    // and a file already at `path` stays.
    return complete && writeAtomically(path, out);
}

} // namespace assets
