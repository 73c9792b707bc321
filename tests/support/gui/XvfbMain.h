#pragma once

// A test main for tests that need real windows: the test starts itself again
// under xvfb-run (a private virtual X display, 96 dpi, no compositor) and
// runs there.
//
//   TW_XVFB_TEST_MAIN(TestClass)
//   TW_XVFB_TEST_MAIN_SCREEN(TestClass, "2400x1600")

#include "XvfbReenter.h"

#include <QApplication>
#include <QtTest>

#define TW_XVFB_TEST_MAIN(TestObject) TW_XVFB_TEST_MAIN_SCREEN(TestObject, "1600x1000")

// The same on a screen of the given size ("2400x1600"), for windows drawn
// at large factors.
#define TW_XVFB_TEST_MAIN_SCREEN(TestObject, screen)          \
    int main(int argc, char** argv)                            \
    {                                                          \
        XvfbMain::reenterUnderXvfb(argc, argv, screen);        \
        QApplication app(argc, argv);                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);               \
        TestObject tc;                                         \
        return QTest::qExec(&tc, argc, argv);                  \
    }
