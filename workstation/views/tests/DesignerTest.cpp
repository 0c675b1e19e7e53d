// The designer's objects, their file and the tree window that edits them.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/core/PathMap.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/tests/Fixture.h"
#include "workstation/views/Designer.h"
#include "workstation/views/LayoutDialogs.h"

namespace olbem::designer {
namespace {

namespace pg = platform::gui;
using Bytes = std::vector<std::uint8_t>;

// Narrows each value to one byte, so tags such as 0xFF and 0x80 can be listed without casts.
void Append(Bytes& b, std::initializer_list<int> v) {
    for (int x : v)
        b.push_back(std::uint8_t(x));
}
// Writes one length byte and then the characters without a terminator, so the helper suits texts
// of at most 255 bytes. An empty text is the single byte 0.
void AppendText(Bytes& b, const std::string& s) {
    b.push_back(std::uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}
// The tag of a class seen for the first time: 0xFFFF, a two-byte schema of 0, a two-byte name
// length with the low byte first, then the name. "View" gives FF FF 00 00 04 00 56 69 65 77.
void AppendClass(Bytes& b, const std::string& name) {
    Append(b, {0xFF, 0xFF, 0x00, 0x00, int(name.size()), 0x00});
    b.insert(b.end(), name.begin(), name.end());
}

// Sets the name alone; the other fields keep the defaults of T, which the expected bytes and links
// below rely on.
template <class T> std::unique_ptr<T> Make(const std::string& name) {
    auto o = std::make_unique<T>();
    o->name = name;
    return o;
}

// Every test leaves the process-wide name map as it found it.
struct MapGuard {
    // A test declares its guard first, so this runs last, after the objects the test itself owns
    // are gone. It empties the whole map, whoever registered the entries.
    ~MapGuard() { ZMap().clear(); }
};

// Classes and objects draw their indexes from one counter that starts at 1, so the order of the
// objects fixes the numbers in the tags. Changing that order means counting the expected tags
// again.
TEST(ConfigurationFile, GoldenBytesTagEachClassOnceAndStoreEachKindsFields) {
    auto display = Make<Display2>("D");
    auto first = Make<View>("V");
    first->file = "v.sav";
    first->queryName = "q";
    first->displayName = "d";
    auto second = Make<View>("W");
    auto layout = Make<Layout>("L");
    auto banner = Make<Banner>("Bar");
    banner->alignment = 1;
    banner->buttonNames = {"B1", "B2"};
    auto button = Make<Button>("B1");
    button->imageName = "I";
    button->targetName = "V";
    button->targetKind = 2;
    auto image = Make<Image>("I");
    image->file = "i.bmp";
    auto query = Make<Query>("Q");

    Bytes want;
    Append(want, {0x08, 0x00});    // eight objects
    AppendClass(want, "Display2"); // class 1, object 2: the tag alone
    AppendClass(want, "View");     // class 3, object 4
    AppendText(want, "V");
    AppendText(want, "v.sav");
    AppendText(want, "q");
    AppendText(want, "d");
    // The tag 0x8003, low byte first: the high bit says that a known class follows and the other
    // bits hold its index.
    Append(want, {0x03, 0x80}); // the View class again (index 3), object 5
    AppendText(want, "W");
    // The second view has just a name, yet its file, query name and display name are still
    // written, as three empty texts.
    for (int i = 0; i < 3; ++i)
        AppendText(want, "");
    AppendClass(want, "Layout"); // class 6, object 7: the tag alone
    AppendClass(want, "Banner"); // class 8, object 9
    AppendText(want, "Bar");
    Append(want, {0x01, 0, 0, 0}); // alignment
    Append(want, {0x02, 0, 0, 0}); // count, then the names
    AppendText(want, "B1");
    AppendText(want, "B2");
    AppendClass(want, "Button"); // class 10, object 11
    AppendText(want, "B1");
    AppendText(want, ""); // prompt
    AppendText(want, "I");
    AppendText(want, "V");
    Append(want, {0x02, 0, 0, 0}); // target kind
    AppendClass(want, "Image");
    AppendText(want, "I");
    AppendText(want, "i.bmp");
    AppendClass(want, "Query"); // the tag alone

    // Plain pointers in the order of the expected bytes; the unique_ptrs above keep ownership.
    const std::vector<ZObj*> objects = {display.get(), first.get(),  second.get(), layout.get(),
                                        banner.get(),  button.get(), image.get(),  query.get()};
    EXPECT_EQ(WriteConfiguration(objects), want);

    // Reads the expected bytes and not the written ones, so the reader is checked against the
    // fixed layout even if the writer changes.
    const auto back = ReadConfiguration(want);
    ASSERT_EQ(back.size(), 8u);
    // The casts further down pick objects by position and rely on this order of kinds.
    const int kinds[] = {kDisplay, kView, kView, kLayout, kBanner, kButton, kImage, kQuery};
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i]->kind, kinds[i]) << i;
    auto* v = static_cast<View*>(back[1].get());
    EXPECT_EQ(v->file, "v.sav");
    EXPECT_EQ(v->queryName, "q");
    auto* b = static_cast<Banner*>(back[4].get());
    EXPECT_EQ(b->buttonNames, (std::vector<std::string>{"B1", "B2"}));
    EXPECT_EQ(b->alignment, 1);
    auto* bt = static_cast<Button*>(back[5].get());
    EXPECT_EQ(bt->targetKind, 2);
    EXPECT_EQ(bt->imageName, "I");
    EXPECT_EQ(back[0]->name, ""); // kinds 0, 1 and 4 keep nothing, not even the name
}

// Six damaged inputs, which differ in where the reading breaks: in the object count, in a tag, or
// in the count inside a banner.
TEST(ConfigurationFile, DamagedBytesAreAnArchiveError) {
    // A sound banner up to and including its alignment. The two copies below differ in the count
    // of button names that follows.
    Bytes banner;
    Append(banner, {0x01, 0x00});
    AppendClass(banner, "Banner");
    AppendText(banner, "Bar");
    Append(banner, {0, 0, 0, 0});
    Bytes huge = banner;
    Append(huge, {0xFF, 0xFF, 0xFF, 0x7F}); // two billion names
    Bytes negative = banner;
    // Read as a signed count this is -1, which has to be refused before it is used as a size.
    Append(negative, {0xFF, 0xFF, 0xFF, 0xFF});
    Bytes twice;
    Append(twice, {0x02, 0x00});
    // The Layout class takes index 1 and its object index 2. The next tag, 0x8002, has the class
    // bit set but carries the object's index.
    AppendClass(twice, "Layout");
    Append(twice, {0x02, 0x80}); // a back-reference to the first object
    Bytes foreign;
    Append(foreign, {0x01, 0x00});
    AppendClass(foreign, "ColumnDef"); // a known class, not a designer object
    Bytes longList;
    // Promises sixteen objects and then ends.
    Append(longList, {0x10, 0x00});
    // The last input is half of the two-byte object count, so not even the header can be read.
    for (const Bytes& bytes : {huge, negative, twice, foreign, longList, Bytes{0x01}})
        EXPECT_THROW(ReadConfiguration(bytes), platform::ArchiveError);
}

// The key is the name in upper case, a colon and the number of the kind. Names that differ in case
// alone therefore collide within a kind, while a view and a button may share a name.
TEST(DesignerNameMap, RegistrationByNameAndKind) {
    MapGuard guard;
    auto banner = Make<Banner>("MyBanner");
    auto lower = Make<Banner>("mybanner");
    auto view = Make<View>("Daily");
    auto button = Make<Button>("Daily");
    EXPECT_EQ(ZObjKey("MyBanner", kBanner), "MYBANNER:3");
    struct Case {
        ZObj* object;
        int registered;
    } cases[] = {{banner.get(), 1}, {lower.get(), 0}, {view.get(), 1}, {button.get(), 1}};
    // The order of the cases matters: "mybanner" gets 0 because "MyBanner" already holds the key
    // MYBANNER:3. The first registration wins and is not replaced.
    for (const Case& c : cases)
        EXPECT_EQ(RegisterZObj(c.object), c.registered) << c.object->name;
    EXPECT_EQ(FindZObj("MYBANNER", kBanner), banner.get());
    EXPECT_EQ(FindZObj("mybanner", kBanner), banner.get());
    EXPECT_EQ(FindZObj("Daily", kView), view.get());
    EXPECT_EQ(FindZObj("daily", kButton), button.get());
    EXPECT_EQ(FindZObj("Daily", kImage), nullptr);
    // Both banners have the same key, so removal has to compare the object as well as the name.
    UnregisterZObj(lower.get()); // not the registered one: the first stays
    EXPECT_EQ(FindZObj("MyBanner", kBanner), banner.get());
}

// Objects store names, and ResolveReferences turns them into pointers through the map. All objects
// must be registered before the first one is resolved.
TEST(DesignerNameMap, ReferencesResolveByNameAndAMissingButtonIsNull) {
    MapGuard guard;
    auto image = Make<Image>("Pic");
    auto b1 = Make<Button>("B1");
    auto b2 = Make<Button>("B2");
    // Differs in case from the registered "Pic" and must still find it.
    b1->imageName = "pic";
    b2->imageName = "Gone";
    auto banner = Make<Banner>("Bar");
    banner->buttonNames = {"B1", "Removed", "B2"};
    // The list type is spelled out because the pointers have different types, from which no common
    // element type could be deduced.
    for (ZObj* o : std::initializer_list<ZObj*>{image.get(), b1.get(), b2.get(), banner.get()})
        RegisterZObj(o);
    EXPECT_EQ(b1->ResolveReferences(ZMap()), 1);
    EXPECT_EQ(b1->image, image.get());
    // A button whose image is missing reports 0, whereas the banner below reports 1 although one
    // of its buttons is missing.
    EXPECT_EQ(b2->ResolveReferences(ZMap()), 0);
    EXPECT_EQ(b2->image, nullptr);
    EXPECT_EQ(banner->ResolveReferences(ZMap()), 1);
    // The missing button keeps its slot, so the count stays 3 and B2 stays at index 2, in step
    // with the stored names.
    EXPECT_EQ(banner->count, 3);
    EXPECT_EQ(banner->GetButton(0), b1.get());
    EXPECT_EQ(banner->GetButton(1), nullptr);
    EXPECT_EQ(banner->GetButton(2), b2.get());
    EXPECT_EQ(banner->GetButton(3), nullptr);
    EXPECT_EQ(banner->GetButton(-1), nullptr);
    // The tool bar gets the buttons there are.
    EXPECT_EQ(banner->Buttons(), (std::vector<olbem::Button*>{b1.get(), b2.get()}));
}

// A tree view over objects given as if a file had held them.
struct AppFirst {
    // Members are built in the order of their declaration and before the constructor body. As the
    // first member, this makes the application exist before any widget member is built.
    AppFirst() { pg::EnsureApplication(); }
};

// The tree owns the objects, and the four pointers are borrowed from it. Members go in reverse
// order, so the tree is destroyed before the guard clears the map and before the application
// member.
struct TreeFixture {
    AppFirst app;
    MapGuard guard;
    ZTreeView tree;
    Image* image;
    View* view;
    Button* button;
    Banner* banner;
    TreeFixture() {
        pg::EnsureApplication();
        std::vector<std::unique_ptr<ZObj>> objects;
        objects.push_back(Make<Image>("Pic"));
        objects.push_back(Make<View>("Daily"));
        objects.push_back(Make<Button>("Go"));
        objects.push_back(Make<Banner>("Bar"));
        // Taken before the vector is moved away. Moving the unique_ptrs leaves the objects where
        // they are, so the pointers stay valid. The positions must match the push_back calls
        // above.
        image = static_cast<Image*>(objects[0].get());
        view = static_cast<View*>(objects[1].get());
        button = static_cast<Button*>(objects[2].get());
        banner = static_cast<Banner*>(objects[3].get());
        // The objects are handed over before the first update, after which the folders are filled
        // and the names registered and resolved.
        tree.TakeObjects(std::move(objects));
        tree.OnInitialUpdate();
    }
    // Searches the folder of the object's own kind. The result is null when there is no such
    // folder or the object has no item; `o` itself is read and must not be null.
    QTreeWidgetItem* ItemOf(const ZObj* o) const {
        QTreeWidgetItem* folder = tree.Folder(o->kind);
        for (int i = 0; folder && i < folder->childCount(); ++i)
            if (ZTreeView::ObjectOf(folder->child(i)) == o)
                return folder->child(i);
        return nullptr;
    }
    // Drag-over, then the drop, of `dragged` on `target`'s item.
    std::pair<int, bool> Drag(const ZObj* dragged, const ZObj* target) {
        // The drag data belongs to this function. The DataObject below works on the same pointer
        // and, being declared later, goes first.
        std::unique_ptr<QMimeData> data(tree.MakeDragData(dragged));
        pg::DataObject object(data.get());
        const int effect = tree.DragOverItem(ItemOf(target), object);
        // Read between the two calls, so it shows what the drag-over alone has marked.
        const bool marked = tree.DropMark() == ItemOf(target);
        const bool dropped = tree.DropOnItem(ItemOf(target), object);
        // An accepted drag marks the target and a refused one does not, which is checked for every
        // drag made through this helper.
        EXPECT_EQ(marked, effect != 0);
        return {effect, dropped};
    }
};

TEST(DesignerTree, FoldersHoldTheObjectsRegisteredAndResolved) {
    TreeFixture f;
    QTreeWidget* t = f.tree.Tree();
    ASSERT_EQ(t->topLevelItemCount(), 7);
    const char* names[] = {"Displays", "Queries", "Views", "Banners",
                           "Layouts",  "Buttons", "Images"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(t->topLevelItem(k)->text(0).toStdString(), names[k]);
    EXPECT_EQ(f.ItemOf(f.view)->text(0), "Daily");
    EXPECT_EQ(FindZObj("go", kButton), f.button);
    // Folder order and not the order of the fixture, which handed over the image first and the
    // banner last.
    EXPECT_EQ(f.tree.TreeObjects(), (std::vector<ZObj*>{f.view, f.banner, f.button, f.image}));
}

TEST(DesignerTree, DragsLinkObjectsTheTargetAccepts) {
    TreeFixture f;
    EXPECT_EQ(f.Drag(f.image, f.button), std::make_pair(int(pg::DROPEFFECT_COPY), true));
    EXPECT_EQ(f.button->image, f.image);
    // The link is made twice: the pointer serves the running program, the name is what the
    // configuration file stores.
    EXPECT_EQ(f.button->imageName, "Pic");
    EXPECT_EQ(f.Drag(f.view, f.button).first, pg::DROPEFFECT_COPY);
    EXPECT_EQ(f.button->targetKind, kView);
    EXPECT_EQ(f.button->targetName, "Daily");
    // A button has one target, so the banner replaces the view dropped on it before.
    EXPECT_EQ(f.Drag(f.banner, f.button).first, pg::DROPEFFECT_COPY);
    EXPECT_EQ(f.button->targetKind, kBanner);
    // A button dropped on a banner twice is there twice.
    f.Drag(f.button, f.banner);
    f.Drag(f.button, f.banner);
    EXPECT_EQ(f.banner->count, 2);
    EXPECT_EQ(f.banner->buttonNames, (std::vector<std::string>{"Go", "Go"}));
    EXPECT_EQ(f.banner->GetButton(1), f.button);
    // Refused during the drag: no mark, nothing changes.
    EXPECT_EQ(f.Drag(f.view, f.image), std::make_pair(int(pg::DROPEFFECT_NONE), false));
    EXPECT_EQ(f.Drag(f.image, f.banner), std::make_pair(int(pg::DROPEFFECT_NONE), false));
    EXPECT_EQ(f.tree.DropMark(), nullptr);
}

TEST(DesignerTree, ADragOfAnObjectThatWentOrOfForeignBytesIsRefused) {
    TreeFixture f;
    std::unique_ptr<QMimeData> data;
    {
        // This image was never in the tree and dies at the end of the block, while its drag data
        // lives on. The refusal has to come without reading the dead object.
        Image gone;
        data.reset(f.tree.MakeDragData(&gone));
    }
    EXPECT_EQ(f.tree.DragOverItem(f.ItemOf(f.button), pg::DataObject(data.get())),
              pg::DROPEFFECT_NONE);
    // The same bytes not made by this process's drag.
    std::unique_ptr<QMimeData> good(f.tree.MakeDragData(f.image));
    // Carries every format and byte of a good drag in a different QMimeData object, so equal bytes
    // alone are not enough to be accepted.
    QMimeData copied;
    for (const QString& format : good->formats())
        copied.setData(format, good->data(format));
    EXPECT_EQ(f.tree.DragOverItem(f.ItemOf(f.button), pg::DataObject(&copied)),
              pg::DROPEFFECT_NONE);
}

// Records the pointer carried by each request for a band and then passes the message on, so the
// usual handling still takes place.
struct MainWindow : pg::Window {
    std::vector<pg::LPARAM> bands;
    pg::LRESULT WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) override {
        if (msg == res::WmAddBand)
            bands.push_back(l);
        return pg::Window::WindowProc(msg, w, l);
    }
};

TEST(DesignerTree, ABannersDoubleClickAsksTheMainWindowForItsBand) {
    TreeFixture f;
    MainWindow main;
    pg::SetMainWnd(&main);
    // Declared after the window and therefore run before it is destroyed, so no pointer to a dead
    // main window stays behind.
    const qebtest::AtScopeEnd undo([] { pg::SetMainWnd(nullptr); });
    EXPECT_FALSE(f.tree.OnDoubleClick(f.ItemOf(f.button)));
    EXPECT_FALSE(f.tree.OnDoubleClick(f.tree.Folder(kBanner)));
    EXPECT_TRUE(f.tree.OnDoubleClick(f.ItemOf(f.banner)));
    // The request is waited for by running the event loop, since it need not have arrived when
    // OnDoubleClick returns.
    ASSERT_TRUE(pg::PumpUntil([&] { return !main.bands.empty(); }));
    // The message carries an olbem::Banner pointer as a plain number. The cast on the designer's
    // banner makes the same conversion to the base, whose address may differ from that of the
    // whole object.
    EXPECT_EQ(reinterpret_cast<olbem::Banner*>(main.bands.front()),
              static_cast<olbem::Banner*>(f.banner));
}

TEST(DesignerTree, ADoubleClickOnTheBannersLabelReachesIt) {
    TreeFixture f;
    MainWindow main;
    pg::SetMainWnd(&main);
    const qebtest::AtScopeEnd undo([] { pg::SetMainWnd(nullptr); });
    f.tree.resize(300, 300);
    f.tree.show();
    // A child of a collapsed folder has no visible rectangle, so the label could not be clicked.
    f.tree.Folder(kBanner)->setExpanded(true);
    ASSERT_TRUE(pg::PumpUntil([&] { return f.tree.isVisible(); }));
    QTreeWidget* t = f.tree.Tree();
    const QRect label = t->visualItemRect(f.ItemOf(f.banner));
    ASSERT_TRUE(label.isValid());
    // Sent to the viewport because visualItemRect gives viewport coordinates.
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, label.center());
    ASSERT_TRUE(pg::PumpUntil([&] { return !main.bands.empty(); }));
    EXPECT_EQ(reinterpret_cast<olbem::Banner*>(main.bands.front()),
              static_cast<olbem::Banner*>(f.banner));
}

TEST(DesignerTree, NewRunsTheKindsDialogAndAddsOnlyWhatWasAccepted) {
    ASSERT_TRUE(InstallProgramResources());
    TreeFixture f;
    int answer = pg::IDOK;
    // Stands in for the modal run: it creates the dialog, types a name if the answer is OK, and
    // sends the button's command so that the dialog's own handling runs. `answer` is captured by
    // reference, so later assignments steer later runs.
    auto old = ZObj::SetDialogRunner([&](pg::Dialog& d) {
        // -1 is neither IDOK nor IDCANCEL, so a dialog that could not be created does not count as
        // answered.
        if (!d.Create())
            return -1;
        if (answer == pg::IDOK)
            d.SetDlgItemText(res::IDC_VIEW_DLG_NAME, "Weekly");
        d.SendMessage(pg::WM_COMMAND, answer, 0);
        return answer;
    });
    const qebtest::AtScopeEnd undo([&] { ZObj::SetDialogRunner(std::move(old)); });
    const std::size_t before = f.tree.Objects().size();
    // These three kinds gain no item although the runner would answer OK.
    for (int kind : {kDisplay, kQuery, kLayout}) {
        // Asking for the popup also chooses the folder that OnNew then works on, so it has to come
        // first.
        ASSERT_EQ(f.tree.ContextPopupFor(f.tree.Folder(kind)), ZTreeView::kLabelsPopup);
        f.tree.OnNew();
        EXPECT_EQ(f.tree.Folder(kind)->childCount(), 0) << kind;
    }
    answer = pg::IDCANCEL;
    f.tree.ContextPopupFor(f.tree.Folder(kView));
    f.tree.OnNew();
    // The one child is "Daily" from the fixture; the cancelled dialog added nothing.
    EXPECT_EQ(f.tree.Folder(kView)->childCount(), 1);
    answer = pg::IDOK;
    // The view folder is still the chosen one from the popup asked for before the cancelled run.
    f.tree.OnNew();
    ASSERT_EQ(f.tree.Folder(kView)->childCount(), 2);
    EXPECT_EQ(f.tree.Folder(kView)->child(1)->text(0), "Weekly");
    // Five calls of OnNew have added one object, the accepted view.
    EXPECT_EQ(f.tree.Objects().size(), before + 1);
    // Not registered until the configuration is loaded again.
    EXPECT_EQ(FindZObj("Weekly", kView), nullptr);
    // Remove drops the item; the object is no longer written.
    ASSERT_EQ(f.tree.ContextPopupFor(f.ItemOf(f.view)), ZTreeView::kObjectsPopup);
    f.tree.OnRemove();
    // The search reads the kind of the removed object, so it relies on the tree keeping the object
    // alive after its item is gone.
    EXPECT_EQ(f.ItemOf(f.view), nullptr);
    const auto written = f.tree.TreeObjects();
    EXPECT_EQ(std::count(written.begin(), written.end(), f.view), 0);
}

// The hidden document of the program: open, changed, and written back when it goes.
struct DocRun {
    AppFirst app;
    std::unique_ptr<ZDoc> doc = std::make_unique<ZDoc>();
    // Created on the heap so that the destructor can delete it at a chosen moment, ahead of the
    // document.
    ZTreeView* tree = new ZTreeView;
    std::vector<std::string> told;
    ZDoc::Reporter old;
    DocRun() {
        pg::EnsureApplication();
        // The reporter holds a pointer to this object, so it must be taken back before `told` is
        // destroyed.
        old = ZDoc::SetReporter([this](const std::string& t) { told.push_back(t); });
        tree->SetDocument(doc.get());
    }
    // The order matters. The tree goes first, while its document still exists, because its going
    // is what writes the file. The reporter stays until the document is gone, and the map is
    // cleared last.
    ~DocRun() {
        delete tree;
        doc.reset();
        ZDoc::SetReporter(std::move(old));
        ZMap().clear();
    }
};

// One path shared by all the document tests, which therefore cannot run at the same time under the
// same root.
std::filesystem::path ConfigFile() {
    return platform::PathMap::Root() / "Config.con";
}
using test::ReadAll;
using test::WriteAll;

TEST(DesignerDocument, ADamagedFileIsToldOnceAndSurvivesTheRun) {
    Bytes damaged;
    // Two objects are promised, but the first view already ends after its name.
    Append(damaged, {0x02, 0x00});
    AppendClass(damaged, "View");
    AppendText(damaged, "Daily"); // then nothing
    WriteAll(ConfigFile(), damaged);
    {
        DocRun run;
        ASSERT_TRUE(run.doc->OnOpenDocument(kConfigurationFile));
        EXPECT_TRUE(run.doc->LoadFailed());
        // The failure leaves a usable tree with its folders but blocks saving, both through the
        // tree and through the document.
        EXPECT_EQ(run.told.size(), 1u);
        EXPECT_TRUE(run.tree->Initialised());
        EXPECT_EQ(run.tree->Tree()->topLevelItemCount(), 7);
        EXPECT_FALSE(run.tree->WriteConfigurationFile());
        EXPECT_FALSE(run.doc->OnSaveDocument(kConfigurationFile));
    }
    // Compared after the block, so the write that normally happens when the view goes is covered
    // too.
    EXPECT_EQ(ReadAll(ConfigFile()), damaged);
    std::filesystem::remove(ConfigFile());
}

TEST(DesignerDocument, TheTreeIsWrittenBackWhenTheViewGoes) {
    auto view = Make<View>("Daily");
    view->file = "daily.sav";
    auto image = Make<Image>("Pic");
    // The image is written first, so the order read back at the end comes from the tree and not
    // from this file.
    WriteAll(ConfigFile(), WriteConfiguration({image.get(), view.get()}));
    {
        DocRun run;
        ASSERT_TRUE(run.doc->OnOpenDocument(kConfigurationFile));
        EXPECT_TRUE(run.told.empty());
        ASSERT_NE(FindZObj("daily", kView), nullptr);
        EXPECT_EQ(FindZObj("daily", kView)->file, "daily.sav");
        // Chooses the image's item, which OnRemove then removes. The file changes when `run` is
        // destroyed at the end of the block.
        run.tree->ContextPopupFor(run.tree->Folder(kImage)->child(0));
        run.tree->OnRemove();
    }
    // Tree order (views before images), without the removed image.
    const auto back = ReadConfiguration(ReadAll(ConfigFile()));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->name, "Daily");
    std::filesystem::remove(ConfigFile());
}

TEST(DesignerDocument, AMissingFileOpensEmptyAndIsCreated) {
    std::filesystem::remove(ConfigFile());
    {
        DocRun run;
        ASSERT_TRUE(run.doc->OnOpenDocument(kConfigurationFile));
        EXPECT_FALSE(run.doc->LoadFailed());
        EXPECT_TRUE(run.told.empty());
    }
    // An empty configuration is just the two-byte object count, 0.
    EXPECT_EQ(ReadAll(ConfigFile()), (Bytes{0x00, 0x00}));
    std::filesystem::remove(ConfigFile());
}

TEST(DesignerDocument, AnUntitledLayoutShowsTheFoldersAndWritesNothing) {
    const Bytes kept = {0x00, 0x00};
    WriteAll(ConfigFile(), kept);
    {
        DocRun run;
        // Started as a new document and not opened from the file, so the tree shows its folders
        // but refuses to write, even after it has been given an empty set of objects.
        ASSERT_TRUE(run.doc->OnNewDocument());
        EXPECT_EQ(run.tree->Tree()->topLevelItemCount(), 7);
        run.tree->TakeObjects({});
        EXPECT_FALSE(run.tree->WriteConfigurationFile());
    }
    EXPECT_EQ(ReadAll(ConfigFile()), kept);
    std::filesystem::remove(ConfigFile());
}

TEST(BannerDialog, EntriesMoveWithinTheListAndOkWritesTheOrderBack) {
    ASSERT_TRUE(InstallProgramResources());
    pg::EnsureApplication();
    auto a = Make<Button>("A");
    auto b = Make<Button>("B");
    Banner banner;
    banner.name = "Bar";
    banner.alignment = 2;
    // Makes the two slots that SetButton fills by index.
    banner.SetButtonCount(2);
    banner.SetButton(0, a.get());
    banner.SetButton(1, b.get());
    BannerDlg dlg(&banner);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.EntryCount(), 2);
    // The alignment buttons have consecutive ids, so alignment 2 is the first id plus 2.
    EXPECT_EQ(dlg.IsDlgButtonChecked(res::IDC_BANNER_FIRST_ALIGNMENT + 2), 1);
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(res::IDC_BANNER_LIST));
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(0);
    dlg.OnMoveItem(-1); // the first cannot go up
    EXPECT_EQ(list->item(0)->text(), "A");
    dlg.OnMoveItem(1);
    EXPECT_EQ(list->item(1)->text(), "A");
    // The selection has followed "A" to row 1, so this call asks the last entry to go further
    // down.
    dlg.OnMoveItem(1); // nor the last down
    EXPECT_EQ(list->currentRow(), 1);
    // CheckDlgButton changes the one button it names, so the old choice is cleared by hand before
    // the new one is set.
    dlg.CheckDlgButton(res::IDC_BANNER_FIRST_ALIGNMENT + 2, 0);
    dlg.CheckDlgButton(res::IDC_BANNER_FIRST_ALIGNMENT + 1, 1);
    dlg.SendMessage(pg::WM_COMMAND, pg::IDOK, 0);
    EXPECT_EQ(banner.alignment, 1);
    EXPECT_EQ(banner.GetButton(0), b.get());
    EXPECT_EQ(banner.buttonNames, (std::vector<std::string>{"B", "A"}));

    BannerDlg again(&banner);
    ASSERT_TRUE(again.Create());
    auto* list2 = qobject_cast<QListWidget*>(again.GetDlgItem(res::IDC_BANNER_LIST));
    for (int i = 0; i < 2; ++i) {
        // The remaining entry moves up after a removal, so row 0 is chosen both times.
        list2->setCurrentRow(0);
        again.OnRemoveItem();
    }
    again.SendMessage(pg::WM_COMMAND, pg::IDOK, 0);
    EXPECT_EQ(banner.count, 0);
    EXPECT_TRUE(banner.Buttons().empty());
}

// The designer's frame over a list holding a few labelled items.
struct FrameFixture {
    AppFirst app;
    MapGuard guard;
    ZChild frame;
    // Owned by the frame once setParent has run, so it needs no delete here.
    ZTreeView* tree = new ZTreeView;
    ZView* list = nullptr;
    FrameFixture() {
        tree->setParent(&frame);
        tree->OnInitialUpdate();
        list = frame.ListView();
        const std::pair<int, const char*> items[] = {
            {kView, "Daily"}, {kBanner, "Opening bell"}, {kButton, "Bar"}};
        // The entries are put into the list directly, each with the icon of its kind's folder. The
        // list widget takes ownership of them.
        for (const auto& [kind, name] : items)
            list->List()->addItem(new QListWidgetItem(tree->Folder(kind)->icon(0), name));
        frame.resize(420, 260);
        // Read once, at construction, so a test that wants another language must switch it before
        // it builds the fixture.
        frame.setLayoutDirection(pg::Resources::CurrentLayoutDirection());
        frame.show();
    }
    // Checked and enabled, as the frame's route gives them.
    std::pair<int, bool> State(std::uint32_t id) {
        const pg::CmdUI ui = frame.QueryState(id);
        return {ui.m_checked, ui.m_enabled};
    }
};

constexpr std::uint32_t kStyleIds[] = {res::ID_VIEW_SMALLICON, res::ID_VIEW_LARGEICON,
                                       res::ID_VIEW_LIST, res::ID_VIEW_DETAILS};

TEST(DesignerFrame, StyleCommandsSetTheListStyleAndCheckOnlyTheirItem) {
    FrameFixture f;
    ASSERT_NE(f.list, nullptr);
    // A new list shows large icons.
    EXPECT_EQ(f.list->GetStyle(), ZView::Style::Icon);
    struct Row {
        std::uint32_t id;
        ZView::Style style;
        QListView::ViewMode mode;
        int icon;
        QListView::Flow flow;
        bool wrapping;
        bool lineUp;
    };
    // Large icons are the starting style and come last, so that row also proves the way back from
    // another style.
    const Row rows[] = {
        {res::ID_VIEW_SMALLICON, ZView::Style::SmallIcon, QListView::IconMode, 16,
         QListView::LeftToRight, true, true},
        {res::ID_VIEW_LIST, ZView::Style::List, QListView::ListMode, 16, QListView::TopToBottom,
         true, false},
        {res::ID_VIEW_DETAILS, ZView::Style::Report, QListView::ListMode, 16,
         QListView::TopToBottom, false, false},
        {res::ID_VIEW_LARGEICON, ZView::Style::Icon, QListView::IconMode, 32,
         QListView::LeftToRight, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        ASSERT_TRUE(f.frame.ExecuteCommand(r.id));
        EXPECT_EQ(f.list->GetStyle(), r.style);
        QListWidget* w = f.list->List();
        EXPECT_EQ(w->viewMode(), r.mode);
        EXPECT_EQ(w->iconSize(), QSize(r.icon, r.icon));
        EXPECT_EQ(w->flow(), r.flow);
        EXPECT_EQ(w->isWrapping(), r.wrapping);
        // The four styles exclude each other: the one just run has check 1, the others 0, and all
        // stay enabled.
        for (std::uint32_t id : kStyleIds)
            EXPECT_EQ(f.State(id), std::make_pair(id == r.id ? 1 : 0, true)) << id;
        // Lining up is enabled in the two icon styles and greyed in the other two. It is an action
        // and not a state, so it carries no check.
        EXPECT_EQ(f.State(res::ID_VIEW_LINEUP).second, r.lineUp);
        EXPECT_EQ(f.State(res::ID_VIEW_LINEUP).first, 0);
    }
}

// Where a user's drag leaves an icon (the list's own placing operation).
struct Placer : QListWidget {
    // The function is protected in QListView, so its address has to be taken through a derived
    // class. The pointer's type still names QListView, which lets it be called on an ordinary list
    // widget.
    static constexpr auto kPlace = &Placer::setPositionForIndex;
};

TEST(DesignerFrame, LineUpPutsMovedIconsBackOnTheGridAndLeavesListsAlone) {
    FrameFixture f;
    QListWidget* w = f.list->List();
    QListWidgetItem* moved = w->item(1);
    for (std::uint32_t id : {res::ID_VIEW_LARGEICON, res::ID_VIEW_SMALLICON}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(f.frame.ExecuteCommand(id));
        // Measured anew for each style, since the icon size changes the layout.
        const QPoint home = w->visualItemRect(moved).topLeft();
        (w->*Placer::kPlace)(home + QPoint(97, 61), w->indexFromItem(moved));
        // Without a real move the rest of the check would pass without proving anything.
        ASSERT_NE(w->visualItemRect(moved).topLeft(), home);
        ASSERT_TRUE(f.frame.ExecuteCommand(res::ID_VIEW_LINEUP));
        const QSize grid = w->gridSize();
        ASSERT_TRUE(grid.isValid());
        // Every item sits in a cell of its own, the moved one back beside the first.
        std::set<std::pair<int, int>> cells;
        for (int i = 0; i < w->count(); ++i) {
            const QRect r = w->visualItemRect(w->item(i));
            // Dividing the centre by the grid size gives column and row: with a grid of 80 by 60,
            // the centre (120, 30) lies in cell (1, 0). Two items in one cell would leave the set
            // smaller than the list.
            cells.insert({r.center().x() / grid.width(), r.center().y() / grid.height()});
            EXPECT_TRUE(r.width() <= grid.width()) << i;
        }
        EXPECT_EQ(cells.size(), std::size_t(w->count()));
        EXPECT_EQ(w->visualItemRect(moved).top(), w->visualItemRect(w->item(0)).top());
        // Lining up again keeps the cells.
        ASSERT_TRUE(f.frame.ExecuteCommand(res::ID_VIEW_LINEUP));
        EXPECT_EQ(w->gridSize(), grid);
    }
    // In a list the command is off, and run anyway it changes nothing.
    ASSERT_TRUE(f.frame.ExecuteCommand(res::ID_VIEW_LIST));
    const QRect before = w->visualItemRect(moved);
    f.frame.ExecuteCommand(res::ID_VIEW_LINEUP);
    EXPECT_EQ(w->visualItemRect(moved), before);
    // The grid size set while lining up icons must not stay behind in the list style.
    EXPECT_FALSE(w->gridSize().isValid());
}

// The list's popup in each language: the five commands with their prompts and tool tips,
// their checks and greying taken from the frame's route; then a picture of the window.
TEST(DesignerFrame, TheListsPopupOffersTheStylesInBothLanguages) {
    pg::EnsureApplication();
    ASSERT_TRUE(InstallProgramResources());
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    struct Lang {
        platform::Language language;
        const char* details;
        const char* shot;
    };
    for (const Lang& l : {Lang{platform::Language::English, "&Details", "designer-en.png"},
                          Lang{platform::Language::Arabic, "&تفاصيل", "designer-ar.png"}}) {
        SCOPED_TRACE(l.shot);
        // Comes before the fixture and the menu, which take their direction and texts from the
        // current language.
        ASSERT_TRUE(SwitchResourceLanguage(l.language));
        FrameFixture f;
        // Details gives the popup both states to show: one checked style and a greyed line-up
        // command.
        ASSERT_TRUE(f.frame.ExecuteCommand(res::ID_VIEW_DETAILS));
        pg::CMenu loaded;
        ASSERT_TRUE(loaded.LoadMenu(res::IDR_ZOBJ));
        const pg::HMENU popup = loaded.GetSubMenu(ZView::kListPopup);
        ASSERT_NE(popup, pg::HMENU(0));
        std::vector<std::uint32_t> ids;
        // Entries with the id 0, such as separators, are left out, so the comparison sees just the
        // commands in their order.
        for (int i = 0; i < pg::GetMenuItemCount(popup); ++i)
            if (const std::uint32_t id = pg::GetMenuItemID(popup, i); id != 0)
                ids.push_back(id);
        EXPECT_EQ(ids, (std::vector<std::uint32_t>{res::ID_VIEW_SMALLICON, res::ID_VIEW_LARGEICON,
                                                   res::ID_VIEW_LIST, res::ID_VIEW_DETAILS,
                                                   res::ID_VIEW_LINEUP}));
        pg::ApplyRoutedStates(popup, f.frame);
        for (std::uint32_t id : ids) {
            const std::uint32_t state = pg::GetMenuState(popup, id, pg::MF_BYCOMMAND);
            EXPECT_EQ((state & pg::MF_CHECKED) != 0, id == res::ID_VIEW_DETAILS) << id;
            EXPECT_EQ((state & pg::MF_GRAYED) != 0, id == res::ID_VIEW_LINEUP) << id;
            const std::optional<std::string> text = pg::Resources::Current()->FindString(int(id));
            ASSERT_TRUE(text) << id;
            const std::size_t cut = text->find('\n');
            // The text holds the prompt, a line break and the tool tip, and neither part may be
            // empty. "Open\nTip" has its break at 4 and 5 < 8, so it passes; "Open\n" fails
            // because 5 < 5 is false.
            EXPECT_TRUE(cut != std::string::npos && cut > 0 && cut + 1 < text->size()) << id;
        }
        pg::MENUITEMINFO details;
        details.fMask = pg::MIIM_STRING;
        ASSERT_TRUE(pg::GetMenuItemInfo(popup, res::ID_VIEW_DETAILS, false, details));
        EXPECT_EQ(details.text, l.details);
        EXPECT_EQ(f.frame.layoutDirection(),
                  l.language == platform::Language::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The states were checked in details; the picture is taken with large icons.
        ASSERT_TRUE(f.frame.ExecuteCommand(res::ID_VIEW_LARGEICON));
        EXPECT_TRUE(pg::GrabToPng(&f.frame, std::string(QEB_SHOTS_DIR "/") + l.shot));
    }
    // The language belongs to the whole process, so it is set back to English for the tests that
    // follow.
    SwitchResourceLanguage(platform::Language::English);
}

} // namespace
} // namespace olbem::designer
