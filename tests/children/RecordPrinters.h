/*
 * GoogleTest finds these PrintTo overloads by argument-dependent lookup, so they must stay in the
 * namespace of the types they print.
 */
#pragma once
// Readable failures for the record's values.
#include <ostream>

#include "children/RecordReport.h"
#include "children/Review.h"

namespace letterlanes::children {

inline void PrintTo(const LetterMixUp& m, std::ostream* os) {
    *os << '{' << m.expected << ", " << m.taken << ", " << m.count << '}';
}
// Clean plays come first, the reverse of the initialiser: WordSuccess{"sun", 12, 9} prints as {sun
// 9/12}.
inline void PrintTo(const WordSuccess& w, std::ostream* os) {
    *os << '{' << w.word << ' ' << w.clean << '/' << w.plays << '}';
}
inline void PrintTo(const ReviewWord& w, std::ostream* os) {
    *os << '{' << w.word << " box " << w.box << " due " << w.dueDay << " last " << w.lastDay
        << (w.pinned ? " pinned" : "") << '}';
}

}  // namespace letterlanes::children
