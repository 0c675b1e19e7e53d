# The Arabic resources, under the same ids as the English set. Dialogs are marked RTL so
# that their controls are mirrored.
LANGUAGE arabic RTL

STRINGTABLE
IDR_MAINFRAME "أولبم"
IDS_VESK_BUY "شراء"
IDS_VESK_SELL "بيع"
IDS_STR_ISIN "رقم التعريف الدولي"
IDS_STR_SYMBOL_CODE "رمز السهم"
IDS_STR_NAME_ENG "الاسم بالإنجليزية"
IDS_STR_NAME_ARAB "الاسم بالعربية"
33180 "إغلاق"
33181 "تكبير"
33182 "تصغير"
33183 "الشريط"
33184 "استعادة"
ID_FRAME_THEME "تحرير سمة الإطار\nالسمة"
ID_MAINVIEW_VISUALS "تغيير مظهر العرض\nالمظهر"
ID_MAINVIEW_COPY "نسخ العرض\nنسخ"
ID_BUTTON33178 "خلفية العرض\nالخلفية"
ID_MAINVIEW_INFO "إدارة العرض\nإدارة"
ID_MAINVIEW_HIDE "إخفاء الشريط\nإخفاء"
# The document templates' strings: the same in both languages, since docNames and
# extensions are looked up by their text.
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

MENU IDR_MAINFRAME
POPUP "&ملف"
ITEM ID_FILE_NEW "&جديد\tCtrl+N"
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
SEPARATOR
ITEM ID_FILE_PRINT "&طباعة...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "&معاينة الطباعة"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&عرض"
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "&السمة التالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة"
END
POPUP "&المدير"
ITEM ID_ADMINISTRATOR_COLORS "&الألوان"
END
POPUP "&مساعدة"
ITEM ID_HELP_CONTENTS "&المحتويات"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

MENU IDR_TTOOLBAR
POPUP "الأشرطة"
ITEM ID_VIEW_TOPBAR "الشريط العلوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأيسر"
ITEM ID_VIEW_RIBBON "الشريط الرئيسي"
ITEM ID_VIEW_MENU "القائمة"
SEPARATOR
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة المخفية"
END
END

DATA ICON IDR_TGRTYPE "ChartDoc.xpm"
DATA ICON IDR_HISTTYPE "HistoryDoc.xpm"
DATA ICON IDR_ORDERSPOSTYPE "OrdersDoc.xpm"

DIALOG IDD_THEME_EDIT 0 0 260 190 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Sans Serif" CAPTION "محرر السمات" RTL
CONTROL 1142 SysListView32 LVS_REPORT|LVS_SINGLESEL|LVS_SORTASCENDING|WS_BORDER|WS_TABSTOP 7 7 150 176 ""
CONTROL -1 Static SS_LEFT 165 10 88 8 "القيمة:"
CONTROL 1014 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 165 20 88 12 ""
CONTROL 1031 Button BS_PUSHBUTTON|WS_TABSTOP 165 36 42 14 "تحديث"
CONTROL 1363 Button BS_PUSHBUTTON|WS_TABSTOP 211 36 42 14 "استعادة" HIDDEN
CONTROL -1 Static SS_LEFT 165 56 88 8 "المصدر:"
CONTROL 1320 Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 165 66 88 12 ""
CONTROL 1365 Static SS_OWNERDRAW 165 86 40 24 "" HIDDEN
CONTROL 1366 Static SS_OWNERDRAW 213 86 40 24 "" HIDDEN
CONTROL 1367 Button BS_PUSHBUTTON|BS_BITMAP|WS_TABSTOP 165 114 40 14 "" HIDDEN
CONTROL 1368 Button BS_PUSHBUTTON|BS_BITMAP|WS_TABSTOP 213 114 40 14 "" HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 165 169 44 14 "حفظ وإغلاق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 213 169 40 14 "إغلاق"
END

DIALOG IDD_TMESSAGE 0 0 212 56 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "أولبم" RTL
CONTROL 1001 Static SS_LEFT 8 8 24 24 ""
CONTROL 1163 Static SS_LEFT 36 8 140 24 "رسالة"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 52 32 48 16 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 112 32 48 16 "إلغاء"
END

DIALOG IDD_ABOUTBOX 0 0 220 62 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "حول زورفان" RTL
CONTROL 1285 Static SS_LEFT 10 10 140 10 "زورفان لمتابعة السوق"
CONTROL 1284 Static SS_LEFT 10 24 140 10 "زورفان إنترنت الإصدار %.2f"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 162 40 50 14 "موافق"
END

MENU IDR_OLBEMTYPE
POPUP "&ملف"
ITEM ID_FILE_NEW "&جديد\tCtrl+N"
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
END
END
