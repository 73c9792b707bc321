/*
 * Tests the subtitle listing that the engine runs through a downloader program: the table reader,
 * the listing thread and its real use of the downloader. Most tests run against a scripted fake
 * downloader whose answer is chosen by a piece of the video's address, so the address given to
 * item() decides output, delay and exit. Counting the fake's recorded runs shows whether a listing
 * started a process at all. After each test, cleanup waits until no process under the test's root
 * remains. The last test swaps in the real downloader, then puts the fake back.
 */
#include "EngineTestEnv.h"

#include "LocalHttpServer.h"
#include "PagesWritten.h"
#include "function/Youtube/private/Subtitle/SubtitleAnalyser.h"
#include "function/Youtube/private/Subtitle/SubtitleThread.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QtTest>
#include <memory>
#include <vector>

// Waits for child processes are generous: the tests run in parallel on a
// loaded machine, and a wait ends as soon as its condition holds.
static const int kWaitMs = Waits::ms(20000);

// Subtitle listing: the table reader, the thread with its pool of eight and
// its stop, and a real listing by the downloader program.
class TstSubtitle : public QObject
{
    Q_OBJECT
private:
    // Root of every folder the engine and the fake use; removed with the test object.
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;

    // Each entry answers any run whose address contains its text, so "/slow-a" gets the "/slow"
    // answer and "/wait3" the "/wait" one. The "/slow" delay is far longer than any wait in these
    // tests, "/wait" takes a little over a second, "/subs" lists en and de-DE, and "/fail" exits
    // with 1.
    static QJsonObject script()
    {
        static const char* const text = R"({
  "contains": [
    {"text": "/slow", "answer": {"stdout": "[info] Available subtitles for x:\nLanguage Formats\nfr vtt\n", "delay": 30}},
    {"text": "/wait", "answer": {"delay": 1.2, "stdout": "[info] Available subtitles for x:\nLanguage Name    Formats\nen       English vtt\n"}},
    {"text": "/subs", "answer": {"stdout": "[generic] x: Extracting information\n[info] Available subtitles for x:\nLanguage Name    Formats\nen       English vtt, ttml\nde-DE    German  vtt\n"}},
    {"text": "/fail", "answer": {"stderr": "ERROR: Unsupported URL\n", "exit": 1}}
  ]
})";
        return QJsonDocument::fromJson(QByteArray(text)).object();
    }

    // The path picks the fake's answer; the host is never contacted.
    static std::unique_ptr<Youtube_Structure::Item> item(const QString& path)
    {
        auto i = std::make_unique<Youtube_Structure::Item>();
        i->url = QStringLiteral("http://fake.example") + path;
        return i;
    }

    // Language names in the order the listing stored them, for exact comparisons.
    static QStringList names(const Youtube_Structure::Item& i)
    {
        QStringList n;
        for (const SubLang& s : i.subLangs)
            n.append(s.name);
        return n;
    }

    // Matches by substring, so "/wait" counts the runs of all ten pool videos together.
    int runsOf(const QString& text)
    {
        int n = 0;
        for (const QJsonObject& r : EngineTestEnv::fakeRuns(m_f))
            if (r.value(QStringLiteral("address")).toString().contains(text))
                ++n;
        return n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        QVERIFY(EngineTestEnv::installFake(m_f, script()));
    }

    // A listing left running would show up in the next test's run counts, so each test ends only
    // once none remains.
    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(), kWaitMs);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("codes");

        // Rows cover header spelling and padding, a language-name column, automatic captions
        // listed before subtitles (their "zz" must be skipped), no header at all (nothing listed),
        // two videos in one output (both sections kept in order) and CRLF line ends with
        // indentation.
        QTest::newRow("padded header")
            << "[info] Available subtitles for page-1:\nLanguage Formats\nen       vtt\n" << QStringList{"en"};
        QTest::newRow("with names")
            << "[info] Available subtitles for x:\nLanguage Name                    Formats\nen       English vtt, ttml\n"
               "\npt-BR    Portuguese (Brazil) vtt\n"
            << QStringList{"en", "pt-BR"};
        QTest::newRow("old exact header") << "Available subtitles for x:\nLanguage formats\nde vtt, srt\n"
                                          << QStringList{"de"};
        QTest::newRow("automatic captions first")
            << "[info] Available automatic captions for x:\nLanguage Name Formats\nzz  Auto vtt\n"
               "[info] Available subtitles for x:\nLANGUAGE   FORMATS\nen vtt\n"
            << QStringList{"en"};
        QTest::newRow("no subtitles") << "[info] x has no subtitles\n" << QStringList();
        QTest::newRow("no header") << "[info] Available subtitles for x:\nen vtt\n" << QStringList();
        QTest::newRow("two videos")
            << "[info] Available subtitles for a:\nLanguage Formats\nen vtt\n[info] b has no automatic captions\n"
               "[info] Available subtitles for b:\nLanguage Formats\nes vtt\n"
            << QStringList{"en", "es"};
        QTest::newRow("CRLF and indent") << "[info] Available subtitles for x:\r\n  Language   Formats\r\n  it vtt\r\n"
                                         << QStringList{"it"};
    }

    void parse()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, codes);
        QCOMPARE(SubtitleAnalyser::parseLanguages(output), codes);
    }

    void arguments()
    {
        // An address starting with a dash comes after "--", so the downloader cannot read it as an
        // option.
        const QStringList a = SubtitleAnalyser::listArguments(QStringLiteral("-weird"));
        QCOMPARE(a.mid(a.size() - 3), (QStringList{"--list-subs", "--", "-weird"}));
        QVERIFY(a.contains(QStringLiteral("--ignore-config")));
        QVERIFY(!a.contains(QStringLiteral("--no-check-certificates")));
    }

    void listAndKnown()
    {
        SubtitleThread t;
        QSignalSpy done(&t, &SubtitleThread::doFinished);
        auto a = item(QStringLiteral("/subs-a"));
        t.addItem(a.get());
        // The flag is set as soon as the item is taken and cleared once it is answered.
        QVERIFY(a->searchingSubtitles);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, kWaitMs);
        QCOMPARE(done.first().at(0).value<Youtube_Structure::Item*>(), a.get());
        QCOMPARE(names(*a), (QStringList{"en", "de-DE"}));
        QVERIFY(!a->searchingSubtitles);
        QTRY_VERIFY_WITH_TIMEOUT(!t.isRunning(), kWaitMs);

        // Known languages: the answer comes after a second, nothing runs.
        const int runs = runsOf(QStringLiteral("/subs-a"));
        // A second request for an item that already has languages is answered from them after
        // about a second, which the 900 ms bound allows for, and no new run is counted.
        QElapsedTimer clock;
        clock.start();
        t.addItem(a.get());
        QVERIFY(done.wait(Waits::ms(3000)));
        QVERIFY(clock.elapsed() >= 900);
        QCOMPARE(runsOf(QStringLiteral("/subs-a")), runs);
        QCOMPARE(names(*a), (QStringList{"en", "de-DE"}));

        // A failed listing leaves the list empty but is still answered.
        auto f = item(QStringLiteral("/fail"));
        t.addItem(f.get());
        // The third answer belongs to the failed listing: a failure still emits doFinished, with
        // an empty list.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 3, kWaitMs);
        QVERIFY(f->subLangs.isEmpty());
    }

    // Listings run while downloads do: they are started without a fork of
    // this process, which would cost every thread (the window's too) a fault
    // at its next write to each page.
    void listingLeavesOurMemoryAlone()
    {
        // Pages are written before the listing and written again after; a fork of this process
        // would have made most rewrites fault.
        PagesWritten memory;
        QVERIFY(memory.valid());
        SubtitleThread t;
        QSignalSpy done(&t, &SubtitleThread::doFinished);
        auto a = item(QStringLiteral("/subs-nofork"));
        t.addItem(a.get());
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, kWaitMs);
        QCOMPARE(runsOf(QStringLiteral("/subs-nofork")), 1);
        QCOMPARE(names(*a), (QStringList{"en", "de-DE"}));
        const long faults = memory.faultsOnRewrite();
        QVERIFY2(faults < long(PagesWritten::kPages / 2),
                 qPrintable(QStringLiteral("%1 faults writing %2 pages again").arg(faults).arg(PagesWritten::kPages)));
        QTRY_VERIFY_WITH_TIMEOUT(!t.isRunning(), kWaitMs);
    }

    // Ten videos, at most eight listings at a time, none stranded; a queued
    // video asked again moves to the front.
    void poolOfEight()
    {
        // The items outlive the thread, also when a check fails midway.
        std::vector<std::unique_ptr<Youtube_Structure::Item>> items;
        SubtitleThread t;
        QSignalSpy done(&t, &SubtitleThread::doFinished);
        for (int i = 0; i < 10; ++i) {
            items.push_back(item(QStringLiteral("/wait%1").arg(i)));
            t.addItem(items.back().get());
        }
        // Ten requests fill the eight slots and the last two wait in the order they were added.
        QTRY_COMPARE_WITH_TIMEOUT(t.runningCount(), 8, kWaitMs);
        QCOMPARE(t.queuedCount(), 2);
        QCOMPARE(t.queuedItems(), (QList<Youtube_Structure::Item*>{items[8].get(), items[9].get()}));
        t.addItem(items[9].get());            // queued: to the front
        t.addItem(items[0].get());            // running: nothing
        // Asking again for queued item 9 puts it before item 8; item 0 is already running and
        // stays out of the queue.
        QCOMPARE(t.queuedItems(), (QList<Youtube_Structure::Item*>{items[9].get(), items[8].get()}));
        // Each "/wait" run lasts over a second, so 200 ms later the count is still 8: no queued
        // video starts before a slot frees.
        QTRY_COMPARE_WITH_TIMEOUT(runsOf(QStringLiteral("/wait")), 8, kWaitMs);
        QTest::qWait(200);
        QCOMPARE(runsOf(QStringLiteral("/wait")), 8);
        // All ten answers, with the queued two started only as slots free.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 10, Waits::ms(15000));
        for (const auto& i : items)
            QCOMPARE(names(*i), QStringList{QStringLiteral("en")});
        QTRY_VERIFY_WITH_TIMEOUT(!t.isRunning(), kWaitMs);
    }

    // A new analysis stops the search: the process ends, the list stays as
    // it was and nobody hears of the video, even with its record freed.
    void stopDropsAnswers()
    {
        SubtitleThread t;
        QSignalSpy done(&t, &SubtitleThread::doFinished);
        auto a = item(QStringLiteral("/slow-a"));
        auto b = item(QStringLiteral("/subs-b"));
        t.addItem(a.get());
        QTRY_COMPARE_WITH_TIMEOUT(runsOf(QStringLiteral("/slow-a")), 1, kWaitMs);
        t.addItem(b.get());
        auto known = item(QStringLiteral("/known"));
        // Known languages mean this one is answered after a delay without a run, which the stop
        // must cancel too.
        known->subLangs.append(SubLang{QStringLiteral("en"), false});
        t.addItem(known.get());
        t.stop();
        // Freed after the stop: a late answer for a or known would touch a freed item.
        a.reset();                              // the old model is freed
        known.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!t.isRunning(), Waits::ms(5000));
        // Longer than the delay for known languages, so a dropped answer would have arrived by
        // now.
        QTest::qWait(1300);
        QCOMPARE(done.count(), 0);
        // b was taken but never answered; the stop still clears its flag.
        QVERIFY(!b->searchingSubtitles);

        // The thread takes new requests after a stop.
        t.addItem(b.get());
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, kWaitMs);
        QCOMPARE(names(*b), (QStringList{"en", "de-DE"}));
    }

    void destroyWhileListing()
    {
        auto a = item(QStringLiteral("/slow-d"));
        QElapsedTimer clock;
        {
            // Destroyed while the slow listing runs; the clock starts once the fake has recorded
            // the run.
            SubtitleThread t;
            t.addItem(a.get());
            QTRY_COMPARE_WITH_TIMEOUT(runsOf(QStringLiteral("/slow-d")), 1, kWaitMs);
            clock.start();
        }
        // The bound is far below the slow answer's delay, so destruction ends the process instead
        // of waiting for it.
        QVERIFY(clock.elapsed() < Waits::below(3000, 30000));
    }

    void realDownloader()
    {
        EngineTestEnv::useRealDownloader(m_f);
        LocalHttpServer server;
        QVERIFY(server.start(true));
        // Two track elements give the real downloader two subtitle languages to list; their order
        // is not relied on, hence the sort.
        server.addFile(QStringLiteral("/page.html"),
                       "<html><head><title>Subs</title></head><body><video controls><source src=\"v.mp4\" "
                       "type=\"video/mp4\"><track kind=\"subtitles\" srclang=\"en\" src=\"en.vtt\">"
                       "<track kind=\"subtitles\" srclang=\"fr\" src=\"fr.vtt\"></video></body></html>",
                       "text/html");
        SubtitleThread t;
        QSignalSpy done(&t, &SubtitleThread::doFinished);
        Youtube_Structure::Item i;
        i.url = server.url(QStringLiteral("/page.html")).toString();
        t.addItem(&i);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, Waits::ms(30000));
        QStringList n = names(i);
        n.sort();
        QCOMPARE(n, (QStringList{"en", "fr"}));
        // Later listings in this process go back to the scripted fake.
        QVERIFY(EngineTestEnv::installFake(m_f, script()));
    }
};

QTEST_GUILESS_MAIN(TstSubtitle)
#include "tst_subtitle.moc"

