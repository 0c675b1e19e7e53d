// Sorbix: the database driver. Its procedures are exported by name and bound by the
// driver manager, which refuses a driver that lacks any of them.
extern "C" const char* SorbixName() { return "Sorbix"; }
