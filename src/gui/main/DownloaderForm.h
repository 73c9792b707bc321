#pragma once

#include "function/QtAV/av/AVPlayer.h"
#include "data_structure/DownloadItem/DownloadItem.h"
#include "platform/FolderFault.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class CNorVideoDlItem;
class QTimer;
class QUxListWidget;
class UrlAnalyserDialog;

namespace Ui {
class DownloaderForm;
}

// The download page: the one download list with a row per task, the preview
// beside it, and the page-wide commands (start all, stop all, cleaning).
// The rows own their tasks; the engine holds pointers to them, so a row
// leaves the engine before it goes, and the page's end hands the unfinished
// tasks back to the engine's store untouched for the next run.
// GUI thread only; the engine's, the thumbnail fetcher's and the version
// manager's signals arrive queued.
class DownloaderForm : public QWidget
{
    Q_OBJECT
public:
    explicit DownloaderForm(QWidget* parent = nullptr);
    ~DownloaderForm() override;

    QUxListWidget* downloadList();
    Ui::DownloaderForm* form() const { return ui; }
    // Made at its first use: the window comes up without it.
    UrlAnalyserDialog* urlAnalyser();
    CNorVideoDlItem* row(int index);

    void startAllDownloads();
    bool clearDownloadList();
    void stopAllDownloads(bool remove);
    // Whether a row is downloading now.
    bool isDownloading();
    // Whether the engine holds a row's task, queued or running: it knows
    // of a start before the row and the page have heard of it.
    bool hasPendingDownloads();
    // At the end of the program: stops the downloads and hands the
    // unfinished rows to the engine's store for the next run, once.
    void releaseDownloads();

    // The list holds at most this many rows after an addition.
    static constexpr int kMaxRows = 2000;

signals:
    void doBack();
    void doSetting();

public slots:
    void doAfterUrlAnalysis(int result);
    void on_folder_browse_clicked();
    void on_folder_open_clicked();
    void on_folder_browse_2_clicked();
    void on_folder_open_2_clicked();
    void on_btn_dowloadAll_clicked();
    void on_btn_stopAll_clicked();
    void on_btnLogIn_clicked();
    void on_btnLogOut_clicked();
    void onLabDownListClicked();
    void onMenuBtn_back_clicked();
    void onLogged(bool in);
    void onMenuBtn_addVideo_clicked();
    void onMenuBtn_addMusic_clicked();
    void onMenuBtn_clean_clicked();
    void onMenuBtn_cleanSuccess_clicked();
    void onMenuBtn_Setting_clicked();
    void on_btnCheckUpgrad_clicked();
    void onSurpportedWeb();
    void onCurSelectedDownItemChanged(int index);
    void onDownLoadListCleared();
    void onDownFinished(QStringList successedFiles, QStringList failedFiles);
    void onInitDownLoadItemImageCatched(QString url, QImage img);
    void onPlayStateChanged(TwAV::AVPlayer::State state);
    void on_m_pBtnPlayPause_clicked();
    void onLoadError();
    void onLoading(bool loading);
    QHash<QString, QVariant> getProxy();
    void onVoiceChanged(int value);
    void onCurrentItemClosed();
    void refreshOutputPath();
    void on_btn_myList_clicked();
    void on_btnSupWebs_clicked();
    void on_btnLinkToMp3_clicked();
    void on_btnLinkDrovik_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setUpMenu();
    void restoreDownloads();
    void showAccount(bool loggedIn);
    void dressCheckUpgrade();
    void onVersionChecked(bool dataValid);
    QString warningTitle() const;
    // Music mode, the dialog's run, its reset, then the selection it left.
    void runUrlDialog(bool musicMode, const std::function<int(UrlAnalyserDialog*)>& run);
    void showOutputPath(const QString& folder);
    void chooseFolder(const QString& key, bool show);
    void openFolder(const QString& key);
    // Follows a new row's task: a start of its own (its icon, reload) turns
    // the big button into "stop" as start all does, and the files it
    // finishes count for the batch's end.
    void followRow(QObject* row);
    void showRunning();
    // Builds the rows of the tasks still waiting for theirs, a slice of a
    // few milliseconds at a time, or all of them.
    void buildWaitingRows(bool all);
    // The tasks whose rows are still to come, no longer to be built; they
    // stay listed until the caller removes them, then go with
    // deleteWaitingTasks, as a built row's task does once replaced.
    QList<DownloadItem*> dropWaitingRows();
    static void deleteWaitingTasks(const QList<DownloadItem*>& tasks);
    void openCompletedFolder(const QStringList& files);
    // The failed-files window's entry for a title: its shown name, and the
    // cause after it when a folder is to blame (the output folder, or the
    // settings folder that the downloader's launcher could not go into),
    // else when the file came incomplete or damaged, a part of the video is
    // missing on the site, the page no longer lists the video, a step after
    // the download failed, a program could not start, or the downloader
    // stopped unexpectedly.
    static QString failedEntry(const QString& title, FolderFault fault, DownloadItem::FaultPlace place,
                               const DownloadItem::RunFailure& failure);
    // The entry of a program (the downloader, ffmpeg, the start helper)
    // that could not be started.
    static QString programEntry(const QString& name, const DownloadItem::RunFailure& failure);
    // The entry of a step after the download that failed, with its tool's
    // words when it said any, or the site's damaged file it could not read.
    static QString stepEntry(const QString& name, const DownloadItem::RunFailure& failure);
    // The entry of a step whose tool a signal ended (a kill, a crash).
    static QString interruptedStepEntry(const QString& name, DownloadItem::RunFailure::Step step);
    // What the user can do about an entry's cause, as the note under the
    // list tells it, in the order the note takes them: mend a fault on this
    // computer; wait for a part missing on the site or take another format;
    // analyse a page that no longer lists the video again; check the
    // address of a page the site no longer has (what came stays); analyse
    // again the page of a file the site does not show to be the one a
    // download began with (what came stays); take another
    // format where a step after the download failed; download again where
    // a kill or a crash of its tool ended it; try again where the downloader
    // was ended on every attempt; check the network where the entry names no
    // cause, or a file came cut or damaged (the server may be to blame, and
    // trying again may help).
    enum class NoteCause { ThisComputer, MissingOnSite, EntryGone, PageChanged, PageGone, FileChanged, StepFailed,
                           StepInterrupted, DownloaderStopped, Network };
    static NoteCause noteCause(FolderFault fault, const DownloadItem::RunFailure& failure);
    // The note for the causes the list shows, each once and in that order.
    static QString failedNote(const QList<NoteCause>& causes);

    Ui::DownloaderForm* ui;
    UrlAnalyserDialog* m_urlAnalyser = nullptr;
    bool m_labDownAllPressed = false;
    bool m_released = false;
    // The tasks of a long selection whose rows are still to be built, in
    // the page's order: the store lists them as they stand, and each row
    // takes its task's place there as it is built.
    QList<DownloadItem*> m_waitingTasks;
    // The waiting rows start as they are built: the selection came while
    // downloads ran.
    bool m_startWaiting = false;
    QTimer* m_rowBuilder = nullptr;
    bool m_settingLabelFont = false;
    // The user stopped the batch that runs; its end opens no folder.
    bool m_batchStopped = false;
    // The files the rows finished since the last batch ended.
    QStringList m_batchFiles;
    // The rows that failed for a cause of their own (a folder's fault, a
    // cut or damaged file, a part missing on the site, a program that could
    // not start) since then, in the order they ended.
    struct FailedCause
    {
        QString title;
        FolderFault fault;
        DownloadItem::FaultPlace place;
        DownloadItem::RunFailure failure;
    };
    QList<FailedCause> m_batchFaults;
    QUxListWidget* m_list = nullptr;
};
