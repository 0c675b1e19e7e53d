#pragma once

#include <optional>
#include <string>

#include "workstation/views/ZorvView.h"

// Grid views that show one symbol at a time and follow the symbol they are given: the
// history list and the all-orders list.
namespace olbem {

// "SymbolID = 'X'" with the quotes of the symbol doubled.
std::string SymbolIdFilter(const std::string& symbol);
// The text between the filter's first quote (after its first character) and the next one;
// nothing when there is none.
std::optional<std::string> SymbolOfFilter(const std::string& filter);

class HistView : public ZorvView {
public:
    explicit HistView(QWidget* parent = nullptr);
    // A new history request for the current symbol (the old one deleted) and the caption
    // "English|Arabic".
    void UpdateSymbolCaption();
    int FollowSymbol(int code, std::string& symbol) override;
    void InitialUpdate() override;
};

class AllOrdersView : public ZorvView {
public:
    explicit AllOrdersView(QWidget* parent = nullptr);
    // "All Orders for <name>" in the view's language.
    static std::string CaptionFor(int language, const std::string& name);
    // Asks for the symbol's orders (once in the run) and titles the view by its name.
    void UpdateSymbolCaption();
    // A new symbol: its orders asked for, the caption, the filter and the frame told; the
    // same symbol again changes nothing.
    int FollowSymbol(int code, std::string& symbol) override;
    void SetLanguage(int language) override;
    void InitialUpdate() override;
};

} // namespace olbem
