#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>

// Where a fresh look at a page cannot tell a row's video by its addresses
// (EntryMatch: videos that differ only where a load draws anew, a part
// every video has another value of now), the bytes that came of the row
// can: an entry whose address could be the row's is its video only where
// the file that address serves holds the same bytes where the row's came
// from. The launcher asks for the last stretch of each stream kept in the
// row's temp folder, with the downloader's own requests (the proxy, the
// user's cookies by its cookie jar, each host its own), the format's own
// headers and the page's login to that address's host alone, and compares
// it with the file, before the downloader writes a byte.
//
// Runs the launcher on the caller's thread; plain functions otherwise.
namespace KeptBytes {

// A stream kept in a row's temp folder: its file, the analysed id of the
// format it came from, its size, and whether it came whole (the server's
// length for it must then be its size).
struct Kept
{
    QString file;
    QString formatId;
    qint64 size = 0;
    bool whole = false;
};

// The stretch compared, and the least of it that tells one file from
// another: fewer bytes are a container's header, which files made alike
// share.
constexpr qint64 kStretch = 64 * 1024;
constexpr qint64 kLeast = 16 * 1024;

// What the bytes say of one entry: the file its address serves holds the
// same bytes where each kept stream's came from, other bytes (or ends
// before), or nothing can be told (the format is not there, not a plain
// transfer, refused, no answer).
enum class Verdict { Same, Differs, Untold };

// The row's entry among could: the first whose bytes are the same; and
// whether every one of them holds other bytes, so that none is its video.
struct Told
{
    int entry = -1;
    bool noneIsIt = false;
};
Told decide(const QVector<Verdict>& verdicts);

// The launcher's request for the entries could (each an entry's JSON, its
// formats under their analysed ids): for each, the stretch of each kept
// stream at its format's address. An entry that lacks a kept stream's
// format, or serves it other than by a plain transfer, is not asked of:
// untold[i] is set for it.
QByteArray request(const QVector<Kept>& kept, const QVector<QByteArray>& could, QVector<bool>* untold);

// Each entry's verdict from the launcher's facts ("<token> b <i> same",
// "differs" or "untold") on its output; one it did not get to is untold.
QVector<Verdict> verdictsOf(const QByteArray& out, const QString& token, const QVector<bool>& untold);

// Asks the launcher, with the request written into folder (readable by the
// user alone, and gone when it returns), and says which of could the
// bytes tell is the row's. pageAddress: the row's page, whose login (a
// password given with it) goes to its own site's addresses. stop ends the
// run.
Told tell(const QVector<Kept>& kept, const QVector<QByteArray>& could, const QString& folder,
          const QString& pageAddress, const std::function<bool()>& stop);

// The file the request is written into, in the row's temp folder.
extern const QString kRequestFile;

} // namespace KeptBytes
