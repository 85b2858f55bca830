/*
 * Tests shell::notFetchedText, which turns a plat::HttpOutcome into the words the notice gives for
 * a file not taken. One table pairs each combination of ending, fault and connection with its
 * exact text, and each case is checked alone under its name.
 */
#include "shell/updater.h"

#include "platform/services.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using Ending = plat::HttpOutcome::Ending;
using Fault = plat::HttpOutcome::Fault;

// The notice names each file not taken for what happened to it, in the learner's words. Once
// every refusal of a reply's form (its head, a coding, its framing, no stated end) was said as
// one coarse "不完整、过大或不是该类文件", and a server never reached as a time-out with 0 bytes.
TEST(NotFetchedText, NamesEachEndOfAnExchangeForWhatItIs)
{
    // Every outcome has received 9 bytes, so any text that gives a byte count shows 9; connected
    // is true unless a case passes false.
    const auto outcome = [](Ending ending, Fault fault = Fault::None, bool connected = true) {
        plat::HttpOutcome o;
        o.ending = ending;
        o.fault = fault;
        o.connected = connected;
        o.received = 9;
        return o;
    };
    // Redirect and status outcomes need a field the helper does not set, so they are built apart.
    plat::HttpOutcome redirect = outcome(Ending::Redirect);
    redirect.location = QStringLiteral("http://127.0.0.2/up/l30001.rar");
    plat::HttpOutcome notModified = outcome(Ending::Status);
    notModified.status = 304;
    plat::HttpOutcome missing = outcome(Ending::Status);
    missing.status = 404;
    // NoReply and TimedOut read the same when no connection was made; once connected they differ,
    // and only the time-out gives the bytes received.
    const struct {
        const char* name;
        plat::HttpOutcome outcome;
        const char* said;
    } cases[] = {
        { "no connection made", outcome(Ending::NoReply, Fault::None, false), "未能连接服务器" },
        { "the connect limit passed", outcome(Ending::TimedOut, Fault::None, false),
            "未能连接服务器" },
        { "connected, no reply", outcome(Ending::NoReply), "服务器未答复" },
        { "connected, the time limit passed", outcome(Ending::TimedOut), "下载超时，已收到9字节" },
        { "a redirect not followed", redirect, "服务器转向http://127.0.0.2/up/l30001.rar，未跟随" },
        { "a redirect to nowhere", outcome(Ending::Redirect), "服务器转向未指明的地址，未跟随" },
        { "not modified", notModified, "服务器答复未修改（304），未发送文件" },
        { "another status", missing, "服务器答复404，未发送整个文件" },
        { "not HTTP", outcome(Ending::NotHttp), "服务器的答复不是HTTP答复" },
        { "not readable as HTTP", outcome(Ending::BadReply, Fault::Unreadable),
            "服务器的答复格式有误，无法读取" },
        { "a coded body", outcome(Ending::BadReply, Fault::Coded),
            "服务器发来的内容是压缩过的，不能直接使用" },
        { "no stated end", outcome(Ending::BadReply, Fault::NoStatedEnd),
            "服务器未说明文件的长度，无法确认文件完整" },
        { "cut short", outcome(Ending::BadReply, Fault::Cut), "文件没有下载完整，只收到9字节" },
        { "too large", outcome(Ending::BadReply, Fault::TooLarge), "文件超过了允许的大小" },
        { "empty", outcome(Ending::BadReply, Fault::Empty), "服务器发来的文件是空的" },
        { "refused by its check", outcome(Ending::NotAccepted), "收到的内容不是该类文件" },
        { "not written", outcome(Ending::NotStored), "文件无法写入" },
    };
    // Both sides compare as UTF-8 std::string, so a failure prints the texts readably.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::notFetchedText(c.outcome).toStdString(), c.said);
    }
}

} // namespace
