#pragma once

// What an end-to-end test with the real yt-dlp and ffmpeg opens with: the
// tools (without them the test is skipped), a second of video made for it,
// and the local server, on a thread of its own, that serves what the test
// adds to it.
//
//     RealToolsSite m_site;
//     void initTestCase() { TW_OPEN_REAL_TOOLS_SITE(m_site); ... }
//     void cleanupTestCase() { m_site.server.stop(); }

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct RealToolsSite
{
    QTemporaryDir media;
    QByteArray clip;            // "clip.mp4" in media
    LocalHttpServer server;

    // Empty once all is ready; otherwise why not, with *missing set where
    // the tools are not on this machine.
    QString open(bool* missing)
    {
        *missing = false;
        const QString tools = EngineTestEnv::missingRealTools();
        if (!tools.isEmpty()) {
            *missing = true;
            return tools;
        }
        if (!media.isValid())
            return QStringLiteral("no folder for the media");
        clip = EngineTestEnv::secondOfVideo(media.path());
        if (clip.size() <= 1000)
            return QStringLiteral("ffmpeg made no clip");
        if (!server.start(true))
            return QStringLiteral("the local server did not start");
        return QString();
    }

    QString url(const QString& path) const { return server.url(path).toString(); }

    // The clip at path as a site serves a video (ranges accepted), taking
    // some seconds to come while slow holds (always, without it).
    void addClip(const QString& path, const std::shared_ptr<QAtomicInt>& slow, int seconds)
    {
        const QByteArray body = clip;
        server.addHandler(path, [slow, body, seconds](const LocalHttpServer::Request&) {
            LocalHttpServer::Route route;
            route.body = body;
            route.acceptRanges = true;
            route.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
            if (!slow || slow->loadAcquire())
                route.bytesPerSecond = qMax<qint64>(1, body.size() / seconds);
            return route;
        });
    }

    // A page at folder/page.html, titled title, of count such clips at
    // folder/v1.mp4 and on; their paths.
    QStringList addClipsPage(const QString& folder, int count, const QString& title,
                             const std::shared_ptr<QAtomicInt>& slow, int seconds)
    {
        QStringList videos;
        for (int k = 1; k <= count; ++k) {
            videos << QStringLiteral("%1/v%2.mp4").arg(folder).arg(k);
            addClip(videos.last(), slow, seconds);
        }
        addPage(folder + QStringLiteral("/page.html"), title, videos);
        return videos;
    }

    // A page at path, titled title, of the videos at the given paths.
    void addPage(const QString& path, const QString& title, const QStringList& videos)
    {
        QString body = QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body>").arg(title);
        for (const QString& v : videos)
            body += QStringLiteral("<video controls><source src=\"%1\" type=\"video/mp4\"></video>\n").arg(v);
        server.addFile(path, (body + QStringLiteral("</body></html>")).toUtf8(), "text/html");
    }
};

#define TW_OPEN_REAL_TOOLS_SITE(site)                                                                                   \
    do {                                                                                                               \
        bool missing_ = false;                                                                                         \
        const QString why_ = (site).open(&missing_);                                                                   \
        if (missing_)                                                                                                  \
            QSKIP(qPrintable(why_));                                                                                   \
        QVERIFY2(why_.isEmpty(), qPrintable(why_));                                                                    \
    } while (false)
