/*
 * Small custom buttons and labels that paint or lay out their own content. Hover, press and
 * disabled looks come from a state index kept by the widget: 0 normal, 1 hover, 2 pressed and,
 * where used, 3 disabled. Mouse events change that index, and the next paint reads it to pick
 * colours or images. Design sizes in unscaled pixels go through UIBaseData's scaling before they
 * are drawn or applied. GifButton and CCountDownFlashWidget are driven by their own timers and not
 * by a QMovie's playback.
 */
#include "gui/common/SmallButtons.h"

#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/ButtonImages.h"
#include "gui/common/InkRoom.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLayout>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextLayout>
#include <QVariant>

namespace {
// Clamping the size to at least 1 keeps a zero or negative scaled size from producing an invalid
// pixel size, so callers always get a usable font of the UI family.
QFont uiFont(int pixelSize)
{
    QFont f(UIBaseData::instance()->fontFamily());
    f.setPixelSize(qMax(1, pixelSize));
    return f;
}
}

// ---- GifButton ------------------------------------------------------------

GifButton::GifButton(QWidget* parent)
    : QPushButton(parent)
{
    // The label holds the frames and is inset by one pixel in resizeEvent. Scaled contents stretch
    // each frame to the label's size.
    m_label = new QLabel(this);
    m_label->setScaledContents(true);
    m_movie = new QMovie(this);
    m_timer = new QTimer(this);
    // Frames are stepped by index at a fixed 80 ms, whatever delays the GIF itself declares.
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, &GifButton::nextFrame);
    setStyleSheet(QStringLiteral("QPushButton{background-color:transparent;}"));
}

void GifButton::setGif(const QString& file, bool start)
{
    m_movie->stop();
    m_movie->setFileName(file);
    // If the format reports no frame count, m_frameCount is 0, and nextFrame wraps back to frame 0
    // on every tick.
    m_frameCount = m_movie->frameCount();
    m_currentFrame = 0;
    // Because m_currentFrame was reset, a started animation always begins at the first frame of
    // the new file.
    if (start)
        m_timer->start();
}

void GifButton::start()
{
    m_timer->start();
}

void GifButton::stop()
{
    // Rewinding here makes the next start() begin at frame 0. The label keeps showing the last
    // pixmap it was given.
    m_currentFrame = 0;
    m_timer->stop();
}

bool GifButton::isRunning() const
{
    return m_timer->isActive();
}

// This shows the current index and then advances it, wrapping at the count. With 3 frames the
// ticks show 0, 1, 2, 0, and so on.
void GifButton::nextFrame()
{
    if (!m_movie || !m_movie->isValid())
        return;
    m_movie->jumpToFrame(m_currentFrame);
    m_label->setPixmap(m_movie->currentPixmap());
    ++m_currentFrame;
    if (m_currentFrame >= m_frameCount)
        m_currentFrame = 0;
}

void GifButton::resizeEvent(QResizeEvent* event)
{
    // The background colour and the corner radius (6 design pixels, scaled) are applied to the
    // label on every resize.
    m_label->setGeometry(1, 1, width() - 2, height() - 2);
    m_label->setStyleSheet(QStringLiteral("QLabel{background-color:%1; border-radius: %2px;}")
                               .arg(m_backgroundColor)
                               .arg(UIBaseData::scaled(6)));
    QPushButton::resizeEvent(event);
}

// ---- CUxBtnTextIn ---------------------------------------------------------

CUxBtnTextIn::CUxBtnTextIn(QWidget* parent, const QString& text)
    : QPushButton(parent)
    , m_text(text)
    , m_checkedText(text)
{
    setAttribute(Qt::WA_MouseTracking);
}

void CUxBtnTextIn::setText(const QString& text, const QString& checkedText)
{
    m_text = text;
    // An empty checked text falls back to the normal text, so the checked state never shows a
    // blank label.
    m_checkedText = checkedText.isEmpty() ? text : checkedText;
    setToolTip(text);
    repaint();
}

void CUxBtnTextIn::setTextRect(const QRect& rect)
{
    m_textRect = rect;
    m_textRectSet = true;
    repaint();
}

void CUxBtnTextIn::setTextColors(const QColor& normal, const QColor& hover, const QColor& pressed,
                                 const QColor& disabled)
{
    m_textColors[0] = normal;
    m_textColors[1] = hover;
    m_textColors[2] = pressed;
    m_textColors[3] = disabled;
    repaint();
}

QColor CUxBtnTextIn::currentTextColor() const
{
    // The hover/press state is clamped to slots 0..2. A disabled button always uses slot 3,
    // whatever its state.
    return isEnabled() ? m_textColors[qBound(0, m_state, 2)] : m_textColors[3];
}

void CUxBtnTextIn::enterEvent(QEvent* event)
{
    if (isEnabled())
        m_state = 1;
    repaint();
    QPushButton::enterEvent(event);
}

void CUxBtnTextIn::leaveEvent(QEvent* event)
{
    // Leaving while pressed keeps the pressed colour until the button is released.
    if (isEnabled() && m_state != 2)
        m_state = 0;
    repaint();
    QPushButton::leaveEvent(event);
}

void CUxBtnTextIn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_state = 2;
    repaint();
    QPushButton::mousePressEvent(event);
}

void CUxBtnTextIn::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_state = 1;
    repaint();
    QPushButton::mouseReleaseEvent(event);
}

void CUxBtnTextIn::paintEvent(QPaintEvent* event)
{
    // The base class paints the button face first, and the text is drawn over it in the current
    // state's colour.
    QPushButton::paintEvent(event);
    QPainter p(this);
    p.setFont(font());
    p.setPen(currentTextColor());
    const QFontMetrics fm(font());
    const QString shown = shownText();
    // With an explicit text rect, its design coordinates are scaled and the text is elided to that
    // width. Otherwise the box starts at the scaled m_textX/m_textY and is as wide as the whole
    // text, with no elision.
    if (m_textRectSet) {
        const QRect r(UIBaseData::scaled(float(m_textRect.x())), UIBaseData::scaled(float(m_textRect.y())),
                      UIBaseData::scaled(float(m_textRect.width())),
                      UIBaseData::scaled(float(m_textRect.height())));
        p.drawText(r, Qt::AlignCenter, fm.elidedText(shown, Qt::ElideRight, r.width()));
    } else {
        const QRect r(UIBaseData::scaled(float(m_textX)), UIBaseData::scaled(float(m_textY)),
                      fm.horizontalAdvance(shown), fm.height());
        p.drawText(r, Qt::AlignCenter, shown);
    }
}

// ---- CUxTextBesideBtn -----------------------------------------------------

CUxTextBesideBtn::CUxTextBesideBtn(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_MouseTracking);
}

void CUxTextBesideBtn::setText(const QString& text)
{
    m_text = text;
    if (!text.isEmpty())
        setToolTip(text);
    repaint();
}

void CUxTextBesideBtn::setFontPixelSize(int size)
{
    m_fontPixelSize = size;
    repaint();
}

void CUxTextBesideBtn::setStateImages(const QString& normal, const QString& hover,
                                      const QString& pressed, const QString& disabled,
                                      float imageScale)
{
    m_stateImages[0] = normal;
    m_stateImages[1] = hover;
    m_stateImages[2] = pressed;
    m_stateImages[3] = disabled;
    m_imageScale = imageScale;
    repaint();
}

void CUxTextBesideBtn::setTextColors(const QColor& normal, const QColor& hover,
                                     const QColor& pressed, const QColor& disabled)
{
    m_textColors[0] = normal;
    m_textColors[1] = hover;
    m_textColors[2] = pressed;
    m_textColors[3] = disabled;
    repaint();
}

QPixmap CUxTextBesideBtn::stateImage() const
{
    // Any state without its own image uses the normal image. For disabled with no image, that
    // normal image is tinted: SourceIn keeps the pixmap's alpha but replaces its colour with
    // m_disabledOverlay.
    const int s = qBound(0, m_state, 3);
    QString path = m_stateImages[s];
    const bool greyOut = s == 3 && path.isEmpty();
    if (path.isEmpty())
        path = m_stateImages[0];
    // The global UI scale is combined with the per-button factor. For example, a scale of 1.5 and
    // an m_imageScale of 0.5 give 0.75.
    const float f = UIBaseData::instance()->scale() * m_imageScale;
    QPixmap pm = ButtonImages::scaledKeepAspect(ButtonImages::load(path), double(f));
    if (pm.isNull())
        return pm;
    if (greyOut) {
        // Painting detaches pm from the cached image.
        QPainter p(&pm);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(pm.rect(), m_disabledOverlay);
    }
    return pm;
}

void CUxTextBesideBtn::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const QPixmap image = stateImage();
    const QFont font = uiFont(UIBaseData::scaled(float(m_fontPixelSize)));
    const QFontMetrics fm(font);
    const int tw = fm.horizontalAdvance(m_text);
    const int th = fm.height();
    const int gap = UIBaseData::scaled(float(m_spacing));
    const int h = qMax(th, image.height());
    // The widget sizes itself to its content: image width plus gap plus text width. For example, a
    // 16 px image, a 4 px gap and 40 px of text give w = 60 and h = max(text height, 16).
    const int w = image.width() + gap + tw;

    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!image.isNull())
        p.drawPixmap(0, (h - image.height()) / 2, image);
    p.setFont(font);
    p.setPen(m_textColors[qBound(0, m_state, 3)]);
    p.drawText(QRect(image.width() + gap, 0, tw, h), Qt::AlignCenter, m_text);
    p.end();

    // The hit rect is the drawn area from the origin, and press, click and cursor shape test
    // against it.
    m_hitRect = QRect(0, 0, w, h);
    // Resizing schedules another paint. That paint finds the sizes already equal and stops here,
    // so the loop ends after one extra pass.
    if (size() != QSize(w, h) || minimumSize() != QSize(w, h)) {
        setMinimumSize(w, h);
        resize(w, h);
    }
}

void CUxTextBesideBtn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Disabling forces state 3, and enabling resets it to normal. Enter, leave, press and
        // release all ignore a widget in state 3, so only this event can bring it back.
        m_state = isEnabled() ? 0 : 3;
        update();
    }
    QWidget::changeEvent(event);
}

void CUxTextBesideBtn::mouseMoveEvent(QMouseEvent* event)
{
    if (m_hitRect != rect())
        setCursor(m_hitRect.contains(event->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void CUxTextBesideBtn::enterEvent(QEvent* event)
{
    if (m_state == 3)
        return;
    m_state = 1;
    repaint();
    QWidget::enterEvent(event);
}

void CUxTextBesideBtn::leaveEvent(QEvent* event)
{
    // Leaving while pressed keeps the pressed look so that a release can still decide the outcome.
    // These early returns also skip QWidget::leaveEvent.
    if (m_state == 3 || m_state == 2)
        return;
    m_state = 0;
    repaint();
    QWidget::leaveEvent(event);
}

void CUxTextBesideBtn::mousePressEvent(QMouseEvent* event)
{
    if (m_state == 3)
        return;
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Presses outside the drawn content are dropped without being forwarded to the base class.
    if (!m_hitRect.contains(event->pos()))
        return;
    m_state = 2;
    repaint();
    emit pressed();
}

void CUxTextBesideBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_state == 3)
        return;
    // A left release after a press counts as a click only inside the hit rect. Releasing outside
    // the widget cancels the press and returns the state to normal.
    if (event->button() == Qt::LeftButton && m_state == 2) {
        if (rect().contains(event->pos())) {
            m_state = 1;
            repaint();
            if (m_hitRect.contains(event->pos()))
                emit clicked();
        } else {
            m_state = 0;
            repaint();
        }
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- CUxSpecialBtn --------------------------------------------------------

CUxSpecialBtn::CUxSpecialBtn(QWidget* parent)
    : QPushButton(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    // Its two lines are labels the clicks pass through: each keeps to its
    // half of the face, and the name is elided to it.
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("accountName"));
    m_name->setFont(uiFont(UIBaseData::scaled(11)));
    m_name->setProperty("baseFontSize", 11);
    m_signOut = new QLabel(tr("Sign out"), this);
    m_signOut->setObjectName(QStringLiteral("signOut"));
    QFont bold = uiFont(UIBaseData::scaled(12));
    bold.setWeight(75);
    m_signOut->setFont(bold);
    m_signOut->setProperty("baseFontSize", 12);
    // Both labels let mouse events through to the button, which handles the presses. They stay
    // hidden until setExtraText gives them non-empty text.
    for (QLabel* l : {m_name, m_signOut}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setAlignment(Qt::AlignCenter);
        l->hide();
    }
    // The filter refits the name and recentres the sign-out line whenever their fonts or sizes
    // change after construction.
    m_name->installEventFilter(this);
    m_signOut->installEventFilter(this);
    // This sets the initial label colours, which are only applied through setState.
    setState(0);
}

void CUxSpecialBtn::setExtraText(const QString& text)
{
    m_extraText = text;
    // The two lines, and the rule in paintEvent, appear only while the extra text is non-empty.
    m_name->setVisible(!text.isEmpty());
    m_signOut->setVisible(!text.isEmpty());
    fitName();
    update();
}

void CUxSpecialBtn::setState(int state)
{
    m_state = state;
    // Only the pressed state turns the lines white. Hover and normal both use the same greys.
    const bool down = state == 2;
    m_name->setStyleSheet(QStringLiteral("color:%1;").arg(down ? QStringLiteral("white") : QStringLiteral("#828a99")));
    m_signOut->setStyleSheet(QStringLiteral("color:%1;").arg(down ? QStringLiteral("white") : QStringLiteral("#656b79")));
    update();
}

void CUxSpecialBtn::placeLines()
{
    // Inside the rule's ends, above and below it.
    const int inset = UIBaseData::scaled(6);
    const int w = width() - 2 * inset;
    const int h = height();
    m_name->setGeometry(inset, 0, w, h / 2);
    // The sign-out line gets the bottom half minus 3 scaled pixels, which keeps its text off the
    // lower edge.
    m_signOut->setGeometry(inset, h / 2, w, h / 2 - UIBaseData::scaled(3));
    centreSignOutInk();
}

void CUxSpecialBtn::centreSignOutInk()
{
    // The label centres the line's box, in which a Korean face's glyphs sit
    // low (NanumGothic's reach 3 px below the baseline): centred by its ink
    // instead, the line keeps off the border below it.
    const QString text = m_signOut->text();
    QTextLayout layout(text, m_signOut->font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QRectF ink = QFontMetricsF(m_signOut->font()).tightBoundingRect(text);
    // Measured from the baseline, this is the ink's centre minus the line box's centre (box from
    // -ascent to +descent); it is positive when the ink sits low. Doubling it as a margin on one
    // side moves the label's centred box by half the margin. For example, low = 1.5 gives a 3 px
    // bottom margin, which lifts the content by 1.5 px.
    const qreal low = (ink.top() + ink.bottom()) / 2 - (line.descent() - line.ascent()) / 2;
    const int shift = qRound(2 * low);
    const QMargins margins(0, qMax(0, -shift), 0, qMax(0, shift));
    // Margins are set only when they differ, so repeated placements don't trigger needless
    // relayouts.
    if (m_signOut->contentsMargins() != margins)
        m_signOut->setContentsMargins(margins);
}

void CUxSpecialBtn::fitName()
{
    // The name is elided to the label's content width. A tooltip with the full unwrapped text
    // appears only when something was cut off.
    const QString shown = InkRoom::elidedToFit(m_name, m_extraText, m_name->contentsRect().width());
    if (m_name->text() != shown)
        m_name->setText(shown);
    setToolTip(shown == m_extraText ? QString() : Qt::convertFromPlainText(m_extraText, Qt::WhiteSpaceNoWrap));
}

bool CUxSpecialBtn::eventFilter(QObject* watched, QEvent* event)
{
    // A rescale gives the name its font after its size.
    if (watched == m_name && (event->type() == QEvent::FontChange || event->type() == QEvent::Resize))
        fitName();
    // The sign-out line needs recentring only on font changes. Its resizes come from placeLines,
    // which already recentres it.
    if (watched == m_signOut && event->type() == QEvent::FontChange)
        centreSignOutInk();
    return QPushButton::eventFilter(watched, event);
}

void CUxSpecialBtn::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeLines();
}

void CUxSpecialBtn::enterEvent(QEvent* event)
{
    if (isEnabled())
        setState(1);
    QPushButton::enterEvent(event);
}

void CUxSpecialBtn::leaveEvent(QEvent* event)
{
    if (isEnabled() && m_state != 2)
        setState(0);
    QPushButton::leaveEvent(event);
}

void CUxSpecialBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setState(2);
    QPushButton::mousePressEvent(event);
}

void CUxSpecialBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setState(1);
    QPushButton::mouseReleaseEvent(event);
}

void CUxSpecialBtn::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (m_extraText.isEmpty())
        return;
    const int w = width();
    const int h = height();
    QPainter p(this);
    p.setPen(QColor(237, 236, 237));
    // The rule runs from 6 scaled pixels in to 12 scaled pixels before the right edge, at half
    // height, between the two lines.
    p.drawLine(UIBaseData::scaled(6), h / 2, w - UIBaseData::scaled(12), h / 2);
}

// ---- CUxDpiBtn --------------------------------------------------------------

CUxDpiBtn::CUxDpiBtn(QWidget* parent)
    : QPushButton(parent)
{
}

void CUxDpiBtn::setPadding(int horizontal, int vertical)
{
    m_hPadding = horizontal;
    m_vPadding = vertical;
}

QSize CUxDpiBtn::designSize() const
{
    const QVariant size = property("baseFontSize");
    // The font comes from the "baseFontSize" property, defaulting to 12, and from "baseFontWeight"
    // when that is set. The result is in design pixels. For example, 50 px of text with a
    // horizontal padding of 8 gives w = 66.
    QFont f = uiFont(size.isValid() ? size.toInt() : 12);
    const QVariant weight = property("baseFontWeight");
    if (weight.isValid())
        f.setWeight(weight.toInt());
    const QFontMetrics fm(f);
    int w = fm.horizontalAdvance(text()) + 2 * m_hPadding;
    int h = fm.height() + 2 * m_vPadding;
    QWidget* parent = parentWidget();
    // In a parent whose layout expands only horizontally, the height follows the parent's real
    // height converted back to design pixels. A non-positive scale is treated as 1. Both sides are
    // then raised to m_minimumDesignSize.
    if (parent && parent->layout() && parent->layout()->expandingDirections() == Qt::Horizontal) {
        const float scale = UIBaseData::instance()->scale();
        h = int(parent->height() / (scale > 0 ? scale : 1.0f));
    }
    return QSize(qMax(w, m_minimumDesignSize.width()), qMax(h, m_minimumDesignSize.height()));
}

void CUxDpiBtn::showEvent(QShowEvent* event)
{
    // Buttons without text keep their size. Otherwise, on every show the design size is stored as
    // the base size and its scaled size becomes the minimum and the current size.
    if (!text().isEmpty()) {
        const QSize design = designSize();
        setBaseSize(design);
        const QSize real = UIBaseData::scaledSize(design);
        setMinimumSize(real);
        resize(real);
    }
    QWidget::showEvent(event);
}

// ---- WrapLabel ------------------------------------------------------------

WrapLabel::WrapLabel(QWidget* parent)
    : QLabel(parent)
{
}

void WrapLabel::setElideText(const QString& text)
{
    m_fullText = text;
    applyElide();
}

void WrapLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    applyElide();
}

void WrapLabel::applyElide()
{
    // The text is elided to the width minus 2 pixels. The width is read only when the text or the
    // mode changes, not on resize.
    setText(QFontMetrics(font()).elidedText(m_fullText, m_elideMode, width() - 2));
}

// ---- CCountDownFlashWidget ------------------------------------------------

CCountDownFlashWidget::CCountDownFlashWidget(QWidget* parent)
    : QWidget(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &CCountDownFlashWidget::timeOut);
}

void CCountDownFlashWidget::start(int limit, int intervalMs)
{
    m_limit = limit;
    m_progress = 0.0f;
    // Each tick adds 0.01 to the progress until it reaches the limit. A limit of 1 at 10 ms ticks
    // fills in roughly 100 ticks, or about one second. After that, progress resets, the timer
    // stops and over() is emitted.
    m_timer.start(intervalMs);
}

void CCountDownFlashWidget::timeOut()
{
    if (m_progress < float(m_limit)) {
        m_progress += 0.01f;
        repaint();
        return;
    }
    m_progress = 0.0f;
    m_timer.stop();
    emit over();
    repaint();
}

void CCountDownFlashWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (m_limit <= 0 || m_progress <= 0.0f)
        return;
    QPainter p(this);
    const double part = qBound(0.0, double(m_progress) / m_limit, 1.0);
    p.fillRect(QRectF(0, 0, width() * part, height()), QColor(QStringLiteral("#21AAD4")));
}

// ---- IconButton -------------------------------------------------------------

IconButton::IconButton(QWidget* parent)
    : QWidget(parent)
{
}

void IconButton::click()
{
    // Clicking only emits doClicked, and setChecked only stores the flag, with no repaint or
    // signal.
    emit doClicked();
}

void IconButton::setChecked(bool checked)
{
    m_checked = checked;
}
