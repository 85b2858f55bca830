/*
 * Builds and drives the favourites panel and the wrong-question panel from two constant
 * descriptions, kFavourites and kWrongBook. Each step is written once and is run for one panel,
 * whose twin picks its controls, command indexes, texts, filter field and study modes. Each
 * panel's face and two count labels are created once per window load and kept on the form by
 * adoptControls. favouritesPass refreshes both panels: it resets each filter, sets the toggle
 * faces and shows counts limited to the module's questions. favouritesCommand maps a ClickBotn
 * index to its twin, then runs that panel's practice, clear or toggle, which read the filter the
 * last refresh or toggle left.
 */
#include "home/favouritespanel.h"

#include "core/errorreport.h"
#include "core/system.h"
#include "home/frmfengmian.h"
#include "home/homeflow.h"
#include "home/homerules.h"
#include "platform/controls.h"
#include "records/learnerrecords.h"
#include "records/recordfiles.h"
#include "records/recordio.h"
#include "widgets/msgbox.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace home {

namespace {

    // The favourites' twin. Its toggles are FirstGroupToggle and the index after it, and its group
    // choice lives in FavouriteFilter.
    const CollectionTwin kFavourites {
        .wrongBook = false,
        .faceName = u"ImgBiaoZhiBack",
        .face = u"l20057",
        .unreviewedLabel = u"LblBiaoZhiWei",
        .reviewedLabel = u"LblBiaoZhiYI",
        .unreviewedWidth = 360,
        .unreviewedHeight = 195,
        .reviewedWidth = 240,
        .reviewedHeight = 195,
        .tab = cmd::FavouritesTab,
        .practiceButton = cmd::StartFavourites,
        .clearButton = cmd::ClearFavourites,
        .firstToggle = cmd::FirstGroupToggle,
        .filter = &FrmFengmian::FavouriteFilter,
        .practiceTitle = u"收藏题目练习",
        .emptyList = u"您还没有已收藏题目！",
        .noUnreviewed = u"您没有未复习的收藏题目！",
        .noReviewed = u"您没有已复习的收藏题目！",
        .unreadable = u"收藏的题目现在不能开始练习",
        .modeBoth = core::StudyMode::AllFavourites,
        .modeUnreviewed = core::StudyMode::UnreviewedFavourites,
        .modeReviewed = core::StudyMode::ReviewedFavourites,
        .clearTitle = u"清除收藏的题目",
        .clearText = { u"您确实要清除未复习的收藏题目吗？", u"您确实要清除已复习的收藏题目吗？",
            u"您确实要清除全部收藏题目吗？" },
    };

    // The wrong-question twin. Its toggles follow the favourites' two, so j = firstToggle -
    // FirstGroupToggle is 2 here. That j picks its toggle faces and makes toggledFilter read index
    // + 2 as the unreviewed toggle and index + 3 as the reviewed one.
    const CollectionTwin kWrongBook {
        .wrongBook = true,
        .faceName = u"ImgCuoTiBack",
        .face = u"l20058",
        .unreviewedLabel = u"LblCuoTiWei",
        .reviewedLabel = u"LblCuoTiYI",
        .unreviewedWidth = 315,
        .unreviewedHeight = 180,
        .reviewedWidth = 315,
        .reviewedHeight = 180,
        .tab = cmd::WrongBookTab,
        .practiceButton = cmd::StartWrongBook,
        .clearButton = cmd::ClearWrongBook,
        .firstToggle = cmd::FirstGroupToggle + 2,
        .filter = &FrmFengmian::WrongFilter,
        .practiceTitle = u"错题复习",
        .emptyList = u"您还没有错题记录！",
        .noUnreviewed = u"您还没有未复习的错题记录！",
        .noReviewed = u"您还没有已复习的错题记录！",
        .unreadable = u"错题现在不能开始复习",
        .modeBoth = core::StudyMode::AllWrongBook,
        .modeUnreviewed = core::StudyMode::UnreviewedWrongBook,
        .modeReviewed = core::StudyMode::ReviewedWrongBook,
        .clearTitle = u"清除我的错题",
        .clearText = { u"您确实要清除未学习的我的错题题目吗？",
            u"您确实要清除已学习的我的错题题目吗？", u"您确实要清除全部我的错题题目吗？" },
    };

    // Turns a twin's UTF-16 literal into a QString. All the twins' strings are u"" literals, so
    // each is null-terminated as fromUtf16 needs without a length.
    QString text(const char16_t* s) { return QString::fromUtf16(s); }

    // The controls of one panel that the home window's own design does not hold.
    struct CollectionPanelUi {
        // Creates the face image and both count labels in the panel container, under the control
        // names the twin gives. The style set here is done once per load; preparePanel sets only
        // the alignment and the scaled font size again on each refresh.
        CollectionPanelUi(plat::Container& panel, const CollectionTwin& t)
            : face(panel, text(t.faceName))
            , unreviewed(panel, text(t.unreviewedLabel))
            , reviewed(panel, text(t.reviewedLabel))
        {
            for (plat::Label* l : { &unreviewed, &reviewed }) {
                l->setBackStyle(0);
                l->setAlignment(2);
                l->setForeColor(0x0000FF);
                l->setFont({ QStringLiteral("宋体"), 10, true });
            }
        }
        plat::Image face;
        plat::Label unreviewed;
        plat::Label reviewed;
    };

    // The parts of both panels, built together so that one adopted object serves every later call
    // in the same load.
    struct CollectionPanelsUi {
        explicit CollectionPanelsUi(FrmFengmianUi& ui)
            : favourites(ui.PicBiaoZhi, kFavourites)
            , wrongBook(ui.PicCuoTi, kWrongBook)
        {
        }
        CollectionPanelUi& of(const CollectionTwin& t)
        {
            // The choice rests only on the wrongBook flag, so any twin with that flag set gets the
            // wrong-question parts.
            return t.wrongBook ? wrongBook : favourites;
        }
        CollectionPanelUi favourites;
        CollectionPanelUi wrongBook;
    };

    // The panels' own controls of the window's current load, built on first use.
    CollectionPanelsUi& builtParts(core::System& sys)
    {
        FrmFengmian& f = sys.form<FrmFengmian>();
        FrmFengmianUi& ui = f.ui();
        // A later call in the same load finds the adopted object and returns it. The labels
        // therefore keep their last captions and sizes between refreshes.
        if (CollectionPanelsUi* parts = f.adopted<CollectionPanelsUi>())
            return *parts;
        // On the first call after a load nothing is adopted yet, so both panels are built here and
        // handed to the form to keep.
        return f.adoptControls(std::make_shared<CollectionPanelsUi>(ui));
    }
    // Returns the form's ui only after making sure the panels' parts exist. A caller that touches
    // the panels only through ui still gets them built.
    FrmFengmianUi& builtUi(core::System& sys)
    {
        builtParts(sys);
        return sys.form<FrmFengmian>().ui();
    }

    // A count in its design rectangle (twips, scaled): the rectangle is only as high as the
    // face's own small digits, so the label takes the height its font needs, centred on the
    // rectangle, and never clips a digit; a count wider than the rectangle grows both ways.
    void showCount(
        plat::Label& l, const QString& count, double left, double top, double width, double height)
    {
        // Auto-size is on only long enough to measure the caption; it is switched off again before
        // move, so move sets the final size.
        l.setAutoSize(true);
        l.setCaption(count);
        const double w = std::max(width, l.width());
        const double h = std::max(height, l.height());
        l.setAutoSize(false);
        // For example, a rectangle 240 wide with a caption measuring 300 gives w = 300. left moves
        // back by (300 - 240) / 2 = 30, so the label overhangs the rectangle by 30 on each side.
        l.move(left - (w - width) / 2, top - (h - height) / 2, w, h);
    }

    plat::Label& label(core::System& sys, const CollectionTwin& t, bool reviewedGroup)
    {
        CollectionPanelUi& panel = builtParts(sys).of(t);
        return reviewedGroup ? panel.reviewed : panel.unreviewed;
    }

    // The unreviewed count's label at (7140, 2385), the reviewed one's at (7140, 2835).
    void setCount(
        core::System& sys, const CollectionTwin& t, bool reviewedGroup, const QString& count)
    {
        // These are the factors Form_Load sets: twips per pixel divided by 15. Design twips times
        // the factor keep the same pixel size at any screen density.
        const double sx = sys.state.ScaleX;
        const double sy = sys.state.ScaleY;
        plat::Label& l = label(sys, t, reviewedGroup);
        if (reviewedGroup)
            showCount(l, count, 7140 * sx, 2835 * sy, t.reviewedWidth * sx, t.reviewedHeight * sy);
        else
            showCount(
                l, count, 7140 * sx, 2385 * sy, t.unreviewedWidth * sx, t.unreviewedHeight * sy);
    }

    records::ReviewedList readList(
        core::System& sys, const CollectionTwin& t, const core::ErrorSite& site)
    {
        // Each twin reads only its own list file, together with its review marks.
        const records::RecordsDir dir = records::RecordsDir::of(sys);
        return t.wrongBook ? records::readWrongBook(dir, site) : records::readFavourites(dir, site);
    }

    // The ids the module has questions for (a unit of the module, a question within its size),
    // with their review marks: the practice skips the others, so the counts do too. Counted,
    // such an id would stay unreviewed for good, since no practice can review it. Each id left
    // out is logged once per run.
    records::ReviewedList inModule(core::System& sys, const CollectionTwin& t,
        const records::ReviewedList& list, const core::ErrorSite& site)
    {
        const core::AppState& st = sys.state;
        const records::RecordsDir dir = records::RecordsDir::of(sys);
        const QString file
            = QFileInfo(t.wrongBook ? records::WrongBookFile(dir) : records::FavouritesFile(dir))
                  .fileName();
        // ids and review are appended in pairs at the same index. ReviewedList's counts and
        // reviewedAt depend on that pairing.
        records::ReviewedList kept;
        for (int i = 0; i < list.count(); ++i) {
            const QString& id = list.ids.at(i);
            if (isModuleQuestion(st, id)) {
                kept.ids.append(id);
                kept.review.append(list.review.at(i));
            } else if (sys.firstTimeThisRun(QStringLiteral("not in module ") + file + id)) {
                site.fail(plat::err::SubscriptOutOfRange,
                    file + QStringLiteral(": ") + id
                        + QStringLiteral(" is not a question of this module; not counted"));
            }
        }
        return kept;
    }

    void notice(core::System& sys, const CollectionTwin& t, const QString& what)
    {
        // The three leading line breaks are part of the layout every notice here uses. The result
        // of ask is not used, so the dialog only informs.
        widgets::ask(sys, text(t.practiceTitle), QStringLiteral("\r\n\r\n\r\n") + what,
            widgets::kMsgIconEmpty);
    }

    // The panel step of the home refresh.
    void preparePanel(core::System& sys, const CollectionTwin& t, const core::ErrorSite& site)
    {
        FrmFengmian& f = sys.form<FrmFengmian>();
        FrmFengmianUi& ui = builtUi(sys);
        const double sx = sys.state.ScaleX;
        const double sy = sys.state.ScaleY;
        plat::Image& face = builtParts(sys).of(t).face;
        // The face covers the panel from its origin at its natural size; only its picture is
        // loaded again on each refresh.
        face.move(0, 0);
        sys.reportSkinFailure(site, face.setPicture(sys.skinFile(text(t.face))));

        plat::Label& unreviewed = label(sys, t, false);
        plat::Label& reviewed = label(sys, t, true);
        for (plat::Label* l : { &unreviewed, &reviewed }) {
            l->setAlignment(2);
            l->setFontSize(10 * sx);
        }

        // Both panels put their toggles in the same design rectangles, 450 twips apart vertically.
        // That matches the 450-twip gap between the two count rows that setCount uses.
        ui.ClickBotn[t.firstToggle].move(5775 * sx, 2235 * sy, 1200 * sx, 450 * sy);
        ui.ClickBotn[t.firstToggle + 1].move(5775 * sx, 2685 * sy, 1200 * sx, 450 * sy);

        // Each refresh resets the filter to the unreviewed group alone. The first toggle is then
        // selected and the second is not, and the faces set below match that state: "l2009" & j is
        // the selected face and "l2004" & (j + 1) is the unselected one.
        f.*t.filter = records::UnreviewedGroup;
        const int j = t.firstToggle - cmd::FirstGroupToggle;
        sys.reportSkinFailure(site,
            ui.ClickBotn[t.firstToggle].setPicture(
                sys.skinFile(QStringLiteral("l2009") + QString::number(j))));
        sys.reportSkinFailure(site,
            ui.ClickBotn[t.firstToggle + 1].setPicture(
                sys.skinFile(QStringLiteral("l2004") + QString::number(j + 1))));

        // The counts of the list as the practice sees it.
        const records::ReviewedList list = inModule(sys, t, readList(sys, t, site), site);
        setCount(sys, t, false, QString::number(list.unreviewedCount()));
        setCount(sys, t, true, QString::number(list.reviewedCount()));
    }

    void toggle(core::System& sys, const CollectionTwin& t, int index, const core::ErrorSite& site)
    {
        FrmFengmian& f = sys.form<FrmFengmian>();
        QString picture;
        // The filter and the face come from the same call, so the button's picture cannot drift
        // from the bit it stands for.
        f.*t.filter = toggledFilter(f.*t.filter, index, &picture);
        sys.reportSkinFailure(site, f.ui().ClickBotn[index].setPicture(sys.skinFile(picture)));
    }

    void practice(core::System& sys, const CollectionTwin& t, const core::ErrorSite& site)
    {
        core::AppState& st = sys.state;
        const int filter = sys.form<FrmFengmian>().*t.filter;
        // With no group chosen, the press does nothing and shows no message.
        if (filter == records::NoGroup)
            return;
        // Either file unreadable reads as an empty list or an empty group, which may be untrue.
        const records::RecordsDir dir = records::RecordsDir::of(sys);
        QStringList unreadable;
        // Both the list file and its review file are checked before anything is read. An
        // unreadable file stops the practice with the twin's unreadable text rather than showing a
        // false "empty" notice.
        for (const QString& file : t.wrongBook
                ? QStringList { records::WrongBookFile(dir), records::WrongBookReviewFile(dir) }
                : QStringList { records::FavouritesFile(dir), records::FavouritesReviewFile(dir) })
            if (records::io::isUnreadable(file, site))
                unreadable << file;
        if (!unreadable.isEmpty()) {
            home::tellUnreadable(sys, text(t.practiceTitle), unreadable, text(t.unreadable));
            return;
        }
        const records::ReviewedList list = readList(sys, t, site);
        // An empty list is reported with the emptyList text, whatever groups are chosen.
        if (list.count() == 0) {
            notice(sys, t, text(t.emptyList));
            return;
        }
        const PracticeChoice choice = practiceChoice(t, list, filter);
        if (choice.ids.isEmpty()) {
            notice(sys, t, choice.emptyNotice);
            return;
        }
        // The set holds the questions that could be built; their marks follow the chosen groups.
        home::prepareExercise(sys,
            { .studyMode = choice.studyMode,
                .setNo = home::builtSetNo(choice.studyMode),
                .ids = choice.ids.join(QString()) });
        // setPracticeMarks reads st.QuestionCount and st.QuestionIds, so it runs after
        // prepareExercise and before the exercise starts.
        setPracticeMarks(st, list, filter);
        home::startLianXi(sys);
    }

    void clear(core::System& sys, const CollectionTwin& t, const core::ErrorSite& site)
    {
        const int filter = sys.form<FrmFengmian>().*t.filter;
        // Only filters 1 to 3 go on; 0 (no group) returns silently. clearText is indexed by filter
        // - 1, which keeps to its three entries.
        if (filter < records::UnreviewedGroup || filter > records::BothGroups)
            return;
        if (!widgets::ask(sys, text(t.clearTitle),
                QStringLiteral("\r\n\r\n\r\n") + text(t.clearText[filter - 1]),
                widgets::kMsgIconQuestion))
            return;
        const records::RecordsDir dir = records::RecordsDir::of(sys);
        const auto groups = static_cast<records::ReviewGroups>(filter);
        const records::Cleared cleared = t.wrongBook ? records::clearWrongBook(dir, groups, site)
                                                     : records::clearFavourites(dir, groups, site);
        records::tellLearner(sys, cleared.saved,
            t.wrongBook ? QStringLiteral("错题本的清空") : QStringLiteral("收藏夹的清空"));
        // If nothing was removed, the labels keep their counts.
        if (!cleared.changed)
            return;
        builtUi(sys);
        // The bits are tested one by one. Filter 3 (both groups) sets both counts to 0, and filter
        // 1 sets only the unreviewed count.
        if ((filter & records::UnreviewedGroup) != 0)
            setCount(sys, t, false, QStringLiteral("0"));
        if ((filter & records::ReviewedGroup) != 0)
            setCount(sys, t, true, QStringLiteral("0"));
    }

} // namespace

const CollectionTwin& favouritesTwin() { return kFavourites; }
const CollectionTwin& wrongBookTwin() { return kWrongBook; }

// The favourites are tested first, and the first twin with a matching command is returned. tab -
// (UnitsTab - UnitsStart) is the start-page button that matches the twin's tab, and the header
// gives these as 6 and 7 against the tabs 18 and 19.
const CollectionTwin* twinOfCommand(int index)
{
    for (const CollectionTwin* t : { &kFavourites, &kWrongBook }) {
        if (index == t->tab || index == t->tab - (cmd::UnitsTab - cmd::UnitsStart)
            || index == t->practiceButton || index == t->clearButton || index == t->firstToggle
            || index == t->firstToggle + 1)
            return t;
    }
    return nullptr;
}

int16_t toggledFilter(int16_t filter, int index, QString* picture)
{
    const int j = index - cmd::FirstGroupToggle;
    // An even j is an unreviewed-group toggle and an odd j a reviewed one, which holds for both
    // twins (j 0 and 1, then 2 and 3).
    const int bit = (j % 2 == 0) ? records::UnreviewedGroup : records::ReviewedGroup;
    const bool selected = (filter & bit) == 0;
    if (picture)
        *picture
            = (selected ? QStringLiteral("l2009") : QStringLiteral("l2004")) + QString::number(j);
    // Adding or subtracting the bit works because the bit is known to be clear when selected is
    // true and set otherwise. For example, filter 1 and a press with j = 1 find the reviewed bit
    // clear, so the filter becomes 3 and the face is "l20091".
    return static_cast<int16_t>(selected ? filter + bit : filter - bit);
}

PracticeChoice practiceChoice(
    const CollectionTwin& t, const records::ReviewedList& list, int filter)
{
    PracticeChoice c;
    switch (filter) {
    case records::UnreviewedGroup:
        c = { list.idsOf(records::UnreviewedGroup), t.modeUnreviewed, text(t.noUnreviewed) };
        break;
    case records::ReviewedGroup:
        c = { list.idsOf(records::ReviewedGroup), t.modeReviewed, text(t.noReviewed) };
        break;
    // Both groups, and any other filter value, take the whole list with the both-groups mode.
    // Their empty notice is the emptyList text.
    default:
        c = { list.ids, t.modeBoth, text(t.emptyList) };
        break;
    }
    // Only the first kMaxIds ids in list order are kept. A shorter list is kept whole.
    c.ids = c.ids.mid(0, records::kMaxIds);
    return c;
}

void setPracticeMarks(core::AppState& st, const records::ReviewedList& list, int filter)
{
    const bool reviewedOnly = filter == records::ReviewedGroup;
    // The loop runs over every per-question slot up to kLast, not only the QuestionCount questions
    // of the set.
    for (int k = 1; k <= core::PerQuestion<int16_t>::kLast; ++k) {
        bool done = reviewedOnly;
        // Only a practice of both groups looks up each question's own mark. A reviewed-only
        // practice marks every slot done, and an unreviewed-only practice marks none.
        if (k <= st.QuestionCount && filter == records::BothGroups) {
            const auto id = records::idText(st.QuestionIds(k));
            // An id that has no text, or that is not in the list, counts as not done.
            const qsizetype at = id ? list.ids.indexOf(*id) : -1;
            done = at >= 0 && list.reviewedAt(static_cast<int>(at));
        }
        st.DoneBefore(k) = done ? QStringLiteral("T") : QStringLiteral("F");
        st.QuestionState(k) = core::QuestionFlags::atStart(done).sum();
    }
}

} // namespace home

namespace home {

// Builds both panels' parts at once, since builtParts creates them together.
void buildFavouritesPanels(core::System& sys) { home::builtUi(sys); }

void favouritesPass(core::System& sys)
{
    const core::ErrorSite site(sys.state, QStringLiteral("fengmaincsh"));
    // The favourites panel is refreshed before the wrong-question panel, and both report under the
    // "fengmaincsh" site.
    home::preparePanel(sys, home::favouritesTwin(), site);
    home::preparePanel(sys, home::wrongBookTwin(), site);
}

void favouritesCommand(core::System& sys, int index)
{
    const home::CollectionTwin* t = home::twinOfCommand(index);
    // An index that belongs to neither twin is ignored, before any error site is made.
    if (!t)
        return;
    const core::ErrorSite site(sys.state, QStringLiteral("clickbotn"));
    if (index == t->practiceButton)
        home::practice(sys, *t, site);
    else if (index == t->clearButton)
        home::clear(sys, *t, site);
    else if (index == t->firstToggle || index == t->firstToggle + 1)
        home::toggle(sys, *t, index, site);
    // The show commands (6, 7, 18, 19) read nothing: the counts and toggles stay as the last
    // refresh, toggle or clear left them.
}

} // namespace home
