/*
 * Encodes an image as an 8-bit RGBA PNG: signature, header chunk, compressed data chunks, end
 * chunk. WritePng checks the image's size and owns the file, while PngStream borrows the file and
 * pushes one row at a time through zlib. A failed step returns false up to WritePng, which logs
 * it. A PngStream serves one Write, since its compressor is set up there and released only in the
 * destructor.
 */
#include "engine/render/screenshot.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Rows are compressed as they are read, so a screenshot costs a row and the compressor's state on top of
// the image, not copies of the whole frame.
class PngStream {
public:
    explicit PngStream(std::FILE* file) : file_(file) {}
    // Covers the early returns in Write too. The flag keeps deflateEnd away from a stream that
    // deflateInit never set up.
    ~PngStream() {
        if (deflating_) deflateEnd(&zlib_);
    }

    bool Write(const Image& image) {
        static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (std::fwrite(kSignature, 1, sizeof kSignature, file_) != sizeof kSignature) return false;
        std::array<uint8_t, 13> header{};
        PutBigEndian(&header[0], uint32_t(image.width));
        PutBigEndian(&header[4], uint32_t(image.height));
        header[8] = 8;  // bits per channel
        header[9] = 6;  // RGBA
        if (!Chunk("IHDR", header.data(), header.size())) return false;
        if (deflateInit(&zlib_, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
        deflating_ = true;
        const size_t row = size_t(image.width) * 4;
        std::vector<uint8_t> filtered(row + 1);  // filter type 0 (none), then the row
        // Image rows run bottom-up and PNG rows top-down, so the last row goes first: a 3-row
        // image is written as rows 2, 1, 0. The copy starts at index 1, leaving the filter byte 0.
        for (int y = image.height - 1; y >= 0; --y) {
            std::copy_n(&image.pixels[size_t(y) * row], row, filtered.begin() + 1);
            if (!Deflate(filtered.data(), filtered.size(), Z_NO_FLUSH)) return false;
        }
        // Finishing flushes what zlib still holds, so it has to come before the end chunk.
        return Deflate(nullptr, 0, Z_FINISH) && Chunk("IEND", nullptr, 0);
    }

private:
    // PNG integers are big-endian: a width of 1280 (0x500) becomes the bytes 0, 0, 5, 0.
    static void PutBigEndian(uint8_t* out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[i] = uint8_t(v >> (24 - 8 * i));
    }

    // Writes length, type, data and checksum. The checksum covers the type and data but not the
    // length.
    bool Chunk(const char* type, const uint8_t* data, size_t size) {
        uint8_t head[8];
        PutBigEndian(head, uint32_t(size));
        std::copy_n(type, 4, head + 4);
        uLong crc = crc32(0, head + 4, 4);
        // Given a null pointer, crc32 returns its initial value, which would lose the type's
        // checksum for the empty end chunk.
        if (size) crc = crc32(crc, data, uInt(size));
        uint8_t tail[4];
        PutBigEndian(tail, uint32_t(crc));
        return std::fwrite(head, 1, 8, file_) == 8 && (!size || std::fwrite(data, 1, size, file_) == size) &&
               std::fwrite(tail, 1, 4, file_) == 4;
    }

    // Feeds bytes to the compressor and writes each full output buffer as an image data chunk.
    bool Deflate(const uint8_t* data, size_t size, int flush) {
        zlib_.next_in = const_cast<Bytef*>(data);
        zlib_.avail_in = uInt(size);
        int status = Z_OK;
        // A full output buffer may mean more is waiting, so the loop runs until zlib leaves room;
        // when finishing, it runs until the stream's end is reported.
        do {
            zlib_.next_out = out_.data();
            zlib_.avail_out = uInt(out_.size());
            status = deflate(&zlib_, flush);
            // A buffer error is not fatal: it only means there was nothing left to do, as after
            // output that exactly filled the buffer.
            if (status == Z_STREAM_ERROR) return false;
            const size_t produced = out_.size() - zlib_.avail_out;
            if (produced && !Chunk("IDAT", out_.data(), produced)) return false;
        } while (zlib_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return true;
    }

    std::FILE* file_;
    // Zeroed allocator fields make zlib use its default allocation functions.
    z_stream zlib_{};
    bool deflating_ = false;
    std::array<uint8_t, 64 * 1024> out_{};
};

}  // namespace

bool WritePng(const std::string& path, const Image& image) {
    const size_t row = size_t(image.width) * 4;
    // Write indexes the pixels without checks and relies on this test. A 2x2 image must hold
    // exactly 16 bytes.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != row * size_t(image.height)) {
        log::Error("cannot write {}: the image is {}x{} with {} bytes", path, image.width, image.height,
                   image.pixels.size());
        return false;
    }
    File file(std::fopen(path.c_str(), "wb"), &std::fclose);
    bool written = file && PngStream(file.get()).Write(image);
    // Buffered bytes may reach the disk only on closing, so a full disk can first show here.
    // Releasing the pointer prevents a second close.
    if (file && std::fclose(file.release()) != 0) written = false;
    if (!written) {
        log::Error("cannot write the PNG file {}", path);
        return false;
    }
    return true;
}

}  // namespace engine
