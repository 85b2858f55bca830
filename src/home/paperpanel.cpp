/*
 * Builds, lays out and drives the paper panel inside the home window's PicKaCH container: the
 * paper cards with their labels, the list buttons, and each row's start button from ClickBotn.
 * buildPaperPanel creates the controls once per window load and hands them to the window.
 * paperPanelPass then runs paperPass, which positions every row from the records and ends by
 * replaying the sprint-list command. paperCommand routes the panel's button indexes, and the card
 * links call the review and delete handlers. The shared state is the window's LastSprintRow,
 * HistoryLines and RandomPaperCount, and the System's AppState, which the exercise launch reads.
 */
#include "home/paperpanel.h"

#include "core/errorreport.h"
#include "core/system.h"
#include "home/frmfengmian.h"
#include "home/homeflow.h"
#include "home/homerules.h"
#include "platform/color.h"
#include "platform/font.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/homefiles.h"
#include "records/learnerrecords.h"
#include "records/operation.h"
#include "records/recordfiles.h"
#include "widgets/msgbox.h"

#include <QFontMetricsF>

#include <map>
#include <memory>

namespace home {

namespace {
    // Card colours: blue for the titles of rows up to LastSprintRow, for scores and for the delete
    // link; dark for the other titles; grey for time, score caption and wrong count; red for the
    // review link.
    constexpr uint32_t kBlue = plat::rgb(12, 127, 233);
    constexpr uint32_t kDark = plat::rgb(51, 51, 51);
    constexpr uint32_t kGrey = plat::rgb(102, 102, 102);
    constexpr uint32_t kRed = plat::rgb(224, 0, 0);
    // "最好成绩：    分" with the gap in which the score stands. The four spaces are en spaces:
    // the mapped face draws an ASCII space far narrower than the half-width space the gap was
    // laid out for, and a score such as 82.5 would cover the "分".
    const QString kScorePrefix = QStringLiteral("最好成绩：");
    const QString kScoreGap = QString(4, QChar(0x2002));
    const QString kScoreCaption = kScorePrefix + kScoreGap + QStringLiteral("分");

    // The score's left edge that centres it in the gap of the caption beside it.
    double scoreLeft(const plat::Label& caption, const plat::Label& score, double twipsPerPixel)
    {
        // The font metrics are scaled by twipsPerPixel to the labels' units. The score is then
        // moved left by half its width, so that its centre sits at the centre of the gap.
        const QFontMetricsF m(plat::toQFont(caption.font(), twipsPerPixel));
        const double gapCentre
            = (m.horizontalAdvance(kScorePrefix) + m.horizontalAdvance(kScoreGap) / 2)
            * twipsPerPixel;
        return caption.left() + gapCentre - score.width() / 2;
    }

    plat::Label& cardLabel(plat::ControlArray<plat::Label>& array, int row)
    {
        // Creates element `row` of the array with back style 0, auto size and 9-point 宋体. Callers
        // then override the font or colour they need.
        plat::Label& l = array.create(row);
        l.setBackStyle(0);
        l.setAutoSize(true);
        l.setFont({ QStringLiteral("宋体"), 9 });
        return l;
    }
}

PaperPanelUi::PaperPanelUi(plat::PictureBox& PicKaCH)
    : PicKaCHLeft(PicKaCH, QStringLiteral("PicKaCHLeft"))
    , ImgShiJuan(PicKaCH, QStringLiteral("ImgShiJuan"))
    , LblShiJuanBiao(PicKaCH, QStringLiteral("LblShiJuanBiao"))
    , LblShiJuanTime(PicKaCH, QStringLiteral("LblShiJuanTime"))
    , LblShiJuanSSSS(PicKaCH, QStringLiteral("LblShiJuanSSSS"))
    , LblShiJuanScore(PicKaCH, QStringLiteral("LblShiJuanScore"))
    , LblShiJuanCCC(PicKaCH, QStringLiteral("LblShiJuanCCC"))
    , LblShiJuanCuoTi(PicKaCH, QStringLiteral("LblShiJuanCuoTi"))
    , LblShiJuanDel(PicKaCH, QStringLiteral("LblShiJuanDel"))
    , ImgSuiJi(PicKaCH, QStringLiteral("ImgSuiJi"))
    , LblNoHis(PicKaCH, QStringLiteral("LblNoHis"))
{
    // The cards first, so every label is drawn over its card.
    for (int r = 0; r < kPaperRows; ++r)
        ImgShiJuan.create(r).setStretch(true);
    // Each row gets one label of every kind. The score caption and the review link's caption are
    // fixed here, because the pass never sets them again.
    for (int r = 0; r < kPaperRows; ++r) {
        cardLabel(LblShiJuanBiao, r).setFont({ QStringLiteral("宋体"), 10, true });
        cardLabel(LblShiJuanTime, r).setForeColor(kGrey);
        cardLabel(LblShiJuanSSSS, r).setForeColor(kGrey);
        LblShiJuanSSSS[r].setCaption(kScoreCaption);
        plat::Label& score = cardLabel(LblShiJuanScore, r);
        score.setFont({ QStringLiteral("宋体"), 9, true });
        score.setForeColor(kBlue);
        score.setAlignment(2);
        cardLabel(LblShiJuanCCC, r).setForeColor(kRed);
        LblShiJuanCCC[r].setCaption(QStringLiteral("错题复习"));
        cardLabel(LblShiJuanCuoTi, r).setForeColor(kGrey);
        cardLabel(LblShiJuanDel, r).setForeColor(kBlue);
    }
    // The no-random-papers notice and the random-page picture start hidden; showList decides when
    // they appear.
    LblNoHis.setBackStyle(0);
    LblNoHis.setAutoSize(true);
    LblNoHis.setForeColor(plat::rgb(64, 64, 64));
    LblNoHis.setFont({ QStringLiteral("宋体"), 20 });
    LblNoHis.setCaption(QStringLiteral("您还没有练习过随机试卷！"));
    LblNoHis.setVisible(false);
    ImgSuiJi.setVisible(false);
}

} // namespace home

namespace home {

namespace {
    FrmFengmian& homeWindow(core::System& sys) { return sys.form<FrmFengmian>(); }

    // Shows a paper row: its card, labels and start button together.
    void showRow(FrmFengmian& home, PaperPanelUi& p, int r, bool shown)
    {
        // The start button belongs to the window's ClickBotn array at FirstPaper + r, not to the
        // panel, so it is shown and hidden together with the row's own controls.
        p.ImgShiJuan[r].setVisible(shown);
        for (auto* a : { &p.LblShiJuanBiao, &p.LblShiJuanTime, &p.LblShiJuanSSSS,
                 &p.LblShiJuanScore, &p.LblShiJuanCCC, &p.LblShiJuanCuoTi, &p.LblShiJuanDel })
            (*a)[r].setVisible(shown);
        home.ui().ClickBotn[cmd::FirstPaper + r].setVisible(shown);
    }
}

// The pass of the home refresh over the paper panel.
void paperPass(core::System& sys, PaperPanelUi& p)
{
    core::AppState& st = sys.state;
    FrmFengmian& home = homeWindow(sys);
    auto& ui = home.ui();
    const double sx = st.ScaleX, sy = st.ScaleY;
    const core::ErrorSite site(st, QStringLiteral("fengmaincsh"));

    // The left column reuses the unit panel's position and background picture.
    p.PicKaCHLeft.move(ui.PicUnitLeft.left(), ui.PicUnitLeft.top());
    p.PicKaCHLeft.setPicture(ui.PicUnitLeft.picture());
    // The list buttons SprintPapers..RandomPapers stack 750 units apart. Like every position in
    // this pass, they are scaled by ScaleX and ScaleY.
    for (int i = cmd::SprintPapers; i <= cmd::RandomPapers; ++i)
        ui.ClickBotn[i].move(
            15 * sx, (15 + 750 * (i - cmd::SprintPapers)) * sy, 2700 * sx, 750 * sy);
    // LastSprintRow, derived from the fixed paper count, decides both where the cards stand
    // (cardTop) and which titles are blue.
    home.LastSprintRow = static_cast<int16_t>(lastSprintRow(st.FixedPaperCount));
    const int last = home.LastSprintRow;

    // The history is copied into HistoryLines 1..kLines, and paperTab reads these later without
    // rereading the file.
    const auto history = records::readExamHistory(records::RecordsDir::of(sys), site);
    for (int n = 1; n <= records::ExamHistory::kLines; ++n)
        home.HistoryLines[static_cast<size_t>(n)] = history.line(n);

    const auto dir = records::RecordsDir::of(sys);
    plat::Picture card;
    // If the card picture cannot be loaded, the failure is reported and every card gets an empty
    // picture; the pass does not stop.
    if (auto pic = plat::loadPicture(sys.skinFile(QStringLiteral("l20065")));
        sys.reportSkinFailure(site, pic.status()))
        card = pic.value();
    for (int r = 0; r < kPaperRows; ++r) {
        const double x = cardLeft(r) * sx;
        const double y = cardTop(r, last) * sy;
        p.ImgShiJuan[r].move(x, y, 4410 * sx, 1200 * sy);
        p.ImgShiJuan[r].setPicture(card);
        // Rows past LastSprintRow start hidden, and the closing SprintPapers command sets each
        // row's real visibility.
        p.ImgShiJuan[r].setVisible(r <= last);
        p.LblShiJuanBiao[r].setCaption(paperTitle(r, last));
        p.LblShiJuanBiao[r].setForeColor(r <= last ? kBlue : kDark);
        // Only rows from kFirstRandomPaper on get a delete caption. LblShiJuanDel_Click also
        // ignores presses on rows that are not listed random papers.
        p.LblShiJuanDel[r].setCaption(
            r >= records::kFirstRandomPaper ? QStringLiteral("删除试卷") : QString());

        p.LblShiJuanBiao[r].move(x + 120 * sx, y + 210 * sy);
        p.LblShiJuanDel[r].move(x + 1800 * sx, y + 225 * sy);
        p.LblShiJuanTime[r].move(x + 120 * sx, y + 555 * sy);
        ui.ClickBotn[cmd::FirstPaper + r].move(x + 3000 * sx, y + 630 * sy, 1275 * sx, 450 * sy);
        p.LblShiJuanSSSS[r].move(x + 120 * sx, y + 870 * sy);
        p.LblShiJuanScore[r].move(x + 1140 * sx, y + 870 * sy);
        p.LblShiJuanCCC[r].move(x + 1800 * sx, y + 870 * sy);
        p.LblShiJuanCuoTi[r].move(x + 2520 * sx, y + 870 * sy);
        // Font sizes are rescaled by ScaleX on every pass.
        p.LblShiJuanBiao[r].setFontSize(10 * sx);
        for (auto* a : { &p.LblShiJuanTime, &p.LblShiJuanSSSS, &p.LblShiJuanScore, &p.LblShiJuanCCC,
                 &p.LblShiJuanCuoTi, &p.LblShiJuanDel })
            (*a)[r].setFontSize(9 * sx);
        // The review and delete links get the custom pointer only when their cursor file was set.
        for (auto* a : { &p.LblShiJuanCCC, &p.LblShiJuanDel })
            if (sys.reportSkinFailure(
                    site, (*a)[r].setMouseIcon(sys.skinFile(QStringLiteral("9l0015")))))
                (*a)[r].setMousePointer(plat::kCustomPointer).ignore();
        // Gives the labels and the start button the card's visibility, so every part of the row
        // agrees.
        showRow(home, p, r, p.ImgShiJuan[r].visible());

        // The row's wrong ids are joined into one string for the count caption.
        const QStringList wrong = records::readPaperWrong(dir, r, site);
        p.LblShiJuanCuoTi[r].setCaption(wrongCountCaption(wrong.join(QString())));
        p.LblShiJuanTime[r].setCaption(lastExamCaption(history.lastTime(r)));
        p.LblShiJuanScore[r].setCaption(history.bestScore(r));
        // This must follow setCaption, because the auto-sized score's width depends on its text.
        p.LblShiJuanScore[r].setLeft(
            scoreLeft(p.LblShiJuanSSSS[r], p.LblShiJuanScore[r], sys.twipsPerPixelX()));
    }

    // The random-page picture, the new-random-paper button and the notice all end the pass hidden.
    p.ImgSuiJi.move(2730 * sx, 90 * sy);
    sys.reportSkinFailure(site, p.ImgSuiJi.setPicture(sys.skinFile(QStringLiteral("l20066"))));
    p.ImgSuiJi.setVisible(false);
    ui.ClickBotn[cmd::NewRandomPaper].setVisible(false);
    p.LblNoHis.move(4680 * sx, 2160 * sy);
    p.LblNoHis.setFontSize(20 * sx);
    p.LblNoHis.setVisible(false);
    // Replays the SprintPapers command through the window's dispatcher, so the sprint list shows
    // as if it had been pressed.
    home.ClickBotn_Click(cmd::SprintPapers);
}

void showList(core::System& sys, PaperPanelUi& p, int index)
{
    FrmFengmian& home = homeWindow(sys);
    auto& ui = home.ui();
    const core::ErrorSite site(sys.state, QStringLiteral("clickbotn"));
    p.LblNoHis.setVisible(false);
    // Every list button is re-enabled and then the pressed one is disabled, so the current list's
    // button cannot be pressed again.
    for (int i = cmd::SprintPapers; i <= cmd::RandomPapers; ++i)
        ui.ClickBotn[i].setEnabled(true);
    ui.ClickBotn[index].setEnabled(false);
    // paperListView decides which rows, the random page and the notice to show. It works from the
    // pressed list, LastSprintRow, the fixed paper count and RandomPaperCount. The start buttons
    // of the shown rows take the face of that list.
    const PaperListView v = paperListView(
        index, home.LastSprintRow, sys.state.FixedPaperCount, home.RandomPaperCount);
    for (int r = 0; r < kPaperRows; ++r) {
        showRow(home, p, r, v.rowShown[static_cast<size_t>(r)]);
        if (v.rowShown[static_cast<size_t>(r)])
            sys.reportSkinFailure(
                site, ui.ClickBotn[cmd::FirstPaper + r].setPicture(sys.skinFile(v.face)));
    }
    p.ImgSuiJi.setVisible(v.randomPageShown);
    p.LblNoHis.setVisible(v.noRandomNoticeShown);
    // The new-random-paper button follows the random-page picture.
    ui.ClickBotn[cmd::NewRandomPaper].setVisible(p.ImgSuiJi.visible());
}

void paperTab(core::System& sys)
{
    FrmFengmian& home = homeWindow(sys);
    // For row r the check reads HistoryLines entry 3r + 2, as read at the last pass: 2 for row 0,
    // 5 for row 1. When sprintPassed accepts the rows up to LastSprintRow, the tab opens on the
    // mock papers; otherwise it opens on the sprint papers.
    const bool passed
        = sprintPassed([&](int r) { return home.HistoryLines[static_cast<size_t>(3 * r + 2)]; },
            home.LastSprintRow);
    home.ClickBotn_Click(passed ? cmd::MockPapers : cmd::SprintPapers);
}

void startPaper(core::System& sys, int index)
{
    core::AppState& st = sys.state;
    const core::ErrorSite site(st, QStringLiteral("clickbotn"));
    // The row is the command index minus FirstPaper. Every paper is an examination that counts
    // kPaperQuestions and updates the records of its row.
    const int p = index - cmd::FirstPaper;
    home::ExerciseRequest paper { .recordNo = p,
        .panelMode = core::PanelMode::Examination,
        .questionCount = home::kPaperQuestions };
    // Rows before kFirstRandomPaper are fixed papers: the set number is the row and the ids come
    // from the data folder. Later rows are random papers read from the records and built into the
    // shared built slot.
    if (p < records::kFirstRandomPaper) {
        paper.studyMode = core::StudyMode::FixedPaper;
        paper.setNo = p;
        paper.ids = records::readFixedPaper(records::DataDir::of(sys), p, site);
    } else {
        paper.studyMode = core::StudyMode::RandomPaper;
        paper.setNo = home::builtSetNo(core::StudyMode::RandomPaper);
        paper.ids = records::readRandomPaper(records::RecordsDir::of(sys), p, site);
    }
    // The built count is not checked here: startLianXi refuses a set that was not written or is
    // incomplete.
    home::prepareExercise(sys, paper);
    home::startLianXi(sys);
}

bool createRandomPaper(
    core::System& sys, int randomPaperCount, const UniformSource& rnd, const core::ErrorSite& site)
{
    core::AppState& st = sys.state;
    QList<int> sizes;
    // Sizes come from unitSize, so a unit without a settings row counts 0 questions in the draw.
    for (int u = 0; u < st.UnitCount; ++u)
        sizes << unitSize(st, u);
    const RandomDraw draw = drawRandomPaper(sizes, rnd);
    // A failed draw shows its problem and records nothing.
    if (!draw.ok) {
        widgets::ask(sys, QStringLiteral("随机试卷"), QStringLiteral("\r\n\r\n\r\n") + draw.problem,
            widgets::kMsgIconEmpty);
        return false;
    }
    // The paper is recorded only when its question set could be built.
    const int built = home::prepareExercise(sys,
        { .studyMode = core::StudyMode::RandomPaper,
            .setNo = home::builtSetNo(core::StudyMode::RandomPaper),
            .recordNo = records::kFirstRandomPaper,
            .panelMode = core::PanelMode::Examination,
            .ids = draw.ids,
            .questionCount = home::kPaperQuestions });
    // The failures are told in this order: a lost records folder, then question files that were
    // not written, then built 0 with SetNotWritten false, meaning none of the drawn ids was built.
    if (built == 0 && st.SetNotWritten && !core::recordsFolderHeld(st)) {
        widgets::ask(sys, QStringLiteral("随机试卷"),
            QStringLiteral("\r\n\r\n\r\n随机试卷没有生成：") + records::folderLostText(st),
            widgets::kMsgIconEmpty);
        return false;
    }
    if (built == 0) {
        widgets::ask(sys, QStringLiteral("随机试卷"),
            QStringLiteral("\r\n\r\n\r\n")
                + (st.SetNotWritten
                        ? QStringLiteral("试卷的题目文件")
                            + QString::fromUtf16(home::kNotWrittenToModuleFolder)
                            + QStringLiteral("随机试卷没有生成。")
                        : QStringLiteral("抽到的题目在题库中找不到，随机试卷没有生成。")),
            widgets::kMsgIconEmpty);
        return false;
    }
    // Only now is the paper added to the records, stamped with the local time. The learner is told
    // the outcome, and saved.ok decides whether the caller starts the exercise prepared above.
    const records::Saved saved = records::addRandomPaper(
        records::RecordsDir::of(sys), draw.ids, randomPaperCount, sys.clock().localNow(), site);
    records::tellLearner(sys, saved, QStringLiteral("新的随机试卷"));
    return saved.ok;
}

void LblShiJuanCCC_Click(core::System& sys, int row)
{
    core::AppState& st = sys.state;
    // Rows outside the panel are ignored.
    if (row < 0 || row >= kPaperRows)
        return;
    const core::ErrorSite site(st, QStringLiteral("lblshijuancc"));
    // A file that exists but cannot be read is told apart from an empty one.
    const records::RecordsDir dir = records::RecordsDir::of(sys);
    const std::optional<QString> read = records::paperWrongLine(dir, row, site);
    if (!read) {
        home::tellUnreadable(sys, QStringLiteral("错题复习"), { records::PaperWrongFile(dir, row) },
            QStringLiteral("本套试题的错题现在不能开始复习"));
        return;
    }
    const QString& line = *read;
    // An empty line means no wrong questions are recorded for the row, so a question box says so
    // and nothing starts.
    if (line.isEmpty()) {
        widgets::ask(sys, QStringLiteral("没有生成错题"),
            QStringLiteral("\r\n\r\n\r\n你可能是还没有做本套试题，或者上次得分为0。\r\n"
                           "请点“开始考试”做本套试题。"),
            widgets::kMsgIconQuestion);
        return;
    }
    // The review uses the default practice mode over the recorded ids, is built into the shared
    // slot and records under the row. Without a questionCount, the built count stands.
    home::prepareExercise(sys,
        { .studyMode = core::StudyMode::PaperWrongQuestions,
            .setNo = home::builtSetNo(core::StudyMode::PaperWrongQuestions),
            .recordNo = row,
            .ids = line });
    home::startLianXi(sys);
}

void LblShiJuanDel_Click(core::System& sys, int row)
{
    FrmFengmian& home = homeWindow(sys);
    // RandomPaperCount is the count from the last pass, which decides whether the row is a listed
    // random paper.
    const int count = home.RandomPaperCount;
    // Only a listed random paper can be deleted; a press anywhere else changes nothing.
    if (!records::isRandomPaperOf(row, count))
        return;
    // Declining the confirmation leaves everything as it was.
    if (!widgets::ask(sys, QStringLiteral("删除试卷"),
            QStringLiteral("\r\n\r\n\r\n您确实要删除本套随机试题吗？"), widgets::kMsgIconQuestion))
        return;
    const core::ErrorSite site(sys.state, QStringLiteral("lblshijuandel"));
    // The list, the wrong-question files and the history move together or not at all.
    const records::Saved saved
        = records::removeRandomPaper(records::RecordsDir::of(sys), row, count, site);
    records::tellLearner(sys, saved, QStringLiteral("随机试卷的删除"));
    // Only a saved removal refreshes the whole home screen, which rebuilds the rows from the
    // records.
    if (saved)
        home.FengMainCsh();
}

PaperPanelUi* paperPanel(core::System& sys)
{
    auto& homeWindow = sys.form<FrmFengmian>();
    // Null when the window is not loaded. Before buildPaperPanel has adopted a panel this load,
    // the adopted panel is absent too, which is what buildPaperPanel tests.
    return homeWindow.isLoaded() ? homeWindow.adopted<PaperPanelUi>() : nullptr;
}

} // namespace home

namespace home {

void buildPaperPanel(core::System& sys)
{
    // The panel is built once per load; a second call finds the adopted panel and returns.
    if (home::paperPanel(sys))
        return;
    auto& homeWindow = sys.form<home::FrmFengmian>();
    auto panel = std::make_shared<home::PaperPanelUi>(homeWindow.ui().PicKaCH);
    for (int r = 0; r < home::kPaperRows; ++r) {
        // The handlers capture the System by reference and the row by value, so each link acts on
        // its own row.
        panel->LblShiJuanCCC[r].Click = [&sys, r] { home::LblShiJuanCCC_Click(sys, r); };
        panel->LblShiJuanDel[r].Click = [&sys, r] { home::LblShiJuanDel_Click(sys, r); };
    }
    // The window keeps the panel for this load and drops it before its container.
    homeWindow.adoptControls(std::move(panel));
}

void paperPanelPass(core::System& sys)
{
    // Builds on demand, then runs the pass only when the window is loaded and the panel exists.
    buildPaperPanel(sys);
    if (home::PaperPanelUi* p = home::paperPanel(sys))
        home::paperPass(sys, *p);
}

void paperCommand(core::System& sys, int index)
{
    home::PaperPanelUi* p = home::paperPanel(sys);
    using namespace home;
    // The start-page and tab commands choose the list, and the list buttons switch lists only when
    // the panel exists. The new-random-paper button draws, records and then starts a paper, and
    // the row buttons start their own paper.
    if (index == cmd::PapersStart || index == cmd::PapersTab)
        home::paperTab(sys);
    else if (index >= cmd::SprintPapers && index <= cmd::RandomPapers && p)
        home::showList(sys, *p, index);
    else if (index == cmd::NewRandomPaper) {
        const core::ErrorSite site(sys.state, QStringLiteral("clickbotn"));
        // The draw is seeded from the clock, and the exercise starts only when the paper was both
        // built and saved.
        if (home::createRandomPaper(sys, sys.form<home::FrmFengmian>().RandomPaperCount,
                home::clockSeededSource(sys.clock()), site))
            home::startLianXi(sys);
    } else if (index >= cmd::FirstPaper && index <= cmd::LastPaper)
        home::startPaper(sys, index);
}

} // namespace home
