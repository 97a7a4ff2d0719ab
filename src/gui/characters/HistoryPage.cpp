/*
 * Builds the history page and keeps it in step with the journal. Reload marks the data stale, and
 * Load, run at once or from showEvent, turns the journal into compact events whose badge and
 * character fields index badgeNames_ and listFiles_. ShowCharacters then filters and sorts these
 * events in memory, without touching the disk, and fills the chart, the table and the undated
 * count. It also remembers its arguments, so that Load can draw the same characters again after a
 * read.
 */
#include "characters/HistoryPage.h"

#include "characters/HistoryChart.h"
#include "journal/Journal.h"
#include "journal/JournalGaps.h"
#include "text/FileSystem.h"
#include "widgets/GuiText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <string_view>
#include <unordered_set>

namespace hl::gui {

QString UndatedText(size_t count)
{
    QString digits = QString::number(count);
    // Commas go in from the right, so the positions still to come do not shift: 1234567 becomes
    // 1234,567 at 4 and then 1,234,567 at 1. The test at > 0 keeps a count of three digits free of
    // a leading comma.
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits + (count == 1 ? QStringLiteral(" badge without a date") : QStringLiteral(" badges without a date"));
}

HistoryPage::HistoryPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("historyPage"));
    chart = new HistoryChart(this);
    undatedLabel = new QLabel(this);
    undatedLabel->setObjectName(QStringLiteral("undatedLabel"));
    undatedLabel->setWordWrap(true);
    selectionLabel = new QLabel(this);
    selectionLabel->setObjectName(QStringLiteral("selectionLabel"));
    selectionLabel->setWordWrap(true);
    selectionLabel->hide();
    pictureLabel = new QLabel(this);
    pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    pictureLabel->setWordWrap(true);
    pictureLabel->hide();
    savePictureButton = new QPushButton(QStringLiteral("&Save picture…"), this);
    savePictureButton->setObjectName(QStringLiteral("savePictureButton"));
    fillButton = new QPushButton(QStringLiteral("Fill from &old chat logs"), this);
    fillButton->setObjectName(QStringLiteral("fillButton"));
    latestTable = new QTableWidget(0, 4, this);
    latestTable->setObjectName(QStringLiteral("latestTable"));
    latestTable->setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Character"), QStringLiteral("Badge"), QStringLiteral("How")});
    latestTable->verticalHeader()->hide();
    latestTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    latestTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    latestTable->horizontalHeader()->setStretchLastSection(true);
    latestTable->setTabKeyNavigation(false);
    // A line of text a row, so that several events show below the chart.
    latestTable->verticalHeader()->setDefaultSectionSize(latestTable->fontMetrics().lineSpacing() + 6);

    fillLabel = new QLabel(this);
    fillLabel->setObjectName(QStringLiteral("fillLabel"));
    fillLabel->setWordWrap(true);
    gapsLabel = new QLabel(this);
    gapsLabel->setObjectName(QStringLiteral("gapsLabel"));
    gapsLabel->setWordWrap(true);
    gapsLabel->hide();
    gapsButton = new QPushButton(QStringLiteral("Br&ing them into the lists"), this);
    gapsButton->setObjectName(QStringLiteral("gapsButton"));
    gapsButton->hide();
    auto* side = new QVBoxLayout;
    side->addWidget(undatedLabel);
    side->addWidget(savePictureButton);
    side->addWidget(pictureLabel);
    side->addWidget(fillButton);
    side->addWidget(fillLabel);
    side->addWidget(gapsLabel);
    side->addWidget(gapsButton);
    side->addStretch(1);
    // The chart above, the latest events below; the player moves the line
    // between them.
    auto* above = new QWidget(this);
    auto* top = new QHBoxLayout(above);
    top->setContentsMargins(0, 0, 0, 0);
    auto* chartColumn = new QVBoxLayout;
    chartColumn->addWidget(selectionLabel);
    chartColumn->addWidget(chart, 1);
    top->addLayout(chartColumn, 1);
    top->addLayout(side);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("historySplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(above);
    splitter->addWidget(latestTable);
    // The chart keeps its height; the events give way to it.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    // Room for the header, two rows and the frame, so that the splitter cannot squeeze the events
    // away. It must come after the row height is set above, since it is built on
    // defaultSectionSize.
    latestTable->setMinimumHeight(latestTable->horizontalHeader()->sizeHint().height()
                                  + latestTable->verticalHeader()->defaultSectionSize() * 2
                                  + latestTable->frameWidth() * 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    choosePictureFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save picture"), QStringLiteral("history.png"),
                                            QStringLiteral("PNG pictures (*.png);;All files (*)"));
    };
    connect(savePictureButton, &QPushButton::clicked, this, &HistoryPage::SavePicture);
    connect(fillButton, &QPushButton::clicked, this, &HistoryPage::fillRequested);
    connect(gapsButton, &QPushButton::clicked, this, &HistoryPage::bringIntoListsRequested);
}

// Both widgets follow the same count, so the button is not seen without the line that explains it.
void HistoryPage::ShowGaps(size_t entries)
{
    gapsLabel->setText(ToQString(JournalGapsLine(entries)));
    gapsLabel->setVisible(entries > 0);
    gapsButton->setVisible(entries > 0);
}

// Several calls while the page is hidden cost no reading: the journal is read once, for the
// directory given last, when showEvent finds stale_ set.
void HistoryPage::Reload(const std::string& outputDirectory)
{
    // Read when the page is on show: the window opens without it.
    outputDirectory_ = outputDirectory;
    stale_ = true;
    if (isVisible())
        Load();
}

void HistoryPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        Load();
}

// Replaces what was read before, then redraws. An empty directory or an absent journal file is no
// error: the events and problem_ both stay empty, and the page shows no message.
void HistoryPage::Load()
{
    // Cleared before the read, so that a journal that cannot be read is not tried again at each
    // show, but at the next Reload.
    stale_ = false;
    events_.clear();
    listFiles_.clear();
    badgeNames_.clear();
    problem_.clear();
    if (!outputDirectory_.empty() && FileExists(JournalPath(outputDirectory_))) {
        try {
            Journal journal(outputDirectory_, Journal::Access::Read);
            // With is_transparent here and std::equal_to<> below, find takes the string_view as it
            // is, and a key string is built just for a badge seen for the first time.
            struct Hash {
                using is_transparent = void;
                size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
            };
            std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> badgeNumbers;
            // The address is compared below, not the text, which rests on ForEachEvent passing the
            // same string object throughout one character's run. It starts null, so the first
            // event adds an entry and listFiles_.size() - 1 is a valid index from then on.
            const std::string* lastFile = nullptr;
            journal.ForEachEvent([&](const std::string& listFile, std::string_view badge, std::string_view when,
                                     JournalHow how) {
                // A character's events come together.
                if (&listFile != lastFile) {
                    listFiles_.push_back(listFile);
                    lastFile = &listFile;
                }
                auto number = badgeNumbers.find(badge);
                if (number == badgeNumbers.end()) {
                    number = badgeNumbers.emplace(std::string(badge), static_cast<std::uint32_t>(badgeNames_.size()))
                                 .first;
                    badgeNames_.emplace_back(badge);
                }
                events_.push_back({JournalSeconds(when), number->second,
                                   static_cast<std::uint32_t>(listFiles_.size() - 1), how});
            });
        } catch (const std::exception& e) {
            // The exception may come halfway through the journal, so what was read so far is
            // dropped rather than shown as if it were the whole.
            events_.clear();
            listFiles_.clear();
            badgeNames_.clear();
            problem_ = ToQString(e.what());
        }
    }
    // Runs after a failure too, which empties the chart and the table and puts problem_ into the
    // label.
    ShowCharacters(shownFiles_, shownNames_);
}

void HistoryPage::ShowCharacters(const std::vector<std::string>& listFiles, const std::vector<QString>& names)
{
    shownFiles_ = listFiles;
    shownNames_ = names;
    // The keys view the strings of listFiles, which outlive the map. If a file is listed twice,
    // emplace keeps the first index, and the second series stays empty.
    std::unordered_map<std::string_view, size_t> shownAt;
    std::vector<HistoryChart::Series> series(listFiles.size());
    for (size_t i = 0; i < listFiles.size(); ++i) {
        shownAt.emplace(listFiles[i], i);
        series[i].name = i < names.size() ? names[i] : ToQString(listFiles[i]);
    }
    // The series of each character of the journal (-1: not shown).
    std::vector<std::ptrdiff_t> seriesOf(listFiles_.size(), -1);
    for (size_t c = 0; c < listFiles_.size(); ++c)
        if (auto found = shownAt.find(listFiles_[c]); found != shownAt.end())
            seriesOf[c] = static_cast<std::ptrdiff_t>(found->second);
    // Each shown character's events, by time (undated last).
    std::vector<std::vector<const Event*>> eventsOf(listFiles.size());
    for (const Event& e : events_)
        if (seriesOf[e.character] >= 0)
            eventsOf[static_cast<size_t>(seriesOf[e.character])].push_back(&e);
    // Undated events carry -1, which a plain comparison would put first. The sign test sends them
    // to the end, and two undated ones count as equal.
    const auto earlier = [](const Event* a, const Event* b) {
        if ((a->time < 0) != (b->time < 0))
            return b->time < 0;
        return a->time < b->time;
    };
    size_t undatedBadges = 0;
    std::vector<std::pair<const Event*, size_t>> dated;   // with their series
    std::vector<std::pair<const Event*, size_t>> undated;
    // Marks start at 1 because 0 means not counted yet. As each series has a mark of its own, the
    // array needs no clearing between characters.
    std::vector<std::uint32_t> countedIn(badgeNames_.size(), 0);   // the series + 1 that counted the badge last
    for (size_t s = 0; s < eventsOf.size(); ++s) {
        std::vector<const Event*>& events = eventsOf[s];
        std::sort(events.begin(), events.end(), earlier);
        // The chart counts each badge once: its first dated event. A badge
        // with a dated event is dated, whatever else the journal holds of it.
        const auto mark = static_cast<std::uint32_t>(s + 1);
        // Dated events come first, so a badge's first event decides: with times 100, 200 and -1 it
        // gives a chart point at 100, the event at 200 goes to the table's candidates alone, and
        // the undated one adds 0 to undatedBadges. With nothing but -1 it adds 1. A badge undated
        // for two characters counts twice.
        for (const Event* e : events) {
            const bool first = countedIn[e->badge] != mark;
            countedIn[e->badge] = mark;
            if (e->time < 0) {
                undated.emplace_back(e, s);
                undatedBadges += first;
                continue;
            }
            dated.emplace_back(e, s);
            if (first)
                series[s].points.push_back({e->time, e->badge});
        }
    }
    // The latest events first: the dated ones from the latest, then undated ones.
    const size_t take = std::min<size_t>(dated.size(), LatestEvents);
    // Sorts no more rows than can be shown, with the arguments of earlier swapped to put the
    // latest first. With 30 dated and 40 undated events take is 30 and the loop below adds 20
    // undated ones; with 1,000 dated events it adds none.
    std::partial_sort(dated.begin(), dated.begin() + static_cast<std::ptrdiff_t>(take), dated.end(),
                      [&](const auto& a, const auto& b) { return earlier(b.first, a.first); });
    dated.resize(take);
    for (const auto& e : undated) {
        if (dated.size() >= LatestEvents)
            break;
        dated.push_back(e);
    }
    latestTable->setRowCount(static_cast<int>(dated.size()));
    for (int r = 0; r < static_cast<int>(dated.size()); ++r) {
        const auto& [e, s] = dated[static_cast<size_t>(r)];
        latestTable->setItem(r, 0, new QTableWidgetItem(e->time < 0 ? QString() : JournalTimeText(e->time)));
        latestTable->setItem(r, 1, new QTableWidgetItem(series[s].name));
        latestTable->setItem(r, 2, new QTableWidgetItem(ToQString(badgeNames_[e->badge])));
        latestTable->setItem(r, 3, new QTableWidgetItem(ToQString(HowText(e->how))));
    }
    latestTable->resizeColumnsToContents();
    // Worked out before the series are moved into the chart, after which they must not be read
    // here. The table rows above need their names for the same reason.
    const bool anyDated = std::any_of(series.begin(), series.end(), [](const auto& s) { return !s.points.empty(); });
    chart->SetSeries(std::move(series), badgeNames_);
    // No count beside a chart that says there is nothing to count.
    undatedLabel->setText(!problem_.isEmpty()                 ? QStringLiteral("The journal cannot be read: ") + problem_
                          : anyDated || undatedBadges > 0 ? UndatedText(undatedBadges)
                                                          : QString());
}

// An unset choosePictureFile counts as a cancel. A cancel leaves an earlier failure message
// standing, while a save that works hides it.
void HistoryPage::SavePicture()
{
    const QString file = choosePictureFile ? choosePictureFile() : QString();
    if (file.isEmpty())
        return;
    const bool saved = chart->Picture().save(file, "PNG");
    pictureLabel->setText(saved ? QString() : QStringLiteral("The picture could not be saved to \"%1\"").arg(file));
    pictureLabel->setVisible(!saved);
}

void HistoryPage::ShowSelection(size_t shown, size_t listed)
{
    const bool some = shown < listed;
    selectionLabel->setText(some ? QStringLiteral("Showing %1 of %2 characters \u2014 select none to show all")
                                       .arg(shown)
                                       .arg(listed)
                                 : QString());
    selectionLabel->setVisible(some);
}

} // namespace hl::gui
