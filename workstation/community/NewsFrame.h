#pragma once

#include "platform/gui/View.h"
#include "workstation/toolkit/TMDIChildWnd.h"

// The news window of document template 144: the reader's text and tree in a themed child
// frame that the user can only minimise.
namespace olbem {

class NewsReader;

class NewsReaderView : public platform::gui::View {
    Q_OBJECT

public:
    explicit NewsReaderView(QWidget* parent = nullptr);
    ~NewsReaderView() override;
    NewsReader* Reader() const { return m_reader; }

private:
    NewsReader* m_reader = nullptr;
};

class NChildFrame : public TMDIChildWnd {
    Q_OBJECT

public:
    explicit NChildFrame(QWidget* parent = nullptr);

protected:
    // The user's close minimises; the window goes with the program.
    void closeEvent(QCloseEvent* e) override;
};

} // namespace olbem
