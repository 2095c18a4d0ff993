#pragma once
// A menu screen declares each button once, in its Describe, where the scene field is listed:
//
//   void ModeSelectionViewController::Describe(ll::Describer<ModeSelectionViewController>& d) {
//       d.Inherit<MenuViewController>();
//       ButtonDescriber b(d);
//       b.Button("backButton", &ModeSelectionViewController::backButton);
//       b.Buttons("modeButton", &ModeSelectionViewController::modeButton, &ModeSelectionViewController::lockButton);
//       b.Locks("lockButton", &ModeSelectionViewController::lockButton);
//       d.Field("title", ...);  // fields that are not buttons stay plain fields
//   }
//
// Button, Buttons and Locks add the scene field (as d.Field does) and tag it, so that
// MenuViewController::ListButtons lists it by the same name for --state-out, the finger fit and
// tests. Buttons a screen makes itself at start (no scene field) are tagged with BuiltButtons and
// BuiltLocks. The tags belong to the screen type that declared them; a screen that inherits from
// another screen declares its buttons again.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "screens/MenuViewController.h"

namespace letterlanes {

namespace detail {
using ButtonLister = std::function<void(const MenuViewController& screen, ScreenButtons& out)>;
// The tagged buttons of the screen type named `type`, in the order they were declared; made empty
// when the type's Describe starts.
std::vector<ButtonLister>& DeclaredButtons(std::string_view type);
}  // namespace detail

template <class T>
class ButtonDescriber {
public:
    using Objects = std::vector<ll::GameObject*>;
    // The name a key of a list is listed under; an empty name leaves the key out.
    using KeyName = std::string (*)(size_t index);

    explicit ButtonDescriber(ll::Describer<T>& d) : d_(d), listers_(detail::DeclaredButtons(T::kTypeName)) {
        listers_.clear();
    }

    // A button field, listed as `name`, or as `listedAs` where the page calls it otherwise.
    template <class Owner>
    void Button(const char* name, ll::GameObject* Owner::*field, const char* listedAs = nullptr) {
        d_.Field(name, field);
        Tag(listedAs ? listedAs : name, field);
    }
    // A list of buttons, listed "name[i]", each paired with the lock of the same index in `locks`.
    template <class Owner>
    void Buttons(const char* name, Objects Owner::*field, Objects Owner::*locks = nullptr) {
        d_.Field(name, field);
        BuiltButtons(name, field, locks);
    }
    // A list of keys, each listed under the name `keyName` gives its index.
    template <class Owner>
    void Keys(const char* name, Objects Owner::*field, KeyName keyName) {
        d_.Field(name, field);
        listers_.push_back([field, keyName](const MenuViewController& screen, ScreenButtons& out) {
            const Objects& keys = static_cast<const T&>(screen).*field;
            for (size_t i = 0; i < keys.size(); ++i)
                if (std::string key = keyName(i); !key.empty()) out.Add(std::move(key), keys[i]);
        });
    }
    // Lock images over buttons, listed "name[i]".
    template <class Owner>
    void Locks(const char* name, Objects Owner::*field) {
        d_.Field(name, field);
        BuiltLocks(name, field);
    }

    // Buttons and locks the screen makes at start: tagged, not scene fields.
    template <class Owner>
    void BuiltButtons(const char* name, Objects Owner::*field, Objects Owner::*locks = nullptr) {
        listers_.push_back(
            [name = std::string(name), field, locks](const MenuViewController& screen, ScreenButtons& out) {
                const T& s = static_cast<const T&>(screen);
                out.Add(name, s.*field, locks ? s.*locks : Objects{});
            });
    }
    template <class Owner>
    void BuiltLocks(const char* name, Objects Owner::*field) {
        listers_.push_back([name = std::string(name), field](const MenuViewController& screen, ScreenButtons& out) {
            out.AddLocks(name, static_cast<const T&>(screen).*field);
        });
    }

private:
    template <class Owner>
    void Tag(std::string name, ll::GameObject* Owner::*field) {
        listers_.push_back([name = std::move(name), field](const MenuViewController& screen, ScreenButtons& out) {
            out.Add(name, static_cast<const T&>(screen).*field);
        });
    }

    ll::Describer<T>& d_;
    std::vector<detail::ButtonLister>& listers_;
};

}  // namespace letterlanes
