/*
 * Puts an event filter on a button that turns a plain Return or Enter into a click.
 */
#include "widgets/EnterKey.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace hl::gui {

namespace {

class EnterPresses : public QObject {
public:
    // As the button's child, the filter is freed with it.
    explicit EnterPresses(QAbstractButton& button) : QObject(&button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &button_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, which must not count here; Ctrl+Enter still
        // passes on.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || modifiers != Qt::NoModifier)
            return false;
        if (!key->isAutoRepeat() && button_.isEnabled() && button_.hasFocus())
            button_.click();
        // Swallowed on auto-repeat too, so a held key clicks once and goes no further.
        return true;
    }

private:
    QAbstractButton& button_;
};

} // namespace

void PressOnEnter(QAbstractButton& button) { button.installEventFilter(new EnterPresses(button)); }

} // namespace hl::gui
