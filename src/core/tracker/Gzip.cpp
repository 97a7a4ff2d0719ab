/*
 * Unpacks and packs gzip data with zlib, either whole in memory or piece by piece from a stream.
 * Both unpackers run much the same loop: feed input when zlib has none left, inflate, check the
 * size bound, then act on zlib's result. When a member ends, they look at what follows: nothing
 * ends the content, the gzip magic resets zlib for another member, and other bytes are refused.
 * The streaming reader keeps zlib's state, its input buffer and its byte counts between calls, so
 * each call resumes where the last one stopped.
 */
#include "tracker/Gzip.h"

#include "host/EngineError.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace hl {

namespace {

// zlib counts in unsigned int; larger inputs are fed in pieces.
constexpr size_t Piece = UINT_MAX / 2;

// Owns zlib's inflate state, so that a throw in the middle of a stream frees it too. It cannot be
// copied, because zlib's state points back to the z_stream it was set up with.
class Inflater {
public:
    Inflater()
    {
        // Adding 16 to the window bits makes zlib accept only the gzip wrapper, and check its
        // header and trailing checksum itself.
        if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK)
            throw EngineError("Unable to start decompressing a gzip stream");
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    z_stream* operator->() { return &stream_; }
    z_stream& get() { return stream_; }

private:
    z_stream stream_{};
};

} // namespace

bool StartsWithGzipMagic(std::string_view bytes)
{
    // Without the casts 0x8b would read as -117 where char is signed, and never equal 139.
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f
           && static_cast<unsigned char>(bytes[1]) == 0x8b;
}

std::string Gunzip(std::string_view bytes, size_t limit)
{
    if (!StartsWithGzipMagic(bytes))
        throw EngineError("it does not begin as a gzip stream");
    Inflater inflater;
    std::string out;
    size_t consumed = 0;   // input bytes handed to zlib so far
    unsigned char buffer[64 * 1024];
    for (;;) {
        if (inflater->avail_in == 0 && consumed < bytes.size()) {
            const size_t take = std::min(Piece, bytes.size() - consumed);
            inflater->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + consumed));
            inflater->avail_in = static_cast<uInt>(take);
            consumed += take;
        }
        inflater->next_out = buffer;
        inflater->avail_out = sizeof buffer;
        const int result = inflate(&inflater.get(), Z_NO_FLUSH);
        const size_t produced = sizeof buffer - inflater->avail_out;
        // Checked before the append, so out never holds more than limit bytes, summed over the
        // members; exactly limit bytes still pass.
        if (out.size() + produced > limit)
            throw EngineError("it decompresses to more than " + std::to_string(limit / (1024 * 1024)) + " MB");
        out.append(reinterpret_cast<const char*>(buffer), produced);
        if (result == Z_STREAM_END) {
            // What zlib has not used plus what it was not given yet: with 100 bytes handed over in
            // one piece and 30 left in avail_in, rest is 30 and the tail starts at byte 70.
            const size_t rest = inflater->avail_in + (bytes.size() - consumed);
            if (rest == 0)
                return out;
            // Another member may follow; anything else is no gzip data.
            const std::string_view tail = bytes.substr(bytes.size() - rest);
            if (!StartsWithGzipMagic(tail))
                throw EngineError("bytes that are no gzip stream follow its gzip stream");
            // The reset leaves next_in and avail_in alone, so the next turn goes on with the
            // following member's header.
            if (inflateReset(&inflater.get()) != Z_OK)
                throw EngineError("its gzip stream is broken");
            continue;
        }
        if (result == Z_BUF_ERROR || (result == Z_OK && produced == 0 && inflater->avail_in == 0)) {
            if (inflater->avail_in == 0 && consumed == bytes.size())
                throw EngineError("its gzip stream is cut short");
            if (result == Z_BUF_ERROR)
                throw EngineError("its gzip stream is broken");
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw EngineError("its gzip stream is broken");
    }
}

namespace {
constexpr size_t InputPiece = 64 * 1024;
}

struct GunzipReader::Stream {
    Inflater inflater;
};

GunzipReader::GunzipReader(std::istream& packed)
    : stream_(std::make_unique<Stream>()), in_(packed), input_(std::make_unique<char[]>(InputPiece))
{
}

GunzipReader::~GunzipReader() = default;

bool GunzipReader::FillInput()
{
    if (inputEnded_)
        return false;
    in_.read(input_.get(), InputPiece);
    const auto got = static_cast<size_t>(in_.gcount());
    // A short read means the end or a failure; bad() tells them apart, as reaching the end also
    // sets failbit.
    if (got < InputPiece) {
        if (in_.bad())
            throw EngineError("it cannot be read to its end");
        inputEnded_ = true;
    }
    if (got == 0)
        return false;
    z_stream& z = stream_->inflater.get();
    z.next_in = reinterpret_cast<Bytef*>(input_.get());
    z.avail_in = static_cast<uInt>(got);
    packed_ += got;
    return true;
}

size_t GunzipReader::Read(char* out, size_t size)
{
    z_stream& z = stream_->inflater.get();
    if (ended_ || size == 0)
        return 0;
    if (packed_ == 0) {
        // The first bytes must be the gzip magic.
        if (!FillInput() || z.avail_in < 2 || static_cast<unsigned char>(input_[0]) != 0x1f
            || static_cast<unsigned char>(input_[1]) != 0x8b)
            throw EngineError("it does not begin as a gzip stream");
    }
    size = std::min<size_t>(size, UINT_MAX / 2);
    for (;;) {
        // At the end of the input this adds nothing, and inflate still runs, to hand out any
        // output zlib holds back.
        if (z.avail_in == 0)
            FillInput();
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = static_cast<uInt>(size);
        const int result = inflate(&z, Z_NO_FLUSH);
        const size_t produced = size - z.avail_out;
        unpacked_ += produced;
        // The ratio to what zlib has taken in so far: a bomb is refused
        // after a few megabytes, whatever its whole size.
        const size_t taken = packed_ - z.avail_in;
        // Just past the floor, 16777217 unpacked bytes / 50 gives 335544, so a stream that took
        // fewer packed bytes than that is refused. Input that zlib has not used yet is left out of
        // taken, as it would make the ratio look smaller.
        if (unpacked_ > GzipFloor && unpacked_ / GzipRatio > taken)
            throw EngineError("it decompresses to more than " + std::to_string(GzipRatio) + " times its size");
        if (result == Z_STREAM_END) {
            if (z.avail_in == 0)
                FillInput();
            if (z.avail_in == 0) {
                ended_ = true;
                return produced;
            }
            // Another member may follow; anything else is no gzip data.
            if (z.avail_in < 2 && !inputEnded_) {
                // Make sure both magic bytes are at hand.
                const char first = static_cast<char>(*z.next_in);
                // The one byte left is saved before the buffer is refilled behind it; packed_ has
                // counted it already, so only got is added.
                input_[0] = first;
                in_.read(input_.get() + 1, InputPiece - 1);
                const auto got = static_cast<size_t>(in_.gcount());
                if (got < InputPiece - 1)
                    inputEnded_ = true;
                packed_ += got;
                z.next_in = reinterpret_cast<Bytef*>(input_.get());
                z.avail_in = static_cast<uInt>(got + 1);
            }
            if (z.avail_in < 2 || z.next_in[0] != 0x1f || z.next_in[1] != 0x8b)
                throw EngineError("bytes that are no gzip stream follow its gzip stream");
            if (inflateReset(&z) != Z_OK)
                throw EngineError("its gzip stream is broken");
            // Returning 0 would tell the caller that the content has ended, so an empty member
            // goes straight on to the next.
            if (produced > 0)
                return produced;
            continue;
        }
        if (result == Z_OK || result == Z_BUF_ERROR) {
            if (produced > 0)
                return produced;
            if (z.avail_in == 0 && inputEnded_)
                throw EngineError("its gzip stream is cut short");
            if (result == Z_BUF_ERROR && z.avail_in != 0)
                throw EngineError("its gzip stream is broken");
            continue;
        }
        throw EngineError("its gzip stream is broken");
    }
}

std::string Gzip(std::string_view bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EngineError("Unable to start compressing a gzip stream");
    std::string out;
    size_t consumed = 0;
    unsigned char buffer[64 * 1024];
    int result = Z_OK;
    do {
        if (stream.avail_in == 0 && consumed < bytes.size()) {
            const size_t take = std::min(Piece, bytes.size() - consumed);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + consumed));
            stream.avail_in = static_cast<uInt>(take);
            consumed += take;
        }
        // Z_FINISH goes with the last piece and stays until Z_STREAM_END, however many buffers the
        // output takes. Empty bytes start with it and still give a valid empty member.
        const int flush = consumed == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        result = deflate(&stream, flush);
        out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream.avail_out);
    } while (result != Z_STREAM_END && result != Z_STREAM_ERROR);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw EngineError("Unable to compress a gzip stream");
    return out;
}

} // namespace hl
