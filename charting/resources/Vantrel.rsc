# The charting library's own resources (English), found after the host's.
# Menus, the tool bar and commands go by the names of charting/resources/Symbols.txt; dialogs,
# controls and strings by number: 1 is OK and 2 Cancel.
LANGUAGE english

STRINGTABLE
3220 "Simple Moving Average"
3221 "Exponential Moving Average"
3222 "Bollinger Bands"
3223 "Rate of Change"
3224 "Relative Strength Index"
3225 "Money flow Index"
3226 "Moving Average Convergence-Divergence"
3227 "%k Stochastic"
3228 "Diff. Moving Average"
3229 "Diff. Exp. Moving Average"
3210 "Period"
3211 "Factor"
3212 "StdDev."
3213 "Smooth"
3214 "Period 1"
3215 "Period 2"
3216 "%s Parameters"
ID_NORMAL_CURSOR "Select and move drawings\nPointer"
ID_CROSS_HAIR "Follow the cursor across the panes\nCross Hair"
ID_TREND_LINE "Draw a trend line\nTrend Line"
ID_VERTICAL_LINE "Draw a vertical line\nVertical Line"
ID_HORIZONTAL_LINE "Draw a horizontal line\nHorizontal Line"
ID_FIB "Draw Fibonacci levels\nFibonacci"
ID_TEXT "Write a text on the chart\nText"
ID_ZOOM "Zoom to a rectangle\nZoom"
3201 "Close"
3202 "Volume"
3203 "%1 Of %2"
3200 "The text has no date and close columns to chart."
ID_ZOOM_IN "Zoom in\nZoom In"
ID_ZOOM_OUT "Zoom out\nZoom Out"
ID_ZOOM_RESET "Reset the zoom\nZoom Reset"
ID_SELECT_STOCK "Select a stock\nSelect Stock"
ID_CHART "Chart\nChart"
END

DIALOG 3002 0 0 330 230 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Chart Params"
CONTROL -1 Static SS_LEFT 7 9 50 8 "Database"
CONTROL 3094 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 50 8 "Sectors"
CONTROL 3070 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 25 120 12 ""
CONTROL -1 Static SS_LEFT 7 45 50 8 "Stock ID"
CONTROL 3042 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 43 70 12 ""
CONTROL -1 Static SS_LEFT 7 63 50 8 "Start Date"
CONTROL 3043 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 61 70 12 ""
CONTROL 3055 Button BS_PUSHBUTTON|WS_TABSTOP 133 61 16 12 "..."
CONTROL -1 Static SS_LEFT 155 63 12 8 "To"
CONTROL 3069 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 170 61 60 12 ""
CONTROL 3044 Button BS_AUTOCHECKBOX|WS_TABSTOP 7 80 60 10 "Bar Chart"
CONTROL 3049 Button BS_AUTOCHECKBOX|WS_TABSTOP 70 80 55 10 "Intraday"
CONTROL 3068 Button BS_AUTOCHECKBOX|WS_TABSTOP 130 80 55 10 "Portfolio"
CONTROL 3134 Button BS_AUTOCHECKBOX|WS_TABSTOP 190 80 50 10 "Use Date"
CONTROL -1 Button BS_GROUPBOX 7 94 233 42 "Frequency"
CONTROL 3057 Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 12 106 50 10 "Second"
CONTROL 3058 Button BS_AUTORADIOBUTTON 67 106 50 10 "Minute"
CONTROL 3059 Button BS_AUTORADIOBUTTON 122 106 50 10 "Hour"
CONTROL 3060 Button BS_AUTORADIOBUTTON 177 106 50 10 "Day"
CONTROL 3061 Button BS_AUTORADIOBUTTON|WS_DISABLED 12 120 50 10 "Week"
CONTROL 3062 Button BS_AUTORADIOBUTTON 67 120 50 10 "Month"
CONTROL 3063 Button BS_AUTORADIOBUTTON|WS_DISABLED 122 120 50 10 "Quarter"
CONTROL 3065 Button BS_AUTORADIOBUTTON|WS_DISABLED 177 120 50 10 "Year"
CONTROL -1 Static SS_LEFT|WS_GROUP 7 144 50 8 "Units"
CONTROL 3064 Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 60 142 30 12 ""
CONTROL -1 Static SS_LEFT 100 144 28 8 "Alarm"
CONTROL 3135 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 130 142 110 12 ""
CONTROL 3054 SysListView32 LVS_REPORT|WS_BORDER|WS_TABSTOP 7 160 233 63 ""
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 270 7 53 14 "OK"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 270 25 53 14 "Cancel"
CONTROL 3136 Button BS_PUSHBUTTON|WS_TABSTOP 270 43 53 14 "Attributes"
END

DIALOG 3005 0 0 150 52 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Angle"
CONTROL -1 Static SS_LEFT 7 10 40 8 "Angle:"
CONTROL 3046 Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 8 40 12 ""
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 97 7 46 14 "OK"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 97 25 46 14 "Cancel"
END

DIALOG 3006 0 0 180 60 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Function Parameters"
CONTROL 3155 Static SS_LEFT 7 10 60 8 "Period"
CONTROL 3047 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 70 8 50 12 ""
CONTROL 3156 Static SS_LEFT 7 28 60 8 "Percent"
CONTROL 3048 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 70 26 50 12 ""
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 127 7 46 14 "OK"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 127 25 46 14 "Cancel"
END

DIALOG 3007 0 0 190 64 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Limits"
CONTROL -1 Static SS_LEFT 7 10 40 8 "Minimum"
CONTROL 3051 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 8 50 12 ""
CONTROL 3052 Button BS_AUTOCHECKBOX|WS_TABSTOP 105 9 30 10 "Fixed"
CONTROL -1 Static SS_LEFT 7 28 40 8 "Maximum"
CONTROL 3050 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 26 50 12 ""
CONTROL 3053 Button BS_AUTOCHECKBOX|WS_TABSTOP 105 27 30 10 "Fixed"
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 137 7 46 14 "OK"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 137 25 46 14 "Cancel"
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
POPUP "Graph"
POPUP "Type"
ITEM ID_GRAPH_HISTOGRAM "Histogram"
ITEM ID_GRAPH_CURVE "Curve"
ITEM ID_GRAPH_POINT "Point"
ITEM ID_GRAPH_BAR "Bar"
ITEM ID_GRAPH_CANDLE "Candle"
END
POPUP "Indicators"
ITEM ID_GRAPH_SMA "Simple Moving Average"
ITEM ID_GRAPH_EMA "Exponential Moving Average"
ITEM ID_GRAPH_BOLLINGER "Bollinger Bands"
ITEM ID_GRAPH_ROC "Rate of Change"
ITEM ID_GRAPH_RSI "Relative Strength Index (RSI)"
ITEM ID_GRAPH_MFI "Money Flow Index"
ITEM ID_GRAPH_MACD "MACD"
ITEM ID_GRAPH_STOCHASTIC "Stochastic %K"
ITEM ID_GRAPH_DIFF_MA "Difference of Moving Averages"
ITEM ID_GRAPH_DIFF_EMA "Difference of Exponential Averages"
ITEM ID_GRAPH_OBV "On Balance Volume"
ITEM ID_GRAPH_WILLIAMS_AD "Williams Accumulation/Distribution"
ITEM ID_GRAPH_AD "Accumulation/Distribution"
END
ITEM ID_GRAPH_COLOR "Color..."
ITEM ID_GRAPH_COPY "Copy"
ITEM ID_SHOW "Show"
ITEM ID_GRAPH_COMPARE "Compare"
SEPARATOR
ITEM ID_MARK_HIGHEST "RH"
POPUP "Relative H/L"
ITEM ID_MARK_RELATIVE_HIGH "High"
ITEM ID_MARK_RELATIVE_LOW "Low"
END
POPUP "Spikes H/L"
ITEM ID_MARK_SPIKE_HIGH "High"
ITEM ID_MARK_SPIKE_LOW "Low"
END
POPUP "Gaps H/L"
ITEM ID_MARK_GAP_HIGH "High"
ITEM ID_MARK_GAP_LOW "Low"
END
SEPARATOR
ITEM ID_GRAPH_REMOVE "Remove"
ITEM ID_GRAPH_PROPERTIES "Properties..."
ITEM ID_VIEW_XWND_PROPERTIES "XWnd Properties..."
ITEM ID_VIEW_XWND_COLOR "XWnd Color..."
END
POPUP "Axis"
ITEM ID_AXIS_LIMITS "Limits..."
ITEM ID_AXIS_LOG "Log Scale"
ITEM ID_AXIS_PERCENT "% Scale"
SEPARATOR
ITEM ID_AXIS_PROPERTIES "Properties..."
END
POPUP "View"
POPUP "Windows"
ITEM ID_VIEW_WINDOWS_INFO "Info"
END
ITEM ID_VIEW_PROPERTIES "Properties..."
POPUP "XWnd"
ITEM ID_VIEW_XWND_COLOR "Color..."
ITEM ID_VIEW_XWND_PROPERTIES "Properties..."
END
END
POPUP "Shape"
ITEM ID_SHAPE_COLOR "Color..."
ITEM ID_SHAPE_SELECT "Select"
ITEM ID_SHAPE_REMOVE "Remove"
ITEM ID_SHAPE_PROPERTIES "Properties..."
END
END

DIALOG 3026 0 0 330 170 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Database Template"
CONTROL -1 Static SS_LEFT 7 9 50 8 "Name"
CONTROL 3071 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 7 150 12 ""
CONTROL 3054 ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 27 70 70 ""
CONTROL -1 Static SS_LEFT 85 29 48 8 "Query Name"
CONTROL 3072 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 27 65 12 ""
CONTROL -1 Static SS_LEFT 85 47 48 8 "Volume"
CONTROL 3077 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 45 65 12 ""
CONTROL -1 Static SS_LEFT 85 65 48 8 "Close"
CONTROL 3074 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 63 65 12 ""
CONTROL -1 Static SS_LEFT 85 83 48 8 "Open"
CONTROL 3076 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 81 65 12 ""
CONTROL -1 Static SS_LEFT 85 101 48 8 "High"
CONTROL 3079 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 99 65 12 ""
CONTROL -1 Static SS_LEFT 85 119 48 8 "Low"
CONTROL 3080 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 117 65 12 ""
CONTROL -1 Static SS_LEFT 85 137 48 8 "ID"
CONTROL 3082 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 135 65 12 ""
CONTROL -1 Static SS_LEFT 205 29 48 8 "Date"
CONTROL 3078 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 27 65 12 ""
CONTROL -1 Static SS_LEFT 205 47 48 8 "Stock Name"
CONTROL 3089 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 45 65 12 ""
CONTROL -1 Static SS_LEFT 205 65 48 8 "Symbol"
CONTROL 3091 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 63 65 12 ""
CONTROL -1 Static SS_LEFT 205 83 48 8 "Sector ID"
CONTROL 3083 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 81 65 12 ""
CONTROL -1 Static SS_LEFT 205 101 48 8 "Sector Name"
CONTROL 3085 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 99 65 12 ""
CONTROL -1 Static SS_LEFT 205 119 48 8 "Update Ref"
CONTROL 3081 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 117 65 12 ""
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 150 150 53 14 "OK"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 209 150 53 14 "Cancel"
CONTROL 3086 Button BS_PUSHBUTTON|WS_TABSTOP 268 150 53 14 "Remove"
END

DIALOG 3027 0 0 320 200 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Database Definition"
CONTROL -1 Static SS_LEFT 7 9 50 8 "Name"
CONTROL 3071 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 50 8 "Type"
CONTROL 3148 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 25 120 12 ""
CONTROL -1 Static SS_LEFT 7 45 50 8 "Location"
CONTROL 3095 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 43 170 12 ""
CONTROL 3073 Button BS_PUSHBUTTON|WS_TABSTOP 233 43 16 12 "..."
CONTROL -1 Static SS_LEFT 7 63 50 8 "User Name"
CONTROL 3075 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 61 120 12 ""
CONTROL -1 Static SS_LEFT 7 81 50 8 "Password"
CONTROL 3084 Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 60 79 120 12 ""
CONTROL -1 Static SS_LEFT 7 99 50 8 "Template"
CONTROL 3070 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 97 120 12 ""
CONTROL -1 Button BS_GROUPBOX 7 115 175 56 "Weekend"
CONTROL 3153 Button BS_AUTOCHECKBOX|WS_TABSTOP 12 127 54 10 "Sunday"
CONTROL 3152 Button BS_AUTOCHECKBOX|WS_TABSTOP 68 127 54 10 "Monday"
CONTROL 3151 Button BS_AUTOCHECKBOX|WS_TABSTOP 124 127 54 10 "Tuesday"
CONTROL 3150 Button BS_AUTOCHECKBOX|WS_TABSTOP 12 141 54 10 "Wednesday"
CONTROL 3154 Button BS_AUTOCHECKBOX|WS_TABSTOP 68 141 54 10 "Thursday"
CONTROL 3045 Button BS_AUTOCHECKBOX|WS_TABSTOP 124 141 54 10 "Friday"
CONTROL 3149 Button BS_AUTOCHECKBOX|WS_TABSTOP 12 155 54 10 "Saturday"
CONTROL -1 Static SS_LEFT 190 63 60 8 "Holidays"
CONTROL 3144 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 190 73 70 12 ""
CONTROL 3145 Button BS_PUSHBUTTON|WS_TABSTOP 265 73 24 12 "Add"
CONTROL 3146 Button BS_PUSHBUTTON|WS_TABSTOP 291 73 24 12 "Del"
CONTROL 3147 ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 190 89 125 90 ""
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 260 7 53 14 "OK"
CONTROL 2 Button BS_PUSHBUTTON|WS_TABSTOP 260 25 53 14 "Cancel"
CONTROL 3086 Button BS_PUSHBUTTON|WS_TABSTOP 260 43 53 14 "Remove"
END

DIALOG 3028 0 0 300 160 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Database Source Manager"
CONTROL -1 Static SS_LEFT 7 7 100 8 "Databases"
CONTROL 3094 SysListView32 LVS_REPORT|LVS_SINGLESEL|WS_BORDER|WS_TABSTOP 7 17 170 60 ""
CONTROL 3087 Button BS_PUSHBUTTON|WS_TABSTOP 183 17 50 14 "Add"
CONTROL 3088 Button BS_PUSHBUTTON|WS_TABSTOP 183 35 50 14 "Edit"
CONTROL -1 Static SS_LEFT 7 85 100 8 "Templates"
CONTROL 3093 ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 95 170 58 ""
CONTROL 3090 Button BS_PUSHBUTTON|WS_TABSTOP 183 95 50 14 "Add"
CONTROL 3092 Button BS_PUSHBUTTON|WS_TABSTOP 183 113 50 14 "Edit"
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 240 7 53 14 "OK"
END

# The chart property sheet's pages.
DIALOG 3029 0 0 230 102 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Line"
CONTROL -1 Static SS_LEFT 7 9 50 8 "Foreground"
CONTROL 3096 Static SS_LEFT|SS_NOTIFY|WS_BORDER 60 7 30 12 ""
CONTROL -1 Static SS_LEFT 100 9 50 8 "Background"
CONTROL 3097 Static SS_LEFT|SS_NOTIFY|WS_BORDER 155 7 30 12 ""
CONTROL 3125 Button BS_PUSHBUTTON|WS_TABSTOP 190 7 33 12 "Swap"
CONTROL -1 Static SS_LEFT 7 29 60 8 "Line Thickness"
CONTROL 3113 Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 70 27 30 12 ""
CONTROL -1 Button BS_GROUPBOX 7 45 216 28 "Style"
CONTROL 3121 Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 57 45 10 "Pen"
CONTROL 3122 Button BS_AUTORADIOBUTTON 64 57 45 10 "Hatch"
CONTROL 3123 Button BS_AUTORADIOBUTTON 114 57 45 10 "User"
CONTROL 3124 Button BS_AUTOCHECKBOX|WS_TABSTOP 164 57 50 10 "Opaque"
CONTROL 3120 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 7 81 216 14 ""
END

DIALOG 3030 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Scale"
CONTROL 3098 Button BS_AUTOCHECKBOX|WS_TABSTOP 7 9 80 10 "Right Side"
CONTROL 3100 Button BS_AUTOCHECKBOX|WS_TABSTOP 7 25 80 10 "Logarithmic"
CONTROL 3101 Button BS_AUTOCHECKBOX|WS_TABSTOP 7 41 80 10 "Percentage"
CONTROL -1 Static SS_LEFT 7 59 40 8 "Count"
CONTROL 3099 Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 57 30 12 ""
CONTROL -1 Static SS_LEFT 7 77 40 8 "Length"
CONTROL 3102 Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 75 30 12 ""
END

DIALOG 3031 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Layout"
CONTROL -1 Static SS_LEFT 7 9 30 8 "Title"
CONTROL 3103 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 183 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 60 "Style"
CONTROL 3104 Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 37 60 10 "Histogram"
CONTROL 3105 Button BS_AUTORADIOBUTTON 14 51 60 10 "Curve"
CONTROL 3106 Button BS_AUTORADIOBUTTON 14 65 60 10 "Point"
CONTROL 3107 Button BS_AUTORADIOBUTTON 94 37 60 10 "Bar"
CONTROL 3108 Button BS_AUTORADIOBUTTON 94 51 60 10 "Candle"
CONTROL 3131 Button BS_AUTOCHECKBOX|WS_TABSTOP 7 93 40 10 "Fix"
END

DIALOG 3033 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Title"
CONTROL -1 Static SS_LEFT 7 9 30 8 "Title"
CONTROL 3115 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 183 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 28 "Grid"
CONTROL 3117 Button BS_AUTOCHECKBOX|WS_TABSTOP 14 37 60 10 "Vertical"
CONTROL 3118 Button BS_AUTOCHECKBOX|WS_TABSTOP 94 37 60 10 "Horizontal"
CONTROL -1 Static SS_LEFT 7 63 40 8 "Ref Date"
CONTROL 3119 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 61 100 12 ""
END

DIALOG 3037 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Filler"
CONTROL -1 Static SS_LEFT 7 9 40 8 "Color"
CONTROL 3126 Static SS_LEFT|SS_NOTIFY|WS_BORDER 50 7 30 12 ""
CONTROL -1 Static SS_LEFT 100 9 50 8 "Back Color"
CONTROL 3128 Static SS_LEFT|SS_NOTIFY|WS_BORDER 155 7 30 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 28 "Style"
CONTROL 3104 Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 37 55 10 "Transparent"
CONTROL 3105 Button BS_AUTORADIOBUTTON 74 37 45 10 "Solid"
CONTROL 3106 Button BS_AUTORADIOBUTTON 124 37 45 10 "Hatched"
CONTROL 3124 Button BS_AUTOCHECKBOX|WS_TABSTOP 174 37 45 10 "Opaque"
CONTROL 3120 ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 7 61 216 14 ""
END

DIALOG 3038 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Text"
CONTROL 3066 Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 7 150 60 ""
CONTROL -1 Static SS_LEFT 165 9 30 8 "Color"
CONTROL 3129 Static SS_LEFT|SS_NOTIFY|WS_BORDER 195 7 28 12 ""
CONTROL 3127 Button BS_PUSHBUTTON|WS_TABSTOP 165 25 58 14 "Font..."
CONTROL 3130 ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 73 216 40 ""
END

# The sortable list's header menu and its right-click menu.
MENU IDR_LIST_CONTEXT
POPUP "XList"
POPUP "Sort"
ITEM ID_LIST_SORT "Ascending"
ITEM ID_LIST_SORTDESC "Descending"
END
POPUP "Sort Within"
ITEM ID_LIST_SORTWITHIN "Ascending"
ITEM ID_LIST_SORTWITHINDESC "Descending"
END
ITEM ID_LIST_FIND "Find..."
ITEM ID_LIST_SELECT "Select"
END
POPUP "RCLICK"
ITEM ID_LIST_COPYALL "Copy All"
ITEM ID_LIST_COPYSELECTED "Copy Selected"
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
