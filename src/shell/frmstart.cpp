#include "shell/frmstart.h"

#include "core/errorreport.h"
#include "core/system.h"
#include "platform/services.h"
#include "records/bankchange.h"
#include "records/operation.h"
#include "records/recordfiles.h"
#include "records/recordio.h"
#include "shell/moduleinfo.h"

#include <QDir>
#include <QStringList>

namespace shell {

namespace {
    // What the learner is told when the single-instance lock cannot be taken.
    QString noLockMessage()
    {
        return QStringLiteral(
            "考试练习系统无法启动：无法在记录文件夹（ksdata）中建立本程序的运行标记"
            "（ksdata\\instance.lock），也就无法确认没有另一个考试练习系统正在使用同一份学习记录。"
            "为免学习记录被互相覆盖，本程序没有启动，也没有写入任何记录。\r\n"
            "请检查程序文件夹中 ksdata 文件夹的写入权限和所在磁盘的空间，然后重新启动本程序；"
            "在机房使用时请联系管理员。");
    }
}

FrmStartUi::FrmStartUi(plat::Form& f)
    : Label1(f.area(), QStringLiteral("Label1"))
    , Timer1(f, QStringLiteral("Timer1"), 100, false)
{
    Label1.setBackStyle(0);
    Label1.setForeColor(0xFFFFFF);
    Label1.setAutoSize(true);
    Label1.setCaption(QStringLiteral("正在启动软件，请稍候..."));
}

FrmStart::FrmStart(core::System& sys)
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
    core::AppState& st = sys_.state;
    auto& ui = uiNoLoad();
    ui.Timer1.Tick = [this] { Timer1_Timer(); };

    const InstanceLock lock = holdInstanceLock();
    if (lock == InstanceLock::NotHeld) {
        sys_.services().messageBoxes->show(
            plat::MessageBoxes::Kind::Information, noLockMessage(), QStringLiteral("系统提示"));
        sys_.end();
        return;
    }
    // A second copy on these records only says so and ends; nothing is written.
    if (lock == InstanceLock::HeldElsewhere) {
        sys_.services().messageBoxes->show(plat::MessageBoxes::Kind::Information,
            QStringLiteral("考试练习系统已在运行。如果你没有找到，请关闭其它窗口和程序，或者注销或"
                           "重启。"),
            QStringLiteral("系统提示"));
        sys_.end();
        return;
    }

    const core::ErrorSite site(st, QStringLiteral("startload"));
    // A bank update cut short is completed before anything reads the bank, ver.txt and the
    // vendor file included: read first, they would give this run the old unit names beside the
    // new paper file. Without the lock the staging folder may be another copy's update in flight.
    // The change writes only into the data folder ver.txt names, which no update changes.
    if (lockHeld_) {
        st.SkinPath = skinPathInVer(sys_.programDir());
        records::BankLeft left = records::BankLeft::None;
        if (!records::completeBankChange(sys_.programDir(), site, &left)
            && left == records::BankLeft::StagingUnusable)
            records::runOf(st).journalNotices.append(records::stagingUnusableText());
    }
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

FrmStart::InstanceLock FrmStart::holdInstanceLock()
{
    // Only a live holder of the lock is another copy. Whatever else has the lock's name (a link,
    // a folder, a file this account cannot open) is kept aside and the whole acquisition begins
    // again, since another copy starting now may be doing the same. A copy that cannot hold the
    // lock does not run: nothing would keep a second copy off its records.
    const core::ErrorSite site(sys_.state, QStringLiteral("startload"));
    const QString lockFile = records::InstanceLockFile(records::RecordsDir::of(sys_));
    plat::SingleInstance& instance = *sys_.services().singleInstance;
    using Outcome = plat::SingleInstance::Outcome;
    QString why = QStringLiteral("the lock's name keeps changing");
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        const plat::SingleInstance::Attempt attempt = instance.acquire(lockFile);
        if (attempt.outcome == Outcome::Acquired) {
            lockHeld_ = true;
            // Every save asks the lock first: the records folder may be deleted while this runs.
            records::io::requireLock(
                sys_.state, [&sys = sys_] { return sys.services().singleInstance->stillHeld(); });
            return InstanceLock::Held;
        }
        if (attempt.outcome == Outcome::HeldElsewhere)
            return InstanceLock::HeldElsewhere;
        if (attempt.outcome == Outcome::Failed) {
            why = attempt.why;
            break;
        }
        const records::io::Aside aside
            = records::io::setAside(lockFile, attempt.why, attempt.seen, site);
        if (aside == records::io::Aside::Failed) {
            why = attempt.why + QStringLiteral(", and it cannot be set aside");
            break;
        }
    }
    site.fail(plat::err::FileIo,
        lockFile + QStringLiteral(": no single-instance lock (") + why
            + QStringLiteral("); the program does not start"));
    return InstanceLock::NotHeld;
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
    const core::ErrorSite site(sys_.state, QStringLiteral("updataexe"));
    sys_.state.LogPath = core::runLogPath(sys_.programDir(), sys_.clock().localNow());
    (void)records::io::freeName(sys_.state.LogPath, site);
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
        core::removeOldRunLogs(sys_.state.LogPath, site);
    records::rollForward(records::RecordsDir::of(sys_), site,
        lockHeld_ ? records::Leftovers::Remove : records::Leftovers::Keep);
    sys_.handovers.showHome(sys_);
    if (sys_.ended())
        return;
    unload();
}

QString FrmStart::GetOSVersionOF() const { return plat::osVersion(); }

} // namespace shell
