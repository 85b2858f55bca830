// Every box that shows a text of variable length, with the longest it carries, fits the screen's
// work area with its button there and its text shown to the last word. Run on the offscreen
// platform's screen here, and by the entry shell/boxes_at_1024x768 on a 1024 × 768 one.

#include "records/operation.h"
#include "shell/aboutbox.h"
#include "support/skins.h"
#include "support/systemapp.h"
#include "support/testsupport.h"
#include "widgets/msgbox.h"

#include "platform/services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using testsupport::buttonStrip;
using testsupport::skinPicture;

const QString kCrLf = QStringLiteral("\r\n");

// The screen the boxes are tried on: the one the entry names, when it names one.
QRect workArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (const QByteArray named = qgetenv("KSXT_TEST_SCREEN"); !named.isEmpty()) {
        const QSize size = screen ? screen->geometry().size() : QSize();
        EXPECT_EQ(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toUtf8(), named)
            << "the platform was not given the screen the entry names";
    }
    return screen ? screen->availableGeometry() : QRect();
}

using testsupport::shown;

// The update's notice when many files were not taken, as it lists them, one a line.
QString updateNoticeOf(int files)
{
    QString text = QStringLiteral("已更新0/%1文件。请重新打开软件！").arg(files) + kCrLf + kCrLf
        + QStringLiteral("以下文件未能完整下载，未替换，原文件保留，下次更新时重新下载：");
    for (int i = 0; i < files; ++i)
        text += kCrLf
            + QStringLiteral("examdata\\l2%1.mxy（下载超时，已收到0字节）")
                  .arg(i, 4, 10, QLatin1Char('0'));
    return text + kCrLf + kCrLf + QStringLiteral("更新已到时限，未下载完的文件留待下次更新。");
}

// A program with skin pictures of the boxes' design sizes, on the screen tried.
struct Program {
    Program()
        : app()
    {
        app.sys->setScreenRect(workArea());
        auto& st = app.sys->state;
        st.AppTitle = QStringLiteral("全国专业技术人员计算机应用能力考试练习系统——图像处理模块");
        st.ProductInfo[0] = QStringLiteral("全国专业技术人员计算机应用能力考试");
        st.ProductInfo[9] = QStringLiteral("练习系统");
        st.ProductInfo[7] = QStringLiteral("示例软件工作室");
        st.ModuleName = QStringLiteral("图像处理");
        st.ModuleShortName = QStringLiteral("图像处理练习");
        testsupport::writeMessageBoxSkins(app);
        // The about box's background, at its design size.
        QImage about = skinPicture(420, 280, QColor(235, 240, 248));
        QPainter(&about).fillRect(0, 0, 420, 36, QColor(30, 90, 170));
        app.writeSkin(QStringLiteral("l20070"), about);
    }
    testsupport::SystemApp app;
};

// A skinned box as the learner sees it: inside the work area, its button inside it, and the
// text's last word drawn (the box rendered without that word differs).
void expectWhole(plat::Form& box, plat::Label& text, plat::Control& button, const QString& lastWord,
    const QString& picture)
{
    const QRect area = workArea();
    const QRect window = box.pixelGeometry();
    EXPECT_TRUE(area.contains(window)) << shown(window) << " in " << shown(area);
    const QRect pressed = testsupport::HeadlessDriver::pixelRect(button);
    EXPECT_TRUE(QRect(QPoint(), window.size()).contains(pressed)) << shown(pressed);
    EXPECT_TRUE(button.visible());

    const QImage whole = testsupport::HeadlessDriver::render(box);
    whole.save(testsupport::outputDir() + QLatin1Char('/') + picture);
    const QString caption = text.caption();
    ASSERT_TRUE(caption.endsWith(lastWord));
    text.setCaption(caption.chopped(lastWord.size()));
    const QImage cut = testsupport::HeadlessDriver::render(box);
    text.setCaption(caption);
    EXPECT_TRUE(whole != cut) << "the last word \"" << lastWord.toStdString() << "\" is not drawn";
}

// The standard box as the learner sees it: its frame inside the work area, its one button the
// default and inside it too, and the line of the text's last word shown once scrolled to.
void expectWhole(QMessageBox& box, const QString& lastWord)
{
    const QRect area = box.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(box.frameGeometry()))
        << shown(box.frameGeometry()) << " in " << shown(area);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(box.defaultButton(), ok);
    const QRect pressed(ok->mapToGlobal(QPoint()), ok->size());
    EXPECT_TRUE(area.contains(pressed)) << shown(pressed);
    EXPECT_TRUE(box.geometry().contains(pressed)) << shown(pressed);

    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->text().endsWith(lastWord));
    for (auto* scroll : box.findChildren<QScrollArea*>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // Where the label lays out its last line (its text is centred in it vertically).
    const int textHeight = label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                                      : label->sizeHint().height();
    EXPECT_LE(textHeight, label->height());
    const int bottom = (label->height() + textHeight) / 2;
    const QRect lastLine(
        0, bottom - label->fontMetrics().height(), label->width(), label->fontMetrics().height());
    const QRect visible = label->visibleRegion().boundingRect();
    EXPECT_TRUE(visible.contains(lastLine)) << shown(lastLine) << " shows " << shown(visible);
    const QRect onScreen(label->mapToGlobal(lastLine.topLeft()), lastLine.size());
    EXPECT_TRUE(area.contains(onScreen)) << shown(onScreen);
}

// Runs `atBox` inside the standard box's modal loop once it shows, then closes the box.
void atTheBox(std::function<void(QMessageBox&)> atBox, bool& seen, int tries = 200)
{
    QTimer::singleShot(10, [atBox = std::move(atBox), &seen, tries]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            QCoreApplication::processEvents();
            seen = true;
            atBox(*box);
            box->accept();
        } else if (tries > 1) {
            atTheBox(std::move(atBox), seen, tries - 1);
        }
    });
}

struct StandardBox {
    const char* name;
    std::function<QString(core::AppState&)> text;
    QString lastWord;
};

// The update notice was as tall as its list: with 40 files its 确定 was off a 1024 × 768
// screen, and without a window manager only Enter closed it.
TEST(BoxesFitTheScreen, TheStandardBoxWithItsLongestText)
{
    const StandardBox boxes[] = {
        { "the update's notice, 60 files not taken",
            [](core::AppState&) { return updateNoticeOf(60); }, QStringLiteral("下次更新。") },
        { "the update's notice, 200 files not taken",
            [](core::AppState&) { return updateNoticeOf(200); }, QStringLiteral("下次更新。") },
        { "the update refused, records folder lost",
            [](core::AppState& st) {
                return records::notSavedMessage(st, QStringLiteral("题库的更新"),
                    records::Saved { false, records::io::Failure::FolderReplaced });
            },
            QStringLiteral("重新启动。") },
    };
    for (const StandardBox& b : boxes) {
        SCOPED_TRACE(b.name);
        Program program;
        auto services = plat::makeRealServices(testsupport::outputDir() + "/boxesfit-test.ini");
        bool seen = false;
        atTheBox([&](QMessageBox& box) { expectWhole(box, b.lastWord); }, seen);
        services.messageBoxes->show(plat::MessageBoxes::Kind::Information,
            b.text(program.app.sys->state), program.app.sys->state.AppTitle);
        EXPECT_TRUE(seen) << "no box";
    }
}

struct SkinnedBox {
    const char* name;
    QString title;
    std::function<QString(core::AppState&)> prompt;
    int icon;
    QString lastWord;
};

// The skinned box cut a prompt at its design area's bottom: the learner whose records folder was
// lost read "现在的记录文件夹可能属于另一个正在运行的…" and never that a restart is needed.
TEST(BoxesFitTheScreen, TheSkinnedBoxWithItsLongestPrompts)
{
    const QString restart = QStringLiteral("重新启动。");
    const SkinnedBox boxes[] = {
        { "the input-method option refused, records folder lost", QStringLiteral("输入法调用提示"),
            [](core::AppState& st) {
                return kCrLf + kCrLf
                    + QStringLiteral("输入法设置没有保存，仍按原来的设置：不调用输入法。") + kCrLf
                    + records::folderLostText(st);
            },
            widgets::kMsgIconEmpty, restart },
        { "a new random paper refused, records folder lost", QStringLiteral("随机试卷"),
            [](core::AppState& st) {
                return QStringLiteral("\r\n\r\n\r\n随机试卷没有生成：")
                    + records::folderLostText(st);
            },
            widgets::kMsgIconEmpty, restart },
        { "a practice refused, records folder lost", QStringLiteral("开始练习"),
            [](core::AppState& st) {
                return QStringLiteral("\r\n\r\n\r\n本套题目的题目文件没有写入，不能开始练习：")
                    + records::folderLostText(st);
            },
            widgets::kMsgIconEmpty, restart },
        { "records that cannot be read", QStringLiteral("收藏夹练习"),
            [](core::AppState&) {
                return kCrLf + kCrLf
                    + records::unreadableMessage(
                        { QStringLiteral("/home/学员/考试练习系统/ksdata/288881.mxy"),
                            QStringLiteral("/home/学员/考试练习系统/ksdata/288882.mxy") },
                        QStringLiteral("收藏夹中的题目现在不能开始练习"));
            },
            widgets::kMsgIconEmpty, QString() },
        { "the manual upgrade, a long download page", QStringLiteral("升级提示"),
            [](core::AppState& st) {
                st.ProductInfo[13] = QStringLiteral(
                    "http://www.example.com.cn/download/computer-skills/image-processing/"
                    "practice-system/latest/index.html");
                return kCrLf + kCrLf + QStringLiteral("注意：") + kCrLf
                    + QStringLiteral("要升级题库，请在打开的网页") + st.ProductInfo[13]
                    + QStringLiteral("中，找到【") + st.ModuleName
                    + QStringLiteral(
                        "模块】进行下载，下载完成后直接安装就是新版本（无需卸载旧版）。")
                    + kCrLf + kCrLf + QStringLiteral("确定要升级吗？");
            },
            widgets::kMsgIconQuestion, QStringLiteral("升级吗？") },
        // A paragraph taller than the work area at the design width: the box widens as well.
        { "a paragraph of sixty sentences", QStringLiteral("提示"),
            [](core::AppState&) {
                QString paragraph = kCrLf;
                for (int i = 1; i <= 60; ++i)
                    paragraph += QStringLiteral("第%1个文件现在不能读取。").arg(i);
                return paragraph;
            },
            widgets::kMsgIconEmpty, QStringLiteral("不能读取。") },
    };
    int row = 0;
    for (const SkinnedBox& b : boxes) {
        SCOPED_TRACE(b.name);
        Program program;
        core::System& sys = *program.app.sys;
        const QString prompt = b.prompt(sys.state);
        // The unreadable records' message ends as the module's own text does.
        const QString lastWord = b.lastWord.isEmpty() ? prompt.right(3) : b.lastWord;
        bool seen = false;
        program.app.driver->answerModal([&](plat::Form& f) {
            seen = true;
            auto& ui = sys.form<widgets::FrmMTMSGBOX>().ui();
            expectWhole(f, ui.LblPrompt, ui.LblClick[1].control(), lastWord,
                QStringLiteral("boxesfit-skinned-%1.png").arg(row));
            program.app.driver->click(ui.LblClick[1].control());
        });
        EXPECT_TRUE(widgets::ask(sys, b.title, prompt, b.icon));
        EXPECT_TRUE(seen) << "no box";
        ++row;
    }
}

// The about box's work folder was cut after two lines.
TEST(BoxesFitTheScreen, TheAboutBoxWithADeepWorkFolder)
{
    QTemporaryDir root;
    QString folder = root.path();
    for (const char* name : { "学员资料", "计算机应用能力考试", "图像处理模块练习系统",
             "program-files-of-the-practice-system", "version-2015-01-01", "考试练习系统" })
        folder += QLatin1Char('/') + QString::fromUtf8(name);
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::DrivenSystem run { folder };
    run.sys.setScreenRect(workArea());
    QDir(folder).mkpath(QStringLiteral("skin"));
    run.sys.state.SkinPath = folder + QStringLiteral("/skin/");
    QImage back = skinPicture(420, 280, QColor(240, 244, 250));
    QPainter(&back).fillRect(0, 0, 420, 36, QColor(30, 90, 170));
    back.save(run.sys.skinFile(QStringLiteral("l20070")), "BMP");
    buttonStrip(90, 30, QStringLiteral("确定"))
        .save(run.sys.skinFile(QStringLiteral("l20001")), "BMP");
    run.sys.state.ProductInfo[7] = QStringLiteral("示例软件工作室");

    auto& about = run.sys.form<shell::FrmAbout>();
    bool seen = false;
    run.driver.answerModal([&](plat::Form& f) {
        seen = true;
        expectWhole(f, about.ui().Label1[3], about.ui().LblClick[1].control(),
            QStringLiteral("考试练习系统"), QStringLiteral("boxesfit-about.png"));
        run.driver.click(about.ui().LblClick[1].control());
    });
    about.show(true);
    EXPECT_TRUE(seen) << "no box";
}

} // namespace
