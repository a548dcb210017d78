#include "UTF8TextFile.h"
#include "UtilityTestSupport.h"

#include "platform/mfc/Exceptions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString u16(const char16_t* s) { return mfc::CString::fromUnits(s, -1); }

std::vector<QString> toQ(const std::vector<CString>& lines)
{
    std::vector<QString> out;
    for (const auto& l : lines)
        out.push_back(l.toQString());
    return out;
}

class FileTest : public ::testing::Test
{
  protected:
    QString path(const char* name = "f.txt") const { return dir.filePath(QString::fromLatin1(name)); }
    std::u16string wpath(const char* name = "f.txt") const { return path(name).toStdU16String(); }
    QTemporaryDir dir;
};

struct ReadCase {
    const char* name;
    QByteArray bytes;
    std::vector<QString> lines;
};

QByteArray repeat(char c, int n) { return QByteArray(n, c); }

TEST_F(FileTest, ReadsTheFileForms)
{
    const QByteArray bom = hex("EF BB BF");
    const std::vector<ReadCase> cases = {
        {"empty file", {}, {}},
        {"mark alone", bom, {}},
        {"LF, last line open", hex("61 0A 62"), {"a", "b"}},
        {"LF, last line ended", hex("61 0A 62 0A"), {"a", "b"}},
        {"CR LF", hex("61 0D 0A 62 0D 0A"), {"a", "b"}},
        {"mark and LF, last line open", bom + hex("61 0A 62"), {"a", "b"}},
        {"mark and LF", bom + hex("61 0A 62 0A"), {"a", "b"}},
        {"mark and CR LF", bom + hex("61 0D 0A 62 0D 0A"), {"a", "b"}},
        {"lone LF", hex("0A"), {""}},
        {"empty second line", hex("61 0A 0A"), {"a", ""}},
        {"CR alone stays", hex("61 0D 62 0A"), {u16(u"a\rb")}},
        {"mark inside a line is text", hex("61 EF BB BF 0A"), {u16(u"a\uFEFF")}},
        {"second mark is text", bom + bom + hex("61"), {u16(u"\uFEFFa")}},
        {"2046 bytes", repeat('x', 2046) + "\n", {QString(2046, u'x')}},
        {"2047 bytes, whole", repeat('x', 2047) + "\n", {QString(2047, u'x')}},
        {"5000 bytes, whole", repeat('x', 5000) + "\n" + "y", {QString(5000, u'x'), "y"}},
        {"2-byte character across byte 2047",
         repeat('x', 2046) + hex("C5 82 0A"),
         {QString(2046, u'x') + u16(u"\u0142")}},
        {"3-byte character across byte 2047",
         repeat('x', 2045) + hex("E2 82 AC 0A"),
         {QString(2045, u'x') + u16(u"\u20AC")}},
        {"CR LF across the stream's buffer", repeat('x', 65535) + "\r\nz", {QString(65535, u'x'), "z"}},
        {"Polish and a pair",
         hex("C5 BC C3 B3 C5 82 77 0D 0A F0 9F 98 80"),
         {u16(u"\u017C\u00F3\u0142w"), u16(u"\U0001F600")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), c.bytes);
        UTF8TextFileReader reader(wpath().c_str());
        ASSERT_TRUE(reader.IsOpen());
        std::vector<CString> lines{CString(u"stale")};
        EXPECT_TRUE(reader.ReadAllLines(lines));
        EXPECT_EQ(toQ(lines), c.lines);
        EXPECT_EQ(reader.HasBOM(), c.bytes.startsWith(bom));
    }
}

// Many lines against the lines they were made from, so that line ends and
// lines near the working buffer's size fall at every place of the stream's
// 64 KiB buffer: LF and CR LF ends, LF runs, a CR alone, and a last line
// without an end. The lines share one block of text; each must stay itself
// when another is changed or dropped.
TEST_F(FileTest, ReaderMatchesTheLinesItWasMadeFrom)
{
    std::mt19937 rng(5);
    const char* pieces[] = {"a", "xyz ", "\xC5\xBC", "\xE2\x82\xAC", "\r."};
    const int longSizes[] = {2045, 2046, 2047, 2048, 2049, 4095, 4096, 70000};
    QByteArray bytes;
    std::vector<QString> expected;
    for (int i = 0; i < 4000; ++i) {
        QByteArray text;
        const int want = i % 97 == 3 ? longSizes[rng() % std::size(longSizes)] : static_cast<int>(rng() % 60);
        while (text.size() < want)
            text += rng() % 4 ? pieces[rng() % 2] : pieces[rng() % std::size(pieces)];
        bytes += text;
        expected.push_back(QString::fromUtf8(text));
        if (i < 3999) bytes += rng() % 3 == 0 ? "\r\n" : "\n";
    }
    writeBytes(path(), bytes);
    UTF8TextFileReader reader(wpath().c_str());
    std::vector<CString> lines;
    ASSERT_TRUE(reader.ReadAllLines(lines));
    const auto got = toQ(lines);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], expected[i]) << "line " << i;
    // Each line's text ends with a zero unit, as every string's does.
    for (const CString& l : lines)
        ASSERT_EQ(l.GetString()[l.GetLength()], u'\0');
    // Lengthening, dropping and rewriting lines leaves the others alone.
    for (std::size_t i = 0; i < lines.size(); i += 3)
        lines[i] += u"++";
    for (std::size_t i = 1; i < lines.size(); i += 3)
        lines[i] = CString();
    lines.erase(lines.begin() + 2);
    expected.erase(expected.begin() + 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t original = i < 2 ? i : i + 1;
        const QString want = original % 3 == 0   ? expected[i] + "++"
                             : original % 3 == 1 ? QString()
                                                 : expected[i];
        ASSERT_EQ(lines[i].toQString(), want) << "line " << original;
    }
}

// A zero byte or the 1A byte would cut the text without a word: the read
// fails instead, naming the file and the line, and with no line list.
TEST_F(FileTest, ZeroAndEndOfTextBytesAreRefusedNamingTheLine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int line;
    } cases[] = {
        {"zero inside a line", hex("61 0A 61 62 00 63 64 0A 65"), 2},
        {"zero first", hex("00 61 0A"), 1},
        {"zero past 2047 bytes", repeat('x', 3000) + hex("00") + "yy\nz", 1},
        {"zero in the stream's second buffer", QByteArray(70000, '\n') + hex("61 00"), 70001},
        {"zero in a long line past the stream's first buffer", repeat('x', 70000) + hex("00 0A"), 1},
        {"1A after a line end", hex("61 0A 1A 62 0A"), 2},
        {"1A inside a line", hex("61 0D 0A 62 1A 62 0A"), 2},
        {"1A first", hex("EF BB BF 1A"), 1},
        {"1A at the end", hex("61 0A 62 0A 1A"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("cut.txt"), c.bytes);
        for (bool all : {true, false}) {
            UTF8TextFileReader reader(wpath("cut.txt").c_str());
            std::vector<CString> lines;
            try {
                if (all) {
                    reader.ReadAllLines(lines);
                } else {
                    CString line;
                    while (reader.ReadLine(line))
                        lines.push_back(line);
                }
                ADD_FAILURE() << "read a file the text would be cut in";
            } catch (const mfc::COleException& e) {
                EXPECT_EQ(static_cast<uint32_t>(e.m_sc), 0x8007000Du);
                mfc::CString text;
                e.GetErrorMessage(text);
                EXPECT_EQ(text.toQString(),
                          QString("The data is invalid.\n\nFile: cut.txt\nLine: %1").arg(c.line));
            }
        }
    }
}

// A file large enough to be read in batches on several threads: its lines
// come back whole and in order, also across the pieces' bounds and with a
// line longer than a batch; a fault far into the file is named by its line,
// with the lines before it read.
TEST_F(FileTest, LargeFileReadOnThreadsKeepsOrderAndNamesTheLineAtFault)
{
    std::mt19937 rng(7);
    const char* pieces[] = {"ab ", "\xC5\xBC\xC3\xB3\xC5\x82w ", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\r."};
    QByteArray bytes;
    std::vector<QString> expected;
    while (bytes.size() < (12 << 20)) {
        const bool huge = expected.size() == 20000;
        QByteArray text;
        const int want = huge ? 3 << 20 : static_cast<int>(rng() % 300);
        while (text.size() < want)
            text += pieces[rng() % 8 < 6 ? rng() % 2 : rng() % std::size(pieces)];
        bytes += text;
        bytes += rng() % 4 == 0 ? "\r\n" : "\n";
        expected.push_back(QString::fromUtf8(text));
    }
    writeBytes(path(), bytes);
    {
        UTF8TextFileReader reader(wpath().c_str());
        std::vector<CString> lines;
        ASSERT_TRUE(reader.ReadAllLines(lines));
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(lines[i].toQString(), expected[i]) << "line " << i;
    }
    // The line numbers at which a fault goes in, each at the start of its line.
    const struct {
        const char* name;
        QByteArray fault;
        uint32_t code;
    } faults[] = {
        {"zero", hex("00"), 0x8007000Du}, {"E9", hex("E9"), 0x80070459u}, {"1A", hex("1A"), 0x8007000Du}};
    for (const std::size_t line : {std::size_t(1), expected.size() / 2, expected.size() - 1}) {
        qsizetype at = 0;
        for (std::size_t i = 1; i < line; ++i)
            at = bytes.indexOf('\n', at) + 1;
        for (const auto& f : faults) {
            SCOPED_TRACE(testing::Message() << f.name << " at line " << line);
            QByteArray faulty = bytes;
            faulty.insert(at, f.fault);
            // A later fault of another kind is never reached.
            faulty.insert(faulty.size() - 2, hex("C0 80"));
            writeBytes(path("faulty.txt"), faulty);
            UTF8TextFileReader reader(wpath("faulty.txt").c_str());
            std::vector<CString> lines;
            try {
                reader.ReadAllLines(lines);
                ADD_FAILURE() << "read a faulty file";
            } catch (const mfc::COleException& e) {
                EXPECT_EQ(static_cast<uint32_t>(e.m_sc), f.code);
                EXPECT_TRUE(e.m_context.toQString().endsWith(QString("Line: %1").arg(line)))
                    << e.m_context.toQString().toStdString();
            }
            ASSERT_EQ(lines.size(), line - 1);
            if (line > 1) {
                EXPECT_EQ(lines.back().toQString(), expected[line - 2]);
            }
        }
    }
}

// What a reader gives: its lines, or the error it raised and the lines it
// had read until then.
struct ReadOutcome {
    std::vector<QString> lines;
    QString error;
    bool ok = false;
};

ReadOutcome readWith(const std::u16string& path, bool all)
{
    ReadOutcome r;
    UTF8TextFileReader reader(path.c_str());
    std::vector<CString> lines;
    try {
        if (all) {
            r.ok = reader.ReadAllLines(lines);
        } else {
            CString line;
            while (reader.ReadLine(line))
                lines.push_back(line);
            r.ok = true;
        }
    } catch (const mfc::COleException& e) {
        mfc::CString text;
        e.GetErrorMessage(text);
        r.error = QString("%1 %2").arg(static_cast<uint32_t>(e.m_sc), 0, 16).arg(text.toQString());
    }
    r.lines = toQ(lines);
    return r;
}

// Large files of random text with CR, CR LF, LF runs, 4-byte forms, long
// lines and now and then a fault (a zero, a stray byte, a cut form, 1A): the
// whole-file read, in pieces or on several threads, comes to just what
// reading line by line does.
TEST_F(FileTest, LargeFileReadWholeAgreesWithReadingLineByLine)
{
    // Now and then a line longer than the reader's buffers.
    const QByteArray pieces[] = {"ab ",
                                 "\xC5\xBC\xC3\xB3\xC5\x82 ",
                                 "\r\n",
                                 "\n",
                                 "\r",
                                 "\n\n\n",
                                 "\xF0\x9F\x98\x80",
                                 QByteArray(150000, 'x')};
    // A zero, a stray byte, a cut 4-byte form, 1A, an overlong form.
    const QByteArray faults[] = {QByteArray(1, '\0'), hex("E9"), hex("F0 9F 98"), hex("1A"), hex("C0 80")};
    for (unsigned seed = 1; seed <= 9; ++seed) {
        std::mt19937 rng(seed);
        QByteArray bytes = seed % 2 ? hex("EF BB BF") : QByteArray();
        // Below and above the size from which the reader takes threads.
        const qsizetype size = seed % 3 ? 5 << 20 : 3 << 20;
        while (bytes.size() < size) {
            const unsigned at = rng() % 16 < 12 ? rng() % 2 : rng() % (std::size(pieces) - 1);
            bytes += pieces[rng() % 400 ? at : std::size(pieces) - 1];
        }
        // From the fifth on, each kind of fault somewhere in the first half,
        // and any kind somewhere after it.
        if (seed >= 5) {
            const auto half = static_cast<unsigned>(bytes.size() / 2);
            bytes.insert(half + rng() % half, faults[rng() % std::size(faults)]);
            bytes.insert(rng() % half, faults[seed % std::size(faults)]);
        }
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        writeBytes(path(), bytes);
        const ReadOutcome whole = readWith(wpath(), true);
        const ReadOutcome byLine = readWith(wpath(), false);
        EXPECT_EQ(whole.error.toStdString(), byLine.error.toStdString());
        EXPECT_EQ(whole.ok, byLine.ok);
        ASSERT_EQ(whole.lines.size(), byLine.lines.size());
        EXPECT_TRUE(whole.lines == byLine.lines);
    }
}

TEST_F(FileTest, InvalidUtf8FailsWithTheSystemCode)
{
    for (auto [bytes, line] : {std::pair{"61 0A E9 0A", 2},
                               {"C0 80", 1},
                               {"ED A0 80", 1},
                               {"F4 90 80 80", 1},
                               {"61 0D 0A 0D 0A E2 82", 3}}) {
        SCOPED_TRACE(bytes);
        writeBytes(path(), hex(bytes));
        UTF8TextFileReader reader(wpath().c_str());
        std::vector<CString> lines;
        try {
            reader.ReadAllLines(lines);
            ADD_FAILURE() << "read an ill-formed file";
        } catch (const mfc::COleException& e) {
            EXPECT_EQ(static_cast<uint32_t>(e.m_sc), 0x80070459u);
            mfc::CString text;
            e.GetErrorMessage(text);
            EXPECT_EQ(
                text.toQString(),
                QString("No mapping for the Unicode character exists in the target multi-byte code page."
                        "\n\nFile: f.txt\nLine: %1")
                    .arg(line));
        }
    }
}

TEST_F(FileTest, ClosedReaderLeavesOutputsAlone)
{
    UTF8TextFileReader reader(wpath("missing.txt").c_str());
    EXPECT_FALSE(reader.IsOpen());
    CString line(u"kept");
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(line, u"kept");
    std::vector<CString> lines{CString(u"kept")};
    EXPECT_FALSE(reader.ReadAllLines(lines));
    ASSERT_EQ(lines.size(), 1u);
}

TEST_F(FileTest, NamedPipeWithoutWriterOpensAndReadsNoLines)
{
    // Opening a named pipe must not wait for a writer that may never come.
    const QByteArray fifo = QFile::encodeName(path("pipe.txt"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    auto read = std::async(std::launch::async, [&] {
        UTF8TextFileReader reader(wpath("pipe.txt").c_str());
        std::vector<CString> lines{CString(u"old")};
        return reader.IsOpen() && reader.ReadAllLines(lines) ? lines.size() : std::size_t(99);
    });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the open waits for a writer";
        ::close(::open(fifo.constData(), O_WRONLY)); // lets the open end
    }
    EXPECT_EQ(read.get(), 0u);
}

TEST_F(FileTest, ReadErrorAtTheMarkRaises)
{
    // A folder opens but cannot be read: the first read fails.
    try {
        UTF8TextFileReader reader(dir.path().toStdU16String().c_str());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "UTF8TextFileReader::CheckBOM - File read error.");
    }
}

struct WriteCase {
    const char* name;
    std::vector<std::u16string> lines;
    QByteArray bytes;
};

TEST_F(FileTest, WritesMarkLinesAndLineEnds)
{
    const std::vector<WriteCase> cases = {
        {"zero lines", {}, hex("EF BB BF")},
        {"one empty line", {u""}, hex("EF BB BF 0D 0A")},
        {"e acute", {u"\u00E9"}, hex("EF BB BF C3 A9 0D 0A")},
        {"LF inside a line", {u"a\nb"}, hex("EF BB BF 61 0D 0A 62 0D 0A")},
        {"CR inside a line", {u"a\rb"}, hex("EF BB BF 61 0D 62 0D 0A")},
        {"surrogate pair", {u"\U0001F600"}, hex("EF BB BF F0 9F 98 80 0D 0A")},
        {"unpaired surrogate", {u"\xD800x"}, hex("EF BB BF EF BF BD 78 0D 0A")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            UTF8TextFileWriter writer(wpath().c_str());
            ASSERT_TRUE(writer.IsOpen());
            for (const auto& l : c.lines)
                EXPECT_TRUE(writer.WriteLine(l.c_str()));
        }
        EXPECT_EQ(readBytes(path()).toHex(' '), c.bytes.toHex(' '));
    }
}

// Many lines in one file, against the bytes built by hand: short and long lines
// (past the stream's 64 KiB buffer), LF runs and a CR alone inside lines,
// empty lines, and a last line ending in LF.
TEST_F(FileTest, WriterMatchesAReferenceOverManyLines)
{
    std::mt19937 rng(11);
    const char16_t* pieces[] = {u"abc ", u"\u017C\u00F3\u0142w", u"\n",     u"\n\n\n", u"\r",
                                u"\r\n", u"\U0001F600",          u"\u20AC", u"\xDC00"};
    const char* bytes[] = {"abc ",   "\xC5\xBC\xC3\xB3\xC5\x82w", "\r\n",         "\r\n\r\n\r\n", "\r",
                           "\r\r\n", "\xF0\x9F\x98\x80",          "\xE2\x82\xAC", "\xEF\xBF\xBD"};
    std::vector<std::u16string> lines;
    QByteArray expected = hex("EF BB BF");
    for (int i = 0; i < 3000; ++i) {
        const int count = i % 500 == 7 ? 30000 : static_cast<int>(rng() % 40);
        std::u16string line;
        for (int k = 0; k < count; ++k) {
            const unsigned at = rng() % 100 < 70 ? rng() % 2 : rng() % std::size(pieces);
            line += pieces[at];
            expected += bytes[at];
        }
        expected += "\r\n";
        lines.push_back(line);
    }
    {
        UTF8TextFileWriter writer(wpath().c_str());
        ASSERT_TRUE(writer.IsOpen());
        for (const auto& l : lines)
            ASSERT_TRUE(writer.WriteLine(l.c_str()));
        ASSERT_TRUE(writer.Close());
    }
    const QByteArray got = readBytes(path());
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

TEST_F(FileTest, SurrogatePairRoundTrips)
{
    {
        UTF8TextFileWriter writer(wpath().c_str());
        writer.WriteLine(u"a\U0001F600b");
    }
    UTF8TextFileReader reader(wpath().c_str());
    std::vector<CString> lines;
    ASSERT_TRUE(reader.ReadAllLines(lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].toQString(), u16(u"a\xD83D\xDE00"
                                        u"b"));
}

TEST_F(FileTest, WriterReplacesKeepingPermissionsAndNoLeftovers)
{
    writeBytes(path(), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    {
        UTF8TextFileWriter writer(wpath().c_str());
        writer.WriteLine(u"new");
        // Until it is closed, the old file stands.
        EXPECT_EQ(readBytes(path()), "old");
        EXPECT_TRUE(writer.Close());
    }
    EXPECT_EQ(readBytes(path()), hex("EF BB BF 6E 65 77 0D 0A"));
    struct stat st {
    };
    ::stat(QFile::encodeName(path()).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"f.txt"});
}

TEST_F(FileTest, WriterCannotCreateInAMissingFolder)
{
    UTF8TextFileWriter writer(wpath("no/such/folder.txt").c_str());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.WriteLine(u"x"));
}

// Limits the size of files this process may write, for one test.
class FileSizeLimit
{
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit l = old_;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

TEST_F(FileTest, FailedWriteKeepsTheOldFile)
{
    const QByteArray old = hex("EF BB BF 6F 6C 64 0D 0A");
    writeBytes(path(), old);
    bool closed = true;
    {
        FileSizeLimit limit(4096);
        UTF8TextFileWriter writer(wpath().c_str());
        ASSERT_TRUE(writer.IsOpen());
        const std::u16string line(1000, u'x');
        for (int i = 0; i < 200; ++i)
            writer.WriteLine(line.c_str());
        closed = writer.Close();
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(readBytes(path()), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"f.txt"});
}

} // namespace
