// The playlist parse: flat lists to items, the named video, the entry cap.

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/Analyser/EntryMatch.h"
#include "function/Youtube/private/Analyser/PlaylistAnalyser.h"
#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/Downloader/ItemDownloader.h"
#include "function/Youtube/private/Downloader/PageLooks.h"
#include "Waits.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <memory>

using Youtube_Structure::Item;
using Youtube_Structure::List;

namespace {

QByteArray fixture(const QString& name)
{
    QFile f(QString::fromLocal8Bit(qgetenv("TW_SOURCE_DIR")) + QStringLiteral("/tests/fixtures/analyser/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// A flat playlist of count entries "<prefix>0", "<prefix>1", ...
QByteArray flatList(const QString& extractor, int count, const QString& prefix = QStringLiteral("id"),
                    bool withFormats = false)
{
    QJsonArray entries;
    for (int i = 0; i < count; ++i) {
        QJsonObject e{{QStringLiteral("id"), prefix + QString::number(i)},
                      {QStringLiteral("url"), prefix + QString::number(i)},
                      {QStringLiteral("title"), QStringLiteral("Video %1").arg(i)}};
        if (withFormats)
            e.insert(QStringLiteral("formats"),
                     QJsonArray{QJsonObject{{QStringLiteral("format_id"), QStringLiteral("18")},
                                            {QStringLiteral("vcodec"), QStringLiteral("avc1")},
                                            {QStringLiteral("acodec"), QStringLiteral("mp4a")},
                                            {QStringLiteral("ext"), QStringLiteral("mp4")}}});
        entries.append(e);
    }
    QJsonObject top{{QStringLiteral("_type"), QStringLiteral("playlist")},
                    {QStringLiteral("extractor"), extractor},
                    {QStringLiteral("id"), QStringLiteral("PL1")},
                    {QStringLiteral("title"), QStringLiteral("My list")},
                    {QStringLiteral("entries"), entries}};
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

QStringList urls(const List& list)
{
    QStringList out;
    for (const Item& item : list.items)
        out.append(item.url);
    return out;
}

} // namespace

class TstPlaylistAnalyser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Youtube::instance(); }
    void init() { PlaylistAnalyser::resetAnalysedItemCount(); }

    void videoIdFromUrl_data();
    void videoIdFromUrl();

    void namedVideoFirst();
    void namedVideoAbsent();
    void bareIdsBecomeWatchAddresses_data();
    void bareIdsBecomeWatchAddresses();
    void listTexts_data();
    void listTexts();
    void entryTitleNone();
    void notAPlaylist_data();
    void notAPlaylist();
    void entriesWithFormatsAreParsed();
    void capturedFeed();
    void entriesOfOnePage_data();
    void entriesOfOnePage();
    void pageEntryKnownOnTheNextLoad_data();
    void pageEntryKnownOnTheNextLoad();
    void secondLoadTellsDrawnParts_data();
    void secondLoadTellsDrawnParts();
    void untoldVideosAndWhatCouldBeThem_data();
    void untoldVideosAndWhatCouldBeThem();
    void formatKnownByItsAddress_data();
    void formatKnownByItsAddress();
    void olderRowsKnownByWhatTheyKept_data();
    void olderRowsKnownByWhatTheyKept();

    void capSharedAcrossThreads();
    void capReachedKeepsTheListIntact();
};

void TstPlaylistAnalyser::videoIdFromUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("vid");
    QTest::newRow("v then list") << "https://www.youtube.com/watch?v=abc&list=PL1" << "abc";
    QTest::newRow("shortest match") << "https://www.youtube.com/watch?v=abc&x=1&y=2" << "abc";
    QTest::newRow("v last after &") << "https://www.youtube.com/playlist?list=PL1&v=xyz" << "xyz";
    QTest::newRow("v alone") << "https://www.youtube.com/watch?v=abc" << "";
    QTest::newRow("none") << "https://www.youtube.com/playlist?list=PL1" << "";
}

void TstPlaylistAnalyser::videoIdFromUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, vid);
    QCOMPARE(PlaylistAnalyser::videoIdFromUrl(url), vid);
}

void TstPlaylistAnalyser::namedVideoFirst()
{
    PlaylistAnalyser p;
    List list;
    list.url = QStringLiteral("https://www.youtube.com/watch?v=id2&list=PL1");
    QVERIFY(p.parsePlayList(flatList(QStringLiteral("youtube:tab"), 4), &list));
    QCOMPARE(list.checkState, 1);
    QCOMPARE(list.items.size(), 4);
    QCOMPARE(list.items[0].id, QStringLiteral("id2"));
    QCOMPARE(list.items[0].checkState, 2);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(list.items[i].checkState, 0);
    QCOMPARE(list.items[1].id, QStringLiteral("id0"));
    QCOMPARE(list.items[0].url, PlaylistAnalyser::watchUrl(QStringLiteral("id2")));
    QCOMPARE(PlaylistAnalyser::analysedItemCount(), 4);
}

void TstPlaylistAnalyser::namedVideoAbsent()
{
    // The named video is not among the entries and no entry is kept: one
    // item for it alone.
    PlaylistAnalyser p;
    List list;
    list.url = QStringLiteral("https://www.youtube.com/watch?v=zzz&list=PL1");
    QByteArray json = flatList(QStringLiteral("youtube:tab"), 0);
    json.replace("\"entries\":[]", "\"entries\":[1,2]");     // entries that are no objects
    p.parsePlayList(json, &list);
    QCOMPARE(list.items.size(), 1);
    QCOMPARE(list.items[0].title, QStringLiteral("zzz"));
    QCOMPARE(list.items[0].url, PlaylistAnalyser::watchUrl(QStringLiteral("zzz")));
    QCOMPARE(list.items[0].checkState, 2);
    QCOMPARE(PlaylistAnalyser::analysedItemCount(), 0);      // dropped entries are not counted
}

void TstPlaylistAnalyser::bareIdsBecomeWatchAddresses_data()
{
    QTest::addColumn<QString>("extractor");
    QTest::addColumn<bool>("converted");
    QTest::newRow("main site") << "youtube:tab" << true;
    QTest::newRow("main site, upper case") << "YouTube" << true;
    QTest::newRow("other site") << "vimeo:album" << false;
}

void TstPlaylistAnalyser::bareIdsBecomeWatchAddresses()
{
    QFETCH(QString, extractor);
    QFETCH(bool, converted);
    QJsonObject top{{QStringLiteral("_type"), QStringLiteral("playlist")},
                    {QStringLiteral("extractor"), extractor},
                    {QStringLiteral("entries"),
                     QJsonArray{QJsonObject{{QStringLiteral("url"), QStringLiteral("a1")}},
                                QJsonObject{{QStringLiteral("url"), QStringLiteral("HTTPS://x/y")}},
                                QJsonObject{{QStringLiteral("url"), QStringLiteral("http://x/z")}}}}};
    PlaylistAnalyser p;
    List list;
    list.url = QStringLiteral("https://list");
    p.parsePlayList(QJsonDocument(top).toJson(), &list);
    const QString first = converted ? PlaylistAnalyser::watchUrl(QStringLiteral("a1")) : QStringLiteral("a1");
    QCOMPARE(urls(list), (QStringList{first, QStringLiteral("HTTPS://x/y"), QStringLiteral("http://x/z")}));
    QCOMPARE(PlaylistAnalyser::watchUrl(QStringLiteral("a1")), QStringLiteral("https://www.youtube.com/watch?v=a1"));
    for (const Item& item : list.items) {
        QCOMPARE(item.subscribeExtractor, extractor);
        QCOMPARE(item.subscribeListUrl, QStringLiteral("https://list"));
        QCOMPARE(item.subscribeListId, QStringLiteral("https://list"));   // no id: the address
    }
}

void TstPlaylistAnalyser::listTexts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("extractor");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<QString>("expectedId");
    QTest::addColumn<QString>("expectedExtractor");
    QTest::newRow("plain") << "T" << "I" << "E" << "T" << "I" << "E";
    QTest::newRow("title null: id") << "null" << "I" << "none" << "I" << "I" << "";
    QTest::newRow("title and id empty: address") << "NONE" << "" << "E" << "https://list" << "https://list" << "E";
}

void TstPlaylistAnalyser::listTexts()
{
    QFETCH(QString, title);
    QFETCH(QString, id);
    QFETCH(QString, extractor);
    QFETCH(QString, expectedTitle);
    QFETCH(QString, expectedId);
    QFETCH(QString, expectedExtractor);
    QJsonObject top{{QStringLiteral("_type"), QStringLiteral("Playlist")},
                    {QStringLiteral("extractor"), extractor},
                    {QStringLiteral("title"), title},
                    {QStringLiteral("id"), id},
                    {QStringLiteral("entries"), QJsonArray{QJsonObject{{QStringLiteral("url"), QStringLiteral("http://v")}}}}};
    PlaylistAnalyser p;
    List list;
    list.url = QStringLiteral("https://list");
    p.parsePlayList(QJsonDocument(top).toJson(), &list);
    QCOMPARE(list.title, expectedTitle);
    QCOMPARE(list.siteTitle, expectedTitle);
    QCOMPARE(list.id, expectedId);
    QCOMPARE(list.extractor, expectedExtractor);
    QCOMPARE(list.checkState, 2);
    QCOMPARE(list.items[0].checkState, 2);
}

void TstPlaylistAnalyser::entryTitleNone()
{
    QJsonObject top{{QStringLiteral("_type"), QStringLiteral("playlist")},
                    {QStringLiteral("entries"),
                     QJsonArray{QJsonObject{{QStringLiteral("url"), QStringLiteral("http://v1")}, {QStringLiteral("title"), QStringLiteral("none")}},
                                QJsonObject{{QStringLiteral("title"), QStringLiteral("Null")}, {QStringLiteral("id"), 42}},
                                QJsonObject{{QStringLiteral("url"), QStringLiteral("http://v3")}, {QStringLiteral("title"), QStringLiteral("0")}}}}};
    PlaylistAnalyser p;
    List list;
    list.url = QStringLiteral("https://list");
    p.parsePlayList(QJsonDocument(top).toJson(), &list);
    QCOMPARE(list.items.size(), 3);
    QCOMPARE(list.items[0].title, QString());
    QCOMPARE(list.items[1].title, QString());
    QCOMPARE(list.items[1].url, QStringLiteral("https://list"));    // no address: the list's
    QCOMPARE(list.items[1].id, QStringLiteral("42"));
    QCOMPARE(list.items[2].title, QStringLiteral("0"));
}

void TstPlaylistAnalyser::notAPlaylist_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("listUrl");
    QTest::addColumn<QString>("itemUrl");
    QTest::addColumn<QString>("itemId");
    QTest::newRow("single video") << QByteArray(R"({"_type":"video","id":"x","extractor":"generic"})")
                                  << "https://site/v" << "https://site/v" << "";
    QTest::newRow("empty entries") << QByteArray(R"({"_type":"playlist","entries":[]})")
                                   << "https://site/v" << "https://site/v" << "";
    QTest::newRow("not json") << QByteArray("garbage") << "https://site/v" << "https://site/v" << "";
    QTest::newRow("main site, named video")
        << QByteArray(R"({"extractor":"youtube","id":"abc"})") << "https://www.youtube.com/watch?v=abc&t=1"
        << "https://www.youtube.com/watch?v=abc" << "abc";
}

void TstPlaylistAnalyser::notAPlaylist()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, listUrl);
    QFETCH(QString, itemUrl);
    QFETCH(QString, itemId);
    PlaylistAnalyser p;
    List list;
    list.url = listUrl;
    p.parsePlayList(json, &list);
    QCOMPARE(list.items.size(), 1);
    QCOMPARE(list.items[0].url, itemUrl);
    QCOMPARE(list.items[0].id, itemId);
    QCOMPARE(list.items[0].title, QString());
    QCOMPARE(PlaylistAnalyser::analysedItemCount(), 0);
}

void TstPlaylistAnalyser::entriesWithFormatsAreParsed()
{
    PlaylistAnalyser p;
    List list;
    list.url = QStringLiteral("https://list");
    p.parsePlayList(flatList(QStringLiteral("generic"), 2, QStringLiteral("http://v/"), true), &list);
    QCOMPARE(list.items.size(), 2);
    QCOMPARE(list.items[0].medias.size(), 2);       // the format and its mp3 entry
    QCOMPARE(list.items[0].title, QStringLiteral("Video 0"));
    QVERIFY(!list.items[0].analysed);               // finished by the item analyser
}

void TstPlaylistAnalyser::capturedFeed()
{
    // Real yt-dlp 2023.03 flat output of an RSS feed on 127.0.0.1.
    PlaylistAnalyser p;
    List list;
    list.url = QStringLiteral("http://127.0.0.1:8765/feed.xml");
    QVERIFY(p.parsePlayList(fixture(QStringLiteral("ytdlp_feed.json")), &list));
    QCOMPARE(list.title, QStringLiteral("Local feed"));
    QCOMPARE(list.extractor, QStringLiteral("generic"));
    QCOMPARE(urls(list), (QStringList{QStringLiteral("http://127.0.0.1:8765/page1.html"),
                                      QStringLiteral("http://127.0.0.1:8765/page1.html?b=2")}));
    QCOMPARE(list.items[1].title, QStringLiteral("Item two"));
}

void TstPlaylistAnalyser::entriesOfOnePage_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("itemUrls");
    QTest::addColumn<QList<int>>("places");

    const QString page = QStringLiteral("http://127.0.0.1:8765/page.html");
    // Real yt-dlp 2023.03 flat output of a page with two <video> elements:
    // each entry names the page as its own and carries its place.
    QTest::newRow("captured page of two videos") << fixture(QStringLiteral("ytdlp_twovideos.json"))
                                                 << QStringList{page, page} << QList<int>{1, 2};

    auto entry = [](const QString& url, const QString& webpage, int index) {
        QJsonObject e{{QStringLiteral("url"), url}, {QStringLiteral("title"), url}};
        if (!webpage.isEmpty())
            e.insert(QStringLiteral("webpage_url"), webpage);
        if (index > 0)
            e.insert(QStringLiteral("playlist_index"), index);
        return e;
    };
    auto list = [](const QJsonArray& entries) {
        return QJsonDocument(QJsonObject{{QStringLiteral("_type"), QStringLiteral("playlist")},
                                         {QStringLiteral("extractor"), QStringLiteral("generic")},
                                         {QStringLiteral("entries"), entries}})
            .toJson(QJsonDocument::Compact);
    };
    QTest::newRow("three on one page, no place given")
        << list({entry("http://m/a.mp4", page, 0), entry("http://m/b.mp4", page, 0), entry("http://m/c.mp4", page, 0)})
        << QStringList{page, page, page} << QList<int>{1, 2, 3};
    QTest::newRow("two of three share a page")
        << list({entry("http://m/a.mp4", "http://p/a", 1), entry("http://m/b.mp4", page, 2),
                 entry("http://m/c.mp4", page, 3)})
        << QStringList{"http://m/a.mp4", page, page} << QList<int>{0, 2, 3};
    QTest::newRow("pages of their own") << list({entry("http://m/a.mp4", "http://p/a", 1), entry("http://m/b.mp4", "http://p/b", 2)})
                                        << QStringList{"http://m/a.mp4", "http://m/b.mp4"} << QList<int>{0, 0};
    QTest::newRow("flat addresses") << list({entry("http://p/a", QString(), 0), entry("http://p/b", QString(), 0)})
                                    << QStringList{"http://p/a", "http://p/b"} << QList<int>{0, 0};
}

void TstPlaylistAnalyser::entriesOfOnePage()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, itemUrls);
    QFETCH(QList<int>, places);
    PlaylistAnalyser p;
    List list;
    list.url = QStringLiteral("http://127.0.0.1:8765/page.html");
    QVERIFY(p.parsePlayList(json, &list));
    QCOMPARE(urls(list), itemUrls);
    QList<int> found;
    for (const Item& item : list.items) {
        found.append(item.playlistIndex);
        // The entry's own media address, where it shares the page's.
        QCOMPARE(item.entryUrl.isEmpty(), item.playlistIndex == 0);
        // Every format's address, the entry it is fetched from, and every
        // video's of its page, once for the page.
        QCOMPARE(item.entryAddresses.isEmpty(), item.playlistIndex == 0);
        QCOMPARE(item.entryJson.isEmpty(), item.playlistIndex == 0);
        QCOMPARE(item.pageEntries == nullptr, item.playlistIndex == 0);
        if (item.pageEntries) {
            QCOMPARE(item.pageEntries.get(), list.items.last().pageEntries.get());
            QCOMPARE(item.pageEntries->value(item.pageEntryAt), item.entryAddresses);
        }
    }
    QCOMPARE(found, places);
}

// The entries of a page, each with the addresses of its formats, at the
// analysis and in a fresh look at the download (its latest load, and the
// one right before it where a part of the analysed addresses kept none of
// its values): each analysed video takes its own entry wherever the page
// lists it now, whichever formats it lost and whatever each load draws
// afresh, judged against every video the analysis saw; one whose video left
// a page that still lists the others takes none, and one whose video cannot
// be told for certain by its addresses takes none either (kUnsure). Two
// addresses are one file only where every part is the same or differs
// between the two loads; videos the analysis saw with other addresses stay
// apart.
void TstPlaylistAnalyser::pageEntryKnownOnTheNextLoad_data()
{
    QTest::addColumn<QList<QStringList>>("analysed");
    QTest::addColumn<QList<QStringList>>("before");      // the load before the latest; empty: none
    QTest::addColumn<QList<QStringList>>("loaded");
    QTest::addColumn<QList<int>>("pairs");       // each analysed video's entry among loaded; -1 none, -2 unsure

    using Entries = QList<QStringList>;
    const QString m = QStringLiteral("http://127.0.0.1:8765/m/");
    const int u = EntryMatch::kUnsure;
    QTest::newRow("a WebM and an MP4 format each")
        << Entries{{m + "a.webm", m + "a.mp4"}, {m + "b.webm", m + "b.mp4"}} << Entries{}
        << Entries{{m + "a.webm", m + "a.mp4"}, {m + "b.webm", m + "b.mp4"}} << QList<int>{0, 1};
    QTest::newRow("a query drawn on every load")
        << Entries{{m + "c1.mp4?t=9f2c&e=1800000001"}, {m + "c2.mp4?t=41aa&e=1800000001"}}
        << Entries{{m + "c1.mp4?t=5b1e&e=1800000003"}, {m + "c2.mp4?t=d2f9&e=1800000003"}}
        << Entries{{m + "c1.mp4?t=07bd&e=1800000002"}, {m + "c2.mp4?t=c3e0&e=1800000002"}} << QList<int>{0, 1};
    QTest::newRow("formats whose queries are drawn on every load")
        << Entries{{m + "a.webm?t=1&e=5", m + "a.mp4?t=2&e=5"}, {m + "b.webm?t=3&e=5", m + "b.mp4?t=4&e=5"}}
        << Entries{{m + "b.webm?t=9&e=7", m + "b.mp4?t=10&e=7"}, {m + "a.webm?t=11&e=7", m + "a.mp4?t=12&e=7"}}
        << Entries{{m + "b.webm?t=7&e=6", m + "b.mp4?t=8&e=6"}, {m + "a.webm?t=5&e=6", m + "a.mp4?t=6&e=6"}}
        << QList<int>{1, 0};
    QTest::newRow("told apart by the query alone, listed the other way round")
        << Entries{{m + "clip.mp4?n=1&t=9f2c&e=1800000001"}, {m + "clip.mp4?n=3&t=41aa&e=1800000001"}}
        << Entries{{m + "clip.mp4?t=aa01&n=3&e=1800000003"}, {m + "clip.mp4?n=1&t=bb02&e=1800000003"}}
        << Entries{{m + "clip.mp4?t=c3e0&n=3&e=1800000002"}, {m + "clip.mp4?n=1&t=07bd&e=1800000002"}}
        << QList<int>{1, 0};
    QTest::newRow("told apart by their queries together")
        << Entries{{m + "c.mp4?v=1&q=hd"}, {m + "c.mp4?v=1"}, {m + "c.mp4?v=2&q=hd"}} << Entries{}
        << Entries{{m + "c.mp4?v=1&q=hd"}, {m + "c.mp4?v=1"}, {m + "c.mp4?v=2&q=hd"}} << QList<int>{0, 1, 2};
    // A video's value gone beside one the analysis never saw: the same file
    // given anew, or another; only the bytes that came of it can tell.
    QTest::newRow("a parameter some of them share")
        << Entries{{m + "v?id=1&q=hd"}, {m + "v?id=2&q=hd"}, {m + "v?id=3&q=sd"}} << Entries{}
        << Entries{{m + "v?id=9&q=hd"}, {m + "v?id=3&q=sd"}, {m + "v?id=1&q=hd"}} << QList<int>{2, u, 1};
    QTest::newRow("a format with no part of its own")
        << Entries{{m + "v?id=7&q=hd", m + "v?q=sd"}, {m + "v?id=8&q=sd"}} << Entries{}
        << Entries{{m + "v?id=7&q=hd", m + "v?q=sd"}, {m + "v?id=8&q=sd"}} << QList<int>{0, 1};
    QTest::newRow("one without a query beside one with")
        << Entries{{m + "clip.mp4"}, {m + "clip.mp4?hd=1"}} << Entries{}
        << Entries{{m + "clip.mp4?hd=1"}, {m + "clip.mp4"}} << QList<int>{1, 0};
    QTest::newRow("a video added on the path of a row alone there")
        << Entries{{m + "clip.mp4?id=1"}, {m + "s3.mp4"}} << Entries{}
        << Entries{{m + "clip.mp4?id=7"}, {m + "clip.mp4?id=1"}, {m + "s3.mp4"}} << QList<int>{1, 2};
    QTest::newRow("one path, each address signed anew on every load")
        << Entries{{m + "c.mp4?sig=a81f"}, {m + "c.mp4?hd=1&sig=77c2"}}
        << Entries{{m + "c.mp4?hd=1&sig=1b2c"}, {m + "c.mp4?sig=3d4e"}}
        << Entries{{m + "c.mp4?hd=1&sig=0d5e"}, {m + "c.mp4?sig=e4b9"}} << QList<int>{1, 0};
    QTest::newRow("a token drawn on every load in the path")
        << Entries{{m + "s/a81f/c1.mp4"}, {m + "s/77c2/c2.mp4"}}
        << Entries{{m + "s/1b2c/c2.mp4"}, {m + "s/3d4e/c1.mp4"}}
        << Entries{{m + "s/0d5e/c2.mp4"}, {m + "s/e4b9/c1.mp4"}} << QList<int>{1, 0};
    QTest::newRow("one token of the load in every path")
        << Entries{{m + "s/a81f/c1.mp4"}, {m + "s/a81f/c2.mp4"}}
        << Entries{{m + "s/1b2c/c1.mp4"}, {m + "s/1b2c/c2.mp4"}}
        << Entries{{m + "s/0d5e/c1.mp4"}, {m + "s/0d5e/c2.mp4"}} << QList<int>{0, 1};
    QTest::newRow("a video left, another came")
        << Entries{{m + "a.mp4?t=1"}, {m + "b.mp4?t=2"}}
        << Entries{{m + "b.mp4?t=5"}, {m + "z.mp4?t=6"}, {m + "a.mp4.bak"}}
        << Entries{{m + "b.mp4?t=3"}, {m + "z.mp4?t=4"}, {m + "a.mp4.bak"}} << QList<int>{u, 0};
    QTest::newRow("characters of regular expressions")
        << Entries{{m + "a+b(1).mp4?k=[1]&s=$'"}, {m + "a+b(1).mp4?k=[2]&s=$'"}, {m + "a.b*.mp4"}} << Entries{}
        << Entries{{m + "a+b(1).mp4?k=[2]&s=$'"}, {m + "a+b(1).mp4?k=[1]&s=$'"}, {m + "aXb*.mp4"}}
        << QList<int>{1, 0, u};
    QTest::newRow("its video left")
        << Entries{{m + "s1.mp4"}, {m + "s2.mp4"}, {m + "s3.mp4"}} << Entries{}
        << Entries{{m + "s2.mp4"}, {m + "s3.mp4"}} << QList<int>{-1, 0, 1};
    QTest::newRow("its video left one told from it by the query")
        << Entries{{m + "clip.mp4?id=1"}, {m + "clip.mp4?id=2"}} << Entries{} << Entries{{m + "clip.mp4?id=2"}}
        << QList<int>{-1, 0};
    // Of eleven at one path, the last has no query: a query part that no
    // video near it has still tells it from the first.
    Entries eleven{{m + "x.mp4?q=sd"}};
    QList<int> elevenPairs{0};
    for (int i = 2; i <= 10; ++i) {
        eleven.append({m + QStringLiteral("x.mp4?id=%1").arg(i)});
        elevenPairs.append(i - 1);
    }
    eleven.append({m + "x.mp4"});
    elevenPairs.append(10);
    QTest::newRow("eleven at one path, the last with no query") << eleven << Entries{} << eleven << elevenPairs;
    // A video added with a query part the analysis never saw: the one
    // there as it was is the row's.
    Entries added = eleven;
    added.insert(10, {m + "x.mp4?hd=1"});
    QList<int> addedPairs = elevenPairs;
    addedPairs.last() = 11;
    QTest::newRow("a video added with a query part never seen") << eleven << Entries{} << added << addedPairs;
    QTest::newRow("a video added with a query key never seen, each address signed anew")
        << Entries{{m + "x1.mp4?sig=a81f"}, {m + "x2.mp4?sig=77c2"}}
        << Entries{{m + "x1.mp4?sig=1b2c"}, {m + "x2.mp4?hd=1&sig=3d4e"}, {m + "x2.mp4?sig=5f60"}}
        << Entries{{m + "x1.mp4?sig=0d5e"}, {m + "x2.mp4?hd=1&sig=e4b9"}, {m + "x2.mp4?sig=9a8b"}}
        << QList<int>{0, 2};
    // A part every video of the page has another value of now, the two
    // loads agreeing: the next day's clips at the same names, or the same
    // clips given anew (a time window's signature, ids given out again).
    // Only the bytes that came can tell which.
    QTest::newRow("the page lists the next day's clips")
        << Entries{{m + "d/1/a.mp4"}, {m + "d/1/b.mp4"}} << Entries{{m + "d/2/a.mp4"}, {m + "d/2/b.mp4"}}
        << Entries{{m + "d/2/a.mp4"}, {m + "d/2/b.mp4"}} << QList<int>{u, u};
    QTest::newRow("the next day's clips, each address signed anew")
        << Entries{{m + "d/1/a.mp4?sig=a81f"}, {m + "d/1/b.mp4?sig=77c2"}}
        << Entries{{m + "d/2/a.mp4?sig=1b2c"}, {m + "d/2/b.mp4?sig=3d4e"}}
        << Entries{{m + "d/2/a.mp4?sig=0d5e"}, {m + "d/2/b.mp4?sig=e4b9"}} << QList<int>{u, u};
    QTest::newRow("signatures of a time window")
        << Entries{{m + "c1.mp4?exp=1001&sig=a81f"}, {m + "c2.mp4?exp=1001&sig=77c2"}}
        << Entries{{m + "c1.mp4?exp=1002&sig=0d5e"}, {m + "c2.mp4?exp=1002&sig=e4b9"}}
        << Entries{{m + "c1.mp4?exp=1002&sig=0d5e"}, {m + "c2.mp4?exp=1002&sig=e4b9"}} << QList<int>{u, u};
    QTest::newRow("a time window's signature on one video, none on the other")
        << Entries{{m + "c1.mp4?exp=1001&sig=a81f"}, {m + "c2.mp4"}}
        << Entries{{m + "c1.mp4?exp=1002&sig=0d5e"}, {m + "c2.mp4"}}
        << Entries{{m + "c1.mp4?exp=1002&sig=0d5e"}, {m + "c2.mp4"}} << QList<int>{u, 1};
    QTest::newRow("the page renumbered")
        << Entries{{m + "v.mp4?id=1"}, {m + "v.mp4?id=2"}, {m + "v.mp4?id=3"}}
        << Entries{{m + "v.mp4?id=11"}, {m + "v.mp4?id=12"}, {m + "v.mp4?id=13"}}
        << Entries{{m + "v.mp4?id=11"}, {m + "v.mp4?id=12"}, {m + "v.mp4?id=13"}} << QList<int>{u, u, u};
    // Gone only from a page that still lists the others.
    QTest::newRow("signatures of a time window, a video taken down")
        << Entries{{m + "c1.mp4?exp=1001&sig=a81f"}, {m + "c2.mp4?exp=1001&sig=77c2"}, {m + "c3.mp4?exp=1001&sig=5c01"}}
        << Entries{{m + "c2.mp4?exp=1002&sig=0d5e"}, {m + "c3.mp4?exp=1002&sig=e4b9"}}
        << Entries{{m + "c2.mp4?exp=1002&sig=0d5e"}, {m + "c3.mp4?exp=1002&sig=e4b9"}} << QList<int>{-1, u, u};
    QTest::newRow("none of the page's videos there any more")
        << Entries{{m + "a.mp4"}, {m + "b.mp4"}} << Entries{} << Entries{{m + "x.mp4"}, {m + "y.mp4"}}
        << QList<int>{u, u};
    // One address, one file: a video listed twice is one video, wherever
    // it stands, and each of its rows takes it.
    QTest::newRow("one video listed twice")
        << Entries{{m + "a.mp4"}, {m + "b.mp4"}, {m + "a.mp4"}} << Entries{}
        << Entries{{m + "b.mp4"}, {m + "a.mp4"}, {m + "a.mp4"}} << QList<int>{1, 0, 1};
    QTest::newRow("one video listed twice, now once")
        << Entries{{m + "a.mp4"}, {m + "a.mp4"}} << Entries{} << Entries{{m + "a.mp4"}} << QList<int>{0, 0};
    // Videos the analysis saw with other addresses stay apart: where they
    // differ only in what a load draws anew, that part may name the file.
    QTest::newRow("one video listed twice, each address signed anew")
        << Entries{{m + "c1.mp4?sig=a81f"}, {m + "c2.mp4?sig=77c2"}, {m + "c1.mp4?sig=90ab"}}
        << Entries{{m + "c1.mp4?sig=1b2c"}, {m + "c2.mp4?sig=3d4e"}, {m + "c1.mp4?sig=5f60"}}
        << Entries{{m + "c2.mp4?sig=0d5e"}, {m + "c1.mp4?sig=e4b9"}, {m + "c1.mp4?sig=9a8b"}}
        << QList<int>{u, 0, u};
    QTest::newRow("files named only by a token drawn on every load, in the query")
        << Entries{{m + "play.mp4?tok=a81f"}, {m + "play.mp4?tok=77c2"}}
        << Entries{{m + "play.mp4?tok=1b2c"}, {m + "play.mp4?tok=3d4e"}}
        << Entries{{m + "play.mp4?tok=0d5e"}, {m + "play.mp4?tok=e4b9"}} << QList<int>{u, u};
    QTest::newRow("files named only by a token drawn on every load, in the path")
        << Entries{{m + "get/a81f"}, {m + "get/77c2"}} << Entries{{m + "get/1b2c"}, {m + "get/3d4e"}}
        << Entries{{m + "get/0d5e"}, {m + "get/e4b9"}} << QList<int>{u, u};
    QTest::newRow("files named only by a token drawn on every load, one taken down")
        << Entries{{m + "play.mp4?tok=a81f"}, {m + "play.mp4?tok=77c2"}} << Entries{{m + "play.mp4?tok=1b2c"}}
        << Entries{{m + "play.mp4?tok=0d5e"}} << QList<int>{u, u};
    QTest::newRow("each its own MP4, one fallback for all")
        << Entries{{m + "v1.mp4", m + "fallback.webm"}, {m + "v2.mp4", m + "fallback.webm"}} << Entries{}
        << Entries{{m + "v1.mp4", m + "fallback.webm"}, {m + "v2.mp4", m + "fallback.webm"}} << QList<int>{0, 1};
    QTest::newRow("each its own MP4, one fallback for all, listed the other way round")
        << Entries{{m + "v1.mp4?sig=a81f", m + "fallback.webm"}, {m + "v2.mp4?sig=77c2", m + "fallback.webm"}}
        << Entries{{m + "v2.mp4?sig=1b2c", m + "fallback.webm"}, {m + "v1.mp4?sig=3d4e", m + "fallback.webm"}}
        << Entries{{m + "v2.mp4?sig=0d5e", m + "fallback.webm"}, {m + "v1.mp4?sig=e4b9", m + "fallback.webm"}}
        << QList<int>{1, 0};
    QTest::newRow("a video lost its format")
        << Entries{{m + "a.webm", m + "a.mp4"}, {m + "b.webm", m + "b.mp4"}} << Entries{}
        << Entries{{m + "a.mp4"}, {m + "b.webm", m + "b.mp4"}} << QList<int>{0, 1};
    // Never a guess: two that fit alike, one that fits two, one that
    // gained a format, or one told only by a part no second load showed to
    // be drawn on every load.
    QTest::newRow("the fallback alone is left of one")
        << Entries{{m + "v1.mp4", m + "fallback.webm"}, {m + "v2.mp4", m + "fallback.webm"}} << Entries{}
        << Entries{{m + "fallback.webm"}, {m + "v2.mp4", m + "fallback.webm"}} << QList<int>{u, 1};
    QTest::newRow("a video gained a format")
        << Entries{{m + "a.mp4"}, {m + "b.mp4"}} << Entries{} << Entries{{m + "a.mp4", m + "a.webm"}, {m + "b.mp4"}}
        << QList<int>{u, 1};
    QTest::newRow("a video split in two")
        << Entries{{m + "a.webm", m + "a.mp4"}, {m + "b.mp4"}} << Entries{}
        << Entries{{m + "a.mp4"}, {m + "a.webm"}, {m + "b.mp4"}} << QList<int>{u, 2};
    QTest::newRow("signed anew, no second load")
        << Entries{{m + "c1.mp4?sig=a81f"}, {m + "c2.mp4?sig=77c2"}} << Entries{}
        << Entries{{m + "c1.mp4?sig=0d5e"}, {m + "c2.mp4?sig=e4b9"}} << QList<int>{u, u};
    QTest::newRow("a video added at the address of a row, signed anew")
        << Entries{{m + "c.mp4?sig=a81f&e=1"}, {m + "d.mp4?sig=77c2&e=1"}}
        << Entries{{m + "c.mp4?sig=1b2c&e=3"}, {m + "c.mp4?sig=3d4e&e=3"}, {m + "d.mp4?sig=5f60&e=3"}}
        << Entries{{m + "c.mp4?sig=0d5e&e=2"}, {m + "c.mp4?sig=5c01&e=2"}, {m + "d.mp4?sig=e4b9&e=2"}}
        << QList<int>{0, 2};

    // Many videos at one path, signed with long queries, each offered as
    // WebM and MP4: the parts that tell them apart are a few short ones
    // among many long ones drawn on every load.
    Entries many, manyBefore, manyLoaded;
    QList<int> manyPairs;
    const auto signature = [](int video, int load) {
        return QString::number(qHash(QStringLiteral("%1/%2").arg(video).arg(load)), 16).repeated(24);
    };
    for (int i = 0; i < 47; ++i) {
        for (const auto& [load, entries] :
             {std::pair<int, Entries*>{1, &many}, {2, &manyLoaded}, {3, &manyBefore}}) {
            const QString q = QStringLiteral("id=%1&sig=%2&exp=%3").arg(i + 1).arg(signature(i, load)).arg(1800000000 + load);
            entries->append({m + "c.webm?" + q, m + "c.mp4?" + q});
        }
        manyPairs.append(46 - i);
    }
    std::reverse(manyLoaded.begin(), manyLoaded.end());
    QTest::newRow("47 videos at one path, long signed queries, listed the other way round")
        << many << manyBefore << manyLoaded << manyPairs;
}

void TstPlaylistAnalyser::pageEntryKnownOnTheNextLoad()
{
    QFETCH(QList<QStringList>, analysed);
    QFETCH(QList<QStringList>, before);
    QFETCH(QList<QStringList>, loaded);
    QFETCH(QList<int>, pairs);

    // As yt-dlp lists a page's <video> elements: the page as every entry's
    // address, the best format's address as the entry's own.
    const QString page = QStringLiteral("http://127.0.0.1:8765/page.html");
    QJsonArray entries;
    for (int i = 0; i < analysed.size(); ++i) {
        QJsonArray formats;
        for (const QString& a : analysed.at(i))
            formats.append(QJsonObject{{QStringLiteral("url"), a}, {QStringLiteral("ext"), QStringLiteral("mp4")}});
        entries.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("page-%1").arg(i + 1)},
                                   {QStringLiteral("url"), analysed.at(i).last()},
                                   {QStringLiteral("webpage_url"), page},
                                   {QStringLiteral("playlist_index"), i + 1},
                                   {QStringLiteral("formats"), formats}});
    }
    PlaylistAnalyser p;
    List list;
    list.url = page;
    QVERIFY(p.parsePlayList(QJsonDocument(QJsonObject{{QStringLiteral("_type"), QStringLiteral("playlist")},
                                                      {QStringLiteral("extractor"), QStringLiteral("generic")},
                                                      {QStringLiteral("entries"), entries}})
                                .toJson(QJsonDocument::Compact),
                            &list));
    QCOMPARE(list.items.size(), analysed.size());
    const std::shared_ptr<const EntryMatch::Page> seen = list.items[0].pageEntries;
    QVERIFY(seen);
    for (int i = 0; i < analysed.size(); ++i) {
        const Item& item = list.items[i];
        QCOMPARE(item.entryAddresses, analysed.at(i));
        QCOMPARE(item.pageEntries.get(), seen.get());
        QCOMPARE(item.pageEntryAt, i);
        // The entry itself, which the download fetches while it serves.
        QCOMPARE(EntryMatch::addressesOf(QJsonDocument::fromJson(item.entryJson).object()), analysed.at(i));
    }
    const auto entriesOf = [](const QList<QStringList>& load) {
        QVector<EntryMatch::Entry> out;
        for (const QStringList& addresses : load)
            out.append(EntryMatch::Entry{addresses});
        return out;
    };
    // The look takes its second load where the first leaves a part unknown.
    if (!before.isEmpty())
        QVERIFY(EntryMatch::wantsAnotherLoad(*seen, entriesOf(before)));
    QCOMPARE(EntryMatch::pair(*seen, entriesOf(loaded), entriesOf(before)).toList(), pairs);
}

// Where a part that told the analysed videos apart kept none of its values
// in the fresh look, the look loads the page once more: a part that the
// two loads share no value of is drawn on every load and tells nothing; one
// they agree on was given anew to every video, and only the bytes that
// came can tell which is which.
void TstPlaylistAnalyser::secondLoadTellsDrawnParts_data()
{
    QTest::addColumn<QList<QStringList>>("analysed");
    QTest::addColumn<QList<QStringList>>("loaded");
    QTest::addColumn<bool>("another");              // a second load is wanted
    QTest::addColumn<QList<QStringList>>("again");  // what it gives
    QTest::addColumn<QList<int>>("pairs");          // among the latest load's entries

    using Entries = QList<QStringList>;
    const QString m = QStringLiteral("http://127.0.0.1:8765/m/");
    // Replaced by others, or the same given anew: the addresses cannot say.
    QTest::newRow("every video at the path given another id")
        << Entries{{m + "c.mp4?id=1"}, {m + "c.mp4?id=2"}} << Entries{{m + "c.mp4?id=8"}, {m + "c.mp4?id=9"}} << true
        << Entries{{m + "c.mp4?id=8"}, {m + "c.mp4?id=9"}} << QList<int>{EntryMatch::kUnsure, EntryMatch::kUnsure};
    QTest::newRow("signed anew on every load")
        << Entries{{m + "c.mp4?sig=a81f"}, {m + "c.mp4?hd=1&sig=77c2"}}
        << Entries{{m + "c.mp4?hd=1&sig=0d5e"}, {m + "c.mp4?sig=e4b9"}} << true
        << Entries{{m + "c.mp4?sig=5c01"}, {m + "c.mp4?hd=1&sig=93d7"}} << QList<int>{0, 1};
    QTest::newRow("a token in the path, one video gone")
        << Entries{{m + "s/a81f/c1.mp4"}, {m + "s/77c2/c2.mp4"}} << Entries{{m + "s/0d5e/c2.mp4"}} << true
        << Entries{{m + "s/e4b9/c2.mp4"}} << QList<int>{-1, 0};
    QTest::newRow("one row, signed anew")
        << Entries{{m + "c.mp4?sig=a81f"}} << Entries{{m + "c.mp4?sig=0d5e"}} << true
        << Entries{{m + "c.mp4?sig=e4b9"}} << QList<int>{0};
    QTest::newRow("a video left, the others there as they were")
        << Entries{{m + "c.mp4?id=1"}, {m + "c.mp4?id=2"}} << Entries{{m + "c.mp4?id=2"}} << false << Entries{}
        << QList<int>{-1, 0};
}

void TstPlaylistAnalyser::secondLoadTellsDrawnParts()
{
    QFETCH(QList<QStringList>, analysed);
    QFETCH(QList<QStringList>, loaded);
    QFETCH(bool, another);
    QFETCH(QList<QStringList>, again);
    QFETCH(QList<int>, pairs);

    const EntryMatch::Page seen(analysed.cbegin(), analysed.cend());
    const auto entries = [](const QList<QStringList>& load) {
        QVector<EntryMatch::Entry> out;
        for (int i = 0; i < load.size(); ++i)
            out.append(EntryMatch::Entry{load.at(i)});
        return out;
    };
    QCOMPARE(EntryMatch::wantsAnotherLoad(seen, entries(loaded)), another);
    // The row is fetched from the latest load; the one before says which
    // parts are drawn on every load.
    const QList<QStringList> latest = another ? again : loaded;
    QCOMPARE(EntryMatch::pair(seen, entries(latest), another ? entries(loaded) : QVector<EntryMatch::Entry>{}).toList(),
             pairs);
}

// Where the addresses cannot tell an analysed video's entry, what could be
// it goes to the bytes that came of its row, nearest its place on the
// page first; and the look says whether it still lists another video the
// analysis saw, so that a video none of those turns out to be is gone.
void TstPlaylistAnalyser::untoldVideosAndWhatCouldBeThem_data()
{
    QTest::addColumn<QList<QStringList>>("analysed");
    QTest::addColumn<QList<QStringList>>("before");
    QTest::addColumn<QList<QStringList>>("loaded");
    QTest::addColumn<QList<QList<int>>>("could");        // of each video the addresses cannot tell; empty: told
    QTest::addColumn<QList<bool>>("othersListed");

    using Entries = QList<QStringList>;
    const QString m = QStringLiteral("http://127.0.0.1:8765/m/");
    QTest::newRow("a token drawn on every load, the page reversed")
        << Entries{{m + "play.mp4?tok=a1"}, {m + "play.mp4?tok=b2"}, {m + "play.mp4?tok=c3"}}
        << Entries{{m + "play.mp4?tok=d4"}, {m + "play.mp4?tok=e5"}, {m + "play.mp4?tok=f6"}}
        << Entries{{m + "play.mp4?tok=a7"}, {m + "play.mp4?tok=b8"}, {m + "play.mp4?tok=c9"}}
        << QList<QList<int>>{{0, 1, 2}, {1, 0, 2}, {2, 1, 0}} << QList<bool>{true, true, true};
    QTest::newRow("signatures of a time window, a video taken down")
        << Entries{{m + "c1.mp4?exp=1&sig=a"}, {m + "c2.mp4?exp=1&sig=b"}, {m + "c3.mp4?exp=1&sig=c"}}
        << Entries{{m + "c2.mp4?exp=2&sig=d"}, {m + "c3.mp4?exp=2&sig=e"}}
        << Entries{{m + "c2.mp4?exp=2&sig=d"}, {m + "c3.mp4?exp=2&sig=e"}}
        << QList<QList<int>>{{}, {0}, {1}} << QList<bool>{true, true, true};
    QTest::newRow("one video, given anew")
        << Entries{{m + "c1.mp4?exp=1&sig=a"}} << Entries{{m + "c1.mp4?exp=2&sig=d"}}
        << Entries{{m + "c1.mp4?exp=2&sig=d"}} << QList<QList<int>>{{0}} << QList<bool>{false};
    QTest::newRow("a video of its own beside one given anew")
        << Entries{{m + "c1.mp4?exp=1&sig=a"}, {m + "c2.mp4"}}
        << Entries{{m + "c2.mp4"}, {m + "c1.mp4?exp=2&sig=d"}}
        << Entries{{m + "c2.mp4"}, {m + "c1.mp4?exp=2&sig=d"}} << QList<QList<int>>{{1}, {}} << QList<bool>{true, true};
    // The key of the signed video keeps its value in the other: judged for
    // each video, the signed one as if every video were signed alike.
    QTest::newRow("signed for a time window beside one whose same keys never change")
        << Entries{{m + "c1.mp4?exp=1001&sig=a81f"}, {m + "c2.mp4?exp=0&sig=none"}}
        << Entries{{m + "c1.mp4?exp=1002&sig=93d7"}, {m + "c2.mp4?exp=0&sig=none"}}
        << Entries{{m + "c1.mp4?exp=1002&sig=93d7"}, {m + "c2.mp4?exp=0&sig=none"}} << QList<QList<int>>{{0}, {}}
        << QList<bool>{true, true};
    QTest::newRow("signed for a time window beside one that never changes, the page reversed")
        << Entries{{m + "v.mp4?n=1&exp=1001&sig=a81f"}, {m + "v.mp4?n=2&exp=0&sig=none"}}
        << Entries{{m + "v.mp4?n=2&exp=0&sig=none"}, {m + "v.mp4?n=1&exp=1002&sig=93d7"}}
        << Entries{{m + "v.mp4?n=2&exp=0&sig=none"}, {m + "v.mp4?n=1&exp=1002&sig=93d7"}}
        << QList<QList<int>>{{1}, {}} << QList<bool>{true, true};
}

void TstPlaylistAnalyser::untoldVideosAndWhatCouldBeThem()
{
    QFETCH(QList<QStringList>, analysed);
    QFETCH(QList<QStringList>, before);
    QFETCH(QList<QStringList>, loaded);
    QFETCH(QList<QList<int>>, could);
    QFETCH(QList<bool>, othersListed);

    const auto entries = [](const QList<QStringList>& load) {
        QVector<EntryMatch::Entry> out;
        for (const QStringList& addresses : load)
            out.append(EntryMatch::Entry{addresses});
        return out;
    };
    const EntryMatch::Page seen(analysed.cbegin(), analysed.cend());
    QVector<EntryMatch::Untold> untold;
    const QVector<int> pairs = EntryMatch::pair(seen, entries(loaded), entries(before), true, &untold);
    QCOMPARE(untold.size(), analysed.size());
    for (int i = 0; i < analysed.size(); ++i) {
        const bool told = pairs.at(i) >= 0 || pairs.at(i) == EntryMatch::kGone;
        QCOMPARE(told, could.at(i).isEmpty());
        if (told)
            continue;
        QCOMPARE(untold.at(i).could.toList(), could.at(i));
        QCOMPARE(untold.at(i).othersListed, othersListed.at(i));
    }
    // A video none of the look's entries could be is gone from a page that
    // lists the others.
    for (int i = 0; i < analysed.size(); ++i)
        if (could.at(i).isEmpty() && pairs.at(i) < 0)
            QCOMPARE(pairs.at(i), othersListed.at(i) ? EntryMatch::kGone : EntryMatch::kUnsure);
}

// A look may number an entry's formats anew (a format before it dropped,
// one added): each format goes by the id its address had in the entry the
// analysis listed, and one the analysis did not list takes none of those.
void TstPlaylistAnalyser::formatKnownByItsAddress_data()
{
    QTest::addColumn<QStringList>("analysed");   // the entry's formats' addresses, ids "0", "1", ... in order
    QTest::addColumn<QStringList>("before");     // the look's load before the latest (empty: none)
    QTest::addColumn<QStringList>("loaded");     // the look's formats, ids "0", "1", ... in order
    QTest::addColumn<QStringList>("ids");        // what each is asked for by

    const QString m = QStringLiteral("http://127.0.0.1:8765/m/");
    QTest::newRow("as they were") << QStringList{m + "a.webm", m + "a.mp4"} << QStringList{}
                                  << QStringList{m + "a.webm", m + "a.mp4"} << QStringList{"0", "1"};
    QTest::newRow("the WebM before it dropped") << QStringList{m + "a.webm", m + "a.mp4"} << QStringList{}
                                                << QStringList{m + "a.mp4"} << QStringList{"1"};
    QTest::newRow("listed the other way round") << QStringList{m + "a.webm", m + "a.mp4"} << QStringList{}
                                                << QStringList{m + "a.mp4", m + "a.webm"} << QStringList{"1", "0"};
    QTest::newRow("signed anew, the WebM dropped")
        << QStringList{m + "a.webm?sig=a81f", m + "a.mp4?sig=77c2"} << QStringList{m + "a.mp4?sig=1b2c"}
        << QStringList{m + "a.mp4?sig=0d5e"} << QStringList{"1"};
    QTest::newRow("the chosen one gone") << QStringList{m + "a.webm", m + "a.mp4"} << QStringList{}
                                         << QStringList{m + "a.webm"} << QStringList{"0"};
    // The entry the bytes are to tell: each format by the one analysed
    // address it could be.
    QTest::newRow("signed for a time window, listed the other way round")
        << QStringList{m + "a.webm?exp=1001&sig=a81f", m + "a.mp4?exp=1001&sig=77c2"}
        << QStringList{m + "a.mp4?exp=1002&sig=1b2c", m + "a.webm?exp=1002&sig=3d4e"}
        << QStringList{m + "a.mp4?exp=1002&sig=1b2c", m + "a.webm?exp=1002&sig=3d4e"} << QStringList{"1", "0"};
    QTest::newRow("signed for a time window, the WebM dropped")
        << QStringList{m + "a.webm?exp=1001&sig=a81f", m + "a.mp4?exp=1001&sig=77c2"}
        << QStringList{m + "a.mp4?exp=1002&sig=1b2c"} << QStringList{m + "a.mp4?exp=1002&sig=1b2c"}
        << QStringList{"1"};
    QTest::newRow("renumbered, two formats it could each be")
        << QStringList{m + "a.mp4?id=1&q=hd", m + "a.mp4?id=2&q=hd"} << QStringList{m + "a.mp4?id=7&q=hd"}
        << QStringList{m + "a.mp4?id=7&q=hd"} << QStringList{"new-0"};
}

void TstPlaylistAnalyser::formatKnownByItsAddress()
{
    QFETCH(QStringList, analysed);
    QFETCH(QStringList, before);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, ids);

    const auto entry = [](const QStringList& addresses) {
        QJsonArray formats;
        for (int i = 0; i < addresses.size(); ++i)
            formats.append(QJsonObject{{QStringLiteral("format_id"), QString::number(i)},
                                       {QStringLiteral("url"), addresses.at(i)}});
        return QJsonObject{{QStringLiteral("id"), QStringLiteral("page-1")}, {QStringLiteral("formats"), formats}};
    };
    const EntryMatch::Page page{analysed};
    const QVector<EntryMatch::Entry> latest{EntryMatch::Entry{loaded}};
    const QVector<EntryMatch::Entry> earlier =
        before.isEmpty() ? QVector<EntryMatch::Entry>{} : QVector<EntryMatch::Entry>{EntryMatch::Entry{before}};
    // The video's entry, or the one its bytes are to tell.
    QVector<EntryMatch::Untold> untold;
    const QVector<int> pairs = EntryMatch::pair(page, latest, earlier, true, &untold);
    QVERIFY2(pairs == QVector<int>{0} || (pairs == QVector<int>{EntryMatch::kUnsure} && untold.at(0).could == QVector<int>{0}),
             qPrintable(QString::number(pairs.value(0))));
    const QJsonObject renamed = EntryMatch::withAnalysedIds(entry(loaded), entry(analysed), page, latest, earlier);
    QStringList found;
    for (const QJsonValue& f : renamed.value(QStringLiteral("formats")).toArray())
        found << f.toObject().value(QStringLiteral("format_id")).toString();
    QCOMPARE(found, ids);

    // A row that chose the MP4 finds it there, or knows it is gone.
    DownloadItem job;
    job.entryJson = QJsonDocument(entry(analysed)).toJson(QJsonDocument::Compact);
    DownloadMedia mp4;
    mp4.formatID = QStringLiteral("1");
    job.medias.append(mp4);
    job.setChosenMediaIndexRaw(0);
    QCOMPARE(ItemDownloader::hasChosenFormats(job, QJsonDocument(renamed).toJson(QJsonDocument::Compact)),
             ids.contains(QStringLiteral("1")));
}

// Rows an older version stored: one with its entry's own address alone
// (the best format's, as it loaded then), one with a pattern of its
// formats' addresses as well. Each finds its video in the fresh look by
// what it kept, whichever format it chose.
void TstPlaylistAnalyser::olderRowsKnownByWhatTheyKept_data()
{
    QTest::addColumn<QList<QStringList>>("kept");     // each row's own address ([0]) and pattern ([1], may be empty)
    QTest::addColumn<QList<QStringList>>("before");   // a load before the latest (empty: none)
    QTest::addColumn<QList<QStringList>>("loaded");   // the latest
    QTest::addColumn<QList<int>>("rowTakes");

    using Entries = QList<QStringList>;
    const QString m = QStringLiteral("http://127.0.0.1:8765/m/");
    QTest::newRow("own addresses, another format offered beside them")
        << Entries{{m + "s1.mp4", ""}, {m + "s3.mp4", ""}} << Entries{}
        << Entries{{m + "s3.webm", m + "s3.mp4"}, {m + "s1.webm", m + "s1.mp4"}} << QList<int>{1, 0};
    // Each row alone knows no other video that differed from it only where
    // a load draws anew: a part drawn anew never makes its address its
    // own, and only the bytes that came of it can tell.
    QTest::newRow("own addresses signed anew")
        << Entries{{m + "s1.mp4?sig=a81f", ""}, {m + "s3.mp4?sig=77c2", ""}}
        << Entries{{m + "s3.mp4?sig=0d5e"}, {m + "s1.mp4?sig=e4b9"}}
        << Entries{{m + "s1.mp4?sig=5c01"}, {m + "s3.mp4?sig=93d7"}} << QList<int>{EntryMatch::kUnsure, EntryMatch::kUnsure};
    QTest::newRow("an own address by a token drawn on every load, its video taken down")
        << Entries{{m + "play.mp4?tok=a81f", ""}} << Entries{{m + "play.mp4?tok=0d5e"}}
        << Entries{{m + "play.mp4?tok=5c01"}} << QList<int>{EntryMatch::kUnsure};
    QTest::newRow("an own address served as it was")
        << Entries{{m + "s1.mp4?sig=a81f", ""}} << Entries{}
        << Entries{{m + "s3.mp4?sig=77c2"}, {m + "s1.mp4?sig=a81f"}} << QList<int>{1};
    // Knowing no other video of the page, a row cannot tell that the page
    // is still there without its own: the page changed.
    QTest::newRow("an own address, its video left")
        << Entries{{m + "s1.mp4", ""}} << Entries{{m + "s2.mp4"}, {m + "s3.mp4"}}
        << Entries{{m + "s2.mp4"}, {m + "s3.mp4"}} << QList<int>{EntryMatch::kUnsure};
    QTest::newRow("patterns, listed the other way round")
        << Entries{{m + "clip.mp4?n=1&t=9f", "^(?:http://127\\.0\\.0\\.1:8765/m/clip\\.mp4(?=[?#]|$)"
                                             "(?=[?](?:[^#]*&)?(?:n=1)(?:[&#]|$)))"},
                   {m + "clip.mp4?n=3&t=41", "^(?:http://127\\.0\\.0\\.1:8765/m/clip\\.mp4(?=[?#]|$)"
                                             "(?=[?](?:[^#]*&)?(?:n=3)(?:[&#]|$)))"}}
        << Entries{} << Entries{{m + "clip.mp4?t=c3&n=3"}, {m + "clip.mp4?n=1&t=07"}} << QList<int>{1, 0};
    QTest::newRow("a pattern, its video left")
        << Entries{{m + "a.mp4", "^(?:http://127\\.0\\.0\\.1:8765/m/a\\.mp4(?:[?#]|$))"}}
        << Entries{} << Entries{{m + "b.mp4"}, {m + "a.mp4.bak"}} << QList<int>{EntryMatch::kUnsure};
}

void TstPlaylistAnalyser::olderRowsKnownByWhatTheyKept()
{
    QFETCH(QList<QStringList>, kept);
    QFETCH(QList<QStringList>, before);
    QFETCH(QList<QStringList>, loaded);
    QFETCH(QList<int>, rowTakes);

    const auto entries = [](const QList<QStringList>& load) {
        QVector<EntryMatch::Entry> out;
        for (int i = 0; i < load.size(); ++i)
            out.append(EntryMatch::Entry{load.at(i)});
        return out;
    };
    // As "downloading.json" gives them back, each row on its own.
    QList<int> takes;
    for (int i = 0; i < kept.size(); ++i) {
        DownloadItem job;
        job.url = QStringLiteral("http://127.0.0.1:8765/page.html");
        job.playlistIndex = i + 1;
        job.entryUrl = kept.at(i).at(0);
        job.entryUrlPattern = kept.at(i).at(1);
        QVERIFY(DownloadCommand::fromPageLook(job));
        const PageLooks::Row row = PageLooks::rowOf(job);
        QVERIFY(row.analysed);
        if (!row.pattern.isEmpty()) {
            takes.append(EntryMatch::byPattern(row.pattern, row.analysed->value(row.at), entries(loaded)));
            continue;
        }
        if (!before.isEmpty())
            QVERIFY(EntryMatch::wantsAnotherLoad(*row.analysed, entries(before)));
        QVERIFY(!row.wholePage);
        takes.append(
            EntryMatch::pair(*row.analysed, entries(loaded), entries(before), row.whole, nullptr, row.wholePage).value(row.at));
    }
    QCOMPARE(takes, rowTakes);
}

void TstPlaylistAnalyser::capSharedAcrossThreads()
{
    // Two lists of 2000 entries parsed at once keep 3000 between them.
    const QByteArray a = flatList(QStringLiteral("generic"), 2000, QStringLiteral("http://a/"));
    const QByteArray b = flatList(QStringLiteral("generic"), 2000, QStringLiteral("http://b/"));
    for (int round = 0; round < 5; ++round) {
        PlaylistAnalyser::resetAnalysedItemCount();
        List la, lb;
        la.url = QStringLiteral("http://a");
        lb.url = QStringLiteral("http://b");
        bool completeA = true, completeB = true;
        PlaylistAnalyser pa, pb;
        std::unique_ptr<QThread> ta(QThread::create([&] { completeA = pa.parsePlayList(a, &la); }));
        std::unique_ptr<QThread> tb(QThread::create([&] { completeB = pb.parsePlayList(b, &lb); }));
        ta->start();
        tb->start();
        QVERIFY(ta->wait(Waits::ms(20000)));
        QVERIFY(tb->wait(Waits::ms(20000)));
        QCOMPARE(la.items.size() + lb.items.size(), PlaylistAnalyser::kMaxAnalysedItems);
        QCOMPARE(PlaylistAnalyser::analysedItemCount(), PlaylistAnalyser::kMaxAnalysedItems);
        QVERIFY(!completeA || !completeB);
    }
}

void TstPlaylistAnalyser::capReachedKeepsTheListIntact()
{
    PlaylistAnalyser p;
    List first;
    first.url = QStringLiteral("http://a");
    QVERIFY(!p.parsePlayList(flatList(QStringLiteral("generic"), 3005, QStringLiteral("http://a/")), &first));
    QCOMPARE(first.items.size(), 3000);
    QCOMPARE(first.items.last().url, QStringLiteral("http://a/2999"));

    // Nothing more is taken, and an empty list is not trimmed further.
    List second;
    second.url = QStringLiteral("http://b");
    QVERIFY(!p.parsePlayList(flatList(QStringLiteral("generic"), 3, QStringLiteral("http://b/")), &second));
    QCOMPARE(second.items.size(), 0);
    QCOMPARE(PlaylistAnalyser::analysedItemCount(), 3000);
}

QTEST_GUILESS_MAIN(TstPlaylistAnalyser)
#include "tst_playlistanalyser.moc"
