// What the downloader prints for an analysis carries the user's secrets:
// the cookies of the cookie file in each format's request headers and
// "cookies" field, and a password given in the page's address in every
// address yt-dlp draws from the page (and in the page's "domain"). What a
// log line or a file for a child keeps of it holds none of them, and all
// the rest as it was.

#include "shell/Secrets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// As Debian's yt-dlp prints a page of two videos given as
// "http://ann:pa55word@127.0.0.1:8080/page.html" with a cookie file.
QByteArray pageAsPrinted()
{
    const auto format = [](const char* url) {
        return QJsonObject{{"url", QLatin1String(url)},
                           {"ext", "mp4"},
                           {"cookies", "sid=c00kie-value; Domain=127.0.0.1; Path=/"},
                           {"http_headers", QJsonObject{{"User-Agent", "Mozilla/5.0"},
                                                        {"Referer", "http://ann:pa55word@127.0.0.1:8080/page.html"},
                                                        {"Cookie", "sid=c00kie-value"}}}};
    };
    const auto video = [&](const char* id, const char* url) {
        return QJsonObject{{"id", QLatin1String(id)},
                           {"title", "Mail ann@example.com about it"},
                           {"formats", QJsonArray{format(url)}},
                           {"requested_formats", QJsonArray{format(url)}},
                           {"webpage_url", "http://ann:pa55word@127.0.0.1:8080/page.html"},
                           {"webpage_url_domain", "ann:pa55word@127.0.0.1:8080"}};
    };
    const QJsonObject page{{"_type", "playlist"},
                           {"entries", QJsonArray{video("page-1", "http://ann:pa55word@127.0.0.1:8080/v.mp4"),
                                                  video("page-2", "http://ann:pa55word@127.0.0.1:8080/v.mp4?n=2")}},
                           {"webpage_url", "http://ann:pa55word@127.0.0.1:8080/page.html"},
                           {"original_url", "http://ann:pa55word@127.0.0.1:8080/page.html"}};
    return QJsonDocument(page).toJson(QJsonDocument::Indented);
}

} // namespace

class TestSecrets : public QObject
{
    Q_OBJECT

private slots:
    void printedKeepsNoSecret_data()
    {
        QTest::addColumn<QByteArray>("printed");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("a page's document")
            << pageAsPrinted()
            << QStringList{QStringLiteral("\"url\":\"http://127.0.0.1:8080/v.mp4?n=2\""),
                           QStringLiteral("\"Referer\":\"http://127.0.0.1:8080/page.html\""),
                           QStringLiteral("\"webpage_url_domain\":\"127.0.0.1:8080\""),
                           QStringLiteral("\"User-Agent\":\"Mozilla/5.0\""),
                           QStringLiteral("Mail ann@example.com about it")};
        QTest::newRow("a warning naming the address")
            << QByteArray("WARNING: [generic] Unable to download http://ann:pa55word@127.0.0.1:8080/page.html: 503\n"
                          "ERROR: unable to open https://ann:pa55word@host.example/a?b=c")
            << QStringList{QStringLiteral("http://127.0.0.1:8080/page.html: 503"),
                           QStringLiteral("https://host.example/a?b=c")};
        QTest::newRow("request headers as text")
            << QByteArray("[debug] Cookie: sid=c00kie-value\n[debug] Authorization: Basic YW5uOnBhNTV3b3Jk\n")
            << QStringList{QStringLiteral("[debug] Cookie:"), QStringLiteral("[debug] Authorization:")};
        QTest::newRow("a document cut short")
            << pageAsPrinted().left(pageAsPrinted().size() / 2)
            << QStringList{QStringLiteral("\"url\": \"http://127.0.0.1:8080/v.mp4\"")};
        // The site's root page: yt-dlp draws the id and the file name from
        // its host, and writes the colon full-width in a file name.
        QTest::newRow("the root page's id and file name")
            << QJsonDocument(QJsonObject{{"id", "ann:pa55word@127.0.0-1"},
                                         {"display_id", "ann:pa55word@127.0.0-1"},
                                         {"uploader", "ann:pa55word@127.0.0.1:8080"},
                                         {"_old_archive_ids", QJsonArray{"generic ann:pa55word@127.0.0"}},
                                         {"_filename", QString::fromUtf8("Root [ann\xef\xbc\x9apa55word@127.0.0-1].mp4")},
                                         {"webpage_url", "http://ann:pa55word@127.0.0.1:8080//"}})
                   .toJson()
            << QStringList{QStringLiteral("\"id\":\"127.0.0-1\""), QStringLiteral("Root [127.0.0-1].mp4"),
                           QStringLiteral("\"uploader\":\"127.0.0.1:8080\"")};
        QTest::newRow("a file name as text")
            << QString::fromUtf8("[download] Destination: http\xef\xbc\x9a\xe2\xa7\xb8\xe2\xa7\xb8"
                                 "ann\xef\xbc\x9apa55word@127.0.0.1\xef\xbc\x9a" "8080 [ann\xef\xbc\x9apa55word@h-1].mp4")
                   .toUtf8()
            << QStringList{QStringLiteral("[download] Destination: http")};
        QTest::newRow("every credential header as text")
            << QByteArray("[debug] Proxy-Authorization: Basic YW5uOnBhNTV3b3Jk\n"
                          "Set-Cookie: sid=c00kie-value; Path=/\nCookie: a=1; sid=c00kie-value\n")
            << QStringList{QStringLiteral("Proxy-Authorization:"), QStringLiteral("Set-Cookie:")};
        QTest::newRow("credential headers of a document")
            << QJsonDocument(QJsonObject{{"http_headers", QJsonObject{{"Proxy-Authorization", "Basic YW5uOnBhNTV3b3Jk"},
                                                                      {"Set-Cookie", "sid=c00kie-value"},
                                                                      {"Accept", "*/*"}}}})
                   .toJson()
            << QStringList{QStringLiteral("\"Accept\":\"*/*\"")};
        QTest::newRow("a cookie in JSON within a string of a document")
            << QJsonDocument(QJsonObject{{"description", "{\"http_headers\": {\"Cookie\": \"sid=c00kie-value\"}}"}})
                   .toJson()
            << QStringList{QStringLiteral("http_headers")};
        QTest::newRow("a cookie in JSON within a string, as text")
            << QByteArray("WARNING: {\"info\": \"{\\\"Cookie\\\": \\\"sid=c00kie-value\\\"}\"}")
            << QStringList{QStringLiteral("WARNING: {\"info\"")};
        // RFC 3986 lets a user info hold the sub-delimiters and percent
        // escapes as they stand.
        QTest::newRow("an address whose password holds every character a user info may")
            << QByteArray("ERROR: unable to open https://ann:pa55word-._~!$&'()*+,;=:%40%2F@host.example/a?b=c\n"
                          "download error: 5 \"https://ann:pa55word-._~!$&'()*+,;=:%40%2F@host.example/a\"")
            << QStringList{QStringLiteral("https://host.example/a?b=c"), QStringLiteral("\"https://host.example/a\"")};
        QTest::newRow("a file name of such a password, as text")
            << QString::fromUtf8("[download] Destination: Root [ann\xef\xbc\x9apa55word-._~!$&'()\xef\xbc\x8a+,;=\xef\xbc\x9a"
                                 "%40@127.0.0-1].mp4")
                   .toUtf8()
            << QStringList{QStringLiteral("Root [127.0.0-1].mp4")};
        QTest::newRow("a document of such a password, decoded and in a file name")
            << QJsonDocument(QJsonObject{{"id", "ann:pa55word'()@/?x@127.0.0-1"},
                                         {"_filename", QString::fromUtf8("Root [ann\xef\xbc\x9apa55word'()@\xe2\xa7\xb8"
                                                                         "\xef\xbc\x9fx@127.0.0-1].mp4")},
                                         {"webpage_url", "http://ann:pa55word'()%40%2F%3Fx@127.0.0.1:8080//"}})
                   .toJson()
            << QStringList{QStringLiteral("\"id\":\"127.0.0-1\""), QStringLiteral("Root [127.0.0-1].mp4")};
        // A cookie's value holds quotes, blanks and commas; it goes to its
        // end, however it is quoted.
        QTest::newRow("a cookie value holding quotes, as text")
            << QByteArray("Set-Cookie: sid=x'c00kie-value, \"c00kie-value\"; Path=/\nCookie: sid=\"c00kie-value\"\nnext")
            << QStringList{QStringLiteral("Set-Cookie:"), QStringLiteral("\nnext")};
        QTest::newRow("a cookie value holding the other quote, in a quoted header")
            << QByteArray("{'User-Agent': 'Mozilla/5.0', 'Cookie': \"a'b; sid=c00kie-value\", 'Accept': '*/*'}")
            << QStringList{QStringLiteral("'User-Agent': 'Mozilla/5.0'"), QStringLiteral("'Accept': '*/*'")};
        QTest::newRow("a cookie value holding an escaped quote, in JSON within a string")
            << QByteArray("WARNING: {\"info\": \"{\\\"Cookie\\\": \\\"sid=\\\\\\\"x\\\\\\\"; b=c00kie-value\\\"}\", \"id\": \"v1\"}")
            << QStringList{QStringLiteral("\"id\": \"v1\"")};
        QTest::newRow("a header quoted in a log line")
            << QByteArray("download error: 5 \"ERROR: 403 with Authorization: Basic YW5uOnBhNTV3b3Jk\\nnext line\"")
            << QStringList{QStringLiteral("Authorization:"), QStringLiteral("\\nnext line\"")};
        QTest::newRow("a cookie in an error within a string of a document")
            << QJsonDocument(QJsonObject{{"error", "HTTP Error 403 for a request with Cookie: sid=c00kie-value"},
                                         {"id", "v1"}})
                   .toJson()
            << QStringList{QStringLiteral("HTTP Error 403 for a request with Cookie:"), QStringLiteral("\"id\":\"v1\"")};
    }

    void printedKeepsNoSecret()
    {
        QFETCH(QByteArray, printed);
        QFETCH(QStringList, kept);
        const QByteArray clean = Secrets::printedWithoutSecrets(printed);
        for (const char* secret : {"pa55word", "c00kie-value", "YW5uOnBhNTV3b3Jk"})
            QVERIFY2(!clean.contains(secret), clean.constData());
        for (const QString& text : kept)
            QVERIFY2(clean.contains(text.toUtf8()), qPrintable(text + QLatin1String(" in ") + QString::fromUtf8(clean)));
    }

    // What yt-dlp needs of an entry to fetch it is all there: only the
    // secrets went.
    void entryKeepsAllButItsSecrets()
    {
        const QJsonObject page = QJsonDocument::fromJson(pageAsPrinted()).object();
        const QJsonObject entry = page.value("entries").toArray().at(1).toObject();
        const QJsonObject clean = Secrets::withoutSecrets(entry);
        QCOMPARE(clean.keys(), entry.keys());
        QCOMPARE(clean.value("title"), entry.value("title"));
        const QJsonObject format = clean.value("formats").toArray().at(0).toObject();
        QCOMPARE(format.keys(), QStringList({"ext", "http_headers", "url"}));
        QCOMPARE(format.value("url").toString(), QStringLiteral("http://127.0.0.1:8080/v.mp4?n=2"));
        QCOMPARE(format.value("http_headers").toObject().keys(), QStringList({"Referer", "User-Agent"}));
    }

    // yt-dlp takes the page's host, its user and password with it, into
    // other fields of an entry (the uploader, the ids): they go there too,
    // and nothing else of a field, whatever it looks like.
    void entryKeepsNoLoginWhereverItStands_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::newRow("uploader") << "uploader" << "ann:pa55word@127.0.0.1:8080" << "127.0.0.1:8080";
        QTest::newRow("id") << "id" << "ann:pa55word@127.0.0-1" << "127.0.0-1";
        QTest::newRow("a file name") << "_filename" << QString::fromUtf8("R [ann\xef\xbc\x9apa55word@h-1].mp4")
                                     << "R [h-1].mp4";
        QTest::newRow("a title like a login") << "title" << "Meeting 10:30@home" << "Meeting 10:30@home";
        QTest::newRow("a title with a mail address") << "title" << "Mail ann@example.com" << "Mail ann@example.com";
    }

    // A password of every character a user info may hold, percent escapes
    // among them, in the forms yt-dlp writes it: as it stands, decoded, and
    // as a file name holds it (colons and asterisks wide, a slash "⧸", the
    // colon of a time "_").
    void loginGoesWhateverItHolds_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        const QString page = QStringLiteral("http://ann:pa55word-._~!$&'()*+,;=:%40%2F%20@127.0.0.1:8080//");
        QTest::newRow("as it stands") << page << "ann:pa55word-._~!$&'()*+,;=:%40%2F%20@127.0.0-1" << "127.0.0-1";
        QTest::newRow("decoded") << page << "ann:pa55word-._~!$&'()*+,;=:@/ @127.0.0-1" << "127.0.0-1";
        QTest::newRow("in a file name")
            << page
            << QString::fromUtf8("R [ann\xef\xbc\x9apa55word-._~!$&'()\xef\xbc\x8a+,;=\xef\xbc\x9a@\xe2\xa7\xb8 @127.0.0-1].mp4")
            << "R [127.0.0-1].mp4";
        QTest::newRow("the colon of a time in a file name")
            << "http://ann1:2pa55word@127.0.0.1:8080//" << "R [ann1_2pa55word@127.0.0-1].mp4" << "R [127.0.0-1].mp4";
    }

    void loginGoesWhateverItHolds()
    {
        QFETCH(QString, page);
        QFETCH(QString, given);
        QFETCH(QString, kept);
        QCOMPARE(Secrets::withoutLoginOf(given, page), kept);
        QCOMPARE(Secrets::withoutSecrets(QJsonObject{{"webpage_url", page}, {"id", given}}).value("id").toString(), kept);
        // What a child given the address printed, in a log line.
        Secrets::rememberLoginOf(page);
        const QString logged = Secrets::textWithoutSecrets(QStringLiteral("[download] Destination: ") + given);
        QVERIFY2(!logged.contains(QLatin1String("pa55word")), qPrintable(logged));
    }

    void entryKeepsNoLoginWhereverItStands()
    {
        QFETCH(QString, field);
        QFETCH(QString, given);
        QFETCH(QString, kept);
        const QJsonObject entry{{"webpage_url", "http://ann:pa55word@127.0.0.1:8080//"}, {field, given}};
        QCOMPARE(Secrets::withoutSecrets(entry).value(field).toString(), kept);
        QCOMPARE(Secrets::withoutLoginOf(given, QStringLiteral("http://ann:pa55word@127.0.0.1:8080//")), kept);
        QCOMPARE(Secrets::withoutLoginOf(given, QStringLiteral("http://127.0.0.1:8080//")), given);
    }

    void userInfoOfAnAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("userInfo");
        QTest::newRow("user and password") << "http://ann:pa55word@127.0.0.1:8080/page.html" << "ann:pa55word";
        QTest::newRow("user alone") << "https://ann@example.com" << "ann";
        QTest::newRow("none") << "https://example.com/a@b" << "";
        QTest::newRow("quotes and an at sign in the password") << "https://ann:p'a\"s@s@example.com/?x=@" << "ann:p'a\"s@s";
        QTest::newRow("an address later in the text") << "see http://ann:pw@example.com/" << "";
    }

    void userInfoOfAnAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, userInfo);
        QCOMPARE(Secrets::userInfoOf(address), userInfo);
    }
};

QTEST_GUILESS_MAIN(TestSecrets)
#include "tst_secrets.moc"
