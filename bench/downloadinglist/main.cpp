// The list of unfinished downloads while a page of 1000 videos downloads:
// the 1000 rows (each with its entry as the analysis listed it, all of one
// page) are listed at once, then every row reports progress ten times a
// second for ten seconds, as downloads do. Figures: the time the window's
// thread spends in the listing (the store's add), the bytes the process
// writes per second while the rows progress (all of them are the store's:
// the list and what it keeps beside it), and the size of what is on the
// disk at the end. Each run is a child of its own with its own HOME; three
// runs give the min-max.
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "shell/SettingsStore.h"

#include "../support/ChildEnvironment.h"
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
constexpr int kProgressSeconds = 10;
constexpr int kProgressEveryMs = 100;

// What this process has handed to write(2) and its kind so far.
qint64 writtenBytes()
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

// Prints "<add ms> <bytes a second> <bytes on the disk>".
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
    const double perSecond = double(writtenBytes() - before) / (running.nsecsElapsed() / 1e9);
    std::printf("%.3f %.0f %lld\n", addMs, perSecond, bytesUnder(engine));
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
    double addLo = 1e18, addHi = 0, rateLo = 1e18, rateHi = 0, diskLo = 1e18, diskHi = 0;
    for (int i = 0; i < 3; ++i) {
        const QList<QByteArray> out = run(self);
        const double add = out.value(0).toDouble(), rate = out.value(1).toDouble(), disk = out.value(2).toDouble();
        std::printf("run %d: listing %d rows %.1f ms on the caller's thread, %.0f bytes written a second while they "
                    "progress, %.0f bytes on the disk\n",
                    i + 1, kRows, add, rate, disk);
        addLo = std::min(addLo, add);
        addHi = std::max(addHi, add);
        rateLo = std::min(rateLo, rate);
        rateHi = std::max(rateHi, rate);
        diskLo = std::min(diskLo, disk);
        diskHi = std::max(diskHi, disk);
    }
    std::printf("listing %d rows: %.1f-%.1f ms on the caller's thread\n", kRows, addLo, addHi);
    std::printf("written while they progress: %.0f-%.0f KB a second\n", rateLo / 1000, rateHi / 1000);
    std::printf("on the disk: %.0f-%.0f KB\n", diskLo / 1000, diskHi / 1000);
    return 0;
}
