// The Badges page's table: the rows of one character's badges that the
// filters let through, in the order chosen, each drawn when the view asks
// for it (icon, name, type, owned, when it came, released, progress).
#pragma once

#include "badges/BadgeOrder.h"
#include "badges/CharacterBadges.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

namespace hl::gui {

class BadgeIconCache;

class BadgeTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, TypeColumn, OwnedColumn, CameColumn, ReleasedColumn, ProgressColumn, ColumnCount };

    BadgeTableModel(BadgeIconCache& icons, QObject* parent = nullptr);

    // The character's badges and the rows shown (indexes into its rows).
    void SetRows(std::shared_ptr<const CharacterBadges> badges, std::vector<int> shown);
    const CharacterBadges* Badges() const { return badges_.get(); }
    // The character's row shown at table row `row`.
    int SheetRowAt(int row) const { return shown_.at(static_cast<size_t>(row)); }
    // The table row showing the character's row `sheetRow`; -1 when hidden.
    int TableRowOf(int sheetRow) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    BadgeIconCache& icons_;
    std::shared_ptr<const CharacterBadges> badges_;
    std::vector<int> shown_;
};

} // namespace hl::gui
