// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QListWidget>

#include <memory>

struct Result;

// The list of result lines, nine digits a line, most significant first. The
// whole number can be copied as plain decimal digits, with copy() (the
// window's Ctrl+C, wherever its focus is) or the entry "Kopieren" of the
// context menu, or saved as those digits and a line
// break with the entry "Speichern unter…". The menu opens with a right
// click, the Menu key or Shift+F10. The accessible description and the
// tooltip say which result the list holds and how many digits it has, and
// for a long one its size in scientific form: "AK(4, 2): 19729 Stellen,
// etwa 2,0035 · 10^19728".
//
// - The result is the one that showResult() appended last, below the lines
//   already there: a computation nested into another lists its result first,
//   and the outer one may append its own below it. The list keeps the
//   result's digits as the computation made them. Emptying the list forgets
//   the result.
// - With no lines, both entries are disabled.
// - To assistive technology the list is a table of one column, a cell for
//   each line (AccessibleLines.h).
// - Naming a result also announces it to a screen reader, wherever the
//   focus is: a notification that shows, new for each result. A short
//   result is announced with its value, "AK(4, 1) = 65533", a long one with
//   its number of digits, "AK(4, 2): 19729 Stellen".
class ResultList : public QListWidget {
    Q_OBJECT

  public:
    explicit ResultList(QWidget* parent = nullptr);
    ~ResultList() override;

    // Appends the lines of the result `name`, such as "AK(4, 2)", and keeps
    // it as the list's result.
    void showResult(const Result& result, const QString& name);

    // Copies the result's digits; with no lines, nothing.
    void copy();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    void saveAs();
    void describe(const QString& description);
    void forgetResult();
    void announce(const QString& words);

    // The most digits that a result is announced with: one line of the
    // list, a number below a milliard, which a speech synthesizer speaks as
    // one number. A longer one would be read out digit by digit or in
    // groups, for minutes, and would be no news in one phrase.
    static constexpr int spokenDigits = 9;

    QString resultName;
    // The result's decimal digits, without blanks or line breaks.
    QString digits;
    // Stands for the last notification to assistive technology; not in the
    // accessible tree.
    std::unique_ptr<QObject> announcement;
};
