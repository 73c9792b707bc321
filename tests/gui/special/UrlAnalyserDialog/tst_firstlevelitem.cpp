// The analysed list row: what each status shows, the downloaded-before flag, the tick and the looks.

#include "AvTestMedia.h"
#include "LocalHttpServer.h"
#include "RunEnd.h"
#include "ScriptedEngine.h"
#include "gui/common/CUxPhotoFrame.h"
#include "shell/ImageDownloader.h"
#include "gui/common/CUxCheckBox.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbFirstLevelItem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbLinkWords.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/SharedLoadingAnimation.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QBuffer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTranslator>
#include <QtTest>

namespace {

// status and history are raw numbers whose effect the status table spells out. A check of 2 shows
// ticked and 1 shows partly ticked. The thumbnail points at a local address that no test here
// serves.
YoutubeItem record(int index, bool analysed, int status, int history, int check = 2)
{
    YoutubeItem r;
    r.index = index;
    r.title = QStringLiteral("Title %1").arg(index);
    r.subTitle = QStringLiteral("Uploader");
    r.thumbnail = QStringLiteral("http://127.0.0.1:9/none.jpg");
    r.analysed = analysed;
    r.status = status;
    r.downloadState = history;
    r.checkState = check;
    return r;
}

// The label holds rich text; converting it through QTextDocument drops the markup, and only the
// first line is kept, so the title or marker is compared without what follows.
QString shownTitle(CYtbFirstLevelItem* row)
{
    QTextDocument doc;
    doc.setHtml(row->words()->label()->text());
    return doc.toPlainText().section(QLatin1Char('\n'), 0, 0);
}

} // namespace

class TestFirstLevelItem : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Created in init and deleted in cleanup, so each test starts with an empty list; rows are
    // created with the list as their parent.
    QUxListWidget* m_list = nullptr;

    // Level 1 by default; partlyTickedAndTicks adds a row at level 0.
    CYtbFirstLevelItem* addRow(const YoutubeItem& r, int level = 1)
    {
        auto* row = new CYtbFirstLevelItem(level, r, m_list);
        m_list->insertItem(row, false, -1);
        return row;
    }

private slots:
    void initTestCase()
    {
        // Set before Youtube::instance() is first called, so the instance starts with the
        // temporary folder.
        SettingsStore::instance()->setValue(QStringLiteral("youtube/path"), m_dir.path());
        Youtube::instance();
    }

    void cleanupTestCase()
    {
        RunEnd::stopThumbnailWorker();
    }

    void init()
    {
        // Clears the recorded engine calls, so partlyTickedAndTicks counts only its own click.
        ScriptedEngine::reset();
        m_list = new QUxListWidget;
        m_list->resize(330, 436);
        m_list->show();
    }

    void cleanup()
    {
        delete m_list;
        m_list = nullptr;
    }

    // Inputs: analysed, status, history. Expected: row enabled, tick enabled, loading label shown
    // in place of the tick, first line of text, flag shown. Unanalysed rows wait whatever their
    // status. Status 4 with history 3 is disabled with "[INVALID]"; with history 0 it stays
    // enabled, keeps its title and shows the flag.
    void statusTable_data()
    {
        QTest::addColumn<bool>("analysed");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("history");
        QTest::addColumn<bool>("rowEnabled");
        QTest::addColumn<bool>("tickEnabled");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");

        QTest::newRow("waiting, whatever its status") << false << 9 << 3 << true << true << true << "Title 0" << false;
        QTest::newRow("ready") << true << 0 << 3 << true << true << false << "Title 0" << false;
        QTest::newRow("list needs a login") << true << 2 << 3 << false << true << false << "[PRIVATE]" << false;
        QTest::newRow("removed") << true << 4 << 3 << false << false << false << "[INVALID]" << false;
        QTest::newRow("cancelled") << true << 5 << 3 << false << false << false << "[INVALID]" << false;
        QTest::newRow("failed") << true << 9 << 3 << false << false << false << "[INVALID]" << false;
        QTest::newRow("removed from a subscribed list") << true << 4 << 0 << true << false << false << "Title 0" << true;
        QTest::newRow("skipped") << true << 7 << 2 << true << false << false << "Title 0" << true;
        QTest::newRow("downloaded, file gone") << true << 0 << 1 << true << true << false << "Title 0" << true;
    }
    void statusTable()
    {
        QFETCH(bool, analysed);
        QFETCH(int, status);
        QFETCH(int, history);
        QFETCH(bool, rowEnabled);
        QFETCH(bool, tickEnabled);
        QFETCH(bool, waiting);
        QFETCH(QString, text);
        QFETCH(bool, flag);
        CYtbFirstLevelItem* row = addRow(record(0, analysed, status, history));
        QCOMPARE(row->isEnabled(), rowEnabled);
        // The tick's own state (a disabled row greys all its children).
        QCOMPARE(row->checkBox()->isEnabledTo(row), tickEnabled);
        QCOMPARE(row->loadingLabel()->isVisibleTo(row), waiting);
        QCOMPARE(row->checkBox()->isVisibleTo(row), !waiting);
        QCOMPARE(shownTitle(row), text);
        QCOMPARE(row->flag()->isVisibleTo(row), flag);
        // Disabled rows keep their grey title and their marker, also after a
        // resize (the list's scroll bar coming or going).
        row->resize(row->width() - 20, row->height());
        QCOMPARE(shownTitle(row), text);
        if (!rowEnabled)
            QVERIFY(row->words()->label()->text().contains(QStringLiteral("#80606060")));
        // Hover and selected looks leave a disabled row alone.
        const QString sheet = row->styleSheet();
        // On a disabled row, hover and selection must leave the style sheet unchanged and must not
        // make the text white (#ffffffff); enabled rows get url_xuanzhong.png.
        row->setHoverStyle();
        row->setSelectedStyle();
        if (!rowEnabled) {
            QCOMPARE(row->styleSheet(), sheet);
            QVERIFY(!row->words()->label()->text().contains(QStringLiteral("#ffffffff")));
        } else {
            QVERIFY(row->styleSheet().contains(QStringLiteral("url_xuanzhong.png")));
        }
    }

    // The markers are words of the interface, given in its language.
    void markersAreTranslated_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("list needs a login") << 2 << "[PRIVATE]";
        QTest::newRow("removed") << 4 << "[INVALID]";
    }
    void markersAreTranslated()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        // Wraps each source string of the CYtbFirstLevelItem context in tildes, e.g. "[INVALID]"
        // becomes "~[INVALID]~", and gives no translation for other contexts; isEmpty returns
        // false so the translator is consulted.
        struct Marking : QTranslator
        {
            bool isEmpty() const override { return false; }
            QString translate(const char* context, const char* source, const char*, int) const override
            {
                return qstrcmp(context, "CYtbFirstLevelItem") == 0 ? QStringLiteral("~%1~").arg(QLatin1String(source))
                                                                     : QString();
            }
        } marking;
        QCoreApplication::installTranslator(&marking);
        CYtbFirstLevelItem* row = addRow(record(0, true, status, 3));
        // The translator is removed right after the row is built, so the marker must already be
        // translated when the row is constructed.
        QCoreApplication::removeTranslator(&marking);
        QCOMPARE(shownTitle(row), QStringLiteral("~%1~").arg(text));
    }

    void partlyTickedAndTicks()
    {
        addRow(record(0, true, 0, 3));
        // A level 0 row with check state 1 shows partly ticked and takes index 1 from its record.
        CYtbFirstLevelItem* row = addRow(record(1, true, 0, 3, 1), 0);
        QCOMPARE(row->checkBox()->checkState(), Qt::PartiallyChecked);
        QVERIFY(row->checkStyleTemplate().contains(QStringLiteral("width: 0%1px;")));
        QCOMPARE(row->index(), 1);
        // A click at (5, 5) inside the box must send exactly one engine call, starting with
        // "setChecked(0,1,".
        QTest::mouseClick(row->checkBox(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(ScriptedEngine::calls().size(), 1);
        QVERIFY2(ScriptedEngine::calls().first().startsWith(QStringLiteral("setChecked(0,1,")),
                 qPrintable(ScriptedEngine::calls().first()));
    }

    void flagComesBack()
    {
        // History 2 shows the flag, 3 hides it and 0 shows it again with subscribe_new_flag.png,
        // so setData updates the flag in both directions.
        CYtbFirstLevelItem* row = addRow(record(0, true, 0, 2));
        QVERIFY(row->flag()->isVisibleTo(row));
        row->setData(record(0, true, 0, 3));
        QVERIFY(!row->flag()->isVisibleTo(row));
        row->setData(record(0, true, 0, 0));
        QVERIFY(row->flag()->isVisibleTo(row));
        QVERIFY(row->flag()->styleSheet().contains(QStringLiteral("subscribe_new_flag.png")));
    }

    void waitingRowsShareOneAnimation()
    {
        SharedLoadingAnimation* shared = SharedLoadingAnimation::instance();
        // Counts are measured against the starting value because the shared animation is a
        // singleton that outlives each test.
        const int before = shared->attachedCount();
        QList<CYtbFirstLevelItem*> rows;
        for (int i = 0; i < 3; ++i)
            rows << addRow(record(i, false, 0, 3));
        QCOMPARE(shared->attachedCount(), before + 3);
        QVERIFY(shared->isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!rows.first()->loadingLabel()->pixmap(Qt::ReturnByValue).isNull(), Waits::events());
        // Analysing one row detaches it from the animation and swaps its loading label back for
        // the tick.
        rows.at(0)->setData(record(0, true, 0, 3));
        QCOMPARE(shared->attachedCount(), before + 2);
        QVERIFY(!rows.at(0)->loadingLabel()->isVisibleTo(rows.at(0)));
        QVERIFY(rows.at(0)->checkBox()->isVisibleTo(rows.at(0)));
        m_list->clear();
        // Clearing the list detaches the remaining rows, possibly later, so the count is polled.
        QTRY_COMPARE_WITH_TIMEOUT(shared->attachedCount(), before, Waits::events());
    }

    void servedThumbnailReplacesThePlaceholder_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << "png";
        // The sites' usual thumbnail; Qt reads it through its image plug-in.
        QTest::newRow("webp") << "webp";
    }

    void servedThumbnailReplacesThePlaceholder()
    {
        QFETCH(QString, format);
        LocalHttpServer server;
        // The picture is served from a local server so the request count can be checked.
        QVERIFY(server.start(true));
        const QColor blue(0, 0, 220);
        QByteArray body;
        if (format == QLatin1String("webp")) {
            body = AvTestMedia::webpPicture(320, 180, blue);
        } else {
            QImage picture(320, 180, QImage::Format_RGB32);
            picture.fill(blue);
            QBuffer buffer(&body);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
        }
        QVERIFY(!body.isEmpty());
        const QString path = QStringLiteral("/row.") + format;
        server.addFile(path, body, "image/" + format.toLatin1());
        YoutubeItem r = record(0, true, 0, 3);
        r.thumbnail = server.url(path).toString();
        CYtbFirstLevelItem* row = addRow(r);
        const QImage before = row->photo()->grab().toImage();
        const QRgb placeholder = before.pixel(before.width() / 2, before.height() / 2);
        // The placeholder must not already look like the blue picture, or the colour checks below
        // would pass without a download.
        QVERIFY2(!(qBlue(placeholder) > 150 && qRed(placeholder) < 60), "the placeholder is the picture's colour");
        // Not cached yet: the placeholder, and the address is queued.
        QVERIFY(row->photo()->pictureLabel()->pixmap(Qt::ReturnByValue).isNull()
                || !row->photo()->pictureLabel()->isVisible());
        // The first request may take a while, hence the 20000 ms waits for the request and for
        // ImageDownloader's cache.
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(path), 1, Waits::ms(20000));
        QTRY_VERIFY_WITH_TIMEOUT(!ImageDownloader::instance()->getImage(r.thumbnail).isNull(), Waits::ms(20000));
        // setData after the picture is cached shows it at once; the request count staying at 1
        // shows that the cache served it without a second fetch.
        row->setData(r);
        const QPixmap shown = row->photo()->pictureLabel()->pixmap(Qt::ReturnByValue);
        QVERIFY(!shown.isNull());
        const QRgb c = shown.toImage().pixel(shown.width() / 2, shown.height() / 2);
        // Tolerant thresholds (blue above 150, red below 60) allow for scaling and compression
        // losses in the middle pixel.
        QVERIFY(qBlue(c) > 150 && qRed(c) < 60);
        // What the row paints is the picture.
        const QImage painted = row->photo()->grab().toImage();
        const QRgb p = painted.pixel(painted.width() / 2, painted.height() / 2);
        QVERIFY2(qBlue(p) > 150 && qRed(p) < 60 && qGreen(p) < 60, qPrintable(QString::number(p, 16)));
        QCOMPARE(server.requestCount(path), 1);
    }

    // An image given in the record is kept as it is by the row, and an analysed record reports
    // isAnalysed.
    void imageGoesToThePhoto()
    {
        YoutubeItem r = record(0, true, 0, 3);
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        r.image = img;
        CYtbFirstLevelItem* row = addRow(r);
        QCOMPARE(row->item().image, img);
        QVERIFY(row->isAnalysed());
    }
};

QTEST_MAIN(TestFirstLevelItem)
#include "tst_firstlevelitem.moc"
