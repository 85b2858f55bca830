// A skin picture that does not load is told once per file for the whole run, whichever window
// meets it and however often: one missing face shared by twenty buttons once gave twenty
// identical entries in one home refresh, and each went to the report server.

#include "core/errorreport.h"
#include "core/system.h"
#include "platform/picture.h"
#include "support/systemapp.h"
#include "support/testsupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string_view>

namespace {

// A run with its log and the reports its error reporter would send.
struct SkinRun {
    testsupport::SystemApp app;
    core::System& sys = *app.sys;
    QStringList reports;

    SkinRun()
    {
        sys.state.LogPath = app.dir.filePath(QStringLiteral("run.log"));
        sys.state.errorSink = [this](QString tag, int, QString description, QString) {
            reports << tag + QStringLiteral(": ") + description;
        };
        QImage face(8, 8, QImage::Format_RGB32);
        face.fill(Qt::gray);
        app.writeSkin(QStringLiteral("l20001"), face);
    }
    plat::Status load(const QString& name)
    {
        return plat::loadPicture(sys.skinFile(name)).status();
    }
    // The run log's entries that name the skin picture `name`.
    int logged(const QString& name) const
    {
        return QString::fromLocal8Bit(testsupport::readFile(sys.state.LogPath))
            .count(QStringLiteral("/skin/") + name);
    }
    int reported(const QString& name) const
    {
        return int(reports.filter(QStringLiteral("/skin/") + name).size());
    }
};

TEST(SkinFailure, EachFailingFileIsToldOncePerRun)
{
    enum How { Log, Report };
    struct Load {
        How how;
        const char* name;
    };
    struct Case {
        const char* name;
        QList<Load> loads;
        // Entries for l20045, l20046 and the picture that loads, l20001: in the log, reported.
        int logged45, logged46, reported45, reported46;
    };
    const Case cases[] = {
        { "the same file twice", { { Log, "l20045" }, { Log, "l20045" } }, 1, 0, 0, 0 },
        { "two files", { { Log, "l20045" }, { Log, "l20046" } }, 1, 1, 0, 0 },
        { "reported twice", { { Report, "l20045" }, { Report, "l20045" } }, 0, 0, 1, 0 },
        { "two files reported", { { Report, "l20045" }, { Report, "l20046" } }, 0, 0, 1, 1 },
        // One file, one entry: a window that logs and one that reports share the rule.
        { "logged, then reported", { { Log, "l20045" }, { Report, "l20045" } }, 1, 0, 0, 0 },
        { "reported, then logged", { { Report, "l20045" }, { Log, "l20045" } }, 0, 0, 1, 0 },
        { "a picture that loads", { { Log, "l20001" }, { Report, "l20001" } }, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinRun run;
        const core::ErrorSite site(run.sys.state, QStringLiteral("fengmaincsh"));
        for (const Load& l : c.loads) {
            const QString name = QLatin1String(l.name);
            if (l.how == Log) {
                run.sys.logSkinFailure(run.load(name));
            } else {
                EXPECT_EQ(run.sys.reportSkinFailure(site, run.load(name)),
                    std::string_view(l.name) == "l20001");
            }
        }
        EXPECT_EQ(run.logged(QStringLiteral("l20045")), c.logged45);
        EXPECT_EQ(run.logged(QStringLiteral("l20046")), c.logged46);
        EXPECT_EQ(run.reported(QStringLiteral("l20045")), c.reported45);
        EXPECT_EQ(run.reported(QStringLiteral("l20046")), c.reported46);
        EXPECT_EQ(run.logged(QStringLiteral("l20001")) + run.reported(QStringLiteral("l20001")), 0);
        for (const QString& r : run.reports)
            EXPECT_TRUE(r.startsWith(QStringLiteral("fengmaincsh: "))) << r.toStdString();
    }
}

} // namespace
