/*
 * Lays out and fills the about box when it loads. The constructor creates the controls of each
 * array once. Form_Load then places them in design units multiplied by the run's ScaleX and
 * ScaleY, takes their captions from the app state, and grows the box when the work-folder text
 * needs more room, moving what lies below it. The close and OK buttons unload the box, and a click
 * on the work folder asks the shell to open it.
 */
#include "shell/aboutbox.h"

#include "core/system.h"
#include "platform/color.h"
#include "platform/runtime.h"
#include "widgets/skinnedbox.h"

#include <QDir>
#include <QRectF>
#include <QSizeF>

namespace shell {

namespace {
    // The font face name that the title and module labels are set in.
    const QString kSongTi = QStringLiteral("宋体");
}

FrmAboutUi::FrmAboutUi(plat::Form& f)
    : ImgLogo1(f.area(), QStringLiteral("ImgLogo1"))
    , Label1(f.area(), QStringLiteral("Label1"))
    , Line1(f.area(), QStringLiteral("Line1"))
    , lblMove(f.area(), QStringLiteral("lblMove"))
    , LblClick(f.area(), QStringLiteral("LblClick"))
{
    // No label is created at index 5.
    for (int i : { 0, 1, 2, 3, 4, 6 }) {
        plat::Label& l = Label1.create(i);
        l.setBackStyle(0);
        // The work-folder label keeps the box that Form_Load gives it and wraps inside it; every
        // other label sizes itself to its caption.
        l.setAutoSize(i != 3);
    }
    Label1[3].setWordWrap(true);
    Label1[2].setForeColor(plat::rgb(255, 255, 255));
    Label1[1].setForeColor(plat::rgb(12, 127, 233));
    Label1[4].setForeColor(plat::rgb(255, 0, 0));
    Label1[4].setFont({ kSongTi, 12, true });
    Line1.create(4).setBorderColor(plat::rgb(128, 128, 128));
    Line1.create(3).setBorderColor(plat::rgb(255, 255, 255));
    LblClick.create(0);
    LblClick.create(1);
}

FrmAbout::FrmAbout(core::System& sys)
    : FormWith(sys, QStringLiteral("FrmAbout"))
    , sys_(sys)
{
    setCentered(true);
}

void FrmAbout::Form_Load()
{
    auto& ui = uiNoLoad();
    const core::AppState& st = sys_.state;
    // Every position below is in design units times these factors: with ScaleX 1.5, the OK
    // button's left of 4680 becomes 7020.
    const double sx = st.ScaleX, sy = st.ScaleY;

    // Every step that fails (a missing picture) is skipped; its control stays empty.
    const widgets::BoxFrame frame { ui.ImgLogo1, ui.Label1[2], ui.lblMove, ui.LblClick[0] };
    // The same frame is passed to growBox below, so the logo, the top title, the drag strip and
    // the close button follow the box when it grows.
    widgets::setUpBoxFrame(sys_, *this, { 6300, 4200, QStringLiteral("l20070"), 5580 }, frame);
    ui.Label1[1].setCaption(st.ProductInfo[0] + st.ProductInfo[9]);
    ui.Label1[2].setCaption(ui.Label1[1].caption());
    ui.LblClick[1].move(4680 * sx, 3480 * sy, 1350 * sx, 450 * sy);
    sys_.logSkinFailure(ui.LblClick[1].setPicture(sys_.skinFile(QStringLiteral("l20001"))));

    ui.Label1[1].move(480 * sx, 720 * sy);
    ui.Label1[1].setFont({ kSongTi, 10 * sx });
    // Label 1's left after its move is the column the module, version, folder and vendor labels
    // line up on.
    const double column = ui.Label1[1].left();
    ui.Label1[4].move(column, 1080 * sy);
    ui.Label1[4].setFontSize(12 * sx);
    ui.Label1[4].setCaption(QStringLiteral("── ") + st.ModuleShortName);
    ui.Label1[0].move(column, 1500 * sy);
    ui.Label1[0].setFontSize(10 * sx);
    // Read once, now: the about box does not follow later changes of the home window.
    ui.Label1[0].setCaption(st.BankVersionText ? st.BankVersionText() : QString());
    ui.Label1[3].move(column, 1800 * sy, 5490 * sx, 540 * sy);
    ui.Label1[3].setFontSize(10 * sx);
    ui.Label1[3].setCaption(
        QStringLiteral("系统工作目录: ") + QDir::toNativeSeparators(sys_.programDir()));
    ui.Label1[6].move(column, 3600 * sy);
    ui.Label1[6].setFontSize(10 * sx);
    ui.Label1[6].setCaption(st.ProductInfo[7]);

    plat::Line& edge = ui.Line1[4];
    edge.setPoints(360 * sx, 2385 * sy, 5760 * sx, 2385 * sy);

    // A deep work folder would be cut after its area's two lines: the box grows to show it
    // whole, what lies below it moving down.
    plat::Label& folder = ui.Label1[3];
    // A null size from roomForText means the folder text already fits in its label.
    if (const QSizeF more = widgets::roomForText(sys_, *this, folder); !more.isNull()) {
        // The old box is saved first because the label is moved after the box grows.
        const QRectF was(folder.left(), folder.top(), folder.width(), folder.height());
        widgets::growBox(*this, frame, more, { was.right() - 1, was.bottom() - 1 });
        folder.move(
            was.left(), was.top(), was.width() + more.width(), was.height() + more.height());
        // The separator moves down by the extra height and lengthens by the extra width, so it
        // stays under the grown label.
        edge.setPoints(edge.x1(), edge.y1() + more.height(), edge.x2() + more.width(),
            edge.y2() + more.height());
        // The vendor label only moves down; the OK button moves both across and down.
        ui.Label1[6].setTop(ui.Label1[6].top() + more.height());
        ui.LblClick[1].move(
            ui.LblClick[1].left() + more.width(), ui.LblClick[1].top() + more.height());
    }
    // Set after any growth, so the light edge follows the separator's final position.
    ui.Line1[3].setPoints(edge.x1() + 15, edge.y1() + 15, edge.x2() + 15, edge.y2() + 15);

    for (int i : { 0, 1 })
        ui.LblClick[i].Click = [this] { unload(); };
    // Only the work folder answers a click; the shell's result is not looked at.
    ui.Label1[3].Click = [this] { sys_.services().shell->openFolder(sys_.programDir()).ignore(); };
}

} // namespace shell
