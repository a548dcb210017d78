#pragma once
// Builds the main window's command surfaces from the command table: the menu
// bar MainMenu1, the tool bar ToolBar1 in pnlIkon, the tag bar pnlTaga and the
// pop-up menu PopupMenu2. Every item and button runs its row's handler
// through the application's dispatcher, with itself as the sender.
class TForm1;
class QWidget;

namespace synedit
{
class TSynMemo;
}

namespace commands
{

// Builds the four surfaces into the form (pnlIkon and pnlTaga go on top of
// Panel1) and makes PopupMenu2 the menu of the window and of the page control.
void buildCommandSurfaces(TForm1& form);

// A new document editor: PopupMenu2 in place of the editor's own menu, and
// none of the editor's key bindings on a key that a menu item carries, so the
// menu sees its keys first.
void attachEditor(TForm1& form, synedit::TSynMemo* memo);

} // namespace commands
