/*
 * Builds one checkable track row of a CUxTracksListBox: a check button, a name label and, for
 * subtitle streams, a mode button. A click on the check button or a release on the name is passed
 * to the box, which decides the outcome. setChecked sets the button, at once or after the box's
 * return delay, and reports the change through doSelect or doSelectNot. layoutRow places the parts
 * in design units and returns the width used, and each subclass adds its own part to the right.
 */
#include "gui/main/CUxTrackItem.h"

#include "gui/main/CUxTracksListBox.h"
#include "ui_trackitem.h"

#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/CUxTpTextIllus.h"
#include "gui/common/InkRoom.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cmath>

CUxTrackItem::CUxTrackItem(const QString& text, bool checked, int index, CUxTracksListBox* box, int maxNameWidth)
    : QUxItemBase(box->listWidget()), ui(new Ui::trackitem), m_box(box), m_rowIndex(index), m_maxNameWidth(maxNameWidth)
{
    ui->setupUi(this);
    ui->TrackNameLab->setTextFormat(Qt::PlainText);
    ui->TrackNameLab->setText(text);
    // The tooltip keeps the whole name, because layoutRow reads it back from there after the
    // label's text may have been elided.
    ui->TrackNameLab->setToolTip(text);
    ui->TrackNameLab->installEventFilter(this);
    setChecked(checked, false);
}

CUxTrackItem::~CUxTrackItem()
{
    delete ui;
}

bool CUxTrackItem::isChecked() const
{
    return ui->pushButton->isChecked();
}

void CUxTrackItem::setChecked(bool checked, bool delayed)
{
    // The signals go out at once, even when the button's change is delayed. Setting the button
    // does not emit clicked, so the box is not asked again.
    if (checked)
        emit doSelect();
    else
        emit doSelectNot();
    if (!delayed) {
        ui->pushButton->setChecked(checked);
        return;
    }
    // The row is the context: a popup hidden meanwhile takes the step along.
    QTimer::singleShot(CUxTracksListBox::kReturnDelayMs, this, [this, checked] { ui->pushButton->setChecked(checked); });
}

void CUxTrackItem::on_pushButton_clicked(bool checked)
{
    m_box->onItemToggled(m_rowIndex, checked);
}

bool CUxTrackItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->TrackNameLab && event->type() == QEvent::MouseButtonRelease) {
        // The switch may end the popup, and the row with it.
        QPointer<CUxTrackItem> self(this);
        m_box->switchToItem(m_rowIndex);
        if (!self)
            return true;
    }
    return QUxItemBase::eventFilter(watched, event);
}

int CUxTrackItem::layoutRow()
{
    QFont font(UIBaseData::instance()->fontFamily());
    font.setPixelSize(UIBaseData::scaled(12.0f));
    ui->TrackNameLab->setFont(font);
    // Measured in the font the label paints with, and its design width
    // taken back from that: the design font's width, scaled, fell short
    // of the scaled font's text where its size rounds up (13 px at 1.042).
    const double f = double(UIBaseData::instance()->scale());
    const QFontMetrics fm = ui->TrackNameLab->fontMetrics();
    const QString name = ui->TrackNameLab->toolTip();
    // Converts painted px back to design px, rounding up; the epsilon stops an exact quotient from
    // rounding up on float noise. At scale 1.25, 99 px painted plus 1 gives 80, and 100 plus 1
    // gives 81.
    const auto designWidth = [f](int px) { return int(std::ceil(px / f - 1e-6)); };
    QString shown = name;
    int width = designWidth(CUxTpTextIllus::paintedWidth(fm, name) + 1);
    // A negative limit means no limit. A name past the limit is clamped and elided in the middle
    // to the limit's scaled width.
    if (m_maxNameWidth >= 0 && m_maxNameWidth < width) {
        width = m_maxNameWidth;
        shown = InkRoom::elidedToFit(fm, name, UIBaseData::scaled(float(width)), Qt::ElideMiddle);
    }
    ui->TrackNameLab->setText(shown);
    ui->TrackNameLab->setBaseSize(width, 20);
    ui->TrackNameLab->resize(UIBaseData::scaledSize(QSize(width, 20)));
    setBasePos(ui->TrackNameLab, QPoint(24, 0));
    ui->pushButton->setBaseSize(18, 20);
    ui->pushButton->resize(UIBaseData::scaledSize(QSize(18, 20)));
    setBasePos(ui->pushButton, QPoint(1, 1));
    return width + 24;
}

CUxSubStreamTrackItem::CUxSubStreamTrackItem(const QString& text, bool checked, int index, CUxTracksListBox* box,
                                             int maxNameWidth, ModeHandler modeHandler, int mode)
    : CUxTrackItem(text, checked, index, box, maxNameWidth)
    , m_modeButton(new QPushButton(this))
    , m_modeHandler(modeHandler)
{
    m_modeButton->setObjectName(QStringLiteral("modeButton"));
    m_modeButton->setFocusPolicy(Qt::NoFocus);
    connect(m_modeButton, &QPushButton::clicked, this, &CUxSubStreamTrackItem::moudelBtnClicked);
    setMode(mode);
}

void CUxSubStreamTrackItem::setMode(int mode)
{
    // Any other mode hides the button and unchecks the row at once, without asking the box.
    if (mode == 0 || mode == 1) {
        m_modeButton->setText(mode == 0 ? QStringLiteral("S") : QStringLiteral("H"));
        m_modeButton->setToolTip(mode == 0 ? tr("Track") : tr("Built-in"));
        m_modeButton->show();
    } else {
        m_modeButton->setText(QString());
        m_modeButton->hide();
        emit doSelectNot();
        ui->pushButton->setChecked(false);
    }
    m_mode = mode;
}

int CUxSubStreamTrackItem::layoutRow()
{
    const int width = CUxTrackItem::layoutRow();
    m_modeButton->setBaseSize(20, 20);
    m_modeButton->resize(UIBaseData::scaledSize(QSize(20, 20)));
    // The base's width already includes the label's inset, so the button sits 2 px past it and the
    // returned width ends at the button's right edge.
    setBasePos(m_modeButton, QPoint(width + 2, 0));
    return width + 22;
}

void CUxSubStreamTrackItem::moudelBtnClicked()
{
    // From the event loop, with the row as context: the click has finished
    // and a popup hidden meanwhile takes the step along.
    QTimer::singleShot(0, this, [this] {
        const int from = m_mode;
        // m_mode is read when this step runs, not at the click. Modes 0 and 1 swap, and any other
        // mode asks for -1.
        const int target = from == 0 ? 1 : (from == 1 ? 0 : -1);
        QString message;
        if (from == 0)
            message = tr("The built-in subtitle is fully loaded!");
        else if (from == 1)
            message = tr("External subtitle is fully loaded!");
        // These defaults stand when the handler leaves them alone or there is no handler, which
        // counts as a refusal. Reason 6 replaces the message, and an empty message shows no tip.
        int reason = 5;
        int otherIndex = -1;
        int otherMode = 2;
        const bool accepted = m_modeHandler ? m_modeHandler(m_rowIndex, target, &reason, &otherIndex, &otherMode) : false;
        if (accepted) {
            setMode(target);
            if (auto* other = qobject_cast<CUxSubStreamTrackItem*>(m_box->trackItem(otherIndex)))
                other->setMode(otherMode);
            return;
        }
        if (reason == 6)
            message = tr("External picture subtitle is not supported!");
        if (!message.isEmpty())
            m_box->showTip(message);
    });
}
