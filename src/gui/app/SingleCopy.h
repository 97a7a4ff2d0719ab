// One copy of the program per working folder (where its settings file and
// the stored directories live): two copies there would both watch, and the
// one closed last would write back its directories over the other's. The
// first copy holds a lock file for the folder (in the system's temporary
// folder, named after the folder); a later copy finds it taken, leaves a
// signal file beside it, which the first copy looks for a few times a second
// and answers by bringing its window to the front, and exits. A lock left by
// a copy that died is taken over.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace hl::gui {

// Shows `window` in front of the others, restored when it was minimised.
void BringToFront(QWidget& window);

class SingleCopy : public QObject {
    Q_OBJECT
public:
    // How often the first copy looks for the signal, in milliseconds.
    static constexpr int PollInterval = 250;

    explicit SingleCopy(const QString& workingFolder, QObject* parent = nullptr);
    ~SingleCopy() override;

    // Whether this is the only copy in the folder (it holds the lock).
    bool IsFirst() const { return first_; }

    // For a later copy: asks the first one to show its window, and waits up
    // to `waitMs` for it to answer. Returns whether it answered.
    bool AskFirstToShow(int waitMs = 3000);

    // The lock file of `workingFolder`.
    static QString LockPath(const QString& workingFolder);

signals:
    // A later copy asked this one to show its window.
    void showRequested();

private:
    void LookForSignal();

    QLockFile lock_;
    QString signalPath_;
    QTimer poll_;
    bool first_ = false;
};

} // namespace hl::gui
