/*
 * Dialog, menu, string and picture numbers are UINT and control numbers are int; the inspector
 * passes its IDD number to CDialog, IDS numbers to AfxMessageBox and IDC numbers to DDX_Control.
 */
#pragma once
// Resource numbers of the program: dialogs, controls, strings and pictures.
#include "platform/mfc/WinApp.h"

using mfc::UINT;

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_PELLWICK_DIALOG = 102;
constexpr UINT IDR_MAINFRAME = 128;
// The inspector's dialog, given to CDialog by its constructor.
constexpr UINT IDD_UTF8_INSPECTOR = 129;
constexpr UINT IDB_BANNER = 130;

constexpr UINT IDM_ABOUTBOX = 0x0010;

constexpr UINT IDS_ABOUTBOX = 101;
// The inspector shows this string on empty input and the next four at whichever clipboard step
// fails.
constexpr UINT IDS_NO_UTF16_INPUT = 102;
constexpr UINT IDS_CANNOT_OPEN_CLIPBOARD = 103;
constexpr UINT IDS_CANNOT_EMPTY_CLIPBOARD = 104;
constexpr UINT IDS_CANNOT_SET_CLIPBOARD_DATA = 105;
constexpr UINT IDS_CANNOT_CLOSE_CLIPBOARD = 106;
constexpr UINT IDS_TEXT_FILE_FILTER = 107;
constexpr UINT IDS_FILE_NOT_SAVED = 108;
constexpr UINT IDS_CANNOT_SAVE_FILE = 109;
constexpr UINT IDS_FILE_SAVED = 110;
constexpr UINT IDS_NO_FILE_OPENED = 111;
constexpr UINT IDS_CANNOT_OPEN_FILE = 112;
constexpr UINT IDS_ERROR_READING_FILE = 113;
constexpr UINT IDS_FILE_READ = 114;
constexpr UINT IDS_FONT_NORMAL = 115;
constexpr UINT IDS_FONT_MEDIUM = 116;
constexpr UINT IDS_FONT_BIG = 117;
constexpr UINT IDS_DISCARD_CHANGES = 118;
constexpr UINT IDS_INTERRUPTED_SAVE = 119;
constexpr UINT IDS_LEFTOVER_OLD_CONTENT = 120;
constexpr UINT IDS_LEFTOVER_NEW_CONTENT = 121;

constexpr int IDC_BUTTON_OPEN = 1000;
constexpr int IDC_BUTTON_SAVE = 1001;
constexpr int IDC_BUTTON_CLEAR = 1002;
constexpr int IDC_BUTTON_ABOUT = 1003;
constexpr int IDC_EDIT_FILE_CONTENT = 1004;
constexpr int IDC_BUTTON_EXPLORE_UTF8 = 1007;
// The inspector's three edits, bound by DoDataExchange, are 1007, 1009 and 1011; its four buttons
// are 1008, 1010, 1012 and 1013.
constexpr int IDC_EDIT_UTF16_INPUT = 1007;
constexpr int IDC_BUTTON_INSPECTOR_CLEAR = 1008;
constexpr int IDC_EDIT_UTF16_WORDS = 1009;
constexpr int IDC_BUTTON_COPY_UTF16 = 1010;
constexpr int IDC_EDIT_UTF8_BYTES = 1011;
constexpr int IDC_BUTTON_COPY_UTF8 = 1012;
constexpr int IDC_BUTTON_PROCESS = 1013;
constexpr int IDC_COMBO_FONT_SIZE = 1014;
constexpr int IDC_STATIC_CONTACT_LINK = 1015;

// The program's resources: string table and pictures. The program entry
// installs them with mfc::AfxSetResourceHandle.
const mfc::ResourceModule& PellwickResources();
