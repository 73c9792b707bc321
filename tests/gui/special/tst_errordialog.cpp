/*
 * Checks ErrorDialog against report files in a temporary folder: each test writes some of the log,
 * dump and archive files, builds the dialog and checks which rows appear, what the copy,
 * open-folder and mail actions hand over, and how modal runs end. useFolder rewrites every report
 * path in SettingsStore so the dialog reads only from that folder, and init resets those paths,
 * the PlatformGuard and the files before each test. Actions meant to happen inside exec() go
 * through whenRunning, which waits for the modal loop before acting, and results are read back
 * from the guard's recorded requests afterwards.
 */
#include "Legibility.h"
#include "PlatformGuard.h"

#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/special/PopupForm/Unclassified/ErrorDialog.h"
#include "shell/SettingsStore.h"
#include "ui_ErrorDialog.h"
#include "Waits.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>
#include <functional>

namespace {
// Polls every 5 ms until the dialog both runs its modal loop and is visible, then calls fn once;
// exec() blocks the test, so anything done inside it must be queued like this. The timer is a
// child of the dialog, so it goes away with the dialog even if the condition is never met.
void whenRunning(PopupBase* dialog, std::function<void()> fn)
{
    auto* poll = new QTimer(dialog);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, poll, fn] {
        if (dialog->isModalRunning() && dialog->isVisible()) {
            // Stopping the timer before fn runs keeps fn to a single call even if fn processes
            // events itself.
            poll->stop();
            poll->deleteLater();
            fn();
        }
    });
    poll->start();
}

void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos)
{
    // The changed button is LeftButton except on a move, and the held buttons are LeftButton
    // except on release, so a move after a press reads as a left-button drag and a release as the
    // left button let go.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The pic label's style sheet carries the folder icon; the open-folder tests read it to see which
// of the normal, hover and pressed images the button state chose.
QString picture(ErrorDialog& dialog)
{
    return dialog.form()->pic->styleSheet();
}
}

class TestErrorDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Main popup made once for the whole run.
    PopupBase* m_main = nullptr;
    // Records platform requests instead of carrying them out: fileManager and mails are read back
    // by the tests, and mailAnswer sets what a mail request reports.
    PlatformGuard* m_guard = nullptr;

    // Points the report settings at a folder of the given name.
    QString useFolder(const QString& name)
    {
        // An empty name means the temp folder itself, which is kept; a named subfolder is wiped
        // first so files from an earlier data row cannot show up in this one.
        const QString folder = name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
        if (!name.isEmpty())
            QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        SettingsStore* store = SettingsStore::instance();
        // All five keys are set on each call, so log, log copy, dump and archive always sit in the
        // same folder; the log copy is the file named by criticalLog, "Error File.txt".
        store->setValue(QStringLiteral("base/configPath"), SettingsStore::toStoredPath(folder));
        store->setValue(QStringLiteral("base/Log"), SettingsStore::toStoredPath(folder + "/log.txt"));
        store->setValue(QStringLiteral("base/criticalLog"), SettingsStore::toStoredPath(folder + "/Error File.txt"));
        store->setValue(QStringLiteral("base/dump"), SettingsStore::toStoredPath(folder + "/Error File.dmp"));
        store->setValue(QStringLiteral("base/errorZip"), SettingsStore::toStoredPath(folder + "/Error File.zip"));
        return folder;
    }

    // A file in the temp folder itself, where useFolder(QString()) points the settings.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A failed open records the failure and returns from this helper only; the calling test goes
    // on but is already marked failed.
    static void write(const QString& file, const QByteArray& data)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

private slots:
    // The guard is created before any dialog, so platform requests are caught from the first test
    // on. The metrics provider reports 96 dpi on a 1920 by 1080 screen.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_guard = new PlatformGuard;
        useFolder(QString());
        // A screen where the interface factor is 1.0.
        PopupBase::setScreenMetricsProvider([](QScreen*) {
            ScreenMetrics m;
            m.logicalDpi = 96;
            m.geometry = m.available = QRect(0, 0, 1920, 1080);
            return m;
        });
        m_main = new PopupBase(nullptr);
        m_main->setBaseSize(1078, 710);
        m_main->init(m_main, m_main, 1.0f, true);
    }

    void cleanupTestCase()
    {
        delete m_main;
        delete m_guard;
    }

    // Each test starts with the settings on the temp folder, an empty guard whose mail requests
    // succeed, a fixed site value and none of the four report files.
    void init()
    {
        useFolder(QString());
        m_guard->clear();
        m_guard->mailAnswer = true;
        // base/site selects the support address; mailAddressByEdition changes it per row.
        SettingsStore::instance()->setValue(QStringLiteral("base/site"), QStringLiteral("qorvdvd"));
        for (const char* name : {"log.txt", "Error File.txt", "Error File.dmp", "Error File.zip"})
            QFile::remove(path(QLatin1String(name)));
    }

    // Each flag creates one file before the dialog is built. The stale-copy row leaves an old
    // "Error File.txt" with no log.txt behind it, and the test expects that copy to be gone.
    void rowsFollowTheFiles_data()
    {
        QTest::addColumn<bool>("log");
        QTest::addColumn<bool>("staleCopy");
        QTest::addColumn<bool>("dump");
        QTest::addColumn<bool>("zip");
        QTest::newRow("nothing") << false << false << false << false;
        QTest::newRow("only the dump") << false << false << true << false;
        QTest::newRow("log copied") << true << false << false << false;
        QTest::newRow("stale copy without a log") << false << true << false << false;
        QTest::newRow("all three") << true << false << true << true;
    }
    void rowsFollowTheFiles()
    {
        QFETCH(bool, log);
        QFETCH(bool, staleCopy);
        QFETCH(bool, dump);
        QFETCH(bool, zip);
        if (log)
            write(path("log.txt"), "this run's log\n");
        if (staleCopy)
            write(path("Error File.txt"), "an earlier run\n");
        if (dump)
            write(path("Error File.dmp"), "dump");
        if (zip)
            write(path("Error File.zip"), "zip");

        // All files are in place before the dialog is built. Visibility is compared only after the
        // window is exposed, since isVisible is false before show.
        ErrorDialog dialog(nullptr, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Ui::ErrorDialog* ui = dialog.form();
        QCOMPARE(ui->widget_log->isVisible(), log);
        QCOMPARE(ui->widget_dump->isVisible(), dump);
        QCOMPARE(ui->widget_zip->isVisible(), zip);
        // The log row offers a fresh copy of the log; a stale copy is gone.
        QCOMPARE(QFile::exists(path("Error File.txt")), log);
        if (log) {
            QFile copy(path("Error File.txt"));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            // With a log present the copy must match log.txt byte for byte.
            QCOMPARE(copy.readAll(), QByteArray("this run's log\n"));
        }
        // 20 px is the line height expected at the factor 1.0 set in initTestCase.
        QVERIFY(ui->lab_error->text().contains(QStringLiteral("line-height:20px")));
        QVERIFY(ui->tip->text().contains(ErrorDialog::supportAddress()));
        dialog.close();
        QVERIFY(!dialog.isVisible());
    }

    // The dialog is never shown: the copy buttons work on a hidden dialog. The path button puts
    // the dump setting's text on the clipboard, while the file button puts a single file URL in
    // text/uri-list form and no other format.
    void copyButtons()
    {
        write(path("Error File.dmp"), "dump");
        ErrorDialog dialog(nullptr, false);
        dialog.form()->btn_copyDumpPath->click();
        QCOMPARE(QApplication::clipboard()->text(),
                 SettingsStore::instance()->value(QStringLiteral("base/dump")));
        dialog.form()->btn_copyDump->click();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->formats(), QStringList{QStringLiteral("text/uri-list")});
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(path("Error File.dmp"))});
    }

    // "btn_doen" is the object name as it stands in the form; findChild looks buttons up by that
    // exact name.
    void doneAndCloseEndTheModalRun_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("done") << "btn_doen";
        QTest::newRow("close") << "btn_close";
    }
    // Both buttons end exec() with 0 and hide the dialog. The timer here lives on the stack, so it
    // is only stopped, not deleted, once it has pressed.
    void doneAndCloseEndTheModalRun()
    {
        QFETCH(QString, button);
        ErrorDialog dialog(nullptr, false);
        QPushButton* b = dialog.findChild<QPushButton*>(button);
        QVERIFY(b);
        // Pressed once the dialog's own modal loop shows it.
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (dialog.isModalRunning() && dialog.isVisible()) {
                poll.stop();
                b->click();
            }
        });
        poll.start();
        QCOMPARE(dialog.exec(), 0);
        QVERIFY(!dialog.isVisible());
    }

    // Walks the button through hover, press, drag out, drag back and release inside. Only the
    // release inside asks the file manager, once, to show the dump and archive in the report
    // folder; the icon follows each state and the dialog stays open.
    void openFolderAsksForTheExistingFiles()
    {
        write(path("Error File.dmp"), "dump");
        write(path("Error File.zip"), "zip");
        ErrorDialog dialog(nullptr, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPushButton* b = dialog.form()->btn_openFolder;
        const QPoint inside(b->width() / 2, b->height() / 2);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(b, &enter);
        QCOMPARE(picture(dialog), QStringLiteral("border-image: url(:/res/folder_s_hover.png);"));
        sendMouse(b, QEvent::MouseButtonPress, inside);
        QCOMPARE(picture(dialog), QStringLiteral("border-image: url(:/res/folder_s_down.png);"));
        // Dragging out while held falls back to the hover image, not the normal one; moving back
        // in restores the pressed image.
        sendMouse(b, QEvent::MouseMove, QPoint(-5, -5));
        QCOMPARE(picture(dialog), QStringLiteral("border-image: url(:/res/folder_s_hover.png);"));
        sendMouse(b, QEvent::MouseMove, inside);
        QCOMPARE(picture(dialog), QStringLiteral("border-image: url(:/res/folder_s_down.png);"));
        // No request yet: pressing alone opens nothing.
        QVERIFY(m_guard->fileManager.isEmpty());
        sendMouse(b, QEvent::MouseButtonRelease, inside);
        QCOMPARE(picture(dialog), QStringLiteral("border-image: url(:/res/folder_s_nor.png);"));
        QCOMPARE(m_guard->fileManager.size(), 1);
        QCOMPARE(m_guard->fileManager.at(0).kind, FileManager::Request::ShowItems);
        QCOMPARE(m_guard->fileManager.at(0).folder, m_dir.path());
        // Only the files written here are listed, dump before archive; log.txt does not exist in
        // this test.
        QCOMPARE(m_guard->fileManager.at(0).files, (QStringList{path("Error File.dmp"), path("Error File.zip")}));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(b, &leave);
        QCOMPARE(picture(dialog), QStringLiteral("border-image: url(:/res/folder_s_nor.png);"));
        // The window stays; nothing made the archive.
        QVERIFY(dialog.isVisible());
        dialog.close();
    }

    // Pressed, the button turns dark; its words turn light with it.
    void pressedOpenFolderIsReadable()
    {
        ErrorDialog dialog(nullptr, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPushButton* b = dialog.form()->btn_openFolder;
        QLabel* words = dialog.form()->label_2;
        // The words' rectangle in the button's own coordinates, so it selects the same pixels in
        // both grabs of the button.
        const QRect area(words->mapTo(b, QPoint(0, 0)), words->size());
        // Checked once unpressed as a baseline, then again on the image grabbed while held.
        QVERIFY(Legibility::readablePixels(b->grab().toImage(), area) >= 20);
        sendMouse(b, QEvent::MouseButtonPress, QPoint(b->width() / 2, b->height() / 2));
        // Waits until the button reports down so the grab shows the pressed look.
        QTRY_VERIFY_WITH_TIMEOUT(b->isDown(), Waits::events());
        const QImage pressed = b->grab().toImage();
        // Moving and releasing 20 px right of the button ends the press without a click, so no
        // folder request follows, which the check below relies on.
        sendMouse(b, QEvent::MouseMove, QPoint(b->width() + 20, 3));
        sendMouse(b, QEvent::MouseButtonRelease, QPoint(b->width() + 20, 3));
        const int readable = Legibility::readablePixels(pressed, area);
        // On failure the message gives the count and the fill colour found in the area.
        QVERIFY2(readable >= 20, qPrintable(QStringLiteral("%1 readable pixels on %2").arg(readable)
                                                .arg(Legibility::fill(pressed, area).name())));
        QVERIFY(m_guard->fileManager.isEmpty());
        dialog.close();
    }

    // A press that ends outside the button asks for nothing and leaves the normal icon.
    void openFolderReleasedOutsideAsksNothing()
    {
        ErrorDialog dialog(nullptr, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPushButton* b = dialog.form()->btn_openFolder;
        sendMouse(b, QEvent::MouseButtonPress, QPoint(3, 3));
        sendMouse(b, QEvent::MouseMove, QPoint(b->width() + 20, 3));
        sendMouse(b, QEvent::MouseButtonRelease, QPoint(b->width() + 20, 3));
        QCOMPARE(picture(dialog), QStringLiteral("border-image: url(:/res/folder_s_nor.png);"));
        QVERIFY(m_guard->fileManager.isEmpty());
        dialog.close();
    }

    // A settings folder with a blank, "#" and "&" in its name: the mail's
    // body still names exactly the files that exist, separators as they are.
    void mailNamesTheExistingFiles_data()
    {
        QTest::addColumn<bool>("log");
        QTest::addColumn<bool>("dump");
        QTest::addColumn<bool>("zip");
        QTest::newRow("log and dump") << true << true << false;
        QTest::newRow("only the dump") << false << true << false;
        QTest::newRow("nothing") << false << false << false;
        QTest::newRow("all three") << true << true << true;
    }
    void mailNamesTheExistingFiles()
    {
        QFETCH(bool, log);
        QFETCH(bool, dump);
        QFETCH(bool, zip);
        // A blank, "#", "&" and a literal "%20" must all be encoded in a mailto query; the fully
        // decoded body must still give back the folder exactly.
        const QString folder = useFolder(QStringLiteral("my reports #1 & more%20"));
        if (log)
            write(folder + "/log.txt", "log");
        if (dump)
            write(folder + "/Error File.dmp", "dump");
        if (zip)
            write(folder + "/Error File.zip", "zip");
        ErrorDialog dialog(nullptr, false);
        // Pressing the mail button ends the modal run; the guard records the request instead of
        // opening it.
        whenRunning(&dialog, [&] { QTest::mouseClick(dialog.form()->btn_mailbox, Qt::LeftButton); });
        dialog.exec();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(m_guard->mails.size(), 1);
        const QUrl mail = m_guard->mails.at(0);
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), QStringLiteral("support@quenmark.example"));
        const QUrlQuery q(mail);
        // The query holds only subject and body.
        QCOMPARE(q.queryItems().size(), 2);
        QCOMPARE(q.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Program didn't work properly"));
        // The log row names the copy "Error File.txt", not log.txt; entries follow log, dump,
        // archive order, each in brackets and followed by a blank.
        QString expected = QStringLiteral("Tips: please add attachment ");
        if (log)
            expected += "[" + folder + "/Error File.txt] ";
        if (dump)
            expected += "[" + folder + "/Error File.dmp] ";
        if (zip)
            expected += "[" + folder + "/Error File.zip] ";
        expected += "to us.";
        QCOMPARE(q.queryItemValue("body", QUrl::FullyDecoded), expected);
        // Mailing never creates the archive: it exists afterwards only in the row that wrote it.
        QVERIFY(!QFile::exists(folder + "/Error File.zip") || zip);
    }

    // An empty site gets the same address as the fixed site set in init, which
    // mailNamesTheExistingFiles expects.
    void mailAddressByEdition_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("address");
        QTest::newRow("PELODVD") << "PELODVD" << "support@pelodvd.example";
        QTest::newRow("empty") << "" << "support@quenmark.example";
        QTest::newRow("marbleton_4k") << "Marbleton_4K" << "support4k@marbleton.example";
    }
    void mailAddressByEdition()
    {
        QFETCH(QString, site);
        QFETCH(QString, address);
        SettingsStore::instance()->setValue(QStringLiteral("base/site"), site);
        ErrorDialog dialog(nullptr, false);
        // The tip's link carries the site's address from construction on, without showing the
        // dialog.
        QVERIFY(dialog.form()->tip->text().contains("href=\"" + address + "\""));
        // With the guard refusing, mailToUxSupport returns false, yet the request with the right
        // address is still recorded.
        m_guard->mailAnswer = false;
        QVERIFY(!dialog.mailToUxSupport());
        QCOMPARE(m_guard->mails.size(), 1);
        QCOMPARE(m_guard->mails.at(0).path(), address);
    }

    // Reaching the link needs keyboard focus, so the dialog is made the active window first.
    void tabToTheTipLinkAndReturnMails()
    {
        ErrorDialog dialog(nullptr, false);
        bool reached = false;
        whenRunning(&dialog, [&] {
            QApplication::setActiveWindow(&dialog);
            QLabel* tip = dialog.form()->tip;
            // Tab reaches the label, the next Tab its link.
            const auto onLink = [tip] { return QApplication::focusWidget() == tip && !tip->selectedText().isEmpty(); };
            // At most 40 Tabs, sent to the focused widget or to the dialog when nothing has focus;
            // the label counts as on its link once it has focus and selected text.
            for (int i = 0; i < 40 && !onLink(); ++i) {
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
                QTest::keyClick(target, Qt::Key_Tab);
            }
            // Recorded instead of verified here: a failing QVERIFY inside the lambda would only
            // leave the lambda, and a dialog left open would keep exec() from returning.
            reached = onLink();
            QTest::keyClick(tip, Qt::Key_Return);
            // Closed by hand when Return did not end it, so exec() always returns and the check
            // after it can report the failure.
            if (dialog.isVisible())
                dialog.close();
        });
        dialog.exec();
        QVERIFY(reached);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(m_guard->mails.size(), 1);
        QCOMPARE(m_guard->mails.at(0).scheme(), QStringLiteral("mailto"));
    }

    // Escape and the window manager's close leave the dialog up; only the Done button then ends
    // it, and no mail is sent.
    void escapeAndWindowCloseKeepItOpen()
    {
        ErrorDialog dialog(nullptr, false);
        bool open = false;
        whenRunning(&dialog, [&] {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.windowHandle()->close();
            open = dialog.isVisible();
            dialog.form()->btn_doen->click();
        });
        dialog.exec();
        QVERIFY(open);
        QVERIFY(m_guard->mails.isEmpty());
    }

    // Calls the mail and open-folder actions directly on a shown dialog, outside any modal run;
    // init removed the archive, and none may exist afterwards.
    void neverWritesTheArchive()
    {
        ErrorDialog dialog(nullptr, false);
        dialog.show();
        dialog.mailToUxSupport();
        dialog.openReportFolder();
        dialog.close();
        QVERIFY(!QFile::exists(path("Error File.zip")));
    }
};

QTEST_MAIN(TestErrorDialog)
#include "tst_errordialog.moc"
