#pragma once
// What assistive technology sees of the editor control: its text, caret and
// selection in characters, and the changes to them. Offsets are found through
// the control's character index of line starts, so no request and no event
// counts the characters from the start of the document.
#include <string_view>

class QObject;
class QAccessibleInterface;
class QString;

namespace synedit
{

class TSynMemo;

// The accessible object of a TSynMemo; nullptr for any other object.
QAccessibleInterface* MemoAccessibleFactory(const QString& key, QObject* object);

// The events, sent only while assistive technology listens. `pos` is a byte
// position in the document before the change.
void AccessibleTextInserted(TSynMemo& memo, long pos, std::string_view utf8);
void AccessibleTextRemoved(TSynMemo& memo, long pos, long length);
void AccessibleCaretMoved(TSynMemo& memo, long pos);

} // namespace synedit
