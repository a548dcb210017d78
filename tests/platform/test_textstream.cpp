/*
 * Checks win::TextStream, a stream opened with a mode string such as "rt", "rb", "wt" or "wb", and
 * io::OpenForReading. The fixture keeps a single file, s.txt, in a temporary directory. It writes
 * raw bytes there, reads them back through the stream and compares the result with the raw bytes.
 * Text mode is expected to turn CR LF into LF, to end at a 0x1a byte and to write each LF as CR
 * LF, while binary mode passes bytes through unchanged.
 */
#include "platform/io/OpenRead.h"
#include "platform/win/TextStream.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

class TextStreamTest : public ::testing::Test
{
  protected:
    // Each call truncates and rewrites the same s.txt, so the "rt" and "rb" reads of one case both
    // see that case's bytes.
    QString put(const QByteArray& bytes)
    {
        const QString p = dir.filePath("s.txt");
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return p;
    }
    QByteArray get()
    {
        QFile f(dir.filePath("s.txt"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The 7-byte buffer makes reads stop in the middle of lines, so a CR LF pair can be split
    // across two read calls. Once read returns 0, the stream must report eof.
    QByteArray readAll(const QString& p, const char* mode)
    {
        auto s = win::TextStream::open(p, mode);
        EXPECT_TRUE(s);
        QByteArray out;
        char buf[7];
        std::size_t n;
        while ((n = s->read(buf, 1, sizeof buf)) > 0)
            out.append(buf, static_cast<qsizetype>(n));
        EXPECT_TRUE(s->eof());
        return out;
    }
    QTemporaryDir dir;
};

TEST_F(TextStreamTest, TextModeReading)
{
    // Only a CR directly before LF is dropped, so "a\r\r\nb" yields "a\r\nb", and a CR at the very
    // end stays. The 65535-byte cases put the CR at offset 65535 and its follower at offset 65536.
    struct Case {
        QByteArray file, text;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb", "a\rb"},
        {"a\r\r\nb", "a\r\nb"},
        {"a\r", "a\r"},
        {"a\nb\x1a"
         "c\r\n",
         "a\nb"},
        {"\x1a", ""},
        {QByteArray(70000, 'x') + "\r\n", QByteArray(70000, 'x') + "\n"},
        {QByteArray(65535, 'x') + "\r\n", QByteArray(65535, 'x') + "\n"},
        {QByteArray(65535, 'x') + "\ry", QByteArray(65535, 'x') + "\ry"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readAll(put(c.file), "rt"), c.text) << c.file.left(20).toHex().toStdString();
        EXPECT_EQ(readAll(put(c.file), "rb"), c.file);
    }
}

TEST_F(TextStreamTest, GetsStopsAtLineEndOrLimit)
{
    // The length 14 is given explicitly because the data holds a zero byte. With a limit of 5,
    // gets returns at most 4 characters plus the terminator, so "defgh" comes back as "defg" (n =
    // 4) and then "h\n".
    auto s = win::TextStream::open(put(QByteArray("abc\r\ndefgh\r\n\x00z", 14)), "rt");
    ASSERT_TRUE(s);
    char buf[5];
    std::size_t n = 0;
    ASSERT_TRUE(s->gets(buf, 5, &n));
    EXPECT_STREQ(buf, "abc\n");
    ASSERT_TRUE(s->gets(buf, 5, &n));
    EXPECT_STREQ(buf, "defg");
    EXPECT_EQ(n, 4u);
    ASSERT_TRUE(s->gets(buf, 5, &n));
    EXPECT_STREQ(buf, "h\n");
    EXPECT_FALSE(s->eof());
    // The result "\0z" can't be checked as a string, so the test checks n and buf[1] instead.
    // After it, eof is set and the next gets fails until rewind clears eof.
    ASSERT_TRUE(s->gets(buf, 5, &n)); // a zero byte counts as read
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(buf[1], 'z');
    EXPECT_TRUE(s->eof());
    EXPECT_FALSE(s->gets(buf, 5, &n));
    s->rewind();
    EXPECT_FALSE(s->eof());
    ASSERT_TRUE(s->gets(buf, 5, &n));
    EXPECT_STREQ(buf, "abc\n");
}

TEST_F(TextStreamTest, TextModeWritingAndBinary)
{
    {
        auto s = win::TextStream::open(dir.filePath("s.txt"), "wt");
        ASSERT_TRUE(s);
        // print returns the 4 characters it was given, and write returns the item count 2. On disk
        // each LF has become CR LF, and the lone CR stays as it was.
        EXPECT_EQ(s->print("a\nb\r"), 4);
        EXPECT_EQ(s->write("\n\n", 1, 2), 2u);
        EXPECT_EQ(s->close(), 0);
    }
    EXPECT_EQ(get(), "a\r\nb\r\r\n\r\n");
    {
        auto s = win::TextStream::open(dir.filePath("s.txt"), "wb");
        s->print("a\nb");
    }
    EXPECT_EQ(get(), "a\nb");
}

TEST_F(TextStreamTest, ReplacingStreamTouchesTheTargetOnlyAtClose)
{
    put("old");
    // The third argument asks for replacement: s.txt must still read "old" until close succeeds.
    auto s = win::TextStream::open(dir.filePath("s.txt"), "wt", true);
    ASSERT_TRUE(s);
    s->print(std::string(200000, 'n'));
    EXPECT_EQ(get(), "old");
    EXPECT_EQ(s->close(), 0);
    EXPECT_EQ(get().size(), 200000);
}

// The open-for-reading road of both programs: a device is refused at once (it
// would be read without end), a named pipe is not, and a file over the
// caller's limit is refused before any of it is read.
TEST_F(TextStreamTest, ReadingRefusesDevicesAndFilesOverTheLimit)
{
    const QString zero = dir.filePath("zero.htm");
    // The link has a .htm name, but it is refused with ENODEV because of what it points to.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    for (const QString& device : {zero, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(device.toStdString());
        errno = 0;
        EXPECT_EQ(io::OpenForReading(device), -1);
        EXPECT_EQ(errno, ENODEV);
        EXPECT_FALSE(win::TextStream::open(device, "rt"));
    }
    const QByteArray fifo = QFile::encodeName(dir.filePath("pipe"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    EXPECT_TRUE(win::TextStream::open(dir.filePath("pipe"), "rt", false, 10));

    const QString big = put("");
    // The limit includes its own value: a 5000-byte file passes with a limit of 5000 and with no
    // limit, but fails with 4999, which sets errno to EFBIG.
    ASSERT_TRUE(QFile::resize(big, 5000)); // sparse: no data to read
    EXPECT_TRUE(win::TextStream::open(big, "rt", false, 5000));
    EXPECT_TRUE(win::TextStream::open(big, "rt"));
    EXPECT_FALSE(win::TextStream::open(big, "rt", false, 4999));
    errno = 0;
    EXPECT_EQ(io::OpenForReading(big, 4999), -1);
    EXPECT_EQ(errno, EFBIG);
}

TEST_F(TextStreamTest, MissingFileDoesNotOpen)
{
    EXPECT_FALSE(win::TextStream::open(dir.filePath("none"), "rt"));
    EXPECT_FALSE(win::TextStream::open(dir.filePath("no/dir/x"), "wt"));
    EXPECT_FALSE(win::TextStream::open(dir.filePath("no/dir/x"), "wt", true));
}

} // namespace
