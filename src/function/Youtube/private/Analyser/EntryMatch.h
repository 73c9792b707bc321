#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// How a row of a page finds its video in a fresh look at the page, where
// yt-dlp names the page's videos by their place ("page-1") and gives each
// the page's address, when the site refuses what the analysis kept of it:
// by the media addresses of the video's formats. Two addresses are one file
// only where every part (the host, each segment of the path, each part of
// the query) is the same, or is shown to be drawn anew on every load (two
// loads of the page in a row differ there); a part in one and not in the
// other is a difference. Judged against every video the analysis saw on
// the page, and never a guess: videos the analysis told apart stay apart,
// so two that differ only where a load draws anew cannot be told by their
// addresses, nor can a video whose part every video of the page has
// another value of now (a time window's signature, ids given anew). There
// the bytes that came of the row can tell (KeptBytes); where nothing can,
// the row has no entry.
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
// them as the launcher's own, TARNWICK_PAGE).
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

// A part of the analysed addresses kept none of its values in the fresh
// look: drawn on every load, or given anew to the page's videos for a while
// (to the same files or to others). A second load of the page right after
// the first says whether it is drawn on every load.
bool wantsAnotherLoad(const Page& analysed, const QVector<Entry>& entries);

// Of an analysed video that its addresses cannot tell (kUnsure): the
// entries whose addresses could be its own (each part the same, drawn anew
// on every load, or one whose analysed values all went), nearest its place
// on the page first, for the bytes that came of it to tell; and whether
// the look lists another video the analysis saw, so that a video none of
// these turns out to be is gone from a page that is still there.
struct Untold
{
    QVector<int> could;
    bool othersListed = false;
};

// Each analysed video's entry among entries (its index). An entry is a
// video's where each of its addresses is one of the video's (it may have
// lost a format, never gained one) and no other analysed video's could be
// all of them. Analysed videos are one video only where their addresses
// are the same; entries whose addresses are the same files are one file,
// and the first of them goes to the video. kGone where no entry could be
// the video nor shares a file with it, and the look lists another video
// the analysis saw; kUnsure where the video cannot be told for certain
// (two different ones fit, the one that fits could be another's, only a
// part not known to be drawn on every load differs, or the look lists no
// other video of the page either), untold then saying what could be it.
// again: the page's entries as another load right before or after gave
// them (empty: none), which say which parts are drawn on every load: those
// whose values the two loads share none of. whole: each analysed video
// lists every format's address; without, only some of its addresses are
// known (as an older version kept them), and an entry is a video's where it
// has each of them. page: analysed is every video the analysis saw of the
// page; without (a row that kept only its own addresses, and maybe a few
// others'), a part drawn on every load never makes two addresses one
// file: the row cannot know which videos differed from it only there.
// A part is judged for each video's value: one the analysis saw that the
// look has none of, beside one in the look the analysis never saw, was
// given anew (Untold: the bytes tell); a value some video still has, or one
// the analysis saw, names its file.
QVector<int> pair(const Page& analysed, const QVector<Entry>& entries, const QVector<Entry>& again = {},
                  bool whole = true, QVector<Untold>* untold = nullptr, bool page = true);

// An entry of a look (one pair gave a video, or one its bytes are to
// tell) with each of its formats under the id its address had in
// analysedEntry, the entry the analysis listed, whatever its place now: the
// address that is the same file, else the one address it could be. A
// format the analysis did not list gets an id no analysed format had. The
// look as for pair.
QJsonObject withAnalysedIds(QJsonObject entry, const QJsonObject& analysedEntry, const Page& analysed,
                            const QVector<Entry>& entries, const QVector<Entry>& again = {});

// A row an older version stored with a regular expression (Python's
// syntax) that its formats' addresses matched and no other entry's did,
// and its own address: its entry among entries, or kUnsure (it knows of
// no other video of the page that would tell that its own is gone).
int byPattern(const QString& pattern, const QStringList& own, const QVector<Entry>& entries);

} // namespace EntryMatch
