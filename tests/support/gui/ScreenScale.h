#pragma once

// A screen of 96 x factor dpi for the life of the guard: every window takes
// its factor from it when it is built and again when it is shown, as on a
// user's screen, so the factor a test sets is the one its windows use. The
// screen's size is the real one (windows are placed and exposed on it).

#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"

#include <QGuiApplication>
#include <QScreen>

class ScreenScale
{
public:
    explicit ScreenScale(float factor)
        : m_factor(factor)
    {
        const QRect real = QGuiApplication::primaryScreen()->geometry();
        PopupBase::setScreenMetricsProvider([factor, real](QScreen*) {
            ScreenMetrics m;
            m.logicalDpi = 96.0 * double(factor);
            m.geometry = m.available = real;
            return m;
        });
        UIBaseData::instance()->setScale(factor);
    }
    ~ScreenScale()
    {
        PopupBase::setScreenMetricsProvider({});
        UIBaseData::instance()->setScale(1.0f);
    }
    ScreenScale(const ScreenScale&) = delete;
    ScreenScale& operator=(const ScreenScale&) = delete;

    float factor() const { return m_factor; }
    // Whether the interface and the popup (when given) draw at the factor.
    bool holds(const PopupBase* popup = nullptr) const
    {
        if (!qFuzzyCompare(UIBaseData::instance()->scale(), m_factor))
            return false;
        return !popup || qFuzzyCompare(popup->dpiRatio(), m_factor);
    }
    QString describe(const PopupBase* popup = nullptr) const
    {
        return QStringLiteral("set %1, interface at %2, window at %3")
            .arg(double(m_factor))
            .arg(double(UIBaseData::instance()->scale()))
            .arg(popup ? double(popup->dpiRatio()) : -1.0);
    }

private:
    float m_factor;
};
