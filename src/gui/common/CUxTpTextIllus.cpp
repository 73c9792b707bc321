/*
 * Paints a button from per-state images, an optional icon and a text, and sizes the button to what
 * it paints. Each query, paint and event builds a Placement through placement(), which picks the
 * font and possibly elided text, measures the text's ink, and asks slicesFor() for the state's
 * background or three-slice images. It then fixes the text room, the icon position and the text
 * box. paintEvent, showEvent, changeEvent and the public text and size queries all call
 * placement() for the current state masked to 0..3, so they agree on positions for the same
 * settings. Setters only store values, and most of them schedule a repaint.
 */
#include "gui/common/CUxTpTextIllus.h"

#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/ButtonImages.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {
inline int sc(float v)
{
    return UIBaseData::scaled(v);
}

// The slices decide the button's size; it changes only when they need it.
void fitTo(QWidget* w, const QSize& size)
{
    // Compared first because paintEvent calls this on every paint, so a paint that finds the size
    // already right changes nothing.
    if (w->minimumSize() != size)
        w->setMinimumSize(size);
    if (w->size() != size)
        w->resize(size);
}
} // namespace

CUxTpTextIllus::CUxTpTextIllus(QWidget* parent)
    : CUxBtn(parent)
{
    // Colours are indexed by state as normal, hover, pressed, disabled, the order setTextColors
    // and setIcons use. The disabled default is the same half-transparent grey that currentIcon()
    // fills a silhouette with.
    m_textColors[0] = Qt::black;
    m_textColors[1] = Qt::black;
    m_textColors[2] = Qt::black;
    m_textColors[3] = QColor(96, 96, 96, 128);
    setAttribute(Qt::WA_MouseTracking);
    setMinimumSize(1, 1);
    m_checkable = false;
    m_state = Normal;
}

void CUxTpTextIllus::setStateImages(const QString& left, const QString& middle,
                                    const QString& right, float imageScale, int state)
{
    // The scale is stored whatever state is given. slicesFor() reads this one field for both
    // three-slice and background images.
    m_imageScale = imageScale;
    for (int s = 0; s < 4; ++s) {
        // State 4 fills every row, while 0 to 3 fill only that state's row, so state 2 leaves the
        // other rows untouched. Any other value stores no image.
        if (state == 4 || state == s) {
            m_images[s][LeftSlice] = left;
            m_images[s][MiddleSlice] = middle;
            m_images[s][RightSlice] = right;
        }
    }
    update();
}

void CUxTpTextIllus::setBackgroundImages(const QString& normal, const QString& hover,
                                         const QString& pressed, const QString& disabled,
                                         int leftSlice, int middleSlice, float imageScale,
                                         int extraWidth)
{
    // Once the normal background is non-empty, slicesFor() uses these images and ignores the
    // three-slice ones. An empty hover, pressed or disabled path falls back to the normal one.
    m_images[0][Background] = normal;
    m_images[1][Background] = hover;
    m_images[2][Background] = pressed;
    m_images[3][Background] = disabled;
    m_leftSlice = leftSlice;
    m_middleSlice = middleSlice;
    m_imageScale = imageScale;
    m_extraWidth = extraWidth;
}

void CUxTpTextIllus::setIcons(const QString& normal, const QString& hover, const QString& pressed,
                              const QString& disabled, float iconScale)
{
    m_icons[0] = normal;
    m_icons[1] = hover;
    m_icons[2] = pressed;
    m_icons[3] = disabled;
    m_iconScale = iconScale;
    update();
}

void CUxTpTextIllus::setText(const QString& text)
{
    m_text = text;
    setToolTip(text);
    update();
}

void CUxTpTextIllus::setTextColors(const QColor& normal, const QColor& hover,
                                   const QColor& pressed, const QColor& disabled)
{
    m_textColors[0] = normal;
    m_textColors[1] = hover;
    m_textColors[2] = pressed;
    m_textColors[3] = disabled;
    update();
}

void CUxTpTextIllus::setFontPixelSize(int size) { m_fontPixelSize = size; update(); }
void CUxTpTextIllus::setIconVisible(bool visible) { m_iconVisible = visible; update(); }
void CUxTpTextIllus::setIconRotated(bool rotated) { m_iconRotated = rotated; update(); }
void CUxTpTextIllus::setIconTextSpacing(int spacing) { m_iconTextSpacing = spacing; update(); }
void CUxTpTextIllus::setIconMargin(int margin) { m_iconMargin = margin; update(); }
void CUxTpTextIllus::setTextMargin(int margin) { m_textMargin = margin; update(); }
void CUxTpTextIllus::setLayoutMode(int mode) { m_layoutMode = mode; update(); }
void CUxTpTextIllus::setElideWidth(int width) { m_elideWidth = width; update(); }

void CUxTpTextIllus::setContentMargins(int left, int right)
{
    m_contentMarginLeft = left;
    m_contentMarginRight = right;
}

void CUxTpTextIllus::setBtnEnabled(bool enabled)
{
    // The state is set before the widget is enabled or disabled. Enabling while the cursor is over
    // the button shows hover at once.
    if (enabled)
        setState(underMouse() ? Hover : Normal);
    else
        setState(Disabled);
    QWidget::setEnabled(enabled);
}

QFont CUxTpTextIllus::textFont() const
{
    // The painter takes what this font leaves open (the weight the looks
    // give, bold on most buttons) from the widget's own font: measured
    // without it, the text was sized in one face and painted in another.
    QFont font = this->font();
    const QString family = UIBaseData::instance()->fontFamily();
    if (!family.isEmpty())
        font.setFamily(family);
    // QFont ignores a pixel size below 1, so a design size that scales down to 0 is clamped to 1.
    font.setPixelSize(qMax(1, sc(m_fontPixelSize)));
    return font;
}

QString CUxTpTextIllus::shownText(const QFont& font) const
{
    // -1 means no elision. Otherwise the text is cut, with a trailing ellipsis, to the design
    // width at the interface factor.
    if (m_elideWidth == -1)
        return m_text;
    return QFontMetrics(font).elidedText(m_text, Qt::ElideRight, sc(m_elideWidth));
}

QPixmap CUxTpTextIllus::currentIcon() const
{
    // The mask keeps the index inside the four-entry arrays whatever value the state holds.
    const int s = m_state & 3;
    QString path = m_icons[s];
    // Only a disabled state with no icon of its own borrows the normal icon. Hover or pressed
    // without an icon get no fallback.
    const bool silhouette = path.isEmpty() && s == Disabled;
    if (silhouette)
        path = m_icons[Normal];
    QPixmap icon = ButtonImages::scaledKeepAspect(ButtonImages::load(path),
                                                  double(UIBaseData::instance()->scale()) * m_iconScale);
    if (icon.isNull())
        return icon;
    if (silhouette) {
        // No disabled icon: the normal one as a grey silhouette (an opaque
        // image needs an alpha channel for that first).
        QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        // SourceIn keeps each pixel's alpha and replaces its colour, so the icon's shape stays and
        // its colours become the grey.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), QColor(96, 96, 96, 128));
        painter.end();
        icon = QPixmap::fromImage(image);
    }
    if (m_iconRotated)
        icon = icon.transformed(QTransform().rotate(180), Qt::SmoothTransformation);
    return icon;
}

void CUxTpTextIllus::Slices::draw(QPainter& p) const
{
    p.drawPixmap(0, 0, left);
    // The middle is stretched to middleWidth at the right slice's height. A zero or negative width
    // draws no middle and puts the right slice directly after the left.
    if (middleWidth > 0 && !middle.isNull())
        p.drawPixmap(QRect(left.width(), 0, middleWidth, right.height()), middle);
    p.drawPixmap(left.width() + qMax(middleWidth, 0), 0, right);
}

bool CUxTpTextIllus::slicesFor(int state, int textWidth, Slices& out) const
{
    // The end slices are scaled by the interface factor times the image scale. The middle stays
    // unscaled because draw() stretches it anyway.
    const double factor = double(UIBaseData::instance()->scale()) * m_imageScale;
    if (!m_images[Normal][Background].isEmpty()) {
        // Background mode: one image per state cut into three.
        QString path = m_images[state][Background];
        if (path.isEmpty())
            path = m_images[Normal][Background];
        const QPixmap bg = ButtonImages::load(path);
        if (bg.isNull())
            return false;
        // Cuts are clamped to the image. For a 40 px image with leftSlice 10 and middleSlice 50,
        // the middle is cut to 30 px and the right slice is empty.
        const int ls = qBound(0, m_leftSlice, bg.width());
        const int ms = qBound(0, m_middleSlice, bg.width() - ls);
        out.left = ButtonImages::scaledKeepAspect(bg.copy(0, 0, ls, bg.height()), factor);
        out.middle = bg.copy(ls, 0, ms, bg.height());
        out.right = ButtonImages::scaledKeepAspect(bg.copy(ls + ms, 0, bg.width() - ls - ms, bg.height()), factor);
        // The middle holds the text plus sc(6) and extraWidth, never less than sc(30). For
        // example, a 50 px text at factor 1 with no extra gets 56.
        out.middleWidth = qMax(textWidth + sc(6) + m_extraWidth, sc(30));
        out.background = true;
        return true;
    }
    // Unlike background mode, a state missing any of its three slices gets no fallback to the
    // normal state and paints without slices.
    if (m_images[state][LeftSlice].isEmpty() || m_images[state][MiddleSlice].isEmpty()
        || m_images[state][RightSlice].isEmpty())
        return false;
    out.left = ButtonImages::scaledKeepAspect(ButtonImages::load(m_images[state][LeftSlice]), factor);
    out.middle = ButtonImages::load(m_images[state][MiddleSlice]);
    out.right = ButtonImages::scaledKeepAspect(ButtonImages::load(m_images[state][RightSlice]), factor);
    // Slices under an icon stretch to the button; only a text sizes it.
    // A free column each side of the text keeps its ink off the box's
    // edges; the narrower content margin stays free between the ink and
    // the button's edges too (the box reaches into the end slices).
    const int marginLeft = sc(m_contentMarginLeft);
    const int marginRight = sc(m_contentMarginRight);
    const int keptFree = 2 * qMin(marginLeft, marginRight);
    // Worked example: text 80, scaled margins 4 and 6, ends 10 and 10, and a 2 px middle at factor
    // 1 give max(72, 70, 2) = 72. placement() then widens the room by the margins to 82, which is
    // the text plus one free column on each side.
    out.middleWidth = m_iconVisible ? width() - out.left.width() - out.right.width()
                                    : std::max({textWidth + 2 - marginLeft - marginRight,
                                            textWidth + 2 + keptFree - out.left.width() - out.right.width(),
                                            int(std::lround(out.middle.width() * factor))});
    out.background = false;
    return true;
}

QSize CUxTpTextIllus::Slices::fittedSize() const
{
    // The height comes from the left slice alone.
    return QSize(left.width() + qMax(middleWidth, 0) + right.width(), left.height());
}

int CUxTpTextIllus::paintedWidth(const QFontMetrics& fm, const QString& text)
{
    if (text.isEmpty())
        return 0;
    // A glyph may reach past its advance (or before the start); the ink
    // is what must fit.
    const QRect ink = fm.boundingRect(text);
    // For example, advance 50 with ink from -2 to 51 gives max(50, 52) + 2 = 54.
    return qMax(fm.horizontalAdvance(text), ink.right() + 1) - qMin(0, ink.left());
}

CUxTpTextIllus::Placement CUxTpTextIllus::placement(int state) const
{
    Placement p;
    p.font = textFont();
    const QFontMetrics fm(p.font);
    p.text = shownText(p.font);
    p.textWidth = paintedWidth(fm, p.text);
    p.hasSlices = slicesFor(state, p.textWidth, p.slices);
    // In background mode the text is centred on the stretched middle. In three-slice mode without
    // an icon, the room reaches into the end slices as far as the content margins.
    if (p.hasSlices && p.slices.background) {
        p.textRoom = QRect(p.slices.left.width(), 0, p.slices.middleWidth, p.slices.right.height());
        p.fitsSlices = true;
    } else if (p.hasSlices && !m_iconVisible) {
        const int marginLeft = sc(m_contentMarginLeft);
        const int marginRight = sc(m_contentMarginRight);
        p.textRoom = QRect(p.slices.left.width() - marginLeft, 0, p.slices.middleWidth + marginLeft + marginRight,
                           p.slices.right.height());
        p.fitsSlices = true;
    }
    if (m_iconVisible) {
        p.icon = currentIcon();
        if (!p.icon.isNull()) {
            const int margin = sc(m_iconMargin);
            const int spacing = p.text.isEmpty() ? 0 : sc(m_iconTextSpacing);
            int iconX = margin;
            int textX = margin;
            // Layout mode 2 puts the icon at the margin and the text after it. Any other mode
            // starts the text at the margin and puts the icon after the text.
            if (m_layoutMode == 2)
                textX = margin + p.icon.width() + spacing;
            else
                iconX = margin + p.textWidth + spacing;
            p.iconAt = QPoint(iconX, (height() - p.icon.height()) / 2);
            // The two margins are summed before scaling, and the spacing is already scaled. This
            // is the width paintEvent gives a button without slices.
            p.contentWidth = sc(m_textMargin + m_iconMargin) + spacing + p.icon.width() + p.textWidth;
            // Slices stretched under an icon carry no text of their own: the
            // text starts beside the icon and keeps its margin free.
            if (p.textRoom.isNull() && !p.text.isEmpty()) {
                // Only an icon without a slice room gets a left-aligned room beside it. With
                // background slices, the text stays centred in the middle even when an icon shows.
                p.align = Qt::AlignLeft | Qt::AlignVCenter;
                if (m_layoutMode == 2) {
                    p.textRoom = QRect(textX, 0, width() - textX, height());
                    p.margins = QMargins(0, 0, sc(m_textMargin), 0);
                } else {
                    p.textRoom = QRect(textX, 0, iconX - textX, height());
                    p.margins = QMargins(0, 0, spacing, 0);
                }
            }
        }
    }
    if (p.textRoom.isNull() || p.text.isEmpty())
        return p;
    // Placed by its ink, not its advance: a glyph reaching past its advance
    // stays inside the room as well.
    const int inkLeft = qMin(0, fm.boundingRect(p.text).left());
    // Centred text gets half the spare room on its left, and subtracting a negative ink left moves
    // it further right. For example, room 82, text 80 and ink left -2 start the box 3 px in.
    const int free = p.align & Qt::AlignLeft ? 0 : (p.textRoom.width() - p.textWidth) / 2;
    p.textBox = QRect(p.textRoom.left() + free - inkLeft, p.textRoom.top(), fm.horizontalAdvance(p.text),
                      p.textRoom.height());
    return p;
}

// The first paint would otherwise resize the button and paint its window a
// second time, which on X11 waits until the first frame has reached the
// screen.
void CUxTpTextIllus::showEvent(QShowEvent* event)
{
    // Sized here so the first paint finds the button already at its fitted size.
    const Placement p = placement(m_state & 3);
    if (p.fitsSlices)
        fitTo(this, p.slices.fittedSize());
    CUxBtn::showEvent(event);
}

// A rescale sets the font after the button was sized for its text.
void CUxTpTextIllus::changeEvent(QEvent* event)
{
    // A font change can alter the weight textFont() inherits from the widget font, and with it the
    // text's width. Other events only pass through.
    if (event->type() == QEvent::FontChange) {
        const Placement p = placement(m_state & 3);
        if (p.fitsSlices)
            fitTo(this, p.slices.fittedSize());
        update();
    }
    CUxBtn::changeEvent(event);
}

void CUxTpTextIllus::paintEvent(QPaintEvent* event)
{
    const int s = m_state & 3;
    const Placement p = placement(s);

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(p.font);
    painter.setPen(m_textColors[s]);
    if (p.hasSlices)
        p.slices.draw(painter);
    if (!p.textBox.isNull())
        painter.drawText(p.textBox, Qt::AlignLeft | Qt::AlignVCenter, p.text);
    // Fitting runs after drawing, so a size change reaches the screen through the repaint the
    // resize brings.
    if (p.fitsSlices)
        fitTo(this, p.slices.fittedSize());
    if (!p.icon.isNull()) {
        painter.drawPixmap(p.iconAt, p.icon);
        // Only a button without slices takes its width from its content. Three-slice images under
        // an icon stretch to whatever width the button has.
        if (!p.hasSlices && width() != p.contentWidth) {
            setMinimumWidth(p.contentWidth);
            resize(p.contentWidth, height());
        }
    }
    painter.end();
    // QWidget's handler is called instead of CUxBtn's, so CUxBtn's paintEvent does not run here.
    QWidget::paintEvent(event);
}

QFont CUxTpTextIllus::paintedFont() const
{
    return textFont();
}

QString CUxTpTextIllus::paintedText() const
{
    return shownText(textFont());
}

QRect CUxTpTextIllus::textRect() const
{
    // Each query builds a fresh placement for the current state. It reports what the next paint
    // would draw with the settings as they are now.
    return placement(m_state & 3).textBox;
}

QRect CUxTpTextIllus::textRoom(QMargins* margins) const
{
    const Placement p = placement(m_state & 3);
    if (margins)
        *margins = p.margins;
    return p.textRoom;
}

Qt::Alignment CUxTpTextIllus::textAlignment() const
{
    return placement(m_state & 3).align;
}

QSize CUxTpTextIllus::contentSize() const
{
    const Placement p = placement(m_state & 3);
    if (p.fitsSlices)
        return p.slices.fittedSize();
    // Without a slice fit, the height is the left slice's when slices exist, else the current
    // height. The width is the icon layout's when an icon shows, else the current width.
    const int height = p.hasSlices ? p.slices.left.height() : this->height();
    if (!p.icon.isNull())
        return QSize(p.contentWidth, height);
    return QSize(width(), height);
}
