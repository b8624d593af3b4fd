#pragma once

#include <QLineEdit>

class QToolButton;

// A spin box for small whole numbers: a line edit with two arrow buttons at
// its right edge, the up one above the down one, each half its height.
//
// - minValue <= maxValue always holds: setting one past the other moves the
//   other along. The range is 0..99 until set; changing it leaves the text.
// - value() reads the text as a whole number (an optional '+' or '-' and
//   decimal digits), without checking the range; any other text reads as
//   minValue. setValue() shows its value brought within the range.
// - Typing admits digits, '+', '-' and the locale's decimal separator. Every
//   other character key, and Enter/Return, is refused with a beep and
//   refused(), and changes nothing. Pasted text is not filtered; maxLength
//   holds for typing and pasting alike.
// - Up/Down and the arrow buttons show the value plus or minus 1 within the
//   range, counting from 0 when the text is no whole number, stop at the
//   limits and select the text. A held button repeats after 400 ms, then
//   every 100 ms. The buttons never take the focus.
// - Losing the focus replaces a whole number outside the range by the nearer
//   limit; any other text stays as typed.
// - Gaining the focus other than by a click or a closing popup selects the
//   whole text.
class SpinEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int value READ value WRITE setValue)

  public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int minValue() const { return rangeMin; }
    int maxValue() const { return rangeMax; }
    void setMinValue(int min);
    void setMaxValue(int max);

    int value() const;
    void setValue(int value);

  signals:
    // A key was refused, with a beep.
    void refused();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* addArrowButton(Qt::ArrowType arrow, const QString& name, int step);
    void stepBy(int step);
    void bringIntoRange();
    void refuse();

    int rangeMin = 0;
    int rangeMax = 99;
    QToolButton* upButton;
    QToolButton* downButton;
};
