/*
 * Presents a chosen selection of a character's badge rows as a flat, read-only table. SetRows
 * supplies the badges and the list of sheet rows to show; data goes from table row to sheet row
 * and from there to the book entry, which may be absent. Icons are fetched through the shared
 * cache when a view asks for them.
 */
#include "characters/BadgeTableModel.h"

#include "badges/BadgeBook.h"
#include "characters/BadgeIconCache.h"
#include "badgedb/BadgeNameChoice.h"
#include "widgets/GuiText.h"

#include <algorithm>

namespace hl::gui {

BadgeTableModel::BadgeTableModel(BadgeIconCache& icons, QObject* parent) : QAbstractTableModel(parent), icons_(icons)
{
}

void BadgeTableModel::SetRows(std::shared_ptr<const CharacterBadges> badges, std::vector<int> shown)
{
    // Both members change inside the reset, so that views never pair the new row list with the old
    // badges.
    beginResetModel();
    badges_ = std::move(badges);
    shown_ = std::move(shown);
    endResetModel();
}

int BadgeTableModel::TableRowOf(int sheetRow) const
{
    // With shown_ holding 4 and 7, sheet row 7 is table row 1, and sheet row 5, which is not
    // shown, gives -1.
    const auto at = std::find(shown_.begin(), shown_.end(), sheetRow);
    return at == shown_.end() ? -1 : static_cast<int>(at - shown_.begin());
}

int BadgeTableModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int BadgeTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant BadgeTableModel::data(const QModelIndex& index, int role) const
{
    if (!badges_ || !index.isValid() || index.row() >= static_cast<int>(shown_.size()))
        return {};
    const SheetRow& row = badges_->Rows()[static_cast<size_t>(shown_[static_cast<size_t>(index.row())])];
    // Null for a row that the book does not know; the uses below must allow for that.
    const BookBadge* badge = row.book < 0 ? nullptr : &badges_->Book()[static_cast<size_t>(row.book)];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case NameColumn: return ToQString(row.name);
        case TypeColumn: return ToQString(row.type);
        case OwnedColumn: return row.owned ? QStringLiteral("owned") : QStringLiteral("missing");
        case CameColumn: return ToQString(row.came);
        case ReleasedColumn: return badge ? ToQString(badge->released) : QString();
        case ProgressColumn: return ToQString(ProgressText(row));
        default: return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == NameColumn && badge && !badge->icons.empty()) {
        // The icon of the name the character sees.
        size_t which = 0;
        // icons runs in parallel with names. If no name matches, the first icon is used; if
        // several do, the last match counts.
        for (size_t i = 0; i < badge->names.size(); ++i)
            if (badge->names[i].name == row.name)
                which = i;
        return icons_.Icon(badge->icons[which]);
    }
    if (role == Qt::ToolTipRole && index.column() == NameColumn)
        return badge ? ToQString(badge->description) : QStringLiteral("Not in the badge database");
    return {};
}

QVariant BadgeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles are left to the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn: return QStringLiteral("Badge");
    case TypeColumn: return QStringLiteral("Type");
    case OwnedColumn: return QStringLiteral("Owned");
    case CameColumn: return QStringLiteral("Came");
    case ReleasedColumn: return QStringLiteral("Released");
    case ProgressColumn: return QStringLiteral("Progress");
    default: return {};
    }
}

} // namespace hl::gui
