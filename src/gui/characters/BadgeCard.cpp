/*
 * Builds a badge's card once, in the constructor, from one sheet row and its entry in the badge
 * book. The content goes into a body widget inside a scroll area, and the dialog is then sized to
 * fit it. The card keeps no reference to the badges it was built from: labels hold their text, and
 * the buttons' handlers hold copies of what they need. A row without a book entry gets only the
 * title, a short note and the other characters.
 */
#include "characters/BadgeCard.h"

#include "badges/BadgeBook.h"
#include "badges/BookFormat.h"
#include "badges/CharacterBadges.h"
#include "widgets/GuiText.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

namespace {

QLabel* Wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// For text that is set between tags: a "<" in a name would otherwise be read as markup.
QString Escaped(const std::string& text) { return ToQString(text).toHtmlEscaped(); }

} // namespace

BadgeCard::BadgeCard(const CharacterBadges& badges, int sheetRow, const QIcon& icon,
                     const std::vector<OtherCharacter>& others, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("badgeCard"));
    // The caller must pass a valid row; the index is not checked here.
    const SheetRow& row = badges.Rows()[static_cast<size_t>(sheetRow)];
    setWindowTitle(ToQString(row.name));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setSpacing(4);

    auto* head = new QHBoxLayout;
    auto* picture = new QLabel(body);
    picture->setPixmap(icon.pixmap(QSize(48, 48)));
    head->addWidget(picture, 0, Qt::AlignTop);
    titleLabel = new QLabel(body);
    titleLabel->setObjectName(QStringLiteral("cardTitle"));
    titleLabel->setWordWrap(true);
    // Grows from the left, for example "NAME, TYPE, owned (CAME), PROGRESS" with the name bold on
    // its own line; the last two parts appear only when there is something to say.
    QString title = QStringLiteral("<b>%1</b><br>%2, %3").arg(Escaped(row.name), Escaped(row.type),
                                                               row.owned ? QStringLiteral("owned") : QStringLiteral("missing"));
    if (!row.came.empty())
        title += QStringLiteral(" (%1)").arg(Escaped(row.came));
    if (row.of > 0)
        title += QStringLiteral(", %1").arg(Escaped(ProgressText(row)));
    titleLabel->setText(title);
    head->addWidget(titleLabel, 1);
    layout->addLayout(head);

    // Made before the cases part, so that the public member points to a label for each badge. It
    // enters the layout only when there are requirements to list.
    requirementsLabel = Wrapped({}, body);
    requirementsLabel->setObjectName(QStringLiteral("cardRequirements"));
    if (row.book < 0) {
        layout->addWidget(Wrapped(QStringLiteral("This list entry is not in the badge database."), body));
    } else {
        const BookBadge& badge = badges.Book()[static_cast<size_t>(row.book)];
        QString names;
        // names and badgeTexts run in parallel: text i belongs to name i, so there must be at
        // least as many texts as names.
        for (size_t i = 0; i < badge.names.size(); ++i) {
            names += QStringLiteral("<b>%1</b> (%2)").arg(Escaped(badge.names[i].name), Escaped(SeenByText(badge.names[i])));
            if (!badge.badgeTexts[i].empty())
                names += QStringLiteral(": <i>%1</i>").arg(Escaped(badge.badgeTexts[i]));
            names += QStringLiteral("<br>");
        }
        layout->addWidget(Wrapped(names, body));
        if (!badge.effect.empty())
            layout->addWidget(Wrapped(QStringLiteral("Effect: ") + ToQString(badge.effect), body));
        if (!badge.description.empty())
            layout->addWidget(Wrapped(QStringLiteral("How to earn it: ") + ToQString(badge.description), body));
        if (!badge.notes.empty() && badge.type != "History")
            layout->addWidget(Wrapped(QStringLiteral("Notes: ") + ToQString(badge.notes), body));
        QString required;
        for (const RequirementView& view : badges.Requirements(static_cast<size_t>(sheetRow))) {
            // A ticked box for met, an empty box for not met, and a plain bullet for any other
            // state.
            const QString mark = view.state == RequirementState::Met      ? QStringLiteral("\u2611 ")
                                 : view.state == RequirementState::NotMet ? QStringLiteral("\u2610 ")
                                                                          : QStringLiteral("\u2022 ");
            required += mark + Escaped(RequirementText(*view.requirement, view.name)) + QStringLiteral("<br>");
        }
        requirementsLabel->setText(required);
        if (!required.isEmpty())
            layout->addWidget(requirementsLabel);
        // The places: a requirement's or the badge's own, each with its copy button.
        auto* places = new QGridLayout;
        int line = 0;
        // Adds one row to the grid. It captures by reference, which is fine only because it is
        // called within this constructor; the click handler outlives the constructor and so holds
        // its own copy of the command.
        const auto addPlace = [&](const QString& text, const Coordinates& at) {
            places->addWidget(Wrapped(text, body), line, 0);
            auto* copy = new QPushButton(QStringLiteral("Copy /thumbtack"), body);
            const QString command = ToQString(ThumbtackCommand(at));
            copy->setToolTip(command);
            thumbtacks << command;
            connect(copy, &QPushButton::clicked, this, [command] { QApplication::clipboard()->setText(command); });
            // The row number moves on only here, after both the text and its button have used it.
            // It also counts the places, which the tests below rely on.
            places->addWidget(copy, line++, 1);
        };
        // A requirement without coordinates gets no row. With a zone "Z" and the number "3" the
        // text starts "Z (map 3) at "; without a number it starts "Z at ".
        for (const auto& r : badge.requirements)
            if (r.at)
                addPlace(ToQString(r.zone + (r.number.empty() ? "" : " (map " + r.number + ")") + " at "
                                   + CoordinatesText(*r.at)),
                         *r.at);
        // The badge's own places are used only when no requirement gave one, so the two kinds are
        // never mixed.
        if (line == 0)
            for (const auto& place : badge.places)
                if (place.at)
                    addPlace(ToQString(PlaceText(place)), *place.at);
        if (line > 0)
            layout->addLayout(places);
        QString facts;
        if (!badge.setTitleIds.empty())
            facts += QStringLiteral("Settitle: %1<br>").arg(Escaped(badge.setTitleIds));
        facts += QStringLiteral("Released: %1").arg(badge.released.empty() ? QStringLiteral("not known")
                                                                           : Escaped(badge.released));
        layout->addWidget(Wrapped(facts, body));
        for (const auto& link : badge.links) {
            // The caption shows only what follows the last slash: "wiki/Some_Badge" becomes
            // "Some_Badge". The tooltip has the whole link.
            auto* open = new QPushButton(QStringLiteral("Open the wiki: ") + ToQString(link).section('/', -1), body);
            open->setToolTip(ToQString(link));
            const QUrl url(ToQString(link));
            connect(open, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
            layout->addWidget(open);
        }
    }
    QString have, need;
    // Appends to one of two lists, with a comma only when that list already has a name: A owning,
    // B not and C owning give "A, C" and "B".
    for (const auto& other : others)
        (other.owns ? have : need) += ((other.owns ? have : need).isEmpty() ? QString() : QStringLiteral(", "))
                                      + ToQString(other.name);
    if (!have.isEmpty())
        layout->addWidget(Wrapped(QStringLiteral("Have it: ") + have, body));
    if (!need.isEmpty())
        layout->addWidget(Wrapped(QStringLiteral("Need it: ") + need, body));
    layout->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll, 1);
    outer->addWidget(buttons);
    // As large as the card's content, within the screen: a typical badge's
    // card needs no scrolling at any scale.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    // At most 620 wide, with 40 pixels left free on a small screen: 600 available pixels give a
    // width of 560.
    const int width = std::min(620, room.width() - 40);
    const int margins = outer->contentsMargins().left() + outer->contentsMargins().right();
    // The labels wrap, so the height depends on the width. It is asked for the width that remains
    // inside the outer margins: with margins of 9 on both sides, 620 - 18 = 602.
    const int bodyHeight = body->heightForWidth(width - margins);
    // A result of zero or less means that the layout has no height for a width, and the size hint
    // stands in. The buttons, the spacing, the margins and 4 spare pixels are added, since the
    // dialog holds more than the body.
    const int height = (bodyHeight > 0 ? bodyHeight : body->sizeHint().height()) + buttons->sizeHint().height()
                       + outer->spacing() + outer->contentsMargins().top() + outer->contentsMargins().bottom() + 4;
    // A taller card is cut to the screen's height less 40, and the scroll area takes up the rest.
    resize(width, std::min(height, room.height() - 40));
}

} // namespace hl::gui
