#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// How a row of a page finds its video again at the download, where yt-dlp
// names the page's videos by their place ("page-1") and gives each the
// page's address: by the media addresses of the video's formats, compared
// part by part (the host, each segment of the path, each part of the
// query) with those of a fresh look at the page. A part whose values change
// from one load to the next (a token, a signature, an expiry drawn on every
// load) tells nothing; a part that told the analysed entries apart does,
// and an entry that differs there is another video.
namespace EntryMatch {

// How many other entries of its page a row keeps (those most like it), to
// know which parts told them apart and which change between loads.
constexpr int kNeighbours = 8;

// The media addresses yt-dlp gives for an entry: each format's and its own,
// once each.
QStringList addressesOf(const QJsonObject& entry);

// Of each of a page's entries (each by its addresses), up to count others:
// those sharing the most parts with its addresses, nearer places first
// among equals, in the page's order. None for an entry without addresses.
QVector<QVector<QStringList>> neighbours(const QVector<QStringList>& entries, int count = kNeighbours);

// A row as the analysis left it. A row stored by an older version holds
// only its entry's own address, or that and a regular expression (Python's
// syntax) that its formats' addresses match and no other entry's did.
struct Row
{
    int place = 0;                     // on the page at the analysis, from 1
    QStringList addresses;
    QVector<QStringList> neighbours;
    QString pattern;
};

// An entry of the fresh look.
struct Entry
{
    int place = 0;                     // on the page now, from 1
    QStringList addresses;
};

// A part that told the analysed entries apart kept none of its values in
// the fresh look: drawn on every load, or every video it told apart
// replaced. A second load of the page right after the first says which.
bool wantsAnotherLoad(const QVector<Row>& rows, const QVector<Entry>& entries);

// Each row's entry among entries (its index), or -1 where none is its
// video. An entry goes to one row at most; among equals the rows take the
// entries in the page's order. taken: per row, an entry it already holds
// (or -1), which stays its own; empty: none holds one. again: the page's
// entries as a second load right after gave them (empty: none), which say
// which parts are drawn on every load: those whose values the two loads
// share none of.
QVector<int> match(const QVector<Row>& rows, const QVector<Entry>& entries, const QVector<int>& taken = {},
                   const QVector<Entry>& again = {});

} // namespace EntryMatch
