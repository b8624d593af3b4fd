// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// SpinEdit under real key and mouse events, in a window that holds two boxes
// of two characters, for 0..10 and 0..20, and a button to move the focus to.
// The user's locale is German, so ',' is the decimal separator and '.' is not.
// A dialog that the test does not expect fails it at once.

#include "SpinEdit.h"
#include "Dialogs.h"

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

using namespace Qt::Literals::StringLiterals;

namespace {

// Where the style draws the box's up (step > 0) or down arrow button.
QRect arrowButton(SpinEdit* box, int step) {
    // The option is filled by hand with what the style places the arrows by. Both steps are marked
    // as enabled, whatever value the box shows. The rectangle is in the box's own coordinates, as
    // the mouse events of QTest expect.
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_All;
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(
        QStyle::CC_SpinBox, &option, step > 0 ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, box);
}

// What the user does to the box that has the focus.
using Edit = std::function<void(SpinEdit*)>;

Edit type(const QString& text) {
    // keyClicks sends a key event for each character, so a refusal can be counted for each one.
    // The text is captured by value because the edit runs long after the row was made.
    return [text](SpinEdit* box) { QTest::keyClicks(box, text); };
}

Edit keys(const char* sequence) {
    // Parsed by the portable key names, so the rows do not depend on the platform or language. A
    // QKeySequence holds at most four key combinations, and the copy and redo rows use all four.
    const QKeySequence keys = QKeySequence::fromString(sequence, QKeySequence::PortableText);
    return [keys](SpinEdit* box) { QTest::keySequence(box, keys); };
}

Edit paste(const QString& clipboard, const char* sequence) {
    return [clipboard, then = keys(sequence)](SpinEdit* box) {
        // The clipboard is filled when the edit runs, not when its row is made: the rows are all
        // made before the first one runs, and would overwrite each other's text.
        QApplication::clipboard()->setText(clipboard);
        then(box);
    };
}

using Limit = std::function<void(SpinEdit*, int)>;

} // namespace

// Each row of each test gets a new window from init() and loses it in cleanup(), so no text, range
// or focus carries over. Step and FocusWay hold pointers to member functions, which are called
// with the test object as their first argument; this lets one test body run the same checks over
// several ways of doing a thing.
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

    void editing_data();
    void editing();
    void composedInput_data();
    void composedInput();
    void arrowButtonLayout();
    void step_data();
    void step();
    void autoRepeat_data();
    void autoRepeat();
    void focusOut_data();
    void focusOut();
    // The same rows serve both tests, and each reads its own column: focusOut() takes "leaving",
    // showValueInUse() takes "inUse".
    void showValueInUse_data() { focusOut_data(); }
    void showValueInUse();
    void value_data();
    void value();
    void setValue_data();
    void setValue();
    void accessibleValue_data();
    void accessibleValue();
    void range_data();
    void range();
    void properties();
    void selectAllAtStart();
    void selectAllOnFocus_data();
    void selectAllOnFocus();
    void popupKeepsTheEdit();

  private:
    SpinEdit* addBox(int max);
    // Gives `box` the focus and `text`, with the cursor at its end.
    void enter(SpinEdit* box, const QString& text);
    // The rows name a box by its maximum, 10 or 20.
    SpinEdit* boxFor(int max) const { return max == 20 ? twenty : ten; }

    void stepByKey(const QString& start, int step);
    void stepByButton(const QString& start, int step);

    void tabForward(const QString& text);
    void tabBackward(const QString& text);
    void activateTheWindow(const QString& text);
    void focusProgrammatically(const QString& text);
    void clickIntoTheText(const QString& text);

    std::unique_ptr<DialogAnswerer> unexpectedDialogs;
    std::unique_ptr<QWidget> window;
    // The window owns the three widgets as its children, so these pointers hold only from init()
    // to cleanup().
    SpinEdit* ten = nullptr;
    SpinEdit* twenty = nullptr;
    QPushButton* elsewhere = nullptr;
};

void SpinEditTest::initTestCase() {
    // Set before init() makes the first box, since a widget takes the default locale when it is
    // made.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void SpinEditTest::init() {
    // With no actions given, the answerer closes the first message box it meets and fails the test
    // with the box's text.
    unexpectedDialogs = std::make_unique<DialogAnswerer>(std::vector<DialogAnswerer::Action>{});
    window = std::make_unique<QWidget>();
    new QVBoxLayout(window.get());
    // The order of adding is the Tab order: ten, twenty, elsewhere. The box of 0..10 therefore has
    // the focus at the start, which tabForward() and selectAllAtStart() rely on.
    ten = addBox(10);
    twenty = addBox(20);
    elsewhere = new QPushButton(QStringLiteral("Anderswo"), window.get());
    window->layout()->addWidget(elsewhere);
    window->show();
    window->activateWindow();
    // A widget has the focus only in an active window. When this fails, QtTest does not run the
    // test function for the row.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void SpinEditTest::cleanup() {
    // The window goes first, while the answerer is still there to meet a message box that its
    // closing might open.
    window.reset();
    unexpectedDialogs.reset();
}

SpinEdit* SpinEditTest::addBox(int max) {
    auto* box = new SpinEdit(window.get());
    box->setMaxLength(2);
    box->setMinValue(0);
    box->setMaxValue(max);
    // The value comes after the limits because setValue() keeps to the range. The boxes start at
    // 10 / 2 = 5 and 20 / 2 = 10.
    box->setValue(max / 2);
    window->layout()->addWidget(box);
    return box;
}

void SpinEditTest::enter(SpinEdit* box, const QString& text) {
    // The focus comes before the text: taking the focus selects all, and the first key typed would
    // then replace the text instead of adding to it. Setting the text clears the selection and
    // puts the cursor at the end.
    box->setFocus(Qt::OtherFocusReason);
    QVERIFY(box->hasFocus());
    box->setText(text);
}

// Typed keys, key sequences and pastes into the 0..10 box: the text they
// leave and how many keys were refused.
void SpinEditTest::editing_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refusals");

    QTest::newRow("digits") << u""_s << type("12") << u"12"_s << 0;
    QTest::newRow("plus and digit") << u""_s << type("+7") << u"+7"_s << 0;
    QTest::newRow("minus and digit") << u""_s << type("-5") << u"-5"_s << 0;
    // Characters are judged one by one, not as a number, so a text that is no number yet can stand
    // while it is being typed.
    QTest::newRow("signs in any order") << u""_s << type("+-") << u"+-"_s << 0;
    QTest::newRow("decimal comma") << u""_s << type("1,") << u"1,"_s << 0;
    // The 3 is an allowed character without room: it is dropped but not counted as a refusal. A
    // letter on a full box, below, is refused all the same.
    QTest::newRow("third character does nothing") << u""_s << type("123") << u"12"_s << 0;
    QTest::newRow("letter") << u""_s << type("a") << u""_s << 1;
    QTest::newRow("capital letter") << u""_s << type("Q") << u""_s << 1;
    QTest::newRow("space") << u""_s << type(" ") << u""_s << 1;
    // The refused letters do not stop the typing: 1 goes in, x and y count as two refusals, and 2
    // goes in after the 1.
    QTest::newRow("letters between digits") << u""_s << type("1xy2") << u"12"_s << 2;
    QTest::newRow("point is no German separator") << u""_s << type("1.") << u"1"_s << 1;
    QTest::newRow("other punctuation") << u""_s << type("#*/=_") << u""_s << 5;
    QTest::newRow("letter on a full box") << u""_s << type("12a") << u"12"_s << 1;

    QTest::newRow("Return refused") << u"5"_s << keys("Return") << u"5"_s << 1;
    QTest::newRow("Enter refused") << u"5"_s << keys("Enter") << u"5"_s << 1;
    QTest::newRow("Alt with a letter refused") << u"5"_s << keys("Alt+X") << u"5"_s << 1;
    QTest::newRow("Backspace") << u"12"_s << keys("Backspace") << u"1"_s << 0;
    QTest::newRow("Home and Delete") << u"12"_s << keys("Home, Del") << u"2"_s << 0;
    QTest::newRow("Left and a digit") << u"1"_s << keys("Left, 5") << u"51"_s << 0;
    QTest::newRow("Home, End and a digit") << u"1"_s << keys("Home, End, 2") << u"12"_s << 0;
    QTest::newRow("select all and type over") << u"12"_s << keys("Ctrl+A, 7") << u"7"_s << 0;
    // End drops the selection, so the 4 is pasted behind the old one. Without it the paste would
    // replace the selected 4 and leave a single one.
    QTest::newRow("copy, paste") << u"4"_s << keys("Ctrl+A, Ctrl+C, End, Ctrl+V") << u"44"_s << 0;
    QTest::newRow("cut") << u"12"_s << keys("Ctrl+A, Ctrl+X") << u""_s << 0;
    // The text goes from 12 to 7, back to 12 by the undo, and to 7 again. A redo that did nothing
    // would leave 12.
    QTest::newRow("Ctrl+Shift+Z redoes")
        << u"12"_s << keys("Ctrl+A, 7, Ctrl+Z, Ctrl+Shift+Z") << u"7"_s << 0;
    QTest::newRow("cut, paste back") << u"12"_s << keys("Ctrl+A, Ctrl+X, Ctrl+V") << u"12"_s << 0;

    // Pasted text is not filtered, and maxLength cuts it between whole
    // characters.
    QTest::newRow("letters unfiltered") << u""_s << paste("ab", "Ctrl+V") << u"ab"_s << 0;
    QTest::newRow("cut to two characters") << u""_s << paste("abcdef", "Ctrl+V") << u"ab"_s << 0;
    QTest::newRow("after a digit") << u"5"_s << paste("xyz", "Ctrl+V") << u"5x"_s << 0;
    // A paste that finds no room leaves the text as it is and, unlike a wrong key, counts no
    // refusal.
    QTest::newRow("into a full box") << u"12"_s << paste("3", "Ctrl+V") << u"12"_s << 0;
    QTest::newRow("over all") << u"12"_s << paste("abc", "Ctrl+A, Ctrl+V") << u"ab"_s << 0;
    QTest::newRow("with Shift+Insert") << u""_s << paste("a1", "Shift+Ins") << u"a1"_s << 0;
    // The emoji takes two UTF-16 units, so the pasted text has three. Cutting after two would
    // leave 1 and half a surrogate pair; the whole emoji is dropped instead.
    QTest::newRow("cut before an emoji") << u""_s << paste("1😀", "Ctrl+V") << u"1"_s << 0;
    QTest::newRow("emoji after a digit") << u"5"_s << paste("😀", "Ctrl+V") << u"5"_s << 0;
    // One unit of room is left and the emoji needs two, so nothing is inserted. The 5 behind the
    // cursor must not be pushed out to make room.
    QTest::newRow("emoji before a digit") << u"5"_s << paste("😀", "Home, Ctrl+V") << u"5"_s << 0;
    QTest::newRow("U+1D7D8 before 5") << u"5"_s << paste("𝟘", "Home, Ctrl+V") << u"5"_s << 0;
    // The emoji alone fills both units, and the 1 after it is cut off.
    QTest::newRow("emoji fits whole") << u""_s << paste("😀1", "Ctrl+V") << u"😀"_s << 0;
}

void SpinEditTest::editing() {
    QFETCH(QString, start);
    QFETCH(Edit, edit);
    QFETCH(QString, expected);
    QFETCH(int, refusals);
    enter(ten, start);
    // The spies start after enter(), so only the edit's own signals are counted.
    QSignalSpy refused(ten, &SpinEdit::refused);
    QSignalSpy returnPressed(ten->findChild<QLineEdit*>(), &QLineEdit::returnPressed);

    edit(ten);

    QCOMPARE(ten->text(), expected);
    QCOMPARE(refused.count(), refusals);
    // Return must not reach the inner line edit either: it counts as a refused key, and
    // returnPressed never comes.
    QCOMPARE(returnPressed.count(), 0);
    QVERIFY(ten->hasFocus());
}

void SpinEditTest::composedInput_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refusals");

    QTest::newRow("dead acute and e") << u"1"_s << u"´"_s << u"é"_s << u"1"_s << 1;
    QTest::newRow("dead circumflex and a") << u"1"_s << u"^"_s << u"â"_s << u"1"_s << 1;
    QTest::newRow("Compose o c") << u""_s << u""_s << u"©"_s << u""_s << 1;
    // A committed text is taken or refused as a whole: the 5 does not go in alone, and there is
    // one refusal for the two characters. Typed keys are judged singly.
    QTest::newRow("a digit among letters") << u""_s << u""_s << u"5a"_s << u""_s << 1;
    // Refused as input, although value() reads a full-width digit when the text holds one.
    QTest::newRow("full-width digit") << u""_s << u""_s << u"８"_s << u""_s << 1;
    QTest::newRow("digit") << u"1"_s << u""_s << u"5"_s << u"15"_s << 0;
    QTest::newRow("sign and decimal comma") << u""_s << u""_s << u"-,"_s << u"-,"_s << 0;
    // As with typed keys, an allowed digit without room is dropped without a refusal.
    QTest::newRow("digit on a full box") << u"12"_s << u""_s << u"3"_s << u"12"_s << 0;
}

// An input method first shows what it composes, then commits it.
void SpinEditTest::composedInput() {
    QFETCH(QString, start);
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(QString, expected);
    QFETCH(int, refusals);
    enter(ten, start);
    QSignalSpy refused(ten, &SpinEdit::refused);
    // Noted before anything is composed. Composed text left on show would push the cursor to the
    // right, so the rectangle tells whether it has gone.
    const QRect cursor = ten->inputMethodQuery(Qt::ImCursorRectangle).toRect();

    // The attribute puts a visible cursor behind the last composed character, as an input method
    // does while it composes.
    QInputMethodEvent composing(preedit, {{QInputMethodEvent::Cursor, int(preedit.size()), 1, {}}});
    QApplication::sendEvent(ten, &composing);
    // This event has no preedit text, so it ends the composition at the same time as it commits.
    QInputMethodEvent committed;
    committed.setCommitString(commit);
    QApplication::sendEvent(ten, &committed);

    QCOMPARE(ten->text(), expected);
    QCOMPARE(refused.count(), refusals);
    if (refusals) // the composed text that was shown has gone
        QCOMPARE(ten->inputMethodQuery(Qt::ImCursorRectangle).toRect(), cursor);
}

void SpinEditTest::arrowButtonLayout() {
    const QRect up = arrowButton(ten, 1);
    const QRect down = arrowButton(ten, -1);
    const QRect text = ten->findChild<QLineEdit*>()->geometry();

    QVERIFY(!up.isEmpty() && !down.isEmpty());
    // QRect::bottom() is the last row of pixels inside the rectangle. The two arrows may share one
    // row at most: an upper one ending at row 10 allows a lower one from row 10 on.
    QVERIFY(up.bottom() < down.top() + 1);
    QCOMPARE(up.left(), down.left());
    // An odd height cannot be halved evenly, so one arrow may be a pixel taller.
    QVERIFY(qAbs(up.height() - down.height()) <= 1);
    QVERIFY(text.right() < up.left());
    QVERIFY(ten->rect().contains(up) && ten->rect().contains(down));
    // Both times are in milliseconds: a held arrow waits 400 before its first repeat and then 100
    // between repeats. autoRepeat() chooses its waits to match.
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
    // The focus moves away before the text is set. In the other order, leaving the box would
    // correct a start text such as 99 to 10 before the arrow is pressed.
    elsewhere->setFocus();
    QVERIFY(elsewhere->hasFocus());
    ten->setText(start);
    const QPoint button = arrowButton(ten, step).center();
    QTest::mousePress(ten, Qt::LeftButton, {}, button);
    // Read between press and release, to show that the release adds no second step.
    const QString pressed = ten->text();
    QTest::mouseRelease(ten, Qt::LeftButton, {}, button);
    QCOMPARE(ten->text(), pressed);
}

void SpinEditTest::step_data() {
    QTest::addColumn<Step>("way");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");

    struct Case {
        const char* name;
        int min, max;
        QString start;
        int step;
        QString expected;
    };
    // A step reads the text as a number, or as 0 if it is none, adds the step and then brings the
    // sum into the range. Up from an empty box of 3..10 gives 0 + 1 = 1, raised to 3; counting
    // from the minimum would give 4. Down from 99 in 0..10 gives 98, lowered to 10.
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
    // Every case runs once by key and once by arrow button, so both ways must give the same text.
    // The row names read like "up, by key".
    for (const auto& [wayName, way] : ways)
        for (const Case& c : cases)
            QTest::addRow("%s, by %s", c.name, wayName)
                << way << c.min << c.max << c.start << c.step << c.expected;
}

void SpinEditTest::step() {
    QFETCH(Step, way);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, start);
    QFETCH(int, step);
    QFETCH(QString, expected);
    ten->setMinValue(min);
    ten->setMaxValue(max);
    QSignalSpy refused(ten, &SpinEdit::refused);

    way(this, start, step);

    QCOMPARE(ten->text(), expected);
    // A step leaves the whole text selected, so that the next digit typed replaces it.
    QCOMPARE(ten->selectedText(), expected);
    // A step that cannot go further, as at the maximum, is no refusal.
    QCOMPARE(refused.count(), 0);
    QVERIFY(ten->hasFocus());
}

void SpinEditTest::autoRepeat_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("heldAtTheLimit");

    // The press steps, and so does each repeat; a held button at a limit
    // stays there without a beep.
    QTest::newRow("rises") << u"0"_s << 1 << 4 << u"4"_s << false;
    // The press itself makes the first step, to 19; three repeats lead on to 16.
    QTest::newRow("falls") << u"20"_s << -1 << 4 << u"16"_s << false;
    // From 18 the press gives 19 and the first repeat 20. Later repeats change nothing, so the
    // count of changes stays at 2 while the button is held.
    QTest::newRow("stops at the maximum") << u"18"_s << 1 << 2 << u"20"_s << true;
    QTest::newRow("stops at the minimum") << u"2"_s << -1 << 2 << u"0"_s << true;
}

// The button is released at the step that the row counts, so that the test,
// not the timer's pace, decides how many repeats there are. The waits only
// give a repeat that should not come the time to show.
void SpinEditTest::autoRepeat() {
    QFETCH(QString, start);
    QFETCH(int, step);
    QFETCH(int, steps);
    QFETCH(QString, end);
    QFETCH(bool, heldAtTheLimit);
    enter(twenty, start);
    QSignalSpy refused(twenty, &SpinEdit::refused);
    const QPoint button = arrowButton(twenty, step).center();
    auto* text = twenty->findChild<QLineEdit*>();
    int changes = 0;
    // Connected after enter(), so that setting the start text does not count as a change. The
    // release is sent from within the last counted change, before another repeat can come.
    const auto count = connect(text, &QLineEdit::textChanged, this, [&] {
        if (++changes == steps && !heldAtTheLimit)
            QTest::mouseRelease(twenty, Qt::LeftButton, {}, button);
    });

    QTest::mousePress(twenty, Qt::LeftButton, {}, button);
    // Four steps take about 400 + 2 * 100 ms after the press; the ten seconds only bound the wait
    // on a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(changes, steps, 10000);
    if (heldAtTheLimit) {
        // Long enough for several repeats at the limit, which would show as more changes or as a
        // refusal.
        QTest::qWait(400);
        QTest::mouseRelease(twenty, Qt::LeftButton, {}, button);
    }
    QTest::qWait(300);
    // The lambda refers to local variables of this function, while the line edit lives on until
    // cleanup(), so the connection must not outlast the function.
    disconnect(count);

    QCOMPARE(twenty->text(), end);
    QCOMPARE(changes, steps);
    QCOMPARE(refused.count(), 0);
}

// A text in a box of 0..10 or 0..20, the text after leaving the box, the
// text when the value is taken, and the value read.
void SpinEditTest::focusOut_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<QString>("inUse");
    // On leaving, only a number outside the range is corrected, and a text that is no number
    // stays. When the value is taken, such a text also gives way to the value used for it.
    QTest::addColumn<int>("value");

    QTest::newRow("above 0..10") << 10 << u"99"_s << u"10"_s << u"10"_s << 10;
    QTest::newRow("above 0..20") << 20 << u"99"_s << u"20"_s << u"20"_s << 20;
    QTest::newRow("below") << 10 << u"-5"_s << u"0"_s << u"0"_s << 0;
    // A number inside the range keeps its spelling: neither the sign nor, in the next row, the
    // leading zero is removed.
    QTest::newRow("inside, with a sign") << 10 << u"+3"_s << u"+3"_s << u"+3"_s << 3;
    QTest::newRow("inside, with a leading zero") << 20 << u"07"_s << u"07"_s << u"07"_s << 7;
    // The empty box stays empty when it is left, yet its value is the minimum, 0, and
    // showValueInUse() writes that 0 into it.
    QTest::newRow("empty") << 10 << u""_s << u""_s << u"0"_s << 0;
    QTest::newRow("lone minus") << 10 << u"-"_s << u"-"_s << u"0"_s << 0;
    QTest::newRow("lone plus") << 20 << u"+"_s << u"+"_s << u"0"_s << 0;
    QTest::newRow("decimal comma") << 10 << u"1,"_s << u"1,"_s << u"0"_s << 0;
    // A point cannot be typed under the German locale, but setText() does not filter, so the text
    // can still be there.
    QTest::newRow("decimal point") << 10 << u"1."_s << u"1."_s << u"0"_s << 0;
    QTest::newRow("pasted letters") << 10 << u"ab"_s << u"ab"_s << u"0"_s << 0;
    QTest::newRow("inside, with a space") << 10 << u" 5"_s << u" 5"_s << u" 5"_s << 5;
    // The digits read as 99, and the corrected text is written in ASCII digits. The next row reads
    // as 20, which is in the range, so its own digits stay.
    QTest::newRow("Arabic-Indic, above") << 20 << u"٩٩"_s << u"20"_s << u"20"_s << 20;
    QTest::newRow("Arabic-Indic, at the maximum") << 20 << u"٢٠"_s << u"٢٠"_s << u"٢٠"_s << 20;
    QTest::newRow("full-width, below") << 10 << u"-１"_s << u"0"_s << u"0"_s << 0;
}

void SpinEditTest::focusOut() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, leaving);
    QFETCH(int, value);
    SpinEdit* edit = boxFor(box);
    enter(edit, text);

    // Tab leads from ten to twenty and from twenty to the button, so either box loses the focus.
    QTest::keyClick(edit, Qt::Key_Tab);

    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), leaving);
    QCOMPARE(edit->value(), value);
}

void SpinEditTest::showValueInUse() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, inUse);
    QFETCH(int, value);
    SpinEdit* edit = boxFor(box);
    // Set without giving the focus: the box of 0..20 does not have it here, so the correction
    // cannot depend on leaving the box.
    edit->setText(text);

    // Called before the text is compared, since this call is what rewrites it. It returns the same
    // number that value() gives afterwards.
    QCOMPARE(edit->showValueInUse(), value);
    QCOMPARE(edit->text(), inUse);
    QCOMPARE(edit->value(), value);
}

void SpinEditTest::value_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("digit") << 0 << u"7"_s << 7;
    QTest::newRow("negative") << 0 << u"-5"_s << -5;
    QTest::newRow("plus sign") << 0 << u"+3"_s << 3;
    // Reading does not bring the number into the range: 99 stays 99 although the maximum is 10, as
    // -5 does above with a minimum of 0.
    QTest::newRow("above the range, unchecked") << 0 << u"99"_s << 99;
    QTest::newRow("leading zeros") << 0 << u"007"_s << 7;
    // A number too large for an int becomes the nearest int rather than counting as no number.
    QTest::newRow("beyond int, high") << 0 << u"99999999999"_s << INT_MAX;
    QTest::newRow("beyond int, low") << 0 << u"-99999999999"_s << INT_MIN;
    // A text that is no number reads as the minimum. It is 3 from here on, so that this cannot be
    // mistaken for a 0 or for a 5 picked out of the text.
    QTest::newRow("empty") << 3 << u""_s << 3;
    QTest::newRow("lone minus") << 3 << u"-"_s << 3;
    QTest::newRow("lone plus") << 3 << u"+"_s << 3;
    QTest::newRow("two signs") << 3 << u"+-5"_s << 3;
    QTest::newRow("sign after the digit") << 3 << u"5-"_s << 3;
    QTest::newRow("decimal comma") << 3 << u"1,5"_s << 3;
    QTest::newRow("trailing point") << 3 << u"1."_s << 3;
    QTest::newRow("letters") << 3 << u"ab"_s << 3;
    // Blank characters around the number are passed over, but one inside it, or between sign and
    // digit, makes the text no number.
    QTest::newRow("leading space") << 3 << u" 5"_s << 5;
    QTest::newRow("trailing space") << 3 << u"5 "_s << 5;
    QTest::newRow("trailing newline") << 3 << u"5\n"_s << 5;
    QTest::newRow("spaces around a sign") << 3 << u" -5 "_s << -5;
    QTest::newRow("space inside") << 3 << u"1 2"_s << 3;
    QTest::newRow("space after the sign") << 3 << u"- 5"_s << 3;
    QTest::newRow("Arabic-Indic digit") << 3 << u"٧"_s << 7;
    QTest::newRow("full-width digits") << 3 << u"-１８"_s << -18;
    // Digits of different scripts may stand in one number: 1 and the Arabic-Indic 3 read as 13.
    QTest::newRow("mixed scripts") << 3 << u"1٣"_s << 13;
    // This digit takes two UTF-16 units, so reading unit by unit would not find the 7.
    QTest::newRow("digit beyond 16 bits") << 3 << u"\U0001D7D5"_s << 7;
    QTest::newRow("superscript is no decimal digit") << 3 << u"²"_s << 3;
    QTest::newRow("Roman numeral is no decimal digit") << 3 << u"Ⅻ"_s << 3;
}

void SpinEditTest::value() {
    QFETCH(int, min);
    QFETCH(QString, text);
    QFETCH(int, value);
    // Reading does not depend on maxLength; long texts need room here.
    ten->setMaxLength(32767);
    ten->setMinValue(min);
    ten->setText(text);
    // Makes sure that the box holds the row's text unshortened, so that the value below is read
    // from exactly that text.
    QCOMPARE(ten->text(), text);

    QCOMPARE(ten->value(), value);
}

void SpinEditTest::setValue_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("inside") << 0 << 10 << 7 << u"7"_s;
    QTest::newRow("above") << 0 << 10 << 99 << u"10"_s;
    QTest::newRow("below") << 0 << 10 << -5 << u"0"_s;
    // Even the lowest int simply ends at the minimum.
    QTest::newRow("lowest int") << 0 << 10 << INT_MIN << u"0"_s;
    QTest::newRow("inside a negative range") << -9 << -5 << -7 << u"-7"_s;
    // The nearer limit is taken: 0 lies above -9..-5 and becomes -5.
    QTest::newRow("above a negative range") << -9 << -5 << 0 << u"-5"_s;
}

void SpinEditTest::setValue() {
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
void SpinEditTest::accessibleValue_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    constexpr double infinity = std::numeric_limits<double>::infinity();

    QTest::newRow("inside") << 7.0 << u"7"_s;
    // Rounded to the nearest whole number; cutting off the fraction would give 7.
    QTest::newRow("rounded") << 7.6 << u"8"_s;
    QTest::newRow("above") << 99.0 << u"20"_s;
    QTest::newRow("below") << -5.0 << u"0"_s;
    // This is INT_MAX + 1, and the next row INT_MIN - 1: the first numbers that an int cannot
    // hold. They must be brought into the range while still doubles, since converting them to int
    // is undefined.
    QTest::newRow("just above int") << 2147483648.0 << u"20"_s;
    QTest::newRow("just below int") << -2147483649.0 << u"0"_s;
    QTest::newRow("far above int") << 1e20 << u"20"_s;
    QTest::newRow("far below int") << -1e20 << u"0"_s;
    QTest::newRow("infinity") << infinity << u"20"_s;
    QTest::newRow("minus infinity") << -infinity << u"0"_s;
    // NaN is neither above nor below a limit, so it has no nearest value in the range. The box
    // keeps the 10 that init() gave it.
    QTest::newRow("NaN changes nothing") << std::nan("") << u"10"_s;
}

void SpinEditTest::accessibleValue() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QAccessibleValueInterface* accessible =
        QAccessible::queryAccessibleInterface(twenty)->valueInterface();
    QVERIFY(accessible);

    accessible->setCurrentValue(value);

    QCOMPARE(twenty->text(), expected);
    QCOMPARE(accessible->currentValue().toInt(), expected.toInt());
}

void SpinEditTest::range_data() {
    QTest::addColumn<Limit>("set");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    // The two setters in one type, so that range() can call whichever the row names.
    const Limit minimum = &SpinEdit::setMinValue;
    const Limit maximum = &SpinEdit::setMaxValue;

    QTest::newRow("minimum inside") << minimum << 5 << 5 << 10;
    // The range never turns around: a minimum of 15 over a maximum of 10 gives 15..15.
    QTest::newRow("minimum above the maximum lifts it") << minimum << 15 << 15 << 15;
    QTest::newRow("maximum inside") << maximum << 5 << 0 << 5;
    QTest::newRow("maximum below the minimum lowers it") << maximum << -3 << -3 << -3;
}

void SpinEditTest::range() {
    QFETCH(Limit, set);
    QFETCH(int, limit);
    QFETCH(int, min);
    QFETCH(int, max);
    ten->setText("7");

    set(ten, limit);

    QCOMPARE(ten->minValue(), min);
    QCOMPARE(ten->maxValue(), max);
    // Setting a limit does not touch the text: the 7 stays even where the range is now 15..15 or
    // -3..-3.
    QCOMPARE(ten->text(), QStringLiteral("7"));
}

// A form's generated code may set them by name.
void SpinEditTest::properties() {
    // setProperty() returns true only for a property that the class declares, so a name it lacks
    // fails here.
    QVERIFY(ten->setProperty("minValue", 2));
    QVERIFY(ten->setProperty("maxValue", 6));
    // The limits set by name count for the value as well: 9 in 2..6 becomes 6.
    QVERIFY(ten->setProperty("value", 9));

    QCOMPARE(ten->text(), QStringLiteral("6"));
    QCOMPARE(ten->property("value").toInt(), 6);
    QCOMPARE(ten->property("minValue").toInt(), 2);
    QCOMPARE(ten->property("maxValue").toInt(), 6);
}

void SpinEditTest::selectAllAtStart() {
    // Nothing has been pressed yet: the focus and the selection come from showing and activating
    // the window.
    QVERIFY(ten->hasFocus());
    QCOMPARE(ten->selectedText(), QStringLiteral("5"));
}

void SpinEditTest::tabForward(const QString& text) {
    twenty->setText(text);
    QTest::keyClick(ten, Qt::Key_Tab);
}

void SpinEditTest::tabBackward(const QString& text) {
    twenty->setText(text);
    // The button follows the box in the Tab order, so one step back from it lands in the box.
    elsewhere->setFocus();
    QTest::keyClick(elsewhere, Qt::Key_Backtab, Qt::ShiftModifier);
}

// The box had the focus when another window took it.
void SpinEditTest::activateTheWindow(const QString& text) {
    enter(twenty, text);
    QWidget other;
    other.show();
    other.activateWindow();
    // Waits until the box has really lost the focus; otherwise activating the first window again
    // would bring no focus event.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Setting the text again clears a selection, so one found afterwards was made by the return of
    // the focus.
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
    // Four pixels from the left edge and at half height, the click falls on the text and not on an
    // arrow.
    QTest::mouseClick(twenty, Qt::LeftButton, {}, QPoint(4, twenty->height() / 2));
}

void SpinEditTest::selectAllOnFocus_data() {
    QTest::addColumn<FocusWay>("way");
    QTest::addColumn<bool>("selected");

    // The conversion to FocusWay is written out because QtTest compares a value's type with its
    // column's type, and a bare member pointer would not match.
    QTest::newRow("Tab") << FocusWay(&SpinEditTest::tabForward) << true;
    QTest::newRow("Backtab") << FocusWay(&SpinEditTest::tabBackward) << true;
    QTest::newRow("window activation") << FocusWay(&SpinEditTest::activateTheWindow) << true;
    QTest::newRow("programmatic") << FocusWay(&SpinEditTest::focusProgrammatically) << true;
    // A click places the cursor where the user pointed, so it must not select the text.
    QTest::newRow("mouse click") << FocusWay(&SpinEditTest::clickIntoTheText) << false;
}

void SpinEditTest::selectAllOnFocus() {
    QFETCH(FocusWay, way);
    QFETCH(bool, selected);
    // Inside 0..20 and two characters long, so neither a correction nor the length limit changes
    // it on the way.
    const QString text = QStringLiteral("12");

    way(this, text);

    QTRY_VERIFY(twenty->hasFocus());
    QCOMPARE(twenty->text(), text);
    QCOMPARE(twenty->selectedText(), selected ? text : QString());
}

// A popup, such as the context menu, interrupts the edit only for a while:
// the text is neither corrected when it opens nor selected when it closes.
void SpinEditTest::popupKeepsTheEdit() {
    // Above the maximum of 20, so a correction would show as a changed text.
    enter(twenty, "99");
    QMenu menu;
    menu.addAction(QStringLiteral("Eintrag"));

    menu.popup(twenty->mapToGlobal(QPoint(0, twenty->height())));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCOMPARE(twenty->text(), QStringLiteral("99"));
    menu.close();

    // The focus is back without the selection that Tab or a window's activation brings: the user
    // goes on typing where the edit stopped.
    QVERIFY(twenty->hasFocus());
    QCOMPARE(twenty->text(), QStringLiteral("99"));
    QCOMPARE(twenty->selectedText(), QString());
}

QTEST_MAIN(SpinEditTest)
#include "SpinEditTest.moc"
