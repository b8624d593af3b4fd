// The window and the command line side by side, for the same inputs: the
// same lines and the same count under its caption, the same digits that
// Ctrl+C copies, and each error in the same words.

#include "Ackermann.h"
#include "Dialogs.h"
#include "SpinEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Each test drives a real window with simulated clicks and keys, runs the built program as a child
// process with the same inputs, and compares the two. The program's side comes back as a Written,
// the window's side through shown() and copied(), or as the text of the error dialog. init() makes
// a new window for every data row, so its list holds the lines of that row alone.
struct Written {
    int exitCode;
    QString standardOutput, standardError;
};

// The built program on the command line, without a display.
Written commandLine(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit the display or platform that the test itself runs on.
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(ACKERMANN_PROGRAM, arguments);
    // A program that does not start, crashes or takes more than 60 seconds gives exit code -1,
    // with Qt's reason in place of its standard error.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return {-1, {}, program.errorString()};
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

} // namespace

class BothFacesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DialogAnswerer> unexpectedDialogs;
    std::unique_ptr<TAcker> window;

    template <class Widget>
    Widget* child(const char* name) {
        return window->findChild<Widget*>(name);
    }

    // A mouse click does not select the box's text, so Ctrl+A and Backspace empty it before the
    // new text is typed key by key.
    void enter(const char* name, const QString& text) {
        auto* box = child<SpinEdit>(name);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    void compute(const QString& x, const QString& y) {
        enter("EingabeX", x);
        enter("EingabeY", y);
        QTest::mouseClick(child<QPushButton>("Rechne"), Qt::LeftButton);
    }

    // The list's lines, then the count beside its caption.
    QString shown() {
        auto* list = child<QListWidget>("Ausgabe");
        QString text;
        for (int row = 0; row < list->count(); ++row)
            text += list->item(row)->text() + '\n';
        return text + child<QLabel>("LabelTiefe")->text() + ' ' + child<QLabel>("Tiefe")->text() +
               '\n';
    }

    QString copied() {
        auto* list = child<QListWidget>("Ausgabe");
        // Emptied first, so that a copy that does nothing cannot pass with the digits of an
        // earlier row.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    }

  private slots:
    void init() {
        unexpectedDialogs = std::make_unique<DialogAnswerer>(std::vector<DialogAnswerer::Action>{});
        window = std::make_unique<TAcker>();
        // An empty function, so that a call of Halt leaves the test process running.
        window->Halt = [] {};
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // The answerer outlives the window, as it was there before it.
    void cleanup() {
        window.reset();
        unexpectedDialogs.reset();
    }

    void resultsAlike_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::newRow("AK(0, 0)") << "0"
                                  << "0";
        QTest::newRow("AK(1, 1)") << "1"
                                  << "1";
        QTest::newRow("AK(3, 20)") << "3"
                                   << "20";
        QTest::newRow("AK(4, 1)") << "4"
                                  << "1";
        QTest::newRow("AK(4, 2)") << "4"
                                  << "2";
        QTest::newRow("AK(5, 0)") << "5"
                                  << "0";
    }
    void resultsAlike() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        compute(x, y);
        const Written listed = commandLine({"--liste", x, y});
        // Compared first, so that a failed run shows its message rather than just a number.
        QCOMPARE(listed.standardError, QString());
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(listed.standardOutput, shown());
        // Without --liste the digits come in one run: the 19729 digits of AK(4, 2) fill 2193 lines
        // of the list, but one line here. The program ends it with a line break, which the
        // clipboard lacks.
        const Written digits = commandLine({x, y});
        QCOMPARE(digits.exitCode, 0);
        QCOMPARE(digits.standardOutput, copied() + '\n');
    }

    void errorsAlike_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("Stack-Überlauf") << "5"
                                        << "1" << 3;
        QTest::newRow("Zu wenig Arbeitsspeicher") << "4"
                                                  << "3" << 4;
    }
    void errorsAlike() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(int, exitCode);
        // Set up before compute(), because the dialog appears and is answered during the click on
        // the button.
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        compute(x, y);
        QCOMPARE(answerer.shown.size(), std::size_t(1));
        for (const QStringList& arguments : {QStringList{x, y}, QStringList{"--liste", x, y}}) {
            const Written written = commandLine(arguments);
            QCOMPARE(written.standardOutput, QString());
            QCOMPARE(written.standardError, answerer.shown[0].text + '\n');
            QCOMPARE(written.exitCode, exitCode);
        }
    }
};

QTEST_MAIN(BothFacesTest)
#include "BothFacesTest.moc"
