// The meeting point of the engine's byte strings and Qt's text: the engine
// keeps every text as the bytes it read or will write, the widgets show them
// as UTF-8. Names that must go back to the engine unchanged (a character's
// file name, a directory) travel beside their shown form, never through it.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace hl::gui {

// The window title of the error box and the application's name.
inline constexpr const char* ApplicationTitle = "honorledger";
// The main window's caption until the first report is loaded.
inline constexpr const char* MainWindowCaption = "Honor Ledger";

QString ToQString(std::string_view bytes);
std::string ToBytes(const QString& text);

} // namespace hl::gui
