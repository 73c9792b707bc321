// Linked into a copy of the program for the start-up tests. It replaces the
// power-off with a recorder before main runs, and, once the event loop runs,
// reports what it sees and does what TW_PROBE_ACTION asks.

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/ItemDownloader.h"
#include "function/Youtube/private/YoutubePrivate.h"
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/special/PopupForm/Unclassified/ErrorDialog.h"
#include "platform/FileManager.h"
#include "platform/MailClient.h"
#include "platform/PowerOff.h"
#include "shell/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class RecordingPowerOff : public PowerOffBackend
{
public:
    bool powerOff() override
    {
        QFile log(qEnvironmentVariable("TW_PROBE_POWEROFF_LOG"));
        if (!log.open(QIODevice::Append | QIODevice::Text))
            return false;
        const QByteArray line = "poweroff app=" + QByteArray(QCoreApplication::instance() ? "1" : "0")
            + " working=" + SettingsStore::instance()->value(QStringLiteral("special/workingProperly")).toUtf8()
            + "\n";
        log.write(line);
        return true;
    }
};

struct InstallRecorder
{
    InstallRecorder() { PowerOff::setBackend(std::make_unique<RecordingPowerOff>()); }
} g_installRecorder;

void say(const QByteArray& line)
{
    std::fputs(("probe: " + line + "\n").constData(), stdout);
    std::fflush(stdout);
}

// By class name, in order.
QByteArray visiblePopups()
{
    QList<QByteArray> names;
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget* w : all) {
        if (w->inherits("PopupBase") && w->isVisible())
            names << w->metaObject()->className();
    }
    std::sort(names.begin(), names.end());
    return names.join(',');
}

void reportWindows()
{
    say("windows=" + visiblePopups());
    // What a taskbar or window switcher shows for each window on screen.
    QByteArray titles;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (w->isVisible())
            titles += QByteArray(titles.isEmpty() ? "" : "|") + w->windowTitle().toUtf8();
    }
    say("titles=" + titles);
}

bool mediaLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libavcodec.so");
}

void reportRows()
{
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget* w : all) {
        if (!w->inherits("ErrorDialog"))
            continue;
        QByteArray line = "rows";
        for (const char* row : {"log", "dump", "zip"}) {
            auto* r = w->findChild<QWidget*>(QLatin1String("widget_") + QLatin1String(row));
            line += QByteArray(" ") + row + "=" + (r && r->isVisible() ? "1" : "0");
        }
        say(line);
    }
}

// Waits for the report window, says on which thread and how it shows, then
// presses the named control ("tip" activates the tip's link).
std::atomic<bool> g_workerReturned{false};

void pressInReportWindow(const QByteArray& control, bool afterWorker = false)
{
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, control, afterWorker] {
        // A worker that waited for the window would never get here.
        if (afterWorker && !g_workerReturned)
            return;
        const QWidgetList all = QApplication::allWidgets();
        for (QWidget* w : all) {
            if (!w->inherits("ErrorDialog") || !w->isVisible())
                continue;
            poll->stop();
            poll->deleteLater();
            const bool gui = w->thread() == QCoreApplication::instance()->thread()
                && QThread::currentThread() == QCoreApplication::instance()->thread();
            say(QByteArray("report window gui=") + (gui ? "1" : "0") + " modal=" + (w->isModal() ? "1" : "0"));
            if (control == "tip") {
                auto* tip = w->findChild<QLabel*>(QStringLiteral("tip"));
                emit tip->linkActivated(QStringLiteral("mailto:x"));
            } else if (auto* b = w->findChild<QPushButton*>(QString::fromLatin1(control))) {
                b->click();
            }
            return;
        }
    });
    poll->start();
}

class FatalWorker : public QThread
{
protected:
    void run() override
    {
        showFatalErrorAndExit(QStringLiteral("parse full profile error"));
        say("worker returned");
        g_workerReturned = true;
    }
};

// The engine's threads that still run once main has returned: registered
// after the engine was made, this exit routine runs before the engine is
// destroyed, while other statics are already going.
Youtube* g_engineAtExit = nullptr;

void reportEngineThreadsAtExit()
{
    YoutubePrivate* d = g_engineAtExit->privatePart();
    QByteArray names;
    const auto note = [&names](const QThread* t, const char* name) {
        if (t->isRunning())
            names += QByteArray(names.isEmpty() ? "" : ",") + name;
    };
    note(d->downloads(), "DownloadThread");
    for (const ItemDownloader* w : d->downloads()->workers())
        note(w, "ItemDownloader");
    note(d->analyseThread(), "AnalyseThread");
    note(d->subtitles(), "SubtitleThread");
    note(d->upgrader(), "UpgradeYtb");
    if (d->downloadingStore()->isWriterRunning())
        names += QByteArray(names.isEmpty() ? "" : ",") + "list writer";
    say("engine threads after main=" + names);
}

// Says, once, which message box is up and which windows stand behind it; the
// test sends its signal then.
void watchForMessage()
{
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [poll] {
        const QWidgetList all = QApplication::allWidgets();
        for (QWidget* w : all) {
            auto* box = qobject_cast<PopupBase*>(w);
            if (!box || !w->inherits("MsgDialog") || !box->isVisible() || !box->isModalRunning())
                continue;
            poll->stop();
            poll->deleteLater();
            auto* heading = w->findChild<QLabel*>(QStringLiteral("lab_info"));
            say("message shown over " + visiblePopups() + ": " + (heading ? heading->text().toUtf8() : QByteArray()));
            return;
        }
    });
    poll->start(10);
}

// As the first window shows, before any event loop of the program has run:
// "stop" stops the whole process, and the test sends its signal and lets it
// go on; "signal" has the program's own handler take a SIGTERM there and the
// start go through its events, as any loop or event run of the start would.
class AtFirstWindow : public QObject
{
public:
    explicit AtFirstWindow(const QByteArray& what) : m_what(what) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("PopupBase")) {
            QCoreApplication::instance()->removeEventFilter(this);
            say(m_what + " at the first window: " + watched->metaObject()->className());
            if (m_what == "stop") {
                ::raise(SIGSTOP);
            } else {
                ::raise(SIGTERM);
                QCoreApplication::processEvents();
                // Only a loop that runs after this says so.
                QTimer::singleShot(0, QCoreApplication::instance(), [] { say("loop ran after the signal"); });
            }
        }
        return false;
    }

private:
    QByteArray m_what;
};

void onApplication()
{
    // Nothing in these runs reaches a real mail program or file manager.
    MailClient::setHandlerForTesting([](const QUrl& u) {
        say("mail " + u.toEncoded());
        return true;
    });
    FileManager::setHandlerForTesting([](const FileManager::Request& r) {
        say("folder " + r.folder.toUtf8());
        return true;
    });

    const QByteArray early = qgetenv("TW_PROBE_ACTION");
    if (early == "stop-at-first-window")
        QCoreApplication::instance()->installEventFilter(new AtFirstWindow("stop"));
    else if (early == "signal-at-first-window")
        QCoreApplication::instance()->installEventFilter(new AtFirstWindow("signal"));

    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        say("event loop running");
        reportWindows();
        say(QByteArray("media=") + (mediaLoaded() ? "1" : "0"));
        say("ready");
        const QByteArray action = qgetenv("TW_PROBE_ACTION");
        if (action == "tr") {
            say("tr=" + QCoreApplication::translate("MsgDialog", "Done").toUtf8());
            QCoreApplication::quit();
        } else if (action == "rows") {
            reportRows();
            QCoreApplication::quit();
        } else if (action == "shutdown") {
            UIBaseData::instance()->setShutdownRequested(true);
            QCoreApplication::quit();
        } else if (action == "quit") {
            QCoreApplication::quit();
        } else if (action == "media") {
            auto* poll = new QTimer(QCoreApplication::instance());
            QObject::connect(poll, &QTimer::timeout, [] {
                if (!mediaLoaded())
                    return;
                say("media loaded");
                QCoreApplication::quit();
            });
            poll->start(20);
        } else if (action.startsWith("press:")) {
            pressInReportWindow(action.mid(6));
        } else if (action == "fatal") {
            pressInReportWindow("btn_doen");
            showFatalErrorAndExit(QStringLiteral("parse full profile error"));
            say("fatal returned");
        } else if (action == "download-all") {
            // Once the stored entries are rows, "Download all" is pressed.
            auto* poll = new QTimer(QCoreApplication::instance());
            QObject::connect(poll, &QTimer::timeout, [poll] {
                const QWidgetList all = QApplication::allWidgets();
                for (QWidget* w : all) {
                    auto* b = qobject_cast<QPushButton*>(w);
                    if (!b || b->objectName() != QLatin1String("btn_dowloadAll") || !b->isVisible()
                        || !b->isEnabled())
                        continue;
                    poll->stop();
                    poll->deleteLater();
                    g_engineAtExit = Youtube::instance();
                    std::atexit(reportEngineThreadsAtExit);
                    b->click();
                    say("download-all clicked");
                    return;
                }
            });
            poll->start(20);
        } else if (action == "watch-message") {
            watchForMessage();
        } else if (action == "fatal-worker") {
            pressInReportWindow("btn_doen", true);
            auto* worker = new FatalWorker;
            QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
            worker->start();
        }
    });
}

}

Q_COREAPP_STARTUP_FUNCTION(onApplication)
