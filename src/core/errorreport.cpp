#include "core/errorreport.h"

#include "platform/services.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace core {

void fail(AppState& state, const QString& tag, const plat::Error& error)
{
    state.ErrSub = tag;
    state.ErrNo = error.number;
    state.ErrDesc = error.description;
    if (state.errorSink)
        state.errorSink(state.ErrSub, state.ErrNo, state.ErrDesc, QString());
}

namespace {
    const QString kRunLogStamp = QStringLiteral("yyyyMMddHHmmss");
    const QString kRunLogSuffix = QStringLiteral(".txt");
}

QString runLogPath(const QString& programDir, const QDateTime& handOverTime)
{
    return programDir + QStringLiteral("/ksdata/") + handOverTime.toString(kRunLogStamp)
        + kRunLogSuffix;
}

bool isRunLogName(const QString& name)
{
    const qsizetype digits = name.size() - kRunLogSuffix.size();
    return digits == kRunLogStamp.size() && name.endsWith(kRunLogSuffix, Qt::CaseInsensitive)
        && std::all_of(
            name.cbegin(), name.cbegin() + digits, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

namespace {
    // An entry to the log at `path`, or, when `mayWrite` says why it may not go there, to the
    // standard error.
    void appendEntry(const QString& path, const QString& text, const QDateTime& when,
        const plat::Status& mayWrite)
    {
        // appendLine ends the entry with CR LF; the empty line and the time stamp go in front so
        // that the whole entry is one write.
        const QString entry = QStringLiteral("\r\n")
            + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("\r\n")
            + plat::trimSpaces(text);
        // Before the start names the run log (a refused lock, the splash's pictures), and when a
        // read-only or full records folder cannot take the entry, neither the entry nor the
        // reason may be lost: both go to the standard error, where a terminal or a session log
        // keeps them.
        const plat::Status written = !mayWrite ? mayWrite
            : path.isEmpty()
            ? plat::Status::failure(plat::err::FileIo, QStringLiteral("no run log yet"))
            : plat::appendLine(path, entry);
        if (written)
            return;
        QString fallback = entry + QStringLiteral("\r\n(") + written.error().description
            + QStringLiteral(")\n");
        fallback.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QByteArray bytes = fallback.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
        std::fflush(stderr);
    }
}

void AppendLog(const QString& path, const QString& text, const QDateTime& when)
{
    appendEntry(path, text, when, {});
}

plat::Status recordsFolderHeld(const AppState& state)
{
    return state.recordsLock ? state.recordsLock() : plat::Status();
}

void appendRunLog(const AppState& state, const QString& text, const QDateTime& when)
{
    appendEntry(state.LogPath, text, when,
        state.LogPath.isEmpty() ? plat::Status() : recordsFolderHeld(state));
}

namespace {
    // A name exactly as runLogPath makes one: isRunLogName's digits and suffix, in the case it
    // writes, and a real date and time. Only such a file is ever removed.
    bool madeAsRunLog(const QString& name)
    {
        if (!isRunLogName(name) || !name.endsWith(kRunLogSuffix))
            return false;
        const auto number
            = [&name](qsizetype at, qsizetype digits) { return name.mid(at, digits).toInt(); };
        return QDate(number(0, 4), number(4, 2), number(6, 2)).isValid()
            && QTime::isValid(number(8, 2), number(10, 2), number(12, 2));
    }
}

void removeOldRunLogs(const QString& currentLog, const ErrorSite& site)
{
    if (const plat::Status held = recordsFolderHeld(site.appState()); !held) {
        site.fail(plat::err::FileIo,
            held.error().description + QStringLiteral("; no old run log is removed"));
        return;
    }
    const QFileInfo current(currentLog);
    QStringList older;
    for (const QFileInfo& entry :
        QDir(current.path()).entryInfoList(QDir::Files | QDir::NoSymLinks))
        if (entry.isFile() && !entry.isSymLink() && madeAsRunLog(entry.fileName())
            && entry.fileName() != current.fileName())
            older.append(entry.filePath());
    // In name order, which is the order of the times they name: the oldest first.
    older.sort();
    for (qsizetype i = 0; i < older.size() - (kRunLogsKept - 1); ++i)
        if (!QFile::remove(older.at(i)))
            site.fail(plat::err::FileIo,
                older.at(i) + QStringLiteral(": an old run log cannot be removed"));
}

ErrorReporter::ErrorReporter(
    const AppState& state, plat::Http* http, ServerConfig servers, Clock clock)
    : state(state)
    , http(http)
    , servers(std::move(servers))
    , clock(std::move(clock))
{
}

void ErrorReporter::ReportError(QString tag, int number, QString description, QString extra)
{
    const QString numberText = QString::number(number);
    appendRunLog(state,
        QStringLiteral("软件运行提示:") + tag + description + QStringLiteral("\r\n系统版本:")
            + state.OsVersion + QStringLiteral(",软件版本:") + state.BankVersion
            + QStringLiteral(",") + numberText + QStringLiteral("\r\n"),
        clock());

    if (!http || servers.reportBaseUrl.isEmpty())
        return;
    QUrl url(servers.reportBaseUrl + QStringLiteral("/up/error/submit.asp"));
    if (!url.isValid())
        return;
    // Every value is percent-encoded (UTF-8), "&", "=", "+" and "%" included, so a description
    // arrives whole and cannot add query keys of its own. An empty value keeps its "=".
    QString query;
    const auto add = [&query](const char* key, const QString& value) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        query += QLatin1String(key) + QLatin1Char('=')
            + QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    add("pronm", state.ModuleName);
    add("pver", state.BankVersion);
    add("osver", state.OsVersion);
    add("errsub", tag);
    add("errno", numberText);
    add("errdescript", description + extra);
    url.setQuery(query, QUrl::StrictMode);
    // Sent without waiting: the failing procedure goes on at once and no timer or handler of
    // the program runs inside it. The reply is never looked at; a failed send is not reported.
    http->send(url, sendLimitMs);
}

void ErrorReporter::install(AppState& target)
{
    target.errorSink = [this](QString tag, int number, QString description, QString extra) {
        ReportError(std::move(tag), number, std::move(description), std::move(extra));
    };
}

} // namespace core
