// How the History chart draws a character's line: a colour chosen from the
// character's name (so that it stays the same whatever other lists come or
// go), and, where several characters on show have that colour, a dash
// pattern that tells them apart.
#pragma once

#include <QColor>
#include <QString>

#include <vector>

namespace hl::gui {

struct SeriesStyle {
    QColor colour;
    Qt::PenStyle line = Qt::SolidLine;
};

// How many colours the lines take in turn.
int SeriesColourCount();

// The colour of the character named `name`: the same for the same name.
QColor SeriesColour(const QString& name);

// The styles of the lines of the characters named `names`, in that order:
// each its name's colour; the characters that share a colour are told apart
// by their dash patterns, given in the order of their names (so the same
// set of names always gets the same styles).
std::vector<SeriesStyle> SeriesStyles(const std::vector<QString>& names);

} // namespace hl::gui
