// A second start while the program runs, on a real X desktop: the first copy is the program
// itself, started on a copy of the sample module; the second is started here and meets the
// first copy's lock. Its notice must be seen whatever came first, the first copy's home window
// or the notice, and answering or closing it ends the second copy.

#include "home/homefixture.h"
#include "platform/services.h"
#include "shell/frmstart.h"
#include "support/xdesktop.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using namespace testsupport::desktop;

// The program started from a folder of its own (it keeps its records beside itself).
struct FirstCopy {
    QTemporaryDir dir;
    QProcess process;

    FirstCopy()
    {
        testsupport::linkSampleProgram(dir.path());
        QFile::copy(testsupport::sampleProgramDir() + QStringLiteral("/ksxt"), program());
    }
    ~FirstCopy()
    {
        process.kill();
        process.waitForFinished();
    }
    QString program() const { return dir.path() + QStringLiteral("/ksxt"); }
    void start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
        process.setProcessEnvironment(env);
        process.start(program(), {});
    }
    // Its home window (the largest of its windows shown), once the X server shows it.
    WId homeWindow()
    {
        WId home = 0;
        const auto found = waitUntil([&]() -> ::testing::AssertionResult {
            // Not found yet, or a window gone while it was looked at (the splash): tried again.
            const QString ids = run(QStringLiteral("xdotool"),
                { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(process.processId()) },
                {}, true);
            for (const QString& id : ids.split(u'\n', Qt::SkipEmptyParts)) {
                const XWindow w = xWindow(id.toULongLong(), true);
                if (w.viewable && w.rect.width() >= 800) {
                    home = id.toULongLong();
                    return ::testing::AssertionSuccess();
                }
            }
            return ::testing::AssertionFailure() << "its windows: " << ids.simplified().toStdString();
        });
        if (!found)
            ADD_FAILURE() << "the first copy showed no home window: " << found.message() << "; "
                          << process.readAllStandardError().toStdString();
        return home;
    }
};

QString windowType(WId id)
{
    return run(QStringLiteral("xprop"),
        { QStringLiteral("-id"), hex(id), QStringLiteral("_NET_WM_WINDOW_TYPE") })
        .section(u'=', 1)
        .trimmed();
}

enum class FirstShown { HomeWindow, Notice };
enum class Answer { Enter, Close };

// Under a window manager the keyboard may stay with a window that shows after the notice (the
// manager's choice); a click on the notice, or its task-bar entry, brings it there.
void answer(WId notice, Answer how)
{
    if (how == Answer::Close) {
        closeFromWindowManager(notice);
        return;
    }
    if (underWindowManager())
        xdo({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), hex(notice) });
    key(QStringLiteral("Return"));
}

// Whether the notice stands above the home window, its whole window centred on the screen.
::testing::AssertionResult inFrontAndCentred(WId notice, WId home)
{
    const QList<WId> order = stackingOrder();
    const QRect frame = managedWindow(notice).frame;
    const QPoint off = frame.center() - QGuiApplication::primaryScreen()->geometry().center();
    if (order.indexOf(notice) > order.indexOf(home) && off.manhattanLength() <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "notice at " << order.indexOf(notice) << " of the stacking, the home window at "
        << order.indexOf(home) << "; notice " << shown(frame) << ", centre off by " << shown(off);
}

// Two starts close together left the notice behind the first copy's home window, transient
// for a hidden window of its own program, off the centre, found only in the task bar, and the
// second copy waiting on it.
TEST(RealDisplay, TheSecondStartsNoticeStandsInFrontCentredAndEndsTheSecondCopy)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    ASSERT_TRUE(QFile::exists(testsupport::sampleProgramDir() + QStringLiteral("/ksxt")))
        << "the program is not built (the default build target makes it)";
    const struct {
        FirstShown first;
        Answer how;
        const char* name;
    } cases[] = {
        { FirstShown::HomeWindow, Answer::Enter, "after-home-enter" },
        { FirstShown::Notice, Answer::Close, "before-home-close" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstCopy first;
        WId home = 0;
        if (c.first == FirstShown::HomeWindow) {
            first.start();
            home = first.homeWindow();
            ASSERT_NE(home, 0u);
        }

        testsupport::DrivenSystem second(first.dir.path());
        static_cast<testsupport::FakeSingleInstance&>(*second.sys.services().singleInstance)
            .otherRunning
            = true;
        second.sys.services().messageBoxes
            = plat::makeRealServices(first.dir.path() + QStringLiteral("/settings.ini"))
                  .messageBoxes;
        bool seen = false;
        whenAMessageBoxShows([&](QMessageBox& box) {
            const WId notice = box.winId();
            if (c.first == FirstShown::Notice) {
                first.start();
                home = first.homeWindow();
            }
            if (home == 0) {
                box.reject();
                return;
            }
            // The window manager frames, places and stacks the windows in its own time.
            EXPECT_TRUE(waitUntil([&] { return inFrontAndCentred(notice, home); }));
            screenshot(testsupport::outputDir()
                + QStringLiteral("/secondstart-%1-%2.png")
                      .arg(windowManagerName(), QString::fromLatin1(c.name)));
            seen = true;

            EXPECT_TRUE(box.text().startsWith(QStringLiteral("考试练习系统已在运行")));
            // A window of its own, which task bars list.
            const ManagedWindow m = managedWindow(notice);
            EXPECT_EQ(m.transientFor, 0u) << hex(m.transientFor).toStdString();
            EXPECT_EQ(windowType(notice), QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL"));
            EXPECT_TRUE(waitUntil([&]() -> ::testing::AssertionResult {
                const QStringList states = wmStates(notice);
                if (states.contains(QStringLiteral("ABOVE"))
                    && !states.contains(QStringLiteral("SKIP_TASKBAR")))
                    return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "states " << shown(states);
            }));
            // The keyboard: where nothing else decides it, the notice takes it back from a
            // window that showed after it.
            if (c.first == FirstShown::HomeWindow || !underWindowManager()) {
                EXPECT_TRUE(waitUntil([&] { return hasTheKeyboard(notice); }));
            }

            answer(notice, c.how);
            EXPECT_TRUE(waitUntil([&] { return !box.isVisible(); })) << "still open";
            box.reject(); // the test goes on either way
        });
        second.sys.form<shell::FrmStart>().show();
        EXPECT_TRUE(seen);
        EXPECT_TRUE(second.sys.ended());
        EXPECT_FALSE(second.sys.form<shell::FrmStart>().visible());
    }
}

} // namespace
