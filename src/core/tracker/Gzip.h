// Gzip streams (RFC 1952) through zlib, as the web tracker writes and reads
// its exports: decompression stops at a limit, so a small file that would
// grow without end (a gzip bomb) is refused before it fills the memory.
#pragma once

#include <cstddef>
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

// `bytes` as one gzip member, compressed for speed (the exports' JSON is
// so repetitive that the fastest level already shrinks it tenfold).
std::string Gzip(std::string_view bytes);

} // namespace hl
