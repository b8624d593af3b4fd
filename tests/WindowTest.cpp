// The window as the user meets it, under Qt's offscreen platform: real key
// and mouse events on the real widgets, dialogs answered as they open, and
// the program's end recorded instead of carried out.

#include "Application.h"
#include "Computation.h"
#include "Stacks.h"
#include "WindowFixture.h"
#include "WindowManager.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <gmpxx.h>

#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const Dialog closeQuestion{
    "Bestätigung", "Die Berechnung abgebrechen?", QMessageBox::Question, {"&Ja", "&Nein"}};
const Dialog endWarning{
    "Warnung", "Die Ackermannfunktion wird abgebrochen!", QMessageBox::Warning, {"OK"}};

// The caption is the program's name under the title rule, and this program
// is WindowTest.
Dialog errorBox(const char* text) {
    return {"Windowtest", text, QMessageBox::Critical, {"OK"}};
}

// Qt's own question of its file dialog, when the file chosen is there.
const Dialog replaceQuestion{"Speichern unter",
                             "Die Datei AK.txt existiert bereits.\nSoll sie überschrieben werden?",
                             QMessageBox::Warning,
                             {"&Ja", "&Nein"}};

// The entries of the result list's context menu.
const QStringList listMenu{"&Kopieren", u"Speichern &unter…"_s};

struct ContextMenu {
    QStringList entries, disabled; // without the shortcuts shown beside them
};

// Opens the context menu of `target` as a right click at its middle does,
// records its entries and then clicks the entry `pick`, or closes the menu
// with Escape when that is not there or disabled.
ContextMenu openContextMenu(QWidget* target, const QString& pick = {}) {
    ContextMenu seen;
    bool handled = false;
    // Some widgets show their menu and return, others wait in it.
    QTimer::singleShot(0, target, [&] {
        handled = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* picked = nullptr;
        for (QAction* action : menu->actions()) {
            const QString text = action->text().section('\t', 0, 0);
            if (action->isSeparator())
                continue;
            seen.entries << text;
            if (!action->isEnabled())
                seen.disabled << text;
            if (text == pick && action->isEnabled())
                picked = action;
        }
        if (picked)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(picked).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    const QPoint middle = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, middle, target->mapToGlobal(middle));
    QApplication::sendEvent(target, &event);
    // Without a menu, nothing is seen.
    static_cast<void>(QTest::qWaitFor([&] { return handled; }));
    return seen;
}

// What the program writes to standard error while it lives.
class StandardError {
  public:
    StandardError() {
        file.open();
        saved = dup(STDERR_FILENO);
        dup2(file.handle(), STDERR_FILENO);
    }
    ~StandardError() {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    StandardError(const StandardError&) = delete;
    StandardError& operator=(const StandardError&) = delete;

    QString text() {
        file.seek(0);
        return QString::fromUtf8(file.readAll());
    }

  private:
    QTemporaryFile file;
    int saved;
};

// An object whose event handler fails for want of memory.
class FailingHandler : public QObject {
  public:
    bool event(QEvent*) override { throw std::bad_alloc(); }
};

// A control whose drawing fails for want of memory, as QPainter::begin does
// under a tight memory limit.
class FailingPaint : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override { throw std::bad_alloc(); }
};

// Stands in for the desktop session's manager, which only Qt makes: lets
// the window ask or not, and records whether it cancels the session's end.
struct SessionManager {
    bool mayAsk = true;
    bool cancelled = false;

    bool allowsInteraction() const { return mayAsk; }
    void release() {}
    void cancel() { cancelled = true; }
};

// A way to ask the window to close, and whether it did: a close request, or
// the end of the desktop session, which goes on unless the window cancels it.
using CloseWay = bool (*)(TAcker*);

bool closeRequest(TAcker* window) {
    return window->close();
}

bool sessionEnd(TAcker* window) {
    SessionManager manager;
    window->commitData(manager);
    return !manager.cancelled;
}

// The argument that has this test program draw a FailingPaint as its only
// work, and end as the program ends on such an error.
const char* const failInAPaintEvent = "--fail-in-a-paint-event";

// Answers the next file dialog as it opens: types `path` as its file name
// and accepts it, then runs `afterwards`, before the dialog's caller goes
// on. Records the dialog's title and the name it suggested.
class FileDialogAnswerer : public QObject {
  public:
    FileDialogAnswerer(QString path, std::function<void()> afterwards)
        : path(std::move(path)), afterwards(std::move(afterwards)) {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || !titles.isEmpty())
                return;
            titles << dialog->windowTitle();
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            suggested = name ? name->text() : QString();
            QTimer::singleShot(0, dialog, [this, dialog, name] {
                if (name)
                    name->setText(this->path);
                static_cast<QDialog*>(dialog)->accept();
                this->afterwards();
            });
        });
        timer.start();
    }

    QStringList titles;
    QString suggested;

  private:
    QString path;
    std::function<void()> afterwards;
    QTimer timer;
};

// While it lives, the program may not write where only root may: the tests
// run as root, for whom the permissions of files do not count.
class Unprivileged {
  public:
    Unprivileged() {
        if (geteuid() != 0)
            return;
        QVERIFY(setegid(nobody) == 0);
        QVERIFY(seteuid(nobody) == 0);
        dropped = true;
    }
    ~Unprivileged() {
        if (!dropped)
            return;
        // The tests after this one would run unprivileged.
        if (seteuid(0) != 0 || setegid(0) != 0)
            qFatal("cannot become root again");
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

  private:
    static constexpr uid_t nobody = 65534;
    bool dropped = false;
};

// While it lives, no file may grow beyond `bytes`, as under ulimit -f.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved;
};

// How a save goes wrong, made right after the file is chosen.
enum class Obstacle { none, folderNotWritable, folderInPlace, fileSizeLimit };

// What the list says of the result `name` that it holds: its number of
// digits, and for one too long to be announced with its value, its size
// in scientific form, as GMP rounds it to five digits.
QString describedAs(const QString& name, const mpz_class& value) {
    const std::string digits = value.get_str();
    const QString size = QString("%1: %2 %3")
                             .arg(name)
                             .arg(digits.size())
                             .arg(digits.size() == 1 ? "Stelle" : "Stellen");
    if (digits.size() <= 9)
        return size;
    const mpf_class number(value, mp_bitcnt_t(digits.size() * 4 + 64));
    char text[64];
    gmp_snprintf(text, sizeof text, "%.4Fe", number.get_mpf_t());
    // As "2.0035e+19728".
    const QStringList parts = QString(text).replace('.', ',').split("e+");
    return size + QString(", etwa %1 · 10^%2").arg(parts[0]).arg(parts[1].toInt());
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(nicht lesbar)");
}

} // namespace

Q_DECLARE_METATYPE(CloseWay)
Q_DECLARE_METATYPE(Obstacle)

class WindowTest : public QObject, private WindowFixture {
    Q_OBJECT

  private:
    int halts = 0;
    int endsOnError = 0;
    int computationsCounted = 0;
    // Ends the count of computations with the test, before the list goes.
    std::unique_ptr<QObject> counting;

    static TApplication* application() { return static_cast<TApplication*>(qApp); }

    // Requests the window's close as the next computation empties the list.
    void requestCloseWhenTheListEmpties() {
        auto request = std::make_shared<QMetaObject::Connection>();
        *request = connect(list()->model(), &QAbstractItemModel::modelReset, this, [this, request] {
            disconnect(*request);
            QCoreApplication::postEvent(window.get(), new QCloseEvent);
        });
    }

    // The number of computations from now to the end of the test, counted
    // as each empties the list.
    const int& countComputations() {
        computationsCounted = 0;
        connect(list()->model(), &QAbstractItemModel::modelReset, counting.get(),
                [this] { ++computationsCounted; });
        return computationsCounted;
    }

    static int openBoxes() {
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            open += qobject_cast<QMessageBox*>(w) && w->isVisible();
        return open;
    }

    // Gives the close question the answer, and closes every other box by its
    // close box, so that a box in the wrong order fails at once.
    static DialogAnswerer::Action answerOrClose(DialogAnswerer::Action answer) {
        return [answer](QMessageBox* box) {
            if (box->text() == closeQuestion.text)
                answer(box);
            else
                box->close();
        };
    }

  private slots:
    void initTestCase() {
        translateQtIntoGerman();
        // The decimal separator that can be typed is the German comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void init() {
        halts = 0;
        endsOnError = 0;
        application()->endOnError = [this] { ++endsOnError; };
        openWindow();
        window->Halt = [this] { ++halts; };
        counting = std::make_unique<QObject>();
    }

    void cleanup() {
        counting.reset();
        window->Halt = [] {};
        closeWindow();
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY2(endsOnError == 0, "the program ended for an error that left an event handler");
    }

    // The pool's one thread runs on a stack of the size that the stack policy
    // gives it, as the system reports the running thread's stack.
    void drawingThreadRunsOnThePolicysStack() {
        keepOneDrawingThread();
        QThreadPool* pool = QThreadPool::globalInstance();
        QCOMPARE(pool->maxThreadCount(), 1);
        std::promise<std::size_t> size;
        pool->start([&size] { size.set_value(stacks::currentThread().size); });
        QCOMPARE(size.get_future().get(), stacks::drawingThreadSize);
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
        const QFontInfo listFont(list()->font());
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

    // Centred on its screen where it fits. Run also at the scale factor 3 on
    // a screen 1280 pixels wide, where the window is wider than its screen
    // and its top-left corner has to stay on it.
    void placedOnItsScreen() {
        const QRect screen = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        const QString seen = QString("window %1, %2 %3 x %4 on a screen %5 x %6")
                                 .arg(frame.x())
                                 .arg(frame.y())
                                 .arg(frame.width())
                                 .arg(frame.height())
                                 .arg(screen.width())
                                 .arg(screen.height());
        QVERIFY2(screen.contains(frame.topLeft()), qPrintable(seen));
        if (frame.width() <= screen.width())
            QVERIFY2(qAbs(frame.center().x() - screen.center().x()) <= 1, qPrintable(seen));
        else
            QVERIFY2(frame.left() == screen.left(), qPrintable(seen));
        if (frame.height() <= screen.height())
            QVERIFY2(qAbs(frame.center().y() - screen.center().y()) <= 1, qPrintable(seen));
        else
            QVERIFY2(frame.top() == screen.top(), qPrintable(seen));
    }

    void computations_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("xAfter");
        QTest::addColumn<QString>("yAfter");
        QTest::addColumn<Dialogs>("boxes");
        struct Case {
            const char* name;
            QString x, y;
            QStringList expected;
            QString count, xAfter, yAfter;
            Dialogs boxes;
        };
        const Case cases[] = {
            {"AK(1, 1)", "1", "1", {"         3"}, "1", "1", "1", {}},
            {"AK(4, 1)", "4", "1", {"     65533"}, "4", "4", "1", {}},
            {"y 99 becomes 20", "1", "99", {"        22"}, "1", "1", "20", {}},
            {"empty y shows the 0 it reads as", "1", "", {"         2"}, "2", "1", "0", {}},
            {"x 3, shows the 0 it reads as", "3,", "1", {"         2"}, "1", "0", "1", {}},
            {"x 99 becomes 10", "99", "0", {}, "10000", "10", "0", {errorBox("Stack-Überlauf.")}},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.x << c.y << c.expected << c.count << c.xAfter << c.yAfter
                                  << c.boxes;
    }
    void computations() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QStringList, expected);
        QFETCH(QString, count);
        QFETCH(QString, xAfter);
        QFETCH(QString, yAfter);
        QFETCH(Dialogs, boxes);
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        compute(x, y);
        QCOMPARE(lines(), expected);
        QCOMPARE(tiefe(), count);
        QCOMPARE(box("EingabeX")->text(), xAfter);
        QCOMPARE(box("EingabeY")->text(), yAfter);
        QCOMPARE(answerer.shown, boxes);
    }

    void pastedNumbersCompute_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("line");
        QTest::newRow("leading space") << u" 5"_s << u"         6"_s;
        QTest::newRow("trailing space") << u"7 "_s << u"         8"_s;
        QTest::newRow("full-width digit") << u"８"_s << u"         9"_s;
    }
    void pastedNumbersCompute() {
        QFETCH(QString, pasted);
        QFETCH(QString, line);
        QApplication::clipboard()->setText(pasted);
        enter("EingabeX", "0");
        SpinEdit* y = box("EingabeY");
        QTest::mouseClick(y, Qt::LeftButton);
        QTest::keySequence(y, QKeySequence::SelectAll);
        QTest::keySequence(y, QKeySequence::Paste);
        QTest::mouseClick(rechne(), Qt::LeftButton);
        QCOMPARE(lines(), QStringList{line});
        QCOMPARE(y->text(), pasted);
    }

    void spinButtonsForAssistiveTechnology_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maximum");
        QTest::newRow("x") << "EingabeX" << 10;
        QTest::newRow("y") << "EingabeY" << 20;
    }
    void spinButtonsForAssistiveTechnology() {
        QFETCH(QString, name);
        QFETCH(int, maximum);
        SpinEdit* edit = box(qPrintable(name));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QCOMPARE(accessible->role(), QAccessible::SpinBox);
        QAccessibleValueInterface* value = accessible->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 1);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), maximum);
        QCOMPARE(value->minimumStepSize().toInt(), 1);

        value->setCurrentValue(7.0);
        QCOMPARE(edit->text(), QString("7"));
        value->setCurrentValue(99.0);
        QCOMPARE(edit->text(), QString::number(maximum));
        QCOMPARE(accessible->textInterface()->text(0, 2), QString::number(maximum));
    }

    // Assistive technology and scripts change a box's text and press the
    // button without moving the focus, so that no box is left before the
    // click.
    void boxesSetWithoutTheFocusAreCorrectedAtTheClick_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("xAfter");
        QTest::addColumn<QString>("yAfter");
        struct Case {
            const char* name;
            QString x, y, line, xAfter, yAfter;
        };
        const Case cases[] = {
            {"y below the range", "0", "-1", "         1", "0", "0"},
            {"y above the range", "2", "99", "        43", "2", "20"},
            {"x below the range", "-3", "2", "         3", "0", "2"},
            {"no number shows the 0 it reads as", "0", "ab", "         1", "0", "0"},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.x << c.y << c.line << c.xAfter << c.yAfter;
    }
    void boxesSetWithoutTheFocusAreCorrectedAtTheClick() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, line);
        QFETCH(QString, xAfter);
        QFETCH(QString, yAfter);
        QVERIFY(box("EingabeX")->hasFocus());
        for (auto [name, text] : {std::pair{"EingabeX", x}, std::pair{"EingabeY", y}}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box(name));
            accessible->editableTextInterface()->replaceText(0, 1, text);
        }
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(rechne());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The action animates a click: the button looks pressed for a moment.
        QTRY_COMPARE(lines(), QStringList{line});
        QCOMPARE(box("EingabeX")->text(), xAfter);
        QCOMPARE(box("EingabeY")->text(), yAfter);
        QVERIFY(box("EingabeX")->hasFocus());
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

    // Every close request asks, and so does the end of the desktop session,
    // which Nein cancels.
    void closeQuery_data() {
        QTest::addColumn<CloseWay>("way");
        QTest::addColumn<DialogAnswerer::Action>("answer");
        QTest::addColumn<DialogAnswerer::Action>("closeWarning");
        QTest::addColumn<int>("halts");
        QTest::addColumn<Dialogs>("boxes");
        using A = DialogAnswerer;
        const A::Action ja = A::press("&Ja"), nein = A::press("&Nein"), ok = A::press("OK");
        const A::Action enter = A::key(Qt::Key_Return), escape = A::key(Qt::Key_Escape);
        const A::Action closeBox = A::closeBox(), none;
        const Dialogs asked{closeQuestion}, ended{closeQuestion, endWarning};
        struct Case {
            const char* name;
            A::Action answer, closeWarning;
            int halts;
            Dialogs boxes;
        };
        const Case cases[] = {
            {"Nein", nein, none, 0, asked},
            {"Escape", escape, none, 0, asked},
            {"close box", closeBox, none, 0, asked},
            {"Ja, then OK", ja, ok, 1, ended},
            {"Enter, then Escape", enter, escape, 1, ended},
            {"Ja, then close box", ja, closeBox, 1, ended},
        };
        const std::pair<const char*, CloseWay> ways[] = {{"close request", &closeRequest},
                                                         {"session end", &sessionEnd}};
        for (const auto& [wayName, way] : ways)
            for (const Case& c : cases)
                QTest::addRow("%s, %s", wayName, c.name)
                    << way << c.answer << c.closeWarning << c.halts << c.boxes;
    }
    void closeQuery() {
        QFETCH(CloseWay, way);
        QFETCH(DialogAnswerer::Action, answer);
        QFETCH(DialogAnswerer::Action, closeWarning);
        QFETCH(int, halts);
        QFETCH(Dialogs, boxes);
        DialogAnswerer answerer({answer, closeWarning});
        const bool closed = way(window.get());
        QCOMPARE(this->halts, halts);
        QCOMPARE(closed, halts > 0);
        QCOMPARE(answerer.shown, boxes);
    }

    // Where the session manager does not let the program ask, the session
    // ends without the question.
    void sessionEndWithoutInteraction() {
        SessionManager manager;
        manager.mayAsk = false;
        window->commitData(manager);
        QVERIFY(!manager.cancelled);
        QCOMPARE(unexpectedDialogs->shown, Dialogs{});
        QCOMPARE(halts, 0);
    }

    void errorIsReportedAndTheWindowWorksOn() {
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        compute("5", "1");
        QCOMPARE(answerer.shown, Dialogs{errorBox("Stack-Überlauf.")});
        QVERIFY(lines().isEmpty());
        QCOMPARE(tiefe(), QString("10000"));
        QVERIFY(!QApplication::overrideCursor());

        compute("4", "1");
        QCOMPARE(lines(), QStringList{"     65533"});
        QCOMPARE(tiefe(), QString("4"));
    }

    // The report never fails: an error that the box cannot show for want of
    // memory, or one that comes while the box is open, goes to standard
    // error. The window works on, and the box shows the next error.
    void reportNeverFails_data() {
        QTest::addColumn<std::function<void()>>("beforeTheBox");
        QTest::addColumn<DialogAnswerer::Action>("firstAnswer");
        QTest::addColumn<QString>("written");
        QTest::addColumn<Dialogs>("boxes");
        const std::function<void()> noMemory = [] { throw std::bad_alloc(); }, shows = [] {};
        const DialogAnswerer::Action ok = DialogAnswerer::press("OK");
        // A click that comes while the box is open, as a screen reader's
        // press of the button does, runs a computation that fails.
        const DialogAnswerer::Action clickWhileOpen = [this, ok](QMessageBox* box) {
            this->box("EingabeX")->setText("4");
            this->box("EingabeY")->setText("3");
            rechne()->click();
            ok(box);
        };
        const Dialogs once{errorBox("Stack-Überlauf.")}, twice{once[0], once[0]};
        struct Case {
            const char* name;
            std::function<void()> beforeTheBox;
            DialogAnswerer::Action firstAnswer;
            QString written;
            Dialogs boxes;
        };
        const Case cases[] = {
            {"the box cannot show", noMemory, ok, "Stack-Überlauf.\n", once},
            {"while the box is open", shows, clickWhileOpen, "Zu wenig Arbeitsspeicher.\n", twice},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.beforeTheBox << c.firstAnswer << c.written << c.boxes;
    }
    void reportNeverFails() {
        QFETCH(std::function<void()>, beforeTheBox);
        QFETCH(DialogAnswerer::Action, firstAnswer);
        QFETCH(QString, written);
        QFETCH(Dialogs, boxes);
        window->beforeErrorBox = beforeTheBox;
        DialogAnswerer answerer({firstAnswer, DialogAnswerer::press("OK")});
        {
            StandardError standardError;
            compute("5", "1");
            QCOMPARE(standardError.text(), written);
        }
        QVERIFY(!QApplication::overrideCursor());

        window->beforeErrorBox = [] {};
        compute("5", "1");
        QCOMPARE(answerer.shown, boxes);
        compute("4", "1");
        QCOMPARE(lines(), QStringList{"     65533"});
    }

    // Qt's widgets are built without exception support, so an error that
    // unwinds through them leaves their state unknown: the program writes
    // the error to standard error and ends at once, and shows no box, least
    // of all inside a paint event.
    void errorThroughQtsFramesEndsTheProgram_data() {
        QTest::addColumn<std::function<void(QWidget*)>>("fail");
        const std::function<void(QWidget*)> inAPaintEvent = [](QWidget* window) {
            FailingPaint control(window);
            control.show();
            control.repaint();
        };
        const std::function<void(QWidget*)> inAnyHandler = [](QWidget*) {
            FailingHandler handler;
            QEvent event(QEvent::User);
            QVERIFY(!QCoreApplication::sendEvent(&handler, &event));
        };
        QTest::newRow("in a paint event") << inAPaintEvent;
        QTest::newRow("in any handler") << inAnyHandler;
    }
    void errorThroughQtsFramesEndsTheProgram() {
        QFETCH(std::function<void(QWidget*)>, fail);
        {
            StandardError standardError;
            fail(window.get());
            QCOMPARE(standardError.text(), QString("Zu wenig Arbeitsspeicher.\n"));
        }
        QCOMPARE(std::exchange(endsOnError, 0), 1);
        QCOMPARE(unexpectedDialogs->shown, Dialogs{});
    }

    // The end itself, in a process of its own: exit code 1, and the text as
    // the last line on standard error.
    void errorThroughQtsFramesEndsTheProcess() {
        // qemu-user refuses the clone by which QProcess starts a process
        // (with CLONE_PIDFD); ctest runs that process itself there.
        if (qEnvironmentVariableIsSet("ACKERMANN_EMULATED"))
            QSKIP("under qemu-user QProcess cannot start a process: see "
                  "WindowTest.ErrorThroughQtsFramesEndsTheProcess");
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {failInAPaintEvent});
        QVERIFY2(process.waitForFinished(10000), qPrintable(process.errorString()));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString written = QString::fromUtf8(process.readAllStandardError());
        // Qt may or may not have written warnings before it, depending on the
        // environment: the text is the last line, or the only one.
        QVERIFY2(("\n" + written).endsWith("\nZu wenig Arbeitsspeicher.\n"), qPrintable(written));
    }

    // AK(4, 3) fails after eight calls, without a progress step: a close
    // request made meanwhile waits in the queue until the computation ends.
    void closeRequestDuringAComputationIsAskedAfterItsErrorBox_data() {
        QTest::addColumn<DialogAnswerer::Action>("answer");
        QTest::addColumn<int>("halts");
        QTest::addColumn<Dialogs>("boxes");
        const Dialog noMemory = errorBox("Zu wenig Arbeitsspeicher.");
        const DialogAnswerer::Action ja = DialogAnswerer::press("&Ja");
        const DialogAnswerer::Action nein = DialogAnswerer::press("&Nein");
        QTest::newRow("Nein") << nein << 0 << Dialogs{noMemory, closeQuestion};
        QTest::newRow("Ja") << ja << 1 << Dialogs{noMemory, closeQuestion, endWarning};
    }
    void closeRequestDuringAComputationIsAskedAfterItsErrorBox() {
        QFETCH(DialogAnswerer::Action, answer);
        QFETCH(int, halts);
        QFETCH(Dialogs, boxes);
        requestCloseWhenTheListEmpties();
        int boxesOpenAtTheQuestion = -1;
        const DialogAnswerer::Action any = [&](QMessageBox* box) {
            if (box->text() == closeQuestion.text)
                boxesOpenAtTheQuestion = openBoxes();
            answerOrClose(answer)(box);
        };
        DialogAnswerer answerer({any, any, any});
        compute("4", "3");
        QCOMPARE(answerer.shown, boxes);
        QCOMPARE(boxesOpenAtTheQuestion, 1);
        QCOMPARE(this->halts, halts);
    }

    // A click while the error box is open, as a screen reader's press of the
    // button makes, runs a computation whose error goes to standard error. A
    // close request before it or after it still waits for the box.
    void closeRequestAndAClickDuringTheErrorBoxWaitForTheBox_data() {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("click, then close") << false;
        QTest::newRow("close, then click") << true;
    }
    void closeRequestAndAClickDuringTheErrorBoxWaitForTheBox() {
        QFETCH(bool, closeFirst);
        const DialogAnswerer::Action failAndClose = [this, closeFirst](QMessageBox* box) {
            this->box("EingabeX")->setText("4");
            this->box("EingabeY")->setText("3");
            if (closeFirst)
                window->close();
            rechne()->click();
            if (!closeFirst)
                window->close();
            box->close();
        };
        int boxesOpenAtTheQuestion = -1;
        const DialogAnswerer::Action nein = [&](QMessageBox* box) {
            boxesOpenAtTheQuestion = openBoxes();
            answerOrClose(DialogAnswerer::press("&Nein"))(box);
        };
        DialogAnswerer answerer({failAndClose, nein});
        {
            StandardError standardError;
            compute("5", "1");
            QCOMPARE(standardError.text(), QString("Zu wenig Arbeitsspeicher.\n"));
        }
        QCOMPARE(answerer.shown, (Dialogs{errorBox("Stack-Überlauf."), closeQuestion}));
        QCOMPARE(boxesOpenAtTheQuestion, 1);
        QVERIFY(window->isVisible());
    }

    // Ctrl+Q typed into the error box, where a key typed just after the
    // click goes once the box has the focus, is asked after the box.
    void ctrlQInTheErrorBoxIsAskedAfterIt() {
        const DialogAnswerer::Action ctrlQ = [](QMessageBox* box) {
            QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
            DialogAnswerer::press("OK")(box);
        };
        int boxesOpenAtTheQuestion = -1;
        const DialogAnswerer::Action nein = [&](QMessageBox* box) {
            boxesOpenAtTheQuestion = openBoxes();
            answerOrClose(DialogAnswerer::press("&Nein"))(box);
        };
        DialogAnswerer answerer({ctrlQ, nein});
        compute("4", "3");
        QCOMPARE(answerer.shown, (Dialogs{errorBox("Zu wenig Arbeitsspeicher."), closeQuestion}));
        QCOMPARE(boxesOpenAtTheQuestion, 1);
        QVERIFY(window->isVisible());
    }

    // The request is asked once: later errors come without the question.
    void aPostponedCloseIsAskedOnce() {
        requestCloseWhenTheListEmpties();
        const DialogAnswerer::Action any = answerOrClose(DialogAnswerer::press("&Nein"));
        DialogAnswerer answerer({any, any, any, any, any});
        compute("4", "3");
        compute("4", "3");
        compute("5", "1");
        QCOMPARE(answerer.shown,
                 (Dialogs{errorBox("Zu wenig Arbeitsspeicher."), closeQuestion,
                          errorBox("Zu wenig Arbeitsspeicher."), errorBox("Stack-Überlauf.")}));
        QVERIFY(window->isVisible());
    }

    // A request answered Nein is done with: the next error box does not
    // bring its question back. Run also on an X desktop, where the window
    // sees the window manager's request before Qt's close event.
    void aCloseAnsweredNeinIsNotAskedAgain_data() {
        QTest::addColumn<bool>("byTheWindowManager");
        QTest::newRow("close event") << false;
        QTest::newRow("window manager") << true;
    }
    void aCloseAnsweredNeinIsNotAskedAgain() {
        QFETCH(bool, byTheWindowManager);
        DialogAnswerer answerer({DialogAnswerer::press("&Nein"), DialogAnswerer::press("OK")});
        if (!byTheWindowManager)
            window->close();
        else if (!requestCloseAsTheWindowManager(window.get()))
            QSKIP("no window manager's close request under this platform");
        // The window manager's request comes through the X server.
        QTRY_COMPARE_WITH_TIMEOUT(answerer.shown, Dialogs{closeQuestion}, 10000);
        compute("5", "1");
        QCOMPARE(answerer.shown, (Dialogs{closeQuestion, errorBox("Stack-Überlauf.")}));
        QVERIFY(window->isVisible());
    }

    // A held key repeats its presses. Qt marks each repeat, with a release
    // before it, where it can tell: on Wayland, and on X when the repeated
    // press has come in as it handles the release. X with detectable
    // autorepeat sends the repeated presses alone, without releases.
    void heldKeyPressesRechneOnce_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<bool>("marked");
        QTest::newRow("Return held, repeats marked") << int(Qt::Key_Return) << 1 << 5 << true;
        QTest::newRow("Enter held, repeats marked") << int(Qt::Key_Enter) << 1 << 5 << true;
        QTest::newRow("Space held, repeats marked") << int(Qt::Key_Space) << 1 << 5 << true;
        QTest::newRow("Return held, presses alone") << int(Qt::Key_Return) << 1 << 5 << false;
        QTest::newRow("Enter held, presses alone") << int(Qt::Key_Enter) << 1 << 5 << false;
        QTest::newRow("Space held, presses alone") << int(Qt::Key_Space) << 1 << 5 << false;
        QTest::newRow("Return pressed twice") << int(Qt::Key_Return) << 2 << 0 << false;
        QTest::newRow("Space pressed twice") << int(Qt::Key_Space) << 2 << 0 << false;
    }
    void heldKeyPressesRechneOnce() {
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(int, repeats);
        QFETCH(bool, marked);
        const int& computations = countComputations();
        rechne()->setFocus(Qt::TabFocusReason);
        for (int press = 0; press < presses; ++press) {
            QTest::simulateEvent(rechne(), true, key, Qt::NoModifier, QString(), false);
            for (int repeat = 0; repeat < repeats; ++repeat) {
                if (marked)
                    QTest::simulateEvent(rechne(), false, key, Qt::NoModifier, QString(), true);
                QTest::simulateEvent(rechne(), true, key, Qt::NoModifier, QString(), marked);
            }
            QTest::simulateEvent(rechne(), false, key, Qt::NoModifier, QString(), false);
        }
        QCOMPARE(computations, presses);
        QCOMPARE(tiefe(), QString("1"));
    }

    // A key released while another control has the focus is no longer held:
    // its next press on the button is a fresh one.
    void aKeyReleasedElsewhereIsPressedAfresh() {
        const int& computations = countComputations();
        rechne()->setFocus(Qt::TabFocusReason);
        QTest::simulateEvent(rechne(), true, Qt::Key_Return, Qt::NoModifier, QString(), false);
        box("EingabeX")->setFocus(Qt::TabFocusReason);
        QTest::simulateEvent(box("EingabeX"), false, Qt::Key_Return, Qt::NoModifier, QString(),
                             false);
        rechne()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rechne(), Qt::Key_Return);
        QCOMPARE(computations, 2);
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
        QCOMPARE(answerer.shown, (Dialogs{closeQuestion, errorBox("Stack-Überlauf.")}));
        QVERIFY(window->isVisible());
    }

    // Within the boxes' ranges every computation that reaches a progress step
    // fails. To see an interrupted computation finish, its count is moved on
    // to just below the step once the click has set it to 0, when the list is
    // emptied.
    void clickAtAProgressStepRunsANestedComputation() {
        QMetaObject::Connection preset;
        preset = connect(list()->model(), &QAbstractItemModel::modelReset, this, [&] {
            disconnect(preset);
            window->evaluator().Zaehler = 9997;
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
        // The list holds the result that was listed last, and the count is its.
        QCOMPARE(list()->accessibleDescription(), QString("AK(4, 1): 5 Stellen"));
        QTest::keyClick(this->list(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("65533"));
    }

    void copyTheWholeNumber_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<mpz_class>("expected");
        const mpz_class ak42 = (mpz_class(1) << 65536) - 3, ak320 = (1 << 23) - 3;
        QTest::newRow("Ctrl+C, AK(4, 2)") << u"4"_s << u"2"_s << false << ak42;
        QTest::newRow("Kopieren, AK(4, 2)") << u"4"_s << u"2"_s << true << ak42;
        QTest::newRow("Ctrl+C, AK(3, 20)") << u"3"_s << u"20"_s << false << ak320;
        QTest::newRow("Kopieren, AK(0, 0)") << u"0"_s << u"0"_s << true << mpz_class(1);
    }
    void copyTheWholeNumber() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(bool, byMenu);
        QFETCH(mpz_class, expected);
        compute(x, y);
        const QStringList before = lines();
        // Qt's own copy takes the current line alone.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(list()->item(0)).center());
        QGuiApplication::clipboard()->clear();
        if (byMenu)
            QCOMPARE(openContextMenu(list()->viewport(), "&Kopieren").entries, listMenu);
        else
            QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(expected.get_str()));
        QCOMPARE(lines(), before);
        QCOMPARE(list()->currentRow(), 0);
        QCOMPARE(list()->accessibleDescription(),
                 describedAs(QString("AK(%1, %2)").arg(x, y), expected));
    }

    // A result longer than the nine digits that it is announced with is
    // described with its size in scientific form, rounded to five digits.
    void aLongResultIsDescribedWithItsSize_data() {
        QTest::addColumn<mpz_class>("value");
        QTest::newRow("nine digits, no size") << mpz_class(123456789);
        QTest::newRow("ten digits") << mpz_class("1234567890");
        QTest::newRow("rounded down") << mpz_class("1000049999");
        QTest::newRow("rounded up") << mpz_class("1000050001");
        QTest::newRow("rounded up to the next power of ten") << mpz_class("999999999999999999");
    }
    void aLongResultIsDescribedWithItsSize() {
        QFETCH(mpz_class, value);
        Result result;
        result.digits = value.get_str();
        result.lines = {result.digits};
        list()->showResult(result, "AK(x, y)");
        QCOMPARE(list()->accessibleDescription(), describedAs("AK(x, y)", value));
        QCOMPARE(list()->toolTip(), list()->accessibleDescription());
    }

    // Shift+F10 opens the list's context menu, as the Menu key does, and
    // each entry has its access key.
    void theMenuByKeyboard_data() {
        QTest::addColumn<int>("accessKey");
        QTest::addColumn<bool>("saves");
        QTest::newRow("K for Kopieren") << int(Qt::Key_K) << false;
        QTest::newRow("U for Speichern unter") << int(Qt::Key_U) << true;
    }
    void theMenuByKeyboard() {
        QFETCH(int, accessKey);
        QFETCH(bool, saves);
        compute("4", "1");
        list()->setFocus(Qt::TabFocusReason);
        QGuiApplication::clipboard()->clear();
        QTemporaryDir folder;
        const QString path = folder.filePath("AK.txt");
        FileDialogAnswerer chooser(path, [] {});
        bool menuShown = false;
        QTimer::singleShot(0, list(), [&] {
            QWidget* menu = QApplication::activePopupWidget();
            menuShown = menu;
            if (menu)
                QTest::keyClick(menu, Qt::Key(accessKey));
        });
        QTest::keyClick(list(), Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(menuShown);
        QCOMPARE(QGuiApplication::clipboard()->text(), saves ? QString() : u"65533"_s);
        QCOMPARE(contents(path), saves ? QByteArray("65533\n") : QByteArray("(nicht lesbar)"));
    }

    void anEmptyListCopiesNothing() {
        QGuiApplication::clipboard()->setText("vorher");
        list()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
        const ContextMenu menu = openContextMenu(list()->viewport(), "&Kopieren");
        QCOMPARE(menu.entries, listMenu);
        QCOMPARE(menu.disabled, listMenu);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("vorher"));
        QCOMPARE(list()->accessibleDescription(), QString());

        // An error empties the list again.
        compute("1", "1");
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        compute("5", "1");
        QCOMPARE(answerer.shown, Dialogs{errorBox("Stack-Überlauf.")});
        QVERIFY(lines().isEmpty());
        QCOMPARE(list()->accessibleDescription(), QString());
        QCOMPARE(openContextMenu(list()->viewport()).disabled, listMenu);
    }

    // A screen reader reads the count with its caption, once.
    void theCountIsNamedWithItsCaption() {
        QAccessibleInterface* count =
            QAccessible::queryAccessibleInterface(window->findChild<QLabel*>("Tiefe"));
        QCOMPARE(count->text(QAccessible::Name), QString("Rekursionstiefe"));
        QCOMPARE(count->text(QAccessible::Description), QString());
        compute("4", "1");
        QCOMPARE(count->text(QAccessible::Name), QString("Rekursionstiefe 4"));
        QCOMPARE(count->text(QAccessible::Description), QString());
    }

    // Run at the scale factors 1 and 2: the picture and the icon drawn for
    // the screen's density, not scaled up.
    void picturesFitTheScreen() {
        const qreal ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        QCOMPARE(window->devicePixelRatio(), ratio);
        const QString suffix = ratio > 1 ? "@2x" : "";
        const QPixmap picture = window->findChild<QLabel*>("FiboBild")->pixmap();
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(300, 75));
        QCOMPARE(picture.toImage().convertToFormat(QImage::Format_RGB32),
                 QImage(":/FiboBild" + suffix + ".png").convertToFormat(QImage::Format_RGB32));
        const QPixmap icon = window->windowIcon().pixmap(QSize(32, 32), ratio);
        QCOMPARE(icon.toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(":/Ackermann" + suffix + ".png").convertToFormat(QImage::Format_ARGB32));
    }

    // Every window that the program shows has its icon: the boxes as well.
    void everyBoxHasTheProgramsIcon() {
        const QImage icon = window->windowIcon().pixmap(32, 32).toImage();
        QStringList without;
        const auto checked = [&](const DialogAnswerer::Action& answer) {
            return [&, answer](QMessageBox* box) {
                if (box->windowIcon().pixmap(32, 32).toImage() != icon)
                    without << box->windowTitle();
                answer(box);
            };
        };
        DialogAnswerer answerer({checked(DialogAnswerer::press("OK")),
                                 checked(DialogAnswerer::press("&Ja")),
                                 checked(DialogAnswerer::press("OK"))});
        compute("5", "1");
        window->close();
        QCOMPARE(answerer.shown, (Dialogs{errorBox("Stack-Überlauf."), closeQuestion, endWarning}));
        QCOMPARE(without, QStringList{});
    }

    // Qt's own texts come in German, as the rest.
    void qtSpeaksGerman() {
        const QStringList entries = openContextMenu(box("EingabeX")).entries;
        QVERIFY2(entries.contains("&Rückgängig") && entries.contains("&Kopieren"),
                 qPrintable(entries.join(", ")));
    }

    // Ctrl+Q asks the close question, wherever the focus is.
    void ctrlQAsksAsTheCloseButton_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("halts");
        QTest::addColumn<Dialogs>("boxes");
        QTest::newRow("x box, Nein") << "EingabeX"
                                     << "&Nein" << 0 << Dialogs{closeQuestion};
        QTest::newRow("list, Nein") << "Ausgabe"
                                    << "&Nein" << 0 << Dialogs{closeQuestion};
        QTest::newRow("Rechne, Ja") << "Rechne"
                                    << "&Ja" << 1 << Dialogs{closeQuestion, endWarning};
    }
    void ctrlQAsksAsTheCloseButton() {
        QFETCH(QString, focus);
        QFETCH(QString, answer);
        QFETCH(int, halts);
        QFETCH(Dialogs, boxes);
        DialogAnswerer answerer({DialogAnswerer::press(answer), DialogAnswerer::press("OK")});
        auto* target = window->findChild<QWidget*>(focus);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(answerer.shown, boxes);
        QCOMPARE(this->halts, halts);
        // The test's end returns, and the window closes then.
        QCOMPARE(window->isVisible(), halts == 0);
    }

    // The definition picture in the palette's colours: on a dark palette no
    // white panel. Run at the scale factors 1 and 2. Black text on a white
    // base draws the picture as it is. The window is first drawn in the
    // palette it starts with, so that the new one has to redraw it; a row
    // without a text colour keeps the one it starts with.
    void pictureInThePalettesColours_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("base");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("dark") << QColor(231, 231, 231) << QColor(42, 42, 42);
        QTest::newRow("dark blue, bright yellow") << QColor(0, 0, 128) << QColor(255, 255, 160);
        QTest::newRow("a new base alone") << QColor() << QColor(255, 255, 160);
    }
    void pictureInThePalettesColours() {
        QFETCH(QColor, text);
        QFETCH(QColor, base);
        auto* picture = window->findChild<QLabel*>("FiboBild");
        const QImage before = picture->grab().toImage();
        QPalette palette = window->palette();
        if (!text.isValid())
            text = palette.color(QPalette::Text);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Base, base);
        window->setPalette(palette);
        const qreal ratio = window->devicePixelRatio();
        const QImage drawn = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage source = QImage(ratio > 1 ? ":/FiboBild@2x.png" : ":/FiboBild.png")
                                  .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(drawn.size(), source.size());
        QVERIFY(!before.isNull());
        // Where the picture is white, the base shows; where it is black, the
        // text colour; a grey in between is the share of the text colour
        // that its darkness gives, rounded to the nearest; and on the whole
        // it is close to the base.
        const auto mixed = [](int ink, int paper, int darkness) {
            return qRound((ink * darkness + paper * (255 - darkness)) / 255.0);
        };
        int white = 0, black = 0, grey = 0;
        double sum = 0;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const QRgb pixel = drawn.pixel(x, y);
                const int darkness = 255 - qGray(source.pixel(x, y));
                const QString where = QString("at %1, %2").arg(x).arg(y);
                if (darkness == 0) {
                    ++white;
                    QVERIFY2(pixel == base.rgb(), qPrintable(where));
                } else if (darkness == 255) {
                    ++black;
                    QVERIFY2(pixel == text.rgb(), qPrintable(where));
                } else {
                    ++grey;
                    const QRgb expected = qRgb(mixed(text.red(), base.red(), darkness),
                                               mixed(text.green(), base.green(), darkness),
                                               mixed(text.blue(), base.blue(), darkness));
                    QVERIFY2(pixel == expected,
                             qPrintable(QString("%1, darkness %2: #%3, not #%4")
                                            .arg(where)
                                            .arg(darkness)
                                            .arg(pixel & 0xffffff, 6, 16, QChar('0'))
                                            .arg(expected & 0xffffff, 6, 16, QChar('0'))));
                }
                sum += qGray(pixel);
            }
        QVERIFY(white > source.width() * source.height() / 2);
        QVERIFY(black > 0);
        QVERIFY(grey > 0);
        const double mean = sum / (source.width() * source.height());
        QVERIFY2(qAbs(mean - qGray(base.rgb())) < 20,
                 qPrintable(QString("mean gray %1, base %2").arg(mean).arg(qGray(base.rgb()))));
        if (text == Qt::black && base == Qt::white)
            QCOMPARE(drawn, source);
    }

    // The tooltip says what the screen reader hears, over the lines too.
    void theListsTooltipSaysWhatItHolds() {
        QCOMPARE(list()->toolTip(), QString());
        compute("4", "2");
        const QString described = u"AK(4, 2): 19729 Stellen, etwa 2,0035 · 10^19728"_s;
        QCOMPARE(list()->toolTip(), described);
        const QPoint line = list()->visualItemRect(list()->item(0)).center();
        QHelpEvent help(QEvent::ToolTip, line, list()->viewport()->mapToGlobal(line));
        QApplication::sendEvent(list()->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), described);
        QToolTip::hideText();
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        compute("5", "1");
        QCOMPARE(list()->toolTip(), QString());
    }

    // "Speichern unter…" writes the digits that Ctrl+C copies and a line
    // break, whole or not at all: a write that fails leaves the old file as
    // it was, nothing beside it, and says why.
    void saveTheResult_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<Obstacle>("obstacle");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QString>("reason");
        const QByteArray ak42 =
            QByteArray::fromStdString(mpz_class((mpz_class(1) << 65536) - 3).get_str());
        const QByteArray none;
        QTest::newRow("AK(4, 2) to a new file")
            << u"4"_s << u"2"_s << none << Obstacle::none << ak42 + '\n'
            << QString();
        QTest::newRow("AK(0, 0) over an old file")
            << u"0"_s << u"0"_s << QByteArray("alt\n") << Obstacle::none << QByteArray("1\n")
            << QString();
        QTest::newRow("a folder it may not write to")
            << u"0"_s << u"0"_s << QByteArray("alt\n") << Obstacle::folderNotWritable
            << QByteArray("alt\n") << u"Keine Berechtigung."_s;
        QTest::newRow("a folder in place of the file")
            << u"0"_s << u"0"_s << none << Obstacle::folderInPlace << none
            << u"Dort steht ein Ordner."_s;
        QTest::newRow("beyond the file size limit")
            << u"4"_s << u"2"_s << QByteArray("alt\n") << Obstacle::fileSizeLimit
            << QByteArray("alt\n") << u"Die Datei würde größer, als sie sein darf."_s;
    }
    void saveTheResult() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QByteArray, old);
        QFETCH(Obstacle, obstacle);
        QFETCH(QByteArray, saved);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString path = folder.filePath("AK.txt");
        if (!old.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        compute(x, y);
        std::unique_ptr<Unprivileged> unprivileged;
        std::unique_ptr<FileSizeLimit> limit;
        FileDialogAnswerer chooser(path, [&] {
            switch (obstacle) {
            case Obstacle::none:
                break;
            case Obstacle::folderNotWritable:
                QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther);
                unprivileged = std::make_unique<Unprivileged>();
                break;
            case Obstacle::folderInPlace:
                QDir().mkdir(path);
                break;
            case Obstacle::fileSizeLimit:
                limit = std::make_unique<FileSizeLimit>(4096);
                break;
            }
        });
        Dialogs expected;
        std::vector<DialogAnswerer::Action> answers;
        if (!old.isNull()) {
            expected.push_back(replaceQuestion);
            answers.push_back(DialogAnswerer::press("&Ja"));
        }
        if (!reason.isEmpty()) {
            expected.push_back(
                errorBox(qPrintable(QString("Kann „%1“ nicht speichern: %2").arg(path, reason))));
            answers.push_back(DialogAnswerer::press("OK"));
        }
        DialogAnswerer answerer(answers);
        openContextMenu(list()->viewport(), u"Speichern &unter…"_s);
        limit.reset();
        unprivileged.reset();
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(chooser.titles, QStringList{"Speichern unter"});
        QCOMPARE(chooser.suggested, QString("AK(%1, %2).txt").arg(x, y));
        QCOMPARE(answerer.shown, expected);
        if (obstacle == Obstacle::folderInPlace) {
            QVERIFY(QFileInfo(path).isDir());
            QCOMPARE(QDir(path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
        } else {
            QCOMPARE(contents(path), saved);
        }
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList{"AK.txt"});
    }

    // A full disk, made by its own test: a small file system of 8 KiB,
    // named by FULL_DISK. AK(4, 2) does not fit on it; AK(0, 0) does, but
    // not once a file has filled the rest, and then its two bytes, held in
    // a buffer until the file is committed, fail only there.
    void saveToAFullDisk_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<bool>("filled");
        QTest::newRow("AK(4, 2), larger than the disk") << u"4"_s << u"2"_s << false;
        QTest::newRow("AK(0, 0) to a disk already full") << u"0"_s << u"0"_s << true;
    }
    void saveToAFullDisk() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(bool, filled);
        const QString disk = qEnvironmentVariable("FULL_DISK");
        if (disk.isEmpty())
            QSKIP("run by the test WindowTest.SaveToAFullDisk, on a small file system");
        const QString path = QDir(disk).filePath("AK.txt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("alt\n");
        }
        const QString filler = QDir(disk).filePath("voll");
        const auto removeFiller = qScopeGuard([&] { QFile::remove(filler); });
        if (filled) {
            QFile file(filler);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            while (file.write("x", 1) == 1) {
            }
        }
        compute(x, y);
        FileDialogAnswerer chooser(path, [] {});
        DialogAnswerer answerer({DialogAnswerer::press("&Ja"), DialogAnswerer::press("OK")});
        openContextMenu(list()->viewport(), u"Speichern &unter…"_s);
        QCOMPARE(
            answerer.shown,
            (Dialogs{
                replaceQuestion,
                errorBox(qPrintable(
                    QString("Kann „%1“ nicht speichern: Der Datenträger ist voll.").arg(path)))}));
        QCOMPARE(contents(path), QByteArray("alt\n"));
        const QStringList left = filled ? QStringList{"AK.txt", "voll"} : QStringList{"AK.txt"};
        QCOMPARE(QDir(disk).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden,
                                      QDir::Name),
                 left);
    }

    void anUnexpectedDialogFailsTheTestAtOnce() {
        QEXPECT_FAIL("", "the close question comes unasked", Continue);
        window->close();
        QCOMPARE(unexpectedDialogs->shown, Dialogs{closeQuestion});
        QVERIFY(window->isVisible());
    }
};

// The tests run under the program's own application object, which ends the
// program on an error that leaves any event handler. Started with
// failInAPaintEvent, the test program is that end's subject instead.
int main(int argc, char** argv) {
    TApplication application(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], failInAPaintEvent) == 0) {
        FailingPaint control;
        control.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&control));
        control.repaint();
        return 0;
    }
    application.setAttribute(Qt::AA_Use96Dpi, true);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "WindowTest.moc"
