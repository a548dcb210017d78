// Saving where the write can fail or the file is shared: a full disk, a
// read-only file, a second hard link, a file of another user, a save killed
// midway. Through the dialog where the user would see it, else the writer.
#include "PellwickDlg.h"
#include "UTF8TextFile.h"
#include "UtilityTestSupport.h"
#include "resource.h"

#include "SaveFaults.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace
{

// A file of the utility's form of `bytes` bytes or a little more.
QByteArray textFile(int bytes, char letter)
{
    QByteArray out = hex("EF BB BF");
    for (int i = 0; out.size() < bytes; ++i)
        out += QByteArray(60, letter) + QByteArray::number(i) + "\r\n";
    return out;
}

class SafeSavesTest : public ::testing::Test
{
  protected:
    void SetUp() override { dlg.Create(); }
    void click(int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id))->click(); }

    // Loads `file` into the edit box through the Open command.
    void load(const QString& file)
    {
        ScriptedDialogs d;
        d.file(std::optional<QString>(file));
        d.box(ui::Button::Ok);
        ScriptedDialogs::Scope scope(d);
        click(IDC_BUTTON_OPEN);
    }
    // Saves the box to `file`; the one box shown must say `text`.
    void save(const QString& file, const QString& text)
    {
        ScriptedDialogs d;
        d.file(std::optional<QString>(file));
        d.box([text](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.text, text);
            return ui::Button::Ok;
        });
        ScriptedDialogs::Scope scope(d);
        click(IDC_BUTTON_SAVE);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    CPellwickDlg dlg;
};

TEST_F(SafeSavesTest, AFullDiskOrAReadOnlyFileKeepsTheOldFileAndSaysSo)
{
    writeBytes(path("new.txt"), textFile(9000, 'n'));
    load(path("new.txt"));

    // A 12 KiB file system holding a 7,000-byte file: the new text does not fit beside it.
    SmallTmpfs fs(dir.path(), "12k");
    if (fs.mounted()) {
        const QByteArray old = textFile(7000, 'o').left(7000);
        writeBytes(fs.filePath("keep.txt"), old);
        save(fs.filePath("keep.txt"), "Cannot save file.");
        EXPECT_EQ(readBytes(fs.filePath("keep.txt")), old);
        EXPECT_EQ(allEntries(fs.path()), QStringList{"keep.txt"});
    } else {
        std::printf("full-disk case skipped: %s\n", fs.reason().c_str());
    }

    // Read-only: refused also to root, and left as it was.
    writeBytes(path("ro.txt"), hex("EF BB BF 6F 6C 64 0D 0A"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("ro.txt")).constData(), 0444), 0);
    save(path("ro.txt"), "Cannot save file.");
    EXPECT_EQ(readBytes(path("ro.txt")), hex("EF BB BF 6F 6C 64 0D 0A"));
    EXPECT_EQ(statOf(path("ro.txt")).st_mode & 07777, 0444u);
}

TEST_F(SafeSavesTest, ASaveKeepsTheFilesLinksOwnerAndGroup)
{
    const QByteArray text = hex("EF BB BF 6E 65 77 0D 0A");
    writeBytes(path("new.txt"), text);
    load(path("new.txt"));
    writeBytes(path("shared.txt"), hex("EF BB BF 6F 6C 64 0D 0A"));
    const QByteArray name = QFile::encodeName(path("shared.txt"));
    ASSERT_EQ(::link(name.constData(), QFile::encodeName(path("other.txt")).constData()), 0);
    ASSERT_EQ(::chown(name.constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);

    save(path("shared.txt"), "File ''shared.txt'' saved.");
    EXPECT_EQ(readBytes(path("other.txt")), text);
    const struct stat st = statOf(path("shared.txt"));
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The writer itself, in a child process: killed midway, or run as an ordinary user.
TEST_F(SafeSavesTest, TheWriterKilledMidwayLeavesTheOldFileWhole)
{
    const QByteArray old = textFile(7000, 'o');
    writeBytes(path("big.txt"), old);
    const std::u16string target = path("big.txt").toStdU16String();
    const bool killed = killInTheMiddleOfASave(dir.path(), "big.txt", 8 << 20, [&] {
        UTF8TextFileWriter writer(target.c_str());
        const std::u16string line(4000, u'ż');
        for (int i = 0; i < 100000 && writer.WriteLine(line.c_str()); ++i) {
        }
        writer.Close();
    });
    ASSERT_TRUE(killed);
    EXPECT_EQ(readBytes(path("big.txt")), old);
}

// A real file-size limit (ulimit -f) in a child process that starts as the
// program does: on both roads the save fails, and the process goes on with
// the old file whole.
TEST_F(SafeSavesTest, AFileSizeLimitFailsTheWriterAndTheProgramGoesOn)
{
    const QByteArray old = textFile(7000, 'o');
    const std::u16string target = path("a.txt").toStdU16String();
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked, written in place" : "replaced");
        writeBytes(path("a.txt"), old);
        if (linked) {
            ASSERT_EQ(::link(QFile::encodeName(path("a.txt")).constData(),
                             QFile::encodeName(path("b.txt")).constData()),
                      0);
        }
        const int result = runWithFileSizeLimit(50000, [&] {
            UTF8TextFileWriter writer(target.c_str());
            if (!writer.IsOpen()) return 2;
            const std::u16string line(100, u'ż');
            bool written = true;
            for (int i = 0; i < 1000 && written; ++i)
                written = writer.WriteLine(line.c_str());
            return writer.Close() && written ? 0 : 1;
        });
        EXPECT_EQ(result, 1); // not 0 (saved), not -SIGXFSZ (ended)
        EXPECT_EQ(readBytes(path("a.txt")), old);
        if (linked) {
            EXPECT_EQ(readBytes(path("b.txt")), old);
        }
        EXPECT_EQ(allEntries(dir.path()), linked ? (QStringList{"a.txt", "b.txt"}) : QStringList{"a.txt"});
        QFile::remove(path("b.txt"));
    }
}

TEST_F(SafeSavesTest, AUsersFileInAFolderTheUserCannotWriteCanBeSaved)
{
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    writeBytes(path("mine.txt"), hex("EF BB BF 6F 6C 64 0D 0A"));
    ASSERT_EQ(::chown(QFile::encodeName(path("mine.txt")).constData(), kNobody, kNobody), 0);
    const std::u16string target = path("mine.txt").toStdU16String();
    const int result = runAsUser(kNobody, [&] {
        UTF8TextFileWriter writer(target.c_str());
        return writer.IsOpen() && writer.WriteLine(u"new") && writer.Close() ? 0 : 1;
    });
    ASSERT_NE(result, -1) << "could not run as user " << kNobody;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readBytes(path("mine.txt")), hex("EF BB BF 6E 65 77 0D 0A"));
    EXPECT_EQ(statOf(path("mine.txt")).st_uid, kNobody);
}

} // namespace
