// honorledger-cli scan: the new chat log scan of the chat log directory, as
// the main window's scan button runs it. On a terminal a progress line is
// shown on standard error while it works (never when standard error is a
// pipe or a file); standard output holds the pane alone.
#include "commands/Commands.h"

#include "CliSession.h"

#include "chatlog/ChatImport.h"
#include "chatlog/ChatLogScan.h"
#include "platform/CommandLine.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace hl::cli {

namespace {

// The progress line on a terminal: rewritten in place at most ten times a
// second, and erased when the scan ends, normally or by an error.
class TerminalProgress {
public:
    TerminalProgress() : enabled_(::isatty(STDERR_FILENO) == 1)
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
        std::snprintf(line, sizeof line, "Scanning chat logs: %zu/%zu files, %.1f/%.1f MiB", p.filesDone,
                      p.filesTotal, static_cast<double>(p.bytesDone) / mib, static_cast<double>(p.bytesTotal) / mib);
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
    bool escapes_ = false;
    size_t shownLength_ = 0;
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastShown_;
};

} // namespace

void AddScanCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand(
        "scan", "Import every chat log file of the chat log directory that is new since the previous scan");
    cmd->callback([&session, &status] {
        status = session.Run([&] {
            ChatImport import(session.data, session.pane, session.chooser, session.directories);
            import.SetLockWaitNotice(&session.lockWaitNotice);
            ChatLogScan scan(import, session.pane, session.settings, session.directories);
            TerminalProgress progress;
            scan.ScanNewChatLogs(progress.Callback());
        });
    });
}

} // namespace hl::cli
