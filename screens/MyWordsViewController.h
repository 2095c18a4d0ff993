#pragma once
// The editor of a parent's own word lists ("My words"), reached from the parent area through the
// parental gate. Nine lists (tabs 1 to 9) of up to ten words (two rows of five slots); the word in
// the selected slot is typed on the on-screen letter keys (touch, mouse) or the keyboard, and
// pasted text fills the slots from the selected one on (words split at line ends, commas,
// semicolons and tabs). The word mode is set for the selected word or for the whole list.
//
// What the keys cannot make is refused as it is typed, with a short message on the page: letters
// outside a-z, digits and signs, a seventeenth letter, an eleventh word. Save checks the whole list
// (a word too short, a word twice) and stores it only when every word passes; empty slots are
// dropped. Leaving, or switching lists, with unsaved changes asks for a second tap first.
//
// That one page is the tablet layout. Where its buttons would come out under a finger's 48 dp (a
// phone, 360 to 430 dp tall) the page is laid out again in dp over the whole screen, as two panes:
// the list pane (back, title, save, the tabs, the slots, the mode buttons), and the keyboard pane a
// tapped slot opens (the word typed, large, with Done, and the letter keys ten a row); Done, return
// or the back key go back to the list pane.
#include <array>
#include <string>
#include <vector>

#include "engine/core/render/RenderComponents.h"
#include "mywords/store/WordRules.h"
#include "screens/MenuViewController.h"
#include "screens/OnScreenKeyboard.h"

namespace letterlanes {

class MyWordsViewController : public MenuViewController {
public:
    LL_COMPONENT(MyWordsViewController)

    ll::GameObject* backButton = nullptr;
    ll::GameObject* saveButton = nullptr;
    std::vector<ll::GameObject*> listButton;  // the nine list tabs
    ll::GameObject* listHighlight = nullptr;  // frame over the open list's tab
    std::vector<ll::GameObject*> slotButton;  // the ten word slots
    std::vector<ll::GUIText*> slotText;       // the word in each slot
    std::vector<ll::GUIText*> slotModeText;   // its word mode, small
    ll::GameObject* wordModeButton = nullptr;
    ll::GUIText* wordModeText = nullptr;
    ll::GameObject* listModeButton = nullptr;
    ll::GUIText* listModeText = nullptr;
    ll::GUIText* messageText = nullptr;
    std::vector<ll::GameObject*> letterKey;  // a to z
    ll::GameObject* spaceKey = nullptr;
    ll::GameObject* deleteKey = nullptr;
    ll::GameObject* titleImage = nullptr;
    // The keyboard pane's own parts, hidden in the tablet layout.
    ll::GUIText* typedText = nullptr;
    ll::GameObject* doneButton = nullptr;
    ll::GUIText* doneText = nullptr;
    ll::Texture* slotTexture = nullptr;
    ll::Texture* slotSelectedTexture = nullptr;

    void Start() override;
    void ScreenUpdate() override;
    void OnTouchEnded(const UITouch& touch) override;

    // The editing steps, as the keys, the keyboard and the buttons call them.
    void OpenList(int list);
    void SelectSlot(int slot);
    // Typed or pasted text into the selected slot (and the ones after it for a paste).
    void TypeText(std::string_view text);
    void DeleteLetter();
    void CycleWordMode();
    void CycleListMode();
    // Phone layout: the keyboard pane, or back to the list pane.
    void ShowKeyboard(bool shown);
    bool Save();
    void Back();

    int openList() const { return list_; }
    int selectedSlot() const { return slot_; }
    bool dirty() const;
    const std::string& message() const { return message_; }
    bool phoneLayout() const { return phone_; }
    // "page" (the tablet layout), "list" or "keyboard" (the phone layout's panes).
    std::string_view pane() const;
    // The open list as edited: the ten slots' text and mode.
    const std::array<mywords::MyWord, mywords::kListLength>& draft() const { return draft_; }

    // "myWords": {"pane", "list", "slot", "dirty", "message", "draft": [{"text", "mode"}] (ten slots),
    //             "lists": [[{"text", "mode"}...] x 9] (as stored)}
    void FillState(nlohmann::json& screen) const override;
    // Autoplay saves an edited list once typing has paused, then leaves once a list is stored.
    ll::GameObject* AutoplayTarget() const override;
    static void Describe(ll::Describer<MyWordsViewController>& d);

private:
    mywords::WordList Collected() const;
    // A refusal or warning is drawn in the page's own colour (a dark red), a hint or good news
    // (saved) in green.
    enum class Tone { Error, Note };
    void Say(std::string message, Tone tone = Tone::Error);
    // True when nothing is unsaved, or this is the second such request in a row.
    bool MayDropChanges(int request);
    void Refresh();
    bool TypeChar(char c);
    static constexpr size_t kMaxRefusedBytes = 64;
    static void KeepRefused(std::string& word, std::string_view piece);
    bool NeedsPhoneLayout() const;
    void LayOutForPhone();
    // The button under the touch, among the ones showing.
    bool Pressed(const ll::GameObject* button, const UITouch& touch) const;

    OnScreenKeyboard keyboard_;  // over letterKey, spaceKey and deleteKey
    std::array<mywords::MyWord, mywords::kListLength> draft_{};
    int list_ = 0;
    int slot_ = 0;
    std::string message_;
    Tone tone_ = Tone::Error;
    std::vector<ll::Color> modeTextColour_;  // the slots' mode labels as the scene sets them
    int pendingDrop_ = -1;                   // the request (a list, or -2 for back) already warned about
    double lastEdit_ = -1;
    bool started_ = false;
    bool phone_ = false;
    bool keyboardShown_ = false;
    ll::Color messageColor_;  // as the scene draws it
};

// Short names of the word modes, for the page: "One by one", "Rows of three", "Memory word".
std::string_view WordModeName(int mode);
// What each word mode does, in one line, said when a mode is chosen.
std::string_view WordModeHelp(int mode);

}  // namespace letterlanes
