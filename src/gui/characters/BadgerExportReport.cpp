/*
 * Turns the outcome of an export into the one line the player reads, with counts and file name on
 * success and the error's text on failure.
 */
#include "characters/BadgerExportReport.h"

#include "text/WriteFailure.h"
#include "widgets/GuiText.h"

namespace hl::gui {

namespace {

// One picks the singular and every other number the plural, so 0 gives "0 badges".
QString Count(size_t n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

} // namespace

QString BadgerExportDone(const TrackerExport::Result& result, const QString& file)
{
    QString text = QStringLiteral("Exported %1 with %2 to \"%3\"")
                       .arg(Count(result.characters, "character", "characters"),
                            Count(result.badges, "badge", "badges"), file);
    if (result.withoutKey > 0)
        text += QStringLiteral("; %1 that Badger does not know left out (point at this line to see which)")
                    .arg(Count(result.withoutKey, "list entry", "list entries"));
    return text;
}

QString BadgerExportFailed(const std::exception& error)
{
    // The pointer cast gives null for other exceptions, which then show their what().
    const auto* write = dynamic_cast<const WriteFailure*>(&error);
    return QStringLiteral("Not exported: ") + ToQString(write ? write->WithReason() : std::string(error.what()));
}

} // namespace hl::gui
