#include "gui/main/DownloaderForm.h"

#include "ui_DownloaderForm.h"

#include "function/QtAV/include/VideoPlay.h"
#include "function/VersionCheck/NetVersionMgr.h"
#include "function/Youtube/Youtube.h"
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/accounts/YoutubeAccount.h"
#include "gui/common/BtnWidget.h"
#include "gui/common/InkRoom.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/DeferredPolish.h"
#include "gui/main/cnorvideodlitem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.h"
#include "gui/special/PopupForm/Unclassified/FileListDialog.h"
#include "gui/special/PopupForm/Unclassified/MsgDialog.h"
#include "platform/FreedMemory.h"
#include "platform/Signals.h"
#include "shell/ImageDownloader.h"
#include "shell/SettingsStore.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <utility>

DownloaderForm::DownloaderForm(QWidget* parent) : QWidget(parent), ui(new Ui::DownloaderForm)
{
    qRegisterMetaType<TwAV::AVPlayer::State>("TwAV::AVPlayer::State");
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("font-family:%1").arg(UIBaseData::instance()->fontFamily()));
    ui->LabLive->hide();
    // Texts from the version data are shown as they are, never as markup.
    for (QLabel* l : {ui->label_5, ui->label_6, ui->label_7, ui->label_9})
        l->setTextFormat(Qt::PlainText);

    setUpMenu();

    // Queued: the end of a batch opens modal dialogs, which must not run
    // inside the engine's own emission.
    connect(Youtube::instance(), &Youtube::doDownloadFinished, this, &DownloaderForm::onDownFinished,
            Qt::QueuedConnection);

    m_rowBuilder = new QTimer(this);
    m_rowBuilder->setSingleShot(true);
    m_rowBuilder->setInterval(0);
    connect(m_rowBuilder, &QTimer::timeout, this, [this] { buildWaitingRows(false); });
    connect(ui->VideoPlayer, &VideoPlay::doPlayStateChanged, this, &DownloaderForm::onPlayStateChanged);
    connect(ui->VideoPlayer, &VideoPlay::doLoadError, this, &DownloaderForm::onLoadError);
    connect(ui->VideoPlayer, &VideoPlay::doLoading, this, &DownloaderForm::onLoading);

    // The picture lies over the player's view, in the player's own grid: the
    // player already has a layout, so the form cannot give it another.
    if (auto* grid = qobject_cast<QGridLayout*>(ui->VideoPlayer->layout()))
        grid->addWidget(ui->PhotoFrame, 0, 0);
    downloadList()->clear();
    // Rows added later want their thumbnails too, whether or not anything
    // was restored.
    connect(ImageDownloader::instance(), &ImageDownloader::doImgDownloadFinished, this,
            &DownloaderForm::onInitDownLoadItemImageCatched);
    restoreDownloads();
    ui->PhotoFrame->setPixmapFile(QStringLiteral(":/res/special/dl_icon.png"), 0.5f);
    {
        // The first row is selected without telling anyone.
        const QSignalBlocker blocker(downloadList());
        downloadList()->selectFirst(false);
    }

    ui->labDownAll->installEventFilter(this);
    ui->btn_myList->hide();
    // The account window itself is made when it is first opened.
    showAccount(YoutubeAccount::hasAccount());
    ui->widget_15->hide();
    dressCheckUpgrade();

    // Laid out by their texts' advance, which a glyph's ink can pass.
    const QList<QWidget*> inked{ui->btnLinkToMp3, ui->btnLinkDrovik, ui->btnSupWebs, ui->btnLogIn,
                                ui->labDownAll,   ui->folder_browse, ui->folder_open, ui->label,
                                ui->label_2,      ui->label_3,       ui->label_4,     ui->label_5,     ui->label_6,
                                ui->label_7,      ui->label_8,       ui->label_9,     ui->label_15};
    for (QWidget* w : inked)
        InkRoom::keep(w);
    // The second step and the tools panel are placed by geometry at their
    // design height, which a CJK line (its fallback font taller) or a line
    // of accented capitals outgrows.
    for (QWidget* panel : {ui->widget_14, ui->widget_32})
        InkRoom::keepPanel(panel);
    // So are the account lines, one below another: a taller line moves
    // the lines below it.
    InkRoom::keepColumn({{ui->myYtbAccountLogOut, ui->myYtbAccountLogIn}, {ui->widget_20}, {ui->widget_24}});

    ui->btnLinkToMp3->setProperty("URL", tr("https://www.marbleto.example/mp3-converter.html"));
    ui->btnLinkDrovik->setProperty("URL", tr("https://www.drovik.example/iphone-transfer.html"));
    connect(NetVersionMgr::instance(), &NetVersionMgr::doNetVersionChecked, this, &DownloaderForm::onVersionChecked);
}

DownloaderForm::~DownloaderForm()
{
    // The program's end releases first (main, the close button); only a
    // page its owner drops without that gets here unreleased, and then
    // nothing is built: the release takes the tasks as they stand.
    releaseDownloads();
    delete ui;
}

void DownloaderForm::releaseDownloads()
{
    // The rows go with the page; their tasks stay listed for the next run.
    // A second release would write the then empty list over the file.
    if (m_released)
        return;
    m_released = true;
    // The tasks of rows still to come are listed already and are handed
    // over as they stand: no row is built at the end.
    const QList<DownloadItem*> waiting = dropWaitingRows();
    Youtube::instance()->releaseDownloadingItems();
    qDeleteAll(waiting);
}

bool DownloaderForm::isDownloading()
{
    QUxListWidget* list = downloadList();
    for (int i = 0; i < list->count(); ++i)
        if (row(i)->isDownloading())
            return true;
    return false;
}

bool DownloaderForm::hasPendingDownloads()
{
    // Rows still to be built start as they come.
    if (m_startWaiting && !m_waitingTasks.isEmpty())
        return true;
    QUxListWidget* list = downloadList();
    for (int i = 0; i < list->count(); ++i)
        if (Youtube::instance()->isDownloadPending(row(i)->downloadItem()))
            return true;
    return false;
}

UrlAnalyserDialog* DownloaderForm::urlAnalyser()
{
    if (!m_urlAnalyser) {
        m_urlAnalyser = new UrlAnalyserDialog(this);
        connect(m_urlAnalyser, &UrlAnalyserDialog::logged, this, &DownloaderForm::onLogged);
    }
    return m_urlAnalyser;
}

QUxListWidget* DownloaderForm::downloadList()
{
    if (!m_list) {
        auto* container = new QWidget(ui->listStack);
        container->setStyleSheet(QStringLiteral("border:none"));
        m_list = new QUxListWidget(container);
        m_list->setItemDragEnabled(false);
        m_list->setScrollBarMargin(1);
        auto* layout = new QHBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_list);
        ui->listStack->addWidget(container);
        ui->listStack->setCurrentWidget(container);
        // Rows are made on the list's content widget, wherever they come from.
        m_list->contentWidget()->installEventFilter(this);
        connect(m_list, &QUxListWidget::curSelectedItemChanged, this, &DownloaderForm::onCurSelectedDownItemChanged);
        connect(m_list, &QUxListWidget::curItemClosed, this, &DownloaderForm::onCurrentItemClosed);
        connect(m_list, &QUxListWidget::emptied, this, &DownloaderForm::onDownLoadListCleared);
    }
    return m_list;
}

CNorVideoDlItem* DownloaderForm::row(int index)
{
    return static_cast<CNorVideoDlItem*>(downloadList()->item(index));
}

void DownloaderForm::restoreDownloads()
{
    QList<DownloadItem> tasks = Youtube::instance()->loadDownloadingItems();
    if (tasks.isEmpty()) {
        ui->stackedWidget->setCurrentIndex(0);
        return;
    }
    ui->downloadStacked->setVisible(!tasks.first().isLiveStream);
    ui->stackedWidget->setCurrentIndex(1);
    QList<DownloadItem*> held;
    held.reserve(tasks.size());
    QUxListWidget* list = downloadList();
    DeferredPolish polish;
    // Appended together: one by one, each new row moved every row before
    // it, out of sight, as the page is not shown yet.
    QList<QUxItemBase*> rows;
    rows.reserve(tasks.size());
    for (const DownloadItem& task : tasks) {
        auto* r = new CNorVideoDlItem(list, task, true);
        r->setProgress(task.progress);
        r->refreshInfo();
        r->refresh();
        // A restored row has had no look yet: give it the unselected one.
        r->setNormalStyle();
        rows.append(r);
        polish.add(r);
        held.append(r->downloadItem());
    }
    list->addItems(rows);
    Youtube::instance()->addDownloadingItems(held);
    // Each read task still waits for its queued start-up call; freed now,
    // each would search the whole event queue, so they go once those ran.
    auto* spent = new QList<DownloadItem>;
    spent->swap(tasks);
    QTimer::singleShot(0, qApp, [spent] {
        delete spent;
        // Reading and rewriting the list left its documents' memory free
        // but resident.
        FreedMemory::release();
    });
}

void DownloaderForm::setUpMenu()
{
    struct Entry
    {
        BtnWidget* button;
        const char* image;
        QString tip;
        void (DownloaderForm::*slot)();
    };
    const Entry entries[] = {
        {ui->menuBtn_back, ":/res/back.png", tr("Back to home page"), &DownloaderForm::onMenuBtn_back_clicked},
        {ui->menuBtn_addVideo, ":/res/add_url.png", tr("Add video"), &DownloaderForm::onMenuBtn_addVideo_clicked},
        {ui->menuBtn_clean, ":/res/clean.png", tr("Clean all"), &DownloaderForm::onMenuBtn_clean_clicked},
        {ui->menuBtn_cleanSucceed, ":/res/clean_succeed.png", tr("Remove finished downloads"), &DownloaderForm::onMenuBtn_cleanSuccess_clicked},
        {ui->menuBtn_Setting, ":/res/special/dl_setting.png", tr("Setting"), &DownloaderForm::onMenuBtn_Setting_clicked},
    };
    for (const Entry& e : entries) {
        e.button->setImage(QString::fromLatin1(e.image));
        e.button->setTextColors(QStringLiteral("#434652"), QStringLiteral("#0074cc"), QString(), QString());
        e.button->setToolTip(e.tip);
        e.button->fitToText();
        e.button->setSpaceAnimated(true);
        connect(e.button, &BtnWidget::doClicked, this, e.slot);
    }
    ui->btn_websites->setImage(QStringLiteral(":/res/online_url.png"));
    ui->btn_websites->setTextColors(QStringLiteral("#434652"), QStringLiteral("#009cff"), QStringLiteral("#009cff"), QString());
    connect(ui->btn_websites, &BtnWidget::doClicked, this, &DownloaderForm::onSurpportedWeb);

    // Out of sight and tied to nothing, yet sized to its text like its
    // neighbours: a fixed width cuts "Add Music" in most languages.
    ui->menuBtn_addMusic->fitToText();
    setBasePos(ui->menuBtn_addVideo, QPoint(32, 18));
    placeRightOfWidget(ui->menuBtn_clean, ui->menuBtn_addVideo, 50);
    placeRightOfWidget(ui->menuBtn_cleanSucceed, ui->menuBtn_clean, 66);
    placeRightOfWidget(ui->menuBtn_Setting, ui->menuBtn_cleanSucceed, 57);
}

void DownloaderForm::showAccount(bool loggedIn)
{
    ui->myYtbAccountLogIn->setVisible(loggedIn);
    ui->myYtbAccountLogOut->setVisible(!loggedIn);
    // Signed in, the account's line stands alone: the log-in button below
    // the signed-out line would cover its "Sign out".
    ui->widget_20->setVisible(!loggedIn);
    if (loggedIn)
        ui->btnLogOut->setExtraText(YoutubeAccount::account());
}

void DownloaderForm::dressCheckUpgrade()
{
    CUxTpTextIllus* b = ui->btnCheckUpgrad;
    const char* states[] = {"nor", "on", "down"};
    for (int s = 0; s < 3; ++s) {
        const QString base = QStringLiteral(":/res/special/check upgread %1_%2.png").arg(QLatin1String(states[s]));
        b->setStateImages(base.arg(1), base.arg(2), base.arg(3), 0.5f, s);
    }
    b->setText(tr("Check for Upgrade"));
    b->setContentMargins(5, 25);
    const QColor text(QStringLiteral("#626573"));
    b->setTextColors(text, text, text, QColor(96, 96, 96, 128));
    b->setIconVisible(false);
    b->setFontPixelSize(12);
}

void DownloaderForm::onVersionChecked(bool dataValid)
{
    qDebug() << "ddddddddd = " << dataValid;
    NetVersionMgr* mgr = NetVersionMgr::instance();
    QList<AdditionalToolInfo> tools;
    if (dataValid) {
        tools = mgr->getAdditionalToolsInfo_Downloader();
        qDebug() << "list.size() = " << tools.size();
    } else if (mgr->getLastAdditionalToolsInfo_Downloader(tools)) {
        qDebug() << "getLastAdditionalToolsInfo_Downloader list.size() = " << tools.size();
    } else {
        tools.clear();
    }
    if (tools.size() >= 2) {
        ui->label_5->setText(tools.at(0).product);
        ui->label_6->setText(tools.at(0).description);
        ui->btnLinkToMp3->setText(tools.at(0).button);
        ui->btnLinkToMp3->setProperty("URL", tools.at(0).url);
        ui->label_7->setText(tools.at(1).product);
        ui->label_9->setText(tools.at(1).description);
        ui->btnLinkDrovik->setText(tools.at(1).button);
        ui->btnLinkDrovik->setProperty("URL", tools.at(1).url);
        InkRoom::update(ui->btnLinkToMp3);
        InkRoom::update(ui->btnLinkDrovik);
    }
    LinkInfo link;
    bool haveLink = false;
    if (dataValid) {
        link = mgr->getWebsiteLink();
        haveLink = true;
    } else {
        haveLink = mgr->getLastWebsiteLink(link);
    }
    // A description without the link keeps the form's text.
    if (haveLink && !link.title.isEmpty()) {
        ui->btnSupWebs->setText(link.title);
        ui->btnSupWebs->setProperty("URL", link.url);
        InkRoom::update(ui->btnSupWebs);
    }
}

QString DownloaderForm::warningTitle() const
{
    return QCoreApplication::translate("MsgDialog", "Warning");
}

// ------------------------------------------------------------ the list

void DownloaderForm::onCurSelectedDownItemChanged(int index)
{
    auto* list = qobject_cast<QUxListWidget*>(sender());
    if (!list)
        return;
    auto* r = static_cast<CNorVideoDlItem*>(list->item(index));
    if (!r) {
        ui->PhotoFrame->clear();
        qWarning() << "the point is NULL !";
        return;
    }
    r->updateThumbnail();
    ui->PhotoFrame->clear();
    ui->PhotoFrame->setImage(ImageDownloader::instance()->getImage(r->downloadItem()->thumbnail));
    ui->LabLive->setVisible(r->downloadItem()->isLiveStream);
    ui->VideoPlayer->stop();
}

void DownloaderForm::onInitDownLoadItemImageCatched(QString url, QImage)
{
    QUxListWidget* list = downloadList();
    const int current = list->currentIndex();
    for (int i = 0; i < list->count(); ++i) {
        CNorVideoDlItem* r = row(i);
        if (r->downloadItem()->thumbnail != url)
            continue;
        r->updateThumbnail();
        if (i == current)
            ui->PhotoFrame->setImage(ImageDownloader::instance()->getImage(url));
    }
}

void DownloaderForm::onDownLoadListCleared()
{
    ui->PhotoFrame->clear();
    ui->stackedWidget->setCurrentIndex(0);
    ui->downloadStacked->setCurrentWidget(ui->page_download);
    ui->downloadStacked->show();
}

void DownloaderForm::onCurrentItemClosed()
{
    ui->VideoPlayer->stop();
}

// ------------------------------------------------------------ batches

void DownloaderForm::on_btn_dowloadAll_clicked()
{
    startAllDownloads();
}

void DownloaderForm::startAllDownloads()
{
    QList<DownloadItem*> tasks;
    QUxListWidget* list = downloadList();
    for (int i = 0; i < list->count(); ++i) {
        CNorVideoDlItem* r = row(i);
        if (r->isSkipped() || r->isCompleted())
            continue;
        tasks.append(r->downloadItem());
    }
    if (tasks.isEmpty() && m_waitingTasks.isEmpty()) {
        MsgDialog::showMsg(tr("Info!"), tr("There is no files available to download."),
                           tr("you can click the button 'Add' to add some files."), tr("OK"), QString(), QString(),
                           UIBaseData::instance()->mainPopup(), warningTitle(), 1);
        return;
    }
    ui->downloadStacked->setCurrentWidget(ui->page_stop);
    m_batchStopped = false;
    // Rows still to come start as they are built, after these.
    m_startWaiting = true;
    if (!tasks.isEmpty())
        Youtube::instance()->startDownload(tasks);
}

void DownloaderForm::followRow(QObject* child)
{
    // Told while the row's base is being built: its task exists only once
    // the construction has returned.
    QPointer<QObject> guarded(child);
    QMetaObject::invokeMethod(this, [this, guarded] {
        auto* r = qobject_cast<CNorVideoDlItem*>(guarded.data());
        if (!r)
            return;
        // Queued after the row's own slots, which set its flags.
        connect(r->downloadItem(), &DownloadItem::doStarted, this, [this] {
            if (isDownloading())
                showRunning();
        }, Qt::QueuedConnection);
        // A start in the turn the row was made, before this connection (the
        // page starts the rows it adds while others run), went unheard.
        if (Youtube::instance()->isDownloadPending(r->downloadItem()))
            showRunning();
        // The task may go with its row before the news arrives.
        QPointer<DownloadItem> task(r->downloadItem());
        connect(r->downloadItem(), &DownloadItem::doFinish, this, [this, task](int result, const QStringList& files) {
            if (result == DownloadItem::DownloadSuccess)
                m_batchFiles << files;
            if (result == DownloadItem::DownloadSuccess || !task)
                return;
            const FolderFault fault = task->localFaultSafe();
            const DownloadItem::RunFailure failure = task->runFailureSafe();
            if (fault != FolderFault::None || failure.kind != DownloadItem::RunFailure::Kind::None)
                m_batchFaults.append({task->title, fault, task->localFaultPlaceSafe(), failure});
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void DownloaderForm::showRunning()
{
    ui->downloadStacked->setCurrentWidget(ui->page_stop);
    m_batchStopped = false;
}

void DownloaderForm::on_btn_stopAll_clicked()
{
    const int answer = MsgDialog::showMsg(QString(), tr("The media file is being downloaded."),
                                          tr("Do you really want to end the current download?"), tr("Yes"), tr("No"),
                                          QString(), UIBaseData::instance()->mainPopup(), warningTitle(), 1);
    if (answer != 0)
        return;
    // Rows still to come are built as they were, without a start.
    m_startWaiting = false;
    m_batchStopped = true;
    Youtube::instance()->stopAllDownloads(false, false);
    ui->downloadStacked->setCurrentWidget(ui->page_download);
}

void DownloaderForm::onMenuBtn_cleanSuccess_clicked()
{
    // Rows still to come have not run: none of them is completed.
    QUxListWidget* list = downloadList();
    QUxItemBase* current = list->currentItem();
    // One call for all of them: the engine rewrites its file per call.
    QList<DownloadItem*> done;
    for (int i = 0; i < list->count(); ++i)
        if (row(i)->isCompleted())
            done.append(row(i)->downloadItem());
    if (!done.isEmpty())
        Youtube::instance()->removeDownloadingItems(done);
    for (int i = 0; i < list->count();) {
        CNorVideoDlItem* r = row(i);
        qDebug() << "i = " << i << "  completed = " << r->isCompleted();
        if (!r->isCompleted()) {
            ++i;
            continue;
        }
        if (r == current)
            ui->VideoPlayer->stop();
        list->removeItem(i, true, 0);
    }
}

void DownloaderForm::onMenuBtn_clean_clicked()
{
    if (clearDownloadList())
        ui->stackedWidget->setCurrentIndex(0);
}

void DownloaderForm::onMenuBtn_back_clicked()
{
    if (clearDownloadList()) {
        ui->stackedWidget->setCurrentIndex(0);
        emit doBack();
    }
}

bool DownloaderForm::clearDownloadList()
{
    QUxListWidget* list = downloadList();
    QUxItemBase* current = list->currentItem();
    bool running = false;
    for (int i = 0; i < list->count(); ++i) {
        CNorVideoDlItem* r = row(i);
        if (r->isDownloading()) {
            running = true;
            break;
        }
        if (r == current)
            ui->VideoPlayer->stop();
    }
    if (!running) {
        QList<DownloadItem*> tasks;
        for (int i = 0; i < list->count(); ++i)
            tasks.append(row(i)->downloadItem());
        const QList<DownloadItem*> unbuilt = dropWaitingRows();
        Youtube::instance()->removeDownloadingItems(tasks + unbuilt);
        Youtube::instance()->clearDownloadingItems();
        deleteWaitingTasks(unbuilt);
        list->clear();
        return true;
    }
    const int answer = MsgDialog::showMsg(QString(), tr("The media file is being downloaded."),
                                          tr("Do you still want to end the download and clear the list?"), tr("No"),
                                          tr("Yes"), QString(), UIBaseData::instance()->mainPopup(), warningTitle(), 1);
    if (answer != 1)
        return false;
    stopAllDownloads(true);
    list->clear();
    return true;
}

void DownloaderForm::stopAllDownloads(bool remove)
{
    m_startWaiting = false;
    m_batchStopped = true;
    Youtube::instance()->stopAllDownloads(remove, false);
    if (remove) {
        // The rows go: those still to come are never built.
        QList<DownloadItem*> tasks;
        QUxListWidget* list = downloadList();
        for (int i = 0; i < list->count(); ++i)
            tasks.append(row(i)->downloadItem());
        const QList<DownloadItem*> unbuilt = dropWaitingRows();
        Youtube::instance()->removeDownloadingItems(tasks + unbuilt);
        deleteWaitingTasks(unbuilt);
    }
    ui->downloadStacked->setCurrentWidget(ui->page_download);
}

namespace {

// A length as the failed-files window shows it: "40 s", "2:05", "1:02:05";
// the seconds' unit is the interface language's ("40 秒", "40초").
QString shownSeconds(double seconds)
{
    const qint64 s = qint64(seconds);
    if (s < 60)
        //: A length under a minute, in seconds.
        return DownloaderForm::tr("%1 s").arg(s);
    const QString ms = QStringLiteral("%1:%2").arg((s / 60) % 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    if (s < 3600)
        return ms;
    return QStringLiteral("%1:%2").arg(s / 3600).arg(ms.rightJustified(5, QLatin1Char('0')));
}

// A step's tool's last words on one line, cut to what the window shows in
// a line or two: its error line may carry a whole command or file path.
QString shortWords(const QString& words)
{
    constexpr int kMost = 80;
    QString line;
    for (const QChar c : words)
        line += c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
                        || c.category() == QChar::Separator_Paragraph
                    ? QLatin1Char(' ')
                    : c;
    line = line.simplified();
    if (line.size() <= kMost)
        return line;
    int cut = line.lastIndexOf(QLatin1Char(' '), kMost);
    if (cut < kMost / 2)
        cut = kMost;
    if (line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut).trimmed() + QChar(0x2026);
}

} // namespace

QString DownloaderForm::failedEntry(const QString& title, FolderFault fault, DownloadItem::FaultPlace place,
                                    const DownloadItem::RunFailure& failure)
{
    const QString name = FileListDialog::shownName(title);
    const bool settings = place == DownloadItem::FaultPlace::SettingsFolder;
    switch (fault) {
    case FolderFault::NoSpace:
        return settings ? tr("%1 — no space left on the settings folder's drive").arg(name)
                        : tr("%1 — no space left on the drive").arg(name);
    case FolderFault::ReadOnly:
        return settings ? tr("%1 — the settings folder is read-only").arg(name)
                        : tr("%1 — the output folder is read-only").arg(name);
    case FolderFault::Missing:
        return settings ? tr("%1 — the settings folder is missing").arg(name)
                        : tr("%1 — the output folder is missing").arg(name);
    case FolderFault::NoPermission:
        return settings ? tr("%1 — no permission to write to the settings folder").arg(name)
                        : tr("%1 — no permission to write to the output folder").arg(name);
    case FolderFault::None:
        break;
    }
    using Kind = DownloadItem::RunFailure::Kind;
    switch (failure.kind) {
    case Kind::Cut:
        if (failure.endsAt >= 0 && failure.length > 0)
            return tr("%1 — the file is incomplete: it ends at %2 of %3")
                .arg(name, shownSeconds(failure.endsAt), shownSeconds(qRound64(failure.length)));
        return tr("%1 — the file is incomplete").arg(name);
    case Kind::Damaged:
        return tr("%1 — the file is damaged and cannot be read").arg(name);
    case Kind::MissingOnSite:
        return tr("%1 — a part of the video is missing on the site").arg(name);
    case Kind::ProgramMissing:
    case Kind::ProgramNotPermitted:
    case Kind::ProgramNotRunnable:
    case Kind::ProgramNotStarted:
        return programEntry(name, failure);
    case Kind::StepFailed:
        return stepEntry(name, failure);
    case Kind::EntryGone:
        return tr("%1 — the video is no longer on the page").arg(name);
    case Kind::PageChanged:
        return tr("%1 — the page changed since it was analysed: analyse it again").arg(name);
    case Kind::PageGone:
        return tr("%1 — the page is no longer on the site").arg(name);
    case Kind::FileChanged:
        return tr("%1 — the file on the site is not shown to be the one this download began with: analyse its page "
                  "again")
            .arg(name);
    case Kind::DownloaderStopped:
        return tr("%1 — the downloader stopped unexpectedly").arg(name);
    case Kind::None:
        break;
    }
    return title;
}

QString DownloaderForm::stepEntry(const QString& name, const DownloadItem::RunFailure& failure)
{
    // Whole sentences for each step, with and without the tool's words, so
    // that every language can place them in its own word order.
    using Step = DownloadItem::RunFailure::Step;
    if (failure.endedBySignal)
        return interruptedStepEntry(name, failure.step);
    const QString words = shortWords(failure.words);
    const bool said = !words.isEmpty();
    switch (failure.step) {
    case Step::Merge:
        // The site's own file is named rather than the tool's words about it:
        // they would only say that ffmpeg could not read its input.
        if (failure.siteFile)
            return tr("%1 — joining the picture and the sound failed: the site's file is damaged").arg(name);
        return said ? tr("%1 — joining the picture and the sound failed: %2").arg(name, words)
                    : tr("%1 — joining the picture and the sound failed").arg(name);
    case Step::ExtractAudio:
        if (failure.siteFile)
            return tr("%1 — making the MP3 failed: the site's file is damaged").arg(name);
        return said ? tr("%1 — making the MP3 failed: %2").arg(name, words)
                    : tr("%1 — making the MP3 failed").arg(name);
    case Step::Metadata:
        return said ? tr("%1 — adding the metadata failed: %2").arg(name, words)
                    : tr("%1 — adding the metadata failed").arg(name);
    case Step::Thumbnail:
        return said ? tr("%1 — adding the thumbnail failed: %2").arg(name, words)
                    : tr("%1 — adding the thumbnail failed").arg(name);
    case Step::Subtitles:
        return said ? tr("%1 — adding the subtitles failed: %2").arg(name, words)
                    : tr("%1 — adding the subtitles failed").arg(name);
    case Step::Other:
    case Step::None:
        break;
    }
    return said ? tr("%1 — a step after the download failed: %2").arg(name, words)
                : tr("%1 — a step after the download failed").arg(name);
}

QString DownloaderForm::interruptedStepEntry(const QString& name, DownloadItem::RunFailure::Step step)
{
    // The tool's last words tell nothing of the kill or the crash that
    // ended it.
    using Step = DownloadItem::RunFailure::Step;
    switch (step) {
    case Step::Merge:
        return tr("%1 — joining the picture and the sound was interrupted").arg(name);
    case Step::ExtractAudio:
        return tr("%1 — making the MP3 was interrupted").arg(name);
    case Step::Metadata:
        return tr("%1 — adding the metadata was interrupted").arg(name);
    case Step::Thumbnail:
        return tr("%1 — adding the thumbnail was interrupted").arg(name);
    case Step::Subtitles:
        return tr("%1 — adding the subtitles was interrupted").arg(name);
    case Step::Other:
    case Step::None:
        break;
    }
    return tr("%1 — a step after the download was interrupted").arg(name);
}

QString DownloaderForm::programEntry(const QString& name, const DownloadItem::RunFailure& failure)
{
    // Whole sentences for each program, so that every language can name it
    // in its own word order.
    using Kind = DownloadItem::RunFailure::Kind;
    using Program = DownloadItem::RunFailure::Program;
    switch (failure.program) {
    case Program::Ffmpeg:
        switch (failure.kind) {
        case Kind::ProgramMissing:
            return tr("%1 — ffmpeg, which joins and converts the files, could not be started: it is missing").arg(name);
        case Kind::ProgramNotPermitted:
            return tr("%1 — ffmpeg, which joins and converts the files, could not be started: no permission to run it")
                .arg(name);
        case Kind::ProgramNotRunnable:
            return tr("%1 — ffmpeg, which joins and converts the files, could not be started: it is not a program this "
                      "computer can run")
                .arg(name);
        default:
            return tr("%1 — ffmpeg, which joins and converts the files, could not be started").arg(name);
        }
    case Program::StartHelper:
        switch (failure.kind) {
        case Kind::ProgramMissing:
            return tr("%1 — tarnwick-exec, the helper that starts the downloader, could not be started: it is missing")
                .arg(name);
        case Kind::ProgramNotPermitted:
            return tr("%1 — tarnwick-exec, the helper that starts the downloader, could not be started: no permission "
                      "to run it")
                .arg(name);
        case Kind::ProgramNotRunnable:
            return tr("%1 — tarnwick-exec, the helper that starts the downloader, could not be started: it is not a "
                      "program this computer can run")
                .arg(name);
        default:
            return tr("%1 — tarnwick-exec, the helper that starts the downloader, could not be started").arg(name);
        }
    case Program::Downloader:
        break;
    }
    switch (failure.kind) {
    case Kind::ProgramMissing:
        return tr("%1 — the downloader could not be started: it is missing").arg(name);
    case Kind::ProgramNotPermitted:
        return tr("%1 — the downloader could not be started: no permission to run it").arg(name);
    case Kind::ProgramNotRunnable:
        return tr("%1 — the downloader could not be started: it is not a program this computer can run").arg(name);
    default:
        return tr("%1 — the downloader could not be started").arg(name);
    }
}

DownloaderForm::NoteCause DownloaderForm::noteCause(FolderFault fault, const DownloadItem::RunFailure& failure)
{
    // A folder's fault is what the entry names, and what to mend first.
    if (fault != FolderFault::None)
        return NoteCause::ThisComputer;
    using Kind = DownloadItem::RunFailure::Kind;
    switch (failure.kind) {
    case Kind::ProgramMissing:
    case Kind::ProgramNotPermitted:
    case Kind::ProgramNotRunnable:
    case Kind::ProgramNotStarted:
        return NoteCause::ThisComputer;
    case Kind::MissingOnSite:
        return NoteCause::MissingOnSite;
    case Kind::EntryGone:
        return NoteCause::EntryGone;
    case Kind::PageChanged:
        return NoteCause::PageChanged;
    case Kind::PageGone:
        return NoteCause::PageGone;
    case Kind::FileChanged:
        return NoteCause::FileChanged;
    // The step reads what the site serves for the format and reads it
    // alike on every try; nothing on this computer is to blame. A kill or
    // a crash of its tool is no part of what it read.
    case Kind::StepFailed:
        return failure.endedBySignal ? NoteCause::StepInterrupted : NoteCause::StepFailed;
    // Killed or crashed, not the network; the next try may run to its end.
    case Kind::DownloaderStopped:
        return NoteCause::DownloaderStopped;
    // A cut or damaged file may be the server's doing: trying again may
    // bring it whole, as with a network failure.
    case Kind::Cut:
    case Kind::Damaged:
    case Kind::None:
        break;
    }
    return NoteCause::Network;
}

QString DownloaderForm::failedNote(const QList<NoteCause>& causes)
{
    // One cause keeps the note written for it alone; the others say, in a
    // fixed order, what to do where each kind of cause is listed.
    if (causes == QList<NoteCause>{NoteCause::ThisComputer})
        return tr("Each file above names what went wrong on this computer. Please put that right, then download the "
                  "files again.");
    if (causes == QList<NoteCause>{NoteCause::MissingOnSite})
        return tr("Each file above names what went wrong. Where a part of a video is missing on the site, downloading "
                  "it again now will not bring it back: please try again later or choose another format.");
    if (causes == QList<NoteCause>{NoteCause::Network})
        return tr("Something wrong with the download line, it may be the network problem or the chosen media track no "
                  "longer exists on the website. Please check and try it one more time.");
    QStringList sentences;
    // The network's sentence speaks for bare titles too, which name nothing.
    if (!causes.contains(NoteCause::Network))
        sentences << tr("Each file above names what went wrong.");
    for (const NoteCause cause : causes) {
        switch (cause) {
        case NoteCause::ThisComputer:
            sentences << tr("Where it went wrong on this computer, please put that right, then download again.");
            break;
        case NoteCause::MissingOnSite:
            sentences << tr("Where a part is missing on the site, please try again later or choose another format.");
            break;
        case NoteCause::EntryGone:
            sentences << tr("Where a video is no longer on the page, please analyse the page again to see what it "
                            "lists now.");
            break;
        case NoteCause::PageChanged:
            sentences << tr("Where the page changed since it was analysed, please analyse it again and choose the "
                            "video there.");
            break;
        case NoteCause::PageGone:
            sentences << tr("Where a page is no longer on the site, please check its address in a web browser; what "
                            "came of its video is kept.");
            break;
        case NoteCause::FileChanged:
            sentences << tr("Where a file on the site is not shown to be the one its download began with, please "
                            "analyse its page again and download it from there; what came of it is kept.");
            break;
        case NoteCause::StepFailed:
            sentences << tr("Where a step after the download failed, please choose another format: this one fails "
                            "the same way again.");
            break;
        case NoteCause::StepInterrupted:
            sentences << tr("Where a step after the download was interrupted, please download the file again.");
            break;
        case NoteCause::DownloaderStopped:
            sentences << tr("Where the downloader stopped unexpectedly, please try again.");
            break;
        case NoteCause::Network:
            sentences << tr("Where no cause is named, or a file came incomplete or damaged, please check the network "
                            "and try again.");
            break;
        }
    }
    // Chinese and Japanese sentences end in a full stop of their own width
    // and follow it without a space.
    QString note;
    for (const QString& sentence : qAsConst(sentences)) {
        if (!note.isEmpty() && !note.endsWith(QChar(0x3002)))
            note += QLatin1Char(' ');
        note += sentence;
    }
    return note;
}

void DownloaderForm::onDownFinished(QStringList successedFiles, QStringList failedFiles)
{
    // The report names the failed jobs by title; the rows told their causes
    // before it came. Two failed rows of one title take theirs in turn.
    QList<FailedCause> faults = std::exchange(m_batchFaults, {});
    QStringList entries;
    QList<NoteCause> causes;
    for (const QString& title : qAsConst(failedFiles)) {
        FailedCause cause{title, FolderFault::None, DownloadItem::FaultPlace::OutputFolder, {}};
        for (int i = 0; i < faults.size(); ++i)
            if (faults.at(i).title == title) {
                cause = faults.takeAt(i);
                break;
            }
        entries << failedEntry(title, cause.fault, cause.place, cause.failure);
        const NoteCause c = noteCause(cause.fault, cause.failure);
        if (!causes.contains(c))
            causes << c;
    }
    if (!failedFiles.isEmpty()) {
        std::sort(causes.begin(), causes.end());
        const QString note = failedNote(causes);
        FileListDialog dialog(tr("Failed to download the files below"),
                              QStringLiteral("<p style='line-height:%1px'>") + note + QStringLiteral("</p>"),
                              entries, false, UIBaseData::instance()->mainWindow());
        dialog.exec();
    }
    // The report comes queued: rows started since the batch ended (the
    // page starts what it adds while "stop" shows) run on, and the end of
    // the downloads, with its shut-down question, is theirs.
    const bool runningOn = hasPendingDownloads();
    if (!runningOn)
        ui->downloadStacked->setCurrentWidget(ui->page_download);
    // The program is ending (the window's loop was quit under it): no file
    // manager and no shut-down question outlive it.
    if (Signals::terminationRequested())
        return;
    // The download thread's sleep inhibitor ended with its run, so the
    // system may sleep again without a call here.
    // What was finished comes from the rows' own record: the engine's report
    // names the jobs by title, not by their files.
    const bool stopped = std::exchange(m_batchStopped, false);
    const QStringList done = std::exchange(m_batchFiles, {});
    if (!stopped && !done.isEmpty()
        && SettingsStore::instance()->value(QStringLiteral("setting/openFolder")) == QLatin1String("true"))
        openCompletedFolder(done);
    // A batch the user stopped reports no file; nobody waits for its end.
    if (runningOn || (successedFiles.isEmpty() && failedFiles.isEmpty()))
        return;
    if (SettingsStore::instance()->value(QStringLiteral("setting/shutdown")) == QLatin1String("true"))
        UIBaseData::askAutoShutdown();
}

void DownloaderForm::openCompletedFolder(const QStringList& files)
{
    // One window, on the folder of the first file, with the batch's files
    // there selected.
    QString folder;
    QStringList selected;
    for (const QString& f : files) {
        if (f.isEmpty())
            continue;
        const QString dir = QFileInfo(f).absolutePath();
        if (folder.isEmpty())
            folder = dir;
        if (dir == folder)
            selected << f;
    }
    if (folder.isEmpty())
        folder = SettingsStore::fromStoredPath(SettingsStore::instance()->value(QStringLiteral("youtube/download")));
    UIBaseData::OpenFolderAndSelectFiles(folder, selected);
}

// ------------------------------------------------------------ the rest

void DownloaderForm::onMenuBtn_Setting_clicked()
{
    emit doSetting();
}

void DownloaderForm::onLogged(bool in)
{
    showAccount(in);
}

void DownloaderForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshOutputPath();
}

