#include "widgets/CompletionPopup.h"

#include <QCompleter>
#include <QEvent>

namespace hl::gui {

namespace {

// Marks a completer that has its CompletionPopup (asking for its popup would
// make the completer build a default one).
constexpr const char* GuardedProperty = "completionPopupKeptInside";

} // namespace

CompletionPopup::CompletionPopup(QCompleter& completer, QWidget& window) : completer_(&completer), window_(&window)
{
    setObjectName(QStringLiteral("CompletionPopup"));
    // As the completer sets up its own popup.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setModelColumn(completer.completionColumn());
    // The completer takes the popup over and frees it with itself.
    completer.setPopup(this);
    completer.setProperty(GuardedProperty, true);
    window.installEventFilter(this);
}

void CompletionPopup::setVisible(bool visible)
{
    if (visible) {
        const QWidget* field = completer_ ? completer_->widget() : nullptr;
        if (field == nullptr || !field->isVisible() || window_ == nullptr || !window_->isVisible())
            return;
    }
    QListView::setVisible(visible);
}

bool CompletionPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close))
        hide();
    return QListView::eventFilter(watched, event);
}

void KeepCompletionPopupsInside(QWidget& window)
{
    for (QCompleter* completer : window.findChildren<QCompleter*>()) {
        if (!completer->property(GuardedProperty).toBool())
            new CompletionPopup(*completer, window);
    }
}

} // namespace hl::gui
