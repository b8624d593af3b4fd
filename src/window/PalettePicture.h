// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>
#include <QPixmap>
#include <QRgb>

// A label whose pixmap, a black-on-white picture such as the definition's,
// is drawn in the palette's colours: each pixel's darkness is its share of
// the text colour, the rest is the base colour. So the picture reads on a
// dark palette as on a light one, and on black text and a white base it is
// drawn exactly as it is. The pixmap itself stays the picture as given, at
// whatever density it was made for; what is drawn follows the palette at
// every repaint.
class PalettePicture : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The pixmap in the colours it was last drawn in, and what it was made
    // from.
    QPixmap drawn;
    qint64 drawnFrom = 0;
    QRgb drawnText = 0, drawnBase = 0;
};
