// The document tab's load (readFile, then takeDecoded over the whole buffer)
// leaves the editor control exactly as its own LoadFromFile does unconverted,
// and as the line road (lines split, decoded one by one, assigned) does in
// every working encoding.
#include "DocumentTab.h"
#include "platform/rtl/Errors.h"
#include "platform/synedit/Cp1250Text.h"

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
    unsigned seed = 1250;
    for (int f = 0; f < 300; ++f) {
        std::string file;
        seed = seed * 1103515245u + 12345u;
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

} // namespace

TEST(DocumentTabRead, SameDocumentAsTheLineRoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    TSynMemo old;
    DocumentTab doc(path);
    for (const std::string& bytes : pieceFiles()) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        f.close();
        const std::string shown = QByteArray::fromStdString(bytes).toHex().toStdString();

        // The detection finds the same line and the same undeclared UTF-8.
        bool hasCR = false, hasLF = false;
        const std::vector<std::string> lines = splitRawLines(bytes.data(), bytes.size(), hasCR, hasLF);
        const auto byLine = charset::FindCharsetLine(lines);
        const auto whole = charset::FindCharsetLineInFile(bytes);
        ASSERT_EQ(whole.has_value(), byLine.has_value()) << shown;
        if (whole) {
            EXPECT_EQ(whole->index, byLine->index) << shown;
            EXPECT_EQ(whole->lowered, byLine->lowered) << shown;
        }
        EXPECT_EQ(codec::IsUndeclaredUtf8(std::string_view(bytes)), codec::IsUndeclaredUtf8(lines)) << shown;

        const TLineBreak lineBreak = hasLF && !hasCR   ? TLineBreak::LF
                                     : hasCR && !hasLF ? TLineBreak::CR
                                                       : TLineBreak::CRLF;
        for (int working : {0, 1, 2, 3, -1}) {
            const codec::DecodedText decoded = codec::DecodeLines(lines, working);
            old.Lines().AssignLoaded(decoded.lines, lineBreak);

            const codec::DecodedDocument text = doc.takeDecoded(DocumentTab::readFile(path), working);
            TSynMemo& memo = *doc.memo();
            EXPECT_EQ(memo.BufferText(), old.BufferText()) << shown << " " << working;
            EXPECT_EQ(memo.Lines().Count(), old.Lines().Count()) << shown << " " << working;
            EXPECT_EQ(memo.Lines().LineBreak(), old.Lines().LineBreak()) << shown << " " << working;
            EXPECT_EQ(text.replaced, decoded.replaced) << shown << " " << working;
            EXPECT_EQ(text.firstReplacedLine, decoded.firstReplacedLine) << shown << " " << working;
            EXPECT_FALSE(memo.Modified());
        }
    }
}

TEST(DocumentTabRead, SameDocumentAsLoadFromFile)
{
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

        TSynMemo loaded;
        loaded.Lines().LoadFromFile(path);
        DocumentTab doc(path);
        DocumentTab::RawFile raw = DocumentTab::readFile(path);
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
    auto read =
        std::async(std::launch::async, [&] { return DocumentTab::readFile(dir.filePath("pipe.html")); });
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
    for (const QString& path : {dir.filePath("missing"), dir.path(), QString(), QString("/dev/zero")}) {
        try {
            DocumentTab::readFile(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const vcl::EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + path);
        }
    }
}
