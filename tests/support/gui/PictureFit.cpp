/*
 * Checks that each expected widget's border-image picture shows whole and at its design size times
 * factor. It takes the first border-image url in the widget's style sheet and fails when that
 * picture will not load or a parent clips the widget. It then grabs top twice, with the widget and
 * with it made fully transparent. The box of pixels that change is compared with the box of the
 * picture's own ink, scaled. Each mismatch becomes a finding; TW_TEXTFIT_DUMP keeps both grabs.
 */
#include "PictureFit.h"
#include "TextFit.h"

#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QRegularExpression>
#include <QWidget>
#include <cmath>

namespace PictureFit {

namespace {

// A painted pixel differs this much from the same pixel without the picture
// before it counts as the picture's ink (anti-aliasing fades out below it).
const int kInkStep = 40;

int step(QRgb a, QRgb b)
{
    // The largest difference over the four channels, alpha included.
    return qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))));
}

// The image the widget's own looks paint it with, in its normal state.
QString imageOf(const QWidget* w)
{
    static const QRegularExpression url(QStringLiteral("border-image\\s*:\\s*url\\(\\s*['\"]?([^)'\"\\s]+)"));
    const QRegularExpressionMatch m = url.match(w->styleSheet());
    if (!m.hasMatch())
        return QString();
    QString path = m.captured(1);
    // A "://name" url becomes ":/name", the resource path QImage loads. For example,
    // "://icons/a.png" turns into ":/icons/a.png".
    if (path.startsWith(QLatin1String("://")))
        path.remove(0, 1);
    return path;
}

// The image's ink as it shows over the colour under it.
QRect sourceInk(const QImage& image, QRgb under)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect ink;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            const int rest = 255 - qAlpha(p);
            // Pixels are premultiplied, so a pixel composited over under is its channel plus under
            // times the alpha it lacks.
            const QRgb shown = qRgb(qRed(p) + qRed(under) * rest / 255, qGreen(p) + qGreen(under) * rest / 255,
                                    qBlue(p) + qBlue(under) * rest / 255);
            // under is given full alpha so that, with qRgb's opaque result, the alpha channel
            // never counts as a step.
            if (step(shown, under | 0xff000000u) > kInkStep)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

QImage grabbed(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString sizeText(double w, double h)
{
    return QStringLiteral("%1 x %2").arg(w, 0, 'f', 0).arg(h, 0, 'f', 0);
}

} // namespace

QRect paintedInk(const QImage& with, const QImage& without, const QRect& area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Reads 32-bit pixels straight from the lines, which assumes both images come from grabbed
        // and area lies inside both.
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if (step(a[x], b[x]) > kInkStep)
                ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

QList<TextFit::Finding> misdrawn(QWidget* top, const QList<Expected>& expected, double factor)
{
    QList<TextFit::Finding> findings;
    for (const Expected& e : expected) {
        QWidget* w = e.widget;
        if (!w || !w->isVisibleTo(top))
            continue;
        const QString file = imageOf(w);
        const QImage image(file);
        if (image.isNull()) {
            findings.append({w, QString(), TextFit::pathOf(w, top) + QStringLiteral(": no picture in its looks")});
            continue;
        }
        // Its parents cut off what reaches past them, however it is drawn.
        const QRect whole(w->mapTo(top, QPoint(0, 0)), w->size());
        QRect shown = whole;
        // Each ancestor below top is intersected in top's coordinates; any shrink means part of
        // the picture can never show.
        for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
            shown &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
        if (shown != whole) {
            findings.append({w, QString(), TextFit::pathOf(w, top)
                                               + QStringLiteral(": its parents show %1 of its %2")
                                                     .arg(sizeText(shown.width(), shown.height()),
                                                          sizeText(whole.width(), whole.height()))});
            continue;
        }
        const QImage with = grabbed(top);
        // Hidden without a change of layout: its room stays as it was.
        auto* gone = new QGraphicsOpacityEffect;
        gone->setOpacity(0);
        w->setGraphicsEffect(gone);
        const QImage without = grabbed(top);
        // Setting a new effect deletes the opacity effect, so none is left on the widget.
        w->setGraphicsEffect(nullptr);
        const QRect area = whole & with.rect();
        if (area.isEmpty() || with.size() != without.size()) {
            findings.append({w, QString(), TextFit::pathOf(w, top) + QStringLiteral(": not painted")});
            continue;
        }
        const QRect painted = paintedInk(with, without, area);
        // The colour at the centre of the grab without the widget is taken as the backdrop the
        // picture's transparency shows.
        const QRect ink = sourceInk(image, without.pixel(area.center()));
        // For example, a 32 x 32 design at factor 2 from a 64 x 64 image gives sx 1.0. Ink 60 wide
        // then needs 60, and a slack of 3 accepts 57 to 63.
        const double sx = e.design.width() * factor / image.width();
        const double sy = e.design.height() * factor / image.height();
        const double needW = ink.width() * sx;
        const double needH = ink.height() * sy;
        // An anti-aliased edge may fall a pixel either way on each side, and
        // by a pixel of the image where it is enlarged.
        const double slackW = 2 + qMax(1.0, sx);
        const double slackH = 2 + qMax(1.0, sy);
        // A widget that widens need only reach the width, less the slack; otherwise its width must
        // match within the slack.
        const bool across = e.widens ? painted.width() >= needW - slackW : qAbs(painted.width() - needW) <= slackW;
        const bool down = qAbs(painted.height() - needH) <= slackH;
        // An invalid painted box means nothing changed between the grabs, which is always a
        // finding.
        if (painted.isValid() && across && down)
            continue;
        findings.append({w, QString(),
                         TextFit::pathOf(w, top)
                             + QStringLiteral(": %1 painted %2 at %3,%4 in its room %5, needs %6%7 (design %8 at %9)")
                                   .arg(file, sizeText(painted.width(), painted.height()))
                                   .arg(painted.x())
                                   .arg(painted.y())
                                   .arg(sizeText(area.width(), area.height()),
                                        e.widens ? QStringLiteral("at least ") : QString(), sizeText(needW, needH),
                                        sizeText(e.design.width(), e.design.height()))
                                   .arg(factor)});
        // TW_TEXTFIT_DUMP=<folder> keeps both pictures of each finding.
        const QString dump = qEnvironmentVariable("TW_TEXTFIT_DUMP");
        if (!dump.isEmpty()) {
            // Counts across all calls in the run, so each finding's pair of files gets its own
            // name.
            static int n = 0;
            const QString name = QStringLiteral("%1/picture-%2-%3").arg(dump, w->objectName()).arg(++n);
            with.save(name + QStringLiteral("-with.png"));
            without.save(name + QStringLiteral("-without.png"));
        }
    }
    return findings;
}

}
