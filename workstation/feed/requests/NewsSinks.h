#pragma once

#include <string>
#include <string_view>

#include "workstation/feed/requests/Sink.h"

// The news tree's requests. Replies are field records ("0=<value>;1=<value>;..."), wire
// bytes in Windows-1256; the tree gets UTF-8. Each kind answers 0 without a tree.
namespace olbem {

// What the requests need of the news window's tree (items are non-zero handles; 0 = none).
class NewsTree {
public:
    virtual ~NewsTree() = default;
    virtual long FirstChild(long item) = 0;
    virtual long GetParent(long item) = 0;
    // image -1: none.
    virtual long InsertFirst(long parent, const std::string& text, int image) = 0;
    virtual long InsertLast(long parent, const std::string& text, int image) = 0;
    virtual std::string GetText(long item) = 0;
    virtual void SetText(long item, const std::string& text) = 0;
    virtual long GetItemData(long item) = 0;
    virtual void SetItemData(long item, long data) = 0;
    virtual void Expand(long item) = 0;
    // A news node of the news view attached to the item.
    virtual void NewNode(long item, long id, const std::string& query, int type) = 0;
    // Keeps a received text in the item's node, shows it and clears the node's request.
    virtual void ShowText(long item, const std::string& text) = 0;
    // The headline for the news ticker.
    virtual void ShowNewsLine(const std::string& headline) = 0;
};

// The value of field `n` of a field record ("n=" at the start or after ';', up to the next
// ';' or the end); false when the record has no such field.
bool FieldValue(std::string_view record, int n, std::string& value);

// Headlines: each row becomes the first child of the request's item; the query then asks
// only for newer headlines.
class MainNews : public Sink {
public:
    int OnData(std::string_view payload) override;
};

// One article; the request deletes itself after it.
class Content : public Sink {
public:
    int OnData(std::string_view payload) override;
};

// Companies, each with its four detail items.
class Companies : public Sink {
public:
    int OnData(std::string_view payload) override;
};

// General assemblies, coupons and share distributions share one reply handler.
class CompanyEvents : public Sink {
public:
    int OnData(std::string_view payload) override;
};
class Gam3eyat : public CompanyEvents {};
class Couponat : public CompanyEvents {};
class Ashom : public CompanyEvents {};

// A company's details; the request deletes itself after them.
class CompanyDetails : public Sink {
public:
    int OnData(std::string_view payload) override;
};

} // namespace olbem
