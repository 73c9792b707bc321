/*
 * Runs a two-step online version check and keeps the results. checkVersion downloads the version
 * file. onDownloadFinished parses that reply into m_current, picks a description address for the
 * user's language and downloads it, then parses the second reply as upgrade data and writes it as
 * a local copy. At construction the saved local copy, if any, is parsed into m_last, which the
 * getLast… accessors read. m_hasResult tells which step a reply belongs to, and m_checking blocks
 * overlapping checks.
 */
#include "function/VersionCheck/NetVersionMgr.h"

#include "function/VersionCheck/private/Downloader.h"
#include "shell/AtomicWrite.h"
#include "shell/ImageDownloader.h"
#include "shell/ProgramVersion.h"
#include "shell/ServiceHosts.h"
#include "shell/SettingsStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

namespace {

const char kTag[] = "Version&Upgrade";

NetVersionMgr* g_manager = nullptr;
void destroyManager()
{
    delete g_manager;
    g_manager = nullptr;
}
} // namespace

// Returns false without replacing an existing manager. The post routine deletes the manager when
// the application object is torn down.
bool NetVersionMgr::createInstance(const Environment& env)
{
    if (g_manager)
        return false;
    g_manager = new NetVersionMgr(env);
    // Its transfer thread must end before the application object does.
    qAddPostRoutine(destroyManager);
    return true;
}

// Creates a manager with a default environment on first use, so callers need not call
// createInstance.
NetVersionMgr* NetVersionMgr::instance()
{
    if (!g_manager)
        createInstance(Environment());
    return g_manager;
}

// Replaces any manager outright. The post routine is registered only when no manager existed
// before, since destroyManager deletes whichever one is current.
void NetVersionMgr::setInstanceEnvironmentForTesting(const Environment& env)
{
    const bool first = !g_manager;
    delete g_manager;
    g_manager = new NetVersionMgr(env);
    if (first)
        qAddPostRoutine(destroyManager);
}

NetVersionMgr::NetVersionMgr(const Environment& env, QObject* parent)
    : QObject(parent),
      m_settings(env.settings),
      m_icons(nullptr, env.settings),
      m_current(nullptr, env.images, env.settings),
      m_downloader(new Downloader(this)),
      m_last(nullptr, env.images, env.settings)
{
    // A non-positive timeout keeps the downloader's default.
    if (env.transferTimeoutMs > 0)
        m_downloader->setTimeout(env.transferTimeoutMs);
    m_versionFileUrl = env.versionFileUrl;
    // Without an explicit address, the URL is built from the stored base/site value, or from an
    // empty string when there is no settings store.
    if (m_versionFileUrl.isEmpty()) {
        SettingsStore* s = settings();
        m_versionFileUrl = ServiceHosts::versionFileUrl(s ? s->value(QStringLiteral("base/site")) : QString());
    }
    connect(m_downloader, &Downloader::doFinished, this, &NetVersionMgr::onDownloadFinished);

    // The saved copy fills m_last only; m_current is filled by a check.
    const QString localPath = localCopyPath();
    QFile local(localPath);
    if (!localPath.isEmpty() && local.open(QIODevice::ReadOnly))
        m_last.analyseUpgrade(local.readAll());

    connect(&m_icons, &JsonAnalyser::doAttachedAdsFinished, this, &NetVersionMgr::doAttachedAdsFinished);
}

NetVersionMgr::~NetVersionMgr()
{
    // The download thread must end before its owner's records go.
    delete m_downloader;
    m_downloader = nullptr;
}

SettingsStore* NetVersionMgr::settings() const
{
    // Falls back to the shared store when none was injected. The result may still be null, which
    // callers check.
    return m_settings ? m_settings : SettingsStore::instance();
}

QString NetVersionMgr::localCopyPath() const
{
    SettingsStore* s = settings();
    if (!s)
        return QString();
    const QString folder = SettingsStore::fromStoredPath(s->value(QStringLiteral("base/customProfilePath")));
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/upd");
}

// Returns true only when a cached answer exists and force is false. Otherwise it starts a download
// and returns false, and the result arrives later through doNetVersionChecked. A call during a
// running check returns false and starts nothing.
bool NetVersionMgr::checkVersion(bool force)
{
    if (m_checking)
        return false;
    m_cancelled = false;
    if (force)
        m_hasResult = false;
    if (m_hasResult)
        return true;
    m_dataValid = false;
    m_checking = true;
    // The downloader refuses only when busy, and then the check ends at once with false.
    if (!m_downloader->download(m_versionFileUrl, QString::fromLatin1(kTag))) {
        emit doNetVersionChecked(false);
        m_checking = false;
    }
    return false;
}

void NetVersionMgr::cancelCheck()
{
    m_cancelled = true;
    if (m_checking)
        m_downloader->stopTransfer();
}

void NetVersionMgr::finishCheck(bool valid)
{
    m_checking = false;
    emit doNetVersionChecked(valid);
}

void NetVersionMgr::onDownloadFinished(QByteArray data)
{
    // The first reply is the version file. m_hasResult flips here, so the next reply is treated as
    // upgrade data.
    if (!m_hasResult) {
        m_dataValid = m_current.analyseVersion(data);
        m_hasResult = true;
        if (!m_dataValid || m_cancelled) {
            // A cancelled check leaves no valid answer behind.
            m_dataValid = false;
            finishCheck(false);
            return;
        }
        // Stays false until the second reply proves the upgrade data valid.
        m_dataValid = false;
        SettingsStore* s = settings();
        QString code = s ? s->value(QStringLiteral("base/language")) : QString();
        // Falls back to the "en" entry when the language code has none.
        if (!m_current.versionInfo.descriptionUrls.contains(code))
            code = QStringLiteral("en");
        // The downloader takes only http(s) addresses from the data; anything
        // else ends at once with nothing, like a missing address.
        const QUrl address(m_current.versionInfo.descriptionUrls.value(code));
        if (!m_downloader->download(address, QString::fromLatin1(kTag)))
            finishCheck(false);
        return;
    }

    // The second reply is the upgrade data. Only a complete reply from a check that was not
    // cancelled is saved as the local copy. It goes into m_current; m_last keeps what was read at
    // construction.
    m_dataValid = m_current.analyseUpgrade(data) && !m_cancelled;
    finishCheck(m_dataValid);
    if (!m_dataValid)
        return;
    const QString path = localCopyPath();
    if (path.isEmpty())
        return;
    if (!AtomicWrite::writeFile(path, data))
        qWarning() << "cannot write the local copy" << path;
}

QString NetVersionMgr::getUpgradeUrl(bool* needUpdate, bool* forceUpdate) const
{
    // A result above zero from compareWithProgramVersion means the published version is newer. A
    // forced update needs both a newer version and a newer forced version, and its address wins
    // over the normal one.
    const bool need = compareWithProgramVersion(m_current.versionInfo.version) > 0;
    const bool force = need && compareWithProgramVersion(m_current.versionInfo.forced) > 0;
    if (needUpdate)
        *needUpdate = need;
    if (forceUpdate)
        *forceUpdate = force;
    if (force)
        return m_current.upgradeInfo.forcedUrl;
    if (need)
        return m_current.upgradeInfo.upgradeUrl;
    return QString();
}

bool NetVersionMgr::getLastAdsInfo(AdsInfo& out) const
{
    // Each getLast… method copies out of m_last. It returns false and leaves out untouched when
    // the relevant field is empty.
    if (m_last.adsInfo.details.isEmpty())
        return false;
    out = m_last.adsInfo;
    return true;
}

bool NetVersionMgr::getLastAdditionalToolsInfo_Downloader(QList<AdditionalToolInfo>& out) const
{
    if (m_last.additionalTools.isEmpty())
        return false;
    out = m_last.additionalTools;
    return true;
}

bool NetVersionMgr::getLastConvertInfo(QList<LinkInfo>& out) const
{
    if (m_last.convertLinks.isEmpty())
        return false;
    out = m_last.convertLinks;
    return true;
}

bool NetVersionMgr::getLastWebsiteLink(LinkInfo& out) const
{
    if (m_last.websiteLink.title.isEmpty())
        return false;
    out = m_last.websiteLink;
    return true;
}
