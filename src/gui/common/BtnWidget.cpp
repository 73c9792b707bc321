/*
 * Turns a designed group of child widgets into one button whose look follows its state. Mouse,
 * hover and enabled changes choose a state and call applyLook. applyLook first sets the picture
 * from a state image and copies that state's colour, background and font size into slot 4 of each
 * table, then builds the widget's style sheet from slot 4. fitToText measures the label and sizes
 * the button to picture, spacer and text; after its first run it runs again on every outside
 * resize and on each picture resize. Checkable buttons that share a "BtnWidget_groupID" uncheck
 * each other through a static registry.
 */
#include "gui/common/BtnWidget.h"

#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/InkRoom.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QStyle>
#include <QStyleOption>
#include <QVariant>
#include <cmath>

namespace {
// Indexed by the State value itself, so Checked (3) gives "_checked" and Disabled (4) gives
// "_dis"; the enum and this table must keep the same order.
const char* const kSuffixes[5] = {"_nor", "_hover", "_down", "_checked", "_dis"};

// Exclusive groups by "BtnWidget_groupID"; nothing enters buttons yet, so a
// lookup only ever finds an empty list.
QMap<int, QList<QPointer<BtnWidget>>>& registry()
{
    // operator[] on an unknown id adds an empty list, so a group lookup never fails.
    static QMap<int, QList<QPointer<BtnWidget>>> groups;
    return groups;
}

// Colour, background and font tables are ordered normal, hover, pressed,
// disabled; the checked state uses the normal entries.
int lookIndex(int state)
{
    // Any value outside the enum also gets the normal entries.
    switch (state) {
    case BtnWidget::Hover: return 1;
    case BtnWidget::Pressed: return 2;
    case BtnWidget::Disabled: return 3;
    default: return 0;
    }
}

// Explicit images are ordered normal, hover, pressed, disabled, checked.
int imageIndex(int state)
{
    // Normal, Hover and Pressed keep their own value, which already fits this order.
    switch (state) {
    case BtnWidget::Checked: return 4;
    case BtnWidget::Disabled: return 3;
    default: return state;
    }
}
}

BtnWidget::BtnWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BtnWidget"));
}

QString BtnWidget::stateImage(const QString& path, int state)
{
    if (path.isEmpty())
        return QString();
    // Outside 0..4 the path is used as it is.
    if (state < 0 || state > 4)
        return path;
    const QFileInfo info(path);
    const QString base = info.baseName();
    QString file = info.fileName();
    // Every occurrence of the base name in the file name gets the suffix, and the base name stops
    // at the first dot, so "a.b.png" with Hover gives "a_hover.b.png". The result is absolute, so
    // a relative path resolves against the current directory.
    if (!base.isEmpty())
        file.replace(base, base + QLatin1String(kSuffixes[state]));
    return QFileInfo(info.absolutePath() + QLatin1Char('/') + file).absoluteFilePath();
}

QList<BtnWidget*> BtnWidget::groupMembers(int groupId)
{
    QList<BtnWidget*> out;
    for (const QPointer<BtnWidget>& b : registry()[groupId]) {
        if (b)
            out << b.data();
    }
    return out;
}

bool BtnWidget::findIn(QObject* parent)
{
    // Searches depth-first over all descendants. A child whose name holds "BtnWidget_Pic" is taken
    // as the picture even if the name also holds "text". A later match replaces an earlier one
    // until all three parts are found; then the picture gets this filter and the search stops.
    // Parts found during a failed search stay set.
    for (QObject* child : parent->children()) {
        const QString name = child->objectName();
        if (name.contains(QLatin1String("BtnWidget_Pic"))) {
            if (child->isWidgetType())
                m_picWidget = static_cast<QWidget*>(child);
        } else if (name.contains(QLatin1String("space"))) {
            if (child->isWidgetType())
                m_spaceWidget = static_cast<QWidget*>(child);
        } else if (name.contains(QLatin1String("text"))) {
            if (auto* label = qobject_cast<QLabel*>(child))
                m_textLabel = label;
        }
        if (m_picWidget && m_spaceWidget && m_textLabel) {
            m_picWidget->installEventFilter(this);
            return true;
        }
        if (findIn(child))
            return true;
    }
    return false;
}

void BtnWidget::findParts()
{
    // Returns early once the picture and spacer are known, even if no label was found.
    if (m_picWidget && m_spaceWidget)
        return;
    findIn(this);
}

void BtnWidget::setImage(const QString& path)
{
    // Switches back to derived images and shows the normal picture at once. setStateImages below
    // only stores its paths, taking at most five and leaving any missing ones empty.
    m_explicitImages = false;
    m_imagePath = path;
    applyPicture(Normal);
}

void BtnWidget::setStateImages(const QStringList& paths)
{
    m_explicitImages = true;
    for (int i = 0; i < 5; ++i)
        m_stateImages[i] = paths.value(i);
}

void BtnWidget::setTextColors(const QString& normal, const QString& hover, const QString& pressed,
                              const QString& disabled)
{
    // Empty entries fall back: hover to normal, pressed to the resolved hover, and disabled to
    // normal. ("#fff", "", "#000", "") gives #fff, #fff, #000, #fff. Slot 4 is set to normal
    // before the restyle.
    const QString h = hover.isEmpty() ? normal : hover;
    const QString p = pressed.isEmpty() ? h : pressed;
    const QString d = disabled.isEmpty() ? normal : disabled;
    m_textColors[0] = normal;
    m_textColors[1] = h;
    m_textColors[2] = p;
    m_textColors[3] = d;
    m_textColors[4] = normal;
    applyBackground(Normal);
}

void BtnWidget::setBackgroundColors(const QString& normal, const QString& hover,
                                    const QString& pressed, const QString& disabled,
                                    int borderRadius)
{
    // No fallbacks here: an empty entry means no background colour in that state, which lets a
    // background image show instead.
    m_backgroundColors[0] = normal;
    m_backgroundColors[1] = hover;
    m_backgroundColors[2] = pressed;
    m_backgroundColors[3] = disabled;
    m_backgroundColors[4] = normal;
    m_borderRadius = borderRadius;
}

void BtnWidget::setFontPixelSizes(int normal, int hover, int pressed, int disabled)
{
    // -1 leaves the label's font untouched in that state.
    m_fontPixelSizes[0] = normal;
    m_fontPixelSizes[1] = hover;
    m_fontPixelSizes[2] = pressed;
    m_fontPixelSizes[3] = disabled;
    m_fontPixelSizes[4] = normal;
}

void BtnWidget::applyPicture(int state)
{
    findParts();
    const int li = lookIndex(state);
    // Slot 4 holds the current look that applyBackground reads, so applyPicture must run first;
    // applyLook keeps that order.
    m_textColors[4] = m_textColors[li];
    m_backgroundColors[4] = m_backgroundColors[li];
    m_fontPixelSizes[4] = m_fontPixelSizes[li];

    const QString path = m_explicitImages ? m_stateImages[imageIndex(state)]
                                          : stateImage(m_imagePath, state);
    // Hover starts the spacer hop only when animation is enabled and a spacer was found.
    if (state == Hover && m_animateSpace && m_spaceWidget)
        hop();
    // A state without its own picture keeps the one shown.
    if (m_picWidget && !path.isEmpty() && QFile::exists(path))
        m_picWidget->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(path));
}

void BtnWidget::applyBackground(int state)
{
    QString image;
    // A background colour is looked up only when no background image is set. When both are
    // present, the colour wins below.
    if (m_backgroundImage.isEmpty())
        m_backgroundColors[4] = m_backgroundColors[lookIndex(state)];
    else
        image = stateImage(m_backgroundImage, state);

    QString style;
    if (!m_textColors[4].isEmpty())
        style = QStringLiteral("QWidget{color:%1; }").arg(m_textColors[4]);
    if (m_fontPixelSizes[4] != -1 && m_textLabel) {
        QFont f = m_textLabel->font();
        // The design size goes through UIBaseData::scaled and is kept at 1 pixel or more.
        f.setPixelSize(qMax(1, UIBaseData::scaled(float(m_fontPixelSizes[4]))));
        m_textLabel->setFont(f);
    }
    if (!m_backgroundColors[4].isEmpty()) {
        style += QStringLiteral("#%1{background-color: %2;border-radius: %3px}")
                     .arg(objectName(), m_backgroundColors[4])
                     .arg(m_borderRadius);
    } else if (!image.isEmpty() && QFile::exists(image)) {
        style += QStringLiteral("#%1{border-image: url(%2);%3}")
                     .arg(objectName(), image,
                          m_borderWidth > 0 ? QStringLiteral("border-width:%1px").arg(m_borderWidth)
                                            : QString());
    }
    // Replaces the whole style sheet each time, so a style set earlier by hand does not survive.
    setStyleSheet(style);
}

void BtnWidget::applyLook(int state)
{
    applyPicture(state);
    applyBackground(state);
}

void BtnWidget::hop()
{
    // Built once and parented to this button: over 200 ms it animates the spacer's minimumWidth
    // from 3 scaled pixels down to 0 at 30 % and back. The start and end widths use the scale in
    // force at creation.
    if (!m_spaceAnimation) {
        m_spaceAnimation = new QSequentialAnimationGroup(this);
        auto* anim = new QPropertyAnimation(m_spaceWidget, "minimumWidth", m_spaceAnimation);
        anim->setDuration(200);
        anim->setStartValue(UIBaseData::scaled(3));
        anim->setKeyValueAt(0.3, 0);
        anim->setEndValue(UIBaseData::scaled(3));
        m_spaceAnimation->addAnimation(anim);
    }
    // A hover during the hop does not restart it.
    if (m_spaceAnimation->state() != QAbstractAnimation::Running)
        m_spaceAnimation->start();
}

void BtnWidget::setChecked(bool value)
{
    // Ignored on a non-checkable button and when nothing changes, which also ends the recursion
    // when group members uncheck each other.
    if (!m_checkable || value == m_checked)
        return;
    m_checked = value;
    if (value) {
        const QVariant group = property("BtnWidget_groupID");
        if (group.isValid()) {
            // The loop runs over a copy of the group list, so it does not see changes made while
            // unchecking.
            const QList<QPointer<BtnWidget>> members = registry()[group.toInt()];
            for (const QPointer<BtnWidget>& b : members) {
                if (b && b != this)
                    b->setChecked(false);
            }
        }
        applyLook(Checked);
    } else {
        applyLook(Normal);
    }
}

void BtnWidget::fitToText()
{
    findParts();
    if (!m_textLabel || !m_picWidget || !m_spaceWidget)
        return;
    // The design font size defaults to 12 when the label has no baseFontSize.
    const int baseFont = m_textLabel->property("baseFontSize").isValid()
                             ? m_textLabel->property("baseFontSize").toInt()
                             : 12;
    QFont font(UIBaseData::instance()->fontFamily());
    font.setPixelSize(qMax(1, baseFont));
    const int tw0 = QFontMetrics(font).horizontalAdvance(m_textLabel->text());
    m_textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const QSize pic = m_picWidget->baseSize();
    const QSize space = m_spaceWidget->baseSize();
    // The design width is picture + unscaled text + spacer, so a later rescale walk starts from a
    // size that fits the text.
    setBaseSize(pic.width() + tw0 + space.width(), pic.height());

    font.setPixelSize(qMax(1, UIBaseData::scaled(float(baseFont))));
    // Room for the text as it is painted: at some factors its ink reaches
    // a pixel past its advance.
    const QFontMetrics metrics(font);
    const QString text = m_textLabel->text();
    const int tw = qMax(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
    // Example: with a 20 x 20 picture and a spacer 6 wide in design pixels, at factor 1.5 and text
    // 40 pixels wide, w = 40 + 9 + 30 + 2 = 81 and h = 30.
    const int w = tw + UIBaseData::scaled(float(space.width())) + UIBaseData::scaled(float(pic.width())) + 2;
    const int h = UIBaseData::scaled(float(pic.height()));
    // The line is centred in its row, whose design height a CJK line (its
    // fallback font's glyphs reach past the interface font's) outgrows.
    const int designLine = int(std::trunc(m_textLabel->baseSize().height() * double(UIBaseData::instance()->scale())));
    m_textLabel->setMinimumHeight(qMax(designLine, InkRoom::neededSize(m_textLabel).height()));
    m_fitsText = true;
    // m_fitting stops resizeEvent from calling back into this method during its own resize.
    m_fitting = true;
    resize(w, h);
    setMinimumSize(w, h);
    m_fitting = false;
}

void BtnWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A rescale walk gives the button its design size after its picture's
    // resize fitted it (on a shown window, at once): the design width,
    // scaled, is narrower than the scaled font's text.
    if (m_fitsText && !m_fitting)
        fitToText();
}

bool BtnWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A picture resize refits even before the first fit, since the filter is installed as soon as
    // the parts are found.
    if (watched == m_picWidget && event->type() == QEvent::Resize)
        fitToText();
    return QWidget::eventFilter(watched, event);
}

void BtnWidget::enterEvent(QEvent* event)
{
    // A checked button keeps its checked look through hover and leave.
    if (isEnabled() && !(m_checkable && m_checked))
        applyLook(Hover);
    QWidget::enterEvent(event);
}

void BtnWidget::leaveEvent(QEvent* event)
{
    if (isEnabled() && !(m_checkable && m_checked))
        applyLook(Normal);
    QWidget::leaveEvent(event);
}

void BtnWidget::mousePressEvent(QMouseEvent* event)
{
    if (isEnabled() && !(m_checkable && m_checked))
        applyLook(Pressed);
    // Accepted so that the press does not reach the parent.
    event->accept();
}

void BtnWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (isEnabled() && (event->buttons() & Qt::LeftButton) && !(m_checkable && m_checked))
        applyLook(rect().contains(event->pos()) ? Pressed : Normal);
    QWidget::mouseMoveEvent(event);
}

void BtnWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A checked checkable button ignores clicks, so a click cannot uncheck it; only
    // setChecked(false) or another member of its group can.
    if (!isEnabled() || (m_checkable && m_checked))
        return;
    // Releasing outside the button cancels the click.
    if (!rect().contains(event->pos()))
        return;
    QPointer<BtnWidget> self(this);
    emit doClicked();
    if (!self)
        return;  // a slot deleted the button
    // A checkable button becomes checked. Otherwise the look goes to hover when the button has
    // focus and to normal when it does not, whatever the pointer's position.
    if (m_checkable)
        setChecked(true);
    else
        applyLook(hasFocus() ? Hover : Normal);
}

void BtnWidget::changeEvent(QEvent* event)
{
    // Greyed out while disabled; the "_dis" picture when there is one.
    if (event->type() == QEvent::EnabledChange)
        applyLook(isEnabled() ? (m_checkable && m_checked ? Checked : Normal) : Disabled);
    QWidget::changeEvent(event);
}

void BtnWidget::paintEvent(QPaintEvent* event)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    // Draws the style sheet's background and border image, which a plain QWidget subclass would
    // not paint on its own.
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    p.end();
    QWidget::paintEvent(event);
}

void setBasePos(QWidget* w, QPoint p)
{
    if (!w)
        return;
    w->setProperty("basePos", p);
    w->move(UIBaseData::scaledPoint(p));
}

void placeRightOfWidget(QWidget* w, QWidget* anchor, int gap)
{
    if (!w || !anchor)
        return;
    QPoint p = anchor->property("basePos").toPoint();
    // Example: an anchor with basePos (10, 5), base width 40 and gap 8 gives (58, 5). An anchor
    // without basePos counts as (0, 0).
    p.rx() += anchor->baseSize().width() + gap;
    setBasePos(w, p);
}
