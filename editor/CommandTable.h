#pragma once
// The command table of the main window: every menu item, tool button, tag
// button and pop-up item as one row of data, bound to the TForm1 method it
// runs. MainMenu.cpp builds the four command surfaces from these rows; the
// tests walk the same rows.
#include <vector>

class TForm1;
class QObject;

// Every command of the main window: a method that takes the sender only.
using TNotifyEvent = void (TForm1::*)(QObject*);

namespace commands
{

enum class Kind {
    Item,      // runs its handler (a bar entry of this kind is itself the command)
    Separator, // a line; runs nothing
    Submenu,   // a drop-down or submenu title: opens the rows below it
    Radio,     // an item of the one radio group, shown with its check mark
};

// One row of a menu. The rows are in menu order: a Submenu row is followed by
// its own rows, one level deeper. Level 0 is the menu bar.
struct MenuRow {
    int level;
    Kind kind;
    const char* name;     // object name
    const char* caption;  // UTF-8, exact, without an access-key mark
    const char* shortcut; // portable key text ("Ctrl+F"), empty for none
    TNotifyEvent handler; // nullptr: the item runs nothing
    bool checked = false; // a Radio row's mark at start
};

const std::vector<MenuRow>& mainMenuRows();

// Keys of the window that no menu item carries; each runs its handler.
struct KeyRow {
    const char* shortcut; // portable key text
    TNotifyEvent handler;
};
const std::vector<KeyRow>& windowKeyRows();
const std::vector<MenuRow>& popupMenuRows();

enum class ToolKind { Button, Separator };

struct ToolRow {
    const char* name;
    ToolKind kind;
    const char* hint; // the tooltip; empty for a separator
    int image;        // index into ImageList2, -1 for a separator
    TNotifyEvent handler;
};

const std::vector<ToolRow>& toolBarRows();

struct TagButtonRow {
    const char* name;
    const char* caption;
    int left;
    int width;
    TNotifyEvent handler;
    int tabOrder; // position in the keyboard tab order, from 0
};

const std::vector<TagButtonRow>& tagBarRows();

// Layout of the tool bar and the tag bar, in pixels.
inline constexpr int kToolPanelHeight = 36;
inline constexpr int kToolButtonWidth = 30;
inline constexpr int kToolButtonHeight = 26;
inline constexpr int kToolSeparatorWidth = 8;
inline constexpr int kTagPanelHeight = 29;
inline constexpr int kTagButtonHeight = 25;
inline constexpr int kTagButtonTop = 2;

// The sample address of the mailto anchor: the caption of its menu item and
// the text it inserts.
inline constexpr const char* kSampleMailAddress = "redakcja@example.org";

} // namespace commands
