#include "characters/HistoryPage.h"

#include "characters/HistoryChart.h"
#include "journal/Journal.h"
#include "text/FileSystem.h"
#include "widgets/GuiText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>
#include <unordered_set>

namespace hl::gui {

QString UndatedText(size_t count)
{
    QString digits = QString::number(count);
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

    fillLabel = new QLabel(this);
    fillLabel->setObjectName(QStringLiteral("fillLabel"));
    fillLabel->setWordWrap(true);
    auto* side = new QVBoxLayout;
    side->addWidget(undatedLabel);
    side->addWidget(savePictureButton);
    side->addWidget(fillButton);
    side->addWidget(fillLabel);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(chart, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    layout->addWidget(latestTable, 2);

    choosePictureFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save picture"), QStringLiteral("history.png"),
                                            QStringLiteral("PNG pictures (*.png);;All files (*)"));
    };
    connect(savePictureButton, &QPushButton::clicked, this, &HistoryPage::SavePicture);
    connect(fillButton, &QPushButton::clicked, this, &HistoryPage::fillRequested);
}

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

void HistoryPage::Load()
{
    stale_ = false;
    const std::string& outputDirectory = outputDirectory_;
    events_.clear();
    problem_.clear();
    if (!outputDirectory.empty() && FileExists(JournalPath(outputDirectory))) {
        try {
            Journal journal(outputDirectory, Journal::Access::Read);
            events_ = journal.Events();
        } catch (const std::exception& e) {
            problem_ = ToQString(e.what());
        }
    }
    ShowCharacters(shownFiles_, shownNames_);
}

void HistoryPage::ShowCharacters(const std::vector<std::string>& listFiles, const std::vector<QString>& names)
{
    shownFiles_ = listFiles;
    shownNames_ = names;
    std::unordered_map<std::string, size_t> seriesOf;
    std::vector<HistoryChart::Series> series(listFiles.size());
    for (size_t i = 0; i < listFiles.size(); ++i) {
        seriesOf.emplace(listFiles[i], i);
        series[i].name = i < names.size() ? names[i] : ToQString(listFiles[i]);
    }
    // The chart counts each badge once per character: its first dated event.
    std::vector<std::unordered_set<std::string>> counted(listFiles.size());
    std::vector<const JournalEvent*> shown;
    size_t undated = 0;
    for (const JournalEvent& e : events_) {
        auto found = seriesOf.find(e.listFile);
        if (found == seriesOf.end())
            continue;
        shown.push_back(&e);
        const std::int64_t time = JournalSeconds(e.when);
        if (time < 0) {
            ++undated;
            continue;
        }
        if (counted[found->second].insert(e.badge).second)
            series[found->second].points.push_back({time, ToQString(e.badge)});
    }
    // A badge with a dated event is dated, whatever else the journal holds of it.
    size_t undatedBadges = 0;
    if (undated > 0) {
        std::vector<std::unordered_set<std::string>> seen(listFiles.size());
        for (const JournalEvent* e : shown) {
            const size_t s = seriesOf[e->listFile];
            if (e->when.empty() && !counted[s].count(e->badge) && seen[s].insert(e->badge).second)
                ++undatedBadges;
        }
    }
    chart->SetSeries(std::move(series));
    undatedLabel->setText(problem_.isEmpty() ? UndatedText(undatedBadges)
                                             : QStringLiteral("The journal cannot be read: ") + problem_);

    // The latest events first: the dated ones from the end, then undated ones.
    std::vector<const JournalEvent*> latest;
    for (auto it = shown.rbegin(); it != shown.rend() && latest.size() < LatestEvents; ++it)
        if (!(*it)->when.empty())
            latest.push_back(*it);
    for (const JournalEvent* e : shown) {
        if (latest.size() >= LatestEvents)
            break;
        if (e->when.empty())
            latest.push_back(e);
    }
    latestTable->setRowCount(static_cast<int>(latest.size()));
    for (int r = 0; r < static_cast<int>(latest.size()); ++r) {
        const JournalEvent& e = *latest[static_cast<size_t>(r)];
        const QString& name = chart->ShownSeries()[seriesOf[e.listFile]].name;
        latestTable->setItem(r, 0, new QTableWidgetItem(ToQString(e.when)));
        latestTable->setItem(r, 1, new QTableWidgetItem(name));
        latestTable->setItem(r, 2, new QTableWidgetItem(ToQString(e.badge)));
        latestTable->setItem(r, 3, new QTableWidgetItem(ToQString(HowText(e.how))));
    }
    latestTable->resizeColumnsToContents();
}

void HistoryPage::SavePicture()
{
    const QString file = choosePictureFile ? choosePictureFile() : QString();
    if (file.isEmpty())
        return;
    if (!chart->Picture().save(file, "PNG"))
        undatedLabel->setText(QStringLiteral("The picture could not be saved to \"%1\"").arg(file));
}

} // namespace hl::gui
