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

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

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
};

#define TW_OPEN_REAL_TOOLS_SITE(site)                                                                                   \
    do {                                                                                                               \
        bool missing_ = false;                                                                                         \
        const QString why_ = (site).open(&missing_);                                                                   \
        if (missing_)                                                                                                  \
            QSKIP(qPrintable(why_));                                                                                   \
        QVERIFY2(why_.isEmpty(), qPrintable(why_));                                                                    \
    } while (false)
