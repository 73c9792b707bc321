/*
 * Builds fake analysed pages for the benches: benchPage makes one shared list of per-video media
 * addresses, and makePageRow fills a DownloadItem with a compact JSON entry for one video of that
 * list. Call benchPage once per page and hand its result to every row of it, so all those rows
 * share one vector instead of each holding a copy.
 */
#pragma once

#include "data_structure/DownloadItem/DownloadItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVector>

#include <memory>

// A page of videos as the analysis sees one: each video's media address,
// signed per load.
inline std::shared_ptr<const QVector<QStringList>> benchPage(int videos, int page)
{
    auto addresses = std::make_shared<QVector<QStringList>>();
    // Each video gets a one-address list whose signature repeats one letter picked by k modulo 26
    // (video 27 gets 64 'b's); the page number keeps different pages' addresses apart.
    for (int k = 0; k < videos; ++k)
        addresses->append({QStringLiteral("http://fake.example/p%1/media/v%2.mp4?expire=1767225600&sig=%3")
                               .arg(page)
                               .arg(k)
                               .arg(QString(64, QLatin1Char('a' + k % 26)))});
    return addresses;
}

// A row of that page with its entry as the analysis lists it (about 2.7 KB,
// as yt-dlp's entry of a page's <video> element).
inline void makePageRow(DownloadItem& row, const std::shared_ptr<const QVector<QStringList>>& page, int at)
{
    const QString address = page->at(at).first();
    // The long filler strings (110 'u' here, 1400 'd' below) bring the entry to about its stated
    // size.
    const QJsonObject format{{"url", address},
                             {"format_id", "0"},
                             {"ext", "mp4"},
                             {"protocol", "https"},
                             {"http_headers", QJsonObject{{"User-Agent", QString(110, QLatin1Char('u'))},
                                                          {"Accept", "text/html,application/xhtml+xml"},
                                                          {"Accept-Language", "en-us,en;q=0.5"}}}};
    const QJsonObject entry{{"id", QStringLiteral("page-%1").arg(at + 1)},
                            {"title", row.title},
                            {"url", address},
                            {"ext", "mp4"},
                            {"webpage_url", "http://fake.example/page"},
                            {"extractor", "generic"},
                            {"playlist_index", at + 1},
                            {"description", QString(1400, QLatin1Char('d'))},
                            {"formats", QJsonArray{format}}};
    row.entryJson = QJsonDocument(entry).toJson(QJsonDocument::Compact);
    row.entryAddresses = page->at(at);
    // The row holds the page through the shared pointer; pageEntryAt counts from 0 and
    // playlistIndex from 1, so entry 0 is playlist item 1.
    row.pageEntries = page;
    row.pageEntryAt = at;
    row.playlistIndex = at + 1;
}
