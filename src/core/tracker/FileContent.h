// The content of a file the player chose, read piece by piece: the bytes of
// the file as they are, or, when the file begins with the gzip magic, the
// bytes it unpacks to (Badger unpacks any file before it looks at it, and so
// does the import). Neither the packed nor the unpacked bytes are held whole.
#pragma once

#include "platform/InputFile.h"
#include "tracker/Gzip.h"

#include <memory>
#include <optional>
#include <string>

namespace hl {

class FileContent {
public:
    // Opens `path`. Throws EngineError "Unable to open file \"PATH\"" when it
    // cannot be read or is no regular file.
    explicit FileContent(const std::string& path);

    // Whether the file is a gzip stream.
    bool Gzipped() const { return gunzip_ != nullptr; }

    // Fills `out` with up to `size` bytes of the content; 0 only at its end.
    // A broken gzip stream throws EngineError with the reason in words that
    // follow "it" (see GunzipReader); a read that fails, "it cannot be read
    // to its end".
    size_t Read(char* out, size_t size);

    // The first bytes of the content (up to `size`, fewer for a shorter
    // one), read ahead: Read gives them again.
    const std::string& Head(size_t size = 4096);

private:
    size_t ReadOn(char* out, size_t size);

    platform::InputFile in_;
    std::unique_ptr<GunzipReader> gunzip_;
    std::string head_;
    size_t headServed_ = 0;
    bool headRead_ = false;
};

// The first bytes of the file at `path`, unpacked when it is gzipped; empty
// when it cannot be read or its gzip stream is broken at once. `gzipped`
// tells whether it was.
std::string ContentHead(const std::string& path, bool* gzipped = nullptr, size_t size = 4096);

// Unpacks the gzip file `packed` into a new file `unpacked` (made here, in a
// scratch folder of the caller's), after reading the whole stream once to
// know that it is whole and within the bomb limit, so that a broken or
// bombing file writes nothing. Throws EngineError of one line ("\"PATH\"
// cannot be unpacked: its gzip stream is cut short.").
void UnpackGzipFile(const std::string& packed, const std::string& unpacked);

} // namespace hl
