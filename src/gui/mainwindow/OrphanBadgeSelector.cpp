/*
 * Shows ownerless badges beside a list of characters and returns the character chosen to receive
 * them. DialogOrphanChooser makes a dialog for each request, fills both lists, runs it and reads
 * the selection before the dialog is destroyed. Each entry holds its converted text for display
 * and its original bytes for the result, so the name returned does not depend on the conversion. A
 * helper on each list ties the keyboard mark to the selection, and a selected character sets the
 * caption and enables OK.
 */
#include "mainwindow/OrphanBadgeSelector.h"

#include "widgets/AnchorLayout.h"
#include "widgets/EnterKey.h"
#include "widgets/GuiText.h"
#include "widgets/Shape.h"

#include "lists/CharacterFiles.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace hl::gui {

namespace {

// A name as high as its lines, wrapped at the list's width, need: some
// styles give a wrapped item the height of one line less than its text's.
class WrappedNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Measures the name again at the width the view really offers and only ever raises the style's
    // height. Where the style says 17 pixels and two lines need 34, the row becomes 36 high.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // Without a view there is no width to wrap at, so the style's own size stands.
        if (!view)
            return size;
        // The style's item text has this margin on both sides. With a metric of 2 the margin is 3,
        // so a viewport of 200 pixels leaves 194 for the text; measuring at the full 200 could
        // miss a line break. The lower limit of 1 keeps the width positive in a very narrow view,
        // and the height of 100000 is just room for the wrapped lines.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect needs = option.fontMetrics.boundingRect(
            QRect(0, 0, std::max(1, view->viewport()->width() - 2 * margin), 100000), Qt::TextWordWrap,
            index.data().toString());
        size.setHeight(std::max(size.height(), needs.height() + 2));
        return size;
    }
};

constexpr int NameRole = Qt::UserRole;

// The bytes are stored under NameRole beside the shown text, since turning the text back into
// bytes might not give the same name. The item has no owner until addItem() hands it to a list.
QListWidgetItem* NewEntry(const std::string& text)
{
    auto* item = new QListWidgetItem(ToQString(text));
    item->setData(NameRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    return item;
}

// Keeps the entry that the keyboard marks (the list's current entry) and the
// selected entry one. Tab into a list with no selection marks its first entry
// without selecting it; the first arrow key then selects that marked entry
// instead of moving past it. Once an entry is selected, the mark and the
// selection move together, and Ctrl+Space or Ctrl+click cannot unselect the
// marked entry (the caption would go on naming a character that OK would
// not give the badges to).
class MarkedEntrySelection : public QObject {
public:
    // The list is the parent and deletes this object, so the dialog creates it with a bare `new`
    // and keeps no pointer.
    explicit MarkedEntrySelection(QListWidget* list) : QObject(list), list_(list)
    {
        list->installEventFilter(this);
        // Covers a mark that moves without the selection, as Ctrl with an arrow key can do. With
        // nothing selected the mark is left alone, so merely tabbing into the list chooses no
        // character.
        connect(list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* marked) {
            if (marked != nullptr && !marked->isSelected() && !list_->selectedItems().isEmpty())
                SelectMarked();
        });
        // Selecting the marked entry emits this signal again, but then the selection is no longer
        // empty, so it stops after one round. When the list has no current entry, SelectMarked
        // does nothing.
        connect(list, &QListWidget::itemSelectionChanged, this, [this] {
            if (list_->selectedItems().isEmpty())
                SelectMarked();
        });
    }

protected:
    // Acts only while an entry is marked and none is selected; after that the list handles its
    // keys itself. Returning true swallows the key, without which the list would also move and the
    // first entry would be skipped.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == list_ && event->type() == QEvent::KeyPress && list_->selectedItems().isEmpty() &&
            list_->currentItem() != nullptr) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                SelectMarked();
                return true;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void SelectMarked()
    {
        // The mark stays where it is; ClearAndSelect makes it the sole selected entry.
        if (QListWidgetItem* marked = list_->currentItem())
            list_->setCurrentItem(marked, QItemSelectionModel::ClearAndSelect);
    }

    QListWidget* list_;
};

} // namespace

OrphanBadgeSelector::OrphanBadgeSelector(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OrphanBadgeSelector"));
    setWindowTitle(QStringLiteral("Select Character to recieve badges"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* layout = new AnchorLayout(this, QSize(472, 294));

    badgesLabel = new QLabel(QStringLiteral("Badges"), this);
    badgesLabel->setObjectName(QStringLiteral("Label1"));
    layout->Place(badgesLabel, QRect(7, 7, 48, 17), AnchorTopLeft);

    orphanBadgeList = new QListWidget(this);
    orphanBadgeList->setObjectName(QStringLiteral("ListBox1"));
    orphanBadgeList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->Place(orphanBadgeList, QRect(8, 32, 208, 222), AnchorTopLeft | AnchorBottom);
    // Each badge name whole at every scale: a long one takes two lines.
    orphanBadgeList->setWordWrap(true);
    // setItemDelegate() does not take ownership, so the list is passed as the delegate's parent to
    // have it freed.
    orphanBadgeList->setItemDelegate(new WrappedNameDelegate(orphanBadgeList));
    // These settings work together: no shortening and no sideways scrolling, so a long name has to
    // wrap. Scrolling by pixels suits rows of unequal height, and Adjust lays the rows out again
    // when the view's size changes, which the wrapped heights depend on.
    orphanBadgeList->setTextElideMode(Qt::ElideNone);
    orphanBadgeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    orphanBadgeList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    orphanBadgeList->setResizeMode(QListView::Adjust);

    // Beside "Badges": how many wait for an owner.
    countLabel = new QLabel(this);
    countLabel->setObjectName(QStringLiteral("OrphanCount"));
    layout->Place(countLabel, QRect(60, 7, 156, 17), AnchorTopLeft);

    marker = new Shape(this, Qt::red);
    marker->setObjectName(QStringLiteral("Shape1"));
    layout->Place(marker, QRect(224, 88, 20, 48), AnchorTopLeft | AnchorRight);

    charactersLabel = new QLabel(QStringLiteral("Characters"), this);
    charactersLabel->setObjectName(QStringLiteral("Label2"));
    layout->Place(charactersLabel, QRect(256, 7, 70, 17), AnchorTopLeft);

    characterList = new QListWidget(this);
    characterList->setObjectName(QStringLiteral("ListBox2"));
    characterList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->Place(characterList, QRect(252, 32, 212, 222), AnchorTopRight | AnchorBottom);

    okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    okButton->setObjectName(QStringLiteral("BitBtn1"));
    okButton->setDefault(true);
    // OK stays disabled until ShowSelectedCharacter sees a selected entry. With no character files
    // found it cannot be pressed, and the dialog can only be cancelled.
    okButton->setEnabled(false);
    layout->Place(okButton, QRect(292, 258, 83, 30), AnchorBottomRight);

    cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("BitBtn2"));
    cancelButton->setAutoDefault(false);
    PressOnEnter(*okButton);
    PressOnEnter(*cancelButton);
    layout->Place(cancelButton, QRect(380, 258, 83, 30), AnchorBottomRight);

    setFixedSize(472, 294);

    // The shape and the labels take no focus.
    setTabOrder(orphanBadgeList, characterList);
    setTabOrder(characterList, okButton);
    setTabOrder(okButton, cancelButton);

    new MarkedEntrySelection(orphanBadgeList);
    new MarkedEntrySelection(characterList);
    connect(characterList, &QListWidget::itemSelectionChanged, this, &OrphanBadgeSelector::ShowSelectedCharacter);
    // Clicking an entry that is already selected changes no selection, so the click is connected
    // as well. A click that does change it runs the slot twice, which is harmless because the slot
    // sets the same caption and state again.
    connect(characterList, &QListWidget::itemClicked, this, &OrphanBadgeSelector::ShowSelectedCharacter);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The count is set from the same vector as the rows, so the label and the list agree after each
// call.
void OrphanBadgeSelector::SetOrphanBadges(const std::vector<std::string>& badges)
{
    orphanBadgeList->clear();
    for (const auto& badge : badges)
        orphanBadgeList->addItem(NewEntry(badge));
    countLabel->setText(OrphanCountText(badges.size()));
}

// Only 1 takes the singular: 0 gives "(0 wait for an owner)" and 3 gives "(3 wait for an owner)".
QString OrphanCountText(size_t badges)
{
    return badges == 1 ? QStringLiteral("(1 waits for an owner)")
                       : QStringLiteral("(%1 wait for an owner)").arg(badges);
}

void OrphanBadgeSelector::LoadCharacters(const std::string& directory)
{
    for (const auto& name : ListCharacterNames(directory))
        characterList->addItem(NewEntry(name));
}

std::optional<std::string> OrphanBadgeSelector::SelectedCharacter() const
{
    const QList<QListWidgetItem*> selected = characterList->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // Reads the stored bytes rather than text(), and passes the length explicitly so the whole
    // name is copied.
    const QByteArray name = selected.first()->data(NameRole).toByteArray();
    return std::string(name.constData(), static_cast<size_t>(name.size()));
}

// An empty selection changes nothing: the caption and OK keep their last state while
// MarkedEntrySelection selects the marked entry again.
void OrphanBadgeSelector::ShowSelectedCharacter()
{
    const QList<QListWidgetItem*> selected = characterList->selectedItems();
    if (selected.isEmpty())
        return;
    setWindowTitle(selected.first()->text());
    okButton->setEnabled(true);
}

// The runner is held by reference, not copied, so it must outlive this object; a temporary passed
// here would be gone by the first ChooseOrphanOwner call. The parent is only pointed to and is not
// owned.
DialogOrphanChooser::DialogOrphanChooser(QWidget* parent, const ModalRunner& runModal)
    : parent_(parent), runModal_(runModal)
{
}

std::optional<std::string> DialogOrphanChooser::ChooseOrphanOwner(const std::vector<std::string>& orphanBadges,
                                                                   const std::string& directory)
{
    // The dialog lives on the stack, so each call starts with empty lists and LoadCharacters,
    // which only appends, cannot list a character twice from an earlier request.
    OrphanBadgeSelector selector(parent_);
    selector.SetOrphanBadges(orphanBadges);
    selector.LoadCharacters(directory);
    // Cancelling and accepting without a selection look the same to the caller: both give no name.
    // The name is returned as a copy, so it stays valid after the dialog is gone.
    if (runModal_(selector) != QDialog::Accepted)
        return std::nullopt;
    return selector.SelectedCharacter();
}

} // namespace hl::gui
