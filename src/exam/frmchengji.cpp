/*
 * Builds the full-screen score sheet that follows a hand-in. Form_Load lays out the buttons, then
 * scoreAndRecord does four things: it reads the paper's question line, scores the question state,
 * paints one number button per question as done or not done, and writes the hand-in records. It
 * also loads each question's text. Clicking a number button shows that text in LblTiMuYQ from
 * QuestionTexts, and Timer1 centres the sheet once after load. Command1 reopens the whole paper
 * for review, Command3 builds a practice of the paper's wrong questions through InitShiTi, and
 * Command2, also reached by a window close, goes home.
 */
#include "exam/frmchengji.h"

#include "core/errorreport.h"
#include "core/system.h"
#include "home/homecommands.h"
#include "home/homeflow.h"
#include "platform/color.h"
#include "platform/text.h"
#include "records/homefiles.h"
#include "records/learnerrecords.h"
#include "widgets/msgbox.h"


namespace exam {

namespace {
    // Buttons sit 480 twips apart, which leaves a 30-twip gap between the 450-twip buttons; both
    // values are multiplied by the screen scale when the buttons are placed.
    constexpr double kCell = 480; // pitch of the number grid
    constexpr double kNumberSize = 450;
    constexpr uint32_t kSheetBack = plat::rgb(246, 249, 254);
}

FrmChengjiUi::FrmChengjiUi(plat::Form& f)
    : Picture1(f.area(), QStringLiteral("Picture1"))
    , Command3(Picture1, QStringLiteral("Command3"))
    , Command1(Picture1, QStringLiteral("Command1"))
    , Command2(Picture1, QStringLiteral("Command2"))
    , Label1(Picture1, QStringLiteral("Label1"))
    , Frame1(Picture1, QStringLiteral("Frame1"))
    , CmTNO(Frame1, QStringLiteral("CmTNO"))
    , LblTiMuYQ(Picture1, QStringLiteral("LblTiMuYQ"))
    , Timer1(f, QStringLiteral("Timer1"), 100)
{
    // The sheet keeps this design size, and Timer1_Timer later centres it inside the form.
    Picture1.move(0, 0, 12000, 9000);
    Picture1.setBorderStyle(0);
    Picture1.setBackColor(kSheetBack);
    Label1.setBackStyle(0);
    Label1.setAutoSize(true);
    Label1.setFont({ QStringLiteral("宋体"), 12, true });
    Frame1.setBorderStyle(0);
    Frame1.setBackColor(kSheetBack);
    // Indices 1..kPaperQuestions are created to match the 1-based loops and the unused slot 0 of
    // QuestionTexts.
    for (int i = 1; i <= kPaperQuestions; ++i)
        CmTNO.create(i);
    LblTiMuYQ.setBackStyle(0);
    LblTiMuYQ.setWordWrap(true);
    LblTiMuYQ.setFont({ QStringLiteral("宋体"), 10.5 });
}

FrmChengji::FrmChengji(core::System& sys)
    : FormWith(sys, QStringLiteral("FrmChengji"))
    , sys_(sys)
{
    setBorderless(true);
    setCoversScreen(true);
}

void FrmChengji::Form_Load()
{
    core::AppState& st = sys_.state;
    auto& ui = uiNoLoad();
    const double sx = st.ScaleX, sy = st.ScaleY;
    // The examination windows are normally gone already; the owner lets them close now.
    sys_.exerciseWindows().closeExercise();

    sys_.logSkinFailure(setIcon(sys_.skinFile(QStringLiteral("l62011"))));
    setCaption(st.AppTitle);
    setBackColor(kSheetBack);
    // Maximised: the window's size is the screen's, so the sheet centres on the screen.
    move(0, 0, sys_.screenWidthTwips(), sys_.screenHeightTwips());
    setWindowState(2);
    ui.Command3.setVisible(true);
    sys_.logSkinFailure(ui.Picture1.setPicture(sys_.skinFile(QStringLiteral("9l0058"))));
    // The three buttons share one row at 4080 twips and chain from left to right with a 120-twip
    // gap. Each is placed from the previous button's right edge, so Command1 and Command2 must be
    // moved after Command3.
    ui.Command3.move(3480 * sx, 4080 * sy, 1920 * sx, 450 * sy);
    ui.Command1.move(
        ui.Command3.left() + ui.Command3.width() + 120 * sx, 4080 * sy, 1920 * sx, 450 * sy);
    ui.Command2.move(
        ui.Command1.left() + ui.Command1.width() + 120 * sx, 4080 * sy, 870 * sx, 450 * sy);
    sys_.logSkinFailure(ui.Command3.setPicture(sys_.skinFile(QStringLiteral("l01036"))));
    sys_.logSkinFailure(ui.Command1.setPicture(sys_.skinFile(QStringLiteral("l01035"))));
    sys_.logSkinFailure(ui.Command2.setPicture(sys_.skinFile(QStringLiteral("l01037"))));
    ui.Label1.move(5010 * sx, 5040 * sy);
    ui.Label1.setFont({ QStringLiteral("宋体"), 12 * sx, true });

    // Runs before any handler is attached, so no button can act before the paper has been scored
    // and recorded.
    scoreAndRecord();

    ui.Command1.Click = [this] { Command1_Click(); };
    ui.Command2.Click = [this] { Command2_Click(); };
    ui.Command3.Click = [this] { Command3_Click(); };
    for (int i = 1; i <= kPaperQuestions; ++i)
        ui.CmTNO[i].Click = [this, i] { CmTNO_Click(i); };
    ui.Timer1.Tick = [this] { Timer1_Timer(); };
    // The timer is enabled last, once the form has been sized to the screen.
    ui.Timer1.setEnabled(true);
}

void FrmChengji::scoreAndRecord()
{
    core::AppState& st = sys_.state;
    auto& ui = uiNoLoad();
    const double sx = st.ScaleX, sy = st.ScaleY;
    // A failed read or write is written to the run log; the sheet goes on with what it has.
    const core::ErrorSite site(st, QStringLiteral("chengji"));
    const auto dir = records::RecordsDir::of(sys_);
    // A random paper is read by its record number and a fixed paper by its set number from the
    // data folder. Either read reports a failure to site, and whatever line it returns goes on
    // into paperIdLine.
    const QString fileLine = st.studyMode() == core::StudyMode::RandomPaper
        ? records::readRandomPaper(dir, st.RecordNo, site)
        : records::readFixedPaper(records::DataDir::of(sys_), st.SetNo, site);
    const QString paperLine = paperIdLine(fileLine, st.QuestionIds);

    const PaperResult result = scorePaper(st.QuestionState);
    score_ = result.score;
    for (int i = 1; i <= kPaperQuestions; ++i) {
        widgets::mirtButton& b = ui.CmTNO[i];
        b.setCaption(QString::number(i));
        // Buttons run ten to a row. Question 13 gives column (12 % 10) = 2 and row 12 / 10 = 1, so
        // it sits at 960 × sx, 480 × sy.
        b.move(((i - 1) % 10) * kCell * sx, ((i - 1) / 10) * kCell * sy, kNumberSize * sx,
            kNumberSize * sy);
        sys_.logSkinFailure(b.setPicture(
            sys_.skinFile(result.done[i] ? QStringLiteral("l01033") : QStringLiteral("l01034"))));
        b.setFontBold(true);
        b.setForeColor(plat::rgb(0, 0, 0));
    }

    widgets::mirtButton& last = ui.CmTNO[kPaperQuestions];
    // The grid frame is sized to reach the right and bottom edges of the last button, then centred
    // across the sheet's width.
    ui.Frame1.setWidth(last.left() + last.width());
    ui.Frame1.setHeight(last.top() + last.height());
    ui.Frame1.setLeft((ui.Picture1.width() - ui.Frame1.width()) / 2);
    ui.Frame1.setTop(5520 * sy);
    ui.LblTiMuYQ.move(0, 0, 9855 * sx, 855 * sy);
    ui.LblTiMuYQ.setLeft((ui.Picture1.width() - ui.LblTiMuYQ.width()) / 2);
    // The question text sits 360 twips below the grid, so it must be placed after the frame has
    // its final top and height.
    ui.LblTiMuYQ.setTop(ui.Frame1.top() + ui.Frame1.height() + 360 * sy);
    ui.Frame1.setEnabled(true);

    ui.Label1.setCaption(scoreCaption(st.StudyMode, st.SetNo, score_));

    // The sheet's records (favourites, wrong questions, history) are saved as one.
    const records::Saved saved = records::recordHandIn(
        dir, st, paperLine, st.ExamStartTime, score_, sys_.clock().localNow(), site);
    // Cleared only after recordHandIn has used it. FrmCZTS writes the same "-1" when an
    // examination turns into practice.
    st.ExamStartTime = QStringLiteral("-1");
    records::tellLearner(sys_, saved, QStringLiteral("本次考试的成绩和错题记录"));

    // Emptied first so that no text from an earlier sheet remains. When the list file cannot be
    // read or has fewer lines, the missing questions keep empty text, and their buttons show only
    // the "第n题：" prefix.
    QuestionTexts.fill(QString());
    const auto lines = plat::readLines(st.QuestionListFile);
    if (lines.ok())
        for (int i = 1; i <= kPaperQuestions && i <= lines.value().size(); ++i)
            QuestionTexts[i] = questionText(lines.value()[i - 1]);
}

void FrmChengji::Timer1_Timer()
{
    auto& ui = this->ui();
    // On its first tick this centres the sheet within the form's current size, then disables
    // itself so it runs only once.
    ui.Picture1.move((width() - ui.Picture1.width()) / 2, (height() - ui.Picture1.height()) / 2);
    ui.Timer1.setEnabled(false);
}

void FrmChengji::CmTNO_Click(int index)
{
    // Guards the array, whose valid indices are 1..kPaperQuestions.
    if (index < 1 || index > kPaperQuestions)
        return;
    ui().LblTiMuYQ.setCaption(QStringLiteral("第") + QString::number(index)
        + QStringLiteral("题： ") + QuestionTexts[index]);
}

void FrmChengji::Command1_Click()
{
    core::AppState& st = sys_.state;
    st.setPanelMode(core::PanelMode::Practice);
    // Every question is marked "F" in DoneBefore before the review pass opens.
    for (int i = 1; i <= kPaperQuestions; ++i)
        st.DoneBefore(i) = QStringLiteral("F");
    // The sheet unloads before the exercise windows open, and the review then starts at question 1
    // over all kPaperQuestions questions.
    unload();
    sys_.exerciseWindows().openExercise(true);
    st.CurrentQuestion = 1;
    sys_.exerciseWindows().reviewPaper(kPaperQuestions);
}

void FrmChengji::Command2_Click()
{
    sys_.exerciseWindows().closeExercise();
    unload();
    home::returnHome(sys_, home::cmd::PapersTab);
}

void FrmChengji::Form_QueryUnload(int& cancel)
{
    // The close itself is cancelled because Command2_Click unloads the form on its own after
    // closing the exercise windows.
    cancel = 1;
    Command2_Click();
}

void FrmChengji::Command3_Click()
{
    sys_.state.setPanelMode(core::PanelMode::Practice);
    InitShiTi();
}

void FrmChengji::InitShiTi()
{
    core::AppState& st = sys_.state;
    const core::ErrorSite site(st, QStringLiteral("chengji"));
    const records::RecordsDir dir = records::RecordsDir::of(sys_);
    // A record there but unreadable reads as no wrong questions, which may be untrue.
    if (!records::paperWrongLine(dir, st.RecordNo, site)) {
        home::tellUnreadable(sys_, QStringLiteral("错题复习"),
            { records::PaperWrongFile(dir, st.RecordNo) },
            QStringLiteral("本次考试的错题现在不能开始复习"));
        return;
    }
    // The wrong-question lines are joined into one id string with no separator; an empty result
    // means there are no wrong questions.
    const QString ids = records::readPaperWrong(dir, st.RecordNo, site).join(QString());
    if (ids.isEmpty()) {
        // Every question was completed: there is nothing to practise, and the sheet stays.
        widgets::ask(sys_, QStringLiteral("没有错题"),
            QStringLiteral("\r\n\r\n\r\n本次考试没有未完成的题目，无需错题复习。"),
            widgets::kMsgIconEmpty);
        return;
    }
    // prepareExercise returns the number of questions it prepared, and that count becomes the
    // length of the review pass below.
    const int count = home::prepareExercise(sys_,
        { .studyMode = core::StudyMode::PaperWrongQuestions,
            .setNo = home::builtSetNo(core::StudyMode::PaperWrongQuestions),
            .ids = ids });
    // The sheet unloads only once the practice is prepared, so each early return above leaves it
    // on screen.
    unload();
    // The launch of every practice: slot paths, first steps, favourites flagged (so the end of
    // this practice keeps them), the panel and the simulated window.
    home::startLianXi(sys_);
    sys_.exerciseWindows().reviewPaper(count);
}

} // namespace exam
