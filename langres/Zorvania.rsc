# The Arabic resources, under the same ids as the English set. Dialogs are marked RTL so
# that their controls are mirrored.
LANGUAGE arabic RTL

STRINGTABLE
IDR_MAINFRAME "أولبم"
ID_CHAT "محادثة مستخدم آخر في السوق\nالمحادثة"
ID_NEWS_READER "عرض عناوين الأخبار ومقالاتها\nقارئ الأخبار (Ctrl+Shift+N)"
ID_WEBSITE "فتح موقع الويب في المتصفح\nموقع الويب (Ctrl+Shift+W)"
ID_WEBSITE2 "فتح موقع الأخبار في جلسة خاصة\nأخبار الويب"
ID_BUTTON32929 "العودة إلى الصفحة السابقة\nرجوع"
ID_FORWARD "التقدم إلى الصفحة التالية\nتقدم"
ID_HOME "العودة إلى الصفحة الأولى\nالبداية"
ID_COMMUNITY "فتح الأندية: أعضاؤها وأنواع موادها وموادها\nالأندية"
ID_MAIN_UPLOAD_LAYOUT "مشاركة التخطيط الحالي مع المستخدمين الآخرين\nرفع التخطيط"
ID_MAIN_UPLOAD2 "مشاركة ملف مستند مع المستخدمين الآخرين\nرفع المستندات"
ID_UPLOAD_LINK "مشاركة عنوان ويب مع المستخدمين الآخرين\nرفع رابط ويب"
ID_MAIN_HTML "عرض حالة الاتصال بالسوق: المستخدم والمكرر والذاكرة وزمن الاستجابة والرسائل\nتشخيص الاتصال (Ctrl+Shift+G)"
IDS_VESK_BUY "شراء"
IDS_VESK_SELL "بيع"
IDS_STR_ISIN "رقم التعريف الدولي"
IDS_STR_SYMBOL_CODE "رمز السهم"
IDS_STR_NAME_ENG "الاسم بالإنجليزية"
IDS_STR_NAME_ARAB "الاسم بالعربية"
IDS_FIND_ISIN "رقم التعريف"
IDS_FIND_REUTERS "رويترز"
IDS_FIND_ENGLISH_NAME "الاسم بالإنجليزية"
IDS_FIND_ARABIC_NAME "الاسم بالعربية"
IDS_FIND_SYMBOL_CODE "رمز السهم"
ID_MIDI_CLOSE "إغلاق"
ID_MIDI_MAXIMIZE "تكبير"
ID_MIDI_MINIMIZE "تصغير"
ID_MIDI_RIBBON "الشريط"
ID_MIDI_RESTORE "استعادة"
IDS_ASK_TO_SAVE "هل تريد حفظ التغييرات في %1؟"
ID_FRAME_THEME "تحرير سمة الإطار\nالسمة"
ID_MAINVIEW_VISUALS "تغيير مظهر العرض\nالمظهر"
ID_MAINVIEW_COPY "نسخ العرض\nنسخ"
ID_BUTTON33178 "خلفية العرض\nالخلفية"
ID_MAINVIEW_INFO "إدارة العرض\nإدارة"
ID_MAINVIEW_HIDE "إخفاء الشريط\nإخفاء"
ID_FILE_NEW_POSITION "فتح عرض مراكز جديد\nعرض مراكز جديد (Ctrl+Shift+P)"
ID_POSCOPTEXT_ID_ISIN "عنونة الخلايا برقم التعريف الدولي\nرقم التعريف"
ID_POSCOPTEXT_ID_NAMEENG "عنونة الخلايا بالاسم الإنجليزي\nالاسم بالإنجليزية"
ID_POSCOPTEXT_ID_NAMEARAB "عنونة الخلايا بالاسم العربي\nالاسم بالعربية"
ID_POSCOPTEXT_ID_REUTERS "عنونة الخلايا برمز رويترز\nرويترز"
ID_POSCOPTEXT_ID_SYMBOL "عنونة الخلايا برمز السهم\nرمز السهم"
ID_POSCOPTEXT_UPLOAD "رفع عرض المراكز إلى الخادم\nرفع"
IDS_STR_PW_SPEC "يجب ألا تقل كلمة المرور عن %d أحرف ولا تزيد على %d.\nويجب أن تجمع بين الحروف والأرقام."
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
# The main tool bar's tool tips.
ID_FILE_NEW "فتح شاشة بيانات جديدة\nشاشة بيانات جديدة (Ctrl+N)"
ID_FILE_OPEN "فتح مستند\nفتح (Ctrl+O)"
ID_FILE_SAVE "حفظ المستند النشط\nحفظ (Ctrl+S)"
ID_FILE_PRINT "طباعة النافذة النشطة\nطباعة (Ctrl+P)"
ID_FILE_PRINT_PREVIEW "عرض صفحات النافذة النشطة كما ستطبع\nمعاينة الطباعة (Ctrl+F2)"
ID_LANGUAGE "تبديل لغة الواجهة\nاللغة"
ID_Menu "إظهار شريط القوائم أو إخفاؤه\nشريط القوائم (Ctrl+Shift+B)"
ID_APP_EXIT "إنهاء البرنامج\nخروج"
ID_MAIN_SYMBOLFIND "إظهار البحث عن رمز أو إخفاؤه\nبحث عن رمز (Ctrl+F)"
ID_COND_CONDITION "عرض مصدر بيانات العرض وتعديل العنوان والحد الأعلى\nمعلومات"
ID_FILE_NEW_TREE "فتح شجرة تنقل جديدة\nشجرة (Ctrl+Shift+T)"
ID_SELLIST_MARKETS "فتح نافذة اختيار الأسواق\nالأسواق (Ctrl+Shift+M)"
ID_SELLIST_STATISTICS "فتح نافذة اختيار إحصاءات السوق\nالإحصاءات"
ID_SELLIST_SYMBOLS "فتح نافذة اختيار الأسهم\nالأسهم (Ctrl+Shift+L)"
ID_SELLIST_QUERY "فتح نافذة اختيار من استعلاماتك\nعرض البيانات الديناميكي"
ID_DATABASE_SECTORS "اختيار شركة حسب قطاعها\nالقطاعات"
ID_ADMINISTRATOR_LAYOUTTREE "إظهار شجرة التخطيط للأزرار والأشرطة والعروض\nشجرة التخطيط (Ctrl+Shift+Y)"
ID_VIEW_SMALLICON "إظهار عناصر قائمة التخطيط أيقونات صغيرة في صفوف\nأيقونات صغيرة"
ID_VIEW_LARGEICON "إظهار عناصر قائمة التخطيط أيقونات كبيرة\nأيقونات كبيرة"
ID_VIEW_LIST "إظهار عناصر قائمة التخطيط في أعمدة\nقائمة"
ID_VIEW_DETAILS "إظهار عناصر قائمة التخطيط واحدًا تحت الآخر\nتفاصيل"
ID_VIEW_LINEUP "محاذاة أيقونات قائمة التخطيط على الشبكة\nمحاذاة الأيقونات"
ID_REPORTS "إدارة التقارير المحفوظة ومعاينتها\nالتقارير (Ctrl+Shift+R)"
ID_COLUMN_ATTRIBS "تعديل تعريفات مكتبة الأعمدة\nتعريفات الأعمدة (Ctrl+Shift+D)"
ID_APP_ABOUT "عرض إصدار البرنامج\nحول"
ID_NEW_SW "تحميل البرنامج الجديد وتثبيته\nتحديث البرنامج"
ID_HELP_CONTENTS "عرض محتويات المساعدة\nالمحتويات (F1)"
ID_CONTEXT_HELP "عرض مساعدة النافذة تحت المؤشر\nالمساعدة التفاعلية (Shift+F1)"
ID_FILE_VESK "فتح اتصالات الوسيط\nاتصال الوسيط (Ctrl+Shift+V)"
ID_VESK_DISCONNECT "قطع أول اتصال بالوسيط\nقطع اتصال الوسيط"
IDS_VESK_ERR_NOT_IDENTICAL "كلمتا المرور غير متطابقتين"
IDS_VESK_PW_2 "كلمة المرور 2"
IDS_VESK_3Q "3 أسئلة"
ID_RECTANGLE "رسم مستطيل\nمستطيل"
ID_CIRCLE "رسم دائرة\nدائرة"
ID_SCROLL "عرض الرمز التالي الذي عرضه هذا الرسم\nالتالي"
ID_GRAPH_MENU "عرض قائمة الرسم\nقائمة الرسم"
ID_FILE_NEW_GRAPH "فتح رسم بياني لرمز\nرسم بياني جديد (Ctrl+G)"
IDS_VESK_NEWORDER "أمر جديد"
IDS_VESK_MODIFY "تعديل"
IDS_VESK_LIMITPRICE "سعر محدد"
IDS_VESK_MARKETPRICE "سعر السوق"
IDS_VESK_BOOKKEEPER "أمين الحفظ"
IDS_VESK_LIMITDATE "تاريخ الصلاحية"
IDS_VESK_NOLIMITDATE "بدون تاريخ صلاحية"
IDS_VESK_ORDERVIA "قناة الأمر"
IDS_VESK_EXECUTIONRULE "قاعدة التنفيذ"
IDS_VESK_BLOCKLIMIT "حد الكتلة"
IDS_VESK_NOBLOCKLIMIT "بدون حد كتلة"
IDS_VESK_SELL_SHORT "بيع على المكشوف"
IDS_VESK_BUY_TO_COVER "شراء للتغطية"
IDS_VESK_ORDERS_OF "أوامر الحساب"
IDS_VESK_FREE_STOCKS_OF "الأسهم الحرة للحساب"
IDS_VESK_MODIFY_ORDER "تعديل الأمر"
IDS_VESK_ORDER_FOR "للحساب"
IDS_VESK_NO_REPLY "انقطع الاتصال قبل أن يرد الوسيط على هذه الأوامر. تُظهر نافذة الأوامر بعد تحديثها ما إذا كان كل منها قد سُجل:"
IDS_VESK_NO_ANSWER "لا رد"
IDS_WORKBOOK_UNOPENED "تمت كتابة المصنف %s، ولكن لم يفتحه أي برنامج."
IDS_OPEN_KIND "فتح"
IDS_OPEN_WHICH_KIND "ما نوع المستند %s؟"
IDS_ALL_TRADES_OF "كل صفقات %s"
IDS_EMPTY_VIEW "فارغة"
IDS_OFFICER_OF "المسؤول (%s)"
IDS_CANNOT_SAVE "تعذر حفظ %s"
IDS_CANNOT_SAVE_THEMES "تعذر حفظ السمات في %s"
IDS_SAVE_CAPTION "حفظ"
IDS_SAVE_LAYOUT_CAPTION "حفظ التخطيط"
IDS_SAVE_WORKSPACE_CAPTION "حفظ مساحة العمل"
IDS_THEMES_CAPTION "السمات"
IDS_PAGE_OF "صفحة %d من %d "
IDS_PRINT_PREVIEW_TITLE "معاينة الطباعة"
IDS_DIAG_USER_ID "رقم المستخدم"
IDS_DIAG_REPEATER "المكرر"
IDS_DIAG_SYSTEM "النظام"
IDS_DIAG_MEMORY "الذاكرة"
IDS_DIAG_PING "زمن الاستجابة"
IDS_DIAG_MESSAGES "الرسائل"
IDS_DIAG_DISCONNECTIONS "مرات الانقطاع"
IDS_DEFAULTS_CAPTION "الإعدادات الافتراضية"
IDS_EQUIS_CAPTION "مدير ربط MetaStock"
IDS_VOTE_TITLE "العنوان"
ID_MAIN_VESKORDER "فتح نموذج أمر جديد للحساب\nأمر جديد"
ID_MAIN_CANCELVESKORDER "إلغاء الأمر المفتوح المحدد\nإلغاء الأمر"
ID_MAIN_MODIFYVESKORDER "تعديل الأمر المفتوح المحدد\nتعديل الأمر"
ID_VESKORDERS_PRIVATE "جعل الأمر المحدد خاصا أو عاديا\nخاص"
ID_VESKACC_FIND "البحث في حسابات الوسيط\nبحث عن حساب"
ID_FILTER_NONE "عرض كل الأوامر\nبدون تصفية"
ID_FILTER_BYACCOUNT "حساب الأمر المحدد فقط\nحسب الحساب"
ID_FILTER_BYDATE "تاريخ الأمر المحدد فقط\nحسب التاريخ"
ID_BYORDERSTATE_SELECTED "حالة الأمر المحدد فقط\nحسب حالة الأمر"
ID_FILTER_BYORDERTYPE "نوع الأمر المحدد فقط\nحسب نوع الأمر"
ID_FILTER_BYSYMBOL "رمز الأمر المحدد فقط\nحسب الرمز"
ID_VESKMANORDERS_LOG "العمل على حساب الأمر المحدد\nالدخول على الحساب"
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

# The browser frame's tool bar: Back, Forward and Home.
TOOLBAR IDR_TOOLBAR1 16 15
BUTTON ID_BUTTON32929
BUTTON ID_FORWARD
SEPARATOR
BUTTON ID_HOME
END

# The HTML dialogs: an empty dialog whose client is the browser pane, and its two pages.
DIALOG IDD_HTML 0 0 316 183 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "أولبم" RTL
END
DATA HTML IDR_CONFIRM "<!DOCTYPE html><html dir='rtl' lang='ar'><head><meta charset='utf-8'><style>body{font-family:sans-serif;font-size:9pt;margin:8px;background:#F0F0F0;color:#202020}table{border-collapse:collapse;width:100%;background:#FFFFFF}td{padding:3px 6px;border:1px solid #C8C8C8}td.style1{font-weight:bold;width:35%;background:#E4ECF7}form{background:#FFFFFF;border:1px solid #C8C8C8;padding:6px}form label{display:block;margin-top:4px}form input,form textarea{width:95%}p{margin:8px 0}button{min-width:72px;margin-left:6px}</style><script>document.addEventListener('keydown',function(e){if(e.keyCode==116){e.preventDefault();}},true);</script></head><body><table id='Main'><tr><td class='style1'></td><td class='style2'></td></tr></table><p id='prompt'>يرجى تأكيد قبول الكائن المرسل.</p><button type='button' id='ok'>قبول</button><button type='button' id='Cancel'>إلغاء</button></body></html>"
DATA HTML IDR_FORM_EMPTY "<!DOCTYPE html><html dir='rtl' lang='ar'><head><meta charset='utf-8'><style>body{font-family:sans-serif;font-size:9pt;margin:8px;background:#F0F0F0;color:#202020}table{border-collapse:collapse;width:100%;background:#FFFFFF}td{padding:3px 6px;border:1px solid #C8C8C8}td.style1{font-weight:bold;width:35%;background:#E4ECF7}form{background:#FFFFFF;border:1px solid #C8C8C8;padding:6px}form label{display:block;margin-top:4px}form input,form textarea{width:95%}p{margin:8px 0}button{min-width:72px;margin-left:6px}</style><script>document.addEventListener('keydown',function(e){if(e.keyCode==116){e.preventDefault();}},true);document.addEventListener('contextmenu',function(e){var t=e.target.tagName;if(t!='INPUT'&&t!='TEXTAREA'){e.preventDefault();}});</script></head><body><form id='Main' onsubmit='return false'></form><p id='prompt'>يرجى تأكيد قبول الكائن المرسل.</p><button type='button' id='ok'>قبول</button><button type='button' id='Cancel'>إلغاء</button></body></html>"

# The notes of a club item.
DIALOG IDD_CLUB 0 0 220 118 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "تحرير" RTL
CONTROL -1 Static SS_LEFT 8 6 204 8 "ملاحظة بالإنجليزية"
CONTROL IDC_CLUB_NOTE_ENG Edit ES_MULTILINE|WS_BORDER|WS_TABSTOP 8 16 204 32 ""
CONTROL -1 Static SS_LEFT 8 52 204 8 "ملاحظة بالعربية"
CONTROL IDC_CLUB_NOTE_ARAB Edit ES_MULTILINE|WS_BORDER|WS_TABSTOP 8 62 204 32 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 108 98 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 162 98 50 14 "إلغاء"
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
DIALOG IDD_STATE 0 0 346 20 STYLE WS_CHILD FONT 8 "MS Shell Dlg" RTL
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
POPUP "&ملف"
POPUP "&جديد"
ITEM ID_FILE_NEW_DATA "&شاشة بيانات\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&رسم بياني...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&عرض المراكز\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&شجرة\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&قائمة اختيار\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "شاشة بيانات &ديناميكية"
ITEM ID_SELLIST_MARKETS "قائمة الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "قائمة الإ&حصاءات"
END
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
SEPARATOR
ITEM ID_FILE_LOAD "&تحميل مساحة العمل..."
ITEM ID_FILE_SAVE_ALL "حفظ مساحة ال&عمل"
ITEM ID_FILE_SAVEGROUP "حفظ ال&تخطيط..."
SEPARATOR
ITEM ID_FILE_PRINT "&طباعة...\tCtrl+P"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "ملف حديث"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&عرض"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_VIEW_TOPBAR "الشريط ال&علوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأ&يسر"
ITEM ID_Menu "شريط ال&قوائم\tCtrl+Shift+B"
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة ال&مخفية"
SEPARATOR
ITEM ID_VIEW_TICKER "شريط الأ&خبار"
ITEM ID_VIEW_SYMBOLTICKER "شريط الر&موز"
ITEM ID_MAIN_SYMBOLFIND "&بحث عن رمز\tCtrl+F"
POPUP "ال&سوق"
ITEM ID_MARKET_JUNK "الأسواق"
END
SEPARATOR
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "السمة ال&تالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة..."
ITEM ID_DATABASE_COLORS "&لوحة الألوان..."
SEPARATOR
ITEM ID_MESSAGES "ال&رسائل"
END
POPUP "&أدوات"
ITEM ID_MAIN_EQUISMAN "ربط &ميتاستوك..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
END
POPUP "الا&ختيارات"
ITEM ID_SELLIST_MARKETS "الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "الإ&حصاءات"
ITEM ID_SELLIST_SYMBOLS "الأ&سهم\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "عرض البيانات ال&ديناميكي"
END
POPUP "ال&تداول"
ITEM ID_FILE_VESK "اتصال ال&وسيط..."
ITEM ID_VESK_DISCONNECT "&قطع اتصال الوسيط"
END
POPUP "ال&مجتمع"
ITEM ID_CHAT "ال&محادثة\tCtrl+Shift+C"
ITEM ID_NEWS_READER "قارئ الأ&خبار\tCtrl+Shift+N"
ITEM ID_COMMUNITY "الأ&ندية\tCtrl+Shift+U"
ITEM ID_MAIN_HTML "&تشخيص الاتصال\tCtrl+Shift+G"
SEPARATOR
ITEM ID_WEBSITE "موقع ال&ويب\tCtrl+Shift+W"
ITEM ID_WEBSITE2 "أخبار ال&ويب"
END
POPUP "&المسؤول"
ITEM ID_ADMINISTRATOR_COLORS "الأ&لوان..."
ITEM ID_DEFAULTS "الإعدادات ال&افتراضية..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_USERS_MAINTAIN "ال&مستخدمون..."
ITEM ID_USERS_CONFIG "إ&عدادات المستخدمين..."
END
POPUP "&نافذة"
ITEM ID_WINDOW_CASCADE "ت&تالي"
ITEM ID_WINDOW_TILE_HORZ "تر&تيب متجاور"
ITEM ID_WINDOW_ARRANGE "ترتيب الأ&يقونات"
END
POPUP "&تعليمات"
ITEM ID_HELP_CONTENTS "ال&محتويات\tF1"
ITEM ID_CONTEXT_HELP "المساعدة ال&تفاعلية\tShift+F1"
ITEM ID_NEW_SW "&تحديث البرنامج"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

# The navigator's menu (as in the English set).
MENU IDR_TVIEWTYPE
POPUP "&ملف"
POPUP "&جديد"
ITEM ID_FILE_NEW_DATA "&شاشة بيانات\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&رسم بياني...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&عرض المراكز\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&شجرة\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&قائمة اختيار\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "شاشة بيانات &ديناميكية"
ITEM ID_SELLIST_MARKETS "قائمة الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "قائمة الإ&حصاءات"
END
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
SEPARATOR
ITEM ID_FILE_LOAD "&تحميل مساحة العمل..."
ITEM ID_FILE_SAVE_ALL "حفظ مساحة ال&عمل"
ITEM ID_FILE_SAVEGROUP "حفظ ال&تخطيط..."
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "ملف حديث"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&أوامر"
ITEM ID_COMMANDS_NEWFOLDER "مجلد &جديد"
ITEM ID_COMMANDS_DELETE "&حذف"
ITEM ID_COMMANDS_SHOWALL "إظهار ال&كل"
ITEM ID_COMMANDS_MINIMIZEALL "&تصغير الكل"
ITEM ID_COMMANDS_FILL "ت&عبئة"
SEPARATOR
ITEM ID_COMMANDS_ONTOP "في ال&مقدمة دائماً"
END
POPUP "&عرض"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_VIEW_TOPBAR "الشريط ال&علوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأ&يسر"
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة ال&مخفية"
SEPARATOR
ITEM ID_VIEW_TICKER "شريط الأ&خبار"
ITEM ID_VIEW_SYMBOLTICKER "شريط الر&موز"
ITEM ID_MAIN_SYMBOLFIND "&بحث عن رمز\tCtrl+F"
POPUP "ال&سوق"
ITEM ID_MARKET_JUNK "الأسواق"
END
SEPARATOR
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "السمة ال&تالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة..."
ITEM ID_DATABASE_COLORS "&لوحة الألوان..."
SEPARATOR
ITEM ID_MESSAGES "ال&رسائل"
END
POPUP "&أدوات"
ITEM ID_MAIN_EQUISMAN "ربط &ميتاستوك..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
END
POPUP "الا&ختيارات"
ITEM ID_SELLIST_MARKETS "الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "الإ&حصاءات"
ITEM ID_SELLIST_SYMBOLS "الأ&سهم\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "عرض البيانات ال&ديناميكي"
END
POPUP "ال&تداول"
ITEM ID_FILE_VESK "اتصال ال&وسيط...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&قطع اتصال الوسيط"
END
POPUP "ال&مجتمع"
ITEM ID_CHAT "ال&محادثة\tCtrl+Shift+C"
ITEM ID_NEWS_READER "قارئ الأ&خبار\tCtrl+Shift+N"
ITEM ID_COMMUNITY "الأ&ندية\tCtrl+Shift+U"
ITEM ID_MAIN_HTML "&تشخيص الاتصال\tCtrl+Shift+G"
SEPARATOR
ITEM ID_WEBSITE "موقع ال&ويب\tCtrl+Shift+W"
ITEM ID_WEBSITE2 "أخبار ال&ويب"
END
POPUP "&المسؤول"
ITEM ID_ADMINISTRATOR_COLORS "الأ&لوان..."
ITEM ID_DEFAULTS "الإعدادات ال&افتراضية..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&شجرة التخطيط\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "ال&مستخدمون..."
ITEM ID_USERS_CONFIG "إ&عدادات المستخدمين..."
END
POPUP "&نافذة"
ITEM ID_WINDOW_CASCADE "ت&تالي"
ITEM ID_WINDOW_TILE_HORZ "تر&تيب متجاور"
ITEM ID_WINDOW_ARRANGE "ترتيب الأ&يقونات"
END
POPUP "&تعليمات"
ITEM ID_HELP_CONTENTS "ال&محتويات\tF1"
ITEM ID_CONTEXT_HELP "المساعدة ال&تفاعلية\tShift+F1"
ITEM ID_NEW_SW "&تحديث البرنامج"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

# The frame's context menus: 0 a band's, 1 the frame's own ("Main").
MENU IDR_CRTYPE
POPUP "سياق"
ITEM ID_CONTEXT_SHOWHIDDEN "&إظهار المخفي"
ITEM ID_CONTEXT_HIDE "&إخفاء الشريط"
ITEM ID_CONTEXT_REMOVE "&إزالة الشريط"
END
POPUP "رئيسي"
POPUP "&عرض"
ITEM ID_VIEW_LEFTBAR "الشريط الأيسر"
ITEM ID_VIEW_TOPBAR "الشريط العلوي"
ITEM ID_Menu "شريط ال&قوائم\tCtrl+Shift+B"
END
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة المخفية"
ITEM ID_MAIN_CHANGE_THEME "&تغيير السمة"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة"
SEPARATOR
POPUP "&رفع"
ITEM ID_MAIN_UPLOAD "&كائن"
ITEM ID_MAIN_UPLOAD_LAYOUT "&تخطيط"
ITEM ID_MAIN_UPLOAD2 "&مستندات"
ITEM ID_UPLOAD_LINK "&رابط ويب"
END
ITEM ID_MAIN_HTML "HT&ML"
ITEM ID_MAIN_TMPORDER "&أمر مؤقت"
SEPARATOR
END
END

MENU IDR_TTOOLBAR
POPUP "الأشرطة"
ITEM ID_VIEW_TOPBAR "الشريط العلوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأيسر"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_Menu "القائمة\tCtrl+Shift+B"
SEPARATOR
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة المخفية"
END
END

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
DATA ICON IDR_TGRTYPE "ChartDoc.xpm"
DATA ICON IDR_HISTTYPE "HistoryDoc.xpm"
DATA ICON IDR_ORDERSPOSTYPE "OrdersDoc.xpm"

MENU IDR_MULTI_ROW
POPUP "MULTI"
ITEM ID_COLUMNS_HEADER "&العنوان..."
ITEM ID_COLUMNS_FREEZE "&تثبيت"
ITEM ID_COLUMNS_NOSORT "&بدون ترتيب"
END
POPUP "Detail"
ITEM ID_COLUMNS_BACKGROUND "&الخلفية..."
ITEM ID_COLUMNS_FOREGROUND "&لون النص..."
ITEM ID_COLUMNS_FORMAT "&التنسيق..."
POPUP "&ترتيب"
ITEM ID_COLUMNS_SORT_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORT_DESCENDING "&تنازلي"
END
POPUP "ترتيب &ضمن"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "&تنازلي"
END
POPUP "&المحاذاة"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "&افتراضي"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&يسار"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&وسط"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "&يمين"
END
POPUP "&النوع"
ITEM ID_COLUMNS_TYPE_TEXT "&نص"
ITEM ID_COLUMNS_TYPE_LONG "&عدد صحيح"
ITEM ID_COLUMNS_TYPE_DOUBLE "&عدد عشري"
ITEM ID_COLUMNS_TYPE_DATE "&تاريخ"
ITEM ID_COLUMNS_TICK "&إشارة"
END
END
END

MENU IDR_SELECTOR_CONTEXT
POPUP "رئيسي"
ITEM ID_MAIN_SWAP "&تبديل"
POPUP "جديد لل&يمين"
ITEM ID_MAIN_NEWRIGHT_OLBEM "&عرض"
ITEM ID_MAIN_NEWRIGHT_PRICELIST "قائمة الأ&سعار"
ITEM ID_MAIN_NEWRIGHT_ORDERLIST "قائمة الأ&وامر"
POPUP "ال&رسوم"
ITEM ID_MAIN_R_GRAPHS_1MIN "دقيقة &1"
ITEM ID_MAIN_R_GRAPHS_2MIN "دقيقتان &2"
ITEM ID_MAIN_R_GRAPHS_5MIN "&5 دقائق"
ITEM ID_MAIN_R_GRAPHS_10MIN "1&0 دقائق"
ITEM ID_MAIN_R_GRAPHS_1HOUR "&ساعة"
ITEM ID_MAIN_R_GRAPHS_DAILY "&يومي"
END
END
POPUP "جديد لل&أسفل"
ITEM ID_MAIN_NEWDOWN_OLBEM "&عرض"
ITEM ID_MAIN_NEWDOWN_PRICELIST "قائمة الأ&سعار"
ITEM ID_MAIN_NEWDOWN_ORDERLIST "قائمة الأ&وامر"
POPUP "ال&رسوم"
ITEM ID_MAIN_D_GRAPHS_1MIN "دقيقة &1"
ITEM ID_MAIN_D_GRAPHS_2MIN "دقيقتان &2"
ITEM ID_MAIN_D_GRAPHS_5MIN "&5 دقائق"
ITEM ID_MAIN_D_GRAPHS_10MIN "1&0 دقائق"
ITEM ID_MAIN_D_GRAPHS_1HOUR "&ساعة"
ITEM ID_MAIN_D_GRAPHS_DAILY "&يومي"
END
END
END
END

MENU IDR_TITLE_CONTEXT
POPUP "العنوان"
ITEM ID_TITLECONTEXT_FOREGROUND "&لون النص"
ITEM ID_TITLECONTEXT_BACKGROUND "&الخلفية"
END
END

MENU IDR_ALLVIEW_CONTEXT
POPUP "التسعيرة الكاملة"
POPUP "ال&صف"
ITEM ID_ALLVIEW_MOVEUP "نقل لأ&على"
ITEM ID_ALLVIEW_MOVEDOWN "نقل لأ&سفل"
ITEM ID_ALLVIEW_INSERT "إ&دراج"
ITEM ID_ALLVIEW_REMOVE "&حذف"
END
ITEM ID_CELLS_MODIFY "&تعديل..."
SEPARATOR
ITEM ID_CELLS_FORMAT "الت&نسيق"
POPUP "ال&محاذاة"
ITEM ID_CELLS_ALIGNMENT_DEFAULT "&افتراضي"
ITEM ID_CELLS_ALIGNMENT_LEFT "&يسار"
ITEM ID_CELLS_ALIGNMENT_CENTER "&وسط"
ITEM ID_CELLS_ALIGNMENT_RIGHT "ي&مين"
END
POPUP "ال&نوع"
ITEM ID_CELLS_TYPE_TEXT "&نص"
ITEM ID_CELLS_TYPE_LONG "عدد &صحيح"
ITEM ID_CELLS_TYPE_DOUBLE "عدد &عشري"
ITEM ID_CELLS_TYPE_DATE "&تاريخ"
END
ITEM ID_CELLS_TICK "&إشارة"
ITEM ID_CELLS_NOTRANSLATE "&بدون ترجمة"
SEPARATOR
POPUP "ال&قائمة"
POPUP "الخط"
ITEM ID_LIST_FONT_FIXEDHEADER "رأس ثابت"
END
ITEM ID_COND_CONDITION "&معلومات"
ITEM ID_COND_EXCELLINK "ربط إكسل"
ITEM ID_COND_ALARM "المنبه"
ITEM ID_COND_RESETALARM "إيقاف المنبه"
END
END
END

MENU IDR_POS_CONTEXT
POPUP "قائمة المراكز"
POPUP "&المعرف"
ITEM ID_POSCOPTEXT_ID_ISIN "&رقم التعريف الدولي"
ITEM ID_POSCOPTEXT_ID_NAMEENG "الاسم بالإن&جليزية"
ITEM ID_POSCOPTEXT_ID_NAMEARAB "الاسم بال&عربية"
ITEM ID_POSCOPTEXT_ID_REUTERS "&رويترز"
ITEM ID_POSCOPTEXT_ID_SYMBOL "رمز ال&سهم"
END
SEPARATOR
ITEM ID_POSCOPTEXT_UPLOAD "&رفع"
END
END

MENU IDR_BVIEW
POPUP "الشريط"
ITEM ID_TICKER_REMOVETICKER "&إزالة الشريط"
ITEM ID_TICKER_FONT "&الخط"
END
POPUP "السياق"
ITEM ID_CONTEXT_HIDE_BVIEW "إ&خفاء الشريط"
SEPARATOR
ITEM ID_CONTEXT_SHOWHIDDEN2 "إظهار الأشرطة ال&مخفية"
END
END

DATA BITMAP IDB_UP "ArrowUp.png"
DATA BITMAP IDB_DOWN "ArrowDown.png"

DIALOG IDD_COLORS 0 0 245 94 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Sans Serif" CAPTION "الألوان" RTL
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
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 134 73 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 188 73 50 14 "إلغاء"
END

DIALOG IDD_THEME_EDIT 0 0 260 190 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Sans Serif" CAPTION "محرر السمات" RTL
CONTROL IDC_THEME_EDIT_SLOTS SysListView32 LVS_REPORT|LVS_SINGLESEL|LVS_SORTASCENDING|WS_BORDER|WS_TABSTOP 7 7 150 176 ""
CONTROL -1 Static SS_LEFT 165 10 88 8 "القيمة:"
CONTROL IDC_THEME_EDIT_VALUE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 165 20 88 12 ""
CONTROL IDC_THEME_EDIT_UPDATE Button BS_PUSHBUTTON|WS_TABSTOP 165 36 42 14 "تحديث"
CONTROL IDC_THEME_EDIT_RESET Button BS_PUSHBUTTON|WS_TABSTOP 211 36 42 14 "استعادة" HIDDEN
CONTROL -1 Static SS_LEFT 165 56 88 8 "المصدر:"
CONTROL IDC_THEME_EDIT_SOURCE Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 165 66 88 12 ""
CONTROL IDC_THEME_EDIT_CURRENT_SWATCH Static SS_OWNERDRAW 165 86 40 24 "" HIDDEN
CONTROL IDC_THEME_EDIT_SAVED_SWATCH Static SS_OWNERDRAW 213 86 40 24 "" HIDDEN
CONTROL IDC_THEME_EDIT_TAKE_SAVED Button BS_PUSHBUTTON|BS_BITMAP|WS_TABSTOP 165 114 40 14 "" HIDDEN
CONTROL IDC_THEME_EDIT_KEEP_CURRENT Button BS_PUSHBUTTON|BS_BITMAP|WS_TABSTOP 213 114 40 14 "" HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 165 169 44 14 "حفظ وإغلاق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 213 169 40 14 "إغلاق"
END

DIALOG IDD_TMESSAGE 0 0 212 56 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "أولبم" RTL
CONTROL IDC_TMESSAGE_ICON Static SS_LEFT 8 8 24 24 ""
CONTROL IDC_TMESSAGE_TEXT Static SS_LEFT 36 8 140 24 "رسالة"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 52 32 48 16 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 112 32 48 16 "إلغاء"
END

DIALOG IDD_PANEL 0 0 360 86 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "Zorvani" RTL
CONTROL IDC_PANEL_DRAVOSK Static SS_RIGHT 10 8 340 22 "Dravosk , تقوم بتقديم خدمة نقل بيانات التداول من البورصه دون اية مسؤليه مباشره او غير مباشره لما قد يحدث نتيجه استخدام هذه البيانات"
CONTROL -1 Static SS_LEFT 10 34 340 22 "Dravosk is providing stock exchange data without any direct or indirect responsibility for the resulting consequences due to the use of this data"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 246 64 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 302 64 50 14 "إلغاء"
END

DIALOG IDD_SECTORS 0 0 160 200 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "قطاعات الأسهم" RTL
CONTROL IDC_SECTORS_TREE SysTreeView32 WS_BORDER|WS_TABSTOP 4 4 152 192 ""
END

DIALOG IDD_SET_COLOR 0 0 330 222 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "الألوان" RTL
CONTROL IDC_SET_COLOR_GRID Static SS_OWNERDRAW 7 7 171 157 ""
CONTROL -1 Static SS_CENTER 180 7 30 8 "أغمق"
CONTROL IDC_SET_COLOR_SLIDER msctls_trackbar32 WS_TABSTOP 187 17 16 140 ""
CONTROL -1 Static SS_CENTER 180 158 30 8 "أفتح"
CONTROL IDC_SET_COLOR_SWATCH Static SS_OWNERDRAW 215 7 20 20 ""
CONTROL -1 Button BS_GROUPBOX 215 32 105 62 "RGB"
CONTROL -1 Static SS_LEFT 222 44 26 8 "أحمر"
CONTROL IDC_SET_COLOR_RED Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 252 42 40 12 ""
CONTROL -1 Static SS_LEFT 222 60 26 8 "أخضر"
CONTROL IDC_SET_COLOR_GREEN Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 252 58 40 12 ""
CONTROL -1 Static SS_LEFT 222 76 26 8 "أزرق"
CONTROL IDC_SET_COLOR_BLUE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 252 74 40 12 ""
CONTROL IDC_SET_COLOR_SET Button BS_PUSHBUTTON|WS_TABSTOP 215 100 50 14 "تعيين"
CONTROL IDC_SET_COLOR_SAVE_AS Button BS_PUSHBUTTON|WS_TABSTOP 215 118 50 14 "حفظ باسم"
CONTROL IDC_SET_COLOR_LOAD Button BS_PUSHBUTTON|WS_TABSTOP 215 136 50 14 "تحميل"
CONTROL IDC_SET_COLOR_FIRST_PRESET Static SS_OWNERDRAW 278 100 8 8 ""
CONTROL IDC_SET_COLOR_FIRST_USER Static SS_OWNERDRAW 7 172 8 8 ""
END

DIALOG IDD_ABOUTBOX 0 0 220 62 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "حول زورفان" RTL
CONTROL IDC_ABOUTBOX_ZORVAN_MARKET_WORKSTATION Static SS_LEFT 10 10 140 10 "زورفان لمتابعة السوق"
CONTROL IDC_ABOUTBOX_VERSION_TEXT Static SS_LEFT 10 24 140 10 "زورفان إنترنت الإصدار %.2f"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 162 40 50 14 "موافق"
END

DIALOG IDD_INSTALL_SW 0 0 220 84 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "تحديث البرنامج" RTL
CONTROL IDC_INSTALL_SW_STATUS Static SS_LEFT 10 8 140 10 "جارٍ تحميل الإصدار الجديد"
CONTROL -1 Static SS_LEFT 154 8 26 10 "الإصدار"
CONTROL IDC_INSTALL_SW_VERSION Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 182 6 30 12 ""
CONTROL IDC_INSTALL_SW_LOADING Static SS_LEFT 10 24 200 10 "جارٍ التحميل. يرجى الانتظار.." HIDDEN
CONTROL IDC_INSTALL_SW_BAR msctls_progress32 WS_BORDER 10 40 202 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 100 62 54 14 "تثبيت الآن" HIDDEN
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 158 62 54 14 "تثبيت لاحقاً" HIDDEN
END

DIALOG IDD_CAPTURE 0 0 186 62 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "مراقب الالتقاط" RTL
CONTROL IDC_CAPTURE_TEXT Edit ES_MULTILINE|ES_READONLY|WS_BORDER 6 6 174 50 ""
END

DIALOG IDD_NEW_CHART 0 0 220 78 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "رسم بياني جديد" RTL
CONTROL -1 Static SS_LEFT 8 9 50 8 "الرمز"
CONTROL IDC_NEW_CHART_SYMBOL_BOX ComboBox CBS_DROPDOWN|WS_VSCROLL|WS_TABSTOP 60 7 152 100 ""
CONTROL -1 Static SS_LEFT 8 27 50 8 "الفترة"
CONTROL IDC_NEW_CHART_UNIT_BOX ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 60 25 80 100 ""
CONTROL IDC_NEW_CHART_REFUSAL Static SS_LEFT 8 44 204 8 "اختر رمزاً من القائمة." HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 108 58 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 162 58 50 14 "إلغاء"
END

DIALOG IDD_LOGON 0 0 200 90 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "الدخول إلى الإنترنت" RTL
CONTROL -1 Static SS_LEFT 8 12 64 8 "اسم المستخدم"
CONTROL IDC_LOGON_USER_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 76 10 114 12 ""
CONTROL -1 Static SS_LEFT 8 30 64 8 "كلمة المرور"
CONTROL IDC_LOGON_PASSWORD Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 76 28 114 12 ""
CONTROL IDC_LOGON_CHANGE_PASSWORD Button BS_AUTOCHECKBOX|WS_TABSTOP 76 46 114 10 "تغيير كلمة المرور"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 78 66 52 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 138 66 52 14 "إلغاء"
END

# The broker link: one logon's window, the connections manager and the security dialogs.
DIALOG IDD_CONNECTION 0 0 180 70 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "اتصال الوسيط" RTL
CONTROL -1 Static SS_LEFT 8 8 60 8 "اسم المستخدم"
CONTROL IDC_CONNECTION_USER_ID Static SS_LEFT 72 8 100 8 ""
CONTROL -1 Static SS_LEFT 8 20 60 8 "رقم العميل"
CONTROL IDC_CONNECTION_CUSTOMER_ID Static SS_LEFT 72 20 100 8 ""
CONTROL -1 Static SS_LEFT 8 32 60 8 "الرسائل"
CONTROL IDC_CONNECTION_COUNT Static SS_LEFT 72 32 100 8 "0"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 62 50 52 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 120 50 52 14 "إلغاء"
END

DIALOG IDD_VESK_CONNECTIONS 0 0 250 170 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "اتصالات الوسيط" RTL
CONTROL -1 Static SS_LEFT 8 10 60 8 "الوسيط"
CONTROL IDC_VESK_CONNECTIONS_COMBO ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 72 8 110 60 "" HIDDEN
CONTROL -1 Static SS_LEFT 8 26 60 8 "اسم المستخدم"
CONTROL IDC_VESK_CONNECTIONS_USER_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 72 24 110 12 ""
CONTROL -1 Static SS_LEFT 8 42 60 8 "كلمة المرور"
CONTROL IDC_VESK_CONNECTIONS_PASSWORD_TEXT Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 72 40 110 12 ""
CONTROL IDC_VESK_CONNECTIONS_PASSCODE_LABEL Static SS_LEFT 8 58 60 8 "رمز الدخول" HIDDEN
CONTROL IDC_VESK_CONNECTIONS_PASSCODE Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 72 56 110 12 "" HIDDEN
CONTROL IDC_VESK_CONNECTIONS_CONNECT Button BS_DEFPUSHBUTTON|WS_TABSTOP 190 24 52 14 "اتصال"
CONTROL IDC_VESK_CONNECTIONS_WEB_TRADING Button BS_PUSHBUTTON|WS_TABSTOP 190 40 52 14 "تداول الويب"
CONTROL IDC_VESK_CONNECTIONS_LIST ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 8 76 174 86 ""
CONTROL IDC_VESK_CONNECTIONS_SHOW Button BS_PUSHBUTTON|WS_TABSTOP 190 76 52 14 "عرض"
CONTROL IDC_VESK_CONNECTIONS_DISCONNECT Button BS_PUSHBUTTON|WS_TABSTOP 190 94 52 14 "قطع الاتصال"
CONTROL IDC_VESK_CONNECTIONS_PASSWORD Button BS_PUSHBUTTON|WS_TABSTOP 190 112 52 14 "كلمة المرور" HIDDEN
CONTROL IDC_VESK_CONNECTIONS_PASSWORD2 Button BS_PUSHBUTTON|WS_TABSTOP 190 130 52 14 "كلمة المرور 2" HIDDEN
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 190 148 52 14 "إغلاق"
END

DIALOG IDD_VESK_PW2 0 0 200 76 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "كلمة المرور الثانية للوسيط" RTL
CONTROL -1 Static SS_LEFT 8 10 70 8 "كلمة المرور الجديدة"
CONTROL IDC_VESK_PW2_PASSWORD Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 82 8 110 12 ""
CONTROL -1 Static SS_LEFT 8 28 70 8 "تأكيد كلمة المرور"
CONTROL IDC_VESK_PW2_CONFIRM Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 82 26 110 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 82 54 52 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 140 54 52 14 "إلغاء"
END

DIALOG IDD_VESK_PW2V 0 0 200 92 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "كلمة المرور الثانية للوسيط" RTL
CONTROL -1 Static SS_LEFT 8 8 184 8 "أدخل حروف كلمة المرور الثانية في هذه المواضع"
CONTROL IDC_VESK_PW2V_POSITION1 Static SS_CENTER 20 26 40 8 ""
CONTROL IDC_WS_COUNT Static SS_CENTER 80 26 40 8 ""
CONTROL IDC_WS_NAME1 Static SS_CENTER 140 26 40 8 ""
CONTROL IDC_VESK_PW2V_ANSWER1 Edit ES_PASSWORD|WS_BORDER|WS_TABSTOP 30 40 20 12 ""
CONTROL IDC_WS_NAME2 Edit ES_PASSWORD|WS_BORDER|WS_TABSTOP 90 40 20 12 ""
CONTROL ID_SELECTED_REUTERS Edit ES_PASSWORD|WS_BORDER|WS_TABSTOP 150 40 20 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 82 70 52 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 140 70 52 14 "إلغاء"
END

DIALOG IDD_VESK_QA 0 0 220 80 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "أجب عن السؤال التالي لإتمام الدخول" RTL
CONTROL IDC_VESK_QA_QUESTION Static SS_LEFT 8 8 204 20 ""
CONTROL -1 Static SS_LEFT 8 34 50 8 "الإجابة"
CONTROL IDC_VESK_QA_ANSWER Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 62 32 150 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 102 58 52 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 160 58 52 14 "إلغاء"
END

DIALOG IDD_VESK_3QDEF 0 0 260 150 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "محرر الأسئلة الثلاثة" RTL
CONTROL -1 Static SS_LEFT 8 8 200 8 "أسئلتك"
CONTROL IDC_VESK_3QDEF_SLOT1 Static SS_LEFT|WS_BORDER 8 20 200 12 ""
CONTROL IDC_VESK_3QDEF_CHANGE1 Button BS_PUSHBUTTON|WS_TABSTOP 212 20 40 12 "تغيير"
CONTROL IDC_RADIO1 Static SS_LEFT|WS_BORDER 8 36 200 12 ""
CONTROL ID_SELECTED_SH_NAME Button BS_PUSHBUTTON|WS_TABSTOP 212 36 40 12 "تغيير"
CONTROL IDC_RADIO5 Static SS_LEFT|WS_BORDER 8 52 200 12 ""
CONTROL IDC_VESK_3QDEF_CHANGE Button BS_PUSHBUTTON|WS_TABSTOP 212 52 40 12 "تغيير"
CONTROL IDC_VESK_3QDEF_PROMPT Static SS_LEFT 8 72 244 8 "يرجى اختيار سؤال وكتابة الإجابة"
CONTROL IDC_VESK_3QDEF_COMBO ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 8 84 244 80 ""
CONTROL IDC_VESK_3QDEF_ANSWER_LABEL Static SS_LEFT 8 104 50 8 "الإجابة"
CONTROL IDC_VESK_3QDEF_ANSWER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 62 102 190 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 142 128 52 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 200 128 52 14 "إلغاء"
END

DIALOG IDD_VESK_ORDER 0 0 290 250 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "أمر" RTL
CONTROL IDC_VESK_ORDER_BUY Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 10 8 50 10 "شراء"
CONTROL IDC_VESK_ORDER_SELL Button BS_AUTORADIOBUTTON 64 8 50 10 "بيع"
CONTROL IDC_VESK_ORDER_ORDER_ID Static SS_LEFT 124 8 110 8 "" HIDDEN
CONTROL IDC_VESK_ORDER_LINK_UP Static SS_CENTER 238 8 44 8 "متصل"
CONTROL IDC_VESK_ORDER_LINK_DOWN Static SS_CENTER 238 8 44 8 "غير متصل" HIDDEN
CONTROL -1 Static SS_LEFT 10 26 50 8 "الرمز"
CONTROL IDC_VESK_ORDER_SYMBOL ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 64 24 90 120 ""
CONTROL IDC_VESK_ORDER_SYMBOL_NAME Static SS_LEFT 160 26 122 8 ""
CONTROL -1 Static SS_LEFT 10 42 50 8 "الكمية"
CONTROL IDC_VESK_ORDER_QUANTITY Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 64 40 90 12 ""
CONTROL -1 Static SS_LEFT 160 42 30 8 "الأخير"
CONTROL IDC_VESK_ORDER_LAST Static SS_LEFT 192 42 90 8 ""
CONTROL -1 Static SS_LEFT 160 54 30 8 "الأدنى"
CONTROL IDC_VESK_ORDER_LOW Static SS_LEFT 192 54 36 8 ""
CONTROL -1 Static SS_LEFT 228 54 24 8 "الأعلى"
CONTROL IDC_VESK_ORDER_HIGH Static SS_LEFT 254 54 30 8 ""
CONTROL IDC_VESK_ORDER_MARKET Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 10 70 50 10 "السوق"
CONTROL IDC_VESK_ORDER_LIMIT Button BS_AUTORADIOBUTTON 64 70 50 10 "محدد"
CONTROL IDC_VESK_ORDER_STOP Button BS_AUTORADIOBUTTON 118 70 60 10 "إيقاف الخسارة"
CONTROL -1 Static SS_LEFT 10 88 50 8 "السعر"
CONTROL IDC_VESK_ORDER_PRICE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 64 86 90 12 ""
CONTROL IDC_VESK_ORDER_TODAY Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 10 106 50 10 "اليوم"
CONTROL IDC_VESK_ORDER_OTHER Button BS_AUTORADIOBUTTON 64 106 50 10 "آخر"
CONTROL IDC_VESK_ORDER_OPEN Button BS_AUTORADIOBUTTON 118 106 50 10 "مفتوح"
CONTROL IDC_VESK_ORDER_DATE SysDateTimePick32 WS_TABSTOP 176 104 80 12 ""
CONTROL -1 Static SS_LEFT 10 124 50 8 "أمين الحفظ"
CONTROL IDC_VESK_ORDER_CUSTODIAN ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 64 122 120 80 ""
CONTROL IDC_VESK_ORDER_SAME_DAY Button BS_AUTOCHECKBOX|WS_TABSTOP 10 142 60 10 "نفس اليوم"
CONTROL IDC_VESK_ORDER_T1 Button BS_AUTOCHECKBOX|WS_TABSTOP 74 142 50 10 "T+1"
CONTROL IDC_VESK_ORDER_PRIVATE Button BS_AUTOCHECKBOX|WS_TABSTOP 128 142 50 10 "خاص"
CONTROL IDC_VESK_ORDER_SHORT Button BS_AUTOCHECKBOX|WS_DISABLED|WS_TABSTOP 182 142 60 10 "على المكشوف"
CONTROL IDC_VESK_ORDER_POWER Button BS_PUSHBUTTON|WS_TABSTOP 10 160 76 14 "القوة الشرائية"
CONTROL IDC_VESK_ORDER_TRADE Button BS_PUSHBUTTON|WS_TABSTOP 92 160 50 14 "تنفيذ" HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 170 178 54 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 230 178 54 14 "إلغاء"
CONTROL IDC_VESK_ORDER_RULES_START Static SS_LEFT 10 197 60 13 "قناة الأمر"
CONTROL IDC_VESK_ORDER_CHANNEL ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 74 200 120 80 ""
CONTROL -1 Static SS_LEFT 10 218 60 8 "قاعدة التنفيذ"
CONTROL IDC_VESK_ORDER_RULE ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 74 216 120 80 ""
CONTROL IDC_VESK_ORDER_BLOCK_LABEL Static SS_LEFT 10 234 60 8 "حد الكتلة" HIDDEN
CONTROL IDC_VESK_ORDER_BLOCK Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 74 232 60 12 "" HIDDEN
END

DIALOG IDD_VESK_SEARCH 0 0 230 150 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "البحث عن حساب" RTL
CONTROL -1 Static SS_LEFT 8 10 50 8 "البحث عن"
CONTROL IDC_VESK_SEARCH_TEXT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 62 8 160 12 ""
CONTROL -1 Button BS_GROUPBOX 8 26 104 96 "البحث حسب"
CONTROL IDC_VESK_SEARCH_SEARCH_BY Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 38 90 10 "رقم الحساب"
CONTROL IDC_VESK_SEARCH_NAME_ENG Button BS_AUTORADIOBUTTON 14 50 90 10 "الاسم بالإنجليزية"
CONTROL IDC_VESK_SEARCH_NAME_ARAB Button BS_AUTORADIOBUTTON 14 62 90 10 "الاسم بالعربية"
CONTROL IDC_VESK_SEARCH_EMAIL Button BS_AUTORADIOBUTTON 14 74 90 10 "البريد"
CONTROL IDC_VESK_SEARCH_PHONE Button BS_AUTORADIOBUTTON 14 86 90 10 "الهاتف"
CONTROL IDC_VESK_SEARCH_CMA_CODE Button BS_AUTORADIOBUTTON|WS_DISABLED 14 98 90 10 "رمز الهيئة"
CONTROL IDC_VESK_SEARCH_UNIQUE_CODE Button BS_AUTORADIOBUTTON|WS_DISABLED 14 110 90 10 "الرمز الموحد"
CONTROL -1 Button BS_GROUPBOX 118 26 104 62 "المطابقة"
CONTROL IDC_VESK_SEARCH_MATCH Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 124 38 90 10 "مطابق"
CONTROL IDC_VESK_SEARCH_START_BY Button BS_AUTORADIOBUTTON 124 50 90 10 "يبدأ بـ"
CONTROL IDC_VESK_SEARCH_CONTAINS Button BS_AUTORADIOBUTTON 124 62 90 10 "يحتوي"
CONTROL IDC_VESK_SEARCH_END_BY Button BS_AUTORADIOBUTTON 124 74 90 10 "ينتهي بـ"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 110 128 54 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 168 128 54 14 "إلغاء"
END

DIALOG IDD_ORDER_VIA 0 0 180 60 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "الرجاء الاختيار" RTL
CONTROL -1 Static SS_LEFT 8 10 50 8 "قناة الأمر"
CONTROL IDC_ORDER_VIA_COMBO ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 62 8 110 80 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 60 38 54 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 118 38 54 14 "إلغاء"
END

DIALOG IDD_LOGON2 0 0 214 112 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "كلمة مرور جديدة" RTL
CONTROL IDC_LOGON2_RULE Static SS_LEFT 10 8 194 20 ""
CONTROL -1 Static SS_LEFT 10 36 70 8 "كلمة المرور القديمة"
CONTROL IDC_LOGON2_OLD Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 84 34 120 12 ""
CONTROL -1 Static SS_LEFT 10 54 70 8 "كلمة المرور الجديدة"
CONTROL IDC_LOGON2_NEW Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 84 52 120 12 ""
CONTROL -1 Static SS_LEFT 10 72 70 8 "تأكيد كلمة المرور"
CONTROL IDC_LOGON2_CONFIRM Edit ES_AUTOHSCROLL|ES_PASSWORD|WS_BORDER|WS_TABSTOP 84 70 120 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 94 90 52 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 152 90 52 14 "إلغاء"
END

# The Defaults sheet's pages; a swatch is a notifying static the page paints.
DIALOG IDD_DEF_VESK 0 0 220 130 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "الوسيط" RTL
CONTROL -1 Static SS_LEFT 10 12 60 8 "شراء"
CONTROL IDC_DEF_VESK_BUY_COLOR Static SS_LEFT 76 10 12 12 ""
CONTROL -1 Static SS_LEFT 10 32 60 8 "بيع"
CONTROL IDC_DEF_VESK_SELL_COLOR Static SS_LEFT 76 30 12 12 ""
CONTROL IDC_DEF_VESK_FIXED Button BS_AUTOCHECKBOX|WS_TABSTOP 110 10 100 12 "ثابت"
CONTROL IDC_DEF_VESK_SAME_DAY_TICKED Button BS_AUTOCHECKBOX|WS_TABSTOP 110 28 100 12 "نفس اليوم"
CONTROL IDC_DEF_VESK_ALL Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 10 56 60 12 "الكل"
CONTROL IDC_DEF_VESK_BUY_ONLY Button BS_AUTORADIOBUTTON 76 56 60 12 "شراء فقط"
CONTROL IDC_DEF_VESK_SELL_ONLY Button BS_AUTORADIOBUTTON 142 56 60 12 "بيع فقط"
CONTROL IDC_DEF_VESK_NO_MARKET_ORDERS Button BS_AUTOCHECKBOX|WS_GROUP|WS_TABSTOP 10 80 120 12 "بدون أوامر سوق"
CONTROL IDC_DEF_VESK_USE_PKI Button BS_AUTOCHECKBOX|WS_TABSTOP 10 100 120 12 "استخدام PKI" HIDDEN
END

DIALOG IDD_DEF_GRAPH 0 0 220 130 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "الرسوم" RTL
CONTROL -1 Static SS_LEFT 10 12 60 8 "نافذة السعر"
CONTROL IDC_DEF_GRAPH_PRICE_BACK Static SS_LEFT 76 10 12 12 ""
CONTROL -1 Static SS_LEFT 10 30 60 8 "نافذة الحجم"
CONTROL IDC_DEF_GRAPH_VOLUME_BACK Static SS_LEFT 76 28 12 12 ""
CONTROL -1 Static SS_LEFT 10 48 60 8 "المحور"
CONTROL IDC_DEF_GRAPH_AXIS Static SS_LEFT 76 46 12 12 ""
CONTROL -1 Static SS_LEFT 110 12 40 8 "لون 1"
CONTROL IDC_DEF_GRAPH_PEN_1 Static SS_LEFT 152 10 12 12 ""
CONTROL -1 Static SS_LEFT 110 28 40 8 "لون 2"
CONTROL IDC_DEF_GRAPH_PEN_2 Static SS_LEFT 152 26 12 12 ""
CONTROL -1 Static SS_LEFT 110 44 40 8 "لون 3"
CONTROL IDC_DEF_GRAPH_PEN_3 Static SS_LEFT 152 42 12 12 ""
CONTROL -1 Static SS_LEFT 110 60 40 8 "لون 4"
CONTROL IDC_DEF_GRAPH_PEN_4 Static SS_LEFT 152 58 12 12 ""
CONTROL -1 Static SS_LEFT 166 12 30 8 "لون 5"
CONTROL IDC_DEF_GRAPH_PEN_5 Static SS_LEFT 200 10 12 12 ""
CONTROL -1 Static SS_LEFT 166 28 30 8 "لون 6"
CONTROL IDC_DEF_GRAPH_PEN_6 Static SS_LEFT 200 26 12 12 ""
CONTROL -1 Static SS_LEFT 166 44 30 8 "لون 7"
CONTROL IDC_DEF_GRAPH_PEN_7 Static SS_LEFT 200 42 12 12 ""
CONTROL -1 Static SS_LEFT 166 60 30 8 "لون 8"
CONTROL IDC_DEF_GRAPH_PEN_8 Static SS_LEFT 200 58 12 12 ""
CONTROL IDC_DEF_GRAPH_HORIZONTAL Button BS_AUTOCHECKBOX|WS_TABSTOP 10 84 90 12 "أفقي"
CONTROL IDC_DEF_GRAPH_VERTICAL Button BS_AUTOCHECKBOX|WS_TABSTOP 110 84 90 12 "رأسي"
END

DIALOG IDD_PROP_MISC 0 0 220 130 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "متنوع" RTL
CONTROL IDC_PROP_MISC_ARABIC_START Button BS_AUTOCHECKBOX|WS_TABSTOP 10 8 90 12 "البدء بالعربية"
CONTROL IDC_PROP_MISC_AUTO_LOGIN Button BS_AUTOCHECKBOX|WS_TABSTOP 10 22 90 12 "دخول تلقائي"
CONTROL IDC_PROP_MISC_IGNORE_CLUB_PROFILE Button BS_AUTOCHECKBOX|WS_TABSTOP 10 36 100 12 "تجاهل ملف النادي"
CONTROL -1 Static SS_LEFT 116 10 40 8 "التوقيت"
CONTROL IDC_PROP_MISC_TIME_ZONE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 160 8 50 12 ""
CONTROL -1 Static SS_LEFT 10 54 60 8 "ملف البدء"
CONTROL IDC_PROP_MISC_USER_NAME Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 10 66 60 12 "اسم المستخدم"
CONTROL IDC_PROP_MISC_DEFAULT Button BS_AUTORADIOBUTTON 72 66 50 12 "الافتراضي"
CONTROL IDC_PROP_MISC_OTHER Button BS_AUTORADIOBUTTON 124 66 40 12 "آخر"
CONTROL IDC_PROP_MISC_PROFILE Edit ES_AUTOHSCROLL|WS_BORDER|WS_GROUP|WS_TABSTOP 166 66 46 12 ""
CONTROL -1 Static SS_LEFT 10 88 50 8 "العدد"
CONTROL IDC_PROP_MISC_COUNT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 62 86 20 12 ""
CONTROL -1 Static SS_LEFT 10 106 30 8 "الأسماء"
CONTROL IDC_PROP_MISC_NAME_1 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 42 104 32 12 ""
CONTROL IDC_PROP_MISC_NAME_2 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 76 104 32 12 ""
CONTROL IDC_PROP_MISC_NAME_3 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 110 104 32 12 ""
CONTROL IDC_PROP_MISC_NAME_4 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 144 104 32 12 ""
CONTROL IDC_PROP_MISC_NAME_5 Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 178 104 32 12 ""
END

DIALOG IDD_DEF_POS 0 0 220 130 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "المراكز" RTL
CONTROL -1 Static SS_LEFT 10 12 40 8 "الطلب"
CONTROL IDC_DEF_POS_ASK Static SS_LEFT 56 10 12 12 ""
CONTROL -1 Static SS_LEFT 10 30 40 8 "العرض"
CONTROL IDC_DEF_POS_BID Static SS_LEFT 56 28 12 12 ""
CONTROL -1 Static SS_LEFT 10 48 40 8 "السعر"
CONTROL IDC_DEF_POS_PRICE Static SS_LEFT 56 46 12 12 ""
CONTROL -1 Static SS_LEFT 110 12 40 8 "التعبئة"
CONTROL IDC_DEF_POS_FILL Static SS_LEFT 156 10 12 12 ""
CONTROL -1 Static SS_LEFT 110 30 40 8 "المدى"
CONTROL IDC_DEF_POS_RANGE Static SS_LEFT 156 28 12 12 ""
CONTROL -1 Static SS_LEFT 110 48 40 8 "القلم"
CONTROL IDC_DEF_POS_PEN Static SS_LEFT 156 46 12 12 ""
CONTROL -1 Static SS_LEFT 10 76 40 8 "لكل صف"
CONTROL IDC_DEF_POS_PER_ROW Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 56 74 24 12 ""
END

DIALOG IDD_DEF_WATCH 0 0 220 130 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "مرشح المراقبة" RTL
CONTROL IDC_DEF_WATCH_ALL_TRADES Button BS_AUTOCHECKBOX|WS_TABSTOP 10 12 120 12 "كل الصفقات"
CONTROL IDC_DEF_WATCH_MARKET_BY_PRICE Button BS_AUTOCHECKBOX|WS_TABSTOP 10 30 120 12 "السوق حسب السعر"
END

DIALOG IDD_MESSAGES 0 0 320 232 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "الرسائل" RTL
CONTROL IDC_MESSAGES_LIST SysListView32 LVS_REPORT|LVS_SINGLESEL|WS_BORDER|WS_TABSTOP 7 7 306 78 ""
CONTROL IDC_MESSAGES_SHOWN Edit ES_MULTILINE|ES_READONLY|WS_BORDER|WS_VSCROLL 7 90 306 40 ""
CONTROL -1 Static SS_LEFT 7 140 40 8 "المستخدم"
CONTROL IDC_MESSAGES_USER_ID Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 48 138 96 12 ""
CONTROL -1 Static SS_LEFT 152 140 28 8 "العنوان"
CONTROL IDC_MESSAGES_TITLE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 182 138 131 12 ""
CONTROL IDC_MESSAGES_TEXT Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 156 306 44 ""
CONTROL IDC_MESSAGES_PANIC Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 7 208 50 10 "عاجل"
CONTROL IDC_MESSAGES_ALERT Button BS_AUTORADIOBUTTON 61 208 50 10 "تنبيه"
CONTROL IDC_MESSAGES_NORMAL Button BS_AUTORADIOBUTTON 115 208 54 10 "عادي"
CONTROL IDC_MESSAGES_SEND Button BS_PUSHBUTTON|WS_TABSTOP 200 208 52 14 "إرسال"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 261 208 52 14 "إغلاق"
CONTROL IDC_MESSAGES_SENT Static SS_LEFT 7 224 306 8 ""
END

# A data view's menu bar: the frame's popups with the view's own between them.
MENU IDR_OLBEMTYPE
POPUP "&ملف"
POPUP "&جديد"
ITEM ID_FILE_NEW_DATA "&شاشة بيانات\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&رسم بياني...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&عرض المراكز\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&شجرة\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&قائمة اختيار\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "شاشة بيانات &ديناميكية"
ITEM ID_SELLIST_MARKETS "قائمة الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "قائمة الإ&حصاءات"
END
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
SEPARATOR
ITEM ID_FILE_LOAD "&تحميل مساحة العمل..."
ITEM ID_FILE_SAVE_ALL "حفظ مساحة ال&عمل"
ITEM ID_FILE_SAVEGROUP "حفظ ال&تخطيط..."
SEPARATOR
ITEM ID_FILE_PRINT "&طباعة...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "معا&ينة الطباعة\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "طباعة إلى &ملف..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "ملف حديث"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&عرض"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_VIEW_TOPBAR "الشريط ال&علوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأ&يسر"
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة ال&مخفية"
SEPARATOR
ITEM ID_VIEW_TICKER "شريط الأ&خبار"
ITEM ID_VIEW_SYMBOLTICKER "شريط الر&موز"
ITEM ID_MAIN_SYMBOLFIND "&بحث عن رمز\tCtrl+F"
POPUP "ال&سوق"
ITEM ID_MARKET_JUNK "الأسواق"
END
SEPARATOR
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "السمة ال&تالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة..."
ITEM ID_DATABASE_COLORS "&لوحة الألوان..."
SEPARATOR
ITEM ID_MESSAGES "ال&رسائل"
END
POPUP "&قاعدة البيانات"
ITEM ID_DATABASE_OPEN "&منشئ الشاشات...\tCtrl+B"
ITEM ID_DATABASE_CONDITION "ال&شرط..."
ITEM ID_DATABASE_SECTORS "ال&قطاعات..."
SEPARATOR
ITEM ID_COND_EXCELLINK "ربط إ&كسل..."
ITEM ID_COND_FIX "نافذة &ثابتة"
END
POPUP "الأ&عمدة"
ITEM ID_COLUMNS_HEADER "ال&عنوان..."
ITEM ID_COLUMNS_FORMAT "الت&نسيق..."
ITEM ID_COLUMNS_VISUALS "الم&ظهر..."
SEPARATOR
POPUP "&فرز"
ITEM ID_COLUMNS_SORT_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORT_DESCENDING "ت&نازلي"
END
POPUP "فرز &ضمن"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "ت&نازلي"
END
ITEM ID_COLUMNS_NOSORT "&بدون فرز"
ITEM ID_COLUMNS_FREEZE "ت&جميد"
SEPARATOR
ITEM ID_COLUMNS_INSERT "إ&دراج عمود..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "&حذف عمود"
ITEM ID_COLUMNS_FIND "&بحث..."
SEPARATOR
POPUP "الم&حاذاة"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "الا&فتراضية"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&يسار"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&وسط"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "ي&مين"
END
POPUP "ال&نوع"
ITEM ID_COLUMNS_TYPE_TEXT "&نص"
ITEM ID_COLUMNS_TYPE_LONG "عدد &صحيح"
ITEM ID_COLUMNS_TYPE_DOUBLE "عدد &عشري"
ITEM ID_COLUMNS_TYPE_DATE "&تاريخ"
ITEM ID_COLUMNS_TICK "&تغير"
END
ITEM ID_COLUMNS_NOTRANSLATE "بدون ت&رجمة"
ITEM ID_COLUMNS_USE_MONO "ألوان &أحادية"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&نسخ الخصائص"
POPUP "&لصق الخصائص"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "ال&كل"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "الأ&لوان"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "الت&نسيق"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "ال&عرض"
END
END
POPUP "ال&قائمة"
ITEM ID_LIST_VISUALS "الم&ظهر..."
ITEM ID_LIST_THEME "ال&سمة..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "أ&حادي اللون"
ITEM ID_MAIN_LIST_SHOWLINE "إظهار ال&خطوط"
ITEM ID_MAIN_LIST_SHOWVERT "إظهار الخطوط ال&رأسية"
POPUP "ال&خط"
ITEM ID_FONT_FONTBIGGER "أ&كبر"
ITEM ID_FONT_FONTSMALLER "أ&صغر"
ITEM ID_LIST_FONT_FIXEDHEADER "عنوان &ثابت"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&نسخ الخصائص"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&لصق الخصائص"
SEPARATOR
ITEM ID_MAIN_SETBG "&خلفية"
END
POPUP "الت&نبيهات"
ITEM ID_COND_ALARM "&تنبيه"
ITEM ID_COND_RESETALARM "إ&عادة ضبط التنبيه"
ITEM ID_COND_ALARMSOUND "&صوت التنبيه..."
END
POPUP "&أدوات"
ITEM ID_MAIN_EQUISMAN "ربط &ميتاستوك..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_CHAT "م&حادثة"
ITEM ID_WEBSITE "الموقع على ال&ويب"
ITEM ID_WEBSITE2 "موقع الأ&خبار"
END
POPUP "ال&تداول"
ITEM ID_FILE_VESK "اتصال ال&وسيط..."
ITEM ID_VESK_DISCONNECT "&قطع اتصال الوسيط"
END
POPUP "&المسؤول"
ITEM ID_ADMINISTRATOR_COLORS "الأ&لوان..."
ITEM ID_DEFAULTS "الإعدادات ال&افتراضية..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&شجرة التخطيط\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "ال&مستخدمون..."
ITEM ID_USERS_CONFIG "إ&عدادات المستخدمين..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "&رفع الشاشة"
END
POPUP "&نافذة"
ITEM ID_WINDOW_CASCADE "ت&تالي"
ITEM ID_WINDOW_TILE_HORZ "تر&تيب متجاور"
ITEM ID_WINDOW_ARRANGE "ترتيب الأ&يقونات"
END
POPUP "&تعليمات"
ITEM ID_HELP_CONTENTS "ال&محتويات\tF1"
ITEM ID_CONTEXT_HELP "المساعدة ال&تفاعلية\tShift+F1"
ITEM ID_NEW_SW "&تحديث البرنامج"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

# The selection windows' menu (as in the English set).
MENU IDR_SELLISTTYPE
POPUP "&ملف"
POPUP "&جديد"
ITEM ID_FILE_NEW_DATA "&شاشة بيانات\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&رسم بياني...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&عرض المراكز\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&شجرة\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&قائمة اختيار\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "شاشة بيانات &ديناميكية"
ITEM ID_SELLIST_MARKETS "قائمة الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "قائمة الإ&حصاءات"
END
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
SEPARATOR
ITEM ID_FILE_LOAD "&تحميل مساحة العمل..."
ITEM ID_FILE_SAVE_ALL "حفظ مساحة ال&عمل"
ITEM ID_FILE_SAVEGROUP "حفظ ال&تخطيط..."
SEPARATOR
ITEM ID_FILE_PRINT "&طباعة...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "معا&ينة الطباعة\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "طباعة إلى &ملف..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "ملف حديث"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&عرض"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_VIEW_TOPBAR "الشريط ال&علوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأ&يسر"
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة ال&مخفية"
SEPARATOR
ITEM ID_VIEW_TICKER "شريط الأ&خبار"
ITEM ID_VIEW_SYMBOLTICKER "شريط الر&موز"
ITEM ID_MAIN_SYMBOLFIND "&بحث عن رمز\tCtrl+F"
POPUP "ال&سوق"
ITEM ID_MARKET_JUNK "الأسواق"
END
SEPARATOR
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "السمة ال&تالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة..."
ITEM ID_DATABASE_COLORS "&لوحة الألوان..."
SEPARATOR
ITEM ID_MESSAGES "ال&رسائل"
END
POPUP "&قاعدة البيانات"
ITEM ID_DATABASE_OPEN "&منشئ الشاشات...\tCtrl+B"
ITEM ID_DATABASE_CONDITION "ال&شرط..."
ITEM ID_DATABASE_SECTORS "ال&قطاعات..."
SEPARATOR
ITEM ID_COND_EXCELLINK "ربط إ&كسل..."
ITEM ID_COND_FIX "نافذة &ثابتة"
END
POPUP "الأ&عمدة"
ITEM ID_COLUMNS_HEADER "ال&عنوان..."
ITEM ID_COLUMNS_FORMAT "الت&نسيق..."
ITEM ID_COLUMNS_VISUALS "الم&ظهر..."
SEPARATOR
POPUP "&فرز"
ITEM ID_COLUMNS_SORT_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORT_DESCENDING "ت&نازلي"
END
POPUP "فرز &ضمن"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "ت&نازلي"
END
ITEM ID_COLUMNS_NOSORT "&بدون فرز"
ITEM ID_COLUMNS_FREEZE "ت&جميد"
SEPARATOR
ITEM ID_COLUMNS_INSERT "إ&دراج عمود..."
ITEM ID_COLUMNS_DELETE "&حذف عمود"
ITEM ID_COLUMNS_FIND "&بحث..."
SEPARATOR
POPUP "الم&حاذاة"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "الا&فتراضية"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&يسار"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&وسط"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "ي&مين"
END
POPUP "ال&نوع"
ITEM ID_COLUMNS_TYPE_TEXT "&نص"
ITEM ID_COLUMNS_TYPE_LONG "عدد &صحيح"
ITEM ID_COLUMNS_TYPE_DOUBLE "عدد &عشري"
ITEM ID_COLUMNS_TYPE_DATE "&تاريخ"
ITEM ID_COLUMNS_TICK "&تغير"
END
ITEM ID_COLUMNS_NOTRANSLATE "بدون ت&رجمة"
ITEM ID_COLUMNS_USE_MONO "ألوان &أحادية"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&نسخ الخصائص"
POPUP "&لصق الخصائص"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "ال&كل"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "الأ&لوان"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "الت&نسيق"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "ال&عرض"
END
END
POPUP "ال&قائمة"
ITEM ID_LIST_VISUALS "الم&ظهر..."
ITEM ID_LIST_THEME "ال&سمة..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "أ&حادي اللون"
ITEM ID_MAIN_LIST_SHOWLINE "إظهار ال&خطوط"
ITEM ID_MAIN_LIST_SHOWVERT "إظهار الخطوط ال&رأسية"
POPUP "ال&خط"
ITEM ID_FONT_FONTBIGGER "أ&كبر"
ITEM ID_FONT_FONTSMALLER "أ&صغر"
ITEM ID_LIST_FONT_FIXEDHEADER "عنوان &ثابت"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&نسخ الخصائص"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&لصق الخصائص"
SEPARATOR
ITEM ID_MAIN_SETBG "&خلفية"
END
POPUP "الت&نبيهات"
ITEM ID_COND_ALARM "&تنبيه"
ITEM ID_COND_RESETALARM "إ&عادة ضبط التنبيه"
ITEM ID_COND_ALARMSOUND "&صوت التنبيه..."
END
POPUP "&أدوات"
ITEM ID_MAIN_EQUISMAN "ربط &ميتاستوك..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_CHAT "م&حادثة"
ITEM ID_NEWS_READER "قارئ الأ&خبار"
ITEM ID_COMMUNITY "الأ&ندية"
ITEM ID_WEBSITE "الموقع على ال&ويب"
ITEM ID_WEBSITE2 "موقع الأ&خبار"
END
POPUP "ال&تداول"
ITEM ID_FILE_VESK "اتصال ال&وسيط...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&قطع اتصال الوسيط"
END
POPUP "&المسؤول"
ITEM ID_ADMINISTRATOR_COLORS "الأ&لوان..."
ITEM ID_DEFAULTS "الإعدادات ال&افتراضية..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_USERS_MAINTAIN "ال&مستخدمون..."
ITEM ID_USERS_CONFIG "إ&عدادات المستخدمين..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "&رفع الشاشة"
END
POPUP "&نافذة"
ITEM ID_WINDOW_CASCADE "ت&تالي"
ITEM ID_WINDOW_TILE_HORZ "تر&تيب متجاور"
ITEM ID_WINDOW_ARRANGE "ترتيب الأ&يقونات"
END
POPUP "&تعليمات"
ITEM ID_HELP_CONTENTS "ال&محتويات\tF1"
ITEM ID_CONTEXT_HELP "المساعدة ال&تفاعلية\tShift+F1"
ITEM ID_NEW_SW "&تحديث البرنامج"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

MENU IDR_ORDERSPOSTYPE
POPUP "&ملف"
POPUP "&جديد"
ITEM ID_FILE_NEW_DATA "&شاشة بيانات\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&رسم بياني...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&عرض المراكز\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&شجرة\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&قائمة اختيار\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "شاشة بيانات &ديناميكية"
ITEM ID_SELLIST_MARKETS "قائمة الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "قائمة الإ&حصاءات"
END
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
SEPARATOR
ITEM ID_FILE_LOAD "&تحميل مساحة العمل..."
ITEM ID_FILE_SAVE_ALL "حفظ مساحة ال&عمل"
ITEM ID_FILE_SAVEGROUP "حفظ ال&تخطيط..."
SEPARATOR
ITEM ID_FILE_PRINT "&طباعة...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "معا&ينة الطباعة\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "طباعة إلى &ملف..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "ملف حديث"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&عرض"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_VIEW_TOPBAR "الشريط ال&علوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأ&يسر"
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة ال&مخفية"
SEPARATOR
ITEM ID_VIEW_TICKER "شريط الأ&خبار"
ITEM ID_VIEW_SYMBOLTICKER "شريط الر&موز"
ITEM ID_MAIN_SYMBOLFIND "&بحث عن رمز\tCtrl+F"
POPUP "ال&سوق"
ITEM ID_MARKET_JUNK "الأسواق"
END
SEPARATOR
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "السمة ال&تالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة..."
ITEM ID_DATABASE_COLORS "&لوحة الألوان..."
SEPARATOR
ITEM ID_MESSAGES "ال&رسائل"
END
POPUP "&قاعدة البيانات"
ITEM ID_DATABASE_OPEN "&منشئ الشاشات...\tCtrl+B"
ITEM ID_DATABASE_CONDITION "ال&شرط..."
ITEM ID_DATABASE_SECTORS "ال&قطاعات..."
SEPARATOR
ITEM ID_COND_EXCELLINK "ربط إ&كسل..."
ITEM ID_COND_FIX "نافذة &ثابتة"
END
POPUP "الأ&عمدة"
ITEM ID_COLUMNS_HEADER "ال&عنوان..."
ITEM ID_COLUMNS_FORMAT "الت&نسيق..."
ITEM ID_COLUMNS_VISUALS "الم&ظهر..."
SEPARATOR
POPUP "&فرز"
ITEM ID_COLUMNS_SORT_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORT_DESCENDING "ت&نازلي"
END
POPUP "فرز &ضمن"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "ت&نازلي"
END
ITEM ID_COLUMNS_NOSORT "&بدون فرز"
ITEM ID_COLUMNS_FREEZE "ت&جميد"
SEPARATOR
ITEM ID_COLUMNS_INSERT "إ&دراج عمود..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "&حذف عمود"
ITEM ID_COLUMNS_FIND "&بحث..."
SEPARATOR
POPUP "الم&حاذاة"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "الا&فتراضية"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&يسار"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&وسط"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "ي&مين"
END
POPUP "ال&نوع"
ITEM ID_COLUMNS_TYPE_TEXT "&نص"
ITEM ID_COLUMNS_TYPE_LONG "عدد &صحيح"
ITEM ID_COLUMNS_TYPE_DOUBLE "عدد &عشري"
ITEM ID_COLUMNS_TYPE_DATE "&تاريخ"
ITEM ID_COLUMNS_TICK "&تغير"
END
ITEM ID_COLUMNS_NOTRANSLATE "بدون ت&رجمة"
ITEM ID_COLUMNS_USE_MONO "ألوان &أحادية"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&نسخ الخصائص"
POPUP "&لصق الخصائص"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "ال&كل"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "الأ&لوان"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "الت&نسيق"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "ال&عرض"
END
END
POPUP "ال&قائمة"
ITEM ID_LIST_VISUALS "الم&ظهر..."
ITEM ID_LIST_THEME "ال&سمة..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "أ&حادي اللون"
ITEM ID_MAIN_LIST_SHOWLINE "إظهار ال&خطوط"
ITEM ID_MAIN_LIST_SHOWVERT "إظهار الخطوط ال&رأسية"
POPUP "ال&خط"
ITEM ID_FONT_FONTBIGGER "أ&كبر"
ITEM ID_FONT_FONTSMALLER "أ&صغر"
ITEM ID_LIST_FONT_FIXEDHEADER "عنوان &ثابت"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&نسخ الخصائص"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&لصق الخصائص"
SEPARATOR
ITEM ID_MAIN_SETBG "&خلفية"
END
POPUP "الت&نبيهات"
ITEM ID_COND_ALARM "&تنبيه"
ITEM ID_COND_RESETALARM "إ&عادة ضبط التنبيه"
ITEM ID_COND_ALARMSOUND "&صوت التنبيه..."
END
POPUP "&أدوات"
ITEM ID_MAIN_EQUISMAN "ربط &ميتاستوك..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_FILE_VESK "ال&وسيط...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&قطع الاتصال بالوسيط"
SEPARATOR
ITEM ID_CHAT "م&حادثة"
ITEM ID_NEWS_READER "قارئ الأ&خبار"
ITEM ID_COMMUNITY "الأ&ندية"
ITEM ID_WEBSITE "الموقع على ال&ويب"
ITEM ID_WEBSITE2 "موقع الأ&خبار"
END
POPUP "&المسؤول"
ITEM ID_ADMINISTRATOR_COLORS "الأ&لوان..."
ITEM ID_DEFAULTS "الإعدادات ال&افتراضية..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&شجرة التخطيط\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "ال&مستخدمون..."
ITEM ID_USERS_CONFIG "إ&عدادات المستخدمين..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "&رفع الشاشة"
END
POPUP "&نافذة"
ITEM ID_WINDOW_CASCADE "ت&تالي"
ITEM ID_WINDOW_TILE_HORZ "تر&تيب متجاور"
ITEM ID_WINDOW_ARRANGE "ترتيب الأ&يقونات"
END
POPUP "&تعليمات"
ITEM ID_HELP_CONTENTS "ال&محتويات\tF1"
ITEM ID_CONTEXT_HELP "المساعدة ال&تفاعلية\tShift+F1"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

MENU IDR_ALLTYPE
POPUP "&ملف"
POPUP "&جديد"
ITEM ID_FILE_NEW_DATA "&شاشة بيانات\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&رسم بياني...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&عرض المراكز\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&شجرة\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&قائمة اختيار\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "شاشة بيانات &ديناميكية"
ITEM ID_SELLIST_MARKETS "قائمة الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "قائمة الإ&حصاءات"
END
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
SEPARATOR
ITEM ID_FILE_LOAD "&تحميل مساحة العمل..."
ITEM ID_FILE_SAVE_ALL "حفظ مساحة ال&عمل"
ITEM ID_FILE_SAVEGROUP "حفظ ال&تخطيط..."
SEPARATOR
ITEM ID_FILE_PRINT "&طباعة...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "معا&ينة الطباعة\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "طباعة إلى &ملف..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "ملف حديث"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&عرض"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_VIEW_TOPBAR "الشريط ال&علوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأ&يسر"
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة ال&مخفية"
SEPARATOR
ITEM ID_VIEW_TICKER "شريط الأ&خبار"
ITEM ID_VIEW_SYMBOLTICKER "شريط الر&موز"
ITEM ID_MAIN_SYMBOLFIND "&بحث عن رمز\tCtrl+F"
POPUP "ال&سوق"
ITEM ID_MARKET_JUNK "الأسواق"
END
SEPARATOR
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "السمة ال&تالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة..."
ITEM ID_DATABASE_COLORS "&لوحة الألوان..."
SEPARATOR
ITEM ID_MESSAGES "ال&رسائل"
END
POPUP "&قاعدة البيانات"
SEPARATOR
ITEM ID_COND_EXCELLINK "ربط إ&كسل..."
ITEM ID_COND_FIX "نافذة &ثابتة"
END
POPUP "الأ&عمدة"
ITEM ID_COLUMNS_HEADER "ال&عنوان..."
ITEM ID_COLUMNS_FORMAT "الت&نسيق..."
ITEM ID_COLUMNS_VISUALS "الم&ظهر..."
SEPARATOR
POPUP "&فرز"
ITEM ID_COLUMNS_SORT_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORT_DESCENDING "ت&نازلي"
END
POPUP "فرز &ضمن"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "ت&نازلي"
END
ITEM ID_COLUMNS_NOSORT "&بدون فرز"
ITEM ID_COLUMNS_FREEZE "ت&جميد"
SEPARATOR
ITEM ID_COLUMNS_INSERT "إ&دراج عمود..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "&حذف عمود"
ITEM ID_COLUMNS_FIND "&بحث..."
SEPARATOR
POPUP "الم&حاذاة"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "الا&فتراضية"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&يسار"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&وسط"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "ي&مين"
END
POPUP "ال&نوع"
ITEM ID_COLUMNS_TYPE_TEXT "&نص"
ITEM ID_COLUMNS_TYPE_LONG "عدد &صحيح"
ITEM ID_COLUMNS_TYPE_DOUBLE "عدد &عشري"
ITEM ID_COLUMNS_TYPE_DATE "&تاريخ"
ITEM ID_COLUMNS_TICK "&تغير"
END
ITEM ID_COLUMNS_NOTRANSLATE "بدون ت&رجمة"
ITEM ID_COLUMNS_USE_MONO "ألوان &أحادية"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&نسخ الخصائص"
POPUP "&لصق الخصائص"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "ال&كل"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "الأ&لوان"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "الت&نسيق"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "ال&عرض"
END
END
POPUP "ال&قائمة"
ITEM ID_LIST_VISUALS "الم&ظهر..."
ITEM ID_LIST_THEME "ال&سمة..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "أ&حادي اللون"
ITEM ID_MAIN_LIST_SHOWLINE "إظهار ال&خطوط"
ITEM ID_MAIN_LIST_SHOWVERT "إظهار الخطوط ال&رأسية"
POPUP "ال&خط"
ITEM ID_FONT_FONTBIGGER "أ&كبر"
ITEM ID_FONT_FONTSMALLER "أ&صغر"
ITEM ID_LIST_FONT_FIXEDHEADER "عنوان &ثابت"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&نسخ الخصائص"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&لصق الخصائص"
SEPARATOR
ITEM ID_MAIN_SETBG "&خلفية"
END
POPUP "الت&نبيهات"
ITEM ID_COND_ALARM "&تنبيه"
ITEM ID_COND_RESETALARM "إ&عادة ضبط التنبيه"
ITEM ID_COND_ALARMSOUND "&صوت التنبيه..."
END
POPUP "&أدوات"
ITEM ID_MAIN_EQUISMAN "ربط &ميتاستوك..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_FILE_VESK "ال&وسيط...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&قطع الاتصال بالوسيط"
SEPARATOR
ITEM ID_CHAT "م&حادثة"
ITEM ID_NEWS_READER "قارئ الأ&خبار"
ITEM ID_COMMUNITY "الأ&ندية"
ITEM ID_WEBSITE "الموقع على ال&ويب"
ITEM ID_WEBSITE2 "موقع الأ&خبار"
END
POPUP "&المسؤول"
ITEM ID_ADMINISTRATOR_COLORS "الأ&لوان..."
ITEM ID_DEFAULTS "الإعدادات ال&افتراضية..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&شجرة التخطيط\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "ال&مستخدمون..."
ITEM ID_USERS_CONFIG "إ&عدادات المستخدمين..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "&رفع الشاشة"
END
POPUP "&نافذة"
ITEM ID_WINDOW_CASCADE "ت&تالي"
ITEM ID_WINDOW_TILE_HORZ "تر&تيب متجاور"
ITEM ID_WINDOW_ARRANGE "ترتيب الأ&يقونات"
END
POPUP "&تعليمات"
ITEM ID_HELP_CONTENTS "ال&محتويات\tF1"
ITEM ID_CONTEXT_HELP "المساعدة ال&تفاعلية\tShift+F1"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

MENU IDR_PVIEWTYPE
POPUP "&ملف"
POPUP "&جديد"
ITEM ID_FILE_NEW_DATA "&شاشة بيانات\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&رسم بياني...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&عرض المراكز\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&شجرة\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&قائمة اختيار\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "شاشة بيانات &ديناميكية"
ITEM ID_SELLIST_MARKETS "قائمة الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "قائمة الإ&حصاءات"
END
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
SEPARATOR
ITEM ID_FILE_LOAD "&تحميل مساحة العمل..."
ITEM ID_FILE_SAVE_ALL "حفظ مساحة ال&عمل"
ITEM ID_FILE_SAVEGROUP "حفظ ال&تخطيط..."
SEPARATOR
ITEM ID_FILE_PRINT "&طباعة...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "معا&ينة الطباعة\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "طباعة إلى &ملف..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "ملف حديث"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&عرض"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_VIEW_TOPBAR "الشريط ال&علوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأ&يسر"
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة ال&مخفية"
SEPARATOR
ITEM ID_VIEW_TICKER "شريط الأ&خبار"
ITEM ID_VIEW_SYMBOLTICKER "شريط الر&موز"
ITEM ID_MAIN_SYMBOLFIND "&بحث عن رمز\tCtrl+F"
POPUP "ال&سوق"
ITEM ID_MARKET_JUNK "الأسواق"
END
SEPARATOR
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "السمة ال&تالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة..."
ITEM ID_DATABASE_COLORS "&لوحة الألوان..."
SEPARATOR
ITEM ID_MESSAGES "ال&رسائل"
END
POPUP "&قاعدة البيانات"
SEPARATOR
ITEM ID_COND_EXCELLINK "ربط إ&كسل..."
ITEM ID_COND_FIX "نافذة &ثابتة"
END
POPUP "الأ&عمدة"
ITEM ID_COLUMNS_HEADER "ال&عنوان..."
ITEM ID_COLUMNS_FORMAT "الت&نسيق..."
ITEM ID_COLUMNS_VISUALS "الم&ظهر..."
SEPARATOR
POPUP "&فرز"
ITEM ID_COLUMNS_SORT_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORT_DESCENDING "ت&نازلي"
END
POPUP "فرز &ضمن"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "ت&نازلي"
END
ITEM ID_COLUMNS_NOSORT "&بدون فرز"
ITEM ID_COLUMNS_FREEZE "ت&جميد"
SEPARATOR
ITEM ID_COLUMNS_INSERT "إ&دراج عمود..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "&حذف عمود"
ITEM ID_COLUMNS_FIND "&بحث..."
SEPARATOR
POPUP "الم&حاذاة"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "الا&فتراضية"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&يسار"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&وسط"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "ي&مين"
END
POPUP "ال&نوع"
ITEM ID_COLUMNS_TYPE_TEXT "&نص"
ITEM ID_COLUMNS_TYPE_LONG "عدد &صحيح"
ITEM ID_COLUMNS_TYPE_DOUBLE "عدد &عشري"
ITEM ID_COLUMNS_TYPE_DATE "&تاريخ"
ITEM ID_COLUMNS_TICK "&تغير"
END
ITEM ID_COLUMNS_NOTRANSLATE "بدون ت&رجمة"
ITEM ID_COLUMNS_USE_MONO "ألوان &أحادية"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&نسخ الخصائص"
POPUP "&لصق الخصائص"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "ال&كل"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "الأ&لوان"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "الت&نسيق"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "ال&عرض"
END
END
POPUP "ال&قائمة"
ITEM ID_LIST_VISUALS "الم&ظهر..."
ITEM ID_LIST_THEME "ال&سمة..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "أ&حادي اللون"
ITEM ID_MAIN_LIST_SHOWLINE "إظهار ال&خطوط"
ITEM ID_MAIN_LIST_SHOWVERT "إظهار الخطوط ال&رأسية"
POPUP "ال&خط"
ITEM ID_FONT_FONTBIGGER "أ&كبر"
ITEM ID_FONT_FONTSMALLER "أ&صغر"
ITEM ID_LIST_FONT_FIXEDHEADER "عنوان &ثابت"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&نسخ الخصائص"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&لصق الخصائص"
SEPARATOR
ITEM ID_MAIN_SETBG "&خلفية"
END
POPUP "الت&نبيهات"
ITEM ID_COND_ALARM "&تنبيه"
ITEM ID_COND_RESETALARM "إ&عادة ضبط التنبيه"
ITEM ID_COND_ALARMSOUND "&صوت التنبيه..."
END
POPUP "&أدوات"
ITEM ID_MAIN_EQUISMAN "ربط &ميتاستوك..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_FILE_VESK "ال&وسيط...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&قطع الاتصال بالوسيط"
SEPARATOR
ITEM ID_CHAT "م&حادثة"
ITEM ID_NEWS_READER "قارئ الأ&خبار"
ITEM ID_COMMUNITY "الأ&ندية"
ITEM ID_WEBSITE "الموقع على ال&ويب"
ITEM ID_WEBSITE2 "موقع الأ&خبار"
END
POPUP "&المسؤول"
ITEM ID_ADMINISTRATOR_COLORS "الأ&لوان..."
ITEM ID_DEFAULTS "الإعدادات ال&افتراضية..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&شجرة التخطيط\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "ال&مستخدمون..."
ITEM ID_USERS_CONFIG "إ&عدادات المستخدمين..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "&رفع الشاشة"
END
POPUP "&نافذة"
ITEM ID_WINDOW_CASCADE "ت&تالي"
ITEM ID_WINDOW_TILE_HORZ "تر&تيب متجاور"
ITEM ID_WINDOW_ARRANGE "ترتيب الأ&يقونات"
END
POPUP "&تعليمات"
ITEM ID_HELP_CONTENTS "ال&محتويات\tF1"
ITEM ID_CONTEXT_HELP "المساعدة ال&تفاعلية\tShift+F1"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

MENU IDR_TRADESALLTYPE
POPUP "&ملف"
POPUP "&جديد"
ITEM ID_FILE_NEW_DATA "&شاشة بيانات\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&رسم بياني...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&عرض المراكز\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&شجرة\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&قائمة اختيار\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "شاشة بيانات &ديناميكية"
ITEM ID_SELLIST_MARKETS "قائمة الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "قائمة الإ&حصاءات"
END
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
SEPARATOR
ITEM ID_FILE_LOAD "&تحميل مساحة العمل..."
ITEM ID_FILE_SAVE_ALL "حفظ مساحة ال&عمل"
ITEM ID_FILE_SAVEGROUP "حفظ ال&تخطيط..."
SEPARATOR
ITEM ID_FILE_PRINT "&طباعة...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "معا&ينة الطباعة\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "طباعة إلى &ملف..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "ملف حديث"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&عرض"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_VIEW_TOPBAR "الشريط ال&علوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأ&يسر"
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة ال&مخفية"
SEPARATOR
ITEM ID_VIEW_TICKER "شريط الأ&خبار"
ITEM ID_VIEW_SYMBOLTICKER "شريط الر&موز"
ITEM ID_MAIN_SYMBOLFIND "&بحث عن رمز\tCtrl+F"
POPUP "ال&سوق"
ITEM ID_MARKET_JUNK "الأسواق"
END
SEPARATOR
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "السمة ال&تالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة..."
ITEM ID_DATABASE_COLORS "&لوحة الألوان..."
SEPARATOR
ITEM ID_MESSAGES "ال&رسائل"
END
POPUP "&قاعدة البيانات"
SEPARATOR
ITEM ID_COND_EXCELLINK "ربط إ&كسل..."
ITEM ID_COND_FIX "نافذة &ثابتة"
END
POPUP "الأ&عمدة"
ITEM ID_COLUMNS_HEADER "ال&عنوان..."
ITEM ID_COLUMNS_FORMAT "الت&نسيق..."
ITEM ID_COLUMNS_VISUALS "الم&ظهر..."
SEPARATOR
POPUP "&فرز"
ITEM ID_COLUMNS_SORT_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORT_DESCENDING "ت&نازلي"
END
POPUP "فرز &ضمن"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "ت&نازلي"
END
ITEM ID_COLUMNS_NOSORT "&بدون فرز"
ITEM ID_COLUMNS_FREEZE "ت&جميد"
SEPARATOR
ITEM ID_COLUMNS_INSERT "إ&دراج عمود..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "&حذف عمود"
ITEM ID_COLUMNS_FIND "&بحث..."
SEPARATOR
POPUP "الم&حاذاة"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "الا&فتراضية"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&يسار"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&وسط"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "ي&مين"
END
POPUP "ال&نوع"
ITEM ID_COLUMNS_TYPE_TEXT "&نص"
ITEM ID_COLUMNS_TYPE_LONG "عدد &صحيح"
ITEM ID_COLUMNS_TYPE_DOUBLE "عدد &عشري"
ITEM ID_COLUMNS_TYPE_DATE "&تاريخ"
ITEM ID_COLUMNS_TICK "&تغير"
END
ITEM ID_COLUMNS_NOTRANSLATE "بدون ت&رجمة"
ITEM ID_COLUMNS_USE_MONO "ألوان &أحادية"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&نسخ الخصائص"
POPUP "&لصق الخصائص"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "ال&كل"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "الأ&لوان"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "الت&نسيق"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "ال&عرض"
END
END
POPUP "ال&قائمة"
ITEM ID_LIST_VISUALS "الم&ظهر..."
ITEM ID_LIST_THEME "ال&سمة..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "أ&حادي اللون"
ITEM ID_MAIN_LIST_SHOWLINE "إظهار ال&خطوط"
ITEM ID_MAIN_LIST_SHOWVERT "إظهار الخطوط ال&رأسية"
POPUP "ال&خط"
ITEM ID_FONT_FONTBIGGER "أ&كبر"
ITEM ID_FONT_FONTSMALLER "أ&صغر"
ITEM ID_LIST_FONT_FIXEDHEADER "عنوان &ثابت"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&نسخ الخصائص"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&لصق الخصائص"
SEPARATOR
ITEM ID_MAIN_SETBG "&خلفية"
END
POPUP "الت&نبيهات"
ITEM ID_COND_ALARM "&تنبيه"
ITEM ID_COND_RESETALARM "إ&عادة ضبط التنبيه"
ITEM ID_COND_ALARMSOUND "&صوت التنبيه..."
END
POPUP "&أدوات"
ITEM ID_MAIN_EQUISMAN "ربط &ميتاستوك..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_FILE_VESK "ال&وسيط...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&قطع الاتصال بالوسيط"
SEPARATOR
ITEM ID_CHAT "م&حادثة"
ITEM ID_NEWS_READER "قارئ الأ&خبار"
ITEM ID_COMMUNITY "الأ&ندية"
ITEM ID_WEBSITE "الموقع على ال&ويب"
ITEM ID_WEBSITE2 "موقع الأ&خبار"
END
POPUP "&المسؤول"
ITEM ID_ADMINISTRATOR_COLORS "الأ&لوان..."
ITEM ID_DEFAULTS "الإعدادات ال&افتراضية..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&شجرة التخطيط\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "ال&مستخدمون..."
ITEM ID_USERS_CONFIG "إ&عدادات المستخدمين..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "&رفع الشاشة"
END
POPUP "&نافذة"
ITEM ID_WINDOW_CASCADE "ت&تالي"
ITEM ID_WINDOW_TILE_HORZ "تر&تيب متجاور"
ITEM ID_WINDOW_ARRANGE "ترتيب الأ&يقونات"
END
POPUP "&تعليمات"
ITEM ID_HELP_CONTENTS "ال&محتويات\tF1"
ITEM ID_CONTEXT_HELP "المساعدة ال&تفاعلية\tShift+F1"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

MENU IDR_SELTYPE
POPUP "&ملف"
POPUP "&جديد"
ITEM ID_FILE_NEW_DATA "&شاشة بيانات\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&رسم بياني...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&عرض المراكز\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&شجرة\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&قائمة اختيار\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "شاشة بيانات &ديناميكية"
ITEM ID_SELLIST_MARKETS "قائمة الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "قائمة الإ&حصاءات"
END
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
SEPARATOR
ITEM ID_FILE_LOAD "&تحميل مساحة العمل..."
ITEM ID_FILE_SAVE_ALL "حفظ مساحة ال&عمل"
ITEM ID_FILE_SAVEGROUP "حفظ ال&تخطيط..."
SEPARATOR
ITEM ID_FILE_PRINT "&طباعة...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "معا&ينة الطباعة\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "طباعة إلى &ملف..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "ملف حديث"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&عرض"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_VIEW_TOPBAR "الشريط ال&علوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأ&يسر"
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة ال&مخفية"
SEPARATOR
ITEM ID_VIEW_TICKER "شريط الأ&خبار"
ITEM ID_VIEW_SYMBOLTICKER "شريط الر&موز"
ITEM ID_MAIN_SYMBOLFIND "&بحث عن رمز\tCtrl+F"
POPUP "ال&سوق"
ITEM ID_MARKET_JUNK "الأسواق"
END
SEPARATOR
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "السمة ال&تالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة..."
ITEM ID_DATABASE_COLORS "&لوحة الألوان..."
SEPARATOR
ITEM ID_MESSAGES "ال&رسائل"
END
POPUP "&قاعدة البيانات"
ITEM ID_DATABASE_OPEN "&منشئ الشاشات...\tCtrl+B"
ITEM ID_DATABASE_CONDITION "ال&شرط..."
ITEM ID_DATABASE_SECTORS "ال&قطاعات..."
SEPARATOR
ITEM ID_COND_EXCELLINK "ربط إ&كسل..."
ITEM ID_COND_FIX "نافذة &ثابتة"
END
POPUP "الأ&عمدة"
ITEM ID_COLUMNS_HEADER "ال&عنوان..."
ITEM ID_COLUMNS_FORMAT "الت&نسيق..."
ITEM ID_COLUMNS_VISUALS "الم&ظهر..."
SEPARATOR
POPUP "&فرز"
ITEM ID_COLUMNS_SORT_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORT_DESCENDING "ت&نازلي"
END
POPUP "فرز &ضمن"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "ت&نازلي"
END
ITEM ID_COLUMNS_NOSORT "&بدون فرز"
ITEM ID_COLUMNS_FREEZE "ت&جميد"
SEPARATOR
ITEM ID_COLUMNS_INSERT "إ&دراج عمود..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "&حذف عمود"
ITEM ID_COLUMNS_FIND "&بحث..."
SEPARATOR
POPUP "الم&حاذاة"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "الا&فتراضية"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&يسار"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&وسط"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "ي&مين"
END
POPUP "ال&نوع"
ITEM ID_COLUMNS_TYPE_TEXT "&نص"
ITEM ID_COLUMNS_TYPE_LONG "عدد &صحيح"
ITEM ID_COLUMNS_TYPE_DOUBLE "عدد &عشري"
ITEM ID_COLUMNS_TYPE_DATE "&تاريخ"
ITEM ID_COLUMNS_TICK "&تغير"
END
ITEM ID_COLUMNS_NOTRANSLATE "بدون ت&رجمة"
ITEM ID_COLUMNS_USE_MONO "ألوان &أحادية"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&نسخ الخصائص"
POPUP "&لصق الخصائص"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "ال&كل"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "الأ&لوان"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "الت&نسيق"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "ال&عرض"
END
END
POPUP "ال&قائمة"
ITEM ID_LIST_VISUALS "الم&ظهر..."
ITEM ID_LIST_THEME "ال&سمة..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "أ&حادي اللون"
ITEM ID_MAIN_LIST_SHOWLINE "إظهار ال&خطوط"
ITEM ID_MAIN_LIST_SHOWVERT "إظهار الخطوط ال&رأسية"
POPUP "ال&خط"
ITEM ID_FONT_FONTBIGGER "أ&كبر"
ITEM ID_FONT_FONTSMALLER "أ&صغر"
ITEM ID_LIST_FONT_FIXEDHEADER "عنوان &ثابت"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&نسخ الخصائص"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&لصق الخصائص"
SEPARATOR
ITEM ID_MAIN_SETBG "&خلفية"
END
POPUP "الت&نبيهات"
ITEM ID_COND_ALARM "&تنبيه"
ITEM ID_COND_RESETALARM "إ&عادة ضبط التنبيه"
ITEM ID_COND_ALARMSOUND "&صوت التنبيه..."
END
POPUP "&أدوات"
ITEM ID_MAIN_EQUISMAN "ربط &ميتاستوك..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_FILE_VESK "ال&وسيط...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&قطع الاتصال بالوسيط"
SEPARATOR
ITEM ID_CHAT "م&حادثة"
ITEM ID_NEWS_READER "قارئ الأ&خبار"
ITEM ID_COMMUNITY "الأ&ندية"
ITEM ID_WEBSITE "الموقع على ال&ويب"
ITEM ID_WEBSITE2 "موقع الأ&خبار"
END
POPUP "&المسؤول"
ITEM ID_ADMINISTRATOR_COLORS "الأ&لوان..."
ITEM ID_DEFAULTS "الإعدادات ال&افتراضية..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&شجرة التخطيط\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "ال&مستخدمون..."
ITEM ID_USERS_CONFIG "إ&عدادات المستخدمين..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "&رفع الشاشة"
END
POPUP "&نافذة"
ITEM ID_WINDOW_CASCADE "ت&تالي"
ITEM ID_WINDOW_TILE_HORZ "تر&تيب متجاور"
ITEM ID_WINDOW_ARRANGE "ترتيب الأ&يقونات"
END
POPUP "&تعليمات"
ITEM ID_HELP_CONTENTS "ال&محتويات\tF1"
ITEM ID_CONTEXT_HELP "المساعدة ال&تفاعلية\tShift+F1"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

DIALOG IDD_CONDITION 0 0 330 268 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "مساعد الشروط" RTL
CONTROL -1 Static SS_LEFT 7 6 90 8 "الأعمدة"
CONTROL IDC_CONDITION_COLUMNS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 16 96 92 ""
CONTROL -1 Static SS_LEFT 108 6 80 8 "العملية"
CONTROL IDC_CONDITION_OPERATORS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 108 16 84 92 ""
CONTROL -1 Static SS_LEFT 197 6 90 8 "القيمة"
CONTROL IDC_CONDITION_VALUE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 197 16 96 12 ""
CONTROL IDC_CONDITION_SECOND_VALUE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 197 32 96 12 "" HIDDEN
CONTROL IDC_CONDITION_PUSH_SINGLE Button BS_PUSHBUTTON|WS_TABSTOP 298 16 24 14 ""
CONTROL -1 Static SS_LEFT 7 114 150 8 "قائمة الشروط"
CONTROL IDC_CONDITION_SINGLES ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 124 150 60 ""
CONTROL IDC_CONDITION_NOT Button BS_PUSHBUTTON|WS_TABSTOP 162 124 36 14 "نفي"
CONTROL IDC_CONDITION_PUSH_TERM Button BS_PUSHBUTTON|WS_TABSTOP 162 142 36 14 ""
CONTROL -1 Static SS_LEFT 203 114 120 8 "الشرط المختار"
CONTROL IDC_CONDITION_TERMS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 203 124 120 60 ""
CONTROL IDC_CONDITION_DELETE Button BS_PUSHBUTTON|WS_TABSTOP 203 188 50 14 "حذف"
CONTROL IDC_CONDITION_CLEAR Button BS_PUSHBUTTON|WS_TABSTOP 258 188 50 14 "مسح"
CONTROL -1 Static SS_LEFT 7 198 150 8 "الشرط الكامل"
CONTROL IDC_CONDITION_FULL_CONDITION Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 208 316 34 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 7 248 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 62 248 50 14 "إلغاء"
CONTROL IDC_CONDITION_APPLY Button BS_PUSHBUTTON|WS_TABSTOP 117 248 50 14 "تطبيق"
CONTROL IDC_CONDITION_SECTORS Button BS_PUSHBUTTON|WS_TABSTOP 218 248 50 14 "القطاعات"
CONTROL IDC_CONDITION_SELECTIONS Button BS_PUSHBUTTON|WS_TABSTOP 273 248 50 14 "الاختيارات" HIDDEN
END

DIALOG IDD_MLIST 0 0 186 62 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "الاختيارات" RTL
CONTROL -1 Static SS_LEFT 7 7 120 8 "الاختيارات الموجودة"
CONTROL IDC_MLIST_COMBO ComboBox CBS_DROPDOWN|WS_VSCROLL|WS_TABSTOP 7 18 172 80 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 74 40 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 129 40 50 14 "إلغاء"
END

DIALOG IDD_DISPLAY_BUILDER 0 0 303 239 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "منشئ العرض" RTL
CONTROL -1 Static SS_LEFT 7 5 90 8 "الجداول"
CONTROL IDC_DISPLAY_BUILDER_TABLES ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 15 92 128 ""
CONTROL -1 Static SS_LEFT 105 5 90 8 "الأعمدة"
CONTROL IDC_DISPLAY_BUILDER_FIELDS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 105 15 92 128 "" HIDDEN
CONTROL -1 Static SS_LEFT 203 5 90 8 "الأعمدة المختارة"
CONTROL IDC_DISPLAY_BUILDER_CHOSEN ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 203 15 93 128 "" HIDDEN
CONTROL -1 Static SS_LEFT 7 150 36 8 "معادلة"
CONTROL IDC_DISPLAY_BUILDER_FORMULA Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 45 148 198 12 ""
CONTROL IDC_DISPLAY_BUILDER_ADD Button BS_PUSHBUTTON|WS_TABSTOP 248 147 48 14 "إضافة"
CONTROL -1 Static SS_LEFT 7 167 36 8 "الترتيب"
CONTROL IDC_DISPLAY_BUILDER_ORDER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 45 165 251 12 ""
CONTROL -1 Static SS_LEFT 7 184 36 8 "الشرط"
CONTROL IDC_DISPLAY_BUILDER_FILTER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 45 182 251 12 ""
CONTROL -1 Static SS_LEFT 7 201 36 8 "التجميع"
CONTROL IDC_DISPLAY_BUILDER_GROUP_BY Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 45 199 150 12 ""
CONTROL -1 Static SS_LEFT 202 201 36 8 "في الصف"
CONTROL IDC_DISPLAY_BUILDER_PER_ROW Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 240 199 56 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 191 218 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 246 218 50 14 "إلغاء"
END

DIALOG IDD_EXCELLINK 0 0 186 92 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "الربط مع إكسل" RTL
CONTROL -1 Button BS_GROUPBOX 7 7 110 60 "نوع الربط"
CONTROL IDC_EXCELLINK_COPY_DATA Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 20 96 10 "نسخ البيانات"
CONTROL IDC_EXCELLINK_LINK_DATA Button BS_AUTORADIOBUTTON|WS_DISABLED 14 34 96 10 "ربط البيانات"
CONTROL IDC_EXCELLINK_LIVE_LINK Button BS_AUTORADIOBUTTON|WS_DISABLED 14 48 96 10 "ربط حي"
CONTROL IDC_EXCELLINK_HEADER Button BS_AUTOCHECKBOX|WS_TABSTOP 7 74 96 10 "نسخ العناوين"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 129 7 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 129 25 50 14 "إلغاء"
END

DIALOG IDD_EQUIS_DAILY 0 0 330 180 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "يومي" RTL
CONTROL IDC_EQUIS_DAILY_LIST SysListView32 LVS_REPORT|WS_BORDER|WS_TABSTOP 7 7 316 112 ""
CONTROL -1 Static SS_LEFT 7 126 32 8 "الرمز"
CONTROL IDC_EQUIS_DAILY_SYMBOL ComboBox CBS_DROPDOWN|WS_VSCROLL|WS_TABSTOP 40 124 170 100 ""
CONTROL IDC_EQUIS_DAILY_ADD Button BS_PUSHBUTTON|WS_TABSTOP 215 123 50 14 "إضافة"
CONTROL -1 Static SS_LEFT 7 144 32 8 "المجلد"
CONTROL IDC_EQUIS_DAILY_FOLDER Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 40 142 225 12 ""
CONTROL IDC_EQUIS_DAILY_CHOOSE_FOLDER Button BS_PUSHBUTTON|WS_TABSTOP 270 141 53 14 "المجلد..."
CONTROL IDC_EQUIS_DAILY_STATUS Static SS_LEFT 7 160 316 16 ""
END

DIALOG IDD_EQUIS_REALTIME 0 0 330 180 STYLE WS_CHILD|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "لحظي" RTL
CONTROL IDC_EQUIS_REALTIME_LIST SysListView32 LVS_REPORT|WS_BORDER|WS_TABSTOP 7 7 316 112 ""
CONTROL -1 Static SS_LEFT 7 126 32 8 "الرمز"
CONTROL IDC_EQUIS_DAILY_SYMBOL ComboBox CBS_DROPDOWN|WS_VSCROLL|WS_TABSTOP 40 124 170 100 ""
CONTROL IDC_EQUIS_DAILY_ADD Button BS_PUSHBUTTON|WS_TABSTOP 215 123 50 14 "إضافة"
CONTROL -1 Static SS_LEFT 7 144 32 8 "المجلد"
CONTROL IDC_EQUIS_DAILY_FOLDER Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 40 142 225 12 ""
CONTROL IDC_EQUIS_DAILY_CHOOSE_FOLDER Button BS_PUSHBUTTON|WS_TABSTOP 270 141 53 14 "المجلد..."
CONTROL IDC_EQUIS_DAILY_STATUS Static SS_LEFT 7 160 316 16 ""
END

MENU IDR_MENU2
POPUP "الأعمدة"
ITEM ID_COLUMNS_HEADER "العنوان"
ITEM ID_COLUMNS_BACKGROUND "الخلفية"
ITEM ID_COLUMNS_FOREGROUND "لون الخط"
ITEM ID_COLUMNS_FORMAT "التنسيق"
ITEM ID_COLUMNS_VISUALS "المظهر"
SEPARATOR
ITEM ID_COLUMNS_SORT_ASCENDING "ترتيب تصاعدي"
ITEM ID_COLUMNS_SORT_DESCENDING "ترتيب تنازلي"
ITEM ID_COLUMNS_NOSORT "بلا ترتيب"
ITEM ID_COLUMNS_FREEZE "تثبيت"
SEPARATOR
ITEM ID_COLUMNS_INSERT "إدراج عمود"
ITEM ID_COLUMNS_DELETE "حذف عمود"
ITEM ID_COLUMNS_FIND "بحث"
SEPARATOR
POPUP "المحاذاة"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "افتراضي"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "يسار"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "وسط"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "يمين"
END
POPUP "النوع"
ITEM ID_COLUMNS_TYPE_TEXT "نص"
ITEM ID_COLUMNS_TYPE_LONG "عدد صحيح"
ITEM ID_COLUMNS_TYPE_DOUBLE "عدد عشري"
ITEM ID_COLUMNS_TYPE_DATE "تاريخ"
ITEM ID_COLUMNS_TICK "إشارة"
END
END
POPUP "تعريفات الأعمدة"
ITEM ID_COLUMNS_COPYATTRIBUTES "&نسخ الخصائص"
POPUP "&لصق الخصائص"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "ال&كل"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "الأ&لوان"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "ال&شكل"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "ال&عرض"
END
END
POPUP "Columns_backup"
END
POPUP "MarketByColumns"
END
POPUP "ميتاستوك"
ITEM ID_MAIN_GRAPHS_1MIN "دقيقة"
ITEM ID_MAIN_GRAPHS_2MIN "دقيقتان"
ITEM ID_MAIN_GRAPHS_5MIN "5 دقائق"
ITEM ID_MAIN_GRAPHS_10MIN "10 دقائق"
ITEM ID_MAIN_GRAPHS_1HOUR "ساعة"
END
POPUP "تصفية"
ITEM ID_FILTER_CHANGE "تغيير"
ITEM ID_FILTER_REMOVE "حذف"
ITEM ID_FILTER_NOT "نفي"
END
POPUP "قائمة الاختيار"
ITEM ID_SELLIST_RENAME "إعادة تسمية"
ITEM ID_SELLIST_REMOVE "حذف"
ITEM ID_SELLIST_MULTISELECT "اختيار متعدد"
ITEM ID_SELLIST_COPY "نسخ"
ITEM ID_SELLIST_PASTE "لصق"
POPUP "إدراج تصفية"
ITEM ID_INSERT_MARKET "السوق"
ITEM ID_INSERT_CURRENCY "العمله"
ITEM ID_INSERTFILTER_SECTOR "القطاع"
ITEM ID_INSERTFILTER_LISTS "قوائم"
END
END
END

# The grid view's menus (positions as in the English set).
MENU IDR_MENU1
POPUP "Spare"
END
POPUP "Main"
POPUP "القائمة"
ITEM ID_DATABASE_CONDITION "الشرط"
POPUP "الخط"
ITEM ID_LIST_FONT_FIXEDHEADER "رأس ثابت"
END
ITEM ID_COND_CONDITION "&معلومات"
ITEM ID_COND_EXCELLINK "ربط إكسل"
ITEM ID_COND_ALARM "المنبه"
ITEM ID_COND_RESETALARM "إيقاف المنبه"
ITEM ID_LIST_THEME "السمة"
ITEM ID_DATABASE_SECTORS "القطاعات"
END
SEPARATOR
POPUP "قائمة المراكز"
ITEM ID_MAIN_POSITIONLIST "أفضل 5\tF3"
ITEM ID_MAIN_POSITIONLIST_ALL "الكل\tF8"
END
POPUP "الأوامر"
ITEM ID_MAIN_ORDERS_BEST10 "أفضل 10\tF2"
POPUP "الكل"
ITEM ID_MAIN_ORDERS_ALL_SELL "بيع"
ITEM ID_MAIN_ORDERS_ALL_BUY "شراء"
END
END
POPUP "الرسوم"
ITEM ID_MAIN_GRAPHS_1MIN "دقيقة"
ITEM ID_MAIN_GRAPHS_2MIN "دقيقتان"
ITEM ID_MAIN_GRAPHS_5MIN "5 دقائق"
ITEM ID_MAIN_GRAPHS_10MIN "10 دقائق"
ITEM ID_MAIN_GRAPHS_1HOUR "ساعة"
ITEM ID_MAIN_GRAPHS_DAILY "يومي"
END
ITEM ID_MAIN_HISTORY "التاريخ\tF6"
ITEM ID_MAIN_TRADES "الصفقات"
ITEM ID_MAIN_TRADESBYPRICE "الصفقات حسب السعر\tF11"
ITEM ID_MAIN_ALLVIEW "التسعيرة الكاملة\tF7"
ITEM ID_FILE_NEW_POSITION "عرض المراكز\tCtrl+Shift+P"
ITEM ID_MAIN_NEWS "الأخبار\tF5"
POPUP "سماح"
ITEM ID_ALLOW_SELECTED "المحدد"
ITEM ID_ALLOW_ALL "الكل"
POPUP "القائمة"
ITEM ID_LIST_ALLOW_0 "Junk"
END
END
POPUP "إيقاف"
ITEM ID_STOP_SELECTED "المحدد"
ITEM ID_STOP_ALL "الكل"
POPUP "القائمة"
ITEM ID_LIST_STOP_0 "Junk"
END
END
POPUP "نسخ"
ITEM ID_MAIN_DUPLICATE_COPYALL "نسخ الكل"
ITEM ID_MAIN_DUPLICATE_SECTOR "القطاع"
ITEM ID_MAIN_DUPLICATE_EMPTY "فارغ"
SEPARATOR
POPUP "من قائمة"
ITEM ID_FROMLIST_JUNK "Junk"
END
END
ITEM ID_MAIN_COMP "الشركة"
SEPARATOR
ITEM ID_DATABASE_OPEN "منشئ الشاشات...\tCtrl+B"
ITEM ID_MAIN_SETBG "خلفية"
END
POPUP "Spare"
END
POPUP "VeskOrders"
POPUP "القائمة"
ITEM ID_DATABASE_CONDITION "الشرط"
POPUP "الخط"
ITEM ID_LIST_FONT_FIXEDHEADER "رأس ثابت"
END
ITEM ID_COND_EXCELLINK "ربط إكسل"
ITEM ID_COND_ALARM "المنبه"
ITEM ID_COND_RESETALARM "إيقاف المنبه"
ITEM ID_LIST_THEME "السمة"
END
SEPARATOR
POPUP "قائمة المراكز"
ITEM ID_MAIN_POSITIONLIST "أفضل 5\tF3"
ITEM ID_MAIN_POSITIONLIST_ALL "الكل\tF8"
END
POPUP "الأوامر"
ITEM ID_MAIN_ORDERS_BEST10 "أفضل 10\tF2"
POPUP "الكل"
ITEM ID_MAIN_ORDERS_ALL_SELL "بيع"
ITEM ID_MAIN_ORDERS_ALL_BUY "شراء"
END
END
POPUP "الرسوم"
ITEM ID_MAIN_GRAPHS_1MIN "دقيقة"
ITEM ID_MAIN_GRAPHS_2MIN "دقيقتان"
ITEM ID_MAIN_GRAPHS_5MIN "5 دقائق"
ITEM ID_MAIN_GRAPHS_10MIN "10 دقائق"
ITEM ID_MAIN_GRAPHS_1HOUR "ساعة"
ITEM ID_MAIN_GRAPHS_DAILY "يومي"
END
ITEM ID_MAIN_TRADES "الصفقات"
SEPARATOR
ITEM ID_MAIN_VESKORDER "أمر جديد"
ITEM ID_MAIN_CANCELVESKORDER "إلغاء الأمر"
ITEM ID_MAIN_MODIFYVESKORDER "تعديل الأمر"
SEPARATOR
ITEM ID_VESKORDERS_PRIVATE "خاص"
END
POPUP "VeskAcc"
POPUP "القائمة"
ITEM ID_DATABASE_CONDITION "الشرط"
POPUP "الخط"
ITEM ID_LIST_FONT_FIXEDHEADER "رأس ثابت"
END
ITEM ID_COND_EXCELLINK "ربط إكسل"
ITEM ID_COND_ALARM "المنبه"
ITEM ID_COND_RESETALARM "إيقاف المنبه"
ITEM ID_LIST_THEME "السمة"
END
SEPARATOR
ITEM ID_VESKACC_FIND "بحث"
END
POPUP "MainNoSymbol"
POPUP "القائمة"
ITEM ID_DATABASE_CONDITION "الشرط"
ITEM ID_COND_EXCELLINK "ربط إكسل"
END
SEPARATOR
POPUP "نسخ"
ITEM ID_MAIN_DUPLICATE_COPYALL "نسخ الكل"
ITEM ID_MAIN_DUPLICATE_EMPTY "فارغ"
END
SEPARATOR
ITEM ID_DATABASE_OPEN "منشئ الشاشات...\tCtrl+B"
ITEM ID_MAIN_SETBG "خلفية"
END
POPUP "MainIndex"
POPUP "القائمة"
ITEM ID_DATABASE_CONDITION "الشرط"
ITEM ID_COND_EXCELLINK "ربط إكسل"
END
SEPARATOR
POPUP "الرسوم"
ITEM ID_MAIN_GRAPHS_1MIN "دقيقة"
ITEM ID_MAIN_GRAPHS_1HOUR "ساعة"
ITEM ID_MAIN_GRAPHS_DAILY "يومي"
END
ITEM ID_MAIN_HISTORY "التاريخ\tF6"
ITEM ID_MAIN_ALLVIEW "التسعيرة الكاملة\tF7"
ITEM ID_MAIN_NEWS "الأخبار\tF5"
SEPARATOR
ITEM ID_DATABASE_OPEN "منشئ الشاشات...\tCtrl+B"
ITEM ID_MAIN_SETBG "خلفية"
END
POPUP "WsObj"
POPUP "القائمة"
ITEM ID_COND_FIX "تثبيت"
ITEM ID_DATABASE_CONDITION "شرط"
ITEM ID_COND_EXCELLINK "ربط اكسل"
ITEM ID_MAIN_LIST_MONO "لون واحد"
ITEM ID_MAIN_LIST_SHOWLINE "اظهار الخطوط"
ITEM ID_MAIN_LIST_SHOWVERT "اظهار الخطوط العمودية"
ITEM ID_LIST_FONT_FIXEDHEADER "عنوان ثابت"
END
SEPARATOR
ITEM ID_WSOBJ_NEW "جديد\tIns"
ITEM ID_WSOBJ_EDIT "تعديل\tF2"
ITEM ID_WSOBJ_DELETE "حذف\tDel"
END
POPUP "VeskManOrders"
POPUP "القائمة"
ITEM ID_DATABASE_CONDITION "الشرط"
POPUP "الخط"
ITEM ID_LIST_FONT_FIXEDHEADER "رأس ثابت"
END
ITEM ID_COND_EXCELLINK "ربط إكسل"
ITEM ID_COND_ALARM "المنبه"
ITEM ID_COND_RESETALARM "إيقاف المنبه"
ITEM ID_LIST_THEME "السمة"
END
SEPARATOR
POPUP "التصفية"
ITEM ID_FILTER_NONE "بدون"
SEPARATOR
ITEM ID_FILTER_BYACCOUNT "حسب الحساب"
ITEM ID_FILTER_BYDATE "حسب التاريخ"
POPUP "حسب حالة الأمر"
ITEM ID_BYORDERSTATE_SELECTED "المحدد"
SEPARATOR
END
ITEM ID_FILTER_BYORDERTYPE "حسب نوع الأمر"
ITEM ID_FILTER_BYSYMBOL "حسب الرمز"
END
SEPARATOR
ITEM ID_VESKMANORDERS_LOG "الدخول على الحساب"
END
POPUP "نسخ"
ITEM ID_MAIN_DUPLICATE_COPYALL "نسخ الكل"
ITEM ID_MAIN_DUPLICATE_SECTOR "القطاع"
ITEM ID_MAIN_DUPLICATE_EMPTY "فارغ"
SEPARATOR
POPUP "من قائمة"
ITEM ID_FROMLIST_JUNK "Junk"
END
END
END

DIALOG IDD_EXPORT 0 0 230 96 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "إعدادات التصدير" RTL
CONTROL -1 Static SS_LEFT 7 9 40 8 "الملف"
CONTROL IDC_EXPORT_PATH Edit ES_AUTOHSCROLL|WS_BORDER|WS_DISABLED 50 7 173 12 ""
CONTROL -1 Static SS_LEFT 7 28 70 8 "فاصل الحقول"
CONTROL IDC_EXPORT_FIELD_SEPARATOR ComboBox CBS_DROPDOWN|CBS_SORT|WS_VSCROLL|WS_TABSTOP 80 26 80 70 ""
CONTROL -1 Static SS_LEFT 7 46 70 8 "فاصل السجلات"
CONTROL IDC_EXPORT_RECORD_SEPARATOR ComboBox CBS_DROPDOWN|CBS_SORT|WS_VSCROLL|WS_TABSTOP 80 44 80 70 ""
CONTROL IDC_EXPORT_FIELD_NAMES Button BS_AUTOCHECKBOX|WS_TABSTOP 7 62 100 10 "أسماء الحقول"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 118 76 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 173 76 50 14 "إلغاء"
END

DIALOG IDD_DIALOG2 0 0 300 186 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "معلومات" RTL
CONTROL -1 Static SS_LEFT 7 9 50 8 "قاعدة البيانات"
CONTROL IDC_DIALOG2_DATABASE Edit ES_AUTOHSCROLL|WS_BORDER|WS_DISABLED 60 7 233 12 ""
CONTROL -1 Static SS_LEFT 7 26 50 8 "الجدول"
CONTROL IDC_DIALOG2_TABLE Edit ES_AUTOHSCROLL|WS_BORDER|WS_DISABLED 60 24 233 12 ""
CONTROL -1 Static SS_LEFT 7 43 50 8 "الشرط"
CONTROL IDC_DIALOG2_CONDITION Edit ES_MULTILINE|ES_READONLY|WS_BORDER|WS_VSCROLL 60 41 233 34 ""
CONTROL -1 Static SS_LEFT 7 82 50 8 "الترتيب"
CONTROL IDC_DIALOG2_ORDER Edit ES_MULTILINE|WS_BORDER|WS_DISABLED 60 80 233 22 ""
CONTROL IDC_DIALOG2_SHOW_TITLE Button BS_AUTOCHECKBOX|WS_TABSTOP 7 110 50 10 "إ&ظهار"
CONTROL -1 Static SS_LEFT 60 110 30 8 "العنوان"
CONTROL IDC_DIALOG2_TITLE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 92 108 201 12 ""
CONTROL -1 Static SS_LEFT 7 130 60 8 "عدد السجلات"
CONTROL IDC_DIALOG2_TOTAL Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 70 128 50 12 ""
CONTROL -1 Static SS_LEFT 140 130 30 8 "ال&أعلى"
CONTROL IDC_DIALOG2_TOP Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 172 128 50 12 ""
CONTROL IDC_DIALOG2_FURTHER Edit ES_AUTOHSCROLL|WS_BORDER 7 148 100 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 188 165 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 243 165 50 14 "إلغاء"
END

DIALOG IDD_FIND 0 0 236 66 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "البحث" RTL
CONTROL -1 Static SS_LEFT 7 9 40 8 "البحث عن"
CONTROL IDC_FIND_DLG_TEXT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 29 40 8 "المكان"
CONTROL IDC_FIND_DLG_WHERE ComboBox CBS_DROPDOWNLIST|CBS_SORT|WS_VSCROLL|WS_TABSTOP 50 27 120 60 ""
CONTROL IDC_FIND_DLG_FIRST Button BS_DEFPUSHBUTTON|WS_TABSTOP 179 7 50 14 "بحث أول"
CONTROL IDC_FIND_DLG_NEXT Button BS_PUSHBUTTON|WS_TABSTOP 179 25 50 14 "بحث تالي"
CONTROL IDOK Button BS_PUSHBUTTON|WS_TABSTOP 179 43 50 14 "إغلاق"
END

DIALOG IDD_FORMAT 0 0 200 130 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "التنسيق" RTL
CONTROL IDC_FORMAT_DLG_LIST ListBox LBS_NOTIFY|LBS_SORT|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 7 130 116 ""
CONTROL IDC_FORMAT_DLG_DECIMALS_LABEL Static SS_LEFT 143 47 50 8 "الكسور"
CONTROL IDC_FORMAT_DLG_DECIMALS Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 143 57 40 12 ""
CONTROL IDC_FORMAT_DLG_WIDTH_LABEL Static SS_LEFT 143 75 50 8 "العرض"
CONTROL IDC_FORMAT_DLG_WIDTH Edit ES_AUTOHSCROLL|ES_NUMBER|WS_BORDER|WS_TABSTOP 143 85 40 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 143 7 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 143 25 50 14 "إلغاء"
END

DIALOG IDD_CELL_ATTRIB 0 0 280 182 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "خصائص الخلية" RTL
CONTROL -1 Button BS_GROUPBOX 7 7 80 48 "البيانات"
CONTROL IDC_CELL_ATTRIB_LABEL_MODE Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 19 66 12 "نص ثابت"
CONTROL IDC_CELL_ATTRIB_FIELD_MODE Button BS_AUTORADIOBUTTON 14 35 66 12 "حقل"
CONTROL -1 Button BS_GROUPBOX 7 59 80 60 "النوع"
CONTROL IDC_CELL_ATTRIB_TEXT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 71 66 12 "نص"
CONTROL IDC_CELL_ATTRIB_NUMBER Button BS_AUTORADIOBUTTON 14 86 66 12 "رقم"
CONTROL IDC_CELL_ATTRIB_DATE Button BS_AUTORADIOBUTTON 14 101 66 12 "تاريخ"
CONTROL -1 Button BS_GROUPBOX 7 123 80 52 "المحاذاة"
CONTROL IDC_CELL_ATTRIB_LEFT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 134 66 11 "يسار"
CONTROL IDC_CELL_ATTRIB_CENTER Button BS_AUTORADIOBUTTON 14 147 66 11 "وسط"
CONTROL IDC_CELL_ATTRIB_RIGHT Button BS_AUTORADIOBUTTON 14 160 66 11 "يمين"
CONTROL IDC_CELL_ATTRIB_TICK Button BS_AUTOCHECKBOX|WS_GROUP|WS_TABSTOP 95 7 70 12 "إشارة"
CONTROL IDC_CELL_ATTRIB_NO_TRANSLATE Button BS_AUTOCHECKBOX|WS_TABSTOP 95 21 70 12 "بدون ترجمة"
CONTROL IDC_PEN_COL5 Static SS_LEFT 95 39 40 8 "إنجليزي"
CONTROL IDC_CELL_ATTRIB_ENGLISH Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 137 37 82 12 ""
CONTROL IDC_USER3 Static SS_LEFT 95 55 40 8 "عربي"
CONTROL IDC_CELL_ATTRIB_ARABIC Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 137 53 82 12 ""
CONTROL -1 Static SS_LEFT 95 71 40 8 "التنسيق"
CONTROL IDC_CELL_ATTRIB_FORMATS ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 137 69 82 80 ""
CONTROL IDC_CELL_ATTRIB_FIELDS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 95 87 124 88 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 224 7 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 224 25 50 14 "إلغاء"
END




DIALOG IDD_HEADER 0 0 230 50 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "محرر العنوان" RTL
CONTROL -1 Static SS_LEFT 7 9 36 8 "العنوان"
CONTROL IDC_HEADER_HEADER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 46 7 120 12 ""
CONTROL IDC_HEADER_FORMULA_LABEL Static SS_LEFT 7 29 36 8 "معادلة"
CONTROL IDC_HEADER_FORMULA Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 46 27 120 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 173 7 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 173 25 50 14 "إلغاء"
END

# The chat window: Send, Push To Talk and End Chat appear once they can be used.
DIALOG IDD_CHAT 0 0 250 182 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "المحادثة" RTL
CONTROL -1 Static SS_LEFT 7 9 30 8 "المستخدم"
CONTROL IDC_CHAT_PEER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 120 12 ""
CONTROL IDOK Button BS_PUSHBUTTON|WS_TABSTOP 166 6 77 14 "بدء المحادثة"
CONTROL IDC_CHAT_HISTORY Edit ES_MULTILINE|ES_READONLY|WS_BORDER|WS_VSCROLL 7 25 236 95 ""
CONTROL IDC_CHAT_MESSAGE Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 126 180 49 ""
CONTROL IDC_CHAT_SEND Button BS_PUSHBUTTON|WS_TABSTOP 193 126 50 14 "إرسال" HIDDEN
CONTROL IDC_CHAT_PUSH_TO_TALK Button BS_PUSHBUTTON|WS_TABSTOP 193 143 50 14 "اضغط للتحدث" HIDDEN
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 193 161 50 14 "إنهاء المحادثة" HIDDEN
END

# One text message and its title, read or composed.
DIALOG IDD_TEXTMSG 0 0 320 200 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "رسالة نصية" RTL
CONTROL -1 Static SS_LEFT 7 9 50 8 "الاسم/العنوان"
CONTROL IDC_TEXTMSG_TITLE_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 60 7 253 12 ""
CONTROL IDC_TEXTMSG_PLACEHOLDER Edit ES_MULTILINE|WS_BORDER|WS_DISABLED 7 25 306 150 ""
CONTROL IDOK Button BS_PUSHBUTTON|WS_TABSTOP 263 180 50 14 "موافق"
END

DIALOG IDD_UPLOAD 0 0 230 112 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "تحميل" RTL
CONTROL -1 Static SS_LEFT 7 9 40 8 "المجلد"
CONTROL IDC_UPLOAD_FOLDER_COMBO ComboBox CBS_DROPDOWN|CBS_SORT|WS_VSCROLL|WS_TABSTOP 50 7 173 80 ""
CONTROL -1 Static SS_LEFT 7 27 40 8 "النوع"
CONTROL IDC_UPLOAD_TYPE_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_DISABLED 50 25 173 12 ""
CONTROL -1 Static SS_LEFT 7 45 40 8 "الاسم"
CONTROL IDC_UPLOAD_NAME_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 43 173 12 ""
CONTROL -1 Static SS_LEFT 7 63 40 8 "اضافي"
CONTROL IDC_UPLOAD_EXTRA_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP|WS_DISABLED 50 61 173 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 119 90 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 173 90 50 14 "إلغاء"
END

DIALOG IDD_UPLOAD2 0 0 230 112 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "خيارات التحميل" RTL
CONTROL -1 Static SS_LEFT 7 9 40 8 "الاسم"
CONTROL IDC_UPLOAD2_NAME_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 7 173 12 ""
CONTROL -1 Static SS_LEFT 7 27 40 8 "اضافي"
CONTROL IDC_UPLOAD2_EXTRA_EDIT Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 50 25 173 58 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 119 90 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 173 90 50 14 "إلغاء"
END

DIALOG IDD_USER_ID 0 0 200 56 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "اضافه عضو" RTL
CONTROL -1 Static SS_LEFT 7 9 40 8 "رقم المستخدم"
CONTROL IDC_USER_ID_USER_ID_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 7 143 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 89 34 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 143 34 50 14 "إلغاء"
END

DIALOG IDD_COMM_MAN 0 0 200 80 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "ادارة الكائن" RTL
CONTROL -1 Static SS_LEFT 7 9 45 8 "اسم الصفحة"
CONTROL IDC_COMM_MAN_PAGE_EDIT Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 55 7 138 12 ""
CONTROL IDC_COMM_MAN_REMOVE_CHECK Button BS_AUTOCHECKBOX|WS_TABSTOP 55 25 60 10 "حذف"
CONTROL IDC_COMM_MAN_SHOW_RADIO Button BS_AUTORADIOBUTTON|WS_TABSTOP 55 40 50 10 "اظهار"
CONTROL IDC_COMM_MAN_HIDE_RADIO Button BS_AUTORADIOBUTTON 110 40 50 10 "اخفاء"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 89 58 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 143 58 50 14 "إلغاء"
END

DIALOG IDD_INSERT_COLUMN 0 0 200 152 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "إدراج عمود" RTL
CONTROL IDC_INSERT_COLUMN_LIST ListBox LBS_NOTIFY|LBS_SORT|LBS_EXTENDEDSEL|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 7 130 116 ""
CONTROL -1 Static SS_LEFT 7 133 36 8 "معادلة"
CONTROL IDC_INSERT_COLUMN_FORMULA Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 46 131 147 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 143 7 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 143 25 50 14 "إلغاء"
END

DIALOG IDD_COL_VISUALS 0 0 266 174 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "مظهر العمود - " RTL
CONTROL -1 Button BS_GROUPBOX 7 4 62 64 "النوع"
CONTROL IDC_COL_VISUALS_TEXT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 13 16 52 10 "نص"
CONTROL IDC_COL_VISUALS_INTEGER Button BS_AUTORADIOBUTTON 13 28 52 10 "صحيح"
CONTROL IDC_COL_VISUALS_DOUBLE Button BS_AUTORADIOBUTTON 13 40 52 10 "عشري"
CONTROL IDC_COL_VISUALS_DATE Button BS_AUTORADIOBUTTON 13 52 52 10 "تاريخ"
CONTROL -1 Button BS_GROUPBOX 74 4 62 64 "المحاذاة"
CONTROL IDC_COL_VISUALS_DEFAULT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 80 16 52 10 "افتراضي"
CONTROL IDC_COL_VISUALS_LEFT Button BS_AUTORADIOBUTTON 80 28 52 10 "يسار"
CONTROL IDC_COL_VISUALS_CENTER Button BS_AUTORADIOBUTTON 80 40 52 10 "وسط"
CONTROL IDC_COL_VISUALS_RIGHT Button BS_AUTORADIOBUTTON 80 52 52 10 "يمين"
CONTROL IDC_COL_VISUALS_TICK Button BS_AUTOCHECKBOX|WS_TABSTOP 142 8 62 10 "إشارة"
CONTROL IDC_COL_VISUALS_NO_TRANSLATE Button BS_AUTOCHECKBOX|WS_TABSTOP 142 21 62 10 "بلا ترجمة"
CONTROL IDC_COL_VISUALS_USE_MONO Button BS_AUTOCHECKBOX|WS_TABSTOP 142 34 62 10 "ألوان موحدة"
CONTROL -1 Static SS_LEFT 142 50 42 8 "لون الخلفية"
CONTROL IDC_COL_VISUALS_BACK_SWATCH Static SS_NOTIFY 186 48 18 12 ""
CONTROL -1 Static SS_LEFT 142 64 42 8 "لون الخط"
CONTROL IDC_COL_VISUALS_TEXT_SWATCH Static SS_NOTIFY 186 62 18 12 ""
CONTROL IDC_COL_VISUALS_FORMAT Button BS_PUSHBUTTON|WS_TABSTOP 209 7 50 14 "التنسيق"
CONTROL IDC_COL_VISUALS_UPDATE Button BS_PUSHBUTTON|WS_TABSTOP 209 25 50 14 "تحديث"
CONTROL IDOK Button BS_PUSHBUTTON|WS_TABSTOP 209 43 50 14 "خروج"
CONTROL -1 Static SS_LEFT 7 78 36 8 "العنوان"
CONTROL IDC_COL_VISUALS_HEADER Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 46 76 158 12 ""
CONTROL IDC_COL_VISUALS_FORMULA_LABEL Static SS_LEFT 7 94 36 8 "معادلة"
CONTROL IDC_COL_VISUALS_FORMULA Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 46 92 213 26 ""
CONTROL -1 Button BS_GROUPBOX 7 124 252 42 "مقابض السحب"
CONTROL IDC_COL_VISUALS_ALL Static SS_CENTER|SS_NOTIFY 14 138 44 20 "الكل"
CONTROL IDC_COL_VISUALS_COLORS Static SS_CENTER|SS_NOTIFY 63 138 44 20 "الألوان"
CONTROL IDC_COL_VISUALS_FORM Static SS_CENTER|SS_NOTIFY 112 138 44 20 "الشكل"
CONTROL IDC_COL_VISUALS_WIDTH Static SS_CENTER|SS_NOTIFY 161 138 44 20 "العرض"
CONTROL IDC_COL_VISUALS_ME Static SS_CENTER|SS_NOTIFY 210 138 44 20 "أنا"
END

DIALOG IDD_LIST_VISUALS 0 0 266 162 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "مظهر القائمة" RTL
CONTROL -1 Button BS_GROUPBOX 7 4 100 60 "ألوان موحدة"
CONTROL -1 Static SS_LEFT 13 16 50 8 "اللون 1 "
CONTROL IDC_LIST_VISUALS_MONO_BACK Static SS_NOTIFY 80 14 18 12 ""
CONTROL -1 Static SS_LEFT 13 30 50 8 "اللون 2" HIDDEN
CONTROL IDC_LIST_VISUALS_MONO_BACK_2 Static SS_NOTIFY 80 28 18 12 "" HIDDEN
CONTROL -1 Static SS_LEFT 13 30 50 8 "لون الخط"
CONTROL IDC_LIST_VISUALS_PEN Static SS_NOTIFY 80 28 18 12 ""
CONTROL -1 Static SS_LEFT 13 44 50 8 "لون الخطوط"
CONTROL IDC_LIST_VISUALS_LINE Static SS_NOTIFY 80 42 18 12 ""
CONTROL -1 Button BS_GROUPBOX 112 4 92 60 "ألوان الأعمدة"
CONTROL -1 Static SS_LEFT 118 16 50 8 "اللون 1 "
CONTROL IDC_LIST_VISUALS_COLUMN_EVEN Static SS_NOTIFY 178 14 18 12 ""
CONTROL -1 Static SS_LEFT 118 30 50 8 "اللون 2"
CONTROL IDC_LIST_VISUALS_COLUMN_ODD Static SS_NOTIFY 178 28 18 12 ""
CONTROL IDC_LIST_VISUALS_MONO Button BS_AUTOCHECKBOX|WS_TABSTOP 7 70 64 10 "موحد"
CONTROL IDC_LIST_VISUALS_SHOW_LINE Button BS_AUTOCHECKBOX|WS_TABSTOP 7 82 64 10 "خطوط أفقية"
CONTROL IDC_LIST_VISUALS_SHOW_VERT Button BS_AUTOCHECKBOX|WS_TABSTOP 7 94 64 10 "خطوط رأسية"
CONTROL IDC_LIST_VISUALS_FIXED Button BS_AUTOCHECKBOX|WS_TABSTOP 80 70 64 10 "ثابت"
CONTROL IDC_LIST_VISUALS_HEADER_FIXED Button BS_AUTOCHECKBOX|WS_TABSTOP 80 82 64 10 "عنوان ثابت"
CONTROL IDC_LIST_VISUALS_BACKGROUND Button BS_AUTOCHECKBOX|WS_TABSTOP 80 94 64 10 "الخلفية" HIDDEN
CONTROL IDOK Button BS_PUSHBUTTON|WS_TABSTOP 209 7 50 14 "خروج"
CONTROL IDC_LIST_VISUALS_FONT_NAME Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 7 110 120 12 ""
CONTROL IDC_LIST_VISUALS_FONT Button BS_PUSHBUTTON|WS_TABSTOP 132 109 40 14 "الخط"
CONTROL IDC_LIST_VISUALS_SPIN msctls_updown32 WS_TABSTOP 176 109 28 14 ""
CONTROL -1 Button BS_GROUPBOX 7 126 252 32 "مقابض السحب"
CONTROL IDC_LIST_VISUALS_DRAG_ME Static SS_CENTER|SS_NOTIFY 14 137 60 16 "اسحبني"
CONTROL IDC_LIST_VISUALS_DRAG_VISUALS Static SS_CENTER|SS_NOTIFY 80 137 60 16 "اسحب المظهر"
END

# A history view's menu bar: the data view's.
MENU IDR_HISTTYPE
POPUP "&ملف"
POPUP "&جديد"
ITEM ID_FILE_NEW_DATA "&شاشة بيانات\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&رسم بياني...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&عرض المراكز\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&شجرة\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&قائمة اختيار\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "شاشة بيانات &ديناميكية"
ITEM ID_SELLIST_MARKETS "قائمة الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "قائمة الإ&حصاءات"
END
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
SEPARATOR
ITEM ID_FILE_LOAD "&تحميل مساحة العمل..."
ITEM ID_FILE_SAVE_ALL "حفظ مساحة ال&عمل"
ITEM ID_FILE_SAVEGROUP "حفظ ال&تخطيط..."
SEPARATOR
ITEM ID_FILE_PRINT "&طباعة...\tCtrl+P"
ITEM ID_FILE_PRINT_PREVIEW "معا&ينة الطباعة\tCtrl+F2"
ITEM ID_FILE_PRINTTOFILE "طباعة إلى &ملف..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "ملف حديث"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&عرض"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_VIEW_TOPBAR "الشريط ال&علوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأ&يسر"
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة ال&مخفية"
SEPARATOR
ITEM ID_VIEW_TICKER "شريط الأ&خبار"
ITEM ID_VIEW_SYMBOLTICKER "شريط الر&موز"
ITEM ID_MAIN_SYMBOLFIND "&بحث عن رمز\tCtrl+F"
POPUP "ال&سوق"
ITEM ID_MARKET_JUNK "الأسواق"
END
SEPARATOR
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "السمة ال&تالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة..."
ITEM ID_DATABASE_COLORS "&لوحة الألوان..."
SEPARATOR
ITEM ID_MESSAGES "ال&رسائل"
END
POPUP "&قاعدة البيانات"
ITEM ID_DATABASE_OPEN "&منشئ الشاشات...\tCtrl+B"
ITEM ID_DATABASE_CONDITION "ال&شرط..."
ITEM ID_DATABASE_SECTORS "ال&قطاعات..."
SEPARATOR
ITEM ID_COND_EXCELLINK "ربط إ&كسل..."
ITEM ID_COND_FIX "نافذة &ثابتة"
END
POPUP "الأ&عمدة"
ITEM ID_COLUMNS_HEADER "ال&عنوان..."
ITEM ID_COLUMNS_FORMAT "الت&نسيق..."
ITEM ID_COLUMNS_VISUALS "الم&ظهر..."
SEPARATOR
POPUP "&فرز"
ITEM ID_COLUMNS_SORT_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORT_DESCENDING "ت&نازلي"
END
POPUP "فرز &ضمن"
ITEM ID_COLUMNS_SORTWITHIN_ASCENDING "&تصاعدي"
ITEM ID_COLUMNS_SORTWITHIN_DESCENDING "ت&نازلي"
END
ITEM ID_COLUMNS_NOSORT "&بدون فرز"
ITEM ID_COLUMNS_FREEZE "ت&جميد"
SEPARATOR
ITEM ID_COLUMNS_INSERT "إ&دراج عمود..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_COLUMNS_DELETE "&حذف عمود"
ITEM ID_COLUMNS_FIND "&بحث..."
SEPARATOR
POPUP "الم&حاذاة"
ITEM ID_COLUMNS_ALIGNMENT_DEFAULT "الا&فتراضية"
ITEM ID_COLUMNS_ALIGNMENT_LEFT "&يسار"
ITEM ID_COLUMNS_ALIGNMENT_CENTER "&وسط"
ITEM ID_COLUMNS_ALIGNMENT_RIGHT "ي&مين"
END
POPUP "ال&نوع"
ITEM ID_COLUMNS_TYPE_TEXT "&نص"
ITEM ID_COLUMNS_TYPE_LONG "عدد &صحيح"
ITEM ID_COLUMNS_TYPE_DOUBLE "عدد &عشري"
ITEM ID_COLUMNS_TYPE_DATE "&تاريخ"
ITEM ID_COLUMNS_TICK "&تغير"
END
ITEM ID_COLUMNS_NOTRANSLATE "بدون ت&رجمة"
ITEM ID_COLUMNS_USE_MONO "ألوان &أحادية"
SEPARATOR
ITEM ID_COLUMNS_COPYATTRIBUTES "&نسخ الخصائص"
POPUP "&لصق الخصائص"
ITEM ID_COLUMNS_PASTEATTRIBUTES_ALL "ال&كل"
ITEM ID_COLUMNS_PASTEATTRIBUTES_COLORS "الأ&لوان"
ITEM ID_COLUMNS_PASTEATTRIBUTES_FORM "الت&نسيق"
ITEM ID_COLUMNS_PASTEATTRIBUTES_WIDTH "ال&عرض"
END
END
POPUP "ال&قائمة"
ITEM ID_LIST_VISUALS "الم&ظهر..."
ITEM ID_LIST_THEME "ال&سمة..."
SEPARATOR
ITEM ID_MAIN_LIST_MONO "أ&حادي اللون"
ITEM ID_MAIN_LIST_SHOWLINE "إظهار ال&خطوط"
ITEM ID_MAIN_LIST_SHOWVERT "إظهار الخطوط ال&رأسية"
POPUP "ال&خط"
ITEM ID_FONT_FONTBIGGER "أ&كبر"
ITEM ID_FONT_FONTSMALLER "أ&صغر"
ITEM ID_LIST_FONT_FIXEDHEADER "عنوان &ثابت"
END
SEPARATOR
ITEM ID_MAIN_LIST_COPYATTRIBUTES "&نسخ الخصائص"
ITEM ID_MAIN_LIST_PASTEATTRIBUTES "&لصق الخصائص"
SEPARATOR
ITEM ID_MAIN_SETBG "&خلفية"
END
POPUP "الت&نبيهات"
ITEM ID_COND_ALARM "&تنبيه"
ITEM ID_COND_RESETALARM "إ&عادة ضبط التنبيه"
ITEM ID_COND_ALARMSOUND "&صوت التنبيه..."
END
POPUP "&أدوات"
ITEM ID_MAIN_EQUISMAN "ربط &ميتاستوك..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_CHAT "م&حادثة"
ITEM ID_NEWS_READER "قارئ الأ&خبار"
ITEM ID_COMMUNITY "الأ&ندية"
ITEM ID_WEBSITE "الموقع على ال&ويب"
ITEM ID_WEBSITE2 "موقع الأ&خبار"
END
POPUP "ال&تداول"
ITEM ID_FILE_VESK "اتصال ال&وسيط...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&قطع اتصال الوسيط"
END
POPUP "&المسؤول"
ITEM ID_ADMINISTRATOR_COLORS "الأ&لوان..."
ITEM ID_DEFAULTS "الإعدادات ال&افتراضية..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&شجرة التخطيط\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "ال&مستخدمون..."
ITEM ID_USERS_CONFIG "إ&عدادات المستخدمين..."
SEPARATOR
ITEM ID_MAIN_UPLOAD "&رفع الشاشة"
END
POPUP "&نافذة"
ITEM ID_WINDOW_CASCADE "ت&تالي"
ITEM ID_WINDOW_TILE_HORZ "تر&تيب متجاور"
ITEM ID_WINDOW_ARRANGE "ترتيب الأ&يقونات"
END
POPUP "&تعليمات"
ITEM ID_HELP_CONTENTS "ال&محتويات\tF1"
ITEM ID_CONTEXT_HELP "المساعدة ال&تفاعلية\tShift+F1"
ITEM ID_NEW_SW "&تحديث البرنامج"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

# A chart's menu bar: the frame's popups with the chart's Edit and Graph popups.
MENU IDR_TGRTYPE
POPUP "&ملف"
POPUP "&جديد"
ITEM ID_FILE_NEW_DATA "&شاشة بيانات\tCtrl+N"
ITEM ID_FILE_NEW_GRAPH "&رسم بياني...\tCtrl+G"
ITEM ID_FILE_NEW_POSITION "&عرض المراكز\tCtrl+Shift+P"
ITEM ID_FILE_NEW_TREE "&شجرة\tCtrl+Shift+T"
SEPARATOR
ITEM ID_SELLIST_SYMBOLS "&قائمة اختيار\tCtrl+Shift+L"
ITEM ID_SELLIST_QUERY "شاشة بيانات &ديناميكية"
ITEM ID_SELLIST_MARKETS "قائمة الأ&سواق\tCtrl+Shift+M"
ITEM ID_SELLIST_STATISTICS "قائمة الإ&حصاءات"
END
ITEM ID_FILE_OPEN "&فتح...\tCtrl+O"
ITEM ID_FILE_SAVE "&حفظ\tCtrl+S"
ITEM ID_FILE_SAVE_AS "حفظ &باسم..."
SEPARATOR
ITEM ID_FILE_LOAD "&تحميل مساحة العمل..."
ITEM ID_FILE_SAVE_ALL "حفظ مساحة ال&عمل"
ITEM ID_FILE_SAVEGROUP "حفظ ال&تخطيط..."
SEPARATOR
ITEM ID_FILE_PRINT "&طباعة...\tCtrl+P"
ITEM ID_FILE_PRINT_DIRECT "طباعة &مباشرة"
ITEM ID_FILE_PRINT_PREVIEW "&معاينة الطباعة"
SEPARATOR
ITEM ID_FILE_MRU_FILE1 "ملف حديث"
SEPARATOR
ITEM ID_APP_EXIT "&خروج"
END
POPUP "&الرسوم"
ITEM ID_MAIN_GRAPHS_1MIN "دقيقة"
ITEM ID_MAIN_GRAPHS_2MIN "دقيقتان"
ITEM ID_MAIN_GRAPHS_5MIN "5 دقائق"
ITEM ID_MAIN_GRAPHS_10MIN "10 دقائق"
ITEM ID_MAIN_GRAPHS_1HOUR "ساعة"
SEPARATOR
ITEM ID_MAIN_GRAPHS_DAILY "يومي"
SEPARATOR
ITEM ID_GRAPHS_TOMETASTOCK "إلى ميتاستوك"
SEPARATOR
ITEM ID_GRAPHS_UPLOAD "رفع"
ITEM ID_GRAPHS_USEASTEMPLA "استخدام كقالب"
END
POPUP "ت&حرير"
ITEM ID_EDIT_PASTE "&لصق"
END
POPUP "&عرض"
ITEM ID_VIEW_INFORMATION "شريط ال&معلومات"
ITEM ID_VIEW_TOPBAR "الشريط ال&علوي"
ITEM ID_VIEW_LEFTBAR "الشريط الأ&يسر"
ITEM ID_SHOW_HIDDEN_BARS "إظهار الأشرطة ال&مخفية"
SEPARATOR
ITEM ID_VIEW_TICKER "شريط الأ&خبار"
ITEM ID_VIEW_SYMBOLTICKER "شريط الر&موز"
ITEM ID_MAIN_SYMBOLFIND "&بحث عن رمز\tCtrl+F"
POPUP "ال&سوق"
ITEM ID_MARKET_JUNK "الأسواق"
END
SEPARATOR
ITEM ID_LANGUAGE "&English"
ITEM ID_MAIN_CHANGE_THEME "السمة ال&تالية"
ITEM ID_MAIN_EDITTHEME "&تحرير السمة..."
ITEM ID_DATABASE_COLORS "&لوحة الألوان..."
SEPARATOR
ITEM ID_MESSAGES "ال&رسائل"
END
POPUP "ال&رسم"
POPUP "ال&بيانات"
ITEM ID_PICK_FROMDATABASE "من &قاعدة البيانات..."
ITEM ID_PICK_FROMFILE "من &ملف..."
ITEM ID_PICK_FROMEXCEL "من إ&كسل..."
ITEM ID_SELECT_STOCK "ا&ختيار سهم..."
END
POPUP "الم&ؤشرات"
ITEM ID_IND_SMA "المتوسط المتحرك ال&بسيط"
ITEM ID_IND_EMA "المتوسط المتحرك الأ&سي"
ITEM ID_IND_BOLLINGER "نطاقات &بولينجر"
ITEM ID_IND_ROC "م&عدل التغير"
ITEM ID_IND_RSI "مؤشر القوة ال&نسبية (RSI)"
ITEM ID_IND_MFI "مؤشر تدفق الأ&موال"
ITEM ID_IND_MACD "تقارب وتباعد المتوسطات (MA&CD)"
ITEM ID_IND_STOCHASTIC "مؤشر ال&ستوكاستك %K"
ITEM ID_IND_DIFF_MA "ف&رق المتوسطين المتحركين"
ITEM ID_IND_DIFF_EMA "فرق المتوسطين الأ&سيين"
ITEM ID_IND_OBV "حجم الت&وازن"
ITEM ID_IND_WILLIAMS_AD "التجميع والتوزيع ل&ويليامز"
ITEM ID_IND_AD "ال&تجميع والتوزيع"
SEPARATOR
ITEM ID_VIEW_XWND_ANALYSE "ت&حليل..."
ITEM ID_VIEW_XWND_TESTFUNCTION "ا&ختبار دالة..."
ITEM ID_TEST "ا&ختبار"
ITEM ID_VIEW_XWND_COMPAREALL "&مقارنة الكل"
ITEM ID_PORTFOLIO_VIEW "ال&محفظة"
END
POPUP "أدوات ال&رسم"
ITEM ID_NORMAL_CURSOR "ال&مؤشر"
ITEM ID_CROSS_HAIR "ت&قاطع"
SEPARATOR
ITEM ID_TREND_LINE "خط الا&تجاه"
ITEM ID_VERTICAL_LINE "خط &رأسي"
ITEM ID_HORIZONTAL_LINE "خط &أفقي"
ITEM ID_RECTANGLE "م&ستطيل"
ITEM ID_TRIANGLE "م&ثلث"
ITEM ID_CIRCLE "&دائرة"
ITEM ID_FIB "&فيبوناتشي"
ITEM ID_TEXT "&نص"
END
POPUP "الت&كبير"
ITEM ID_ZOOM "&تكبير"
ITEM ID_ZOOM_IN "ت&كبير"
ITEM ID_ZOOM_OUT "ت&صغير"
ITEM ID_ZOOM_RESET "إ&عادة الضبط"
END
POPUP "ال&قوالب"
ITEM ID_FILE_LOADTEMPLATE "&تحميل قالب..."
ITEM ID_FILE_SAVETEMPLATE "&حفظ قالب..."
END
SEPARATOR
ITEM ID_TITLE "ال&عنوان"
ITEM ID_LEGEND "م&فتاح الرسم"
ITEM ID_OBJECTS_PANE "لوحة ال&عناصر"
ITEM ID_OBJECTS_VIEW "عرض العنا&صر"
ITEM ID_VIEW_WINDOWS_INFO "معلومات ال&نوافذ"
ITEM ID_SHOW "إ&ظهار"
ITEM ID_VIEW_XWND_SETREFDATE "تاريخ الم&رجع..."
SEPARATOR
ITEM ID_VIEW_XWND_PASTE "&لصق رسم"
ITEM ID_RED "أ&حمر"
ITEM ID_VIEW_XWND_COLOR "ال&لون..."
ITEM ID_VIEW_XWND_PROPERTIES "ال&خصائص..."
END
POPUP "&أدوات"
ITEM ID_MAIN_EQUISMAN "ربط &ميتاستوك..."
ITEM ID_REPORTS "ال&تقارير...\tCtrl+Shift+R"
SEPARATOR
ITEM ID_CHAT "م&حادثة"
ITEM ID_NEWS_READER "قارئ الأ&خبار"
ITEM ID_COMMUNITY "الأ&ندية"
ITEM ID_WEBSITE "الموقع على ال&ويب"
ITEM ID_WEBSITE2 "موقع الأ&خبار"
END
POPUP "ال&تداول"
ITEM ID_FILE_VESK "اتصال ال&وسيط...\tCtrl+Shift+V"
ITEM ID_VESK_DISCONNECT "&قطع اتصال الوسيط"
END
POPUP "&المسؤول"
ITEM ID_ADMINISTRATOR_COLORS "الأ&لوان..."
ITEM ID_DEFAULTS "الإعدادات ال&افتراضية..."
ITEM ID_COLUMN_ATTRIBS "تعريفات الأ&عمدة...\tCtrl+Shift+D"
ITEM ID_ADMINISTRATOR_LAYOUTTREE "&شجرة التخطيط\tCtrl+Shift+Y"
SEPARATOR
ITEM ID_USERS_MAINTAIN "ال&مستخدمون..."
ITEM ID_USERS_CONFIG "إ&عدادات المستخدمين..."
END
POPUP "&نافذة"
ITEM ID_WINDOW_CASCADE "ت&تالي"
ITEM ID_WINDOW_TILE_HORZ "تر&تيب متجاور"
ITEM ID_WINDOW_ARRANGE "ترتيب الأ&يقونات"
END
POPUP "&تعليمات"
ITEM ID_HELP_CONTENTS "ال&محتويات\tF1"
ITEM ID_CONTEXT_HELP "المساعدة ال&تفاعلية\tShift+F1"
ITEM ID_NEW_SW "&تحديث البرنامج"
ITEM ID_APP_ABOUT "&حول أولبم..."
END
END

# المصمم: قائمة الشجرة والحوارات.
MENU IDR_ZOBJ
POPUP "العناوين"
ITEM ID_LABELS_NEW "&جديد"
END
POPUP "العناصر"
ITEM ID_OBJECTS_EDIT "&تعديل"
ITEM ID_OBJECTS_REMOVE "&حذف"
END
POPUP "القائمة"
ITEM ID_VIEW_SMALLICON "أيقونات &صغيرة"
ITEM ID_VIEW_LARGEICON "أيقونات &كبيرة"
ITEM ID_VIEW_LIST "&قائمة"
ITEM ID_VIEW_DETAILS "&تفاصيل"
SEPARATOR
ITEM ID_VIEW_LINEUP "&محاذاة الأيقونات"
END
END

DIALOG IDD_IMAGE 0 0 220 76 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "صورة" RTL
CONTROL -1 Static SS_LEFT 7 9 30 8 "الاسم"
CONTROL IDC_IMAGE_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 30 8 "الملف"
CONTROL IDC_IMAGE_FILE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 25 104 12 ""
CONTROL IDC_IMAGE_BROWSE Button BS_PUSHBUTTON|WS_TABSTOP 146 25 14 12 "..."
CONTROL IDC_IMAGE_PREVIEW Static SS_LEFT|WS_BORDER 40 43 26 23 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 166 7 48 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 166 25 48 14 "إلغاء"
END

DIALOG IDD_BUTTON_DLG 0 0 220 64 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "زر" RTL
CONTROL -1 Static SS_LEFT 7 9 30 8 "الاسم"
CONTROL IDC_BUTTON_DLG_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 30 8 "يشغّل"
CONTROL IDC_BUTTON_DLG_PROMPT Edit ES_AUTOHSCROLL|ES_READONLY|WS_BORDER 40 25 120 12 ""
CONTROL -1 Static SS_LEFT 7 45 30 8 "الصورة"
CONTROL IDC_BUTTON_DLG_IMAGE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 43 120 12 ""
CONTROL IDC_TFBROWSER1 Static SS_LEFT 166 45 4 4 "" HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 166 7 48 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 166 25 48 14 "إلغاء"
END

DIALOG IDD_BANNER 0 0 230 150 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "شريط" RTL
CONTROL -1 Static SS_LEFT 7 9 30 8 "الاسم"
CONTROL IDC_BANNER_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 40 7 120 12 ""
CONTROL -1 Button BS_GROUPBOX 7 24 60 64 "المكان"
CONTROL IDC_BANNER_FIRST_ALIGNMENT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 12 35 50 10 "أعلى"
CONTROL IDC_BANNER_LEFT Button BS_AUTORADIOBUTTON 12 48 50 10 "يسار"
CONTROL IDC_BANNER_BOTTOM Button BS_AUTORADIOBUTTON 12 61 50 10 "أسفل"
CONTROL IDC_BANNER_RIGHT Button BS_AUTORADIOBUTTON 12 74 50 10 "يمين"
CONTROL -1 Static SS_LEFT 74 26 60 8 "الأزرار"
CONTROL IDC_BANNER_LIST ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 74 36 90 106 ""
CONTROL IDC_BANNER_SPIN msctls_updown32 WS_TABSTOP 166 36 12 24 ""
CONTROL IDC_BANNER_REMOVE Button BS_PUSHBUTTON|WS_TABSTOP 166 64 12 12 "X"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 176 7 48 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 176 25 48 14 "إلغاء"
END

DIALOG IDD_VIEW_DLG 0 0 230 82 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "عرض" RTL
CONTROL -1 Static SS_LEFT 7 9 32 8 "الاسم"
CONTROL IDC_VIEW_DLG_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 42 7 120 12 ""
CONTROL -1 Static SS_LEFT 7 27 32 8 "الملف"
CONTROL IDC_VIEW_DLG_FILE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 42 25 104 12 ""
CONTROL IDC_VIEW_DLG_BROWSE Button BS_PUSHBUTTON|WS_TABSTOP 148 25 14 12 "..."
CONTROL -1 Static SS_LEFT 7 45 32 8 "العرض"
CONTROL IDC_VIEW_DLG_DISPLAY Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 42 43 120 12 ""
CONTROL -1 Static SS_LEFT 7 63 32 8 "الاستعلام"
CONTROL IDC_VIEW_DLG_QUERY Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 42 61 120 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 176 7 48 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 176 25 48 14 "إلغاء"
END

DIALOG IDD_REP_PARAMS 0 0 250 150 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "معطيات التقرير" RTL
CONTROL -1 Static SS_LEFT 7 7 80 8 "الترتيب حسب"
CONTROL IDC_REP_PARAMS_SORT ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 7 17 110 80 ""
CONTROL IDC_REP_PARAMS_ASCENDING Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 7 36 60 10 "تصاعدي"
CONTROL IDC_REP_PARAMS_DESCENDING Button BS_AUTORADIOBUTTON 7 49 60 10 "تنازلي"
CONTROL -1 Static SS_LEFT 125 7 80 8 "القطاعات"
CONTROL IDC_REP_PARAMS_SECTORS ListBox LBS_EXTENDEDSEL|LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 125 17 118 104 ""
CONTROL IDC_REP_PARAMS_TITLE_FONT Static SS_LEFT 7 70 40 8 "خط العنوان" HIDDEN
CONTROL IDC_ALIGN Edit ES_AUTOHSCROLL|WS_BORDER 50 68 40 12 "" HIDDEN
CONTROL -1 Static SS_LEFT 7 86 40 8 "الهامش س" HIDDEN
CONTROL IDC_SPIN1 Edit ES_NUMBER|WS_BORDER 50 84 40 12 "" HIDDEN
CONTROL -1 Static SS_LEFT 7 102 40 8 "الهامش ص" HIDDEN
CONTROL IDC_PROMPT Edit ES_NUMBER|WS_BORDER 50 100 40 12 "" HIDDEN
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 138 129 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 193 129 50 14 "إلغاء"
END

DIALOG IDD_REP_MAN 0 0 300 170 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "مدير التقارير" RTL
CONTROL -1 Static SS_LEFT 7 7 90 8 "التقارير"
CONTROL IDC_REP_MAN_LIST ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 17 100 146 ""
CONTROL -1 Static SS_LEFT 114 9 44 8 "الاسم"
CONTROL IDC_REP_MAN_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 160 7 133 12 ""
CONTROL -1 Static SS_LEFT 114 27 44 8 "العرض"
CONTROL IDC_REP_MAN_VIEW Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 160 25 117 12 ""
CONTROL IDC_REP_MAN_BROWSE Button BS_PUSHBUTTON|WS_TABSTOP 279 25 14 12 "..."
CONTROL -1 Static SS_LEFT 114 43 60 8 "الوصف"
CONTROL IDC_REP_MAN_DESCRIPTION Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 114 53 179 50 ""
CONTROL IDC_REP_MAN_IN_LIST Button BS_AUTOCHECKBOX|WS_TABSTOP 114 108 80 10 "في القائمة"
CONTROL IDC_REP_MAN_NEW Button BS_PUSHBUTTON|WS_TABSTOP 114 125 42 14 "جديد"
CONTROL IDC_REP_MAN_UPDATE Button BS_PUSHBUTTON|WS_TABSTOP 160 125 42 14 "تحديث"
CONTROL IDC_REP_MAN_DELETE Button BS_PUSHBUTTON|WS_TABSTOP 206 125 42 14 "حذف"
CONTROL IDC_REP_MAN_PREVIEW Button BS_PUSHBUTTON|WS_TABSTOP 252 125 42 14 "معاينة"
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 190 149 50 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 244 149 50 14 "إلغاء"
END

DIALOG IDD_QUERYNAME 0 0 230 96 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "اسم الاستعلام" RTL
CONTROL IDC_QUERYNAME_NAME_LABEL Static SS_LEFT 7 9 44 8 "الاسم"
CONTROL IDC_QUERYNAME_NAME Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 54 7 116 12 ""
CONTROL IDC_QUERYNAME_QUERY_LABEL Static SS_LEFT 7 27 44 8 "الاستعلام"
CONTROL IDC_QUERYNAME_QUERY Edit ES_MULTILINE|WS_BORDER|WS_VSCROLL|WS_TABSTOP 54 25 116 64 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 176 7 48 14 "موافق"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 176 25 48 14 "إلغاء"
END

DIALOG IDD_COLUMN_ATTRIB 0 0 330 200 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU FONT 8 "MS Shell Dlg" CAPTION "تعريفات الأعمدة" RTL
CONTROL IDC_COLUMN_ATTRIB_TREE SysTreeView32 WS_BORDER|WS_TABSTOP 7 7 120 186 ""
CONTROL -1 Static SS_LEFT 134 9 40 8 "إنجليزي"
CONTROL IDC_COLUMN_ATTRIB_ENGLISH Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 176 7 90 12 ""
CONTROL -1 Static SS_LEFT 134 25 40 8 "عربي"
CONTROL IDC_COLUMN_ATTRIB_ARABIC Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 176 23 90 12 ""
CONTROL -1 Button BS_GROUPBOX 134 40 62 52 "النوع"
CONTROL IDC_COLUMN_ATTRIB_TEXT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 140 51 50 10 "نص"
CONTROL IDC_COLUMN_ATTRIB_NUMBER Button BS_AUTORADIOBUTTON 140 64 50 10 "رقم"
CONTROL IDC_COLUMN_ATTRIB_DATE Button BS_AUTORADIOBUTTON 140 77 50 10 "تاريخ"
CONTROL -1 Button BS_GROUPBOX 204 40 62 52 "المحاذاة"
CONTROL IDC_COLUMN_ATTRIB_LEFT Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 210 51 50 10 "يسار"
CONTROL IDC_COLUMN_ATTRIB_CENTER Button BS_AUTORADIOBUTTON 210 64 50 10 "وسط"
CONTROL IDC_COLUMN_ATTRIB_RIGHT Button BS_AUTORADIOBUTTON 210 77 50 10 "يمين"
CONTROL -1 Static SS_LEFT 134 100 40 8 "التنسيق"
CONTROL IDC_COLUMN_ATTRIB_FORMATS ComboBox CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 176 98 90 80 ""
CONTROL -1 Static SS_LEFT 134 116 40 8 "العرض"
CONTROL IDC_COLUMN_ATTRIB_WIDTH Edit ES_NUMBER|WS_BORDER|WS_TABSTOP 176 114 40 12 ""
CONTROL IDC_COLUMN_ATTRIB_TICK Button BS_AUTOCHECKBOX|WS_TABSTOP 134 132 60 10 "مؤشر"
CONTROL IDC_COLUMN_ATTRIB_NO_TRANSLATE Button BS_AUTOCHECKBOX|WS_TABSTOP 204 132 62 10 "بلا ترجمة"
CONTROL -1 Static SS_LEFT 134 150 40 8 "النص"
CONTROL IDC_COLUMN_ATTRIB_TEXT_SWATCH Static SS_LEFT|WS_BORDER 176 148 17 17 ""
CONTROL -1 Static SS_LEFT 204 150 30 8 "الخلفية"
CONTROL IDC_COLUMN_ATTRIB_BACK_SWATCH Static SS_LEFT|WS_BORDER 236 148 17 17 ""
CONTROL IDC_COLUMN_ATTRIB_SAVE_AS Button BS_PUSHBUTTON|WS_TABSTOP 134 176 50 14 "حفظ باسم"
CONTROL IDC_COLUMN_ATTRIB_LOAD Button BS_PUSHBUTTON|WS_TABSTOP 188 176 50 14 "تحميل"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 273 176 50 14 "إغلاق"
END

DIALOG IDD_SYMBOL_FIND 0 0 420 236 STYLE WS_CHILD FONT 8 "MS Shell Dlg" RTL
CONTROL IDC_SYMBOL_FIND_MARKET Button BS_AUTOCHECKBOX|WS_TABSTOP 7 5 90 10 "السوق"
CONTROL IDC_SYMBOL_FIND_MARKETS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 7 16 90 56 ""
CONTROL IDC_SYMBOL_FIND_SECTOR Button BS_AUTOCHECKBOX|WS_TABSTOP 102 5 100 10 "القطاع"
CONTROL IDC_SYMBOL_FIND_SECTORS ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 102 16 100 56 ""
CONTROL IDC_SYMBOL_FIND_CURRENCY Button BS_AUTOCHECKBOX|WS_TABSTOP 207 5 80 10 "العملة"
CONTROL IDC_SYMBOL_FIND_CURRENCIES ListBox LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP 207 16 80 56 ""
CONTROL IDC_SYMBOL_FIND_IDENTIFIER Button BS_AUTOCHECKBOX|WS_TABSTOP 294 5 60 10 "المعرّف"
CONTROL IDC_SYMBOL_FIND_ISIN Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 294 17 60 10 "Isin"
CONTROL IDC_SYMBOL_FIND_REUTERS Button BS_AUTORADIOBUTTON 294 29 60 10 "رويترز"
CONTROL IDC_SYMBOL_FIND_SYMBOL_CODE Button BS_AUTORADIOBUTTON 294 41 60 10 "رمز السهم"
CONTROL IDC_SYMBOL_FIND_NOT Button BS_AUTOCHECKBOX|WS_TABSTOP 358 17 50 10 "ليس"
CONTROL -1 Static SS_LEFT 294 56 24 8 "يحتوي"
CONTROL IDC_SYMBOL_FIND_LIKE Edit ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 320 54 92 12 ""
CONTROL IDC_SYMBOL_FIND_TRADED_TODAY Button BS_AUTOCHECKBOX|WS_TABSTOP 7 78 90 10 "تداول اليوم"
CONTROL IDC_SYMBOL_FIND_REFRESH Button BS_PUSHBUTTON|WS_TABSTOP 102 76 50 14 "تحديث"
CONTROL -1 Static SS_LEFT 320 79 30 8 "المجموع:"
CONTROL IDC_SYMBOL_FIND_TOTAL Edit ES_READONLY|WS_BORDER 352 77 60 12 ""
CONTROL IDC_SYMBOL_FIND_RESULTS SysListView32 LVS_REPORT|WS_BORDER|WS_TABSTOP 7 94 406 136 ""
END
