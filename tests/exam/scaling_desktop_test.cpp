// A dialog centred on the window it serves at every display scale, on a real X desktop: the
// hand-in warning (a form with a window manager's frame) and a standard message box, each over a
// small window of the program. At 1.5 and 2 times, framed dialogs sat below their owner's centre
// by (top frame - bottom frame) x (scale - 1) / 2: the window manager's frame extents, in the
// screen's pixels, were taken as the program's. The scaled runs are this test program again, on
// the same display and under the same window manager, with QT_SCALE_FACTOR set.
#include "exam/frmend.h"
#include "examapp.h"
#include "platform/services.h"
#include "support/xdesktop.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using examtest::ExamApp;
namespace xd = testsupport::desktop;

// A window of the program that fits the screen at twice the scale: the window the dialogs serve.
struct SmallWindowUi {
    explicit SmallWindowUi(plat::Form&) { }
};
class SmallWindow : public plat::FormWith<SmallWindowUi> {
public:
    explicit SmallWindow(core::System& sys)
        : FormWith(sys, QStringLiteral("SmallWindow"))
    {
        setCentered(true);
    }

protected:
    void Form_Load() override { move(0, 0, 4800, 3300); }
};


// Runs at the scale the environment gives (1 in the suite's own run).
TEST(RealDisplay, ADialogIsCentredOnTheWindowItServes)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    ExamApp a;
    a.readModuleOnTheRealScreen();
    a.sys->services().messageBoxes
        = plat::makeRealServices(a.out(QStringLiteral("scaling-test.ini"))).messageBoxes;
    auto& owner = a.sys->form<SmallWindow>();
    owner.show();
    xd::waitUntilViewable(owner);
    const WId ownerId = owner.hWnd()->winId();
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));

    // Placed and framed by the window manager in its own time.
    ::testing::AssertionResult warningCentred = ::testing::AssertionFailure() << "not shown";
    a.driver->answerModal([&](plat::Form& warning) {
        xd::waitUntilViewable(warning);
        warningCentred
            = xd::waitUntil([&] { return xd::centred(warning.hWnd()->winId(), ownerId); });
        xd::screenshot(
            a.out(QStringLiteral("scaling-%1-%2-warning.png").arg(xd::windowManagerName(), scale)));
        warning.unload();
    });
    a.sys->form<exam::FrmEnd1>().show(true);
    EXPECT_TRUE(warningCentred) << "hand-in warning";

    ::testing::AssertionResult boxCentred = ::testing::AssertionFailure() << "not shown";
    xd::whenAMessageBoxShows([&](QMessageBox& box) {
        boxCentred = xd::waitUntil([&] { return xd::centred(box.winId(), ownerId); });
        box.reject();
    });
    a.sys->services().messageBoxes->show(plat::MessageBoxes::Kind::Question,
        QStringLiteral("确实要退出考试系统吗？"), QStringLiteral("提示"));
    EXPECT_TRUE(boxCentred) << "message box";
}

TEST(RealDisplay, DialogsAreCentredAtEveryDisplayScale)
{
    SKIP_WITHOUT_DISPLAY();
    for (const char* scale : { "1.5", "2" }) {
        SCOPED_TRACE(scale);
        QProcess scaled;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        // The one test named below runs whole, whichever part of the tests this run is.
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        scaled.setProcessEnvironment(env);
        scaled.setProcessChannelMode(QProcess::MergedChannels);
        scaled.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=RealDisplay.ADialogIsCentredOnTheWindowItServes") });
        ASSERT_TRUE(scaled.waitForFinished(-1));
        const QString output = QString::fromLocal8Bit(scaled.readAll());
        EXPECT_EQ(scaled.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

} // namespace
