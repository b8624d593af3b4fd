// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "SpinEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// An optional sign and decimal digits of any script, with white space around
// them. Numbers beyond int saturate, so that they still lie beyond every range.
std::optional<int> wholeNumber(const QString& text) {
    QStringView digits = QStringView(text).trimmed();
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    constexpr qint64 beyond = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 magnitude = 0;
    for (const char32_t c : digits.toUcs4()) {
        if (QChar::category(c) != QChar::Number_DecimalDigit)
            return std::nullopt;
        magnitude = std::min(magnitude * 10 + QChar::digitValue(c), beyond);
    }
    return negative ? int(-magnitude) : int(std::min(magnitude, beyond - 1));
}

// The keys whose text the line edit would insert; Ctrl and Ctrl+Shift make
// shortcuts of them, which must keep working.
bool typesText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || text.front().category() == QChar::Other_Control)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    return modifiers != Qt::ControlModifier &&
           modifiers != (Qt::ControlModifier | Qt::ShiftModifier);
}

// Whether each character of the text may be typed into a box.
bool mayBeTyped(QString text) {
    text.remove(QLocale().decimalPoint());
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return QStringLiteral("0123456789+-").contains(c); });
}

// The repeat of a held arrow button: first after 400 ms, then every 100 ms.
class RepeatStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_SpinBox_ClickAutoRepeatThreshold)
            return 400;
        if (hint == SH_SpinBox_ClickAutoRepeatRate)
            return 100;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    auto* repeat = new RepeatStyle(QStyleFactory::create(QApplication::style()->name()));
    repeat->setParent(this);
    setStyle(repeat);
    // The text is the box's value: screen readers follow it as such.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        QAccessibleValueChangeEvent event(this, value());
        QAccessible::updateAccessibility(&event);
    });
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

// Rounded as Qt rounds a double that it converts to int.
void SpinEdit::setNearestValue(double value) {
    if (std::isnan(value))
        return;
    setValue(qRound(std::clamp(value, double(rangeMin), double(rangeMax))));
}

QString SpinEdit::text() const {
    return lineEdit()->text();
}

void SpinEdit::setText(const QString& text) {
    lineEdit()->setText(text);
}

QString SpinEdit::selectedText() const {
    return lineEdit()->selectedText();
}

int SpinEdit::maxLength() const {
    return lineEdit()->maxLength();
}

void SpinEdit::setMaxLength(int length) {
    lineEdit()->setMaxLength(length);
}

// Text within the range stays as typed, such as "+3" or "07".
void SpinEdit::bringIntoRange() {
    const std::optional<int> number = wholeNumber(text());
    if (number && (*number < rangeMin || *number > rangeMax))
        setValue(*number);
}

// The text is read once: a click takes the value that the box then shows.
int SpinEdit::showValueInUse() {
    const std::optional<int> number = wholeNumber(text());
    const int inUse = std::clamp(number.value_or(rangeMin), rangeMin, rangeMax);
    if (number != inUse)
        setValue(inUse);
    return inUse;
}

void SpinEdit::stepBy(int steps) {
    const qint64 next = qint64(wholeNumber(text()).value_or(0)) + steps;
    setValue(int(std::clamp<qint64>(next, rangeMin, rangeMax)));
    selectAll();
}

// Every text is acceptable. The line edit cuts what is typed or pasted at
// maxLength UTF-16 units, which may split a pair of surrogates; the half
// that is left goes.
QValidator::State SpinEdit::validate(QString& input, int& pos) const {
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        const bool paired = i + 1 < input.size() && input[i + 1].isLowSurrogate();
        if (input[i].isHighSurrogate() && !paired) {
            input.remove(i, 1);
            if (pos > i)
                --pos;
        }
    }
    return QValidator::Acceptable;
}

// At a limit the arrows stay usable: a step there keeps the limit, and from
// beyond the range it leads back into it.
QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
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
    QAbstractSpinBox::keyPressEvent(event);
}

// Dead keys, Compose and input methods deliver their characters as input
// method events, not as keys; the base hands them straight to the line edit.
// The line edit would take Ctrl+C also with nothing selected, and copy
// nothing.
bool SpinEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
        !lineEdit()->hasSelectedText())
        return false;
    if (event->type() != QEvent::InputMethod ||
        mayBeTyped(static_cast<QInputMethodEvent*>(event)->commitString()))
        return QAbstractSpinBox::event(event);
    // What the input method showed while composing goes as well.
    QInputMethodEvent nothing;
    QAbstractSpinBox::event(&nothing);
    refuse();
    return true;
}

void SpinEdit::focusInEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusInEvent(event);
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
    QAbstractSpinBox::focusOutEvent(event);
}

void SpinEdit::refuse() {
    QApplication::beep();
    emit refused();
}
