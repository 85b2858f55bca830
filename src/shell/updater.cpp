#include "shell/updater.h"

#include "core/errorreport.h"
#include "menus/menufile.h"
#include "platform/controls.h"
#include "platform/paths.h"
#include "platform/picture.h"
#include "platform/services.h"
#include "platform/status.h"
#include "platform/text.h"
#include "records/bankchange.h"
#include "records/homefiles.h"
#include "records/operation.h"
#include "records/recordfiles.h"
#include "records/recordio.h"
#include "shell/bankcheck.h"
#include "shell/htmlfetch.h"
#include "shell/moduleinfo.h"
#include "stepengine/answers.h"
#include "stepengine/steprecord.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTime>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace shell {

namespace {

    const QString kTag = QStringLiteral("tkup");
    const QString kLoadTag
        = QStringLiteral("upload"); // the window's load, which fetches the advert
    // What each damage is called, in the run log and for the learner ("%1" the line).
    struct DamageText {
        ListDamage damage;
        const char* log;
        const char16_t* learner;
    };
    constexpr DamageText kDamageTexts[] = {
        { ListDamage::NotText, "bytes that are not text", u"第%1行含有不是文字的字节" },
        { ListDamage::TooManyLines, "more lines than a list may have", u"共%1行，行数过多" },
        { ListDamage::NotAVersion, "no version stamp", u"第%1行不是版本号" },
        { ListDamage::FileName, "a name that leaves its folder", u"第%1行的文件名不合规" },
        { ListDamage::OwnedName, "a file the program keeps for itself",
            u"第%1行的文件是本程序自用的文件，不能由更新写入" },
    };

    const DamageText& textOf(ListDamage damage)
    {
        for (const DamageText& t : kDamageTexts)
            if (t.damage == damage)
                return t;
        Q_UNREACHABLE();
    }

    UpdateListReading damaged(ListDamage damage, qsizetype line)
    {
        return { {}, UpdateListFault { damage, int(line) } };
    }

} // namespace

QString serverBankVersion(const QString& reply)
{
    const QStringList lines = plat::splitLines(reply);
    const QString first = lines.isEmpty() ? QString() : plat::trimSpaces(lines.first());
    // Compared as text, unpadded: a year alone is a prefix of every stamp of that year and so
    // never newer than one of them.
    if (!first.startsWith(QStringLiteral("20")))
        return {};
    return first.left(12);
}

bool isNewerVersion(const QString& server, const QString& installed)
{
    return QString::compare(server, installed, Qt::CaseSensitive) > 0;
}

UpdateCheck judgeUpdateReply(const QString& reply, const QString& installed)
{
    const QString server = serverBankVersion(reply);
    if (server.isEmpty())
        return UpdateCheck::Failed;
    return isNewerVersion(server, installed) ? UpdateCheck::Newer : UpdateCheck::UpToDate;
}

QString UpdateListEntry::localName() const
{
    return name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".mxy");
}

QString UpdateListEntry::serverName() const
{
    const QString stem = name.contains(QLatin1Char('.')) ? name.left(name.size() - 4) : name;
    return stem + QStringLiteral(".rar");
}

bool isListedFileName(const QString& name)
{
    // The journal of the change that writes the file holds its name to the same rule.
    return !name.isEmpty()
        && records::isUpdateFileName(UpdateListEntry { {}, {}, name }.localName());
}

bool isUpdateStamp(const QString& stamp)
{
    if (stamp.size() != 12
        || !std::all_of(stamp.begin(), stamp.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    // Date and time apart: a local time that a clock change skips is still a stamp.
    return QDate::fromString(stamp.left(8), QStringLiteral("yyyyMMdd")).isValid()
        && QTime::fromString(stamp.mid(8), QStringLiteral("HHmm")).isValid();
}

UpdateListReading readUpdateList(const QStringList& lines, const QString& dataFolder,
    const std::function<bool(const QString& relativePath)>& isOwned)
{
    if (lines.size() > kMaxUpdateListLines)
        return damaged(ListDamage::TooManyLines, lines.size());
    if (lines.isEmpty())
        return damaged(ListDamage::NotAVersion, 1);
    UpdateListReading reading;
    QString folder; // the program folder until a line names another
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (!plat::isTextLine(lines.at(n)))
            return damaged(ListDamage::NotText, n + 1);
        const QString line = plat::trimSpaces(lines.at(n));
        if (n == 0) {
            // The version the check compared; what follows it is not read.
            if (!isUpdateStamp(serverBankVersion(line)))
                return damaged(ListDamage::NotAVersion, 1);
            continue;
        }
        if (line.startsWith(QStringLiteral("20")) || line.size() <= 18)
            continue;
        if (const std::optional<QString> named
            = records::updateFolderOfCode(line.front(), dataFolder))
            folder = *named;
        UpdateListEntry entry { folder, line.mid(1, 12), line.mid(13) };
        if (!isListedFileName(entry.name))
            return damaged(ListDamage::FileName, n + 1);
        if (isOwned && isOwned(entry.folderPart + entry.localName()))
            return damaged(ListDamage::OwnedName, n + 1);
        reading.entries.push_back(std::move(entry));
    }
    return reading;
}

QString damagedListText(const UpdateListFault& fault)
{
    return QStringLiteral("更新列表已损坏（%1），未下载任何文件，题库保持原样。请稍后再试。")
        .arg(QString::fromUtf16(textOf(fault.damage).learner).arg(fault.line));
}

namespace {
    // A group of files not taken, in up to two parts: those whose old copy stays, and those that
    // had none. `heading` has "%1" for which; `item` makes a file's line.
    QString notTakenSection(const QList<NotTaken>& files, const QString& heading,
        const std::function<QString(const NotTaken&)>& item)
    {
        QString text;
        for (const bool kept : { true, false }) {
            QStringList lines;
            for (const NotTaken& f : files)
                if (f.hadCopy == kept)
                    lines << item(f);
            if (!lines.isEmpty())
                text += QStringLiteral("\r\n\r\n")
                    + heading.arg(
                        kept ? QStringLiteral("未替换，原文件保留") : QStringLiteral("未安装"))
                    + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n"));
        }
        return text;
    }

    QString withWhy(const NotTaken& f)
    {
        return f.why.isEmpty() ? f.file
                               : f.file + QStringLiteral("（") + f.why + QStringLiteral("）");
    }
} // namespace

QString updateResultText(const UpdateOutcome& outcome)
{
    QString text = QStringLiteral("已更新%1/%2文件。请重新打开软件！")
                       .arg(outcome.successful)
                       .arg(outcome.attempted);
    if (outcome.stagingUnusable)
        text += QStringLiteral("\r\n\r\n") + records::stagingUnusableText();
    if (outcome.earlierPending)
        text += QStringLiteral("\r\n\r\n上次更新的文件还没有全部写入，这次没有下载任何文件。"
                               "请重新打开软件后再试。");
    text += notTakenSection(outcome.notFetched,
        QStringLiteral("以下文件未能完整下载，%1，下次更新时重新下载："), withWhy);
    text += notTakenSection(outcome.refused,
        QStringLiteral("以下文件收到后没有通过检查，%1，下次更新时重新下载："), withWhy);
    text += notTakenSection(outcome.heldBack,
        QStringLiteral("以下文件要与本次没有更新的文件一起使用，也没有更新，%1，下次更新时"
                       "重新下载："),
        [](const NotTaken& f) {
            return f.file + QStringLiteral("（要与") + f.why + QStringLiteral("一起更新）");
        });
    if (!outcome.blocked.isEmpty())
        text
            += QStringLiteral("\r\n\r\n以下文件的名称已被文件夹、链接或其他不是普通文件的项目占用，"
                              "未下载，原样保留：\r\n")
            + outcome.blocked.join(QStringLiteral("\r\n"));
    if (outcome.outOfTime && outcome.untried.isEmpty())
        text += QStringLiteral("\r\n\r\n更新已到时限，未下载完的文件留待下次更新。");
    text += notTakenSection(outcome.untried,
        QStringLiteral("更新已到时限，以下文件没有下载，%1，留待下次更新："), withWhy);
    if (!outcome.repeated.isEmpty())
        text += QStringLiteral("\r\n\r\n以下文件在更新列表中重复列出，只下载了一次：\r\n")
            + outcome.repeated.join(QStringLiteral("\r\n"));
    if (!outcome.repeatedCurrent.isEmpty())
        text += QStringLiteral("\r\n\r\n以下文件在更新列表中重复列出，本机的文件不比其中任何一行"
                               "旧，无需下载：\r\n")
            + outcome.repeatedCurrent.join(QStringLiteral("\r\n"));
    if (outcome.folderLost)
        text += QStringLiteral("\r\n\r\n本程序运行期间，记录文件夹（ksdata）被删除或替换了，"
                               "更新已停止，以下文件没有写入：\r\n")
            + outcome.notWritten.join(QStringLiteral("\r\n"));
    if (outcome.completedAtNextStart)
        text += QStringLiteral("\r\n\r\n更新的文件还没有全部写入，下次打开软件时会自动写完。");
    return text;
}

QString notFetchedText(const plat::HttpOutcome& outcome)
{
    using Ending = plat::HttpOutcome::Ending;
    using Fault = plat::HttpOutcome::Fault;
    switch (outcome.ending) {
    case Ending::NoReply:
    case Ending::TimedOut:
        if (!outcome.connected)
            return QStringLiteral("未能连接服务器");
        return outcome.ending == Ending::NoReply
            ? QStringLiteral("服务器未答复")
            : QStringLiteral("下载超时，已收到%1字节").arg(outcome.received);
    case Ending::Redirect:
        return outcome.location.isEmpty()
            ? QStringLiteral("服务器转向未指明的地址，未跟随")
            : QStringLiteral("服务器转向%1，未跟随").arg(outcome.location);
    case Ending::Status:
        return outcome.status == 304
            ? QStringLiteral("服务器答复未修改（304），未发送文件")
            : QStringLiteral("服务器答复%1，未发送整个文件").arg(outcome.status);
    case Ending::NotHttp:
        return QStringLiteral("服务器的答复不是HTTP答复");
    case Ending::NotStored:
        return QStringLiteral("文件无法写入");
    case Ending::NotAccepted:
        return QStringLiteral("收到的内容不是该类文件");
    case Ending::BadReply:
        switch (outcome.fault) {
        case Fault::Unreadable:
            return QStringLiteral("服务器的答复格式有误，无法读取");
        case Fault::Coded:
            return QStringLiteral("服务器发来的内容是压缩过的，不能直接使用");
        case Fault::NoStatedEnd:
            return QStringLiteral("服务器未说明文件的长度，无法确认文件完整");
        case Fault::Cut:
            return QStringLiteral("文件没有下载完整，只收到%1字节").arg(outcome.received);
        case Fault::TooLarge:
            return QStringLiteral("文件超过了允许的大小");
        case Fault::Empty:
            return QStringLiteral("服务器发来的文件是空的");
        case Fault::None:
            break;
        }
        return QStringLiteral("收到的内容不完整、过大或不是该类文件");
    case Ending::Whole:
        break;
    }
    return QStringLiteral("未能连接服务器或服务器未答复");
}

QString updatingText(const QDateTime& latestEnd)
{
    return QStringLiteral("正在更新，最迟%1结束。")
        .arg(latestEnd.toString(QStringLiteral("HH:mm:ss")));
}

bool isProgramFile(const QString& localName, const QString& programName)
{
    QString own = programName + QStringLiteral(".exe");
    own.replace(QStringLiteral(".exe.exe"), QStringLiteral(".exe"), Qt::CaseInsensitive);
    return localName.compare(own, Qt::CaseInsensitive) == 0;
}

bool needsDownload(const QString& localStamp, const QString& serverStamp)
{
    return QString::compare(localStamp, serverStamp, Qt::CaseSensitive) < 0;
}

QString localFileStamp(const QString& path)
{
    const QFileInfo info(plat::resolvePath(path));
    if (!info.isFile())
        return kMissingFileStamp;
    return info.lastModified().toLocalTime().toString(QStringLiteral("yyyyMMddHHmm"));
}

QString dataFolderName(const QString& skinPath, const QString& programDir)
{
    return records::dataFolderNameOf(skinPath, programDir);
}

namespace {
    // What a downloaded file is, by its folder and name, for the check it must pass before it
    // replaces its local copy: each is read by the reader the program reads it with.
    enum class FileKind {
        StepFile, // the steps of a unit or a set: step records
        QuestionList, // a unit's or a set's questions, as the launch reads them
        AnswerFile, // the answer texts, as the exercises read them
        ModuleNumber, // the module-number file: this module's number
        Text, // the data folder's other small files (the paper file, the vendor's entries)
        HelpPage, // a help page, as the help panel shows it
        Picture, // a step, skin or interface picture, a cursor: it decodes
        LearnerRecord, // readable as the record it replaces
        Advert, // the home screen's advert, as the home window reads it
        MenuFile, // sMenu.sys, as the context menus read it
        ModuleValues, // ver.txt: the module's own values
        Other, // no reader of the program's own: the whole reply is all that is checked
    };
    struct Kind {
        FileKind kind = FileKind::Other;
    };

    bool sameName(const QString& a, const QString& b)
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }

    // Pictures are read by their content; these names say what they are whatever the folder.
    bool hasPictureSuffix(const QString& name)
    {
        const QString suffix = QFileInfo(name).suffix();
        for (const char* picture : { "bmp", "gif", "jpg", "jpeg", "png", "ico", "cur" })
            if (sameName(suffix, QLatin1String(picture)))
                return true;
        return false;
    }

    // A file of the module data folder, named `stem` & ".mxy".
    Kind kindInDataFolder(const QString& stem, const records::DataDir& data)
    {
        const auto stemOf = [](const QString& path) { return QFileInfo(path).completeBaseName(); };
        if (sameName(stem, stepengine::kAnswerFileName))
            return { FileKind::AnswerFile };
        if (sameName(stem, stemOf(records::ModuleNumberFile(data))))
            return { FileKind::ModuleNumber };
        for (const QString& small : { records::PaperFile(data), records::FirstRunMarkerFile(data),
                 records::ProductInfoFile(data) })
            if (sameName(stem, stemOf(small)))
                return { FileKind::Text };
        for (int n = 0; n < records::kHelpPages; ++n)
            if (sameName(stem, stemOf(records::HelpPageFile(data, n))))
                return { FileKind::HelpPage };
        // A unit's files are checked with the rest of the bank once every file has come; any
        // slot's file is first read as its kind.
        for (int n = 0; n < 50; ++n) {
            if (sameName(stem, stepengine::stepFileName(n, 0)))
                return { FileKind::StepFile };
            if (sameName(stem, stepengine::questionFileName(n, 0)))
                return { FileKind::QuestionList };
        }
        return { FileKind::Picture }; // every other file there is a picture of a step or the skin
    }

    plat::Status refuse(const QString& why)
    {
        return plat::Status::failure(plat::err::TypeMismatch, why);
    }

    QStringList linesOf(const QByteArray& body) { return plat::splitLines(plat::decodeGbk(body)); }

    // A check that takes what the program's own reader `usable` takes, and refuses the rest
    // saying `why`.
    template <typename Usable>
    std::function<plat::Status(const QByteArray&)> acceptWhen(Usable usable, const QString& why)
    {
        return [usable = std::move(usable), why](
                   const QByteArray& body) { return usable(body) ? plat::Status() : refuse(why); };
    }

    plat::Status textLines(const QByteArray& body)
    {
        if (plat::isAllTextLines(linesOf(body)))
            return {};
        return refuse(QStringLiteral("not text in the code page"));
    }

    // What the kind checks compare with: the installed module.
    struct Installed {
        int16_t moduleNo = 0;
        ModuleValues values {};
    };

    // What a file of `kind` at `localPath` must be to be staged: within its kind's size and
    // readable as its kind by itself. What it needs of the other files is the bank check's.
    plat::DownloadCheck checkOf(
        const Kind& kind, const QString& localPath, const Installed& installed)
    {
        plat::DownloadCheck check { records::maxBytesOf(localPath), {} };
        switch (kind.kind) {
        case FileKind::StepFile:
            check.accept = acceptWhen(
                [](const QByteArray& body) { return stepengine::isStepFile(linesOf(body)); },
                QStringLiteral("not a whole step file"));
            break;
        case FileKind::QuestionList:
            check.accept = acceptWhen(
                [](const QByteArray& body) {
                    return plat::isAllTextLines(linesOf(body)) && plat::endsAtLineEnd(body);
                },
                QStringLiteral("not whole lines of text"));
            break;
        case FileKind::AnswerFile:
            check.accept = acceptWhen(
                &stepengine::isAnswerFile, QStringLiteral("not whole lines of answer text"));
            break;
        case FileKind::ModuleNumber:
            check.accept = [moduleNo = installed.moduleNo](const QByteArray& body) {
                const QStringList lines = linesOf(body);
                if (plat::isAllTextLines(lines) && records::isModuleNumberOf(lines, moduleNo))
                    return plat::Status();
                return refuse(QStringLiteral("not the number of module %1").arg(moduleNo));
            };
            break;
        case FileKind::Text:
            check.accept = textLines;
            break;
        case FileKind::HelpPage:
            check.accept
                = acceptWhen(&plat::HtmlView::isWholePage, QStringLiteral("not a whole page"));
            break;
        case FileKind::Picture:
            check.accept = [](const QByteArray& body) {
                const plat::Result<plat::Picture> picture = plat::decodePicture(body);
                if (picture.ok())
                    return plat::Status();
                return refuse(
                    QStringLiteral("not a picture that decodes: ") + picture.error().description);
            };
            break;
        case FileKind::LearnerRecord:
            check.accept = acceptWhen(
                [localPath](
                    const QByteArray& body) { return !records::io::isDamaged(localPath, body); },
                QStringLiteral("not readable as the learner record it would replace"));
            break;
        case FileKind::Advert:
            check.accept = acceptWhen(
                [](const QByteArray& body) { return records::isAdvert(linesOf(body)); },
                QStringLiteral("not an advert"));
            break;
        case FileKind::MenuFile:
            check.accept = acceptWhen(
                &menus::isMenuFile, QStringLiteral("not whole CR LF lines of menu text"));
            break;
        case FileKind::ModuleValues:
            check.accept = [own = installed.values](const QByteArray& body) {
                const QStringList lines = linesOf(body);
                const std::optional<VerContents> ver
                    = plat::isAllTextLines(lines) ? verContentsOf(lines) : std::nullopt;
                if (!ver || ver->values.number != own.number || ver->values.name != own.name
                    || !sameName(ver->values.dataFolder, own.dataFolder)
                    || ver->values.shortName.isEmpty())
                    return refuse(QStringLiteral("not the values of module %1 (%2, folder %3)")
                                      .arg(own.number.value_or(0))
                                      .arg(own.name, own.dataFolder));
                return plat::Status();
            };
            break;
        case FileKind::Other:
            break;
        }
        return check;
    }

    // The kind of a listed file at `localPath`, in the records folder `recordsDir` or the module
    // data folder `data` ("tx/" under the program folder: `dataFolderPart`) or elsewhere.
    Kind kindOf(const UpdateListEntry& entry, const QString& localPath,
        const records::RecordsDir& recordsDir, const QString& dataFolderPart,
        const records::DataDir& data)
    {
        const QString name = entry.localName();
        if (entry.folderPart == records::kRecordsFolderPart) {
            if (sameName(localPath, records::AdvertFile(recordsDir)))
                return { FileKind::Advert };
            return { records::io::isLearnerRecord(localPath) ? FileKind::LearnerRecord
                                                             : FileKind::Other };
        }
        if (entry.folderPart.isEmpty() && sameName(name, menus::kMenuFileName))
            return { FileKind::MenuFile };
        if (entry.folderPart.isEmpty() && sameName(name, kVerFileName))
            return { FileKind::ModuleValues };
        if (hasPictureSuffix(name))
            return { FileKind::Picture };
        if (!name.endsWith(QStringLiteral(".mxy"), Qt::CaseInsensitive))
            return { FileKind::Other };
        if (entry.folderPart == dataFolderPart)
            return kindInDataFolder(QFileInfo(name).completeBaseName(), data);
        return { entry.folderPart == records::kExamDataFolderPart ? FileKind::Picture
                                                                  : FileKind::Other };
    }
}

namespace {
    // Why a file that came whole and was refused by its own kind's check is not taken.
    const QString kNotOfItsKind = QStringLiteral("内容不完整或不是该类文件");
    // Why a file is not taken when the check names no more than that it fails the bank.
    const QString kUnfit = QStringLiteral("与题库中的其他文件不相符");
} // namespace

BankUpdater::BankUpdater(core::AppState& state, plat::Http& http, QString programDir,
    QString programName, QString baseUrl, UpdateLimits limits)
    : state(state)
    , http(http)
    , programDir(std::move(programDir))
    , programName(std::move(programName))
    , baseUrl(std::move(baseUrl))
    , limits(limits)
{
}

QString BankUpdater::programPath(const QString& relative) const
{
    return plat::toNativeSeparators(programDir + QLatin1Char('/') + relative);
}

QString BankUpdater::fileBase() const
{
    return baseUrl + QStringLiteral("/up/plmrx/") + state.ModuleName + QLatin1Char('/');
}

QString BankUpdater::listUrl() const
{
    return fileBase() + dataFolderName(state.SkinPath, programDir) + QStringLiteral("/288895.txt");
}

QString BankUpdater::advertUrl() const
{
    return baseUrl + QStringLiteral("/up/ad/") + state.ProductInfo[12]
        + QStringLiteral("/170100.rar");
}

QString BankUpdater::listCopyPath() const
{
    return records::UpdateListCopyFile(records::RecordsDir::in(programDir));
}

QString BankUpdater::bankVersionPath() const
{
    return records::BankVersionFile(records::DataDir { state.SkinPath });
}

QString BankUpdater::runFilePath() const { return programPath(QStringLiteral("uprun.dll")); }

QString BankUpdater::advertPath() const
{
    return records::AdvertFile(records::RecordsDir::in(programDir));
}

BankUpdater::Fetched BankUpdater::download(const QString& url, const QString& path, int timeoutMs,
    const core::ErrorSite& site, const plat::DownloadCheck& check, plat::Error* refusal,
    QString* notFetched, const QString& named) const
{
    using Ending = plat::HttpOutcome::Ending;
    const QString& file = named.isEmpty() ? path : named;
    // What has the name without being a plain file is kept aside whole, never written through.
    if (!records::io::freeName(path, site)) {
        if (!core::recordsFolderHeld(state))
            return Fetched::FolderLost;
        if (notFetched)
            *notFetched = notFetchedText({ Ending::NotStored });
        return Fetched::Failed;
    }
    // The lock is asked again just before the file replaces its copy: a folder lost while the
    // reply came may be another copy's now.
    plat::DownloadCheck held = check;
    held.accept = [this, accept = check.accept](const QByteArray& body) {
        if (const plat::Status lock = core::recordsFolderHeld(state); !lock)
            return lock;
        return accept ? accept(body) : plat::Status();
    };
    // A copy whose records folder is lost writes nothing more, there or in the folder moved
    // away: the transfer ends at its next part, and what it wrote goes.
    held.stillWanted = [this] { return core::recordsFolderHeld(state).ok(); };
    plat::HttpOutcome ended;
    const plat::Status got = http.download(QUrl(url), path, timeoutMs, held, &ended);
    if (got.ok())
        return Fetched::Arrived;
    if (!core::recordsFolderHeld(state)) {
        site.fail(got.error().number,
            file + QStringLiteral(": not written, the records folder was lost: ")
                + got.error().description);
        return Fetched::FolderLost;
    }
    // A whole reply that its check did not take is a refusal; every other end is said with its
    // reason: no reply, a time limit, a status, a redirect, not HTTP, a reply refused as it
    // came, not written.
    if (ended.ending != Ending::NotAccepted) {
        site.fail(got.error().number,
            file + QStringLiteral(": not fetched, nothing replaced: ") + got.error().description);
        if (notFetched)
            *notFetched = notFetchedText(ended);
        return Fetched::Failed;
    }
    const plat::Error refused { got.error().number,
        file + QStringLiteral(": the download was refused, nothing replaced: ")
            + got.error().description };
    if (refusal)
        *refusal = refused;
    else
        site.fail(refused);
    return Fetched::Refused;
}

void BankUpdater::fetchAdvert()
{
    if (baseUrl.isEmpty())
        return;
    download(advertUrl(), advertPath(), limits.advertMs, core::ErrorSite(state, kLoadTag),
        checkOf({ FileKind::Advert }, advertPath(), {}));
}

UpdateCheck BankUpdater::check()
{
    if (baseUrl.isEmpty())
        return UpdateCheck::Failed;
    const QString reply = getHtmlStr(state, http, listUrl(), limits.listMs);
    return judgeUpdateReply(reply, state.BankVersion);
}

BankUpdater::ListFetch BankUpdater::fetchListCopy()
{
    // An old copy must not stand in for the list just checked: it would name the wrong files
    // and become the bank version. The list is held and read before its copy is written, so
    // a damaged one writes nothing.
    list.reset();
    const core::ErrorSite site(state, kTag);
    std::optional<FetchedList> arrived;
    std::optional<UpdateListFault> fault;
    const QString dataFolder = dataFolderName(state.SkinPath, programDir);
    const plat::DownloadCheck whole { records::maxBytesOf(listCopyPath()),
        [&](const QByteArray& body) {
            UpdateListReading reading = readUpdateList(
                plat::splitLines(plat::decodeGbk(body)), dataFolder, [this](const QString& file) {
                    // The rule the change's journal is held to.
                    const records::UpdateTarget target = records::updateTargetOf(
                        file, records::UpdateFolders::of(programDir, state.SkinPath));
                    return target != records::UpdateTarget::Bank
                        && target != records::UpdateTarget::Records;
                });
            if ((fault = reading.fault))
                return plat::Status::failure(
                    plat::err::TypeMismatch, QStringLiteral("the update list is damaged"));
            arrived = FetchedList { body, std::move(reading.entries) };
            return plat::Status();
        } };
    plat::Error refusal;
    const Fetched fetched
        = download(listUrl(), listCopyPath(), limits.downloadMs, site, whole, &refusal);
    if (fault) {
        site.fail(plat::err::TypeMismatch,
            QStringLiteral("The update list is damaged (line %1: %2); nothing was fetched")
                .arg(fault->line)
                .arg(QLatin1String(textOf(fault->damage).log)));
        return { false, fault };
    }
    if (fetched == Fetched::Refused)
        site.fail(refusal);
    // A list that holds but was not written (its copy could not be replaced) is not believed.
    if (fetched != Fetched::Arrived)
        return {};
    list = std::move(arrived);
    return { true, std::nullopt };
}

// One listed file the update fetches.
struct BankUpdater::Planned {
    const UpdateListEntry* entry = nullptr;
    QString file {}; // the file it replaces, under the program folder, "/" separated
    QString shown {}; // as the learner is told it: "folder\\name"
    QString localPath {}; // the file it replaces, as the program finds it
    bool hadCopy = false;
    bool programFile = false;
    plat::DownloadCheck check {}; // what it must be by itself
    QString staged {}; // its name in the staging folder, once it came whole and of its kind
    bool taken = false;
    QString repeated {}; // listed again: the other line's name, as the learner is told it
};

std::vector<BankUpdater::Planned> BankUpdater::plan(
    UpdateOutcome& outcome, const core::ErrorSite& site) const
{
    const records::DataDir data { state.SkinPath };
    const QString dataFolder = dataFolderName(state.SkinPath, programDir);
    const records::RecordsDir recordsDir = records::RecordsDir::in(programDir);
    const Installed installed { state.ModuleNo,
        { state.ModuleNo, state.ModuleName, state.ModuleShortName, dataFolder } };
    // The whole list is read first: a name listed again, in any case and with or without
    // ".mxy", is one file, and its newest stamp decides whether it is fetched (the first line
    // with that stamp names it for the server).
    struct Named {
        const UpdateListEntry* entry = nullptr;
        int lines = 0;
        const UpdateListEntry* other = nullptr; // the latest line not taken: it names the repeat
    };
    std::vector<Named> names;
    QHash<QString, size_t> at;
    for (const UpdateListEntry& entry : list->entries) {
        const QString key = BankView::key(entry.folderPart + entry.localName());
        if (const auto it = at.constFind(key); it != at.constEnd()) {
            Named& n = names[*it];
            ++n.lines;
            n.other = &entry;
            if (needsDownload(n.entry->stamp, entry.stamp))
                std::swap(n.entry, n.other);
            continue;
        }
        at.insert(key, names.size());
        names.push_back({ &entry, 1 });
    }
    std::vector<Planned> planned;
    for (const Named& named : names) {
        const UpdateListEntry& entry = *named.entry;
        const QString localName = entry.localName();
        Planned p { &entry, entry.folderPart + localName };
        p.shown = QString(p.file).replace(u'/', u'\\');
        if (named.other)
            p.repeated
                = QString(named.other->folderPart + named.other->localName()).replace(u'/', u'\\');
        const QString path = plat::resolvePath(programPath(p.file));
        if (!needsDownload(localFileStamp(path), entry.stamp)) {
            if (!p.repeated.isEmpty()) {
                outcome.repeatedCurrent << p.repeated;
                site.fail(plat::err::FileIo,
                    p.repeated
                        + QStringLiteral(": listed %1 times, none newer than the copy; not fetched")
                              .arg(named.lines));
            }
            continue;
        }
        // The running program is never overwritten: its new file waits beside it for the
        // outside updater.
        p.programFile = isProgramFile(localName, programName);
        if (p.programFile)
            p.file += QStringLiteral("_bak");
        p.localPath = plat::resolvePath(programPath(p.file));
        // A folder, a link or a pipe with a listed name is not the program's file: it stays as
        // it is, and so does the bank version.
        if (const plat::Status plain = plat::plainFileOrNothingAt(p.localPath); !plain) {
            site.fail(plain.error().number,
                plain.error().description + QStringLiteral("; not fetched, left as it is"));
            outcome.blocked << p.shown;
            continue;
        }
        p.hadCopy = QFileInfo(p.localPath).isFile();
        p.check = checkOf(kindOf(entry, path, recordsDir, dataFolder + QLatin1Char('/'), data),
            p.localPath, installed);
        planned.push_back(std::move(p));
    }
    return planned;
}

void BankUpdater::fetch(std::vector<Planned>& planned, const QString& staging,
    const plat::Clock& clock, qint64 endMs, UpdateOutcome& outcome,
    const core::ErrorSite& site) const
{
    for (size_t n = 0; n < planned.size(); ++n) {
        Planned& p = planned[n];
        // Nothing more can be written once the records folder is lost.
        if (outcome.folderLost) {
            outcome.notWritten << p.shown;
            continue;
        }
        const qint64 left = endMs - clock.nowMs();
        if (left <= 0) {
            outcome.outOfTime = true;
            outcome.untried.append({ p.shown, {}, p.hadCopy });
            site.fail(plat::err::FileIo,
                p.localPath + QStringLiteral(": not fetched, the update's time limit passed"));
            continue;
        }
        const QString name = records::stagedName(int(n) + 1);
        const QString url = fileBase() + p.entry->folderPart + p.entry->serverName();
        ++outcome.attempted;
        plat::Error refusal;
        QString why;
        switch (download(url, staging + QLatin1Char('/') + name,
            int(std::min<qint64>(std::numeric_limits<int>::max(), left)), site, p.check, &refusal,
            &why, p.localPath)) {
        case Fetched::Arrived:
            p.staged = name;
            break;
        case Fetched::Refused:
            site.fail(refusal);
            outcome.refused.append({ p.shown, kNotOfItsKind, p.hadCopy });
            break;
        case Fetched::Failed:
            outcome.outOfTime = outcome.outOfTime || clock.nowMs() >= endMs;
            outcome.notFetched.append({ p.shown, why, p.hadCopy });
            break;
        case Fetched::FolderLost:
            outcome.folderLost = true;
            outcome.notWritten << p.shown;
            break;
        }
    }
}

void BankUpdater::judge(
    std::vector<Planned>& planned, UpdateOutcome& outcome, const core::ErrorSite& site) const
{
    if (std::all_of(
            planned.begin(), planned.end(), [](const Planned& p) { return p.staged.isEmpty(); }))
        return; // nothing came: the bank stays as it is
    const QString staging = records::BankStagingFolder(records::RecordsDir::in(programDir));
    BankView view(programDir, dataFolderName(state.SkinPath, programDir));
    // The faults the bank has without the update are not the update's: they stay whatever it
    // does. One view serves every check, so each file is read once.
    const std::vector<BankFault> before = checkBank(view);
    const auto layOver
        = [&](const Planned* p) { view.layOver(p->file, staging + QLatin1Char('/') + p->staged); };
    QHash<QString, Planned*> byKey; // every file the update meant to fetch
    for (Planned& p : planned) {
        byKey.insert(BankView::key(p.file), &p);
        if (!p.staged.isEmpty())
            layOver(&p);
    }
    const auto same
        = [](const QString& a, const QString& b) { return BankView::key(a) == BankView::key(b); };
    // The whole bank with the files laid over now: the faults it has that it has not without
    // the update, whichever files they name (a unit the paper file adds is asked with the files
    // on disk).
    const auto added = [&] {
        std::vector<BankFault> faults = checkBank(view);
        std::erase_if(faults, [&](const BankFault& f) {
            return std::find(before.begin(), before.end(), f) != before.end();
        });
        return faults;
    };
    const auto inUpdate = [&](const QString& file) -> Planned* {
        return !file.isEmpty() && view.laidOver(file) ? byKey.value(BankView::key(file)) : nullptr;
    };
    // A fault that names no file of the update still comes of one (the paper file that adds
    // the unit, a file that changes whether a need is asked): the bank without the update has
    // none, so lifting the files in list order ends it at some file, found by halves.
    const auto cause = [&](const BankFault& fault) {
        std::vector<Planned*> in;
        for (Planned& p : planned)
            if (!p.staged.isEmpty() && view.laidOver(p.file))
                in.push_back(&p);
        if (in.empty())
            return static_cast<Planned*>(nullptr); // the bank as it was: no fault is new
        const auto endsWithout = [&](size_t count) {
            for (size_t i = 0; i < count; ++i)
                view.lift(in[i]->file);
            const std::vector<BankFault> faults = checkBank(view);
            for (size_t i = 0; i < count; ++i)
                layOver(in[i]);
            return std::find(faults.begin(), faults.end(), fault) == faults.end();
        };
        size_t stays = 0;
        size_t ends = in.size();
        while (ends - stays > 1) {
            const size_t mid = stays + (ends - stays) / 2;
            (endsWithout(mid) ? ends : stays) = mid;
        }
        return in[ends - 1];
    };
    // Taken out until the bank has no fault it did not have, a round's new faults at once, so
    // the rounds are as many as the longest chain of needs, not as the files taken out. Few
    // files cover them: first the file of the update that takes part in most of them, and of a
    // fault's two files the one needed when they take part in as many (a cut step file rather
    // than the list that names its steps; a step file rather than the sMenu.sys and answer file
    // that both lack what it needs).
    std::vector<Planned*> removed;
    for (std::vector<BankFault> faults = added(); !faults.empty(); faults = added()) {
        std::vector<Planned*> out;
        std::vector<const BankFault*> open;
        for (const BankFault& f : faults)
            if (inUpdate(f.needed) || inUpdate(f.needer))
                open.push_back(&f);
        while (!open.empty()) {
            QHash<const Planned*, int> weight; // twice the faults, and one for each needed in
            Planned* heaviest = nullptr;
            for (const BankFault* f : open)
                for (const bool needed : { true, false })
                    if (Planned* const p = inUpdate(needed ? f->needed : f->needer)) {
                        const int w = weight[p] += needed ? 3 : 2;
                        if (!heaviest || w > weight.value(heaviest))
                            heaviest = p;
                    }
            out.push_back(heaviest);
            view.lift(heaviest->file);
            std::erase_if(open, [&](const BankFault* f) {
                return same(f->needed, heaviest->file) || same(f->needer, heaviest->file);
            });
        }
        if (out.empty()) {
            Planned* const p = cause(faults.front());
            if (!p)
                break;
            out.push_back(p);
        }
        for (Planned* p : out) {
            view.lift(p->file);
            removed.push_back(p);
        }
    }
    // Then each file taken out is put back where it adds no fault, with the files taken out
    // that the faults it would add name, as far as they lead (a question list and its step
    // file that failed with a paper file of the update come back together without it), until
    // none can be: what is taken adds no fault, and no file left out can join it with the files
    // its needs lead to. The choices above are greedy, so the set is not shown to be the
    // largest such set; the last pass leaves what each file left out would add alone: why it
    // is out.
    QHash<const Planned*, std::vector<BankFault>> wouldAdd;
    QSet<const Planned*> out(removed.begin(), removed.end());
    for (bool again = true; again;) {
        again = false;
        for (Planned* p : removed) {
            if (!out.contains(p))
                continue;
            std::vector<Planned*> group { p };
            layOver(p);
            std::vector<BankFault> faults = added();
            wouldAdd.insert(p, faults);
            for (bool grew = true; grew && !faults.empty();) {
                grew = false;
                for (const BankFault& f : faults)
                    for (const QString& file : { f.needer, f.needed }) {
                        Planned* const q
                            = file.isEmpty() ? nullptr : byKey.value(BankView::key(file));
                        if (q && out.contains(q) && !view.laidOver(q->file)) {
                            layOver(q);
                            group.push_back(q);
                            grew = true;
                        }
                    }
                if (grew)
                    faults = added();
            }
            for (Planned* q : group)
                if (faults.empty())
                    out.remove(q);
                else
                    view.lift(q->file);
            again = again || faults.empty();
        }
    }
    std::erase_if(removed, [&](const Planned* p) { return !out.contains(p); });
    // Each file left out is named with why: it waits for a file of the update that was not
    // taken, or it does not fit the bank (the fault it takes part in, else the first it adds).
    // Of two files that do not fit each other the one needed is refused and the other waits.
    const auto involving = [&](const std::vector<BankFault>& faults, const Planned* p) {
        return std::find_if(faults.begin(), faults.end(),
            [&](const BankFault& f) { return same(f.needer, p->file) || same(f.needed, p->file); });
    };
    const auto otherOf = [&](const BankFault& f, const Planned* p) {
        if (same(f.needer, p->file))
            return f.needed;
        return same(f.needed, p->file) ? f.needer : QString();
    };
    for (Planned* p : removed) {
        const std::vector<BankFault>& faults = wouldAdd.value(p);
        const auto own = involving(faults, p);
        BankFault f = own != faults.end() ? *own : faults.empty() ? BankFault {} : faults.front();
        QString other = otherOf(f, p);
        const Planned* partner = other.isEmpty() ? nullptr : byKey.value(BankView::key(other));
        bool waits = partner && !view.laidOver(other);
        if (waits && !partner->staged.isEmpty()) {
            // With its partner too: a fault of its own that remains is why it is refused.
            layOver(p);
            layOver(partner);
            const std::vector<BankFault> together = added();
            if (const auto still = involving(together, p); still != together.end()) {
                f = *still;
                other = otherOf(f, p);
                waits = same(f.needer, p->file) && same(other, partner->file);
            }
            view.lift(partner->file);
            view.lift(p->file);
        }
        const QString why = f.said.isEmpty() ? kUnfit : f.said;
        site.fail(plat::err::TypeMismatch,
            p->localPath
                + (waits ? QStringLiteral(": not taken, it needs %1, which was not: ")
                               .arg(partner->shown)
                         : QStringLiteral(": not taken, the bank would fail: "))
                + (f.why.isEmpty() ? QStringLiteral("a need of the bank") : f.why));
        if (waits)
            outcome.heldBack.append({ p->shown, partner->shown, p->hadCopy });
        else
            outcome.refused.append({ p->shown, why, p->hadCopy });
    }
    for (Planned& p : planned)
        p.taken = !p.staged.isEmpty() && view.laidOver(p.file);
}

void BankUpdater::commit(std::vector<Planned>& planned, const QString& staging,
    UpdateOutcome& outcome, const core::ErrorSite& site) const
{
    if (outcome.folderLost) {
        // Nothing is written once the folder is lost, what came before the loss neither.
        QStringList staged;
        for (const Planned& p : planned)
            if (!p.staged.isEmpty())
                staged << p.shown;
        outcome.notWritten = staged + outcome.notWritten;
        return;
    }
    const QString notStored = notFetchedText({ plat::HttpOutcome::Ending::NotStored });
    const int recordsWritten = writeRecords(planned, staging, outcome, site);
    QList<records::BankMove> moves;
    const Planned* program = nullptr;
    const records::UpdateFolders folders = records::UpdateFolders::of(programDir, state.SkinPath);
    for (const Planned& p : planned) {
        if (!p.taken)
            continue;
        if (records::updateTargetOf(p.file, folders) != records::UpdateTarget::Records)
            moves.append({ p.staged, p.file });
        if (p.programFile)
            program = &p;
    }
    const bool everyFileTaken = std::all_of(planned.begin(), planned.end(), [](const Planned& p) {
        return p.taken;
    }) && outcome.blocked.isEmpty();
    // Files of the change beside the downloads: staged as they are.
    int n = int(planned.size());
    const auto stage = [&](const QString& target, const QByteArray& bytes) {
        const QString name = records::stagedName(++n);
        const QString path = staging + QLatin1Char('/') + name;
        if (!records::io::allowed(path, site)
            || !site.check(plat::writeFileAtomically(path, bytes)))
            return false;
        moves.append({ name, target });
        return true;
    };
    // uprun.dll tells the outside updater where the program's file waits.
    const bool runFileStaged = program
        && stage(QStringLiteral("uprun.dll"),
            plat::encodeLines({ programPath(program->entry->folderPart + program->entry->localName()
                + QStringLiteral("_bak")) }));
    const bool versionStaged = everyFileTaken
        && stage(dataFolderName(state.SkinPath, programDir) + QLatin1Char('/')
                + QFileInfo(bankVersionPath()).fileName(),
            list->bytes);
    const records::BankChanged changed = records::commitBankChange(programDir, moves, site);
    if (changed == records::BankChanged::Old) {
        outcome.successful = recordsWritten;
        for (const records::BankMove& m : std::as_const(moves))
            for (const Planned& p : planned)
                if (p.taken && p.staged == m.staged)
                    outcome.notFetched.append({ p.shown, notStored, p.hadCopy });
        return;
    }
    outcome.completedAtNextStart = changed == records::BankChanged::Pending;
    outcome.successful = int(
        std::count_if(planned.begin(), planned.end(), [](const Planned& p) { return p.taken; }));
    outcome.programFileFetched = runFileStaged;
    outcome.bankVersionReplaced = versionStaged;
}

int BankUpdater::writeRecords(std::vector<Planned>& planned, const QString& staging,
    UpdateOutcome& outcome, const core::ErrorSite& site) const
{
    // The records folder's files are written by the records' own save, never by the bank
    // change's renames: a record set aside when damaged, the learner's records changed as one
    // operation through their journal, a name that is no record saved atomically on its own.
    const records::UpdateFolders folders = records::UpdateFolders::of(programDir, state.SkinPath);
    std::vector<std::pair<Planned*, QByteArray>> saved; // records, changed as one
    const QString notStored = notFetchedText({ plat::HttpOutcome::Ending::NotStored });
    const auto notWritten = [&](Planned& p) {
        p.taken = false;
        outcome.notFetched.append({ p.shown, notStored, p.hadCopy });
    };
    for (Planned& p : planned) {
        if (!p.taken || records::updateTargetOf(p.file, folders) != records::UpdateTarget::Records)
            continue;
        const plat::Result<QByteArray> bytes = plat::readBytes(
            staging + QLatin1Char('/') + p.staged, records::maxBytesOf(p.localPath));
        if (!site.check(bytes)) {
            notWritten(p);
            continue;
        }
        const QString target = programPath(p.file);
        if (records::io::isRecordName(QFileInfo(target).fileName())) {
            saved.emplace_back(&p, bytes.value());
        } else if (!records::io::putBytes(target, bytes.value(), site)) {
            notWritten(p);
        }
    }
    if (!saved.empty()) {
        records::Operation op(records::RecordsDir::in(programDir), site);
        for (const auto& [p, bytes] : saved)
            (void)records::io::writeBytes(programPath(p->file), bytes, site);
        if (!op.commit(site))
            for (const auto& [p, bytes] : saved)
                notWritten(*p);
    }
    return int(std::count_if(planned.begin(), planned.end(), [&](const Planned& p) {
        return p.taken
            && records::updateTargetOf(p.file, folders) == records::UpdateTarget::Records;
    }));
}

UpdateOutcome BankUpdater::applyList(const plat::Clock& clock, qint64 endMs)
{
    const core::ErrorSite site(state, kTag);
    UpdateOutcome outcome;
    if (!list) {
        site.fail(plat::err::FileIo, QStringLiteral("No update list was fetched"));
        return outcome;
    }
    // An earlier change cut short is completed first: its staged files never meet this one's.
    records::BankLeft left = records::BankLeft::None;
    if (!records::completeBankChange(programDir, site, &left)) {
        outcome.folderLost = !core::recordsFolderHeld(state);
        outcome.stagingUnusable = !outcome.folderLost && left == records::BankLeft::StagingUnusable;
        outcome.earlierPending = !outcome.folderLost && !outcome.stagingUnusable;
        return outcome;
    }
    std::vector<Planned> planned = plan(outcome, site);
    const QString staging = records::BankStagingFolder(records::RecordsDir::in(programDir));
    // Made even when nothing is fetched: the list becomes the bank version through it.
    if (!records::makeBankStaging(staging, site)) {
        outcome.folderLost = !core::recordsFolderHeld(state);
        for (const Planned& p : planned)
            if (outcome.folderLost)
                outcome.notWritten << p.shown;
            else
                outcome.notFetched.append({ p.shown,
                    notFetchedText({ plat::HttpOutcome::Ending::NotStored }), p.hadCopy });
        return outcome;
    }
    fetch(planned, staging, clock, endMs, outcome, site);
    // A name listed again was fetched once, unless the time limit or a lost folder kept it.
    for (const Planned& p : planned)
        if (!p.repeated.isEmpty() && !outcome.notWritten.contains(p.shown)
            && std::none_of(outcome.untried.begin(), outcome.untried.end(),
                [&](const NotTaken& f) { return f.file == p.shown; })) {
            outcome.repeated << p.repeated;
            site.fail(
                plat::err::FileIo, p.repeated + QStringLiteral(": listed again, fetched once"));
        }
    if (!outcome.folderLost)
        judge(planned, outcome, site);
    commit(planned, staging, outcome, site);
    return outcome;
}

} // namespace shell
