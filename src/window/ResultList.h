#pragma once

#include <QListWidget>

// The list of result lines, nine digits a line, most significant first. The
// whole number can be copied as plain decimal digits, with Ctrl+C or the
// entry "Kopieren" of the context menu, and the accessible description says
// which result the list holds and how many digits it has.
//
// - The result is the lines from the row that nameResult() gave last to the
//   end: a computation nested into another lists its result first, and the
//   outer one may append its own below it. Emptying the list forgets the
//   name, and the result is then all lines.
// - With no lines, Ctrl+C copies nothing and the entry is disabled.
// - Naming a result also announces the description to a screen reader,
//   wherever the focus is: a notification that shows, with the description
//   as its text.
class ResultList : public QListWidget {
    Q_OBJECT

  public:
    explicit ResultList(QWidget* parent = nullptr);
    ~ResultList() override;

    // The lines from row `first` to the end hold the result `name`, such as
    // "AK(4, 2)".
    void nameResult(int first, const QString& name);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // The result's decimal digits, without blanks or line breaks.
    QString digits() const;
    void copy();
    void forgetResult();
    void announce();

    int resultStart = 0;
    // Stands for the notification to assistive technology; not in the
    // accessible tree.
    QObject announcement;
};
