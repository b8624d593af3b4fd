// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The window and the command line side by side, for the same inputs: the
// same lines and the same count under its caption, the same digits that
// Ctrl+C copies, and each error in the same words.

#include "ProgramRun.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QtTest>

namespace {

// The program's Outcome with its texts as QString, so that QCOMPARE can set them directly against
// what the widgets show. QString::fromStdString reads the bytes as UTF-8, which the umlauts in the
// error texts need.
struct Written {
    int exitCode;
    QString standardOutput, standardError;
};

// The built program on the command line, without a display.
Written commandLine(const QStringList& arguments) {
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    // Waits for the program to end. A run that could not be started or was killed by a signal
    // gives a code other than 0, 3 or 4, so it cannot pass for an expected one.
    const program_run::Outcome outcome = program_run::run(words);
    return {outcome.exitCode, QString::fromStdString(outcome.standardOutput),
            QString::fromStdString(outcome.standardError)};
}

} // namespace

class BothFacesTest : public QObject, private WindowFixture {
    Q_OBJECT

    // The list's lines, then the count beside its caption.
    QString shown() {
        QString text;
        for (const QString& line : lines())
            text += line + '\n';
        return text + window->findChild<QLabel*>("LabelTiefe")->text() + ' ' + tiefe() + '\n';
    }

    QString copied() {
        // Emptied first: if Ctrl+C copied nothing, the text read back would be empty rather than
        // the digits of an earlier row.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    }

  private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void resultsAlike_data() {
        // The inputs are text because both sides take text: the window's boxes and the program's
        // arguments.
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
        QCOMPARE(listed.standardError, QString());
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(listed.standardOutput, shown());
        // Without --liste the program writes only the digits, ended by a newline that the copied
        // text does not have.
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
        // Made before the computation, whose error box it has to find, record and press OK on.
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        compute(x, y);
        // A failed comparison leaves the test here, so shown[0] below is read only when there is a
        // box.
        QCOMPARE(answerer.shown.size(), std::size_t(1));
        // The error must not depend on the form asked for: with or without --liste, nothing goes
        // to standard output and the box's text goes to standard error.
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
