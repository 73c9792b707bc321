// The services of UIBaseData that reach outside the program: the file
// manager, tracked web links, restarting, and language names.
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/UIBaseData/UIServiceHooks.h"

#include "platform/FileManager.h"
#include "platform/MailClient.h"
#include "shell/ProgramVersion.h"
#include "shell/ServiceHosts.h"
#include "shell/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <unicode/uloc.h>

namespace {

// Each hook starts unset; while a hook tests false, the matching function below falls back to the
// Qt call. Each setter moves its new hook over the old one, so the last call wins.
UIServiceHooks::StartDetached g_startDetached;
UIServiceHooks::Quit g_quit;
UIServiceHooks::ChooseFolder g_chooseFolder;
UIServiceHooks::ApplicationState g_applicationState;
UIServiceHooks::Alert g_alert;

// Reads key from the shared settings store and gives an empty string when no store exists, so a
// missing store reads like an unset key.
QString setting(const char* key)
{
    SettingsStore* s = SettingsStore::instance();
    return s ? s->value(QString::fromLatin1(key)) : QString();
}

// Paths may come with either separator from stored settings; the program
// never makes a file name with a backslash in it.
QString localPath(const QString& p)
{
    // Backslashes become slashes after SettingsStore::fromStoredPath and before cleanPath, so
    // "dir\sub\..\x" ends as "dir/x" and joins cleanly with the slash-built paths below.
    return QDir::cleanPath(SettingsStore::fromStoredPath(p).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

const char kProductCode[] = "tarnwk-";

} // namespace

namespace UIServiceHooks {

void setStartDetached(StartDetached fn)
{
    g_startDetached = std::move(fn);
}

void setQuit(Quit fn)
{
    g_quit = std::move(fn);
}

void setChooseFolder(ChooseFolder fn)
{
    g_chooseFolder = std::move(fn);
}

void setApplicationState(ApplicationState fn)
{
    g_applicationState = std::move(fn);
}

void setAlert(Alert fn)
{
    g_alert = std::move(fn);
}

Qt::ApplicationState applicationState()
{
    return g_applicationState ? g_applicationState() : QGuiApplication::applicationState();
}

// With no hook and a null window nothing happens; QApplication::alert is never given a null window
// here.
void alert(QWidget* window, int ms)
{
    if (g_alert)
        g_alert(window, ms);
    else if (window)
        QApplication::alert(window, ms);
}

// The default dialog has no parent and lists directories only; it returns an empty string when the
// user cancels.
QString chooseFolder(const QString& title, const QString& start)
{
    if (g_chooseFolder)
        return g_chooseFolder(title, start);
    return QFileDialog::getExistingDirectory(nullptr, title, start, QFileDialog::ShowDirsOnly);
}

}

void UIBaseData::OpenFolderAndSelectFiles(const QString& folder, const QStringList& files)
{
    const QString dir = localPath(folder);
    // The emptiness test is on the raw argument and the directory test on the cleaned path; when
    // either fails the call only logs a warning and the file manager is not opened.
    if (folder.isEmpty() || !QFileInfo(dir).isDir()) {
        qWarning() << "can not open folder" << folder;
        return;
    }
    QStringList kept;
    for (const QString& f : files) {
        QString p = localPath(f);
        // Relative names are taken inside the folder: "a.txt" in "/d" becomes "/d/a.txt".
        if (QFileInfo(p).isRelative())
            p = dir + QLatin1Char('/') + p;
        // A link counts even when its target is gone, since exists() follows links and isSymLink()
        // does not. An empty name is dropped here, because it would otherwise become the folder
        // path with a trailing slash.
        if (!f.isEmpty() && (QFileInfo::exists(p) || QFileInfo(p).isSymLink()))
            kept << p;
        else
            qWarning().noquote() << QStringLiteral("can not creat ITEMIDLIST point! file = ") + f;
    }
    // When no file survives, the folder is opened with nothing selected.
    if (!kept.isEmpty())
        FileManager::showItems(dir, kept);
    else
        FileManager::openFolder(dir);
}

// Builds kProductCode + version + "-" + tag + "-undef", plus "-" and the series when one is set;
// version "1.2" and tag "menu" with no series give kProductCode followed by "1.2-menu-undef". It
// joins with "&" when url already holds a "?" and with "?" otherwise, and the value is not
// percent-encoded here.
QString appendLinkParams(const QString& url, const QString& tag)
{
    QString value = QString::fromLatin1(kProductCode) + ProgramVersion::current().toString() + QLatin1Char('-') + tag
                    + QStringLiteral("-undef");
    const QString series = setting("base/series");
    if (!series.isEmpty())
        value += QLatin1Char('-') + series;
    return url + (url.contains(QLatin1Char('?')) ? QStringLiteral("&ttsoft=") : QStringLiteral("?ttsoft=")) + value;
}

bool UIBaseData::openPHPParams(const QString& fromUi, const QString& target)
{
    // A mail link names local report files and is meant for the user's mail
    // program, not for the redirect server: it goes to the mail client as it is.
    if (fromUi.isEmpty() && target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        const bool accepted = MailClient::open(QUrl(target));
        qDebug().noquote() << "openMailLink:" << accepted;
        return accepted;
    }
    // Only links opened from a named interface spot get the ttsoft value; with fromUi empty the
    // target is passed on unchanged.
    const QString jump = fromUi.isEmpty() ? target : appendLinkParams(target, fromUi);
    const QString base = ServiceHosts::editionSite(setting("base/site")) + ServiceHosts::redirectScriptPath();
    // Only jump is percent-encoded; the settings values and fromUi go in as they are, and pvs is
    // always empty.
    const QString query = QStringLiteral("an=") + QString::fromLatin1(kProductCode)
                          + QStringLiteral("&cvs=") + ProgramVersion::current().toString()
                          + QStringLiteral("&pvs=")
                          + QStringLiteral("&cb=") + setting("base/series")
                          + QStringLiteral("&lang=") + setting("base/language")
                          + QStringLiteral("&fui=") + fromUi
                          + QStringLiteral("&jump=") + QString::fromLatin1(QUrl::toPercentEncoding(jump));
    // h is the hex MD5 of the query exactly as built, before "&h=" is appended, so any change to
    // the order or contents of the query changes h.
    const QString h = QString::fromLatin1(QCryptographicHash::hash(query.toUtf8(), QCryptographicHash::Md5).toHex());
    const QString address = base + query + QStringLiteral("&h=") + h;
    qDebug().noquote() << "openPhpLink:" << address;
    // The result only says whether the desktop accepted the URL.
    return QDesktopServices::openUrl(QUrl(address));
}

void UIBaseData::restartApplication()
{
    // The cached reply of the version check goes, so the new instance asks afresh.
    const QString profile = setting("base/customProfilePath");
    // Without a custom profile path, no file is removed.
    if (!profile.isEmpty())
        QFile::remove(localPath(profile) + QStringLiteral("/upd"));
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList args = {QStringLiteral("normal"), QStringLiteral("restart")};
    // The new instance is started before this one quits, and the quit happens even when the start
    // failed, so a failed restart leaves the program closed.
    const bool started = g_startDetached ? g_startDetached(program, args) : QProcess::startDetached(program, args);
    if (!started)
        qWarning() << "restart: cannot start" << program;
    if (g_quit)
        g_quit();
    else
        QCoreApplication::quit();
}

void UIBaseData::loadLanguageTable(QMap<QString, QString>& table)
{
    // Registers the resource bundle named lct so that ":/res/lct" can be opened when that bundle
    // is linked in statically.
    Q_INIT_RESOURCE(lct);
    QFile file(QStringLiteral(":/res/lct"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = QString::fromUtf8(file.readAll());
    // A leading byte-order mark would otherwise stick to the first key.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Entries are split at ";", braces are dropped, and the first two comma parts become key and
    // name with every space removed, so "{en, English}" gives "en" -> "English". Entries with
    // fewer than two parts or an empty key are skipped, and a later duplicate key replaces the
    // earlier one.
    const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString part : parts) {
        part.remove(QLatin1Char('{'));
        part.remove(QLatin1Char('}'));
        part.remove(QStringLiteral("\r\n\t"));
        const QStringList pieces = part.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (pieces.size() < 2)
            continue;
        QString key = pieces.at(0);
        QString name = pieces.at(1);
        key.remove(QLatin1Char(' '));
        name.remove(QLatin1Char(' '));
        key = key.trimmed();
        name = name.trimmed();
        if (!key.isEmpty())
            table.insert(key, name);
    }
}

QString UIBaseData::languageNativeName(const QString& code)
{
    // Built once, on the first call. Keys keep the case written in the resource while lookups are
    // lower-cased, so only lower-case keys can match. An unknown code comes back unchanged.
    static const QMap<QString, QString> table = [] {
        QMap<QString, QString> t;
        loadLanguageTable(t);
        return t;
    }();
    const auto it = table.constFind(code.toLower());
    return it == table.constEnd() ? code : it.value();
}

QString UIBaseData::languageName(const QString& code)
{
    // ICU's locale names: the interface's codes ("pt-pt", "zh-hans") and
    // the site's ("en-US") with "_" for "-".
    const auto icu = [](QString c) { return c.replace(QLatin1Char('-'), QLatin1Char('_')).toUtf8(); };
    // Names are given in the interface language from settings, so with the setting "fr" the code
    // "de" comes back as "allemand".
    const QByteArray display = icu(setting("base/language"));
    const QByteArray locale = icu(code);
    UChar name[160];
    UErrorCode status = U_ZERO_ERROR;
    // n is the length of the full name. A name longer than the 160-unit buffer sets a failure
    // status. When n equals 160 the name is used as is, since its length is passed to fromUtf16.
    const int32_t n = uloc_getDisplayName(locale.constData(), display.constData(), name, 160, &status);
    // A code ICU does not know comes back as itself, with a warning.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || n <= 0 || n > 160)
        return code;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(name), n);
}
