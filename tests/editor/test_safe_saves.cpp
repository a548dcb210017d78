// Saving a document where the write can fail or the file is shared: a full
// disk, a second hard link, a file of another user, a save killed midway.
#include "Charset.h"
#include "DocumentCodec.h"
#include "EditorFixture.h"
#include "SaveFaults.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace
{

// 7,000 bytes of lines that look like a page.
QByteArray page()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < 7000; ++i)
        bytes += "<p>wiersz " + QByteArray::number(i) + " zażółć gęślą jaźń</p>\r\n";
    bytes.truncate(6998);
    return bytes + "\r\n";
}

class SafeSavesTest : public EditorTest
{
  protected:
    TForm1& open(const QString& path)
    {
        TForm1& f = form ? *form : makeForm();
        f.OpenDocumentTab(QFileInfo(path).fileName(), path);
        return f;
    }
    void save(TForm1& f) { f.Run(&TForm1::mnuZapisClick); }
};

TEST_F(SafeSavesTest, AFullDiskKeepsTheOldFileAndTheDocumentModified)
{
    SmallTmpfs fs(dir.path(), "12k");
    if (!fs.mounted()) GTEST_SKIP() << fs.reason();
    const QByteArray old = page();
    const QString path = fs.filePath("doc.htm");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(old);
    out.close();

    TForm1& f = open(path);
    f.ActiveMemo()->SetSelText(std::string(3000, 'x').c_str());
    expectError("Cannot create file " + path);
    save(f);
    EXPECT_EQ(read(path), old);
    EXPECT_TRUE(f.ActiveMemo()->Modified());
    EXPECT_EQ(allEntries(fs.path()), QStringList{"doc.htm"});
}

TEST_F(SafeSavesTest, ASaveKeepsTheFilesLinksOwnerAndGroup)
{
    const QString path = write("shared.htm", "old\r\n");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::link(name.constData(), QFile::encodeName(dir.filePath("other.htm")).constData()), 0);
    ASSERT_EQ(::chown(name.constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(name.constData(), 0664), 0);

    TForm1& f = open(path);
    f.ActiveMemo()->SetSelText("new ");
    save(f);
    EXPECT_FALSE(f.ActiveMemo()->Modified());
    EXPECT_EQ(read(dir.filePath("other.htm")), "new old\r\n");
    const struct stat st = statOf(path);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(SafeSavesTest, ReadOnlyFilesAreRefusedAlsoToRoot)
{
    const QString path = write("ro.htm", "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    TForm1& f = open(path);
    f.ActiveMemo()->SetSelText("x");
    expectError("Cannot create file " + path);
    save(f);
    EXPECT_EQ(read(path), "old\r\n");
    EXPECT_EQ(statOf(path).st_mode & 07777, 0444u);
    EXPECT_TRUE(f.ActiveMemo()->Modified());
}

// The document write itself, in a child process: killed midway, or run as an
// ordinary user.
TEST_F(SafeSavesTest, TheDocumentWriteKilledMidwayLeavesTheOldFileWhole)
{
    // 30000 lines of 1000 letters ą each, as the editor control holds them.
    std::string line;
    for (int i = 0; i < 1000; ++i)
        line += "\xC4\x85";
    std::string text;
    for (int i = 0; i < 30000; ++i)
        text += (i ? "\n" : "") + line;
    // On a busy machine the child may finish its 60 MB before the kill lands:
    // then the old file is put back and the save tried again.
    QString path;
    bool killed = false;
    for (int attempt = 0; attempt < 5 && !killed; ++attempt) {
        path = write("big.htm", page());
        killed = killInTheMiddleOfASave(dir.path(), "big.htm", 4 << 20, [&] {
            try {
                codec::WriteDocumentTextFile(path, text, true, ckUtf8);
            } catch (...) {
            }
        });
    }
    ASSERT_TRUE(killed);
    EXPECT_EQ(read(path), page());
}

// A real file-size limit (ulimit -f) in a child process that starts as the
// program does: on both roads the save fails as on a full disk, with the
// usual message, and the process goes on with the old file whole.
TEST_F(SafeSavesTest, AFileSizeLimitFailsTheDocumentWriteAndTheEditorGoesOn)
{
    // 300 lines of 1000 letters ą each, as the editor control holds them: 600 KB.
    std::string line;
    for (int i = 0; i < 1000; ++i)
        line += "\xC4\x85";
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += (i ? "\n" : "") + line;
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked, written in place" : "replaced");
        const QString path = write("a.htm", page());
        if (linked) {
            ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                             QFile::encodeName(dir.filePath("other.htm")).constData()),
                      0);
        }
        const int result = runWithFileSizeLimit(200 << 10, [&] {
            try {
                codec::WriteDocumentTextFile(path, text, true, ckUtf8);
                return 0;
            } catch (const vcl::EFCreateError& e) {
                return e.Message() == "Cannot create file " + path ? 1 : 2;
            }
        });
        EXPECT_EQ(result, 1); // not 0 (saved), not -SIGXFSZ (ended)
        EXPECT_EQ(read(path), page());
        if (linked) {
            EXPECT_EQ(read(dir.filePath("other.htm")), page());
        }
        EXPECT_EQ(allEntries(dir.path()),
                  linked ? (QStringList{"a.htm", "other.htm"}) : QStringList{"a.htm"});
        QFile::remove(dir.filePath("other.htm"));
    }
}

TEST_F(SafeSavesTest, AFileSizeLimitFailsTheSettingsWriteAndTheEditorGoesOn)
{
    const QByteArray old = "700\r\n500\r\n5\r\n5\r\n";
    const QString settings = write("Quorvel.dat", old);
    TForm1& f = makeForm();
    f.resize(640, 480);
    const int result = runWithFileSizeLimit(8, [&] {
        bool reported = false;
        dialogs.box([&](const ui::MessageBoxRequest& r) {
            reported = r.text == "Cannot create file " + settings;
            return ui::Button::Ok;
        });
        f.close();
        return reported ? 1 : 0;
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(read(settings), old);
    EXPECT_EQ(allEntries(dir.path()), QStringList{"Quorvel.dat"});
}

TEST_F(SafeSavesTest, AUsersFileInAFolderTheUserCannotWriteCanBeSaved)
{
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = write("mine.htm", "old\r\n");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), kNobody, kNobody), 0);
    const int result = runAsUser(kNobody, [&] {
        try {
            codec::WriteDocumentTextFile(path, "\xC4\x85", true, ckUtf8);
            return 0;
        } catch (const vcl::Exception&) {
            return 1;
        }
    });
    ASSERT_NE(result, -1) << "could not run as user " << kNobody;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read(path), "\xC4\x85\r\n");
    EXPECT_EQ(statOf(path).st_uid, kNobody);
}

} // namespace

TEST_F(SafeSavesTest, AFullDiskKeepsTheOldWindowBounds)
{
    SmallTmpfs fs(dir.path(), "12k");
    if (!fs.mounted()) GTEST_SKIP() << fs.reason();
    const QByteArray old = "700\r\n500\r\n5\r\n5\r\n";
    const QString settings = fs.filePath("Quorvel.dat");
    QFile out(settings);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(old);
    out.close();
    form = std::make_unique<TForm1>(fs.filePath("Quorvel"));
    vcl::Application().MainForm = form.get();
    ASSERT_EQ(form->SettingsPath(), settings);
    // The rest of the file system taken by another file.
    QFile filler(fs.filePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();

    form->resize(640, 480);
    expectError("Cannot create file " + settings);
    form->close();
    EXPECT_EQ(read(settings), old);
    EXPECT_EQ(allEntries(fs.path()), (QStringList{"Quorvel.dat", "filler"}));
}
