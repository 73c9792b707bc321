#pragma once

#include "function/Youtube/private/Downloader/StreamMarks.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QVector>
#include <condition_variable>
#include <functional>
#include <mutex>

// Where a fresh look at a page cannot tell a row's video by its addresses
// (EntryMatch: videos that differ only where a load draws anew, a part
// given anew), the bytes that came of the row can, with every fact a
// download manager asks before it resumes: an entry is the row's video
// only where the file each kept stream came of is served at its format's
// address, shown by its whole length (the one the stream's first transfer
// was told, StreamMarks::Origin), its validators where both are known,
// and its bytes just before where the stream ends. A preview cut from its
// video shares its first seconds byte for byte: equal bytes alone never
// decide, and a stream whose first length was not told is the same file as
// no other.
//
// The check costs about what a look costs: each file the look lists is
// asked once for its length (one byte of it), for all the rows the look
// serves (Lengths); a stretch is asked only of the few files whose length
// is the stream's. The launcher asks with the downloader's own requests
// (the proxy, the user's cookies by its cookie jar, each host its own), the
// format's own headers and the page's login to that address's host alone,
// a few at a time, each for a while: what has not answered when its time
// is up cannot tell.
//
// Runs the launcher on the caller's thread; Lengths is shared by the
// workers and guarded by its own lock; plain functions otherwise.
namespace KeptBytes {

// A stream kept in a row's temp folder: its file, the analysed id of the
// format it came from, its size, whether it came whole, and the origin its
// first transfer was told (of one that came whole, its length is its size).
struct Kept
{
    QString file;
    QString formatId;
    qint64 size = 0;
    bool whole = false;
    StreamMarks::Origin origin;
};

// The least of a stream that tells one file from another (fewer bytes are
// a container's header, which files made alike share); the most of a
// stretch asked of one file, the most of a stream asked of all the files
// whose length is its own, and how many of those are asked.
constexpr qint64 kLeast = 16 * 1024;
constexpr qint64 kStretch = 64 * 1024;
constexpr qint64 kStretchesInAll = 128 * 1024;
constexpr int kStretchesAsked = 4;
// A resume of a part asks again this many of the bytes before where the
// part ends (all but the first where it holds fewer), which must be those
// that came: the launcher's own figure.
constexpr qint64 kResumeOverlap = 64 * 1024;
// The longest a run of the launcher for the check may take, beyond the
// time it keeps to itself.
constexpr int kRunLimitMs = 60 * 1000;

// What the bytes say of one entry: its files are those the row's streams
// came of, they are other files (another length, validator or bytes), or
// nothing can be told (a format not there or not a plain transfer, no
// length kept or shown, an answer that is not of the file, no answer).
enum class Verdict { Same, Differs, Untold };

// The row's entry among could: the first whose bytes are the same; and
// whether every one of them was shown to be another video.
struct Told
{
    int entry = -1;
    bool noneIsIt = false;
};
Told decide(const QVector<Verdict>& verdicts);

// A file to ask of: a format's address and its own request headers.
struct Address
{
    QString url;
    QJsonObject headers;
    QString key() const;
};

// What a file said of itself, asked for one byte: told (its whole length,
// validators and type in origin) or not.
struct Answer
{
    bool told = false;
    StreamMarks::Origin origin;
};

// Whether a file that said so may be the one a stream came of, before its
// bytes are compared: Same (nothing differs), Differs (another whole
// length, another validator) or Untold (no length kept or told, another
// type: not an answer of the file).
Verdict against(const StreamMarks::Origin& kept, const Answer& answer);

// The answers of a look's files, each asked once for all its rows.
class Lengths
{
public:
    // Each address's answer, in order: one not asked yet is asked now (one
    // run of the launcher for all of them, with its request in folder and
    // pageAddress's login), one another row asks is waited for. stop ends
    // the wait and the run; an address it left unasked is untold.
    QVector<Answer> answers(const QVector<Address>& addresses, const QString& folder, const QString& pageAddress,
                            const std::function<bool()>& stop);
    // The addresses asked so far.
    int asked() const;

private:
    mutable std::mutex m_lock;             // everything below
    std::condition_variable m_changed;     // answers came, or an asking row gave up
    QHash<QString, Answer> m_known;
    QSet<QString> m_asking;
    int m_asked = 0;
};

// The launcher's request: each ask a file's length ({"kind": "length",
// "url", "headers"}) or a stretch of a kept stream ({"kind": "stretch",
// "url", "headers", "file", "from", "to", "origin"}), without the account's
// cookies and authorization (those go by the cookie jar and the page's
// login).
QByteArray request(const QJsonArray& asks);

// Each ask's words from the launcher's facts ("<token> a <i> <words>") on
// its output; one it did not get to has none.
QVector<QList<QByteArray>> answersOf(const QByteArray& out, const QString& token, int asks);

// Asks the launcher, with the request written into folder (readable by the
// user alone, and gone when it returns): each ask's words, none for one it
// did not answer. pageAddress: the row's page, whose login (a password
// given with it) goes to its own site's addresses. stop ends the run, and
// so does kRunLimitMs.
QVector<QList<QByteArray>> ask(const QJsonArray& asks, const QString& folder, const QString& pageAddress,
                               const std::function<bool()>& stop);

// Which of could (each an entry's JSON, its formats under their analysed
// ids) the bytes tell is the row's: the lengths of their files asked of
// lengths (shared by the look's rows), a stretch of each kept stream of
// those whose length is its own, kStretchesAsked at most.
Told tell(const QVector<Kept>& kept, const QVector<QByteArray>& could, Lengths& lengths, const QString& folder,
          const QString& pageAddress, const std::function<bool()>& stop);
// The same with lengths of its own.
Told tell(const QVector<Kept>& kept, const QVector<QByteArray>& could, const QString& folder,
          const QString& pageAddress, const std::function<bool()>& stop);

// The file the request is written into, in the row's temp folder.
extern const QString kRequestFile;

} // namespace KeptBytes
