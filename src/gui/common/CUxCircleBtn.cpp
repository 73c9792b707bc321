#include "gui/common/CUxCircleBtn.h"

#include <QFontMetrics>
#include <QPainter>

CUxCircleBtn::CUxCircleBtn(QWidget* parent)
    : QPushButton(parent)
{
}

void CUxCircleBtn::setTextColor(const QColor& color)
{
    const QColor c = color.isValid() ? color : QColor(QStringLiteral("#4a4d59"));
    if (c == m_textColor)
        return;
    m_textColor = c;
    update();
}

void CUxCircleBtn::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(m_textColor);
    // On the pixel grid where the style centres the button's own copy: two
    // copies half a pixel apart blur a small digit beyond reading.
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(text());
    const int th = fm.height();
    p.drawText(QRect((width() - tw) / 2, (height() - th) / 2, tw, th), Qt::AlignLeft, text());
}
