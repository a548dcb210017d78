/*
 * Emulates movable memory blocks as heap GlobalBlock objects, each holding zero-filled bytes and a
 * lock count, and sends the clipboard calls to a backend chosen at each call: the one installed by
 * SetClipboardBackend, or one shared desktop backend that writes to the application's clipboard.
 * The desktop backend keeps only an open flag. Empty, set and close fail unless open came first,
 * and a second open fails until close. SetClipboardData reads a block as UTF-16 up to its first
 * zero unit, passes that text to the backend and, on success, deletes the block.
 */
#include "platform/mfc/Clipboard.h"

#include "platform/mfc/String.h"

#include <QClipboard>
#include <QGuiApplication>

#include <new>
#include <vector>

namespace mfc
{

// locks counts the GlobalLock calls that no GlobalUnlock has matched yet.
struct GlobalBlock {
    std::vector<char> bytes;
    int locks = 0;
};

namespace
{

class DesktopClipboard final : public ClipboardBackend
{
  public:
    bool open(QWidget*) override
    {
        if (isOpen_) return false; // held open already
        isOpen_ = true;
        return true;
    }
    bool empty() override
    {
        if (!isOpen_) return false;
        QGuiApplication::clipboard()->clear();
        return true;
    }
    bool setUnicodeText(const QString& text) override
    {
        if (!isOpen_) return false;
        QGuiApplication::clipboard()->setText(text);
        return true;
    }
    bool close() override
    {
        if (!isOpen_) return false;
        isOpen_ = false;
        return true;
    }

  private:
    bool isOpen_ = false;
};

DesktopClipboard& desktop()
{
    static DesktopClipboard d;
    return d;
}

ClipboardBackend* current = nullptr;
// A null `current` means nothing is installed, so the desktop backend is used.
ClipboardBackend& backend() { return current ? *current : desktop(); }

} // namespace

ClipboardBackend* SetClipboardBackend(ClipboardBackend* b)
{
    ClipboardBackend* old = current;
    current = b;
    return old;
}

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    if (bytes == 0) return nullptr;
    auto* block = new (std::nothrow) GlobalBlock;
    if (!block) return nullptr;
    try {
        // assign can throw bad_alloc. The half-built block is deleted, so a failed allocation
        // returns null and leaks nothing.
        block->bytes.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        delete block;
        return nullptr;
    }
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    if (!block) return nullptr;
    ++block->locks;
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block)
{
    if (!block || block->locks == 0) return FALSE;
    // Returns TRUE while other locks remain. For example, two locks followed by one unlock leave 1
    // (TRUE); the next unlock leaves 0 (FALSE).
    return --block->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    delete block;
    return nullptr;
}

std::size_t GlobalSize(HGLOBAL block) { return block ? block->bytes.size() : 0; }

BOOL OpenClipboard(QWidget* owner) { return backend().open(owner); }
BOOL EmptyClipboard() { return backend().empty(); }

HGLOBAL SetClipboardData(UINT format, HGLOBAL block)
{
    if (format != CF_UNICODETEXT || !block) return nullptr;
    const auto* units = reinterpret_cast<const char16_t*>(block->bytes.data());
    // Whole UTF-16 units only: a 7-byte block gives 3 units, and the odd byte is ignored.
    const std::size_t max = block->bytes.size() / 2;
    std::size_t n = 0;
    // Stops at the first zero unit or at the block's end, so a block without a terminator still
    // yields at most max units.
    while (n < max && units[n])
        ++n;
    if (!backend().setUnicodeText(CString::fromUnits(units, static_cast<qsizetype>(n)))) return nullptr;
    delete block; // the clipboard has taken the data
    return block;
}

BOOL CloseClipboard() { return backend().close(); }

} // namespace mfc
