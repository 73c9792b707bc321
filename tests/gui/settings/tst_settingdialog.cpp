/*
 * Drives the downloader settings dialog with real clicks, key presses and wheel events, and checks
 * what each control writes to the settings store and to config.ini. initTestCase builds one
 * PopupBase with fixed screen metrics and replaces the UIServiceHooks with lambdas, so restart and
 * quit requests are recorded instead of carried out. cleanupTestCase clears those hooks again.
 * init sets the stored language back to "en" and zeroes the restart record before each test.
 * onDisk reads values through a second SettingsStore, so a test sees what reached the file rather
 * than what the shared instance holds. BoxAnswerer clicks a named button on each modal MsgDialog
 * the dialog raises.
 */
#include "PlatformGuard.h"

#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/UIBaseData/UIServiceHooks.h"
#include "gui/common/DropDownDialog.h"
#include "gui/settings/SettingDialog.h"
#include "gui/special/PopupForm/Unclassified/MsgDialog.h"
#include "shell/SettingsStore.h"
#include "ui_MsgDialog.h"
#include "ui_SettingDialog_Downloader.h"
#include "ui_SettingPage_Downloader.h"
#include "Waits.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest>
#include <functional>

namespace {

// The shared store the dialog itself reads and writes; tests seed values through it before
// building a dialog.
SettingsStore* store() { return SettingsStore::instance(); }

// The value as a fresh reader of config.ini sees it.
QString onDisk(const QString& key)
{
    // A new reader is built on every call, so nothing is carried over from an earlier read and the
    // value comes from the file in configDir.
    SettingsStore reader(store()->configDir(), false);
    return reader.value(key);
}

// Answers every message box that shows up with the named button.
class BoxAnswerer : public QObject
{
public:
    // A timer polls every 5 ms instead of waiting for a signal, because a modal box blocks the
    // test's code inside its own event loop while the timer keeps firing there; a box is answered
    // only once isModalRunning reports that the loop has started.
    explicit BoxAnswerer(const char* button) : m_button(button)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const QWidgetList all = QApplication::allWidgets();
            for (QWidget* w : all) {
                auto* box = qobject_cast<MsgDialog*>(w);
                // A box that is still visible on the next tick is already in m_answered and is
                // skipped, so count rises once per box and not once per tick.
                if (box && box->isVisible() && box->isModalRunning() && !m_answered.contains(box)) {
                    m_answered << box;
                    ++count;
                    heading = box->form()->lab_info->text();
                    // The button is found by object name, as the test rows pass it: "btn_0",
                    // "btn_1" or "btn_close".
                    box->findChild<QPushButton*>(QLatin1String(m_button))->click();
                }
            }
        });
        m_timer.start();
    }
    // count and heading let a test check how many boxes appeared and the info text of the last
    // one.
    int count = 0;
    QString heading;

private:
    // Only the pointer is kept, so the caller's characters must outlive the answerer;
    // languageFromTheList keeps its QByteArray alive for this reason.
    const char* m_button;
    QTimer m_timer;
    QList<QObject*> m_answered;
};

}

class TestSettingDialog : public QObject
{
    Q_OBJECT

    PopupBase* m_main = nullptr;
    // Arguments of the latest start-detached call, which is how the dialog restarts the program.
    QStringList m_restartArgs;
    int m_restarts = 0;

private slots:
    void initTestCase()
    {
        PopupBase::setScreenMetricsProvider([](QScreen*) {
            ScreenMetrics m;
            m.logicalDpi = 96;
            m.geometry = m.available = QRect(0, 0, 1920, 1080);
            return m;
        });
        m_main = new PopupBase(nullptr);
        m_main->setBaseSize(1078, 710);
        m_main->init(m_main, m_main, 1.0f, true);
        // Returning true tells the dialog that the restart was started, and the call is recorded
        // instead of spawning a process.
        UIServiceHooks::setStartDetached([this](const QString&, const QStringList& args) {
            m_restartArgs = args;
            ++m_restarts;
            return true;
        });
        // An empty quit keeps the test process running after a restart has been requested.
        UIServiceHooks::setQuit([] {});
    }

    void cleanupTestCase()
    {
        UIServiceHooks::setStartDetached(nullptr);
        UIServiceHooks::setQuit(nullptr);
        UIServiceHooks::setChooseFolder(nullptr);
        delete m_main;
    }

    void init()
    {
        // Every test starts in English; the language tests expect "English" to be selected when
        // the dialog opens.
        store()->setValue("base/language", "en");
        m_restarts = 0;
        m_restartArgs.clear();
    }

    // Each row names a check button by object name and gives the settings key that button writes.
    void boxesWriteAtOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::newRow("open folder") << "check_openFolder" << "setting/openFolder";
        QTest::newRow("shut down") << "check_shutDown" << "setting/shutdown";
        QTest::newRow("notify") << "check_notify" << "setting/notify";
        QTest::newRow("once") << "check_once" << "youtube/subscribeOnce";
        QTest::newRow("already") << "check_already" << "youtube/subscribeDownloaded";
        QTest::newRow("proxy") << "check_proxy" << "proxy/enabled";
    }
    // Three clicks turn the box on, off and on again; each must reach the file at once. Closing
    // the dialog must then leave the last value, "true", in place.
    void boxesWriteAtOnce()
    {
        QFETCH(QString, box);
        QFETCH(QString, key);
        // Starting from "false" makes the first click turn the box on.
        store()->setValue(key, "false");
        SettingDialog dialog(nullptr);
        dialog.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* b = dialog.pageWidget()->findChild<QPushButton*>(box);
        QVERIFY(!b->isChecked());
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(onDisk(key), QStringLiteral("true"));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(onDisk(key), QStringLiteral("false"));
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseClick(dialog.frame()->btn_close, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(onDisk(key), QStringLiteral("true"));
    }

    // The store changes while the dialog is hidden, so the second show must read the three boxes
    // again; otherwise they would keep their earlier states.
    void showingAgainReadsThreeBoxes()
    {
        SettingDialog dialog(nullptr);
        dialog.show(true);
        dialog.close();
        store()->setValue("setting/shutdown", "true");
        store()->setValue("setting/openFolder", "true");
        store()->setValue("setting/notify", "false");
        dialog.show(true);
        QVERIFY(dialog.page()->check_shutDown->isChecked());
        QVERIFY(dialog.page()->check_openFolder->isChecked());
        QVERIFY(!dialog.page()->check_notify->isChecked());
        dialog.close();
    }

    // Each row gives the confirmation box button to click, the language expected on disk
    // afterwards and the expected number of restarts. Cancel and close both leave "en" with no
    // restart; continue stores "de" and restarts once.
    void languageFromTheList_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("restarts");
        QTest::newRow("cancel") << "btn_1" << "en" << 0;
        QTest::newRow("close") << "btn_close" << "en" << 0;
        QTest::newRow("continue") << "btn_0" << "de" << 1;
    }
    void languageFromTheList()
    {
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        QFETCH(int, restarts);
        SettingDialog dialog(nullptr);
        dialog.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QComboBox* lan = dialog.page()->comboBox_Lan;
        QCOMPARE(lan->currentText(), QStringLiteral("English"));
        // Item 3 carries "de" under kLanguageRole, and that is the item the test picks.
        QCOMPARE(lan->itemData(3, SettingDialog::kLanguageRole).toString(), QStringLiteral("de"));
        // Kept in a local because BoxAnswerer holds only a pointer into it.
        const QByteArray button = answer.toLatin1();
        BoxAnswerer answerer(button.constData());
        // The box opens the shared list, not its own.
        QTest::mouseClick(lan, Qt::LeftButton);
        // Clicking the combo opens the shared DropDownDialog, which is why the combo's own view
        // must stay hidden.
        DropDownDialog* list = DropDownDialog::current();
        QVERIFY(list);
        QVERIFY(!lan->view()->isVisible());
        list->onItemClicked(list->list()->item(3));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.count, 1, Waits::events());
        // Restoring the choice asks nothing more.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(answerer.count, 1);
        QCOMPARE(answerer.heading, QStringLiteral("Changing Language"));
        QCOMPARE(onDisk("base/language"), stored);
        QCOMPARE(m_restarts, restarts);
        if (restarts)
            QCOMPARE(m_restartArgs, (QStringList{"normal", "restart"}));
        else
            QCOMPARE(lan->currentText(), QStringLiteral("English"));
        dialog.close();
    }

    // Pressing Down on the focused combo must raise the same confirmation; btn_1 cancels it, so
    // English stays selected and on disk.
    void keyDownOnTheLanguageBoxAsksToo()
    {
        SettingDialog dialog(nullptr);
        dialog.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        BoxAnswerer answerer("btn_1");
        QComboBox* lan = dialog.page()->comboBox_Lan;
        // Reached with the keyboard as a user would: Tab through the page.
        QApplication::setActiveWindow(&dialog);
        // At most 60 Tab presses; when nothing has focus the key goes to the dialog, and the
        // QCOMPARE below fails if the combo is never reached.
        for (int i = 0; i < 60 && QApplication::focusWidget() != lan; ++i) {
            QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&dialog);
            QTest::keyClick(from, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lan));
        QTest::keyClick(lan, Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.count, 1, Waits::events());
        QCOMPARE(lan->currentText(), QStringLiteral("English"));
        QCOMPARE(onDisk("base/language"), QStringLiteral("en"));
        dialog.close();
    }

    // A stored code missing from the list, such as "ko", leaves index -1. With "ja", label_10 gets
    // base font size 12 in pixels, against 11 for the first dialog.
    void unknownStoredLanguageLeavesNoCurrentItem()
    {
        store()->setValue("base/language", "ko");
        SettingDialog dialog(nullptr);
        QCOMPARE(dialog.page()->comboBox_Lan->currentIndex(), -1);
        store()->setValue("base/language", "ja");
        SettingDialog japanese(nullptr);
        QCOMPARE(japanese.page()->label_10->property("baseFontSize").toInt(), 12);
        QCOMPARE(japanese.page()->label_10->font().pixelSize(), 12);
        QCOMPARE(dialog.page()->label_10->property("baseFontSize").toInt(), 11);
    }

    void wheelAndScrolling()
    {
        SettingDialog dialog(nullptr);
        dialog.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QScrollBar* bar = dialog.frame()->scrollArea->verticalScrollBar();
        // Waits until layout makes the page taller than the viewport; the slider must then mirror
        // the scroll bar's maximum.
        QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 0, Waits::events());
        QCOMPARE(dialog.frame()->verticalSlider->maximum(), bar->maximum());

        // The wheel over a combo changes nothing.
        QComboBox* format = dialog.page()->box_format;
        const QString before = format->currentText();
        // An angle delta of (0, -120) is one wheel notch downward; sent straight to the combo, it
        // must leave the current text unchanged.
        QWheelEvent down(QPointF(5, 5), format->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(format, &down);
        QCOMPARE(format->currentText(), before);

        // An open list closes when the page scrolls.
        QTest::mouseClick(format, Qt::LeftButton);
        // A QPointer, because the list may be deleted instead of hidden, and the final check
        // accepts either outcome.
        QPointer<DropDownDialog> list = DropDownDialog::current();
        QVERIFY(list);

        // Over the slider strip the page scrolls (smoothly, by a timer).
        QWidget* strip = dialog.frame()->widget_slider;
        QWheelEvent turn(QPointF(5, 50), strip->mapToGlobal(QPoint(5, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip, &turn);
        // The page scrolls smoothly on a timer, so the value is polled until it moves; the slider
        // must then match the bar.
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, Waits::events());
        QCOMPARE(dialog.frame()->verticalSlider->value(), bar->value());
        QTRY_VERIFY_WITH_TIMEOUT(!list || !list->isVisible(), Waits::events());
        dialog.close();
    }

    void proxyFields()
    {
        // Empty proxy values: building the dialog alone must write "false" for proxy/enabled and
        // disable both edits.
        store()->setValue("proxy/enabled", "");
        store()->setValue("proxy/port", "");
        store()->setValue("proxy/hostName", "");
        SettingDialog dialog(nullptr);
        Ui::SettingPage_Downloader* page = dialog.page();
        QCOMPARE(onDisk("proxy/enabled"), QStringLiteral("false"));
        QVERIFY(!page->edit_proxyServer->isEnabled());
        QVERIFY(!page->edit_port->isEnabled());
        dialog.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QApplication::setActiveWindow(&dialog);
        QTest::mouseClick(page->check_proxy, Qt::LeftButton);
        QVERIFY(page->edit_proxyServer->isEnabled());
        QCOMPARE(onDisk("proxy/enabled"), QStringLiteral("true"));

        // The port is stored as typed, including non-digits such as "abc", once Tab moves focus
        // away.
        page->edit_port->setFocus();
        QTest::keyClicks(page->edit_port, "abc");
        QTest::keyClick(page->edit_port, Qt::Key_Tab);
        QCOMPARE(onDisk("proxy/port"), QStringLiteral("abc"));

        page->edit_proxyServer->setFocus();
        QTest::keyClicks(page->edit_proxyServer, "proxy.example");
        // The host name is typed without leaving the field, so closing the dialog has to save it;
        // the value is polled because it may land after the click returns.
        QTest::mouseClick(dialog.frame()->btn_close, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(onDisk("proxy/hostName"), QStringLiteral("proxy.example"), Waits::events());
    }

    void outputFolder()
    {
        QTemporaryDir dir;
        const QString chosen = dir.filePath("my videos");
        QDir().mkpath(chosen);
        store()->setValue("youtube/download", "/before");
        QString askedTitle;
        QString answer;
        // An empty answer stands for a cancelled folder chooser; the title the dialog asks with is
        // captured for the check below.
        UIServiceHooks::setChooseFolder([&](const QString& title, const QString&) {
            askedTitle = title;
            return answer;
        });
        // The guard records file manager requests in guard.fileManager rather than opening
        // anything.
        PlatformGuard guard;
        SettingDialog dialog(nullptr);
        Ui::SettingPage_Downloader* page = dialog.page();
        QCOMPARE(page->edit_output_video->text(), QStringLiteral("/before"));
        // Cancelled: nothing changes.
        QTest::mouseClick(page->browse_output_video, Qt::LeftButton);
        QCOMPARE(askedTitle, QStringLiteral("Select Output Directory"));
        QCOMPARE(onDisk("youtube/download"), QStringLiteral("/before"));
        answer = chosen;
        QTest::mouseClick(page->browse_output_video, Qt::LeftButton);
        // The store and the edit hold the toStoredPath form, while the open-folder request carries
        // the chosen path as it was.
        QCOMPARE(onDisk("youtube/download"), SettingsStore::toStoredPath(chosen));
        QCOMPARE(page->edit_output_video->text(), SettingsStore::toStoredPath(chosen));
        QTest::mouseClick(page->open_output_video, Qt::LeftButton);
        QCOMPARE(guard.fileManager.size(), 1);
        QCOMPARE(guard.fileManager.at(0).kind, FileManager::Request::OpenFolder);
        QCOMPARE(guard.fileManager.at(0).folder, chosen);
        // Cleared here because the lambda captures locals of this test.
        UIServiceHooks::setChooseFolder(nullptr);
    }

    void formatAndResolution()
    {
        SettingDialog dialog(nullptr);
        Ui::SettingPage_Downloader* page = dialog.page();
        // Four formats; picking one writes youtube/defaultExt at once, and picking a resolution
        // writes youtube/defaultResolution.
        QCOMPARE(page->box_format->count(), 4);
        page->box_format->setCurrentIndex(page->box_format->findText("webm"));
        QCOMPARE(onDisk("youtube/defaultExt"), QStringLiteral("webm"));
        page->box_resolution->setCurrentIndex(page->box_resolution->findText("720p"));
        QCOMPARE(onDisk("youtube/defaultResolution"), QStringLiteral("720p"));
        // Index 0, "Highest Resolution", stores an empty value rather than its text.
        page->box_resolution->setCurrentIndex(0);
        QCOMPARE(page->box_resolution->currentText(), QStringLiteral("Highest Resolution"));
        QCOMPARE(onDisk("youtube/defaultResolution"), QString());
    }

    void templates()
    {
        SettingDialog dialog(nullptr);
        dialog.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The checks match the style-sheet text literally, leading zero included; the 888x590 size
        // holds under the 96 dpi metrics set in initTestCase.
        QVERIFY(dialog.pageWidget()->styleSheet().contains("width:032px;"));
        QVERIFY(dialog.pageWidget()->styleSheet().contains("height:038px;"));
        QVERIFY(dialog.frame()->verticalSlider->styleSheet().contains("height:0137px;"));
        QCOMPARE(dialog.size(), QSize(888, 590));
        dialog.close();
    }
};

// QTEST_MAIN creates the QApplication that the widgets and BoxAnswerer's allWidgets scan rely on.
QTEST_MAIN(TestSettingDialog)
#include "tst_settingdialog.moc"
