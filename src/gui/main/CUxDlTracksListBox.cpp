/*
 * Lists a video's download formats as checkable rows, each painting its format, resolution and
 * size in three columns whose widths are shared by every row. After the base has asked its
 * handlers about a toggle or a switch, the box settles the outcome: an accepted check unchecks the
 * other checked row, a refused change is undone with a tip, and an accepted switch hides the box.
 * Each row measures its texts, widens the shared columns, lays itself out, and then paints the
 * columns from a filter on its name label.
 */
#include "gui/main/CUxDlTracksListBox.h"

#include "ui_trackitem.h"

#include "function/Youtube/YoutubeStructure.h"
#include "gui/UIBaseData/UIBaseData.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace {
// Shared by every format row of the run, so that columns line up across
// rows and popups; they only grow.
int g_formatWidth = 0;
int g_resolutionWidth = 0;
int g_sizeWidth = 0;
// Design px between two columns.
constexpr float kColumnGap = 6.0f;
}

CUxDlTracksListBox::CUxDlTracksListBox(CheckHandler check, ModeQuery mode, RefusalQuery refusal, SwitchHandler sw,
                                       QWidget* parent)
    : CUxTracksListBox(check, mode, refusal, sw, nullptr, parent, 0)
{
}

// There are four cases. Checked and accepted drops the other checked row at once. Checked but
// refused undoes the check. Unchecked but refused checks it again, so the last chosen row cannot
// be cleared. Unchecked and accepted needs nothing.
void CUxDlTracksListBox::afterItemToggled(int index, bool checked, bool accepted)
{
    if (checked && accepted) {
        if (CUxTrackItem* other = otherCheckedItem(index))
            other->setChecked(false, false);
    } else if (checked) {
        showTip(tr("The chosen track has been beyond the number limit!"));
        setItemChecked(index, false, true);
    } else if (!accepted) {
        showTip(tr("Must choose at lest one track!"));
        setItemChecked(index, true, true);
    }
}

void CUxDlTracksListBox::afterItemSwitched(int, bool accepted)
{
    if (accepted)
        hide();
}

// The base gets an empty name and no width limit (-1), so the label's own text stays empty and
// only the filter's painting shows. Each row raises the shared widths to its own texts, measured
// in the scaled 12 px font set below.
CUxDlTrackItem::CUxDlTrackItem(const DownloadMedia& entry, bool checked, int index, CUxDlTracksListBox* box)
    : CUxTrackItem(QString(), checked, index, box, -1), m_media(entry)
{
    ui->TrackNameLab->installEventFilter(this);
    using Youtube_Structure::shownValue;
    m_formatText = tr("Format: %1").arg(shownValue(entry.format));
    m_resolutionText = tr("Resolution: %1").arg(shownValue(entry.resolution));
    m_sizeText = tr("Size: %1").arg(shownValue(entry.fileSize));
    QFont font(UIBaseData::instance()->fontFamily());
    font.setPixelSize(UIBaseData::scaled(12.0f));
    ui->TrackNameLab->setFont(font);
    const QFontMetrics fm = ui->TrackNameLab->fontMetrics();
    g_formatWidth = qMax(g_formatWidth, fm.horizontalAdvance(m_formatText));
    g_resolutionWidth = qMax(g_resolutionWidth, fm.horizontalAdvance(m_resolutionText));
    g_sizeWidth = qMax(g_sizeWidth, fm.horizontalAdvance(m_sizeText));
    layoutRow();
}

int CUxDlTrackItem::formatColumnWidth()
{
    return g_formatWidth;
}

int CUxDlTrackItem::resolutionColumnWidth()
{
    return g_resolutionWidth;
}

int CUxDlTrackItem::sizeColumnWidth()
{
    return g_sizeWidth;
}

int CUxDlTrackItem::layoutRow()
{
    // The label spans the three columns and two gaps; the 24 px label inset gives the row width.
    // For example, columns of 80, 100 and 70 make a label 262 wide and a row 286 wide. A row laid
    // out before a wider one keeps its size, but its painting reads the current widths.
    const int total = g_formatWidth + g_resolutionWidth + g_sizeWidth;
    QFont font(UIBaseData::instance()->fontFamily());
    font.setPixelSize(UIBaseData::scaled(12.0f));
    ui->TrackNameLab->setFont(font);
    setBasePos(ui->TrackNameLab, QPoint(24, 0));
    ui->TrackNameLab->setBaseSize(total + 12, 20);
    ui->TrackNameLab->resize(UIBaseData::scaledSize(QSize(total + 12, 20)));
    ui->pushButton->setBaseSize(18, 20);
    ui->pushButton->resize(UIBaseData::scaledSize(QSize(18, 20)));
    setBasePos(ui->pushButton, QPoint(1, 1));
    return total + 36;
}

bool CUxDlTrackItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->TrackNameLab && event->type() == QEvent::Paint) {
        QLabel* label = ui->TrackNameLab;
        QPainter painter(label);
        QStyleOption option;
        option.initFrom(label);
        label->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, label);
        painter.setFont(label->font());
        painter.setPen(label->palette().color(QPalette::WindowText));
        const int gap = UIBaseData::scaled(kColumnGap);
        const int h = label->height();
        const int flags = Qt::AlignLeft | Qt::AlignVCenter;
        painter.drawText(QRect(0, 0, g_formatWidth + gap, h), flags, m_formatText);
        painter.drawText(QRect(g_formatWidth + gap, 0, g_resolutionWidth + gap, h), flags, m_resolutionText);
        // The last column reaches at least to the label's right edge, so a long size text is not
        // clipped short of the label.
        painter.drawText(QRect(g_formatWidth + g_resolutionWidth + 2 * gap, 0, qMax(g_sizeWidth, label->width()), h), flags,
                         m_sizeText);
    }
    // The base reports a release on the name as a switch.
    return CUxTrackItem::eventFilter(watched, event);
}
