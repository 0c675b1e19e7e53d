#pragma once

#include "workstation/toolkit/TD1.h"

namespace olbem {

// Dialog 100: the version (the version number / 100) formatted into control 1284's text.
class CAboutDlg : public TD1 {
public:
    explicit CAboutDlg(double version, QWidget* parent = nullptr);
    bool OnInitDialog() override;

private:
    double m_version;
};

} // namespace olbem
