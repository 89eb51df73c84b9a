// The temporary consolidation category of the consolidation parameters: a
// row of HZLBZD with the first free code of A0..FE and its unit links in
// HZDWLB. It stays in the database; a later call takes the next free code.
#pragma once

#include <string>

class TAppClient;

// The first candidate code and the last one (FF is never tried).
inline constexpr int kFirstTempCategory = 0xA0;
inline constexpr int kLastTempCategory = 0xFE;

// Makes the category for the units of `unitList` (codes separated by ",",
// taken up to the first empty one) and returns its code; the name is the
// text of "FU_CTL_1". The row, a delete of links left under the same code
// and the new links are one unit of work: a code already taken moves on to
// the next candidate, any other refusal rolls everything back. Returns an
// empty text when no category could be made.
std::string CreateTempLb(TAppClient& client, const std::string& unitList);
