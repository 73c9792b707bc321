/*
 * Shows a video's subtitle languages as wrapping rows of check chips and reports each tick to the
 * engine. CYtbVideoListSubArea fills a QListWidget in icon mode with one CAreaItem per language,
 * in the order given, each set as the widget of its own list item. Each chip remembers its
 * position in that order and sends clicked(bool) when its box or its name is clicked. The area
 * then passes that position and state on to Youtube::setSubLangChecked. Whenever the list is shown
 * or resized, sizeChips() fits each chip's name, frame and list cell to the width the name
 * actually paints.
 */
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbVideoListSubArea.h"

#include "function/Youtube/Youtube.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/CUxTpTextIllus.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextDocument>

CAreaItem::CAreaItem(int index, const SubLang& entry, QWidget* parent)
    : BaseWidget(parent), m_index(index), m_code(entry.name), m_checked(entry.checked)
{
    setObjectName(QStringLiteral("ytbSubItem"));
    setBaseSize(74, 20);
    resize(74, 20);
    // Design geometry at scale 1: a 74x20 frame holds a 12x12 check box at (7,4) and a 46x20 name
    // label at (23,0); rescaleWidgetTree below scales the whole tree.
    m_subItem = new QWidget(this);
    m_subItem->setObjectName(QStringLiteral("subItem"));
    m_subItem->setGeometry(0, 0, 74, 20);
    m_subItem->setBaseSize(74, 20);
    m_subItem->setProperty("basePos", QPoint(0, 0));
    m_subItem->setStyleSheet(QStringLiteral(
        "#subItem\n{\nborder:none;\n\n\tborder-image: url(:/res/subtitles_kuang.png);\n}\n"));
    m_btnChecked = new QPushButton(m_subItem);
    m_btnChecked->setObjectName(QStringLiteral("BtnChecked"));
    m_btnChecked->setCheckable(true);
    m_btnChecked->setGeometry(7, 4, 12, 12);
    m_btnChecked->setBaseSize(12, 12);
    m_btnChecked->setProperty("basePos", QPoint(7, 4));
    m_btnChecked->setFocusPolicy(Qt::NoFocus);
    m_btnChecked->setStyleSheet(QStringLiteral(
        "QPushButton{border-image: url(:/res/choose_nor.png);color:white;}"
        "QPushButton:hover{border-image: url(:/res/choose_nor.png);}"
        "QPushButton:checked{border-image: url(:/res/choose_on.png);}"));
    m_labText = new QLabel(m_subItem);
    m_labText->setObjectName(QStringLiteral("labText"));
    m_labText->setGeometry(23, 0, 46, 20);
    m_labText->setBaseSize(46, 20);
    m_labText->setProperty("basePos", QPoint(23, 0));
    m_labText->setProperty("baseFontSize", 11);
    m_labText->setStyleSheet(QStringLiteral("color: rgb(98, 104, 115);"));
    m_labText->setTextFormat(Qt::PlainText);
    rescaleWidgetTree(this, UIBaseData::instance()->scale());
    // The area sizes the name and the frame to the name's width.
    m_labText->setMinimumSize(0, 0);
    m_subItem->setMinimumSize(0, 0);

    connect(m_btnChecked, &QPushButton::clicked, this, &CAreaItem::clicked);
    m_btnChecked->setChecked(m_checked);
    // The chip shows the language's native name for its code rather than the code itself. An empty
    // name gets no tooltip, and a non-empty one is turned into rich text so its characters show as
    // written.
    const QString name = UIBaseData::languageNativeName(m_code);
    m_labText->setText(name);
    m_labText->setToolTip(name.isEmpty() ? QString() : Qt::convertFromPlainText(name));
    m_labText->installEventFilter(this);
}

CAreaItem::~CAreaItem() = default;

bool CAreaItem::isChecked() const
{
    // Reads the button rather than the state the chip was built with, so every click since
    // construction is counted.
    return m_btnChecked->isChecked();
}

bool CAreaItem::eventFilter(QObject* watched, QEvent* event)
{
    // A left-button release on the name toggles the box the way a click on it would and sends the
    // new state; the event still goes on to the base class.
    if (watched == m_labText && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_btnChecked->setChecked(!m_btnChecked->isChecked());
        emit clicked(m_btnChecked->isChecked());
    }
    return BaseWidget::eventFilter(watched, event);
}

void CAreaItem::resizeEvent(QResizeEvent* event)
{
    // The area sets a chip's size; the design-size rescale must not undo it.
    QWidget::resizeEvent(event);
}

void CAreaItem::showEvent(QShowEvent* event)
{
    BaseWidget::showEvent(event);
}

CYtbVideoListSubArea::CYtbVideoListSubArea(QWidget* parent) : QWidget(parent)
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("mySublistWidget"));
    // Icon mode flowing left to right with wrapping lays the chips out in rows that reflow with
    // the list's width; static movement and disabled dragging keep them in the engine's order.
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setDragEnabled(false);
    m_list->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_list->setAcceptDrops(false);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setStyleSheet(QStringLiteral(
        "QListWidget#mySublistWidget\n{\nborder:none;\n\tbackground-color: rgba(34, 34, 56, 0);\n}\n"
        "QScrollBar:vertical{width:7px;border:none;background:rgba(166, 166, 166, 0);margin:3px 0 3px 0;"
        "border-radius:4px;}"
        "QScrollBar::handle:vertical{background:rgb(166, 166, 166);border-radius:3px;min-height:59px;"
        "max-height:59px;}"
        "QScrollBar::handle:vertical:hover{background:rgb(166, 166, 166);border-radius:3px;min-height:59px;"
        "max-height:59px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;}"
        "QScrollBar::up-arrow:vertical,QScrollBar::down-arrow:vertical{border:none;background:none;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"));
    m_list->installEventFilter(this);
}

CYtbVideoListSubArea::~CYtbVideoListSubArea() = default;

QList<CAreaItem*> CYtbVideoListSubArea::chips() const
{
    QList<CAreaItem*> out;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto* chip = qobject_cast<CAreaItem*>(m_list->itemWidget(m_list->item(i))))
            out.append(chip);
    return out;
}

void CYtbVideoListSubArea::setLanguages(const QList<SubLang>& languages)
{
    // No sorting: a list sort over equal keys is not stable, and the chips
    // must stay in the engine's order.
    for (int i = 0; i < languages.size(); ++i) {
        auto* item = new QListWidgetItem(m_list);
        // The chip's index is its position in languages, which is the number it later reports to
        // the engine.
        auto* chip = new CAreaItem(i, languages.at(i), m_list);
        connect(chip, &CAreaItem::clicked, this, &CYtbVideoListSubArea::onSubCheckedItemclicked);
        m_list->setItemWidget(item, chip);
        chip->show();
    }
    // Hidden and shown again: the Show event runs the chip sizing.
    m_list->hide();
    m_list->show();
}

void CYtbVideoListSubArea::onCleared()
{
    m_list->clear();
}

void CYtbVideoListSubArea::onSubListCatched(YoutubeMediaListInfo subs)
{
    // Any old chips are removed first; an empty language list leaves the area empty.
    onCleared();
    if (!subs.subLangs.isEmpty())
        setLanguages(subs.subLangs);
}

void CYtbVideoListSubArea::onSubCheckedItemclicked(bool bCheck)
{
    // sender() is the chip that was clicked; a call from anything else is ignored.
    if (auto* chip = qobject_cast<CAreaItem*>(sender()))
        Youtube::instance()->setSubLangChecked(chip->index(), bCheck);
}

void CYtbVideoListSubArea::sizeChips()
{
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        auto* chip = qobject_cast<CAreaItem*>(m_list->itemWidget(item));
        if (!chip)
            continue;
        QLabel* label = chip->nameLabel();
        // The name's ink and a free column: its advance alone may cut the
        // last glyph.
        const int w = CUxTpTextIllus::paintedWidth(QFontMetrics(label->font()), label->text()) + 1;
        // Worked example at scale 1: a name that paints 40 px gives w 41 and a 41x20 label. The
        // frame becomes 41+23+7 = 71 by 20 and the chip 15+71 = 86 by 23. That size becomes the
        // item's cell, so the list wraps by real chip widths.
        label->resize(w, UIBaseData::scaled(20));
        chip->frame()->resize(w + UIBaseData::scaled(23) + UIBaseData::scaled(7), UIBaseData::scaled(20));
        chip->resize(UIBaseData::scaled(15) + chip->frame()->width(), UIBaseData::scaled(23));
        item->setSizeHint(chip->size());
    }
}

bool CYtbVideoListSubArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
        sizeChips();
        // Returning true ends the event here, so the list's own handlers do not receive these Show
        // and Resize events.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Paints nothing: the area has no background of its own, and the list draws the chips.
void CYtbVideoListSubArea::paintEvent(QPaintEvent*)
{
}

void CYtbVideoListSubArea::resizeEvent(QResizeEvent* event)
{
    // The list fills the whole area on each resize and again on show; a change in its size sends
    // it a Resize event, which runs the chip sizing.
    m_list->setGeometry(0, 0, width(), height());
    QWidget::resizeEvent(event);
}

void CYtbVideoListSubArea::showEvent(QShowEvent* event)
{
    m_list->setGeometry(0, 0, width(), height());
    QWidget::showEvent(event);
}
