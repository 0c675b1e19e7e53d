#pragma once
// A news article of about 200 KB as a rich-edit control writes it, shared by the benchmarks.
#include <string>

#include "workstation/community/core/RichText.h"

namespace community {

// An article of about 200 KB as a rich-edit control writes it: Arabic paragraphs in the
// Arabic code page with English and numbers, bold and coloured runs.
inline const std::string& Article() {
    static const std::string rtf = [] {
        RichDocument doc;
        const std::string arabic = "ارتفع المؤشر العام للسوق بنسبة ";
        for (int p = 0; p < 660; ++p) {
            RichParagraph para;
            para.rightToLeft = p % 5 != 4;
            para.runs.push_back({arabic + std::to_string(p % 97) + "% ", {}});
            RichFormat bold;
            bold.bold = true;
            bold.color = 0x0000C0;
            para.runs.push_back({"Index " + std::to_string(1000 + p), bold});
            para.runs.push_back({" خلال جلسة التداول اليوم وسط تداولات نشطة\tvolume " +
                                     std::to_string(p * 1234567 % 99991),
                                 {}});
            doc.paragraphs.push_back(std::move(para));
        }
        return WriteRtf(doc);
    }();
    return rtf;
}

} // namespace community
