#include "shell/frmupdata.h"

#include "core/errorreport.h"
#include "core/serverconfig.h"
#include "core/system.h"
#include "platform/color.h"
#include "platform/services.h"
#include "records/operation.h"
#include "widgets/dragstrip.h"
#include "widgets/msgbox.h"

namespace shell {

FrmUpdataUi::FrmUpdataUi(plat::Form& f)
    : ImgLogo1(f.area(), QStringLiteral("ImgLogo1"))
    , lblMove(f.area(), QStringLiteral("lblMove"))
    , Label4(f.area(), QStringLiteral("Label4"))
    , Label3(f.area(), QStringLiteral("Label3"))
    , LblVer(f.area(), QStringLiteral("LblVer"))
    , Label1(f.area(), QStringLiteral("Label1"))
    , Label2(f.area(), QStringLiteral("Label2"))
    , Command2(f.area(), QStringLiteral("Command2"))
    , Command3(f.area(), QStringLiteral("Command3"))
    , Command1(f.area(), QStringLiteral("Command1"))
    , Timer1(f, QStringLiteral("Timer1"), 100, false)
{
    // The texts lie on the skin picture.
    for (plat::Label* l : { &Label4, &Label3, &LblVer, &Label1, &Label2 }) {
        l->setBackStyle(0);
        l->setAutoSize(true);
    }
    Label4.setForeColor(plat::rgb(255, 255, 255));
    Label2.setForeColor(plat::rgb(255, 0, 0));
    Command2.setVisible(false);
    Command3.setVisible(false);
}

bool refusedForLostFolder(core::System& sys)
{
    // A copy whose records folder was deleted or replaced while it ran writes nothing anywhere
    // (the folder there may be another copy's): its update fetches nothing and says why.
    const plat::Status held = core::recordsFolderHeld(sys.state);
    if (held)
        return false;
    core::ErrorSite(sys.state, QStringLiteral("tkup"))
        .fail(plat::err::FileIo,
            held.error().description + QStringLiteral("; the update fetches nothing"));
    FrmUpdata& window = sys.form<FrmUpdata>();
    if (window.isLoaded())
        window.hide();
    sys.services().messageBoxes->show(plat::MessageBoxes::Kind::Information,
        records::notSavedMessage(sys.state, QStringLiteral("题库的更新"),
            records::Saved { false, records::io::Failure::FolderReplaced }),
        sys.state.AppTitle);
    if (window.isLoaded())
        window.unload();
    return true;
}

void openUpdater(core::System& sys)
{
    // A window left open from an earlier check would show its verdict of then.
    if (refusedForLostFolder(sys))
        return;
    sys.state.UpdaterVisible = 1;
    sys.form<FrmUpdata>().show();
}

FrmUpdata::FrmUpdata(core::System& sys)
    : FormWith(sys, QStringLiteral("FrmUpdata"))
    , sys_(sys)
{
    setBorderless(true);
    setCentered(true);
    setFixedSize(true);
    setMinimisable(false); // top-most while it works, and nothing else would bring it back
}

BankUpdater FrmUpdata::updater()
{
    return BankUpdater(sys_.state, *sys_.services().http, sys_.programDir(), sys_.programName(),
        core::readServerConfig(sys_.programDir()).updateBaseUrl, limits);
}

void FrmUpdata::Form_Load()
{
    const core::AppState& st = sys_.state;
    const core::ErrorSite site(sys_.state, QStringLiteral("upload"));
    auto& ui = uiNoLoad();
    const double sx = st.ScaleX, sy = st.ScaleY;
    ui.Timer1.Tick = [this] { Timer1_Timer(); };
    ui.Command1.Click = [this] { Command1_Click(); };
    ui.Command2.Click = [this] { Command2_Click(); };
    ui.Command3.Click = [this] { Command3_Click(); };
    widgets::makeDragStrip(ui.lblMove);

    setTopMost(true);
    move(left(), top(), 5550 * sx, 3750 * sy);
    sys_.reportSkinFailure(site, setIcon(sys_.skinFile(QStringLiteral("l62011"))));
    setCaption(QStringLiteral("全国专业技术人员计算机应用能力考试练习系统"));
    sys_.reportSkinFailure(site, setPicture(sys_.skinFile(QStringLiteral("l20069"))));
    ui.ImgLogo1.move(120 * sx, 90 * sy);
    sys_.reportSkinFailure(site, ui.ImgLogo1.setPicture(sys_.skinFile(QStringLiteral("l20067"))));
    ui.lblMove.move(0, 0, 5580 * sx, 540 * sy);
    ui.Label4.move(600 * sx, 150 * sy);
    ui.Label4.setFont({ QStringLiteral("宋体"), 10 * sx });
    ui.Label4.setCaption(QStringLiteral("新版本检测——") + st.ModuleShortName);
    ui.Label3.move(360 * sx, 960 * sy);
    ui.Label3.setFontSize(9 * sx);
    ui.LblVer.move(1800 * sx, 960 * sy);
    ui.LblVer.setFontSize(9 * sx);
    ui.Label1.move(360 * sx, 1440 * sy);
    ui.Label1.setFontSize(9 * sx);
    ui.Label2.move(360 * sx, 1920 * sy);
    ui.Label2.setFont({ QStringLiteral("宋体"), 14 * sx });
    ui.Command2.move(420 * sx, 2880 * sy, 2100 * sx, 450 * sy);
    sys_.reportSkinFailure(site, ui.Command2.setPicture(sys_.skinFile(QStringLiteral("l20075"))));
    ui.Command3.move(3000 * sx, 2880 * sy, 2100 * sx, 450 * sy);
    sys_.reportSkinFailure(site, ui.Command3.setPicture(sys_.skinFile(QStringLiteral("l20076"))));
    ui.Command1.move(3480 * sx, 2880 * sy, 1350 * sx, 450 * sy);
    sys_.reportSkinFailure(site, ui.Command1.setPicture(sys_.skinFile(QStringLiteral("l20001"))));

    ui.Label3.setCaption(QStringLiteral("当前题库版本是："));
    ui.LblVer.setCaption(st.BankVersion);
    ui.Label1.setCaption(QStringLiteral("最新题库版本是：") + st.BankVersion);
    ui.Label2.setCaption(QStringLiteral("已是最新版本，无需升级。"));

    hide();
    // The timer that starts the update runs from the advert's end, as it would after a download
    // that blocks: were it on during the advert's wait, the whole update would run inside that
    // wait, and a whole advert would count as timed out once the update outlasted its limit.
    updater().fetchAdvert();
    if (isLoaded())
        ui.Timer1.setEnabled(true);
}

void FrmUpdata::Timer1_Timer()
{
    if (sys_.state.UpdaterVisible != 0)
        show();
    else
        hide();
    ui().Timer1.setEnabled(false);
    // What the advert's download had to set aside.
    records::tellSetAside(sys_);
    TKUP();
}

void FrmUpdata::TKUP()
{
    if (refusedForLostFolder(sys_))
        return;
    BankUpdater run = updater();
    const UpdateCheck found = run.check();
    // Closed while the check waited: the run ends with the window.
    if (!isLoaded())
        return;
    if (found == UpdateCheck::UpToDate)
        return;
    if (found == UpdateCheck::Failed) {
        ui().Label2.setCaption(kUpdateCheckFailedText);
        return;
    }
    const BankUpdater::ListFetch listed = run.fetchListCopy();
    if (!isLoaded())
        return;
    // Lost while the list came: it is not written, and nothing is asked.
    if (refusedForLostFolder(sys_))
        return;
    plat::MessageBoxes& boxes = *sys_.services().messageBoxes;
    if (listed.fault) {
        // Nothing was fetched or written, so there is nothing to ask: the learner is told why
        // and goes on with the program as it was.
        hide();
        records::tellSetAside(sys_);
        boxes.show(plat::MessageBoxes::Kind::Information, damagedListText(*listed.fault),
            sys_.state.AppTitle);
        unload();
        return;
    }
    if (!listed.written) {
        ui().Label2.setCaption(kUpdateCheckFailedText);
        return;
    }

    hide();
    if (!boxes.show(plat::MessageBoxes::Kind::Question,
            QStringLiteral("题库有新文件，是否要进行升级？"), QStringLiteral("升级软件")))
        return;

    // One time limit for the whole update, its end in sight while the files arrive; nothing
    // to close meanwhile. Both on the program's clock: the time passed, and the end as shown.
    const plat::Clock& clock = sys_.clock();
    const qint64 endMs = clock.nowMs() + limits.updateMs;
    ui().Label2.setCaption(updatingText(clock.localNow().addMSecs(limits.updateMs)));
    ui().Command1.setEnabled(false);
    if (sys_.state.UpdaterVisible != 0)
        show();
    updating_ = true;
    const UpdateOutcome done = run.applyList(clock, endMs);
    updating_ = false;
    // The top-most window never stands over the boxes that say how the update went.
    if (isLoaded())
        hide();
    records::tellSetAside(sys_);
    boxes.show(plat::MessageBoxes::Kind::Information,
        updateResultText(done)
            + (done.folderLost ? records::savesNothingOnce(sys_.state) : QString()),
        sys_.state.AppTitle);
    if (done.programFileFetched)
        core::ErrorSite(sys_.state, QStringLiteral("tkup"))
            .check(sys_.services().shell->startDetached(
                sys_.programFile(QStringLiteral("duveda.rar")), {}));
    sys_.end();
}

void FrmUpdata::Form_QueryUnload(int& cancel)
{
    if (updating_)
        cancel = 1;
}

void FrmUpdata::Command1_Click() { unload(); }

void FrmUpdata::Command3_Click() { unload(); }

void FrmUpdata::Command2_Click()
{
    const core::AppState& st = sys_.state;
    sys_.services().shell->openUrl(st.ProductInfo[13]).ignore();
    const QString crlf = QStringLiteral("\r\n");
    const QString prompt = crlf + crlf + QStringLiteral("注意：") + crlf
        + QStringLiteral("要升级题库，请在打开的网页") + st.ProductInfo[13]
        + QStringLiteral("中，找到【") + st.ModuleName
        + QStringLiteral("模块】进行下载，下载完成后直接安装就是新版本（无需卸载旧版）。") + crlf
        + crlf + QStringLiteral("确定要升级吗？");
    unload();
    if (widgets::ask(sys_, QStringLiteral("升级提示"), prompt, widgets::kMsgIconQuestion))
        sys_.end();
}

} // namespace shell
