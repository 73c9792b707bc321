/*
 * Checks UIBaseData's link tagging, its signed redirect links, mail links, restart, language names
 * and folder opening, with nothing leaving the test process. initTestCase points the http, https
 * and file URL handlers at a UrlCatcher, so every desktop open is recorded instead of shown. It
 * also starts a private dbus-daemon and exports its address before any code connects to the
 * session bus. init empties the catcher and resets the base settings before each test. Tests that
 * replace the mail client, file manager, start or quit hooks set them back to nullptr before
 * comparing, so a failed comparison does not leave a hook installed for later tests.
 */
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/UIBaseData/UIServiceHooks.h"
#include "platform/FileManager.h"
#include "platform/MailClient.h"
#include "shell/ProgramVersion.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

// Catches what would go to the browser or the desktop's folder handler.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Each URL handed to a desktop open, in order.
    QList<QUrl> urls;
    bool answer = true;
public slots:
    // The slot named to setUrlHandler. It records the URL and opens nothing.
    void open(const QUrl& url) { urls << url; }
};

// Stands in for the desktop's file manager on a private session bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // The URI list of each ShowItems call it receives.
    QList<QStringList> calls;
public slots:
    // Its name and argument types must match the interface's method, because ExportAllSlots
    // exports it under that name.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        calls << uris;
    }
};

class TestUiServices : public QObject
{
    Q_OBJECT
private:
    UrlCatcher m_catcher;
    QTemporaryDir m_dir;
    // The private dbus-daemon. cleanupTestCase kills it.
    QProcess m_bus;
    // Empty when no daemon could be started. fileManagerOverBus then skips.
    QString m_busAddress;

    SettingsStore* store() { return SettingsStore::instance(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(store());
        // Nothing here may reach a real browser or file manager.
        QDesktopServices::setUrlHandler("https", &m_catcher, "open");
        QDesktopServices::setUrlHandler("http", &m_catcher, "open");
        QDesktopServices::setUrlHandler("file", &m_catcher, "open");

        // A private session bus, started before anything asks for the bus.
        m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (m_bus.waitForStarted(Waits::ms(3000)) && m_bus.waitForReadyRead(Waits::ms(3000))) {
            m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
            // Must be set before the first QDBusConnection::sessionBus call, which connects to the
            // address in this variable.
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress.toUtf8());
        } else {
            // Without a daemon, the address points at a path that does not exist, so a bus call
            // fails instead of reaching the user's own session.
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        }
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("file");
        m_bus.kill();
        m_bus.waitForFinished(Waits::ms(3000));
    }
    void init()
    {
        // Each test starts with no recorded URLs, no series, the default site and English.
        m_catcher.urls.clear();
        store()->setValue("base/series", "");
        store()->setValue("base/site", "qorvdvd");
        store()->setValue("base/language", "en");
    }

    // The parameter is appended with '?' or '&' depending on whether a query exists. It carries
    // the tag, and the series is added after "undef" only when set. Nothing is percent-encoded, as
    // the blank in "t t" shows.
    void appendLinkParams_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no query") << "https://a.example/p" << "about" << ""
                                  << "https://a.example/p?ttsoft=tarnwk-8.3-about-undef";
        QTest::newRow("with query") << "https://a.example/p?x=1" << "upui" << ""
                                    << "https://a.example/p?x=1&ttsoft=tarnwk-8.3-upui-undef";
        QTest::newRow("series") << "u" << "adui" << "s7" << "u?ttsoft=tarnwk-8.3-adui-undef-s7";
        QTest::newRow("nothing encoded") << "u?a=b c" << "t t" << "" << "u?a=b c&ttsoft=tarnwk-8.3-t t-undef";
    }
    void appendLinkParams()
    {
        QFETCH(QString, url);
        QFETCH(QString, tag);
        QFETCH(QString, series);
        QFETCH(QString, expected);
        store()->setValue("base/series", series);
        QCOMPARE(::appendLinkParams(url, tag), expected);
    }

    // The site setting picks the redirect host regardless of case. An unknown site falls back to
    // the first row's host. With an empty tag, the target is sent untouched.
    void openPHPParams_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("fromUi");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("jump");
        QTest::newRow("default edition, tagged") << "qorvdvd" << "about" << "https://t.example/x?y=1"
                                                 << "www.qorvdvd.com"
                                                 << "https://t.example/x?y=1&ttsoft=tarnwk-8.3-about-undef";
        QTest::newRow("pelodvd in capitals") << "PeloDVD" << "upui" << "https://t.example/" << "www.pelodvd.com"
                                             << "https://t.example/?ttsoft=tarnwk-8.3-upui-undef";
        QTest::newRow("marbleton 4k") << "marbleton_4k" << "adui" << "https://t.example" << "www.marbleton.com"
                                      << "https://t.example?ttsoft=tarnwk-8.3-adui-undef";
        QTest::newRow("unknown edition, empty tag") << "other" << "" << "https://t.example/?q=a b"
                                                    << "www.qorvdvd.com" << "https://t.example/?q=a b";
    }
    void openPHPParams()
    {
        QFETCH(QString, site);
        QFETCH(QString, fromUi);
        QFETCH(QString, target);
        QFETCH(QString, host);
        QFETCH(QString, jump);
        store()->setValue("base/site", site);
        store()->setValue("base/series", "s1");
        store()->setValue("base/language", "fr");
        // The URL goes to the catcher fully encoded, so the expected query is compared in its
        // encoded form.
        QVERIFY(UIBaseData::openPHPParams(fromUi, target));
        QCOMPARE(m_catcher.urls.size(), 1);
        const QString sent = m_catcher.urls.at(0).toString(QUrl::FullyEncoded);
        const QString prefix = "https://" + host + "/r/go.php?";
        QVERIFY2(sent.startsWith(prefix), qPrintable(sent));
        // The series "s1" ends the tag only when a tag is given, as in the appendLinkParams rows.
        const QString jumpFull = fromUi.isEmpty() ? jump : jump + "-s1";
        // The fields appear in a fixed order, with jump percent-encoded. h is the MD5 hex of
        // exactly this text, so any change to a field or to the order changes the signature.
        const QString query = "an=tarnwk-&cvs=8.3&pvs=&cb=s1&lang=fr&fui=" + fromUi + "&jump="
                              + QString::fromLatin1(QUrl::toPercentEncoding(jumpFull));
        const QString h = QCryptographicHash::hash(query.toUtf8(), QCryptographicHash::Md5).toHex();
        QCOMPARE(sent, prefix + query + "&h=" + h);
    }

    // Mail links name local files; they go to the mail client as they are,
    // and what it answers is the result.
    void mailLinksOpenDirectly_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("mail client takes it") << true;
        QTest::newRow("no mail client") << false;
    }
    // A mailto link skips the redirect and the browser. The mail client gets the link byte for
    // byte, and its answer becomes the call's result.
    void mailLinksOpenDirectly()
    {
        QFETCH(bool, accepted);
        QList<QUrl> mails;
        MailClient::setHandlerForTesting([&](const QUrl& u) {
            mails << u;
            return accepted;
        });
        const QString link = "mailto:help@example.com?subject=a%20b&body=%5B%2Fx%23y%5D";
        const bool result = UIBaseData::openPHPParams(QString(), link);
        MailClient::setHandlerForTesting(nullptr);
        QCOMPARE(result, accepted);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.at(0).toString(QUrl::FullyEncoded), link);
        QVERIFY(m_catcher.urls.isEmpty());
    }

    // Only the language changes between the two calls, so the lang field alone must change h. A
    // 32-character h is the hex of an MD5 digest.
    void signatureFollowsQuery()
    {
        QVERIFY(UIBaseData::openPHPParams("about", "https://t.example/"));
        store()->setValue("base/language", "de");
        QVERIFY(UIBaseData::openPHPParams("about", "https://t.example/"));
        QCOMPARE(m_catcher.urls.size(), 2);
        const QString h1 = QUrlQuery(m_catcher.urls.at(0)).queryItemValue("h");
        const QString h2 = QUrlQuery(m_catcher.urls.at(1)).queryItemValue("h");
        QCOMPARE(h1.size(), 32);
        QVERIFY(h1 != h2);
    }

    // Restart starts this program again with "normal restart" and quits. It also deletes the "upd"
    // marker in the custom profile folder.
    void restart()
    {
        const QString profile = m_dir.filePath("profile");
        QDir().mkpath(profile);
        store()->setValue("base/customProfilePath", SettingsStore::toStoredPath(profile));
        QFile upd(profile + "/upd");
        QVERIFY(upd.open(QIODevice::WriteOnly));
        upd.close();
        QString program;
        QStringList args;
        bool quitCalled = false;
        // Records the program and its arguments instead of starting anything, and reports success.
        UIServiceHooks::setStartDetached([&](const QString& p, const QStringList& a) {
            program = p;
            args = a;
            return true;
        });
        UIServiceHooks::setQuit([&] { quitCalled = true; });
        UIBaseData::restartApplication();
        UIServiceHooks::setStartDetached(nullptr);
        UIServiceHooks::setQuit(nullptr);
        QCOMPARE(program, QCoreApplication::applicationFilePath());
        QCOMPARE(args, (QStringList{"normal", "restart"}));
        QVERIFY(quitCalled);
        QVERIFY(!QFile::exists(profile + "/upd"));
    }

    // Lookup ignores case, and blanks are dropped from the names. An unknown code comes back as
    // given, keeping its case.
    void languageNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << "en" << "English";
        QTest::newRow("upper case") << "EN" << "English";
        QTest::newRow("region, blanks removed") << "af-za" << "Afrikaans(Suid-Afrika)";
        QTest::newRow("french") << "fr" << QString::fromUtf8("français");
        QTest::newRow("simplified chinese") << "zh-hans" << QString::fromUtf8("简体中文");
        QTest::newRow("traditional chinese") << "zh-hant" << QString::fromUtf8("繁體中文");
        QTest::newRow("portugal") << "pt-pt" << QString::fromUtf8("portuguêseuropeu(Portugal)");
        QTest::newRow("unknown") << "xx" << "xx";
        QTest::newRow("unknown keeps case") << "XX-Yy" << "XX-Yy";
    }
    void languageNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(UIBaseData::languageNativeName(code), name);
    }

    // A site's language code named in the interface's language, as a row
    // of the download page says which subtitles it lacks.
    void languageNamesInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("ui");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << "en" << "de" << "German";
        QTest::newRow("en, a region") << "en" << "en-US" << "English (United States)";
        QTest::newRow("de") << "de" << "de" << "Deutsch";
        QTest::newRow("fr") << "fr" << "de" << "allemand";
        QTest::newRow("es") << "es" << "de" << QString::fromUtf8("alemán");
        QTest::newRow("it") << "it" << "de" << "tedesco";
        QTest::newRow("pt-pt") << "pt-pt" << "de" << QString::fromUtf8("alemão");
        QTest::newRow("ja") << "ja" << "de" << QString::fromUtf8("ドイツ語");
        QTest::newRow("zh-hans") << "zh-hans" << "de" << QString::fromUtf8("德语");
        QTest::newRow("zh-hant") << "zh-hant" << "de" << QString::fromUtf8("德文");
        QTest::newRow("ko") << "ko" << "de" << QString::fromUtf8("독일어");
        QTest::newRow("unknown stays the code") << "de" << "xx" << "xx";
        QTest::newRow("a site's own code stays itself") << "en" << "live_chat" << "live_chat";
    }
    void languageNamesInTheInterfaceLanguage()
    {
        QFETCH(QString, ui);
        QFETCH(QString, code);
        QFETCH(QString, name);
        const QString before = store()->value(QStringLiteral("base/language"));
        store()->setValue(QStringLiteral("base/language"), ui);
        // Restores the language even when the QCOMPARE below fails and returns early.
        const auto restore = qScopeGuard([&] { store()->setValue(QStringLiteral("base/language"), before); });
        QCOMPARE(UIBaseData::languageName(code), name);
    }

    // The table must have over 300 entries, with lowercase keys, no blanks, no U+FEFF byte order
    // mark, and a non-empty name for each. It must also contain every interface language used
    // above.
    void languageTableShape()
    {
        QMap<QString, QString> table;
        UIBaseData::loadLanguageTable(table);
        QVERIFY(table.size() > 300);
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            QVERIFY2(!it.key().isEmpty() && it.key() == it.key().toLower() && !it.key().contains(' '),
                     qPrintable(it.key()));
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
            QVERIFY(!it.key().contains(QChar(0xFEFF)));
        }
        for (const char* ui : {"en", "fr", "es", "de", "it", "ja", "zh-hans", "zh-hant", "pt-pt", "ko"})
            QVERIFY2(table.contains(ui), qPrintable(ui));
    }

    void openFolderSelectsExistingFiles()
    {
        QList<FileManager::Request> seen;
        FileManager::setHandlerForTesting([&](const FileManager::Request& r) {
            seen << r;
            return true;
        });
        const QString folder = m_dir.filePath("out");
        QDir().mkpath(folder);
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        QFile(folder + "/a.txt").open(QIODevice::WriteOnly);
        QFile(folder + "/b c.mp4").open(QIODevice::WriteOnly);

        // A missing file is dropped, and the relative "b c.mp4" is resolved against the folder.
        UIBaseData::OpenFolderAndSelectFiles(folder, {folder + "/a.txt", folder + "/missing.txt", "b c.mp4"});
        // When no named file exists, the folder is opened instead.
        UIBaseData::OpenFolderAndSelectFiles(folder, {folder + "/missing.txt"});
        // A folder that does not exist produces no request, which is why four calls give three
        // requests.
        UIBaseData::OpenFolderAndSelectFiles(folder + "/nope", {folder + "/a.txt"});
        // The settings' Windows-style separators are understood.
        UIBaseData::OpenFolderAndSelectFiles(QString(folder).replace('/', '\\'), {QString(folder + "/a.txt").replace('/', '\\')});
        FileManager::setHandlerForTesting(nullptr);

        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.at(0).kind, FileManager::Request::ShowItems);
        QCOMPARE(seen.at(0).folder, folder);
        QCOMPARE(seen.at(0).files, (QStringList{folder + "/a.txt", folder + "/b c.mp4"}));
        QCOMPARE(seen.at(1).kind, FileManager::Request::OpenFolder);
        QCOMPARE(seen.at(1).folder, folder);
        QCOMPARE(seen.at(2).kind, FileManager::Request::ShowItems);
        QCOMPARE(seen.at(2).files, QStringList{folder + "/a.txt"});
        QVERIFY(m_catcher.urls.isEmpty());
    }

    // The real path: ShowItems on the session bus, else the folder is opened.
    void fileManagerOverBus()
    {
        if (m_busAddress.isEmpty())
            QSKIP("no dbus-daemon for a private session bus");
        // Connects to the private daemon whose address initTestCase exported.
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        const QString folder = m_dir.filePath("bus");
        QDir().mkpath(folder);
        const QString file = folder + "/x y.txt";
        QFile(file).open(QIODevice::WriteOnly);

        FakeFileManager fake;
        // With this name owned, FileManager::showItems finds a file manager on the bus and calls
        // it.
        QVERIFY(bus.registerService("org.freedesktop.FileManager1"));
        QVERIFY(bus.registerObject("/org/freedesktop/FileManager1", &fake, QDBusConnection::ExportAllSlots));
        QVERIFY(FileManager::showItems(folder, {file}));
        QCOMPARE(fake.calls.size(), 1);
        // The path goes over the bus as a fully encoded file URL, so the blank in "x y.txt"
        // arrives as %20.
        QCOMPARE(fake.calls.at(0), QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
        QVERIFY(m_catcher.urls.isEmpty());
        // Both are removed so the next call finds no file manager on the bus.
        bus.unregisterObject("/org/freedesktop/FileManager1");
        bus.unregisterService("org.freedesktop.FileManager1");

        // Without a file manager on the bus the folder itself opens.
        QVERIFY(FileManager::showItems(folder, {file}));
        // The fallback opens the folder through QDesktopServices, which the catcher records.
        QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
        QVERIFY(FileManager::openFolder(folder));
        QCOMPARE(m_catcher.urls.size(), 2);
    }
};

QTEST_MAIN(TestUiServices)
#include "tst_uiservices.moc"
