// The update of 500 files of the sample module, from the list to the written change, with every
// file fitting or with many refused by the judgement: every file of the data folder (then the
// interface pictures) is listed as newer, and two pictures in three may come as bytes that do not
// load, which the steps that show them cannot take.
// The transfer is a table in memory and takes no kind check but the list's, so those pictures
// reach the judgement of the bank they would leave; what is timed is the judgement and the
// staging and writing around it.

#include "core/appstate.h"
#include "platform/services.h"
#include "platform/text.h"
#include "shell/updater.h"
#include "support/virtualclock.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString kSample = QStringLiteral(KSXT_PROGRAM_DIR);
constexpr int kListed = 500;

// Replies from a table, whole at once; only the list's check is asked.
class TableHttp : public plat::Http {
public:
    std::map<QString, QByteArray> files {}; // by the URL's path
    plat::Result<plat::HttpReply> get(const QUrl& url, int) override
    {
        const auto it = files.find(url.path());
        if (it == files.end())
            return plat::Error { plat::err::Network, QStringLiteral("no such file") };
        return plat::HttpReply { 200, it->second };
    }
    plat::Status download(const QUrl& url, const QString& path, int timeoutMs,
        const plat::DownloadCheck& check, plat::HttpOutcome* outcome) override
    {
        const plat::Result<plat::HttpReply> reply = get(url, timeoutMs);
        if (outcome)
            outcome->ending = reply.ok() ? plat::HttpOutcome::Ending::Whole
                                         : plat::HttpOutcome::Ending::NoReply;
        if (!reply.ok())
            return reply.status();
        if (url.path().endsWith(QStringLiteral(".txt")) && check.accept)
            if (plat::Status taken = check.accept(reply.value().body); !taken)
                return taken;
        return plat::writeFileAtomically(path, reply.value().body);
    }
    void send(const QUrl&, int) override { }
};

// The sample module's program folder, copied, and the server's table: the list and every file.
struct Update {
    QTemporaryDir dir {};
    TableHttp http {};
    int unloadable = 0; // pictures sent that do not load
    QString error {};
    explicit Update(bool breakPictures)
    {
        // The data folder's files but the bank version, then the interface pictures, to 500.
        struct File {
            char code;
            QString folder;
            QString name;
        };
        std::vector<File> listed;
        for (const auto& [code, folder] : { std::pair { 'D', QStringLiteral("txcl") },
                 std::pair { 'E', QStringLiteral("examdata") } })
            for (const QString& name :
                QDir(kSample + QLatin1Char('/') + folder).entryList(QDir::Files, QDir::Name))
                if (int(listed.size()) < kListed && !name.startsWith(QStringLiteral("288895")))
                    listed.push_back({ code, folder, name });
        if (int(listed.size()) < kListed) {
            error = QStringLiteral("fewer than %1 files in %2").arg(kListed).arg(kSample);
            return;
        }
        QDirIterator all(kSample, QDir::Files, QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QString from = all.next();
            const QString to = dir.path() + from.mid(kSample.size());
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(from, to);
            QFile(to).setFileTime(
                QDateTime(QDate(2015, 6, 1), QTime(8, 0)), QFileDevice::FileModificationTime);
        }
        QDir(dir.path()).mkpath(QStringLiteral("ksdata")); // the records folder, made at the start
        QByteArray list = "209901011200\r\n";
        const QString base = QStringLiteral("/up/plmrx/sample/");
        for (int n = 0; n < kListed; ++n) {
            const File& f = listed[size_t(n)];
            const bool data = f.folder == QStringLiteral("txcl");
            const QString stem = QFileInfo(f.name).completeBaseName();
            QByteArray body
                = plat::readBytes(kSample + QLatin1Char('/') + f.folder + QLatin1Char('/') + f.name)
                      .valueOr({});
            // Two pictures of the data folder in three do not load, when asked.
            if (breakPictures && data && !stem.startsWith(QStringLiteral("2888")) && n % 3 != 0) {
                body = "not a picture";
                ++unloadable;
            }
            list += f.code + QByteArray("209901011200") + (data ? stem : f.name).toUtf8() + "\r\n";
            http.files[base + f.folder + QLatin1Char('/') + stem + QStringLiteral(".rar")] = body;
        }
        http.files[base + QStringLiteral("txcl/288895.txt")] = list;
    }
};

void BM_UpdateOf500Files(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto update = std::make_unique<Update>(state.range(0) != 0);
        if (!update->error.isEmpty()) {
            state.SkipWithError(update->error.toStdString().c_str());
            return;
        }
        core::AppState st;
        st.ModuleName = QStringLiteral("sample");
        st.SkinPath = update->dir.path() + QStringLiteral("/txcl/");
        st.errorSink = [](QString, int, QString, QString) {};
        shell::BankUpdater updater(st, update->http, update->dir.path(), QStringLiteral("ksxt"),
            QStringLiteral("http://server"), {});
        testsupport::VirtualClock clock;
        state.ResumeTiming();
        if (!updater.fetchListCopy().written) {
            state.SkipWithError("the list was not taken");
            return;
        }
        const shell::UpdateOutcome outcome = updater.applyList(clock, clock.nowMs() + 3600000);
        state.PauseTiming();
        state.counters["taken"] = outcome.successful;
        state.counters["refused"] = double(outcome.refused.size() + outcome.heldBack.size());
        state.counters["unloadable"] = update->unloadable;
        update.reset();
        state.ResumeTiming();
    }
}
// 0: every file fits; 1: many pictures do not load.
BENCHMARK(BM_UpdateOf500Files)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
