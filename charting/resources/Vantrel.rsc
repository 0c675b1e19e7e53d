# The charting library's own resources (English), found after the host's.
# Ids are numbers: 1 is OK and 2 Cancel.
LANGUAGE english

STRINGTABLE
32824 "Zoom in\nZoom In"
32825 "Zoom out\nZoom Out"
32826 "Reset the zoom\nZoom Reset"
32827 "Select a stock\nSelect Stock"
32828 "Chart\nChart"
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

TOOLBAR 3011 9 9
BUTTON 32828
BUTTON 32824
BUTTON 32825
BUTTON 32826
SEPARATOR
BUTTON 32827
END

# Cursors: the hot spot, then the 16 rows of a 16 x 16 mask ('#' black, '.' white, ' ' clear).
DATA CURSOR 3012 "7 7|       #        |       #        |       #        |       #        |       #        |                |#####     ##### |                |       #        |       #        |       #        |       #        |       #        |                |                |                "
DATA CURSOR 3014 "0 0|#               |##              |#.#             |#..#            |#...#           |#....#          |#.....#         |#......#        |#.......#       |#....#####      |#..#..#         |#.# #..#        |##  #..#        |#    #..#       |     #..#       |      ##        "

MENU 3004
POPUP "Graph"
POPUP "Type"
ITEM 32795 "Histogram"
ITEM 32793 "Curve"
ITEM 32794 "Point"
ITEM 32801 "Bar"
ITEM 32802 "Candle"
END
ITEM 32778 "Color..."
ITEM 32877 "Copy"
ITEM 32848 "Show"
ITEM 32887 "Compare"
SEPARATOR
ITEM 32800 "Remove"
ITEM 32868 "Properties..."
ITEM 32872 "XWnd Properties..."
ITEM 32808 "XWnd Color..."
END
POPUP "Axis"
ITEM 32792 "Limits..."
ITEM 32861 "Log Scale"
ITEM 32863 "% Scale"
SEPARATOR
ITEM 32867 "Properties..."
END
POPUP "View"
POPUP "Windows"
ITEM 32873 "Info"
END
ITEM 32871 "Properties..."
POPUP "XWnd"
ITEM 32808 "Color..."
ITEM 32872 "Properties..."
END
END
END
