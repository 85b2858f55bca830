/*
 * Implements the form's controls: a Control keeps its place and size in twips and turns them into
 * pixels through the runtime's twips per pixel. Controls that are not windowed draw themselves in
 * paint() and, on any change, ask their container's Surface to repaint whole. Windowed kinds own a
 * Qt widget placed at the same pixel rectangle; their widget classes pass mouse, key and focus
 * events to the input layer and raise Change or Click through the runtime's dispatch. Each control
 * joins its parent Container's children list when built and leaves it when destroyed; the end of
 * that list is the top for hit testing and zOrder. HtmlView reads pages and their pictures within
 * the same limits as data files, and builds its browser only when first shown or asked for.
 */
#include "platform/controls.h"

#include "platform/color.h"
#include "platform/form.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "platform/surface.h"
#include "platform/text.h"

#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plat {

namespace {

    // Rounds each edge of the twip rectangle to whole pixels and turns a negative width or height
    // into zero; e.g. a pixelRect of (10.4, 3.6, 99.5, -2) gives QRect(10, 4, 100, 0).
    QRect pixelGeometry(const Control& c)
    {
        const QRectF r = c.pixelRect();
        return QRect(int(std::lround(r.x())), int(std::lround(r.y())),
            std::max(0, int(std::lround(r.width()))), std::max(0, int(std::lround(r.height()))));
    }

    // Does nothing when there is no widget to place.
    void placeWidget(QWidget* w, const Control& c)
    {
        if (!w)
            return;
        w->setGeometry(pixelGeometry(c));
        // A control smaller than a pixel takes no input; zero-sized widgets vanish by themselves.
        w->setAttribute(Qt::WA_TransparentForMouseEvents, c.subPixel());
    }

    // CRLF is replaced before lone CR, else each CRLF would become two breaks; e.g. "a\r\nb\rc"
    // becomes "a\nb\nc".
    QString withLineBreaks(const QString& caption)
    {
        QString s = caption;
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return s;
    }

    // Alignment code 1 is right, 2 is centred, and any other value, 0 included, is left.
    Qt::Alignment horizontal(int alignment)
    {
        switch (alignment) {
        case 1:
            return Qt::AlignRight;
        case 2:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
        }
    }

    // Colors go through toQColor; a nonzero borderStyle gives a one-pixel solid frame, zero gives
    // none.
    QString styleSheetFor(uint32_t fore, uint32_t back, int borderStyle)
    {
        return QStringLiteral("color: %1; background-color: %2; %3")
            .arg(toQColor(fore).name(), toQColor(back).name(),
                borderStyle ? QStringLiteral("border: 1px solid #7f9db9;")
                            : QStringLiteral("border: none;"));
    }

} // namespace

// Control --------------------------------------------------------------------------------------

Control::Control(Container& parent, QString name, int index)
    : parent_(&parent)
    , name_(std::move(name))
    , index_(index)
{
    // A new control goes to the end of the list, so it is the topmost sibling for lightweightAt's
    // hit test.
    parent.children_.push_back(this);
}

// Leaves the parent's list, the surface and the form so none of them keeps a pointer to it, then
// asks for a repaint so the area it covered is redrawn; the parent must still exist here.
Control::~Control()
{
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (Surface* s = parent_->surface())
        s->forgetControl(this);
    parent_->form().forgetControl(this);
    repaint();
}

Form& Control::form() const { return parent_->form(); }
Runtime& Control::runtime() const { return parent_->form().runtime(); }

// Each of these setters skips an unchanged value, so only a real change reaches geometryChanged's
// placement and repaint.
void Control::setLeft(double v)
{
    if (left_ == v)
        return;
    left_ = v;
    geometryChanged();
}
void Control::setTop(double v)
{
    if (top_ == v)
        return;
    top_ = v;
    geometryChanged();
}
void Control::setWidth(double v)
{
    if (width_ == v)
        return;
    width_ = v;
    geometryChanged();
}
void Control::setHeight(double v)
{
    if (height_ == v)
        return;
    height_ = v;
    geometryChanged();
}

// A negative width or height keeps that side as it is; e.g. move(120, 60, -1, 300) changes place
// and height only, and returns at once when both already match.
void Control::move(double left, double top, double width, double height)
{
    // A step sets most places again unchanged; only a change is placed and repainted.
    if (left_ == left && top_ == top && (width < 0 || width_ == width)
        && (height < 0 || height_ == height))
        return;
    left_ = left;
    top_ = top;
    if (width >= 0)
        width_ = width;
    if (height >= 0)
        height_ = height;
    geometryChanged();
}

// Only the flag and a repaint; WindowedControl also shows or hides its widget.
void Control::setVisible(bool v)
{
    if (visible_ == v)
        return;
    visible_ = v;
    repaint();
}

// The flag alone; WindowedControl passes it on to its widget, and lightweightAt skips disabled
// controls.
void Control::setEnabled(bool v) { enabled_ = v; }

// Walks up through parent containers that are themselves controls and stops at the first that is
// not; any hidden ancestor makes this control count as hidden even when its own flag is set.
bool Control::visibleInForm() const
{
    if (!visible_)
        return false;
    for (Container* c = parent_; c;) {
        Control* ctl = c->asControl();
        if (!ctl)
            break;
        if (!ctl->visible())
            return false;
        c = &ctl->parent();
    }
    return true;
}

// Accepts codes 0 to 15 and kCustomPointer; anything else leaves the pointer as it was and fails
// with InvalidProperty.
Status Control::setMousePointer(int pointer)
{
    if (!((pointer >= 0 && pointer <= 15) || pointer == kCustomPointer))
        return Status::failure(err::InvalidProperty, QStringLiteral("Invalid property value"));
    pointer_ = pointer;
    applyCursor();
    return {};
}

Status Control::setMouseIcon(const QString& path)
{
    auto pic = loadPicture(path);
    if (!pic)
        return pic.status();
    mouseIcon_ = pic.value();
    applyCursor();
    return {};
}

void Control::applyCursor()
{
    // Lightweight controls get their pointer from the surface as the mouse moves over them.
    QWidget* w = widget();
    if (!w)
        return;
    // Only a custom pointer with a loaded icon, 0 (default), 2 (cross) and 3 (I-beam) get a cursor
    // of their own; every other accepted code, and a custom one without an icon, shows the arrow.
    if (pointer_ == kCustomPointer && !mouseIcon_.isNull())
        w->setCursor(form().runtime().cursorOf(mouseIcon_));
    else if (pointer_ == 0)
        w->unsetCursor();
    else if (pointer_ == 2)
        w->setCursor(Qt::CrossCursor);
    else if (pointer_ == 3)
        w->setCursor(Qt::IBeamCursor);
    else
        w->setCursor(Qt::ArrowCursor);
}

// Position 0 moves the control to the end of its siblings, the top, and raises its widget; any
// other value moves it to the front, the bottom, and lowers it.
void Control::zOrder(int position)
{
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (position == 0)
        v.push_back(this);
    else
        v.insert(v.begin(), this);
    if (QWidget* w = widget()) {
        if (position == 0)
            w->raise();
        else
            w->lower();
    }
    repaint();
}

// Fails with InvalidProcedureCall unless the control can take focus, is enabled, is visible with
// all its ancestors and its form is shown; with no widget the form still records the focus.
Status Control::setFocus()
{
    if (!canFocus() || !enabled_ || !visibleInForm() || !form().visible())
        return Status::failure(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call"));
    if (QWidget* w = widget())
        w->setFocus(Qt::OtherFocusReason);
    form().noteFocus(this);
    return {};
}

// Each axis is divided by its own twips per pixel; e.g. at 15 twips per pixel, Left 1500 and Width
// 300 give x 100 and width 20.
QRectF Control::pixelRect() const
{
    const double tx = tppX(), ty = tppY();
    return QRectF(left_ / tx, top_ / ty, width_ / tx, height_ / ty);
}

// True when either side is under one pixel; placeWidget and lightweightAt then give such a control
// no mouse input.
bool Control::subPixel() const { return width_ < tppX() || height_ < tppY(); }
double Control::tppX() const { return runtime().twipsPerPixelX(); }
double Control::tppY() const { return runtime().twipsPerPixelY(); }

// Copies only the shared design properties; name and visibility stay. move() places the control,
// so a widget follows at once.
void Control::copyDesignFrom(const Control& other)
{
    move(other.left_, other.top_, other.width_, other.height_);
    enabled_ = other.enabled_;
    toolTip_ = other.toolTip_;
    pointer_ = other.pointer_;
    mouseIcon_ = other.mouseIcon_;
}

void Control::geometryChanged()
{
    placeWidget(widget(), *this);
    repaint();
}

// Windowed controls are drawn by their own widget; any other change redraws the parent's whole
// surface, if it has one.
void Control::repaint() const
{
    if (!isWindowed())
        if (Surface* s = parent_->surface())
            s->repaintAll();
}

// Container ------------------------------------------------------------------------------------

Container::Container(Form& form)
    : form_(&form)
{
}

Container::~Container() = default;

// A container that is itself a control raises events on that control, any other on the form.
EventSlots& Container::eventSlots()
{
    if (Control* c = asControl())
        return *c;
    return *form_;
}

// Scans from the last child, the topmost, and returns the first control that is not windowed, is
// visible, enabled, takes the mouse, is at least a pixel in size and contains the point; null when
// none does.
Control* Container::lightweightAt(const QPointF& px) const
{
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        Control* c = *it;
        if (c->isWindowed() || !c->visible() || !c->enabled() || !c->takesMouse() || c->subPixel())
            continue;
        if (c->pixelRect().contains(px))
            return c;
    }
    return nullptr;
}

// Children are ordered by where their name stands in names; unlisted names all share the rank past
// the end and stable_sort keeps their order, so they go last. E.g. names {"b", "a"} with children
// a, c, b gives b, a, c. Widgets are then raised in that order, so the last one ends on top, and
// chained into tab order.
void Container::restack(std::initializer_list<QStringView> names)
{
    auto rank = [&](const Control* c) {
        return std::find(names.begin(), names.end(), QStringView(c->name())) - names.begin();
    };
    std::stable_sort(children_.begin(), children_.end(),
        [&](const Control* a, const Control* b) { return rank(a) < rank(b); });
    QWidget* previous = nullptr;
    for (Control* c : children_) {
        QWidget* w = c->widget();
        if (!w)
            continue;
        w->raise();
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    if (surface_)
        surface_->update();
}

// A container's color and picture are drawn by its surface, so each change repaints it whole.
void Container::setBackColor(uint32_t c)
{
    backColor_ = c;
    if (surface_)
        surface_->repaintAll();
}

// On a load failure its status is returned and the current picture stays.
Status Container::setPicture(const QString& path)
{
    auto pic = loadPicture(path);
    if (!pic)
        return pic.status();
    setPicture(pic.value());
    return {};
}

// pictureChanged runs before the repaint, so an auto-sizing container resizes first.
void Container::setPicture(const Picture& p)
{
    picture_ = p;
    pictureChanged();
    if (surface_)
        surface_->repaintAll();
}

// Label ----------------------------------------------------------------------------------------

Label::Label(Container& parent, QString name, int index)
    : Control(parent, std::move(name), index)
{
}

// fit() may resize the label; the repaint runs anyway, since the text changed even if the size did
// not.
void Label::setCaption(const QString& c)
{
    caption_ = c;
    fit();
    repaint();
}
void Label::setAutoSize(bool a)
{
    autoSize_ = a;
    fit();
}
void Label::setWordWrap(bool w)
{
    wordWrap_ = w;
    fit();
}
void Label::setBackStyle(int s)
{
    backStyle_ = s;
    repaint();
}
void Label::setBackColor(uint32_t c)
{
    backColor_ = c;
    repaint();
}
void Label::setForeColor(uint32_t c)
{
    foreColor_ = c;
    repaint();
}
void Label::setAlignment(int a)
{
    alignment_ = a;
    repaint();
}
void Label::setFont(const FontSpec& f)
{
    font_ = f;
    fit();
    repaint();
}
// These three change one field and go through setFont, so the label refits and repaints.
void Label::setFontSize(double points)
{
    font_.size = points;
    setFont(font_);
}
void Label::setFontName(const QString& name)
{
    font_.name = name;
    setFont(font_);
}
void Label::setFontBold(bool b)
{
    font_.bold = b;
    setFont(font_);
}
void Label::setBorderStyle(int s)
{
    borderStyle_ = s;
    repaint();
}

// Only with AutoSize on: without WordWrap both sides follow the caption, with it the width stays
// and only the height grows. The measurement in measured_ is redone only when caption, wrap width,
// font or twips per pixel differ.
void Label::fit()
{
    if (!autoSize_)
        return;
    // A step sets most captions again unchanged; measuring with the font is the dear part.
    const double tpp = tppY();
    // In pixels and at least 1, so a zero-width label still wraps; 0 marks an unwrapped
    // measurement in the cache.
    const double wrapWidth = wordWrap_ ? std::max(1.0, width() / tppX()) : 0;
    if (!(measured_.caption == caption_ && measured_.wrapWidth == wrapWidth
            && measured_.font == font_ && measured_.twipsPerPixel == tpp)) {
        const QFontMetricsF fm(toQFont(font_, tpp));
        const QString text = withLineBreaks(caption_);
        QSizeF px;
        if (wordWrap_) {
            // Width stays; the height grows to hold the wrapped caption.
            px = fm.boundingRect(
                       QRectF(0, 0, wrapWidth, 1e6), Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
                     .size();
            px.setWidth(wrapWidth);
        } else {
            px = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), 0, text).size();
            // An empty caption still gets one line's height, so the label does not shrink to
            // nothing.
            if (text.isEmpty())
                px = QSizeF(0, fm.height());
        }
        measured_ = { caption_, font_, tpp, wrapWidth, px, fm.height() };
    }
    const QSizeF px = measured_.pixels;
    // Pixels are rounded up before going back to twips so the text is not clipped; e.g. 37.2 by
    // 14.6 pixels at 15 twips per pixel gives 570 by 225 twips, and the height is never under one
    // line.
    const double w = std::ceil(px.width()) * tppX();
    const double h = std::ceil(std::max(px.height(), measured_.lineHeight)) * tppY();
    // One move places and repaints once, not once for each side.
    Control::move(left(), top(), w, h);
}

// Back style 1 fills the rectangle, border style 1 draws a black frame inset half a pixel so the
// one-pixel pen lies inside, and the caption is clipped to the label.
void Label::paint(QPainter& p) const
{
    const QRectF r = pixelRect();
    if (backStyle_ == 1)
        p.fillRect(r, toQColor(backColor_));
    if (borderStyle_ == 1) {
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (caption_.isEmpty())
        return;
    p.setClipRect(r);
    p.setFont(toQFont(font_, tppY()));
    p.setPen(toQColor(foreColor_));
    p.drawText(r, drawFlags(), withLineBreaks(caption_));
}

// Text always starts at the top; it wraps when WordWrap is on or when the label does not
// auto-size, so a fixed-size label breaks a long caption at its width.
int Label::drawFlags() const
{
    int flags = int(horizontal(alignment_)) | Qt::AlignTop;
    if (wordWrap_ || !autoSize_)
        flags |= Qt::TextWordWrap;
    return flags;
}

// Measures the caption as paint would draw it at the given width in twips and returns the size
// rounded up, in twips; e.g. width 1500 at 15 twips per pixel wraps at 100 pixels.
QSizeF Label::captionSize(double width) const
{
    const QFontMetricsF fm(toQFont(font_, tppY()));
    const QSizeF px = fm.boundingRect(QRectF(0, 0, std::max(1.0, width / tppX()), 1e6), drawFlags(),
                            withLineBreaks(caption_))
                          .size();
    return { std::ceil(px.width()) * tppX(), std::ceil(px.height()) * tppY() };
}

// The label's own properties are copied before setCaption, so its single refit and repaint use
// them; from a control of another kind only the shared properties come over.
void Label::copyDesignFrom(const Control& other)
{
    Control::copyDesignFrom(other);
    if (auto* o = dynamic_cast<const Label*>(&other)) {
        autoSize_ = o->autoSize_;
        wordWrap_ = o->wordWrap_;
        backStyle_ = o->backStyle_;
        backColor_ = o->backColor_;
        foreColor_ = o->foreColor_;
        alignment_ = o->alignment_;
        borderStyle_ = o->borderStyle_;
        font_ = o->font_;
        setCaption(o->caption_);
    }
}

// Image ----------------------------------------------------------------------------------------

Image::Image(Container& parent, QString name, int index)
    : Control(parent, std::move(name), index)
{
}

Status Image::setPicture(const QString& path)
{
    auto pic = loadPicture(path);
    if (!pic)
        return pic.status();
    setPicture(pic.value());
    return {};
}

// Without Stretch the image takes the picture's pixel size in twips; a null picture leaves the
// size as it is.
void Image::setPicture(const Picture& p)
{
    picture_ = p;
    if (!stretch_ && !p.isNull())
        Control::move(left(), top(), p.width() * tppX(), p.height() * tppY());
    repaint();
}

void Image::setStretch(bool s)
{
    stretch_ = s;
    repaint();
}

// A stretched picture fills the rectangle; otherwise it is drawn at its own size from the top-left
// and clipped.
void Image::paint(QPainter& p) const
{
    if (picture_.isNull())
        return;
    const QRectF r = pixelRect();
    p.setClipRect(r);
    if (stretch_)
        p.drawImage(r, picture_.image());
    else
        p.drawImage(r.topLeft(), picture_.image());
}

void Image::copyDesignFrom(const Control& other)
{
    Control::copyDesignFrom(other);
    if (auto* o = dynamic_cast<const Image*>(&other)) {
        stretch_ = o->stretch_;
        picture_ = o->picture_;
    }
}

// Shape ----------------------------------------------------------------------------------------

Shape::Shape(Container& parent, QString name, int index)
    : Control(parent, std::move(name), index)
{
}

void Shape::setBorderColor(uint32_t c)
{
    borderColor_ = c;
    repaint();
}
// Widths below 1 become 1.
void Shape::setBorderWidth(int w)
{
    borderWidth_ = std::max(1, w);
    repaint();
}
void Shape::setBorderStyle(int s)
{
    borderStyle_ = s;
    repaint();
}
void Shape::setShape(int s)
{
    shape_ = s;
    repaint();
}
void Shape::setFillStyle(int s)
{
    fillStyle_ = s;
    repaint();
}
void Shape::setFillColor(uint32_t c)
{
    fillColor_ = c;
    repaint();
}

// Border styles 0 to 6 map through kStyles, 0 being no pen, and any other draws solid; fill style
// 0 fills with the fill color, any other leaves the inside clear.
void Shape::paint(QPainter& p) const
{
    QRectF r = pixelRect();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    static const Qt::PenStyle kStyles[] = { Qt::NoPen, Qt::SolidLine, Qt::DashLine, Qt::DotLine,
        Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine };
    QPen pen(toQColor(borderColor_), borderWidth_);
    pen.setStyle(borderStyle_ >= 0 && borderStyle_ <= 6 ? kStyles[borderStyle_] : Qt::SolidLine);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(fillStyle_ == 0 ? QBrush(toQColor(fillColor_)) : Qt::NoBrush);
    // The border lies inside the rectangle, so a frame around an area covers nothing beyond it.
    const double inset = borderWidth_ / 2.0;
    r.adjust(inset, inset, -inset, -inset);
    // Shapes 1, 3 and 5 use the largest square centred in the inset rectangle; 2 and 3 draw
    // ellipses, 4 and 5 rounded rectangles with corners an eighth of each side, any other a
    // rectangle. E.g. 100 by 60 pixels with border width 4 insets to 96 by 56, and shape 3 draws a
    // 56-pixel circle.
    if (shape_ == 1 || shape_ == 3 || shape_ == 5) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    if (shape_ == 2 || shape_ == 3)
        p.drawEllipse(r);
    else if (shape_ == 4 || shape_ == 5)
        p.drawRoundedRect(r, r.width() / 8, r.height() / 8);
    else
        p.drawRect(r);
}

void Shape::copyDesignFrom(const Control& other)
{
    Control::copyDesignFrom(other);
    if (auto* o = dynamic_cast<const Shape*>(&other)) {
        borderColor_ = o->borderColor_;
        borderWidth_ = o->borderWidth_;
        borderStyle_ = o->borderStyle_;
        shape_ = o->shape_;
        fillStyle_ = o->fillStyle_;
        fillColor_ = o->fillColor_;
    }
}

// Line -----------------------------------------------------------------------------------------

Line::Line(Container& parent, QString name, int index)
    : Control(parent, std::move(name), index)
{
}

// The end points stay in twips and the control's box is set around them; e.g. (300, 900) to (100,
// 200) gives Left 100, Top 200, Width 200, Height 700. A horizontal or vertical line has a zero
// side, so it counts as sub-pixel.
void Line::setPoints(double x1, double y1, double x2, double y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    Control::move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

void Line::setBorderColor(uint32_t c)
{
    borderColor_ = c;
    repaint();
}

void Line::setBorderWidth(int w)
{
    borderWidth_ = std::max(1, w);
    repaint();
}

// Draws between the stored end points, not across the box, so the direction of the slant is kept.
void Line::paint(QPainter& p) const
{
    p.setPen(QPen(toQColor(borderColor_), borderWidth_));
    p.drawLine(QPointF(x1_ / tppX(), y1_ / tppY()), QPointF(x2_ / tppX(), y2_ / tppY()));
}

// WindowedControl ------------------------------------------------------------------------------

WindowedControl::WindowedControl(Container& parent, QString name, int index)
    : Control(parent, std::move(name), index)
{
}

// The widget is detached first so its handlers see no owner, then hidden and handed to
// deleteLater, which lets an event it is handling finish before it is freed.
WindowedControl::~WindowedControl()
{
    if (QWidget* w = widget_.data()) {
        if (auto* tied = dynamic_cast<ControlWidget*>(w))
            tied->detach();
        w->hide();
        w->deleteLater();
    }
}

// Stores the widget as this control's and shows it; it is placed only on the next geometry change.
void WindowedControl::adopt(QWidget* w)
{
    widget_ = w;
    w->show();
}

// Base first, for the flag and repaint, then the widget follows.
void WindowedControl::setVisible(bool v)
{
    Control::setVisible(v);
    if (widget_)
        widget_->setVisible(v);
}

void WindowedControl::setEnabled(bool v)
{
    Control::setEnabled(v);
    if (widget_)
        widget_->setEnabled(v);
}

void WindowedControl::setToolTipText(const QString& t)
{
    Control::setToolTipText(t);
    if (widget_)
        widget_->setToolTip(t);
}

// TextControl ----------------------------------------------------------------------------------

void TextControl::setFont(const FontSpec& f)
{
    font_ = f;
    applyStyle();
}

void TextControl::setForeColor(uint32_t c)
{
    foreColor_ = c;
    applyStyle();
}

void TextControl::setBackColor(uint32_t c)
{
    backColor_ = c;
    applyStyle();
}

void TextControl::setFrame(int borderStyle)
{
    borderStyle_ = borderStyle;
    applyStyle();
}

void TextControl::applyStyle()
{
    QWidget* w = widget();
    if (!w)
        return;
    // A step sets the same style again on every load, and each new style sheet repolishes the
    // widget: only a change is applied.
    const Style style { font_, tppY(), foreColor_, backColor_, borderStyle_ };
    if (applied_ == style)
        return;
    applied_ = style;
    const QFont font = toQFont(font_, tppY());
    // Set also when the widget never had a font set, since an inherited font may already compare
    // equal.
    if (!(w->font() == font) || !w->testAttribute(Qt::WA_SetFont))
        w->setFont(font);
    const QString sheet = styleSheetFor(foreColor_, backColor_, borderStyle_);
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
}

// PictureBox -----------------------------------------------------------------------------------

PictureBox::PictureBox(Container& parent, QString name, int index)
    : WindowedControl(parent, std::move(name), index)
    , Container(parent.form())
{
    // The PictureBox is both a control and a container: its own Surface, made inside the parent's,
    // is the widget placed for it and the surface its children draw on. Its back color starts as
    // ButtonFace.
    own_ = new Surface(*this, parent.surface());
    attachSurface(own_);
    adopt(own_);
    Container::setBackColor(syscolor::ButtonFace);
}

void PictureBox::setAutoSize(bool a)
{
    autoSize_ = a;
    pictureChanged();
}

// A nonzero style gives the surface a one-pixel grey frame and zero clears its sheet; the value is
// not kept.
void PictureBox::setBorderStyle(int s)
{
    if (own_)
        own_->setStyleSheet(
            s ? QStringLiteral("plat--Surface { border: 1px solid #808080; }") : QString());
}

// With AutoSize on, takes the picture's pixel size in twips; a null picture leaves the size.
void PictureBox::pictureChanged()
{
    if (autoSize_ && !picture().isNull())
        Control::move(left(), top(), picture().width() * tppX(), picture().height() * tppY());
}

// TextBox --------------------------------------------------------------------------------------

class TextBoxWidget : public QLineEdit, public ControlWidget {
public:
    // owner_ is cleared by detach when the TextBox is destroyed, and every handler checks it,
    // since the widget lives on until deleteLater runs.
    TextBoxWidget(TextBox& owner, QWidget* parent)
        : QLineEdit(parent)
        , owner_(&owner)
    {
        setMouseTracking(true);
        // Focus comes from a click or the program, never from the window's activation.
        setFocusPolicy(Qt::ClickFocus);
        // Only edits by the user raise Change here, as textEdited does not fire for setText;
        // owner_ is checked before dispatching and again inside the call.
        connect(this, &QLineEdit::textEdited, this, [this] {
            if (owner_)
                owner_->runtime().dispatch([this] {
                    if (owner_ && owner_->Change)
                        owner_->Change();
                });
        });
    }
    void detach() override { owner_ = nullptr; }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        QLineEdit::mousePressEvent(e);
        if (accepting())
            input::mouseDown(*owner_, e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        QLineEdit::mouseMoveEvent(e);
        if (accepting())
            input::mouseMove(*owner_, e);
    }
    // afterDouble_ is read and cleared first, so only the release that ends a double-click is
    // marked; whether it was the left button is passed along.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLineEdit::mouseReleaseEvent(e);
        const bool after = afterDouble_;
        afterDouble_ = false;
        if (accepting())
            input::mouseUp(*owner_, e, after, e->button() == Qt::LeftButton);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QLineEdit::mouseDoubleClickEvent(e);
        afterDouble_ = true;
        if (accepting())
            input::doubleClick(*owner_, e);
    }
    // KeyDown runs first, and KeyPress only if KeyDown did not eat the key and the owner still
    // exists; the line edit gets the key only when neither ate it and the box is not locked.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!accepting())
            return;
        bool eaten = false;
        owner_->runtime().dispatch(
            [&] { eaten = input::keyDown(*owner_, e) || (owner_ && input::keyPress(*owner_, e)); });
        if (!eaten && owner_ && !owner_->locked())
            QLineEdit::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        QLineEdit::keyReleaseEvent(e);
        if (accepting())
            owner_->runtime().dispatch([&] { input::keyUp(*owner_, e); });
    }
    // input::focusIn gets owner_ even when it is null.
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        input::focusIn(owner_);
    }

private:
    // Events reach the program only while the control exists and the input layer allows its form.
    bool accepting() const { return owner_ && input::allowed(owner_->form()); }
    TextBox* owner_ = nullptr;
    bool afterDouble_ = false;
};

TextBox::TextBox(Container& parent, QString name, int index, bool multiLine)
    : TextControl(parent, std::move(name), index)
    , multiLine_(multiLine)
{
    // The widget is made as a child of the parent container's surface.
    adopt(new TextBoxWidget(*this, parent.surface()));
    applyStyle();
}

// Relies on the widget adopted in the constructor being a TextBoxWidget.
QLineEdit* TextBox::edit() const { return static_cast<QLineEdit*>(widget()); }

QString TextBox::text() const { return edit() ? edit()->text() : QString(); }

// Signals are blocked while the text is set, so textEdited cannot fire; Change is then raised once
// through dispatch, even when the text is the same.
void TextBox::setText(const QString& t)
{
    QLineEdit* e = edit();
    if (!e)
        return;
    {
        QSignalBlocker block(e);
        e->setText(t);
    }
    runtime().dispatch([this] {
        if (Change)
            Change();
    });
}

// With a selection its start, otherwise the caret position.
int TextBox::selStart() const
{
    QLineEdit* e = edit();
    if (!e)
        return 0;
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

// Clamped to the text; e.g. 99 on a 5-character text puts the caret at 5.
void TextBox::setSelStart(int s)
{
    QLineEdit* e = edit();
    if (!e)
        return;
    e->setCursorPosition(std::clamp(s, 0, int(e->text().size())));
}

int TextBox::selLength() const { return edit() ? int(edit()->selectedText().size()) : 0; }

// Selects from selStart up to the text's end at most; e.g. start 3 on a 5-character text with n 10
// selects 2 characters, and 0 leaves only the caret at 3.
void TextBox::setSelLength(int n)
{
    QLineEdit* e = edit();
    if (!e)
        return;
    const int start = selStart();
    const int len = std::clamp(n, 0, int(e->text().size()) - start);
    if (len > 0)
        e->setSelection(start, len);
    else
        e->setCursorPosition(start);
}

QString TextBox::selText() const { return edit() ? edit()->selectedText() : QString(); }

void TextBox::setLocked(bool l)
{
    locked_ = l;
    if (edit())
        edit()->setReadOnly(l);
}

// Text is also centred vertically.
void TextBox::setAlignment(int a)
{
    alignment_ = a;
    if (edit())
        edit()->setAlignment(horizontal(a) | Qt::AlignVCenter);
}

// ListBox --------------------------------------------------------------------------------------

class ListBoxWidget : public QListWidget, public ControlWidget {
public:
    // Single selection, no horizontal scroll bar, focus by click only; like the text box it drops
    // its owner on detach.
    ListBoxWidget(ListBox& owner, QWidget* parent)
        : QListWidget(parent)
        , owner_(&owner)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    void detach() override { owner_ = nullptr; }

protected:
    // Unlike the text box, nothing reaches the list while input is not allowed, so a blocked click
    // cannot change the selection.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!accepting())
            return;
        QListWidget::mousePressEvent(e);
        input::mouseDown(*owner_, e);
        // A click on an entry selects it and raises Click, like setting ListIndex.
        if (owner_ && itemAt(e->position().toPoint()) && e->button() == Qt::LeftButton)
            owner_->runtime().dispatch([&] {
                if (owner_ && owner_->Click)
                    owner_->Click();
            });
    }
    // Both release flags are passed as false; the list's Click comes from the press.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QListWidget::mouseReleaseEvent(e);
        if (accepting())
            input::mouseUp(*owner_, e, false, false);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QListWidget::mouseDoubleClickEvent(e);
        if (accepting())
            input::doubleClick(*owner_, e);
    }
    // KeyDown may eat the key; otherwise the list handles it and Click is raised only if the
    // current row moved, e.g. Down on the last row raises nothing.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!accepting())
            return;
        bool eaten = false;
        owner_->runtime().dispatch([&] { eaten = input::keyDown(*owner_, e); });
        if (eaten || !owner_)
            return;
        const int before = currentRow();
        QListWidget::keyPressEvent(e);
        if (owner_ && currentRow() != before)
            owner_->runtime().dispatch([&] {
                if (owner_ && owner_->Click)
                    owner_->Click();
            });
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QListWidget::focusInEvent(e);
        input::focusIn(owner_);
    }

private:
    bool accepting() const { return owner_ && input::allowed(owner_->form()); }
    ListBox* owner_ = nullptr;
};

ListBox::ListBox(Container& parent, QString name, int index)
    : TextControl(parent, std::move(name), index)
{
    adopt(new ListBoxWidget(*this, parent.surface()));
    applyStyle();
}

QListWidget* ListBox::items() const { return static_cast<QListWidget*>(widget()); }

void ListBox::clear()
{
    if (items())
        items()->clear();
}

// An index outside 0 to count appends; e.g. -1 or 4 on a 3-item list adds at the end.
void ListBox::addItem(const QString& item, int index)
{
    QListWidget* l = items();
    if (!l)
        return;
    if (index < 0 || index > l->count())
        l->addItem(item);
    else
        l->insertItem(index, item);
}

// An index out of range fails with InvalidProcedureCall; takeItem hands the item over, so it is
// deleted here.
Status ListBox::removeItem(int index)
{
    QListWidget* l = items();
    if (!l || index < 0 || index >= l->count())
        return Status::failure(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call"));
    delete l->takeItem(index);
    return {};
}

// An index out of range gives an empty string.
QString ListBox::list(int index) const
{
    QListWidget* l = items();
    if (!l || index < 0 || index >= l->count())
        return {};
    return l->item(index)->text();
}

int ListBox::listCount() const { return items() ? items()->count() : 0; }

int ListBox::listIndex() const { return items() ? items()->currentRow() : -1; }

// Accepts -1, which clears the selection, up to count minus 1; signals are blocked during the
// change, and Click is then raised once, for -1 and for the same row too.
Status ListBox::setListIndex(int index)
{
    QListWidget* l = items();
    if (!l || index < -1 || index >= l->count())
        return Status::failure(err::InvalidProperty, QStringLiteral("Invalid property value"));
    {
        QSignalBlocker block(l);
        if (index < 0) {
            l->setCurrentRow(-1);
            l->clearSelection();
        } else {
            l->setCurrentRow(index);
        }
    }
    runtime().dispatch([this] {
        if (Click)
            Click();
    });
    return {};
}

// HtmlView -------------------------------------------------------------------------------------

namespace {

    // The pictures a page shows are read as every other picture is (a plain file within the
    // data-file limit, checked whole and held to the pixel limit before it is decoded), never by
    // the browser's own reader, which reads whatever the page names whole and decodes pictures
    // far past the limit. Names resolve as the browser resolves them.
    class PageBrowser : public QTextBrowser {
    public:
        using QTextBrowser::QTextBrowser;

    protected:
        QVariant loadResource(int type, const QUrl& name) override
        {
            if (type != QTextDocument::ImageResource) {
                // A style sheet or linked page is read like a data file too: within its limit,
                // never a pipe or a device that would read for ever.
                if (!name.scheme().isEmpty() && !name.isLocalFile())
                    return QTextBrowser::loadResource(type, name);
                Result<QByteArray> bytes
                    = readBytes(name.isLocalFile() ? name.toLocalFile() : name.path());
                // Refused: empty, never nothing, on which the document reads the file itself.
                return QVariant(bytes ? bytes.value() : QByteArray());
            }
            // A data address is decoded from its own bytes, a file or relative name goes through
            // loadPicture, and other schemes are not read.
            Result<Picture> picture = Picture {};
            if (name.scheme() == QLatin1String("data"))
                picture = decodePicture(dataOf(name));
            else if (name.scheme().isEmpty() || name.isLocalFile())
                picture = loadPicture(name.isLocalFile() ? name.toLocalFile() : name.path());
            if (picture && !picture.value().isNull())
                return picture.value().image();
            return missingPicture();
        }

    private:
        // What a picture that is missing or refused shows: the file icon, which the browser shows
        // for a picture it cannot find. Never an empty image, on which the page would read the
        // name itself.
        QImage missingPicture() const
        {
            // If the style has no file icon, a 1 by 1 transparent image is returned, which is
            // still not null.
            QImage icon = style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16).toImage();
            if (icon.isNull()) {
                icon = QImage(1, 1, QImage::Format_ARGB32);
                icon.fill(Qt::transparent);
            }
            return icon;
        }

        // The bytes of a "data:" address: "data:image/png;base64,iVBOR..." and the like.
        static QByteArray dataOf(const QUrl& url)
        {
            // Everything after the first comma is the payload, percent-decoded, then
            // base64-decoded when the header ends in ";base64"; no comma gives nothing. E.g.
            // "data:text/plain,a%20b" gives "a b".
            const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
            const qsizetype comma = path.indexOf(',');
            if (comma < 0)
                return {};
            const QByteArray payload = QByteArray::fromPercentEncoding(path.mid(comma + 1));
            return path.left(comma).endsWith(";base64") ? QByteArray::fromBase64(payload) : payload;
        }
    };

    // The browser is dear to build, and it lays out its empty page at once in the default font,
    // loading a face of its own: a page on a panel that stays closed (the home window's help)
    // gets it only when first shown, or when asked for its page. Until then the page waits here.
    class HtmlHost : public QWidget {
    public:
        explicit HtmlHost(QWidget* parent)
            : QWidget(parent)
        {
            setFocusPolicy(Qt::ClickFocus);
        }

        // Builds the browser on the first call: links are not followed, it fills the host and
        // takes its focus, and a page set before then is loaded once and dropped.
        QTextBrowser* browser()
        {
            if (!browser_) {
                browser_ = new PageBrowser(this);
                browser_->setOpenLinks(false);
                browser_->setFocusPolicy(Qt::ClickFocus);
                browser_->setGeometry(rect());
                setFocusProxy(browser_);
                if (waitingHtml_) {
                    browser_->setHtml(*waitingHtml_);
                    waitingHtml_.reset();
                }
                browser_->show();
            }
            return browser_;
        }

        // Before the browser exists only the latest page is kept.
        void setHtml(const QString& html)
        {
            if (browser_)
                browser_->setHtml(html);
            else
                waitingHtml_ = html;
        }

    protected:
        // Showing the host builds the browser if nothing has asked for it yet.
        void showEvent(QShowEvent*) override { browser(); }
        void resizeEvent(QResizeEvent*) override
        {
            if (browser_)
                browser_->setGeometry(rect());
        }

    private:
        QTextBrowser* browser_ = nullptr;
        std::optional<QString> waitingHtml_;
    };

}

HtmlView::HtmlView(Container& parent, QString name, int index)
    : WindowedControl(parent, std::move(name), index)
{
    adopt(new HtmlHost(parent.surface()));
}

// Asking for the browser builds it, even for a page that is not shown.
QTextBrowser* HtmlView::browser() const
{
    auto* host = static_cast<HtmlHost*>(widget());
    return host ? host->browser() : nullptr;
}

Status HtmlView::navigate(const QString& path)
{
    // A page is read like a data file: within its limit, never a folder, a pipe or a device.
    Result<QByteArray> read = readBytes(toNativeSeparators(path), kMaxPageBytes);
    if (!read)
        return read.status();
    // The page goes to the host, so a view not yet shown keeps it waiting.
    setHtml(pageText(read.value()));
    return {};
}

// UTF-8 only when the bytes name charset=utf-8 in one of these two spellings; any other page is
// decoded as GBK.
QString HtmlView::pageText(const QByteArray& bytes)
{
    const bool utf8 = bytes.contains("charset=utf-8") || bytes.contains("charset=UTF-8");
    return utf8 ? QString::fromUtf8(bytes) : decodeGbk(bytes);
}

// Whole when within kMaxPageBytes, every line is text, Qt takes it for possible rich text and, if
// it has an "<html" tag, it ends with "</html>" once trimmed; e.g. a file cut off before "</html>"
// is refused.
bool HtmlView::isWholePage(const QByteArray& bytes)
{
    if (bytes.size() > kMaxPageBytes)
        return false;
    const QString text = pageText(bytes);
    if (!isAllTextLines(splitLines(text)) || !Qt::mightBeRichText(text))
        return false;
    return !text.contains(QStringLiteral("<html"), Qt::CaseInsensitive)
        || text.trimmed().endsWith(QStringLiteral("</html>"), Qt::CaseInsensitive);
}

void HtmlView::setHtml(const QString& html)
{
    if (auto* host = static_cast<HtmlHost*>(widget()))
        host->setHtml(html);
}

// Builds the browser if needed and returns the HTML as Qt writes the document out, not the text
// that was set.
QString HtmlView::html() const { return browser() ? browser()->toHtml() : QString(); }

} // namespace plat
