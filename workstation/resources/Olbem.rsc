# The workstation's English resources. Ids are symbols of Symbols.txt or the class
# library's standard ids; positions are dialog units of the dialog's font.
LANGUAGE english LTR

STRINGTABLE
IDR_MAINFRAME "Olbem"
IDS_VESK_BUY "Buy"
IDS_VESK_SELL "Sell"
IDS_STR_ISIN "ISIN"
IDS_STR_SYMBOL_CODE "Symbol Code"
IDS_STR_NAME_ENG "Name Eng"
IDS_STR_NAME_ARAB "Name Arab"
33180 "Close"
33181 "Maximize"
33182 "Minimize"
33183 "Ribbon"
33184 "Restore"
ID_FRAME_THEME "Edit the frame's theme\nTheme"
ID_MAINVIEW_VISUALS "Change the view's visuals\nVisuals"
ID_MAINVIEW_COPY "Copy the view\nCopy"
ID_BUTTON33178 "Set the view's wallpaper\nWallpaper"
ID_MAINVIEW_INFO "Manage the view\nManage"
ID_MAINVIEW_HIDE "Hide the bar\nHide"
# The document templates' strings.
IDR_OLBEMTYPE "\nOlbem\nData Display\nSav Files (*.SAV)\n.sav\nOlbem.Document\nOlbem Document"
IDR_TGRTYPE "\nTgrView\nGraph View\nTgr Files (*.TGR)\n.tgr\nTgrView.Document\nTgrView Document"
IDR_PVIEWTYPE "\nPlsView\nPosition List\nPls Files (*.PLS)\n.pls\nPlsView.Document\nPlsView Document"
IDR_CRTYPE "\nCrView\nCrView\nCrView Files (*.CRV)\n\nCrView.Document\nCrView Document"
IDR_POSVIEWTYPE "\nPosView\nPosition View\nPos Files (*.POS)\n.pos\nPosView.Document\nPosView Document"
IDR_TVIEWTYPE "\nTView\nTree View\nTree Files (*.TRV)\n.trv\nTView.Document\nTView Document"
IDR_CONTYPE "\nConView\n_ConView\nCon Files (*.CON)\n\nConView.Document\nConView Document"
IDR_TREERITYPE "\nNexView\nNews View\nNex Files (*.NEX)\n\nNexView.Document\nNexView Document"
IDR_VESKTYPE2 "\nV2View\nVesk Holding\nVesk Files (*.VTV)\n\nV2View.Document\nV2View Document"
IDR_VESKORDERS "\nVoView\nVesk Orders\nVesk Orders Files (*.VOV)\n\nVoView.Document\nVoView Document"
IDR_HISTTYPE "\nHistView\nHistory View\nHistFiles (*.HIS)\n.his\nHistView.Document\nHistView Document"
IDR_TRADESALLTYPE "\nTrades\nTrades View\nTrades Files (*.TAL)\n.tal\nTrades.Document\nTrades Document"
IDR_SURFERTYPE "\nSurfer\nSurfer\nSurfer Files (*.SRF)\n.srf\nSurfer.Document\nSurfer Document"
IDR_ORDERSPOSTYPE "\nOrdersPos\nAll Orders\nOrdersPos Files (*.OPS)\n.ops\nOrdersPos.Document\nOrdersPos Document"
IDR_VESKACC "\nVaccView\nVesk Acc\nVesk Acc Files (*.Acc)\n\nVaccView.Document\nVaccView Document"
IDR_SELTYPE "\nSel\nSelDisplay\nSel Files (*.SEL)\n.sel\nSel.Document\nSel Document"
IDR_ALLTYPE "\nAlvView\nAllView\nAlvFiles (*.ALV)\n.alv\nAlv.Document\nAlv Document"
IDR_SYMBOLFINDTYPE "\nSFT\nSFT View\n\n\nSFT.Document\nSFT Document"
IDR_SELLISTTYPE "\nSelList\nSelList View\nSelList Files (*.SLL)\n.sll\nSelList.Document\nSelList Document"
END

# The frames' tool bar and the images beside this file: tool bar and bitmap cells
# 16 x 15 of the frames, 24 x 24 of the main frame, and the document icons.
TOOLBAR IDR_MAINVIEW 16 15
BUTTON ID_FRAME_THEME
BUTTON ID_MAINVIEW_VISUALS
BUTTON ID_MAINVIEW_COPY
SEPARATOR
BUTTON ID_BUTTON33178
BUTTON ID_MAINVIEW_INFO
SEPARATOR
BUTTON ID_MAINVIEW_HIDE
END
DATA BITMAP IDR_MAINVIEW "MainView.xpm"
DATA BITMAP IDB_BITMAP3 "MainBar.xpm"
DATA ICON IDR_TGRTYPE "ChartDoc.xpm"
DATA ICON IDR_HISTTYPE "HistoryDoc.xpm"
DATA ICON IDR_ORDERSPOSTYPE "OrdersDoc.xpm"

MENU IDR_MAINFRAME
POPUP "&File"
ITEM ID_FILE_NEW "&New\tCtrl+N"
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
SEPARATOR
ITEM ID_FILE_PRINT "&Print...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "Print Pre&view"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&View"
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "&Next Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

MENU IDR_TTOOLBAR
POPUP "Bars"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_VIEW_RIBBON "&Ribbon"
ITEM ID_VIEW_MENU "&Menu"
SEPARATOR
ITEM ID_SHOW_HIDDEN_BARS "&Show Hidden Bars"
END
END

DIALOG IDD_THEME_EDIT 0 0 260 190 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Sans Serif" CAPTION "XTheme Editor"
CONTROL 1142 SysListView32 LVS_REPORT|LVS_SINGLESEL|LVS_SORTASCENDING|WS_BORDER|WS_TABSTOP 7 7 150 176 ""
CONTROL -1 Static SS_LEFT 165 10 88 8 "Value:"
CONTROL 1014 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 165 20 88 12 ""
CONTROL 1031 Button BS_PUSHBUTTON|WS_TABSTOP 165 36 42 14 "Update"
CONTROL 1363 Button BS_PUSHBUTTON|WS_TABSTOP 211 36 42 14 "Reset" HIDDEN
CONTROL -1 Static SS_LEFT 165 56 88 8 "Source:"
CONTROL 1320 Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 165 66 88 12 ""
CONTROL 1365 Static SS_OWNERDRAW 165 86 40 24 "" HIDDEN
CONTROL 1366 Static SS_OWNERDRAW 213 86 40 24 "" HIDDEN
CONTROL 1367 Button BS_PUSHBUTTON|BS_BITMAP|WS_TABSTOP 165 114 40 14 "" HIDDEN
CONTROL 1368 Button BS_PUSHBUTTON|BS_BITMAP|WS_TABSTOP 213 114 40 14 "" HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 165 169 44 14 "Save && Close"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 213 169 40 14 "Close"
END

# The themed message box: its size is what the box computes from its message and buttons
# (the message's left margin again on the right, one and a half button heights below it).
DIALOG IDD_TMESSAGE 0 0 212 56 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Olbem"
CONTROL 1001 Static SS_LEFT 8 8 24 24 ""
CONTROL 1163 Static SS_LEFT 36 8 140 24 "Message"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 52 32 48 16 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 112 32 48 16 "Cancel"
END

# The About box: control 1284's text is the format of the version shown.
DIALOG IDD_ABOUTBOX 0 0 220 62 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "About Zorvan"
CONTROL 1285 Static SS_LEFT 10 10 140 10 "Zorvan market workstation"
CONTROL 1284 Static SS_LEFT 10 24 140 10 "Zorvan Internet Version %.2f"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 162 40 50 14 "OK"
END

MENU IDR_OLBEMTYPE
POPUP "&File"
ITEM ID_FILE_NEW "&New\tCtrl+N"
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
END
END
