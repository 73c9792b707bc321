#pragma once

// What a folder holds, by name: every path below it, hidden ones too, as it
// stands below the folder, sorted.

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

inline QStringList namesUnder(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}
