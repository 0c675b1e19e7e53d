#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The aggregate functions of grouped sets. Each is restored with Set (value, member count),
// given one change, and read back with Get.
namespace kelmora {

class GR_Func {
public:
    enum Kind : std::int32_t {
        Count = 1,
        Sum = 2,
        Avg = 3,
        Max = 4,
        Min = 5,
        Highest = 6,
        Lowest = 7,
        Value = 8,
    };

    explicit GR_Func(std::int32_t kind) : kind(kind) {}
    virtual ~GR_Func() = default;

    // 1 unless the extreme of a Max or Min may have changed (0: rescan the members).
    virtual int Add(double x) = 0;
    virtual int Replace(double now, double before) = 0;
    virtual int Remove(double x) = 0;
    // Restores value and count; the running sum is taken as value x count until SetSum gives
    // the exact one.
    int Set(double v, int c) {
        value = v;
        count = c;
        sum = v * c;
        carry = 0.0;
        return 1;
    }
    // The members' sum as a compensated pair (sum + carry), kept by the caller beside the
    // value so that an average never drifts from its members.
    void SetSum(double s, double c) {
        sum = s;
        carry = c;
    }
    int Get(double& v) const {
        v = value;
        return count;
    }
    int IsValueKind() const { return kind == Value; }

    // "Count", "Sum", "Avg", "Max", "Min", "Highest", "Lowest", "Value" as written; null else.
    static std::unique_ptr<GR_Func> Create(const std::string& name);

    double value = 0.0;
    std::int32_t count = 0;
    std::int32_t kind;
    double sum = 0.0, carry = 0.0;

protected:
    // Adds x to the compensated sum (Neumaier): the lost low part of each addition is kept.
    void Accumulate(double x);
};

class GR_Count : public GR_Func {
public:
    GR_Count() : GR_Func(Count) {}
    int Add(double) override;
    int Replace(double, double) override { return 1; }
    int Remove(double) override;
};

class GR_Sum : public GR_Func {
public:
    GR_Sum() : GR_Func(Sum) {}
    int Add(double x) override;
    int Replace(double now, double before) override;
    int Remove(double x) override;
};

class GR_Avg : public GR_Func {
public:
    GR_Avg() : GR_Func(Avg) {}
    int Add(double x) override;
    int Replace(double now, double before) override;
    int Remove(double x) override;
};

// The extreme of the members, the greatest or the least as Beyond says. Max and Min answer 0
// when the member holding the extreme leaves or moves away from it; Highest and Lowest are
// running marks: a leaving member does not lower or raise them.
template <GR_Func::Kind Which, class Beyond, bool running> class GR_Extreme : public GR_Func {
public:
    GR_Extreme() : GR_Func(Which) {}
    int Add(double x) override {
        if (Beyond{}(x, value) || count == 0)
            value = x;
        ++count;
        return 1;
    }
    int Replace(double now, double before) override {
        if (Beyond{}(now, value)) {
            value = now;
            return 1;
        }
        return running || before != value ? 1 : 0;
    }
    int Remove(double x) override {
        if (count > 0)
            --count;
        return running || x != value ? 1 : 0;
    }
};

using GR_Max = GR_Extreme<GR_Func::Max, std::greater<>, false>;
using GR_Min = GR_Extreme<GR_Func::Min, std::less<>, false>;
using GR_Highest = GR_Extreme<GR_Func::Highest, std::greater<>, true>;
using GR_Lowest = GR_Extreme<GR_Func::Lowest, std::less<>, true>;

class GR_Value : public GR_Func {
public:
    GR_Value() : GR_Func(Value) {}
    int Add(double) override { return 0; }
    int Replace(double, double) override { return 0; }
    int Remove(double) override { return 0; }
};

} // namespace kelmora
