/*
 * Sets up and grows the frame shared by the skinned boxes. setUpBoxFrame runs at load: it applies
 * the box's icon, title, size and skin, and places the logo, title, drag strip and close button,
 * scaled by ScaleX and ScaleY. roomForText then works out how much a label must grow to show its
 * caption inside the work area. growBox applies that growth by stretching the skin through one row
 * and one column and shifting the strip and close button.
 */
#include "widgets/skinnedbox.h"

#include "core/system.h"
#include "platform/picture.h"
#include "widgets/dragstrip.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace widgets {

void setUpBoxFrame(core::System& sys, plat::Form& box, const BoxSkin& skin, const BoxFrame& frame)
{
    const core::AppState& st = sys.state;
    const double sx = st.ScaleX, sy = st.ScaleY;
    box.setBorderless(true);
    sys.logSkinFailure(box.setIcon(sys.skinFile(QStringLiteral("l62011"))));
    box.setCaption(st.AppTitle);
    box.move(box.left(), box.top(), skin.width * sx, skin.height * sy);
    sys.logSkinFailure(box.setPicture(sys.skinFile(skin.picture)));
    box.setTopMost(true);
    frame.logo.move(120 * sx, 90 * sy);
    sys.logSkinFailure(frame.logo.setPicture(sys.skinFile(QStringLiteral("l20067"))));
    frame.title.move(600 * sx, 180 * sy);
    frame.title.setFont({ QStringLiteral("宋体"), 10 * sx });
    frame.strip.move(0, 0, skin.stripWidth * sx, 540 * sy);
    makeDragStrip(frame.strip);
    // The close button's left comes from the box width set above, so the box must be sized first.
    frame.close.move(box.width() - 420 * sx, 90 * sy, 330 * sx, 330 * sy);
    sys.logSkinFailure(frame.close.setPicture(sys.skinFile(QStringLiteral("l20003"))));
}

QSizeF roomForText(const core::System& sys, plat::Form& box, const plat::Label& text)
{
    const double tx = sys.twipsPerPixelX(), ty = sys.twipsPerPixelY();
    const QRect area = sys.workArea();
    // Whole pixels, so the grown box is never a pixel past the work area.
    const double maxWider = std::max(0.0, std::floor(area.width() - box.width() / tx) * tx);
    const double maxTaller = std::max(0.0, std::floor(area.height() - box.height() / ty) * ty);
    const double width = text.width(), height = text.height();
    const auto tallerAt = [&](double wider) {
        return std::max(0.0, text.captionSize(width + wider).height() - height);
    };
    // A word wider than the text's width widens it first.
    double wider = std::clamp(text.captionSize(width).width() - width, 0.0, maxWider);
    // The widest word fits and the wrapped height stays in bounds, so no search is needed.
    if (tallerAt(wider) <= maxTaller)
        return { wider, tallerAt(wider) };
    // As tall as the work area lets it, then the least width that holds it, pixel by pixel.
    double fits = maxWider, fails = wider;
    // Even the widest box cannot hold the text, so it gets all the room there is.
    if (tallerAt(fits) > maxTaller)
        return { maxWider, maxTaller };
    // Bisection: `fits` always holds the text within maxTaller and `fails` never does. It stops
    // within one pixel, and each midpoint is floored to a whole pixel.
    while (fits - fails > tx) {
        const double mid = std::floor((fits + fails) / 2 / tx) * tx;
        (tallerAt(mid) <= maxTaller ? fits : fails) = mid;
    }
    return { fits, tallerAt(fits) };
}

namespace {
    // The picture with `count` copies of its row `at` inserted there (of its column, when
    // `columns`).
    QImage repeatLine(const QImage& image, int at, int count, bool columns)
    {
        const int along = columns ? image.width() : image.height();
        // A row or column outside the picture, or no copies, leaves the picture unchanged.
        if (count <= 0 || at < 0 || at >= along)
            return image;
        const auto band = [&](int from, int size) {
            return columns ? QRect(from, 0, size, image.height())
                           : QRect(0, from, image.width(), size);
        };
        QImage grown(image.size() + (columns ? QSize(count, 0) : QSize(0, count)),
            QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        QPainter p(&grown);
        // Source mode copies alpha as it stands instead of blending onto the transparent fill.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(band(0, at), image, band(0, at));
        p.drawImage(band(at, count), image, band(at, 1));
        // The tail starts at `at` itself, so that line appears count+1 times. For example, height
        // 10, at 4 and count 3 give 13 rows, with rows 4 to 7 copies of row 4.
        p.drawImage(band(at + count, along - at), image, band(at, along - at));
        return grown;
    }
}

void growBox(plat::Form& box, const BoxFrame& frame, QSizeF by, QPointF at)
{
    if (by.width() <= 0 && by.height() <= 0)
        return;
    const plat::Runtime& rt = box.runtime();
    const double tx = rt.twipsPerPixelX(), ty = rt.twipsPerPixelY();
    const QImage skin = box.area().picture().image();
    if (!skin.isNull())
        box.area().setPicture(plat::Picture(repeatLine(
            repeatLine(skin, int(at.y() / ty), int(std::lround(by.height() / ty)), false),
            int(at.x() / tx), int(std::lround(by.width() / tx)), true)));
    box.move(box.left(), box.top(), box.width() + by.width(), box.height() + by.height());
    // The strip and the close button grow and move by the same width as the window, so the button
    // keeps its corner.
    frame.strip.setWidth(frame.strip.width() + by.width());
    frame.close.setLeft(frame.close.left() + by.width());
}

} // namespace widgets
