// One build after a designer form changed must rebuild what includes the
// form: a test run after a form change otherwise tests the old form.

#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Builds a small CMake project in a temporary directory: a library made by tw_library from one
// form, plus a program that prints the form's button height. It then changes the form, builds
// again and expects the new height.
class TestFormBuild : public QObject
{
    Q_OBJECT

    static bool writeFile(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        // Truncate keeps a shorter rewrite from leaving old bytes at the end. The write counts as
        // done only if every byte was written.
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
    }

    // The height becomes the button's maximum height, which the built program prints, so its
    // output shows which form was compiled.
    static QByteArray form(int height)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>Form</class>\n"
               " <widget class=\"QWidget\" name=\"Form\">\n  <widget class=\"QPushButton\" name=\"button\">\n"
               "   <property name=\"maximumSize\">\n    <size>\n     <width>100</width>\n     <height>"
               + QByteArray::number(height)
               + "</height>\n    </size>\n   </property>\n  </widget>\n </widget>\n <resources/>\n"
                 " <connections/>\n</ui>\n";
    }

    // Runs a command to its end; the output goes into the failure message.
    static bool run(const QString& program, const QStringList& args, QString* output)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        // On timeout ended is false. The output is still read so the failure message shows it.
        const bool ended = p.waitForFinished(Waits::ms(240000));
        *output = QString::fromLocal8Bit(p.readAll());
        // Passes only for a normal exit with code 0.
        return ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private slots:
    void formChangeIsInTheNextBuild()
    {
        const QString cmake = qEnvironmentVariable("TW_CMAKE");
        const QString source = qEnvironmentVariable("TW_SOURCE_DIR");
        // The test's environment must supply the cmake program and the source tree; without them
        // it fails here.
        QVERIFY(!cmake.isEmpty() && !source.isEmpty());

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("src/form")));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("src/form/form.ui")), form(17)));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("src/form/form.cpp")),
                          "#include \"ui_form.h\"\nint formHeight()\n{\n    QWidget w;\n    Ui::Form ui;\n"
                          "    ui.setupUi(&w);\n    return ui.button->maximumHeight();\n}\n"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("src/main.cpp")),
                          "#include <QApplication>\n#include <cstdio>\nint formHeight();\n"
                          "int main(int argc, char** argv)\n{\n    QApplication app(argc, argv);\n"
                          "    std::printf(\"height=%d\\n\", formHeight());\n    return 0;\n}\n"));
        // Includes Tarnwick.cmake from the real source tree, so the tw_library rule being tested
        // is the project's own.
        const QByteArray lists = "cmake_minimum_required(VERSION 3.16)\nproject(fixture CXX)\n"
                                 "set(CMAKE_CXX_STANDARD 17)\nset(CMAKE_AUTOMOC ON)\nset(CMAKE_AUTOUIC ON)\n"
                                 "find_package(Qt5 5.15 REQUIRED COMPONENTS Widgets)\ninclude(\""
                                 + source.toUtf8()
                                 + "/cmake/Tarnwick.cmake\")\nadd_subdirectory(src)\n";
        QVERIFY(writeFile(dir.filePath(QStringLiteral("CMakeLists.txt")), lists));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("src/CMakeLists.txt")),
                          "tw_library(formlib DIRS form LIBS Qt5::Widgets)\n"
                          "add_executable(show main.cpp)\ntarget_link_libraries(show PRIVATE formlib)\n"));

        const QString build = dir.filePath(QStringLiteral("build"));
        const QString program = build + QStringLiteral("/src/show");
        QString out;
        // Ninja is chosen explicitly, because the timestamp step below depends on how Ninja
        // compares file times.
        QVERIFY2(run(cmake, {QStringLiteral("-S"), dir.path(), QStringLiteral("-B"), build, QStringLiteral("-G"),
                             QStringLiteral("Ninja")}, &out), qPrintable(out));
        QVERIFY2(run(cmake, {QStringLiteral("--build"), build}, &out), qPrintable(out));
        QVERIFY2(run(program, {QStringLiteral("-platform"), QStringLiteral("offscreen")}, &out), qPrintable(out));
        // Only the last line is compared, since merged stderr lines may come before it.
        QCOMPARE(out.trimmed().split(QLatin1Char('\n')).last(), QStringLiteral("height=17"));

        // Ninja compares times to the second on some file systems: make the
        // change clearly newer than the first build's outputs.
        QFile ui(dir.filePath(QStringLiteral("src/form/form.ui")));
        QVERIFY(writeFile(ui.fileName(), form(23)));
        // The file must be open before setFileTime can change its time.
        QVERIFY(ui.open(QIODevice::ReadWrite));
        // Five seconds ahead puts the form clearly after the first build's outputs even with
        // one-second time resolution.
        QVERIFY(ui.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        ui.close();
        QVERIFY2(run(cmake, {QStringLiteral("--build"), build}, &out), qPrintable(out));
        QVERIFY2(run(program, {QStringLiteral("-platform"), QStringLiteral("offscreen")}, &out), qPrintable(out));
        // The height 23 can only appear if the second build regenerated and recompiled what
        // includes the form.
        QCOMPARE(out.trimmed().split(QLatin1Char('\n')).last(), QStringLiteral("height=23"));
    }
};

// The test itself needs no GUI; only the built program runs, on the offscreen platform.
QTEST_GUILESS_MAIN(TestFormBuild)
#include "tst_formbuild.moc"
