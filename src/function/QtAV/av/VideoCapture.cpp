/*
 * Grabs the most recently stored video frame, turns it into an image and announces it through
 * signals, optionally saving it to disk. Producer code pushes frames with setLastFrame. capture()
 * copies that frame under the mutex and passes it to handle(), either at once or queued on this
 * object's thread when async is set. Every setting shares one mutex, and the capture directory
 * falls back to the user's pictures folder the first time it is read. handle() emits failed, or
 * frameAvailable and imageCaptured, followed by saved or failed when auto-save is on.
 */
#include "VideoCapture.h"

#include "shell/AtomicWrite.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace TwAV {

VideoCapture::VideoCapture(QObject* parent)
    : QObject(parent)
{
}

// Must be called with m_mutex held; it fills m_dir on first use. A directory set through
// setCaptureDir is kept, even an empty one, because that setter also marks it known.
QString VideoCapture::dirLocked() const
{
    if (!m_dirKnown) {
        m_dir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        m_dirKnown = true;
    }
    return m_dir;
}

void VideoCapture::setAsync(bool async) { QMutexLocker l(&m_mutex); m_async = async; }
bool VideoCapture::isAsync() const { QMutexLocker l(&m_mutex); return m_async; }
void VideoCapture::setAutoSave(bool save) { QMutexLocker l(&m_mutex); m_autoSave = save; }
bool VideoCapture::autoSave() const { QMutexLocker l(&m_mutex); return m_autoSave; }
void VideoCapture::setCaptureName(const QString& name) { QMutexLocker l(&m_mutex); m_name = name; }
QString VideoCapture::captureName() const { QMutexLocker l(&m_mutex); return m_name; }
void VideoCapture::setCaptureDir(const QString& dir) { QMutexLocker l(&m_mutex); m_dir = dir; m_dirKnown = true; }
QString VideoCapture::captureDir() const { QMutexLocker l(&m_mutex); return dirLocked(); }
void VideoCapture::setFormat(const QString& format) { QMutexLocker l(&m_mutex); m_format = format; }
QString VideoCapture::format() const { QMutexLocker l(&m_mutex); return m_format; }

void VideoCapture::setLastFrame(const VideoFrame& frame)
{
    QMutexLocker l(&m_mutex);
    m_last = frame;
}

VideoFrame VideoCapture::lastFrame() const
{
    QMutexLocker l(&m_mutex);
    return m_last;
}

void VideoCapture::capture()
{
    // The frame is copied out under the lock, so a later setLastFrame cannot change what this
    // capture sees. The queued lambda captures that copy by value.
    const VideoFrame frame = lastFrame();
    if (isAsync())
        QMetaObject::invokeMethod(this, [this, frame] { handle(frame); }, Qt::QueuedConnection);
    else
        handle(frame);
}

void VideoCapture::handle(const VideoFrame& frame)
{
    if (!frame.isValid()) {
        emit failed();
        return;
    }
    const QImage image = frame.toImage(QImage::Format_RGB32);
    if (image.isNull()) {
        emit failed();
        return;
    }
    emit frameAvailable(frame);
    emit imageCaptured(image);
    if (!autoSave())
        return;
    // The three settings are read under one lock, so a concurrent setter cannot mix old and new
    // values in one file name.
    QString dir, name, fmt;
    {
        QMutexLocker l(&m_mutex);
        dir = dirLocked();
        name = m_name;
        fmt = m_format;
    }
    QDir().mkpath(dir);
    // The timestamp is multiplied by 1000 and truncated. For example, name "shot", timestamp
    // 12.3456 and format "png" give "shot_12345.png". Two saves of the same frame therefore map to
    // one path.
    const QString path = QDir(dir).filePath(QStringLiteral("%1_%2.%3")
                                                .arg(name).arg(qint64(frame.timestamp() * 1000)).arg(fmt));
    QSaveFile out(path);
    // The format string also picks the image encoder. saved is emitted only when open, encode and
    // AtomicWrite::commit all succeed.
    if (out.open(QIODevice::WriteOnly) && image.save(&out, fmt.toLatin1().constData()) && AtomicWrite::commit(out))
        emit saved(path);
    else
        emit failed();
}

} // namespace TwAV
