// The Characters window's "Route" page: for the selected character, the
// zones worth a trip (most missing Exploration badges and plaques first),
// and for the zone chosen in that list the shortest way through them as a
// table (stop, name, what stands there, X, Y, Z, distance, running total,
// where a plaque stands), from the start point typed in "From" or from the
// best stop. "Copy" puts the route on the clipboard as the command line
// prints it. A character of known morality is offered only the badges that
// morality can earn.
#pragma once

#include "places/PlaceCatalog.h"
#include "places/ZoneRoute.h"
#include "roster/BadgeReach.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace hl::gui {
class RouteMap;
}

namespace hl::gui {

class RoutePage : public QWidget {
    Q_OBJECT
public:
    explicit RoutePage(QWidget* parent = nullptr);
    ~RoutePage() override;

    QLabel* characterLabel;
    QListWidget* zonesList;
    QLineEdit* fromEdit;
    QLabel* routeSummary;
    QTableWidget* routeTable;
    QPushButton* copyButton;
    QPushButton* bindsButton;
    QPushButton* checklistButton;
    RouteMap* routeMap;
    QPushButton* pictureButton;
    QLabel* copiedLabel;   // says what Copy put on the clipboard, or what "Save as binds…" wrote

    // The catalog the zones and routes come from; none with the problem
    // that kept it from being read.
    void SetCatalog(std::unique_ptr<PlaceCatalog> catalog, const std::string& problem = {});
    bool HasCatalog() const { return catalog_ != nullptr; }

    // Shows the zones of the character whose list is `path` (an empty path:
    // no character) and whose morality is `morality` (empty: not known),
    // with the badges `reach` tells it can earn (none given: every badge),
    // keeping the chosen zone when it is still worth a trip.
    void ShowCharacter(const std::string& name, const std::string& path, const std::string& morality = {},
                       std::shared_ptr<const BadgeReach> reach = {});

    // The route shown, as lines of text (empty without one).
    std::vector<std::string> RouteText() const;

public slots:
    // Works out the route through the chosen zone again (the start point changed).
    void ShowRoute();
    void CopyRoute();
    // Asks for a folder and writes the route's bind files there (SaveBinds).
    void ChooseBindsFolder();
    // Writes the route's bind files into `folder` (key F9); the label beside
    // Copy says what was written, or why nothing was.
    void SaveBinds(const QString& folder);
    // Asks for a file and writes the character's checklist there (SaveChecklist).
    void ChooseChecklistFile();
    // Writes the checklist of the character on show (every zone worth a
    // trip with its route) as one HTML page to `file`; the label beside
    // Copy says what was written, or why nothing was.
    void SaveChecklist(const QString& file);
    // Asks for a file and saves the map there (SavePicture).
    void ChoosePictureFile();
    // Saves the map as drawn, at the screen's scale, as a PNG file.
    void SavePicture(const QString& file);

private:
    void ClearRoute(const QString& summary);

    std::unique_ptr<PlaceCatalog> catalog_;
    // The badges of catalog_ the character can earn.
    PlaceCatalog earnable_;
    std::string problem_;
    std::string morality_;
    std::shared_ptr<const BadgeReach> reach_;
    std::string name_;
    std::string path_;
    std::vector<std::string> held_;   // the character's list
    std::optional<ZoneRoute> route_;
};

} // namespace hl::gui
