/*
 * Makes the letter, space and delete keys, tells which one a touch hit, shows or hides them and
 * places them for a small screen. A screen calls Build or supplies its own objects, and hands its
 * fields to Bind; the other key methods work through those bound pointers and skip what is unset.
 * Letters are found by index, 0 for a to 25 for z, so the list's order must hold everywhere.
 */
#include "screens/OnScreenKeyboard.h"

#include <string_view>

#include "engine/core/Input.h"
#include "screens/DpLayout.h"
#include "screens/MenuViewController.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

namespace {
// Every key is at least 52 x 54 dp, 8 dp from the next.
constexpr float kKeyWidth = 52, kKeyHeight = 54, kKeyPitch = 60, kKeyRowPitch = 64;
constexpr std::string_view kKeyRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr float kKeyRowLeft[] = {-270, -240, -240};  // the first key's centre in each row
constexpr const char* kKeyPictures = "Images/Interfaces/MyWords/key_";

// A hidden key stays in the screen's list, so the active check keeps it from taking touches meant
// for what is drawn in its place.
bool Showing(const ll::GameObject* key, const UITouch& touch) {
    return key && key->activeInHierarchy() && MenuViewController::Hit(key, touch);
}
}  // namespace

// Space and delete are held as the addresses of the screen's fields, so a key stored there after
// binding is still seen. The list and both fields must outlive this object.
void OnScreenKeyboard::Bind(const std::vector<ll::GameObject*>* letters, ll::GameObject* const* space,
                            ll::GameObject* const* erase) {
    letters_ = letters;
    space_ = space;
    erase_ = erase;
}

// The keys all start at the same point, differing from the parent only in z, and need a layout
// step to spread them out.
void OnScreenKeyboard::Build(ll::GameObject& parent, float z, std::vector<ll::GameObject*>& letters,
                             ll::GameObject*& space, ll::GameObject*& erase) {
    auto make = [&](const std::string& name) {
        ll::GameObject* key = UIKit::CreateUIButton(kKeyPictures + name);
        key->SetName("Key_" + name);
        key->transform().SetParent(&parent.transform(), false);
        key->transform().localPosition = {0, 0, z};
        return key;
    };
    letters.clear();
    for (char c = 'a'; c <= 'z'; ++c) letters.push_back(make(std::string(1, c)));
    space = make("space");
    erase = make("delete");
}

// The limit of 26 keeps a longer list from giving characters past z.
OnScreenKeyboard::Press OnScreenKeyboard::Pressed(const UITouch& touch) const {
    if (letters_)
        for (size_t i = 0; i < letters_->size() && i < 26; ++i)
            if (Showing((*letters_)[i], touch)) return {Press::Kind::Letter, static_cast<char>('a' + i)};
    if (space_ && Showing(*space_, touch)) return {Press::Kind::Space};
    if (erase_ && Showing(*erase_, touch)) return {Press::Kind::Delete};
    return {};
}

void OnScreenKeyboard::Show(bool shown) const {
    if (letters_)
        for (ll::GameObject* o : *letters_) letterlanes::Show(o, shown);
    if (space_) letterlanes::Show(*space_, shown);
    if (erase_) letterlanes::Show(*erase_, shown);
}

void OnScreenKeyboard::LayOutDp(float spaceRow) const {
    if (letters_)
        for (size_t row = 0; row < std::size(kKeyRows); ++row)
            for (size_t i = 0; i < kKeyRows[row].size(); ++i) {
                // The picture of the row gives the letter, and the letter gives the list index: g
                // is 6, so the seventh object goes to the fifth place of the middle row.
                const size_t letter = static_cast<size_t>(kKeyRows[row][i] - 'a');
                if (letter < letters_->size())
                    PlaceDp((*letters_)[letter], kKeyRowLeft[row] + kKeyPitch * static_cast<float>(i),
                            spaceRow + kKeyRowPitch * static_cast<float>(3 - row), kKeyWidth, kKeyHeight);
            }
    // The m key is centred at -240 + 6 * 60 = 120 and ends at 146; delete spans 156 to 268,
    // leaving 10 dp between them.
    if (erase_) PlaceDp(*erase_, 212, spaceRow + kKeyRowPitch, 112, kKeyHeight);
    if (space_) PlaceDp(*space_, 0, spaceRow, 232, kKeyHeight);
}

// The top row's centre is three pitches above the space row, plus half a key: 192 + 27 = 219 dp.
float OnScreenKeyboard::HeightDp() { return kKeyRowPitch * 3 + kKeyHeight / 2; }

OnScreenKeyboard::Typing OnScreenKeyboard::ReadTyping() {
    return {ll::Input::inputString(), ll::Input::GetKeyDown(ll::KeyCode::Backspace),
            ll::Input::GetKeyDown(ll::KeyCode::Return), ll::Input::GetKeyDown(ll::KeyCode::Escape)};
}

std::string OnScreenKeyboard::LetterKeyName(size_t index) {
    return index < 26 ? std::string("key_") + static_cast<char>('a' + index) : std::string();
}

}  // namespace letterlanes
