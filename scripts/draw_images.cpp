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

// The picture at `scale` times 300 × 75 pixels: each size is laid out afresh
// at its own font size, so that the hinted glyphs stay sharp.
QImage drawDefinition(int scale) {
    const int width = 300 * scale;
    const int height = 75 * scale;
    const qreal margin = 2 * scale;

    const QString textFamily =
        pickFamily({"Liberation Serif", "DejaVu Serif", "Nimbus Roman"}, "AKwenn" + minus);
    // Liberation Serif lacks the set symbols, so they come from a font that has them.
    QString symbolFamily =
        pickFamily({textFamily, "DejaVu Serif", "Nimbus Roman"}, elementOf + naturals);
    QString setName = naturals;
    if (symbolFamily.isEmpty()) {
        symbolFamily = pickFamily({textFamily, "DejaVu Serif", "Nimbus Roman"}, elementOf);
        setName = "N";
    }

    const QString lhs = "AK(x, y) =";
    const QStringList cases = {"y +1", "AK(x " + minus + "1, 1)",
                               "AK(x " + minus + "1, AK(x, y " + minus + "1))"};
    const QStringList conditions = {"wenn x = 0", "wenn y = 0", "sonst"};
    const QString domainVars = "x, y";

    // Horizontal positions as fractions of the font size, so the layout keeps
    // its proportions at whatever size fits.
    const qreal braceWidth = 0.6;
    const qreal braceGap = 0.25;
    const qreal columnGap = 0.7;
    const qreal symbolGap = 0.2;

    // The largest size at which the widest line still fits the picture.
    int pixels = 14 * scale;
    qreal braceX, casesX, conditionsX, domainX, right;
    for (;; --pixels) {
        const QFontMetricsF text(pixelFont(textFamily, pixels));
        const QFontMetricsF symbol(pixelFont(symbolFamily, pixels));
        qreal widestCase = 0;
        for (const QString& c : cases)
            widestCase = std::max(widestCase, text.horizontalAdvance(c));
        braceX = margin + text.horizontalAdvance(lhs) + pixels * braceGap;
        casesX = braceX + pixels * (braceWidth + braceGap);
        conditionsX = casesX + widestCase + pixels * columnGap;
        domainX = conditionsX + text.horizontalAdvance(conditions[1]) + pixels * columnGap;
        right = domainX + text.horizontalAdvance(domainVars) +
                symbol.horizontalAdvance(elementOf + setName) + 2 * pixels * symbolGap;
        if (right <= width - margin || pixels <= 9 * scale)
            break;
    }

    // Spread what is left over evenly to both sides.
    const qreal shift = std::floor((width - margin - right) / 2);
    braceX += shift;
    casesX += shift;
    conditionsX += shift;
    domainX += shift;

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    const QFont text = pixelFont(textFamily, pixels);
    const QFont symbol = pixelFont(symbolFamily, pixels);
    const QFontMetricsF metrics(text);
    const QFontMetricsF symbolMetrics(symbol);

    // Whole-pixel positions keep the hinted glyphs sharp; the block of three
    // lines is centred on the visible ink from cap height to descender.
    const qreal step = std::round(pixels * 1.85);
    const qreal inkHeight = 2 * step + metrics.capHeight() + metrics.descent();
    const qreal firstBaseline = std::round((height - inkHeight) / 2 + metrics.capHeight());
    const qreal baselines[3] = {firstBaseline, firstBaseline + step, firstBaseline + 2 * step};

    painter.setFont(text);
    painter.drawText(QPointF(std::round(margin + shift), baselines[1]), lhs);
    for (int i = 0; i < 3; ++i) {
        painter.drawText(QPointF(std::round(casesX), baselines[i]), cases[i]);
        painter.drawText(QPointF(std::round(conditionsX), baselines[i]), conditions[i]);
    }
    qreal x = std::round(domainX);
    painter.drawText(QPointF(x, baselines[1]), domainVars);
    x = std::round(x + metrics.horizontalAdvance(domainVars) + pixels * symbolGap);
    painter.setFont(symbol);
    painter.drawText(QPointF(x, baselines[1]), elementOf);
    x = std::round(x + symbolMetrics.horizontalAdvance(elementOf) + pixels * symbolGap);
    painter.drawText(QPointF(x, baselines[1]), setName);

    painter.setPen(QPen(Qt::black, scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const qreal braceTop = baselines[0] - metrics.capHeight() - scale;
    const qreal braceBottom = baselines[2] + metrics.descent();
    painter.drawPath(brace(braceX, braceTop, pixels * braceWidth, braceBottom, scale));
    painter.end();

    QTextStream(stdout) << "FiboBild " << width << " x " << height << ": " << textFamily << " and "
                        << symbolFamily << ", " << pixels << " px\n";

    // Qt saves a palette running from black to white as a greyscale PNG; one
    // running from white to black stays a palette PNG.
    QList<QRgb> greys;
    for (int i = 255; i >= 0; --i)
        greys.append(qRgb(i, i, i));
    return image.convertToFormat(QImage::Format_Indexed8, greys, Qt::ThresholdDither);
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
