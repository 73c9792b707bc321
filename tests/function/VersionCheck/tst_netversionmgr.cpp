/*
 * Runs NetVersionMgr against a LocalHttpServer on loopback. The server hands out a version file
 * that maps language codes to description documents, and the cases check the doNetVersionChecked
 * signal, the parsed getters, the local copy in the profile directory and the server's request
 * counts. initTestCase builds one SettingsStore, profile directory and ImageDownloader for the
 * whole run. Before each case, init starts a fresh server, resets the language to en, deletes the
 * local copy and sets the online state. Each case gets its own manager from manager(), which wires
 * these shared objects and the version address into an Environment.
 */
#include "LocalHttpServer.h"
#include "function/VersionCheck/NetVersionMgr.h"
#include "function/VersionCheck/private/Downloader.h"
#include "platform/Online.h"
#include "shell/ImageDownloader.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// marker goes into the new description, the ads title and the website title, so a case can tell
// which document was read. picture becomes the ads bigpicture address. The document has one
// convert entry and one additional-tool entry.
QByteArray description(const QString& marker, const QString& picture = QString())
{
    // QString::arg replaces every occurrence of %1, so all three marker places get the same text.
    return QStringLiteral("{\"upgrade\":{\"version\":{\"old\":[\"o\"],\"new\":[\"n\"]},\"description\":{\"old\":[\"d\"],\"new\":[\"%1\"]}," "\"upgradelog\":[\"l\"],\"upgradeurl\":\"https://up/normal\",\"forcedurl\":\"https://up/forced\"}," "\"ads\":{\"title\":\"Ad %1\",\"details\":[\"x\"],\"bigpicture\":\"%2\"}," "\"additional\":{\"t\":{\"product\":\"P\"}},\"convert\":{\"c\":{\"title\":\"C\"}},\"website\":{\"title\":\"W %1\",\"url\":\"u\"}}")
        .arg(marker, picture)
        .toUtf8();
}

} // namespace

class TestNetVersionMgr : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<ImageDownloader> m_images;
    std::unique_ptr<LocalHttpServer> m_srv;
    QString m_profileDir;

    // Adds one key per language code, whose value is that language's description address. The
    // forced version defaults to 8.0; forcedUpdate raises it.
    void serveVersion(const QString& path, const QString& version, const QMap<QString, QString>& codes,
                      const QString& forced = "8.0")
    {
        QString json = QStringLiteral("{\"version\":\"%1\",\"Date\":\"2026-2-1\",\"forced\":\"%2\"").arg(version, forced);
        for (auto it = codes.constBegin(); it != codes.constEnd(); ++it)
            json += QStringLiteral(",\"%1\":\"%2\"").arg(it.key(), it.value());
        json += '}';
        m_srv->addFile(path, json.toUtf8(), "application/json");
    }

    // Leaving timeoutMs at 0 passes zero as transferTimeoutMs; only the timer cases pass a real
    // limit.
    std::unique_ptr<NetVersionMgr> manager(const QString& versionPath, int timeoutMs = 0)
    {
        NetVersionMgr::Environment env;
        env.settings = m_store.get();
        env.images = m_images.get();
        env.versionFileUrl = m_srv->url(versionPath);
        env.transferTimeoutMs = timeoutMs;
        return std::make_unique<NetVersionMgr>(env);
    }

    // Where the manager keeps the last good description; init deletes it, so each case starts
    // without one.
    QString localCopy() const { return m_profileDir + "/upd"; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_store.reset(new SettingsStore(m_dir.path(), false));
        m_profileDir = m_dir.filePath("profile");
        QDir().mkpath(m_profileDir);
        // Points the profile at the temporary directory, so the local copy lands in m_profileDir.
        m_store->setValue("base/customProfilePath", SettingsStore::toStoredPath(m_profileDir));
        m_images.reset(new ImageDownloader(m_store.get()));
        // Fixes the network state, so the cases do not depend on the machine's connection.
        Online::setStateOverride([] { return Online::State::Online; });
    }

    void init()
    {
        // A new server for each case, so request counts start at zero.
        m_srv.reset(new LocalHttpServer);
        QVERIFY(m_srv->start(true));
        m_store->setValue("base/language", "en");
        QFile::remove(localCopy());
        // Set again for each case, because offlineWithLocalCopy switches the state to Offline and
        // then Unknown.
        Online::setStateOverride([] { return Online::State::Online; });
    }

    void fullCheckAndStates()
    {
        serveVersion("/version.json", "8.4.0.0", {{"en", m_srv->url("/en.json").toString()}});
        m_srv->addFile("/en.json", description("en"), "application/json");
        auto mgr = manager("/version.json");
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        // The first non-forced call starts the transfer and returns false; the answer comes later
        // through the signal.
        QVERIFY(!mgr->checkVersion(false));
        QVERIFY(mgr->isChecking());
        // A second call while the check runs changes nothing.
        QVERIFY(!mgr->checkVersion(false));
        // Even a forced call is ignored while a check runs, as the single request to version.json
        // shows.
        QVERIFY(!mgr->checkVersion(true));
        QVERIFY(spy.wait(Waits::ms(5000)));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QVERIFY(mgr->isDataValid());
        QVERIFY(!mgr->isChecking());
        QCOMPARE(m_srv->requestCount("/version.json"), 1);
        QCOMPARE(m_srv->requestCount("/en.json"), 1);
        // Every request carries a fixed browser User-Agent string.
        QCOMPARE(m_srv->lastRequest().header("User-Agent"),
                 QByteArray("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:53.0) Gecko/20100101 Firefox/53.0"));

        QCOMPARE(mgr->getVersionInfo().version, QString("8.4.0.0"));
        QCOMPARE(mgr->getUpgradeInfo().newDescription, QString("en"));
        QCOMPARE(mgr->getAdsInfo().title, QString("Ad en"));
        QCOMPARE(mgr->getWebsiteLink().title, QString("W en"));
        QCOMPARE(mgr->getConvertInfo().size(), 1);
        QCOMPARE(mgr->getAdditionalToolsInfo_Downloader().size(), 1);
        // The description has no ads map and no attached ad, so both stay empty.
        QVERIFY(mgr->getAdsMap().isEmpty());
        QVERIFY(mgr->getAttachedAdsInfo().title.isEmpty());
        // need and force start opposite to the expected results, so the getter must write both.
        bool need = false, force = true;
        QCOMPARE(mgr->getUpgradeUrl(&need, &force), QString("https://up/normal"));
        QVERIFY(need);
        QVERIFY(!force);
        QCOMPARE(mgr->upgradeUrl(), QString("https://up/normal"));
        // Null flag pointers are accepted, and the address is still returned.
        QCOMPARE(mgr->getUpgradeUrl(nullptr, nullptr), QString("https://up/normal"));

        // The good description is kept as the local copy.
        QFile local(localCopy());
        QVERIFY(local.open(QIODevice::ReadOnly));
        QCOMPARE(local.readAll(), description("en"));

        // Holding an answer: non-forced returns true and emits nothing.
        QVERIFY(mgr->checkVersion(false));
        // 200 ms without a signal shows that a held answer is not announced again.
        QVERIFY(!spy.wait(200));
        QCOMPARE(m_srv->requestCount("/version.json"), 1);
        // Forced: a new check.
        QVERIFY(!mgr->checkVersion(true));
        QVERIFY(spy.wait(Waits::ms(5000)));
        QCOMPARE(m_srv->requestCount("/version.json"), 2);
    }

    void forcedUpdate()
    {
        // Version 9.0 with forced 8.9 yields the forced address and sets both flags, whereas the
        // default forced 8.0 gave the normal address.
        serveVersion("/v.json", "9.0", {{"en", m_srv->url("/en.json").toString()}}, "8.9");
        m_srv->addFile("/en.json", description("en"), "application/json");
        auto mgr = manager("/v.json");
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        mgr->checkVersion(false);
        QVERIFY(spy.wait(Waits::ms(5000)));
        bool need = false, force = false;
        QCOMPARE(mgr->getUpgradeUrl(&need, &force), QString("https://up/forced"));
        QVERIFY(need && force);
    }

    void languageChoice_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("fetched");
        // A missing language falls back to en. An empty language setting also picks en, even
        // though de sorts first in the map.
        QTest::newRow("fr falls back to en") << "fr" << QStringList{"en"} << "en";
        QTest::newRow("fr present") << "fr" << QStringList{"en", "fr"} << "fr";
        QTest::newRow("unset language") << "" << QStringList{"de", "en"} << "en";
    }
    void languageChoice()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, codes);
        QFETCH(QString, fetched);
        m_store->setValue("base/language", language);
        QMap<QString, QString> map;
        for (const QString& c : codes) {
            map.insert(c, m_srv->url("/" + c + ".json").toString());
            m_srv->addFile("/" + c + ".json", description(c), "application/json");
        }
        serveVersion("/version.json", "8.4", map);
        auto mgr = manager("/version.json");
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        mgr->checkVersion(false);
        QVERIFY(spy.wait(Waits::ms(5000)));
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(mgr->getUpgradeInfo().newDescription, fetched);
        // Only the chosen description is fetched.
        QCOMPARE(m_srv->requestCount("/" + fetched + ".json"), 1);
    }

    void redirects_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("valid");
        // Status 301, 302 and 307 are followed whatever the Location form; for example,
        // ../version.json from /start/old.json resolves to /version.json. A Location sent with 200
        // is ignored, so the "not json" body fails. A file-scheme target is refused, and
        // version.json is never requested.
        QTest::newRow("absolute 301") << "ABS" << 301 << true;
        QTest::newRow("relative 302") << "../version.json" << 302 << true;
        QTest::newRow("root-relative 307") << "/version.json" << 307 << true;
        QTest::newRow("200 with Location not followed") << "/version.json" << 200 << false;
        QTest::newRow("to file scheme") << "file:///etc/passwd" << 302 << false;
    }
    void redirects()
    {
        QFETCH(QString, location);
        QFETCH(int, status);
        QFETCH(bool, valid);
        serveVersion("/version.json", "8.4", {{"en", m_srv->url("/en.json").toString()}});
        m_srv->addFile("/en.json", description("en"), "application/json");
        LocalHttpServer::Route r;
        r.status = status;
        // ABS stands for the server's full address, which is only known once the server has
        // started.
        r.headers.append({"Location", location == "ABS" ? m_srv->url("/version.json").toEncoded() : location.toUtf8()});
        r.body = "not json";
        m_srv->addRoute("/start/old.json", r);
        auto mgr = manager("/start/old.json");
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        mgr->checkVersion(false);
        QVERIFY(spy.wait(Waits::ms(5000)));
        QCOMPARE(spy.at(0).at(0).toBool(), valid);
        QCOMPARE(m_srv->requestCount("/version.json"), valid ? 1 : 0);
    }

    void redirectLoopEnds()
    {
        m_srv->addRedirect("/loop", "/loop", 302);
        auto mgr = manager("/loop");
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        mgr->checkVersion(false);
        QVERIFY(spy.wait(Waits::ms(5000)));
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        // The route redirects to itself, so the server sees the first request plus kMaxRedirects
        // followed redirects before the check fails.
        QCOMPARE(m_srv->requestCount("/loop"), Downloader::kMaxRedirects + 1);
    }

    // A reply beyond the size limit is refused, even one that would parse:
    // the version file comes over plain HTTP and is never this large.
    void oversizedReplyRefused()
    {
        m_srv->addFile("/en.json", description("en"), "application/json");
        const QByteArray json = QStringLiteral("{\"version\":\"8.4\",\"en\":\"%1\"}")
                                    .arg(m_srv->url("/en.json").toString())
                                    .toUtf8();
        LocalHttpServer::Route padded;
        // The padding alone equals kMaxBodyBytes, so the body exceeds the limit by the JSON's
        // length; trailing spaces still parse as JSON.
        padded.body = json + QByteArray(int(Downloader::kMaxBodyBytes), ' ');
        m_srv->addRoute("/version.json", padded);
        auto mgr = manager("/version.json");
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        mgr->checkVersion(false);
        QVERIFY(spy.wait(Waits::ms(10000)));
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        // The refused version file never leads to a description request.
        QCOMPARE(m_srv->requestCount("/en.json"), 0);
        // Within the limit the same document is read.
        padded.body = json + QByteArray(1000, ' ');
        // Replaces the padded route on the same path.
        m_srv->addRoute("/version.json", padded);
        // Forced, because the failed first answer is held and a non-forced call would just return
        // it.
        QVERIFY(!mgr->checkVersion(true));
        QVERIFY(spy.wait(Waits::ms(10000)));
        QCOMPARE(spy.at(1).at(0).toBool(), true);
    }

    void stalledTransferEndsByTimer()
    {
        LocalHttpServer::Route stall;
        // The description address on port 1 is never reached, because the version transfer stalls
        // first.
        stall.body = "{\"version\":\"8.4\",\"en\":\"http://127.0.0.1:1/en.json\"}";
        // The server sends 10 bytes and then holds the connection open, so only the 300 ms limit
        // ends the transfer.
        stall.stallAfterBytes = 10;
        m_srv->addRoute("/version.json", stall);
        auto mgr = manager("/version.json", 300);
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        mgr->checkVersion(false);
        QVERIFY(spy.wait(Waits::ms(5000)));
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(!mgr->isDataValid());
        // The answer is held: a non-forced check returns true.
        QVERIFY(mgr->checkVersion(false));
    }

    // The timer belongs to one transfer: a slow first transfer must not eat
    // into the time of the second. Each transfer takes three fifths of the
    // limit, both together more than it: the rest is the room a loaded
    // machine needs to serve and read one of them.
    void timerRestartsPerTransfer()
    {
        const int limitMs = Waits::ms(1000);
        LocalHttpServer::Route slowVersion;
        // If Waits::ms returns 1000 unchanged, each delay is 600 ms and the two together take 1200
        // ms, so a timer shared across both transfers would fire.
        slowVersion.delayMs = limitMs * 3 / 5;
        slowVersion.body = QStringLiteral("{\"version\":\"8.4\",\"en\":\"%1\"}").arg(m_srv->url("/en.json").toString()).toUtf8();
        m_srv->addRoute("/version.json", slowVersion);
        LocalHttpServer::Route slowDesc;
        slowDesc.delayMs = limitMs * 3 / 5;
        slowDesc.body = description("en");
        m_srv->addRoute("/en.json", slowDesc);
        auto mgr = manager("/version.json", limitMs);
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        mgr->checkVersion(false);
        QVERIFY(spy.wait(Waits::ms(5000)));
        QCOMPARE(spy.at(0).at(0).toBool(), true);
    }

    void cancelDuringVersionFile()
    {
        LocalHttpServer::Route stall;
        // The request is accepted but no headers are ever sent, so only cancelCheck can end it.
        stall.stallBeforeHead = true;
        m_srv->addRoute("/version.json", stall);
        auto mgr = manager("/version.json");
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        mgr->checkVersion(false);
        // Cancels only once the request has reached the server.
        QTRY_COMPARE_WITH_TIMEOUT(m_srv->requestCount("/version.json"), 1, Waits::events());
        mgr->cancelCheck();
        QVERIFY(spy.wait(Waits::ms(3000)));
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(!mgr->isDataValid());
        // Exactly one request in all: the description was never asked for.
        QCOMPARE(m_srv->requestCount(), 1);
    }

    void cancelDuringDescription()
    {
        serveVersion("/version.json", "8.4", {{"en", m_srv->url("/en.json").toString()}});
        LocalHttpServer::Route slow;
        // The 300 ms delay leaves time to cancel once the description request has been seen.
        slow.delayMs = 300;
        slow.body = description("en");
        m_srv->addRoute("/en.json", slow);
        auto mgr = manager("/version.json");
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        mgr->checkVersion(false);
        QTRY_COMPARE_WITH_TIMEOUT(m_srv->requestCount("/en.json"), 1, Waits::events());
        mgr->cancelCheck();
        QVERIFY(spy.wait(Waits::ms(3000)));
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(!mgr->isDataValid());
        // A cancelled check writes no local copy.
        QVERIFY(!QFile::exists(localCopy()));
    }

    void badDescriptionAddresses_data()
    {
        QTest::addColumn<QString>("address");
        // A file-scheme address, an empty address and a map with only de each fail after the
        // version file alone; en does not fall back to de.
        QTest::newRow("file scheme") << "file:///etc/passwd";
        QTest::newRow("empty") << "";
        QTest::newRow("no description for en") << "NONE";
    }
    void badDescriptionAddresses()
    {
        QFETCH(QString, address);
        if (address == "NONE")
            serveVersion("/version.json", "8.4", {{"de", m_srv->url("/de.json").toString()}});
        else
            serveVersion("/version.json", "8.4", {{"en", address}});
        auto mgr = manager("/version.json");
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        mgr->checkVersion(false);
        QVERIFY(spy.wait(Waits::ms(5000)));
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(m_srv->requestCount(), 1);
    }

    void offlineWithLocalCopy()
    {
        {
            QFile f(localCopy());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(description("cached"));
        }
        Online::setStateOverride([] { return Online::State::Offline; });
        serveVersion("/version.json", "8.4", {{"en", m_srv->url("/en.json").toString()}});
        auto mgr = manager("/version.json");
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        // While offline, the call answers false from inside itself without any request, and the
        // getLast getters read the cached description.
        QVERIFY(!mgr->checkVersion(false));
        // Answered from inside the call.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(!mgr->isDataValid());
        QCOMPARE(m_srv->requestCount(), 0);
        AdsInfo ads;
        QVERIFY(mgr->getLastAdsInfo(ads));
        QCOMPARE(ads.title, QString("Ad cached"));
        LinkInfo site;
        QVERIFY(mgr->getLastWebsiteLink(site));
        QCOMPARE(site.title, QString("W cached"));
        QList<LinkInfo> convert;
        QVERIFY(mgr->getLastConvertInfo(convert));
        QList<AdditionalToolInfo> tools;
        QVERIFY(mgr->getLastAdditionalToolsInfo_Downloader(tools));
        QCOMPARE(tools.size(), 1);
        // An unknown answer counts as online: the request is simply tried.
        Online::setStateOverride([] { return Online::State::Unknown; });
        QVERIFY(!mgr->checkVersion(true));
        QVERIFY(spy.wait(Waits::ms(5000)));
        QCOMPARE(m_srv->requestCount("/version.json"), 1);
    }

    void noLocalCopy()
    {
        // The announced version is empty.
        serveVersion("/version.json", "", {{"en", m_srv->url("/en.json").toString()}});
        auto mgr = manager("/version.json");
        AdsInfo ads;
        ads.title = "untouched";
        // Without a local copy the getter returns false and leaves its argument as it was.
        QVERIFY(!mgr->getLastAdsInfo(ads));
        QCOMPARE(ads.title, QString("untouched"));
        LinkInfo site;
        QVERIFY(!mgr->getLastWebsiteLink(site));
        // An empty announced version never asks for an update.
        bool need = true, force = true;
        QVERIFY(mgr->getUpgradeUrl(&need, &force).isEmpty());
        QVERIFY(!need && !force);
    }

    void tlsVerification()
    {
        QByteArray cert, key;
        // Needs the openssl program to create the certificate; the case is skipped without it.
        if (!LocalHttpServer::makeSelfSignedCertificate(m_dir.path(), &cert, &key))
            QSKIP("openssl program missing");
        LocalHttpServer tls;
        QVERIFY(tls.startTls(cert, key, true));
        tls.addFile("/version.json",
                    QStringLiteral("{\"version\":\"8.4\",\"en\":\"%1\"}").arg(tls.url("/en.json").toString()).toUtf8());
        tls.addFile("/en.json", description("en"));
        NetVersionMgr::Environment env;
        env.settings = m_store.get();
        env.images = m_images.get();
        env.versionFileUrl = tls.url("/version.json");
        {
            NetVersionMgr mgr(env);
            QSignalSpy spy(&mgr, &NetVersionMgr::doNetVersionChecked);
            mgr.checkVersion(false);
            QVERIFY(spy.wait(Waits::ms(5000)));
            QCOMPARE(spy.at(0).at(0).toBool(), false);
            QCOMPARE(tls.requestCount(), 0);
        }
        // Adds the certificate to the process-wide default CA list. The saved configuration is
        // restored before any check, because a failing QVERIFY returns early and would leave the
        // extra certificate in place for later cases.
        const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusted = saved;
        trusted.setCaCertificates(trusted.caCertificates() << QSslCertificate(cert));
        QSslConfiguration::setDefaultConfiguration(trusted);
        NetVersionMgr mgr(env);
        QSignalSpy spy(&mgr, &NetVersionMgr::doNetVersionChecked);
        mgr.checkVersion(false);
        const bool answered = spy.wait(Waits::ms(5000));
        QSslConfiguration::setDefaultConfiguration(saved);
        QVERIFY(answered);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        // Two requests: the version file and then the description.
        QCOMPARE(tls.requestCount(), 2);
    }

    void promotionPictureArrives()
    {
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(Qt::green);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        m_srv->addFile("/ad.png", png, "image/png");
        serveVersion("/version.json", "8.4", {{"en", m_srv->url("/en.json").toString()}});
        m_srv->addFile("/en.json", description("en", m_srv->url("/ad.png").toString()), "application/json");
        // Removed first, so the existence check below can only see this case's download.
        QFile::remove(m_store->configDir() + "/update.png");
        auto mgr = manager("/version.json");
        QSignalSpy spy(mgr.get(), &NetVersionMgr::doNetVersionChecked);
        mgr->checkVersion(false);
        QVERIFY(spy.wait(Waits::ms(5000)));
        // The picture may land after the signal, so the check polls for it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_store->configDir() + "/update.png"), Waits::events());
        // Pictures arrive scaled to the thumbnail box.
        QCOMPARE(QImage(m_store->configDir() + "/update.png").size(), QSize(336, 224));
    }
};

// Creates only a QCoreApplication; the manager needs an event loop but no widgets.
QTEST_GUILESS_MAIN(TestNetVersionMgr)
#include "tst_netversionmgr.moc"
