// The exercise launch and the question-set builder: the way from the home window into an
// exercise.

#include "core/errorreport.h"
#include "core/system.h"
#include "home/frmfengmian.h"
#include "home/homeflow.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/idlist.h"
#include "records/learnerrecords.h"
#include "records/operation.h"
#include "records/recordfiles.h"
#include "records/recordio.h"
#include "shell/bankcheck.h"
#include "shell/updater.h"
#include "stepengine/questionset.h"
#include "stepengine/stepengine.h"
#include "stepengine/steprecord.h"
#include "widgets/msgbox.h"

#include <QFile>

namespace home {

int InitShiTi(core::System& sys, const QString& ids, int slot)
{
    core::AppState& st = sys.state;
    const core::ErrorSite site(st, QStringLiteral("initshiti"));
    const stepengine::BuiltSlot built = stepengine::buildSlot(st.SkinPath, ids);
    for (const stepengine::SkippedId& skipped : built.rejected)
        site.fail(
            plat::err::SubscriptOutOfRange, QStringLiteral("question skipped: ") + skipped.said());
    st.QuestionCount = static_cast<int16_t>(built.ids.size());
    for (int i = 1; i <= built.ids.size(); ++i)
        st.QuestionIds(i) = built.ids[i - 1];
    // The step file first: a question file whose steps are not there yet is never left behind.
    // What has either name without being a plain file is kept aside whole, never written
    // through.
    const auto put = [&](const QString& file, const QByteArray& bytes) {
        return records::io::freeName(file, site)
            && site.check(plat::writeFileAtomically(file, bytes));
    };
    const bool stepsWritten = put(sys.skinFile(stepengine::stepFileName(slot, 0)), built.stepFile);
    const bool questionsWritten = stepsWritten
        && put(sys.skinFile(stepengine::questionFileName(slot, 0)), built.questionFile);
    records::tellSetAside(sys);
    st.SetNotWritten = !questionsWritten;
    if (!questionsWritten) {
        st.QuestionCount = 0;
        return 0;
    }
    return st.QuestionCount;
}

int prepareExercise(core::System& sys, const ExerciseRequest& request)
{
    core::AppState& st = sys.state;
    st.setStudyMode(request.studyMode);
    st.SetNo = static_cast<int16_t>(request.setNo);
    if (request.recordNo)
        st.RecordNo = static_cast<int16_t>(*request.recordNo);
    st.setPanelMode(request.panelMode);
    st.CurrentQuestion = 1;
    if (request.shippedSlot) {
        st.SetNotWritten = false;
        st.QuestionCount = static_cast<int16_t>(request.ids.size() / 4);
        for (int i = 1; i <= st.QuestionCount; ++i)
            st.QuestionIds(i) = request.ids.mid(4 * (i - 1), 4);
    } else {
        InitShiTi(sys, request.ids, st.StudyMode + st.SetNo);
    }
    const int held = st.QuestionCount;
    if (request.questionCount)
        st.QuestionCount = static_cast<int16_t>(*request.questionCount);
    for (int i = 1; i <= st.QuestionCount; ++i) {
        st.DoneBefore(i) = request.doneBefore ? request.doneBefore(i) : QStringLiteral("F");
        st.QuestionState(i)
            = core::QuestionFlags::atStart(st.DoneBefore(i) == QStringLiteral("T")).sum();
    }
    return held;
}

namespace {
    // Whether the slot's files hold every question of the set with all its step lines. A set
    // that does not would play another question's steps or none.
    bool slotComplete(core::System& sys, const core::ErrorSite& site)
    {
        core::AppState& st = sys.state;
        if (st.QuestionCount < 1) {
            site.fail(plat::err::SubscriptOutOfRange, QStringLiteral("the set has no question"));
            return false;
        }
        const auto questions = plat::readLines(st.QuestionListFile);
        if (!site.check(questions))
            return false;
        QFile steps(plat::resolvePath(st.StepFile));
        if (steps.size() > plat::kMaxDataFileBytes || !steps.open(QIODevice::ReadOnly)) {
            site.fail(plat::err::FileNotFound, st.StepFile);
            return false;
        }
        const stepengine::SetFilesHeld held
            = stepengine::setFilesHeld(questions.value(), steps.readAll(), st.QuestionCount);
        if (!held.questionsHeld()) {
            site.fail(plat::err::InputPastEndOfFile,
                QStringLiteral("%1 holds %2 of %3 questions")
                    .arg(st.QuestionListFile)
                    .arg(held.scan.questions)
                    .arg(st.QuestionCount));
            return false;
        }
        if (!held.stepsHeld()) {
            site.fail(plat::err::InputPastEndOfFile,
                QStringLiteral("%1 holds %2 of %3 step lines")
                    .arg(st.StepFile)
                    .arg(held.stepFileLines)
                    .arg(held.scan.stepLines));
            return false;
        }
        return true;
    }

    // Whether a fixed paper's ids build a whole paper out of the bank, asked as the updater
    // asks it of every paper, so the run log names the questions the bank lacks.
    bool paperFits(core::System& sys, const core::ErrorSite& site)
    {
        const core::AppState& st = sys.state;
        if (st.studyMode() != core::StudyMode::FixedPaper)
            return true;
        const shell::BankView bank(
            sys.programDir(), shell::dataFolderName(st.SkinPath, sys.programDir()));
        const std::vector<shell::BankFault> faults = shell::checkPaperStart(bank, st.SetNo);
        for (const shell::BankFault& f : faults)
            site.fail(plat::err::InputPastEndOfFile,
                f.needer + (f.needed.isEmpty() ? QString() : QStringLiteral(" / ") + f.needed)
                    + QStringLiteral(": ") + f.why);
        return faults.empty();
    }
}

void tellUnreadable(
    core::System& sys, const QString& title, const QStringList& files, const QString& stopped)
{
    widgets::ask(sys, title,
        QStringLiteral("\r\n\r\n") + records::unreadableMessage(files, stopped),
        widgets::kMsgIconEmpty);
}

void startLianXi(core::System& sys)
{
    core::AppState& st = sys.state;
    const core::ErrorSite site(st, QStringLiteral("startlianxi"));
    stepengine::nameExerciseFiles(sys);
    st.CurrentQuestion = 1;
    st.CurrentStep = 1;
    st.resetMinutesLeft();

    // A set not written because the records folder was lost: nothing can be written now.
    if (st.SetNotWritten && !core::recordsFolderHeld(st)) {
        widgets::ask(sys, QStringLiteral("开始练习"),
            QStringLiteral("\r\n\r\n\r\n本套题目的题目文件没有写入，不能开始练习：")
                + records::folderLostText(st),
            widgets::kMsgIconEmpty);
        return;
    }
    // A set that could not be written is not the bank's fault: upgrading it would not help.
    if (st.SetNotWritten || !paperFits(sys, site) || !slotComplete(sys, site)) {
        widgets::ask(sys, QStringLiteral("开始练习"),
            QStringLiteral("\r\n\r\n\r\n")
                + (st.SetNotWritten ? QStringLiteral("本套题目的题目文件")
                            + QString::fromUtf16(kNotWrittenToModuleFolder)
                            + QStringLiteral("不能开始练习。请让模块文件夹可以写入后再试。")
                                    : QStringLiteral(
                                        "本套题目的题库文件缺失或不完整，不能开始练习。请升级题库后"
                                        "再试。")),
            widgets::kMsgIconEmpty);
        return;
    }

    // First-step table, cleared first so that no entry of an earlier set survives.
    st.FirstStepTable.fill(0);
    const auto questions = plat::readLines(st.QuestionListFile);
    if (site.check(questions)) {
        const QList<int> table = stepengine::firstStepLines(questions.value());
        for (int q = 1; q <= table.size(); ++q)
            st.FirstStepTable(q) = static_cast<int16_t>(table[q - 1]);
        st.QuestionLine = questions.value().value(std::min<int>(
            static_cast<int>(table.size()) - 1, static_cast<int>(questions.value().size()) - 1));
    }

    // Favourites start flagged; only the questions of this set are touched.
    const records::ReviewedList favourites
        = records::readFavourites(records::RecordsDir::of(sys), site);
    const QString key = records::searchText(favourites.ids);
    for (int i = 1; i <= st.QuestionCount; ++i) {
        const auto id = records::idText(st.QuestionIds(i));
        if (id && key.contains(*id))
            st.addQuestionFlag(i, core::QuestionFlags::Flagged);
    }

    sys.form<home::FrmFengmian>().closeForExercise();
    if (core::isPaper(st.studyMode())) {
        sys.handovers.showLogin(sys);
        return;
    }
    sys.exerciseWindows().openExercise(true);
}

} // namespace home
