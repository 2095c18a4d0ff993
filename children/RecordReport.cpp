/*
 * Gathers one child's figures by reading the detailed rows and the monthly summaries into the same
 * running totals, then ranks them. ReadReport runs its queries in sequence, most of them through
 * EachRow, which filters out damaged rows and passes the rest to a small callback. The first
 * failure stops the later reads and empties the report. Mix-ups and words are collected in maps
 * first, since their order can be settled only when both sources have been added.
 */
#include "children/RecordReport.h"

#include <algorithm>
#include <map>

#include "children/Days.h"
#include "children/LearningRecord.h"
#include "children/RecordSql.h"
#include "engine/prefs/SqliteFile.h"

namespace letterlanes::children {

namespace {

using ll::sqlite::Statement;
using ll::sqlite::Text;

// Runs `sql` (?1 the child) and hands each sound row to `use`; the last column is the row's
// validity test, false ones skipped with a line.
template <class F>
bool EachRow(const ReadOnlyFile& file, const std::string& path, const char* table, const std::string& sql, int child,
             int columns, F use, std::string& error) {
    Statement st(file.db(), sql);
    if (!st.ok()) return file.Missing(error);
    sqlite3_bind_int(st.get(), 1, child);
    int rc = 0;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        // `columns` counts the data columns, which makes it the zero-based index of the validity
        // test after them. Column 0 goes to the log line as the row's time; the summary queries
        // select 0 there.
        if (sqlite3_column_int(st.get(), columns)) use(st.get());
        else SkipDamaged(path, table, child, sqlite3_column_int64(st.get(), 0));
    }
    return file.Done(rc, error);
}

}  // namespace

std::string LetterMixUp::Describe() const {
    return taken.empty() ? expected + " missed" : taken + " taken for " + expected;
}

bool ReadReport(const std::string& path, int child, int64_t nowMs, RecordReport& report, std::string& error) {
    report = RecordReport{};
    const int64_t today = LocalDay(nowMs);
    report.starsPerWeek.assign(RecordReport::kWeeks, 0);
    // With kDays at 14 this runs from today - 13 to today, so days without play still have an
    // entry of 0.
    for (int64_t day = today - RecordReport::kDays + 1; day <= today; ++day)
        report.minutesPerDay.emplace_back(DayText(day), 0.0);

    ReadOnlyFile file(path);
    bool ok = file.ok(error);
    std::map<std::pair<std::string, std::string>, int> mixUps;
    std::map<std::string, WordSuccess> words;
    const auto addMixUp = [&](const std::string& expected, const std::string& taken, int count) {
        // A letter taken correctly is no mix-up. A missed one has an empty `taken`, which differs
        // from the expected letter and so is counted.
        if (taken != expected) mixUps[{expected, taken}] += count;
    };
    const auto addWord = [&](const std::string& word, int plays, int clean) {
        WordSuccess& w = words[word];
        w.word = word;
        w.plays += plays;
        w.clean += clean;
    };

    // Letters: the rows, then the summaries.
    if (ok) {
        std::vector<LetterEvent> rows;
        // From here on `ok` guards every read, so `error` keeps the message of the first one that
        // failed.
        ok = LearningRecord::Read(path, child, rows, error);
        for (const LetterEvent& e : rows) addMixUp(e.expected, e.taken, 1);
    }
    ok = ok && EachRow(
                   file, path, "letter_summary",
                   "SELECT 0, expected, taken, count, (typeof(count) = 'integer' AND count > 0 AND length(CAST(expected "
                   "AS BLOB)) = 1 AND expected BETWEEN 'a' AND 'z') FROM letter_summary WHERE child = ?1;",
                   child, 4, [&](sqlite3_stmt* r) { addMixUp(Text(r, 1), Text(r, 2), sqlite3_column_int(r, 3)); }, error);
    // Words.
    ok = ok &&
         EachRow(
             file, path, "word_played",
             std::string("SELECT time, lower(word), wrong, ") + kValidWordRow + " FROM word_played WHERE child = ?1;",
             child, 3, [&](sqlite3_stmt* r) { addWord(Text(r, 1), 1, sqlite3_column_int(r, 2) == 0); }, error);
    // Keeping clean between 0 and plays holds the share at 1 or below. A row with no plays adds
    // nothing.
    ok = ok &&
         EachRow(
             file, path, "word_summary",
             "SELECT 0, word, plays, clean, (typeof(plays) = 'integer' AND typeof(clean) = 'integer' AND clean "
             "BETWEEN 0 AND plays AND word <> '') FROM word_summary WHERE child = ?1;",
             child, 4, [&](sqlite3_stmt* r) { addWord(Text(r, 1), sqlite3_column_int(r, 2), sqlite3_column_int(r, 3)); },
             error);
    // Stars by week.
    ok = ok &&
         EachRow(
             file, path, "level_played",
             std::string("SELECT time, stars, ") + kValidLevelRow + " FROM level_played WHERE child = ?1;", child, 2,
             [&](sqlite3_stmt* r) {
                 const int stars = sqlite3_column_int(r, 1);
                 report.levels += 1;
                 report.stars += stars;
                 // Played today to 6 days ago gives 0, the last slot; 7 days ago gives 1, the slot
                 // before it. Older levels miss the chart but are already in the totals above.
                 const int64_t weeksAgo = (today - LocalDay(sqlite3_column_int64(r, 0))) / 7;
                 if (weeksAgo >= 0 && weeksAgo < RecordReport::kWeeks)
                     report.starsPerWeek[static_cast<size_t>(RecordReport::kWeeks - 1 - weeksAgo)] += stars;
             },
             error);
    // Minutes by day.
    if (ok) {
        std::map<std::string, double> days;
        ok = LearningRecord::ReadPlayTime(path, child, days, error);
        // Only days inside the window are charted, while the loop below adds all of them to the
        // total.
        for (auto& [day, minutes] : report.minutesPerDay)
            if (auto it = days.find(day); it != days.end()) minutes = it->second / 60;
        for (const auto& [day, seconds] : days) report.minutes += seconds / 60;
    }
    // A month cannot be split into days or weeks, so these figures go into the totals alone.
    ok = ok && EachRow(
                   file, path, "month_summary",
                   "SELECT 0, levels, stars, seconds, (typeof(levels) = 'integer' AND typeof(stars) = 'integer' AND "
                   "typeof(seconds) IN ('integer', 'real')) FROM month_summary WHERE child = ?1;",
                   child, 4,
                   [&](sqlite3_stmt* r) {
                       report.levels += sqlite3_column_int(r, 1);
                       report.stars += sqlite3_column_int(r, 2);
                       report.minutes += sqlite3_column_double(r, 3) / 60;
                   },
                   error);
    // Letters lost in an earlier session.
    bool gaps = false;
    ok = ok && EachRow(
                   file, path, "record_gaps", "SELECT time, typeof(time) = 'integer' FROM record_gaps WHERE child = ?1;",
                   child, 1, [&](sqlite3_stmt*) { gaps = true; }, error);
    if (!ok) {
        const std::string why = error;
        // Drops the sums made so far. The lists are then empty, without their kWeeks and kDays
        // entries, so check the result before indexing them.
        report = RecordReport{};
        report.complete = false;
        error = why;
        return false;
    }
    report.complete = !gaps;

    for (const auto& [key, count] : mixUps) report.mixUps.push_back({key.first, key.second, count});
    // The map yields pairs in alphabetical order and the stable sort keeps it among equal counts,
    // so the cut below gives the same letters every time.
    std::stable_sort(report.mixUps.begin(), report.mixUps.end(),
                     [](const LetterMixUp& a, const LetterMixUp& b) { return a.count > b.count; });
    if (report.mixUps.size() > RecordReport::kLetters) report.mixUps.resize(RecordReport::kLetters);

    // Words always spelt cleanly are left out. Those that remain have at least one play, which the
    // comparison below relies on.
    for (const auto& [word, success] : words)
        if (success.clean < success.plays) report.hardestWords.push_back(success);
    std::stable_sort(report.hardestWords.begin(), report.hardestWords.end(),
                     [](const WordSuccess& a, const WordSuccess& b) {
                         // a.clean / a.plays < b.clean / b.plays, then the more often played
                         const int64_t left = int64_t{a.clean} * b.plays, right = int64_t{b.clean} * a.plays;
                         return left != right ? left < right : a.plays > b.plays;
                     });
    if (report.hardestWords.size() > RecordReport::kWords) report.hardestWords.resize(RecordReport::kWords);
    return true;
}

}  // namespace letterlanes::children
