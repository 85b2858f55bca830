#include "shell/frmstart.h"

#include "core/errorreport.h"
#include "core/system.h"
#include "platform/services.h"
#include "records/operation.h"
#include "records/recordfiles.h"
#include "records/recordio.h"
#include "shell/moduleinfo.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>

namespace shell {

FrmStartUi::FrmStartUi(plat::Form& f)
    : Label1(f.area(), QStringLiteral("Label1"))
    , Timer1(f, QStringLiteral("Timer1"), 100, false)
{
    Label1.setBackStyle(0);
    Label1.setForeColor(0xFFFFFF);
    Label1.setAutoSize(true);
    Label1.setCaption(QStringLiteral("正在启动软件，请稍候..."));
}

FrmStart::FrmStart(System& sys)
    : FormWith(sys, QStringLiteral("FrmStart"))
    , sys_(sys)
{
    setBorderless(true);
    setCentered(true);
    setFixedSize(true);
    setMinimisable(false);
}

void FrmStart::Form_Load()
{
    AppState& st = sys_.state;
    auto& ui = uiNoLoad();
    ui.Timer1.Tick = [this] { Timer1_Timer(); };

    // A second copy on these records only says so and ends; nothing is written.
    if (!holdInstanceLock()) {
        sys_.services().messageBoxes->show(plat::MessageBoxes::Kind::Information,
            QStringLiteral("考试练习系统已在运行。如果你没有找到，请关闭其它窗口和程序，或者注销或"
                           "重启。"),
            QStringLiteral("系统提示"));
        sys_.end();
        return;
    }

    const ErrorSite site(st, QStringLiteral("startload"));
    readInfo(st, *sys_.services().settings, sys_.programDir(), sys_.programName());
    sys_.setApplicationTitle(st.AppTitle);
    st.ScaleX = sys_.twipsPerPixelX() / 15;
    st.ScaleY = sys_.twipsPerPixelY() / 15;
    setWidth(6000 * st.ScaleX);
    setHeight(3000 * st.ScaleY);
    sys_.reportSkinFailure(site, setPicture(sys_.skinFile(QStringLiteral("l20059"))));
    ui.Label1.setTop(2160 * st.ScaleY);
    ui.Label1.setCaption(
        QStringLiteral("正在启动") + st.ModuleShortName + QStringLiteral("，请稍候..."));
    ui.Label1.setFontSize(11 * st.ScaleX);
    ui.Label1.setLeft((width() - ui.Label1.width()) / 2);
    st.SetNo = 0;
    st.DemoActive = 0;
    st.CandidateName = st.ProductInfo[8];
    sys_.reportSkinFailure(site, setIcon(sys_.skinFile(QStringLiteral("l62011"))));
    setCaption(QStringLiteral("全国专业技术人员计算机应用能力考试练习系统"));
    st.OsVersion = GetOSVersionOF();
    HandOverPending = true;
    ui.Timer1.setEnabled(true);
    // The wait is the home window's to prepare in, once the splash is on the screen.
    afterFirstPainting([this] {
        if (sys_.handovers.prepareHome)
            sys_.handovers.prepareHome(sys_);
    });
}

bool FrmStart::holdInstanceLock()
{
    // Only a live holder of the lock is another copy. Whatever else has the lock's name (a link,
    // a folder, another user's file) is kept aside and the lock made afresh; a records folder
    // that takes no lock file takes no records either, so the start goes on.
    const ErrorSite site(sys_.state, QStringLiteral("startload"));
    const QString lockFile = records::InstanceLockFile(records::RecordsDir::of(sys_));
    plat::SingleInstance& instance = *sys_.services().singleInstance;
    using Outcome = plat::SingleInstance::Outcome;
    plat::SingleInstance::Attempt attempt = instance.acquire(lockFile);
    if (attempt.outcome == Outcome::NotOurs && records::io::setAside(lockFile, attempt.why, site))
        attempt = instance.acquire(lockFile);
    lockHeld_ = attempt.outcome == Outcome::Acquired;
    switch (attempt.outcome) {
    case Outcome::Acquired:
        return true;
    case Outcome::HeldElsewhere:
        return false;
    case Outcome::NotOurs:
    case Outcome::Failed:
        break;
    }
    site.fail(plat::err::FileIo,
        lockFile + QStringLiteral(": no single-instance lock (") + attempt.why
            + QStringLiteral("); starting without it"));
    return true;
}

void FrmStart::Timer1_Timer()
{
    if (!HandOverPending)
        return;
    HandOverPending = false;
    ui().Timer1.setEnabled(false);
    UpdataExe();
}

void FrmStart::UpdataExe()
{
    // The run log first, so that whatever the first reads of the records meet is logged; then
    // the temporaries of saves cut short, in every folder the program saves into (only when this
    // copy holds the lock, so none is another copy's save in flight), and an operation cut short
    // by the last run is completed before anything reads the records. A link, a pipe or a folder
    // at the log's name is kept aside whole, so the log is written to a file of its own (until
    // then, and if it cannot be moved, entries go to the standard error).
    const ErrorSite site(sys_.state, QStringLiteral("updataexe"));
    sys_.state.LogPath = runLogPath(sys_.programDir(), QDateTime::currentDateTime());
    (void)records::io::freeName(sys_.state.LogPath, site);
    // Started without the lock, another copy may be saving there.
    QStringList swept;
    for (const QString& folder : { records::DataDir::of(sys_).path,
             sys_.programFile(QStringLiteral("examdata")), sys_.programDir() }) {
        const QString clean = QDir::cleanPath(folder);
        if (lockHeld_ && !swept.contains(clean)) {
            swept.append(clean);
            records::removeSaveTemporaries(clean, site);
        }
    }
    if (lockHeld_) // no other copy writes its log beside ours
        removeOldRunLogs(sys_.state.LogPath, site);
    records::rollForward(records::RecordsDir::of(sys_), site,
        lockHeld_ ? records::Leftovers::Remove : records::Leftovers::Keep);
    sys_.handovers.showHome(sys_);
    if (sys_.ended())
        return;
    unload();
}

QString FrmStart::GetOSVersionOF() const { return plat::osVersion(); }

} // namespace shell
