// The safe file writer both programs save through: the old file survives every
// failure byte for byte, and a save keeps the file's identity.
#include "platform/io/SafeWrite.h"
#include "platform/rtl/Errors.h"
#include "platform/synedit/SynMemo.h"

#include "SaveFaults.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/xattr.h>

namespace
{

using io::WriteError;

class SafeWriteTest : public ::testing::Test
{
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    static void put(const QString& p, const QByteArray& bytes)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray get(const QString& p)
    {
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll();
    }
    static struct stat statOf(const QString& p)
    {
        struct stat st {
        };
        ::lstat(QFile::encodeName(p).constData(), &st);
        return st;
    }
    static std::string pattern(std::size_t n)
    {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            s[i] = static_cast<char>('a' + i * 7 % 26);
        return s;
    }

    QTemporaryDir dir;
};

TEST_F(SafeWriteTest, ReplacingKeepsModeOwnerAndGroup)
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(io::WriteFileSafely(path("new.txt"), "first"));
    EXPECT_EQ(get(path("new.txt")), "first");
    EXPECT_EQ(statOf(path("new.txt")).st_mode & 07777, 0666 & ~mask);

    struct Case {
        mode_t mode;
        uid_t uid;
        gid_t gid;
    } cases[] = {{0640, 0, 0}, {0604, kNobody, kNobody}, {04750, kNobody, 0}, {02664, 0, kNobody}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString p = path("f.txt");
        put(p, "old");
        const QByteArray name = QFile::encodeName(p);
        ASSERT_EQ(::chown(name.constData(), c.uid, c.gid), 0);
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        io::SafeFile f(p);
        ASSERT_TRUE(f.isOpen()) << f.errorString().toStdString();
        EXPECT_FALSE(f.inPlace());
        EXPECT_TRUE(f.write("new text"));
        ASSERT_TRUE(f.commit()) << f.errorString().toStdString();
        EXPECT_EQ(get(p), "new text");
        const struct stat st = statOf(p);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_uid, c.uid);
        EXPECT_EQ(st.st_gid, c.gid);
    }
    EXPECT_EQ(allEntries(dir.path()), (QStringList{"f.txt", "new.txt"}));
}

TEST_F(SafeWriteTest, ASecondHardLinkSeesTheNewText)
{
    put(path("a.txt"), pattern(100000).c_str());
    ASSERT_EQ(
        ::link(QFile::encodeName(path("a.txt")).constData(), QFile::encodeName(path("b.txt")).constData()),
        0);
    const ino_t inode = statOf(path("a.txt")).st_ino;
    for (const char* text : {"shorter", "a text longer than the one before it, by far"}) {
        ASSERT_TRUE(io::WriteFileSafely(path("a.txt"), text));
        EXPECT_EQ(get(path("b.txt")), text);
        EXPECT_EQ(statOf(path("a.txt")).st_ino, inode);
        EXPECT_EQ(statOf(path("a.txt")).st_nlink, 2u);
    }
    EXPECT_EQ(allEntries(dir.path()), (QStringList{"a.txt", "b.txt"}));
}

// A file shared through an access list keeps it: a new file would not have it.
TEST_F(SafeWriteTest, AnAccessListIsKept)
{
    put(path("acl.txt"), "old");
    // user::rw- user:65534:rw- group::r-- mask::rw- other::r--
    struct Entry {
        quint16 tag, perm;
        quint32 id;
    };
    const struct {
        quint32 version = 2;
        Entry e[5] = {{0x01, 6, ~0u}, {0x02, 6, kNobody}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
    } acl;
    const QByteArray name = QFile::encodeName(path("acl.txt"));
    if (::setxattr(name.constData(), "system.posix_acl_access", &acl, sizeof acl, 0) != 0)
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    io::SafeFile f(path("acl.txt"));
    EXPECT_TRUE(f.inPlace());
    ASSERT_TRUE(f.write("new") && f.commit()) << f.errorString().toStdString();
    EXPECT_EQ(get(path("acl.txt")), "new");
    char back[sizeof acl];
    EXPECT_EQ(::getxattr(name.constData(), "system.posix_acl_access", back, sizeof back),
              ssize_t(sizeof acl));
    EXPECT_EQ(allEntries(dir.path()), QStringList{"acl.txt"});
}

TEST_F(SafeWriteTest, SymbolicLinksAreWrittenThrough)
{
    QDir(dir.path()).mkdir("sub");
    put(path("sub/t.txt"), "old");
    // A relative link to a relative link; and one that names a file not there yet.
    ASSERT_TRUE(QFile::link("sub/t.txt", path("l1")));
    ASSERT_TRUE(QFile::link("l1", path("l2")));
    ASSERT_TRUE(QFile::link("sub/made.txt", path("dangling")));
    ASSERT_TRUE(io::WriteFileSafely(path("l2"), "through"));
    ASSERT_TRUE(io::WriteFileSafely(path("dangling"), "made"));
    EXPECT_EQ(get(path("sub/t.txt")), "through");
    EXPECT_EQ(get(path("sub/made.txt")), "made");
    for (const char* link : {"l1", "l2", "dangling"})
        EXPECT_TRUE(S_ISLNK(statOf(path(link)).st_mode)) << link;
    EXPECT_EQ(allEntries(path("sub")), (QStringList{"made.txt", "t.txt"}));
}

TEST_F(SafeWriteTest, ReadOnlyFilesAndNonFilesAreRefusedBeforeAnyWrite)
{
    // The tests run as root, whom no access check stops: the mode bits do.
    for (mode_t mode : {0444, 0400, 0000}) {
        SCOPED_TRACE(mode);
        put(path("ro.txt"), "old");
        ::chmod(QFile::encodeName(path("ro.txt")).constData(), mode);
        io::SafeFile f(path("ro.txt"));
        EXPECT_FALSE(f.isOpen());
        EXPECT_EQ(f.error(), WriteError::ReadOnly);
        EXPECT_FALSE(f.write("new"));
        EXPECT_FALSE(f.commit());
        EXPECT_EQ(f.error(), WriteError::ReadOnly);
        EXPECT_EQ(get(path("ro.txt")), "old");
        EXPECT_EQ(statOf(path("ro.txt")).st_mode & 07777, mode);
    }
    struct Case {
        QString path;
        WriteError error;
        int err;
    } cases[] = {
        {QString(), WriteError::InvalidPath, EINVAL},
        {dir.path(), WriteError::InvalidPath, EISDIR},
        {path("no/folder/x.txt"), WriteError::Open, ENOENT},
        {"/dev/null", WriteError::InvalidPath, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        WriteError error{};
        EXPECT_FALSE(io::WriteFileSafely(c.path, "new", &error));
        io::SafeFile f(c.path);
        EXPECT_EQ(f.error(), c.error);
        EXPECT_EQ(f.systemError(), c.err);
    }
    EXPECT_EQ(allEntries(dir.path()), QStringList{"ro.txt"});
}

// A real full file system: 12 KiB holding a 7,000-byte file. The new content
// does not fit beside the old one, so the write fails part way.
TEST_F(SafeWriteTest, AFullDiskKeepsTheOldFileByteForByte)
{
    SmallTmpfs fs(dir.path(), "12k");
    if (!fs.mounted()) GTEST_SKIP() << fs.reason();
    const QByteArray old = QByteArray::fromStdString(pattern(7000));
    const QString p = fs.filePath("doc.txt");
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked, written in place" : "replaced");
        put(p, old);
        if (linked)
            ::link(QFile::encodeName(p).constData(), QFile::encodeName(fs.filePath("link.txt")).constData());
        io::SafeFile f(p);
        ASSERT_TRUE(f.isOpen());
        EXPECT_EQ(f.inPlace(), linked);
        const std::string text = pattern(8000);
        bool written = true;
        for (std::size_t at = 0; at < text.size(); at += 1000)
            written = f.write(text.data() + at, 1000) && written;
        EXPECT_FALSE(written && f.commit());
        EXPECT_EQ(f.systemError(), ENOSPC);
        EXPECT_TRUE(f.errorString().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
        EXPECT_EQ(get(p), old);
        if (linked) {
            EXPECT_EQ(get(fs.filePath("link.txt")), old);
        }
        EXPECT_EQ(allEntries(fs.path()),
                  linked ? (QStringList{"doc.txt", "link.txt"}) : QStringList{"doc.txt"});
    }
}

// The editor control's own save on the same full file system.
TEST_F(SafeWriteTest, TheEditorControlsOwnSaveOnAFullDiskThrowsAndKeepsTheFile)
{
    SmallTmpfs fs(dir.path(), "12k");
    if (!fs.mounted()) GTEST_SKIP() << fs.reason();
    const QByteArray old = QByteArray::fromStdString(pattern(7000));
    put(fs.filePath("doc.txt"), old);
    synedit::TSynMemo memo;
    memo.Lines().Assign(std::vector<std::string>(100, pattern(80)));
    try {
        memo.Lines().SaveToFile(fs.filePath("doc.txt"));
        ADD_FAILURE() << "saved on a full disk";
    } catch (const vcl::EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + fs.filePath("doc.txt"));
    }
    EXPECT_EQ(get(fs.filePath("doc.txt")), old);
    EXPECT_EQ(allEntries(fs.path()), QStringList{"doc.txt"});
}

// In place, a write that fails after the old content was kept aside puts it back.
TEST_F(SafeWriteTest, AFailedInPlaceWritePutsTheOldContentBack)
{
    put(path("a.txt"), "old\n");
    ::link(QFile::encodeName(path("a.txt")).constData(), QFile::encodeName(path("b.txt")).constData());
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 50000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    io::SafeFile f(path("a.txt"));
    const bool ok = f.isOpen() && f.inPlace() && f.write(pattern(100000)) && f.commit();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.error(), WriteError::Write);
    EXPECT_EQ(f.systemError(), EFBIG);
    EXPECT_EQ(get(path("a.txt")), "old\n");
    EXPECT_EQ(get(path("b.txt")), "old\n");
    EXPECT_EQ(allEntries(dir.path()), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(SafeWriteTest, AProcessKilledInTheMiddleOfASaveLeavesTheOldFileWhole)
{
    const QByteArray old = QByteArray::fromStdString(pattern(300000));
    put(path("big.txt"), old);
    const bool killed = killInTheMiddleOfASave(dir.path(), "big.txt", 8 << 20, [&] {
        io::SafeFile f(path("big.txt"));
        const std::string chunk = pattern(1 << 20);
        for (int i = 0; i < 1024 && f.write(chunk);)
            ++i;
        f.commit();
    });
    ASSERT_TRUE(killed);
    EXPECT_EQ(get(path("big.txt")), old);
}

// The writer as an ordinary user (the tests run as root): a child process
// switched to user and group 65534.
TEST_F(SafeWriteTest, AnOrdinaryUserSavesWhereTheFileAllowsIt)
{
    auto own = [](const QString& p, uid_t uid, gid_t gid, mode_t mode) {
        const QByteArray n = QFile::encodeName(p);
        ASSERT_EQ(::chown(n.constData(), uid, gid), 0);
        ASSERT_EQ(::chmod(n.constData(), mode), 0);
    };
    own(dir.path(), 0, 0, 0755);
    QDir(dir.path()).mkdir("locked"); // the user's own file in a folder the user cannot write
    QDir(dir.path()).mkdir("open");   // a folder anyone may write
    QDir(dir.path()).mkdir("tmp");    // the user's temporary folder
    own(path("locked"), 0, 0, 0755);
    own(path("open"), 0, 0, 0777);
    own(path("tmp"), kNobody, kNobody, 0700);
    put(path("locked/mine.txt"), "old");
    own(path("locked/mine.txt"), kNobody, kNobody, 0644);
    put(path("open/shared.txt"), "old");
    own(path("open/shared.txt"), 0, kNobody, 0664); // the user may write it, but not own a copy of it
    put(path("open/roots.txt"), "old");
    own(path("open/roots.txt"), 0, 0, 0644);

    struct Case {
        const char* name;
        WriteError error;
        const char* content;
        uid_t uid;
        gid_t gid;
    } cases[] = {
        {"locked/mine.txt", WriteError::None, "new", kNobody, kNobody},
        {"open/shared.txt", WriteError::None, "new", 0, kNobody},
        {"open/roots.txt", WriteError::ReadOnly, "old", 0, 0},
    };
    const QByteArray tmp = QFile::encodeName(path("tmp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ino_t inode = statOf(path(c.name)).st_ino;
        const int result = runAsUser(kNobody, [&] {
            ::setenv("TMPDIR", tmp.constData(), 1);
            WriteError error{};
            io::WriteFileSafely(path(c.name), "new", &error);
            return static_cast<int>(error);
        });
        ASSERT_NE(result, -1) << "could not run as user " << kNobody;
        EXPECT_EQ(result, static_cast<int>(c.error));
        EXPECT_EQ(get(path(c.name)), c.content);
        const struct stat st = statOf(path(c.name));
        EXPECT_EQ(st.st_ino, inode);
        EXPECT_EQ(st.st_uid, c.uid);
        EXPECT_EQ(st.st_gid, c.gid);
    }
    EXPECT_EQ(allEntries(path("locked")), QStringList{"mine.txt"});
    EXPECT_EQ(allEntries(path("open")), (QStringList{"roots.txt", "shared.txt"}));
    EXPECT_EQ(allEntries(path("tmp")), QStringList{});
}

} // namespace
