#include "core/serverconfig.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QSettings>

namespace core {

namespace {

    QString baseUrl(const QSettings& ini, const QString& key)
    {
        QString url = ini.value(key).toString().trimmed();
        while (url.endsWith(QLatin1Char('/')))
            url.chop(1);
        return url;
    }

} // namespace

ServerConfig readServerConfig(const QString& programDir)
{
    const QString path = plat::resolvePath(programDir + QLatin1Char('/') + kServerConfigFileName);
    if (!plat::fileExists(path))
        return {};
    // Read whole at every start: a file that is not a plain file (a pipe would hold the start
    // for ever) or is past what two addresses need configures nothing.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxServerConfigBytes) {
        qWarning("%s: not a plain file of at most %lld bytes; no server is used", qPrintable(path),
            static_cast<long long>(kMaxServerConfigBytes));
        return {};
    }
    const QSettings ini(path, QSettings::IniFormat);
    return { baseUrl(ini, QStringLiteral("server/report")),
        baseUrl(ini, QStringLiteral("server/update")) };
}

} // namespace core
