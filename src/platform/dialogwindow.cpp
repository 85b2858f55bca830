#include "platform/dialogwindow.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

namespace {

    // What the window manager of an X display is told and asked, through the platform's own
    // connection. Every call answers "nothing" on a display that is no X display.
    class XDisplay {
        using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;
        // A property's 32-bit items, when it is set with this type.
        static std::vector<uint32_t> values(const PropertyReply& reply, xcb_atom_t type)
        {
            if (!reply || reply->format != 32 || reply->type != type)
                return {};
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            return std::vector<uint32_t>(
                data, data + xcb_get_property_value_length(reply.get()) / 4);
        }

    public:
        // The display alone: its first screen's root, no window.
        XDisplay()
        {
            const auto* x11
                = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
            c_ = x11 ? x11->connection() : nullptr;
            if (c_)
                root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        }
        explicit XDisplay(QWidget& window)
            : XDisplay()
        {
            if (!c_)
                return;
            window_ = xcb_window_t(window.winId());
            const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
                xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window_), nullptr), &std::free);
            root_ = geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
        }
        bool valid() const { return c_ && root_ != XCB_WINDOW_NONE; }
        xcb_window_t window() const { return window_; }

        // An atom lives as long as the X server: asked once for a connection.
        xcb_atom_t atom(const char* name) const
        {
            static xcb_connection_t* asked = nullptr;
            static std::map<std::string, xcb_atom_t, std::less<>> known;
            if (asked != c_) {
                asked = c_;
                known.clear();
            }
            if (const auto found = known.find(std::string_view(name)); found != known.end())
                return found->second;
            const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
                xcb_intern_atom_reply(
                    c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr),
                &std::free);
            if (!reply)
                return XCB_ATOM_NONE;
            known.emplace(name, reply->atom);
            return reply->atom;
        }
        // A property of 32-bit items (atoms, windows, cardinals); empty when it is not set.
        std::vector<uint32_t> items(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) const
        {
            return values(fetch(w, property, type, 32, 1024), type);
        }

        xcb_connection_t* connection() const { return c_; }
        xcb_window_t root() const { return root_; }

        // The window manager's check window; none without a manager. Known from the X server's
        // notices once asked (ManagerWatch): it changes only as a manager starts or stops.
        xcb_window_t managerWindow() const;
        // The same asked of the X server now.
        xcb_window_t askManagerWindow(xcb_atom_t check) const
        {
            const auto onRoot = items(root_, check, XCB_ATOM_WINDOW);
            // A manager that went away can leave the root's entry behind; its window then no
            // longer names itself.
            if (onRoot.empty() || items(onRoot[0], check, XCB_ATOM_WINDOW) != onRoot)
                return XCB_WINDOW_NONE;
            return onRoot[0];
        }
        // The first screen's compositing manager selection has an owner.
        bool compositing() const
        {
            const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
                xcb_get_selection_owner_reply(
                    c_, xcb_get_selection_owner(c_, atom("_NET_WM_CM_S0")), nullptr),
                &std::free);
            return reply && reply->owner != XCB_WINDOW_NONE;
        }
        bool managerSupports(const char* name) const
        {
            const auto supported = items(root_, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
            return std::ranges::find(supported, atom(name)) != supported.end();
        }
        // Asks the manager for the frame it would put around the (unmapped) window; its answer
        // comes as the window's _NET_FRAME_EXTENTS.
        void askFrameExtents() { ask("_NET_REQUEST_FRAME_EXTENTS", {}); }
        // The time of the last input the window took (0: none known), on the window it names for
        // that where it names one.
        uint32_t userTime(xcb_window_t w) const
        {
            const auto named = items(w, atom("_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW);
            const auto time
                = items(named.empty() ? w : named[0], atom("_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL);
            return time.empty() ? 0 : time[0];
        }
        // Asks the manager to activate the window, as an application does (EWMH): `active` is
        // the window of the program that has the focus now. The time is the one the platform
        // gave the window as it set the focus (the latest it knows of the X server): an older
        // one, the press of the click that focused `active`, was refused by mutter.
        void askActivation(xcb_window_t active) { askActivation(active, userTime(window_)); }
        void askActivation(xcb_window_t active, uint32_t time)
        {
            constexpr uint32_t fromApplication = 1;
            ask("_NET_ACTIVE_WINDOW", { fromApplication, time, active });
        }
        // Adds `states` to the window's _NET_WM_STATE. Before the window maps it is the
        // program's to write, for the manager to read at the map (the platform keeps what is
        // there when it sets its own states). Once the manager has taken the window (it is
        // shown, or minimised: its WM_STATE says so) the property is the manager's and the
        // program asks for the states instead (EWMH): a window brought back from a minimise is
        // shown again before the manager has taken its hidden state away, and writing back what
        // was read then put that state back over the manager's, leaving the window hidden.
        void addStates(std::initializer_list<const char*> states)
        {
            const xcb_atom_t property = atom("_NET_WM_STATE");
            std::vector<uint32_t> now = items(window_, property, XCB_ATOM_ATOM);
            std::vector<xcb_atom_t> missing;
            for (const char* state : states)
                if (const xcb_atom_t a = atom(state); std::ranges::find(now, a) == now.end())
                    missing.push_back(a);
            if (missing.empty())
                return;
            if (managed()) {
                constexpr uint32_t add = 1, fromApplication = 1;
                for (std::size_t i = 0; i < missing.size(); i += 2)
                    ask("_NET_WM_STATE",
                        { add, missing[i],
                            i + 1 < missing.size() ? missing[i + 1] : uint32_t(XCB_ATOM_NONE),
                            fromApplication });
                return;
            }
            now.insert(now.end(), missing.begin(), missing.end());
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, property, XCB_ATOM_ATOM, 32,
                uint32_t(now.size()), now.data());
            xcb_flush(c_);
        }
        // Asks the manager to take a state from the window, as an application does (EWMH).
        void askStateRemoved(const char* state)
        {
            constexpr uint32_t remove = 0, fromApplication = 1;
            ask("_NET_WM_STATE", { remove, atom(state), XCB_ATOM_NONE, fromApplication });
        }
        // Asks for the window's place and size (its client area, root coordinates) as the
        // platform does: the window's gravity is static, so the place is the client's own.
        void askGeometry(const QRect& r)
        {
            const uint32_t values[]
                = { uint32_t(r.x()), uint32_t(r.y()), uint32_t(r.width()), uint32_t(r.height()) };
            xcb_configure_window(c_, window_,
                XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                    | XCB_CONFIG_WINDOW_HEIGHT,
                values);
            xcb_flush(c_);
        }
        void deleteProperty(xcb_atom_t property)
        {
            xcb_delete_property(c_, window_, property);
            xcb_flush(c_);
        }
        // Where the window is on the screen (its root's coordinates, the screen's pixels) and
        // the frame the manager has put around it, as the X server has them now, asked in one
        // round trip; none while the manager has not framed and shown it (ICCCM's WM_STATE
        // Normal): taking a window, kwin_x11 had it at the screen's corner for a moment. A
        // window without a frame may have no extents told (kwin_x11).
        struct Framed {
            QPoint origin;
            std::vector<uint32_t> extents;
        };
        std::optional<Framed> framedOnScreen() const
        {
            const xcb_atom_t wmState = atom("WM_STATE");
            const auto attributesAsked = xcb_get_window_attributes(c_, window_);
            const auto originAsked = xcb_translate_coordinates(c_, window_, root_, 0, 0);
            const auto extentsAsked = xcb_get_property(
                c_, 0, window_, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
            const auto stateAsked = xcb_get_property(c_, 0, window_, wmState, wmState, 0, 2);
            const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> shown(
                xcb_get_window_attributes_reply(c_, attributesAsked, nullptr), &std::free);
            const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
                xcb_translate_coordinates_reply(c_, originAsked, nullptr), &std::free);
            const auto extents = values(
                PropertyReply(xcb_get_property_reply(c_, extentsAsked, nullptr), &std::free),
                XCB_ATOM_CARDINAL);
            const auto state
                = values(PropertyReply(xcb_get_property_reply(c_, stateAsked, nullptr), &std::free),
                    wmState);
            constexpr uint32_t normal = 1;
            if (!shown || shown->map_state != XCB_MAP_STATE_VIEWABLE || !origin || state.empty()
                || state[0] != normal)
                return std::nullopt;
            return Framed { QPoint(origin->dst_x, origin->dst_y), extents };
        }
        bool mapped() const
        {
            const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
                xcb_get_window_attributes_reply(
                    c_, xcb_get_window_attributes(c_, window_), nullptr),
                &std::free);
            return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
        }
        // A window manager runs and has the window in its care: shown, or minimised (ICCCM's
        // WM_STATE Normal or Iconic); else the window is withdrawn, and its states are its own.
        bool managed() const
        {
            if (managerWindow() == XCB_WINDOW_NONE)
                return false;
            const xcb_atom_t wmState = atom("WM_STATE");
            const auto state = items(window_, wmState, wmState);
            constexpr uint32_t normal = 1, iconic = 3;
            return mapped() || (!state.empty() && (state[0] == normal || state[0] == iconic));
        }

    private:
        // A request about the window to the window manager: a client message to the root.
        void ask(const char* type, std::array<uint32_t, 4> data)
        {
            xcb_client_message_event_t request {};
            request.response_type = XCB_CLIENT_MESSAGE;
            request.format = 32;
            request.window = window_;
            request.type = atom(type);
            std::ranges::copy(data, request.data.data32);
            xcb_send_event(c_, 0, root_,
                XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                reinterpret_cast<const char*>(&request));
            xcb_flush(c_);
        }

        // The property when it is set with this type and item size, else none.
        PropertyReply fetch(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint8_t format,
            uint32_t longs) const
        {
            PropertyReply reply(xcb_get_property_reply(c_,
                                    xcb_get_property(c_, 0, w, property, type, 0, longs), nullptr),
                &std::free);
            if (reply && (reply->format != format || reply->type != type))
                reply.reset();
            return reply;
        }

        xcb_connection_t* c_ = nullptr;
        xcb_window_t window_ = XCB_WINDOW_NONE;
        xcb_window_t root_ = XCB_WINDOW_NONE;
    };

    // Whether a window manager runs, and its check window, kept from the X server's notices (and
    // the latest time they told):
    // the root's _NET_SUPPORTING_WM_CHECK changes as a manager starts, and its check window is
    // destroyed as it stops (the root's entry may stay behind). Asked again only after one of
    // those; every step load asks (to raise a window or leave it to the manager), and each
    // asking was two round trips to the X server.
    class ManagerWatch : public QAbstractNativeEventFilter {
    public:
        static ManagerWatch& instance()
        {
            static ManagerWatch* watch = new ManagerWatch; // lives as long as the application
            return *watch;
        }
        xcb_window_t managerWindow(const XDisplay& x)
        {
            if (QCoreApplication::instance() != app_) {
                app_ = QCoreApplication::instance();
                if (app_)
                    app_->installNativeEventFilter(this);
                c_ = nullptr;
            }
            if (x.connection() != c_ || x.root() != root_) {
                c_ = x.connection();
                root_ = x.root();
                known_ = false;
                check_ = x.atom("_NET_SUPPORTING_WM_CHECK");
                // Added to what the platform selects on the root already.
                const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)>
                    attributes(xcb_get_window_attributes_reply(
                                   c_, xcb_get_window_attributes(c_, root_), nullptr),
                        &std::free);
                const uint32_t mask = (attributes ? attributes->your_event_mask : 0)
                    | XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
            }
            if (!known_) {
                // Watched before it is read: a change after the reading is told.
                known_ = true;
                manager_ = x.askManagerWindow(check_);
                if (manager_ != XCB_WINDOW_NONE && !watchDestruction(manager_))
                    manager_ = XCB_WINDOW_NONE;
            }
            return manager_;
        }
        // The X server's time as last told with a property change (0: none yet): the manager's
        // change of a window's state carries the time it took the learner's request.
        uint32_t latestTime() const { return latestTime_; }
        bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
        {
            if (eventType != "xcb_generic_event_t")
                return false;
            const auto* e = static_cast<const xcb_generic_event_t*>(message);
            switch (e->response_type & 0x7f) {
            case XCB_PROPERTY_NOTIFY: {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                latestTime_ = p->time;
                if (p->window == root_ && p->atom == check_)
                    known_ = false;
                break;
            }
            case XCB_DESTROY_NOTIFY:
                if (known_
                    && reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window == manager_
                    && manager_ != XCB_WINDOW_NONE)
                    known_ = false;
                break;
            default:
                break;
            }
            return false;
        }

    private:
        ManagerWatch() = default;
        // Selects the check window's destruction; false when it is gone already.
        bool watchDestruction(xcb_window_t w) const
        {
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
                xcb_request_check(
                    c_, xcb_change_window_attributes_checked(c_, w, XCB_CW_EVENT_MASK, &mask)),
                &std::free);
            return !error;
        }

        QPointer<QCoreApplication> app_;
        xcb_connection_t* c_ = nullptr;
        xcb_window_t root_ = XCB_WINDOW_NONE;
        xcb_atom_t check_ = XCB_ATOM_NONE;
        xcb_window_t manager_ = XCB_WINDOW_NONE;
        bool known_ = false;
        uint32_t latestTime_ = 0;
    };

    xcb_window_t XDisplay::managerWindow() const
    {
        return valid() ? ManagerWatch::instance().managerWindow(*this)
                       : xcb_window_t(XCB_WINDOW_NONE);
    }

    // Hands `onValue` the value one 32-bit property of a window has when the watch starts, then
    // each new value as the X server announces it, until `onValue` answers false; it goes with
    // `holder`, and ends when the watched window goes. One watch a holder, window and property: a
    // new one ends the one before, and reads the value first because a change the old one had
    // heard of but not yet taken dies with it. Found among the holder's children by its own
    // meta-object: without Q_OBJECT it would have QObject's, and every child would pass for one.
    class PropertyWatch : public QObject, public QAbstractNativeEventFilter {
        Q_OBJECT
    public:
        using OnValue = std::function<bool(const std::vector<uint32_t>&)>;
        PropertyWatch(QWidget& holder, QWidget& watched, xcb_atom_t property, xcb_atom_t type,
            OnValue onValue)
            : watched_(&watched)
            , id_(xcb_window_t(watched.winId()))
            , property_(property)
            , type_(type)
            , onValue_(std::move(onValue))
        {
            for (PropertyWatch* before :
                holder.findChildren<PropertyWatch*>(Qt::FindDirectChildrenOnly))
                if (before->id_ == id_ && before->property_ == property)
                    delete before;
            setParent(&holder);
            QCoreApplication::instance()->installNativeEventFilter(this);
            QTimer::singleShot(0, this, [this] { take(); });
        }
        ~PropertyWatch() override
        {
            if (auto* app = QCoreApplication::instance())
                app->removeNativeEventFilter(this);
        }
        bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
        {
            if (eventType != "xcb_generic_event_t")
                return false;
            const auto* e = static_cast<const xcb_generic_event_t*>(message);
            if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (p->window == id_ && p->atom == property_ && p->state == XCB_PROPERTY_NEW_VALUE)
                // After the event: the answer may move or retype the window.
                QTimer::singleShot(0, this, [this] { take(); });
            return false;
        }

    private:
        void take()
        {
            if (done_)
                return;
            if (watched_) {
                const XDisplay x(*watched_);
                if (x.valid() && x.window() == id_ && onValue_(x.items(id_, property_, type_)))
                    return;
            }
            done_ = true;
            deleteLater();
        }

        QPointer<QWidget> watched_;
        xcb_window_t id_ = XCB_WINDOW_NONE;
        xcb_atom_t property_ = XCB_ATOM_NONE;
        xcb_atom_t type_ = XCB_ATOM_NONE;
        OnValue onValue_;
        bool done_ = false;
    };

    // The frame the manager reports (left, right, top, bottom, in the screen's pixels) in the
    // program's pixels, in which the window is placed: they differ by the display scale.
    QMargins marginsOf(const std::vector<uint32_t>& extents, qreal pixelRatio)
    {
        if (extents.size() != 4)
            return {};
        const auto inPixels
            = [pixelRatio](uint32_t device) { return int(std::lround(device / pixelRatio)); };
        return QMargins(
            inPixels(extents[0]), inPixels(extents[2]), inPixels(extents[1]), inPixels(extents[3]));
    }

}

void makeDialogWindow(QWidget& window, QWidget* owner, bool frameless, bool topMost)
{
    // A title with only the close button: the window manager then offers neither minimise nor
    // maximise (where it reads the Motif hints), and its close goes through the window's own
    // handling. A frameless window names no button: Qt gives a window that names one a frame.
    Qt::WindowFlags flags = Qt::Dialog;
    if (frameless)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (topMost)
        flags |= Qt::WindowStaysOnTopHint;
    if (window.windowFlags() != flags) {
        // Setting the flags moves a window shown or placed before to where its frame was, and
        // the window manager then puts the frame, not the window, at the place the dialog is
        // given next: when that place was the same as before, the dialog landed a title bar
        // low. Placed by its client rectangle again, it lands where it is put.
        const bool placed = window.isVisible() || window.testAttribute(Qt::WA_Moved);
        const QRect g = window.geometry();
        window.setWindowFlags(flags);
        if (placed)
            window.setGeometry(g);
    }
    // The window manager keeps it above its owner, and minimises, restores and raises it with
    // it. Set on the window itself: an owner widget would take the dialog down with it.
    window.winId();
    if (QWindow* handle = window.windowHandle())
        handle->setTransientParent(owner ? owner->window()->windowHandle() : nullptr);
    // Found through the window it serves, not in task bars (a form says so again at each map).
    if (owner)
        keepOutOfTaskBars(window);
}

bool windowManagerRuns()
{
    const XDisplay x;
    return x.valid() && x.managerWindow() != XCB_WINDOW_NONE;
}

bool compositingManagerRuns()
{
    const XDisplay x;
    return x.valid() && x.compositing();
}

void keepOutOfTaskBars(QWidget& window)
{
    XDisplay x(window);
    if (!x.valid())
        return;
    x.addStates({ "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" });
    // A window that asks for attention is listed whatever its other states say; a manager may
    // flag one that maps without the keyboard so (IceWM and kwin flagged the picture window).
    // Its owner's entry stands for it: the flag is taken away again whenever it is set.
    const xcb_atom_t states = x.atom("_NET_WM_STATE");
    const xcb_atom_t attention = x.atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    new PropertyWatch(window, window, states, XCB_ATOM_ATOM,
        [w = &window, attention](const std::vector<uint32_t>& now) {
            if (std::ranges::find(now, attention) != now.end())
                XDisplay(*w).askStateRemoved("_NET_WM_STATE_DEMANDS_ATTENTION");
            return true;
        });
}

void activateWindow(QWidget& window)
{
    window.activateWindow();
    // The platform asks the window manager only when the focus is outside the window and the
    // windows that belong to it; from one of those (the question panel, the picture window) it
    // sets the focus itself, and the manager, which had just given that window the focus for a
    // click, could give it again after.
    const QWindow* handle = window.windowHandle();
    const QWindow* focus = QGuiApplication::focusWindow();
    if (!handle || !focus || focus == handle
        || !handle->isAncestorOf(focus, QWindow::IncludeTransients)
        || handle->isAncestorOf(focus, QWindow::ExcludeTransients))
        return;
    XDisplay x(window);
    if (x.valid() && x.managerWindow() != XCB_WINDOW_NONE
        && x.managerSupports("_NET_ACTIVE_WINDOW"))
        x.askActivation(xcb_window_t(focus->winId()));
}

void restoreMinimisedDialog(
    QWidget& window, QWidget* keys, std::function<bool()> stillWanted, std::function<void()> then)
{
    QTimer::singleShot(0, &window,
        [w = &window, keys = QPointer<QWidget>(keys), stillWanted = std::move(stillWanted),
            then = std::move(then)] {
            // Not one hidden since: the manager's word of a minimise can come after the hide.
            if (!w->isVisible() || !w->isMinimized() || (stillWanted && !stillWanted()))
                return;
            w->showNormal();
            w->raise();
            // Asked back active as EWMH has a client do, at the time of the manager's minimise
            // (its state change; an older time is taken for a request that comes before the
            // learner's last action, and refused): a map alone left it minimised (mutter, a main
            // window; openbox, the panel with an earlier click's time). The keys then go to the
            // window that is to have them.
            XDisplay x(*w);
            if (x.valid() && x.managerWindow() != XCB_WINDOW_NONE
                && x.managerSupports("_NET_ACTIVE_WINDOW")) {
                const uint32_t time = ManagerWatch::instance().latestTime();
                const QWindow* focus = QGuiApplication::focusWindow();
                x.askActivation(
                    focus ? xcb_window_t(focus->winId()) : xcb_window_t(XCB_WINDOW_NONE), time);
                if (keys && keys != w && keys->isVisible())
                    XDisplay(*keys).askActivation(x.window(), time);
            }
            then();
        });
}

void placeDialog(
    QWidget& window, QWidget* served, const std::function<void(const QMargins&)>& place)
{
    XDisplay x(window);
    if (!x.valid() || x.managerWindow() == XCB_WINDOW_NONE) {
        place({});
        return;
    }
    const xcb_atom_t extents = x.atom("_NET_FRAME_EXTENTS");
    // The widget counts as shown already while its show event runs, before it maps.
    const qreal pixelRatio = window.devicePixelRatioF();
    // The frame the window was last placed for: the served window's frame can come after it.
    auto frame = std::make_shared<QMargins>();
    if (served) {
        // Shown just before the dialog, the served window may not be framed yet (kwin_x11
        // framed it after answering for the dialog): the dialog is placed again once it is.
        const XDisplay s(*served);
        if (s.valid() && s.mapped() && s.items(s.window(), extents, XCB_ATOM_CARDINAL).size() != 4)
            new PropertyWatch(window, *served, extents, XCB_ATOM_CARDINAL,
                [place, frame](const std::vector<uint32_t>& servedFrame) {
                    if (servedFrame.size() != 4)
                        return true;
                    place(*frame);
                    return false;
                });
    }
    if (x.mapped()) {
        *frame = marginsOf(x.items(x.window(), extents, XCB_ATOM_CARDINAL), pixelRatio);
        place(*frame);
        return;
    }
    // What a former showing left there would pass for the manager's answer.
    x.deleteProperty(extents);
    // The frame told before the map can be the manager's guess, which it corrects as it frames
    // the window (before the map, or after it: kwin_x11): watched, and the window placed again on
    // each new frame, until one is told for the mapped window. A frame told for a full screen or
    // a maximise of the manager's own is not the window's (openbox tells none for a full screen,
    // and the dialog placed for it stayed half a title bar high after): the watch ends there.
    new PropertyWatch(window, window, extents, XCB_ATOM_CARDINAL,
        [place, pixelRatio, frame, placed = false, shown = QPointer<QWidget>(&window)](
            const std::vector<uint32_t>& told) mutable {
            if (told.size() != 4)
                return true;
            if (shown && managerGrowsWindow(*shown))
                return false;
            if (const QMargins now = marginsOf(told, pixelRatio); !placed || now != *frame) {
                placed = true;
                *frame = now;
                place(now);
            }
            return !(shown && XDisplay(*shown).mapped());
        });
    if (x.managerSupports("_NET_REQUEST_FRAME_EXTENTS"))
        x.askFrameExtents();
    place({});
}

bool managerGrowsWindow(QWidget& window)
{
    if (!window.isWindow() || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    const XDisplay x(window);
    if (!x.valid())
        return false;
    const auto states = x.items(x.window(), x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    for (const char* grown : { "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT",
             "_NET_WM_STATE_MAXIMIZED_HORZ" })
        if (std::ranges::find(states, x.atom(grown)) != states.end())
            return true;
    return false;
}

void askGeometryAgain(QWidget& window, const QRect& geometry)
{
    // Not for a window without a native one: asking its id would make one.
    if (!window.isWindow() || !window.testAttribute(Qt::WA_WState_Created))
        return;
    XDisplay x(window);
    if (!x.valid())
        return;
    const qreal ratio = window.devicePixelRatioF();
    x.askGeometry(QRect(qRound(geometry.x() * ratio), qRound(geometry.y() * ratio),
        qRound(geometry.width() * ratio), qRound(geometry.height() * ratio)));
}

QRect frameRect(QWidget& window)
{
    XDisplay x(window);
    if (x.valid() && x.managerWindow() != XCB_WINDOW_NONE) {
        const auto extents = x.items(x.window(), x.atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        if (extents.size() == 4)
            return window.geometry().marginsAdded(marginsOf(extents, window.devicePixelRatioF()));
    }
    return window.frameGeometry();
}

std::optional<QPoint> placeOnScreen(QWidget& window)
{
    if (!window.isWindow() || !window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    XDisplay x(window);
    if (!x.valid() || x.managerWindow() == XCB_WINDOW_NONE)
        return std::nullopt;
    const auto framed = x.framedOnScreen();
    if (!framed)
        return std::nullopt;
    const qreal ratio = window.devicePixelRatioF();
    return QPoint(qRound(framed->origin.x() / ratio), qRound(framed->origin.y() / ratio));
}

QRect centredDialogRect(QSize client, const QMargins& frame, const QRect& over, const QRect& screen)
{
    QRect whole(QPoint(0, 0), client.grownBy(frame));
    whole.moveCenter(over.center());
    whole.moveLeft(std::clamp(
        whole.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - whole.width())));
    whole.moveTop(std::clamp(
        whole.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - whole.height())));
    return whole.marginsRemoved(frame);
}

} // namespace plat

#include "dialogwindow.moc"
