/*
 * Turns a column, an operator and typed values into condition text, and joins such texts into one
 * full condition. AddSingle has ConditionText check and word the input, with WrapValue writing
 * each value for the column's class, and stores the result under a numbered key such as "@00:[A] =
 * 1". Terms hold keys instead of texts; BuildCondition puts the texts in at the end, so a changed
 * single condition shows in each term that uses it. ReadUserDate brings typed dates to one form,
 * and ApplySelectionName replaces the list name at the head of a finished condition.
 */
#include "workstation/views/ConditionBuilder.h"

#include <algorithm>
#include <cstdio>

#include <QDateTime>
#include <QLocale>

#include "platform/core/OleDate.h"
#include "platform/core/Text.h"
#include "recordsets/formula/FuncMan.h"

namespace olbem {

namespace {

// These codes must agree with ConditionOperators and OperatorText. They have branches of their own
// in ConditionText because they do not take the plain form of column, sign and one value.
constexpr int kOpIn = 7, kOpLike = 8, kOpBetween = 9;

const ConditionBuilder::Error kNoValue{"Select a Value", "Error"};
const ConditionBuilder::Error kBadValue{"Invalid Value", "Error"};

// A number the dialect reads as one token: digits with at most one point.
bool IsPlainNumber(std::string_view s) {
    // "12", ".5" and "5." pass; ".", "1e5", "+3" and an empty text do not. A minus sign fails too,
    // so WrapValue strips it first.
    int digits = 0, points = 0;
    for (char c : s) {
        if (platform::IsDigit(c))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

// The dialect's literals have no escape: a quote or a control character would end or break
// the literal, so such a value is refused.
bool FitsLiteral(std::string_view s) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative, count as
    // control characters, and keep non-ASCII text out.
    return std::none_of(s.begin(), s.end(),
                        [](char c) { return c == '\'' || (static_cast<unsigned char>(c) < 0x20); });
}

std::optional<std::string> Quoted(std::string_view s) {
    if (!FitsLiteral(s))
        return std::nullopt;
    return "'" + std::string(s) + "'";
}

enum class Place { Single, List };

// The value as the dialect writes it for the column's class. In a list a negative number
// stands bare (the list rules read it); alone it must be a quoted literal.
std::optional<std::string> WrapValue(int valueClass, const std::string& value, Place place) {
    // Text is quoted as typed, blanks included, so the list "a, b" becomes 'a', ' b'.
    if (valueClass == kValueText)
        return Quoted(value);
    if (valueClass == kValueDate) {
        std::optional<std::string> fixed = ReadUserDate(value);
        if (!fixed)
            return std::nullopt;
        // No FitsLiteral check is needed, because ReadUserDate returns its own formatted text, not
        // the typed one.
        return "'" + *fixed + "'";
    }
    // Each class other than text and date is read as a number. One leading minus is taken off, so
    // "--5" still fails in IsPlainNumber.
    std::string_view s = platform::TrimBlanks(value);
    const bool negative = !s.empty() && s.front() == '-';
    if (!IsPlainNumber(negative ? s.substr(1) : s))
        return std::nullopt;
    // Alone the number is trimmed; in a list it keeps its typed blanks.
    if (!negative)
        return place == Place::List ? value : std::string(s);
    // -5 in a list stays -5, while alone it becomes '-5'.
    if (place == Place::List)
        return std::string(s);
    return "'" + std::string(s) + "'";
}

// The error of a value that does not read as the column's class; a date's names which of the
// two it is.
ConditionBuilder::Error BadValueError(int valueClass, bool second = false) {
    if (valueClass != kValueDate)
        return kBadValue;
    return {second ? "Invalid Second Date" : "Invalid First Date", "Date Error"};
}

// One condition's text after the key, or the error that keeps it out.
std::optional<std::string> ConditionText(const std::string& column, int valueClass, int op,
                                         const std::string& value, const std::string& second,
                                         ConditionBuilder::Error& error) {
    const std::string head = "[" + column + "] ";
    if (op == kOpIn) {
        std::string list;
        // Each part must pass by itself, and one bad part refuses the whole condition. An empty
        // part fails for a number, which needs a digit, but becomes '' for a text.
        for (const std::string& part : platform::SplitKeepingEmpty(value, ',')) {
            std::optional<std::string> wrapped = WrapValue(valueClass, part, Place::List);
            if (!wrapped) {
                error = BadValueError(valueClass);
                return std::nullopt;
            }
            if (!list.empty())
                list += ", ";
            list += *wrapped;
        }
        return head + OperatorText(op) + " (" + list + ")";
    }
    if (op == kOpBetween) {
        // Both ends use the list form, so a negative end stays bare: -5 and 5 give "[A] # (-5,
        // 5)".
        std::optional<std::string> first = WrapValue(valueClass, value, Place::List);
        std::optional<std::string> last = WrapValue(valueClass, second, Place::List);
        if (!first || !last) {
            // The second value is named when the first one was readable; if both are bad, the
            // first is reported.
            error = BadValueError(valueClass, first.has_value());
            return std::nullopt;
        }
        // The dialect's between is a two-item list.
        return head + "# (" + *first + ", " + *last + ")";
    }
    // The stars choose the comparison: ab gives = 'ab', ab* gives _ 'ab', and *ab* gives ~ 'ab'.
    // Other patterns, such as *ab, a*b or stars with nothing between them, end in the error below,
    // as does a star on a number or date column.
    if (op == kOpLike) {
        const auto stars = std::count(value.begin(), value.end(), '*');
        if (stars == 0) {
            std::optional<std::string> wrapped = WrapValue(valueClass, value, Place::Single);
            if (!wrapped) {
                error = BadValueError(valueClass);
                return std::nullopt;
            }
            return head + "= " + *wrapped;
        }
        // Begins-with and contains compare texts only.
        if (valueClass == kValueText) {
            if (stars == 1 && value.size() > 1 && value.back() == '*') {
                if (std::optional<std::string> q = Quoted(value.substr(0, value.size() - 1)))
                    return head + "_ " + *q;
            } else if (stars == 2 && value.size() > 2 && value.front() == '*' &&
                       value.back() == '*') {
                if (std::optional<std::string> q = Quoted(value.substr(1, value.size() - 2)))
                    return head + "~ " + *q;
            }
        }
        error = kBadValue;
        return std::nullopt;
    }
    const std::string sql = OperatorText(op);
    // The blank is OperatorText's answer to an unknown code. AddSingle stops codes up to 0, so
    // this catches the ones above 9.
    if (sql == " ") {
        error = {"Select an Operator", "Error"};
        return std::nullopt;
    }
    std::optional<std::string> wrapped = WrapValue(valueClass, value, Place::Single);
    if (!wrapped) {
        error = BadValueError(valueClass);
        return std::nullopt;
    }
    return head + sql + " " + *wrapped;
}

// Length of the key at the start of `text` ('@' and its digits); 0 when there is none.
std::size_t KeyLength(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '@')
        return 0;
    // Digits are taken to the last one, so "@100" is one key of length 4. An '@' without digits is
    // no key and stays plain text.
    std::size_t end = at + 1;
    while (end < text.size() && platform::IsDigit(text[end]))
        ++end;
    return end > at + 1 ? end - at : 0;
}

} // namespace

// The order is the order shown to the user; the codes tie an entry to its meaning. The list is
// built once, so the reference stays valid.
const std::vector<ConditionOperator>& ConditionOperators() {
    static const std::vector<ConditionOperator> list = {
        {"More than", 5},     {"Less than", 6}, {"Not Less than", 3},
        {"Not more than", 4}, {"Equal to", 1},  {"Not equal to", 2},
        {"In the list", 7},   {"Like", 8},      {"Between values", 9},
    };
    return list;
}

// The words for 8 and 9 do not reach a condition, since ConditionText writes signs of its own for
// them.
std::string OperatorText(int code) {
    switch (code) {
    case 1:
        return "=";
    case 2:
        return "<>";
    case 3:
        return ">=";
    case 4:
        return "<=";
    case 5:
        return ">";
    case 6:
        return "<";
    case 7:
        return "In";
    case 8:
        return "Like";
    case 9:
        return "Between";
    default:
        return " ";
    }
}

// The checks run from column to second value, and the first gap is the one reported. The second
// value matters for Between and is ignored otherwise.
std::optional<ConditionBuilder::Error> ConditionBuilder::AddSingle(const std::string& column,
                                                                   int valueClass, int op,
                                                                   const std::string& value,
                                                                   const std::string& second) {
    if (column.empty())
        return Error{"Select a Column Name", "Error"};
    if (op <= 0)
        return Error{"Select an Operator", "Error"};
    if (value.empty())
        return kNoValue;
    if (op == kOpBetween && second.empty())
        return Error{"Select a Second Value", "Error"};
    Error error;
    std::optional<std::string> text = ConditionText(column, valueClass, op, value, second, error);
    if (!text)
        return error;
    // The key is drawn after the text has passed, so a refused input uses up no number.
    InsertSorted(m_singles, NextKey() + ":" + *text);
    return std::nullopt;
}

void ConditionBuilder::AddSector(long sector) {
    std::string value = std::to_string(sector);
    // Follows WrapValue's rule for a negative number standing alone: -3 is stored as [Sector_ID] =
    // '-3'.
    if (sector < 0)
        value = "'" + value + "'";
    InsertSorted(m_singles, NextKey() + ":[Sector_ID] = " + value);
}

std::string ConditionBuilder::NextKey() {
    char key[24];
    // The two digits keep keys up to @99 in numeric order when sorted as text. From then on the
    // order differs, as "@100" sorts before "@11", but lookups compare whole keys and still work.
    std::snprintf(key, sizeof key, "@%02d", m_count++);
    return key;
}

void ConditionBuilder::InsertSorted(std::vector<std::string>& list, const std::string& text) {
    // Needs a sorted list; an equal text goes behind the ones already there.
    auto at = std::upper_bound(list.begin(), list.end(), text,
                               [](const std::string& a, const std::string& b) {
                                   return platform::CompareNoCase(a, b) < 0;
                               });
    list.insert(at, text);
}

std::string ConditionBuilder::KeyOf(const std::string& entry) {
    return entry.substr(0, KeyLength(entry, 0));
}

bool ConditionBuilder::ToggleNot(int index) {
    if (index < 0 || index >= int(m_singles.size()))
        return false;
    std::string& entry = m_singles[std::size_t(index)];
    // Skips the key and its colon, position 4 for "@03:[A] = 1", which becomes "@03:Not [A] = 1"
    // and back. A text without Not starts with '[', so the test cannot mistake a column name. The
    // key stays in front, so the entry keeps its place and terms need no change.
    const std::size_t at = KeyOf(entry).size() + 1;
    if (entry.compare(at, 4, "Not ") == 0)
        entry.erase(at, 4);
    else
        entry.insert(at, "Not ");
    return true;
}

// With a valid term index the key joins that term: "@00" becomes "@00 or @01". Otherwise it starts
// a term of its own, even if another term already holds the same key.
bool ConditionBuilder::Push(int index, int termIndex) {
    if (index < 0 || index >= int(m_singles.size()))
        return false;
    const std::string key = KeyOf(m_singles[std::size_t(index)]);
    if (termIndex >= 0 && termIndex < int(m_terms.size()))
        m_terms[std::size_t(termIndex)] += " or " + key;
    else
        InsertSorted(m_terms, key);
    return true;
}

// The single conditions stay and can be pushed again.
bool ConditionBuilder::DeleteTerm(int index) {
    if (index < 0 || index >= int(m_terms.size()))
        return false;
    m_terms.erase(m_terms.begin() + index);
    return true;
}

// All three go together: restarting the count with terms left over would let old keys point at new
// conditions.
void ConditionBuilder::Clear() {
    m_singles.clear();
    m_terms.clear();
    m_count = 0;
}

std::string ConditionBuilder::FindCondition(const std::string& key) const {
    // The whole key is compared, so "@10" does not match "@100". Single conditions leave the list
    // through Clear alone, which empties the terms too, so a pushed key has its entry.
    for (const std::string& entry : m_singles)
        if (KeyOf(entry) == key && entry.size() > key.size() && entry[key.size()] == ':')
            return entry.substr(key.size() + 1);
    return {};
}

// Terms "@00 or @01" and "@02" give "(([A] = 1) or ([B] = 2)) and (([C] = 3))". The brackets keep
// each "or" inside its term. Without terms the result is empty.
std::string ConditionBuilder::BuildCondition() const {
    std::string result;
    for (const std::string& term : m_terms) {
        // Keys are replaced in one pass, so a condition text holding '@' is never rescanned.
        std::string built;
        for (std::size_t i = 0; i < term.size();) {
            const std::size_t n = KeyLength(term, i);
            if (n == 0) {
                built += term[i++];
                continue;
            }
            built += "(" + FindCondition(term.substr(i, n)) + ")";
            i += n;
        }
        if (!result.empty())
            result += " and ";
        result += "(" + built + ")";
    }
    return result;
}

std::optional<std::string> ReadUserDate(const std::string& text) {
    // The formula reader has the first say, then the OLE date parser; the user's locale is asked
    // when neither gives a valid date.
    std::optional<platform::OleDate> date = kelmora::ReadFormulaDate(text);
    if (!date)
        date = platform::OleDate::Parse(text);
    QDateTime when;
    if (date && date->IsValid()) {
        when = QDateTime(QDate(date->GetYear(), date->GetMonth(), date->GetDay()),
                         QTime(date->GetHour(), date->GetMinute(), date->GetSecond()));
    } else {
        const QString typed = QString::fromStdString(std::string(platform::TrimBlanks(text)));
        const QLocale locale;
        for (QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) {
            // Date with time is tried before the date alone, for the short format and then the
            // long one; a bare date gets midnight.
            when = locale.toDateTime(typed, f);
            if (when.isValid())
                break;
            const QDate day = locale.toDate(typed, f);
            if (day.isValid()) {
                when = QDateTime(day, QTime(0, 0));
                break;
            }
        }
    }
    if (!when.isValid())
        return std::nullopt;
    // Midnight counts as no time of day, so a typed 00:00 is not written out.
    const bool timeOfDay = when.time() != QTime(0, 0);
    return when.toString(timeOfDay ? "yyyy-MM-dd HH:mm:ss" : "yyyy-MM-dd").toStdString();
}

// With the name New, "[A] = 1" becomes "@New and [A] = 1", "@Old and [A] = 1" becomes the same,
// and "@Old" becomes "@New".
std::string ApplySelectionName(const std::string& condition, const std::string& name,
                               const std::vector<std::string>& known) {
    const std::string head = "@" + name;
    if (condition.empty())
        return head;
    std::string rest = condition;
    if (rest.front() == '@') {
        // The name applied now may be the one already there, so it is known too.
        std::size_t cut = std::string::npos, longest = 0;
        const auto heads = [&](const std::string& n) {
            // The longest fitting name wins. With "A" and "A and B" both known, "@A and B and [X]
            // = 1" loses the longer one and keeps "[X] = 1". A name fits if it ends the text or "
            // and " follows, so "A" does not match "@AB".
            if (n.size() < longest || rest.compare(1, n.size(), n) != 0)
                return;
            if (rest.size() == n.size() + 1)
                cut = rest.size(), longest = n.size();
            else if (rest.compare(n.size() + 1, 5, " and ") == 0)
                cut = n.size() + 1, longest = n.size();
        };
        for (const std::string& n : known)
            heads(n);
        heads(name);
        // An unknown name is taken to end at the first " and "; if there is none, the whole text
        // is replaced.
        if (cut == std::string::npos)
            cut = rest.find(" and ");
        // The 5 is the length of " and ". When the name was the whole text, cut is its size and
        // nothing remains.
        rest = cut == std::string::npos || cut + 5 > rest.size() ? std::string()
                                                                 : rest.substr(cut + 5);
    }
    return rest.empty() ? head : head + " and " + rest;
}

} // namespace olbem
