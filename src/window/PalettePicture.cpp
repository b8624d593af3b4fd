// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "PalettePicture.h"

#include <QImage>
#include <QPainter>
#include <QStyle>

namespace {

// The share `darkness` out of 255 of `ink`, the rest of `paper`, rounded.
int mixed(int ink, int paper, int darkness) {
    // Adding 127 rounds to the nearest: ink 30, paper 200 and darkness 128 make 29240 / 255 =
    // 114.67, and (29240 + 127) / 255 gives 115. Darkness 255 gives exactly the ink, 0 exactly the
    // paper.
    return (ink * darkness + paper * (255 - darkness) + 127) / 255;
}

QPixmap inPaletteColours(const QPixmap& picture, QRgb text, QRgb base) {
    // This format holds each pixel in 32 bits, which lets the loop read and write a line as QRgb
    // values.
    QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int darkness = 255 - qGray(line[x]);
            line[x] = qRgb(mixed(qRed(text), qRed(base), darkness),
                           mixed(qGreen(text), qGreen(base), darkness),
                           mixed(qBlue(text), qBlue(base), darkness));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

void PalettePicture::paintEvent(QPaintEvent* event) {
    const QPixmap picture = pixmap();
    const QRgb text = palette().color(QPalette::Text).rgb();
    const QRgb base = palette().color(QPalette::Base).rgb();
    // The recoloured copy is made anew only when the pixmap or one of the two colours has changed;
    // other repaints reuse it.
    if (picture.cacheKey() != drawnFrom || text != drawnText || base != drawnBase) {
        drawn = picture.isNull() ? QPixmap() : inPaletteColours(picture, text, base);
        // Gives the copy the picture's density, so that it takes up the same space in the label.
        drawn.setDevicePixelRatio(picture.devicePixelRatio());
        drawnFrom = picture.cacheKey();
        drawnText = text;
        drawnBase = base;
    }
    // Short of memory the picture in its colours may fail to be made.
    if (drawn.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Left and right alignment swap under a right-to-left layout.
    style()->drawItemPixmap(&painter, contentsRect(),
                            QStyle::visualAlignment(layoutDirection(), alignment()), drawn);
}
