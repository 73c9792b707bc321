// The whole program (its own main with the driver linked in) closed with the
// window's close button and "Yes" at a random moment while "Download all"
// runs thirty stored downloads: Debian's yt-dlp fetching a short clip this
// test makes and serves on 127.0.0.1. Whatever finished just before or just
// after the answer, every download that did not finish must still be listed
// in "downloading.json" for the next start. Right after the "Yes" click the
// interface thread is kept busy, as on a loaded machine, until a download
// reports its end (at most a few seconds): a finish then reaches the window
// only after the quit has taken the last list. No download may be both
// listed and in the download folder, and a start after the round finishes
// the listed ones into their own names, never a second copy beside one.
// Every round must reach the question while downloads run; one whose
// downloads all ended before the close is drawn again.
//
// The rounds are drawn from a seed, logged at the start; TW_CLOSE_SEED
// replays one, TW_CLOSE_ROUNDS sets how many rounds run.

#include "DriverProgram.h"
#include "ProgramHome.h"
#include "RealToolsSite.h"
#include "StoredDownloads.h"
#include "XvfbMain.h"

#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kEntries = 30;
constexpr int kDefaultRounds = 30;
// The close comes within the batch's first waves (five downloads at a time),
// "Yes" up to kMaxAnswerDelayMs after the question, and the interface thread
// stays busy after it until a download ends, kBusyAfterYesMs at most.
constexpr int kMaxCloseDelayMs = 3000;
constexpr int kMaxAnswerDelayMs = 400;
constexpr int kBusyAfterYesMs = 4000;
// Draws of a round that never reached the question, before it fails.
constexpr int kMaxRedraws = 3;
// The start after a round fetches the listed downloads that had begun.
const int kRestartMs = Waits::ms(60000);

QString title(int i)
{
    return QStringLiteral("Clip %1").arg(i, 2, 10, QLatin1Char('0'));
}

// One fresh home with the stored list of unfinished downloads.
class Home : public ProgramHome
{
public:
    Home() : ProgramHome("closedl") {}

    // Every file in the output folder (temp folders aside).
    QStringList outputFiles() const { return QDir(output()).entryList(QDir::Files, QDir::Name); }

    // The downloads whose file is in the output folder (temp folders aside).
    QStringList finishedTitles() const
    {
        QStringList titles;
        for (const QFileInfo& f : QDir(output()).entryInfoList(QDir::Files))
            for (int i = 0; i < kEntries; ++i)
                if (f.completeBaseName() == title(i))
                    titles << title(i);
        return titles;
    }
};

} // namespace

class TstCloseDuringDownloadsE2E : public QObject
{
    Q_OBJECT
private:
    RealToolsSite m_site;

private slots:
    void initTestCase()
    {
        TW_OPEN_REAL_TOOLS_SITE(m_site);
        LocalHttpServer::Route r;
        r.body = m_site.clip;
        r.acceptRanges = true;
        r.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        for (int i = 0; i < kEntries; ++i)
            m_site.server.addRoute(QStringLiteral("/clip/v%1.mp4").arg(i), r);
    }

    void cleanupTestCase() { m_site.server.stop(); }

    void closeAndYesKeepsTheUnfinished()
    {
        const StoredDownloads::Rounds rounds = StoredDownloads::rounds("TW_CLOSE", kDefaultRounds);
        QRandomGenerator random(rounds.seed);

        QStringList losses;
        QStringList twice;
        int asked = 0, redraws = 0;
        QElapsedTimer all;
        all.start();
        for (int round = 0; round < rounds.count; ++round) {
            const int closeDelay = int(random.bounded(kMaxCloseDelayMs));
            const int answerDelay = int(random.bounded(kMaxAnswerDelayMs));
            const QByteArray where = "round " + QByteArray::number(round) + ": close "
                                     + QByteArray::number(closeDelay) + " ms after the first request, Yes "
                                     + QByteArray::number(answerDelay) + " ms after the question";
            Home home;
            QVERIFY(home.isValid());
            QJsonArray entries;
            for (int i = 0; i < kEntries; ++i)
                entries.append(StoredDownloads::entry(title(i),
                                                      m_site.server.url(QStringLiteral("/clip/v%1.mp4").arg(i)).toString()));
            QVERIFY(StoredDownloads::write(home.listPath(), entries));

            DriverProgram p(home.environment(m_site.server.baseUrl()));
            QVERIFY2(p.start(), where.constData());
            QVERIFY2(p.waitFor(QStringLiteral("prop btn_dowloadAll enabled"), QStringLiteral("prop true")),
                     where.constData());
            QVERIFY2(p.ask(QStringLiteral("rows")).count(QLatin1Char(';')) == kEntries - 1, where.constData());
            const int requestsBefore = m_site.server.requestCount();
            QCOMPARE(p.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
            QVERIFY2(QTest::qWaitFor([&] { return m_site.server.requestCount() > requestsBefore; }, DriverProgram::kWaitMs),
                     where.constData());
            // The random moment is what this test is about, not a wait for a
            // condition.
            QTest::qWait(closeDelay);
            QCOMPARE(p.ask(QStringLiteral("mouse btn_close")), QStringLiteral("ok"));
            // The question comes while a download runs; once all are done
            // the window closes without one.
            QString dialog;
            QVERIFY2(QTest::qWaitFor([&] {
                         dialog = p.ask(QStringLiteral("dialog"));
                         return dialog.startsWith(QLatin1String("dialog MsgDialog|")) || !p.running();
                     }, DriverProgram::kWaitMs),
                     (where + ": " + dialog.toUtf8()).constData());
            const bool reached = p.running();
            if (reached) {
                ++asked;
                QTest::qWait(answerDelay);
                QCOMPARE(p.ask(QStringLiteral("mousehold btn_0 %1").arg(kBusyAfterYesMs)), QStringLiteral("ok"));
            }
            QVERIFY2(p.ended(), (where + ": the program did not end").constData());
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                     (where + ": exit code " + QByteArray::number(p.exitCode())).constData());
            QVERIFY2(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); },
                                     DriverProgram::kWaitMs),
                     (where + ": left running").constData());
            if (!reached) {
                // All thirty ended before the close: this round never came
                // near the quit's race. A machine where that keeps happening
                // tests nothing, and says so.
                QVERIFY2(++redraws <= kMaxRedraws,
                         (where + ": the downloads ended before the close, round after round").constData());
                qInfo("%s: every download ended before the close; drawn again", where.constData());
                --round;
                continue;
            }

            const QStringList listed = StoredDownloads::titles(home.listPath());
            const QStringList finished = home.finishedTitles();
            QStringList lost, both;
            for (int i = 0; i < kEntries; ++i) {
                if (!listed.contains(title(i)) && !finished.contains(title(i)))
                    lost << title(i);
                if (listed.contains(title(i)) && finished.contains(title(i)))
                    both << title(i);
            }
            qInfo("%s: %d finished, %d listed, %d lost, %d both", where.constData(), int(finished.size()),
                  int(listed.size()), int(lost.size()), int(both.size()));
            if (!lost.isEmpty())
                losses << QString::fromUtf8(where) + QStringLiteral(": lost ") + lost.join(QStringLiteral(", "));
            if (!both.isEmpty())
                twice << QString::fromUtf8(where) + QStringLiteral(": listed and finished ")
                             + both.join(QStringLiteral(", "));

            // The next start fetches what is listed; each download then has
            // its one file, under its own name. Only a download that had
            // begun (a temp folder) or has its file already can end beside a
            // file of its own: the list is cut to those, so the start stays
            // short.
            QJsonArray begun;
            QStringList begunTitles;
            for (const QJsonValue& v : StoredDownloads::entries(home.listPath())) {
                if (v.toObject().value(QStringLiteral("tempFilePath")).toString().isEmpty()
                    && !finished.contains(v.toObject().value(QStringLiteral("title")).toString()))
                    continue;
                begun.append(v);
                begunTitles << v.toObject().value(QStringLiteral("title")).toString();
            }
            QVERIFY(StoredDownloads::write(home.listPath(), begun));
            if (!begun.isEmpty()) {
                DriverProgram again(home.environment(m_site.server.baseUrl()));
                QVERIFY2(again.start(), where.constData());
                QVERIFY2(again.waitFor(QStringLiteral("prop btn_dowloadAll enabled"), QStringLiteral("prop true")),
                         where.constData());
                QCOMPARE(again.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
                const auto allDone = [&] { return StoredDownloads::titles(home.listPath()).isEmpty(); };
                QVERIFY2(QTest::qWaitFor(allDone, kRestartMs),
                         (where + ": the start after it did not finish "
                          + StoredDownloads::titles(home.listPath()).join(QStringLiteral(", ")).toUtf8())
                             .constData());
                QCOMPARE(again.ask(QStringLiteral("mouse btn_close")), QStringLiteral("ok"));
                QVERIFY2(again.ended(), (where + ": the start after it did not end").constData());
            }
            QStringList expected;
            for (int i = 0; i < kEntries; ++i)
                if (finished.contains(title(i)) || begunTitles.contains(title(i)))
                    expected << title(i) + QStringLiteral(".mp4");
            const QStringList files = home.outputFiles();
            if (files != expected)
                twice << QString::fromUtf8(where) + QStringLiteral(": after the next start the folder holds ")
                             + files.join(QStringLiteral(", "));
        }
        qInfo("%d rounds in %lld s, %d of them asked (%d drawn again); %d lost unfinished downloads, %d kept twice",
              rounds.count, all.elapsed() / 1000, asked, redraws, int(losses.size()), int(twice.size()));
        QVERIFY2(losses.isEmpty(), qPrintable(losses.join(QLatin1Char('\n'))));
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char('\n'))));
    }
};

TW_XVFB_TEST_MAIN(TstCloseDuringDownloadsE2E)
#include "tst_closeduringdownloads_e2e.moc"
