// Gzip streams (RFC 1952) through zlib, as the web tracker writes and reads
// its exports: decompression stops at a limit, so a small file that would
// grow without end (a gzip bomb) is refused before it fills the memory.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace hl {

// Whether `bytes` begin with the gzip magic 1f 8b.
bool StartsWithGzipMagic(std::string_view bytes);

// The most that a gzip stream may decompress to: 64 MB.
inline constexpr size_t GzipLimit = size_t(64) * 1024 * 1024;

// The decompressed bytes of the gzip stream `bytes` (members one after the
// other are read as one stream). Throws EngineError with the reason, in words
// that follow "it" ("its gzip stream is cut short"), when the stream is broken
// or cut short, or when it would decompress past `limit` bytes.
std::string Gunzip(std::string_view bytes, size_t limit = GzipLimit);

// How far a gzip file may unpack: to at most GzipRatio times the packed bytes
// read so far, or GzipFloor bytes when that is more. Real exports and chat
// logs pack about tenfold; a bomb packs a thousandfold and is refused once
// it passes 16 MB (a fraction of a second), while a real export of any size
// (1 GB of JSON and more) comes in.
inline constexpr size_t GzipRatio = 50;
inline constexpr size_t GzipFloor = size_t(16) * 1024 * 1024;

// Unpacks the gzip stream that `packed` holds, piece by piece as it is
// read, so that neither the packed nor the unpacked bytes are ever held
// whole. Members one after the other are read as one stream. Read throws
// EngineError with the reason, in words that follow "it" ("its gzip stream
// is cut short", "it decompresses to more than 50 times its size"), when the
// stream is broken, cut short, followed by bytes that are no gzip stream, or
// would unpack past the ratio above.
class GunzipReader {
public:
    explicit GunzipReader(std::istream& packed);
    ~GunzipReader();
    GunzipReader(const GunzipReader&) = delete;
    GunzipReader& operator=(const GunzipReader&) = delete;

    // Fills `out` with up to `size` unpacked bytes; returns how many, 0 only
    // at the end of the stream.
    size_t Read(char* out, size_t size);

    // The unpacked and packed bytes so far.
    size_t Unpacked() const { return unpacked_; }
    size_t Packed() const { return packed_; }

private:
    bool FillInput();

    struct Stream;
    std::unique_ptr<Stream> stream_;
    std::istream& in_;
    std::unique_ptr<char[]> input_;
    size_t unpacked_ = 0;
    size_t packed_ = 0;
    bool inputEnded_ = false;
    bool ended_ = false;
};

// `bytes` as one gzip member, compressed for speed (the exports' JSON is
// so repetitive that the fastest level already shrinks it tenfold).
std::string Gzip(std::string_view bytes);

} // namespace hl
