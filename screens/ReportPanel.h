#pragma once
// What the parent's report panel shows of one child's record, built under the panel's `Content`
// object each time it is shown: two bar charts the game draws from plain rectangles (stars won in
// each of the last eight weeks, minutes played on each of the last fourteen days), the letters
// most often mixed up ("b taken for d"), the hardest words, and "Record incomplete" when letters
// were lost. Texts take the look of the panel's text template. Each hardest word is a row a finger
// high with a pin toggle (a copy of the panel's pin template) saying whether the word is pinned in
// review; as many rows as fit under the charts.
#include <set>
#include <string>
#include <vector>

#include "children/RecordReport.h"

namespace ll {
class Engine;
class GameObject;
class GUIText;
}  // namespace ll

namespace letterlanes {

class ReportPanel {
public:
    struct WordRow {
        std::string word;  // as the record has it
        bool pinned = false;
        ll::GameObject* pin = nullptr;  // the toggle, labelled "Pinned" or "Pin"
    };
    // `content`: the parent of what is built; `style`: the look of its texts; `pinTemplate`: the
    // toggle copied into each word's row; `pinned`: the child's pinned words, in lower case.
    void Build(ll::Engine& engine, ll::GameObject* content, const ll::GUIText* style, const ll::GameObject* pinTemplate,
               const std::string& childName, const children::RecordReport& report, const std::set<std::string>& pinned,
               const std::string& readError);
    void Clear(ll::Engine& engine);
    // The texts built, in order (for --state-out and tests).
    std::vector<std::string> Texts() const;
    size_t bars() const { return bars_; }
    const std::vector<WordRow>& rows() const { return rows_; }

private:
    ll::GUIText* Text(const std::string& name, const std::string& text, float x, float y, int size, int anchor);
    void Chart(const std::string& name, const std::vector<double>& values, float left, float width,
               const std::string& title, const std::string& firstLabel, const std::string& lastLabel);
    ll::Engine* engine_ = nullptr;
    ll::GameObject* content_ = nullptr;
    const ll::GUIText* style_ = nullptr;
    std::vector<ll::GameObject*> made_;
    std::vector<ll::GUIText*> texts_;
    std::vector<WordRow> rows_;
    size_t bars_ = 0;
};

}  // namespace letterlanes
