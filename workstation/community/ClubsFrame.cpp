/*
 * Shows a club workspace as four linked table views in one child window: clubs on the left, and
 * members, item types and items stacked on the right. Each view is configured from a static table
 * that is turned into a view definition and loaded as if it came from a file. Build creates all
 * the views before it opens any query, and link messages reaching the window are passed on to each
 * of them.
 */
#include "workstation/community/ClubsFrame.h"

#include <QSplitter>
#include <QVBoxLayout>

#include "workstation/community/ComView.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {

struct Column {
    const char* label; // English|Arabic
    const char* field;
    int width;
};

struct Pane {
    const char* caption;
    const char* options;
    const char* table;
    std::vector<Column> columns;
};

// The order matters: a position here is also the view's place in m_panes, and entry 0 is the one
// put on the left.
const Pane kPanes[4] = {
    {"Clubs|الأندية",
     "{Club}{TypeID:3}",
     "Club",
     {{"Club|النادي", "Name_Eng", 140}, {"Description|الوصف", "Desc_Eng", 160}}},
    {"Members|الأعضاء",
     "{ClubUser}{TypeID:6}",
     "Club_User",
     {{"Member|العضو", "User_Name", 110},
      {"User|المستخدم", "User_ID_STR", 90},
      {"On|متصل", "Logged", 40}}},
    {"Item Types|أنواع المواد",
     "{ClubType}",
     "Club_Type",
     {{"Type|النوع", "Ext_Name", 100}, {"Count|العدد", "Count", 50}}},
    {"Items|المواد",
     "{ClubObj}{TypeID:4}",
     "Club_Obj",
     {{"Item|المادة", "Name_Eng", 160},
      {"Note|ملاحظة", "Note_Eng", 160},
      {"Type|النوع", "Ext", 50}}},
};

} // namespace

ClubsFrame::ClubsFrame(QWidget* parent) : TMDIChildWnd(parent) {
    setWindowTitle("Clubs");
}

ClubsFrame::~ClubsFrame() = default;

std::vector<std::uint8_t> ClubsFrame::PaneDefinition(int pane) {
    // There is no range check, so pane must be 0 to 3.
    const Pane& p = kPanes[pane];
    ViewDefinition v;
    v.table = p.table;
    v.viewOptions = p.options;
    v.symbolMode = 1; // a single-symbol view: its options go with the followed symbol
    v.title.caption = p.caption;
    for (const Column& c : p.columns) {
        // The number given is the count of columns so far, so they run 0, 1, 2 in table order. The
        // label goes in whole, with both languages.
        auto def =
            std::make_unique<ColumnDef>(static_cast<int>(v.columns.size()), c.label, c.field);
        def->m_type = ColumnDef::Text;
        def->m_width = c.width;
        v.columns.push_back(std::move(def));
    }
    // Must agree with the columns added above.
    v.listState.columns = static_cast<int>(p.columns.size());
    return SaveViewFile(v);
}

// Call it once, since Qt refuses a second layout on the same widget. The views belong to the
// splitters, so m_panes only points at them.
void ClubsFrame::Build(platform::Language language) {
    const bool arabic = platform::IsArabic(language);
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* outer = new QSplitter(Qt::Horizontal, this);
    auto* right = new QSplitter(Qt::Vertical);
    layout->addWidget(outer);
    for (int i = 0; i < 4; ++i) {
        auto* view = new ComView;
        if (i == 0) {
            outer->addWidget(view);
            // Added straight after the first view, so the stacked panes take the second place and
            // the stretch factor of 2.
            outer->addWidget(right);
        } else {
            right->addWidget(view);
        }
        view->SetLanguage(language);
        view->LoadDefinition(PaneDefinition(i));
        m_panes[std::size_t(i)] = view;
    }
    outer->setStretchFactor(0, 1);
    outer->setStretchFactor(1, 2);
    outer->setSizes({300, 600});
    right->setSizes({200, 120, 200});
    setWindowTitle(QString::fromUtf8(arabic ? "الأندية" : "Clubs"));
    // The panes exist before the clubs list announces its first club.
    for (ComView* v : m_panes)
        v->OpenQuery();
    // A separate pass, so no view gets its initial update until all four queries have been opened.
    for (ComView* v : m_panes)
        v->InitialUpdate();
}

platform::gui::LRESULT ClubsFrame::WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                              platform::gui::LPARAM lParam) {
    if (msg == res::WmViewLink) {
        // Goes to all the panes, whichever one the message came from; an empty slot is skipped.
        // The base class does not see this message.
        for (ComView* v : m_panes)
            if (v != nullptr)
                v->SendMessage(res::WmViewLink, wParam, lParam);
        return 0;
    }
    return TMDIChildWnd::WindowProc(msg, wParam, lParam);
}

std::string ClubsFrame::Caption(platform::Language language) {
    return platform::IsArabic(language) ? "الأندية" : "Clubs";
}

} // namespace olbem
