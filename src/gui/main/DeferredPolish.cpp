#include "gui/main/DeferredPolish.h"

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QWidget>

namespace {

constexpr int kBatch = 64;

// Rows left hidden for their polish, by every batch so far: a later batch
// posts the requests it dropped again, and must not post them to the
// parts of an earlier batch's rows, which would polish them out of view.
QSet<const QWidget*>& rowsWaiting()
{
    static QSet<const QWidget*> rows;
    return rows;
}

bool waitsForItsRow(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->isHidden() && rowsWaiting().contains(p))
            return true;
    return false;
}

} // namespace

DeferredPolish::~DeferredPolish()
{
    flush();
    // Only where the rows ended up counts: appending moves the earlier ones
    // out of view.
    for (QWidget* row : qAsConst(m_rows)) {
        if (!row->isHidden()) {
            row->ensurePolished();
        } else if (!rowsWaiting().contains(row)) {
            rowsWaiting().insert(row);
            QObject::connect(row, &QObject::destroyed, [row] { rowsWaiting().remove(row); });
        }
    }
    if (!m_dropped)
        return;
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget* w : all) {
        if (!w->testAttribute(Qt::WA_WState_Polished) && !waitsForItsRow(w))
            QCoreApplication::postEvent(w, new QEvent(QEvent::PolishRequest));
    }
}

void DeferredPolish::add(QWidget* row)
{
    m_batch.append(row);
    if (m_batch.size() == kBatch)
        flush();
}

void DeferredPolish::flush()
{
    if (m_batch.isEmpty())
        return;
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    m_dropped = true;
    m_rows += m_batch;
    m_batch.clear();
}
