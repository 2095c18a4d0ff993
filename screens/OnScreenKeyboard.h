#pragma once
// The on-screen letter keys (a to z, space, delete) and the physical keyboard's typing, for the
// screens where a parent types: the My words editor and the children panel's renaming. The keys are
// the screen's own objects (laid out in its scene, or built by Build); this says which key a touch
// pressed, shows or hides them, lays them out ten a row in dp for a small screen, and reads what the
// physical keyboard typed this frame. What a key does to the text is the screen's business.
#include <string>
#include <vector>

#include "engine/core/render/RenderComponents.h"

namespace letterlanes {

struct UITouch;

class OnScreenKeyboard {
public:
    // What a touch or a key press asks for.
    struct Press {
        enum class Kind { None, Letter, Space, Delete } kind = Kind::None;
        char letter = 0;  // a to z for Kind::Letter
    };
    // What the physical keyboard did this frame.
    struct Typing {
        std::string text;  // the text it typed (may be a paste)
        bool erase = false, enter = false, escape = false;
    };

    // The keys a screen holds (letters a to z, in order), kept as pointers: the screen owns them.
    void Bind(const std::vector<ll::GameObject*>* letters, ll::GameObject* const* space, ll::GameObject* const* erase);
    // Makes the 28 keys under parent from the shared key pictures; the screen keeps them in its fields.
    static void Build(ll::GameObject& parent, float z, std::vector<ll::GameObject*>& letters, ll::GameObject*& space,
                      ll::GameObject*& erase);

    // The key a finished touch pressed, among the keys showing.
    Press Pressed(const UITouch& touch) const;
    void Show(bool shown) const;
    // The keys in three rows of letters (qwerty, ten a row) over a row with space, delete beside
    // the last letter row, in dp: spaceRowY is the centre of the space row up from the bottom edge.
    void LayOutDp(float spaceRowY) const;
    // The height the rows take in dp, from the space row's centre to the top row's top edge.
    static float HeightDp();

    static Typing ReadTyping();
    // Listed names of the letter keys: key_a to key_z.
    static std::string LetterKeyName(size_t index);

private:
    const std::vector<ll::GameObject*>* letters_ = nullptr;
    ll::GameObject* const* space_ = nullptr;
    ll::GameObject* const* erase_ = nullptr;
};

}  // namespace letterlanes
