#pragma once

// Edits of an mp4 file that keep it a consistent mp4: the tests and the
// benches make whole files whose samples hold more than their units, as
// some muxers write them. QtCore only; the file is edited in place, and
// only its end is read into memory, so a file of hours costs little.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>
#include <QtEndian>

namespace Mp4Edit {

struct Box
{
    QByteArray type;
    qint64 at = 0;       // where the box starts in the bytes it was read from
    qint64 header = 8;
    qint64 size = 0;
    qint64 body() const { return at + header; }
};

// The boxes between from and end of data, in order; stops at the first
// that does not fit.
inline QVector<Box> boxes(const QByteArray& data, qint64 from, qint64 end)
{
    QVector<Box> out;
    while (from + 8 <= end) {
        Box b;
        b.at = from;
        b.size = qFromBigEndian<quint32>(data.constData() + from);
        b.type = data.mid(int(from + 4), 4);
        if (b.size == 1 && from + 16 <= end) {
            b.size = qint64(qFromBigEndian<quint64>(data.constData() + from + 8));
            b.header = 16;
        } else if (b.size == 0) {
            b.size = end - from;
        }
        if (b.size < b.header || from + b.size > end)
            break;
        out.append(b);
        from += b.size;
    }
    return out;
}

inline const Box* child(const QVector<Box>& list, const char* type)
{
    for (const Box& b : list)
        if (b.type == type)
            return &b;
    return nullptr;
}

// The top-level boxes of a file, read by their headers alone.
inline QVector<Box> topLevel(QFile& f)
{
    QVector<Box> out;
    qint64 at = 0;
    while (at + 8 <= f.size() && f.seek(at)) {
        const QByteArray head = f.read(16);
        if (head.size() < 8)
            break;
        Box b;
        b.at = at;
        b.size = qFromBigEndian<quint32>(head.constData());
        b.type = head.mid(4, 4);
        if (b.size == 1 && head.size() == 16) {
            b.size = qint64(qFromBigEndian<quint64>(head.constData() + 8));
            b.header = 16;
        } else if (b.size == 0) {
            b.size = f.size() - at;
        }
        if (b.size < b.header || at + b.size > f.size())
            break;
        out.append(b);
        at += b.size;
    }
    return out;
}

// Appends extra to the last sample of the file's first video track: the
// sample's size in the index grows by it, the mdat box grows, and every
// chunk that lies after it moves. False (the file untouched) when the file
// is laid out otherwise (fragments, one size for every sample, the last
// sample outside the mdat box).
inline bool growLastVideoSample(const QString& path, const QByteArray& extra)
{
    QFile f(path);
    if (extra.isEmpty() || !f.open(QIODevice::ReadWrite))
        return false;
    const QVector<Box> top = topLevel(f);
    const Box* moovBox = child(top, "moov");
    const Box* mdat = child(top, "mdat");
    if (!moovBox || !mdat || !f.seek(moovBox->at))
        return false;
    QByteArray moov = f.read(moovBox->size);
    if (moov.size() != moovBox->size)
        return false;
    const auto u32 = [&moov](qint64 at) { return qint64(qFromBigEndian<quint32>(moov.constData() + at)); };

    // Every chunk offset table (of every track), and the video track's
    // sample sizes and chunks.
    QVector<Box> offsetTables;
    Box stsz, stsc, table;
    bool video = false;
    for (const Box& trak : boxes(moov, 8, moov.size())) {
        if (trak.type != "trak")
            continue;
        const QVector<Box> inTrak = boxes(moov, trak.body(), trak.at + trak.size);
        const Box* mdia = child(inTrak, "mdia");
        const QVector<Box> inMdia = mdia ? boxes(moov, mdia->body(), mdia->at + mdia->size) : QVector<Box>();
        const Box* hdlr = child(inMdia, "hdlr");
        const Box* minf = child(inMdia, "minf");
        const QVector<Box> inMinf = minf ? boxes(moov, minf->body(), minf->at + minf->size) : QVector<Box>();
        const Box* stbl = child(inMinf, "stbl");
        const QVector<Box> inStbl = stbl ? boxes(moov, stbl->body(), stbl->at + stbl->size) : QVector<Box>();
        const Box* offsets = child(inStbl, "stco") ? child(inStbl, "stco") : child(inStbl, "co64");
        if (!hdlr || !offsets)
            return false;
        offsetTables.append(*offsets);
        if (!video && moov.mid(int(hdlr->body() + 8), 4) == "vide") {
            if (!child(inStbl, "stsz") || !child(inStbl, "stsc"))
                return false;
            video = true;
            stsz = *child(inStbl, "stsz");
            stsc = *child(inStbl, "stsc");
            table = *offsets;
        }
    }
    if (!video)
        return false;

    // The last sample lies in the last chunk, after the chunk's others.
    if (u32(stsz.body() + 4) != 0)
        return false;
    const qint64 count = u32(stsz.body() + 8);
    const qint64 chunkCount = u32(table.body() + 4);
    const qint64 runs = u32(stsc.body() + 4);
    if (count == 0 || chunkCount == 0 || runs == 0)
        return false;
    const qint64 perChunk = u32(stsc.body() + 8 + (runs - 1) * 12 + 4);
    const bool wide = table.type == "co64";
    const auto offsetAt = [&](const Box& t, qint64 i) {
        const qint64 at = t.body() + 8 + i * (wide ? 8 : 4);
        return wide ? qint64(qFromBigEndian<quint64>(moov.constData() + at)) : u32(at);
    };
    qint64 lastAt = offsetAt(table, chunkCount - 1);
    for (qint64 i = count - perChunk; i < count - 1; ++i)
        lastAt += u32(stsz.body() + 12 + i * 4);
    const qint64 lastSizeAt = stsz.body() + 12 + (count - 1) * 4;
    const qint64 insertAt = lastAt + u32(lastSizeAt);
    if (count < perChunk || insertAt <= mdat->body() || insertAt > mdat->at + mdat->size)
        return false;

    qToBigEndian<quint32>(quint32(u32(lastSizeAt) + extra.size()), moov.data() + lastSizeAt);
    for (const Box& t : offsetTables) {
        const bool w = t.type == "co64";
        const qint64 n = u32(t.body() + 4);
        for (qint64 i = 0; i < n; ++i) {
            const qint64 at = t.body() + 8 + i * (w ? 8 : 4);
            const qint64 v = w ? qint64(qFromBigEndian<quint64>(moov.constData() + at)) : u32(at);
            if (v < insertAt)
                continue;
            if (w)
                qToBigEndian<quint64>(quint64(v + extra.size()), moov.data() + at);
            else
                qToBigEndian<quint32>(quint32(v + extra.size()), moov.data() + at);
        }
    }

    // Write it back: the mdat's size, the index, then the bytes from the
    // sample's end on, moved by the extra bytes.
    QByteArray mdatSize(mdat->header == 16 ? 8 : 4, '\0');
    if (mdat->header == 16)
        qToBigEndian<quint64>(quint64(mdat->size + extra.size()), mdatSize.data());
    else
        qToBigEndian<quint32>(quint32(mdat->size + extra.size()), mdatSize.data());
    if (!f.seek(insertAt))
        return false;
    QByteArray rest = f.read(f.size() - insertAt);
    if (moovBox->at >= insertAt)
        rest.replace(int(moovBox->at - insertAt), moov.size(), moov);
    else if (!f.seek(moovBox->at) || f.write(moov) != moov.size())
        return false;
    const qint64 sizeAt = mdat->at + (mdat->header == 16 ? 8 : 0);
    return f.seek(sizeAt) && f.write(mdatSize) == mdatSize.size() && f.seek(insertAt)
           && f.write(extra) == extra.size() && f.write(rest) == rest.size() && f.flush();
}

} // namespace Mp4Edit
