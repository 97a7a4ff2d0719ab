// The Characters window's "History" page: when the selected characters'
// badges came, from the journal beside the lists. A chart of each one's
// running count of dated badges (HistoryChart), how many badges have no
// date beside it ("1,693 badges without a date"), the latest 50 events
// below, "Save picture…" (the chart as PNG) and "Fill from old chat logs".
// The journal is read again at each refresh of the window, so the page
// follows the imports and the watcher as the table does.
#pragma once

#include "journal/JournalEvent.h"

#include <QString>

#include <cstdint>
#include <QWidget>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace hl::gui {

class HistoryChart;

// "1,693 badges without a date", "1 badge without a date".
QString UndatedText(size_t count);

class HistoryPage : public QWidget {
    Q_OBJECT
public:
    // How many events the table below the chart shows.
    static constexpr int LatestEvents = 50;

    explicit HistoryPage(QWidget* parent = nullptr);

    HistoryChart* chart;
    QLabel* undatedLabel;
    // Above the chart while it shows some of the characters only: "Showing 1
    // of 8 characters — select none to show all".
    QLabel* selectionLabel;
    // Why the last "Save picture…" failed (empty when it did not).
    QLabel* pictureLabel;
    QTableWidget* latestTable;
    QPushButton* savePictureButton;
    QPushButton* fillButton;
    // What the last fill did, or why it failed.
    QLabel* fillLabel;
    // After a fill: how many badges of the journal the characters' lists
    // lack, and the button that brings them in (both hidden when none).
    QLabel* gapsLabel;
    QPushButton* gapsButton;

    // Shows how many badges the lists lack (hides the two when none).
    void ShowGaps(size_t entries);

    // Where "Save picture…" writes (an empty text: the user cancelled).
    // Asks with a file dialog unless a test sets it.
    std::function<QString()> choosePictureFile;

    // Reads the journal of `outputDirectory` again (the lists changed): at
    // once while the page is on show, else when it is next shown.
    void Reload(const std::string& outputDirectory);
    // Shows the characters whose list files (relative to the output
    // directory) are `listFiles`, under the names `names`.
    void ShowCharacters(const std::vector<std::string>& listFiles, const std::vector<QString>& names);
    // Says that the chart shows the `shown` selected characters of the
    // `listed` ones (nothing when it shows them all).
    void ShowSelection(size_t shown, size_t listed);

public slots:
    void SavePicture();

signals:
    // "Fill from old chat logs" was clicked.
    void fillRequested();
    // "Bring them into the lists" was clicked.
    void bringIntoListsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Load();

    std::string outputDirectory_;
    bool stale_ = false;
    // The journal's events as read, small: the list files and the badge
    // names are kept once each.
    struct Event {
        std::int64_t time = -1;   // JournalSeconds, -1 when undated
        std::uint32_t badge = 0;
        std::uint32_t character = 0;
        JournalHow how = JournalHow::Earned;
    };
    std::vector<Event> events_;
    std::vector<std::string> listFiles_;
    std::vector<std::string> badgeNames_;
    QString problem_;                     // why the journal could not be read
    std::vector<std::string> shownFiles_;
    std::vector<QString> shownNames_;
};

} // namespace hl::gui
