#pragma once

#include "workstation/views/GridActions.h"

namespace olbem::test {

// Grid action services installed for one scope, the order watch fresh at its start and again
// at its end, when the services go.
class GridActionsForTest {
public:
    explicit GridActionsForTest(GridActionServices& services) {
        SetGridActionServices(&services);
        ResetOrderWatch();
    }
    ~GridActionsForTest() {
        SetGridActionServices(nullptr);
        ResetOrderWatch();
    }
    GridActionsForTest(const GridActionsForTest&) = delete;
    GridActionsForTest& operator=(const GridActionsForTest&) = delete;
};

} // namespace olbem::test
