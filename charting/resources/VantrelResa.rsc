# The charting library's Arabic resources, under the same ids as its English set; loaded
# beside it and used while the program runs in Arabic. Dialogs are mirrored; time on the
# charts still runs left to right.
# Every resource, command and control goes by its name in charting/resources/Symbols.txt;
# statics no code reads are -1.
LANGUAGE arabic RTL

STRINGTABLE
IDS_IND_SMA "المتوسط المتحرك البسيط"
IDS_IND_EMA "المتوسط المتحرك الأسي"
IDS_IND_BOLLINGER "نطاقات بولينجر"
IDS_IND_ROC "معدل التغير"
IDS_IND_RSI "مؤشر القوة النسبية"
IDS_IND_MFI "مؤشر تدفق الأموال"
IDS_IND_MACD "تقارب وتباعد المتوسطات المتحركة"
IDS_IND_STOCHASTIC "مؤشر الستوكاستك %K"
IDS_IND_DIFF_MA "فرق المتوسطين المتحركين"
IDS_IND_DIFF_EMA "فرق المتوسطين الأسيين"
IDS_PARAM_PERIOD "الفترة"
IDS_PARAM_FACTOR "المعامل"
IDS_PARAM_STDDEV "الانحراف المعياري"
IDS_PARAM_SMOOTH "التنعيم"
IDS_PARAM_PERIOD_1 "الفترة 1"
IDS_PARAM_PERIOD_2 "الفترة 2"
IDS_FUNC_PARAMS_TITLE "معاملات %s"
ID_NORMAL_CURSOR "تحديد الرسوم وتحريكها\nالمؤشر"
ID_CROSS_HAIR "تتبع المؤشر عبر اللوحات\nالتقاطع"
ID_TREND_LINE "رسم خط اتجاه\nخط الاتجاه"
ID_VERTICAL_LINE "رسم خط رأسي\nخط رأسي"
ID_HORIZONTAL_LINE "رسم خط أفقي\nخط أفقي"
ID_FIB "رسم مستويات فيبوناتشي\nفيبوناتشي"
ID_TEXT "كتابة نص على الرسم\nنص"
ID_ZOOM "تكبير مستطيل\nتكبير منطقة"
IDS_CLOSE_TITLE "الإغلاق"
IDS_VOLUME_TITLE "الحجم"
IDS_DERIVED_TITLE "%1 على %2"
IDS_NO_CHART_COLUMNS "لا يحوي النص عمودي التاريخ والإغلاق اللازمين للرسم."
ID_ZOOM_IN "تكبير\nتكبير"
ID_ZOOM_OUT "تصغير\nتصغير"
ID_ZOOM_RESET "إعادة ضبط التكبير\nإعادة ضبط التكبير"
ID_SELECT_STOCK "اختيار سهم\nاختيار سهم"
ID_CHART "الرسم\nالرسم"
END

DIALOG IDD_CHART_PARAMS 0 0 330 230 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "بيانات الرسم"
CONTROL -1 Static SS_LEFT 7 9 50 8 "قاعدة البيانات"
CONTROL IDC_CHART_PARAMS_DATABASE ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 50 8 "القطاعات"
CONTROL IDC_CHART_PARAMS_SECTORS ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 25 120 12 ""
CONTROL -1 Static SS_LEFT 7 45 50 8 "رمز السهم"
CONTROL IDC_CHART_PARAMS_STOCK_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 43 70 12 ""
CONTROL -1 Static SS_LEFT 7 63 50 8 "تاريخ البداية"
CONTROL IDC_CHART_PARAMS_START_DATE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 61 70 12 ""
CONTROL IDC_CHART_PARAMS_LIST_BUTTON Button BS_PUSHBUTTON|WS_TABSTOP 133 61 16 12 "..."
CONTROL -1 Static SS_LEFT 155 63 12 8 "إلى"
CONTROL IDC_CHART_PARAMS_END_DATE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 170 61 60 12 ""
CONTROL IDC_CHART_PARAMS_BAR Button BS_AUTOCHECKBOX|WS_TABSTOP 7 80 60 10 "رسم بالأعمدة"
CONTROL IDC_CHART_PARAMS_INTRADAY Button BS_AUTOCHECKBOX|WS_TABSTOP 70 80 55 10 "خلال اليوم"
CONTROL IDC_CHART_PARAMS_PORTFOLIO Button BS_AUTOCHECKBOX|WS_TABSTOP 130 80 55 10 "المحفظة"
CONTROL IDC_CHART_PARAMS_USE_DATE Button BS_AUTOCHECKBOX|WS_TABSTOP 190 80 50 10 "استخدام التاريخ"
CONTROL -1 Button BS_GROUPBOX 7 94 233 42 "التكرار"
CONTROL IDC_CHART_PARAMS_SECOND Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 12 106 50 10 "ثانية"
CONTROL IDC_CHART_PARAMS_MINUTE Button BS_AUTORADIOBUTTON 67 106 50 10 "دقيقة"
CONTROL IDC_CHART_PARAMS_HOUR Button BS_AUTORADIOBUTTON 122 106 50 10 "ساعة"
CONTROL IDC_CHART_PARAMS_DAY Button BS_AUTORADIOBUTTON 177 106 50 10 "يوم"
CONTROL IDC_CHART_PARAMS_WEEK Button BS_AUTORADIOBUTTON|WS_DISABLED 12 120 50 10 "أسبوع"
CONTROL IDC_CHART_PARAMS_MONTH Button BS_AUTORADIOBUTTON 67 120 50 10 "شهر"
CONTROL IDC_CHART_PARAMS_QUARTER Button BS_AUTORADIOBUTTON|WS_DISABLED 122 120 50 10 "ربع سنة"
CONTROL IDC_CHART_PARAMS_YEAR Button BS_AUTORADIOBUTTON|WS_DISABLED 177 120 50 10 "سنة"
CONTROL -1 Static SS_LEFT|WS_GROUP 7 144 50 8 "الوحدات"
CONTROL IDC_CHART_PARAMS_UNITS Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 60 142 30 12 ""
CONTROL -1 Static SS_LEFT 100 144 28 8 "تنبيه"
CONTROL IDC_CHART_PARAMS_ALARM Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 130 142 110 12 ""
CONTROL IDC_CHART_PARAMS_COMPANIES SysListView32 LVS_REPORT|WS_BORDER|WS_TABSTOP 7 160 233 63 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 270 7 53 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 270 25 53 14 "إلغاء"
CONTROL IDC_CHART_PARAMS_ATTRIBUTES Button BS_PUSHBUTTON|WS_TABSTOP 270 43 53 14 "الخصائص"
END

DIALOG IDD_ANGLE 0 0 150 52 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "الزاوية"
CONTROL -1 Static SS_LEFT 7 10 40 8 "الزاوية:"
CONTROL IDC_ANGLE_VALUE Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 8 40 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 97 7 46 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 97 25 46 14 "إلغاء"
END

DIALOG IDD_FUNC_PARAMS 0 0 180 60 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "معاملات الدالة"
CONTROL IDC_FUNC_PARAMS_LABEL_1 Static SS_LEFT 7 10 60 8 "الفترة"
CONTROL IDC_FUNC_PARAMS_VALUE_1 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 70 8 50 12 ""
CONTROL IDC_FUNC_PARAMS_LABEL_2 Static SS_LEFT 7 28 60 8 "النسبة"
CONTROL IDC_FUNC_PARAMS_VALUE_2 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 70 26 50 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 127 7 46 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 127 25 46 14 "إلغاء"
END

DIALOG IDD_MIN_MAX 0 0 190 64 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "الحدود"
CONTROL -1 Static SS_LEFT 7 10 40 8 "الأدنى"
CONTROL IDC_MIN_MAX_MIN Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 8 50 12 ""
CONTROL IDC_MIN_MAX_MIN_FIXED Button BS_AUTOCHECKBOX|WS_TABSTOP 105 9 30 10 "ثابت"
CONTROL -1 Static SS_LEFT 7 28 40 8 "الأقصى"
CONTROL IDC_MIN_MAX_MAX Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 26 50 12 ""
CONTROL IDC_MIN_MAX_MAX_FIXED Button BS_AUTOCHECKBOX|WS_TABSTOP 105 27 30 10 "ثابت"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 137 7 46 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 137 25 46 14 "إلغاء"
END

DIALOG IDD_BOTTOM_LINE 0 0 300 10 STYLE WS_CHILD FONT 8 "MS Shell Dlg"
CONTROL IDC_BOTTOM_LINE_SCROLL ScrollBar WS_VISIBLE 60 0 240 10 ""
END

TOOLBAR IDR_BOTTOM_BAR 9 9
BUTTON ID_CHART
BUTTON ID_ZOOM_IN
BUTTON ID_ZOOM_OUT
BUTTON ID_ZOOM_RESET
SEPARATOR
BUTTON ID_SELECT_STOCK
SEPARATOR
BUTTON ID_NORMAL_CURSOR
BUTTON ID_CROSS_HAIR
BUTTON ID_TREND_LINE
BUTTON ID_VERTICAL_LINE
BUTTON ID_HORIZONTAL_LINE
BUTTON ID_FIB
BUTTON ID_TEXT
BUTTON ID_ZOOM
END

# Cursors: the hot spot, then the 16 rows of a 16 x 16 mask ('#' black, '.' white, ' ' clear).
DATA CURSOR IDC_CURSOR_CROSS "7 7|       #        |       #        |       #        |       #        |       #        |                |#####     ##### |                |       #        |       #        |       #        |       #        |       #        |                |                |                "
DATA CURSOR IDC_CURSOR_GRAPH "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#        |##  #..#        |#    #..#       |     #..#       |      ##        "
# Drag cursor of grab handles, and the further tool cursors (an arrow with the tool's
# number as dots beside it, so each one differs).
DATA CURSOR IDC_CURSOR_DRAG "7 7|                |                |       #        |      ###       |     # # #      |    #  #   #    |   #   #    #   |  ############  |   #   #    #   |    #  #   #    |       #        |     # # #      |      ###       |       #        |                |                "
DATA CURSOR IDC_CURSOR_NUMBERED_1 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#     ## |##  #..#        |#    #..#       |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_2 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#       |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_3 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#       |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_4 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#       |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_5 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#       |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_6 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#        |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_7 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#        |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_8 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#        |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_9 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#        |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_10 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#  ##    |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_11 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#     ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_12 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#     ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_13 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_14 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_15 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_16 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_17 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#        |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_18 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#        |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_19 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#        |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_20 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#        |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_21 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#  ##    |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_22 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#  ##    |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_23 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#  ##    |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_24 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#  ##    |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_25 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#     ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_26 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#     ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_27 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#     ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_28 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#     ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_29 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_30 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_31 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_32 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_33 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#        |##  #..#        |#    #..# ## ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_34 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#        |##  #..#        |#    #..# ## ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_35 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#        |##  #..#        |#    #..# ## ## |     #..#       |      ##        "
DATA CURSOR IDC_CURSOR_NUMBERED_36 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#        |##  #..#        |#    #..# ## ## |     #..#       |      ##        "
DATA BITMAP IDB_SIGNAL_MARK "SignalMark.xpm"

MENU IDR_CHART_CONTEXT
POPUP "الرسم"
POPUP "النوع"
ITEM ID_GRAPH_HISTOGRAM "مدرج تكراري"
ITEM ID_GRAPH_CURVE "منحنى"
ITEM ID_GRAPH_POINT "نقاط"
ITEM ID_GRAPH_BAR "أعمدة"
ITEM ID_GRAPH_CANDLE "شموع"
END
POPUP "المؤشرات"
ITEM ID_GRAPH_SMA "المتوسط المتحرك البسيط"
ITEM ID_GRAPH_EMA "المتوسط المتحرك الأسي"
ITEM ID_GRAPH_BOLLINGER "نطاقات بولينجر"
ITEM ID_GRAPH_ROC "معدل التغير"
ITEM ID_GRAPH_RSI "مؤشر القوة النسبية (RSI)"
ITEM ID_GRAPH_MFI "مؤشر تدفق الأموال"
ITEM ID_GRAPH_MACD "تقارب وتباعد المتوسطات (MACD)"
ITEM ID_GRAPH_STOCHASTIC "مؤشر الستوكاستك %K"
ITEM ID_GRAPH_DIFF_MA "فرق المتوسطين المتحركين"
ITEM ID_GRAPH_DIFF_EMA "فرق المتوسطين الأسيين"
ITEM ID_GRAPH_OBV "حجم التوازن"
ITEM ID_GRAPH_WILLIAMS_AD "التجميع والتوزيع لويليامز"
ITEM ID_GRAPH_AD "التجميع والتوزيع"
END
ITEM ID_GRAPH_COLOR "اللون..."
ITEM ID_GRAPH_COPY "نسخ"
ITEM ID_SHOW "عرض"
ITEM ID_GRAPH_COMPARE "مقارنة"
SEPARATOR
ITEM ID_MARK_HIGHEST "القمم النسبية"
POPUP "أعلى/أدنى نسبي"
ITEM ID_MARK_RELATIVE_HIGH "الأعلى"
ITEM ID_MARK_RELATIVE_LOW "الأدنى"
END
POPUP "القفزات أعلى/أدنى"
ITEM ID_MARK_SPIKE_HIGH "الأعلى"
ITEM ID_MARK_SPIKE_LOW "الأدنى"
END
POPUP "الفجوات أعلى/أدنى"
ITEM ID_MARK_GAP_HIGH "الأعلى"
ITEM ID_MARK_GAP_LOW "الأدنى"
END
SEPARATOR
ITEM ID_GRAPH_REMOVE "إزالة"
ITEM ID_GRAPH_PROPERTIES "الخصائص..."
ITEM ID_VIEW_XWND_PROPERTIES "خصائص اللوحة..."
ITEM ID_VIEW_XWND_COLOR "لون اللوحة..."
END
POPUP "المحور"
ITEM ID_AXIS_LIMITS "الحدود..."
ITEM ID_AXIS_LOG "مقياس لوغاريتمي"
ITEM ID_AXIS_PERCENT "مقياس %"
SEPARATOR
ITEM ID_AXIS_PROPERTIES "الخصائص..."
END
POPUP "العرض"
POPUP "النوافذ"
ITEM ID_VIEW_WINDOWS_INFO "المعلومات"
END
ITEM ID_VIEW_PROPERTIES "الخصائص..."
POPUP "اللوحة"
ITEM ID_VIEW_XWND_COLOR "اللون..."
ITEM ID_VIEW_XWND_PROPERTIES "الخصائص..."
END
END
POPUP "الشكل"
ITEM ID_SHAPE_COLOR "اللون..."
ITEM ID_SHAPE_SELECT "تحديد"
ITEM ID_SHAPE_REMOVE "إزالة"
ITEM ID_SHAPE_PROPERTIES "الخصائص..."
END
END

DIALOG IDD_DB_ITEM_DEF 0 0 330 170 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "قالب قاعدة البيانات"
CONTROL -1 Static SS_LEFT 7 9 50 8 "الاسم"
CONTROL IDC_DB_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 7 150 12 ""
CONTROL IDC_DB_ITEM_KINDS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 27 70 70 ""
CONTROL -1 Static SS_LEFT 85 29 48 8 "اسم الاستعلام"
CONTROL IDC_DB_ITEM_QUERY_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 27 65 12 ""
CONTROL -1 Static SS_LEFT 85 47 48 8 "الحجم"
CONTROL IDC_DB_ITEM_VOLUME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 45 65 12 ""
CONTROL -1 Static SS_LEFT 85 65 48 8 "الإغلاق"
CONTROL IDC_DB_ITEM_CLOSE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 63 65 12 ""
CONTROL -1 Static SS_LEFT 85 83 48 8 "الافتتاح"
CONTROL IDC_DB_ITEM_OPEN Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 81 65 12 ""
CONTROL -1 Static SS_LEFT 85 101 48 8 "الأعلى"
CONTROL IDC_DB_ITEM_HIGH Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 99 65 12 ""
CONTROL -1 Static SS_LEFT 85 119 48 8 "الأدنى"
CONTROL IDC_DB_ITEM_LOW Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 117 65 12 ""
CONTROL -1 Static SS_LEFT 85 137 48 8 "الرمز"
CONTROL IDC_DB_ITEM_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 135 65 12 ""
CONTROL -1 Static SS_LEFT 205 29 48 8 "التاريخ"
CONTROL IDC_DB_ITEM_DATE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 27 65 12 ""
CONTROL -1 Static SS_LEFT 205 47 48 8 "اسم السهم"
CONTROL IDC_DB_ITEM_STOCK_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 45 65 12 ""
CONTROL -1 Static SS_LEFT 205 65 48 8 "الرمز"
CONTROL IDC_DB_ITEM_SYMBOL Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 63 65 12 ""
CONTROL -1 Static SS_LEFT 205 83 48 8 "رمز القطاع"
CONTROL IDC_DB_ITEM_SECTOR_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 81 65 12 ""
CONTROL -1 Static SS_LEFT 205 101 48 8 "اسم القطاع"
CONTROL IDC_DB_ITEM_SECTOR_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 99 65 12 ""
CONTROL -1 Static SS_LEFT 205 119 48 8 "تحديث المرجع"
CONTROL IDC_DB_ITEM_UPDATE_REF Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 117 65 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 150 150 53 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 209 150 53 14 "إلغاء"
CONTROL IDC_DB_REMOVE Button BS_PUSHBUTTON|WS_TABSTOP 268 150 53 14 "إزالة"
END

DIALOG IDD_DBS_DEF 0 0 320 200 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "تعريف قاعدة البيانات"
CONTROL -1 Static SS_LEFT 7 9 50 8 "الاسم"
CONTROL IDC_DB_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 50 8 "النوع"
CONTROL IDC_DBS_TYPE ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 25 120 12 ""
CONTROL -1 Static SS_LEFT 7 45 50 8 "الموقع"
CONTROL IDC_DBS_LOCATION Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 43 170 12 ""
CONTROL IDC_DBS_BROWSE Button BS_PUSHBUTTON|WS_TABSTOP 233 43 16 12 "..."
CONTROL -1 Static SS_LEFT 7 63 50 8 "اسم المستخدم"
CONTROL IDC_DBS_USER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 61 120 12 ""
CONTROL -1 Static SS_LEFT 7 81 50 8 "كلمة المرور"
CONTROL IDC_DBS_PASSWORD Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 60 79 120 12 ""
CONTROL -1 Static SS_LEFT 7 99 50 8 "القالب"
CONTROL IDC_DBS_TEMPLATE ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 97 120 12 ""
CONTROL -1 Button BS_GROUPBOX 7 115 175 56 "العطلة الأسبوعية"
CONTROL IDC_DBS_SUNDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 12 127 54 10 "الأحد"
CONTROL IDC_DBS_MONDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 68 127 54 10 "الاثنين"
CONTROL IDC_DBS_TUESDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 124 127 54 10 "الثلاثاء"
CONTROL IDC_DBS_WEDNESDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 12 141 54 10 "الأربعاء"
CONTROL IDC_DBS_THURSDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 68 141 54 10 "الخميس"
CONTROL IDC_DBS_FRIDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 124 141 54 10 "الجمعة"
CONTROL IDC_DBS_SATURDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 12 155 54 10 "السبت"
CONTROL -1 Static SS_LEFT 190 63 60 8 "العطلات"
CONTROL IDC_DBS_NEW_HOLIDAY Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 190 73 70 12 ""
CONTROL IDC_DBS_ADD_HOLIDAY Button BS_PUSHBUTTON|WS_TABSTOP 265 73 24 12 "إضافة"
CONTROL IDC_DBS_DEL_HOLIDAY Button BS_PUSHBUTTON|WS_TABSTOP 291 73 24 12 "حذف"
CONTROL IDC_DBS_HOLIDAYS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 190 89 125 90 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 260 7 53 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 260 25 53 14 "إلغاء"
CONTROL IDC_DB_REMOVE Button BS_PUSHBUTTON|WS_TABSTOP 260 43 53 14 "إزالة"
END

DIALOG IDD_DBS_MANAGER 0 0 300 160 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "مدير مصادر البيانات"
CONTROL -1 Static SS_LEFT 7 7 100 8 "قواعد البيانات"
CONTROL IDC_DBS_MANAGER_DATABASES SysListView32 LVS_REPORT|LVS_SINGLESEL|WS_BORDER|WS_TABSTOP 7 17 170 60 ""
CONTROL IDC_DBS_MANAGER_ADD_DB Button BS_PUSHBUTTON|WS_TABSTOP 183 17 50 14 "إضافة"
CONTROL IDC_DBS_MANAGER_EDIT_DB Button BS_PUSHBUTTON|WS_TABSTOP 183 35 50 14 "تعديل"
CONTROL -1 Static SS_LEFT 7 85 100 8 "القوالب"
CONTROL IDC_DBS_MANAGER_ITEMS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 95 170 58 ""
CONTROL IDC_DBS_MANAGER_ADD_ITEM Button BS_PUSHBUTTON|WS_TABSTOP 183 95 50 14 "إضافة"
CONTROL IDC_DBS_MANAGER_EDIT_ITEM Button BS_PUSHBUTTON|WS_TABSTOP 183 113 50 14 "تعديل"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 240 7 53 14 "موافق"
END

# The chart property sheet's pages.
DIALOG IDD_PAGE_LINE 0 0 230 102 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "الخط"
CONTROL -1 Static SS_LEFT 7 9 50 8 "المقدمة"
CONTROL IDC_PAGE_LINE_FOREGROUND Static SS_LEFT|SS_NOTIFY|WS_BORDER 60 7 30 12 ""
CONTROL -1 Static SS_LEFT 100 9 50 8 "الخلفية"
CONTROL IDC_PAGE_LINE_BACKGROUND Static SS_LEFT|SS_NOTIFY|WS_BORDER 155 7 30 12 ""
CONTROL IDC_PAGE_LINE_SWAP Button BS_PUSHBUTTON|WS_TABSTOP 190 7 33 12 "تبديل"
CONTROL -1 Static SS_LEFT 7 29 60 8 "سمك الخط"
CONTROL IDC_PAGE_LINE_THICKNESS Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 70 27 30 12 ""
CONTROL -1 Button BS_GROUPBOX 7 45 216 28 "النمط"
CONTROL IDC_PAGE_LINE_PEN Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 57 45 10 "القلم"
CONTROL IDC_PAGE_LINE_HATCH Button BS_AUTORADIOBUTTON 64 57 45 10 "تظليل"
CONTROL IDC_PAGE_LINE_USER Button BS_AUTORADIOBUTTON 114 57 45 10 "المستخدم"
CONTROL IDC_PAGE_OPAQUE Button BS_AUTOCHECKBOX|WS_TABSTOP 164 57 50 10 "معتم"
CONTROL IDC_PAGE_PATTERN ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 7 81 216 14 ""
END

DIALOG IDD_PAGE_SCALE 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "المقياس"
CONTROL IDC_PAGE_SCALE_RIGHT_SIDE Button BS_AUTOCHECKBOX|WS_TABSTOP 7 9 80 10 "الجانب الأيمن"
CONTROL IDC_PAGE_SCALE_LOG Button BS_AUTOCHECKBOX|WS_TABSTOP 7 25 80 10 "لوغاريتمي"
CONTROL IDC_PAGE_SCALE_PERCENT Button BS_AUTOCHECKBOX|WS_TABSTOP 7 41 80 10 "نسبة مئوية"
CONTROL -1 Static SS_LEFT 7 59 40 8 "العدد"
CONTROL IDC_PAGE_SCALE_COUNT Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 57 30 12 ""
CONTROL -1 Static SS_LEFT 7 77 40 8 "الطول"
CONTROL IDC_PAGE_SCALE_LENGTH Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 75 30 12 ""
END

DIALOG IDD_PAGE_LAYOUT 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "التخطيط"
CONTROL -1 Static SS_LEFT 7 9 30 8 "العنوان"
CONTROL IDC_PAGE_LAYOUT_TITLE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 183 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 60 "النمط"
CONTROL IDC_PAGE_LAYOUT_HISTOGRAM Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 37 60 10 "مدرج تكراري"
CONTROL IDC_PAGE_LAYOUT_CURVE Button BS_AUTORADIOBUTTON 14 51 60 10 "منحنى"
CONTROL IDC_PAGE_LAYOUT_POINT Button BS_AUTORADIOBUTTON 14 65 60 10 "نقاط"
CONTROL IDC_PAGE_LAYOUT_BAR Button BS_AUTORADIOBUTTON 94 37 60 10 "أعمدة"
CONTROL IDC_PAGE_LAYOUT_CANDLE Button BS_AUTORADIOBUTTON 94 51 60 10 "شموع"
CONTROL IDC_PAGE_LAYOUT_FIX Button BS_AUTOCHECKBOX|WS_TABSTOP 7 93 40 10 "تثبيت"
END

DIALOG IDD_PAGE_TITLE 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "العنوان"
CONTROL -1 Static SS_LEFT 7 9 30 8 "العنوان"
CONTROL IDC_PAGE_TITLE_TEXT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 183 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 28 "الشبكة"
CONTROL IDC_PAGE_TITLE_VERTICAL Button BS_AUTOCHECKBOX|WS_TABSTOP 14 37 60 10 "رأسي"
CONTROL IDC_PAGE_TITLE_HORIZONTAL Button BS_AUTOCHECKBOX|WS_TABSTOP 94 37 60 10 "أفقي"
CONTROL -1 Static SS_LEFT 7 63 40 8 "تاريخ المرجع"
CONTROL IDC_PAGE_TITLE_REF_DATE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 61 100 12 ""
END

DIALOG IDD_PAGE_FILLER 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "التعبئة"
CONTROL -1 Static SS_LEFT 7 9 40 8 "اللون"
CONTROL IDC_PAGE_FILLER_COLOR Static SS_LEFT|SS_NOTIFY|WS_BORDER 50 7 30 12 ""
CONTROL -1 Static SS_LEFT 100 9 50 8 "لون الخلفية"
CONTROL IDC_PAGE_FILLER_BACK Static SS_LEFT|SS_NOTIFY|WS_BORDER 155 7 30 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 28 "النمط"
CONTROL IDC_PAGE_FILLER_TRANSPARENT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 37 55 10 "شفاف"
CONTROL IDC_PAGE_FILLER_SOLID Button BS_AUTORADIOBUTTON 74 37 45 10 "متصل"
CONTROL IDC_PAGE_FILLER_HATCHED Button BS_AUTORADIOBUTTON 124 37 45 10 "مظلل"
CONTROL IDC_PAGE_OPAQUE Button BS_AUTOCHECKBOX|WS_TABSTOP 174 37 45 10 "معتم"
CONTROL IDC_PAGE_PATTERN ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 7 61 216 14 ""
END

DIALOG IDD_PAGE_TEXT 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "النص"
CONTROL IDC_PAGE_TEXT_TEXT Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 7 150 60 ""
CONTROL -1 Static SS_LEFT 165 9 30 8 "اللون"
CONTROL IDC_PAGE_TEXT_COLOR Static SS_LEFT|SS_NOTIFY|WS_BORDER 195 7 28 12 ""
CONTROL IDC_PAGE_TEXT_FONT Button BS_PUSHBUTTON|WS_TABSTOP 165 25 58 14 "الخط..."
CONTROL IDC_PAGE_TEXT_CHARS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 73 216 40 ""
END

# The sortable list's header menu and its right-click menu.
MENU IDR_LIST_CONTEXT
POPUP "القائمة"
POPUP "ترتيب"
ITEM ID_LIST_SORT "تصاعدي"
ITEM ID_LIST_SORTDESC "تنازلي"
END
POPUP "ترتيب ضمن"
ITEM ID_LIST_SORTWITHIN "تصاعدي"
ITEM ID_LIST_SORTWITHINDESC "تنازلي"
END
ITEM ID_LIST_FIND "بحث..."
ITEM ID_LIST_SELECT "تحديد"
END
POPUP "RCLICK"
ITEM ID_LIST_COPYALL "نسخ الكل"
ITEM ID_LIST_COPYSELECTED "نسخ المحدد"
END
END

# The drawing tools' cursors: placing, then dragging (a mark at the top left).
DATA CURSOR IDC_CURSOR_RECTANGLE "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ########|        #      #|        #      #|        #      #|        #      #|        #      #|        ########"
DATA CURSOR IDC_CURSOR_TREND_LINE "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #          #|              # |             #  |            #   |           #    |          #     |         #      |        #       "
DATA CURSOR IDC_CURSOR_CIRCLE "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |          ####  |         #    # |        #      #|        #      #|        #      #|         #    # |          ####  "
DATA CURSOR IDC_CURSOR_TRIANGLE "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |           #    |          # #   |          # #   |          #  #  |         #    # |        #     # |        ########"
DATA CURSOR IDC_CURSOR_RECTANGLE_DRAG "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ########|        #      #|        #      #|        #      #|        #      #|        #      #|        ########"
DATA CURSOR IDC_CURSOR_TRIANGLE_DRAG "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |           #    |          # #   |          # #   |          #  #  |         #    # |        #     # |        ########"
DATA CURSOR IDC_CURSOR_CIRCLE_DRAG "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |          ####  |         #    # |        #      #|        #      #|        #      #|         #    # |          ####  "
DATA CURSOR IDC_CURSOR_TREND_LINE_DRAG "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #          #|              # |             #  |            #   |           #    |          #     |         #      |        #       "
DATA CURSOR IDC_CURSOR_VERTICAL_LINE "12 8|            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   "
DATA CURSOR IDC_CURSOR_HORIZONTAL_LINE "8 12|                |                |                |                |                |                |                |                |                |                |                |                |################|                |                |                "
DATA CURSOR IDC_CURSOR_ZOOM "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #     ###   |         #   #  |        #     # |        #     # |        #     # |         #   #  |          ### # |               #"
DATA CURSOR IDC_CURSOR_ZOOM_DRAG "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #     ###   |         #   #  |        #     # |        #     # |        #     # |         #   #  |          ### # |               #"
DATA CURSOR IDC_CURSOR_TEXT_DRAG "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ####### |           #    |           #    |           #    |           #    |           #    |           #    "
DATA CURSOR IDC_CURSOR_FIB "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ########|                |                |        ########|                |                |        ########"
DATA CURSOR IDC_CURSOR_FIB_DRAG "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ########|                |                |        ########|                |                |        ########"
DATA CURSOR IDC_CURSOR_TEXT "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ####### |           #    |           #    |           #    |           #    |           #    |           #    "
