// The row's controls: the live control with the scheduled recording, the
// download icon, reload, skip, close, open folder, the time editor, the
// format change and the tool links.
#include "gui/main/cnorvideodlitem.h"

#include "ui_livevideoform.h"
#include "ui_mediadlitemform.h"

#include "function/Youtube/Youtube.h"
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/CToolTip.h"
#include "gui/main/CUxDlTracksListBox.h"
#include "gui/main/CUxTimeEdit.h"
#include "gui/special/PopupForm/Unclassified/MsgDialog.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTime>
#include <QUrl>

namespace {

// The refusal balloons, built on first use and kept for the run; guarded,
// since the window they sit on may go first.
QPointer<CToolTipText> g_balloons[3];

// Seconds since midnight, from 0 to 86399; for example 01:02:03 gives 3600 + 120 + 3 = 3723.
// Comparisons made with it ignore the date, so a time earlier today counts as past and never as
// tomorrow.
int secondsOfDay(const QTime& t)
{
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

} // namespace

// Guarded pointers: each one reads null once its row or chooser is deleted, so the static
// callbacks can tell when their row is gone.
QPointer<CNorVideoDlItem> CNorVideoDlItem::trackChooserRow;
QPointer<CUxDlTracksListBox> CNorVideoDlItem::trackChooser;

// Gives null for an index outside 0 to 2, for a balloon not yet shown, and for one deleted along
// with the window it sits on.
CToolTipText* CNorVideoDlItem::refusalBalloon(int which)
{
    return (which >= 0 && which < 3) ? g_balloons[which].data() : nullptr;
}

void CNorVideoDlItem::showRefusal(int which)
{
    QPointer<CToolTipText>& balloon = g_balloons[which];
    // Each balloon is built once. Index 2 carries the order text; indexes 0 and 1 carry the same
    // start text but are kept as separate widgets.
    if (!balloon) {
        const QString text = which == 2 ? tr("Can't reserve download. Only 5 are allowed at one time.")
                                        : tr("can't start to download,Only 5 are allowed at the same time.");
        balloon = new CToolTipText(text, UIBaseData::instance()->mainPopup());
        balloon->setObjectName(QStringLiteral("refusalBalloon%1").arg(which));
        balloon->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    }
    balloon->setTextColor(QColor(QStringLiteral("#919499")));
    balloon->show();
    // The balloon is moved after it is shown, so it appears at the cursor as the cursor stands
    // now.
    balloon->move(QCursor::pos());
    balloon->start(2500);
}

// The live row's control button drives liveState. From 0 it starts at once and goes to 1. From 2
// it queues the order and goes to 3. From 3 it cancels back to 2 or 0. While downloading, any
// state stops the download and returns to 0. A refused start leaves the state unchanged and shows
// a balloon.
void CNorVideoDlItem::on_btnContrl_clicked()
{
    if (!liveForm)
        return;
    Youtube* engine = Youtube::instance();
    if (downloading) {
        engine->stopDownload(&item, false);
        liveState = 0;
    } else {
        switch (liveState) {
        case 0:
            if (engine->startDownload({&item}))
                liveState = 1;
            else
                showRefusal(1);
            break;
        case 2:
            if (engine->startDownload({&item}))
                liveState = 3;
            else
                showRefusal(2);
            break;
        case 3: {
            engine->stopDownload(&item, false);
            liveState = 2;
            // An order cancelled at its own second is dropped; one whose time
            // has passed keeps it and, ordered again, runs the next day.
            const QTime t = QTime::fromString(liveForm->labStartTime->text(), QStringLiteral("HH:mm:ss"));
            // For example, with the label at 14:30:00 and the clock at 14:29:59, d is 1 and the
            // state falls to 0. An unreadable label gives d = 0, which also drops the order.
            const int d = t.isValid() ? secondsOfDay(t) - secondsOfDay(QTime::currentTime()) : 0;
            if (d >= -1 && d <= 1)
                liveState = 0;
            break;
        }
        default:
            break;   // asked for and not yet started
        }
    }
    refreshLive();
}

// Applies only to ordinary rows that are not finished. A click stops a running download, but
// starts a task only if its last run neither failed nor lost its format.
void CNorVideoDlItem::on_DlIcon_clicked()
{
    if (liveForm || completed)
        return;
    Youtube* engine = Youtube::instance();
    if (downloading) {
        engine->stopDownload(&item, false);
        return;
    }
    if (lastResult == DownloadItem::DownloadFormatUnavailable || lastResult == DownloadItem::DownloadFailed)
        return;   // BtnReload is offered instead
    if (!engine->startDownload({&item}))
        showRefusal(0);
}

// Progress and the finished buttons are cleared first, so the row no longer looks finished. The
// task is then handed back to the engine before it is started.
void CNorVideoDlItem::on_BtnReload_clicked()
{
    completed = false;
    if (liveForm) {
        liveForm->progressBar->setValue(0);
    } else {
        setProgress(0);
        if (form) {
            form->BtnReload->hide();
            form->btnOpenFolder->hide();
        }
    }
    Youtube::instance()->addDownloadingItems({&item});
    Youtube::instance()->startDownload({&item});
}

void CNorVideoDlItem::on_BtnSkip_clicked()
{
    skipOverlay->show();
    skipOverlay->raise();
}

void CNorVideoDlItem::onRestroSkip()
{
    skipOverlay->hide();
}

// Only a running download asks for confirmation; any answer but the first button keeps the row.
// The task is stopped and taken out of the engine before the row goes, because the engine holds a
// pointer into the row.
void CNorVideoDlItem::on_btnClose_clicked()
{
    if (downloading) {
        const int answer = MsgDialog::showMsg(QString(), tr("The media file is being downloaded."),
                                              tr("Do you really want to end the current download?"), tr("Yes"), tr("No"),
                                              QString(), UIBaseData::instance()->mainPopup(), tr("Warning"), 1);
        if (answer != MsgDialog::Button0)
            return;
    }
    Youtube::instance()->stopDownload(&item, true);
    Youtube::instance()->removeDownloadingItems({&item});
    // The list deletes the row on this; nothing may follow it.
    emit doErase();
}

void CNorVideoDlItem::on_btnOpenFolder_clicked()
{
    if (outputFiles.isEmpty())
        return;
    // Opens the first file's folder and selects every output file in it.
    UIBaseData::OpenFolderAndSelectFiles(QFileInfo(outputFiles.first()).absolutePath(), outputFiles);
}

void CNorVideoDlItem::on_btnRevertStartTime_clicked()
{
    // A start time cannot be reset while recording or while an order is queued. The same rule
    // guards popUpTimeEdit.
    if (!liveForm || downloading || liveState == 3)
        return;
    liveForm->labStartTime->setText(currentTimeText());
    item.startNow = true;
    liveState = 0;
    refreshLive();
}

void CNorVideoDlItem::on_btnEditStartTime_clicked()
{
    popUpTimeEdit(0);
}

void CNorVideoDlItem::on_btnEditDurTime_clicked()
{
    popUpTimeEdit(1);
}

CUxTimeEdit* CNorVideoDlItem::timeEditor() const
{
    return m_timeEdit;
}

void CNorVideoDlItem::popUpTimeEdit(int iType)
{
    if (!liveForm || downloading || liveState == 3)
        return;
    // Only one time editor exists across all rows: opening one here schedules the previous one,
    // whichever row owns it, for deletion.
    if (CUxTimeEdit::timeEditPopup) {
        CUxTimeEdit::timeEditPopup->deleteLater();
        CUxTimeEdit::timeEditPopup = nullptr;
    }
    auto* editor = new CUxTimeEdit(iType, this);
    CUxTimeEdit::timeEditPopup = editor;
    m_timeEdit = editor;
    connect(editor, &CUxTimeEdit::hided, this, &CNorVideoDlItem::onPopUpTimeEditFinished);
    QLabel* anchor = iType == 0 ? liveForm->labStartTime : liveForm->labDuration;
    // The editor is placed 2 scaled pixels above its label, 2 wider and 4 taller, so it covers the
    // label. It opens on the label's current text.
    const QPoint pos = anchor->mapToGlobal(QPoint(0, -UIBaseData::scaled(2.0f)));
    editor->resize(anchor->width() + UIBaseData::scaled(2.0f), anchor->height() + UIBaseData::scaled(4.0f));
    editor->setTime(anchor->text());
    editor->move(pos);
    editor->show();
}

void CNorVideoDlItem::onPopUpTimeEditFinished(QString time, int iType)
{
    if (!liveForm)
        return;
    const QTime t = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
    const QTime now = QTime::currentTime();
    // A start time becomes an order (state 2) only when it lies more than one second ahead. For
    // example, with the clock at 10:00:00, 10:00:02 becomes an order, while 10:00:01 or 09:00:00
    // starts at once (state 0).
    if (iType == 0 && t.isValid()) {
        const int d = secondsOfDay(t) - secondsOfDay(now);
        if (d > 1) {
            liveForm->labStartTime->setText(t.toString(QStringLiteral("HH:mm:ss")));
            item.startNow = false;
            liveState = 2;
            item.startTime = t;
        } else {
            liveForm->labStartTime->setText(currentTimeText());
            item.startNow = true;
            liveState = 0;
            item.startTime = now;
        }
    } else if (iType == 1 && t.isValid() && secondsOfDay(t) > 0) {
        // A recording of no length would end before it began.
        liveForm->labDuration->setText(time);
        // The length is stored in seconds; for example 00:30:00 gives 1800.
        item.duration = secondsOfDay(t);
    }
    refreshLive();
}

void CNorVideoDlItem::on_btnTrack_clicked()
{
    // The static pointers let the context-free callbacks find this row and its chooser. mediaForm
    // builds the ordinary form if it does not exist yet.
    trackChooserRow = this;
    QWidget* button = liveForm ? static_cast<QWidget*>(liveForm->btnTrack) : static_cast<QWidget*>(mediaForm()->btnTrack);
    // The chooser is parented to the row, so it is deleted with the row. It lists one entry per
    // media, with the current choice marked, just below the button.
    auto* chooser = new CUxDlTracksListBox(&CNorVideoDlItem::onTrackChosen, nullptr, nullptr, &CNorVideoDlItem::applyTrack, this);
    trackChooser = chooser;
    chooser->setItemCount(item.medias.size());
    const int chosen = item.chosenMediaIndex();
    for (int i = 0; i < item.medias.size(); ++i)
        chooser->addItem(new CUxDlTrackItem(item.medias.at(i), i == chosen, i, chooser));
    chooser->setAnchor(button->mapToGlobal(QPoint(0, button->height())));
    chooser->popup(-1);
}

bool CNorVideoDlItem::onTrackChosen(int index, bool apply)
{
    CNorVideoDlItem* row = trackChooserRow;
    if (!row)
        return false;
    DownloadItem& task = row->item;
    // When apply is false, the callback only reports whether the index differs from the current
    // choice.
    if (!apply)
        return index != task.chosenMediaIndex();
    if (index == task.chosenMediaIndex() || index < 0 || index >= task.medias.size())
        return false;
    // A task the engine has queued or runs, though its start has not yet
    // reached the row, must keep its format and its temporary folder.
    if (Youtube::instance()->isDownloadPending(&task))
        return false;
    if (row->progress() > 0) {
        QPointer<CNorVideoDlItem> guard(row);
        const int answer = MsgDialog::showMsg(tr("Warning"), tr("Change track will loss current downloaded data."),
                                              tr("continue to change?"), tr("Yes"), tr("No"), QString(),
                                              UIBaseData::instance()->mainPopup(), tr("Warning"), 1);
        // The question runs an event loop: the row may have gone or its
        // task been started meanwhile.
        if (answer != MsgDialog::Button0 || !guard || guard->downloading || Youtube::instance()->isDownloadPending(&task))
            return false;
    }
    // The task can still refuse the index. It is then handed back to the engine and the row is
    // shown as fresh.
    if (!task.setChosenMediaIndex(index))
        return false;
    Youtube::instance()->addDownloadingItems({&task});
    row->refreshInfo();
    row->setProgress(0);
    row->completed = false;
    if (row->liveForm) {
        row->liveForm->labStartTime->setText(currentTimeText());
        task.startNow = true;
        row->liveState = 0;
        row->refreshLive();
    } else {
        row->refreshOrdinary();
        // The tool links are hidden and marked as not offered, so they can be offered again for
        // the new format.
        row->linksOffered = false;
        if (row->form)
            row->form->linkWidget->hide();
    }
    return true;
}

bool CNorVideoDlItem::applyTrack(int index)
{
    return onTrackChosen(index, true);
}

void CNorVideoDlItem::openToolLink(QWidget* button)
{
    const QString address = button->property("URL").toString();
    // Only web addresses go to the browser: the value comes from the
    // version data.
    const QString scheme = QUrl(address).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    // The link gets its parameters tagged "mainui" and is parsed tolerantly before the system
    // opens it.
    QDesktopServices::openUrl(QUrl(appendLinkParams(address, QStringLiteral("mainui")), QUrl::TolerantMode));
}

void CNorVideoDlItem::on_btnToMp3_clicked()
{
    // The tool buttons exist only once the ordinary form is built; before that, a click does
    // nothing.
    if (form)
        openToolLink(form->btnToMp3);
}

void CNorVideoDlItem::on_btnMarbletone_clicked()
{
    if (form)
        openToolLink(form->btnMarbletone);
}
