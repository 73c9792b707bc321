// The video tile with real mouse events and grabbed pixels.

#include "AvTestMedia.h"
#include "LocalHttpServer.h"
#include "RunEnd.h"
#include "ScriptedEngine.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbSecVideoLinkItem.h"
#include "shell/ImageDownloader.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QBuffer>
#include <QCursor>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Drives the video tile with real widgets on a shown host window. Each test builds a tile from a
// record through setData, sends enter, leave and mouse events to its body, and reads hoverState,
// the getIn signal, the cursor and grabbed pixels. The free helpers build the record, deliver an
// Enter event straight to the body, and compare colours channel by channel. init makes a fresh
// host for each test and clears ScriptedEngine's recorded calls, and cleanup deletes the host
// together with every tile parented to it. The thumbnail test pairs a local HTTP server with a
// semaphore so that the download answers only after the hover has begun.
YoutubeItem record(int index, bool analysed, int status, int check, const QString& thumb = QString())
{
    YoutubeItem r;
    r.index = index;
    r.title = QStringLiteral("Tile %1").arg(index);
    r.subTitle = QStringLiteral("Uploader");
    // Without a thumb, each index gets its own thumbnail address, so records with different
    // indexes never point at the same picture.
    r.thumbnail = thumb.isEmpty() ? QStringLiteral("http://127.0.0.1:9/missing%1.png").arg(index) : thumb;
    r.analysed = analysed;
    r.status = status;
    r.checkState = check;
    return r;
}

void enter(CYtbSecVideoLinkItem* tile)
{
    QEvent e(QEvent::Enter);
    // Sent synchronously with sendEvent, so hoverState can be read on the very next line without
    // running the event loop.
    QCoreApplication::sendEvent(tile->body(), &e);
}

bool near(QRgb c, QRgb ref, int tolerance = 12)
{
    // True when each of the three channels lies within tolerance of ref, and alpha is ignored; for
    // example, with tolerance 4, qRgb(60,66,64) is near qRgb(64,64,64) but qRgb(59,64,64) is not.
    return qAbs(qRed(c) - qRed(ref)) <= tolerance && qAbs(qGreen(c) - qGreen(ref)) <= tolerance
        && qAbs(qBlue(c) - qBlue(ref)) <= tolerance;
}

} // namespace

class TestSecVideoLinkItem : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Parent of every tile in the current test; deleting it in cleanup frees the tiles with it.
    QWidget* m_host = nullptr;

    CYtbSecVideoLinkItem* tile(const YoutubeItem& r, int x = 0)
    {
        // Parented to the host so the tile is drawn in an exposed window, and x places tiles side
        // by side.
        auto* t = new CYtbSecVideoLinkItem(m_host);
        t->move(x, 0);
        t->setData(r);
        t->show();
        return t;
    }

private slots:
    void initTestCase()
    {
        // The youtube path setting points at a temporary folder before Youtube::instance is first
        // created.
        SettingsStore::instance()->setValue(QStringLiteral("youtube/path"), m_dir.path());
        Youtube::instance();
    }

    void cleanupTestCase()
    {
        RunEnd::stopThumbnailWorker();
    }

    void init()
    {
        // Cleared before each test so calls() lists only what that test caused.
        ScriptedEngine::reset();
        m_host = new QWidget;
        m_host->resize(400, 200);
        m_host->show();
        // Grabs and clicks need the host's window to be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(m_host));
    }

    void cleanup()
    {
        delete m_host;
        m_host = nullptr;
    }

    void notAnalysed()
    {
        // Not analysed, with check state 2, yet the tick button stays hidden.
        CYtbSecVideoLinkItem* t = tile(record(0, false, 0, 2));
        QSignalSpy opened(t, &CYtbSecVideoLinkItem::getIn);
        QVERIFY(!t->checkButton()->isVisible());
        enter(t);
        // A not analysed tile and a failed tile both report 2 on enter.
        QCOMPARE(t->hoverState(), 2);
        const QImage overlay = t->overlay()->grab().toImage();
        // The dark "loading..." band along the bottom, white text in it.
        const int bandY = overlay.height() - 3;
        // The band is sampled three pixels above the bottom edge, near the left, and must match
        // within 4 per channel.
        QVERIFY(near(overlay.pixel(2, bandY), qRgb(64, 64, 64), 4));
        bool white = false;
        // Any pixel in the bottom 16 rows with a grey level above 200 counts as the white text.
        for (int x = 0; x < overlay.width(); ++x)
            for (int y = overlay.height() - 16; y < overlay.height(); ++y)
                white = white || qGray(overlay.pixel(x, y)) > 200;
        QVERIFY(white);
        QTest::mouseClick(t->body(), Qt::LeftButton, {}, QPoint(20, 20));
        // A click on a tile that is not ready emits no getIn.
        QCOMPARE(opened.size(), 0);
    }

    void failedItems_data()
    {
        QTest::addColumn<int>("status");
        // With analysed set, each of these statuses is checked here as a failed tile.
        for (int s : {3, 4, 5, 9})
            QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void failedItems()
    {
        QFETCH(int, status);
        CYtbSecVideoLinkItem* t = tile(record(0, true, status, 2));
        QSignalSpy opened(t, &CYtbSecVideoLinkItem::getIn);
        QVERIFY(!t->checkButton()->isVisible());
        enter(t);
        QCOMPARE(t->hoverState(), 2);
        const QImage overlay = t->overlay()->grab().toImage();
        // The red error sign in the middle, no band.
        const QRgb centre = overlay.pixel(overlay.width() / 2 + 8, overlay.height() / 2);
        QVERIFY2(qRed(centre) > 150 && qGreen(centre) < 120, qPrintable(QString::number(centre, 16)));
        // The grey band of the loading state must be absent.
        QVERIFY(!near(overlay.pixel(2, overlay.height() - 3), qRgb(64, 64, 64), 4));
        QTest::mouseClick(t->body(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(opened.size(), 0);
        // Ticked but failed: no frame.
        const QImage whole = t->grab().toImage();
        // Pixel (3,40) lies on the left edge, where a ready ticked tile draws its frame.
        QVERIFY(!near(whole.pixel(3, 40), qRgb(18, 169, 245)));
    }

    void readyTickedTileHasTheFrame()
    {
        // Analysed, status 0 and check state 2 make a ready, ticked tile.
        CYtbSecVideoLinkItem* t = tile(record(4, true, 0, 2));
        QVERIFY(t->checkButton()->isVisible());
        QVERIFY(t->checkButton()->isChecked());
        QImage whole = t->grab().toImage();
        QVERIFY(near(whole.pixel(3, 40), qRgb(18, 169, 245)));
        // The top edge is checked too, at (80,3).
        QVERIFY(near(whole.pixel(80, 3), qRgb(18, 169, 245)));
        // The same tile is fed again with check state 0 and repaints without the frame.
        t->setData(record(4, true, 0, 0));
        whole = t->grab().toImage();
        QVERIFY(!near(whole.pixel(3, 40), qRgb(18, 169, 245)));
        // The tick goes to the engine with the item's index.
        QTest::mouseClick(t->checkButton(), Qt::LeftButton);
        // Exactly one engine call is recorded; the tile was unticked by the setData above before
        // this click.
        QCOMPARE(ScriptedEngine::calls(), QStringList{"setChecked(1,4,1)"});
        // A click on the ready tile opens it; enter and leave set the looks.
        QSignalSpy opened(t, &CYtbSecVideoLinkItem::getIn);
        enter(t);
        // A ready tile reports 0 or 1 depending on whether its thumbnail is already cached, which
        // this test does not control.
        QVERIFY(t->hoverState() == 0 || t->hoverState() == 1);
        QCOMPARE(t->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(t->body(), Qt::LeftButton, {}, QPoint(40, 100));
        QCOMPARE(opened.size(), 1);
        // getIn carries the record's index, 4.
        QCOMPARE(opened.first().first().toInt(), 4);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(t->body(), &leave);
        // Leave sets hoverState 3 and restores the arrow cursor.
        QCOMPARE(t->hoverState(), 3);
        QCOMPARE(t->cursor().shape(), Qt::ArrowCursor);
    }

    void pressFlagIsShared()
    {
        CYtbSecVideoLinkItem* first = tile(record(0, true, 0, 2), 0);
        CYtbSecVideoLinkItem* second = tile(record(1, true, 0, 2), 200);
        QSignalSpy firstOpened(first, &CYtbSecVideoLinkItem::getIn);
        QSignalSpy secondOpened(second, &CYtbSecVideoLinkItem::getIn);
        QTest::mousePress(first->body(), Qt::LeftButton, {}, QPoint(30, 100));
        // Press on the first tile, release on the second: because the pressed flag is shared
        // between tiles, the release opens the tile it lands on and the pressing tile emits
        // nothing.
        QTest::mouseRelease(second->body(), Qt::LeftButton, {}, QPoint(30, 100));
        QCOMPARE(firstOpened.size(), 0);
        QCOMPARE(secondOpened.size(), 1);
        // The release cleared it: a lone release opens nothing.
        QTest::mouseRelease(second->body(), Qt::LeftButton, {}, QPoint(30, 100));
        QCOMPARE(secondOpened.size(), 1);
    }

    void thumbnailArrivingDuringAHover_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << "png";
        // The sites' usual thumbnail; Qt reads it through its image plug-in.
        QTest::newRow("webp") << "webp";
    }

    void thumbnailArrivingDuringAHover()
    {
        QFETCH(QString, format);
        LocalHttpServer server;
        QVERIFY(server.start(true));
        const QColor green(0, 200, 0);
        QByteArray body;
        if (format == QLatin1String("webp")) {
            body = AvTestMedia::webpPicture(320, 160, green);
        } else {
            QImage picture(320, 160, QImage::Format_RGB32);
            picture.fill(green);
            QBuffer buffer(&body);
            buffer.open(QIODevice::WriteOnly);
            // The PNG bytes are written into the in-memory body.
            picture.save(&buffer, "PNG");
        }
        // An empty body means the encoder failed, and the test stops here.
        QVERIFY(!body.isEmpty());
        const QString path = QStringLiteral("/thumb.") + format;
        // The answer waits until the tile is hovered: a local server is
        // otherwise quick enough to answer before the hover, and the picture
        // would not arrive during it.
        QSemaphore hovered;
        // Destroyed on every exit, including an early return from a failed check. It releases far
        // more permits than the handler can use, so a request still waiting in acquire gets
        // through, and then it stops the server. Because it is declared after server, it is
        // destroyed first, while the server still exists.
        struct Release
        {
            QSemaphore& s;
            LocalHttpServer& server;
            ~Release()
            {
                s.release(1000);
                server.stop();
            }
        } releaseOnAnyEnd{hovered, server};
        const QByteArray type = "image/" + format.toLatin1();
        // The handler blocks in acquire until the test releases a permit. body and type are copied
        // into it, while hovered is shared by reference.
        server.addHandler(path, [&hovered, body, type](const LocalHttpServer::Request&) {
            hovered.acquire();
            LocalHttpServer::Route answer;
            answer.body = body;
            answer.headers.append({QByteArrayLiteral("Content-Type"), type});
            return answer;
        });
        const QString url = server.url(path).toString();

        CYtbSecVideoLinkItem* t = tile(record(2, true, 0, 2, url));
        // The real pointer is moved onto the tile, matching the Enter event sent next.
        QCursor::setPos(t->mapToGlobal(QPoint(80, 40)));
        enter(t);
        // Nothing cached yet: state 0; asking queued the download.
        QCOMPARE(t->hoverState(), 0);
        // Lets the one waiting request answer, now that the hover has started.
        hovered.release();
        // Exactly one request for the path reaches the server.
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(path), 1, Waits::ms(20000));
        QTRY_VERIFY_WITH_TIMEOUT(!ImageDownloader::instance()->getImage(url).isNull(), Waits::ms(20000));
        // Feeding the same record again makes the tile look up the now cached picture, so
        // hoverState becomes 1.
        t->setData(record(2, true, 0, 2, url));
        QCOMPARE(t->hoverState(), 1);
        QVERIFY(t->hasCachedThumbnail());
        const QImage whole = t->grab().toImage();
        // The thumbnail under the dark overlay: dimmed green.
        const QRgb c = whole.pixel(15, 15);
        // At (15,15), green must exceed red by more than 20 even under the overlay.
        QVERIFY2(qGreen(c) > qRed(c) + 20, qPrintable(QString::number(c, 16)));
    }
};

QTEST_MAIN(TestSecVideoLinkItem)
#include "tst_secvideolinkitem.moc"
