// The user's cookies and a password given with the page's address, tried as
// a new user would: the whole program (its own main with the driver linked
// in), the real yt-dlp and ffmpeg, a page of two videos this test makes and
// serves on 127.0.0.1 to none but a request with the cookie and the
// password. yt-dlp warns at the analysis (it falls back on its generic
// reader), and the program logs what it printed. The rows end on their
// own, or are stopped, or the program quits, is killed or crashes while
// they download, and a start after that downloads them to their end. No
// file of the download folder (what came, the entry a run fetches from, the
// delivered files with their tags and attributes), no log and no crash
// report holds the cookie or the password; what the settings folder keeps of
// them is readable by the user alone; and the site got both with every
// request.
//
// A site's media, subtitles and redirects lead to other hosts (a second
// server on 127.0.0.2, which to yt-dlp is another host, as a CDN is): that
// host gets neither the cookie nor the password, in no header and no
// address, while the site gets both wherever it asks; no tag, file, name,
// log or crash report holds them, whatever field or characters yt-dlp took
// them into; and no child's command line, read while it runs, shows them.
//
// The password holds every character RFC 3986 lets a user info hold as it
// stands, and percent escapes (of "@", "/", "%" and a blank): no log, crash
// report, Referer or file holds any of it. A kill while a video of a page
// given with a password downloads leaves the run's options file, and the
// next start removes it: no file anywhere holds the password but the list
// of unfinished downloads, the user's alone.

#include "ChildCommandLines.h"
#include "DriverProgram.h"
#include "FolderNames.h"
#include "ProgramHome.h"
#include "RealToolsSite.h"
#include "XvfbMain.h"

#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/types.h>
#include <sys/xattr.h>

namespace {

const int kWaitMs = DriverProgram::kWaitMs;
// A video takes this long at least while the site is slow, so that the
// end the case asks for comes while it is under way.
constexpr int kSlowVideoSeconds = 40;
constexpr int kVideos = 2;
const char kTitle[] = "Members only";

QString drawn(const char* lead)
{
    return QLatin1String(lead) + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The user's cookie and password for one case, drawn anew. The password
// holds, after a part drawn for it, every character a user info may hold as
// it stands and some percent escapes, as written in the address.
struct Login
{
    QByteArray cookie = drawn("c00kie").toUtf8();
    QString user = QStringLiteral("ann");
    QString drawnPart = drawn("pa55");
    QString password = drawnPart + QStringLiteral("-._~!$&'()*+,;=:%40%2F%25%20");

    // "user:password" as an Authorization header carries it: yt-dlp sends
    // it as the address writes it.
    QByteArray basic() const { return (user + QLatin1Char(':') + password).toUtf8().toBase64(); }
    QByteArray decodedBasic() const
    {
        return (user + QLatin1Char(':') + QUrl::fromPercentEncoding(password.toUtf8())).toUtf8().toBase64();
    }
    // Every form either is looked for in: the drawn part is in every form
    // of the password, whole or cut.
    QList<QByteArray> passwordForms() const { return {drawnPart.toUtf8(), basic(), decodedBasic()}; }
    QList<QByteArray> secrets() const { return QList<QByteArray>{cookie} + passwordForms(); }
    // The page's address with the user and password, as the user types it.
    QString on(const QUrl& page) const
    {
        const QString address = page.toString();
        const int host = address.indexOf(QLatin1String("://")) + 3;
        return address.left(host) + user + QLatin1Char(':') + password + QLatin1Char('@') + address.mid(host);
    }
};

// One fresh home of the program, with a cookie file of the user's beside it.
class Home : public ProgramHome
{
public:
    Home() : ProgramHome("nosecret") {}

    bool setUp(const QByteArray& cookie)
    {
        QFile f(cookieFile());
        if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            return false;
        f.write("# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\tFALSE\t2145916800\tsid\t" + cookie + "\n");
        f.close();
        // A file of unknown streams (a video given by og:video) counts as music.
        setSetting(QStringLiteral("youtube/download_music"), SettingsStore::toStoredPath(output()));
        setSetting(QStringLiteral("youtube/cookies"), cookieFile());
        return true;
    }

    QString cookieFile() const { return QDir(root()).filePath(QStringLiteral("cookies.txt")); }

    // The program's temporary folder is the home's too, so that what it
    // leaves there is found.
    QProcessEnvironment environment(const QUrl& serviceBase) const
    {
        QProcessEnvironment env = ProgramHome::environment(serviceBase);
        const QString tmp = QDir(root()).filePath(QStringLiteral("tmp"));
        QDir().mkpath(tmp);
        env.insert(QStringLiteral("TMPDIR"), tmp);
        return env;
    }

    // Every file of the home that holds any of secrets, but those of the
    // settings folder (which settingsKeepNoSecret judges).
    QStringList filesElsewhereHolding(const QList<QByteArray>& secrets) const;

    // The bytes that came into the rows' temp folders.
    qint64 cameBytes() const
    {
        qint64 bytes = 0;
        QDirIterator it(output(), {QStringLiteral("temp.mp4")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            bytes += QFileInfo(it.next()).size();
        return bytes;
    }

    QStringList entryFiles() const
    {
        QStringList found;
        QDirIterator it(output(), {QStringLiteral("page-entry.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

};

// Every file under folder holding any of secrets, in its bytes or its
// extended attributes.
QStringList filesHolding(const QString& folder, const QList<QByteArray>& secrets)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        const QByteArray name = QFile::encodeName(path);
        QByteArray names(4096, '\0');
        const ssize_t n = ::listxattr(name.constData(), names.data(), size_t(names.size()));
        for (const QByteArray& attribute : names.left(int(qMax<ssize_t>(n, 0))).split('\0')) {
            QByteArray value(4096, '\0');
            const ssize_t v = attribute.isEmpty()
                                  ? -1
                                  : ::getxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
            if (v > 0)
                bytes += value.left(int(v));
        }
        for (const QByteArray& s : secrets)
            if (bytes.contains(s)) {
                found << path;
                break;
            }
    }
    return found;
}

QStringList Home::filesElsewhereHolding(const QList<QByteArray>& secrets) const
{
    QStringList found;
    for (const QString& path : filesHolding(root(), secrets))
        if (!path.startsWith(settingsFolder() + QLatin1Char('/')))
            found << path;
    return found;
}

// The program in its crash-report mode, started by the crash of the one in
// home: it waits for the user, so the test ends it.
QList<qint64> crashReportRuns(const QString& home)
{
    QList<qint64> found;
    const QByteArray wanted = "HOME=" + QFile::encodeName(home);
    for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(e));
        QFile env(QStringLiteral("/proc/%1/environ").arg(e));
        if (!ok || !cmd.open(QIODevice::ReadOnly) || !env.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmd.readAll().split('\0');
        if (args.size() >= 2 && args.at(1) == "crash" && env.readAll().split('\0').contains(wanted))
            found << pid;
    }
    return found;
}

// Every path under folder that names a secret.
QStringList namesHolding(const QString& folder, const QList<QByteArray>& secrets)
{
    QStringList found;
    for (const QString& name : namesUnder(folder))
        for (const QByteArray& s : secrets)
            if (name.contains(QString::fromUtf8(s)))
                found << name;
    return found;
}

} // namespace

class TstNoSecretLeftE2E : public QObject
{
    Q_OBJECT
private:
    RealToolsSite m_site;
    // Another host: the site's media, subtitles and redirects lead there.
    LocalHttpServer m_other;
    int m_case = 0;

    // The site: every request must bring the user's cookie and password.
    struct Site
    {
        QMutex lock;
        QByteArray cookie;          // "sid=<value>"
        QByteArray authorization;   // "Basic <user:password>"
        bool slow = true;
        QStringList refused;        // requests without either
        int served = 0;
        // Its media refuse their first request once this is set, and
        // move to the other host after it.
        bool refusing = false;
        QSet<QString> refusedOnce;

        bool admit(const LocalHttpServer::Request& r, LocalHttpServer::Route* route)
        {
            QMutexLocker l(&lock);
            if (r.header("Authorization") == authorization && r.header("Cookie").contains(cookie)) {
                ++served;
                return true;
            }
            refused << QString::fromUtf8(r.target + ' ' + r.header("Cookie") + ' ' + r.header("Authorization"));
            route->status = 401;
            route->headers.append(LocalHttpServer::Header("WWW-Authenticate", "Basic realm=\"members\""));
            return false;
        }
    };

    std::shared_ptr<Site> serve(const QString& folder, const QByteArray& cookie, const QByteArray& authorization)
    {
        auto site = std::make_shared<Site>();
        site->cookie = cookie;
        site->authorization = authorization;
        const QByteArray clip = m_site.clip;
        const auto admitted = [site](const LocalHttpServer::Request& r, LocalHttpServer::Route* route) {
            return site->admit(r, route);
        };
        m_site.server.addHandler(folder + QStringLiteral("/page.html"), [admitted](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            if (!admitted(r, &route))
                return route;
            QString body = QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body>")
                               .arg(QLatin1String(kTitle));
            // Addresses of the page's own, as a site's are: yt-dlp draws
            // them from the page's address, its user and password with it.
            for (int k = 1; k <= kVideos; ++k)
                body += QStringLiteral("<video controls><source src=\"v.mp4?n=%1\" type=\"video/mp4\"></video>").arg(k);
            route.body = (body + QStringLiteral("</body></html>")).toUtf8();
            route.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
            return route;
        });
        m_site.server.addHandler(folder + QStringLiteral("/v.mp4"), [admitted, site, clip](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            if (!admitted(r, &route))
                return route;
            route.body = clip;
            route.acceptRanges = true;
            route.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
            QMutexLocker l(&site->lock);
            if (site->slow)
                route.bytesPerSecond = qMax<qint64>(1, clip.size() / kSlowVideoSeconds);
            return route;
        });
        return site;
    }

    // A page of the site (its path in *page) whose video or subtitle, by
    // kind, is on the other host, or leads there: "moved" (its medium
    // answers 302 to there), "rows" (two videos of the page, whose media
    // refuse their first request once the site is refusing and move to
    // there after), "elsewhere" (a medium and an English subtitle there),
    // "og" (a video given by og:video, on the site) and "root" (the site's
    // root page, its video on the site).
    std::shared_ptr<Site> serveLeading(const QString& kind, const QString& folder, const QByteArray& cookie,
                                       const QByteArray& authorization, QString* page)
    {
        const std::shared_ptr<Site> site = serve(folder, cookie, authorization);
        site->slow = false;
        const QString other = m_other.baseUrl().toString() + folder;
        LocalHttpServer::Route media;
        media.body = m_site.clip;
        media.acceptRanges = true;
        media.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        m_other.addRoute(folder + QStringLiteral("/v.mp4"), media);
        m_other.addFile(folder + QStringLiteral("/en.vtt"),
                        "WEBVTT\n\n00:00:00.000 --> 00:00:00.800\nHello from the other host\n", "text/vtt");

        QString head, video;
        if (kind == QLatin1String("moved")) {
            *page = folder + QStringLiteral("/one.html");
            video = QStringLiteral("<video controls><source src=\"moved.mp4\" type=\"video/mp4\"></video>");
            m_site.server.addHandler(folder + QStringLiteral("/moved.mp4"), [site, other](const LocalHttpServer::Request& r) {
                LocalHttpServer::Route route;
                if (site->admit(r, &route)) {
                    route.status = 302;
                    route.headers.append(LocalHttpServer::Header("Location", (other + QStringLiteral("/v.mp4")).toUtf8()));
                }
                return route;
            });
        } else if (kind == QLatin1String("rows")) {
            *page = folder + QStringLiteral("/rows.html");
            for (int k = 1; k <= kVideos; ++k)
                video += QStringLiteral("<video controls><source src=\"r.mp4?n=%1\" type=\"video/mp4\"></video>").arg(k);
            const QByteArray clip = m_site.clip;
            m_site.server.addHandler(folder + QStringLiteral("/r.mp4"), [site, other, clip](const LocalHttpServer::Request& r) {
                LocalHttpServer::Route route;
                if (!site->admit(r, &route))
                    return route;
                QMutexLocker l(&site->lock);
                if (!site->refusing) {
                    route.body = clip;
                    route.acceptRanges = true;
                } else if (!site->refusedOnce.contains(QString::fromUtf8(r.target))) {
                    site->refusedOnce.insert(QString::fromUtf8(r.target));
                    route.status = 403;
                } else {
                    route.status = 302;
                    route.headers.append(LocalHttpServer::Header(
                        "Location", (other + QStringLiteral("/v.mp4?n=") + r.query(QStringLiteral("n"))).toUtf8()));
                }
                return route;
            });
        } else if (kind == QLatin1String("elsewhere")) {
            *page = folder + QStringLiteral("/cdn.html");
            video = QStringLiteral("<video controls><source src=\"%1/v.mp4\" type=\"video/mp4\">"
                                   "<track kind=\"subtitles\" srclang=\"en\" label=\"English\" src=\"%1/en.vtt\"></video>")
                        .arg(other);
        } else if (kind == QLatin1String("og")) {
            *page = folder + QStringLiteral("/og.html");
            head = QStringLiteral("<meta property=\"og:video\" content=\"%1/v.mp4\">"
                                  "<meta property=\"og:video:type\" content=\"video/mp4\">")
                       .arg(folder);
        } else {
            // The site's root, as "http://user:password@host//" asks it.
            *page = QStringLiteral("//");
            video = QStringLiteral("<video controls><source src=\"%1/v.mp4\" type=\"video/mp4\"></video>").arg(folder);
        }
        const QByteArray body = QStringLiteral("<!DOCTYPE html><html><head><title>%1</title>%2</head><body>%3</body></html>")
                                    .arg(QLatin1String(kTitle), head, video)
                                    .toUtf8();
        m_site.server.addHandler(kind == QLatin1String("root") ? QStringLiteral("/") : *page,
                            [site, body](const LocalHttpServer::Request& r) {
                                LocalHttpServer::Route route;
                                if (!site->admit(r, &route))
                                    return route;
                                route.body = body;
                                route.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
                                return route;
                            });
        return site;
    }

    static QStringList rowsOf(DriverProgram& p)
    {
        return p.ask(QStringLiteral("rows")).mid(5).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }

    static bool allDelivered(DriverProgram& p, int videos = kVideos)
    {
        const QStringList rows = rowsOf(p);
        for (const QString& r : rows)
            if (r.section(QLatin1Char('|'), 3, 4) != QLatin1String("1|0"))
                return false;
        return rows.size() == videos;
    }

    // A crash of the program: it starts again in its crash-report mode,
    // which waits for the user, and is ended here.
    static void crash(DriverProgram& p, const Home& home)
    {
        ::kill(pid_t(p.pid()), SIGSEGV);
        QVERIFY(p.ended());
        QVERIFY(QTest::qWaitFor([&] { return !crashReportRuns(home.home()).isEmpty(); }, kWaitMs));
        for (const qint64 pid : crashReportRuns(home.home()))
            ::kill(pid_t(pid), SIGKILL);
        QVERIFY(QTest::qWaitFor([&] { return crashReportRuns(home.home()).isEmpty(); }, kWaitMs));
        QVERIFY(QFileInfo::exists(home.settingsFolder() + QStringLiteral("/Error File.dmp")));
    }

    // The media files delivered into the download folder (not a temp
    // folder's).
    static QStringList delivered(const Home& home)
    {
        QStringList found;
        QDirIterator it(home.output(), {QStringLiteral("*.mp4")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!QFileInfo(path).absolutePath().contains(QLatin1String("/temp_")))
                found << path;
        }
        return found;
    }

    // Every tag of the file and of its streams, as ffprobe reads them.
    static QJsonObject tagsOf(const QString& path)
    {
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"),
                                                QStringLiteral("-show_entries"), QStringLiteral("format_tags:stream_tags"),
                                                QStringLiteral("-of"), QStringLiteral("json"), path});
        if (!probe.waitForFinished(kWaitMs))
            return QJsonObject();
        return QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    }

    // What the settings folder keeps: the log and the crash report hold
    // neither secret; every other file holding one is the user's alone.
    static void settingsKeepNoSecret(const Home& home, const QList<QByteArray>& secrets)
    {
        const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        for (const QString& path : filesHolding(home.settingsFolder(), secrets)) {
            const QString name = QFileInfo(path).fileName();
            QVERIFY2(name != QLatin1String("log.txt") && !name.startsWith(QLatin1String("Error File")), qPrintable(path));
            QVERIFY2(QFileInfo(path).permissions() == own, qPrintable(path));
        }
        QDirIterator it(home.settingsFolder(), {QStringLiteral("log.txt"), QStringLiteral("Error File*")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(QFileInfo(path).permissions() == own, qPrintable(path));
        }
    }

private slots:
    void initTestCase()
    {
        TW_OPEN_REAL_TOOLS_SITE(m_site);
        m_other.setHost(QStringLiteral("127.0.0.2"));
        QVERIFY2(m_other.start(true), "no server on 127.0.0.2");
    }

    void cleanupTestCase()
    {
        m_other.stop();
        m_site.server.stop();
    }

    void noSecretLeftBehind_data()
    {
        QTest::addColumn<QString>("end");   // how the first run ends; "" for the rows' own end
        QTest::newRow("the rows end") << "";
        QTest::newRow("the rows stopped") << "stop";
        QTest::newRow("the program quits") << "quit";
        QTest::newRow("the program killed") << "kill";
        QTest::newRow("the program crashes") << "crash";
    }

    void noSecretLeftBehind()
    {
        QFETCH(QString, end);
        ++m_case;
        const Login login;
        const QList<QByteArray> secrets = login.secrets();
        const QString folder = QStringLiteral("/members%1").arg(m_case);
        const std::shared_ptr<Site> site = serve(folder, "sid=" + login.cookie, "Basic " + login.basic());
        const QString plainPage = m_site.server.url(folder + QStringLiteral("/page.html")).toString();
        const QString page = login.on(m_site.server.url(folder + QStringLiteral("/page.html")));
        Home home;
        QVERIFY(home.isValid());
        QVERIFY(home.setUp(login.cookie));

        {
            DriverProgram p(home.environment(m_site.server.baseUrl()));
            QVERIFY(p.start());
            p.addThroughUrlWindow(page);
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE_WITH_TIMEOUT(rowsOf(p).size(), kVideos, kWaitMs);
            if (end.isEmpty()) {
                QMutexLocker l(&site->lock);
                site->slow = false;
            }
            QCOMPARE(p.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
            if (end.isEmpty()) {
                QVERIFY2(QTest::qWaitFor([&] { return allDelivered(p); }, kWaitMs), qPrintable(p.ask("rows")));
                QVERIFY(p.endGently());
            } else {
                // Under way: each row fetches from the entry the analysis
                // listed, which holds neither secret.
                QVERIFY2(QTest::qWaitFor([&] { return home.cameBytes() > 2000 && !home.entryFiles().isEmpty(); },
                                         kWaitMs),
                         qPrintable(QString::number(home.cameBytes())));
                for (const QString& entry : home.entryFiles())
                    QCOMPARE(int(QFileInfo(entry).permissions() & (QFile::ReadGroup | QFile::ReadOther)), 0);
                QCOMPARE(filesHolding(home.output(), secrets), QStringList());
                if (end == QLatin1String("stop")) {
                    QCOMPARE(p.ask(QStringLiteral("mouse btn_stopAll")), QStringLiteral("ok"));
                    const QString dialog = p.waitForDialog(QStringLiteral("MsgDialog"));
                    QVERIFY2(dialog.startsWith(QLatin1String("dialog MsgDialog|")), qPrintable(dialog));
                    QCOMPARE(p.ask(QStringLiteral("mouse btn_0")), QStringLiteral("ok"));
                    QVERIFY2(QTest::qWaitFor(
                                 [&] {
                                     const QStringList rows = rowsOf(p);
                                     for (const QString& r : rows)
                                         if (r.section(QLatin1Char('|'), 2, 2) != QLatin1String("0"))
                                             return false;
                                     return rows.size() == kVideos;
                                 },
                                 kWaitMs),
                             qPrintable(p.ask("rows")));
                    QTRY_COMPARE_WITH_TIMEOUT(home.entryFiles(), QStringList(), kWaitMs);
                    QVERIFY(p.endGently());
                } else if (end == QLatin1String("quit")) {
                    QCOMPARE(p.ask(QStringLiteral("mouse btn_close")), QStringLiteral("ok"));
                    const QString dialog = p.waitForDialog(QStringLiteral("MsgDialog"));
                    QVERIFY2(dialog.startsWith(QLatin1String("dialog MsgDialog|")), qPrintable(dialog));
                    QCOMPARE(p.ask(QStringLiteral("mouse btn_0")), QStringLiteral("ok"));
                    QVERIFY(p.ended());
                } else if (end == QLatin1String("kill")) {
                    p.killHard();
                } else {
                    crash(p, home);
                }
                QVERIFY(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); },
                                        kWaitMs));
                if (end != QLatin1String("kill") && end != QLatin1String("crash"))
                    QCOMPARE(home.entryFiles(), QStringList());
                QCOMPARE(filesHolding(home.output(), secrets), QStringList());
                settingsKeepNoSecret(home, secrets);
                // The log holds what yt-dlp printed with its warning.
                QFile log(home.settingsFolder() + QStringLiteral("/log.txt"));
                QVERIFY(log.open(QIODevice::ReadOnly) && log.readAll().contains("ytb analyse output:"));
                if (QTest::currentTestFailed())
                    return;

                // The next start goes on with the rows, the site fast now.
                {
                    QMutexLocker l(&site->lock);
                    site->slow = false;
                }
                DriverProgram again(home.environment(m_site.server.baseUrl()));
                QVERIFY(again.start());
                QTRY_COMPARE_WITH_TIMEOUT(rowsOf(again).size(), kVideos, kWaitMs);
                QCOMPARE(again.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
                QVERIFY2(QTest::qWaitFor([&] { return allDelivered(again); }, kWaitMs), qPrintable(again.ask("rows")));
                QVERIFY(again.endGently());
            }
        }
        QVERIFY(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); }, kWaitMs));

        // Delivered (into the page's folder), with the page's address in
        // their tags, without the user and password.
        const QStringList files = delivered(home);
        QCOMPARE(files.size(), kVideos);
        for (const QString& path : files) {
            const QJsonObject tags =
                tagsOf(path).value(QStringLiteral("format")).toObject().value(QStringLiteral("tags")).toObject();
            QCOMPARE(tags.value(QStringLiteral("comment")).toString(), plainPage);
        }
        QCOMPARE(filesHolding(home.output(), secrets), QStringList());
        settingsKeepNoSecret(home, secrets);

        // The site had both with every request, and refused none.
        QMutexLocker l(&site->lock);
        QVERIFY(site->served > kVideos);
        QVERIFY2(site->refused.isEmpty(), qPrintable(site->refused.join(QLatin1String(", "))));
    }

    void secretsKeepToTheirSite_data()
    {
        QTest::addColumn<QString>("kind");      // serveLeading's
        QTest::addColumn<int>("videos");
        QTest::addColumn<bool>("elsewhere");    // the other host serves the media

        QTest::newRow("one video, its medium moved to another host") << "moved" << 1 << true;
        QTest::newRow("a page's rows, moved to another host after a refusal") << "rows" << kVideos << true;
        QTest::newRow("a medium and a subtitle on another host") << "elsewhere" << 1 << true;
        QTest::newRow("a video given by og:video") << "og" << 1 << false;
        QTest::newRow("a page at the site's root") << "root" << 1 << false;
    }

    void secretsKeepToTheirSite()
    {
        QFETCH(QString, kind);
        QFETCH(int, videos);
        QFETCH(bool, elsewhere);
        ++m_case;
        const Login login;
        const QList<QByteArray> secrets = login.secrets();
        // What a request or a tag holds of any user info is the user's.
        const QList<QByteArray> userInfo = secrets + QList<QByteArray>{login.user.toUtf8() + ':'};
        const QString folder = QStringLiteral("/lead%1").arg(m_case);
        QString pagePath;
        const std::shared_ptr<Site> site =
            serveLeading(kind, folder, "sid=" + login.cookie, "Basic " + login.basic(), &pagePath);
        const QString page = login.on(m_site.server.url(pagePath));
        Home home;
        QVERIFY(home.isValid());
        QVERIFY(home.setUp(login.cookie));

        {
            DriverProgram p(home.environment(m_site.server.baseUrl()));
            QVERIFY(p.start());
            ChildCommandLines lines("HOME=" + QFile::encodeName(home.home()), secrets);
            p.addThroughUrlWindow(page, kind == QLatin1String("elsewhere") ? QStringLiteral("English")
                                                                                     : QString());
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE_WITH_TIMEOUT(rowsOf(p).size(), videos, kWaitMs);
            {
                QMutexLocker l(&site->lock);
                site->refusing = true;
            }
            QCOMPARE(p.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
            if (!QTest::qWaitFor([&] { return allDelivered(p, videos); }, kWaitMs)) {
                // Why, as the program saw it: its log holds no secret.
                QFile log(home.settingsFolder() + QStringLiteral("/log.txt"));
                if (log.open(QIODevice::ReadOnly))
                    qWarning().noquote() << log.readAll();
                QFAIL(qPrintable(p.ask("rows")));
            }
            // What the log holds goes into the crash report.
            crash(p, home);
            lines.stop();
            QVERIFY(lines.runsOf("downloader-dlp/downloader") > 0);
            QCOMPARE(lines.holding(), QStringList());
        }
        QVERIFY(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); }, kWaitMs));

        // The site had both with every request; the other host had neither,
        // nor the user info, in any request.
        {
            QMutexLocker l(&site->lock);
            QVERIFY(site->served > 0);
            QVERIFY2(site->refused.isEmpty(), qPrintable(site->refused.join(QLatin1String(", "))));
            if (kind == QLatin1String("rows"))
                QCOMPARE(site->refusedOnce.size(), kVideos);
        }
        int otherMedia = 0, otherSubtitles = 0;
        for (const LocalHttpServer::Request& r : m_other.requests()) {
            if (!r.path.startsWith(folder + QLatin1Char('/')))
                continue;
            otherMedia += r.path.endsWith(QLatin1String("/v.mp4"));
            otherSubtitles += r.path.endsWith(QLatin1String("/en.vtt"));
            QByteArray asked = r.target;
            for (const LocalHttpServer::Header& h : r.headers)
                asked += '\n' + h.first + ": " + h.second;
            for (const QByteArray& secret : userInfo)
                QVERIFY2(!asked.contains(secret), asked.constData());
        }
        QCOMPARE(otherMedia > 0, elsewhere);
        QCOMPARE(otherSubtitles > 0, kind == QLatin1String("elsewhere"));
        // No Referer, to the site neither, names any of the password.
        for (const LocalHttpServer::Request& r : m_site.server.requests() + m_other.requests())
            QVERIFY2(!r.header("Referer").contains(login.drawnPart.toUtf8()), r.header("Referer").constData());

        // Delivered, with no secret in any tag, attribute, file or name.
        const QStringList files = delivered(home);
        QVERIFY2(files.size() == videos, qPrintable(namesUnder(home.output()).join(QLatin1Char(' '))));
        for (const QString& path : files) {
            const QJsonObject tags = tagsOf(path);
            QVERIFY(!tags.value(QStringLiteral("format")).toObject().value(QStringLiteral("tags")).toObject().isEmpty());
            const QByteArray written = QJsonDocument(tags).toJson();
            for (const QByteArray& secret : userInfo)
                QVERIFY2(!written.contains(secret), written.constData());
            if (kind == QLatin1String("elsewhere"))
                QVERIFY2(EngineTestEnv::ffprobe(path).codecTypes.contains(QLatin1String("subtitle")), qPrintable(path));
        }
        QCOMPARE(filesHolding(home.output(), secrets), QStringList());
        QCOMPARE(namesHolding(home.output(), secrets), QStringList());
        QCOMPARE(namesHolding(home.settingsFolder(), secrets), QStringList());
        QCOMPARE(home.filesElsewhereHolding(login.passwordForms()), QStringList());
        settingsKeepNoSecret(home, secrets);
        // The log, or the crash report made of it, holds what yt-dlp printed.
        QByteArray logged;
        for (const char* name : {"/log.txt", "/Error File.txt"}) {
            QFile f(home.settingsFolder() + QLatin1String(name));
            if (f.open(QIODevice::ReadOnly))
                logged += f.readAll();
        }
        QVERIFY(logged.contains("ytb analyse output:"));
    }

    // A kill -9 while the video of a page given with a password downloads:
    // the run's options file stays where it was (the password in it), and
    // the next start removes it before anything else runs.
    void killedRunLeavesNoPasswordBehind()
    {
        ++m_case;
        const Login login;
        const QString folder = QStringLiteral("/killed%1").arg(m_case);
        QString pagePath;
        // A page of one video, fetched by its address: its run reads the
        // address from its options file.
        const std::shared_ptr<Site> site =
            serveLeading(QStringLiteral("og"), folder, "sid=" + login.cookie, "Basic " + login.basic(), &pagePath);
        {
            QMutexLocker l(&site->lock);
            site->slow = true;
        }
        Home home;
        QVERIFY(home.isValid());
        QVERIFY(home.setUp(login.cookie));
        {
            DriverProgram p(home.environment(m_site.server.baseUrl()));
            QVERIFY(p.start());
            p.addThroughUrlWindow(login.on(m_site.server.url(pagePath)));
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE_WITH_TIMEOUT(rowsOf(p).size(), 1, kWaitMs);
            QCOMPARE(p.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
            QVERIFY2(QTest::qWaitFor([&] { return home.cameBytes() > 2000; }, kWaitMs),
                     qPrintable(QString::number(home.cameBytes())));
            // What the kill leaves: the run's options file.
            QVERIFY(!home.filesElsewhereHolding(login.passwordForms()).isEmpty());
            p.killHard();
        }
        QVERIFY(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); }, kWaitMs));
        QVERIFY(!home.filesElsewhereHolding(login.passwordForms()).isEmpty());

        DriverProgram again(home.environment(m_site.server.baseUrl()));
        QVERIFY(again.start());
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(again).size(), 1, kWaitMs);
        QCOMPARE(home.filesElsewhereHolding(login.passwordForms()), QStringList());
        settingsKeepNoSecret(home, login.secrets());
        QVERIFY(again.endGently());
        QVERIFY(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); }, kWaitMs));
        QCOMPARE(home.filesElsewhereHolding(login.passwordForms()), QStringList());
        QMutexLocker l(&site->lock);
        QVERIFY2(site->refused.isEmpty(), qPrintable(site->refused.join(QLatin1String(", "))));
    }
};

TW_XVFB_TEST_MAIN(TstNoSecretLeftE2E)
#include "tst_nosecretleft_e2e.moc"
