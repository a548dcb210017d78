#pragma once
// Find and replace in one editor, and the state of the last search, which all
// documents share. The dialogs only hold the texts and options; the editor
// control's search engine does the work.
#include "platform/synedit/SynMemo.h"

#include <string>

class TForm2;
class TForm3;

class SearchCommands
{
  public:
    // "Znajdź": the word at the caret offered in the dialog; after OK with a
    // text, the first match is selected or "not found" shown.
    void find(synedit::TSynMemo& memo, TForm2& dialog);
    // The next match of the last search from the caret; without one, find()
    // with `dialog` (nothing when there is no dialog).
    void findNext(synedit::TSynMemo& memo, TForm2* dialog);
    // "Zamień": one replacement or all of them, as the dialog's answer says.
    void replace(synedit::TSynMemo& memo, TForm3& dialog);

    unsigned char options() const { return options_; }
    const std::string& searchText() const { return searchText_; }
    const std::string& replaceText() const { return replaceText_; }

  private:
    unsigned char options_ = 0;
    std::string searchText_;  // UTF-8, as typed
    std::string replaceText_; // UTF-8, as typed
};
