// Random bytes as a grid layout (.sav) taken by an open grid view, as a document or a
// download hands it one: refused with a reason and the view unchanged, or columns, font and
// looks applied and painted; what the view then saves is taken by another view and saved the
// same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "workstation/fuzz/FuzzApp.h"
#include "workstation/views/GridView.h"

namespace {

olbem::GridView* g_view = nullptr;
olbem::GridView* g_again = nullptr;

std::vector<std::uint8_t> Saved(olbem::GridView& view) {
    platform::Archive store;
    view.SerializeDefinition(store);
    return store.Buffer();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    olbem::fuzz::StartApplication();
    olbem::GridView::SetErrorReporter([](const std::string&) {});
    // Made once: a new window for each input costs most of the run.
    for (olbem::GridView** view : {&g_view, &g_again}) {
        *view = new olbem::GridView;
        (*view)->resize(300, 160);
        (*view)->show();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> before = Saved(*g_view);
    std::string error;
    if (!g_view->LoadDefinition(std::vector<std::uint8_t>(data, data + size), &error)) {
        if (error.empty())
            std::abort(); // a refusal must say why
        if (Saved(*g_view) != before)
            std::abort(); // a refused layout changed the view
        return 0;
    }
    g_view->grab();
    const std::vector<std::uint8_t> once = Saved(*g_view);
    if (!g_again->LoadDefinition(once, &error)) {
        std::fprintf(stderr, "what was saved is refused: %s\n", error.c_str());
        std::abort();
    }
    if (Saved(*g_again) != once)
        std::abort(); // taken again, it saves differently
    return 0;
}
