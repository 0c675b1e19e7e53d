# The workstation's English resources. Ids are symbols of Symbols.txt or the class
# library's standard ids; positions are dialog units of the dialog's font.
LANGUAGE english LTR

STRINGTABLE
IDR_MAINFRAME "Olbem"
ID_CHAT "Chat with another user of the market\nChat"
ID_NEWS_READER "Show the news headlines and articles\nNews Reader (Ctrl+Shift+N)"
ID_WEBSITE "Open the web site in the browser\nWeb Site (Ctrl+Shift+W)"
ID_WEBSITE2 "Open the news site in a private session\nNews Web"
ID_BUTTON32929 "Go back to the previous page\nBack"
ID_FORWARD "Go forward to the next page\nForward"
ID_HOME "Go back to the first page\nHome"
ID_COMMUNITY "Open the clubs: their members, item types and items\nClubs"
ID_MAIN_UPLOAD_LAYOUT "Share the current layout with other users\nUpload Layout"
ID_MAIN_UPLOAD2 "Share a document file with other users\nUpload Documents"
ID_UPLOAD_LINK "Share a web address with other users\nUpload Web Link"
ID_MAIN_HTML "Show the state of the market link: user, repeater, memory, ping and messages\nLink Diagnostics (Ctrl+Shift+G)"
IDS_VESK_BUY "Buy"
IDS_VESK_SELL "Sell"
IDS_STR_ISIN "ISIN"
IDS_STR_SYMBOL_CODE "Symbol Code"
IDS_STR_NAME_ENG "Name Eng"
IDS_STR_NAME_ARAB "Name Arab"
IDS_FIND_ISIN "Isin"
IDS_FIND_REUTERS "Reuters"
IDS_FIND_ENGLISH_NAME "Eng. Name"
IDS_FIND_ARABIC_NAME "Arabic Name"
IDS_FIND_SYMBOL_CODE "Symbol Code"
ID_MIDI_CLOSE "Close"
ID_MIDI_MAXIMIZE "Maximize"
ID_MIDI_MINIMIZE "Minimize"
ID_MIDI_RIBBON "Ribbon"
ID_MIDI_RESTORE "Restore"
IDS_ASK_TO_SAVE "Save changes to %1?"
ID_FRAME_THEME "Edit the frame's theme\nTheme"
ID_MAINVIEW_VISUALS "Change the view's visuals\nVisuals"
ID_MAINVIEW_COPY "Copy the view\nCopy"
ID_BUTTON33178 "Set the view's wallpaper\nWallpaper"
ID_MAINVIEW_INFO "Manage the view\nManage"
ID_MAINVIEW_HIDE "Hide the bar\nHide"
ID_FILE_NEW_POSITION "Open a new position display\nNew Position Display (Ctrl+Shift+P)"
ID_POSCOPTEXT_ID_ISIN "Title the cells by the symbol id\nIsin"
ID_POSCOPTEXT_ID_NAMEENG "Title the cells by the English name\nName Eng"
ID_POSCOPTEXT_ID_NAMEARAB "Title the cells by the Arabic name\nName Arab"
ID_POSCOPTEXT_ID_REUTERS "Title the cells by the Reuters code\nReuters"
ID_POSCOPTEXT_ID_SYMBOL "Title the cells by the symbol code\nSymbol"
ID_POSCOPTEXT_UPLOAD "Upload the position display to the server\nUpload"
IDS_STR_PW_SPEC "Password should be at least %d characters and at most %d.\nIt should be a mix of alphabetic and numeric characters."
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
# The main tool bar's tool tips.
ID_FILE_NEW "Open a new data display\nNew Data Display (Ctrl+N)"
ID_FILE_OPEN "Open a document\nOpen (Ctrl+O)"
ID_FILE_SAVE "Save the active document\nSave (Ctrl+S)"
ID_FILE_PRINT "Print the active window\nPrint (Ctrl+P)"
ID_FILE_PRINT_PREVIEW "Show the active window's pages as they will print\nPrint Preview (Ctrl+F2)"
ID_LANGUAGE "Switch the interface language\nLanguage"
ID_Menu "Show or hide the menu bar\nMenu Bar (Ctrl+Shift+B)"
ID_APP_EXIT "Quit the program\nExit"
ID_MAIN_SYMBOLFIND "Show or hide the symbol search\nSymbol Search (Ctrl+F)"
ID_COND_CONDITION "Show how the view gets its rows; change its title and Top\nInformation"
ID_FILE_NEW_TREE "Open a new navigator tree\nTree (Ctrl+Shift+T)"
ID_SELLIST_MARKETS "Open the markets selection window\nMarkets (Ctrl+Shift+M)"
ID_SELLIST_STATISTICS "Open the market statistics selection window\nStatistics"
ID_SELLIST_SYMBOLS "Open a symbols selection window\nSymbols (Ctrl+Shift+L)"
ID_SELLIST_QUERY "Open a selection window of your own queries\nDynamic Data Display"
ID_DATABASE_SECTORS "Pick a company by its sector\nSectors"
ID_ADMINISTRATOR_LAYOUTTREE "Show the layout tree of buttons, banners and views\nLayout Tree (Ctrl+Shift+Y)"
ID_VIEW_SMALLICON "Show the layout list's items as small icons in rows\nSmall Icons"
ID_VIEW_LARGEICON "Show the layout list's items as large icons\nLarge Icons"
ID_VIEW_LIST "Show the layout list's items in columns\nList"
ID_VIEW_DETAILS "Show the layout list's items one under the other\nDetails"
ID_VIEW_LINEUP "Line up the layout list's icons on the grid\nLine Up Icons"
ID_REPORTS "Manage and preview the saved reports\nReports (Ctrl+Shift+R)"
ID_COLUMN_ATTRIBS "Edit the column library's definitions\nColumn Definitions (Ctrl+Shift+D)"
ID_APP_ABOUT "Show the program's version\nAbout"
ID_NEW_SW "Load and install new software\nUpdate Software"
ID_HELP_CONTENTS "Show the help contents\nContents (F1)"
ID_CONTEXT_HELP "Show the help of the window under the pointer\nInteractive Help (Shift+F1)"
ID_FILE_VESK "Open the broker connections\nBroker Connection (Ctrl+Shift+V)"
ID_VESK_DISCONNECT "Close the first broker logon\nDisconnect Broker"
IDS_VESK_ERR_NOT_IDENTICAL "Passwords not identical"
IDS_VESK_PW_2 "Password 2"
IDS_VESK_3Q "3 Questions"
ID_RECTANGLE "Draw a rectangle\nRectangle"
ID_CIRCLE "Draw a circle\nCircle"
ID_SCROLL "Show the next symbol this chart showed\nNext"
ID_GRAPH_MENU "Show the chart's menu\nChart Menu"
ID_FILE_NEW_GRAPH "Open a chart of a symbol\nNew Chart (Ctrl+G)"
IDS_VESK_NEWORDER "New Order"
IDS_VESK_MODIFY "Modify"
IDS_VESK_LIMITPRICE "Limit Price"
IDS_VESK_MARKETPRICE "Market Price"
IDS_VESK_BOOKKEEPER "Custodian"
IDS_VESK_LIMITDATE "Limit Date"
IDS_VESK_NOLIMITDATE "No Limit Date"
IDS_VESK_ORDERVIA "Order Via"
IDS_VESK_EXECUTIONRULE "Execution Rule"
IDS_VESK_BLOCKLIMIT "Block Limit"
IDS_VESK_NOBLOCKLIMIT "No Block Limit"
IDS_VESK_SELL_SHORT "Short Sell"
IDS_VESK_BUY_TO_COVER "Buy to Cover"
IDS_VESK_ORDERS_OF "Orders of"
IDS_VESK_FREE_STOCKS_OF "Free Stocks of"
IDS_VESK_MODIFY_ORDER "Modify Order"
IDS_VESK_ORDER_FOR "For"
IDS_VESK_NO_REPLY "The link was lost before the broker answered these orders. The orders view, refreshed, shows whether each was booked:"
IDS_VESK_NO_ANSWER "no answer"
IDS_WORKBOOK_UNOPENED "The workbook %s was written, but no program opened it."
IDS_OPEN_KIND "Open"
IDS_OPEN_WHICH_KIND "What kind of document is %s?"
IDS_ALL_TRADES_OF "All Trades of %s"
IDS_EMPTY_VIEW "Empty"
IDS_OFFICER_OF "Officer (%s)"
IDS_CANNOT_SAVE "Cannot save %s"
IDS_CANNOT_SAVE_THEMES "Cannot save the themes to %s"
IDS_SAVE_CAPTION "Save"
IDS_SAVE_LAYOUT_CAPTION "Save Layout"
IDS_SAVE_WORKSPACE_CAPTION "Save Workspace"
IDS_THEMES_CAPTION "Themes"
IDS_PAGE_OF "Page %d of %d "
IDS_PRINT_PREVIEW_TITLE "Print Preview"
IDS_DIAG_USER_ID "User ID"
IDS_DIAG_REPEATER "Repeater"
IDS_DIAG_SYSTEM "System"
IDS_DIAG_MEMORY "Memory"
IDS_DIAG_PING "Ping"
IDS_DIAG_MESSAGES "Messages"
IDS_DIAG_DISCONNECTIONS "Disconnections"
IDS_DEFAULTS_CAPTION "Defaults"
IDS_EQUIS_CAPTION "MetaStock Link Manager"
IDS_VOTE_TITLE "Title"
ID_MAIN_VESKORDER "Open a new order form for the account\nNew Order"
ID_MAIN_CANCELVESKORDER "Cancel the selected open order\nCancel Order"
ID_MAIN_MODIFYVESKORDER "Modify the selected open order\nModify Order"
ID_VESKORDERS_PRIVATE "Make the selected order private or ordinary\nPrivate"
ID_VESKACC_FIND "Search the broker's accounts\nFind Account"
ID_FILTER_NONE "Show every order\nNo Filter"
ID_FILTER_BYACCOUNT "Only the selected order's account\nBy Account"
ID_FILTER_BYDATE "Only the selected order's date\nBy Date"
ID_BYORDERSTATE_SELECTED "Only the selected order's state\nBy Order State"
ID_FILTER_BYORDERTYPE "Only the selected order's type\nBy Order Type"
ID_FILTER_BYSYMBOL "Only the selected order's symbol\nBy Symbol"
ID_VESKMANORDERS_LOG "Work on the selected order's account\nLog on Account"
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
# The chart frame's drawing tools, docked on its right edge.
TOOLBAR IDR_SELTYPE 16 15
BUTTON ID_NORMAL_CURSOR
BUTTON ID_CROSS_HAIR
SEPARATOR
BUTTON ID_TREND_LINE
BUTTON ID_VERTICAL_LINE
BUTTON ID_HORIZONTAL_LINE
SEPARATOR
BUTTON ID_RECTANGLE
BUTTON ID_CIRCLE
BUTTON ID_TEXT
BUTTON ID_FIB
SEPARATOR
BUTTON ID_SCROLL
SEPARATOR
BUTTON ID_GRAPH_MENU
END
DATA BITMAP IDR_SELTYPE "ChartTools.xpm"
DATA ICON IDR_TREERITYPE "NewsDoc.xpm"
DATA ICON IDR_SURFERTYPE "BrowserDoc.xpm"
# The news tree's pictures, in the order of its image list.
DATA ICON IDI_DAILY_NEWS "NewsDaily.xpm"
DATA ICON IDI_HOMEMARKET "NewsHome.xpm"
DATA ICON IDI_ARAB "NewsArab.xpm"
DATA ICON IDI_WORLD "NewsWorld.xpm"
DATA ICON IDI_BOURSA_FLASH "NewsFlash.xpm"
DATA ICON IDI_BOURSA_NEWS "NewsBourse.xpm"
DATA ICON IDI_COMPANIES "NewsCompanies.xpm"
DATA ICON IDI_COMPANY_ITEM "NewsCompany.xpm"
DATA BITMAP IDB_BITMAP3 "MainBar.xpm"
DATA ICON IDR_TGRTYPE "ChartDoc.xpm"
DATA ICON IDR_HISTTYPE "HistoryDoc.xpm"
DATA ICON IDR_ORDERSPOSTYPE "OrdersDoc.xpm"
DATA ICON IDR_OLBEMTYPE "GridDoc.xpm"
DATA ICON IDR_OLBEMTYPEX "GridAlarm.xpm"
# The pointer of a drag that a drop will delete.
DATA CURSOR IDC_DELETE_DRAG "DeleteDrag.xpm"

# The browser frame's tool bar: Back, Forward and Home, cells of bitmap 225.
TOOLBAR IDR_TOOLBAR1 16 15
BUTTON ID_BUTTON32929
BUTTON ID_FORWARD
SEPARATOR
BUTTON ID_HOME
END
DATA BITMAP IDR_TOOLBAR1 "Browser.xpm"

# The HTML dialogs: an empty dialog whose client is the browser pane, and its two pages.
DIALOG IDD_HTML 0 0 316 183 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Olbem"
END
DATA HTML IDR_CONFIRM "<!DOCTYPE html><html lang='en'><head><meta charset='utf-8'><style>body{font-family:sans-serif;font-size:9pt;margin:8px;background:#F0F0F0;color:#202020}table{border-collapse:collapse;width:100%;background:#FFFFFF}td{padding:3px 6px;border:1px solid #C8C8C8}td.style1{font-weight:bold;width:35%;background:#E4ECF7}form{background:#FFFFFF;border:1px solid #C8C8C8;padding:6px}form label{display:block;margin-top:4px}form input,form textarea{width:95%}p{margin:8px 0}button{min-width:72px;margin-right:6px}</style><script>document.addEventListener('keydown',function(e){if(e.keyCode==116){e.preventDefault();}},true);</script></head><body><table id='Main'><tr><td class='style1'></td><td class='style2'></td></tr></table><p id='prompt'>Please confirm accepting the object sent.</p><button type='button' id='ok'>Accept</button><button type='button' id='Cancel'>Cancel</button></body></html>"
DATA HTML IDR_FORM_EMPTY "<!DOCTYPE html><html lang='en'><head><meta charset='utf-8'><style>body{font-family:sans-serif;font-size:9pt;margin:8px;background:#F0F0F0;color:#202020}table{border-collapse:collapse;width:100%;background:#FFFFFF}td{padding:3px 6px;border:1px solid #C8C8C8}td.style1{font-weight:bold;width:35%;background:#E4ECF7}form{background:#FFFFFF;border:1px solid #C8C8C8;padding:6px}form label{display:block;margin-top:4px}form input,form textarea{width:95%}p{margin:8px 0}button{min-width:72px;margin-right:6px}</style><script>document.addEventListener('keydown',function(e){if(e.keyCode==116){e.preventDefault();}},true);document.addEventListener('contextmenu',function(e){var t=e.target.tagName;if(t!='INPUT'&&t!='TEXTAREA'){e.preventDefault();}});</script></head><body><form id='Main' onsubmit='return false'></form><p id='prompt'>Please confirm accepting the object sent.</p><button type='button' id='ok'>Accept</button><button type='button' id='Cancel'>Cancel</button></body></html>"

# The notes of a club item.
DIALOG IDD_CLUB 0 0 220 118 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Edit Dialog"
CONTROL -1 Static SS_LEFT 8 6 204 8 "Note Eng."
CONTROL IDC_CLUB_NOTE_ENG Edit ES_MULTILINE|WS_BORDER|WS_TABSTOP 8 16 204 32 ""
CONTROL -1 Static SS_LEFT 8 52 204 8 "Note Arab"
CONTROL IDC_CLUB_NOTE_ARAB Edit ES_MULTILINE|WS_BORDER|WS_TABSTOP 8 62 204 32 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 108 98 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 162 98 50 14 "Cancel"
END

# The main frame's tool bar: its buttons take the 24 x 24 cells of bitmap 368 in order.
TOOLBAR IDR_MAINFRAME 24 24
BUTTON ID_FILE_NEW
BUTTON ID_FILE_OPEN
BUTTON ID_FILE_SAVE
BUTTON ID_FILE_PRINT
SEPARATOR
BUTTON ID_LANGUAGE
BUTTON ID_APP_EXIT
SEPARATOR
BUTTON ID_MAIN_SYMBOLFIND
BUTTON ID_APP_ABOUT
END

# The main frame's information bar: user, number, link, clock, server and last trade
# times, the workspace button and the market combo.
DIALOG IDD_STATE 0 0 346 20 STYLE WS_CHILD FONT 8 "MS Shell Dlg"
CONTROL IDC_STATE_USER_NAME_ITEM Static SS_LEFT 4 6 40 8 ""
CONTROL IDC_STATE_USER_NUMBER_ITEM Static SS_LEFT 46 6 14 8 ""
CONTROL IDC_STATE_LINK_ITEM Static SS_LEFT 62 6 8 8 ""
CONTROL IDC_STATE_CLOCK_ITEM Static SS_LEFT 72 6 38 8 ""
CONTROL IDC_STATE_SERVER_TIME_ITEM Static SS_LEFT 112 6 64 8 ""
CONTROL IDC_STATE_LAST_TRADE_TIME_ITEM Static SS_LEFT 178 6 64 8 ""
CONTROL IDC_STATE_WORKSPACE_BUTTON Button BS_PUSHBUTTON|WS_TABSTOP 246 4 22 12 "WS"
CONTROL IDC_STATE_MARKET_COMBO ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 272 4 70 60 ""
END

# The main frame's shortcuts: key, then the command it sends; F1 and Shift+F1 are the help keys.
DATA ACCELERATORS IDR_MAINFRAME "Ctrl+N ID_FILE_NEW_DATA|Ctrl+O ID_FILE_OPEN|Ctrl+S ID_FILE_SAVE|Ctrl+P ID_FILE_PRINT|Ctrl+F ID_MAIN_SYMBOLFIND|Ctrl+G ID_FILE_NEW_GRAPH|Ctrl+B ID_DATABASE_OPEN|F1 ID_HELP_CONTENTS|Ctrl+Shift+C ID_CHAT|Ctrl+Shift+P ID_FILE_NEW_POSITION|Ctrl+Shift+L ID_SELLIST_SYMBOLS|Ctrl+Shift+M ID_SELLIST_MARKETS|Ctrl+Shift+N ID_NEWS_READER|Ctrl+Shift+W ID_WEBSITE|Ctrl+Shift+T ID_FILE_NEW_TREE|Ctrl+Shift+Y ID_ADMINISTRATOR_LAYOUTTREE|Ctrl+Shift+R ID_REPORTS|Ctrl+Shift+D ID_COLUMN_ATTRIBS|Ctrl+Shift+U ID_COMMUNITY|Ctrl+Shift+V ID_FILE_VESK|Ctrl+Shift+G ID_MAIN_HTML|Ctrl+F2 ID_FILE_PRINT_PREVIEW|Ctrl+Shift+B ID_Menu"

# The main frame's menu bar, shown while no window is active. The Administrator popup is
# taken off for a user without administrator rights; the Window popup lists the open windows.
MENU IDR_MAINFRAME
POPUP "&File"
POPUP "&New"
ITEM ID_FILE_NEW_DATA "&Data Display\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&Chart...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&Position View\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&Tree\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&Selection List\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "D&ynamic Data Display"
ITEM ID_SELLIST_MARKETS "&Markets List\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics List"
END
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
SEPARATOR
ITEM ID_FILE_LOAD "&Load Workspace..."
ITEM ID_FILE_SAVE_ALL "Save &Workspace"
ITEM ID_FILE_SAVEGROUP "Save La&yout..."
SEPARATOR
ITEM ID_FILE_PRINT "&Print...\tCtrl+P"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "Recent File"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&View"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_Menu "&Menu Bar\tCtrl+Shift+B"
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
SEPARATOR
ITEM ID_VIEW_TICKER "&News Ticker"
ITEM ID_VIEW_SYMBOLTICKER "S&ymbol Ticker"
ITEM ID_MAIN_SYMBOLFIND "Symbol &Search\tCtrl+F"
POPUP "M&arket"
ITEM ID_MARKET_JUNK "Markets"
END
SEPARATOR
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "N&ext Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme..."
ITEM ID_DATABASE_COLORS "&Palette..."
SEPARATOR
ITEM ID_MESSAGES "&Messages"
END
POPUP "&Tools"
ITEM ID_MAIN_EQUISMAN "&MetaStock Link..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
END
POPUP "&Selections"
ITEM ID_SELLIST_MARKETS "&Markets\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics"
ITEM ID_SELLIST_SYMBOLS "&Symbols\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "&Dynamic Data Display"
END
POPUP "T&rading"
ITEM ID_FILE_VESK "&Broker Connection..."
ITEM ID_VESK_DISCONNECT "&Disconnect Broker"
END
POPUP "C&ommunity"
ITEM ID_CHAT "&Chat\tCtrl+Shift+C"
ITEM ID_NEWS_READER "News &Reader\tCtrl+Shift+N"
ITEM ID_COMMUNITY "C&lubs\tCtrl+Shift+U"
ITEM ID_MAIN_HTML "Link &Diagnostics\tCtrl+Shift+G"
SEPARATOR
ITEM ID_WEBSITE "&Web Site\tCtrl+Shift+W"
ITEM ID_WEBSITE2 "&News Web"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors..."
ITEM ID_DEFAULTS "&Defaults..."
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_USERS_MAINTAIN "&Users..."
ITEM ID_USERS_CONFIG "User &Configuration..."
END
POPUP "&Window"
ITEM ID_WINDOW_CASCADE "&Cascade"
ITEM ID_WINDOW_TILE_HORZ "&Tile"
ITEM ID_WINDOW_ARRANGE "&Arrange Icons"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents\tF1"
ITEM ID_CONTEXT_HELP "&Interactive Help\tShift+F1"
ITEM ID_NEW_SW "&Update Software"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

# The navigator's menu: the main menu with its Commands popup, which is also its context menu.
MENU IDR_TVIEWTYPE
POPUP "&File"
POPUP "&New"
ITEM ID_FILE_NEW_DATA "&Data Display\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&Chart...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&Position View\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&Tree\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&Selection List\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "D&ynamic Data Display"
ITEM ID_SELLIST_MARKETS "&Markets List\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics List"
END
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
SEPARATOR
ITEM ID_FILE_LOAD "&Load Workspace..."
ITEM ID_FILE_SAVE_ALL "Save &Workspace"
ITEM ID_FILE_SAVEGROUP "Save La&yout..."
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "Recent File"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&Commands"
ITEM ID_COMMANDS_NEWFOLDER "&New Folder"
ITEM ID_COMMANDS_DELETE "&Delete"
ITEM ID_COMMANDS_SHOWALL "&Show All"
ITEM ID_COMMANDS_MINIMIZEALL "&Minimize All"
ITEM ID_COMMANDS_FILL "&Fill"
SEPARATOR
ITEM ID_COMMANDS_ONTOP "Always on &Top"
END
POPUP "&View"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
SEPARATOR
ITEM ID_VIEW_TICKER "&News Ticker"
ITEM ID_VIEW_SYMBOLTICKER "S&ymbol Ticker"
ITEM ID_MAIN_SYMBOLFIND "Symbol &Search\tCtrl+F"
POPUP "M&arket"
ITEM ID_MARKET_JUNK "Markets"
END
SEPARATOR
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "N&ext Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme..."
ITEM ID_DATABASE_COLORS "&Palette..."
SEPARATOR
ITEM ID_MESSAGES "&Messages"
END
POPUP "&Tools"
ITEM ID_MAIN_EQUISMAN "&MetaStock Link..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
END
POPUP "&Selections"
ITEM ID_SELLIST_MARKETS "&Markets\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics"
ITEM ID_SELLIST_SYMBOLS "&Symbols\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "&Dynamic Data Display"
END
POPUP "T&rading"
ITEM ID_FILE_VESK "&Broker Connection...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&Disconnect Broker"
END
POPUP "C&ommunity"
ITEM ID_CHAT "&Chat\tCtrl+Shift+C"
ITEM ID_NEWS_READER "News &Reader\tCtrl+Shift+N"
ITEM ID_COMMUNITY "C&lubs\tCtrl+Shift+U"
ITEM ID_MAIN_HTML "Link &Diagnostics\tCtrl+Shift+G"
SEPARATOR
ITEM ID_WEBSITE "&Web Site\tCtrl+Shift+W"
ITEM ID_WEBSITE2 "&News Web"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors..."
ITEM ID_DEFAULTS "&Defaults..."
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&Layout Tree\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "&Users..."
ITEM ID_USERS_CONFIG "User &Configuration..."
END
POPUP "&Window"
ITEM ID_WINDOW_CASCADE "&Cascade"
ITEM ID_WINDOW_TILE_HORZ "&Tile"
ITEM ID_WINDOW_ARRANGE "&Arrange Icons"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents\tF1"
ITEM ID_CONTEXT_HELP "&Interactive Help\tShift+F1"
ITEM ID_NEW_SW "&Update Software"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

# The frame's context menus: 0 a band's, 1 the frame's own ("Main").
MENU IDR_CRTYPE
POPUP "Context"
ITEM ID_CONTEXT_SHOWHIDDEN "&Show Hidden"
ITEM ID_CONTEXT_HIDE "&Hide Band"
ITEM ID_CONTEXT_REMOVE "&Remove Band"
END
POPUP "Main"
POPUP "&View"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_Menu "&Menu Bar\tCtrl+Shift+B"
END
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
ITEM ID_MAIN_CHANGE_THEME "&Change Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme"
SEPARATOR
POPUP "&Upload"
ITEM ID_MAIN_UPLOAD "&Object"
ITEM ID_MAIN_UPLOAD_LAYOUT "&Layout"
ITEM ID_MAIN_UPLOAD2 "&Documents"
ITEM ID_UPLOAD_LINK "&Web Link"
END
ITEM ID_MAIN_HTML "HT&ML"
ITEM ID_MAIN_TMPORDER "T&mp Order"
SEPARATOR
END
END

MENU IDR_TTOOLBAR
POPUP "Bars"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_Menu "&Menu\tCtrl+Shift+B"
SEPARATOR
ITEM ID_SHOW_HIDDEN_BARS "&Show Hidden Bars"
END
END


MENU IDR_MULTI_ROW
POPUP "MULTI"
ITEM ID_COLUMNS_HEADER "&Header..."
ITEM ID_COLUMNS_FREEZE "&Freeze"
ITEM ID_COLUMNS_NOSORT "&No Sort"
END
POPUP "Detail"
ITEM ID_COLUMNS_BACKGROUND "&Background..."
ITEM ID_COLUMNS_FOREGROUND "&Foreground..."
ITEM ID_COLUMNS_FORMAT "F&ormat..."
POPUP "&Sort"
ITEM ID_COLUMNS_SORT_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORT_DESCENDING "&Descending"
END
POPUP "Sort &Within"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "&Descending"
END
POPUP "&Alignment"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "De&fault"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&Left"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&Center"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "&Right"
END
POPUP "&Type"
ITEM ID_COLUMNS_TYPE_TEXT "&Text"
ITEM ID_COLUMNS_TYPE_LONG "&Long"
ITEM ID_COLUMNS_TYPE_DOUBLE "&Double"
ITEM ID_COLUMNS_TYPE_DATE "D&ate"
ITEM ID_COLUMNS_TICK "T&ick"
END
END
END

# A split window's pane menu: swap the panes, or split one with a new pane.
MENU IDR_SELECTOR_CONTEXT
POPUP "Main"
ITEM ID_MAIN_SWAP "&Swap"
POPUP "New &Right"
ITEM ID_MAIN_NEWRIGHT_OLBEM "&Olbem"
ITEM ID_MAIN_NEWRIGHT_PRICELIST "&Price List"
ITEM ID_MAIN_NEWRIGHT_ORDERLIST "Or&der List"
POPUP "&Graphs"
ITEM ID_MAIN_R_GRAPHS_1MIN "&1 Min"
ITEM ID_MAIN_R_GRAPHS_2MIN "&2 Min"
ITEM ID_MAIN_R_GRAPHS_5MIN "&5 Min"
ITEM ID_MAIN_R_GRAPHS_10MIN "1&0 Min"
ITEM ID_MAIN_R_GRAPHS_1HOUR "1 &Hour"
ITEM ID_MAIN_R_GRAPHS_DAILY "&Daily"
END
END
POPUP "New &Down"
ITEM ID_MAIN_NEWDOWN_OLBEM "&Olbem"
ITEM ID_MAIN_NEWDOWN_PRICELIST "&Price List"
ITEM ID_MAIN_NEWDOWN_ORDERLIST "Or&der List"
POPUP "&Graphs"
ITEM ID_MAIN_D_GRAPHS_1MIN "&1 Min"
ITEM ID_MAIN_D_GRAPHS_2MIN "&2 Min"
ITEM ID_MAIN_D_GRAPHS_5MIN "&5 Min"
ITEM ID_MAIN_D_GRAPHS_10MIN "1&0 Min"
ITEM ID_MAIN_D_GRAPHS_1HOUR "1 &Hour"
ITEM ID_MAIN_D_GRAPHS_DAILY "&Daily"
END
END
END
END

MENU IDR_TITLE_CONTEXT
POPUP "Title"
ITEM ID_TITLECONTEXT_FOREGROUND "&Foreground"
ITEM ID_TITLECONTEXT_BACKGROUND "&Background"
END
END

# The full-quote view's context menu; its List popup carries the grid view's list commands.
MENU IDR_ALLVIEW_CONTEXT
POPUP "All View"
POPUP "&Row"
ITEM ID_ALLVIEW_MOVEUP "Move &Up"
ITEM ID_ALLVIEW_MOVEDOWN "Move &Down"
ITEM ID_ALLVIEW_INSERT "&Insert"
ITEM ID_ALLVIEW_REMOVE "&Remove"
END
ITEM ID_CELLS_MODIFY "&Modify..."
SEPARATOR
ITEM ID_CELLS_FORMAT "&Format"
POPUP "&Alignment"
ITEM ID_CELLS_ALIGNMENT_DEFAULT "&Default"
ITEM ID_CELLS_ALIGNMENT_LEFT "&Left"
ITEM ID_CELLS_ALIGNMENT_CENTER "&Center"
ITEM ID_CELLS_ALIGNMENT_RIGHT "&Right"
END
POPUP "&Type"
ITEM ID_CELLS_TYPE_TEXT "&Text"
ITEM ID_CELLS_TYPE_LONG "&Long"
ITEM ID_CELLS_TYPE_DOUBLE "D&ouble"
ITEM ID_CELLS_TYPE_DATE "D&ate"
END
ITEM ID_CELLS_TICK "T&ick"
ITEM ID_CELLS_NOTRANSLATE "&No Translate"
SEPARATOR
POPUP "&List"
POPUP "Font"
ITEM ID_LIST_FONT_FIXEDHEADER "Fixed Header"
END
ITEM ID_COND_CONDITION "&Information"
ITEM ID_COND_EXCELLINK "Excel Link"
ITEM ID_COND_ALARM "Alarm"
ITEM ID_COND_RESETALARM "Reset Alarm"
END
END
END

# The position display's context menu: the cells' title field, and the upload.
MENU IDR_POS_CONTEXT
POPUP "Pos Coptext"
POPUP "&ID"
ITEM ID_POSCOPTEXT_ID_ISIN "&Isin"
ITEM ID_POSCOPTEXT_ID_NAMEENG "Name &Eng"
ITEM ID_POSCOPTEXT_ID_NAMEARAB "Name &Arab"
ITEM ID_POSCOPTEXT_ID_REUTERS "&Reuters"
ITEM ID_POSCOPTEXT_ID_SYMBOL "&Symbol"
END
SEPARATOR
ITEM ID_POSCOPTEXT_UPLOAD "&Upload"
END
END

# A ticker tape's context menu.
MENU IDR_BVIEW
POPUP "Ticker"
ITEM ID_TICKER_REMOVETICKER "&Remove Ticker"
ITEM ID_TICKER_FONT "&Font"
END
POPUP "Context"
ITEM ID_CONTEXT_HIDE_BVIEW "&Hide Bar"
SEPARATOR
ITEM ID_CONTEXT_SHOWHIDDEN2 "&Show Hidden Bars"
END
END

DATA BITMAP IDB_UP "ArrowUp.png"
DATA BITMAP IDB_DOWN "ArrowDown.png"

DIALOG IDD_COLORS 0 0 245 94 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Sans Serif" CAPTION "Dialog"
CONTROL IDC_COLORS_FIRST_CELL Button BS_OWNERDRAW|WS_TABSTOP 7 7 26 26 ""
CONTROL IDC_PUSH_COND Button BS_OWNERDRAW|WS_TABSTOP 36 7 26 26 ""
CONTROL IDC_ALL_LIST Button BS_OWNERDRAW|WS_TABSTOP 65 7 26 26 ""
CONTROL IDC_COND_STRING Button BS_OWNERDRAW|WS_TABSTOP 94 7 26 26 ""
CONTROL IDC_GROUP1 Button BS_OWNERDRAW|WS_TABSTOP 123 7 26 26 ""
CONTROL IDC_COND_GROUP Button BS_OWNERDRAW|WS_TABSTOP 152 7 26 26 ""
CONTROL IDC_DELETE_ALL Button BS_OWNERDRAW|WS_TABSTOP 181 7 26 26 ""
CONTROL IDC_MORE_DETAILS Button BS_OWNERDRAW|WS_TABSTOP 210 7 26 26 ""
CONTROL IDC_FIND_FIRST Button BS_OWNERDRAW|WS_TABSTOP 7 36 26 26 ""
CONTROL IDC_FACTOR_EDIT Button BS_OWNERDRAW|WS_TABSTOP 36 36 26 26 ""
CONTROL IDC_BUTTON2 Button BS_OWNERDRAW|WS_TABSTOP 65 36 26 26 ""
CONTROL IDC_SOURCE Button BS_OWNERDRAW|WS_TABSTOP 94 36 26 26 ""
CONTROL IDC_BUTTON3 Button BS_OWNERDRAW|WS_TABSTOP 123 36 26 26 ""
CONTROL IDC_BUTTON4 Button BS_OWNERDRAW|WS_TABSTOP 152 36 26 26 ""
CONTROL IDC_TABLE1 Button BS_OWNERDRAW|WS_TABSTOP 181 36 26 26 ""
CONTROL IDC_BUTTON5 Button BS_OWNERDRAW|WS_TABSTOP 210 36 26 26 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 134 73 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 188 73 50 14 "Cancel"
END

DIALOG IDD_THEME_EDIT 0 0 260 190 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Sans Serif" CAPTION "XTheme Editor"
CONTROL IDC_THEME_EDIT_SLOTS SysListView32 LVS_REPORT|LVS_SINGLESEL|LVS_SORTASCENDING|WS_BORDER|WS_TABSTOP 7 7 150 176 ""
CONTROL -1 Static SS_LEFT 165 10 88 8 "Value:"
CONTROL IDC_THEME_EDIT_VALUE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 165 20 88 12 ""
CONTROL IDC_THEME_EDIT_UPDATE Button BS_PUSHBUTTON|WS_TABSTOP 165 36 42 14 "Update"
CONTROL IDC_THEME_EDIT_RESET Button BS_PUSHBUTTON|WS_TABSTOP 211 36 42 14 "Reset" HIDDEN
CONTROL -1 Static SS_LEFT 165 56 88 8 "Source:"
CONTROL IDC_THEME_EDIT_SOURCE Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 165 66 88 12 ""
CONTROL IDC_THEME_EDIT_CURRENT_SWATCH Static SS_OWNERDRAW 165 86 40 24 "" HIDDEN
CONTROL IDC_THEME_EDIT_SAVED_SWATCH Static SS_OWNERDRAW 213 86 40 24 "" HIDDEN
CONTROL IDC_THEME_EDIT_TAKE_SAVED Button BS_PUSHBUTTON|BS_BITMAP|WS_TABSTOP 165 114 40 14 "" HIDDEN
CONTROL IDC_THEME_EDIT_KEEP_CURRENT Button BS_PUSHBUTTON|BS_BITMAP|WS_TABSTOP 213 114 40 14 "" HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 165 169 44 14 "Save && Close"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 213 169 40 14 "Close"
END

# The themed message box: its size is what the box computes from its message and buttons
# (the message's left margin again on the right, one and a half button heights below it).
DIALOG IDD_TMESSAGE 0 0 212 56 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Olbem"
CONTROL IDC_TMESSAGE_ICON Static SS_LEFT 8 8 24 24 ""
CONTROL IDC_TMESSAGE_TEXT Static SS_LEFT 36 8 140 24 "Message"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 52 32 48 16 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 112 32 48 16 "Cancel"
END

# The start-up disclaimer: the caption is the edition name; the version is appended to it.
DIALOG IDD_PANEL 0 0 360 86 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Zorvani"
CONTROL IDC_PANEL_DRAVOSK Static SS_RIGHT 10 8 340 22 "Dravosk , تقوم بتقديم خدمة نقل بيانات التداول من البورصه دون اية مسؤليه مباشره او غير مباشره لما قد يحدث نتيجه استخدام هذه البيانات"
CONTROL -1 Static SS_LEFT 10 34 340 22 "Dravosk is providing stock exchange data without any direct or indirect responsibility for the resulting consequences due to the use of this data"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 246 64 50 14 "Accept"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 302 64 50 14 "Cancel"
END

# The colour palette: the frames mark where the grid, the swatch and the first cells are painted.
DIALOG IDD_SECTORS 0 0 160 200 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Stock Sectors"
CONTROL IDC_SECTORS_TREE SysTreeView32 WS_BORDER|WS_TABSTOP 4 4 152 192 ""
END

DIALOG IDD_SET_COLOR 0 0 330 222 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Color Dialog"
CONTROL IDC_SET_COLOR_GRID Static SS_OWNERDRAW 7 7 171 157 ""
CONTROL -1 Static SS_CENTER 180 7 30 8 "Darker"
CONTROL IDC_SET_COLOR_SLIDER msctls_trackbar32 WS_TABSTOP 187 17 16 140 ""
CONTROL -1 Static SS_CENTER 180 158 30 8 "Lighter"
CONTROL IDC_SET_COLOR_SWATCH Static SS_OWNERDRAW 215 7 20 20 ""
CONTROL -1 Button BS_GROUPBOX 215 32 105 62 "RGB"
CONTROL -1 Static SS_LEFT 222 44 26 8 "Red"
CONTROL IDC_SET_COLOR_RED Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 252 42 40 12 ""
CONTROL -1 Static SS_LEFT 222 60 26 8 "Green"
CONTROL IDC_SET_COLOR_GREEN Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 252 58 40 12 ""
CONTROL -1 Static SS_LEFT 222 76 26 8 "Blue"
CONTROL IDC_SET_COLOR_BLUE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 252 74 40 12 ""
CONTROL IDC_SET_COLOR_SET Button BS_PUSHBUTTON|WS_TABSTOP 215 100 50 14 "Set"
CONTROL IDC_SET_COLOR_SAVE_AS Button BS_PUSHBUTTON|WS_TABSTOP 215 118 50 14 "Save As"
CONTROL IDC_SET_COLOR_LOAD Button BS_PUSHBUTTON|WS_TABSTOP 215 136 50 14 "Load"
CONTROL IDC_SET_COLOR_FIRST_PRESET Static SS_OWNERDRAW 278 100 8 8 ""
CONTROL IDC_SET_COLOR_FIRST_USER Static SS_OWNERDRAW 7 172 8 8 ""
END

# The About box: control 1284's text is the format of the version shown.
DIALOG IDD_ABOUTBOX 0 0 220 62 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "About Zorvan"
CONTROL IDC_ABOUTBOX_ZORVAN_MARKET_WORKSTATION Static SS_LEFT 10 10 140 10 "Zorvan market workstation"
CONTROL IDC_ABOUTBOX_VERSION_TEXT Static SS_LEFT 10 24 140 10 "Zorvan Internet Version %.2f"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 162 40 50 14 "OK"
END

# Software update: the version fetched in 1014, the download's progress, then the question.
DIALOG IDD_INSTALL_SW 0 0 220 84 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Update Software"
CONTROL IDC_INSTALL_SW_STATUS Static SS_LEFT 10 8 140 10 "Loading new version"
CONTROL -1 Static SS_LEFT 154 8 26 10 "Version"
CONTROL IDC_INSTALL_SW_VERSION Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 182 6 30 12 ""
CONTROL IDC_INSTALL_SW_LOADING Static SS_LEFT 10 24 200 10 "Loading. Please wait.." HIDDEN
CONTROL IDC_INSTALL_SW_BAR msctls_progress32 WS_BORDER 10 40 202 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 100 62 54 14 "Install now" HIDDEN
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 158 62 54 14 "Install Later" HIDDEN
END

DIALOG IDD_CAPTURE 0 0 186 62 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Captute Monitor"
CONTROL IDC_CAPTURE_TEXT Edit ES_MULTILINE|ES_READONLY|WS_BORDER 6 6 174 50 ""
END

DIALOG IDD_NEW_CHART 0 0 220 78 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "New Chart"
CONTROL -1 Static SS_LEFT 8 9 50 8 "Symbol"
CONTROL IDC_NEW_CHART_SYMBOL_BOX ComboBox CBS_DROPDOWN|WS_VSCROLL|WS_TABSTOP 60 7 152 100 ""
CONTROL -1 Static SS_LEFT 8 27 50 8 "Time unit"
CONTROL IDC_NEW_CHART_UNIT_BOX ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 60 25 80 100 ""
CONTROL IDC_NEW_CHART_REFUSAL Static SS_LEFT 8 44 204 8 "Choose a symbol of the list." HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 108 58 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 162 58 50 14 "Cancel"
END

DIALOG IDD_LOGON 0 0 200 90 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Internet Logon"
CONTROL -1 Static SS_LEFT 8 12 64 8 "User ID"
CONTROL IDC_LOGON_USER_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 76 10 114 12 ""
CONTROL -1 Static SS_LEFT 8 30 64 8 "Password"
CONTROL IDC_LOGON_PASSWORD Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 76 28 114 12 ""
CONTROL IDC_LOGON_CHANGE_PASSWORD Button BS_AUTOCHECKBOX|WS_TABSTOP 76 46 114 10 "Change Password"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 78 66 52 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 138 66 52 14 "Cancel"
END

# The broker link: one logon's window, the connections manager and the security dialogs.
DIALOG IDD_CONNECTION 0 0 180 70 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Vesk Connection"
CONTROL -1 Static SS_LEFT 8 8 60 8 "User ID"
CONTROL IDC_CONNECTION_USER_ID Static SS_LEFT 72 8 100 8 ""
CONTROL -1 Static SS_LEFT 8 20 60 8 "Customer ID"
CONTROL IDC_CONNECTION_CUSTOMER_ID Static SS_LEFT 72 20 100 8 ""
CONTROL -1 Static SS_LEFT 8 32 60 8 "Lines"
CONTROL IDC_CONNECTION_COUNT Static SS_LEFT 72 32 100 8 "0"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 62 50 52 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 120 50 52 14 "Cancel"
END

DIALOG IDD_VESK_CONNECTIONS 0 0 250 170 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Vesk Connections"
CONTROL -1 Static SS_LEFT 8 10 60 8 "Broker"
CONTROL IDC_VESK_CONNECTIONS_COMBO ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 72 8 110 60 "" HIDDEN
CONTROL -1 Static SS_LEFT 8 26 60 8 "User ID"
CONTROL IDC_VESK_CONNECTIONS_USER_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 72 24 110 12 ""
CONTROL -1 Static SS_LEFT 8 42 60 8 "Password"
CONTROL IDC_VESK_CONNECTIONS_PASSWORD_TEXT Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 72 40 110 12 ""
CONTROL IDC_VESK_CONNECTIONS_PASSCODE_LABEL Static SS_LEFT 8 58 60 8 "Passcode" HIDDEN
CONTROL IDC_VESK_CONNECTIONS_PASSCODE Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 72 56 110 12 "" HIDDEN
CONTROL IDC_VESK_CONNECTIONS_CONNECT Button BS_DEFPUSHBUTTON|WS_TABSTOP 190 24 52 14 "Connect"
CONTROL IDC_VESK_CONNECTIONS_WEB_TRADING Button BS_PUSHBUTTON|WS_TABSTOP 190 40 52 14 "Web Trading"
CONTROL IDC_VESK_CONNECTIONS_LIST ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 8 76 174 86 ""
CONTROL IDC_VESK_CONNECTIONS_SHOW Button BS_PUSHBUTTON|WS_TABSTOP 190 76 52 14 "Show"
CONTROL IDC_VESK_CONNECTIONS_DISCONNECT Button BS_PUSHBUTTON|WS_TABSTOP 190 94 52 14 "Disconnect"
CONTROL IDC_VESK_CONNECTIONS_PASSWORD Button BS_PUSHBUTTON|WS_TABSTOP 190 112 52 14 "Password" HIDDEN
CONTROL IDC_VESK_CONNECTIONS_PASSWORD2 Button BS_PUSHBUTTON|WS_TABSTOP 190 130 52 14 "Password 2" HIDDEN
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 190 148 52 14 "Close"
END

DIALOG IDD_VESK_PW2 0 0 200 76 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Broker Second Password"
CONTROL -1 Static SS_LEFT 8 10 70 8 "New Password"
CONTROL IDC_VESK_PW2_PASSWORD Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 82 8 110 12 ""
CONTROL -1 Static SS_LEFT 8 28 70 8 "Confirm Password"
CONTROL IDC_VESK_PW2_CONFIRM Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 82 26 110 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 82 54 52 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 140 54 52 14 "Cancel"
END

DIALOG IDD_VESK_PW2V 0 0 200 92 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Broker second password"
CONTROL -1 Static SS_LEFT 8 8 184 8 "Enter the characters of your second password at these positions"
CONTROL IDC_VESK_PW2V_POSITION1 Static SS_CENTER 20 26 40 8 ""
CONTROL IDC_WS_COUNT Static SS_CENTER 80 26 40 8 ""
CONTROL IDC_WS_NAME1 Static SS_CENTER 140 26 40 8 ""
CONTROL IDC_VESK_PW2V_ANSWER1 Edit ES_PASSWORD|WS_BORDER|WS_TABSTOP 30 40 20 12 ""
CONTROL IDC_WS_NAME2 Edit ES_PASSWORD|WS_BORDER|WS_TABSTOP 90 40 20 12 ""
CONTROL ID_SELECTED_REUTERS Edit ES_PASSWORD|WS_BORDER|WS_TABSTOP 150 40 20 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 82 70 52 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 140 70 52 14 "Cancel"
END

DIALOG IDD_VESK_QA 0 0 220 80 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Answer the following question to complete login"
CONTROL IDC_VESK_QA_QUESTION Static SS_LEFT 8 8 204 20 ""
CONTROL -1 Static SS_LEFT 8 34 50 8 "Answer"
CONTROL IDC_VESK_QA_ANSWER Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 62 32 150 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 102 58 52 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 160 58 52 14 "Cancel"
END

DIALOG IDD_VESK_3QDEF 0 0 260 150 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Security 3Q Editor"
CONTROL -1 Static SS_LEFT 8 8 200 8 "Your questions"
CONTROL IDC_VESK_3QDEF_SLOT1 Static SS_LEFT|WS_BORDER 8 20 200 12 ""
CONTROL IDC_VESK_3QDEF_CHANGE1 Button BS_PUSHBUTTON|WS_TABSTOP 212 20 40 12 "Change"
CONTROL IDC_RADIO1 Static SS_LEFT|WS_BORDER 8 36 200 12 ""
CONTROL ID_SELECTED_SH_NAME Button BS_PUSHBUTTON|WS_TABSTOP 212 36 40 12 "Change"
CONTROL IDC_RADIO5 Static SS_LEFT|WS_BORDER 8 52 200 12 ""
CONTROL IDC_VESK_3QDEF_CHANGE Button BS_PUSHBUTTON|WS_TABSTOP 212 52 40 12 "Change"
CONTROL IDC_VESK_3QDEF_PROMPT Static SS_LEFT 8 72 244 8 "Please select a question and provide the answer"
CONTROL IDC_VESK_3QDEF_COMBO ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 8 84 244 80 ""
CONTROL IDC_VESK_3QDEF_ANSWER_LABEL Static SS_LEFT 8 104 50 8 "Answer"
CONTROL IDC_VESK_3QDEF_ANSWER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 62 102 190 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 142 128 52 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 200 128 52 14 "Cancel"
END

DIALOG IDD_VESK_ORDER 0 0 290 250 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Order"
CONTROL IDC_VESK_ORDER_BUY Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 10 8 50 10 "Buy"
CONTROL IDC_VESK_ORDER_SELL Button BS_AUTORADIOBUTTON 64 8 50 10 "Sell"
CONTROL IDC_VESK_ORDER_ORDER_ID Static SS_LEFT 124 8 110 8 "" HIDDEN
CONTROL IDC_VESK_ORDER_LINK_UP Static SS_CENTER 238 8 44 8 "Online"
CONTROL IDC_VESK_ORDER_LINK_DOWN Static SS_CENTER 238 8 44 8 "Offline" HIDDEN
CONTROL -1 Static SS_LEFT 10 26 50 8 "Symbol"
CONTROL IDC_VESK_ORDER_SYMBOL ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 64 24 90 120 ""
CONTROL IDC_VESK_ORDER_SYMBOL_NAME Static SS_LEFT 160 26 122 8 ""
CONTROL -1 Static SS_LEFT 10 42 50 8 "Quantity"
CONTROL IDC_VESK_ORDER_QUANTITY Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 64 40 90 12 ""
CONTROL -1 Static SS_LEFT 160 42 30 8 "Last"
CONTROL IDC_VESK_ORDER_LAST Static SS_LEFT 192 42 90 8 ""
CONTROL -1 Static SS_LEFT 160 54 30 8 "Low"
CONTROL IDC_VESK_ORDER_LOW Static SS_LEFT 192 54 36 8 ""
CONTROL -1 Static SS_LEFT 228 54 24 8 "High"
CONTROL IDC_VESK_ORDER_HIGH Static SS_LEFT 254 54 30 8 ""
CONTROL IDC_VESK_ORDER_MARKET Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 10 70 50 10 "Market"
CONTROL IDC_VESK_ORDER_LIMIT Button BS_AUTORADIOBUTTON 64 70 50 10 "Limit"
CONTROL IDC_VESK_ORDER_STOP Button BS_AUTORADIOBUTTON 118 70 60 10 "Stop Loss"
CONTROL -1 Static SS_LEFT 10 88 50 8 "Price"
CONTROL IDC_VESK_ORDER_PRICE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 64 86 90 12 ""
CONTROL IDC_VESK_ORDER_TODAY Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 10 106 50 10 "Today"
CONTROL IDC_VESK_ORDER_OTHER Button BS_AUTORADIOBUTTON 64 106 50 10 "Other"
CONTROL IDC_VESK_ORDER_OPEN Button BS_AUTORADIOBUTTON 118 106 50 10 "Open"
CONTROL IDC_VESK_ORDER_DATE SysDateTimePick32 WS_TABSTOP 176 104 80 12 ""
CONTROL -1 Static SS_LEFT 10 124 50 8 "Bookkeeper"
CONTROL IDC_VESK_ORDER_CUSTODIAN ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 64 122 120 80 ""
CONTROL IDC_VESK_ORDER_SAME_DAY Button BS_AUTOCHECKBOX|WS_TABSTOP 10 142 60 10 "Same Day"
CONTROL IDC_VESK_ORDER_T1 Button BS_AUTOCHECKBOX|WS_TABSTOP 74 142 50 10 "T+1"
CONTROL IDC_VESK_ORDER_PRIVATE Button BS_AUTOCHECKBOX|WS_TABSTOP 128 142 50 10 "Private"
CONTROL IDC_VESK_ORDER_SHORT Button BS_AUTOCHECKBOX|WS_DISABLED|WS_TABSTOP 182 142 60 10 "Short"
CONTROL IDC_VESK_ORDER_POWER Button BS_PUSHBUTTON|WS_TABSTOP 10 160 76 14 "Purchase Power"
CONTROL IDC_VESK_ORDER_TRADE Button BS_PUSHBUTTON|WS_TABSTOP 92 160 50 14 "Trade" HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 170 178 54 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 230 178 54 14 "Cancel"
CONTROL IDC_VESK_ORDER_RULES_START Static SS_LEFT 10 197 60 13 "Order Via"
CONTROL IDC_VESK_ORDER_CHANNEL ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 74 200 120 80 ""
CONTROL -1 Static SS_LEFT 10 218 60 8 "Execution Rule"
CONTROL IDC_VESK_ORDER_RULE ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 74 216 120 80 ""
CONTROL IDC_VESK_ORDER_BLOCK_LABEL Static SS_LEFT 10 234 60 8 "Block Limit" HIDDEN
CONTROL IDC_VESK_ORDER_BLOCK Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 74 232 60 12 "" HIDDEN
END

DIALOG IDD_VESK_SEARCH 0 0 230 150 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Account Search"
CONTROL -1 Static SS_LEFT 8 10 50 8 "Search for"
CONTROL IDC_VESK_SEARCH_TEXT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 62 8 160 12 ""
CONTROL -1 Button BS_GROUPBOX 8 26 104 96 "Search by"
CONTROL IDC_VESK_SEARCH_SEARCH_BY Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 38 90 10 "Account ID"
CONTROL IDC_VESK_SEARCH_NAME_ENG Button BS_AUTORADIOBUTTON 14 50 90 10 "Name Eng."
CONTROL IDC_VESK_SEARCH_NAME_ARAB Button BS_AUTORADIOBUTTON 14 62 90 10 "Name Arab"
CONTROL IDC_VESK_SEARCH_EMAIL Button BS_AUTORADIOBUTTON 14 74 90 10 "Email"
CONTROL IDC_VESK_SEARCH_PHONE Button BS_AUTORADIOBUTTON 14 86 90 10 "Phone"
CONTROL IDC_VESK_SEARCH_CMA_CODE Button BS_AUTORADIOBUTTON|WS_DISABLED 14 98 90 10 "CMA Code"
CONTROL IDC_VESK_SEARCH_UNIQUE_CODE Button BS_AUTORADIOBUTTON|WS_DISABLED 14 110 90 10 "Unique Code"
CONTROL -1 Button BS_GROUPBOX 118 26 104 62 "Match"
CONTROL IDC_VESK_SEARCH_MATCH Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 124 38 90 10 "Exact"
CONTROL IDC_VESK_SEARCH_START_BY Button BS_AUTORADIOBUTTON 124 50 90 10 "Start By"
CONTROL IDC_VESK_SEARCH_CONTAINS Button BS_AUTORADIOBUTTON 124 62 90 10 "Contains"
CONTROL IDC_VESK_SEARCH_END_BY Button BS_AUTORADIOBUTTON 124 74 90 10 "End By"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 110 128 54 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 168 128 54 14 "Cancel"
END

DIALOG IDD_ORDER_VIA 0 0 180 60 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Please select"
CONTROL -1 Static SS_LEFT 8 10 50 8 "Order Via"
CONTROL IDC_ORDER_VIA_COMBO ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 62 8 110 80 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 60 38 54 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 118 38 54 14 "Cancel"
END

DIALOG IDD_LOGON2 0 0 214 112 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "New Password"
CONTROL IDC_LOGON2_RULE Static SS_LEFT 10 8 194 20 ""
CONTROL -1 Static SS_LEFT 10 36 70 8 "Old Password"
CONTROL IDC_LOGON2_OLD Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 84 34 120 12 ""
CONTROL -1 Static SS_LEFT 10 54 70 8 "New Password"
CONTROL IDC_LOGON2_NEW Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 84 52 120 12 ""
CONTROL -1 Static SS_LEFT 10 72 70 8 "Confirm Password"
CONTROL IDC_LOGON2_CONFIRM Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 84 70 120 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 94 90 52 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 152 90 52 14 "Cancel"
END

# The Defaults sheet's pages; a swatch is a notifying static the page paints.
DIALOG IDD_DEF_VESK 0 0 220 130 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Vesk"
CONTROL -1 Static SS_LEFT 10 12 60 8 "Buy"
CONTROL IDC_DEF_VESK_BUY_COLOR Static SS_LEFT 76 10 12 12 ""
CONTROL -1 Static SS_LEFT 10 32 60 8 "Sell"
CONTROL IDC_DEF_VESK_SELL_COLOR Static SS_LEFT 76 30 12 12 ""
CONTROL IDC_DEF_VESK_FIXED Button BS_AUTOCHECKBOX|WS_TABSTOP 110 10 100 12 "Fixed"
CONTROL IDC_DEF_VESK_SAME_DAY_TICKED Button BS_AUTOCHECKBOX|WS_TABSTOP 110 28 100 12 "Same Day Ticked"
CONTROL IDC_DEF_VESK_ALL Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 10 56 60 12 "All"
CONTROL IDC_DEF_VESK_BUY_ONLY Button BS_AUTORADIOBUTTON 76 56 60 12 "Buy Only"
CONTROL IDC_DEF_VESK_SELL_ONLY Button BS_AUTORADIOBUTTON 142 56 60 12 "Sell Only"
CONTROL IDC_DEF_VESK_NO_MARKET_ORDERS Button BS_AUTOCHECKBOX|WS_GROUP|WS_TABSTOP 10 80 120 12 "No Market Orders"
CONTROL IDC_DEF_VESK_USE_PKI Button BS_AUTOCHECKBOX|WS_TABSTOP 10 100 120 12 "Use PKI" HIDDEN
END

DIALOG IDD_DEF_GRAPH 0 0 220 130 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Graphs"
CONTROL -1 Static SS_LEFT 10 12 60 8 "Price Window"
CONTROL IDC_DEF_GRAPH_PRICE_BACK Static SS_LEFT 76 10 12 12 ""
CONTROL -1 Static SS_LEFT 10 30 60 8 "Volume Window"
CONTROL IDC_DEF_GRAPH_VOLUME_BACK Static SS_LEFT 76 28 12 12 ""
CONTROL -1 Static SS_LEFT 10 48 60 8 "Axis"
CONTROL IDC_DEF_GRAPH_AXIS Static SS_LEFT 76 46 12 12 ""
CONTROL -1 Static SS_LEFT 110 12 40 8 "Color 1"
CONTROL IDC_DEF_GRAPH_PEN_1 Static SS_LEFT 152 10 12 12 ""
CONTROL -1 Static SS_LEFT 110 28 40 8 "Color 2"
CONTROL IDC_DEF_GRAPH_PEN_2 Static SS_LEFT 152 26 12 12 ""
CONTROL -1 Static SS_LEFT 110 44 40 8 "Color 3"
CONTROL IDC_DEF_GRAPH_PEN_3 Static SS_LEFT 152 42 12 12 ""
CONTROL -1 Static SS_LEFT 110 60 40 8 "Color 4"
CONTROL IDC_DEF_GRAPH_PEN_4 Static SS_LEFT 152 58 12 12 ""
CONTROL -1 Static SS_LEFT 166 12 30 8 "Color 5"
CONTROL IDC_DEF_GRAPH_PEN_5 Static SS_LEFT 200 10 12 12 ""
CONTROL -1 Static SS_LEFT 166 28 30 8 "Color 6"
CONTROL IDC_DEF_GRAPH_PEN_6 Static SS_LEFT 200 26 12 12 ""
CONTROL -1 Static SS_LEFT 166 44 30 8 "Color 7"
CONTROL IDC_DEF_GRAPH_PEN_7 Static SS_LEFT 200 42 12 12 ""
CONTROL -1 Static SS_LEFT 166 60 30 8 "Color 8"
CONTROL IDC_DEF_GRAPH_PEN_8 Static SS_LEFT 200 58 12 12 ""
CONTROL IDC_DEF_GRAPH_HORIZONTAL Button BS_AUTOCHECKBOX|WS_TABSTOP 10 84 90 12 "Horizontal"
CONTROL IDC_DEF_GRAPH_VERTICAL Button BS_AUTOCHECKBOX|WS_TABSTOP 110 84 90 12 "Vertical"
END

DIALOG IDD_PROP_MISC 0 0 220 130 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Misc"
CONTROL IDC_PROP_MISC_ARABIC_START Button BS_AUTOCHECKBOX|WS_TABSTOP 10 8 90 12 "Arabic Start"
CONTROL IDC_PROP_MISC_AUTO_LOGIN Button BS_AUTOCHECKBOX|WS_TABSTOP 10 22 90 12 "Auto Login"
CONTROL IDC_PROP_MISC_IGNORE_CLUB_PROFILE Button BS_AUTOCHECKBOX|WS_TABSTOP 10 36 100 12 "Ignore Club Profile"
CONTROL -1 Static SS_LEFT 116 10 40 8 "Time Zone"
CONTROL IDC_PROP_MISC_TIME_ZONE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 160 8 50 12 ""
CONTROL -1 Static SS_LEFT 10 54 60 8 "Start Profile"
CONTROL IDC_PROP_MISC_USER_NAME Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 10 66 60 12 "User Name"
CONTROL IDC_PROP_MISC_DEFAULT Button BS_AUTORADIOBUTTON 72 66 50 12 "Default"
CONTROL IDC_PROP_MISC_OTHER Button BS_AUTORADIOBUTTON 124 66 40 12 "Other"
CONTROL IDC_PROP_MISC_PROFILE Edit ES_AUTOHSCROLL|WS_BORDER|WS_GROUP|WS_TABSTOP 166 66 46 12 ""
CONTROL -1 Static SS_LEFT 10 88 50 8 "Number"
CONTROL IDC_PROP_MISC_COUNT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 62 86 20 12 ""
CONTROL -1 Static SS_LEFT 10 106 30 8 "Names"
CONTROL IDC_PROP_MISC_NAME_1 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 42 104 32 12 ""
CONTROL IDC_PROP_MISC_NAME_2 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 76 104 32 12 ""
CONTROL IDC_PROP_MISC_NAME_3 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 110 104 32 12 ""
CONTROL IDC_PROP_MISC_NAME_4 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 144 104 32 12 ""
CONTROL IDC_PROP_MISC_NAME_5 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 178 104 32 12 ""
END

DIALOG IDD_DEF_POS 0 0 220 130 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Position"
CONTROL -1 Static SS_LEFT 10 12 40 8 "Ask"
CONTROL IDC_DEF_POS_ASK Static SS_LEFT 56 10 12 12 ""
CONTROL -1 Static SS_LEFT 10 30 40 8 "Bid"
CONTROL IDC_DEF_POS_BID Static SS_LEFT 56 28 12 12 ""
CONTROL -1 Static SS_LEFT 10 48 40 8 "Price"
CONTROL IDC_DEF_POS_PRICE Static SS_LEFT 56 46 12 12 ""
CONTROL -1 Static SS_LEFT 110 12 40 8 "Fill"
CONTROL IDC_DEF_POS_FILL Static SS_LEFT 156 10 12 12 ""
CONTROL -1 Static SS_LEFT 110 30 40 8 "Range"
CONTROL IDC_DEF_POS_RANGE Static SS_LEFT 156 28 12 12 ""
CONTROL -1 Static SS_LEFT 110 48 40 8 "Pen"
CONTROL IDC_DEF_POS_PEN Static SS_LEFT 156 46 12 12 ""
CONTROL -1 Static SS_LEFT 10 76 40 8 "Per Row"
CONTROL IDC_DEF_POS_PER_ROW Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 56 74 24 12 ""
END

DIALOG IDD_DEF_WATCH 0 0 220 130 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Watch Filter"
CONTROL IDC_DEF_WATCH_ALL_TRADES Button BS_AUTOCHECKBOX|WS_TABSTOP 10 12 120 12 "All Trades"
CONTROL IDC_DEF_WATCH_MARKET_BY_PRICE Button BS_AUTOCHECKBOX|WS_TABSTOP 10 30 120 12 "Market by price"
END

DIALOG IDD_MESSAGES 0 0 320 232 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Messages"
CONTROL IDC_MESSAGES_LIST SysListView32 LVS_REPORT|LVS_SINGLESEL|WS_BORDER|WS_TABSTOP 7 7 306 78 ""
CONTROL IDC_MESSAGES_SHOWN Edit ES_MULTILINE|ES_READONLY|WS_BORDER|WS_VSCROLL 7 90 306 40 ""
CONTROL -1 Static SS_LEFT 7 140 40 8 "User ID"
CONTROL IDC_MESSAGES_USER_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 48 138 96 12 ""
CONTROL -1 Static SS_LEFT 152 140 28 8 "Title"
CONTROL IDC_MESSAGES_TITLE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 182 138 131 12 ""
CONTROL IDC_MESSAGES_TEXT Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 156 306 44 ""
CONTROL IDC_MESSAGES_PANIC Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 7 208 50 10 "Panic"
CONTROL IDC_MESSAGES_ALERT Button BS_AUTORADIOBUTTON 61 208 50 10 "Alert"
CONTROL IDC_MESSAGES_NORMAL Button BS_AUTORADIOBUTTON 115 208 54 10 "Normal"
CONTROL IDC_MESSAGES_SEND Button BS_PUSHBUTTON|WS_TABSTOP 200 208 52 14 "Send"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 261 208 52 14 "Close"
CONTROL IDC_MESSAGES_SENT Static SS_LEFT 7 224 306 8 ""
END

# A data view's menu bar: the frame's popups with the view's own between them.
MENU IDR_OLBEMTYPE
POPUP "&File"
POPUP "&New"
ITEM ID_FILE_NEW_DATA "&Data Display\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&Chart...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&Position View\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&Tree\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&Selection List\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "D&ynamic Data Display"
ITEM ID_SELLIST_MARKETS "&Markets List\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics List"
END
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
SEPARATOR
ITEM ID_FILE_LOAD "&Load Workspace..."
ITEM ID_FILE_SAVE_ALL "Save &Workspace"
ITEM ID_FILE_SAVEGROUP "Save La&yout..."
SEPARATOR
ITEM ID_FILE_PRINT "&Print...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "Print Pre&view\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "Print to &File..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "Recent File"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&View"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
SEPARATOR
ITEM ID_VIEW_TICKER "&News Ticker"
ITEM ID_VIEW_SYMBOLTICKER "S&ymbol Ticker"
ITEM ID_MAIN_SYMBOLFIND "Symbol &Search\tCtrl+F"
POPUP "M&arket"
ITEM ID_MARKET_JUNK "Markets"
END
SEPARATOR
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "N&ext Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme..."
ITEM ID_DATABASE_COLORS "&Palette..."
SEPARATOR
ITEM ID_MESSAGES "&Messages"
END
POPUP "&Database"
ITEM ID_DATABASE_OPEN "&Display Builder...\tCtrl+B"
ITEM ID_DATABASE_CONDITION "&Condition..."
ITEM ID_DATABASE_SECTORS "&Sectors..."
SEPARATOR
ITEM ID_COND_EXCELLINK "&Excel Link..."
ITEM ID_COND_FIX "&Fixed Window"
END
POPUP "&Columns"
ITEM ID_COLUMNS_HEADER "&Header..."
ITEM ID_COLUMNS_FORMAT "F&ormat..."
ITEM ID_COLUMNS_VISUALS "&Visuals..."
SEPARATOR
POPUP "&Sort"
ITEM ID_COLUMNS_SORT_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORT_DESCENDING "&Descending"
END
POPUP "Sort &Within"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "&Descending"
END
ITEM ID_COLUMNS_NOSORT "&No Sort"
ITEM ID_COLUMNS_FREEZE "&Freeze"
SEPARATOR
ITEM ID_COLUMNS_INSERT "&Insert Column..."
ITEM ID_COLUMN_ATTRIBS "Column &Definitions...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "De&lete Column"
ITEM ID_COLUMNS_FIND "Fin&d..."
SEPARATOR
POPUP "&Alignment"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "De&fault"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&Left"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&Center"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "&Right"
END
POPUP "&Type"
ITEM ID_COLUMNS_TYPE_TEXT "&Text"
ITEM ID_COLUMNS_TYPE_LONG "&Long"
ITEM ID_COLUMNS_TYPE_DOUBLE "&Double"
ITEM ID_COLUMNS_TYPE_DATE "D&ate"
ITEM ID_COLUMNS_TICK "T&ick"
END
ITEM ID_COLUMNS_NOTRANSLATE "No T&ranslation"
ITEM ID_COLUMNS_USE_MONO "&Mono Colors"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&Copy Attributes"
POPUP "&Paste Attributes"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "&All"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "&Colors"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "&Format"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "&Width"
END
END
POPUP "&List"
ITEM ID_LIST_VISUALS "&Visuals..."
ITEM ID_LIST_THEME "&Theme..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "&Mono"
ITEM ID_MAIN_LIST_SHOWLINE "Show &Lines"
ITEM ID_MAIN_LIST_SHOWVERT "Show &Vertical Lines"
POPUP "&Font"
ITEM ID_FONT_FONTBIGGER "&Bigger"
ITEM ID_FONT_FONTSMALLER "&Smaller"
ITEM ID_LIST_FONT_FIXEDHEADER "&Fixed Header"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&Copy Attributes"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&Paste Attributes"
SEPARATOR
ITEM ID_MAIN_SETBG "&Wallpaper"
END
POPUP "&Alarms"
ITEM ID_COND_ALARM "&Alarm"
ITEM ID_COND_RESETALARM "&Reset Alarm"
ITEM ID_COND_ALARMSOUND "Alarm &Sound..."
END
POPUP "&Tools"
ITEM ID_MAIN_EQUISMAN "&MetaStock Link..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_CHAT "&Chat"
ITEM ID_WEBSITE "&Web Site"
ITEM ID_WEBSITE2 "&News Web"
END
POPUP "T&rading"
ITEM ID_FILE_VESK "&Broker Connection..."
ITEM ID_VESK_DISCONNECT "&Disconnect Broker"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors..."
ITEM ID_DEFAULTS "&Defaults..."
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&Layout Tree\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "&Users..."
ITEM ID_USERS_CONFIG "User &Configuration..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "U&pload View"
END
POPUP "&Window"
ITEM ID_WINDOW_CASCADE "&Cascade"
ITEM ID_WINDOW_TILE_HORZ "&Tile"
ITEM ID_WINDOW_ARRANGE "&Arrange Icons"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents\tF1"
ITEM ID_CONTEXT_HELP "&Interactive Help\tShift+F1"
ITEM ID_NEW_SW "&Update Software"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

# The selection windows' menu: the data display's, for the list in their right pane.
MENU IDR_SELLISTTYPE
POPUP "&File"
POPUP "&New"
ITEM ID_FILE_NEW_DATA "&Data Display\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&Chart...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&Position View\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&Tree\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&Selection List\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "D&ynamic Data Display"
ITEM ID_SELLIST_MARKETS "&Markets List\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics List"
END
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
SEPARATOR
ITEM ID_FILE_LOAD "&Load Workspace..."
ITEM ID_FILE_SAVE_ALL "Save &Workspace"
ITEM ID_FILE_SAVEGROUP "Save La&yout..."
SEPARATOR
ITEM ID_FILE_PRINT "&Print...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "Print Pre&view\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "Print to &File..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "Recent File"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&View"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
SEPARATOR
ITEM ID_VIEW_TICKER "&News Ticker"
ITEM ID_VIEW_SYMBOLTICKER "S&ymbol Ticker"
ITEM ID_MAIN_SYMBOLFIND "Symbol &Search\tCtrl+F"
POPUP "M&arket"
ITEM ID_MARKET_JUNK "Markets"
END
SEPARATOR
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "N&ext Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme..."
ITEM ID_DATABASE_COLORS "&Palette..."
SEPARATOR
ITEM ID_MESSAGES "&Messages"
END
POPUP "&Database"
ITEM ID_DATABASE_OPEN "&Display Builder...\tCtrl+B"
ITEM ID_DATABASE_CONDITION "&Condition..."
ITEM ID_DATABASE_SECTORS "&Sectors..."
SEPARATOR
ITEM ID_COND_EXCELLINK "&Excel Link..."
ITEM ID_COND_FIX "&Fixed Window"
END
POPUP "&Columns"
ITEM ID_COLUMNS_HEADER "&Header..."
ITEM ID_COLUMNS_FORMAT "F&ormat..."
ITEM ID_COLUMNS_VISUALS "&Visuals..."
SEPARATOR
POPUP "&Sort"
ITEM ID_COLUMNS_SORT_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORT_DESCENDING "&Descending"
END
POPUP "Sort &Within"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "&Descending"
END
ITEM ID_COLUMNS_NOSORT "&No Sort"
ITEM ID_COLUMNS_FREEZE "&Freeze"
SEPARATOR
ITEM ID_COLUMNS_INSERT "&Insert Column..."
ITEM ID_COLUMNS_DELETE "De&lete Column"
ITEM ID_COLUMNS_FIND "Fin&d..."
SEPARATOR
POPUP "&Alignment"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "De&fault"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&Left"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&Center"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "&Right"
END
POPUP "&Type"
ITEM ID_COLUMNS_TYPE_TEXT "&Text"
ITEM ID_COLUMNS_TYPE_LONG "&Long"
ITEM ID_COLUMNS_TYPE_DOUBLE "&Double"
ITEM ID_COLUMNS_TYPE_DATE "D&ate"
ITEM ID_COLUMNS_TICK "T&ick"
END
ITEM ID_COLUMNS_NOTRANSLATE "No T&ranslation"
ITEM ID_COLUMNS_USE_MONO "&Mono Colors"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&Copy Attributes"
POPUP "&Paste Attributes"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "&All"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "&Colors"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "&Format"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "&Width"
END
END
POPUP "&List"
ITEM ID_LIST_VISUALS "&Visuals..."
ITEM ID_LIST_THEME "&Theme..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "&Mono"
ITEM ID_MAIN_LIST_SHOWLINE "Show &Lines"
ITEM ID_MAIN_LIST_SHOWVERT "Show &Vertical Lines"
POPUP "&Font"
ITEM ID_FONT_FONTBIGGER "&Bigger"
ITEM ID_FONT_FONTSMALLER "&Smaller"
ITEM ID_LIST_FONT_FIXEDHEADER "&Fixed Header"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&Copy Attributes"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&Paste Attributes"
SEPARATOR
ITEM ID_MAIN_SETBG "&Wallpaper"
END
POPUP "&Alarms"
ITEM ID_COND_ALARM "&Alarm"
ITEM ID_COND_RESETALARM "&Reset Alarm"
ITEM ID_COND_ALARMSOUND "Alarm &Sound..."
END
POPUP "&Tools"
ITEM ID_MAIN_EQUISMAN "&MetaStock Link..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_CHAT "&Chat"
ITEM ID_NEWS_READER "News &Reader"
ITEM ID_COMMUNITY "C&lubs"
ITEM ID_WEBSITE "&Web Site"
ITEM ID_WEBSITE2 "&News Web"
END
POPUP "T&rading"
ITEM ID_FILE_VESK "&Broker Connection...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&Disconnect Broker"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors..."
ITEM ID_DEFAULTS "&Defaults..."
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_USERS_MAINTAIN "&Users..."
ITEM ID_USERS_CONFIG "User &Configuration..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "U&pload View"
END
POPUP "&Window"
ITEM ID_WINDOW_CASCADE "&Cascade"
ITEM ID_WINDOW_TILE_HORZ "&Tile"
ITEM ID_WINDOW_ARRANGE "&Arrange Icons"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents\tF1"
ITEM ID_CONTEXT_HELP "&Interactive Help\tShift+F1"
ITEM ID_NEW_SW "&Update Software"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

# The all-orders window's menu: the grid view's.
MENU IDR_ORDERSPOSTYPE
POPUP "&File"
POPUP "&New"
ITEM ID_FILE_NEW_DATA "&Data Display\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&Chart...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&Position View\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&Tree\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&Selection List\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "D&ynamic Data Display"
ITEM ID_SELLIST_MARKETS "&Markets List\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics List"
END
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
SEPARATOR
ITEM ID_FILE_LOAD "&Load Workspace..."
ITEM ID_FILE_SAVE_ALL "Save &Workspace"
ITEM ID_FILE_SAVEGROUP "Save La&yout..."
SEPARATOR
ITEM ID_FILE_PRINT "&Print...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "Print Pre&view\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "Print to &File..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "Recent File"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&View"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
SEPARATOR
ITEM ID_VIEW_TICKER "&News Ticker"
ITEM ID_VIEW_SYMBOLTICKER "S&ymbol Ticker"
ITEM ID_MAIN_SYMBOLFIND "Symbol &Search\tCtrl+F"
POPUP "M&arket"
ITEM ID_MARKET_JUNK "Markets"
END
SEPARATOR
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "N&ext Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme..."
ITEM ID_DATABASE_COLORS "&Palette..."
SEPARATOR
ITEM ID_MESSAGES "&Messages"
END
POPUP "&Database"
ITEM ID_DATABASE_OPEN "&Display Builder...\tCtrl+B"
ITEM ID_DATABASE_CONDITION "&Condition..."
ITEM ID_DATABASE_SECTORS "&Sectors..."
SEPARATOR
ITEM ID_COND_EXCELLINK "&Excel Link..."
ITEM ID_COND_FIX "&Fixed Window"
END
POPUP "&Columns"
ITEM ID_COLUMNS_HEADER "&Header..."
ITEM ID_COLUMNS_FORMAT "F&ormat..."
ITEM ID_COLUMNS_VISUALS "&Visuals..."
SEPARATOR
POPUP "&Sort"
ITEM ID_COLUMNS_SORT_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORT_DESCENDING "&Descending"
END
POPUP "Sort &Within"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "&Descending"
END
ITEM ID_COLUMNS_NOSORT "&No Sort"
ITEM ID_COLUMNS_FREEZE "&Freeze"
SEPARATOR
ITEM ID_COLUMNS_INSERT "&Insert Column..."
ITEM ID_COLUMN_ATTRIBS "Column &Definitions...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "De&lete Column"
ITEM ID_COLUMNS_FIND "Fin&d..."
SEPARATOR
POPUP "&Alignment"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "De&fault"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&Left"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&Center"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "&Right"
END
POPUP "&Type"
ITEM ID_COLUMNS_TYPE_TEXT "&Text"
ITEM ID_COLUMNS_TYPE_LONG "&Long"
ITEM ID_COLUMNS_TYPE_DOUBLE "&Double"
ITEM ID_COLUMNS_TYPE_DATE "D&ate"
ITEM ID_COLUMNS_TICK "T&ick"
END
ITEM ID_COLUMNS_NOTRANSLATE "No T&ranslation"
ITEM ID_COLUMNS_USE_MONO "&Mono Colors"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&Copy Attributes"
POPUP "&Paste Attributes"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "&All"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "&Colors"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "&Format"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "&Width"
END
END
POPUP "&List"
ITEM ID_LIST_VISUALS "&Visuals..."
ITEM ID_LIST_THEME "&Theme..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "&Mono"
ITEM ID_MAIN_LIST_SHOWLINE "Show &Lines"
ITEM ID_MAIN_LIST_SHOWVERT "Show &Vertical Lines"
POPUP "&Font"
ITEM ID_FONT_FONTBIGGER "&Bigger"
ITEM ID_FONT_FONTSMALLER "&Smaller"
ITEM ID_LIST_FONT_FIXEDHEADER "&Fixed Header"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&Copy Attributes"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&Paste Attributes"
SEPARATOR
ITEM ID_MAIN_SETBG "&Wallpaper"
END
POPUP "&Alarms"
ITEM ID_COND_ALARM "&Alarm"
ITEM ID_COND_RESETALARM "&Reset Alarm"
ITEM ID_COND_ALARMSOUND "Alarm &Sound..."
END
POPUP "&Tools"
ITEM ID_MAIN_EQUISMAN "&MetaStock Link..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_FILE_VESK "&Broker...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&Disconnect Broker"
SEPARATOR
ITEM ID_CHAT "&Chat"
ITEM ID_NEWS_READER "News &Reader"
ITEM ID_COMMUNITY "C&lubs"
ITEM ID_WEBSITE "&Web Site"
ITEM ID_WEBSITE2 "&News Web"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors..."
ITEM ID_DEFAULTS "&Defaults..."
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&Layout Tree\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "&Users..."
ITEM ID_USERS_CONFIG "User &Configuration..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "U&pload View"
END
POPUP "&Window"
ITEM ID_WINDOW_CASCADE "&Cascade"
ITEM ID_WINDOW_TILE_HORZ "&Tile"
ITEM ID_WINDOW_ARRANGE "&Arrange Icons"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents\tF1"
ITEM ID_CONTEXT_HELP "&Interactive Help\tShift+F1"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

# The full-quote window's menu: the grid view's, without what only a data display has.
MENU IDR_ALLTYPE
POPUP "&File"
POPUP "&New"
ITEM ID_FILE_NEW_DATA "&Data Display\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&Chart...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&Position View\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&Tree\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&Selection List\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "D&ynamic Data Display"
ITEM ID_SELLIST_MARKETS "&Markets List\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics List"
END
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
SEPARATOR
ITEM ID_FILE_LOAD "&Load Workspace..."
ITEM ID_FILE_SAVE_ALL "Save &Workspace"
ITEM ID_FILE_SAVEGROUP "Save La&yout..."
SEPARATOR
ITEM ID_FILE_PRINT "&Print...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "Print Pre&view\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "Print to &File..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "Recent File"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&View"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
SEPARATOR
ITEM ID_VIEW_TICKER "&News Ticker"
ITEM ID_VIEW_SYMBOLTICKER "S&ymbol Ticker"
ITEM ID_MAIN_SYMBOLFIND "Symbol &Search\tCtrl+F"
POPUP "M&arket"
ITEM ID_MARKET_JUNK "Markets"
END
SEPARATOR
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "N&ext Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme..."
ITEM ID_DATABASE_COLORS "&Palette..."
SEPARATOR
ITEM ID_MESSAGES "&Messages"
END
POPUP "&Database"
SEPARATOR
ITEM ID_COND_EXCELLINK "&Excel Link..."
ITEM ID_COND_FIX "&Fixed Window"
END
POPUP "&Columns"
ITEM ID_COLUMNS_HEADER "&Header..."
ITEM ID_COLUMNS_FORMAT "F&ormat..."
ITEM ID_COLUMNS_VISUALS "&Visuals..."
SEPARATOR
POPUP "&Sort"
ITEM ID_COLUMNS_SORT_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORT_DESCENDING "&Descending"
END
POPUP "Sort &Within"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "&Descending"
END
ITEM ID_COLUMNS_NOSORT "&No Sort"
ITEM ID_COLUMNS_FREEZE "&Freeze"
SEPARATOR
ITEM ID_COLUMNS_INSERT "&Insert Column..."
ITEM ID_COLUMN_ATTRIBS "Column &Definitions...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "De&lete Column"
ITEM ID_COLUMNS_FIND "Fin&d..."
SEPARATOR
POPUP "&Alignment"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "De&fault"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&Left"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&Center"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "&Right"
END
POPUP "&Type"
ITEM ID_COLUMNS_TYPE_TEXT "&Text"
ITEM ID_COLUMNS_TYPE_LONG "&Long"
ITEM ID_COLUMNS_TYPE_DOUBLE "&Double"
ITEM ID_COLUMNS_TYPE_DATE "D&ate"
ITEM ID_COLUMNS_TICK "T&ick"
END
ITEM ID_COLUMNS_NOTRANSLATE "No T&ranslation"
ITEM ID_COLUMNS_USE_MONO "&Mono Colors"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&Copy Attributes"
POPUP "&Paste Attributes"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "&All"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "&Colors"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "&Format"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "&Width"
END
END
POPUP "&List"
ITEM ID_LIST_VISUALS "&Visuals..."
ITEM ID_LIST_THEME "&Theme..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "&Mono"
ITEM ID_MAIN_LIST_SHOWLINE "Show &Lines"
ITEM ID_MAIN_LIST_SHOWVERT "Show &Vertical Lines"
POPUP "&Font"
ITEM ID_FONT_FONTBIGGER "&Bigger"
ITEM ID_FONT_FONTSMALLER "&Smaller"
ITEM ID_LIST_FONT_FIXEDHEADER "&Fixed Header"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&Copy Attributes"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&Paste Attributes"
SEPARATOR
ITEM ID_MAIN_SETBG "&Wallpaper"
END
POPUP "&Alarms"
ITEM ID_COND_ALARM "&Alarm"
ITEM ID_COND_RESETALARM "&Reset Alarm"
ITEM ID_COND_ALARMSOUND "Alarm &Sound..."
END
POPUP "&Tools"
ITEM ID_MAIN_EQUISMAN "&MetaStock Link..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_FILE_VESK "&Broker...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&Disconnect Broker"
SEPARATOR
ITEM ID_CHAT "&Chat"
ITEM ID_NEWS_READER "News &Reader"
ITEM ID_COMMUNITY "C&lubs"
ITEM ID_WEBSITE "&Web Site"
ITEM ID_WEBSITE2 "&News Web"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors..."
ITEM ID_DEFAULTS "&Defaults..."
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&Layout Tree\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "&Users..."
ITEM ID_USERS_CONFIG "User &Configuration..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "U&pload View"
END
POPUP "&Window"
ITEM ID_WINDOW_CASCADE "&Cascade"
ITEM ID_WINDOW_TILE_HORZ "&Tile"
ITEM ID_WINDOW_ARRANGE "&Arrange Icons"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents\tF1"
ITEM ID_CONTEXT_HELP "&Interactive Help\tShift+F1"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

# The depth window's menu: the grid view's, without what only a data display has.
MENU IDR_PVIEWTYPE
POPUP "&File"
POPUP "&New"
ITEM ID_FILE_NEW_DATA "&Data Display\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&Chart...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&Position View\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&Tree\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&Selection List\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "D&ynamic Data Display"
ITEM ID_SELLIST_MARKETS "&Markets List\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics List"
END
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
SEPARATOR
ITEM ID_FILE_LOAD "&Load Workspace..."
ITEM ID_FILE_SAVE_ALL "Save &Workspace"
ITEM ID_FILE_SAVEGROUP "Save La&yout..."
SEPARATOR
ITEM ID_FILE_PRINT "&Print...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "Print Pre&view\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "Print to &File..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "Recent File"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&View"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
SEPARATOR
ITEM ID_VIEW_TICKER "&News Ticker"
ITEM ID_VIEW_SYMBOLTICKER "S&ymbol Ticker"
ITEM ID_MAIN_SYMBOLFIND "Symbol &Search\tCtrl+F"
POPUP "M&arket"
ITEM ID_MARKET_JUNK "Markets"
END
SEPARATOR
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "N&ext Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme..."
ITEM ID_DATABASE_COLORS "&Palette..."
SEPARATOR
ITEM ID_MESSAGES "&Messages"
END
POPUP "&Database"
SEPARATOR
ITEM ID_COND_EXCELLINK "&Excel Link..."
ITEM ID_COND_FIX "&Fixed Window"
END
POPUP "&Columns"
ITEM ID_COLUMNS_HEADER "&Header..."
ITEM ID_COLUMNS_FORMAT "F&ormat..."
ITEM ID_COLUMNS_VISUALS "&Visuals..."
SEPARATOR
POPUP "&Sort"
ITEM ID_COLUMNS_SORT_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORT_DESCENDING "&Descending"
END
POPUP "Sort &Within"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "&Descending"
END
ITEM ID_COLUMNS_NOSORT "&No Sort"
ITEM ID_COLUMNS_FREEZE "&Freeze"
SEPARATOR
ITEM ID_COLUMNS_INSERT "&Insert Column..."
ITEM ID_COLUMN_ATTRIBS "Column &Definitions...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "De&lete Column"
ITEM ID_COLUMNS_FIND "Fin&d..."
SEPARATOR
POPUP "&Alignment"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "De&fault"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&Left"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&Center"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "&Right"
END
POPUP "&Type"
ITEM ID_COLUMNS_TYPE_TEXT "&Text"
ITEM ID_COLUMNS_TYPE_LONG "&Long"
ITEM ID_COLUMNS_TYPE_DOUBLE "&Double"
ITEM ID_COLUMNS_TYPE_DATE "D&ate"
ITEM ID_COLUMNS_TICK "T&ick"
END
ITEM ID_COLUMNS_NOTRANSLATE "No T&ranslation"
ITEM ID_COLUMNS_USE_MONO "&Mono Colors"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&Copy Attributes"
POPUP "&Paste Attributes"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "&All"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "&Colors"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "&Format"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "&Width"
END
END
POPUP "&List"
ITEM ID_LIST_VISUALS "&Visuals..."
ITEM ID_LIST_THEME "&Theme..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "&Mono"
ITEM ID_MAIN_LIST_SHOWLINE "Show &Lines"
ITEM ID_MAIN_LIST_SHOWVERT "Show &Vertical Lines"
POPUP "&Font"
ITEM ID_FONT_FONTBIGGER "&Bigger"
ITEM ID_FONT_FONTSMALLER "&Smaller"
ITEM ID_LIST_FONT_FIXEDHEADER "&Fixed Header"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&Copy Attributes"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&Paste Attributes"
SEPARATOR
ITEM ID_MAIN_SETBG "&Wallpaper"
END
POPUP "&Alarms"
ITEM ID_COND_ALARM "&Alarm"
ITEM ID_COND_RESETALARM "&Reset Alarm"
ITEM ID_COND_ALARMSOUND "Alarm &Sound..."
END
POPUP "&Tools"
ITEM ID_MAIN_EQUISMAN "&MetaStock Link..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_FILE_VESK "&Broker...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&Disconnect Broker"
SEPARATOR
ITEM ID_CHAT "&Chat"
ITEM ID_NEWS_READER "News &Reader"
ITEM ID_COMMUNITY "C&lubs"
ITEM ID_WEBSITE "&Web Site"
ITEM ID_WEBSITE2 "&News Web"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors..."
ITEM ID_DEFAULTS "&Defaults..."
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&Layout Tree\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "&Users..."
ITEM ID_USERS_CONFIG "User &Configuration..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "U&pload View"
END
POPUP "&Window"
ITEM ID_WINDOW_CASCADE "&Cascade"
ITEM ID_WINDOW_TILE_HORZ "&Tile"
ITEM ID_WINDOW_ARRANGE "&Arrange Icons"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents\tF1"
ITEM ID_CONTEXT_HELP "&Interactive Help\tShift+F1"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

# The all-trades window's menu: the grid view's, without what only a data display has.
MENU IDR_TRADESALLTYPE
POPUP "&File"
POPUP "&New"
ITEM ID_FILE_NEW_DATA "&Data Display\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&Chart...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&Position View\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&Tree\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&Selection List\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "D&ynamic Data Display"
ITEM ID_SELLIST_MARKETS "&Markets List\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics List"
END
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
SEPARATOR
ITEM ID_FILE_LOAD "&Load Workspace..."
ITEM ID_FILE_SAVE_ALL "Save &Workspace"
ITEM ID_FILE_SAVEGROUP "Save La&yout..."
SEPARATOR
ITEM ID_FILE_PRINT "&Print...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "Print Pre&view\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "Print to &File..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "Recent File"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&View"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
SEPARATOR
ITEM ID_VIEW_TICKER "&News Ticker"
ITEM ID_VIEW_SYMBOLTICKER "S&ymbol Ticker"
ITEM ID_MAIN_SYMBOLFIND "Symbol &Search\tCtrl+F"
POPUP "M&arket"
ITEM ID_MARKET_JUNK "Markets"
END
SEPARATOR
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "N&ext Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme..."
ITEM ID_DATABASE_COLORS "&Palette..."
SEPARATOR
ITEM ID_MESSAGES "&Messages"
END
POPUP "&Database"
SEPARATOR
ITEM ID_COND_EXCELLINK "&Excel Link..."
ITEM ID_COND_FIX "&Fixed Window"
END
POPUP "&Columns"
ITEM ID_COLUMNS_HEADER "&Header..."
ITEM ID_COLUMNS_FORMAT "F&ormat..."
ITEM ID_COLUMNS_VISUALS "&Visuals..."
SEPARATOR
POPUP "&Sort"
ITEM ID_COLUMNS_SORT_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORT_DESCENDING "&Descending"
END
POPUP "Sort &Within"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "&Descending"
END
ITEM ID_COLUMNS_NOSORT "&No Sort"
ITEM ID_COLUMNS_FREEZE "&Freeze"
SEPARATOR
ITEM ID_COLUMNS_INSERT "&Insert Column..."
ITEM ID_COLUMN_ATTRIBS "Column &Definitions...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "De&lete Column"
ITEM ID_COLUMNS_FIND "Fin&d..."
SEPARATOR
POPUP "&Alignment"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "De&fault"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&Left"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&Center"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "&Right"
END
POPUP "&Type"
ITEM ID_COLUMNS_TYPE_TEXT "&Text"
ITEM ID_COLUMNS_TYPE_LONG "&Long"
ITEM ID_COLUMNS_TYPE_DOUBLE "&Double"
ITEM ID_COLUMNS_TYPE_DATE "D&ate"
ITEM ID_COLUMNS_TICK "T&ick"
END
ITEM ID_COLUMNS_NOTRANSLATE "No T&ranslation"
ITEM ID_COLUMNS_USE_MONO "&Mono Colors"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&Copy Attributes"
POPUP "&Paste Attributes"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "&All"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "&Colors"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "&Format"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "&Width"
END
END
POPUP "&List"
ITEM ID_LIST_VISUALS "&Visuals..."
ITEM ID_LIST_THEME "&Theme..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "&Mono"
ITEM ID_MAIN_LIST_SHOWLINE "Show &Lines"
ITEM ID_MAIN_LIST_SHOWVERT "Show &Vertical Lines"
POPUP "&Font"
ITEM ID_FONT_FONTBIGGER "&Bigger"
ITEM ID_FONT_FONTSMALLER "&Smaller"
ITEM ID_LIST_FONT_FIXEDHEADER "&Fixed Header"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&Copy Attributes"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&Paste Attributes"
SEPARATOR
ITEM ID_MAIN_SETBG "&Wallpaper"
END
POPUP "&Alarms"
ITEM ID_COND_ALARM "&Alarm"
ITEM ID_COND_RESETALARM "&Reset Alarm"
ITEM ID_COND_ALARMSOUND "Alarm &Sound..."
END
POPUP "&Tools"
ITEM ID_MAIN_EQUISMAN "&MetaStock Link..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_FILE_VESK "&Broker...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&Disconnect Broker"
SEPARATOR
ITEM ID_CHAT "&Chat"
ITEM ID_NEWS_READER "News &Reader"
ITEM ID_COMMUNITY "C&lubs"
ITEM ID_WEBSITE "&Web Site"
ITEM ID_WEBSITE2 "&News Web"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors..."
ITEM ID_DEFAULTS "&Defaults..."
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&Layout Tree\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "&Users..."
ITEM ID_USERS_CONFIG "User &Configuration..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "U&pload View"
END
POPUP "&Window"
ITEM ID_WINDOW_CASCADE "&Cascade"
ITEM ID_WINDOW_TILE_HORZ "&Tile"
ITEM ID_WINDOW_ARRANGE "&Arrange Icons"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents\tF1"
ITEM ID_CONTEXT_HELP "&Interactive Help\tShift+F1"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

# A split window's menu: the grid view's, for its grid panes.
MENU IDR_SELTYPE
POPUP "&File"
POPUP "&New"
ITEM ID_FILE_NEW_DATA "&Data Display\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&Chart...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&Position View\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&Tree\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&Selection List\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "D&ynamic Data Display"
ITEM ID_SELLIST_MARKETS "&Markets List\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics List"
END
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
SEPARATOR
ITEM ID_FILE_LOAD "&Load Workspace..."
ITEM ID_FILE_SAVE_ALL "Save &Workspace"
ITEM ID_FILE_SAVEGROUP "Save La&yout..."
SEPARATOR
ITEM ID_FILE_PRINT "&Print...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "Print Pre&view\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "Print to &File..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "Recent File"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&View"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
SEPARATOR
ITEM ID_VIEW_TICKER "&News Ticker"
ITEM ID_VIEW_SYMBOLTICKER "S&ymbol Ticker"
ITEM ID_MAIN_SYMBOLFIND "Symbol &Search\tCtrl+F"
POPUP "M&arket"
ITEM ID_MARKET_JUNK "Markets"
END
SEPARATOR
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "N&ext Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme..."
ITEM ID_DATABASE_COLORS "&Palette..."
SEPARATOR
ITEM ID_MESSAGES "&Messages"
END
POPUP "&Database"
ITEM ID_DATABASE_OPEN "&Display Builder...\tCtrl+B"
ITEM ID_DATABASE_CONDITION "&Condition..."
ITEM ID_DATABASE_SECTORS "&Sectors..."
SEPARATOR
ITEM ID_COND_EXCELLINK "&Excel Link..."
ITEM ID_COND_FIX "&Fixed Window"
END
POPUP "&Columns"
ITEM ID_COLUMNS_HEADER "&Header..."
ITEM ID_COLUMNS_FORMAT "F&ormat..."
ITEM ID_COLUMNS_VISUALS "&Visuals..."
SEPARATOR
POPUP "&Sort"
ITEM ID_COLUMNS_SORT_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORT_DESCENDING "&Descending"
END
POPUP "Sort &Within"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "&Descending"
END
ITEM ID_COLUMNS_NOSORT "&No Sort"
ITEM ID_COLUMNS_FREEZE "&Freeze"
SEPARATOR
ITEM ID_COLUMNS_INSERT "&Insert Column..."
ITEM ID_COLUMN_ATTRIBS "Column &Definitions...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "De&lete Column"
ITEM ID_COLUMNS_FIND "Fin&d..."
SEPARATOR
POPUP "&Alignment"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "De&fault"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&Left"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&Center"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "&Right"
END
POPUP "&Type"
ITEM ID_COLUMNS_TYPE_TEXT "&Text"
ITEM ID_COLUMNS_TYPE_LONG "&Long"
ITEM ID_COLUMNS_TYPE_DOUBLE "&Double"
ITEM ID_COLUMNS_TYPE_DATE "D&ate"
ITEM ID_COLUMNS_TICK "T&ick"
END
ITEM ID_COLUMNS_NOTRANSLATE "No T&ranslation"
ITEM ID_COLUMNS_USE_MONO "&Mono Colors"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&Copy Attributes"
POPUP "&Paste Attributes"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "&All"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "&Colors"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "&Format"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "&Width"
END
END
POPUP "&List"
ITEM ID_LIST_VISUALS "&Visuals..."
ITEM ID_LIST_THEME "&Theme..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "&Mono"
ITEM ID_MAIN_LIST_SHOWLINE "Show &Lines"
ITEM ID_MAIN_LIST_SHOWVERT "Show &Vertical Lines"
POPUP "&Font"
ITEM ID_FONT_FONTBIGGER "&Bigger"
ITEM ID_FONT_FONTSMALLER "&Smaller"
ITEM ID_LIST_FONT_FIXEDHEADER "&Fixed Header"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&Copy Attributes"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&Paste Attributes"
SEPARATOR
ITEM ID_MAIN_SETBG "&Wallpaper"
END
POPUP "&Alarms"
ITEM ID_COND_ALARM "&Alarm"
ITEM ID_COND_RESETALARM "&Reset Alarm"
ITEM ID_COND_ALARMSOUND "Alarm &Sound..."
END
POPUP "&Tools"
ITEM ID_MAIN_EQUISMAN "&MetaStock Link..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_FILE_VESK "&Broker...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&Disconnect Broker"
SEPARATOR
ITEM ID_CHAT "&Chat"
ITEM ID_NEWS_READER "News &Reader"
ITEM ID_COMMUNITY "C&lubs"
ITEM ID_WEBSITE "&Web Site"
ITEM ID_WEBSITE2 "&News Web"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors..."
ITEM ID_DEFAULTS "&Defaults..."
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&Layout Tree\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "&Users..."
ITEM ID_USERS_CONFIG "User &Configuration..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "U&pload View"
END
POPUP "&Window"
ITEM ID_WINDOW_CASCADE "&Cascade"
ITEM ID_WINDOW_TILE_HORZ "&Tile"
ITEM ID_WINDOW_ARRANGE "&Arrange Icons"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents\tF1"
ITEM ID_CONTEXT_HELP "&Interactive Help\tShift+F1"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

# The condition helper: the second value edit shows only for "Between values"; the symbol-list
# button stays hidden.
DIALOG IDD_CONDITION 0 0 330 268 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Condition Helper"
CONTROL -1 Static SS_LEFT 7 6 90 8 "Columns"
CONTROL IDC_CONDITION_COLUMNS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 16 96 92 ""
CONTROL -1 Static SS_LEFT 108 6 80 8 "Operation"
CONTROL IDC_CONDITION_OPERATORS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 108 16 84 92 ""
CONTROL -1 Static SS_LEFT 197 6 90 8 "Value"
CONTROL IDC_CONDITION_VALUE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 197 16 96 12 ""
CONTROL IDC_CONDITION_SECOND_VALUE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 197 32 96 12 "" HIDDEN
CONTROL IDC_CONDITION_PUSH_SINGLE Button BS_PUSHBUTTON|WS_TABSTOP 298 16 24 14 ""
CONTROL -1 Static SS_LEFT 7 114 150 8 "Condition list"
CONTROL IDC_CONDITION_SINGLES ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 124 150 60 ""
CONTROL IDC_CONDITION_NOT Button BS_PUSHBUTTON|WS_TABSTOP 162 124 36 14 "Not"
CONTROL IDC_CONDITION_PUSH_TERM Button BS_PUSHBUTTON|WS_TABSTOP 162 142 36 14 ""
CONTROL -1 Static SS_LEFT 203 114 120 8 "Selected condition"
CONTROL IDC_CONDITION_TERMS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 203 124 120 60 ""
CONTROL IDC_CONDITION_DELETE Button BS_PUSHBUTTON|WS_TABSTOP 203 188 50 14 "Delete"
CONTROL IDC_CONDITION_CLEAR Button BS_PUSHBUTTON|WS_TABSTOP 258 188 50 14 "Clear"
CONTROL -1 Static SS_LEFT 7 198 150 8 "Full Condition"
CONTROL IDC_CONDITION_FULL_CONDITION Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 208 316 34 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 7 248 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 62 248 50 14 "Cancel"
CONTROL IDC_CONDITION_APPLY Button BS_PUSHBUTTON|WS_TABSTOP 117 248 50 14 "Apply"
CONTROL IDC_CONDITION_SECTORS Button BS_PUSHBUTTON|WS_TABSTOP 218 248 50 14 "Sectors"
CONTROL IDC_CONDITION_SELECTIONS Button BS_PUSHBUTTON|WS_TABSTOP 273 248 50 14 "Selections" HIDDEN
END

DIALOG IDD_MLIST 0 0 186 62 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Selection Dialog"
CONTROL -1 Static SS_LEFT 7 7 120 8 "Existing Selections"
CONTROL IDC_MLIST_COMBO ComboBox CBS_DROPDOWN|WS_VSCROLL|WS_TABSTOP 7 18 172 80 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 74 40 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 129 40 50 14 "Cancel"
END

# The display builder: the two field lists are hidden here and shown by the dialog.
DIALOG IDD_DISPLAY_BUILDER 0 0 303 239 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Display Builder"
CONTROL -1 Static SS_LEFT 7 5 90 8 "Views"
CONTROL IDC_DISPLAY_BUILDER_TABLES ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 15 92 128 ""
CONTROL -1 Static SS_LEFT 105 5 90 8 "Columns"
CONTROL IDC_DISPLAY_BUILDER_FIELDS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 105 15 92 128 "" HIDDEN
CONTROL -1 Static SS_LEFT 203 5 90 8 "Selected Columns"
CONTROL IDC_DISPLAY_BUILDER_CHOSEN ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 203 15 93 128 "" HIDDEN
CONTROL -1 Static SS_LEFT 7 150 36 8 "Formula"
CONTROL IDC_DISPLAY_BUILDER_FORMULA Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 45 148 198 12 ""
CONTROL IDC_DISPLAY_BUILDER_ADD Button BS_PUSHBUTTON|WS_TABSTOP 248 147 48 14 "Add"
CONTROL -1 Static SS_LEFT 7 167 36 8 "Order"
CONTROL IDC_DISPLAY_BUILDER_ORDER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 45 165 251 12 ""
CONTROL -1 Static SS_LEFT 7 184 36 8 "Filter"
CONTROL IDC_DISPLAY_BUILDER_FILTER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 45 182 251 12 ""
CONTROL -1 Static SS_LEFT 7 201 36 8 "Group By"
CONTROL IDC_DISPLAY_BUILDER_GROUP_BY Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 45 199 150 12 ""
CONTROL -1 Static SS_LEFT 202 201 36 8 "Per row"
CONTROL IDC_DISPLAY_BUILDER_PER_ROW Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 240 199 56 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 191 218 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 246 218 50 14 "Cancel"
END

# The spreadsheet link's choice (Link Data and Live Link are enabled by the grid view).
DIALOG IDD_EXCELLINK 0 0 186 92 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Excel Link"
CONTROL -1 Button BS_GROUPBOX 7 7 110 60 "Link type"
CONTROL IDC_EXCELLINK_COPY_DATA Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 20 96 10 "Copy Data"
CONTROL IDC_EXCELLINK_LINK_DATA Button BS_AUTORADIOBUTTON|WS_DISABLED 14 34 96 10 "Link Data"
CONTROL IDC_EXCELLINK_LIVE_LINK Button BS_AUTORADIOBUTTON|WS_DISABLED 14 48 96 10 "Live Link"
CONTROL IDC_EXCELLINK_HEADER Button BS_AUTOCHECKBOX|WS_TABSTOP 7 74 96 10 "Copy Header"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 129 7 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 129 25 50 14 "Cancel"
END

# The MetaStock link manager's pages: daily symbols, and symbols with intraday intervals.
DIALOG IDD_EQUIS_DAILY 0 0 330 180 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Daily"
CONTROL IDC_EQUIS_DAILY_LIST SysListView32 LVS_REPORT|WS_BORDER|WS_TABSTOP 7 7 316 112 ""
CONTROL -1 Static SS_LEFT 7 126 32 8 "Symbol"
CONTROL IDC_EQUIS_DAILY_SYMBOL ComboBox CBS_DROPDOWN|WS_VSCROLL|WS_TABSTOP 40 124 170 100 ""
CONTROL IDC_EQUIS_DAILY_ADD Button BS_PUSHBUTTON|WS_TABSTOP 215 123 50 14 "Add"
CONTROL -1 Static SS_LEFT 7 144 32 8 "Folder"
CONTROL IDC_EQUIS_DAILY_FOLDER Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 40 142 225 12 ""
CONTROL IDC_EQUIS_DAILY_CHOOSE_FOLDER Button BS_PUSHBUTTON|WS_TABSTOP 270 141 53 14 "Folder..."
CONTROL IDC_EQUIS_DAILY_STATUS Static SS_LEFT 7 160 316 16 ""
END

DIALOG IDD_EQUIS_REALTIME 0 0 330 180 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Real Time"
CONTROL IDC_EQUIS_REALTIME_LIST SysListView32 LVS_REPORT|WS_BORDER|WS_TABSTOP 7 7 316 112 ""
CONTROL -1 Static SS_LEFT 7 126 32 8 "Symbol"
CONTROL IDC_EQUIS_DAILY_SYMBOL ComboBox CBS_DROPDOWN|WS_VSCROLL|WS_TABSTOP 40 124 170 100 ""
CONTROL IDC_EQUIS_DAILY_ADD Button BS_PUSHBUTTON|WS_TABSTOP 215 123 50 14 "Add"
CONTROL -1 Static SS_LEFT 7 144 32 8 "Folder"
CONTROL IDC_EQUIS_DAILY_FOLDER Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 40 142 225 12 ""
CONTROL IDC_EQUIS_DAILY_CHOOSE_FOLDER Button BS_PUSHBUTTON|WS_TABSTOP 270 141 53 14 "Folder..."
CONTROL IDC_EQUIS_DAILY_STATUS Static SS_LEFT 7 160 316 16 ""
END

# The grid views' column menus; the MetaStock popup is the fifth.
MENU IDR_MENU2
POPUP "Columns"
ITEM ID_COLUMNS_HEADER "Header"
ITEM ID_COLUMNS_BACKGROUND "Background"
ITEM ID_COLUMNS_FOREGROUND "Foreground"
ITEM ID_COLUMNS_FORMAT "Format"
ITEM ID_COLUMNS_VISUALS "Visuals"
SEPARATOR
ITEM ID_COLUMNS_SORT_ASCENDING "Sort Ascending"
ITEM ID_COLUMNS_SORT_DESCENDING "Sort Descending"
ITEM ID_COLUMNS_NOSORT "No Sort"
ITEM ID_COLUMNS_FREEZE "Freeze"
SEPARATOR
ITEM ID_COLUMNS_INSERT "Insert Column"
ITEM ID_COLUMNS_DELETE "Delete Column"
ITEM ID_COLUMNS_FIND "Find"
SEPARATOR
POPUP "Alignment"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "Default"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "Left"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "Center"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "Right"
END
POPUP "Type"
ITEM ID_COLUMNS_TYPE_TEXT "Text"
ITEM ID_COLUMNS_TYPE_LONG "Long"
ITEM ID_COLUMNS_TYPE_DOUBLE "Double"
ITEM ID_COLUMNS_TYPE_DATE "Date"
ITEM ID_COLUMNS_TICK "Tick"
END
END
POPUP "ColumnDefs"
ITEM ID_COLUMNS_COPYATTRIBUTES "&Copy Attributes"
POPUP "&Paste Attributes"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "&All"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "&Colors"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "&Form"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "&Width"
END
END
POPUP "Columns_backup"
END
POPUP "MarketByColumns"
END
POPUP "MetaStock"
ITEM ID_MAIN_GRAPHS_1MIN "1 Min"
ITEM ID_MAIN_GRAPHS_2MIN "2 Min"
ITEM ID_MAIN_GRAPHS_5MIN "5 Min"
ITEM ID_MAIN_GRAPHS_10MIN "10 Min"
ITEM ID_MAIN_GRAPHS_1HOUR "1 Hour"
END
POPUP "Filter"
ITEM ID_FILTER_CHANGE "Change"
ITEM ID_FILTER_REMOVE "Remove"
ITEM ID_FILTER_NOT "Not"
END
POPUP "SelList"
ITEM ID_SELLIST_RENAME "Rename"
ITEM ID_SELLIST_REMOVE "Remove"
ITEM ID_SELLIST_MULTISELECT "Multi Select"
ITEM ID_SELLIST_COPY "Copy"
ITEM ID_SELLIST_PASTE "Paste"
POPUP "Insert Filter"
ITEM ID_INSERT_MARKET "Market"
ITEM ID_INSERT_CURRENCY "Currency"
ITEM ID_INSERTFILTER_SECTOR "Sector"
ITEM ID_INSERTFILTER_LISTS "Lists"
END
END
END

# The grid view's menus: 1 the context menu of a view with symbols ("Main", whose first popup
# is the Manage popup), 5 of a view without symbols, 6 of an index view, 9 the Duplicate popup
# of the caption's Copy button. Positions matter; the others are kept empty.
MENU IDR_MENU1
POPUP "Spare"
END
POPUP "Main"
POPUP "List"
ITEM ID_DATABASE_CONDITION "Condition"
POPUP "Font"
ITEM ID_LIST_FONT_FIXEDHEADER "Fixed Header"
END
ITEM ID_COND_CONDITION "&Information"
ITEM ID_COND_EXCELLINK "Excel Link"
ITEM ID_COND_ALARM "Alarm"
ITEM ID_COND_RESETALARM "Reset Alarm"
ITEM ID_LIST_THEME "Theme"
ITEM ID_DATABASE_SECTORS "Sectors"
END
SEPARATOR
POPUP "Position List"
ITEM ID_MAIN_POSITIONLIST "Best 5\tF3"
ITEM ID_MAIN_POSITIONLIST_ALL "All\tF8"
END
POPUP "Orders"
ITEM ID_MAIN_ORDERS_BEST10 "Best 10\tF2"
POPUP "All"
ITEM ID_MAIN_ORDERS_ALL_SELL "Sell"
ITEM ID_MAIN_ORDERS_ALL_BUY "Buy"
END
END
POPUP "Graphs"
ITEM ID_MAIN_GRAPHS_1MIN "1 Min"
ITEM ID_MAIN_GRAPHS_2MIN "2 Min"
ITEM ID_MAIN_GRAPHS_5MIN "5 Min"
ITEM ID_MAIN_GRAPHS_10MIN "10 Min"
ITEM ID_MAIN_GRAPHS_1HOUR "1 Hour"
ITEM ID_MAIN_GRAPHS_DAILY "Daily"
END
ITEM ID_MAIN_HISTORY "History\tF6"
ITEM ID_MAIN_TRADES "Trades"
ITEM ID_MAIN_TRADESBYPRICE "Trades By Price\tF11"
ITEM ID_MAIN_ALLVIEW "Full Quote\tF7"
ITEM ID_FILE_NEW_POSITION "Position Display\tCtrl+Shift+P"
ITEM ID_MAIN_NEWS "News\tF5"
POPUP "Allow"
ITEM ID_ALLOW_SELECTED "Selected"
ITEM ID_ALLOW_ALL "All"
POPUP "List"
ITEM ID_LIST_ALLOW_0 "Junk"
END
END
POPUP "Stop"
ITEM ID_STOP_SELECTED "Selected"
ITEM ID_STOP_ALL "All"
POPUP "List"
ITEM ID_LIST_STOP_0 "Junk"
END
END
POPUP "Duplicate"
ITEM ID_MAIN_DUPLICATE_COPYALL "Copy All"
ITEM ID_MAIN_DUPLICATE_SECTOR "Sector"
ITEM ID_MAIN_DUPLICATE_EMPTY "Empty"
SEPARATOR
POPUP "From List"
ITEM ID_FROMLIST_JUNK "Junk"
END
END
ITEM ID_MAIN_COMP "Comp"
SEPARATOR
ITEM ID_DATABASE_OPEN "Display Builder...\tCtrl+B"
ITEM ID_MAIN_SETBG "Wallpaper"
END
POPUP "Spare"
END
POPUP "VeskOrders"
POPUP "List"
ITEM ID_DATABASE_CONDITION "Condition"
POPUP "Font"
ITEM ID_LIST_FONT_FIXEDHEADER "Fixed Header"
END
ITEM ID_COND_EXCELLINK "Excel Link"
ITEM ID_COND_ALARM "Alarm"
ITEM ID_COND_RESETALARM "Reset Alarm"
ITEM ID_LIST_THEME "Theme"
END
SEPARATOR
POPUP "Position List"
ITEM ID_MAIN_POSITIONLIST "Best 5\tF3"
ITEM ID_MAIN_POSITIONLIST_ALL "All\tF8"
END
POPUP "Orders"
ITEM ID_MAIN_ORDERS_BEST10 "Best 10\tF2"
POPUP "All"
ITEM ID_MAIN_ORDERS_ALL_SELL "Sell"
ITEM ID_MAIN_ORDERS_ALL_BUY "Buy"
END
END
POPUP "Graphs"
ITEM ID_MAIN_GRAPHS_1MIN "1 Min"
ITEM ID_MAIN_GRAPHS_2MIN "2 Min"
ITEM ID_MAIN_GRAPHS_5MIN "5 Min"
ITEM ID_MAIN_GRAPHS_10MIN "10 Min"
ITEM ID_MAIN_GRAPHS_1HOUR "1 Hour"
ITEM ID_MAIN_GRAPHS_DAILY "Daily"
END
ITEM ID_MAIN_TRADES "Trades"
SEPARATOR
ITEM ID_MAIN_VESKORDER "New Order"
ITEM ID_MAIN_CANCELVESKORDER "Cancel Order"
ITEM ID_MAIN_MODIFYVESKORDER "Modify Order"
SEPARATOR
ITEM ID_VESKORDERS_PRIVATE "Private"
END
POPUP "VeskAcc"
POPUP "List"
ITEM ID_DATABASE_CONDITION "Condition"
POPUP "Font"
ITEM ID_LIST_FONT_FIXEDHEADER "Fixed Header"
END
ITEM ID_COND_EXCELLINK "Excel Link"
ITEM ID_COND_ALARM "Alarm"
ITEM ID_COND_RESETALARM "Reset Alarm"
ITEM ID_LIST_THEME "Theme"
END
SEPARATOR
ITEM ID_VESKACC_FIND "Find"
END
POPUP "MainNoSymbol"
POPUP "List"
ITEM ID_DATABASE_CONDITION "Condition"
ITEM ID_COND_EXCELLINK "Excel Link"
END
SEPARATOR
POPUP "Duplicate"
ITEM ID_MAIN_DUPLICATE_COPYALL "Copy All"
ITEM ID_MAIN_DUPLICATE_EMPTY "Empty"
END
SEPARATOR
ITEM ID_DATABASE_OPEN "Display Builder...\tCtrl+B"
ITEM ID_MAIN_SETBG "Wallpaper"
END
POPUP "MainIndex"
POPUP "List"
ITEM ID_DATABASE_CONDITION "Condition"
ITEM ID_COND_EXCELLINK "Excel Link"
END
SEPARATOR
POPUP "Graphs"
ITEM ID_MAIN_GRAPHS_1MIN "1 Min"
ITEM ID_MAIN_GRAPHS_1HOUR "1 Hour"
ITEM ID_MAIN_GRAPHS_DAILY "Daily"
END
ITEM ID_MAIN_HISTORY "History\tF6"
ITEM ID_MAIN_ALLVIEW "Full Quote\tF7"
ITEM ID_MAIN_NEWS "News\tF5"
SEPARATOR
ITEM ID_DATABASE_OPEN "Display Builder...\tCtrl+B"
ITEM ID_MAIN_SETBG "Wallpaper"
END
POPUP "WsObj"
POPUP "List"
ITEM ID_COND_FIX "Fixed"
ITEM ID_DATABASE_CONDITION "Condition"
ITEM ID_COND_EXCELLINK "Excel Link"
ITEM ID_MAIN_LIST_MONO "Mono"
ITEM ID_MAIN_LIST_SHOWLINE "Show Line"
ITEM ID_MAIN_LIST_SHOWVERT "Show Vert"
ITEM ID_LIST_FONT_FIXEDHEADER "Fixed Header"
END
SEPARATOR
ITEM ID_WSOBJ_NEW "New\tIns"
ITEM ID_WSOBJ_EDIT "Edit\tF2"
ITEM ID_WSOBJ_DELETE "Delete\tDel"
END
POPUP "VeskManOrders"
POPUP "List"
ITEM ID_DATABASE_CONDITION "Condition"
POPUP "Font"
ITEM ID_LIST_FONT_FIXEDHEADER "Fixed Header"
END
ITEM ID_COND_EXCELLINK "Excel Link"
ITEM ID_COND_ALARM "Alarm"
ITEM ID_COND_RESETALARM "Reset Alarm"
ITEM ID_LIST_THEME "Theme"
END
SEPARATOR
POPUP "Filter"
ITEM ID_FILTER_NONE "None"
SEPARATOR
ITEM ID_FILTER_BYACCOUNT "By Account"
ITEM ID_FILTER_BYDATE "By Date"
POPUP "By Order State"
ITEM ID_BYORDERSTATE_SELECTED "Selected"
SEPARATOR
END
ITEM ID_FILTER_BYORDERTYPE "By Order Type"
ITEM ID_FILTER_BYSYMBOL "By Symbol"
END
SEPARATOR
ITEM ID_VESKMANORDERS_LOG "Log on Account"
END
POPUP "Duplicate"
ITEM ID_MAIN_DUPLICATE_COPYALL "Copy All"
ITEM ID_MAIN_DUPLICATE_SECTOR "Sector"
ITEM ID_MAIN_DUPLICATE_EMPTY "Empty"
SEPARATOR
POPUP "From List"
ITEM ID_FROMLIST_JUNK "Junk"
END
END
END

# The grid views' dialogs: export settings, find, display format, header and insert column.
# The combo and list items are filled by the dialogs.
DIALOG IDD_EXPORT 0 0 230 96 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Export Dialog"
CONTROL -1 Static SS_LEFT 7 9 40 8 "File"
CONTROL IDC_EXPORT_PATH Edit ES_AUTOHSCROLL|WS_BORDER|WS_DISABLED 50 7 173 12 ""
CONTROL -1 Static SS_LEFT 7 28 70 8 "Field Separator"
CONTROL IDC_EXPORT_FIELD_SEPARATOR ComboBox CBS_DROPDOWN|CBS_SORT|WS_VSCROLL|WS_TABSTOP 80 26 80 70 ""
CONTROL -1 Static SS_LEFT 7 46 70 8 "Record Separator"
CONTROL IDC_EXPORT_RECORD_SEPARATOR ComboBox CBS_DROPDOWN|CBS_SORT|WS_VSCROLL|WS_TABSTOP 80 44 80 70 ""
CONTROL IDC_EXPORT_FIELD_NAMES Button BS_AUTOCHECKBOX|WS_TABSTOP 7 62 100 10 "Field Names"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 118 76 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 173 76 50 14 "Cancel"
END

DIALOG IDD_DIALOG2 0 0 300 186 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Information"
CONTROL -1 Static SS_LEFT 7 9 50 8 "Database"
CONTROL IDC_DIALOG2_DATABASE Edit ES_AUTOHSCROLL|WS_BORDER|WS_DISABLED 60 7 233 12 ""
CONTROL -1 Static SS_LEFT 7 26 50 8 "Table"
CONTROL IDC_DIALOG2_TABLE Edit ES_AUTOHSCROLL|WS_BORDER|WS_DISABLED 60 24 233 12 ""
CONTROL -1 Static SS_LEFT 7 43 50 8 "Condition"
CONTROL IDC_DIALOG2_CONDITION Edit ES_MULTILINE|ES_READONLY|WS_BORDER|WS_VSCROLL 60 41 233 34 ""
CONTROL -1 Static SS_LEFT 7 82 50 8 "Order"
CONTROL IDC_DIALOG2_ORDER Edit ES_MULTILINE|WS_BORDER|WS_DISABLED 60 80 233 22 ""
CONTROL IDC_DIALOG2_SHOW_TITLE Button BS_AUTOCHECKBOX|WS_TABSTOP 7 110 50 10 "&Show"
CONTROL -1 Static SS_LEFT 60 110 30 8 "Title"
CONTROL IDC_DIALOG2_TITLE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 92 108 201 12 ""
CONTROL -1 Static SS_LEFT 7 130 60 8 "Total Records"
CONTROL IDC_DIALOG2_TOTAL Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 70 128 50 12 ""
CONTROL -1 Static SS_LEFT 140 130 30 8 "&Top"
CONTROL IDC_DIALOG2_TOP Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 172 128 50 12 ""
CONTROL IDC_DIALOG2_FURTHER Edit ES_AUTOHSCROLL|WS_BORDER 7 148 100 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 188 165 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 243 165 50 14 "Cancel"
END

DIALOG IDD_FIND 0 0 236 66 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Find"
CONTROL -1 Static SS_LEFT 7 9 40 8 "Find What"
CONTROL IDC_FIND_DLG_TEXT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 29 40 8 "Where"
CONTROL IDC_FIND_DLG_WHERE ComboBox CBS_DROPDOWNLIST|CBS_SORT|WS_VSCROLL|WS_TABSTOP 50 27 120 60 ""
CONTROL IDC_FIND_DLG_FIRST Button BS_DEFPUSHBUTTON|WS_TABSTOP 179 7 50 14 "Find First"
CONTROL IDC_FIND_DLG_NEXT Button BS_PUSHBUTTON|WS_TABSTOP 179 25 50 14 "Find Next"
CONTROL IDOK Button BS_PUSHBUTTON|WS_TABSTOP 179 43 50 14 "Close"
END

DIALOG IDD_FORMAT 0 0 200 130 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Format Dialog"
CONTROL IDC_FORMAT_DLG_LIST ListBox LBS_NOTIFY|LBS_SORT|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 7 130 116 ""
CONTROL IDC_FORMAT_DLG_DECIMALS_LABEL Static SS_LEFT 143 47 50 8 "Decimals"
CONTROL IDC_FORMAT_DLG_DECIMALS Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 143 57 40 12 ""
CONTROL IDC_FORMAT_DLG_WIDTH_LABEL Static SS_LEFT 143 75 50 8 "Width"
CONTROL IDC_FORMAT_DLG_WIDTH Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 143 85 40 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 143 7 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 143 25 50 14 "Cancel"
END

DIALOG IDD_CELL_ATTRIB 0 0 280 182 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Cell Attributes"
CONTROL -1 Button BS_GROUPBOX 7 7 80 48 "Data"
CONTROL IDC_CELL_ATTRIB_LABEL_MODE Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 19 66 12 "Label"
CONTROL IDC_CELL_ATTRIB_FIELD_MODE Button BS_AUTORADIOBUTTON 14 35 66 12 "Column"
CONTROL -1 Button BS_GROUPBOX 7 59 80 60 "Type"
CONTROL IDC_CELL_ATTRIB_TEXT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 71 66 12 "Text"
CONTROL IDC_CELL_ATTRIB_NUMBER Button BS_AUTORADIOBUTTON 14 86 66 12 "Number"
CONTROL IDC_CELL_ATTRIB_DATE Button BS_AUTORADIOBUTTON 14 101 66 12 "Date"
CONTROL -1 Button BS_GROUPBOX 7 123 80 52 "Alignment"
CONTROL IDC_CELL_ATTRIB_LEFT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 134 66 11 "Left"
CONTROL IDC_CELL_ATTRIB_CENTER Button BS_AUTORADIOBUTTON 14 147 66 11 "Center"
CONTROL IDC_CELL_ATTRIB_RIGHT Button BS_AUTORADIOBUTTON 14 160 66 11 "Right"
CONTROL IDC_CELL_ATTRIB_TICK Button BS_AUTOCHECKBOX|WS_GROUP|WS_TABSTOP 95 7 70 12 "Tick"
CONTROL IDC_CELL_ATTRIB_NO_TRANSLATE Button BS_AUTOCHECKBOX|WS_TABSTOP 95 21 70 12 "No Translate"
CONTROL IDC_PEN_COL5 Static SS_LEFT 95 39 40 8 "English"
CONTROL IDC_CELL_ATTRIB_ENGLISH Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 137 37 82 12 ""
CONTROL IDC_USER3 Static SS_LEFT 95 55 40 8 "Arabic"
CONTROL IDC_CELL_ATTRIB_ARABIC Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 137 53 82 12 ""
CONTROL -1 Static SS_LEFT 95 71 40 8 "Format"
CONTROL IDC_CELL_ATTRIB_FORMATS ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 137 69 82 80 ""
CONTROL IDC_CELL_ATTRIB_FIELDS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 95 87 124 88 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 224 7 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 224 25 50 14 "Cancel"
END




DIALOG IDD_HEADER 0 0 230 50 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Header Editor"
CONTROL -1 Static SS_LEFT 7 9 36 8 "Header"
CONTROL IDC_HEADER_HEADER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 46 7 120 12 ""
CONTROL IDC_HEADER_FORMULA_LABEL Static SS_LEFT 7 29 36 8 "Formula"
CONTROL IDC_HEADER_FORMULA Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 46 27 120 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 173 7 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 173 25 50 14 "Cancel"
END

# The chat window: Send, Push To Talk and End Chat appear once they can be used.
DIALOG IDD_CHAT 0 0 250 182 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Chat"
CONTROL -1 Static SS_LEFT 7 9 30 8 "User"
CONTROL IDC_CHAT_PEER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 120 12 ""
CONTROL IDOK Button BS_PUSHBUTTON|WS_TABSTOP 166 6 77 14 "Start Chat"
CONTROL IDC_CHAT_HISTORY Edit ES_MULTILINE|ES_READONLY|WS_BORDER|WS_VSCROLL 7 25 236 95 ""
CONTROL IDC_CHAT_MESSAGE Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 126 180 49 ""
CONTROL IDC_CHAT_SEND Button BS_PUSHBUTTON|WS_TABSTOP 193 126 50 14 "Send" HIDDEN
CONTROL IDC_CHAT_PUSH_TO_TALK Button BS_PUSHBUTTON|WS_TABSTOP 193 143 50 14 "Push To Talk" HIDDEN
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 193 161 50 14 "End Chat" HIDDEN
END

# One text message and its title, read or composed.
DIALOG IDD_TEXTMSG 0 0 320 200 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Text Message"
CONTROL -1 Static SS_LEFT 7 9 50 8 "Name/Title"
CONTROL IDC_TEXTMSG_TITLE_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 7 253 12 ""
CONTROL IDC_TEXTMSG_PLACEHOLDER Edit ES_MULTILINE|WS_BORDER|WS_DISABLED 7 25 306 150 ""
CONTROL IDOK Button BS_PUSHBUTTON|WS_TABSTOP 263 180 50 14 "OK"
END

# A user object's folder, type, name and extra text.
DIALOG IDD_UPLOAD 0 0 230 112 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Upload"
CONTROL -1 Static SS_LEFT 7 9 40 8 "Folder"
CONTROL IDC_UPLOAD_FOLDER_COMBO ComboBox CBS_DROPDOWN|CBS_SORT|WS_VSCROLL|WS_TABSTOP 50 7 173 80 ""
CONTROL -1 Static SS_LEFT 7 27 40 8 "Type"
CONTROL IDC_UPLOAD_TYPE_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_DISABLED 50 25 173 12 ""
CONTROL -1 Static SS_LEFT 7 45 40 8 "Name"
CONTROL IDC_UPLOAD_NAME_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 43 173 12 ""
CONTROL -1 Static SS_LEFT 7 63 40 8 "Extra"
CONTROL IDC_UPLOAD_EXTRA_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP|WS_DISABLED 50 61 173 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 119 90 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 173 90 50 14 "Cancel"
END

# A club upload's name and extra text.
DIALOG IDD_UPLOAD2 0 0 230 112 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Upload Parameters"
CONTROL -1 Static SS_LEFT 7 9 40 8 "Name"
CONTROL IDC_UPLOAD2_NAME_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 7 173 12 ""
CONTROL -1 Static SS_LEFT 7 27 40 8 "Extra"
CONTROL IDC_UPLOAD2_EXTRA_EDIT Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 50 25 173 58 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 119 90 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 173 90 50 14 "Cancel"
END

# One user id.
DIALOG IDD_USER_ID 0 0 200 56 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Add User"
CONTROL -1 Static SS_LEFT 7 9 40 8 "User ID"
CONTROL IDC_USER_ID_USER_ID_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 7 143 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 89 34 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 143 34 50 14 "Cancel"
END

# Hide, show or remove a shared user object.
DIALOG IDD_COMM_MAN 0 0 200 80 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Manage Object"
CONTROL -1 Static SS_LEFT 7 9 45 8 "Page Name"
CONTROL IDC_COMM_MAN_PAGE_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 55 7 138 12 ""
CONTROL IDC_COMM_MAN_REMOVE_CHECK Button BS_AUTOCHECKBOX|WS_TABSTOP 55 25 60 10 "Remove"
CONTROL IDC_COMM_MAN_SHOW_RADIO Button BS_AUTORADIOBUTTON|WS_TABSTOP 55 40 50 10 "Show"
CONTROL IDC_COMM_MAN_HIDE_RADIO Button BS_AUTORADIOBUTTON 110 40 50 10 "Hide"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 89 58 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 143 58 50 14 "Cancel"
END

DIALOG IDD_INSERT_COLUMN 0 0 200 152 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Insert Column Dialog"
CONTROL IDC_INSERT_COLUMN_LIST ListBox LBS_NOTIFY|LBS_SORT|LBS_EXTENDEDSEL|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 7 130 116 ""
CONTROL -1 Static SS_LEFT 7 133 36 8 "Formula"
CONTROL IDC_INSERT_COLUMN_FORMULA Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 46 131 147 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 143 7 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 143 25 50 14 "Cancel"
END

# The column and list visuals tool windows: swatches and drag handles are plain statics the
# windows paint and watch.
DIALOG IDD_COL_VISUALS 0 0 266 174 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Column Visuals - "
CONTROL -1 Button BS_GROUPBOX 7 4 62 64 "Type"
CONTROL IDC_COL_VISUALS_TEXT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 13 16 52 10 "Text"
CONTROL IDC_COL_VISUALS_INTEGER Button BS_AUTORADIOBUTTON 13 28 52 10 "Integer"
CONTROL IDC_COL_VISUALS_DOUBLE Button BS_AUTORADIOBUTTON 13 40 52 10 "Double"
CONTROL IDC_COL_VISUALS_DATE Button BS_AUTORADIOBUTTON 13 52 52 10 "Date"
CONTROL -1 Button BS_GROUPBOX 74 4 62 64 "Alignment"
CONTROL IDC_COL_VISUALS_DEFAULT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 80 16 52 10 "Default"
CONTROL IDC_COL_VISUALS_LEFT Button BS_AUTORADIOBUTTON 80 28 52 10 "Left"
CONTROL IDC_COL_VISUALS_CENTER Button BS_AUTORADIOBUTTON 80 40 52 10 "Center"
CONTROL IDC_COL_VISUALS_RIGHT Button BS_AUTORADIOBUTTON 80 52 52 10 "Right"
CONTROL IDC_COL_VISUALS_TICK Button BS_AUTOCHECKBOX|WS_TABSTOP 142 8 62 10 "Tick"
CONTROL IDC_COL_VISUALS_NO_TRANSLATE Button BS_AUTOCHECKBOX|WS_TABSTOP 142 21 62 10 "No Translate"
CONTROL IDC_COL_VISUALS_USE_MONO Button BS_AUTOCHECKBOX|WS_TABSTOP 142 34 62 10 "Use Mono"
CONTROL -1 Static SS_LEFT 142 50 42 8 "Back Colour"
CONTROL IDC_COL_VISUALS_BACK_SWATCH Static SS_NOTIFY 186 48 18 12 ""
CONTROL -1 Static SS_LEFT 142 64 42 8 "Pen Colour"
CONTROL IDC_COL_VISUALS_TEXT_SWATCH Static SS_NOTIFY 186 62 18 12 ""
CONTROL IDC_COL_VISUALS_FORMAT Button BS_PUSHBUTTON|WS_TABSTOP 209 7 50 14 "Format"
CONTROL IDC_COL_VISUALS_UPDATE Button BS_PUSHBUTTON|WS_TABSTOP 209 25 50 14 "Update"
CONTROL IDOK Button BS_PUSHBUTTON|WS_TABSTOP 209 43 50 14 "Exit"
CONTROL -1 Static SS_LEFT 7 78 36 8 "Header"
CONTROL IDC_COL_VISUALS_HEADER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 46 76 158 12 ""
CONTROL IDC_COL_VISUALS_FORMULA_LABEL Static SS_LEFT 7 94 36 8 "Formula"
CONTROL IDC_COL_VISUALS_FORMULA Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 46 92 213 26 ""
CONTROL -1 Button BS_GROUPBOX 7 124 252 42 "Drag Handles"
CONTROL IDC_COL_VISUALS_ALL Static SS_CENTER|SS_NOTIFY 14 138 44 20 "All"
CONTROL IDC_COL_VISUALS_COLORS Static SS_CENTER|SS_NOTIFY 63 138 44 20 "Colors"
CONTROL IDC_COL_VISUALS_FORM Static SS_CENTER|SS_NOTIFY 112 138 44 20 "Form"
CONTROL IDC_COL_VISUALS_WIDTH Static SS_CENTER|SS_NOTIFY 161 138 44 20 "Width"
CONTROL IDC_COL_VISUALS_ME Static SS_CENTER|SS_NOTIFY 210 138 44 20 "Me"
END

DIALOG IDD_LIST_VISUALS 0 0 266 162 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "List Visuals"
CONTROL -1 Button BS_GROUPBOX 7 4 100 60 "Mono Colors"
CONTROL -1 Static SS_LEFT 13 16 50 8 "Colour 1 "
CONTROL IDC_LIST_VISUALS_MONO_BACK Static SS_NOTIFY 80 14 18 12 ""
CONTROL -1 Static SS_LEFT 13 30 50 8 "Colour 2" HIDDEN
CONTROL IDC_LIST_VISUALS_MONO_BACK_2 Static SS_NOTIFY 80 28 18 12 "" HIDDEN
CONTROL -1 Static SS_LEFT 13 30 50 8 "Pen Colour"
CONTROL IDC_LIST_VISUALS_PEN Static SS_NOTIFY 80 28 18 12 ""
CONTROL -1 Static SS_LEFT 13 44 50 8 "Line Color"
CONTROL IDC_LIST_VISUALS_LINE Static SS_NOTIFY 80 42 18 12 ""
CONTROL -1 Button BS_GROUPBOX 112 4 92 60 "Column Colours"
CONTROL -1 Static SS_LEFT 118 16 50 8 "Colour 1 "
CONTROL IDC_LIST_VISUALS_COLUMN_EVEN Static SS_NOTIFY 178 14 18 12 ""
CONTROL -1 Static SS_LEFT 118 30 50 8 "Colour 2"
CONTROL IDC_LIST_VISUALS_COLUMN_ODD Static SS_NOTIFY 178 28 18 12 ""
CONTROL IDC_LIST_VISUALS_MONO Button BS_AUTOCHECKBOX|WS_TABSTOP 7 70 64 10 "Mono"
CONTROL IDC_LIST_VISUALS_SHOW_LINE Button BS_AUTOCHECKBOX|WS_TABSTOP 7 82 64 10 "Show Line"
CONTROL IDC_LIST_VISUALS_SHOW_VERT Button BS_AUTOCHECKBOX|WS_TABSTOP 7 94 64 10 "Show Vert"
CONTROL IDC_LIST_VISUALS_FIXED Button BS_AUTOCHECKBOX|WS_TABSTOP 80 70 64 10 "Fixed"
CONTROL IDC_LIST_VISUALS_HEADER_FIXED Button BS_AUTOCHECKBOX|WS_TABSTOP 80 82 64 10 "Header Fixed"
CONTROL IDC_LIST_VISUALS_BACKGROUND Button BS_AUTOCHECKBOX|WS_TABSTOP 80 94 64 10 "Background" HIDDEN
CONTROL IDOK Button BS_PUSHBUTTON|WS_TABSTOP 209 7 50 14 "Exit"
CONTROL IDC_LIST_VISUALS_FONT_NAME Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 7 110 120 12 ""
CONTROL IDC_LIST_VISUALS_FONT Button BS_PUSHBUTTON|WS_TABSTOP 132 109 40 14 "Font"
CONTROL IDC_LIST_VISUALS_SPIN msctls_updown32 WS_TABSTOP 176 109 28 14 ""
CONTROL -1 Button BS_GROUPBOX 7 126 252 32 "Drag Handles"
CONTROL IDC_LIST_VISUALS_DRAG_ME Static SS_CENTER|SS_NOTIFY 14 137 60 16 "Drag me"
CONTROL IDC_LIST_VISUALS_DRAG_VISUALS Static SS_CENTER|SS_NOTIFY 80 137 60 16 "Drag Visuals"
END

# A history view's menu bar: the data view's.
MENU IDR_HISTTYPE
POPUP "&File"
POPUP "&New"
ITEM ID_FILE_NEW_DATA "&Data Display\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&Chart...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&Position View\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&Tree\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&Selection List\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "D&ynamic Data Display"
ITEM ID_SELLIST_MARKETS "&Markets List\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics List"
END
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
SEPARATOR
ITEM ID_FILE_LOAD "&Load Workspace..."
ITEM ID_FILE_SAVE_ALL "Save &Workspace"
ITEM ID_FILE_SAVEGROUP "Save La&yout..."
SEPARATOR
ITEM ID_FILE_PRINT "&Print...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "Print Pre&view\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "Print to &File..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "Recent File"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&View"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
SEPARATOR
ITEM ID_VIEW_TICKER "&News Ticker"
ITEM ID_VIEW_SYMBOLTICKER "S&ymbol Ticker"
ITEM ID_MAIN_SYMBOLFIND "Symbol &Search\tCtrl+F"
POPUP "M&arket"
ITEM ID_MARKET_JUNK "Markets"
END
SEPARATOR
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "N&ext Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme..."
ITEM ID_DATABASE_COLORS "&Palette..."
SEPARATOR
ITEM ID_MESSAGES "&Messages"
END
POPUP "&Database"
ITEM ID_DATABASE_OPEN "&Display Builder...\tCtrl+B"
ITEM ID_DATABASE_CONDITION "&Condition..."
ITEM ID_DATABASE_SECTORS "&Sectors..."
SEPARATOR
ITEM ID_COND_EXCELLINK "&Excel Link..."
ITEM ID_COND_FIX "&Fixed Window"
END
POPUP "&Columns"
ITEM ID_COLUMNS_HEADER "&Header..."
ITEM ID_COLUMNS_FORMAT "F&ormat..."
ITEM ID_COLUMNS_VISUALS "&Visuals..."
SEPARATOR
POPUP "&Sort"
ITEM ID_COLUMNS_SORT_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORT_DESCENDING "&Descending"
END
POPUP "Sort &Within"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&Ascending"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "&Descending"
END
ITEM ID_COLUMNS_NOSORT "&No Sort"
ITEM ID_COLUMNS_FREEZE "&Freeze"
SEPARATOR
ITEM ID_COLUMNS_INSERT "&Insert Column..."
ITEM ID_COLUMN_ATTRIBS "Column &Definitions...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "De&lete Column"
ITEM ID_COLUMNS_FIND "Fin&d..."
SEPARATOR
POPUP "&Alignment"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "De&fault"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&Left"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&Center"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "&Right"
END
POPUP "&Type"
ITEM ID_COLUMNS_TYPE_TEXT "&Text"
ITEM ID_COLUMNS_TYPE_LONG "&Long"
ITEM ID_COLUMNS_TYPE_DOUBLE "&Double"
ITEM ID_COLUMNS_TYPE_DATE "D&ate"
ITEM ID_COLUMNS_TICK "T&ick"
END
ITEM ID_COLUMNS_NOTRANSLATE "No T&ranslation"
ITEM ID_COLUMNS_USE_MONO "&Mono Colors"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&Copy Attributes"
POPUP "&Paste Attributes"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "&All"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "&Colors"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "&Format"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "&Width"
END
END
POPUP "&List"
ITEM ID_LIST_VISUALS "&Visuals..."
ITEM ID_LIST_THEME "&Theme..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "&Mono"
ITEM ID_MAIN_LIST_SHOWLINE "Show &Lines"
ITEM ID_MAIN_LIST_SHOWVERT "Show &Vertical Lines"
POPUP "&Font"
ITEM ID_FONT_FONTBIGGER "&Bigger"
ITEM ID_FONT_FONTSMALLER "&Smaller"
ITEM ID_LIST_FONT_FIXEDHEADER "&Fixed Header"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&Copy Attributes"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&Paste Attributes"
SEPARATOR
ITEM ID_MAIN_SETBG "&Wallpaper"
END
POPUP "&Alarms"
ITEM ID_COND_ALARM "&Alarm"
ITEM ID_COND_RESETALARM "&Reset Alarm"
ITEM ID_COND_ALARMSOUND "Alarm &Sound..."
END
POPUP "&Tools"
ITEM ID_MAIN_EQUISMAN "&MetaStock Link..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_CHAT "&Chat"
ITEM ID_NEWS_READER "News &Reader"
ITEM ID_COMMUNITY "C&lubs"
ITEM ID_WEBSITE "&Web Site"
ITEM ID_WEBSITE2 "&News Web"
END
POPUP "T&rading"
ITEM ID_FILE_VESK "&Broker Connection...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&Disconnect Broker"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors..."
ITEM ID_DEFAULTS "&Defaults..."
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&Layout Tree\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "&Users..."
ITEM ID_USERS_CONFIG "User &Configuration..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "U&pload View"
END
POPUP "&Window"
ITEM ID_WINDOW_CASCADE "&Cascade"
ITEM ID_WINDOW_TILE_HORZ "&Tile"
ITEM ID_WINDOW_ARRANGE "&Arrange Icons"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents\tF1"
ITEM ID_CONTEXT_HELP "&Interactive Help\tShift+F1"
ITEM ID_NEW_SW "&Update Software"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

# A chart's menu bar: the frame's popups with the chart's Edit and Graph popups.
MENU IDR_TGRTYPE
POPUP "&File"
POPUP "&New"
ITEM ID_FILE_NEW_DATA "&Data Display\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&Chart...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&Position View\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&Tree\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&Selection List\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "D&ynamic Data Display"
ITEM ID_SELLIST_MARKETS "&Markets List\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "S&tatistics List"
END
ITEM ID_FILE_OPEN "&Open...\tCtrl+O"
ITEM ID_FILE_SAVE "&Save\tCtrl+S"
ITEM ID_FILE_SAVE_AS "Save &As..."
SEPARATOR
ITEM ID_FILE_LOAD "&Load Workspace..."
ITEM ID_FILE_SAVE_ALL "Save &Workspace"
ITEM ID_FILE_SAVEGROUP "Save La&yout..."
SEPARATOR
ITEM ID_FILE_PRINT "&Print...\tCtrl+P"
ITEM ID_FILE_PRINT_DIRECT "Print &Direct"
ITEM ID_FILE_PRINT_PREVIEW "Print Pre&view"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "Recent File"
SEPARATOR
ITEM ID_APP_EXIT "E&xit"
END
POPUP "&Graphs"
ITEM ID_MAIN_GRAPHS_1MIN "1 Min"
ITEM ID_MAIN_GRAPHS_2MIN "2 Min"
ITEM ID_MAIN_GRAPHS_5MIN "5 Min"
ITEM ID_MAIN_GRAPHS_10MIN "10 Min"
ITEM ID_MAIN_GRAPHS_1HOUR "1 Hour"
SEPARATOR
ITEM ID_MAIN_GRAPHS_DAILY "Daily"
SEPARATOR
ITEM ID_GRAPHS_TOMETASTOCK "To MetaStock"
SEPARATOR
ITEM ID_GRAPHS_UPLOAD "Upload"
ITEM ID_GRAPHS_USEASTEMPLA "Use as template"
END
POPUP "&Edit"
ITEM ID_EDIT_PASTE "&Paste"
END
POPUP "&View"
ITEM ID_VIEW_INFORMATION "&Information Bar"
ITEM ID_VIEW_TOPBAR "&Top Bar"
ITEM ID_VIEW_LEFTBAR "&Left Bar"
ITEM ID_SHOW_HIDDEN_BARS "Show &Hidden Bars"
SEPARATOR
ITEM ID_VIEW_TICKER "&News Ticker"
ITEM ID_VIEW_SYMBOLTICKER "S&ymbol Ticker"
ITEM ID_MAIN_SYMBOLFIND "Symbol &Search\tCtrl+F"
POPUP "M&arket"
ITEM ID_MARKET_JUNK "Markets"
END
SEPARATOR
ITEM ID_LANGUAGE "&Arabic"
ITEM ID_MAIN_CHANGE_THEME "N&ext Theme"
ITEM ID_MAIN_EDITTHEME "&Edit Theme..."
ITEM ID_DATABASE_COLORS "&Palette..."
SEPARATOR
ITEM ID_MESSAGES "&Messages"
END
POPUP "&Graph"
POPUP "&Data"
ITEM ID_PICK_FROMDATABASE "From &Database..."
ITEM ID_PICK_FROMFILE "From &File..."
ITEM ID_PICK_FROMEXCEL "From &Excel..."
ITEM ID_SELECT_STOCK "&Select Stock..."
END
POPUP "&Indicators"
ITEM ID_IND_SMA "Simple &Moving Average"
ITEM ID_IND_EMA "&Exponential Moving Average"
ITEM ID_IND_BOLLINGER "&Bollinger Bands"
ITEM ID_IND_ROC "&Rate of Change"
ITEM ID_IND_RSI "Relative &Strength Index (RSI)"
ITEM ID_IND_MFI "Money &Flow Index"
ITEM ID_IND_MACD "MA&CD"
ITEM ID_IND_STOCHASTIC "S&tochastic %K"
ITEM ID_IND_DIFF_MA "&Difference of Moving Averages"
ITEM ID_IND_DIFF_EMA "Difference of E&xponential Averages"
ITEM ID_IND_OBV "&On Balance Volume"
ITEM ID_IND_WILLIAMS_AD "&Williams Accumulation/Distribution"
ITEM ID_IND_AD "&Accumulation/Distribution"
SEPARATOR
ITEM ID_VIEW_XWND_ANALYSE "&Analyse..."
ITEM ID_VIEW_XWND_TESTFUNCTION "&Test Function..."
ITEM ID_TEST "T&est"
ITEM ID_VIEW_XWND_COMPAREALL "&Compare All"
ITEM ID_PORTFOLIO_VIEW "&Portfolio"
END
POPUP "Drawing &Tools"
ITEM ID_NORMAL_CURSOR "&Pointer"
ITEM ID_CROSS_HAIR "&Cross Hair"
SEPARATOR
ITEM ID_TREND_LINE "&Trend Line"
ITEM ID_VERTICAL_LINE "&Vertical Line"
ITEM ID_HORIZONTAL_LINE "&Horizontal Line"
ITEM ID_RECTANGLE "&Rectangle"
ITEM ID_TRIANGLE "Tri&angle"
ITEM ID_CIRCLE "C&ircle"
ITEM ID_FIB "&Fibonacci"
ITEM ID_TEXT "Te&xt"
END
POPUP "&Zoom"
ITEM ID_ZOOM "&Zoom"
ITEM ID_ZOOM_IN "Zoom &In"
ITEM ID_ZOOM_OUT "Zoom &Out"
ITEM ID_ZOOM_RESET "&Reset"
END
POPUP "T&emplates"
ITEM ID_FILE_LOADTEMPLATE "&Load Template..."
ITEM ID_FILE_SAVETEMPLATE "&Save Template..."
END
SEPARATOR
ITEM ID_TITLE "&Title"
ITEM ID_LEGEND "&Legend"
ITEM ID_OBJECTS_PANE "&Objects Pane"
ITEM ID_OBJECTS_VIEW "Objects &View"
ITEM ID_VIEW_WINDOWS_INFO "&Windows Info"
ITEM ID_SHOW "S&how"
ITEM ID_VIEW_XWND_SETREFDATE "Reference &Date..."
SEPARATOR
ITEM ID_VIEW_XWND_PASTE "&Paste Graph"
ITEM ID_RED "&Red"
ITEM ID_VIEW_XWND_COLOR "&Color..."
ITEM ID_VIEW_XWND_PROPERTIES "P&roperties..."
END
POPUP "&Tools"
ITEM ID_MAIN_EQUISMAN "&MetaStock Link..."
ITEM ID_REPORTS "&Reports...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_CHAT "&Chat"
ITEM ID_NEWS_READER "News &Reader"
ITEM ID_COMMUNITY "C&lubs"
ITEM ID_WEBSITE "&Web Site"
ITEM ID_WEBSITE2 "&News Web"
END
POPUP "T&rading"
ITEM ID_FILE_VESK "&Broker Connection...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&Disconnect Broker"
END
POPUP "&Administrator"
ITEM ID_ADMINISTRATOR_COLORS "&Colors..."
ITEM ID_DEFAULTS "&Defaults..."
ITEM ID_COLUMN_ATTRIBS "Col&umn Definitions...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&Layout Tree\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "&Users..."
ITEM ID_USERS_CONFIG "User &Configuration..."
END
POPUP "&Window"
ITEM ID_WINDOW_CASCADE "&Cascade"
ITEM ID_WINDOW_TILE_HORZ "&Tile"
ITEM ID_WINDOW_ARRANGE "&Arrange Icons"
END
POPUP "&Help"
ITEM ID_HELP_CONTENTS "&Contents\tF1"
ITEM ID_CONTEXT_HELP "&Interactive Help\tShift+F1"
ITEM ID_NEW_SW "&Update Software"
ITEM ID_APP_ABOUT "&About Olbem..."
END
END

# The designer: the tree's context menu (a folder's, an object's) and the objects' dialogs.
MENU IDR_ZOBJ
POPUP "Labels"
ITEM ID_LABELS_NEW "&New"
END
POPUP "Objects"
ITEM ID_OBJECTS_EDIT "&Edit"
ITEM ID_OBJECTS_REMOVE "&Remove"
END
POPUP "List"
ITEM ID_VIEW_SMALLICON "Small &Icons"
ITEM ID_VIEW_LARGEICON "Lar&ge Icons"
ITEM ID_VIEW_LIST "&List"
ITEM ID_VIEW_DETAILS "&Details"
SEPARATOR
ITEM ID_VIEW_LINEUP "Line &Up Icons"
END
END

DATA ICON IDI_DISPLAY "ZobjDisplay.xpm"
DATA ICON IDI_QUERY "ZobjQuery.xpm"
DATA ICON IDI_VIEW "ZobjView.xpm"
DATA ICON IDI_BANNER "ZobjBanner.xpm"
DATA ICON IDI_LAYOUT "ZobjLayout.xpm"
DATA ICON IDI_BUTTON "ZobjButton.xpm"
DATA ICON IDI_IMAGE "ZobjImage.xpm"

DIALOG IDD_IMAGE 0 0 220 76 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Image"
CONTROL -1 Static SS_LEFT 7 9 30 8 "Name"
CONTROL IDC_IMAGE_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 30 8 "File"
CONTROL IDC_IMAGE_FILE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 25 104 12 ""
CONTROL IDC_IMAGE_BROWSE Button BS_PUSHBUTTON|WS_TABSTOP 146 25 14 12 "..."
CONTROL IDC_IMAGE_PREVIEW Static SS_LEFT|WS_BORDER 40 43 26 23 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 166 7 48 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 166 25 48 14 "Cancel"
END

DIALOG IDD_BUTTON_DLG 0 0 220 64 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Button"
CONTROL -1 Static SS_LEFT 7 9 30 8 "Name"
CONTROL IDC_BUTTON_DLG_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 30 8 "Runs"
CONTROL IDC_BUTTON_DLG_PROMPT Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 40 25 120 12 ""
CONTROL -1 Static SS_LEFT 7 45 30 8 "Image"
CONTROL IDC_BUTTON_DLG_IMAGE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 43 120 12 ""
CONTROL IDC_TFBROWSER1 Static SS_LEFT 166 45 4 4 "" HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 166 7 48 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 166 25 48 14 "Cancel"
END

DIALOG IDD_BANNER 0 0 230 150 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Banner"
CONTROL -1 Static SS_LEFT 7 9 30 8 "Name"
CONTROL IDC_BANNER_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 120 12 ""
CONTROL -1 Button BS_GROUPBOX 7 24 60 64 "Place"
CONTROL IDC_BANNER_FIRST_ALIGNMENT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 12 35 50 10 "Top"
CONTROL IDC_BANNER_LEFT Button BS_AUTORADIOBUTTON 12 48 50 10 "Left"
CONTROL IDC_BANNER_BOTTOM Button BS_AUTORADIOBUTTON 12 61 50 10 "Bottom"
CONTROL IDC_BANNER_RIGHT Button BS_AUTORADIOBUTTON 12 74 50 10 "Right"
CONTROL -1 Static SS_LEFT 74 26 60 8 "Buttons"
CONTROL IDC_BANNER_LIST ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 74 36 90 106 ""
CONTROL IDC_BANNER_SPIN msctls_updown32 WS_TABSTOP 166 36 12 24 ""
CONTROL IDC_BANNER_REMOVE Button BS_PUSHBUTTON|WS_TABSTOP 166 64 12 12 "X"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 176 7 48 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 176 25 48 14 "Cancel"
END

DIALOG IDD_VIEW_DLG 0 0 230 82 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "View"
CONTROL -1 Static SS_LEFT 7 9 32 8 "Name"
CONTROL IDC_VIEW_DLG_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 42 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 32 8 "File"
CONTROL IDC_VIEW_DLG_FILE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 42 25 104 12 ""
CONTROL IDC_VIEW_DLG_BROWSE Button BS_PUSHBUTTON|WS_TABSTOP 148 25 14 12 "..."
CONTROL -1 Static SS_LEFT 7 45 32 8 "Display"
CONTROL IDC_VIEW_DLG_DISPLAY Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 42 43 120 12 ""
CONTROL -1 Static SS_LEFT 7 63 32 8 "Query"
CONTROL IDC_VIEW_DLG_QUERY Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 42 61 120 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 176 7 48 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 176 25 48 14 "Cancel"
END

# Reports: the manager, the print parameters, and the selection window's naming dialog.
DIALOG IDD_REP_PARAMS 0 0 250 150 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Report Parameters"
CONTROL -1 Static SS_LEFT 7 7 80 8 "Sort by"
CONTROL IDC_REP_PARAMS_SORT ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 7 17 110 80 ""
CONTROL IDC_REP_PARAMS_ASCENDING Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 7 36 60 10 "Ascending"
CONTROL IDC_REP_PARAMS_DESCENDING Button BS_AUTORADIOBUTTON 7 49 60 10 "Descending"
CONTROL -1 Static SS_LEFT 125 7 80 8 "Sectors"
CONTROL IDC_REP_PARAMS_SECTORS ListBox LBS_EXTENDEDSEL|LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 125 17 118 104 ""
CONTROL IDC_REP_PARAMS_TITLE_FONT Static SS_LEFT 7 70 40 8 "Title Font" HIDDEN
CONTROL IDC_ALIGN Edit ES_AUTOHSCROLL|WS_BORDER 50 68 40 12 "" HIDDEN
CONTROL -1 Static SS_LEFT 7 86 40 8 "X Margin" HIDDEN
CONTROL IDC_SPIN1 Edit ES_NUMBER|WS_BORDER 50 84 40 12 "" HIDDEN
CONTROL -1 Static SS_LEFT 7 102 40 8 "Y Margin" HIDDEN
CONTROL IDC_PROMPT Edit ES_NUMBER|WS_BORDER 50 100 40 12 "" HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 138 129 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 193 129 50 14 "Cancel"
END

DIALOG IDD_REP_MAN 0 0 300 170 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Report Manager"
CONTROL -1 Static SS_LEFT 7 7 90 8 "Reports"
CONTROL IDC_REP_MAN_LIST ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 17 100 146 ""
CONTROL -1 Static SS_LEFT 114 9 44 8 "Name"
CONTROL IDC_REP_MAN_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 160 7 133 12 ""
CONTROL -1 Static SS_LEFT 114 27 44 8 "View"
CONTROL IDC_REP_MAN_VIEW Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 160 25 117 12 ""
CONTROL IDC_REP_MAN_BROWSE Button BS_PUSHBUTTON|WS_TABSTOP 279 25 14 12 "..."
CONTROL -1 Static SS_LEFT 114 43 60 8 "Description"
CONTROL IDC_REP_MAN_DESCRIPTION Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 114 53 179 50 ""
CONTROL IDC_REP_MAN_IN_LIST Button BS_AUTOCHECKBOX|WS_TABSTOP 114 108 80 10 "In List"
CONTROL IDC_REP_MAN_NEW Button BS_PUSHBUTTON|WS_TABSTOP 114 125 42 14 "New"
CONTROL IDC_REP_MAN_UPDATE Button BS_PUSHBUTTON|WS_TABSTOP 160 125 42 14 "Update"
CONTROL IDC_REP_MAN_DELETE Button BS_PUSHBUTTON|WS_TABSTOP 206 125 42 14 "Delete"
CONTROL IDC_REP_MAN_PREVIEW Button BS_PUSHBUTTON|WS_TABSTOP 252 125 42 14 "Preview"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 190 149 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 244 149 50 14 "Cancel"
END

DIALOG IDD_QUERYNAME 0 0 230 96 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Query Name Dialog"
CONTROL IDC_QUERYNAME_NAME_LABEL Static SS_LEFT 7 9 44 8 "Name"
CONTROL IDC_QUERYNAME_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 54 7 116 12 ""
CONTROL IDC_QUERYNAME_QUERY_LABEL Static SS_LEFT 7 27 44 8 "Query"
CONTROL IDC_QUERYNAME_QUERY Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 54 25 116 64 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 176 7 48 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 176 25 48 14 "Cancel"
END

# The column library's editor: tables with their fields, and the chosen field's definition.
DIALOG IDD_COLUMN_ATTRIB 0 0 330 200 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Column Definition Dialog"
CONTROL IDC_COLUMN_ATTRIB_TREE SysTreeView32 WS_BORDER|WS_TABSTOP 7 7 120 186 ""
CONTROL -1 Static SS_LEFT 134 9 40 8 "English"
CONTROL IDC_COLUMN_ATTRIB_ENGLISH Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 176 7 90 12 ""
CONTROL -1 Static SS_LEFT 134 25 40 8 "Arabic"
CONTROL IDC_COLUMN_ATTRIB_ARABIC Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 176 23 90 12 ""
CONTROL -1 Button BS_GROUPBOX 134 40 62 52 "Type"
CONTROL IDC_COLUMN_ATTRIB_TEXT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 140 51 50 10 "Text"
CONTROL IDC_COLUMN_ATTRIB_NUMBER Button BS_AUTORADIOBUTTON 140 64 50 10 "Number"
CONTROL IDC_COLUMN_ATTRIB_DATE Button BS_AUTORADIOBUTTON 140 77 50 10 "Date"
CONTROL -1 Button BS_GROUPBOX 204 40 62 52 "Alignment"
CONTROL IDC_COLUMN_ATTRIB_LEFT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 210 51 50 10 "Left"
CONTROL IDC_COLUMN_ATTRIB_CENTER Button BS_AUTORADIOBUTTON 210 64 50 10 "Center"
CONTROL IDC_COLUMN_ATTRIB_RIGHT Button BS_AUTORADIOBUTTON 210 77 50 10 "Right"
CONTROL -1 Static SS_LEFT 134 100 40 8 "Format"
CONTROL IDC_COLUMN_ATTRIB_FORMATS ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 176 98 90 80 ""
CONTROL -1 Static SS_LEFT 134 116 40 8 "Width"
CONTROL IDC_COLUMN_ATTRIB_WIDTH Edit ES_NUMBER|WS_BORDER|WS_TABSTOP 176 114 40 12 ""
CONTROL IDC_COLUMN_ATTRIB_TICK Button BS_AUTOCHECKBOX|WS_TABSTOP 134 132 60 10 "Tick"
CONTROL IDC_COLUMN_ATTRIB_NO_TRANSLATE Button BS_AUTOCHECKBOX|WS_TABSTOP 204 132 62 10 "No Translate"
CONTROL -1 Static SS_LEFT 134 150 40 8 "Text"
CONTROL IDC_COLUMN_ATTRIB_TEXT_SWATCH Static SS_LEFT|WS_BORDER 176 148 17 17 ""
CONTROL -1 Static SS_LEFT 204 150 30 8 "Back"
CONTROL IDC_COLUMN_ATTRIB_BACK_SWATCH Static SS_LEFT|WS_BORDER 236 148 17 17 ""
CONTROL IDC_COLUMN_ATTRIB_SAVE_AS Button BS_PUSHBUTTON|WS_TABSTOP 134 176 50 14 "Save As"
CONTROL IDC_COLUMN_ATTRIB_LOAD Button BS_PUSHBUTTON|WS_TABSTOP 188 176 50 14 "Load"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 273 176 50 14 "Close"
END

# The symbol search, a form in its frame.
DIALOG IDD_SYMBOL_FIND 0 0 420 236 STYLE WS_CHILD FONT 8 "MS Shell Dlg"
CONTROL IDC_SYMBOL_FIND_MARKET Button BS_AUTOCHECKBOX|WS_TABSTOP 7 5 90 10 "Market"
CONTROL IDC_SYMBOL_FIND_MARKETS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 16 90 56 ""
CONTROL IDC_SYMBOL_FIND_SECTOR Button BS_AUTOCHECKBOX|WS_TABSTOP 102 5 100 10 "Sector"
CONTROL IDC_SYMBOL_FIND_SECTORS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 102 16 100 56 ""
CONTROL IDC_SYMBOL_FIND_CURRENCY Button BS_AUTOCHECKBOX|WS_TABSTOP 207 5 80 10 "Currency"
CONTROL IDC_SYMBOL_FIND_CURRENCIES ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 207 16 80 56 ""
CONTROL IDC_SYMBOL_FIND_IDENTIFIER Button BS_AUTOCHECKBOX|WS_TABSTOP 294 5 60 10 "Identifier"
CONTROL IDC_SYMBOL_FIND_ISIN Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 294 17 60 10 "Isin"
CONTROL IDC_SYMBOL_FIND_REUTERS Button BS_AUTORADIOBUTTON 294 29 60 10 "Reuters"
CONTROL IDC_SYMBOL_FIND_SYMBOL_CODE Button BS_AUTORADIOBUTTON 294 41 60 10 "Symbol Code"
CONTROL IDC_SYMBOL_FIND_NOT Button BS_AUTOCHECKBOX|WS_TABSTOP 358 17 50 10 "Not"
CONTROL -1 Static SS_LEFT 294 56 24 8 "Like"
CONTROL IDC_SYMBOL_FIND_LIKE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 320 54 92 12 ""
CONTROL IDC_SYMBOL_FIND_TRADED_TODAY Button BS_AUTOCHECKBOX|WS_TABSTOP 7 78 90 10 "Traded Today"
CONTROL IDC_SYMBOL_FIND_REFRESH Button BS_PUSHBUTTON|WS_TABSTOP 102 76 50 14 "Refresh"
CONTROL -1 Static SS_LEFT 320 79 30 8 "Total:"
CONTROL IDC_SYMBOL_FIND_TOTAL Edit ES_READONLY|WS_BORDER 352 77 60 12 ""
CONTROL IDC_SYMBOL_FIND_RESULTS SysListView32 LVS_REPORT|WS_BORDER|WS_TABSTOP 7 94 406 136 ""
END
