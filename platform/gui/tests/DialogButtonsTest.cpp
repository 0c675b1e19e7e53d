// Check boxes, radio buttons and push buttons of dialog templates with a "&" mnemonic: the
// mark underlines its letter and changes nothing else, Arabic letters staying joined across it.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>

#include "platform/gui/Dialog.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/tests/ScopedResources.h"

namespace platform::gui {
namespace {

// Dialog 300 holds each kind of button with the marked text, 301 the same with it unmarked.
std::shared_ptr<ResourceModule> Module(bool arabic, const std::string& marked,
                                       const std::string& plain) {
    std::string source = arabic ? "LANGUAGE arabic RTL\n" : "";
    for (int dialog : {300, 301}) {
        source += "DIALOG " + std::to_string(dialog) +
                  " 0 0 200 80 FONT 10 \"DejaVu Sans\" CAPTION \"Marks\"" + (arabic ? " RTL" : "") +
                  "\n";
        const struct {
            int id;
            const char* style;
            int y;
        } controls[] = {
            {20, "BS_AUTOCHECKBOX", 5}, {22, "BS_AUTORADIOBUTTON", 25}, {24, "BS_PUSHBUTTON", 45}};
        for (const auto& c : controls)
            source += "CONTROL " + std::to_string(c.id) + " Button " + c.style + "|WS_TABSTOP 5 " +
                      std::to_string(c.y) + " 120 14 \"" + (dialog == 300 ? marked : plain) +
                      "\"\n";
        source += "END\n";
    }
    return platform::gui::testing::ParseOrFail(source);
}

TEST(DialogButtons, AMnemonicMarkOnlyUnderlinesItsLetter) {
    EnsureApplication();
    const struct {
        bool arabic;
        std::string marked, plain;
    } cases[] = {
        {false, "&Show", "Show"},
        {false, "Sh&ow", "Show"},
        // The marked letter inside a word whose letters join across the mark.
        {true, "\xD9\x85&\xD9\x84\xD9\x81", "\xD9\x85\xD9\x84\xD9\x81"},
        {true, "\xD9\x85\xD9\x84&\xD9\x81", "\xD9\x85\xD9\x84\xD9\x81"},
        {true, "\xD8\xA5&\xD8\xB8\xD9\x87\xD8\xA7\xD8\xB1",
         "\xD8\xA5\xD8\xB8\xD9\x87\xD8\xA7\xD8\xB1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked);
        Resources::Reset();
        Resources::SetProgramModule(Module(c.arabic, c.marked, c.plain));
        Dialog dlg(300), twin(301);
        ASSERT_TRUE(dlg.Create() && twin.Create());
        dlg.show();
        twin.show();
        for (int id : {20, 22, 24}) {
            SCOPED_TRACE(id);
            auto* marked = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(id));
            auto* plain = qobject_cast<QAbstractButton*>(twin.GetDlgItem(id));
            ASSERT_TRUE(marked && plain);
            ASSERT_EQ(marked->size(), plain->size());
            const QImage a = marked->grab().toImage(), b = plain->grab().toImage();
            int top = a.height(), bottom = -1, differing = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y)) {
                        ++differing;
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            // Qt's own drawing may leave the underline to the Alt key; ours always shows it.
            if (c.arabic) {
                EXPECT_GT(differing, 2) << "no underline";
            }
            EXPECT_LE(bottom - top, 2) << "rows " << top << ".." << bottom;
            // The text read back is the template's, marks and all.
            EXPECT_EQ(dlg.GetDlgItemText(id), c.marked);
        }
    }
    Resources::Reset();
}

} // namespace
} // namespace platform::gui
