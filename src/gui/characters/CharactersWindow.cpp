#include "characters/CharactersWindow.h"

#include "widgets/GuiText.h"

#include "badgedb/BadgeDatabase.h"
#include "host/Directories.h"
#include "roster/RosterTables.h"
#include "roster/WhoNeeds.h"
#include "settings/SettingsStore.h"
#include "text/TextLines.h"

#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStringListModel>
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
constexpr int ColumnCount = ChangedColumn + 1;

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

    model_ = new QStandardItemModel(0, ColumnCount, this);
    QStringList headers{QStringLiteral("Character"), QStringLiteral("Total")};
    for (const char* type : RosterTypes)
        headers << QString::fromLatin1(type);
    headers << QStringLiteral("Last changed");
    model_->setHorizontalHeaderLabels(headers);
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
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionsMovable(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->installEventFilter(this);

    auto* whoLabel = new QLabel(QStringLiteral("&Who needs:"), this);
    whoNeedsEdit = new QLineEdit(this);
    whoNeedsEdit->setObjectName(QStringLiteral("whoNeedsEdit"));
    whoNeedsEdit->setPlaceholderText(QStringLiteral("a badge or a zone, then Enter"));
    whoLabel->setBuddy(whoNeedsEdit);
    completions_ = new QStringListModel(this);
    auto* completer = new QCompleter(completions_, this);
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
    setTabOrder(exportButton, table);
    setTabOrder(table, pages);
    setTabOrder(pages, whoNeedsEdit);
    setTabOrder(whoNeedsEdit, answerText);

    chooseCsvFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Export CSV"), QStringLiteral("characters.csv"),
                                            QStringLiteral("CSV files (*.csv);;All files (*)"));
    };

    // Escape closes the window, as it closes a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    connect(filterEdit, &QLineEdit::textChanged, proxy_, &QSortFilterProxyModel::setFilterFixedString);
    connect(table, &QTableView::doubleClicked, this, &CharactersWindow::Activate);
    connect(whoNeedsEdit, &QLineEdit::returnPressed, this, &CharactersWindow::AnswerWhoNeeds);
    // A name taken from the completion list is answered at once.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& name) {
        whoNeedsEdit->setText(name);
        AnswerWhoNeeds();
    });
    connect(exportButton, &QPushButton::clicked, this, &CharactersWindow::ExportCsv);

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
    }
    Fill();
    if (catalogNew && catalog_) {
        QStringList names;
        for (const auto& name : catalog_->CompletionNames())
            names << ToQString(name);
        completions_->setStringList(names);
    }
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
        auto* name = new QStandardItem(ToQString(row.name));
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
                                                .arg(roster_.databaseCounts[t])
                                                .arg(*share, 0, 'f', 0)
                                          : QString();
                model_->setItem(r, FirstTypeColumn + static_cast<int>(t), NumberItem(row.counts[t], tip));
            }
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

bool CharactersWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Activate(table->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CharactersWindow::AnswerWhoNeeds()
{
    const std::string name = ToBytes(whoNeedsEdit->text().trimmed());
    if (name.empty() || !catalog_)
        return;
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
        WriteCsvFile(ToBytes(QDir::toNativeSeparators(file)), RosterTable(roster_));
    } catch (const std::exception& e) {
        ShowProblem(e.what());
    }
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
