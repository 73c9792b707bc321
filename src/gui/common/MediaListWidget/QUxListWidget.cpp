/*
 * A scrolling list of rows, each a child of an inner content widget, placed by hand rather than by
 * a layout. Scrolling moves every row by the change in offset, which m_scrollValue records, while
 * the scroll bar only holds the range and value and reaches the rows through whichever
 * valueChanged handler is wired. Inserting, removing and swapping shift the neighbouring rows,
 * usually in one parallel animation group each, and keep m_contentHeight and the bar range in
 * step. Each row's m_list, m_inList and index must agree with m_rows, and indexes may be
 * renumbered lazily from m_staleFrom. Drag reordering uses a QUxDrag picture and a drop line,
 * driven by the event filter on the content widget.
 */
#include "gui/common/MediaListWidget/QUxListWidget.h"

#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/MediaListWidget/QUxDrag.h"
#include "gui/common/MediaListWidget/QUxItemBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace {

// %1 is filled with the scaled bar width and %2 with the scaled handle radius by
// applyScrollBarStyle, at each resize.
const char kScrollBarStyle[] =
    "QScrollBar:vertical{border:none;border-radius:4px;min-width:0%1px;max-width:0%1px;"
    "background:rgba(166,166,166,0);margin:3px 0 3px 0;}"
    "QScrollBar::handle:vertical{background:white;background-color:rgb(166,166,166);"
    "border-radius:0%2px;min-width:0%1px;max-width:0%1px;min-height:59px;max-height:59px;}"
    "QScrollBar::handle:vertical:hover{background:white;background-color:rgb(166,166,166);"
    "border-radius:0%2px;min-width:0%1px;max-width:0%1px;min-height:59px;max-height:59px;}"
    "QScrollBar::add-line:vertical{border:none;background:#32CC99;height:0px;"
    "subcontrol-position:bottom;subcontrol-origin:margin;}"
    "QScrollBar::sub-line:vertical{border:none;background:#32CC99;height:0px;"
    "subcontrol-position:top;subcontrol-origin:margin;}"
    "QScrollBar::up-arrow:vertical,QScrollBar::down-arrow:vertical{border:none;width:0px;"
    "height:0px;background:white;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}";

// Duration in milliseconds of the row shifts made for inserts, swaps, drops and removals that rows
// ask for.
const int kRowMoveMs = 150;

// Design pixels are scaled at each use, so a change of the interface factor takes effect at the
// next layout or relayout.
inline int sc(float v)
{
    return UIBaseData::scaled(v);
}

// The rows follow the bar through its valueChanged handlers; moves the list
// makes itself set the bar without them.
void setValueSilently(QScrollBar* bar, int value)
{
    const QSignalBlocker blocker(bar);
    bar->setValue(value);
}

} // namespace

QUxListWidget::QUxListWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NewMediaList"));
    // These are the design form's values; updateLayout replaces the content and bar geometry once
    // the widget is shown or resized.
    resize(788, 544);
    setWindowTitle(QStringLiteral("Form"));

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("ItemsWidget"));
    m_content->setGeometry(20, 30, 645, 412);
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The bar starts with an empty range and hidden; it is shown by the layout only once the
    // content overflows the view.
    m_scrollBar = new QScrollBar(this);
    m_scrollBar->setObjectName(QStringLiteral("verticalScrollBar"));
    m_scrollBar->setGeometry(700, 30, 0, 412);
    m_scrollBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_scrollBar->setOrientation(Qt::Vertical);
    m_scrollBar->setInvertedControls(true);
    m_scrollBarStyle = QString::fromLatin1(kScrollBarStyle);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setGeometry(330, 490, 54, 12);
    m_label->setStyleSheet(QStringLiteral("font:1px;"));
    m_label->setLineWidth(0);
    m_label->hide();

    setWindowFlag(Qt::FramelessWindowHint);
    setCursor(m_cursor);

    applyScrollBarStyle();
    m_scrollBar->setRange(0, 0);
    m_scrollBar->hide();
    // Wired to the animated handler at first; setSmoothScroll rewires it to exactly one of the two
    // handlers.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &QUxListWidget::onUxHover);

    m_content->move(sc(4), sc(5));
    setAcceptDrops(true);
    m_content->setAcceptDrops(true);
    // Mouse moves and releases during a drag, resizes (which relayout the rows) and moves of the
    // content all pass through eventFilter.
    m_content->installEventFilter(this);
    m_content->setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);

    // The drop line is one scaled spacing high, so it fits in the gap between two rows, and is 20
    // scaled pixels narrower than the content.
    m_drag = new QUxDrag(this, m_content);
    m_dropLine = new QWidget(m_content);
    m_dropLine->resize(m_content->width() - sc(20), sc(m_spacing));
    m_dropLine->setStyleSheet(QStringLiteral("background-color:rgb(10,156,244);"));
    m_dropLine->hide();

    // A lifted row whose release is lost when the program loses the screen
    // goes back to its place.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive)
            cancelRowDrag();
    });
}

QUxListWidget::~QUxListWidget()
{
    // Set first, so forgetRow does nothing while the content and its rows are being deleted.
    m_destroying = true;
    m_rows.clear();
    m_selection.clear();
    delete m_content;
    m_content = nullptr;
}

// ---------------------------------------------------------------- layout

int QUxListWidget::viewHeight() const
{
    // A base size of 0×0 means no design size; the view is then the content's own height.
    const QSize bs = baseSize();
    if (bs.width() == 0 && bs.height() == 0)
        return m_content->height();
    return sc(bs.height());
}

void QUxListWidget::applyScrollBarStyle()
{
    const QString style = m_scrollBarStyle.arg(sc(7)).arg(sc(3));
    // Compared first, so an unchanged style is not set again on every resize.
    if (m_scrollBar->styleSheet() != style)
        m_scrollBar->setStyleSheet(style);
}

// With the bar beside, the content is narrowed by the bar and its margin; otherwise the content
// keeps the full width and the bar is laid over its right edge and raised above it. Example at
// factor 1: width 800, margins 10 and 10, bar 7, bar margin 4 gives content width 769 and the bar
// at x = 10 + 769 + 4 = 783.
void QUxListWidget::layoutWithScrollBar()
{
    const int avail = width() - sc(m_margins.left() + m_margins.right());
    const int innerHeight = height() - sc(m_margins.top() + m_margins.bottom());
    const int x = sc(m_margins.left());
    const int y = sc(m_margins.top());
    const int barWidth = sc(m_scrollBarWidth);
    // The bar is sized and placed in any case, but shown only when m_scrollBarShown allows it.
    if (m_scrollBarShown)
        m_scrollBar->show();
    m_scrollBar->resize(barWidth, innerHeight);
    if (m_scrollBarBeside) {
        int contentWidth = avail;
        if (m_scrollBarShown)
            contentWidth -= sc(m_scrollBarMargin) + barWidth;
        m_content->setGeometry(x, y, contentWidth, innerHeight);
        m_scrollBar->move(x + contentWidth + sc(m_scrollBarMargin), y);
    } else {
        m_content->setGeometry(x, y, avail, innerHeight);
        m_scrollBar->move(x + avail - barWidth - sc(m_overlayInset), y);
        m_scrollBar->raise();
    }
}

void QUxListWidget::layoutWithoutScrollBar()
{
    const int avail = width() - sc(m_margins.left() + m_margins.right());
    const int innerHeight = height() - sc(m_margins.top() + m_margins.bottom());
    m_scrollBar->hide();
    m_content->setGeometry(sc(m_margins.left()), sc(m_margins.top()), avail, innerHeight);
}

void QUxListWidget::updateLayout()
{
    if (m_scrollBar->maximum() > 0)
        layoutWithScrollBar();
    else
        layoutWithoutScrollBar();
}

// Switches layout only when the bar maximum crosses between zero and positive, judged against the
// maximum seen last time; changes within either state leave the geometry alone.
void QUxListWidget::refit()
{
    const int current = m_scrollBar->maximum();
    // A change of the content width reaches relayoutItems() through the
    // event filter, which resizes the rows.
    if (m_previousMaximum < 1 && current > 0 && m_scrollBarShown)
        layoutWithScrollBar();
    else if (m_previousMaximum >= 1 && current < 1)
        layoutWithoutScrollBar();
    m_previousMaximum = current;
}

// Resizes each row to the content width and its scaled height, and moves it by the growth of the
// rows and spacings above it. Example: rows of height 40 become 50 and the spacing goes from 4 to
// 5: row 0 moves by 0, row 1 by 10 + 1 = 11, and the content height becomes 50 + 5 + 50 = 105.
void QUxListWidget::relayoutItems()
{
    if (!m_content)
        return;
    // The content widget is deleted in the destructor, so the check above stops a late resize from
    // reaching it.
    m_dropLine->resize(m_content->width() - sc(20), sc(m_spacing));
    const int newSpacing = sc(m_spacing);
    const int width = m_content->width();
    int shift = 0;
    int total = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        QUxItemBase* row = m_rows.at(i);
        const int oldHeight = row->height();
        const int h = sc(row->itemHeight());
        row->resize(width, h);
        row->moveTo(row->layoutPos() + QPoint(0, shift));
        shift += (h - oldHeight) + (newSpacing - m_scaledSpacing);
        total += h + (i > 0 ? newSpacing : 0);
    }
    m_contentHeight = total;
    m_scaledSpacing = newSpacing;

    // The scroll position keeps its proportion of the overflow. Example: value 100 of maximum 200,
    // and a new overflow of 300, gives 150.
    const int oldMaximum = m_scrollBar->maximum();
    const int newMaximum = qMax(total - m_content->height(), 0);
    int value = 0;
    if (oldMaximum > 0)
        value = int(std::lround(double(total - m_content->height()) * m_scrollValue / oldMaximum));
    value = qBound(0, value, newMaximum);
    // The range is set before scrollRowsTo, which clamps to the bar maximum; the handlers are
    // blocked because the rows are moved here directly.
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setRange(0, newMaximum);
    scrollRowsTo(value, true);
    m_scrollBar->setValue(value);
}

// m_scaledSpacing takes the unscaled value; the next relayoutItems moves the rows by the
// difference between it and the scaled spacing.
void QUxListWidget::setItemSpacing(int spacing)
{
    m_spacing = spacing;
    m_scaledSpacing = spacing;
}

void QUxListWidget::setContentsMargins(int left, int top, int right, int bottom)
{
    setContentsMargins(QMargins(left, top, right, bottom));
}

// Margins are kept in design pixels; each layout scales them again.
void QUxListWidget::setContentsMargins(const QMargins& margins)
{
    m_margins = margins;
    m_content->move(sc(margins.left()), sc(margins.top()));
}

void QUxListWidget::setCursorShape(Qt::CursorShape shape)
{
    m_cursorShape = shape;
    m_cursor = QCursor(shape);
    setCursor(m_cursor);
}

void QUxListWidget::restoreCursor()
{
    setCursor(m_cursor);
}

// ------------------------------------------------------------------ rows

QUxItemBase* QUxListWidget::item(int index) const
{
    // Gives null for any index outside the list.
    return m_rows.value(index, nullptr);
}

// moveAnimated starts from the row's current layout position.
void QUxListWidget::moveRowTo(QUxItemBase* row, const QPoint& to, QAnimationGroup* group, int ms)
{
    // Only rows in or entering the view are animated; the rest only take
    // their new layout position and are moved when they are shown.
    if (group && ms > 0 && (!row->isHidden() || row->inShownWindow(to.y())))
        row->moveAnimated(row->layoutPos(), to, group, ms);
    else
        row->moveTo(to);
}

void QUxListWidget::shiftRow(QUxItemBase* row, int dy, QAnimationGroup* group, int ms)
{
    moveRowTo(row, row->layoutPos() + QPoint(0, dy), group, ms);
}

// Runs fn over rows from..to inclusive, so a range with to below from does nothing. Without the
// event pump the live list is read by index; with it, a snapshot is walked and events are
// processed before each row so the window stays responsive, and rows deleted or taken out in the
// meantime are skipped. The index passed is the row's place in the snapshot.
template <typename Fn>
void QUxListWidget::forEachRow(int from, int to, bool noEventPump, Fn fn)
{
    if (noEventPump) {
        for (int i = from; i <= to; ++i)
            fn(m_rows.at(i), i);
        return;
    }
    QVector<QPointer<QUxItemBase>> snapshot;
    snapshot.reserve(to - from + 1);
    for (int i = from; i <= to; ++i)
        snapshot.append(m_rows.at(i));
    int i = from;
    for (const QPointer<QUxItemBase>& row : qAsConst(snapshot)) {
        QCoreApplication::processEvents();
        if (row && row->m_inList)
            fn(row.data(), i);
        ++i;
    }
}

void QUxListWidget::startGroup(QAnimationGroup* group)
{
    // A null group means no animation was asked for.
    if (!group)
        return;
    // No row was animated, so the group is deleted at once; a started group deletes itself through
    // GroupAinimoFinished_slot.
    if (group->animationCount() == 0) {
        delete group;
        return;
    }
    connect(group, &QAbstractAnimation::finished, this, &QUxListWidget::GroupAinimoFinished_slot);
    group->start();
}

// Refuses null rows, rows of another list and rows already in it; an index outside 0..n appends.
void QUxListWidget::insertItem(QUxItemBase* row, bool animated, int index, bool noEventPump)
{
    if (!row || row->m_list != this || row->m_inList)
        return;
    const int n = m_rows.size();
    if (index < 0 || index > n)
        index = n;
    const int h = sc(row->itemHeight());
    const int gap = h + m_scaledSpacing;
    const int viewH = m_content->height();
    row->resize(m_content->width(), h);

    QParallelAnimationGroup* group = animated ? new QParallelAnimationGroup(this) : nullptr;

    QPoint target(0, 0);
    // When appending, the three cases are: the new row still fits in the view, so nothing moves;
    // the content already fills the view, so the rows scroll to the end and one row further; or
    // only the new row overflows, so the rows move up by the overflow. Example of the last: view
    // 400, content 380, gap 44 gives shift 424 − 400 = 24.
    if (n > 0 && index == n) {
        int shift = 0;
        if (m_contentHeight + gap <= viewH) {
            shift = 0;
        } else if (m_contentHeight >= viewH) {
            // Jump to the end first, then make room for the new row.
            shift = (m_scrollBar->maximum() - m_scrollValue) + gap;
        } else {
            shift = m_contentHeight + gap - viewH;
        }
        if (shift != 0) {
            forEachRow(0, n - 1, noEventPump,
                       [&](QUxItemBase* r, int) { shiftRow(r, -shift, group, kRowMoveMs); });
        }
        if (!m_rows.isEmpty()) {
            const QUxItemBase* last = m_rows.last();
            // The new row goes one spacing below the last row's layout position.
            target = QPoint(last->layoutPos().x(),
                            last->layoutPos().y() + last->height() + m_scaledSpacing);
        }
    } else if (n > 0) {
        // An inserted row takes the place of the row now at index, and that row and all below it
        // move down one row and spacing and are numbered one higher.
        target = m_rows.at(index)->layoutPos();
        forEachRow(index, n - 1, noEventPump, [&](QUxItemBase* r, int i) {
            shiftRow(r, gap, group, kRowMoveMs);
            r->setIndex(i + 1);
        });
    }
    if (row->m_inList || row->m_list != this)
        return; // put in meanwhile by a slot run from the event pump
    if (!noEventPump)
        index = qMin(index, m_rows.size());

    if (animated) {
        // Slides in from one row width to the left and one row height below its place.
        row->slideIn(QPoint(target.x() - row->width(), target.y() + row->height()), target);
    } else {
        row->m_opacityEffect->setOpacity(1.0);
        row->moveTo(target);
    }
    startGroup(group);

    row->setIndex(index);
    m_rows.insert(index, row);
    row->m_inList = true;
    // The first row adds only its height; each later one adds its height and a spacing.
    m_contentHeight += (m_rows.size() == 1) ? h : gap;
    const int maximum = qMax(m_contentHeight - viewH, 0);
    {
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setRange(0, maximum);
        // A row that ends up last scrolls the list to its end.
        if (index == m_rows.size() - 1) {
            m_scrollBar->setValue(maximum);
            m_scrollValue = maximum;
        }
    }
    // With the pump, rows may have come or gone meanwhile, so the whole list is numbered again.
    if (!noEventPump)
        renumber();
    refit();
}

void QUxListWidget::renumber()
{
    m_staleFrom = INT_MAX;
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setIndex(i);
}

// Rows from m_staleFrom on carry old indexes. They are numbered forward until upTo is reached,
// leaving the rest stale for a later call. Example: m_staleFrom 3 and upTo at 5 numbers rows 3, 4
// and 5 and leaves m_staleFrom at 6.
void QUxListWidget::settleIndexes(const QUxItemBase* upTo) const
{
    while (m_staleFrom < m_rows.size()) {
        const int i = m_staleFrom++;
        QUxItemBase* row = m_rows.at(i);
        row->setIndex(i);
        if (row == upTo)
            return;
    }
    m_staleFrom = INT_MAX;
}

void QUxListWidget::addItems(const QList<QUxItemBase*>& rows)
{
    QList<QUxItemBase*> fresh;
    fresh.reserve(rows.size());
    for (QUxItemBase* row : rows) {
        if (row && row->m_list == this && !row->m_inList) {
            // Marked at once, so that a row listed twice is added once.
            row->m_inList = true;
            fresh.append(row);
        }
    }
    // One row or none goes through insertItem, whose guard refuses rows marked as in the list, so
    // the mark is undone first.
    if (fresh.size() < 2) {
        for (QUxItemBase* row : qAsConst(fresh)) {
            row->m_inList = false;
            insertItem(row, false, -1, true);
        }
        return;
    }

    // Same end state as appending the rows one by one, but every row is
    // placed once instead of the whole list moving for each new row.
    const int viewH = m_content->height();
    const int width = m_content->width();
    const int oldCount = m_rows.size();
    int x = 0;
    int nextTop = 0; // in content coordinates (scroll offset 0)
    if (oldCount > 0) {
        const QUxItemBase* last = m_rows.last();
        x = last->layoutPos().x();
        // m_scrollValue is added back to turn the last row's shown position into a content
        // position.
        nextTop = last->layoutPos().y() + m_scrollValue + last->height() + m_scaledSpacing;
    }
    QVector<int> tops;
    tops.reserve(fresh.size());
    int total = m_contentHeight;
    for (QUxItemBase* row : qAsConst(fresh)) {
        const int h = sc(row->itemHeight());
        row->resize(width, h);
        row->m_opacityEffect->setOpacity(1.0);
        tops.append(nextTop);
        total += m_rows.isEmpty() ? h : h + m_scaledSpacing;
        nextTop += h + m_scaledSpacing;
        row->setIndex(m_rows.size());
        m_rows.append(row);
        row->m_inList = true;
    }
    m_contentHeight = total;
    const int maximum = qMax(total - viewH, 0);
    // The old rows move up to the end of the list, and the new rows are placed against that end.
    // Example: three rows of 40 with spacing 4 and a view of 100 at offset 0; two more rows start
    // at 132 and 176, the maximum becomes 216 − 100 = 116, the old rows move up 116, and the new
    // ones are shown at 16 and 60.
    const int delta = m_scrollValue - maximum;
    if (delta != 0) {
        for (int i = 0; i < oldCount; ++i)
            m_rows.at(i)->moveTo(m_rows.at(i)->layoutPos() + QPoint(0, delta));
    }
    for (int i = 0; i < fresh.size(); ++i)
        fresh.at(i)->moveTo(QPoint(x, tops.at(i) - maximum));
    {
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setRange(0, maximum);
        m_scrollBar->setValue(maximum);
        m_scrollValue = maximum;
    }
    refit();
}

// Removes the row from m_rows without moving the others. When closing, the selection passes to the
// previous row, or else to the next; the row is still in m_rows here, so index − 1 and index + 1
// are its neighbours. Without closing, the row stays alive, only made transparent. The row's index
// must be current, which removeItem makes sure of.
void QUxListWidget::takeOut(QUxItemBase* row, bool closeSelection)
{
    const int index = row->index();
    if (closeSelection) {
        if (m_selection.removeOne(row)) {
            row->m_selected = false;
            emit curItemClosed();
            if (index > 0)
                setCurrentItem(m_rows.at(index - 1), false);
            else if (index + 1 < m_rows.size())
                setCurrentItem(m_rows.at(index + 1), false);
            else
                emit curSelectedItemChanged(-1);
        }
        row->stopMoveAnimation();
        row->hide();
        // The row may be in the middle of emitting the signal that removes
        // it, so it is deleted once control is back in the event loop.
        row->deleteLater();
    } else {
        row->m_opacityEffect->setOpacity(0.0);
    }
    m_rows.remove(index);
    row->m_inList = false;
    if (m_firstVisible == row)
        m_firstVisible = nullptr;
    if (m_lastVisible == row)
        m_lastVisible = nullptr;
}

void QUxListWidget::removeItem(int index, bool closeSelection, int ms, bool noEventPump)
{
    if (index < 0 || index >= m_rows.size())
        return;
    if (ms == -1)
        ms = m_defaultDuration;
    QUxItemBase* row = m_rows.at(index);
    // Indexes may be stale after lazy numbering, and takeOut removes by the row's own index.
    if (row->index() != index)
        row->setIndex(index);
    const int gap = row->height() + m_scaledSpacing;
    const int value = m_scrollValue;
    const int maximum = m_scrollBar->maximum();
    const int viewH = m_content->height();
    // Rows before the removed one move down by `before` and the rows after it move up by `after`;
    // together these always close the row's gap.
    m_contentHeight = (m_rows.size() == 1) ? 0 : m_contentHeight - gap;

    // Rows before the removed one move down by `before`, the rows after it
    // up by `after`, so that the view stays filled.
    int before = 0;
    int after = gap;
    int newValue = 0;
    const bool overflow = m_contentHeight > viewH;
    if (overflow) {
        // Less than a row is hidden below the view, so the rows above come down to fill it.
        // Example: view 400, content 600, value 180, gap 50: the content becomes 550, 20 lies
        // below, so before = 30, after = 20 and the new value is 150, the new maximum.
        if (maximum - value < gap) {
            before = qMin(value, gap - (maximum - value));
            after = maximum - value;
            newValue = qMax(m_contentHeight - viewH, 0);
        } else {
            newValue = value;
        }
    } else {
        if (maximum - value < gap) {
            if (maximum < gap) {
                before = value;
                after = gap - value;
            } else {
                before = gap - (maximum - value);
                after = maximum - value;
            }
        }
        // Once everything fits, the offset returns to 0.
        newValue = 0;
    }
    // Taken out first: the shifts below may run the event loop.
    takeOut(row, closeSelection);
    if (before != 0 && index > 0)
        moveRows(before, 0, qMin(index, m_rows.size()) - 1, noEventPump, ms);
    // A to of −1 runs to the end of the list.
    if (index < m_rows.size())
        moveRows(-after, index, -1, noEventPump, ms);

    {
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setRange(0, qMax(m_contentHeight - viewH, 0));
        m_scrollBar->setValue(newValue);
        m_scrollValue = m_scrollBar->value();
    }
    // With overflow still present the bar keeps its layout; only the switch to no overflow needs
    // refit.
    if (!overflow)
        refit();

    // An emptied list is cleared and reports it, unless a lifted row is still to be dropped back
    // in.
    if (m_rows.isEmpty() && !isRowDragging())
        clear();
}

void QUxListWidget::removeAll()
{
    // Dropped without being reinserted, along with the other rows.
    if (QUxItemBase* lifted = m_drag->draggedRow()) {
        // The lifted row belongs to the list as well.
        m_drag->setDraggedRow(nullptr);
        m_drag->hide();
        lifted->m_dragging = false;
        lifted->hide();
        lifted->deleteLater();
        restoreCursor();
    }
    m_dropLine->hide();
    // Rows are hidden now and deleted in batches by releaseLeavingRows.
    for (QUxItemBase* row : qAsConst(m_rows)) {
        row->m_inList = false;
        row->stopMoveAnimation();
        row->hide();
        m_leaving.append(row);
    }
    releaseLeavingRows();
    m_rows.clear();
    m_contentHeight = 0;
    m_scrollValue = 0;
    {
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setRange(0, 0);
    }
    m_scrollBar->hide();
    m_selection.clear();
    m_firstVisible = nullptr;
    m_lastVisible = nullptr;
    m_previousMaximum = 0;
    m_content->resize(width() - sc(m_margins.left() + m_margins.right()),
                      height() - sc(m_margins.top() + m_margins.bottom()));
    onCleared();
}

// A thousand rows deleted in one turn of the event loop held the window for
// most of a second: they go a few dozen a turn, the first at once.
void QUxListWidget::releaseLeavingRows()
{
    // Each turn deletes up to 32 rows and, while any are left, restarts a zero-interval
    // single-shot timer for the next batch. For example, 1000 rows take 32 turns.
    constexpr int kRowsPerTurn = 32;
    for (int i = 0; i < kRowsPerTurn && !m_leaving.isEmpty(); ++i)
        if (QUxItemBase* row = m_leaving.takeFirst())
            row->deleteLater();
    if (m_leaving.isEmpty())
        return;
    if (!m_leaveTimer) {
        m_leaveTimer = new QTimer(this);
        m_leaveTimer->setSingleShot(true);
        m_leaveTimer->setInterval(0);
        connect(m_leaveTimer, &QTimer::timeout, this, &QUxListWidget::releaseLeavingRows);
    }
    m_leaveTimer->start();
}

// Signals go out only after the list and its scroll state are reset.
void QUxListWidget::clear()
{
    removeAll();
    emit curItemClosed();
    emit emptied();
}

// Does nothing here; removeAll calls it as its last step.
void QUxListWidget::onCleared() {}

void QUxListWidget::forgetRow(QUxItemBase* row)
{
    if (m_destroying)
        return;
    // Rows below move up one index without moving on screen, so the list is numbered again.
    if (row->m_inList) {
        m_rows.removeOne(row);
        row->m_inList = false;
        renumber();
    }
    m_selection.removeOne(row);
    if (m_firstVisible == row)
        m_firstVisible = nullptr;
    if (m_lastVisible == row)
        m_lastVisible = nullptr;
}

// ------------------------------------------------------------- selection

QUxItemBase* QUxListWidget::currentItem() const
{
    // With several rows selected, the first one selected counts as current.
    return m_selection.isEmpty() ? nullptr : m_selection.first();
}

int QUxListWidget::currentIndex() const
{
    QUxItemBase* row = currentItem();
    return row ? row->index() : -1;
}

void QUxListWidget::setCurrentItem(QUxItemBase* row, bool scrollToIt)
{
    // A row already selected is ignored, with no signal.
    if (!row || m_selection.contains(row))
        return;
    // With multiple selection off, the other rows are deselected first.
    if (m_multiSelection == 0) {
        const QList<QUxItemBase*> old = m_selection;
        m_selection.clear();
        for (QUxItemBase* r : old)
            r->setSelected(false);
    }
    m_selection.append(row);
    row->setSelected(true);
    if (scrollToIt) {
        // Adding the row's shown top to the offset brings it to the top of the view, as far as the
        // bar's range allows. Example: value 100 and row top 60 gives 160. The rows then follow
        // the clamped value.
        setValueSilently(m_scrollBar, m_scrollBar->value() + row->layoutPos().y());
        scrollRowsTo(m_scrollBar->value(), true);
    }
    emit curSelectedItemChanged(row->index());
}

void QUxListWidget::selectFirst(bool scrollToIt)
{
    if (!m_rows.isEmpty())
        setCurrentItem(m_rows.first(), scrollToIt);
}

void QUxListWidget::selectLast(bool scrollToIt)
{
    if (!m_rows.isEmpty())
        setCurrentItem(m_rows.last(), scrollToIt);
}

void QUxListWidget::selectItem(int index, bool scrollToIt)
{
    if (QUxItemBase* row = item(index))
        setCurrentItem(row, scrollToIt);
}

// ----------------------------------------------------------------- slots

void QUxListWidget::onItemSlipOut(int iNewItemIndex, bool bUx)
{
    // The row asks to be placed at iNewItemIndex, animated when bUx is set.
    if (auto* row = qobject_cast<QUxItemBase*>(sender()))
        insertItem(row, bUx, iNewItemIndex, true);
}

void QUxListWidget::onItemSlipAway()
{
    auto* row = qobject_cast<QUxItemBase*>(sender());
    if (row && row->m_list == this && row->m_inList)
        removeItem(m_rows.indexOf(row), false, kRowMoveMs, true);
}

void QUxListWidget::onItemSelected()
{
    auto* row = qobject_cast<QUxItemBase*>(sender());
    if (!row || !row->m_inList)
        return;
    // The click is reported before the selection changes.
    emit Itemclicked(row->index());
    setCurrentItem(row, false);
}

void QUxListWidget::onItemNotSelected()
{
    auto* row = qobject_cast<QUxItemBase*>(sender());
    if (row && m_selection.removeOne(row))
        row->setSelected(false);
}

void QUxListWidget::onItemErase()
{
    auto* row = qobject_cast<QUxItemBase*>(sender());
    if (!row || row->m_list != this)
        return;
    if (row->m_inList) {
        removeItem(m_rows.indexOf(row), true, kRowMoveMs, true);
    } else if (row == m_drag->draggedRow()) {
        // Erased while lifted: it will not come back.
        m_drag->setDraggedRow(nullptr);
        m_drag->hide();
        m_dropLine->hide();
        restoreCursor();
        m_selection.removeOne(row);
        row->hide();
        row->deleteLater();
        if (m_rows.isEmpty())
            clear();
    }
}

// Swaps rows upper and upper + 1. The lower row is raised so it passes over the other while they
// cross. The upper row's new top is its old top plus the lower row's scaled height and the
// spacing.
void QUxListWidget::swapRows(int upper)
{
    if (upper < 0 || upper + 1 >= m_rows.size())
        return;
    QUxItemBase* top = m_rows.at(upper);
    QUxItemBase* bottom = m_rows.at(upper + 1);
    bottom->raise();
    auto* group = new QParallelAnimationGroup(this);
    const QPoint topPos = top->layoutPos();
    moveRowTo(bottom, topPos, group, kRowMoveMs);
    moveRowTo(top, QPoint(topPos.x(), topPos.y() + sc(bottom->itemHeight()) + sc(m_spacing)), group,
              kRowMoveMs);
    startGroup(group);
    m_rows[upper] = bottom;
    m_rows[upper + 1] = top;
    bottom->setIndex(upper);
    top->setIndex(upper + 1);
}

void QUxListWidget::onDownOneItemPos(int idex)
{
    if (idex >= 0 && idex + 1 < m_rows.size())
        swapRows(idex);
}

void QUxListWidget::onUpOneItemPos(int idex)
{
    if (idex < m_rows.size() && idex - 1 >= 0)
        swapRows(idex - 1);
}

// The sender is the finished animation group that startGroup connected.
void QUxListWidget::GroupAinimoFinished_slot()
{
    if (QObject* s = sender())
        s->deleteLater();
}

// ------------------------------------------------------------- scrolling

int QUxListWidget::scrollValue() const
{
    return m_scrollBar->value();
}

int QUxListWidget::scrollMaximum() const
{
    return m_scrollBar->maximum();
}

// Moves every row by the change in offset. Example: going from 100 to 140 gives delta −40, so each
// row moves up 40. The early check compares the value before clamping, so a value out of range
// that clamps to the current offset leaves the rows unchanged after the second check.
void QUxListWidget::scrollRowsTo(int value, bool noEventPump)
{
    if (value == m_scrollValue)
        return;
    value = qBound(0, value, m_scrollBar->maximum());
    const int delta = m_scrollValue - value;
    m_scrollValue = value;
    if (delta == 0)
        return;
    forEachRow(0, m_rows.size() - 1, noEventPump,
               [delta](QUxItemBase* row, int) { row->moveTo(row->layoutPos() + QPoint(0, delta)); });
}

// Like scrollRowsTo, but animated over ms (or the default duration) and only for rows
// 0..lastIndex; a lastIndex out of range means every row.
void QUxListWidget::animateRowsTo(int value, bool noEventPump, int ms, int lastIndex)
{
    if (value == m_scrollValue)
        return;
    value = qBound(0, value, m_scrollBar->maximum());
    const int delta = m_scrollValue - value;
    m_scrollValue = value;
    if (ms == -1)
        ms = m_defaultDuration;
    if (lastIndex < 0 || lastIndex >= m_rows.size())
        lastIndex = m_rows.size() - 1;
    if (delta == 0)
        return;
    // A zero-length animation ends where it starts: move at once.
    QParallelAnimationGroup* group = ms > 0 ? new QParallelAnimationGroup(this) : nullptr;
    forEachRow(0, lastIndex, noEventPump,
               [&](QUxItemBase* row, int) { shiftRow(row, delta, group, ms); });
    startGroup(group);
}

// Shifts rows from..to by delta and numbers each one by its position; a to below zero or out of
// range means to the end.
void QUxListWidget::moveRows(int delta, int from, int to, bool noEventPump, int ms)
{
    if (from < 0)
        from = 0;
    if (to < 0 || to >= m_rows.size())
        to = m_rows.size() - 1;
    if (ms == -1)
        ms = m_defaultDuration;
    // A move of zero at the tail with no pump and no index watchers only marks the rows stale from
    // `from`, and settleIndexes numbers them when needed.
    if (delta == 0 && noEventPump && to == m_rows.size() - 1 && QUxItemBase::s_indexWatchers == 0) {
        // Nothing moves: the rows are numbered when their index is read.
        m_staleFrom = qMin(m_staleFrom, from);
        return;
    }
    QParallelAnimationGroup* group =
        (delta != 0 && ms > 0) ? new QParallelAnimationGroup(this) : nullptr;
    forEachRow(from, to, noEventPump, [&](QUxItemBase* row, int i) {
        row->setIndex(i);
        if (delta != 0)
            shiftRow(row, delta, group, ms);
    });
    startGroup(group);
    if (!noEventPump)
        renumber();
}

int QUxListWidget::scrollBy(int delta, bool bounceAtEnd)
{
    // Shared by every list: the wheel's last value and when it came.
    static int s_lastValue = 0;
    static QElapsedTimer s_lastCall;

    const int target = m_scrollBar->value() + delta;
    // The bar clamps the target, and the rows follow that clamped value.
    setValueSilently(m_scrollBar, target);
    if (m_smoothScroll)
        animateRowsTo(target, true, -1, -1);
    else
        scrollRowsTo(target, true);

    const int value = m_scrollBar->value();
    const int maximum = m_scrollBar->maximum();
    // A bounce needs this step and the previous one both to have left the bar at an end, more than
    // 200 ms apart. The content is then pushed twice the step the other way.
    const bool atEnd = value == 0 || value == maximum;
    const bool wasAtEnd = s_lastValue == 0 || s_lastValue == maximum;
    // Wall-clock time: the notches must be apart in real time, whatever
    // the processor did in between.
    if (bounceAtEnd && s_lastCall.isValid() && s_lastCall.elapsed() > 200 && atEnd && wasAtEnd)
        bounce(-2 * delta);
    s_lastCall.start();
    s_lastValue = value;
    return value;
}

// Moves the content widget itself out and back to its margin position; the rows move with it, and
// the filter's Move case tells each row. The offset is clamped to ±300. The outward time is 5/3 ms
// per pixel of travel and the return 5/2 ms, each capped at 200. Example: home y 5 and offset 60
// give a target of 65 and, starting from home, 100 ms out and 150 ms back.
void QUxListWidget::bounce(int offset)
{
    // A running bounce is stopped and dropped first, so two never fight over the content's
    // position.
    if (m_bounceAnimation) {
        m_bounceAnimation->stop();
        delete m_bounceAnimation.data();
    }
    const QPoint home(sc(m_margins.left()), sc(m_margins.top()));
    const QPoint target(home.x(), home.y() + qBound(-300, offset, 300));
    const QPoint current = m_content->pos();
    const int out = qMin(std::abs(std::abs(target.y()) - std::abs(current.y())) * 5 / 3, 200);
    const int back = qMin(std::abs(std::abs(target.y()) - std::abs(home.y())) * 5 / 2, 200);

    auto* sequence = new QSequentialAnimationGroup;
    auto* away = new QPropertyAnimation(m_content, "pos");
    away->setEasingCurve(QEasingCurve::InQuad);
    away->setStartValue(current);
    away->setEndValue(target);
    away->setDuration(out);
    auto* home_ = new QPropertyAnimation(m_content, "pos");
    home_->setEasingCurve(QEasingCurve::OutQuad);
    home_->setStartValue(target);
    home_->setEndValue(home);
    home_->setDuration(back);
    sequence->addAnimation(away);
    sequence->addAnimation(home_);
    m_bounceAnimation = sequence;
    sequence->start(QAbstractAnimation::DeleteWhenStopped);
}

void QUxListWidget::scrollToItem(int index)
{
    QUxItemBase* row = item(index);
    if (!row)
        return;
    // The row's shown top, relative to the view.
    const int y = row->layoutPos().y();
    const int h = sc(row->itemHeight());
    // Lists without a design size use their content height as the view.
    const int view = viewHeight();
    int value = 0;
    int delay = 0;
    // A row above the view is scrolled to the view's top, after 50 ms; a row below it is scrolled
    // so its bottom meets the view's bottom, on the next turn of the event loop. Example: view
    // 400, row top 380, height 40 adds 20 to the value. A row already fully shown leaves the list
    // as it is.
    if (y < 0) {
        value = m_scrollBar->value() + y;
        delay = 50;
    } else if (y + h > view) {
        value = m_scrollBar->value() + y - view + h;
        delay = 0;
    } else {
        return;
    }
    // The bar takes the value at once; the rows follow when the timer fires.
    setValueSilently(m_scrollBar, value);
    QTimer::singleShot(delay, this, [this, value] { scrollRowsTo(value, true); });
}

void QUxListWidget::scrollToTop()
{
    setValueSilently(m_scrollBar, 0);
    scrollRowsTo(0, true);
}

void QUxListWidget::setSmoothScroll(bool smooth)
{
    m_smoothScroll = smooth;
    // Both handlers are disconnected first, so exactly one stays wired whatever the previous state
    // was.
    disconnect(m_scrollBar, &QScrollBar::valueChanged, this, &QUxListWidget::onUxHover);
    disconnect(m_scrollBar, &QScrollBar::valueChanged, this, &QUxListWidget::onHover);
    if (smooth)
        connect(m_scrollBar, &QScrollBar::valueChanged, this, &QUxListWidget::onUxHover);
    else
        connect(m_scrollBar, &QScrollBar::valueChanged, this, &QUxListWidget::onHover);
}

void QUxListWidget::onUxHover(int value)
{
    animateRowsTo(value, true, -1, -1);
}

void QUxListWidget::onHover(int value)
{
    scrollRowsTo(value, true);
}

// Sets the position from outside: the bar is set without its handlers, and the rows animate to the
// value.
void QUxListWidget::onSilerValueChanged(int value)
{
    setValueSilently(m_scrollBar, value);
    animateRowsTo(value, true, -1, -1);
}

// ------------------------------------------------------------- reordering

bool QUxListWidget::isRowDragging() const
{
    return m_drag && m_drag->draggedRow() != nullptr;
}

// Gives the index a dropped row would take. A cursor outside the list's width keeps the lifted
// row's own index, or gives the end when none is lifted. Otherwise it is the first fully shown row
// whose top is at or below the drag picture's top, or one past the last fully shown row.
int QUxListWidget::dropIndexAt(const QPoint& globalPos) const
{
    QUxItemBase* dragged = m_drag->draggedRow();
    const int x = mapFromGlobal(globalPos).x();
    if (x < 0 || x >= width())
        return dragged ? qBound(0, dragged->index(), m_rows.size()) : m_rows.size();

    // Walked from the top rather than from the remembered first visible row,
    // which goes stale once the list is scrolled back to the top.
    const int pictureTop = m_content->mapFromGlobal(m_drag->pos()).y();
    const int bottom = m_content->height();
    int i = 0;
    for (; i < m_rows.size(); ++i) {
        const QUxItemBase* row = m_rows.at(i);
        const int top = row->layoutPos().y();
        if (top + row->height() > bottom)
            break;
        if (top >= pictureTop)
            return i;
    }
    // Below every fully shown row: after the last of them.
    return i;
}

void QUxListWidget::updateDrag(const QPoint& globalPos)
{
    // The picture follows the cursor by the distance it moved since the last call.
    m_drag->move(m_drag->pos() + (globalPos - m_drag->lastCursor()));
    m_drag->setLastCursor(globalPos);
    if (m_rows.isEmpty())
        return;
    const int target = dropIndexAt(globalPos);
    int lineY = 0;
    int lineX = 0;
    // The line is drawn in the spacing above the target row, or just under the last row when the
    // drop goes to the end.
    if (target < m_rows.size()) {
        const QUxItemBase* row = m_rows.at(target);
        lineX = row->layoutPos().x();
        lineY = row->layoutPos().y() - m_scaledSpacing;
    } else {
        const QUxItemBase* row = m_rows.last();
        lineX = row->layoutPos().x();
        lineY = row->layoutPos().y() + row->height();
    }
    m_dropLine->move(sc(10) + lineX, lineY);
    m_dropLine->show();
    m_dropLine->raise();
    m_drag->setTargetIndex(target);
}

void QUxListWidget::finishDrag()
{
    m_drag->hide();
    m_dropLine->hide();
    QUxItemBase* row = m_drag->draggedRow();
    if (row) {
        row->m_opacityEffect->setOpacity(1.0);
        row->m_dragging = false;
        const int n = m_rows.size();
        const int t = m_drag->targetIndex();
        // A target inside 0..n is used. A target of −1 leaves index −1, which insertItem treats as
        // append. Any other value, such as the −2 set by cancelRowDrag, puts the row back at its
        // old index, clamped to the list.
        int index = -1;
        if (t >= 0 && t <= n)
            index = t;
        else if (t != -1)
            index = qBound(0, row->index(), n);
        // Cleared before inserting, so the row no longer counts as lifted when insertItem and its
        // slots run.
        m_drag->setDraggedRow(nullptr);
        insertItem(row, true, index, true);
    }
    restoreCursor();
}

void QUxListWidget::cancelRowDrag()
{
    if (!isRowDragging())
        return;
    m_drag->setTargetIndex(-2);
    finishDrag();
}

bool QUxListWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content) {
        switch (event->type()) {
        case QEvent::MouseMove:
            if (m_drag->isVisible()) {
                auto* me = static_cast<QMouseEvent*>(event);
                // No left button during a move means the release was lost.
                if (!(me->buttons() & Qt::LeftButton) && isRowDragging()) {
                    // The release went elsewhere: put the row back.
                    cancelRowDrag();
                    return true;
                }
                updateDrag(me->globalPos());
                if (m_rows.isEmpty())
                    return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // A release finishes any drag still under way; the drop line is hidden in any case.
            if (m_drag->isVisible() || isRowDragging())
                finishDrag();
            m_dropLine->hide();
            break;
        case QEvent::Resize:
            relayoutItems();
            break;
        case QEvent::Move:
            // The content itself moved, as in a bounce, so each row is told.
            for (QUxItemBase* row : qAsConst(m_rows))
                row->onListScrolled();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --------------------------------------------------------------- events

void QUxListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void QUxListWidget::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    // A notch of 120 scrolls 30 pixels; a turn away from the user gives a positive delta, which
    // scrolls up.
    scrollBy(-(delta / 4), true);
    event->accept();
}

void QUxListWidget::keyPressEvent(QKeyEvent* event)
{
    // Escape ends a drag before any scrolling key is handled.
    if (event->key() == Qt::Key_Escape && isRowDragging()) {
        cancelRowDrag();
        return;
    }
    const int value = m_scrollBar->value();
    int next = value;
    switch (event->key()) {
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = m_scrollBar->maximum();
        break;
    case Qt::Key_Up:
        // Arrows step 10 scaled pixels; Left and Right page like Page Up and Page Down, by the
        // content height.
        next = value - sc(10);
        break;
    case Qt::Key_Down:
        next = value + sc(10);
        break;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        next = value - m_content->height();
        break;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        next = value + m_content->height();
        break;
    default:
        return;
    }
    // Set with signals on, so the wired handler moves the rows; the bar clamps the value to its
    // range.
    m_scrollBar->setValue(next);
}

void QUxListWidget::enterEvent(QEvent* event)
{
    // Brings back the list's own cursor shape when the pointer comes in.
    restoreCursor();
    QWidget::enterEvent(event);
}

void QUxListWidget::resizeEvent(QResizeEvent* event)
{
    const QSize bs = baseSize();
    const bool noDesignSize = bs.width() == 0 && bs.height() == 0;
    // Lays out only without a design size, or when the size is within 2 pixels of the scaled
    // design size. Example: a base of 788×544 at factor 1.5 is 1182×816, so a resize to 1181×816
    // lays out but 1100×816 does not.
    if (noDesignSize
        || (std::abs(width() - sc(bs.width())) < 3 && std::abs(height() - sc(bs.height())) < 3))
        updateLayout();
    applyScrollBarStyle();
    QWidget::resizeEvent(event);
}

void QUxListWidget::showEvent(QShowEvent* event)
{
    // Places the content and the bar by the current overflow before the list is first painted.
    updateLayout();
    QWidget::showEvent(event);
}

void QUxListWidget::focusOutEvent(QFocusEvent* event)
{
    // Focus going to the drag picture itself (window systems that activate
    // it) is part of the drag; any other focus loss ends it.
    if (QApplication::activeWindow() != m_drag)
        cancelRowDrag();
    QWidget::focusOutEvent(event);
}
