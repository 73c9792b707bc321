#include "InkRoom.h"

#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/CUxTpTextIllus.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextLayout>
#include <QVector>
#include <climits>
#include <cmath>

namespace InkRoom {

namespace {

// The minimum size the looks gave before the ink's was laid over it.
const char* const kDesignMinimum = "inkRoomDesignMinimum";
const char* const kSetMinimum = "inkRoomMinimum";

QString shownText(const QWidget* w, bool* mnemonic)
{
    *mnemonic = false;
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        *mnemonic = true;
        return b->text();
    }
    return QString();
}

// What the widget keeps around its text: a button's frame and padding, a
// label's frame and margin.
QSize frame(const QWidget* w)
{
    if (auto* p = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(p);
        opt.text = p->text();
        if (p->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        const QRect contents = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
        return p->size() - contents.size();
    }
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->size() - l->contentsRect().size() + QSize(2 * l->margin() + qMax(0, l->indent()), 2 * l->margin());
    return QSize();
}

// Applies a fit to the widgets it watches whenever one of its events comes.
class Watcher : public QObject
{
public:
    Watcher(void (*fit)(QWidget*), std::initializer_list<QEvent::Type> types)
        : m_fit(fit), m_types(types)
    {
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (m_types.contains(e->type()))
            m_fit(static_cast<QWidget*>(o));
        return false;
    }

private:
    void (*m_fit)(QWidget*);
    QVector<QEvent::Type> m_types;
};

Watcher* watcher()
{
    // A rescale sets the design size anew, and with it the minimum.
    static Watcher w(&InkRoom::update, {QEvent::FontChange, QEvent::StyleChange, QEvent::Polish, QEvent::Show,
                                        QEvent::Resize});
    return &w;
}

// Where the rescale walk puts a design span (the same factor and
// rounding), grown to need about its centre; false when the span holds it.
bool grownSpan(int basePos, int baseSize, int need, int* start, int* size)
{
    const double f = double(UIBaseData::instance()->scale());
    const int design = int(baseSize * f);
    if (baseSize <= 0 || need <= design)
        return false;
    const double centre = std::floor(basePos * f + 0.5) + design / 2.0;
    *size = need;
    *start = int(std::floor(centre - need / 2.0 + 0.5));
    return true;
}

const char* const kPanelGrows = "inkRoomPanelGrows";

void fitPanel(QWidget* panel)
{
    const QVariant pos = panel->property("basePos");
    if (!panel->layout() || !pos.isValid())
        return;
    const Qt::Orientations grows = Qt::Orientations(panel->property(kPanelGrows).toInt());
    const QSize base = panel->baseSize();
    const QSize need = panel->layout()->minimumSize();
    const QPoint at = pos.toPoint();
    QRect want = panel->geometry();
    int start = 0;
    int size = 0;
    bool grown = false;
    if ((grows & Qt::Horizontal) && grownSpan(at.x(), base.width(), need.width(), &start, &size)) {
        want.setX(start);
        want.setWidth(size);
        grown = true;
    }
    if ((grows & Qt::Vertical) && grownSpan(at.y(), base.height(), need.height(), &start, &size)) {
        want.setY(start);
        want.setHeight(size);
        grown = true;
    }
    if (grown && panel->geometry() != want)
        panel->setGeometry(want);
}

}   // namespace

qreal underlineBottom(const QTextLayout& layout)
{
    qreal bottom = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const qreal offset = face.underlinePosition();
        qreal at = std::ceil(offset) + 0.5;
        if (offset <= face.descent())
            at = qMin(at, face.descent() - 0.5);
        bottom = qMax(bottom, at + face.lineThickness() / 2);
    }
    return bottom;
}

QSize neededSize(const QWidget* w)
{
    bool mnemonic = false;
    QString text = shownText(w, &mnemonic);
    if (mnemonic)
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (text.trimmed().isEmpty())
        return QSize();
    // Advances are fractional where glyphs are not hinted to whole pixels:
    // rounded down, the centred text would start inside the first column.
    const QFontMetricsF fm(w->font());
    qreal widest = 0;
    qreal tallest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString core = line.trimmed();
        if (core.isEmpty())
            continue;
        // A line is centred by its whole advance, spaces padding it out
        // included; its ink is that of what lies between them, reaching
        // past its advance where a glyph does.
        const qreal advance = fm.horizontalAdvance(line);
        const qreal lead = fm.horizontalAdvance(line.left(line.indexOf(core)));
        const QRectF ink = fm.boundingRect(core);
        const qreal left = lead + qMin(qreal(0), ink.left());
        const qreal right = lead + qMax(fm.horizontalAdvance(core), ink.right());
        widest = qMax(widest, 2 * qMax(advance / 2 - left, right - advance / 2));
        // Up and down the line is centred by its height and stands on the
        // baseline of its tallest face (a CJK fallback's is taller and
        // lower); its glyphs' ink may reach past it, and an underline
        // below its descent.
        QTextLayout layout(line, w->font());
        layout.beginLayout();
        const QTextLine laid = layout.createLine();
        layout.endLayout();
        const qreal height = laid.height();
        const qreal baseline = laid.ascent();
        const QRectF glyphs = fm.tightBoundingRect(core);
        qreal bottom = qMax(baseline + glyphs.bottom(), height);
        if (w->font().underline())
            bottom = qMax(bottom, baseline + underlineBottom(layout));
        const qreal top = qMin(baseline + glyphs.top(), qreal(0));
        tallest = qMax(tallest, 2 * qMax(height / 2 - top, bottom - height / 2));
    }
    return QSize(int(std::ceil(widest)) + 2, int(std::ceil(tallest)) + 2) + frame(w);
}

namespace {

// Kept by its lines, with the margins the form gave before the ink's.
const char* const kLinesDesignMargins = "inkRoomLinesMargins";

QString plainText(const QLabel* l)
{
    const bool rich = l->textFormat() == Qt::RichText
                      || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (!rich)
        return l->text();
    QTextDocument doc;
    doc.setHtml(l->text());
    return doc.toPlainText();
}

int beyond(qreal v)
{
    return v > 0 ? int(std::ceil(v)) : 0;
}

// How far the label's glyphs reach past its line boxes, and a free pixel:
// any word may start or end a wrapped line, and any line be the first or
// the last.
QMargins lineMargins(const QLabel* l)
{
    const QFontMetricsF fm(l->font());
    qreal above = 0;
    qreal below = 0;
    qreal left = 0;
    qreal right = 0;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList words = plainText(l).split(space, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QMargins();
    for (const QString& word : words) {
        const QRectF ink = fm.boundingRect(word);
        above = qMax(above, -ink.top() - fm.ascent());
        below = qMax(below, ink.bottom() - fm.descent());
        left = qMax(left, -ink.left());
        right = qMax(right, ink.right() - fm.horizontalAdvance(word));
    }
    return QMargins(beyond(left) + 1, beyond(above) + 1, beyond(right) + 1, beyond(below) + 1);
}

void updateLines(QLabel* l)
{
    const QVariantList m = l->property(kLinesDesignMargins).toList();
    const QMargins margins =
        QMargins(m.value(0).toInt(), m.value(1).toInt(), m.value(2).toInt(), m.value(3).toInt()) + lineMargins(l);
    if (l->contentsMargins() != margins)
        l->setContentsMargins(margins);
}

}   // namespace

void keepLines(QLabel* l)
{
    if (!l)
        return;
    if (!l->property(kLinesDesignMargins).isValid()) {
        const QMargins m = l->contentsMargins();
        l->setProperty(kLinesDesignMargins, QVariantList{m.left(), m.top(), m.right(), m.bottom()});
    }
    keep(l);
}

void update(QWidget* w)
{
    if (!w)
        return;
    QSize need;
    if (w->property(kLinesDesignMargins).isValid()) {
        auto* l = static_cast<QLabel*>(w);
        updateLines(l);
        // Its margins hold its ink up and down, and a wrapped label's
        // height follows its width; one line needs the width of its ink.
        if (l->wordWrap())
            return;
        need.setWidth(neededSize(w).width());
    } else {
        need = neededSize(w);
    }
    // A minimum set since the last update is the looks' own (a rescaled
    // design width): the ink's is laid over that one.
    const QVariant set = w->property(kSetMinimum);
    if (!set.isValid() || set.toSize() != w->minimumSize())
        w->setProperty(kDesignMinimum, w->minimumSize());
    // Where a base size gives it, the design minimum is that size at the
    // interface factor, as the rescale walk sets it: a walk that sets the
    // very minimum last laid over it cannot be told apart from no walk.
    QSize design = w->property(kDesignMinimum).toSize();
    const QSize base = w->baseSize();
    const double f = double(UIBaseData::instance()->scale());
    if (base.width() > 0)
        design.setWidth(int(base.width() * f));
    if (base.height() > 0)
        design.setHeight(int(base.height() * f));
    const QSize minimum = design.expandedTo(need);
    w->setProperty(kSetMinimum, minimum);
    if (w->minimumSize() != minimum)
        w->setMinimumSize(minimum);
}

QString elidedToFit(const QFontMetrics& fm, const QString& text, int width, Qt::TextElideMode mode)
{
    if (CUxTpTextIllus::paintedWidth(fm, text) < width)
        return text;
    // Elided by advance, the text with its ellipsis can paint wider than
    // the room asked for: narrowed until its ink and a free column fit.
    for (int w = width - 1;; --w) {
        const QString shown = fm.elidedText(text, mode, qMax(w, 0));
        if (w <= 0 || CUxTpTextIllus::paintedWidth(fm, shown) < width)
            return shown;
    }
}

QString elidedToFit(const QLabel* label, const QString& text, int width)
{
    return elidedToFit(label->fontMetrics(), text, width);
}

namespace {

const char* const kElidedText = "inkRoomElidedText";
const char* const kElidedWidth = "inkRoomElidedWidth";

void fitElided(QWidget* w)
{
    auto* l = static_cast<QLabel*>(w);
    const QVariant text = l->property(kElidedText);
    if (!text.isValid())
        return;
    int room = l->contentsRect().width() - 2 * l->margin() - qMax(0, l->indent());
    const int design = l->property(kElidedWidth).toInt();
    if (design > 0)
        room = qMin(room, UIBaseData::scaled(float(design)));
    const QString shown = elidedToFit(l, text.toString(), room);
    if (l->text() != shown)
        l->setText(shown);
}

}   // namespace

void keepElided(QLabel* label, const QString& text, int designWidth)
{
    if (!label)
        return;
    static Watcher watcher(&fitElided, {QEvent::FontChange, QEvent::Resize});
    label->setProperty(kElidedText, text);
    label->setProperty(kElidedWidth, designWidth);
    label->installEventFilter(&watcher);
    fitElided(label);
}

void keepPanel(QWidget* panel, Qt::Orientations grows)
{
    if (!panel)
        return;
    panel->setProperty(kPanelGrows, int(grows));
    // A rescale sets the design size and place anew.
    static Watcher watcher(&fitPanel, {QEvent::LayoutRequest, QEvent::Show, QEvent::Resize, QEvent::Move});
    panel->installEventFilter(&watcher);
    fitPanel(panel);
}

namespace {

class Column : public QObject
{
public:
    Column(const QList<QList<QWidget*>>& rows, QObject* parent)
        : QObject(parent)
    {
        for (const QList<QWidget*>& row : rows) {
            QList<QPointer<QWidget>> kept;
            for (QWidget* w : row) {
                kept << w;
                w->installEventFilter(this);
            }
            m_rows << kept;
        }
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::LayoutRequest:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize:
        case QEvent::Move:
            fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static int needed(const QWidget* w)
    {
        return qMax(w->minimumHeight(), w->layout() ? w->layout()->minimumSize().height() : 0);
    }
    void fit()
    {
        // Moving a row reports its move again.
        if (m_fitting)
            return;
        m_fitting = true;
        const double f = double(UIBaseData::instance()->scale());
        int shift = 0;
        for (const QList<QPointer<QWidget>>& row : qAsConst(m_rows)) {
            int top = INT_MAX;
            int design = 0;
            int need = 0;
            QList<QWidget*> shown;
            for (QWidget* w : row) {
                const QVariant pos = w ? w->property("basePos") : QVariant();
                if (!w || w->isHidden() || !pos.isValid())
                    continue;
                shown << w;
                // Where the rescale walk puts them: the same factor and rounding.
                top = qMin(top, int(std::floor(pos.toPoint().y() * f + 0.5)));
                design = qMax(design, int(w->baseSize().height() * f));
                need = qMax(need, needed(w));
            }
            if (shown.isEmpty())
                continue;
            const int height = qMax(design, need);
            for (QWidget* w : qAsConst(shown)) {
                const QRect want(w->x(), top + shift, w->width(), height);
                if (w->geometry() != want)
                    w->setGeometry(want);
            }
            shift += height - design;
        }
        m_fitting = false;
    }

    QList<QList<QPointer<QWidget>>> m_rows;
    bool m_fitting = false;
};

}   // namespace

void keepColumn(const QList<QList<QWidget*>>& rows)
{
    if (rows.isEmpty() || rows.first().isEmpty())
        return;
    // Goes with the rows' parent.
    new Column(rows, rows.first().first()->parentWidget());
}

void keep(QWidget* w)
{
    if (!w)
        return;
    w->installEventFilter(watcher());
    update(w);
}

}   // namespace InkRoom
