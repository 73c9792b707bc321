#pragma once

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A second of picture and sound in MP4, as a site serves a short video,
// made by ffmpeg in folder; empty when it could not be made.
inline QByteArray benchClip(const QString& folder)
{
    if (!EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                                "sine=frequency=440:sample_rate=44100", "-t", "1", "-c:v", "libx264", "-preset",
                                "ultrafast", "-c:a", "aac", "-movflags", "+faststart", "clip.mp4"},
                               folder))
        return QByteArray();
    QFile f(folder + QStringLiteral("/clip.mp4"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A page of videos whose body is videos, as the server answers it.
inline LocalHttpServer::Route clipsPage(const QString& videos)
{
    LocalHttpServer::Route r;
    r.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
    r.body = QStringLiteral("<!DOCTYPE html><html><head><title>Clips</title></head><body>%1</body></html>")
                 .arg(videos)
                 .toUtf8();
    return r;
}
