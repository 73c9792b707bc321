// What the URL window shows of an analysis and what its choices write into
// the engine, against the scripted engine.

#include "DialogAnswerer.h"
#include "PlatformGuard.h"
#include "RunEnd.h"
#include "ScriptedEngine.h"
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/CUxBtn.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CUxAccountWatchLaterList.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbFirstLevelItem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbSecVideoLinkItem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbVideoInfoItem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.h"
#include "shell/SettingsStore.h"
#include "ui_UrlAnalyserDialog.h"
#include "Waits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace Youtube_Structure;

namespace {

// Exercises the URL analyser dialog against a scripted engine: helpers build lists, items and
// formats, tests append them to ScriptedEngine::model(), and analyse() types kUrl and clicks
// Analyse so the dialog draws list rows, tiles, item rows and format rows from that model. Engine
// news is simulated by emitting doYoutubeListRefresh with a record, and each choice the user makes
// is checked both on screen and in ScriptedEngine::calls() and the model it writes to. One dialog
// serves the whole run, so every test depends on init() resetting engine and window and on
// cleanup() leaving the window idle. The watch-later tests change the shared site-account store
// and restore it with clearStore().
const QString kUrl = QStringLiteral("https://www.youtube.com/watch?v=abc");

// Builds one format: formatId is 100 plus the index, and width is height·16/9 in integer math, so
// "720" gives 1280 and "360" gives 640; the url is on loopback and ends with the index, so each
// format of an item differs.
Media media(int index, const QString& height)
{
    Media m;
    m.index = index;
    m.formatId = QString::number(100 + index);
    m.vcodec = QStringLiteral("avc1");
    m.height = height;
    m.width = QString::number(height.toInt() * 16 / 9);
    m.acodec = QStringLiteral("mp4a");
    m.ext = m.targetExt = QStringLiteral("mp4");
    m.url = QStringLiteral("http://127.0.0.1:9/%1").arg(index);
    return m;
}

// Defaults give an analysed, error-free item in download state 3, the plain format view in the
// state-page data; every item carries the same two formats, 720 and 360, which is why the tests
// expect two format rows. The url appends the title, so "v3" ends in ?v=v3.
Item item(const QString& title, int status = YtbNoError, int state = 3)
{
    Item it;
    it.title = title;
    it.url = QStringLiteral("https://www.youtube.com/watch?v=") + title;
    it.analysed = true;
    it.status = status;
    it.downloadState = state;
    it.medias = {media(0, QStringLiteral("720")), media(1, QStringLiteral("360"))};
    return it;
}

// Titles run v0, v1 … in order, so row or tile i can be checked against "v%1".arg(i); n of 0 gives
// an analysed list with no items.
List list(const QString& title, int n)
{
    List l;
    l.title = title;
    l.analysed = true;
    for (int i = 0; i < n; ++i)
        l.items.append(item(QStringLiteral("v%1").arg(i)));
    return l;
}

QList<SiteAccount*>& sites()
{
    // A reference to the engine's live list, so a moveSiteAccountToFront call is seen by every
    // later read.
    return *Youtube::instance()->siteAccounts();
}

SiteAccount* site(const QString& host)
{
    for (SiteAccount* s : sites())
        if (s->website() == host)
            return s;
    return nullptr;
}

// No accounts, YouTube first.
void clearStore()
{
    for (SiteAccount* s : sites())
        for (const QString& name : s->accountNames())
            s->removeAccount(name);
    // Only one move is made: the site at position 1 goes to the front, the same step the
    // Vimeo-first row uses, so after that row this puts YouTube back first.
    if (sites().first()->website() != QLatin1String("www.youtube.com"))
        Youtube::instance()->moveSiteAccountToFront(1);
}

YoutubeItem record(int index, const QString& title)
{
    // A minimal refresh payload: only index, title and analysed are set, so a refresh built from
    // it shows a new title for the item at that index.
    YoutubeItem r;
    r.index = index;
    r.title = title;
    r.analysed = true;
    return r;
}

} // namespace

// One dialog is built for the run and reused: init resets engine and window before each test,
// cleanup lets a pending analysis end and waits for the close button, which the tests treat as the
// sign the window is idle.
class TestUrlAnalyserResults : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Registered with UIBaseData as main popup while the dialog lives; deleted only after the
    // dialog.
    PopupBase* m_main = nullptr;
    UrlAnalyserDialog* m_dialog = nullptr;
    // Empty file in the download folder, set as a downloaded item's note so Open folder has a real
    // file to show.
    QString m_file;

    // The dialog's generated form, giving direct access to its buttons, labels and stacks.
    Ui::UrlAnalyserDialog* ui() const { return m_dialog->form(); }

    // Checks follow this call at once, so the tests rely on the first results being drawn by the
    // time the click returns.
    void analyse()
    {
        ui()->lineEdit->setText(kUrl);
        QTest::mouseClick(ui()->btnAnalyseOrStop, Qt::LeftButton);
    }

    // Returns an empty string when the cell holds no video-link tile, so a missing tile fails the
    // compare instead of being dereferenced.
    QString tileTitle(int position) const
    {
        auto* tile = qobject_cast<CYtbSecVideoLinkItem*>(
            m_dialog->tiles()->itemWidget(m_dialog->tiles()->item(position)));
        return tile ? tile->item().title : QString();
    }

private slots:
    void initTestCase()
    {
        // The download folder points at the temporary directory before the dialog is built, so
        // files made here go with it.
        SettingsStore::instance()->setValue(QStringLiteral("youtube/path"), m_dir.path());
        m_file = m_dir.filePath(QStringLiteral("done.mp4"));
        QFile f(m_file);
        // Opening for writing creates the empty file; it is closed when f goes out of scope.
        QVERIFY(f.open(QIODevice::WriteOnly));
        m_main = new PopupBase(nullptr);
        m_main->setBaseSize(1078, 710);
        m_main->init(m_main, m_main, 1.0f, true);
        UIBaseData::instance()->setMainPopup(m_main);
        // Turned off before the dialog exists and left off for the whole run.
        UrlAnalyserDialog::setUpgradeCheckArmed(false);
        m_dialog = new UrlAnalyserDialog(nullptr);
        m_dialog->show();
        // Many checks use isVisible(), which is only true once the window is actually shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    }

    void cleanupTestCase()
    {
        // Torn down in reverse: the dialog first, then the main popup is unregistered before it is
        // deleted.
        delete m_dialog;
        UIBaseData::instance()->setMainPopup(nullptr);
        delete m_main;
        // Stopped last, after every widget is gone.
        RunEnd::stopThumbnailWorker();
    }

    void init()
    {
        // Both are reset because the dialog is shared; without this a test would see the previous
        // model, rows and choices.
        ScriptedEngine::reset();
        m_dialog->resetUi();
    }

    void cleanup()
    {
        // An analysis a test left running is finished here; the wait for an enabled close button
        // keeps the next test's reset from starting mid-analysis.
        if (ScriptedEngine::isAnalysing())
            ScriptedEngine::finishAnalysis();
        QTRY_VERIFY_WITH_TIMEOUT(ui()->closebtn->isEnabled(), Waits::events());
    }

    // Forty tiles keep the engine's order and a refresh reaches its own tile.
    void tilesKeepOrderAndRefreshTheirOwn()
    {
        ScriptedEngine::model().append(list(QStringLiteral("A"), 40));
        ScriptedEngine::model().append(list(QStringLiteral("B"), 2));
        analyse();
        // Two lists give two list rows, and the first list's videos are shown as tiles.
        QCOMPARE(m_dialog->listRowsWidget()->count(), 2);
        // The tile view may not exist right after analyse(), so its pointer is waited for before
        // its count, and forty tiles may take several event-loop turns.
        QTRY_VERIFY_WITH_TIMEOUT(m_dialog->tiles(), Waits::events());
        QTRY_COMPARE_WITH_TIMEOUT(m_dialog->tiles()->count(), 40, Waits::events());
        for (int i = 0; i < 40; ++i)
            QCOMPARE(tileTitle(i), QStringLiteral("v%1").arg(i));
        // A record with index 30 must change only tile 30's title; the loop below checks the other
        // 39 still read v0 to v39.
        emit Youtube::instance()->doYoutubeListRefresh(YtbItemsLevel, nullptr, 0, record(30, QStringLiteral("fresh")));
        QTRY_COMPARE_WITH_TIMEOUT(tileTitle(30), QStringLiteral("fresh"), Waits::events());
        for (int i = 0; i < 40; ++i)
            if (i != 30)
                QCOMPARE(tileTitle(i), QStringLiteral("v%1").arg(i));
        // A tile opens its video; Back returns to the tiles.
        auto* tile = qobject_cast<CYtbSecVideoLinkItem*>(m_dialog->tiles()->itemWidget(m_dialog->tiles()->item(5)));
        // Emitted as the tile itself would on a click, opening item 5 on page 1.
        emit tile->getIn(5);
        QCOMPARE(m_dialog->shownItem(), 5);
        QCOMPARE(ui()->rightStackedWidget->currentIndex(), 1);
        // Two format rows, from the two formats every item() carries.
        QCOMPARE(m_dialog->formatRowsWidget()->count(), 2);
        QVERIFY(ui()->btnBack->isVisible());
        QTest::mouseClick(ui()->btnBack, Qt::LeftButton);
        QCOMPARE(ui()->rightStackedWidget->currentIndex(), 0);
        // -1 means no item is shown.
        QCOMPARE(m_dialog->shownItem(), -1);
    }

    void rowsOpenItemsAndStatePages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("page");      // rightStackedWidget
        QTest::addColumn<QString>("label");  // label_2, empty: format view
        // Status 0 with state 3 is the plain format view; the skipped rows choose a state page by
        // downloadState 0, 1 or 2, each with its own text, and only state 2 offers Open folder.
        QTest::newRow("formats") << 0 << 3 << 1 << QString();
        QTest::newRow("state 0") << int(YtbSkipped) << 0 << 1
                                 << "This video analyse failed,click 'analyse' to redownload.";
        QTest::newRow("state 1") << int(YtbSkipped) << 1 << 1
                                 << "This video has been downloaded before,but not found, clicked 'analyse' to redownload.";
        QTest::newRow("state 2") << int(YtbSkipped) << 2 << 1
                                 << "This video has been downloaded,you can open folder to find the video or analyse to redownload.";
    }
    void rowsOpenItemsAndStatePages()
    {
        QFETCH(int, status);
        QFETCH(int, state);
        QFETCH(int, page);
        QFETCH(QString, label);
        // Only item 1 gets the row's status and state, so item 0, shown first, keeps its format
        // view.
        List l = list(QStringLiteral("A"), 2);
        l.items[1].status = status;
        l.items[1].downloadState = state;
        l.items[1].note = m_file;
        ScriptedEngine::model().append(std::move(l));
        analyse();
        QCOMPARE(m_dialog->itemRowsWidget()->count(), 2);
        // With a single list its items are listed as rows and the first is shown at once.
        QCOMPARE(m_dialog->shownItem(), 0);
        QCOMPARE(m_dialog->formatRowsWidget()->count(), 2);
        // Emitted as the row list does for a click on row 1.
        emit m_dialog->itemRowsWidget()->Itemclicked(1);
        QCOMPARE(m_dialog->shownItem(), 1);
        QCOMPARE(ui()->rightStackedWidget->currentIndex(), page);
        if (label.isEmpty()) {
            QVERIFY(!ui()->subscribeMayRefresh->isVisible());
        } else {
            QCOMPARE(ui()->label_2->text(), label);
            QCOMPARE(ui()->btnOpen->isVisible(), state == 2);
        }
        if (state == 2) {
            // Open folder shows the downloaded file in the file manager.
            PlatformGuard guard;
            QTest::mouseClick(ui()->btnOpen, Qt::LeftButton);
            QCOMPARE(guard.fileManager.size(), 1);
            // The file handed over is the item's note.
            QCOMPARE(guard.fileManager.first().files, QStringList{m_file});
        }
    }

    void audioLanguageChoice()
    {
        List l = list(QStringLiteral("A"), 1);
        // An empty code is offered as Auto, the others by their own names in their own language.
        for (const char* code : {"", "fr", "de"}) {
            AudioLan lan;
            lan.language = QString::fromLatin1(code);
            l.items[0].audioLans.append(lan);
        }
        ScriptedEngine::model().append(std::move(l));
        analyse();
        QComboBox* combo = ui()->comboBoxLangCode;
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QStringLiteral("Auto"));
        QCOMPARE(combo->itemText(1), QStringLiteral("français"));
        QCOMPARE(combo->itemText(2), QStringLiteral("Deutsch"));
        QVERIFY(combo->isVisible());
        // Cleared so only the calls caused by the combo change are checked.
        ScriptedEngine::clearCalls();
        combo->setCurrentIndex(2);
        // Choice 2 for item 0 of list 0 reaches the engine both as a call and in its model.
        QVERIFY(ScriptedEngine::calls().contains(QStringLiteral("setAudioLanguageIndex(0,2)")));
        QCOMPARE(ScriptedEngine::model().at(0).items.at(0).audioLanIndex, 2);
    }

    // The next analysis replaces the model the shown item lived in: the
    // combo is emptied at once and later choices reach the new model only.
    void secondAnalysisWhileItemsShow()
    {
        auto withLanguages = [](const QString& title) {
            List l = list(title, 2);
            for (const char* code : {"", "fr", "de"}) {
                AudioLan lan;
                lan.language = QString::fromLatin1(code);
                l.items[0].audioLans.append(lan);
            }
            return l;
        };
        ScriptedEngine::model().append(withLanguages(QStringLiteral("A")));
        analyse();
        QCOMPARE(ui()->comboBoxLangCode->count(), 3);
        // The first analysis ends and the window goes idle before the engine is reset and filled
        // with list B.
        ScriptedEngine::finishAnalysis();
        QTRY_VERIFY_WITH_TIMEOUT(ui()->closebtn->isEnabled(), Waits::events());
        ScriptedEngine::reset();
        ScriptedEngine::model().append(withLanguages(QStringLiteral("B")));
        ScriptedEngine::queueInitAnswer(YtbNoError, 200);
        ui()->lineEdit->setText(kUrl);
        // The zero timer runs when events are next processed, which happens inside the click below
        // while the engine reports its init as waiting; it checks the old combo and rows are gone
        // and sends news for item 1 while list B has not yet been shown.
        QTimer::singleShot(0, this, [this] {
            QTRY_VERIFY_WITH_TIMEOUT(ScriptedEngine::isInitWaiting(), Waits::events());
            // While the engine works on the next one, nothing of the old shows.
            QCOMPARE(ui()->comboBoxLangCode->count(), 0);
            QCOMPARE(m_dialog->itemRowsWidget()->count(), 0);
            emit Youtube::instance()->doYoutubeListRefresh(YtbItemsLevel, nullptr, 0, record(1, QStringLiteral("x")));
        });
        QTest::mouseClick(ui()->btnAnalyseOrStop, Qt::LeftButton);
        // Once the click returns the rows are B's two items.
        QCOMPARE(m_dialog->itemRowsWidget()->count(), 2);
        ui()->comboBoxLangCode->setCurrentIndex(1);
        emit Youtube::instance()->doYoutubeListRefresh(YtbItemsLevel, nullptr, 0, record(0, QStringLiteral("y")));
        // News for item 0 still reaches its row after the earlier news was sent mid-analysis.
        QTRY_COMPARE_WITH_TIMEOUT(qobject_cast<CYtbFirstLevelItem*>(m_dialog->itemRowsWidget()->item(0))->item().title,
                                  QStringLiteral("y"), Waits::events());
        // The model is B's, and the language choice of 1 landed on its item 0.
        QCOMPARE(ScriptedEngine::model().at(0).title, QStringLiteral("B"));
        QCOMPARE(ScriptedEngine::model().at(0).items.at(0).audioLanIndex, 1);
    }

    // One chosen format per item: ticking one row unticks the one before.
    void choosingAFormatUnticksTheOther()
    {
        ScriptedEngine::model().append(list(QStringLiteral("A"), 1));
        analyse();
        QUxListWidget* rows = m_dialog->formatRowsWidget();
        QCOMPARE(rows->count(), 2);
        auto* first = qobject_cast<CYtbVideoInfoItem*>(rows->item(0));
        auto* second = qobject_cast<CYtbVideoInfoItem*>(rows->item(1));
        // The first format row starts ticked.
        QVERIFY(first->checkButton()->isChecked());
        QTest::mouseClick(second->checkButton(), Qt::LeftButton);
        QVERIFY(second->checkButton()->isChecked());
        // The first row's untick may come after the click returns, hence the timed wait.
        QTRY_VERIFY_WITH_TIMEOUT(!first->checkButton()->isChecked(), Waits::events());
        QCOMPARE(ScriptedEngine::model().at(0).items.at(0).chosenMediaIndex, 1);
    }

    void titlesReadLiterally()
    {
        List l = list(QStringLiteral("A"), 1);
        l.items[0].title = QStringLiteral("<b>bold</b>");
        ScriptedEngine::model().append(std::move(l));
        analyse();
        // Plain text shows the tags as characters, and the tooltip holds them escaped, so neither
        // renders bold.
        QCOMPARE(ui()->labName->textFormat(), Qt::PlainText);
        QVERIFY(ui()->labName->text().startsWith(QStringLiteral("<b>")));
        QVERIFY(ui()->labName->toolTip().contains(QStringLiteral("&lt;b&gt;")));
    }

    // A click on Show All lists every format of the shown item and tells the
    // engine; a second click goes back to the short choice.
    void showAllListsEveryFormat()
    {
        List l = list(QStringLiteral("A"), 1);
        l.items[0].medias.clear();
        // Six formats, heights 1080, 960, 840, 720, 600 and 480; the short choice shows four of
        // them.
        for (int i = 0; i < 6; ++i)
            l.items[0].medias.append(media(i, QString::number(1080 - 120 * i)));
        ScriptedEngine::model().append(std::move(l));
        analyse();
        QCOMPARE(m_dialog->formatRowsWidget()->count(), 4);
        QVERIFY(ui()->btnShowAll->isVisible());
        ScriptedEngine::clearCalls();
        QTest::mouseClick(ui()->btnShowAll, Qt::LeftButton);
        // Show All flips its text to Hide, sends 1 to the engine, sets the model's flag and lists
        // all six rows; the second click reverses each of these.
        QCOMPARE(ui()->btnShowAll->text(), QStringLiteral("Hide"));
        QVERIFY(ScriptedEngine::calls().contains(QStringLiteral("setShowAllMedia(1)")));
        QVERIFY(ScriptedEngine::model().at(0).items.at(0).showAllMedia);
        QCOMPARE(m_dialog->formatRowsWidget()->count(), 6);
        QTest::mouseClick(ui()->btnShowAll, Qt::LeftButton);
        QCOMPARE(ui()->btnShowAll->text(), QStringLiteral("Show All"));
        QVERIFY(ScriptedEngine::calls().contains(QStringLiteral("setShowAllMedia(0)")));
        QVERIFY(!ScriptedEngine::model().at(0).items.at(0).showAllMedia);
        QCOMPARE(m_dialog->formatRowsWidget()->count(), 4);
    }

    void choicesReachTheEngine()
    {
        List l = list(QStringLiteral("A"), 2);
        l.subscribable = true;
        ScriptedEngine::model().append(std::move(l));
        analyse();
        ScriptedEngine::clearCalls();
        // Subtitle search.
        QVERIFY(ui()->btn_search->isVisible());
        QTest::mouseClick(ui()->btn_search, Qt::LeftButton);
        QVERIFY(ScriptedEngine::calls().contains(QStringLiteral("searchSubtitles()")));
        // One click disables the search button.
        QVERIFY(!ui()->btn_search->isEnabled());
        // Subscribe: ticking subscribes, unticking is refused.
        QVERIFY(ui()->btnSubscribe->isVisible());
        QTest::mouseClick(ui()->btnSubscribe, Qt::LeftButton);
        QVERIFY(ScriptedEngine::calls().contains(QStringLiteral("subscribeCurrentList()")));
        QVERIFY(ui()->btnSubscribe->isChecked());
        QTest::mouseClick(ui()->btnSubscribe, Qt::LeftButton);
        // A second click leaves the button ticked and sends no second subscribe call.
        QVERIFY(ui()->btnSubscribe->isChecked());
        QCOMPARE(ScriptedEngine::calls().count(QStringLiteral("subscribeCurrentList()")), 1);
        // Select All shows with the engine's summary of the lists, ticked;
        // a click unticks every item.
        YoutubeItem summary;
        // Index -1 at the lists level marks the summary record; checkState 2 makes Select All
        // appear ticked.
        summary.index = -1;
        summary.checkState = 2;
        emit Youtube::instance()->doYoutubeListRefresh(YtbListsLevel, nullptr, 0, summary);
        QTRY_VERIFY_WITH_TIMEOUT(ui()->checkBox->isVisible(), Waits::events());
        QVERIFY(ui()->checkBox->isChecked());
        QTest::mouseClick(ui()->checkBox, Qt::LeftButton);
        // Unticking sends setChecked(0,-1,0) and the count label reads none.
        QVERIFY(ScriptedEngine::calls().contains(QStringLiteral("setChecked(0,-1,0)")));
        QCOMPARE(ui()->label_5->text(), QStringLiteral("none"));
    }

    void watchLaterFollowsTheFirstSite_data()
    {
        QTest::addColumn<bool>("vimeoFirst");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("link");
        // Each row sets which site comes first, the address its watch-later link analyses and the
        // link text built from that site's account.
        QTest::newRow("YouTube first") << false << "https://www.youtube.com/playlist?list=WL"
                                       << "yt1 's youtube watch later playlist";
        QTest::newRow("Vimeo first") << true << "https://vimeo.com/watchlater" << "v1 's vimeo watch later playlist";
    }
    void watchLaterFollowsTheFirstSite()
    {
        QFETCH(bool, vimeoFirst);
        QFETCH(QString, address);
        QFETCH(QString, link);
        // Starts from an empty store with YouTube first, then gives each site one account.
        clearStore();
        site(QStringLiteral("www.youtube.com"))->addAccount(QStringLiteral("yt1"), QStringLiteral("p1"));
        site(QStringLiteral("www.vimeo.com"))->addAccount(QStringLiteral("v1"), QStringLiteral("pv"));
        if (vimeoFirst)
            Youtube::instance()->moveSiteAccountToFront(1);
        m_dialog->resetUi();
        // The slot is called by name through the meta-object, and the link text is checked right
        // after.
        QMetaObject::invokeMethod(m_dialog, "onAnalyseAllStoped");
        QCOMPARE(ui()->btnLog->text(), link);
        QVERIFY(ui()->btnLog->isEnabled());
        // A one-item list is queued so the analysis the link starts has something to show.
        ScriptedEngine::model().append(list(QStringLiteral("WL"), 1));
        QTest::mouseClick(ui()->btnLog, Qt::LeftButton);
        // The link analyses the first site's watch-later address and writes it into the address
        // field.
        QVERIFY(ScriptedEngine::calls().contains(QStringLiteral("initAnalyser(%1)").arg(address)));
        QCOMPARE(ui()->lineEdit->text(), address);
        // Restores an empty store with YouTube first for the tests that follow.
        clearStore();
    }

    void watchLaterDropDownOverThreeAccounts()
    {
        // Three accounts, two on YouTube and one on Vimeo.
        clearStore();
        site(QStringLiteral("www.youtube.com"))->addAccount(QStringLiteral("a"), QStringLiteral("p"));
        site(QStringLiteral("www.youtube.com"))->addAccount(QStringLiteral("b"), QStringLiteral("p"));
        site(QStringLiteral("www.vimeo.com"))->addAccount(QStringLiteral("c"), QStringLiteral("p"));
        m_dialog->resetUi();
        QMetaObject::invokeMethod(m_dialog, "onAnalyseAllStoped");
        // The window keeps the arrow hidden; shown here, its click still has
        // to reach the drop-down through the form's own wiring.
        ui()->btnWatchLaterlXiala->show();
        QVERIFY(ui()->btnWatchLaterlXiala->isEnabled());
        QTest::mouseClick(ui()->btnWatchLaterlXiala, Qt::LeftButton);
        ui()->btnWatchLaterlXiala->hide();
        QWidget* popup = nullptr;
        // The drop-down is a top-level widget found by its object name; the last match wins.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("lllll"))
                popup = w;
        QVERIFY(popup);
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), Waits::events());
        QStringList texts;
        const QList<QPushButton*> buttons = popup->findChildren<QPushButton*>();
        for (QPushButton* b : buttons)
            texts << b->text();
        // YouTube's accounts come with the later added first, then Vimeo's.
        QCOMPARE(texts, (QStringList{"b's youtube watch later playlist", "a's youtube watch later playlist",
                                     "c's vimeo watch later playlist"}));
        // The card hangs from the link's bottom-left corner, its shadow
        // beside and below it; the buttons stand on the card.
        auto* dropDown = qobject_cast<CUxAccountWatchLaterList*>(popup);
        QVERIFY(dropDown);
        const QRect card = dropDown->cardRect();
        // The card's top-left corner, in screen coordinates, is the link's bottom-left corner.
        QCOMPARE(popup->mapToGlobal(card.topLeft()), ui()->btnLog->mapToGlobal(QPoint(0, ui()->btnLog->height())));
        QVERIFY(dropDown->shadowMargin() > 0);
        for (QPushButton* b : buttons)
            QVERIFY(card.contains(b->geometry()));
        const QImage image = popup->grab().toImage();
        // Two pixels inside the card is white, and halfway into the shadow margin right of and
        // below the card the pixels are not fully transparent.
        QCOMPARE(image.pixelColor(card.topLeft() + QPoint(2, 2)), QColor(Qt::white));
        QVERIFY(qAlpha(image.pixel(card.right() + dropDown->shadowMargin() / 2, card.center().y())) > 0);
        QVERIFY(qAlpha(image.pixel(card.center().x(), card.bottom() + dropDown->shadowMargin() / 2)) > 0);
        ScriptedEngine::model().append(list(QStringLiteral("WL"), 1));
        // Button 2 is c's Vimeo entry: choosing it closes the drop-down, moves Vimeo to the front
        // and analyses Vimeo's watch-later address.
        QTest::mouseClick(buttons.at(2), Qt::LeftButton);
        QVERIFY(!popup->isVisible());
        QCOMPARE(sites().first()->website(), QStringLiteral("www.vimeo.com"));
        QVERIFY(ScriptedEngine::calls().contains(QStringLiteral("initAnalyser(https://vimeo.com/watchlater)")));
        // That analysis ends and the window goes idle before the store is cleared.
        ScriptedEngine::finishAnalysis();
        QTRY_VERIFY_WITH_TIMEOUT(ui()->closebtn->isEnabled(), Waits::events());
        clearStore();
    }

    // The shown item is analysed while the user looks at it: formats, a
    // state page, or for a failed item the nearest openable neighbour.
    void refreshOfTheShownItem_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("shown");     // item shown afterwards
        QTest::addColumn<int>("page");      // rightStackedWidget
        QTest::addColumn<bool>("formats");  // format rows rather than a state page
        // Traced from the last row: item 1 fails, so item 0 above it becomes shown and selected,
        // with its two format rows on page 1; a skipped state-2 item gives a state page instead.
        QTest::newRow("formats") << 0 << 3 << 1 << 1 << true;
        QTest::newRow("downloaded before, formats still") << 0 << 2 << 1 << 1 << true;
        QTest::newRow("skipped, downloaded") << int(YtbSkipped) << 2 << 1 << 1 << false;
        QTest::newRow("failed goes to the neighbour above") << int(YtbAnalyseFailed) << 3 << 0 << 1 << true;
    }
    void refreshOfTheShownItem()
    {
        QFETCH(int, status);
        QFETCH(int, state);
        QFETCH(int, shown);
        QFETCH(int, page);
        QFETCH(bool, formats);
        List l = list(QStringLiteral("A"), 3);
        // Item 1 starts unanalysed, so opening it shows page 2 until its news arrives.
        l.items[1].analysed = false;
        ScriptedEngine::model().append(std::move(l));
        analyse();
        QCOMPARE(m_dialog->shownItem(), 0);
        // The row's own click: it becomes the selected row and opens.
        emit m_dialog->itemRowsWidget()->item(1)->doSelect();
        QCOMPARE(ui()->rightStackedWidget->currentIndex(), 2);
        // The engine's model is changed first, and the news carries the engine's own record of
        // item 1, read back with lists(items, 0, 0).
        Item& it = ScriptedEngine::model()[0].items[1];
        it.analysed = true;
        it.status = status;
        it.downloadState = state;
        YoutubeList items;
        Youtube::instance()->lists(items, 0, 0);
        emit Youtube::instance()->doYoutubeListRefresh(YtbItemsLevel, nullptr, 0, items.items.at(1));
        // Waits until the window leaves page 2 before checking which item is shown.
        QTRY_VERIFY_WITH_TIMEOUT(ui()->rightStackedWidget->currentIndex() != 2, Waits::events());
        QCOMPARE(m_dialog->shownItem(), shown);
        QCOMPARE(m_dialog->itemRowsWidget()->currentIndex(), shown);
        QCOMPARE(ui()->rightStackedWidget->currentIndex(), page);
        // isVisibleTo the stack tests the state-page widget within the stack, whatever the
        // window's own visibility.
        QCOMPARE(ui()->subscribeMayRefresh->isVisibleTo(ui()->rightStackedWidget), !formats);
        if (formats)
            QCOMPARE(m_dialog->formatRowsWidget()->count(), 2);
    }

    // A page of many videos lists its rows a slice at a time, the window
    // answering in between; news of a row not yet built is in it once built.
    void longPageListsRowsInSlicesWithTheirNews()
    {
        constexpr int kItems = 600;
        constexpr int kLate = 550;
        // Item 550 starts unanalysed so its news can be sent while rows are still being built.
        List l = list(QStringLiteral("A"), kItems);
        l.items[kLate].analysed = false;
        ScriptedEngine::model().append(std::move(l));
        analyse();
        QUxListWidget* rows = m_dialog->itemRowsWidget();
        QVERIFY(rows->count() > 0);
        // Right after analyse() only a first slice of rows exists; the count is printed on
        // failure.
        QVERIFY2(rows->count() < kItems, qPrintable(QString::number(rows->count())));
        QCOMPARE(m_dialog->shownItem(), 0);
        QCOMPARE(rows->currentIndex(), 0);

        Item& late = ScriptedEngine::model()[0].items[kLate];
        late.analysed = true;
        late.title = QStringLiteral("analysed late");
        YoutubeList items;
        Youtube::instance()->lists(items, 0, 0);
        // Sent before the timed wait for all 600 rows.
        emit Youtube::instance()->doYoutubeListRefresh(YtbItemsLevel, nullptr, 0, items.items.at(kLate));
        QTRY_COMPARE_WITH_TIMEOUT(rows->count(), kItems, Waits::events());
        for (int i = 0; i < kItems; ++i) {
            auto* row = qobject_cast<CYtbFirstLevelItem*>(rows->item(i));
            QVERIFY(row);
            // Once all rows exist, each row's index equals its position.
            QCOMPARE(row->item().index, i);
        }
        auto* row = qobject_cast<CYtbFirstLevelItem*>(rows->item(kLate));
        QCOMPARE(row->item().title, QStringLiteral("analysed late"));
        QVERIFY(row->isAnalysed());
        // Building slices does not move the selection off row 0.
        QCOMPARE(rows->currentIndex(), 0);

        // Rows still to be built go with the window's reset.
        if (ScriptedEngine::isAnalysing())
            ScriptedEngine::finishAnalysis();
        QTRY_VERIFY_WITH_TIMEOUT(ui()->closebtn->isEnabled(), Waits::events());
        // A reset while B's slices are pending: after 200 ms of events no row has been added, so
        // pending slices go with the reset.
        m_dialog->resetUi();
        ScriptedEngine::reset();
        ScriptedEngine::model().append(list(QStringLiteral("B"), kItems));
        analyse();
        QVERIFY(rows->count() < kItems);
        m_dialog->resetUi();
        QTest::qWait(200);
        QCOMPARE(rows->count(), 0);
    }

    // A list of many videos opened among several lists shows its tiles a
    // slice at a time, the window answering in between: they all come, in
    // the list's order, news of a tile not yet built is in it once built,
    // and a list opened meanwhile shows only its own.
    void longListShowsItsTilesInSlicesWithTheirNews()
    {
        constexpr int kItems = 600;
        constexpr int kLate = 550;
        ScriptedEngine::model().append(list(QStringLiteral("A"), kItems));
        List b = list(QStringLiteral("B"), 2);
        for (int i = 0; i < 2; ++i)
            b.items[i].title = QStringLiteral("b%1").arg(i);
        ScriptedEngine::model().append(std::move(b));
        analyse();
        // The tile view appears only after analyse(), and at first holds fewer than 600 tiles.
        QTRY_VERIFY_WITH_TIMEOUT(m_dialog->tiles(), Waits::events());
        QListWidget* tiles = m_dialog->tiles();
        QVERIFY(tiles->count() > 0);
        QVERIFY2(tiles->count() < kItems, qPrintable(QString::number(tiles->count())));

        // The record for item 550 is sent before the timed wait for all tiles.
        emit Youtube::instance()->doYoutubeListRefresh(YtbItemsLevel, nullptr, 0,
                                                       record(kLate, QStringLiteral("analysed late")));
        QTRY_COMPARE_WITH_TIMEOUT(tiles->count(), kItems, Waits::events());
        for (int i = 0; i < kItems; ++i) {
            auto* tile = qobject_cast<CYtbSecVideoLinkItem*>(tiles->itemWidget(tiles->item(i)));
            QVERIFY(tile);
            QCOMPARE(tile->item().index, i);
            // Only tile 550 carries the late title.
            QCOMPARE(tile->item().title, i == kLate ? QStringLiteral("analysed late") : QStringLiteral("v%1").arg(i));
        }

        // B opened, A again, and B while A's tiles still come.
        QUxListWidget* lists = m_dialog->listRowsWidget();
        // Opens a list by clicking the centre of its row widget.
        auto open = [lists](int row) {
            QWidget* w = lists->item(row);
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        };
        open(1);
        QTRY_COMPARE_WITH_TIMEOUT(lists->currentIndex(), 1, Waits::events());
        open(0);
        QTRY_COMPARE_WITH_TIMEOUT(lists->currentIndex(), 0, Waits::events());
        // A's tiles are still coming when B is opened again.
        QVERIFY(m_dialog->tiles()->count() < kItems);
        open(1);
        QTRY_COMPARE_WITH_TIMEOUT(lists->currentIndex(), 1, Waits::events());
        // After 200 ms of events B shows exactly its two tiles, with none of A's arriving late.
        QTest::qWait(200);
        QCOMPARE(m_dialog->tiles()->count(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(tileTitle(i), QStringLiteral("b%1").arg(i));
    }

    // The formats of a refreshed item fill in one pass: work queued behind
    // the refresh never runs while the rows are half made.
    void refreshFillsFormatsInOnePass()
    {
        List l = list(QStringLiteral("A"), 2);
        l.items[1].analysed = false;
        l.items[1].medias.clear();
        // Thirty formats, heights 100 to 129, on the unanalysed item 1.
        for (int i = 0; i < 30; ++i)
            l.items[1].medias.append(media(i, QString::number(100 + i)));
        ScriptedEngine::model().append(std::move(l));
        analyse();
        emit m_dialog->itemRowsWidget()->item(1)->doSelect();
        QCOMPARE(ui()->rightStackedWidget->currentIndex(), 2);
        ScriptedEngine::model()[0].items[1].analysed = true;
        YoutubeList items;
        Youtube::instance()->lists(items, 0, 0);
        emit Youtube::instance()->doYoutubeListRefresh(YtbItemsLevel, nullptr, 0, items.items.at(1));
        // Starting values that fail the checks if the lambda never ran.
        int seenRows = -1;
        bool seenHidden = true;
        // Posted after the news was emitted, so it runs at a later event-loop turn and records
        // what any queued work would see of the format rows.
        QMetaObject::invokeMethod(
            this,
            [&] {
                seenRows = m_dialog->formatRowsWidget()->count();
                seenHidden = m_dialog->formatRowsWidget()->isHidden();
            },
            Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(seenRows != -1, Waits::events());
        YoutubeList formats;
        // The engine's own format records, read with lists(formats, 1, 1), give the row count the
        // lambda must have seen.
        Youtube::instance()->lists(formats, 1, 1);
        QVERIFY(formats.items.size() > 1);
        QCOMPARE(seenRows, formats.items.size());
        QVERIFY(!seenHidden);
    }

    // A selected list that turns out private hands the selection, and the
    // tiles, to its neighbour.
    void privateListGivesTheSelectionAway()
    {
        List a = list(QStringLiteral("A"), 2);
        // List A starts unanalysed so its news can still change it.
        a.analysed = false;
        ScriptedEngine::model().append(std::move(a));
        ScriptedEngine::model().append(list(QStringLiteral("B"), 3));
        analyse();
        QCOMPARE(m_dialog->listRowsWidget()->currentIndex(), 0);
        YoutubeList lists;
        // List-level records are read back with lists(lists, 0, -1); A's is marked analysed and
        // private and sent as news.
        Youtube::instance()->lists(lists, 0, -1);
        YoutubeItem r = lists.items.at(0);
        r.analysed = true;
        r.status = YtbPrivateList;
        emit Youtube::instance()->doYoutubeListRefresh(YtbListsLevel, nullptr, 0, r);
        // Selection moves to B, and the tiles show B's three videos.
        QTRY_COMPARE_WITH_TIMEOUT(m_dialog->listRowsWidget()->currentIndex(), 1, Waits::events());
        QTRY_VERIFY_WITH_TIMEOUT(m_dialog->tiles(), Waits::events());
        QCOMPARE(m_dialog->tiles()->count(), 3);
    }

    void helpLinkOpensTheSupportPage()
    {
        PlatformGuard guard;
        // Called by name; PlatformGuard records the one link opened instead of opening it.
        QMetaObject::invokeMethod(m_dialog, "onLinkSupport", Q_ARG(QString, QStringLiteral("ignored")));
        QCOMPARE(guard.links.size(), 1);
        QVERIFY(guard.links.first().toString().contains(QStringLiteral("ytbana")));
    }

    void doneWithNothingTickedAsks()
    {
        List l = list(QStringLiteral("A"), 2);
        // Every item unticked, so Done finds nothing selected.
        for (Item& it : l.items)
            it.checkState = 0;
        ScriptedEngine::model().append(std::move(l));
        analyse();
        ScriptedEngine::finishAnalysis();
        QTRY_VERIFY_WITH_TIMEOUT(ui()->btn_done->isEnabled(), Waits::events());
        // -5 marks the result; the dialog finishing would overwrite it.
        m_dialog->setResult(-5);
        DialogAnswerer answerer;
        // The answerer presses btn_0 of the message box when it appears; the checks below expect
        // that answer to keep the window open.
        answerer.press("MsgDialog", QStringLiteral("btn_0"));
        QVERIFY(ui()->btn_done->isVisible());
        QTest::mouseClick(ui()->btn_done, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), Waits::events());
        QVERIFY(answerer.seen.first().texts.contains(
            QStringLiteral("No video/audio is selected. Would you like to continue to quit?")));
        QCOMPARE(m_dialog->result(), -5);
        QVERIFY(m_dialog->isVisible());
    }

    void downloadFullPlaylistTicksAllAndReturnsOne()
    {
        ScriptedEngine::model().append(list(QStringLiteral("A"), 2));
        analyse();
        ScriptedEngine::finishAnalysis();
        QTRY_VERIFY_WITH_TIMEOUT(ui()->btn_doneAll->isEnabled(), Waits::events());
        // The timer fires inside exec()'s event loop, waits until the dialog is shown and clicks
        // Download All.
        QTimer::singleShot(0, m_dialog, [this] {
            QTRY_VERIFY_WITH_TIMEOUT(m_dialog->isVisible(), Waits::events());
            QTest::mouseClick(ui()->btn_doneAll, Qt::LeftButton);
        });
        // Hidden so exec() shows it again and blocks until the click ends it with 1.
        m_dialog->hide();
        const int result = m_dialog->exec();
        QCOMPARE(result, 1);
        // Every item of list 0 was ticked through setChecked(0,-1,1).
        QVERIFY(ScriptedEngine::calls().contains(QStringLiteral("setChecked(0,-1,1)")));
        // Shown again since cleanup and later tests use the visible window.
        m_dialog->show();
    }
};

// Builds the test's main, which creates the application and runs each private slot of the class.
QTEST_MAIN(TestUrlAnalyserResults)
#include "tst_urlanalyserresults.moc"
