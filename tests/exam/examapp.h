#pragma once

// The sample program in a folder of its own (the home window's fixture), with what the
// examination tests add: the start-up scale and candidate, the record files, the fake message
// boxes and the rendering folder.

#include "core/system.h"
#include "exam/frmend.h"
#include "exam/frmlogon.h"
#include "home/homefixture.h"
#include "home/homeflow.h"
#include "platform/services.h"
#include "platform/text.h"
#include "records/recordfiles.h"
#include "shell/moduleinfo.h"
#include "support/fakeservices.h"
#include "support/headless.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace examtest {

using testsupport::sampleProgramDir;

struct ExamApp : testsupport::SampleHome {
    explicit ExamApp(double displayScale = 1.0)
    {
        sys->setDisplayScale(displayScale, displayScale);
    }

    // What start-up sets besides the module information: the scale and the candidate.
    void readModule()
    {
        core::AppState& st = sys->state;
        st.ScaleX = sys->twipsPerPixelX() / 15;
        st.ScaleY = sys->twipsPerPixelY() / 15;
        st.CandidateName = st.ProductInfo[8];
    }

    // On a real display: the screen the X server offers, then the module read as above.
    void readModuleOnTheRealScreen()
    {
        sys->setScreenRect(QGuiApplication::primaryScreen()->geometry());
        readModule();
    }

    records::RecordsDir recordsDir() const { return records::RecordsDir::of(*sys); }
    // The lines of a record file (none when it is missing).
    QStringList recordLines(const QString& name) const
    {
        return plat::readLines(recordFile(name)).valueOr({});
    }
    void writeRecord(const QString& name, const QStringList& lines) const
    {
        QDir().mkpath(dir.path() + QStringLiteral("/ksdata"));
        ASSERT_TRUE(plat::writeLines(recordFile(name), lines).ok());
    }
    QString out(const QString& name) const { return testsupport::outputDir() + u'/' + name; }

    // Fixed paper 1 (random paper 20 for study mode 8) as the paper command leaves it: the
    // login shows its login page.
    void openLogin(int16_t studyMode = 0);
    // The same paper logged in: the panel and the simulated window show question 1, their load
    // timers run.
    void startPaper(int16_t studyMode = 0);
    // Answers the hand-in's two confirmations, when they open, with their hand-in buttons;
    // `atEach` sees each before its answer.
    void confirmHandIn(const std::function<void(const QString& stage)>& atEach = {});
};

// The ids of fixed paper `paper` of the sample module (its line of the paper file).
inline QString samplePaper(int paper)
{
    const auto lines
        = plat::readLines(sampleProgramDir() + QStringLiteral("/txcl/288891.mxy")).valueOr({});
    return paper + 2 < lines.size() ? lines[paper + 2] : QString();
}

inline void ExamApp::openLogin(int16_t studyMode)
{
    auto& st = this->st();
    st.StudyMode = studyMode;
    st.SetNo = studyMode == 0 ? 1 : 11;
    st.RecordNo = studyMode == 0 ? 1 : 20;
    home::InitShiTi(*sys, samplePaper(1), st.StudyMode + st.SetNo);
    st.QuestionCount = 40;
    st.PanelMode = 3;
    st.CurrentQuestion = 1;
    for (int i = 1; i <= 40; ++i) {
        st.DoneBefore(i) = "F";
        st.QuestionState(i) = 0;
    }
    home::startLianXi(*sys);
    driver->advance(100);
}

inline void ExamApp::startPaper(int16_t studyMode)
{
    openLogin(studyMode);
    driver->click(sys->form<exam::FrmLogon>().ui().CmdLog);
    driver->advance(700); // the bar fills; the panel loads
    ASSERT_FALSE(sys->form<exam::FrmLogon>().isLoaded());
}

inline void ExamApp::confirmHandIn(const std::function<void(const QString& stage)>& atEach)
{
    auto& end1 = sys->form<exam::FrmEnd1>();
    auto& end2 = sys->form<exam::FrmEnd2>();
    driver->answerModal([this, atEach, &end1](plat::Form&) {
        if (atEach)
            atEach(QStringLiteral("handin-1"));
        driver->click(end1.ui().Command1.control());
    });
    driver->answerModal([this, atEach, &end2](plat::Form&) {
        if (atEach)
            atEach(QStringLiteral("handin-2"));
        driver->click(end2.ui().Command1.control());
    });
}

} // namespace examtest
