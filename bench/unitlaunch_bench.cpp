// The launch of a whole unit with many pictures: the start button's work from the exercise
// request to the practice windows shown, on a copy of the sample module whose unit 1 has 50
// questions of four steps, each step on a picture of its own (200 pictures), with the picture
// cache empty as after the home window. What the launch checks of the unit's bank is what
// grows with its pictures. Beside it, the bank check an update asks: of that unit, and of the
// whole sample bank.

#include "core/exercisewindows.h"
#include "core/system.h"
#include "home/frmfengmian.h"
#include "home/homeflow.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "shell/bankcheck.h"
#include "stepengine/steprecord.h"
#include "support/driven.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

constexpr int kQuestions = 50;
constexpr int kStepsEach = 4;

// The sample program folder linked into a temporary one, its data folder a folder of links
// with unit 1's files and pictures made anew; the records folder is the copy's own.
struct PictureUnitModule {
    QTemporaryDir dir;
    QString data = dir.path() + QStringLiteral("/txcl/");
    QString error;

    PictureUnitModule()
    {
        const QString program = QStringLiteral(KSXT_PROGRAM_DIR);
        const QString from = program + QStringLiteral("/txcl/");
        if (!QFileInfo::exists(from + QStringLiteral("288820.mxy"))) {
            error = QStringLiteral("no sample module in ") + program;
            return;
        }
        for (const QFileInfo& entry :
            QDir(program).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.fileName() != QStringLiteral("txcl")
                && entry.fileName() != QStringLiteral("ksdata"))
                QFile::link(entry.absoluteFilePath(), dir.path() + u'/' + entry.fileName());
        }
        QDir(dir.path()).mkpath(QStringLiteral("txcl"));
        QDir(dir.path()).mkpath(QStringLiteral("ksdata"));
        for (const QString& name : QDir(from).entryList(QDir::Files))
            QFile::link(from + name, data + name);

        // Every step of unit 1 on a picture of its own: a copy of the sample's first background.
        const auto sampleSteps = plat::readLines(from + QStringLiteral("288820.mxy"));
        const QString background = plat::mid(sampleSteps.value().value(0), 12, 6);
        const QString picture
            = QFileInfo(from + background + QStringLiteral(".mxy")).canonicalFilePath();
        QByteArray steps;
        QByteArray questions;
        for (int q = 1; q <= kQuestions; ++q) {
            questions += QByteArray::number(q).rightJustified(4, '0') + ' '
                + QByteArray::number(kStepsEach) + plat::encodeGbk(QStringLiteral("第%1题").arg(q))
                + "\r\n";
            for (int s = 1; s <= kStepsEach; ++s) {
                const QByteArray name
                    = "b" + QByteArray::number((q - 1) * kStepsEach + s).rightJustified(5, '0');
                QFile::copy(picture, data + QString::fromLatin1(name) + QStringLiteral(".mxy"));
                QByteArray r(212, '0');
                r.replace(7, 4, s == kStepsEach ? "9999" : "0001");
                r.replace(11, 6, name);
                steps += r + "\r\n";
            }
        }
        replace(QStringLiteral("288870"), questions);
        replace(QStringLiteral("288820"), steps);
        // The paper file's line 2 gives unit 1 its 50 questions.
        auto paper = plat::readLines(from + QStringLiteral("288891.mxy")).value();
        paper[1] = QString::number(kQuestions) + plat::mid(paper[1], 3);
        replace(QStringLiteral("288891"),
            plat::encodeGbk(paper.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    void replace(const QString& name, const QByteArray& bytes) const
    {
        const QString path = data + name + QStringLiteral(".mxy");
        QFile::remove(path);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
};

void BM_StartUnitOf200Pictures(benchmark::State& state)
{
    PictureUnitModule m;
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toStdString().c_str());
        return;
    }
    testsupport::DrivenSystem run(m.dir.path());
    core::System& sys = run.sys;
    sys.state.SkinPath = m.data;
    QString ids;
    for (int q = 1; q <= kQuestions; ++q)
        ids += QStringLiteral("00%1").arg(q, 2, 10, QLatin1Char('0'));
    for (auto _ : state) {
        state.PauseTiming();
        sys.form<home::FrmFengmian>().show();
        run.driver.processEvents();
        plat::clearPictureCache();
        state.ResumeTiming();

        home::prepareExercise(sys,
            { .studyMode = core::StudyMode::WholeUnit,
                .setNo = 0,
                .ids = ids,
                .shippedSlot = true });
        home::startLianXi(sys);

        state.PauseTiming();
        const bool started = sys.form<home::FrmFengmian>().isLoaded() == false;
        run.driver.processEvents();
        sys.exerciseWindows().closeExercise();
        run.driver.processEvents();
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the unit did not start");
            return;
        }
    }
}
BENCHMARK(BM_StartUnitOf200Pictures)->Unit(benchmark::kMillisecond);

// The check of one bank, its files read afresh each time (a new view) and no picture cached.
void checkEach(benchmark::State& state, const QString& programDir, std::optional<int> unit)
{
    size_t faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plat::clearPictureCache();
        state.ResumeTiming();
        faults = shell::checkBank(shell::BankView(programDir, QStringLiteral("txcl")), unit).size();
    }
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults));
}

void BM_CheckUnitOf200Pictures(benchmark::State& state)
{
    PictureUnitModule m;
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toStdString().c_str());
        return;
    }
    checkEach(state, m.dir.path(), 0);
}
BENCHMARK(BM_CheckUnitOf200Pictures)->Unit(benchmark::kMillisecond);

void BM_CheckWholeSampleBank(benchmark::State& state)
{
    const QString program = QStringLiteral(KSXT_PROGRAM_DIR);
    if (!QFileInfo::exists(program + QStringLiteral("/txcl/288891.mxy"))) {
        state.SkipWithError("no sample module");
        return;
    }
    checkEach(state, program, std::nullopt);
}
BENCHMARK(BM_CheckWholeSampleBank)->Unit(benchmark::kMillisecond);

} // namespace
