// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The result in the window's list, under Qt's offscreen platform: copied
// whole by Ctrl+C or the context menu, saved to a file whole or not at all,
// and described to a screen reader and in the tooltip with its size.

#include "Computation.h"
#include "WindowTestCase.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <gmpxx.h>

#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

// The error box names this program.
const char* const errorCaption = "Windowcopyandsavetest";

namespace {

// Qt's own question of its file dialog, when the file chosen is there.
Dialog replaceQuestion(const QString& name = "AK.txt") {
    return {"Speichern unter",
            QString("Die Datei %1 existiert bereits.\nSoll sie überschrieben werden?").arg(name),
            QMessageBox::Warning,
            {"&Ja", "&Nein"}};
}

// The entries of the result list's context menu.
const QStringList listMenu{"&Kopieren", u"Speichern &unter…"_s};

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
// run as root, for whom the permissions of files do not count. The real
// user changes too, as the check whether a file may be written asks for
// it; root stays the saved one, to come back to.
class Unprivileged {
  public:
    Unprivileged() {
        if (geteuid() != 0)
            return;
        QVERIFY(setresgid(nobody, nobody, 0) == 0);
        QVERIFY(setresuid(nobody, nobody, 0) == 0);
        dropped = true;
    }
    ~Unprivileged() {
        if (!dropped)
            return;
        // The tests after this one would run unprivileged.
        if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0)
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

// How a save goes wrong: a name too long for the file system, or what is
// made right after the file is chosen.
enum class Obstacle {
    none,
    nameTooLong,
    fileNotWritable,
    folderNotWritable,
    folderInPlace,
    fileSizeLimit
};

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

Q_DECLARE_METATYPE(Obstacle)

class WindowCopyAndSaveTest : public WindowTestCase {
    Q_OBJECT

  private slots:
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

    // Ctrl+C copies the result wherever the focus is, but for a box with
    // text selected: there it copies that text. After a computation the
    // focus is on Rechne.
    void ctrlCCopiesTheResultWhereverTheFocusIs_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("copied");
        QTest::newRow("Rechne") << u"Rechne"_s << false << u"65533"_s;
        QTest::newRow("the list") << u"Ausgabe"_s << false << u"65533"_s;
        QTest::newRow("x, nothing selected") << u"EingabeX"_s << false << u"65533"_s;
        QTest::newRow("y, nothing selected") << u"EingabeY"_s << false << u"65533"_s;
        QTest::newRow("x, its text selected") << u"EingabeX"_s << true << u"4"_s;
        QTest::newRow("y, its text selected") << u"EingabeY"_s << true << u"1"_s;
    }
    void ctrlCCopiesTheResultWhereverTheFocusIs() {
        QFETCH(QString, focus);
        QFETCH(bool, selected);
        QFETCH(QString, copied);
        compute("4", "1");
        QCOMPARE(QApplication::focusWidget(), rechne());
        auto* widget = window->findChild<QWidget*>(focus);
        widget->setFocus(Qt::TabFocusReason);
        if (auto* edit = qobject_cast<SpinEdit*>(widget); edit && !selected)
            QTest::keyClick(edit, Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), widget);
        QGuiApplication::clipboard()->setText(u"vorher"_s);
        QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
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
        // The new file could take the old one's place, but the user may
        // not write the old one.
        QTest::newRow("a file it may not write to")
            << u"0"_s << u"0"_s << QByteArray("alt\n") << Obstacle::fileNotWritable
            << QByteArray("alt\n") << u"Keine Berechtigung."_s;
        // The user may write the old file, but the new one is refused.
        QTest::newRow("a file it may write in a folder it may not")
            << u"0"_s << u"0"_s << QByteArray("alt\n") << Obstacle::folderNotWritable
            << QByteArray("alt\n") << u"Keine Berechtigung, in den Ordner zu schreiben."_s;
        // The file dialog takes a name up to the file system's limit. The
        // new file, written whole, gets a longer name beside the old one
        // as it is committed: there the save fails.
        QTest::newRow("a name too long for the new file")
            << u"0"_s << u"0"_s << QByteArray("alt\n") << Obstacle::nameTooLong
            << QByteArray("alt\n") << u"Der Dateiname ist zu lang."_s;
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
        const QString name = obstacle == Obstacle::nameTooLong ? QString(250, u'A') : u"AK.txt"_s;
        const QString path = folder.filePath(name);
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
            case Obstacle::nameTooLong:
                break;
            case Obstacle::fileNotWritable:
                // Neither its owner nor root's stand-in may write the file;
                // both may write the folder.
                QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther);
                QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::WriteOther | QFile::ExeOther);
                unprivileged = std::make_unique<Unprivileged>();
                break;
            case Obstacle::folderNotWritable:
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadOther | QFile::WriteOther);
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
            expected.push_back(replaceQuestion(name));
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
            QStringList{name});
    }

    // The program keeps no settings: the file dialog's history as well goes
    // nowhere, neither into the user's folder of settings nor beside it.
    void saveKeepsNoSettings() {
        const QDir settings(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        const auto files = [&] {
            QStringList found;
            for (const QFileInfo& file : settings.entryInfoList(
                     QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name))
                found << file.fileName() + ' ' + file.lastModified().toString(Qt::ISODateWithMs);
            return found;
        };
        const QStringList before = files();
        QTemporaryDir folder;
        compute("0", "0");
        FileDialogAnswerer chooser(folder.filePath("AK.txt"), [] {});
        openContextMenu(list()->viewport(), u"Speichern &unter…"_s);
        QCOMPARE(chooser.titles, QStringList{"Speichern unter"});
        QCOMPARE(contents(folder.filePath("AK.txt")), QByteArray("1\n"));
        QCOMPARE(files(), before);
    }

    // A file that is a mount point, made by its own test and named by
    // MOUNT_POINT: the new file is written whole, and then cannot take the
    // old one's place.
    void saveOverAMountPoint() {
        const QString path = qEnvironmentVariable("MOUNT_POINT");
        if (path.isEmpty())
            QSKIP("run by the test WindowCopyAndSaveTest.SaveOverAMountPoint, over a mount point");
        compute("0", "0");
        FileDialogAnswerer chooser(path, [] {});
        DialogAnswerer answerer({DialogAnswerer::press("&Ja"), DialogAnswerer::press("OK")});
        openContextMenu(list()->viewport(), u"Speichern &unter…"_s);
        QCOMPARE(
            answerer.shown,
            (Dialogs{replaceQuestion(),
                     errorBox(qPrintable(
                         QString("Kann „%1“ nicht speichern: Die Datei ist belegt.").arg(path)))}));
        QCOMPARE(contents(path), QByteArray("alt\n"));
        QCOMPARE(QDir(QFileInfo(path).path())
                     .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name),
                 (QStringList{"AK.txt", "AK.txt.bound"}));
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
            QSKIP("run by the test WindowCopyAndSaveTest.SaveToAFullDisk, on a small file system");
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
                replaceQuestion(),
                errorBox(qPrintable(
                    QString("Kann „%1“ nicht speichern: Der Datenträger ist voll.").arg(path)))}));
        QCOMPARE(contents(path), QByteArray("alt\n"));
        const QStringList left = filled ? QStringList{"AK.txt", "voll"} : QStringList{"AK.txt"};
        QCOMPARE(QDir(disk).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden,
                                      QDir::Name),
                 left);
    }
};

int main(int argc, char** argv) {
    return runWindowTest<WindowCopyAndSaveTest>(argc, argv);
}
#include "WindowCopyAndSaveTest.moc"
