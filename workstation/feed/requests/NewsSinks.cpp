/*
 * Turns server replies into items and texts of the news tree. Each handler takes one record, cuts
 * its fields out, converts the text to UTF-8 and hands it to the tree at the item its request
 * belongs to. The handlers for headlines, companies and company events add an item per record and
 * stay alive for more. Those for an article and for company details show one text, mark themselves
 * done and delete themselves. Headlines and companies also give their new nodes a query for the
 * content.
 */
#include "workstation/feed/requests/NewsSinks.h"

#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace olbem {

namespace {

// Fields can be cut out before this conversion because Windows-1256 is a single-byte code: a ';'
// or '=' byte is never part of another character.
std::string Utf8(std::string_view wire) {
    return platform::FromCp1256(wire);
}

// The text less its final ';' (nothing removed when it has none).
std::string_view LessFinalSemicolon(std::string_view s) {
    return !s.empty() && s.back() == ';' ? s.substr(0, s.size() - 1) : s;
}

// Inserts under the parent and expands it when it had no children before.
template <class Insert> long AddChild(NewsTree& tree, long parent, Insert insert) {
    // Must be read before the insert, since the new item is itself a child afterwards. Later
    // children leave the parent's open or closed state alone.
    bool hadChildren = tree.FirstChild(parent) != 0;
    long item = insert();
    if (!hadChildren)
        tree.Expand(parent);
    return item;
}

} // namespace

bool FieldValue(std::string_view record, int n, std::string& value) {
    const std::string tag = std::to_string(n) + "=";
    std::size_t at = 0;
    while (true) {
        at = record.find(tag, at);
        if (at == std::string_view::npos)
            return false;
        // A hit counts only at the start of a field. For n = 1 in "0=5;11=a;1=b" the first hit is
        // the tail of "11=", so the search moves on by one and ends with "b".
        if (at == 0 || record[at - 1] == ';')
            break;
        ++at;
    }
    std::size_t start = at + tag.size();
    std::size_t end = record.find(';', start);
    value = std::string(record.substr(start, end == std::string_view::npos ? end : end - start));
    return true;
}

int MainNews::OnData(std::string_view payload) {
    NewsTree* tree = GetTree();
    if (!tree)
        return 0;
    if (payload.find('=') == std::string_view::npos || payload.find(';') == std::string_view::npos)
        return 0;
    std::string id, dateTime, category;
    FieldValue(payload, 0, id);
    FieldValue(payload, 1, dateTime);
    long number = platform::ReadLong(id);
    // The header runs to ";3=" or the end, and may hold ';' of its own.
    std::string header;
    // FieldValue would stop at the first ';'. Here "0=7;1=x;2=Up; then down;3=2;" gives "Up; then
    // down".
    std::size_t h = payload.find(";2=");
    if (h != std::string_view::npos) {
        std::size_t end = payload.find(";3=", h + 3);
        header = std::string(LessFinalSemicolon(
            payload.substr(h + 3, end == std::string_view::npos ? end : end - h - 3)));
    }
    std::size_t c = payload.find(";3=");
    bool hasCategory = c != std::string_view::npos;
    int image = 4;
    if (hasCategory) {
        category = std::string(LessFinalSemicolon(payload.substr(c + 3)));
        long k = platform::ReadLong(category);
        // The category number doubles as the image index; zero or less means no image.
        image = k > 0 ? static_cast<int>(k) : -1;
        KeepQuery(platform::FormatC(
            "*Select id, Akhbar_dateTime, Akhbar_Header, akhbar_category_id from Akhbar where "
            "akhbar_category_id < 100  and ID > %ld order by id asc",
            number));
    } else {
        KeepQuery(platform::FormatC("*Select id, Akhbar_dateTime, Akhbar_Header from Akhbar "
                                    "where akhbar_category_id = 1000 and ID > %ld order by id asc",
                                    number));
    }
    std::string text = Utf8(dateTime.substr(0, dateTime.find('.'))) + " " + Utf8(header);
    long parent = GetTreeItem();
    // The kept query returns rows by ascending id, so inserting each one first puts the newest on
    // top.
    long item = AddChild(*tree, parent, [&] { return tree->InsertFirst(parent, text, image); });
    tree->NewNode(item, number,
                  platform::FormatC("Select Akhbar_Content from Akhbar where id = %ld", number), 1);
    tree->ShowNewsLine(text);
    return 1;
}

int Content::OnData(std::string_view payload) {
    NewsTree* tree = GetTree();
    if (!tree)
        return 0;
    std::string text;
    std::size_t eq = payload.find('=');
    if (eq != std::string_view::npos) {
        // Takes all after the first '=' except the last byte, the record's closing ';', so that a
        // ';' inside the article survives.
        std::string_view rest = payload.substr(eq + 1);
        text = std::string(rest.empty() ? rest : rest.substr(0, rest.size() - 1));
    }
    platform::ReplaceAll(text, "<br>", "");
    tree->ShowText(GetTreeItem(), Utf8(text));
    SetDone();
    delete this;
    return 1;
}

int Companies::OnData(std::string_view payload) {
    NewsTree* tree = GetTree();
    if (!tree)
        return 0;
    std::string number, name;
    if (!FieldValue(payload, 0, number) || !FieldValue(payload, 1, name))
        return 0;
    long company = platform::ReadLong(number);
    long parent = GetTreeItem();
    long item = AddChild(*tree, parent, [&] { return tree->InsertLast(parent, Utf8(name), -1); });
    struct Detail {
        const char* caption;
        int type;
        const char* query;
    };
    // Each query needs exactly one %ld, as the company number is the only argument it is formatted
    // with.
    static const Detail details[] = {
        {"بيانات", 6,
         "Select Address, Tel, Fax, Capital, Ashom_no, Name_Value from Companies_Details where "
         "company_number = %ld "},
        {"اسهم", 5,
         "Select Tawzee3_date, Ashom_Tawzee3 from Ashom where company_number = %ld order by "
         "Tawzee3_date desc"},
        {"كوبونات", 4,
         "Select Couponat_date, Couponat_Value from Couponat where company_number = %ld order by "
         "Couponat_date desc"},
        {"جمعيات", 3,
         "Select gam3eyat_date, address from gam3eyat where company_number = %ld order by "
         "gam3eyat_date desc"},
    };
    for (const Detail& d : details) {
        long child = tree->InsertLast(item, d.caption, -1);
        tree->NewNode(child, company, platform::FormatC(d.query, company), d.type);
    }
    return 1;
}

int CompanyEvents::OnData(std::string_view payload) {
    NewsTree* tree = GetTree();
    if (!tree)
        return 0;
    std::string first;
    FieldValue(payload, 0, first);
    std::size_t blank = first.find(' ');
    // The blank stays in the date as the separator before the value: "2009-03-01 00:00:00" becomes
    // "2009-03-01 ".
    std::string date = blank == std::string::npos ? first : first.substr(0, blank + 1);
    std::string value;
    std::size_t v = payload.find(";1=");
    if (v != std::string_view::npos)
        value = std::string(LessFinalSemicolon(payload.substr(v + 3)));
    std::string text = Utf8(date + value);
    long parent = GetTreeItem();
    AddChild(*tree, parent, [&] { return tree->InsertLast(parent, text, 7); });
    return 1;
}

int CompanyDetails::OnData(std::string_view payload) {
    NewsTree* tree = GetTree();
    if (!tree)
        return 0;
    std::string text(payload.empty() ? payload : payload.substr(0, payload.size() - 1));
    // Comes before the labels go in: they are UTF-8 already and would be garbled by a second
    // conversion.
    text = Utf8(text);
    // Indexed by field number, in the column order of the first query in Companies; a change there
    // must be repeated here.
    static const char* const labels[] = {
        "العنوان :", "تليفون :", "فاكس :", "راس المال :", "اسهم :", "قيمه السهم :"};
    platform::ReplaceAll(text, ";", "\r\n");
    for (int i = 0; i < 6; ++i)
        platform::ReplaceAll(text, std::to_string(i) + "=", std::string(labels[i]) + "\t");
    long item = GetTreeItem();
    text = tree->GetText(tree->GetParent(item)) + "\r\n" + text;
    tree->ShowText(item, text);
    SetDone();
    delete this;
    return 1;
}

} // namespace olbem
