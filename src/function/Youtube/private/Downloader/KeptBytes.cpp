#include "function/Youtube/private/Downloader/KeptBytes.h"

#include "function/Youtube/private/DownloaderProgram.h"
#include "shell/AtomicWrite.h"
#include "shell/Secrets.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrl>

namespace KeptBytes {

const QString kRequestFile = QStringLiteral("kept-bytes.json");

Told decide(const QVector<Verdict>& verdicts)
{
    Told told;
    told.noneIsIt = !verdicts.isEmpty();
    for (int i = 0; i < verdicts.size(); ++i) {
        if (verdicts.at(i) == Verdict::Same) {
            told.entry = i;
            told.noneIsIt = false;
            return told;
        }
        told.noneIsIt = told.noneIsIt && verdicts.at(i) == Verdict::Differs;
    }
    return told;
}

namespace {

// A format the launcher can ask for a stretch of: one served whole at its
// address, not in fragments of a list.
bool plainTransfer(const QJsonObject& format)
{
    const QString protocol = format.value(QStringLiteral("protocol")).toString();
    const QString scheme = QUrl(format.value(QStringLiteral("url")).toString()).scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    return web && (protocol.isEmpty() || protocol == QLatin1String("http") || protocol == QLatin1String("https"));
}

} // namespace

QByteArray request(const QVector<Kept>& kept, const QVector<QByteArray>& could, QVector<bool>* untold)
{
    untold->fill(false, could.size());
    QJsonArray asked;
    for (int i = 0; i < could.size(); ++i) {
        QHash<QString, QJsonObject> formats;
        for (const QJsonValue& f : QJsonDocument::fromJson(could.at(i)).object().value(QStringLiteral("formats")).toArray())
            formats.insert(f.toObject().value(QStringLiteral("format_id")).toString(), f.toObject());
        QJsonArray checks;
        for (const Kept& k : kept) {
            const QJsonObject format = formats.value(k.formatId);
            if (format.isEmpty() || !plainTransfer(format)) {
                (*untold)[i] = true;
                break;
            }
            const qint64 from = qMax<qint64>(0, k.size - kStretch);
            checks.append(QJsonObject{{QStringLiteral("url"), format.value(QStringLiteral("url"))},
                                      {QStringLiteral("headers"), format.value(QStringLiteral("http_headers"))},
                                      {QStringLiteral("file"), k.file},
                                      {QStringLiteral("from"), double(from)},
                                      {QStringLiteral("to"), double(k.size - 1)},
                                      {QStringLiteral("whole"), k.whole}});
        }
        if (!untold->at(i) && !checks.isEmpty())
            asked.append(QJsonObject{{QStringLiteral("entry"), i}, {QStringLiteral("checks"), checks}});
        else
            (*untold)[i] = true;
    }
    // The headers are the entry's own, without the account's cookies and
    // authorization: those go by the cookie jar and the page's login.
    return QJsonDocument(Secrets::withoutSecrets(QJsonObject{{QStringLiteral("entries"), asked}}))
        .toJson(QJsonDocument::Compact);
}

QVector<Verdict> verdictsOf(const QByteArray& out, const QString& token, const QVector<bool>& untold)
{
    QVector<Verdict> verdicts(untold.size(), Verdict::Untold);
    const QByteArray lead = token.toUtf8() + " b ";
    for (const QByteArray& line : out.split('\n')) {
        if (!line.startsWith(lead))
            continue;
        const QList<QByteArray> fields = line.mid(lead.size()).trimmed().split(' ');
        bool ok = false;
        const int i = fields.value(0).toInt(&ok);
        if (!ok || i < 0 || i >= verdicts.size() || untold.at(i))
            continue;
        const QByteArray word = fields.value(1);
        verdicts[i] = word == "same" ? Verdict::Same : word == "differs" ? Verdict::Differs : Verdict::Untold;
    }
    return verdicts;
}

Told tell(const QVector<Kept>& kept, const QVector<QByteArray>& could, const QString& folder,
          const QString& pageAddress, const std::function<bool()>& stop)
{
    if (kept.isEmpty() || could.isEmpty())
        return Told();
    QVector<bool> untold;
    const QByteArray asked = request(kept, could, &untold);
    if (!untold.contains(false))
        return decide(QVector<Verdict>(could.size(), Verdict::Untold));
    const QString file = QDir(folder).filePath(kRequestFile);
    // It holds the page's addresses, which may be signed for the user alone.
    QString why;
    if (!AtomicWrite::writeFile(file, asked, &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning().noquote() << "cannot write the request for the kept bytes:" << why;
        return Told();
    }
    struct Goes
    {
        QString file;
        ~Goes() { QFile::remove(file); }
    } goes{file};
    using namespace DownloaderProgram;
    ensureLauncher();
    const quint64 draw = QRandomGenerator::system()->generate64();
    const QString token = QStringLiteral("tw") + QString::number(draw, 16);
    // A password given with the page's address goes to its own site alone,
    // as the launcher gives it to a run of an entry.
    QProcessEnvironment env = environment(pageAddress);
    env.insert(QStringLiteral("TARNWICK_FACTS"), token);
    env.insert(QStringLiteral("TARNWICK_KEPT_BYTES"), file);
    const QStringList args = QStringList{QStringLiteral("--ignore-config")} + proxyArguments() + cookieArguments();
    const DownloaderRun::Result r = DownloaderRun::run(args, stop, 5000, &env);
    if (!r.started || r.stopped)
        return Told();
    const Told told = decide(verdictsOf(r.out, token, untold));
    qInfo() << "the bytes that came tell entry" << told.entry << "of" << could.size()
            << (told.noneIsIt ? "; none holds them" : "");
    return told;
}

} // namespace KeptBytes
