#include "gui/DropShadowPainter.h"

#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QtMath>

DropShadowPainter::DropShadowPainter()
{
    m_effect = new QGraphicsDropShadowEffect;
    m_effect->setOffset(0, 0);
    m_effect->setBlurRadius(5);
    m_effect->setColor(Qt::black);

    m_canvas.resize(320, 240);
    m_canvas.setWindowFlags(m_canvas.windowFlags() | Qt::FramelessWindowHint);
    m_canvas.setAttribute(Qt::WA_TranslucentBackground);
    m_canvas.setStyleSheet(QStringLiteral("background-color:white"));
    m_layout = new QVBoxLayout(&m_canvas);
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_card = new QLabel(&m_canvas);
    m_card->setStyleSheet(QStringLiteral("background-color:white;"));
    // The card owns the effect from here on.
    m_card->setGraphicsEffect(m_effect);
    m_layout->addWidget(m_card);
}

DropShadowPainter::~DropShadowPainter() = default;

namespace {

// small grown to size: the lines within corner of each edge are its own,
// those between repeat its middle line.
QImage stretched(const QImage& small, QSize size, int corner)
{
    if (small.size() == size)
        return small;
    QImage out(size, small.format());
    out.setDevicePixelRatio(small.devicePixelRatio());
    const int dx = size.width() - small.width();
    const int dy = size.height() - small.height();
    auto from = [corner](int at, int length, int grown) {
        return at < corner ? at : at >= length - corner ? at - grown : corner;
    };
    for (int y = 0; y < size.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(small.constScanLine(from(y, size.height(), dy)));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            dst[x] = src[from(x, size.width(), dx)];
    }
    return out;
}

} // namespace

QPixmap DropShadowPainter::shadowPixmap(int radius, QSize size, QPointF offset, QColor colour)
{
    const int m = radius + 3;
    if (size == QSize(-1, -1))
        size = m_size;
    if (m == m_cachedMargin && size == m_cachedSize && offset == m_cachedOffset
        && colour == m_cachedColour && !m_cachedPixmap.isNull())
        return m_cachedPixmap;

    // Away from its corners the ring is the same all along an edge: only a
    // canvas that holds the corners is blurred, and its middle lines are
    // repeated. A blur of a whole window's size held the window's thread for
    // a quarter of a second at the window's first paint.
    const int corner = 2 * m + 2 * (radius + 6) + qCeil(qMax(qAbs(offset.x()), qAbs(offset.y())));
    // The blur works on a half-scaled copy: the canvas keeps the window's
    // parity, so that its pixels pair as the window's would.
    auto side = [corner](int length) {
        const int least = 2 * corner + 1;
        return length <= least ? length : least + (length - least) % 2;
    };
    m_size = size;
    m_canvas.resize(side(size.width()), side(size.height()));
    m_effect->setOffset(offset);
    m_effect->setBlurRadius(radius + 6);
    m_effect->setColor(colour);
    m_layout->setContentsMargins(m, m, m, m);
    m_layout->activate();

    const QPixmap grabbed = m_canvas.grab(QRect(QPoint(0, 0), QSize(-1, -1)));
    const qreal ratio = grabbed.devicePixelRatio();
    QImage image = stretched(grabbed.toImage().convertToFormat(QImage::Format_ARGB32), size * ratio,
                             qRound(corner * ratio));
    // Only the ring around the card is kept; the window's own content covers
    // the inside.
    const QRgb clear = qRgba(255, 255, 255, 0);
    for (int y = m; y < image.height() - m; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = m; x < image.width() - m; ++x)
            line[x] = clear;
    }
    m_cachedPixmap = QPixmap::fromImage(image);
    m_cachedMargin = m;
    m_cachedSize = size;
    m_cachedOffset = offset;
    m_cachedColour = colour;
    ++m_renderCount;
    return m_cachedPixmap;
}
