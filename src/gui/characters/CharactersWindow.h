// The Characters window: every character with a badge list in the output
// directory as a sortable table (name, total, a column per badge type, last
// change), a filter on the names, and a "who needs" field that answers which
// characters still need a badge or a zone's badges. Not modal. Activating a
// character (double-click or Enter) loads its report in the main window. The
// window keeps its place, its size, its column order, its sort, its page and
// the line between table and pages in the settings file, in a section of its
// own. Below the table, a page per question: "Who
// needs" first, then "Route" (RoutePage.h) for the selected character, then
// "History" (HistoryPage.h) for the selected characters, then "Badges"
// (BadgesPage.h): every badge as the selected character stands with it,
// then "Character" (CharacterFactsPage.h): its morality, origin, sex
// and server.
// Errors (no badge database, a CSV export that fails) show in the "Who
// needs" answer pane; what "Export for Badger..." did shows in a line of its
// own below the buttons.
#pragma once

#include "roster/BadgeCatalog.h"
#include "roster/Roster.h"
#include "text/Csv.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QSplitter;
class QTabWidget;
class QTableView;

namespace hl {
class PlaceCatalog;
class BadgeDatabase;
class SettingsStore;
struct Directories;
}

namespace hl::gui {

class BadgesPage;
class CharacterFactsPage;
class HistoryPage;
class RoutePage;

// What the window says when it lists no character, for the output
// directory `outputDir`: none set, one that does not exist, or no list yet.
std::string EmptyRosterReason(const std::string& outputDir);

// An entry of the "who needs" completion list: the name and its kind.
QString CompletionText(const QString& name, bool zone);

// The section of the settings file that the window keeps its state in.
inline constexpr const char* CharactersSection = "Characters";

class CharactersWindow : public QWidget {
    Q_OBJECT
public:
    // `directories` gives the output directory at each refresh; `loadReport`
    // loads a list file's report in the main window.
    CharactersWindow(const Directories& directories, SettingsStore& settings,
                     std::function<void(const std::string& path)> loadReport, QWidget* parent = nullptr);
    ~CharactersWindow() override;

    QLineEdit* filterEdit;
    QTableView* table;
    // Over the table's first column, which stays in view while the others scroll.
    QTableView* frozenColumn = nullptr;
    // The pages below the table; the first is "Who needs".
    QTabWidget* pages;
    // Between the table and the pages; the player moves it, the window
    // keeps it.
    QSplitter* splitter;
    QLineEdit* whoNeedsEdit;
    QTextEdit* answerText;
    // The second page: the selected character's zones worth a trip and routes.
    RoutePage* routePage;
    // The third page: when the selected characters' badges came.
    HistoryPage* historyPage;
    // The fourth page: every badge as the selected character stands with it.
    BadgesPage* badgesPage;
    // The fifth page: what is known of the selected character, to change.
    CharacterFactsPage* factsPage;
    QPushButton* exportButton;
    // "Export for Badger...": the selected characters (every one when none is
    // selected) as a character export of the web tracker.
    QPushButton* badgerButton;
    // What the last "Export for Badger..." did, or why it failed (hidden
    // until then); its tooltip holds the export's line per character.
    QLabel* exportLabel;

    // Where "Export CSV..." writes (an empty text: the user cancelled).
    // Asks with a file dialog unless a test sets it.
    std::function<QString()> chooseCsvFile;
    // Where "Export for Badger..." writes, offered `suggested` as the file
    // name (an empty text: the user cancelled). Asks with a file dialog
    // unless a test sets it.
    std::function<QString(const QString& suggested)> chooseBadgerFile;
    // Brings the badges of the journal that the lists lack into the lists
    // (the History page's button): the main window runs it, its pane
    // showing a scan's lines. Unset: this window runs it with no pane.
    std::function<void()> bringJournalIntoLists;

    // Puts the window where it was left, on a screen still present; false
    // when it has no such place (first opened, or its screen is gone).
    bool PlaceKept();

    const Roster& CurrentRoster() const { return roster_; }
    // The list file of the row shown at `row` of the table (after sort and filter).
    std::string PathAt(int row) const;

public slots:
    // Reads every list again (a list changed).
    void Refresh();
    // The History page's count of badges the lists lack, counted again.
    void CountJournalGaps();
    // Answers the "who needs" field's text.
    void AnswerWhoNeeds();
    // Writes the table as CSV as it shows: its columns in their order, its
    // rows as filtered and sorted.
    void ExportCsv();
    // Writes the selected characters (all when none is selected) for Badger;
    // what the export did shows below the buttons.
    void ExportForBadger();
    // Fills the journal from every chat log of the chat log directory, with
    // a progress window that can cancel it; writes no list.
    void FillFromOldChatLogs();

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A problem (no badge database, an export that fails) shows in the
    // answer pane, its page brought to the front.
    void ShowProblem(const std::string& message);
    void Fill();
    // Answers "who needs" `asked` and remembers it, to ask again after a refresh.
    void Answer(const QString& asked);
    CsvTable ShownTable() const;
    void ShowExportResult(const QString& text, const std::vector<std::string>& lines);
    void FreezeFirstColumn();
    void PlaceFrozenColumn();
    void Activate(const QModelIndex& index);
    // Shows the current row's character on the route page.
    void ShowSelectedCharacter();
    // Shows the selected characters (all those listed when none is) on the
    // History page.
    void ShowHistory();
    void RestoreState();
    void SaveState();

    const Directories& directories_;
    SettingsStore& settings_;
    std::function<void(const std::string&)> loadReport_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* proxy_;
    QStandardItemModel* completions_;
    QString asked_;   // the question whose answer is on show
    bool filling_ = false;   // the rows are being replaced
    QString badgerTip_;
    QRect keptPlace_;          // the client area it was left with (invalid: none)
    bool splitterKept_ = false;
    bool shownOnce_ = false;
    std::unique_ptr<BadgeDatabase> data_;   // its own connection, closed after each read
    Roster roster_;
    std::unique_ptr<BadgeCatalog> catalog_;
};

} // namespace hl::gui
