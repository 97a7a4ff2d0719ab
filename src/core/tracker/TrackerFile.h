// The character exports of the web tracker Badger, as its version 2.4.0
// writes and reads them:
// - version 2: JSON, plain or gzipped (told by the gzip magic, never by the
//   name), {"format": "badger-export", "type": "character", "payload": [...]},
//   each character an object with "name", optional "server", "origin",
//   "morality", "archetypeKey", "sex", and "badges" keyed by the content
//   package's badge key, {"owned": true} for an owned badge;
// - version 1: one line BADGER|homecoming|SERVER|NAME (URL-encoded)|||BASE64,
//   the base64 holding UTF-8 text whose code points are the bytes of a gzip
//   stream of one character's JSON object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace hl {

struct TrackerCharacter {
    std::string name;
    std::string server;
    std::string origin;         // "primal", "praetorian" or ""
    std::string morality;       // "hero", "vigilante", "villain", "rogue", "resistance", "loyalist" or ""
    std::string archetypeKey;   // "arachnos-soldier", ... or ""
    std::string sex;            // "M", "F" or ""
    // The badge keys marked {"owned": true}, in file order: views into the
    // keys of the file they were read from (TrackerFile::keys), each key
    // held once however many characters own it.
    std::vector<std::string_view> owned;
};

struct TrackerFile {
    std::vector<TrackerCharacter> characters;   // in file order, those with a name
    size_t withoutName = 0;                     // characters skipped for want of a name
    std::vector<size_t> namelessAt;             // their places in the file's list (1 for the first)
    // The text of the characters' owned keys.
    std::shared_ptr<const std::unordered_set<std::string>> keys;
};

// Whether the first bytes of a file's content (unpacked, when the file is
// gzipped) are those of a tracker export: "{" after white space or a UTF-8
// byte-order mark, or "BADGER|"; or "[": JSON that is no export, refused as
// such rather than taken for a chat log.
bool LooksLikeTrackerFile(std::string_view head);

// The export at `path`, read as a stream (unpacked as it is read when it is
// gzipped): neither the file nor its JSON is held whole. Throws EngineError
// "Unable to open file \"PATH\"" when it cannot be read, and one line saying
// what is wrong with it ("\"PATH\" is not a character export of Badger: its
// gzip stream is cut short.") when it is broken: JSON nesting deeper than 64
// levels, a gzip stream unpacking to more than GzipRatio times its size (see
// Gzip.h), a number of more than 4,096 characters. A string's bytes past the
// first 4,096 are passed over (no name or key is near that).
TrackerFile ReadTrackerFile(const std::string& path);

// Writes a version 2 file, JSON without gzip, character by character:
// `createdAt` as given ("2026-08-21T09:15:02.123Z"), each owned key as
// {"owned": true}, empty fields left out, no "key".
class TrackerExportWriter {
public:
    explicit TrackerExportWriter(const std::string& createdAt);

    // A character with the fields of `fields` (its `owned` is not read);
    // its owned keys follow with AddOwned.
    void StartCharacter(const TrackerCharacter& fields);
    void AddOwned(std::string_view key) { AddOwnedEntry(OwnedEntry(key)); }
    // The same with the entry of the key made once (OwnedEntry), for a key
    // that many characters own.
    static std::string OwnedEntry(std::string_view key);
    void AddOwnedEntry(std::string_view entry);
    void EndCharacter();

    // The text so far, for a guess of the whole size.
    size_t Size() const { return text_.size(); }
    void Reserve(size_t bytes) { text_.reserve(bytes); }

    // The whole file; the writer is done.
    std::string Finish();

private:
    std::string text_;
    bool firstCharacter_ = true;
    bool firstBadge_ = true;
};

// The present time in UTC as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string TrackerTimeNow();

} // namespace hl
