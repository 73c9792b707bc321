// The analysis window drawn on a virtual X display.

#include "XvfbMain.h"
#include "ScriptedEngine.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbVideoListSubArea.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.h"
#include "ui_UrlAnalyserDialog.h"
#include "Waits.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QScreen>
#include <QtTest>

class TestUrlAnalyserScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void windowAtFactorOne()
    {
        // grabWindow with window id 0 reads an area of the screen itself, so the test insists on
        // the real xcb platform rather than an offscreen one.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The pixel sizes expected below hold only at interface factor 1.0.
        QCOMPARE(UIBaseData::instance()->scale(), 1.0f);
        UrlAnalyserDialog dialog;
        // Forces the start page, so that the picture and the Analyse button checked later are on
        // screen.
        dialog.form()->stackedWidget->setCurrentWidget(dialog.form()->page_preview);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(908, 610));
        QImage shot;
        int distinct = 0;
        // Being exposed does not mean the window has been painted. The grab is repeated until a
        // sample of every second pixel, in both directions, holds more than 20 distinct colours,
        // for up to 5000 ms. The comma operators grab, count and test in one condition. A window
        // still blank gives one colour and is grabbed again.
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = dialog.screen()
                        ->grabWindow(0, dialog.mapToGlobal(QPoint(0, 0)).x(), dialog.mapToGlobal(QPoint(0, 0)).y(),
                                     dialog.width(), dialog.height())
                        .toImage(),
             distinct = [&shot] {
                 // Masking with 0xFFFFFF drops the alpha byte, so one colour with different alpha
                 // values counts once.
                 QSet<QRgb> colours;
                 for (int y = 0; y < shot.height(); y += 2)
                     for (int x = 0; x < shot.width(); x += 2)
                         colours.insert(shot.pixel(x, y) & 0xFFFFFF);
                 return colours.size();
             }(),
             distinct > 20),
            Waits::ms(5000));
        // The image is kept for inspection after the run. It goes under TW_BINARY_DIR, or under
        // the temporary directory when that variable is unset.
        const QString dir = qEnvironmentVariable("TW_BINARY_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        shot.save(dir + QStringLiteral("/urlanalyser.png"));
        QCOMPARE(shot.size(), QSize(908, 610));
        // The start page's picture and the orange Analyse button are drawn.
        const QImage done(QStringLiteral(":/res/done_nor.png"));
        // The reference colour is the centre pixel of the resource picture, whatever that colour
        // is.
        const QRgb fill = done.pixel(done.width() / 2, done.height() / 2);
        int orange = 0;
        // Counts every pixel whose three channels each lie within 15 of the reference. With a
        // reference of (200,100,50), (210,95,60) counts and (220,100,50) does not.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb c = shot.pixel(x, y);
                orange += qAbs(qRed(c) - qRed(fill)) < 16 && qAbs(qGreen(c) - qGreen(fill)) < 16
                          && qAbs(qBlue(c) - qBlue(fill)) < 16;
            }
        // On failure the message carries the count that fell short.
        QVERIFY2(orange > 500, qPrintable(QString::number(orange)));
        dialog.close();
    }

    // The subtitle box shows at least two whole rows of language chips,
    // inside its frame and above the bottom button bar.
    void subtitleBoxShowsTwoRowsAtFactorOne()
    {
        // Empties the scripted engine, so the analysis sees only the list built here.
        ScriptedEngine::reset();
        Youtube_Structure::List l;
        l.title = QStringLiteral("A");
        l.analysed = true;
        Youtube_Structure::Item it;
        it.title = QStringLiteral("v0");
        it.url = QStringLiteral("https://www.youtube.com/watch?v=v0");
        it.analysed = true;
        it.downloadState = 3;
        Youtube_Structure::Media m;
        m.formatId = QStringLiteral("18");
        m.vcodec = QStringLiteral("avc1");
        m.acodec = QStringLiteral("mp4a");
        m.height = QStringLiteral("360");
        m.width = QStringLiteral("640");
        m.ext = m.targetExt = QStringLiteral("mp4");
        it.medias = {m};
        // Fourteen subtitle languages make the fourteen chips awaited below, enough to need more
        // than one row.
        for (const char* code : {"en", "de", "fr", "es", "it", "ja", "ko", "pt", "ru", "nl", "sv", "pl", "tr", "ar"})
            it.subLangs.append(SubLang{QString::fromLatin1(code), false});
        l.items.append(it);
        ScriptedEngine::model().append(std::move(l));
        // Disarmed, so the click below starts the analysis without an upgrade check.
        UrlAnalyserDialog::setUpgradeCheckArmed(false);
        UrlAnalyserDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.form()->lineEdit->setText(QStringLiteral("https://www.youtube.com/watch?v=v0"));
        QTest::mouseClick(dialog.form()->btnAnalyseOrStop, Qt::LeftButton);
        QCOMPARE(UIBaseData::instance()->scale(), 1.0f);
        QCOMPARE(dialog.form()->rightStackedWidget->currentIndex(), 1);
        auto* area = dialog.findChild<CYtbVideoListSubArea*>();
        QVERIFY(area);
        // Chips are created after the click returns, so the test waits for all 14.
        QTRY_COMPARE_WITH_TIMEOUT(area->chips().size(), 14, Waits::events());
        QWidget* viewport = area->findChild<QListWidget*>()->viewport();
        // Visible chips are grouped by their top y in viewport coordinates. Chips that share a y
        // form one row. QMap keeps the keys ascending, so its first two entries are the two
        // topmost rows.
        QMap<int, QList<CAreaItem*>> rows;
        QTRY_VERIFY_WITH_TIMEOUT(area->chips().first()->isVisible(), Waits::events());
        for (CAreaItem* chip : area->chips())
            if (chip->isVisible())
                rows[chip->mapTo(viewport, QPoint(0, 0)).y()].append(chip);
        QVERIFY2(rows.size() >= 2, qPrintable(QString::number(rows.size())));
        // Gives a widget's rectangle in dialog coordinates, so widgets with different parents can
        // be intersected.
        auto rectIn = [&dialog](QWidget* w) { return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()); };
        // The intersection of every ancestor that can clip a chip: the only part of the dialog
        // where a chip is really seen.
        const QRect shown = rectIn(viewport) & rectIn(area) & rectIn(dialog.form()->subArea) & rectIn(dialog.form()->UrlAnalyserMain);
        const QRect bar = rectIn(dialog.form()->bottom);
        const QImage shot = dialog.grab().toImage();
        int row = 0;
        // Only the first two rows are checked; later rows may lie below the scrolled view.
        for (auto it = rows.cbegin(); it != rows.cend() && row < 2; ++it, ++row) {
            for (CAreaItem* chip : it.value()) {
                const QRect r = rectIn(chip);
                const QString where = QStringLiteral("row %1 chip %2 at %3,%4 %5x%6, shown %7,%8 %9x%10")
                                          .arg(row).arg(chip->nameLabel()->text()).arg(r.x()).arg(r.y())
                                          .arg(r.width()).arg(r.height()).arg(shown.x()).arg(shown.y())
                                          .arg(shown.width()).arg(shown.height());
                QVERIFY2(shown.contains(r), qPrintable(where));
                QVERIFY2(!bar.intersects(r), qPrintable(where));
                // What the window paints there is the chip's tick box and name.
                const QImage own = chip->frame()->grab().toImage();
                const QPoint at = chip->frame()->mapTo(&dialog, QPoint(0, 0));
                int same = 0, total = 0;
                for (int y = 0; y < own.height(); ++y)
                    for (int x = 0; x < own.width(); ++x) {
                        const QRgb a = own.pixel(x, y), b = shot.pixel(at + QPoint(x, y));
                        // A pixel the chip leaves less than opaque takes the colour beneath it, so
                        // comparing it proves nothing.
                        if (qAlpha(a) < 255)
                            continue;   // shows what lies below the chip
                        ++total;
                        same += qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24
                                && qAbs(qBlue(a) - qBlue(b)) < 24;
                    }
                // At least nine in ten opaque pixels must match within 23 per channel: 900 of 1000
                // passes, 899 fails. total > 0 stops an empty frame from passing as 0 >= 0.
                QVERIFY2(total > 0 && same * 10 >= total * 9, qPrintable(where + QStringLiteral(": %1 of %2").arg(same).arg(total)));
            }
        }
        // Ends the analysis the click started, before the dialog goes.
        ScriptedEngine::finishAnalysis();
        dialog.close();
    }
};

TW_XVFB_TEST_MAIN(TestUrlAnalyserScreenshot)
#include "tst_urlanalyser_screenshot.moc"
