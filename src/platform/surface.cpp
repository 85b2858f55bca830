/*
 * Turns Qt events on a form's client area or a picture box into the program's own events and
 * paints that area. Mouse handlers pick the target through targetAt(), convert pixels to twips
 * with twipsIn(), and run the target's slots inside Runtime::dispatch(). capture_, pressed_ and
 * afterDoubleClick_ carry state from a press to the moves and the release after it. paintEvent()
 * reports each painted region to the top-level Surface, which paints it once more a little later.
 * The free functions in input do the same work for a windowed control's own widget, with
 * coordinates taken from the control's own pixel scale.
 */
#include "platform/surface.h"

#include "platform/color.h"
#include "platform/controls.h"
#include "platform/dialogwindow.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/runtime.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <utility>

namespace plat {

namespace input {

    // Only one button is mapped; any other button, such as a side button, gives 0, so handlers see
    // no button.
    int vbButton(Qt::MouseButton b)
    {
        switch (b) {
        case Qt::LeftButton:
            return button::Left;
        case Qt::RightButton:
            return button::Right;
        case Qt::MiddleButton:
            return button::Middle;
        default:
            return 0;
        }
    }

    // Unlike vbButton(), all held buttons are combined into one mask, as MouseMove reports them.
    int vbButtons(Qt::MouseButtons b)
    {
        int m = 0;
        if (b & Qt::LeftButton)
            m |= button::Left;
        if (b & Qt::RightButton)
            m |= button::Right;
        if (b & Qt::MiddleButton)
            m |= button::Middle;
        return m;
    }

    namespace {
        // Pixels times the control's twips per pixel; with 15 twips per pixel, pixel 10 becomes
        // 150 twips.
        QPointF twips(const Control& c, const QMouseEvent* e)
        {
            return QPointF(e->position().x() * c.tppX(), e->position().y() * c.tppY());
        }
    }

    // The press is noted with the runtime before any handler runs, so the handler already sees it.
    void mouseDown(Control& c, QMouseEvent* e)
    {
        c.runtime().notePress(e->globalPosition().toPoint());
        const QPointF p = twips(c, e);
        const int b = vbButton(e->button()), s = shiftMask(e->modifiers());
        c.runtime().dispatch([&] {
            if (c.MouseDown)
                c.MouseDown(b, s, p.x(), p.y());
        });
    }

    void mouseMove(Control& c, QMouseEvent* e)
    {
        const QPointF p = twips(c, e);
        const int b = vbButtons(e->buttons()), s = shiftMask(e->modifiers());
        c.runtime().dispatch([&] {
            if (c.MouseMove)
                c.MouseMove(b, s, p.x(), p.y());
        });
    }

    // Both handlers are copied before dispatch, and Click runs only while the form is still
    // loaded, so a MouseUp handler that unloads the form also stops the Click. Click is skipped
    // for the release that ends a double-click, and when the caller passes clickToo as false.
    void mouseUp(Control& c, QMouseEvent* e, bool afterDoubleClick, bool clickToo)
    {
        const QPointF p = twips(c, e);
        const int b = vbButton(e->button()), s = shiftMask(e->modifiers());
        Runtime& rt = c.runtime();
        Handler click = (!afterDoubleClick && clickToo) ? c.Click : Handler();
        MouseHandler up = c.MouseUp;
        Form& form = c.form();
        rt.dispatch([&] {
            if (up)
                up(b, s, p.x(), p.y());
            if (click && form.isLoaded())
                click();
        });
    }

    void doubleClick(Control& c, QMouseEvent* e)
    {
        c.runtime().dispatch([&] {
            if (c.DblClick)
                c.DblClick();
        });
    }

    // False once the program has ended, and false for every form but the modal one while a modal
    // form runs.
    bool allowed(Form& f)
    {
        Runtime& rt = f.runtime();
        Form* modal = rt.activeModal();
        return !rt.ended() && (!modal || modal == &f);
    }

    void focusIn(Control* c)
    {
        // The form is told only when the focus really moves, so repeated focus events report once.
        if (c && c->form().focusedControl() != c)
            c->form().noteFocus(c);
    }

    bool keyDown(EventSlots& s, QKeyEvent* e)
    {
        int code = virtualKey(*e);
        if (code == 0 || !s.KeyDown)
            return false;
        s.KeyDown(code, shiftMask(e->modifiers()));
        return code == 0;
    }

    bool keyPress(EventSlots& s, QKeyEvent* e)
    {
        const QString t = e->text();
        if (t.isEmpty() || !s.KeyPress)
            return false;
        // Return and Enter both report 13, whatever text the key event carries.
        int ascii = t.at(0).unicode();
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            ascii = 13;
        s.KeyPress(ascii);
        return ascii == 0;
    }

    void keyUp(EventSlots& s, QKeyEvent* e)
    {
        int code = virtualKey(*e);
        if (code != 0 && s.KeyUp)
            s.KeyUp(code, shiftMask(e->modifiers()));
    }

} // namespace input

Surface::Surface(Container& c, QWidget* parent)
    : QWidget(parent)
    , container_(&c)
{
    // Without mouse tracking, Qt would deliver moves only while a button is held, and MouseMove
    // and the cursor updates need them without one.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // A surface inside a window takes the focus only by a click; a top-level window may also take
    // it by Tab.
    setFocusPolicy(parent ? Qt::ClickFocus : Qt::StrongFocus);
}

Surface::~Surface() = default;

void Surface::detach()
{
    // The capture is cleared with the container, since it points into the same model.
    container_ = nullptr;
    capture_ = nullptr;
}

void Surface::forgetControl(Control* c)
{
    // A captured control that goes away must not receive the moves and release that follow.
    if (capture_ == c)
        capture_ = nullptr;
}

bool Surface::acceptsInput() const
{
    if (!container_)
        return false;
    if (!input::allowed(container_->form()))
        return false;
    // A disabled picture box takes no input, though its form would.
    if (Control* self = container_->asControl())
        return self->enabled();
    return true;
}

Control* Surface::targetAt(const QPointF& px) const
{
    return container_ ? container_->lightweightAt(px) : nullptr;
}

EventSlots& Surface::slotsOf(Control* c) const
{
    // Without a control, the events go to the container's own slots.
    return c ? static_cast<EventSlots&>(*c) : container_->eventSlots();
}

QPointF Surface::twipsIn(Control* c, const QPointF& px) const
{
    const Runtime& rt = container_->form().runtime();
    QPointF t(px.x() * rt.twipsPerPixelX(), px.y() * rt.twipsPerPixelY());
    // The result is relative to the control: pixel (20, 10) at 15 twips per pixel is (300, 150) on
    // the surface, and for a control at left 120, top 60 it becomes (180, 90).
    if (c)
        t -= QPointF(c->left(), c->top());
    return t;
}

void Surface::updateCursor(Control* c)
{
    // Without a lightweight control, the container's own control sets the pointer; a form has none
    // and shows pointer 0.
    Control* src = c ? c : (container_ ? container_->asControl() : nullptr);
    int pointer = src ? src->mousePointer() : 0;
    // A custom pointer with no icon falls through to the table like any other value.
    if (pointer == kCustomPointer && src && !src->mouseIcon().isNull()) {
        setCursor(container_->form().runtime().cursorOf(src->mouseIcon()));
        return;
    }
    static const Qt::CursorShape kShapes[] = { Qt::ArrowCursor, Qt::ArrowCursor, Qt::CrossCursor,
        Qt::IBeamCursor, Qt::ArrowCursor, Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor, Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor, Qt::WhatsThisCursor, Qt::SizeAllCursor };
    // The pointer value indexes kShapes directly; a value outside 0 to 15 gives the widget's
    // default cursor back.
    if (pointer >= 0 && pointer <= 15)
        setCursor(kShapes[pointer]);
    else
        unsetCursor();
}

void Surface::repaintAll()
{
    // While hidden, the flag stays false, so every request reaches update().
    if (repaintAsked_ && isVisible())
        return;
    // Qt drops a request while the widget is hidden and paints it whole when shown.
    repaintAsked_ = isVisible();
    update();
}

void Surface::paintEvent(QPaintEvent* e)
{
    // Cleared first, so a repaintAll() made during this painting asks again.
    repaintAsked_ = false;
    // The region is given in the top-level window's coordinates, so one burst gathers the
    // paintings of all surfaces in a window.
    if (auto* top = qobject_cast<Surface*>(window()))
        top->noteBurstPainting(e->region().translated(mapTo(top, QPoint(0, 0))));
    if (!container_)
        return;
    QPainter p(this);
    p.fillRect(rect(), toQColor(container_->backColor()));
    if (!container_->picture().isNull())
        p.drawImage(QPointF(0, 0), container_->picture().image());
    for (Control* c : container_->children()) {
        // Windowed controls paint themselves in their own widgets.
        if (c->isWindowed() || !c->visible())
            continue;
        // Each child paints between save() and restore(), so its pen, brush or transform never
        // reaches the next one.
        p.save();
        c->paint(p);
        p.restore();
    }
    // Only a top-level surface tells the form that it has been painted.
    if (isWindow())
        container_->form().notePainted();
}

void Surface::noteBurstPainting(const QRegion& inWindow)
{
    // A compositing manager (mutter) showed the window's first painting of a burst of changes
    // at times only in part, or not at all, though the window held it: the login's confirmation
    // page stayed the login page on the screen while only the progress bar grew over it, each
    // later painting reaching the screen for its own small part alone. A painting a little
    // later is taken whole; so what a burst painted is painted again once, after the first
    // frames of the manager. Where nothing composites the window is on the screen as painted.
    if (repaintingBurst_ || !isVisible())
        return;
    // Every painting adds to the region, but only the first one starts the timer.
    burst_ += inWindow;
    if (std::exchange(burstPending_, true))
        return;
    constexpr int kAfterFirstFramesMs = 120;
    QTimer::singleShot(kAfterFirstFramesMs, this, [this] { repaintBurst(); });
}

void Surface::repaintBurst()
{
    // Cleared first, so paintings from here on start a new burst.
    burstPending_ = false;
    const QRegion burst = std::exchange(burst_, QRegion());
    if (!isVisible() || burst.isEmpty() || !compositingManagerRuns())
        return;
    // repaint() paints at once and comes back through paintEvent(); the flag keeps that painting
    // from starting another burst.
    repaintingBurst_ = true;
    repaint(burst);
    repaintingBurst_ = false;
}

void Surface::mousePressEvent(QMouseEvent* e)
{
    if (!acceptsInput())
        return;
    Runtime& rt = container_->form().runtime();
    Control* target = targetAt(e->position());
    // Every move and the release until all buttons are up go to this control, or to the container
    // when it is null.
    capture_ = target;
    pressed_ = true;
    afterDoubleClick_ = false;
    pressSerial_ = rt.notePress(e->globalPosition().toPoint());
    // A click on a picture box gives it the focus.
    if (Control* self = container_->asControl(); self && self->visibleInForm())
        if (self->form().focusedControl() != self)
            self->setFocus().ignore();
    // container_ is looked at again after the focus change, since detach() may have cut it
    // meanwhile.
    if (!container_)
        return;
    EventSlots& s = slotsOf(target);
    const QPointF t = twipsIn(target, e->position());
    const int b = input::vbButton(e->button()), sh = shiftMask(e->modifiers());
    rt.dispatch([&] {
        if (s.MouseDown)
            s.MouseDown(b, sh, t.x(), t.y());
    });
}

void Surface::mouseMoveEvent(QMouseEvent* e)
{
    if (!acceptsInput())
        return;
    // A caption drag handled by the form takes the move, and no MouseMove is raised.
    if (container_->form().captionDragMove(
            e->globalPosition().toPoint(), e->buttons().testFlag(Qt::LeftButton)))
        return;
    // While a button is held after a press, the captured control gets the move even when the
    // pointer has left it.
    Control* target
        = (pressed_ && e->buttons() != Qt::NoButton) ? capture_ : targetAt(e->position());
    if (pressed_ && e->buttons() == Qt::NoButton)
        pressed_ = false;
    // The cursor stays unchanged during a drag.
    if (!(pressed_ && e->buttons() != Qt::NoButton))
        updateCursor(target);
    if (pressed_ && !capture_)
        target = nullptr; // the press was on the container itself
    EventSlots& s = slotsOf(target);
    const QPointF t = twipsIn(target, e->position());
    const int b = input::vbButtons(e->buttons()), sh = shiftMask(e->modifiers());
    container_->form().runtime().dispatch([&] {
        if (s.MouseMove)
            s.MouseMove(b, sh, t.x(), t.y());
    });
}

void Surface::mouseReleaseEvent(QMouseEvent* e)
{
    if (!acceptsInput())
        return;
    // A caption drag ends when the left button is no longer held.
    if (!e->buttons().testFlag(Qt::LeftButton))
        container_->form().captionDragMove(e->globalPosition().toPoint(), false);
    Control* target = pressed_ ? capture_ : targetAt(e->position());
    const bool wasPressed = pressed_;
    // Capture ends only when every button is up; releasing one of two held buttons keeps it.
    if (e->buttons() == Qt::NoButton) {
        pressed_ = false;
        capture_ = nullptr;
    }
    const bool afterDouble = afterDoubleClick_;
    afterDoubleClick_ = false;
    const QPointF t = twipsIn(target, e->position());
    // Click needs the release over the control that got the press; text and list boxes handle
    // their own clicks, so every target here is a picture-like control or a container.
    bool inside = target ? QRectF(0, 0, target->width(), target->height()).contains(t)
                         : rect().contains(e->position().toPoint());
    const int b = input::vbButton(e->button()), sh = shiftMask(e->modifiers());
    // The middle button never raises Click.
    const bool clickButton = b == button::Left || b == button::Right;
    Runtime& rt = container_->form().runtime();
    EventSlots& s = slotsOf(target);
    // Both handlers are copied before dispatch, as in input::mouseUp().
    Handler click = (wasPressed && inside && clickButton && !afterDouble) ? s.Click : Handler();
    MouseHandler up = s.MouseUp;
    Form& form = container_->form();
    rt.dispatch([&] {
        if (up)
            up(b, sh, t.x(), t.y());
        // An unload inside MouseUp takes the control away before its Click.
        if (click && container_ && form.isLoaded())
            click();
    });
}

void Surface::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!acceptsInput())
        return;
    // The second press of a double-click raises DblClick in place of MouseDown; the release
    // after it raises MouseUp without Click.
    Control* target = targetAt(e->position());
    // The double-click press captures just as a single press does, so the release goes to the same
    // control.
    capture_ = target;
    pressed_ = true;
    afterDoubleClick_ = true;
    Runtime& rt = container_->form().runtime();
    rt.notePress(e->globalPosition().toPoint());
    EventSlots& s = slotsOf(target);
    rt.dispatch([&] {
        if (s.DblClick)
            s.DblClick();
    });
}

void Surface::keyPressEvent(QKeyEvent* e)
{
    if (!acceptsInput())
        return;
    EventSlots& s = container_->eventSlots();
    container_->form().runtime().dispatch([&] {
        // KeyPress follows only when KeyDown did not eat the key, and only if the surface is still
        // attached after KeyDown.
        if (!input::keyDown(s, e) && container_)
            input::keyPress(container_->eventSlots(), e);
    });
}

void Surface::keyReleaseEvent(QKeyEvent* e)
{
    if (!acceptsInput())
        return;
    EventSlots& s = container_->eventSlots();
    container_->form().runtime().dispatch([&] { input::keyUp(s, e); });
}

void Surface::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (!container_)
        return;
    if (Control* self = container_->asControl())
        container_->form().noteFocus(self);
    else
        container_->form().noteFocus(nullptr);
}

void Surface::dropNativeWindow()
{
    // Only a hidden top-level surface whose native window exists is destroyed; a shown window or a
    // child is left alone.
    if (isWindow() && !isVisible() && testAttribute(Qt::WA_WState_Created))
        destroy();
}

void Surface::closeEvent(QCloseEvent* e)
{
    // The window manager's close goes through the form's unload, which may refuse.
    e->ignore();
    if (container_ && !container_->asControl())
        container_->form().runtime().dispatch([&] { container_->form().closeRequest(); });
}

void Surface::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    // Only a top-level form's window updates the form's position and size.
    if (container_ && !container_->asControl() && isWindow())
        container_->form().syncFromWindow();
}

void Surface::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (container_ && !container_->asControl() && isWindow())
        container_->form().syncFromWindow();
}

bool Surface::event(QEvent* e)
{
    // Before the window maps: what the window manager is to know of it.
    if (e->type() == QEvent::Show && container_ && !container_->asControl() && isWindow())
        container_->form().noteShowing();
    // The window manager restored, minimised or maximised the window.
    if (e->type() == QEvent::WindowStateChange && container_ && !container_->asControl()
        && isWindow())
        container_->form().noteWindowState();
    // Without a window manager an activated window may stand above the top-most ones.
    if (e->type() == QEvent::WindowActivate && container_ && !container_->asControl()
        && isWindow()) {
        // The form is noted as active before the top-most windows are raised above it.
        container_->form().runtime().noteActivated(container_->form());
        container_->form().runtime().raiseTopMost();
    }
    if (e->type() == QEvent::WindowDeactivate && container_ && !container_->asControl()
        && isWindow())
        container_->form().noteKeysLost();
    if (e->type() == QEvent::ToolTip && container_) {
        auto* he = static_cast<QHelpEvent*>(e);
        Control* c = targetAt(he->pos());
        Control* src = c ? c : container_->asControl();
        if (src && !src->toolTipText().isEmpty())
            QToolTip::showText(he->globalPos(), src->toolTipText(), this);
        else
            QToolTip::hideText();
        // The tooltip event is always taken here, and a target without text hides any tooltip
        // still shown.
        return true;
    }
    return QWidget::event(e);
}

} // namespace plat
