/*
 * Reads a file as a stream of bytes, unpacking it on the way when it starts with the gzip
 * signature. ReadOn draws from the file or the unpacker; Head keeps the first bytes, and Read
 * serves those before it draws on, so looking at the head loses nothing. ContentHead and
 * UnpackGzipFile are built on this.
 */
#include "tracker/FileContent.h"

#include "host/RefusedFile.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace hl {

FileContent::FileContent(const std::string& path)
{
    if (!RegularFileExists(path))
        throw EngineError("Unable to open file " + QuotedPath(path));
    in_.open(ToFsPath(path));
    if (!in_)
        throw EngineError("Unable to open file " + QuotedPath(path));
    char magic[2] = {};
    in_.read(magic, 2);
    const bool gzipped = in_.gcount() == 2 && static_cast<unsigned char>(magic[0]) == 0x1f
                         && static_cast<unsigned char>(magic[1]) == 0x8b;
    // A file shorter than two bytes has set the end and fail flags, and seekg would fail while
    // they stand.
    in_.clear();
    in_.seekg(0, std::ios::beg);
    if (!in_)
        throw EngineError("Unable to open file " + QuotedPath(path));
    if (gzipped)
        gunzip_ = std::make_unique<GunzipReader>(in_);
}

size_t FileContent::ReadOn(char* out, size_t size)
{
    if (gunzip_)
        return gunzip_->Read(out, size);
    in_.read(out, static_cast<std::streamsize>(size));
    const auto got = static_cast<size_t>(in_.gcount());
    // A short read at the end of the file is normal; only a real I/O error throws.
    if (got < size && in_.bad())
        throw EngineError("it cannot be read to its end");
    return got;
}

const std::string& FileContent::Head(size_t size)
{
    // Only the first call reads; later ones return the same bytes, whatever size they ask for.
    if (!headRead_) {
        headRead_ = true;
        head_.resize(size);
        size_t filled = 0;
        while (filled < size) {
            const size_t got = ReadOn(head_.data() + filled, size - filled);
            if (got == 0)
                break;
            filled += got;
        }
        head_.resize(filled);
    }
    return head_;
}

size_t FileContent::Read(char* out, size_t size)
{
    if (headServed_ < head_.size()) {
        // May give less than asked: with 10 head bytes left, a request for 100 gets 10, and the
        // next call reads on. Callers must loop until 0.
        const size_t take = std::min(size, head_.size() - headServed_);
        std::copy_n(head_.data() + headServed_, take, out);
        headServed_ += take;
        return take;
    }
    return ReadOn(out, size);
}

std::string ContentHead(const std::string& path, bool* gzipped, size_t size)
{
    if (gzipped)
        *gzipped = false;
    try {
        FileContent content(path);
        // Set before the head is read, so the answer stands even if that reading fails.
        if (gzipped)
            *gzipped = content.Gzipped();
        return content.Head(size);
    } catch (const std::exception&) {
        return {};
    }
}

void UnpackGzipFile(const std::string& packed, const std::string& unpacked)
{
    std::vector<char> buffer(256 * 1024);
    try {
        // Once through to know the stream is whole: nothing is written for
        // a broken or bombing file.
        {
            FileContent content(packed);
            while (content.Read(buffer.data(), buffer.size()) > 0) {
            }
        }
        FileContent content(packed);
        std::ofstream out(ToFsPath(unpacked), std::ios::binary | std::ios::trunc);
        if (!out)
            throw EngineError("Unable to create file " + QuotedPath(unpacked));
        for (;;) {
            const size_t got = content.Read(buffer.data(), buffer.size());
            if (got == 0)
                break;
            out.write(buffer.data(), static_cast<std::streamsize>(got));
        }
        out.close();
        // One check is enough: a failed write leaves its error flag set, and close reports a
        // failed flush the same way.
        if (!out)
            throw EngineError("Unable to create file " + QuotedPath(unpacked));
    } catch (const EngineError& e) {
        const std::string reason = e.what();
        // Errors that already name their file pass unchanged. Others, such as "it cannot be read
        // to its end", are only a reason and get the packed file's name in front.
        if (reason.starts_with("Unable to "))
            throw;
        throw RefusedFile(QuotedPath(packed) + " cannot be unpacked: " + reason + ".");
    }
}

} // namespace hl
