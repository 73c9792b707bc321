// The download page takes the selection the URL analysis confirmed: rows
// within the list's limit, one kind of task at a time, recorded as
// unfinished downloads and started at once while downloads run.
#include "gui/main/DownloaderForm.h"

#include "ui_DownloaderForm.h"

#include "function/QtAV/include/VideoPlay.h"
#include "function/Youtube/Youtube.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/DeferredPolish.h"
#include "gui/main/cnorvideodlitem.h"
#include "gui/special/PopupForm/Unclassified/MsgDialog.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QTimer>

namespace {

// The message box's buttons show their phrase with a blank on each side.
QString padded(const QString& text)
{
    return QLatin1Char(' ') + text + QLatin1Char(' ');
}

QList<QUxItemBase*> asItems(const QList<CNorVideoDlItem*>& rows)
{
    QList<QUxItemBase*> out;
    out.reserve(rows.size());
    for (CNorVideoDlItem* r : rows)
        out.append(r);
    return out;
}

} // namespace

void DownloaderForm::doAfterUrlAnalysis(int result)
{
    if (result != 1)
        return;
    // The rows of the last pick count against the limit and come first.
    buildWaitingRows(true);
    Youtube* engine = Youtube::instance();
    QList<DownloadItem> selection = engine->selectedDownloadItems();
    QUxListWidget* list = downloadList();
    const int before = list->count();

    if (selection.size() + before > kMaxRows) {
        const int answer = MsgDialog::showMsg(
            tr("Warning"), tr("There're more than %1 downloading tasks!").arg(kMaxRows),
            tr("We will try add as many tasks as possible, or clear the completed tasks and then add new ones."),
            padded(tr("Clean Completed And Add")), padded(tr("Add directly")), QString(),
            UIBaseData::instance()->mainPopup(), warningTitle(), 1);
        int excess = selection.size();
        if (answer == 0) {
            onMenuBtn_cleanSuccess_clicked();
            excess = list->count() + selection.size() - kMaxRows;
        } else if (answer == 1) {
            excess = selection.size() + before - kMaxRows;
        }
        // A list restored above the limit would ask to drop more than there is.
        excess = qBound(0, excess, int(selection.size()));
        selection.erase(selection.end() - excess, selection.end());
    }
    if (selection.isEmpty())
        return;

    const int building = qMin(int(selection.size()), kMaxRows);
    int live = 0;
    for (int i = 0; i < building; ++i)
        live += selection.at(i).isLiveStream ? 1 : 0;
    const int ordinary = building - live;

    const bool listEmpty = list->count() == 0;
    const bool listLive = !listEmpty && row(0)->downloadItem()->isLiveStream;
    const bool conflict = (live > 0 && ordinary > 0) || (!listEmpty && listLive && ordinary > 0)
                          || (!listEmpty && !listLive && live > 0);
    // 0 takes the live rows, 1 the ordinary ones; a closed question takes none.
    int take = live == 0 ? 1 : 0;
    if (conflict) {
        const int answer = MsgDialog::showMsg(
            tr("Connections Conflicted"), tr("You can only choose to add live connections file or non live connections."),
            tr("which one would you want to add?"), tr("Live"), tr("Non Live"), QString(),
            UIBaseData::instance()->mainPopup(), warningTitle(), 1);
        take = answer == 0 || answer == 1 ? answer : -1;
    }

    // Every task of the selection still waits for a queued start-up call;
    // freed now, each would search the whole event queue (quadratic for a
    // long selection), so they go once those calls have run.
    auto* spent = new QList<DownloadItem>;
    auto taken = [&](bool liveKind) {
        QList<DownloadItem*> tasks;
        for (int i = 0; i < building; ++i)
            if (selection.at(i).isLiveStream == liveKind)
                tasks.append(new DownloadItem(selection.at(i)));
        return tasks;
    };
    auto replaceList = [&] {
        engine->stopAllDownloads(true, false);
        QList<DownloadItem*> old;
        for (int i = 0; i < list->count(); ++i)
            old.append(row(i)->downloadItem());
        engine->removeDownloadingItems(old);
        list->clear();
    };
    // Listed at once, so that a quit or a hard end before their rows are
    // all built finds every task in the file; the rows come a slice at a
    // time, in the selection's order, the first in the next turn: closing
    // the URL window, taking the pick and showing the page fill this one.
    auto record = [&](const QList<DownloadItem*>& tasks, bool start) {
        engine->addDownloadingItems(tasks);
        m_waitingTasks = tasks;
        m_startWaiting = start;
        if (!m_waitingTasks.isEmpty())
            m_rowBuilder->start();
    };

    if (take == 0) {
        if (!listEmpty && !listLive)
            replaceList();
        record(taken(true), false);
        ui->downloadStacked->hide();
    } else if (take == 1 && ordinary > 0) {
        if (listEmpty) {
            record(taken(false), false);
            if (!conflict)
                ui->downloadStacked->setCurrentWidget(ui->page_download);
            ui->downloadStacked->show();
        } else if (listLive) {
            replaceList();
            record(taken(false), false);
            ui->downloadStacked->setCurrentWidget(ui->page_download);
            ui->downloadStacked->show();
        } else {
            const bool running = ui->downloadStacked->currentWidget() == ui->page_stop;
            if (running)
                qDebug() << "is run add new source";
            record(taken(false), running);
            ui->downloadStacked->show();
        }
    }
    spent->swap(selection);
    QTimer::singleShot(0, qApp, [spent] { delete spent; });

    // A closed question over an empty list leaves nothing to show.
    if (list->count() > 0 || !m_waitingTasks.isEmpty()) {
        list->selectLast(false);
        ui->stackedWidget->setCurrentIndex(1);
    }
}

// A page may list a thousand videos: their rows are built a slice at a
// time, each within a few milliseconds, so the window keeps answering. A new
// pick and the end build the rest first.
void DownloaderForm::buildWaitingRows(bool all)
{
    constexpr int kFewestRows = 4;
    constexpr qint64 kSliceMs = 8;
    if (m_waitingTasks.isEmpty())
        return;
    m_rowBuilder->stop();
    QElapsedTimer clock;
    clock.start();
    QUxListWidget* list = downloadList();
    QList<CNorVideoDlItem*> rows;
    QList<DownloadItem*> listed;
    QList<DownloadItem*> built;
    {
        // Until the rows are in the list, shown or hidden by their place: a
        // row out of view builds its form only when it comes into view, as
        // a restored one does.
        DeferredPolish polish;
        while (!m_waitingTasks.isEmpty() && (all || rows.size() < kFewestRows || clock.elapsed() < kSliceMs)) {
            DownloadItem* task = m_waitingTasks.takeFirst();
            auto* r = new CNorVideoDlItem(list, *task, true);
            polish.add(r);
            rows.append(r);
            listed.append(task);
            built.append(r->downloadItem());
        }
        Youtube::instance()->replaceDownloadingItems(listed, built);
        list->addItems(asItems(rows));
    }
    deleteWaitingTasks(listed);
    if (m_startWaiting)
        Youtube::instance()->startDownload(built);
    if (!m_waitingTasks.isEmpty())
        m_rowBuilder->start();
    else
        list->selectLast(false);
}

QList<DownloadItem*> DownloaderForm::dropWaitingRows()
{
    m_rowBuilder->stop();
    QList<DownloadItem*> tasks;
    tasks.swap(m_waitingTasks);
    return tasks;
}

void DownloaderForm::deleteWaitingTasks(const QList<DownloadItem*>& tasks)
{
    // Later: each still waits for its queued start-up call.
    for (DownloadItem* task : tasks)
        task->deleteLater();
}
