// The exercise windows on a real X desktop, driven by real X input (xdotool): the keys after a
// click in the question panel and after a demonstration, a window manager's close request,
// caption drags and the panel's docking after them, window titles, the stacking of the panel
// over the simulated window and of a standard dialog over a top-most notice. The test
// suite runs them under openbox and without a window manager (tests/realdisplay.sh), e.g.
//   xvfb-run -a tests/realdisplay.sh openbox build/tests/tests_exercise
//   --gtest_filter='RealDisplay.*'
// Screenshots of the whole screen are kept as test output.

#include "demo/frmyanshi.h"
#include "exam/frmlogon.h"
#include "exercise/frmczts.h"
#include "exercise/frmpicture.h"
#include "exercise/frmtm.h"
#include "home/homefixture.h"
#include "platform/services.h"
#include "shell/aboutbox.h"
#include "shell/frmstart.h"
#include "shell/frmupdata.h"
#include "shell/printers.h"
#include "stepengine/answers.h"
#include "stepengine/steprecord.h"
#include "support/samplepractice.h"
#include "support/xdesktop.h"
#include "widgets/msgbox.h"
#include "workspace/frmmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fd = stepengine::field;
using testsupport::HeadlessDriver;
using testsupport::SampleHome;
using testsupport::SamplePractice;
using namespace testsupport::desktop;

QString shot(const QString& name)
{
    return testsupport::outputDir()
        + QStringLiteral("/desktop-%1-%2.png").arg(windowManagerName(), name);
}
void screenshot(const QString& name) { testsupport::desktop::screenshot(shot(name)); }

// Whether the question's last step is done; if not, the step it is at.
std::function<::testing::AssertionResult()> solved(SamplePractice& p)
{
    return [&p]() -> ::testing::AssertionResult {
        if (stepengine::StepRecord(p.st.StepLine).isEndOfQuestion())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at step " << p.st.CurrentStep;
    };
}

// A practice question on real windows: the panel's button set laid out and everything mapped.
struct DesktopPractice : SamplePractice {
    DesktopPractice(int unit, int question)
        : SamplePractice(unit, question)
        , tm(sys.form<exercise::FrmTm>())
    {
        driver.advance(500); // TimKsModel: the practice button set
        waitUntilViewable(main);
        waitUntilViewable(tm);
    }
    exercise::FrmTm& tm;
    QString answer()
    {
        const auto a = stepengine::acceptedAnswer(
            st.AnswerTextFile, stepengine::StepRecord(st.StepLine).text(fd::AnswerLine));
        EXPECT_TRUE(a.ok());
        return a.ok() ? stepengine::alternatives(a.value()).first : QString();
    }
};

// Unit 1, question number 14 clicked in the panel: Alt+Ctrl+I then went to the panel and the
// right answer seemed refused.
TEST(RealDisplay, KeysAfterAClickInThePanelReachTheSimulatedWindow)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    DesktopPractice p(0, 1);
    clickAt(p.tm.ui().CmdGN[exercise::cmd::Numbers].control()); // the number page
    clickAt(p.tm.ui().CmTNO[14].control());
    p.driver.advance(100); // Timer2 loads the question's first step
    ASSERT_EQ(p.st.CurrentQuestion, 14);
    ASSERT_EQ(p.st.CurrentStep, 1);
    key(QStringLiteral("ctrl+alt+i"));
    EXPECT_TRUE(waitFor([&] { return p.st.CurrentStep; }, 2));

    // The panel holding the focus (a window manager may refuse the simulated window the
    // activation): the answer typed there still reaches the field, Enter confirms it.
    xdo({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), hex(p.tm.hWnd()->winId()) });
    const QString answer = p.answer();
    key(QStringLiteral("ctrl+a"));
    xdo({ QStringLiteral("type"), answer });
    screenshot(QStringLiteral("typed"));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil(solved(p)));
}

// Alt+F4 during practice unloaded the simulated window and left the panel over an empty screen.
TEST(RealDisplay, ACloseRequestLeavesTheSimulatedWindowWithItsQuestion)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    DesktopPractice p(0, 14);
    const QString line = p.st.StepLine;
    const WId id = p.main.hWnd()->winId();
    closeFromWindowManager(p.main);
    screenshot(QStringLiteral("closerequest"));
    EXPECT_TRUE(p.main.isLoaded());
    EXPECT_TRUE(waitUntil([&] { return viewable(id); }));
    EXPECT_EQ(p.st.CurrentQuestion, 14);
    EXPECT_EQ(p.st.StepLine, line);
    key(QStringLiteral("ctrl+alt+i")); // and the exercise goes on
    EXPECT_TRUE(waitFor([&] { return p.st.CurrentStep; }, 2));
}

// A short click on the caption strip glued the panel to the pointer under openbox.
TEST(RealDisplay, ThePanelFollowsACaptionDragOnlyWhileTheButtonIsHeld)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    DesktopPractice p(0, 14);
    const WId panel = p.tm.hWnd()->winId();
    const QRect docked = xWindow(panel).rect;
    const QPoint at = globalCentre(p.tm.ui().LblMove);
    clickAt(p.tm.ui().LblMove);
    xdo({ QStringLiteral("mousemove"), num(at.x() - 200), num(at.y() - 150) });
    xdo({ QStringLiteral("mousemove"), num(at.x() - 300), num(at.y() - 200) });
    EXPECT_EQ(xWindow(panel).rect, docked);

    // Held, it moves with the pointer; released, it stays where it was let go.
    xdo({ QStringLiteral("mousemove"), num(at.x()), num(at.y()), QStringLiteral("mousedown"),
        QStringLiteral("1") });
    for (int step = 1; step <= 4; ++step)
        xdo({ QStringLiteral("mousemove"), num(at.x() - 50 * step), num(at.y() - 30 * step) });
    xdo({ QStringLiteral("mouseup"), QStringLiteral("1") });
    EXPECT_TRUE(waitUntil([&]() -> ::testing::AssertionResult {
        const QRect r = xWindow(panel).rect;
        if (r.left() < docked.left() - 100 && r.top() < docked.top() - 60)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << shown(r) << ", docked at " << shown(docked);
    }));
    syncWithDesktop(); // where the last movement left it
    const QRect dropped = xWindow(panel).rect;
    xdo({ QStringLiteral("mousemove"), num(at.x() + 100), num(at.y() + 50) });
    EXPECT_EQ(xWindow(panel).rect, dropped);
    screenshot(QStringLiteral("dragged"));
}

// Without a window manager the panel fell behind the simulated window after a step load.
TEST(RealDisplay, ThePanelStaysAboveTheSimulatedWindow)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    DesktopPractice p(0, 14);
    const auto panelAbove = [&] { return waitUntil([&] { return above(p.tm, p.main); }); };
    EXPECT_TRUE(panelAbove());
    key(QStringLiteral("ctrl+alt+i")); // a step load
    ASSERT_TRUE(waitFor([&] { return p.st.CurrentStep; }, 2));
    EXPECT_TRUE(panelAbove()) << "after a key";
    clickAt(p.tm.ui().CmdGN[exercise::cmd::StepHints].control());
    p.driver.advance(100);
    EXPECT_TRUE(panelAbove()) << "after 步骤提示";
    clickAt(p.tm.ui().CmdGN[exercise::cmd::Next].control());
    p.driver.advance(100);
    ASSERT_EQ(p.st.CurrentQuestion, 15);
    EXPECT_TRUE(panelAbove()) << "after 下一题";
    // A click into the simulated window activates it; the panel stays over it.
    xdo({ QStringLiteral("mousemove"), num(p.main.hWnd()->mapToGlobal(QPoint(300, 300)).x()),
        num(p.main.hWnd()->mapToGlobal(QPoint(300, 300)).y()), QStringLiteral("click"),
        QStringLiteral("1") });
    EXPECT_TRUE(panelAbove()) << "after a click into the simulated window";
    screenshot(QStringLiteral("stacking"));
}

// In a unit of 17 questions or more the last numbers of the unfinished-question list lay past
// the end of its strip, and the tooltip that holds the whole list never showed: the panel is
// never the active window.
TEST(RealDisplay, TheWholeUnfinishedListShowsOnHoverOverTheInactivePanel)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    DesktopPractice p(1, 1);
    const int count = p.st.QuestionCount;
    ASSERT_GE(count, 20);
    auto& list = p.tm.ui().LblUnit;
    ASSERT_GT(list.width(), p.tm.ui().PicUnit.width()) << "the whole list fits its strip";
    ASSERT_NE(QApplication::activeWindow(), p.tm.hWnd()) << "the panel is active";

    // The pointer comes to rest on the list.
    const QPoint at = globalCentre(p.tm.ui().PicUnit);
    xdo({ QStringLiteral("mousemove"), num(at.x() - 20), num(at.y()) });
    xdo({ QStringLiteral("mousemove"), num(at.x()), num(at.y()) });
    // The tooltip's window on the screen (one shown before may still be on its way out).
    QRect tip;
    const auto tipShown = waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The window the platform made last (the widget keeps the id of its first).
            const WId id = w->windowHandle() ? w->windowHandle()->winId() : 0;
            if (w->inherits("QTipLabel") && w->isVisible() && id && xWindow(id, true).viewable)
                tip = xWindow(id, true).rect;
        }
        return tip.isValid();
    });
    screenshot(QStringLiteral("unfinishedlist"));
    ASSERT_TRUE(tipShown) << "no tooltip";
    QStringList numbers;
    for (int i = 1; i <= count; ++i)
        numbers << QString::number(i);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("未完成的题目 ") + numbers.join(u' '));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(tip)) << shown(tip);
    EXPECT_NE(QApplication::activeWindow(), p.tm.hWnd()) << "the hover activated the panel";
}

// The view-answer confirmation opened behind the top-most notice and spoke English; it is a
// dialog of the notice, centred on it.
TEST(RealDisplay, TheViewAnswerQuestionStandsAboveTheNoticeInChinese)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    static const bool translated = plat::installStandardTranslation(*QCoreApplication::instance());
    ASSERT_TRUE(translated) << "Qt's Chinese translation (scripts/install-deps installs it)";
    DesktopPractice p(0, 14);
    p.sys.services().messageBoxes
        = plat::makeRealServices(testsupport::outputDir() + QStringLiteral("/desktop-test.ini"))
              .messageBoxes;
    p.sys.modalDriver = nullptr; // the notice runs its own modal loop
    auto& notice = p.sys.form<exercise::FrmCZTS>();

    QStringList buttons;
    ::testing::AssertionResult boxAboveNotice = ::testing::AssertionFailure() << "no box";
    QString noticeProps;
    ::testing::AssertionResult noticeStaysShown = ::testing::AssertionFailure() << "not tried";
    const auto atBox = [&](QMessageBox& shownBox) {
        QMessageBox* box = &shownBox;
        expectDialogOf(box->winId(), { notice.hWnd()->winId() }, notice.hWnd()->winId());
        boxAboveNotice = waitUntil([&]() -> ::testing::AssertionResult {
            const QList<WId> order = stackingOrder();
            const auto b = order.indexOf(box->winId()), n = order.indexOf(notice.hWnd()->winId());
            if (b > n)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "box at " << b << ", notice at " << n;
        });
        const QImage rendering = box->grab().toImage();
        rendering.save(shot(QStringLiteral("askbox")));
        screenshot(QStringLiteral("askbox-screen"));
        for (QAbstractButton* b : box->buttons()) {
            const QRect r(b->mapTo(box, QPoint(0, 0)), b->size());
            if (testsupport::inkIn(rendering, r.adjusted(4, 4, -4, -4)) > 10)
                buttons << b->text();
        }
        noticeProps = run(QStringLiteral("xprop"),
            { QStringLiteral("-id"), hex(notice.hWnd()->winId()),
                QStringLiteral("_NET_WM_ALLOWED_ACTIONS"), QStringLiteral("WM_NORMAL_HINTS"),
                QStringLiteral("WM_TRANSIENT_FOR") });
        const WId boxId = box->winId();
        box->button(QMessageBox::No)->click(); // the notice stays open
        QTimer::singleShot(0, [&, boxId] {
            // A minimise while the notice blocks every other window must not hide it; sent once
            // the box is off the screen, so that it reaches the notice and not the box.
            EXPECT_TRUE(waitUntil([boxId]() -> ::testing::AssertionResult {
                if (xWindow(boxId, true).viewable)
                    return ::testing::AssertionFailure() << "the box is still shown";
                return ::testing::AssertionSuccess();
            }));
            const WId id = notice.hWnd()->winId();
            xdo({ QStringLiteral("windowminimize"), hex(id) });
            noticeStaysShown = waitUntil([&]() -> ::testing::AssertionResult {
                if (notice.hWnd()->isMinimized())
                    return ::testing::AssertionFailure() << "minimised";
                return viewable(id);
            });
            notice.unload();
        });
    };
    QTimer::singleShot(0, [&] {
        waitUntilViewable(notice);
        whenAMessageBoxShows(atBox);
        clickAt(notice.ui().Command2.control());
    });
    notice.show(true);

    EXPECT_TRUE(boxAboveNotice);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList { QStringLiteral("否(&N)"), QStringLiteral("是(&Y)") }));
    EXPECT_EQ(p.st.PanelMode, 1); // "No" changed nothing

    // The notice is a fixed dialog of the exercise's windows, which a minimise cannot hide.
    static const QRegularExpression size(
        QStringLiteral("minimum size: (\\d+ by \\d+).*maximum size: (\\d+ by \\d+)"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto sizes = size.match(noticeProps);
    ASSERT_TRUE(sizes.hasMatch()) << noticeProps.toStdString();
    EXPECT_EQ(sizes.captured(1), sizes.captured(2));
    EXPECT_TRUE(noticeProps.contains(hex(p.tm.hWnd()->winId()))
        || noticeProps.contains(hex(p.main.hWnd()->winId())))
        << noticeProps.toStdString();
    if (underWindowManager()) {
        EXPECT_TRUE(noticeProps.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")));
        EXPECT_FALSE(noticeProps.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE")));
    }
    EXPECT_TRUE(noticeStaysShown);
}

// The home window shown, as after the program's start.
void showHome(SampleHome& h)
{
    h.sys->form<shell::FrmStart>().show();
    h.driver->advance(100);
    ASSERT_TRUE(h.home().visible());
}

// The first unit's practice from the home window: the question panel and the simulated window.
void startFirstPractice(SampleHome& h)
{
    h.driver->clickForm(h.home(), HeadlessDriver::centreInForm(h.button(4).control()));
    h.driver->clickForm(h.home(), HeadlessDriver::centreInForm(h.button(20).control()));
    h.driver->advance(500);
}

// A press on `strip`, the pointer moved by each of `steps` in turn with the left button held,
// then the release. Returns the pointer's whole travel.
QPoint dragBy(plat::Control& strip, std::initializer_list<QPoint> steps)
{
    // Where the X server shows it, as a learner sees it: a manager may keep the window elsewhere
    // than the program asked.
    const QPoint from = xWindow(strip.form().hWnd()->winId()).rect.topLeft()
        + HeadlessDriver::pixelRect(strip).center();
    xdo({ QStringLiteral("mousemove"), num(from.x()), num(from.y()), QStringLiteral("mousedown"),
        QStringLiteral("1") });
    QPoint travel;
    for (const QPoint step : steps) {
        travel += step;
        xdo({ QStringLiteral("mousemove"), num(from.x() + travel.x()),
            num(from.y() + travel.y()) });
    }
    xdo({ QStringLiteral("mouseup"), QStringLiteral("1") });
    return travel;
}

// A drag of five movements moves a window by the pointer's whole travel, so the pointer ends on
// the point of the caption it pressed; a short click on the strip then leaves the window where
// it is. (The click comes second: pressed at once on the same point, it would make the drag's
// press a double-click.)
void expectTheWindowFollowsThePointer(plat::Control& strip, const char* what)
{
    SCOPED_TRACE(what);
    const WId id = strip.form().hWnd()->winId();
    const QRect before = xWindow(id).rect;
    // The first movements are the ones a window manager's own move missed.
    const QPoint travel = dragBy(strip,
        { QPoint(-20, -15), QPoint(-60, -40), QPoint(-10, -8), QPoint(35, -20), QPoint(-45, 12) });
    const QRect dropped = before.translated(travel);
    EXPECT_TRUE(waitFor([&] { return xWindow(id).rect; }, dropped));
    clickAt(strip);
    EXPECT_EQ(xWindow(id).rect, dropped) << "after a short click";
}

// Under openbox the panel, its folded strip and the home window ended short of the pointer by
// the first stretch of the drag (the window manager's move started where the pointer was when
// it took over).
TEST(RealDisplay, CaptionDragsKeepThePointerOnTheCaption)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    SampleHome h;
    ASSERT_NO_FATAL_FAILURE(showHome(h));
    waitUntilViewable(h.home());
    expectTheWindowFollowsThePointer(h.ui().lblMove, "the home window's strip");

    startFirstPractice(h);
    auto& tm = h.sys->form<exercise::FrmTm>();
    ASSERT_TRUE(tm.visible());
    waitUntilViewable(tm);
    expectTheWindowFollowsThePointer(tm.ui().LblMove, "the panel's caption strip");
    clickAt(tm.ui().LblZXH.control());
    ASSERT_TRUE(waitUntil([&] { return tm.ui().FrmZXH.visible(); })) << "not folded";
    expectTheWindowFollowsThePointer(tm.ui().Label2, "the folded strip's handle");
    screenshot(QStringLiteral("captiondrags"));
}

// The skinned boxes drag by their top strip wherever it is pressed, on the title written on it
// too: a press on the about box's title text and a drag by (-60, -40) moved it by nothing, the
// text lying above the strip.
TEST(RealDisplay, TheSkinnedBoxesDragFromTheirTitleText)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    SampleHome h;
    ASSERT_NO_FATAL_FAILURE(showHome(h));
    const struct {
        const char* what;
        void (*open)(SampleHome&); // shows the box modally
        plat::Label& (*title)(core::System&);
    } boxes[] = {
        { "the about box's title", [](SampleHome& h) { h.home().LblInfo_Click(0); },
            [](core::System& s) -> plat::Label& {
                return s.form<shell::FrmAbout>().ui().Label1[2];
            } },
        { "the message box's title",
            [](SampleHome& h) {
                widgets::ask(*h.sys, QStringLiteral("退出"),
                    QStringLiteral("\r\n\r\n\r\n确定要退出吗？"), widgets::kMsgIconQuestion);
            },
            [](core::System& s) -> plat::Label& {
                return s.form<widgets::FrmMTMSGBOX>().ui().LblTitle;
            } },
    };
    for (const auto& box : boxes) {
        bool met = false;
        h.driver->answerModal([&](plat::Form& f) {
            met = true;
            waitUntilViewable(f);
            expectTheWindowFollowsThePointer(box.title(*h.sys), box.what);
            screenshot(QStringLiteral("titledrag"));
            f.unload();
        });
        box.open(h);
        EXPECT_TRUE(met) << box.what;
    }
}

// A window dragged past the screen's corner: kwin_x11 and IceWM keep it at the corner and tell
// the program nothing of it. The exit question stood off the home window's centre, where the
// program had put the window (68 px left and 17 px up at 1024 x 768), and further after a
// second drag.
TEST(RealDisplay, TheExitQuestionIsCentredOnTheHomeWindowWhereTheManagerKeepsIt)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    SampleHome h;
    ASSERT_NO_FATAL_FAILURE(showHome(h));
    ASSERT_TRUE(waitUntilViewable(h.home()));
    const WId home = h.home().hWnd()->winId();
    for (int drag = 1; drag <= 2; ++drag) {
        SCOPED_TRACE(drag);
        // The pressed point to the screen's corner: the window ends past it.
        const QPoint from
            = xWindow(home).rect.topLeft() + HeadlessDriver::pixelRect(h.ui().lblMove).center();
        dragBy(h.ui().lblMove, { -from / 2, from / 2 - from });
        ASSERT_TRUE(waitUntilPlaced(home));
        bool met = false;
        h.driver->answerModal([&](plat::Form& question) {
            met = true;
            waitUntilViewable(question);
            // Centred on where the home window is, kept inside the work area (without a manager
            // the home window stands past the corner).
            EXPECT_TRUE(waitUntil([&]() -> ::testing::AssertionResult {
                const QRect on = managedWindow(home).frame;
                const QRect at = managedWindow(question.hWnd()->winId()).frame;
                const QRect area = workArea();
                QRect wanted(QPoint(0, 0), at.size());
                wanted.moveCenter(on.center());
                wanted.moveLeft(
                    std::clamp(wanted.left(), area.left(), area.right() + 1 - at.width()));
                wanted.moveTop(
                    std::clamp(wanted.top(), area.top(), area.bottom() + 1 - at.height()));
                const QPoint off = at.topLeft() - wanted.topLeft();
                if (off.manhattanLength() <= 3)
                    return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure()
                    << "off by " << shown(off) << ": " << shown(at) << " on " << shown(on);
            }));
            screenshot(QStringLiteral("exitquestion%1").arg(drag));
            question.unload();
        });
        closeFromWindowManager(h.home());
        EXPECT_TRUE(met);
        ASSERT_TRUE(h.home().visible());
    }
}

// Minimised by a pager's request, a window the program keeps on the screen comes back at once,
// with the keyboard where the learner had it. The question panel leaves it with the simulated
// window: xfwm4 and IceWM gave it to the panel, which came back with an earlier click's time.
// The updater, worked in, takes it back: mutter left it minimised, shown again without it.
TEST(RealDisplay, AWindowMinimisedByAPagerComesBackWithTheKeyboardWhereTheLearnerHadIt)
{
    SKIP_WITHOUT_DISPLAY();
    if (!underWindowManager())
        GTEST_SKIP() << "a pager's minimise is a manager's to carry out";
    ASSERT_SAMPLE_MODULE();
    const auto minimiseAndExpectBack = [](plat::Form& minimised, plat::Form& worked) {
        SCOPED_TRACE(minimised.name().toStdString());
        const WId id = minimised.hWnd()->winId(), keys = worked.hWnd()->winId();
        ASSERT_TRUE(waitUntil([&] { return hasTheKeyboard(keys); }));
        xdo({ QStringLiteral("windowminimize"), hex(id) });
        // Back at once, or minimised with the window it belongs to (openbox), whose task-bar
        // entry brings both back.
        plat::Form* owner = minimised.owner();
        EXPECT_TRUE(waitUntil(
            [&]() -> ::testing::AssertionResult {
                if (owner && owner->windowState() == 1)
                    return ::testing::AssertionSuccess();
                return viewable(id);
            },
            5000))
            << "left minimised";
        if (owner && owner->windowState() == 1)
            xdo({ QStringLiteral("windowactivate"), hex(owner->hWnd()->winId()) });
        EXPECT_TRUE(waitUntil([&] { return viewable(id); }));
        syncWithDesktop();
        EXPECT_TRUE(waitUntil([&] { return hasTheKeyboard(keys); }));
        EXPECT_EQ(minimised.windowState(), 0);
    };
    {
        DesktopPractice p(0, 1);
        clickAt(p.tm.ui().LblBiao); // a click's time on the panel
        clickAt(p.main.ui().lblMove);
        minimiseAndExpectBack(p.tm, p.main);
        screenshot(QStringLiteral("panelback"));
    }
    SampleHome h;
    ASSERT_NO_FATAL_FAILURE(showHome(h));
    h.st().UpdaterVisible = 1;
    auto& updater = h.sys->form<shell::FrmUpdata>();
    updater.show();
    h.driver->advance(100);
    ASSERT_TRUE(waitUntilViewable(updater));
    xdo({ QStringLiteral("windowactivate"), hex(updater.hWnd()->winId()) });
    minimiseAndExpectBack(updater, updater);
    screenshot(QStringLiteral("updaterback"));
}

// The panel was docked at the press on the simulated window's top strip, before the window
// moved, and was left behind.
TEST(RealDisplay, ThePanelIsDockedWhereTheSimulatedWindowIsDropped)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    DesktopPractice p(0, 14);
    const WId main = p.main.hWnd()->winId(), panel = p.tm.hWnd()->winId();
    const QRect before = xWindow(main).rect;
    const QPoint travel = dragBy(p.main.ui().lblMove,
        { QPoint(-30, -20), QPoint(-60, -40), QPoint(-25, 10), QPoint(-40, -30), QPoint(5, -6) });
    const QRect dropped = before.translated(travel);
    EXPECT_TRUE(waitFor([&] { return xWindow(main).rect; }, dropped));
    EXPECT_TRUE(waitFor([&] { return xWindow(panel).rect.bottomRight(); }, dropped.bottomRight()));
    screenshot(QStringLiteral("maindragged"));
    EXPECT_EQ(xWindow(panel).rect.size(), p.tm.pixelGeometry().size());
    EXPECT_TRUE(waitUntil([&] { return above(p.tm, p.main); }));
}

// Once the last step was done and 操作成功 showed, a drag of the top strip by (-100, -100) moved
// the simulated window by nothing.
TEST(RealDisplay, ASolvedQuestionsWindowFollowsTheDragOfItsTopStrip)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    DesktopPractice p(1, 16); // unit 2: "按快捷键 Ctrl+D 取消选择"
    key(QStringLiteral("ctrl+d"));
    ASSERT_TRUE(waitUntil(solved(p)));
    ASSERT_TRUE(waitUntil([&] { return p.main.ui().LblSuccess.visibleInForm(); }))
        << "操作成功 not shown";
    const WId main = p.main.hWnd()->winId(), panel = p.tm.hWnd()->winId();
    const QRect before = xWindow(main).rect;
    const QPoint travel = dragBy(p.main.ui().lblMove,
        { QPoint(-30, -20), QPoint(-40, -40), QPoint(-30, -40) }); // (-100, -100) in all
    const QRect dropped = before.translated(travel);
    EXPECT_TRUE(waitFor([&] { return xWindow(main).rect; }, dropped));
    EXPECT_TRUE(waitFor([&] { return xWindow(panel).rect.bottomRight(); }, dropped.bottomRight()));
    screenshot(QStringLiteral("solveddragged"));
}

// Unit 5, question 4: the radius of the simulated blur dialog typed with the question's picture
// up. The picture window took the keyboard when it showed, so "3" and Enter were lost on every
// desktop, and again after the learner dragged it off the field.
TEST(RealDisplay, KeysWithThePictureUpReachTheSimulatedWindow)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    const struct {
        const char* what;
        void (*before)(exercise::FrmPicture&); // what the learner does with the picture first
    } cases[] = {
        { "shown", [](exercise::FrmPicture&) {} },
        { "dragged",
            [](exercise::FrmPicture& picture) {
                const WId id = picture.hWnd()->winId();
                const QRect before = xWindow(id).rect;
                const QPoint travel = dragBy(
                    picture.ui().Image1, { QPoint(-40, -30), QPoint(-80, -60), QPoint(-30, -10) });
                EXPECT_TRUE(waitFor([&] { return xWindow(id).rect; }, before.translated(travel)));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopPractice p(4, 4);
        auto& picture = p.sys.form<exercise::FrmPicture>();
        ASSERT_TRUE(p.tm.ui().Image2.visible()) << "not a question with a picture";
        const WId main = p.main.hWnd()->winId();
        clickAt(p.tm.ui().Image2.control());
        p.driver.advance(100); // the picture window sizes and centres itself
        waitUntilViewable(picture);
        syncWithDesktop(); // the window manager has handled the picture's map
        c.before(picture);
        EXPECT_TRUE(waitUntil([&] { return hasTheKeyboard(main); }));
        // Given the keyboard back without a refusal: mutter flags a window whose activation it
        // refused, and a task bar then flashes it.
        EXPECT_FALSE(windowStates(main).contains(QStringLiteral("DEMANDS_ATTENTION")));
        // Nor does the picture ask for attention, shown without the keyboard: IceWM listed it in
        // its task bar so.
        EXPECT_TRUE(waitUntil([&] {
            return !windowStates(picture.hWnd()->winId())
                        .contains(QStringLiteral("DEMANDS_ATTENTION"));
        }));
        screenshot(QStringLiteral("picture-%1").arg(QString::fromLatin1(c.what)));
        key(QStringLiteral("ctrl+a")); // the field's preset 1.0 selected, to be typed over
        xdo({ QStringLiteral("type"), QStringLiteral("3") });
        key(QStringLiteral("Return"));
        EXPECT_TRUE(waitUntil(solved(p)));
        EXPECT_TRUE(picture.visible());
    }
}

// The title a window shows in the window list, as the X server holds it.
QString windowTitle(plat::Form& f)
{
    static const QRegularExpression quoted(QStringLiteral("= \"(.*)\""));
    return quoted
        .match(run(QStringLiteral("xprop"),
            { QStringLiteral("-notype"), QStringLiteral("-id"), hex(f.hWnd()->winId()),
                QStringLiteral("_NET_WM_NAME") },
            { { QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8") } }))
        .captured(1);
}

// The window list named the simulated window and the panel after the executable; the windows
// with a caption of their own keep it.
TEST(RealDisplay, WindowsWithoutACaptionShowTheApplicationTitle)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    SampleHome h;
    ASSERT_NO_FATAL_FAILURE(showHome(h));
    const QString title
        = QStringLiteral("Mirtvale全国专业技术人员计算机应用能力考试练习系统——图像处理模块");
    // Written by the program before its window maps, read once the X server has it.
    const auto titleOf = [](plat::Form& f, const QString& expected) {
        return waitFor([&] { return windowTitle(f); }, expected);
    };
    EXPECT_TRUE(titleOf(h.home(), QStringLiteral("全国专业技术人员计算机应用能力考试练习系统")));
    auto& login = h.sys->form<exam::FrmLogon>();
    login.show();
    EXPECT_TRUE(titleOf(login, QStringLiteral("Form1")));
    login.unload();

    startFirstPractice(h);
    auto& main = h.sys->form<workspace::FrmMain>();
    auto& tm = h.sys->form<exercise::FrmTm>();
    ASSERT_TRUE(main.visible());
    EXPECT_TRUE(titleOf(main, title));
    EXPECT_TRUE(titleOf(tm, title));
    EXPECT_TRUE(main.caption().isEmpty()); // the form's own caption stays its own
}

// After a demonstration handed back, the panel held the keyboard and the first key the learner
// pressed did nothing.
TEST(RealDisplay, TheFirstKeyAfterADemonstrationReachesTheSimulatedWindow)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    DesktopPractice p(0, 14);
    auto& yan = p.sys.form<demo::FrmYanShi>();
    clickAt(p.tm.ui().CmdGN[exercise::cmd::Demonstration].control());
    p.driver.advance(200);
    ASSERT_TRUE(yan.visible());
    for (int t = 0; t < 60000 && yan.isLoaded(); t += 100)
        p.driver.advance(100);
    ASSERT_FALSE(yan.isLoaded());
    p.driver.advance(200); // the panel shows the question afresh and the step loads
    ASSERT_TRUE(p.main.visible());
    ASSERT_EQ(p.st.CurrentStep, 1);
    EXPECT_TRUE(waitUntil([&] { return hasTheKeyboard(p.main.hWnd()->winId()); }));
    key(QStringLiteral("ctrl+alt+i"));
    screenshot(QStringLiteral("afterdemo"));
    EXPECT_TRUE(waitFor([&] { return p.st.CurrentStep; }, 2));
}

} // namespace
