/*
 * Builds a child's report as scene objects under a content object and tears it down again. Build
 * first clears the last report, then places the heading, the charts and two lists, whose length it
 * works out from the pixel size of the text. Text and Chart do the placing and record what they
 * create in made_, the list from which Clear destroys. Both rely on the engine, content and style
 * pointers that Build stores first.
 */
#include "screens/ReportPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "children/Review.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/render/RenderComponents.h"
#include "screens/TouchTargets.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

namespace {

// Heights run upwards: bars stand between 0.53 and 0.70, and the lists hang from 0.465 down to
// 0.085.
constexpr float kChartBottom = 0.53f;  // the charts' base line, in the panel's units
constexpr float kChartHeight = 0.17f;  // the tallest bar
constexpr float kListTop = 0.465f, kListBottom = 0.085f;
constexpr int kListSize = 17;
constexpr float kWordsLeft = 0.04f, kPinRight = 0.47f;  // the hardest words' column
// Used only to judge whether a word and its figure fit on one line, so an estimate is enough.
constexpr float kAverageLetterEm = 0.5f;                // a letter's width, near enough, in the text's size
const ll::Color kBarColor{0.16f, 0.36f, 0.62f, 1};
const ll::Color kWarningColor{0.75f, 0.1f, 0.08f, 1};

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value >= 10 || value == std::floor(value) ? "%.0f" : "%.1f", value);
    return text;
}

}  // namespace

// The engine is a parameter because engine_ is still null before the first Build. The lists are
// emptied together, since texts_ and rows_ point into the objects destroyed here.
void ReportPanel::Clear(ll::Engine& engine) {
    for (ll::GameObject* o : made_) engine.Destroy(o);
    made_.clear();
    texts_.clear();
    rows_.clear();
    bars_ = 0;
}

// Needs engine_ and content_ set. Font, reference height and colour come from the style, or stay
// at the component's defaults without one; the size is the caller's. The result is returned so
// that Build can recolour it.
ll::GUIText* ReportPanel::Text(const std::string& name, const std::string& text, float x, float y, int size, int anchor) {
    ll::GameObject* o = engine_->CreateObject(name);
    o->transform().SetParent(&content_->transform(), false);
    o->transform().localPosition = {x, y, 1};
    auto* t = o->AddComponent<ll::GUIText>();
    if (style_) {
        t->font = style_->font;
        t->referenceHeight = style_->referenceHeight;
        t->color = style_->color;
    }
    t->fontSize = size;
    t->anchor = static_cast<ll::GUIText::Anchor>(anchor);
    t->text = text;
    made_.push_back(o);
    texts_.push_back(t);
    return t;
}

// The values must not be empty: the maximum is dereferenced and the width divided by their count.
// Build checks this before each call.
void ReportPanel::Chart(const std::string& name, const std::vector<double>& values, float left, float width,
                        const std::string& title, const std::string& firstLabel, const std::string& lastLabel) {
    constexpr int kUpperLeft = 0, kLowerLeft = 6, kLowerCenter = 7, kUpperRight = 2;
    // Above the tallest bar's figure, however large a phone makes the texts.
    Text(name + "Title", title, left, kChartBottom + kChartHeight + 0.095f, 24, kLowerLeft);
    // The scale never drops below 1, which avoids dividing by zero when all values are 0 and keeps
    // small ones small: a highest value of 0.5 draws a bar of half height.
    const double top = std::max(1.0, *std::max_element(values.begin(), values.end()));
    const float step = width / static_cast<float>(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // The middle of the bar's slot. Eight values over a width of 0.4 give steps of 0.05, so
        // the first bar is centred 0.025 from the left and is 0.035 wide.
        const float x = left + step * (static_cast<float>(i) + 0.5f);
        const float height = static_cast<float>(values[i] / top) * kChartHeight;
        ll::GameObject* bar = engine_->CreateObject(name + "Bar[" + std::to_string(i) + "]");
        bar->transform().SetParent(&content_->transform(), false);
        // At least a hairline, so a day or week without play still shows where it is.
        const float shown = std::max(height, 0.004f);
        // The position is the bar's centre, so it is raised by half its height to stand on the
        // base line.
        bar->transform().localPosition = {x, kChartBottom + shown / 2, 1};
        bar->transform().localScale = {step * 0.7f, shown, 1};
        auto* look = bar->AddComponent<ll::GUITexture>();
        look->color = kBarColor;
        made_.push_back(bar);
        ++bars_;
        if (values[i] > 0)
            Text(name + "Value[" + std::to_string(i) + "]", Number(values[i]), x, kChartBottom + shown + 0.005f, 20,
                 kLowerCenter);
    }
    Text(name + "First", firstLabel, left, kChartBottom - 0.012f, 20, kUpperLeft);
    Text(name + "Last", lastLabel, left + width, kChartBottom - 0.012f, 20, kUpperRight);
}

void ReportPanel::Build(ll::Engine& engine, ll::GameObject* content, const ll::GUIText* style,
                        const ll::GameObject* pinTemplate, const std::string& childName,
                        const children::RecordReport& report, const std::set<std::string>& pinned,
                        const std::string& readError) {
    // Clearing comes before the check on content, so a call without content still removes the
    // previous report.
    Clear(engine);
    if (!content) return;
    engine_ = &engine;
    content_ = content;
    style_ = style;
    constexpr int kUpperLeft = 0, kMiddleLeft = 3, kMiddleCenter = 4;
    Text("Heading", childName.empty() ? "Record" : childName + "'s record", 0, 0.9f, 36, kMiddleCenter);

    std::vector<double> stars(report.starsPerWeek.begin(), report.starsPerWeek.end());
    std::vector<double> minutes;
    // Rounding to a tenth before Number sees the value makes 2.96 print as "3", not "3.0".
    for (const auto& [day, m] : report.minutesPerDay) minutes.push_back(std::round(m * 10) / 10);
    if (!stars.empty())
        Chart("stars", stars, -0.44f, 0.4f, "Stars won, each week", std::to_string(stars.size()) + " weeks ago",
              "this week");
    if (!minutes.empty())
        Chart("minutes", minutes, 0.04f, 0.4f, "Minutes played, each day", std::to_string(minutes.size()) + " days ago",
              "today");

    // As many lines as fit under the charts at the size the texts come out (a phone's are larger).
    ll::GUIText sample;
    // This text is never put in the scene; it only answers how many pixels high the list texts
    // come out.
    sample.fontSize = kListSize;
    sample.referenceHeight = style ? style->referenceHeight : 800;
    const int height = std::max(1, ll::Screen::height());
    const float textPx = static_cast<float>(sample.PixelSize(height, ll::Screen::dpi()));
    // Line height as a share of the screen height, spacing included: 17 px on an 800 px screen
    // gives 1.6 * 17 / 800 = 0.034.
    const float line = 1.6f * textPx / static_cast<float>(height);
    // "Record incomplete" takes the last line, under the lists.
    const float bottom = kListBottom + (report.complete ? 0 : line);
    // One line goes to the list's heading, leaving 3 to 10 entries. With lines of 0.034, 0.38 /
    // 0.034 holds 11, so 10 entries; an incomplete record gives up one line and shows 9. The
    // minimum holds even where the space is smaller.
    const size_t lines = std::clamp<size_t>(static_cast<size_t>((kListTop - bottom) / line), 4, 11) - 1;
    if (!report.complete) {
        const std::string why = readError.empty() ? "some letters could not be saved" : readError;
        Text("Incomplete", "Record incomplete: " + why + ".", 0, kListBottom + line / 2, kListSize, kMiddleCenter)
            ->color = kWarningColor;
    }

    std::string mixUps = "Letters mixed up most";
    for (size_t i = 0; i < report.mixUps.size() && i < lines; ++i) {
        const children::LetterMixUp& m = report.mixUps[i];
        mixUps += "\n" + m.Describe() + ": " + std::to_string(m.count) + (m.count == 1 ? " time" : " times");
    }
    if (report.mixUps.empty()) mixUps += "\nnone yet";
    Text("mixUps", mixUps, -0.44f, kListTop, kListSize, kUpperLeft);

    // The hardest words, one row each: a finger high however small the screen, so that its pin
    // toggle can be tapped; as many as fit (at least one).
    Text("hardestWords", "Hardest words", 0.04f, kListTop, kListSize, kUpperLeft);
    if (report.hardestWords.empty()) Text("hardestWordsNone", "none yet", 0.04f, kListTop - line, kListSize, kUpperLeft);
    // The touch size in dp turned into pixels and then into a share of the screen height. The 0.01
    // added to the row is taken off again for the toggle, which therefore stays at least this
    // high.
    const float finger = (kLeastTouchDp + 2) * ll::Screen::dpi() / 160.0f / static_cast<float>(height);
    const float row = std::max(line * 1.25f, finger + 0.01f);
    const float rowsTop = kListTop - line * 1.1f;
    const size_t fit = std::clamp<size_t>(static_cast<size_t>((rowsTop - bottom) / row), 1, 10);
    const ll::Vec3 pinScale = pinTemplate ? pinTemplate->transform().localScale : ll::Vec3(0.1f, 0, 1);
    for (size_t i = 0; i < report.hardestWords.size() && i < fit; ++i) {
        const children::WordSuccess& w = report.hardestWords[i];
        const float y = rowsTop - row * (static_cast<float>(i) + 0.5f);
        const std::string index = "[" + std::to_string(i) + "]";
        // The pinned set is in lower case, so the word is lowered for the lookup only; the row
        // keeps the record's spelling.
        WordRow shown{w.word, pinned.count(children::LowerAscii(w.word)) > 0, nullptr};
        // Without a template there is no toggle to run into, and this huge room keeps the figure
        // on the word's line.
        float roomPx = 1e9f;  // from the text's start to the toggle, in pixels
        if (pinTemplate) {
            ll::GameObject* pin = engine.Instantiate(*pinTemplate);
            pin->SetName("pinButton" + index);
            pin->transform().SetParent(&content_->transform(), false);
            // Positions are centres: half the width is taken off so that the toggle's right edge
            // lands on kPinRight.
            pin->transform().localPosition = {kPinRight - pinScale.x / 2, y, 2};
            pin->transform().localScale = {pinScale.x, std::max(pinScale.y, row - 0.01f), 1};
            pin->SetActive(true);
            if (auto* label = pin->GetComponentInChildren<ll::GUIText>()) label->text = shown.pinned ? "Pinned" : "Pin";
            made_.push_back(pin);
            shown.pin = pin;
            // Measured on the placed toggle, so its parent and scale must be set before this. The
            // ratio turns the free width of the column into pixels.
            const float pxPerUnit = UIKit::GetScreenRectFromObject(*pin).width / pinScale.x;
            roomPx = pxPerUnit * (kPinRight - pinScale.x - kWordsLeft - 0.01f);
        }
        // A row that does not hold the word and its figure on one line (a phone's, larger texts in
        // the same width) has the figure under the word, where the row is two lines high.
        const std::string figure = "right " + std::to_string(w.clean) + " of " + std::to_string(w.plays);
        // The 2 counts the colon and space. "cat" with "right 3 of 5" is 3 + 2 + 12 = 17 letters,
        // so 144.5 px at a text size of 17 px.
        const float widthPx = kAverageLetterEm * textPx * static_cast<float>(w.word.size() + 2 + figure.size());
        const bool under = widthPx > roomPx && row >= 2 * line;
        Text("hardestWord" + index, w.word + (under ? ":\n" : ": ") + figure, kWordsLeft, y, kListSize, kMiddleLeft);
        rows_.push_back(std::move(shown));
    }
}

// Reads the live components, so later changes to a text show up here. The toggles' labels are not
// included, as they never enter texts_.
std::vector<std::string> ReportPanel::Texts() const {
    std::vector<std::string> out;
    for (const ll::GUIText* t : texts_) out.push_back(t->text);
    return out;
}

}  // namespace letterlanes
