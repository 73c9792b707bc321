#pragma once

// One fresh home of the program for a test that runs it whole: HOME with
// its XDG folders, a private runtime folder, a download folder, and the
// settings a new user's first start would hold (the download folder,
// English, today's promotion already seen). Removed with the object.

#include "DriverProgram.h"

#include "shell/SettingsStore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

class ProgramHome
{
public:
    // name: what the folder under TW_BINARY_DIR (or the temp folder) is
    // called, with a random tail.
    explicit ProgramHome(const char* name)
        : m_root(qEnvironmentVariable("TW_BINARY_DIR", QDir::tempPath()) + QLatin1Char('/') + QLatin1String(name)
                 + QStringLiteral("-XXXXXX"))
    {
        for (const char* d : {"home/.config", "home/.local/share", "home/.cache", "run", "output"})
            QDir().mkpath(m_root.filePath(QLatin1String(d)));
        QFile::setPermissions(m_root.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(engineFolder());
        setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(output()));
        setSetting(QStringLiteral("base/language"), QStringLiteral("en"));
        setSetting(QStringLiteral("base/AdCheckDate"), QDate::currentDate().toString(QStringLiteral("yyyy MM dd")));
    }

    bool isValid() const { return m_root.isValid(); }
    QString root() const { return m_root.path(); }
    QString home() const { return m_root.filePath(QStringLiteral("home")); }
    QString output() const { return m_root.filePath(QStringLiteral("output")); }
    QString settingsFolder() const { return home() + QStringLiteral("/.local/share/Quenmark/Tarnwick"); }
    QString engineFolder() const { return settingsFolder() + QStringLiteral("/youtube"); }
    QString listPath() const { return engineFolder() + QStringLiteral("/downloading.json"); }
    // Where the list keeps what it names beside it.
    QString keptFolder() const { return engineFolder() + QStringLiteral("/downloading-entries"); }

    void setSetting(const QString& key, const QString& value) const
    {
        SettingsStore store(settingsFolder(), false);
        store.setValue(key, value);
    }

    QProcessEnvironment environment(const QUrl& serviceBase) const
    {
        return DriverProgram::environment(home(), m_root.filePath(QStringLiteral("run")), serviceBase);
    }

private:
    QTemporaryDir m_root;
};
