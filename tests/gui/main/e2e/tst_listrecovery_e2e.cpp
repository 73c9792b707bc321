// What a start does with the list of unfinished downloads as a fault left
// it, tried as a new user would: the whole program (its own main with the
// driver linked in), the real yt-dlp and ffmpeg, pages this test serves on
// 127.0.0.1.
//
// - Ten rows, five of them with parts kept (five download at a time), the
//   program closed with "Yes", then the list cut in half (a crash of the
//   machine while it was written): the rows of its whole lines come back
//   with their temp folders and bytes, and the window says how many and
//   where the list as it was is kept, answered by its button.
// - A list set aside at an earlier start that names a kept file, with
//   "downloading.json" removed, or left empty: the kept file is still there
//   after a start and a pick.
// - downloading-entries/ read-only (a disk that turned read-only), then a
//   pick of five more: the window says so once, and every row is back at
//   the next start.

#include "DriverProgram.h"
#include "ProgramHome.h"
#include "RealToolsSite.h"
#include "SmallDisk.h"
#include "StoredDownloads.h"
#include "XvfbReenter.h"

#include "Waits.h"

#include <QApplication>
#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QtTest>

#include <memory>

namespace {

const int kWaitMs = DriverProgram::kWaitMs;
// A video takes this long at least while the site is slow, so that the
// close comes while each is under way.
constexpr int kSlowVideoSeconds = 40;

bool g_privateMounts = false;

enum class Fault { ListCut, SetAsideListAbsent, SetAsideListEmpty, EntriesReadOnly };

// What a listed row's temp folder holds of its video.
qint64 keptBytes(const QJsonObject& row)
{
    const QString folder = row.value(QStringLiteral("tempFilePath")).toString();
    return folder.isEmpty() ? -1 : QFileInfo(QDir(folder).filePath(QStringLiteral("temp.mp4"))).size();
}

// The files of a folder with what each holds.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files)) {
        QFile f(fi.absoluteFilePath());
        files.insert(fi.fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return files;
}

} // namespace

class TstListRecoveryE2E : public QObject
{
    Q_OBJECT
private:
    RealToolsSite m_site;
    int m_page = 0;

    // A page of count videos, each served slowly while slow holds; its
    // address.
    QString servePage(int count, const std::shared_ptr<QAtomicInt>& slow)
    {
        const QString folder = QStringLiteral("/page%1").arg(++m_page);
        m_site.addClipsPage(folder, count, QStringLiteral("Clips %1").arg(m_page), slow, kSlowVideoSeconds);
        return m_site.url(folder + QStringLiteral("/page.html"));
    }

    // A page of count videos taken onto the download page, which then shows
    // rows rows. The caller asks currentTestFailed.
    void pick(DriverProgram& p, int count, int rows)
    {
        p.addThroughUrlWindow(servePage(count, std::make_shared<QAtomicInt>(0)));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(p.rows().size(), rows, kWaitMs);
    }

    // The start's message, awaited, checked to hold each of told, and
    // answered by its button.
    static void answerTheMessage(DriverProgram& p, const QStringList& told)
    {
        const QString dialog = p.waitForDialog(QStringLiteral("MsgDialog"));
        for (const QString& words : told)
            QVERIFY2(dialog.contains(words), qPrintable(dialog));
        QCOMPARE(p.ask(QStringLiteral("mouse btn_close")), QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(p.ask(QStringLiteral("dialog")), QStringLiteral("dialog none"), kWaitMs);
    }

private slots:
    void initTestCase() { TW_OPEN_REAL_TOOLS_SITE(m_site); }

    void cleanupTestCase() { m_site.server.stop(); }

    void aFaultyListOnTheDisk_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("ten rows with parts kept, the list cut in half") << int(Fault::ListCut);
        QTest::newRow("a set-aside list, downloading.json absent") << int(Fault::SetAsideListAbsent);
        QTest::newRow("a set-aside list, downloading.json empty") << int(Fault::SetAsideListEmpty);
        QTest::newRow("downloading-entries/ read-only, then a pick of five more") << int(Fault::EntriesReadOnly);
    }

    void aFaultyListOnTheDisk()
    {
        QFETCH(int, fault);
        if (Fault(fault) == Fault::EntriesReadOnly && !g_privateMounts)
            QSKIP(SmallDisk::refusal().constData());
        const bool cut = Fault(fault) == Fault::ListCut;
        const int first = cut ? 10 : 3;
        ProgramHome home("listrecovery");
        QVERIFY(home.isValid());
        {
            DriverProgram p(home.environment(m_site.server.baseUrl()));
            QVERIFY(p.start());
            if (!cut) {
                pick(p, first, first);
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(p.endGently());
            } else {
                p.addThroughUrlWindow(servePage(first, std::make_shared<QAtomicInt>(1)));
                if (QTest::currentTestFailed())
                    return;
                QTRY_COMPARE_WITH_TIMEOUT(p.rows().size(), first, kWaitMs);
                QCOMPARE(p.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
                // Five at a time: each of them has parts kept, as the list says.
                const auto fiveCame = [&] {
                    int came = 0;
                    for (const QJsonValue& v : StoredDownloads::entries(home.listPath()))
                        came += keptBytes(v.toObject()) >= 2000 ? 1 : 0;
                    return came == 5;
                };
                QVERIFY(QTest::qWaitFor(fiveCame, kWaitMs));
                p.closeAndYes();
                if (QTest::currentTestFailed())
                    return;
            }
        }
        QCOMPARE(StoredDownloads::entries(home.listPath()).size(), first);
        const QMap<QString, QByteArray> kept = filesIn(home.keptFolder());
        QVERIFY(!kept.isEmpty());
        QFile list(home.listPath());
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QByteArray whole = list.readAll();
        list.close();

        switch (Fault(fault)) {
        case Fault::ListCut: {
            const QByteArray half = whole.left(whole.size() / 2);
            QVERIFY(list.resize(half.size()));
            // The rows whose lines the cut left whole, and their bytes.
            QStringList back;
            QMap<QString, qint64> bytes;
            for (const QByteArray& line : half.split('\n')) {
                const QByteArray text = line.trimmed().endsWith(',') ? line.trimmed().chopped(1) : line.trimmed();
                const QJsonObject row = QJsonDocument::fromJson(text).object();
                if (!row.contains(QStringLiteral("title")))
                    continue;
                back << row.value(QStringLiteral("title")).toString();
                bytes.insert(back.last(), keptBytes(row));
            }
            QVERIFY2(back.size() > 1 && back.size() < first, qPrintable(back.join(", ")));
            int withParts = 0;
            for (const qint64 b : qAsConst(bytes))
                withParts += b >= 2000 ? 1 : 0;
            QVERIFY2(withParts > 0, "no row of a whole line has parts kept");
            {
                DriverProgram p(home.environment(m_site.server.baseUrl()));
                QVERIFY(p.start());
                const QStringList asides = QDir(home.engineFolder())
                                               .entryList({QStringLiteral("downloading.json.unreadable-*")}, QDir::Files);
                QCOMPARE(asides.size(), 1);
                answerTheMessage(p, {QStringLiteral("could not be read whole"),
                                     QStringLiteral("Downloads that came back from it: %1.").arg(back.size()),
                                     QDir(home.engineFolder()).filePath(asides.first())});
                if (QTest::currentTestFailed())
                    return;
                QTRY_COMPARE_WITH_TIMEOUT(DriverProgram::titlesOf(p.rows()), back, kWaitMs);
                QVERIFY(p.endGently());
                QFile aside(QDir(home.engineFolder()).filePath(asides.first()));
                QVERIFY(aside.open(QIODevice::ReadOnly));
                QCOMPARE(aside.readAll(), half);
            }
            // Listed again whole, each with the bytes it had.
            QStringList listed;
            for (const QJsonValue& v : StoredDownloads::entries(home.listPath())) {
                const QJsonObject row = v.toObject();
                listed << row.value(QStringLiteral("title")).toString();
                QCOMPARE(keptBytes(row), bytes.value(listed.last()));
            }
            QCOMPARE(listed, back);
            for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                QVERIFY2(filesIn(home.keptFolder()).value(it.key()) == it.value(), qPrintable(it.key()));
            break;
        }
        case Fault::SetAsideListAbsent:
        case Fault::SetAsideListEmpty: {
            // Set aside at an earlier start, then removed or emptied.
            QVERIFY(QFile::rename(home.listPath(), home.listPath() + QStringLiteral(".unreadable-20000101-000000-000")));
            if (Fault(fault) == Fault::SetAsideListEmpty) {
                QVERIFY(list.open(QIODevice::WriteOnly));
                list.close();
            }
            {
                DriverProgram p(home.environment(m_site.server.baseUrl()));
                QVERIFY(p.start());
                QVERIFY(p.rows().isEmpty());
                pick(p, 1, 1);
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(p.endGently());
            }
            QCOMPARE(StoredDownloads::entries(home.listPath()).size(), 1);
            const QMap<QString, QByteArray> now = filesIn(home.keptFolder());
            for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                QVERIFY2(now.value(it.key()) == it.value(), qPrintable(it.key()));
            break;
        }
        case Fault::EntriesReadOnly: {
            QVERIFY(SmallDisk::readOnly(home.keptFolder()));
            auto writable = qScopeGuard([&home] { SmallDisk::unmount(home.keptFolder()); });
            QStringList titles;
            {
                DriverProgram p(home.environment(m_site.server.baseUrl()));
                QVERIFY(p.start());
                QTRY_COMPARE_WITH_TIMEOUT(p.rows().size(), first, kWaitMs);
                p.addThroughUrlWindow(servePage(5, std::make_shared<QAtomicInt>(0)));
                if (QTest::currentTestFailed())
                    return;
                answerTheMessage(p, {QStringLiteral("Could not save the details of new downloads in %1")
                                         .arg(home.keptFolder())});
                if (QTest::currentTestFailed())
                    return;
                QTRY_COMPARE_WITH_TIMEOUT(p.rows().size(), first + 5, kWaitMs);
                titles = DriverProgram::titlesOf(p.rows());
                QVERIFY(p.endGently());
            }
            QCOMPARE(filesIn(home.keptFolder()), kept);
            writable.dismiss();
            SmallDisk::unmount(home.keptFolder());
            // Every row back at the next start, in its order.
            DriverProgram p(home.environment(m_site.server.baseUrl()));
            QVERIFY(p.start());
            QTRY_COMPARE_WITH_TIMEOUT(DriverProgram::titlesOf(p.rows()), titles, kWaitMs);
            QVERIFY(p.endGently());
            break;
        }
        }
    }
};

int main(int argc, char** argv)
{
    XvfbMain::reenterUnderXvfb(argc, argv);
    // Before any thread: a folder of the program's made read-only in a
    // mount namespace of the test's own, which the program started inherits.
    g_privateMounts = SmallDisk::privateMounts();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstListRecoveryE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_listrecovery_e2e.moc"
