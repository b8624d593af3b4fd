#include "SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Numbers beyond int saturate, so that they still lie beyond every range.
std::optional<int> wholeNumber(const QString& text) {
    static const QRegularExpression whole(QRegularExpression::anchoredPattern("[+-]?[0-9]+"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok)
        return number;
    return text.startsWith(u'-') ? std::numeric_limits<int>::min()
                                 : std::numeric_limits<int>::max();
}

// The keys whose text QLineEdit would insert; Ctrl and Ctrl+Shift make
// shortcuts of them, which must keep working.
bool typesText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || text.front().category() == QChar::Other_Control)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    return modifiers != Qt::ControlModifier &&
           modifiers != (Qt::ControlModifier | Qt::ShiftModifier);
}

bool mayBeTyped(const QString& text) {
    if (text == QLocale().decimalPoint())
        return true;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return QStringLiteral("0123456789+-").contains(c); });
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QLineEdit(parent), upButton(addArrowButton(Qt::UpArrow, QStringLiteral("Erhöhen"), 1)),
      downButton(addArrowButton(Qt::DownArrow, QStringLiteral("Verringern"), -1)) {
    setTextMargins(0, 0, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this), 0);
}

void SpinEdit::setMinValue(int min) {
    rangeMin = min;
    rangeMax = std::max(rangeMax, min);
}

void SpinEdit::setMaxValue(int max) {
    rangeMax = max;
    rangeMin = std::min(rangeMin, max);
}

int SpinEdit::value() const {
    return wholeNumber(text()).value_or(rangeMin);
}

void SpinEdit::setValue(int value) {
    setText(QString::number(std::clamp(value, rangeMin, rangeMax)));
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        stepBy(key == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    // Accepted, so that Enter does not press the window's default button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter ||
        (typesText(event) && !mayBeTyped(event->text()))) {
        refuse();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SpinEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A click places the cursor itself. A closing popup, such as the context
    // menu, returns to an edit in progress: its Paste must not replace all.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
        selectAll();
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    // A popup, such as the context menu, takes the focus only for a while.
    if (event->reason() != Qt::PopupFocusReason)
        bringIntoRange();
    QLineEdit::focusOutEvent(event);
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The right text margin keeps the room for the buttons.
    const int width = textMargins().right();
    const int x = this->width() - width;
    const int half = height() / 2;
    upButton->setGeometry(x, 0, width, half);
    downButton->setGeometry(x, half, width, height() - half);
}

QToolButton* SpinEdit::addArrowButton(Qt::ArrowType arrow, const QString& name, int step) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setAccessibleName(name);
    button->setFocusPolicy(Qt::NoFocus);
    // Over the buttons, the text's I-beam would promise typing.
    button->setCursor(Qt::ArrowCursor);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(100);
    // pressed, not clicked: a press steps at once, and again at each repeat.
    connect(button, &QToolButton::pressed, this, [this, step] { stepBy(step); });
    return button;
}

void SpinEdit::stepBy(int step) {
    const qint64 next = qint64(wholeNumber(text()).value_or(0)) + step;
    setValue(int(std::clamp<qint64>(next, rangeMin, rangeMax)));
    selectAll();
}

// Text within the range stays as typed, such as "+3" or "07".
void SpinEdit::bringIntoRange() {
    const std::optional<int> number = wholeNumber(text());
    if (number && (*number < rangeMin || *number > rangeMax))
        setValue(*number);
}

void SpinEdit::refuse() {
    QApplication::beep();
    emit refused();
}
