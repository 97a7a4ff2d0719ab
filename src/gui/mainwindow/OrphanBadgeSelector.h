// The orphan badge selector: a small modal dialog that shows the badges an
// import met before the first login line of a chat log and lets the user
// pick, among the characters that have a badge list file in the output
// directory or below it, the one that receives them. The dialog only shows
// and reports the choice; the import adds the badges.
#pragma once

#include "widgets/DialogHooks.h"

#include "host/OrphanOwnerChooser.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace hl::gui {

class Shape;

class OrphanBadgeSelector : public QDialog {
    Q_OBJECT
public:
    explicit OrphanBadgeSelector(QWidget* parent = nullptr);

    // Replaces the entries of orphanBadgeList by `badges`, in their order.
    void SetOrphanBadges(const std::vector<std::string>& badges);
    // Appends to characterList one entry per "*.txt" file in `directory` and below
    // it, in the order of the file search; not cleared, sorted or made unique.
    void LoadCharacters(const std::string& directory);
    // The name of characterList's selected entry as the file search found it, or
    // nothing when no entry is selected.
    std::optional<std::string> SelectedCharacter() const;

    QPushButton* okButton;
    QPushButton* cancelButton;
    QLabel* badgesLabel;
    QLabel* charactersLabel;
    QLabel* countLabel;   // beside "Badges": how many badges wait for an owner
    QListWidget* orphanBadgeList;
    QListWidget* characterList;
    Shape* marker;

public slots:
    // A change of characterList's selection: with an entry selected, its name
    // becomes the caption and OK is enabled (and stays so).
    void ShowSelectedCharacter();
};

// What the selector says beside "Badges" for `badges` orphan badges.
QString OrphanCountText(size_t badges);

// The orphan owner choice of the desktop program: one selector dialog for
// each call, shown modally over `parent`, freed afterwards.
class DialogOrphanChooser : public OrphanOwnerChooser {
public:
    DialogOrphanChooser(QWidget* parent, const ModalRunner& runModal);

    std::optional<std::string> ChooseOrphanOwner(const std::vector<std::string>& orphanBadges,
                                                 const std::string& directory) override;

private:
    QWidget* parent_;
    const ModalRunner& runModal_;
};

} // namespace hl::gui
