/*
 * Provides the input-method option dialog and the drawn check box it uses. CheckBox combines a
 * background box, a 13-pixel square painted with QPainter and an auto-sized caption; a click on
 * any part toggles the value, repaints the square and raises the box's own Click. FrmIME lays out
 * the skinned borderless dialog and lets lblMove drag it. On load it reads the saved option and
 * ticks the box, which through Click writes the option back. Check1_Click saves each change and
 * updates UseIme; when saving fails, it tells the learner and restores the box to the stored
 * setting without writing again.
 */
#include "exercise/frmime.h"

#include "core/errorreport.h"
#include "core/system.h"
#include "platform/color.h"
#include "records/learnerrecords.h"
#include "records/operation.h"
#include "widgets/dragstrip.h"
#include "widgets/msgbox.h"

#include <QPainter>

namespace exercise {

namespace {
    const QString kAdvice
        = QStringLiteral("如果输入文字时出现计算机考试***."
                         "exe遇到问题需要关闭时，说明您另外安装的输入法和本软件不兼容，"
                         "您可以取消调用输入法，在您需要输入汉字时，可以按Ctrl+"
                         "Shift键切换，或者点击电脑右下角的输入法"
                         "按钮。");
    // The square's side in pixels; move converts it to twips with Square's tppX and tppY.
    constexpr int kSquarePixels = 13;
}

CheckBox::CheckBox(plat::Container& parent, QString name)
    : Box(parent, name)
    , Square(Box, name + QStringLiteral(".Square"))
    , Caption(Box, name + QStringLiteral(".Caption"))
{
    Caption.setBackStyle(0);
    Caption.setAutoSize(true);
    Square.setStretch(false);
    // All three parts toggle the value, so the whole area of the box answers a click.
    auto toggle = [this] { setValue(!value_); };
    Box.Click = toggle;
    Square.Click = toggle;
    Caption.Click = toggle;
    drawBox();
}

void CheckBox::move(double left, double top, double width, double height)
{
    Box.move(left, top, width, height);
    const double squareTwipsX = kSquarePixels * Square.tppX();
    const double squareTwipsY = kSquarePixels * Square.tppY();
    // The square sits two pixels from the left and is centred vertically. With a height of 255 and
    // a tppY of 15, it is 195 twips tall and its top is (255 − 195) / 2 = 30.
    Square.move(2 * Square.tppX(), (height - squareTwipsY) / 2);
    // The caption starts six pixels after the square, 19 pixels from the box's left edge, and is
    // centred on its own current height.
    Caption.move(squareTwipsX + 6 * Square.tppX(), (height - Caption.height()) / 2);
}

void CheckBox::setFont(const plat::FontSpec& f)
{
    Caption.setFont(f);
    // Recentred because a new font changes the auto-sized caption's height.
    Caption.setTop((Box.height() - Caption.height()) / 2);
}

void CheckBox::setBackColor(uint32_t c) { Box.setBackColor(c); }

void CheckBox::setValue(bool v)
{
    // Setting the same value does nothing and raises no Click, so no write follows.
    if (v == value_)
        return;
    value_ = v;
    drawBox();
    if (Click)
        Click();
}

void CheckBox::drawBox()
{
    QImage img(kSquarePixels, kSquarePixels, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(0, 0, kSquarePixels - 1, kSquarePixels - 1);
    if (value_) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        // The tick is drawn only for a true value; the outline is drawn for both values.
        p.drawPolyline(QPolygonF({ { 3, 6.5 }, { 5.5, 9.5 }, { 10, 3.5 } }));
    }
    p.end();
    Square.setPicture(plat::Picture { img, {}, false });
}

FrmIMEUi::FrmIMEUi(plat::Form& f)
    : ImgLogo1(f.area(), QStringLiteral("ImgLogo1"))
    , lblMove(f.area(), QStringLiteral("lblMove"))
    , Label1(f.area(), QStringLiteral("Label1"))
    , Check1(f.area(), QStringLiteral("Check1"))
    , LblClick(f.area(), QStringLiteral("LblClick"))
{
    // Only indices 0 and 2 are created, and Form_Load uses just those two.
    plat::Label& advice = Label1.create(0);
    advice.setBackStyle(0);
    advice.setWordWrap(true);
    advice.setCaption(kAdvice);
    plat::Label& title = Label1.create(2);
    title.setBackStyle(0);
    title.setAutoSize(true);
    title.setForeColor(plat::rgb(255, 255, 255));
    title.setCaption(QStringLiteral("输入法调用提示"));
    Check1.setCaption(QStringLiteral("调用输入法"));
    Check1.setBackColor(0xE1FFFF);
    Check1.setForeColor(0x0000FF);
    LblClick.create(0);
    LblClick.create(1);
}

FrmIME::FrmIME(core::System& sys)
    : FormWith(sys, QStringLiteral("FrmIME"))
    , sys_(sys)
{
    setBorderless(true);
    setCentered(true);
}

void FrmIME::Form_Load()
{
    const core::AppState& st = sys_.state;
    const double sx = st.ScaleX, sy = st.ScaleY;
    auto& ui = uiNoLoad();
    auto skin = [this](const char* name) { return sys_.skinFile(QLatin1String(name)); };

    sys_.logSkinFailure(setIcon(skin("l62011")));
    setCaption(st.AppTitle);
    setWidth(6300 * sx);
    setHeight(4200 * sy);
    sys_.logSkinFailure(setPicture(skin("l20070")));
    ui.ImgLogo1.move(120 * sx, 90 * sy);
    sys_.logSkinFailure(ui.ImgLogo1.setPicture(skin("l20067")));
    ui.lblMove.move(0, 0, 5580 * sx, 540 * sy);
    // Placed from the form's right edge, so the form must have its final width first.
    ui.LblClick[0].move(width() - 420 * sx, 90 * sy, 330 * sx, 330 * sy);
    sys_.logSkinFailure(ui.LblClick[0].setPicture(skin("l20003")));
    ui.LblClick[1].move(4620 * sx, 3480 * sy, 1350 * sx, 450 * sy);
    sys_.logSkinFailure(ui.LblClick[1].setPicture(skin("l20001")));
    ui.Label1[0].move(720 * sx, 1440 * sy, 4695 * sx, 1215 * sy);
    ui.Label1[0].setFont({ QStringLiteral("宋体"), 9 * sx });
    ui.Check1.move(2400 * sx, 2520 * sy, 1455 * sx, 255 * sy);
    ui.Check1.setFont({ QStringLiteral("宋体"), 9 * sx });
    ui.Label1[2].move(600 * sx, 180 * sy);
    ui.Label1[2].setFont({ QStringLiteral("宋体"), 10 * sx });

    // Both click labels only unload the dialog, and Form_Unload then unfolds the panel.
    for (int i = 0; i <= 1; ++i)
        ui.LblClick[i].Click = [this] { unload(); };
    widgets::makeDragStrip(ui.lblMove);
    ui.Check1.Click = [this] { Check1_Click(); };

    // Setting the box counts as a change: the file is written again and the option takes hold.
    const core::ErrorSite site(sys_.state, QStringLiteral("frmime"));
    // The handler is attached before this line, so ticking the box runs Check1_Click; when the
    // option is not checked, the box stays clear and nothing is written.
    if (records::readImeOption(records::RecordsDir::of(sys_), site).checked)
        ui.Check1.setValue(true);
}

void FrmIME::Check1_Click()
{
    // Set only around the restore below, whose setValue raises Click again; the flag keeps that
    // call from writing the file.
    if (restoringBox_)
        return;
    core::AppState& st = sys_.state;
    const bool on = ui().Check1.value();
    const core::ErrorSite site(st, QStringLiteral("frmime"));
    if (!records::writeImeOption(records::RecordsDir::of(sys_), on, site)) {
        // An option that is not saved would be lost at the next start while the box claimed it:
        // the option stays as it was, and the box shows it so.
        const QString kept = QStringLiteral("仍按原来的设置：")
            + (st.UseIme != 0 ? QStringLiteral("调用输入法。") : QStringLiteral("不调用输入法。"));
        widgets::ask(sys_, QStringLiteral("输入法调用提示"),
            core::recordsFolderHeld(st)
                ? QStringLiteral("\r\n\r\n输入法设置无法保存（记录文件夹只读或磁盘已满），") + kept
                : QStringLiteral("\r\n\r\n输入法设置没有保存，") + kept + QStringLiteral("\r\n")
                    + records::folderLostText(st),
            widgets::kMsgIconEmpty);
        restoringBox_ = true;
        // Shows the setting still held in UseIme; when the box already matches it, setValue does
        // nothing.
        ui().Check1.setValue(st.UseIme != 0);
        restoringBox_ = false;
        return;
    }
    // On is stored as −1 and off as 0, and the value changes only after the file has been written.
    st.UseIme = on ? -1 : 0;
}

void FrmIME::Form_Unload(int&)
{
    // The panel unfolds at the simulated window's bottom-right corner again.
    sys_.exerciseWindows().unfoldPanel();
}

} // namespace exercise
