// The document tab's raw load (readFile, then AssignLoaded) leaves the editor
// control exactly as its own LoadFromFile does.
#include "DocumentTab.h"
#include "platform/rtl/Errors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace synedit;

namespace
{

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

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

        TSynMemo loaded, assigned;
        loaded.Lines().LoadFromFile(path);
        const auto [lines, lineBreak] = DocumentTab::readFile(path);
        assigned.Lines().AssignLoaded(lines, lineBreak);

        EXPECT_EQ(lines, loaded.Lines().ToVector()) << bytes.toStdString();
        EXPECT_EQ(assigned.Lines().ToVector(), loaded.Lines().ToVector()) << bytes.toStdString();
        EXPECT_EQ(assigned.Lines().Count(), loaded.Lines().Count()) << bytes.toStdString();
        EXPECT_EQ(lineBreak, loaded.Lines().LineBreak()) << bytes.toStdString();
        EXPECT_FALSE(assigned.Modified());
        // The control's own write keeps the break it remembered.
        loaded.Lines().SaveToFile(path + ".own");
        assigned.Lines().SaveToFile(path + ".assigned");
        EXPECT_EQ(readAll(path + ".assigned"), readAll(path + ".own")) << bytes.toStdString();
    }
}

TEST(DocumentTabRead, MissingFileOrFolder)
{
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath("missing"), dir.path(), QString()}) {
        try {
            DocumentTab::readFile(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const vcl::EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + path);
        }
    }
}
