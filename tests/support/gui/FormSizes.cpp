/*
 * Reads a designer form (a path below TW_SOURCE_DIR) for the minimum sizes it gives child widgets,
 * each keyed by its own and its parent's object names, and keeps them per file for the rest of the
 * run. unscaled then finds every shown widget under top with that name and parent. It reports one
 * whose minimum width or height falls below the form's figure times factor. Each finding carries
 * the widget's path from TextFit and the sizes compared.
 */
#include "FormSizes.h"
#include "TextFit.h"

#include <QFile>
#include <QHash>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <QXmlStreamReader>

namespace FormSizes {

namespace {

struct Designed
{
    QString parent;
    QString name;
    QSize minimum;
};

// The minimum sizes the form gives its widgets (not its own), read once per
// file: a widget's own <property name="minimumSize">, not a layout's.
QList<Designed> designed(const QString& uiFile)
{
    // Lives for the whole test program, so a form read for one window is not parsed again for the
    // next.
    static QHash<QString, QList<Designed>> cache;
    const auto found = cache.constFind(uiFile);
    if (found != cache.constEnd())
        return found.value();
    QList<Designed> out;
    QFile file(qEnvironmentVariable("TW_SOURCE_DIR") + QLatin1Char('/') + uiFile);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no form %s", qPrintable(file.fileName()));
    QXmlStreamReader xml(&file);
    // Stack of open element names. A width or height read below is consumed whole and never
    // pushed, so each end tag still pops its own start.
    QStringList elements;
    QStringList widgets;
    QString property;
    QSize size(-1, -1);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString element = xml.name().toString();
            if (element == QLatin1String("widget"))
                widgets << xml.attributes().value(QLatin1String("name")).toString();
            // Only a property whose direct parent is a widget counts, so a layout's minimumSize is
            // not taken for a widget's.
            if (element == QLatin1String("property") && elements.value(elements.size() - 1) == QLatin1String("widget"))
                property = xml.attributes().value(QLatin1String("name")).toString();
            if (property == QLatin1String("minimumSize") && (element == QLatin1String("width") || element == QLatin1String("height"))) {
                // readElementText reads through the matching end tag. The continue skips the push,
                // or the next takeLast would pop the wrong element.
                const int v = xml.readElementText().toInt();
                if (element == QLatin1String("width"))
                    size.setWidth(v);
                else
                    size.setHeight(v);
                continue;
            }
            elements << element;
        } else if (xml.isEndElement()) {
            const QString element = elements.takeLast();
            if (element == QLatin1String("property") && property == QLatin1String("minimumSize")) {
                // The form's own root is the window, which sizes itself.
                if (widgets.size() > 1 && (size.width() > 0 || size.height() > 0))
                    out.append({widgets.at(widgets.size() - 2), widgets.last(), size});
                // Reset so a side the next minimumSize leaves out stays -1 instead of carrying
                // over.
                size = QSize(-1, -1);
            }
            if (element == QLatin1String("property"))
                property.clear();
            if (element == QLatin1String("widget"))
                widgets.removeLast();
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(file.fileName()), qPrintable(xml.errorString()));
    cache.insert(uiFile, out);
    return out;
}

bool shown(QWidget* w, QWidget* top)
{
    // Climbs from w toward top. A hidden widget on the way, or running out of parents without
    // meeting top, means it is not shown under top.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isHidden())
            return false;
        if (p == top)
            return true;
    }
    return false;
}

} // namespace

QList<TextFit::Finding> unscaled(QWidget* top, const QString& uiFile, double factor)
{
    QList<TextFit::Finding> findings;
    for (const Designed& d : designed(uiFile)) {
        for (QWidget* w : top->findChildren<QWidget*>(d.name)) {
            if (!w->parentWidget() || w->parentWidget()->objectName() != d.parent || !shown(w, top))
                continue;
            // The rescale truncates a scaled design size; some windows round.
            const QSize least(int(d.minimum.width() * factor), int(d.minimum.height() * factor));
            const QSize has = w->minimumSize();
            if ((d.minimum.width() > 0 && has.width() < least.width())
                || (d.minimum.height() > 0 && has.height() < least.height()))
                findings.append({w, QString(),
                                 TextFit::pathOf(w, top)
                                     + QStringLiteral(": its minimum %1 x %2, the form's %3 x %4 at %5 is %6 x %7")
                                           .arg(has.width())
                                           .arg(has.height())
                                           .arg(d.minimum.width())
                                           .arg(d.minimum.height())
                                           .arg(factor)
                                           .arg(least.width())
                                           .arg(least.height())});
        }
    }
    return findings;
}

}
