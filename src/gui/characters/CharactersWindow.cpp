#include "characters/CharactersWindow.h"

#include "characters/HistoryPage.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace hl::gui {

namespace {

constexpr QSize DefaultSize(900, 560);
constexpr int SortRole = Qt::UserRole + 1;
constexpr int PathRole = Qt::UserRole + 2;
// Columns: the name, the total, one per badge type, the last change.
constexpr int TotalColumn = 1;
constexpr int FirstTypeColumn = 2;
constexpr int ChangedColumn = FirstTypeColumn + static_cast<int>(RosterTypes.size());
// Added after the others (a kept column order names columns by number), and
// shown before the last change, as the CSV and the command line show it.
constexpr int UnknownColumn = ChangedColumn + 1;
constexpr int ColumnCount = UnknownColumn + 1;
// The completion list: the name put in the field, and whether it is a zone.
constexpr int CompletionNameRole = Qt::UserRole + 3;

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
    badgerButton->setToolTip(QStringLiteral(
        "Write the selected characters' badges (all characters' when none is selected) as a file that the web "
        "tracker Badger imports"));

    model_ = new QStandardItemModel(0, ColumnCount, this);
    QStringList headers{QStringLiteral("Character"), QStringLiteral("Total")};
    for (const char* type : RosterTypes)
        headers << QString::fromLatin1(type);
    headers << QStringLiteral("Last changed") << QStringLiteral("Unknown");
    model_->setHorizontalHeaderLabels(headers);
    model_->setHeaderData(UnknownColumn, Qt::Horizontal, QStringLiteral("Entries not in the badge database"),
                          Qt::ToolTipRole);
    // A first click on a count or on the last change puts the most (or the
    // latest) first; on the name, A first.
    for (int column = 0; column < ColumnCount; ++column)
        model_->setHeaderData(column, Qt::Horizontal, column == 0 ? Qt::AscendingOrder : Qt::DescendingOrder,
                              Qt::InitialSortOrderRole);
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
    table->setTabKeyNavigation(false);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionsMovable(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->moveSection(UnknownColumn, ChangedColumn);
    table->installEventFilter(this);
    FreezeFirstColumn();

    auto* whoLabel = new QLabel(QStringLiteral("&Who needs:"), this);
    whoNeedsEdit = new QLineEdit(this);
    whoNeedsEdit->setObjectName(QStringLiteral("whoNeedsEdit"));
    whoNeedsEdit->setPlaceholderText(QStringLiteral("a badge or a zone, then Enter"));
    whoLabel->setBuddy(whoNeedsEdit);
    completions_ = new QStandardItemModel(this);
    auto* completer = new QCompleter(completions_, this);
    // The list shows each name with its kind; the field takes the name.
    completer->setCompletionRole(CompletionNameRole);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    whoNeedsEdit->setCompleter(completer);

    answerText = new QPlainTextEdit(this);
    answerText->setObjectName(QStringLiteral("answerText"));
    answerText->setReadOnly(true);
    answerText->setLineWrapMode(QPlainTextEdit::NoWrap);
    answerText->setTabChangesFocus(true);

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
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(table);
    splitter->addWidget(pages);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    // As they stand: the filter, Export beside it, the table, the pages.
    setTabOrder(filterEdit, exportButton);
    setTabOrder(exportButton, badgerButton);
    setTabOrder(badgerButton, table);
    setTabOrder(table, pages);
    setTabOrder(pages, whoNeedsEdit);
    setTabOrder(whoNeedsEdit, answerText);
    setTabOrder(answerText, routePage->zonesList);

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
    connect(filterEdit, &QLineEdit::textChanged, proxy_, &QSortFilterProxyModel::setFilterFixedString);
    connect(table, &QTableView::doubleClicked, this, &CharactersWindow::Activate);
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CharactersWindow::ShowSelectedCharacter);
    connect(whoNeedsEdit, &QLineEdit::returnPressed, this, &CharactersWindow::AnswerWhoNeeds);
    // A name taken from the completion list is answered at once.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& name) {
        whoNeedsEdit->setText(name);
        AnswerWhoNeeds();
    });
    connect(exportButton, &QPushButton::clicked, this, &CharactersWindow::ExportCsv);
    connect(badgerButton, &QPushButton::clicked, this, &CharactersWindow::ExportForBadger);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CharactersWindow::ShowHistory);
    connect(historyPage, &HistoryPage::fillRequested, this, &CharactersWindow::FillFromOldChatLogs);
    connect(historyPage, &HistoryPage::bringIntoListsRequested, this, [this] {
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
        CountJournalGaps();
        Refresh();
    });

    resize(DefaultSize);
    RestoreState();
    Refresh();
}

CharactersWindow::~CharactersWindow() = default;

void CharactersWindow::Refresh()
{
    // The badge table is never written: its names are read once.
    const bool catalogNew = !catalog_;
    try {
        roster_ = BuildRoster(*data_, directories_.OutputDir);
        if (catalogNew)
            catalog_ = std::make_unique<BadgeCatalog>(*data_);
        data_->CloseDatabase();
    } catch (const std::exception& e) {
        data_->CloseDatabase();
        roster_ = Roster();
        ShowProblem(e.what());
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
            routePage->SetCatalog(std::move(places));
        } catch (const std::exception& e) {
            data_->CloseDatabase();
            routePage->SetCatalog(nullptr, e.what());
        }
    }
    // The character chosen stays chosen (its route on show) when the lists
    // are read again.
    const std::string chosen = table->currentIndex().isValid() ? PathAt(table->currentIndex().row()) : std::string();
    {
        const QSignalBlocker block(table->selectionModel());
        Fill();
        for (int r = 0; !chosen.empty() && r < proxy_->rowCount(); ++r)
            if (PathAt(r) == chosen) {
                table->selectionModel()->setCurrentIndex(proxy_->index(r, 0), QItemSelectionModel::ClearAndSelect
                                                                                  | QItemSelectionModel::Rows);
                break;
            }
    }
    historyPage->Reload(directories_.OutputDir);
    ShowSelectedCharacter();
    ShowHistory();
    if (catalogNew && catalog_) {
        for (const auto& entry : catalog_->CompletionEntries()) {
            const QString name = ToQString(entry.name);
            auto* item = new QStandardItem(CompletionText(name, entry.zone));
            item->setData(name, CompletionNameRole);
            completions_->appendRow(item);
        }
    }
    // The answer on show is asked again of the lists as they are now.
    if (!asked_.isEmpty())
        Answer(asked_);
}

std::string EmptyRosterReason(const std::string& outputDir)
{
    if (outputDir.empty())
        return "No output directory is set: choose the folder of the badge lists in Options.";
    if (!DirectoryExists(outputDir))
        return "The output directory \"" + outputDir + "\" does not exist: choose another in Options.";
    return "No badge list in the output directory \"" + outputDir + "\" or below it yet: an import makes them.";
}

QString CompletionText(const QString& name, bool zone)
{
    return name + (zone ? QStringLiteral("  \u2013 zone") : QStringLiteral("  \u2013 badge"));
}

void CharactersWindow::Fill()
{
    // The rows are replaced in one go, sorted once at the end.
    const int sortColumn = table->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder sortOrder = table->horizontalHeader()->sortIndicatorOrder();
    table->setSortingEnabled(false);
    // The sorting proxy would otherwise place every new row and cell by
    // comparisons with the others.
    proxy_->setDynamicSortFilter(false);
    proxy_->sort(-1);
    model_->removeRows(0, model_->rowCount());
    model_->setRowCount(static_cast<int>(roster_.rows.size()));
    for (int r = 0; r < static_cast<int>(roster_.rows.size()); ++r) {
        const RosterRow& row = roster_.rows[static_cast<size_t>(r)];
        // The name the game prints, where the journal knows one that differs.
        auto* name = new QStandardItem(ToQString(row.ShownName()));
        name->setData(name->text().toCaseFolded(), SortRole);
        name->setData(ToQString(row.path), PathRole);
        name->setToolTip(ToQString(row.path));
        model_->setItem(r, 0, name);
        if (row.Readable()) {
            model_->setItem(r, TotalColumn,
                            NumberItem(row.total, row.unknown ? QStringLiteral("%1 entries not in the badge database")
                                                                    .arg(row.unknown)
                                                              : QString()));
            for (size_t t = 0; t < RosterTypes.size(); ++t) {
                const auto share = roster_.Share(row, t);
                const QString tip = share ? QStringLiteral("%1 of %2 (%3%)")
                                                .arg(row.counts[t])
                                                .arg(roster_.TypeCount(row, t))
                                                .arg(*share, 0, 'f', 0)
                                          : QString();
                model_->setItem(r, FirstTypeColumn + static_cast<int>(t), NumberItem(row.counts[t], tip));
            }
            model_->setItem(r, UnknownColumn, NumberItem(row.unknown, QString()));
        } else {
            auto* problem = new QStandardItem(QStringLiteral("not readable"));
            problem->setData(-1, SortRole);
            problem->setToolTip(ToQString(row.error));
            model_->setItem(r, TotalColumn, problem);
        }
        auto* changed = new QStandardItem(ToQString(LocalTimeText(row.lastChanged)));
        changed->setData(row.lastChanged ? static_cast<qlonglong>(std::chrono::duration_cast<std::chrono::seconds>(
                                                                      row.lastChanged->time_since_epoch())
                                                                      .count())
                                         : qlonglong(0),
                         SortRole);
        model_->setItem(r, ChangedColumn, changed);
    }
    proxy_->setDynamicSortFilter(true);
    table->setSortingEnabled(true);
    table->sortByColumn(sortColumn, sortOrder);
    table->resizeColumnsToContents();
    PlaceFrozenColumn();
}

void CharactersWindow::FreezeFirstColumn()
{
    // A second view of the same rows over the table's left edge shows the
    // first column (the name, unless the user moved another there) while the
    // others scroll sideways under it.
    frozenColumn = new QTableView(table);
    frozenColumn->setObjectName(QStringLiteral("frozenColumn"));
    frozenColumn->setModel(proxy_);
    frozenColumn->setSelectionModel(table->selectionModel());
    frozenColumn->setSelectionBehavior(QAbstractItemView::SelectRows);
    frozenColumn->setSelectionMode(QAbstractItemView::ExtendedSelection);
    frozenColumn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozenColumn->setFocusPolicy(Qt::NoFocus);
    frozenColumn->setAlternatingRowColors(true);
    frozenColumn->verticalHeader()->hide();
    frozenColumn->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozenColumn->verticalHeader()->setDefaultSectionSize(table->verticalHeader()->defaultSectionSize());
    frozenColumn->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozenColumn->horizontalHeader()->setHighlightSections(false);
    frozenColumn->horizontalHeader()->setSortIndicatorShown(true);
    frozenColumn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenColumn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    connect(table->verticalScrollBar(), &QAbstractSlider::valueChanged, frozenColumn->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(frozenColumn->verticalScrollBar(), &QAbstractSlider::valueChanged, table->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(frozenColumn, &QTableView::doubleClicked, this, &CharactersWindow::Activate);
    PlaceFrozenColumn();
}

void CharactersWindow::PlaceFrozenColumn()
{
    if (!frozenColumn)
        return;
    QHeaderView* header = table->horizontalHeader();
    const int first = header->logicalIndex(0);
    for (int column = 0; column < ColumnCount; ++column)
        frozenColumn->setColumnHidden(column, column != first);
    if (first < 0)
        return;
    frozenColumn->setColumnWidth(first, table->columnWidth(first));
    frozenColumn->horizontalHeader()->setFixedHeight(header->height());
    frozenColumn->setGeometry(table->frameWidth(), table->frameWidth(), table->columnWidth(first),
                         table->viewport()->height() + header->height());
    frozenColumn->verticalScrollBar()->setValue(table->verticalScrollBar()->value());
}

void CharactersWindow::ShowProblem(const std::string& message)
{
    answerText->setPlainText(ToQString(message));
    pages->setCurrentIndex(0);
}

std::string CharactersWindow::PathAt(int row) const
{
    return ToBytes(proxy_->index(row, 0).data(PathRole).toString());
}

void CharactersWindow::Activate(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const std::string path = PathAt(index.row());
    if (!path.empty() && loadReport_)
        loadReport_(path);
}

void CharactersWindow::ShowSelectedCharacter()
{
    const QModelIndex current = table->currentIndex();
    if (!current.isValid()) {
        routePage->ShowCharacter({}, {});
        return;
    }
    const QModelIndex name = proxy_->index(current.row(), 0);
    const std::string path = PathAt(current.row());
    std::string morality;
    for (const RosterRow& row : roster_.rows)
        if (row.path == path)
            morality = row.morality;
    routePage->ShowCharacter(ToBytes(name.data().toString()), path, morality, roster_.reach);
}

void CharactersWindow::ShowHistory()
{
    std::vector<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // None selected: every character listed.
    if (rows.empty())
        for (int r = 0; r < proxy_->rowCount(); ++r)
            rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> files;
    std::vector<QString> names;
    for (int r : rows) {
        files.push_back(JournalListFile(directories_.OutputDir, PathAt(r)));
        names.push_back(proxy_->index(r, 0).data().toString());
    }
    historyPage->ShowCharacters(files, names);
}

void CharactersWindow::FillFromOldChatLogs()
{
    FillOutcome outcome;
    QString problem;
    {
        BusyScope busy;
        ScanProgressView progress(this);
        progress.Dialog().setWindowTitle(QStringLiteral("Fill the journal from old chat logs"));
        busy.AllowInputTo(progress.Dialog());
        try {
            JournalFill fill(*data_, directories_);
            outcome = fill.Fill(progress.Callback(), &progress);
        } catch (const std::exception& e) {
            problem = ToQString(e.what());
        }
        data_->CloseDatabase();
    }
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
    if (problem.isEmpty() && outcome.directoryFound)
        CountJournalGaps();
    Refresh();
}

void CharactersWindow::CountJournalGaps()
{
    try {
        historyPage->ShowGaps(GapEntries(FindJournalGaps(directories_.OutputDir)));
    } catch (const std::exception& e) {
        historyPage->ShowGaps(0);
        historyPage->fillLabel->setText(ToQString(e.what()));
    }
}

bool CharactersWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { PlaceFrozenColumn(); });
    if (watched == table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Activate(table->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CharactersWindow::AnswerWhoNeeds() { Answer(whoNeedsEdit->text().trimmed()); }

void CharactersWindow::Answer(const QString& asked)
{
    const std::string name = ToBytes(asked);
    if (name.empty() || !catalog_)
        return;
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
    answerText->setPlainText(text.join(QLatin1Char('\n')));
}

void CharactersWindow::ExportCsv()
{
    const QString file = chooseCsvFile ? chooseCsvFile() : QString();
    if (file.isEmpty())
        return;
    try {
        WriteCsvFile(ToBytes(QDir::toNativeSeparators(file)), ShownTable());
    } catch (const std::exception& e) {
        ShowProblem(e.what());
    }
}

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
    LinesPane pane;
    try {
        TrackerExport(*data_, pane, directories_).ExportListFiles(ToBytes(QDir::toNativeSeparators(file)), paths);
    } catch (const std::exception& e) {
        data_->CloseDatabase();
        ShowProblem(e.what());
        return;
    }
    QStringList text;
    for (const auto& line : pane.Lines())
        text << ToQString(line);
    answerText->setPlainText(text.join(QLatin1Char('\n')));
    pages->setCurrentIndex(0);
    asked_.clear();
}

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

void CharactersWindow::RestoreState()
{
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
        for (int visual = 0; visual < order.size(); ++visual) {
            bool ok = false;
            const int logical = order[visual].toInt(&ok);
            if (ok && logical >= 0 && logical < ColumnCount)
                header->moveSection(header->visualIndex(logical), visual);
        }
        const int column = number("SortColumn", 0);
        const bool descending = settings_.ReadSectionSetting(CharactersSection, "SortOrder", "") == "descending";
        table->sortByColumn(column >= 0 && column < ColumnCount ? column : 0,
                            descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    } catch (const std::exception&) {
        // An unreadable settings file leaves the window as designed.
    }
}

void CharactersWindow::SaveState()
{
    QHeaderView* header = table->horizontalHeader();
    QStringList order;
    for (int visual = 0; visual < header->count(); ++visual)
        order << QString::number(header->logicalIndex(visual));
    try {
        settings_.WriteSectionSettings(
            CharactersSection,
            {{"Width", std::to_string(width())},
             {"Height", std::to_string(height())},
             {"ColumnOrder", order.join(QLatin1Char(',')).toStdString()},
             {"SortColumn", std::to_string(header->sortIndicatorSection())},
             {"SortOrder", header->sortIndicatorOrder() == Qt::DescendingOrder ? "descending" : "ascending"}});
    } catch (const std::exception& e) {
        ShowProblem(e.what());
    }
}

void CharactersWindow::hideEvent(QHideEvent* event)
{
    // Kept whenever the window goes: closed by the user or with the program.
    SaveState();
    QWidget::hideEvent(event);
}

} // namespace hl::gui
