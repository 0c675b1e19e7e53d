#pragma once

#include <string>

namespace olbem {

// What the web-page template's view does for the news page the grid views open.
class WebPageView {
public:
    virtual ~WebPageView() = default;
    // 1 on, -1 on as the browser shows it; the view shows its own bars.
    virtual void SetBars(int toolBar, int menuBar) = 0;
    virtual void NavigateTo(const std::string& address) = 0;
};

} // namespace olbem
