// The profiles the program ships (profile/ at the top of the tree): the main
// files build whole trees, every profile file passes both readers and names
// codecs the registry knows, and a task made from each with a disc gives
// encoder arguments that the real ffmpeg converts test media with.
#include "function/CMediaInfoMgr/private/ProfileMgr/ProfileData.h"
#include "function/CMediaInfoMgr/private/ProfileMgr/ProfileParser.h"
#include "function/marbleto_library/arguments/util/arguments.h"
#include "function/marbleto_library/arguments/util/codec_registry.h"
#include "function/marbleto_library/arguments/util/media_task.h"
#include "function/marbleto_library/arguments/util/util.h"
#include "shell/MessageHook.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// The four main files, kept out of the list of profile files.
const QStringList kMainFiles{"converter_full.json", "converter_quick.json", "ripper_full.json", "ripper_quick.json"};

QString sourceDir()
{
    // The source tree root; initTestCase checks that it is set.
    return qEnvironmentVariable("TW_SOURCE_DIR");
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns an empty string on success, otherwise the last 600 bytes of ffmpeg's error output or a
// note that it did not finish within the limits.
QString runFfmpeg(const QStringList& args)
{
    QProcess p;
    // With stdin set to the null device, ffmpeg cannot wait on input.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start("/usr/bin/ffmpeg", args);
    if (!p.waitForStarted(Waits::ms(10000)) || !p.waitForFinished(Waits::ms(120000)))
        return "ffmpeg did not finish";
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAllStandardError().right(600));
    return QString();
}

// Gives 0 when the set or its current value is missing; otherwise the value is read as a 32-bit
// integer.
int32_t intValue(const option_set* set)
{
    return set && set->current.value ? *static_cast<const int32_t*>(set->current.value) : 0;
}

// The test's own mapping of a task's working profile to one encoder job,
// as a converter would make it: the default codecs' settings and the
// computed bitrate.
struct JobMapping
{
    codec_settings codec{};
    stream_settings settings{};
    // A single fake title that matches the test source made in tasksConvertWithFfmpeg: 320x240 at
    // 25 fps.
    source_video_track track{320, 240, 25, 1, "yuv420p"};
    encode_job job{};
    QStringList args;
    QString failure;

    JobMapping(const media_task* task)
    {
        const profile_holder* h = task->profile;
        const media_profile* w = h->working;
        const video_codec_entry* v = media_profile_video_entry(w, default_video_codec_index(w));
        // Without a video entry, settings.codec stays null and the video fields stay zero.
        if (v) {
            codec.maxBitrate = v->maxBitRate;
            codec.variableBitrate = media_text_equals(v->mode, "VBR");
            codec.profile = option_set_text(v->profileLevel);
            codec.level = v->level;
            codec.bFrames = uint32_t(intValue(v->bFrames));
            codec.gop = uint32_t(v->gop);
            settings.codec = &codec;
            settings.frameRate = video_frame_rate_value(w, default_video_codec_index(w));
            target_resolution(task, &settings.width, &settings.height);
            job.twoPass = false;    // one pass is enough to show the options are sound
        }
        // Taken from the holder even for profiles without video.
        settings.bitrate = h->videoBitrate;
        settings.quality = w->quality;
        int32_t index = 0;
        for (media_list_node* n = w->audio ? w->audio->codecs->head : nullptr; n; n = n->next, ++index) {
            auto* a = static_cast<const audio_codec_entry*>(n->element);
            if (!media_text_equals(a->codec, w->audio->defaultCodec))
                continue;
            settings.audioBitrate = uint32_t(intValue(a->bitrate));
            settings.channels = uint32_t(intValue(a->channel));
            settings.sampleRate = uint32_t(intValue(a->sampleRate));
        }
        job.titleIndex = 0;
        job.titles = &track;
        job.titleCount = 1;
        job.threads = 2;
        job.settings = &settings;
        // Video arguments come first, then audio, in the order ffmpeg receives them.
        build(media_profile_get_default_video_codec(w), MEDIA_TYPE_VIDEO);
        build(media_profile_get_default_audio_codec(w), MEDIA_TYPE_AUDIO);
    }

    // A null name means the profile has no such stream and adds nothing. A missing registry row, a
    // missing software builder or a failed build sets failure, and a later build may overwrite it.
    void build(const char* name, int type)
    {
        if (!name)
            return;
        const codec_descriptor* d = codec_find(name, type);
        if (!d) {
            failure = QStringLiteral("no registry row for %1").arg(name);
            return;
        }
        argument_builder b = d->builders[ENCODER_SOFTWARE];
        media_arguments a{};
        // The comma operator runs the builder, then tests the failed flag it set.
        if (!b || (b(&job, &a), a.failed)) {
            failure = QStringLiteral("no software arguments for %1").arg(name);
        } else {
            for (int i = 0; i < a.count; ++i)
                args << QString::fromUtf8(a.items[i]);
        }
        // Runs on every path after the zero initialisation, including a failed build.
        arguments_free(&a);
    }
};

} // namespace

class TestShippedProfiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mainFilesBuildWholeTrees_data();
    void mainFilesBuildWholeTrees();
    void profilesPassBothReaders();
    void tasksConvertWithFfmpeg();

private:
    // Sorted by name, excluding the main files.
    QStringList m_profiles;     // file names
    // Used as the custom profile folder, so any user copies land in this temporary folder.
    QTemporaryDir m_user;
};

void TestShippedProfiles::initTestCase()
{
    QVERIFY(!sourceDir().isEmpty());
    media_congfig_global_init();
    // Profiles are read from the source tree's profile folder.
    ProfileParser::setProgramFolder(sourceDir());
    SettingsStore::instance()->setValue("base/customProfilePath", SettingsStore::toStoredPath(m_user.path()));
    const QStringList all = QDir(sourceDir() + "/profile").entryList({"*.json"}, QDir::Files, QDir::Name);
    for (const QString& name : all) {
        if (!kMainFiles.contains(name))
            m_profiles << name;
    }
    // A lower bound, so a broken listing cannot pass with only a few files.
    QVERIFY(m_profiles.size() >= 16);
}

void TestShippedProfiles::mainFilesBuildWholeTrees_data()
{
    QTest::addColumn<int>("module");
    QTest::newRow("converter") << 0;
    QTest::newRow("ripper") << 1;
}

void TestShippedProfiles::mainFilesBuildWholeTrees()
{
    QFETCH(int, module);
    QStringList fatal;
    MessageHook::installFatal([&](const QString& text) { fatal << text; });
    ProfileData data;
    data.setModule(module);
    ProfileParser parser;
    QCOMPARE(parser.parseProfile(&data), ProfileParser::NoParseError);
    QVERIFY(fatal.isEmpty());
    MessageHook::installFatal(nullptr);
    // Nothing a main file lists was dropped.
    for (Profile::ProfileType type : {Profile::Full, Profile::Quick}) {
        // Each tree is checked against the main file actually read, taken from data.path.
        const QJsonObject main = QJsonDocument::fromJson(readAll(data.path(type))).object();
        const QJsonObject sub = main["SubCategories"].toObject();
        for (auto it = sub.begin(); it != sub.end(); ++it) {
            const Profile* category = type == Profile::Full ? data.fullCategory(it.key()) : data.quickCategory(it.key());
            QVERIFY2(category, qPrintable(it.key()));
            for (const QJsonValue& name : it.value().toObject()["Profiles"].toArray()) {
                const QString n = name.toString();
                // A name ending in .json must be a kept profile file, and any other name must be a
                // category in either tree.
                QVERIFY2(n.endsWith(".json") ? data.file(n) != nullptr : data.fullCategory(n) || data.quickCategory(n),
                         qPrintable(n));
            }
        }
    }
    QVERIFY(data.recentlyCategory());
    QVERIFY(data.frequentlyCategory());
    // The Music category must carry the music flag; the ripper also needs Backup and Tool
    // categories and profiles flagged to match.
    QVERIFY(data.fullCategory("Music")->music);
    if (module == 1) {
        QVERIFY(data.fullCategory("Backup")->backup);
        QVERIFY(data.fullCategory("Tool")->tool);
        QVERIFY(data.file("dvd_backup.json")->backup);
        QVERIFY(data.file("tool_audio_extract.json")->tool);
    }
}

void TestShippedProfiles::profilesPassBothReaders()
{
    for (const QString& name : qAsConst(m_profiles)) {
        const QByteArray bytes = readAll(sourceDir() + "/profile/" + name);
        ProfileParser parser;
        Profile entry;
        QVERIFY2(parser.parseProfileFile(bytes, &entry), qPrintable(name));
        QVERIFY2(!entry.titles.value("en").isEmpty() && !entry.shortTitles.value("en").isEmpty(), qPrintable(name));
        // The same bytes also go through the C reader, which the tasks are built from.
        media_profile* p = media_profile_from_json(bytes.constData());
        QVERIFY2(p, qPrintable(name));
        // A profile flagged music by the parser must have the Music type in the C reader.
        if (entry.music)
            QCOMPARE(QString(p->type), QStringLiteral("Music"));
        QVERIFY2(p->video || p->audio, qPrintable(name));
        if (p->video) {
            // A video section must have a default codec index.
            QVERIFY2(default_video_codec_index(p) >= 0, qPrintable(name));
            for (media_list_node* n = p->video->codecs->head; n; n = n->next) {
                auto* e = static_cast<video_codec_entry*>(n->element);
                QVERIFY2(e->codec && codec_find(e->codec, MEDIA_TYPE_VIDEO), qPrintable(name));
                // Every option set must be present and give text.
                for (const option_set* set : {e->bitrate, e->resolution, e->frameRate, e->aspect, e->bFrames})
                    QVERIFY2(set && option_set_text(set), qPrintable(name + " " + e->codec));
            }
        }
        if (p->audio) {
            QVERIFY2(media_profile_get_default_audio_codec(p), qPrintable(name));
            for (media_list_node* n = p->audio->codecs->head; n; n = n->next) {
                auto* e = static_cast<audio_codec_entry*>(n->element);
                QVERIFY2(e->codec && codec_find(e->codec, MEDIA_TYPE_AUDIO), qPrintable(name));
                for (const option_set* set : {e->channel, e->bitrate, e->sampleRate})
                    QVERIFY2(set && option_set_text(set), qPrintable(name + " " + e->codec));
            }
        }
        media_profile_free(p);
    }
}

void TestShippedProfiles::tasksConvertWithFfmpeg()
{
    if (!QFile::exists("/usr/bin/ffmpeg"))
        QSKIP("ffmpeg is missing");
    QTemporaryDir dir;
    const QString source = dir.filePath("source.mkv");
    // A one-second 320x240, 25 fps test pattern with a 440 Hz stereo tone, stored losslessly in
    // MKV as the source for every run.
    QCOMPARE(runFfmpeg({"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        "testsrc=size=320x240:rate=25:duration=1", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=44100:duration=1", "-ac", "2", "-c:v", "ffv1", "-c:a",
                        "pcm_s16le", source}),
             QString());
    const QByteArray disc = readAll(sourceDir() + "/tests/fixtures/media/disc_one_title.json");
    QVERIFY(!disc.isEmpty());

    struct Run
    {
        QString name;
        QStringList args;
        QString failure;
    };
    std::vector<Run> runs;
    for (const QString& name : qAsConst(m_profiles)) {
        const QByteArray profile = readAll(sourceDir() + "/profile/" + name);
        media_task* task = create_media_task("disc", "/dev/sr0", 1, disc.constData(), profile.constData());
        QVERIFY2(task && task->profile->working, qPrintable(name));
        // The main title is chosen and the 5.1 English track over the stereo one.
        const title_selection* main = title_selection_at(task->selection, 0);
        QVERIFY(main->selected);
        // The audio choice at index 1 must be selected.
        QVERIFY2(audio_choice_at(main, 1)->selected, qPrintable(name));
        JobMapping mapping(task);
        QVERIFY2(mapping.failure.isEmpty(), qPrintable(name + ": " + mapping.failure));
        const bool video = task->profile->working->video != nullptr;
        // The output extension comes from the profile, so ffmpeg picks the container the profile
        // names.
        const QString output = dir.filePath(QFileInfo(name).baseName() + "." + task->profile->working->extension);
        runs.push_back({name,
                        QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", source}
                            << (video ? QStringList() : QStringList{"-vn"}) << mapping.args << output,
                        QString()});
        // The task can be freed here: the arguments are already copied into QStrings.
        free_media_task(task);
    }
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // Each worker takes the next index from the shared counter, so each run is done once;
        // results are stored in the run and checked only after the join.
        for (size_t i = next++; i < runs.size(); i = next++) {
            Run& r = runs[i];
            r.failure = runFfmpeg(r.args);
            if (r.failure.isEmpty())
                r.failure = runFfmpeg({"-nostdin", "-v", "error", "-xerror", "-i", r.args.last(), "-f", "null", "-"});
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < 4; ++i)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    // All failures are collected, so one run reports every failing profile with its full command
    // line.
    QStringList failures;
    for (const Run& r : runs) {
        if (!r.failure.isEmpty())
            failures << r.name + " [" + r.args.join(' ') + "]: " + r.failure;
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
}

QTEST_GUILESS_MAIN(TestShippedProfiles)
#include "tst_shippedprofiles.moc"
