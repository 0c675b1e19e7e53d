# The charting library's own resources (English), found after the host's.
# Every resource, command and control goes by its name in charting/resources/Symbols.txt;
# statics no code reads are -1.
LANGUAGE english

STRINGTABLE
IDS_IND_SMA "Simple Moving Average"
IDS_IND_EMA "Exponential Moving Average"
IDS_IND_BOLLINGER "Bollinger Bands"
IDS_IND_ROC "Rate of Change"
IDS_IND_RSI "Relative Strength Index"
IDS_IND_MFI "Money flow Index"
IDS_IND_MACD "Moving Average Convergence-Divergence"
IDS_IND_STOCHASTIC "%k Stochastic"
IDS_IND_DIFF_MA "Diff. Moving Average"
IDS_IND_DIFF_EMA "Diff. Exp. Moving Average"
IDS_PARAM_PERIOD "Period"
IDS_PARAM_FACTOR "Factor"
IDS_PARAM_STDDEV "StdDev."
IDS_PARAM_SMOOTH "Smooth"
IDS_PARAM_PERIOD_1 "Period 1"
IDS_PARAM_PERIOD_2 "Period 2"
IDS_FUNC_PARAMS_TITLE "%s Parameters"
ID_NORMAL_CURSOR "Select and move drawings\nPointer"
ID_CROSS_HAIR "Follow the cursor across the panes\nCross Hair"
ID_TREND_LINE "Draw a trend line\nTrend Line"
ID_VERTICAL_LINE "Draw a vertical line\nVertical Line"
ID_HORIZONTAL_LINE "Draw a horizontal line\nHorizontal Line"
ID_FIB "Draw Fibonacci levels\nFibonacci"
ID_TEXT "Write a text on the chart\nText"
ID_ZOOM "Zoom to a rectangle\nZoom"
IDS_CLOSE_TITLE "Close"
IDS_VOLUME_TITLE "Volume"
IDS_DERIVED_TITLE "%1 Of %2"
IDS_NO_CHART_COLUMNS "The text has no date and close columns to chart."
ID_ZOOM_IN "Zoom in\nZoom In"
ID_ZOOM_OUT "Zoom out\nZoom Out"
ID_ZOOM_RESET "Reset the zoom\nZoom Reset"
ID_SELECT_STOCK "Select a stock\nSelect Stock"
ID_CHART "Chart\nChart"
END

DIALOG IDD_CHART_PARAMS 0 0 330 230 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Chart Params"
CONTROL -1 Static SS_LEFT 7 9 50 8 "Database"
CONTROL IDC_CHART_PARAMS_DATABASE ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 50 8 "Sectors"
CONTROL IDC_CHART_PARAMS_SECTORS ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 25 120 12 ""
CONTROL -1 Static SS_LEFT 7 45 50 8 "Stock ID"
CONTROL IDC_CHART_PARAMS_STOCK_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 43 70 12 ""
CONTROL -1 Static SS_LEFT 7 63 50 8 "Start Date"
CONTROL IDC_CHART_PARAMS_START_DATE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 61 70 12 ""
CONTROL IDC_CHART_PARAMS_LIST_BUTTON Button BS_PUSHBUTTON|WS_TABSTOP 133 61 16 12 "..."
CONTROL -1 Static SS_LEFT 155 63 12 8 "To"
CONTROL IDC_CHART_PARAMS_END_DATE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 170 61 60 12 ""
CONTROL IDC_CHART_PARAMS_BAR Button BS_AUTOCHECKBOX|WS_TABSTOP 7 80 60 10 "Bar Chart"
CONTROL IDC_CHART_PARAMS_INTRADAY Button BS_AUTOCHECKBOX|WS_TABSTOP 70 80 55 10 "Intraday"
CONTROL IDC_CHART_PARAMS_PORTFOLIO Button BS_AUTOCHECKBOX|WS_TABSTOP 130 80 55 10 "Portfolio"
CONTROL IDC_CHART_PARAMS_USE_DATE Button BS_AUTOCHECKBOX|WS_TABSTOP 190 80 50 10 "Use Date"
CONTROL -1 Button BS_GROUPBOX 7 94 233 42 "Frequency"
CONTROL IDC_CHART_PARAMS_SECOND Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 12 106 50 10 "Second"
CONTROL IDC_CHART_PARAMS_MINUTE Button BS_AUTORADIOBUTTON 67 106 50 10 "Minute"
CONTROL IDC_CHART_PARAMS_HOUR Button BS_AUTORADIOBUTTON 122 106 50 10 "Hour"
CONTROL IDC_CHART_PARAMS_DAY Button BS_AUTORADIOBUTTON 177 106 50 10 "Day"
CONTROL IDC_CHART_PARAMS_WEEK Button BS_AUTORADIOBUTTON|WS_DISABLED 12 120 50 10 "Week"
CONTROL IDC_CHART_PARAMS_MONTH Button BS_AUTORADIOBUTTON 67 120 50 10 "Month"
CONTROL IDC_CHART_PARAMS_QUARTER Button BS_AUTORADIOBUTTON|WS_DISABLED 122 120 50 10 "Quarter"
CONTROL IDC_CHART_PARAMS_YEAR Button BS_AUTORADIOBUTTON|WS_DISABLED 177 120 50 10 "Year"
CONTROL -1 Static SS_LEFT|WS_GROUP 7 144 50 8 "Units"
CONTROL IDC_CHART_PARAMS_UNITS Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 60 142 30 12 ""
CONTROL -1 Static SS_LEFT 100 144 28 8 "Alarm"
CONTROL IDC_CHART_PARAMS_ALARM Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 130 142 110 12 ""
CONTROL IDC_CHART_PARAMS_COMPANIES SysListView32 LVS_REPORT|WS_BORDER|WS_TABSTOP 7 160 233 63 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 270 7 53 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 270 25 53 14 "Cancel"
CONTROL IDC_CHART_PARAMS_ATTRIBUTES Button BS_PUSHBUTTON|WS_TABSTOP 270 43 53 14 "Attributes"
END

DIALOG IDD_ANGLE 0 0 150 52 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Angle"
CONTROL -1 Static SS_LEFT 7 10 40 8 "Angle:"
CONTROL IDC_ANGLE_VALUE Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 8 40 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 97 7 46 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 97 25 46 14 "Cancel"
END

DIALOG IDD_FUNC_PARAMS 0 0 180 60 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Function Parameters"
CONTROL IDC_FUNC_PARAMS_LABEL_1 Static SS_LEFT 7 10 60 8 "Period"
CONTROL IDC_FUNC_PARAMS_VALUE_1 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 70 8 50 12 ""
CONTROL IDC_FUNC_PARAMS_LABEL_2 Static SS_LEFT 7 28 60 8 "Percent"
CONTROL IDC_FUNC_PARAMS_VALUE_2 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 70 26 50 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 127 7 46 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 127 25 46 14 "Cancel"
END

DIALOG IDD_MIN_MAX 0 0 190 64 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Limits"
CONTROL -1 Static SS_LEFT 7 10 40 8 "Minimum"
CONTROL IDC_MIN_MAX_MIN Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 8 50 12 ""
CONTROL IDC_MIN_MAX_MIN_FIXED Button BS_AUTOCHECKBOX|WS_TABSTOP 105 9 30 10 "Fixed"
CONTROL -1 Static SS_LEFT 7 28 40 8 "Maximum"
CONTROL IDC_MIN_MAX_MAX Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 26 50 12 ""
CONTROL IDC_MIN_MAX_MAX_FIXED Button BS_AUTOCHECKBOX|WS_TABSTOP 105 27 30 10 "Fixed"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 137 7 46 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 137 25 46 14 "Cancel"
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

DIALOG IDD_DB_ITEM_DEF 0 0 330 170 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Database Template"
CONTROL -1 Static SS_LEFT 7 9 50 8 "Name"
CONTROL IDC_DB_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 7 150 12 ""
CONTROL IDC_DB_ITEM_KINDS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 27 70 70 ""
CONTROL -1 Static SS_LEFT 85 29 48 8 "Query Name"
CONTROL IDC_DB_ITEM_QUERY_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 27 65 12 ""
CONTROL -1 Static SS_LEFT 85 47 48 8 "Volume"
CONTROL IDC_DB_ITEM_VOLUME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 45 65 12 ""
CONTROL -1 Static SS_LEFT 85 65 48 8 "Close"
CONTROL IDC_DB_ITEM_CLOSE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 63 65 12 ""
CONTROL -1 Static SS_LEFT 85 83 48 8 "Open"
CONTROL IDC_DB_ITEM_OPEN Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 81 65 12 ""
CONTROL -1 Static SS_LEFT 85 101 48 8 "High"
CONTROL IDC_DB_ITEM_HIGH Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 99 65 12 ""
CONTROL -1 Static SS_LEFT 85 119 48 8 "Low"
CONTROL IDC_DB_ITEM_LOW Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 117 65 12 ""
CONTROL -1 Static SS_LEFT 85 137 48 8 "ID"
CONTROL IDC_DB_ITEM_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 135 135 65 12 ""
CONTROL -1 Static SS_LEFT 205 29 48 8 "Date"
CONTROL IDC_DB_ITEM_DATE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 27 65 12 ""
CONTROL -1 Static SS_LEFT 205 47 48 8 "Stock Name"
CONTROL IDC_DB_ITEM_STOCK_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 45 65 12 ""
CONTROL -1 Static SS_LEFT 205 65 48 8 "Symbol"
CONTROL IDC_DB_ITEM_SYMBOL Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 63 65 12 ""
CONTROL -1 Static SS_LEFT 205 83 48 8 "Sector ID"
CONTROL IDC_DB_ITEM_SECTOR_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 81 65 12 ""
CONTROL -1 Static SS_LEFT 205 101 48 8 "Sector Name"
CONTROL IDC_DB_ITEM_SECTOR_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 99 65 12 ""
CONTROL -1 Static SS_LEFT 205 119 48 8 "Update Ref"
CONTROL IDC_DB_ITEM_UPDATE_REF Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 255 117 65 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 150 150 53 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 209 150 53 14 "Cancel"
CONTROL IDC_DB_REMOVE Button BS_PUSHBUTTON|WS_TABSTOP 268 150 53 14 "Remove"
END

DIALOG IDD_DBS_DEF 0 0 320 200 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Database Definition"
CONTROL -1 Static SS_LEFT 7 9 50 8 "Name"
CONTROL IDC_DB_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 50 8 "Type"
CONTROL IDC_DBS_TYPE ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 25 120 12 ""
CONTROL -1 Static SS_LEFT 7 45 50 8 "Location"
CONTROL IDC_DBS_LOCATION Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 43 170 12 ""
CONTROL IDC_DBS_BROWSE Button BS_PUSHBUTTON|WS_TABSTOP 233 43 16 12 "..."
CONTROL -1 Static SS_LEFT 7 63 50 8 "User Name"
CONTROL IDC_DBS_USER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 61 120 12 ""
CONTROL -1 Static SS_LEFT 7 81 50 8 "Password"
CONTROL IDC_DBS_PASSWORD Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 60 79 120 12 ""
CONTROL -1 Static SS_LEFT 7 99 50 8 "Template"
CONTROL IDC_DBS_TEMPLATE ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 60 97 120 12 ""
CONTROL -1 Button BS_GROUPBOX 7 115 175 56 "Weekend"
CONTROL IDC_DBS_SUNDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 12 127 54 10 "Sunday"
CONTROL IDC_DBS_MONDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 68 127 54 10 "Monday"
CONTROL IDC_DBS_TUESDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 124 127 54 10 "Tuesday"
CONTROL IDC_DBS_WEDNESDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 12 141 54 10 "Wednesday"
CONTROL IDC_DBS_THURSDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 68 141 54 10 "Thursday"
CONTROL IDC_DBS_FRIDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 124 141 54 10 "Friday"
CONTROL IDC_DBS_SATURDAY Button BS_AUTOCHECKBOX|WS_TABSTOP 12 155 54 10 "Saturday"
CONTROL -1 Static SS_LEFT 190 63 60 8 "Holidays"
CONTROL IDC_DBS_NEW_HOLIDAY Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 190 73 70 12 ""
CONTROL IDC_DBS_ADD_HOLIDAY Button BS_PUSHBUTTON|WS_TABSTOP 265 73 24 12 "Add"
CONTROL IDC_DBS_DEL_HOLIDAY Button BS_PUSHBUTTON|WS_TABSTOP 291 73 24 12 "Del"
CONTROL IDC_DBS_HOLIDAYS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 190 89 125 90 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 260 7 53 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 260 25 53 14 "Cancel"
CONTROL IDC_DB_REMOVE Button BS_PUSHBUTTON|WS_TABSTOP 260 43 53 14 "Remove"
END

DIALOG IDD_DBS_MANAGER 0 0 300 160 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Database Source Manager"
CONTROL -1 Static SS_LEFT 7 7 100 8 "Databases"
CONTROL IDC_DBS_MANAGER_DATABASES SysListView32 LVS_REPORT|LVS_SINGLESEL|WS_BORDER|WS_TABSTOP 7 17 170 60 ""
CONTROL IDC_DBS_MANAGER_ADD_DB Button BS_PUSHBUTTON|WS_TABSTOP 183 17 50 14 "Add"
CONTROL IDC_DBS_MANAGER_EDIT_DB Button BS_PUSHBUTTON|WS_TABSTOP 183 35 50 14 "Edit"
CONTROL -1 Static SS_LEFT 7 85 100 8 "Templates"
CONTROL IDC_DBS_MANAGER_ITEMS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 95 170 58 ""
CONTROL IDC_DBS_MANAGER_ADD_ITEM Button BS_PUSHBUTTON|WS_TABSTOP 183 95 50 14 "Add"
CONTROL IDC_DBS_MANAGER_EDIT_ITEM Button BS_PUSHBUTTON|WS_TABSTOP 183 113 50 14 "Edit"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 240 7 53 14 "OK"
END

# The chart property sheet's pages.
DIALOG IDD_PAGE_LINE 0 0 230 102 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Line"
CONTROL -1 Static SS_LEFT 7 9 50 8 "Foreground"
CONTROL IDC_PAGE_LINE_FOREGROUND Static SS_LEFT|SS_NOTIFY|WS_BORDER 60 7 30 12 ""
CONTROL -1 Static SS_LEFT 100 9 50 8 "Background"
CONTROL IDC_PAGE_LINE_BACKGROUND Static SS_LEFT|SS_NOTIFY|WS_BORDER 155 7 30 12 ""
CONTROL IDC_PAGE_LINE_SWAP Button BS_PUSHBUTTON|WS_TABSTOP 190 7 33 12 "Swap"
CONTROL -1 Static SS_LEFT 7 29 60 8 "Line Thickness"
CONTROL IDC_PAGE_LINE_THICKNESS Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 70 27 30 12 ""
CONTROL -1 Button BS_GROUPBOX 7 45 216 28 "Style"
CONTROL IDC_PAGE_LINE_PEN Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 57 45 10 "Pen"
CONTROL IDC_PAGE_LINE_HATCH Button BS_AUTORADIOBUTTON 64 57 45 10 "Hatch"
CONTROL IDC_PAGE_LINE_USER Button BS_AUTORADIOBUTTON 114 57 45 10 "User"
CONTROL IDC_PAGE_OPAQUE Button BS_AUTOCHECKBOX|WS_TABSTOP 164 57 50 10 "Opaque"
CONTROL IDC_PAGE_PATTERN ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 7 81 216 14 ""
END

DIALOG IDD_PAGE_SCALE 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Scale"
CONTROL IDC_PAGE_SCALE_RIGHT_SIDE Button BS_AUTOCHECKBOX|WS_TABSTOP 7 9 80 10 "Right Side"
CONTROL IDC_PAGE_SCALE_LOG Button BS_AUTOCHECKBOX|WS_TABSTOP 7 25 80 10 "Logarithmic"
CONTROL IDC_PAGE_SCALE_PERCENT Button BS_AUTOCHECKBOX|WS_TABSTOP 7 41 80 10 "Percentage"
CONTROL -1 Static SS_LEFT 7 59 40 8 "Count"
CONTROL IDC_PAGE_SCALE_COUNT Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 57 30 12 ""
CONTROL -1 Static SS_LEFT 7 77 40 8 "Length"
CONTROL IDC_PAGE_SCALE_LENGTH Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 50 75 30 12 ""
END

DIALOG IDD_PAGE_LAYOUT 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Layout"
CONTROL -1 Static SS_LEFT 7 9 30 8 "Title"
CONTROL IDC_PAGE_LAYOUT_TITLE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 183 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 60 "Style"
CONTROL IDC_PAGE_LAYOUT_HISTOGRAM Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 37 60 10 "Histogram"
CONTROL IDC_PAGE_LAYOUT_CURVE Button BS_AUTORADIOBUTTON 14 51 60 10 "Curve"
CONTROL IDC_PAGE_LAYOUT_POINT Button BS_AUTORADIOBUTTON 14 65 60 10 "Point"
CONTROL IDC_PAGE_LAYOUT_BAR Button BS_AUTORADIOBUTTON 94 37 60 10 "Bar"
CONTROL IDC_PAGE_LAYOUT_CANDLE Button BS_AUTORADIOBUTTON 94 51 60 10 "Candle"
CONTROL IDC_PAGE_LAYOUT_FIX Button BS_AUTOCHECKBOX|WS_TABSTOP 7 93 40 10 "Fix"
END

DIALOG IDD_PAGE_TITLE 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Title"
CONTROL -1 Static SS_LEFT 7 9 30 8 "Title"
CONTROL IDC_PAGE_TITLE_TEXT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 183 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 28 "Grid"
CONTROL IDC_PAGE_TITLE_VERTICAL Button BS_AUTOCHECKBOX|WS_TABSTOP 14 37 60 10 "Vertical"
CONTROL IDC_PAGE_TITLE_HORIZONTAL Button BS_AUTOCHECKBOX|WS_TABSTOP 94 37 60 10 "Horizontal"
CONTROL -1 Static SS_LEFT 7 63 40 8 "Ref Date"
CONTROL IDC_PAGE_TITLE_REF_DATE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 61 100 12 ""
END

DIALOG IDD_PAGE_FILLER 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Filler"
CONTROL -1 Static SS_LEFT 7 9 40 8 "Color"
CONTROL IDC_PAGE_FILLER_COLOR Static SS_LEFT|SS_NOTIFY|WS_BORDER 50 7 30 12 ""
CONTROL -1 Static SS_LEFT 100 9 50 8 "Back Color"
CONTROL IDC_PAGE_FILLER_BACK Static SS_LEFT|SS_NOTIFY|WS_BORDER 155 7 30 12 ""
CONTROL -1 Button BS_GROUPBOX 7 25 216 28 "Style"
CONTROL IDC_PAGE_FILLER_TRANSPARENT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 37 55 10 "Transparent"
CONTROL IDC_PAGE_FILLER_SOLID Button BS_AUTORADIOBUTTON 74 37 45 10 "Solid"
CONTROL IDC_PAGE_FILLER_HATCHED Button BS_AUTORADIOBUTTON 124 37 45 10 "Hatched"
CONTROL IDC_PAGE_OPAQUE Button BS_AUTOCHECKBOX|WS_TABSTOP 174 37 45 10 "Opaque"
CONTROL IDC_PAGE_PATTERN ComboBox CBS_DROPDOWNLIST|WS_TABSTOP 7 61 216 14 ""
END

DIALOG IDD_PAGE_TEXT 0 0 230 120 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Text"
CONTROL IDC_PAGE_TEXT_TEXT Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 7 150 60 ""
CONTROL -1 Static SS_LEFT 165 9 30 8 "Color"
CONTROL IDC_PAGE_TEXT_COLOR Static SS_LEFT|SS_NOTIFY|WS_BORDER 195 7 28 12 ""
CONTROL IDC_PAGE_TEXT_FONT Button BS_PUSHBUTTON|WS_TABSTOP 165 25 58 14 "Font..."
CONTROL IDC_PAGE_TEXT_CHARS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 73 216 40 ""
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
