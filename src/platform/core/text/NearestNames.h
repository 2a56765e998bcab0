// NearestNames: the names of a list closest to a mistyped one (edit distance, letter case
// ignored), for messages such as "unknown scene 'TestTrak'; nearest: TestTrack".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dj {

/// Levenshtein distance between `a` and `b` (insert, delete or replace one byte each
/// cost 1), ignoring ASCII letter case.
int EditDistance(std::string_view a, std::string_view b);

/// Up to `count` names of `names` nearest to `word`, nearest first; names at equal
/// distance keep their order in the list. Only names within twice the nearest distance
/// plus one are given (so a close match is not followed by unrelated names).
std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& names, size_t count = 3);

/// The names joined with ", " (empty when there are none).
std::string JoinNames(const std::vector<std::string>& names);

}  // namespace dj
