/*
 * Tests the zip extraction API against archives built byte by byte in memory, so entries can carry
 * climbing names, chosen attribute bits, extended timestamp blocks or broken checksums. ZipWriter
 * lays out each entry's local header and data, then the central directory and the end record. Each
 * test builds an archive, writes it with archive() into a per-run temporary folder, and checks the
 * result through extractZip or the handle calls (zipOpenFile, zipGetEntry, zipExtractEntry,
 * zipClose). main first tries to get a private mount namespace, and that result decides whether
 * the small-drive tests run.
 */
#include "SmallDisk.h"

#include "shell/ZipExtract.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {
// Set once by main before any test runs; refusingDrive skips when it is false, because mounting a
// tmpfs needs the private namespace.
bool g_privateMounts = false;
}

// A tiny zip writer, so that tests can make entries no ordinary tool makes
// (climbing names, odd extra blocks, broken data).
class ZipWriter
{
public:
    // Holds everything one entry needs; the defaults give a stored Unix regular file with mode
    // 0644 and an even-second DOS time, so each test changes only the field it is testing.
    struct Entry
    {
        QByteArray name;
        QByteArray data;
        bool deflate = false;
        int host = 3;                  // made-by system (3 Unix, 0 DOS)
        // The Unix mode sits in the high 16 bits of the external attributes, which is how they are
        // read when host is 3; the low bits hold DOS attribute flags.
        quint32 externalAttr = 0100644u << 16;
        QByteArray localExtra;
        // DOS times store seconds in steps of two, so only even seconds survive a round trip.
        QDateTime dosTime = QDateTime(QDate(2020, 5, 17), QTime(13, 45, 30));
        // Both corrupt flags alter bytes after the checksum has been taken from the plain data, so
        // the stored CRC and the data disagree.
        bool corruptCrc = false;
        bool corruptData = false;
    };

    void add(const Entry& e) { m_entries.append(e); }
    void addFile(const QByteArray& name, const QByteArray& data)
    {
        Entry e;
        e.name = name;
        e.data = data;
        add(e);
    }

    // Works in one pass: for each entry a local header, name, extra block and payload go to out,
    // while the matching central record, which points back at that header's offset, goes to
    // central; the central directory and end record follow. Sizes and counts are cast to 16 or 32
    // bits without checks.
    QByteArray build() const
    {
        QByteArray out, central;
        for (const Entry& e : m_entries) {
            QByteArray payload = e.data;
            quint16 method = 0;
            if (e.deflate) {
                payload = rawDeflate(e.data);
                method = 8;
            }
            // Flipping a middle byte of deflated data either breaks the inflate stream or yields
            // wrong bytes, and the extractor must catch both cases.
            if (e.corruptData && !payload.isEmpty())
                payload[payload.size() / 2] = char(payload.at(payload.size() / 2) ^ 0x5a);
            // Zip checksums cover the uncompressed bytes, so the CRC is taken from e.data and not
            // from payload.
            quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), uInt(e.data.size())));
            if (e.corruptCrc)
                crc ^= 0xdeadbeef;
            // DOS time packs hour, minute and half-seconds: 13:45:30 gives 13<<11 + 45<<5 + 15 =
            // 28079, and the default date 2020-05-17 gives 40<<9 + 5<<5 + 17 = 20657.
            const quint16 t = quint16((e.dosTime.time().hour() << 11) | (e.dosTime.time().minute() << 5)
                                      | (e.dosTime.time().second() / 2));
            const quint16 d = quint16(((e.dosTime.date().year() - 1980) << 9) | (e.dosTime.date().month() << 5)
                                      | e.dosTime.date().day());
            // Read before the local header is appended, so the central record can point at the
            // start of this entry.
            const quint32 offset = quint32(out.size());
            QByteArray local;
            put32(local, 0x04034b50);
            put16(local, 20);
            // Bit 11 tells the reader that names are UTF-8.
            put16(local, 0x0800);          // UTF-8 names
            put16(local, method);
            put16(local, t);
            put16(local, d);
            put32(local, crc);
            // Compressed size comes first, then uncompressed size; for stored entries the two are
            // equal.
            put32(local, quint32(payload.size()));
            put32(local, quint32(e.data.size()));
            put16(local, quint16(e.name.size()));
            put16(local, quint16(e.localExtra.size()));
            local += e.name + e.localExtra;
            out += local + payload;

            put32(central, 0x02014b50);
            // The made-by high byte names the host system, which decides how externalAttr is
            // interpreted.
            put16(central, quint16((e.host << 8) | 20));
            put16(central, 20);
            put16(central, 0x0800);
            put16(central, method);
            put16(central, t);
            put16(central, d);
            put32(central, crc);
            put32(central, quint32(payload.size()));
            put32(central, quint32(e.data.size()));
            put16(central, quint16(e.name.size()));
            // Extra length, comment length, disk number and internal attributes are all zero, so
            // timestamp blocks exist only in the local header.
            put16(central, 0);
            put16(central, 0);
            put16(central, 0);
            put16(central, 0);
            put32(central, e.externalAttr);
            put32(central, offset);
            central += e.name;
        }
        // The end record holds two zero disk numbers, the entry count twice, the central
        // directory's size and offset, and a zero comment length.
        const quint32 cdOffset = quint32(out.size());
        out += central;
        put32(out, 0x06054b50);
        put16(out, 0);
        put16(out, 0);
        put16(out, quint16(m_entries.size()));
        put16(out, quint16(m_entries.size()));
        put32(out, quint32(central.size()));
        put32(out, cdOffset);
        put16(out, 0);
        return out;
    }

    // Builds an extended timestamp extra block: the tag, a data length of one flags byte plus four
    // bytes per time, the flags, then 32-bit Unix times. Flag 1 alone carries mtime; 7 carries
    // mtime, atime and ctime in that order.
    static QByteArray utBlock(quint8 flags, const QList<qint32>& times)
    {
        QByteArray b("UT");
        put16(b, quint16(1 + 4 * times.size()));
        b.append(char(flags));
        for (qint32 v : times)
            put32(b, quint32(v));
        return b;
    }
    // Zip fields are little-endian, so the low byte goes first.
    static void put16(QByteArray& b, quint16 v)
    {
        b.append(char(v & 0xff));
        b.append(char(v >> 8));
    }
    static void put32(QByteArray& b, quint32 v)
    {
        put16(b, quint16(v & 0xffff));
        put16(b, quint16(v >> 16));
    }

private:
    // Window bits of -15 give raw deflate with no zlib header or trailer, which is the form zip
    // method 8 stores; deflateBound sizes the buffer so a single Z_FINISH call can finish the
    // stream.
    static QByteArray rawDeflate(const QByteArray& in)
    {
        z_stream zs;
        memset(&zs, 0, sizeof zs);
        deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        QByteArray out(int(deflateBound(&zs, uLong(in.size()))), '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        zs.avail_in = uInt(in.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        deflate(&zs, Z_FINISH);
        // total_out is the real compressed length, which is shorter than the bound.
        out.resize(int(zs.total_out));
        deflateEnd(&zs);
        return out;
    }

    QList<Entry> m_entries;
};

namespace {

// Returns path whether or not the write worked, so a failed write shows up later as missing or
// wrong content.
QString writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    return path;
}

// The "<missing>" marker makes a comparison with an unreadable path fail visibly instead of
// matching empty content.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Relative path -> content (folders as "<dir>") of everything under root.
QMap<QString, QByteArray> tree(const QString& root)
{
    // Hidden and System entries are included so no extracted file escapes the comparison; keys are
    // relative so trees under two different roots can be compared.
    QMap<QString, QByteArray> m;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo fi(p);
        m.insert(QDir(root).relativeFilePath(p), fi.isDir() ? QByteArray("<dir>") : readFile(p));
    }
    return m;
}

} // namespace

class TestZipExtract : public QObject
{
    Q_OBJECT
private:
    // Root for every archive and destination folder, removed together with the test object.
    QTemporaryDir m_tmp;
    // Shared by newDir and archive so every generated name is unique; failedWrite relies on m_seq
    // still holding the number of the last archive built.
    int m_seq = 0;

    QString newDir()
    {
        const QString d = m_tmp.filePath(QStringLiteral("d%1").arg(++m_seq));
        QDir().mkpath(d);
        return d;
    }
    QString archive(const ZipWriter& w)
    {
        return writeFile(m_tmp.filePath(QStringLiteral("a%1.zip").arg(++m_seq)), w.build());
    }

private slots:
    void initTestCase() { QVERIFY(m_tmp.isValid()); }

    // The expected values show the rules: backslashes become slashes, leading slashes and drive
    // prefixes are dropped, "." parts vanish, and a ".." discards every part before it. So
    // "a/b/.." gives an empty name, not "a", and a name made only of climbs also ends up empty.
    void cleanName_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plain") << "a/b.txt" << "a/b.txt";
        QTest::newRow("backslashes") << "a\\b\\c.txt" << "a/b/c.txt";
        QTest::newRow("drive and climb") << "C:/../evil.txt" << "evil.txt";
        QTest::newRow("leading climb") << "../x" << "x";
        QTest::newRow("double climb") << "x/../../y" << "y";
        QTest::newRow("backslash climb in middle") << "dir\\..\\keep.txt" << "keep.txt";
        QTest::newRow("mixed climb") << "a/..\\b" << "b";
        QTest::newRow("absolute") << "/etc/passwd" << "etc/passwd";
        QTest::newRow("absolute backslash") << "\\\\server\\x" << "server/x";
        QTest::newRow("dots kept as names") << "a/.../b" << "a/.../b";
        QTest::newRow("dot components") << "./a/./b" << "a/b";
        QTest::newRow("only climbs") << "../.." << "";
        QTest::newRow("colon inside") << "a/b:c" << "a/b:c";
        QTest::newRow("double drive") << "C:D:x" << "x";
        QTest::newRow("trailing climb") << "a/b/.." << "";
    }
    void cleanName()
    {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(zipCleanEntryName(raw), clean);
    }

    // Whatever the names, nothing lands outside the destination.
    void traversal()
    {
        // dest does not exist beforehand, so extractZip must create it.
        ZipWriter w;
        const QList<QByteArray> names = {"../up1.txt", "x/../../up2.txt", "C:/../up3.txt", "..\\up4.txt",
                                         "/abs.txt", "in/../../../../up5.txt"};
        for (const QByteArray& n : names)
            w.addFile(n, "payload " + n);
        const QString zip = archive(w);
        const QString outer = newDir();
        const QString dest = outer + "/dest";
        QVERIFY(extractZip(zip, dest));
        // Checking outer proves that no file was written beside or above dest; each file lands
        // under its cleaned name instead.
        QCOMPARE(QDir(outer).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"dest"});
        QCOMPARE(readFile(dest + "/up1.txt"), QByteArray("payload ../up1.txt"));
        QCOMPARE(readFile(dest + "/up2.txt"), QByteArray("payload x/../../up2.txt"));
        QCOMPARE(readFile(dest + "/up3.txt"), QByteArray("payload C:/../up3.txt"));
        QCOMPARE(readFile(dest + "/up4.txt"), QByteArray("payload ..\\up4.txt"));
        QCOMPARE(readFile(dest + "/abs.txt"), QByteArray("payload /abs.txt"));
        QCOMPARE(readFile(dest + "/up5.txt"), QByteArray("payload in/../../../../up5.txt"));
    }

    void separatorsAndImplicitFolders()
    {
        ZipWriter w;
        // Backslashes become folder separators, and the folders a file needs are created even
        // though they have no entries of their own.
        w.addFile("win\\sub\\a.txt", "A");
        w.addFile("unix/sub/b.txt", "B");
        ZipWriter::Entry dir;
        dir.name = "emptydir/";
        // Unix directory mode in the high bits plus the DOS directory bit 0x10, together with the
        // trailing slash in the name.
        dir.externalAttr = (040755u << 16) | 0x10;
        w.add(dir);
        const QString dest = newDir();
        QVERIFY(extractZip(archive(w), dest));
        QCOMPARE(readFile(dest + "/win/sub/a.txt"), QByteArray("A"));
        QCOMPARE(readFile(dest + "/unix/sub/b.txt"), QByteArray("B"));
        QVERIFY(QFileInfo(dest + "/emptydir").isDir());
    }

    void times()
    {
        const QDateTime dos(QDate(2019, 3, 4), QTime(10, 20, 30));
        const qint32 mtime = 1600000000;
        ZipWriter w;
        ZipWriter::Entry onlyDos;
        onlyDos.name = "dos.txt";
        onlyDos.data = "d";
        onlyDos.dosTime = dos;
        w.add(onlyDos);
        ZipWriter::Entry ut = onlyDos;
        ut.name = "ut.txt";
        ut.localExtra = ZipWriter::utBlock(1, {mtime});
        w.add(ut);
        ZipWriter::Entry all = onlyDos;
        all.name = "all.txt";
        // An unknown block first, then UT with all three times.
        QByteArray other("\x0a\x00\x04\x00\x01\x02\x03\x04", 8);
        all.localExtra = other + ZipWriter::utBlock(7, {mtime, mtime + 10, mtime + 20});
        w.add(all);
        ZipWriter::Entry truncated = onlyDos;
        truncated.name = "bad.txt";
        // A block that claims more data than the field holds.
        truncated.localExtra = QByteArray("UT\xff\x00\x01\x00\x00\x00\x00\x00", 10);
        w.add(truncated);
        const QString zip = archive(w);

        // The handle reports each entry's times as Windows file times, which the expected values
        // below are built from.
        ZipArchiveHandle* h = zipOpenFile(zip);
        QVERIFY(h);
        ZipEntryInfo e;
        // Windows file times count 100 ns ticks since 1601, and 116444736000000000 is that count
        // at the Unix epoch; the DOS fields are read as local time.
        const qint64 dosFt = dos.toMSecsSinceEpoch() * 10000 + 116444736000000000LL;
        // The same epoch shift in seconds, then 10^7 ticks per second.
        const qint64 utFt = (qint64(mtime) + 11644473600LL) * 10000000LL;
        QCOMPARE(zipGetEntry(h, 0, &e), quint32(ZIP_OK));
        QCOMPARE(e.modificationTime, dosFt);
        QCOMPARE(e.accessTime, dosFt);
        QCOMPARE(zipGetEntry(h, 1, &e), quint32(ZIP_OK));
        QCOMPARE(e.modificationTime, utFt);
        // With only the mtime flag set, atime and ctime fall back to the DOS time.
        QCOMPARE(e.accessTime, dosFt);
        QCOMPARE(e.creationTime, dosFt);
        QCOMPARE(zipGetEntry(h, 2, &e), quint32(ZIP_OK));
        QCOMPARE(e.modificationTime, utFt);
        // Ten seconds later is 10 * 10^7 = 100000000 ticks.
        QCOMPARE(e.accessTime, utFt + 100000000LL);
        QCOMPARE(e.creationTime, utFt + 200000000LL);
        QCOMPARE(zipGetEntry(h, 3, &e), quint32(ZIP_OK));
        // The malformed block is ignored entirely, so the DOS time stands.
        QCOMPARE(e.modificationTime, dosFt);
        QCOMPARE(zipClose(h), quint32(ZIP_OK));

        const QString dest = newDir();
        QVERIFY(extractZip(zip, dest));
        // 10:20:30 has even seconds, so the DOS round trip is exact.
        QCOMPARE(QFileInfo(dest + "/dos.txt").lastModified(), dos);
        QCOMPARE(QFileInfo(dest + "/ut.txt").lastModified().toSecsSinceEpoch(), qint64(mtime));
        QCOMPARE(QFileInfo(dest + "/all.txt").lastRead().toSecsSinceEpoch(), qint64(mtime + 10));
    }

    void attributes()
    {
        ZipWriter w;
        ZipWriter::Entry ro;
        ro.name = "ro.txt";
        ro.data = "r";
        ro.externalAttr = 0100444u << 16;
        w.add(ro);
        ZipWriter::Entry dosRo = ro;
        dosRo.name = "dosro.txt";
        dosRo.host = 0;
        dosRo.externalAttr = 0x21;
        w.add(dosRo);
        ZipWriter::Entry dosDir;
        dosDir.name = "dosdir";
        dosDir.host = 0;
        dosDir.externalAttr = 0x10;
        w.add(dosDir);
        const QString zip = archive(w);
        ZipArchiveHandle* h = zipOpenFile(zip);
        QVERIFY(h);
        ZipEntryInfo e;
        // Index -1 asks for the entry count, which comes back in e.index.
        QCOMPARE(zipGetEntry(h, -1, &e), quint32(ZIP_OK));
        QCOMPARE(e.index, 3);
        zipGetEntry(h, 0, &e);
        // Unix mode 0444 lacks the owner write bit, which maps to read-only; files also get the
        // archive flag.
        QCOMPARE(e.attributes, quint32(ZIP_ATTR_READONLY | ZIP_ATTR_ARCHIVE));
        zipGetEntry(h, 1, &e);
        // DOS attributes 0x21 are read-only plus archive, and they pass through unchanged.
        QCOMPARE(e.attributes, quint32(ZIP_ATTR_READONLY | ZIP_ATTR_ARCHIVE));
        zipGetEntry(h, 2, &e);
        // The DOS directory bit alone makes a folder, even though the name has no trailing slash.
        QCOMPARE(e.attributes, quint32(ZIP_ATTR_DIRECTORY));
        // Valid indices run from 0 to count-1, plus the special -1.
        QCOMPARE(zipGetEntry(h, 3, &e), quint32(ZIP_ERR_ARGS));
        QCOMPARE(zipGetEntry(h, -2, &e), quint32(ZIP_ERR_ARGS));
        zipClose(h);

        const QString dest = newDir();
        QVERIFY(extractZip(zip, dest));
        QVERIFY(!(QFile::permissions(dest + "/ro.txt") & QFileDevice::WriteOwner));
        QVERIFY(QFileInfo(dest + "/dosdir").isDir());
        // A second run replaces the read-only files of the first.
        QVERIFY(extractZip(zip, dest));
        QCOMPARE(readFile(dest + "/ro.txt"), QByteArray("r"));
    }

    // A link in the destination is replaced, never written through.
    void symlinkInTarget()
    {
        const QString outside = newDir();
        const QString victim = writeFile(outside + "/victim.txt", "keep me");
        const QString dest = newDir();
        // A file link and a folder link both point outside dest before extraction starts.
        QVERIFY(QFile::link(victim, dest + "/a.txt"));
        QVERIFY(QFile::link(outside, dest + "/sub"));
        ZipWriter w;
        w.addFile("a.txt", "new");
        w.addFile("sub/victim.txt", "through folder link");
        QVERIFY(extractZip(archive(w), dest));
        // The outside file is unchanged, so the extraction replaced both links instead of writing
        // through them.
        QCOMPARE(readFile(victim), QByteArray("keep me"));
        QVERIFY(!QFileInfo(dest + "/a.txt").isSymLink());
        QCOMPARE(readFile(dest + "/a.txt"), QByteArray("new"));
        QVERIFY(!QFileInfo(dest + "/sub").isSymLink());
        QCOMPARE(readFile(dest + "/sub/victim.txt"), QByteArray("through folder link"));
    }

    void corruptEntries_data()
    {
        QTest::addColumn<bool>("deflate");
        QTest::addColumn<bool>("badCrc");
        QTest::addColumn<bool>("badData");
        QTest::newRow("stored bad crc") << false << true << false;
        QTest::newRow("deflated bad crc") << true << true << false;
        QTest::newRow("deflated bad data") << true << false << true;
    }
    void corruptEntries()
    {
        QFETCH(bool, deflate);
        QFETCH(bool, badCrc);
        QFETCH(bool, badData);
        ZipWriter w;
        w.addFile("good.txt", "fine");
        ZipWriter::Entry bad;
        bad.name = "bad.bin";
        for (int i = 0; i < 5000; ++i)
            bad.data += QByteArray::number(i * 7919);
        bad.deflate = deflate;
        bad.corruptCrc = badCrc;
        bad.corruptData = badData;
        w.add(bad);
        const QString dest = newDir();
        // One bad entry makes the whole run fail, yet the good entry before it stays and the bad
        // file is not left behind partly written.
        QVERIFY(!extractZip(archive(w), dest));
        QCOMPARE(readFile(dest + "/good.txt"), QByteArray("fine"));
        QVERIFY(!QFileInfo::exists(dest + "/bad.bin"));
    }

    void failedWrite()
    {
        // A folder standing where the file must go cannot be replaced.
        ZipWriter w;
        w.addFile("taken/x.txt", "x");
        w.addFile("other.txt", "o");
        const QString dest = newDir();
        // A non-empty folder standing at x.txt cannot be turned into a file.
        QVERIFY(QDir().mkpath(dest + "/taken/x.txt/inner"));
        QVERIFY(!extractZip(archive(w), dest));
        // Entries after a failed one are still extracted.
        QCOMPARE(readFile(dest + "/other.txt"), QByteArray("o"));

        // A descriptor target whose writes fail.
        ZipArchiveHandle* h = zipOpenFile(m_tmp.filePath(QStringLiteral("a%1.zip").arg(m_seq)));
        QVERIFY(h);
        // /dev/full opens normally but fails every write for lack of space; where it cannot be
        // opened, this part is skipped.
        const int full = ::open("/dev/full", O_WRONLY);
        if (full >= 0) {
            int fd = full;
            // The HANDLE kind takes a pointer to the descriptor, and the size argument is 0.
            QCOMPARE(zipExtractEntry(h, 0, &fd, 0, ZIP_KIND_HANDLE), quint32(ZIP_ERR_WRITE));
            ::close(full);
        }
        zipClose(h);
    }

    // A drive that takes no more: the extraction fails and leaves no
    // half-written file behind, whoever runs it (a drive refuses the
    // superuser too, where a folder's permissions do not).
    void refusingDrive_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("full drive") << false;
        QTest::newRow("read-only drive") << true;
    }
    void refusingDrive()
    {
        QFETCH(bool, readOnly);
        if (!g_privateMounts)
            QSKIP("no mount namespace of our own here");
        ZipWriter w;
        w.addFile("small.txt", "s");
        ZipWriter::Entry big;
        big.name = "folder/big.bin";
        for (int i = 0; i < 40000; ++i)
            big.data += QByteArray::number(quint32(i) * 2654435761u, 16);
        big.deflate = true;
        w.add(big);
        const QString zip = archive(w);
        const QString drive = newDir();
        QVERIFY(SmallDisk::mount(drive, "64k", readOnly));
        // Unmounts when the scope ends, including the early return of a failed QVERIFY.
        struct Unmount
        {
            QString folder;
            ~Unmount() { SmallDisk::unmount(folder); }
        } unmount{drive};
        // The plain data is more than four times the 64 KiB drive, so it cannot fit.
        QVERIFY(big.data.size() > 4 * 64 * 1024);

        QVERIFY(!extractZip(zip, drive));
        // The failed write leaves no partial file behind.
        QVERIFY(!QFileInfo::exists(drive + "/folder/big.bin"));
        if (readOnly)
            QVERIFY(QDir(drive).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        // Its handle answers the same, once per entry.
        ZipArchiveHandle* h = zipOpenFile(zip);
        QVERIFY(h);
        const QString target = drive + "/one.bin";
        // Index 1 is folder/big.bin; extracting it straight to a path must also fail and leave
        // nothing behind.
        QVERIFY(zipExtractEntryToFile(h, 1, target) != ZIP_OK);
        zipClose(h);
        QVERIFY(!QFileInfo::exists(target));
    }

    void notArchives_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("text") << QByteArray("this is not a zip archive at all");
        // An archive with zero entries still counts as a failure.
        QTest::newRow("empty archive") << ZipWriter().build();
        QTest::newRow("truncated") << [] {
            ZipWriter w;
            w.addFile("a", "b");
            // 30 bytes is the fixed part of a local header, so the name, the data and the whole
            // central directory are cut away.
            return w.build().left(30);
        }();
    }
    void notArchives()
    {
        QFETCH(QByteArray, content);
        const QString zip = writeFile(m_tmp.filePath(QStringLiteral("n%1.zip").arg(++m_seq)), content);
        QVERIFY(!extractZip(zip, newDir()));
        // A path that does not exist fails as well.
        QVERIFY(!extractZip(m_tmp.filePath("does-not-exist.zip"), newDir()));
    }

    void memoryAndHandleSources()
    {
        ZipWriter w;
        ZipWriter::Entry e;
        e.name = "big.bin";
        for (int i = 0; i < 40000; ++i)
            e.data += char(i * 31);
        e.deflate = true;
        w.add(e);
        const QByteArray bytes = w.build();

        ZipArchiveHandle* h = zipOpenMemory(bytes.constData(), bytes.size());
        QVERIFY(h);
        QByteArray got;
        QByteArray buf(10000, '\0');
        quint32 rc;
        // Each call fills at most buf.size() bytes and returns ZIP_MORE while data remains;
        // zipLastMemoryCount tells how many bytes this call wrote, so the 40000 bytes take at
        // least four rounds.
        do {
            rc = zipExtractEntry(h, 0, buf.data(), buf.size(), ZIP_KIND_MEMORY);
            got += buf.left(int(zipLastMemoryCount(h)));
        } while (rc == ZIP_MORE);
        QCOMPARE(rc, quint32(ZIP_OK));
        QCOMPARE(got, e.data);
        zipClose(h);

        // A descriptor positioned after some leading bytes.
        const QString path = writeFile(m_tmp.filePath("prefixed.bin"), QByteArray("JUNKJUNK") + bytes);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        // The archive is read from the descriptor's current position, so its offsets count from
        // byte 8 and the junk before it is skipped.
        QCOMPARE(::lseek(fd, 8, SEEK_SET), off_t(8));
        h = zipOpen(&fd, 0, ZIP_KIND_HANDLE, nullptr);
        QVERIFY(h);
        const QString outPath = m_tmp.filePath("fromfd.bin");
        const int outFd = ::open(QFile::encodeName(outPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QCOMPARE(zipExtractEntry(h, 0, const_cast<int*>(&outFd), 0, ZIP_KIND_HANDLE), quint32(ZIP_OK));
        ::close(outFd);
        zipClose(h);
        ::close(fd);
        QCOMPARE(readFile(outPath), e.data);

        // Kind 9 is not a known source kind, so the open fails and the reason is kept for
        // zipLastResult.
        QVERIFY(!zipOpen(&fd, 0, 9, nullptr));
        QCOMPARE(zipLastResult(), quint32(ZIP_ERR_ARGS));
    }

    // A normal archive made by Python's zipfile unpacks exactly like Debian's unzip does it.
    void matchesUnzip()
    {
        const QString python = "/usr/bin/python3";
        const QString unzip = "/usr/bin/unzip";
        if (!QFileInfo::exists(python) || !QFileInfo::exists(unzip))
            QSKIP("python3 or unzip missing");
        const QString zip = m_tmp.filePath("normal.zip");
        const QString script = QStringLiteral(
            "import zipfile, sys, random\n"
            "r = random.Random(7)\n"
            "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
            "    z.writestr('readme.txt', 'hello\\n' * 100, zipfile.ZIP_DEFLATED)\n"
            "    z.writestr('bin/data.bin', bytes(r.randrange(256) for _ in range(70000)), zipfile.ZIP_DEFLATED)\n"
            "    z.writestr('bin/stored.bin', bytes(range(256)) * 10, zipfile.ZIP_STORED)\n"
            "    z.writestr('empty.txt', b'')\n"
            "    z.writestr('deep/a/b/c/d.txt', 'deep', zipfile.ZIP_DEFLATED)\n"
            "    z.writestr('caf\\u00e9/na\\u00efve.txt', 'utf8 name', zipfile.ZIP_DEFLATED)\n"
            "    z.writestr(zipfile.ZipInfo('folder/'), b'')\n");
        // The script gets the archive path as its argument; the fixed random seed of 7 keeps the
        // binary content the same on every run.
        QCOMPARE(QProcess::execute(python, {"-c", script, zip}), 0);
        const QString ours = newDir();
        const QString theirs = newDir();
        QVERIFY(extractZip(zip, ours));
        QCOMPARE(QProcess::execute(unzip, {"-q", zip, "-d", theirs}), 0);
        const auto a = tree(ours);
        const auto b = tree(theirs);
        QCOMPARE(a.keys(), b.keys());
        for (const QString& k : a.keys())
            QVERIFY2(a.value(k) == b.value(k), qPrintable(k));
        // Six files plus seven folders: bin, deep and its three nested folders, the UTF-8 named
        // folder, and folder.
        QCOMPARE(a.size(), 13);
    }
};

int main(int argc, char** argv)
{
    // A mount namespace of our own (before any thread starts), so that a
    // tmpfs mounted here goes with the process whatever happens to it.
    g_privateMounts = SmallDisk::privateMounts();
    QCoreApplication app(argc, argv);
    TestZipExtract test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_zipextract.moc"
