#include "EngineTestEnv.h"
#include "Mp4Edit.h"

#include "function/Youtube/private/Downloader/MediaCheck.h"
#include "Waits.h"

#include <QtEndian>
#include <QtTest>

Q_DECLARE_METATYPE(MediaCheck::Verdict)

namespace {

// How a file came: of unknown length, whole by the length the server gave,
// or whole and then rewritten by a step after the download.
enum Came { Unmeasured, CameWhole, CameWholeRewritten };

MediaCheck::Transfer transferOf(int came)
{
    MediaCheck::Transfer t;
    t.complete = came != Unmeasured;
    t.rewritten = came == CameWholeRewritten;
    return t;
}

} // namespace

// Debian's ffprobe on files ffmpeg makes here, whole and cut at several
// points: every kind of file the downloads give passes whole, and a cut one
// never does where its container shows it.
class TstMediaCheck : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    bool make(const QStringList& args, const QString& name)
    {
        return EngineTestEnv::ffmpeg(args + QStringList{name}, m_dir.path());
    }

    // The copy of a file whose header states twice its length.
    bool doubledHeader(const QString& name, const QString& copy)
    {
        QFile in(path(name));
        if (!in.open(QIODevice::ReadOnly))
            return false;
        const QByteArray data = EngineTestEnv::doubledHeader(in.readAll());
        QFile out(path(copy));
        return !data.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
    }

    // The first share of a file's bytes, as a server that closed early
    // leaves it.
    QString cutCopy(const QString& name, double share)
    {
        QFile whole(path(name));
        if (!whole.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray data = whole.readAll();
        const QString cut = path(QStringLiteral("cut%1-").arg(int(share * 100)) + name);
        QFile out(cut);
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        out.write(data.left(int(data.size() * share)));
        return cut;
    }

    bool paddedCopy(const QString& name, const QString& copy, const QByteArray& how)
    {
        QFile in(path(name));
        if (!in.open(QIODevice::ReadOnly))
            return false;
        const QByteArray data = EngineTestEnv::padded(in.readAll(), how);
        QFile out(path(copy));
        return !data.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
    }

    // A copy whose last video sample holds extra bytes after its last unit,
    // its size in the index grown with it: still a consistent mp4.
    bool grownCopy(const QString& name, const QString& copy, const QByteArray& extra)
    {
        QFile::remove(path(copy));
        return QFile::copy(path(name), path(copy)) && Mp4Edit::growLastVideoSample(path(copy), extra)
               && EngineTestEnv::readsToTheEnd(path(copy));
    }

    // Files whose every byte came, and yet are no file: a tail of zero
    // bytes, a 206 whose body starts at byte 0 after 40 % kept, the first
    // half of one file followed by the rest of another.
    bool damagedCopy(const QString& name, const QString& other, const QString& copy, const QByteArray& kind)
    {
        QFile a(path(name)), b(path(other));
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
            return false;
        const QByteArray data = a.readAll(), second = b.readAll();
        QByteArray out;
        if (kind == "zeros")
            out = data.left(data.size() * 6 / 10) + QByteArray(data.size() - data.size() * 6 / 10, '\0');
        else if (kind == "restart")
            out = data.left(data.size() * 4 / 10) + data;
        else
            out = data.left(data.size() / 2) + second.mid(data.size() / 2);
        QFile f(path(copy));
        return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
    }

private slots:
    void initTestCase()
    {
        if (!QFileInfo(QStringLiteral("/usr/bin/ffprobe")).isExecutable())
            QSKIP("no ffprobe");
        QVERIFY(m_dir.isValid());
        // Ten seconds, a key frame every second, with sound.
        const QStringList av{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=44100", "-t", "10", "-g", "15"};
        const QStringList a{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "10"};
        const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-b:a", "64k"};
        QVERIFY(make(av + h264, QStringLiteral("end.mp4")));
        QVERIFY(make(av + h264 + QStringList{"-movflags", "+faststart"}, QStringLiteral("front.mp4")));
        QVERIFY(make(av + QStringList{"-c:v", "libvpx", "-deadline", "realtime", "-b:v", "200k", "-c:a", "libopus"},
                     QStringLiteral("clip.webm")));
        QVERIFY(make(av + h264, QStringLiteral("clip.mkv")));
        QVERIFY(make(a + QStringList{"-c:a", "aac", "-b:a", "64k"}, QStringLiteral("end.m4a")));
        QVERIFY(make(a + QStringList{"-c:a", "aac", "-b:a", "64k", "-movflags", "+faststart"}, QStringLiteral("front.m4a")));
        QVERIFY(make(a + QStringList{"-c:a", "libmp3lame", "-b:a", "64k"}, QStringLiteral("clip.mp3")));
        // What a stream's download gives with the downloader's "--hls-use-mpegts".
        QVERIFY(make(av + h264 + QStringList{"-f", "mpegts"}, QStringLiteral("stream.mp4")));
        // A merge with a subtitle, and a thumbnail embedded as a picture.
        QFile srt(path(QStringLiteral("en.srt")));
        QVERIFY(srt.open(QIODevice::WriteOnly));
        srt.write("1\n00:00:00,000 --> 00:00:02,000\nHello\n");
        srt.close();
        QVERIFY(make({"-i", "end.mp4", "-i", "en.srt", "-map", "0", "-map", "1", "-c", "copy", "-c:s", "srt"},
                     QStringLiteral("subtitled.mkv")));
        QVERIFY(make({"-f", "lavfi", "-i", "color=c=red:size=64x64", "-frames:v", "1"}, QStringLiteral("cover.png")));
        QVERIFY(make({"-i", "end.mp4", "-i", "cover.png", "-map", "0", "-map", "1", "-c", "copy", "-c:v:1", "png",
                      "-disposition:v:1", "attached_pic"},
                     QStringLiteral("thumbnail.mp4")));
        // Five seconds of the ten: what a step after the download makes of a
        // cut file, whole in itself.
        QVERIFY(make({"-i", "front.mp4", "-t", "5", "-c", "copy"}, QStringLiteral("half.mp4")));
        // Whole files whose first packet comes 30 s in (an HLS recording
        // remuxed, a cut made with -copyts).
        QVERIFY(make(av + h264 + QStringList{"-f", "flv"}, QStringLiteral("clip.flv")));
        for (const char* from : {"end.mp4", "front.mp4", "end.m4a", "clip.webm", "clip.mkv", "clip.flv"}) {
            QStringList args{"-i", from, "-c", "copy", "-output_ts_offset", "30"};
            if (qstrcmp(from, "front.mp4") == 0)
                args << "-movflags" << "+faststart";
            QVERIFY(make(args, QStringLiteral("start30-") + from));
        }
        QVERIFY(make({"-i", "stream.mp4", "-c", "copy", "-output_ts_offset", "30", "-f", "mpegts"},
                     QStringLiteral("start30-stream.ts")));
        // Headers that promise twice what the streams hold.
        QVERIFY(doubledHeader(QStringLiteral("front.mp4"), QStringLiteral("long-header.mp4")));
        QVERIFY(doubledHeader(QStringLiteral("clip.mkv"), QStringLiteral("long-header.mkv")));
        // A VBR MP3 without the Xing header that counts its frames; cut,
        // its last frame is shorter than its header says.
        QVERIFY(make(a + QStringList{"-c:a", "libmp3lame", "-q:a", "4", "-write_xing", "0"}, QStringLiteral("vbr.mp3")));
        // What the metadata step makes of a cut file: a whole container that
        // still carries the cut last packet.
        // An MP3 gets an ID3v1 tag at its end there.
        for (const char* from : {"clip.flv", "vbr.mp3"}) {
            const QString cut = cutCopy(QString::fromLatin1(from), 0.5);
            QVERIFY(!cut.isEmpty());
            QStringList step{"-map", "0", "-c", "copy", "-metadata", "title=Clip"};
            if (QByteArray(from).endsWith(".mp3"))
                step << "-write_id3v1" << "1" << "-id3v2_version" << "3";
            QVERIFY(make(QStringList{"-i", cut} + step, QStringLiteral("step-cut50-") + from));
            QVERIFY(make(QStringList{"-i", from} + step, QStringLiteral("step-") + from));
        }
        // Streams merged after they came apart: the sound cut at half (its
        // index at the front, so the merge copies what came), and whole
        // sound that ends a little before the picture.
        QVERIFY(make({"-i", "front.mp4", "-map", "0:a", "-c", "copy", "-movflags", "+faststart"}, QStringLiteral("sound.m4a")));
        QVERIFY(make({"-i", "front.mp4", "-map", "0:v", "-c", "copy"}, QStringLiteral("picture.mp4")));
        const QString halfSound = cutCopy(QStringLiteral("sound.m4a"), 0.5);
        QVERIFY(!halfSound.isEmpty());
        for (const char* ext : {"mp4", "mkv"}) {
            QVERIFY(make({"-i", "picture.mp4", "-i", halfSound, "-map", "0", "-map", "1", "-c", "copy"},
                         QStringLiteral("merged-half-sound.") + ext));
            QVERIFY(make({"-i", "picture.mp4", "-i", "sound.m4a", "-map", "0", "-map", "1", "-c", "copy", "-t", "10"},
                         QStringLiteral("merged.") + ext));
            QVERIFY(make({"-i", "picture.mp4", "-t", "9.7", "-i", "sound.m4a", "-map", "0", "-map", "1", "-c", "copy"},
                         QStringLiteral("merged-sound-shorter.") + ext));
        }
        // Whole merges as sites serve them: sound a little longer than the
        // picture, sound that starts late, Opus (whose first packet starts
        // before zero) beside VP8 at another frame rate.
        QVERIFY(make({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=24000/1001", "-t", "9.5", "-c:v", "libx264",
                      "-preset", "ultrafast"},
                     QStringLiteral("picture-ntsc.mp4")));
        QVERIFY(make({"-i", "picture-ntsc.mp4", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "10",
                      "-map", "0", "-map", "1", "-c:v", "copy", "-c:a", "aac", "-t", "10"},
                     QStringLiteral("merged-sound-longer.mp4")));
        QVERIFY(make({"-i", "picture.mp4", "-itsoffset", "0.2", "-i", "sound.m4a", "-map", "0", "-map", "1", "-c", "copy"},
                     QStringLiteral("merged-sound-late.mkv")));
        QVERIFY(make({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=30", "-f", "lavfi", "-i",
                      "sine=frequency=440:sample_rate=48000", "-t", "10", "-c:v", "libvpx", "-deadline", "realtime",
                      "-b:v", "200k", "-c:a", "libopus"},
                     QStringLiteral("merged-opus.webm")));
        // The same ten seconds at another rate: the server's new file.
        QVERIFY(make(av + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-crf", "40", "-c:a", "aac", "-b:a", "32k"},
                     QStringLiteral("other.mp4")));
        QVERIFY(make(av + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-crf", "40", "-c:a", "aac", "-b:a", "32k",
                                      "-movflags", "+faststart"},
                     QStringLiteral("other-front.mp4")));
        QVERIFY(damagedCopy(QStringLiteral("clip.webm"), QStringLiteral("clip.webm"), QStringLiteral("zeros-clip.webm"), "zeros"));
        for (const char* kind : {"zeros", "restart", "changed"}) {
            QVERIFY(damagedCopy(QStringLiteral("end.mp4"), QStringLiteral("other.mp4"),
                                QStringLiteral("%1-end.mp4").arg(QLatin1String(kind)), kind));
            QVERIFY(damagedCopy(QStringLiteral("front.mp4"), QStringLiteral("other-front.mp4"),
                                QStringLiteral("%1-front.mp4").arg(QLatin1String(kind)), kind));
        }
        // Single files as sites serve them, whose sound ends before the
        // picture, and a still picture with half a minute of sound.
        for (const int seconds : {10, 60}) {
            for (const double gap : {1.5, 3.0}) {
                const QString name = QStringLiteral("sound%1-short-of-%2").arg(gap).arg(seconds);
                const QStringList streams{
                    "-f", "lavfi", "-i", QStringLiteral("testsrc=size=160x120:rate=15:duration=%1").arg(seconds),
                    "-f", "lavfi", "-i",
                    QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds - gap), "-g", "15"};
                QVERIFY(make(streams + h264, name + QStringLiteral(".mp4")));
                if (seconds == 10) {
                    QVERIFY(make(streams + QStringList{"-c:v", "libvpx", "-deadline", "realtime", "-b:v", "200k",
                                                       "-c:a", "libopus"},
                                 name + QStringLiteral(".webm")));
                    QVERIFY(make({"-i", name + QStringLiteral(".mp4"), "-c", "copy"}, name + QStringLiteral(".mkv")));
                }
            }
        }
        QVERIFY(make({"-f", "lavfi", "-i", "color=c=blue:size=160x120:rate=15", "-frames:v", "1", "-c:v", "libx264",
                      "-preset", "ultrafast"},
                     QStringLiteral("one-frame.mp4")));
        QVERIFY(make({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=30", "-c:a", "aac", "-b:a", "64k"},
                     QStringLiteral("sound30.m4a")));
        QVERIFY(make({"-i", "one-frame.mp4", "-i", "sound30.m4a", "-map", "0", "-map", "1", "-c", "copy"},
                     QStringLiteral("still-picture.mp4")));
        // 1 MiB of the container's own padding at the end.
        QVERIFY(paddedCopy(QStringLiteral("front.mp4"), QStringLiteral("free-front.mp4"), "free"));
        QVERIFY(paddedCopy(QStringLiteral("end.mp4"), QStringLiteral("free-end.mp4"), "free"));
        for (const char* from : {"clip.webm", "clip.mkv"}) {
            QVERIFY(paddedCopy(QLatin1String(from), QStringLiteral("void-after-") + from, "void-after"));
            QVERIFY(paddedCopy(QLatin1String(from), QStringLiteral("void-in-") + from, "void-in"));
        }
        // A last video sample that ends in zero bytes after its last unit:
        // ffmpeg's decoders pass over fewer than four, and take four or more
        // for a unit of no length, an error.
        QVERIFY(make(av + QStringList{"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error",
                                      "-tag:v", "hvc1", "-c:a", "aac", "-b:a", "64k"},
                     QStringLiteral("hevc.mp4")));
        for (const char* from : {"end.mp4", "front.mp4", "hevc.mp4", "sound1.5-short-of-60.mp4"}) {
            QVERIFY(grownCopy(QLatin1String(from), QStringLiteral("zero-after-units-") + from, QByteArray(1, '\0')));
            QVERIFY(grownCopy(QLatin1String(from), QStringLiteral("zeros-after-units-") + from, QByteArray(8, '\0')));
        }
        QFile text(path(QStringLiteral("page.mp4")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("<html><body>Not here</body></html>\n");
    }

    void verdicts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("cut");          // share of the bytes kept, 1: whole
        QTest::addColumn<int>("analysed");
        QTest::addColumn<int>("came");
        QTest::addColumn<MediaCheck::Verdict>("verdict");

        using V = MediaCheck::Verdict;
        const int u = Unmeasured;
        const QStringList kinds{"end.mp4", "front.mp4", "clip.webm", "clip.mkv", "end.m4a", "front.m4a", "clip.mp3"};
        for (const QString& kind : kinds) {
            QTest::addRow("%s whole", qPrintable(kind)) << kind << 1.0 << 0 << u << V::Whole;
            QTest::addRow("%s whole, as long as analysed", qPrintable(kind)) << kind << 1.0 << 10 << u << V::Whole;
        }
        // An index at the end that never came: nothing to read at all.
        for (const double share : {0.3, 0.6, 0.95}) {
            QTest::addRow("end.mp4 cut at %d %%", int(share * 100)) << "end.mp4" << share << 0 << u << V::Unreadable;
            QTest::addRow("end.m4a cut at %d %%", int(share * 100)) << "end.m4a" << share << 0 << u << V::Unreadable;
        }
        // An index at the front, or a header that states the length: the
        // data stops before it.
        for (const double share : {0.3, 0.6, 0.95}) {
            for (const char* kind : {"front.mp4", "front.m4a", "clip.webm", "clip.mkv"})
                QTest::addRow("%s cut at %d %%", kind, int(share * 100)) << kind << share << 0 << u << V::Cut;
        }
        // An MP3's header counts its frames.
        QTest::newRow("clip.mp3 cut at 30 %") << "clip.mp3" << 0.3 << 0 << u << V::Cut;
        QTest::newRow("clip.mp3 cut at 60 %") << "clip.mp3" << 0.6 << 0 << u << V::Cut;
        // Other files the downloads make, whole.
        QTest::newRow("stream saved as MPEG-TS") << "stream.mp4" << 1.0 << 10 << u << V::Whole;
        QTest::newRow("merge with a subtitle") << "subtitled.mkv" << 1.0 << 10 << u << V::Whole;
        QTest::newRow("embedded thumbnail") << "thumbnail.mp4" << 1.0 << 10 << u << V::Whole;
        // The analysis gives whole seconds, rounded either way.
        QTest::newRow("analysed a second longer") << "front.mp4" << 1.0 << 11 << u << V::Whole;
        QTest::newRow("whole in itself, half the analysed length") << "half.mp4" << 1.0 << 10 << u << V::Short;
        QTest::newRow("whole in itself, no length analysed") << "half.mp4" << 1.0 << 0 << u << V::Whole;
        QTest::newRow("an error page under a media name") << "page.mp4" << 1.0 << 0 << u << V::Unreadable;

        // A first packet 30 s in: mp4 and Matroska state their length from
        // zero, FLV and MPEG-TS from that packet.
        for (const char* kind : {"end.mp4", "front.mp4", "end.m4a", "clip.webm", "clip.mkv", "clip.flv", "stream.ts"})
            QTest::addRow("%s starting at 30 s, whole", kind) << QStringLiteral("start30-") + kind << 1.0 << 10 << u << V::Whole;
        for (const char* kind : {"front.mp4", "clip.webm", "clip.mkv"})
            QTest::addRow("%s starting at 30 s, cut at 60 %%", kind) << QStringLiteral("start30-") + kind << 0.6 << 0 << u << V::Cut;
        QTest::newRow("clip.flv cut at 50 %") << "clip.flv" << 0.5 << 0 << u << V::Cut;
        QTest::newRow("clip.flv whole") << "clip.flv" << 1.0 << 10 << u << V::Whole;

        // A header that promises more than the streams hold: what the site
        // serves when every byte of it came; of a transfer without a length
        // it cannot be told from a cut file.
        for (const char* kind : {"long-header.mp4", "long-header.mkv"}) {
            QTest::addRow("%s, came whole", kind) << kind << 1.0 << 10 << int(CameWhole) << V::Whole;
            QTest::addRow("%s, length unknown", kind) << kind << 1.0 << 0 << u << V::Cut;
        }
        // The page states a minute, the file that came whole has ten seconds;
        // a step's copy is checked, but not against the page.
        QTest::newRow("page states longer, came whole, rewritten")
            << "front.mp4" << 1.0 << 60 << int(CameWholeRewritten) << V::Whole;
        QTest::newRow("half of the page's length, came whole, rewritten")
            << "half.mp4" << 1.0 << 10 << int(CameWholeRewritten) << V::Whole;
        // A step that ran into a full drive cuts its own copy.
        QTest::newRow("a step's cut copy of a whole transfer")
            << "front.mp4" << 0.6 << 0 << int(CameWholeRewritten) << V::Cut;
        QTest::newRow("a step's copy without its index, of a whole transfer")
            << "end.mp4" << 0.6 << 0 << int(CameWholeRewritten) << V::Unreadable;

        // Cut files whose header says nothing of it.
        QTest::newRow("VBR mp3 without a Xing header, whole") << "vbr.mp3" << 1.0 << 0 << u << V::Whole;
        // Its last frame is cut, but ffmpeg decodes it to its end without a
        // word, and neither its header nor the analysis gives a length.
        QTest::newRow("VBR mp3 without a Xing header, cut at 50 %") << "vbr.mp3" << 0.5 << 0 << u << V::Whole;
        QTest::newRow("VBR mp3 without a Xing header, cut at 50 %, analysed") << "vbr.mp3" << 0.5 << 10 << u << V::Short;
        QTest::newRow("VBR mp3, cut, after the metadata step") << "step-cut50-vbr.mp3" << 1.0 << 0 << u << V::Cut;
        QTest::newRow("VBR mp3, whole, after the metadata step") << "step-vbr.mp3" << 1.0 << 10 << u << V::Whole;
        QTest::newRow("h264 flv, cut, after the metadata step") << "step-cut50-clip.flv" << 1.0 << 0 << u << V::Cut;
        QTest::newRow("h264 flv, whole, after the metadata step") << "step-clip.flv" << 1.0 << 10 << u << V::Whole;

        // A file's streams may end apart, whoever merged them: one stream's
        // end is never held against another's.
        for (const char* ext : {"mp4", "mkv"}) {
            // The cut sound is judged where it arrives, before the merge.
            QTest::addRow("merged %s, sound cut at half", ext)
                << QStringLiteral("merged-half-sound.") + ext << 1.0 << 0 << u << V::Whole;
            QTest::addRow("merged %s, sound cut at half, came whole, rewritten", ext)
                << QStringLiteral("merged-half-sound.") + ext << 1.0 << 10 << int(CameWholeRewritten) << V::Whole;
            QTest::addRow("merged %s, whole", ext) << QStringLiteral("merged.") + ext << 1.0 << 10 << u << V::Whole;
            QTest::addRow("merged %s, sound 0.3 s shorter", ext)
                << QStringLiteral("merged-sound-shorter.") + ext << 1.0 << 10 << u << V::Whole;
        }
        for (const char* file : {"merged-sound-longer.mp4", "merged-sound-late.mkv", "merged-opus.webm"}) {
            QTest::addRow("%s", file) << file << 1.0 << 10 << u << V::Whole;
            QTest::addRow("%s, came whole, rewritten", file) << file << 1.0 << 10 << int(CameWholeRewritten) << V::Whole;
        }

        // A file a site serves whole is whole, whatever its streams'
        // lengths and its padding, however it came.
        for (const int came : {int(Unmeasured), int(CameWhole), int(CameWholeRewritten)}) {
            const char* how = came == Unmeasured ? "length unknown" : came == CameWhole ? "came whole" : "came whole, rewritten";
            for (const char* gap : {"1.5", "3"}) {
                for (const char* ext : {"mp4", "webm", "mkv"})
                    QTest::addRow("%s, sound %s s short of 10 s, %s", ext, gap, how)
                        << QStringLiteral("sound%1-short-of-10.%2").arg(QLatin1String(gap), QLatin1String(ext)) << 1.0
                        << 10 << came << V::Whole;
                QTest::addRow("mp4, sound %s s short of 60 s, %s", gap, how)
                    << QStringLiteral("sound%1-short-of-60.mp4").arg(QLatin1String(gap)) << 1.0 << 60 << came << V::Whole;
            }
            QTest::addRow("one still picture, 30 s of sound, %s", how) << "still-picture.mp4" << 1.0 << 30 << came << V::Whole;
        }
        for (const int came : {int(Unmeasured), int(CameWhole)}) {
            const char* how = came == Unmeasured ? "length unknown" : "came whole";
            for (const char* file : {"free-front.mp4", "free-end.mp4", "void-after-clip.webm", "void-in-clip.webm",
                                     "void-after-clip.mkv", "void-in-clip.mkv"})
                QTest::addRow("%s, 1 MiB of padding, %s", file, how) << file << 1.0 << 10 << came << V::Whole;
        }

        // Units that do not fill the last video sample: a zero byte after
        // them plays to the end, however the file came; eight are a unit of
        // no length, which ffmpeg stops at. A cut copy stays cut.
        for (const int came : {int(Unmeasured), int(CameWhole), int(CameWholeRewritten)}) {
            const char* how = came == Unmeasured ? "length unknown" : came == CameWhole ? "came whole" : "came whole, rewritten";
            for (const char* kind : {"end.mp4", "front.mp4", "hevc.mp4"}) {
                QTest::addRow("%s, a zero byte after its last units, %s", kind, how)
                    << QStringLiteral("zero-after-units-") + kind << 1.0 << 10 << came << V::Whole;
                QTest::addRow("%s, eight zero bytes after its last units, %s", kind, how)
                    << QStringLiteral("zeros-after-units-") + kind << 1.0 << 10 << came
                    << (came == CameWhole ? V::Damaged : V::Cut);
            }
        }
        // A minute long: ffmpeg decodes from a key frame before its last seconds.
        QTest::newRow("a minute, a zero byte after its last units")
            << "zero-after-units-sound1.5-short-of-60.mp4" << 1.0 << 60 << u << V::Whole;
        QTest::newRow("a minute, eight zero bytes after its last units")
            << "zeros-after-units-sound1.5-short-of-60.mp4" << 1.0 << 60 << u << V::Cut;
        QTest::newRow("front.mp4, a zero byte after its last units, cut at 95 %")
            << "zero-after-units-front.mp4" << 0.95 << 10 << u << V::Cut;
        QTest::newRow("front.mp4, a zero byte after its last units, 95 % came whole")
            << "zero-after-units-front.mp4" << 0.95 << 10 << int(CameWhole) << V::Damaged;

        // Every byte the server sent came, and nothing rewrote it, yet the
        // file is no whole file: a length that names 60 % of it, a tail
        // of zero bytes, a 206 that starts again at byte 0, a file that
        // changed on the server between a pause and the resume.
        // A Matroska file that starts again reads to its end like a whole one.
        QTest::newRow("clip.webm, 60 % came whole") << "clip.webm" << 0.6 << 0 << int(CameWhole) << V::Damaged;
        QTest::newRow("clip.webm, zeros, came whole") << "zeros-clip.webm" << 1.0 << 0 << int(CameWhole) << V::Damaged;
        for (const char* kind : {"end.mp4", "front.mp4"}) {
            QTest::addRow("%s, 60 %% came whole", kind) << kind << 0.6 << 0 << int(CameWhole) << V::Damaged;
            for (const char* how : {"zeros", "restart", "changed"})
                QTest::addRow("%s, %s, came whole", kind, how)
                    << QStringLiteral("%1-%2").arg(QLatin1String(how), QLatin1String(kind)) << 1.0 << 0 << int(CameWhole)
                    << V::Damaged;
        }
    }

    void verdicts()
    {
        QFETCH(QString, file);
        QFETCH(double, cut);
        QFETCH(int, analysed);
        QFETCH(int, came);
        QFETCH(MediaCheck::Verdict, verdict);
        const QString checked = cut < 1.0 ? cutCopy(file, cut) : path(file);
        QVERIFY(QFileInfo(checked).isFile());
        const MediaCheck::Result r = MediaCheck::check(checked, analysed, transferOf(came));
        QVERIFY2(r.verdict == verdict, qPrintable(QStringLiteral("verdict %1: %2").arg(int(r.verdict)).arg(r.detail)));
        QCOMPARE(MediaCheck::isCut(r.verdict), verdict != MediaCheck::Verdict::Whole);
    }

    // Without ffprobe, or stopped, nothing is known: the file is not failed.
    void uncheckedWhenItCannotRun_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("no ffprobe") << "/nonexistent/ffprobe" << false;
        QTest::newRow("not a program") << "/etc/hostname" << false;
        QTest::newRow("stopped") << "" << true;
    }

    void uncheckedWhenItCannotRun()
    {
        QFETCH(QString, program);
        QFETCH(bool, stopped);
        const QString cut = cutCopy(QStringLiteral("end.mp4"), 0.5);
        const MediaCheck::Result r = MediaCheck::check(cut, 0, {}, [stopped] { return stopped; }, program);
        QVERIFY2(r.verdict == MediaCheck::Verdict::Unchecked, qPrintable(r.detail));
        QVERIFY(!MediaCheck::isCut(r.verdict));
    }

    // A doubt the decoder cannot settle leaves the file unchecked: ffmpeg
    // missing, or stopped while it decodes (here one that would take two
    // minutes), which ends it at once.
    void uncheckedWhenTheDecodeCannotRun_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("no ffmpeg") << false;
        QTest::newRow("stopped while decoding") << true;
    }

    void uncheckedWhenTheDecodeCannotRun()
    {
        QFETCH(bool, present);
        const QString started = path(QStringLiteral("decoding.pid"));
        QFile::remove(started);
        QString decoder = QStringLiteral("/nonexistent/ffmpeg");
        if (present) {
            decoder = path(QStringLiteral("slow-ffmpeg"));
            QFile fake(decoder);
            QVERIFY(fake.open(QIODevice::WriteOnly));
            // It tells its process id beside itself, then sleeps.
            fake.write(R"(#!/usr/bin/python3
import os, sys, time
here = os.path.dirname(sys.argv[0])
open(os.path.join(here, 'decoding.tmp'), 'w').write(str(os.getpid()))
os.rename(os.path.join(here, 'decoding.tmp'), os.path.join(here, 'decoding.pid'))
time.sleep(120)
)");
            fake.close();
            QVERIFY(fake.setPermissions(fake.permissions() | QFileDevice::ExeOwner));
        }
        QElapsedTimer took;
        took.start();
        const MediaCheck::Result r = MediaCheck::check(
            path(QStringLiteral("zero-after-units-end.mp4")), 10, {}, [&started] { return QFile::exists(started); },
            QString(), decoder);
        QVERIFY2(r.verdict == MediaCheck::Verdict::Unchecked, qPrintable(r.detail));
        QVERIFY(took.elapsed() < MediaCheck::kTimeLimitMs);
        if (present) {
            QFile pid(started);
            QVERIFY(pid.open(QIODevice::ReadOnly));
            const qint64 child = pid.readAll().toLongLong();
            QVERIFY(child > 0);
            QTRY_VERIFY_WITH_TIMEOUT(!EngineTestEnv::processAlive(child), Waits::ms(10000));
        }
    }
};

QTEST_GUILESS_MAIN(TstMediaCheck)
#include "tst_mediacheck.moc"
