/*
 * Keeps aggregates by applying one change at a time to a stored value and count, so most changes
 * need no second look at the members. Create picks the class by name; the caller then restores the
 * state, makes one Add, Replace or Remove, and reads the result. Sum works on value directly,
 * while an average is derived from the sum and carry pair.
 */
#include "recordsets/queries/GR_Func.h"

#include <cmath>
#include <utility>

namespace kelmora {

namespace {
template <class Func> std::unique_ptr<GR_Func> Make() {
    return std::make_unique<Func>();
}
} // namespace

std::unique_ptr<GR_Func> GR_Func::Create(const std::string& name) {
    static const std::pair<const char*, std::unique_ptr<GR_Func> (*)()> kinds[] = {
        {"Count", &Make<GR_Count>},   {"Sum", &Make<GR_Sum>},     {"Avg", &Make<GR_Avg>},
        {"Max", &Make<GR_Max>},       {"Min", &Make<GR_Min>},     {"Highest", &Make<GR_Highest>},
        {"Lowest", &Make<GR_Lowest>}, {"Value", &Make<GR_Value>},
    };
    for (const auto& [kind, make] : kinds)
        if (name == kind)
            return make();
    return nullptr;
}

int GR_Count::Add(double) {
    value = ++count;
    return 1;
}

int GR_Count::Remove(double) {
    if (count > 0)
        --count;
    value = count;
    return 1;
}

int GR_Sum::Add(double x) {
    value += x;
    ++count;
    return 1;
}

int GR_Sum::Replace(double now, double before) {
    value += now - before;
    return 1;
}

int GR_Sum::Remove(double x) {
    value -= x;
    if (count > 0)
        --count;
    return 1;
}

void GR_Func::Accumulate(double x) {
    const double t = sum + x;
    // The low part is recovered from the operand of smaller magnitude: with 1e16 held and 1 added,
    // t stays 1e16 and carry gains 1.
    carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
    sum = t;
}

int GR_Avg::Add(double x) {
    Accumulate(x);
    ++count;
    value = (sum + carry) / count;
    return 1;
}

int GR_Avg::Replace(double now, double before) {
    if (count > 0) {
        Accumulate(now);
        Accumulate(-before);
        value = (sum + carry) / count;
    }
    return 1;
}

int GR_Avg::Remove(double x) {
    if (count - 1 > 0) {
        --count;
        Accumulate(-x);
        value = (sum + carry) / count;
    } else {
        // The last member leaving resets the state, which avoids dividing by zero.
        count = 0;
        value = sum = carry = 0.0;
    }
    return 1;
}

} // namespace kelmora
