#pragma once

#include <QString>

// What the program saw of each stream the downloader fetched into a job's
// temp folder, kept in that folder ("stream-marks.json") so that a later
// run trusts a kept file only as far as it was seen. A stream is marked
// whole the moment its transfer ends with every stated byte (or every
// fragment) and no skip or error; a skipped fragment marks it holed at
// once, whatever ends the run after. A mark is trusted only while the
// file's size and time still match it; a file without one is not whole.
// The job's output gets a mark of its own when the check found it whole
// and the program, closing, keeps the job for its next start, which then
// delivers it as it is.
//
// Plain functions on the folder: one worker at a time runs a job.
namespace StreamMarks {

enum class State { Unknown, Fetching, Whole, Holed };

struct Mark
{
    State state = State::Unknown;
    bool fragments = false;   // fetched in fragments (the downloader's ".ytdl" record)
    bool stated = false;      // the server stated the length, and every byte came
};

// The mark of name in folder; Unknown when there is none. A whole mark
// that no longer matches the file (its size or time changed) reads as
// Fetching: what the file holds now was not seen.
Mark read(const QString& folder, const QString& name);

// Notes that the downloader began to fetch name.
bool fetching(const QString& folder, const QString& name, bool fragments);
// Notes that name arrived whole, as the file is now.
bool whole(const QString& folder, const QString& name, bool fragments, bool stated);
// Notes that name has a hole: it is never taken as whole again.
bool holed(const QString& folder, const QString& name);

// The finished output, as the file is now, and whether it is still that
// file (empty when there is no such mark or the file changed).
bool finished(const QString& folder, const QString& name);
QString finishedName(const QString& folder);

// Forgets every mark (the media went).
void clear(const QString& folder);

// The file the marks are kept in.
QString fileName();

} // namespace StreamMarks
