#pragma once

#include "workstation/trading/core/VeskCon.h"

namespace olbem {

class COlbemApp;

// The broker windows: the connections manager, made on first use of the Broker command and
// living until the end of the run, the broker views' classes and documents, the training
// cards' order form, and what the views and forms read of the application.
// `brokerPort`: the broker server's port (tests point it at a loopback server).
void InstallBrokerWindows(COlbemApp& app, int brokerPort = kBrokerPort);

} // namespace olbem
