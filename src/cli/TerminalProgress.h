// The progress line of a long command on a terminal (the scan, the fill of
// the journal, a Badger import): "LABEL: 3/10 files, 1.2/4.0 MiB" (or
// "LABEL: 300/1000 characters" when no bytes are counted) on standard error,
// never when standard error is a pipe or a file.
#pragma once

#include "import/ChatLogScan.h"
#include "platform/CommandLine.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

namespace hl::cli {

// The progress line on a terminal: rewritten in place at most ten times a
// second, and erased when the command ends, normally or by an error.
class TerminalProgress {
public:
    explicit TerminalProgress(std::string label, std::string unit = "files")
        : enabled_(::isatty(STDERR_FILENO) == 1), label_(std::move(label)), unit_(std::move(unit))
    {
        escapes_ = enabled_ && platform::StandardErrorTakesEscapes();
    }
    ~TerminalProgress()
    {
        if (shown_) {
            Rewrite("");
            std::fflush(stderr);
        }
    }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    ScanProgressCallback Callback()
    {
        if (!enabled_)
            return {};
        return [this](const ScanProgress& p) { Show(p); };
    }

    // Takes the line away (before other text is printed); the next update
    // shows it again.
    void Erase()
    {
        if (shown_) {
            Rewrite("");
            std::fflush(stderr);
            shown_ = false;
        }
    }

private:
    void Show(const ScanProgress& p)
    {
        const auto now = std::chrono::steady_clock::now();
        const bool last = p.filesDone == p.filesTotal;
        if (shown_ && !last && now - lastShown_ < std::chrono::milliseconds(100))
            return;
        lastShown_ = now;
        shown_ = true;
        const double mib = 1024.0 * 1024.0;
        char line[160];
        if (p.bytesTotal == 0)
            std::snprintf(line, sizeof line, "%s: %zu/%zu %s", label_.c_str(), p.filesDone, p.filesTotal,
                          unit_.c_str());
        else
            std::snprintf(line, sizeof line, "%s: %zu/%zu %s, %.1f/%.1f MiB", label_.c_str(), p.filesDone,
                          p.filesTotal, unit_.c_str(), static_cast<double>(p.bytesDone) / mib,
                          static_cast<double>(p.bytesTotal) / mib);
        Rewrite(line);
        std::fflush(stderr);
    }

    // Writes `text` over the line shown before: erased with an escape code,
    // or, where the console knows none, overwritten with spaces.
    void Rewrite(const std::string& text)
    {
        if (escapes_) {
            std::fprintf(stderr, "\r\033[K%s", text.c_str());
        } else {
            const size_t pad = shownLength_ > text.size() ? shownLength_ - text.size() : 0;
            std::fprintf(stderr, "\r%s%s", text.c_str(), std::string(pad, ' ').c_str());
            if (text.empty())
                std::fputc('\r', stderr);
        }
        shownLength_ = text.size();
    }

    bool enabled_;
    std::string label_;
    std::string unit_;
    bool escapes_ = false;
    size_t shownLength_ = 0;
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastShown_;
};


} // namespace hl::cli
