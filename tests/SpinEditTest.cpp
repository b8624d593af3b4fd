// SpinEdit under real key and mouse events, in a window that holds two boxes
// of two characters, for 0..10 and 0..20, and a button to move the focus to.
// The user's locale is German, so ',' is the decimal separator and '.' is not.

#include "SpinEdit.h"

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
#include <memory>

namespace {

// Where the style draws the box's up (step > 0) or down arrow button.
QRect arrowButton(SpinEdit* box, int step) {
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_All;
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(
        QStyle::CC_SpinBox, &option, step > 0 ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, box);
}

} // namespace

class SpinEditTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void testTyping_data();
    void testTyping();
    void testKeys_data();
    void testKeys();
    void testPaste_data();
    void testPaste();
    void testComposedInput_data();
    void testComposedInput();
    void testArrowButtonLayout();
    void testStep_data();
    void testStep();
    void testAutoRepeat_data();
    void testAutoRepeat();
    void testFocusOut_data();
    void testFocusOut();
    void testValue_data();
    void testValue();
    void testSetValue_data();
    void testSetValue();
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
    SpinEdit* boxFor(int max) const { return max == 20 ? twenty : ten; }

    std::unique_ptr<QWidget> window;
    SpinEdit* ten = nullptr;
    SpinEdit* twenty = nullptr;
    QPushButton* elsewhere = nullptr;
};

void SpinEditTest::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void SpinEditTest::init() {
    window = std::make_unique<QWidget>();
    new QVBoxLayout(window.get());
    ten = addBox(10);
    twenty = addBox(20);
    elsewhere = new QPushButton(QStringLiteral("Anderswo"), window.get());
    window->layout()->addWidget(elsewhere);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void SpinEditTest::cleanup() {
    window.reset();
}

SpinEdit* SpinEditTest::addBox(int max) {
    auto* box = new SpinEdit(window.get());
    box->setMaxLength(2);
    box->setMinValue(0);
    box->setMaxValue(max);
    box->setValue(max / 2);
    window->layout()->addWidget(box);
    return box;
}

void SpinEditTest::enter(SpinEdit* box, const QString& text) {
    box->setFocus(Qt::OtherFocusReason);
    QVERIFY(box->hasFocus());
    box->setText(text);
}

void SpinEditTest::testTyping_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refusals");

    QTest::newRow("digits") << "12"
                            << "12" << 0;
    QTest::newRow("plus and digit") << "+7"
                                    << "+7" << 0;
    QTest::newRow("minus and digit") << "-5"
                                     << "-5" << 0;
    QTest::newRow("signs in any order") << "+-"
                                        << "+-" << 0;
    QTest::newRow("decimal comma") << "1,"
                                   << "1," << 0;
    QTest::newRow("third character does nothing") << "123"
                                                  << "12" << 0;
    QTest::newRow("letter") << "a"
                            << "" << 1;
    QTest::newRow("capital letter") << "Q"
                                    << "" << 1;
    QTest::newRow("space") << " "
                           << "" << 1;
    QTest::newRow("letters between digits") << "1xy2"
                                            << "12" << 2;
    QTest::newRow("point is no German separator") << "1."
                                                  << "1" << 1;
    QTest::newRow("other punctuation") << "#*/=_"
                                       << "" << 5;
    QTest::newRow("letter on a full box") << "12a"
                                          << "12" << 1;
}

void SpinEditTest::testTyping() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, refusals);
    enter(ten, "");
    QSignalSpy refused(ten, &SpinEdit::refused);

    QTest::keyClicks(ten, typed);

    QCOMPARE(ten->text(), expected);
    QCOMPARE(refused.count(), refusals);
}

void SpinEditTest::testKeys_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refusals");

    QTest::newRow("Return refused") << "5"
                                    << "Return"
                                    << "5" << 1;
    QTest::newRow("Enter refused") << "5"
                                   << "Enter"
                                   << "5" << 1;
    QTest::newRow("Alt with a letter refused") << "5"
                                               << "Alt+X"
                                               << "5" << 1;
    QTest::newRow("Backspace") << "12"
                               << "Backspace"
                               << "1" << 0;
    QTest::newRow("Home and Delete") << "12"
                                     << "Home, Del"
                                     << "2" << 0;
    QTest::newRow("Left and a digit") << "1"
                                      << "Left, 5"
                                      << "51" << 0;
    QTest::newRow("Home, End and a digit") << "1"
                                           << "Home, End, 2"
                                           << "12" << 0;
    QTest::newRow("select all and type over") << "12"
                                              << "Ctrl+A, 7"
                                              << "7" << 0;
    QTest::newRow("copy and paste") << "4"
                                    << "Ctrl+A, Ctrl+C, End, Ctrl+V"
                                    << "44" << 0;
    QTest::newRow("cut") << "12"
                         << "Ctrl+A, Ctrl+X"
                         << "" << 0;
    QTest::newRow("cut and paste back") << "12"
                                        << "Ctrl+A, Ctrl+X, Ctrl+V"
                                        << "12" << 0;
}

void SpinEditTest::testKeys() {
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, refusals);
    enter(ten, start);
    QSignalSpy refused(ten, &SpinEdit::refused);
    QSignalSpy returnPressed(ten->findChild<QLineEdit*>(), &QLineEdit::returnPressed);

    QTest::keySequence(ten, QKeySequence::fromString(keys, QKeySequence::PortableText));

    QCOMPARE(ten->text(), expected);
    QCOMPARE(refused.count(), refusals);
    QCOMPARE(returnPressed.count(), 0);
    QVERIFY(ten->hasFocus());
}

void SpinEditTest::testPaste_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    QTest::newRow("letters unfiltered") << ""
                                        << "ab"
                                        << "Ctrl+V"
                                        << "ab";
    QTest::newRow("cut to two characters") << ""
                                           << "abcdef"
                                           << "Ctrl+V"
                                           << "ab";
    QTest::newRow("after a digit") << "5"
                                   << "xyz"
                                   << "Ctrl+V"
                                   << "5x";
    QTest::newRow("into a full box") << "12"
                                     << "3"
                                     << "Ctrl+V"
                                     << "12";
    QTest::newRow("over the selection") << "12"
                                        << "abc"
                                        << "Ctrl+A, Ctrl+V"
                                        << "ab";
    QTest::newRow("with Shift+Insert") << ""
                                       << "a1"
                                       << "Shift+Ins"
                                       << "a1";
    QTest::newRow("cut before a surrogate pair") << ""
                                                 << "1😀"
                                                 << "Ctrl+V"
                                                 << "1";
    QTest::newRow("surrogate pair after a digit") << "5"
                                                  << "😀"
                                                  << "Ctrl+V"
                                                  << "5";
    QTest::newRow("surrogate pair fits whole") << ""
                                               << "😀1"
                                               << "Ctrl+V"
                                               << "😀";
}

void SpinEditTest::testPaste() {
    QFETCH(QString, start);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QApplication::clipboard()->setText(clipboard);
    enter(ten, start);
    QSignalSpy refused(ten, &SpinEdit::refused);

    QTest::keySequence(ten, QKeySequence::fromString(keys, QKeySequence::PortableText));

    QCOMPARE(ten->text(), expected);
    QCOMPARE(refused.count(), 0);
}

void SpinEditTest::testComposedInput_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refusals");

    QTest::newRow("dead acute and e") << "1"
                                      << "´"
                                      << "é"
                                      << "1" << 1;
    QTest::newRow("dead circumflex and a") << "1"
                                           << "^"
                                           << "â"
                                           << "1" << 1;
    QTest::newRow("Compose o c") << ""
                                 << ""
                                 << "©"
                                 << "" << 1;
    QTest::newRow("a digit among letters") << ""
                                           << ""
                                           << "5a"
                                           << "" << 1;
    QTest::newRow("full-width digit") << ""
                                      << ""
                                      << "８"
                                      << "" << 1;
    QTest::newRow("digit") << "1"
                           << ""
                           << "5"
                           << "15" << 0;
    QTest::newRow("sign and decimal comma") << ""
                                            << ""
                                            << "-,"
                                            << "-," << 0;
    QTest::newRow("digit on a full box") << "12"
                                         << ""
                                         << "3"
                                         << "12" << 0;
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
    const QRect cursor = ten->inputMethodQuery(Qt::ImCursorRectangle).toRect();

    QInputMethodEvent composing(preedit, {{QInputMethodEvent::Cursor, int(preedit.size()), 1, {}}});
    QApplication::sendEvent(ten, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(commit);
    QApplication::sendEvent(ten, &committed);

    QCOMPARE(ten->text(), expected);
    QCOMPARE(refused.count(), refusals);
    if (refusals) // the composed text that was shown has gone
        QCOMPARE(ten->inputMethodQuery(Qt::ImCursorRectangle).toRect(), cursor);
}

void SpinEditTest::testArrowButtonLayout() {
    const QRect up = arrowButton(ten, 1);
    const QRect down = arrowButton(ten, -1);
    const QRect text = ten->findChild<QLineEdit*>()->geometry();

    QVERIFY(!up.isEmpty() && !down.isEmpty());
    QVERIFY(up.bottom() < down.top() + 1);
    QCOMPARE(up.left(), down.left());
    QVERIFY(qAbs(up.height() - down.height()) <= 1);
    QVERIFY(text.right() < up.left());
    QVERIFY(ten->rect().contains(up) && ten->rect().contains(down));
    QCOMPARE(ten->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, ten),
             400);
    QCOMPARE(ten->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, ten), 100);
}

void SpinEditTest::testStep_data() {
    QTest::addColumn<bool>("byButton");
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
    for (bool byButton : {false, true})
        for (const Case& c : cases)
            QTest::addRow("%s, by %s", c.name, byButton ? "button" : "key")
                << byButton << c.min << c.max << QString(c.start) << c.step << QString(c.expected);
}

void SpinEditTest::testStep() {
    QFETCH(bool, byButton);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, start);
    QFETCH(int, step);
    QFETCH(QString, expected);
    ten->setMinValue(min);
    ten->setMaxValue(max);
    QSignalSpy refused(ten, &SpinEdit::refused);

    if (byButton) {
        // From elsewhere: a click on an arrow gives the focus to the box.
        elsewhere->setFocus();
        QVERIFY(elsewhere->hasFocus());
        ten->setText(start);
        const QPoint button = arrowButton(ten, step).center();
        QTest::mousePress(ten, Qt::LeftButton, {}, button);
        QCOMPARE(ten->text(), expected); // at once, not on release
        QTest::mouseRelease(ten, Qt::LeftButton, {}, button);
    } else {
        enter(ten, start);
        QTest::keyClick(ten, step > 0 ? Qt::Key_Up : Qt::Key_Down);
    }

    QCOMPARE(ten->text(), expected);
    QCOMPARE(ten->selectedText(), expected);
    QCOMPARE(refused.count(), 0);
    QVERIFY(ten->hasFocus());
}

void SpinEditTest::testAutoRepeat_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");

    // A press steps, and so do the repeats at about 400, 500 and 600 ms.
    QTest::newRow("rises") << "0" << 1 << 3 << 7;
    QTest::newRow("falls") << "20" << -1 << 13 << 17;
    QTest::newRow("stops at the maximum") << "18" << 1 << 20 << 20;
    QTest::newRow("stops at the minimum") << "2" << -1 << 0 << 0;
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
    QTest::qWait(650);
    QTest::mouseRelease(twenty, Qt::LeftButton, {}, button);
    const int released = twenty->value();
    QTest::qWait(300);

    QVERIFY2(released >= lowest && released <= highest, qPrintable(twenty->text()));
    QCOMPARE(twenty->value(), released);
    QCOMPARE(refused.count(), 0);
}

void SpinEditTest::testFocusOut_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("value");

    QTest::newRow("above 0..10") << 10 << "99"
                                 << "10" << 10;
    QTest::newRow("above 0..20") << 20 << "99"
                                 << "20" << 20;
    QTest::newRow("below") << 10 << "-5"
                           << "0" << 0;
    QTest::newRow("inside, with a sign") << 10 << "+3"
                                         << "+3" << 3;
    QTest::newRow("inside, with a leading zero") << 20 << "07"
                                                 << "07" << 7;
    QTest::newRow("empty") << 10 << ""
                           << "" << 0;
    QTest::newRow("lone minus") << 10 << "-"
                                << "-" << 0;
    QTest::newRow("lone plus") << 20 << "+"
                               << "+" << 0;
    QTest::newRow("decimal comma") << 10 << "1,"
                                   << "1," << 0;
    QTest::newRow("decimal point") << 10 << "1."
                                   << "1." << 0;
    QTest::newRow("pasted letters") << 10 << "ab"
                                    << "ab" << 0;
    QTest::newRow("inside, with a space") << 10 << " 5"
                                          << " 5" << 5;
    QTest::newRow("Arabic-Indic, above") << 20 << QStringLiteral("٩٩") << "20" << 20;
    QTest::newRow("full-width, below") << 10 << QStringLiteral("-１") << "0" << 0;
}

void SpinEditTest::testFocusOut() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, value);
    SpinEdit* edit = boxFor(box);
    enter(edit, text);

    QTest::keyClick(edit, Qt::Key_Tab);

    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), expected);
    QCOMPARE(edit->value(), value);
}

void SpinEditTest::testValue_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("digit") << 0 << "7" << 7;
    QTest::newRow("negative") << 0 << "-5" << -5;
    QTest::newRow("plus sign") << 0 << "+3" << 3;
    QTest::newRow("above the range, unchecked") << 0 << "99" << 99;
    QTest::newRow("leading zeros") << 0 << "007" << 7;
    QTest::newRow("beyond int, high") << 0 << "99999999999" << INT_MAX;
    QTest::newRow("beyond int, low") << 0 << "-99999999999" << INT_MIN;
    QTest::newRow("empty") << 3 << "" << 3;
    QTest::newRow("lone minus") << 3 << "-" << 3;
    QTest::newRow("lone plus") << 3 << "+" << 3;
    QTest::newRow("two signs") << 3 << "+-5" << 3;
    QTest::newRow("sign after the digit") << 3 << "5-" << 3;
    QTest::newRow("decimal comma") << 3 << "1,5" << 3;
    QTest::newRow("trailing point") << 3 << "1." << 3;
    QTest::newRow("letters") << 3 << "ab" << 3;
    QTest::newRow("leading space") << 3 << " 5" << 5;
    QTest::newRow("trailing space") << 3 << "5 " << 5;
    QTest::newRow("trailing newline") << 3 << "5\n" << 5;
    QTest::newRow("spaces around a sign") << 3 << " -5 " << -5;
    QTest::newRow("space inside") << 3 << "1 2" << 3;
    QTest::newRow("space after the sign") << 3 << "- 5" << 3;
    QTest::newRow("Arabic-Indic digit") << 3 << QString(QChar(0x0667)) << 7;
    QTest::newRow("full-width digits") << 3 << QStringLiteral("-１８") << -18;
    QTest::newRow("mixed scripts") << 3 << QStringLiteral("1٣") << 13;
    QTest::newRow("digit beyond 16 bits") << 3 << QStringLiteral("\U0001D7D5") << 7;
    QTest::newRow("superscript is no decimal digit") << 3 << QStringLiteral("²") << 3;
    QTest::newRow("Roman numeral is no decimal digit") << 3 << QStringLiteral("Ⅻ") << 3;
}

void SpinEditTest::testValue() {
    QFETCH(int, min);
    QFETCH(QString, text);
    QFETCH(int, value);
    // Reading does not depend on maxLength; long texts need room here.
    ten->setMaxLength(32767);
    ten->setMinValue(min);
    ten->setText(text);
    QCOMPARE(ten->text(), text);

    QCOMPARE(ten->value(), value);
}

void SpinEditTest::testSetValue_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("inside") << 0 << 10 << 7 << "7";
    QTest::newRow("above") << 0 << 10 << 99 << "10";
    QTest::newRow("below") << 0 << 10 << -5 << "0";
    QTest::newRow("lowest int") << 0 << 10 << INT_MIN << "0";
    QTest::newRow("inside a negative range") << -9 << -5 << -7 << "-7";
    QTest::newRow("above a negative range") << -9 << -5 << 0 << "-5";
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

void SpinEditTest::testRange_data() {
    QTest::addColumn<bool>("setMin");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");

    QTest::newRow("minimum inside") << true << 5 << 5 << 10;
    QTest::newRow("minimum above the maximum lifts it") << true << 15 << 15 << 15;
    QTest::newRow("maximum inside") << false << 5 << 0 << 5;
    QTest::newRow("maximum below the minimum lowers it") << false << -3 << -3 << -3;
}

void SpinEditTest::testRange() {
    QFETCH(bool, setMin);
    QFETCH(int, limit);
    QFETCH(int, min);
    QFETCH(int, max);
    ten->setText("7");

    if (setMin)
        ten->setMinValue(limit);
    else
        ten->setMaxValue(limit);

    QCOMPARE(ten->minValue(), min);
    QCOMPARE(ten->maxValue(), max);
    QCOMPARE(ten->text(), QStringLiteral("7"));
}

// A form's generated code may set them by name.
void SpinEditTest::testProperties() {
    QVERIFY(ten->setProperty("minValue", 2));
    QVERIFY(ten->setProperty("maxValue", 6));
    QVERIFY(ten->setProperty("value", 9));

    QCOMPARE(ten->text(), QStringLiteral("6"));
    QCOMPARE(ten->property("value").toInt(), 6);
    QCOMPARE(ten->property("minValue").toInt(), 2);
    QCOMPARE(ten->property("maxValue").toInt(), 6);
}

void SpinEditTest::testSelectAllAtStart() {
    QVERIFY(ten->hasFocus());
    QCOMPARE(ten->selectedText(), QStringLiteral("5"));
}

void SpinEditTest::testSelectAllOnFocus_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("selected");

    QTest::newRow("Tab") << "Tab" << true;
    QTest::newRow("Backtab") << "Backtab" << true;
    QTest::newRow("window activation") << "activation" << true;
    QTest::newRow("programmatic") << "other" << true;
    QTest::newRow("mouse click") << "click" << false;
}

void SpinEditTest::testSelectAllOnFocus() {
    QFETCH(QString, way);
    QFETCH(bool, selected);
    const QString text = QStringLiteral("12");

    if (way == "Tab") {
        twenty->setText(text);
        QTest::keyClick(ten, Qt::Key_Tab);
    } else if (way == "Backtab") {
        twenty->setText(text);
        elsewhere->setFocus();
        QTest::keyClick(elsewhere, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (way == "activation") {
        enter(twenty, text);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        twenty->setText(text);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    } else if (way == "other") {
        twenty->setText(text);
        twenty->setFocus(Qt::OtherFocusReason);
    } else if (way == "click") {
        twenty->setText(text);
        QTest::mouseClick(twenty, Qt::LeftButton, {}, QPoint(4, twenty->height() / 2));
    }

    QTRY_VERIFY(twenty->hasFocus());
    QCOMPARE(twenty->text(), text);
    QCOMPARE(twenty->selectedText(), selected ? text : QString());
}

// A popup, such as the context menu, interrupts the edit only for a while:
// the text is neither corrected when it opens nor selected when it closes.
void SpinEditTest::testPopupKeepsTheEdit() {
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

QTEST_MAIN(SpinEditTest)
#include "SpinEditTest.moc"
