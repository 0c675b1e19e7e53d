/*
 * Checks IsRunnableContent, which judges a file by its name and its bytes together, against a
 * table of names, contents and expected verdicts. Packed builds the archives in memory with
 * libarchive, so the rows need no files on disk, and its result can serve as an entry of another
 * archive. The rows run from plain content, through files known by name or by content, to pages
 * with and without active parts and archives judged by what they hold.
 */
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <string>
#include <vector>

#include "workstation/community/RunnableFiles.h"

namespace olbem {
namespace {

struct Entry {
    std::string name, data;
    int mode = 0644;
};

// An archive written by libarchive: a format ("zip", "tar" as ustar) and a compression
// ("gzip" or none).
std::string Packed(const std::string& format, const std::string& filter,
                   const std::vector<Entry>& entries) {
    // libarchive wants this order: format and filter before the open, and for each entry its
    // header before its data.
    archive* a = archive_write_new();
    if (format == "zip")
        archive_write_set_format_zip(a);
    else if (format == "tar")
        archive_write_set_format_ustar(a);
    else
        archive_write_set_format_raw(a);
    // With any other filter none is added, so the container's bytes come out as the format writes
    // them.
    if (filter == "gzip")
        archive_write_add_filter_gzip(a);
    // libarchive writes straight into this 1 MiB buffer, so the string must not be resized or
    // moved before the archive is closed.
    std::string out(1 << 20, '\0');
    std::size_t used = 0;
    archive_write_open_memory(a, out.data(), out.size(), &used);
    for (const Entry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, e.mode);
        // The size has to be known before the header is written, because ustar stores it ahead of
        // the data.
        archive_entry_set_size(entry, la_int64_t(e.data.size()));
        archive_write_header(a, entry);
        archive_write_data(a, e.data.data(), e.data.size());
        archive_entry_free(entry);
    }
    // Closing writes the end records and flushes the gzip stream, so the count in used is final
    // only after it; the resize then drops the unused rest of the buffer.
    archive_write_close(a);
    archive_write_free(a);
    out.resize(used);
    return out;
}

// The literal is split after \x7F because E is a hex digit and would otherwise be read as part of
// the escape. Seven bytes and sixty zeros make 67 in all.
const std::string kElf = std::string("\x7F"
                                     "ELF\x02\x01\x01",
                                     7) +
                         std::string(60, '\0');
const std::string kScript = "#!/bin/sh\necho hi\n";

TEST(RunnableFiles, ProgramsScriptsPagesWithScriptsAndArchivesOfThemRun) {
    // Used alone and again as inner.zip of another row, where the script is found only by looking
    // through two levels of archive.
    const std::string zipOfScript = Packed("zip", "", {{"docs/run.sh", kScript}});
    const std::string zipOfText = Packed("zip", "", {{"readme.txt", "hello"}, {"a/b.csv", "1,2"}});
    const struct Case {
        std::string name, bytes;
        bool runs;
    } cases[] = {
        {"notes.txt", "Meeting at ten.\n", false},
        {"report.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", false},
        {"tool.sh", kScript, true},
        {"notes.txt", "#!/bin/sh\nrm -rf ~\n", true}, // a script by its content
        {"prog", kElf, true},
        {"App.desktop", "[Desktop Entry]\nType=Application\nExec=sh\n", true},
        {"Game.JAR", "not even a zip", true}, // Java's by its name alone
        {"setup.exe", "MZ", true},
        {"tidy.bat", "del *.*", true},
        {"macro.vbs", "MsgBox 1", true},
        // Pages: opened by the browser, which runs their scripts.
        {"page.htm", "<html><body><p>Prices</p></body></html>", false},
        {"page.htm", "<html><script>fetch('x')</script></html>", true},
        {"page.html", "<p ONCLICK = \"go()\">x</p>", true},
        {"page.html", "<a href='JavaScript:go()'>x</a>", true},
        {"page.htm", "<iframe src=\"http://127.0.0.1/\"></iframe>", true},
        {"page.htm", "<meta http-equiv=\"refresh\" content=\"0;url=x\">", true},
        {"chart.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle r=\"1\"/></svg>", false},
        {"chart.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" onload=\"go()\"/>", true},
        {"untitled", "<!DOCTYPE html><html><script>go()</script></html>", true}, // by content
        // Archives: what they hold.
        {"docs.zip", zipOfText, false},
        {"docs.zip", zipOfScript, true},
        {"docs.zip", Packed("zip", "", {{"page.htm", "<script>go()</script>"}}), true},
        {"docs.zip", Packed("zip", "", {{"inner.zip", zipOfScript}}), true},
        {"docs.tar.gz", Packed("tar", "gzip", {{"readme.txt", "hello"}}), false},
        {"docs.tar.gz", Packed("tar", "gzip", {{"tool", "hello", 0755}}), true}, // marked to run
        {"docs.tgz", Packed("tar", "gzip", {{"bin/prog", kElf}}), true},
        {"run.gz", Packed("raw", "gzip", {{"data", kScript}}), true},
        {"notes.txt.gz", Packed("raw", "gzip", {{"data", "hello"}}), false},
        {"docs.zip", zipOfText.substr(0, 45), true}, // cut in its first entry: not vouched for
    };
    // The byte count in the message tells apart rows that share a name, such as those for
    // docs.zip.
    for (const Case& c : cases)
        EXPECT_EQ(IsRunnableContent(c.name, c.bytes), c.runs) << c.name << ": " << c.bytes.size();
}

} // namespace
} // namespace olbem
