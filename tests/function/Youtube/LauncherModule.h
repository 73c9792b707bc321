#pragma once

// The program's launcher loaded as a Python module ("m") beside Debian's
// yt-dlp, to see what its own functions and yt-dlp's make of arguments: the
// code given runs with the arguments as sys.argv[2:].

#include "function/Youtube/private/DownloaderProgram.h"
#include "Waits.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

struct LauncherRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline LauncherRun runWithLauncher(const QString& code, const QStringList& arguments)
{
    LauncherRun run;
    QTemporaryDir dir;
    QFile launcher(dir.filePath(QStringLiteral("launcher.py")));
    if (!launcher.open(QIODevice::WriteOnly) || launcher.write(DownloaderProgram::launcherScript()) <= 0)
        return run;
    launcher.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-I"), QStringLiteral("-c"),
                             QStringLiteral("import importlib.machinery, importlib.util, sys\n"
                                            "loader = importlib.machinery.SourceFileLoader('l', sys.argv[1])\n"
                                            "m = importlib.util.module_from_spec(importlib.util.spec_from_loader('l', loader))\n"
                                            "loader.exec_module(m)\n")
                                 + code,
                             launcher.fileName()}
                     + arguments);
    if (!python.waitForFinished(Waits::ms(30000)))
        return run;
    run.exitCode = python.exitStatus() == QProcess::NormalExit ? python.exitCode() : -1;
    run.out = python.readAllStandardOutput();
    run.err = python.readAllStandardError();
    return run;
}
