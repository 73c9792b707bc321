/*
 * Finds mounted optical volumes that hold a DVD-Video folder, and analyses a disc, image file or
 * folder by running an external helper on it. DriveDetector fills the shared udfList, which
 * discName later reads to tell whether a mount point is a listed drive. DVDAnalyser keeps one
 * record per running helper, keyed by its ChildWatch. When the helper ends, its output and the
 * chosen profile's bytes go to create_media_task, and the resulting model, or null on any failure,
 * is emitted. DVDInfoMgr owns one detector and one analyser and forwards their signals.
 */
#include "function/CMediaInfoMgr/DVDInfoMgr.h"

#include "function/CMediaInfoMgr/CMediaInfoMgr.h"
#include "function/CMediaInfoMgr/private/ProfileMgr/ProfileParser.h"
#include "function/marbleto_library/arguments/util/media_task.h"
#include "platform/ProcessTree.h"
#include "platform/Volumes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QProcessEnvironment>

// Replaced whole by each detectDrives call, so discName sees a drive only after a detection has
// listed it.
QList<UDFInfo> udfList;

namespace {

// Guards g_helperPath, which setHelperPath and helperPath may reach from different threads; an
// empty path means the default helper.
QMutex g_helperLock;
QString g_helperPath;

// Twelve digits, year down to minute; used as the name of a disc whose volume has no label or is
// not found.
QString timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmm"));
}

// Empty or whitespace-only input gives an empty string, which callers treat as matching no mount
// point.
QString cleanRoot(const QString& path)
{
    const QString trimmed = path.trimmed();
    return trimmed.isEmpty() ? QString() : QDir::cleanPath(trimmed);
}

// VIDEO_TS and its IFO, in either letter case (ISO 9660 mounts may show
// lower case).
bool holdsVideoTs(const QString& root)
{
    for (const char* folder : {"VIDEO_TS", "video_ts"}) {
        for (const char* ifo : {"VIDEO_TS.IFO", "video_ts.ifo"}) {
            if (QFileInfo(root + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + QLatin1String(ifo)).isFile())
                return true;
        }
    }
    // A VIDEO_TS.IFO lying directly in the root also counts, for a tree without the subfolder.
    return QFileInfo(root + QStringLiteral("/VIDEO_TS.IFO")).isFile()
           || QFileInfo(root + QStringLiteral("/video_ts.ifo")).isFile();
}

QPixmap driveIcon()
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("drive-optical"));
    if (!themed.isNull())
        return themed.pixmap(32, 32, QIcon::Normal, QIcon::Off);
    // No icon theme: a plain disc.
    QPixmap disc(32, 32);
    disc.fill(Qt::transparent);
    QPainter p(&disc);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(QColor(0xd8, 0xd8, 0xe0));
    p.drawEllipse(1, 1, 30, 30);
    p.setBrush(Qt::white);
    p.drawEllipse(12, 12, 8, 8);
    return disc;
}

} // namespace

QList<UDFInfo> DriveDetector::detectDrives()
{
    QList<UDFInfo> result;
    constexpr quint64 kGiB = quint64(1) << 30;
    for (const Volumes::Volume& v : Volumes::mounted()) {
        if (!v.optical || !holdsVideoTs(v.mountPoint))
            continue;
        // Drops volumes reporting more free than total bytes, or over 80 GiB; the size is rounded
        // down to whole GiB first, so 80.5 GiB passes as 80 while 81 GiB is dropped.
        if (v.freeBytes > v.totalBytes || (v.totalBytes / kGiB) * kGiB > 80 * kGiB)
            continue;
        UDFInfo info;
        info.path = v.mountPoint;
        info.label = v.name.isEmpty() ? timeStamp() : v.name;
        info.totalBytes = v.totalBytes;
        info.icon = driveIcon();
        result.append(info);
    }
    udfList = result;
    return result;
}

void DriveDetector::emitUDFInfo()
{
    emit doUDFList(detectDrives());
}

DVDAnalyser::DVDAnalyser(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<DVD_format_edit_s*>("DVD_format_edit_s*");
}

DVDAnalyser::~DVDAnalyser()
{
    // No helper outlives its analyser.
    const QList<ChildWatch*> running = m_sources.keys();
    for (ChildWatch* c : running) {
        // Disconnected first so a helper ending during deletion cannot reach onProFinished on a
        // half-destroyed analyser.
        c->disconnect(this);
        delete c;
    }
}

void DVDAnalyser::setHelperPath(const QString& path)
{
    QMutexLocker locker(&g_helperLock);
    g_helperPath = path;
}

QString DVDAnalyser::helperPath()
{
    QMutexLocker locker(&g_helperLock);
    return g_helperPath.isEmpty() ? ProfileParser::programFolder() + QStringLiteral("/dvdanalyse") : g_helperPath;
}

QString DVDAnalyser::volumeLabel(const QString& root)
{
    const QString clean = cleanRoot(root);
    for (const Volumes::Volume& v : Volumes::mounted()) {
        // Mount points are compared in cleaned form; an empty root or no match gives a timestamp.
        if (!clean.isEmpty() && QDir::cleanPath(v.mountPoint) == clean)
            return v.name.isEmpty() ? timeStamp() : v.name;
    }
    return timeStamp();
}

bool DVDAnalyser::isDriveRoot(const QString& path)
{
    const QString clean = cleanRoot(path);
    if (clean.isEmpty())
        return false;
    for (const Volumes::Volume& v : Volumes::mounted()) {
        if (QDir::cleanPath(v.mountPoint) == clean)
            return true;
    }
    return false;
}

// kind 0 takes the volume label, 1 the file name without its last suffix (empty when path is no
// file), 2 a folder's name; any other kind gives an empty name.
QString DVDAnalyser::discName(const QString& path, int kind)
{
    switch (kind) {
    case 0:
        return volumeLabel(path);
    case 1: {
        const QFileInfo info(path);
        // Only the last suffix goes: "My.Movie.2019.iso" is "My.Movie.2019".
        return info.isFile() ? info.completeBaseName() : QString();
    }
    case 2: {
        QString p = QFileInfo(path).absoluteFilePath();
        // A path inside VIDEO_TS is named by its parent: "/media/x/Film/VIDEO_TS" gives "Film".
        if (QFileInfo(p).fileName().contains(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive))
            p = QFileInfo(p).absolutePath();
        // Only a mount point that a detection listed gets its volume label; an unlisted root gets
        // a timestamp.
        if (!isDriveRoot(p))
            return QFileInfo(p).fileName();
        const QString root = QDir::cleanPath(p);
        for (const UDFInfo& drive : qAsConst(udfList)) {
            if (QDir::cleanPath(drive.path).compare(root, Qt::CaseInsensitive) == 0)
                return volumeLabel(root);
        }
        return timeStamp();
    }
    default:
        return QString();
    }
}

void DVDAnalyser::analyse(const QString& path, int kind, int tag, int value)
{
    auto* child = new ChildWatch(this);
    child->process().setEndWithParent(true);
    // Recorded before the start so the finished handler can find the source, value, kind and tag.
    m_sources.insert(child, {path, value, kind, tag});
    connect(child, &ChildWatch::finished, this, &DVDAnalyser::onProFinished);
    // The helper gets the path as its only argument, with the system environment.
    if (!child->start(helperPath(), {path}, QProcessEnvironment::systemEnvironment().toStringList(), QString())) {
        qWarning().noquote() << "disc analysis:" << child->process().errorString();
        // Told from the loop, as the end of an analysis that ran is.
        QMetaObject::invokeMethod(this, [this, child] {
            release(child);
            emit doDVDContentInfo(nullptr);
        }, Qt::QueuedConnection);
    }
}

void DVDAnalyser::release(ChildWatch* child)
{
    // deleteLater rather than delete, since release runs inside the child's own finished signal.
    m_sources.remove(child);
    child->disconnect(this);
    child->deleteLater();
}

void DVDAnalyser::onProFinished(int exitCode, bool crashed)
{
    auto* child = qobject_cast<ChildWatch*>(sender());
    if (!child || !m_sources.contains(child))
        return;
    // Copied out before release removes the record.
    const Analysis analysis = m_sources.value(child);
    const bool ok = !crashed && exitCode == 0;
    // Taken before release schedules the child's deletion.
    const QByteArray output = child->process().takeOutput();
    // Every end lets go of the child and its records.
    release(child);
    if (!ok) {
        emit doDVDContentInfo(nullptr);
        return;
    }
    CMediaInfoMgr* manager = CMediaInfoMgr::instance(CMediaInfoMgr::Current);
    ProfileInfo info;
    manager->chosenProfile(info);
    QFile file(info.path);
    // No chosen profile, or one that cannot be read, ends the analysis with null.
    if (info.path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        emit doDVDContentInfo(nullptr);
        return;
    }
    const QByteArray profile = file.readAll();
    const QString name = discName(analysis.source, analysis.kind);
    // Source and name go in as UTF-8, the helper's raw output and the profile bytes as C strings.
    media_task* task = create_media_task(analysis.source.toUtf8().constData(), name.toUtf8().constData(),
                                         analysis.value, output.constData(), profile.constData());
    if (!task) {
        emit doDVDContentInfo(nullptr);
        return;
    }
    manager->applyOverProfile(task);
    auto* model = new DVD_format_edit_s(task, name, analysis.source);
    model->reader->setTag(analysis.tag);
    model->sourceKind = analysis.kind;
    emit doDVDContentInfo(model);
}

DVDInfoMgr::DVDInfoMgr(QObject* parent)
    : QObject(parent)
    , d(new DVDInfoMgrPrivate)
    , m_detector(new DriveDetector(this))
    , m_analyser(new DVDAnalyser(this))
{
    // Registered by name so the forwarded signals can carry these types over queued connections.
    qRegisterMetaType<UDFInfo>("UDFInfo");
    qRegisterMetaType<QList<UDFInfo>>("QList<UDFInfo>");
    connect(m_detector, &DriveDetector::doUDFList, this, &DVDInfoMgr::doUDFList);
    connect(m_analyser, &DVDAnalyser::doDVDContentInfo, this, &DVDInfoMgr::doDVDContentInfo);
}

DVDInfoMgr::~DVDInfoMgr()
{
    // Only d is deleted by hand; the detector and analyser are QObject children and go with this
    // object.
    delete d;
}
