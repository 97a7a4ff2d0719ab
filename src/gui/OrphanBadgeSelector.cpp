/*
 * Asks the user which character is to receive a set of badges. ChooseOrphanOwner creates a dialog,
 * fills both lists, runs it and returns the chosen name, or nothing when it was cancelled. The
 * badge list is there for information; the answer is read from ListBox2. Entries carry their
 * original bytes beside the displayed text, so the returned name is the one ListCharacterNames
 * gave and not a converted copy.
 */
#include "OrphanBadgeSelector.h"

#include "AnchorLayout.h"
#include "GuiText.h"
#include "Shape.h"

#include "chatlog/CharacterFiles.h"

#include <QByteArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace hl::gui {

namespace {

// UserRole is the first role Qt leaves to applications, so the bytes do not disturb what is
// displayed.
constexpr int NameRole = Qt::UserRole;

QListWidgetItem* NewEntry(const std::string& text)
{
    auto* item = new QListWidgetItem(ToQString(text));
    // Makes a copy of the bytes, so the entry does not depend on the lifetime of the text.
    item->setData(NameRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    return item;
}

} // namespace

TOrphanBadgeSelector::TOrphanBadgeSelector(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OrphanBadgeSelector"));
    setWindowTitle(QStringLiteral("Select Character to recieve badges"));
    // This hint works on Windows only; setFixedSize below holds the size on the other platforms.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* layout = new AnchorLayout(this, QSize(472, 294));

    Label1 = new QLabel(QStringLiteral("Badges"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->Place(Label1, QRect(7, 7, 48, 17), AnchorTopLeft);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->Place(ListBox1, QRect(8, 32, 208, 222), AnchorTopLeft | AnchorBottom);

    Shape1 = new TShape(this, Qt::red);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    layout->Place(Shape1, QRect(224, 88, 20, 48), AnchorTopLeft | AnchorRight);

    Label2 = new QLabel(QStringLiteral("Characters"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->Place(Label2, QRect(256, 7, 70, 17), AnchorTopLeft);

    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->Place(ListBox2, QRect(252, 32, 212, 222), AnchorTopRight | AnchorBottom);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    // Although it is the default button, OK starts disabled, so Enter cannot accept the dialog
    // before ListBox2Click has seen a character selected.
    BitBtn1->setEnabled(false);
    layout->Place(BitBtn1, QRect(292, 258, 83, 30), AnchorBottomRight);

    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    layout->Place(BitBtn2, QRect(380, 258, 83, 30), AnchorBottomRight);

    // Equal to the design size, so Arrange gets differences of 0 and the anchors move nothing.
    setFixedSize(472, 294);

    // The shape and the labels take no focus.
    setTabOrder(ListBox1, ListBox2);
    setTabOrder(ListBox2, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    // The selection signal covers the keyboard, the click signal a click on an entry already
    // selected. One click can run the slot twice, which changes nothing further.
    connect(ListBox2, &QListWidget::itemSelectionChanged, this, &TOrphanBadgeSelector::ListBox2Click);
    connect(ListBox2, &QListWidget::itemClicked, this, &TOrphanBadgeSelector::ListBox2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TOrphanBadgeSelector::SetOrphanBadges(const std::vector<std::string>& badges)
{
    ListBox1->clear();
    for (const auto& badge : badges)
        ListBox1->addItem(NewEntry(badge));
}

void TOrphanBadgeSelector::LoadCharacters(const std::string& directory)
{
    // Adds to the list without clearing it, unlike SetOrphanBadges, so it is meant to be called
    // once for a dialog.
    for (const auto& name : ListCharacterNames(directory))
        ListBox2->addItem(NewEntry(name));
}

std::optional<std::string> TOrphanBadgeSelector::SelectedCharacter() const
{
    const QList<QListWidgetItem*> selected = ListBox2->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // Single selection allows one entry at most, so the first is the whole choice.
    const QByteArray name = selected.first()->data(NameRole).toByteArray();
    return std::string(name.constData(), static_cast<size_t>(name.size()));
}

void TOrphanBadgeSelector::ListBox2Click()
{
    const QList<QListWidgetItem*> selected = ListBox2->selectedItems();
    // The selection signal also comes when a selection is dropped, and then there is no name to
    // show.
    if (selected.isEmpty())
        return;
    setWindowTitle(selected.first()->text());
    BitBtn1->setEnabled(true);
}

DialogOrphanChooser::DialogOrphanChooser(QWidget* parent, const ModalRunner& runModal)
    : parent_(parent), runModal_(runModal)
{
}

std::optional<std::string> DialogOrphanChooser::ChooseOrphanOwner(const std::vector<std::string>& orphanBadges,
                                                                   const std::string& directory)
{
    // A new dialog for each question, so no earlier list or selection carries over. It is
    // destroyed on return, before its parent.
    TOrphanBadgeSelector selector(parent_);
    selector.SetOrphanBadges(orphanBadges);
    selector.LoadCharacters(directory);
    if (runModal_(selector) != QDialog::Accepted)
        return std::nullopt;
    // Read while the dialog still exists, as the name lives in its list. With nothing selected the
    // result is empty, the same as after a cancel.
    return selector.SelectedCharacter();
}

} // namespace hl::gui
