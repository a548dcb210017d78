// The safe file writer both programs save through: the old file survives every
// failure byte for byte, and a save keeps the file's identity.
#include "platform/io/SafeWrite.h"
#include "platform/rtl/Errors.h"
#include "platform/synedit/SynMemo.h"

#include "SaveFaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // Writes bytes to p, replacing any content; an ASSERT in this void helper ends only the
    // helper, not the calling test.
    static void put(const QString& p, const QByteArray& bytes)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray get(const QString& p)
    {
        QFile f(p);
        // A missing or unreadable file reads as "<missing>", which no test content equals, so a
        // vanished file is told apart from an empty one.
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll();
    }
    // lstat reports a symbolic link itself rather than its target, which the link checks need; if
    // the call fails, the zeroed struct is returned.
    static struct stat statOf(const QString& p)
    {
        struct stat st {
        };
        ::lstat(QFile::encodeName(p).constData(), &st);
        return st;
    }
    // A repeatable text: character i is 'a' plus (i·7 mod 26), so it runs a, h, o, v, c and
    // repeats every 26 bytes.
    static std::string pattern(std::size_t n)
    {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            s[i] = static_cast<char>('a' + i * 7 % 26);
        return s;
    }

    // Each test gets its own temporary folder, removed along with the fixture.
    QTemporaryDir dir;
};

TEST_F(SafeWriteTest, ReplacingKeepsModeOwnerAndGroup)
{
    // The umask can only be read by setting it, so it is set and put straight back; a brand-new
    // file must then get 0666 without the masked bits, 0644 under 022.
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
    // The cases include setuid and setgid bits and all four owner and group mixes of root and
    // kNobody; the test runs as root, so chown succeeds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString p = path("f.txt");
        put(p, "old");
        const QByteArray name = QFile::encodeName(p);
        ASSERT_EQ(::chown(name.constData(), c.uid, c.gid), 0);
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        io::SafeFile f(p);
        ASSERT_TRUE(f.isOpen()) << f.errorString().toStdString();
        // A file with one link and no access list is not written in place, yet afterwards its
        // mode, owner and group must match the old file's.
        EXPECT_FALSE(f.inPlace());
        EXPECT_TRUE(f.write("new text"));
        ASSERT_TRUE(f.commit()) << f.errorString().toStdString();
        EXPECT_EQ(get(p), "new text");
        const struct stat st = statOf(p);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_uid, c.uid);
        EXPECT_EQ(st.st_gid, c.gid);
    }
    // Only the two files remain in the folder: no temporary or backup copy is left beside them.
    EXPECT_EQ(allEntries(dir.path()), (QStringList{"f.txt", "new.txt"}));
}

TEST_F(SafeWriteTest, ASecondHardLinkSeesTheNewText)
{
    put(path("a.txt"), pattern(100000).c_str());
    ASSERT_EQ(
        ::link(QFile::encodeName(path("a.txt")).constData(), QFile::encodeName(path("b.txt")).constData()),
        0);
    // After each save the inode is unchanged and the link count stays 2, so b.txt sees the new
    // text; the shorter text checks that the rest of the old 100000 bytes is cut off.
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
    // The raw attribute is a version word followed by the five entries listed above; where the
    // file system refuses it, the test is skipped rather than failed.
    if (::setxattr(name.constData(), "system.posix_acl_access", &acl, sizeof acl, 0) != 0)
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    io::SafeFile f(path("acl.txt"));
    // The access list alone sends this single-link file down the in-place road.
    EXPECT_TRUE(f.inPlace());
    ASSERT_TRUE(f.write("new") && f.commit()) << f.errorString().toStdString();
    EXPECT_EQ(get(path("acl.txt")), "new");
    char back[sizeof acl];
    // The access list reads back at its full size after the save.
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
    // Writing through l2 follows two relative links, each resolved from its own folder, down to
    // sub/t.txt; the dangling link gets its target created.
    ASSERT_TRUE(io::WriteFileSafely(path("l2"), "through"));
    ASSERT_TRUE(io::WriteFileSafely(path("dangling"), "made"));
    EXPECT_EQ(get(path("sub/t.txt")), "through");
    EXPECT_EQ(get(path("sub/made.txt")), "made");
    // All three links stay links, and sub holds only the two targets.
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
        // The refusal comes when SafeFile opens: it is not open, later write and commit calls fail
        // with the same error, the old text stays, and the mode bits are left as set.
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
        // WriteFileSafely only has to report failure here; a SafeFile built on the same path gives
        // the error class and errno checked for each case. Only the missing folder counts as an
        // open failure; the empty path, the folder and the device are invalid paths.
        EXPECT_FALSE(io::WriteFileSafely(c.path, "new", &error));
        io::SafeFile f(c.path);
        EXPECT_EQ(f.error(), c.error);
        EXPECT_EQ(f.systemError(), c.err);
    }
    // No refused attempt left a temporary file in the folder.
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
    // The first pass takes the replace road; the second adds a second link so the same file is
    // written in place, and each pass starts from the old 7000 bytes again.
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
        // commit runs only if every write succeeded; either way the save as a whole must fail.
        EXPECT_FALSE(written && f.commit());
        // The system's ENOSPC is kept, and its text appears in the error string.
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
    // 100 lines of 80 characters, at least 8000 bytes, cannot fit beside the 7000-byte old file in
    // 12 KiB.
    memo.Lines().Assign(std::vector<std::string>(100, pattern(80)));
    try {
        memo.Lines().SaveToFile(fs.filePath("doc.txt"));
        ADD_FAILURE() << "saved on a full disk";
    } catch (const vcl::EFCreateError& e) {
        // The full disk surfaces as an EFCreateError whose message names the file.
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
    // SIGXFSZ is ignored so that crossing the size limit fails the write with EFBIG instead of
    // ending the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // The 50000-byte limit lets the tiny old file through but stops the 100000-byte new text part
    // way.
    small.rlim_cur = 50000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    io::SafeFile f(path("a.txt"));
    // Each step runs only if the one before it succeeded, so ok is false whichever step failed.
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

// A real file-size limit, in a process that has SIGXFSZ at its default: the
// write fails as on a full disk, the process goes on, and the old file stays
// whole on both roads.
TEST_F(SafeWriteTest, AFileSizeLimitFailsTheWriteAndTheProcessGoesOn)
{
    const QByteArray old = QByteArray::fromStdString(pattern(7000));
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked, written in place" : "replaced");
        put(path("a.txt"), old);
        if (linked)
            ::link(QFile::encodeName(path("a.txt")).constData(),
                   QFile::encodeName(path("b.txt")).constData());
        // The child's result tells the outcomes apart: 0 saved, 1 failed with EFBIG, 2 failed for
        // another reason, 3 took the wrong road.
        const int result = runWithFileSizeLimit(50000, [&] {
            io::SafeFile f(path("a.txt"));
            if (f.inPlace() != linked) return 3;
            const bool written = f.write(pattern(100000));
            if (written && f.commit()) return 0;
            return f.systemError() == EFBIG ? 1 : 2;
        });
        EXPECT_EQ(result, 1); // not 0 (saved), not -SIGXFSZ (ended)
        EXPECT_EQ(get(path("a.txt")), old);
        if (linked) {
            EXPECT_EQ(get(path("b.txt")), old);
        }
        EXPECT_EQ(allEntries(dir.path()), linked ? (QStringList{"a.txt", "b.txt"}) : QStringList{"a.txt"});
    }
}

// A link planted in a sticky folder that everyone may write is followed only
// when it is the writer's own or the folder owner's; otherwise nothing is
// written anywhere.
TEST_F(SafeWriteTest, LinksInStickyFoldersAreFollowedOnlyFromTrustedOwners)
{
    // Planting links as other users needs root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
    // A third user beside root and kNobody, owning neither the folder nor the target.
    const uid_t other = kNobody - 1;
    struct Case {
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner; // who plants the link
        bool followed;
    } cases[] = {
        {01777, 0, kNobody, false},      // as in /tmp: another user's link
        {01777, kNobody, other, false},  // neither the writer's nor the folder owner's
        {01777, kNobody, kNobody, true}, // the folder owner's own link
        {01777, 0, 0, true},             // the writer's own link
        {0777, 0, kNobody, true},        // not sticky
        {01775, 0, kNobody, true},       // sticky, but only its group may write it
    };
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // private sits beside shared in the test folder, opened to 0755 just above so that the users
    // planting links can pass through it.
    QDir(dir.path()).mkdir("private");
    const QString target = path("private/report.htm");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.folderMode << std::dec << " folder of "
                                        << c.folderOwner << ", link of " << c.linkOwner);
        put(target, "old");
        // shared is rebuilt for each case with that case's owner and mode, its group always
        // kNobody.
        QDir(path("shared")).removeRecursively();
        QDir(dir.path()).mkdir("shared");
        const QByteArray shared = QFile::encodeName(path("shared"));
        ASSERT_EQ(::chown(shared.constData(), c.folderOwner, kNobody), 0);
        ASSERT_EQ(::chmod(shared.constData(), c.folderMode), 0);
        const QByteArray link = QFile::encodeName(path("shared/report.htm"));
        const QByteArray to = QFile::encodeName(target);
        // Root's link is made directly; any other owner's link is made in a child process running
        // as that user.
        if (c.linkOwner == 0)
            ASSERT_EQ(::symlink(to.constData(), link.constData()), 0);
        else
            ASSERT_EQ(runAsUser(c.linkOwner,
                                [&] { return ::symlink(to.constData(), link.constData()) == 0 ? 0 : 1; }),
                      0);
        WriteError error{};
        const bool ok = io::WriteFileSafely(path("shared/report.htm"), "new", &error);
        EXPECT_EQ(ok, c.followed);
        EXPECT_EQ(get(target), c.followed ? "new" : "old");
        // A link that is not followed counts as an open failure; in every case the link stays a
        // link and both folders keep only their one entry.
        if (!c.followed) {
            EXPECT_EQ(error, WriteError::Open);
        }
        EXPECT_TRUE(S_ISLNK(statOf(path("shared/report.htm")).st_mode));
        EXPECT_EQ(allEntries(path("shared")), QStringList{"report.htm"});
        EXPECT_EQ(allEntries(path("private")), QStringList{"report.htm"});
    }
}

// The user's extended attributes go with the file on both roads; a file
// system without them is no failure.
TEST_F(SafeWriteTest, UserAttributesAreKept)
{
    // A small tmpfs of its own; where it cannot be mounted or takes no user attributes, the test
    // is skipped.
    SmallTmpfs fs(dir.path(), "1m");
    if (!fs.mounted()) GTEST_SKIP() << fs.reason();
    const QString p = fs.filePath("noted.txt");
    put(p, "old");
    const QByteArray name = QFile::encodeName(p);
    if (::setxattr(name.constData(), "user.note", "x", 1, 0) != 0)
        GTEST_SKIP() << "no user attributes on tmpfs here: " << std::strerror(errno);
    // An attribute with an empty value must survive too, reading back at length 0.
    ASSERT_EQ(::setxattr(name.constData(), "user.empty", "", 0, 0), 0);
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked, written in place" : "replaced");
        // The second pass adds a link, so the same file goes down the in-place road; the first
        // pass replaced it.
        if (linked) ::link(name.constData(), QFile::encodeName(fs.filePath("link.txt")).constData());
        io::SafeFile f(p);
        EXPECT_EQ(f.inPlace(), linked);
        ASSERT_TRUE(f.write("new") && f.commit()) << f.errorString().toStdString();
        EXPECT_EQ(get(p), "new");
        char value[8] = {};
        EXPECT_EQ(::getxattr(name.constData(), "user.note", value, sizeof value), 1);
        EXPECT_EQ(value[0], 'x');
        EXPECT_EQ(::getxattr(name.constData(), "user.empty", value, sizeof value), 0);
    }
}

// What an interrupted save leaves beside a file is found by the file's name
// (through its links, as the save goes), and nothing else is.
TEST_F(SafeWriteTest, LeftoversOfInterruptedSavesAreFoundBesideTheFile)
{
    put(path("page.htm"), "cut");
    // The found names have the form of a dot, the file name, a six-character tag of lowercase
    // letters and digits, then .bak for old content or .tmp for the unfinished new text.
    const QString bak = path(".page.htm.k3x9q2.bak"), tmp = path(".page.htm.a0b1c2.tmp");
    put(bak, "old");
    put(tmp, "new");
    // Each decoy differs from a found name in one respect: a five- or seven-character tag,
    // capitals, another suffix, no leading dot, another base name, or a doubled suffix.
    for (const char* other :
         {".page.htm.k3x9q.bak", ".page.htm.k3x9q22.bak", ".page.htm.K3X9Q2.bak", ".page.htm.k3x9q2.old",
          "page.htm.k3x9q2.bak", ".other.htm.k3x9q2.bak", ".page.htm.k3x9q2.tmp.tmp"})
        put(path(other), "x");
    QDir(dir.path()).mkdir(".page.htm.dir123.tmp"); // a folder is no leftover
    QDir(dir.path()).mkdir("links");
    // Two links to page.htm, one under the same name and one under another; both lead to the
    // leftovers beside the target.
    ASSERT_TRUE(QFile::link("../page.htm", path("links/page.htm")));
    ASSERT_TRUE(QFile::link("../page.htm", path("links/alias.htm")));

    using Kind = io::Leftover::Kind;
    for (const char* name : {"page.htm", "links/page.htm", "links/alias.htm"}) {
        SCOPED_TRACE(name);
        const std::vector<io::Leftover> found = io::FindInterruptedSaves(path(name));
        // The unfinished new file comes first, then the old content.
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].path, tmp);
        EXPECT_EQ(found[0].kind, Kind::UnfinishedNew);
        EXPECT_EQ(found[1].path, bak);
        EXPECT_EQ(found[1].kind, Kind::OldContent);
    }
    // other.htm does not exist, yet the decoy named after it is found as its one leftover.
    EXPECT_EQ(io::FindInterruptedSaves(path("other.htm")).size(), 1u);
    EXPECT_TRUE(io::FindInterruptedSaves(path("third.htm")).empty());
    EXPECT_EQ(get(bak), "old"); // found, not touched
    EXPECT_EQ(get(tmp), "new");

    // A real one: a save killed in the middle leaves its temporary file.
    QDir(path("real")).mkpath(".");
    put(path("real/big.txt"), "old");
    // The writer offers up to 1024 chunks of 1 MiB; the loop counts only writes that succeed and
    // stops at the first failure, and the kill comes part way through.
    ASSERT_TRUE(killInTheMiddleOfASave(path("real"), "big.txt", 1 << 20, [&] {
        io::SafeFile f(path("real/big.txt"));
        const std::string chunk = pattern(1 << 20);
        for (int i = 0; i < 1024 && f.write(chunk);)
            ++i;
        f.commit();
    }));
    const std::vector<io::Leftover> real = io::FindInterruptedSaves(path("real/big.txt"));
    ASSERT_EQ(real.size(), 1u);
    EXPECT_EQ(real[0].kind, Kind::UnfinishedNew);
    // The leftover found is the one and only .tmp entry in the folder.
    EXPECT_EQ(QStringList{QFileInfo(real[0].path).fileName()}, allEntries(path("real")).filter(".tmp"));
}

TEST_F(SafeWriteTest, AProcessKilledInTheMiddleOfASaveLeavesTheOldFileWhole)
{
    const QByteArray old = QByteArray::fromStdString(pattern(300000));
    put(path("big.txt"), old);
    // After the kill, the old file must read back whole, all 300000 bytes.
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
    // An ASSERT inside the lambda ends only the lambda, but a failed chown or chmod is still
    // recorded as a test failure.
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
    // tmp belongs to the user alone and is given as TMPDIR, so any temporary file the writer left
    // there would show at the end.
    own(path("tmp"), kNobody, kNobody, 0700);
    put(path("locked/mine.txt"), "old");
    // mine.txt belongs to the user, but its folder does not let the user create files there; the
    // save must still succeed and keep the inode.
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
        // The inode is taken before the save and must match after it, with the owner and group as
        // listed for the case.
        const ino_t inode = statOf(path(c.name)).st_ino;
        const int result = runAsUser(kNobody, [&] {
            ::setenv("TMPDIR", tmp.constData(), 1);
            WriteError error{};
            io::WriteFileSafely(path(c.name), "new", &error);
            // The child returns the error class as an int; -1 from runAsUser means the child could
            // not run as the user.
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
    // The user's temporary folder ends empty: no attempt left a file there.
    EXPECT_EQ(allEntries(path("tmp")), QStringList{});
}

} // namespace
