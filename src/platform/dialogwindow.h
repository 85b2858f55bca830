#pragma once

// What the window manager is told of a window and asked for it. Above all the window of a
// dialog, the same for a form shown modally and for the standard message box: how the manager is
// told what it is, and where it goes over the window it serves; then a window of another kept
// out of task bars, and an activation.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QWidget;

namespace plat {

// Makes `window` a dialog of `owner` (none: of no window) before it is shown: a title and the
// close button only (no title at all when `frameless`), kept above its owner by the window
// manager (transient for it), out of task bars when it has an owner, and above every window
// when `topMost`. Its close goes through the
// window's own close handling. A manager that minimises it all the same (not every one reads
// the title's buttons) is answered by `restoreMinimisedDialog`.
void makeDialogWindow(QWidget& window, QWidget* owner, bool frameless, bool topMost);

// Whether a window manager runs on the display (it names itself on the root window); none on a
// display that is no X display.
bool windowManagerRuns();

// Whether a compositing manager runs on the display (it owns the _NET_WM_CM_Sn selection of the
// screen): the screen then shows each window from a copy the manager keeps.
bool compositingManagerRuns();

// Keeps `window`, a window of another, out of task bars and pagers (and so out of Alt+Tab): its
// owner's entry stands for it. Called before each map, since the window manager forgets a
// window's states when it is hidden.
void keepOutOfTaskBars(QWidget& window);

// Asks for `window` to be given the keyboard focus (its activation; a window manager may refuse).
// The window manager is asked also while a window that belongs to this one holds the focus,
// where the platform leaves the request out and only sets the focus itself.
void activateWindow(QWidget& window);

// Puts a minimised dialog back once the event that minimised it is over, if `stillWanted`
// says so then: hidden while it blocks, it would leave every window of the program dead. The
// window manager is asked for its activation (EWMH), which brings it back under every manager,
// then for that of `keys`, the window that is to have the keyboard, when that is another.
// `then` runs when it is back.
void restoreMinimisedDialog(
    QWidget& window, QWidget* keys, std::function<bool()> stillWanted, std::function<void()> then);

// Places `window` as it is shown: `place` sets its geometry for the frame the window manager
// puts around it. Called at once, with the frame the manager has put around the window when it
// is mapped, else with none; for a window not yet framed again once, when the manager tells
// its frame (asked of it now where it answers that, else as it frames the window); and again
// once `served` (the window it is placed on, if any), shown but not yet framed, has its frame.
// Without a window manager, or on a display that is no X display, the window has no frame.
void placeDialog(
    QWidget& window, QWidget* served, const std::function<void(const QMargins& frame)>& place);

// Whether the window manager has `window` full screen or maximised now, as it tells on the X
// server. The manager may move the window for such a state before the platform hears of the
// state itself. None for a window not yet made.
bool managerGrowsWindow(QWidget& window);

// Asks the window system for `geometry` (the client area) when the platform believes `window`
// has it already, and would leave the request out as one that changes nothing. Its belief
// follows the window manager's answers, which can come late: asked for A and then B, it takes
// A's answer after B was asked and believes A; a request for A now is left out, and B's answer
// then leaves the window at B for good. Nothing for a window not yet made.
void askGeometryAgain(QWidget& window, const QRect& geometry);

// `window`'s rectangle with the frame the window manager has put around it, as the manager
// tells it now (the platform's own idea of the frame can lag behind it).
QRect frameRect(QWidget& window);

// Where the window manager has `window` (its client area's top-left corner) as the X server
// tells it now, once the manager has it shown; none without a manager, whose X server puts a
// window where it is asked.
std::optional<QPoint> placeOnScreen(QWidget& window);

// The client rectangle of a dialog of `client` size whose whole window (the client and its
// `frame`) is centred on `over`, kept on `screen`.
QRect centredDialogRect(
    QSize client, const QMargins& frame, const QRect& over, const QRect& screen);

} // namespace plat
