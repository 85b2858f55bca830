#pragma once

// Stand-in skin pictures drawn by tests: a fill with a frame and a word, and the four-frame
// strips of the skinned buttons, so renderings show where each picture lands.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <ostream>

namespace testsupport {

// Where a button of a box sits, from a corner of the box (`right`, `bottom`: which), in twips: a
// box grown for a long text keeps each button at its place from the corner nearest it.
struct CornerPlace {
    bool right = false, bottom = false;
    QPointF offset;
    bool operator==(const CornerPlace&) const = default;
};
inline CornerPlace placeFromNearestCorner(QSizeF box, QRectF button)
{
    CornerPlace p;
    p.right = button.center().x() > box.width() / 2;
    p.bottom = button.center().y() > box.height() / 2;
    p.offset = QPointF(p.right ? box.width() - button.left() : button.left(),
        p.bottom ? box.height() - button.top() : button.top());
    return p;
}
inline std::ostream& operator<<(std::ostream& os, const CornerPlace& p)
{
    return os << (p.bottom ? "bottom " : "top ") << (p.right ? "right" : "left") << " +"
              << p.offset.x() << "," << p.offset.y();
}

inline QImage skinPicture(
    int w, int h, QColor fill, const QString& text = {}, QColor ink = Qt::white)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    QPainter p(&img);
    p.setPen(fill.darker(160));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(ink);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
    return img;
}

// Four frames side by side: normal, hover, pressed, disabled.
inline QImage buttonStrip(int w, int h, const QString& text, QColor base = QColor(40, 110, 190))
{
    QImage img(4 * w, h, QImage::Format_RGB32);
    QPainter p(&img);
    const QColor fills[] = { base, base.lighter(130), base.darker(150), QColor(150, 150, 150) };
    for (int k = 0; k < 4; ++k)
        p.drawImage(k * w, 0, skinPicture(w, h, fills[k], text));
    return img;
}

// The skinned message box's pictures at their design sizes, written through `app` (anything
// with writeSkin(name, picture)): its background with a title band, logo, icons and buttons.
template <typename App> void writeMessageBoxSkins(App& app)
{
    QImage back = skinPicture(370, 250, QColor(235, 240, 248));
    QPainter(&back).fillRect(0, 0, 370, 36, QColor(30, 90, 170));
    app.writeSkin(QStringLiteral("l20069"), back);
    app.writeSkin(QStringLiteral("l20067"), skinPicture(24, 24, QColor(240, 180, 30), "K"));
    app.writeSkin(QStringLiteral("l20071"), skinPicture(48, 48, QColor(50, 120, 220), "?"));
    app.writeSkin(QStringLiteral("l20072"), skinPicture(48, 48, QColor(230, 150, 30), "!"));
    app.writeSkin(QStringLiteral("l20000"), buttonStrip(90, 30, QStringLiteral("取消")));
    app.writeSkin(QStringLiteral("l20001"), buttonStrip(90, 30, QStringLiteral("确定")));
    app.writeSkin(QStringLiteral("l20002"), buttonStrip(22, 22, QStringLiteral("-")));
    app.writeSkin(
        QStringLiteral("l20003"), buttonStrip(22, 22, QStringLiteral("×"), QColor(200, 60, 50)));
}

} // namespace testsupport
