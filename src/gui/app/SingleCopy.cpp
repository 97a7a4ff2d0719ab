/*
 * Lets the copies of the program in one folder find each other through two files in the temporary
 * folder. The lock decides in the constructor who is first; the mere existence of the signal file
 * is a later copy's request, and its removal is the answer.
 */
#include "app/SingleCopy.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QWidget>

namespace hl::gui {

void BringToFront(QWidget& window)
{
    // Clears only the minimised bit, so a maximised window comes back maximised.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

QString SingleCopy::LockPath(const QString& workingFolder)
{
    // Resolves symbolic links, so that two routes to one folder give one lock; it is empty when
    // the folder does not exist.
    QString folder = QDir(workingFolder).canonicalPath();
    if (folder.isEmpty())
        folder = QDir(workingFolder).absolutePath();
#ifdef Q_OS_WIN
    // One folder however its name is written.
    folder = QDir::toNativeSeparators(folder).toLower();
#endif
    const QByteArray key = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QDir(QDir::tempPath()).filePath(QStringLiteral("honorledger-%1.lock").arg(QString::fromLatin1(key)));
}

SingleCopy::SingleCopy(const QString& workingFolder, QObject* parent)
    : QObject(parent), lock_(LockPath(workingFolder)), signalPath_(LockPath(workingFolder) + QStringLiteral(".show"))
{
    // Held as long as the program runs: only a copy that died leaves it stale.
    lock_.setStaleLockTime(0);
    first_ = lock_.tryLock(0);
    if (!first_)
        return;
    // A leftover signal would otherwise raise the window at the first poll.
    QFile::remove(signalPath_);
    connect(&poll_, &QTimer::timeout, this, &SingleCopy::LookForSignal);
    poll_.start(PollInterval);
}

SingleCopy::~SingleCopy()
{
    if (first_)
        QFile::remove(signalPath_);
}

void SingleCopy::LookForSignal()
{
    if (!QFile::exists(signalPath_))
        return;
    QFile::remove(signalPath_);
    emit showRequested();
}

bool SingleCopy::AskFirstToShow(int waitMs)
{
    if (first_)
        return false;
    QFile signal(signalPath_);
    if (!signal.open(QIODevice::WriteOnly))
        return false;
    signal.close();
    // The first copy removes the signal when it has seen it.
    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (!QFile::exists(signalPath_))
            return true;
        QThread::msleep(50);
    }
    // Withdrawn, so that the first copy does not react after this one has given up.
    QFile::remove(signalPath_);
    return false;
}

} // namespace hl::gui
