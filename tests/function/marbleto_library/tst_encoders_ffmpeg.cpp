// Every codec row whose encoder Debian's ffmpeg has: the built options, run
// through the real ffmpeg on a one-second test source, give a file of that
// codec that decodes cleanly. Hardware rows: every private option the
// builder writes is one the encoder's own help names.
//
// The time goes to ffmpeg's start (some 200 libraries) and to the slow
// encoders, so the sources are small, and rows whose options come out the
// same (a plain form that ignores the rate mode, every stream copy) share
// one encode.
#include "function/marbleto_library/arguments/util/arguments.h"
#include "function/marbleto_library/arguments/util/codec_registry.h"
#include "function/marbleto_library/arguments/util/util.h"
#include "Waits.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

// One table row: the codec name passed to codec_find, its type (1 is video, 2 is audio, as the
// test reads it), the container extension of the output, and the codec_name ffprobe must report
// for it.
struct Case
{
    const char* row;
    int type;
    const char* ext;
    const char* probedCodec;
};

// Several rows are aliases of one codec (h264 and h.264, wmav2 and wma2). When their built
// commands come out equal, they share one encode.
const Case kCases[] = {
    {"h264", 1, "mp4", "h264"}, {"h.264", 1, "mp4", "h264"}, {"mpeg4", 1, "mp4", "mpeg4"},
    {"hevc", 1, "mp4", "hevc"}, {"h265", 1, "mkv", "hevc"}, {"wmv2", 1, "wmv", "wmv2"},
    {"xvid", 1, "avi", "mpeg4"}, {"divx", 1, "avi", "mpeg4"}, {"vp8", 1, "webm", "vp8"},
    {"vp9", 1, "webm", "vp9"}, {"mpeg1", 1, "mpg", "mpeg1video"}, {"mpeg2", 1, "mpg", "mpeg2video"},
    {"sorenson h.263", 1, "flv", "flv1"}, {"flv", 1, "flv", "flv1"}, {"h263", 1, "3gp", "h263"},
    {"h.263", 1, "3gp", "h263"}, {"theora", 1, "ogv", "theora"}, {"dv-ntsc", 1, "dv", "dvvideo"},
    {"dv-pal", 1, "dv", "dvvideo"}, {"prores", 1, "mov", "prores"}, {"mjpeg", 1, "mkv", "mjpeg"},
    {"av1", 1, "mkv", "av1"},
    {"mp3", 2, "mp3", "mp3"}, {"aac", 2, "m4a", "aac"}, {"wmav2", 2, "wma", "wmav2"}, {"wma2", 2, "wma", "wmav2"},
    {"wmav1", 2, "wma", "wmav1"}, {"wma1", 2, "wma", "wmav1"}, {"wav", 2, "wav", "pcm_s16le"},
    {"flac", 2, "flac", "flac"}, {"alac", 2, "m4a", "alac"}, {"vorbis", 2, "ogg", "vorbis"},
    {"ogg", 2, "ogg", "vorbis"}, {"mp2", 2, "mp2", "mp2"}, {"ac3", 2, "ac3", "ac3"},
    {"pcm", 2, "wav", "pcm_s16le"}, {"adpcm", 2, "caf", "adpcm_ima_qt"}, {"opus", 2, "opus", "opus"},
};

// One ffmpeg command and the option sets that built it.
struct Run
{
    // Every test name that built this exact command. A failure is reported under all of them.
    QStringList names;
    // The builder's options as written, placed between the input and the output on the ffmpeg
    // command line.
    QStringList args;
    QString source;
    QString output;
    // Empty for stream copies, which skip the codec check but still need one decoded frame.
    QString probedCodec;
    // Selects -an or -vn and the stream ffprobe reads (v:0 or a:0).
    bool video = true;
    // Empty while the run passes. Otherwise it holds the first failing step's message.
    QString failure;
};

// Empty when the program ran and ended with 0; else why not. quiet: a word
// on the error stream fails it too.
QString runFfmpeg(const QString& program, const QStringList& args, QByteArray* out = nullptr, bool quiet = false)
{
    // Stdin is the null device, so ffmpeg can never block waiting for keyboard input.
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    // A start taking over 10 s, or a run taking over 2 min, is reported the same way as a crash.
    if (!p.waitForStarted(Waits::ms(10000)) || !p.waitForFinished(Waits::ms(120000)))
        return program + " did not finish";
    if (out)
        *out = p.readAllStandardOutput();
    const QByteArray err = p.readAllStandardError();
    // Only the last 600 bytes of the error stream are kept. The final lines usually name the
    // failure, and longer text would swamp the list of failures.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || (quiet && !err.trimmed().isEmpty()))
        return QString::fromLocal8Bit(err.right(600));
    return QString();
}

// Copies the builder's count items into Qt strings. Callers do this before arguments_free, so the
// list outlives the builder's memory.
QStringList toList(const media_arguments& a)
{
    QStringList l;
    for (int i = 0; i < a.count; ++i)
        l << QString::fromUtf8(a.items[i]);
    return l;
}

QSet<QString> availableEncoders()
{
    QByteArray out;
    runFfmpeg("/usr/bin/ffmpeg", {"-hide_banner", "-encoders"}, &out);
    QSet<QString> names;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2 && parts[0].size() == 6)
            names.insert(QString::fromUtf8(parts[1]));
    }
    return names;
}

} // namespace

class TestEncodersFfmpeg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void builtOptionsEncode();
    void hardwareOptionsAreKnown_data();
    void hardwareOptionsAreKnown();

private:
    // Holds the sources and every output. It is removed with the test object.
    QTemporaryDir m_dir;
    // The 160x120 video, the 176x144 video for H.263, and the one-second stereo tone.
    QString m_video, m_videoQcif, m_audio;
    QSet<QString> m_encoders;
};

// Skips everything without /usr/bin/ffmpeg. It builds three small sources and reads the encoder
// list once for both tests.
void TestEncodersFfmpeg::initTestCase()
{
    if (!QFile::exists("/usr/bin/ffmpeg"))
        QSKIP("ffmpeg is missing");
    // Called before any codec_find or builder call in this test.
    media_congfig_global_init();
    m_encoders = availableEncoders();
    m_video = m_dir.filePath("src.mkv");
    m_videoQcif = m_dir.filePath("srcqcif.mkv");
    m_audio = m_dir.filePath("src.wav");
    // A second of 25 frames spans the builders' shortest group of pictures
    // (12); H.263 takes only its standard sizes.
    const QStringList common{"-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
    // The video sources are encoded with ffv1 into mkv, so the lossless input adds no coding
    // errors of its own to the checked outputs.
    QCOMPARE(runFfmpeg("/usr/bin/ffmpeg", common + QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1",
                                                                 "-c:v", "ffv1", m_video}), QString());
    QCOMPARE(runFfmpeg("/usr/bin/ffmpeg", common + QStringList{"-f", "lavfi", "-i", "testsrc=size=176x144:rate=25:duration=1",
                                                                 "-c:v", "ffv1", m_videoQcif}), QString());
    // A 440 Hz sine at 44.1 kHz, widened to two channels by -ac 2.
    QCOMPARE(runFfmpeg("/usr/bin/ffmpeg", common + QStringList{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1",
                                                                 "-ac", "2", m_audio}), QString());
}

// Builds every software, plain and copy form of each row, in both rate modes, and collects the
// distinct commands. It then runs them in parallel and gathers all failures into one message.
void TestEncodersFfmpeg::builtOptionsEncode()
{
    QList<Run> runs;
    QHash<QString, int> runOf;     // the whole command, its run
    QStringList skipped;
    for (const Case& c : kCases) {
        const codec_descriptor* d = codec_find(c.row, c.type);
        QVERIFY2(d, c.row);
        // Stream copy is tried only for video rows. A row without a builder for a kind skips that
        // kind.
        for (int kind : {int(ENCODER_SOFTWARE), int(ENCODER_PLAIN), int(ENCODER_COPY)}) {
            if (!d->builders[kind] || (kind == ENCODER_COPY && c.type == 2))
                continue;
            // True builds the quality form (quality 3), false builds the bitrate form (800 kb/s).
            for (bool byQuality : {true, false}) {
                codec_settings codec{0, false, "high", "4.1", 0, 25};
                stream_settings s{};
                s.codec = &codec;
                s.byQuality = byQuality;
                s.bitrate = 800;
                s.quality = 3;
                s.audioBitrate = 128;
                s.sampleRate = qstrcmp(c.row, "opus") == 0 ? 44100 : 44100;
                s.channels = qstrcmp(c.row, "opus") == 0 ? 6 : 2;
                // ac3 and mp2 get 192 kb/s instead of the 128 every other audio row uses.
                if (qstrcmp(c.row, "ac3") == 0 || qstrcmp(c.row, "mp2") == 0)
                    s.audioBitrate = 192;
                encode_job job{};
                job.sourceless = true;
                job.titleIndex = -1;
                job.threads = 2;
                job.settings = &s;
                media_arguments a{};
                d->builders[kind](&job, &a);
                QVERIFY(!a.failed);
                const QStringList args = toList(a);
                arguments_free(&a);
                // The builders write the codec option first, so item 1 is the encoder name. For
                // example, in "-c:v mpeg4 ..." the name is "mpeg4".
                const QString encoder = args.value(1);
                // Besides copies, only the names "vp8" and "vp9" are run without being in the
                // encoder list. Every other absent encoder is skipped and reported once at the
                // end.
                if (encoder != "copy" && !m_encoders.contains(encoder) && encoder != "vp8" && encoder != "vp9") {
                    skipped << encoder;
                    continue;
                }
                // Every rate is written with its unit.
                for (int i = 0; i + 1 < args.size(); ++i) {
                    if (QStringList{"-b:v", "-b:a", "-maxrate", "-minrate", "-bufsize"}.contains(args[i]))
                        QVERIFY2(args[i + 1].endsWith('k'), qPrintable(args.join(' ')));
                }
                Run r;
                r.args = args;
                r.video = c.type == 1;
                // "h263" and "h.263" take the QCIF source. "sorenson h.263" goes to flv and uses
                // the 160x120 one.
                const bool h263 = QString(c.row).contains("263") && QString(c.row) != "sorenson h.263";
                r.source = !r.video ? m_audio : h263 ? m_videoQcif : m_video;
                // Copies are written to mkv, so any copied codec fits the container.
                const QString ext = kind == ENCODER_COPY ? QStringLiteral("mkv") : QString(c.ext);
                // The mpeg1 row's plain form writes MPEG-2.
                r.probedCodec = kind == ENCODER_COPY ? QString() : encoder == "mpeg2video" ? encoder : QString(c.probedCodec);
                const QString name = QStringLiteral("%1 kind %2 %3").arg(c.row).arg(kind).arg(byQuality ? "quality" : "bitrate");
                // The key joins source, options, extension and expected codec with '|'. Two rows
                // giving the same key, such as a plain form built in both rate modes, add their
                // names to the first run.
                const QString command = QStringList{r.source, args.join(' '), ext, r.probedCodec}.join('|');
                const auto same = runOf.constFind(command);
                if (same != runOf.constEnd()) {
                    runs[*same].names << name;
                    continue;
                }
                r.names << name;
                // The output is named by the run's index, so no two parallel runs write the same
                // file.
                r.output = m_dir.filePath(QStringLiteral("out_%1.%2").arg(runs.size()).arg(ext));
                runOf.insert(command, runs.size());
                runs << r;
            }
        }
    }
    if (!skipped.isEmpty())
        qInfo("encoders this ffmpeg lacks, skipped: %s", qPrintable(QStringList(skipped).join(", ")));

    // A shared counter that hands each worker the next run index. Each Run is touched by one
    // thread only, so runs needs no lock, and it must not grow once the workers start.
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < runs.size(); i = next++) {
            Run& r = runs[i];
            QStringList args{"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", r.source};
            args << (r.video ? QStringLiteral("-an") : QStringLiteral("-vn")) << r.args << r.output;
            r.failure = runFfmpeg("/usr/bin/ffmpeg", args);
            if (!r.failure.isEmpty())
                continue;
            // Decoding every frame to count them: an error on the way is a
            // word on the error stream.
            QByteArray probed;
            // quiet is true here, so any error line from decoding every frame fails the run, even
            // when ffprobe ends with 0.
            r.failure = runFfmpeg("/usr/bin/ffprobe", {"-v", "error", "-count_frames", "-select_streams", r.video ? "v:0" : "a:0",
                                                       "-show_entries", "stream=codec_name,nb_read_frames", "-of", "default=nw=1", r.output},
                                  &probed, true);
            if (!r.failure.isEmpty())
                continue;
            // Reads "key=value" lines such as "codec_name=h264" and "nb_read_frames=25" into a
            // map.
            QHash<QByteArray, QByteArray> fields;
            for (const QByteArray& line : probed.split('\n'))
                if (line.contains('='))
                    fields.insert(line.left(line.indexOf('=')), line.mid(line.indexOf('=') + 1).trimmed());
            if (!r.probedCodec.isEmpty() && fields.value("codec_name") != r.probedCodec.toUtf8())
                r.failure = QStringLiteral("codec %1").arg(QString::fromUtf8(fields.value("codec_name")));
            else if (fields.value("nb_read_frames").toInt() < 1)
                r.failure = QStringLiteral("no frame decoded: ") + QString::fromUtf8(probed);
        }
    };
    std::vector<std::thread> pool;
    // At least two workers, even where hardware_concurrency reports 0 or 1.
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    QStringList failures;
    int checked = 0;
    for (const Run& r : runs) {
        // Counts names, not runs, so a shared encode counts once per row form. More than 60 must
        // have run, so a test that skipped most encoders does not pass.
        checked += r.names.size();
        if (!r.failure.isEmpty())
            failures << r.names.join(", ") + " [" + r.args.join(' ') + "]: " + r.failure;
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    QVERIFY(checked > 60);
}

void TestEncodersFfmpeg::hardwareOptionsAreKnown_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<int>("kind");
    // Each data row pairs a video codec row with a hardware encoder kind.
    QTest::newRow("h264 nvenc") << QByteArray("h264") << int(ENCODER_NVENC);
    QTest::newRow("hevc nvenc") << QByteArray("hevc") << int(ENCODER_NVENC);
    QTest::newRow("h264 qsv") << QByteArray("h264") << int(ENCODER_QSV);
    QTest::newRow("hevc qsv") << QByteArray("hevc") << int(ENCODER_QSV);
}

// Each hardware form must pass only option names that the encoder's own help lists. The encoder is
// not run.
void TestEncodersFfmpeg::hardwareOptionsAreKnown()
{
    QFETCH(QByteArray, row);
    QFETCH(int, kind);
    const codec_descriptor* d = codec_find(row.constData(), MEDIA_TYPE_VIDEO);
    QVERIFY(d && d->builders[kind]);
    QByteArray encoderHelp;
    // Four builds per row: quality or bitrate mode, each with vbr on and off, with two-pass and
    // quality tuning set.
    for (bool byQuality : {true, false}) {
        for (bool vbr : {true, false}) {
            codec_settings codec{6000, vbr, "high", "4.1", 0, 0};
            stream_settings s{};
            s.codec = &codec;
            s.byQuality = byQuality;
            s.bitrate = 800;
            s.quality = 3;
            s.containerCode = 1;
            encode_job job{};
            job.sourceless = true;
            job.titleIndex = -1;
            job.twoPass = true;
            job.qualityTuning = true;
            job.settings = &s;
            media_arguments a{};
            d->builders[kind](&job, &a);
            const QStringList args = toList(a);
            arguments_free(&a);
            const QString encoder = args.value(1);
            // The whole data row is skipped as soon as the built encoder is missing from this
            // ffmpeg.
            if (!m_encoders.contains(encoder))
                QSKIP("this ffmpeg lacks the encoder");
            // The help is fetched once, for the first build's encoder, and reused by the remaining
            // builds.
            if (encoderHelp.isEmpty())
                QCOMPARE(runFfmpeg("/usr/bin/ffmpeg", {"-hide_banner", "-h", "encoder=" + encoder}, &encoderHelp), QString());
            // The encoder's private options; the rest are ffmpeg's generic ones.
            static const QSet<QString> generic{"-c:v", "-profile:v", "-pix_fmt", "-qmin", "-qmax", "-maxrate", "-minrate",
                                               "-b:v", "-g", "-level", "-tag:v", "-q:v", "-b_strategy"};
            // Steps in option and value pairs, so args[i] is always an option name.
            for (int i = 0; i + 1 < args.size(); i += 2) {
                QString option = args[i];
                if (generic.contains(option))
                    continue;
                // "-rc:v" becomes "rc".
                option = option.section(':', 0, 0).mid(1);
                // Matches a help line that begins with blanks, then "-rc", then a blank. A name
                // that is only a prefix of a listed option does not match.
                const QRegularExpression line("^\\s+-" + QRegularExpression::escape(option) + "\\s", QRegularExpression::MultilineOption);
                QVERIFY2(line.match(QString::fromUtf8(encoderHelp)).hasMatch(), qPrintable(option + " in " + args.join(' ')));
            }
        }
    }
}

// No GUI application is needed; ffmpeg and ffprobe run as child processes.
QTEST_GUILESS_MAIN(TestEncodersFfmpeg)
#include "tst_encoders_ffmpeg.moc"
