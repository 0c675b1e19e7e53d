# The charting library's Arabic resources, under the same ids as its English set; loaded
# beside it and used while the program runs in Arabic. Dialogs are mirrored; time on the
# charts still runs left to right.
# Menus, the tool bar and commands go by the names of charting/resources/Symbols.txt; dialogs,
# controls and strings by number: 1 is OK and 2 Cancel.
LANGUAGE arabic RTL

STRINGTABLE
3220 "المتوسط المتحرك البسيط"
3221 "المتوسط المتحرك الأسي"
3222 "نطاقات بولينجر"
3223 "معدل التغير"
3224 "مؤشر القوة النسبية"
3225 "مؤشر تدفق الأموال"
3226 "تقارب وتباعد المتوسطات المتحركة"
3227 "مؤشر الستوكاستك %K"
3228 "فرق المتوسطين المتحركين"
3229 "فرق المتوسطين الأسيين"
3210 "الفترة"
3211 "المعامل"
3212 "الانحراف المعياري"
3213 "التنعيم"
3214 "الفترة 1"
3215 "الفترة 2"
3216 "معاملات %s"
ID_NORMAL_CURSOR "تحديد الرسوم وتحريكها\nالمؤشر"
ID_CROSS_HAIR "تتبع المؤشر عبر اللوحات\nالتقاطع"
ID_TREND_LINE "رسم خط اتجاه\nخط الاتجاه"
ID_VERTICAL_LINE "رسم خط رأسي\nخط رأسي"
ID_HORIZONTAL_LINE "رسم خط أفقي\nخط أفقي"
ID_FIB "رسم مستويات فيبوناتشي\nفيبوناتشي"
ID_TEXT "كتابة نص على الرسم\nنص"
ID_ZOOM "تكبير مستطيل\nتكبير منطقة"
3201 "الإغلاق"
3202 "الحجم"
3203 "%1 على %2"
3200 "لا يحوي النص عمودي التاريخ والإغلاق اللازمين للرسم."
ID_ZOOM_IN "تكبير\nتكبير"
ID_ZOOM_OUT "تصغير\nتصغير"
ID_ZOOM_RESET "إعادة ضبط التكبير\nإعادة ضبط التكبير"
ID_SELECT_STOCK "اختيار سهم\nاختيار سهم"
ID_CHART "الرسم\nالرسم"
END

DIALOG 3002 0 0 330 230 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "بيانات الرسم"
CONTROL -1 Static SS_LEFT 7 9 50 8 "قاعدة البيانات"
CONTROL 3094 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 50 8 "القطاعات"
CONTROL 3070 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 25 120 12 ""
CONTROL -1 Static SS_LEFT 7 45 50 8 "رمز السهم"
CONTROL 3042 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 43 70 12 ""
CONTROL -1 Static SS_LEFT 7 63 50 8 "تاريخ البداية"
CONTROL 3043 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 61 70 12 ""
CONTROL 3055 Button BS_PUSHBUTTON|WS_TABSTOP 133 61 16 12 "..."
CONTROL -1 Static SS_LEFT 155 63 12 8 "إلى"
CONTROL 3069 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 170 61 60 12 ""
CONTROL 3044 Button BS_AUTOCHECKBOX|WS_TABSTOP 7 80 60 10 "رسم بالأعمدة"
CONTROL 3049 Button BS_AUTOCHECKBOX|WS_TABSTOP 70 80 55 10 "خلال اليوم"
CONTROL 3068 Button BS_AUTOCHECKBOX|WS_TABSTOP 130 80 55 10 "المحفظة"
CONTROL 3134 Button BS_AUTOCHECKBOX|WS_TABSTOP 190 80 50 10 "استخدام التاريخ"
CONTROL -1 Button BS_GROUPBOX 7 94 233 42 "التكرار"
CONTROL 3057 Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 12 106 50 10 "ثانية"
CONTROL 3058 Button BS_AUTORADIOBUTTON 67 106 50 10 "دقيقة"
CONTROL 3059 Button BS_AUTORADIOBUTTON 122 106 50 10 "ساعة"
CONTROL 3060 Button BS_AUTORADIOBUTTON 177 106 50 10 "يوم"
CONTROL 3061 Button BS_AUTORADIOBUTTON|WS_DISABLED 12 120 50 10 "أسبوع"
CONTROL 3062 Button BS_AUTORADIOBUTTON 67 120 50 10 "شهر"
CONTROL 3063 Button BS_AUTORADIOBUTTON|WS_DISABLED 122 120 50 10 "ربع سنة"
CONTROL 3065 Button BS_AUTORADIOBUTTON|WS_DISABLED 177 120 50 10 "سنة"
CONTROL -1 Static SS_LEFT|WS_GROUP 7 144 50 8 "الوحدات"
CONTROL 3064 Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 60 142 30 12 ""
CONTROL -1 Static SS_LEFT 100 144 28 8 "تنبيه"
CONTROL 3135 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 130 142 110 12 ""
CONTROL 3054 SysListView32 LVS_REPORT|WS_BORDER|WS_TABSTOP 7 160 233 63 ""
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 270 7 53 14 "موافق"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 270 25 53 14 "إلغاء"
CONTROL 3136 Button BS_PUSHBUTTON|WS_TABSTOP 270 43 53 14 "الخصائص"
END

DIALOG 3005 0 0 150 52 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "الزاوية"
CONTROL -1 Static SS_LEFT 7 10 40 8 "الزاوية:"
CONTROL 3046 Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 8 40 12 ""
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 97 7 46 14 "موافق"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 97 25 46 14 "إلغاء"
END

DIALOG 3006 0 0 180 60 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "معاملات الدالة"
CONTROL 3155 Static SS_LEFT 7 10 60 8 "الفترة"
CONTROL 3047 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 70 8 50 12 ""
CONTROL 3156 Static SS_LEFT 7 28 60 8 "النسبة"
CONTROL 3048 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 70 26 50 12 ""
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 127 7 46 14 "موافق"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 127 25 46 14 "إلغاء"
END

DIALOG 3007 0 0 190 64 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "الحدود"
CONTROL -1 Static SS_LEFT 7 10 40 8 "الأدنى"
CONTROL 3051 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 8 50 12 ""
CONTROL 3052 Button BS_AUTOCHECKBOX|WS_TABSTOP 105 9 30 10 "ثابت"
CONTROL -1 Static SS_LEFT 7 28 40 8 "الأقصى"
CONTROL 3050 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 26 50 12 ""
CONTROL 3053 Button BS_AUTOCHECKBOX|WS_TABSTOP 105 27 30 10 "ثابت"
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 137 7 46 14 "موافق"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 137 25 46 14 "إلغاء"
END

DIALOG 3010 0 0 300 10 STYLE WS_CHILD FONT 8 "MS Shell Dlg"
CONTROL 3056 ScrollBar WS_VISIBLE 60 0 240 10 ""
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
DATA CURSOR 3012 "7 7|       #        |       #        |       #        |       #        |       #        |                |#####     ##### |                |       #        |       #        |       #        |       #        |       #        |                |                |                "
DATA CURSOR 3014 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#        |##  #..#        |#    #..#       |     #..#       |      ##        "
# Drag cursor of grab handles, and the further tool cursors (an arrow with the tool's
# number as dots beside it, so each one differs).
DATA CURSOR 3008 "7 7|                |                |       #        |      ###       |     # # #      |    #  #   #    |   #   #    #   |  ############  |   #   #    #   |    #  #   #    |       #        |     # # #      |      ###       |       #        |                |                "
DATA CURSOR 3025 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#     ## |##  #..#        |#    #..#       |     #..#       |      ##        "
DATA CURSOR 3026 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#       |     #..#       |      ##        "
DATA CURSOR 3027 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#       |     #..#       |      ##        "
DATA CURSOR 3028 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#       |     #..#       |      ##        "
DATA CURSOR 3029 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#       |     #..#       |      ##        "
DATA CURSOR 3030 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#        |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR 3031 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#        |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR 3032 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#        |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR 3033 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#        |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR 3037 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#  ##    |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR 3038 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#     ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR 3039 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#     ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR 3042 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR 3043 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR 3044 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR 3045 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..# ##    |     #..#       |      ##        "
DATA CURSOR 3046 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#        |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3047 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#        |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3048 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#        |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3049 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#        |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3050 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#  ##    |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3051 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#  ##    |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3052 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#  ##    |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3053 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#  ##    |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3054 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#     ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3055 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#     ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3056 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#     ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3057 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#     ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3058 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3059 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3060 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3061 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#  ## ## |##  #..#        |#    #..#    ## |     #..#       |      ##        "
DATA CURSOR 3062 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#        |##  #..#        |#    #..# ## ## |     #..#       |      ##        "
DATA CURSOR 3063 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#######    |#..#..#         |#.# #..#        |##  #..#        |#    #..# ## ## |     #..#       |      ##        "
DATA CURSOR 3064 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####   ## |#..#..#         |#.# #..#        |##  #..#        |#    #..# ## ## |     #..#       |      ##        "
DATA CURSOR 3065 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....####### ## |#..#..#         |#.# #..#        |##  #..#        |#    #..# ## ## |     #..#       |      ##        "
DATA BITMAP 1 "SignalMark.xpm"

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

DIALOG 3026 0 0 330 170 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "قالب قاعدة البيانات"
CONTROL -1 Static SS_LEFT 7 9 50 8 "الاسم"
CONTROL 3071 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 7 150 12 ""
CONTROL 3054 ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 27 70 70 ""
CONTROL -1 Static SS_LEFT 85 29 48 8 "اسم الاستعلام"
CONTROL 3072 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 27 65 12 ""
CONTROL -1 Static SS_LEFT 85 47 48 8 "الحجم"
CONTROL 3077 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 45 65 12 ""
CONTROL -1 Static SS_LEFT 85 65 48 8 "الإغلاق"
CONTROL 3074 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 63 65 12 ""
CONTROL -1 Static SS_LEFT 85 83 48 8 "الافتتاح"
CONTROL 3076 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 81 65 12 ""
CONTROL -1 Static SS_LEFT 85 101 48 8 "الأعلى"
CONTROL 3079 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 99 65 12 ""
CONTROL -1 Static SS_LEFT 85 119 48 8 "الأدنى"
CONTROL 3080 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 117 65 12 ""
CONTROL -1 Static SS_LEFT 85 137 48 8 "الرمز"
CONTROL 3082 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 135 65 12 ""
CONTROL -1 Static SS_LEFT 205 29 48 8 "التاريخ"
CONTROL 3078 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 27 65 12 ""
CONTROL -1 Static SS_LEFT 205 47 48 8 "اسم السهم"
CONTROL 3089 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 45 65 12 ""
CONTROL -1 Static SS_LEFT 205 65 48 8 "الرمز"
CONTROL 3091 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 63 65 12 ""
CONTROL -1 Static SS_LEFT 205 83 48 8 "رمز القطاع"
CONTROL 3083 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 81 65 12 ""
CONTROL -1 Static SS_LEFT 205 101 48 8 "اسم القطاع"
CONTROL 3085 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 99 65 12 ""
CONTROL -1 Static SS_LEFT 205 119 48 8 "تحديث المرجع"
CONTROL 3081 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 117 65 12 ""
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 150 150 53 14 "موافق"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 209 150 53 14 "إلغاء"
CONTROL 3086 Button BS_PUSHBUTTON|WS_TABSTOP 268 150 53 14 "إزالة"
END

DIALOG 3027 0 0 320 200 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "تعريف قاعدة البيانات"
CONTROL -1 Static SS_LEFT 7 9 50 8 "الاسم"
CONTROL 3071 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 50 8 "النوع"
CONTROL 3148 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 25 120 12 ""
CONTROL -1 Static SS_LEFT 7 45 50 8 "الموقع"
CONTROL 3095 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 43 170 12 ""
CONTROL 3073 Button BS_PUSHBUTTON|WS_TABSTOP 233 43 16 12 "..."
CONTROL -1 Static SS_LEFT 7 63 50 8 "اسم المستخدم"
CONTROL 3075 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 61 120 12 ""
CONTROL -1 Static SS_LEFT 7 81 50 8 "كلمة المرور"
CONTROL 3084 Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 60 79 120 12 ""
CONTROL -1 Static SS_LEFT 7 99 50 8 "القالب"
CONTROL 3070 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 97 120 12 ""
CONTROL -1 Button BS_GROUPBOX 7 115 175 56 "العطلة الأسبوعية"
CONTROL 3153 Button BS_AUTOCHECKBOX|WS_TABSTOP 12 127 54 10 "الأحد"
CONTROL 3152 Button BS_AUTOCHECKBOX|WS_TABSTOP 68 127 54 10 "الاثنين"
CONTROL 3151 Button BS_AUTOCHECKBOX|WS_TABSTOP 124 127 54 10 "الثلاثاء"
CONTROL 3150 Button BS_AUTOCHECKBOX|WS_TABSTOP 12 141 54 10 "الأربعاء"
CONTROL 3154 Button BS_AUTOCHECKBOX|WS_TABSTOP 68 141 54 10 "الخميس"
CONTROL 3045 Button BS_AUTOCHECKBOX|WS_TABSTOP 124 141 54 10 "الجمعة"
CONTROL 3149 Button BS_AUTOCHECKBOX|WS_TABSTOP 12 155 54 10 "السبت"
CONTROL -1 Static SS_LEFT 190 63 60 8 "العطلات"
CONTROL 3144 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 190 73 70 12 ""
CONTROL 3145 Button BS_PUSHBUTTON|WS_TABSTOP 265 73 24 12 "إضافة"
CONTROL 3146 Button BS_PUSHBUTTON|WS_TABSTOP 291 73 24 12 "حذف"
CONTROL 3147 ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 190 89 125 90 ""
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 260 7 53 14 "موافق"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 260 25 53 14 "إلغاء"
CONTROL 3086 Button BS_PUSHBUTTON|WS_TABSTOP 260 43 53 14 "إزالة"
END

DIALOG 3028 0 0 300 160 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "مدير مصادر البيانات"
CONTROL -1 Static SS_LEFT 7 7 100 8 "قواعد البيانات"
CONTROL 3094 SysListView32 LVS_REPORT|LVS_SINGLESEL|WS_BORDER|WS_TABSTOP 7 17 170 60 ""
CONTROL 3087 Button BS_PUSHBUTTON|WS_TABSTOP 183 17 50 14 "إضافة"
CONTROL 3088 Button BS_PUSHBUTTON|WS_TABSTOP 183 35 50 14 "تعديل"
CONTROL -1 Static SS_LEFT 7 85 100 8 "القوالب"
CONTROL 3093 ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 95 170 58 ""
CONTROL 3090 Button BS_PUSHBUTTON|WS_TABSTOP 183 95 50 14 "إضافة"
CONTROL 3092 Button BS_PUSHBUTTON|WS_TABSTOP 183 113 50 14 "تعديل"
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 240 7 53 14 "موافق"
END

# The chart property sheet's pages.
DIALOG 3029 0 0 230 102 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "الخط"
CONTROL -1 Static SS_LEFT 7 9 50 8 "المقدمة"
CONTROL 3096 Static SS_LEFT|SS_NOTIFY|WS_BORDER 60 7 30 12 ""
CONTROL -1 Static SS_LEFT 100 9 50 8 "الخلفية"
CONTROL 3097 Static SS_LEFT|SS_NOTIFY|WS_BORDER 155 7 30 12 ""
CONTROL 3125 Button BS_PUSHBUTTON|WS_TABSTOP 190 7 33 12 "تبديل"
CONTROL -1 Static SS_LEFT 7 29 60 8 "سمك الخط"
CONTROL 3113 Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 70 27 30 12 ""
CONTROL -1 Button BS_GROUPBOX 7 45 216 28 "النمط"
CONTROL 3121 Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 57 45 10 "القلم"
CONTROL 3122 Button BS_AUTORADIOBUTTON 64 57 45 10 "تظليل"
CONTROL 3123 Button BS_AUTORADIOBUTTON 114 57 45 10 "المستخدم"
CONTROL 3124 Button BS_AUTOCHECKBOX|WS_TABSTOP 164 57 50 10 "معتم"
CONTROL 3120 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 7 81 216 14 ""
END

DIALOG 3030 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "المقياس"
CONTROL 3098 Button BS_AUTOCHECKBOX|WS_TABSTOP 7 9 80 10 "الجانب الأيمن"
CONTROL 3100 Button BS_AUTOCHECKBOX|WS_TABSTOP 7 25 80 10 "لوغاريتمي"
CONTROL 3101 Button BS_AUTOCHECKBOX|WS_TABSTOP 7 41 80 10 "نسبة مئوية"
CONTROL -1 Static SS_LEFT 7 59 40 8 "العدد"
CONTROL 3099 Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 57 30 12 ""
CONTROL -1 Static SS_LEFT 7 77 40 8 "الطول"
CONTROL 3102 Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 75 30 12 ""
END

DIALOG 3031 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "التخطيط"
CONTROL -1 Static SS_LEFT 7 9 30 8 "العنوان"
CONTROL 3103 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 183 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 60 "النمط"
CONTROL 3104 Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 37 60 10 "مدرج تكراري"
CONTROL 3105 Button BS_AUTORADIOBUTTON 14 51 60 10 "منحنى"
CONTROL 3106 Button BS_AUTORADIOBUTTON 14 65 60 10 "نقاط"
CONTROL 3107 Button BS_AUTORADIOBUTTON 94 37 60 10 "أعمدة"
CONTROL 3108 Button BS_AUTORADIOBUTTON 94 51 60 10 "شموع"
CONTROL 3131 Button BS_AUTOCHECKBOX|WS_TABSTOP 7 93 40 10 "تثبيت"
END

DIALOG 3033 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "العنوان"
CONTROL -1 Static SS_LEFT 7 9 30 8 "العنوان"
CONTROL 3115 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 183 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 28 "الشبكة"
CONTROL 3117 Button BS_AUTOCHECKBOX|WS_TABSTOP 14 37 60 10 "رأسي"
CONTROL 3118 Button BS_AUTOCHECKBOX|WS_TABSTOP 94 37 60 10 "أفقي"
CONTROL -1 Static SS_LEFT 7 63 40 8 "تاريخ المرجع"
CONTROL 3119 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 61 100 12 ""
END

DIALOG 3037 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "التعبئة"
CONTROL -1 Static SS_LEFT 7 9 40 8 "اللون"
CONTROL 3126 Static SS_LEFT|SS_NOTIFY|WS_BORDER 50 7 30 12 ""
CONTROL -1 Static SS_LEFT 100 9 50 8 "لون الخلفية"
CONTROL 3128 Static SS_LEFT|SS_NOTIFY|WS_BORDER 155 7 30 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 28 "النمط"
CONTROL 3104 Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 37 55 10 "شفاف"
CONTROL 3105 Button BS_AUTORADIOBUTTON 74 37 45 10 "متصل"
CONTROL 3106 Button BS_AUTORADIOBUTTON 124 37 45 10 "مظلل"
CONTROL 3124 Button BS_AUTOCHECKBOX|WS_TABSTOP 174 37 45 10 "معتم"
CONTROL 3120 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 7 61 216 14 ""
END

DIALOG 3038 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "النص"
CONTROL 3066 Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 7 150 60 ""
CONTROL -1 Static SS_LEFT 165 9 30 8 "اللون"
CONTROL 3129 Static SS_LEFT|SS_NOTIFY|WS_BORDER 195 7 28 12 ""
CONTROL 3127 Button BS_PUSHBUTTON|WS_TABSTOP 165 25 58 14 "الخط..."
CONTROL 3130 ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 73 216 40 ""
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
DATA CURSOR 3015 "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ########|        #      #|        #      #|        #      #|        #      #|        #      #|        ########"
DATA CURSOR 3016 "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #          #|              # |             #  |            #   |           #    |          #     |         #      |        #       "
DATA CURSOR 3017 "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |          ####  |         #    # |        #      #|        #      #|        #      #|         #    # |          ####  "
DATA CURSOR 3018 "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |           #    |          # #   |          # #   |          #  #  |         #    # |        #     # |        ########"
DATA CURSOR 3019 "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ########|        #      #|        #      #|        #      #|        #      #|        #      #|        ########"
DATA CURSOR 3020 "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |           #    |          # #   |          # #   |          #  #  |         #    # |        #     # |        ########"
DATA CURSOR 3021 "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |          ####  |         #    # |        #      #|        #      #|        #      #|         #    # |          ####  "
DATA CURSOR 3022 "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #          #|              # |             #  |            #   |           #    |          #     |         #      |        #       "
DATA CURSOR 3023 "12 8|            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   |            #   "
DATA CURSOR 3024 "8 12|                |                |                |                |                |                |                |                |                |                |                |                |################|                |                |                "
DATA CURSOR 3034 "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #     ###   |         #   #  |        #     # |        #     # |        #     # |         #   #  |          ### # |               #"
DATA CURSOR 3035 "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #     ###   |         #   #  |        #     # |        #     # |        #     # |         #   #  |          ### # |               #"
DATA CURSOR 3036 "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ####### |           #    |           #    |           #    |           #    |           #    |           #    "
DATA CURSOR 3040 "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ########|                |                |        ########|                |                |        ########"
DATA CURSOR 3041 "4 4|##  #           |#   #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ########|                |                |        ########|                |                |        ########"
DATA CURSOR 3066 "4 4|    #           |    #           |    #           |    #           |#### ####       |    #           |    #           |    #           |    #           |        ####### |           #    |           #    |           #    |           #    |           #    |           #    "
