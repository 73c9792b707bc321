/*
 * Builds the texts that list, item and format rows show from the analysed model, translated in a
 * context the caller gives, and registers the model's records with Qt's meta-type system once per
 * process so queued signals can carry them. displayTitle falls back on placeholderTitle, which
 * picks its word from the analysed flag and the status.
 */
#include "function/Youtube/YoutubeStructure.h"

#include <QCoreApplication>
#include <mutex>

namespace Youtube_Structure {

// The words are marked for translation under "YoutubePrivate", but looked up in context; an
// analysed item with YtbSkipped reads "Untitled", one with YtbAuthError "Invalid".
QString placeholderTitle(bool analysed, int status, const char* context)
{
    if (!analysed)
        return QCoreApplication::translate(context, QT_TRANSLATE_NOOP("YoutubePrivate", "Loading..."));
    if (isDisplayableStatus(status))
        return QCoreApplication::translate(context, QT_TRANSLATE_NOOP("YoutubePrivate", "Untitled"));
    return QCoreApplication::translate(context, QT_TRANSLATE_NOOP("YoutubePrivate", "Invalid"));
}

QString displayTitle(const QString& title, bool analysed, int status, const char* context)
{
    return title.isEmpty() ? placeholderTitle(analysed, status, context) : title;
}

QString itemCountText(int count, const char* context)
{
    // A count of 1 gives "1 Video", 3 gives "3 Videos".
    if (count <= 0)
        return QString();
    const QString word = count < 2 ? QCoreApplication::translate(context, QT_TRANSLATE_NOOP("YoutubePrivate", "Video"))
                                   : QCoreApplication::translate(context, QT_TRANSLATE_NOOP("YoutubePrivate", "Videos"));
    return QStringLiteral("%1 %2").arg(count).arg(word);
}

QString resolutionText(const QString& width, const QString& height)
{
    if (!width.isEmpty() && !height.isEmpty())
        return QStringLiteral("%1x%2").arg(width, height);
    // "1920" with an empty height gives "1920".
    if (!width.isEmpty())
        return width;
    if (!height.isEmpty())
        return height;
    return notAvailable();
}

QString shownValue(const QString& stored)
{
    // Only the exact English marker is translated.
    if (stored == notAvailable())
        return QCoreApplication::translate("YoutubePrivate", "N/A");
    return stored;
}

} // namespace Youtube_Structure

void registerYoutubeMetaTypes()
{
    static std::once_flag once;
    // call_once lets the facade and early workers both call this while registration runs once.
    std::call_once(once, [] {
        qRegisterMetaType<YoutubeListType>("YoutubeListType");
        qRegisterMetaType<YoutubeList>("YoutubeList");
        qRegisterMetaType<YoutubeItem>("YoutubeItem");
        qRegisterMetaType<YoutubeMediaListInfo>("YoutubeMediaListInfo");
        qRegisterMetaType<YoutubeError>("YoutubeError");
        qRegisterMetaType<SubLang>("SubLang");
        qRegisterMetaType<SubscribeRecord>("SubscribeRecord");
        qRegisterMetaType<Youtube_Structure::Lists*>("Youtube_Structure::Lists*");
        qRegisterMetaType<Youtube_Structure::List*>("Youtube_Structure::List*");
        qRegisterMetaType<Youtube_Structure::Item*>("Youtube_Structure::Item*");
    });
}
