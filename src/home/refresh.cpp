// The home refresh: the whole home screen rebuilt from the module data and the learner records.

#include "core/errorreport.h"
#include "core/system.h"
#include "home/frmfengmian.h"
#include "home/homecommands.h"
#include "home/homeflow.h"
#include "home/homerules.h"
#include "platform/services.h"
#include "platform/text.h"
#include "records/homefiles.h"
#include "records/learnerrecords.h"
#include "records/operation.h"
#include "records/recordfiles.h"
#include "records/recordio.h"

#include <QDateTime>

#include <algorithm>

namespace home {

namespace {
    constexpr double kFooterGap = 240; // design twips between two footer labels

    // Where a button lies, in design twips.
    struct ButtonPlace {
        int command;
        double left, top, width, height;
    };
    // The start page's small buttons and the panels' commands.
    constexpr ButtonPlace kFixedButtons[] = {
        { cmd::Update, 7800, 7320, 540, 825 },
        { cmd::Help, 9720, 7320, 540, 825 },
        { cmd::WebLink, 10680, 7320, 540, 825 },
        { cmd::StartUnitPractice, 9000, 5880, 1800, 600 },
        { cmd::NewRandomPaper, 9750, 5850, 1800, 600 },
        { cmd::StartFavourites, 8880, 2310, 1800, 600 },
        { cmd::ClearFavourites, 6240, 3300, 1200, 375 },
        { cmd::StartWrongBook, 8880, 2310, 1800, 600 },
        { cmd::ClearWrongBook, 6240, 3300, 1200, 375 },
    };
    // Minimise and exit, on the start page and in the tab strip: their left edge in design
    // twips from the window's right edge.
    struct WindowButton {
        int command;
        double fromRight;
    };
    constexpr WindowButton kWindowButtons[] = {
        { cmd::MinimiseStart, 825 },
        { cmd::ExitStart, 420 },
        { cmd::MinimiseTab, 825 },
        { cmd::ExitTab, 420 },
    };
    constexpr double kWindowButtonTop = 90, kWindowButtonSize = 330;
    // Buttons without a command, which stay out of sight.
    constexpr int kUnusedButtons[] = { 0, 1, 44, 45, 46 };
}

void FrmFengmian::FengMainCsh()
{
    core::AppState& st = sys_.state;
    const core::ErrorSite site(st, QStringLiteral("fengmaincsh"));
    const records::DataDir data = records::DataDir::of(sys_);
    const records::RecordsDir recs = records::RecordsDir::of(sys_);
    // Every record of the refresh looked up in one reading of the records folder.
    const records::io::NameScope names(site);
    auto& ui = this->ui();
    const double sx = st.ScaleX;
    const double sy = st.ScaleY;
    const auto place = [&](const ButtonPlace& p) {
        ui.ClickBotn[p.command].move(p.left * sx, p.top * sy, p.width * sx, p.height * sy);
    };

    // The question-bank version, which the update check compares and the error reports send.
    const QString bankLine = records::readBankVersionLine(data, site);
    st.BankVersion = plat::trimSpaces(bankLine);

    // The data folder must belong to this module, or the learner would practise another
    // module's questions under this one's name; otherwise say so and end.
    if (!records::moduleNumberMatches(data, st.ModuleNo, site)) {
        if (st.LogPath.isEmpty())
            st.LogPath = core::runLogPath(sys_.programDir(), sys_.clock().localNow());
        site.fail(plat::err::TypeMismatch,
            QStringLiteral("the module data folder does not belong to module %1").arg(st.ModuleNo));
        sys_.services().messageBoxes->show(plat::MessageBoxes::Kind::Information,
            QStringLiteral("题库数据与本模块不符（模块编号不一致），程序将退出。\n请重新安装或升级"
                           "题库后再启动。"),
            st.AppTitle);
        sys_.end();
        return;
    }

    // Footer texts, the input-method option, caption and title.
    ui.LblInfo[1].setCaption(QStringLiteral("官方网站：") + st.ProductInfo[16]);
    ui.LblInfo[2].setCaption(QStringLiteral("客服电话：") + st.ProductInfo[10]);
    ui.LblInfo[3].setCaption(QStringLiteral("客服QQ：") + st.ProductInfo[11]);
    st.UseIme = records::readImeOption(recs, site).on ? 1 : 0;
    setCaption(QStringLiteral("全国专业技术人员计算机应用能力考试练习系统"));
    ui.LblCaption.move(240 * sx, 120 * sy);
    ui.LblCaption.setFontSize(10 * sx);
    ui.LblInfo[0].setCaption(QStringLiteral("题库版本：V") + bankLine);
    ui.LblCaption.setCaption(st.ModuleShortName);

    // Every button points with the hand; then the hidden and shown ones.
    const QString hand = sys_.skinFile(QStringLiteral("9l0015"));
    for (int i = 0; i <= 99; ++i) {
        if (!ui.ClickBotn.exists(i))
            continue;
        ui.ClickBotn[i].setMousePointer(plat::kCustomPointer).ignore();
        sys_.reportSkinFailure(site, ui.ClickBotn[i].setMouseIcon(hand));
    }
    // The links point with the hand; the phone number is no link.
    for (int i : { 0, 1, 3, 17, 18, 19, 20, 21 }) {
        ui.LblInfo[i].setMousePointer(plat::kCustomPointer).ignore();
        ui.LblInfo[i].setMouseIcon(hand).ignore();
    }
    ui.ClickBotn[cmd::Update].setVisible(true);

    // Footer labels, placed and coloured as the product information says.
    const auto colour = plat::toInt32(plat::val(st.ProductInfo[29]));
    for (int i = 0; i <= 3; ++i) {
        plat::Label& l = ui.LblInfo[i];
        l.setTop(8670 * sy);
        l.setFontSize(9 * sx);
        if (site.check(colour))
            l.setForeColor(static_cast<uint32_t>(colour.value()));
        l.setLeft(plat::val(st.ProductInfo[static_cast<size_t>(30 + i)]) * sx);
        // A long text must not run into the next label: it moves right as far as needed.
        if (i > 0) {
            const plat::Label& before = ui.LblInfo[i - 1];
            l.setLeft(std::max(l.left(), before.left() + before.width() + kFooterGap * sx));
        }
    }

    // Paper and unit counts and the random papers, which the panels below lay out.
    const records::PaperCounts counts = records::readPaperCounts(data, site);
    st.FixedPaperCount = counts.fixedPaperCount;
    st.UnitCount = counts.unitCount;
    RandomPaperCount = records::randomPaperCount(recs, site);

    // Faces of the buttons 0 to 48; the unit and paper buttons get theirs with their panels.
    for (int j = 0; j <= kLastFacedButton; ++j)
        if (ui.ClickBotn.exists(j))
            sys_.reportSkinFailure(
                site, ui.ClickBotn[j].setPicture(sys_.skinFile(buttonFaceName(j))));

    // Minimise and close, on the start page and in the tab strip, at the window's right edge.
    const double w = width();
    for (const WindowButton& b : kWindowButtons)
        ui.ClickBotn[b.command].move(w - b.fromRight * sx, kWindowButtonTop * sy,
            kWindowButtonSize * sx, kWindowButtonSize * sy);
    for (int i : kUnusedButtons)
        ui.ClickBotn[i].setVisible(false);

    // Start page, as the product information chooses: two big buttons with link areas, or
    // four in a row.
    if (plat::trimSpaces(st.ProductInfo[34]) == QStringLiteral("2")) {
        for (int i = cmd::UnitsStart; i <= cmd::WrongBookStart; ++i)
            ui.ClickBotn[i].move(ui.ClickBotn[i].left(), 3000 * sy, 2250 * sx, 2250 * sy);
        ui.ClickBotn[cmd::UnitsStart].setLeft(2400 * sx);
        ui.ClickBotn[cmd::PapersStart].setLeft(6900 * sx);
        ui.ClickBotn[cmd::FavouritesStart].setVisible(false);
        ui.ClickBotn[cmd::WrongBookStart].setVisible(false);
        for (int i = 17; i <= 21; ++i) {
            plat::Label& l = ui.LblInfo[i];
            l.setVisible(true);
            l.move((1440 + 1590 * ((i + 1) % 2)) * sx, (6840 + 600 * ((i - 17) / 2)) * sy,
                1380 * sx, 300 * sy);
            l.setCaption(QString());
        }
        ui.LblInfo[21].move(480 * sx, 6570 * sy, 2820 * sx);
    } else {
        for (int i = cmd::UnitsStart; i <= cmd::WrongBookStart; ++i) {
            place({ i, 750.0 + 2700 * (i - cmd::UnitsStart), 3840, 2250, 2400 });
            ui.ClickBotn[i].setVisible(true);
        }
        for (int i = 17; i <= 21; ++i)
            ui.LblInfo[i].setVisible(false);
    }

    // Small start-page buttons, tabs, panel commands.
    for (const ButtonPlace& p : kFixedButtons)
        place(p);
    for (int i = cmd::StartPageTab; i <= cmd::WrongBookTab; ++i)
        place({ i, 225.0 + 1305 * (i - cmd::StartPageTab), 435, 1230, 1200 });

    // The panels, each filled from the records just written, so a return from an exercise
    // shows its results.
    unitRefresh();
    home::paperPanelPass(sys_);
    home::favouritesPass(sys_);

    // Help panel, at its first topic.
    ui.PicHelpLeft.move(ui.PicUnitLeft.left(), ui.PicUnitLeft.top());
    ui.PicHelpLeft.setPicture(ui.PicUnitLeft.picture());
    for (int i = cmd::FirstHelpTopic; i <= cmd::LastHelpTopic; ++i)
        place({ i, 15, 15.0 + 750 * (i - cmd::FirstHelpTopic), 2700, 750 });
    ui.WebHelpCON.move(2880 * sx, 870 * sy, 9090 * sx, 5880 * sy);
    ui.LlbHelpCAP.setCaption(QString());
    ui.LlbHelpCAP.setAlignment(2);
    ui.LlbHelpCAP.move(6960 * sx, 240 * sy);
    ui.LlbHelpCAP.setFontSize(20 * sx);
    ClickBotn_Click(cmd::FirstHelpTopic);

    // Records found damaged, or set aside, while the panels read them are said once.
    records::tellSetAside(sys_);
}

} // namespace home
