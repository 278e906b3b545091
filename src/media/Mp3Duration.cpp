/*
 * Measures MP3 audio by handing libmpg123 a reader over bytes in memory, scanning the stream and
 * dividing its sample count by the rate. The file variant loads the whole file first and then
 * takes the same path. Each failing step ends in an empty result, not an exception or a zero
 * length.
 */
#include "media/Mp3Duration.h"

#include <mpg123.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace tally::media {
namespace {

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

// Returns fewer bytes near the end and 0 at the end, which the library takes as end of file.
mpg123_ssize_t readMemory(void* handle, void* buffer, size_t count) {
    auto* r = static_cast<MemoryReader*>(handle);
    const std::size_t n = std::min(count, r->size - r->at);
    std::memcpy(buffer, r->data + r->at, n);
    r->at += n;
    return mpg123_ssize_t(n);
}

// Offsets from the start keep base 0. The position just past the last byte is allowed; anything
// beyond it is refused and leaves `at` unchanged.
off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(handle);
    off_t base = 0;
    if (whence == SEEK_CUR) base = off_t(r->at);
    if (whence == SEEK_END) base = off_t(r->size);
    const off_t to = base + offset;
    if (to < 0 || to > off_t(r->size)) return -1;
    r->at = std::size_t(to);
    return to;
}

struct HandleDelete {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

}  // namespace

std::optional<double> mp3DurationMs(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0) return std::nullopt;
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDelete> h(mpg123_new(nullptr, &err));
    if (!h || err != MPG123_OK) return std::nullopt;
    // Gapless: the encoder's delay and padding are not part of the sound.
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // The library keeps a pointer to this reader, so it must stay in place through the scan. No
    // cleanup callback is given, so closing the handle leaves it alone.
    MemoryReader reader{data, size};
    if (mpg123_replace_reader_handle(h.get(), readMemory, seekMemory, nullptr) != MPG123_OK)
        return std::nullopt;
    if (mpg123_open_handle(h.get(), &reader) != MPG123_OK) return std::nullopt;
    long rate = 0;
    int channels = 0, encoding = 0;
    // The first frame has to be decoded as far as its format before the rate is known.
    if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0) return std::nullopt;
    // Without a full scan the length may be only an estimate.
    if (mpg123_scan(h.get()) != MPG123_OK) return std::nullopt;
    const off_t samples = mpg123_length(h.get());
    if (samples <= 0) return std::nullopt;
    // The count is per channel, so stereo needs no halving: 441000 samples at 44100 Hz give 10000
    // ms.
    return double(samples) * 1000.0 / double(rate);
}

std::optional<double> mp3DurationMs(const std::vector<std::uint8_t>& bytes) {
    return mp3DurationMs(bytes.data(), bytes.size());
}

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    // The error code overload reports a missing path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end does not set the bad bit, so this catches real read errors. An empty file
    // yields an empty vector, which the duration code turns down.
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<double> mp3FileDurationMs(const std::filesystem::path& path) {
    const auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return mp3DurationMs(*bytes);
}

}  // namespace tally::media
