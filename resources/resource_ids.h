#pragma once
// Numbers of the strings, commands, controls and templates that every subsystem shares.
// The texts and layouts behind them live in the language library.

namespace res {

// Strings.
inline constexpr int IDS_APP_TITLE = 0xE000;
inline constexpr int IDS_STATUS_CODE_PAIR = 5;      // status pane 1: initial text and width
inline constexpr int IDS_OLE_SUPPORT_FAILED = 100;
inline constexpr int IDS_INSERT_OBJECT_FAILED = 102;
inline constexpr int IDS_OLE_INIT_FAILED = 500;
inline constexpr int IDS_GRID_MISSING = 501;
inline constexpr int IDS_GRID_REGISTRATION_FAILED = 502;
inline constexpr int IDS_SAVE_CHANGES = 503;
inline constexpr int IDS_TABLES_NOT_CONFIGURED = 504;
inline constexpr int IDS_NO_CODE_PAGES = 505;
inline constexpr int IDS_INTERFACE_LIBRARY_FAILED = 506;
inline constexpr int IDS_CODE_PAGE_COMPONENT_MISSING = 507;
inline constexpr int IDS_DIRECTION_EBCDIC_TO_ANSI = 508;
inline constexpr int IDS_DIRECTION_ANSI_TO_EBCDIC = 509;
inline constexpr int IDS_REMOVE_TABLES_FAILED = 510;
inline constexpr int IDS_CODE_PAGE_NOT_FOUND = 511;
inline constexpr int IDS_RELATIONS_EDIT_FAILED = 512;
inline constexpr int IDS_DISPLAY_NAME_MISSING = 513;
inline constexpr int IDS_UNUSED_514 = 514;
inline constexpr int IDS_RELATIONS_NAME_MISSING = 515;
inline constexpr int IDS_CONFIRM_DELETE = 516;
inline constexpr int IDS_INVALID_CODE = 517;
inline constexpr int IDS_NAME_EMPTY = 518;
inline constexpr int IDS_NAME_IN_USE = 519;
inline constexpr int IDS_NAME_WITHOUT_NUMBER = 520;
inline constexpr int IDS_ODD_DISPLAY_SCALE = 521;
inline constexpr int IDS_COLUMN_CODE = 522;
inline constexpr int IDS_UNUSED_523 = 523;
inline constexpr int IDS_ABOUT_SECOND = 524;
inline constexpr int IDS_INVALID_PAIR = 525;
inline constexpr int IDS_ABOUT_FIRST = 526;
inline constexpr int IDS_SAVE_FAILED = 527;
inline constexpr int IDS_RELATIONS_WRITE_FAILED = 528;
inline constexpr int IDS_PERSONAL_FOLDER_INCOMPLETE = 529;  // first start: folder lacks a file
inline constexpr int IDS_FIRST_START_FAILED = 530;          // first start: installation not made
// Import and export of table files.
inline constexpr int IDS_IMPORT_TITLE = 531;
inline constexpr int IDS_EXPORT_TITLE = 532;
inline constexpr int IDS_IMPORT_CONFIRM = 533;
inline constexpr int IDS_IMPORT_CHANGES = 534;      // %1 entries changed, %2 the file
inline constexpr int IDS_IMPORT_FAILED = 535;
inline constexpr int IDS_EXPORT_FAILED = 536;
inline constexpr int IDS_FILTER_HEX_TEXT = 537;
inline constexpr int IDS_FILTER_UCM = 538;
inline constexpr int IDS_FILTER_BINARY = 539;
inline constexpr int IDS_FILTER_C_SOURCE = 540;
// The standard definitions: status texts, the differences dialog, the new code page dialog.
inline constexpr int IDS_STATUS_STANDARD = 541;          // %1 "= 41 'A'" or "≠ 41 'A'"
inline constexpr int IDS_NO_CONVERTER = 542;              // %1 converter name
inline constexpr int IDS_NO_BASE_CHAR_SET = 543;          // %1 converter name
inline constexpr int IDS_NO_REFERENCE_PAIR = 544;         // %1 display name
inline constexpr int IDS_NO_CODE_PAGE_NUMBER = 545;
inline constexpr int IDS_DIFFERENCES_COUNT = 546;         // %1 count, %2 reference name
inline constexpr int IDS_NO_DIFFERENCES = 547;            // %1 reference name
inline constexpr int IDS_REFERENCE_OF_NUMBER = 548;       // %1 converter name
inline constexpr int IDS_REFERENCE_CODE_PAGE = 549;       // %1 display name
inline constexpr int IDS_HEADING_TABLE = 550;
inline constexpr int IDS_HEADING_CODE = 551;
inline constexpr int IDS_HEADING_ENTRY = 552;
inline constexpr int IDS_HEADING_STANDARD = 553;
inline constexpr int IDS_HEADING_CHARACTERS = 554;
inline constexpr int IDS_NO_STANDARD_CHOSEN = 555;
inline constexpr int IDS_TIP_STANDARD = 556;             // %1 reference name, %2 its entry
inline constexpr int IDS_STANDARD_UNAVAILABLE = 557;
inline constexpr int IDS_LAST_CODE_PAGE = 558;
inline constexpr int IDS_HEX_DIGITS_ONLY = 559;
inline constexpr int IDS_TABLES_SAVED = 560;         // %1: the code page's display name
inline constexpr int IDS_NAME_TOO_LONG = 561;
inline constexpr int IDS_NUMBER_EXPECTED = 562;
inline constexpr int IDS_NO_ROUND_TRIP_FAULTS = 563;
inline constexpr int IDS_BUTTON_OK = 564;            // the buttons of the message boxes
inline constexpr int IDS_BUTTON_YES = 565;
inline constexpr int IDS_BUTTON_NO = 566;
inline constexpr int IDS_BUTTON_CANCEL = 567;
inline constexpr int IDS_UNDO_NAMED = 568;           // %1 the command's name
inline constexpr int IDS_REDO_NAMED = 569;           // %1 the command's name
inline constexpr int IDS_EDIT_ENTRY = 570;           // %1 the code of the cell
inline constexpr int IDS_EDIT_PAIR_REPAIR = 571;
inline constexpr int IDS_EDIT_APPLY_REFERENCE = 572;
inline constexpr int IDS_EDIT_IMPORT = 573;
inline constexpr int IDS_EDIT_PASTE_TABLE = 574;
inline constexpr int IDS_FIND_TITLE = 575;
inline constexpr int IDS_FIND_PROMPT = 576;
inline constexpr int IDS_FIND_POSITION = 577;        // %1 the match, %2 the number of matches
inline constexpr int IDS_FIND_NOT_FOUND = 578;       // %1 what was looked for
inline constexpr int IDS_FIND_NOT_UNDERSTOOD = 579;  // %1 what was typed
inline constexpr int IDS_PASTE_TABLE_FAILED = 580;
// Files at the start that are not what they should be, and the single-instance channel.
inline constexpr int IDS_RELATIONS_UNREADABLE = 581;
inline constexpr int IDS_TABLES_UNREADABLE = 582;
inline constexpr int IDS_INSTANCE_FOLDER_UNSAFE = 583;
inline constexpr int IDS_PAIR_DAMAGED = 584;          // detail: the code page and what is wrong
inline constexpr int IDS_INSTALLATION_IN_USE = 585;
inline constexpr int IDS_CODE_PAGE_GONE = 586;
inline constexpr int IDS_NAME_CONTROL_CHARACTER = 587;
inline constexpr int IDS_RELATIONS_NUMBERING_GAP = 588;  // detail: the file and the entry in the way
inline constexpr int IDS_STORED_TABLES_CHANGED = 589;  // detail: the code page
inline constexpr int IDS_INSTALLATION_LOCK_UNUSABLE = 590;  // detail: the lock file and what is there
inline constexpr int IDS_SETTING_PATH_TOO_LONG = 591; // detail: the value and its length
// A deletion that the relations file did not take: nothing of it was done.
inline constexpr int IDS_DELETE_NOT_WRITTEN = 592;
// Reading the tables users already have.
inline constexpr int IDS_IMPORT_ONE_WAY = 600;  // %1 entries whose translation does not come back
inline constexpr int IDS_FILTER_CHARMAP = 601;
// The window follows the installation; numbers are checked against their range.
inline constexpr int IDS_CODE_PAGE_NUMBER_RANGE = 650;
inline constexpr int IDS_REFERENCE_OWN = 651;  // %1 the code page's Reference
inline constexpr int IDS_OPEN_CODE_PAGE_DELETED = 652;  // detail: the code page
inline constexpr int IDS_KEEP_DELETED_TABLES = 653;     // detail: the code page
// The code pair editor's note on what the pair does.
inline constexpr int IDS_PAIR_COMES_BACK = 654;   // %1 mapped, %2 the code
inline constexpr int IDS_PAIR_STAYS_BROKEN = 655; // %1 mapped, %2 where it goes back, %3 the code
inline constexpr int IDS_PAIR_BREAKS_OTHER = 656; // %1 the other code, %2 mapped
// Find with a text that is a value and a character at once.
inline constexpr int IDS_FIND_POSITION_READING = 657;  // %1 "1 of 5", %2 the reading that matched
inline constexpr int IDS_FIND_AS_VALUE = 658;          // %1 the value
inline constexpr int IDS_FIND_AS_CHARACTER = 659;      // %1 the character
inline constexpr int IDS_FIND_EITHER = 660;            // %1 the value, %2 the character
// The test text panel.
inline constexpr int IDS_TRIAL_TEXT_BACK = 630;          // %1 the number of characters
inline constexpr int IDS_TRIAL_TEXT_NOT_BACK = 631;      // %1 of %2 characters, %3 which
inline constexpr int IDS_TRIAL_OUTSIDE_BASE = 632;       // %1 the base set, %2 which
inline constexpr int IDS_TRIAL_BYTES_BACK = 633;         // %1 the number of bytes
inline constexpr int IDS_TRIAL_BYTES_NOT_BACK = 634;     // %1 of %2 bytes, %3 which
inline constexpr int IDS_TRIAL_STANDARD_SAME = 635;      // %1 the standard's name
inline constexpr int IDS_TRIAL_STANDARD_DIFFERS = 636;   // %1 the standard, %2 which
inline constexpr int IDS_TRIAL_LABEL_EBCDIC = 637;       // the rows' labels, by source
inline constexpr int IDS_TRIAL_LABEL_TEXT_BACK = 638;
inline constexpr int IDS_TRIAL_LABEL_TEXT = 639;
inline constexpr int IDS_TRIAL_LABEL_BYTES_BACK = 640;
inline constexpr int IDS_TRIAL_STANDARD_HEADING = 641;   // %1 the standard's name
inline constexpr int IDS_TRIAL_BAD_HEX = 642;            // %1 what, %2 line, %3 column
inline constexpr int IDS_TRIAL_FILE_UNREADABLE = 643;    // %1 the file, %2 the reason
inline constexpr int IDS_TRIAL_FILE_NOT_UTF8 = 644;      // %1 the file, %2 the offset
inline constexpr int IDS_TRIAL_FILE_TOO_LARGE = 645;     // %1 the file, %2 the limit in KiB
inline constexpr int IDS_TRIAL_SAVE_FAILED = 646;        // %1 the file, %2 the reason
inline constexpr int IDS_TRIAL_SAVED = 647;              // %1 the number of bytes, %2 the file
inline constexpr int IDS_TRIAL_HALF_BYTE = 648;         // %1 line, %2 column
// The code chart (print and export), the About box and the user's manual.
inline constexpr int IDS_CHART_HEADING = 700;          // %1 display name, %2 direction
inline constexpr int IDS_CHART_DETAILS = 701;          // %1 host number, %2 base set, %3 date
inline constexpr int IDS_CHART_DIFFERENCES = 702;      // %1 count, %2 the standard's name
inline constexpr int IDS_CHART_ONE_DIFFERENCE = 703;   // %1 count (1), %2 the standard's name
inline constexpr int IDS_CHART_NO_DIFFERENCES = 704;   // %1 the standard's name
inline constexpr int IDS_CHART_NO_STANDARD = 705;      // %1 what is missing
inline constexpr int IDS_CHART_EXPORT_TITLE = 706;
inline constexpr int IDS_FILTER_PDF = 707;
inline constexpr int IDS_FILTER_SVG = 708;
inline constexpr int IDS_CHART_EXPORT_FAILED = 709;    // detail: the file and the reason
inline constexpr int IDS_CHART_EXPORTED = 710;         // %1 the file
inline constexpr int IDS_CHART_PRINTED = 711;          // %1 the printer
inline constexpr int IDS_ABOUT_VERSIONS = 712;         // %1 Qt, %2 ICU, %3 SQLite
inline constexpr int IDS_ABOUT_LICENCE = 713;
inline constexpr int IDS_HELP_MISSING = 714;           // detail: the file looked for
inline constexpr int IDS_PRINT_FAILED = 715;           // detail: the printer or file
inline constexpr int IDS_HELP_NOT_OPENED = 716;        // detail: the manual's file
inline constexpr int IDS_HELP_BUTTON = 717;            // the Help button of the dialogs
inline constexpr int IDS_PRINTING_MISSING = 718;       // detail: why the module did not load
// The library of the Language value could not be loaded: %1 its file, %2 the value; detail:
// where it was looked for and why it failed. The English library stands in.
inline constexpr int IDS_LANGUAGE_LIBRARY_MISSING = 720;
// Code page properties.
inline constexpr int IDS_NUMBER_OUT_OF_RANGE = 670;          // detail: the number given
inline constexpr int IDS_BASE_CHAR_SET_OUT_OF_RANGE = 671;   // detail: the number given
inline constexpr int IDS_REFERENCE_NOT_LISTED = 672;         // detail: the name given
inline constexpr int IDS_REFERENCE_IS_ITSELF = 673;
inline constexpr int IDS_PROPERTIES_BY_NUMBER = 674;        // %1 the number's converter
inline constexpr int IDS_PROPERTIES_BASE_EFFECT = 675;      // %1 new base set, %2 old, %3 count
inline constexpr int IDS_PROPERTIES_STANDARD_EFFECT = 676;  // %1 standard, %2 entries differing, %3 before
inline constexpr int IDS_PROPERTIES_NO_STANDARD = 677;      // %1 standard, %2 why
inline constexpr int IDS_EDIT_PROPERTIES = 678;             // %1 the display name
inline constexpr int IDS_PROPERTIES_UNCHANGED = 679;
inline constexpr int IDS_DELETE_OPEN_NOTE = 680;            // %1 the open code page
inline constexpr int IDS_DIFFERENCES_COUNT_ONE = 681;       // %1 reference name: 546 for one
inline constexpr int IDS_IMPORT_CHANGES_ONE = 682;          // %1 the file: 534 for one
inline constexpr int IDS_FILTER_ALL_TABLE_FILES = 683;      // %1 the patterns of every format
inline constexpr int IDS_FILTER_ALL_FILES = 684;
inline constexpr int IDS_TABLES_IMPORTED = 685;             // %1 the file, %2 the code page
inline constexpr int IDS_TABLES_EXPORTED = 686;             // %1 the code page, %2 the file
inline constexpr int IDS_BASE_SET_LOSES = 687;              // %1 standard, %2 base set, %3 characters, %4 count
inline constexpr int IDS_BASE_SET_LOSES_TRY = 688;          // the same, %5 a base set that has them

// Menus, toolbars, accelerators and templates.
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDR_MAINFRAME_LARGE = 151;
inline constexpr int IDD_TABLE_FORM = 101;
inline constexpr int IDD_CODE_PAIR = 102;
inline constexpr int IDD_ROUND_TRIP = 129;
inline constexpr int IDD_NEW_CODE_PAGE = 130;
inline constexpr int IDD_OPEN_CODE_PAGE = 135;
inline constexpr int IDD_GO_TO_CODE = 137;
inline constexpr int IDD_DELETE_CODE_PAGE = 139;
inline constexpr int IDD_DIFFERENCES = 140;
inline constexpr int IDD_TEST_TEXT = 141;             // the test text panel
inline constexpr int IDD_CODE_PAGE_PROPERTIES = 142;

// Commands of the program.
inline constexpr int ID_CANCEL_EDIT_CNTR = 32768;
inline constexpr int ID_GO_TO_CODE = 32771;
inline constexpr int ID_ROUND_TRIP_CHECK = 32772;
inline constexpr int ID_SHOW_EBCDIC_TO_ANSI = 32773;
inline constexpr int ID_SHOW_ANSI_TO_EBCDIC = 32774;
inline constexpr int ID_NEW_CODE_PAGE = 32775;
inline constexpr int ID_OPEN_CODE_PAGE = 32776;   // also the toolbar's code-page list
inline constexpr int ID_DELETE_CODE_PAGE = 32777;
inline constexpr int ID_MOVE_UP = 32790;
inline constexpr int ID_MOVE_DOWN = 32791;
inline constexpr int ID_MOVE_RIGHT = 32792;
inline constexpr int ID_MOVE_LEFT = 32793;
inline constexpr int ID_MOVE_NEXT = 32794;
inline constexpr int ID_MOVE_PREVIOUS = 32795;
inline constexpr int ID_IMPORT_TABLES = 32796;
inline constexpr int ID_EXPORT_TABLES = 32797;
inline constexpr int ID_VIEW_DIFFERENCES = 32798;  // mark the cells that differ from the standard
inline constexpr int ID_VIEW_CHARACTERS = 32799;   // characters instead of hex entries
inline constexpr int ID_DIFFERENCES_LIST = 32800;  // the differences dialog
inline constexpr int ID_FIND_NEXT = 32801;
inline constexpr int ID_FIND_PREVIOUS = 32802;
inline constexpr int ID_COPY_TABLE = 32803;        // the shown table as hex text
inline constexpr int ID_PASTE_TABLE = 32804;
inline constexpr int ID_TEST_TEXT = 32810;         // the test text panel
inline constexpr int ID_PRINT_CHART = 32830;       // the code chart of the shown table
inline constexpr int ID_EXPORT_CHART = 32831;      // the same as a PDF or SVG file
inline constexpr int ID_HELP_CONTENTS = 32832;     // the user's manual
inline constexpr int ID_CODE_PAGE_PROPERTIES = 32820;
inline constexpr int ID_GO_TO_OTHER_TABLE = 32821;     // the cell of the entry in the other table
inline constexpr int ID_DESCRIBE_CHARACTER = 32822;
inline constexpr int ID_APPLY_STANDARD_HERE = 32823;   // the standard's entry in the selected cell

// Standard commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_FILE_MRU_FILE2 = 57617;
inline constexpr int ID_FILE_MRU_FILE3 = 57618;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_FIND = 57636;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_OLE_INSERT_NEW = 57856;
inline constexpr int ID_OLE_VERB_FIRST = 57872;

// Bars and status panes.
inline constexpr int AFX_IDW_TOOLBAR = 0xE800;
inline constexpr int AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr int ID_INDICATOR_CAPS = 0xE701;
inline constexpr int ID_INDICATOR_NUM = 0xE702;
inline constexpr int ID_INDICATOR_SCRL = 0xE703;

// Controls.
inline constexpr int IDC_GRID = 1000;                // grid of form 101, list of dialog 129
inline constexpr int IDC_ROUND_TRIP_LIST = 1000;
inline constexpr int IDC_OPPOSITE_LABEL = 1002;
inline constexpr int IDC_MAPPED_BACK = 1004;
inline constexpr int IDC_CAPTION = 1006;             // caption of form 101, first label of dialog 102
inline constexpr int IDC_BASE_CODE_PAGE = 1007;
inline constexpr int IDC_CREATE = 1008;
inline constexpr int IDC_NEW_NAME = 1009;
inline constexpr int IDC_CANCEL_CREATE = 1010;
inline constexpr int IDC_EDITOR = 1020;              // in-place editor of form 101, mapped field of dialog 102
inline constexpr int IDC_CODE_PAGE_NUMBER = 1022;
inline constexpr int IDC_BASE_CHAR_SET = 1023;
inline constexpr int IDC_CODE_PAGE_LIST = 1028;
inline constexpr int IDC_DIFFERENCES_LIST = 1030;
inline constexpr int IDC_REFERENCE_CHOICE = 1031;
inline constexpr int IDC_APPLY_SELECTED = 1032;
inline constexpr int IDC_APPLY_ALL = 1033;
inline constexpr int IDC_DIFFERENCES_SUMMARY = 1034;
inline constexpr int IDC_FROM_COPY = 1035;            // new code page: copy of a code page
inline constexpr int IDC_FROM_STANDARD = 1036;        // new code page: standard definition
inline constexpr int IDC_STANDARD_FILTER = 1037;
inline constexpr int IDC_STANDARD_LIST = 1038;
inline constexpr int IDC_PAIR_NOTE = 1140;            // code pair: what the pair does
// The test text panel.
inline constexpr int IDC_TRIAL_FROM_TEXT = 1100;      // source: text typed or opened
inline constexpr int IDC_TRIAL_FROM_BYTES = 1101;     // source: host bytes in hex or a file
inline constexpr int IDC_TRIAL_INPUT = 1102;
inline constexpr int IDC_TRIAL_OPEN = 1103;
inline constexpr int IDC_TRIAL_SUMMARY = 1104;
inline constexpr int IDC_TRIAL_ROW1_LABEL = 1105;
inline constexpr int IDC_TRIAL_ROW1 = 1106;
inline constexpr int IDC_TRIAL_ROW2_LABEL = 1107;
inline constexpr int IDC_TRIAL_ROW2 = 1108;
inline constexpr int IDC_TRIAL_STANDARD_HEADING = 1109;
inline constexpr int IDC_TRIAL_STANDARD_ROW1 = 1110;
inline constexpr int IDC_TRIAL_STANDARD_ROW2 = 1111;
inline constexpr int IDC_TRIAL_COPY_TEXT = 1112;
inline constexpr int IDC_TRIAL_COPY_HEX = 1113;
inline constexpr int IDC_TRIAL_SAVE = 1114;
inline constexpr int IDC_TRIAL_MESSAGE = 1115;        // what went wrong with the input or a file
inline constexpr int IDC_HELP = 1180;                // Help button of every dialog with a manual section
inline constexpr int IDC_PROPERTIES_NAME = 1150;       // code page properties
inline constexpr int IDC_PROPERTIES_NUMBER = 1151;
inline constexpr int IDC_PROPERTIES_CHAR_SET = 1152;
inline constexpr int IDC_PROPERTIES_STANDARD = 1153;
inline constexpr int IDC_PROPERTIES_EFFECT = 1154;
inline constexpr int IDC_OPEN_FILTER = 1156;           // open code page: filter of the list
inline constexpr int IDC_DELETE_OPEN_NOTE = 1157;      // delete code page: why the open one is missing
inline constexpr int IDC_STANDARD_WARNING = 1159;      // new code page: what the base set loses
inline constexpr int IDC_GO_TO_CODE_TEXT = 61446;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

} // namespace res
