// A test whose source file or folder list went missing must stop the
// configure step, not quietly leave the suite shorter; every test's time
// limit takes the room TW_TEST_SLOWNESS gives.

#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

class TestTestRegistration : public QObject
{
    Q_OBJECT

    static bool writeFile(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        // True only when the file opens and every byte of text is written.
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    }

private slots:
    void missingSourceStopsTheConfigure_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("missing");
        // In "only source" nothing is on disk; in "second source" the first listed file exists and
        // only the second is missing, so checking just the first source would not catch it.
        QTest::newRow("only source") << QStringList{} << QStringList{"tst_lost.cpp"} << "tst_lost.cpp";
        QTest::newRow("second source") << QStringList{"tst_kept.cpp"} << QStringList{"tst_kept.cpp", "helper.cpp"}
                                       << "helper.cpp";
    }
    void missingSourceStopsTheConfigure()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, listed);
        QFETCH(QString, missing);
        const QString cmake = qEnvironmentVariable("TW_CMAKE");
        const QString source = qEnvironmentVariable("TW_SOURCE_DIR");
        // TW_CMAKE and TW_SOURCE_DIR must come from the environment; without them the test fails
        // rather than skips.
        QVERIFY(!cmake.isEmpty() && !source.isEmpty());

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString& name : present)
            QVERIFY(writeFile(dir.filePath(name), "int main() { return 0; }\n"));
        // No languages: the step must fail on the missing file before any
        // target would need a compiler.
        const QByteArray lists = "cmake_minimum_required(VERSION 3.16)\nproject(fixture NONE)\ninclude(\""
                                 + source.toUtf8() + "/cmake/Tarnwick.cmake\")\ntw_add_test(tst_fixture SOURCES "
                                 + listed.join(QLatin1Char(' ')).toUtf8() + " LIBS)\n";
        // The generated list includes Tarnwick.cmake from the source tree and calls tw_add_test
        // with the listed sources and an empty LIBS.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("CMakeLists.txt")), lists));

        QProcess run;
        // Merged channels, so a message on either stdout or stderr shows up in output.
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(cmake, {QStringLiteral("-S"), dir.path(), QStringLiteral("-B"), dir.filePath(QStringLiteral("build"))});
        // The wait has a limit, so a hung configure fails the test instead of blocking it.
        QVERIFY(run.waitForFinished(Waits::ms(120000)));
        const QString output = QString::fromLocal8Bit(run.readAll());
        // A normal exit with a non-zero code means the configure step itself refused; a crash does
        // not count.
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() != 0, qPrintable(output));
        // The message must name the file, e.g. "helper.cpp is missing".
        QVERIFY2(output.contains(missing + QStringLiteral(" is missing")), qPrintable(output));
    }

    // A folder whose CMakeLists.txt was lost: the test sources in it would
    // build nothing. A source that a parent folder's list names is fine.
    void lostFolderListStopsTheConfigure()
    {
        const QString cmake = qEnvironmentVariable("TW_CMAKE");
        const QString source = qEnvironmentVariable("TW_SOURCE_DIR");
        QVERIFY(!cmake.isEmpty() && !source.isEmpty());

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray body = "int main() { return 0; }\n";
        // a has its source and its list; b has a source but no list; c has no source of its own,
        // but its list names sub/tst_c.cpp, the source in c/sub.
        for (const char* folder : {"a", "b", "c/sub"})
            QVERIFY(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a/tst_a.cpp")), body));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a/CMakeLists.txt")), "tw_add_test(tst_a SOURCES tst_a.cpp LIBS)\n"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("b/tst_b.cpp")), body));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("c/sub/tst_c.cpp")), body));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("c/CMakeLists.txt")),
                          "tw_add_test(tst_c SOURCES sub/tst_c.cpp LIBS)\n"));
        const QByteArray lists = "cmake_minimum_required(VERSION 3.16)\nproject(fixture NONE)\ninclude(\""
                                 + source.toUtf8() + "/cmake/Tarnwick.cmake\")\ntw_add_test_folders()\n";
        QVERIFY(writeFile(dir.filePath(QStringLiteral("CMakeLists.txt")), lists));

        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(cmake, {QStringLiteral("-S"), dir.path(), QStringLiteral("-B"), dir.filePath(QStringLiteral("build"))});
        QVERIFY(run.waitForFinished(Waits::ms(120000)));
        // simplified turns every run of whitespace, line breaks included, into one space before
        // the searches.
        const QString output = QString::fromLocal8Bit(run.readAll()).simplified();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() != 0, qPrintable(output));
        // Only b's source is reported; a and c, covered by their own lists, must not appear.
        QVERIFY2(output.contains(QStringLiteral("b/tst_b.cpp")), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("tst_a.cpp")) && !output.contains(QStringLiteral("tst_c.cpp")),
                 qPrintable(output));
    }

    // The limit a test is given is a quiet machine's: ctest's limit is that
    // times the slowness of the configure's environment, Qt Test's limit for
    // one function a tenth below it (so that a hung function is named before
    // ctest ends the program), and the test's waits read the same slowness,
    // also when a test program started by hand takes it from its own
    // environment or goes without.
    void limitsTakeTheSlowness_data()
    {
        QTest::addColumn<QString>("slowness");   // null: not set
        QTest::addColumn<int>("limit");          // 0: the configure stops
        // With the fixture's TIMEOUT of 120, the limit is 120 times the slowness: unset counts as
        // 3 (360), "1" gives 120 and "5" gives 600, while "1.5" and "0" stop the configure.
        QTest::newRow("not set") << QString() << 360;
        QTest::newRow("one") << QStringLiteral("1") << 120;
        QTest::newRow("five") << QStringLiteral("5") << 600;
        QTest::newRow("a fraction") << QStringLiteral("1.5") << 0;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
    }
    void limitsTakeTheSlowness()
    {
        QFETCH(QString, slowness);
        QFETCH(int, limit);
        const QString cmake = qEnvironmentVariable("TW_CMAKE");
        const QString ctest = qEnvironmentVariable("TW_CTEST");
        const QString source = qEnvironmentVariable("TW_SOURCE_DIR");
        QVERIFY(!cmake.isEmpty() && !ctest.isEmpty() && !source.isEmpty());

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The fixture registers /bin/true with a base TIMEOUT of 120; nothing runs, and ctest only
        // lists it below.
        const QByteArray lists = "cmake_minimum_required(VERSION 3.16)\nproject(fixture NONE)\nenable_testing()\n"
                                 "include(\"" + source.toUtf8() + "/cmake/Tarnwick.cmake\")\n"
                                 "tw_add_test_run(tst_fixture PROGRAM /bin/true TIMEOUT 120)\n";
        QVERIFY(writeFile(dir.filePath(QStringLiteral("CMakeLists.txt")), lists));
        const QString build = dir.filePath(QStringLiteral("build"));

        // This test's own run has the slowness of the suite's build.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The suite's own TW_TEST_SLOWNESS is removed so the "not set" row really goes without it.
        env.remove(QStringLiteral("TW_TEST_SLOWNESS"));
        if (!slowness.isNull())
            env.insert(QStringLiteral("TW_TEST_SLOWNESS"), slowness);
        QProcess configure;
        configure.setProcessEnvironment(env);
        configure.setProcessChannelMode(QProcess::MergedChannels);
        configure.start(cmake, {QStringLiteral("-S"), dir.path(), QStringLiteral("-B"), build});
        QVERIFY(configure.waitForFinished(Waits::ms(120000)));
        const QString output = QString::fromLocal8Bit(configure.readAll());
        // Only a normal exit is required here; the exit code is judged per row below.
        QCOMPARE(configure.exitStatus(), QProcess::NormalExit);
        QProcess waits;
        waits.setProcessEnvironment(env);
        // This same program, started with --slowness and the row's environment, prints the
        // slowness its waits read.
        waits.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--slowness")});
        QVERIFY(waits.waitForFinished(Waits::ms(30000)));
        if (limit == 0) {
            QVERIFY2(configure.exitCode() != 0, qPrintable(output));
            QVERIFY2(output.contains(QStringLiteral("TW_TEST_SLOWNESS is a whole number")), qPrintable(output));
            // A rejected slowness must also stop the child, by a crash or a non-zero exit, with
            // nothing printed.
            QVERIFY(waits.exitStatus() != QProcess::NormalExit || waits.exitCode() != 0);
            QVERIFY(waits.readAllStandardOutput().isEmpty());
            return;
        }
        QVERIFY2(configure.exitCode() == 0, qPrintable(output));
        // For example, 360/120 means the child prints 3 when the variable is unset.
        QCOMPARE(waits.readAllStandardOutput().trimmed(), QByteArray::number(limit / 120));
        QCOMPARE(waits.exitCode(), 0);

        QProcess show;
        show.setWorkingDirectory(build);
        // --show-only=json-v1 lists the registered tests and their properties as JSON without
        // running them.
        show.start(ctest, {QStringLiteral("--show-only=json-v1")});
        QVERIFY(show.waitForFinished(Waits::ms(60000)));
        const QJsonArray tests = QJsonDocument::fromJson(show.readAllStandardOutput()).object()
                                     .value(QStringLiteral("tests")).toArray();
        QCOMPARE(tests.size(), 1);
        double timeout = 0;
        QStringList environment;
        // TIMEOUT arrives as a number and ENVIRONMENT as an array of NAME=value strings.
        for (const QJsonValue& p : tests.at(0).toObject().value(QStringLiteral("properties")).toArray()) {
            const QJsonObject property = p.toObject();
            if (property.value(QStringLiteral("name")) == QLatin1String("TIMEOUT"))
                timeout = property.value(QStringLiteral("value")).toDouble();
            else if (property.value(QStringLiteral("name")) == QLatin1String("ENVIRONMENT"))
                for (const QJsonValue& v : property.value(QStringLiteral("value")).toArray())
                    environment << v.toString();
        }
        QCOMPARE(timeout, double(limit));
        QVERIFY2(environment.contains(QStringLiteral("TW_TEST_SLOWNESS=%1").arg(limit / 120)),
                 qPrintable(environment.join(QLatin1Char(' '))));
        // The per-function limit is in milliseconds: limit*900, so for 120 s it is 108000 ms
        // against ctest's 120000 ms.
        QVERIFY2(environment.contains(QStringLiteral("QTEST_FUNCTION_TIMEOUT=%1").arg(limit * 900)),
                 qPrintable(environment.join(QLatin1Char(' '))));
    }
};

// A custom main handles the --slowness child, which prints and returns before any QCoreApplication
// or test object exists.
int main(int argc, char** argv)
{
    // The slowness this program's waits take, as a child of the test.
    if (argc == 2 && qstrcmp(argv[1], "--slowness") == 0) {
        std::printf("%d\n", Waits::slowness());
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestTestRegistration test;
    // qExec receives the full argument list, so the usual Qt Test options still apply.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_testregistration.moc"
