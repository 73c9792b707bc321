// What a user sees, at the factors screens give (also after a move to a
// screen of another factor) and in every interface language: no label or
// button shows its text cut (its glyphs' bounds lie inside the room its
// looks give it, and its painted ink touches no edge of that room), and
// nothing is drawn outside its window. Real windows on a private X
// display, with the interface font the program registers.
//
// Built once per group of windows (TW_TEXTFIT_GROUP), so the groups run side
// by side.

#include "DialogAnswerer.h"
#include "FormSizes.h"
#include "Legibility.h"
#include "PaintingFaces.h"
#include "PictureFit.h"
#include "PlatformGuard.h"
#include "RunEnd.h"
#include "ScreenScale.h"
#include "TextFit.h"
#include "XvfbMain.h"
#ifdef TW_TEXTFIT_REAL_ENGINE
#include "EngineTestEnv.h"
#include "FakeScripts.h"
#else
#include "ScriptedEngine.h"
#endif

#include "ui_DownloaderForm.h"
#include "ui_SettingDialog_Downloader.h"
#include "ui_UrlAnalyserDialog.h"
#include "ui_mediadlitemform.h"

#include "function/VersionCheck/NetVersionMgr.h"
#include "function/Youtube/Youtube.h"
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/accounts/YoutubeAccount.h"
#include "gui/common/CUxCircleBtn.h"
#include "gui/common/CUxTpTextIllus.h"
#include "gui/common/SmallButtons.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/common/cuxupdate.h"
#include "gui/main/DownloaderForm.h"
#include "gui/main/MainWindow.h"
#include "gui/main/cnorvideodlitem.h"
#include "gui/settings/SettingDialog.h"
#include "gui/special/PopupForm/Unclassified/AboutDialog.h"
#include "gui/special/PopupForm/Unclassified/ErrorDialog.h"
#include "gui/special/PopupForm/Unclassified/FileListDialog.h"
#include "gui/special/PopupForm/Unclassified/MsgDialog.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTranslator>
#include <QtTest>
#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

#ifndef TW_TEXTFIT_GROUP
#define TW_TEXTFIT_GROUP "pages"
#endif

using namespace Youtube_Structure;

namespace {

// The screens' dots per inch: 96 and 100 (the X server's default), then
// the steps desktops offer.
const double kAllDpi[] = {96.0, 100.0, 105.6, 120.0, 144.0, 168.0, 192.0};
// Every language at the two most common screens.
const double kCommonDpi[] = {100.0, 120.0};
// A desktop's run adds twice the design size, where a face's own metrics
// (its underline, its line) part most from the interface font's.
const double kDesktopDpi[] = {100.0, 120.0, 192.0};
// English and the widest language at every factor, the others at the
// common ones.
const char* const kWidest[] = {"en", "de"};
const char* const kOthers[] = {"es", "fr", "it", "ja", "ko", "pt-pt", "zh-hans", "zh-hant"};

// The Asian languages, a word of each in its own script, and the face
// that paints it in the interface font: WenQuanYi Micro Hei where the
// tests' fonts are used, else the face of the desktop the run stands for
// (TW_TEXTFIT_DESKTOP, its locale and fonts set by the run), whose locale
// chooses among the faces of one family.
struct AsianText
{
    const char* language;
    const char* word;
    const char* desktopFace;
};
const AsianText kAsian[] = {
    {"zh-hans", "\u8bbe\u7f6e", "Noto Sans CJK SC"},
    {"zh-hant", "\u8a2d\u5b9a", "Noto Sans CJK TC"},
    // NanumGothic, named first in Korean under a Korean locale: fontconfig
    // prefers it where fonts-nanum stands beside Noto Sans CJK, as the
    // Korean desktop installs them.
    {"ko", "\uc124\uc815", "\ub098\ub214\uace0\ub515"},
    // VL Gothic, named first in Japanese under a Japanese locale.
    {"ja", "\u8a2d\u5b9a", "VL \u30b4\u30b7\u30c3\u30af"},
};
const char* const kTestFace = "WenQuanYi Micro Hei";

QString desktop()
{
    return qEnvironmentVariable("TW_TEXTFIT_DESKTOP");
}

const char* const kGroups[][7] = {
    {"pages", "home page", "home page signed in", "download rows", nullptr},
    {"analysis", "analysis window", "analysis window with an account", "analysis window with a long account",
     "analysis start page", nullptr},
    {"settings", "settings", nullptr},
    {"boxes", "message boxes", "update window", "about", "failed files", "crash report", nullptr},
};

// A row's task. The real engine's fake downloader answers it by its
// address: "/untilstopped" runs until it is stopped, "/fail" fails,
// anything else finishes at once.
DownloadItem rowTask(int n, const QString& path)
{
    DownloadItem t;
    t.title = QStringLiteral("Mountain railway in winter, filmed from the driver's cab %1").arg(n);
    t.url = QStringLiteral("http://fake.example") + path;
    DownloadMedia m;
    m.formatID = QStringLiteral("18");
    m.srcExt = m.tarExt = QStringLiteral("mp4");
    m.format = QStringLiteral("mp4");
    m.resolution = QStringLiteral("1920x1080");
    m.fileSize = QStringLiteral("123.45MB");
    t.medias.append(m);
    t.setChosenMediaIndex(0);
    return t;
}

#ifndef TW_TEXTFIT_REAL_ENGINE
// Railways of the Alps: three items of three formats and five subtitles;
// the second was downloaded before when downloaded names its file.
void fillModel(const QString& downloaded = QString())
{
    ScriptedEngine::reset();
    List l;
    l.title = QStringLiteral("Railways of the Alps");
    l.analysed = true;
    for (int i = 0; i < 3; ++i) {
        Item it;
        it.title = QStringLiteral("Railway %1").arg(i);
        it.url = QStringLiteral("https://www.youtube.com/watch?v=r%1").arg(i);
        it.analysed = true;
        it.downloadState = 3;
        if (i == 1 && !downloaded.isEmpty()) {
            it.downloadState = 2;
            it.status = YtbSkipped;
            it.note = downloaded;
        }
        for (const char* h : {"1080", "720", "360"}) {
            Media m;
            m.formatId = QString::number(100 + it.medias.size());
            m.index = it.medias.size();
            m.vcodec = QStringLiteral("avc1");
            m.acodec = QStringLiteral("mp4a");
            m.height = QLatin1String(h);
            m.width = QString::number(m.height.toInt() * 16 / 9);
            m.ext = m.targetExt = QStringLiteral("mp4");
            it.medias.append(m);
        }
        for (const char* code : {"en", "de", "fr", "it", "ja"})
            it.subLangs.append(SubLang{QString::fromLatin1(code), false});
        l.items.append(it);
    }
    ScriptedEngine::model().append(std::move(l));
}
#endif

// Pictures a window shows at their design size: window class,
// parent/object name, design size, and whether it widens with its text.
struct Picture
{
    const char* window;
    const char* widget;
    QSize design;
    bool widens = false;
};
const Picture kPictures[] = {
    {"MsgDialog", "widget_7/widget_11", {97, 55}},
    {"MsgDialog", "widget_closeRow/btn_close", {45, 24}},
    {"MsgDialog", "widget_2/btn_0", {124, 33}, true},
    {"MsgDialog", "widget_2/btn_1", {124, 33}, true},
    {"MsgDialog", "widget_15/btn_0", {124, 33}, true},
    {"FileListDialog", "widget_3/btn_close", {46, 24}},
    {"FileListDialog", "page_warning/widget_4", {34, 28}},
    {"MainWindow", "quan/widget_31", {30, 30}},
    {"MainWindow", "widget_32/pushButton", {9, 13}},
    {"MainWindow", "widget_32/pushButton_3", {9, 13}},
    {"AboutDialog", "main/btn_close", {46, 24}},
    {"AboutDialog", "widget_2/widget_5", {72, 72}},
    {"AboutDialog", "widget_4/widget_10", {6, 6}},
    {"AboutDialog", "widget_13/widget_12", {18, 12}},
    {"CUxUpdate", "widget_3/widget_2", {72, 72}},
    {"ErrorDialog", "widget_3/btn_close", {46, 24}},
    {"ErrorDialog", "widget_log/icon_log", {142, 84}},
    {"ErrorDialog", "widget_dump/icon_dump", {142, 84}},
    {"ErrorDialog", "widget_zip/icon_zip", {142, 84}},
    {"ErrorDialog", "icon_log_path_box/icon_log_path", {13, 14}},
    {"ErrorDialog", "icon_log_file_box/icon_log_file", {13, 14}},
    {"ErrorDialog", "icon_dump_path_box/icon_dump_path", {13, 14}},
    {"ErrorDialog", "icon_dump_file_box/icon_dump_file", {13, 14}},
    {"ErrorDialog", "icon_zip_path_box/icon_zip_path", {13, 14}},
    {"ErrorDialog", "icon_zip_file_box/icon_zip_file", {13, 14}},
    {"ErrorDialog", "btn_openFolder/pic", {16, 14}},
};

// Buttons whose picture frames their text: window class, parent/object
// name. The text keeps clear of the frame's ends.
const std::pair<const char*, const char*> kFramed[] = {
    {"ErrorDialog", "main/btn_mailbox"},
    {"ErrorDialog", "main/btn_doen"},
};

// Texts that stand in one row and so on one baseline: window class and
// object names.
struct Row
{
    const char* window;
    const char* texts[6];
};
const Row kRows[] = {
    // The toolbar's buttons.
    {"MainWindow", {"text_3", "text_4", "text_6", "text_7", "text_8", nullptr}},
    // The version and its release date.
    {"AboutDialog", {"LabCurVersion", "LabReleaseDate", nullptr}},
    // The analysis window's subtitles prompt and its search button, the
    // downloaded item's two buttons, the buttons under the results.
    {"UrlAnalyserDialog", {"label_6", "btn_search", nullptr}},
    {"UrlAnalyserDialog", {"btnOpen", "btnReload", nullptr}},
    {"UrlAnalyserDialog", {"btn_doneAll", "btn_applyToAll", "btn_done", nullptr}},
};

QList<TextFit::Finding> offBaseline(QWidget* top)
{
    QList<TextFit::Finding> found;
    for (const Row& row : kRows) {
        if (!top->inherits(row.window))
            continue;
        QList<QWidget*> texts;
        for (int i = 0; row.texts[i]; ++i)
            texts << top->findChild<QWidget*>(QLatin1String(row.texts[i]));
        found += TextFit::offBaseline(top, texts);
    }
    return found;
}

// The designer forms of the windows: the sizes they give their widgets.
const std::pair<const char*, const char*> kForms[] = {
    {"MainWindow", "src/gui/main/MainWindow.ui"},
    {"MainWindow", "src/gui/main/DownloaderForm.ui"},
    {"UrlAnalyserDialog", "src/gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.ui"},
    {"SettingDialog", "src/gui/settings/SettingDialog_Downloader.ui"},
    {"SettingDialog", "src/gui/settings/SettingPage_Downloader.ui"},
    {"MsgDialog", "src/gui/special/PopupForm/Unclassified/MsgDialog.ui"},
    {"CUxUpdate", "src/gui/common/cuxupdate.ui"},
    {"AboutDialog", "src/gui/special/PopupForm/Unclassified/AboutDialog.ui"},
    {"FileListDialog", "src/gui/special/PopupForm/Unclassified/FileListDialog.ui"},
    {"ErrorDialog", "src/gui/special/PopupForm/Unclassified/ErrorDialog.ui"},
};

QList<PictureFit::Expected> pictures(QWidget* top)
{
    QList<PictureFit::Expected> found;
    for (const Picture& p : kPictures) {
        if (!top->inherits(p.window))
            continue;
        const QStringList path = QString::fromLatin1(p.widget).split(QLatin1Char('/'));
        for (QWidget* w : top->findChildren<QWidget*>(path.last()))
            if (w->parentWidget() && w->parentWidget()->objectName() == path.first())
                found.append({w, p.design, p.widens});
    }
    return found;
}

QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// The pixels of w's text as view shows them (w itself by default), in
// view's coordinates: where view's picture changes when the text goes (a
// self-drawn button's text only turns clear, as its size follows its text),
// by at least half the largest change (share): the glyphs' cores.
QVector<QPoint> textInk(QWidget* w, QWidget* view = nullptr, double share = 0.5)
{
    if (!view)
        view = w;
    const auto grabbed = [view] { return view->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    const QImage with = grabbed();
    QImage without;
    if (auto* s = qobject_cast<CUxTpTextIllus*>(w)) {
        QColor colors[4];
        for (int i = 0; i < 4; ++i)
            colors[i] = s->textColor(i);
        s->setTextColors(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent);
        without = grabbed();
        s->setTextColors(colors[0], colors[1], colors[2], colors[3]);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        const QString text = l->text();
        l->setText(QString());
        without = grabbed();
        l->setText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QString text = b->text();
        b->setText(QString());
        without = grabbed();
        b->setText(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString text = e->text();
        e->setText(QString());
        without = grabbed();
        e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QString text = c->currentText();
        c->setItemText(c->currentIndex(), QString());
        without = grabbed();
        c->setItemText(c->currentIndex(), text);
    }
    QVector<QPoint> ink;
    if (without.size() != with.size())
        return ink;
    const auto change = [&](int x, int y) {
        const QRgb a = with.pixel(x, y);
        const QRgb b = without.pixel(x, y);
        return qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                    qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))));
    };
    int most = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            most = qMax(most, change(x, y));
    for (int y = 0; y < with.height() && most > 0; ++y)
        for (int x = 0; x < with.width(); ++x)
            if (change(x, y) >= share * most)
                ink.append(QPoint(x, y));
    return ink;
}

// Framed buttons whose text's ink comes closer than 6 design pixels to
// the frame's left or right end.
QStringList crampedTexts(QWidget* top)
{
    QStringList cramped;
    const int margin = UIBaseData::scaled(6);
    for (const auto& f : kFramed) {
        if (!top->inherits(f.first))
            continue;
        const QStringList path = QString::fromLatin1(f.second).split(QLatin1Char('/'));
        for (auto* b : top->findChildren<QPushButton*>(path.last())) {
            if (!b->isVisible() || !b->parentWidget() || b->parentWidget()->objectName() != path.first())
                continue;
            const QVector<QPoint> ink = textInk(b);
            if (ink.isEmpty())
                continue;
            int left = INT_MAX;
            int right = -1;
            for (const QPoint& p : ink) {
                left = qMin(left, p.x());
                right = qMax(right, p.x());
            }
            if (left < margin || b->width() - 1 - right < margin)
                cramped << QStringLiteral("%1 \"%2\": its ink %3 px from the left end, %4 px from the right of %5 px, "
                                          "%6 px kept free")
                               .arg(TextFit::pathOf(b, top), b->text()).arg(left).arg(b->width() - 1 - right)
                               .arg(b->width()).arg(margin);
        }
    }
    return cramped;
}

// Where an underlined link's text shows no underline: a row of its ink
// running along the text (a glyph's stroke spans a glyph, not the text),
// found down to the underline's anti-aliased edge.
QStringList lostUnderlines(QWidget* top)
{
    QStringList lost;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        auto* l = qobject_cast<QLabel*>(w);
        if (!w->isVisible() || !w->font().underline() || !(b || (l && !Qt::mightBeRichText(l->text()))))
            continue;
        const QString text = b ? b->text() : l->text();
        if (text.trimmed().isEmpty())
            continue;
        const QVector<QPoint> ink = textInk(w, nullptr, 0.25);
        if (ink.isEmpty())
            continue;
        int left = INT_MAX;
        int right = -1;
        QMap<int, QVector<int>> rows;
        for (const QPoint& p : ink) {
            left = qMin(left, p.x());
            right = qMax(right, p.x());
            rows[p.y()].append(p.x());
        }
        int longest = 0;
        for (QVector<int>& xs : rows) {
            std::sort(xs.begin(), xs.end());
            int run = 1;
            for (int i = 0; i < xs.size(); ++i) {
                run = i > 0 && xs.at(i) == xs.at(i - 1) + 1 ? run + 1 : 1;
                longest = qMax(longest, run);
            }
        }
        const int across = right - left + 1;
        if (longest * 5 < across * 4)
            lost << QStringLiteral("%1 \"%2\" (%3x%4 px): no underline, its longest row of ink %5 of %6 px, the ink's lowest row %7")
                        .arg(TextFit::pathOf(w, top), text).arg(w->width()).arg(w->height())
                        .arg(longest).arg(across).arg(rows.lastKey());
    }
    return lost;
}

// The analysis window's measures.
#ifndef TW_TEXTFIT_REAL_ENGINE
// How many of the points lie on each row.
QVector<int> rowCounts(const QVector<QPoint>& points, int rows)
{
    QVector<int> counts(rows, 0);
    for (const QPoint& p : points)
        if (p.y() >= 0 && p.y() < rows)
            ++counts[p.y()];
    return counts;
}

// The text drawn alone in font, black on white, standing on row `baseline`:
// its glyphs' cores, as textInk() finds them.
QVector<QPoint> inkAlone(const QFont& font, const QString& text, int baseline)
{
    const QFontMetrics fm(font);
    QImage alone(fm.horizontalAdvance(text) + 4 * fm.height(), 2 * baseline, QImage::Format_ARGB32);
    alone.fill(Qt::white);
    QPainter p(&alone);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(2 * fm.height(), baseline, text);
    p.end();
    QVector<QPoint> ink;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (qGray(alone.pixel(x, y)) < 128)
                ink.append(QPoint(x, y));
    return ink;
}

// The baseline w's text is painted on, in view's coordinates: where the
// text drawn alone in w's font matches the rows of its painted ink best.
int paintedBaseline(QWidget* w, const QString& text, QWidget* view)
{
    // A self-drawn button paints in a font of its own.
    const auto* sliced = qobject_cast<CUxTpTextIllus*>(w);
    const QFont font = sliced ? sliced->paintedFont() : w->font();
    const QVector<int> painted = rowCounts(textInk(w), w->height());
    const int baseline = 2 * QFontMetrics(font).height();
    const QVector<int> alone = rowCounts(inkAlone(font, text, baseline), 2 * baseline);
    int best = 0;
    long bestMiss = -1;
    for (int shift = -baseline; shift < w->height(); ++shift) {
        long miss = 0;
        for (int y = 0; y < alone.size(); ++y)
            miss += qAbs(alone[y] - painted.value(y + shift, 0));
        if (bestMiss < 0 || miss < bestMiss) {
            bestMiss = miss;
            best = shift;
        }
    }
    return baseline + best + w->mapTo(view, QPoint(0, 0)).y();
}

// How far above its baseline the ink of a text's columns [from, to) reaches.
int heightAbove(const QVector<QPoint>& ink, int baseline, int from, int to)
{
    int top = baseline;
    for (const QPoint& p : ink)
        if (p.x() >= from && p.x() < to)
            top = qMin(top, p.y());
    return baseline - top;
}

#endif

} // namespace

class TstTextFit : public QObject
{
    Q_OBJECT
    std::unique_ptr<PlatformGuard> m_guard;
    std::unique_ptr<ScreenScale> m_scale;
    QTranslator m_english;
    QTranslator m_chosen;
    QString m_language;
    double m_dpi = 96.0;
#ifdef TW_TEXTFIT_REAL_ENGINE
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_folders;
#endif

    void useLanguage(const QString& code)
    {
        QCoreApplication::removeTranslator(&m_chosen);
        QCoreApplication::removeTranslator(&m_english);
        const QString folder = qEnvironmentVariable("TW_BINARY_DIR") + QStringLiteral("/bin/translation/");
        // English first, the chosen language over it, as the program loads them.
        QVERIFY2(m_english.load(folder + QStringLiteral("en.qm")), qPrintable(folder));
        QCoreApplication::installTranslator(&m_english);
        if (code != QLatin1String("en")) {
            QVERIFY2(m_chosen.load(folder + code + QStringLiteral(".qm")), qPrintable(code));
            QCoreApplication::installTranslator(&m_chosen);
        }
        SettingsStore::instance()->setValue(QStringLiteral("base/language"), code);
        m_language = code;
    }

    // The window shown and settled, drawn at the factor the screen gives.
    void present(QWidget* w)
    {
        if (auto* popup = qobject_cast<PopupBase*>(w))
            popup->show(true);
        else
            w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto* popup = qobject_cast<PopupBase*>(w);
        QVERIFY2(m_scale->holds(popup), qPrintable(m_scale->describe(popup)));
        if (popup) {
            const QSize base = popup->baseSize();
            QCOMPARE(popup->size(), QSize(qRound(base.width() * m_scale->factor()),
                                          qRound(base.height() * m_scale->factor())));
        }
    }
    // The screen under the window changes its dots per inch (a move to
    // another screen, a change of the desktop's scaling): every window
    // takes the new factor.
    void moveToScreen(PopupBase* w, double dpi)
    {
        // One screen's guard at a time: the old one's end resets the factor.
        m_scale.reset();
        m_scale.reset(new ScreenScale(float(dpi / 96.0)));
        emit QGuiApplication::primaryScreen()->logicalDotsPerInchChanged(dpi);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY2(m_scale->holds(w), qPrintable(m_scale->describe(w)));
    }
    void check(QWidget* w, const char* what)
    {
        // Showing it already failed.
        if (QTest::currentTestFailed())
            return;
        QList<TextFit::Finding> found = TextFit::clippedTexts(w) + TextFit::outsideWindow(w) + offBaseline(w)
                                        + PictureFit::misdrawn(w, pictures(w), m_scale->factor());
        for (const auto& form : kForms)
            if (w->inherits(form.first))
                found += FormSizes::unscaled(w, QLatin1String(form.second), m_scale->factor());
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1:\n").arg(QLatin1String(what)) + TextFit::describe(found)));
        const QStringList lost = lostUnderlines(w) + crampedTexts(w);
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1:\n").arg(QLatin1String(what)) + lost.join(QLatin1Char('\n'))));
    }

    // A user whose home lies deep: the page shows the output folder elided.
    void homePage()
    {
        SettingsStore* store = SettingsStore::instance();
        const QString key = QStringLiteral("youtube/download");
        const QString kept = store->value(key);
        const auto restore = qScopeGuard([store, key, kept] { store->setValue(key, kept); });
        store->setValue(key, SettingsStore::toStoredPath(QStringLiteral("/home/margarethe.von-hohenstein-wittelsbach/"
                                                                        "Videos/Downloaded from the web/Mountain railways")));
        MainWindow w(nullptr);
        present(&w);
        check(&w, "home page");
        // Moved to a screen of the next lower factor, the window takes
        // that factor and its texts follow their fonts.
        const double* lower = std::find(std::begin(kAllDpi), std::end(kAllDpi), m_dpi);
        if (lower == std::begin(kAllDpi) || lower == std::end(kAllDpi))
            return;
        moveToScreen(&w, *(lower - 1));
        check(&w, "home page moved to another screen");
    }

    // A user who signed in before, with a short name and with one wider
    // than the account's button: the page opens on the account's line.
    void homeSignedIn()
    {
        SettingsStore* store = SettingsStore::instance();
        const QString account = QStringLiteral("youtube/account");
        const QString password = QStringLiteral("youtube/pw");
        const auto forget = qScopeGuard([store, account, password] {
            store->setValue(account, QString());
            store->setEncryptedValue(password, QString());
        });
        const std::pair<QString, bool> names[] = {{QStringLiteral("bob"), false},
                                                  {QStringLiteral("hohenzollern-sigmaringen.1987@example.org"), true}};
        for (const auto& [name, wider] : names) {
            store->setValue(account, name);
            store->setEncryptedValue(password, QStringLiteral("pw"));
            MainWindow w(nullptr);
            present(&w);
            const QByteArray what = "home page signed in as " + name.toUtf8();
            check(&w, what.constData());
            accountShown(&w, name, wider, what.constData());
        }
    }

    // The account's button (its two lines drawn on its face) shows whole:
    // no other button lies on it, the name's ink keeps inside the face's
    // border, and a name wider than the face is whole in the tip.
    void accountShown(QWidget* w, const QString& name, bool wider, const char* what)
    {
        if (QTest::currentTestFailed())
            return;
        auto* button = w->findChild<CUxSpecialBtn*>(QStringLiteral("btnLogOut"));
        QVERIFY2(button && button->isVisible(), what);
        const QRect face(button->mapTo(w, QPoint(0, 0)), button->size());
        for (QAbstractButton* other : w->findChildren<QAbstractButton*>()) {
            const QRect on = QRect(other->mapTo(w, QPoint(0, 0)), other->size()) & face;
            QVERIFY2(other == button || !other->isVisible() || button->isAncestorOf(other) || on.isEmpty(),
                     qPrintable(QStringLiteral("%1: %2 lies on the account's button at %3,%4 %5x%6")
                                    .arg(QLatin1String(what), TextFit::pathOf(other, w))
                                    .arg(on.x()).arg(on.y()).arg(on.width()).arg(on.height())));
        }
        const QImage with = Legibility::shot(button);
        button->setExtraText(QString());
        const QImage without = Legibility::shot(button);
        button->setExtraText(name);
        const QRect ink = PictureFit::paintedInk(with, without, with.rect());
        // The button's looks draw a border of 4 design pixels round its face.
        const int border = UIBaseData::scaled(4);
        QVERIFY2(ink.left() >= border && ink.right() < button->width() - border,
                 qPrintable(QStringLiteral("%1: the account's lines paint from %2 to %3 on a face of %4 px, %5 px of it border")
                                .arg(QLatin1String(what))
                                .arg(ink.left())
                                .arg(ink.right())
                                .arg(button->width())
                                .arg(border)));
        QTextDocument tip;
        tip.setHtml(button->toolTip());
        QVERIFY2(!wider || tip.toPlainText() == name,
                 qPrintable(QStringLiteral("%1: the tip reads \"%2\"").arg(QLatin1String(what), tip.toPlainText())));
    }

#ifdef TW_TEXTFIT_REAL_ENGINE
    // A selected row's count beside the format chooser reads like its
    // title: its glyphs against the strip on the screen.
    void countReads(CNorVideoDlItem* r, const char* what)
    {
        CUxCircleBtn* count = r->mediaForm()->VideoTrackNumBtn;
        const QRect area(count->mapTo(r, QPoint(0, 0)), count->size());
        const QImage with = Legibility::shot(r);
        const QString text = count->text();
        count->setText(QString());
        const QImage without = Legibility::shot(r);
        count->setText(text);
        // A digit of a few pixels is mostly anti-aliased edge: its core,
        // where the glyph covers the pixels, is what must stand out.
        const Legibility::InkContrast c = Legibility::inkContrast(with, without, area);
        QVERIFY2(c.readable >= 3,
                 qPrintable(QStringLiteral("%1: the count \"%2\", %3 of %4 glyph pixels at 4.5:1")
                                .arg(QLatin1String(what), text)
                                .arg(c.readable)
                                .arg(c.glyphPixels)));
    }

    // The finished row's two buttons keep their content margin (5 px at
    // the interface factor) free between their text's ink and their edges.
    void toolMarginsKept(CNorVideoDlItem* r, const char* what)
    {
        // Told once a walk.
        if (QTest::currentTestFailed())
            return;
        const int margin = UIBaseData::scaled(5);
        for (CUxTpTextIllus* b : {r->mediaForm()->btnToMp3, r->mediaForm()->btnMarbletone}) {
            QVERIFY2(b->isVisible(), what);
            const QVector<QPoint> ink = textInk(b);
            QVERIFY2(!ink.isEmpty(), what);
            int left = b->width();
            int right = -1;
            for (const QPoint& p : ink) {
                left = qMin(left, p.x());
                right = qMax(right, p.x());
            }
            QVERIFY2(left >= margin && b->width() - 1 - right >= margin,
                     qPrintable(QStringLiteral("%1: \"%2\" ink %3 px from the left edge, %4 px from the right of %5 px, margin %6")
                                    .arg(QLatin1String(what), b->text()).arg(left).arg(b->width() - 1 - right)
                                    .arg(b->width()).arg(margin)));
        }
    }

    // The row as the user picks it: a click on its strip beside the poster.
    void select(QUxListWidget* list, int index)
    {
        auto* r = static_cast<CNorVideoDlItem*>(list->item(index));
        list->scrollToItem(index);
        // The list scrolls a row into view after a moment, smoothly.
        QTRY_VERIFY_WITH_TIMEOUT(list->rect().contains(QRect(r->mapTo(list, QPoint(0, 0)), r->size())), Waits::events());
        QCoreApplication::processEvents();
        QTest::mouseClick(r, Qt::LeftButton, Qt::NoModifier, QPoint(UIBaseData::scaled(6), r->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(r->isSelected(), Waits::events());
        QCoreApplication::processEvents();
    }

    // One row in each state a download goes through, each brought there by
    // the engine as the user's clicks ask; seen with the finished row
    // selected and not, from the top of the list and scrolled to its end.
    void downloadRows()
    {
        MainWindow w(nullptr);
        DownloaderForm* page = w.downloaderForm();
        QUxListWidget* list = page->downloadList();
        page->form()->stackedWidget->setCurrentIndex(1);
        present(&w);
        if (QTest::currentTestFailed())
            return;
        // Whatever window the program opens while the rows are looked at is
        // answered (one not asked for fails the test): none may wait for a
        // click that never comes.
        DialogAnswerer answers;
        // Lacking: finished without the subtitles, title information and
        // cover asked for, the longest words of what a file lacks; and
        // without two subtitle languages the site sent unreadable, which
        // the row names.
        enum Goal { Waiting, Running, Paused, Finished, Lacking, Failed, LackingLanguages };
        const std::pair<Goal, const char*> goals[] = {
            {Waiting, "/waiting"}, {Running, "/untilstopped/running"}, {Paused, "/untilstopped/paused"},
            {Finished, "/finished"}, {Lacking, "/killedafterthefetch"}, {Failed, "/fail"},
            {LackingLanguages, "/subtitlesunreadable"},
        };
        QList<CNorVideoDlItem*> rows;
        int n = 0;
        for (const auto& g : goals) {
            DownloadItem task = rowTask(n++, QLatin1String(g.second));
            if (g.first == Lacking)
                task.subtitles = QStringList{QStringLiteral("en")};
            if (g.first == LackingLanguages)
                task.subtitles = QStringList{QStringLiteral("en"), QStringLiteral("de")};
            auto* r = new CNorVideoDlItem(list, task, true);
            list->insertItem(r, false, -1);
            rows << r;
        }
        QCoreApplication::processEvents();
        for (int i = 0; i < rows.size(); ++i)
            if (goals[i].first != Waiting)
                QTest::mouseClick(rows[i]->mediaForm()->DlIcon, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rows[Running]->isDownloading() && rows[Paused]->isDownloading(), Waits::ms(30000));
        QTest::mouseClick(rows[Paused]->mediaForm()->DlIcon, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rows[Paused]->lastResultCode() == DownloadItem::DownloadStopped, Waits::ms(30000));
        QTRY_VERIFY_WITH_TIMEOUT(rows[Finished]->isCompleted(), Waits::ms(30000));
        QTRY_VERIFY_WITH_TIMEOUT(rows[Lacking]->isCompleted() && rows[LackingLanguages]->isCompleted(), Waits::ms(30000));
        QTRY_VERIFY_WITH_TIMEOUT(rows[Failed]->lastResultCode() == DownloadItem::DownloadFailed, Waits::ms(30000));
        QCoreApplication::processEvents();

        // Each row selected in turn: its looks change with its state.
        const std::pair<Goal, const char*> selections[] = {
            {Finished, "the finished row selected"}, {Waiting, "the waiting row selected"},
            {Running, "the running row selected"},   {Paused, "the paused row selected"},
            {Lacking, "the finished row that lacks what was asked for selected"},
            {Failed, "the failed row selected"},
        };
        for (const auto& s : selections) {
            select(list, s.first);
            check(&w, s.second);
            countReads(rows[s.first], s.second);
            toolMarginsKept(rows[Finished], s.second);
        }
        // The longest words of what a file lacks show whole, not elided.
        QCOMPARE(rows[LackingLanguages]->downloadItem()->leftOutSafe().subtitleLanguages.size(), 2);
        for (Goal g : {Lacking, LackingLanguages}) {
            const QString lacking = CNorVideoDlItem::leftOutText(rows[g]->downloadItem()->leftOutSafe());
            QVERIFY(!lacking.isEmpty());
            QCOMPARE(rows[g]->mediaForm()->labLeftOut->text(), lacking);
        }
        list->scrollBar()->setValue(list->scrollBar()->maximum());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        check(&w, "download rows at the end of the list");

        // Paused, the running row ends the batch, whose failed file the
        // program names in its window; then the list goes without a question.
        answers.press("FileListDialog", QStringLiteral("btn_close"));
        QTest::mouseClick(rows[Running]->mediaForm()->DlIcon, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!rows[Running]->isDownloading() && answers.allAnswered(), Waits::ms(30000));
        QVERIFY(page->clearDownloadList());
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(), Waits::ms(30000));
    }
#endif

#ifndef TW_TEXTFIT_REAL_ENGINE
    // A prompt and the button beside it, their texts as painted on one
    // baseline.
    void paintedOnOneBaseline(QLabel* prompt, QWidget* button, const QString& text, QWidget* view)
    {
        const int at = paintedBaseline(prompt, prompt->text(), view);
        const int beside = paintedBaseline(button, text, view);
        QVERIFY2(qAbs(at - beside) <= 1,
                 qPrintable(QStringLiteral("\"%1\" stands on row %2, its button's \"%3\" on row %4")
                                .arg(prompt->text()).arg(at).arg(text).arg(beside)));
    }

    void analysisWindow()
    {
        fillModel();
        UrlAnalyserDialog w(nullptr);
        present(&w);
        check(&w, "analysis window before an analysis");
        w.form()->lineEdit->setText(QStringLiteral("https://www.youtube.com/watch?v=r0"));
        QTest::mouseClick(w.form()->btnAnalyseOrStop, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w.form()->rightStackedWidget->currentIndex(), 1, Waits::events());
        QCoreApplication::processEvents();
        check(&w, "analysis window analysing");
        ScriptedEngine::finishAnalysis();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        check(&w, "analysis window with the results and their subtitles");
        if (QTest::currentTestFailed())
            return;
        paintedOnOneBaseline(w.form()->label_6, w.form()->btn_search, w.form()->btn_search->paintedText(), &w);
    }

    static SiteAccount* youtubeSite()
    {
        for (SiteAccount* s : *Youtube::instance()->siteAccounts())
            if (s->website() == QLatin1String("www.youtube.com"))
                return s;
        return nullptr;
    }

    // A user with a stored account, whose list holds an item downloaded
    // before: the watch-later link names the account, and the item opens
    // on the folder and analyse buttons.
    void analysisWithAccount()
    {
        SiteAccount* site = youtubeSite();
        QVERIFY(site);
        const QString name = QStringLiteral("margarethe.von-hohenstein");
        site->addAccount(name, QStringLiteral("pw"));
        const auto forget = qScopeGuard([site, name] { site->removeAccount(name); });
        fillModel(QStringLiteral("/home/margarethe/Videos/Railway 1.mp4"));
        UrlAnalyserDialog w(nullptr);
        present(&w);
        check(&w, "analysis window with an account");
        w.form()->lineEdit->setText(QStringLiteral("https://www.youtube.com/watch?v=r0"));
        QTest::mouseClick(w.form()->btnAnalyseOrStop, Qt::LeftButton);
        ScriptedEngine::finishAnalysis();
        QUxListWidget* items = w.itemRowsWidget();
        QTRY_COMPARE_WITH_TIMEOUT(items->count(), 3, Waits::events());
        QWidget* row = items->item(1);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 2, row->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(w.form()->subscribeMayRefresh->isVisible(), Waits::events());
        QCoreApplication::processEvents();
        check(&w, "analysis window with an item downloaded before");
    }

    // The link reads its pattern with the account name whole, or with the
    // name's start and "…" and the whole text in its tip.
    void readsWithName(QAbstractButton* link, const QString& pattern, const QString& name)
    {
        const QString whole = pattern.arg(name);
        bool reads = link->text() == whole;
        for (int keep = 0; !reads && keep < name.size(); ++keep)
            reads = link->text() == pattern.arg(name.left(keep) + QChar(0x2026)) && link->toolTip().contains(whole);
        QVERIFY2(reads, qPrintable(QStringLiteral("%1 reads \"%2\" (tip \"%3\"), not \"%4\" with the name whole or shortened")
                                       .arg(link->objectName(), link->text(), link->toolTip(), whole)));
    }

    // A stored account with a long name, after an analysis, then again with
    // a watch-later account of that name too: the playlist link and the
    // watch-later link share the row, and each keeps its words ("…'s
    // playlist", "My watch later playlist", "…'s youtube watch later
    // playlist").
    void analysisWithLongAccount()
    {
        SiteAccount* site = youtubeSite();
        QVERIFY(site);
        const QString name = QStringLiteral("margarethe.luise.von-hohenzollern-sigmaringen.1987@googlemail.com");
        SettingsStore* store = SettingsStore::instance();
        store->setValue(QStringLiteral("youtube/account"), name);
        store->setEncryptedValue(QStringLiteral("youtube/pw"), QStringLiteral("pw"));
        const auto forget = qScopeGuard([site, name, store] {
            site->removeAccount(name);
            YoutubeAccount::clearPassword();
            store->setValue(QStringLiteral("youtube/account"), QString());
        });
        // Opened from the download page, as the program opens it: it takes
        // the main window's looks.
        MainWindow main(nullptr);
        UrlAnalyserDialog& w = *main.downloaderForm()->urlAnalyser();
        present(&w);
        for (bool watchLaterAccount : {false, true}) {
            if (watchLaterAccount)
                site->addAccount(name, QStringLiteral("pw"));
            fillModel();
            w.form()->lineEdit->setText(QStringLiteral("https://www.youtube.com/watch?v=r0"));
            QTest::mouseClick(w.form()->btnAnalyseOrStop, Qt::LeftButton);
            ScriptedEngine::finishAnalysis();
            QTRY_COMPARE_WITH_TIMEOUT(w.itemRowsWidget()->count(), 3, Waits::events());
            QTRY_VERIFY_WITH_TIMEOUT(w.form()->btn_paste->isEnabled(), Waits::events());
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            check(&w, watchLaterAccount ? "a long account and its watch-later list after an analysis"
                                        : "a long account after an analysis");
            readsWithName(w.form()->btn_myList, translated("UrlAnalyserDialog", "%1's playlist"), name);
            if (watchLaterAccount)
                readsWithName(w.form()->btnLog,
                              translated("UrlAnalyserDialog", "%1 's %2 watch later playlist")
                                  .arg(QStringLiteral("%1"), QStringLiteral("youtube")),
                              name);
            else
                QCOMPARE(w.form()->btnLog->text(), translated("UrlAnalyserDialog", "My watch later playlist"));
            noRowWasted(&w);
        }
    }

    // A link shows its name shortened only where the row has no room for
    // more of it: the two links stand about the 8 px they keep apart.
    void noRowWasted(UrlAnalyserDialog* w)
    {
        if (QTest::currentTestFailed())
            return;
        QPushButton* log = w->form()->btnLog;
        QPushButton* list = w->form()->btn_myList;
        if (!log->text().contains(QChar(0x2026)) && !list->text().contains(QChar(0x2026)))
            return;
        const int gap = list->mapTo(w, QPoint(0, 0)).x() - log->mapTo(w, QPoint(log->width(), 0)).x();
        // A pixel's rounding, and a letter more of the name would need more.
        const int most = UIBaseData::scaled(8) + list->fontMetrics().horizontalAdvance(QStringLiteral("MM"));
        QVERIFY2(gap <= most, qPrintable(QStringLiteral("\"%1\" and \"%2\" shortened %3 px apart, %4 px at most")
                                             .arg(log->text(), list->text()).arg(gap).arg(most)));
    }

    // The start page: the account row's prompt stands on the baseline of
    // its button's text, and a capital of the tip with a mark above it
    // (pt-pt's "SUGESTÃO") shows its mark.
    void analysisStartPage()
    {
        MainWindow main(nullptr);
        UrlAnalyserDialog& w = *main.downloaderForm()->urlAnalyser();
        present(&w);
        if (QTest::currentTestFailed())
            return;
        Ui::UrlAnalyserDialog* f = w.form();
        paintedOnOneBaseline(f->label_7, f->btnLogIn, f->btnLogIn->text(), &w);
        if (QTest::currentTestFailed())
            return;

        QLabel* tip = f->labPromptTip;
        const QString text = tip->text();
        const QFontMetrics fm(tip->font());
        const QVector<QPoint> shown = textInk(tip, &w);
        // Ink stands on the row above the baseline.
        const int bottom = paintedBaseline(tip, text, &w) - 1;
        const int start = tip->mapTo(&w, tip->contentsRect().topLeft()).x();
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const QString parts = c.decomposition();
            if (!c.isUpper() || parts.size() < 2 || parts.at(1).unicode() < 0x300 || parts.at(1).unicode() > 0x314)
                continue;
            // The letter drawn alone, nothing around to cut its mark.
            const int baseRow = 2 * fm.height();
            const int whole = heightAbove(inkAlone(tip->font(), QString(c), baseRow), baseRow - 1, 0, INT_MAX);
            const int from = start + fm.horizontalAdvance(text.left(i));
            const int height = heightAbove(shown, bottom, from, from + fm.horizontalAdvance(c));
            QVERIFY2(height >= whole - 1,
                     qPrintable(QStringLiteral("\"%1\" in \"%2\": painted %3 px above its baseline, the letter reaches %4")
                                    .arg(c).arg(text).arg(height).arg(whole)));
        }
    }
#endif

    void settings()
    {
        SettingDialog w(nullptr);
        present(&w);
        check(&w, "settings");
#ifndef TW_TEXTFIT_REAL_ENGINE
        // The output rows' labels read on the line of their fields' texts.
        if (QTest::currentTestFailed())
            return;
        auto* folder = w.findChild<QLineEdit*>(QStringLiteral("edit_output_video"));
        auto* format = w.findChild<QComboBox*>(QStringLiteral("box_format"));
        auto* resolution = w.findChild<QComboBox*>(QStringLiteral("box_resolution"));
        QVERIFY(folder && format && resolution);
        paintedOnOneBaseline(w.findChild<QLabel*>(QStringLiteral("label_3")), folder, folder->text(), &w);
        paintedOnOneBaseline(w.findChild<QLabel*>(QStringLiteral("label_4")), format, format->currentText(), &w);
        paintedOnOneBaseline(w.findChild<QLabel*>(QStringLiteral("label_5")), resolution, resolution->currentText(), &w);
#endif
        QScrollBar* bar = w.frame()->scrollArea->verticalScrollBar();
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        check(&w, "settings scrolled to the end");
    }

    // The boxes the program asks and tells with, their own texts in each.
    void messageBoxes()
    {
        struct Box
        {
            QString heading, text, text2, btn0, btn1, title;
            int type;
        };
        const Box boxes[] = {
            {QString(), translated("DownloaderForm", "The media file is being downloaded."),
             translated("DownloaderForm", "Do you really want to end the current download?"), translated("DownloaderForm", "Yes"),
             translated("DownloaderForm", "No"), translated("MsgDialog", "Warning"), 1},
            {translated("DownloaderForm", "Info!"), translated("DownloaderForm", "There is no files available to download."),
             translated("DownloaderForm", "you can click the button 'Add' to add some files."), translated("DownloaderForm", "OK"),
             QString(), translated("MsgDialog", "Warning"), 1},
            {translated("DownloaderForm", "Warning"), translated("DownloaderForm", "There're more than %1 downloading tasks!").arg(100),
             translated("DownloaderForm",
                "We will try add as many tasks as possible, or clear the completed tasks and then add new ones."),
             QStringLiteral("  %1  ").arg(translated("DownloaderForm", "Clean Completed And Add")),
             QStringLiteral("  %1  ").arg(translated("DownloaderForm", "Add directly")), translated("MsgDialog", "Warning"), 1},
            {translated("SettingDialog_Downloader", "Changing Language"),
             translated("SettingDialog_Downloader", "Program will restart after changing language, If you are sure to "
                                            "change, please click \"Continue\" button."),
             QString(), translated("SettingDialog_Downloader", "Continue"), translated("SettingDialog_Downloader", "Cancel"),
             translated("MsgDialog", "Warning"), 1},
            {translated("UrlAnalyserDialog", "Tips"),
             translated("UrlAnalyserDialog", "No video/audio is selected. Would you like to continue to quit?"), QString(),
             translated("UrlAnalyserDialog", "No"), translated("UrlAnalyserDialog", "Yes"), translated("MsgDialog", "Warning"), 1},
            {translated("QObject", "Automatic shutdown"), QString(), QString(), translated("QObject", "Shutdown Now"),
             translated("QObject", "Cancel"), translated("QObject", "Warning"), 0},
        };
        for (const Box& b : boxes) {
            MsgDialog w(b.heading, b.text, b.text2, b.btn0, b.btn1, QString(), nullptr, b.title, b.type);
            present(&w);
            check(&w, qPrintable(b.text.isEmpty() ? b.heading : b.text));
        }
    }

    // The failed-files window as the download page opens it at the end of a
    // batch, with the page's own note: for bare titles, for each kind of
    // cause alone, and for every kind at once, the longest note.
    void failedFiles(DownloaderForm* page)
    {
        // The window alone: no folder opens and no shut-down is asked after it.
        SettingsStore::instance()->setValue(QStringLiteral("setting/openFolder"), QStringLiteral("false"));
        SettingsStore::instance()->setValue(QStringLiteral("setting/shutdown"), QStringLiteral("false"));
        using Failure = DownloadItem::RunFailure;
        const auto failure = [](Failure::Kind kind, Failure::Step step = Failure::Step::None) {
            Failure f;
            f.kind = kind;
            f.step = step;
            f.siteFile = step != Failure::Step::None;
            return f;
        };
        const Failure bare;
        const Failure part = failure(Failure::Kind::MissingOnSite);
        const Failure gone = failure(Failure::Kind::EntryGone);
        const Failure merge = failure(Failure::Kind::StepFailed, Failure::Step::Merge);
        const Failure cut = failure(Failure::Kind::Cut);
        const Failure stopped = failure(Failure::Kind::DownloaderStopped);
        using Row = std::pair<FolderFault, Failure>;
        const FolderFault none = FolderFault::None;
        const std::pair<const char*, QList<Row>> batches[] = {
            {"failed files", {{none, bare}, {none, bare}}},
            {"failed files on a full drive", {{FolderFault::NoSpace, bare}}},
            {"failed files missing a part on the site", {{none, part}}},
            {"failed files gone from their page", {{none, gone}}},
            {"failed files whose merge failed", {{none, merge}}},
            {"failed files whose downloader stopped", {{none, stopped}}},
            {"failed files of every cause", {{FolderFault::NoSpace, bare}, {none, part}, {none, gone}, {none, merge},
                                             {none, stopped}, {none, cut}}},
            {"failed files of every cause but a cut file", {{FolderFault::NoSpace, bare}, {none, part}, {none, gone},
                                                            {none, merge}, {none, stopped}}},
        };
        // Each batch shows a note of its own, not one it is mistaken for.
        QStringList notes;
        for (const auto& [what, rows] : batches) {
            QStringList titles;
            for (int i = 0; i < rows.size(); ++i) {
                DownloadItem task = rowTask(i, QStringLiteral("/fail"));
                task.title = i == 0 ? QStringLiteral("/home/user/Videos/Mountain railway in winter, filmed from the cab.mp4")
                                    : QStringLiteral("Railways of the Alps: the Albula line %1").arg(i);
                titles << task.title;
                page->downloadList()->insertItem(new CNorVideoDlItem(page->downloadList(), task, true), false, -1);
            }
            // The page follows its rows from the turn after they came.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            for (int i = 0; i < rows.size(); ++i)
                static_cast<CNorVideoDlItem*>(page->downloadList()->item(i))
                    ->downloadItem()
                    ->finish(DownloadItem::DownloadFailed, rows.at(i).first, DownloadItem::FaultPlace::OutputFolder,
                             rows.at(i).second);
            QCoreApplication::processEvents();
            DialogAnswerer answerer;
            answerer.run("FileListDialog", [this, what = what, &notes](QWidget* w) {
                QVERIFY(QTest::qWaitForWindowExposed(w));
                QCoreApplication::processEvents();
                const QString note = w->findChild<QLabel*>(QStringLiteral("label_warning"))->text();
                QVERIFY2(!notes.contains(note), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), note)));
                notes << note;
                check(w, what);
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btn_close")), Qt::LeftButton);
            });
            emit Youtube::instance()->doDownloadFinished({}, titles);
            QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), Waits::ms(20000));
            page->clearDownloadList();
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The crash-report window as the program starts it after a crash: the
    // interface's only window, offering the three report files.
    void crashReport()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SettingsStore* store = SettingsStore::instance();
        const std::pair<const char*, const char*> files[] = {
            {"base/Log", "log.txt"}, {"base/dump", "Error File.dmp"}, {"base/errorZip", "Error File.zip"}};
        for (const auto& f : files) {
            QFile file(dir.filePath(QLatin1String(f.second)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("report");
            store->setValue(QLatin1String(f.first), SettingsStore::toStoredPath(file.fileName()));
        }
        store->setValue(QStringLiteral("base/criticalLog"), SettingsStore::toStoredPath(dir.filePath(QStringLiteral("Error File.txt"))));
        store->setValue(QStringLiteral("base/configPath"), SettingsStore::toStoredPath(dir.path()));
        ErrorDialog w(nullptr, true);
        w.show();
        present(&w);
        check(&w, "crash report");
    }

    // The boxes open over the main window and take its looks, the interface
    // font among them, as in the program.
    void overMainWindow(const QString& window)
    {
        MainWindow main(nullptr);
        if (window == QLatin1String("message boxes")) {
            messageBoxes();
        } else if (window == QLatin1String("update window")) {
            CUxUpdate w(nullptr);
            present(&w);
            check(&w, "update window");
        } else if (window == QLatin1String("about")) {
            AboutDialog w(nullptr);
            present(&w);
            check(&w, "about");
        } else if (window == QLatin1String("failed files")) {
            failedFiles(main.downloaderForm());
        } else {
            QFAIL(qPrintable(window));
        }
    }

private slots:
    void initTestCase()
    {
        m_guard.reset(new PlatformGuard);
        NetVersionMgr::Environment env;
        env.versionFileUrl = QUrl(QStringLiteral("http://127.0.0.1:9/version.json"));
        env.transferTimeoutMs = 1000;
        NetVersionMgr::setInstanceEnvironmentForTesting(env);
        UrlAnalyserDialog::setUpgradeCheckArmed(false);
        // The tests see the fonts and looks the users get, set up as the
        // program sets them up.
        UIBaseData::prepareApplication();
        QVERIFY(UIBaseData::registerInterfaceFonts());
#ifdef TW_TEXTFIT_REAL_ENGINE
        QVERIFY(m_root.isValid());
        m_folders = EngineTestEnv::setUp(m_root.path());
        QVERIFY(EngineTestEnv::installFake(m_folders, FakeScripts::downloads()));
#endif
        // A run ended at its time limit leaves its account stored in this
        // test's home; the walk starts, as a new user does, with none.
        for (SiteAccount* site : *Youtube::instance()->siteAccounts())
            for (const QString& name : site->accountNames())
                site->removeAccount(name);
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Tahoma"))).family(), QStringLiteral("Tahoma"));
        // The walk's answers hold for the faces named, whatever else the
        // machine has.
        bool known = desktop().isEmpty();
        for (const AsianText& a : kAsian) {
            if (!desktop().isEmpty() && desktop() != QLatin1String(a.language))
                continue;
            known = true;
            const QString face = QString::fromUtf8(desktop().isEmpty() ? kTestFace : a.desktopFace);
            const QStringList faces = PaintingFaces::of(QFont(QStringLiteral("Tahoma")), QString::fromUtf8(a.word));
            qInfo("%s painted in %s", a.language, qPrintable(faces.join(QStringLiteral(", "))));
            QCOMPARE(faces, QStringList{face});
        }
        QVERIFY2(known, qPrintable(desktop()));
    }
    void cleanupTestCase()
    {
#ifdef TW_TEXTFIT_REAL_ENGINE
        Youtube::instance()->endThreads();
#endif
        // The failed-files window's rows ask for their thumbnails too.
        RunEnd::stopThumbnailWorker();
#ifdef TW_TEXTFIT_REAL_ENGINE
        QVERIFY(RunEnd::stopVersionCheck());
#endif
    }
    void cleanup()
    {
        m_scale.reset();
        useLanguage(QStringLiteral("en"));
    }

    void windows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("dpi");
        for (const auto& group : kGroups) {
            if (qstrcmp(group[0], TW_TEXTFIT_GROUP) != 0)
                continue;
            for (int i = 1; group[i]; ++i) {
                if (!desktop().isEmpty()) {
                    for (double dpi : kDesktopDpi)
                        QTest::addRow("%s, %s, %.3f", group[i], qPrintable(desktop()), dpi / 96.0)
                            << QString::fromLatin1(group[i]) << desktop() << dpi;
                    continue;
                }
                for (const char* language : kWidest)
                    for (double dpi : kAllDpi)
                        QTest::addRow("%s, %s, %.3f", group[i], language, dpi / 96.0)
                            << QString::fromLatin1(group[i]) << QString::fromLatin1(language) << dpi;
                for (const char* language : kOthers)
                    for (double dpi : kCommonDpi)
                        QTest::addRow("%s, %s, %.3f", group[i], language, dpi / 96.0)
                            << QString::fromLatin1(group[i]) << QString::fromLatin1(language) << dpi;
            }
        }
    }

    void windows()
    {
        QFETCH(QString, window);
        QFETCH(QString, language);
        QFETCH(double, dpi);
        useLanguage(language);
        m_dpi = dpi;
        m_scale.reset(new ScreenScale(float(dpi / 96.0)));
        if (window == QLatin1String("home page"))
            homePage();
        else if (window == QLatin1String("home page signed in"))
            homeSignedIn();
#ifdef TW_TEXTFIT_REAL_ENGINE
        else if (window == QLatin1String("download rows"))
            downloadRows();
#endif
#ifndef TW_TEXTFIT_REAL_ENGINE
        else if (window == QLatin1String("analysis window"))
            analysisWindow();
        else if (window == QLatin1String("analysis window with an account"))
            analysisWithAccount();
        else if (window == QLatin1String("analysis window with a long account"))
            analysisWithLongAccount();
        else if (window == QLatin1String("analysis start page"))
            analysisStartPage();
#endif
        else if (window == QLatin1String("settings"))
            settings();
        else if (window == QLatin1String("crash report"))
            crashReport();
        else
            overMainWindow(window);
    }
};

// Room for the main window at twice the design size.
TW_XVFB_TEST_MAIN_SCREEN(TstTextFit, "2400x1600")
#include "tst_textfit.moc"
