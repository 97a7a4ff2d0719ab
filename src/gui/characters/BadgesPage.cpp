/*
 * Shows one character's badges as a filtered, sorted table and writes hand-made marks back to the
 * character's list. ShowCharacter only notes which list is wanted; Load reads it once the page is
 * visible, opening the badge book on first use, and ends in ApplyFilters, which also runs on
 * filter and sort changes and hands the model a fresh row order. Marking and Undo write through
 * HandMarks, then go through Done, which reads the list again, reports and emits listChanged. A
 * null badges_ means the character has yet to be read. Rows are named by sheet row, an index into
 * badges_->Rows(), since table rows change with each filter.
 */
#include "characters/BadgesPage.h"

#include "badgedb/BadgeDatabase.h"
#include "badges/BadgeBook.h"
#include "badges/CharacterBadges.h"
#include "badges/CharacterRecord.h"
#include "characters/BadgeCard.h"
#include "characters/BadgeIconCache.h"
#include "characters/BadgeTableModel.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "widgets/GuiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <numeric>
#include <set>

namespace hl::gui {

namespace {

constexpr int IconSize = 24;

// The name column and any section not listed here sort by name.
BadgeColumn ColumnOf(int section)
{
    switch (section) {
    case BadgeTableModel::TypeColumn: return BadgeColumn::Type;
    case BadgeTableModel::OwnedColumn: return BadgeColumn::Owned;
    case BadgeTableModel::CameColumn: return BadgeColumn::Came;
    case BadgeTableModel::ReleasedColumn: return BadgeColumn::Released;
    case BadgeTableModel::ProgressColumn: return BadgeColumn::Progress;
    default: return BadgeColumn::Name;
    }
}

} // namespace

BadgesPage::BadgesPage(QWidget* parent) : QWidget(parent), data_(std::make_unique<BadgeDatabase>())
{
    setObjectName(QStringLiteral("badgesPage"));
    characterLabel = new QLabel(this);
    characterLabel->setObjectName(QStringLiteral("badgesCharacterLabel"));
    characterLabel->setMinimumWidth(0);
    // With the Ignored policy the label's text does not count towards the width, so a long
    // character name is cut off instead of widening the window.
    characterLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("badgeSearchEdit"));
    searchEdit->setPlaceholderText(QStringLiteral("search names, badge texts, notes, how to earn"));
    searchEdit->setClearButtonEnabled(true);
    searchEdit->installEventFilter(this);
    auto* searchLabel = new QLabel(QStringLiteral("&Search:"), this);
    searchLabel->setBuddy(searchEdit);
    typeBox = new QComboBox(this);
    typeBox->setObjectName(QStringLiteral("badgeTypeBox"));
    typeBox->setToolTip(QStringLiteral("Badge type"));
    zoneBox = new QComboBox(this);
    zoneBox->setObjectName(QStringLiteral("badgeZoneBox"));
    zoneBox->setToolTip(QStringLiteral("Zone"));
    // The type and zone lists get narrower before the window gets wider.
    for (QComboBox* box : {typeBox, zoneBox}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
    }
    ownedBox = new QComboBox(this);
    ownedBox->setObjectName(QStringLiteral("badgeOwnedBox"));
    ownedBox->addItems({QStringLiteral("All"), QStringLiteral("Owned"), QStringLiteral("Missing")});
    canEarnBox = new QCheckBox(QStringLiteral("C&an earn"), this);
    canEarnBox->setObjectName(QStringLiteral("canEarnBox"));
    canEarnBox->setToolTip(QStringLiteral("Only the badges the character's morality can earn"));
    sinceBox = new QCheckBox(QStringLiteral("Released s&ince"), this);
    sinceBox->setObjectName(QStringLiteral("sinceBox"));
    sinceEdit = new QDateEdit(this);
    sinceEdit->setObjectName(QStringLiteral("sinceEdit"));
    sinceEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    sinceEdit->setCalendarPopup(true);
    // Matches the unchecked sinceBox; from then on its toggled signal, connected below, switches
    // the date field on and off.
    sinceEdit->setEnabled(false);
    closestButton = new QPushButton(QStringLiteral("C&losest to completion"), this);
    closestButton->setObjectName(QStringLiteral("closestButton"));
    closestButton->setCheckable(true);

    // The book is looked up at each call, not captured, because it is opened only when the page
    // first loads a character. Until then an icon request gets empty bytes.
    icons_ = std::make_unique<BadgeIconCache>([this](const std::string& path) {
        return book_ ? book_->IconPng(*data_, path) : std::string();
    });
    model = new BadgeTableModel(*icons_, this);
    table = new QTableView(this);
    table->setObjectName(QStringLiteral("badgesTable"));
    table->setModel(model);
    table->setIconSize(QSize(IconSize, IconSize));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(IconSize + 4);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->horizontalHeader()->setSectionsClickable(true);
    // Set before sortIndicatorChanged is connected, so it runs no filter pass. It must agree with
    // the starting values of sortColumn_ and ascending_ in the header: by name, ascending.
    table->horizontalHeader()->setSortIndicator(BadgeTableModel::NameColumn, Qt::AscendingOrder);
    table->setColumnWidth(BadgeTableModel::NameColumn, 260);
    table->installEventFilter(this);

    markButton = new QPushButton(QStringLiteral("&Mark as owned"), this);
    markButton->setObjectName(QStringLiteral("markButton"));
    markButton->setToolTip(QStringLiteral("Add the selected badges to the character's list by hand (Ctrl+M)"));
    unmarkButton = new QPushButton(QStringLiteral("&Unmark"), this);
    unmarkButton->setObjectName(QStringLiteral("unmarkButton"));
    unmarkButton->setToolTip(QStringLiteral("Take the selected badges out of the character's list (Ctrl+U)"));
    undoButton = new QPushButton(QStringLiteral("Undo"), this);
    undoButton->setObjectName(QStringLiteral("undoButton"));
    undoButton->setToolTip(QStringLiteral("Undo the last mark or unmark (Ctrl+Z)"));
    undoButton->setEnabled(false);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("badgesStatus"));
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* filters = new QHBoxLayout;
    filters->addWidget(searchLabel);
    filters->addWidget(searchEdit, 2);
    filters->addWidget(typeBox, 1);
    filters->addWidget(zoneBox, 1);
    filters->addWidget(ownedBox);
    auto* more = new QHBoxLayout;
    more->addWidget(characterLabel, 1);
    more->addWidget(canEarnBox);
    more->addWidget(sinceBox);
    more->addWidget(sinceEdit);
    more->addWidget(closestButton);
    auto* actions = new QHBoxLayout;
    actions->addWidget(markButton);
    actions->addWidget(unmarkButton);
    actions->addWidget(undoButton);
    actions->addWidget(statusLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(more);
    layout->addWidget(table, 1);
    layout->addLayout(actions);

    connect(searchEdit, &QLineEdit::textChanged, this, &BadgesPage::ApplyFilters);
    connect(typeBox, &QComboBox::currentIndexChanged, this, &BadgesPage::ApplyFilters);
    connect(zoneBox, &QComboBox::currentIndexChanged, this, &BadgesPage::ApplyFilters);
    connect(ownedBox, &QComboBox::currentIndexChanged, this, &BadgesPage::ApplyFilters);
    connect(canEarnBox, &QCheckBox::toggled, this, &BadgesPage::ApplyFilters);
    connect(sinceBox, &QCheckBox::toggled, sinceEdit, &QWidget::setEnabled);
    connect(sinceBox, &QCheckBox::toggled, this, &BadgesPage::ApplyFilters);
    connect(sinceEdit, &QDateEdit::dateChanged, this, &BadgesPage::ApplyFilters);
    connect(closestButton, &QPushButton::toggled, this, &BadgesPage::ApplyFilters);
    // The new sort must be stored before the button is unchecked: if it was checked, its toggled
    // signal runs ApplyFilters at once and already needs the new column. The call at the end
    // serves the case where the button was off and sends no signal.
    connect(table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        sortColumn_ = ColumnOf(section);
        ascending_ = order == Qt::AscendingOrder;
        closestButton->setChecked(false);
        ApplyFilters();
    });
    connect(table, &QTableView::doubleClicked, this, &BadgesPage::OpenCard);
    connect(markButton, &QPushButton::clicked, this, &BadgesPage::MarkSelected);
    connect(unmarkButton, &QPushButton::clicked, this, &BadgesPage::UnmarkSelected);
    connect(undoButton, &QPushButton::clicked, this, &BadgesPage::Undo);
    // The keys work only while the focus is on this page or one of its children. They do not
    // depend on the buttons, so each slot has to check for itself whether there is anything to do.
    const auto shortcut = [this](const QKeySequence& keys, void (BadgesPage::*slot)()) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_M), &BadgesPage::MarkSelected);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_U), &BadgesPage::UnmarkSelected);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &BadgesPage::Undo);
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs the full types.
BadgesPage::~BadgesPage() = default;

// Opens the book on the first call and fills the type and zone boxes from it; later calls return
// at once, so the boxes are filled only once. On failure book_ stays null, the reason goes to the
// status line, and the next call tries again.
bool BadgesPage::LoadBook()
{
    if (book_)
        return true;
    try {
        book_ = std::make_unique<BadgeBook>(*data_);
    } catch (const std::exception& e) {
        data_->CloseDatabase();
        statusLabel->setText(ToQString(e.what()));
        return false;
    }
    // The first item added to an empty box becomes its current one, which would send
    // currentIndexChanged and run ApplyFilters in the middle of loading. The first item of each
    // box carries an empty string as its data, and that is what ApplyFilters puts in the filter
    // for "every".
    const QSignalBlocker typeBlock(typeBox), zoneBlock(zoneBox);
    typeBox->addItem(QStringLiteral("Every type"), QString());
    for (const auto& type : book_->Types())
        typeBox->addItem(ToQString(type), ToQString(type));
    typeBox->addItem(QString::fromLatin1(UnknownBadgeType), QString::fromLatin1(UnknownBadgeType));
    zoneBox->addItem(QStringLiteral("Every zone"), QString());
    for (const auto& zone : book_->Zones())
        zoneBox->addItem(ToQString(zone), ToQString(zone));
    return true;
}

// Switches to another list without reading it while the page is hidden; showEvent reads it later
// because badges_ is null.
void BadgesPage::ShowCharacter(const std::string& outputDirectory, const std::string& path, const std::string& name)
{
    // Nothing to do when the same list is already read, or when the page is hidden and will read
    // it on showing. A visible page with nothing read goes on, so choosing the same character
    // again retries after the database failed to open.
    if (path == path_ && outputDirectory == outputDirectory_ && (badges_ || !isVisible()))
        return;
    outputDirectory_ = outputDirectory;
    path_ = path;
    name_ = name;
    badges_.reset();
    // The last action stays undoable (it names its own list), and what it
    // said stays while its character is shown again.
    if (!path.empty() && (!last_ || last_->path != path))
        statusLabel->clear();
    if (isVisible())
        Load();
}

void BadgesPage::Reload()
{
    badges_.reset();
    if (isVisible())
        Load();
}

// Reads the list and journal of path_ and rebuilds badges_ from them. Callers reset badges_ or
// find it null first. With no character the table is emptied and the book is not needed.
void BadgesPage::Load()
{
    if (path_.empty()) {
        characterLabel->setText(QStringLiteral("Select a character in the table"));
        model->SetRows(nullptr, {});
        return;
    }
    if (!LoadBook())
        return;
    CharacterRecord record;
    try {
        record = ReadCharacterRecord(outputDirectory_, path_);
    } catch (const std::exception& e) {
        // The record is still empty here, so the table is built from no entries while the status
        // line gives the reason.
        statusLabel->setText(ToQString(e.what()));
    }
    const bool newCharacter = morality_ != record.who.morality || !badges_;
    badges_ = std::make_shared<CharacterBadges>(*book_, record.entries, record.events, record.who);
    characterLabel->setText(ToQString(name_) + (record.who.morality.empty()
                                                     ? QString()
                                                     : QStringLiteral(" (%1)").arg(ToQString(record.who.morality))));
    if (newCharacter) {
        // Setting the box and the date would each run ApplyFilters through their signals; blocked,
        // the filters run just once, at the end.
        const QSignalBlocker earnBlock(canEarnBox), sinceBlock(sinceEdit);
        morality_ = record.who.morality;
        // On by default where the morality is known.
        canEarnBox->setEnabled(!morality_.empty());
        canEarnBox->setChecked(!morality_.empty());
        // What is new since the character was last played.
        if (record.lastSeen.size() >= 10)
            sinceEdit->setDate(QDate::fromString(ToQString(record.lastSeen.substr(0, 10)), Qt::ISODate));
    }
    ApplyFilters();
}

// Rebuilds the shown rows from scratch: gathers the filter from the widgets, picks the matching
// rows, sorts them and gives them to the model. It is connected to the filter widgets' signals, so
// it can run before any character is read and then just empties the table.
void BadgesPage::ApplyFilters()
{
    if (!badges_) {
        model->SetRows(nullptr, {});
        return;
    }
    BadgeFilter filter;
    filter.type = ToBytes(typeBox->currentData().toString());
    filter.zone = ToBytes(zoneBox->currentData().toString());
    // The indexes follow the order of the items added in the constructor (0 all, 1 owned, 2
    // missing), so a change there has to be made here too.
    filter.ownership = ownedBox->currentIndex() == 1   ? Ownership::Owned
                       : ownedBox->currentIndex() == 2 ? Ownership::Missing
                                                       : Ownership::All;
    // The box is disabled when the character's morality is not known, and its tick then does not
    // count.
    filter.canEarn = canEarnBox->isEnabled() && canEarnBox->isChecked();
    if (sinceBox->isChecked())
        filter.since = ToBytes(sinceEdit->date().toString(Qt::ISODate));
    filter.search = ToBytes(searchEdit->text());
    // The current badge stays current when it is still shown.
    const QModelIndex current = table->currentIndex();
    // Must be read before SetRows replaces the mapping. For example, if table row 3 shows sheet
    // row 40 and a new filter moves that badge to table row 0, TableRowOf(40) finds it there
    // below.
    const int currentRow = current.isValid() ? model->SheetRowAt(current.row()) : -1;
    std::vector<int> rows = FilterRows(*badges_, filter);
    if (closestButton->isChecked())
        SortClosestToCompletion(*badges_, rows);
    else
        SortRows(*badges_, rows, sortColumn_, ascending_);
    // In the order by name, what the search names comes first.
    if (!closestButton->isChecked() && sortColumn_ == BadgeColumn::Name)
        NameMatchesFirst(*badges_, rows, filter.search);
    model->SetRows(badges_, std::move(rows));
    if (currentRow >= 0) {
        const int row = model->TableRowOf(currentRow);
        if (row >= 0)
            table->setCurrentIndex(model->index(row, 0));
    }
}

// Gives the selected rows as sheet rows, in ascending order and without duplicates because they
// pass through a set. With nothing selected the current row stands in, so a mark also works on the
// badge that has only the cursor; with neither, the result is empty.
std::vector<int> BadgesPage::SelectedSheetRows() const
{
    std::set<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows.insert(model->SheetRowAt(index.row()));
    if (rows.empty() && table->currentIndex().isValid())
        rows.insert(model->SheetRowAt(table->currentIndex().row()));
    return {rows.begin(), rows.end()};
}

void BadgesPage::OpenCard()
{
    const QModelIndex current = table->currentIndex();
    if (!badges_ || !current.isValid())
        return;
    const int sheetRow = model->SheetRowAt(current.row());
    const SheetRow& row = badges_->Rows()[static_cast<size_t>(sheetRow)];
    std::vector<OtherCharacter> others;
    // The callback is set by the page's owner and may be empty; the card then gets no other
    // characters.
    if (characters)
        for (const auto& [name, path] : characters()) {
            if (path == path_)
                continue;
            BadgeList list;
            try {
                ReadBadgeListFile(path, list);
            } catch (const std::exception&) {
                // A list that cannot be read leaves that character off the card instead of keeping
                // the card from opening.
                continue;
            }
            others.push_back({name, list.Contains(row.entry)});
        }
    // The icon is asked of the name column whichever column was clicked, through the model.
    const QIcon icon = model->data(model->index(current.row(), BadgeTableModel::NameColumn), Qt::DecorationRole)
                           .value<QIcon>();
    // Only one card is kept. The old one is deleted when control returns to the event loop, so its
    // own pending event handling can finish first.
    if (card)
        card->deleteLater();
    card = new BadgeCard(*badges_, sheetRow, icon, others, this);
    // Closing must only hide the card: `card` keeps pointing to it and is used again above when
    // the next one opens.
    card->setAttribute(Qt::WA_DeleteOnClose, false);
    card->show();
}

void BadgesPage::MarkSelected() { Marking(true); }

void BadgesPage::UnmarkSelected() { Marking(false); }

// Passes on only the badges whose state would change. With five rows selected and two of them
// owned already, marking sends three entries, so a later undo does not take away the two that were
// there before.
void BadgesPage::Marking(bool mark)
{
    if (!badges_)
        return;
    std::vector<std::string> entries;
    for (int sheetRow : SelectedSheetRows()) {
        const SheetRow& row = badges_->Rows()[static_cast<size_t>(sheetRow)];
        if (row.owned != mark)
            entries.push_back(row.entry);
    }
    if (entries.empty()) {
        statusLabel->setText(mark ? QStringLiteral("The selected badges are owned already")
                                  : QStringLiteral("The selected badges are not owned"));
        return;
    }
    try {
        HandMarks marks(outputDirectory_, nullptr);
        const MarkResult result = mark ? marks.Mark(path_, entries, LocalTimeNow()) : marks.Unmark(path_, entries);
        // Reached only when the write succeeded. It replaces the action before it, so undo goes
        // back one step; after a failed write the earlier action can still be undone.
        last_ = Action{mark, outputDirectory_, path_, result};
        undoButton->setEnabled(true);
        Done(mark ? "Marked as owned" : "Unmarked", result, path_);
    } catch (const std::exception& e) {
        // Not done: the one line says which file and why.
        statusLabel->setText(ToQString(e.what()));
    }
}

// Takes back the last action, also when another character is on show by now. If the write fails
// last_ is kept, so the undo can be tried again.
void BadgesPage::Undo()
{
    // Ctrl+Z gets here even while the button is disabled.
    if (!last_)
        return;
    try {
        // Directory and path come from the action, not from the page, which may have moved on to
        // another list. A mark is undone by unmarking the entries it reported; an unmark hands its
        // whole result to Restore.
        HandMarks marks(last_->outputDirectory, nullptr);
        const MarkResult result =
            last_->mark ? marks.Unmark(last_->path, last_->result.entries) : marks.Restore(last_->path, last_->result);
        // Copied because last_.reset() destroys the string that Done still needs.
        const std::string path = last_->path;
        last_.reset();
        undoButton->setEnabled(false);
        Done("Undone", result, path);
    } catch (const std::exception& e) {
        statusLabel->setText(ToQString(e.what()));
    }
}

// Ends a mark, unmark or undo that was written, with a line such as "Marked as owned: 3 badges". A
// journal problem is added to that line and does not count as a failure, since the list itself has
// been written.
void BadgesPage::Done(const std::string& what, const MarkResult& result, const std::string& path)
{
    QString text = ToQString(what) + QStringLiteral(": ") + QString::number(result.entries.size())
                   + (result.entries.size() == 1 ? QStringLiteral(" badge") : QStringLiteral(" badges"));
    if (!result.journalProblem.empty())
        text += QStringLiteral("; journal not written: ") + ToQString(result.journalProblem);
    // Loading may write to the status line, so the text is set afterwards. The signal comes last,
    // when the page already shows the new state.
    Reload();
    statusLabel->setText(text);
    emit listChanged(ToQString(path));
}

void BadgesPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first time the page shows: room for the table when the window
    // holding it gives it only a few rows (the splitter above keeps what
    // the player sets afterwards).
    if (!roomMade_) {
        roomMade_ = true;
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* splitter = qobject_cast<QSplitter*>(w)) {
                const QList<int> sizes = splitter->sizes();
                const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
                // Eight rows of 24 + 4 pixels make 224; a lower table gets the split one third to
                // two thirds. Subtracting total / 3 keeps the sum exact: 1000 becomes 333 and 667.
                // Only the nearest splitter is looked at, and only if it has two parts.
                if (sizes.size() == 2 && table->height() < 8 * table->verticalHeader()->defaultSectionSize())
                    splitter->setSizes({total / 3, total - total / 3});
                break;
            }
    }
    // Catches up on a character set, or a list changed, while the page was hidden.
    if (!badges_)
        Load();
    searchEdit->setFocus(Qt::OtherFocusReason);
    searchEdit->selectAll();
}

// Handles keys for the search box and the table before they do. Returning true keeps the key from
// the widget; everything else goes on to the base class.
bool BadgesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Without rows Down stays with the search box, as there would be nothing to move to.
        if (watched == searchEdit && key->key() == Qt::Key_Down && model->rowCount() > 0) {
            table->setFocus(Qt::TabFocusReason);
            if (!table->currentIndex().isValid())
                table->setCurrentIndex(model->index(0, 0));
            // The row is selected as well as current, so the mark and unmark buttons act on it
            // straight away.
            table->selectRow(table->currentIndex().row());
            return true;
        }
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter.
        if (watched == table && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            OpenCard();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hl::gui
