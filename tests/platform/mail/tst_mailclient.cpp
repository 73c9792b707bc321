/*
 * Checks that MailClient::open passes a mailto link on only when xdg-mime names a default handler,
 * gives up on a hanging query, and routes links to a test handler when one is set. PATH is pointed
 * at a temporary folder that holds a fake xdg-mime shell script. QDesktopServices' mailto handler
 * is redirected to a Catcher, so an opened link shows up as a recorded URL. init clears those URLs
 * and removes the script before each test.
 */
#include "platform/MailClient.h"
#include "Waits.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

// Stands in for the desktop: records what would reach the mail program.
class Catcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // setUrlHandler calls this by the name "open", so it must stay a slot taking a const QUrl&.
    void open(const QUrl& url) { urls << url; }
};

class TestMailClient : public QObject
{
    Q_OBJECT

    QTemporaryDir m_bin;
    Catcher m_catcher;
    // Holds PATH as it was, so cleanupTestCase can put it back.
    QByteArray m_path;

    // An xdg-mime on PATH that runs the given shell body.
    void fakeXdgMime(const QByteArray& body)
    {
        QFile f(m_bin.filePath("xdg-mime"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        // Without the owner's execute bit, the script could not be run as a program found on PATH.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        m_path = qgetenv("PATH");
        // Only the fake program is found; nothing reaches a real desktop.
        qputenv("PATH", QFile::encodeName(m_bin.path()));
        QDesktopServices::setUrlHandler("mailto", &m_catcher, "open");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("mailto");
        qputenv("PATH", m_path);
    }
    void init()
    {
        m_catcher.urls.clear();
        // The "program missing" row depends on this removal, since it writes no script.
        QFile::remove(m_bin.filePath("xdg-mime"));
    }

    void opensOnlyWithAHandler_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("opened");
        QTest::newRow("handler named") << QByteArray("echo thunderbird.desktop") << true;
        QTest::newRow("nothing named") << QByteArray("exit 0") << false;
        QTest::newRow("blank answer") << QByteArray("echo '  '") << false;
        QTest::newRow("query fails") << QByteArray("echo x.desktop; exit 3") << false;
        QTest::newRow("program missing") << QByteArray() << false;
    }
    void opensOnlyWithAHandler()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, opened);
        if (!script.isEmpty())
            fakeXdgMime("[ \"$*\" = \"query default x-scheme-handler/mailto\" ] || exit 9\n" + script);
        // The empty subject and the encoded "&" must reach the desktop unchanged.
        const QUrl link("mailto:a@example.com?subject=&body=x%26y");
        QCOMPARE(MailClient::open(link), opened);
        QCOMPARE(m_catcher.urls.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(m_catcher.urls.at(0), link);
    }

    void aHangingQueryIsCutShort()
    {
        // Left alone, the query would hold open for twenty seconds.
        fakeXdgMime("exec /bin/sleep 20");
        QElapsedTimer t;
        t.start();
        QVERIFY(!MailClient::open(QUrl("mailto:a@example.com")));
        QVERIFY2(t.elapsed() < Waits::below(5000, 20000), qPrintable(QString::number(t.elapsed())));
        QVERIFY(m_catcher.urls.isEmpty());
    }

    void testHandlerTakesEveryLink()
    {
        QList<QUrl> seen;
        // The handler returns false, so open must return false, and the Catcher must see nothing
        // even though a handler is named.
        MailClient::setHandlerForTesting([&](const QUrl& u) {
            seen << u;
            return false;
        });
        fakeXdgMime("echo thunderbird.desktop");
        QVERIFY(!MailClient::open(QUrl("mailto:b@example.com")));
        // Cleared so that later tests reach the desktop again.
        MailClient::setHandlerForTesting(nullptr);
        QCOMPARE(seen.size(), 1);
        QVERIFY(m_catcher.urls.isEmpty());
    }
};

QTEST_MAIN(TestMailClient)
#include "tst_mailclient.moc"
