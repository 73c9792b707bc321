#pragma once

#include "function/Youtube/private/Downloader/MediaCheck.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// What the program saw of each stream the downloader fetched into a job's
// temp folder, kept in that folder ("stream-marks.json") so that a later
// run trusts a kept file only as far as it was seen. A stream is marked
// whole the moment its transfer ends with every stated byte (or every
// fragment); a stream marked holed (by an older version, which went past a
// fragment it could not get) is never taken as whole. A mark is trusted
// only while the file's size and time still match it; a file without one
// is not whole. A whole transfer that did not read is marked doubted when
// it goes, so that it is fetched once more at most: the mark stays on the
// stream's later marks until the media goes. The job's output gets
// a mark of its own when the program, closing, keeps the job for its next
// start: found whole (the next start delivers it as it is), or not yet
// checked (the next start checks it first, without the downloader). An
// output the check refused when nothing else was left of what came is
// set aside and marked so: kept, and never delivered. Each stream also
// keeps its origin, as its first transfer told it before a byte was
// written: the whole length of the file, and the server's validators and
// type; a part is continued only from a file that shows the same.
//
// Plain functions on the folder: one worker at a time runs a job.
namespace StreamMarks {

enum class State { Unknown, Fetching, Whole, Holed };

// What the first transfer of a stream was told of the file it fetched: its
// whole length (-1: not told), its validators (ETag, Last-Modified) and
// its type, empty where not given.
struct Origin
{
    qint64 length = -1;
    QString etag;
    QString lastModified;
    QString type;
    bool known() const { return length >= 0; }
};

struct Mark
{
    State state = State::Unknown;
    bool fragments = false;   // fetched in fragments (the downloader's ".ytdl" record)
    bool stated = false;      // the server stated the length, and every byte came in one fetch
    bool doubted = false;     // came whole once and did not read: fetched again since
    // Marked whole, and written anew since: a step in place (the title
    // information, the cover) replaced it, and nothing else writes a whole
    // stream. What it holds is the step's output, not a part to go on from.
    bool rewritten = false;
    // Kept whatever the state: the stream's later marks carry it until it
    // goes or a transfer from its first byte tells another.
    Origin origin;
    bool hasOrigin = false;
    // Cut back to this byte, where a resume began, after what the resume
    // brought did not read (-1: never); kept on the later marks.
    qint64 cutBackAt = -1;
};

// The mark of name in folder; Unknown when there is none. A whole mark
// that no longer matches the file (its size or time changed) reads as
// Fetching, rewritten: what the file holds now was not seen.
Mark read(const QString& folder, const QString& name);

// Notes that the downloader began to fetch name (or that name, cut back to
// where a resume began, is a part to go on from again).
bool fetching(const QString& folder, const QString& name, bool fragments);
// Notes that name arrived whole, as the file is now.
bool whole(const QString& folder, const QString& name, bool fragments, bool stated);
// Notes that name came whole and did not read, and went to be fetched
// again.
bool doubted(const QString& folder, const QString& name);
// Forgets what was seen of name (it went, and no fetch of it counts).
bool forget(const QString& folder, const QString& name);
// name was cut back to at, where a resume began, as the file is now: a part
// to go on from again.
bool cutBack(const QString& folder, const QString& name, qint64 at);
// Notes what the transfer of name from its first byte was told, before it
// writes any; a cut back of the file before it is forgotten.
bool origin(const QString& folder, const QString& name, const Origin& origin);
// An origin as the marks keep it and the launcher reads it ("length",
// "etag", "lastModified", "type"; what was not told left out).
QJsonObject originObject(const Origin& origin);

// The finished output, as the file is now: checked (found whole), or
// still to be checked against expected, the streams the steps that made it
// had to put in it (none: it is judged as a download of its own).
bool finished(const QString& folder, const QString& name, bool checked = true,
              const QVector<MediaCheck::StreamLength>& expected = {});
struct Finished
{
    QString name;       // empty when there is no such mark or the file changed
    bool checked = true;
    QVector<MediaCheck::StreamLength> expected;
};
Finished readFinished(const QString& folder);
QString finishedName(const QString& folder);
// Forgets the output's mark (it was not whole after all).
void forgetFinished(const QString& folder);

// The steps after the download of the latest attempt, so that a start
// after a hard end knows which of them had run on the output it finds:
// begun afresh with each attempt, each step noted as it finishes, and a
// step that only adds noted as left out, with why ("site": the site's file
// for it did not read and was taken out; "sent": the site did not send it;
// "failed"; "interrupted": a signal ended its tool), and so each subtitle
// language left out alone ("site", "sent").
bool stepsBegun(const QString& folder);
bool stepFinished(const QString& folder, const QString& step);
bool stepLeftOut(const QString& folder, const QString& step, const QString& why);
bool subtitleLeftOut(const QString& folder, const QString& language, const QString& why);
struct Steps
{
    bool known = false;    // an attempt began them (older versions kept none)
    QStringList finished;
    QMap<QString, QString> leftOut;
    QMap<QString, QString> subtitleLanguages;
};
Steps readSteps(const QString& folder);

// Notes that name, a step's output that the check refused and that holds
// all that is left of what came (the step removed what it read), was set
// aside under that name: it stays the user's, and no later start takes it
// as an output.
bool refused(const QString& folder, const QString& name);
// The output set aside so, while it is still the file it was; empty when
// there is none.
QString refusedName(const QString& folder);

// Forgets every mark of the media (it went), but that of an output set
// aside.
void clear(const QString& folder);

// The file the marks are kept in.
QString fileName();

} // namespace StreamMarks
