#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// How a row of a page finds its video in a fresh look at the page, where
// yt-dlp names the page's videos by their place ("page-1") and gives each
// the page's address, when the site refuses what the analysis kept of it:
// by the media addresses of the video's formats, compared part by part (the
// host, each segment of the path, each part of the query) with those of the
// look. A part whose values change from one load to the next (a token, a
// signature, an expiry drawn on every load) tells nothing; a part that told
// the analysed videos apart does, and an entry that differs there is
// another video. Judged against every video the analysis saw on the page,
// and never a guess: where two could be the row's, it has none.
namespace EntryMatch {

// What the analysis saw of a page: the addresses of each of its videos, in
// the page's order. Kept once for the page, shared by its rows.
using Page = QVector<QStringList>;

// The media addresses yt-dlp gives for an entry: each format's and its own,
// once each.
QStringList addressesOf(const QJsonObject& entry);

// The entry as a file for a child may hold it: without the Cookie and
// Authorization headers yt-dlp puts into each format's request (the child
// gets the account's cookies by its own option), its "cookies" fields, or
// the user and password of an address the user gave, which yt-dlp repeats
// in the page's address and every address it draws from it (the child gets
// them as the launcher's own, TARNWICK_SITE_LOGIN).
QJsonObject withoutSecrets(const QJsonObject& entry);

// An entry of a fresh look.
struct Entry
{
    QStringList addresses;
};

// Of an analysed video, no entry of the look is its video, or which one is
// cannot be told for certain.
constexpr int kGone = -1;
constexpr int kUnsure = -2;

// A part that told the analysed videos apart kept none of its values in
// the fresh look: drawn on every load, or every video it told apart
// replaced. A second load of the page right after the first says which.
bool wantsAnotherLoad(const Page& analysed, const QVector<Entry>& entries);

// Each analysed video's entry among entries (its index), kGone where none
// fits it, kUnsure where it cannot be told for certain: two entries fit it
// equally, or the one that fits it best fits another analysed video too.
// No entry goes to two videos. again: the page's entries as another load
// right before or after gave them (empty: none), which say which parts are
// drawn on every load: those whose values the two loads share none of.
QVector<int> pair(const Page& analysed, const QVector<Entry>& entries, const QVector<Entry>& again = {});

// A row an older version stored with a regular expression (Python's
// syntax) that its formats' addresses matched and no other entry's did,
// and its own address: its entry among entries, kGone or kUnsure.
int byPattern(const QString& pattern, const QStringList& own, const QVector<Entry>& entries);

} // namespace EntryMatch
