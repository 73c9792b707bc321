#include "InkRoom.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <cmath>

namespace InkRoom {

namespace {

// The minimum width the looks gave before the ink's was laid over it.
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
int frameWidth(const QWidget* w)
{
    if (auto* p = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(p);
        opt.text = p->text();
        if (p->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        const QRect contents = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
        return p->width() - contents.width();
    }
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->width() - l->contentsRect().width() + 2 * l->margin() + qMax(0, l->indent());
    return 0;
}

class Watcher : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::Show:
            InkRoom::update(static_cast<QWidget*>(o));
            break;
        default:
            break;
        }
        return false;
    }
};

Watcher* watcher()
{
    static Watcher w;
    return &w;
}

}   // namespace

int neededWidth(const QWidget* w)
{
    bool mnemonic = false;
    QString text = shownText(w, &mnemonic);
    if (mnemonic)
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (text.trimmed().isEmpty())
        return 0;
    // Advances are fractional where glyphs are not hinted to whole pixels:
    // rounded down, the centred text would start inside the first column.
    const QFontMetricsF fm(w->font());
    qreal widest = 0;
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
    }
    return int(std::ceil(widest)) + 2 + frameWidth(w);
}

void update(QWidget* w)
{
    if (!w)
        return;
    // A minimum set since the last update is the looks' own (a rescaled
    // design width): the ink's is laid over that one.
    const QVariant set = w->property(kSetMinimum);
    if (!set.isValid() || set.toInt() != w->minimumWidth())
        w->setProperty(kDesignMinimum, w->minimumWidth());
    const int minimum = qMax(w->property(kDesignMinimum).toInt(), neededWidth(w));
    w->setProperty(kSetMinimum, minimum);
    if (w->minimumWidth() != minimum)
        w->setMinimumWidth(minimum);
}

void keep(QWidget* w)
{
    if (!w)
        return;
    w->installEventFilter(watcher());
    update(w);
}

}   // namespace InkRoom
