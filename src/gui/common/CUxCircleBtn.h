#pragma once

#include <QColor>
#include <QPushButton>

// A push button that paints its text once more, in the library's dark grey
// unless its owner gives it another colour (a text on a dark strip); the
// round shape comes from the caller's style sheet.
class CUxCircleBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit CUxCircleBtn(QWidget* parent = nullptr);
    // An invalid colour goes back to the grey.
    void setTextColor(const QColor& color);
    QColor textColor() const { return m_textColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_textColor{0x4a, 0x4d, 0x59};
};
