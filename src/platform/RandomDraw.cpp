/*
 * Routes bounded draws to a test's function when one is set, else to Qt's generator; key bytes
 * always come from the system generator.
 */
#include "platform/RandomDraw.h"

#include <QRandomGenerator>

namespace {
std::function<int(int, int)> g_draw;
}

namespace RandomDraw {

int bounded(int lowest, int highest)
{
    if (highest < lowest)
        return lowest;
    if (g_draw)
        return g_draw(lowest, highest);
    // Qt's upper end is excluded, so highest + 1 keeps highest drawable.
    return QRandomGenerator::global()->bounded(lowest, highest + 1);
}

void setDrawForTesting(std::function<int(int, int)> fn)
{
    g_draw = std::move(fn);
}

QByteArray keyBytes(int count)
{
    QByteArray bytes(qMax(0, count), '\0');
    for (char& b : bytes)
        b = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

}
