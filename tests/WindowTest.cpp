// The window as the user meets it, under Qt's offscreen platform: real key
// and mouse events on the real widgets, dialogs answered as they open, and
// the program's end recorded instead of carried out.

#include "Ackermann.h"
#include "SpinEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct Dialog {
    QString title, text;
    QMessageBox::Icon icon;
    QStringList buttons;
};

// Answers each modal message box as it opens with the next of the given
// actions, and records what the box showed.
class DialogAnswerer : public QObject {
  public:
    using Action = std::function<void(QMessageBox*)>;

    explicit DialogAnswerer(std::vector<Action> actions) : actions(std::move(actions)) {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, &DialogAnswerer::answer);
        timer.start();
    }

    static Action press(const QString& button) {
        return [button](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button)
                    QTest::mouseClick(b, Qt::LeftButton);
        };
    }
    static Action key(Qt::Key key) {
        return [key](QMessageBox* box) { QTest::keyClick(box, key); };
    }
    static Action closeBox() {
        return [](QMessageBox* box) { box->close(); };
    }

    std::vector<Dialog> shown;

  private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Boxes may follow each other at the same address: each is marked.
        if (!box || box->property("answered").toBool() || !box->isVisible())
            return;
        box->setProperty("answered", true);
        QStringList buttons;
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        shown.push_back({box->windowTitle(), box->text(), box->icon(), buttons});
        if (shown.size() <= actions.size())
            actions[shown.size() - 1](box);
    }

    std::vector<Action> actions;
    QTimer timer;
};

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TAcker> window;
    int halts = 0;

    SpinEdit* box(const char* name) { return window->findChild<SpinEdit*>(name); }
    QPushButton* rechne() { return window->findChild<QPushButton*>("Rechne"); }
    QString tiefe() { return window->findChild<QLabel*>("Tiefe")->text(); }
    Evaluator& evaluator() { return window->rechner; }

    QStringList lines() {
        QStringList result;
        const auto* list = window->findChild<QListWidget*>("Ausgabe");
        for (int i = 0; i < list->count(); ++i)
            result << list->item(i)->text();
        return result;
    }

    void enter(const char* name, const QString& text) {
        SpinEdit* edit = box(name);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    void compute(const QString& x, const QString& y) {
        enter("EingabeX", x);
        enter("EingabeY", y);
        QTest::mouseClick(rechne(), Qt::LeftButton);
    }

  private slots:
    void init() {
        window = std::make_unique<TAcker>();
        halts = 0;
        window->Halt = [this] { ++halts; };
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() {
        window->Halt = [] {};
        window.reset();
        QVERIFY(!QApplication::overrideCursor());
    }

    void startState() {
        QCOMPARE(window->windowTitle(), QString("Ackermannfunktion"));
        QCOMPARE(window->size(), QSize(499, 199));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!window->windowIcon().isNull());
        QCOMPARE(box("EingabeX")->text(), QString("1"));
        QCOMPARE(box("EingabeY")->text(), QString("1"));
        QVERIFY(lines().isEmpty());
        QCOMPARE(tiefe(), QString());
        QCOMPARE(QApplication::focusWidget(), box("EingabeX"));
        QCOMPARE(box("EingabeX")->selectedText(), QString("1"));
        QVERIFY(!rechne()->isDefault());
        // The ten-character lines stand in one column.
        const QFontInfo listFont(window->findChild<QListWidget*>("Ausgabe")->font());
        QVERIFY(listFont.fixedPitch());
        QVERIFY(listFont.bold());
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("EingabeX") << "EingabeX" << QRect(41, 39, 40, 22);
        QTest::newRow("Rechne") << "Rechne" << QRect(226, 38, 66, 27);
        QTest::newRow("Ausgabe") << "Ausgabe" << QRect(336, 40, 145, 137);
        QTest::newRow("EingabeY") << "EingabeY" << QRect(137, 39, 40, 22);
        QTest::newRow("FiboBild") << "FiboBild" << QRect(16, 104, 300, 75);
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto* control = window->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
    }

    void labelsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("LabelX") << "LabelX" << QPoint(54, 13) << "x";
        QTest::newRow("LabelY") << "LabelY" << QPoint(150, 13) << "y";
        QTest::newRow("LabelFn") << "LabelFn" << QPoint(377, 13) << "AK(X,Y)";
        QTest::newRow("LabelTiefe") << "LabelTiefe" << QPoint(25, 79) << "Rekursionstiefe";
    }
    void labelsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        QFETCH(QString, text);
        auto* label = window->findChild<QLabel*>(name);
        QCOMPARE(label->pos(), position);
        QCOMPARE(label->text(), text);
        QVERIFY(label->width() >= label->sizeHint().width());
    }

    void tabOrder() {
        const char* order[] = {"Rechne", "Ausgabe", "EingabeY", "EingabeX"};
        for (const char* name : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
        }
    }

    void computations_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("xAfter");
        QTest::addColumn<QString>("yAfter");
        QTest::newRow("AK(1, 1)") << "1"
                                  << "1" << QStringList{"         3"} << "1"
                                  << "1"
                                  << "1";
        QTest::newRow("AK(4, 1)") << "4"
                                  << "1" << QStringList{"     65533"} << "4"
                                  << "4"
                                  << "1";
        QTest::newRow("y 99 becomes 20") << "1"
                                         << "99" << QStringList{"        22"} << "1"
                                         << "1"
                                         << "20";
        QTest::newRow("empty y reads as 0") << "1"
                                            << "" << QStringList{"         2"} << "2"
                                            << "1"
                                            << "";
        QTest::newRow("x 99 becomes 10") << "99"
                                         << "0" << QStringList{} << "10000"
                                         << "10"
                                         << "0";
    }
    void computations() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QStringList, expected);
        QFETCH(QString, count);
        QFETCH(QString, xAfter);
        QFETCH(QString, yAfter);
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        compute(x, y);
        QCOMPARE(lines(), expected);
        QCOMPARE(tiefe(), count);
        QCOMPARE(box("EingabeX")->text(), xAfter);
        QCOMPARE(box("EingabeY")->text(), yAfter);
    }

    void fourAndTwo() {
        compute("4", "2");
        const QStringList result = lines();
        QCOMPARE(result.size(), 2193);
        QCOMPARE(result.first(), QString("         2"));
        QCOMPARE(result.last(), QString(" 719156733"));
        QCOMPARE(tiefe(), QString("6"));
    }

    void secondComputationEmptiesTheList() {
        compute("1", "1");
        compute("2", "20");
        QCOMPARE(lines(), QStringList{"        43"});
    }

    void keysOnTheButtonAndInTheBoxes_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("count");
        QTest::newRow("Enter in the x box") << "EingabeX" << int(Qt::Key_Return) << "";
        QTest::newRow("Enter in the y box") << "EingabeY" << int(Qt::Key_Enter) << "";
        QTest::newRow("Space on the button") << "Rechne" << int(Qt::Key_Space) << "1";
        QTest::newRow("Enter on the button") << "Rechne" << int(Qt::Key_Return) << "1";
    }
    void keysOnTheButtonAndInTheBoxes() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, count);
        auto* target = window->findChild<QWidget*>(focus);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(tiefe(), count);
    }

    void closeQuery_data() {
        QTest::addColumn<DialogAnswerer::Action>("answer");
        QTest::addColumn<DialogAnswerer::Action>("closeWarning");
        QTest::addColumn<int>("halts");
        using A = DialogAnswerer;
        QTest::newRow("Nein") << A::press("&Nein") << A::Action() << 0;
        QTest::newRow("Escape") << A::key(Qt::Key_Escape) << A::Action() << 0;
        QTest::newRow("close box") << A::closeBox() << A::Action() << 0;
        QTest::newRow("Ja, then OK") << A::press("&Ja") << A::press("OK") << 1;
        QTest::newRow("Enter, then Escape")
            << A::key(Qt::Key_Return) << A::key(Qt::Key_Escape) << 1;
        QTest::newRow("Ja, then close box") << A::press("&Ja") << A::closeBox() << 1;
    }
    void closeQuery() {
        QFETCH(DialogAnswerer::Action, answer);
        QFETCH(DialogAnswerer::Action, closeWarning);
        QFETCH(int, halts);
        DialogAnswerer answerer({answer, closeWarning});
        const bool closed = window->close();
        QCOMPARE(this->halts, halts);
        QCOMPARE(closed, halts > 0);
        QCOMPARE(answerer.shown.size(), std::size_t(1 + halts));
        const Dialog& question = answerer.shown[0];
        QCOMPARE(question.title, QString("Bestätigung"));
        QCOMPARE(question.text, QString("Die Berechnung abgebrechen?"));
        QCOMPARE(question.icon, QMessageBox::Question);
        QCOMPARE(question.buttons, (QStringList{"&Ja", "&Nein"}));
        if (halts == 0)
            return;
        const Dialog& warning = answerer.shown[1];
        QCOMPARE(warning.title, QString("Warnung"));
        QCOMPARE(warning.text, QString("Die Ackermannfunktion wird abgebrochen!"));
        QCOMPARE(warning.icon, QMessageBox::Warning);
        QCOMPARE(warning.buttons, QStringList{"OK"});
    }

    void errorIsReportedAndTheWindowWorksOn() {
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        compute("5", "1");
        QCOMPARE(answerer.shown.size(), std::size_t(1));
        QCOMPARE(answerer.shown[0].title, applicationTitle());
        QCOMPARE(answerer.shown[0].text, QString("Stack-Überlauf."));
        QCOMPARE(answerer.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(answerer.shown[0].buttons, QStringList{"OK"});
        QVERIFY(lines().isEmpty());
        QCOMPARE(tiefe(), QString("10000"));
        QVERIFY(!QApplication::overrideCursor());

        compute("4", "1");
        QCOMPARE(lines(), QStringList{"     65533"});
        QCOMPARE(tiefe(), QString("4"));
    }

    void closeRequestAtAProgressStep() {
        bool arrowInTheDialog = false;
        DialogAnswerer answerer({[&](QMessageBox* box) {
                                     arrowInTheDialog = !QApplication::overrideCursor();
                                     DialogAnswerer::press("&Nein")(box);
                                 },
                                 DialogAnswerer::press("OK")});
        Qt::CursorShape afterTheDialog = Qt::ArrowCursor;
        QTimer::singleShot(0, window.get(), [&] {
            window->close();
            afterTheDialog = QApplication::overrideCursor()->shape();
        });
        compute("6", "0");
        QVERIFY(arrowInTheDialog);
        QCOMPARE(afterTheDialog, Qt::WaitCursor);
        QCOMPARE(answerer.shown.size(), std::size_t(2));
        QCOMPARE(answerer.shown[0].text, QString("Die Berechnung abgebrechen?"));
        QCOMPARE(answerer.shown[1].text, QString("Stack-Überlauf."));
        QVERIFY(window->isVisible());
    }

    // Within the boxes' ranges every computation that reaches a progress step
    // fails. To see an interrupted computation finish, its count is moved on
    // to just below the step once the click has set it to 0, when the list is
    // emptied.
    void clickAtAProgressStepRunsANestedComputation() {
        auto* list = window->findChild<QListWidget*>("Ausgabe");
        QMetaObject::Connection preset;
        preset = connect(list->model(), &QAbstractItemModel::modelReset, this, [&] {
            disconnect(preset);
            evaluator().Zaehler = 9997;
        });
        Qt::CursorShape duringOuter = Qt::ArrowCursor;
        bool normalAfterNested = false;
        QTimer::singleShot(0, window.get(), [&] {
            duringOuter = QApplication::overrideCursor()->shape();
            box("EingabeX")->setText("1");
            box("EingabeY")->setText("1");
            QTest::mouseClick(rechne(), Qt::LeftButton);
            normalAfterNested = !QApplication::overrideCursor();
        });
        compute("4", "1");
        QCOMPARE(duringOuter, Qt::WaitCursor);
        QVERIFY(normalAfterNested);
        QCOMPARE(lines(), (QStringList{"         3", "     65533"}));
        // The nested computation's call, then the interrupted one's last.
        QCOMPARE(tiefe(), QString("2"));
    }
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
