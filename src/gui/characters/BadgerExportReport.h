// What "Export for Badger…" says in the Characters window, in the player's
// words: what went into the file, or why nothing did.
#pragma once

#include "tracker/TrackerExport.h"

#include <QString>

#include <exception>

namespace hl::gui {

// "Exported 8 characters with 2670 badges to "FILE"", and when some list
// entries have no match in Badger, how many were left out.
QString BadgerExportDone(const TrackerExport::Result& result, const QString& file);

// "Not exported: " and the error, with the system's reason when a file
// could not be written.
QString BadgerExportFailed(const std::exception& error);

// The button's tooltip while the output directory holds no list to export.
inline constexpr const char* NothingToExportTip =
    "No badge list in the output directory yet: an import makes them, then they can be exported for Badger";

} // namespace hl::gui
