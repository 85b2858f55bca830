#include "core/system.h"

#include "core/errorreport.h"
#include "core/serverconfig.h"
#include "platform/paths.h"

namespace core {

System::System(std::unique_ptr<plat::Clock> clock, plat::Services services, QString programDir,
    QString programName)
    : Runtime(std::move(clock), std::move(services), std::move(programDir))
    , programName_(std::move(programName))
{
    const ServerConfig servers = readServerConfig(this->programDir());
    // Every time the program reads comes from the runtime's clock, the records' and the
    // reporter's as well.
    state.localNow = [this] { return this->clock().localNow(); };
    reporter_ = std::make_unique<ErrorReporter>(
        state, this->services().http.get(), servers, state.localNow);
    reporter_->install(state);
    // Failures the window layer meets inside an event reach the same reporter.
    reportHook = [this](const QString& tag, const plat::Error& e) { fail(state, tag, e); };
}

System::~System() = default;

ExerciseWindows& System::exerciseWindows()
{
    // Every start-up installs it (app/wiring); a window without it would silently do nothing.
    if (!exerciseWindows_)
        qFatal("the exercise windows' owner is not installed");
    return *exerciseWindows_;
}

void System::setExerciseWindows(std::unique_ptr<ExerciseWindows> owner)
{
    exerciseWindows_ = std::move(owner);
}

QString System::skinFile(const QString& name) const
{
    return plat::toNativeSeparators(state.SkinPath + name + QStringLiteral(".mxy"));
}

QString System::programFile(const QString& name) const
{
    return plat::toNativeSeparators(programDir() + QStringLiteral("/") + name);
}

bool System::firstTimeThisRun(const QString& what)
{
    if (metThisRun_.contains(what))
        return false;
    metThisRun_.insert(what);
    return true;
}

bool System::firstSkinFailure(const plat::Error& failure)
{
    // The description names the file, so it tells one file's failure from another's.
    return firstTimeThisRun(QStringLiteral("skin\n") + failure.description);
}

void System::appendToRunLog(const QString& text)
{
    appendRunLog(state, text, clock().localNow());
}

void System::logSkinFailure(const plat::Status& load)
{
    // Before the run log exists nothing is written, and nothing is marked as told either.
    if (load.ok() || state.LogPath.isEmpty() || !firstSkinFailure(load.error()))
        return;
    appendToRunLog(QStringLiteral("skin picture not shown: ") + load.error().description);
}

void System::logInterfacePictureFailure(const QString& name, const plat::Status& load)
{
    if (load.ok() || !firstTimeThisRun(QStringLiteral("interface picture\n") + name))
        return;
    appendToRunLog(QStringLiteral("interface picture %1 not shown: %2")
                       .arg(name, load.error().description));
}

bool System::reportSkinFailure(const ErrorSite& site, const plat::Status& load)
{
    if (load.ok())
        return true;
    if (firstSkinFailure(load.error()))
        site.fail(load.error());
    return false;
}

void System::reportOnce(const QString& tag, const plat::Error& error)
{
    if (firstTimeThisRun(tag + QLatin1Char('\n') + error.description))
        fail(state, tag, error);
}

} // namespace core
