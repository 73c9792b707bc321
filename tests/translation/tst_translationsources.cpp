// The translation files against the sources: lupdate over src/ finds nothing
// to add or drop, every language file holds the same messages, all finished
// and with their placeholders, en.ts is the identity, two texts of one
// window never read the same, and the texts the engine looks up at run time
// are found in the files under the context they are looked up in.

#include "function/CMediaInfoMgr/private/ProfileMgr/Profile.h"
#include "function/Youtube/YoutubeStructure.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

QString sourceDir() { return qEnvironmentVariable("TW_SOURCE_DIR"); }

struct Message
{
    QString context;
    QString source;
    QString translation;
    bool finished = false;
    bool operator<(const Message& o) const
    {
        return std::tie(context, source) < std::tie(o.context, o.source);
    }
};

using Key = QPair<QString, QString>;

QMap<Key, Message> readTs(const QString& path, QString* error)
{
    QMap<Key, Message> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return out;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("message"))
                m = Message{context, QString(), QString(), false};
            else if (xml.name() == QLatin1String("source"))
                m.source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation")) {
                const QStringRef type = xml.attributes().value(QLatin1String("type"));
                m.finished = type.isEmpty();
                m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            out.insert({m.context, m.source}, m);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return out;
}

QStringList tsFiles()
{
    return QDir(sourceDir() + QStringLiteral("/translation")).entryList({QStringLiteral("*.ts")}, QDir::Files);
}

// Answers nothing and remembers what was asked.
class RecordingTranslator : public QTranslator
{
public:
    mutable QSet<Key> asked;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        asked.insert({QString::fromUtf8(context), QString::fromUtf8(sourceText)});
        return QString();
    }
};

QStringList placeholdersOf(const QString& text)
{
    QStringList out;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%\\d")).globalMatch(text);
    while (it.hasNext())
        out << it.next().captured();
    out.sort();
    return out;
}

// Two sources of one context that are meant to read the same in a language.
struct SameReading
{
    const char* context;
    const char* first;
    const char* second;
    QStringList languages; // empty: every language
};

const QList<SameReading>& sameReadings()
{
    static const QList<SameReading> pairs{
        // A tool button's text and its own tooltip.
        {"DownloaderForm", "Back", "Back to home page", {}},
        {"DownloaderForm", "Add Url", "Add video", {}},
        {"DownloaderForm", "Clean", "Clean all", {}},
        {"DownloaderForm", "Remove Finished", "Remove finished downloads", {}},
        // One text spelt two ways in the sources.
        {"UrlAnalyserDialog", "Download Selected Videoes", "Download Selected Videos", {}},
        {"UrlAnalyserDialog", "%1 's %2 watch later playlist", "%1's %2 watch later playlist", {}},
        // A count's word, where the language has no plural of it.
        {"YoutubePrivate", "Video", "Videos",
         {QStringLiteral("it"), QStringLiteral("ja"), QStringLiteral("ko"), QStringLiteral("zh-hans"),
          QStringLiteral("zh-hant")}},
    };
    return pairs;
}

bool meantToReadTheSame(const QString& language, const QString& context, const QString& a, const QString& b)
{
    for (const SameReading& p : sameReadings()) {
        if (context != QLatin1String(p.context) || !(p.languages.isEmpty() || p.languages.contains(language)))
            continue;
        if ((a == QLatin1String(p.first) && b == QLatin1String(p.second))
            || (a == QLatin1String(p.second) && b == QLatin1String(p.first)))
            return true;
    }
    return false;
}

QStringList keysOf(const QSet<Key>& keys)
{
    QStringList out;
    for (const Key& k : keys)
        out << k.first + QStringLiteral(": ") + k.second;
    out.sort();
    return out;
}

} // namespace

class TestTranslationSources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(!sourceDir().isEmpty());
        QVERIFY(tsFiles().contains(QStringLiteral("en.ts")));
    }

    // Refreshing the files from the sources changes no message: no text in
    // src/ is missing from them, none of theirs is gone from src/.
    void lupdateFindsNothingToChange()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList copies;
        for (const QString& name : tsFiles()) {
            const QString copy = dir.filePath(name);
            QVERIFY(QFile::copy(sourceDir() + QStringLiteral("/translation/") + name, copy));
            copies << copy;
        }
        QProcess lupdate;
        lupdate.setWorkingDirectory(sourceDir());
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(TW_LUPDATE),
                      QStringList{QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
                                  QStringLiteral("-I"), QStringLiteral("src"), QStringLiteral("-recursive"),
                                  QStringLiteral("src"), QStringLiteral("-ts")}
                          + copies);
        QVERIFY(lupdate.waitForFinished(Waits::ms(240000)));
        const QByteArray log = lupdate.readAll();
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, log.constData());

        for (const QString& name : tsFiles()) {
            QString error;
            const QMap<Key, Message> before = readTs(sourceDir() + QStringLiteral("/translation/") + name, &error);
            QVERIFY2(error.isEmpty(), qPrintable(name + QStringLiteral(": ") + error));
            const QMap<Key, Message> after = readTs(dir.filePath(name), &error);
            QVERIFY2(error.isEmpty(), qPrintable(name + QStringLiteral(": ") + error));
            const QSet<Key> had(before.keyBegin(), before.keyEnd());
            const QSet<Key> has(after.keyBegin(), after.keyEnd());
            QVERIFY2((has - had).isEmpty(),
                     qPrintable(name + QStringLiteral(" lacks:\n") + keysOf(has - had).join(QLatin1Char('\n'))));
            QVERIFY2((had - has).isEmpty(),
                     qPrintable(name + QStringLiteral(" holds texts gone from src/:\n")
                                + keysOf(had - has).join(QLatin1Char('\n'))));
        }
    }

    // Every language file offers the same messages as the English one, and
    // the English one gives every text back as it stands.
    void englishIsTheIdentityAndEveryFileHasItsMessages()
    {
        QString error;
        const QMap<Key, Message> english = readTs(sourceDir() + QStringLiteral("/translation/en.ts"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!english.isEmpty());
        QStringList notIdentity;
        for (const Message& m : english)
            if (!m.finished || m.translation != m.source)
                notIdentity << m.context + QStringLiteral(": ") + m.source;
        QVERIFY2(notIdentity.isEmpty(), qPrintable(notIdentity.join(QLatin1Char('\n'))));

        const QSet<Key> keys(english.keyBegin(), english.keyEnd());
        for (const QString& name : tsFiles()) {
            const QMap<Key, Message> other = readTs(sourceDir() + QStringLiteral("/translation/") + name, &error);
            QVERIFY2(error.isEmpty(), qPrintable(name + QStringLiteral(": ") + error));
            const QSet<Key> has(other.keyBegin(), other.keyEnd());
            QVERIFY2(has == keys, qPrintable(name + QStringLiteral(" differs from en.ts:\n")
                                             + keysOf((keys - has) + (has - keys)).join(QLatin1Char('\n'))));
            // What lrelease counts as unfinished falls back to English.
            QStringList faults;
            for (const Message& m : other) {
                if (!m.finished || m.translation.isEmpty())
                    faults << QStringLiteral("unfinished: ") + m.context + QStringLiteral(": ") + m.source;
                else if (placeholdersOf(m.translation) != placeholdersOf(m.source))
                    faults << QStringLiteral("placeholders differ: ") + m.context + QStringLiteral(": ") + m.source;
            }
            QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(":\n") + faults.join(QLatin1Char('\n'))));
        }
    }

    // Within one context, texts that say different things read differently:
    // two settings, buttons or messages with one translation cannot be told
    // apart. Only the pairs meant to read the same may share one.
    void differentTextsReadDifferently_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : tsFiles())
            if (name != QLatin1String("en.ts"))
                QTest::newRow(qPrintable(name)) << name;
    }
    void differentTextsReadDifferently()
    {
        QFETCH(QString, name);
        const QString language = name.chopped(3);
        QString error;
        const QMap<Key, Message> messages = readTs(sourceDir() + QStringLiteral("/translation/") + name, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QMap<QPair<QString, QString>, QStringList> sourcesOf; // (context, translation) -> sources
        for (const Message& m : messages)
            sourcesOf[{m.context, m.translation}] << m.source;
        QStringList shared;
        for (auto it = sourcesOf.cbegin(); it != sourcesOf.cend(); ++it) {
            const QStringList& sources = it.value();
            for (int i = 0; i < sources.size(); ++i)
                for (int j = i + 1; j < sources.size(); ++j)
                    if (!meantToReadTheSame(language, it.key().first, sources.at(i), sources.at(j)))
                        shared << QStringLiteral("%1: \"%2\" and \"%3\" both read \"%4\"")
                                      .arg(it.key().first, sources.at(i), sources.at(j), it.key().second);
        }
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QLatin1Char('\n'))));
    }

    // The engine's texts shown in the windows (row placeholders, item
    // counts, the stored "N/A", a profile's detail labels) are looked up
    // under a context and source the files hold, or no translation could
    // ever reach them.
    void engineTextsAreLookedUpAsTheFilesHoldThem()
    {
        QString error;
        const QMap<Key, Message> english = readTs(sourceDir() + QStringLiteral("/translation/en.ts"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QSet<Key> known(english.keyBegin(), english.keyEnd());

        RecordingTranslator recorder;
        QCoreApplication::installTranslator(&recorder);
        Youtube_Structure::placeholderTitle(false, 0);
        Youtube_Structure::placeholderTitle(true, 0);
        Youtube_Structure::placeholderTitle(true, -1);
        Youtube_Structure::itemCountText(1);
        Youtube_Structure::itemCountText(2);
        Youtube_Structure::shownValue(Youtube_Structure::notAvailable());
        Profile node;
        node.frameRate = QStringLiteral("keep original");
        node.resolution = QStringLiteral("1280x720");
        ProfileInfo::fromProfile(&node);
        QCoreApplication::removeTranslator(&recorder);

        QVERIFY(!recorder.asked.isEmpty());
        const QSet<Key> unknown = recorder.asked - known;
        QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("looked up, not in the files:\n")
                                               + keysOf(unknown).join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestTranslationSources)
#include "tst_translationsources.moc"
