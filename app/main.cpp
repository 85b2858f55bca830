// The program: the real window driver, real services, and the start-up window.
#include "app/wiring.h"
#include "core/system.h"
#include "platform/clock.h"
#include "platform/heap.h"
#include "platform/services.h"
#include "shell/frmstart.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    plat::returnLargeBlocksWhenFreed();
    QApplication app(argc, argv);
    if (!plat::installStandardTranslation(app))
        qWarning("Qt's Chinese translation is not installed: standard buttons show in English");
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString programName
        = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString settingsDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The registry file below is created in this folder; mkpath creates any missing parents and
    // also succeeds when the folder already exists.
    QDir().mkpath(settingsDir);
    core::System sys(std::make_unique<plat::RealClock>(),
        plat::makeRealServices(settingsDir + QStringLiteral("/registry.ini")), programDir,
        programName);
    app::wire(sys);
    sys.onEnd = [] { QCoreApplication::exit(0); };
    // With onEnd as the exit path, closing the last window between two forms does not end the
    // program; only the System's end does.
    app.setQuitOnLastWindowClosed(false);
    sys.form<shell::FrmStart>().show();
    // The start window may end the System while it shows; QCoreApplication::exit does nothing
    // before exec runs, so the program returns here instead.
    if (sys.ended())
        return 0;
    return app.exec();
}
