#include "TextFit.h"

#include "gui/common/CUxTpTextIllus.h"
#include "gui/common/InkRoom.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QVector>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace TextFit {

namespace {

// A text's line may reach this far beyond its rectangle unseen: its height
// includes leading above and below the glyphs. Its ink may not: that is
// checked on the glyphs' own bounds and on the painted pixels.
const int kSlackY = 3;
// A painted pixel differs this much from the same pixel without the text
// before it counts as the text's ink (anti-aliasing fades out below it).
const int kInkStep = 40;
// At the edge a text is aligned against, a glyph may overhang its advance
// by this much (the foot of an "A"): its anti-aliased edge, not a cut.
const int kAnchorSlack = 1;

struct Placed
{
    QWidget* widget = nullptr;
    QString text;
    QRect textRect;   // the text's bounds as painted, in the widget's coordinates
    QRect room;       // where the widget lets its text go
    // How far the bounds may reach beyond the room up and down: only a
    // document's line boxes, not glyph bounds, have empty leading.
    int slackY = 0;
    // The edges the text is aligned against: it starts there by design.
    Qt::Alignment align = Qt::AlignCenter;
    // What the looks keep free between the text and the room's edges.
    QMargins margins;
    // A single plain line's box (its baseline at its top plus ascent);
    // empty for other texts.
    QRect line;
    int ascent = 0;
};

// The first line's box as the painter lays it, and its ascent.
struct LineBox
{
    QRect rect;
    int ascent = 0;
};

QString plain(const QString& text)
{
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return t;
}

bool isRich(const QString& text, Qt::TextFormat format)
{
    return format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

// How many pixel rows below the baseline the underlines of a laid-out line
// reach, as the program places them.
int underlineRows(const QTextLayout& layout)
{
    return int(std::ceil(InkRoom::underlineBottom(layout)));
}

// The bounds of a plain text drawn with flags in room, as its glyphs
// cover it: across, the lines' advances and any glyph reaching past them;
// up and down, the glyphs themselves (an umlaut's dots over a capital).
QRect plainBounds(const QFont& font, const QString& text, int flags, const QRect& room, LineBox* first = nullptr)
{
    const QFontMetrics fm(font);
    const bool mnemonic = flags & Qt::TextShowMnemonic;
    const QRect laid = fm.boundingRect(room, flags, text);
    QRect bounds;
    qreal y = laid.top();
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString shown = mnemonic ? plain(line) : line;
        const QString core = shown.trimmed();
        // A line stands on the baseline of the tallest face it uses, as
        // the painter lays it: a CJK fallback face's ascent lowers it.
        QTextLayout layout(shown, font);
        layout.beginLayout();
        const QTextLine laidLine = layout.createLine();
        layout.endLayout();
        const int lineTop = qRound(y);
        const int lineHeight = qRound(laidLine.height());
        const int baseline = qRound(y + laidLine.ascent());
        if (!core.isEmpty()) {
            // Spaces that pad a text out show nothing: the text's bounds
            // are those of what lies between them.
            const int lead = fm.horizontalAdvance(shown.left(shown.indexOf(core)));
            const QRect lineBox =
                QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(flags) & Qt::AlignHorizontal_Mask,
                                    QSize(fm.horizontalAdvance(shown), lineHeight),
                                    QRect(laid.left(), lineTop, laid.width(), lineHeight));
            const QRect coreBox(lineBox.left() + lead, lineBox.top(), fm.horizontalAdvance(core), lineBox.height());
            if (first && first->rect.isNull()) {
                first->rect = coreBox;
                first->ascent = baseline - lineTop;
            }
            // Up and down, the glyphs' own ink: the box a face declares
            // (a CJK face's is tall) is leading, not ink.
            const QRect across = fm.boundingRect(core);
            const QRect tight = fm.tightBoundingRect(core);
            QRect ink = QRect(across.left(), tight.top(), across.width(), tight.height()).translated(coreBox.left(), baseline);
            // An underline is part of what the text shows, below its glyphs:
            // each face paints its own, a fallback's lower than the font's.
            if (font.underline())
                ink.setBottom(qMax(ink.bottom(), baseline + underlineRows(layout) - 1));
            const int left = qMin(coreBox.left(), ink.left());
            const int right = qMax(coreBox.right(), ink.right());
            bounds |= QRect(left, ink.top(), right - left + 1, ink.height());
        }
        y += laidLine.height() + fm.leading();
    }
    return bounds;
}

void setLine(Placed& out, const LineBox& first)
{
    out.line = first.rect;
    out.ascent = first.ascent;
}

bool placeLabel(QLabel* l, Placed& out)
{
    if (l->text().trimmed().isEmpty() || !l->pixmap(Qt::ReturnByValue).isNull() || l->movie())
        return false;
    QRect cr = l->contentsRect();
    const int m = l->margin();
    cr.adjust(m, m, -m, -m);
    const bool rich = isRich(l->text(), l->textFormat());
    const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    QRect bounds;
    out.slackY = kSlackY;
    if (l->wordWrap()) {
        const QSize size(cr.width(), l->heightForWidth(l->width()) - (l->height() - cr.height()));
        bounds = QStyle::alignedRect(l->layoutDirection(), align, size, cr);
    } else if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(l->text());
        const QSize size(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
        bounds = QStyle::alignedRect(l->layoutDirection(), align, size, cr);
    } else {
        LineBox first;
        bounds = plainBounds(l->font(), l->text(), int(align), cr, &first);
        out.slackY = 0;
        if (!l->text().contains(QLatin1Char('\n')))
            setLine(out, first);
    }
    out.widget = l;
    out.text = l->text();
    // Its contents margins keep room its glyphs may reach into.
    out.room = cr.marginsAdded(l->contentsMargins());
    out.textRect = bounds;
    out.align = align;
    return true;
}

bool placeButton(QAbstractButton* b, Placed& out)
{
    if (b->text().trimmed().isEmpty())
        return false;
    QRect room = b->rect();
    Qt::Alignment align = Qt::AlignCenter;
    int iconWidth = 0;
    if (!b->icon().isNull())
        iconWidth = b->iconSize().width() + 4;
    if (auto* p = qobject_cast<QPushButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(p);
        opt.text = p->text();
        opt.icon = p->icon();
        opt.iconSize = p->iconSize();
        if (p->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        room = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
        // Its looks may set the text against one side.
        static const QRegularExpression side(QStringLiteral("text-align\\s*:\\s*(left|right)"));
        const QRegularExpressionMatch m = side.match(p->styleSheet());
        if (m.hasMatch())
            align = (m.captured(1) == QLatin1String("left") ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    } else if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        room = b->style()->subElementRect(qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents
                                                                      : QStyle::SE_RadioButtonContents,
                                          &opt, b);
        align = Qt::AlignLeft | Qt::AlignVCenter;
        iconWidth = 0;
    }
    const QRect textRoom = room.adjusted(iconWidth, 0, 0, 0);
    out.widget = b;
    out.text = b->text();
    out.room = room;
    LineBox first;
    out.textRect = plainBounds(b->font(), b->text(), int(align) | Qt::TextShowMnemonic, textRoom, &first);
    out.align = align;
    if (!b->text().contains(QLatin1Char('\n')))
        setLine(out, first);
    return true;
}

// A button that paints its own text where its images leave room.
bool placeSliced(CUxTpTextIllus* b, Placed& out)
{
    if (b->text().trimmed().isEmpty())
        return false;
    const QRect drawn = b->textRect();
    if (drawn.isEmpty())
        return false;
    out.widget = b;
    out.text = b->text();
    out.room = b->textRoom(&out.margins);
    out.align = b->textAlignment();
    LineBox first;
    out.textRect = plainBounds(b->paintedFont(), b->paintedText(), int(out.align), drawn, &first);
    if (!b->paintedText().contains(QLatin1Char('\n')))
        setLine(out, first);
    return true;
}

bool place(QWidget* w, Placed& out)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return placeLabel(l, out);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return placeButton(b, out);
    if (auto* s = qobject_cast<CUxTpTextIllus*>(w))
        return placeSliced(s, out);
    return false;
}

QImage grabbed(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The widget painted as shown and again with its text hidden, in the same
// place and size: what differs is the text's ink.
bool grabWithAndWithoutText(QWidget* w, QImage& with, QImage& without)
{
    with = grabbed(w);
    if (auto* l = qobject_cast<QLabel*>(w)) {
        const QString text = l->text();
        l->setText(QString());
        without = grabbed(l);
        l->setText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QString text = b->text();
        b->setText(QString());
        without = grabbed(b);
        b->setText(text);
    } else if (auto* s = qobject_cast<CUxTpTextIllus*>(w)) {
        // Its size follows its text: only the colour goes.
        QColor colors[4];
        for (int i = 0; i < 4; ++i)
            colors[i] = s->textColor(i);
        s->setTextColors(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent);
        without = grabbed(s);
        s->setTextColors(colors[0], colors[1], colors[2], colors[3]);
    } else {
        return false;
    }
    return with.size() == without.size();
}

// Which edges of room the text's painted ink touches or crosses; empty
// when it stays inside.
QString inkAtEdges(QWidget* w, const QRect& room, Qt::Alignment anchored)
{
    QImage with;
    QImage without;
    if (!grabWithAndWithoutText(w, with, without))
        return QString();
    bool left = false, right = false, top = false, bottom = false;
    for (int y = 0; y < with.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = 0; x < with.width(); ++x) {
            if (a[x] == b[x])
                continue;
            const int step = qMax(qMax(qAbs(qRed(a[x]) - qRed(b[x])), qAbs(qGreen(a[x]) - qGreen(b[x]))),
                                  qMax(qAbs(qBlue(a[x]) - qBlue(b[x])), qAbs(qAlpha(a[x]) - qAlpha(b[x]))));
            if (step <= kInkStep)
                continue;
            left = left || x <= room.left();
            right = right || x >= room.right();
            top = top || y <= room.top();
            bottom = bottom || y >= room.bottom();
        }
    }
    // A glyph standing on the edge its text is aligned against is whole
    // when its bounds are inside (checked before).
    QStringList edges;
    if (left && !(anchored & Qt::AlignLeft))
        edges << QStringLiteral("left");
    if (right && !(anchored & Qt::AlignRight))
        edges << QStringLiteral("right");
    if (top && !(anchored & Qt::AlignTop))
        edges << QStringLiteral("top");
    if (bottom && !(anchored & Qt::AlignBottom))
        edges << QStringLiteral("bottom");
    // TW_TEXTFIT_DUMP=<folder> keeps both pictures of each finding.
    const QString dump = qEnvironmentVariable("TW_TEXTFIT_DUMP");
    if (!edges.isEmpty() && !dump.isEmpty()) {
        static int n = 0;
        const QString name = QStringLiteral("%1/%2-%3").arg(dump, w->objectName()).arg(++n);
        with.save(name + QStringLiteral("-with.png"));
        without.save(name + QStringLiteral("-without.png"));
    }
    return edges.join(QLatin1Char(' '));
}

// Whether the widget's looks draw a shape around its text (a push button's
// face, a self-drawn button's images): its parents must not cut it either.
bool drawsFace(QWidget* w)
{
    if (qobject_cast<CUxTpTextIllus*>(w))
        return true;
    auto* p = qobject_cast<QPushButton*>(w);
    if (!p || p->isFlat())
        return false;
    static const QRegularExpression noBorder(QStringLiteral("border\\s*:\\s*none"));
    static const QRegularExpression face(QStringLiteral("border-image|background|border-width|border\\s*:\\s*[1-9]"));
    const QString sheet = p->styleSheet();
    return !sheet.contains(noBorder) || sheet.contains(face);
}

// Where the pixels of with differ from without by at least half the
// largest difference: the glyphs a text covers at least half.
QVector<bool> inkMask(const QImage& with, const QImage& without)
{
    const int n = with.width() * with.height();
    QVector<int> step(n, 0);
    int largest = 0;
    for (int y = 0; y < with.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = 0; x < with.width(); ++x) {
            const int s = qMax(qMax(qAbs(qRed(a[x]) - qRed(b[x])), qAbs(qGreen(a[x]) - qGreen(b[x]))),
                               qMax(qAbs(qBlue(a[x]) - qBlue(b[x])), qAbs(qAlpha(a[x]) - qAlpha(b[x]))));
            step[y * with.width() + x] = s;
            largest = qMax(largest, s);
        }
    }
    QVector<bool> mask(n, false);
    for (int i = 0; i < n; ++i)
        mask[i] = largest > kInkStep && 2 * step[i] >= largest;
    return mask;
}

// A self-drawn button reports the font and place of its text, and sizes
// itself by them: the glyphs it paints must be the ones that font draws
// there. Another face (a weight the painter took from the widget's own
// font) shows as other ink, even where it is cut to the reported box.
QString otherFacePainted(CUxTpTextIllus* s)
{
    QImage with;
    QImage without;
    if (s->paintedText().trimmed().isEmpty() || !grabWithAndWithoutText(s, with, without))
        return QString();
    // Drawn as the button draws its own, in its pen over its own face: the
    // raster engine blends a glyph's edge onto an opaque face with gamma and
    // onto a transparent image without, so only the face may differ.
    QImage reported = without;
    QPainter painter(&reported);
    painter.setFont(s->paintedFont());
    painter.setPen(s->textColor(s->state()));
    painter.drawText(s->textRect(), Qt::AlignLeft | Qt::AlignVCenter, s->paintedText());
    painter.end();
    const QVector<bool> painted = inkMask(with, without);
    const QVector<bool> expected = inkMask(reported, without);
    int differ = 0;
    int either = 0;
    for (int i = 0; i < painted.size(); ++i) {
        differ += painted[i] != expected[i];
        either += painted[i] || expected[i];
    }
    // The same engine, pen and face draw both: the button's own font differs
    // in no pixel, Noto Sans CJK's bold from its regular in a fifth of them.
    if (either == 0 || differ * 20 < either)
        return QString();
    return QStringLiteral("%1 of %2 glyph pixels differ from the text drawn in its reported font %3")
        .arg(differ)
        .arg(either)
        .arg(s->paintedFont().toString());
}

bool shown(QWidget* w, QWidget* top)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isHidden())
            return false;
        // A parent with no room shows nothing of its children.
        if (p != w && (p->width() <= 0 || p->height() <= 0))
            return false;
        if (p == top)
            return true;
    }
    return false;
}

// The part of w's rectangle that its parents up to top let through, in
// top's coordinates. Scrolled contents are clipped on purpose: the walk
// stops at a scrolling view.
QRect visiblePart(QWidget* w, QWidget* top, bool* scrolled)
{
    QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    *scrolled = false;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()))
            if (area->viewport() == p) {
                *scrolled = true;
                break;
            }
        if (p->inherits("QUxListWidget")) {
            *scrolled = true;
            break;
        }
        r &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
        if (p == top)
            break;
    }
    return r;
}

// A justified label widens each wrapped line by its spaces, which reads
// well where lines break between words. A line of a language that does not
// separate its words (Chinese, Japanese) or breaks inside them (Korean)
// ends inside a word and stretches its few spaces into gaps. Empty when no
// such line's space is stretched.
QString stretchedSpace(const QLabel* l)
{
    if (!l->wordWrap() || !(l->alignment() & Qt::AlignJustify) || isRich(l->text(), l->textFormat()))
        return QString();
    const int width = l->contentsRect().width() - 2 * l->margin();
    const QString text = l->text();
    QTextLayout layout(text, l->font());
    QTextOption option(Qt::AlignJustify);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << line;
    }
    layout.endLayout();
    const qreal space = QFontMetricsF(l->font()).horizontalAdvance(QLatin1Char(' '));
    // The last line is not justified.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QTextLine& line = lines.at(i);
        const int next = lines.at(i + 1).textStart();
        if (!text.at(next - 1).isLetter() || !text.at(next).isLetter())
            continue;
        for (int c = line.textStart(); c < next - 1; ++c) {
            if (text.at(c) != QLatin1Char(' '))
                continue;
            const qreal gap = line.cursorToX(c + 1) - line.cursorToX(c);
            if (gap > space + 1)
                return QStringLiteral("justified, line %1 breaks inside a word (\"%2|%3\") and stretches a space to %4 px (a space is %5 px)")
                    .arg(i + 1)
                    .arg(text.at(next - 1))
                    .arg(text.at(next))
                    .arg(qRound(gap))
                    .arg(qRound(space));
        }
    }
    return QString();
}

// A widget that paints a shape of its own: a button's face, or a styled
// panel, rule or picture; what it covers does not show.
bool paintsFace(QWidget* w)
{
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<CUxTpTextIllus*>(w))
        return drawsFace(w);
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractScrollArea*>(w))
        return false;
    static const QRegularExpression face(
        QStringLiteral("border-image|background|border-(top|bottom|left|right)\\s*:\\s*[1-9]|border\\s*:\\s*[1-9]"));
    return w->styleSheet().contains(face);
}

// Whether a is painted after b: of the two children of their nearest
// common parent that hold them, a's comes later.
bool paintedAfter(const QWidget* a, const QWidget* b)
{
    for (const QWidget* ca = a; ca; ca = ca->parentWidget()) {
        const QWidget* parent = ca->parentWidget();
        if (!parent)
            return false;
        for (const QWidget* cb = b; cb; cb = cb->parentWidget())
            if (cb->parentWidget() == parent)
                return parent->children().indexOf(const_cast<QWidget*>(ca))
                       > parent->children().indexOf(const_cast<QWidget*>(cb));
    }
    return false;
}

bool related(const QWidget* a, const QWidget* b)
{
    return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

QList<Finding> clippedTexts(QWidget* top)
{
    QList<Finding> findings;
    if (!top)
        return findings;
    QList<QWidget*> widgets{top};
    widgets += top->findChildren<QWidget*>();
    struct Drawn
    {
        QWidget* widget;
        QRect rect;   // in top's coordinates
        QString text;
    };
    QList<Drawn> drawn;
    struct Face
    {
        QWidget* widget;
        QRect rect;   // the part its parents show, in top's coordinates
    };
    QList<Face> faces;
    for (QWidget* w : qAsConst(widgets)) {
        if (!shown(w, top) || w->window() != top->window())
            continue;
        if (w != top && paintsFace(w)) {
            bool scrolled = false;
            const QRect visible = visiblePart(w, top, &scrolled);
            if (!scrolled && !visible.isEmpty())
                faces.append({w, visible});
        }
        Placed p;
        if (!place(w, p))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const QString stretched = stretchedSpace(l);
            if (!stretched.isEmpty()) {
                findings.append({w, p.text, stretched});
                continue;
            }
        }
        // Nothing is painted outside the widget, whatever room its looks
        // leave the text there.
        p.room &= w->rect();
        QRect room = p.room.adjusted(0, -p.slackY, 0, p.slackY);
        room.adjust(p.align & Qt::AlignLeft ? -kAnchorSlack : 0, p.align & Qt::AlignTop ? -kAnchorSlack : 0,
                    p.align & Qt::AlignRight ? kAnchorSlack : 0, p.align & Qt::AlignBottom ? kAnchorSlack : 0);
        if (!room.contains(p.textRect.marginsAdded(p.margins))) {
            findings.append({w, p.text, QStringLiteral("text %1 needs %2 x %3, has %4 at %5")
                                            .arg(rectText(p.textRect))
                                            .arg(p.textRect.width()).arg(p.textRect.height())
                                            .arg(rectText(p.room), rectText(w->rect()))});
            continue;
        }
        const QString edges = inkAtEdges(w, p.room, p.align);
        if (!edges.isEmpty()) {
            findings.append({w, p.text, QStringLiteral("ink on the %1 edge of %2").arg(edges, rectText(p.room))});
            continue;
        }
        if (auto* s = qobject_cast<CUxTpTextIllus*>(w)) {
            const QString other = otherFacePainted(s);
            if (!other.isEmpty()) {
                findings.append({w, p.text, other});
                continue;
            }
        }
        bool scrolled = false;
        const QRect visible = visiblePart(w, top, &scrolled);
        const QRect inTop = p.textRect.translated(w->mapTo(top, QPoint(0, 0))) & QRect(w->mapTo(top, QPoint(0, 0)), w->size());
        // Wholly outside its parents: parked out of sight on purpose.
        if (!scrolled && !visible.intersects(inTop))
            continue;
        if (!scrolled && !visible.adjusted(0, -p.slackY, 0, p.slackY).contains(inTop)) {
            findings.append({w, p.text, QStringLiteral("text at %1 in the window, its parents show %2")
                                            .arg(rectText(inTop), rectText(visible))});
            continue;
        }
        const QRect face(w->mapTo(top, QPoint(0, 0)), w->size());
        if (!scrolled && drawsFace(w) && !visible.contains(face)) {
            findings.append({w, p.text, QStringLiteral("its face at %1 in the window, its parents show %2")
                                            .arg(rectText(face), rectText(visible))});
            continue;
        }
        if (!scrolled)
            drawn.append({w, inTop, p.text});
    }
    // Two texts over each other, neither inside the other's widget.
    for (int i = 0; i < drawn.size(); ++i)
        for (int j = i + 1; j < drawn.size(); ++j) {
            const Drawn& a = drawn.at(i);
            const Drawn& b = drawn.at(j);
            if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget))
                continue;
            const QRect both = a.rect & b.rect;
            // Neighbours' line boxes may share a pixel or a little leading.
            if (both.width() > 1 && both.height() > kSlackY)
                findings.append({a.widget, a.text, QStringLiteral("drawn over \"%1\" at %2")
                                                       .arg(b.text, rectText(both))});
        }
    // A face painted over a text hides its ink.
    for (const Face& f : qAsConst(faces))
        for (const Drawn& d : qAsConst(drawn)) {
            const QRect both = f.rect & d.rect;
            if (!related(f.widget, d.widget) && paintedAfter(f.widget, d.widget) && both.width() > 1 && both.height() > 1)
                findings.append({d.widget, d.text, QStringLiteral("covered at %1 by %2")
                                                       .arg(rectText(both), pathOf(f.widget, top))});
        }
    for (Finding& f : findings)
        f.problem = pathOf(f.widget, top) + QStringLiteral(": ") + f.problem;
    return findings;
}

QList<Finding> offBaseline(QWidget* top, const QList<QWidget*>& row)
{
    QList<Finding> findings;
    QString firstText;
    int firstBaseline = 0;
    for (QWidget* w : row) {
        Placed p;
        if (!w || !shown(w, top) || !place(w, p) || p.line.isEmpty())
            continue;
        const int baseline = w->mapTo(top, QPoint(0, 0)).y() + p.line.top() + p.ascent;
        if (firstText.isNull()) {
            firstText = p.text;
            firstBaseline = baseline;
        } else if (qAbs(baseline - firstBaseline) > 1) {
            findings.append({w, p.text, pathOf(w, top) + QStringLiteral(": its baseline %1 px %2 that of \"%3\" in its row")
                                                        .arg(qAbs(baseline - firstBaseline))
                                                        .arg(baseline > firstBaseline ? QStringLiteral("below") : QStringLiteral("above"))
                                                        .arg(firstText)});
        }
    }
    return findings;
}

QList<Finding> outsideWindow(QWidget* top)
{
    QList<Finding> findings;
    if (!top)
        return findings;
    const QRect window = top->rect();
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!shown(w, top) || w->window() != top->window())
            continue;
        bool scrolled = false;
        const QRect visible = visiblePart(w, top, &scrolled);
        if (scrolled || visible.isEmpty())
            continue;
        // What the parents below the window let through: the window's own
        // edge is what cuts the rest.
        QRect painted(w->mapTo(top, QPoint(0, 0)), w->size());
        for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
            painted &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
        if (!painted.isEmpty() && !window.contains(painted))
            findings.append({w, QString(), pathOf(w, top) + QStringLiteral(": at %1, the window is %2")
                                                                .arg(rectText(painted), rectText(window))});
    }
    return findings;
}

QString describe(const QList<Finding>& findings)
{
    QStringList lines;
    for (const Finding& f : findings)
        lines << QStringLiteral("\"%1\" %2").arg(f.text, f.problem);
    return lines.join(QLatin1Char('\n'));
}

QString pathOf(const QWidget* w, const QWidget* top)
{
    QStringList names;
    for (const QWidget* p = w; p && p != top; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            names.prepend(p->objectName());
    names.prepend(top->objectName().isEmpty() ? QString::fromLatin1(top->metaObject()->className()) : top->objectName());
    return names.join(QLatin1Char('/')) + QStringLiteral(" (") + QLatin1String(w->metaObject()->className())
           + QLatin1Char(')');
}

}
