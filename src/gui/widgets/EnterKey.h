// Enter (or Return) on a focused button presses it, as Space does, in the
// main window as in the dialogs. A dialog's default button is another
// matter: this changes nothing for the keys typed in its other controls.
#pragma once

class QAbstractButton;

namespace hl::gui {

void PressOnEnter(QAbstractButton& button);

} // namespace hl::gui
