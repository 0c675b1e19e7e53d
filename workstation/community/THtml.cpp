/*
 * Reads and changes elements of a web page from C++ by running named operations in a script inside
 * that page. Each public method packs its path and values into a JSON array and passes it with an
 * operation name to Call, which asks WebWindows to run it in the host's pane. There qebHtml.run
 * resolves the path to an element and applies the operation. Results come back later through a
 * callback, so the methods that return int report 1 without knowing whether anything matched.
 * Event handlers are kept in the page script by id, so they last no longer than the page.
 */
#include "workstation/community/THtml.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

#include "workstation/community/HView.h"
#include "workstation/community/WebWindows.h"

namespace olbem {

namespace {

// Runs in the pane's script world: the page's own scripts neither see nor replace it.
const char* const kPageScript = R"JS(
(function () {
  'use strict';
  function same(a, b) {
    return typeof a === 'string' && a.length === b.length && a.toLowerCase() === b;
  }
  function named(el, name) {
    return same(el.id, name) || same(el.getAttribute('name') || '', name);
  }
  function child(el, component) {
    var kids = el.children;
    if (!component) return null;
    if (component.charAt(0) === '$') {
      var tag = component.substring(1).toLowerCase();
      for (var i = 0; i < kids.length; ++i)
        if (kids[i].tagName.toLowerCase() === tag) return kids[i];
      return null;
    }
    var name = component.toLowerCase();
    for (var j = 0; j < kids.length; ++j)
      if (named(kids[j], name)) return kids[j];
    return null;
  }
  function resolve(path) {
    var el = document.documentElement;
    if (!el || typeof path !== 'string') return null;
    var dot = path.indexOf('.');
    if (dot === 1 && path.charAt(0) === '*') {
      var name = path.substring(2).toLowerCase();
      var all = el.getElementsByTagName('*');
      for (var i = 0; i < all.length; ++i)
        if (named(all[i], name)) return all[i];
      return null;
    }
    var parts = dot <= 0 ? [path] : path.split('.');
    for (var k = 0; k < parts.length && el; ++k) el = child(el, parts[k]);
    return el;
  }
  function tagOf(el) { return el.tagName.toLowerCase(); }
  function crlf(text) { return text.replace(/\r\n/g, '\n').replace(/\n/g, '\r\n'); }
  function collect(el) {
    var lines = [];
    var kids = el.children;
    for (var i = 0; i < kids.length; ++i) {
      var e = kids[i], tag = tagOf(e), name = e.getAttribute('name') || '';
      if (tag === 'input') {
        var type = (e.type || 'text').toLowerCase();
        if (type === 'text') lines.push(name + ':' + e.value);
        else if (type === 'radio') { if (e.checked) lines.push(name + ':' + e.value); }
        else if (type === 'checkbox') lines.push(name + ':' + (e.checked ? '1' : '0'));
      } else if (tag === 'textarea') {
        lines.push(name + ':' + crlf(e.value));
      }
    }
    return lines;
  }
  var handlers = {};
  function detach(id) {
    var old = handlers[id];
    if (old) { old.el.removeEventListener(old.type, old.fn); delete handlers[id]; }
    return 1;
  }
  var ops = {
    setValue: function (el, text) {
      var tag = tagOf(el);
      if (tag === 'input' || tag === 'textarea') el.value = text;
      else if (tag === 'style') el.outerHTML = text;
      else el.innerText = text;
      return 1;
    },
    getValue: function (el) {
      var tag = tagOf(el);
      if (tag === 'input') return el.value;
      if (tag === 'textarea') return crlf(el.value);
      if (tag === 'style') return el.outerHTML;
      return el.innerText;
    },
    remove: function (el) { el.remove(); return 1; },
    prepareTable: function (el, count) {
      if (tagOf(el) !== 'table') return 0;
      while (el.rows.length > count) el.deleteRow(-1);
      if (el.rows.length === 0) return 1;
      var first = el.rows[0];
      var c0 = first.cells.length > 0 ? first.cells[0].className : '';
      var c1 = first.cells.length > 1 ? first.cells[1].className : '';
      while (el.rows.length < count) {
        var row = el.insertRow(-1);
        row.insertCell(-1).className = c0;
        row.insertCell(-1).className = c1;
      }
      return 1;
    },
    setRow: function (el, index, first, second) {
      if (tagOf(el) !== 'table' || index < 0 || index >= el.rows.length) return 0;
      var cells = el.rows[index].cells;
      if (cells.length > 0) cells[0].innerHTML = first;
      if (cells.length > 1) cells[1].innerHTML = second;
      return 1;
    },
    appendElement: function (el, tag, html) {
      var made;
      try { made = document.createElement(tag); } catch (e) { made = document.createElement('span'); }
      el.appendChild(made);
      made.outerHTML = html;
      return 1;
    },
    addLine: function (el, row, name, value) {
      if (tagOf(el) === 'table') return ops.setRow(el, row, name, value);
      if (value.charAt(0) === '<') return ops.appendElement(el, name || 'span', value);
      return 0;
    },
    collect: function (el) { return collect(el); },
    attach: function (el, event, id, collectPath) {
      var type = String(event).replace(/^on/i, '').toLowerCase();
      detach(id);
      var fn = function () {
        var form = collectPath ? resolve(collectPath) : null;
        var lines = form ? collect(form) : [];
        if (window.bridge && window.bridge.func) window.bridge.func.invoke(id, lines);
      };
      el.addEventListener(type, fn);
      handlers[id] = { el: el, type: type, fn: fn };
      return 1;
    }
  };
  window.qebHtml = {
    run: function (op, args) {
      if (op === 'detach') return detach(args[0]);
      var el = resolve(args[0]);
      if (!el || !ops[op]) return null;
      try { return ops[op].apply(null, [el].concat(args.slice(1))); } catch (e) { return null; }
    }
  };
})();
)JS";

} // namespace

THtml::~THtml() = default;

// Defines window.qebHtml, which Call depends on. An operation name used in this file must match a
// key of the script's ops table, or be detach; for an unknown one run returns null.
const char* THtml::PageScript() {
    return kPageScript;
}

// Without a pane or its WebWindows, done is called at once with an invalid value, before Call
// returns. Callers must therefore be ready for the callback to arrive either immediately or later.
void THtml::Call(const char* op, const QJsonArray& args,
                 std::function<void(const QVariant&)> done) {
    HView* pane = GetDocument();
    WebWindows* web = pane ? Web() : nullptr;
    if (!web) {
        if (done)
            done(QVariant());
        return;
    }
    // Arguments travel as one JSON literal, never spliced into the script as text.
    const QByteArray json = QJsonDocument(args).toJson(QJsonDocument::Compact);
    // The two-argument arg fills both places in one pass, so a "%1" inside the JSON stays as it
    // is. Chained arg calls would replace it. A page without qebHtml gives null, the same as a
    // path with no match.
    const QString script = QStringLiteral("window.qebHtml ? qebHtml.run('%1', %2) : null")
                               .arg(QString::fromLatin1(op), QString::fromUtf8(json));
    web->RunScript(*pane, script, std::move(done));
}

namespace {
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

// The element decides what is written: input and textarea take the text as their value, a style
// element is replaced whole by the text as markup, and others show it as plain text.
int THtml::SetValue(const std::string& path, const std::string& text) {
    Call("setValue", QJsonArray{Q(path), Q(text)});
    return 1;
}

// Reads what SetValue writes, with a style element returned including its tags. Textarea line ends
// come back as CRLF; existing CRLF pairs are first reduced to LF, so they are not doubled.
void THtml::GetValue(const std::string& path,
                     std::function<void(bool found, const std::string& value)> done) {
    Call("getValue", QJsonArray{Q(path)}, [done = std::move(done)](const QVariant& v) {
        if (done)
            done(v.isValid() && !v.isNull(), v.toString().toStdString());
    });
}

int THtml::Remove(const std::string& path) {
    Call("remove", QJsonArray{Q(path)});
    return 1;
}

// Rows are cut from the end or added there. With 2 rows present and 5 asked for, three two-cell
// rows are added, taking their class names from the first two cells of row 0. A table with no rows
// stays empty because there is no row to copy, so asking for 0 rows also stops later growth
// through this call.
int THtml::PrepareTable(const std::string& path, int rows) {
    Call("prepareTable", QJsonArray{Q(path), rows});
    return 1;
}

// Rows count from 0, and one outside the table changes nothing. Both strings are set as HTML, so a
// literal '<' has to arrive escaped. Cells after the second are left alone.
int THtml::SetRow(const std::string& path, int row, const std::string& first,
                  const std::string& second) {
    Call("setRow", QJsonArray{Q(path), row, Q(first), Q(second)});
    return 1;
}

// An element of the given tag is appended and then replaced by html, so html alone decides what
// remains in the page. A tag name the page rejects becomes a span for that step.
int THtml::AppendElement(const std::string& path, const std::string& tag, const std::string& html) {
    Call("appendElement", QJsonArray{Q(path), Q(tag), Q(html)});
    return 1;
}

// The script chooses by the element found: a table goes the way of SetRow, and elsewhere row is
// ignored and an empty name stands for span. A value that does not begin with '<' changes nothing
// outside a table.
int THtml::AddLine(const std::string& path, int row, const std::string& name,
                   const std::string& value) {
    Call("addLine", QJsonArray{Q(path), row, Q(name), Q(value)});
    return 1;
}

// A text input "city" holding "Rome" gives "city:Rome", a ticked checkbox "news" gives "news:1"
// and an unticked one "news:0". A radio button gives a line only when checked, and fields nested
// deeper than direct children are skipped. No pane or no match gives an empty list.
void THtml::CollectFormValues(const std::string& path,
                              std::function<void(std::vector<std::string> lines)> done) {
    Call("collect", QJsonArray{Q(path)}, [done = std::move(done)](const QVariant& v) {
        std::vector<std::string> lines;
        for (const QVariant& line : v.toList())
            lines.push_back(line.toString().toStdString());
        if (done)
            done(std::move(lines));
    });
}

// The script drops the "on" prefix, so "onclick" listens for click. Each id has one listener:
// attaching it again replaces the old one, but only if the new path matches. Detaching needs just
// the id, since the script remembers the element and event.
int THtml::AttachHandler(const std::string& path, const std::string& event, int id, bool attach,
                         const std::string& collectPath) {
    if (attach)
        Call("attach", QJsonArray{Q(path), Q(event), id, Q(collectPath)});
    else
        Call("detach", QJsonArray{id});
    return 1;
}

} // namespace olbem
