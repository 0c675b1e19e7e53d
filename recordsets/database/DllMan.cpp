/*
 * Loads database drivers, binds their procedures by name and hands out database proxies tied to
 * them. LoadDll builds a DllLink step by step and appends an entry only when every procedure was
 * found. FindLink then searches the entries by type code, NewDB puts the link found into a new
 * proxy, and GetDB goes on to open it. Links are shared between entries and proxies, and the last
 * owner's release runs Unload.
 */
#include "recordsets/database/DllMan.h"

#include "platform/core/SharedLibrary.h"
#include "recordsets/database/DbLog.h"
#include "recordsets/database/XDb.h"

#include <algorithm>

namespace kelmora {

namespace {
// A driver that claims more types than this is not believed.
constexpr int kMaxTypes = 1024;

// The k-th ';'-separated name, or nothing when there are fewer than k separators.
bool NthName(const std::string& names, int k, std::string& name) {
    // For "A;B;C" and k = 1, from moves past the first separator to 2 and the name is "B"; for k =
    // 2 no separator follows, so the rest, "C", is taken.
    std::size_t from = 0;
    for (int i = 0; i < k; ++i) {
        std::size_t semi = names.find(';', from);
        if (semi == std::string::npos)
            return false;
        from = semi + 1;
    }
    std::size_t end = names.find(';', from);
    name = names.substr(from, end == std::string::npos ? std::string::npos : end - from);
    return true;
}
} // namespace

DllLink::DllLink(std::string path) : path_(std::move(path)) {}

DllLink::~DllLink() {
    Unload();
}

void DllLink::Unload() {
    // Makes a repeated call harmless, such as the destructor's after LoadDll has already unloaded
    // a failed driver.
    if (!library_)
        return;
    // The driver has to be told while its code is still loaded.
    if (auto use = procs_.Get<sorbix::UseProc>(ProcUse)) {
        std::int32_t flag = 0;
        use(0, &flag);
    }
    // These pointers lead into the library, so they are cleared before it goes.
    procs_ = DriverProcTable{};
    library_->Unload();
    library_.reset();
    typeCodes_.clear();
    typeNames_.clear();
}

bool DllLink::Serves(int type) const {
    return std::find(typeCodes_.begin(), typeCodes_.end(), type) != typeCodes_.end();
}

DllMan::DllMan() = default;
DllMan::~DllMan() = default;

int DllMan::LoadDll(const std::string& path, std::string& error,
                    std::unique_ptr<platform::SharedLibrary> instance) {
    error.clear();
    auto link = std::make_shared<DllLink>(path);
    // A library handed in without being loaded is ignored, and the path is tried instead.
    if (instance && instance->IsLoaded()) {
        link->library_ = std::move(instance);
    } else {
        // SharedLibrary maps a bare name into the program's folder, never the search path.
        auto library = std::make_unique<platform::SharedLibrary>();
        if (library->Load(path))
            link->library_ = std::move(library);
        else
            DbLog("driver " + path + " not loaded: " + library->Error());
    }
    if (!link->library_) {
        error = "LoadDll Failed";
        return 0;
    }

    // The loop goes on after a missing name so that error lists them all, as in "A? B? ". An entry
    // with a null name ends the list.
    int result = 1;
    for (const DriverBinding* b = link->bindings_; b->name; ++b) {
        void* proc = link->library_->Symbol(b->name);
        link->procs_.procs[b->index] = proc;
        if (!proc) {
            error += b->name;
            error += "? ";
            result = 0;
        }
    }

    // Asked twice: the first call, with no room for codes, only gives the count; the second fills
    // a buffer of that size. The names are cleared in between so that the second answer does not
    // add to the first.
    if (auto getTypes = link->procs_.Get<sorbix::GetTypesProc>(ProcGetTypes)) {
        std::string names;
        std::int32_t n = getTypes(0, nullptr, names);
        if (n > kMaxTypes) {
            DbLog("driver " + path + " claims " + std::to_string(n) + " types; none kept");
            n = 0;
        }
        if (n > 0) {
            std::vector<std::int32_t> codes(static_cast<std::size_t>(n), 0);
            names.clear();
            getTypes(n, codes.data(), names);
            link->typeCodes_ = std::move(codes);
        }
        link->typeNames_ = names;
    }

    // Reached even when a binding is missing; in that case the Unload below matches this Use(1)
    // with a Use(0).
    if (auto use = link->procs_.Get<sorbix::UseProc>(ProcUse)) {
        std::int32_t needsDao = 0;
        use(1, &needsDao);
        if (needsDao == 1)
            DbLog("driver " + path + " asks for DAO support, which does not exist here; going on");
    }

    if (!result) {
        link->Unload();
        return 0;
    }
    DriverEntry entry;
    if (auto dbType = link->procs_.Get<sorbix::DbTypeProc>(ProcDbType))
        entry.baseType = dbType(0);
    entry.link = std::move(link);
    entry.path = path;
    entry.loaded = 1;
    entries_.push_back(std::move(entry));
    return 1;
}

std::shared_ptr<DllLink> DllMan::FindLink(int type) const {
    for (const DriverEntry& e : entries_)
        if (e.link && e.link->Serves(type))
            return e.link;
    return nullptr;
}

std::unique_ptr<XDb> DllMan::NewDB(int type) {
    std::shared_ptr<DllLink> link = FindLink(type);
    if (!link)
        return nullptr;
    // The proxy takes its share of the link before asking for a handle. If the driver refuses,
    // destroying the proxy gives that share back.
    auto db = std::make_unique<XDb>();
    db->SetLink(std::move(link));
    if (!db->NewDB(type))
        return nullptr;
    return db;
}

std::unique_ptr<XDb> DllMan::GetDB(const std::string& database, const std::string& user,
                                   const std::string& password, int type) {
    std::unique_ptr<XDb> db = NewDB(type);
    if (!db)
        return nullptr;
    db->Init(database, user, password);
    // Any answer other than 1 counts as a failure and destroys the proxy.
    if (db->Open() != 1)
        return nullptr;
    return db;
}

int DllMan::FillDbBox(DbTypeBox& box, int type) const {
    // A sorted box may move an item after it was added, so the item of the type is found
    // again once the box is full rather than trusting the index it was given.
    bool found = false;
    std::string foundName;
    for (const DriverEntry& e : entries_) {
        if (!e.link)
            continue;
        const std::vector<std::int32_t>& codes = e.link->GetTypeCodes();
        for (std::size_t k = 0; k < codes.size(); ++k) {
            std::string name;
            // Fewer names than codes: the remaining codes of this driver cannot be shown, so go on
            // to the next driver.
            if (!NthName(e.link->GetTypeNames(), static_cast<int>(k), name))
                break;
            int index = box.AddString(name);
            // The box did not take the item, so it gets no number and cannot become the match.
            if (index < 0)
                continue;
            box.SetItemData(index, codes[k]);
            // When several drivers serve the type, the name added last is the one looked for.
            if (codes[k] == type) {
                found = true;
                foundName = name;
            }
        }
    }
    if (!found)
        return -1;
    // Say "B" is added at 0 and a sorted box then puts "A" before it: the search returns 1. The
    // text is compared as well as the number, because two drivers may give the same code different
    // names.
    for (int i = 0; i < box.GetCount(); ++i)
        if (box.GetItemData(i) == type && box.GetText(i) == foundName)
            return i;
    return -1;
}

} // namespace kelmora
