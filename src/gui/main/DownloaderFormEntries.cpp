// The download page's ways into the URL analysis, its output folders, the
// proxy handed to the preview, the account panel, web links and the preview
// player's button.
#include "gui/main/DownloaderForm.h"

#include "ui_DownloaderForm.h"

#include "function/QtAV/include/VideoPlay.h"
#include "function/Youtube/Youtube.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/UIBaseData/UIServiceHooks.h"
#include "gui/accounts/CUxDlLog.h"
#include "gui/accounts/CUxSubscribeDialog.h"
#include "gui/accounts/YoutubeAccount.h"
#include "gui/common/InkRoom.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/common/SmallButtons.h"
#include "gui/common/cuxupdate.h"
#include "gui/main/cnorvideodlitem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.h"
#include "gui/special/PopupForm/Unclassified/MsgDialog.h"
#include "platform/FileManager.h"
#include "shell/ProxySetting.h"
#include "shell/ServiceHosts.h"
#include "shell/SettingsStore.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace {

// Every page that openWebPage opens carries this tag through appendLinkParams.
const char kLinkTag[] = "mainui";

// Returns the string stored under the key; the folder helpers below pass it through fromStoredPath
// before use.
QString setting(const QString& key)
{
    return SettingsStore::instance()->value(key);
}

// Addresses that come from the network or the engine are opened or played
// only when they name a web page.
bool isWebAddress(const QString& address)
{
    // The address is accepted only if it parses, its scheme is http or https in any case, and it
    // has a host. A file path, another scheme, or a bare "http:" with no host is rejected.
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void openWebPage(const QString& address)
{
    QDesktopServices::openUrl(QUrl(appendLinkParams(address, QString::fromLatin1(kLinkTag))));
}

} // namespace

// ------------------------------------------------------------ URL dialog

void DownloaderForm::runUrlDialog(bool musicMode, const std::function<int(UrlAnalyserDialog*)>& run)
{
    // Music mode is set before the dialog runs so its analysis uses it. The dialog is reset after
    // its result is read, so the next run starts clean. doAfterUrlAnalysis then ignores every
    // result other than 1.
    Youtube::instance()->setMusicMode(musicMode);
    UrlAnalyserDialog* dialog = urlAnalyser();
    const int result = run(dialog);
    dialog->resetUi();
    doAfterUrlAnalysis(result);
}

void DownloaderForm::onMenuBtn_addVideo_clicked()
{
    runUrlDialog(false, [](UrlAnalyserDialog* d) { return d->execMyList(false); });
}

void DownloaderForm::onMenuBtn_addMusic_clicked()
{
    runUrlDialog(true, [](UrlAnalyserDialog* d) { return d->execMyList(false); });
}

void DownloaderForm::on_btn_myList_clicked()
{
    // This is the one entry that calls execMyList with true; the add-video and add-music buttons
    // pass false and differ only in music mode.
    runUrlDialog(false, [](UrlAnalyserDialog* d) { return d->execMyList(true); });
}

void DownloaderForm::onLabDownListClicked()
{
    // Clears any press that eventFilter recorded, so a later release cannot open the dialog a
    // second time.
    m_labDownAllPressed = false;
    int index = -1;
    {
        // The dialog is scoped so it is destroyed before the URL dialog opens.
        CUxSubscribeDialog dialog(this);
        index = dialog.exec();
    }
    // A negative result means the dialog closed without a pick.
    if (index < 0)
        return;
    // The dialog may have removed entries; the index counts in the fresh list.
    const QList<SubscribeRecord> records = Youtube::instance()->subscribeLists();
    if (index >= records.size())
        return;
    const QString url = records.at(index).url;
    runUrlDialog(false, [url](UrlAnalyserDialog* d) { return d->execAnalyse(url); });
}

bool DownloaderForm::eventFilter(QObject* watched, QEvent* event)
{
    // Each child added to the list's content widget is passed to followRow; m_list may still be
    // null while the form is being built.
    if (event->type() == QEvent::ChildAdded && m_list && watched == m_list->contentWidget())
        followRow(static_cast<QChildEvent*>(event)->child());
    // labDownAll has no click signal of its own; these cases make it act as a link.
    if (watched == ui->labDownAll) {
        switch (event->type()) {
        case QEvent::FontChange: {
            QFont font(UIBaseData::instance()->fontFamily());
            font.setPixelSize(UIBaseData::scaled(13));
            font.setUnderline(true);
            // Setting the font raises another change, which is ours.
            if (!m_settingLabelFont) {
                m_settingLabelFont = true;
                ui->labDownAll->setFont(font);
                m_settingLabelFont = false;
            }
            break;
        }
        case QEvent::Enter:
            ui->labDownAll->setCursor(Qt::PointingHandCursor);
            break;
        case QEvent::Leave:
            ui->labDownAll->setCursor(Qt::ArrowCursor);
            break;
        case QEvent::MouseButtonPress:
            // A click needs a left press followed by a release inside the label; a release outside
            // the label does not open the dialog.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_labDownAllPressed = true;
            break;
        case QEvent::MouseButtonRelease:
            if (m_labDownAllPressed && ui->labDownAll->rect().contains(static_cast<QMouseEvent*>(event)->pos())) {
                m_labDownAllPressed = false;
                onLabDownListClicked();
            }
            break;
        default:
            break;
        }
    }
    // The event is always passed on and never consumed here.
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------ proxy

QHash<QString, QVariant> DownloaderForm::getProxy()
{
    // The player's http protocol takes an HTTP proxy only; behind a SOCKS5
    // proxy the preview of a web address is refused instead (see the play
    // button).
    QHash<QString, QVariant> hash;
    // Any kind other than Http, including Socks5, yields an empty hash, so the player gets no
    // proxy option.
    const ProxySetting proxy = ProxySetting::read();
    if (proxy.kind == ProxySetting::Http)
        hash.insert(QStringLiteral("http_proxy"), proxy.address());
    return hash;
}

// ------------------------------------------------------------ folders

void DownloaderForm::refreshOutputPath()
{
    // refreshOutputPath is connected to the main window's settings-changed signal, so the label
    // follows a folder changed elsewhere.
    showOutputPath(SettingsStore::fromStoredPath(setting(QStringLiteral("youtube/download"))));
}

void DownloaderForm::showOutputPath(const QString& folder)
{
    // Elided in the font the label paints with, which a rescale sets after
    // the text: a family's plain font measured another width.
    InkRoom::keepElided(ui->folder_path, folder, 290);
}

void DownloaderForm::chooseFolder(const QString& key, bool show)
{
    // An empty choice means the folder picker was cancelled, and the stored value is left
    // unchanged.
    const QString current = SettingsStore::fromStoredPath(setting(key));
    const QString chosen = UIServiceHooks::chooseFolder(tr("Select Output Directory"), current);
    if (chosen.isEmpty())
        return;
    SettingsStore::instance()->setValue(key, SettingsStore::toStoredPath(chosen));
    // Only the video folder has a label on this page, so the music folder is stored but not shown.
    if (show)
        showOutputPath(chosen);
}

void DownloaderForm::openFolder(const QString& key)
{
    const QString folder = SettingsStore::fromStoredPath(setting(key));
    // With no stored folder there is nothing to open.
    if (folder.isEmpty())
        return;
    FileManager::openFolder(folder);
}

void DownloaderForm::on_folder_browse_clicked()
{
    chooseFolder(QStringLiteral("youtube/download"), true);
}

void DownloaderForm::on_folder_open_clicked()
{
    openFolder(QStringLiteral("youtube/download"));
}

void DownloaderForm::on_folder_browse_2_clicked()
{
    chooseFolder(QStringLiteral("youtube/download_music"), false);
}

void DownloaderForm::on_folder_open_2_clicked()
{
    openFolder(QStringLiteral("youtube/download_music"));
}

// ------------------------------------------------------------ web pages

void DownloaderForm::onSurpportedWeb()
{
    // The stored site name is compared without regard to case.
    const bool sibling = setting(QStringLiteral("base/site")).toLower() == QLatin1String("pelodvd");
    const QString site = sibling ? ServiceHosts::pelodvdEditionSite() : ServiceHosts::defaultEditionSite();
    openWebPage(site + QStringLiteral("/tarnwick/online-video-sites-list.htm"));
}

void DownloaderForm::on_btnSupWebs_clicked()
{
    // A button with no URL property falls back to the supported-sites page; a property that is not
    // a web address opens nothing.
    const QVariant url = ui->btnSupWebs->property("URL");
    if (!url.isValid()) {
        onSurpportedWeb();
        return;
    }
    if (isWebAddress(url.toString()))
        openWebPage(url.toString());
}

void DownloaderForm::on_btnLinkToMp3_clicked()
{
    // A missing property converts to an empty string, which isWebAddress rejects.
    const QString url = ui->btnLinkToMp3->property("URL").toString();
    if (isWebAddress(url))
        openWebPage(url);
}

void DownloaderForm::on_btnLinkDrovik_clicked()
{
    const QString url = ui->btnLinkDrovik->property("URL").toString();
    if (isWebAddress(url))
        openWebPage(url);
}

void DownloaderForm::on_btnCheckUpgrad_clicked()
{
    CUxUpdate::checkUpdate(this, true);
}

// ------------------------------------------------------------ account

void DownloaderForm::on_btnLogIn_clicked()
{
    // The panel follows the YouTube account through logged(), not this result.
    CUxDlLog dialog(this, 3);
    dialog.exec();
}

void DownloaderForm::on_btnLogOut_clicked()
{
    YoutubeAccount::clearPassword();
    showAccount(false);
}

// ------------------------------------------------------------ preview

void DownloaderForm::on_m_pBtnPlayPause_clicked()
{
    VideoPlay* player = ui->VideoPlayer;
    // Any state other than stopped, paused included, makes the button stop the player, so one
    // button toggles playback.
    if (player->state() != TwAV::AVPlayer::StoppedState) {
        player->stop();
        return;
    }
    QString address;
    // With no current row the address stays empty and nothing plays.
    if (auto* r = static_cast<CNorVideoDlItem*>(downloadList()->currentItem())) {
        const QString file = r->firstOutputFile();
        // A finished file on disk is preferred over the row's web preview.
        if (!file.isEmpty() && QFileInfo(file).isFile())
            address = file;
        else if (isWebAddress(r->downloadItem()->preview))
            address = r->downloadItem()->preview;
    }
    if (address.isEmpty())
        return;
    if (isWebAddress(address) && ProxySetting::read().kind == ProxySetting::Socks5) {
        // The player would go straight to the site.
        qWarning() << "the preview cannot play a web address through a SOCKS5 proxy";
        onLoadError();
        return;
    }
    // The player is given the proxy options even when it plays a local file; getProxy returns an
    // empty hash when no HTTP proxy is set.
    PlayPara para;
    para.url = address;
    para.online = true;
    para.options = getProxy();
    // The still frame is hidden before playback starts; onPlayStateChanged shows it again when the
    // player stops.
    ui->PhotoFrame->hide();
    player->play(para);
}

void DownloaderForm::onPlayStateChanged(TwAV::AVPlayer::State state)
{
    // Playing and paused share the stop icon because a click in either state stops the player.
    // Only the stopped state restores the play icon and the still frame.
    switch (state) {
    case TwAV::AVPlayer::PlayingState:
        ui->PhotoFrame->hide();
        ui->m_pBtnPlayPause->setStyleSheet(UIBaseData::buttonStyleSheet(QStringLiteral(":/res/play_stop_")));
        break;
    case TwAV::AVPlayer::PausedState:
        ui->m_pBtnPlayPause->setStyleSheet(UIBaseData::buttonStyleSheet(QStringLiteral(":/res/play_stop_")));
        break;
    case TwAV::AVPlayer::StoppedState:
        ui->m_pBtnPlayPause->setStyleSheet(UIBaseData::buttonStyleSheet(QStringLiteral(":/res/play_")));
        ui->PhotoFrame->show();
        break;
    }
}

void DownloaderForm::onLoadError()
{
    // The alert has a single OK button. The still frame is shown afterwards so no empty video area
    // remains.
    MsgDialog::showMsg(tr("Alert"), tr("This video was not successfully loaded."), QString(), tr("OK"), QString(),
                       QString(), UIBaseData::instance()->mainPopup(), warningTitle(), 1);
    ui->PhotoFrame->show();
}

void DownloaderForm::onLoading(bool loading)
{
    // The button is disabled while a load is under way, so a click cannot stop a player that has
    // not started yet.
    ui->m_pBtnPlayPause->setEnabled(!loading);
}

void DownloaderForm::onVoiceChanged(int value)
{
    ui->VideoPlayer->setVolume(value);
}
