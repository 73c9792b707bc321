/*
 * Tests the engine upgrade path against a local HTTP server and a temporary engine folder. It
 * covers which addresses HttpDownload accepts, how UpgradeYtb::checkUpgrade turns a served
 * description into a result and a force flag, how failed or redirected fetches end, and how
 * startDownload swaps a zip pack into the engine folder while the user's files stay put. All tests
 * share the settings singleton (youtube/path, pack, modifyDate, upcheckUrl), the engine folder and
 * the server, whose routes and counters init resets before each test. The same binary also runs as
 * a child process for the kill test: main reads the --kill-step arguments, installs the served
 * pack, and the parent then inspects the disk after each kill.
 */
#include "LocalHttpServer.h"
#include "../KillSteps.h"

#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/Upgrade/HttpDownload.h"
#include "function/Youtube/private/Upgrade/UpgradeYtb.h"
#include "platform/Online.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QtTest>

namespace {

// Every helper and test reads and writes this one store, so values set in initTestCase or init
// carry across tests until they are overwritten.
SettingsStore* settings() { return SettingsStore::instance(); }

// The "group/key" names of config.ini as a fresh reader would see them.
QStringList configKeys()
{
    // Reads the file itself, not the store's in-memory values, so a key that slipped in through a
    // line break in a stored value shows up as an extra entry.
    QFile f(SettingsStore::fromStoredPath(settings()->configFilePath()));
    // An unreadable or missing file gives an empty list, so two reads of a missing file compare
    // equal.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList keys;
    QString group;
    // Splits on '\n' only; trimmed() then drops any trailing '\r', so CRLF files parse the same
    // way.
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // A "[youtube]" header followed by "modifyDate=2024-03-10" yields "youtube/modifyDate"; a
        // key before any header gets an empty group, as in "/key".
        if (line.startsWith('[') && line.endsWith(']'))
            group = line.mid(1, line.size() - 2);
        else if (line.indexOf('=') > 0)
            keys << group + '/' + line.left(line.indexOf('=')).trimmed();
    }
    // Sorted so that a before/after comparison ignores where the keys sit in the file.
    keys.sort();
    return keys;
}

using Files = QMap<QString, QByteArray>;

// Bytes that do not compress, so damage lands inside an entry's data.
QByteArray noise(int size)
{
    // A fixed seed gives the same bytes on every run, so the zip layout and the offsets damaged in
    // corruptOrWrongPackKeepsOldEngine repeat from run to run.
    QRandomGenerator g(42);
    // Left uninitialised because the loop below writes every byte.
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(g.bounded(256));
    return b;
}

// Builds a zip with Python's zipfile (deflated), entries in map order; a
// name ending in '/' is a folder entry, as most zip tools write them.
bool makeZip(const QString& zipPath, const Files& files)
{
    // The contents travel as base64 inside JSON so that any bytes, including the noise, survive
    // the text file handed to Python.
    QJsonObject entries;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        entries.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    // The temporary list file is deleted only when this function returns, which is after the child
    // process has finished reading it.
    QTemporaryFile listFile;
    if (!listFile.open())
        return false;
    listFile.write(QJsonDocument(entries).toJson());
    // Flushed so the child reads the complete JSON rather than a partly buffered file.
    listFile.flush();
    // The script sorts the names again; QMap keeps ASCII keys in the same order, so folder entries
    // such as "downloader-dlp/" come before the files inside them.
    const char* script =
        "import base64, json, sys, zipfile\n"
        "entries = json.load(open(sys.argv[1]))\n"
        "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for name in sorted(entries):\n"
        "        if name.endswith('/'):\n"
        "            z.mkdir(name)\n"
        "        else:\n"
        "            z.writestr(name, base64.b64decode(entries[name]))\n";
    QProcess p;
    // With -c, Python puts "-c" in sys.argv[0], so the list file is argv[1] and the zip path is
    // argv[2].
    p.start("/usr/bin/python3", {"-c", script, listFile.fileName(), zipPath});
    // Succeeds only if the process finishes in time, exits normally and returns 0; a timeout, a
    // crash or a script error all give false.
    return p.waitForFinished(Waits::ms(20000)) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A missing or unreadable file reads as an empty array, so a comparison against the expected
// contents fails instead of aborting the test.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure.
    return f.write(bytes) == bytes.size();
}

// Any empty argument leaves its key out, so tests can serve descriptions that lack a field. For
// example, description("2024-04-01", {a, b}) gives
// {"lastModif":"2024-04-01","upgradeUrl_2":{"url0":a,"url1":b}}. A version is written exactly as
// given, so 5 stays a number and "7" stays a string.
QByteArray description(const QString& lastModif, const QStringList& packs, const QJsonValue& version = QJsonValue(),
                       const QString& sha = QString(), const QString& upcheck = QString())
{
    QJsonObject o;
    if (!lastModif.isEmpty())
        o["lastModif"] = lastModif;
    if (!packs.isEmpty()) {
        QJsonObject urls;
        for (int i = 0; i < packs.size(); ++i)
            urls[QStringLiteral("url%1").arg(i)] = packs.at(i);
        o["upgradeUrl_2"] = urls;
    }
    if (!version.isUndefined())
        o["version"] = version;
    if (!sha.isEmpty())
        o["sha256"] = sha;
    if (!upcheck.isEmpty())
        o["upcheckUrl"] = upcheck;
    return QJsonDocument(o).toJson();
}

} // namespace

// Each test starts from init's state: empty routes and counters, no stored check address, and an
// installed date of 2024-03-10.
class TestUpgrade : public QObject
{
    Q_OBJECT
private:
    // Owned here: created in initTestCase and deleted in cleanupTestCase. Its path is stored as
    // youtube/path, and the tests wipe and rebuild its contents freely.
    QTemporaryDir* m_engine = nullptr;
    // Also owned here; descPath is its default description route, and init clears its routes and
    // request counts.
    LocalHttpServer* m_server = nullptr;
    QString engine() const { return m_engine->path(); }
    // Where a downloaded pack is written, inside the engine folder; tests check whether it is
    // still on disk after an upgrade.
    QString packFile() const { return m_engine->filePath("pack/youtube_dl.zip"); }
    // The route whose full URL initTestCase registers as the default description address.
    QString descPath() const { return QStringLiteral("/youtube/upgradeYoutube.config"); }

    // Presence of the launcher is the engine-present input of checkUpgrade in descriptionTable;
    // writeFile creates any missing folders first. A failing QVERIFY here returns only from this
    // helper.
    void setEnginePresent(bool present)
    {
        const QString launcher = DownloaderProgram::launcherPath();
        if (present)
            QVERIFY(writeFile(launcher, "# launcher\n"));
        else
            QFile::remove(launcher);
    }

    // An installed engine with the user's files beside it.
    void installOldEngine()
    {
        // The four downloader-dlp files form the old engine; old_module.py should vanish once a
        // pack replaces yt_dlp, while keep.txt should survive.
        QVERIFY(writeFile(engine() + "/downloader-dlp/downloader", "old launcher"));
        QVERIFY(writeFile(engine() + "/downloader-dlp/yt_dlp/__init__.py", "old package"));
        QVERIFY(writeFile(engine() + "/downloader-dlp/yt_dlp/old_module.py", "stale"));
        QVERIFY(writeFile(engine() + "/downloader-dlp/keep.txt", "kept"));
        // These three are the user's files, which no upgrade may overwrite, even when a pack holds
        // entries with the same names.
        QVERIFY(writeFile(engine() + "/AP", "accounts of the user"));
        QVERIFY(writeFile(engine() + "/SubscribeLists.db", "subscriptions"));
        QVERIFY(writeFile(engine() + "/downloading.json", "unfinished"));
    }

    // Byte-for-byte check that nothing of the old engine moved or changed, the stale module
    // included.
    void verifyOldEngineIntact()
    {
        QCOMPARE(readFile(engine() + "/downloader-dlp/downloader"), QByteArray("old launcher"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/yt_dlp/__init__.py"), QByteArray("old package"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/yt_dlp/old_module.py"), QByteArray("stale"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/keep.txt"), QByteArray("kept"));
        verifyUserFilesIntact();
    }

    void verifyUserFilesIntact()
    {
        QCOMPARE(readFile(engine() + "/AP"), QByteArray("accounts of the user"));
        QCOMPARE(readFile(engine() + "/SubscribeLists.db"), QByteArray("subscriptions"));
        QCOMPARE(readFile(engine() + "/downloading.json"), QByteArray("unfinished"));
    }

    // Expects the result of installing newPack: the package replaced whole, so the stale module is
    // gone, keep.txt kept, tools added, and the user's files unchanged although the pack names AP
    // and downloading.json.
    void verifyNewEngine()
    {
        QCOMPARE(readFile(engine() + "/downloader-dlp/downloader"), QByteArray("new launcher"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/yt_dlp/__init__.py"), QByteArray("new package"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/yt_dlp/extractor/x.py").size(), 50000);
        QVERIFY(!QFile::exists(engine() + "/downloader-dlp/yt_dlp/old_module.py"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/keep.txt"), QByteArray("kept"));
        QCOMPARE(readFile(engine() + "/tools/readme.txt"), QByteArray("new tool"));
        verifyUserFilesIntact();
    }

    // A value as config.ini holds it, whichever process wrote it last.
    static QString fileValue(const QString& group, const QString& key)
    {
        // Reads the file from disk because the kill test's child processes write it, and this
        // process's store may not show their values.
        QFile f(SettingsStore::fromStoredPath(settings()->configFilePath()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString current;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith('[') && line.endsWith(']'))
                current = line.mid(1, line.size() - 2);
            else if (current == group && line.section('=', 0, 0).trimmed() == key)
                return line.section('=', 1).trimmed();
        }
        // A missing group or key gives an empty string, just as an unreadable file does.
        return {};
    }

    QStringList leftovers() const
    {
        // Hidden is needed because the names start with a dot, as in .upgrade-previous-* and
        // .upgrade-staging-*; an empty list means nothing from an upgrade was left behind.
        return QDir(engine()).entryList({".upgrade-*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // AP and downloading.json are included to show that pack entries naming user files are not
    // installed; x.py holds 50000 bytes that do not compress.
    static Files newPack()
    {
        return Files{{"downloader-dlp/downloader", "new launcher"},
                     {"downloader-dlp/yt_dlp/__init__.py", "new package"},
                     {"downloader-dlp/yt_dlp/extractor/x.py", noise(50000)},
                     {"AP", "a pack must not replace accounts"},
                     {"downloading.json", "nor the unfinished list"},
                     {"tools/readme.txt", "new tool"}};
    }

    // Runs a check against the served description; returns the result.
    bool check(UpgradeYtb& up, bool& force)
    {
        // Resets the flag first, so a true left over from an earlier call cannot pass an expected
        // false.
        force = false;
        return up.checkUpgrade(force);
    }

private slots:
    void initTestCase()
    {
        // One engine folder serves the whole run; the settings point the engine path and the pack
        // path into it.
        m_engine = new QTemporaryDir;
        QVERIFY(m_engine->isValid());
        settings()->setValue("youtube/path", SettingsStore::toStoredPath(engine()));
        settings()->setValue("youtube/pack", SettingsStore::toStoredPath(packFile()));
        m_server = new LocalHttpServer;
        QVERIFY(m_server->start(true));
        // Sets the default description address to the local server, so checks never reach an
        // outside host.
        UpgradeYtb::setDefaultDescriptionUrl(m_server->url(descPath()).toString());
        // Online state is neither online nor offline by default; fetchFailures switches it to
        // Offline for one row, and init restores it.
        Online::setStateOverride([] { return Online::State::Unknown; });
    }

    void cleanupTestCase()
    {
        delete m_server;
        delete m_engine;
    }

    void init()
    {
        // Routes and counters are cleared so each test's requestCount reflects only its own
        // requests.
        m_server->clearRoutes();
        m_server->clearRequests();
        // Without a stored address, checks ask only the default address until a test stores one.
        settings()->setValue("youtube/upcheckUrl", QString());
        // The installed date that each served lastModif is compared against.
        settings()->setValue("youtube/modifyDate", "2024-03-10");
        Online::setStateOverride([] { return Online::State::Unknown; });
    }

    void allowedAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        // https is accepted for any host, and plain http only for loopback hosts. The look-alike
        // row shows the host must be exactly a loopback address, not merely start with one; ftp,
        // file and empty are refused.
        QTest::newRow("https") << "https://example.com/a" << true;
        QTest::newRow("http remote") << "http://example.com/a" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/a" << true;
        QTest::newRow("http localhost") << "http://localhost/a" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]:80/a" << true;
        QTest::newRow("http loopback look-alike") << "http://127.0.0.1.example.com/a" << false;
        QTest::newRow("ftp") << "ftp://example.com/a" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void allowedAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(HttpDownload::isAllowedUrl(QUrl(url)), allowed);
    }

    void descriptionTable_data()
    {
        QTest::addColumn<QByteArray>("desc");
        QTest::addColumn<bool>("enginePresent");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("force");

        // Only the form of this address matters here: a loopback http address, which isAllowedUrl
        // accepts.
        const QString pack = "http://127.0.0.1:1/pack.zip";
        const QStringList one{pack};
        // With the engine present, result is true only for a date later than 2024-03-10 or a
        // numeric version of 5. Version 5 also sets force, version 4 does not, and the string "7"
        // counts as no version.
        QTest::newRow("newer date") << description("2024-03-11", one) << true << true << false;
        QTest::newRow("same date") << description("2024-03-10", one) << true << false << false;
        QTest::newRow("older date") << description("2023-01-01", one) << true << false << false;
        QTest::newRow("same date, engine absent") << description("2024-03-10", one) << false << true << false;
        QTest::newRow("version 5") << description("2024-03-10", one, 5) << true << true << true;
        QTest::newRow("version 4") << description("2024-03-10", one, 4) << true << false << false;
        QTest::newRow("version 4, newer") << description("2024-04-01", one, 4) << true << true << false;
        QTest::newRow("version text") << description("2024-03-10", one, "7") << true << false << false;
        // With no usable pack address, a newer date gives false while version 5 still sets force.
        // A missing engine turns the result true, and a remote plain-http pack counts the same as
        // none.
        QTest::newRow("no addresses, newer") << description("2024-04-01", {}) << true << false << false;
        QTest::newRow("no addresses, version 5") << description("2024-04-01", {}, 5) << true << false << true;
        QTest::newRow("no addresses, engine absent") << description("2024-04-01", {}) << false << true << false;
        QTest::newRow("plain http pack only") << description("2024-04-01", {"http://example.com/p.zip"}) << true
                                              << false << false;
        // An unparsable date, a body that is not JSON, or a digest that cannot be read all give
        // false; only a missing engine makes a non-JSON answer true.
        QTest::newRow("bad date") << description("next week", one) << true << false << false;
        QTest::newRow("not json") << QByteArray("<html>maintenance</html>") << true << false << false;
        QTest::newRow("not json, engine absent") << QByteArray("<html>maintenance</html>") << false << true << false;
        QTest::newRow("unreadable digest") << description("2024-04-01", one, QJsonValue(), "abc") << true << false
                                           << false;
    }

    void descriptionTable()
    {
        QFETCH(QByteArray, desc);
        QFETCH(bool, enginePresent);
        QFETCH(bool, result);
        QFETCH(bool, force);

        setEnginePresent(enginePresent);
        m_server->addFile(descPath(), desc, "application/json");
        UpgradeYtb up;
        bool f = false;
        QCOMPARE(check(up, f), result);
        QCOMPARE(f, force);
        // Exactly one description request per check: no retry and no second address.
        QCOMPARE(m_server->requestCount(descPath()), 1);
        // Restores the launcher so later tests start with the engine present.
        setEnginePresent(true);
    }

    void storedAddressFirstThenDefault()
    {
        // The first check serves a plain remote http check address, which the upcheckUrl check
        // after it shows is not stored.
        setEnginePresent(true);
        // The description names a later address; a plain remote one is not kept.
        m_server->addFile(descPath(), description("2024-04-01", {m_server->url("/p.zip").toString()}, QJsonValue(),
                                                  QString(), "http://example.com/desc"));
        UpgradeYtb up;
        bool f = false;
        QVERIFY(check(up, f));
        QCOMPARE(settings()->value("youtube/upcheckUrl"), QString());

        // A loopback address is accepted, and the second check stores it as youtube/upcheckUrl.
        const QString stored = m_server->url("/moved/upgradeYoutube.config").toString();
        m_server->addFile(descPath(), description("2024-04-01", {m_server->url("/p.zip").toString()}, QJsonValue(),
                                                  QString(), stored));
        QVERIFY(check(up, f));
        QCOMPARE(settings()->value("youtube/upcheckUrl"), stored);

        // An address that would break the settings file into lines, or one
        // with blanks or control characters, is not kept.
        for (const QString& bad : {stored + "\r\n[proxy]\r\nenabled=true\r\nhostName=evil.example",
                                   stored + "?a\nb", stored + "?a\tb", QString(stored).replace("moved", "mo ved"),
                                   QString(stored).replace("moved", QString("mo") + QChar(0x7f) + "ved")}) {
            m_server->addFile(descPath(), description("2024-04-01", {m_server->url("/p.zip").toString()}, QJsonValue(),
                                                      QString(), bad));
            // Cleared before each bad address so that a value wrongly kept would show in the
            // comparison below.
            settings()->setValue("youtube/upcheckUrl", QString());
            // Taken before the check; an address whose line breaks added a [proxy] group would
            // show up as extra keys.
            const QStringList keysBefore = configKeys();
            // A fresh object for each address, so nothing from the previous iteration carries
            // over.
            UpgradeYtb other;
            QVERIFY(check(other, f));
            QCOMPARE(settings()->value("youtube/upcheckUrl"), QString());
            QCOMPARE(settings()->value("proxy/hostName"), QString());
            // The file read back holds exactly the keys it held.
            QCOMPARE(configKeys(), keysBefore);
        }
        // Stored directly, and the default description names it again so it stays stored.
        settings()->setValue("youtube/upcheckUrl", stored);
        m_server->addFile(descPath(), description("2024-04-01", {m_server->url("/p.zip").toString()}, QJsonValue(),
                                                  QString(), stored));

        // The stored address is asked first.
        m_server->clearRequests();
        // The description at the stored address carries a later date, so packDate shows which
        // address answered.
        m_server->addFile("/moved/upgradeYoutube.config", description("2024-05-01", {m_server->url("/p.zip").toString()}));
        QVERIFY(check(up, f));
        QCOMPARE(m_server->requestCount("/moved/upgradeYoutube.config"), 1);
        QCOMPARE(m_server->requestCount(descPath()), 0);
        // 2024-05-01 comes from the stored address; the default one would have given 2024-04-01.
        QCOMPARE(up.packDate().date(), QDate(2024, 5, 1));

        // When it fails, the default address answers.
        m_server->removeRoute("/moved/upgradeYoutube.config");
        m_server->clearRequests();
        QVERIFY(check(up, f));
        QCOMPARE(m_server->requestCount("/moved/upgradeYoutube.config"), 1);
        QCOMPARE(m_server->requestCount(descPath()), 1);
    }

    void fetchFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("404") << 0;
        QTest::newRow("500") << 1;
        QTest::newRow("short body") << 2;
        QTest::newRow("stall before answer") << 3;
        QTest::newRow("stall mid body") << 4;
        QTest::newRow("redirect to remote http") << 5;
        QTest::newRow("offline") << 6;
        QTest::newRow("connection dropped") << 7;
        QTest::newRow("redirect loop") << 8;
    }

    void fetchFailures()
    {
        QFETCH(int, kind);
        LocalHttpServer::Route r;
        // A remote https pack address, so each row fails only because of how the description
        // itself is served.
        r.body = description("2024-04-01", {"https://example.com/p.zip"});
        switch (kind) {
        case 0: r.status = 404; break;
        case 1: r.status = 500; break;
        case 2:
            // The server's own Content-Length is suppressed and a hand-made one claims 1000 more
            // bytes than are sent; the connection then closes, leaving the body short.
            r.sendContentLength = false;
            r.headers.append(LocalHttpServer::Header("Content-Length", QByteArray::number(r.body.size() + 1000)));
            r.closeAfterReply = true;
            break;
        case 3: r.stallBeforeHead = true; break;
        // The server stalls after 10 bytes; with the 400 ms stall limit set below, this row and
        // the previous one end quickly.
        case 4: r.stallAfterBytes = 10; break;
        case 5:
            r.status = 302;
            // A redirect to a remote plain-http address must be refused rather than followed.
            r.headers.append(LocalHttpServer::Header("Location", "http://example.invalid/upgradeYoutube.config"));
            break;
        // The only row that reaches no server: Offline must stop the fetch before any request,
        // which the count of 0 below checks.
        case 6: Online::setStateOverride([] { return Online::State::Offline; }); break;
        case 7: r.closeWithoutReply = true; break;
        case 8:
            r.status = 302;
            // A redirect back to the same path, so following it never ends and the fetch must give
            // up.
            r.headers.append(LocalHttpServer::Header("Location", descPath().toUtf8()));
            break;
        }
        m_server->addRoute(descPath(), r);

        HttpDownload fetch;
        fetch.setStallTimeout(400);
        // Preset so the test can see that a failed fetch leaves the caller's buffer untouched.
        QByteArray out = "before";
        QElapsedTimer t;
        t.start();
        QVERIFY(!fetch.getUrl(m_server->url(descPath()).toString(), out));
        // Each failure must end under the time bound; the elapsed milliseconds are printed when it
        // does not.
        QVERIFY2(t.elapsed() < Waits::below(15000, HttpDownload::kStallTimeoutMs),
                 qPrintable(QString::number(t.elapsed())));
        QCOMPARE(out, QByteArray("before"));
        if (kind == 6)
            QCOMPARE(m_server->requestCount(descPath()), 0);
        else
            QVERIFY(m_server->requestCount(descPath()) >= 1);  // Qt repeats a GET once on a dropped connection

        // A failed description fetch is never an offered upgrade, even with
        // the engine missing.
        setEnginePresent(false);
        // The same served failure reached through checkUpgrade; f starts true to show the call
        // clears it.
        UpgradeYtb up;
        up.setStallTimeout(400);
        bool f = true;
        QVERIFY(!up.checkUpgrade(f));
        QVERIFY(!f);
        setEnginePresent(true);
    }

    void defaultStallLimitIsTwentySeconds()
    {
        HttpDownload fetch;
        // Without setStallTimeout, the stall limit is 20000 ms.
        QCOMPARE(fetch.stallTimeout(), 20000);
    }

    void fetchSucceedsThroughLocalRedirect()
    {
        // The redirects' own bodies are shorter and longer than the target's;
        // only the final answer's length may judge the body.
        m_server->addFile("/real", "payload");
        // /old-alias answers 301 to /alias, which redirects to /real, so odd iterations follow two
        // hops and even ones follow one.
        m_server->addRedirect("/alias", "/real");
        LocalHttpServer::Route longer;
        longer.status = 301;
        longer.headers.append(LocalHttpServer::Header("Location", "/alias"));
        longer.body = "this answer has moved somewhere else";
        m_server->addRoute("/old-alias", longer);
        HttpDownload fetch;
        QByteArray out;
        // Fifty fetches on one HttpDownload check that each fetch starts fresh, with no length or
        // body carried over from the previous one.
        for (int i = 0; i < 50; ++i) {
            out.clear();
            QVERIFY2(fetch.getUrl(m_server->url(i % 2 ? "/old-alias" : "/alias").toString(), out),
                     qPrintable(QStringLiteral("fetch %1").arg(i)));
            QCOMPARE(out, QByteArray("payload"));
        }
        // No plain address leaves this computer.
        QVERIFY(!fetch.getUrl("http://example.com/x", out));
        QCOMPARE(out, QByteArray("payload"));
    }

    void goodUpgradeSwapsOnlyPackEntries()
    {
        installOldEngine();
        QTemporaryDir tmp;
        const QString zip = tmp.filePath("pack.zip");
        QVERIFY(makeZip(zip, newPack()));
        const QByteArray packBytes = readFile(zip);
        m_server->addFile("/packs/a.zip", packBytes);
        // The digest is the hex SHA-256 of exactly the served bytes, so this pack passes the
        // digest check.
        const QString sha = QCryptographicHash::hash(packBytes, QCryptographicHash::Sha256).toHex();
        m_server->addFile(descPath(), description("2024-06-30", {m_server->url("/packs/a.zip").toString()},
                                                  QJsonValue(), sha));

        UpgradeYtb up;
        bool f = false;
        QVERIFY(up.checkUpgrade(f));
        QSignalSpy progress(&up, &UpgradeYtb::doProgress);
        QSignalSpy finished(&up, &UpgradeYtb::doFinished);
        // startDownload returns only after doFinished has fired once, so the spies can be read
        // right away.
        QVERIFY(up.startDownload());
        QCOMPARE(finished.count(), 1);
        QVERIFY(!progress.isEmpty());
        // The final progress value equals the pack's size in bytes.
        QCOMPARE(progress.last().at(0).toLongLong(), qlonglong(packBytes.size()));

        QCOMPARE(readFile(engine() + "/downloader-dlp/downloader"), QByteArray("new launcher"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/yt_dlp/__init__.py"), QByteArray("new package"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/yt_dlp/extractor/x.py").size(), 50000);
        // The package was replaced whole; the folder's other files stay.
        QVERIFY(!QFile::exists(engine() + "/downloader-dlp/yt_dlp/old_module.py"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/keep.txt"), QByteArray("kept"));
        QCOMPARE(readFile(engine() + "/tools/readme.txt"), QByteArray("new tool"));
        verifyUserFilesIntact();

        // The installed date becomes the description's lastModif, the downloaded pack is removed,
        // and no .upgrade-* folder is left.
        QCOMPARE(settings()->value("youtube/modifyDate"), QStringLiteral("2024-06-30"));
        QVERIFY(!QFile::exists(packFile()));
        QCOMPARE(leftovers(), QStringList());

        // Now up to date.
        QVERIFY(!up.checkUpgrade(f));
    }

    void packWithFolderEntriesReplacesOnlyWhatItHolds()
    {
        // The engine is rebuilt from scratch because earlier tests may have upgraded it.
        QDir(engine()).removeRecursively();
        QDir().mkpath(engine());
        installOldEngine();
        QTemporaryDir tmp;
        const QString zip = tmp.filePath("pack.zip");
        // Folder entries come first, as "zip -r" writes them; the pack does
        // not hold the launcher or the folder's other files.
        QVERIFY(makeZip(zip, Files{{"downloader-dlp/", {}},
                                   {"downloader-dlp/yt_dlp/", {}},
                                   {"downloader-dlp/yt_dlp/__init__.py", "new package"},
                                   {"downloader-dlp/yt_dlp/extractor/", {}},
                                   {"downloader-dlp/yt_dlp/extractor/x.py", "new extractor"},
                                   {"empty-folder/", {}}}));
        m_server->addFile("/packs/folders.zip", readFile(zip));
        // No digest is given; the pack is still installed.
        m_server->addFile(descPath(), description("2024-06-30", {m_server->url("/packs/folders.zip").toString()}));

        UpgradeYtb up;
        bool f = false;
        QVERIFY(up.checkUpgrade(f));
        QVERIFY(up.startDownload());
        QCOMPARE(readFile(engine() + "/downloader-dlp/yt_dlp/__init__.py"), QByteArray("new package"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/yt_dlp/extractor/x.py"), QByteArray("new extractor"));
        QVERIFY(!QFile::exists(engine() + "/downloader-dlp/yt_dlp/old_module.py"));
        // The launcher and keep.txt are not in the pack, so they stay; only the yt_dlp package,
        // which the pack holds, is replaced.
        QCOMPARE(readFile(engine() + "/downloader-dlp/downloader"), QByteArray("old launcher"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/keep.txt"), QByteArray("kept"));
        verifyUserFilesIntact();
        QCOMPARE(settings()->value("youtube/modifyDate"), QStringLiteral("2024-06-30"));
        QCOMPARE(leftovers(), QStringList());
    }

    void corruptOrWrongPackKeepsOldEngine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("corrupt data") << 0;
        QTest::newRow("not a zip") << 1;
        QTest::newRow("digest mismatch") << 2;
        QTest::newRow("truncated zip") << 3;
        QTest::newRow("entry cannot be placed") << 4;
        QTest::newRow("only user files") << 5;
        QTest::newRow("pack 404") << 6;
    }

    void corruptOrWrongPackKeepsOldEngine()
    {
        QFETCH(int, kind);
        QDir(engine()).removeRecursively();
        QDir().mkpath(engine());
        installOldEngine();
        QTemporaryDir tmp;
        const QString zip = tmp.filePath("pack.zip");
        Files files = newPack();
        // Kind 4 moves the real folder aside to dlp-folder and puts a file in its place; the extra
        // entry sorts first, so it is moved in before the failure and must be taken back out.
        if (kind == 4) {
            // "tools" moves first; then "downloader-dlp" is a file where the
            // pack needs a folder, so everything is put back.
            QFile::rename(engine() + "/downloader-dlp", engine() + "/dlp-folder");
            QVERIFY(writeFile(engine() + "/downloader-dlp", "a file in the way"));
            files.insert("aaa-first/one.txt", "moved before the failure");
        }
        if (kind == 5)
            files = Files{{"AP", "x"}, {"SubscribeLists.db", "y"}};
        QVERIFY(makeZip(zip, files));
        QByteArray bytes = readFile(zip);
        QString sha;
        if (kind == 0) {
            // Damage the compressed body of the large entry.
            const int at = bytes.indexOf("downloader-dlp/yt_dlp/extractor/x.py");
            QVERIFY(at > 0);
            for (int i = at + 1000; i < at + 1100; ++i)
                bytes[i] = char(bytes[i] ^ 0x5a);
        } else if (kind == 1) {
            bytes = "this is not a zip archive";
        } else if (kind == 2) {
            // A well-formed 64-digit hex digest that does not match the pack.
            sha = QString(64, 'a');
        } else if (kind == 3) {
            // Cutting off the last third removes the end of the archive, including the central
            // directory stored there.
            bytes.chop(bytes.size() / 3);
        }
        m_server->addFile("/packs/bad.zip", bytes);
        if (kind == 6)
            m_server->removeRoute("/packs/bad.zip");
        m_server->addFile(descPath(), description("2024-06-30", {m_server->url("/packs/bad.zip").toString()},
                                                  QJsonValue(), sha));

        UpgradeYtb up;
        bool f = false;
        // The check still offers the upgrade; every failure in this test comes during
        // startDownload.
        QVERIFY(up.checkUpgrade(f));
        QSignalSpy finished(&up, &UpgradeYtb::doFinished);
        QVERIFY(!up.startDownload());
        QCOMPARE(finished.count(), 1);
        // The installed date stays at its old value on every failure.
        QCOMPARE(settings()->value("youtube/modifyDate"), QStringLiteral("2024-03-10"));
        if (kind == 4) {
            // The file in the way is untouched, and the entry moved in first has been taken back
            // out; then dlp-folder is restored so the common checks below apply.
            QCOMPARE(readFile(engine() + "/downloader-dlp"), QByteArray("a file in the way"));
            QVERIFY(!QFile::exists(engine() + "/aaa-first"));
            QVERIFY(!QFile::exists(engine() + "/tools"));
            QFile::remove(engine() + "/downloader-dlp");
            QFile::rename(engine() + "/dlp-folder", engine() + "/downloader-dlp");
        }
        verifyOldEngineIntact();
        QVERIFY(!QFile::exists(engine() + "/tools"));
        QCOMPARE(leftovers(), QStringList());
        // A pack that was fetched and written but not installed stays on disk;
        // one refused before writing never lands there.
        QCOMPARE(QFile::exists(packFile()), kind == 0 || kind == 1 || kind == 3 || kind == 4 || kind == 5);
        // Removed so the next row starts without a pack on disk.
        QFile::remove(packFile());
    }

    // The program is killed while a pack is put in place, at each step in
    // turn, also while a swap that failed half-way is being undone; the next
    // start finds the engine wholly old or wholly new, the user's files
    // untouched and nothing of the upgrade left beside them.
    void killDuringTheSwapIsRecoveredAtTheNextStart_data()
    {
        QTest::addColumn<bool>("placeable");
        QTest::newRow("pack goes in") << true;
        QTest::newRow("pack cannot be placed") << false;
    }

    void killDuringTheSwapIsRecoveredAtTheNextStart()
    {
        QFETCH(bool, placeable);
        QTemporaryDir tmp;
        const QString zip = tmp.filePath("pack.zip");
        Files files = newPack();
        // Moved in first, and back out when "downloader-dlp" turns out to be
        // a file where the pack needs a folder.
        if (!placeable)
            files.insert("aaa-first/one.txt", "moved before the failure");
        // Both rows serve the same pack; only the engine folder prepared before each run differs.
        QVERIFY(makeZip(zip, files));
        m_server->addFile("/packs/kill.zip", readFile(zip));
        m_server->addFile(descPath(), description("2024-06-30", {m_server->url("/packs/kill.zip").toString()}));
        bool oldAfterKill = false;
        bool newAfterKill = false;
        // These arguments become argv[3] to argv[6] of the child process in main: the mode, engine
        // folder, pack path and description address.
        const int kills = KillSteps::runUntilComplete(
            {"upgrade", engine(), packFile(), m_server->url(descPath()).toString()},
            [&] {
                // Before each run, the engine is rebuilt old, with the file in the way when the
                // pack cannot be placed, the pack removed and the old date restored.
                QDir(engine()).removeRecursively();
                QDir().mkpath(engine());
                installOldEngine();
                if (!placeable) {
                    QFile::rename(engine() + "/downloader-dlp", engine() + "/dlp-folder");
                    QVERIFY(writeFile(engine() + "/downloader-dlp", "a file in the way"));
                }
                QFile::remove(packFile());
                settings()->setValue("youtube/modifyDate", "2024-03-10");
            },
            [&](bool killed) {
                // Constructing an UpgradeYtb stands for the next start; the checks after it expect
                // its recovery to have run.
                const UpgradeYtb atStart;
                QCOMPARE(leftovers(), QStringList());
                // The launcher's contents decide which outcome to expect, since the engine must be
                // wholly new or wholly old.
                if (readFile(engine() + "/downloader-dlp/downloader") == "new launcher") {
                    QVERIFY(placeable);
                    verifyNewEngine();
                    // Read from disk because the child process wrote the date; this process's
                    // store may not show it.
                    QCOMPARE(fileValue("youtube", "modifyDate"), QStringLiteral("2024-06-30"));
                    QVERIFY(!QFile::exists(packFile()));
                    newAfterKill = newAfterKill || killed;
                    return;
                }
                // An old engine is expected only after a kill, or on every run when the pack
                // cannot be placed.
                QVERIFY(killed || !placeable);
                oldAfterKill = oldAfterKill || killed;
                QCOMPARE(fileValue("youtube", "modifyDate"), QStringLiteral("2024-03-10"));
                QVERIFY(!QFile::exists(engine() + "/tools"));
                QVERIFY(!QFile::exists(engine() + "/aaa-first"));
                if (!placeable) {
                    QCOMPARE(readFile(engine() + "/downloader-dlp"), QByteArray("a file in the way"));
                    QFile::remove(engine() + "/downloader-dlp");
                    QFile::rename(engine() + "/dlp-folder", engine() + "/downloader-dlp");
                }
                verifyOldEngineIntact();
            });
        QFile::remove(packFile());
        // At least two kills show that the steps of the swap were actually reached.
        QVERIFY(kills >= 2);
        QVERIFY(oldAfterKill);
        // A new engine seen after a kill is expected only when the pack can go in.
        QCOMPARE(newAfterKill, placeable);
    }

    // What an upgrade that kept no marker left when it was killed: part of
    // the engine moved aside, one unit already replaced. The next start
    // puts back what is missing and removes the rest.
    void unmarkedLeftoversFillTheGapsAndGo()
    {
        QDir(engine()).removeRecursively();
        QDir().mkpath(engine());
        installOldEngine();
        // Stands for an engine moved aside with no marker left: the old package and launcher sit
        // in the aside folder, a new launcher is already in place, and a staged tools folder sits
        // beside them.
        const QString aside = engine() + "/.upgrade-previous-Ab12Cd";
        QVERIFY(QDir().mkpath(aside + "/downloader-dlp"));
        QVERIFY(QDir().rename(engine() + "/downloader-dlp/yt_dlp", aside + "/downloader-dlp/yt_dlp"));
        QVERIFY(QDir().rename(engine() + "/downloader-dlp/downloader", aside + "/downloader-dlp/downloader"));
        QVERIFY(writeFile(engine() + "/downloader-dlp/downloader", "new launcher"));
        QVERIFY(writeFile(engine() + "/.upgrade-staging-Zz98Yy/tools/readme.txt", "new tool"));

        const UpgradeYtb atStart;
        QCOMPARE(leftovers(), QStringList());
        // The new launcher in place is kept, the package missing from the engine comes back from
        // the aside folder, and the staged tools are discarded rather than installed.
        QCOMPARE(readFile(engine() + "/downloader-dlp/downloader"), QByteArray("new launcher"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/yt_dlp/__init__.py"), QByteArray("old package"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/yt_dlp/old_module.py"), QByteArray("stale"));
        QCOMPARE(readFile(engine() + "/downloader-dlp/keep.txt"), QByteArray("kept"));
        QVERIFY(!QFile::exists(engine() + "/tools"));
        verifyUserFilesIntact();
    }

    void stopMidDownloadFailsCleanly()
    {
        installOldEngine();
        LocalHttpServer::Route slow;
        // 4 MiB at 64 KiB per second would take 64 seconds in full, so finishing well under that
        // shows the stop took effect.
        slow.generatedBodySize = 4 * 1024 * 1024;
        slow.bytesPerSecond = 64 * 1024;
        m_server->addRoute("/packs/slow.zip", slow);
        m_server->addFile(descPath(), description("2024-06-30", {m_server->url("/packs/slow.zip").toString()}));

        UpgradeYtb up;
        bool f = false;
        QVERIFY(up.checkUpgrade(f));
        QSignalSpy finished(&up, &UpgradeYtb::doFinished);
        bool asked = false;
        // Stops at the first non-zero progress report. The queued connection makes stopDownload
        // run from the event loop after the signal's emit has returned, not inside it.
        connect(&up, &UpgradeYtb::doProgress, this, [&](qlonglong cur, qlonglong) {
            if (cur > 0 && !asked) {
                asked = true;
                up.stopDownload();
            }
        }, Qt::QueuedConnection);
        QElapsedTimer t;
        t.start();
        QVERIFY(!up.startDownload());
        QVERIFY(asked);
        QVERIFY2(t.elapsed() < Waits::below(30000, 64000), qPrintable(QString::number(t.elapsed())));
        QCOMPARE(finished.count(), 1);
        // A stopped download leaves no pack file behind, keeps the old date and does not touch the
        // engine.
        QVERIFY(!QFile::exists(packFile()));
        QCOMPARE(settings()->value("youtube/modifyDate"), QStringLiteral("2024-03-10"));
        verifyOldEngineIntact();
    }

    void noAddressFinishesAtOnce()
    {
        // With the engine absent and no pack address, the check offers the upgrade, yet
        // startDownload fails while still emitting doFinished once.
        setEnginePresent(false);
        m_server->addFile(descPath(), description("2024-06-30", {}));
        UpgradeYtb up;
        bool f = false;
        QVERIFY(up.checkUpgrade(f));
        QSignalSpy finished(&up, &UpgradeYtb::doFinished);
        QVERIFY(!up.startDownload());
        QCOMPARE(finished.count(), 1);
        setEnginePresent(true);
    }
};

// The test binary doubles as the process the kill test ends: it installs
// the served pack into the given engine folder.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The child mode's argv holds: "--kill-step", the step to be killed at, "upgrade", the engine
    // folder, the pack path and the description address.
    if (argc == 7 && qstrcmp(argv[1], "--kill-step") == 0 && qstrcmp(argv[3], "upgrade") == 0) {
        KillSteps::killAt() = atoi(argv[2]);
        settings()->setValue("youtube/path", SettingsStore::toStoredPath(QString::fromLocal8Bit(argv[4])));
        settings()->setValue("youtube/pack", SettingsStore::toStoredPath(QString::fromLocal8Bit(argv[5])));
        settings()->setValue("youtube/upcheckUrl", QString());
        // The installed engine's date; the test's own store does not see
        // what an earlier child wrote.
        settings()->setValue("youtube/modifyDate", "2024-03-10");
        UpgradeYtb::setDefaultDescriptionUrl(QString::fromLocal8Bit(argv[6]));
        Online::setStateOverride([] { return Online::State::Unknown; });
        UpgradeYtb up;
        bool force = false;
        // Exit code 2 means no upgrade was offered, so nothing was installed.
        if (!up.checkUpgrade(force))
            return 2;
        // Set only after the check, so the kill steps count only from the point where the pack is
        // installed.
        UpgradeYtb::s_afterSwapStep = &KillSteps::childStep;
        // Whether the pack went in is read from the disk.
        up.startDownload();
        // Returns 0 whatever startDownload gives back; the parent judges the outcome from the
        // disk.
        return 0;
    }
    // Without the child arguments, the binary runs the test cases as usual.
    TestUpgrade tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_upgrade.moc"
