// "downloading.json" as the download page reads it at start.
#include "FuzzSupport.h"

#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "shell/MessageHook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TW_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A list that cannot be read whole is told of; with no window to show
    // it, each message would be kept for one, input after input.
    static const bool untold = [] {
        MessageHook::installCritical([](const QString&, const QString&) {});
        return true;
    }();
    (void)untold;
    // The same bytes stand for the list and for a file of entries it may
    // name (its entries and pages are read from that file).
    const QString kept = DownloadingWriter::keptFolder(DownloadingStore::filePath());
    QDir().mkpath(kept);
    for (const QString& path : {DownloadingStore::filePath(), kept + QStringLiteral("/0123456789abcdef0123.json")}) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    DownloadingStore store;
    const QList<DownloadItem> jobs = store.read();
    for (const DownloadItem& job : jobs) {
        DownloadItem copy(job);
        (void)copy.chosenMedia();
    }
    QFile::remove(DownloadingStore::filePath());
    // An unreadable list is set aside beside it; one per input would pile up.
    const QFileInfo list(DownloadingStore::filePath());
    for (const QFileInfo& aside : list.dir().entryInfoList({list.fileName() + ".unreadable-*"}, QDir::Files))
        QFile::remove(aside.absoluteFilePath());
    // So is an unreadable file of entries, beside its name.
    for (const QFileInfo& aside : QDir(kept).entryInfoList({"*.unreadable-*"}, QDir::Files))
        QFile::remove(aside.absoluteFilePath());
    return 0;
}
