// The list of unfinished downloads while a page of 1000 videos downloads:
// the 1000 rows (each with its entry as the analysis listed it, all of one
// page) are listed at once, then every row reports progress ten times a
// second for kProgressSeconds. Figures: the time the window's thread spends
// in the listing (the store's add), the bytes the process writes per second
// while the rows progress (all of them are the store's: the list and what
// it keeps beside it), and the size of what is on the disk at the end. Each
// run is a child of its own with its own HOME; three runs give the min-max.
//
// The rate is read as bench_programwrites reads the whole program's, from
// /proc/<pid>/io: write_bytes less cancelled_write_bytes (what reached the
// storage), and wchar (what was handed to write(2)). It differs from that
// bench in what it measures: the store alone, with progress alone (every
// row at once, no row starting or ending), where the program's rows start
// and end while five download and the figure holds the log and settings
// too.
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "shell/SettingsStore.h"

#include "../support/ChildEnvironment.h"
#include "../support/MinMax.h"
#include "../support/PageRow.h"
#include "../support/ProcField.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 1000;
// Long enough for the whole list to be written again a few times.
constexpr int kProgressSeconds = 40;
constexpr int kProgressEveryMs = 100;

// What this process has written to the storage so far, and what it has
// handed to write(2) and its kind.
qint64 writtenBytes()
{
    return storageWritten(QStringLiteral("/proc/self/io"));
}

qint64 handedBytes()
{
    return procField(QStringLiteral("/proc/self/io"), "wchar");
}

qint64 bytesUnder(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// Prints "<add ms> <bytes written a second> <bytes on the disk> <bytes
// handed to write() a second>".
int child()
{
    const QString engine = QDir::home().filePath(QStringLiteral("engine"));
    SettingsStore::instance()->setValue(QStringLiteral("youtube/path"), SettingsStore::toStoredPath(engine));
    const auto page = benchPage(kRows, 0);
    std::vector<std::unique_ptr<DownloadItem>> rows;
    QList<DownloadItem*> list;
    for (int i = 0; i < kRows; ++i) {
        auto row = std::make_unique<DownloadItem>();
        row->title = QStringLiteral("A rather long video title number %1").arg(i);
        row->url = QStringLiteral("http://fake.example/page");
        DownloadMedia m;
        m.format = QStringLiteral("mp4");
        m.formatID = QStringLiteral("0");
        m.tarExt = QStringLiteral("mp4");
        row->medias.append(m);
        row->setChosenMediaIndex(0);
        makePageRow(*row, page, i);
        list << row.get();
        rows.push_back(std::move(row));
    }
    DownloadingStore store;
    QElapsedTimer t;
    t.start();
    store.add(list);
    const double addMs = t.nsecsElapsed() / 1e6;
    store.flush();

    const qint64 before = writtenBytes();
    const qint64 handedBefore = handedBytes();
    QElapsedTimer running;
    running.start();
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] {
        for (DownloadItem* row : qAsConst(list)) {
            row->progress = int(running.elapsed() * 100 / (kProgressSeconds * 1000));
            emit row->doProgress(row->progress);
        }
    });
    progress.start(kProgressEveryMs);
    QEventLoop loop;
    QTimer::singleShot(kProgressSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    progress.stop();
    store.flush();
    const double seconds = running.nsecsElapsed() / 1e9;
    const double perSecond = double(writtenBytes() - before) / seconds;
    const double handedPerSecond = double(handedBytes() - handedBefore) / seconds;
    std::printf("%.3f %.0f %lld %.0f\n", addMs, perSecond, bytesUnder(engine), handedPerSecond);
    std::fflush(stdout);
    store.clear();
    store.flush();
    return 0;
}

QList<QByteArray> run(const QString& self)
{
    QTemporaryDir home;
    QProcess p;
    p.setProcessEnvironment(childEnvironment(home.path()));
    p.setStandardErrorFile(home.filePath(QStringLiteral("debug.txt")));
    p.start(self, {QStringLiteral("--child")});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
}

}

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return child();
    }
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    MinMax add, rate, disk, handed;
    for (int i = 0; i < 3; ++i) {
        const QList<QByteArray> out = run(self);
        add.add(out.value(0).toDouble());
        rate.add(out.value(1).toDouble());
        disk.add(out.value(2).toDouble());
        handed.add(out.value(3).toDouble());
        std::printf("run %d: listing %d rows %.1f ms on the caller's thread, %.0f bytes written to the disk a second "
                    "while they progress (write_bytes), %.0f handed to write() (wchar), %.0f bytes on the disk\n",
                    i + 1, kRows, out.value(0).toDouble(), out.value(1).toDouble(), out.value(3).toDouble(),
                    out.value(2).toDouble());
    }
    std::printf("listing %d rows: %.1f-%.1f ms on the caller's thread\n", kRows, add.lo, add.hi);
    std::printf("written while they progress: %.1f-%.1f KiB a second (write_bytes), %.1f-%.1f KiB a second handed "
                "to write() (wchar)\n",
                rate.lo / 1024, rate.hi / 1024, handed.lo / 1024, handed.hi / 1024);
    std::printf("on the disk: %.0f-%.0f KB\n", disk.lo / 1000, disk.hi / 1000);
    return 0;
}
