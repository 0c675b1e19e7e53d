#pragma once

#include <functional>
#include <string>
#include <vector>

class QJsonArray;
class QVariant;

// Operations on the page of a host's browser pane, by dotted element paths:
//   "$tag"   the first child element of that tag,
//   "name"   the first child element whose id or name is that (ASCII case ignored),
//   "*.rest" the first element anywhere below whose id or name is the whole rest.
// Paths are resolved from the html element. The page model is asynchronous: each call goes
// to the page as one script call with its arguments as JSON, waits for the page to load and
// keeps its order; a path that matches nothing leaves the page as it is.
namespace olbem {

class HView;

class THtml {
public:
    virtual ~THtml();
    // The host's pane; null when it has none.
    virtual HView* GetDocument() const = 0;

    int SetValue(const std::string& path, const std::string& text);
    // found is false when the path matches nothing (or there is no pane).
    void GetValue(const std::string& path,
                  std::function<void(bool found, const std::string& value)> done);
    int Remove(const std::string& path);
    int PrepareTable(const std::string& path, int rows);
    int SetRow(const std::string& path, int row, const std::string& first,
               const std::string& second);
    int AppendElement(const std::string& path, const std::string& tag, const std::string& html);
    // One line of a dialog: on a table it fills row `row` (markup rendered); elsewhere a
    // value that begins with '<' is appended as an element of the tag `name`.
    int AddLine(const std::string& path, int row, const std::string& name,
                const std::string& value);
    // The "%s:%s" lines of the form's direct children.
    void CollectFormValues(const std::string& path,
                           std::function<void(std::vector<std::string> lines)> done);
    // Attaches (or detaches) bridge call `id` to the element's event ("onclick"). With
    // `collectPath`, the call carries the lines CollectFormValues gives for that path at the
    // moment of the event.
    int AttachHandler(const std::string& path, const std::string& event, int id, bool attach,
                      const std::string& collectPath = {});

    // The script every pane's page gets (in the pane's own script world).
    static const char* PageScript();

private:
    void Call(const char* op, const QJsonArray& args,
              std::function<void(const QVariant&)> done = {});
};

} // namespace olbem
