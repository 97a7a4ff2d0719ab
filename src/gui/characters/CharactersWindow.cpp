/*
 * Shows a sortable, filterable table of badge lists above a set of pages about the chosen
 * characters. Refresh reads the lists into roster_, Fill turns that into rows of model_, and
 * proxy_ sorts and filters them for the table and for a second view that keeps the first column in
 * sight. The pages are then told of the current row and of the selection, and several of their
 * signals lead back to Refresh. Row numbers shift with sorting and filtering, so a character is
 * recognised by the path of its list. Layout, sort order and place are read from the settings at
 * construction and written when the window hides.
 */
#include "characters/CharactersWindow.h"

#include "characters/BadgesPage.h"
#include "characters/CharacterFactsPage.h"
#include "characters/AnswerLayout.h"
#include "characters/BadgerExportReport.h"
#include "characters/HistoryPage.h"
#include "characters/KeptPlace.h"
#include "characters/RoutePage.h"
#include "journal/JournalFill.h"
#include "journal/JournalGaps.h"
#include "host/LinesPane.h"
#include "mainwindow/ScanProgressView.h"
#include "widgets/BusyScope.h"

#include "widgets/GuiText.h"

#include "badgedb/BadgeDatabase.h"
#include "host/Directories.h"
#include "host/LinesPane.h"
#include "journal/Journal.h"
#include "places/PlaceCatalog.h"
#include "roster/RosterTables.h"
#include "roster/WhoNeeds.h"
#include "settings/SettingsStore.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"
#include "tracker/TrackerExport.h"

#include <algorithm>

#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QGuiApplication>
#include <QTimer>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <climits>
#include <exception>
#include <optional>

namespace hl::gui {

namespace {

// Room for ten rows of the table above the pages, where the screen has it.
constexpr QSize DefaultSize(900, 720);
// What a cell is compared by when sorting, kept apart from the text it shows: a number for counts
// and times, a case-folded string for names.
constexpr int SortRole = Qt::UserRole + 1;
// Set on the name cell alone, so code that starts from another column goes to column 0 of the same
// row first.
constexpr int PathRole = Qt::UserRole + 2;
// Columns: the name, the total, one per badge type, the last change.
constexpr int TotalColumn = 1;
constexpr int FirstTypeColumn = 2;
// The positions after the types follow from their number. Were there five types, they would take
// columns 2 to 6, and the last change 7, the unknown entries 8 and the morality 9, ten columns in
// all.
constexpr int ChangedColumn = FirstTypeColumn + static_cast<int>(RosterTypes.size());
// Added after the others (a kept column order names columns by number), and
// shown before the last change, as the CSV and the command line show it.
constexpr int UnknownColumn = ChangedColumn + 1;
// The character's morality, shown after the name, as the roster shows it.
constexpr int MoralityColumn = UnknownColumn + 1;
// Counts from the last column, so a column added at the end has to be taken in here too. Loops
// over the headings, the frozen view and the check of kept column numbers rely on it.
constexpr int ColumnCount = MoralityColumn + 1;
// The completion list: the name put in the field, and whether it is a zone.
constexpr int CompletionNameRole = Qt::UserRole + 3;

// Stores the value twice: as text to show, and as a number under SortRole. Sorted by the text, 10
// would come before 9.
QStandardItem* NumberItem(int value, const QString& tip)
{
    auto* item = new QStandardItem(QString::number(value));
    item->setData(value, SortRole);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!tip.isEmpty())
        item->setToolTip(tip);
    return item;
}

} // namespace

// Builds the widgets, then the connections, and reads the state and the lists last, since both
// work on the finished table and pages. Qt::Window makes this a window of its own although it has
// a parent, which still owns it.
CharactersWindow::CharactersWindow(const Directories& directories, SettingsStore& settings,
                                   std::function<void(const std::string& path)> loadReport, QWidget* parent)
    : QWidget(parent, Qt::Window), directories_(directories), settings_(settings), loadReport_(std::move(loadReport)),
      data_(std::make_unique<BadgeDatabase>())
{
    setObjectName(QStringLiteral("CharactersWindow"));
    setWindowTitle(QStringLiteral("Characters"));

    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    filterEdit = new QLineEdit(this);
    filterEdit->setObjectName(QStringLiteral("filterEdit"));
    filterEdit->setPlaceholderText(QStringLiteral("part of a character's name"));
    filterEdit->setClearButtonEnabled(true);
    filterLabel->setBuddy(filterEdit);
    exportButton = new QPushButton(QStringLiteral("&Export CSV…"), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setToolTip(QStringLiteral("Write the table as a CSV file for spreadsheets"));
    badgerButton = new QPushButton(QStringLiteral("Export for &Badger…"), this);
    badgerButton->setObjectName(QStringLiteral("badgerButton"));
    // Kept in a member because Refresh replaces the button's tooltip while there is nothing to
    // export and puts this text back afterwards.
    badgerTip_ = QStringLiteral(
        "Write the selected characters' badges (all characters' when none is selected) as a file that the web "
        "tracker Badger imports");
    badgerButton->setToolTip(badgerTip_);

    // The headings are assigned by position, so the labels below must stand in the order of the
    // column constants: the last change, the unknown entries, then the morality. The order on
    // screen is set separately, by moving header sections.
    model_ = new QStandardItemModel(0, ColumnCount, this);
    QStringList headers{QStringLiteral("Character"), QStringLiteral("Total")};
    for (const char* type : RosterTypes)
        headers << QString::fromLatin1(type);
    headers << QStringLiteral("Last changed") << QStringLiteral("Unknown") << QStringLiteral("Morality");
    model_->setHorizontalHeaderLabels(headers);
    model_->setHeaderData(UnknownColumn, Qt::Horizontal, QStringLiteral("Entries not in the badge database"),
                          Qt::ToolTipRole);
    model_->setHeaderData(MoralityColumn, Qt::Horizontal,
                          QStringLiteral("Which badges the character can earn (set on the Character page)"),
                          Qt::ToolTipRole);
    // A first click on a count or on the last change puts the most (or the
    // latest) first; on the name or the morality, A first.
    for (int column = 0; column < ColumnCount; ++column)
        model_->setHeaderData(column, Qt::Horizontal,
                              column == 0 || column == MoralityColumn ? Qt::AscendingOrder : Qt::DescendingOrder,
                              Qt::InitialSortOrderRole);
    // Stands between model_ and the views, so row numbers from the table are the proxy's and not
    // the model's. Filtering looks at the name as shown, while sorting compares the values under
    // SortRole.
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(SortRole);
    proxy_->setFilterKeyColumn(0);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    table = new QTableView(this);
    table->setObjectName(QStringLiteral("rosterTable"));
    table->setModel(proxy_);
    table->setSortingEnabled(true);
    table->sortByColumn(0, Qt::AscendingOrder);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows at once: for the History page's chart and for "Export
    // for Badger...".
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the table for the next widget in the tab order instead of walking through
    // its cells.
    table->setTabKeyNavigation(false);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionsMovable(true);
    table->horizontalHeader()->setHighlightSections(false);
    // moveSection takes positions on screen, which still equal the column numbers here. With five
    // types the two moves give 0, 9, 1 to 6, 8, 7. The morality has to move second: moved first,
    // it would push the other columns one place to the right and these numbers would no longer
    // fit.
    table->horizontalHeader()->moveSection(UnknownColumn, ChangedColumn);
    table->horizontalHeader()->moveSection(MoralityColumn, 1);
    // Resizes and key presses of the table now pass through eventFilter before the table handles
    // them.
    table->installEventFilter(this);
    // Has to follow setModel, as the frozen view shares the selection model that setModel gives
    // the table.
    FreezeFirstColumn();

    auto* whoLabel = new QLabel(QStringLiteral("&Who needs:"), this);
    whoNeedsEdit = new QLineEdit(this);
    whoNeedsEdit->setObjectName(QStringLiteral("whoNeedsEdit"));
    whoNeedsEdit->setPlaceholderText(QStringLiteral("a badge or a zone, then Enter"));
    whoLabel->setBuddy(whoNeedsEdit);
    // Empty until Refresh has read the badge names for the first time.
    completions_ = new QStandardItemModel(this);
    auto* completer = new QCompleter(completions_, this);
    // The list shows each name with its kind; the field takes the name.
    completer->setCompletionRole(CompletionNameRole);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    whoNeedsEdit->setCompleter(completer);

    answerText = new QTextEdit(this);
    answerText->setObjectName(QStringLiteral("answerText"));
    answerText->setReadOnly(true);
    answerText->setAcceptRichText(false);
    // Wrapped to the pane's width: nothing to scroll sideways for.
    answerText->setLineWrapMode(QTextEdit::WidgetWidth);
    answerText->setTabChangesFocus(true);

    exportLabel = new QLabel(this);
    exportLabel->setObjectName(QStringLiteral("exportLabel"));
    exportLabel->setWordWrap(true);
    exportLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    exportLabel->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(filterLabel);
    top->addWidget(filterEdit, 1);
    top->addWidget(exportButton);
    top->addWidget(badgerButton);
    // Below the table, one page per question asked of the characters.
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    auto* whoPage = new QWidget(pages);
    whoPage->setObjectName(QStringLiteral("whoNeedsPage"));
    auto* who = new QHBoxLayout;
    who->addWidget(whoLabel);
    who->addWidget(whoNeedsEdit, 1);
    auto* whoLayout = new QVBoxLayout(whoPage);
    whoLayout->addLayout(who);
    whoLayout->addWidget(answerText, 1);
    pages->addTab(whoPage, QStringLiteral("W&ho needs"));
    routePage = new RoutePage(pages);
    pages->addTab(routePage, QStringLiteral("&Route"));
    historyPage = new HistoryPage(pages);
    pages->addTab(historyPage, QStringLiteral("Histor&y"));
    badgesPage = new BadgesPage(pages);
    pages->addTab(badgesPage, QStringLiteral("Bad&ges"));
    factsPage = new CharacterFactsPage(pages);
    pages->addTab(factsPage, QStringLiteral("Charac&ter"));
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("charactersSplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(table);
    splitter->addWidget(pages);
    // The factors share out height gained or lost when the window is resized. The first sizes come
    // from RestoreState or, failing that, from showEvent.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(exportLabel);
    layout->addWidget(splitter, 1);

    // As they stand: the filter, Export beside it, the table, the pages.
    setTabOrder(filterEdit, exportButton);
    setTabOrder(exportButton, badgerButton);
    setTabOrder(badgerButton, table);
    setTabOrder(table, pages);
    setTabOrder(pages, whoNeedsEdit);
    setTabOrder(whoNeedsEdit, answerText);
    setTabOrder(answerText, routePage->zonesList);

    // ExportCsv asks for the file through this member and takes an empty name as cancelled, so the
    // question can be replaced without touching the export.
    chooseCsvFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Export CSV"), QStringLiteral("characters.csv"),
                                            QStringLiteral("CSV files (*.csv);;All files (*)"));
    };

    chooseBadgerFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Export for Badger"), suggested,
                                            QStringLiteral("Badger exports (*.json.gz *.json);;All files (*)"));
    };

    // Escape closes the window, as it closes a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    // The text is matched literally, so a dot or an asterisk typed into the filter stands for
    // itself.
    connect(filterEdit, &QLineEdit::textChanged, proxy_, &QSortFilterProxyModel::setFilterFixedString);
    connect(table, &QTableView::doubleClicked, this, &CharactersWindow::Activate);
    // The current row decides what the Route, Character and Badges pages show, whereas the History
    // page follows the selection, connected further down. Both connections need the selection
    // model that setModel created.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CharactersWindow::ShowSelectedCharacter);
    connect(whoNeedsEdit, &QLineEdit::returnPressed, this, &CharactersWindow::AnswerWhoNeeds);
    // A name taken from the completion list is answered at once.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& name) {
        // AnswerWhoNeeds reads the field, so the name has to be in it before the call.
        whoNeedsEdit->setText(name);
        AnswerWhoNeeds();
    });
    connect(exportButton, &QPushButton::clicked, this, &CharactersWindow::ExportCsv);
    connect(badgerButton, &QPushButton::clicked, this, &CharactersWindow::ExportForBadger);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CharactersWindow::ShowHistory);
    connect(badgesPage, &BadgesPage::listChanged, this, &CharactersWindow::Refresh);
    // Reads roster_ at the time of the call and not now, so the page gets the characters of the
    // latest Refresh. Each pair is the shown name and the path of the list.
    badgesPage->characters = [this] {
        std::vector<std::pair<std::string, std::string>> characters;
        for (const RosterRow& row : roster_.rows)
            characters.emplace_back(row.ShownName(), row.path);
        return characters;
    };
    connect(historyPage, &HistoryPage::fillRequested, this, &CharactersWindow::FillFromOldChatLogs);
    // New facts change what the character can earn: its counts and answers.
    connect(factsPage, &CharacterFactsPage::saved, this, &CharactersWindow::Refresh);
    connect(historyPage, &HistoryPage::bringIntoListsRequested, this, [this] {
        // A function set from outside does the work if there is one. Otherwise it is done here,
        // with the pane's lines going nowhere and an error shown on the History page.
        if (bringJournalIntoLists) {
            bringJournalIntoLists();
        } else {
            try {
                LinesPane unseen;
                BringJournalGapsIntoLists(directories_.OutputDir, unseen, nullptr);
            } catch (const std::exception& e) {
                historyPage->fillLabel->setText(ToQString(e.what()));
            }
        }
        // Both steps also run after an error caught above, so the window shows the lists in
        // whatever state they were left.
        CountJournalGaps();
        Refresh();
    });

    // The default size comes first so that a kept one can replace it. The state is restored before
    // the first Refresh because Fill takes over the column order and the sort it finds in the
    // header.
    resize(DefaultSize);
    RestoreState();
    Refresh();
}

// Defined here, where the types held by the window's unique_ptr members are complete, as deleting
// them requires.
CharactersWindow::~CharactersWindow() = default;

// Reads the lists again and brings the table and the pages up to date. Fill has to run before the
// pages are told, since they are given paths and names taken from the new rows. The two catalogs
// are kept once read, while the roster is rebuilt on each call.
void CharactersWindow::Refresh()
{
    // The badge table is never written: its names are read once.
    const bool catalogNew = !catalog_;
    // If building the roster throws on the first run, catalog_ stays empty and the next Refresh
    // tries again. The completions at the end are therefore filled in the one run that first gets
    // a catalog, and not twice.
    try {
        roster_ = BuildRoster(*data_, directories_.OutputDir);
        if (catalogNew)
            catalog_ = std::make_unique<BadgeCatalog>(*data_);
        // Closed on success and on failure alike, so this read leaves no database open behind it.
        data_->CloseDatabase();
    } catch (const std::exception& e) {
        data_->CloseDatabase();
        // Rows of an earlier read are dropped too, so they do not stand beside the error as if
        // they were current.
        roster_ = Roster();
        ShowProblem(e.what());
        // The problem and the answers share one text pane. Without this, the repeated question at
        // the end of Refresh would write over the message.
        asked_.clear();
    }
    // An empty table says why.
    if (roster_.rows.empty() && catalog_) {
        ShowProblem(EmptyRosterReason(directories_.OutputDir));
        asked_.clear();
    }
    // The places are read once too; a database without them leaves the
    // other pages as they are.
    if (!routePage->HasCatalog() && catalog_) {
        try {
            auto places = std::make_unique<PlaceCatalog>(*data_);
            data_->CloseDatabase();
            // The page takes ownership of the catalog. It is handed over after the database is
            // closed, so the page must work from what the catalog has already read.
            routePage->SetCatalog(std::move(places));
        } catch (const std::exception& e) {
            data_->CloseDatabase();
            routePage->SetCatalog(nullptr, e.what());
        }
    }
    Fill();
    // Nothing to export: the button says why instead of asking for a file.
    badgerButton->setEnabled(!roster_.rows.empty());
    badgerButton->setToolTip(roster_.rows.empty() ? QString::fromLatin1(NothingToExportTip) : badgerTip_);
    historyPage->Reload(directories_.OutputDir);
    badgesPage->Reload();
    // Called directly because both functions ignore the signals that arrive while Fill replaces
    // the rows.
    ShowSelectedCharacter();
    ShowHistory();
    if (catalogNew && catalog_) {
        for (const auto& entry : catalog_->CompletionEntries()) {
            const QString name = ToQString(entry.name);
            auto* item = new QStandardItem(CompletionText(name, entry.zone));
            // The item shows the name with its kind, but the completer matches and returns the
            // bare name stored under the role below.
            item->setData(name, CompletionNameRole);
            completions_->appendRow(item);
        }
    }
    // The answer on show is asked again of the lists as they are now.
    if (!asked_.isEmpty())
        Answer(asked_);
}

// Tests the causes in the order the user has to deal with them: no directory set, a directory that
// does not exist, and last a directory without lists. The empty name is caught first, so it is
// never looked up as a directory.
std::string EmptyRosterReason(const std::string& outputDir)
{
    if (outputDir.empty())
        return "No output directory is set: choose the folder of the badge lists in Options.";
    if (!DirectoryExists(outputDir))
        return "The output directory \"" + outputDir + "\" does not exist: choose another in Options.";
    return "No badge list in the output directory \"" + outputDir + "\" or below it yet: an import makes them.";
}

// For display in the completion list only. Answer would not find a name with this ending, so the
// field must receive the plain name.
QString CompletionText(const QString& name, bool zone)
{
    return name + (zone ? QStringLiteral("  \u2013 zone") : QStringLiteral("  \u2013 badge"));
}

// Replaces the rows by taking model_ away from the proxy, filling it and handing it back. That
// reset loses the current row, the selection, the sort and the header's layout, so each is noted
// first and put back afterwards. The order matters: the header can be restored once the columns
// exist again, and rows can be found by path once they are sorted.
void CharactersWindow::Fill()
{
    // The character chosen and those selected stay chosen and selected
    // (by their list) when the rows are read again.
    const QModelIndex current = table->currentIndex();
    const QString currentPath = current.isValid() ? proxy_->index(current.row(), 0).data(PathRole).toString() : QString();
    const int currentColumn = current.isValid() ? current.column() : 0;
    QSet<QString> selectedPaths;
    // selectedRows gives the indexes of column 0, which is the column that carries the path.
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        selectedPaths.insert(index.data(PathRole).toString());
    // Removing and returning the rows changes the current row and the selection several times
    // over. While this is set, ShowSelectedCharacter and ShowHistory return at once, so the pages
    // are not loaded from a half-filled table.
    filling_ = true;
    // The rows are replaced in one go, sorted once at the end.
    const int sortColumn = table->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder sortOrder = table->horizontalHeader()->sortIndicatorOrder();
    table->setSortingEnabled(false);
    // The sorting proxy would otherwise place every new row and cell by
    // comparisons with the others.
    proxy_->setDynamicSortFilter(false);
    // Column -1 puts the proxy back in the model's own order, so it has nothing to compare when it
    // takes the rows in again.
    proxy_->sort(-1);
    // Nor does it follow the cells one by one: it takes the rows afresh
    // once they are all in. The columns' order and widths, which that
    // would forget, are kept.
    QHeaderView* header = table->horizontalHeader();
    const QByteArray columns = header->saveState();
    proxy_->setSourceModel(nullptr);
    // The model owns its items and deletes them with the rows, so a pointer to an item must not be
    // kept across a Refresh. The new rows start out empty and are given their cells below.
    model_->removeRows(0, model_->rowCount());
    model_->setRowCount(static_cast<int>(roster_.rows.size()));
    for (int r = 0; r < static_cast<int>(roster_.rows.size()); ++r) {
        const RosterRow& row = roster_.rows[static_cast<size_t>(r)];
        // The name the game prints, where the journal knows one that differs.
        auto* name = new QStandardItem(ToQString(row.ShownName()));
        // Folded so that capitals do not matter: compared as they stand, "Zeta" would come before
        // "alpha".
        name->setData(name->text().toCaseFolded(), SortRole);
        name->setData(ToQString(row.path), PathRole);
        name->setToolTip(ToQString(row.path));
        model_->setItem(r, 0, name);
        // A list that could not be read gets just its name, the problem in the Total column and
        // its last change. Its other cells stay without items, so code reading them has to cope
        // with empty data.
        if (row.Readable()) {
            model_->setItem(r, TotalColumn,
                            NumberItem(row.total, row.unknown ? QStringLiteral("%1 entries not in the badge database")
                                                                    .arg(row.unknown)
                                                              : QString()));
            for (size_t t = 0; t < RosterTypes.size(); ++t) {
                // Without a share the cell gets no tooltip. With 12 of 48 and a share of 25 it
                // reads "12 of 48 (25%)", the percentage being rounded to a whole number.
                const auto share = roster_.Share(row, t);
                const QString tip = share ? QStringLiteral("%1 of %2 (%3%)")
                                                .arg(row.counts[t])
                                                .arg(roster_.TypeCount(row, t))
                                                .arg(*share, 0, 'f', 0)
                                          : QString();
                model_->setItem(r, FirstTypeColumn + static_cast<int>(t), NumberItem(row.counts[t], tip));
            }
            model_->setItem(r, UnknownColumn, NumberItem(row.unknown, QString()));
            auto* morality = new QStandardItem(ToQString(row.morality));
            morality->setData(morality->text(), SortRole);
            model_->setItem(r, MoralityColumn, morality);
        } else {
            auto* problem = new QStandardItem(QStringLiteral("not readable"));
            // Below any count, zero included, so unreadable lists gather at the end when the
            // highest totals come first.
            problem->setData(-1, SortRole);
            problem->setToolTip(ToQString(row.error));
            model_->setItem(r, TotalColumn, problem);
        }
        auto* changed = new QStandardItem(ToQString(LocalTimeText(row.lastChanged)));
        // Sorted by seconds since the epoch, because the local time text need not sort in order of
        // time. A list without a time counts as 0 and so comes after later dates when the latest
        // are first.
        changed->setData(row.lastChanged ? static_cast<qlonglong>(std::chrono::duration_cast<std::chrono::seconds>(
                                                                      row.lastChanged->time_since_epoch())
                                                                      .count())
                                         : qlonglong(0),
                         SortRole);
        model_->setItem(r, ChangedColumn, changed);
    }
    proxy_->setSourceModel(model_);
    // Has to wait for the line above: without a source model the header has no sections to which
    // order and widths could be applied.
    header->restoreState(columns);
    PlaceFrozenColumn();
    proxy_->setDynamicSortFilter(true);
    table->setSortingEnabled(true);
    // Gives the rows their final places, so the row numbers used in the loop below hold.
    table->sortByColumn(sortColumn, sortOrder);
    // Rows are found again by path. A character whose list is gone, or whose new name the filter
    // hides, is not found and so drops out of the selection. NoUpdate makes a row current without
    // selecting it, as the two can differ, and the selection is then set in a single call.
    if (!currentPath.isEmpty() || !selectedPaths.isEmpty()) {
        QItemSelection selection;
        for (int r = 0; r < proxy_->rowCount(); ++r) {
            const QModelIndex name = proxy_->index(r, 0);
            const QString path = name.data(PathRole).toString();
            if (path == currentPath)
                table->selectionModel()->setCurrentIndex(proxy_->index(r, currentColumn),
                                                         QItemSelectionModel::NoUpdate);
            if (selectedPaths.contains(path))
                selection.select(name, proxy_->index(r, ColumnCount - 1));
        }
        table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // From here on the pages follow the table again. What changed in the meantime is not caught up
    // with here; Refresh tells the pages itself.
    filling_ = false;
    // The frozen column's heading, reset with the rows, shows the sort again.
    frozenColumn->horizontalHeader()->setSortIndicator(header->sortIndicatorSection(), header->sortIndicatorOrder());
    table->resizeColumnsToContents();
    PlaceFrozenColumn();
}

// The second view shares the proxy and the selection model, so rows, sorting, filter and selection
// agree by themselves. Row heights, scroll position, sort arrow and geometry belong to each view
// separately and are kept in step by the connections below.
void CharactersWindow::FreezeFirstColumn()
{
    // A second view of the same rows over the table's left edge shows the
    // first column (the name, unless the user moved another there) while the
    // others scroll sideways under it.
    frozenColumn = new QTableView(table);
    frozenColumn->setObjectName(QStringLiteral("frozenColumn"));
    frozenColumn->setModel(proxy_);
    // Replaces the selection model that setModel has just created, so it must come after it. The
    // link survives a Fill because that changes the proxy's source and not the proxy itself.
    frozenColumn->setSelectionModel(table->selectionModel());
    frozenColumn->setSelectionBehavior(QAbstractItemView::SelectRows);
    frozenColumn->setSelectionMode(QAbstractItemView::ExtendedSelection);
    frozenColumn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click here leaves the keyboard focus alone, so the arrow keys and Enter go on working in
    // the table.
    frozenColumn->setFocusPolicy(Qt::NoFocus);
    frozenColumn->setAlternatingRowColors(true);
    frozenColumn->verticalHeader()->hide();
    // The rows of the two views line up only while their heights are equal. They start from the
    // table's default height, and later changes are passed on by the sectionResized connection.
    frozenColumn->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozenColumn->verticalHeader()->setDefaultSectionSize(table->verticalHeader()->defaultSectionSize());
    frozenColumn->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozenColumn->horizontalHeader()->setHighlightSections(false);
    frozenColumn->horizontalHeader()->setSortIndicatorShown(true);
    frozenColumn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenColumn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bars exchange raw values, which count rows in one mode and pixels in the other,
    // so both views need the same mode.
    frozenColumn->setVerticalScrollMode(table->verticalScrollMode());
    frozenColumn->setFrameShape(QFrame::NoFrame);
    table->viewport()->stackUnder(frozenColumn);

    QHeaderView* header = table->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { PlaceFrozenColumn(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { PlaceFrozenColumn(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { PlaceFrozenColumn(); });
    connect(header, &QHeaderView::sortIndicatorChanged, frozenColumn->horizontalHeader(), &QHeaderView::setSortIndicator);
    // A click on the frozen column's title sorts the table, as the title below it would.
    connect(frozenColumn->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, header](int logical) {
        // A click on the column already sorted by reverses the order; another column starts with
        // the order its heading asks for. The total, for example, starts with the highest and a
        // second click puts the lowest first.
        const bool again = header->sortIndicatorSection() == logical;
        const Qt::SortOrder first = proxy_->headerData(logical, Qt::Horizontal, Qt::InitialSortOrderRole)
                                        .value<Qt::SortOrder>();
        const Qt::SortOrder order = again ? (header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                                 : Qt::AscendingOrder)
                                          : first;
        table->sortByColumn(logical, order);
    });
    connect(table->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { frozenColumn->setRowHeight(row, size); });
    // The two bars drive each other without going round in circles, because a bar that is set to
    // the value it already has emits nothing.
    connect(table->verticalScrollBar(), &QAbstractSlider::valueChanged, frozenColumn->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(frozenColumn->verticalScrollBar(), &QAbstractSlider::valueChanged, table->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(frozenColumn, &QTableView::doubleClicked, this, &CharactersWindow::Activate);
    PlaceFrozenColumn();
}

// Lays the frozen view exactly over the table's first column. It is called again whenever
// something it measures may have changed, and repeated calls do no harm because it works
// everything out afresh.
void CharactersWindow::PlaceFrozenColumn()
{
    if (!frozenColumn)
        return;
    QHeaderView* header = table->horizontalHeader();
    // The column now at the far left, which the user may have changed. It is -1 while the header
    // has no sections, as when Fill has taken the model away; there is then nothing to place.
    const int first = header->logicalIndex(0);
    for (int column = 0; column < ColumnCount; ++column)
        frozenColumn->setColumnHidden(column, column != first);
    if (first < 0)
        return;
    frozenColumn->setColumnWidth(first, table->columnWidth(first));
    frozenColumn->horizontalHeader()->setFixedHeight(header->height());
    // Starts inside the table's frame and covers heading and rows but not the horizontal scroll
    // bar. With a frame of 1, a column 150 wide, a heading of 25 and a viewport of 400, it lies at
    // (1, 1) and measures 150 by 425.
    frozenColumn->setGeometry(table->frameWidth(), table->frameWidth(), table->columnWidth(first),
                         table->viewport()->height() + header->height());
    frozenColumn->verticalScrollBar()->setValue(table->verticalScrollBar()->value());
}

// Shares the pane with the answers and brings the first page, which holds it, to the front so that
// the message is seen.
void CharactersWindow::ShowProblem(const std::string& message)
{
    answerText->setPlainText(ToQString(message));
    pages->setCurrentIndex(0);
}

// Takes a row as the table shows it, after sorting and filtering, and gives an empty path for a
// row that does not exist.
std::string CharactersWindow::PathAt(int row) const
{
    return ToBytes(proxy_->index(row, 0).data(PathRole).toString());
}

// Reached by a double click in either view and by Enter. The column does not matter, as the path
// is fetched from column 0.
void CharactersWindow::Activate(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const std::string path = PathAt(index.row());
    if (!path.empty() && loadReport_)
        loadReport_(path);
}

// Follows the current row, which is one row even when several are selected. Without a current row
// the pages get an empty path, which is how they learn that no character is chosen.
void CharactersWindow::ShowSelectedCharacter()
{
    if (filling_)
        return;   // shown once the rows are back
    const QModelIndex current = table->currentIndex();
    if (!current.isValid()) {
        routePage->ShowCharacter({}, {});
        factsPage->ShowCharacter(directories_.OutputDir, {}, {});
        badgesPage->ShowCharacter(directories_.OutputDir, {}, {});
        return;
    }
    const QModelIndex name = proxy_->index(current.row(), 0);
    const std::string path = PathAt(current.row());
    factsPage->ShowCharacter(directories_.OutputDir, path, name.data().toString());
    // Looked up by path, since the shown name need not be unique. It stays empty when no row
    // matches.
    std::string morality;
    for (const RosterRow& row : roster_.rows)
        if (row.path == path)
            morality = row.morality;
    routePage->ShowCharacter(ToBytes(name.data().toString()), path, morality, roster_.reach);
    badgesPage->ShowCharacter(directories_.OutputDir, path, ToBytes(name.data().toString()));
}

// Hands the History page two lists that belong together entry by entry: the journal file and the
// name of each character. With nothing selected it takes the rows that pass the filter, so
// narrowing the filter narrows what is shown on the next call.
void CharactersWindow::ShowHistory()
{
    if (filling_)
        return;
    std::vector<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // None selected: every character listed.
    if (rows.empty())
        for (int r = 0; r < proxy_->rowCount(); ++r)
            rows.push_back(r);
    // The selection comes in the order in which it was made; sorting puts the characters in the
    // table's order.
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> files;
    std::vector<QString> names;
    for (int r : rows) {
        files.push_back(JournalListFile(directories_.OutputDir, PathAt(r)));
        names.push_back(proxy_->index(r, 0).data().toString());
    }
    historyPage->ShowCharacters(files, names);
    // Tells the page how many of the listed characters it shows: 3 of 40 with three rows selected,
    // 40 of 40 with none.
    historyPage->ShowSelection(rows.size(), static_cast<size_t>(proxy_->rowCount()));
}

// Runs the long job in a block of its own, so the progress window and the busy state are gone
// before the result is written and the lists are read again. A problem is carried out of the block
// as text.
void CharactersWindow::FillFromOldChatLogs()
{
    FillOutcome outcome;
    QString problem;
    {
        BusyScope busy;
        ScanProgressView progress(this);
        progress.Dialog().setWindowTitle(QStringLiteral("Fill the journal from old chat logs"));
        // The progress window is exempted from the busy state, as the user must still be able to
        // cancel there.
        busy.AllowInputTo(progress.Dialog());
        try {
            JournalFill fill(*data_, directories_);
            outcome = fill.Fill(progress.Callback(), &progress);
        } catch (const std::exception& e) {
            problem = ToQString(e.what());
        }
        // Reached after an error too, since the handler above keeps its text and goes on.
        data_->CloseDatabase();
    }
    // The outcome means something only when no error occurred, so the error is tested first, then
    // the missing directory. A cancelled run still reports the counts it had reached.
    if (!problem.isEmpty())
        historyPage->fillLabel->setText(problem);
    else if (!outcome.directoryFound)
        historyPage->fillLabel->setText(QStringLiteral("No chat log directory to fill from: choose it in Options."));
    else
        historyPage->fillLabel->setText(
            QStringLiteral("%1 %2 chat logs: %3 dated badge and title lines, %4 new to the journal")
                .arg(outcome.cancelled ? QStringLiteral("Cancelled after") : QStringLiteral("Read"))
                .arg(outcome.filesRead)
                .arg(outcome.events)
                .arg(outcome.eventsAdded));
    // Newly filled entries can change what the lists lack, so the gaps are counted again, but not
    // when no logs were read. That also keeps the messages above from being replaced by an error
    // of the count.
    if (problem.isEmpty() && outcome.directoryFound)
        CountJournalGaps();
    Refresh();
}

void CharactersWindow::CountJournalGaps()
{
    try {
        historyPage->ShowGaps(GapEntries(FindJournalGaps(directories_.OutputDir)));
    } catch (const std::exception& e) {
        // An earlier count must not stay on show when the journal could not be compared with the
        // lists.
        historyPage->ShowGaps(0);
        historyPage->fillLabel->setText(ToQString(e.what()));
    }
}

bool CharactersWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before the table has laid itself out. Waiting for the next turn of
    // the event loop lets PlaceFrozenColumn measure the new viewport and not the old one.
    if (watched == table && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { PlaceFrozenColumn(); });
    // Covers the main Enter key and the one on the number pad. Returning true keeps the key from
    // the table, even when no row is current and Activate does nothing.
    if (watched == table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Activate(table->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An entry of blanks becomes empty, which Answer ignores, so the answer on show stays.
void CharactersWindow::AnswerWhoNeeds() { Answer(whoNeedsEdit->text().trimmed()); }

// Tries the name as a badge, then as a zone, and last offers similar names, so a name borne by
// both is answered as a badge. Refresh calls it as well, and for that reason it does not switch
// pages itself.
void CharactersWindow::Answer(const QString& asked)
{
    const std::string name = ToBytes(asked);
    if (name.empty() || !catalog_)
        return;
    // Remembered before the name is looked up, so Refresh repeats a question that found nothing as
    // well, in case the lists now answer it.
    asked_ = asked;
    std::vector<std::string> lines;
    const auto answers = WhoNeedsBadge(roster_, *catalog_, name);
    if (!answers.empty()) {
        lines = BadgeHoldersLines(roster_, answers);
    } else if (const ZoneNeeds zone = WhoNeedsZone(roster_, *catalog_, name); !zone.zone.empty()) {
        lines = ZoneNeedsLines(roster_, zone);
    } else {
        std::vector<std::string> closest = catalog_->ClosestBadgeNames(name, 2);
        for (auto& zone : catalog_->ClosestZones(name, 1))
            closest.push_back(std::move(zone));
        lines.push_back("No badge or zone is called \"" + name + "\"; closest: " + JoinWith(closest, ", "));
    }
    QStringList text;
    for (const auto& line : lines)
        text << ToQString(line);
    ShowAnswer(*answerText, text);
}

void CharactersWindow::ExportCsv()
{
    // An empty name, whether from a cancelled dialog or because no function is set, ends the
    // export without a message.
    const QString file = chooseCsvFile ? chooseCsvFile() : QString();
    if (file.isEmpty())
        return;
    try {
        WriteCsvFile(ToBytes(QDir::toNativeSeparators(file)), ShownTable());
    } catch (const std::exception& e) {
        ShowProblem(e.what());
    }
}

// Exports by path, so sorting and filtering do not affect which lists are meant. With nothing
// selected the paths stay empty, which stands for all characters. For a single list the suggested
// file name drops just the last ending: "Iron.Star.txt" becomes "Iron.Star.json.gz".
void CharactersWindow::ExportForBadger()
{
    // The selected rows' lists, in the table's order.
    std::vector<std::string> paths;
    QModelIndexList rows = table->selectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows)
        paths.push_back(PathAt(row.row()));
    // As the tracker names its own exports.
    const QString suggested = paths.size() == 1
                                  ? QFileInfo(ToQString(paths.front())).completeBaseName() + QStringLiteral(".json.gz")
                                  : QStringLiteral("Badger Characters Export.json.gz");
    const QString file = chooseBadgerFile ? chooseBadgerFile(suggested) : QString();
    if (file.isEmpty())
        return;
    // Declared outside the try block so that the lines collected before an error can still be
    // shown with it.
    LinesPane pane;
    const QString shownFile = QDir::toNativeSeparators(file);
    try {
        const TrackerExport::Result result =
            TrackerExport(*data_, pane, directories_).ExportListFiles(ToBytes(shownFile), paths);
        ShowExportResult(BadgerExportDone(result, shownFile), pane.Lines());
    } catch (const std::exception& e) {
        data_->CloseDatabase();
        ShowExportResult(BadgerExportFailed(e), pane.Lines());
    }
}

void CharactersWindow::ShowExportResult(const QString& text, const std::vector<std::string>& lines)
{
    // In a line of its own below the buttons, what the export wrote for
    // each character in its tooltip; the pages stay as they were.
    exportLabel->setText(text);
    QStringList details;
    for (const auto& line : lines)
        details << ToQString(line);
    exportLabel->setToolTip(details.join(QLatin1Char('\n')));
    exportLabel->show();
}

// Takes the text from the proxy, so filter and sort order carry over to the CSV file. The column
// order is worked out once and used for the headings and the rows alike; a cell without an item
// becomes an empty field, so each row has as many fields as the header.
CsvTable CharactersWindow::ShownTable() const
{
    // The columns from left to right as they stand, the rows as filtered
    // and sorted; each cell as the table shows it.
    const QHeaderView* header = table->horizontalHeader();
    std::vector<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.push_back(logical);
    }
    CsvTable shown;
    for (int column : columns)
        shown.header.push_back(ToBytes(proxy_->headerData(column, Qt::Horizontal).toString()));
    for (int row = 0; row < proxy_->rowCount(); ++row) {
        std::vector<std::string> fields;
        for (int column : columns)
            fields.push_back(ToBytes(proxy_->index(row, column).data().toString()));
        shown.rows.push_back(std::move(fields));
    }
    return shown;
}

// Runs before the first Refresh, when the columns exist but the rows do not. Each setting is
// checked on its own, so a missing or odd value leaves that part at its default and the others
// still apply.
void CharactersWindow::RestoreState()
{
    // Reads a missing setting as empty text, which does not convert to a number and so gives the
    // fallback, just as malformed text does.
    auto number = [this](const char* key, int fallback) {
        bool ok = false;
        const int value = QString::fromStdString(settings_.ReadSectionSetting(CharactersSection, key, "")).toInt(&ok);
        return ok ? value : fallback;
    };
    try {
        const int width = number("Width", 0);
        const int height = number("Height", 0);
        if (width > 0 && height > 0)
            resize(width, height);
        // The columns in the order the user left them: logical indexes from
        // left to right.
        const QStringList order =
            QString::fromStdString(settings_.ReadSectionSetting(CharactersSection, "ColumnOrder", ""))
                .split(QLatin1Char(','), Qt::SkipEmptyParts);
        QHeaderView* header = table->horizontalHeader();
        bool moralityKept = false;
        // Works from left to right: each move puts one column in its final place and leaves those
        // to its left alone. With columns 0, 1, 2, 3 and a kept order "3,0", the first step gives
        // 3, 0, 1, 2 and the second changes nothing. Columns the order does not name end up to the
        // right.
        for (int visual = 0; visual < order.size(); ++visual) {
            bool ok = false;
            const int logical = order[visual].toInt(&ok);
            if (ok && logical >= 0 && logical < ColumnCount) {
                header->moveSection(header->visualIndex(logical), visual);
                moralityKept = moralityKept || logical == MoralityColumn;
            }
        }
        // An order kept before the window had a morality column: it comes
        // after the name.
        if (!order.isEmpty() && !moralityKept)
            header->moveSection(header->visualIndex(MoralityColumn), header->visualIndex(0) + 1);
        // INT_MIN stands for "not kept", because negative positions are real on a screen left of
        // or above the main one. The place is just remembered here; PlaceKept checks it against
        // the screens.
        const int x = number("X", INT_MIN);
        const int y = number("Y", INT_MIN);
        if (x != INT_MIN && y != INT_MIN)
            keptPlace_ = QRect(QPoint(x, y), size());
        const int page = number("Page", 0);
        if (page >= 0 && page < pages->count())
            pages->setCurrentIndex(page);
        QList<int> sizes;
        for (const QString& part : QString::fromStdString(settings_.ReadSectionSetting(CharactersSection, "Splitter", ""))
                                       .split(QLatin1Char(','), Qt::SkipEmptyParts))
            sizes << part.toInt();
        // Text that is no number has become 0 and is turned away here. Setting splitterKept_ stops
        // showEvent from working out sizes of its own.
        if (sizes.size() == 2 && sizes[0] > 0 && sizes[1] > 0) {
            splitter->setSizes(sizes);
            splitterKept_ = true;
        }
        const int column = number("SortColumn", 0);
        const bool descending = settings_.ReadSectionSetting(CharactersSection, "SortOrder", "") == "descending";
        table->sortByColumn(column >= 0 && column < ColumnCount ? column : 0,
                            descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    } catch (const std::exception&) {
        // An unreadable settings file leaves the window as designed.
    }
}

// Writes the layout in the form RestoreState reads. The column order lists column numbers from
// left to right; with five types the initial layout would be kept as "0,9,1,2,3,4,5,6,8,7".
void CharactersWindow::SaveState()
{
    QHeaderView* header = table->horizontalHeader();
    QStringList order;
    for (int visual = 0; visual < header->count(); ++visual)
        order << QString::number(header->logicalIndex(visual));
    const QList<int> sizes = splitter->sizes();
    // Remembered in memory as well, so PlaceKept can use it in this session even if writing the
    // settings fails. It is the area without the window's frame, to match setGeometry there.
    keptPlace_ = geometry();
    splitterKept_ = true;
    try {
        settings_.WriteSectionSettings(
            CharactersSection,
            {{"Width", std::to_string(width())},
             {"Height", std::to_string(height())},
             {"X", std::to_string(geometry().x())},
             {"Y", std::to_string(geometry().y())},
             {"Page", std::to_string(pages->currentIndex())},
             {"Splitter", std::to_string(sizes.value(0)) + "," + std::to_string(sizes.value(1))},
             {"ColumnOrder", order.join(QLatin1Char(',')).toStdString()},
             {"SortColumn", std::to_string(header->sortIndicatorSection())},
             {"SortOrder", header->sortIndicatorOrder() == Qt::DescendingOrder ? "descending" : "ascending"}});
    } catch (const std::exception& e) {
        ShowProblem(e.what());
    }
}

// Moves the window to its kept place if that can be fitted to the screens of today. False means
// that the window was not moved and the caller has to place it.
bool CharactersWindow::PlaceKept()
{
    if (!keptPlace_.isValid())
        return false;
    // Its frame is taken to be as the main window's.
    QMargins frame;
    if (const QWidget* main = parentWidget()) {
        const QRect outer = main->window()->frameGeometry();
        const QRect inner = main->window()->geometry();
        // The margins are the differences between the outer and the inner rectangle: a frame that
        // starts at x 92 around contents at x 100 gives 8 on the left. Without a parent they stay
        // zero.
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    // Only the corner is taken from the kept place. The size is the window's present one, which
    // RestoreState or the user has set.
    const std::optional<QRect> place = KeptPlace(QRect(keptPlace_.topLeft(), size()), frame, screens);
    if (!place)
        return false;
    setGeometry(*place);
    return true;
}

// The first sizes are set here and not in the constructor because they depend on the splitter's
// height, which is settled when the window is laid out for showing. Later shows keep what the user
// has set.
void CharactersWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (splitterKept_)
        return;
    // The first time: the table ten rows tall (as tall as its rows when
    // fewer, three at least) where the window has room for it beside the
    // pages' least height; the pages take the rest.
    const int shown = std::clamp(proxy_->rowCount(), 3, 10);
    // The height that shows the rows without scrolling. Ten rows of 30, a heading of 25, a frame
    // of 1 on both sides and a scroll bar of 15 make 342.
    const int rows = table->verticalHeader()->defaultSectionSize() * shown + table->horizontalHeader()->sizeHint().height()
                     + table->frameWidth() * 2 + table->horizontalScrollBar()->sizeHint().height();
    const int total = splitter->height() - splitter->handleWidth();
    // With 600 to share and pages that need 200, a wish for 342 is granted and the pages get 258.
    // With 450 to share the table is cut to 250. Its own least height wins over both, and the
    // pages are then given at least 1.
    const int tableHeight = std::max(table->minimumSizeHint().height(),
                                     std::min(rows, total - pages->minimumSizeHint().height()));
    splitter->setSizes({tableHeight, std::max(1, total - tableHeight)});
}

void CharactersWindow::hideEvent(QHideEvent* event)
{
    // Kept whenever the window goes: closed by the user or with the program.
    SaveState();
    QWidget::hideEvent(event);
}

} // namespace hl::gui
