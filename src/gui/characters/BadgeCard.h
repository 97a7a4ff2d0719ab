// A badge's card, a dialog over the Badges page: the icon large, every name
// with who sees it and its badge text, the effect, how to earn it (each
// requirement ticked when met for the character), its places with map
// numbers and a button per place that copies "/thumbtack X Y Z", the
// settitle ids, the wiki links (opened in the browser), the release date,
// and which other characters have it or need it.
#pragma once

#include "badges/BadgeCardText.h"

#include <QDialog>
#include <QIcon>

#include <vector>

class QLabel;

namespace hl {
class CharacterBadges;
}

namespace hl::gui {

class BadgeCard : public QDialog {
    Q_OBJECT
public:
    // The card of the character's row `sheetRow` of `badges`.
    BadgeCard(const CharacterBadges& badges, int sheetRow, const QIcon& icon,
              const std::vector<OtherCharacter>& others, QWidget* parent = nullptr);

    QLabel* titleLabel;
    QLabel* requirementsLabel;
    // The text each "Copy" button puts on the clipboard, in order.
    QStringList thumbtacks;
};

} // namespace hl::gui
