// The "who needs" answer as the Characters window shows it: a line of the
// form "  NAME<tab><tab>WHERE" (a badge and where it stands) puts WHERE in
// one column for all of them, and a long WHERE wraps under itself rather
// than running off to the right. Other lines wrap as text does. The text
// (toPlainText) stays as the lines were given.
#pragma once

#include <QStringList>

class QTextEdit;

namespace hl::gui {

void ShowAnswer(QTextEdit& pane, const QStringList& lines);

} // namespace hl::gui
