// The drop-down list of combo boxes and the format button.
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/DropDownDialog.h"
#include "gui/common/FormatBtn.h"
#include "Waits.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QListWidget>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {
// This is both the combo box size and the height of one list row. The list is 160 wide, and each
// shown row adds 24 pixels.
const QSize kRow(160, 24);

// The window is shown with a combo box of the given number of items at (20, 20), so mapToGlobal
// gives a real on-screen anchor for the drop-down.
struct Fixture
{
    QWidget window;
    // A guarded pointer, because comboDeletedWhileOpen deletes the combo and the Fixture must not
    // delete it twice.
    QPointer<QComboBox> combo;

    explicit Fixture(int items)
    {
        window.setGeometry(100, 100, 400, 400);
        combo = new QComboBox(&window);
        combo->setGeometry(20, 20, kRow.width(), kRow.height());
        for (int i = 0; i < items; ++i)
            combo->addItem(QStringLiteral("Entry %1").arg(i));
        window.show();
    }

    // Returns null both when the request only closes an already open list and when there is
    // nothing to show; see toggles and nothingToShow.
    DropDownDialog* open()
    {
        return DropDownDialog::popup(combo->mapToGlobal(QPoint(0, 0)), kRow, combo, false, 13);
    }
};

// The list slides in and out by animation. Tests wait for it to stop before clicking rows or
// checking final positions.
void waitSlide(DropDownDialog* d)
{
    QTRY_COMPARE_WITH_TIMEOUT(d->slide()->state(), QAbstractAnimation::Stopped, Waits::events());
}
}

class TestDropDown : public QObject
{
    Q_OBJECT
private slots:
    void init() { UIBaseData::instance()->setScale(1.0f); }
    // Any list left open is cleared, and the test waits until none is registered. Otherwise the
    // next test's first open would count as a second request and close it.
    void cleanup()
    {
        if (DropDownDialog* d = DropDownDialog::current())
            d->clear();
        QTRY_VERIFY_WITH_TIMEOUT(DropDownDialog::current() == nullptr, Waits::events());
    }

    void opens_data();
    void opens();
    void toggles_data();
    void toggles();
    void clickChooses_data();
    void clickChooses();
    void focusLossKeepsIndex_data();
    void focusLossKeepsIndex();
    void comboDeletedWhileOpen_data();
    void comboDeletedWhileOpen();
    void windowDeletedWhileOpen();
    void nothingToShow();
    void cutToTheListWithoutCompositor();

    void formatButtonStrips();
    void formatButtonTakesItsStrips();
};

// At most 10 rows are shown: 25 items give a 240-pixel list with a scroll bar, and 3 items give 72
// pixels with none.
void TestDropDown::opens_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("rows");
    QTest::newRow("25 items") << 25 << 10;
    QTest::newRow("3 items") << 3 << 3;
}

void TestDropDown::opens()
{
    QFETCH(int, items);
    QFETCH(int, rows);
    Fixture f(items);
    f.combo->setCurrentIndex(2);
    DropDownDialog* d = f.open();
    QVERIFY(d);
    QCOMPARE(DropDownDialog::current(), d);
    QCOMPARE(d->list()->count(), items);
    QCOMPARE(d->list()->currentRow(), 2);
    QCOMPARE(d->list()->size(), QSize(kRow.width(), kRow.height() * rows));
    const QPoint g = f.combo->mapToGlobal(QPoint(0, 0));
    // The dialog starts 7 pixels left of the combo and overlaps its bottom edge by 1 pixel. It is
    // 14 wider than a row (7 on each side) and 6 taller than the list: 174x246 for 25 items.
    QCOMPARE(d->pos(), QPoint(g.x() - 7, g.y() + kRow.height() - 1));
    QCOMPARE(d->size(), QSize(kRow.width() + 14, kRow.height() * rows + 6));
    // It slides down from above into place.
    QVERIFY(d->content()->y() < 0);
    waitSlide(d);
    QCOMPARE(d->content()->pos(), QPoint(7, 0));
    QCOMPARE(d->list()->verticalScrollBar()->maximum() > 0, items > rows);
}

void TestDropDown::toggles_data()
{
    // The same item counts are reused, so each behaviour is checked with and without a scroll bar.
    opens_data();
}

void TestDropDown::toggles()
{
    QFETCH(int, items);
    Fixture f(items);
    QPointer<DropDownDialog> d = f.open();
    waitSlide(d);
    QSignalSpy chosen(d.data(), &DropDownDialog::doChosenIndex);
    // A second request while open closes the list and returns null. The signal reports -1, so no
    // row was chosen.
    QVERIFY(!f.open());  // asking again closes it
    QVERIFY(DropDownDialog::current() == nullptr);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), -1);
    // The dialog deletes itself after sliding up, so the guarded pointer turns null.
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), Waits::events());  // slid up and gone
    // And the next request opens a fresh one.
    QVERIFY(f.open());
}

void TestDropDown::clickChooses_data()
{
    opens_data();
}

// A click on row 1 sets the combo index directly. The signal that follows still carries -1, so the
// index reaches the combo without the signal.
void TestDropDown::clickChooses()
{
    QFETCH(int, items);
    Fixture f(items);
    QPointer<DropDownDialog> d = f.open();
    waitSlide(d);
    QSignalSpy chosen(d.data(), &DropDownDialog::doChosenIndex);
    QListWidget* list = d->list();
    const QRect r = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(f.combo->currentIndex(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(chosen.count(), 1, Waits::events());
    QCOMPARE(chosen.at(0).at(0).toInt(), -1);
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), Waits::events());
}

void TestDropDown::focusLossKeepsIndex_data()
{
    opens_data();
}

// Losing focus closes the list and leaves the combo on the index it already had.
void TestDropDown::focusLossKeepsIndex()
{
    QFETCH(int, items);
    Fixture f(items);
    f.combo->setCurrentIndex(2);
    QPointer<DropDownDialog> d = f.open();
    waitSlide(d);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(d->list(), &out);
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), Waits::events());
    QCOMPARE(f.combo->currentIndex(), 2);
}

void TestDropDown::comboDeletedWhileOpen_data()
{
    QTest::addColumn<bool>("sliding");
    QTest::addColumn<int>("items");
    QTest::newRow("while sliding, 25") << true << 25;
    QTest::newRow("while sliding, 3") << true << 3;
    QTest::newRow("open, 25") << false << 25;
    QTest::newRow("open, 3") << false << 3;
}

// Deleting the combo either destroys the dialog or leaves it with no combo. A click that still
// lands on a closing list reports the row itself, 1, instead of the -1 sent while the combo
// exists.
void TestDropDown::comboDeletedWhileOpen()
{
    QFETCH(bool, sliding);
    QFETCH(int, items);
    Fixture f(items);
    QPointer<DropDownDialog> d = f.open();
    if (!sliding)
        waitSlide(d);
    QSignalSpy chosen(d.data(), &DropDownDialog::doChosenIndex);
    QListWidget* list = d->list();
    delete f.combo.data();
    QVERIFY(d.isNull() || d->combo() == nullptr);
    if (!sliding && d) {
        // A click that still lands on the closing list reports the row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QVERIFY(chosen.contains(QVariantList{1}));
    }
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), Waits::events());
    QVERIFY(DropDownDialog::current() == nullptr);
}

// Deleting the window deletes the combo and the open dialog at once; no wait is needed before the
// null checks.
void TestDropDown::windowDeletedWhileOpen()
{
    auto* f = new Fixture(5);
    QPointer<DropDownDialog> d = f->open();
    QVERIFY(d);
    delete f;
    QVERIFY(d.isNull());
    QVERIFY(DropDownDialog::current() == nullptr);
    Fixture g(3);
    QVERIFY(g.open());  // nothing left registered
}

// An empty combo and a null combo both return null without registering a dialog, so the next
// request opens instead of toggling closed.
void TestDropDown::nothingToShow()
{
    Fixture f(0);
    QVERIFY(!f.open());
    QVERIFY(DropDownDialog::current() == nullptr);
    QVERIFY(!DropDownDialog::popup(QPoint(), kRow, nullptr, false, 13));
    f.combo->addItem(QStringLiteral("now one"));
    QVERIFY(f.open());  // the empty request left nothing behind
}

// The composition flag is restored before the mask is read, so the mask must be fixed when popup
// runs. The mask keeps only the 160-wide list column at x=7, cutting off the side margins.
void TestDropDown::cutToTheListWithoutCompositor()
{
    const bool was = UIBaseData::instance()->isCompositionEnabled();
    UIBaseData::instance()->setCompositionEnabled(false);
    Fixture f(3);
    DropDownDialog* d = f.open();
    UIBaseData::instance()->setCompositionEnabled(was);
    QCOMPARE(d->mask(), QRegion(7, 0, kRow.width(), d->height()));
}

// The strips are made children of the parent, not the button. They are 120x32 at scale 1 and
// 180x48 at scale 1.5, and are mouse-transparent so they don't take the button's clicks. State 1
// shows the hover strip with #494c59 text, state 2 the down strip with white text. Checking gives
// state 3 with no down strip, and unchecking returns to 0.
void TestDropDown::formatButtonStrips()
{
    QWidget parent;
    parent.resize(300, 100);
    auto* button = new FormatBtn(&parent);
    button->setGeometry(50, 20, 100, 30);
    button->setStripSize(120, 32);
    parent.show();
    button->setState(1);
    QVERIFY(button->hoverStrip());
    QCOMPARE(button->hoverStrip()->parentWidget(), &parent);
    QCOMPARE(button->hoverStrip()->geometry(), QRect(43, 20, 120, 32));
    QVERIFY(button->hoverStrip()->isVisible());
    QVERIFY(button->hoverStrip()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(button->styleSheet(), QStringLiteral("border:none; color:#494c59;"));
    button->setState(2);
    QVERIFY(!button->hoverStrip()->isVisible());
    QVERIFY(button->downStrip()->isVisible());
    QCOMPARE(button->styleSheet(), QStringLiteral("border:none; color:white;"));
    button->setCheckable(true);
    button->setChecked(true);  // onChecked: state 3
    QCOMPARE(button->state(), 3);
    QVERIFY(!button->downStrip()->isVisible());
    button->setChecked(false);
    QCOMPARE(button->state(), 0);
    // The strip images exist (resource or painted).
    QVERIFY(button->hoverStrip()->styleSheet().contains(QStringLiteral("recently_tiao_hover")));

    UIBaseData::instance()->setScale(1.5f);
    button->setState(1);
    QCOMPARE(button->hoverStrip()->geometry(), QRect(40, 20, 180, 48));
}

// Deleting the button must delete both strips it placed in the parent, leaving the parent with no
// widget children.
void TestDropDown::formatButtonTakesItsStrips()
{
    // The strips live in the parent; a button deleted while lit (a format
    // list rebuilt under the pointer) must not leave one shown.
    QWidget parent;
    parent.resize(300, 100);
    auto* button = new FormatBtn(&parent);
    button->setGeometry(50, 20, 100, 30);
    parent.show();
    button->setState(1);
    button->setState(2);
    QPointer<QWidget> hover = button->hoverStrip();
    QPointer<QWidget> down = button->downStrip();
    QVERIFY(hover && down && down->isVisible());
    delete button;
    QVERIFY(hover.isNull());
    QVERIFY(down.isNull());
    QVERIFY(parent.findChildren<QWidget*>().isEmpty());
}

QTEST_MAIN(TestDropDown)
#include "tst_dropdown.moc"
