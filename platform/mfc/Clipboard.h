#pragma once
// The clipboard steps (open, empty, set data, close) and the movable memory
// blocks that carry the data, each step with its failure result. The steps go
// to a clipboard backend: the desktop's clipboard, or one a test installs.
#include "platform/mfc/Types.h"

#include <QString>
#include <cstddef>

class QWidget;

namespace mfc
{

constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT GMEM_MOVEABLE = 0x0002;

class ClipboardBackend
{
  public:
    virtual ~ClipboardBackend() = default;
    virtual bool open(QWidget* owner) = 0;
    virtual bool empty() = 0;
    virtual bool setUnicodeText(const QString& text) = 0;
    virtual bool close() = 0;
};

// Installs a backend (nullptr puts the desktop one back); returns the previous one.
ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend);

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

// Null when the block cannot be had (a zero size, or no memory).
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block); // nullptr on success
std::size_t GlobalSize(HGLOBAL block);

BOOL OpenClipboard(QWidget* owner);
BOOL EmptyClipboard();
// CF_UNICODETEXT only: the block holds zero-terminated UTF-16. On success the
// clipboard owns the block and the result is the block; on failure nullptr and
// the block stays the caller's.
HGLOBAL SetClipboardData(UINT format, HGLOBAL block);
BOOL CloseClipboard();

} // namespace mfc
