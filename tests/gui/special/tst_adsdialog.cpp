/*
 * Tests the ads dialog against a local HTTP server whose version file links to a description that
 * the version manager fetches and parses. Tests check the dialog's texts and its size at several
 * interface factors. They also cover how the picture label is sized beside a picture title, a
 * picture loaded from a path with quote, parenthesis and brace characters, and what each button
 * does. For buttons, the checks are the "less often" setting and the links passed to the platform
 * guard. Every test shares one main popup and a fixed screen whose DPI follows the factor. init
 * resets the factor, the picture, the kept description file and the setting before each test.
 */
#include "LocalHttpServer.h"
#include "PlatformGuard.h"

#include "function/VersionCheck/NetVersionMgr.h"
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/special/PopupForm/Unclassified/AdsDialog.h"
#include "platform/Online.h"
#include "shell/SettingsStore.h"
#include "ui_AdsDialog.h"
#include "Waits.h"

#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>
#include <functional>

namespace {

SettingsStore* settings() { return SettingsStore::instance(); }

// Wraps the ad in a root with a complete upgrade section and returns it as JSON bytes. An empty ad
// object still yields an "ads" key.
QByteArray adsDescription(const QJsonObject& ads)
{
    QJsonObject root;
    // A description is good only with its whole upgrade section.
    root["upgrade"] = QJsonObject{{"version", QJsonObject{{"old", QJsonArray{"o"}}, {"new", QJsonArray{"n"}}}},
                        {"description", QJsonObject{{"old", QJsonArray{"d"}}, {"new", QJsonArray{"e"}}}},
                        {"upgradelog", QJsonArray{"l"}},
                        {"upgradeurl", "https://up.example/normal"},
                        {"forcedurl", "https://up.example/forced"}};
    root["ads"] = ads;
    return QJsonDocument(root).toJson();
}

// Runs fn from inside the dialog's modal loop, since exec blocks the test. A 5 ms timer owned by
// the dialog waits until the dialog is both modal-running and visible. The timer is stopped and
// scheduled for deletion before fn, so fn runs once. If the dialog never runs modally, the timer
// polls until the dialog is destroyed.
void whenRunning(PopupBase* dialog, std::function<void()> fn)
{
    auto* poll = new QTimer(dialog);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, poll, fn] {
        if (dialog->isModalRunning() && dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            fn();
        }
    });
    poll->start();
}

}

class TestAdsDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    // Serves version.json and the description it points to; routes are rebuilt by freshManager.
    LocalHttpServer m_server;
    PopupBase* m_main = nullptr;
    qreal m_dpi = 96;

    // The picture the dialog shows, named update.png inside the settings folder.
    QString picturePath() const { return settings()->configDir() + "/update.png"; }

    void setFactor(float f)
    {
        // Keeps the provider's DPI in step with the scale, e.g. 1.5 gives 144.
        m_dpi = 96 * f;
        UIBaseData::instance()->setScale(f);
    }

    void writePicture(const QSize& size)
    {
        QImage img(size, QImage::Format_ARGB32);
        img.fill(QColor(0x21, 0xAA, 0xD4));
        QPainter p(&img);
        // The left half is drawn in a second colour, so the awkward-folder test can tell a drawn
        // picture from a plain fill.
        p.fillRect(0, 0, size.width() / 2, size.height(), QColor(0xFC, 0x67, 0x3A));
        p.end();
        QVERIFY(img.save(picturePath(), "PNG"));
    }

    // A fresh version manager, as at the start of a run; with served, a
    // check then fetches a description carrying that ad.
    void freshManager(const QJsonObject& served = QJsonObject())
    {
        m_server.clearRoutes();
        m_server.addFile("/version.json",
                         QJsonDocument(QJsonObject{{"version", "8.4.0.0"},
                                                   {"Date", "2026-2-1"},
                                                   {"forced", "8.0"},
                                                   {"en", m_server.url("/en.json").toString()}})
                             .toJson(),
                         "application/json");
        // The version file's "en" entry points at this route, so a check reaches the ad through
        // the version file.
        m_server.addFile("/en.json", adsDescription(served), "application/json");
        NetVersionMgr::Environment env;
        env.versionFileUrl = m_server.url("/version.json");
        // The environment is set before the instance is used, so this run's manager fetches from
        // the local server.
        NetVersionMgr::setInstanceEnvironmentForTesting(env);
        // With no ad, no check runs, and the manager keeps no fetched data for this run. Otherwise
        // the test waits for doNetVersionChecked and needs its first argument true.
        if (!served.isEmpty()) {
            QSignalSpy spy(NetVersionMgr::instance(), &NetVersionMgr::doNetVersionChecked);
            NetVersionMgr::instance()->checkVersion(true);
            QVERIFY(spy.wait(Waits::ms(10000)));
            QVERIFY(spy.at(0).at(0).toBool());
        }
    }

    static QJsonObject fullAd(const QString& tag)
    {
        // Every field carries the tag, and font sizes are given in px so scaling by the factor can
        // be seen in the text.
        return QJsonObject{{"pic_title", "<span style='font-size:20px'>Pic " + tag + "</span>"},
                           {"title", "<b style='font-size:16px'>Title " + tag + "</b>"},
                           {"details", QJsonArray{"<p style='font-size:14px'>one " + tag + "</p>", "<p>two</p>"}},
                           {"url", "https://shop.example/buy?x=a%2Fb"},
                           {"button", "Buy"},
                           {"label", "Less often"}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        settings()->setValue("base/customProfilePath", SettingsStore::toStoredPath(m_profile.path()));
        settings()->setValue("base/language", "en");
        QVERIFY(m_server.start(true));
        // The platform always reports online.
        Online::setStateOverride([] { return Online::State::Online; });
        PopupBase::setScreenMetricsProvider([this](QScreen*) {
            ScreenMetrics m;
            m.logicalDpi = m_dpi;
            m.geometry = m.available = QRect(0, 0, 3840, 2160);
            return m;
        });
        m_main = new PopupBase(nullptr);
        m_main->setBaseSize(1078, 710);
        m_main->init(m_main, m_main, 1.0f, true);
    }

    void cleanupTestCase() { delete m_main; }

    void init()
    {
        setFactor(1.0f);
        QFile::remove(picturePath());
        QFile::remove(m_profile.filePath("upd"));
        // The setting is stored as the string "false"; the button tests compare it as a string.
        settings()->setValue("base/lowChanceShowingAd", "false");
    }

    void recordOfThisRunsCheck()
    {
        freshManager(fullAd("now"));
        AdsDialog dialog(nullptr);
        Ui::AdsDialog* ui = dialog.form();
        QCOMPARE(ui->lab_title->text(), QStringLiteral("<b style='font-size:16px'>Title now</b>"));
        QCOMPARE(ui->picLab->text(), QStringLiteral("<span style='font-size:20px'>Pic now</span>"));
        // The details array is joined with no separator.
        QCOMPARE(ui->lab_promotion->text(), QStringLiteral("<p style='font-size:14px'>one now</p><p>two</p>"));
        // The button text is padded with three spaces on each side, and "Less often" shows because
        // a label is given. At factor 1 the dialog is 800x470.
        QCOMPARE(ui->btn_done->text(), QStringLiteral("   Buy   "));
        QCOMPARE(ui->btn_cancel->text(), QStringLiteral("Less often"));
        QVERIFY(!ui->btn_cancel->isHidden());
        QCOMPARE(dialog.size(), QSize(800, 470));
    }

    void recordKeptFromAnEarlierRun()
    {
        // The earlier run's good description lies in the profile folder.
        QFile kept(m_profile.filePath("upd"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        // The earlier run's good description is written as the profile's upd file, and the manager
        // is then left without data. The title must come from that file.
        kept.write(adsDescription(fullAd("before")));
        kept.close();
        freshManager();
        QVERIFY(!NetVersionMgr::instance()->isDataValid());
        AdsDialog dialog(nullptr);
        QCOMPARE(dialog.form()->lab_title->text(), QStringLiteral("<b style='font-size:16px'>Title before</b>"));
    }

    void noRecordAtAll()
    {
        freshManager();
        // The guard records links the dialog asks the platform to open, in guard.links.
        PlatformGuard guard;
        AdsDialog dialog(nullptr);
        Ui::AdsDialog* ui = dialog.form();
        QVERIFY(ui->lab_title->text().isEmpty());
        QVERIFY(ui->picLab->text().isEmpty());
        QVERIFY(ui->lab_promotion->text().isEmpty());
        QVERIFY(ui->btn_done->text().isEmpty());
        QVERIFY(ui->btn_cancel->isHidden());
        // No picture file: the program's icon.
        QCOMPARE(ui->label->styleSheet(), QStringLiteral("border-image: url(:/res/icon.png);"));
        // The action button still asks the opener, with an empty address.
        whenRunning(&dialog, [&] { QTest::mouseClick(ui->btn_done, Qt::LeftButton); });
        dialog.exec(true);
        QCOMPARE(guard.links.size(), 1);
        // The opened link carries fui=adui, and its jump value is the empty address passed through
        // appendLinkParams with "adui".
        QCOMPARE(QUrlQuery(guard.links.at(0)).queryItemValue("fui"), QStringLiteral("adui"));
        QCOMPARE(QUrlQuery(guard.links.at(0)).queryItemValue("jump", QUrl::FullyDecoded),
                 appendLinkParams(QString(), "adui"));
    }

    void textsFollowTheFactor()
    {
        freshManager(fullAd("now"));
        setFactor(1.5f);
        AdsDialog dialog(nullptr);
        dialog.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // At 1.5 every size grows by half: 800x470 becomes 1200x705, 20px becomes 30px and 14px
        // becomes 21px.
        QCOMPARE(dialog.size(), QSize(1200, 705));
        QVERIFY(dialog.form()->picLab->text().contains("font-size:30px"));
        QVERIFY(dialog.form()->lab_promotion->text().contains("font-size:21px"));
        QVERIFY(dialog.form()->widget_scroll->styleSheet().contains("width:011px"));
        // The link's own "%2F" is text, not a placeholder.
        dialog.close();
    }

    // The 1600x200 picture is scaled to a height of 76, so its width is 608. A picture title
    // narrows it further, and a 300-character title leaves no room, so the label is hidden.
    void pictureSizes_data()
    {
        QTest::addColumn<QString>("picTitle");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("maxWidth");
        QTest::newRow("no picture title") << QString() << true << 608;
        QTest::newRow("styled picture title") << "<span style='font-size:20px;color:#ff0000'>Big sale</span>" << true
                                              << 608;
        QTest::newRow("long plain title") << QString(20, QLatin1Char('W')) << true << 607;
        QTest::newRow("300-character title") << QString(300, QLatin1Char('W')) << false << 0;
    }
    void pictureSizes()
    {
        QFETCH(QString, picTitle);
        QFETCH(bool, shown);
        QFETCH(int, maxWidth);
        QJsonObject ad = fullAd("x");
        ad["pic_title"] = picTitle;
        freshManager(ad);
        writePicture(QSize(1600, 200));
        AdsDialog dialog(nullptr);
        QLabel* label = dialog.form()->label;
        QCOMPARE(!label->isHidden(), shown);
        if (!shown) {
            QVERIFY(label->width() >= 0);
            QVERIFY(!label->styleSheet().contains("update.png"));
            return;
        }
        int expected = 608;
        if (!picTitle.isEmpty()) {
            QFont font = dialog.form()->picLab->font();
            QVERIFY(font.bold());
            font.setPixelSize(26);
            font.setFamily(UIBaseData::instance()->fontFamily());
            // Narrowed by the shown words, not by their markup.
            const QString shownWords = picTitle.startsWith('<') ? QStringLiteral("Big sale") : picTitle;
            // The picture gets 800 minus the shown words' width in bold 26px, capped at 608. For
            // example, words 150px wide leave 650, so 608 holds. The maxWidth of 607 requires the
            // twenty W's to narrow the picture.
            const int room = 800 - QFontMetrics(font).horizontalAdvance(shownWords);
            expected = qMin(608, room);
            QVERIFY(expected > 0);
        }
        QVERIFY(expected <= maxWidth);
        // Both the base size and the current size must match the computed width and a height of
        // 76.
        QCOMPARE(label->baseSize(), QSize(expected, 76));
        QCOMPARE(label->size(), QSize(expected, 76));
        QVERIFY(label->styleSheet().contains("update.png"));
    }

    // The settings folder of this test holds "'", ")" and "}" (see main):
    // the picture still shows.
    void pictureFromAnAwkwardFolder()
    {
        QVERIFY(settings()->configDir().contains("'"));
        QVERIFY(settings()->configDir().contains(")"));
        freshManager(fullAd("x"));
        writePicture(QSize(760, 76));
        AdsDialog dialog(nullptr);
        QLabel* label = dialog.form()->label;
        // The path inside url() is quoted with double quotes, so the quote and parenthesis
        // characters in the folder name stay inside it.
        QVERIFY(label->styleSheet().startsWith("border-image: url(\""));
        dialog.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage grab = label->grab().toImage();
        QSet<QRgb> colours;
        // Every fourth pixel is sampled with alpha masked off. The left-half colour must appear
        // along with at least one other colour.
        for (int y = 0; y < grab.height(); y += 4)
            for (int x = 0; x < grab.width(); x += 4)
                colours << (grab.pixel(x, y) & 0xFFFFFF);
        QVERIFY2(colours.contains(qRgb(0xFC, 0x67, 0x3A) & 0xFFFFFF) && colours.size() > 1,
                 "the picture is not drawn");
        dialog.close();
    }

    // The action button opens a link and leaves the setting alone. "Less often" sets it to "true"
    // and keeps it "true" if already set. Close changes nothing.
    void buttons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("opens");
        QTest::newRow("action") << "btn_done" << "false" << "false" << true;
        QTest::newRow("less often") << "btn_cancel" << "false" << "true" << false;
        QTest::newRow("less often, already") << "btn_cancel" << "true" << "true" << false;
        QTest::newRow("close") << "btnclose" << "false" << "false" << false;
    }
    void buttons()
    {
        QFETCH(QString, button);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, opens);
        freshManager(fullAd("b"));
        settings()->setValue("base/lowChanceShowingAd", before);
        PlatformGuard guard;
        AdsDialog dialog(nullptr);
        bool escapeKept = false;
        whenRunning(&dialog, [&] {
            // Inside the modal run, Escape and a window close request come first; the dialog must
            // still be visible after both. Only then is the row's button clicked.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.windowHandle()->close();
            escapeKept = dialog.isVisible();
            QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        });
        dialog.exec(true);
        QVERIFY(escapeKept);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(settings()->value("base/lowChanceShowingAd"), after);
        QCOMPARE(guard.links.size(), opens ? 1 : 0);
        if (opens) {
            const QUrlQuery q(guard.links.at(0));
            QCOMPARE(q.queryItemValue("fui"), QStringLiteral("adui"));
            // After full decoding, the jump value still starts with the ad's URL, with its %2F
            // intact.
            QVERIFY(q.queryItemValue("jump", QUrl::FullyDecoded).startsWith("https://shop.example/buy?x=a%2Fb"));
        }
    }
};

int main(int argc, char** argv)
{
    // A home folder like o'brien's, with ")" and "}" as well: the settings
    // folder (and the picture's path) inherits them.
    const QByteArray data = qgetenv("HOME") + "/data o'brien (x)}";
    QDir().mkpath(QString::fromLocal8Bit(data));
    qputenv("XDG_DATA_HOME", data);
    QApplication app(argc, argv);
    TestAdsDialog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_adsdialog.moc"
