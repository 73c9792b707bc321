// The subtitle chips: names, ticks into the engine, order and sizing.

#include "ScriptedEngine.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/CUxTpTextIllus.h"
#include "shell/SettingsStore.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbVideoListSubArea.h"
#include "Waits.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the subtitle area's chips against ScriptedEngine. Chips are built either from a
// media-list info through onSubListCatched or from a code list through setLanguages, and each test
// reads them back through chips(). The helpers turn codes into unticked SubLang entries and read
// the chips' codes back in display order. initTestCase points the youtube path at a temporary
// folder before Youtube::instance is created, and init clears the engine's recorded calls so that
// each test sees only its own.
QList<SubLang> langs(const QStringList& codes)
{
    QList<SubLang> out;
    for (const QString& c : codes)
        out.append(SubLang{c, false});
    return out;
}

QStringList codesOf(const CYtbVideoListSubArea& area)
{
    QStringList out;
    // The chips() order is the display order the tests compare against.
    for (CAreaItem* chip : area.chips())
        out << chip->code();
    return out;
}

} // namespace

class TestSubArea : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        SettingsStore::instance()->setValue(QStringLiteral("youtube/path"), m_dir.path());
        Youtube::instance();
    }

    void init() { ScriptedEngine::reset(); }

    void namesAndTicks()
    {
        CYtbVideoListSubArea area;
        area.resize(535, 62);
        YoutubeMediaListInfo info;
        // de starts ticked, x-klingon has no known name, and <b>zz</b> carries markup.
        info.subLangs = {SubLang{QStringLiteral("en"), false}, SubLang{QStringLiteral("de"), true},
                         SubLang{QStringLiteral("x-klingon"), false}, SubLang{QStringLiteral("<b>zz</b>"), false}};
        area.onSubListCatched(info);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        const QList<CAreaItem*> chips = area.chips();
        QCOMPARE(chips.size(), 4);
        QCOMPARE(chips.at(0)->nameLabel()->text(), QStringLiteral("English"));
        QCOMPARE(chips.at(1)->nameLabel()->text(), QStringLiteral("Deutsch"));
        // An unknown code is shown as the code itself.
        QCOMPARE(chips.at(2)->nameLabel()->text(), QStringLiteral("x-klingon"));
        // The plain text format keeps the markup from being rendered.
        QCOMPARE(chips.at(3)->nameLabel()->textFormat(), Qt::PlainText);
        QVERIFY(!chips.at(0)->isChecked());
        QVERIFY(chips.at(1)->isChecked());

        // A click on the name and one on the tick both reach the engine with
        // the chip's index.
        QSignalSpy clicked(chips.at(2), &CAreaItem::clicked);
        // A click on the name label ticks the chip as well as emitting clicked.
        QTest::mouseClick(chips.at(2)->nameLabel(), Qt::LeftButton, {}, QPoint(2, 5));
        QCOMPARE(clicked.size(), 1);
        QVERIFY(chips.at(2)->isChecked());
        QTest::mouseClick(chips.at(1)->tickButton(), Qt::LeftButton);
        QVERIFY(!chips.at(1)->isChecked());
        // The calls come in click order: chip 2 ticked on, then chip 1 ticked off.
        QCOMPARE(ScriptedEngine::calls(),
                 (QStringList{"setSubLangChecked(2,1)", "setSubLangChecked(1,0)"}));
    }

    void emptyListLeavesTheAreaEmpty()
    {
        CYtbVideoListSubArea area;
        area.setLanguages(langs({"en", "fr"}));
        QCOMPARE(area.chips().size(), 2);
        // An info with no languages empties the list widget instead of keeping the two chips.
        area.onSubListCatched(YoutubeMediaListInfo());
        QCOMPARE(area.listWidget()->count(), 0);
    }

    void fillsKeepTheEngineOrder()
    {
        QStringList codes;
        const QStringList known{"en", "de", "fr", "ja", "ru", "ar", "zh", "ko", "el", "he"};
        for (int i = 0; i < 40; ++i)
            codes << (i < known.size() ? known.at(i) : QStringLiteral("q%1").arg(39 - i));
        CYtbVideoListSubArea area;
        area.resize(535, 62);
        area.setLanguages(langs(codes));
        area.show();
        QCOMPARE(codesOf(area), codes);
        for (int i = 0; i < area.chips().size(); ++i)
            QCOMPARE(area.chips().at(i)->index(), i);
        // Without clearing, a second set follows the first.
        area.setLanguages(langs({"en", "de"}));
        QCOMPARE(area.chips().size(), 42);
        // There are 40 plus 2 chips. The last one is de, whose index counts from 0 within its own
        // set, so it is 1.
        QCOMPARE(area.chips().at(41)->index(), 1);
    }

    void chipsWidenAndWrap()
    {
        CYtbVideoListSubArea area;
        area.resize(300, 200);
        area.setLanguages(langs({"en", "ar", "pt-br", "a-very-long-language-code", "de", "fr", "es", "it", "ja", "ru"}));
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        const QList<CAreaItem*> chips = area.chips();
        // Waits until layout has given the chips a size before measuring.
        QTRY_VERIFY_WITH_TIMEOUT(chips.first()->width() > 0, Waits::events());
        for (CAreaItem* chip : chips) {
            // The name's ink and a free column.
            const QFontMetrics fm(chip->nameLabel()->font());
            // The expected label width is the painted ink width plus one free column, and it must
            // exceed the font's advance width.
            const int w = CUxTpTextIllus::paintedWidth(fm, chip->nameLabel()->text()) + 1;
            QVERIFY(w > fm.horizontalAdvance(chip->nameLabel()->text()));
            QCOMPARE(chip->nameLabel()->width(), w);
            // The label is padded by scaled 15 and 30; for example, if scaled returns its
            // argument, a 40 pixel label gives an 85 pixel chip.
            QCOMPARE(chip->width(), UIBaseData::scaled(15) + w + UIBaseData::scaled(30));
            QCOMPARE(chip->height(), UIBaseData::scaled(23));
        }
        // A longer name, a wider chip.
        QVERIFY(chips.at(3)->width() > chips.at(0)->width());
        // The chips flow onto a second line.
        QListWidget* list = area.listWidget();
        // Ten chips cannot fit in 300 pixels, so the last item's rect must start lower than the
        // first one's.
        QTRY_VERIFY_WITH_TIMEOUT(list->visualItemRect(list->item(chips.size() - 1)).top()
                                 > list->visualItemRect(list->item(0)).top(), Waits::events());
    }
};

QTEST_MAIN(TestSubArea)
#include "tst_subarea.moc"
