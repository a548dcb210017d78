// The resource script: string table and pictures.
#include "resource.h"

#include <QtGlobal>

// Q_INIT_RESOURCE registers the compiled pellwick resource, so that the ":/pellwick/..." paths
// below resolve when the icon and banner are loaded.
static void initPictures() { Q_INIT_RESOURCE(pellwick); }

const mfc::ResourceModule& PellwickResources()
{
    // Built once, on the first call; every later call returns the same object, so the returned
    // reference stays valid for the rest of the program.
    static const mfc::ResourceModule module = [] {
        // Registered before the table is handed out, so anyone loading its pictures finds the
        // resource in place.
        initPictures();
        mfc::ResourceModule m;
        // The %1!s! and %2!s! inserts are filled by FormatMessage in the dialogs, for example the
        // file name for IDS_FILE_SAVED. The filter string pairs a description with a pattern,
        // separated by bars and ended by two.
        m.strings = {
            {IDS_ABOUTBOX, QStringLiteral("&About Pellwick...")},
            {IDS_NO_UTF16_INPUT, QStringLiteral("There is no UTF-16 text input.")},
            {IDS_CANNOT_OPEN_CLIPBOARD, QStringLiteral("Cannot open the clipboard.")},
            {IDS_CANNOT_EMPTY_CLIPBOARD, QStringLiteral("Cannot empty the clipboard.")},
            {IDS_CANNOT_SET_CLIPBOARD_DATA, QStringLiteral("Cannot set clipboard data.")},
            {IDS_CANNOT_CLOSE_CLIPBOARD, QStringLiteral("Cannot close the clipboard.")},
            {IDS_TEXT_FILE_FILTER, QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||")},
            {IDS_FILE_NOT_SAVED, QStringLiteral("File not saved.")},
            {IDS_CANNOT_SAVE_FILE, QStringLiteral("Cannot save file.")},
            {IDS_FILE_SAVED, QStringLiteral("File ''%1!s!'' saved.")},
            {IDS_NO_FILE_OPENED, QStringLiteral("No file opened.")},
            {IDS_CANNOT_OPEN_FILE, QStringLiteral("Cannot open file.")},
            {IDS_ERROR_READING_FILE, QStringLiteral("Error reading from file.")},
            {IDS_FILE_READ, QStringLiteral("File ''%1!s!'' read successfully.")},
            {IDS_FONT_NORMAL, QStringLiteral("Normal")},
            {IDS_FONT_MEDIUM, QStringLiteral("Medium")},
            {IDS_FONT_BIG, QStringLiteral("Big")},
            {IDS_DISCARD_CHANGES, QStringLiteral("The text has been changed. Discard it?")},
            {IDS_INTERRUPTED_SAVE,
             QStringLiteral("A save of ''%1!s!'' was interrupted and left these files beside it:\n%2!s!\n"
                            "Nothing has been deleted or restored.")},
            {IDS_LEFTOVER_OLD_CONTENT, QStringLiteral("%1!s! - the file's whole old content")},
            {IDS_LEFTOVER_NEW_CONTENT, QStringLiteral("%1!s! - an unfinished new content")},
        };
        // The icon and bitmap IDs name paths inside the registered resource, not files on disk.
        m.icons = {{IDR_MAINFRAME, QStringLiteral(":/pellwick/mainframe.svg")}};
        m.bitmaps = {{IDB_BANNER, QStringLiteral(":/pellwick/banner.svg")}};
        return m;
    }();
    return module;
}
