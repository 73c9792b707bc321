#pragma once

// How a downloader asked the test's local server for a file: how often it
// fetched it from its first byte, and whether it asked again for what had
// come of it. yt-dlp, going on from a kept file that is whole, asks from
// its end; when the server refuses that range it asks once more without
// one, only to read the file's length, and takes the kept file as done:
// that look is no fetch. The program's launcher goes on from a part only
// from the same file: its resume asks again the bytes just before where
// the part ends (KeptBytes::kResumeOverlap, never the first byte), to
// compare them with those that came.

#include "LocalHttpServer.h"

#include "function/Youtube/private/Downloader/KeptBytes.h"

namespace ServedRequests {

// Where a resume of a part of kept bytes asks from at the earliest.
inline qint64 resumeFrom(qint64 kept)
{
    return kept <= 0 ? 0 : kept - qMin(kept - 1, KeptBytes::kResumeOverlap);
}

// The byte a GET asks from: 0 without a range.
inline qint64 askedFrom(const LocalHttpServer::Request& r)
{
    const QByteArray range = r.header("Range").trimmed();
    return range.startsWith("bytes=") ? range.mid(6).split('-').value(0).toLongLong() : 0;
}

// GETs of path, of a file of whole bytes, that fetch it from its first
// byte.
inline int fetchesFromTheStart(const LocalHttpServer& server, const QString& path, qint64 whole)
{
    int n = 0;
    bool look = false;
    for (const LocalHttpServer::Request& r : server.requests()) {
        if (r.path != path || r.method != "GET")
            continue;
        const qint64 from = askedFrom(r);
        n += from == 0 && !look;
        look = from >= whole;
    }
    return n;
}

// Whether path, of whole bytes, was asked for again (after its first
// request) only from where what came of it ends, at kept bytes or later,
// less the stretch a resume compares.
inline bool askedFromWhereItWas(const LocalHttpServer& server, const QString& path, qint64 whole, qint64 kept)
{
    bool first = true, look = false;
    for (const LocalHttpServer::Request& r : server.requests()) {
        if (r.path != path || r.method != "GET")
            continue;
        const qint64 from = askedFrom(r);
        if (!first && from < resumeFrom(kept) && !look)
            return false;
        first = false;
        look = from >= whole;
    }
    return true;
}

// Every request, for a failure's message.
inline QString list(const LocalHttpServer& server)
{
    QStringList all;
    for (const LocalHttpServer::Request& r : server.requests())
        all << QString::fromLatin1(r.method + ' ' + r.target + ' ' + r.header("Range"));
    return all.join(QStringLiteral(", "));
}

} // namespace ServedRequests
