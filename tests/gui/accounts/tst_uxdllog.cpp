// The site-account login dialog on a real account file ("AP").

#include "DialogAnswerer.h"
#include "ScriptedEngine.h"
#include "gui/accounts/CUxDlLog.h"
#include "gui/common/CToolTip.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/SmallButtons.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns a reference to the engine's own list of sites, so changes made through it are the ones
// the dialog reads.
QList<SiteAccount*>& sites()
{
    return *Youtube::instance()->siteAccounts();
}

// Linear search by host name. It returns nullptr when no site matches, and the callers assume the
// site is there.
SiteAccount* site(const QString& host)
{
    for (SiteAccount* s : sites())
        if (s->website() == host)
            return s;
    return nullptr;
}

const QString kYoutube = QStringLiteral("www.youtube.com");
const QString kVimeo = QStringLiteral("www.vimeo.com");

// Both sites empty, YouTube first.
void resetStore()
{
    // Clears every account of every site. Site order is handled separately below.
    for (SiteAccount* s : sites())
        for (const QString& name : s->accountNames())
            s->removeAccount(name);
    // There are exactly two sites (checked in initTestCase), so moving index 1 to the front swaps
    // them and puts YouTube first again whenever an earlier test left Vimeo first.
    if (sites().first()->website() != kYoutube)
        Youtube::instance()->moveSiteAccountToFront(1);
}

// The text is replaced one keystroke at a time, as a user would do it, so the dialog's per-edit
// handlers run on each key. With an empty text, only the Backspace is sent.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// currentPosition() indexes sites() as they are currently ordered. A negative value means no site
// is shown, and this maps it to an empty host.
QString shownHost(const CUxDlLog& dialog)
{
    const int pos = dialog.currentPosition();
    return pos < 0 ? QString() : sites().at(pos)->website();
}

// Looks up the widget placed on list item i. qobject_cast gives null when that widget is not an
// account row.
CUxAccountItem* row(const CUxDlLog& dialog, int i)
{
    return qobject_cast<CUxAccountItem*>(dialog.accountList()->itemWidget(dialog.accountList()->item(i)));
}

// The limit message is found by object name. A null result means it is no longer shown.
QWidget* balloon(QWidget* dialog)
{
    return dialog->findChild<QWidget*>(QStringLiteral("limitBalloon"));
}

} // namespace

class TestUxDlLog : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // The account file the engine writes. Reading it again through a fresh AccountTrusteeship
    // shows what was saved, as opposed to what is held in memory.
    QString apPath() const { return m_dir.filePath(QStringLiteral("AP")); }

private slots:
    void initTestCase()
    {
        SettingsStore::instance()->setValue(QStringLiteral("youtube/path"), m_dir.path());
        // resetStore and the "last site" cases depend on there being exactly two sites.
        QCOMPARE(sites().size(), 2);
    }

    void init() { resetStore(); }

    void opensTheAskedSite_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("vimeoFirst");
        QTest::addColumn<QString>("shown");
        // In this table, code 0 maps to YouTube and code 2 to Vimeo. An unknown code such as 7
        // falls back to Vimeo, and code 1 shows no site. Code 3 shows whichever site is first in
        // sites(), so it depends on vimeoFirst.
        QTest::newRow("YouTube") << 0 << false << kYoutube;
        QTest::newRow("Vimeo") << 2 << false << kVimeo;
        QTest::newRow("unknown code means Vimeo") << 7 << false << kVimeo;
        QTest::newRow("Dailymotion has no entry") << 1 << false << QString();
        QTest::newRow("last site: YouTube first") << 3 << false << kYoutube;
        QTest::newRow("last site: Vimeo first") << 3 << true << kVimeo;
    }
    void opensTheAskedSite()
    {
        QFETCH(int, code);
        QFETCH(bool, vimeoFirst);
        QFETCH(QString, shown);
        // Only Vimeo gets an account, so whenever YouTube is shown it has nothing to choose from.
        site(kVimeo)->addAccount(QStringLiteral("v1"), QStringLiteral("pv"));
        if (vimeoFirst)
            Youtube::instance()->moveSiteAccountToFront(1);
        CUxDlLog dialog(nullptr, code);
        dialog.show();
        QCOMPARE(shownHost(dialog), shown);
        if (shown.isEmpty()) {
            // Nothing to choose: "OK" closes the dialog.
            QCOMPARE(dialog.accountCombo()->currentText(), QString());
            QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
            QVERIFY(dialog.okButton()->isEnabled());
            return;
        }
        // A site without accounts asks for one.
        QCOMPARE(dialog.okButton()->text(), shown == kVimeo ? QStringLiteral("OK") : QStringLiteral("Insert"));
        // Tab holders are numbered by site code, 0 for YouTube and 2 for Vimeo, not by position in
        // sites(). The highlight must sit on the holder of the site being shown.
        QWidget* holder = dialog.tabHolder(shown == kYoutube ? 0 : 2);
        QCOMPARE(dialog.chosenBg()->pos(), holder->pos());
        if (shown == kVimeo) {
            QCOMPARE(dialog.accountCombo()->currentText(), QStringLiteral("v1"));
            QCOMPARE(dialog.passwordEdit()->text(), QStringLiteral("pv"));
            QVERIFY(dialog.okButton()->isEnabled());
        }
    }

    void tabClickSlidesToTheSite()
    {
        site(kVimeo)->addAccount(QStringLiteral("v1"), QStringLiteral("pv"));
        CUxDlLog dialog(nullptr, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* vimeoTab = dialog.findChild<CUxTextBesideBtn*>(QStringLiteral("btnVimeo"));
        // The click lands at the centre of the tab's hit rectangle. The switch completes through
        // events, so the shown host is polled before the highlight and combo are checked.
        QTest::mouseClick(vimeoTab, Qt::LeftButton, {}, vimeoTab->hitRect().center());
        QTRY_COMPARE_WITH_TIMEOUT(shownHost(dialog), kVimeo, Waits::events());
        QCOMPARE(dialog.chosenBg()->pos(), dialog.tabHolder(2)->pos());
        QCOMPARE(dialog.accountCombo()->currentText(), QStringLiteral("v1"));
        dialog.close();
    }

    void modesFollowTheTyping()
    {
        SiteAccount* yt = site(kYoutube);
        yt->addAccount(QStringLiteral("alice"), QStringLiteral("pa"));
        yt->addAccount(QStringLiteral("bob"), QStringLiteral("pb"));
        CUxDlLog dialog(nullptr, 0);
        dialog.show();
        QLineEdit* name = dialog.accountCombo()->lineEdit();
        QLineEdit* pw = dialog.passwordEdit();
        QPushButton* ok = dialog.okButton();
        // Accounts are stored newest first, so after alice and then bob are added, the dialog
        // opens on bob with bob's password.
        QCOMPARE(name->text(), QStringLiteral("bob"));
        QCOMPARE(pw->text(), QStringLiteral("pb"));

        typeInto(name, QStringLiteral("alice"));
        // Typing a known name fills in its stored password, and the stored pair leaves the button
        // on "OK".
        QCOMPARE(pw->text(), QStringLiteral("pa"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isEnabled());

        QTest::keyClick(pw, Qt::Key_Backspace);
        QTest::keyClick(pw, Qt::Key_X);
        // The password goes from "pa" to "p" to "pX". It now differs from the stored one, so the
        // button offers "Modify".
        QCOMPARE(ok->text(), QStringLiteral("Modify"));
        QVERIFY(ok->isEnabled());

        typeInto(name, QStringLiteral("carol"));
        // An unknown name clears the password field and offers "Insert", which stays disabled
        // until a password is typed.
        QCOMPARE(pw->text(), QString());
        QCOMPARE(ok->text(), QStringLiteral("Insert"));
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(pw, QStringLiteral("pc"));
        QCOMPARE(ok->text(), QStringLiteral("Insert"));
        QVERIFY(ok->isEnabled());

        // An empty name keeps the button on "Insert" but disables it, even though a password is
        // present.
        typeInto(name, QString());
        QCOMPARE(ok->text(), QStringLiteral("Insert"));
        QVERIFY(!ok->isEnabled());
        dialog.close();
    }

    void twentyAccountsAndNoMore()
    {
        SiteAccount* yt = site(kYoutube);
        // 19 preloaded accounts plus one inserted through the dialog brings the site to the limit
        // of 20.
        for (int i = 0; i < 19; ++i)
            yt->addAccount(QStringLiteral("user%1").arg(i), QStringLiteral("p"));
        CUxDlLog dialog(nullptr, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* name = dialog.accountCombo()->lineEdit();
        typeInto(name, QStringLiteral("twentieth"));
        QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("p20"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // The inserted account goes to the front of both the store and the row list and becomes
        // the current combo entry, and the button returns to "OK".
        QCOMPARE(yt->accountNames().size(), 20);
        QCOMPARE(yt->accountNames().first(), QStringLiteral("twentieth"));
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.accountList()->count(), 20);
        QCOMPARE(row(dialog, 0)->name(), QStringLiteral("twentieth"));
        QCOMPARE(dialog.accountCombo()->currentIndex(), 0);

        typeInto(name, QStringLiteral("twentyfirst"));
        QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("p21"));
        // The clock starts before the rejected click, so the elapsed time below bounds how long
        // the balloon stays on screen.
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // The 21st insert is refused: the count stays at 20, the name is not stored, and the
        // button stays on "Insert".
        QCOMPARE(yt->accountNames().size(), 20);
        QVERIFY(!yt->accountNames().contains(QStringLiteral("twentyfirst")));
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("Insert"));
        QCOMPARE(dialog.accountList()->count(), 20);
        QWidget* shown = balloon(&dialog);
        QVERIFY(shown);
        QCOMPARE(static_cast<CToolTipText*>(shown)->text(), QStringLiteral("error more than 20."));
        QCOMPARE(static_cast<CToolTipText*>(shown)->textColor(), QColor(QStringLiteral("#919499")));
        // The balloon has to disappear by itself within 10 s. The check that follows sets only a
        // lower bound, at least 1400 ms after the click.
        QTRY_VERIFY_WITH_TIMEOUT(balloon(&dialog) == nullptr, Waits::ms(10000));
        QVERIFY2(clock.elapsed() >= 1400, qPrintable(QString::number(clock.elapsed())));
        // The file holds the twenty.
        AccountTrusteeship reread(apPath());
        QCOMPARE(reread.sites()->at(0)->accountNames().size(), 20);
        dialog.close();
    }

    void modifyKeepsTheCountAndGoesFirst()
    {
        SiteAccount* yt = site(kYoutube);
        // Added as a, b, c, so the store holds c, b, a.
        for (const char* n : {"a", "b", "c"})
            yt->addAccount(QLatin1String(n), QStringLiteral("old"));
        CUxDlLog dialog(nullptr, 0);
        dialog.show();
        typeInto(dialog.accountCombo()->lineEdit(), QStringLiteral("a"));
        typeInto(dialog.passwordEdit(), QStringLiteral("new"));
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("Modify"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // Modifying "a" keeps the count at 3 and moves "a" to the front: c, b, a becomes a, c, b.
        QCOMPARE(yt->accountNames(), (QStringList{"a", "c", "b"}));
        QString a = QStringLiteral("a");
        QCOMPARE(yt->password(a), QStringLiteral("new"));
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
        // The rows follow the store's new order, so a removal by row takes
        // the account the row shows.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(row(dialog, i)->name(), yt->accountNames().at(i));
        dialog.close();
    }

    void removalFromTheOpenPopup()
    {
        SiteAccount* yt = site(kYoutube);
        // Each account's password is "p" followed by its name, so the password shown can be
        // matched against the name.
        for (const char* n : {"a", "b", "c"})
            yt->addAccount(QLatin1String(n), QStringLiteral("p") + QLatin1String(n));
        CUxDlLog dialog(nullptr, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.accountCombo()->currentText(), QStringLiteral("c"));
        dialog.accountCombo()->showPopup();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.accountList()->isVisible(), Waits::events());
        QTest::mouseClick(row(dialog, 0)->removeButton(), Qt::LeftButton);
        // The store holds c, b, a and row 0 is "c", so removing it leaves b, a. The popup must
        // stay open afterwards.
        QCOMPARE(yt->accountNames(), (QStringList{"b", "a"}));
        QVERIFY(dialog.accountList()->isVisible());
        QCOMPARE(dialog.accountList()->count(), 2);
        // Whichever entry the combo lands on after the removal, its text and password must agree
        // with the store at that same index.
        const int current = dialog.accountCombo()->currentIndex();
        QVERIFY(current >= 0);
        QCOMPARE(dialog.accountCombo()->currentText(), yt->accountNames().at(current));
        QString shown = dialog.accountCombo()->currentText();
        QCOMPARE(dialog.passwordEdit()->text(), yt->password(shown));
        QCOMPARE(row(dialog, 1)->index(), 1);
        // A click on a row shows it and closes the popup.
        QTest::mouseClick(row(dialog, 1), Qt::LeftButton);
        // Row 1 is "a", so clicking it shows "a" with "pa".
        QCOMPARE(dialog.accountCombo()->currentText(), QStringLiteral("a"));
        QCOMPARE(dialog.passwordEdit()->text(), QStringLiteral("pa"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.accountList()->isVisible(), Waits::events());
        dialog.close();
    }

    void okConfirmsAndPutsTheSiteFirst()
    {
        site(kVimeo)->addAccount(QStringLiteral("v1"), QStringLiteral("pv"));
        // Stored order is v2, v1, so confirming v1 shows that OK also moves the confirmed account
        // to the front.
        site(kVimeo)->addAccount(QStringLiteral("v2"), QStringLiteral("pw2"));
        {
            CUxDlLog dialog(nullptr, 2);
            DialogAnswerer answerer;
            answerer.run("CUxDlLog", [](QWidget* d) {
                auto* log = static_cast<CUxDlLog*>(d);
                typeInto(log->accountCombo()->lineEdit(), QStringLiteral("v1"));
                QCOMPARE(log->okButton()->text(), QStringLiteral("OK"));
                QTest::mouseClick(log->okButton(), Qt::LeftButton);
            });
            QCOMPARE(dialog.exec(), 0);
            QVERIFY(answerer.allAnswered());
        }
        // After OK, Vimeo is first in memory, v1 is its first account, and loginSite maps a Vimeo
        // address to it.
        QCOMPARE(sites().first()->website(), kVimeo);
        QCOMPARE(site(kVimeo)->firstAccount().name, QStringLiteral("v1"));
        QCOMPARE(Youtube::instance()->loginSite(QStringLiteral("https://vimeo.com/9")), kVimeo);
        // The next opening for "the last site" shows Vimeo.
        CUxDlLog next(nullptr, 3);
        QCOMPARE(shownHost(next), kVimeo);
        // The new order lives in memory only; the current account was saved.
        AccountTrusteeship reread(apPath());
        QCOMPARE(reread.sites()->first()->website(), kYoutube);
        QCOMPARE(reread.sites()->at(1)->firstAccount().name, QStringLiteral("v1"));
    }

    void okWithNoSiteChangesNothing()
    {
        site(kYoutube)->addAccount(QStringLiteral("y"), QStringLiteral("py"));
        // The file's bytes are captured before the dialog opens, to compare against afterwards.
        AccountTrusteeship before(apPath());
        const QByteArray stored = before.serialized();
        // Code 1 shows no site, so OK only closes the dialog. The typed name is not stored, and
        // neither the site order nor the file changes.
        CUxDlLog dialog(nullptr, 1);
        DialogAnswerer answerer;
        answerer.run("CUxDlLog", [](QWidget* d) {
            auto* log = static_cast<CUxDlLog*>(d);
            // Something typed: the button keeps "OK" and is enabled.
            QTest::keyClicks(log->accountCombo()->lineEdit(), QStringLiteral("someone"));
            QCOMPARE(log->okButton()->text(), QStringLiteral("OK"));
            QVERIFY(log->okButton()->isEnabled());
            QTest::mouseClick(log->okButton(), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), 0);
        QCOMPARE(sites().first()->website(), kYoutube);
        QCOMPARE(AccountTrusteeship(apPath()).serialized(), stored);
    }

    void cancelAndCloseKeepTheChanges_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Cancel") << "btn_cancel";
        QTest::newRow("close") << "btnClose";
    }
    void cancelAndCloseKeepTheChanges()
    {
        QFETCH(QString, button);
        site(kYoutube)->addAccount(QStringLiteral("gone"), QStringLiteral("pg"));
        CUxDlLog dialog(nullptr, 0);
        DialogAnswerer answerer;
        // Inside the dialog, "added" is inserted (it goes first) and "gone" is removed from row 1.
        // Leaving by Cancel or by close still returns -1 and does not undo either change: the file
        // holds only "added".
        answerer.run("CUxDlLog", [button](QWidget* d) {
            auto* log = static_cast<CUxDlLog*>(d);
            typeInto(log->accountCombo()->lineEdit(), QStringLiteral("added"));
            QTest::keyClicks(log->passwordEdit(), QStringLiteral("pa"));
            QTest::mouseClick(log->okButton(), Qt::LeftButton);
            QCOMPARE(log->okButton()->text(), QStringLiteral("OK"));
            // "gone" is the second row now.
            log->accountCombo()->showPopup();
            QTest::mouseClick(row(*log, 1)->removeButton(), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), -1);
        QVERIFY(answerer.allAnswered());
        AccountTrusteeship reread(apPath());
        QCOMPARE(reread.sites()->at(0)->accountNames(), QStringList{"added"});
    }

    void styleTemplateFollowsTheScale()
    {
        CUxDlLog dialog(nullptr, 0);
        // The template keeps its four placeholders. The applied stylesheet has them filled in
        // order with width 17, height 10, right 11 and top 8, each passed through
        // UIBaseData::scaled.
        QVERIFY(dialog.styleTemplate().contains(QStringLiteral("width:%1px;height:%2px;right:%3px;top:%4px;")));
        QVERIFY(dialog.styleSheet().contains(QStringLiteral("width:%1px;height:%2px;right:%3px;top:%4px;")
                                                 .arg(UIBaseData::scaled(17))
                                                 .arg(UIBaseData::scaled(10))
                                                 .arg(UIBaseData::scaled(11))
                                                 .arg(UIBaseData::scaled(8))));
        // The Dailymotion tab is hidden, which fits code 1 having no site to show.
        QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("btnDaiWidget"))->isVisibleTo(&dialog));
        QCOMPARE(dialog.findChild<CUxTextBesideBtn*>(QStringLiteral("btnYtb"))->text(), QStringLiteral("YouTube"));
    }
};

QTEST_MAIN(TestUxDlLog)
#include "tst_uxdllog.moc"
