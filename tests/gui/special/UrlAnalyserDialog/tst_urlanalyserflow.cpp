// An analysis in the URL window against the scripted engine: the engine's
// answers, the questions they raise, the retries and the login, the search
// request, Stop, the upgrade check and the end.

#include "DialogAnswerer.h"
#include "PlatformGuard.h"
#include "RunEnd.h"
#include "ScriptedEngine.h"
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/accounts/CUxDlLog.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbFirstLevelItem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.h"
#include "platform/TaskbarProgress.h"
#include "shell/SettingsStore.h"
#include "ui_UrlAnalyserDialog.h"
#include "Waits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace Youtube_Structure;

namespace {

// The test cases treat the YouTube address as the site with a stored account and kOtherUrl as an
// unknown site.
const QString kYoutubeUrl = QStringLiteral("https://www.youtube.com/watch?v=abc");
const QString kOtherUrl = QStringLiteral("http://127.0.0.1:9/page.html");

// The live list owned by the Youtube singleton. Returning it by reference lets account changes act
// on the real sets.
QList<SiteAccount*>& sites()
{
    return *Youtube::instance()->siteAccounts();
}

SiteAccount* site(const QString& host)
{
    for (SiteAccount* s : sites())
        if (s->website() == host)
            return s;
    return nullptr;
}

// Removes every account of every site. It then puts YouTube back in front if a case moved another
// site ahead of it, as loginRetriesAtOnce does with moveSiteAccountToFront(1).
void resetStore()
{
    for (SiteAccount* s : sites())
        for (const QString& name : s->accountNames())
            s->removeAccount(name);
    if (sites().first()->website() != QLatin1String("www.youtube.com"))
        Youtube::instance()->moveSiteAccountToFront(1);
}

// One list of n items, each with status and history mark as given.
void fillModel(int n, int status = YtbNoError, int state = 3)
{
    // Items get addresses by index: n = 2 gives v=0 and v=1. The engine hands this list back as
    // the analysis result.
    List list;
    list.title = QStringLiteral("L");
    list.analysed = true;
    for (int i = 0; i < n; ++i) {
        Item item;
        item.title = QStringLiteral("Item %1").arg(i);
        item.url = QStringLiteral("https://www.youtube.com/watch?v=%1").arg(i);
        item.analysed = true;
        item.status = status;
        item.downloadState = state;
        list.items.append(std::move(item));
    }
    ScriptedEngine::model().append(std::move(list));
}

// Keeps only the engine's initAnalyser entries, in call order: one per analysis attempt, so
// retries can be counted.
QStringList initCalls()
{
    QStringList out;
    for (const QString& c : ScriptedEngine::calls())
        if (c.startsWith(QLatin1String("initAnalyser(")))
            out << c;
    return out;
}

} // namespace

class TestUrlAnalyserFlow : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The main popup and the dialog are built once in initTestCase and shared by every case; init
    // brings the dialog back to rest between cases.
    PopupBase* m_main = nullptr;
    UrlAnalyserDialog* m_dialog = nullptr;
    // What each initAnalyser call was given as credentials.
    QStringList m_credentials;

    Ui::UrlAnalyserDialog* ui() const { return m_dialog->form(); }

    // Types the text and clicks Analyse, the way a user starts an analysis.
    void startWith(const QString& text)
    {
        ui()->lineEdit->setText(text);
        QTest::mouseClick(ui()->btnAnalyseOrStop, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // The stored account and encrypted password that YouTube addresses should hand to the
        // engine. The credential cases compare against them.
        SettingsStore::instance()->setValue(QStringLiteral("youtube/path"), m_dir.path());
        SettingsStore::instance()->setValue(QStringLiteral("youtube/account"), QStringLiteral("dialogUser"));
        SettingsStore::instance()->setEncryptedValue(QStringLiteral("youtube/pw"), QStringLiteral("dialogPw"));
        // The main popup is set up at factor 1.0 and registered before the dialog is constructed.
        m_main = new PopupBase(nullptr);
        m_main->setBaseSize(1078, 710);
        m_main->init(m_main, m_main, 1.0f, true);
        UIBaseData::instance()->setMainPopup(m_main);
        m_dialog = new UrlAnalyserDialog(nullptr);
        // On each doStartAnalyse, records the engine's account as "user/password". A lone "/"
        // means both are empty.
        connect(Youtube::instance(), &Youtube::doStartAnalyse, this, [this] {
            QString user, password;
            Youtube::instance()->accountInfo(user, password);
            m_credentials << user + QLatin1Char('/') + password;
        });
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    }

    // Teardown runs in reverse order of creation. The dialog is deleted before the main popup is
    // unregistered and deleted.
    void cleanupTestCase()
    {
        delete m_dialog;
        UIBaseData::instance()->setMainPopup(nullptr);
        delete m_main;
        RunEnd::stopThumbnailWorker();
    }

    // Each case starts with an empty engine and account store, the upgrade check disarmed and the
    // form reset. It waits until Analyse is no longer checked.
    void init()
    {
        ScriptedEngine::reset();
        resetStore();
        UrlAnalyserDialog::setUpgradeCheckArmed(false);
        m_credentials.clear();
        m_dialog->resetUi();
        QTRY_VERIFY_WITH_TIMEOUT(!ui()->btnAnalyseOrStop->isChecked(), Waits::events());
    }

    void cleanup()
    {
        // Ends any analysis still running, so the next case does not meet a busy dialog.
        if (ScriptedEngine::isAnalysing())
            ScriptedEngine::finishAnalysis();
        // The end of the analysis brings the window back to rest.
        QTRY_VERIFY_WITH_TIMEOUT(ui()->closebtn->isEnabled(), Waits::events());
        QTRY_VERIFY_WITH_TIMEOUT(!ui()->btnAnalyseOrStop->isChecked(), Waits::events());
    }

    void engineAnswers_data()
    {
        // Each row gives: the error the first initAnalyser returns; the address; the buttons
        // pressed, in order; how many initAnalyser calls follow; which page shows at the end; and
        // the texts the first question showed.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("presses");   // "Class:button", in order
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("texts");    // what the first question said

        const QStringList again = {QStringLiteral("Would you like to analyze again?")};
        QTest::newRow("0 result") << 0 << kYoutubeUrl << QStringList() << 1 << "mainPage" << QStringList();
        // Two presses: the question's btn_0, then closing the login dialog it opens.
        QTest::newRow("1 known site, login cancelled")
            << 1 << kYoutubeUrl << QStringList{"MsgDialog:btn_0", "CUxDlLog:btnClose"} << 1 << "page_preview"
            << QStringList{QStringLiteral("Incorrect account / password or authentication error!(logining on the "
                                          "website may solve the authentication error)!")};
        QTest::newRow("1 unknown site, No") << 1 << kOtherUrl << QStringList{"MsgDialog:btn_0"} << 1
                                            << "page_preview" << again;
        QTest::newRow("2 known site, Cancel")
            << 2 << kYoutubeUrl << QStringList{"MsgDialog:btn_1"} << 1 << "page_preview"
            << QStringList{QStringLiteral("This playlist is private. If your account has authority to watch, please login.")};
        // Only the first attempt gets the queued answer. After "Yes" the second attempt returns
        // the two listed items, so the result page shows.
        QTest::newRow("2 unknown site, Yes then result")
            << 2 << kOtherUrl << QStringList{"MsgDialog:btn_1"} << 2 << "mainPage" << again;
        QTest::newRow("3 known site, closed")
            << 3 << kYoutubeUrl << QStringList{"MsgDialog:btn_close"} << 1 << "page_preview"
            << QStringList{QStringLiteral("This video is private. If your account has authority to watch, please login.")};
        QTest::newRow("4 silent") << 4 << kYoutubeUrl << QStringList() << 1 << "page" << QStringList();
        QTest::newRow("5 cancelled") << 5 << kYoutubeUrl << QStringList() << 1 << "page_preview" << QStringList();
        QTest::newRow("6 No") << 6 << kYoutubeUrl << QStringList{"MsgDialog:btn_0"} << 1 << "page_preview" << again;
        QTest::newRow("6 closed") << 6 << kYoutubeUrl << QStringList{"MsgDialog:btn_close"} << 1 << "page_preview"
                                  << again;
        QTest::newRow("7 silent") << 7 << kYoutubeUrl << QStringList() << 1 << "page" << QStringList();
        QTest::newRow("8 silent") << 8 << kYoutubeUrl << QStringList() << 1 << "page" << QStringList();
        QTest::newRow("9 Yes then result") << 9 << kYoutubeUrl << QStringList{"MsgDialog:btn_1"} << 2 << "mainPage"
                                           << again;
        QTest::newRow("10 silent") << 10 << kYoutubeUrl << QStringList() << 1 << "page" << QStringList();
    }
    void engineAnswers()
    {
        QFETCH(int, answer);
        QFETCH(QString, url);
        QFETCH(QStringList, presses);
        QFETCH(int, attempts);
        QFETCH(QString, page);
        QFETCH(QStringList, texts);
        fillModel(2);
        // The code in the row is cast to YoutubeError and queued for the first initAnalyser only.
        ScriptedEngine::queueInitAnswer(YoutubeError(answer));
        // Presses are queued before the click, since the questions open while the click is being
        // handled.
        DialogAnswerer answerer;
        for (const QString& p : presses) {
            const QStringList parts = p.split(QLatin1Char(':'));
            // "Class:button" splits at the colon; the class part goes over as a Latin-1 C string.
            answerer.press(parts.at(0).toLatin1().constData(), parts.at(1));
        }
        startWith(url);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), Waits::events());
        // Expects exactly `attempts` identical calls. With 2, that is two "initAnalyser(...)"
        // entries, both carrying the row's address.
        QCOMPARE(initCalls(), QStringList(QVector<QString>(attempts, QStringLiteral("initAnalyser(%1)").arg(url)).toList()));
        QCOMPARE(ui()->stackedWidget->currentWidget()->objectName(), page);
        for (const QString& t : texts)
            QVERIFY2(answerer.seen.first().texts.contains(t), qPrintable(answerer.seen.first().texts.join('|')));
        if (page == QLatin1String("mainPage")) {
            // The result page must list both items from fillModel(2).
            QCOMPARE(m_dialog->itemRowsWidget()->count(), 2);
            QVERIFY(ui()->btn_done->isVisible());
        }
        // Any MsgDialog asked first must also show "Warning" among its texts.
        if (!answerer.seen.isEmpty() && answerer.seen.first().className == QLatin1String("MsgDialog"))
            QVERIFY(answerer.seen.first().texts.contains(QStringLiteral("Warning")));
    }

    // A private video on a known site, "OK": the login dialog opens on the
    // address's site, and a confirmed account retries at once without the
    // account dialog's credentials.
    void loginRetriesAtOnce()
    {
        fillModel(1);
        site(QStringLiteral("www.youtube.com"))->addAccount(QStringLiteral("yt1"), QStringLiteral("p1"));
        // Vimeo first: the dialog must still open on YouTube.
        site(QStringLiteral("www.vimeo.com"))->addAccount(QStringLiteral("v1"), QStringLiteral("pv"));
        Youtube::instance()->moveSiteAccountToFront(1);
        // The first attempt meets a private video and the second succeeds.
        ScriptedEngine::queueInitAnswer(YtbPrivateVideo);
        ScriptedEngine::queueInitAnswer(YtbNoError);
        DialogAnswerer answerer;
        QString shownSite;
        answerer.press("MsgDialog", QStringLiteral("btn_0"));
        answerer.run("CUxDlLog", [&shownSite](QWidget* w) {
            auto* d = static_cast<CUxDlLog*>(w);
            // Reads the site through the dialog's position in the shared site list, then confirms
            // with OK.
            shownSite = sites().at(d->currentPosition())->website();
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        startWith(kYoutubeUrl);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), Waits::events());
        QCOMPARE(shownSite, QStringLiteral("www.youtube.com"));
        QCOMPARE(initCalls().size(), 2);
        QCOMPARE(ui()->stackedWidget->currentWidget(), ui()->mainPage);
        // Two attempts. The first carries the stored dialog credentials; the retry must not carry
        // the stored password.
        QCOMPARE(m_credentials.size(), 2);
        QCOMPARE(m_credentials.at(0), QStringLiteral("dialogUser/dialogPw"));
        QVERIFY(!m_credentials.at(1).contains(QLatin1String("dialogPw")));
    }

    void credentialsOnlyForYoutube_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("given");
        // Only the YouTube address receives the stored account. Every other address, Vimeo
        // included, gets "/" (an empty user and password).
        QTest::newRow("YouTube") << kYoutubeUrl << "dialogUser/dialogPw";
        QTest::newRow("other site") << kOtherUrl << "/";
        QTest::newRow("Vimeo") << "https://vimeo.com/123" << "/";
    }
    void credentialsOnlyForYoutube()
    {
        QFETCH(QString, url);
        QFETCH(QString, given);
        fillModel(1);
        startWith(url);
        // Waits for the first doStartAnalyse, since credentials are recorded only there.
        QTRY_COMPARE_WITH_TIMEOUT(m_credentials.size(), 1, Waits::events());
        QCOMPARE(m_credentials.first(), given);
    }

    void wordsBecomeSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("request");
        QTest::newRow("words") << "cat videos" << "ytsearchdate10:cat videos";
        QTest::newRow("ftp is no address") << "ftp://x" << "ytsearchdate10:ftp://x";
        QTest::newRow("capital scheme") << "HTTPS://x" << "HTTPS://x";
        QTest::newRow("trimmed") << "  words  " << "ytsearchdate10:words";
    }
    void wordsBecomeSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, request);
        fillModel(1);
        startWith(text);
        // The initAnalyser call is logged during the click itself, so no wait is needed.
        QCOMPARE(initCalls(), QStringList{QStringLiteral("initAnalyser(%1)").arg(request)});
        // The line edit keeps exactly what was typed, spaces included.
        QCOMPARE(ui()->lineEdit->text(), text);
    }

    void emptyInputDoesNothing()
    {
        ui()->lineEdit->setText(QStringLiteral("   "));
        // Enabled by hand, so the click reaches the slot. Whitespace alone must neither check the
        // button nor call the engine.
        ui()->btnAnalyseOrStop->setEnabled(true);
        QTest::mouseClick(ui()->btnAnalyseOrStop, Qt::LeftButton);
        QVERIFY(!ui()->btnAnalyseOrStop->isChecked());
        QVERIFY(initCalls().isEmpty());
    }

    void keysCloseNothing()
    {
        ui()->lineEdit->setText(QStringLiteral("words"));
        ui()->lineEdit->setFocus();
        // Neither Return in the field nor Escape on the dialog may start an analysis or close the
        // window.
        QTest::keyClick(ui()->lineEdit, Qt::Key_Return);
        QTest::keyClick(m_dialog, Qt::Key_Escape);
        QVERIFY(m_dialog->isVisible());
        QVERIFY(initCalls().isEmpty());
    }

    void stopDuringSlowInit()
    {
        // The first init answer is held back for 20000 ms.
        ScriptedEngine::queueInitAnswer(YtbNoError, 20000);
        ui()->lineEdit->setText(kYoutubeUrl);
        // The zero timer fires only once the outer click is inside the wait for initAnalyser. It
        // then checks that Analyse has become an enabled Stop and that Close is disabled, and
        // clicks Stop.
        QTimer::singleShot(0, this, [this] {
            QTRY_VERIFY_WITH_TIMEOUT(ScriptedEngine::isInitWaiting(), Waits::events());
            QTRY_VERIFY_WITH_TIMEOUT(ui()->btnAnalyseOrStop->isEnabled(), Waits::events());
            QCOMPARE(ui()->btnAnalyseOrStop->text(), QStringLiteral("Stop"));
            QVERIFY(!ui()->closebtn->isEnabled());
            QTest::mouseClick(ui()->btnAnalyseOrStop, Qt::LeftButton);
        });
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(ui()->btnAnalyseOrStop, Qt::LeftButton);
        // Stop must end the wait well before the 20000 ms delay, within the bound Waits::below
        // gives.
        QVERIFY(clock.elapsed() < Waits::below(15000, 20000));
        QVERIFY(ScriptedEngine::calls().contains(QStringLiteral("stopAnalyse()")));
        QCOMPARE(ui()->stackedWidget->currentWidget(), ui()->page_preview);
    }

    void upgradeCheck_data()
    {
        // Columns: whether the engine offers an update; whether that update is to the program
        // itself; what startUpgrade reports; whether the check stays armed afterwards; and the
        // button pressed on YtbUpgradeDialog. "auto" presses nothing and lets the dialog end with
        // the update. Empty means no dialog is expected.
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("programUpdate");
        QTest::addColumn<bool>("upgradeResult");
        QTest::addColumn<bool>("armedAfter");
        QTest::addColumn<QString>("press");
        QTest::newRow("nothing to check") << false << false << true << false << QString();
        // A program update is left to "continue", so no pack update starts.
        QTest::newRow("program update first") << true << true << true << false << "btn_continue";
        QTest::newRow("pack updated") << true << false << true << false << QString("auto");
        // A failed pack update leaves the check armed, so the next analysis checks again.
        QTest::newRow("pack update failed") << true << false << false << true << QString("auto");
    }
    void upgradeCheck()
    {
        QFETCH(bool, offered);
        QFETCH(bool, programUpdate);
        QFETCH(bool, upgradeResult);
        QFETCH(bool, armedAfter);
        QFETCH(QString, press);
        fillModel(1);
        UrlAnalyserDialog::setUpgradeCheckArmed(true);
        ScriptedEngine::setCheckUpgradeAnswer(offered, programUpdate);
        // Long enough for the answerer to see the dialog that runs the update.
        ScriptedEngine::setStartUpgradeAnswer(upgradeResult, 400);
        DialogAnswerer answerer;
        if (press == QLatin1String("auto"))
            answerer.run("YtbUpgradeDialog", [](QWidget*) {});
        else if (!press.isEmpty())
            answerer.press("YtbUpgradeDialog", press);
        startWith(kYoutubeUrl);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), Waits::events());
        QCOMPARE(UrlAnalyserDialog::upgradeCheckArmed(), armedAfter);
        // Exactly one check per analysis. startUpgrade runs only for an offered pack update, and
        // the analysis itself still runs once.
        QCOMPARE(ScriptedEngine::calls().count(QStringLiteral("checkUpgrade()")), 1);
        QCOMPARE(ScriptedEngine::calls().count(QStringLiteral("startUpgrade()")), offered && !programUpdate ? 1 : 0);
        QCOMPARE(initCalls().size(), 1);
        UrlAnalyserDialog::setUpgradeCheckArmed(false);
    }

    void invalidEntries_data()
    {
        QTest::addColumn<int>("bad");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("tip");
        QTest::newRow("one") << 1 << 3 << "There is an invalid url in the list.";
        QTest::newRow("three") << 3 << 3 << "There are 3 invalid urls in the list.";
        QTest::newRow("marked rows do not count") << 3 << 2 << "unchanged";
    }
    void invalidEntries()
    {
        QFETCH(int, bad);
        QFETCH(int, state);
        QFETCH(QString, tip);
        // A marker text shows whether the end of the analysis wrote a tip at all.
        ui()->labTip->setText(QStringLiteral("unchanged"));
        // Items that failed analysis, each carrying the row's history mark. The extra default Item
        // stays out of the count, as the singular text for one bad item shows.
        fillModel(bad, YtbAnalyseFailed, state);
        ScriptedEngine::model()[0].items.append(Item());
        startWith(kYoutubeUrl);
        // The tip is written when the analysis ends, so the analysis is finished at once.
        ScriptedEngine::finishAnalysis();
        QTRY_VERIFY_WITH_TIMEOUT(!ui()->btnAnalyseOrStop->isChecked(), Waits::events());
        QCOMPARE(ui()->labTip->text(), tip);
    }

    void taskbarProgress()
    {
        QList<TaskbarProgress::Update> updates;
        // Collects every update the taskbar would receive.
        TaskbarProgress::setHandlerForTesting([&updates](const TaskbarProgress::Update& u) { updates << u; });
        fillModel(3);
        startWith(kYoutubeUrl);
        // A maximum of 0 yields no update. (2, 3) yields one visible update with value 2 of
        // maximum 3, and the end of the analysis adds a hidden one.
        emit Youtube::instance()->doProgress(1, 0);
        emit Youtube::instance()->doProgress(2, 3);
        QTRY_COMPARE_WITH_TIMEOUT(updates.size(), 1, Waits::events());
        QVERIFY(updates.at(0).visible);
        QCOMPARE(updates.at(0).value, 2);
        QCOMPARE(updates.at(0).maximum, 3);
        ScriptedEngine::finishAnalysis();
        QTRY_COMPARE_WITH_TIMEOUT(updates.size(), 2, Waits::events());
        QVERIFY(!updates.at(1).visible);
        // An empty handler leaves later cases unrecorded.
        TaskbarProgress::setHandlerForTesting({});
    }

    void liveNotice()
    {
        DialogAnswerer answerer;
        answerer.press("MsgDialog", QStringLiteral("btn_0"));
        // The signal alone, without any analysis, raises a one-button Warning notice with two
        // lines.
        emit Youtube::instance()->doLiveMusicToVideo();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), Waits::events());
        const QStringList texts = answerer.seen.first().texts;
        QVERIFY(texts.contains(QStringLiteral("The analyzed item is a live video.")));
        QVERIFY(texts.contains(QStringLiteral("The analysis result will change to video mode.")));
        QVERIFY(texts.contains(QStringLiteral("Warning")));
    }

    // The notice's one button speaks the interface's language too.
    void liveNoticeButtonIsTranslated()
    {
        // Marks every source text in the UrlAnalyserDialog context with tildes, so "OK" shows as
        // "~OK~". Empty results for other contexts leave those texts as they are. isEmpty must
        // return false, or Qt passes this translator over.
        struct Marking : QTranslator
        {
            bool isEmpty() const override { return false; }
            QString translate(const char* context, const char* source, const char*, int) const override
            {
                return qstrcmp(context, "UrlAnalyserDialog") == 0 ? QStringLiteral("~%1~").arg(QLatin1String(source))
                                                                    : QString();
            }
        } marking;
        QCoreApplication::installTranslator(&marking);
        QString shown;
        DialogAnswerer answerer;
        answerer.run("MsgDialog", [&shown](QWidget* box) {
            auto* button = box->findChild<QPushButton*>(QStringLiteral("btn_0"));
            QVERIFY(button && button->isVisible());
            shown = button->text();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        emit Youtube::instance()->doLiveMusicToVideo();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), Waits::events());
        // Removed before the comparison, so a failing QCOMPARE, which returns at once, does not
        // leave it installed.
        QCoreApplication::removeTranslator(&marking);
        QCOMPARE(shown.trimmed(), QStringLiteral("~OK~"));
    }

    void clearAccountAndLogged()
    {
        QSignalSpy logged(m_dialog, &UrlAnalyserDialog::logged);
        fillModel(1);
        startWith(kYoutubeUrl);
        // Starting a YouTube analysis logs in with the stored account: its name on the playlist
        // button, the "loged" property at 1 and one logged(true).
        QCOMPARE(ui()->btn_myList->text(), QStringLiteral("dialogUser's playlist"));
        QCOMPARE(ui()->btn_myList->property("loged").toInt(), 1);
        QCOMPARE(logged.count(), 1);
        QVERIFY(logged.at(0).at(0).toBool());
        ScriptedEngine::finishAnalysis();
        // Paste becomes enabled once the end of the analysis has been handled.
        QTRY_VERIFY_WITH_TIMEOUT(ui()->btn_paste->isEnabled(), Waits::events());
        site(QStringLiteral("www.vimeo.com"))->addAccount(QStringLiteral("v1"), QStringLiteral("pv"));
        m_dialog->resetUi();
        DialogAnswerer answerer;
        // The login dialog opened from btnLogIn is closed unconfirmed. Even so, the watch-later
        // button takes the Vimeo account added just before.
        answerer.press("CUxDlLog", QStringLiteral("btnClose"));
        QVERIFY(ui()->btnLogIn->isVisible());
        QTest::mouseClick(ui()->btnLogIn, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), Waits::events());
        QTRY_COMPARE_WITH_TIMEOUT(ui()->btnLog->text(), QStringLiteral("v1 's vimeo watch later playlist"),
                                  Waits::events());
        QVERIFY(ui()->btnLog->isEnabled());
        // The window keeps this button hidden; shown here, its click still
        // has to reach the slot through the form's own wiring.
        ui()->btn_clearAccount->show();
        QTest::mouseClick(ui()->btn_clearAccount, Qt::LeftButton);
        ui()->btn_clearAccount->hide();
        // Clearing the account restores both default texts, disables btnLog and emits
        // logged(false) as the second signal.
        QCOMPARE(ui()->btn_myList->text(), QStringLiteral("My YouTube playlist"));
        QCOMPARE(ui()->btnLog->text(), QStringLiteral("My watch later playlist"));
        QVERIFY(!ui()->btnLog->isEnabled());
        QCOMPARE(logged.count(), 2);
        QVERIFY(!logged.at(1).at(0).toBool());
        // Put the dialog's password back for the later cases.
        SettingsStore::instance()->setEncryptedValue(QStringLiteral("youtube/pw"), QStringLiteral("dialogPw"));
    }
};

QTEST_MAIN(TestUrlAnalyserFlow)
#include "tst_urlanalyserflow.moc"
