#include "screens/MyWordsViewController.h"

#include <cmath>

#include "mywords/MyWords.h"
#include "screens/ButtonDescriber.h"
#include "screens/DpLayout.h"
#include "screens/ParentGate.h"
#include "screens/TouchTargets.h"
#include "shell/GlobalManager.h"
#include "touchkit/UIButton.h"

namespace letterlanes {

using mywords::kListCount;
using mywords::kListLength;
using mywords::kMaxLetters;
using mywords::MyWord;
using mywords::WordList;

namespace {
constexpr float kMenuDelay = 0.5f;
constexpr double kAutoplayIdle = 1.5;  // seconds without an edit before the bot saves
constexpr int kBackRequest = -2;

bool IsSeparator(char c) { return c == '\n' || c == '\r' || c == ',' || c == ';' || c == '\t'; }

// The stored list as ten slots.
std::array<MyWord, kListLength> Slots(const WordList& list, int emptyMode) {
    // Slots past the end of the list keep emptyMode, so a word typed there later starts in that
    // mode. Words beyond the tenth would be left out.
    std::array<MyWord, kListLength> slots{};
    for (MyWord& s : slots) s.mode = emptyMode;
    for (size_t i = 0; i < list.size() && i < slots.size(); ++i) slots[i] = list[i];
    return slots;
}

// The phone layout, in dp: x from the screen's centre line, y down from its top edge (the rows) or up
// from its bottom edge (the keyboard). Every button is at least 50 dp a side and 10 dp from the next.
constexpr float kRowLeft = -292;  // the rows span 584 dp, inside the narrowest phone's 640
constexpr float kButtonDp = 50;
// Under the list pane the message stands on the background's road (its bottom 14 %), above the lane
// marks, in a colour that reads on it.
constexpr float kMessageOnRoadY = 0.105f;  // a fraction of the screen's height
constexpr ll::Color kMessageOnRoad{1, 0.93f, 0.55f, 1};
// Good news and hints: a dark green on the page, a pale green on the road.
constexpr ll::Color kNoteOnPage{0.1f, 0.45f, 0.25f, 1};
constexpr ll::Color kNoteOnRoad{0.7f, 1, 0.75f, 1};
// The first hints: the tablet page and the phone's two panes.
constexpr const char* kPageHint = "Type a word on the keys, then tap Save";
constexpr const char* kListPaneHint = "Tap a box to type a word, then tap Save";
constexpr const char* kKeysPaneHint = "Type the word on the keys, then tap Done";

// The colour the page says what is wrong in.
constexpr ll::Color kRefusedColour{0.72f, 0.18f, 0.1f, 1};

// What a slot shows under a word that cannot be saved as it stands, or null.
const char* RefusedMark(const std::string& word) {
    if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyz ") != std::string::npos) return "Letters a-z only";
    if (mywords::LetterCount(word) > kMaxLetters) return "Too long";
    return nullptr;
}

// Cuts trailing spaces only. A leading one cannot be typed, since TypeChar drops a space in an
// empty slot. A text of nothing but spaces comes back empty.
std::string Trimmed(const std::string& s) {
    const size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string{} : s.substr(0, end + 1);
}

}  // namespace

std::string_view WordModeHelp(int number) {
    const std::optional<WordMode> mode = WordModeFromNumber(number);
    if (!mode) return "";
    switch (*mode) {
        case WordMode::SingleLetters: return "One by one: the letters come one at a time, in order";
        case WordMode::RowOfThree: return "Rows of three: each letter comes between two others to steer past";
        case WordMode::Memory: return "Memory word: the word is shown and said, then hidden, and spelt from memory";
    }
    return "";
}

std::string_view WordModeName(int number) {
    const std::optional<WordMode> mode = WordModeFromNumber(number);
    if (!mode) return "?";
    switch (*mode) {
        case WordMode::SingleLetters: return "One by one";
        case WordMode::RowOfThree: return "Rows of three";
        case WordMode::Memory: return "Memory word";
    }
    return "?";
}

void MyWordsViewController::Start() {
    GlobalManager::Main().PlayTitleBgm();
    keyboard_.Bind(&letterKey, &spaceKey, &deleteKey);
    SqueezeInterface();
    phone_ = NeedsPhoneLayout();
    if (messageText) messageColor_ = messageText->color;
    if (phone_) {
        LayOutForPhone();
        // The page's own buttons are sized for a finger already; this grows the Android keys.
        if (fitButtonsToFinger) FitToFinger();
    }
    OpenList(0);
    ShowKeyboard(false);
    // On a phone the keys are behind a tapped box, so the first hint says to tap one.
    Say(mywords::MyWords::Main().store().AnyFilled() ? "" : phone_ ? kListPaneHint : kPageHint, Tone::Note);
    started_ = true;
}

void MyWordsViewController::ScreenUpdate() {
    if (!_bCanInteract) return;
    const OnScreenKeyboard::Typing typing = OnScreenKeyboard::ReadTyping();
    if (!typing.text.empty()) TypeText(typing.text);
    if (typing.erase) DeleteLetter();
    if (typing.enter) SelectSlot((slot_ + 1) % kListLength);
    if (typing.escape) {
        if (keyboardShown_) ShowKeyboard(false);
        else Back();
    }
}

// On a phone the two panes occupy the same screen area, so a button of the hidden pane can lie
// right under the touch. Checking that it is active keeps it from reacting.
bool MyWordsViewController::Pressed(const ll::GameObject* button, const UITouch& touch) const {
    return button && button->activeInHierarchy() && Hit(button, touch);
}

void MyWordsViewController::OnTouchEnded(const UITouch& touch) {
    if (GateOpened()) return;
    GlobalManager& gm = GlobalManager::Main();
    if (Pressed(doneButton, touch)) {
        gm.PlaySfx("Sfx/button_mode");
        return ShowKeyboard(false);
    }
    if (Pressed(backButton, touch)) return Back();
    if (Pressed(saveButton, touch)) {
        gm.PlaySfx("Sfx/button_level");
        Save();
        return;
    }
    for (size_t i = 0; i < listButton.size(); ++i)
        if (Pressed(listButton[i], touch)) {
            gm.PlaySfx("Sfx/button_mode");
            return OpenList(static_cast<int>(i));
        }
    for (size_t i = 0; i < slotButton.size(); ++i)
        if (Pressed(slotButton[i], touch)) {
            SelectSlot(static_cast<int>(i));
            return ShowKeyboard(true);
        }
    if (Pressed(wordModeButton, touch)) return CycleWordMode();
    if (Pressed(listModeButton, touch)) return CycleListMode();
    switch (const OnScreenKeyboard::Press key = keyboard_.Pressed(touch); key.kind) {
        case OnScreenKeyboard::Press::Kind::Letter:
            if (TypeChar(key.letter)) gm.PlaySfx(std::string("Voice/") + key.letter);
            lastEdit_ = ll::Time::timeAsDouble();
            pendingDrop_ = -1;
            return Refresh();
        case OnScreenKeyboard::Press::Kind::Space: return TypeText(" ");
        case OnScreenKeyboard::Press::Kind::Delete: return DeleteLetter();
        case OnScreenKeyboard::Press::Kind::None: break;
    }
}

// The tablet layout as drawn, squeezed to the screen: does any of its buttons fall under a finger?
bool MyWordsViewController::NeedsPhoneLayout() const {
    // Without a known density pixels cannot be turned into dp, so the tablet layout stays.
    if (ll::Screen::dpi() <= 0) return false;
    ScreenButtons buttons;
    ListButtons(buttons);
    for (const ScreenButtons::Entry& e : buttons.buttons()) {
        // Entries that have no UIButton or are switched off themselves have no say. One remaining
        // button that is too narrow or too low is enough to choose the phone layout.
        const UIButton* b = e.object ? e.object->GetComponent<UIButton>() : nullptr;
        if (!b || !e.object->activeSelf()) continue;
        const ll::Rect r = b->getRect();
        if (Dp(r.width) < kLeastTouchDp || Dp(r.height) < kLeastTouchDp) return true;
    }
    return false;
}

void MyWordsViewController::LayOutForPhone() {
    const float H = ScreenHeightDp();
    // The list pane, row by row from the top.
    PlaceDp(backButton, kRowLeft + 28, H - 32, 56, kButtonDp);
    PlaceDp(titleImage, 0, H - 32, 200, 56);
    PlaceDp(saveButton, -kRowLeft - 60, H - 32, 120, kButtonDp);
    for (size_t i = 0; i < listButton.size(); ++i)
        PlaceDp(listButton[i], kRowLeft + 28 + 66 * static_cast<float>(i), H - 94, 56, kButtonDp);
    PlaceDp(listHighlight, kRowLeft + 28, H - 94, 70, 62);
    for (size_t i = 0; i < slotButton.size(); ++i) {
        const float x = kRowLeft + 54 + 119 * static_cast<float>(i % 5), y = H - (i < 5 ? 158 : 224);
        PlaceDp(slotButton[i], x, y, 108, 56);
        if (i < slotText.size()) PlaceDp(slotText[i], x, y + 7);
        if (i < slotModeText.size()) PlaceDp(slotModeText[i], x, y - 16);
    }
    PlaceDp(wordModeButton, -148.5f, H - 288, 287, kButtonDp);
    PlaceDp(wordModeText, -148.5f, H - 286);
    PlaceDp(listModeButton, 148.5f, H - 288, 287, kButtonDp);
    PlaceDp(listModeText, 148.5f, H - 286);

    // The keyboard pane: the word and Done on top, the keys from the wrist strip up.
    PlaceDp(typedText, -60, H - 30);
    PlaceDp(doneButton, -kRowLeft - 80, H - 32, 160, kButtonDp);
    PlaceDp(doneText, -kRowLeft - 80, H - 31);
    keyboard_.LayOutDp(UIButton::kWristStrip * H + 36);
}

void MyWordsViewController::ShowKeyboard(bool shown) {
    keyboardShown_ = phone_ && shown;
    const bool keys = !phone_ || keyboardShown_, list = !keyboardShown_;
    for (ll::GameObject* o : {backButton, saveButton, titleImage, listHighlight, wordModeButton, listModeButton})
        Show(o, list);
    for (ll::GameObject* o : listButton) Show(o, list);
    for (ll::GameObject* o : slotButton) Show(o, list);
    for (ll::GUIText* t : slotText) Show(t, list);
    for (ll::GUIText* t : slotModeText) Show(t, list);
    Show(wordModeText, list);
    Show(listModeText, list);
    keyboard_.Show(keys);
    Show(doneButton, keyboardShown_);
    Show(doneText, keyboardShown_);
    Show(typedText, keyboardShown_);
    if (phone_) {
        const float H = ScreenHeightDp();
        PlaceDp(messageText, 0, keyboardShown_ ? H - 64 : kMessageOnRoadY * H);
        // Each pane's hint names the buttons on that pane.
        if (message_ == kListPaneHint || message_ == kKeysPaneHint)
            Say(keyboardShown_ ? kKeysPaneHint : kListPaneHint, Tone::Note);
        else Say(message_, tone_);  // recoloured for where it now stands
    }
    Refresh();
}

std::string_view MyWordsViewController::pane() const {
    if (!phone_) return "page";
    return keyboardShown_ ? "keyboard" : "list";
}

void MyWordsViewController::OpenList(int list) {
    if (list < 0 || list >= kListCount) return;
    // Must come before list_ changes, because the check compares the draft with the list that is
    // still open.
    if (list != list_ && !MayDropChanges(list)) return;
    list_ = list;
    const WordList& stored = mywords::MyWords::Main().store().List(list);
    // Empty slots take the mode of the last stored word, so added words carry on in the same way;
    // an empty list starts with mode 0.
    draft_ = Slots(stored, stored.empty() ? 0 : stored.back().mode);
    // Selects the first free slot: index 3 after three words. A full list of ten has none, so the
    // last slot is selected.
    slot_ = std::min(static_cast<int>(stored.size()), kListLength - 1);
    pendingDrop_ = -1;
    // During Start the message is left alone, since Start sets its own hint afterwards.
    if (started_) Say("");
    Refresh();
}

void MyWordsViewController::SelectSlot(int slot) {
    // Other methods index draft_ with slot_ without checking it, so an index outside the ten slots
    // must be turned away here.
    if (slot < 0 || slot >= kListLength) return;
    slot_ = slot;
    Refresh();
}

// One character into the selected slot; false (with the reason on the page) when it is refused.
bool MyWordsViewController::TypeChar(char c) {
    // Changes the draft but does not redraw; the callers refresh once they are done.
    std::string& word = draft_[static_cast<size_t>(slot_)].text;
    if (c == ' ') {
        // A space goes in only after a letter, so words get no leading or double spaces. A dropped
        // space still counts as accepted and brings no message.
        if (!word.empty() && word.back() != ' ') word += ' ';
        return true;
    }
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return false;
    if (mywords::LetterCount(word) >= kMaxLetters) {
        Say("A word has at most 16 letters");
        return false;
    }
    word += c;
    return true;
}

// Text a word cannot have, kept in the slot as it was typed, up to kMaxRefusedBytes: past that the
// slot shows what it holds, which is refused either way.
void MyWordsViewController::KeepRefused(std::string& word, std::string_view piece) {
    if (word.size() + piece.size() <= kMaxRefusedBytes) word += piece;
}

void MyWordsViewController::TypeText(std::string_view text) {
    bool full = false;
    for (size_t i = 0; i < text.size() && !full;) {
        const char c = text[i];
        if (IsSeparator(c)) {
            // The next word of a paste goes into the next empty slot.
            if (!Trimmed(draft_[static_cast<size_t>(slot_)].text).empty()) {
                int next = slot_ + 1;
                while (next < kListLength && !draft_[static_cast<size_t>(next)].text.empty()) ++next;
                if (next < kListLength) slot_ = next;
                else full = text.find_first_not_of(" \t\r\n,;", i) != std::string_view::npos;
            }
            ++i;
            continue;
        }
        size_t n = 1;
        const char letter = c == ' ' ? ' ' : mywords::FoldedLetter(text, i, n);
        std::string& word = draft_[static_cast<size_t>(slot_)].text;
        if (!letter) {
            // A refused character stays in the word, which then cannot be saved until it is mended:
            // dropping it would store a word nobody typed ("café" as "caf"). A control character or
            // broken text is kept as U+FFFD, so that it shows.
            Say(mywords::CheckWord(text.substr(i, n)).error);
            const auto byte = static_cast<unsigned char>(c);
            const bool shown = n > 1 || (byte >= 0x20 && byte < 0x7f);
            KeepRefused(word, shown ? text.substr(i, n) : "\xEF\xBF\xBD");
        } else if (letter != ' ' && mywords::LetterCount(word) >= kMaxLetters) {
            // So is a letter past the longest word: the word is refused whole, not cut.
            Say("A word has at most 16 letters");
            KeepRefused(word, std::string_view(&letter, 1));
        } else {
            TypeChar(letter);
        }
        i += n;
    }
    if (full) Say("A list holds 10 words: the rest was not taken");
    lastEdit_ = ll::Time::timeAsDouble();
    pendingDrop_ = -1;
    Refresh();
}

void MyWordsViewController::DeleteLetter() {
    std::string& word = draft_[static_cast<size_t>(slot_)].text;
    if (!word.empty()) {
        // A whole character: a kept refused one may be several bytes.
        while (word.size() > 1 && (static_cast<unsigned char>(word.back()) & 0xC0) == 0x80) word.pop_back();
        word.pop_back();
    } else if (slot_ > 0) --slot_;  // an empty slot: back to the word before it
    lastEdit_ = ll::Time::timeAsDouble();
    pendingDrop_ = -1;
    Refresh();
}

void MyWordsViewController::CycleWordMode() {
    MyWord& w = draft_[static_cast<size_t>(slot_)];
    w.mode = (w.mode + 1) % kWordModeCount;
    lastEdit_ = ll::Time::timeAsDouble();
    Say(std::string(WordModeHelp(w.mode)), Tone::Note);
    Refresh();
}

void MyWordsViewController::CycleListMode() {
    const int mode = (draft_[static_cast<size_t>(slot_)].mode + 1) % kWordModeCount;
    for (MyWord& w : draft_) w.mode = mode;
    lastEdit_ = ll::Time::timeAsDouble();
    Say(std::string(WordModeHelp(mode)), Tone::Note);
    Refresh();
}

WordList MyWordsViewController::Collected() const {
    WordList list;
    for (const MyWord& w : draft_)
        if (!Trimmed(w.text).empty()) list.push_back({Trimmed(w.text), w.mode});
    return list;
}

bool MyWordsViewController::dirty() const {
    const WordList& stored = mywords::MyWords::Main().store().List(list_);
    // Both sides are without empty slots, so a gap between words or a trailing space alone is no
    // change.
    return Collected() != stored;
}

bool MyWordsViewController::Save() {
    WordList words;
    for (size_t i = 0; i < draft_.size(); ++i) {
        if (Trimmed(draft_[i].text).empty()) continue;
        const mywords::WordCheck check = mywords::CheckWord(draft_[i].text);
        if (!check.ok()) {
            slot_ = static_cast<int>(i);
            Say("Word " + std::to_string(i + 1) + ": " + check.error);
            Refresh();
            return false;
        }
        words.push_back({check.word, draft_[i].mode});
    }
    if (const std::string why = mywords::CheckList(words); !why.empty()) {
        Say(why);
        Refresh();
        return false;
    }
    mywords::MyWords& myWords = mywords::MyWords::Main();
    const bool durable = myWords.Save(list_, words);
    const std::string name = "List " + std::to_string(list_ + 1);
    if (!durable) Say(name + " is kept until the game closes: this device could not save it");
    else if (words.empty()) Say(name + " is empty now", Tone::Note);
    else Say(name + " saved: " + std::to_string(words.size()) + (words.size() == 1 ? " word" : " words"), Tone::Note);
    draft_ = Slots(myWords.store().List(list_), draft_[static_cast<size_t>(slot_)].mode);
    slot_ = std::min(static_cast<int>(words.size()), kListLength - 1);
    pendingDrop_ = -1;
    Refresh();
    return durable;
}

// The first request is remembered and refused with a warning; the same one again passes. With list
// 1 unsaved, tapping tab 3 stores request 2; tapping back then is a different request (-2) and
// warns anew.
bool MyWordsViewController::MayDropChanges(int request) {
    if (!dirty() || pendingDrop_ == request) return true;
    pendingDrop_ = request;
    Say("List " + std::to_string(list_ + 1) + " is not saved: tap Save, or tap " +
        (request == kBackRequest ? "back" : "list " + std::to_string(request + 1)) + " again to drop the changes");
    return false;
}

void MyWordsViewController::Back() {
    if (!MayDropChanges(kBackRequest)) return;
    Leave(Scene::Parent, "Sfx/button_back", kMenuDelay);
}

void MyWordsViewController::Say(std::string message, Tone tone) {
    message_ = std::move(message);
    tone_ = tone;
    if (!messageText) return;
    messageText->text = message_;
    const bool onRoad = phone_ && !keyboardShown_;
    if (tone == Tone::Note) messageText->color = onRoad ? kNoteOnRoad : kNoteOnPage;
    else messageText->color = onRoad ? kMessageOnRoad : messageColor_;
}

void MyWordsViewController::Refresh() {
    if (modeTextColour_.size() != slotModeText.size()) {
        modeTextColour_.clear();
        for (const ll::GUIText* t : slotModeText) modeTextColour_.push_back(t ? t->color : ll::Color{});
    }
    for (size_t i = 0; i < slotButton.size() && i < draft_.size(); ++i) {
        const bool selected = static_cast<int>(i) == slot_;
        if (slotButton[i])
            if (auto* image = slotButton[i]->GetComponent<ll::GUITexture>())
                image->texture = selected ? slotSelectedTexture : slotTexture;
        const MyWord& w = draft_[i];
        if (i < slotText.size() && slotText[i]) slotText[i]->text = w.text + (selected ? "|" : "");
        if (i < slotModeText.size() && slotModeText[i]) {
            // A word that holds what no word may (a refused character, a seventeenth letter) is
            // marked in its slot until it is mended; one still being typed is not.
            const char* mark = RefusedMark(w.text);
            slotModeText[i]->color = mark ? kRefusedColour : modeTextColour_[i];
            slotModeText[i]->text = mark ? mark : w.text.empty() ? "" : std::string(WordModeName(w.mode));
        }
    }
    // Tabs of empty lists are drawn faint, so a parent sees at a glance which lists hold words.
    const mywords::WordListStore& store = mywords::MyWords::Main().store();
    for (size_t i = 0; i < listButton.size(); ++i)
        if (auto* image = listButton[i] ? listButton[i]->GetComponent<ll::GUITexture>() : nullptr)
            image->color.a = store.IsFilled(static_cast<int>(i)) || static_cast<int>(i) == list_ ? 0.5f : 0.22f;
    const MyWord& current = draft_[static_cast<size_t>(slot_)];
    if (typedText) typedText->text = current.text + "|";
    if (wordModeText)
        wordModeText->text = "Word " + std::to_string(slot_ + 1) + ": " + std::string(WordModeName(current.mode));
    if (listModeText) {
        bool same = true;
        for (const MyWord& w : draft_) same = same && w.mode == current.mode;
        listModeText->text = "All words: " + (same ? std::string(WordModeName(current.mode)) : std::string("mixed"));
    }
    if (listHighlight && static_cast<size_t>(list_) < listButton.size() && listButton[static_cast<size_t>(list_)]) {
        const ll::Vec3 tab = listButton[static_cast<size_t>(list_)]->transform().localPosition;
        ll::Vec3& at = listHighlight->transform().localPosition;
        at = {tab.x, tab.y, at.z};
    }
}

// Works in stages: close the keyboard pane, since Save is hidden behind it, then save, then leave.
// An edit at 10.0 seconds holds the first two back until 11.5. With nothing stored and nothing
// changed there is no target.
ll::GameObject* MyWordsViewController::AutoplayTarget() const {
    if (!started_) return nullptr;
    const bool idle = ll::Time::timeAsDouble() - lastEdit_ >= kAutoplayIdle;
    if (keyboardShown_) return idle ? doneButton : nullptr;
    if (dirty()) return idle ? saveButton : nullptr;
    return mywords::MyWords::Main().store().AnyFilled() ? backButton : nullptr;
}


void MyWordsViewController::FillState(nlohmann::json& screen) const {
    // Generic because it is used for the fixed ten-slot draft as well as for the stored lists,
    // which vary in length.
    auto words = [](const auto& list) {
        nlohmann::json out = nlohmann::json::array();
        for (const MyWord& w : list) out.push_back({{"text", w.text}, {"mode", w.mode}});
        return out;
    };
    nlohmann::json lists = nlohmann::json::array();
    for (int i = 0; i < kListCount; ++i) lists.push_back(words(mywords::MyWords::Main().store().List(i)));
    screen["myWords"] = {{"pane", pane()},           {"list", list_},       {"slot", slot_},
                         {"dirty", dirty()},         {"message", message_}, {"draft", words(draft_)},
                         {"lists", std::move(lists)}};
}

void MyWordsViewController::Describe(ll::Describer<MyWordsViewController>& d) {
    d.Inherit<MenuViewController>();
    ButtonDescriber b(d);
    b.Button("backButton", &MyWordsViewController::backButton);
    b.Button("saveButton", &MyWordsViewController::saveButton);
    b.Buttons("listButton", &MyWordsViewController::listButton);
    d.Field("listHighlight", &MyWordsViewController::listHighlight);
    b.Buttons("slotButton", &MyWordsViewController::slotButton);
    d.Field("slotText", &MyWordsViewController::slotText);
    d.Field("slotModeText", &MyWordsViewController::slotModeText);
    b.Button("wordModeButton", &MyWordsViewController::wordModeButton);
    d.Field("wordModeText", &MyWordsViewController::wordModeText);
    b.Button("listModeButton", &MyWordsViewController::listModeButton);
    d.Field("listModeText", &MyWordsViewController::listModeText);
    d.Field("messageText", &MyWordsViewController::messageText);
    b.Keys("letterKey", &MyWordsViewController::letterKey, OnScreenKeyboard::LetterKeyName);
    b.Button("spaceKey", &MyWordsViewController::spaceKey, "key_space");
    b.Button("deleteKey", &MyWordsViewController::deleteKey, "key_delete");
    d.Field("titleImage", &MyWordsViewController::titleImage);
    d.Field("typedText", &MyWordsViewController::typedText);
    b.Button("doneButton", &MyWordsViewController::doneButton);
    d.Field("doneText", &MyWordsViewController::doneText);
    d.Field("slotTexture", &MyWordsViewController::slotTexture);
    d.Field("slotSelectedTexture", &MyWordsViewController::slotSelectedTexture);
}

}  // namespace letterlanes
