// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// Draws the program's two images, each also at twice the size: the picture of
// the definition shown in the main window and the chip icon. Run by hand through
// scripts/draw-images when the images change; it is not part of the normal build.

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QString minus = QStringLiteral("\u2212");
const QString elementOf = QStringLiteral("\u2208");
const QString naturals = QStringLiteral("\u2115");

// Picks the first installed family that has every character in `needed`, so
// the picture does not depend on Qt's silent font fallback.
QString pickFamily(const QStringList& families, const QString& needed) {
    for (const QString& family : families) {
        if (!QFontDatabase::hasFamily(family))
            continue;
        // QFontMetrics would also count glyphs from fallback fonts; QRawFont does not.
        const QRawFont raw = QRawFont::fromFont(QFont(family));
        if (std::all_of(needed.begin(), needed.end(),
                        [&](QChar c) { return raw.supportsCharacter(c); }))
            return family;
    }
    return {};
}

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The centre line of an opening brace: curls at both ends and a point in the
// middle. Arm, tips and point sit where a pen `pen` whole pixels wide
// covers whole pixels, so it draws them sharp.
QPainterPath brace(qreal left, qreal top, qreal width, qreal bottom, int pen) {
    const qreal half = pen / 2.0;
    const qreal centre = half - std::floor(half);
    const qreal arm = std::floor(left + width / 2) + centre;
    const qreal curl = left + width - arm;
    const qreal point = arm - left;
    const qreal mid = std::round((top + bottom) / 2) + centre;
    top = std::round(top) + half;
    bottom = std::round(bottom) - half;

    QPainterPath path(QPointF(arm + curl, top));
    path.quadTo(arm, top, arm, top + curl);
    path.lineTo(arm, mid - point);
    path.quadTo(arm, mid, left, mid);
    path.quadTo(arm, mid, arm, mid + point);
    path.lineTo(arm, bottom - curl);
    path.quadTo(arm, bottom, arm + curl, bottom);
    return path;
}

// The definition's text: the left-hand side, the three cases with their
// conditions, and the domain, whose set symbol is drawn apart.
const QString lhs = "AK(x, y) =";
const QStringList cases = {"y +1", "AK(x " + minus + "1, 1)",
                           "AK(x " + minus + "1, AK(x, y " + minus + "1))"};
const QStringList conditions = {"wenn x = 0", "wenn y = 0", "sonst"};
const QString domainVars = "x, y";

// Horizontal positions as fractions of the font size, so the layout keeps
// its proportions at whatever size fits.
constexpr qreal braceWidth = 0.6;
constexpr qreal braceGap = 0.25;
constexpr qreal columnGap = 0.7;
constexpr qreal symbolGap = 0.2;

// The families of the text and of the set symbols, and the name of the set:
// Liberation Serif lacks the set symbols, so they come from a font that has
// them, and without a double-struck N in any, a plain N stands for it.
struct Fonts {
    QString text;
    QString symbol;
    QString setName;
};

Fonts pickFonts() {
    Fonts fonts;
    fonts.text = pickFamily({"Liberation Serif", "DejaVu Serif", "Nimbus Roman"}, "AKwenn" + minus);
    fonts.symbol = pickFamily({fonts.text, "DejaVu Serif", "Nimbus Roman"}, elementOf + naturals);
    fonts.setName = naturals;
    if (fonts.symbol.isEmpty()) {
        fonts.symbol = pickFamily({fonts.text, "DejaVu Serif", "Nimbus Roman"}, elementOf);
        fonts.setName = "N";
    }
    return fonts;
}

// The font size and where each column of the picture starts; `right` is
// where the domain ends.
struct Columns {
    int pixels;
    qreal lhsX, braceX, casesX, conditionsX, domainX, right;
};

Columns columnsAt(const Fonts& fonts, int pixels, qreal margin) {
    const QFontMetricsF text(pixelFont(fonts.text, pixels));
    const QFontMetricsF symbol(pixelFont(fonts.symbol, pixels));
    qreal widestCase = 0;
    for (const QString& c : cases)
        widestCase = std::max(widestCase, text.horizontalAdvance(c));
    Columns columns{pixels, margin, 0, 0, 0, 0, 0};
    columns.braceX = margin + text.horizontalAdvance(lhs) + pixels * braceGap;
    columns.casesX = columns.braceX + pixels * (braceWidth + braceGap);
    columns.conditionsX = columns.casesX + widestCase + pixels * columnGap;
    columns.domainX =
        columns.conditionsX + text.horizontalAdvance(conditions[1]) + pixels * columnGap;
    columns.right = columns.domainX + text.horizontalAdvance(domainVars) +
                    symbol.horizontalAdvance(elementOf + fonts.setName) + 2 * pixels * symbolGap;
    return columns;
}

// The columns at the largest size at which the widest line still fits the
// width, with what is left over spread evenly to both sides.
Columns fittedColumns(const Fonts& fonts, int scale, int width, qreal margin) {
    int pixels = 14 * scale;
    Columns columns = columnsAt(fonts, pixels, margin);
    while (columns.right > width - margin && pixels > 9 * scale)
        columns = columnsAt(fonts, --pixels, margin);
    const qreal shift = std::floor((width - margin - columns.right) / 2);
    for (qreal* x :
         {&columns.lhsX, &columns.braceX, &columns.casesX, &columns.conditionsX, &columns.domainX})
        *x += shift;
    return columns;
}

// Whole-pixel positions keep the hinted glyphs sharp; the block of three
// lines is centred on the visible ink from cap height to descender.
std::array<qreal, 3> baselinesOf(const QFontMetricsF& metrics, int pixels, int height) {
    const qreal step = std::round(pixels * 1.85);
    const qreal inkHeight = 2 * step + metrics.capHeight() + metrics.descent();
    const qreal first = std::round((height - inkHeight) / 2 + metrics.capHeight());
    return {first, first + step, first + 2 * step};
}

void drawLines(QPainter& painter, const Fonts& fonts, const Columns& columns,
               const std::array<qreal, 3>& baselines) {
    const QFont text = pixelFont(fonts.text, columns.pixels);
    const QFont symbol = pixelFont(fonts.symbol, columns.pixels);
    painter.setFont(text);
    painter.drawText(QPointF(std::round(columns.lhsX), baselines[1]), lhs);
    for (int i = 0; i < 3; ++i) {
        painter.drawText(QPointF(std::round(columns.casesX), baselines[i]), cases[i]);
        painter.drawText(QPointF(std::round(columns.conditionsX), baselines[i]), conditions[i]);
    }
    const qreal gap = columns.pixels * symbolGap;
    qreal x = std::round(columns.domainX);
    painter.drawText(QPointF(x, baselines[1]), domainVars);
    x = std::round(x + QFontMetricsF(text).horizontalAdvance(domainVars) + gap);
    painter.setFont(symbol);
    painter.drawText(QPointF(x, baselines[1]), elementOf);
    x = std::round(x + QFontMetricsF(symbol).horizontalAdvance(elementOf) + gap);
    painter.drawText(QPointF(x, baselines[1]), fonts.setName);
}

// The brace from the cap height of the first line to the descender of the
// last, in a pen of `scale` pixels.
void drawBrace(QPainter& painter, const Columns& columns, const QFontMetricsF& metrics,
               const std::array<qreal, 3>& baselines, int scale) {
    painter.setPen(QPen(Qt::black, scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const qreal top = baselines[0] - metrics.capHeight() - scale;
    const qreal bottom = baselines[2] + metrics.descent();
    painter.drawPath(brace(columns.braceX, top, columns.pixels * braceWidth, bottom, scale));
}

// Qt saves a palette running from black to white as a greyscale PNG; one
// running from white to black stays a palette PNG.
QImage withGreyPalette(const QImage& image) {
    QList<QRgb> greys;
    for (int i = 255; i >= 0; --i)
        greys.append(qRgb(i, i, i));
    return image.convertToFormat(QImage::Format_Indexed8, greys, Qt::ThresholdDither);
}

// The picture at `scale` times 300 × 75 pixels: each size is laid out afresh
// at its own font size, so that the hinted glyphs stay sharp.
QImage drawDefinition(int scale) {
    const int width = 300 * scale;
    const int height = 75 * scale;
    const Fonts fonts = pickFonts();
    const Columns columns = fittedColumns(fonts, scale, width, 2 * scale);

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(pixelFont(fonts.text, columns.pixels));
    const std::array<qreal, 3> baselines = baselinesOf(metrics, columns.pixels, height);
    drawLines(painter, fonts, columns, baselines);
    drawBrace(painter, columns, metrics, baselines, scale);
    painter.end();

    QTextStream(stdout) << "FiboBild " << width << " x " << height << ": " << fonts.text << " and "
                        << fonts.symbol << ", " << columns.pixels << " px\n";
    return withGreyPalette(image);
}

// The chip is laid out on a 32 × 32 grid with whole-unit shapes, so the 32
// pixel icon is exactly pixel-aligned and the larger ones are drawn afresh
// from the same shapes with rounder details.
QImage drawIcon(int size) {
    const QColor pinLight(0xc0, 0xc0, 0xc0);
    const QColor pinShadow(0x80, 0x80, 0x80);
    const QColor body(0x20, 0x20, 0x20);
    const QColor bodyEdge(0x60, 0x60, 0x60);
    const QColor label(0xff, 0xff, 0xff);
    const bool detailed = size >= 64;

    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    painter.setPen(Qt::NoPen);

    // Five pins on each side; each has a shadowed half so it reads as metal.
    for (int i = 0; i < 5; ++i) {
        const int at = 7 + 4 * i;
        painter.setBrush(pinLight);
        painter.drawRect(QRectF(at, 2, 2, 4));
        painter.drawRect(QRectF(at, 26, 2, 4));
        painter.drawRect(QRectF(2, at, 4, 2));
        painter.drawRect(QRectF(26, at, 4, 2));
        painter.setBrush(pinShadow);
        painter.drawRect(QRectF(at + 1, 2, 1, 4));
        painter.drawRect(QRectF(at + 1, 26, 1, 4));
        painter.drawRect(QRectF(2, at + 1, 4, 1));
        painter.drawRect(QRectF(26, at + 1, 4, 1));
    }

    const qreal corner = detailed ? 1.0 : 0.0;
    painter.setBrush(bodyEdge);
    painter.drawRoundedRect(QRectF(5, 5, 22, 22), corner, corner);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(6, 6, 20, 20), corner * 0.5, corner * 0.5);

    // The pin-1 mark.
    painter.setBrush(bodyEdge);
    if (detailed)
        painter.drawEllipse(QPointF(9.5, 9.5), 1.5, 1.5);
    else
        painter.drawRect(QRectF(8, 8, 2, 2));

    // "AK" in a 5 × 7 dot lettering, which stays legible at 32 pixels.
    static const char* const letters[7] = {
        ".###.  #...#", "#...#  #..#.", "#...#  #.#..", "#####  ##...",
        "#...#  #.#..", "#...#  #..#.", "#...#  #...#",
    };
    painter.setBrush(label);
    for (int row = 0; row < 7; ++row)
        for (int column = 0; letters[row][column] != '\0'; ++column)
            if (letters[row][column] == '#')
                painter.drawRect(QRectF(10 + column, 13 + row, 1, 1));
    painter.end();
    return image;
}

bool save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    if (image.save(path, "PNG"))
        return true;
    QTextStream(stderr) << "cannot write " << path << "\n";
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: " << argv[0] << " OUTPUT-FOLDER\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);

    // Qt takes the "@2x" files on screens of twice the density.
    bool ok = save(drawDefinition(1), out + "/FiboBild.png");
    ok = save(drawDefinition(2), out + "/FiboBild@2x.png") && ok;
    ok = save(drawIcon(32), out + "/Ackermann.png") && ok;
    ok = save(drawIcon(64), out + "/Ackermann@2x.png") && ok;
    for (int size : {32, 64, 128, 256}) {
        const QString dir = QString("%1/icons/hicolor/%2x%2/apps").arg(out).arg(size);
        ok = save(drawIcon(size), dir + "/ackermann.png") && ok;
    }
    return ok ? 0 : 1;
}
