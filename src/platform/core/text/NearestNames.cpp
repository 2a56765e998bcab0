// NearestNames: one-row Levenshtein distance and a stable pick of the closest names.
#include "platform/core/text/NearestNames.h"

#include <algorithm>
#include <numeric>

namespace dj {

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

int EditDistance(std::string_view a, std::string_view b) {
  std::vector<int> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      int above = row[j];
      int replace = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& names, size_t count) {
  std::vector<std::pair<int, size_t>> ranked;
  ranked.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) ranked.emplace_back(EditDistance(word, names[i]), i);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  // Names much further than the nearest are noise next to it ("TestTrak": "TestTrack",
  // not "newmap"): keep those within twice the nearest distance plus one.
  std::vector<std::string> out;
  const int limit = ranked.empty() ? 0 : 2 * ranked.front().first + 1;
  for (size_t i = 0; i < ranked.size() && i < count && ranked[i].first <= limit; ++i) out.push_back(names[ranked[i].second]);
  return out;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

}  // namespace dj
