// The launcher's rules for the user's cookies and a password given with the
// page's address, on the requests Debian's yt-dlp makes: its own opener's
// steps (the launcher's guard, the cookie jar's) and redirect handler, run
// in order on each request as they are before it goes out, with no server.
// A medium's headers are made as yt-dlp makes them (the page's cookies for
// the medium's address, the Referer of the page), and go on to a redirect
// or to the medium's fragments and subtitles elsewhere as yt-dlp's do.

#include "LauncherModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <iterator>

namespace {

// The user's cookie file: a host-only cookie of www.site.test, a cookie of
// the domain site.test and every host under it, one marked Secure, and one
// of a path.
const char kCookieFile[] = "# Netscape HTTP Cookie File\n"
                           "www.site.test\tFALSE\t/\tFALSE\t2145916800\thost\thost-c00kie\n"
                           ".site.test\tTRUE\t/\tFALSE\t2145916800\tdom\tdomain-c00kie\n"
                           "www.site.test\tFALSE\t/\tTRUE\t2145916800\tsec\tsecure-c00kie\n"
                           "www.site.test\tFALSE\t/members\tFALSE\t2145916800\tdeep\tpath-c00kie\n";

// For each case (page, what the page set, medium, then) sends the
// medium's request (its headers made by yt-dlp) and, where asked, a
// redirect of it or a fragment with the same headers; prints what the last
// request carries, a line a case. yt-dlp is imported once; each case runs
// in a child of its own, as each run of the launcher is its own process.
const char kRequests[] = R"PY(
import email, json, os
cookies = sys.argv[2]
import yt_dlp.YoutubeDL

def case(page, set_cookie, medium, then):
    m.keep_secrets_to_their_sites(page)
    from yt_dlp.YoutubeDL import YoutubeDL
    from yt_dlp.utils import YoutubeDLRedirectHandler, sanitized_Request
    ydl = YoutubeDL({"cookiefile": cookies, "quiet": True})

    def sent(req):
        for step in ydl._opener.process_request.get(req.type, []):
            req = getattr(step, req.type + "_request")(req)
        return req

    class Answer:
        def info(self):
            return email.message_from_string("Set-Cookie: %s\n\n" % set_cookie)

    if set_cookie:
        ydl.cookiejar.extract_cookies(Answer(), sanitized_Request(page))
    headers = ydl._calc_headers({"url": medium, "http_headers": {"Referer": page}})
    req = sent(sanitized_Request(medium, headers=dict(headers)))
    if then:
        how, address = then.split(" ", 1)
        if how == "redirect":
            req = sent(YoutubeDLRedirectHandler().redirect_request(req, None, 302, "Found", {}, address))
        else:
            req = sent(sanitized_Request(address, headers=dict(headers)))
    return {"cookie": req.get_header("Cookie") or "", "authorization": req.get_header("Authorization") or "",
            "referer": req.get_header("Referer") or ""}

for given in json.loads(sys.argv[3]):
    sys.stdout.flush()
    child = os.fork()
    if child == 0:
        try:
            print(json.dumps(case(*given)))
        except Exception as e:
            print(json.dumps({"error": repr(e)}))
        sys.stdout.flush()
        os._exit(0)
    os.waitpid(child, 0)
)PY";

struct Case
{
    const char* name;
    const char* page;
    const char* setCookie;  // what the page's answer set, "" for nothing
    const char* medium;
    const char* then;       // "redirect <address>", "fragment <address>" or ""
    const char* cookies;    // "; "-joined pairs, in any order
    bool password;
};

const char kPage[] = "https://ann:pa55word@www.site.test/members/page.html";
const char kAll[] = "deep=path-c00kie; host=host-c00kie; sec=secure-c00kie; dom=domain-c00kie";
const char kPlain[] = "deep=path-c00kie; host=host-c00kie; dom=domain-c00kie";
// Outside the path of "deep".
const char kOpen[] = "host=host-c00kie; sec=secure-c00kie; dom=domain-c00kie";

const Case kCases[] = {
    {"a medium of the page's site", kPage, "", "https://ann:pa55word@www.site.test/members/v.mp4", "", kAll, true},
    {"an http medium of the https page's host", kPage, "", "http://www.site.test/members/v.mp4", "", kPlain, false},
    {"a redirect from https to http on the page's host", kPage, "", "https://ann:pa55word@www.site.test/members/v.mp4",
     "redirect http://www.site.test/members/v2.mp4", kPlain, false},
    {"a redirect to another port of the page's host", kPage, "", "https://ann:pa55word@www.site.test/members/v.mp4",
     "redirect https://www.site.test:8443/members/v2.mp4", kAll, false},
    {"a redirect back to the page's site, its password lost on the way", kPage, "",
     "https://cdn.site.test/members/v.mp4", "redirect https://www.site.test:443/members/v2.mp4", kAll, true},
    {"a redirect to a host under the page's host", kPage, "", "https://ann:pa55word@www.site.test/members/v.mp4",
     "redirect https://cdn.www.site.test/members/v.mp4", "dom=domain-c00kie", false},
    {"a redirect to the domain above the page's host", kPage, "", "https://ann:pa55word@www.site.test/members/v.mp4",
     "redirect https://site.test/members/v.mp4", "dom=domain-c00kie", false},
    {"a medium outside a cookie's path", kPage, "", "https://ann:pa55word@www.site.test/open/v.mp4", "", kOpen, true},
    {"a cookie the page set, a fragment on another host", kPage, "run=site-c00kie; Path=/",
     "https://ann:pa55word@www.site.test/members/four.m3u8", "fragment https://cdn.test/seg0.ts", "", false},
    {"a cookie the page set, a fragment on a host under the page's", kPage, "run=site-c00kie; Path=/",
     "https://ann:pa55word@www.site.test/members/four.m3u8", "fragment https://cdn.www.site.test/seg0.ts",
     "dom=domain-c00kie", false},
    {"a cookie the page set for its domain, a fragment on a host under it", kPage,
     "wide=site-c00kie; Domain=site.test; Path=/", "https://ann:pa55word@www.site.test/members/four.m3u8",
     "fragment https://cdn.www.site.test/seg0.ts", "wide=site-c00kie; dom=domain-c00kie", false},
    {"a Secure cookie the page set, an http fragment of its host", kPage, "ssec=site-c00kie; Secure; Path=/",
     "https://ann:pa55word@www.site.test/members/four.m3u8", "fragment http://www.site.test/members/seg0.ts", kPlain,
     false},
    {"an http page, a medium of its host over https", "http://ann:pa55word@www.site.test/page.html", "",
     "https://www.site.test/v.mp4", "", kOpen, false},
    {"a page on a port of its own, a medium there without the password",
     "https://ann:pa55word@www.site.test:8443/page.html", "", "https://www.site.test:8443/v.mp4", "", kOpen, true},
    // RFC 3986 lets a user info hold the sub-delimiters and percent escapes
    // as they stand.
    {"a password of every character a user info holds, in the Referer",
     "https://ann:pa55word-._~!$&'()*+,;=:%40%2F@www.site.test/members/page.html", "", "https://cdn.test/v.mp4", "",
     "", false},
};

QSet<QString> pairsOf(const QString& header)
{
    QSet<QString> pairs;
    for (const QString& pair : header.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        pairs.insert(pair.trimmed());
    return pairs;
}

} // namespace

class TestLauncherSecrets : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QList<QJsonObject> m_sent;   // what each case's last request carried, in kCases' order

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString cookies = m_dir.filePath(QStringLiteral("cookies.txt"));
        QFile f(cookies);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kCookieFile);
        f.close();
        QJsonArray cases;
        for (const Case& c : kCases)
            cases.append(QJsonArray{c.page, c.setCookie, c.medium, c.then});
        const LauncherRun python = runWithLauncher(
            QString::fromLatin1(kRequests),
            {cookies, QString::fromUtf8(QJsonDocument(cases).toJson(QJsonDocument::Compact))});
        QVERIFY2(python.exitCode == 0, python.err.constData());
        for (const QByteArray& line : python.out.split('\n'))
            if (!line.trimmed().isEmpty())
                m_sent << QJsonDocument::fromJson(line).object();
        QCOMPARE(m_sent.size(), int(std::size(kCases)));
    }

    // Each cookie goes where a browser would send it, by its own domain,
    // host-only, path and Secure rules, whatever address yt-dlp made a
    // header for; the password only to the page's own scheme, host and
    // port; no Referer names a user or password.
    void secretsGoWhereTheirRulesSendThem_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kCases)); ++i)
            QTest::newRow(kCases[i].name) << i;
    }

    void secretsGoWhereTheirRulesSendThem()
    {
        QFETCH(int, index);
        const Case& c = kCases[index];
        const QJsonObject sent = m_sent.value(index);
        QVERIFY2(!sent.contains(QStringLiteral("error")), qPrintable(sent.value(QStringLiteral("error")).toString()));
        QCOMPARE(pairsOf(sent.value(QStringLiteral("cookie")).toString()), pairsOf(QLatin1String(c.cookies)));
        const QString page = QLatin1String(c.page);
        const QString userInfo = page.section(QLatin1String("://"), 1).section(QLatin1Char('@'), 0, -2);
        const QString login = QStringLiteral("Basic ") + QString::fromLatin1(userInfo.toUtf8().toBase64());
        QCOMPARE(sent.value(QStringLiteral("authorization")).toString(), c.password ? login : QString());
        QCOMPARE(sent.value(QStringLiteral("referer")).toString(), QString(page).remove(userInfo + QLatin1Char('@')));
    }
};

QTEST_GUILESS_MAIN(TestLauncherSecrets)
#include "tst_launchersecrets.moc"
