// SpinEdit under real key and mouse events, in a window that holds two boxes
// of two characters, for 0..10 and 0..20, and a button to move the focus to.
// The user's locale is German, so ',' is the decimal separator and '.' is not.

#include "SpinEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

namespace {

// Table cells as QString: between two bare string literals clang-format
// breaks the row.
QString QS(const char* text) {
    // The tables hold umlauts, emoji and digits of other scripts, so the bytes of the literals are
    // read as UTF-8.
    return QString::fromUtf8(text);
}

// Where the style draws the box's up (step > 0) or down arrow button.
QRect arrowButton(SpinEdit* box, int step) {
    // The rectangles come from the style and not from the box itself, so a test can aim the mouse
    // at an arrow without knowing how the box is built. The option has to mirror the box's frame
    // and button symbols, since the style places the arrows by them.
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_All;
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    // Both directions are marked as enabled whatever the box shows, so the option is the same at
    // the minimum and at the maximum.
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(
        QStyle::CC_SpinBox, &option, step > 0 ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, box);
}

// What the user does to the box that has the focus.
using Edit = std::function<void(SpinEdit*)>;

// The text is converted once, while the table is built, and the closure keeps its own copy. Each
// character arrives as a separate key click, which is why a row can count one refusal per
// character.
Edit type(const char* text) {
    return [text = QS(text)](SpinEdit* box) { QTest::keyClicks(box, text); };
}

// The portable format reads names such as "Del" and "Ins" the same way under each locale. Chords
// are separated by a comma and a space, and a QKeySequence holds at most four: "Ctrl+A, Ctrl+C,
// End, Ctrl+V" uses them all.
Edit keys(const char* sequence) {
    const QKeySequence keys = QKeySequence::fromString(sequence, QKeySequence::PortableText);
    return [keys](SpinEdit* box) { QTest::keySequence(box, keys); };
}

// The clipboard is filled when the edit runs, not when the row is made. It belongs to the whole
// application, so a text set while the table is built would be overwritten by the next row.
Edit paste(const char* clipboard, const char* sequence) {
    return [text = QS(clipboard), then = keys(sequence)](SpinEdit* box) {
        QApplication::clipboard()->setText(text);
        then(box);
    };
}

using Limit = std::function<void(SpinEdit*, int)>;

} // namespace

// Qt Test calls init before and cleanup after each data row, so each row starts with a new window
// and untouched boxes. The data functions store callables as well as values: a test body fetches
// the way to step, edit or take the focus and runs it on this object. The helpers that serve as
// such ways therefore share one signature within each group.
class SpinEditTest : public QObject {
    Q_OBJECT

  public:
    // A way to step the 0..10 box from a start text, up for a positive step.
    using Step = std::function<void(SpinEditTest*, const QString& start, int step)>;
    // A way for the 0..20 box to take the focus, with a text in it.
    using FocusWay = std::function<void(SpinEditTest*, const QString& text)>;

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void testEditing_data();
    void testEditing();
    void testComposedInput_data();
    void testComposedInput();
    void testArrowButtonLayout();
    void testStep_data();
    void testStep();
    void testAutoRepeat_data();
    void testAutoRepeat();
    void testFocusOut_data();
    void testFocusOut();
    void testShowValueInUse_data() { testFocusOut_data(); }
    void testShowValueInUse();
    void testValue_data();
    void testValue();
    void testSetValue_data();
    void testSetValue();
    void testAccessibleValue_data();
    void testAccessibleValue();
    void testRange_data();
    void testRange();
    void testProperties();
    void testSelectAllAtStart();
    void testSelectAllOnFocus_data();
    void testSelectAllOnFocus();
    void testPopupKeepsTheEdit();

  private:
    SpinEdit* addBox(int max);
    // Gives `box` the focus and `text`, with the cursor at its end.
    void enter(SpinEdit* box, const QString& text);
    // Any number other than 20 yields the 0..10 box, so the tables may use just 10 and 20 in their
    // box column.
    SpinEdit* boxFor(int max) const { return max == 20 ? twenty : ten; }

    // These two match Step, with the object itself as the first argument of the std::function.
    void stepByKey(const QString& start, int step);
    void stepByButton(const QString& start, int step);

    // These five match FocusWay. Each must leave the given text in the 0..20 box and end by moving
    // the focus there.
    void tabForward(const QString& text);
    void tabBackward(const QString& text);
    void activateTheWindow(const QString& text);
    void focusProgrammatically(const QString& text);
    void clickIntoTheText(const QString& text);

    // The window owns the layout and, as their parent, the widgets below. The plain pointers are
    // set by init and hold until cleanup resets the window.
    std::unique_ptr<QWidget> window;
    SpinEdit* ten = nullptr;
    SpinEdit* twenty = nullptr;
    QPushButton* elsewhere = nullptr;
};

void SpinEditTest::initTestCase() {
    // This has to come before the first widget is made, because a widget without a locale of its
    // own takes the default one when it is constructed.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void SpinEditTest::init() {
    window = std::make_unique<QWidget>();
    new QVBoxLayout(window.get());
    // The order of creation is also the order of Tab: the 0..10 box, the 0..20 box, the button.
    // The first box thus has the focus once the window is active, and the tests that press Tab or
    // Backtab rely on this chain.
    ten = addBox(10);
    twenty = addBox(20);
    elsewhere = new QPushButton(QStringLiteral("Anderswo"), window.get());
    window->layout()->addWidget(elsewhere);
    window->show();
    window->activateWindow();
    // A widget has the focus only while its window is active, so without this wait the checks of
    // hasFocus could run too early.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void SpinEditTest::cleanup() {
    window.reset();
}

// The range is set before the value because setValue brings its argument into the range. The boxes
// start at the middle, 5 for 0..10 and 10 for 0..20, and some tests expect these numbers without
// setting a text.
SpinEdit* SpinEditTest::addBox(int max) {
    auto* box = new SpinEdit(window.get());
    box->setMaxLength(2);
    box->setMinValue(0);
    box->setMaxValue(max);
    box->setValue(max / 2);
    window->layout()->addWidget(box);
    return box;
}

// The focus comes first, since taking it selects the text; setting the text afterwards drops that
// selection, so that typed keys add to the text instead of replacing it. A failed check here
// returns from this helper alone and not from its caller, but the test is still recorded as
// failed.
void SpinEditTest::enter(SpinEdit* box, const QString& text) {
    box->setFocus(Qt::OtherFocusReason);
    QVERIFY(box->hasFocus());
    box->setText(text);
}

// Typed keys, key sequences and pastes into the 0..10 box: the text they
// leave and how many keys were refused.
void SpinEditTest::testEditing_data() {
    // The values streamed into each row must have the types of these columns, in this order.
    QTest::addColumn<QString>("start");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refusals");

    QTest::newRow("digits") << QS("") << type("12") << QS("12") << 0;
    QTest::newRow("plus and digit") << QS("") << type("+7") << QS("+7") << 0;
    QTest::newRow("minus and digit") << QS("") << type("-5") << QS("-5") << 0;
    // The filter judges single characters, not whether the text can become a number; such a text
    // is dealt with when the value is read.
    QTest::newRow("signs in any order") << QS("") << type("+-") << QS("+-") << 0;
    QTest::newRow("decimal comma") << QS("") << type("1,") << QS("1,") << 0;
    // The 3 is an allowed character that finds no room, which does not count as a refusal. In the
    // row "letter on a full box" the a counts as one although the box is full as well.
    QTest::newRow("third character does nothing") << QS("") << type("123") << QS("12") << 0;
    QTest::newRow("letter") << QS("") << type("a") << QS("") << 1;
    QTest::newRow("capital letter") << QS("") << type("Q") << QS("") << 1;
    QTest::newRow("space") << QS("") << type(" ") << QS("") << 1;
    // Both letters are refused one by one and the 2 that follows still arrives, so a refusal does
    // not end the input.
    QTest::newRow("letters between digits") << QS("") << type("1xy2") << QS("12") << 2;
    QTest::newRow("point is no German separator") << QS("") << type("1.") << QS("1") << 1;
    QTest::newRow("other punctuation") << QS("") << type("#*/=_") << QS("") << 5;
    QTest::newRow("letter on a full box") << QS("") << type("12a") << QS("12") << 1;

    QTest::newRow("Return refused") << QS("5") << keys("Return") << QS("5") << 1;
    QTest::newRow("Enter refused") << QS("5") << keys("Enter") << QS("5") << 1;
    QTest::newRow("Alt with a letter refused") << QS("5") << keys("Alt+X") << QS("5") << 1;
    QTest::newRow("Backspace") << QS("12") << keys("Backspace") << QS("1") << 0;
    QTest::newRow("Home and Delete") << QS("12") << keys("Home, Del") << QS("2") << 0;
    QTest::newRow("Left and a digit") << QS("1") << keys("Left, 5") << QS("51") << 0;
    QTest::newRow("Home, End and a digit") << QS("1") << keys("Home, End, 2") << QS("12") << 0;
    QTest::newRow("select all and type over") << QS("12") << keys("Ctrl+A, 7") << QS("7") << 0;
    // End removes the selection before the paste. Without it the pasted 4 would replace the
    // selected 4 and leave "4" instead of "44".
    QTest::newRow("copy, paste") << QS("4") << keys("Ctrl+A, Ctrl+C, End, Ctrl+V") << QS("44") << 0;
    QTest::newRow("cut") << QS("12") << keys("Ctrl+A, Ctrl+X") << QS("") << 0;
    QTest::newRow("cut, paste back") << QS("12") << keys("Ctrl+A, Ctrl+X, Ctrl+V") << QS("12") << 0;

    // Pasted text is not filtered, and maxLength cuts it between whole
    // characters.
    QTest::newRow("letters unfiltered") << QS("") << paste("ab", "Ctrl+V") << QS("ab") << 0;
    QTest::newRow("cut to two characters") << QS("") << paste("abcdef", "Ctrl+V") << QS("ab") << 0;
    // One place is free after the 5, so the x goes in and the rest is dropped.
    QTest::newRow("after a digit") << QS("5") << paste("xyz", "Ctrl+V") << QS("5x") << 0;
    QTest::newRow("into a full box") << QS("12") << paste("3", "Ctrl+V") << QS("12") << 0;
    // The selected text counts as free room: both places are available again, and "abc" is cut to
    // "ab".
    QTest::newRow("over all") << QS("12") << paste("abc", "Ctrl+A, Ctrl+V") << QS("ab") << 0;
    QTest::newRow("with Shift+Insert") << QS("") << paste("a1", "Shift+Ins") << QS("a1") << 0;
    // The emoji takes two UTF-16 units, so "1😀" is three units long. A cut at exactly two would
    // leave half a surrogate pair behind the 1; the expected text leaves out the whole character.
    QTest::newRow("cut before an emoji") << QS("") << paste("1😀", "Ctrl+V") << QS("1") << 0;
    QTest::newRow("emoji after a digit") << QS("5") << paste("😀", "Ctrl+V") << QS("5") << 0;
    QTest::newRow("emoji before a digit") << QS("5") << paste("😀", "Home, Ctrl+V") << QS("5") << 0;
    // U+1D7D8 is a decimal digit, but like the emoji it takes two units, and just one is free
    // beside the 5.
    QTest::newRow("U+1D7D8 before 5") << QS("5") << paste("𝟘", "Home, Ctrl+V") << QS("5") << 0;
    QTest::newRow("emoji fits whole") << QS("") << paste("😀1", "Ctrl+V") << QS("😀") << 0;
}

void SpinEditTest::testEditing() {
    QFETCH(QString, start);
    QFETCH(Edit, edit);
    QFETCH(QString, expected);
    QFETCH(int, refusals);
    // The start text is in place before the spies exist, so whatever entering it emits is not
    // counted.
    enter(ten, start);
    QSignalSpy refused(ten, &SpinEdit::refused);
    // The spy listens to the line edit inside the box: a Return that is refused must not reach it
    // as a finished input either.
    QSignalSpy returnPressed(ten->findChild<QLineEdit*>(), &QLineEdit::returnPressed);

    edit(ten);

    QCOMPARE(ten->text(), expected);
    QCOMPARE(refused.count(), refusals);
    QCOMPARE(returnPressed.count(), 0);
    QVERIFY(ten->hasFocus());
}

void SpinEditTest::testComposedInput_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refusals");

    // The accent is shown while composing, then the commit brings a character that is refused. The
    // 1 that stood there before has to survive.
    QTest::newRow("dead acute and e") << QS("1") << QS("´") << QS("é") << QS("1") << 1;
    QTest::newRow("dead circumflex and a") << QS("1") << QS("^") << QS("â") << QS("1") << 1;
    QTest::newRow("Compose o c") << QS("") << QS("") << QS("©") << QS("") << 1;
    // A commit is taken or refused as a whole: the 5 is lost with the a and the count is one.
    // Typed as keys, the same characters would be judged separately.
    QTest::newRow("a digit among letters") << QS("") << QS("") << QS("5a") << QS("") << 1;
    // Composed input refuses this digit, although value() reads it when it gets into the box in
    // another way, as testValue shows.
    QTest::newRow("full-width digit") << QS("") << QS("") << QS("８") << QS("") << 1;
    QTest::newRow("digit") << QS("1") << QS("") << QS("5") << QS("15") << 0;
    QTest::newRow("sign and decimal comma") << QS("") << QS("") << QS("-,") << QS("-,") << 0;
    QTest::newRow("digit on a full box") << QS("12") << QS("") << QS("3") << QS("12") << 0;
}

// An input method first shows what it composes, then commits it.
void SpinEditTest::testComposedInput() {
    QFETCH(QString, start);
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(QString, expected);
    QFETCH(int, refusals);
    enter(ten, start);
    QSignalSpy refused(ten, &SpinEdit::refused);
    // Taken before anything is composed, as the place to which the cursor must return after a
    // refusal.
    const QRect cursor = ten->inputMethodQuery(Qt::ImCursorRectangle).toRect();

    // The attribute puts a visible cursor (length 1) behind the last composed character, so the
    // cursor rectangle moves while the composed text is shown.
    QInputMethodEvent composing(preedit, {{QInputMethodEvent::Cursor, int(preedit.size()), 1, {}}});
    QApplication::sendEvent(ten, &composing);
    // This event has an empty preedit text, which ends the composition at the same moment as it
    // commits.
    QInputMethodEvent committed;
    committed.setCommitString(commit);
    QApplication::sendEvent(ten, &committed);

    QCOMPARE(ten->text(), expected);
    QCOMPARE(refused.count(), refusals);
    // The comparison makes sense for refused commits alone, since an accepted one moves the cursor
    // behind the new characters.
    if (refusals) // the composed text that was shown has gone
        QCOMPARE(ten->inputMethodQuery(Qt::ImCursorRectangle).toRect(), cursor);
}

void SpinEditTest::testArrowButtonLayout() {
    const QRect up = arrowButton(ten, 1);
    const QRect down = arrowButton(ten, -1);
    const QRect text = ten->findChild<QLineEdit*>()->geometry();

    QVERIFY(!up.isEmpty() && !down.isEmpty());
    // QRect::bottom() is the last row inside the rectangle, so this lets the two buttons share one
    // row of pixels at most: with up ending at row 11, down may start at 11 but not at 10.
    QVERIFY(up.bottom() < down.top() + 1);
    QCOMPARE(up.left(), down.left());
    // An odd height cannot be halved evenly; 25 rows may become 12 and 13.
    QVERIFY(qAbs(up.height() - down.height()) <= 1);
    QVERIFY(text.right() < up.left());
    QVERIFY(ten->rect().contains(up) && ten->rect().contains(down));
    // testAutoRepeat counts on these two times: the first repeat 400 ms after the press, then one
    // each 100 ms.
    QCOMPARE(ten->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, ten),
             400);
    QCOMPARE(ten->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, ten), 100);
}

void SpinEditTest::stepByKey(const QString& start, int step) {
    enter(ten, start);
    QTest::keyClick(ten, step > 0 ? Qt::Key_Up : Qt::Key_Down);
}

// From elsewhere: a click on an arrow gives the focus to the box. The step
// comes with the press; the release changes nothing.
void SpinEditTest::stepByButton(const QString& start, int step) {
    // The start text is set after the focus has gone. Were it set before, leaving the box would
    // correct a text such as "99" to "10", and the step would start from the wrong number.
    elsewhere->setFocus();
    QVERIFY(elsewhere->hasFocus());
    ten->setText(start);
    const QPoint button = arrowButton(ten, step).center();
    QTest::mousePress(ten, Qt::LeftButton, {}, button);
    const QString pressed = ten->text();
    QTest::mouseRelease(ten, Qt::LeftButton, {}, button);
    QCOMPARE(ten->text(), pressed);
}

void SpinEditTest::testStep_data() {
    QTest::addColumn<Step>("way");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");

    struct Case {
        const char* name;
        int min, max;
        const char* start;
        int step;
        const char* expected;
    };
    // The step is added to the number first and the sum is then brought into the range. "99" down
    // is 98, which becomes 10, not 9; "-5" up is -4, which becomes 0. A text that is no number
    // counts as 0: up in 3..10 gives 1 and so 3, down in -9..-5 gives -1 and so -5.
    const Case cases[] = {
        {"up", 0, 10, "5", 1, "6"},
        {"down", 0, 10, "5", -1, "4"},
        {"up in 0..20", 0, 20, "10", 1, "11"},
        {"up at the maximum stays", 0, 10, "10", 1, "10"},
        {"down at the minimum stays", 0, 10, "0", -1, "0"},
        {"up with a plus sign", 0, 10, "+3", 1, "4"},
        {"up from empty", 0, 10, "", 1, "1"},
        {"down from empty", 0, 10, "", -1, "0"},
        {"up from a lone sign", 0, 10, "-", 1, "1"},
        {"up from a decimal", 0, 10, "1,", 1, "1"},
        {"up from text counts from 0, not the minimum", 3, 10, "", 1, "3"},
        {"down from text counts from 0, not the minimum", -9, -5, "x", -1, "-5"},
        {"up from above the range", 0, 10, "99", 1, "10"},
        {"down from above the range", 0, 10, "99", -1, "10"},
        {"up from below the range", 0, 10, "-5", 1, "0"},
        {"up from a number with a space", 0, 10, " 5", 1, "6"},
        {"up from a full-width digit", 0, 10, "８", 1, "9"},
    };
    const std::pair<const char*, Step> ways[] = {{"key", &SpinEditTest::stepByKey},
                                                 {"button", &SpinEditTest::stepByButton}};
    // The 17 cases run once by key and once by button, which makes 34 rows. The way is part of the
    // row's name so that a failure tells which of them broke.
    for (const auto& [wayName, way] : ways)
        for (const Case& c : cases)
            QTest::addRow("%s, by %s", c.name, wayName)
                << way << c.min << c.max << QS(c.start) << c.step << QS(c.expected);
}

void SpinEditTest::testStep() {
    QFETCH(Step, way);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, start);
    QFETCH(int, step);
    QFETCH(QString, expected);
    // The minimum goes first. None of the table's minimums lies above the initial maximum of 10,
    // so neither call pushes the other limit along.
    ten->setMinValue(min);
    ten->setMaxValue(max);
    QSignalSpy refused(ten, &SpinEdit::refused);

    way(this, start, step);

    QCOMPARE(ten->text(), expected);
    // After a step the whole text is selected, so a digit typed next replaces the number. At a
    // limit, where the text stays the same, it is selected too.
    QCOMPARE(ten->selectedText(), expected);
    QCOMPARE(refused.count(), 0);
    QVERIFY(ten->hasFocus());
}

void SpinEditTest::testAutoRepeat_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("step");
    // The bounds are wide because timers may fire late or early on a busy machine. The nominal
    // count is four steps, one press and three repeats, so 0 rises to 4, within 3 to 7.
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");

    // A press steps, and so do the repeats at about 400, 500 and 600 ms.
    QTest::newRow("rises") << QS("0") << 1 << 3 << 7;
    // The nominal result is 20 - 4 = 16.
    QTest::newRow("falls") << QS("20") << -1 << 13 << 17;
    // Two steps reach the limit and the later repeats must leave it there, so the bounds can be
    // exact.
    QTest::newRow("stops at the maximum") << QS("18") << 1 << 20 << 20;
    QTest::newRow("stops at the minimum") << QS("2") << -1 << 0 << 0;
}

void SpinEditTest::testAutoRepeat() {
    QFETCH(QString, start);
    QFETCH(int, step);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    enter(twenty, start);
    QSignalSpy refused(twenty, &SpinEdit::refused);
    const QPoint button = arrowButton(twenty, step).center();

    QTest::mousePress(twenty, Qt::LeftButton, {}, button);
    // This ends halfway between the repeats due at 600 and 700 ms, which leaves the most room for
    // a timer that is off.
    QTest::qWait(650);
    QTest::mouseRelease(twenty, Qt::LeftButton, {}, button);
    const int released = twenty->value();
    // Three repeat intervals pass after the release. A repeat that went on would change the value
    // compared below.
    QTest::qWait(300);

    QVERIFY2(released >= lowest && released <= highest, qPrintable(twenty->text()));
    QCOMPARE(twenty->value(), released);
    QCOMPARE(refused.count(), 0);
}

// A text in a box of 0..10 or 0..20, the text after leaving the box, the
// text when the value is taken, and the value read.
void SpinEditTest::testFocusOut_data() {
    // Two tests share this table: testFocusOut reads the column for leaving, testShowValueInUse
    // the one for use. The value is the same for both.
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<int>("value");

    QTest::newRow("above 0..10") << 10 << QS("99") << QS("10") << QS("10") << 10;
    QTest::newRow("above 0..20") << 20 << QS("99") << QS("20") << QS("20") << 20;
    QTest::newRow("below") << 10 << QS("-5") << QS("0") << QS("0") << 0;
    QTest::newRow("inside, with a sign") << 10 << QS("+3") << QS("+3") << QS("+3") << 3;
    QTest::newRow("inside, with a leading zero") << 20 << QS("07") << QS("07") << QS("07") << 7;
    // Leaving the box keeps a text that is no number, so the user can go on with it, while taking
    // the value replaces it by the number that is really used.
    QTest::newRow("empty") << 10 << QS("") << QS("") << QS("0") << 0;
    QTest::newRow("lone minus") << 10 << QS("-") << QS("-") << QS("0") << 0;
    QTest::newRow("lone plus") << 20 << QS("+") << QS("+") << QS("0") << 0;
    QTest::newRow("decimal comma") << 10 << QS("1,") << QS("1,") << QS("0") << 0;
    QTest::newRow("decimal point") << 10 << QS("1.") << QS("1.") << QS("0") << 0;
    QTest::newRow("pasted letters") << 10 << QS("ab") << QS("ab") << QS("0") << 0;
    QTest::newRow("inside, with a space") << 10 << QS(" 5") << QS(" 5") << QS(" 5") << 5;
    // A corrected text is written anew in ASCII digits. The next row is inside the range and keeps
    // the digits of its own script.
    QTest::newRow("Arabic-Indic, above") << 20 << QS("٩٩") << QS("20") << QS("20") << 20;
    QTest::newRow("Arabic-Indic, at the maximum") << 20 << QS("٢٠") << QS("٢٠") << QS("٢٠") << 20;
    QTest::newRow("full-width, below") << 10 << QS("-１") << QS("0") << QS("0") << 0;
}

void SpinEditTest::testFocusOut() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, leaving);
    QFETCH(int, value);
    SpinEdit* edit = boxFor(box);
    enter(edit, text);

    // Tab leads from the 0..10 box to the 0..20 box, and from there to the button, so either box
    // loses the focus.
    QTest::keyClick(edit, Qt::Key_Tab);

    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), leaving);
    QCOMPARE(edit->value(), value);
}

void SpinEditTest::testShowValueInUse() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, inUse);
    QFETCH(int, value);
    SpinEdit* edit = boxFor(box);
    // The text is set without moving the focus, so the correction checked here comes from the call
    // below and not from leaving the box.
    edit->setText(text);

    edit->showValueInUse();

    QCOMPARE(edit->text(), inUse);
    QCOMPARE(edit->value(), value);
}

void SpinEditTest::testValue_data() {
    // The rows with unreadable text use a minimum of 3, so that the fallback, 0 brought into the
    // range, differs both from a plain 0 and from the digits in the text.
    QTest::addColumn<int>("min");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("digit") << 0 << QS("7") << 7;
    QTest::newRow("negative") << 0 << QS("-5") << -5;
    QTest::newRow("plus sign") << 0 << QS("+3") << 3;
    // value() gives the number as it stands in the text. The range is applied on stepping, on
    // leaving the box and when the value is taken.
    QTest::newRow("above the range, unchecked") << 0 << QS("99") << 99;
    QTest::newRow("leading zeros") << 0 << QS("007") << 7;
    // A number that no int can hold ends at the nearest int instead of counting as unreadable.
    QTest::newRow("beyond int, high") << 0 << QS("99999999999") << INT_MAX;
    QTest::newRow("beyond int, low") << 0 << QS("-99999999999") << INT_MIN;
    QTest::newRow("empty") << 3 << QS("") << 3;
    QTest::newRow("lone minus") << 3 << QS("-") << 3;
    QTest::newRow("lone plus") << 3 << QS("+") << 3;
    QTest::newRow("two signs") << 3 << QS("+-5") << 3;
    QTest::newRow("sign after the digit") << 3 << QS("5-") << 3;
    QTest::newRow("decimal comma") << 3 << QS("1,5") << 3;
    QTest::newRow("trailing point") << 3 << QS("1.") << 3;
    QTest::newRow("letters") << 3 << QS("ab") << 3;
    QTest::newRow("leading space") << 3 << QS(" 5") << 5;
    QTest::newRow("trailing space") << 3 << QS("5 ") << 5;
    QTest::newRow("trailing newline") << 3 << QS("5\n") << 5;
    QTest::newRow("spaces around a sign") << 3 << QS(" -5 ") << -5;
    QTest::newRow("space inside") << 3 << QS("1 2") << 3;
    QTest::newRow("space after the sign") << 3 << QS("- 5") << 3;
    QTest::newRow("Arabic-Indic digit") << 3 << QS("٧") << 7;
    QTest::newRow("full-width digits") << 3 << QS("-１８") << -18;
    QTest::newRow("mixed scripts") << 3 << QS("1٣") << 13;
    // This digit is a surrogate pair in UTF-16, so it is recognised only when the text is read by
    // whole code points.
    QTest::newRow("digit beyond 16 bits") << 3 << QS("\U0001D7D5") << 7;
    QTest::newRow("superscript is no decimal digit") << 3 << QS("²") << 3;
    QTest::newRow("Roman numeral is no decimal digit") << 3 << QS("Ⅻ") << 3;
}

void SpinEditTest::testValue() {
    QFETCH(int, min);
    QFETCH(QString, text);
    QFETCH(int, value);
    // Reading does not depend on maxLength; long texts need room here.
    ten->setMaxLength(32767);
    ten->setMinValue(min);
    ten->setText(text);
    // Makes sure that the text arrived uncut; otherwise a wrong value might come from a shortened
    // text.
    QCOMPARE(ten->text(), text);

    QCOMPARE(ten->value(), value);
}

void SpinEditTest::testSetValue_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("inside") << 0 << 10 << 7 << QS("7");
    QTest::newRow("above") << 0 << 10 << 99 << QS("10");
    QTest::newRow("below") << 0 << 10 << -5 << QS("0");
    QTest::newRow("lowest int") << 0 << 10 << INT_MIN << QS("0");
    QTest::newRow("inside a negative range") << -9 << -5 << -7 << QS("-7");
    QTest::newRow("above a negative range") << -9 << -5 << 0 << QS("-5");
}

void SpinEditTest::testSetValue() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(QString, expected);
    ten->setMinValue(min);
    ten->setMaxValue(max);

    ten->setValue(value);

    QCOMPARE(ten->text(), expected);
}

// A screen reader sets the value of the 0..20 box, which shows 10, as a
// double.
void SpinEditTest::testAccessibleValue_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    constexpr double infinity = std::numeric_limits<double>::infinity();

    QTest::newRow("inside") << 7.0 << QS("7");
    QTest::newRow("rounded") << 7.6 << QS("8");
    QTest::newRow("above") << 99.0 << QS("20");
    QTest::newRow("below") << -5.0 << QS("0");
    // The doubles next to the limits of int, and those far beyond, have no defined conversion to
    // int. The expected texts require that the range is applied while the number is still a
    // double.
    QTest::newRow("just above int") << 2147483648.0 << QS("20");
    QTest::newRow("just below int") << -2147483649.0 << QS("0");
    QTest::newRow("far above int") << 1e20 << QS("20");
    QTest::newRow("far below int") << -1e20 << QS("0");
    QTest::newRow("infinity") << infinity << QS("20");
    QTest::newRow("minus infinity") << -infinity << QS("0");
    // NaN compares as false with both limits, so clamping cannot place it; the box keeps the 10 it
    // was created with.
    QTest::newRow("NaN changes nothing") << std::nan("") << QS("10");
}

void SpinEditTest::testAccessibleValue() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QAccessibleValueInterface* accessible =
        QAccessible::queryAccessibleInterface(twenty)->valueInterface();
    QVERIFY(accessible);

    accessible->setCurrentValue(value);

    QCOMPARE(twenty->text(), expected);
    QCOMPARE(accessible->currentValue().toInt(), expected.toInt());
}

void SpinEditTest::testRange_data() {
    QTest::addColumn<Limit>("set");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    // As a std::function the setter takes the box as its first argument, so one test body serves
    // both limits.
    const Limit minimum = &SpinEdit::setMinValue;
    const Limit maximum = &SpinEdit::setMaxValue;

    QTest::newRow("minimum inside") << minimum << 5 << 5 << 10;
    // Setting a limit always takes effect: 15 is above the maximum of 10, so the maximum moves to
    // 15 as well. The last row is the mirror image.
    QTest::newRow("minimum above the maximum lifts it") << minimum << 15 << 15 << 15;
    QTest::newRow("maximum inside") << maximum << 5 << 0 << 5;
    QTest::newRow("maximum below the minimum lowers it") << maximum << -3 << -3 << -3;
}

void SpinEditTest::testRange() {
    QFETCH(Limit, set);
    QFETCH(int, limit);
    QFETCH(int, min);
    QFETCH(int, max);
    // The 7 lies outside the range in three of the four rows, yet must still be there afterwards:
    // new limits do not rewrite the text.
    ten->setText("7");

    set(ten, limit);

    QCOMPARE(ten->minValue(), min);
    QCOMPARE(ten->maxValue(), max);
    QCOMPARE(ten->text(), QStringLiteral("7"));
}

// A form's generated code may set them by name.
void SpinEditTest::testProperties() {
    // setProperty returns true only for a property that the class declares; for an unknown name it
    // would add a dynamic property and return false.
    QVERIFY(ten->setProperty("minValue", 2));
    QVERIFY(ten->setProperty("maxValue", 6));
    // The 9 is above the new maximum, so the box has to show 6.
    QVERIFY(ten->setProperty("value", 9));

    QCOMPARE(ten->text(), QStringLiteral("6"));
    QCOMPARE(ten->property("value").toInt(), 6);
    QCOMPARE(ten->property("minValue").toInt(), 2);
    QCOMPARE(ten->property("maxValue").toInt(), 6);
}

void SpinEditTest::testSelectAllAtStart() {
    // Nothing but init has run here: the focus and the selection both come from activating the
    // window.
    QVERIFY(ten->hasFocus());
    QCOMPARE(ten->selectedText(), QStringLiteral("5"));
}

void SpinEditTest::tabForward(const QString& text) {
    // The text is set before the focus moves, since setting it afterwards would drop the selection
    // under test. The key goes to the 0..10 box, which has had the focus since init.
    twenty->setText(text);
    QTest::keyClick(ten, Qt::Key_Tab);
}

void SpinEditTest::tabBackward(const QString& text) {
    twenty->setText(text);
    // The button follows the 0..20 box in the Tab order, so one step back arrives there.
    elsewhere->setFocus();
    QTest::keyClick(elsewhere, Qt::Key_Backtab, Qt::ShiftModifier);
}

// The box had the focus when another window took it.
void SpinEditTest::activateTheWindow(const QString& text) {
    enter(twenty, text);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Setting the text again, while the other window is active, clears any selection left from
    // enter. What is selected at the end must then come from the return to this window.
    twenty->setText(text);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void SpinEditTest::focusProgrammatically(const QString& text) {
    twenty->setText(text);
    twenty->setFocus(Qt::OtherFocusReason);
}

void SpinEditTest::clickIntoTheText(const QString& text) {
    twenty->setText(text);
    // Four pixels from the left edge lies in the text and away from the arrows at the right. The
    // click has placed the cursor there, and selecting all would undo that.
    QTest::mouseClick(twenty, Qt::LeftButton, {}, QPoint(4, twenty->height() / 2));
}

void SpinEditTest::testSelectAllOnFocus_data() {
    QTest::addColumn<FocusWay>("way");
    QTest::addColumn<bool>("selected");

    // The explicit conversion is needed because the type of a streamed value has to be that of its
    // column, and a bare member pointer is another type.
    QTest::newRow("Tab") << FocusWay(&SpinEditTest::tabForward) << true;
    QTest::newRow("Backtab") << FocusWay(&SpinEditTest::tabBackward) << true;
    QTest::newRow("window activation") << FocusWay(&SpinEditTest::activateTheWindow) << true;
    QTest::newRow("programmatic") << FocusWay(&SpinEditTest::focusProgrammatically) << true;
    QTest::newRow("mouse click") << FocusWay(&SpinEditTest::clickIntoTheText) << false;
}

void SpinEditTest::testSelectAllOnFocus() {
    QFETCH(FocusWay, way);
    QFETCH(bool, selected);
    const QString text = QStringLiteral("12");

    way(this, text);

    // Focus changes that follow a window activation pass through the event loop, so the check is
    // repeated until it holds or the time runs out.
    QTRY_VERIFY(twenty->hasFocus());
    QCOMPARE(twenty->text(), text);
    QCOMPARE(twenty->selectedText(), selected ? text : QString());
}

// A popup, such as the context menu, interrupts the edit only for a while:
// the text is neither corrected when it opens nor selected when it closes.
void SpinEditTest::testPopupKeepsTheEdit() {
    // 99 is outside 0..20, so a correction on losing the focus would show at once as "20".
    enter(twenty, "99");
    QMenu menu;
    menu.addAction(QStringLiteral("Eintrag"));

    menu.popup(twenty->mapToGlobal(QPoint(0, twenty->height())));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCOMPARE(twenty->text(), QStringLiteral("99"));
    menu.close();

    QVERIFY(twenty->hasFocus());
    QCOMPARE(twenty->text(), QStringLiteral("99"));
    QCOMPARE(twenty->selectedText(), QString());
}

// Supplies main with a QApplication and runs the private slots. The class with Q_OBJECT is defined
// in this source file, so its moc output has to be included after it.
QTEST_MAIN(SpinEditTest)
#include "SpinEditTest.moc"
