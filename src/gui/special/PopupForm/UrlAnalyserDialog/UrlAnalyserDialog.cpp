/*
 * Runs the shared Youtube engine's analysis on a typed, pasted or account address and shows the
 * results for the user to pick from. The dialog closes with 1 to download the choice or 0 to
 * cancel. An exec entry point queues the start, and analyseUrl loops over the upgrade check,
 * initAnalyser and any login retry before handUrlData lays out either one video list or a list of
 * playlists. From then on the engine's queued signals (onItemRefresh, onMediaListInfo,
 * onAnalyseAllStoped) update rows, tiles and format rows as items finish. Rows and tiles are built
 * in timed slices from the waitingItems and waitingTiles queues, and currentItemIndex and
 * currentListIndex tell the handlers which video and list are open. rescaleForm reapplies design
 * sizes stored in widget properties on every show and resize, and fitAccountLinks shares the
 * account row's width between its two links.
 */
#include "gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.h"

#include "function/Youtube/Youtube.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/UIBaseData/WidgetRescale.h"
#include "gui/accounts/CUxDlLog.h"
#include "gui/accounts/YoutubeAccount.h"
#include "gui/common/CUxTpTextIllus.h"
#include "gui/common/InkRoom.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/special/PopupForm/Unclassified/MsgDialog.h"
#include "gui/special/PopupForm/Unclassified/YtbUpgradeDialog.h"
#include "function/marbleto_library/arguments/util/util.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CUxAccountWatchLaterList.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbFirstLevelItem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbSecVideoLinkItem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbVideoInfoItem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbVideoListSubArea.h"
#include "platform/TaskbarProgress.h"
#include "shell/ImageDownloader.h"
#include "shell/ServiceHosts.h"
#include "shell/SettingsStore.h"
#include "ui_UrlAnalyserDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMovie>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace {

// Applies one widget's design values at factor f, touching only what the widget carries. A base
// size sets the minimums and the size, "basePos" sets the position, "baseFontSize" and
// "baseFontWeight" set the font, and "baseIconSize" sets the iconSize property. A widget with none
// of these is left exactly as it is.
void rescaleOne(QWidget* w, float f)
{
    const QSize bs = w->baseSize();
    if (bs.width() != 0 || bs.height() != 0) {
        // An axis left at zero in the base size keeps the widget's current extent. For example, a
        // base size of 120x0 gives a width of scaled(120) and keeps the present height.
        const QSize s(bs.width() != 0 ? UIBaseData::scaled(float(bs.width())) : w->width(),
                      bs.height() != 0 ? UIBaseData::scaled(float(bs.height())) : w->height());
        if (bs.width() != 0)
            w->setMinimumWidth(s.width());
        if (bs.height() != 0)
            w->setMinimumHeight(s.height());
        // A maximum the form gives with the base size scales with it, as
        // in every popup: left at design size under the scaled minimum, a
        // row placed the widget by the smaller size.
        WidgetRescale::scaleDesignMaximum(w, f);
        // The resize comes after the minimums and the maximum are set, so the new size is bounded
        // by both.
        w->resize(s);
    }
    // The design position wins over whatever geometry the form gave.
    const QVariant pos = w->property("basePos");
    if (pos.isValid())
        w->move(UIBaseData::scaledPoint(pos.toPoint()));
    const QVariant fontSize = w->property("baseFontSize");
    if (fontSize.isValid()) {
        QFont font = w->font();
        // For example, a base font size of 13 at f = 1.5 gives 19.5, which is truncated to 19 px.
        // qMax keeps a very small factor from producing a zero or negative pixel size.
        font.setPixelSize(qMax(1, int(std::trunc(float(fontSize.toInt()) * f))));
        const QVariant weight = w->property("baseFontWeight");
        if (weight.isValid())
            font.setWeight(weight.toInt());
        w->setFont(font);
    }
    const QVariant iconSize = w->property("baseIconSize");
    if (iconSize.isValid())
        w->setProperty("iconSize", UIBaseData::scaledSize(iconSize.toSize()));
}

// Walks every descendant depth-first, including children of non-widget objects, so a widget placed
// under a plain QObject is still rescaled.
void rescaleTree(QObject* o, float f)
{
    const QObjectList children = o->children();
    for (QObject* child : children) {
        // For a child that is its own window, the continue skips both rescaleOne and the recursion
        // below, so that window's whole subtree keeps its sizes.
        if (child->isWidgetType()) {
            auto* w = static_cast<QWidget*>(child);
            // Windows of their own (drop-downs, tooltips) size themselves.
            if (w->isWindow())
                continue;
            rescaleOne(w, f);
        }
        rescaleTree(child, f);
    }
}

// Process-wide flag shared by every instance of the dialog through upgradeCheckArmed and
// setUpgradeCheckArmed. It starts true, so the first analysis runs the upgrade check. analyseUrl
// clears it when the check fails, when an upgrade is required, or when the optional upgrade dialog
// returns anything but -1.
bool g_upgradeCheckArmed = true;

// An account link's text: its pattern and the account name put in it
// (none for a pattern without "%1"); the name is shortened where the row
// is short.
const char* const kLinkPattern = "accountLinkPattern";
// Dynamic property names for the two account links. setLinkText writes them, and linkText and
// fitAccountLinks read them; the button's visible text is only ever set from them.
const char* const kLinkName = "accountLinkName";

// Style sheet for the analyse button while an analysis runs (runningLook). kRestStyle below is
// applied by resetAnalyseButton, and both use the same picture for the disabled state.
const char* const kStopStyle =
    "QPushButton\n{\n\tborder-image: url(:/res/ytb_stop_button_nor.png);\n\tcolor:white;\n}\nQPushButton::hover\n{\n"
    "border-image: url(:/res/ytb_stop_button_on.png);\n}\nQPushButton::pressed\n{\n\tborder-image: "
    "url(:/res/ytb_stop_button_down.png);\n}\nQPushButton::disabled\n{\n\tborder-image: url(:/res/done_dis.png);\n}";
const char* const kRestStyle =
    "QPushButton\n{\n\tborder-image: url(:/res/done_nor.png);\n\tcolor:white;\n}\nQPushButton::hover\n{\n\tborder-image: "
    "url(:/res/done_hover.png);\n}\nQPushButton::pressed\n{\n\tborder-image: url(:/res/done_down.png);\n}\n"
    "QPushButton::disabled\n{\n\tborder-image: url(:/res/done_dis.png);\n}\n";

// The parent of the analysis's questions: the main window's popup when there is one.
QWidget* mainPopupOr(QWidget* fallback)
{
    // Falls back to the given widget when the main window has no popup to host the message.
    QWidget* main = UIBaseData::instance()->mainPopup();
    return main ? main : fallback;
}

QString warningTitle()
{
    return QCoreApplication::translate("MsgDialog", "Warning");
}

QString siteWord(QString website)
{
    return website.remove(QStringLiteral("www.")).remove(QStringLiteral(".com"));
}

// Tooltips guess rich text from the text itself; a site's title must read
// as written, tags and all.
QString literalToolTip(const QString& text)
{
    // An empty text gives no tooltip at all. Otherwise the text is HTML-escaped inside a
    // pre-spaced paragraph, so a title such as "<b>x</b>" shows its tags literally and keeps its
    // runs of spaces.
    return text.isEmpty() ? QString() : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

// The site tab of the login dialog for an account-store website.
int loginTab(const QString& site)
{
    // The checks run in order, and any site matching none of the three gives 3, the same tab
    // on_btnLogIn_clicked opens.
    if (site.contains(QLatin1String("youtube.com")))
        return 0;
    if (site.contains(QLatin1String("dailymotion.com")))
        return 1;
    if (site.contains(QLatin1String("vimeo.com")))
        return 2;
    return 3;
}

// The enabled row nearest to index, above first, then below; -1 for none.
int nearestEnabledRow(QUxListWidget* rows, int index)
{
    // Null items are skipped like disabled ones. For example, with five rows, index 2, row 1
    // disabled and row 0 enabled, the result is 0; only when no row above qualifies are rows 3 and
    // 4 tried.
    for (int i = index - 1; i >= 0; --i)
        if (rows->item(i) && rows->item(i)->isEnabled())
            return i;
    for (int i = index + 1; i < rows->count(); ++i)
        if (rows->item(i) && rows->item(i)->isEnabled())
            return i;
    return -1;
}

// Only records the pattern and the name; the button's shown text changes when fitAccountLinks next
// runs. An empty name suits a pattern without "%1".
void setLinkText(QPushButton* link, const QString& pattern, const QString& name = QString())
{
    link->setProperty(kLinkPattern, pattern);
    link->setProperty(kLinkName, name);
}

// The link's text with the first `keep` characters of its account name,
// followed by "…" when that is not all of it.
QString linkText(const QWidget* link, int keep = -1)
{
    // A pattern without "%1" is returned as it is, whatever name is stored.
    const QString pattern = link->property(kLinkPattern).toString();
    if (!pattern.contains(QLatin1String("%1")))
        return pattern;
    const QString name = link->property(kLinkName).toString();
    // A negative keep (the default) or one at least as long as the name gives the whole name. For
    // example, pattern "%1's playlist", name "Alexander" and keep 3 give "Ale…'s playlist".
    if (keep < 0 || keep >= name.size())
        return pattern.arg(name);
    return pattern.arg(name.left(keep) + QChar(0x2026));
}

// The link's text whose ink fits width, the account name shortened first
// so the text keeps its meaning; the whole text elided only when even "…"
// for the name is too wide.
QString fittedLinkText(const QPushButton* link, int width)
{
    // Measures one candidate per possible name length, longest first, and returns the first whose
    // painted width is strictly below width. For example, with a 9-character name whose full text
    // paints at 140 px against a width of 120, characters are dropped one at a time until the text
    // fits.
    const QFontMetrics fm = link->fontMetrics();
    const int length = link->property(kLinkName).toString().size();
    for (int keep = length; keep >= 0; --keep) {
        const QString text = linkText(link, keep);
        if (CUxTpTextIllus::paintedWidth(fm, text) < width)
            return text;
    }
    // Reached only when even the text with just "…" for the name is at least width wide; the whole
    // text is then elided by its ink.
    return InkRoom::elidedToFit(fm, linkText(link, 0), width);
}

} // namespace

// The order below matters. setupUi runs first, then the list widgets, timers and subtitle labels
// are created and connected, then widgets are hidden and settings read. layoutTexts and
// rescaleForm come last, so scaling reaches every widget created above.
UrlAnalyserDialog::UrlAnalyserDialog(QWidget* parent) : BaseDialog(parent), ui(new Ui::UrlAnalyserDialog)
{
    ui->setupUi(this);
    // Underlined links laid out by their texts' advance, which a glyph's
    // ink can pass (the italic playlist link's always does).
    InkRoom::keep(ui->btnLog);
    InkRoom::keep(ui->btn_myList);
    // Prompts laid out by their advance as well.
    for (QLabel* l : {ui->label_7, ui->label_6})
        InkRoom::keep(l);
    // The downloaded item's note wraps to a second line in most languages;
    // the tip stands against its top, where an accent above a capital
    // ("SUGESTÃO") reaches past its line.
    for (QLabel* l : {ui->label_2, ui->labPromptTip})
        InkRoom::keepLines(l);
    // The account row takes the height of its prompt where a taller line
    // (a CJK fallback font's) needs it, and its button the row's height:
    // the two centred texts then stand on one baseline.
    InkRoom::keepPanel(ui->widget_7);
    // Only the vertical policy changes, to Preferred, so the button can take the row's height
    // while keeping its horizontal behaviour.
    ui->btnLogIn->setSizePolicy(ui->btnLogIn->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    // The search button keeps its picture's height: given the row's, it
    // shrank back to it at the row's top, its text above its prompt's.
    ui->horizontalLayout_8->setAlignment(ui->btn_search, Qt::AlignVCenter);
    setShadowWidth(10);
    setDragWidget(ui->top);
    YoutubeAccount::instance(this);

    // listRows holds a multi-list result's playlists and itemRows holds one list's videos. Both
    // sit in mediaAreaStacked, and handUrlData makes one of them current.
    listRows = new QUxListWidget(ui->mediaAreaStacked);
    listRows->setObjectName(QStringLiteral("listRows"));
    itemRows = new QUxListWidget(ui->mediaAreaStacked);
    itemRows->setObjectName(QStringLiteral("itemRows"));
    ui->mediaAreaStacked->addWidget(listRows);
    ui->mediaAreaStacked->addWidget(itemRows);
    // Single-shot timers with zero interval: each timeout builds one slice and restarts the timer
    // while items remain, so the next slice waits until pending events have been handled.
    itemRowBuilder = new QTimer(this);
    itemRowBuilder->setSingleShot(true);
    itemRowBuilder->setInterval(0);
    connect(itemRowBuilder, &QTimer::timeout, this, &UrlAnalyserDialog::buildItemRows);
    tileBuilder = new QTimer(this);
    tileBuilder->setSingleShot(true);
    tileBuilder->setInterval(0);
    connect(tileBuilder, &QTimer::timeout, this, &UrlAnalyserDialog::buildTiles);
    // formatRows has no layout in medialistArea; eventFilter sizes it to the whole area on every
    // Show and Resize of the area.
    formatRows = new QUxListWidget(ui->medialistArea);
    formatRows->setObjectName(QStringLiteral("formatRows"));
    subtitleArea = new CYtbVideoListSubArea(ui->subArea);
    // The chips fill their framed box, inside the frame's edge; without a
    // layout the area kept a new widget's size and showed one chip a row.
    auto* subLayout = new QHBoxLayout(ui->subArea);
    subLayout->setContentsMargins(UIBaseData::scaled(9), UIBaseData::scaled(4), UIBaseData::scaled(9),
                                  UIBaseData::scaled(4));
    subLayout->addWidget(subtitleArea);
    // Both labels are children of subtitleArea without a layout; placeSubtitleStatus positions
    // them whenever the area shows or resizes, or the busy state changes.
    subtitleStatusLabel = new QLabel(tr("No subtitle"), subtitleArea);
    subtitleStatusLabel->setStyleSheet(QStringLiteral("color:#29506E;"));
    subtitleBusyLabel = new QLabel(subtitleArea);
    // The movie is parented to the label, so it is deleted with it.
    subtitleBusyLabel->setMovie(new QMovie(QStringLiteral(":/res/loading.gif"), QByteArray(), subtitleBusyLabel));
    subtitleBusyLabel->setScaledContents(true);
    subtitleBusyLabel->hide();
    subtitleArea->installEventFilter(this);

    // The engine emits on this thread, often from inside the window's own
    // calls into it: queued, so the window is never re-entered mid-call.
    Youtube* engine = Youtube::instance();
    // Each engine signal below reaches its slot through the event queue, so a slot runs only after
    // the engine call that emitted it has returned.
    connect(engine, &Youtube::doProgress, this, &UrlAnalyserDialog::onAnalyseProgress, Qt::QueuedConnection);
    connect(engine, &Youtube::doAnalyseFinished, this, &UrlAnalyserDialog::onAnalyseAllStoped, Qt::QueuedConnection);
    connect(engine, &Youtube::doLiveMusicToVideo, this, &UrlAnalyserDialog::onLiveMusicToVideo,
            Qt::QueuedConnection);
    connect(engine, &Youtube::doStartAnalyse, this, &UrlAnalyserDialog::onStartAnalyse, Qt::QueuedConnection);
    connect(engine, &Youtube::doYoutubeListRefresh, this, &UrlAnalyserDialog::onItemRefresh, Qt::QueuedConnection);
    connect(engine, &Youtube::doListInfoRefresh, subtitleArea, &CYtbVideoListSubArea::onSubListCatched,
            Qt::QueuedConnection);
    connect(engine, &Youtube::doListInfoRefresh, this, &UrlAnalyserDialog::onMediaListInfo, Qt::QueuedConnection);
    // Thumbnail downloads arrive as a direct connection; onUrlImageCatched drops every image
    // except the one for the current thumbnailUrl.
    connect(ImageDownloader::instance(), &ImageDownloader::doImgDownloadFinished, this,
            &UrlAnalyserDialog::onUrlImageCatched);
    // Selecting a playlist row builds that list's tiles. Clicking a video row opens its formats or
    // state page.
    connect(listRows, &QUxListWidget::curSelectedItemChanged, this, &UrlAnalyserDialog::firMediaItemChanged);
    connect(itemRows, &QUxListWidget::Itemclicked, this, &UrlAnalyserDialog::secMediaItemChanged_left);
    // A row tells the engine of its choice after the list reports the click.
    connect(formatRows, &QUxListWidget::Itemclicked, this, &UrlAnalyserDialog::syncFormatChecks,
            Qt::QueuedConnection);
    ui->btnSubscribe->setCheckable(true);
    // Show All is not made checkable: its slot answers clicked(), which
    // CUxBtn sends only for buttons that do not toggle. Its text and arrow
    // show the choice.
    connect(ui->labError, &QLabel::linkActivated, this, &UrlAnalyserDialog::onLinkSupport);
    ui->ListInfoBg->installEventFilter(this);
    ui->medialistArea->installEventFilter(this);
    // Checking the button (an analysis is running) makes the address read-only, and unchecking it
    // makes the address editable again.
    connect(ui->btnAnalyseOrStop, &QPushButton::toggled, ui->lineEdit, &QLineEdit::setReadOnly);
    // The button is enabled only for non-blank text and only while it is not checked, so typing
    // during a run does not re-enable it.
    connect(ui->lineEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        ui->btnAnalyseOrStop->setEnabled(!text.trimmed().isEmpty() && !ui->btnAnalyseOrStop->isChecked());
    });

    // Each loading label owns its movie; startMovie and stopMovie run them, and label_14's movie
    // starts right away below.
    for (QLabel* l : {ui->label_10, ui->label_14, ui->label_4}) {
        auto* movie = new QMovie(QStringLiteral(":/res/loading.gif"), QByteArray(), l);
        l->setMovie(movie);
    }
    dressButtons();

    // These appear only once results exist (handUrlData and the state pages show them).
    for (QWidget* w : {static_cast<QWidget*>(ui->btn_cancel), static_cast<QWidget*>(ui->btn_applyToAll),
                       static_cast<QWidget*>(ui->btn_doneAll), static_cast<QWidget*>(ui->btn_done),
                       static_cast<QWidget*>(ui->labTip), static_cast<QWidget*>(ui->checkBox)})
        w->hide();
    hideLanguageChoice();
    ui->btn_done->setText(tr("Download Selected Videos"));
    ui->btn_doneAll->setText(tr("Download Full Playlist"));
    ui->stacked_sub->setCurrentWidget(ui->page_search);
    ui->stackedWidget->setCurrentWidget(ui->page_preview);
    ui->btnWatchLaterlXiala->hide();
    ui->btn_clearAccount->hide();
    setLinkText(ui->btn_myList, tr("My YouTube playlist"));
    // The address label, the paste button and the watch-later link keep
    // their own widths from the left: shared out over the whole row, the
    // link's text moved right under "My YouTube playlist".
    ui->horizontalLayout_13->addStretch(1);
    ui->lineWidget->installEventFilter(this);
    ui->btn_myList->installEventFilter(this);
    ui->btnLog->installEventFilter(this);
    // Plain text everywhere a site or a title may land.
    for (QLabel* l : {ui->labName, ui->labUrl, ui->labTip})
        l->setTextFormat(Qt::PlainText);

    ui->label_14->movie()->start();

    // The edition setting is lowercased before comparing. Only the three listed editions use their
    // own name in the pre-filled address; any other value, empty included, keeps the default key.
    const QString edition = SettingsStore::instance()->value(QStringLiteral("base/site")).toLower();
    QString key = QStringLiteral("qorvdvd");
    if (edition == QLatin1String("pelodvd") || edition == QLatin1String("marbleton")
        || edition == QLatin1String("marbleton_4k"))
        key = edition;
    ui->lineEdit->setText(QStringLiteral("https://www.youtube.com/%1.html").arg(key));
    currentUrl = ui->lineEdit->text();
    ui->btnAnalyseOrStop->setEnabled(!currentUrl.trimmed().isEmpty());
    // The setting is stored as the string "true" or "false" by on_checkBoxDownloadList_uxClicked;
    // any other value leaves the box unchecked.
    ui->checkBoxDownloadList->setChecked(SettingsStore::instance()->value(QStringLiteral("youtube/downloadFullList"))
                                         == QLatin1String("true"));
    // With the dialog filtering its own events, eventFilter swallows its key presses and releases.
    installEventFilter(this);
    refreshWatchLaterButton(true);
    layoutTexts();
    rescaleForm();
}

// Reads the process-wide flag, so one instance's upgrade answer holds for later instances too.
bool UrlAnalyserDialog::upgradeCheckArmed()
{
    return g_upgradeCheckArmed;
}

void UrlAnalyserDialog::setUpgradeCheckArmed(bool armed)
{
    g_upgradeCheckArmed = armed;
}

void UrlAnalyserDialog::startMovie(QLabel* label)
{
    if (label->movie())
        label->movie()->start();
}

void UrlAnalyserDialog::stopMovie(QLabel* label)
{
    if (label->movie())
        label->movie()->stop();
}

// clear() would emit currentIndexChanged; the blocker keeps that from sending an audio-language
// index to the engine. placeUrlLabel then moves the address back to its design position.
void UrlAnalyserDialog::hideLanguageChoice()
{
    const QSignalBlocker block(ui->comboBoxLangCode);
    ui->comboBoxLangCode->clear();
    ui->comboBoxLangCode->hide();
    ui->widLangCode->hide();
    ui->labLangCode->hide();
    placeUrlLabel();
}

// The address line moves up a little while the audio-language choice shows.
void UrlAnalyserDialog::placeUrlLabel()
{
    // An address label without "basePos" is left where it is.
    const QVariant base = ui->labUrl->property("basePos");
    if (!base.isValid())
        return;
    QPoint pos = UIBaseData::scaledPoint(base.toPoint());
    // isVisibleTo(this) checks visibility relative to the dialog, so the shift is right even
    // before the dialog itself is shown.
    if (ui->comboBoxLangCode->isVisibleTo(this))
        pos.ry() -= UIBaseData::scaled(6);
    ui->labUrl->move(pos);
}

// Returns to the preview page with empty lists, no tiles, no language choice and the close button
// enabled. currentItemIndex is not touched here; handUrlData resets it.
void UrlAnalyserDialog::resetUi()
{
    for (QLabel* l : {ui->labName, ui->labUrl}) {
        l->clear();
        l->setToolTip(QString());
    }
    ui->stackedWidget->setCurrentWidget(ui->page_preview);
    for (QWidget* w : {static_cast<QWidget*>(ui->labTip), static_cast<QWidget*>(ui->btn_done),
                       static_cast<QWidget*>(ui->btn_doneAll), static_cast<QWidget*>(ui->btn_applyToAll)})
        w->hide();
    hideLanguageChoice();
    listRows->clear();
    clearItemRows();
    dropTiles();
    ui->closebtn->setEnabled(true);
    // With -1, on_comboBoxLangCode_currentIndexChanged sends nothing to the engine until
    // fillLanguageChoice sets a list again.
    currentListIndex = -1;
}

// The analysis is queued, so it starts only once exec's event loop runs and the window is showing.
// A direct call would run the analysis, with its own modal questions, before exec was entered.
int UrlAnalyserDialog::execAnalyse(const QString& url)
{
    resetUi();
    resetAnalyseButton();
    ImageDownloader::instance()->blockSignals(false);
    // The queued call resolves the slot by name, so onAnalyseUrl must stay invokable by the
    // meta-object system.
    QMetaObject::invokeMethod(this, "onAnalyseUrl", Qt::QueuedConnection, Q_ARG(QString, url));
    return BaseDialog::exec();
}

// With myList set, the account's watch-later list is analysed once the loop runs; otherwise the
// dialog opens idle like exec().
int UrlAnalyserDialog::execMyList(bool myList)
{
    resetUi();
    resetAnalyseButton();
    ImageDownloader::instance()->blockSignals(false);
    if (myList)
        QMetaObject::invokeMethod(this, "on_btn_myList_clicked", Qt::QueuedConnection);
    return BaseDialog::exec();
}

int UrlAnalyserDialog::exec()
{
    resetUi();
    resetAnalyseButton();
    ImageDownloader::instance()->blockSignals(false);
    return BaseDialog::exec();
}

// setChecked does not emit clicked, so the handler is called directly after it to start the
// analysis.
void UrlAnalyserDialog::onAnalyseUrl(const QString& url)
{
    ui->lineEdit->setText(url);
    currentUrl = url;
    ui->btnAnalyseOrStop->setChecked(true);
    on_btnAnalyseOrStop_clicked(true);
}

bool UrlAnalyserDialog::isHttpUrl(const QString& text)
{
    const QString t = text.trimmed();
    const QUrl url(t, QUrl::TolerantMode);
    return !url.isRelative() && t.left(4).toUpper() == QLatin1String("HTTP");
}

// Builds the engine's search request from the configured record count. For example, no setting and
// the words "cats" give "ytsearchdate10:cats", and a count of "25" gives "ytsearchdate25:cats".
QString UrlAnalyserDialog::searchRequest(const QString& words)
{
    QString count = SettingsStore::instance()->value(QStringLiteral("youtube/searchRecordCount"));
    if (count.isEmpty())
        count = QStringLiteral("10");
    return QStringLiteral("ytsearchdate%1:%2").arg(count, words);
}

// The checked state chooses the action: checked starts an analysis of the line's text, and
// unchecked asks the engine to stop.
void UrlAnalyserDialog::on_btnAnalyseOrStop_clicked(bool bChecked)
{
    if (bChecked) {
        QString text = ui->lineEdit->text().trimmed();
        // Blank text unchecks the button again, so it does not stay in its running state with
        // nothing started.
        if (text.isEmpty()) {
            ui->btnAnalyseOrStop->setChecked(false);
            return;
        }
        if (!isHttpUrl(text)) {
            text = searchRequest(text);
            qInfo().noquote() << "it's not a valid URL path! set defual url = " << text;
        }
        currentUrl = text;
        analyseUrl(text);
        return;
    }
    // Stopping disables the button and changes only its text; onAnalyseAllStoped later restores
    // the rest look through resetAnalyseButton.
    ui->btnAnalyseOrStop->setText(tr("Stopping"));
    for (QLabel* l : {ui->label_4, ui->label_10, ui->label_14})
        stopMovie(l);
    // The loading animations in the rows of both lists stop too, not only those in the visible
    // list.
    for (QUxListWidget* rows : {listRows, itemRows})
        for (int i = 0; i < rows->count(); ++i)
            if (auto* row = qobject_cast<CYtbFirstLevelItem*>(rows->item(i)))
                if (row->loadingLabel() && row->loadingLabel()->movie())
                    row->loadingLabel()->movie()->stop();
    ui->btnAnalyseOrStop->setEnabled(false);
    Youtube::instance()->stopAnalyse();
}

void UrlAnalyserDialog::on_btn_paste_clicked()
{
    // An empty clipboard does nothing. Search words stay visible in the line while currentUrl
    // holds the request built from them.
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (text.isEmpty())
        return;
    currentUrl = text;
    ui->lineEdit->setText(text);
    if (!isHttpUrl(text)) {
        currentUrl = searchRequest(text);
        qInfo().noquote() << "it's not a valid URL path! set defual url = " << currentUrl;
    }
    analyseUrl(currentUrl);
}

// The blocker keeps the toggled signal from firing; read-only is then set by hand. Every control
// that could start another analysis or close the dialog is disabled.
void UrlAnalyserDialog::runningLook(bool fromEngine)
{
    {
        const QSignalBlocker block(ui->btnAnalyseOrStop);
        ui->btnAnalyseOrStop->setChecked(true);
    }
    ui->lineEdit->setReadOnly(true);
    ui->btnAnalyseOrStop->setStyleSheet(QLatin1String(kStopStyle));
    ui->btn_paste->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(ui->lineEdit), static_cast<QWidget*>(ui->btn_myList),
                       static_cast<QWidget*>(ui->btnLog), static_cast<QWidget*>(ui->btnWatchLaterlXiala),
                       static_cast<QWidget*>(ui->btn_done), static_cast<QWidget*>(ui->btn_doneAll),
                       static_cast<QWidget*>(ui->closebtn)})
        w->setEnabled(false);
    // When the engine reports the start, the full-list checkbox and its label keep their state;
    // only a start from analyseUrl disables them.
    if (!fromEngine) {
        ui->checkBoxDownloadList->setEnabled(false);
        ui->labelDownloadList->setEnabled(false);
    }
    startMovie(ui->label_10);
    ui->label_14->show();
    startMovie(ui->label_14);
    ui->labTip->hide();
}

// The start signal arrives queued and may land after onAnalyseAllStoped has unchecked the button.
void UrlAnalyserDialog::onStartAnalyse()
{
    // A start reported after the analysis already ended changes nothing.
    if (!ui->btnAnalyseOrStop->isChecked())
        return;
    runningLook(true);
    ui->btnAnalyseOrStop->setText(tr("Stop"));
}

// Each pass of the loop clears the lists, may run the upgrade check, then asks the engine to
// analyse. handleAnalyseResult decides what follows: true ends the loop, false without relogin
// repeats it after the user asked to analyse again, and false with relogin opens the login dialog
// before the next pass.
void UrlAnalyserDialog::analyseUrl(const QString& url)
{
    currentUrl = url;
    ui->btn_doneAll->hide();
    ui->btn_done->hide();
    ui->btn_applyToAll->hide();
    hideLanguageChoice();
    ui->stackedWidget->setCurrentWidget(ui->page_2);
    ui->labTip->hide();
    // The account the user just confirmed at the login goes alone on the retry.
    bool useDialogAccount = true;
    for (;;) {
        runningLook(false);
        ui->btnAnalyseOrStop->setEnabled(false);
        ui->btnAnalyseOrStop->setText(tr("Initializing"));
        listRows->clear();
        clearItemRows();
        {
            const QSignalBlocker block(ui->comboBoxLangCode);
            ui->comboBoxLangCode->clear();
        }

        // The three outcomes: a failed check disarms, and a required upgrade shows the mandatory
        // dialog and disarms. Otherwise the optional dialog shows, with the loading movie paused,
        // and the check stays armed only if the dialog returns -1.
        if (g_upgradeCheckArmed) {
            bool needed = false;
            if (!Youtube::instance()->checkUpgrade(needed)) {
                g_upgradeCheckArmed = false;
            } else if (needed) {
                g_upgradeCheckArmed = false;
                YtbUpgradeDialog dialog(true, this);
                dialog.exec();
            } else {
                if (ui->label_10->movie())
                    ui->label_10->movie()->setPaused(true);
                YtbUpgradeDialog dialog(false, this);
                g_upgradeCheckArmed = dialog.exec() == -1;
                if (ui->label_10->movie())
                    ui->label_10->movie()->setPaused(false);
            }
        }

        ui->btnAnalyseOrStop->setEnabled(true);
        ui->btnAnalyseOrStop->setText(tr("Stop"));

        // The account dialog holds a YouTube account: it goes with YouTube
        // addresses only, never to another site's extractor.
        QString account;
        QString password;
        if (useDialogAccount && Youtube::instance()->loginSite(url) == QLatin1String("www.youtube.com")) {
            account = YoutubeAccount::account();
            password = YoutubeAccount::password();
        }
        const YoutubeError ret = Youtube::instance()->initAnalyser(url, account, password);
        qInfo() << "Youtube::YoutubeError ret = " << int(ret);

        bool relogin = false;
        QString site;
        // handleAnalyseResult has already shown any message and set the page for the cases that
        // end here.
        if (handleAnalyseResult(ret, relogin, site))
            return;
        if (!relogin)
            continue;

        stopMovie(ui->label_10);
        CUxDlLog login(this, loginTab(site));
        // A non-zero answer from the login dialog returns to the preview page with the button at
        // rest instead of retrying.
        if (login.exec() != 0) {
            showPreview();
            resetAnalyseButton();
            return;
        }
        // The retry drops the account dialog's stored account, and the watch-later link is
        // refreshed to show the account just logged in.
        useDialogAccount = false;
        refreshWatchLaterButton(true);
        startMovie(ui->label_10);
    }
}

void UrlAnalyserDialog::showPreview()
{
    ui->stackedWidget->setCurrentWidget(ui->page_preview);
    ui->labTip->hide();
}

// Returns true, leaving the preview page showing, when the user answers anything but "Yes"
// (Button1). Returns false with the movie running again, so analyseUrl's loop makes another pass.
bool UrlAnalyserDialog::askAgain()
{
    stopMovie(ui->label_10);
    const int answer = MsgDialog::showMsg(tr("Analysis Failed"), tr("Would you like to analyze again?"), QString(),
                                          tr("No"), tr("Yes"), QString(), mainPopupOr(this), warningTitle(), 1);
    if (answer != MsgDialog::Button1) {
        showPreview();
        return true;
    }
    startMovie(ui->label_10);
    return false;
}

// Returns true when the analysis ends here and false when analyseUrl should try again. On false,
// relogin says whether to log in first, and site names the login site used to choose the login
// dialog's tab.
bool UrlAnalyserDialog::handleAnalyseResult(YoutubeError ret, bool& relogin, QString& site)
{
    relogin = false;
    stopMovie(ui->label_10);
    switch (ret) {
    // With a stored account and a non-empty password, the playlist link shows the account's name
    // and gets "loged" = 1, and logged(true) is emitted.
    case YtbNoError: {
        if (YoutubeAccount::hasAccount() && !YoutubeAccount::password().isEmpty()) {
            setLinkText(ui->btn_myList, tr("%1's playlist"), YoutubeAccount::account());
            fitAccountLinks();
            ui->btn_myList->setProperty("loged", 1);
            emit logged(true);
        }
        // The running look and "Stop" text stay after success, until onAnalyseAllStoped resets the
        // button.
        runningLook(false);
        ui->btnAnalyseOrStop->setText(tr("Stop"));
        ui->btn_applyToAll->hide();
        hideLanguageChoice();
        ui->rightStackedWidget->setCurrentIndex(0);
        dropTiles();
        currentListIndex = -1;
        handUrlData();
        return true;
    }
    case YtbCancelled:
        showPreview();
        return true;
    case YtbAuthError:
        site = Youtube::instance()->loginSite(currentUrl);
        // An address with no login site cannot be fixed by logging in, so the user is only asked
        // whether to analyse again.
        if (site.isEmpty())
            return askAgain();
        MsgDialog::showMsg(tr("Analysis Failed"),
                           tr("Incorrect account / password or authentication error!(logining on the website may "
                              "solve the authentication error)!"),
                           QString(), QString(), QString(), QString(), this, warningTitle(), 1);
        relogin = true;
        startMovie(ui->label_10);
        return false;
    case YtbPrivateVideo:
    case YtbPrivateList: {
        site = Youtube::instance()->loginSite(currentUrl);
        if (site.isEmpty())
            return askAgain();
        const QString text = ret == YtbPrivateVideo
            ? tr("This video is private. If your account has authority to watch, please login.")
            : tr("This playlist is private. If your account has authority to watch, please login.");
        const int answer = MsgDialog::showMsg(tr("Analysis Failed"), text, QString(), tr("OK"), tr("Cancel"), QString(),
                                              mainPopupOr(this), warningTitle(), 1);
        // Button0 is "OK", which leads to the login dialog; "Cancel" ends on the preview page.
        if (answer == MsgDialog::Button0) {
            relogin = true;
            startMovie(ui->label_10);
            return false;
        }
        // Nothing else will move the window off the waiting page.
        showPreview();
        return true;
    }
    case YtbUnsupportedUrl:
    case YtbAnalyseFailed:
        return askAgain();
    default:
        // The analysis ends here; without a page of its own the window would
        // keep saying "Please wait..." after the engine has given up.
        ui->stackedWidget->setCurrentWidget(ui->page);
        return true;
    }
}

// Asks the engine for the list of lists. No list shows the result page. One list opens its videos
// in itemRows. Two or more fill listRows with one row per list and show the back button; selecting
// the first row then builds its tiles through firMediaItemChanged.
void UrlAnalyserDialog::handUrlData()
{
    listRows->clear();
    clearItemRows();
    currentItemIndex = -1;
    ui->btnSubscribe->hide();
    YoutubeList lists;
    Youtube::instance()->lists(lists, 0, -1);
    // No list shows the result page without the download buttons.
    if (lists.items.isEmpty()) {
        ui->stackedWidget->setCurrentWidget(ui->page);
        return;
    }
    ui->btn_doneAll->show();
    ui->btn_done->show();
    ui->stackedWidget->setCurrentWidget(ui->mainPage);
    // The poster's design position differs by layout: (20,16) for one list and (20,30) for
    // several, stored by placePoster so rescaleForm keeps it.
    if (lists.items.size() < 2) {
        ui->btnBack->hide();
        placePoster(QPoint(20, 16));
        ui->mediaAreaStacked->setCurrentWidget(itemRows);
        YoutubeList items;
        Youtube::instance()->lists(items, 0, 0);
        ui->btnSubscribe->setVisible(items.subscribable);
        ui->btnSubscribe->setChecked(items.subscribed);
        if (items.items.isEmpty())
            return;
        qInfo() << "sec youtubeLists.items size = " << items.items.size();
        // The rows are queued and the first slice is built now; the itemRowBuilder timer builds
        // the rest.
        waitingItems = items.items;
        buildItemRows();
        // Setting currentItemIndex to 0 makes secMediaItemChanged_left ignore a later click on the
        // same first row.
        itemRows->selectItem(0);
        currentItemIndex = 0;
        const YoutubeItem& first = items.items.first();
        // The first video's state picks the right-hand page. An unanalysed video shows page 2. No
        // error, or a skip with download state 0 or 3, shows formats, with Show All turned off
        // only for no error. Any other skip shows the state page for its download state.
        if (!first.analysed) {
            ui->rightStackedWidget->setCurrentIndex(2);
        } else if (first.status == YtbNoError
                   || (first.status == YtbSkipped && (first.downloadState == 0 || first.downloadState == 3))) {
            if (first.status == YtbNoError)
                setShowAllFormats(false);
            YoutubeList formats;
            Youtube::instance()->lists(formats, 1, 0);
            showItemFormats(formats, 0, false);
        } else if (first.status == YtbSkipped) {
            YoutubeList formats;
            Youtube::instance()->lists(formats, 1, 0);
            showItemState(formats, 0, first.downloadState);
        }
        return;
    }
    ui->btnBack->show();
    placePoster(QPoint(20, 30));
    ui->mediaAreaStacked->setCurrentWidget(listRows);
    // The loading animation runs until onItemRefresh receives the list record with index -1, which
    // hides it and shows the select-all checkbox.
    ui->label_4->show();
    startMovie(ui->label_4);
    ui->checkBox->hide();
    qInfo() << "fir youtubeLists.items size = " << lists.items.size();
    QList<QUxItemBase*> rows;
    for (const YoutubeItem& item : lists.items)
        rows.append(new CYtbFirstLevelItem(0, item, listRows));
    listRows->addItems(rows);
    listRows->selectItem(0);
}

// The blocker unchecks the button without emitting toggled, so read-only is cleared by hand just
// after. The button is enabled again only when the line holds non-blank text.
void UrlAnalyserDialog::resetAnalyseButton()
{
    {
        const QSignalBlocker block(ui->btnAnalyseOrStop);
        ui->btnAnalyseOrStop->setChecked(false);
    }
    ui->lineEdit->setReadOnly(false);
    ui->btnAnalyseOrStop->setText(tr("Analyse"));
    ui->btnAnalyseOrStop->setStyleSheet(QLatin1String(kRestStyle));
    for (QWidget* w : {static_cast<QWidget*>(ui->btn_paste), static_cast<QWidget*>(ui->lineEdit),
                       static_cast<QWidget*>(ui->btn_myList), static_cast<QWidget*>(ui->checkBoxDownloadList),
                       static_cast<QWidget*>(ui->labelDownloadList)})
        w->setEnabled(true);
    refreshWatchLaterButton(true);
    // With a blank line the button keeps whatever enabled state it had.
    if (!ui->lineEdit->text().trimmed().isEmpty())
        ui->btnAnalyseOrStop->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(ui->btn_done), static_cast<QWidget*>(ui->btn_cancel),
                       static_cast<QWidget*>(ui->btn_doneAll), static_cast<QWidget*>(ui->closebtn)})
        w->setEnabled(true);
    stopMovie(ui->label_14);
    ui->label_14->hide();
}

// A total below 1 is ignored, so a report such as (0, 0) never shows taskbar progress.
// taskbarShown records that progress was shown, so it can be hidden when the analysis stops.
void UrlAnalyserDialog::onAnalyseProgress(int cur, int total)
{
    qInfo() << "onAnalyseProgress" << cur << total;
    if (total < 1)
        return;
    taskbarShown = true;
    TaskbarProgress::setProgress(cur, total);
}

void UrlAnalyserDialog::onAnalyseAllStoped()
{
    // The current page of mediaAreaStacked is either listRows or itemRows; anything else counts no
    // invalid rows.
    auto* rows = qobject_cast<QUxListWidget*>(ui->mediaAreaStacked->currentWidget());
    int invalid = 0;
    if (rows) {
        for (int i = 0; i < rows->count(); ++i) {
            auto* row = qobject_cast<CYtbFirstLevelItem*>(rows->item(i));
            if (!row)
                continue;
            const YoutubeItem r = row->item();
            // A row counts as invalid when it was removed, cancelled or failed and its download
            // state is 3. For example, two such rows set the text to "There are 2 invalid urls in
            // the list."
            if ((r.status == YtbVideoRemoved || r.status == YtbCancelled || r.status == YtbAnalyseFailed)
                && r.downloadState == 3)
                ++invalid;
        }
    }
    // With no invalid rows the tip's text is left as it was.
    if (invalid == 1)
        ui->labTip->setText(tr("There is an invalid url in the list."));
    else if (invalid > 1)
        ui->labTip->setText(tr("There are %1 invalid urls in the list.").arg(invalid));
    if (taskbarShown) {
        TaskbarProgress::hide();
        taskbarShown = false;
    }
    resetAnalyseButton();
}

void UrlAnalyserDialog::onLiveMusicToVideo()
{
    MsgDialog::showMsg(tr("The analyzed item is a live video."), tr("The analysis result will change to video mode."),
                       QString(), tr("OK"), QString(), QString(), mainPopupOr(this), warningTitle(), 1);
}

// Picks the first site account whose first account has a name. With enabled false, no account
// list, or no named account, the link shows the generic text and both watch-later buttons are
// disabled.
void UrlAnalyserDialog::refreshWatchLaterButton(bool enabled)
{
    QList<SiteAccount*>* sites = Youtube::instance()->siteAccounts();
    const SiteAccount* chosen = nullptr;
    QString name;
    if (enabled && sites) {
        for (const SiteAccount* s : *sites) {
            const AccountInfo info = s->firstAccount();
            if (!info.name.isEmpty()) {
                chosen = s;
                name = info.name;
                break;
            }
        }
    }
    if (!chosen) {
        showWatchLaterText(tr("My watch later playlist"), QString());
        ui->btnLog->setEnabled(false);
        ui->btnWatchLaterlXiala->setEnabled(false);
        return;
    }
    ui->btnLog->setEnabled(true);
    ui->btnWatchLaterlXiala->setEnabled(true);
    showWatchLaterText(tr("%1 's %2 watch later playlist").arg(QStringLiteral("%1"), siteWord(chosen->website())), name);
}

void UrlAnalyserDialog::showWatchLaterText(const QString& pattern, const QString& name)
{
    setLinkText(ui->btnLog, pattern, name);
    fitAccountLinks();
}

// Both links' patterns must be set before fitting. The event filter can call this earlier, when
// the links move or resize while the constructor is still running.
void UrlAnalyserDialog::fitAccountLinks()
{
    QPushButton* const links[2] = {ui->btnLog, ui->btn_myList};
    if (links[0]->property(kLinkPattern).isNull() || links[1]->property(kLinkPattern).isNull())
        return;
    // The watch-later link stands on the left of the row, the playlist link
    // at its right end: they share what lies between, 8 px apart.
    QWidget* top = ui->widget_10->parentWidget();
    // The room runs from the watch-later link's left edge to widget_34's right edge, less the 8 px
    // gap, measured in the coordinates of widget_10's parent.
    const int room = ui->widget_34->mapTo(top, QPoint(ui->widget_34->width(), 0)).x() - UIBaseData::scaled(8)
                     - links[0]->mapTo(top, QPoint(0, 0)).x();
    int avail = room;
    int frame[2];
    int need[2];
    int least[2];
    for (int i = 0; i < 2; ++i) {
        const QFontMetrics fm = links[i]->fontMetrics();
        // frame is each button's width outside its text, need is the full text's width plus 1, and
        // least is the width of the text with "…" for the name plus 1.
        frame[i] = InkRoom::neededSize(links[i]).width() - CUxTpTextIllus::paintedWidth(fm, links[i]->text());
        avail -= frame[i];
        need[i] = CUxTpTextIllus::paintedWidth(fm, linkText(links[i])) + 1;
        least[i] = CUxTpTextIllus::paintedWidth(fm, linkText(links[i], 0)) + 1;
    }
    // Both whole where they fit; else each keeps its words and the names
    // share the rest evenly, a short one giving what it leaves to the other.
    int give[2] = {need[0], need[1]};
    if (need[0] + need[1] > avail) {
        // For example, with avail 300, need 200 and 150, and least 80 and 90, half is (300 - 170)
        // / 2 = 65. The first pass gives 145 and 150. The second pass raises the first link to
        // min(200, max(145, 300 - 150)) = 150, so the links get 150 each, which fills 300 exactly.
        const int half = (avail - least[0] - least[1]) / 2;
        for (int i = 0; i < 2; ++i)
            give[i] = qMin(need[i], least[i] + half);
        // What one leaves goes to the other, up to what that one needs.
        for (int i = 0; i < 2; ++i)
            give[i] = qMin(need[i], qMax(give[i], avail - give[1 - i]));
    }
    // The playlist link stays inside its own panel.
    give[1] = qMin(give[1], ui->widget_34->width() - frame[1]);
    for (int i = 0; i < 2; ++i) {
        QPushButton* link = links[i];
        const QString full = linkText(link);
        const QString shown = fittedLinkText(link, give[i]);
        // A tooltip with the full text appears only when the shown text is shortened.
        link->setToolTip(shown == full ? QString() : literalToolTip(full));
        // Text and size changes here can bring this method back through the event filter. Setting
        // only a changed text means a second pass with the same widths changes nothing.
        if (link->text() != shown) {
            link->setText(shown);
            InkRoom::update(link);
        }
    }
}

// Tab 3 is the fallback tab loginTab gives for other sites. The watch-later link is refreshed
// afterwards whatever the dialog returned.
void UrlAnalyserDialog::on_btnLogIn_clicked()
{
    CUxDlLog login(this, 3);
    login.exec();
    refreshWatchLaterButton(true);
}

// Clears only the stored password. Both links return to their generic texts, the watch-later
// buttons are disabled, and logged(false) is emitted.
void UrlAnalyserDialog::on_btn_clearAccount_clicked()
{
    YoutubeAccount::clearPassword();
    setLinkText(ui->btn_myList, tr("My YouTube playlist"));
    ui->btn_myList->setProperty("loged", 0);
    showWatchLaterText(tr("My watch later playlist"), QString());
    ui->btnLog->setEnabled(false);
    ui->btnWatchLaterlXiala->setEnabled(false);
    emit logged(false);
}

// The first site account decides the address: YouTube opens its watch-later playlist and Vimeo its
// watch-later page. For any other website currentUrl keeps the previous address, which is analysed
// again.
void UrlAnalyserDialog::on_btn_myList_clicked()
{
    QList<SiteAccount*>* sites = Youtube::instance()->siteAccounts();
    // No account list, or an empty one, does nothing.
    if (!sites || sites->isEmpty())
        return;
    const QString website = sites->first()->website();
    if (website == QLatin1String("www.youtube.com"))
        currentUrl = QStringLiteral("https://www.youtube.com/playlist?list=WL");
    else if (website == QLatin1String("www.vimeo.com"))
        currentUrl = QStringLiteral("https://vimeo.com/watchlater");
    // The line is written only when it differs, which avoids a textChanged emission for the same
    // text.
    if (currentUrl != ui->lineEdit->text())
        ui->lineEdit->setText(currentUrl);
    analyseUrl(currentUrl);
}

void UrlAnalyserDialog::on_btnLog_clicked()
{
    on_btn_myList_clicked();
}

// Rebuilds the shared popup with one underlined button per account name of each site, then shows
// it under the watch-later link. Choosing a button makes that account current, moves its site to
// the front and analyses its watch-later list.
void UrlAnalyserDialog::on_btnWatchLaterlXiala_clicked()
{
    QList<SiteAccount*>* sites = Youtube::instance()->siteAccounts();
    if (!sites)
        return;
    CUxAccountWatchLaterList* popup = CUxAccountWatchLaterList::instance();
    // Buttons from an earlier opening are deleted first, so the popup lists only the current
    // accounts.
    qDeleteAll(popup->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly));
    QFont font;
    if (!UIBaseData::instance()->fontFamily().isEmpty())
        font.setFamily(UIBaseData::instance()->fontFamily());
    font.setPixelSize(UIBaseData::scaled(12));
    const QFontMetrics metrics(font);
    const QString style = QStringLiteral(
        "QPushButton{border:none;color:#0aa7f5;text-decoration: underline;text-align:left;}"
        "QPushButton:hover{color:#28C7F6;}QPushButton:disabled{color:gray;}");
    QList<QPushButton*> buttons;
    int widest = 0;
    for (int s = 0; s < sites->size(); ++s) {
        SiteAccount* site = sites->at(s);
        for (const QString& name : site->accountNames()) {
            auto* button = new QPushButton(popup);
            const QString pattern = tr("%1's %2 watch later playlist").arg(QStringLiteral("%1"), siteWord(site->website()));
            button->setText(pattern.arg(name));
            button->setFont(font);
            button->setFlat(true);
            button->setStyleSheet(style);
            widest = qMax(widest, metrics.horizontalAdvance(button->text()));
            const QString website = site->website();
            // The lambda looks the site up by website again, because moveSiteAccountToFront may
            // have reordered the list since the popup was built. Moving the site to the front
            // makes on_btn_myList_clicked, which reads the first site, analyse this account.
            connect(button, &QPushButton::clicked, this, [this, website, name, pattern] {
                QList<SiteAccount*>* all = Youtube::instance()->siteAccounts();
                for (int i = 0; all && i < all->size(); ++i) {
                    if (all->at(i)->website() != website)
                        continue;
                    all->at(i)->setCurrentAccount(name);
                    Youtube::instance()->moveSiteAccountToFront(i);
                    break;
                }
                CUxAccountWatchLaterList::instance()->hide();
                showWatchLaterText(pattern, name);
                on_btn_myList_clicked();
            });
            buttons << button;
        }
    }
    if (buttons.isEmpty())
        return;
    // For example, 3 buttons with a text height of 16, a gap of 3 and a margin of 6 give a popup
    // height of 3 × 16 + 2 × 3 + 2 × 6 = 66.
    const int gap = UIBaseData::scaled(3);
    const int margin = UIBaseData::scaled(6);
    const int height = metrics.height();
    int y = margin;
    for (QPushButton* b : buttons) {
        b->setGeometry(popup->shadowMargin() + margin, y, widest, height);
        y += height + gap;
    }
    // The card opens at the bottom-left corner of the watch-later link, in global coordinates.
    popup->showCard(ui->btnLog->mapToGlobal(QPoint(0, ui->btnLog->height())),
                    QSize(widest + 2 * margin, buttons.size() * height + (buttons.size() - 1) * gap + 2 * margin));
}

// Stops the engine and resets the window before done(), so the next exec starts from a clean
// state.
void UrlAnalyserDialog::finish(int result)
{
    Youtube::instance()->stopAnalyse();
    resetUi();
    resetAnalyseButton();
    // repaint paints the reset state at once, before done() ends the dialog's loop.
    repaint();
    done(result);
}

// With nothing selected, only "Yes" (Button1) continues to close. The close and cancel buttons are
// disabled before finishing with result 1.
void UrlAnalyserDialog::on_btn_done_clicked()
{
    if (!Youtube::instance()->hasSelectedItems()) {
        const int answer =
            MsgDialog::showMsg(tr("Tips"), tr("No video/audio is selected. Would you like to continue to quit?"),
                               QString(), tr("No"), tr("Yes"), QString(), this, warningTitle(), 1);
        if (answer != MsgDialog::Button1)
            return;
    }
    ui->closebtn->setEnabled(false);
    ui->btn_cancel->setEnabled(false);
    finish(1);
}

// Marks every item of the whole result (0, -1) as checked before finishing with result 1.
void UrlAnalyserDialog::on_btn_doneAll_clicked()
{
    ui->checkBox->setChecked(true);
    Youtube::instance()->setChecked(0, -1, true);
    finish(1);
}

void UrlAnalyserDialog::on_btn_cancel_clicked()
{
    finish(0);
}

void UrlAnalyserDialog::on_closebtn_clicked()
{
    finish(0);
}

// Stored as the strings "true" or "false", the form the constructor reads back.
void UrlAnalyserDialog::on_checkBoxDownloadList_uxClicked(bool checked)
{
    SettingsStore::instance()->setValue(QStringLiteral("youtube/downloadFullList"),
                                        checked ? QStringLiteral("true") : QStringLiteral("false"));
}

// Lays out the children that have no layout when their hosts show or resize, and refits the
// account links when either changes geometry or font. It also draws lineWidget's extra paint
// before the widget gets the event. Every event except the dialog's own key events still goes on
// to BaseDialog.
bool UrlAnalyserDialog::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
        if (watched == ui->ListInfoBg)
            placeTiles();
        else if (watched == subtitleArea)
            placeSubtitleStatus();
        else if (watched == ui->medialistArea)
            formatRows->setGeometry(QRect(QPoint(0, 0), ui->medialistArea->size()));
    }
    if ((watched == ui->btn_myList || watched == ui->btnLog)
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fitAccountLinks();
    if (watched == ui->lineWidget && event->type() == QEvent::Paint)
        paintLineWidget();
    // Key events aimed at the dialog stop here, so QDialog's Escape and Return handling never
    // runs.
    if (watched == this && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return BaseDialog::eventFilter(watched, event);
}

// No shortcuts: Escape and Return close nothing.
void UrlAnalyserDialog::keyPressEvent(QKeyEvent* event)
{
    // Accepting without calling QDialog's handler means a key event that does reach this override
    // closes nothing either.
    event->accept();
}

void UrlAnalyserDialog::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}


UrlAnalyserDialog::~UrlAnalyserDialog()
{
    delete ui;
}

// Sets the fixed size from the design base size, then rescales every non-window descendant and
// reapplies the looks. Resizing here sends resize events that come back through resizeEvent;
// m_rescaling makes those nested calls return at once.
void UrlAnalyserDialog::rescaleForm()
{
    if (m_rescaling)
        return;
    m_rescaling = true;
    const float f = UIBaseData::instance()->scale();
    setFixedSize(UIBaseData::scaledSize(baseSize()));
    rescaleTree(this, f);
    applyLooks();
    m_rescaling = false;
}

// Each resize, including those caused by rescaleForm, reapplies the design sizes.
void UrlAnalyserDialog::resizeEvent(QResizeEvent* event)
{
    BaseDialog::resizeEvent(event);
    rescaleForm();
}

void UrlAnalyserDialog::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    rescaleForm();
}

// ---- results and choices ----

void UrlAnalyserDialog::placeTiles()
{
    // The list sits 20 px in from the left and 10 px from the top, and is 30 px narrower and 20 px
    // shorter than its background (all scaled). Every tile gets the same 170x160 size hint.
    if (!tileList)
        return;
    tileList->setGeometry(UIBaseData::scaled(20), UIBaseData::scaled(10),
                          ui->ListInfoBg->width() - UIBaseData::scaled(30),
                          ui->ListInfoBg->height() - UIBaseData::scaled(20));
    const QSize tile(UIBaseData::scaled(170), UIBaseData::scaled(160));
    for (int i = 0; i < tileList->count(); ++i)
        tileList->item(i)->setSizeHint(tile);
    // The engine's order stays: tiles are found by their record's index,
    // never by a sorted position.
    tileList->show();
}

// Linear scan over the built tiles. Null is returned when no tile list exists or the record's tile
// is still waiting in waitingTiles.
QWidget* UrlAnalyserDialog::tileAt(int recordIndex) const
{
    if (!tileList)
        return nullptr;
    for (int i = 0; i < tileList->count(); ++i) {
        auto* tile = qobject_cast<CYtbSecVideoLinkItem*>(tileList->itemWidget(tileList->item(i)));
        if (tile && tile->item().index == recordIndex)
            return tile;
    }
    return nullptr;
}

// A page may list a thousand videos: their rows are built a slice at a
// time, each slice within a few milliseconds, so the window keeps answering.
void UrlAnalyserDialog::buildItemRows()
{
    // Each slice builds at least 4 rows, then more while under 8 ms. For example, at 1 ms per row
    // one slice builds about 8 rows, so 1000 videos take about 125 timer passes. Each slice's rows
    // are added with one addItems call.
    constexpr int kFewestRows = 4;
    constexpr qint64 kSliceMs = 8;
    QElapsedTimer clock;
    clock.start();
    QList<QUxItemBase*> rows;
    // Items leave the queue from its front, so the rows already built are always a prefix of the
    // list in order; onItemRefresh relies on this.
    while (!waitingItems.isEmpty() && (rows.size() < kFewestRows || clock.elapsed() < kSliceMs))
        rows.append(new CYtbFirstLevelItem(1, waitingItems.takeFirst(), itemRows));
    itemRows->addItems(rows);
    if (!waitingItems.isEmpty())
        itemRowBuilder->start();
}

// A list of a page may hold a thousand videos: their tiles come a slice at a
// time, in the list's order, as the rows of a single list do.
void UrlAnalyserDialog::buildTiles()
{
    constexpr int kFewestTiles = 4;
    constexpr qint64 kSliceMs = 8;
    if (!tileList)
        return;
    QElapsedTimer clock;
    clock.start();
    const QSize size(UIBaseData::scaled(170), UIBaseData::scaled(160));
    // Updates are off while the slice is added, so the list repaints once per slice rather than
    // once per tile.
    tileList->setUpdatesEnabled(false);
    for (int built = 0; !waitingTiles.isEmpty() && (built < kFewestTiles || clock.elapsed() < kSliceMs); ++built) {
        auto* entry = new QListWidgetItem(tileList);
        entry->setSizeHint(size);
        auto* tile = new CYtbSecVideoLinkItem(tileList);
        tile->setData(waitingTiles.takeFirst());
        tileList->setItemWidget(entry, tile);
        // Clicking a tile opens its video's formats through secMediaItemClicked_right.
        connect(tile, &CYtbSecVideoLinkItem::getIn, this, &UrlAnalyserDialog::secMediaItemClicked_right);
    }
    tileList->setUpdatesEnabled(true);
    if (!waitingTiles.isEmpty())
        tileBuilder->start();
}

void UrlAnalyserDialog::dropTiles()
{
    // Stopping the timer and emptying the queue first means a timeout already pending finds
    // nothing to build.
    tileBuilder->stop();
    waitingTiles.clear();
    if (tileList) {
        tileList->hide();
        // Deletion waits for the event loop; the null pointer makes tileAt, placeTiles, buildTiles
        // and on_btnBack_clicked see no tile list.
        tileList->deleteLater();
        tileList = nullptr;
    }
}

// itemRows itself stays; only its rows and the queue feeding them go.
void UrlAnalyserDialog::clearItemRows()
{
    itemRowBuilder->stop();
    waitingItems.clear();
    itemRows->clear();
}

// A playlist selection closes any open video (currentItemIndex -1) and replaces the tiles with a
// new icon-mode list built in slices. An out-of-range index, or a list the engine returns empty,
// keeps the tiles already shown.
void UrlAnalyserDialog::firMediaItemChanged(int iIndex)
{
    currentItemIndex = -1;
    if (iIndex < 0 || iIndex >= listRows->count())
        return;
    YoutubeList items;
    Youtube::instance()->lists(items, 0, iIndex);
    if (items.items.isEmpty()) {
        qInfo() << "displayYoutubePlayListItems there is no items!!";
        return;
    }
    dropTiles();
    tileList = new QListWidget(ui->ListInfoBg);
    tileList->setObjectName(QStringLiteral("mySeclistWidget"));
    tileList->setViewMode(QListView::IconMode);
    tileList->setResizeMode(QListView::Adjust);
    tileList->setDragDropMode(QAbstractItemView::NoDragDrop);
    tileList->setMovement(QListView::Static);
    tileList->setSpacing(0);
    // An alpha of 0 makes the list background fully transparent over ListInfoBg.
    tileList->setStyleSheet(QStringLiteral("QListWidget{border:none;background-color:rgb(255,25,255,0);}"));
    waitingTiles = items.items;
    buildTiles();
    ui->btn_applyToAll->hide();
    hideLanguageChoice();
    ui->rightStackedWidget->setCurrentIndex(0);
    // Hiding and showing the background sends it a Show event, which the event filter answers with
    // placeTiles; placeTiles is also called directly below.
    ui->ListInfoBg->hide();
    ui->ListInfoBg->show();
    placeTiles();
}

// Opens the clicked video of the single list. A repeat click on the open video does nothing. An
// unanalysed video shows page 2, a video without error shows its formats with Show All off, and
// any other status shows the state page for its download state.
void UrlAnalyserDialog::secMediaItemChanged_left(int iIndex)
{
    if (iIndex == currentItemIndex)
        return;
    YoutubeList items;
    Youtube::instance()->lists(items, 0, 0);
    // The index is checked against the engine's own list, since the row count can lag behind it
    // while rows are still being built.
    if (iIndex < 0 || iIndex >= items.items.size())
        return;
    const YoutubeItem& item = items.items.at(iIndex);
    currentItemIndex = iIndex;
    if (!item.analysed) {
        ui->rightStackedWidget->setCurrentIndex(2);
        return;
    }
    if (item.status == YtbNoError)
        setShowAllFormats(false);
    YoutubeList formats;
    Youtube::instance()->lists(formats, 1, iIndex);
    if (item.status == YtbNoError)
        showItemFormats(formats, iIndex, false);
    else
        showItemState(formats, iIndex, item.downloadState);
}

// A tile click always opens the format view with Show All off, whatever the video's status.
void UrlAnalyserDialog::secMediaItemClicked_right(int iIndex)
{
    if (iIndex == currentItemIndex)
        return;
    setShowAllFormats(false);
    YoutubeList formats;
    Youtube::instance()->lists(formats, 1, iIndex);
    currentItemIndex = iIndex;
    showItemFormats(formats, iIndex, false);
}

// Fills the header from the format list's info. Title and address are elided to their labels'
// widths, with tooltips holding the full text. The poster is cleared, then set from the
// downloader's image for the thumbnail when it has one; otherwise onUrlImageCatched sets it when
// the download arrives.
void UrlAnalyserDialog::showHeader(const YoutubeList& formats, int index)
{
    const QString title = formats.info.title;
    const QString url = formats.info.url;
    UIBaseData::setElidedText(ui->labName, title, Qt::ElideRight, ui->labName->width());
    ui->labName->setToolTip(literalToolTip(title));
    UIBaseData::setElidedText(ui->labUrl, url, Qt::ElideRight, ui->labUrl->width());
    ui->labUrl->setToolTip(literalToolTip(url));
    thumbnailUrl = formats.info.thumbnail;
    ui->poster->clear();
    if (!thumbnailUrl.isEmpty()) {
        const QImage img = ImageDownloader::instance()->getImage(thumbnailUrl);
        if (!img.isNull())
            ui->poster->setImage(img);
    }
    fillLanguageChoice(index);
}

// Shows the audio-language choice only when the engine reports at least 3 codes. Entry 0 always
// reads "Auto" whatever its code, so the choice appears only with two or more real languages.
// currentListIndex is set first, so a later user choice goes to this list.
void UrlAnalyserDialog::fillLanguageChoice(int index)
{
    currentListIndex = index;
    hideLanguageChoice();
    QStringList codes;
    int preferred = 0;
    if (!Youtube::instance()->audioLanguages(index, codes, preferred) || codes.size() < 3)
        return;
    const QSignalBlocker block(ui->comboBoxLangCode);
    for (int i = 0; i < codes.size(); ++i) {
        if (i == 0) {
            ui->comboBoxLangCode->addItem(tr("Auto"));
            continue;
        }
        QString code = codes.at(i);
        const iso639_entry* row = find_language_entry(code.toUtf8().constData());
        // A regional code not in the table falls back to its language part; for example, "pt-BR"
        // is looked up as "pt".
        if (!row && code.contains(QLatin1Char('-')))
            row = find_language_entry(code.section(QLatin1Char('-'), 0, 0).toUtf8().constData());
        // A missing entry or an empty native name shows the code itself.
        const QString name = row && row->nativeName && *row->nativeName ? QString::fromUtf8(row->nativeName) : code;
        ui->comboBoxLangCode->addItem(name);
    }
    // The engine's preferred entry is clamped into range; for example, 7 with 4 codes selects
    // entry 3. The blocker still holds, so this selection is not sent back to the engine.
    ui->comboBoxLangCode->setCurrentIndex(qBound(0, preferred, codes.size() - 1));
    // The filled choice is shown: hiding it would leave it unreachable.
    ui->comboBoxLangCode->show();
    ui->labLangCode->show();
    ui->widLangCode->show();
    placeUrlLabel();
}

void UrlAnalyserDialog::fillFormatRows(const YoutubeList& formats)
{
    formatRows->clear();
    // Filled in one pass while hidden: no event loop runs between rows.
    formatRows->hide();
    QList<QUxItemBase*> rows;
    for (const YoutubeItem& f : formats.items)
        rows.append(new CYtbVideoInfoItem(f, formatRows));
    formatRows->addItems(rows);
    // A new list always starts at its first row.
    formatRows->scrollRowsTo(0);
    formatRows->show();
}

// An empty format list shows page 3 of the right-hand stack with no rows. Otherwise the format
// parts show and page 1 opens with the rows. In both cases the subtitle chips are cleared and
// rebuilt from the list's languages. fromRefresh does not change the behaviour.
void UrlAnalyserDialog::showItemFormats(const YoutubeList& formats, int index, bool fromRefresh)
{
    Q_UNUSED(fromRefresh)
    showHeader(formats, index);
    if (formats.items.isEmpty()) {
        formatRows->clear();
        ui->rightStackedWidget->setCurrentIndex(3);
    } else {
        setItemStatePage(3);
        fillFormatRows(formats);
        switchToMediaUi();
        formatRows->show();
    }
    // The subtitle status is set after the chips are cleared, so "No subtitle" or the searching
    // state matches the new list.
    subtitleArea->onCleared();
    onMediaListInfo(formats.info);
    subtitleArea->setLanguages(formats.info.subLangs);
}

// The header is filled even for a video that shows only a message, so its title, address and
// poster still appear.
void UrlAnalyserDialog::showItemState(const YoutubeList& formats, int index, int state)
{
    showHeader(formats, index);
    switchToMediaUi();
    setItemStatePage(state);
}

// When page 1 is already current, nothing changes, so an Apply to All that setItemStatePage just
// hid stays hidden.
void UrlAnalyserDialog::switchToMediaUi()
{
    if (ui->rightStackedWidget->currentIndex() == 1)
        return;
    ui->btn_applyToAll->show();
    ui->rightStackedWidget->setCurrentIndex(1);
}

// State 3 shows the format parts and Apply to All. States 0, 1 and 2 hide them and show a message
// for the download state, with the open-folder button only for 2.
void UrlAnalyserDialog::setItemStatePage(int state)
{
    const QList<QWidget*> formatParts = {ui->lineWidget, ui->medialistArea, ui->stacked_sub, ui->subArea};
    if (state == 3) {
        for (QWidget* w : formatParts)
            w->show();
        ui->btn_applyToAll->show();
        ui->subscribeMayRefresh->hide();
        return;
    }
    // Any other state leaves the page exactly as it was.
    if (state < 0 || state > 2)
        return;
    ui->subscribeMayRefresh->show();
    for (QWidget* w : formatParts)
        w->hide();
    ui->btn_applyToAll->hide();
    hideLanguageChoice();
    ui->btnOpen->setVisible(state == 2);
    if (state == 0)
        ui->label_2->setText(tr("This video analyse failed,click 'analyse' to redownload."));
    else if (state == 1)
        ui->label_2->setText(tr("This video has been downloaded before,but not found, clicked 'analyse' to redownload."));
    else
        ui->label_2->setText(
            tr("This video has been downloaded,you can open folder to find the video or analyse to redownload."));
}

// Keeps the flag, the engine's setting, the button's text and its arrow in step, then repositions
// the button for its new text.
void UrlAnalyserDialog::setShowAllFormats(bool on)
{
    showAllFormats = on;
    Youtube::instance()->setShowAllMedia(on);
    ui->btnShowAll->setText(on ? tr("Hide") : tr("Show All"));
    ui->btnShowAll->setIconRotated(on);
    placeShowAll();
}

// Routes one engine update by level. A format update goes to the matching format row. A list
// update goes to the list rows, where index -1 is the whole result's record. Any other update goes
// to the item's tile and row, and may change the right-hand page when the item is the one open.
void UrlAnalyserDialog::onItemRefresh(YoutubeListType listType, Youtube_Structure::List* curList, int curIndex,
                                      YoutubeItem item)
{
    // The engine's list pointer and index are not used: the model they
    // point into may already belong to the next analysis.
    Q_UNUSED(curList)
    Q_UNUSED(curIndex)
    if (listType == YtbFormatsLevel) {
        for (int i = 0; i < formatRows->count(); ++i) {
            auto* row = qobject_cast<CYtbVideoInfoItem*>(formatRows->item(i));
            if (row && row->item().index == item.index) {
                row->setData(item);
                break;
            }
        }
        return;
    }
    if (listType == YtbListsLevel) {
        // The record with index -1 carries the select-all state; its arrival ends the list-loading
        // animation and shows the checkbox.
        if (item.index == -1) {
            ui->checkBox->setChecked(item.checkState != 0);
            stopMovie(ui->label_4);
            ui->label_4->hide();
            ui->checkBox->show();
            return;
        }
        auto* row = qobject_cast<CYtbFirstLevelItem*>(listRows->item(item.index));
        if (!row)
            return;
        // Tiles are rebuilt only for the selected list, and only while no video of it is open,
        // when it is first analysed or its subtitle text changes.
        const bool firstTime = !row->isAnalysed() && item.analysed;
        const bool uploaderChanged = row->item().subTitle != item.subTitle;
        row->setData(item);
        // If the selected row has become disabled, the nearest enabled row is selected instead;
        // with none, the selection stays.
        if (!row->isEnabled() && listRows->currentIndex() == item.index) {
            // A list that cannot be opened (private) gives the selection away.
            const int next = nearestEnabledRow(listRows, item.index);
            if (next >= 0)
                listRows->selectItem(next);
            return;
        }
        if ((firstTime || uploaderChanged) && listRows->currentIndex() == item.index && currentItemIndex == -1) {
            qInfo() << "onItemRefresh listType = " << "PLAYLISTS";
            firMediaItemChanged(item.index);
        }
        return;
    }
    // One item: its tile (found by its record's index) and its row.
    if (auto* tile = qobject_cast<CYtbSecVideoLinkItem*>(tileAt(item.index))) {
        tile->setData(item);
    } else {
        // A tile still to be built is built with the news.
        for (YoutubeItem& waiting : waitingTiles)
            if (waiting.index == item.index)
                waiting = item;
    }
    // A tile or row not yet built has its queued copy replaced, so it is built with the new data.
    auto* row = qobject_cast<CYtbFirstLevelItem*>(itemRows->item(item.index));
    if (!row) {
        // A row still to be built is built with the news.
        const int waiting = item.index - itemRows->count();
        if (waiting >= 0 && waiting < waitingItems.size() && waitingItems.at(waiting).index == item.index)
            waitingItems[waiting] = item;
        return;
    }
    const bool wasAnalysed = row->isAnalysed();
    row->setData(item);
    if (item.index != currentItemIndex)
        return;
    // Only the open video's first analysis changes the right-hand page; one that drops back to
    // unanalysed shows page 2 again.
    if (!wasAnalysed && item.analysed) {
        // A failed video whose row is disabled hands over to its nearest enabled neighbour when
        // there is one.
        if (item.downloadState == 3 && !row->isEnabled()) {
            // A failed item cannot be opened: its nearest openable neighbour
            // is shown instead, or the failure itself when there is none.
            const int next = nearestEnabledRow(itemRows, item.index);
            if (next >= 0) {
                itemRows->selectItem(next);
                secMediaItemChanged_left(next);
                return;
            }
        }
        YoutubeList formats;
        Youtube::instance()->lists(formats, 1, item.index);
        // Download state 3 shows formats for an enabled row, with Show All off, and the state-0
        // message for a disabled one. Otherwise no error shows formats, and any other status shows
        // its own state page.
        if (item.downloadState == 3) {
            if (row->isEnabled()) {
                setShowAllFormats(false);
                showItemFormats(formats, item.index, true);
            } else {
                showItemState(formats, item.index, 0);
            }
        } else if (item.status == YtbNoError) {
            showItemFormats(formats, item.index, true);
        } else {
            showItemState(formats, item.index, item.downloadState);
        }
    } else if (wasAnalysed && !item.analysed) {
        ui->rightStackedWidget->setCurrentIndex(2);
    }
}

// The engine keeps one chosen format per item: the other rows lose their tick.
void UrlAnalyserDialog::syncFormatChecks()
{
    // Does nothing without an open video or with no format rows. Otherwise the current format list
    // is read back from the engine after the click, and only rows whose check state differs are
    // rewritten.
    if (currentItemIndex < 0 || formatRows->count() == 0)
        return;
    YoutubeList formats;
    Youtube::instance()->lists(formats, 1, currentItemIndex);
    for (int i = 0; i < formatRows->count(); ++i) {
        auto* row = qobject_cast<CYtbVideoInfoItem*>(formatRows->item(i));
        if (!row)
            continue;
        for (const YoutubeItem& f : formats.items)
            if (f.index == row->item().index && f.checkState != row->item().checkState)
                row->setData(f);
    }
}

// While subtitles are being searched, the busy animation shows and the search button is disabled.
// When the search ends, "No subtitle" shows only for an empty language list, and the search button
// is enabled again.
void UrlAnalyserDialog::onMediaListInfo(YoutubeMediaListInfo mediaListInfo)
{
    if (mediaListInfo.searchingSubtitles) {
        subtitleStatusLabel->setText(tr("Searching subtitle..."));
        subtitleStatusLabel->adjustSize();
        showSubtitleBusy(true);
        ui->btn_search->setEnabled(false);
        return;
    }
    // A non-empty language list hides the status, leaving the chips alone in the area.
    if (mediaListInfo.subLangs.isEmpty()) {
        subtitleStatusLabel->setText(tr("No subtitle"));
        subtitleStatusLabel->adjustSize();
        subtitleStatusLabel->show();
    } else {
        subtitleStatusLabel->hide();
    }
    ui->btn_search->setEnabled(true);
    showSubtitleBusy(false);
}

void UrlAnalyserDialog::onClearSubTitles()
{
    subtitleStatusLabel->setText(tr("No subtitle"));
    subtitleStatusLabel->show();
    showSubtitleBusy(false);
}

// Shows or hides the busy animation and places it again, since its position depends on the status
// text's position.
void UrlAnalyserDialog::showSubtitleBusy(bool busy)
{
    subtitleBusyLabel->setVisible(busy);
    if (busy)
        startMovie(subtitleBusyLabel);
    else
        stopMovie(subtitleBusyLabel);
    placeSubtitleStatus();
}

// The status text centred in the area, the busy animation left of it.
void UrlAnalyserDialog::placeSubtitleStatus()
{
    // For example, a 300x40 area with an 80x16 text puts the text at (110, 12) and a 16x16
    // animation at x = 110 - scaled(6) - 16, y = 12.
    subtitleStatusLabel->adjustSize();
    const QSize area = subtitleArea->size();
    const QSize text = subtitleStatusLabel->size();
    subtitleStatusLabel->move((area.width() - text.width()) / 2, (area.height() - text.height()) / 2);
    const int side = qMax(1, text.height());
    subtitleBusyLabel->resize(side, side);
    subtitleBusyLabel->move(subtitleStatusLabel->x() - UIBaseData::scaled(6) - side,
                            (area.height() - side) / 2);
}

// Storing the position as "basePos" lets rescaleForm's pass put the poster back at this design
// spot on the next show or resize.
void UrlAnalyserDialog::placePoster(const QPoint& basePos)
{
    ui->poster->setProperty("basePos", basePos);
    ui->poster->move(UIBaseData::scaledPoint(basePos));
}

void UrlAnalyserDialog::onUrlImageCatched(QString url, QImage img)
{
    // An empty URL never matches, so an image arriving while no thumbnail is expected is dropped.
    if (!url.isEmpty() && url == thumbnailUrl)
        ui->poster->setImage(img);
}

// Only a multi-list result has tiles to go back to; the open video is closed and the tile page
// shows.
void UrlAnalyserDialog::on_btnBack_clicked()
{
    if (!tileList)
        return;
    currentItemIndex = -1;
    onSwitchToSecListUi();
}

void UrlAnalyserDialog::onSwitchToSecListUi()
{
    hideLanguageChoice();
    ui->btn_applyToAll->hide();
    ui->rightStackedWidget->setCurrentIndex(0);
}

// Ignored while no video is open. After toggling, the rows are rebuilt only when the engine's
// format count changed.
void UrlAnalyserDialog::on_btnShowAll_clicked()
{
    if (currentItemIndex < 0)
        return;
    setShowAllFormats(!showAllFormats);
    YoutubeList formats;
    Youtube::instance()->lists(formats, 1, currentItemIndex);
    if (formats.items.size() != formatRows->count())
        fillFormatRows(formats);
}

// Show All is turned off before the reload, so the engine and the button agree on the short
// listing.
void UrlAnalyserDialog::on_btnReload_clicked()
{
    setShowAllFormats(false);
    Youtube::instance()->reloadItem(-1);
}

// The activated link's text is ignored; the troubleshooting page is opened on the site for the
// edition setting, with a path that passes through translation.
void UrlAnalyserDialog::onLinkSupport(const QString& link)
{
    Q_UNUSED(link)
    const QString site = ServiceHosts::editionSite(SettingsStore::instance()->value(QStringLiteral("base/site")));
    UIBaseData::openPHPParams(QStringLiteral("ytbana"),
                              site + tr("/support/youtube-downloader-troubleshooting.html"));
}

// Ignored while no video is open or its note holds no path; otherwise the folder opens with the
// file selected.
void UrlAnalyserDialog::on_btnOpen_clicked()
{
    if (currentItemIndex < 0)
        return;
    YoutubeList formats;
    Youtube::instance()->lists(formats, 1, currentItemIndex);
    // The engine keeps the downloaded file's path in the item's note.
    const QString file = formats.info.note;
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    UIBaseData::OpenFolderAndSelectFiles(info.absolutePath(), {info.absoluteFilePath()});
}

// The search starts from a cleared, busy state; the engine's doListInfoRefresh later reaches both
// the chip area and onMediaListInfo with the result.
void UrlAnalyserDialog::on_btn_search_clicked()
{
    ui->btn_search->setEnabled(false);
    subtitleStatusLabel->setText(tr("Searching subtitle..."));
    subtitleStatusLabel->show();
    showSubtitleBusy(true);
    subtitleArea->onCleared();
    Youtube::instance()->searchSubtitles();
}

// Index -1 comes from a cleared box, and currentListIndex -1 means no list is shown; neither is
// sent to the engine.
void UrlAnalyserDialog::on_comboBoxLangCode_currentIndexChanged(int index)
{
    if (index < 0 || currentListIndex < 0)
        return;
    Youtube::instance()->setAudioLanguageIndex(currentListIndex, index);
}

// The select-all box applies to every item of the whole result at once (0, -1).
void UrlAnalyserDialog::on_checkBox_uxClicked(bool checked)
{
    Youtube::instance()->setChecked(0, -1, checked);
}

// Acts only on the main page with the format view open, and only when the current format row has a
// record index.
void UrlAnalyserDialog::on_btn_applyToAll_clicked()
{
    if (ui->stackedWidget->currentWidget() != ui->mainPage || ui->rightStackedWidget->currentIndex() != 1)
        return;
    auto* row = qobject_cast<CYtbVideoInfoItem*>(formatRows->currentItem());
    if (row && row->item().index >= 0)
        Youtube::instance()->applyMediaToAll(row->item().index);
}

// Unchecking is undone at once and checking subscribes the current list, so the button only ever
// moves from unchecked to checked here.
void UrlAnalyserDialog::on_btnSubscribe_checked(bool checked)
{
    if (!checked) {
        // A subscription is ended on the subscription page, not here.
        ui->btnSubscribe->setChecked(true);
        return;
    }
    Youtube::instance()->subscribeCurrentList();
}
