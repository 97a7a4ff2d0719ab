/*
 * Lists the zones where a character still lacks badge requirements and shows a route through the
 * chosen one, with ways to copy and save it. ShowCharacter reads the character's list into held_,
 * narrows the catalog into earnable_ and fills the zones from both. ShowRoute then computes route_
 * for the chosen zone and start point, and the table, the map, the copied text, the binds and the
 * picture work from that one result. The checklist is built from earnable_ and held_ instead, as
 * it covers more than one zone. Exceptions from reading, routing and saving are caught and shown
 * as text in a label.
 */
#include "characters/RoutePage.h"

#include "characters/RouteMap.h"
#include "widgets/GuiText.h"

#include "places/Checklist.h"
#include "places/PlaceTables.h"
#include "places/RouteBinds.h"
#include "places/StartPoint.h"
#include "places/ZoneStops.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "text/FileSystem.h"

#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace hl::gui {

namespace {

// The item's text has a count after the zone, so the bare name is kept under this role, for
// ShowRoute and for finding the chosen zone again.
constexpr int ZoneRole = Qt::UserRole + 1;

// The item has no owner until it is passed to setItem, where the table takes it over.
QTableWidgetItem* Cell(const std::string& text, bool number = false)
{
    auto* item = new QTableWidgetItem(ToQString(text));
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

RoutePage::RoutePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("routePage"));
    characterLabel = new QLabel(this);
    characterLabel->setObjectName(QStringLiteral("routeCharacterLabel"));
    auto* zonesLabel = new QLabel(QStringLiteral("&Zones worth a trip:"), this);
    zonesList = new QListWidget(this);
    zonesList->setObjectName(QStringLiteral("zonesList"));
    zonesLabel->setBuddy(zonesList);

    auto* fromLabel = new QLabel(QStringLiteral("Fro&m:"), this);
    fromEdit = new QLineEdit(this);
    fromEdit->setObjectName(QStringLiteral("routeFromEdit"));
    fromEdit->setPlaceholderText(QStringLiteral("X, Y, Z as /loc shows it, then Enter; empty: the best stop"));
    fromEdit->setClearButtonEnabled(true);
    fromLabel->setBuddy(fromEdit);
    copyButton = new QPushButton(QStringLiteral("&Copy"), this);
    copyButton->setObjectName(QStringLiteral("copyRouteButton"));
    copyButton->setToolTip(QStringLiteral("Put the route on the clipboard as text"));
    // The copy and saving buttons start disabled. ShowRoute enables those that need a route,
    // ShowCharacter the one for the checklist.
    copyButton->setEnabled(false);

    bindsButton = new QPushButton(QStringLiteral("Save as b&inds…"), this);
    bindsButton->setObjectName(QStringLiteral("routeBindsButton"));
    bindsButton->setToolTip(QStringLiteral("Write a bind file per stop into a folder: in the game each press of F9"
                                           " sets the waypoint at the next stop"));
    bindsButton->setEnabled(false);
    checklistButton = new QPushButton(QStringLiteral("Save chec&klist…"), this);
    checklistButton->setObjectName(QStringLiteral("checklistButton"));
    checklistButton->setToolTip(QStringLiteral("Save every zone worth a trip with its route as one page to carry on a phone"));
    checklistButton->setEnabled(false);
    routeMap = new RouteMap(this);
    pictureButton = new QPushButton(QStringLiteral("Save &picture…"), this);
    pictureButton->setObjectName(QStringLiteral("routePictureButton"));
    pictureButton->setToolTip(QStringLiteral("Save the map of the route as a PNG picture"));
    pictureButton->setEnabled(false);
    copiedLabel = new QLabel(this);
    copiedLabel->setObjectName(QStringLiteral("routeCopiedLabel"));
    copiedLabel->setWordWrap(true);
    copiedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    routeSummary = new QLabel(this);
    routeSummary->setObjectName(QStringLiteral("routeSummary"));
    routeSummary->setWordWrap(true);
    routeSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    routeTable = new QTableWidget(0, 10, this);
    routeTable->setObjectName(QStringLiteral("routeTable"));
    routeTable->setHorizontalHeaderLabels({QStringLiteral("Stop"), QStringLiteral("Name"), QStringLiteral("Type"),
                                           QStringLiteral("Map"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                                           QStringLiteral("Distance"), QStringLiteral("Total"),
                                           QStringLiteral("Where")});
    routeTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    routeTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    routeTable->setTabKeyNavigation(false);
    routeTable->setAlternatingRowColors(true);
    routeTable->verticalHeader()->hide();
    routeTable->horizontalHeader()->setStretchLastSection(true);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(characterLabel);
    leftLayout->addWidget(zonesLabel);
    leftLayout->addWidget(zonesList, 1);
    leftLayout->addWidget(pictureButton);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* fromRow = new QHBoxLayout;
    fromRow->addWidget(fromLabel);
    fromRow->addWidget(fromEdit, 1);
    fromRow->addWidget(copyButton);
    rightLayout->addLayout(fromRow);
    // The saving buttons in a row of their own, so that the page (and the
    // window) stays narrow enough to stand beside the main window.
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(bindsButton);
    saveRow->addWidget(checklistButton);
    saveRow->addStretch(1);
    rightLayout->addLayout(saveRow);
    rightLayout->addWidget(routeSummary);
    rightLayout->addWidget(routeTable, 1);
    rightLayout->addWidget(routeMap, 1);
    rightLayout->addWidget(copiedLabel);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);

    // Tab goes from the zone to its start point and the table, then on to the buttons and the map.
    // Without these calls it would follow the order in which the widgets were created.
    setTabOrder(zonesList, fromEdit);
    setTabOrder(fromEdit, routeTable);
    setTabOrder(routeTable, copyButton);
    setTabOrder(copyButton, bindsButton);
    setTabOrder(bindsButton, checklistButton);
    setTabOrder(checklistButton, routeMap);
    setTabOrder(routeMap, pictureButton);

    // A start point belongs to the zone it was typed for.
    connect(zonesList, &QListWidget::currentRowChanged, this, [this] {
        // Clearing the text does not emit returnPressed, so the route is worked out once, by the
        // next line.
        fromEdit->clear();
        ShowRoute();
    });
    // The start point is taken on Enter and not while typing, so a half-typed one is not parsed.
    connect(fromEdit, &QLineEdit::returnPressed, this, &RoutePage::ShowRoute);
    connect(copyButton, &QPushButton::clicked, this, &RoutePage::CopyRoute);
    connect(bindsButton, &QPushButton::clicked, this, &RoutePage::ChooseBindsFolder);
    connect(checklistButton, &QPushButton::clicked, this, &RoutePage::ChooseChecklistFile);
    connect(pictureButton, &QPushButton::clicked, this, &RoutePage::ChoosePictureFile);
    // Comes last because it writes to the widgets made above. It gives the page its first message
    // and an empty route.
    ShowCharacter({}, {});
}

RoutePage::~RoutePage() = default;

// With a null catalog the page shows problem, or a standard text when that is empty. Passing the
// members back keeps the path equal, so the page is rebuilt as for the same character and the
// typed start point stays.
void RoutePage::SetCatalog(std::unique_ptr<PlaceCatalog> catalog, const std::string& problem)
{
    catalog_ = std::move(catalog);
    problem_ = problem;
    ShowCharacter(name_, path_, morality_, reach_);
}

// Rebuilds the whole page from the list file at path, and so also serves to refresh it after that
// file has changed. An equal path counts as the same character, whose chosen zone is selected
// again if it is still listed.
void RoutePage::ShowCharacter(const std::string& name, const std::string& path, const std::string& morality,
                              std::shared_ptr<const BadgeReach> reach)
{
    // Must be read before the list is cleared below, which deletes the items.
    const QString chosen = zonesList->currentItem() ? zonesList->currentItem()->data(ZoneRole).toString() : QString();
    const bool sameCharacter = path == path_;
    if (!sameCharacter)
        fromEdit->clear();
    name_ = name;
    path_ = path;
    morality_ = morality;
    reach_ = std::move(reach);
    // Emptied before the checks that follow, so that an early return leaves neither another
    // character's badges nor an enabled checklist button behind.
    held_.clear();
    checklistButton->setEnabled(false);
    {
        // Clearing the list changes its current row. Unblocked, the connected slot would wipe the
        // start point and run ShowRoute in the middle of the change.
        const QSignalBlocker block(zonesList);
        zonesList->clear();
    }
    if (!catalog_) {
        characterLabel->setText(ToQString(problem_.empty() ? std::string("No badge database") : problem_));
        ClearRoute({});
        return;
    }
    if (path.empty()) {
        characterLabel->setText(QStringLiteral("Choose a character in the table above."));
        ClearRoute({});
        return;
    }
    BadgeList list;
    try {
        ReadBadgeListFile(path, list);
    } catch (const std::exception& e) {
        characterLabel->setText(ToQString(e.what()));
        ClearRoute({});
        return;
    }
    // Kept so that ShowRoute and SaveChecklist work from the same badges as the zone list, even if
    // the file changes in the meantime.
    held_ = list.Entries();
    checklistButton->setEnabled(true);
    // Narrowed when both the reach and the morality are known, otherwise a copy of the whole
    // catalog. Zones, route and checklist all take earnable_; using catalog_ in one of them would
    // make them disagree about what is missing.
    earnable_ = reach_ && !morality_.empty() ? catalog_->EarnableBy(*reach_, morality_) : *catalog_;
    const auto zones = ZonesWorthATrip(earnable_, list);
    characterLabel->setText(ToQString(zones.empty() ? "Nothing with a place is missing for " + name + "."
                                                    : "For " + name + ":"));
    // Row 0 stays the choice when the character is new or the zone chosen before is gone.
    int current = 0;
    {
        // Blocked again, since filling the list and setting the row would run the slot. ShowRoute
        // is called once after the block instead.
        const QSignalBlocker block(zonesList);
        for (const auto& zone : zones) {
            // Giving zonesList as the parent appends the item, which makes count() - 1 its row
            // further down.
            auto* item = new QListWidgetItem(
                ToQString(zone.zone + " (" + std::to_string(zone.Total())
                          + (zone.Total() == 1 ? " requirement)" : " requirements)")),
                zonesList);
            item->setData(ZoneRole, ToQString(zone.zone));
            item->setToolTip(QStringLiteral("%1 requirements to meet here: %2 of Exploration badges, %3 plaques;"
                                            " of %4 badges")
                                 .arg(zone.Total())
                                 .arg(zone.exploration)
                                 .arg(zone.plaques)
                                 .arg(zone.badges));
            if (sameCharacter && item->data(ZoneRole).toString() == chosen)
                current = zonesList->count() - 1;
        }
        if (zonesList->count())
            zonesList->setCurrentRow(current);
    }
    ShowRoute();
}

// The common way out when there is no route to show. It drops route_, so that copying and saving
// find nothing, and empties what was drawn from it. The checklist button is left alone, as it
// depends on the character and not on one zone.
void RoutePage::ClearRoute(const QString& summary)
{
    route_.reset();
    copiedLabel->clear();
    routeTable->setRowCount(0);
    routeSummary->setText(summary);
    copyButton->setEnabled(false);
    bindsButton->setEnabled(false);
    pictureButton->setEnabled(false);
    routeMap->SetRoute(std::nullopt);
}

void RoutePage::ShowRoute()
{
    if (!catalog_ || !zonesList->currentItem()) {
        ClearRoute({});
        return;
    }
    const std::string zone = ToBytes(zonesList->currentItem()->data(ZoneRole).toString());
    std::optional<Point> from;
    const std::string fromText = ToBytes(fromEdit->text().trimmed());
    // An empty text leaves from unset, and RouteThrough gets no start point. A text that cannot be
    // parsed ends here with the reason, rather than with a route from a place the user did not ask
    // for.
    if (!fromText.empty()) {
        std::string problem;
        from = ParseStartPoint(fromText, problem);
        if (!from) {
            ClearRoute(ToQString(problem));
            return;
        }
    }
    BadgeList list;
    list.Assign(held_);
    try {
        // route_ is already set when RequirementsElsewhere runs. If that throws, ClearRoute in the
        // handler drops the unfinished result.
        route_ = RouteThrough(zone, ZoneStops(earnable_, list, zone), from);
        route_->elsewhere = RequirementsElsewhere(earnable_, list, zone);
    } catch (const std::exception& e) {
        ClearRoute(ToQString(e.what()));
        return;
    }
    // The first line alone goes into the summary, followed by a line for each badge that also
    // needs something elsewhere; the stops are listed in the table.
    std::string summary = RouteLines(*route_).front();
    for (const auto& badge : route_->elsewhere)
        summary += "\n" + ElsewhereText(badge);
    routeSummary->setText(ToQString(summary));
    copiedLabel->clear();

    const CsvTable table = RouteTable(*route_);
    routeTable->setRowCount(static_cast<int>(table.rows.size()));
    for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
        const auto& row = table.rows[static_cast<size_t>(r)];
        // Columns 0 and 4 to 8 hold the stop number, the coordinates and the distances, and are
        // aligned right.
        for (int c = 0; c < static_cast<int>(row.size()); ++c)
            routeTable->setItem(r, c, Cell(row[static_cast<size_t>(c)], c == 0 || c >= 4));
        const size_t i = static_cast<size_t>(r);
        // Relies on RouteTable giving the placed stops first and the unplaced ones after them.
        // With 5 placed and 2 unplaced stops, row 4 is route[4] and row 5 is unplaced[0].
        const Stop& stop = i < route_->route.size() ? route_->route[i].stop : route_->unplaced[i - route_->route.size()];
        // Set after the loop, so this text takes the place of anything the row had in column 9.
        routeTable->setItem(r, 9, Cell(stop.place.text));
    }
    routeTable->resizeColumnsToContents();
    // Copying needs a row of any kind, while binds and picture need a stop on the route. A zone
    // with nothing but unplaced stops therefore enables the copy button alone.
    copyButton->setEnabled(!table.rows.empty());
    bindsButton->setEnabled(!route_->route.empty());
    pictureButton->setEnabled(!route_->route.empty());
    // The places of the zone's requirements already met, in grey.
    std::vector<Point> met;
    // A badge in the character's list counts as met with all its requirements. Places without
    // coordinates are passed over, as the map could not draw them.
    for (const auto& badge : earnable_.Badges())
        if (list.Contains(badge.displayName))
            for (const auto& requirement : badge.requirements)
                for (const auto& place : requirement.places)
                    if (place.zone == zone && place.at)
                        met.push_back(*place.at);
    routeMap->SetRoute(route_, std::move(met));
}

std::vector<std::string> RoutePage::RouteText() const
{
    return route_ ? RouteLines(*route_) : std::vector<std::string>();
}

// The text ends with a line break after its last line too. Without a route RouteText is empty, and
// the clipboard keeps what it had.
void RoutePage::CopyRoute()
{
    QStringList lines;
    for (const auto& line : RouteText())
        lines << ToQString(line);
    if (lines.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    copiedLabel->setText(QStringLiteral("Copied the route (%1 lines) to the clipboard.").arg(lines.size()));
}

void RoutePage::ChooseBindsFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Save as binds"));
    if (!folder.isEmpty())
        SaveBinds(folder);
}

// Kept apart from the dialog, so that it can run with a folder that is already known; the
// checklist and the picture are split the same way. SaveRouteBinds returns the text that the label
// shows.
void RoutePage::SaveBinds(const QString& folder)
{
    if (!route_)
        return;
    try {
        copiedLabel->setText(ToQString(SaveRouteBinds(*route_, ToBytes(folder), std::string(DefaultBindKey))));
    } catch (const std::exception& e) {
        copiedLabel->setText(ToQString(std::string("No bind file written: ") + e.what()));
    }
}

void RoutePage::ChooseChecklistFile()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save checklist"),
                                                      ToQString(name_ + " checklist.html"),
                                                      QStringLiteral("Web pages (*.html)"));
    if (!file.isEmpty())
        SaveChecklist(file);
}

// Needs a catalog and a character but no route_. Without the two, earnable_ may still be the one
// of an earlier character, so nothing is written.
void RoutePage::SaveChecklist(const QString& file)
{
    if (!catalog_ || path_.empty())
        return;
    try {
        BadgeList list;
        list.Assign(held_);
        const auto zones = BuildChecklist(earnable_, list);
        const std::string date = ToBytes(QDate::currentDate().toString(Qt::ISODate));
        WriteFileAtomically(ToBytes(file), ChecklistHtml(name_, date, zones));
        copiedLabel->setText(QStringLiteral("Saved the checklist of %1 (%2 zones) to %3")
                                 .arg(ToQString(name_))
                                 .arg(zones.size())
                                 .arg(file));
    } catch (const std::exception& e) {
        copiedLabel->setText(ToQString(std::string("No checklist saved: ") + e.what()));
    }
}

void RoutePage::ChoosePictureFile()
{
    // Suggests the zone's name as the file name, or "route" when there is no route.
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save picture"),
                                                      ToQString((route_ ? route_->zone : std::string("route")) + ".png"),
                                                      QStringLiteral("PNG pictures (*.png)"));
    if (!file.isEmpty())
        SavePicture(file);
}

// Draws the map anew at the size and pixel density it has on screen, so the picture has the same
// layout as the page.
void RoutePage::SavePicture(const QString& file)
{
    if (!route_)
        return;
    const QImage picture = routeMap->Picture(routeMap->size(), routeMap->devicePixelRatioF());
    // Encoded in memory first, so that a failure to draw or encode is reported before anything is
    // written to the chosen file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        copiedLabel->setText(QStringLiteral("No picture saved: the map could not be drawn"));
        return;
    }
    try {
        WriteFileAtomically(ToBytes(file), std::string_view(png.constData(), static_cast<size_t>(png.size())));
        copiedLabel->setText(QStringLiteral("Saved the picture of the route to %1").arg(file));
    } catch (const std::exception& e) {
        copiedLabel->setText(ToQString(std::string("No picture saved: ") + e.what()));
    }
}

} // namespace hl::gui
