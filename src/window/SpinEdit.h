// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractSpinBox>

// A spin box for small whole numbers, with the style's two arrow buttons. To
// assistive technology it is a spin button with a value, a minimum and a
// maximum, which increase and decrease actions step through.
//
// - minValue <= maxValue always holds: setting one past the other moves the
//   other along. The range is 0..99 until set; changing it leaves the text.
// - value() reads the text as a whole number without checking the range: an
//   optional '+' or '-' and decimal digits of any script, with white space
//   around them. Any other text reads as minValue. setValue() shows its value
//   brought within the range.
// - Over the accessible value interface any double may arrive: it shows the
//   nearest whole number of the range, and NaN changes nothing.
// - Typing admits digits, '+', '-' and the locale's decimal separator. Every
//   other character key, and Enter/Return, is refused with a beep and
//   refused(), and changes nothing; so is composed input (dead keys, an input
//   method) that holds any other character. Pasted text is not filtered;
//   maxLength holds for typing and pasting alike, and cuts only between
//   whole characters.
// - Up/Down and the arrow buttons show the value plus or minus 1 within the
//   range, counting from 0 when the text is no whole number, stop at the
//   limits and select the text. A held button repeats after 400 ms, then
//   every 100 ms.
// - Losing the focus brings the text into the range (bringIntoRange()); text
//   that is no whole number stays as typed. Where the value is taken, the
//   box can show it (showValueInUse()).
// - Gaining the focus other than by a click or a closing popup selects the
//   whole text.
// - Ctrl+C copies the selected text; with nothing selected the box leaves
//   the key to the window's shortcut.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    // Qt's accessible spin box reads and sets the value by this name, and
    // hands on the double that a screen reader sends. An int property would
    // have it converted first, and a value beyond int would miss its limit.
    Q_PROPERTY(double value READ value WRITE setNearestValue)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    // The names under which Qt's accessible spin box reads the range and the
    // step of its increase and decrease actions.
    Q_PROPERTY(int minimum READ minValue)
    Q_PROPERTY(int maximum READ maxValue)
    Q_PROPERTY(int stepSize READ stepSize)

  public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int minValue() const { return rangeMin; }
    int maxValue() const { return rangeMax; }
    void setMinValue(int min);
    void setMaxValue(int max);

    int value() const;
    void setValue(int value);
    void setNearestValue(double value);

    // The text as it stands, where text() of the base shows line breaks
    // as spaces.
    QString text() const;
    void setText(const QString& text);
    QString selectedText() const;
    int maxLength() const;
    void setMaxLength(int length);

    // Replaces a whole number outside the range by the nearer limit; any
    // other text stays as it is.
    void bringIntoRange();
    // Shows the value that a computation takes, where the text does not
    // show it as a number in the range, and returns it: the nearer limit
    // for a number outside it, minValue for text that is no whole number. A
    // number in the range stays as typed.
    int showValueInUse();

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

  signals:
    // A key or a composed text was refused, with a beep.
    void refused();

  protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    static int stepSize() { return 1; }
    void refuse();

    int rangeMin = 0;
    int rangeMax = 99;
};
