/*
 * Checks that a question bank's files agree with one another before a unit or fixed paper is
 * launched. BankView resolves each file name against the program folder, or against a path laid
 * over it. It caches each path's bytes and picture check, so that every file is read at most once
 * per view. BankChecker walks the paper file's units and fixed papers and checks each unit's size
 * field, ver.txt name, question list and step file against one another, while collecting the step
 * lines each practice reads. Only after all of that does it check those lines against the menu
 * file, the answer file and the screen pictures. The `concerned` filter limits which pairs of
 * files are checked and reported.
 */
#include "shell/bankcheck.h"

#include "core/appstate.h"
#include "core/exercisemodes.h"
#include "menus/menufile.h"
#include "platform/paths.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "records/homefiles.h"
#include "records/recordfiles.h"
#include "shell/moduleinfo.h"
#include "stepengine/answers.h"
#include "stepengine/questionset.h"
#include "stepengine/stepengine.h"
#include "stepengine/steprecord.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace shell {

BankView::BankView(QString programDir, QString dataFolder)
    : programDir_(std::move(programDir))
    , dataFolder_(std::move(dataFolder))
{
}

// Keys are case-folded, so "A.MXY" and "a.mxy" share one overlay entry.
QString BankView::key(const QString& file) { return file.toCaseFolded(); }

// Until it is lifted, pathOf gives this path for the file; laying another path over the same file
// replaces the first.
void BankView::layOver(const QString& file, const QString& path) { over_.insert(key(file), path); }

void BankView::lift(const QString& file) { over_.remove(key(file)); }

bool BankView::laidOver(const QString& file) const { return over_.contains(key(file)); }

QString BankView::pathOf(const QString& file) const
{
    if (const auto it = over_.find(key(file)); it != over_.end())
        return *it;
    return plat::resolvePath(programDir_ + QLatin1Char('/') + file);
}

// Results are cached by resolved path, failures included, so a missing file is tried only once. A
// change on disk after the first read goes unseen by this view, but a new overlay gives a new path
// and therefore a fresh read.
std::optional<QByteArray> BankView::bytes(const QString& file) const
{
    const QString path = pathOf(file);
    if (const auto it = read_.find(path); it != read_.end())
        return *it;
    const plat::Result<QByteArray> read = plat::readBytes(path);
    const std::optional<QByteArray> got = read.ok() ? std::optional(read.value()) : std::nullopt;
    read_.insert(path, got);
    return got;
}

std::optional<QStringList> BankView::lines(const QString& file) const
{
    const std::optional<QByteArray> b = bytes(file);
    if (!b)
        return std::nullopt;
    // The bytes are decoded as GBK before being split into lines.
    return plat::splitLines(plat::decodeGbk(*b));
}

bool BankView::pictureLoads(const QString& file) const
{
    const QString path = pathOf(file);
    if (const auto it = loads_.find(path); it != loads_.end())
        return *it;
    const bool loads = plat::checkPictureFile(path).ok();
    loads_.insert(path, loads);
    return loads;
}

// A stem becomes a data file in the data folder with the .mxy extension: stem "x" gives
// "<dataFolder>/x.mxy".
QString BankView::dataFile(const QString& stem) const
{
    return dataFolder_ + QLatin1Char('/') + stem + QStringLiteral(".mxy");
}

namespace {

    // A file as the learner reads its name: "\" separated.
    QString shownName(const QString& file) { return QString(file).replace(u'/', u'\\'); }

    // Whether a unit's size field reads as the number it means: digits, blanks around them.
    bool isUnitSizeField(const QString& field)
    {
        // " 12" passes; "1a" fails, and so does a field of blanks only, because trimming leaves it
        // empty.
        const QString digits = plat::trimSpaces(field);
        return !digits.isEmpty()
            && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    }

    // The first of a list's `count` questions whose last step line (as the launch numbers the
    // lines, step counts added up) is not the end of a question, where the practice ends it; 0
    // when every one ends where its steps end.
    int firstMisplacedQuestion(const QStringList& list, const QStringList& steps, int count)
    {
        int last = 0;
        for (int q = 1; q <= count && q <= list.size(); ++q) {
            last += stepengine::stepCountOfQuestionLine(list.at(q - 1));
            const std::optional<QString> end = stepengine::stepRecordAt(steps, last);
            if (!end || !stepengine::StepRecord(*end).isEndOfQuestion())
                return q;
        }
        return 0;
    }

    class BankChecker {
    public:
        BankChecker(const BankView& view, const std::function<bool(const QString&)>& concerned)
            : view(view)
            , concerned(concerned)
        {
        }

        // With `only` set, just that unit is checked, and the ver.txt values and the fixed papers
        // are skipped.
        std::vector<BankFault> run(std::optional<int> only)
        {
            // The paper file's path is rebased onto the data folder by its base name.
            const QString paper = data(records::PaperFile(records::DataDir {}));
            const std::optional<QStringList> paperLines = view.lines(paper);
            if (!paperLines)
                return faults; // no units: nothing to launch
            const records::PaperCounts counts = records::paperCountsOf(paperLines->value(0));
            // Units past kMaxUnits are never checked, whatever the paper file's count says.
            const int units = std::min<int>(counts.unitCount, records::kMaxUnits);
            const QString sizesLine = paperLines->value(1);
            const QList<int> sizes = records::unitSizesOf(sizesLine);

            const std::optional<QStringList> verLines = view.lines(kVerFileName);
            // ver.txt is read for its values only when every one of its lines is text.
            const std::optional<VerContents> ver = verLines && plat::isAllTextLines(*verLines)
                ? verContentsOf(*verLines)
                : std::nullopt;
            if (!only && looks(kVerFileName) && (!ver || ver->values.shortName.isEmpty()))
                fault(-1, kVerFileName, {}, QStringLiteral("ver.txt lacks the module's values"),
                    QStringLiteral("ver.txt缺少模块的名称、文件夹或编号"));

            for (int u = 0; u < units; ++u) {
                if (only && *only != u)
                    continue;
                // Unit u's size is the two-character field at 2*u+1 of the sizes line, so unit 2's
                // starts at 5. A unit counts as named only when ver.txt was read, has a line for
                // it, u is below kUnitNameCount, and its name is not empty.
                unit(u, paper, sizes, isUnitSizeField(plat::mid(sizesLine, 2 * u + 1, 2)),
                    ver && verLines->size() > kFirstUnitNameLine + u && u < kUnitNameCount
                        && !ver->unitNames[static_cast<size_t>(u)].isEmpty());
            }
            if (!only)
                for (int p = 0; p < std::min<int>(counts.fixedPaperCount, records::kMaxFixedPapers);
                     ++p)
                    fixedPaper(p, paper, paperLines->value(p + 2));
            // Step needs come last, once the units and papers have added their lines, so that each
            // unit's step file is checked once against all of them, in ascending unit order.
            for (auto it = read.cbegin(); it != read.cend(); ++it)
                stepNeeds(it.key(), it.value());
            return faults;
        }

        // What the start of fixed paper `paper` needs of the bank.
        std::vector<BankFault> paperStart(int p)
        {
            // An unreadable paper file gives no fault here.
            const QString paper = data(records::PaperFile(records::DataDir {}));
            if (const std::optional<QStringList> paperLines = view.lines(paper))
                fixedPaper(p, paper, paperLines->value(p + 2));
            return faults;
        }

    private:
        QString data(const QString& path) const
        {
            return view.dataFile(QFileInfo(path).completeBaseName());
        }

        // Whether a need between these files is looked at.
        bool looks(const QString& a, const QString& b = {}) const
        {
            // With no filter every pair is looked at; otherwise it is enough that either file is
            // of concern. An empty `b` is ignored.
            return !concerned || concerned(a) || (!b.isEmpty() && concerned(b));
        }

        void fault(int unit, const QString& needer, const QString& needed, const QString& why,
            const QString& said)
        {
            faults.push_back({ unit, needer, needed, why, said });
        }

        static QString stepsOf(int u)
        {
            return stepengine::stepFileName(core::codeOf(core::StudyMode::WholeUnit) + u, 0);
        }

        void unit(int u, const QString& paper, const QList<int>& sizes, bool sized, bool named)
        {
            const int wholeUnit = core::codeOf(core::StudyMode::WholeUnit);
            const QString questions = view.dataFile(stepengine::questionFileName(wholeUnit + u, 0));
            const QString steps = view.dataFile(stepsOf(u));
            const int n = u + 1;
            if (looks(paper) && !sized)
                fault(u, paper, {}, QStringLiteral("unit %1's size is not a number").arg(n),
                    QStringLiteral("第%1单元的题数不是数字").arg(n));
            if (looks(paper, kVerFileName) && !named)
                fault(u, paper, kVerFileName,
                    QStringLiteral("ver.txt has no name for unit %1").arg(n),
                    QStringLiteral("ver.txt没有第%1单元的名称").arg(n));

            const std::optional<QStringList> list = view.lines(questions);
            const std::optional<QByteArray> stepBytes = view.bytes(steps);
            // A unit with no size in the sizes line is taken as having 0 questions.
            const int size = u < sizes.size() ? sizes.at(u) : 0;
            const stepengine::SetFilesHeld held = stepengine::setFilesHeld(
                list.value_or(QStringList()), stepBytes.value_or(QByteArray()), size);
            // An unreadable question list is a fault, and so is one holding fewer questions than
            // the unit's size.
            if (looks(paper, questions) && (!list || !held.questionsHeld()))
                fault(u, paper, questions,
                    QStringLiteral("unit %1 has %2 questions, its list holds %3")
                        .arg(n)
                        .arg(size)
                        .arg(held.scan.questions),
                    QStringLiteral("第%1单元应有%2题，%3只有%4题")
                        .arg(n)
                        .arg(size)
                        .arg(shownName(questions))
                        .arg(held.scan.questions));
            // Only checked when the list was read, since a missing list has already been reported
            // above.
            if (list && looks(questions, steps) && (!stepBytes || !held.stepsHeld()))
                fault(u, questions, steps,
                    QStringLiteral("the list names %1 step lines, the step file holds %2")
                        .arg(held.scan.stepLines)
                        .arg(held.stepFileLines),
                    QStringLiteral("题目要%1个步骤，%2只有%3个")
                        .arg(held.scan.stepLines)
                        .arg(shownName(steps))
                        .arg(held.stepFileLines));
            // The checks below need both files.
            if (!stepBytes || !list)
                return;
            // Step positions are checked only when the step file holds every line the list names,
            // because otherwise the line numbers would not line up.
            if (held.stepsHeld() && looks(questions, steps))
                if (const int q
                    = firstMisplacedQuestion(*list, stepLinesOf(u), held.scan.questions))
                    fault(u, questions, steps,
                        QStringLiteral("question %1's steps do not end with an end of question")
                            .arg(q),
                        QStringLiteral("%1的第%2题与%3的步骤不对应")
                            .arg(shownName(questions))
                            .arg(q)
                            .arg(shownName(steps)));
            // The practice reads only the lines its questions name.
            for (const int line : stepengine::stepLinesOfSet(*list, held.scan.questions))
                read[u].insert(line);
        }

        // A fixed paper starts when its ids build a whole paper out of the units' files, as the
        // start builds it; the steps of the questions it takes are read as a unit's are.
        void fixedPaper(int p, const QString& paper, const QString& ids)
        {
            // Each id's file is fetched through the view, so its reads are cached with everything
            // else. The step lines of the questions the paper takes are recorded even when the
            // paper comes out short.
            const stepengine::BuiltSlot built = stepengine::buildSlot(
                ids, [this](const QString& name) { return view.bytes(view.dataFile(name)); });
            for (const stepengine::StepSpan& span : built.from)
                for (int s = 1; s <= span.count; ++s)
                    read[span.unit].insert(stepengine::stepLineNumber(span.firstLine, s));
            // A paper that builds all of its questions is not a fault.
            if (built.ids.size() >= core::kPaperQuestions)
                return;
            const int n = p + 1;
            // The first rejected id explains the shortfall and names the file that lacks it, when
            // it has one.
            const stepengine::SkippedId* first
                = built.rejected.isEmpty() ? nullptr : &built.rejected.first();
            const QString lacking
                = first && !first->lacking.isEmpty() ? view.dataFile(first->lacking) : QString();
            // When no file is named as lacking, only the paper file's concern decides.
            if (!looks(paper, lacking))
                return;
            const QString why = QStringLiteral("fixed paper %1 builds %2 of %3 questions")
                                    .arg(n)
                                    .arg(built.ids.size())
                                    .arg(core::kPaperQuestions);
            fault(-1, paper, lacking,
                first ? why + QStringLiteral(" (") + first->said() + u')' : why,
                first && !lacking.isEmpty()
                    ? QStringLiteral("第%1套试卷的题目%2在%3中没有")
                          .arg(n)
                          .arg(first->id, shownName(lacking))
                    : QStringLiteral("第%1套试卷只有%2道可用的题目，应有%3题")
                          .arg(n)
                          .arg(built.ids.size())
                          .arg(core::kPaperQuestions));
        }

        // A unit's step file decoded once for the whole check.
        const QStringList& stepLinesOf(int u)
        {
            // A missing step file is cached as no lines, so every lookup in it finds nothing.
            auto it = decoded.find(u);
            if (it == decoded.end())
                it = decoded.insert(
                    u, view.lines(view.dataFile(stepsOf(u))).value_or(QStringList()));
            return *it;
        }

        // What the step lines a practice reads of unit `u`'s step file need of the other files:
        // each is read once, however many sets name it.
        void stepNeeds(int u, const QSet<int>& wanted)
        {
            const QString steps = view.dataFile(stepsOf(u));
            const QString menu = menus::kMenuFileName;
            const QString answers = view.dataFile(stepengine::kAnswerFileName);
            const bool menusLooked = looks(steps, menu);
            const bool answersLooked = looks(steps, answers);
            const std::optional<QStringList> menuLines
                = menusLooked ? view.lines(menu) : std::nullopt;
            const QStringList& lines = stepLinesOf(u);
            // The lines are sorted, so that the one menu fault reported for each unit is the
            // lowest line's.
            QList<int> order(wanted.cbegin(), wanted.cend());
            std::sort(order.begin(), order.end());
            bool menuFailed = false;
            int lastAnswer = 0;
            QSet<QString> pictures;
            for (const int n : order) {
                const std::optional<QString> line = stepengine::stepRecordAt(lines, n);
                if (!line)
                    continue; // a line the file lacks is the pair's fault, said above
                const stepengine::StepRecord r(*line);
                // After the first menu failure in a unit, no further menu check is made for it.
                if (menusLooked && !menuFailed)
                    if (const auto opened = menus::menuOpenedBy(r);
                        opened && !(menuLines && menus::menuFileAnswers(*menuLines, *opened))) {
                        menuFailed = true;
                        fault(u, steps, menu,
                            QStringLiteral("no choice in sMenu.sys for menu code %1 (menu %2%3)")
                                .arg(opened->judged)
                                .arg(opened->familyDigit)
                                .arg(opened->menuDigit),
                            QStringLiteral("%1打开的快捷菜单%2%3在sMenu.sys中没有可选的项")
                                .arg(shownName(steps))
                                .arg(opened->familyDigit)
                                .arg(opened->menuDigit));
                    }
                // Only the highest answer line used is kept, since the answer file is checked
                // once, after the loop.
                if (answersLooked)
                    for (const int used : stepengine::answerLinesUsedBy(r))
                        lastAnswer = std::max(lastAnswer, used);
                for (const QString& name : stepengine::screenPicturesOf(r)) {
                    const QString picture = view.dataFile(name);
                    // Pictures are matched case-insensitively and checked once per unit.
                    if (pictures.contains(BankView::key(picture)))
                        continue;
                    pictures.insert(BankView::key(picture));
                    if (looks(steps, picture) && !view.pictureLoads(picture))
                        fault(u, steps, picture,
                            QStringLiteral("picture %1 is missing or does not load").arg(name),
                            QStringLiteral("%1用到的图片%2缺失或无法显示")
                                .arg(shownName(steps), shownName(picture)));
                }
            }
            // When no step uses an answer line, the answer file is never read.
            if (!answersLooked || lastAnswer == 0)
                return;
            // An unreadable answer file counts as 0 lines, so any answer line used is a fault.
            const qsizetype have = view.lines(answers).value_or(QStringList()).size();
            if (have < lastAnswer)
                fault(u, steps, answers,
                    QStringLiteral("reads answer line %1, the answer file has %2")
                        .arg(lastAnswer)
                        .arg(have),
                    QStringLiteral("%1要用答案文件的第%2行，%3只有%4行")
                        .arg(shownName(steps))
                        .arg(lastAnswer)
                        .arg(shownName(answers))
                        .arg(have));
        }

        const BankView& view;
        // Held by reference: each checker lives only inside the call that creates it.
        const std::function<bool(const QString&)>& concerned;
        std::vector<BankFault> faults {};
        // A QMap, so stepNeeds visits the units in ascending order.
        QMap<int, QSet<int>> read {}; // unit -> the step lines its practice and papers read
        QHash<int, QStringList> decoded {}; // unit -> its step file's lines
    };

} // namespace

std::vector<BankFault> checkBank(const BankView& view, std::optional<int> unit,
    const std::function<bool(const QString& file)>& concerned)
{
    // A fresh checker for each call, so faults and reads never carry over from one check to the
    // next.
    return BankChecker(view, concerned).run(unit);
}

std::vector<BankFault> checkPaperStart(const BankView& view, int paper)
{
    // No filter: every need of the paper's start is checked.
    return BankChecker(view, {}).paperStart(paper);
}

} // namespace shell
