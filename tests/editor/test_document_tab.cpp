// The document tab's load (readFile, then takeDecoded over the whole buffer)
// leaves the editor control exactly as its own LoadFromFile does unconverted,
// and as a plain line-by-line decoding of the file does in every working
// encoding.
#include "DocumentTab.h"
#include "editor/text/Charset.h"
#include "platform/rtl/Errors.h"
#include "platform/synedit/Cp1250Text.h"
#include "platform/win/CodePage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace synedit;

namespace
{

// Reads a file's whole content, so the two saved copies below can be compared byte for byte.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Files made of pieces that meet at every place: breaks of each kind, Polish
// letters, characters CP-1250 lacks, byte-order marks, ill-formed bytes (also
// at the end of the file), charset mentions; lines longer than 64 bytes.
std::vector<std::string> pieceFiles()
{
    const std::vector<std::string> pieces = {"a",
                                             "Zażółć gęślą jaźń",
                                             "\r",
                                             "\n",
                                             "\r\n",
                                             "\xE2\x82\xAC",
                                             "\xE2\x80\x9E",
                                             "\xC5",
                                             "\x80",
                                             "\xEF\xBB\xBF",
                                             "\xF0\x9F\x98\x80",
                                             "\xC4\x80",
                                             "\xC3",
                                             "\xE2\x82",
                                             "\xC0\x80",
                                             "\xED\xA0\x80",
                                             "\xB9\xA5\xA1",
                                             "ChArSeT=UTF-8",
                                             "charset=iso-8859-2",
                                             "\xC2\x81",
                                             "\xCB\x87",
                                             "\t"};
    // Fixed edge cases come before the random files: an empty file, lone breaks, a byte-order mark
    // after the first line, and truncated UTF-8 at the file's end and just before a break.
    std::vector<std::string> files = {"",
                                      "\r\n",
                                      "\r",
                                      "\n",
                                      "a",
                                      "a\n\xEF\xBB\xBF",
                                      "\xEF\xBB\xBF",
                                      "\xEF\xBB\xBF\r\n",
                                      "\xEF\xBB\xBF"
                                      "a\r\nb",
                                      "z\xC5",
                                      "\xC5\r\n",
                                      "\xC5\r",
                                      "x\xE2\x82",
                                      "x\xE2\x82\n",
                                      "\r\r\n\n",
                                      "\n\r"};
    // A fixed-seed linear congruential generator makes the 300 files the same on every run, so a
    // failure can be reproduced; the upper bits (>> 16) are used because its low bits repeat
    // quickly.
    unsigned seed = 1250;
    for (int f = 0; f < 300; ++f) {
        std::string file;
        seed = seed * 1103515245u + 12345u;
        // Each file gets 0 to 119 pieces, so random empty files occur too.
        const int count = static_cast<int>((seed >> 16) % 120);
        for (int i = 0; i < count; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Mostly plain text, so that the blocks the decoder takes whole occur.
            const unsigned pick = (seed >> 16) % (pieces.size() * 3);
            file += pick < pieces.size() ? pieces[pick] : pick % 2 ? "abcdefgh ijklmnop" : "\xC4\x85\xC5\x82";
        }
        files.push_back(std::move(file));
    }
    return files;
}

// The length of the well-formed UTF-8 sequence at p, or 0: one to four bytes,
// shortest form, no surrogate, nothing above U+10FFFF.
std::size_t wellFormedAt(std::string_view s, std::size_t p)
{
    // b reads without a bounds check, so only index 0 is read directly (the caller keeps p <
    // size); `in` checks the bounds before reading any later byte.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[p + i]); };
    const auto in = [&](std::size_t i, unsigned lo, unsigned hi) {
        return p + i < s.size() && b(i) >= lo && b(i) <= hi;
    };
    const unsigned lead = b(0);
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 fall through to 0 because they could only start overlong forms; "\xC0\x80"
    // therefore gives two ill-formed bytes, not one.
    if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After 0xE0 the second byte must be at least 0xA0 (no overlong form), and after 0xED at
        // most 0x9F (no surrogate); "\xED\xA0\x80" thus breaks into three single ill-formed bytes.
        const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80, hi = lead == 0xED ? 0x9F : 0xBF;
        return in(1, lo, hi) && in(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After 0xF0 the second byte must be at least 0x90, and after 0xF4 at most 0x8F, which
        // keeps the value at or below U+10FFFF.
        const unsigned lo = lead == 0xF0 ? 0x90 : 0x80, hi = lead == 0xF4 ? 0x8F : 0xBF;
        return in(1, lo, hi) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    }
    // Stray continuation bytes and leads 0xF5..0xFF are never well formed.
    return 0;
}

// One line as the road of the working encoding reads it, counting ill-formed bytes.
std::string decodeLine(std::string_view line, int working, std::size_t& broken)
{
    std::string out;
    if (working == 0) {
        for (std::size_t p = 0; p < line.size();) {
            const std::size_t n = wellFormedAt(line, p);
            out += n ? line.substr(p, n) : "?";
            broken += n ? 0 : 1;
            p += n ? n : 1;
        }
        return out;
    }
    // The other roads map byte by byte and never count anything broken: 1 uses IsoToUnicode, 2
    // first passes the byte through IsoToCp1250Replace and then cp1250ToUnicode, and any other
    // value uses cp1250ToUnicode directly; the result is returned as UTF-8.
    QString text;
    for (char c : line) {
        auto byte = static_cast<unsigned char>(c);
        if (working == 2) charset::IsoToCp1250Replace(&c, 1, reinterpret_cast<char*>(&byte));
        text += QChar(working == 1 ? charset::IsoToUnicode(byte) : win::cp1250ToUnicode(byte));
    }
    return text.toStdString();
}

} // namespace

TEST(DocumentTabRead, SameDocumentAsDecodedLineByLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    // One tab is reused for every file and encoding, so each takeDecoded must replace all earlier
    // content and leave the control unmodified.
    DocumentTab doc(path);
    for (const std::string& bytes : pieceFiles()) {
        QFile f(path);
        // Truncate is needed because a later file may be shorter than the one written before it.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        f.close();
        // The file in hex goes into every failure message, so a failing case can be rebuilt.
        const std::string shown = QByteArray::fromStdString(bytes).toHex().toStdString();

        // The detection finds the same line and the same undeclared UTF-8.
        bool hasCR = false, hasLF = false;
        const std::vector<std::string> lines = splitRawLines(bytes.data(), bytes.size(), hasCR, hasLF);
        const auto byLine = charset::FindCharsetLine(lines);
        // The search over the whole buffer must agree with the per-line search on both the line
        // index and its lowered text.
        const auto whole = charset::FindCharsetLineInFile(bytes);
        ASSERT_EQ(whole.has_value(), byLine.has_value()) << shown;
        if (whole) {
            EXPECT_EQ(whole->index, byLine->index) << shown;
            EXPECT_EQ(whole->lowered, byLine->lowered) << shown;
        }

        // Only LF gives LF and only CR gives CR; both kinds, or no break at all (e.g. "" or
        // "\r\r\n\n"), give CRLF.
        const TLineBreak lineBreak = hasLF && !hasCR   ? TLineBreak::LF
                                     : hasCR && !hasLF ? TLineBreak::CR
                                                       : TLineBreak::CRLF;
        // Values 3 and -1 both take the last branch of decodeLine, so they share one expectation.
        for (int working : {0, 1, 2, 3, -1}) {
            std::string expected;
            std::size_t broken = 0;
            // The index of the first line holding a replacement, or -1 when no line holds one.
            int firstBroken = -1;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::string_view line(lines[i]);
                // A byte-order mark opens only the file.
                if (i == 0 && working == 0 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
                const std::size_t before = broken;
                // Lines are joined with '\n' whatever the file's breaks, so N lines give N-1
                // separators and no lines give "".
                if (i > 0) expected += '\n';
                expected += decodeLine(line, working, broken);
                if (broken != before && firstBroken < 0) firstBroken = static_cast<int>(i);
            }
            const codec::DecodedDocument text = doc.takeDecoded(DocumentTab::readFile(path), working);
            TSynMemo& memo = *doc.memo();
            EXPECT_EQ(memo.BufferText(), expected) << shown << " " << working;
            EXPECT_EQ(memo.Lines().Count(), static_cast<int>(lines.size())) << shown << " " << working;
            EXPECT_EQ(memo.Lines().LineBreak(), lineBreak) << shown << " " << working;
            // Only the UTF-8 road (0) can count replacements; every other road expects 0.
            EXPECT_EQ(text.replaced, broken) << shown << " " << working;
            EXPECT_EQ(text.firstReplacedLine, firstBroken) << shown << " " << working;
            EXPECT_FALSE(memo.Modified());
        }
    }
}

TEST(DocumentTabRead, SameDocumentAsLoadFromFile)
{
    // The files include a NUL byte, high bytes, mixed breaks and trailing empty lines.
    const QByteArray files[] = {"",
                                "\r\n",
                                "a",
                                "a\r\n",
                                "a\r\nb",
                                "a\n\nb\n",
                                "c\rd\r",
                                "mixed\r\nlf\nend",
                                "\xB9\xA5\r\n\x81\x98\x00z",
                                "\n\n",
                                "\r\r\n\n"};
    QTemporaryDir dir;
    int n = 0;
    for (const QByteArray& bytes : files) {
        const QString path = dir.filePath(QStringLiteral("f%1").arg(n++));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();

        // The reference is the control reading the file through its own LoadFromFile.
        TSynMemo loaded;
        loaded.Lines().LoadFromFile(path);
        DocumentTab doc(path);
        DocumentTab::RawFile raw = DocumentTab::readFile(path);
        // readFile hands back the file's bytes as they are, the embedded NUL included.
        EXPECT_EQ(raw.bytes, bytes.toStdString());
        doc.takeDecoded(std::move(raw), -1); // unconverted
        TSynMemo& assigned = *doc.memo();

        EXPECT_EQ(assigned.Lines().ToVector(), loaded.Lines().ToVector()) << bytes.toStdString();
        EXPECT_EQ(assigned.Lines().Count(), loaded.Lines().Count()) << bytes.toStdString();
        EXPECT_EQ(assigned.Lines().LineBreak(), loaded.Lines().LineBreak()) << bytes.toStdString();
        EXPECT_FALSE(assigned.Modified());
        // The control's own write keeps the break it remembered.
        loaded.Lines().SaveToFile(path + ".own");
        assigned.Lines().SaveToFile(path + ".assigned");
        EXPECT_EQ(readAll(path + ".assigned"), readAll(path + ".own")) << bytes.toStdString();
    }
}

TEST(DocumentTabRead, NamedPipeWithoutWriterReadsAsEmpty)
{
    // Opening a named pipe must not wait for a writer that may never come:
    // the window would freeze with every other document in it.
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("pipe.html"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // The read runs on another thread so a blocking open shows up as a timeout instead of hanging
    // the test run.
    auto read =
        std::async(std::launch::async, [&] { return DocumentTab::readFile(dir.filePath("pipe.html")); });
    // After ten seconds the read counts as stuck; opening and closing the write end then gives the
    // reader end of file, so get() below returns.
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the read waits for a writer";
        ::close(::open(fifo.constData(), O_WRONLY)); // lets the read end
    }
    EXPECT_EQ(read.get().bytes, "");
}

TEST(DocumentTabRead, MissingFileFolderOrDevice)
{
    // A device is refused at once: /dev/zero would be read without end.
    QTemporaryDir dir;
    // A missing file, a directory, an empty path and a device; each must throw EFOpenError whose
    // message ends with that path (for the empty path, nothing follows "Cannot open file ").
    for (const QString& path : {dir.filePath("missing"), dir.path(), QString(), QString("/dev/zero")}) {
        try {
            DocumentTab::readFile(path);
            // Reached only if readFile returned instead of throwing.
            ADD_FAILURE() << path.toStdString();
        } catch (const vcl::EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + path);
        }
    }
}
