/*
 * Shows the download formats of one analysed video as rows of a selectable list, and keeps the
 * engine's choice of format in step with those rows. CYtbVideoInfoListArea asks Youtube for the
 * formats of an entry and fills its QUxListWidget with one CYtbVideoInfoItem per record. It also
 * passes the entry's title, link, thumbnail and subtitle info on through its signals. Each row
 * keeps its own copy of the record and redraws its four texts from it through writeTexts() when
 * its data, size or visibility changes. A row's doSelect and doSelectNot, whether they come from
 * its radio button or from the list, set the record's checkState to 2 or 0 and report that to the
 * engine under the record's index.
 */
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbVideoInfoItem.h"

#include "function/Youtube/Youtube.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/InkRoom.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

CYtbVideoInfoItem::CYtbVideoInfoItem(const YoutubeItem& record, QUxListWidget* list)
    : QUxItemBase(list), m_record(record)
{
    setObjectName(QStringLiteral("ytbvideoinfo"));
    setAttribute(Qt::WA_StyledBackground, true);
    setBaseSize(517, 29);
    resize(517, 29);
    setProperty("baseFontSize", 12);
    setStyleSheet(QStringLiteral("QWidget#ytbvideoinfo\n{\nbackground-color: rgb(248,248,249);\n}\n"));
    // The row is built in code: design margins of 20 on each side surround a box that holds the
    // radio button and, 12 to its right, a strip of four text columns.
    auto* rowLayout = new QHBoxLayout(this);
    rowLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(20, 0, 20, 0);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("widget_3"));
    rowLayout->addWidget(box);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setObjectName(QStringLiteral("horizontalLayout"));
    boxLayout->setSpacing(12);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    m_btnCheck = new QPushButton(box);
    m_btnCheck->setObjectName(QStringLiteral("BtnCheck"));
    m_btnCheck->setCheckable(true);
    m_btnCheck->setFocusPolicy(Qt::NoFocus);
    // Unlike the margins, the radio button's size is scaled here and fixed, so the layout keeps it
    // at exactly that size.
    m_btnCheck->setFixedSize(UIBaseData::scaled(12), UIBaseData::scaled(12));
    m_btnCheck->setStyleSheet(QStringLiteral("QPushButton\n{\nfont-size:1px;\n\tborder-image: url(:/res/radio_nor.png);\n}\n"
                                             "QPushButton:checked\n{\nborder-image: url(:/res/radio_on.png);\n}\n"));
    boxLayout->addWidget(m_btnCheck);
    auto* columns = new QWidget(box);
    columns->setObjectName(QStringLiteral("widget_2"));
    boxLayout->addWidget(columns);
    auto* columnLayout = new QHBoxLayout(columns);
    columnLayout->setObjectName(QStringLiteral("widget"));
    columnLayout->setSpacing(0);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    // Each entry names one column label and the member that receives it, in left-to-right order.
    const struct
    {
        const char* name;
        QLabel** out;
        int stretch;
    } labels[] = {{"LabQuakity", &m_labQuality, 100},
                  {"LabCodec", &m_labCodec, 100},
                  {"labOther", &m_labOther, 123},
                  {"LabSize", &m_labSize, 100}};
    // A spacer goes before every column but the first, so the layout holds seven items: label,
    // spacer, label, spacer, label, spacer, label.
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            columnLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
        auto* label = new QLabel(columns);
        label->setObjectName(QLatin1String(labels[i].name));
        label->setMinimumHeight(UIBaseData::scaled(29));
        label->setStyleSheet(QStringLiteral("color: rgb(98, 104, 115);"));
        label->setTextFormat(Qt::PlainText);
        QFont font = label->font();
        // The pixel size is 11 times the UI scale, cut to an integer and kept at least 1; at scale
        // 1.5 this gives 16.
        font.setPixelSize(qMax(1, int(11 * UIBaseData::instance()->scale())));
        label->setFont(font);
        columnLayout->addWidget(label);
        *labels[i].out = label;
        // Laid out by its text's advance, which a glyph's ink can pass.
        InkRoom::keep(label);
    }
    // 100, 10, 100, 10, 123, 10, 100
    const int stretches[] = {100, 10, 100, 10, 123, 10, 100};
    // Stretch indexes count the spacers too, so the four labels get 100, 100, 123 and 100 shares
    // and each gap gets 10.
    for (int i = 0; i < 7; ++i)
        columnLayout->setStretch(i, stretches[i]);

    // Both signals are connected before the constructor may emit doSelect below, so a preselected
    // record still reaches onSelected.
    connect(this, &QUxItemBase::doSelect, this, &CYtbVideoInfoItem::onSelected);
    connect(this, &QUxItemBase::doSelectNot, this, &CYtbVideoInfoItem::onNotSelected);
    // A click only emits the row's own signals; the slots connected above do the state change.
    connect(m_btnCheck, &QPushButton::clicked, this, &CYtbVideoInfoItem::on_BtnCheck_clicked);
    writeTexts();
    // Tells the engine again that this format is the chosen one.
    if (m_record.checkState == 2)
        emit doSelect();
}

CYtbVideoInfoItem::~CYtbVideoInfoItem() = default;

// Design height in unscaled px; showEvent scales it.
int CYtbVideoInfoItem::itemHeight()
{
    return 29;
}

void CYtbVideoInfoItem::writeTexts()
{
    using Youtube_Structure::shownValue;
    // Everything shown comes from m_record, so calling this again after any change to the record
    // brings the row up to date; the radio button is checked only for checkState 2.
    m_btnCheck->setChecked(m_record.checkState == 2);
    const QString resolution = shownValue(m_record.resolution);
    // The language is added only in music mode, and only when the record has one.
    if (Youtube::instance()->isMusicMode() && !m_record.language.isEmpty())
        m_labQuality->setText(tr("Quality: %1 (%2)").arg(resolution, m_record.language));
    else
        m_labQuality->setText(tr("Quality: %1").arg(resolution));
    m_labCodec->setText(tr("Extension: %1").arg(m_record.ext));
    // A record with a frame rate shows it in the third column; one without shows its abr value
    // there as the bit rate.
    if (!m_record.fps.isEmpty())
        m_labOther->setText(tr("Frame Rate: %1").arg(shownValue(m_record.fps)));
    else
        m_labOther->setText(tr("Bit Rate: %1").arg(shownValue(m_record.abr)));
    m_labSize->setText(tr("Size: %1").arg(shownValue(m_record.size)));
    for (QLabel* l : {m_labQuality, m_labCodec, m_labOther, m_labSize})
        InkRoom::update(l);
}

void CYtbVideoInfoItem::setData(const YoutubeItem& record)
{
    // The whole record is replaced, checkState included, so the radio button follows the new
    // record; the engine is not told of the change here.
    m_record = record;
    writeTexts();
}

void CYtbVideoInfoItem::onSelected()
{
    // The row's copy and the engine's check state for this record's index are set together.
    m_record.checkState = 2;
    Youtube::instance()->setChecked(2, m_record.index, true);
}

void CYtbVideoInfoItem::onNotSelected()
{
    m_record.checkState = 0;
    Youtube::instance()->setChecked(2, m_record.index, false);
}

void CYtbVideoInfoItem::on_BtnCheck_clicked(bool checked)
{
    if (checked)
        emit doSelect();
    else
        emit doSelectNot();
}

void CYtbVideoInfoItem::resizeEvent(QResizeEvent* event)
{
    writeTexts();
    QUxItemBase::resizeEvent(event);
}

void CYtbVideoInfoItem::showEvent(QShowEvent* event)
{
    // A row inside a list takes the list's content width and the scaled item height; a row with no
    // list keeps its size.
    if (QUxListWidget* list = listWidget())
        resize(list->contentWidget()->width(), UIBaseData::scaled(float(itemHeight())));
    writeTexts();
    if (isSelected())
        setSelectedStyle();
    else
        setNormalStyle();
    // Even rows get 248,248,249 and odd rows 241,241,241, which stripes the list; this sheet
    // replaces the one set in the constructor.
    setStyleSheet(QStringLiteral("#%1{background-color:rgb(%2)}")
                      .arg(objectName(), index() % 2 == 0 ? QStringLiteral("248,248,249") : QStringLiteral("241,241,241")));
    QUxItemBase::showEvent(event);
}

// ------------------------------------------------------------------ area

CYtbVideoInfoListArea::CYtbVideoInfoListArea(QWidget* parent) : QWidget(parent)
{
    m_list = new QUxListWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setMultiSelection(1);
}

void CYtbVideoInfoListArea::resizeEvent(QResizeEvent* event)
{
    // The list always covers the whole area.
    m_list->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void CYtbVideoInfoListArea::fill(const QList<YoutubeItem>& formats, bool animated)
{
    for (const YoutubeItem& f : formats)
        m_list->insertItem(new CYtbVideoInfoItem(f, m_list), animated, -1);
}

// Rebuilds the list for entry iIndex: the old rows go first, the title, link and thumbnail are
// sent whether or not there are formats, and revertShowAllBtn carries whether any exist.
void CYtbVideoInfoListArea::onMediaInfoLoaded(int iIndex, bool bCathed)
{
    m_list->clear();
    YoutubeList formats;
    Youtube::instance()->lists(formats, 1, iIndex);
    m_currentItem = iIndex;
    emit TitleCatched(formats.info.title);
    emit UrlCatched(iIndex, formats.info.url, formats.info.thumbnail);
    emit revertShowAllBtn(!formats.items.isEmpty());
    qDebug() << "items size = " << formats.items.size();
    // With no formats the list stays empty and only the subtitle info is passed on.
    if (formats.items.isEmpty()) {
        emit SubsCatched(formats.info);
        return;
    }
    // Filled in one pass while hidden: an event loop run between rows would
    // let clicks and refreshes act on a half-built list.
    const bool wasVisible = m_list->isVisible();
    // With bCathed set, rows go into a hidden list without animation, and the list is shown again
    // only if it was visible before.
    if (bCathed)
        m_list->hide();
    fill(formats.items, !bCathed);
    m_list->scrollToTop();
    emit switchRightToMedia();
    if (bCathed && wasVisible)
        m_list->show();
    emit SubsCatched(formats.info);
}

void CYtbVideoInfoListArea::onMediaInfoLoaded(int iIndex)
{
    onMediaInfoLoaded(iIndex, false);
}

void CYtbVideoInfoListArea::onMediaCatched(int key, YoutubeItem info)
{
    // Updates in place the one row whose record index equals key; a key with no row is ignored.
    // The cast holds because every row here comes from fill().
    for (int i = 0; i < m_list->count(); ++i) {
        auto* row = static_cast<CYtbVideoInfoItem*>(m_list->item(i));
        if (row->item().index == key) {
            row->setData(info);
            return;
        }
    }
}

void CYtbVideoInfoListArea::onMediaCleared()
{
    emit TitleCatched(QString());
    emit UrlCatched(-1, QString(), QString());
    m_list->clear();
    // -1 marks that no entry is loaded, which makes onShowAll return at once.
    m_currentItem = -1;
    emit SubsCleared();
}

void CYtbVideoInfoListArea::onShowAll(bool bShowAll)
{
    if (m_currentItem == -1)
        return;
    Youtube::instance()->setShowAllMedia(bShowAll);
    YoutubeList formats;
    Youtube::instance()->lists(formats, 1, m_currentItem);
    // An equal row count is taken as no change, and the present rows are kept.
    if (formats.items.size() == m_list->count())
        return;
    m_list->clear();
    fill(formats.items, true);
    m_list->scrollToTop();
}
