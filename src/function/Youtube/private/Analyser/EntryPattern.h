#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// How a row of a page finds its entry again at the download, where yt-dlp
// names the page's videos by their place ("page-1") and gives each the
// page's address. What stays the same between two loads of the page are
// the entry's media addresses less what each load draws afresh (a signed
// query changes on every load); and yt-dlp holds the filter against the
// address of the format it fetches, which the user may pick: the pattern
// takes every address of the entry's formats.
namespace EntryPattern {

// The media addresses yt-dlp gives for an entry: each format's and its own,
// once each.
QStringList addressesOf(const QJsonObject& entry);

// Given each entry's addresses, one regular expression per entry (Python's,
// as yt-dlp's "--match-filters" reads it) that every address of that
// entry's formats matches on a later load of the page, and no address of
// another of the page's entries does. An address is known by what comes
// before its query. Where another entry has an address of the same path,
// by its query too: a part ("key=value") that only this entry has there
// must be in it, and a part that only others have there may not be; a part
// they all carry (a token of the load) tells nothing. Empty for an entry
// without addresses, or whose pattern would be too long to pass.
QStringList patterns(const QVector<QStringList>& entries);

} // namespace EntryPattern
