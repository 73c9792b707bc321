/*
 * Runs a hardware check on its own thread: run() starts a driver-listing program from the probe
 * folder, then for each line of its output that begins with a known vendor prefix it runs that
 * vendor's check program. Every result goes out through doShowInfo, in order: false alone when the
 * listing fails, otherwise the listing, one letter-prefixed result per matched line, and finally
 * true. Each probe is bounded by its own time limit, with m_driverMs for the listing and
 * m_vendorMs for each vendor.
 */
#include "function/CMediaInfoMgr/private/HardwareCheck.h"

#include "platform/ProcessTree.h"

#include <QCoreApplication>
#include <QDebug>
#include <QProcessEnvironment>

namespace {

// NotStarted when the program could not be started, Ran when it ended by itself, Hung for any
// other ending of the watch.
enum class ProbeEnd { NotStarted, Ran, Hung };

// Runs one probe of folder to its end; a probe that hangs (a driver that
// never answers) must not hold the whole check, so its group is ended
// after limitMs.
ProbeEnd runProbe(const QString& folder, const QString& name, int limitMs, QByteArray* out, QByteArray* err)
{
    SpawnedProcess probe;
    probe.setEndWithParent(true);
    if (!probe.start(folder + QLatin1Char('/') + name, QStringList(),
                     QProcessEnvironment::systemEnvironment().toStringList(), folder))
        return ProbeEnd::NotStarted;
    SpawnedProcess::Watch watch;
    watch.stepMs = 100;
    watch.timeLimitMs = limitMs;
    // Any ending other than Itself counts as Hung, and the probe's output is then not taken.
    if (probe.run(watch) != SpawnedProcess::Ending::Itself)
        return ProbeEnd::Hung;
    *out = probe.takeOutput();
    *err = probe.takeError();
    return ProbeEnd::Ran;
}

} // namespace

HardwareCheck::HardwareCheck(QObject* parent)
    : QThread(parent)
{
}

QString HardwareCheck::probeFolder() const
{
    // An empty m_folder falls back to the folder of the running program.
    return m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
}

void HardwareCheck::checkHardware()
{
    // QThread::start does nothing while the thread is already running, so a second call during a
    // check starts no second one.
    start(QThread::InheritPriority);
}

void HardwareCheck::onReadOutputs()
{
}

void HardwareCheck::run()
{
    const QString folder = probeFolder();
    QByteArray drivers, driversErr;
    // NotStarted and Hung both end the whole check here, after a one-second pause: no vendor probe
    // runs and the final true is never sent.
    if (runProbe(folder, QStringLiteral("DisplayDrivers"), m_driverMs, &drivers, &driversErr) != ProbeEnd::Ran) {
        QThread::msleep(1000);
        emit doShowInfo(false);
        return;
    }
    qDebug() << "output: " << drivers;
    emit doShowInfo(drivers);
    QThread::msleep(20);

    struct Vendor
    {
        const char* prefix;
        const char* program;
        const char* letter;
    };
    static const Vendor vendors[] = {{"pro:I", "IntelCheck", "I"}, {"pro:N", "NvidiaCheck", "N"}, {"pro:A", "AMDCheck", "A"}};

    // Lines are split on "\r\n" only and empty ones are dropped; each is trimmed and matched
    // case-insensitively, in table order, so "PRO:n GeForce" selects NvidiaCheck.
    const QStringList lines = QString::fromUtf8(drivers).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const Vendor* vendor = nullptr;
        for (const Vendor& v : vendors) {
            if (line.startsWith(QLatin1String(v.prefix), Qt::CaseInsensitive)) {
                vendor = &v;
                break;
            }
        }
        if (!vendor)
            continue;
        QByteArray out, err;
        // The vendor probe runs once per matching line, so two lines with the same prefix run it
        // twice.
        const ProbeEnd end = runProbe(folder, QLatin1String(vendor->program), m_vendorMs, &out, &err);
        // A hang sends letter+"Error", and so does any non-blank stderr; otherwise the letter is
        // followed by stdout, e.g. "I" + "OK" gives "IOK". A probe that never starts sends
        // nothing.
        if (end == ProbeEnd::Hung)
            emit doShowInfo(QString::fromLatin1(vendor->letter) + QStringLiteral("Error"));
        else if (end == ProbeEnd::Ran)
            emit doShowInfo(QString::fromLatin1(vendor->letter)
                            + (err.trimmed().isEmpty() ? QString::fromUtf8(out) : QStringLiteral("Error")));
        QThread::msleep(20);
    }
    emit doShowInfo(true);
    qDebug() << "Check Finished.";
}
