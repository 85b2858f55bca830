#include "widgets/msgbox.h"

#include "core/system.h"
#include "platform/color.h"
#include "widgets/skinnedbox.h"

#include <QRectF>
#include <QSizeF>

namespace widgets {

FrmMTMSGBOXUi::FrmMTMSGBOXUi(plat::Form& f)
    : ImgLogo1(f.area(), QStringLiteral("ImgLogo1"))
    , LblTitle(f.area(), QStringLiteral("LblTitle"))
    , Image1(f.area(), QStringLiteral("Image1"))
    , LblPrompt(f.area(), QStringLiteral("LblPrompt"))
    , lblMove(f.area(), QStringLiteral("lblMove"))
    , LblClick(f.area(), QStringLiteral("LblClick"))
{
    LblTitle.setAutoSize(true);
    LblTitle.setBackStyle(0);
    LblTitle.setForeColor(plat::rgb(255, 255, 255));
    LblPrompt.setBackStyle(0);
    LblPrompt.setWordWrap(true);
    LblPrompt.setForeColor(plat::syscolor::ButtonText);
    for (int i = 0; i <= 3; ++i)
        LblClick.create(i);
}

FrmMTMSGBOX::FrmMTMSGBOX(core::System& sys)
    : FormWith(sys, QStringLiteral("FrmMTMSGBOX"))
    , sys_(sys)
{
    setCentered(true);
}

void FrmMTMSGBOX::Form_Load()
{
    auto& ui = uiNoLoad();
    const core::AppState& st = sys_.state;
    const double sx = st.ScaleX, sy = st.ScaleY;
    fitted_ = false;

    // A missing skin picture leaves its element empty; the box works all the same.
    setUpBoxFrame(sys_, *this, { 5550, 3750, QStringLiteral("l20069"), 4500 },
        { ui.ImgLogo1, ui.LblTitle, ui.lblMove, ui.LblClick[3] });
    ui.LblPrompt.move(1200 * sx, 720 * sy, 4080 * sx, 1920 * sy);
    ui.LblPrompt.setFont({ QStringLiteral("宋体"), 10 * sx });
    ui.Image1.move(240 * sx, 690 * sy);
    ui.LblClick[0].move(3960 * sx, 2880 * sy, 1350 * sx, 450 * sy);
    ui.LblClick[1].move(2460 * sx, 2880 * sy, 1350 * sx, 450 * sy);
    ui.LblClick[2].move(4560 * sx, 120 * sy, 330 * sx, 330 * sy);
    ui.LblClick[2].setVisible(false);
    for (int i = 0; i <= 2; ++i)
        sys_.logSkinFailure(
            ui.LblClick[i].setPicture(sys_.skinFile(QStringLiteral("l2000") + QString::number(i))));

    for (int i = 0; i <= 3; ++i)
        ui.LblClick[i].Click = [this, i] {
            if (i == 1)
                confirmed_ = true;
            unload();
        };
}

void FrmMTMSGBOX::fitPrompt()
{
    auto& ui = this->ui();
    if (fitted_)
        return;
    fitted_ = true;
    // A prompt longer than its area would end mid-sentence, and what it ends with (restart the
    // program) would never be read: the box grows to show it whole, within the work area.
    const QSizeF more = roomForText(sys_, *this, ui.LblPrompt);
    if (more.isNull())
        return;
    const QRectF prompt(
        ui.LblPrompt.left(), ui.LblPrompt.top(), ui.LblPrompt.width(), ui.LblPrompt.height());
    // The skin grows through the prompt's last row and column, clear of the skin's edges.
    growBox(*this, { ui.ImgLogo1, ui.LblTitle, ui.lblMove, ui.LblClick[3] }, more,
        { prompt.right() - 1, prompt.bottom() - 1 });
    ui.LblPrompt.move(prompt.left(), prompt.top(), prompt.width() + more.width(),
        prompt.height() + more.height());
    for (int i : { 0, 1 })
        ui.LblClick[i].move(
            ui.LblClick[i].left() + more.width(), ui.LblClick[i].top() + more.height());
}

bool FrmMTMSGBOX::showModal()
{
    confirmed_ = false;
    fitPrompt();
    show(true);
    return confirmed_;
}

bool ask(core::System& sys, const QString& title, const QString& prompt, int icon)
{
    auto& box = sys.form<FrmMTMSGBOX>();
    // A box left loaded (hidden by an ended modal loop) would carry its old texts over.
    box.unload();
    box.ui().LblTitle.setCaption(title);
    if (icon == kMsgIconQuestion || icon == kMsgIconEmpty)
        sys.logSkinFailure(box.ui().Image1.setPicture(
            sys.skinFile(QStringLiteral("l2007") + QString::number(icon))));
    box.ui().LblPrompt.setCaption(prompt);
    return box.showModal();
}

} // namespace widgets
