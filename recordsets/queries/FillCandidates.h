#pragma once

#include <vector>

// Which records a filter's first fill has to test.
namespace kelmora {

class FilBit;
class WRecord;
class WRset;

// Appends, in the set's walk order, the records filed under the text of an equality that
// every record passing the tree must meet: a text leaf `Column = 'x'` on a stored column,
// the tree itself or a term of the And nodes at its top. False, with nothing appended, when
// the tree has no such term; every record must then be tested. The caller still tests each
// record against the whole tree: the rest of it, and a record's change since, are its own.
bool FillCandidates(WRset& set, const FilBit* tree, std::vector<WRecord*>& out);

} // namespace kelmora
