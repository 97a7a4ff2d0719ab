// The Characters window's "Badges" page: every badge of the database as the
// selected character stands with it, one row each with its icon, the name
// the character sees, type, owned or missing, when it came, release date
// and progress. Filters (type, zone, owned / missing / all, what the
// character can earn, released since a date: the day it was last played is
// offered) and a search in every name and text of a badge. The search box
// takes the focus when the page shows; Down moves into the table, Enter
// opens the badge's card. "Mark as owned" (Ctrl+M) and "Unmark" (Ctrl+U)
// write the selected rows to the character's list by hand, in one write;
// Ctrl+Z undoes the last of them. A list that cannot be written says so in
// one line and nothing changes.
#pragma once

#include "badges/BadgeFilter.h"
#include "badges/BadgeOrder.h"
#include "badges/HandMarks.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace hl {
class BadgeBook;
class BadgeDatabase;
class CharacterBadges;
}

namespace hl::gui {

class BadgeCard;
class BadgeIconCache;
class BadgeTableModel;

class BadgesPage : public QWidget {
    Q_OBJECT
public:
    explicit BadgesPage(QWidget* parent = nullptr);
    ~BadgesPage() override;

    QLabel* characterLabel;
    QLineEdit* searchEdit;
    QComboBox* typeBox;
    QComboBox* zoneBox;
    QComboBox* ownedBox;   // "All", "Owned", "Missing"
    QCheckBox* canEarnBox;
    QCheckBox* sinceBox;
    QDateEdit* sinceEdit;
    QPushButton* closestButton;   // checked: closest to completion first
    QTableView* table;
    QPushButton* markButton;
    QPushButton* unmarkButton;
    QPushButton* undoButton;
    QLabel* statusLabel;
    BadgeTableModel* model;

    // The other characters (shown name, list path), for the card's "Have
    // it" and "Need it".
    std::function<std::vector<std::pair<std::string, std::string>>()> characters;
    // The card on show (or last shown); null before the first.
    BadgeCard* card = nullptr;

    // Shows the character whose list is `path` in `outputDirectory` (an
    // empty path: none). Read when the page is on show.
    void ShowCharacter(const std::string& outputDirectory, const std::string& path, const std::string& name);
    // Reads the character's list and journal again (a list changed).
    void Reload();
    // Whether the badges have been read for the character now set.
    bool Loaded() const { return badges_ != nullptr; }

public slots:
    void ApplyFilters();
    void OpenCard();
    void MarkSelected();
    void UnmarkSelected();
    void Undo();

signals:
    // A list was written by a mark, an unmark or an undo.
    void listChanged(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool LoadBook();
    void Load();
    void Marking(bool mark);
    void Done(const std::string& what, const MarkResult& result, const std::string& path);
    std::vector<int> SelectedSheetRows() const;

    std::unique_ptr<BadgeDatabase> data_;
    std::unique_ptr<BadgeBook> book_;
    std::unique_ptr<BadgeIconCache> icons_;
    std::shared_ptr<const CharacterBadges> badges_;
    std::string outputDirectory_;
    std::string path_;
    std::string name_;
    std::string morality_;
    BadgeColumn sortColumn_ = BadgeColumn::Name;
    bool ascending_ = true;
    struct Action {
        bool mark = true;
        std::string outputDirectory;
        std::string path;
        MarkResult result;
    };
    std::optional<Action> last_;
    bool roomMade_ = false;
};

} // namespace hl::gui
