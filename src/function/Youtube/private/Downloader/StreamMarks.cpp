/*
 * Keeps a per-folder JSON record of each stream's fetch state, the finished output, the steps run
 * after the download and an output set aside as refused. Every write loads the whole file, changes
 * one section ("streams", "finished", "steps" or "refused") and saves it all back through
 * AtomicWrite, so the other sections survive; nothing is cached between calls. Marks that name a
 * file carry its size and modification time, and a mark is trusted only while sameFile still
 * matches them. setStream carries a stream's doubted flag, origin and cut-back point forward from
 * its previous mark, while origin() replaces the origin and drops the cut-back point.
 */
#include "function/Youtube/private/Downloader/StreamMarks.h"

#include "shell/AtomicWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace StreamMarks {

namespace {

const QString kFile = QStringLiteral("stream-marks.json");
const QString kStreams = QStringLiteral("streams");
const QString kFinished = QStringLiteral("finished");
const QString kSteps = QStringLiteral("steps");
const QString kLeftOut = QStringLiteral("leftOut");
const QString kLanguagesLeftOut = QStringLiteral("subtitlesLeftOut");
const QString kRefused = QStringLiteral("refused");
const QString kOrigin = QStringLiteral("origin");
const QString kCutBackAt = QStringLiteral("cutBackAt");

// A missing or unreadable file yields an empty object. Malformed JSON also gives a null document
// whose object() is empty, so callers simply see no marks.
QJsonObject load(const QString& folder)
{
    QFile f(QDir(folder).filePath(kFile));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// An empty folder is refused so that no mark is written relative to the working directory.
// Otherwise the result is whatever AtomicWrite::writeFile reports.
bool save(const QString& folder, const QJsonObject& marks)
{
    if (folder.isEmpty())
        return false;
    return AtomicWrite::writeFile(QDir(folder).filePath(kFile), QJsonDocument(marks).toJson(QJsonDocument::Compact));
}

// The file as it is now: a mark holds only while these still match.
QJsonObject fileFacts(const QString& path)
{
    // Size and time are stored as doubles because JSON numbers are doubles. Millisecond timestamps
    // and file sizes stay below 2^53, so they round-trip exactly.
    const QFileInfo fi(path);
    QJsonObject o;
    o.insert(QStringLiteral("size"), double(fi.size()));
    o.insert(QStringLiteral("mtime"), double(fi.lastModified().toMSecsSinceEpoch()));
    return o;
}

// A missing key reads as -1 and so never matches. A zero-length file never matches either, so an
// empty file is never taken for the marked one.
bool sameFile(const QString& path, const QJsonObject& mark)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.size() > 0 && mark.value(QStringLiteral("size")).toDouble(-1) == double(fi.size())
           && mark.value(QStringLiteral("mtime")).toDouble(-1) == double(fi.lastModified().toMSecsSinceEpoch());
}

// The file an entry names: only a plain name inside the folder (the file
// is the program's own), while it is still the file it was; else empty.
QString namedFile(const QString& folder, const QJsonObject& entry)
{
    // Rejects names that could leave the folder or name a hidden file. "../x" contains '/' and
    // ".x" starts with '.'. A name such as "out.mp4" is accepted only while its size and mtime
    // equal the mark's.
    const QString name = entry.value(QStringLiteral("name")).toString();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))
        || !sameFile(QDir(folder).filePath(name), entry))
        return QString();
    return name;
}

// The new entry replaces the stream's whole previous mark. Only the keys copied below survive from
// the old one, so fragments or stated left out of entry are lost.
bool setStream(const QString& folder, const QString& name, QJsonObject entry)
{
    QJsonObject marks = load(folder);
    QJsonObject streams = marks.value(kStreams).toObject();
    // The fetch once more of a whole transfer that did not read is the
    // last: what it brings is the site's file, however often it is seen.
    const QString doubted = QStringLiteral("doubted");
    // This is an empty object when the stream had no mark, so nothing is carried forward.
    const QJsonObject before = streams.value(name).toObject();
    if (before.value(doubted).toBool())
        entry.insert(doubted, true);
    // What its first transfer was told holds for every byte after it, and a
    // cut back stays known while the stream does.
    for (const QString& key : {kOrigin, kCutBackAt})
        if (!entry.contains(key) && before.contains(key))
            entry.insert(key, before.value(key));
    streams.insert(name, entry);
    marks.insert(kStreams, streams);
    return save(folder, marks);
}

// A shared load–edit–save of the "steps" section. edit receives the current section, or an empty
// object when there is none.
template <typename F>
bool editSteps(const QString& folder, F edit)
{
    QJsonObject marks = load(folder);
    QJsonObject steps = marks.value(kSteps).toObject();
    edit(steps);
    marks.insert(kSteps, steps);
    return save(folder, marks);
}

} // namespace

QString fileName()
{
    return kFile;
}

Mark read(const QString& folder, const QString& name)
{
    const QJsonObject entry = load(folder).value(kStreams).toObject().value(name).toObject();
    Mark m;
    const QString state = entry.value(QStringLiteral("state")).toString();
    m.fragments = entry.value(QStringLiteral("fragments")).toBool();
    m.stated = entry.value(QStringLiteral("stated")).toBool();
    m.doubted = entry.value(QStringLiteral("doubted")).toBool();
    m.cutBackAt = qint64(entry.value(kCutBackAt).toDouble(-1));
    const QJsonValue origin = entry.value(kOrigin);
    m.hasOrigin = origin.isObject();
    if (m.hasOrigin) {
        const QJsonObject o = origin.toObject();
        const double length = o.value(QStringLiteral("length")).toDouble(-1);
        // The length is kept only if it is a non-negative whole number. For example, 1.5 or -3
        // becomes -1, which Origin::known() treats as not told.
        m.origin.length = length >= 0 && length == std::floor(length) ? qint64(length) : -1;
        m.origin.etag = o.value(QStringLiteral("etag")).toString();
        m.origin.lastModified = o.value(QStringLiteral("lastModified")).toString();
        m.origin.type = o.value(QStringLiteral("type")).toString();
    }
    // Any state string other than the three below leaves the mark Unknown.
    if (state == QLatin1String("fetching"))
        m.state = State::Fetching;
    else if (state == QLatin1String("holed"))
        m.state = State::Holed;
    else if (state == QLatin1String("whole")) {
        // Changed since it was seen: what it holds now was not seen.
        const QString path = QDir(folder).filePath(name);
        m.state = sameFile(path, entry) ? State::Whole : State::Fetching;
        // rewritten is set only when the changed file still has bytes. A whole file that has
        // vanished reads as Fetching without rewritten.
        m.rewritten = m.state == State::Fetching && QFileInfo(path).size() > 0;
    }
    return m;
}

bool fetching(const QString& folder, const QString& name, bool fragments)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("state"), QStringLiteral("fetching"));
    entry.insert(QStringLiteral("fragments"), fragments);
    return setStream(folder, name, entry);
}

// The facts are taken now, so this must follow the file's last write. A later write would make
// read() report Fetching.
bool whole(const QString& folder, const QString& name, bool fragments, bool stated)
{
    QJsonObject entry = fileFacts(QDir(folder).filePath(name));
    entry.insert(QStringLiteral("state"), QStringLiteral("whole"));
    entry.insert(QStringLiteral("fragments"), fragments);
    entry.insert(QStringLiteral("stated"), stated);
    return setStream(folder, name, entry);
}

// No fragments key is written, so read() gives fragments false for a doubted mark.
bool doubted(const QString& folder, const QString& name)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("state"), QStringLiteral("fetching"));
    entry.insert(QStringLiteral("doubted"), true);
    return setStream(folder, name, entry);
}

// length is written only when known, and empty validators or type are omitted. An Origin with
// nothing told becomes an empty object.
QJsonObject originObject(const Origin& origin)
{
    QJsonObject o;
    if (origin.known())
        o.insert(QStringLiteral("length"), double(origin.length));
    for (const auto& [key, value] : {std::pair<QString, QString>{QStringLiteral("etag"), origin.etag},
                                     {QStringLiteral("lastModified"), origin.lastModified},
                                     {QStringLiteral("type"), origin.type}})
        if (!value.isEmpty())
            o.insert(key, value);
    return o;
}

// Unlike setStream, this keeps the stream's other keys (state, fragments, doubted) and replaces
// only the origin. If no mark exists yet, it creates a fetching one.
bool origin(const QString& folder, const QString& name, const Origin& origin)
{
    const QJsonObject o = originObject(origin);
    QJsonObject marks = load(folder);
    QJsonObject streams = marks.value(kStreams).toObject();
    QJsonObject entry = streams.value(name).toObject();
    if (entry.isEmpty())
        entry.insert(QStringLiteral("state"), QStringLiteral("fetching"));
    entry.insert(kOrigin, o);
    // Written anew from its first byte: no part of it was cut back.
    entry.remove(kCutBackAt);
    streams.insert(name, entry);
    marks.insert(kStreams, streams);
    return save(folder, marks);
}

// Goes through setStream, so origin and doubted carry over from the earlier mark. The cutBackAt
// given here replaces any older one.
bool cutBack(const QString& folder, const QString& name, qint64 at)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("state"), QStringLiteral("fetching"));
    entry.insert(QStringLiteral("fragments"), false);
    entry.insert(kCutBackAt, double(at));
    return setStream(folder, name, entry);
}

// A stream with no mark returns true without rewriting the file.
bool forget(const QString& folder, const QString& name)
{
    QJsonObject marks = load(folder);
    QJsonObject streams = marks.value(kStreams).toObject();
    if (!streams.contains(name))
        return true;
    streams.remove(name);
    marks.insert(kStreams, streams);
    return save(folder, marks);
}

// A folder holds one finished mark, and each call replaces the previous one, including its name.
bool finished(const QString& folder, const QString& name, bool checked,
              const QVector<MediaCheck::StreamLength>& expected)
{
    QJsonObject marks = load(folder);
    QJsonObject entry = fileFacts(QDir(folder).filePath(name));
    entry.insert(QStringLiteral("name"), name);
    // A mark without this key is one of a check that ended.
    if (!checked) {
        entry.insert(QStringLiteral("checked"), false);
        QJsonArray streams;
        for (const MediaCheck::StreamLength& l : expected) {
            QJsonObject o;
            o.insert(QStringLiteral("video"), l.video);
            o.insert(QStringLiteral("seconds"), l.seconds);
            streams.append(o);
        }
        entry.insert(QStringLiteral("expected"), streams);
    }
    marks.insert(kFinished, entry);
    return save(folder, marks);
}

// If the named file was renamed, resized or touched, the defaults come back with an empty name.
// The caller then treats the output as unmarked.
Finished readFinished(const QString& folder)
{
    Finished f;
    const QJsonObject entry = load(folder).value(kFinished).toObject();
    const QString name = namedFile(folder, entry);
    if (name.isEmpty())
        return f;
    f.name = name;
    f.checked = entry.value(QStringLiteral("checked")).toBool(true);
    for (const QJsonValue& v : entry.value(QStringLiteral("expected")).toArray()) {
        MediaCheck::StreamLength l;
        l.video = v.toObject().value(QStringLiteral("video")).toBool();
        // A stream length without "seconds" reads as -1.
        l.seconds = v.toObject().value(QStringLiteral("seconds")).toDouble(-1);
        f.expected.append(l);
    }
    return f;
}

QString finishedName(const QString& folder)
{
    return readFinished(folder).name;
}

// The result of save is ignored, so a failed write leaves the old mark in place.
void forgetFinished(const QString& folder)
{
    QJsonObject marks = load(folder);
    if (marks.contains(kFinished)) {
        marks.remove(kFinished);
        save(folder, marks);
    }
}

// Replaces the whole steps section. Finished steps, steps left out and subtitlesLeftOut from an
// earlier attempt all go.
bool stepsBegun(const QString& folder)
{
    return editSteps(folder, [](QJsonObject& steps) {
        steps = QJsonObject{{kFinished, QJsonArray()}, {kLeftOut, QJsonObject()}};
    });
}

// The same step is appended again if it is noted twice, and readSteps lists it twice.
bool stepFinished(const QString& folder, const QString& step)
{
    return editSteps(folder, [&step](QJsonObject& steps) {
        QJsonArray finished = steps.value(kFinished).toArray();
        finished.append(step);
        steps.insert(kFinished, finished);
    });
}

// A second call for the same step overwrites the earlier reason.
bool stepLeftOut(const QString& folder, const QString& step, const QString& why)
{
    return editSteps(folder, [&step, &why](QJsonObject& steps) {
        QJsonObject left = steps.value(kLeftOut).toObject();
        left.insert(step, why);
        steps.insert(kLeftOut, left);
    });
}

bool subtitleLeftOut(const QString& folder, const QString& language, const QString& why)
{
    return editSteps(folder, [&language, &why](QJsonObject& steps) {
        QJsonObject left = steps.value(kLanguagesLeftOut).toObject();
        left.insert(language, why);
        steps.insert(kLanguagesLeftOut, left);
    });
}

// known is true only when a steps object exists, even if it is empty. A folder with no such object
// reads as known false.
Steps readSteps(const QString& folder)
{
    Steps s;
    const QJsonValue value = load(folder).value(kSteps);
    if (!value.isObject())
        return s;
    s.known = true;
    for (const QJsonValue& step : value.toObject().value(kFinished).toArray())
        s.finished << step.toString();
    const QJsonObject left = value.toObject().value(kLeftOut).toObject();
    for (auto it = left.begin(); it != left.end(); ++it)
        s.leftOut.insert(it.key(), it.value().toString());
    const QJsonObject languages = value.toObject().value(kLanguagesLeftOut).toObject();
    for (auto it = languages.begin(); it != languages.end(); ++it)
        s.subtitleLanguages.insert(it.key(), it.value().toString());
    return s;
}

// A folder keeps one refused mark, and a later call replaces it.
bool refused(const QString& folder, const QString& name)
{
    QJsonObject marks = load(folder);
    QJsonObject entry = fileFacts(QDir(folder).filePath(name));
    entry.insert(QStringLiteral("name"), name);
    marks.insert(kRefused, entry);
    return save(folder, marks);
}

QString refusedName(const QString& folder)
{
    return namedFile(folder, load(folder).value(kRefused).toObject());
}

// If no refusal still matches its file, the whole marks file is deleted. Otherwise the file is
// rewritten holding only the refusal, so the set-aside output is never taken as an output.
void clear(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QJsonObject refusal = load(folder).value(kRefused).toObject();
    if (namedFile(folder, refusal).isEmpty()) {
        QFile::remove(QDir(folder).filePath(kFile));
        return;
    }
    QJsonObject marks;
    marks.insert(kRefused, refusal);
    save(folder, marks);
}

} // namespace StreamMarks
