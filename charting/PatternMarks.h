#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plintar {
class PGraph;
}

// Rules that pick the notable points of a series for the pane's pattern marks: relative highs
// and lows of the closes, the highest close, price spikes and gaps. Each answers point indexes
// in order; the pane places a mark at each (at the close for relative points and the highest
// close, at the high or low for spikes and gaps). Pure functions of the series.
namespace vantrel {

// Point i is a relative high (low) when none of the up to n points on either side has a
// higher (lower) close; ties are allowed.
bool IsRHL(const plintar::PGraph& s, int i, int n, int high);
// The average true range of at most count points from i downward, never below index 0; 0 when
// none is summed.
double GetAdtr(const plintar::PGraph& s, int i, int count, int high);
// A close near the low (high) with a high (low) standing out from its neighbours by more than
// three quarters of the average true range and beyond the extreme of the 40 points before.
bool IsSpike(const plintar::PGraph& s, int i, int high);

// Relative highs or lows with a window of 7, each hit skipping the next 6 points; while more
// than 30 remain, the window grows by 7 and one pass keeps, of two hits closer than the window
// in time units, the one with the higher (lower) close, the earlier on a tie.
std::vector<int> RelativeHighsLows(const plintar::PGraph& s, int high);
// The first occurrence of the highest close (a running maximum from -1); none when no close
// is above -1.
std::optional<int> HighestClose(const plintar::PGraph& s);
// Spikes among the points from the second to the last but one.
std::vector<int> Spikes(const plintar::PGraph& s, int high);
// Points from the second on whose range leaves a gap to the previous point's.
std::vector<int> Gaps(const plintar::PGraph& s, int high);

// The Analyse text: per series "<title>, Avg=, Var=, std=" of its closes (average, variance,
// standard deviation), then its correlation with each of the others.
std::string AnalyseText(const std::vector<plintar::PGraph*>& series);

} // namespace vantrel
