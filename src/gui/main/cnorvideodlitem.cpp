/*
 * Builds and drives one row of the download list, either a live recording row from the live form
 * or an ordinary download row whose form is built only when the row is first polished. Until that
 * form exists, progress, link offers and the selected or normal look are kept in member fields,
 * and ensureForm applies them once it builds the form. The download item's start, progress and
 * finish signals set the downloading, completed and lastResult state. refreshOrdinary or
 * refreshLive then turn that state into visibility, sheets and icons. An 18 ms timer pulses the
 * progress label's colour while a download runs. A half-transparent cover with a lazily made
 * Restore button marks a skipped ordinary row.
 */
#include "gui/main/cnorvideodlitem.h"

#include "ui_livevideoform.h"
#include "ui_mediadlitemform.h"

#include "function/VersionCheck/NetVersionMgr.h"
#include "gui/main/CUxDlTracksListBox.h"
#include "gui/main/CUxTimeEdit.h"
#include "function/Youtube/Youtube.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/common/CUxCircleBtn.h"
#include "gui/common/InkRoom.h"
#include "gui/common/RowParts.h"
#include "shell/ImageDownloader.h"

#include <QDebug>
#include <QEvent>
#include <QHelpEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <utility>

namespace {

// Filled before the translator exists and refilled by every new row, so
// that they follow the interface language.
QString g_controlTexts[4] = {QStringLiteral("Start Recording"), QStringLiteral("Stop Recording"),
                             QStringLiteral("Order Recording"), QStringLiteral("Cancel order")};

// Disabled text colour for every button here, and the unselected colour of a disabled live label.
const QColor kDisabledText(96, 96, 96, 128);
// URL property each tool button carries until onConvertLinksReady receives at least two links to
// replace it.
const char kToolPlaceholderUrl[] = "https://www.tarnwick.example/";

// Tooltips are rich text to QToolTip when they look like markup; site texts
// are shown as they are.
QString plainTip(const QString& text)
{
    // An empty text gives an empty tip, so no tooltip shows, rather than an empty paragraph.
    if (text.isEmpty())
        return QString();
    // Escaping keeps a title containing markup characters such as "<b>" from being read as rich
    // text, and pre white-space stops Qt from wrapping the tip.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// Turns a colour into a colour rule with its alpha. QColor(96,96,96,128) gives
// "color:rgba(96,96,96,128);", passed through the shared sheets like the rest.
QString colourSheet(const QColor& c)
{
    return RowParts::sharedSheet(
        QStringLiteral("color:rgba(%1,%2,%3,%4);").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()));
}

// Kind is "b" for the unselected strip and "w" for the selected one. For kind "b" and state "nor"
// the three slices are button_b_nor1.png to button_b_nor3.png under the special resources.
void setToolImages(CUxTpTextIllus* b, const QString& kind)
{
    // Every row's two buttons keep these nine paths: one copy of each.
    const QString base = QStringLiteral(":/res/special/button_%1_%2%3.png");
    // The index s of each state is passed on to setStateImages, so the order nor, on, down is the
    // state numbering.
    const char* states[] = {"nor", "on", "down"};
    for (int s = 0; s < 3; ++s) {
        QString slices[3];
        for (int i = 0; i < 3; ++i)
            slices[i] = RowParts::sharedSheet(base.arg(kind, QLatin1String(states[s])).arg(i + 1));
        b->setStateImages(slices[0], slices[1], slices[2], 0.5f, s);
    }
}

// The count beside the format chooser: the push button paints it in the
// sheet's colour and the round button paints it over that again, so both
// take the row's colour (the round button's own grey is unreadable on a
// selected row's blue).
void setCountLooks(CUxCircleBtn* count, bool selected, bool enabled)
{
    // One sheet and one paint colour per case, because the count is painted twice (see above) and
    // both must agree.
    struct Looks
    {
        const char* sheet;
        QColor colour;
    };
    // On the selected strip only white reads at 4.5:1 (4.8:1 on its blue),
    // as the title does there in every state: the count of a locked
    // chooser stays white, and its hidden arrow shows the lock.
    static const Looks looks[2][2] = {
        {{"color:rgba(96,96,96,128);", QColor(96, 96, 96, 128)}, {"color:\"#434652\";", QColor(0x43, 0x46, 0x52)}},
        {{"color:\"#ffffff\";", QColor(Qt::white)}, {"color:\"#ffffff\";", QColor(Qt::white)}},
    };
    // Rows are indexed by selected and columns by enabled. An unselected locked chooser gets the
    // translucent grey, an unselected enabled one dark grey, and any selected one white.
    const Looks& l = looks[selected][enabled];
    count->setStyleSheet(RowParts::sharedSheet(QLatin1String(l.sheet)));
    count->setTextColor(l.colour);
}

// A tool button's size is its painted content's, also as its minimum, so
// that its layout leaves it that room.
void fitToolButton(CUxTpTextIllus* b)
{
    // Taken after the text and margins are set: a new title from onConvertLinksReady changes the
    // content size, so each text change is followed by another fit.
    const QSize size = b->contentSize();
    b->setMinimumSize(size);
    b->resize(size);
}

} // namespace

// The text CUxTimeEdit shows for "now". The constructor refills it in the current language before
// any row uses it.
QString CNorVideoDlItem::currentTimeText()
{
    return CUxTimeEdit::s_CurrentTimeText;
}

// Clamped so any liveState indexes the table: 0 Start, 1 Stop, 2 Order, 3 Cancel. A state of 5
// would show "Cancel order" and a negative one "Start Recording".
QString CNorVideoDlItem::controlText(int state)
{
    return g_controlTexts[qBound(0, state, 3)];
}

// Builds the sentence shown under a finished ordinary row from what the download left out. Each
// cause gets its own sentence, and the sentences are joined with ". ". Subtitles and cover for
// Failed both give "Finished without subtitles and the cover: adding failed". With nothing left
// out, the result is an empty string, which hides the label.
QString CNorVideoDlItem::leftOutText(const DownloadItem::LeftOut& leftOut)
{
    using Why = DownloadItem::LeftOut::Why;
    // Joins names in natural order. No names gives an empty string through value(0), and one name
    // gives that name unchanged.
    const auto joined = [](const QStringList& names) {
        const int n = int(names.size());
        if (n < 2)
            return names.value(0);
        if (n == 2)
            return tr("%1 and %2").arg(names.at(0), names.at(1));
        // For n >= 3, every name but the last two is folded with ", ". Four names give "A, B" here
        // and then "A, B, C and D". Three names skip the loop: "A, B and C".
        QString head = names.at(0);
        for (int i = 1; i < n - 2; ++i)
            //: The first names of a list of four or more, one after the other.
            head = tr("%1, %2").arg(head, names.at(i));
        return tr("%1, %2 and %3").arg(head, names.at(n - 2), names.at(n - 1));
    };
    // In the order the downloader adds them.
    const std::pair<Why, QString> things[] = {{leftOut.subtitles, tr("subtitles")},
                                              {leftOut.metadata, tr("the title information")},
                                              {leftOut.thumbnail, tr("the cover")}};
    // Lists the things whose single cause matches. It is used only for Failed, Interrupted and
    // CutShort, because the SiteFile and NotSent cases of subtitles and cover have their own
    // sentences below.
    const auto listed = [&things, &joined](Why why) {
        QStringList names;
        for (const auto& thing : things)
            if (thing.first == why)
                names << thing.second;
        return joined(names);
    };
    // Per-language subtitle causes come from the map, and each code is turned into a display name
    // by UIBaseData.
    const auto languages = [&leftOut, &joined](Why why) {
        QStringList names;
        for (auto it = leftOut.subtitleLanguages.cbegin(); it != leftOut.subtitleLanguages.cend(); ++it)
            if (it.value() == why)
                names << UIBaseData::languageName(it.key());
        return joined(names);
    };
    // Whole sentences where the site's file is named, so that each language
    // can name it in its own words.
    QStringList said;
    // Language sentences come first, so the specific subtitle languages lead before the general
    // causes.
    const QString unreadable = languages(Why::SiteFile);
    if (!unreadable.isEmpty())
        //: %1: the names of the languages, "German" or "German and French".
        said << tr("Finished without the %1 subtitles: what the site sent could not be read").arg(unreadable);
    const QString notSent = languages(Why::NotSent);
    if (!notSent.isEmpty())
        //: %1: the names of the languages, "German" or "German and French".
        said << tr("Finished without the %1 subtitles: the site did not send them").arg(notSent);
    if (leftOut.subtitles == Why::SiteFile)
        said << tr("Finished without subtitles: the site's subtitle file could not be read");
    if (leftOut.thumbnail == Why::SiteFile)
        said << tr("Finished without the cover: the site's cover picture could not be read");
    if (leftOut.thumbnail == Why::NotSent)
        said << tr("Finished without the cover: the site did not send it");
    const QString failed = listed(Why::Failed);
    if (!failed.isEmpty())
        said << tr("Finished without %1: adding failed").arg(failed);
    const QString interrupted = listed(Why::Interrupted);
    if (!interrupted.isEmpty())
        said << tr("Finished without %1: adding was interrupted").arg(interrupted);
    const QString cutShort = listed(Why::CutShort);
    if (!cutShort.isEmpty())
        said << tr("Finished without %1: the download was cut short").arg(cutShort);
    // A single sentence is returned as is. With none said, value(0) gives an empty string.
    QString text = said.value(0);
    for (int i = 1; i < said.size(); ++i)
        //: Two sentences of a finished row, one after the other.
        text = tr("%1. %2").arg(text, said.at(i));
    return text;
}

// Builds a push-button sheet from resource image names without ".png". Extra is appended inside
// the normal rule, which is how the live buttons pass "font:1px;". The checked rule is added only
// when a checked image is given, which BtnSkip uses.
QString CNorVideoDlItem::stateSheet(const QString& normal, const QString& hover, const QString& pressed,
                                   const QString& extra, const QString& checked)
{
    QString s = QStringLiteral("QPushButton{border:none;border-image: url(:/res/%1.png);%4}\n"
                               "QPushButton:hover{border-image: url(:/res/%2.png);}\n"
                               "QPushButton:pressed{border-image: url(:/res/%3.png);}")
                    .arg(normal, hover, pressed, extra);
    if (!checked.isEmpty())
        s += QStringLiteral("\nQPushButton:checked{border-image: url(:/res/%1.png);}").arg(checked);
    return RowParts::sharedSheet(s);
}

// The control texts and the time editor's "now" text are translated before the form is built,
// because buildLive reads controlText when it sets the button. An ordinary row only records its
// size and strip here. refreshInfo then returns early for it until ensureForm builds the form.
CNorVideoDlItem::CNorVideoDlItem(QUxListWidget* list, const DownloadItem& task, bool trackChangeable)
    : QUxItemBase(list), item(task), trackChangeable(trackChangeable)
{
    skipOverlay = new QWidget(this);
    // The cover and pulse timer are children of the row, so Qt deletes them with it.
    lightTimer = new QTimer(this);
    g_controlTexts[0] = tr("Start Recording");
    g_controlTexts[1] = tr("Stop Recording");
    g_controlTexts[2] = tr("Order Recording");
    g_controlTexts[3] = tr("Cancel order");
    CUxTimeEdit::s_CurrentTimeText = tr("Current Time");

    if (item.isLiveStream)
        buildLive();
    else
        prepareOrdinary();

    refreshInfo();

    // Queued, not blocking: the worker announces the start while it holds
    // its job's lock, and a stop from this thread at that moment would wait
    // for that lock for ever.
    connect(&item, &DownloadItem::doStarted, this, &CNorVideoDlItem::onDownStarted, Qt::QueuedConnection);
    connect(&item, &DownloadItem::doProgress, this, &CNorVideoDlItem::onProgressCatched, Qt::QueuedConnection);
    // The finish signal keeps the default connection.
    connect(&item, &DownloadItem::doFinish, this, &CNorVideoDlItem::onDownFinished);

    // The filter lets the cover show its Restore button on hover, swallow clicks meant for the
    // row, and recentre the button on resize.
    skipOverlay->installEventFilter(this);
    skipOverlay->setObjectName(QStringLiteral("SkipSupernatant"));
    skipOverlay->setAttribute(Qt::WA_StyledBackground, true);
    skipOverlay->setStyleSheet(QStringLiteral("#SkipSupernatant{background-color:rgba(54,60,76,128);}"));
    // The cover's base position matches clickRect's left and top insets, and resizeEvent then
    // gives it clickRect's geometry.
    setBasePos(skipOverlay, QPoint(4, 3));
    skipOverlay->hide();

    // Each tick steps the pulse colour one step. At 18 ms an unselected row goes from 0 to 26 and
    // back in about 0.94 s.
    lightTimer->setInterval(18);
    connect(lightTimer, &QTimer::timeout, this, &CNorVideoDlItem::showlight);

    // Applies the initial state. For an ordinary row without a form this only starts or stops the
    // pulse timer.
    refresh();
}

CNorVideoDlItem::~CNorVideoDlItem()
{
    // The editor reports its time when it hides, and it hides as it goes:
    // it must not reach this row once the row is half destroyed.
    if (m_timeEdit) {
        // Disconnecting before deletion means the editor's hide-time report cannot reach this
        // row's slots.
        disconnect(m_timeEdit, nullptr, this, nullptr);
        delete m_timeEdit;
    }
    // The chooser is deleted here only while it is still this row's child. If it has been given
    // another parent, that parent keeps it.
    if (trackChooser && trackChooser->parent() == this)
        delete trackChooser;
    // The uic structs hold only pointers to widgets that are children of this row, so deleting
    // them frees the struct and the widgets go with the row.
    delete form;
    delete liveForm;
}

void CNorVideoDlItem::buildLive()
{
    // Live rows are taller than ordinary ones (120), and the list is expected to lay rows out by
    // this height.
    m_itemHeight = 138;
    liveForm = new Ui::livevideoform;
    liveForm->setupUi(this);
    // The form's own sheets are swapped for shared copies right after setupUi, before anything
    // else sets sheets on the children.
    RowParts::shareSheets(this);
    if (!styleSheet().isEmpty())
        setStyleSheet(RowParts::sharedSheet(styleSheet()));
    Ui::livevideoform* f = liveForm;
    f->DlIcon->hide();
    f->btnOpenFolder->hide();
    f->labProcess->hide();
    f->btnTrack->setImages(QString(), QStringLiteral(":/res/video_kuang.png"), QStringLiteral(":/res/video_kuang.png"), 1.0f);
    // Before the first refreshLive the track chooser is already locked unless liveState is 0 or 2,
    // the same rule refreshLive keeps.
    f->btnTrack->setBtnEnabled(liveState == 0 || liveState == 2);
    f->progressBar->setValue(0);
    f->btnContrl->setText(controlText(liveState));
    f->btnContrl->setBackgroundImages(QStringLiteral(":/res/stop_red_nor.png"), QStringLiteral(":/res/stop_red_hover.png"),
                                      QStringLiteral(":/res/stop_red_down.png"), QString(), 27, 250, 0.5f, 0);
    f->btnContrl->setTextColors(QColor(QStringLiteral("#434652")), QColor(QStringLiteral("#434777")),
                                QColor(QStringLiteral("#434652")), kDisabledText);
    // The start time and duration labels are filtered for double-click editing, and the others for
    // the tooltips that eventFilter shows itself.
    for (QLabel* l : {f->labStartTime, f->labDuration, f->labTitle, f->labFormat, f->labResolution, f->labSize})
        l->installEventFilter(this);
    // Site-provided titles and values are shown as plain text, so markup in them is not rendered.
    for (QLabel* l : {f->labTitle, f->labFormat, f->labResolution, f->labSize})
        l->setTextFormat(Qt::PlainText);
    // A fresh recording keeps the task's own length, which the form's
    // "00:05:00" shows, so the two agree before the user edits either.
}

void CNorVideoDlItem::prepareOrdinary()
{
    // A restored list may hold thousands of rows of which a few are ever
    // seen, and a built form costs tens of kilobytes under the style
    // sheets: until it is built the row stands as the form's root would,
    // with its name, design size and strip.
    m_itemHeight = 120;
    // The name matches the form root's, so the "#mediadlitemform" selector setRowImage builds
    // already applies before the form exists.
    setObjectName(QStringLiteral("mediadlitemform"));
    resize(752, 120);
    setRowImage(QStringLiteral("video_tiao_nor.png"));
}

Ui::mediadlitemform* CNorVideoDlItem::mediaForm() const
{
    // Asking for the form builds it, so a const caller gets the same result as after the row was
    // polished.
    const_cast<CNorVideoDlItem*>(this)->ensureForm();
    return form;
}

void CNorVideoDlItem::ensureForm()
{
    // A live row has its form from the constructor, so it never builds the ordinary one.
    if (form || liveForm)
        return;
    buildOrdinary();
    // The cover stays over the form made after it.
    if (!skipOverlay->isHidden())
        skipOverlay->raise();
    // The new form's widgets have design sizes, so the whole row is rescaled to the current UI
    // scale once, right after the build.
    BaseWidget::rescaleWidgetTree(this, UIBaseData::instance()->scale());
    // The chooser's words get the room their ink needs and a free column
    // with the scaled font; their layout would give them their advance or
    // less.
    QLabel* chooser = form->labTrack;
    // The +1 pixel keeps the last glyph's painted ink from being clipped where the font's advance
    // is narrower than the ink.
    chooser->setMinimumWidth(CUxTpTextIllus::paintedWidth(chooser->fontMetrics(), chooser->text()) + 1);
    // Places the close button for the current scrollbar state, which the resize handler would
    // otherwise do only on the next resize.
    onResize(nullptr);
    // Progress that arrived before the form existed is applied now. Processtext is only set if
    // some progress has been recorded, so the form's own label text stays otherwise.
    form->progressBar->setValue(pendingProgress);
    if (!pendingProcessText.isNull())
        form->labProcess->setText(pendingProcessText);
    // A download that finished before the form existed still shows its conversion links.
    if (linksOffered) {
        form->linkWidget->show();
        onConvertLinksReady(NetVersionMgr::instance()->isDataValid());
    }
    // lookGiven stays -1 until a look is applied, so the form keeps its designed unselected look
    // until then.
    if (lookGiven >= 0)
        applyOrdinaryLook(lookGiven == 1);
    // The labels exist only now, so info and state are refreshed, with refreshInfo first so the
    // state refresh sees current values.
    refreshInfo();
    refreshOrdinary();
}

void CNorVideoDlItem::buildOrdinary()
{
    // The form sets the root's design size and its unselected strip; the
    // row keeps the size its list gave it and the strip its look gave it.
    const QString strip = styleSheet();
    // setupUi resizes the root to its design size and replaces its sheet, so the size and sheet
    // set before are saved and put back afterwards.
    const QSize size = this->size();
    form = new Ui::mediadlitemform;
    form->setupUi(this);
    RowParts::shareSheets(this);
    if (styleSheet() != strip)
        setStyleSheet(strip);
    resize(size);
    Ui::mediadlitemform* f = form;
    f->btnTrack->setImages(QString(), QStringLiteral(":/res/video_kuang.png"), QStringLiteral(":/res/video_kuang.png"), 1.0f);
    // The chooser follows the constructor's flag here. refreshOrdinary later also locks it while
    // downloading.
    f->btnTrack->setBtnEnabled(trackChangeable);
    f->progressBar->setValue(0);
    f->BtnReload->hide();
    f->labProcess->hide();
    f->labLeftOut->hide();
    f->btnOpenFolder->hide();
    // The left-out label is filtered too, so its full text shows as a tip when it is elided.
    for (QLabel* l : {f->labTitle, f->labFormat, f->labResolution, f->labTime, f->labSize, f->labLeftOut}) {
        l->installEventFilter(this);
        l->setTextFormat(Qt::PlainText);
    }
    const QString texts[2] = {tr("Convert to mp3"), tr("Marbleton")};
    CUxTpTextIllus* tools[2] = {f->btnToMp3, f->btnMarbletone};
    // Both tool buttons share the unselected images, white text and margins. applyOrdinaryLook
    // switches them for the selected strip.
    for (int i = 0; i < 2; ++i) {
        CUxTpTextIllus* b = tools[i];
        setToolImages(b, QStringLiteral("b"));
        b->setIconVisible(false);
        b->setText(texts[i]);
        b->setContentMargins(5, 5);
        b->setTextColors(Qt::white, Qt::white, Qt::white, kDisabledText);
        b->installEventFilter(this);
        b->setProperty("URL", QString::fromLatin1(kToolPlaceholderUrl));
    }
    // Connected once, when the form is built. A later version check then refreshes the link
    // buttons' titles and URLs.
    connect(NetVersionMgr::instance(), &NetVersionMgr::doNetVersionChecked, this, &CNorVideoDlItem::onConvertLinksReady);
    for (CUxTpTextIllus* b : tools)
        fitToolButton(b);
    // Links stay hidden until a successful finish or a finish that happened before the build.
    f->linkWidget->hide();
}

QPushButton* CNorVideoDlItem::restoreCoverButton() const
{
    // Few rows are ever skipped, and a button costs several kilobytes under
    // the style sheets: it is made when the cover first needs it.
    if (!restoreButton) {
        // The row stays logically const to callers, but the button is cached in the row on first
        // use.
        auto* self = const_cast<CNorVideoDlItem*>(this);
        // A child of the cover, so it shows only while the cover shows and goes away with it.
        auto* b = new QPushButton(skipOverlay);
        self->restoreButton = b;
        b->setText(tr("Restore"));
        connect(b, &QPushButton::clicked, self, &CNorVideoDlItem::onRestroSkip);
        b->setStyleSheet(RowParts::sharedSheet(QStringLiteral(
            "QPushButton{border-image:url(:/res/restore_nor.png);color:\"#f0f0f0\";}"
            "QPushButton:hover{border-image:url(:/res/restore_on.png);color:white;}"
            "QPushButton:pressed{border-image:url(:/res/restore_down.png);color:\"#f0f0f0\";}")));
        // The font size and base size are what the rescale reads. placeRestoreButton also centres
        // by the scaled base size.
        b->setProperty("baseFontSize", 18);
        b->setBaseSize(86, 28);
        b->resize(UIBaseData::scaledSize(QSize(86, 28)));
        b->hide();
        // Made after the row was last rescaled: it takes the current scale
        // now, and its place on the cover as the cover's resize gives it.
        BaseWidget::rescaleWidgetTree(skipOverlay, UIBaseData::instance()->scale());
        // Centres the button once, because the cover's Resize event that normally places it may
        // already have passed.
        self->placeRestoreButton();
    }
    return restoreButton;
}

void CNorVideoDlItem::placeRestoreButton()
{
    // Nothing to place before the cover's first hover has made the button.
    if (!restoreButton)
        return;
    const QSize base = UIBaseData::scaledSize(restoreButton->baseSize());
    // Centring uses the scaled base size, not the current size. On a 744×113 cover at scale 1, an
    // 86×28 button lands at (329, 42).
    restoreButton->move((skipOverlay->width() - base.width()) / 2, (skipOverlay->height() - base.height()) / 2);
}

bool CNorVideoDlItem::isSkipped() const
{
    // A live row is never reported as skipped, whatever the cover shows.
    return !liveForm && !skipOverlay->isHidden();
}

int CNorVideoDlItem::progress() const
{
    if (liveForm)
        return liveForm->progressBar->value();
    // Before the form is built, the last value given to setProgress stands in.
    return form ? form->progressBar->value() : pendingProgress;
}

QLabel* CNorVideoDlItem::processLabel() const
{
    if (liveForm)
        return liveForm->labProcess;
    // An ordinary row without a form has no label, which is why showlight checks for null.
    return form ? form->labProcess : nullptr;
}

void CNorVideoDlItem::setProgress(int value)
{
    if (liveForm) {
        liveForm->progressBar->setValue(value);
        return;
    }
    // Kept even when the form exists, so the value survives a later ensureForm. A value of 42 also
    // records the text "42%".
    pendingProgress = value;
    pendingProcessText = QStringLiteral("%1%").arg(value);
    if (form) {
        form->progressBar->setValue(value);
        form->labProcess->setText(pendingProcessText);
    }
}

void CNorVideoDlItem::refreshInfo()
{
    // Called from the constructor and show events before an ordinary form exists. It returns
    // without effect then.
    if (!form && !liveForm)
        return;
    // A stored task may name no format or one that no longer exists.
    const DownloadMedia* m = item.chosenMedia();
    // With no chosen media, the format, resolution and size are all empty, so their tooltips are
    // empty too.
    const QString format = m ? m->format : QString();
    const QString resolution = m ? Youtube_Structure::shownValue(m->resolution) : QString();
    const QString size = m ? Youtube_Structure::shownValue(m->fileSize) : QString();
    QLabel* title = form ? form->labTitle : liveForm->labTitle;
    QLabel* fmt = form ? form->labFormat : liveForm->labFormat;
    QLabel* res = form ? form->labResolution : liveForm->labResolution;
    QLabel* sz = form ? form->labSize : liveForm->labSize;

    // The title is elided to the label's current width, which is why eventFilter calls this again
    // on font or size changes.
    title->setText(InkRoom::elidedToFit(title, item.title, title->width()));
    title->setToolTip(plainTip(item.title));
    UIBaseData::setElidedText(fmt, Youtube_Structure::shownValue(format.toUpper()), Qt::ElideRight, -1);
    fmt->setToolTip(plainTip(Youtube_Structure::shownValue(format)));
    UIBaseData::setElidedText(res, resolution, Qt::ElideRight, res->width());
    res->setToolTip(plainTip(resolution));
    UIBaseData::setElidedText(sz, size, Qt::ElideRight, sz->width());
    sz->setToolTip(plainTip(size));
    (form ? form->VideoTrackNumBtn : liveForm->VideoTrackNumBtn)->setText(QString::number(item.medias.size()));
    if (form) {
        // Duration in seconds becomes clock text. 3725 seconds shows "01:02:05".
        const QString t = QTime(0, 0, 0).addSecs(item.mediaDuration).toString(QStringLiteral("hh:mm:ss"));
        form->labTime->setText(t);
        form->labTime->setToolTip(t);
    }
}

void CNorVideoDlItem::refresh()
{
    if (liveForm)
        refreshLive();
    else
        refreshOrdinary();
}

void CNorVideoDlItem::updateThumbnail()
{
    if (!form && !liveForm)
        return;
    CUxPhotoFrame* poster = form ? form->PosterWidget : liveForm->PosterWidget;
    poster->setImage(ImageDownloader::instance()->getImage(item.thumbnail));
}

void CNorVideoDlItem::refreshOrdinary()
{
    // The pulse runs while downloading whether the form is built or not.
    if (downloading && !completed)
        lightTimer->start();
    else
        lightTimer->stop();
    Ui::mediadlitemform* f = form;
    if (!f)
        return;
    const bool selected = isSelected();
    // The chooser is locked while downloading and for tasks built as not changeable. Its arrow
    // icon and the count's colours follow that state.
    f->btnTrack->setBtnEnabled(trackChangeable && !downloading);
    RowParts::setVisible(f->IconTrack, f->btnTrack->isEnabled());
    setCountLooks(f->VideoTrackNumBtn, selected, f->btnTrack->isEnabled());

    if (completed) {
        f->DlIcon->setStyleSheet(selected ? QStringLiteral("QPushButton{border-image: url(:/res/complete_white.png);}")
                                          : QStringLiteral("QPushButton{border-image: url(:/res/complete_black.png);}"));
    } else if (downloading) {
        f->DlIcon->setStyleSheet(stateSheet(QStringLiteral("download_pause_nor"), QStringLiteral("download_pause_hover"),
                                            QStringLiteral("download_pause_down")));
    } else {
        f->DlIcon->setStyleSheet(stateSheet(selected ? QStringLiteral("download_nor_w") : QStringLiteral("download_nor_b"),
                                            QStringLiteral("download_hover"), QStringLiteral("download_down")));
        // After any nonzero result, the chooser is unlocked even for a task built as not
        // changeable, so another format can be picked. Format-unavailable and failed results also
        // get the not-complete icon in place of the download icon.
        if (lastResult != 0) {
            f->btnTrack->setBtnEnabled(true);
            RowParts::setVisible(f->IconTrack, true);
            setCountLooks(f->VideoTrackNumBtn, selected, true);
            if (lastResult == DownloadItem::DownloadFormatUnavailable || lastResult == DownloadItem::DownloadFailed)
                f->DlIcon->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/res/notcomplete_white.png);}"));
        }
    }

    // What the finished file lacks of what was asked for is said where the
    // row shows it finished; the whole text is in the tip when it is cut.
    const QString leftOut = completed ? leftOutText(item.leftOutSafe()) : QString();
    // keepElided is given the text whether or not it shows, so an empty text also clears what a
    // previous finish left.
    InkRoom::keepElided(f->labLeftOut, leftOut);
    f->labLeftOut->setToolTip(plainTip(leftOut));
    RowParts::setVisible(f->labLeftOut, !leftOut.isEmpty());
    // A finished row offers reload and open folder. A running one shows its percentage. An idle
    // one offers skip, or reload and an unlocked chooser when its last result is above 2.
    if (completed) {
        f->labProcess->hide();
        f->BtnSkip->hide();
        RowParts::setVisible(f->BtnReload, true);
        RowParts::setVisible(f->btnOpenFolder, true);
    } else {
        f->BtnReload->hide();
        f->btnOpenFolder->hide();
        if (downloading) {
            RowParts::setVisible(f->labProcess, true);
            f->BtnSkip->hide();
        } else {
            f->labProcess->hide();
            if (lastResult > 2) {
                f->BtnSkip->hide();
                RowParts::setVisible(f->BtnReload, true);
                f->btnTrack->setBtnEnabled(true);
                RowParts::setVisible(f->IconTrack, true);
            } else {
                RowParts::setVisible(f->BtnSkip, true);
            }
        }
    }
}

void CNorVideoDlItem::refreshLive()
{
    Ui::livevideoform* f = liveForm;
    const bool selected = isSelected();
    // Editing the chooser, start time and duration is allowed only in states 0 and 2, and the
    // matching labels take disabled colours otherwise.
    const bool e = liveState == 0 || liveState == 2;
    f->btnTrack->setBtnEnabled(e);
    for (QWidget* w : {static_cast<QWidget*>(f->IconTrack), static_cast<QWidget*>(f->btnEditStartTime),
                       static_cast<QWidget*>(f->btnEditDurTime), static_cast<QWidget*>(f->btnRevertStartTime)})
        RowParts::setVisible(w, e);
    for (QLabel* l : {f->labDurFlag, f->labStFlag, f->labStartTime, f->labDuration})
        l->setEnabled(e);
    // The percentage shows only while recording (state 1), and the folder button is hidden then
    // even if a previous success showed it.
    RowParts::setVisible(f->labProcess, liveState == 1);
    if (liveState == 1)
        f->btnOpenFolder->hide();

    // Label colours are set by sheet from enabled and selected state. A disabled label on the
    // selected strip is white at alpha 153.
    for (QLabel* l : {f->labTrack, f->labStartTime, f->labDuration, f->labDurFlag, f->labStFlag}) {
        QColor c;
        if (selected)
            c = l->isEnabled() ? QColor(QStringLiteral("#ffffff")) : QColor(255, 255, 255, 153);
        else
            c = l->isEnabled() ? QColor(QStringLiteral("#434652")) : kDisabledText;
        l->setStyleSheet(colourSheet(c));
    }

    // The recording start time is stamped only when the timer first starts, so later refreshes
    // during the same recording keep it.
    if (!downloading) {
        lightTimer->stop();
    } else if (!lightTimer->isActive()) {
        lightTimer->start();
        f->labStartTime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    }

    f->btnContrl->setText(controlText(liveState));
    QString images;
    QColor text = Qt::white;
    // State 0 uses green images. State 2 uses white images on the selected strip, with dark text,
    // and setting_up images otherwise. Any other state, including 1 and 3, uses red.
    switch (liveState) {
    case 0:
        images = QStringLiteral("stop_green");
        break;
    case 2:
        images = selected ? QStringLiteral("stop_white") : QStringLiteral("setting_up");
        if (selected)
            text = QColor(QStringLiteral("#434652"));
        break;
    default:
        images = QStringLiteral("stop_red");
        break;
    }
    f->btnContrl->setBackgroundImages(QStringLiteral(":/res/%1_nor.png").arg(images), QStringLiteral(":/res/%1_hover.png").arg(images),
                                      QStringLiteral(":/res/%1_down.png").arg(images), QString(), 27, 250, 0.5f, 0);
    f->btnContrl->setTextColors(text, text, text, kDisabledText);

    const QString side = selected ? QStringLiteral("w") : QStringLiteral("b");
    f->FormatIcon->setStyleSheet(RowParts::sharedSheet(QStringLiteral("border-image: url(:/res/video_%1.png);").arg(side)));
    f->ResolutionIcon->setStyleSheet(RowParts::sharedSheet(QStringLiteral("border-image: url(:/res/screen_%1.png);").arg(side)));
    f->SizeIcon->setStyleSheet(RowParts::sharedSheet(QStringLiteral("border-image: url(:/res/folder_icon_%1.png);").arg(side)));
    f->labTitle->setStyleSheet(selected ? QStringLiteral("color:\"#ffffff\";") : QStringLiteral("color:\"#434652\";"));
    for (QLabel* l : {f->labFormat, f->labResolution, f->labSize})
        l->setStyleSheet(selected ? QStringLiteral("color:\"#f0f1f2\";") : QStringLiteral("color:\"#575d66\";"));
    f->IconTrack->setStyleSheet(selected ? QStringLiteral("border:none;\nborder-image: url(:/res/narrow_on.png);")
                                         : QStringLiteral("border:none;\nborder-image: url(:/res/narrow_nor.png);"));
    // The edit and revert buttons show only images, and a 1px font keeps any button text from
    // showing over them.
    const QString font1 = QStringLiteral("font:1px;");
    f->btnRevertStartTime->setStyleSheet(selected ? stateSheet(QStringLiteral("Return_time_nor_b"), QStringLiteral("Return_time_nor_w"), QStringLiteral("Return_time_down"), font1)
                                                  : stateSheet(QStringLiteral("Return_time_nor_b"), QStringLiteral("Return_time_hover"), QStringLiteral("Return_time_down"), font1));
    const QString edit = selected ? stateSheet(QStringLiteral("youtube_edit_nor_w"), QStringLiteral("youtube_edit_hover_w"), QStringLiteral("youtube_edit_down"), font1)
                                  : stateSheet(QStringLiteral("youtube_edit_nor_b"), QStringLiteral("youtube_edit_hover"), QStringLiteral("youtube_edit_down"), font1);
    f->btnEditStartTime->setStyleSheet(edit);
    f->btnEditDurTime->setStyleSheet(edit);
    f->btnOpenFolder->setStyleSheet(selected ? stateSheet(QStringLiteral("liveVideo_Folderopen_icon_nor_w"), QStringLiteral("liveVideo_Folderopen_icon_hover_w"), QStringLiteral("liveVideo_Folderopen_icon_down"))
                                             : stateSheet(QStringLiteral("liveVideo_Folderopen_icon_nor_b"), QStringLiteral("liveVideo_Folderopen_icon_hover"), QStringLiteral("liveVideo_Folderopen_icon_down")));
    f->btnClose->setStyleSheet(stateSheet(QStringLiteral("guanbi_nor"), selected ? QStringLiteral("guanbi_on_b") : QStringLiteral("guanbi_on"), QStringLiteral("guanbi_down")));
}

void CNorVideoDlItem::applyOrdinaryLook(bool selected)
{
    // The look is recorded before the form check, so ensureForm can apply it to a form built
    // later.
    lookGiven = selected ? 1 : 0;
    Ui::mediadlitemform* f = form;
    if (!f)
        return;
    const QString side = selected ? QStringLiteral("w") : QStringLiteral("b");
    f->FormatIcon->setStyleSheet(RowParts::sharedSheet(QStringLiteral("border-image: url(:/res/video_%1.png);").arg(side)));
    f->ResolutionIcon->setStyleSheet(RowParts::sharedSheet(QStringLiteral("border-image: url(:/res/screen_%1.png);").arg(side)));
    f->TimeIcon->setStyleSheet(RowParts::sharedSheet(QStringLiteral("border-image: url(:/res/time_%1.png);").arg(side)));
    f->SizeIcon->setStyleSheet(RowParts::sharedSheet(QStringLiteral("border-image: url(:/res/folder_icon_%1.png);").arg(side)));
    f->labTitle->setStyleSheet(selected ? QStringLiteral("color:\"#ffffff\";") : QStringLiteral("color:\"#434652\";"));
    // The format chooser's words sit on the row's strip too; on the dark
    // selected strip they turn white, as a live row's do.
    f->labTrack->setStyleSheet(RowParts::sharedSheet(
        selected ? QStringLiteral("QLabel{color:#ffffff;}\nQLabel:disabled{color:rgba(255,255,255,153);}\n")
                 : QStringLiteral("QLabel{color:#434652;}\nQLabel:disabled{color:gray;}\n\n")));
    const QString info = selected ? QStringLiteral("color:\"#f0f1f2\";") : QStringLiteral("color:\"#575d66\";");
    // The left-out label takes the info colour too, so it reads like the other details on either
    // strip.
    for (QLabel* l : {f->labFormat, f->labResolution, f->labTime, f->labSize, f->labLeftOut})
        l->setStyleSheet(info);
    // While downloading, showlight sets the percentage label's colour every tick, so this info
    // colour would be overwritten anyway and is left out.
    if (!downloading)
        f->labProcess->setStyleSheet(info);
    f->IconTrack->setStyleSheet(selected ? QStringLiteral("border-image: url(:/res/narrow_on.png);")
                                         : QStringLiteral("border-image: url(:/res/narrow_nor.png);"));
    f->InfoWidget->setStyleSheet(selected ? QStringLiteral("#InfoWidget\n{\nborder-image: url(:/res/neirong_bg_down.png);\n}\n")
                                          : QStringLiteral("#InfoWidget\n{\nborder-image: url(:/res/neirong_bg_nor.png);\n}\n"));
    f->BtnSkip->setStyleSheet(stateSheet(QStringLiteral("skip_nor"), selected ? QStringLiteral("skip_hover_w") : QStringLiteral("skip_hover_b"),
                                         QStringLiteral("skip_down"), QString(), QStringLiteral("skip_down")));
    f->btnClose->setStyleSheet(stateSheet(QStringLiteral("guanbi_nor"), selected ? QStringLiteral("guanbi_on_b") : QStringLiteral("guanbi_on"), QStringLiteral("guanbi_down")));
    f->BtnReload->setStyleSheet(stateSheet(QStringLiteral("reload_nor"), selected ? QStringLiteral("reload_hover_w") : QStringLiteral("reload_hover"), QStringLiteral("reload_down")));
    f->btnOpenFolder->setStyleSheet(selected ? stateSheet(QStringLiteral("liveVideo_Folderopen_icon_nor_w"), QStringLiteral("liveVideo_Folderopen_icon_hover_w"), QStringLiteral("liveVideo_Folderopen_icon_down"))
                                             : stateSheet(QStringLiteral("liveVideo_Folderopen_icon_nor_b"), QStringLiteral("liveVideo_Folderopen_icon_hover"), QStringLiteral("liveVideo_Folderopen_icon_down")));
    // On the selected strip, the tool buttons use the "w" images with dark text that turns white
    // when pressed. Otherwise they use the "b" images with white text throughout.
    for (CUxTpTextIllus* b : {f->btnToMp3, f->btnMarbletone}) {
        if (selected) {
            setToolImages(b, QStringLiteral("w"));
            b->setTextColors(QColor(QStringLiteral("#33363d")), QColor(QStringLiteral("#33363d")), Qt::white, kDisabledText);
        } else {
            setToolImages(b, QStringLiteral("b"));
            b->setTextColors(Qt::white, Qt::white, Qt::white, kDisabledText);
        }
    }
}

void CNorVideoDlItem::setRowImage(const QString& image)
{
    // The selector is the row's own object name, so the strip applies to the row and not to
    // children styled elsewhere.
    setStyleSheet(RowParts::sharedSheet(QStringLiteral("#%1\n{\nborder-image: url(:/res/%2);\n}\n").arg(objectName(), image)));
}

void CNorVideoDlItem::setSelectedStyle()
{
    setRowImage(QStringLiteral("video_tiao_on.png"));
    if (!liveForm) {
        applyOrdinaryLook(true);
        // The pulse restarts from step 0, where its colour is the new strip's base: white when
        // selected and (67, 70, 82) when not.
        lightStep = 0;
        lightRising = true;
        refreshOrdinary();
    } else {
        refreshLive();
    }
}

void CNorVideoDlItem::setNormalStyle()
{
    setRowImage(QStringLiteral("video_tiao_nor.png"));
    if (!liveForm) {
        applyOrdinaryLook(false);
        lightStep = 0;
        lightRising = true;
        refreshOrdinary();
    } else {
        refreshLive();
    }
}

void CNorVideoDlItem::setHoverStyle()
{
    // Hover changes only the strip, so labels and icons keep the look of the selected or normal
    // state beneath.
    setRowImage(QStringLiteral("video_tiao_hover.png"));
}

void CNorVideoDlItem::setSelectedHoverStyle()
{
    setRowImage(QStringLiteral("video_tiao_on_hover.png"));
}

void CNorVideoDlItem::showlight()
{
    // Each colour channel is interpolated on the step count. Selected rows go from white at step 0
    // to (105, 216, 108) at step 39. Unselected rows go from (67, 70, 82) at step 0 to the same
    // green at step 26, so both strips pulse towards one colour.
    const double k = lightStep;
    double r, g, b;
    int top;
    if (isSelected()) {
        r = 255 - k * 50 / 13;
        g = 255 - k * 1;
        b = 255 - k * 49 / 13;
        top = 39;
    } else {
        r = 67 + k * 19 / 13;
        g = 70 + k * 73 / 13;
        b = 82 + k * 1;
        top = 26;
    }
    // Nothing is painted while an ordinary form is unbuilt, but the step still advances, so the
    // pulse phase keeps running.
    if (QLabel* label = processLabel())
        label->setStyleSheet(QStringLiteral("color:rgb(%1,%2,%3)").arg(r, 0, 'g', 6).arg(g, 0, 'g', 6).arg(b, 0, 'g', 6));
    // Rising stops when the step reaches top. For top 26, the tick that makes step 26 flips
    // direction, and falling flips back once the step is back at 0.
    if (lightRising) {
        ++lightStep;
        lightRising = top > lightStep;
    } else {
        --lightStep;
        lightRising = 0.0001 > lightStep;
    }
}

void CNorVideoDlItem::onProgressCatched(int cur)
{
    if (!liveForm) {
        // Ordinary rows go through setProgress so the value is kept for an unbuilt form.
        setProgress(cur);
        return;
    }
    liveForm->progressBar->setValue(cur);
    // Live rows set the bar and percentage directly and keep no pending value.
    liveForm->labProcess->setText(QStringLiteral("%1%").arg(cur));
}

void CNorVideoDlItem::onDownStarted()
{
    downloading = true;
    if (!liveForm) {
        // A restarted download withdraws the links offered by an earlier finish, including for a
        // form built later.
        linksOffered = false;
        if (form)
            form->linkWidget->hide();
        refreshOrdinary();
    } else {
        // State 1 shows Stop and red images through refreshLive, and the percentage restarts at
        // 0%.
        liveState = 1;
        liveForm->labProcess->setText(QStringLiteral("0%"));
        liveForm->progressBar->setValue(0);
        refreshLive();
    }
}

void CNorVideoDlItem::onDownFinished(int iRet, QStringList output)
{
    qDebug() << "iRet = " << iRet;
    downloading = false;
    // The result is kept for refreshOrdinary, whose reload, skip and chooser choices read it.
    lastResult = iRet;
    if (iRet == DownloadItem::DownloadSuccess) {
        completed = true;
        outputFiles = output;
        if (!liveForm) {
            pendingProgress = 100;
            linksOffered = true;
            if (form) {
                form->progressBar->setValue(100);
                form->linkWidget->show();
                onConvertLinksReady(NetVersionMgr::instance()->isDataValid());
            }
            // Only ordinary rows are taken off the downloading list here, and only after a
            // success.
            Youtube::instance()->removeDownloadingItems({&item});
        } else {
            liveForm->progressBar->setValue(100);
            liveForm->btnOpenFolder->show();
        }
    }
    if (liveForm) {
        // Any finish, successful or not, resets a live row to state 0 ("Start Recording") with the
        // start time set to now for the next recording.
        liveForm->labStartTime->setText(currentTimeText());
        item.startNow = true;
        liveState = 0;
        // A failed recording also resets its progress, while a successful one keeps its 100%.
        if (lastResult != 0) {
            liveForm->labProcess->setText(QStringLiteral("0%"));
            liveForm->progressBar->setValue(0);
        }
        refreshLive();
    } else {
        refreshOrdinary();
    }
}

void CNorVideoDlItem::onConvertLinksReady(bool dataValid)
{
    if (!form)
        return;
    NetVersionMgr* mgr = NetVersionMgr::instance();
    QList<LinkInfo> links;
    // With no fresh data, the last stored links are used. If none can be read, the list stays
    // empty.
    if (dataValid)
        links = mgr->getConvertInfo();
    else if (!mgr->getLastConvertInfo(links))
        links.clear();
    // Fewer than two links keep the buttons' current titles and URLs. Extra links beyond two are
    // not used.
    if (links.size() >= 2) {
        form->btnToMp3->setText(links.at(0).title);
        form->btnToMp3->setProperty("URL", links.at(0).url);
        form->btnMarbletone->setText(links.at(1).title);
        form->btnMarbletone->setProperty("URL", links.at(1).url);
    }
    // Refitted in every case, because the scaled font may have changed since the last fit.
    for (CUxTpTextIllus* b : {form->btnToMp3, form->btnMarbletone})
        fitToolButton(b);
}

QRect CNorVideoDlItem::clickRect()
{
    // The clickable area leaves a 4/3 scaled margin at the left and top. At scale 1, a 752×120 row
    // gives (4, 3, 744, 113).
    return QRect(UIBaseData::scaled(4.0f), UIBaseData::scaled(3.0f), width() - UIBaseData::scaled(8),
                 height() - UIBaseData::scaled(7));
}

void CNorVideoDlItem::onResize(QResizeEvent*)
{
    if (!form && !liveForm)
        return;
    QPushButton* close = form ? form->btnClose : liveForm->btnClose;
    QUxListWidget* list = listWidget();
    // The close button moves 10 design pixels left while the list can scroll, so its scrollbar
    // does not cover it.
    setBasePos(close, (list && list->scrollMaximum() > 0) ? QPoint(728, 8) : QPoint(738, 8));
}

void CNorVideoDlItem::resizeEvent(QResizeEvent* event)
{
    // The cover is fitted before the base handling, so it always matches clickRect for the new
    // size.
    skipOverlay->setGeometry(clickRect());
    QUxItemBase::resizeEvent(event);
}

void CNorVideoDlItem::paintEvent(QPaintEvent* event)
{
    QUxItemBase::paintEvent(event);
}

void CNorVideoDlItem::showEvent(QShowEvent* event)
{
    // Values may have changed while the row was hidden, so info and cover are reloaded on each
    // show.
    refreshInfo();
    updateThumbnail();
    QUxItemBase::showEvent(event);
}

bool CNorVideoDlItem::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PolishRequest:
        // A row out of view is polished, and builds its form, when it is
        // shown; polished now it would build a form no one may ever see.
        if (isHidden())
            return true;
        break;
    case QEvent::Polish:
        // Children made here are polished by the same polish, after the row.
        ensureForm();
        break;
    default:
        break;
    }
    return QUxItemBase::event(event);
}

bool CNorVideoDlItem::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The title is elided for the font and width it has: the rescale that
    // makes it bold and sized comes after the text was first set.
    if ((type == QEvent::FontChange || type == QEvent::Resize)
        && ((form && watched == form->labTitle) || (liveForm && watched == liveForm->labTitle)))
        refreshInfo();
    if (liveForm) {
        if (type == QEvent::MouseButtonDblClick && (watched == liveForm->labStartTime || watched == liveForm->labDuration)) {
            // Double-clicking the start time opens the editor in mode 0 and the duration in mode
            // 1, and the click goes no further.
            popUpTimeEdit(watched == liveForm->labStartTime ? 0 : 1);
            return true;
        }
        if (type == QEvent::ToolTip && (watched == liveForm->labTitle || watched == liveForm->labFormat
                                        || watched == liveForm->labResolution || watched == liveForm->labSize)) {
            // Tips are shown here directly from each label's toolTip, so plainTip's rich text is
            // what appears.
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), static_cast<QWidget*>(watched)->toolTip());
            return true;
        }
        return QUxItemBase::eventFilter(watched, event);
    }
    if (form && type == QEvent::ToolTip
        && (watched == form->labTitle || watched == form->labFormat || watched == form->labResolution || watched == form->labTime
            || watched == form->labSize || watched == form->labLeftOut || watched == form->btnToMp3
            || watched == form->btnMarbletone)) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), static_cast<QWidget*>(watched)->toolTip());
        return true;
    }
    if (watched == skipOverlay) {
        switch (type) {
        case QEvent::Enter:
            // Hovering the cover makes its Restore button on first use and shows it. Returning
            // false lets the cover handle the event too.
            restoreCoverButton()->show();
            return false;
        case QEvent::Leave:
            if (restoreButton)
                restoreButton->hide();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
            // Mouse events on the cover are eaten so they do not reach the row beneath, and a
            // skipped row cannot be selected or started through it.
            return true;
        case QEvent::Resize:
            // The cover's size follows the row, so the button is recentred on each cover resize.
            placeRestoreButton();
            return false;
        default:
            break;
        }
    }
    return QUxItemBase::eventFilter(watched, event);
}
