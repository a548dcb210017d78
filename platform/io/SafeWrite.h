#pragma once
// Writing a whole file so that a failure never costs the old one.
//
// The usual road writes a temporary file in the target's folder, checks every
// write, flushes and syncs it, gives it the target's mode, owner, group and
// user.* extended attributes, and only then renames it over the target.
// Where a rename would change the file's identity (its folder is not
// writable, it has further hard links or an access list, or its owner, group
// or user attributes cannot be given to a new file), the file is rewritten in
// place instead: its old content is first copied aside into a synced backup
// file, so that a failed write can put it back; the backup is removed once
// the new content is written and synced.
//
// A symbolic link is written through: its target gets the new content and the
// link stays. In a sticky folder that others may write (such as /tmp), only a
// link of this writer's or of the folder's owner is followed; any other is
// refused. A file without write permission for this writer is refused before
// anything is written, by its mode bits as well, so that a file with no write
// bit at all is refused to root too.
//
// A write past the process's file-size limit fails (EFBIG) like one on a full
// disk: the writer has SIGXFSZ ignored, so that it does not end the program.
//
// Nothing here throws; every failure is reported by the result, error() and
// errorString().
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace io
{

enum class WriteError {
    None,
    InvalidPath, // empty, a folder, or not a regular file
    ReadOnly,    // the file exists and may not be written by this writer
    Open,        // the temporary file or the target could not be opened
    Backup,      // the old content could not be copied aside; nothing changed
    Write,       // a write failed (full disk, size limit, I/O error); nothing changed
    Sync,        // the data could not be synced to disk; nothing changed
    Replace,     // the temporary file could not take the target's place; nothing changed
    Restore,     // an in-place write failed and the old content could not be put
                 // back; it is kept in backupPath()
    Closed,      // used after commit() or cancel(), or never opened
};

class SafeFile
{
  public:
    SafeFile() = default;
    explicit SafeFile(const QString& path) { open(path); }
    ~SafeFile(); // an unfinished write is cancelled: the target stays as it was

    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Starts a write of `path`; false when it cannot be written (error() says why).
    bool open(const QString& path);
    bool isOpen() const { return state_ != State::Closed; }

    // Appends bytes to the new content; false once any write has failed.
    bool write(const void* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Drops what was written so far and starts the content anew.
    bool restart();

    // Puts the new content in place; true only when it is there and synced.
    // After a false result the target holds its old content (unless error()
    // is Restore). Either way the writer is closed afterwards.
    bool commit();
    // Drops the new content; the target stays as it was.
    void cancel();

    WriteError error() const { return error_; }
    int systemError() const { return errno_; } // the errno of the failure, 0 when none
    QString errorString() const;
    // The file that holds the old content after a failed restore; empty otherwise.
    const QString& backupPath() const { return backupPath_; }
    // True when the write goes in place (set by open()); for tests and diagnostics.
    bool inPlace() const { return state_ == State::InPlace; }

  private:
    enum class State { Closed, Replace, InPlace };

    bool fail(WriteError error, int err);
    bool flushBuffer();
    bool commitReplace();
    bool commitInPlace();
    bool openInPlace();
    void closeFds();

    State state_ = State::Closed;
    WriteError error_ = WriteError::Closed;
    int errno_ = 0;
    QString path_;         // as given
    std::string target_;   // the file really written, after following links
    std::string dir_;      // its folder
    std::string tempName_; // the temporary file of the replace road
    int tempFd_ = -1;
    int targetFd_ = -1; // the target, open for the in-place road
    bool dirWritable_ = false;
    std::string buffer_; // pending bytes: a write buffer, or the whole content in place
    QString backupPath_;
};

// A file that a save left beside its target when it was interrupted (killed,
// or a crash) before it could remove it.
struct Leftover {
    enum class Kind {
        OldContent,    // ".bak": the old content, kept aside by an in-place save
        UnfinishedNew, // ".tmp": a new content that never took the file's place
    };
    QString path;
    Kind kind;
};

// The leftovers of interrupted saves of `path` (after following its links,
// as a save does) that lie beside it, by name.
std::vector<Leftover> FindInterruptedSaves(const QString& path);

// Writes `bytes` as the whole content of `path` through a SafeFile. On failure
// `error` (when given) receives the reason.
bool WriteFileSafely(const QString& path, std::string_view bytes, WriteError* error = nullptr,
                     QString* errorText = nullptr);

} // namespace io
