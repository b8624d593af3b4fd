// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// How the window looks, under Qt's offscreen platform: its size, its layout
// and its place on the screen, its pictures at the screen's density and in
// the palette's colours, its icon on every box, and Qt's texts in German.

#include "WindowTestCase.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QtTest>

// The error box names this program.
const char* const errorCaption = "Windowlookstest";

class WindowLooksTest : public WindowTestCase {
    Q_OBJECT

  private slots:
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

    // A screen reader reads the count with its caption, once: the caption
    // labels the count, whose name is the count alone.
    void theCountIsLabelledByItsCaption() {
        QAccessibleInterface* count =
            QAccessible::queryAccessibleInterface(window->findChild<QLabel*>("Tiefe"));
        QAccessibleInterface* caption =
            QAccessible::queryAccessibleInterface(window->findChild<QLabel*>("LabelTiefe"));
        const auto labels = count->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->object(), caption->object());
        QCOMPARE(caption->text(QAccessible::Name), QString("Rekursionstiefe"));
        // Empty, it takes its caption's name, as Qt names a labelled widget.
        QCOMPARE(count->text(QAccessible::Name), QString("Rekursionstiefe"));
        compute("4", "1");
        QCOMPARE(count->text(QAccessible::Name), QString("4"));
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

    // The lines of a number stand in one column, right-aligned, under either
    // layout direction: the short top line of AK(4, 2) ends where the full
    // line below it ends.
    void linesStandInOneColumn_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void linesStandInOneColumn() {
        QFETCH(Qt::LayoutDirection, direction);
        window->setLayoutDirection(direction);
        compute("4", "2");
        QCOMPARE(tiefe(), QString("6"));
        const QImage drawn = list()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = drawn.devicePixelRatio();
        const QRgb base = list()->palette().color(QPalette::Base).rgb();
        // The rightmost column of a line's rectangle where its digits are.
        const auto end = [&](int row) {
            const QRect rect =
                list()->visualItemRect(list()->item(row)).translated(list()->viewport()->pos());
            for (int x = int((rect.right() + 1) * ratio) - 1; x >= int(rect.left() * ratio); --x)
                for (int y = int(rect.top() * ratio); y < int((rect.bottom() + 1) * ratio); ++y)
                    if (drawn.pixel(x, y) != base)
                        return x;
            return -1;
        };
        QVERIFY(end(0) > 0);
        QCOMPARE(end(0), end(1));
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
};

int main(int argc, char** argv) {
    return runWindowTest<WindowLooksTest>(argc, argv);
}
#include "WindowLooksTest.moc"
