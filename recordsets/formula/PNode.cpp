#include "recordsets/formula/PNode.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Number.h"
#include "recordsets/formula/Bison.h"
#include "recordsets/formula/FuncMan.h"

namespace kelmora {

using platform::Variant;

namespace {

constexpr double Pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double InversePow10[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                   1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                   1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// The reference form: "%.6g" in the C locale and read back, both correctly rounded.
[[gnu::noinline, gnu::cold]] double RoundByText(double x) {
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 6);
    double value = x;
    std::from_chars(buffer, written.ptr, value);
    return value;
}

// 10^-k split in two: the high part has 33 significant bits, so r * high is exact for every
// r below 2^20, and r * high + r * low is the correctly rounded r / 10^k for every r in
// [1e5, 1e6] and k in [0, 22] (checked over that whole range by the tests).
constexpr double InverseHigh[] = {
    0x1p+0,           0x1.99999999p-4,  0x1.47ae147ap-7,  0x1.0624dd2fp-10, 0x1.a36e2eb1p-14,
    0x1.4f8b588ep-17, 0x1.0c6f7a0bp-20, 0x1.ad7f29abp-24, 0x1.5798ee23p-27, 0x1.12e0be82p-30,
    0x1.b7cdfd9dp-34, 0x1.5fd7fe17p-37, 0x1.19799812p-40, 0x1.c25c2684p-44, 0x1.6849b86ap-47,
    0x1.203af9eep-50, 0x1.cd2b297dp-54, 0x1.70ef5464p-57, 0x1.2725dd1dp-60, 0x1.d83c94fbp-64,
    0x1.79ca10c9p-67, 0x1.2e3b40ap-70,  0x1.e3920101p-74};
constexpr double InverseLow[] = {0x0p+0,
                                 0x1.3333333333333p-37,
                                 0x1.c28f5c28f5c29p-40,
                                 0x1.a9fbe76c8b439p-46,
                                 0x1.886594af4f0d8p-47,
                                 0x1.b4784230fcf81p-52,
                                 0x1.7b634dad31fcdp-54,
                                 0x1.95e90af0f4ca4p-57,
                                 0x1.1873bf3f70835p-64,
                                 0x1.b5a52cb98b405p-64,
                                 0x1.ef6eadf5ab9a2p-68,
                                 0x1.2c92abfbde3dap-70,
                                 0x1.bd42232fe4fe2p-73,
                                 0x1.2ed0384ca1969p-77,
                                 0x1.2b9b01ea7090ap-83,
                                 0x1.d58566c87ce9cp-84,
                                 0x1.1137856d30bbp-87,
                                 0x1.b525a2484df7fp-91,
                                 0x1.21d5d073aff32p-95,
                                 0x1.b4ab0d29598f5p-98,
                                 0x1.2111aea88f4bbp-102,
                                 0x1.d369efbb4fdbfp-103,
                                 0x1.d7b9658a99263p-108};

// Powers of ten from 10^-17 to 10^28, each the double nearest to it.
constexpr double PowersOfTen[] = {
    1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6,
    1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,  1e4,  1e5,  1e6,
    1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15, 1e16, 1e17, 1e18,
    1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27, 1e28};

// For each binary exponent of a normal double, the lower of the two decimal exponents its
// values can have, and the power of ten from which on they have the higher one. Outside the
// fast range the threshold does not matter: both candidates fall outside it too.
struct DecimalExponent {
    double threshold;
    int lower;
};

struct DecimalExponents {
    DecimalExponent byBinary[2048];
    constexpr DecimalExponents() : byBinary() {
        for (int biased = 0; biased < 2048; ++biased) {
            // floor(binary exponent * log10(2)), exact over this whole range
            const int lower = ((biased - 1023) * 78913) >> 18;
            const int above = lower + 1;
            const double threshold = above >= -17 && above <= 28 ? PowersOfTen[above + 17] : 1e308;
            byBinary[biased] = {threshold, lower};
        }
    }
};

constexpr DecimalExponents Exponents;

// The operators of the double evaluation, on operands already rounded.
inline double ApplyOperator(int op, double x, double y) {
    // The arithmetic first: the record-set languages use no other operators; the letters
    // come from the chart formulas.
    if (op == '+')
        return x + y;
    if (op == '-')
        return x - y;
    if (op == '*')
        return x * y;
    if (op == '/')
        return y == 0.0 ? 0.0 : x / y;
    switch (op) {
    case 'A':
        return (x != 0.0 && y != 0.0) ? 1.0 : 0.0;
    case 'E':
        return x == y ? 1.0 : 0.0;
    case 'G':
        return x > y ? 1.0 : 0.0;
    case 'L':
        return x < y ? 1.0 : 0.0;
    case 'N':
        return x != y ? 1.0 : 0.0;
    case 'O':
        return (x != 0.0 || y != 0.0) ? 1.0 : 0.0;
    case '^':
        return std::pow(x, y);
    case 'g':
        return x >= y ? 1.0 : 0.0;
    case 'l':
        return x <= y ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

} // namespace

namespace {
inline double Divide(double r, int k) {
    return r * InverseHigh[k] + r * InverseLow[k];
}
} // namespace

double DivideByPowerOfTen(double r, int k) {
    return Divide(r, k);
}

// Fast form of RoundByText. With 10^e <= |x| < 10^(e+1), y = x * 10^(5-e) lies in
// [1e5, 1e6) in magnitude and is off the exact product by at most about an ulp. Away from a
// half the nearest integer r is the one the text form keeps, and r / 10^(5-e) (or
// r * 10^(e-5)), correctly rounded, is the value the text reads back as. A scale that puts y
// in that range is right even when the product crosses a power of ten by its error: both
// sides of the boundary give that power. Near a half, outside the range of exact powers and
// at the rare misjudged power of ten, the text form decides.
namespace {

constexpr double Magic = 6755399441055744.0; // 2^52 + 2^51: adding it rounds to an integer
constexpr double Margin = 0.5 - 1e-6;        // far wider than the error of y

// The scale of decimal exponent e: y = x * up, the result r * high + r * low (r * high is
// exact, so the sum is the correctly rounded r / 10^(5-e)).
struct Scale {
    double up = 0.0;
    double high = 0.0;
    double low = 0.0;
};

constexpr int LowestExponent = -17;
constexpr int HighestExponent = 27;

// By e - LowestExponent + 1, with one unused entry at either end: a scale one decade off
// the fast range is looked at before it is refused.
struct ScaleTable {
    Scale byExponent[HighestExponent - LowestExponent + 3];
    constexpr ScaleTable() : byExponent() {
        for (int e = LowestExponent; e <= HighestExponent; ++e) {
            Scale& scale = byExponent[e - LowestExponent + 1];
            if (e <= 5)
                scale = {Pow10[5 - e], InverseHigh[5 - e], InverseLow[5 - e]};
            else
                scale = {InversePow10[e - 5], Pow10[e - 5], 0.0};
        }
    }
};

constexpr ScaleTable Scales;

// Rounds with the scale of a known decimal exponent; false when it does not fit x or x is
// near a half. The sign goes through the arithmetic: (y + Magic) - Magic and both products
// are symmetric. |y| is taken as in [1e5, 1e6] when it is within 2^-35 of it; so close to a
// boundary both scales give the same power of ten, and DivideByPowerOfTen holds up to
// r = 1e6.
[[gnu::always_inline]] inline bool RoundAt(double x, const PNode::RoundScale& scale, double& out) {
    const double y = x * scale.up;
    const double r = (y + Magic) - Magic;
    const bool inRange = std::fabs(std::fabs(y) - 550000.0) <= 450000.0;
    const bool awayFromHalf = std::fabs(y - r) < Margin;
    if (!(inRange & awayFromHalf))
        return false;
    out = r * scale.high + r * scale.low;
    return true;
}

// As RoundAt with decimal exponent e or either one next to it, chosen without a branch: for
// an operand that moves back and forth across a power of ten, where a branch on its
// magnitude would be mispredicted. y * 10 and y * 0.1 are off the exact scaled value by a
// few ulps, far inside the margin.
[[gnu::always_inline]] inline bool RoundNear(double x, int e, double& out) {
    const double y = x * Scales.byExponent[e - LowestExponent + 1].up;
#if defined(__SSE2__)
    const __m128d yv = _mm_set_sd(y);
    const __m128d magnitude = _mm_andnot_pd(_mm_set_sd(-0.0), yv);
    const __m128d below = _mm_cmplt_sd(magnitude, _mm_set_sd(1e5));
    const __m128d above = _mm_cmpgt_sd(magnitude, _mm_set_sd(1e6));
    const __m128d shifted = _mm_or_pd(_mm_and_pd(below, _mm_mul_sd(yv, _mm_set_sd(10.0))),
                                      _mm_and_pd(above, _mm_mul_sd(yv, _mm_set_sd(0.1))));
    const double scaled =
        _mm_cvtsd_f64(_mm_or_pd(shifted, _mm_andnot_pd(_mm_or_pd(below, above), yv)));
    const int step = (_mm_movemask_pd(above) & 1) - (_mm_movemask_pd(below) & 1);
#else
    const double magnitude = std::fabs(y);
    const int step = (magnitude > 1e6) - (magnitude < 1e5);
    const double scaled = step == 0 ? y : (step < 0 ? y * 10.0 : y * 0.1);
#endif
    const int found = e + step;
    const double r = (scaled + Magic) - Magic;
    const bool inRange = std::fabs(std::fabs(scaled) - 550000.0) <= 450000.0;
    const bool awayFromHalf = std::fabs(scaled - r) < Margin;
    const bool known = static_cast<unsigned>(found - LowestExponent) <=
                       static_cast<unsigned>(HighestExponent - LowestExponent);
    if (!(inRange & awayFromHalf & known))
        return false;
    const Scale& scale = Scales.byExponent[found - LowestExponent + 1];
    out = r * scale.high + r * scale.low;
    return true;
}

inline void SetExponent(PNode::RoundScale& scale, int e) {
    const Scale& entry = Scales.byExponent[e - LowestExponent + 1];
    scale.up = entry.up;
    scale.high = entry.high;
    scale.low = entry.low;
    scale.exponent = e;
}

// Finds the decimal exponent of x from its binary exponent; false outside the fast range.
inline bool FindExponent(double x, int& e) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0x7ff || biased == 0)
        return false;
    const DecimalExponent& guess = Exponents.byBinary[biased];
    const int found = guess.lower + (std::fabs(x) >= guess.threshold ? 1 : 0);
    if (found < LowestExponent || found > HighestExponent)
        return false;
    e = found;
    return true;
}

// Rounds at the exponent found for x alone; false where the fast way cannot round it.
inline bool RoundAtOwnExponent(double x, double& out) {
    PNode::RoundScale scale;
    int e = 0;
    if (!FindExponent(x, e))
        return false;
    SetExponent(scale, e);
    return RoundAt(x, scale, out);
}

// The whole rounding without a remembered exponent.
[[gnu::noinline]] double RoundSlow(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0x7ff) // infinities and NaN stay as they are
        return x;
    if ((bits << 1) == 0) // zeros stay
        return x;
    double out;
    return RoundAtOwnExponent(x, out) ? out : RoundByText(x);
}

// Finds the exponent of x and remembers it for the next operand; an operand one decade
// from the last is taken to cross that power of ten back and forth, and is rounded by
// RoundNear from then on.
[[gnu::noinline]] double RoundLearning(double x, PNode::RoundScale& remembered) {
    int e = 0;
    double out;
    if (FindExponent(x, e)) {
        const bool known = remembered.up != 0.0;
        // Not at an end of the fast range, so that both neighbours are in it.
        remembered.crossing = known &&
                              (e - remembered.exponent == 1 || remembered.exponent - e == 1) &&
                              e > LowestExponent && e < HighestExponent;
        SetExponent(remembered, e);
        if (RoundAt(x, remembered, out))
            return out;
    }
    return RoundSlow(x);
}

// Operands of one node keep their magnitude from one evaluation to the next, so the scale
// of the last one is tried first; the common case is then a few dependent operations.
[[gnu::always_inline]] inline double Round6(double x, PNode::RoundScale& remembered) {
    double out;
    if (!remembered.crossing) [[likely]] {
        if (RoundAt(x, remembered, out)) [[likely]]
            return out;
    } else if (RoundNear(x, remembered.exponent, out)) [[likely]] {
        return out;
    }
    return RoundLearning(x, remembered);
}

inline double Round6(double x) {
    double out;
    return RoundAtOwnExponent(x, out) ? out : RoundSlow(x);
}

} // namespace

double RoundSignificant6(double x) {
    return Round6(x);
}

namespace {

// The two operands of a two-operand step are rounded together, one in each lane of a vector
// register: the same operations as Round6, lane by lane, for half the instructions. Each lane
// keeps its operand's scale as a RoundScale does, by field.
struct alignas(16) RoundPair {
    double up[2] = {0.0, 0.0};
    double high[2] = {0.0, 0.0};
    double low[2] = {0.0, 0.0};
    int exponent[2] = {0, 0};
    bool crossing[2] = {false, false};
    bool eitherCrossing = false;
    // For the crossing lanes: the scales a decade below and above, and all ones in the mask.
    double highBelow[2] = {0.0, 0.0};
    double lowBelow[2] = {0.0, 0.0};
    double highAbove[2] = {0.0, 0.0};
    double lowAbove[2] = {0.0, 0.0};
    std::uint64_t crossingMask[2] = {0, 0};
};

// Two operands, the left in the first lane.
#if defined(__SSE2__)
using PairValue = __m128d;
inline PairValue MakePair(double x, double y) {
    return _mm_set_pd(y, x);
}
inline PairValue LoadPair(const double* x, const double* y) {
    return _mm_loadh_pd(_mm_load_sd(x), y);
}
inline double Lane(PairValue v, int i) {
    return _mm_cvtsd_f64(i ? _mm_unpackhi_pd(v, v) : v);
}
// Records both operands' bits; true when either differs from the last ones.
inline bool PairChanged(PairValue v, std::uint64_t* bits, bool first) {
    const __m128i now = _mm_castpd_si128(v);
    const __m128i last = _mm_load_si128(reinterpret_cast<const __m128i*>(bits));
    _mm_store_si128(reinterpret_cast<__m128i*>(bits), now);
    return (_mm_movemask_epi8(_mm_cmpeq_epi32(now, last)) != 0xffff) | first;
}
#else
struct PairValue {
    double lanes[2];
};
inline PairValue MakePair(double x, double y) {
    return {{x, y}};
}
inline PairValue LoadPair(const double* x, const double* y) {
    return {{*x, *y}};
}
inline double Lane(PairValue v, int i) {
    return v.lanes[i];
}
inline bool PairChanged(PairValue v, std::uint64_t* bits, bool first) {
    const std::uint64_t x = std::bit_cast<std::uint64_t>(v.lanes[0]);
    const std::uint64_t y = std::bit_cast<std::uint64_t>(v.lanes[1]);
    const bool changed = (x != bits[0]) | (y != bits[1]) | first;
    bits[0] = x;
    bits[1] = y;
    return changed;
}
#endif

// Either lane by Round6, remembering what it learns.
[[gnu::noinline]] void Round6PairSlow(PairValue v, RoundPair& pair, double& rx, double& ry) {
    const double in[2] = {Lane(v, 0), Lane(v, 1)};
    double out[2];
    for (int i = 0; i < 2; ++i) {
        PNode::RoundScale scale{pair.up[i], pair.high[i], pair.low[i], pair.exponent[i],
                                pair.crossing[i]};
        out[i] = Round6(in[i], scale);
        pair.up[i] = scale.up;
        pair.high[i] = scale.high;
        pair.low[i] = scale.low;
        pair.exponent[i] = scale.exponent;
        pair.crossing[i] = scale.crossing;
        // A crossing lane is never at an end of the fast range (RoundLearning).
        const int at = scale.exponent - LowestExponent + 1;
        const Scale none;
        const Scale& below = scale.crossing ? Scales.byExponent[at - 1] : none;
        const Scale& above = scale.crossing ? Scales.byExponent[at + 1] : none;
        pair.highBelow[i] = below.high;
        pair.lowBelow[i] = below.low;
        pair.highAbove[i] = above.high;
        pair.lowAbove[i] = above.low;
        pair.crossingMask[i] = scale.crossing ? ~std::uint64_t{0} : 0;
    }
    pair.eitherCrossing = pair.crossing[0] || pair.crossing[1];
    rx = out[0];
    ry = out[1];
}

// The constants of the pair rounding, both lanes of each. The steps reach them through a
// pointer, so that the compiler reads them as memory operands instead of building each in a
// register at every use.
struct alignas(16) PairConstants {
    double sign[2], magic[2], middle[2], halfWidth[2], margin[2], lowest[2], highest[2], ten[2],
        tenth[2];
};
constexpr PairConstants PairValues{{-0.0, -0.0},         {Magic, Magic},   {550000.0, 550000.0},
                                   {450000.0, 450000.0}, {Margin, Margin}, {1e5, 1e5},
                                   {1e6, 1e6},           {10.0, 10.0},     {0.1, 0.1}};

#if defined(__SSE2__)
// RoundAt's last steps in both lanes; false when either lane is out of range or near a half.
[[gnu::always_inline]] inline bool FinishPair(__m128d scaled, __m128d high, __m128d low,
                                              const PairConstants& k, double& rx, double& ry) {
    const __m128d sign = _mm_load_pd(k.sign);
    const __m128d magic = _mm_load_pd(k.magic);
    const __m128d r = _mm_sub_pd(_mm_add_pd(scaled, magic), magic);
    const __m128d distance =
        _mm_andnot_pd(sign, _mm_sub_pd(_mm_andnot_pd(sign, scaled), _mm_load_pd(k.middle)));
    const __m128d inRange = _mm_cmple_pd(distance, _mm_load_pd(k.halfWidth));
    const __m128d awayFromHalf =
        _mm_cmplt_pd(_mm_andnot_pd(sign, _mm_sub_pd(scaled, r)), _mm_load_pd(k.margin));
    if (_mm_movemask_pd(_mm_and_pd(inRange, awayFromHalf)) != 3)
        return false;
    const __m128d out = _mm_add_pd(_mm_mul_pd(r, high), _mm_mul_pd(r, low));
    rx = _mm_cvtsd_f64(out);
    ry = _mm_cvtsd_f64(_mm_unpackhi_pd(out, out));
    return true;
}
#endif

[[gnu::always_inline]] inline void Round6Pair(PairValue v, RoundPair& pair, const PairConstants& k,
                                              double& rx, double& ry) {
#if defined(__SSE2__)
    const __m128d scaled = _mm_mul_pd(v, _mm_load_pd(pair.up));
    if (!pair.eitherCrossing) [[likely]] {
        if (FinishPair(scaled, _mm_load_pd(pair.high), _mm_load_pd(pair.low), k, rx, ry)) [[likely]]
            return;
    } else {
        // RoundNear in the crossing lanes, the scales chosen by masks; a lane that is not
        // crossing keeps its scale, and fails the range check when it moved.
        const __m128d crossing = _mm_load_pd(reinterpret_cast<const double*>(pair.crossingMask));
        const __m128d magnitude = _mm_andnot_pd(_mm_load_pd(k.sign), scaled);
        const __m128d below = _mm_and_pd(crossing, _mm_cmplt_pd(magnitude, _mm_load_pd(k.lowest)));
        const __m128d above = _mm_and_pd(crossing, _mm_cmpgt_pd(magnitude, _mm_load_pd(k.highest)));
        const __m128d either = _mm_or_pd(below, above);
#define QEB_CHOOSE(atBelow, at, atAbove)                                                           \
    _mm_or_pd(_mm_or_pd(_mm_and_pd(below, atBelow), _mm_and_pd(above, atAbove)),                   \
              _mm_andnot_pd(either, at))
        const __m128d near = QEB_CHOOSE(_mm_mul_pd(scaled, _mm_load_pd(k.ten)), scaled,
                                        _mm_mul_pd(scaled, _mm_load_pd(k.tenth)));
        const __m128d high = QEB_CHOOSE(_mm_load_pd(pair.highBelow), _mm_load_pd(pair.high),
                                        _mm_load_pd(pair.highAbove));
        const __m128d low = QEB_CHOOSE(_mm_load_pd(pair.lowBelow), _mm_load_pd(pair.low),
                                       _mm_load_pd(pair.lowAbove));
#undef QEB_CHOOSE
        if (FinishPair(near, high, low, k, rx, ry)) [[likely]]
            return;
    }
#endif
    Round6PairSlow(v, pair, rx, ry);
}

} // namespace

// The double evaluation of a subtree as a postfix program with the top of the value stack
// in a register: no call per node, no tests of node kinds, and each operand's decimal scale
// remembered in its step. A leaf operand of an operator is read by the operator's step, a
// bound one at its address.
// Each value on the stack carries whether it may differ from the last evaluation: a leaf
// whose bits are those of its last value is unchanged, and a step whose operands are all
// unchanged gives its last result without rounding anything. Whether an operand changed
// follows the leaves, not the bits of intermediate values, so the branches on it are as
// predictable as the way the inputs change.
// Only what cannot change without SetAttached, BindValue or the parser is fixed in the
// steps: the shape, the operators, the leaf kinds, the bound addresses; numbers, functions
// and series are read from the nodes at each evaluation. A node whose operator its left
// child may handle, and any node of a kind the steps do not cover, is a step that evaluates
// it by the tree walk.
class FlatTree {
public:
    explicit FlatTree(PNode* root);
    double Eval(const PNode::EvalContext& context);
    bool stale = false;

private:
    // Where a two-operand step finds its operands.
    enum Form : std::uint8_t {
        StackTop,   // left below the top, right the top; the result replaces both
        TopLeaf,    // left the top, right a leaf; the result replaces the top
        LeafLeaf,   // both leaves; the result is pushed
        TopBound,   // TopLeaf with a bound right leaf, read at its address
        BoundBound, // LeafLeaf with both leaves bound
    };
    enum Arithmetic : std::uint8_t { Plus, Minus, Times, Divide, Other };
    static constexpr int Forms = 5; // the arithmetic kinds, a step kind's stride per form
    enum Kind : std::uint8_t {
        Leaf,    // pushes a leaf's value
        Virtual, // pushes node->Eval(): a node of a derived class
        Walk,    // pushes the tree walk's value of the node
        Math,    // replaces the top by the node's math function of it
        End,     // the last step: the top is the value
        Binary,  // Binary + Forms * form + arithmetic: a two-operand step
    };
    struct Step {
        std::uint8_t kind = 0;
        int op = 0;
        PNode* node = nullptr;       // the leaf, or the node evaluated or applied
        PNode* leaves[2] = {};       // leaf operands: the right one for TopLeaf, both for LeafLeaf
        const double* bound[2] = {}; // the addresses of bound leaf operands
        double result = 0.0;         // the last value of a two-operand step
        RoundPair pair;              // how its two operands were last rounded
        // The bits of the last values of its leaf operands (a Leaf step: of its leaf).
        alignas(16) std::uint64_t bits[2] = {0, 0};
    };
    static Step MakeStep(std::uint8_t kind, int op, PNode* node) {
        Step step{};
        step.kind = kind;
        step.op = op;
        step.node = node;
        return step;
    }
    struct Context {
        LeafResolver resolver;
        int a;
        int b;
    };

    // Records a leaf operand's value; true when it differs from the last one.
    static bool Changed(double value, std::uint64_t& last, bool first) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        const bool changed = (bits != last) | first;
        last = bits;
        return changed;
    }
    static double LeafValue(const PNode* leaf, const Context& context);
    // A leaf operand of a two-operand step: bound, or a text leaf the resolver gives.
    static double TextValue(PNode* leaf, const double* bound, const Context& context) {
        return bound ? *bound : context.resolver(leaf, context.a, context.b);
    }
    template <Arithmetic A> static double Apply(int op, double x, double y);

    std::vector<Step> m_steps;
    std::vector<double> m_stack;
    std::vector<std::uint8_t> m_changed; // beside m_stack: whether each value changed
    bool m_first = true;                 // no step has a last result yet
    const PairConstants* m_constants = &PairValues;
};

FlatTree::FlatTree(PNode* root) {
    // Children before their parent, as the tree walk evaluates them; iterative, for trees
    // thousands of levels deep. A frame is a node still to emit, or (expanded) one whose
    // operands are emitted.
    struct Frame {
        PNode* node;
        bool child;
        bool expanded;
    };
    // Text leaves, the usual operands, are read by their operator's step.
    auto isLeaf = [](const PNode* n) {
        return n->m_plain && n->m_op == OpLeaf && (n->m_kind == KindText || n->m_bound);
    };
    auto bound = [](const PNode* n) { return n->m_bound; };
    std::vector<Frame> frames{{root, false, false}};
    int depth = 0; // values on the stack once the steps so far have run
    int deepest = 0;
    auto push = [&](Kind kind, PNode* node) {
        m_steps.push_back(MakeStep(kind, node->m_op, node));
        deepest = std::max(deepest, ++depth);
    };
    while (!frames.empty()) {
        const Frame frame = frames.back();
        frames.pop_back();
        PNode& n = *frame.node;
        if (frame.expanded) {
            if (!n.m_right) {
                if (n.m_op == OpMath)
                    m_steps.push_back(MakeStep(Math, n.m_op, &n));
                continue;
            }
            Arithmetic arithmetic = Other;
            switch (n.m_op) {
            case OpPlus:
                arithmetic = Plus;
                break;
            case OpMinus:
                arithmetic = Minus;
                break;
            case OpTimes:
                arithmetic = Times;
                break;
            case OpDivide:
                arithmetic = Divide;
                break;
            default:
                break;
            }
            Form form = StackTop;
            if (isLeaf(n.m_right)) {
                if (isLeaf(n.m_left))
                    form = bound(n.m_left) && bound(n.m_right) ? BoundBound : LeafLeaf;
                else
                    form = bound(n.m_right) ? TopBound : TopLeaf;
            }
            Step step =
                MakeStep(static_cast<std::uint8_t>(Binary + Forms * form + arithmetic), n.m_op, &n);
            step.leaves[0] = n.m_left;
            step.leaves[1] = n.m_right;
            step.bound[0] = bound(n.m_left);
            step.bound[1] = bound(n.m_right);
            m_steps.push_back(step);
            if (form == StackTop)
                --depth;
            else if (form == LeafLeaf || form == BoundBound)
                deepest = std::max(deepest, ++depth);
            continue;
        }
        if (frame.child && !n.m_plain) {
            push(Virtual, &n);
            continue;
        }
        if (n.m_op == OpLeaf) {
            push(Leaf, &n);
            continue;
        }
        PNode* left = n.m_left;
        if (n.m_op == OpAverage || !left || !left->m_plain || left->m_attached) {
            push(Walk, &n);
            continue;
        }
        frames.push_back({&n, frame.child, true});
        // Text leaf operands of a two-operand node are read by its step.
        if (n.m_right && isLeaf(n.m_right)) {
            if (!isLeaf(left))
                frames.push_back({left, true, false});
            continue;
        }
        if (n.m_right)
            frames.push_back({n.m_right, true, false});
        frames.push_back({left, true, false});
    }
    m_steps.push_back(MakeStep(End, 0, root));
    m_stack.resize(static_cast<std::size_t>(deepest) + 1);
    m_changed.resize(m_stack.size());
}

inline double FlatTree::LeafValue(const PNode* leaf, const Context& context) {
    if (leaf->m_bound)
        return *leaf->m_bound;
    if (leaf->m_kind == KindText) [[likely]]
        return context.resolver(const_cast<PNode*>(leaf), context.a, context.b);
    return leaf->m_kind == KindNumber ? leaf->m_number : 0.0;
}

template <FlatTree::Arithmetic A> inline double FlatTree::Apply(int op, double x, double y) {
    if constexpr (A == Plus)
        return x + y;
    else if constexpr (A == Minus)
        return x - y;
    else if constexpr (A == Times)
        return x * y;
    else if constexpr (A == Divide)
        return y == 0.0 ? 0.0 : x / y;
    else
        return ApplyOperator(op, x, y);
}

namespace {
double NoValue(PNode*, int, int) {
    return 0.0;
}
} // namespace

// Each step jumps to the next from its own place (threaded code), so that the branch
// predictor sees the program's sequence rather than one shared jump.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
double FlatTree::Eval(const PNode::EvalContext& evalContext) {
    const Context context{evalContext.resolver ? evalContext.resolver : &NoValue, evalContext.a,
                          evalContext.b};
    // In the order of the step kinds: Binary + Forms * form + arithmetic.
    static const void* const Labels[] = {
        &&LeafStep,         &&VirtualStep,    &&WalkStep,        &&MathStep,
        &&EndStep,          &&StackTopPlus,   &&StackTopMinus,   &&StackTopTimes,
        &&StackTopDivide,   &&StackTopOther,  &&TopLeafPlus,     &&TopLeafMinus,
        &&TopLeafTimes,     &&TopLeafDivide,  &&TopLeafOther,    &&LeafLeafPlus,
        &&LeafLeafMinus,    &&LeafLeafTimes,  &&LeafLeafDivide,  &&LeafLeafOther,
        &&TopBoundPlus,     &&TopBoundMinus,  &&TopBoundTimes,   &&TopBoundDivide,
        &&TopBoundOther,    &&BoundBoundPlus, &&BoundBoundMinus, &&BoundBoundTimes,
        &&BoundBoundDivide, &&BoundBoundOther};
    static_assert(std::size(Labels) == Binary + Forms * 5);
    // The stack's first slot takes the meaningless top from before the first push.
    double* below = m_stack.data();
    std::uint8_t* changedBelow = m_changed.data();
    double top = 0.0;
    bool changed = false; // whether top may differ from the last evaluation
    const bool first = m_first;
    m_first = false;
    const PairConstants* const constants = m_constants;
    Step* step = m_steps.data();
#define QEB_FLAT_NEXT goto* Labels[(++step)->kind]
#define QEB_FLAT_PUSH                                                                              \
    *below++ = top;                                                                                \
    *changedBelow++ = changed
    goto* Labels[step->kind];
EndStep:
    return top;
LeafStep:
    QEB_FLAT_PUSH;
    top = LeafValue(step->node, context);
    changed = Changed(top, step->bits[0], first);
    QEB_FLAT_NEXT;
VirtualStep:
    QEB_FLAT_PUSH;
    top = step->node->Eval(evalContext.resolver, context.a, context.b);
    changed = true;
    QEB_FLAT_NEXT;
WalkStep:
    QEB_FLAT_PUSH;
    top = PNode::EvalNode(step->node, evalContext);
    changed = true;
    QEB_FLAT_NEXT;
MathStep : {
    const MathFunction* math = step->node->m_math;
    if (math && math->function)
        top = math->function(top);
    changed = true;
    QEB_FLAT_NEXT;
}
// Applies the step to its operands v, or gives its last result when neither changed.
#define QEB_FLAT_APPLY(A, v, c)                                                                    \
    if (!(c)) {                                                                                    \
        top = step->result;                                                                        \
        changed = false;                                                                           \
        QEB_FLAT_NEXT;                                                                             \
    }                                                                                              \
    {                                                                                              \
        double rx, ry;                                                                             \
        Round6Pair(v, step->pair, *constants, rx, ry);                                             \
        top = Apply<A>(step->op, rx, ry);                                                          \
    }                                                                                              \
    step->result = top;                                                                            \
    changed = true;                                                                                \
    QEB_FLAT_NEXT
#define QEB_FLAT_BINARY(A)                                                                         \
    StackTop##A : {                                                                                \
        const double x = *--below;                                                                 \
        const bool cx = *--changedBelow;                                                           \
        QEB_FLAT_APPLY(A, MakePair(x, top), cx | changed);                                         \
    }                                                                                              \
    TopLeaf##A : {                                                                                 \
        const double y = TextValue(step->leaves[1], step->bound[1], context);                      \
        const bool cy = Changed(y, step->bits[1], first);                                          \
        QEB_FLAT_APPLY(A, MakePair(top, y), changed | cy);                                         \
    }                                                                                              \
    LeafLeaf##A : {                                                                                \
        QEB_FLAT_PUSH;                                                                             \
        const double x = TextValue(step->leaves[0], step->bound[0], context);                      \
        const PairValue v = MakePair(x, TextValue(step->leaves[1], step->bound[1], context));      \
        QEB_FLAT_APPLY(A, v, PairChanged(v, step->bits, first));                                   \
    }                                                                                              \
    TopBound##A : {                                                                                \
        const double y = *step->bound[1];                                                          \
        const bool cy = Changed(y, step->bits[1], first);                                          \
        QEB_FLAT_APPLY(A, MakePair(top, y), changed | cy);                                         \
    }                                                                                              \
    BoundBound##A : {                                                                              \
        QEB_FLAT_PUSH;                                                                             \
        const PairValue v = LoadPair(step->bound[0], step->bound[1]);                              \
        QEB_FLAT_APPLY(A, v, PairChanged(v, step->bits, first));                                   \
    }
    QEB_FLAT_BINARY(Plus)
    QEB_FLAT_BINARY(Minus)
    QEB_FLAT_BINARY(Times)
    QEB_FLAT_BINARY(Divide)
    QEB_FLAT_BINARY(Other)
#undef QEB_FLAT_BINARY
#undef QEB_FLAT_APPLY
#undef QEB_FLAT_PUSH
#undef QEB_FLAT_NEXT
}
#pragma GCC diagnostic pop

PNode::PNode(int nodeType) : m_nodeType(nodeType) {}

PNode::~PNode() {
    if (m_ownsAttached)
        delete m_attached;
    delete m_flat;
}

PNode* PNode::Create(int type) {
    if (type == OpParams)
        return new PNodeParam();
    PNode* node = new PNode(type);
    node->m_plain = true;
    return node;
}

void PNode::SetAttached(PNode* attached, int own) {
    if (m_ownsAttached && m_attached != attached)
        delete m_attached;
    m_attached = attached;
    m_ownsAttached = own;
    // The flat forms of this node and of every node above it may have been made with the
    // attachment this node had before.
    for (PNode* up = this; up; up = up->m_parent) {
        if (up->m_flat)
            up->m_flat->stale = true;
    }
}

void PNode::BindValue(const double* value) {
    m_bound = value;
    // Flat forms above read a bound leaf at its address, fixed when they were made.
    for (PNode* up = this; up; up = up->m_parent) {
        if (up->m_flat)
            up->m_flat->stale = true;
    }
}

// Only the parser sets children, on nodes it is building, which no flat form covers yet.
void PNode::SetLeft(PNode* child) {
    Adopt(m_left, child);
}

void PNode::SetRight(PNode* child) {
    Adopt(m_right, child);
}

void PNode::Adopt(PNode*& slot, PNode* child) {
    slot = child;
    if (child)
        child->m_parent = this;
    if (m_flat)
        m_flat->stale = true;
}

void PNode::UpdateHeight() {
    int h = 0;
    if (m_left)
        h = m_left->m_height;
    if (m_right && m_right->m_height > h)
        h = m_right->m_height;
    m_height = h + 1;
}

int PNode::HandlesOp(int op) {
    return m_attached ? m_attached->HandlesOp(op) : 0;
}

double PNode::ApplyOp(PNode* operatorNode) {
    return m_attached ? m_attached->ApplyOp(operatorNode) : 0.0;
}

void* PNode::TakeSeries(int release) {
    return m_attached ? m_attached->TakeSeries(release) : nullptr;
}

double PNode::Apply(int op, double x, double y) {
    return ApplyOperator(op, Round6(x), Round6(y));
}

double PNode::ApplyRounded(int op, double x, double y) {
    return ApplyOperator(op, x, y);
}

double PNode::Eval(LeafResolver resolver, int a, int b) {
    const EvalContext context{resolver, a, b};
    if (m_op == OpLeaf)
        return EvalLeafValue(this, context);
    if (!m_flat || m_flat->stale) [[unlikely]] {
        delete m_flat;
        m_flat = nullptr;
        m_flat = new FlatTree(this);
    }
    return m_flat->Eval(context);
}

inline double PNode::EvalLeafValue(PNode* leaf, const EvalContext& context) {
    if (leaf->m_bound)
        return *leaf->m_bound;
    if (leaf->m_kind == KindNumber)
        return leaf->m_number;
    if (leaf->m_kind == KindText)
        return context.resolver ? context.resolver(leaf, context.a, context.b) : 0.0;
    return 0.0;
}

// Plain leaves are read in place, without a call of their own.
inline double PNode::EvalChild(PNode* child, const EvalContext& context) {
    if (!child->m_plain)
        return child->Eval(context.resolver, context.a, context.b);
    if (child->m_op == OpLeaf)
        return EvalLeafValue(child, context);
    return EvalNode(child, context);
}

double PNode::EvalNode(PNode* node, const EvalContext& context) {
    PNode& n = *node;
    if (n.m_op == OpLeaf)
        return EvalLeafValue(node, context);
    if (n.m_op == OpAverage) {
        double sum = 0.0;
        int count = 0;
        for (const PNode* p = n.m_left; p; p = p->m_left) {
            sum += p->m_number;
            ++count;
        }
        return count ? sum / count : n.m_number;
    }
    PNode* leftNode = n.m_left;
    if (!leftNode)
        return n.m_number;
    PNode* rightNode = n.m_right;
    const double left = EvalChild(leftNode, context);
    const double right = rightNode ? EvalChild(rightNode, context) : 0.0;
    const bool handled = leftNode->m_plain
                             ? (leftNode->m_attached && leftNode->m_attached->HandlesOp(n.m_op))
                             : leftNode->HandlesOp(n.m_op) != 0;
    if (handled)
        return leftNode->ApplyOp(node);
    if (rightNode) {
        // An operand equal to the last one takes its rounding from the last time.
        auto rounded = [&n](int side, double value) {
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
            if (bits != n.m_lastOperand[side]) {
                n.m_lastRounded[side] = Round6(value, n.m_scale[side]);
                n.m_lastOperand[side] = bits;
            }
            return n.m_lastRounded[side];
        };
        const double x = rounded(0, left);
        const double y = rounded(1, right);
        return ApplyOperator(n.m_op, x, y);
    }
    if (n.m_op == OpMath && n.m_math && n.m_math->function)
        return n.m_math->function(left);
    return left;
}

namespace {

// Out of line, so that the recursive frames of ToString stay small.
[[gnu::noinline]] void AppendInt(std::string& out, const char* format, int value) {
    out += platform::FormatC(format, value);
}

[[gnu::noinline]] void AppendNumber(std::string& out, double value) {
    out += platform::FormatC("%lf", value);
}

} // namespace

std::string& PNode::ToString(std::string& out, int withIds) const {
    if (withIds)
        AppendInt(out, "#%d#", m_id);
    if (m_op == OpAverage) {
        AppendInt(out, "#%d#Average(", m_id);
        if (m_left)
            m_left->ToString(out, withIds);
        out += ')';
        return out;
    }
    if (m_op == OpMath) {
        out += m_math && m_math->name ? m_math->name : "";
        out += '(';
        if (m_left)
            m_left->ToString(out, withIds);
        out += ')';
        return out;
    }
    if (m_op == OpNot) {
        out += "!(";
        if (m_left)
            m_left->ToString(out, withIds);
        out += ')';
        return out;
    }
    const bool hasChild = m_left || m_right;
    if (hasChild)
        out += '(';
    if (m_left)
        m_left->ToString(out, withIds);
    if (m_op == OpCall) {
        // The function's name stands where other nodes show their operator characters.
        out += ' ';
        out += m_function ? m_function->name : "";
        out += ' ';
    } else if (m_op != OpLeaf) {
        out += ' ';
        out += static_cast<char>(m_op & 0xff);
        if (m_op > 255)
            out += static_cast<char>((m_op >> 8) & 0xff);
        out += ' ';
    } else if (m_kind == KindNumber) {
        AppendNumber(out, m_number);
    } else {
        out += Text();
    }
    if (m_right)
        m_right->ToString(out, withIds);
    if (hasChild)
        out += ')';
    return out;
}

PNode* PNode::GetParam(int n) const {
    if (n < 0)
        return nullptr;
    PNode* arg = m_left;
    if (!arg)
        return nullptr;
    while (arg->m_op == OpList && arg->m_left)
        arg = arg->m_left;
    if (n == 0)
        return arg;
    const PNode* at = arg;
    for (int i = 0; i < n; ++i) {
        at = at->m_parent;
        if (!at || at == this)
            return nullptr;
    }
    return at->m_right;
}

namespace {

// Kept out of line so that the recursive frames of the evaluation stay small: a chain of
// operators may be thousands of levels deep.
[[gnu::noinline]] void SetEmpty(Variant& out) {
    out = Variant();
}

[[gnu::noinline]] void SetResult(Variant& out, int op, double x, double y) {
    double result = 0.0;
    switch (op) {
    case '*':
        result = x * y;
        break;
    case '+':
        result = x + y;
        break;
    case '-':
        result = x - y;
        break;
    case '/':
        result = y == 0.0 ? 0.0 : x / y;
        break;
    default:
        break;
    }
    out = Variant(result);
}

[[gnu::noinline]] double ToDouble(const Variant& value) {
    return value.ToDouble();
}

} // namespace

void PNode::EvalVariant(Variant& out, TextResolver resolver, void* context) const {
    if (m_nodeType == OpCall) {
        EvalCall(out, resolver, context);
        return;
    }
    if (m_op == OpLeaf) {
        EvalLeaf(out, resolver, context);
        return;
    }
    if (m_op == OpPass && m_left) {
        m_left->EvalVariant(out, resolver, context);
        return;
    }
    if (m_op == OpPass || !m_left || !m_right) {
        SetEmpty(out);
        return;
    }
    m_left->EvalVariant(out, resolver, context);
    const double x = ToDouble(out);
    m_right->EvalVariant(out, resolver, context);
    const double y = ToDouble(out);
    SetResult(out, m_op, x, y);
}

void PNode::EvalCall(Variant& out, TextResolver resolver, void* context) const {
    // Arguments in the order written: the first at the bottom of the list's left chain,
    // each further one the right child of the next node up.
    // They go on one stack per thread that keeps its room from call to call, so a call
    // allocates nothing once it has grown; a nested call uses the room above and gives it back.
    thread_local std::vector<Variant> stack;
    struct Release {
        std::size_t base;
        ~Release() { stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end()); }
    } release{stack.size()};
    const PNode* arg = GetParam(0);
    const PNode* at = arg;
    while (arg) {
        Variant value; // evaluated apart: a nested call may move the stack
        arg->EvalVariant(value, resolver, context);
        stack.push_back(std::move(value));
        at = at->m_parent;
        if (!at || at == this)
            break;
        arg = at->m_right;
    }
    const int count = static_cast<int>(stack.size() - release.base);
    if (m_function && m_function->function)
        out = FuncMan::Call(*m_function, FuncArgs(stack.data() + release.base, count));
    else
        out = Variant();
}

void PNode::EvalLeaf(Variant& out, TextResolver resolver, void* context) const {
    if (m_kind == KindNumber) {
        out = Variant(m_number);
    } else if (m_kind == KindText) {
        const std::string_view text = Text();
        if (!text.empty() && (text.front() == '\'' || text.front() == '"'))
            out = Variant(std::string(text.size() >= 2 ? text.substr(1, text.size() - 2) : ""));
        else
            out = Variant(platform::ReadNumber(text));
    } else {
        std::string value;
        if (resolver && resolver(Text(), value, context))
            out = Variant(std::move(value));
        else
            out = Variant();
    }
}

double PNodeParam::Eval(LeafResolver resolver, int a, int b) {
    if (!m_left)
        return 0.0;
    m_left->Eval(resolver, a, b);
    m_number = m_left->m_number;
    m_series = m_left->m_series;
    m_left->m_series = nullptr;
    m_op = m_left->m_op;
    return m_number;
}

std::string& PNodeParam::ParamText(std::string& out) const {
    out += platform::FormatC("#%d#Params", m_id);
    out += '(';
    if (m_left)
        m_left->ToString(out, 0);
    if (m_right) {
        out += ',';
        m_right->ToString(out, 0);
    }
    out += ')';
    return out;
}

} // namespace kelmora
