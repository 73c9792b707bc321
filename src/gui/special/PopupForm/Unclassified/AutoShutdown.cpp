#include "gui/UIBaseData/UIBaseData.h"
#include "gui/special/PopupForm/Unclassified/MsgDialog.h"
#include "platform/Signals.h"

#include <QCoreApplication>
#include <QObject>

void UIBaseData::askAutoShutdown()
{
    UIBaseData* ui = instance();
    const int answer = MsgDialog::showMsg(QObject::tr("Automatic shutdown"), QString(), QString(),
                                          QObject::tr("Shutdown Now"), QObject::tr("Cancel"), QString(),
                                          ui->mainPopup(), QObject::tr("Warning"), 0);
    // A termination signal ends the program, not the computer, also when it
    // comes right after the answer.
    if (answer == MsgDialog::Button0 && !Signals::terminationRequested()) {
        ui->setShutdownRequested(true);
        QCoreApplication::quit();
    }
}
