// Text, numbers and files: code page 936, line splitting, the numeric reading of record fields,
// substrings, and the file helpers (missing, empty, huge files; atomic rewrites; appends).
#include "platform/paths.h"
#include "platform/rounding.h"
#include "platform/text.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plat;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QString kChinese = QStringLiteral("全国专业技术人员计算机应用能力考试");

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Code page 936 -------------------------------------------------------------------------------

TEST(Gbk, RoundTripsChineseText)
{
    // kChinese has 17 characters, so the size check expects 34 bytes; the round trip then has to
    // give back exactly the same text.
    const QByteArray bytes = encodeGbk(kChinese);
    EXPECT_EQ(bytes.size(), kChinese.size() * 2); // two bytes for every character
    EXPECT_EQ(bytes.left(4), QByteArray("\xC8\xAB\xB9\xFA")); // 全国
    EXPECT_EQ(decodeGbk(bytes), kChinese);

    // Mixes ASCII digits and separators with full-width punctuation, curly quotes, an ellipsis and
    // one code point appended by number. Each of them must survive encode-then-decode unchanged,
    // so none of them may fall back to '?'.
    const QString mixed = QStringLiteral("第1题：A,B\t“引号”…") + QChar(0x20AC);
    EXPECT_EQ(decodeGbk(encodeGbk(mixed)), mixed);
}

TEST(Gbk, AsciiPassesThrough)
{
    // Plain ASCII, including CR, LF, quotes and the ampersand form read by val, must come out byte
    // for byte identical in both directions. Empty input gives empty output both ways.
    const QByteArray ascii("Menu,1,&H8000,\"x\"\r\n");
    EXPECT_EQ(encodeGbk(QString::fromLatin1(ascii)), ascii);
    EXPECT_EQ(decodeGbk(ascii), QString::fromLatin1(ascii));
    EXPECT_EQ(decodeGbk(QByteArray()), QString());
    EXPECT_EQ(encodeGbk(QString()), QByteArray());
}

TEST(Gbk, InvalidBytesDecodeToReplacementCharacters)
{
    const QChar bad(QChar::ReplacementCharacter);
    // A lead byte alone at the end is given up, not dropped.
    EXPECT_EQ(decodeGbk(QByteArray("\x81")), QString(bad));
    EXPECT_EQ(decodeGbk(QByteArray("ab\x81")), QStringLiteral("ab") + bad);
    EXPECT_EQ(decodeGbk(encodeGbk(kChinese) + "\xB9"), kChinese + bad);
    // A lead byte followed by a byte that cannot trail it: the second byte stays itself.
    EXPECT_EQ(decodeGbk(QByteArray("\x81\x0A"
                                   "a")),
        QString(bad) + QStringLiteral("\na"));
    // Same rule as above with an ASCII digit as the second byte: one replacement character for the
    // lone lead byte, then the digit kept as '0'.
    EXPECT_EQ(decodeGbk(QByteArray("\x81\x30")), QString(bad) + QStringLiteral("0"));
    // Whatever the bytes, decoding never crashes and gives something for every byte run.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_FALSE(decodeGbk(one).isEmpty()) << b;
        for (int c : { 0x00, 0x30, 0x40, 0x7F, 0x80, 0xA1, 0xFE, 0xFF })
            (void)decodeGbk(one + char(c) + one);
    }
}

TEST(Gbk, UnencodableCharactersBecomeQuestionMarks)
{
    // A character outside the code page becomes exactly one '?'. That holds even for a character
    // held as a surrogate pair in QString, so "a", the pair and "b" give three bytes.
    EXPECT_EQ(
        encodeGbk(QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b")),
        QByteArray("a?b"));
    // An unpaired surrogate also becomes a single '?', whether it comes first or last, and the
    // characters around it are kept.
    EXPECT_EQ(encodeGbk(QString(QChar(0xD800)) + QStringLiteral("x")),
        QByteArray("?x")); // lone surrogate
    EXPECT_EQ(encodeGbk(QStringLiteral("x") + QChar(0xD800)), QByteArray("x?"));
}

// Lines -------------------------------------------------------------------------------------

TEST(SplitLines, Table)
{
    // CR, LF and CRLF each end a line. A terminator at the very end adds no empty line, and an
    // empty text gives no lines at all. Spaces and tabs inside a line are kept.
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        { "", {} },
        { "a", { "a" } },
        { "a\r\n", { "a" } },
        { "a\n", { "a" } },
        { "a\r", { "a" } },
        { "a\r\nb", { "a", "b" } },
        { "a\r\nb\r\n", { "a", "b" } },
        { "a\nb\rc\r\nd", { "a", "b", "c", "d" } },
        { "\r\n", { "" } },
        { "\r\n\r\n", { "", "" } },
        { "a\r\n\r\nb", { "a", "", "b" } },
        { "a\n\rb", { "a", "", "b" } }, // LF then CR is two terminators
        { "a\r\rb", { "a", "", "b" } },
        { " a \t", { " a \t" } },
    };
    // The streamed text names the failing case, since several cases look alike in the table.
    for (const Case& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text.toStdString();
}

// Numbers -----------------------------------------------------------------------------------

TEST(Val, Table)
{
    // Reading goes left to right, skipping spaces, tabs, CR and LF anywhere, and stops at the
    // first character that cannot continue a number. "1,5" gives 1 and "1.2.3" gives 1.2. D works
    // like E, and an exponent without digits is ignored.
    struct Case {
        const char16_t* field;
        double value;
    };
    const Case cases[] = {
        { u"01200", 1200 }, { u" 1 2 ", 12 }, { u"\t1\r\n2\n", 12 }, { u"1E3", 1000 },
        { u"1e3", 1000 }, { u"1D2", 100 }, { u"1d2", 100 }, { u"1E-2", 0.01 }, { u"1 E + 3", 1000 },
        { u"2.5E+1", 25 }, { u"1E", 1 }, { u"1E+", 1 }, { u"1Ex", 1 }, { u"2.5", 2.5 },
        { u"H0503", 0 }, { u"", 0 }, { u"   ", 0 }, { u"12abc", 12 }, { u"+7", 7 }, { u"-7", -7 },
        { u"- 7", -7 }, { u".5", 0.5 }, { u"-.5", -0.5 }, { u"5.", 5 }, { u"1.2.3", 1.2 },
        { u"1,5", 1 }, { u"-", 0 }, { u"+", 0 }, { u".", 0 }, { u"--5", 0 }, { u"E5", 0 },
        { u"$5", 0 }, { u"abc", 0 }, { u"１２", 0 }, // full-width digits are not digits
        { u"-0", 0 }, { u"40000", 40000 }, { u"&HFFFF", -1 }, { u"&hffff", -1 },
        { u"&H8000", -32768 }, { u"&H7FFF", 32767 }, { u"&H10", 16 },
        { u"&H0FFFF", 65535 }, // five digits: 32 bits
        { u"&HC0C0C0", 12632256 }, { u"&H80000000", -2147483648.0 }, { u"&HFFFFFFFF", -1 },
        { u"&HFF&", 255 }, { u"&HFFFF&", 65535 }, { u"& H F F", 255 }, { u"&H1G", 1 }, { u"&H", 0 },
        { u"&", 0 }, { u"&O17", 0 }, { u"-&H10", 0 },
        { u"&H100000000", 4294967296.0 }, // more than 32 bits: the plain value
    };
    // EXPECT_EQ compares the doubles exactly, so even 0.01 must come out as the same double a
    // literal gives.
    for (const Case& c : cases)
        EXPECT_EQ(val(QString::fromUtf16(c.field)), c.value)
            << QString::fromUtf16(c.field).toStdString();
}

TEST(Val, ExtremesDoNotMisbehave)
{
    // Values beyond the double range become signed infinity and values below it become 0, instead
    // of failing.
    EXPECT_EQ(val(QStringLiteral("1E400")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(val(QStringLiteral("-1E400")), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(val(QStringLiteral("1E-400")), 0);
    // An exponent with more digits than any integer holds must still end at infinity, without the
    // exponent counter wrapping round.
    EXPECT_EQ(
        val(QStringLiteral("1E99999999999999999999999")), std::numeric_limits<double>::infinity());
    // A zero mantissa stays 0 however large the exponent, so zero times infinity never turns into
    // NaN.
    EXPECT_EQ(val(QStringLiteral("0E99999")), 0);
    // tiny is "0.", then 400 zeros, then "1", i.e. 1E-401. With E10 it is 1E-391, below the
    // smallest double, so 0. With E300 it is 1E-101, which shows the mantissa digits and exponent
    // are combined before any scaling underflows.
    const QString tiny
        = QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1");
    EXPECT_EQ(val(tiny + QStringLiteral("E10")), 0); // 1E-391
    EXPECT_DOUBLE_EQ(val(tiny + QStringLiteral("E300")), 1e-101);
    EXPECT_EQ(val(QStringLiteral("1") + QString(400, QLatin1Char('0'))),
        std::numeric_limits<double>::infinity());
    // A thousand leading zeros do not change the value or overflow anything.
    EXPECT_EQ(val(QString(1000, QLatin1Char('0')) + QStringLiteral("7")), 7);
    EXPECT_DOUBLE_EQ(val(QStringLiteral("0.1")), 0.1);
    EXPECT_DOUBLE_EQ(val(QStringLiteral("123456789.125")), 123456789.125);
    // "-0.0" reads as positive zero; signbit would be set only for a negative zero.
    EXPECT_FALSE(std::signbit(val(QStringLiteral("-0.0"))));
    // The infinite or too-wide results above are refused when narrowed to a whole number, rather
    // than wrapped.
    EXPECT_FALSE(toInt16(val(QStringLiteral("1E400"))).ok());
    EXPECT_FALSE(toInt32(val(QStringLiteral("&H123456789"))).ok());
}

// valInt16 reads like val, rounds half to even, and fails with Overflow when the rounded value
// lies outside -32768..32767.
TEST(ValInt16, Table)
{
    struct Case {
        const char* field;
        // The case is rounded first and checked second, so 32767.5 fails and -32768.5 fits.
        std::optional<int16_t> value; // nullopt: an overflow failure
    };
    const Case cases[] = {
        { "01200", 1200 },
        { " 1 2 ", 12 },
        { "1E3", 1000 },
        { "2.5", 2 },
        { "3.5", 4 },
        { "-2.5", -2 },
        { "-3.5", -4 },
        { "H0503", 0 },
        { "40000", std::nullopt },
        { "-32768", -32768 },
        { "32767", 32767 },
        { "32767.5", std::nullopt }, // rounds to 32768
        { "32767.49", 32767 },
        { "-32768.5", -32768 }, // rounds to the even -32768
        { "-32769", std::nullopt },
        { "12abc", 12 },
        { "+7", 7 },
        { ".5", 0 }, // half to even
        { "1.5", 2 },
        { "0.5000001", 1 },
        { "&HFFFF", -1 },
        { "&HFFFF&", std::nullopt },
        { "1E5", std::nullopt },
        { "", 0 },
    };
    // ASSERT inside the loop ends the whole test at the first case whose success or failure is
    // wrong, so the later cases then go unchecked.
    for (const Case& c : cases) {
        const Result<int16_t> r = valInt16(QString::fromLatin1(c.field));
        if (c.value) {
            ASSERT_TRUE(r.ok()) << c.field;
            EXPECT_EQ(r.value(), *c.value) << c.field;
        } else {
            ASSERT_FALSE(r.ok()) << c.field;
            EXPECT_EQ(r.error().number, err::Overflow) << c.field;
        }
    }
}

TEST(RoundHalfEven, Table)
{
    struct Case {
        double in;
        double out;
    };
    // Exact halves go to the even neighbour in both signs. Anything off the half, however
    // slightly, goes to the nearer integer.
    const Case cases[] = {
        { 0.5, 0 },
        { 1.5, 2 },
        { 2.5, 2 },
        { -0.5, 0 },
        { -1.5, -2 },
        { -2.5, -2 },
        { 2.4999999, 2 },
        { 2.5000001, 3 },
        { -2.5000001, -3 },
        { 6262.5, 6262 },
        { 6263.5, 6264 },
        { 4503599627370495.5, 4503599627370496 }, // the largest half a double holds
        { 1e300, 1e300 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::roundHalfEven(c.in), c.out) << c.in;
}

TEST(ToInt, RoundsHalfToEvenAndRefusesWhatDoesNotFit)
{
    // toInt16 and toInt32 round half to even before checking the range, and NaN and infinity both
    // fail as Overflow.
    EXPECT_EQ(toInt16(0.5).value(), 0);
    EXPECT_EQ(toInt16(-0.5).value(), 0);
    EXPECT_EQ(toInt16(4.5).value(), 4);
    EXPECT_EQ(toInt16(5.5).value(), 6);
    EXPECT_EQ(toInt16(-1.5).value(), -2);
    EXPECT_EQ(toInt16(2.4999999).value(), 2);
    EXPECT_EQ(toInt16(-2.5000001).value(), -3);
    EXPECT_EQ(toInt16(std::numeric_limits<double>::quiet_NaN()).error().number, err::Overflow);
    EXPECT_EQ(toInt16(std::numeric_limits<double>::infinity()).error().number, err::Overflow);

    EXPECT_EQ(toInt32(40000).value(), 40000);
    EXPECT_EQ(toInt32(2147483647.0).value(), 2147483647);
    EXPECT_EQ(toInt32(-2147483648.0).value(), std::numeric_limits<int32_t>::min());
    // -2147483648.5 rounds to the even -2147483648, which fits. 2147483647.5 rounds to the even
    // 2147483648, one past the maximum, so it fails.
    EXPECT_EQ(toInt32(-2147483648.5).value(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(toInt32(2147483646.5).value(), 2147483646);
    EXPECT_EQ(toInt32(2147483647.5).error().number, err::Overflow);
    EXPECT_EQ(toInt32(-2147483649.0).error().number, err::Overflow);
    EXPECT_EQ(toInt32(1e300).error().number, err::Overflow);
    // &HC0C0C0 has six hex digits, so val gives the positive 32-bit value and it converts to int32
    // as it is.
    EXPECT_EQ(toInt32(val(QStringLiteral("&HC0C0C0"))).value(), 12632256);
}

// Substrings --------------------------------------------------------------------------------

TEST(Substrings, MidLeftRight)
{
    // mid counts from 1. A start below 1 acts as 1, and a start past the end gives empty. A length
    // reaching past the end is cut at the end, and a length of 0 or less gives empty.
    const QString abc = QStringLiteral("abc");
    struct Case {
        int start;
        int length;
        const char* result;
    };
    const Case cases[] = {
        { 1, 1, "a" },
        { 2, 2, "bc" },
        { 3, 5, "c" },
        { 9, 1, "" },
        { 4, 1, "" },
        { 0, 2, "ab" },
        { -5, 2, "ab" },
        { 1, 0, "" },
        { 2, -1, "" },
        { 1, std::numeric_limits<int>::max(), "abc" },
        { std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), "" },
        { std::numeric_limits<int>::min(), 1, "a" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(mid(abc, c.start, c.length), QLatin1String(c.result))
            << c.start << "," << c.length;

    // The two-argument mid takes everything from the start position to the end.
    EXPECT_EQ(mid(abc, 2), QStringLiteral("bc"));
    EXPECT_EQ(mid(abc, 0), abc);
    EXPECT_EQ(mid(abc, 4), QString());
    EXPECT_EQ(mid(abc, std::numeric_limits<int>::max()), QString());
    // Positions count QString characters, not encoded bytes, so start 3 with length 4 picks the
    // third to sixth Han characters.
    EXPECT_EQ(mid(kChinese, 3, 4), QStringLiteral("专业技术"));

    EXPECT_EQ(left(abc, 2), QStringLiteral("ab"));
    EXPECT_EQ(left(abc, 9), abc);
    EXPECT_EQ(left(abc, 0), QString());
    // left and right treat a negative count as zero and a count past the length as the whole
    // string.
    EXPECT_EQ(left(abc, -1), QString());
    EXPECT_EQ(right(abc, 2), QStringLiteral("bc"));
    EXPECT_EQ(right(abc, 9), abc);
    EXPECT_EQ(right(abc, -3), QString());
    EXPECT_EQ(right(QString(), 2), QString());
}

// Only U+0020 is removed, and only at both ends. Tabs, CR, LF and the ideographic space U+3000 all
// stay, even when they sit at an end.
TEST(Substrings, TrimSpacesRemovesSpacesOnly)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        { "", "" },
        { "   ", "" },
        { "  a b  ", "a b" },
        { "a", "a" },
        { "\ta\t", "\ta\t" },
        { " \ta\n ", "\ta\n" },
        { "\r\n", "\r\n" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(trimSpaces(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    EXPECT_EQ(trimSpaces(QStringLiteral("　全国 ")), QStringLiteral("　全国")); // U+3000 stays
}

// Values below 10 get one leading zero; values from 100 keep all their digits.
TEST(Substrings, TwoDigitsPadsToTwoPlacesAndCutsNothing)
{
    struct Case {
        int n;
        const char* out;
    };
    const Case cases[] = {
        { 0, "00" }, { 7, "07" }, { 10, "10" }, { 99, "99" },
        { 100, "100" }, // never cut to another name's "00"
    };
    for (const Case& c : cases)
        EXPECT_EQ(twoDigits(c.n), QString::fromLatin1(c.out)) << c.n;
}

// Files -------------------------------------------------------------------------------------

class TextFiles : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test before its body runs when no temporary folder could be made.
    // clearPathCache runs before any file helper in the test.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        clearPathCache();
    }
    // Names may contain '/' to reach subfolders of the temporary folder; writeFile is used with
    // such names to create nested entries.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed, so
    // every test starts empty.
    QTemporaryDir dir_;
};

TEST_F(TextFiles, ReadLinesOfAMissingFileFails)
{
    // A missing file and a missing folder on the way to it give different errors. The first one's
    // description also names the file.
    const Result<QStringList> r = readLines(path("missing.txt"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, err::FileNotFound);
    EXPECT_TRUE(r.error().description.contains(QStringLiteral("missing.txt")));

    const Result<QStringList> inMissingFolder = readLines(path("nowhere/missing.txt"));
    ASSERT_FALSE(inMissingFolder.ok());
    EXPECT_EQ(inMissingFolder.error().number, err::PathNotFound);
}

TEST_F(TextFiles, ReadLinesOfAFolderIsAnIoFailure)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    // A folder at the name is neither not-found nor empty: it is an I/O failure.
    const Result<QStringList> r = readLines(path("folder"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, err::FileIo);
}

TEST_F(TextFiles, ReadLinesOfAnEmptyFileGivesNoLines)
{
    // An empty file succeeds with no lines, so callers can tell an empty file from a failed read.
    writeFile(path("empty.txt"), {});
    const Result<QStringList> r = readLines(path("empty.txt"));
    ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
    EXPECT_TRUE(r.value().isEmpty());
}

TEST_F(TextFiles, ReadLinesDecodesGbkAndSplitsLines)
{
    // One read decodes GBK and splits on CRLF: the blank line in the middle is kept, and "last"
    // counts without a terminator.
    writeFile(path("data.txt"), encodeGbk(kChinese) + "\r\n1,2\r\n\r\nlast");
    const Result<QStringList> r = readLines(path("data.txt"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), (QStringList { kChinese, "1,2", "", "last" }));
}

TEST_F(TextFiles, ReadLinesRefusesAFileLargerThanTheLimit)
{
    // The file is 4096 + 2 = 4098 bytes. A limit of 4098 is accepted while 4097 and 1024 are
    // refused, so the limit is an inclusive maximum on the whole file size.
    writeFile(path("huge.txt"), QByteArray(4096, 'x') + "\r\n");
    const Result<QStringList> refused = readLines(path("huge.txt"), 1024);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().number, err::FileIo);

    const Result<QStringList> exact = readLines(path("huge.txt"), 4098);
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(exact.value(), QStringList { QString(4096, QLatin1Char('x')) });
    EXPECT_FALSE(readLines(path("huge.txt"), 4097).ok());
}


// A journal of a few dozen bytes read under its 16 MB limit: the memory taken follows the file,
// not the limit (reading "up to the limit" in one call takes the whole limit first).
TEST_F(TextFiles, ReadBytesTakesMemoryForWhatTheFileHoldsNotForItsLimit)
{
    // A capacity under 64 KiB for a 16 MiB limit shows the buffer is sized from the file, not from
    // the limit.
    const QByteArray journal = "set 288862.mxy 288862.mxy.new\r\ncommit\r\n";
    writeFile(path("journal"), journal);
    const Result<QByteArray> read = readBytes(path("journal"), 16 * 1024 * 1024);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), journal);
    EXPECT_LT(read.value().capacity(), 64 * 1024);
}
// The file was made as Data/Lines.TXT and is asked for in lower case with a backslash separator;
// both the folder and the file name are matched ignoring case.
TEST_F(TextFiles, ReadLinesFindsANameThatDiffersInCase)
{
    writeFile(path("Data/Lines.TXT"), "a\r\nb\r\n");
    const Result<QStringList> r = readLines(path("data\\lines.txt"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), (QStringList { "a", "b" }));
}

TEST_F(TextFiles, WriteLinesWritesGbkWithCrLf)
{
    // Each line, the last one too, is followed by CRLF. An empty list still leaves an existing
    // zero-byte file, and the folder listing, hidden names included, holds only out.txt.
    ASSERT_TRUE(writeLines(path("out.txt"), { kChinese, "", "x" }).ok());
    EXPECT_EQ(readFile(path("out.txt")), encodeGbk(kChinese) + "\r\n\r\nx\r\n");
    ASSERT_TRUE(writeLines(path("out.txt"), {}).ok());
    EXPECT_EQ(readFile(path("out.txt")), QByteArray());
    EXPECT_TRUE(QFileInfo::exists(path("out.txt")));
    EXPECT_EQ(entriesOf(dir_.path()), QStringList { "out.txt" }); // no temporary files left over
}

TEST_F(TextFiles, WriteLinesRewritesAndReadsBack)
{
    // Leading and trailing spaces and text that val would read as hex are stored verbatim and read
    // back equal.
    writeFile(path("rw.txt"), "old\r\n");
    const QStringList lines { kChinese, "&H8000", " spaced " };
    ASSERT_TRUE(writeLines(path("rw.txt"), lines).ok());
    const Result<QStringList> back = readLines(path("rw.txt"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), lines);
}

TEST_F(TextFiles, WriteIntoAMissingFolderFailsAndCreatesNothing)
{
    // A missing folder fails as PathNotFound, and nothing is created along the way.
    const Status s = writeLines(path("nowhere/out.txt"), { "x" });
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().number, err::PathNotFound);
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));

    // A "folder" that is a file is a missing folder too, and the file is left alone.
    writeFile(path("plain"), "keep");
    // With a plain file standing where a folder is needed, the error is the same PathNotFound and
    // the file keeps its content.
    const Status underFile = writeFileAtomically(path("plain/out.txt"), "x");
    ASSERT_FALSE(underFile.ok());
    EXPECT_EQ(underFile.error().number, err::PathNotFound);
    EXPECT_EQ(readFile(path("plain")), QByteArray("keep"));
}

TEST_F(TextFiles, RewritingAFolderFailsAndLeavesTheFolderAlone)
{
    writeFile(path("target/inside.txt"), "inside");
    // Rewriting a name held by a folder fails as FileIo, and the folder, its content and the
    // listing are all unchanged.
    const Status s = writeFileAtomically(path("target"), "new");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().number, err::FileIo);
    EXPECT_TRUE(QFileInfo(path("target")).isDir());
    EXPECT_EQ(readFile(path("target/inside.txt")), QByteArray("inside"));
    EXPECT_EQ(entriesOf(dir_.path()), QStringList { "target" });
}

// A rewrite that fails while the new content is being written (here: the process may not write
// files past 1 KiB, so the disk "fills up" halfway) never reaches the rename: the old file stays
// whole and no temporary file is left behind. Works as root too, unlike a read-only folder.
TEST_F(TextFiles, FailedRewriteKeepsTheOldContent)
{
    // old is the content that every failed rewrite below must leave in place.
    const QByteArray old = encodeGbk(kChinese) + "\r\nold line\r\n";
    writeFile(path("keep.txt"), old);

    // RLIMIT_FSIZE at 1024 makes writes past 1 KiB fail. Ignoring SIGXFSZ turns the signal into a
    // write error instead of ending the process.
    struct rlimit saved { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN); // a failing write, not a dead process
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    // 2000 lines of 34 GBK bytes plus CRLF make 72000 bytes, far past the 1 KiB limit.
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << kChinese;
    const Status s = writeLines(path("keep.txt"), many);
    const Status bytes = writeFileAtomically(path("keep.txt"), QByteArray(100000, 'n'));
    // A little more than fits: a short write, not a failing one.
    const Status justOver = writeFileAtomically(path("keep.txt"), QByteArray(1500, 'n'));

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    // Every check comes only after the limit and the handler are restored. A failing ASSERT
    // returns at once and would otherwise leave them in force for the rest of the run.
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().number, err::FileIo);
    ASSERT_FALSE(bytes.ok());
    ASSERT_FALSE(justOver.ok());
    EXPECT_EQ(readFile(path("keep.txt")), old);
    // All three failures left only keep.txt, so each temporary was removed on failure.
    EXPECT_EQ(entriesOf(dir_.path()), QStringList { "keep.txt" });

    // With the limit lifted, the same rewrite goes through.
    ASSERT_TRUE(writeLines(path("keep.txt"), many).ok());
    // The same 72000-byte rewrite now succeeds and all 2000 lines come back.
    EXPECT_EQ(readLines(path("keep.txt")).value().size(), many.size());
}

// A rewrite replaces the name only when a plain file has it: a link (followed or dangling), a
// folder or a pipe stays as it is, a link's target is never written, and nothing is left over.
TEST_F(TextFiles, ARewriteNeverWritesThroughALinkOrIntoAnythingButAPlainFile)
{
    // Sets up a link to an existing file, a link to nothing, and a FIFO, each at a name a rewrite
    // will be aimed at.
    writeFile(path("target.txt"), "target\r\n");
    ASSERT_TRUE(QFile::link(path("target.txt"), path("link.txt")));
    ASSERT_TRUE(QFile::link(path("nowhere.txt"), path("dangling.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    for (const char* name : { "link.txt", "dangling.txt", "pipe.txt" }) {
        SCOPED_TRACE(name);
        const Status s = writeFileAtomically(path(name), "new\r\n");
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().number, err::FileIo);
    }
    // The linked file keeps its bytes, both links are still links, and the dangling link's target
    // was not created.
    EXPECT_EQ(readFile(path("target.txt")), QByteArray("target\r\n"));
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("dangling.txt")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("nowhere.txt")));
    EXPECT_EQ(entriesOf(dir_.path()),
        (QStringList { "dangling.txt", "link.txt", "pipe.txt", "target.txt" }));
}

// The new file takes the old one's permissions, as an edit in place would leave them.
TEST_F(TextFiles, ARewriteKeepsTheFilesPermissions)
{
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type bits. EXPECT inside the lambda reports a failed stat without leaving the test.
    const auto mode = [this] {
        struct stat st { };
        EXPECT_EQ(::stat(QFile::encodeName(path("kept.txt")).constData(), &st), 0);
        return st.st_mode & 07777;
    };
    writeFile(path("kept.txt"), "old\r\n");
    // 0640 is set by hand, so finding it again after the rewrite shows it came from the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(path("kept.txt")).constData(), 0640), 0);
    ASSERT_TRUE(writeLines(path("kept.txt"), { "new" }).ok());
    EXPECT_EQ(readFile(path("kept.txt")), QByteArray("new\r\n"));
    EXPECT_EQ(mode(), 0640u);
}

// A rename that may not replace moves a file, a link (as a link), a folder (whole) and a pipe to
// a free name, and refuses a name something has, leaving both as they were; both ways do, the
// one the file system offers and the one by a hard link.
TEST_F(TextFiles, ARenameThatMayNotReplaceMovesEveryKindAndReplacesNothing)
{
    // Each way below is run over every kind of entry, so both ways have to give the same errors
    // and results.
    enum class Kind { File, Link, Folder, Pipe };
    const struct {
        const char* name;
        Status (*rename)(const QString&, const QString&);
    } ways[] = { { "renameat2", &renameNoReplace }, { "link and unlink", &detail::renameByLink } };
    const struct {
        Kind kind;
        const char* name;
    } kinds[] = { { Kind::File, "file" }, { Kind::Link, "link" }, { Kind::Folder, "folder" },
        { Kind::Pipe, "pipe" } };
    // target.txt is the link's target; at the end it must still hold its own bytes, showing no
    // rename wrote through the link.
    writeFile(path("target.txt"), "target");
    for (const auto& way : ways) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(way.name) + ", " + k.name);
            // The same three names are reused on every pass. The cleanup at the end of the loop
            // leaves only target.txt for the next pass.
            const QString from = path(QStringLiteral("from"));
            const QString to = path(QStringLiteral("to"));
            const QString taken = path(QStringLiteral("taken"));
            switch (k.kind) {
            case Kind::File:
                writeFile(from, "from");
                break;
            case Kind::Link:
                ASSERT_TRUE(QFile::link(path("target.txt"), from));
                break;
            case Kind::Folder:
                writeFile(from + QStringLiteral("/inside"), "inside");
                break;
            case Kind::Pipe:
                ASSERT_EQ(::mkfifo(QFile::encodeName(from).constData(), 0600), 0);
                break;
            }
            writeFile(taken, "taken");
            // The identity taken before any rename is compared afterwards, so a passing check
            // means the same object moved, not a copy of it.
            const std::optional<FileIdentity> was = identityAt(from);
            ASSERT_TRUE(was.has_value());

            // The refused rename reports FileAlreadyExists, and both from and taken are as they
            // were.
            const Status refused = way.rename(from, taken);
            ASSERT_FALSE(refused.ok());
            EXPECT_EQ(refused.error().number, err::FileAlreadyExists);
            EXPECT_EQ(identityAt(from), was);
            EXPECT_EQ(readFile(taken), QByteArray("taken"));

            ASSERT_TRUE(way.rename(from, to).ok());
            EXPECT_FALSE(identityAt(from).has_value());
            EXPECT_EQ(identityAt(to), was);
            if (k.kind == Kind::Link) {
                EXPECT_EQ(QFileInfo(to).symLinkTarget(), path("target.txt"));
            }
            if (k.kind == Kind::Folder) {
                EXPECT_EQ(readFile(to + QStringLiteral("/inside")), QByteArray("inside"));
            }

            // Once from has moved, renaming it again fails as FileNotFound. The listing then shows
            // that nothing extra, such as a leftover second name, remains.
            const Status gone = way.rename(from, path(QStringLiteral("elsewhere")));
            ASSERT_FALSE(gone.ok());
            EXPECT_EQ(gone.error().number, err::FileNotFound);
            EXPECT_EQ(entriesOf(dir_.path()), (QStringList { "taken", "target.txt", "to" }));
            // removeRecursively handles the folder case and QFile::remove the others; each call
            // just fails on kinds it does not fit.
            QDir(to).removeRecursively();
            QFile::remove(to);
            QFile::remove(taken);
        }
    }
    EXPECT_EQ(readFile(path("target.txt")), QByteArray("target"));
}

// A folder flush says whether it happened: a folder that is not there cannot be flushed.
TEST_F(TextFiles, AFolderFlushSaysWhetherItHappened)
{
    // An existing folder flushes. A missing name and a plain file both fail as FileIo instead of
    // being passed over.
    EXPECT_TRUE(syncFolder(dir_.path()).ok());
    writeFile(path("file.txt"), "x");
    for (const QString& notAFolder : { path("missing"), path("file.txt") }) {
        const Status synced = syncFolder(notAFolder);
        ASSERT_FALSE(synced.ok()) << notAFolder.toStdString();
        EXPECT_EQ(synced.error().number, err::FileIo);
    }
}

// The atomic save's temporary names, which a start may remove, and names alike that it must not.
TEST(SaveTemporaries, OnlyTheAtomicSavesOwnNames)
{
    // From the table, a temporary is the lower-case dotted prefix, a non-empty name, a dot, and
    // exactly six ASCII letters or digits. Five or seven characters, '_', a non-ASCII letter, a
    // missing dot, an upper-case prefix or no leading dot each rule a name out.
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        { ".ksxt-saving.288862.mxy.AbCdE1", true },
        { ".ksxt-saving.journal.ksj.zzzzzz", true },
        { ".ksxt-saving.x.000000", true },
        { "288862.mxy.AbCdEf", false }, // as earlier versions named them: maybe the learner's
        { "288862.mxy.backup", false },
        { ".ksxt-saving.288862.mxy.AbCdE", false },
        { ".ksxt-saving.288862.mxy.AbCdEfG", false },
        { ".ksxt-saving.288862.mxyAbCdEf", false },
        { ".ksxt-saving.288862.mxy.AbC_Ef", false },
        { ".ksxt-saving.288862.mxy.AbC\u00e9Ef", false },
        { ".ksxt-saving..AbCdEf", false },
        { ".KSXT-SAVING.288862.mxy.AbCdEf", false },
        { "ksxt-saving.288862.mxy.AbCdEf", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSaveTemporary(QString::fromUtf8(c.name)), c.temporary) << c.name;
}

TEST_F(TextFiles, RewriteGoesToTheFileThatDiffersInCase)
{
    // The rewrite goes to the existing file matched ignoring case and keeps that file's spelling,
    // without adding a second file.
    writeFile(path("Exam/Answers.TXT"), "old\r\n");
    ASSERT_TRUE(writeLines(path("exam\\answers.txt"), { "new" }).ok());
    EXPECT_EQ(readFile(path("Exam/Answers.TXT")), QByteArray("new\r\n"));
    EXPECT_EQ(entriesOf(path("Exam")), QStringList { "Answers.TXT" });

    // A new file goes into the folder found ignoring case, under the name given.
    ASSERT_TRUE(writeLines(path("EXAM/New.txt"), { "n" }).ok());
    // The new file goes into the existing folder found ignoring case, keeps the spelling given for
    // its own name, and no folder spelled EXAM is made.
    EXPECT_EQ(entriesOf(path("Exam")), (QStringList { "Answers.TXT", "New.txt" }));
    EXPECT_FALSE(QFileInfo::exists(path("EXAM")));
}

TEST_F(TextFiles, AppendLineCreatesAndAppends)
{
    // The first call creates the file. Each call adds the GBK text and CRLF, and an empty string
    // adds an empty line that readLines returns as "".
    ASSERT_TRUE(appendLine(path("log.txt"), QStringLiteral("first")).ok());
    EXPECT_EQ(readFile(path("log.txt")), QByteArray("first\r\n"));
    ASSERT_TRUE(appendLine(path("log.txt"), kChinese).ok());
    ASSERT_TRUE(appendLine(path("log.txt"), QString()).ok());
    EXPECT_EQ(readFile(path("log.txt")), "first\r\n" + encodeGbk(kChinese) + "\r\n\r\n");
    EXPECT_EQ(readLines(path("log.txt")).value(), (QStringList { "first", kChinese, "" }));
}

TEST_F(TextFiles, AppendLineFailures)
{
    // Appending follows the same error split as writing: a missing folder is PathNotFound and is
    // not created, and a folder at the name is FileIo.
    const Status missingFolder = appendLine(path("nowhere/log.txt"), "x");
    ASSERT_FALSE(missingFolder.ok());
    EXPECT_EQ(missingFolder.error().number, err::PathNotFound);
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));

    ASSERT_TRUE(QDir(dir_.path()).mkdir("logdir"));
    const Status onFolder = appendLine(path("logdir"), "x");
    ASSERT_FALSE(onFolder.ok());
    EXPECT_EQ(onFolder.error().number, err::FileIo);
}

// What may stand at the name a log entry or a rewrite goes to. Only a plain file is written: a
// link is not followed (its target keeps its bytes, the link stays), and a pipe is neither
// waited on (with or without a reader) nor written into.
TEST_F(TextFiles, WritesTakeOnlyAPlainFileAndNeverWaitOnAPipe)
{
    // Each entry is tried both appended to and rewritten. A non-null reason is text the error
    // description must contain, and nullptr means the write must succeed.
    enum class Entry { LinkToAFile, DanglingLink, Pipe, ReadPipe, Folder, PlainFile };
    const struct {
        const char* name;
        Entry entry;
        const char* reason; // empty: written
    } cases[] = {
        { "a link to a file elsewhere", Entry::LinkToAFile, "a link has that name" },
        { "a link to nothing", Entry::DanglingLink, "a link has that name" },
        { "a pipe nobody reads", Entry::Pipe, "not a regular file" },
        { "a pipe someone reads", Entry::ReadPipe, "not a regular file" },
        { "a folder", Entry::Folder, "a folder has that name" },
        { "the learner's plain file", Entry::PlainFile, nullptr },
    };
    const QByteArray elsewhere = "the target's own bytes\r\n";
    for (const auto& c : cases) {
        for (const bool append : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (append ? ", appended" : ", rewritten"));
            // A fresh folder for each pass keeps leftovers of one pass out of the next.
            QTemporaryDir tmp;
            const QString name = tmp.filePath(QStringLiteral("20240309070530.txt"));
            const QString target = tmp.filePath(QStringLiteral("elsewhere.txt"));
            // After each write, fired() is checked and a true value is reported as the write
            // having waited on the pipe.
            testsupport::PlantedPipes pipes;
            int reader = -1;
            switch (c.entry) {
            case Entry::LinkToAFile:
                writeFile(target, elsewhere);
                // A link to a file is made by writing the target first, then planting the same
                // link as in the dangling case.
                [[fallthrough]];
            case Entry::DanglingLink:
                ASSERT_TRUE(testsupport::plantAt(name, testsupport::Planted::Link, pipes, target));
                break;
            case Entry::Pipe:
            case Entry::ReadPipe:
                ASSERT_TRUE(testsupport::plantAt(name, testsupport::Planted::Pipe, pipes));
                if (c.entry == Entry::ReadPipe)
                    reader = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK);
                break;
            case Entry::Folder:
                ASSERT_TRUE(testsupport::plantAt(name, testsupport::Planted::Folder, pipes));
                break;
            case Entry::PlainFile:
                writeFile(name, "kept\r\n");
                break;
            }
            // Called after planting, so that the write starts from the freshly planted entry.
            clearPathCache();

            const Status s = append ? appendLine(name, QStringLiteral("entry"))
                                    : writeFileAtomically(name, "new\r\n");
            EXPECT_FALSE(pipes.fired()) << "the write waited on the pipe";
            QFileInfo after(name);
            // For the plain file, an append keeps the old line and adds one, while a rewrite
            // replaces everything.
            if (!c.reason) {
                ASSERT_TRUE(s.ok()) << s.error().description.toStdString();
                EXPECT_EQ(readFile(name), append ? QByteArray("kept\r\nentry\r\n") : "new\r\n");
                continue;
            }
            ASSERT_FALSE(s.ok());
            EXPECT_EQ(s.error().number, err::FileIo);
            EXPECT_TRUE(s.error().description.contains(QLatin1String(c.reason)))
                << s.error().description.toStdString();
            switch (c.entry) {
            case Entry::LinkToAFile:
            case Entry::DanglingLink:
                EXPECT_TRUE(after.isSymLink());
                EXPECT_EQ(after.symLinkTarget(), target);
                // A dangling link's target must still not exist after the write; its read is
                // expected to give nothing.
                EXPECT_EQ(readFile(target), c.entry == Entry::LinkToAFile ? elsewhere : "");
                EXPECT_EQ(QFileInfo::exists(target), c.entry == Entry::LinkToAFile);
                break;
            case Entry::Pipe:
            case Entry::ReadPipe: {
                struct stat st { };
                // lstat looks at the entry itself, not through it, so S_ISFIFO confirms the pipe
                // was not replaced.
                ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &st), 0);
                EXPECT_TRUE(S_ISFIFO(st.st_mode));
                if (reader >= 0) {
                    char byte = 0;
                    // On the non-blocking reader, read gives 0 or -1 when the pipe is empty, so at
                    // most 0 means no byte went in.
                    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing went into the pipe";
                }
                break;
            }
            case Entry::Folder:
                EXPECT_EQ(readFile(name + QStringLiteral("/inside")), "inside");
                break;
            case Entry::PlainFile:
                break;
            }
            if (reader >= 0)
                ::close(reader);
            // Only the count is compared: any extra entry would be a temporary that was left
            // behind.
            const QStringList expected = c.entry == Entry::LinkToAFile
                ? QStringList { "20240309070530.txt", "elsewhere.txt" }
                : QStringList { "20240309070530.txt" };
            EXPECT_EQ(entriesOf(tmp.path()).size(), expected.size()) << "no temporary left";
        }
    }
}
