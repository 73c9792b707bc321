// The subscription dialog on a real subscription database.

#include "DialogAnswerer.h"
#include "ScriptedEngine.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/accounts/CUxSubscribeDialog.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

// Renders a rich-text tooltip back to plain text so it can be compared with a stored title.
// Because one seeded title is "<b>Fifth</b>", the comparisons pass only when the tooltip shows
// that title literally, as written, and not as bold markup.
QString plainOf(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// 400 wide characters, far past the name label's scaled 400-pixel limit, so it is the one seeded
// title that has to come back elided with a trailing ellipsis.
const QString kLongTitle = QString(400, QLatin1Char('W'));

// Builds a playlist record whose id is also the tail of its URL, so for id "PL2" the URL ends in
// "list=PL2". Each record's URL is unique and stays fixed while the title is renamed, which lets
// tests identify a row by its URL.
void subscribe(const QString& id, const QString& title)
{
    Youtube_Structure::List list;
    list.extractor = QStringLiteral("youtube:tab");
    list.id = id;
    list.url = QStringLiteral("https://www.youtube.com/playlist?list=") + id;
    list.title = title;
    Youtube::instance()->subscribeListMgr()->addSubscribeList(&list);
}

// Empties the store, then adds count lists with ids PL0, PL1, … paired with the titles in this
// order: plain, quoted, "Third", the long title, and markup. The title table has five entries, so
// count must be between 0 and 5 or titles.at goes out of range.
void resetSubscriptions(int count)
{
    for (const SubscribeRecord& r : Youtube::instance()->subscribeLists())
        Youtube::instance()->removeSubscribeList(r);
    const QStringList titles{QStringLiteral("Plain list"), QStringLiteral("The \"quoted\" 'list'"),
                             QStringLiteral("Third"), kLongTitle, QStringLiteral("<b>Fifth</b>")};
    for (int i = 0; i < count; ++i)
        subscribe(QStringLiteral("PL%1").arg(i), titles.at(i));
}

// Casts the list's item to the row widget without a check, so the list must hold only
// CUxSubscribeItem entries; an index out of range is not guarded here.
CUxSubscribeItem* row(CUxSubscribeDialog& d, int i)
{
    return static_cast<CUxSubscribeItem*>(d.list()->item(i));
}

// Rows and the engine's list agree, index by index.
void verifyAligned(CUxSubscribeDialog& d)
{
    const QList<SubscribeRecord> records = Youtube::instance()->subscribeLists();
    QCOMPARE(d.list()->count(), records.size());
    for (int i = 0; i < records.size(); ++i) {
        // A row's index() has to equal its position in the list, and its URL tooltip has to match
        // the record at that position. After a removal, a row that kept an old index, or a row
        // pointing at the wrong record, fails here.
        QCOMPARE(row(d, i)->index(), i);
        QCOMPARE(plainOf(row(d, i)->urlLabel()->toolTip()).trimmed(), records.at(i).url);
    }
}

// A double-click on the name label opens an editor, which has to be its own top-level window. The
// old text is cleared with select-all plus Backspace, then the new title is typed key by key. The
// edit is committed either by Return or by losing focus, and in both cases the editor must hide
// afterwards.
void rename(CUxSubscribeItem* item, const QString& title, bool byEnter)
{
    QTest::mouseDClick(item->nameLabel(), Qt::LeftButton);
    QUxLineEdit* editor = item->editor();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isWindow());
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, title);
    if (byEnter) {
        QTest::keyClick(editor, Qt::Key_Return);
    } else {
        // A FocusOut with a mouse reason, sent straight to the editor, stands for a click
        // somewhere else in the dialog, without relying on the window system to move real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(editor, &out);
    }
    QVERIFY(!editor->isVisible());
}

} // namespace

class TestSubscribeDialog : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // The data path is set before the first instance() call, so the subscription database is
    // created inside the temporary directory. firstRowChosenAtOnce checks for the database file
    // there.
    void initTestCase()
    {
        SettingsStore::instance()->setValue(QStringLiteral("youtube/path"), m_dir.path());
        Youtube::instance();
    }

    // Every test starts from the same five subscriptions, in the same order, at indices 0–4.
    void init() { resetSubscriptions(5); }

    void firstRowChosenAtOnce()
    {
        CUxSubscribeDialog dialog(nullptr);
        DialogAnswerer answerer;
        bool enabled = false;
        int rows = 0;
        // The answerer's callback runs while exec() is blocking, so it records what it sees into
        // captured locals; those are checked once exec() returns.
        answerer.run("CUxSubscribeDialog", [&](QWidget* d) {
            auto* s = static_cast<CUxSubscribeDialog*>(d);
            rows = s->list()->count();
            enabled = s->doneButton()->isEnabled();
            QCOMPARE(s->list()->currentIndex(), 0);
            QTest::mouseClick(s->doneButton(), Qt::LeftButton);
        });
        // Done ends exec() with 0. The tests that leave by the close or cancel buttons get -1
        // instead.
        QCOMPARE(dialog.exec(), 0);
        QCOMPARE(rows, 5);
        QVERIFY(enabled);
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("SubscribeLists.db"))));
    }

    void textsElidedWithFullTooltips()
    {
        CUxSubscribeDialog dialog(nullptr);
        dialog.show();
        verifyAligned(dialog);
        const QList<SubscribeRecord> records = Youtube::instance()->subscribeLists();
        for (int i = 0; i < records.size(); ++i) {
            QLabel* name = row(dialog, i)->nameLabel();
            // Plain-text format is what keeps the "<b>Fifth</b>" title from rendering as bold in
            // the label.
            QCOMPARE(name->textFormat(), Qt::PlainText);
            QCOMPARE(plainOf(name->toolTip()).trimmed(), records.at(i).title);
            QVERIFY(QFontMetrics(name->font()).horizontalAdvance(name->text()) <= UIBaseData::scaled(400));
            // Only the 400-character title is too wide, so only it is cut and ends in U+2026.
            // Every other title must be shown unchanged, and the tooltip always carries the full
            // title.
            if (records.at(i).title == kLongTitle)
                QVERIFY(name->text().endsWith(QChar(0x2026)));
            else
                QCOMPARE(name->text(), records.at(i).title);
        }
        dialog.close();
    }

    void renameByEnterAndByLeaving_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("title");
        // One case commits with Return, using a title that contains quotes. The other commits by
        // focus loss, using 300 characters that must be elided again after the rename, as the
        // width check below requires.
        QTest::newRow("Enter") << true << QStringLiteral("Renamed \"by\" Enter");
        QTest::newRow("click elsewhere") << false << QString(300, QLatin1Char('M'));
    }
    void renameByEnterAndByLeaving()
    {
        QFETCH(bool, byEnter);
        QFETCH(QString, title);
        CUxSubscribeDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The URL is captured before the rename so the check afterwards can show that renaming row
        // 1 changed only the title of the same record.
        const QString url = Youtube::instance()->subscribeLists().at(1).url;
        rename(row(dialog, 1), title, byEnter);
        const QList<SubscribeRecord> records = Youtube::instance()->subscribeLists();
        QCOMPARE(records.at(1).title, title);
        QCOMPARE(records.at(1).url, url);
        QLabel* name = row(dialog, 1)->nameLabel();
        QCOMPARE(plainOf(name->toolTip()).trimmed(), title);
        QVERIFY(QFontMetrics(name->font()).horizontalAdvance(name->text()) <= UIBaseData::scaled(400));
        verifyAligned(dialog);
        dialog.close();
    }

    void emptyTitleKeepsTheEditorOpen()
    {
        CUxSubscribeDialog dialog(nullptr);
        dialog.show();
        QTest::mouseDClick(row(dialog, 0)->nameLabel(), Qt::LeftButton);
        QUxLineEdit* editor = row(dialog, 0)->editor();
        const QString before = Youtube::instance()->subscribeLists().at(0).title;
        // With an empty name, Return is refused: the editor stays open and the stored title stays
        // as it was.
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(editor->isVisible());
        QCOMPARE(Youtube::instance()->subscribeLists().at(0).title, before);
        // The row moving hides it.
        row(dialog, 0)->move(row(dialog, 0)->pos() + QPoint(0, 1));
        QVERIFY(!editor->isVisible());
        dialog.close();
    }

    void removingTheThirdKeepsRowsAligned()
    {
        CUxSubscribeDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const SubscribeRecord third = Youtube::instance()->subscribeLists().at(2);
        // Row 2 holds the "Third" subscription. Removal completes through the event loop, so the
        // row count is polled until it drops from 5 to 4.
        QTest::mouseClick(row(dialog, 2)->removeButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.list()->count(), 4, Waits::events());
        QCOMPARE(Youtube::instance()->subscribeLists().size(), 4);
        QVERIFY(!Youtube::instance()->subscribeLists().contains(third));
        // The rows after the removed one must have been renumbered to 0–3, or their index() would
        // still point past the end of the list.
        verifyAligned(dialog);
        dialog.close();
    }

    void doubleClickOnRemoveRemovesOne()
    {
        CUxSubscribeDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPointer<CUxSubscribeItem> removed = row(dialog, 1);
        QPushButton* remove = removed->removeButton();
        // Two clicks in a row on the same remove button must take out exactly one subscription,
        // leaving 4 and not 3.
        QTest::mouseClick(remove, Qt::LeftButton);
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.list()->count(), 4, Waits::events());
        // Nothing of the removal is pending once its row is gone.
        QTRY_VERIFY_WITH_TIMEOUT(removed.isNull(), Waits::events());
        QCOMPARE(Youtube::instance()->subscribeLists().size(), 4);
        verifyAligned(dialog);
        dialog.close();
    }

    void shownAgainKeepsItsRows()
    {
        CUxSubscribeDialog dialog(nullptr);
        // Hiding and showing the dialog again must not rebuild or duplicate its rows; the count
        // stays at 5.
        dialog.show();
        dialog.hide();
        dialog.show();
        QCOMPARE(dialog.list()->count(), 5);
        verifyAligned(dialog);
        dialog.close();
    }

    void closeAfterARenameKeepsIt()
    {
        CUxSubscribeDialog dialog(nullptr);
        DialogAnswerer answerer;
        answerer.run("CUxSubscribeDialog", [](QWidget* d) {
            auto* s = static_cast<CUxSubscribeDialog*>(d);
            // The rename is committed with Return before the close button is pressed, and the
            // store keeps it even though exec() returns -1.
            rename(row(*s, 0), QStringLiteral("Kept title"), true);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), -1);
        QCOMPARE(Youtube::instance()->subscribeLists().at(0).title, QStringLiteral("Kept title"));
    }

    void noSubscriptions()
    {
        // Empties the store, overriding the five entries added by init(), so the dialog opens with
        // no rows and Done disabled.
        resetSubscriptions(0);
        CUxSubscribeDialog dialog(nullptr);
        DialogAnswerer answerer;
        bool enabled = true;
        answerer.run("CUxSubscribeDialog", [&](QWidget* d) {
            enabled = static_cast<CUxSubscribeDialog*>(d)->doneButton()->isEnabled();
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btn_cancel")), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), -1);
        QVERIFY(!enabled);
        QCOMPARE(dialog.list()->count(), 0);
    }
};

QTEST_MAIN(TestSubscribeDialog)
#include "tst_subscribedialog.moc"
