// The skinned push button: frames, caption placement, the hover timer and Click.

#include "support/systemapp.h"
#include "support/testsupport.h"
#include "widgets/mirtbutton.h"

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/keys.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>

using widgets::mirtButton;

namespace {

// Sizes are in form units at 15 per pixel (1350 / 90 = 15); shownColour's 600 / 15 and the 15-unit
// caption shift below both rely on that ratio.
constexpr double kW = 1350, kH = 450; // 90 × 30 pixels
// Strip frames 0 to 3 hold the normal, hover, pressed and disabled looks, as the tests below pair
// them with the frame states; full alpha matches what pixel() returns from an RGB32 image.
constexpr std::array<QRgb, 4> kFrameColours { 0xff2f6fbf, 0xff4f9fef, 0xff1f3f7f, 0xff9f9f9f };

// A four-frame strip, one colour per frame, each frame with its number in it.
QImage frameStrip(int frameW, int frameH, const std::array<QRgb, 4>& colours)
{
    // The strip is four frames side by side, so frame k starts at k * frameW.
    QImage img(frameW * 4, frameH, QImage::Format_RGB32);
    QPainter p(&img);
    for (int k = 0; k < 4; ++k) {
        const QRect r(k * frameW, 0, frameW, frameH);
        p.fillRect(r, QColor::fromRgb(colours[k]));
        p.setPen(Qt::white);
        // The white outline is one pixel wide on each frame's edge, which is why shownColour
        // samples two pixels in from the corner.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The number sits 4 pixels in and vertically centred, clear of the sampled corner pixel.
        p.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::number(k));
    }
    return img;
}

struct HostUi {
    explicit HostUi(plat::Form& f)
        : Btn(f.area(), QStringLiteral("Btn"))
        , Cover(f.area(), QStringLiteral("Cover"))
    {
        // The button's top-left corner lands on pixel (40, 40); it measures 90 × 30 pixels.
        Btn.move(600, 600, kW, kH);
        // A window over the right half of the button, hidden until a test shows it.
        Cover.move(600 + kW / 2, 600, kW / 2, kH);
        // Only the hover test shows it; elsewhere the pointer over the right half reaches the
        // button itself.
        Cover.setVisible(false);
    }
    mirtButton Btn;
    plat::PictureBox Cover;
};

class HostForm : public plat::FormWith<HostUi> {
public:
    explicit HostForm(core::System& sys)
        : FormWith(sys, QStringLiteral("HostForm"))
    {
    }

protected:
    void Form_Load() override
    {
        // At 3000 × 1800 units, kAway (2700, 1500) is inside the form but beyond the button, which
        // spans x 600–1950 and y 600–1050.
        move(0, 0, 3000, 1800);
        setBorderless(true);
        setBackColor(0xE0E0E0);
    }
};

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest()
    {
        // The skin file must be written before setPicture reads it; the load result is not checked
        // here, and one test checks it explicitly.
        app.writeSkin(QStringLiteral("btn"), frameStrip(90, 30, kFrameColours));
        (void)btn().setPicture(app.sys->skinFile(QStringLiteral("btn")));
        btn().setCaption(QStringLiteral("确定"));
        // Tests that need to see the button's state at click time replace this handler.
        btn().Click = [this] { ++clicks; };
        host().show();
    }

    HostForm& host() { return app.sys->form<HostForm>(); }
    mirtButton& btn() { return host().ui().Btn; }
    testsupport::HeadlessDriver& drv() { return *app.driver; }
    QPointF centre() { return testsupport::HeadlessDriver::centreInForm(btn().control()); }
    // (937.5, 825) lies in the left half, which Cover never covers; rightHalf's x of 1612.5 lies
    // under Cover, which starts at 1275.
    QPointF leftHalf() { return QPointF(600 + kW / 4, 600 + kH / 2); }
    QPointF rightHalf() { return QPointF(600 + 3 * kW / 4, 600 + kH / 2); }
    static constexpr QPointF kAway { 2700, 1500 };

    // The colour of the frame drawn at the button's top-left inside corner.
    QRgb shownColour()
    {
        const QImage img = testsupport::HeadlessDriver::render(host());
        // 600 / 15 + 2 = 42, two pixels inside the button's corner pixel (40, 40), past the
        // frame's white outline.
        return img.pixel(600 / 15 + 2, 600 / 15 + 2);
    }

    double centredLeft() { return mirtButton::centredOffset(kW, btn().captionLabel().width()); }
    double centredTop() { return mirtButton::centredOffset(kH, btn().captionLabel().height()); }

    testsupport::SystemApp app;
    int clicks = 0;
};

struct CentringCase {
    double outer, inner, expected;
};

// Read from the expectations: 1000 vs 955 gives 22.5, which rounds to the even 22 and is then cut
// to the multiple of 15 nearer zero, giving 15; -20 becomes -15, so the cut goes toward zero, not
// to the lower pixel.
TEST(ButtonCentring, RoundsHalfToEvenThenDownToWholePixels)
{
    // Half-differences -20, -10, 22.5, 37.5, 7.5, 0, 14.5, -14.5 (a half below a whole pixel
    // goes to the even 14, not up to 15).
    const CentringCase cases[] = {
        { 1000, 1040, -15 },
        { 1000, 1020, 0 },
        { 1000, 955, 15 },
        { 1000, 925, 30 },
        { 1000, 985, 0 },
        { 600, 600, 0 },
        { 1000, 971, 0 },
        { 1000, 1029, 0 },
    };
    // On failure, the inputs are streamed so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(mirtButton::centredOffset(c.outer, c.inner), c.expected)
            << c.outer << " " << c.inner;
}

TEST_F(ButtonTest, FramesFollowTheStateAndTheStripMovesByWholeButtonWidths)
{
    EXPECT_EQ(btn().frame(), mirtButton::FrameNormal);
    EXPECT_EQ(shownColour(), kFrameColours[0]);
    drv().moveTo(host(), leftHalf());
    // Frame k is shown by sliding the strip k button widths to the left; hover is frame 1, so
    // -1350.
    EXPECT_EQ(btn().backImage().left(), -kW);
    EXPECT_EQ(shownColour(), kFrameColours[1]);
    drv().press(host(), leftHalf());
    EXPECT_EQ(btn().backImage().left(), -2 * kW);
    EXPECT_EQ(shownColour(), kFrameColours[2]);
    // Releasing resets to normal even though the pointer stays over the button.
    drv().release(host(), leftHalf());
    // At rest after the click, although the pointer is still over it.
    EXPECT_EQ(shownColour(), kFrameColours[0]);
    btn().setEnabled(false);
    // Disabling alone selects frame 3, with no pointer event needed.
    EXPECT_EQ(btn().backImage().left(), -3 * kW);
    EXPECT_EQ(shownColour(), kFrameColours[3]);
}

TEST_F(ButtonTest, PressMovesTheCaptionOnePixelAndReleaseCentresIt)
{
    const double left = centredLeft(), top = centredTop();
    EXPECT_EQ(btn().captionLabel().left(), left);
    EXPECT_EQ(btn().captionLabel().top(), top);
    drv().press(host(), centre());
    // 15 units is one pixel, right and down, while the button is held.
    EXPECT_EQ(btn().captionLabel().left(), left + 15);
    EXPECT_EQ(btn().captionLabel().top(), top + 15);
    drv().release(host(), centre());
    EXPECT_EQ(btn().captionLabel().left(), left);
    EXPECT_EQ(btn().captionLabel().top(), top);
}

TEST_F(ButtonTest, PressInsideAndReleaseOutsideClicksOnce)
{
    drv().press(host(), centre());
    drv().moveTo(host(), kAway);
    // A tick with the pointer away puts it at rest before the release comes.
    drv().advance(100);
    EXPECT_EQ(btn().frame(), mirtButton::FrameNormal);
    EXPECT_EQ(btn().captionLabel().left(), centredLeft());
    EXPECT_FALSE(btn().hoverTimer().enabled());
    // Back over it with the button held: the hover frame, never the pressed one again.
    drv().moveTo(host(), centre());
    EXPECT_EQ(btn().frame(), mirtButton::FrameHover);
    drv().moveTo(host(), kAway);
    EXPECT_EQ(clicks, 0);
    // The press began on the button, so releasing off it still gives exactly one click.
    drv().release(host(), kAway);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(btn().frame(), mirtButton::FrameNormal);
}

TEST_F(ButtonTest, EveryMouseButtonClicks)
{
    // Left, right and middle presses are all expected to give the pressed frame and one click.
    for (int b : { plat::button::Left, plat::button::Right, plat::button::Middle }) {
        clicks = 0;
        drv().press(host(), centre(), b);
        EXPECT_EQ(btn().frame(), mirtButton::FramePressed) << b;
        drv().release(host(), centre(), b);
        EXPECT_EQ(clicks, 1) << b;
    }
}

TEST_F(ButtonTest, DoubleClickClicksTwiceWithoutASecondPressedFrame)
{
    std::vector<int> framesAtClick;
    btn().Click = [&] { framesAtClick.push_back(btn().frame()); };
    // With no DblClick handler, the two expected clicks must come through Click alone.
    btn().control().DblClick = nullptr;
    drv().doubleClick(btn().control());
    // Each click records frame(), and both records are expected to be 0, with no pressed frame in
    // between.
    EXPECT_EQ(framesAtClick, (std::vector<int> { 0, 0 }));
}

TEST_F(ButtonTest, ClickComesLastAndMayUnloadTheHost)
{
    bool atRest = false;
    btn().Click = [&] {
        atRest = btn().frame() == mirtButton::FrameNormal && !btn().hoverTimer().enabled()
            && btn().captionLabel().left() == centredLeft();
        // Unloading inside Click is allowed because the button has already reset itself before
        // Click runs.
        host().unload();
    };
    drv().click(btn().control());
    EXPECT_TRUE(atRest);
    EXPECT_FALSE(host().isLoaded());
    drv().advance(500); // nothing of the old button ticks on
}

TEST_F(ButtonTest, HoverLastsWhileThePointerStaysOverTheButtonsOwnWindow)
{
    drv().moveTo(host(), leftHalf());
    drv().advance(300);
    EXPECT_EQ(btn().frame(), mirtButton::FrameHover);
    EXPECT_TRUE(btn().hoverTimer().enabled());
    // A window lying over the button counts as away.
    host().ui().Cover.setVisible(true);
    drv().moveTo(host(), rightHalf());
    drv().advance(100);
    EXPECT_EQ(btn().frame(), mirtButton::FrameNormal);
    EXPECT_FALSE(btn().hoverTimer().enabled());
}

TEST_F(ButtonTest, ANewPictureOnADisabledButtonShowsItsDisabledFrame)
{
    btn().setEnabled(false);
    const std::array<QRgb, 4> other { 0xff00ff00, 0xff0000ff, 0xffff0000, 0xff00ffff };
    app.writeSkin(QStringLiteral("btn2"), frameStrip(90, 30, other));
    // A picture set while disabled shows the new strip's frame 3 at once.
    ASSERT_TRUE(btn().setPicture(app.sys->skinFile(QStringLiteral("btn2"))).ok());
    EXPECT_EQ(btn().frame(), mirtButton::FrameDisabled);
    EXPECT_EQ(shownColour(), other[3]);
}

TEST_F(ButtonTest, ADisabledButtonKeepsItsDisabledFrameWhenItsHoverTimerTicks)
{
    // Disabled while hovering: the timer still runs and meets the pointer away.
    drv().moveTo(host(), centre());
    // The timer started by the hover keeps running after disabling; its tick must not replace the
    // disabled frame with the normal one.
    btn().setEnabled(false);
    drv().moveTo(host(), kAway);
    drv().advance(100);
    EXPECT_EQ(btn().frame(), mirtButton::FrameDisabled);
    EXPECT_EQ(shownColour(), kFrameColours[3]);
    EXPECT_FALSE(btn().hoverTimer().enabled());
    // And it takes no input.
    drv().click(btn().control());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(btn().frame(), mirtButton::FrameDisabled);
}

TEST_F(ButtonTest, AResizedButtonKeepsShowingTheSameFrame)
{
    btn().setEnabled(false);
    // The strip offset scales with the new width: frame 3 at 1200 units is -3600, and the caption
    // re-centres on 1200.
    btn().setWidth(1200);
    EXPECT_EQ(btn().backImage().left(), -3 * 1200);
    EXPECT_EQ(
        btn().captionLabel().left(), mirtButton::centredOffset(1200, btn().captionLabel().width()));
}

TEST_F(ButtonTest, RenderingsOfTheFourStates)
{
    const QString dir = testsupport::outputDir();
    // Each state is checked by colour before its PNG is written, so a saved image matches a known
    // frame.
    auto save = [&](const char* state, QRgb expected) {
        EXPECT_EQ(shownColour(), expected) << state;
        EXPECT_TRUE(testsupport::HeadlessDriver::saveRendering(
            host(), dir + QStringLiteral("/mirtbutton_%1.png").arg(QLatin1String(state))));
    };
    save("normal", kFrameColours[0]);
    drv().moveTo(host(), centre());
    save("hover", kFrameColours[1]);
    drv().press(host(), centre());
    save("pressed", kFrameColours[2]);
    drv().release(host(), centre());
    btn().setEnabled(false);
    save("disabled", kFrameColours[3]);
}

} // namespace
