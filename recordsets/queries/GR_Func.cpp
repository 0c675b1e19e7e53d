#include "recordsets/queries/GR_Func.h"

#include <cmath>

namespace kelmora {

std::unique_ptr<GR_Func> GR_Func::Create(const std::string& name) {
    if (name == "Count")
        return std::make_unique<GR_Count>();
    if (name == "Sum")
        return std::make_unique<GR_Sum>();
    if (name == "Avg")
        return std::make_unique<GR_Avg>();
    if (name == "Max")
        return std::make_unique<GR_Max>();
    if (name == "Min")
        return std::make_unique<GR_Min>();
    if (name == "Highest")
        return std::make_unique<GR_Highest>();
    if (name == "Lowest")
        return std::make_unique<GR_Lowest>();
    if (name == "Value")
        return std::make_unique<GR_Value>();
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
        count = 0;
        value = sum = carry = 0.0;
    }
    return 1;
}

} // namespace kelmora
